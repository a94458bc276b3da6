// The application manager: its nineteen states, deferred requests and their precedence, the
// network twins, the first-run calibration, a mission that cannot be loaded, the data version and
// the developer overlays kept over a reload.
#include "comun/JuegoInstalado.h"
#include "comun/Proceso.h"
#include "EngineGrafico/GEEfectoCuadrado.h"
#include "EngineGrafico/GEElementoVentana.h"
#include "Juego/Mundo/Escenario.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mision/EstadisticasMision.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Main/EstadoBriefing.h"
#include "Main/EstadoFinMision.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/GestorAplicacion.h"
#include "Main/PantallaProgreso.h"
#include "Main/PeticionAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/PantallaResultados.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Pantalla/AccionesInterfaz/GestorCursores.h"
#include "Juego/Bichos/Bicho.h"
#include "Pantalla/Interfaz/GestorIntendencia.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Plataforma/Mensajes.h"
#include "Plataforma/Video.h"
#include "Red/EntornoTurnosAplicacion.h"
#include "Red/ColaMensajesRed.h"
#include "Red/ModoJuegoRed.h"
#include "Red/PartidaRed.h"
#include "Sonido/FicherosGrabacion.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GrabadorInput.h"
#include "Sonido/ReproductorInput.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/MensajePantalla.h"
#include "utils/Memoria.h"
#include "utils/Opciones.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// The one place that sets the network mode record's flag.
void PonRed(bool activa) { g_ModoJuegoRed->RedActiva = activa; }

class Gestor : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        ASSERT_EQ(InitBase(), 0);
        g_Opciones = &opciones;
        g_ModoJuegoRed = &modoRed;
        g_GestorAplicacion = &gestor;
        // Calibrated in an earlier run: the main menu at once.
        opciones.tipoCpu = 2;
        ASSERT_EQ(gestor.Init(), 0);
    }
    void TearDown() override {
        gestor.Destruye();
        g_GestorAplicacion = nullptr;
        g_ModoJuegoRed = nullptr;
        g_Opciones = nullptr;
        FreeBase();
    }
    JuegoInstalado juego; // the key mapping the manager reads
    Opciones opciones;
    ModoJuegoRed modoRed;
    GestorAplicacion gestor;
};

} // namespace

TEST_F(Gestor, CreaLosDiecinueveEstadosYEntraEnElMenu) {
    for (int n = 1; n <= 19; ++n) EXPECT_NE(gestor.GetEstado(n), nullptr) << n;
    EXPECT_EQ(gestor.GetEstado(0), nullptr);
    EXPECT_EQ(gestor.GetEstado(20), nullptr);
    EXPECT_EQ(gestor.GetNumEstadoActual(), 3);
    EXPECT_EQ(gestor.GetPeticion(), nullptr);
    EXPECT_EQ(gestor.Calibracion().fase, 3);
}

TEST_F(Gestor, ArrancaConLaLenteDelCursorYLaDelPrismatico) {
    ASSERT_NE(gestor.GetEfectosLente(), nullptr);
    EXPECT_EQ(gestor.GetEfectosLente()->cursor.GetLado(), 99);
    EXPECT_EQ(gestor.GetEfectosLente()->prismatico.GetLado(), 75);
    gestor.Destruye();
    EXPECT_EQ(gestor.GetEfectosLente(), nullptr);
}

// The demo's libraries load: the pointer starts as the ordinary library's arrow.
TEST_F(Gestor, ElPunteroEsLaFlechaDeLosCursores) {
    GestorCursores* cursores = gestor.GetGestorCursores();
    ASSERT_NE(cursores, nullptr);
    EXPECT_TRUE(cursores->IsCargado());
    ASSERT_NE(gestor.GetGestorIntendencia(), nullptr);
    EXPECT_TRUE(gestor.GetGestorIntendencia()->IsCargado());
    EXPECT_EQ(gestor.GetCursorActual(), 0);
    EXPECT_STREQ(g_TablaCursores[0].actual->nombre, "Flecha");
    ASSERT_NE(cursores->GetImagen(0), nullptr);
    ASSERT_NE(gestor.GetElementoCursor(), nullptr);
    EXPECT_EQ(gestor.GetElementoCursor()->imagen, cursores->GetImagen(0));
    EXPECT_NE(cursores->GetCursor(28), nullptr); // the magnifier's outline
}

TEST_F(Gestor, ElFinDeMisionTomaLaImagenDeLaIntendencia) {
    auto* fin = dynamic_cast<EstadoFinMision*>(gestor.GetEstado(9));
    ASSERT_NE(fin, nullptr);
    fin->SetGraficoCursor("INTENDENCIA");
    ASSERT_NE(fin->GetFondo(), nullptr);
    EXPECT_EQ(fin->GetFondo(), gestor.GetGestorIntendencia()->GetImagen("INTENDENCIA"));
}

// A simple save runs with the cursor hidden and the progress screen in its saving mode.
TEST_F(Gestor, LaGrabacionSencillaMuestraElProgresoDeGrabarSinCursor) {
    PantallaProgreso pantalla;
    g_PantallaProgreso = &pantalla;
    ASSERT_EQ(pantalla.Init(), 0);
    ServiciosPantalla& servicios = gestor;
    servicios.MuestraCursorJuego(false);
    servicios.EmpiezaProgresoGrabacion();
    EXPECT_FALSE(gestor.IsCursorVisible());
    EXPECT_EQ(pantalla.GetTipo(), PROGRESO_GRABA_PARTIDA);
    servicios.TerminaProgresoGrabacion();
    servicios.MuestraCursorJuego(true);
    EXPECT_TRUE(gestor.IsCursorVisible());
    EXPECT_EQ(pantalla.GetTipo(), -1);
    pantalla.Free();
    g_PantallaProgreso = nullptr;
}

// From Init to Destruye the manager serves the input layer, the window system, the simulation
// and the game screen.
TEST_F(Gestor, SirveALasCapasDeAbajoHastaDestruye) {
    EXPECT_EQ(GetServiciosInput(), &gestor);
    EXPECT_EQ(GetServiciosVentanas(), &gestor);
    EXPECT_EQ(GetServiciosPartida(), &gestor);
    EXPECT_EQ(GetServiciosPantalla(), &gestor);
    {
        GestorAplicacion otro;
        SetServiciosInput(&otro);
        gestor.Destruye();
        EXPECT_EQ(GetServiciosInput(), &otro) << "a manager that took over keeps serving";
        EXPECT_EQ(GetServiciosVentanas(), nullptr);
        EXPECT_EQ(GetServiciosPartida(), nullptr);
        EXPECT_EQ(GetServiciosPantalla(), nullptr);
    }
    EXPECT_EQ(GetServiciosInput(), nullptr) << "a manager that goes leaves no services behind";
}

// Each frame's update first tells the simulation the developer toggles and the network mode, so
// that the world never asks the application.
TEST_F(Gestor, CadaUpdatePublicaElEstadoDeLaPartida) {
    GestorAplicacion::invulnerableProtas = true;
    gestor.controlables = true;
    modoRed.ControlPorPersonaje = true;
    modoRed.BandoLocal = 1;
    modoRed.Versus = true;
    modoRed.SetControlador("ESPIA", 0);
    modoRed.SetControlador("COMANDO", 3);
    gestor.Update();
    const EstadoPartida& e = GetEstadoPartida();
    EXPECT_FALSE(e.invulnerable);
    EXPECT_TRUE(e.invulnerableProtas);
    EXPECT_TRUE(e.controlables);
    EXPECT_FALSE(e.red);
    EXPECT_TRUE(e.controlPorPersonaje);
    EXPECT_EQ(e.bandoLocal, 1);
    EXPECT_TRUE(e.versus);
    // The local player outside a network game is player 0.
    EXPECT_TRUE(e.PuedeControlar("espia"));
    EXPECT_FALSE(e.PuedeControlar("COMANDO"));
    EXPECT_TRUE(e.PuedeControlar("CABO")) << "a name that is no squad character's";

    GestorAplicacion::invulnerableProtas = false;
    gestor.controlables = false;
    modoRed.Init();
    gestor.Update();
    EXPECT_FALSE(e.invulnerableProtas);
    EXPECT_FALSE(e.controlables);
    EXPECT_FALSE(e.controlPorPersonaje);
    EXPECT_TRUE(e.PuedeControlar("COMANDO"));
}

TEST_F(Gestor, LosInterruptoresDeDesarrolloCambianAquiOPorLaRed) {
    const EstadoPartida& e = GetEstadoPartida();
    gestor.CambiaControlables();
    gestor.CambiaInvisible();
    gestor.Update();
    EXPECT_TRUE(e.controlables);
    EXPECT_TRUE(gestor.invisible);
    gestor.CambiaControlables();
    EXPECT_FALSE(gestor.controlables);

    // In a network game the switch waits for the turn that every machine runs.
    PonRed(true);
    gestor.CambiaControlables();
    EXPECT_FALSE(gestor.controlables);
    EXPECT_TRUE(gestor.partidaRed.Peticion(PETICION_SWITCH_CHEAT));
    EXPECT_EQ(gestor.partidaRed.TipoCheat, 3);
    gestor.CambiaInvisible();
    EXPECT_TRUE(gestor.invisible);
    EXPECT_EQ(gestor.partidaRed.TipoCheat, 2);

    EntornoTurnosAplicacion entorno;
    struct Caso {
        int32_t tipo;
        bool controlables, invisible;
    } casos[] = {{3, true, true}, {2, true, false}, {5, true, false}, {3, false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        entorno.CambiaCheat(c.tipo);
        EXPECT_EQ(gestor.controlables, c.controlables);
        EXPECT_EQ(gestor.invisible, c.invisible);
    }
    gestor.partidaRed.LimpiaPeticiones();
    PonRed(false);
}

TEST_F(Gestor, LaMisionPoneLaInvisibilidadSalvoConMinusInvisible) {
    gestor.invisible = true;
    gestor.SetInvisibleMision(false);
    EXPECT_FALSE(gestor.invisible);
    gestor.SetInvisibleMision(true);
    gestor.Update();
    EXPECT_TRUE(GetEstadoPartida().invisible);
    // -Invisible holds the switch on whatever the mission says.
    gestor.invisibleForzado = true;
    gestor.SetInvisibleMision(false);
    EXPECT_TRUE(gestor.invisible);
    gestor.invisibleForzado = gestor.invisible = false;
}

TEST_F(Gestor, LaPeticionCorreAlEmpezarElSiguienteUpdate) {
    gestor.PideEstado(6);
    EXPECT_EQ(gestor.GetNumEstadoActual(), 3) << "nothing switches in the middle of a frame";
    gestor.Update();
    EXPECT_EQ(gestor.GetNumEstadoActual(), 6);
    EXPECT_EQ(gestor.GetNumEstadoAnterior(), 3);
    EXPECT_EQ(gestor.GetPeticion(), nullptr);

    // The request runs before the state's update of the same frame: the interlude state is
    // entered; a scene that cannot be read asks for nothing and stays until Escape.
    const int32_t par[2] = {4, 5};
    gestor.PideInterludio("ESCENA", par);
    gestor.Update();
    EXPECT_EQ(gestor.GetNumEstadoActual(), 14);
    EXPECT_EQ(gestor.GetPeticion(), nullptr);
    gestor.Update();
    EXPECT_EQ(gestor.GetNumEstadoActual(), 14);
}

TEST_F(Gestor, PrecedenciaDePeticiones) {
    const int32_t valores[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    using Pide = std::function<void(GestorAplicacion&)>;
    const Pide mensaje = [](GestorAplicacion& g) { g.PideMensaje("INTRO", 1); };
    const Pide finDatos = [&](GestorAplicacion& g) { g.PideEstadoParametros(3, "OK", valores); };
    const Pide fin = [](GestorAplicacion& g) { g.PideEstado9(2, "KO"); };
    const Pide menuJuego = [](GestorAplicacion& g) { g.PideMenuJuego(); };
    const Pide pausa = [](GestorAplicacion& g) { g.PidePausa(); };
    const Pide graba = [](GestorAplicacion& g) { g.PideGrabaPartidaRapida("QUICK.SAV"); };
    const Pide pruebas = [](GestorAplicacion& g) { g.PideEstadoPruebas(); };
    const Pide ayuda = [](GestorAplicacion& g) { g.PideAyuda(); };
    struct Caso {
        const char* nombre;
        Pide primera, segunda;
        int32_t esperado;
    };
    const Caso casos[] = {
        {"message, then in-game menu", mensaje, menuJuego, 10},
        {"message, then pause", mensaje, pausa, 10},
        {"message, then quick save", mensaje, graba, 10},
        {"end of mission with data, then in-game menu", finDatos, menuJuego, 9},
        {"end of mission with data, then pause", finDatos, pausa, 9},
        {"message, then another state", mensaje, pruebas, 6},
        {"end of mission with data, then another state", finDatos, ayuda, 17},
        {"plain end of mission, then in-game menu", fin, menuJuego, 4},
        {"two states: the second", pruebas, ayuda, 17},
        {"in-game menu, then pause", menuJuego, pausa, 13},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gestor.CambiaEstado(3);
        c.primera(gestor);
        c.segunda(gestor);
        gestor.Update();
        EXPECT_EQ(gestor.GetNumEstadoActual(), c.esperado);
        // Whatever a state asked for in its own update is not part of the case.
        gestor.PideEstado(3);
        gestor.Update();
    }
}

TEST_F(Gestor, PeticionesLlevanSusDatosAlEstado) {
    const int32_t valores[9] = {};
    gestor.PideEstadoParametros(3, "FIN", valores);
    gestor.Update();
    EXPECT_EQ(static_cast<EstadoFinMision*>(gestor.GetEstado(9))->tipo, 3);
    // A message keeps its text and follow-up; null texts are accepted.
    gestor.PideMensaje(nullptr, 6);
    gestor.Update();
    auto* b = static_cast<EstadoBriefing*>(gestor.GetEstado(10));
    EXPECT_EQ(b->texto, "");
    EXPECT_EQ(b->vuelta, 6);
    EXPECT_TRUE(gestor.IsEstadoMensaje());
    gestor.Update();
    EXPECT_EQ(gestor.GetNumEstadoActual(), 6);
}

TEST_F(Gestor, EstadoMensajeSoloEnDiezYOnce) {
    for (int n = 1; n <= 19; ++n) {
        gestor.CambiaEstado(n);
        EXPECT_EQ(gestor.IsEstadoMensaje(), n == 10 || n == 11) << n;
    }
}

TEST_F(Gestor, EnRedSeEligenLosGemelos) {
    struct Caso {
        const char* nombre;
        void (GestorAplicacion::*pide)();
        int32_t solo, red;
    };
    const Caso casos[] = {
        {"game", &GestorAplicacion::PideVolverJuego, 1, 2},
        {"in-game menu", &GestorAplicacion::PideMenuJuego, 4, 5},
        {"inventory", &GestorAplicacion::PideInventario, 7, 8},
        {"manual", &GestorAplicacion::PideManual, 15, 16},
        {"help has no twin", &GestorAplicacion::PideAyuda, 17, 17},
    };
    for (bool red : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            // Opening the main menu ends any network game: the mode is set once it is shown.
            gestor.CambiaEstado(3);
            PonRed(red);
            (gestor.*c.pide)();
            gestor.Update();
            EXPECT_EQ(gestor.GetNumEstadoActual(), red ? c.red : c.solo);
        }
    }
    gestor.CambiaEstado(3);
    PonRed(true);
    gestor.PideMensaje("M", 3);
    gestor.Update();
    EXPECT_EQ(gestor.GetNumEstadoActual(), 11);
    // The network game pauses through its runner: no local pause request.
    gestor.CambiaEstado(2);
    gestor.PidePausa();
    EXPECT_EQ(gestor.GetPeticion(), nullptr);
    PonRed(false);
}

TEST_F(Gestor, MisionQueNoCargaVuelveAlMenuConLaEntradaActiva) {
    gestor.CambiaEstado(6);
    gestor.LanzaMision("M01", "M01", false);
    gestor.Update();
    EXPECT_EQ(gestor.GetNumEstadoActual(), 3);
    EXPECT_TRUE(gestor.IsEntradaActiva());
}

// Recording into a file that is already there asks first; without a display nobody says yes, so
// neither the mission nor the recording starts and the file stays as it was.
TEST_F(Gestor, GrabarEncimaDeUnaGrabacionPreguntaPrimero) {
    std::filesystem::create_directories(juego.Dir().Ruta() + "/OUTPUT");
    const std::string ruta = RutaCompletaGrabacion("OUTPUT\\EXISTE.ROL");
    FicheroDisco* f = GestorFicheros::OpenDisco(ruta.c_str(), 1);
    ASSERT_NE(f, nullptr);
    f->Write("viejo", 5);
    CloseFichero(f);
    gestor.CambiaEstado(6);
    gestor.GrabaDemo("M01", "M01", "\\Kstv2\\OUTPUT\\EXISTE.ROL", true, false);
    EXPECT_EQ(gestor.GetNumEstadoActual(), 6);
    f = GestorFicheros::OpenDisco(ruta.c_str(), 0);
    ASSERT_NE(f, nullptr);
    char b[8] = {};
    EXPECT_EQ(f->Read(b, sizeof b), 5);
    CloseFichero(f);
    // A new file asks nothing: the mission is loaded (this one fails, back to the menu).
    gestor.GrabaDemo("M01", "M01", "\\Kstv2\\OUTPUT\\NUEVA.ROL", true, false);
    EXPECT_EQ(gestor.GetNumEstadoActual(), 3);
}

// Only bit 0 of the world's scenario record counts; indices outside the world and no world at
// all answer outdoors.
TEST_F(Gestor, EscenarioInteriorSegunElBitCeroDelRegistro) {
    EXPECT_FALSE(gestor.IsEscenarioInterior(0));
    GestorEscenarios escenarios;
    escenarios.escenarios = std::make_unique<Escenario[]>(3);
    escenarios.numEscenarios = 3;
    escenarios.escenarios[0].flags = 0x2;
    escenarios.escenarios[1].flags = 0x1;
    escenarios.escenarios[2].flags = 0x3;
    Mundo mundo;
    mundo.gestorEscenarios = &escenarios;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    const struct {
        int32_t escenario;
        bool interior;
    } casos[] = {{0, false}, {1, true}, {2, true}, {3, false}, {-1, false}};
    for (const auto& c : casos) EXPECT_EQ(gestor.IsEscenarioInterior(c.escenario), c.interior) << c.escenario;
    g_Mundo = anterior;
    mundo.gestorEscenarios = nullptr;
}

namespace {

// A panel that counts the zooms it is asked for.
struct PanelZoom : SubInterfaz {
    void ActivaZoom() override { activa++; }
    void RestauraZoom() override { restaura++; }
    int activa = 0, restaura = 0;
};

} // namespace

// The direct view through a passage reaches the panel that shows the character, and no other;
// without an interface nothing happens.
TEST_F(Gestor, LaVistaDePasoLlegaAlPanelDelPersonaje) {
    Bicho comando{"COMANDO"}, otro{"OTRO"};
    SupraInterfaz* anterior = g_SupraInterfaz;
    g_SupraInterfaz = nullptr;
    gestor.EmpiezaVistaPaso(&comando);
    gestor.TerminaVistaPaso(&comando);
    SupraInterfaz si;
    si.gestorInterfaz = std::make_unique<GestorInterfaz>();
    auto panel = std::make_unique<PanelZoom>();
    PanelZoom* p = panel.get();
    p->bicho = &comando;
    si.gestorInterfaz->elementos.push_back(std::move(panel));
    si.gestorInterfaz->elementoActivo = p;
    g_SupraInterfaz = &si;
    gestor.EmpiezaVistaPaso(&otro);
    gestor.TerminaVistaPaso(&otro);
    EXPECT_EQ(p->activa + p->restaura, 0);
    gestor.EmpiezaVistaPaso(&comando);
    EXPECT_EQ(p->activa, 1);
    EXPECT_EQ(p->restaura, 0);
    gestor.TerminaVistaPaso(&comando);
    EXPECT_EQ(p->restaura, 1);
    g_SupraInterfaz = anterior;
}

TEST(GestorCalibracion, PrimerArranqueSinMisionDeCalibracionMuestraElMenu) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    std::filesystem::remove_all(juego.Dir() / "DATA/MISIONES/IS");
    ASSERT_EQ(InitBase(), 0);
    Opciones opciones;
    g_Opciones = &opciones;
    GestorAplicacion gestor;
    g_GestorAplicacion = &gestor;
    ASSERT_EQ(gestor.Init(), 0);
    // No stored result: the calibration is the first request.
    EXPECT_EQ(gestor.GetNumEstadoActual(), 0);
    ASSERT_NE(dynamic_cast<const PeticionCalibracion*>(gestor.GetPeticion()), nullptr);
    // A switch given on the command line replaces it.
    gestor.PideEstadoPruebas();
    EXPECT_EQ(dynamic_cast<const PeticionCalibracion*>(gestor.GetPeticion()), nullptr);
    gestor.PideCalibracion();
    gestor.Update();
    // The calibration mission is missing: no unseen run with the input off; the menu shows and
    // the next start calibrates again.
    EXPECT_EQ(gestor.GetNumEstadoActual(), 3);
    EXPECT_EQ(gestor.Calibracion().fase, 0);
    EXPECT_FALSE(gestor.IsPresentSuprimido());
    EXPECT_TRUE(gestor.IsEntradaActiva());
    EXPECT_EQ(opciones.tipoCpu, 0);

    // A calibration that finished keeps its result in the options and asks for the main menu.
    gestor.CambiaEstado(6);
    gestor.Calibracion().Empieza();
    for (int i = 0; i < 500; ++i) gestor.Calibracion().CuentaFrame(30.0f);
    EXPECT_TRUE(gestor.IsPresentSuprimido());
    gestor.Update();
    EXPECT_EQ(opciones.tipoCpu, 3);
    EXPECT_EQ(opciones.nivel, 2);
    EXPECT_EQ(gestor.GetNumEstadoActual(), 3);
    EXPECT_EQ(gestor.Calibracion().fase, 3);

    gestor.Destruye();
    g_GestorAplicacion = nullptr;
    g_Opciones = nullptr;
    FreeBase();
}

// The data version is read at start from the global parameters (the demo's PARGLOBAL.DAT says 2;
// without parameters it is 0) and the network runner announces the manager's.
TEST_F(Gestor, LaVersionDeDatosSaleDeLosParametrosYLaAnunciaLaRed) {
    ParametrosGlobales demo;
    ASSERT_EQ(demo.Reload(), 0);
    ParametrosGlobales* anteriores = g_ParametrosGlobales;
    for (ParametrosGlobales* p : {&demo, static_cast<ParametrosGlobales*>(nullptr)}) {
        SCOPED_TRACE(p ? "demo" : "none");
        g_ParametrosGlobales = p;
        ASSERT_EQ(gestor.Init(), 0);
        const int32_t version = p ? 2 : 0;
        EXPECT_EQ(gestor.GetVersionDatosEsperada(), 2);
        EXPECT_EQ(gestor.GetVersionDatos(), version);
        gestor.partidaRed.Start();
        EXPECT_EQ(gestor.partidaRed.VersionDatos, version);
        EXPECT_EQ(gestor.partidaRed.VersionPrograma, 2);
        gestor.partidaRed.Free();
    }
    g_ParametrosGlobales = anteriores;
}

namespace {

// The demo mission loaded in a window.
class GestorOverlays : public Gestor {
protected:
    void SetUp() override {
        Gestor::SetUp();
        ASSERT_EQ(PlataformaInicia(), 0);
        ASSERT_EQ(ventana.Crea({640, 480, 16, false}, nullptr), 0);
        std::filesystem::create_directories(juego.Dir().Ruta() + "/OUTPUT");
        PilaTrazas.Vacia();
        gestor.CargaMisionImpl("PUERTO", "PUERTO", false, false, false);
        ASSERT_NE(g_SupraInterfaz, nullptr);
        ASSERT_NE(Principal(), nullptr);
    }
    void TearDown() override {
        gestor.Destruye();
        EXPECT_EQ(PilaTrazas.GetNumElementos(), 0) << "no switch-on entry outlives its overlay";
        PilaTrazas.Vacia();
        ventana.Destruye();
        PlataformaVideoTermina();
        PlataformaTermina();
        Gestor::TearDown();
    }
    static Visor* Principal() {
        GestorVisores* g = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
        return g ? g->GetVisorPrincipal() : nullptr;
    }
    static std::vector<std::pair<int32_t, int32_t>> Pares(ListaEnlazada<ElementoOverlay>& lista) {
        std::vector<std::pair<int32_t, int32_t>> v;
        for (IteradorLista<ElementoOverlay> it(lista); !it.IsFin(); it.Next())
            v.emplace_back(it.Get().id, it.Get().valor);
        return v;
    }
    VentanaPrincipal ventana;
};

} // namespace

// The screen's and the main viewer's overlays, with their values and in their order, come back over
// a mission reload, a load request and a saved game's load; the switch-on record keeps one entry per
// overlay (the old screen's entries go with it), so the option keys still reach the last one.
TEST_F(GestorOverlays, SeConservanAlRecargarConSusValoresYUnaEntradaCadaUno) {
    const std::vector<std::pair<int32_t, int32_t>> pantalla = {{0, 0}, {7, 3}, {0, 5}};
    const std::vector<std::pair<int32_t, int32_t>> visor = {{34, 0}, {5, 1}};
    for (auto [id, valor] : pantalla) g_SupraInterfaz->AddOverlay(id, valor);
    for (auto [id, valor] : visor) Principal()->AddOverlay(id, valor);
    ASSERT_EQ(PilaTrazas.GetNumElementos(), 5);
    ASSERT_TRUE(gestor.GrabaPartidaRapida("OVERLAYS.SAV"));

    const struct {
        const char* nombre;
        std::function<void()> carga;
    } cargas[] = {
        {"mission load", [&] { gestor.CargaMisionImpl("PUERTO", "PUERTO", false, false, false); }},
        {"load request",
         [&] {
             gestor.LanzaMision("PUERTO", "PUERTO", false);
             gestor.Update();
         }},
        {"saved game", [&] { gestor.CargaPartida("OVERLAYS.SAV"); }},
        {"the same again", [&] { gestor.CargaMision("PUERTO", "PUERTO", false, false); }},
    };
    for (const auto& c : cargas) {
        SCOPED_TRACE(c.nombre);
        c.carga();
        ASSERT_NE(g_SupraInterfaz, nullptr);
        ASSERT_NE(Principal(), nullptr);
        EXPECT_EQ(Pares(g_SupraInterfaz->overlays), pantalla);
        EXPECT_EQ(Pares(Principal()->overlays), visor);
        EXPECT_EQ(PilaTrazas.GetNumElementos(), 5);
        EXPECT_EQ(GetUltimaPilaTrazas(), kTrazaDeVisor) << "the viewer's are laid last";
        EXPECT_EQ(g_SupraInterfaz->overlay3, 0);
        EXPECT_EQ(gestor.GetOverlaysGuardados().size(), pantalla.size());
        EXPECT_EQ(gestor.GetOverlaysVisorGuardados().size(), visor.size());
    }

    // One switched off on the way stays off, and overlay 3 brings its statistics flag back.
    g_SupraInterfaz->RemoveOverlay(7);
    g_SupraInterfaz->AddOverlay(3, 0);
    Principal()->RemoveOverlay(34);
    gestor.CargaMisionImpl("PUERTO", "PUERTO", false, false, false);
    ASSERT_NE(g_SupraInterfaz, nullptr);
    EXPECT_EQ(Pares(g_SupraInterfaz->overlays), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 5}, {3, 0}}));
    EXPECT_EQ(Pares(Principal()->overlays), (std::vector<std::pair<int32_t, int32_t>>{{5, 1}}));
    EXPECT_EQ(g_SupraInterfaz->overlay3, 1);
    EXPECT_EQ(PilaTrazas.GetNumElementos(), 4);
}

// A saved game the player loads counts in the mission's score, as do the menus' and keys' requests;
// the developer run's start from a save goes on as the saved run did and is not counted.
TEST_F(GestorOverlays, LaCargaDelJugadorCuentaEnLaPuntuacion) {
    ASSERT_TRUE(gestor.GrabaPartidaRapida("CUENTA.SAV"));
    const auto cargas = [] {
        const EstadisticasMision* e = g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetEstadisticas() : nullptr;
        return e ? e->GetCargas() : -1;
    };
    ASSERT_EQ(cargas(), 0);
    const struct {
        const char* nombre;
        bool cuenta;
        int32_t cargas;
    } casos[] = {{"the player's", true, 1}, {"the developer run's", false, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        gestor.PideCargaPartida("CUENTA.SAV", c.cuenta);
        const auto* pedida = dynamic_cast<const PeticionCargaPartida*>(gestor.GetPeticion());
        ASSERT_NE(pedida, nullptr);
        EXPECT_EQ(pedida->cuentaCarga, c.cuenta);
        gestor.CargaPartida("CUENTA.SAV", c.cuenta);
        ASSERT_NE(g_SupraInterfaz, nullptr);
        EXPECT_EQ(cargas(), c.cargas);
    }
    gestor.PideCargaPartida("CUENTA.SAV");
    const auto* pedida = dynamic_cast<const PeticionCargaPartida*>(gestor.GetPeticion());
    ASSERT_NE(pedida, nullptr);
    EXPECT_TRUE(pedida->cuentaCarga);
}

// A load that fails leaves no game screen: nothing is kept for the next one, which starts bare, and
// the failed load's record entries went with the screen.
TEST_F(GestorOverlays, UnaCargaFallidaNoDejaNadaQueGuardar) {
    g_SupraInterfaz->AddOverlay(2, 0);
    Principal()->AddOverlay(9, 0);
    gestor.CargaMisionImpl("NOEXISTE", "NOEXISTE", false, false, false);
    EXPECT_EQ(g_SupraInterfaz, nullptr);
    EXPECT_EQ(gestor.GetNumEstadoActual(), ESTADO_MENU_PRINCIPAL);
    EXPECT_EQ(PilaTrazas.GetNumElementos(), 0);
    gestor.CargaMisionImpl("PUERTO", "PUERTO", false, false, false);
    ASSERT_NE(g_SupraInterfaz, nullptr);
    EXPECT_TRUE(g_SupraInterfaz->overlays.IsVacia());
    EXPECT_TRUE(Principal()->overlays.IsVacia());
    EXPECT_EQ(PilaTrazas.GetNumElementos(), 0);
    // Leaving the mission for the menu takes its overlays' entries with it.
    g_SupraInterfaz->AddOverlay(2, 0);
    gestor.LiberaMision();
    EXPECT_EQ(PilaTrazas.GetNumElementos(), 0);
}

// A mission whose scene or sector file cannot be used does not load, and the notice line keeps
// that file's name and reason: the mission's own notice does not cover it. A mission that is not
// there has the mission's notice.
TEST_F(GestorOverlays, LaEscenaOElSectorDanadoQuedanEnElAviso) {
    MensajePantalla aviso;
    ASSERT_EQ(aviso.Init(), 0);
    MensajePantalla* anterior = g_MensajePantalla;
    g_MensajePantalla = &aviso;
    const std::string carpeta = juego.Dir().Ruta() + "/DATA/MISIONES/PUERTO/";
    for (const char* fichero : {"PUERTO1.ESC", "PUERTO00.SEC"}) {
        SCOPED_TRACE(fichero);
        const std::string ruta = carpeta + fichero, buena = LeeFichero(ruta);
        ASSERT_FALSE(buena.empty());
        ASSERT_TRUE(EscribeFichero(ruta, ""));
        gestor.CargaMisionImpl("PUERTO", "PUERTO", false, false, false);
        EXPECT_EQ(g_SupraInterfaz, nullptr);
        const std::string texto = aviso.GetTexto() ? aviso.GetTexto() : "";
        EXPECT_NE(texto.find(fichero), std::string::npos) << texto;
        EXPECT_EQ(texto.find("PUERTO.MIS"), std::string::npos) << texto;
        EXPECT_TRUE(aviso.IsParaJugador());
        ASSERT_TRUE(EscribeFichero(ruta, buena));
    }
    gestor.CargaMisionImpl("NOEXISTE", "NOEXISTE", false, false, false);
    const std::string texto = aviso.GetTexto() ? aviso.GetTexto() : "";
    EXPECT_NE(texto.find("NOEXISTE.MIS"), std::string::npos) << texto;
    g_MensajePantalla = anterior;
}

namespace {

// A running demo mission being recorded, in a window.
class GestorRolling : public Gestor {
protected:
    void SetUp() override {
        Gestor::SetUp();
        ASSERT_EQ(PlataformaInicia(), 0);
        ASSERT_EQ(ventana.Crea({640, 480, 16, false}, &eventos), 0);
        std::filesystem::create_directories(juego.Dir().Ruta() + "/OUTPUT");
        grabadorAnterior = g_GrabadorInput;
        reproductorAnterior = g_ReproductorInput;
        eventosAnterior = g_GestorEventosInput;
        g_GrabadorInput = &grabador;
        g_ReproductorInput = &reproductor;
        g_GestorEventosInput = &eventos;
        gestor.CargaMisionImpl("PUERTO", "PUERTO", false, false, false);
        ASSERT_NE(g_SupraInterfaz, nullptr);
        ASSERT_EQ(eventos.EmpiezaGrabacion("PUERTO", "PUERTO", "OUTPUT\\ROLLING.ROL", false, false, false), 0);
    }
    void TearDown() override {
        eventos.TerminaGrabacion();
        gestor.Destruye();
        g_GrabadorInput = grabadorAnterior;
        g_ReproductorInput = reproductorAnterior;
        g_GestorEventosInput = eventosAnterior;
        ventana.Destruye();
        PlataformaVideoTermina();
        PlataformaTermina();
        Gestor::TearDown();
    }
    bool PantallaCompleta() const {
        GEModoVideo m;
        ventana.GetModoVideo(m);
        return m.pantallaCompleta;
    }

    GrabadorInput grabador;
    ReproductorInput reproductor;
    GestorEventosInput eventos;
    VentanaPrincipal ventana;
    GrabadorInput* grabadorAnterior = nullptr;
    ReproductorInput* reproductorAnterior = nullptr;
    GestorEventosInput* eventosAnterior = nullptr;
};

} // namespace

// The checkpoint keeps the viewers' edge-scrolling switch beside the saved game and its load puts
// the recorder's byte back, over what the saved game holds; the load goes full screen unless the
// options keep demos in a window.
TEST_F(GestorRolling, ElPuntoDeControlLlevaElScrollPorBordesYLaCargaPasaAPantallaCompleta) {
    const struct {
        bool margen;
        bool reescribe; // the companion files rewritten with the other byte after the save
        bool enVentana;
    } casos[] = {
        {true, false, true},
        {false, false, true},
        {true, true, true},
        {false, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "margin " << c.margen << ", rewritten " << c.reescribe << ", window "
                                        << c.enVentana);
        ASSERT_FALSE(ventana.SetPantallaCompleta(false));
        opciones.rollingEnVentana = c.enVentana;
        g_SupraInterfaz->SetFlagVisores(c.margen);
        gestor.PideGrabaRolling();
        gestor.Update();
        ASSERT_TRUE(std::filesystem::exists(juego.Dir().Ruta() + "/OUTPUT/QLOADROL.SAV"));
        if (c.reescribe) eventos.GrabaPartida("QLOAD.ROL", "ROLSTAT.DAT", !c.margen);
        g_SupraInterfaz->SetFlagVisores(!c.margen);
        gestor.PideCargaRolling();
        gestor.Update();
        ASSERT_NE(g_SupraInterfaz, nullptr);
        EXPECT_EQ(g_SupraInterfaz->GetFlagVisores(), c.reescribe ? !c.margen : c.margen);
        EXPECT_EQ(eventos.GetModoDemo(), GestorEventosInput::MODO_GRABANDO);
        EXPECT_EQ(PantallaCompleta(), !c.enVentana);
    }
}

// A recording played back hands its margin byte to the viewers, over what the mission starts with.
TEST_F(GestorRolling, LaReproduccionDevuelveAlVisorElScrollPorBordesDeLaGrabacion) {
    for (bool margen : {true, false}) {
        SCOPED_TRACE(testing::Message() << "margin " << margen);
        eventos.TerminaGrabacion();
        ASSERT_EQ(eventos.EmpiezaGrabacion("PUERTO", "PUERTO", "OUTPUT\\MARGEN.ROL", margen, true, false), 0);
        eventos.TerminaGrabacion();
        gestor.ReproduceDemo("MARGEN.ROL", "", false, true, 0, 0, 0);
        ASSERT_EQ(eventos.GetModoDemo(), GestorEventosInput::MODO_REPRODUCIENDO);
        ASSERT_NE(g_SupraInterfaz, nullptr);
        EXPECT_EQ(g_SupraInterfaz->GetFlagVisores(), margen);
        EXPECT_TRUE(g_SupraInterfaz->IsTerminalVisible());
        eventos.TerminaReproduccion();
    }
}

namespace {

// A player's end of the session that keeps the types it sends to the host.
class EnlaceGestorTurnosRed : public EnlaceSesionRed {
public:
    bool IsServidor() const override { return servidor; }
    int32_t GetIdJugadorLocal() const override { return servidor ? 1 : 2; }
    // The host alone, or the host and this player.
    int32_t EnumeraJugadores(JugadorSesion* lista) const override {
        const int32_t n = servidor ? 1 : 2;
        for (int32_t i = 0; i < n; ++i) {
            lista[i] = JugadorSesion{};
            lista[i].Id = uint32_t(i + 1);
            lista[i].Nombre[0] = char('A' + i);
            lista[i].Flags = i == 0 ? uint32_t{JugadorSesion::kServidor} : 0u;
        }
        return n;
    }
    int Recibe() override { return 0; }
    bool EnviaTodos(const MensajeRed&) override { return true; }
    bool EnviaServidor(const MensajeRed& m) override {
        enviados.push_back(m.GetTipo());
        return true;
    }
    void CierraSesion() override {}
    void CierraSesionANuevos() override {}
    int32_t Cuenta(int32_t tipo) const { return int32_t(std::count(enviados.begin(), enviados.end(), tipo)); }
    std::vector<int32_t> enviados;
    bool servidor = false;
};

// A network game of one machine on the demo mission, with a profile and the game session as the
// menus leave them: the runner's requests at their turn reach the program through its view.
class GestorTurnosRed : public Gestor {
protected:
    void SetUp() override {
        Gestor::SetUp();
        std::filesystem::create_directories(juego.Dir().Ruta() + "/OUTPUT");
        perfilesAnteriores = g_Perfiles;
        sesionAnterior = g_SesionJuego;
        g_Perfiles = &perfiles;
        g_SesionJuego = &sesion;
        ASSERT_EQ(sesion.Init(), 0);
        idPerfil = perfiles.AddPerfil("ANA");
        SigueEnRed();
        gestor.CargaMisionImpl("PUERTO", "PUERTO", true, false, false);
        ASSERT_NE(g_SupraInterfaz, nullptr);
        ASSERT_NE(g_Mundo, nullptr);
    }
    void TearDown() override {
        gestor.partidaRed.Cola = nullptr;
        gestor.Destruye();
        PonRed(false);
        g_SesionJuego = sesionAnterior;
        g_Perfiles = perfilesAnteriores;
        Gestor::TearDown();
    }
    // The profile, mission and network mode that opening the main menu forgets.
    void SigueEnRed() {
        sesion.idPerfil = idPerfil;
        sesion.SetMision("PUERTO", "PUERTO");
        PonRed(true);
    }
    // No mission runs any more; the network game goes on.
    void SinMision() {
        gestor.LiberaMision();
        SigueEnRed();
    }
    PartidaRed& Red() { return gestor.partidaRed; }
    EntornoTurnosRed& Vista() { return *gestor.partidaRed.Entorno; }
    // The world's ticks as the turns give them.
    void Ticks(int32_t n) {
        for (int32_t i = 0; i < n; ++i) Vista().UpdateMundo(true);
    }
    // A confirmed request of that type run at the runner's current turn.
    void EjecutaEnTurno(int32_t tipo) {
        ASSERT_FALSE(Red().Turnos.empty());
        auto m = std::make_unique<MensajeRed>();
        m->Init(tipo, 0, 0);
        m->SetConfirmado(true);
        Red().Turnos[static_cast<size_t>(Red().TurnoActual)].Mensajes.push_back(std::move(m));
        Red().EjecutaMensajesTurno();
    }
    std::string RutaCargaRapida() {
        char nombre[260] = {};
        Red().GetNombreCargaRapida(nombre, sizeof nombre);
        std::string r = nombre;
        for (char& c : r)
            if (c == '\\') c = '/';
        return juego.Dir().Ruta() + "/" + r;
    }

    Perfiles perfiles;
    SesionJuego sesion;
    int32_t idPerfil = -1;
    Perfiles* perfilesAnteriores = nullptr;
    SesionJuego* sesionAnterior = nullptr;
};

} // namespace

// The save request writes the network quick save and, only once it is written, names it in the
// profile, which is saved; without a running game nothing is written and the profile keeps its
// last save.
TEST_F(GestorTurnosRed, GrabarEscribeLaPartidaRapidaYLaNombraEnElPerfil) {
    ASSERT_FALSE(std::filesystem::exists(RutaCargaRapida()));
    Vista().GrabaPartida("ANA12/16/2610:00:00", "PUERTO");
    EXPECT_TRUE(std::filesystem::exists(RutaCargaRapida()));
    Perfiles leidos;
    ASSERT_EQ(leidos.Load(), 0);
    const Perfil* p = leidos.FindPorId(idPerfil);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->claveRed.value_or(""), "ANA12/16/2610:00:00");
    EXPECT_EQ(p->misionRed.value_or(""), "PUERTO");

    SinMision();
    std::filesystem::remove(RutaCargaRapida());
    Vista().GrabaPartida("OTRA", "OTRA");
    EXPECT_FALSE(std::filesystem::exists(RutaCargaRapida()));
    ASSERT_NE(perfiles.FindPorId(idPerfil), nullptr);
    EXPECT_EQ(perfiles.FindPorId(idPerfil)->claveRed.value_or(""), "ANA12/16/2610:00:00");
}

// The load at a turn brings the saved world back while the runner keeps its engine waiting for the
// host's go; a game started from the quick save outside a turn (the lobby's start) starts it.
TEST_F(GestorTurnosRed, LaCargaEnUnTurnoNoReiniciaElMotor) {
    Ticks(3);
    const uint32_t grabado = g_Mundo->tickJuego;
    Vista().GrabaPartida("ANA", "PUERTO");
    ASSERT_TRUE(std::filesystem::exists(RutaCargaRapida()));
    Ticks(4);
    ASSERT_GT(g_Mundo->tickJuego, grabado);
    Red().TurnosHechos = 9;
    EjecutaEnTurno(CARGAR_PARTIDA);
    ASSERT_NE(g_Mundo, nullptr);
    EXPECT_EQ(g_Mundo->tickJuego, grabado);
    EXPECT_EQ(gestor.GetNumEstadoActual(), ESTADO_JUEGO_RED);
    EXPECT_FALSE(Red().CargandoPartida);
    EXPECT_EQ(Red().EstadoCliente, ESPERANDO_REANUDAR_DESPUES_DE_PARTIDA_CARGADA);
    EXPECT_EQ(Red().TurnosHechos, 9);

    Red().CargaPartidaRed();
    EXPECT_TRUE(Red().Peticion(PETICION_CARGAR)) << "a running mission asks for the load at a turn";
    Red().LimpiaPeticiones();
    SinMision();
    Red().CargaPartidaRed();
    ASSERT_NE(g_Mundo, nullptr);
    EXPECT_EQ(g_Mundo->tickJuego, grabado);
    EXPECT_EQ(Red().EstadoCliente, CLIENTE_NORMAL);
    EXPECT_EQ(Red().TurnosHechos, 0);
}

// The restart at a turn starts the game session's mission again, the engine waiting for the host.
TEST_F(GestorTurnosRed, ElReinicioEnUnTurnoVuelveAEmpezarLaMisionDeLaSesion) {
    Ticks(5);
    ASSERT_GE(g_Mundo->tickJuego, 5u);
    Red().TurnosHechos = 9;
    EjecutaEnTurno(RESTART_MISION);
    ASSERT_NE(g_SupraInterfaz, nullptr);
    ASSERT_NE(g_Mundo, nullptr);
    EXPECT_LT(g_Mundo->tickJuego, 5u);
    EXPECT_EQ(Red().EstadoCliente, ESPERANDO_REANUDAR_DESPUES_DE_RESTART_MISION);
    EXPECT_EQ(Red().TurnosHechos, 9);
}

// A machine loading in a network game tells the host each time its bar moves by more than 2 points;
// its mission's end is announced once and the end screens wait until every machine reached it.
// Outside a network game neither is sent and nothing waits.
TEST_F(GestorTurnosRed, LaCargaLentaYElFinDeMisionSeAvisanALaRed) {
    EnlaceGestorTurnosRed enlace;
    ColaMensajesRed cola;
    ASSERT_EQ(cola.Init(&enlace), 0);
    Red().Cola = &cola;
    for (bool enRed : {false, true}) {
        SCOPED_TRACE(enRed);
        PonRed(enRed);
        enlace.enviados.clear();
        Red().MisionTerminada = false;
        PantallaProgreso p;
        ASSERT_EQ(p.Init(), 0);
        p.Empieza(PROGRESO_MISION);
        // 2, 5, 5 and 9 points: only the moves from 0 to 5 and from 5 to 9 are told.
        const int32_t pasos[][2] = {{1, 40}, {1, 100}, {3, 0}, {3, 20}};
        for (const auto& paso : pasos) p.SetProgreso(PROGRESO_MISION, paso[0], paso[1]);
        p.Termina();
        p.Free();
        EXPECT_EQ(enlace.Cuenta(REFRESCAR), enRed ? 2 : 0);
        EXPECT_EQ(gestor.IsRedListo(), !enRed);
        gestor.ReanudaRed();
        EXPECT_EQ(enlace.Cuenta(MISION_TERMINADA), enRed ? 1 : 0);
        Red().MisionTerminada = true;
        EXPECT_TRUE(gestor.IsRedListo());
    }
}

// The quick save and load the menus and keys ask for in a network game become the runner's
// requests, made at a turn on every machine.
TEST_F(GestorTurnosRed, LasPeticionesRapidasPasanAlCorredor) {
    gestor.PideGrabaPartidaRapida("OUTPUT\\QS.SAV");
    gestor.Update();
    EXPECT_TRUE(Red().Peticion(PETICION_SALVAR));
    EXPECT_FALSE(std::filesystem::exists(juego.Dir().Ruta() + "/OUTPUT/QS.SAV"));
    gestor.PideCargaPartida("OUTPUT\\QS.SAV");
    gestor.Update();
    EXPECT_TRUE(Red().Peticion(PETICION_CARGAR));
}

// After a network mission's score screen the network game is left and the main menu asked for;
// going back to the game from the end-of-mission notice shows a slower player's wait at once.
TEST_F(GestorTurnosRed, LasPantallasDeFinDejanLaRedOAvisanPronto) {
    EnlaceGestorTurnosRed enlace;
    ColaMensajesRed cola;
    ASSERT_EQ(cola.Init(&enlace), 0);
    Red().Cola = &cola;
    Red().AvisoRapido = false;
    ContinuaTrasMision();
    EXPECT_TRUE(Red().AvisoRapido);
    EXPECT_EQ(Red().CuentaAvisoRapido, 20);

    EstadoFinMision fin;
    ASSERT_EQ(fin.Init(), 0);
    fin.pantallaPuntos->modo = PantallaPuntos::MODO_PUNTOS;
    fin.pantallaPuntos->Sale();
    EXPECT_EQ(Red().Cola, nullptr);
    EXPECT_EQ(g_SupraInterfaz, nullptr);
    EXPECT_FALSE(g_ModoJuegoRed->RedActiva);
    auto* pet = dynamic_cast<const PeticionCambiaEstado*>(gestor.GetPeticion());
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->estado, ESTADO_MENU_PRINCIPAL);
}

// The network in-game menu darkens the running mission behind it rather than hiding it: the
// picture changes with the game under it.
TEST_F(GestorTurnosRed, ElMenuDeRedDejaVerLaPartidaDetras) {
    gestor.CambiaEstado(ESTADO_MENU_JUEGO_RED);
    ASSERT_EQ(gestor.GetNumEstadoActual(), ESTADO_MENU_JUEGO_RED);
    // The picture of the game alone, or of the menu's state, over black.
    auto dibuja = [&](bool soloPartida, std::vector<uint16_t>& pixeles) {
        GESuperficieMemoria sup;
        ASSERT_EQ(sup.CreaOffscreen(640, 480, 16, 0xF800, 0x07E0, 0x001F), 0);
        GEAreaDibujo area;
        ASSERT_EQ(area.Init(&sup), 0);
        area.FillRect({0, 0, 640, 480}, 0, DIBUJO_NORMAL);
        if (soloPartida)
            g_SupraInterfaz->Draw(area);
        else
            gestor.GetEstadoActual()->Draw(area);
        GEDatosSuperficie* d = nullptr;
        ASSERT_EQ(sup.Lock(d), 0);
        for (int32_t y = 0; y < 480; ++y) {
            const auto* fila = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(d->pixels) + y * d->pitch);
            pixeles.insert(pixeles.end(), fila, fila + 640);
        }
        sup.Unlock(d);
    };
    std::vector<uint16_t> partida, conPartida, sinPartida;
    dibuja(true, partida);
    dibuja(false, conPartida);
    SupraInterfaz* supra = g_SupraInterfaz;
    g_SupraInterfaz = nullptr;
    dibuja(false, sinPartida);
    g_SupraInterfaz = supra;
    ASSERT_EQ(conPartida.size(), sinPartida.size());
    // Every pixel the game draws changes the menu's picture.
    size_t dePartida = 0, vistos = 0;
    for (size_t i = 0; i < partida.size(); ++i) {
        if (partida[i] == 0) continue;
        dePartida++;
        vistos += conPartida[i] != sinPartida[i];
    }
    ASSERT_GT(dePartida, 0u);
    EXPECT_EQ(vistos, dePartida);
}

// The lobby's start of a network mission, through to the mission running in turns: the engine is
// primed when the mission loads and every frame of the game state runs one turn and one tick.
TEST_F(GestorTurnosRed, ElArranqueDelLobbyLlevaAUnaMisionQueCorrePorTurnos) {
    SinMision();
    ASSERT_EQ(gestor.GetNumEstadoActual(), ESTADO_MENU_PRINCIPAL);
    EnlaceGestorTurnosRed enlace;
    enlace.servidor = true;
    ColaMensajesRed cola;
    ASSERT_EQ(cola.Init(&enlace), 0);
    Red().Cola = &cola;
    static_cast<EstadoMenuPrincipal*>(gestor.GetEstado(ESTADO_MENU_PRINCIPAL))->LanzaMisionRed(false);
    gestor.Update();
    ASSERT_NE(g_Mundo, nullptr);
    ASSERT_TRUE(Red().IsTurnosActivos());
    EXPECT_EQ(Red().EstadoServidor, SERVIDOR_NORMAL);
    // The briefing, when the mission has one, is left at a turn like any request.
    if (gestor.GetNumEstadoActual() == ESTADO_BRIEFING_RED) Red().PideRed(PETICION_SALIR_BRIEFING);
    for (int32_t f = 0; f < 200 && !(gestor.GetNumEstadoActual() == ESTADO_JUEGO_RED && Red().NumeroTurno >= 10); ++f)
        gestor.Update();
    ASSERT_EQ(gestor.GetNumEstadoActual(), ESTADO_JUEGO_RED);
    ASSERT_GE(Red().NumeroTurno, 10);
    const uint32_t tick = g_Mundo->tickJuego;
    const int32_t turno = Red().NumeroTurno;
    for (int32_t f = 0; f < 5; ++f) gestor.Update();
    EXPECT_EQ(Red().NumeroTurno, turno + 5);
    EXPECT_EQ(g_Mundo->tickJuego, tick + 5);
    EXPECT_EQ(Red().Descartados, 0);
}

// A restart whose mission does not load leaves the network game instead of telling the host this
// machine is ready.
TEST_F(GestorTurnosRed, UnReinicioQueNoCargaDejaLaRed) {
    EnlaceGestorTurnosRed enlace;
    ColaMensajesRed cola;
    ASSERT_EQ(cola.Init(&enlace), 0);
    Red().Cola = &cola;
    sesion.SetMision("NADA", "NADA");
    EjecutaEnTurno(RESTART_MISION);
    EXPECT_EQ(g_SupraInterfaz, nullptr);
    EXPECT_EQ(Red().Cola, nullptr);
    EXPECT_EQ(enlace.Cuenta(MISION_RESTARTEADA), 0);
    EXPECT_EQ(gestor.GetNumEstadoActual(), ESTADO_MENU_PRINCIPAL);
}
