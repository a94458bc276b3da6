// The developer switches: the access code, which switch fires on which event, and key names.
#include "Desarrollo/TeclasDesarrollo.h"
#include "Sonido/EventoInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The modifier bits are 1 for Shift, 2 for Ctrl and 4 for Alt, and the name lists them as Alt,
// Ctrl, Shift. An unknown key still gets its modifiers in front. The size counts the terminator: 6
// bytes hold the five characters of "ALT+C", and 1 byte holds just the empty string.
TEST(TeclasDesarrollo, FormateaNombreTecla) {
    struct Caso {
        int32_t modificador, tecla;
        size_t size;
        const char* texto;
    };
    const Caso casos[] = {
        {7, 65, 256, "ALT+CTRL+SHIFT+A"},
        {7, 65, 6, "ALT+C"},
        {0, 112, 256, "F1"},
        {0, 120, 256, "F9"},
        {0, 121, 256, "F10"},
        {0, 96, 256, "NUMPAD0"},
        {0, 105, 256, "NUMPAD9"},
        {2, 189, 256, "CTRL+-"},
        {0, 220, 256, "\\"},
        {0, 145, 256, "SCROLLLOC"},
        {0, 95, 256, "_"},
        {0, 48, 256, "0"},
        {0, 106, 256, "<DESCONOCIDA>"},
        {0, 7, 256, "<DESCONOCIDA>"},
        {1, 200, 256, "SHIFT+<DESCONOCIDA>"},
        {4, 65, 1, ""},
    };
    for (const Caso& c : casos) {
        const TeclaDesarrollo t{c.modificador, c.tecla, "", nullptr, -1, -1, false, false};
        char buffer[256];
        // Filled with a letter so that a missing terminator shows up as extra text instead of
        // being hidden by leftover zeros.
        std::memset(buffer, 'x', sizeof buffer);
        FormateaNombreTecla(t, buffer, c.size);
        EXPECT_STREQ(buffer, c.texto) << c.modificador << " " << c.tecla << " " << c.size;
    }
    // The six switches in table order.
    std::vector<std::string> nombres;
    for (const TeclaDesarrollo& t : TablaTeclasDesarrollo) {
        char buffer[256];
        FormateaNombreTecla(t, buffer, sizeof buffer);
        nombres.push_back(buffer);
    }
    // The order matters to the tests below, which refer to the switches by their row in this
    // table, 0 to 5.
    EXPECT_EQ(nombres, (std::vector<std::string>{"SHIFT+X", "END", "HOME", "CTRL+V", "CTRL+-", "CTRL+SHIFT+N"}));
}

// Rows of the switches that fired, in order. Global because the handlers are plain functions
// without access to the fixture.
std::vector<int> g_disparos;

class TeclasDesarrolloUpdate : public ::testing::Test {
protected:
    // Reinicia forgets any part of the access code typed in an earlier test, as that progress is
    // kept between calls to Update. Each handler is saved before its row gets a recorder, so that
    // TearDown can put the real one back.
    void SetUp() override {
        TeclasDesarrollo::Reinicia();
        g_disparos.clear();
        for (int i = 0; i < kNumTeclasDesarrollo; i++) {
            guardados_[i] = TablaTeclasDesarrollo[i].manejador;
            TablaTeclasDesarrollo[i].manejador = kManejadores[i];
        }
    }
    void TearDown() override {
        for (int i = 0; i < kNumTeclasDesarrollo; i++) TablaTeclasDesarrollo[i].manejador = guardados_[i];
    }
    // Sends one event and returns whether Update took it. The field b marks an automatic repeat.
    // modo_ is passed by reference, so typing the access code can switch it on for the calls that
    // follow.
    bool Tecla(uint32_t tipo, int32_t tecla, uint32_t mods = 0, bool repeticion = false) {
        EventoInput e;
        e.tipo = tipo;
        e.a = tecla;
        e.b = repeticion ? 1 : 0;
        e.modificadores = mods;
        return TeclasDesarrollo::Update(e, nullptr, red_, modo_);
    }
    // Sends a press and a release for each letter, so the releases must not break the progress
    // through the code.
    void Escribe(const char* texto) {
        for (const char* c = texto; *c; ++c) {
            Tecla(EVT_TECLA_ABAJO, *c);
            Tecla(EVT_TECLA_ARRIBA, *c);
        }
    }
    // The handler's arguments do not say which row fired, so the row is made part of the function
    // itself: one instance for each switch, each pushing its own number.
    template <int I> static void Marca(SupraInterfaz*, int32_t, int32_t) { g_disparos.push_back(I); }
    // In table order, so the number recorded equals the row that fired.
    static constexpr TeclaDesarrollo::Manejador kManejadores[kNumTeclasDesarrollo] = {&Marca<0>, &Marca<1>, &Marca<2>,
                                                                                      &Marca<3>, &Marca<4>, &Marca<5>};
    TeclaDesarrollo::Manejador guardados_[kNumTeclasDesarrollo] = {};
    bool red_ = false, modo_ = false;
};

// A stray letter in the middle spoils the code. A doubled first letter does not, because the
// letter that breaks a match is tried as the start of a new one; for the same reason the full code
// works right after eight of its nine letters. With red_ set the mode stays off.
TEST_F(TeclasDesarrolloUpdate, ElCodigoAbreElModo) {
    struct Caso {
        const char* tecleado;
        bool red, modo;
    };
    for (const Caso& c :
         {Caso{"QUILVERTO", false, true}, Caso{"QUILVAERTO", false, false}, Caso{"QQUILVERTO", false, true},
          Caso{"QUILVERTO", true, false}, Caso{"QUILVERTQUILVERTO", false, true}}) {
        // Each case starts with no letters typed and the mode off, or a half-typed code from one
        // case could complete in the next.
        TeclasDesarrollo::Reinicia();
        red_ = c.red;
        modo_ = false;
        Escribe(c.tecleado);
        EXPECT_EQ(modo_, c.modo) << c.tecleado << " red " << c.red;
    }
}

// The modifiers must match exactly: Ctrl+Shift+V does not fire Ctrl+V. Only a key press counts,
// not a release or a character event, and nothing fires while the mode is off. Whether a held key
// fires again depends on the switch.
TEST_F(TeclasDesarrolloUpdate, CadaTeclaDisparaSuInterruptor) {
    struct Caso {
        bool modo;
        uint32_t tipo;
        int32_t tecla;
        uint32_t mods;
        bool repeticion;
        int disparo; // -1: none
    };
    const Caso casos[] = {
        {true, EVT_TECLA_ABAJO, 'X', MOD_SHIFT, false, 0},
        {true, EVT_TECLA_ABAJO, 'X', MOD_SHIFT, true, 0}, // teleport repeats
        {true, EVT_TECLA_ABAJO, 'V', MOD_CONTROL, false, 3},
        {true, EVT_TECLA_ABAJO, 'V', MOD_CONTROL, true, -1}, // invisibility only once
        {true, EVT_TECLA_ABAJO, 'V', MOD_CONTROL | MOD_SHIFT, false, -1},
        {true, EVT_TECLA_ABAJO, 189, MOD_CONTROL, false, 4},
        {true, EVT_TECLA_ABAJO, 'N', MOD_CONTROL | MOD_SHIFT, false, 5},
        {true, EVT_TECLA_ABAJO, 35, 0, false, 1},
        {true, EVT_TECLA_ARRIBA, 35, 0, false, -1},
        {true, EVT_CARACTER, 36, 0, false, -1},
        {false, EVT_TECLA_ABAJO, 'X', MOD_SHIFT, false, -1},
        {false, EVT_TECLA_ABAJO, 36, 0, false, -1},
    };
    for (const Caso& c : casos) {
        g_disparos.clear();
        modo_ = c.modo;
        const bool r = Tecla(c.tipo, c.tecla, c.mods, c.repeticion);
        // The result must agree with the recorder: true when a switch fired, false otherwise.
        EXPECT_EQ(r, c.disparo >= 0) << c.tecla << " " << c.mods;
        EXPECT_EQ(g_disparos, c.disparo >= 0 ? std::vector<int>{c.disparo} : std::vector<int>{})
            << c.tecla << " " << c.mods;
    }
}

TEST_F(TeclasDesarrolloUpdate, SinManejadorNoDispara) {
    modo_ = true;
    // Row 3 is Ctrl+V. An empty handler makes the event count as not taken, although the keys
    // match. TearDown puts the saved handler back.
    TablaTeclasDesarrollo[3].manejador = nullptr;
    EXPECT_FALSE(Tecla(EVT_TECLA_ABAJO, 'V', MOD_CONTROL));
    EXPECT_TRUE(g_disparos.empty());
}

// The switches' page: its lines on a 480-pixel screen in both orders, and the wheel's scroll.
TEST(TeclasDesarrollo, PaginaDeTeclas) {
    // The scroll position is global, so it is set to 0 here and again at the end.
    SetPosicionPaginaTeclas(0);
    // Flattens each line to "x,y text", so that one comparison covers place, order and wording.
    auto textos = [](const std::vector<LineaPaginaTeclas>& l) {
        std::vector<std::string> r;
        for (const LineaPaginaTeclas& x : l)
            r.push_back(std::to_string(x.x) + "," + std::to_string(x.y) + " " + x.texto);
        return r;
    };
    // With false the switches are sorted by description. The rows are 20 pixels apart, with the
    // key at x = 10 and its description at x = 210: heading at 0, six switches from 20 to 120,
    // closing line at 140.
    const std::vector<LineaPaginaTeclas> porTexto = GetLineasPaginaTeclas(480, false);
    EXPECT_EQ(textos(porTexto), (std::vector<std::string>{
                                    "210,0 -----------principio---------",
                                    "10,20 END",
                                    "210,20 Escenario Next",
                                    "10,40 HOME",
                                    "210,40 Escenario Prev",
                                    "10,60 CTRL+V",
                                    "210,60 Invisible Por Alemanes",
                                    "10,80 CTRL+SHIFT+N",
                                    "210,80 Mision Completa",
                                    "10,100 SHIFT+X",
                                    "210,100 Teletransportacion",
                                    "10,120 CTRL+-",
                                    "210,120 Traza Fps",
                                    "210,140 -------------final-----------",
                                }));
    EXPECT_EQ(porTexto.front().color, 0xF800);
    EXPECT_EQ(porTexto[1].color, 0xFFFF);
    EXPECT_EQ(porTexto[2].color, 0x07FF);
    std::vector<std::string> claves;
    for (const LineaPaginaTeclas& l : GetLineasPaginaTeclas(480, true))
        if (l.x == 10) claves.push_back(l.texto);
    // With true the order goes by modifier and then by key code: none (35, 36), Shift, Ctrl (86
    // before 189), Ctrl+Shift.
    EXPECT_EQ(claves, (std::vector<std::string>{"END", "HOME", "SHIFT+X", "CTRL+V", "CTRL+-", "CTRL+SHIFT+N"}));

    // One wheel step moves 22 lines: straight to the end, which shows the last two and "final".
    DesplazaPaginaTeclas(-1, 480);
    // A step of 22 lines from 0 would pass the end, so it stops at 5. Counting the heading as row
    // 0, that is the fifth switch, which leaves two switches and the closing line in view.
    EXPECT_EQ(GetPosicionPaginaTeclas(), 5);
    EXPECT_EQ(textos(GetLineasPaginaTeclas(480, false)), (std::vector<std::string>{
                                                             "10,0 SHIFT+X",
                                                             "210,0 Teletransportacion",
                                                             "10,20 CTRL+-",
                                                             "210,20 Traza Fps",
                                                             "210,40 -------------final-----------",
                                                         }));
    DesplazaPaginaTeclas(1, 480);
    // Going back up stops at 0 in the same way, since 5 - 22 would be negative.
    EXPECT_EQ(GetPosicionPaginaTeclas(), 0);
    // A screen of two lines moves one line a step and shows one line.
    DesplazaPaginaTeclas(-2, 60);
    // The step fits height / 20 - 2: 480 gives 22 and 60 gives 1, so two notches down end at 2.
    EXPECT_EQ(GetPosicionPaginaTeclas(), 2);
    // The one line shown counts as two entries, the key and its description.
    EXPECT_EQ(GetLineasPaginaTeclas(40, false).size(), 2u);
    SetPosicionPaginaTeclas(0);
}

} // namespace
