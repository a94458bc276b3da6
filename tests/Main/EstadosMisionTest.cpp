// The states that play scripts over a mission and the overlay states of a running mission.
#include "comun/JuegoInstalado.h"
#include "EngineGrafico/EntornoVista.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "comun/EventosMision.h"
#include "Pantalla/Briefing/BriefingMision.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/Briefing/ReproductorBriefing.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/VentanaManual.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "Main/EstadoAyuda.h"
#include "Main/EstadoBriefing.h"
#include "Main/EstadoBriefingRed.h"
#include "Main/EstadoImagen.h"
#include "Main/EstadoManual.h"
#include "Main/EstadoPausa.h"
#include "Main/EstadoTutorial.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Main/EstadoJuego.h"
#include "Main/EstadoJuegoRed.h"
#include "Sonido/GestorRaton.h"
#include "Main/GestorAplicacion.h"
#include "Main/PeticionAplicacion.h"
#include "Red/ModoJuegoRed.h"
#include "Red/RedTurnosFalsa.h"
#include "utils/Memoria.h"
#include "utils/DocumentoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

EventoInput EventoEstadosMision(uint32_t tipo, int32_t a = 0, uint32_t mods = 0) {
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    e.modificadores = mods;
    return e;
}

class EstadosMision : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        ASSERT_EQ(InitBase(), 0);
        g_Opciones = &opciones;
        g_ModoJuegoRed = &modoRed;
        g_GestorAplicacion = &gestor;
        opciones.tipoCpu = 2;
        ASSERT_EQ(gestor.Init(), 0);
    }
    void TearDown() override {
        g_SupraInterfaz = nullptr;
        gestor.Destruye();
        g_GestorAplicacion = nullptr;
        g_ModoJuegoRed = nullptr;
        g_Opciones = nullptr;
        FreeBase();
    }
    template <class T> T* Estado(int32_t n) { return static_cast<T*>(gestor.GetEstado(n)); }

    JuegoInstalado juego;
    Opciones opciones;
    ModoJuegoRed modoRed;
    GestorAplicacion gestor;
};

} // namespace

TEST_F(EstadosMision, CadaPausaCapturaLaImagenDeEseMomento) {
    auto* pausa = Estado<EstadoPausa>(ESTADO_PAUSA);
    vista_prueba::Lienzo l(64, 48);
    for (uint16_t color : {uint16_t(0x1111), uint16_t(0x2222)}) {
        SCOPED_TRACE(color);
        l.Llena(color);
        pausa->Activa();
        pausa->Draw(l.area);
        ASSERT_NE(pausa->GetImagen(), nullptr);
        // Later frames show the frozen picture whatever is under it.
        l.Llena(0x7777);
        pausa->Draw(l.area);
        EXPECT_EQ(l.Pixel(10, 10), color);
        EXPECT_EQ(l.Pixel(63, 47), color);
        pausa->Desactiva();
        EXPECT_EQ(pausa->GetImagen(), nullptr);
    }
    // Any key goes back to the game.
    pausa->OnInput(EventoEstadosMision(EVT_TECLA_ABAJO, 'A'));
    EXPECT_NE(gestor.GetPeticion(), nullptr);
}

TEST_F(EstadosMision, ImagenVuelveAlInventarioOAlJuego) {
    struct Caso {
        int32_t desde;
        EventoInput evento;
        int32_t esperado; // 0: the picture stays
    };
    const Caso casos[] = {
        {ESTADO_INVENTARIO, EventoEstadosMision(EVT_DCHO_ABAJO, 0, MOD_SHIFT), ESTADO_INVENTARIO},
        {ESTADO_JUEGO, EventoEstadosMision(EVT_DCHO_ABAJO), ESTADO_JUEGO},
        {ESTADO_JUEGO, EventoEstadosMision(EVT_TECLA_ABAJO, 27), ESTADO_JUEGO},
        {ESTADO_INVENTARIO, EventoEstadosMision(EVT_TECLA_ABAJO, 27), ESTADO_INVENTARIO},
        {ESTADO_JUEGO, EventoEstadosMision(EVT_TECLA_ABAJO, 27, MOD_SHIFT), 0},
        {ESTADO_JUEGO, EventoEstadosMision(EVT_IZQ_ABAJO), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.desde) + " " + std::to_string(c.evento.tipo));
        gestor.CambiaEstado(c.desde);
        gestor.CambiaEstado(ESTADO_IMAGEN);
        gestor.GetEstadoActual()->OnInput(c.evento);
        gestor.Update();
        EXPECT_EQ(gestor.GetNumEstadoActual(), c.esperado ? c.esperado : ESTADO_IMAGEN);
    }
}

TEST_F(EstadosMision, ImagenGuardaSuNombreHastaLiberarse) {
    auto* imagen = Estado<EstadoImagen>(ESTADO_IMAGEN);
    gestor.PideImagenEspecial("DATA\\MENUS\\NOEXISTE.JPG");
    EXPECT_EQ(imagen->GetNombre(), "DATA\\MENUS\\NOEXISTE.JPG");
    gestor.Update();
    ASSERT_EQ(gestor.GetNumEstadoActual(), ESTADO_IMAGEN);
    // A picture that does not load leaves a black screen that can still be left.
    EXPECT_EQ(imagen->GetImagen(), nullptr);
    gestor.CambiaEstado(ESTADO_JUEGO);
    EXPECT_EQ(imagen->GetNombre(), "DATA\\MENUS\\NOEXISTE.JPG");
    imagen->SetNombre(nullptr);
    EXPECT_EQ(imagen->GetNombre(), "");
}

TEST_F(EstadosMision, PausaDetieneElBriefingYEscapeSaltaALaEtiqueta) {
    auto* b = Estado<EstadoBriefing>(ESTADO_BRIEFING);
    ReproductorBriefing& r = *b->GetReproductor();
    gestor.CambiaEstado(ESTADO_BRIEFING);
    b->vuelta = ESTADO_MENU_PRINCIPAL;
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    DocumentoMsb* doc = parser.ParseTexto(
        "[ .LINEAS ( ( WAIT [ .TIMER 2 ] ) ( WAIT [ .TIMER 1000 ] ) ( WAIT [ .TIMER 1000 ] ) ) ]", nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(r.LoadDocumento(doc->GetRaiz(), "prueba"), 0);
    parser.FreeDocumento(doc);
    parser.Free();
    b->Update();
    EXPECT_EQ(r.GetIndiceActual(), 0);
    b->OnInput(EventoEstadosMision(EVT_TECLA_ABAJO, 19));
    b->Update();
    b->Update();
    EXPECT_EQ(r.GetIndiceActual(), 0);
    b->OnInput(EventoEstadosMision(EVT_TECLA_ABAJO, 19));
    b->Update();
    EXPECT_EQ(r.GetIndiceActual(), 1);
    b->Update(); // the second wait starts

    // With a skip label Escape jumps there and the briefing goes on.
    r.SetSaltoEscape(2);
    b->OnInput(EventoEstadosMision(EVT_TECLA_ABAJO, 27));
    EXPECT_EQ(r.saltoEscape, -1);
    EXPECT_EQ(gestor.GetPeticion(), nullptr);
    b->Update();
    EXPECT_EQ(r.GetIndiceActual(), 2);
    // Without one, and before the game's fourth tick, Escape is refused.
    b->OnInput(EventoEstadosMision(EVT_TECLA_ABAJO, 27));
    EXPECT_EQ(gestor.GetPeticion(), nullptr);
    EXPECT_TRUE(r.corriendo);
    // When the script ends the return state follows.
    r.Stop();
    b->Update();
    gestor.Update();
    EXPECT_EQ(gestor.GetNumEstadoActual(), ESTADO_MENU_PRINCIPAL);
}

// Leaving the game for the pause pauses the world's sounds; coming back resumes them. An overlay
// that shows the game behind it (the inventory) resumes them on entry.
TEST_F(EstadosMision, LosSonidosDelMundoSePausanFueraDelJuego) {
    SupraInterfaz supra;
    ASSERT_EQ(supra.LoadMision("PUERTO", "PUERTO"), 0);
    g_SupraInterfaz = &supra;
    ASSERT_NE(g_Mundo, nullptr);
    GestorSndFis* sonidos = g_Mundo->GetGestorSndFis();
    ASSERT_NE(sonidos, nullptr);
    auto* juegoEstado = Estado<EstadoJuego>(ESTADO_JUEGO);
    juegoEstado->OnMisionCargada();
    juegoEstado->Activa();
    EXPECT_EQ(sonidos->pausado, 0);
    juegoEstado->Desactiva();
    EXPECT_EQ(sonidos->pausado, 1) << "the pause finds the world silent";
    juegoEstado->Activa();
    EXPECT_EQ(sonidos->pausado, 0) << "back in the game it sounds again";
    juegoEstado->Desactiva();
    Estado<EstadoAplicacion>(ESTADO_INVENTARIO)->Activa();
    EXPECT_EQ(sonidos->pausado, 0) << "the inventory lets the world sound behind it";
    g_SupraInterfaz = nullptr;
}

// The game screen's wish for relative movement takes the mouse: free at the screen's pointer with
// the frame's movement handed over, or clipped to a drag rectangle from its centre; switching kind
// takes it again; no wish, or leaving the game, gives it back where it was taken.
TEST_F(EstadosMision, ElRatonRelativoSeTomaYSeDevuelveComoPideLaPantalla) {
    SupraInterfaz supra;
    g_SupraInterfaz = &supra;
    GestorRaton raton;
    g_GestorRaton = &raton;
    raton.SetPosicionFija(300, 200);
    supra.posRaton[0] = 100;
    supra.posRaton[1] = 50;

    ActualizaRatonRelativo();
    EXPECT_FALSE(raton.IsCapturado()) << "nothing asked";

    supra.focoDrama = 1;
    raton.SetMovimiento(3, -2, 0);
    ActualizaRatonRelativo();
    ASSERT_TRUE(raton.IsCapturado());
    EXPECT_FALSE(raton.IsConClip());
    int32_t x = 0, y = 0;
    raton.GetPosicion(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    raton.GetPosicionCaptura(x, y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(supra.movimientoRaton[0], 3);
    EXPECT_EQ(supra.movimientoRaton[1], -2);

    supra.rectFoco = 1;
    supra.rectFocoDrama = GERectangulo{10, 20, 200, 100};
    supra.movimientoRaton[0] = supra.movimientoRaton[1] = 0;
    ActualizaRatonRelativo();
    ASSERT_TRUE(raton.IsCapturado());
    EXPECT_TRUE(raton.IsConClip());
    EXPECT_TRUE(gestor.IsRatonVisto());
    EXPECT_EQ(gestor.GetRatonX(), 110) << "a move to the rectangle's centre";
    EXPECT_EQ(gestor.GetRatonY(), 70);
    EXPECT_EQ(supra.movimientoRaton[0], 0) << "a clipped drag hands over no movement";

    supra.focoDrama = 0;
    ActualizaRatonRelativo();
    EXPECT_FALSE(raton.IsCapturado());
    EXPECT_EQ(gestor.GetRatonX(), 300) << "back where the capture started";
    EXPECT_EQ(gestor.GetRatonY(), 200);

    supra.focoDrama = 1;
    ActualizaRatonRelativo();
    ASSERT_TRUE(raton.IsCapturado());
    Estado<EstadoJuego>(ESTADO_JUEGO)->Desactiva();
    EXPECT_FALSE(raton.IsCapturado()) << "leaving the game gives the mouse back";

    g_GestorRaton = nullptr;
    g_SupraInterfaz = nullptr;
}

TEST_F(EstadosMision, BriefingDevuelveLaCamaraYLanzaSuEventoFinal) {
    SupraInterfaz supra;
    ASSERT_EQ(supra.LoadMision("PUERTO", "PUERTO"), 0);
    g_SupraInterfaz = &supra;
    Mision mision;
    ASSERT_EQ(mision.Load(nullptr), 0);
    EventosMision registro;
    // The world's own mission goes back to the world, which frees it.
    struct Devuelve {
        Mision* propia;
        ~Devuelve() { g_Mundo->mision = propia; }
    } devuelve{std::exchange(g_Mundo->mision, &mision)};
    Visor* v = supra.GetGestorVisores()->GetVisorPrincipal();
    ASSERT_NE(v, nullptr);
    const float punto[3] = {200.0f, 150.0f, 0.0f};
    // A zoom level: a 2D scenario with limits on snaps any other zoom to the next level up.
    v->Open(0, punto, -1, 45.0f, 60.0f, 1.4f);
    CamaraVisor antes;
    v->GuardaCamara(antes);

    auto* b = Estado<EstadoBriefing>(ESTADO_BRIEFING);
    ReproductorBriefing& r = *b->GetReproductor();
    b->vuelta = ESTADO_JUEGO;
    gestor.CambiaEstado(ESTADO_BRIEFING);
    EXPECT_EQ(supra.bloqueoCamara, 1);
    EXPECT_EQ(supra.ratonVisores, 0);
    EXPECT_EQ(supra.GetGestorVisores()->interfazVisible, 0);
    EXPECT_FALSE(supra.IsTerminalVisible());

    // The script moves the camera elsewhere.
    const float otro[3] = {10.0f, 10.0f, 0.0f};
    v->Open(1, otro, -1, 30.0f, 0.0f, 2.0f);
    r.corriendo = true;
    r.tieneEventoFin = true;
    r.eventoFin = 0x46494E31; // "FIN1"
    for (int i = 0; i < 4; i++) supra.Update(1);
    b->OnInput(EventoEstadosMision(EVT_TECLA_ABAJO, 27));
    ASSERT_EQ(registro.eventos.size(), 1u);
    EXPECT_EQ(registro.eventos[0], 0x46494E31u);
    gestor.Update();
    EXPECT_EQ(gestor.GetNumEstadoActual(), ESTADO_JUEGO);

    CamaraVisor despues;
    v->GuardaCamara(despues);
    EXPECT_EQ(despues.escenario, antes.escenario);
    EXPECT_NEAR(despues.centro[0], antes.centro[0], 0.01f);
    EXPECT_NEAR(despues.centro[1], antes.centro[1], 0.01f);
    EXPECT_NEAR(despues.giro, antes.giro, 0.01f);
    EXPECT_NEAR(despues.inclinacion, antes.inclinacion, 0.01f);
    EXPECT_FLOAT_EQ(despues.zoom, antes.zoom);
    EXPECT_EQ(supra.bloqueoCamara, 0);
    EXPECT_EQ(supra.ratonVisores, 1);
    EXPECT_EQ(supra.GetGestorVisores()->interfazVisible, 1);
    EXPECT_TRUE(supra.IsTerminalVisible());
    g_Mundo->mision = nullptr;
    gestor.CambiaEstado(ESTADO_MENU_PRINCIPAL);
    gestor.Update();
}

TEST_F(EstadosMision, BarrasDelBriefingSeAjustanAlModo) {
    struct Caso {
        int32_t ancho, alto;
    };
    for (const Caso& c : {Caso{640, 480}, Caso{800, 600}, Caso{1024, 768}}) {
        SCOPED_TRACE(c.ancho);
        GERectangulo arriba, abajo;
        GetBarrasBriefing(c.ancho, c.alto, arriba, abajo);
        EXPECT_EQ(arriba.x, 0);
        EXPECT_EQ(arriba.y, 0);
        EXPECT_EQ(arriba.ancho, c.ancho);
        EXPECT_EQ(arriba.alto, c.alto / 4);
        EXPECT_EQ(abajo.y + abajo.alto, c.alto);
        EXPECT_EQ(abajo.ancho, c.ancho);
    }
    auto* b = Estado<EstadoBriefing>(ESTADO_BRIEFING);
    b->GetReproductor()->corriendo = true;
    vista_prueba::Lienzo l(800, 600);
    b->Draw(l.area);
    EXPECT_EQ(l.Pixel(799, 149), 0);
    EXPECT_EQ(l.Pixel(799, 150), 0x1234);
    EXPECT_EQ(l.Pixel(0, 449), 0x1234);
    EXPECT_EQ(l.Pixel(0, 450), 0);
    EXPECT_EQ(l.Pixel(799, 599), 0);
}

TEST_F(EstadosMision, TutorialCambiaElTerminalUnaVezPorFase) {
    SupraInterfaz supra;
    supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
    supra.SetTerminalVisible(false);
    g_SupraInterfaz = &supra;
    auto* t = Estado<EstadoTutorial>(ESTADO_TUTORIAL);
    BriefingMision& s = *t->GetScript();
    // An in-mission briefing that waits for an event nobody sends; the test switches control.
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    DocumentoMsb* d = parser.ParseTexto("[ .ORDENES ( $ ESPERAR_EVENTO NUNC ) .BRIEFING X.MSB ]", nullptr);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(s.LoadDocumento(d->GetRaiz()), 0);
    parser.FreeDocumento(d);
    parser.Free();
    t->Activa();
    EXPECT_FALSE(supra.IsTerminalVisible());
    s.control = true;
    t->Update();
    EXPECT_TRUE(supra.IsTerminalVisible());
    // Within a phase the state leaves the terminal as it is.
    supra.SetTerminalVisible(false);
    t->Update();
    EXPECT_FALSE(supra.IsTerminalVisible());
    supra.SetTerminalVisible(true);
    s.control = false;
    t->Update();
    EXPECT_FALSE(supra.IsTerminalVisible());
    supra.SetTerminalVisible(true);
    t->Update();
    EXPECT_TRUE(supra.IsTerminalVisible());
    s.terminado = true;
    t->Update();
    gestor.Update();
    EXPECT_EQ(gestor.GetNumEstadoActual(), ESTADO_JUEGO);
}

TEST_F(EstadosMision, ManualSinVentanaNoHaceNada) {
    ASSERT_EQ(g_VentanaManual, nullptr);
    gestor.CambiaEstado(ESTADO_MANUAL);
    auto* m = Estado<EstadoManual>(ESTADO_MANUAL);
    vista_prueba::Lienzo l(64, 48);
    m->Update();
    m->Draw(l.area);
    m->OnInput(EventoEstadosMision(EVT_TECLA_ABAJO, 27));
    m->OnDesactivaVentana();
    m->OnActivaVentana();
    gestor.CambiaEstado(ESTADO_JUEGO);
    EXPECT_EQ(gestor.GetPeticion(), nullptr);
}

// A voice wait of the network briefing reports this machine ready to the runner and holds until
// every player has; a skip vote left from before is dropped when the briefing starts and ends.
TEST_F(EstadosMision, BriefingDeRedEsperaALosJugadoresYOlvidaElVoto) {
    auto* b = Estado<EstadoBriefingRed>(ESTADO_BRIEFING_RED);
    ReproductorBriefing& r = *b->GetReproductor();
    RedTurnosFalsa red(1, 1);
    b->partida = &red.P(0);
    red.P(0).PideRed(PETICION_SALIR_BRIEFING);
    gestor.CambiaEstado(ESTADO_BRIEFING_RED);
    EXPECT_FALSE(red.P(0).Peticion(PETICION_SALIR_BRIEFING));
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    DocumentoMsb* doc =
        parser.ParseTexto("[ .LINEAS ( ( WAITWAVE [ .TIMER 1 ] ) ( WAIT [ .TIMER 1000 ] ) ) ]", nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(r.LoadDocumento(doc->GetRaiz(), "prueba"), 0);
    parser.FreeDocumento(doc);
    parser.Free();
    for (int32_t f = 0; f < 5; ++f) EXPECT_FALSE(b->UpdateBriefing());
    EXPECT_EQ(r.GetIndiceActual(), 0);
    EXPECT_TRUE(red.P(0).Peticion(PETICION_FIN_WAVE));
    EXPECT_TRUE(red.P(0).EsperandoFinWave);
    b->MarcaVentana();
    for (int32_t f = 0; f < 3; ++f) b->UpdateBriefing();
    EXPECT_EQ(r.GetIndiceActual(), 1);
    b->OnInput(EventoEstadosMision(EVT_DCHO_ABAJO, 0));
    EXPECT_TRUE(red.P(0).Peticion(PETICION_SALIR_BRIEFING));
    gestor.CambiaEstado(ESTADO_JUEGO);
    EXPECT_FALSE(red.P(0).Peticion(PETICION_SALIR_BRIEFING));
    b->partida = nullptr;
}

// A network mission's load drops the last mission's turns; the first state that shows the new one
// (its briefing, else the game) starts the engine, and coming back to the game keeps its turns.
// A quick load the runner makes for every player leaves the engine as it stands.
TEST_F(EstadosMision, ElMotorDeRedArrancaAlActivarseElEstado) {
    auto* b = Estado<EstadoBriefingRed>(ESTADO_BRIEFING_RED);
    auto* j = Estado<EstadoJuegoRed>(ESTADO_JUEGO_RED);
    RedTurnosFalsa red(1, 1);
    PartidaRed& p = red.P(0);
    b->partida = j->partida = &p;
    ASSERT_TRUE(red.FramesHasta([&] { return p.NumeroTurno >= 3; }));

    j->OnMisionCargada();
    EXPECT_FALSE(p.IsTurnosActivos()) << "the old mission's turns are gone";
    EXPECT_EQ(p.NumeroTurno, 0);
    gestor.CambiaEstado(ESTADO_BRIEFING_RED);
    ASSERT_TRUE(p.IsTurnosActivos()) << "the briefing starts the engine";
    EXPECT_FALSE(p.MisionPorIniciar);
    ASSERT_TRUE(red.FramesHasta([&] { return p.NumeroTurno >= 3; }));
    const int32_t turno = p.NumeroTurno;
    gestor.CambiaEstado(ESTADO_JUEGO_RED);
    EXPECT_EQ(p.NumeroTurno, turno) << "the game after the briefing goes on with its turns";

    // Without a briefing the game's own activation starts it.
    j->OnMisionCargada();
    gestor.CambiaEstado(ESTADO_JUEGO_RED);
    EXPECT_TRUE(p.IsTurnosActivos());
    EXPECT_EQ(p.NumeroTurno, 0);

    ASSERT_TRUE(red.FramesHasta([&] { return p.NumeroTurno >= 3; }));
    p.CargandoPartida = true;
    j->OnPartidaCargada();
    gestor.CambiaEstado(ESTADO_JUEGO_RED);
    p.CargandoPartida = false;
    EXPECT_GE(p.NumeroTurno, 3) << "the runner's own load keeps its turns";
    // A game started from the network quick save starts anew.
    j->OnPartidaCargada();
    EXPECT_FALSE(p.IsTurnosActivos());
    gestor.CambiaEstado(ESTADO_JUEGO_RED);
    EXPECT_TRUE(p.IsTurnosActivos());
    EXPECT_EQ(p.NumeroTurno, 0);
    gestor.CambiaEstado(ESTADO_JUEGO);
    b->partida = j->partida = nullptr;
}

TEST_F(EstadosMision, AyudaMuestraLaImagenDeLaDemo) {
    auto* ayuda = Estado<EstadoAyuda>(ESTADO_AYUDA);
    ayuda->Activa();
    ASSERT_NE(ayuda->GetImagen(), nullptr);
    EXPECT_EQ(ayuda->GetImagen()->ancho, 640);
    EXPECT_EQ(ayuda->GetImagen()->alto, 480);
    // Escape only without modifiers.
    gestor.CambiaEstado(ESTADO_AYUDA);
    ayuda->OnInput(EventoEstadosMision(EVT_TECLA_ABAJO, 27, MOD_CONTROL));
    EXPECT_EQ(gestor.GetPeticion(), nullptr);
    ayuda->OnInput(EventoEstadosMision(EVT_TECLA_ABAJO, 27));
    gestor.Update();
    EXPECT_EQ(gestor.GetNumEstadoActual(), ESTADO_JUEGO);
    EXPECT_EQ(ayuda->GetImagen(), nullptr);
}

// In a network game the briefing's script advances only inside the runner's turns; Escape asks
// every machine to leave it at a common turn.
TEST_F(EstadosMision, BriefingDeRedAvanzaEnLosTurnosDelRunner) {
    auto* b = Estado<EstadoBriefingRed>(ESTADO_BRIEFING_RED);
    ReproductorBriefing& r = *b->GetReproductor();
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    DocumentoMsb* doc = parser.ParseTexto("[ .LINEAS ( ( WAIT [ .TIMER 1 ] ) ( WAIT [ .TIMER 1000 ] ) ) ]", nullptr);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(r.LoadDocumento(doc->GetRaiz(), "prueba"), 0);
    parser.FreeDocumento(doc);
    parser.Free();
    RedTurnosFalsa red(1, 1);
    b->partida = &red.P(0);
    for (int32_t i = 0; i < 5; ++i) b->Update();
    // The test's world does not play the script: only the turns went on.
    EXPECT_EQ(r.GetIndiceActual(), -1);
    EXPECT_GE(red.P(0).NumeroTurno, 4);
    b->OnInput(EventoEstadosMision(EVT_TECLA_ABAJO, 27));
    EXPECT_TRUE(red.P(0).Peticion(PETICION_SALIR_BRIEFING));
    // Without a runner the script plays every frame.
    b->partida = nullptr;
    b->Update();
    EXPECT_GE(r.GetIndiceActual(), 0);
}
