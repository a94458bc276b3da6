// The recorder's lines: frame groups, events, marks, the wheel's delta, failures and pieces.
#include "Sonido/GrabadorInput.h"

#include "Sonido/EntornoGrabacion.h"
#include "comun/Proceso.h"
#include "utils/MensajePantalla.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace {

// Records short sessions with a GrabadorInput and compares the text file it leaves with the exact
// lines expected. GrabaFrame states the keys and buttons held in a frame, GrabaEvento then adds
// events to that same frame, and Termina closes the recording before the file is read. Equal
// frames collapse into one WAIT line, so most tests turn on when a run is closed. The rest cover
// refused names, the log, checkpoints taken up by a second recorder, and agreement with the data
// builder.
EventoInput Evento(uint32_t tipo, int32_t a, int32_t b, uint32_t mods = 0, int32_t c = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    e.b = b;
    e.modificadores = mods;
    e.c = c;
    return e;
}

class Grabacion : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(entorno_.Ok()); }
    // Reads the file again from disk on each call, so the tests call it after Termina. The result
    // starts after the five header lines.
    std::vector<std::string> Lineas() const { return Cuerpo(LeeFichero(entorno_.Salida("P.ROL"))); }
    // The first two flags end up as the header's fifth line, here "0 1"; the third turns on the
    // log. A failed ASSERT leaves this helper only, not the test that called it.
    void Empieza() { ASSERT_EQ(g_.Empieza("PUERTO", "PUERTO", "OUTPUT\\P.ROL", false, true, false), 0); }

    EntornoGrabacion entorno_;
    GrabadorInput g_;
};

TEST_F(Grabacion, CabeceraConMisionYInterruptores) {
    // The two names differ here so that swapping them in the header would show.
    ASSERT_EQ(g_.Empieza("PUERTO", "PUERTO_B", "OUTPUT\\P.ROL", true, false, false), 0);
    g_.Termina();
    std::vector<std::string> l = LineasCrLf(LeeFichero(entorno_.Salida("P.ROL")));
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l[0], "PUERTO");
    EXPECT_EQ(l[1], "PUERTO_B");
    EXPECT_EQ(l[3], "0 0 0 0 0");
    EXPECT_EQ(l[4], "1 0");
    // Nothing was recorded: no state line for the time before the recording.
    EXPECT_EQ(l.size(), 5u);
}

TEST_F(Grabacion, EventoEnFrameUnoYClicEnFrameSeis) {
    Empieza();
    g_.GrabaFrame(0, 0);
    g_.GrabaEvento(Evento(257, 65, 0));
    // Frames 2 to 5 are idle and frame 6 is stated before its click, so the run holds five frames
    // and the click follows "WAIT 5 0". A WAIT closed by an event has no trailing space; one
    // closed by a state change or by the end has one.
    for (int f = 2; f <= 5; ++f) g_.GrabaFrame(0, 0);
    g_.GrabaFrame(0, 0);
    g_.GrabaEvento(Evento(514, 100, 200));
    g_.Termina();
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"STKB 0", "KYDN 65 0 0", "WAIT 5 0", "BOT1 100 200 0"}));
}

TEST_F(Grabacion, TeclaSostenidaDelFrameTresAlOcho) {
    Empieza();
    // Frames 1 and 2 hold nothing, 3 to 8 hold keys 2, and 9 is released: runs of 2, 6 and 1. A
    // run of a single frame is written as STKB, not as WAIT 1.
    for (int f = 1; f <= 9; ++f) g_.GrabaFrame(f >= 3 && f <= 8 ? 2 : 0, 0);
    g_.Termina();
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"WAIT 2 0 ", "WAIT 6 2 ", "STKB 0"}));
}

TEST_F(Grabacion, FrameDiezMarcaEnMitadDeRacha) {
    Empieza();
    for (int f = 1; f <= 12; ++f) g_.GrabaFrame(0, 0);
    g_.Termina();
    // The frame 10 marker is written at once while the run is still being counted, so it comes
    // before the WAIT line and does not split its twelve frames.
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"#### 10", "WAIT 12 0 "}));
}

TEST_F(Grabacion, DosEventosEnUnFrameUnaLineaDeEstado) {
    Empieza();
    g_.GrabaFrame(0, 0);
    g_.GrabaFrame(0, 1);
    // Both events belong to frame 2: its state line is written once, before the first of them.
    g_.GrabaEvento(Evento(514, 5, 6, 1));
    g_.GrabaEvento(Evento(259, 'a', 0x101));
    g_.Termina();
    // The button line closes frame 1's group; the key's b keeps only its low byte.
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"STKB 0", "SMOB 1", "STKB 0", "BOT1 5 6 1", "CHAR 97 1 0"}));
}

TEST_F(Grabacion, RuedaConSuDeltaYLineasSinEvento) {
    Empieza();
    g_.GrabaFrame(0, 0);
    g_.GrabaEvento(Evento(523, 10, 20, 0, -240));
    g_.GrabaEvento(Evento(1025, 3, 0)); // joystick keys are not recorded
    // These calls write their line where they are made, with no state line of their own, because
    // the wheel event has already written this frame's.
    g_.GrabaCaptura();
    g_.GrabaRatonFuera();
    g_.GrabaMovimiento(-3, 4, 0);
    g_.MarcaUsuario();
    g_.GrabaFrame(0, 0);
    g_.Termina();
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"STKB 0", "MWHE 10 20 0 -240", "CHAN", "MOUT", "GEMO -3 4 0",
                                                  "MAUS MARCA_PARA_EL_USUARIO---------------", "STKB 0"}));
}

TEST_F(Grabacion, PrimerFrameConBotonNoEscribeEstadoPrevio) {
    Empieza();
    // No frame comes before this one, so the button change has no group to close and SMOB opens
    // the body. Keys 4 then last two frames, up to the event.
    g_.GrabaFrame(4, 1);
    g_.GrabaFrame(4, 1);
    g_.GrabaEvento(Evento(513, 1, 2));
    g_.Termina();
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"SMOB 1", "WAIT 2 4", "MMOV 1 2 0"}));
}

TEST_F(Grabacion, FicheroQueNoSePuedeCrearONombreFuera) {
    // A missing folder, climbs out of the root and absolute paths. In the third name the first
    // ".." only cancels OUTPUT; the second one goes above it.
    const char* nombres[] = {"OUTPUT\\NOHAY\\P.ROL", "..\\P.ROL", "OUTPUT\\..\\..\\P.ROL",
                             "/tmp/P.ROL",           "C:\\P.ROL", ""};
    for (const char* n : nombres) {
        SCOPED_TRACE(n);
        GrabadorInput g;
        EXPECT_EQ(g.Empieza("D", "M", n, false, false, false), 1);
        EXPECT_FALSE(g.IsAbierto());
    }
}

TEST_F(Grabacion, LaRutaDelPrefijoDeSalidaVaAOutput) {
    ASSERT_EQ(g_.Empieza("D", "M", "\\KSTV2\\OUTPUT\\P.ROL", false, false, false), 0);
    g_.GrabaFrame(0, 0);
    g_.Termina();
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"STKB 0"}));
}

TEST_F(Grabacion, LogConSeparadoresYLineasDeOtros) {
    // With the third flag set, each frame writes a numbered separator to DebugInfo.Rec, and
    // EscribeLinea adds its text below the current one.
    ASSERT_EQ(g_.Empieza("D", "M", "OUTPUT\\P.ROL", false, false, true), 0);
    g_.GrabaFrame(0, 0);
    g_.EscribeLinea("ORDEN: 20\r\n");
    g_.GrabaFrame(0, 0);
    g_.Termina();
    EXPECT_EQ(LeeFichero(entorno_.Salida("DebugInfo.Rec")),
              "------------------------ 1\r\nORDEN: 20\r\n------------------------ 2\r\n");
}

TEST_F(Grabacion, GrabaSavYContinuaSiguenLaMismaGrabacion) {
    Empieza();
    g_.GrabaFrame(0, 0);
    g_.GrabaEvento(Evento(257, 65, 0));
    g_.GrabaFrame(0, 0);
    g_.GrabaFrame(0, 0);
    // Frames 2 and 3 are still a pending run here. The checkpoint has to write it out, or the copy
    // would lose two frames.
    g_.GrabaSav("QLOAD.ROL", "ROLSTAT.DAT", true, false);
    // What follows the checkpoint is later thrown away by going on from it.
    g_.GrabaEvento(Evento(257, 66, 0));
    g_.Termina();
    std::string copia = LeeFichero(entorno_.Salida("QLOAD.ROL"));
    EXPECT_EQ(Cuerpo(copia), (std::vector<std::string>{"STKB 0", "KYDN 65 0 0", "WAIT 2 0 "}));
    std::vector<std::string> estado = LineasCrLf(LeeFichero(entorno_.Salida("ROLSTAT.DAT")));
    // Four lines of state, with the recording's name first and the frame number third, followed by
    // the five header lines; that puts "0 1" at index 8.
    ASSERT_EQ(estado.size(), 9u);
    EXPECT_EQ(estado[0], "OUTPUT\\P.ROL");
    EXPECT_EQ(estado[2], "3");
    EXPECT_EQ(estado[3], "0");
    EXPECT_EQ(estado[8], "0 1");

    GrabadorInput g2;
    // The copy supplies the contents and the state file the name to go on writing. P.ROL is
    // rebuilt from the copy, so key 66 is gone, and the next frame is number 4.
    ASSERT_EQ(g2.Continua("QLOAD.ROL", "ROLSTAT.DAT"), 0);
    EXPECT_EQ(g2.GetNumFrame(), 3);
    EXPECT_EQ(g2.GetCabeceraContinua().terminal, 1);
    g2.GrabaFrame(0, 0);
    g2.GrabaEvento(Evento(257, 67, 0));
    g2.Termina();
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"STKB 0", "KYDN 65 0 0", "WAIT 2 0 ", "STKB 0", "KYDN 67 0 0"}));
}

// A checkpoint whose copy or state file cannot be written is told to the player and fails; the
// recording itself goes on where it was.
TEST_F(Grabacion, UnPuntoDeControlQueNoSePuedeEscribirSeAvisaYLaGrabacionSigue) {
    for (const char* bloqueado : {"QLOAD.ROL", "ROLSTAT.DAT"}) {
        SCOPED_TRACE(bloqueado);
        // The previous round may have left a file or a folder under either name; remove_all clears
        // both kinds.
        std::filesystem::remove_all(entorno_.Salida("QLOAD.ROL"));
        std::filesystem::remove_all(entorno_.Salida("ROLSTAT.DAT"));
        // A folder where the file should go.
        ASSERT_TRUE(std::filesystem::create_directory(entorno_.Salida(bloqueado)));
        MensajePantalla aviso;
        MensajePantalla* avisoPrevio = g_MensajePantalla;
        // The notice goes to a local object so its text can be read. The global pointer is put
        // back before that object goes out of scope.
        g_MensajePantalla = &aviso;
        Empieza();
        g_.GrabaFrame(0, 0);
        g_.GrabaEvento(Evento(257, 65, 0));
        EXPECT_EQ(g_.GrabaSav("QLOAD.ROL", "ROLSTAT.DAT", true, false), 1);
        ASSERT_NE(aviso.GetTexto(), nullptr);
        EXPECT_NE(std::string(aviso.GetTexto()).find("punto de control"), std::string::npos) << aviso.GetTexto();
        g_MensajePantalla = avisoPrevio;
        EXPECT_TRUE(g_.IsAbierto());
        g_.GrabaFrame(0, 0);
        g_.GrabaEvento(Evento(257, 66, 0));
        g_.Termina();
        EXPECT_EQ(Lineas(), (std::vector<std::string>{"STKB 0", "KYDN 65 0 0", "STKB 0", "KYDN 66 0 0"}));
    }
    // The last round left a folder here. Once it is gone the same call succeeds, so the failures
    // above came from the blocked names.
    std::filesystem::remove_all(entorno_.Salida("ROLSTAT.DAT"));
    Empieza();
    g_.GrabaFrame(0, 0);
    EXPECT_EQ(g_.GrabaSav("QLOAD.ROL", "ROLSTAT.DAT", true, false), 0);
    g_.Termina();
}

TEST_F(Grabacion, ContinuaRechazaEstadosQueNoSirven) {
    const char* cabecera = "PUERTO\r\nPUERTO\r\n640 480\r\n0 0 0 0 0\r\n0 1\r\n";
    ASSERT_TRUE(entorno_.EscribeSalida("QLOAD.ROL", cabecera));
    const struct {
        const char* estado;
        const char* porque;
    } casos[] = {
        {"../../fuera.ROL\r\n0 0\r\n3\r\n0\r\n", "a path outside the folder"},
        {"/tmp/fuera.ROL\r\n0 0\r\n3\r\n0\r\n", "an absolute path"},
        {"OUTPUT\\P.ROL\r\n0 0\r\nxx\r\n0\r\n", "an unreadable frame number"},
        {"OUTPUT\\P.ROL\r\n0 0\r\n3\r\n", "a file cut short"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.porque);
        // The header completes each state to nine lines. In the case cut short it moves up one
        // line, so "PUERTO" stands where the fourth line's number belongs.
        ASSERT_TRUE(entorno_.EscribeSalida("ROLSTAT.DAT", std::string(c.estado) + cabecera));
        GrabadorInput g;
        EXPECT_EQ(g.Continua("QLOAD.ROL", "ROLSTAT.DAT"), 1);
        EXPECT_FALSE(g.IsAbierto());
    }
    GrabadorInput g;
    EXPECT_EQ(g.Continua("QLOAD.ROL", "NOHAY.DAT"), 1);
}

TEST_F(Grabacion, ElConstructorDeDatosAgrupaComoElGrabador) {
    // The same frames recorded by the game and written by the data builder give the same body.
    const char* lista = "FRAME 1\nMMOV 3 4 0\nFRAME 2\nTECLAS 2\nFRAME 5\nBOTONES 1\nBOT1 3 4 0\n"
                        "FRAME 9\nTECLAS 0\nBOTONES 0\nMARCA\nB1RE 3 4 0\nFRAME 11\nMWHE 1 1 0 120\nFIN 14\n";
    ListaFrames frames;
    std::string error;
    ASSERT_TRUE(LeeListaFrames(lista, frames, error)) << error;
    Empieza();
    size_t k = 0;
    uint32_t teclas = 0, botones = 0;
    for (int32_t n = 1; n <= frames.ultimo; ++n) {
        // The list holds only the frames it names, so k moves on only when the number matches; the
        // other frames get a null f and repeat the last keys and buttons.
        const FrameGrabado* f =
            k < frames.frames.size() && frames.frames[k].numero == n ? &frames.frames[k++] : nullptr;
        if (f) teclas = f->teclas, botones = f->botones;
        if (f && f->marca) g_.MarcaUsuario();
        g_.GrabaFrame(teclas, botones);
        for (size_t i = 0; f && i < f->lineas.size(); ++i) {
            char tag[5] = {};
            int32_t v[4] = {};
            // A tag and three numbers make four fields. Only the wheel line has a fifth, so v[3]
            // stays 0 for the others.
            ASSERT_GE(std::sscanf(f->lineas[i].c_str(), "%4s %d %d %d %d", tag, &v[0], &v[1], &v[2], &v[3]), 4);
            g_.GrabaEvento(Evento(TipoEventoGrabado(tag), v[0], v[1], uint32_t(v[2]), v[3]));
        }
    }
    g_.Termina();
    EXPECT_EQ(Lineas(), Cuerpo(EscribeGrabacion(frames)));
}

} // namespace
