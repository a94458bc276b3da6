// The behaviour base: owner and activity, the defaults of its operations and its saved block.
#include "comun/MundoPrueba.h"
#include "Juego/Comportamientos/ComporesRegistrados.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> Graba(Compor& c, int esperado = 0) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(c.Serializa(1, &w), esperado);
    return BytesEscritos(w);
}

// Counts the releases that Init and Reset make through the table.
class ComporContador : public Compor {
public:
    void Libera() override {
        liberaciones++;
        Compor::Libera();
    }
    int liberaciones = 0;
};

// A world holding the owner that saved blocks name.
class ComporMundo : public ::testing::Test {
protected:
    void SetUp() override {
        RegistraBichos(mundo, {&dueno});
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override { g_Mundo = anterior; }

    Bicho dueno{"PUERTA_1"};
    Mundo mundo;
    Mundo* anterior = nullptr;
};

} // namespace

TEST(Compor, DuenoYActividad) {
    Bicho a("A"), b("B");
    ComporContador c;
    EXPECT_FALSE(c.IsActivo());
    EXPECT_EQ(c.GetBicho(), nullptr);
    EXPECT_EQ(c.Init(nullptr), 0);
    EXPECT_EQ(c.liberaciones, 1);
    EXPECT_TRUE(c.IsActivo());
    EXPECT_EQ(c.SetBicho(&a), 0);
    // A second owner is refused and the first kept.
    EXPECT_EQ(c.SetBicho(&b), 1);
    EXPECT_EQ(c.GetBicho(), &a);
    // Init clears the owner; then a new one is taken.
    EXPECT_EQ(c.Init(nullptr), 0);
    EXPECT_EQ(c.GetBicho(), nullptr);
    EXPECT_EQ(c.SetBicho(&b), 0);
    EXPECT_EQ(c.GetBicho(), &b);
    c.QuitaBicho();
    EXPECT_EQ(c.GetBicho(), nullptr);
    EXPECT_TRUE(c.IsActivo());
    c.SetBicho(&a);
    // Libera leaves the owner; Reset clears it and activates again.
    c.Libera();
    EXPECT_FALSE(c.IsActivo());
    EXPECT_EQ(c.GetBicho(), &a);
    EXPECT_EQ(c.Reset(), 0);
    EXPECT_EQ(c.liberaciones, 4);
    EXPECT_TRUE(c.IsActivo());
    EXPECT_EQ(c.GetBicho(), nullptr);
}

TEST(Compor, RespuestasPorDefecto) {
    Compor* c = RegistroCompor::Create("ComporPuerta");
    ASSERT_NE(c, nullptr);
    char parte[32] = "ARMA";
    EXPECT_FALSE(c->GetParteArma(parte));
    EXPECT_STREQ(parte, "");
    char icono[32] = "ICON";
    EXPECT_EQ(c->GetNombreIcono(icono), icono);
    EXPECT_STREQ(icono, "");
    char info[8] = "INFO";
    EXPECT_FALSE(c->GetTextoInfo(info, sizeof info));
    EXPECT_STREQ(info, "INFO");
    EXPECT_EQ(c->GetTextoAyuda(), nullptr);
    EXPECT_EQ(c->GetMunicion(), -1);
    c->Mensaje(5, 0);
    c->AddPeso(500);
    c->RemovePeso(500);
    c->Update();
    c->PostInit();
    c->PostCargaPartida();
    c->OnTeleporta();
    c->Desactiva();
    EXPECT_FALSE(c->IsActivo());
    RegistroCompor::Destruye(c);
}

TEST_F(ComporMundo, InactivoGuardaUnByteYVuelveInactivoSinDueno) {
    Compor c;
    EXPECT_EQ(Graba(c), std::vector<uint8_t>{0});
    Compor d;
    d.Init(nullptr);
    d.SetBicho(&dueno);
    auto r = Lector({0});
    EXPECT_EQ(d.Serializa(0, r.get()), 0);
    EXPECT_FALSE(d.IsActivo());
    EXPECT_EQ(d.GetBicho(), nullptr);
}

TEST_F(ComporMundo, ActivoConYSinDueno) {
    Compor c;
    c.Init(nullptr);
    // No owner: the length 1 and one zero byte.
    EXPECT_EQ(Graba(c), (std::vector<uint8_t>{1, 1, 0, 0, 0, 0}));
    Compor d;
    auto r = Lector(Graba(c));
    EXPECT_EQ(d.Serializa(0, r.get()), 0);
    EXPECT_TRUE(d.IsActivo());
    EXPECT_EQ(d.GetBicho(), nullptr);

    c.SetBicho(&dueno);
    std::vector<uint8_t> datos = Graba(c);
    const char token[] = "PUERTA_1";
    ASSERT_EQ(datos.size(), 1 + 4 + sizeof token);
    EXPECT_EQ(datos[1], sizeof token);
    EXPECT_STREQ(reinterpret_cast<const char*>(datos.data() + 5), token);
    Compor e;
    r = Lector(datos);
    EXPECT_EQ(e.Serializa(0, r.get()), 0);
    EXPECT_TRUE(e.IsActivo());
    EXPECT_EQ(e.GetBicho(), &dueno);

    // An owner the world no longer holds loads as none.
    VaciaBichos(mundo);
    Compor f;
    r = Lector(datos);
    EXPECT_EQ(f.Serializa(0, r.get()), 0);
    EXPECT_TRUE(f.IsActivo());
    EXPECT_EQ(f.GetBicho(), nullptr);
}

TEST_F(ComporMundo, TransferenciaDelDuenoFallidaDejaInactivo) {
    Compor c;
    c.Init(nullptr);
    c.SetBicho(&dueno);
    std::vector<uint8_t> datos = Graba(c);
    // Cut inside the owner's name, or with a length past the end of the save.
    std::vector<uint8_t> cortado(datos.begin(), datos.end() - 3);
    std::vector<uint8_t> largo = {1, 0xFF, 0, 0, 0};
    for (const auto& d : {cortado, largo}) {
        Compor e;
        auto r = Lector(d);
        EXPECT_EQ(e.Serializa(0, r.get()), 1);
        EXPECT_FALSE(e.IsActivo());
        EXPECT_EQ(e.GetBicho(), nullptr);
    }
    Compor vacio;
    auto r = Lector({});
    EXPECT_EQ(vacio.Serializa(0, r.get()), 1);
    EXPECT_FALSE(vacio.IsActivo());
}
