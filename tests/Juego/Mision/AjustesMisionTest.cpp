// The mission's briefing settings: event bindings, one briefing per tick, and the saved block.
#include "Juego/Mision/AjustesMision.h"
#include "Juego/Mision/ServiciosMision.h"

#include "comun/StreamsGrabacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the briefing settings through a fake service that records the briefings asked for and
// lets a test pretend a message is on screen. The fixture installs that service, loads six event
// bindings from a small text document and frees the document before a test body runs. Events then
// either ask for a briefing at once or leave it pending, and the end-of-tick call releases the
// pending one when the way is clear. The last test carries that state through a save and a load.
struct ServiciosBriefings : ServiciosMision {
    void PideBriefing(const char* f) override { pedidos.push_back(f ? f : ""); }
    bool IsEstadoMensaje() override { return mensaje; }
    std::vector<std::string> pedidos;
    bool mensaje = false;
};

// Packs the first four characters with the first one in the top byte, so "SALE" gives 0x53414C45.
// Going through uint8_t keeps a negative char from spreading its sign over the other bytes. The
// text needs at least four characters.
constexpr int32_t CodigoAjustes(const char* c) {
    return int32_t((uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
                   uint32_t(uint8_t(c[3])));
}

class AjustesMisionTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(parser.Init(), 0);
        SetServiciosMision(&servicios);
        DocumentoMsb* d = parser.ParseTexto(
            "[ .BRIEFING [ .INICIAL PUERTO_INI.MSB .EVENTOS ( [ .EV SAL .BRI CORTO.MSB ] [ .EV SALE .BRI SALE.MSB ] "
            "[ .EV ALARMA .BRI ALARMA.MSB ] [ .EV NADA ] [ .EV OTRO .BRI OTRO.MSB ] [ .EV MAS_ .BRI MAS.MSB ] ) ] ]",
            nullptr);
        ASSERT_NE(d, nullptr);
        ajustes.Reset();
        ajustes.Load(d->GetRaiz()->FindTag("BRIEFING"));
        // The document goes away here while the tests still read names from the settings, so those
        // must not point into it.
        parser.FreeDocumento(d);
    }
    void TearDown() override {
        SetServiciosMision(nullptr);
        parser.Free();
    }
    ParserMsb parser;
    ServiciosBriefings servicios;
    AjustesMision ajustes;
};

} // namespace

TEST_F(AjustesMisionTest, CodigosDeCuatroLetras) {
    EXPECT_STREQ(ajustes.GetInicial(), "PUERTO_INI.MSB");
    EXPECT_EQ(ajustes.GetPreview(), nullptr);
    const auto& e = ajustes.GetEnlaces();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].codigo, 0); // fewer than four characters: no code, its BRI is not read
    EXPECT_TRUE(e[0].fichero.empty());
    EXPECT_EQ(e[2].codigo, CodigoAjustes("ALAR")); // a longer EV is cut
    EXPECT_EQ(e[2].fichero, "ALARMA.MSB");
    // Binding 0 has code 0 too, so this event would match it if code 0 were not treated as no
    // binding.
    ajustes.OnEvento(0);
    EXPECT_TRUE(servicios.pedidos.empty());
    EXPECT_FALSE(e[0].jugado);
}

TEST_F(AjustesMisionTest, UnBriefingPorTick) {
    ajustes.OnEvento(CodigoAjustes("SALE"));
    // SALE has already been launched in this tick, so ALARMA.MSB waits in the single pending
    // place.
    ajustes.OnEvento(CodigoAjustes("ALAR"));
    ajustes.OnEvento(CodigoAjustes("OTRO")); // a third while one is pending is lost, but played
    EXPECT_EQ(servicios.pedidos, std::vector<std::string>{"SALE.MSB"});
    ajustes.LanzaPendiente(); // the end of this tick: one was already launched
    EXPECT_EQ(servicios.pedidos.size(), 1u);
    servicios.mensaje = true; // the first briefing shows
    ajustes.LanzaPendiente();
    EXPECT_EQ(servicios.pedidos.size(), 1u);
    servicios.mensaje = false;
    // Both holds are gone, the launch in the same tick and the message on screen, so the pending
    // briefing goes out.
    ajustes.LanzaPendiente();
    EXPECT_EQ(servicios.pedidos, (std::vector<std::string>{"SALE.MSB", "ALARMA.MSB"}));
    ajustes.LanzaPendiente();
    EXPECT_EQ(servicios.pedidos.size(), 2u);
    // Each binding plays once; one without a briefing is only marked.
    ajustes.OnEvento(CodigoAjustes("SALE"));
    // OTRO.MSB was never shown, yet its binding is already spent and cannot ask again.
    ajustes.OnEvento(CodigoAjustes("OTRO"));
    ajustes.OnEvento(CodigoAjustes("NADA"));
    ajustes.LanzaPendiente();
    EXPECT_EQ(servicios.pedidos.size(), 2u);
    EXPECT_TRUE(ajustes.GetEnlaces()[3].jugado);
}

TEST_F(AjustesMisionTest, GrabaYCarga) {
    ajustes.OnEvento(CodigoAjustes("SALE"));
    ajustes.OnEvento(CodigoAjustes("ALAR"));
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(ajustes.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    auto r = Lector(bytes);
    AjustesMision leidos;
    ASSERT_EQ(leidos.Serializa(0, r.get()), 0);
    EXPECT_STREQ(leidos.GetInicial(), "PUERTO_INI.MSB");
    ASSERT_EQ(leidos.GetEnlaces().size(), 6u);
    EXPECT_TRUE(leidos.GetEnlaces()[1].jugado);
    EXPECT_EQ(leidos.GetEnlaces()[5].codigo, CodigoAjustes("MAS_"));
    EXPECT_EQ(leidos.GetPendiente(), "ALARMA.MSB");
    // The launch mark travels with the save, so a pending briefing still waits for the next tick
    // after a load.
    EXPECT_TRUE(leidos.lanzadoEnTick);
    // A binding count beyond what the stream holds fails without allocating.
    std::vector<uint8_t> danado(bytes.begin(), bytes.begin() + 2);
    // The bytes ff ff ff 7f are 2147483647 in little-endian order, far more bindings than the few
    // bytes left could hold.
    for (uint8_t b : {0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 1, 0, 0, 0}) danado.push_back(b);
    auto rd = Lector(danado);
    AjustesMision malos;
    EXPECT_EQ(malos.Serializa(0, rd.get()), 1);
    EXPECT_TRUE(malos.GetEnlaces().empty());
}
