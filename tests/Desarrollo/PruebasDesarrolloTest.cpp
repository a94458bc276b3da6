// The lines of the developer switches' reports that need no world.
#include "Desarrollo/PruebasDesarrollo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PruebasDesarrollo, LosEventosSeEscribenPorNombreOPorNumero) {
    const struct {
        uint32_t codigo;
        const char* texto;
    } casos[] = {
        {0x4D415441u, "MATA"},
        {0x53414C45u, "SALE"},
        {0x41420000u, "AB"},
        {0x41000000u, "A"},
        {7u, "7"},
        {0u, "0"},
        {0x41004200u, "1090535936"},
        {0x41422042u, "1094852674"}, // a blank is no letter of a name
        {0xC1424344u, "-1052622012"},
    };
    for (const auto& c : casos) EXPECT_EQ(PruebasDesarrollo::TextoEvento(int32_t(c.codigo)), c.texto) << c.codigo;
}

// Without a world nothing is checked and the run is not stopped; an output that cannot be opened
// leaves nothing configured.
TEST(PruebasDesarrollo, ConfiguraSinMundo) {
    PruebasDesarrollo p;
    std::string error;
    EXPECT_TRUE(p.Prepara());
    EXPECT_FALSE(p.Configura({"", "", "/nonexistent/dir/t.txt", "", "", "", ""}, error));
    EXPECT_EQ(error, "/nonexistent/dir/t.txt: cannot be written");
    EXPECT_FALSE(p.Configura({"/nonexistent/dir/o.txt", "", "", "", "", "", ""}, error));
    EXPECT_EQ(error, "/nonexistent/dir/o.txt: cannot be read");
    EXPECT_TRUE(p.Configura({}, error));
    EXPECT_TRUE(p.Prepara());
    EXPECT_FALSE(p.HayFallo());
    EXPECT_FALSE(p.IsMisionTerminada());
    p.FinPedido(2, "IT07", nullptr);
    EXPECT_TRUE(p.IsMisionTerminada());
}

} // namespace
