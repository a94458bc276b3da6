// Start-up in its fixed order, the main loop and shut-down in reverse.
#include "Main/WinMain.h"

#include "EngineGrafico/AjustesDibujo.h"
#include "EngineGrafico/GECargadorDinamico.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "Desarrollo/ListaDialogos.h"
#include "Desarrollo/TablaTrazas.h"
#include "Pantalla/AccionesInterfaz/TablasAcciones.h"
#include "Juego/AccionesScript/AccionScript.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "Pantalla/Interfaz/VentanaInventario.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/ServiciosAmbienteJuego.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/LayoutsVisores.h"
#include "Main/PantallaProgreso.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEPaletasEfectos.h"
#include "LibreriaGrafica/ImagenesFichero.h"
#include "Desarrollo/InformeDesarrollo.h"
#include "Desarrollo/PaseoDesarrollo.h"
#include "Desarrollo/PruebasDesarrollo.h"
#include "Main/ClasesMenus.h"
#include "Main/EjecucionDesarrollo.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/GestorAplicacion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/ListaMisiones.h"
#include "Menus/Perfiles.h"
#include "Menus/SesionJuego.h"
#include "Plataforma/Instancia.h"
#include "Plataforma/Entrada.h"
#include "Plataforma/Mensajes.h"
#include "Plataforma/Video.h"
#include "Red/ModoJuegoRed.h"
#include "Red/PartidaRed.h"
#include "Red/SesionRed.h"
#include "Sonido/DispositivoSonido.h"
#include "Sonido/DispositivosJoystick.h"
#include "Sonido/FicherosGrabacion.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/GestorDirectInput.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GestorRaton.h"
#include "Sonido/GestorSonidosStatic.h"
#include "Sonido/GestorSonidosStream.h"
#include "Sonido/GrabadorInput.h"
#include "Sonido/ListaEventosInput.h"
#include "Sonido/Musica.h"
#include "Sonido/ReproductorInput.h"
#include "utils/ConfigFuentes.h"
#include "utils/GestorFicheros.h"
#include "utils/Memoria.h"
#include "utils/MensajePantalla.h"
#include "utils/Opciones.h"
#include "utils/OpcionesLinea.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"
#include "utils/RutasInstalacion.h"
#include "utils/Servicio.h"
#include "utils/TablaCadenas.h"
#include "utils/Utilidades.h"
#include "utils/VariablesTipadas.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

bool ResultadoArranque::Paso(int resultado, const char* paso, const char* fichero) {
    if (!Ok()) return false;
    if (resultado != 0) {
        fallo_.codigo = resultado;
        fallo_.paso = paso;
        fallo_.fichero = fichero ? fichero : "";
    }
    return Ok();
}

std::string ResultadoArranque::Mensaje() const {
    if (Ok()) return std::string();
    std::string m = "kstv2: start-up failed at " + fallo_.paso;
    if (!fallo_.fichero.empty()) m += " (" + fallo_.fichero + ")";
    return m;
}

namespace {

const char kNombreCerrojo[] = "CerrojoKestrovan 2";

// A step's result that ends start-up without a failure: another instance takes over.
constexpr int kOtraInstancia = -1;

// Leaves full screen before an error box is shown.
void AlSalirPorError() {
    if (g_GestorAplicacion) g_GestorAplicacion->SetPantallaCompleta(false);
}

bool ExisteFicheroDatos(const char* nombre) { return g_GestorFicheros->GetAtributos(nombre) != ATRIBUTOS_NO_EXISTE; }

// The screenshot goes to the first free "OUTPUT\CAPTURAS\CP%06d.BMP".
void GuardaCaptura(const GEDatosSuperficie& datos) {
    char nombre[64];
    if (BuscaNombreCaptura("OUTPUT\\CAPTURAS\\", ExisteFicheroDatos, nombre, sizeof nombre) == 0) return;
    GrabaCapturaBMP(g_GestorFicheros->GetRutaCompleta(nombre).c_str(), datos);
}

// A playback's numbered frame dump. A dump that cannot be written is reported and the dumps stop;
// the playback goes on.
void GuardaCapturaSecuencia(const GEDatosSuperficie& datos) {
    const std::string nombre = g_ReproductorInput->SiguienteNombreCaptura();
    // A dump left read-only by an earlier run is written over.
    g_GestorFicheros->SetAtributos(nombre.c_str());
    const std::string ruta = g_GestorFicheros->GetRutaCompleta(nombre.c_str());
    if (GrabaCapturaBMP(ruta.c_str(), datos)) return;
    std::fprintf(stderr, "kstv2: the frame dump %s cannot be written; dumps stop\n", nombre.c_str());
    g_ReproductorInput->ActivaCapturas(false);
}

// Allocates an application-wide object; 1 when the allocation fails.
template <class T> int Crea(T*& objeto) {
    objeto = CreaObjeto<T>();
    return objeto ? 0 : 1;
}

void LiberaGestoresSonido() {
    if (g_GestorSonidosStream) g_GestorSonidosStream->Libera();
    DestruyeObjeto(g_GestorSonidosStream);
    if (g_GestorSonidosStatic) g_GestorSonidosStatic->Libera();
    DestruyeObjeto(g_GestorSonidosStatic);
    if (g_GestorDatosSonido) g_GestorDatosSonido->Libera();
    DestruyeObjeto(g_GestorDatosSonido);
    if (g_Musica) g_Musica->Free();
    DestruyeObjeto(g_Musica);
}

// The frame after which the program writes its ready line ("KSTV2_LISTO"; 0: never).
int64_t FramesAvisoListo() {
    const char* v = std::getenv("KSTV2_LISTO");
    if (!v) return 0;
    long long n = std::atoll(v);
    return n > 0 ? n : 1;
}

} // namespace

class Programa {
public:
    // One step of start-up: its name, the file it reads, the step and what undoes it. "crea"
    // returns 0 to go on; "libera" copes with whatever "crea" left, failed half-way or not.
    struct Paso {
        const char* nombre;
        const char* fichero;
        int (*crea)(Programa&);
        void (*libera)(Programa&);
    };
    static const Paso kPasos[];
    static const size_t kNumPasos;

    bool Arranca(const char* linea);
    bool EjecutaFrames(int64_t frames);
    int Apaga();

    bool AplicaOpciones();
    bool Frame();
    // What a "-Ticks" run does after the frame's update.
    EjecucionDesarrollo::Paso PasoDesarrollo();
    void CapturaDesarrollo(const GEDatosSuperficie* datos);

    ResultadoArranque r_;
    std::vector<std::string> traza_;
    size_t pasosDados_ = 0;
    bool arrancado_ = false, apagado_ = false, bucleTerminado_ = false;
    int64_t frames_ = 0;
    int64_t framesListo_ = 0;
    int codigoSalida_ = 0; // the exit code of a run that started well
    EjecucionDesarrollo desarrollo_;
    bool finInformado_ = false;

    std::string linea_;
    std::string ficheroFallo_; // a step may name the file it failed on
    CerrojoInstancia cerrojo_;
    std::chrono::steady_clock::time_point avisosMirados_{};
    bool mutexExistia_ = false;
    GEModoVideo modo_;
    VentanaPrincipal ventana_;
};

// The application-wide objects in the fixed order of start-up.
const Programa::Paso Programa::kPasos[] = {
    {"platform", "", [](Programa&) { PlataformaInicia(); return 0; }, [](Programa&) { PlataformaTermina(); }},
    {"instance lock", "",
     [](Programa& p) {
         p.mutexExistia_ = p.cerrojo_.Crea(kNombreCerrojo);
         return 0;
     },
     [](Programa& p) { p.cerrojo_.Suelta(); }},
    {"exit hook", "",
     [](Programa&) {
         SetCallbackSalida(AlSalirPorError);
         return 0;
     },
     [](Programa&) { SetCallbackSalida(nullptr); }},
    {"static tables", "",
     [](Programa&) {
         InitLayoutsVisores();
         InitCategoriasOrden();
         InitMapaAnimacionDependiente();
         return 0;
     },
     nullptr},
    {"memory pools", "", [](Programa&) { return InitBase(); }, [](Programa&) { FreeBase(); }},
    {"structured-text reader", "", [](Programa&) { return Crea(g_ParserMsb) ? 1 : g_ParserMsb->Init(); },
     [](Programa&) {
         if (g_ParserMsb) g_ParserMsb->Free();
         DestruyeObjeto(g_ParserMsb);
     }},
    {"class registries", "",
     [](Programa&) {
         InitRegistrosClases();
         InitTipoAccionScript();
         // The storm ambience plays through the game's sounds.
         InstalaServiciosAmbiente();
         return 0;
     },
     nullptr},
    {"notice line", "", [](Programa&) { return Crea(g_MensajePantalla) ? 1 : g_MensajePantalla->Init(); },
     [](Programa&) { DestruyeObjeto(g_MensajePantalla); }},
    {"install paths", "", [](Programa&) { return Crea(g_RutasInstalacion) ? 1 : g_RutasInstalacion->Load(); },
     [](Programa&) { DestruyeObjeto(g_RutasInstalacion); }},
    // "NOCONSOLE" is accepted and changes nothing: the program has no console to suppress.
    {"command line", "", [](Programa& p) { return Crea(g_OpcionesLinea) ? 1 : g_OpcionesLinea->Parse(p.linea_.c_str()); },
     [](Programa&) {
         if (g_OpcionesLinea) g_OpcionesLinea->Free();
         DestruyeObjeto(g_OpcionesLinea);
     }},
    {"developer dialogs", "", [](Programa&) { return Crea(g_ListaDialogos) ? 1 : g_ListaDialogos->GetEstado(); },
     [](Programa&) {
         if (g_ListaDialogos) g_ListaDialogos->DestroyAll();
         DestruyeObjeto(g_ListaDialogos);
     }},
    {"file manager", "",
     [](Programa& p) {
         const char* dirIns = g_RutasInstalacion->GetDirInstalacion();
         p.ficheroFallo_ = dirIns;
         if (Crea(g_GestorFicheros) || g_GestorFicheros->SetDirectorio(dirIns) != 0) return 1;
         g_GestorFicheros->AddPck((std::string(dirIns) + "DATA.PCK").c_str());
         return 0;
     },
     [](Programa&) {
         if (g_GestorFicheros) g_GestorFicheros->Clear();
         DestruyeObjeto(g_GestorFicheros);
     }},
    {"string table", "DATA\\STR\\GLOBAL.STR",
     [](Programa&) { return Crea(g_TablaCadenas) ? 1 : int(g_TablaCadenas->Load("DATA\\STR\\", "GLOBAL.STR") != 0); },
     [](Programa&) {
         if (g_TablaCadenas) g_TablaCadenas->Clear();
         DestruyeObjeto(g_TablaCadenas);
     }},
    {"second archive", "",
     [](Programa&) {
         // From the install folder when it is there, else from the CD folder.
         std::string pck2 = std::string(g_RutasInstalacion->GetDirInstalacion()) + "DATA2.PCK";
         if (FicheroDisco* f = GestorFicheros::OpenDisco(pck2.c_str(), 0))
             CloseFichero(f);
         else
             pck2 = std::string(g_RutasInstalacion->GetDirCd()) + "DATA2.PCK";
         g_GestorFicheros->AddPck(pck2.c_str());
         return 0;
     },
     nullptr},
    {"typed variables", "DATA\\VAR.DAT", [](Programa&) { return LoadVariables("DATA\\VAR.DAT"); },
     [](Programa&) { FreeVariables(); }},
    {"options", "OUTPUT\\KSTV2.CFG", [](Programa&) { return Crea(g_Opciones) ? 1 : int(g_Opciones->Init() != 0); },
     [](Programa&) {
         // The only file written on the way out, and only when something changed it.
         if (g_Opciones && g_Opciones->IsIniciado() && g_Opciones->IsModificado()) g_Opciones->Save();
         DestruyeObjeto(g_Opciones);
     }},
    {"font configuration", "DATA\\FONTS\\FONT.CFG",
     [](Programa&) { return Crea(g_ConfigFuentes) ? 1 : int(g_ConfigFuentes->Load() != 0); },
     [](Programa&) { DestruyeObjeto(g_ConfigFuentes); }},
    {"single instance", "",
     [](Programa& p) {
         if (!p.mutexExistia_ || g_Opciones->GetEspecial()) return 0;
         p.cerrojo_.AvisaPrimera();
         return kOtraInstancia;
     },
     nullptr},
    {"global parameters", "DATA\\PARGLOBAL.DAT",
     [](Programa&) { return Crea(g_ParametrosGlobales) ? 1 : g_ParametrosGlobales->Reload("PARGLOBAL.DAT"); },
     [](Programa&) {
         if (g_ParametrosGlobales) g_ParametrosGlobales->Free();
         DestruyeObjeto(g_ParametrosGlobales);
     }},
    {"trace tables", "",
     [](Programa&) {
         InstalaTablaTrazas();
         return 0;
     },
     [](Programa&) { LiberaTablaTrazas(); }},
    {"progress screen", "", [](Programa&) { return Crea(g_PantallaProgreso) ? 1 : g_PantallaProgreso->Init(); },
     [](Programa&) {
         if (g_PantallaProgreso) g_PantallaProgreso->Free();
         DestruyeObjeto(g_PantallaProgreso);
     }},
    {"input events", "",
     [](Programa&) {
         if (Crea(g_GestorEventosInput)) return 1;
         g_GestorEventosInput->Init();
         return 0;
     },
     [](Programa&) { DestruyeObjeto(g_GestorEventosInput); }},
    {"input event list", "", [](Programa&) { return Crea(g_ListaEventosInput); },
     [](Programa&) { DestruyeObjeto(g_ListaEventosInput); }},
    {"input recorder", "", [](Programa&) { return Crea(g_GrabadorInput); },
     [](Programa&) {
         // Writes the closing line of an active recording.
         if (g_GrabadorInput) g_GrabadorInput->FinFrame();
         DestruyeObjeto(g_GrabadorInput);
     }},
    {"input player", "", [](Programa&) { return Crea(g_ReproductorInput); },
     [](Programa&) {
         if (g_ReproductorInput) g_ReproductorInput->Cierra();
         DestruyeObjeto(g_ReproductorInput);
     }},
    {"main window", "",
     [](Programa& p) {
         p.modo_.ancho = g_Opciones->GetAnchoPantalla();
         p.modo_.alto = g_Opciones->GetAltoPantalla();
         p.modo_.bits = 16;
         return int(p.ventana_.Crea(p.modo_, g_GestorEventosInput) != 0);
     },
     [](Programa& p) { p.ventana_.Destruye(); }},
    {"network session", "", [](Programa&) { return Crea(g_SesionRed) ? 1 : (g_SesionRed->Init(), 0); },
     [](Programa&) {
         if (g_SesionRed) g_SesionRed->Free();
         DestruyeObjeto(g_SesionRed);
     }},
    {"joystick input", "", [](Programa&) { return Crea(g_GestorDirectInput) ? 1 : g_GestorDirectInput->Init(); },
     [](Programa&) {
         if (g_GestorDirectInput) g_GestorDirectInput->Libera();
         DestruyeObjeto(g_GestorDirectInput);
     }},
    {"mouse", "", [](Programa&) { return Crea(g_GestorRaton) ? 1 : g_GestorRaton->Init(); },
     [](Programa&) {
         if (g_GestorRaton) g_GestorRaton->Nada();
         DestruyeObjeto(g_GestorRaton);
     }},
    {"joystick", "",
     [](Programa&) {
         bool consola = g_ParametrosGlobales->GetInt("GESTOR_APLICACION", "INTERFAZ_CONSOLAS", 0) != 0;
         g_DispositivoJoystick = consola ? static_cast<DispositivoJoystick*>(CreaObjeto<DispositivoJoystickGamepad>())
                                         : static_cast<DispositivoJoystick*>(CreaObjeto<DispositivoJoystickPC>());
         if (!g_DispositivoJoystick) return 1;
         g_DispositivoJoystick->Init();
         return 0;
     },
     [](Programa&) { DestruyeObjeto(g_DispositivoJoystick); }},
    {"sound device", "",
     [](Programa&) {
         if (Crea(g_DispositivoSonido)) return 1;
         // No sound is not a failure: the game runs silent.
         if (g_DispositivoSonido->Init(22050, 16, 2) == 0 && !g_Opciones->GetEspecial())
             g_DispositivoSonido->SetVolumen(g_Opciones->GetVolGeneral());
         return 0;
     },
     [](Programa&) { DestruyeObjeto(g_DispositivoSonido); }},
    {"effect palettes", "",
     [](Programa&) {
         char fx[50];
         if (!(g_OpcionesLinea->GetValorUnico("FXFile", fx, sizeof fx) && CargaPaletasEfectos(fx) == 0))
             CargaPaletasEfectos("DATA\\FX\\FX.GRL");
         // The effects (smoke, bursts, explosions) take their images and palettes from it.
         SetLibreriaEfectos(g_PaletasEfectos.cargada ? &g_PaletasEfectos.biblioteca : nullptr);
         return 0;
     },
     [](Programa&) {
         SetLibreriaEfectos(nullptr);
         g_PaletasEfectos.Libera();
     }},
    {"sound managers", "DATA\\SONIDOS\\SONIDOS.LIS",
     [](Programa&) {
         // All four or none.
         g_GestorDatosSonido = CreaObjeto<GestorDatosSonido>();
         g_GestorSonidosStatic = CreaObjeto<GestorSonidosStatic>();
         g_GestorSonidosStream = CreaObjeto<GestorSonidosStream>();
         g_Musica = CreaObjeto<Musica>();
         bool ok = g_GestorDatosSonido && g_GestorSonidosStatic && g_GestorSonidosStream && g_Musica &&
                   g_GestorDatosSonido->Init("DATA\\SONIDOS\\", "DATA\\SONIDOS\\") == 0 &&
                   g_GestorSonidosStatic->Init(g_DispositivoSonido, g_GestorDatosSonido, 16) == 0 &&
                   g_GestorSonidosStream->Init(g_DispositivoSonido, g_GestorDatosSonido, 8) == 0 &&
                   g_Musica->Init() == 0;
         if (ok) return 0;
         LiberaGestoresSonido();
         return 1;
     },
     [](Programa&) { LiberaGestoresSonido(); }},
    {"application manager", "",
     [](Programa& p) {
         if (Crea(g_GestorAplicacion)) return 1;
         int e = int(g_GestorAplicacion->Init() != 0);
         // A failing manager names the file it could not load (the key mapping, say).
         if (e) p.ficheroFallo_ = g_GestorAplicacion->GetFicheroFallido();
         return e;
     },
     [](Programa&) {
         if (g_GestorAplicacion) g_GestorAplicacion->Destruye();
         DestruyeObjeto(g_GestorAplicacion);
     }},
    {"network mode", "", [](Programa&) { return Crea(g_ModoJuegoRed) ? 1 : g_ModoJuegoRed->Init(); },
     [](Programa&) {
         if (g_ModoJuegoRed) g_ModoJuegoRed->Clear();
         DestruyeObjeto(g_ModoJuegoRed);
     }},
    {"profiles", "OUTPUT\\PERFILES.DAT", [](Programa&) { return Crea(g_Perfiles) ? 1 : int(g_Perfiles->Load() != 0); },
     [](Programa&) {
         if (g_Perfiles) g_Perfiles->Free();
         DestruyeObjeto(g_Perfiles);
     }},
    {"game session", "", [](Programa&) { return Crea(g_SesionJuego) ? 1 : int(g_SesionJuego->Init() != 0); },
     [](Programa&) {
         if (g_SesionJuego) g_SesionJuego->Free();
         DestruyeObjeto(g_SesionJuego);
     }},
    {"network start", "",
     [](Programa&) {
         // Without its library the notices lose their frame; the game goes on.
         g_GestorAplicacion->partidaRed.Start();
         int r = g_GestorAplicacion->partidaRed.StartDesdeOpciones();
         // The main menu opened before the network start: it shows the screen asked for now.
         if (r == 0 && g_GestorAplicacion->GetNumEstadoActual() == ESTADO_MENU_PRINCIPAL)
             if (auto* menu = dynamic_cast<EstadoMenuPrincipal*>(g_GestorAplicacion->GetEstadoActual()))
                 menu->MuestraPantallaRedPedida();
         return r;
     },
     [](Programa&) {
         if (g_GestorAplicacion) g_GestorAplicacion->partidaRed.Free();
     }},
    {"extra mission list", "",
     [](Programa&) {
         char em[256];
         if (g_OpcionesLinea->GetValorUnico("Em", em, sizeof em)) {
             if (ListaMisiones* lista = g_GestorAplicacion->GetListaMisiones()) lista->LoadFichero(em);
         }
         return 0;
     },
     nullptr},
    {"interface actions", "", [](Programa&) { return int(InitAccionesInterfaz() != 0); },
     [](Programa&) { FreeAccionesInterfaz(); }},
    {"group orders", "", [](Programa&) { return InitOrdenesGrupo(); }, [](Programa&) { FreeOrdenesGrupo(); }},
    {"item tables", "", [](Programa&) { return InitTablaItemsS() != 0 ? 1 : InitTablaItemsM(); }, nullptr},
};
const size_t Programa::kNumPasos = sizeof(Programa::kPasos) / sizeof(Programa::kPasos[0]);

bool Programa::Arranca(const char* linea) {
    arrancado_ = true;
    linea_ = linea ? linea : "";
    framesListo_ = FramesAvisoListo();
    for (const Paso& paso : kPasos) {
        traza_.push_back(std::string("+") + paso.nombre);
        pasosDados_++;
        ficheroFallo_ = paso.fichero;
        int resultado = paso.crea(*this);
        if (resultado == kOtraInstancia) return false;
        if (!r_.Paso(resultado, paso.nombre, ficheroFallo_.c_str())) return false;
    }
    if (!AplicaOpciones()) {
        codigoSalida_ = 1;
        return false;
    }
    return true;
}

bool Programa::AplicaOpciones() {
    SwitchesDesarrollo desarrollo;
    if (!desarrollo.Lee(*g_OpcionesLinea)) return false;
    // Nobody sees a run without a player nor one under "NoDraw": not even its loading screens are shown.
    PlataformaPantallaSinPresentar(desarrollo.IsEjecucionTicks() || g_OpcionesLinea->Existe("NoDraw"));
    // A run of ticks draws from its ticks alone, however loaded the machine: tiles come in the
    // frame that asks for them and the drawing's speed picks no cheaper level.
    GECargadorDinamico::SetCargaSincrona(desarrollo.IsEjecucionTicks());
    FijaNivelRapido(desarrollo.IsEjecucionTicks() ? 0 : -1);
    char valor[260];
    if (g_OpcionesLinea->GetValorUnico("Warp", valor, 256)) {
        if (!IsNombreMisionValido(valor)) {
            // The name becomes a folder and a file of the data tree: it may not lead elsewhere.
            std::fprintf(stderr, "kstv2: -Warp: mission name \"%s\" refused (no separator or \"..\")\n", valor);
            g_GestorAplicacion->PideMenuInicial();
        } else {
            g_SesionJuego->SetMision(valor, valor);
            if (desarrollo.graba.empty()) {
                g_SesionJuego->idPerfil = 0;
                g_SesionJuego->LanzaMision(false);
            } else {
                // Recorded as from the developer dialog, with the items panel shown and the
                // viewers' edge scrolling as the game's parameters have it, so that the playback
                // sets the same. No profile is taken: a playback has none, and the profile's
                // record of the mission goes into the game. An existing recording is written over.
                const std::string fichero = std::string("\\KSTV2\\OUTPUT\\") + desarrollo.graba;
                std::string programa;
                if (!RutaGrabacion(fichero.c_str(), "recording", programa)) return false;
                FicheroDisco* f = GestorFicheros::OpenDisco(RutaCompletaGrabacion(programa).c_str(), 1);
                if (!f) {
                    std::fprintf(stderr, "kstv2: -Graba: cannot create %s\n", RutaCompletaGrabacion(programa).c_str());
                    return false;
                }
                CloseFichero(f);
                const bool margen = g_ParametrosGlobales && g_ParametrosGlobales->scrollEnMargenes;
                g_SesionJuego->LanzaMisionDemo(fichero.c_str(), 1, margen ? 1 : 0, false);
            }
        }
    }
    if (g_OpcionesLinea->GetValorUnico("Rolling", valor, sizeof valor)) {
        std::string fichero = std::string("\\KSTV2\\OUTPUT\\") + valor;
        // The log of a command-line playback is asked for through the environment.
        g_SesionJuego->LanzaRolling(fichero.c_str(), "\\KSTV2\\OUTPUT\\CAPTURAS\\", 0, 0, LogRollingPedido() ? 1 : 0, 1,
                                    1);
    }
    if (g_OpcionesLinea->Existe("NoDraw")) g_GestorAplicacion->dibujar = false;
    if (g_OpcionesLinea->Existe("NoLimitedFps")) g_GestorAplicacion->limitarFps = false;
    // The developer's invisibility (Ctrl+V) from the first tick: the enemy side sees and hears nothing.
    if (g_OpcionesLinea->Existe("Invisible"))
        g_GestorAplicacion->invisible = g_GestorAplicacion->invisibleForzado = true;
    if (g_OpcionesLinea->Existe("PruebasTef")) g_GestorAplicacion->PideEstadoPruebas();
    if (g_OpcionesLinea->Existe("PruebasDunrave")) g_GestorAplicacion->PideMenuInicial();
    if (g_OpcionesLinea->Existe("PruebasMarlix")) g_GestorAplicacion->pruebasFlip = true;
    // The run goes on from the save as the saved run did: the load is not the player's.
    if (!desarrollo.cargaPartida.empty()) g_GestorAplicacion->PideCargaPartida(desarrollo.cargaPartida.c_str(), false);
    // The walk's lines go to standard output.
    static InformeDesarrollo salida;
    salida.Abre("");
    PaseoDesarrollo& paseo = GetPaseoDesarrollo();
    paseo.Reinicia();
    paseo.SetInforme(&salida);
    if (!desarrollo.camino.empty()) {
        std::string error;
        if (!paseo.Configura(desarrollo.camino, error)) {
            std::fprintf(stderr, "kstv2: %s\n", error.c_str());
            return false;
        }
    }
    std::string errorPruebas;
    // The test runner's census of the classes a run makes, whatever its switches.
    const char* censo = std::getenv("KSTV2_CENSO");
    if (!GetPruebasDesarrollo().Configura({desarrollo.ordenes, desarrollo.pasos, desarrollo.traza, desarrollo.informe,
                                           desarrollo.trazaMision, desarrollo.entrada, desarrollo.estado},
                                          errorPruebas, IsClaseMenus) ||
        !GetPruebasDesarrollo().ConfiguraMensajes(desarrollo.mensajes, errorPruebas) ||
        !GetPruebasDesarrollo().ConfiguraCenso(censo ? censo : "", errorPruebas)) {
        std::fprintf(stderr, "kstv2: %s\n", errorPruebas.c_str());
        return false;
    }
    if (!desarrollo.graba.empty()) {
        // The timed scripts go into the recording, so that its playback gives their lines again.
        std::vector<std::string> lineas;
        if (!GetPruebasDesarrollo().LineasGrabacion(lineas, errorPruebas)) {
            std::fprintf(stderr, "kstv2: -Graba: %s\n", errorPruebas.c_str());
            return false;
        }
        if (g_GrabadorInput) g_GrabadorInput->SetLineasDesarrollo(std::move(lineas));
    }
    if (desarrollo.desincronizaTick >= 0)
        GetPruebasDesarrollo().ConfiguraDesincronizacion(desarrollo.desincronizaTick, desarrollo.desincronizaToken);
    // A "-Ticks" run goes as fast as possible, the same whether a mouse is there or not.
    PlataformaIgnoraRaton(desarrollo.IsEjecucionTicks());
    if (desarrollo.IsEjecucionTicks()) {
        desarrollo_.Configura(desarrollo);
        // From the menus the ticks count from the first mission's load.
        desarrollo_.SetEsperaPrimeraMision(GetPruebasDesarrollo().HayMenus());
        g_GestorAplicacion->SetPresupuestoTicks(true, desarrollo.ticks);
        g_GestorAplicacion->limitarFps = false;
    }
    return true;
}

EjecucionDesarrollo::Paso Programa::PasoDesarrollo() {
    // The run waits for the missions after the first start's calibration.
    if (!desarrollo_.IsActiva() || g_GestorAplicacion->IsCalibrando()) return EjecucionDesarrollo::Paso::Sigue;
    const bool cargada = g_SupraInterfaz && g_SupraInterfaz->IsInicializado();
    GestorVisores* visores = cargada ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    const int32_t estado = g_GestorAplicacion->GetNumEstadoActual();
    // The lines played under the inventory window need no tick: a run whose ticks are spent waits
    // for them there.
    const bool esperaVentana =
        desarrollo_.EsperaEntradaVentana(estado == ESTADO_INVENTARIO, GetPruebasDesarrollo().IsEntradaQuieta(),
                                         g_GestorAplicacion->GetPresupuestoTicks());
    // A run of ticks ends with its mission, once the end screen has had a frame.
    EjecucionDesarrollo::Paso paso =
        GetPruebasDesarrollo().IsMisionTerminada()
            ? desarrollo_.TrasFinMision(cargada)
            : desarrollo_.TrasUpdate(cargada, g_GestorAplicacion->GetPresupuestoTicks(),
                                     !visores || visores->IsVistasPreparadas(),
                                     estado == ESTADO_JUEGO || estado == ESTADO_JUEGO_RED,
                                     g_GestorAplicacion->partidaRed.OtrosPorTerminar() || esperaVentana);
    if (paso == EjecucionDesarrollo::Paso::Sigue &&
        desarrollo_.IsVentanaQuieta(estado == ESTADO_INVENTARIO, GetPruebasDesarrollo().IsEntradaQuieta(),
                                    g_GestorAplicacion->GetPresupuestoTicks())) {
        // The world stands still under the window and no input is to come: it is closed as its
        // exit button does, and the run plays on.
        std::fprintf(stderr, "kstv2: -Ticks: the inventory window stood open with no input to come; it is closed\n");
        InventarioIntercambio* v = g_VentanaInventario ? g_VentanaInventario->GetVentana() : nullptr;
        if (v && v->IsAbierta())
            v->Cierra();
        else
            g_GestorAplicacion->PideVolverJuego();
    }
    if (paso == EjecucionDesarrollo::Paso::Graba) {
        const bool ok = g_SupraInterfaz->SavePartida(desarrollo_.GetSwitches().grabaPartida.c_str()) == 0;
        desarrollo_.GrabacionHecha(ok);
    }
    return paso;
}

void Programa::CapturaDesarrollo(const GEDatosSuperficie* datos) {
    desarrollo_.CapturaHecha(datos && GrabaCapturaBMP(desarrollo_.GetSwitches().captura.c_str(), *datos));
}

// One frame of the main loop; false when the loop ends.
bool Programa::Frame() {
    bool fin = false;
    PruebasDesarrollo& pruebas = GetPruebasDesarrollo();
    pruebas.SetFrame(frames_);
    // 1: messages, developer dialogs first; WM_QUIT ends the loop after this frame.
    MensajeVentana m;
    while (PlataformaSacaMensaje(m)) {
        if (Servicio(g_ListaDialogos).FiltraMensaje(m)) continue;
        if (m.mensaje == WM_QUIT) {
            fin = true;
            break;
        }
        PlataformaDespachaMensaje(m);
    }
    // A second instance's request waits at most a quarter second: no socket call every frame.
    const auto ahora = std::chrono::steady_clock::now();
    if (ahora - avisosMirados_ >= std::chrono::milliseconds(250)) {
        avisosMirados_ = ahora;
        if (cerrojo_.AtiendeAvisos()) ventana_.TraeAlFrente();
    }

    // 2: input and the update.
    GestorAplicacion& aplicacion = Servicio(g_GestorAplicacion);
    if (!aplicacion.pruebasFlip) {
        ventana_.ActualizaCursor();
        Servicio(g_DispositivoJoystick).Update();
        Servicio(g_GestorRaton).Update();
        Servicio(g_GestorEventosInput).UpdateTeclas();
        aplicacion.Update();
        g_ListaDialogos->Update();
    }
    if (pruebas.HayInforme() || pruebas.HayMenus()) {
        PulsacionMenus pulsacion;
        if (pruebas.FrameMenus(ObservaMenus(aplicacion), pulsacion) && !finInformado_) {
            // FIN: the run ends here with 0, its report closed as at the end of a run of ticks.
            GetPaseoDesarrollo().Fin();
            pruebas.Fin();
            finInformado_ = true;
            codigoSalida_ = 0;
            PlataformaPostQuit(0);
        }
        // The keys reach the game through the next frame's messages, the pointer as the mouse's.
        if (pulsacion.punteroX >= 0 && pulsacion.punteroY >= 0)
            PlataformaRatonSobreVentana(pulsacion.punteroX, pulsacion.punteroY);
        for (const auto& [vk, pulsada] : pulsacion.fija) {
            // Keyboard keys steer the viewers as a player's at the focused window, as in the playback.
            if (vk != VK_LBUTTON && vk != VK_RBUTTON && vk != VK_MBUTTON) PlataformaVentanaFocoPuesto();
            PlataformaFijaTecla(vk, pulsada);
        }
        for (const PulsacionMenus::Mensaje& tecla : pulsacion.mensajes)
            PlataformaPostMensaje(ventana_.GetHandle(), tecla.mensaje, tecla.wParam, tecla.lParam);
        PlataformaTecleaTexto(ventana_.GetHandle(), pulsacion.texto);
    }
    const EjecucionDesarrollo::Paso pasoDesarrollo = PasoDesarrollo();

    // 3: draw and present when the device has a mode; otherwise the frame still keeps time. A run
    // of ticks presents nothing and draws only the frames something writes: its picture, a
    // screenshot, a playback's captures.
    const bool escribe = IsCapturaPedida() || (g_ReproductorInput && g_ReproductorInput->IsCapturando());
    const bool dibuja = desarrollo_.IsActiva() ? desarrollo_.IsDibujoPedido() || escribe : aplicacion.dibujar;
    const bool presenta = aplicacion.dibujar && !desarrollo_.IsActiva() && !aplicacion.IsPresentSuprimido();
    if (ventana_.HayModoActual() && dibuja) {
        GEDispositivoVideo& video = ventana_.GetDispositivo();
        GEAreaDibujo area;
        if (area.Init(video.GetTrasera()) != 0) {
            r_.Paso(1, "drawing area");
            fin = true;
        }
        GEDatosSuperficie* bloqueo = nullptr;
        video.LockBackBuffer(bloqueo);
        if (!aplicacion.pruebasFlip) aplicacion.Draw(area);
        if (TomaCapturaPedida() && bloqueo) GuardaCaptura(*bloqueo);
        if (bloqueo && g_ReproductorInput && g_ReproductorInput->IsCapturando()) GuardaCapturaSecuencia(*bloqueo);
        if (pasoDesarrollo == EjecucionDesarrollo::Paso::Captura) CapturaDesarrollo(bloqueo);
        video.UnlockBackBuffer(bloqueo);
        // Nothing is shown while the calibration mission runs unseen, nor a frame left undrawn.
        if (presenta && aplicacion.IsFrameDibujado()) video.Flip(0);
    } else {
        if (pasoDesarrollo == EjecucionDesarrollo::Paso::Captura) CapturaDesarrollo(nullptr);
        aplicacion.FinFrameSinDibujo();
    }
    if (ventana_.HayModoActual()) {
        UpdateStreams();
        Servicio(g_GestorSonidosStatic).Update();
    }

    // 4: a quit request becomes WM_QUIT.
    if (IsSalirPedido()) PlataformaPostQuit(0);
    if (desarrollo_.IsActiva() && desarrollo_.IsTerminada()) {
        if (!finInformado_) {
            GetPaseoDesarrollo().Fin();
            GetPruebasDesarrollo().Fin();
        }
        finInformado_ = true;
        codigoSalida_ = desarrollo_.GetCodigo();
        PlataformaPostQuit(0);
    }
    if (GetPruebasDesarrollo().HayFallo()) {
        codigoSalida_ = 1;
        PlataformaPostQuit(0);
    }

    frames_++;
    if (frames_ == framesListo_) {
        // For whoever waits for the program to be up: the main loop has run this many frames.
        std::printf("kstv2: ready after %lld frames\n", static_cast<long long>(frames_));
        std::fflush(stdout);
    }
    return !fin;
}

bool Programa::EjecutaFrames(int64_t frames) {
    if (!arrancado_ || apagado_ || bucleTerminado_ || !r_.Ok()) return false;
    for (int64_t i = 0; frames < 0 || i < frames; i++) {
        if (!Frame()) {
            bucleTerminado_ = true;
            return false;
        }
    }
    return true;
}

int Programa::Apaga() {
    if (!apagado_) {
        apagado_ = true;
        PlataformaPantallaSinPresentar(false);
        // The walk's path tool goes while its mission is still there.
        GetPaseoDesarrollo().Reinicia();
        GetPruebasDesarrollo().Fin();
        GetPruebasDesarrollo().Reinicia();
        while (pasosDados_ > 0) {
            const Paso& paso = kPasos[--pasosDados_];
            traza_.push_back(std::string("-") + paso.nombre);
            if (paso.libera) paso.libera(*this);
        }
        if (!r_.Ok()) std::fprintf(stderr, "%s\n", r_.Mensaje().c_str());
    }
    return r_.Ok() ? codigoSalida_ : 1;
}

std::vector<std::string> GetPasosArranque() {
    std::vector<std::string> nombres;
    for (const Programa::Paso& paso : Programa::kPasos) nombres.push_back(paso.nombre);
    return nombres;
}

Aplicacion::Aplicacion() : p_(std::make_unique<Programa>()) {}
Aplicacion::~Aplicacion() {
    if (p_->arrancado_) p_->Apaga();
}
bool Aplicacion::Arranca(const char* lineaComandos) { return !p_->arrancado_ && p_->Arranca(lineaComandos); }
bool Aplicacion::EjecutaFrames(int64_t frames) { return p_->EjecutaFrames(frames); }
int64_t Aplicacion::GetFrames() const { return p_->frames_; }
int Aplicacion::Apaga() { return p_->Apaga(); }
const ResultadoArranque& Aplicacion::GetResultado() const { return p_->r_; }
const std::vector<std::string>& Aplicacion::GetTraza() const { return p_->traza_; }
HVentana Aplicacion::GetVentana() const { return p_->ventana_.GetHandle(); }

int WinMain(const char* lineaComandos) {
    Aplicacion aplicacion;
    if (aplicacion.Arranca(lineaComandos)) aplicacion.EjecutaFrames(-1);
    return aplicacion.Apaga();
}
