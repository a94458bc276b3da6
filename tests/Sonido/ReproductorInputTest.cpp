// The player: events and key and button state at the recorded frames, bad lines, names kept below
// their folders, rolling scripts, and the input manager's playback and recording modes.
#include "Sonido/ReproductorInput.h"

#include "Main/GestorAplicacion.h"
#include "Sonido/ServiciosInput.h"
#include "Plataforma/Entrada.h"
#include "Sonido/EntornoGrabacion.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GestorRaton.h"
#include "Sonido/ListaEventosInput.h"
#include "comun/LienzoPrueba.h"
#include "comun/Proceso.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Entregado {
    int32_t frame;
    EventoInput e;
};

// A player that keeps what it delivers instead of handing it to the game.
class ReproductorPrueba : public ReproductorInput {
public:
    std::vector<Entregado> eventos;
    std::vector<std::string> sonidos;
    int32_t vuelta = -1; // the mission's tick; -1 runs no mission

protected:
    void Entrega(const EventoInput& e) override { eventos.push_back({GetNumFrame(), e}); }
    void ActivaVentana() override {}
    void DesactivaVentana() override {}
    void Movimiento(int32_t, int32_t, int32_t) override {}
    void PlaySonido(const char* nombre) override { sonidos.push_back(nombre); }
    bool VueltaMision(int32_t& v) const override {
        v = vuelta;
        return vuelta >= 0;
    }
};

const char kCabecera[] = "PUERTO\r\nPUERTO\r\n640 480\r\n0 0 0 0 0\r\n0 1\r\n";

class Reproduccion : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(entorno_.Ok()); }
    // Writes OUTPUT\P.ROL from a frame list through the data builder.
    void GrabaLista(const char* lista) {
        ListaFrames f;
        std::string error;
        ASSERT_TRUE(LeeListaFrames(lista, f, error)) << error;
        ASSERT_TRUE(entorno_.EscribeSalida("P.ROL", EscribeGrabacion(f)));
    }
    void GrabaCuerpo(const std::string& cuerpo) {
        ASSERT_TRUE(entorno_.EscribeSalida("P.ROL", std::string(kCabecera) + cuerpo));
    }
    // Plays frames until the recording ends (at most "maximo").
    void Reproduce(int maximo = 200) {
        ASSERT_EQ(r_.Empieza("P.ROL", "", false, false), 0);
        for (int i = 0; i < maximo && !r_.IsTerminado(); ++i) {
            teclas_.push_back(r_.GetTecladoBits());
            botones_.push_back(r_.GetBotonesBits());
            r_.Update();
        }
    }

    EntornoGrabacion entorno_;
    ReproductorPrueba r_;
    // The key and button state applied at the start of each frame (index 0 is frame 1).
    std::vector<uint32_t> teclas_, botones_;
};

TEST_F(Reproduccion, ElClicLlegaEnElFrameSeis) {
    GrabaCuerpo("STKB 0\r\nKYDN 65 0 0\r\nWAIT 5 0\r\nBOT1 100 200 0\r\n");
    Reproduce();
    ASSERT_EQ(r_.eventos.size(), 2u);
    EXPECT_EQ(r_.eventos[0].frame, 1);
    EXPECT_EQ(r_.eventos[0].e.tipo, 257u);
    EXPECT_EQ(r_.eventos[1].frame, 6);
    EXPECT_EQ(r_.eventos[1].e.tipo, 514u);
    EXPECT_EQ(r_.eventos[1].e.a, 100);
    EXPECT_EQ(r_.eventos[1].e.b, 200);
    EXPECT_EQ(r_.eventos[1].e.c, 0);
    EXPECT_EQ(r_.eventos[1].e.clase, 0);
    EXPECT_EQ(std::string(r_.GetCabecera().directorio), "PUERTO");
    EXPECT_EQ(r_.GetCabecera().terminal, 1);
}

TEST_F(Reproduccion, CadaCasoLlegaEnSusFramesConSuEstado) {
    // Each frame list is replayed: every event arrives in its frame, and the key and button state
    // applied at each frame is the one that was held there.
    const char* casos[] = {
        // A first frame without events: the first line is a WAIT line.
        "FRAME 5\nKYDN 65 0 0\nFIN 7\n",
        // A first frame that opens with a button line.
        "FRAME 1\nBOTONES 1\nFRAME 3\nBOT1 1 2 0\nFRAME 4\nBOTONES 0\nB1RE 1 2 0\n",
        // A key held across frame 10's marker, a mark and a wheel turn.
        "FRAME 2\nTECLAS 2\nFRAME 12\nTECLAS 0\nKYUP 38 1 0\nFRAME 13\nMARCA\nMWHE 5 5 0 -120\nFIN 20\n",
        // Events in every frame, two in one.
        "FRAME 1\nMMOV 1 1 0\nFRAME 2\nMMOV 2 2 0\nCHAR 97 0 0\nFRAME 3\nTECLAS 4\nMMOV 3 3 0\n",
    };
    for (const char* lista : casos) {
        SCOPED_TRACE(lista);
        ListaFrames f;
        std::string error;
        ASSERT_TRUE(LeeListaFrames(lista, f, error)) << error;
        GrabaLista(lista);
        ReproductorPrueba r;
        ASSERT_EQ(r.Empieza("P.ROL", "", false, false), 0);
        std::vector<std::pair<int32_t, std::string>> esperado, visto;
        size_t k = 0;
        uint32_t teclas = 0, botones = 0;
        for (int32_t n = 1; n <= f.ultimo; ++n) {
            const FrameGrabado* fr = k < f.frames.size() && f.frames[k].numero == n ? &f.frames[k++] : nullptr;
            if (fr) teclas = fr->teclas, botones = fr->botones;
            for (size_t i = 0; fr && i < fr->lineas.size(); ++i) esperado.push_back({n, fr->lineas[i].substr(0, 4)});
            EXPECT_EQ(r.GetTecladoBits(), teclas) << "frame " << n;
            EXPECT_EQ(r.GetBotonesBits(), botones) << "frame " << n;
            r.Update();
        }
        for (const Entregado& e : r.eventos) visto.push_back({e.frame, TagEventoGrabado(e.e.tipo)});
        EXPECT_EQ(visto, esperado);
    }
}

// The recorded pointer, which the viewers' edge scrolling reads during a playback: none before
// the first pointer event, each pointer event's pixel, none again after the pointer left.
TEST_F(Reproduccion, ElPunteroGrabadoSigueALosEventosDeRaton) {
    GrabaCuerpo("WAIT 2 0\r\nMMOV 5 470 0\r\nSTKB 0\r\nBOT2 630 8 0\r\nSTKB 0\r\nMOUT\r\nSTKB 0\r\n"
                "CHAR 97 0 0\r\nSTKB 0\r\n");
    ASSERT_EQ(r_.Empieza("P.ROL", "", false, false), 0);
    const struct {
        bool dentro;
        int32_t x, y;
    } frames[] = {{false, 0, 0}, {true, 5, 470}, {true, 630, 8}, {false, 0, 0}, {false, 0, 0}, {false, 0, 0}};
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        r_.Update();
        int32_t x = -1, y = -1;
        EXPECT_EQ(r_.GetPuntero(x, y), frames[i].dentro);
        if (frames[i].dentro) {
            EXPECT_EQ(x, frames[i].x);
            EXPECT_EQ(y, frames[i].y);
        }
    }
    // A new playback starts with no pointer.
    GrabaCuerpo("STKB 0\r\n");
    ASSERT_EQ(r_.Empieza("P.ROL", "", false, false), 0);
    int32_t x = 0, y = 0;
    EXPECT_FALSE(r_.GetPuntero(x, y));
}

TEST_F(Reproduccion, LaRuedaRecuperaSuSentido) {
    GrabaCuerpo("STKB 0\r\nMWHE 5 6 0 -240\r\nMWHE 5 6 0\r\n");
    Reproduce();
    ASSERT_EQ(r_.eventos.size(), 2u);
    EXPECT_EQ(r_.eventos[0].e.c, -240);
    EXPECT_EQ(r_.eventos[1].e.c, 0); // an older line without the delta
}

TEST_F(Reproduccion, LineasMalasTerminanLaGrabacion) {
    const struct {
        const char* cuerpo;
        size_t eventos; // delivered before the end
    } casos[] = {
        {"STKB 0\r\nKYDN 65 0 0\r\nSTKB x\r\nKYDN 66 0 0\r\n", 1},
        {"STKB 0\r\nKYDN 65 0 0\r\nWAIT 0 0\r\nKYDN 66 0 0\r\n", 1},
        {"STKB 0\r\nKYDN 65 0\r\nKYDN 66 0 0\r\n", 0},
        {"STKB 0\r\nKYDN 65 0 99999999999\r\nKYDN 66 0 0\r\n", 0},
        {"STKB 0\r\nKYDN 65 0 0\r\n\r\nKYDN 66 0 0\r\n", 1}, // an empty line is the end
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cuerpo);
        GrabaCuerpo(c.cuerpo);
        ReproductorPrueba r;
        ASSERT_EQ(r.Empieza("P.ROL", "", false, false), 0);
        for (int i = 0; i < 10; ++i) r.Update();
        EXPECT_TRUE(r.IsTerminado());
        EXPECT_EQ(r.eventos.size(), c.eventos);
    }
}

TEST_F(Reproduccion, LineasLargasSeCortan) {
    // Lines longer than a line buffer are cut, not read as several: the long unknown line ends
    // one frame only.
    GrabaCuerpo("STKB 0\r\n****" + std::string(2000, 'x') + "\r\nKYDN 65 0 0\r\n" + std::string(1100, '9') +
                "\r\nKYDN 66 0 0\r\n");
    Reproduce();
    ASSERT_EQ(r_.eventos.size(), 2u);
    EXPECT_EQ(r_.eventos[0].e.a, 65);
    EXPECT_EQ(r_.eventos[1].e.a, 66);
    EXPECT_EQ(r_.eventos[1].frame, 2);
}

TEST_F(Reproduccion, NoEmpiezaSinFicheroCabeceraOLibreria) {
    ReproductorPrueba r;
    EXPECT_EQ(r.Empieza("NOHAY.ROL", "", false, false), 1);
    EXPECT_EQ(r.Empieza("../P.ROL", "", false, true), 1);
    EXPECT_EQ(r.Empieza("/etc/passwd", "", false, true), 1);
    ASSERT_TRUE(entorno_.EscribeSalida("P.ROL", "PUERTO\r\nPUERTO\r\nancho alto\r\n"));
    EXPECT_EQ(r.Empieza("P.ROL", "", false, false), 1);
    GrabaCuerpo("STKB 0\r\n");
    EXPECT_EQ(r.Empieza("\\KSTV2\\OUTPUT\\P.ROL", "", false, true), 0);
    r.Termina();
    ASSERT_EQ(std::remove((entorno_.Dir() / "DATA/BRIEFING/Rolling.grl").c_str()), 0);
    EXPECT_EQ(r.Empieza("P.ROL", "", false, false), 1);
    EXPECT_FALSE(r.IsAbierto());
}

TEST_F(Reproduccion, NombresDeSonidosEImagenesQuedanDentro) {
    GrabaCuerpo("STKB 0\r\nWAVS MUSICA\\TEMA.WAV\r\nWAVS ..\\..\\x.wav\r\nWAVS /etc/x.wav\r\nGRAF DEMO 3 4 2\r\n"
                "GRAF ..\\DEMO 1 1 1\r\n");
    Reproduce();
    EXPECT_EQ(r_.sonidos, (std::vector<std::string>{"MUSICA\\TEMA.WAV"}));
    EXPECT_TRUE(r_.IsImagenVisible());
}

TEST_F(Reproduccion, GuionRollingPorVueltasDeLaMision) {
    GrabaCuerpo("STKB 0\r\nMMOV 1 1 0\r\nMMOV 2 2 0\r\nSTKB 0\r\nMMOV 3 3 0\r\nMMOV 4 4 0\r\nMMOV 5 5 0\r\n");
    ASSERT_TRUE(entorno_.EscribeSalida("P.CSA", EscribeGuionRolling({{0, "wave", "A.WAV"},
                                                                     {0, "WAVE", "B.WAV"},
                                                                     {1, "ACT_TECLAS", ""},
                                                                     {1, "WAVE", "../C.WAV"},
                                                                     {1, "WAVE", "D.WAV"}})));
    ASSERT_EQ(r_.Empieza("\\KSTV2\\OUTPUT\\P.ROL", "", false, true), 0);
    EXPECT_EQ(r_.GetNumGuion(), 5);
    r_.vuelta = 0;
    r_.Update();
    // Two entries due in the first frame run on consecutive line reads; one entry per read.
    EXPECT_EQ(r_.sonidos, (std::vector<std::string>{"A.WAV", "B.WAV"}));
    EXPECT_EQ(r_.eventos.size(), 2u);
    r_.vuelta = 1;
    r_.Update();
    EXPECT_EQ(r_.sonidos, (std::vector<std::string>{"A.WAV", "B.WAV", "D.WAV"}));
}

TEST_F(Reproduccion, GuionSinVueltaSeCortaAhi) {
    ASSERT_TRUE(entorno_.EscribeSalida("P.CSA", "(\n [ .VUELTAPROG 3 .TIPO BITMAP .NOMBRE DEMO ]\n"
                                                " [ .TIPO WAVE .NOMBRE X ]\n [ .VUELTAPROG 9 .TIPO WAVE ]\n)\n"));
    r_.CargaRolling("OUTPUT\\P.ROL");
    ASSERT_EQ(r_.GetNumGuion(), 1);
    EXPECT_EQ(r_.GetEntradaGuion(0)->tipo, int32_t(EntradaGuion::BITMAP));
    EXPECT_EQ(r_.GetEntradaGuion(0)->vuelta, 3);
    EXPECT_EQ(r_.GetEntradaGuion(0)->nombre, "DEMO");
}

TEST_F(Reproduccion, LogDeLosFramesMientrasDura) {
    // The recording ends in frame 3: what comes after is not logged.
    GrabaCuerpo("STKB 0\r\nKYDN 65 0 0\r\nSTKB 0\r\nKYDN 66 0 0\r\nSTKB 0\r\nKYDN 67 0 0\r\n");
    ASSERT_EQ(r_.Empieza("P.ROL", "", true, false), 0);
    for (int i = 0; i < 5; ++i) {
        r_.Update();
        r_.EscribeLinea("ORDEN\r\n");
    }
    r_.Termina();
    EXPECT_EQ(LeeFichero(entorno_.Salida("DebugInfo.Ply")),
              "------------------------ 1\r\nORDEN\r\n------------------------ 2\r\nORDEN\r\n"
              "------------------------ 3\r\n");
}

// The input manager running the recorder and the player.
class ModosDemo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(entorno_.Ok());
        PlataformaLimpiaTeclas();
        parametros_.timerLanzarRollingDemo = 500;
        g_ParametrosGlobales = &parametros_;
        g_GestorAplicacion = &aplicacion_;
        SetServiciosInput(&aplicacion_);
        g_ListaEventosInput = &lista_;
        g_GestorEventosInput = &gestor_;
        g_GestorRaton = &raton_;
        g_GrabadorInput = &grabador_;
        g_ReproductorInput = &reproductor_;
        ASSERT_EQ(gestor_.Init(), 0);
    }
    void TearDown() override {
        PlataformaLimpiaTeclas();
        g_ParametrosGlobales = nullptr;
        SetServiciosInput(nullptr);
        g_GestorAplicacion = nullptr;
        g_ListaEventosInput = nullptr;
        g_GestorEventosInput = nullptr;
        g_GestorRaton = nullptr;
        g_GrabadorInput = nullptr;
        g_ReproductorInput = nullptr;
    }
    // Frames until playback stops; -1 when it has not after "maximo".
    int FramesHastaParar(int maximo) {
        for (int i = 1; i <= maximo; ++i) {
            gestor_.UpdateTeclas();
            if (gestor_.GetModoDemo() == GestorEventosInput::MODO_NORMAL) return i;
        }
        return -1;
    }

    EntornoGrabacion entorno_;
    ParametrosGlobales parametros_;
    GestorAplicacion aplicacion_;
    ListaEventosInput lista_;
    GestorEventosInput gestor_;
    GestorRaton raton_;
    GrabadorInput grabador_;
    ReproductorPrueba reproductor_;
};

TEST_F(ModosDemo, EscapeParaLaReproduccionOnceFramesDespues) {
    ASSERT_TRUE(entorno_.EscribeSalida("P.ROL", std::string(kCabecera) + "WAIT 1000 0\r\nKYDN 65 0 0\r\n"));
    ASSERT_EQ(gestor_.EmpiezaReproduccion("P.ROL", "", false, false), 0);
    EXPECT_EQ(gestor_.GetModoDemo(), GestorEventosInput::MODO_REPRODUCIENDO);
    EXPECT_STREQ(gestor_.GetTextoReproductor1(), "PUERTO");
    for (int i = 0; i < 3; ++i) gestor_.UpdateTeclas();
    // Live input is shut out meanwhile; Escape ends the playback.
    gestor_.OnKeyDown('A', 0, 0);
    gestor_.OnLButtonDown(1, 1);
    EXPECT_EQ(lista_.GetNumPendientes(), 0);
    gestor_.OnKeyDown(VK_ESCAPE, 0, 0);
    EXPECT_EQ(FramesHastaParar(50), 11);
    EXPECT_FALSE(reproductor_.IsAbierto());
    EXPECT_EQ(gestor_.GetFramesSinInput(), 0);
}

TEST_F(ModosDemo, FinDelFicheroParaOnceFramesDespuesYLanzaLaSiguiente) {
    ASSERT_TRUE(entorno_.EscribeSalida("P.ROL", std::string(kCabecera) + "STKB 0\r\nKYDN 65 0 0\r\n"));
    ASSERT_EQ(gestor_.EmpiezaReproduccion("P.ROL", "", false, false), 0);
    gestor_.UpdateTeclas(); // frame 1 reads the event and meets the end
    EXPECT_EQ(reproductor_.eventos.size(), 1u);
    EXPECT_EQ(FramesHastaParar(50), 11);
    EXPECT_EQ(gestor_.GetFramesSinInput(), 500);
}

TEST_F(ModosDemo, ReproduccionQueNoEmpiezaDejaElModoNormal) {
    EXPECT_EQ(gestor_.EmpiezaReproduccion("NOHAY.ROL", "", false, false), 1);
    EXPECT_EQ(gestor_.GetModoDemo(), GestorEventosInput::MODO_NORMAL);
    EXPECT_EQ(gestor_.EmpiezaGrabacion("D", "M", "OUTPUT\\NOHAY\\P.ROL", false, false, false), 1);
    EXPECT_EQ(gestor_.GetModoDemo(), GestorEventosInput::MODO_NORMAL);
}

TEST_F(ModosDemo, GrabandoLosEventosDelFrameVanAlFicheroYEscapeLaCierra) {
    ASSERT_EQ(gestor_.EmpiezaGrabacion("D", "M", "OUTPUT\\P.ROL", false, true, false), 0);
    gestor_.OnKeyDown('A', 0, 0);
    gestor_.OnWheel(3, 4, uint16_t(int16_t(-120)), 120);
    gestor_.UpdateTeclas();
    gestor_.UpdateTeclas();
    gestor_.OnKeyDown(VK_ESCAPE, 0, 0);
    EXPECT_EQ(gestor_.GetModoDemo(), GestorEventosInput::MODO_NORMAL);
    gestor_.UpdateTeclas();
    // Escape reached the game but not the recording.
    ASSERT_EQ(lista_.GetNumDespachados(), 1);
    EXPECT_EQ(lista_.GetDespachado(0).a, VK_ESCAPE);
    EXPECT_EQ(Cuerpo(LeeFichero(entorno_.Salida("P.ROL"))),
              (std::vector<std::string>{"STKB 0", "KYDN 65 0 0", "MWHE 3 4 0 -120", "STKB 0"}));
}

} // namespace

// Home and End switch a playback's numbered frame dumps on and off, in developer mode only. Each
// switch starts again at frame 0 of the first sequence whose frame 0 is not on disk, and the dumps
// end with the playback.
TEST_F(ModosDemo, InicioYFinEnciendenLosVolcadosNumeradosEnModoDesarrollo) {
    ASSERT_TRUE(entorno_.EscribeSalida("P.ROL", std::string(kCabecera) + "WAIT 1000 0\r\nKYDN 65 0 0\r\n"));
    ASSERT_EQ(gestor_.EmpiezaReproduccion("P.ROL", "OUTPUT\\CAPTURAS\\", false, false), 0);
    gestor_.OnKeyDown(VK_HOME, 0, 0);
    EXPECT_FALSE(reproductor_.IsCapturando());
    aplicacion_.modoDesarrollo = true;
    gestor_.OnKeyDown(VK_HOME, 0, 0);
    EXPECT_TRUE(reproductor_.IsCapturando());
    EXPECT_EQ(reproductor_.SiguienteNombreCaptura(), "OUTPUT\\CAPTURAS\\RD010000.BMP");
    EXPECT_EQ(reproductor_.SiguienteNombreCaptura(), "OUTPUT\\CAPTURAS\\RD010001.BMP");
    gestor_.OnKeyDown(VK_END, 0, 0);
    EXPECT_FALSE(reproductor_.IsCapturando());
    // Sequences 1, 2 and 4 on disk: the next dumps take the first free one, 3.
    ASSERT_TRUE(entorno_.EscribeSalida("CAPTURAS/RD010000.BMP", "x"));
    ASSERT_TRUE(entorno_.EscribeSalida("CAPTURAS/RD020000.BMP", "x"));
    ASSERT_TRUE(entorno_.EscribeSalida("CAPTURAS/RD040000.BMP", "x"));
    gestor_.OnKeyDown(VK_HOME, 0, 0);
    EXPECT_EQ(reproductor_.SiguienteNombreCaptura(), "OUTPUT\\CAPTURAS\\RD030000.BMP");
    gestor_.OnKeyDown(VK_ESCAPE, 0, 0);
    EXPECT_FALSE(reproductor_.IsCapturando());
    EXPECT_EQ(FramesHastaParar(50), 11);

    ASSERT_EQ(gestor_.EmpiezaReproduccion("P.ROL", "D\\", false, false), 0);
    EXPECT_FALSE(reproductor_.IsCapturando());
    gestor_.OnKeyDown(VK_HOME, 0, 0);
    EXPECT_EQ(reproductor_.SiguienteNombreCaptura(), "D\\RD010000.BMP");
    aplicacion_.modoDesarrollo = false;
}

// Right fast-forwards a playback in developer mode: the application draws and shows one frame in
// 25, its limiter waits once in 25, half a cycle from the draws; Left goes back to every frame.
TEST_F(ModosDemo, DerechaAvanzaRapidoDibujandoUnFrameDeCadaVeinticinco) {
    ASSERT_TRUE(entorno_.EscribeSalida("P.ROL", std::string(kCabecera) + "WAIT 1000 0\r\nKYDN 65 0 0\r\n"));
    ASSERT_EQ(gestor_.EmpiezaReproduccion("P.ROL", "", false, false), 0);
    aplicacion_.limitarFps = false;
    vista_prueba::LienzoMemoria lienzo{64, 48};
    // The frames (from 1) whose picture was drawn and shown.
    auto dibujados = [&](int frames) {
        std::vector<int> v;
        for (int i = 1; i <= frames; ++i) {
            lienzo.Llena(0x1234);
            aplicacion_.Draw(lienzo.area);
            const bool pintado = lienzo.Pixel(63, 0) != 0x1234;
            EXPECT_EQ(pintado, aplicacion_.IsFrameDibujado()) << i;
            if (pintado) v.push_back(i);
        }
        return v;
    };
    gestor_.OnKeyDown(VK_RIGHT, 0, 0); // outside developer mode the key does nothing
    EXPECT_EQ(dibujados(3), (std::vector<int>{1, 2, 3}));
    aplicacion_.modoDesarrollo = true;
    gestor_.OnKeyDown(VK_RIGHT, 0, 0);
    EXPECT_TRUE(gestor_.IsAvanceRapido());
    EXPECT_EQ(dibujados(80), (std::vector<int>{26, 51, 76}));
    gestor_.OnKeyDown(VK_LEFT, 0, 0);
    EXPECT_EQ(dibujados(3), (std::vector<int>{1, 2, 3}));
    // Without a playback every frame is drawn, whatever the switch said.
    gestor_.OnKeyDown(VK_RIGHT, 0, 0);
    gestor_.TerminaReproduccion();
    EXPECT_EQ(dibujados(3), (std::vector<int>{1, 2, 3}));
    aplicacion_.modoDesarrollo = false;
}
