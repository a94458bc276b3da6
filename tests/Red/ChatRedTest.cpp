// Network chat and status: the history window, the input line over linked queues, word wrapping
// of notices and what the status draws frame by frame, on the manual clock.
#include "comun/LienzoPrueba.h"
#include "Plataforma/Reloj.h"
#include "Red/RedTurnosFalsa.h"
#include "Ventanas/EntornoWidgets.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

MensajeRed ChatDe(uint32_t de, const std::string& texto) {
    MensajeRed m = MensajeRed::Chat(texto);
    m.De = de;
    return m;
}

std::vector<std::string> Historial(const PartidaRed& p) {
    std::vector<std::string> v;
    for (int32_t i = 0; i < std::min(p.NumChat, p.NumLineasChat); ++i) v.push_back(p.LineasChat[i].Texto);
    return v;
}

// A 640 x 480 screen to draw the status on, black to start with.
struct Pantalla : vista_prueba::LienzoMemoria {
    Pantalla() { Llena(0); }
};

} // namespace

TEST(ChatRed, ElHistorialSubeYCadaLineaTomaElColorDeSuJugador) {
    PartidaRed p;
    p.NumLineasChat = 3;
    p.Jugadores.resize(2);
    p.Jugadores[0].Color = 2;
    p.Jugadores[0].Id = 100;
    p.Jugadores[1].Id = 101;
    p.OnChat(ChatDe(100, "uno"));
    p.OnChat(ChatDe(101, "dos"));
    p.OnChat(ChatDe(100, "tres"));
    EXPECT_EQ(p.LineasChat[0].Color, GetColorJugador(2));
    EXPECT_EQ(p.LineasChat[1].Color, GetColorJugador(0)); // no colour: the table's first
    p.OnChat(ChatDe(999, std::string(80, 'x')));
    EXPECT_EQ(Historial(p), (std::vector<std::string>{"dos", "tres", std::string(59, 'x')}));
    EXPECT_EQ(p.NumChat, 4);
    // A sender without a record leaves the last line's colour as it was.
    EXPECT_EQ(p.LineasChat[2].Color, GetColorJugador(2));
    EXPECT_TRUE(p.MuestraUltimaLinea);
    EXPECT_EQ(p.FramesUltimaLinea, 75);

    // While the history is shown the last line does not pop up on its own.
    p.MuestraUltimaLinea = false;
    p.MuestraHistorial = true;
    p.OnChat(ChatDe(100, "cinco"));
    EXPECT_FALSE(p.MuestraUltimaLinea);
    EXPECT_EQ(Historial(p).back(), "cinco");
}

TEST(ChatRed, EnterEnviaLaLineaATodosYUnaLineaVaciaNoSeEnvia) {
    struct Caso {
        const char* nombre;
        std::vector<EventoInput> teclas;
        std::string enviada; // empty: nothing sent
    };
    const int32_t kEnter = 13, kEscape = 27, kBorrar = 8;
    const Caso casos[] = {
        {"texto", {Caracter('h'), Caracter('o'), Caracter('l'), Caracter('a'), TeclaAbajo(kEnter)}, "B: hola"},
        {"una letra", {Caracter('x'), TeclaAbajo(kEnter)}, "B: x"},
        {"blanco inicial", {TeclaAbajo(kEnter)}, ""},
        {"borrado", {Caracter('x'), TeclaAbajo(kBorrar), TeclaAbajo(kEnter)}, ""},
        {"escape", {Caracter('h'), TeclaAbajo(kEscape)}, ""},
    };
    std::unique_ptr<GEFuente> fuente = FuentePrueba();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RedTurnosFalsa red(2, 2);
        PartidaRed& p = red.P(1);
        p.FuenteEstado = fuente.get();
        EXPECT_FALSE(p.OnTeclaChat(Caracter('z'))); // closed: the game keeps its keys
        p.AbreChat();
        ASSERT_TRUE(p.ChatActivo);
        EXPECT_TRUE(p.MuestraHistorial);
        EXPECT_FALSE(p.OnTeclaChat(Evento(EVT_RATON_MOVIDO, 1, 1)));
        for (const EventoInput& e : c.teclas) EXPECT_TRUE(p.OnTeclaChat(e));
        EXPECT_FALSE(p.ChatActivo);
        EXPECT_FALSE(p.MuestraHistorial);
        for (size_t i = 0; i < 2; ++i) {
            red.P(i).RecibeMensajes();
            std::vector<std::string> esperado;
            if (!c.enviada.empty()) esperado.push_back(c.enviada);
            EXPECT_EQ(Historial(red.P(i)), esperado) << i;
        }
    }
}

TEST(ChatRed, CortaLineaEnElUltimoBlancoQueCabe) {
    std::unique_ptr<GEFuente> f = FuentePrueba();
    int32_t anchoDos = f->GetAnchoTexto("uno dos");
    struct Caso {
        const char* texto;
        int32_t ancho, esperado;
    };
    const Caso casos[] = {
        {"uno dos tres", anchoDos, 7},
        {"uno dos tres", anchoDos - 1, 3},
        {"uno dos", anchoDos, 7},
        {"larguisima dos", f->GetAnchoTexto("lar"), 10}, // a word wider than the line stands alone
        {"", anchoDos, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(PartidaRed::CortaLinea(c.texto, *f, c.ancho), c.esperado);
    }
}

TEST(ChatRed, ElAvisoTemporalYLaUltimaLineaDuranSusFrames) {
    std::unique_ptr<GEFuente> f = FuentePrueba();
    PartidaRed p;
    p.FuenteEstado = f.get();
    p.AvisoTemporal = "NQLO";
    p.FramesAvisoTemporal = 3;
    p.OnChat(ChatDe(100, "hola"));
    Pantalla s;
    int32_t frames = 0;
    while (p.MuestraUltimaLinea && frames < 200) {
        p.DrawEstado(s.area);
        frames++;
        if (frames == 3) {
            EXPECT_TRUE(p.AvisoTemporal.empty());
        }
        if (frames < 3) {
            EXPECT_EQ(p.AvisoTemporal, "NQLO");
        }
    }
    EXPECT_EQ(frames, 75);
    // The short status of the menus counts the notice down as well.
    p.AvisoTemporal = "VJUI";
    p.FramesAvisoTemporal = 1;
    p.DrawEstadoCorto(s.area);
    EXPECT_TRUE(p.AvisoTemporal.empty());
}

TEST(ChatRed, LaCajaDeDesincronizacionSeDibujaArribaALaIzquierda) {
    PartidaRed p;
    Pantalla s;
    p.DrawEstado(s.area);
    EXPECT_EQ(s.Pixel(200, 2), 0);
    p.Desincronizado = true;
    p.DrawEstado(s.area);
    EXPECT_NE(s.Pixel(200, 2), 0);
    EXPECT_EQ(s.Pixel(240, 2), 0);
    EXPECT_EQ(s.Pixel(200, 45), 0);
}

// The notice of a slower player on the manual clock: ESPL after 5 s without his orders, ESMU
// after 30 s more; each drawn as DrawAviso draws that text.
class ChatRedReloj : public ::testing::Test {
protected:
    void SetUp() override {
        PlataformaSetRelojManual(true);
        const char texto[] = "ESPL Esperando\nESMU Esperando demasiado a otro jugador\n";
        cadenas.LoadTexto(texto, sizeof texto - 1);
        g_TablaCadenas = &cadenas;
        fuente = FuentePrueba();
    }
    void TearDown() override {
        g_TablaCadenas = nullptr;
        PlataformaSetRelojManual(false);
    }
    static void AvanzaMs(int64_t ms) { PlataformaAvanzaReloj(ms * PlataformaFrecuencia() / 1000); }
    std::vector<uint16_t> Dibujo(PartidaRed& p, const char* aviso) {
        Pantalla s;
        if (aviso)
            p.DrawAviso(s.area, aviso);
        else
            p.DrawEstado(s.area);
        return s.Pixeles();
    }

    TablaCadenas cadenas;
    std::unique_ptr<GEFuente> fuente;
};

TEST_F(ChatRedReloj, UnJugadorQueFaltaMuestraEsperaYLuegoEsperaLarga) {
    RedTurnosFalsa red(2, 2);
    PartidaRed& p = red.P(0);
    p.FuenteEstado = fuente.get();
    ASSERT_TRUE(red.FramesHasta([&] { return p.NumeroTurno > 25 && !p.AvisoRapido; }));
    red.maquinas[1]->parada = true;
    ASSERT_TRUE(red.FramesHasta(
        [&] { return p.NumeroTurno >= 2 && !p.Turnos[static_cast<size_t>(p.TurnoActual)].IsCompleto(); }));
    std::vector<uint16_t> vacio = Dibujo(p, nullptr);
    ASSERT_NE(Dibujo(p, "ESPL"), vacio);
    ASSERT_NE(Dibujo(p, "ESPL"), Dibujo(p, "ESMU"));

    AvanzaMs(4000);
    red.Frame();
    EXPECT_EQ(Dibujo(p, nullptr), vacio);
    AvanzaMs(1002);
    red.Frame();
    EXPECT_EQ(Dibujo(p, nullptr), Dibujo(p, "ESPL"));
    AvanzaMs(30000);
    red.Frame();
    EXPECT_EQ(Dibujo(p, nullptr), Dibujo(p, "ESMU"));
}
