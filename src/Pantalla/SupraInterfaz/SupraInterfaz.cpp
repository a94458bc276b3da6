// The game screen: loads a mission behind the progress screen, owns the running mission's
// objects, runs it tick by tick, draws its window tree, routes the player's input and closes the
// mission in a fixed order.
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"

#include "Juego/Mundo/TablaTrazasHuesos.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/AtajoEscenarios/VentanaAtajoEscenarios.h"

#include "Juego/Animacion/GestorAnimacionesGRL.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Animacion/GestorLibreriasGRL.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "LibreriaGrafica/GEModoVideo.h"
#include "Pantalla/Caras/LibreriaSecuencias3d.h"
#include "Pantalla/Interfaz/TablasComando.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/ManejadorModal.h"
#include "Pantalla/Interfaz/VentanaInventario.h"
#include "Pantalla/Interfaz/VentanaPeticionInventario.h"
#include "Juego/Mision/AjustesMision.h"
#include "Juego/Mision/FicheroOpcional.h"
#include "Juego/Mision/GestorChichinabos.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/TablaIconos.h"
#include "Juego/Motores/VehiculoComun.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Juego/Sonidos/SonidosPasos.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/Coleccionario.h"
#include "Pantalla/SupraInterfaz/ServiciosEscenaJuego.h"
#include "Pantalla/SupraInterfaz/ServiciosSonidosJuego.h"
#include "Pantalla/SupraInterfaz/ServiciosManualJuego.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/TemblorVisores.h"
#include "Pantalla/SupraInterfaz/VentanaBotonesVisor.h"
#include "Pantalla/SupraInterfaz/VentanaManual.h"
#include "Pantalla/SupraInterfaz/VisoresGrupoJuego.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "EngineGrafico/GEDibujante3D.h"
#include "EngineGrafico/GEOndasAgua.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/SupraInterfaz/OrdenesTeclado.h"
#include "Pantalla/SupraInterfaz/PintorSonidos.h"
#include "Juego/Sonidos/GestorMusica.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_Ventana.h"
#include "utils/DocumentoMsb.h"
#include "utils/MacrosMsb.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"
#include "utils/TablaCadenas.h"

#include <cstdio>
#include <cstring>

SupraInterfaz* g_SupraInterfaz = nullptr;
VentanaInventario* g_VentanaInventario = nullptr;
VentanaManual* g_VentanaManual = nullptr;
// Set to the screen's own cadenasMision when a mission loads. Whoever clears it compares first, so
// that a table put there by someone else stays.
TablaCadenas* g_TablaCadenasMision = nullptr;

namespace {

// The frames during which the press the system reports after a double click is swallowed.
constexpr int32_t kVentanaDobleClick = 5;
// Bits of an event's type that tell its family. OnEventoRaton tests them in the order mouse, key,
// notification, and the first that matches decides the route.
constexpr uint32_t kEventoRaton = 0x200, kEventoTecla = 0x100, kEventoNotificacion = 0x400;

// The destination must have room for kMaxTexto + 1 characters: a longer text is cut there and
// still ends in a zero. A null origin gives an empty text.
void CopiaTexto(char* destino, const char* origen) {
    std::snprintf(destino, SupraInterfaz::kMaxTexto + 1, "%s", origen ? origen : "");
}

// A step of the mission load, finished.
void Progreso(int32_t paso) {
    if (ServiciosPartida* s = GetServiciosPartida()) s->Progreso(PROGRESO_MISION, paso, 100);
}

// A document's owner: frees it through the parser.
struct Documento {
    DocumentoMsb* doc = nullptr;
    ~Documento() {
        // Runs on every way out of LoadMision, so nodes taken from Raiz() must not be kept beyond
        // that call. Without a parser the document is left alone.
        if (doc && g_ParserMsb) g_ParserMsb->FreeDocumento(doc);
    }
    const NodoMsb* Raiz() const { return doc ? doc->GetRaiz() : nullptr; }
};

} // namespace

namespace {

// The noises' ripple frames of the running mission (one game screen at a time).
std::unique_ptr<GEOndasAgua> ondasMision;

// Does nothing when the ripples already exist. The object is registered even when Init fails, and
// then it simply holds no loaded frames.
void CreaOndasMision() {
    if (ondasMision) return;
    ondasMision = std::make_unique<GEOndasAgua>();
    // Without "ONDAS.GRL" the noises draw no ripple.
    if (ondasMision->Init() == 0) ondasMision->Carga();
    SetOndasAgua(ondasMision.get());
}

void LiberaOndasMision() {
    // Unregisters before freeing, and only when the registered ripples are these, so nobody is
    // left with a pointer to a freed object.
    if (GetOndasAgua() == ondasMision.get()) SetOndasAgua(nullptr);
    ondasMision.reset();
}

} // namespace

// Accepts a plain name of 1 to 64 characters that can be joined to a mission path. "TEXTOS.STR"
// passes; "..", "A/B" and "C:A" do not, since they would lead out of the mission's folder.
bool IsNombreMisionValido(const char* texto) {
    if (!texto || !*texto || std::strlen(texto) > 64) return false;
    if (std::strstr(texto, "..")) return false;
    for (const char* p = texto; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') return false;
    return true;
}

// These helpers live as long as the screen, while a mission's objects come and go with each load.
// The animations are built on *libreriasGrl, so that member has to be constructed first. The
// lambda reads vueltas when it is called, which gives the scene services the current tick and not
// the one at construction.
SupraInterfaz::SupraInterfaz()
    : serviciosManual(std::make_unique<ServiciosManualJuego>(*this)),
      libreriasGrl(std::make_unique<GestorLibreriasGRL>()),
      animacionesGrl(std::make_unique<GestorAnimacionesGRL>(*libreriasGrl)),
      serviciosEscena(std::make_unique<ServiciosEscenaJuego>(*libreriasGrl, [this] { return uint32_t(vueltas); })),
      serviciosSonidos(std::make_unique<ServiciosSonidosJuego>(*this)),
      visoresGrupo(std::make_unique<VisoresGrupoJuego>(*this)) {}

// Libera does the real work. The comparisons after it clear a global only while it still points to
// this screen's object, so another owner's registration survives.
SupraInterfaz::~SupraInterfaz() {
    Libera();
    if (&GetVisoresGrupo() == visoresGrupo.get()) SetVisoresGrupo(nullptr);
    if (g_Mundo == mundoMision.get()) g_Mundo = nullptr;
    if (g_TablaCadenasMision == cadenasMision.get()) g_TablaCadenasMision = nullptr;
}

// Closes the mission if one is loaded, then releases the screen's lasting helpers. Those last
// steps repeat part of CierraMision on purpose of reach: they also have to run when no mission is
// loaded, and they can be repeated without effect.
void SupraInterfaz::Libera() {
    atajoEscenarios.reset();
    if (misionCargada) {
        CierraMision();
        // CierraMision does not touch this flag; whoever calls it on a loaded mission has to lower
        // it, or the next call would close the mission again.
        misionCargada = 0;
    }
    if (GetAnimacionesRepresentacion() == animacionesGrl.get()) SetAnimacionesRepresentacion(nullptr);
    SetSelloRepresentaciones(-1);
    animacionesGrl->Libera();
    serviciosEscena->Retira();
    serviciosSonidos->Retira();
    libreriasGrl->Libera();
    VaciaOverlaysLista(overlays, kTrazaDePantalla);
    pintorSonidos.reset();
}

// Closes the mission but keeps the screen ready for another LoadMision; a second call finds the
// flag down and returns.
void SupraInterfaz::TerminaMision() {
    if (!misionCargada) return;
    CierraMision();
    misionCargada = 0;
}

void SupraInterfaz::LiberaDespachador() {
    if (despachador) despachador->Libera();
    despachador.reset();
}

int SupraInterfaz::DaOrden(Bicho* bicho, const Orden& orden) {
    // Before a load and after a close there is no dispatcher, and the order is dropped with a 0.
    return despachador ? despachador->DaOrden(bicho, orden) : 0;
}

// Puts the per-mission state back to its starting values before a load. It does not release the
// world, the texts or the collection: CierraMision does that, and LoadMision calls it first when a
// mission is loaded. A new per-mission field needs its starting value here, or it carries over
// into the next mission.
void SupraInterfaz::ResetMision() {
    macros.reset();
    LiberaDespachador();
    // The exchange windows hang from the window tree, so they are detached before gestorVentanas
    // goes.
    CierraPopUpIntercambio(true);
    CierraPopUpIntercambio(false);
    gestorVentanas.reset();
    gestorInterfaz.reset();
    gestorVisores.reset();
    graficosTerminal.reset();
    graficosCaras.reset();
    musica.reset();
    if (g_TablaIconosMision == tablaIconos.get()) g_TablaIconosMision = nullptr;
    tablaIconos.reset();
    ajustes.reset();
    moduloIniciado = 0;
    misionFracasada = 0;
    textoFracaso.clear();
    tutorial.clear();
    contornoLupa = parapeto = nullptr;
    ratonVisores = controlCamara = dibujoActivo = 1;
    nombreMision[0] = directorioMision[0] = ficheroCadenas[0] = manualLibreta[0] = '\0';
    libreta = RegistroLibreta{};
    ventanaBotones = nullptr;
    pausaSentidos = focoDrama = rectFoco = bloqueoCamara = 0;
    posRaton[0] = posRaton[1] = 0;
    cuentaActiva = 0;
    cuentaMinutos = cuentaSegundos = cuentaDecimas = cuentaSubTick = cuentaEvento = 0;
    vueltas = 0;
    dobleClickIzq = dobleClickDcho = 0;
    overlay3 = 0;
    estado = 0;
    escenarioMarcado = -1;
    contadorDibujo = 0;
    idElemento = -1;
    camaraInicio = RegistroCamara{};
    camaraDefecto = RegistroCamara{};
    frameRate = 25;
    // Paired with the Free in CierraMision.
    TablaTrazasHuesos::Init();
}

void SupraInterfaz::CreaPintorSonidos() {
    if (!pintorSonidos) pintorSonidos = std::make_unique<PintorSonidos>();
}

// Takes the mission down in an order where users go before what they use. LoadMision also calls it
// after a failed load, when just some of the objects exist, so each step has to cope with a
// missing one. It leaves misionCargada to its caller.
void SupraInterfaz::CierraMision() {
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->MisionCerrada();
    // Withdrawn first, so that nothing asks for group viewers while the viewers are being taken
    // apart.
    if (&GetVisoresGrupo() == visoresGrupo.get()) SetVisoresGrupo(nullptr);
    pintorSonidos.reset();
    serviciosEscena->VaciaSalpicaduras();
    LiberaOndasMision();
    ReiniciaTemblorVisores();
    if (musica) musica->Libera();
    musica.reset();
    // The global is cleared before the object is freed; the same pattern serves the string table,
    // the icon table and the world below.
    if (g_Coleccionario == coleccionario.get()) g_Coleccionario = nullptr;
    coleccionario.reset();
    // The viewers' state kept for the manual window belongs to this mission and must not be
    // restored into the next one.
    serviciosManual->LiberaVisoresGuardados();
    CierraPopUpIntercambio(true);
    CierraPopUpIntercambio(false);
    gestorInterfaz.reset();
    // The viewers leave the window tree before the tree goes.
    gestorVisores.reset();
    graficosTerminal.reset();
    graficosCaras.reset();
    if (g_TablaCadenasMision == cadenasMision.get()) g_TablaCadenasMision = nullptr;
    cadenasMision.reset();
    secuencias3d.reset();
    if (g_TablaIconosMision == tablaIconos.get()) g_TablaIconosMision = nullptr;
    tablaIconos.reset();
    VaciaOverlaysLista(overlays, kTrazaDePantalla);
    overlay3 = 0;
    ReiniciaTrazasPantalla();
    TablaTrazasHuesos::Free();
    // Destroy takes the window tree down while the manager still exists; the reset then frees the
    // manager itself.
    if (gestorVentanas) gestorVentanas->Destroy();
    gestorVentanas.reset();
    // A plain pointer into the window tree that has just gone, so it must not outlive it.
    ventanaBotones = nullptr;
    // Orders are given to characters of the world, so the dispatcher is released while those
    // characters still exist.
    LiberaDespachador();
    // g_Mundo is already null while the world is being destroyed: code that runs from its
    // destructors and checks the global sees no world.
    if (g_Mundo == mundoMision.get()) g_Mundo = nullptr;
    mundoMision.reset();
    moduloIniciado = 0;
    ajustes.reset();
    tutorial.clear();
    LiberaGraficosAnimacion();
    LiberaBitmapsEngine2();
    if (GetAnimacionesRepresentacion() == animacionesGrl.get()) SetAnimacionesRepresentacion(nullptr);
    SetSelloRepresentaciones(-1);
    // The animations work on libreriasGrl and are released before it; the scene and sound services
    // are withdrawn in between.
    animacionesGrl->Libera();
    serviciosEscena->Retira();
    serviciosSonidos->Retira();
    libreriasGrl->Libera();
}

// Fills r from the node and returns 0, or 1 when there is no node or the ESC tag falls back to its
// default. The world has to be loaded already, since the scenario's name is turned into an index
// through g_Mundo; without a world the index is -1.
int SupraInterfaz::LoadCamara(const NodoMsb* nodo, RegistroCamara& r) {
    r = RegistroCamara{};
    if (!nodo) return 1;
    nodo->GetVector3Tag("XYZ", r.x, r.y, r.z, 0.0f, 0.0f, 0.0f);
    r.camara = nodo->GetIntTag("CAMARA", -1);
    // FLT_MAX marks an inclination or angle that the file does not give, as 0 could be a real
    // value.
    r.inclinacion = nodo->GetFloatTag("INCLINACION", FLT_MAX);
    r.angulo = nodo->GetFloatTag("ANGULO", FLT_MAX);
    char escenario[256];
    int32_t defecto = 0;
    nodo->GetCadenaTagEx("ESC", escenario, sizeof escenario, &defecto, "Desconocido");
    r.escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(escenario) : -1;
    return defecto ? 1 : 0;
}

// The notebook is optional: without a node the record stays as ResetMision left it, and the result
// is 0 in either case.
int SupraInterfaz::LoadLibreta(const NodoMsb* l) {
    if (!l) return 0;
    l->GetCadenaTag("BMP", libreta.bmp, sizeof libreta.bmp, "");
    libreta.offsetX = l->GetIntTag("OFFSETXMAPA", 0);
    libreta.offsetY = l->GetIntTag("OFFSETYMAPA", 0);
    // Loads the notebook's own graphics into the terminal's set ahead of its first use. In mission
    // folder "NORTE" a BMP of "HOJA" gives DATA\MISIONES\NORTE\HOJA.GRL.
    if (libreta.bmp[0] && graficosTerminal) {
        char ruta[600];
        std::snprintf(ruta, sizeof ruta, "DATA\\MISIONES\\%s\\%s.GRL", directorioMision, libreta.bmp);
        graficosTerminal->GetLibreria(ruta);
    }
    if (const NodoMsb* p0 = l->FindTag("P0"))
        p0->GetParIntTag("LIBRETA", libreta.libretaP0[0], libreta.libretaP0[1], 0, 0);
    // Two reference points tie the notebook's map to the world: each has a position on the page,
    // and P1 adds a world X.
    if (const NodoMsb* p1 = l->FindTag("P1")) {
        p1->GetParIntTag("LIBRETA", libreta.libretaP1[0], libreta.libretaP1[1], 0, 0);
        libreta.mundoX = p1->GetIntTag("MUNDO_X", 0);
    }
    return 0;
}

int SupraInterfaz::InitBuscadores() {
    // The path-search pools come with path finding; the world has nothing to size them from yet.
    return 0;
}

// Reads the mission's texts, also into a table that already exists, so they can be read again
// during a mission. Returns 0 when the mission names no string file and 1 when the file cannot be
// read.
int SupraInterfaz::RecargaTextos(const char* rutaBase) {
    if (!ficheroCadenas[0]) return 0;
    if (!g_TablaCadenasMision) {
        cadenasMision = std::make_unique<TablaCadenas>();
        g_TablaCadenasMision = cadenasMision.get();
    }
    char ruta[600];
    // The two parts are joined as they are, so rutaBase has to end in its separator, as the path
    // LoadMision builds does.
    std::snprintf(ruta, sizeof ruta, "%s%s", rutaBase ? rutaBase : "", ficheroCadenas);
    return g_TablaCadenasMision->Load(ruta) != 0 ? 1 : 0;
}

// Loads a mission and returns 0, or 1 with everything taken down again. The steps share the flag
// fallo: once it is set, the later steps that need a sound load are skipped, and the end of the
// method closes what had been made. Any mission already loaded is closed first, even if the new
// one then fails.
int SupraInterfaz::LoadMision(const char* directorio, const char* nombre) {
    if (misionCargada) {
        CierraMision();
        misionCargada = 0;
    }
    ResetMision();
    SonidosPasos::Clear();
    bool fallo = false;
    // One macro table serves both the .MIS document and its base document; it is needed during the
    // load alone and goes at the end.
    macros = std::make_unique<TablaMacros>();
    ServiciosPantalla* servicios = GetServiciosPantalla();
    if (servicios) servicios->EmpiezaProgresoMision(directorio, nombre);

    Documento mision, base;
    char rutaBase[600] = {};
    // Both names become parts of a path, so they are checked before any file is touched. For
    // "NORTE" and "UNO" the file read is DATA\MISIONES\NORTE\UNO.MIS.
    if (!IsNombreMisionValido(directorio) || !IsNombreMisionValido(nombre)) {
        fallo = true;
    } else {
        CopiaTexto(directorioMision, directorio);
        CopiaTexto(nombreMision, nombre);
        std::snprintf(rutaBase, sizeof rutaBase, "DATA\\MISIONES\\%s\\", directorioMision);
        char ruta[700];
        std::snprintf(ruta, sizeof ruta, "%s%s.MIS", rutaBase, nombreMision);
        if (g_ParserMsb) mision.doc = g_ParserMsb->LoadFichero(ruta, macros.get());
        Progreso(0);
        fallo = !mision.Raiz();
    }
    const NodoMsb* raiz = mision.Raiz();
    if (!fallo) {
        // The objects and their globals are set up before any section is read, because the loaders
        // reach them through the globals: LoadCamara, for one, looks up scenarios in g_Mundo.
        cadenasMision = std::make_unique<TablaCadenas>();
        g_TablaCadenasMision = cadenasMision.get();
        mundoMision = std::make_unique<Mundo>();
        g_Mundo = mundoMision.get();
        despachador = std::make_unique<DespachadorOrdenes>();
        despachador->Init();
        SetEnfoqueTransfer(EnfocaBichoReferencia);
        gestorInterfaz = std::make_unique<GestorInterfaz>();
        SetConsultasInterfaz(gestorInterfaz.get());
        gestorVisores = std::make_unique<GestorVisores>();
        graficosTerminal = std::make_unique<GestorLibreriasGraficas>();
        graficosCaras = std::make_unique<GestorLibreriasGraficas>();
        gestorVentanas = std::make_unique<GestorVentanas>();
        musica = std::make_unique<GestorMusica>();
        tablaIconos = std::make_unique<TablaIconos>();
        g_TablaIconosMision = tablaIconos.get();
        libreriasGrl->Init();
        serviciosEscena->Instala();
        serviciosSonidos->Instala();
        CreaOndasMision();
        animacionesGrl->Init();
        SetAnimacionesRepresentacion(animacionesGrl.get());
        // The second set is not activated when the first fails. Missing graphics do not set fallo
        // here; they just skip the notebook manual and the string file's name below.
        const bool faltaGraficos = graficosTerminal->Activa() != 0 || graficosCaras->Activa() != 0;
        moduloIniciado = 1;
        char bas[260] = {};
        raiz->GetCadenaTag("BAS", bas, sizeof bas, "");
        // The base document is optional. Its MUNDO is handed to the world next to the mission's
        // own, and its LIBRETA is used when the mission has none.
        if (bas[0] && g_ParserMsb && IsNombreMisionValido(bas)) {
            char ruta[700];
            std::snprintf(ruta, sizeof ruta, "%s%s", rutaBase, bas);
            base.doc = g_ParserMsb->LoadFichero(ruta, macros.get());
        }
        ajustes = std::make_unique<AjustesMision>();
        ajustes->Reset();
        ajustes->Load(raiz->FindTag("BRIEFING"));
        char texto[260] = {};
        raiz->GetCadenaTag("TUTORIAL", texto, sizeof texto, "");
        tutorial = texto;
        if (servicios) servicios->SetInvisibleMision(raiz->GetBoolTag("INVULNERABLE_INVISIBLE", false));
        if (!faltaGraficos) {
            raiz->GetCadenaTag("MANUAL_LIBRETA", manualLibreta, sizeof manualLibreta, "");
            if (manualLibreta[0]) {
                char ruta[700];
                std::snprintf(ruta, sizeof ruta, "%s%s", rutaBase, manualLibreta);
                CompruebaFicheroOpcional("MANUAL_LIBRETA", ruta);
            }
            const NodoMsb* ficheros = raiz->FindTag("FICHEROS");
            if (ficheros) ficheros->GetCadenaTag("STR", ficheroCadenas, sizeof ficheroCadenas, "");
            // A name that is not a plain file name counts as no string file: the load goes on
            // without texts. A named file that cannot be read does fail the load.
            if (!IsNombreMisionValido(ficheroCadenas)) ficheroCadenas[0] = '\0';
        }
        if (ficheroCadenas[0] && RecargaTextos(rutaBase) != 0) {
            std::fprintf(stderr, "kstv2: the mission's string file %s%s cannot be read\n", rutaBase, ficheroCadenas);
            fallo = true;
        }
    }
    // The mission's own notebook wins over the base document's.
    if (raiz) {
        const NodoMsb* nodoLibreta = raiz->FindTag("LIBRETA");
        if (!nodoLibreta && base.Raiz()) nodoLibreta = base.Raiz()->FindTag("LIBRETA");
        LoadLibreta(nodoLibreta);
    }
    if (!fallo && gestorVentanas && gestorVentanas->Init() != 0) fallo = true;
    V_Ventana* raizVentanas = nullptr;
    // Only a started window manager frees its root: a failed load makes none.
    if (gestorVentanas && !fallo) {
        // 640 by 480 stands when there is no application service, no window or no width.
        int32_t ancho = 640, alto = 480;
        if (GEModoVideo modo; servicios && servicios->GetModoVideo(modo) && modo.ancho > 0) {
            ancho = modo.ancho;
            alto = modo.alto;
        }
        // The root goes to the window manager and the button window to the root, so neither is
        // freed here; ventanaBotones remains as a plain pointer for the viewers.
        raizVentanas = new V_Ventana;
        GERectangulo r{0, 0, ancho, alto};
        raizVentanas->Init(0, "RAIZ JUEGO", &r);
        gestorVentanas->SetRaiz(raizVentanas);
        ventanaBotones = new VentanaBotonesVisor;
        ventanaBotones->Init(r);
        raizVentanas->AddHija(ventanaBotones);
    }
    if (graficosTerminal) {
        const bool consola = servicios && servicios->IsInterfazConsolas();
        graficosTerminal->GetLibreria(consola ? "DATA\\INTERFAZ\\TERMINALCONSOLA.GRL" : "DATA\\INTERFAZ\\TERMINAL.GRL");
    }
    if (graficosCaras) graficosCaras->GetLibreria("DATA\\INTERFAZ\\CARASSELECC.GRL");
    // The animators of the world read below load their representations from here.
    InitGraficosAnimacion();
    // The models' work images live as long as the mission (a drawer makes them if this fails).
    CreaBitmapsEngine();
    Progreso(1);

    // The mission must have a MUNDO section. The base's section may be null, and it is passed on
    // as such.
    if (!fallo) {
        const NodoMsb* mundo = raiz->FindTag("MUNDO");
        const NodoMsb* mundoBase = base.Raiz() ? base.Raiz()->FindTag("MUNDO") : nullptr;
        fallo = !mundo || g_Mundo->LoadMision(mundo, mundoBase, rutaBase) != 0;
    }
    // The cameras come after the world because their scenarios are looked up by name in it. Both
    // sections may be missing, but one that is present and cannot be read fails the load.
    if (!fallo && raiz->FindTag("VISORES")) fallo = LoadCamaraVisores(raiz->FindTag("VISORES")) != 0;
    if (!fallo && raiz->FindTag("VISOR_POR_DEFECTO"))
        fallo = LoadCamaraDefecto(raiz->FindTag("VISOR_POR_DEFECTO")) != 0;
    if (!fallo) {
        // The viewers get their parent window and the button window before Load creates them.
        gestorVisores->SetRaiz(raizVentanas);
        gestorVisores->SetVentanaBotones(ventanaBotones);
        fallo = gestorVisores->Load(&camaraInicio) != 0;
        // The world's first tick already asks which scenarios are shown, drawn or not: the showers
        // and smoke that run only while seen step alike in a loaded game and an undrawn run.
        if (!fallo && g_Mundo && g_Mundo->gestorEscenarios)
            g_Mundo->gestorEscenarios->fuenteVisibles = gestorVisores.get();
    }
    // From here on each section runs only if the earlier ones succeeded, so the objects it uses
    // are known to exist.
    if (!fallo) fallo = musica->Carga(raiz->FindTag("MUSICA")) != 0;
    // The world's sounds play at the options' effects volume.
    if (GestorSndFis* snd = !fallo && g_Mundo && g_Opciones ? g_Mundo->GetGestorSndFis() : nullptr)
        snd->SetVolumenGeneral(g_Opciones->volEfectosJuego);
    if (!fallo) {
        secuencias3d = std::make_unique<LibreriaSecuencias3d>(graficosCaras.get());
        secuencias3d->Load(true);
        // The panels' faces look their sequences up in this table.
        InitTablaSecuenciasCara(secuencias3d.get());
    }
    if (!fallo) {
        coleccionario = std::make_unique<Coleccionario>();
        fallo = coleccionario->Init() != 0;
        if (!fallo) {
            coleccionario->LoadPaginas(raiz->FindTag("COLECCIONARIO"));
            // A piece shows once the running mission's collectable of its number was taken.
            coleccionario->isConseguido = [](int32_t id) {
                // Looks the mission up at each question instead of capturing it, so after the
                // mission is closed the answer is false.
                const GestorChichinabos* c =
                    g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetGestorChichinabos() : nullptr;
                return c && c->IsConseguido(id) != 0;
            };
            g_Coleccionario = coleccionario.get();
        }
    }
    if (!fallo) {
        const NodoMsb* interfaz = raiz->FindTag("INTERFAZ");
        // The interface gets the address of the screen's own notebook record, which LoadLibreta
        // has filled by now; it must be set before Load and LoadTerminal run.
        gestorInterfaz->libretaTerminal = &libreta;
        if (raizVentanas)
            gestorInterfaz->SetVentanasTerminal(raizVentanas, graficosTerminal.get(), raizVentanas->rect.ancho,
                                                raizVentanas->rect.alto);
        // The order matters: the section is read first and the terminal after it, and the first
        // failure stops the rest. A mission without INTERFAZ fails.
        fallo = !interfaz || gestorInterfaz->Load(interfaz) != 0 || gestorInterfaz->LoadTerminal() != 0;
    }
    if (!fallo) {
        contornoLupa = graficosTerminal->FindGrafico("CONTORNOLUPA");
        parapeto = graficosTerminal->FindGrafico("PARAPETO");
        fallo = tablaIconos->Load(graficosTerminal.get()) != 0;
        CargaSonidosPasos();
        CargaLimitesInventario();
    }
    if (!fallo) fallo = InitBuscadores() != 0;
    if (!fallo) {
        // Viewers start when nothing can fail any more; the flag goes up right after, and it alone
        // decides below whether the load is kept or undone.
        gestorVisores->Arranca();
        misionCargada = 1;
        SetVisoresGrupo(visoresGrupo.get());
        if (g_Opciones && g_Opciones->pintarSonidos) CreaPintorSonidos();
    }
    // A load that stopped half way is undone here, whatever it had reached.
    if (!misionCargada) CierraMision();
    // Needs no check of the result: after a failed load CierraMision has already cleared g_Mundo.
    if (g_Mundo) g_Mundo->PostCarga();
    // Reached on success and on failure alike, so the progress screen opened at the start is
    // closed in both cases.
    if (servicios) servicios->TerminaProgreso();
    macros.reset();
    return misionCargada ? 0 : 1;
}

// Starts a countdown or replaces the running one. An evento of 0 means that nothing is raised at
// the end.
void SupraInterfaz::SetCuentaAtras(int32_t minutos, int32_t segundos, int32_t decimas, int32_t evento) {
    cuentaActiva = 1;
    cuentaMinutos = minutos;
    cuentaSegundos = segundos;
    cuentaDecimas = decimas;
    cuentaEvento = evento;
}

// With no countdown running the result is false and the three outputs keep what the caller had in
// them.
bool SupraInterfaz::GetCuentaAtras(int32_t& minutos, int32_t& segundos, int32_t& decimas) const {
    if (!cuentaActiva) return false;
    minutos = cuentaMinutos;
    segundos = cuentaSegundos;
    decimas = cuentaDecimas;
    return true;
}

void SupraInterfaz::AvanzaCuentaAtras() {
    if (!cuentaActiva) return;
    if (cuentaSubTick < 2) {
        ++cuentaSubTick;
        return;
    }
    cuentaSubTick = 0;
    if (cuentaDecimas > 0) {
        --cuentaDecimas;
    } else if (cuentaSegundos > 0) {
        cuentaDecimas = 9;
        --cuentaSegundos;
    } else if (cuentaMinutos > 0) {
        cuentaDecimas = 9;
        cuentaSegundos = 59;
        --cuentaMinutos;
    } else {
        // The countdown is switched off before the event is raised, so an event that starts a new
        // countdown does not have it cancelled here.
        cuentaActiva = 0;
        // At zero the countdown raises its event through the mission.
        if (cuentaEvento != 0) {
            ultimoEventoCuenta = cuentaEvento;
            if (g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(cuentaEvento);
        }
    }
}

// One frame of the game. With puedeTick the world steps once; the windows, interface, viewers,
// music and icons advance either way, which keeps the screen alive while the world waits.
void SupraInterfaz::Update(int puedeTick) {
    // A run held to a number of ticks stands still once they are spent, the screen as the world;
    // a frame in which the world does not tick (a network turn still waited for) takes none.
    if (ServiciosPantalla* s = GetServiciosPantalla(); s && !(puedeTick ? s->ConsumeTick() : s->HayTicks())) return;
    // Counted in frames and not in world ticks, so the double-click window also runs out while the
    // world is held.
    if (dobleClickIzq > 0) --dobleClickIzq;
    if (dobleClickDcho > 0) --dobleClickDcho;
    // Stepping, the world waits while the screen goes on (viewers, windows, interface).
    if (puedeTick && GetServiciosPantalla() && !GetServiciosPantalla()->TomaPasoMundo()) puedeTick = 0;
    if (puedeTick) {
        // What the world reads of the screen is set before its tick.
        EstadoPartida& partida = GetEstadoPartida();
        // vueltas goes up after the world's tick, so the first tick of a mission runs with cuadro
        // 0.
        partida.cuadro = vueltas;
        partida.percepcionCongelada = IsPercepcionCongelada();
        ServiciosPantalla* servicios = GetServiciosPantalla();
        if (servicios) servicios->AntesTickMundo();
        if (g_Mundo) g_Mundo->Actualiza();
        // Raised before the splashes advance, so the tick count they can read through the scene
        // services is already the new one.
        ++vueltas;
        serviciosEscena->AvanzaSalpicaduras();
        if (servicios) servicios->TrasTickMundo();
        // Inside the tick branch, so the countdown stops whenever the world does.
        AvanzaCuentaAtras();
    }
    if (gestorVentanas) gestorVentanas->Update();
    if (gestorInterfaz) gestorInterfaz->Update();
    if (gestorVisores) gestorVisores->Update();
    AvanzaTemblorVisores();
    if (musica) musica->Update();
    if (tablaIconos) tablaIconos->Avanza();
    if (ajustes) ajustes->LanzaPendiente();
    if (atajoEscenarios) atajoEscenarios->Update(*this);
}

// Prepares viewers and world, draws the window tree, then the screen traces and the developer
// letters, which therefore lie on top.
void SupraInterfaz::Draw(GEAreaDibujo& area) {
    if (!dibujoActivo) return;
    ++contadorDibujo;
    // A new stamp per draw marks what belongs to this frame; -1 is put back when the mission
    // closes.
    SetSelloRepresentaciones(contadorDibujo);
    if (gestorVisores) gestorVisores->PreparaDibujo();
    // Kept in a local so that PreparaDibujo and TerminaDibujo are called on the same world.
    Mundo* mundo = g_Mundo;
    if (mundo) {
        if (mundo->gestorEscenarios) mundo->gestorEscenarios->fuenteVisibles = gestorVisores.get();
        mundo->PreparaDibujo();
    }
    if (gestorVentanas) gestorVentanas->Draw(area);
    if (g_PaseTrazasPantalla) g_PaseTrazasPantalla(area, *this);
    if (const ServiciosPantalla* s = GetServiciosPantalla()) DibujaLetrasDesarrollo(area, s->GetLetrasDesarrollo());
    if (mundo) mundo->TerminaDibujo();
}

// Draws a letter for each bit set. The heights count up from the bottom edge: on a screen 480
// high, letras 5 (1 + 4) puts "I" at 20, 445 and "V" at 20, 430.
void SupraInterfaz::DibujaLetrasDesarrollo(GEAreaDibujo& area, uint32_t letras) {
    if (!letras) return;
    int32_t ancho = 0, alto = 0;
    GetTamanoPaginas(ancho, alto);
    const struct {
        uint32_t bit;
        int32_t x, y;
        const char* letra;
    } kLetras[] = {
        {ServiciosPantalla::LETRA_INVULNERABLE, 20, 35, "I"}, {ServiciosPantalla::LETRA_PROTAS, 30, 50, "K"},
        {ServiciosPantalla::LETRA_INVISIBLE, 20, 50, "V"},    {ServiciosPantalla::LETRA_CONTROLABLES, 20, 65, "C"},
        {ServiciosPantalla::LETRA_CUBIERTO, 20, 80, "A"},
    };
    const uint16_t rojo = area.GetColor(255, 0, 0);
    for (const auto& l : kLetras)
        if (letras & l.bit) area.DrawTextoSistema(l.x, alto - l.y, rojo, 0, l.letra);
}

// Routes mouse, key and notification events to the window tree. Mouse events always return false;
// key events return what the tree answers; of the notifications, just a press taken by the
// keyboard orders' mode returns true.
bool SupraInterfaz::OnEventoRaton(const EventoInput& e) {
    if (e.tipo & kEventoRaton) {
        // The count starts at 5 and Update takes one off per frame. Until it reaches 0, a press of
        // the same button is swallowed; moving the mouse clears both counts at once.
        if (e.tipo == EVT_IZQ_DOBLE) dobleClickIzq = kVentanaDobleClick;
        if (e.tipo == EVT_DCHO_DOBLE) dobleClickDcho = kVentanaDobleClick;
        if (e.tipo == EVT_RATON_MOVIDO) dobleClickIzq = dobleClickDcho = 0;
        const bool tragado =
            (e.tipo == EVT_IZQ_ABAJO && dobleClickIzq > 0) || (e.tipo == EVT_DCHO_ABAJO && dobleClickDcho > 0);
        if (!tragado && gestorVentanas) gestorVentanas->OnMouse(0, e);
        return false;
    }
    if (e.tipo & kEventoTecla) return gestorVentanas && gestorVentanas->OnKey(0, e);
    if (e.tipo & kEventoNotificacion) {
        // The windows are told of every notification before the pad handling can return early.
        if (gestorVentanas) gestorVentanas->Notifica(0, e);
        if (e.tipo == EVT_USUARIO_PULSA && OrdenesTeclado::OnEventoModo(e)) return true;
        // The rest of the pad goes to the pad interface, when the interface has one.
        if ((e.tipo == EVT_USUARIO_PULSA || e.tipo == EVT_USUARIO_SUELTA) && gestorInterfaz)
            gestorInterfaz->OnEventoPad(e);
    }
    return false;
}

bool SupraInterfaz::OnEventoTecla(const EventoInput& e) {
    // Mapped actions go to the interface first, then to the keyboard orders.
    if (e.tipo == EVT_ACCIONES && gestorInterfaz && gestorInterfaz->cargado) gestorInterfaz->OnAccionesInput(e);
    // Zoom keys without a held state (Page Up, Page Down, the wheel) step the main viewer here.
    const bool zoom = gestorVisores && gestorVisores->OnAccionesZoom(e);
    // The zoom was worked out above, so Dispatch always runs and both get the event; either one
    // using it makes the result true.
    return OrdenesTeclado::Dispatch(e) || zoom;
}

// The root window is resized first, then the interface; the viewers come last, when the root
// already has its new rectangle.
void SupraInterfaz::OnCambioModoVideo(int32_t ancho, int32_t alto) {
    if (gestorVentanas && gestorVentanas->GetRaiz()) gestorVentanas->GetRaiz()->SetRect({0, 0, ancho, alto});
    if (gestorInterfaz) gestorInterfaz->SetTamanoPantalla(ancho, alto);
    if (gestorVisores) gestorVisores->OnCambioModoVideo();
}

void SupraInterfaz::NotificaModoVideo(const GEModoVideo& modo) { OnCambioModoVideo(modo.ancho, modo.alto); }

void SupraInterfaz::ActualizaHover() {
    if (gestorVentanas) gestorVentanas->ActualizaHover();
}

// Returns the viewers to how the mission opens: remembered views dropped, layout 0, the initial
// camera, then a refresh, and the music reset with them.
void SupraInterfaz::ReiniciaVisores() {
    if (!gestorVisores) return;
    gestorVisores->VaciaMemoriasVistas();
    gestorVisores->SetLayout(0, true, nullptr);
    gestorVisores->SetCamaraInicial(camaraInicio);
    gestorVisores->Refresca();
    if (musica) musica->Reset();
}

// overlay3 mirrors the presence of overlay 3 so that it can be tested without a search; AddOverlay
// and RemoveOverlay keep it in step with the list.
void SupraInterfaz::AddOverlay(int32_t id, int32_t valor) {
    AddOverlayLista(overlays, kTrazaDePantalla, id, valor);
    if (id == 3) overlay3 = 1;
}

bool SupraInterfaz::HasOverlay(int32_t id) const { return HasOverlayLista(overlays, id); }

void SupraInterfaz::RemoveOverlay(int32_t id) {
    RemoveOverlayLista(overlays, kTrazaDePantalla, id);
    if (id == 3) overlay3 = 0;
}

// Goes through AddOverlay and RemoveOverlay, not straight to the list, so that overlay3 follows.
void SupraInterfaz::ToggleOverlay(int32_t id) {
    if (HasOverlay(id))
        RemoveOverlay(id);
    else
        AddOverlay(id, 0);
}

void SupraInterfaz::ToggleOpcionOverlay(uint32_t bit) { ToggleOpcionOverlayLista(overlays, kTrazaDePantalla, bit); }

int32_t SupraInterfaz::GetCursor() const {
    // A modal handler of the interface gives the cursor while it holds the mouse.
    if (auto* m = gestorVentanas ? dynamic_cast<ManejadorModal*>(gestorVentanas->manejadorModal) : nullptr)
        return m->GetCursor();
    // Without a modal handler the window tree decides; with no tree the cursor is 0.
    return gestorVentanas && gestorVentanas->GetRaiz() ? gestorVentanas->GetRaiz()->GetCursor() : 0;
}

// Opens the request window or the other exchange window, replacing one of the same kind. The two
// kinds have separate owners and can be open together.
void SupraInterfaz::AbrePopUpIntercambio(bool peticion, Bicho* pide, Bicho* pedido, const char* nombreJugador) {
    CierraPopUpIntercambio(peticion);
    std::unique_ptr<PopUpIntercambio> v;
    if (peticion)
        v = std::make_unique<VentanaPeticionInventario>();
    else
        v = std::make_unique<VentanaPopUp2>();
    // On failure the new window is freed by its owner and never joins the tree; the earlier one
    // has already been closed.
    if (v->Create() != 0) return;
    v->SetBichos(pide, pedido);
    v->SetNombreJugador(nombreJugador);
    // The tree gets a plain pointer while ownership stays with this class, which is why closing
    // must detach the window first.
    if (V_Ventana* raiz = gestorVentanas ? gestorVentanas->GetRaiz() : nullptr) raiz->AddHija(v.get());
    if (peticion)
        ventanaPeticion.reset(static_cast<VentanaPeticionInventario*>(v.release()));
    else
        ventanaPopUp2.reset(static_cast<VentanaPopUp2*>(v.release()));
}

// Detaches the window from its parent before freeing it; otherwise the tree would go on updating
// and drawing a freed window. Does nothing when that kind is not open.
void SupraInterfaz::CierraPopUpIntercambio(bool peticion) {
    PopUpIntercambio* v = peticion ? static_cast<PopUpIntercambio*>(ventanaPeticion.get()) : ventanaPopUp2.get();
    if (!v) return;
    if (v->padre) v->padre->RemoveHija(v);
    v->Free();
    if (peticion)
        ventanaPeticion.reset();
    else
        ventanaPopUp2.reset();
}

void SupraInterfaz::SetTerminalVisible(bool visible) {
    if (gestorInterfaz) gestorInterfaz->SetTerminalVisible(visible);
}

void SupraInterfaz::SetInterfazVisores(bool visible) {
    if (gestorVisores) gestorVisores->interfazVisible = visible ? 1 : 0;
}

// Counts as visible when there is no interface manager.
bool SupraInterfaz::IsTerminalVisible() const { return gestorInterfaz ? gestorInterfaz->IsTerminalVisible() : true; }

void SupraInterfaz::SetCursorMundoVisible(uint8_t v) {
    if (gestorVisores) gestorVisores->SetCursorMundoVisible(v);
}

bool SupraInterfaz::GetFlagVisores() const { return gestorVisores && gestorVisores->scrollBordes; }

void SupraInterfaz::SetFlagVisores(bool v) {
    if (gestorVisores) gestorVisores->scrollBordes = v ? 1 : 0;
}

// The text belongs to ajustes, which is replaced on each load, so the pointer must not be kept
// from one mission to the next; without a mission it is null.
const char* SupraInterfaz::GetBriefing() const { return ajustes ? ajustes->GetInicial() : nullptr; }
