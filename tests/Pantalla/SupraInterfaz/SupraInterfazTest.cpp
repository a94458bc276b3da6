// The game screen: the countdown clock, the double-click windows, the tick's stamp, drawing,
// overlays, mission names, what it owns and the loads that must fail leaving nothing alive.
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"

#include "Juego/Mision/TablaIconos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sonidos/SonidosPasos.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Ventanas/GestorVentanas.h"
#include "comun/JuegoInstalado.h"
#include "comun/ServiciosPantallaPrueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A root window that counts the mouse presses it is given.
class RaizContadora : public V_Ventana {
public:
    void OnMouse(int32_t, const EventoInput& e) override {
        if (e.tipo == EVT_IZQ_ABAJO) ++izquierdas;
        if (e.tipo == EVT_DCHO_ABAJO) ++derechas;
    }
    int izquierdas = 0, derechas = 0;
};

EventoInput Evento(uint32_t tipo) {
    EventoInput e;
    e.tipo = tipo;
    e.a = 10;
    e.b = 10;
    return e;
}

} // namespace

TEST(SupraInterfaz, CuentaAtrasDisparaAlTercerTickYConservaLaFase) {
    SupraInterfaz s;
    s.SetCuentaAtras(0, 0, 0, 7);
    s.Update(1);
    s.Update(1);
    EXPECT_EQ(s.cuentaActiva, 1);
    EXPECT_EQ(s.ultimoEventoCuenta, 0);
    s.Update(1);
    EXPECT_EQ(s.cuentaActiva, 0);
    EXPECT_EQ(s.ultimoEventoCuenta, 7);
    EXPECT_EQ(s.cuentaSubTick, 0);
    // No tick granted: the clock stands.
    s.SetCuentaAtras(0, 0, 1, 8);
    for (int i = 0; i < 5; ++i) s.Update(0);
    EXPECT_EQ(s.cuentaActiva, 1);
    // A countdown replacing a running one keeps the phase of three ticks.
    s.Update(1); // sub-tick 1
    s.SetCuentaAtras(0, 0, 0, 9);
    s.Update(1); // sub-tick 2
    EXPECT_EQ(s.cuentaActiva, 1);
    s.Update(1); // steps: nothing left, fires
    EXPECT_EQ(s.cuentaActiva, 0);
    EXPECT_EQ(s.ultimoEventoCuenta, 9);
    int32_t m, sg, d;
    EXPECT_FALSE(s.GetCuentaAtras(m, sg, d));
    EXPECT_EQ(s.GetVueltaPrograma(), 6);
}

TEST(SupraInterfaz, CuentaAtrasBajaDecimasSegundosYMinutos) {
    SupraInterfaz s;
    s.SetCuentaAtras(1, 0, 0, 0);
    for (int i = 0; i < 3; ++i) s.Update(1);
    int32_t m = -1, sg = -1, d = -1;
    ASSERT_TRUE(s.GetCuentaAtras(m, sg, d));
    EXPECT_EQ(m, 0);
    EXPECT_EQ(sg, 59);
    EXPECT_EQ(d, 9);
}

TEST(SupraInterfaz, PulsacionTrasDobleClickSeTraga) {
    SupraInterfaz s;
    s.gestorVentanas = std::make_unique<GestorVentanas>();
    s.gestorVentanas->Init();
    auto* raiz = new RaizContadora;
    GERectangulo r{0, 0, 640, 480};
    raiz->Init(0, "RAIZ JUEGO", &r);
    s.gestorVentanas->SetRaiz(raiz);

    s.OnEventoRaton(Evento(EVT_IZQ_DOBLE));
    s.OnEventoRaton(Evento(EVT_IZQ_ABAJO));
    EXPECT_EQ(raiz->izquierdas, 0);
    // The right button has its own window.
    s.OnEventoRaton(Evento(EVT_DCHO_ABAJO));
    EXPECT_EQ(raiz->derechas, 1);
    for (int i = 0; i < 4; ++i) s.Update(0);
    s.OnEventoRaton(Evento(EVT_IZQ_ABAJO));
    EXPECT_EQ(raiz->izquierdas, 0); // still within 5 frames
    s.Update(0);
    s.OnEventoRaton(Evento(EVT_IZQ_ABAJO));
    EXPECT_EQ(raiz->izquierdas, 1);
    // A move in between lets the press through at once.
    s.OnEventoRaton(Evento(EVT_DCHO_DOBLE));
    s.OnEventoRaton(Evento(EVT_RATON_MOVIDO));
    s.OnEventoRaton(Evento(EVT_DCHO_ABAJO));
    EXPECT_EQ(raiz->derechas, 2);
    s.gestorVentanas->Destroy();
}

// The world's tick reads the frame stamp and the perception freeze the screen set just before it,
// never the screen itself.
TEST(SupraInterfaz, ElTickLeeElCuadroQueLaPantallaFijaAntes) {
    SupraInterfaz s;
    s.vueltas = 41;
    GetEstadoPartida().percepcionCongelada = true;
    s.Update(1);
    EXPECT_EQ(GetEstadoPartida().cuadro, 41);
    EXPECT_FALSE(GetEstadoPartida().percepcionCongelada);
    EXPECT_EQ(s.vueltas, 42);
    s.Update(0);
    EXPECT_EQ(GetEstadoPartida().cuadro, 41) << "no tick, no new stamp";
}

// The screen owns the mission's world, strings and icon table; the globals only point at them
// while the mission runs.
TEST(SupraInterfaz, LaMisionEsDeLaPantallaYLosGlobalesSoloApuntan) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    {
        SupraInterfaz s;
        ASSERT_EQ(s.LoadMision("PUERTO", "PUERTO"), 0);
        EXPECT_TRUE(SonidosPasos::IsCargados());
        ASSERT_NE(s.mundoMision, nullptr);
        EXPECT_EQ(g_Mundo, s.mundoMision.get());
        EXPECT_EQ(g_TablaIconosMision, s.tablaIconos.get());
        EXPECT_EQ(g_TablaCadenasMision, s.cadenasMision.get());
        s.TerminaMision();
        EXPECT_EQ(s.mundoMision, nullptr);
        EXPECT_EQ(g_Mundo, nullptr);
        EXPECT_EQ(g_TablaIconosMision, nullptr);
        EXPECT_EQ(g_TablaCadenasMision, nullptr);
        ASSERT_EQ(s.LoadMision("PUERTO", "PUERTO"), 0);
    }
    EXPECT_EQ(g_Mundo, nullptr) << "a screen that goes leaves no alias behind";
    EXPECT_EQ(g_TablaIconosMision, nullptr);
    // A world the screen does not own is left alone.
    Mundo otro;
    g_Mundo = &otro;
    { SupraInterfaz s; }
    EXPECT_EQ(g_Mundo, &otro);
    g_Mundo = nullptr;
}

TEST(SupraInterfaz, DibujoDesactivadoNoCuenta) {
    SupraInterfaz s;
    GEAreaDibujo area;
    s.Draw(area);
    EXPECT_EQ(s.GetContadorDibujo(), 1);
    s.dibujoActivo = 0;
    s.Draw(area);
    EXPECT_EQ(s.GetContadorDibujo(), 1);
}

TEST(SupraInterfaz, OverlayRepetidoSeQuitaDeUnaVez) {
    SupraInterfaz s;
    s.AddOverlay(3, 0);
    s.AddOverlay(5, 1);
    s.AddOverlay(3, 2);
    EXPECT_EQ(s.overlay3, 1);
    s.RemoveOverlay(3);
    EXPECT_FALSE(s.HasOverlay(3));
    EXPECT_TRUE(s.HasOverlay(5));
    EXPECT_EQ(s.overlay3, 0);
    s.ToggleOverlay(5);
    EXPECT_FALSE(s.HasOverlay(5));
    s.ToggleOverlay(5);
    EXPECT_TRUE(s.HasOverlay(5));
}

TEST(SupraInterfaz, NombresDeMisionRechazados) {
    const std::string largo(65, 'A');
    struct Caso {
        const char* nombre;
        bool valido;
    };
    const Caso casos[] = {
        {"PUERTO", true}, {"", false},    {"..", false},    {"A..B", false},        {"A\\B", false},
        {"A/B", false},   {"C:X", false}, {nullptr, false}, {largo.c_str(), false},
    };
    for (const Caso& c : casos) EXPECT_EQ(IsNombreMisionValido(c.nombre), c.valido) << (c.nombre ? c.nombre : "null");
}

TEST(SupraInterfaz, CargasQueFallanNoDejanNada) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    const std::filesystem::path carpeta = juego.Dir() / "DATA/MISIONES/PRUEBAS";
    std::filesystem::create_directories(carpeta);
    struct Caso {
        const char* que;
        const char* directorio;
        const char* nombre;
        const char* texto; // null: no file
    };
    const Caso casos[] = {
        {"missing file", "PRUEBAS", "NOHAY", nullptr},
        {"name with ..", "PRUEBAS", "..\\PRUEBAS\\SINMUNDO", nullptr},
        {"directory with a separator", "PRUEBAS/..", "SINMUNDO", nullptr},
        {"no world", "PRUEBAS", "SINMUNDO", "[ .INTERFAZ [ ] ]"},
        {"camera without a scenario", "PRUEBAS", "SINESC", "[ .MUNDO [ ] .VISORES [ .XYZ [ 1 2 3 ] ] .INTERFAZ [ ] ]"},
        {"no scenario to show", "PRUEBAS", "SINESCENARIOS", "[ .MUNDO [ ] .INTERFAZ [ ] ]"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        if (c.texto) std::ofstream(carpeta / (std::string(c.nombre) + ".MIS")) << c.texto;
        SupraInterfaz s;
        // The footsteps of an earlier mission do not stay set through a failed load.
        ASSERT_EQ(CargaSonidosPasos(), 0);
        EXPECT_EQ(s.LoadMision(c.directorio, c.nombre), 1);
        EXPECT_FALSE(SonidosPasos::IsCargados());
        EXPECT_FALSE(s.IsInicializado());
        EXPECT_EQ(s.mundoMision, nullptr);
        EXPECT_EQ(g_Mundo, nullptr);
        EXPECT_EQ(g_TablaCadenasMision, nullptr);
        EXPECT_EQ(g_TablaIconosMision, nullptr);
        EXPECT_EQ(s.GetGestorVentanas(), nullptr);
        EXPECT_EQ(s.GetGestorVisores(), nullptr);
    }
}

// The mission's "INVULNERABLE_INVISIBLE" reaches the application's invisibility switch, off when
// absent, even when the load fails further on.
TEST(SupraInterfaz, LaClaveInvisibleDeLaMisionLlegaAlInterruptor) {
    struct Servicios : ServiciosPantallaPrueba {
        void SetInvisibleMision(bool v) override { valores.push_back(v ? 1 : 0); }
        std::vector<int> valores;
    } servicios;
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    const std::filesystem::path carpeta = juego.Dir() / "DATA/MISIONES/PRUEBAS";
    std::filesystem::create_directories(carpeta);
    std::ofstream(carpeta / "INVIS1.MIS") << "[ .INVULNERABLE_INVISIBLE 1 .INTERFAZ [ ] ]";
    std::ofstream(carpeta / "INVIS0.MIS") << "[ .INVULNERABLE_INVISIBLE 0 .INTERFAZ [ ] ]";
    std::ofstream(carpeta / "INVISNO.MIS") << "[ .INTERFAZ [ ] ]";
    ServiciosPantalla* anteriores = GetServiciosPantalla();
    SetServiciosPantalla(&servicios);
    for (const char* nombre : {"INVIS1", "INVIS0", "INVISNO", "NOHAY"}) {
        SupraInterfaz s;
        s.LoadMision("PRUEBAS", nombre);
    }
    SetServiciosPantalla(anteriores);
    EXPECT_EQ(servicios.valores, (std::vector<int>{1, 0, 0})) << "a missing file sets nothing";
}
