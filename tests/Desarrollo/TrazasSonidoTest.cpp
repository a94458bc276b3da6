// The screen pages of the sound objects (S4) and of the input devices read directly (S9).
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Plataforma/Entrada.h"
#include "Plataforma/Joystick.h"
#include "Sonido/DispositivoSonido.h"
#include "Sonido/EstadisticasSonido.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/GestorDirectInput.h"
#include "Sonido/GestorSonidosStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the lines of text, with their positions and colours, that the sound and input pages
// build, without drawing them. The device page is matched by line beginnings, which rfind from
// position 0 tests without searching further, while the joystick page is compared whole against a
// virtual pad's raw state. The statistics test feeds key presses through a predicate that reads a
// global list, then looks at the state and the lines that result.
bool EmpiezaTrazasSonido(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

TEST(TrazasSonidoTest, PaginaDelDispositivoYLuegoStreamsODatos) {
    DispositivoSonido dispositivo;
    ASSERT_EQ(dispositivo.InitSinSalida(22050, 16, 2), 0);
    GestorSonidosStream streams;
    GestorDatosSonido datos;
    // Each case lists how every line must begin, so it also fixes how many lines there are.
    // Without a device one NINGUNO line replaces the device line and the static buffers line goes
    // away, leaving three.
    struct Caso {
        int32_t opciones;
        const DispositivoSonido* dispositivo;
        std::vector<const char*> inicios;
        int32_t xDatos;
    } casos[] = {
        {0,
         &dispositivo,
         {"Dispositivo sonido: 22050 Hz 16 bits 2 canales", "Buffers static: 0", "Sonidos cargados:", "Efectos:"},
         15},
        // Option 1 shows the streams whatever option 2 says.
        {1, &dispositivo, {"Dispositivo sonido: 22050", "Buffers static", "Streams: 0 canales"}, 0},
        {3, &dispositivo, {"Dispositivo sonido: 22050", "Buffers static", "Streams: 0 canales"}, 0},
        {2, nullptr, {"Dispositivo sonido: NINGUNO", "Sonidos cargados:", "Efectos:"}, 15},
    };
    for (const Caso& c : casos) {
        const auto l = GestorSndFis::GetPaginaEstado(c.dispositivo, &streams, &datos, c.opciones, 5, 100);
        // Stops here on a different count, because the loop below indexes inicios by the page's
        // own line number.
        ASSERT_EQ(l.size(), c.inicios.size()) << c.opciones;
        int32_t y = 10;
        // Lines are 12 apart from y 10, and a data line keeps its row before the offset is added:
        // the third line of the first case sits at 10 + 24 + 100 = 134, with x 10 + 5 = 15.
        for (size_t i = 0; i < l.size(); i++, y += 12) {
            EXPECT_TRUE(EmpiezaTrazasSonido(l[i].texto, c.inicios[i])) << l[i].texto;
            // The sound data's page moves by the overlay's offset; the others stay.
            const bool deDatos =
                EmpiezaTrazasSonido(l[i].texto, "Sonidos") || EmpiezaTrazasSonido(l[i].texto, "Efectos");
            EXPECT_EQ(l[i].x, deDatos ? c.xDatos : 10) << l[i].texto;
            EXPECT_EQ(l[i].y, deDatos ? y + 100 : y) << l[i].texto;
        }
    }
}

// Without a joystick the page names none and says it cannot be read, in red.
TEST(TrazasSonidoTest, PaginaDeDirectInputSinJoystick) {
    // Init is not called, so the manager has no joystick to name or read.
    GestorDirectInput gestor;
    const std::vector<LineaTraza> l = LineasDirectInputTraza(&gestor);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].texto, "Trazas Joystick activadas. Joystick: \t099NINGUNO");
    EXPECT_EQ(l[0].y, 0);
    EXPECT_EQ(l[1].texto, "Error al leer Joystick. Mirar el glog");
    EXPECT_EQ(l[1].y, 20);
    EXPECT_EQ(l[1].r, 255);
    EXPECT_EQ(l[1].g, 0);
    EXPECT_EQ(l[1].b, 0);
    EXPECT_TRUE(LineasDirectInputTraza(nullptr).empty());
}

// A pad plugged in: its kind, the raw hats (centred reads -1), sliders and axes, and the numbers
// of the buttons held, in cyan from x 150 on the buttons' line, 30 pixels apart.
TEST(TrazasSonidoTest, PaginaDeDirectInputConElMando) {
    ASSERT_EQ(PlataformaMandoVirtualConecta(), 0);
    GestorDirectInput gestor;
    ASSERT_EQ(gestor.Init(), 0);
    ASSERT_GE(gestor.GetTipoJoystick(), 0);
    // The second value is the stick's lowest y, -32768, which the raw state must give as 0 on axis
    // 1.
    ASSERT_EQ(PlataformaMandoVirtualPon(0, -32768, MANDO_A | MANDO_RB), 0);
    EstadoJoystickCrudo e;
    // The pad's state does not change between this read and the page's own, so e can serve as the
    // expected values.
    ASSERT_EQ(gestor.LeeJoystick(e), 0);
    std::vector<int32_t> pulsados;
    // The high bit of a button's byte means held. The numbers are gathered from the raw state, so
    // the test does not assume which ones A and RB get.
    for (int32_t b = 0; b < 32; ++b)
        if (e.botones[b] & 0x80) pulsados.push_back(b);
    ASSERT_EQ(pulsados.size(), 2u);

    const std::vector<LineaTraza> l = LineasDirectInputTraza(&gestor);
    // Six fixed lines, then one for each of the two buttons held.
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[0].texto, std::string("Trazas Joystick activadas. Joystick: \t099") +
                              GestorDirectInput::GetNombreTipo(gestor.GetTipoJoystick()));
    EXPECT_EQ(l[1].texto, "\t090POV 0:\t990 -1    \t090POV 1:\t990 -1    \t090POV 2:\t990 -1    \t090POV 3:\t990 -1");
    EXPECT_EQ(l[3].texto, "\t090X:\t990 " + std::to_string(e.ejes[0]) + "   \t090Y:\t990 " + std::to_string(e.ejes[1]) +
                              "   \t090Z:\t990 " + std::to_string(e.ejes[2]));
    EXPECT_EQ(e.ejes[1], 0) << "the stick all the way up";
    const int32_t ys[] = {0, 25, 50, 75, 100, 125};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(l[i].y, ys[i]) << i;
    EXPECT_EQ(l[5].texto, "Botones activados:");
    for (size_t k = 0; k < 2; ++k) {
        const LineaTraza& b = l[6 + k];
        EXPECT_EQ(b.texto, std::to_string(pulsados[k]));
        EXPECT_EQ(b.x, 150 + 30 * int32_t(k));
        EXPECT_EQ(b.y, 125);
        EXPECT_EQ(b.r, 0);
        EXPECT_EQ(b.g, 255);
        EXPECT_EQ(b.b, 255);
    }
    gestor.Libera();
}

std::vector<uint32_t> g_TeclasTrazasSonido;
// A plain function cannot carry the case's keys with it, so it looks them up in the global list,
// which must be set before each call. An empty list means no key is down.
bool PulsadaTrazasSonido(uint32_t k) {
    for (uint32_t t : g_TeclasTrazasSonido)
        if (t == k) return true;
    return false;
}

TEST(TrazasSonidoTest, EstadisticasConControlYTeclas) {
    EstadisticasSonido e;
    // The cases run in order on the same statistics object, so each starts from the table and
    // history flag left by the last. With Ctrl held, a digit picks the table one below it ('3'
    // gives 2), G turns the history on and C turns it off; with G and C together it ends off.
    struct Caso {
        std::vector<uint32_t> teclas;
        int32_t tabla;
        bool historial;
    } casos[] = {
        {{'3'}, 0, false}, // without Ctrl nothing changes
        {{VK_CONTROL, '3'}, 2, false},
        {{VK_CONTROL, 'G'}, 2, true},
        {{VK_CONTROL, '2', 'C'}, 1, false},
        {{VK_CONTROL, '1', 'G', 'C'}, 0, false},
    };
    for (const Caso& c : casos) {
        g_TeclasTrazasSonido = c.teclas;
        TeclasEstadisticasSonidoTraza(e, PulsadaTrazasSonido);
        EXPECT_EQ(e.GetTabla(), c.tabla) << c.teclas.size();
        EXPECT_EQ(e.IsHistorial(), c.historial) << c.teclas.size();
    }
    // The page: title, the table's header, and ten records at most.
    e.SetTabla(1);
    // Twelve records are more than the page shows: two heading lines plus ten records make the 12
    // lines expected.
    e.registrosTardones.resize(12);
    std::vector<std::string> l = e.GetLineas();
    ASSERT_EQ(l.size(), 12u);
    EXPECT_EQ(l[0], " ...........los mas tardones.................");
    EXPECT_EQ(l[1], " FLI VUELTAP TTotal TCrDSB TCrNotif TCopyPCM TSPlay TOtros TGestor");
    // The history takes the place of the table, so the twelve records no longer appear and two
    // lines remain.
    e.SetHistorial(true);
    l = e.GetLineas();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], " ..................historial.................");
}

} // namespace
