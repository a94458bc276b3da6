// The application manager.
#include "Main/GestorAplicacion.h"

#include "EngineGrafico/GEEfectoCuadrado.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjetoBanda.h"
#include "EngineGrafico/GEElementoVentana.h"
#include "EngineGrafico/PoolChunk3k.h"
#include "Juego/Mundo/AvisosVisores.h"
#include "Juego/Comportamientos/ComporInterruptor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Main/PantallaProgreso.h"
#include "Menus/Perfiles.h"
#include "Pantalla/AccionesInterfaz/GestorCursores.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Pantalla/Interfaz/GestorIntendencia.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/OverlayVisorOptico.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/VentanaInventario.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/GestorDrama.h"
#include "Pantalla/SupraInterfaz/ServiciosManualJuego.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/TemblorVisores.h"
#include "Pantalla/SupraInterfaz/VentanaManual.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Main/EstadoAyuda.h"
#include "Main/EstadoBriefing.h"
#include "Main/EstadoBriefingRed.h"
#include "Main/EstadoColeccionario.h"
#include "Main/EstadoFinMision.h"
#include "Main/EstadoImagen.h"
#include "Main/EstadoInterludio.h"
#include "Main/EstadoInventario.h"
#include "Main/EstadoInventarioRed.h"
#include "Main/EstadoJuego.h"
#include "Main/EstadoJuegoRed.h"
#include "Main/EstadoManual.h"
#include "Main/EstadoManualRed.h"
#include "Main/EstadoMenuJuego.h"
#include "Main/EstadoMenuJuegoRed.h"
#include "Desarrollo/PaseoDesarrollo.h"
#include "Desarrollo/PruebasDesarrollo.h"
#include "Main/EstadoMenuPrincipal.h"
#include "Main/EstadoPantallaPrueba.h"
#include "Main/EstadoPausa.h"
#include "Main/EstadoTutorial.h"
#include "Main/FuentesAplicacion.h"
#include "Main/PeticionAplicacion.h"
#include "Main/SelloVersion.h"
#include "Main/VentanaPrincipal.h"
#include "Menus/ListaMisiones.h"
#include "Red/ModoJuegoRed.h"
#include "Menus/SesionJuego.h"
#include "Plataforma/CajaMensaje.h"
#include "Sonido/FicherosGrabacion.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GrabadorInput.h"
#include "Sonido/MapeadorInput.h"
#include "Sonido/PausaSonidos.h"
#include "Sonido/ReproductorInput.h"
#include "Plataforma/Reloj.h"
#include "utils/ConfigFuentes.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/Memoria.h"
#include "utils/MensajePantalla.h"
#include "utils/MotivosAviso.h"
#include "utils/Opciones.h"
#include "utils/ParametrosGlobales.h"
#include "utils/Utilidades.h"
#include "utils/Servicio.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoUtf8.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Drives the application frame by frame. Update runs the pending request, if there is one, then
// the current state, and then settles the pointer; Draw paints the state and the pointer, then
// limits and measures the frame. Most Pide functions only store a request for the next Update,
// while CambiaEstado and the loading functions act at once. Loading a mission or a saved game
// replaces the global game screen, inventory window and manual window, with input off from
// NuevaSupraInterfaz until SetEntrada(true). Init has to succeed before any of this, since it
// creates the states.
GestorAplicacion* g_GestorAplicacion = nullptr;

namespace {
bool g_salirPedido = false;
bool g_capturaPedida = false;

// In developer mode a refused colour code is told once per text, with the text's tabs shown.
void AvisaColorTexto(const char* texto) {
    if (!g_GestorAplicacion || !g_GestorAplicacion->modoDesarrollo || !texto) return;
    static std::string ultimo;
    // Only the last refused text is remembered. One text drawn on every frame is reported once,
    // but two texts taking turns are reported each time.
    if (ultimo == texto) return;
    ultimo = texto;
    std::string visible;
    // The length is tested before each step and a tab adds two characters, so the copy can end at
    // 121 characters rather than 120.
    for (const char* p = texto; *p && visible.size() < 120; ++p)
        visible += *p == '\t' ? std::string("\\t") : std::string(1, *p);
    std::fprintf(stderr, "kstv2: colour code refused (a tab must be followed by three digits 0-9): \"%s\"\n",
                 visible.c_str());
    MuestraAviso("Colour code refused in \"%s\"", visible.c_str());
}
} // namespace

// Only the exact value 1 switches the log on; an unset variable or any other text leaves it off.
bool LogRollingPedido() {
    const char* v = std::getenv("KSTV2_LOGROLLING");
    return v && std::strcmp(v, "1") == 0;
}

void PideSalir() { g_salirPedido = true; }
bool IsSalirPedido() { return g_salirPedido; }
void OlvidaSalirPedido() { g_salirPedido = false; }
void PideCapturaPantalla() { g_capturaPedida = true; }
bool IsCapturaPedida() { return g_capturaPedida; }
// Reads and clears the request in one step, so one key press gives one screenshot. IsCapturaPedida
// only looks and leaves the request in place.
bool TomaCapturaPedida() {
    bool pedida = g_capturaPedida;
    g_capturaPedida = false;
    return pedida;
}

GestorAplicacion::~GestorAplicacion() {
    // The global is cleared only if it still points at this object's own member, which is about to
    // be destroyed with it.
    if (g_ListaMisionesRed == &listaMisionesRed) g_ListaMisionesRed = nullptr;
    SueltaServicios();
}

void GestorAplicacion::PideSalir() { ::PideSalir(); }

// Each service is withdrawn only while this manager is the one registered, so another manager that
// registered later keeps its place. The colour notice has no such test and is cleared in all
// cases.
void GestorAplicacion::SueltaServicios() {
    if (GetServiciosInput() == this) SetServiciosInput(nullptr);
    if (GetServiciosVentanas() == this) SetServiciosVentanas(nullptr);
    if (GetServiciosPartida() == this) SetServiciosPartida(nullptr);
    if (GetServiciosPantalla() == this) SetServiciosPantalla(nullptr);
    SetAvisoColorTexto(nullptr);
    serviciosMision_.Desinstala();
}

// Can be called again: a started manager is destroyed first. The services are registered before
// InitEstados, so they are in place while the states are created. The result is that of
// InitEstados, and nonzero means the manager did not start.
int GestorAplicacion::Init() {
    if (iniciado_) Destruye();
    // A new run does not inherit the last one's quit request.
    g_salirPedido = false;
    SetServiciosInput(this);
    SetServiciosVentanas(this);
    SetServiciosPartida(this);
    SetServiciosPantalla(this);
    SetAvisoColorTexto(AvisaColorTexto);
    serviciosMision_.Instala();
    // The interface's additional elements lock on a network client.
    GestorInterfaz::s_EsClienteRed = [] { return g_ModoJuegoRed && !g_ModoJuegoRed->SoyServidor(); };
    int n =
        g_ParametrosGlobales ? g_ParametrosGlobales->GetInt("GESTOR_APLICACION", "NUMEROMAXIMODERUNSINPINTAR", 24) : 24;
    // The setting is the highest number of updates in a row without drawing; 24 applies both when
    // there are no global parameters and when the key is missing.
    tiempos_.kMin = CalculaKminSalto(n);
    // A list that does not load leaves an empty campaign.
    auto* lista = new ListaMisiones;
    lista->Load();
    // Ownership of the list passes to the manager, which deletes it when another is set or in
    // Destruye.
    SetListaMisiones(lista);
    listaMisionesRed.Load();
    g_ListaMisionesRed = &listaMisionesRed;
    // Both stamps start from the same reading, so the first frame is timed from here and not from
    // zero.
    selloUltimoFrame_ = marcaLimitador_ = PlataformaContador();
    return InitEstados();
}

void GestorAplicacion::Destruye() {
    SetListaMisiones(nullptr);
    if (g_ListaMisionesRed == &listaMisionesRed) g_ListaMisionesRed = nullptr;
    listaMisionesRed.Free();
    // Libera runs only for a manager that finished InitEstados; a failed InitEstados has already
    // called it.
    if (iniciado_) Libera();
    // A request may be pending on a manager that never started.
    delete peticion_;
    peticion_ = nullptr;
    iniciado_ = false;
    SueltaServicios();
}

void GestorAplicacion::SetListaMisiones(ListaMisiones* lista) {
    // Without this test, setting the current list again would delete it and then keep the dangling
    // pointer.
    if (lista == listaMisiones_) return;
    delete listaMisiones_;
    listaMisiones_ = lista;
}

// Returns 1, the failure value, when there is no mapper to reload.
int GestorAplicacion::RecargaMapeo() { return mapeador_ ? mapeador_->Carga() : 1; }

void GestorAplicacion::Update() {
    // Adaptive framing needs a running single-player mission; none runs until the game screen exists.
    tiempos_.SetAdaptativo(false, GetFrameRate());
    // The game's state is published before the states are updated, so a world tick in this frame
    // reads the current difficulty, switches and network roles.
    PublicaEstadoPartida();
    UpdateEstados();
    if (g_MensajePantalla) g_MensajePantalla->Update();
}

void GestorAplicacion::Draw(GEAreaDibujo& area) {
    const float F = GetFrameRate();
    // A fast playback draws one frame in 25.
    ContadorReproduccion* reproduccion = g_GestorEventosInput ? g_GestorEventosInput->GetContadorDibujo() : nullptr;
    const bool muestra = !reproduccion || reproduccion->Paso(g_GestorEventosInput->IsAvanceRapido());
    // A true answer means the frame is skipped: the content is drawn and timed on false. The time
    // measured covers DibujaContenido alone, without the pointer or the limiter's wait.
    if (!tiempos_.EmpiezaDibujo(F)) {
        int64_t antes = PlataformaContador();
        if (muestra) DibujaContenido(area);
        tiempos_.MideDibujo(PlataformaContador() - antes, mediaPresent_, g_MilisegundosPorCuenta);
    }
    // A frame left undrawn is not shown either: the back buffer holds an old picture.
    if (!muestra) tiempos_.dibujado = false;
    tiempos_.CierraDibujo(F);
    if (tiempos_.dibujado) DrawCursor(area);
    // The limiter comes before the measurement, so the frame time that MideFps records includes
    // the wait.
    LimitaFps();
    MideFps();
}

// Closes a frame for which Draw was not called. It runs the same two steps, so pacing and frame
// times go on as if the frame had been drawn.
void GestorAplicacion::FinFrameSinDibujo() {
    LimitaFps();
    MideFps();
}

void GestorAplicacion::LimitaFps() {
    // The subtraction is done on whole counts and the product in double; only the small result
    // becomes a float. At 0.0001 ms per count, 400000 counts give 40 ms.
    float ms = float(double(PlataformaContador() - marcaLimitador_) * double(g_MilisegundosPorCuenta));
    ContadorReproduccion* reproduccion = g_GestorEventosInput ? g_GestorEventosInput->GetContadorDibujo() : nullptr;
    DecisionLimitador d = tiempos_.Limitador(ms, GetFrameRate(), limitarFps, reproduccion,
                                             reproduccion && g_GestorEventosInput->IsAvanceRapido(), frameCalibrable_);
    // The calibration's choice reaches the options file at once.
    if (d.espera > 0.0f) EsperaMilisegundosFloat(d.espera);
    // The mark is read after the wait, so the next frame is timed from its end. When the decision
    // leaves the mark alone, the elapsed time goes on growing from the older one.
    if (d.actualizaMarca) marcaLimitador_ = PlataformaContador();
}

// Gives the game screen's own rate once that screen is initialised and its rate is above zero. In
// the menus, or with a rate of 0, it answers 25.
float GestorAplicacion::GetFrameRate() const {
    return g_SupraInterfaz && g_SupraInterfaz->IsInicializado() && g_SupraInterfaz->GetFrameRate() > 0
               ? float(g_SupraInterfaz->GetFrameRate())
               : 25.0f;
}

void GestorAplicacion::MideFps() {
    int64_t ahora = PlataformaContador();
    // The same reading closes this frame and opens the next, so no time is lost between two
    // measurements.
    cuentasUltimoFrame_ = ahora - selloUltimoFrame_;
    selloUltimoFrame_ = ahora;
    tiempos_.MideFps(cuentasUltimoFrame_, PlataformaFrecuencia(), g_MilisegundosPorCuenta);
}

float GestorAplicacion::GetTiempoFrame() const {
    // The divisor is the number of counts in a millisecond. At 10000000 counts per second that is
    // 10000, so a frame of 400000 counts gives 40 ms.
    return float(double(cuentasUltimoFrame_) / (double(PlataformaFrecuencia()) * 0.001));
}

bool GestorAplicacion::SetPantallaCompleta(bool activa) {
    return g_VentanaPrincipal ? g_VentanaPrincipal->SetPantallaCompleta(activa) : false;
}

void GestorAplicacion::PantallaCompletaRolling() {
    // The option that keeps recordings in a window wins over the switch. A window already in full
    // screen is left as it is, so the mode is not set twice.
    if ((g_Opciones && g_Opciones->rollingEnVentana) || !g_VentanaPrincipal) return;
    GEModoVideo m;
    g_VentanaPrincipal->GetModoVideo(m);
    if (m.pantallaCompleta) return;
    if (elementoCursor_) elementoCursor_->ResetDibujo();
    g_VentanaPrincipal->SetPantallaCompleta(true);
}

// ---- States, requests, missions and the cursor.

namespace {

// The cast is not checked at run time. The slot passed in has to be the one InitEstados filled
// with that same class.
template <class T> T* Estado(EstadoAplicacion* e) { return static_cast<T*>(e); }

// The rolling checkpoint's saved game lies in the output folder, beside the recorder's two files.
const char* const kPartidaRolling = "OUTPUT\\QLOADROL.SAV";

// Creates and initialises one state; false on failure.
template <class T> bool CreaEstado(EstadoAplicacion*& hueco) {
    T* e = new (std::nothrow) T;
    if (!e) return false;
    // The slot takes the object before Init runs, so a state that fails to initialise still
    // belongs to estados_ and is deleted by Libera.
    hueco = e;
    return e->Init() == 0;
}

// Nulls the pointer after the delete, so releasing the same member twice does nothing the second
// time; Libera relies on this when it runs on a half-built manager.
template <class T> void Borra(T*& p) {
    delete p;
    p = nullptr;
}

// A text of the global string table; its key while no table is loaded.
const char* TextoTabla(const char* clave) { return g_TablaCadenas ? g_TablaCadenas->GetCadenaNombre(clave) : clave; }

// A single-byte table text in UTF-8, for the system's own boxes (the code page's upper half taken
// as Latin-1).
std::string Utf8DeTabla(const char* texto) { return Latin1AUtf8(texto ? texto : ""); }

} // namespace

namespace {

// What the world tells the game screen's viewers: redraw a scenario, shake its viewers.
struct AvisosVisoresJuego : AvisosVisores {
    void MarcaRedibujo(int32_t escenario) override {
        GestorVisores* g = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
        // The test of g in the loop condition makes the loop do nothing when no game screen
        // exists.
        for (int32_t i = 0; g && i < GestorVisores::kNumVisores; i++)
            if (Visor* v = g->GetVisor(i); v && v->escenario == escenario) v->redibuja = 1;
    }
    void Tiembla(int32_t escenario, const float*) override {
        // About half a second at the mission's tick rate.
        constexpr int32_t kTicksTemblor = 12;
        // At 25 ticks per second, the rate GetFrameRate falls back to, 12 ticks last 0.48 seconds.
        TiemblaEscenarioVisores(escenario, kTicksTemblor);
    }
};
AvisosVisoresJuego avisosVisoresJuego;

} // namespace

namespace {

// The data files' version: the global parameter VERSION_DATOS, 0 when the data has none.
int32_t LeeVersionDatos() {
    return g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("VERSION_DATOS", 0) : 0;
}

// The main viewer of the running game screen, null when there is none.
Visor* VisorPrincipalOverlays() {
    GestorVisores* g = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    return g ? g->GetVisorPrincipal() : nullptr;
}

// The elements are copied by value, so the copy outlives the list, which goes away with its screen
// or viewer.
void CopiaOverlays(ListaEnlazada<ElementoOverlay>& lista, std::vector<ElementoOverlay>& copia) {
    copia.clear();
    for (IteradorLista<ElementoOverlay> it(lista); !it.IsFin(); it.Next()) copia.push_back(it.Get());
}

} // namespace

// Has to run before NuevaSupraInterfaz, which destroys the screen and viewer the overlays are read
// from. With no game screen both copies end up empty and the later restore adds nothing.
void GestorAplicacion::GuardaOverlays() {
    overlaysGuardados_.clear();
    overlaysVisorGuardados_.clear();
    if (g_SupraInterfaz) CopiaOverlays(g_SupraInterfaz->overlays, overlaysGuardados_);
    if (Visor* v = VisorPrincipalOverlays()) CopiaOverlays(v->overlays, overlaysVisorGuardados_);
}

// Adds the kept overlays to the new game screen and its main viewer. The loading functions call it
// only after a successful load; the copies stay in place until the next GuardaOverlays.
void GestorAplicacion::RestauraOverlays() {
    if (!g_SupraInterfaz) return;
    for (const ElementoOverlay& o : overlaysGuardados_) g_SupraInterfaz->AddOverlay(o.id, o.valor);
    if (Visor* v = VisorPrincipalOverlays())
        for (const ElementoOverlay& o : overlaysVisorGuardados_) v->AddOverlay(o.id, o.valor);
}

// Builds everything that lives as long as the manager: lenses, fonts, cursors, key mapping and
// states. Only a missing key mapping or a state that fails makes it return nonzero, and then
// Libera has already undone the rest. At the end it either asks for the calibration mission or
// enters the main menu.
int GestorAplicacion::InitEstados() {
    if (iniciado_) Libera();
    for (bool& b : interruptores_) b = false;
    interruptores_[3] = g_ParametrosGlobales && g_ParametrosGlobales->GetInt("GESTOR_APLICACION", "ACUBIERTO", 0) != 0;
    invulnerable2_ = false;
    entradaActiva_ = true;
    ratonVisto_ = false;
    cursorVisible_ = true;
    estadoActual_ = estadoAnterior_ = ESTADO_NINGUNO;
    GetPoolChunk3k();
    lentes_ = new (std::nothrow) GEEfectosLente;
    // Lenses that fail to initialise are deleted and left null. The code that uses them tests for
    // that, so the game runs without magnifiers.
    if (lentes_ && lentes_->Init() != 0) Borra(lentes_);
    OverlayVisorOptico::s_Lente = lentes_ ? &lentes_->prismatico : nullptr;
    // The scenes' magnifiers show the first lens.
    SetLenteAplicacion(lentes_ ? &lentes_->cursor : nullptr);
    SetAvisosVisores(&avisosVisoresJuego);
    interfazConsolas_ = g_ParametrosGlobales && g_ParametrosGlobales->interfazConsolas;
    modoEspecial_ = g_Opciones && g_Opciones->GetEspecial();
    if (modoEspecial_) interruptores_[2] = true;
    versionDatosEsperada_ = 2;
    versionDatos_ = LeeVersionDatos();
    overlaysGuardados_.clear();
    overlaysVisorGuardados_.clear();

    // Fonts, quartermaster graphics and cursors: none of these failures fails the manager.
    CargaFuentesAplicacion(g_ConfigFuentes && g_ConfigFuentes->idiomaOriental);
    intendencia_ = new (std::nothrow) GestorIntendencia;
    bool intendenciaCargada = intendencia_ && intendencia_->LoadGraficos() == 0;
    gestorCursores_ = new (std::nothrow) GestorCursores;
    bool cursoresCargados = gestorCursores_ && gestorCursores_->Load(interfazConsolas_) == 0;
    // The pointer element is made only when both the quartermaster graphics and the cursors have
    // loaded. Otherwise it stays null, and the pointer functions below test for that and skip it.
    if (intendenciaCargada && cursoresCargados) {
        elementoCursor_ = new (std::nothrow) GEElementoVentana;
        if (elementoCursor_ &&
            elementoCursor_->Init(g_VentanaPrincipal ? &g_VentanaPrincipal->GetDispositivo() : nullptr) == 0) {
            elementoCursor_->SetVisible(true);
            if (cursorActual_ != 0) gestorCursores_->ResetAnimacion(0);
            cursorActual_ = 0;
            elementoCursor_->SetBitmap(elementoCursor_->x, elementoCursor_->y, gestorCursores_->GetImagen(0));
        }
    }

    // The key mapping: without a readable mapping the manager does not start.
    mapeador_ = new (std::nothrow) MapeadorInput;
    // The failed file's name is kept only for this failure; when a state fails instead,
    // ficheroFallido_ stays empty.
    int r = (mapeador_ && mapeador_->Carga() == 0) ? 0 : 1;
    ficheroFallido_ = r == 0 ? "" : MapeadorInput::kFicheroDatos;

    // The nineteen states, in their fixed order of creation.
    if (r == 0) {
        // The index is the state's number, not its place in the order: slots 4 and 5 are filled
        // before slot 3. The chain stops at the first failure, so the states after it are not
        // created and their slots hold nothing new.
        bool ok = CreaEstado<EstadoJuego>(estados_[1]) && CreaEstado<EstadoJuegoRed>(estados_[2]) &&
                  CreaEstado<EstadoMenuJuego>(estados_[4]) && CreaEstado<EstadoMenuJuegoRed>(estados_[5]) &&
                  CreaEstado<EstadoMenuPrincipal>(estados_[3]) && CreaEstado<EstadoPantallaPrueba>(estados_[6]) &&
                  CreaEstado<EstadoInventario>(estados_[7]) && CreaEstado<EstadoManual>(estados_[15]) &&
                  CreaEstado<EstadoInventarioRed>(estados_[8]) && CreaEstado<EstadoManualRed>(estados_[16]) &&
                  CreaEstado<EstadoFinMision>(estados_[9]) && CreaEstado<EstadoBriefing>(estados_[10]) &&
                  CreaEstado<EstadoBriefingRed>(estados_[11]) && CreaEstado<EstadoPausa>(estados_[13]) &&
                  CreaEstado<EstadoInterludio>(estados_[14]) && CreaEstado<EstadoTutorial>(estados_[12]) &&
                  CreaEstado<EstadoAyuda>(estados_[17]) && CreaEstado<EstadoImagen>(estados_[18]) &&
                  CreaEstado<EstadoColeccionario>(estados_[19]);
        if (!ok) r = 1;
    }
    if (r != 0) {
        Libera();
        return r;
    }
    iniciado_ = true;
    ActualizaPosicionCursor();

    // First run: the calibration mission; otherwise the main menu at once.
    calibracionGuardada_ = false;
    // A stored machine class other than 0 means the calibration was done in an earlier run, and
    // phase 3 marks it as over. With 0 stored and phase 0, the request made below waits for the
    // first Update; otherwise the menu is entered right here.
    Calibracion().resultado = Servicio(g_Opciones).tipoCpu;
    if (Calibracion().resultado != 0) Calibracion().fase = 3;
    if (Calibracion().fase == 0)
        PideCalibracion();
    else
        CambiaEstado(ESTADO_MENU_PRINCIPAL);
    indiceRolling_ = Servicio(g_Opciones).GetRollingInicial();
    return 0;
}

// Releases what InitEstados built, and also serves a start that failed halfway, since the members
// it frees may still be null. The pointers into lentes_ are withdrawn before the lenses are
// deleted, because they point inside that object.
void GestorAplicacion::Libera() {
    Borra(intendencia_);
    // State numbers start at 1, so slot 0 is not touched.
    for (int i = NUM_ESTADOS; i >= 1; --i) Borra(estados_[i]);
    DestruyeObjeto(g_VentanaInventario);
    DestruyeObjeto(g_VentanaManual);
    DestruyeObjeto(g_SupraInterfaz);
    Borra(mapeador_);
    if (elementoCursor_) elementoCursor_->Libera();
    Borra(elementoCursor_);
    Borra(gestorCursores_);
    OverlayVisorOptico::s_Lente = nullptr;
    if (lentes_ && GetLenteAplicacion() == &lentes_->cursor) SetLenteAplicacion(nullptr);
    // The notices object is a file-level static: it is only unregistered, not deleted, and only if
    // no other has taken its place.
    if (GetAvisosVisores() == &avisosVisoresJuego) SetAvisosVisores(nullptr);
    Borra(lentes_);
    LiberaFuentesAplicacion();
    Borra(peticion_);
    DestruyePoolChunk3k();
    estadoActual_ = estadoAnterior_ = ESTADO_NINGUNO;
    iniciado_ = false;
}

bool GestorAplicacion::IsRed() { return g_ModoJuegoRed && g_ModoJuegoRed->RedActiva; }

// Translates a state number to its network counterpart while a network game is active. Five states
// have one; the others, such as the tutorial or the help, come back unchanged. Callers can
// therefore ask for the plain state in both kinds of game.
int32_t GestorAplicacion::EstadoSegunRed(int32_t n) {
    if (!IsRed()) return n;
    switch (n) {
        case ESTADO_JUEGO: return ESTADO_JUEGO_RED;
        case ESTADO_MENU_JUEGO: return ESTADO_MENU_JUEGO_RED;
        case ESTADO_INVENTARIO: return ESTADO_INVENTARIO_RED;
        case ESTADO_BRIEFING: return ESTADO_BRIEFING_RED;
        case ESTADO_MANUAL: return ESTADO_MANUAL_RED;
        default: return n;
    }
}

bool GestorAplicacion::IsEstadoMensaje() const {
    return estadoActual_ == ESTADO_BRIEFING || estadoActual_ == ESTADO_BRIEFING_RED;
}

// Switches at once. Desactiva runs while estadoActual_ still names the old state, and Activa runs
// once it names the new one. A number without a state gives ESTADO_NINGUNO, which is drawn black.
// Entering the current state again runs both calls and makes it its own predecessor.
void GestorAplicacion::CambiaEstado(int32_t n) {
    if (g_GestorEventosInput) g_GestorEventosInput->ResetEntrada();
    if (EstadoAplicacion* e = GetEstadoActual()) e->Desactiva();
    estadoAnterior_ = estadoActual_;
    estadoActual_ = GetEstado(n) ? n : ESTADO_NINGUNO;
    if (EstadoAplicacion* e = GetEstadoActual()) e->Activa();
}

// ---- Deferred requests.

void GestorAplicacion::GuardaPeticion(PeticionAplicacion* p, bool soloReemplazable) {
    // Takes ownership of p in all cases, either storing it or deleting it. With soloReemplazable
    // the new request gives way to a pending end of mission or message; without it the latest
    // request replaces the pending one. Callers must not use p afterwards.
    if (soloReemplazable && peticion_ && (peticion_->IsFinMision() || peticion_->IsMensaje())) {
        delete p;
        return;
    }
    // A request made while another one runs is discarded.
    if (ejecutandoPeticion_) {
        delete p;
        return;
    }
    Borra(peticion_);
    peticion_ = p;
}

// The switch is not made here: the request waits for the next UpdateEstados, so a state can call
// this from its own Update or OnInput without being deactivated in the middle of it.
void GestorAplicacion::PideEstado(int32_t n) { GuardaPeticion(new (std::nothrow) PeticionCambiaEstado(n), false); }
void GestorAplicacion::PideMenuInicial() { PideEstado(ESTADO_MENU_PRINCIPAL); }
void GestorAplicacion::PideEstadoPruebas() { PideEstado(ESTADO_PRUEBAS); }
void GestorAplicacion::PideVolverJuego() { PideEstado(EstadoSegunRed(ESTADO_JUEGO)); }
void GestorAplicacion::PideInventario() { PideEstado(EstadoSegunRed(ESTADO_INVENTARIO)); }
void GestorAplicacion::AbreChat() {
    if (IsRed()) partidaRed.AbreChat();
}

void GestorAplicacion::PideManual() { PideEstado(EstadoSegunRed(ESTADO_MANUAL)); }
void GestorAplicacion::PideAyuda() { PideEstado(ESTADO_AYUDA); }
void GestorAplicacion::PideColeccion() { PideEstado(ESTADO_COLECCIONARIO); }

void GestorAplicacion::PideMenuJuego() {
    // The game menu gives way to a pending end of mission or message, so pressing its key in that
    // moment does not lose the result screen.
    GuardaPeticion(new (std::nothrow) PeticionCambiaEstado(EstadoSegunRed(ESTADO_MENU_JUEGO)), true);
}

void GestorAplicacion::PideManual(const char* pagina) {
    if (!g_VentanaManual) return;
    // The page is set on the window at once, while the state that shows it is entered later.
    // Without a manual window nothing is asked for.
    g_VentanaManual->SetPaginaPorNombre(pagina);
    PideManual();
}

void GestorAplicacion::SelectBicho(Bicho* b, int32_t tipoSeleccion) {
    // As in the two functions after it, the call reaches the interface only while a game screen
    // with its gestorInterfaz exists, and is dropped otherwise.
    if (g_SupraInterfaz && g_SupraInterfaz->gestorInterfaz)
        g_SupraInterfaz->gestorInterfaz->SelectBicho(b, tipoSeleccion);
}

void GestorAplicacion::NotificaEventoBicho(Bicho* b, int32_t evento) {
    if (g_SupraInterfaz && g_SupraInterfaz->gestorInterfaz)
        g_SupraInterfaz->gestorInterfaz->NotifyEventoBicho(b, evento);
}

void GestorAplicacion::AbreExamen(Bicho* examinador, Bicho* examinado) {
    if (g_SupraInterfaz && g_SupraInterfaz->gestorInterfaz)
        g_SupraInterfaz->gestorInterfaz->AbreExamen(examinador, examinado);
}

namespace {

// The name of the network player with that controller number; empty when unknown.
const char* NombreControlador(PartidaRed* p, int32_t controlador) {
    // The sign is tested before the cast, since -1 would turn into 4294967295 and be searched for
    // as a real number. The text returned belongs to the player object, so it must not be kept
    // beyond it.
    const JugadorRed* j = p && controlador >= 0 ? p->FindJugador(uint32_t(controlador)) : nullptr;
    return j ? j->Nombre.c_str() : "";
}

} // namespace

// The asking machine waits on its proposal; the asked one answers the request.
void GestorAplicacion::AbrePeticionIntercambio(Bicho* pide, Bicho* pedido, int32_t controlador) {
    if (g_SupraInterfaz)
        g_SupraInterfaz->AbrePopUpIntercambio(true, pide, pedido, NombreControlador(GetPartidaRed(), controlador));
}

void GestorAplicacion::AbrePropuestaIntercambio(Bicho* pide, Bicho* pedido, int32_t controlador) {
    if (g_SupraInterfaz)
        g_SupraInterfaz->AbrePopUpIntercambio(false, pide, pedido, NombreControlador(GetPartidaRed(), controlador));
}

void GestorAplicacion::CierraPeticionIntercambio() {
    // The flag has to match the one used to open the box: true for the request, false for the
    // proposal.
    if (g_SupraInterfaz) g_SupraInterfaz->CierraPopUpIntercambio(true);
}

void GestorAplicacion::CierraPropuestaIntercambio() {
    if (g_SupraInterfaz) g_SupraInterfaz->CierraPopUpIntercambio(false);
}

void GestorAplicacion::TerminaOrdenInventario() {
    if (g_VentanaInventario) g_VentanaInventario->TerminaUso();
}

bool GestorAplicacion::IsInventarioAbierto() {
    return g_VentanaInventario && g_VentanaInventario->GetVentana() && g_VentanaInventario->GetVentana()->IsAbierta();
}

void GestorAplicacion::CierraVentanaInventario() {
    // IsInventarioAbierto has already tested both the inventory object and its window, so neither
    // needs another test here.
    if (IsInventarioAbierto()) g_VentanaInventario->GetVentana()->Cierra();
}

// The leading :: is needed in this group. Without it the name would find the member itself and the
// call would recurse.
void GestorAplicacion::EnfocaBichoDesde(Bicho* b, Bicho* paso, int32_t modo) { ::EnfocaBichoDesde(b, paso, modo != 0); }
void GestorAplicacion::EnfocaDesdeEscala(Bicho* b, Bicho* escala) { ::EnfocaDesdeEscala(b, escala); }
void GestorAplicacion::EnfocaBichoEscala(Bicho* b, Bicho* escala) { ::EnfocaBichoEscala(b, escala); }
void GestorAplicacion::EnfocaDesdeVentana(Bicho* b, Bicho* paso) { ::EnfocaDesdeVentana(b, paso); }
void GestorAplicacion::EnfocaDesdePuerta(Bicho* b, Bicho* paso) { ::EnfocaDesdePuerta(b, paso); }
void GestorAplicacion::EnfocaDesdeAccesoEscala(Bicho* b, Bicho* paso) { ::EnfocaDesdeAccesoEscala(b, paso); }
void GestorAplicacion::EnfocaAccesoPos(Bicho* b, Bicho* paso) { ::EnfocaAccesoPos(b, paso); }
void GestorAplicacion::EnfocaDesdeAcceso(Bicho* b, Bicho* paso) { ::EnfocaDesdeAcceso(b, paso); }
void GestorAplicacion::EnfocaBichoAcceso(Bicho* b, Bicho* paso) { ::EnfocaBichoAcceso(b, paso); }
void GestorAplicacion::EnfocaBichoVar(Bicho* b, Bicho* paso) { ::EnfocaBichoVar(b, paso); }
void GestorAplicacion::EnfocaBichoAccesoEscala(Bicho* b, Bicho* paso) { ::EnfocaBichoAccesoEscala(b, paso); }

void GestorAplicacion::EmpiezaVistaPaso(Bicho* b) {
    // The cast gives null both for no viewer and for a viewer that is not a SubInterfaz, so the
    // zoom changes only on such panels.
    if (auto* panel = dynamic_cast<SubInterfaz*>(FindVisorBicho(b))) panel->ActivaZoom();
}

void GestorAplicacion::TerminaVistaPaso(Bicho* b) {
    if (auto* panel = dynamic_cast<SubInterfaz*>(FindVisorBicho(b))) panel->RestauraZoom();
}

void GestorAplicacion::EnfocaBicho(Bicho* b) { ::EnfocaBicho(b); }
void GestorAplicacion::EnfocaBichoReferencia(Bicho* b, const float* objetivo, uint32_t angulo) {
    // A null target is ignored here and in the other focus functions that take a position, so the
    // view stays where it was.
    if (objetivo) ::EnfocaBichoReferencia(b, objetivo, angulo);
}
void GestorAplicacion::EnfocaBichoPos(Bicho* b, const float* objetivo) {
    if (objetivo) ::EnfocaBichoPos(b, objetivo);
}
void GestorAplicacion::EnfocaBichoPos2(Bicho* b, const float* objetivo) {
    if (objetivo) ::EnfocaBichoPos2(b, objetivo);
}
void GestorAplicacion::EnfocaPosicion(const float* objetivo, const PosMundo& ojo, uint32_t angulo) {
    if (objetivo) ::EnfocaPosicion(objetivo, ojo, angulo);
}
void GestorAplicacion::EnfocaPosicion2(const float* objetivo, const PosMundo& ojo, uint32_t angulo) {
    if (objetivo) ::EnfocaPosicion2(objetivo, ojo, angulo);
}
void GestorAplicacion::EnfocaBichoEscenario(Bicho* b, int32_t escenario) { ::EnfocaBichoEscenario(b, escenario); }
bool GestorAplicacion::MarcaTecladoVisor(Bicho* b, bool siguiendo, bool activa) {
    // With siguiendo the panel is looked up through GetVisorSiguiendo, otherwise through
    // FindVisorBicho. The result tells the caller whether a panel was found and marked.
    auto* panel = dynamic_cast<SubInterfaz*>(siguiendo ? GetVisorSiguiendo(b) : FindVisorBicho(b));
    if (!panel) return false;
    panel->teclado = activa ? 1 : 0;
    return true;
}
bool GestorAplicacion::IsBichoEnEscenarioVisor(const Bicho* b) { return ::IsBichoEnEscenarioVisor(b); }

namespace {

// The drama manager hangs from the viewers of the game screen, so it is looked up on each call and
// not kept. Null covers a missing screen, missing viewers and a missing manager alike.
GestorDrama* GetGestorDrama() {
    GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    return v ? v->drama.get() : nullptr;
}

} // namespace

// Returns the event's number for RemoveEventoDrama, or -1 when there is no drama manager to take
// it.
int32_t GestorAplicacion::AddEventoDrama(Bicho* b, int32_t tipo, Bicho* objetivo) {
    GestorDrama* d = GetGestorDrama();
    return d ? d->AddEvento(b, tipo, objetivo) : -1;
}

void GestorAplicacion::RemoveEventoDrama(int32_t id) {
    if (GestorDrama* d = GetGestorDrama()) d->RemoveEvento(id);
}

bool GestorAplicacion::HasEventoDrama(const Bicho* b) {
    GestorDrama* d = GetGestorDrama();
    return d && d->HasBicho(b);
}

int32_t GestorAplicacion::AddEventoCamara(Bicho* b) {
    GestorDrama* d = GetGestorDrama();
    return d ? d->AddEventoCamaraBicho(b) : -1;
}

int32_t GestorAplicacion::AddEventoCamaraPlano(Bicho* b, const InfoCompPos& camara, int32_t tipo) {
    GestorDrama* d = GetGestorDrama();
    // The camera's position, polygon, scenario, angles and zoom are copied into a PlanoCamara, the
    // form the drama manager takes.
    if (!d) return -1;
    PlanoCamara plano;
    plano.pos[0] = camara.pos.x, plano.pos[1] = camara.pos.y, plano.pos[2] = camara.pos.z;
    plano.poligono = camara.pos.poligono;
    plano.escenario = camara.escenario;
    plano.giro = camara.giro;
    plano.inclinacion = camara.inclinacion;
    plano.zoom = camara.zoom;
    return d->AddEventoCamara(b, plano, tipo);
}

bool GestorAplicacion::IsEscenarioInterior(int32_t escenario) {
    const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(escenario) : nullptr;
    // An unknown scenario, or a call without a world, counts as not interior.
    return e && (e->flags & 1u);
}

uint32_t GestorAplicacion::GetEstadoPantalla(int32_t& escenarioMarcado) {
    // Without a game screen the marked scenario is -1 and the state is 0, so the caller gets
    // defined values in both cases.
    escenarioMarcado = g_SupraInterfaz ? g_SupraInterfaz->escenarioMarcado : -1;
    return g_SupraInterfaz ? g_SupraInterfaz->estado : 0;
}

bool GestorAplicacion::GetAngulosCamara(uint32_t& inclinacion, uint32_t& giro) {
    GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    const Visor* principal = v ? v->GetVisorPrincipal() : nullptr;
    // On false the two angles are left as the caller had them, so the result has to be tested
    // before they are used.
    if (!principal) return false;
    EstadoCamaraVisor e;
    principal->GetEstadoCamara(e);
    inclinacion = uint32_t(e.inclinacion);
    giro = uint32_t(e.giro);
    return true;
}

float GestorAplicacion::GetZoomCamara() {
    GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    const Visor* principal = v ? v->GetVisorPrincipal() : nullptr;
    // The neutral factor 1 is the answer while there is no main viewer.
    if (!principal) return 1.0f;
    EstadoCamaraVisor e;
    principal->GetEstadoCamara(e);
    return e.zoom;
}

// Fits the view angles to the viewpoints of the scenario that pos stands in. A scenario without a
// scene or without viewpoints leaves them as they are. A scenario flagged by
// GetEscenarioSinSubjetiva keeps angles that TestPuntoSector accepts and searches only when it
// refuses them.
void GestorAplicacion::AjustaAngulosVista(const PosMundo& pos, uint32_t& giro, uint32_t& inclinacion) {
    const int32_t indice = GetEscenarioPadrePoligono(pos.poligono);
    const Escenario* e = GetEscenario(indice);
    if (!e || !e->escena || e->escena->numPuntosVista == 0) return;
    if (GetEscenarioSinSubjetiva(indice)) {
        if (!TestPuntoSector(pos, giro, inclinacion)) BuscaPuntoVistaRuta(pos, giro, inclinacion);
        return;
    }
    // The search reads the old angles and writes to separate variables. These start with the old
    // values, so whatever the search leaves unwritten stays the same.
    uint32_t g = giro, i = inclinacion;
    BuscaPuntoVistaGiro(pos, giro, inclinacion, g, i);
    giro = g, inclinacion = i;
}

// Puts the main viewer on a point of a scenario. If it shows another scenario, it is opened on the
// new one at punto, and puntoMovido is not used. If it already shows the right one, only the zoom
// point moves, to puntoMovido when there is one and to punto otherwise.
void GestorAplicacion::FijaCamara(int32_t escenario, const float* punto, const float* puntoMovido, int32_t indiceCamara,
                                  float zoom) {
    GestorVisores* v = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    if (!v || !punto) return;
    v->SetLayout(0, false, nullptr);
    // The main viewer is fetched after the layout is set, so the pointer belongs to the new
    // arrangement.
    Visor* principal = v->GetVisorPrincipal();
    if (!principal) return;
    if (principal->escenario != escenario) {
        principal->Open(escenario, punto, indiceCamara, FLT_MAX, FLT_MAX, -1.0f, nullptr, 1);
        principal->SetZoomEnPunto(punto, zoom);
        principal->SetSucio(1);
        return;
    }
    principal->SetZoomEnPunto(puntoMovido ? puntoMovido : punto, zoom);
}

void GestorAplicacion::PideImagenEspecial(const char* fichero) {
    // The file name reaches the state at once and the switch comes later, so the name is in place
    // when the state is entered.
    if (auto* e = Estado<EstadoImagen>(estados_[ESTADO_IMAGEN])) e->SetNombre(fichero);
    PideEstado(ESTADO_IMAGEN);
}

void GestorAplicacion::PideCalibracion() { GuardaPeticion(new (std::nothrow) PeticionCalibracion, false); }

void GestorAplicacion::LanzaMision(const char* directorio, const char* nombre, bool previa) {
    // A mission with an opening demo plays it first, unless the mission is only being opened.
    const char* rolling = (!previa && listaMisiones_) ? listaMisiones_->GetRolling(directorio, nombre) : nullptr;
    if (rolling) {
        const uint8_t opciones[5] = {0, 1, 0, 0, 1};
        PideReproduceDemo(rolling, "OUTPUT\\CAPTURAS\\", opciones);
        return;
    }
    GuardaPeticion(new (std::nothrow) PeticionCargaMision(directorio, nombre, previa), false);
}

void GestorAplicacion::PideMisionRed(const char* directorio, const char* nombre) {
    GuardaPeticion(new (std::nothrow) PeticionCargaMisionRed(directorio, nombre), false);
}

void GestorAplicacion::PideGrabaDemo(const char* d, const char* n, const char* f, bool a, bool b, bool pregunta) {
    GuardaPeticion(new (std::nothrow) PeticionGrabaDemo(d, n, f, a, b, pregunta), false);
}

void GestorAplicacion::PideReproduceDemo(const char* f, const char* c, const uint8_t o[5]) {
    GuardaPeticion(new (std::nothrow) PeticionReproduceDemo(f, c, o), false);
}

void GestorAplicacion::PideMensaje(const char* texto, int32_t vuelta) {
    GuardaPeticion(new (std::nothrow) PeticionMensaje(texto, vuelta), false);
}

void GestorAplicacion::PideTutorial(const char* script) {
    GuardaPeticion(new (std::nothrow) PeticionTutorial(script), false);
}

void GestorAplicacion::PidePausa() {
    if (IsRed()) {
        // The network runner's pause request replaces the local pause.
        if (peticion_ && (peticion_->IsFinMision() || peticion_->IsMensaje())) return;
        if (!ejecutandoPeticion_) Borra(peticion_);
        return;
    }
    GuardaPeticion(new (std::nothrow) PeticionPausa, true);
}

void GestorAplicacion::CambiaInterruptor(bool& interruptor, int32_t tipoRed) {
    if (!IsRed()) {
        interruptor = !interruptor;
        return;
    }
    // In a network game the switch is not flipped here. Its type is stored first, because PideRed
    // takes only the kind of request, and the local value stays as it was until something else
    // changes it.
    partidaRed.TipoCheat = tipoRed;
    partidaRed.PideRed(PETICION_SWITCH_CHEAT);
}

void GestorAplicacion::PausaRed() {
    if (IsRed()) partidaRed.EnviaRefrescar();
}

void GestorAplicacion::ReanudaRed() {
    if (IsRed()) partidaRed.EnviaMisionTerminada();
}

// A single-player game has nobody to wait for and is ready at once; a network game follows the
// MisionTerminada flag.
bool GestorAplicacion::IsRedListo() { return !IsRed() || partidaRed.MisionTerminada; }

void GestorAplicacion::PideInterludio(const char* nombre, const int32_t* par) {
    GuardaPeticion(new (std::nothrow) PeticionInterludio(nombre, par), false);
}

void GestorAplicacion::PideCargaPartida(const char* fichero, bool cuentaCarga) {
    // The network request has no use for cuentaCarga, so the flag counts only in single-player.
    // Unlike a save, a load replaces a pending end of mission or message.
    if (IsRed())
        GuardaPeticion(new (std::nothrow) PeticionCargaPartidaRed(fichero), false);
    else
        GuardaPeticion(new (std::nothrow) PeticionCargaPartida(fichero, cuentaCarga), false);
}

void GestorAplicacion::PideGrabaPartidaRapida(const char* fichero) {
    // Both kinds of save give way to a pending end of mission or message, which would otherwise be
    // lost for the sake of the save.
    if (IsRed())
        GuardaPeticion(new (std::nothrow) PeticionGrabaPartidaRed(fichero), true);
    else
        GuardaPeticion(new (std::nothrow) PeticionGrabaPartida(fichero), true);
}

void GestorAplicacion::PideEstado9(int32_t tipo, const char* texto) {
    // The calibration mission ended before its frames were timed: it plays again.
    if (Calibracion().fase == 1) {
        GuardaPeticion(new (std::nothrow) PeticionCalibracion(true), false);
        return;
    }
    GuardaPeticion(new (std::nothrow) PeticionFinMision(tipo, texto), false);
}

void GestorAplicacion::PideEstadoParametros(int32_t tipo, const char* texto, const int32_t valores[9]) {
    // The same rule as in PideEstado9: while the calibration is in phase 1, an end of mission
    // starts it again instead of showing a result.
    if (Calibracion().fase == 1) {
        GuardaPeticion(new (std::nothrow) PeticionCalibracion(true), false);
        return;
    }
    GuardaPeticion(new (std::nothrow) PeticionFinMisionDatos(tipo, texto, valores), false);
}

// ---- The frame.

void GestorAplicacion::UpdateEstados() {
    // The calibration finished in the last frame: the result is kept and the main menu follows.
    if (Calibracion().fase == 2 && !calibracionGuardada_) TerminaCalibracion();
    const bool conPeticion = peticion_ != nullptr;
    if (peticion_) {
        if (Calibracion().fase == 2) Calibracion().fase = 3;
        PeticionAplicacion* p = peticion_;
        // The member is cleared and the flag raised before Run. GuardaPeticion then discards
        // whatever is asked for during the run, and the object stays alive in p until Run has
        // returned.
        peticion_ = nullptr;
        ejecutandoPeticion_ = true;
        p->Run(*this);
        ejecutandoPeticion_ = false;
        delete p;
    }
    // The state is looked up after the request has run, so a state entered by it gets its first
    // Update in the same frame.
    if (EstadoAplicacion* e = GetEstadoActual()) {
        e->Update();
        // The state's update may have switched nothing, but it may ask for another cursor.
        if (EstadoAplicacion* actual = GetEstadoActual()) {
            int32_t c = actual->GetCursor();
            // The animation restarts only when the cursor changes; restarting it on each frame
            // would hold it at its first image.
            if (c != cursorActual_ && gestorCursores_) gestorCursores_->ResetAnimacion(c);
            cursorActual_ = c;
            if (elementoCursor_ && gestorCursores_)
                elementoCursor_->SetBitmap(elementoCursor_->x, elementoCursor_->y, gestorCursores_->GetImagen(c));
        }
    }
    if (grabaRollingPendiente_) {
        // Cleared before the work, so a failed save is not repeated on the next frame.
        // GrabaPartidaRapida returns true only with a game screen, which is why g_SupraInterfaz is
        // used below without a test.
        grabaRollingPendiente_ = false;
        // The recording's checkpoint goes with the saved game, with the viewers' edge-scrolling switch.
        if (GrabaPartidaRapida(kPartidaRolling) && g_GestorEventosInput)
            g_GestorEventosInput->GrabaPartida("QLOAD.ROL", "ROLSTAT.DAT", g_SupraInterfaz->GetFlagVisores());
    }
    if (cargaRollingPendiente_) {
        cargaRollingPendiente_ = false;
        // The result 1 means the recording cannot be continued, and then the saved game is not
        // loaded. CargaPartida destroys the game screen when it fails, hence the test before the
        // switches are set on it.
        if (g_GestorEventosInput && g_GestorEventosInput->ContinuaGrabacion("QLOAD.ROL", "ROLSTAT.DAT") != 1) {
            PantallaCompletaRolling();
            CargaPartida(kPartidaRolling);
            if (g_SupraInterfaz) {
                g_SupraInterfaz->SetTerminalVisible(g_GestorEventosInput->GetEstadoGrabador2());
                g_SupraInterfaz->SetFlagVisores(g_GestorEventosInput->GetEstadoGrabador1() != 0);
            }
        }
    }
    // A frame that loaded something, or ran another state, is no frame of the mission's own.
    frameCalibrable_ = !conPeticion && estadoActual_ == ESTADO_JUEGO && g_SupraInterfaz;
    LanzaDemoInactividad();
    // The element gets a new image only when the animation reports a step. A hidden pointer is not
    // animated.
    if (cursorVisible_ && gestorCursores_ && gestorCursores_->UpdateAnimacion(cursorActual_) && elementoCursor_)
        elementoCursor_->SetBitmap(elementoCursor_->x, elementoCursor_->y, gestorCursores_->GetImagen(cursorActual_));
    ActualizaPosicionCursor();
}

void GestorAplicacion::LanzaDemoInactividad() {
    // A negative index switches the idle demos off altogether.
    if (!g_GestorEventosInput || !g_ParametrosGlobales || !g_Opciones || indiceRolling_ < 0) return;
    if (g_GestorEventosInput->GetModoDemo() != GestorEventosInput::MODO_NORMAL) {
        return;
    }
    demoInactiva_ = false;
    // Only the menus give way to a demo: a mission left alone stays as it is, and so does the
    // calibration mission.
    if (estadoActual_ != ESTADO_MENU_PRINCIPAL || Calibracion().fase == 1 || Calibracion().fase == 2) return;
    if (g_GestorEventosInput->GetFramesSinInput() < g_ParametrosGlobales->timerLanzarRollingDemo) return;
    const std::vector<DemoRolling>& demos = g_Opciones->rollingDemos;
    if (demos.empty()) return;
    // The starting index comes from the options and can lie beyond the list; it then starts over
    // at 0.
    if (size_t(indiceRolling_) >= demos.size()) indiceRolling_ = 0;
    const DemoRolling demo = demos[size_t(indiceRolling_)];
    // The index moves on before the demo plays, so a demo that fails is followed by the next one.
    // With three demos the order from 1 is 1, 2, 0; with a single demo it stays at 0.
    indiceRolling_ = size_t(indiceRolling_) + 1 < demos.size() ? indiceRolling_ + 1 : 0;
    // A demo that does not start is tried again after another idle wait, not at every frame.
    g_GestorEventosInput->SetFramesSinInput(0);
    demoInactiva_ = true;
    // The demo is started directly and not through a request. That works here because the state's
    // own Update has already returned when this function is reached.
    ReproduceDemo(demo.fichero.c_str(), "OUTPUT\\CAPTURAS\\", demo.noDrawTerminal, demo.drawCursor, 0, 0, 1);
}

void GestorAplicacion::TerminaCalibracion() {
    calibracionGuardada_ = true;
    // The quality preset and the machine class, saved at once.
    Servicio(g_Opciones).SetResultadoCalibracion(Calibracion().resultado);
    if (!ejecutandoPeticion_) Borra(peticion_);
    menuTrasCalibracion_ = true;
    GuardaPeticion(new (std::nothrow) PeticionFinCalibracion, false);
}

void GestorAplicacion::DibujaContenido(GEAreaDibujo& area) {
    if (EstadoAplicacion* e = GetEstadoActual()) {
        e->Draw(area);
    } else {
        // With no current state the area is cleared to black, so the previous picture does not
        // remain.
        area.FillRect({0, 0, area.ancho, area.alto}, 0, DIBUJO_NORMAL);
    }
    bool reproduciendo =
        g_GestorEventosInput && g_GestorEventosInput->GetModoDemo() == GestorEventosInput::MODO_REPRODUCIENDO;
    // The recording's own drawing and the notice line come after the state, so they lie over it.
    // The notice is left out during playback, and otherwise shows if it is meant for the player or
    // the option for brief messages is on.
    if (reproduciendo && g_ReproductorInput) g_ReproductorInput->DrawRolling(area);
    const char* aviso = g_MensajePantalla ? g_MensajePantalla->GetTexto() : nullptr;
    if (!reproduciendo && aviso && (g_MensajePantalla->IsParaJugador() || Servicio(g_Opciones).GetMensajeMomentaneo()))
        area.DrawTextoSistema(10, area.alto - 40, area.GetColor(255, 255, 255), 0, aviso);
}

// ---- Missions.

namespace {

// The manual window of the mission just loaded, served by the game screen; the objectives texts
// are read when the mission's names are given.
void CreaVentanaManual(const char* directorio, const char* nombre) {
    g_VentanaManual = CreaObjeto<VentanaManual>();
    if (!g_VentanaManual) return;
    // The window takes its services from the game screen, so that screen has to exist before this
    // is called. A window that fails to initialise is destroyed, leaving the global null for
    // callers to test.
    if (g_SupraInterfaz) g_VentanaManual->servicios = g_SupraInterfaz->GetServiciosManual();
    if (g_VentanaManual->Init() != 0)
        DestruyeObjeto(g_VentanaManual);
    else if (directorio && nombre)
        g_VentanaManual->LoadTextosObjetivos(directorio, nombre);
}

} // namespace

void GestorAplicacion::CargaMision(const char* directorio, const char* nombre, bool red, bool previa) {
    CargaMisionImpl(directorio, nombre, red, false, previa);
}

void GestorAplicacion::ReiniciaMision(const char* directorio, const char* nombre) {
    // A restart goes through the network path: it passes red as true and ends in
    // OnMisionReiniciada instead of OnMisionCargada.
    CargaMisionImpl(directorio, nombre, true, true, false);
}

void GestorAplicacion::NuevaSupraInterfaz() {
    invulnerable2_ = false;
    // Input stays off, and the main window cannot be closed, until the caller turns it on again.
    // Each way out of a loading function therefore needs SetEntrada(true).
    SetEntrada(false);
    // The inventory window's controls hang in the game screen's tree: the window goes first.
    DestruyeObjeto(g_VentanaInventario);
    DestruyeObjeto(g_SupraInterfaz);
    DestruyeObjeto(g_VentanaManual);
    g_SupraInterfaz = CreaObjeto<SupraInterfaz>();
}

// The common path of missions, restarts and recordings. It keeps the overlays, replaces the game
// screen, loads the mission, builds the inventory and manual windows, tells the game state, and
// then picks the first screen. Overlays and input come back last. A failed load leaves no game
// screen, which callers test to learn the outcome.
void GestorAplicacion::CargaMisionImpl(const char* directorio, const char* nombre, bool red, bool reinicio,
                                       bool previa) {
    GuardaOverlays();
    NuevaSupraInterfaz();
    // The count is taken before the load to tell whether the load gave its own notice. If it was 3
    // and is still 3 after a failure, the general message below is shown; if it is 4, the more
    // exact one stays.
    const uint32_t avisos = g_MensajePantalla ? g_MensajePantalla->GetNumAvisosJugador() : 0;
    if (!g_SupraInterfaz || g_SupraInterfaz->LoadMision(directorio ? directorio : "", nombre ? nombre : "") != 0) {
        DestruyeObjeto(g_SupraInterfaz);
        // The player named it (a command line, a menu): say which one did not load. A file of the
        // mission that named itself and its reason on the notice line keeps it there.
        const char* n = nombre && *nombre ? nombre : "?";
        // An empty directory falls back to the mission's name: mission AB without a directory is
        // reported as DATA\MISIONES\AB\AB.MIS.
        const char* d = directorio && *directorio ? directorio : n;
        std::fprintf(stderr, "kstv2: mission \"%s\" could not be loaded (DATA\\MISIONES\\%s\\%s.MIS)\n", n, d, n);
        if (!g_MensajePantalla || g_MensajePantalla->GetNumAvisosJugador() == avisos)
            AvisaJugador("%s %s (DATA\\MISIONES\\%s\\%s.MIS)", TextoTabla("NMIS"), n, d, n);
        CambiaEstado(ESTADO_MENU_PRINCIPAL);
        SetEntrada(true);
        return;
    }
    // The entity kinds the player has already been introduced to stay introduced.
    if (g_Mundo && g_SesionJuego)
        if (const Perfil* p = g_SesionJuego->GetPerfil()) p->AplicaFlags(*g_Mundo);
    GetPruebasDesarrollo().MisionCargada(directorio, nombre);
    g_VentanaInventario = CreaObjeto<VentanaInventario>();
    // A window that does not load is destroyed, so the rest of the program sees null and not a
    // half-built window.
    if (g_VentanaInventario && g_VentanaInventario->Load() != 0) DestruyeObjeto(g_VentanaInventario);
    CreaVentanaManual(directorio, nombre);

    int32_t objetivo = red ? ESTADO_JUEGO_RED : ESTADO_JUEGO;
    if (red && reinicio)
        estados_[objetivo]->OnMisionReiniciada();
    else
        estados_[objetivo]->OnMisionCargada();

    if (previa) {
        const char* apertura = g_SupraInterfaz->GetTextoApertura();
        if (!apertura || !*apertura) {
            DestruyeObjeto(g_SupraInterfaz);
            CambiaEstado(ESTADO_MENU_PRINCIPAL);
        } else {
            // The opening text is shown with the main menu as the state to return to, so a mission
            // opened this way does not go on to play.
            MuestraMensajeEn(red, apertura, ESTADO_MENU_PRINCIPAL, !red);
            estados_[ESTADO_MENU_PRINCIPAL]->MarcaVueltaPartidas();
        }
    } else {
        const char* briefing = g_SupraInterfaz->GetBriefing();
        const char* tutorial = g_SupraInterfaz->GetTutorial();
        // The state loads the briefing script the mission names (not the mission's own name).
        if (briefing && *briefing) {
            GetPruebasDesarrollo().BriefingPedido(briefing);
            MuestraMensajeEn(red, briefing, objetivo, false);
        }
        if (tutorial && *tutorial) EntraTutorial(tutorial);
        // Play starts at once only when the mission names neither a briefing nor a tutorial;
        // otherwise the state shown first leads to the game.
        if (!(briefing && *briefing) && !(tutorial && *tutorial)) CambiaEstado(objetivo);
    }
    RestauraOverlays();
    SetEntrada(true);
}

void GestorAplicacion::MuestraMensajeEn(bool red, const char* texto, int32_t vuelta, bool flag) {
    if (red) {
        // The text is set before the switch, since CambiaEstado calls Activa at once. The network
        // state gets false in place of flag, so the flag has effect only in single-player.
        Estado<EstadoBriefingRed>(estados_[ESTADO_BRIEFING_RED])->SetMensaje(texto, vuelta, false);
        CambiaEstado(ESTADO_BRIEFING_RED);
    } else {
        Estado<EstadoBriefing>(estados_[ESTADO_BRIEFING])->SetMensaje(texto, vuelta, flag);
        CambiaEstado(ESTADO_BRIEFING);
    }
}

void GestorAplicacion::MuestraMensaje(const char* texto, int32_t vuelta, bool flag) {
    MuestraMensajeEn(IsRed(), texto, vuelta, flag);
}

namespace {

// True when the recording file the recorder would write is already on disk.
bool ExisteGrabacion(const char* fichero) {
    std::string programa;
    if (!fichero || !RutaGrabacion(fichero, "recording", programa)) return false;
    // The file is opened only to learn whether it exists, and closed again straight away.
    FicheroDisco* f = GestorFicheros::OpenDisco(RutaCompletaGrabacion(programa).c_str(), 0);
    if (!f) return false;
    CloseFichero(f);
    return true;
}

} // namespace

void GestorAplicacion::GrabaDemo(const char* directorio, const char* nombre, const char* fichero, bool a, bool b,
                                 bool confirma) {
    // An existing recording is written over only when the developer says yes.
    if (confirma && ExisteGrabacion(fichero)) {
        // The question is a box of the system, so full screen is left before it is shown. Any
        // answer but yes returns before the mission is touched.
        SetPantallaCompleta(false);
        const std::string si = Utf8DeTabla(TextoTabla("SIIS")), no = Utf8DeTabla(TextoTabla("NONO"));
        const std::string pregunta = Utf8DeTabla(FormatoAviso("NSOB", " \xBF El fichero ya existe sobreescribirlo ?"));
        if (PlataformaCajaMensaje(fichero, pregunta.c_str(), BotonesCaja::SiNo, {si.c_str(), no.c_str()}) !=
            RespuestaCaja::Si)
            return;
    }
    PantallaCompletaRolling();
    CargaMisionImpl(directorio, nombre, false, false, false);
    // The mission is loaded first, and a failed load ends here without a recording.
    if (!g_SupraInterfaz || !g_GestorEventosInput) return;
    // If the recording file cannot be made the player gets a notice and the mission stays loaded,
    // playing without being recorded.
    if (g_GestorEventosInput->EmpiezaGrabacion(directorio, nombre, fichero, b, a, LogRollingPedido()) != 0)
        MuestraAviso(FormatoAviso("NGRB", "No se puede crear la grabaci\xF3n %s"), fichero ? fichero : "");
    g_SupraInterfaz->SetTerminalVisible(a);
}

void GestorAplicacion::ReproduceDemo(const char* fichero, const char* carpeta, bool terminal, bool cursor,
                                     int32_t conLog, int32_t talCual, int32_t) {
    if (!g_GestorEventosInput) return;
    // The recording is opened before the mission, because it is the recording that names the
    // directory and mission to load. A file that does not open leaves the current screen as it
    // was.
    if (g_GestorEventosInput->EmpiezaReproduccion(fichero, carpeta, conLog != 0, talCual != 0) != 0) return;
    PantallaCompletaRolling();
    if (EstadoAplicacion* e = GetEstadoActual()) e->ParaMusica();
    CargaMisionImpl(g_GestorEventosInput->GetTextoReproductor2(), g_GestorEventosInput->GetTextoReproductor1(), false,
                    false, false);
    if (!g_SupraInterfaz) {
        // The playback is already running at this point, so it has to be ended when its mission
        // does not load.
        g_GestorEventosInput->TerminaReproduccion();
        return;
    }
    if (g_SesionJuego)
        g_SesionJuego->SetMision(g_GestorEventosInput->GetTextoReproductor2(),
                                 g_GestorEventosInput->GetTextoReproductor1());
    // These switches can be set only after the load, since CargaMisionImpl has just created the
    // game screen they belong to.
    g_SupraInterfaz->SetTerminalVisible(g_GestorEventosInput->GetEstadoReproductor2());
    // The viewers scroll at the edges as they did when the recording was made.
    g_SupraInterfaz->SetFlagVisores(g_GestorEventosInput->GetEstadoReproductor1() != 0);
    interfazReproduccion_ = terminal;
    ShowCursor(cursor);
}

void GestorAplicacion::GetConfigVideo(CabeceraGrabacion& c) const {
    GEModoVideo m;
    // The mode in use comes first and the options' resolution is the substitute. With neither, the
    // values are those of a default GEModoVideo.
    if (g_VentanaPrincipal && g_VentanaPrincipal->HayModoActual()) {
        g_VentanaPrincipal->GetModoVideo(m);
    } else if (g_Opciones) {
        m.ancho = g_Opciones->GetAnchoPantalla();
        m.alto = g_Opciones->GetAltoPantalla();
    }
    c.anchoVideo = m.ancho;
    c.altoVideo = m.alto;
    for (int i = 0; i < 5; ++i) c.interruptores[i] = interruptores_[i] ? 1 : 0;
}

void GestorAplicacion::SetConfigVideo(const CabeceraGrabacion& c) {
    // The switches are restored before the mode is examined, so they apply even when the mode is
    // refused. A recording made at 1280 by 720 sets its five switches and leaves the resolution
    // alone.
    for (int i = 0; i < 5; ++i) interruptores_[i] = c.interruptores[i] != 0;
    // A recording names a mode; only the modes the game offers are switched to.
    static const int32_t kModos[][2] = {{640, 480}, {800, 600}, {1024, 768}};
    bool conocido = false;
    for (const auto& m : kModos) conocido = conocido || (m[0] == c.anchoVideo && m[1] == c.altoVideo);
    if (!conocido || !g_VentanaPrincipal || !g_VentanaPrincipal->HayModoActual()) return;
    GEModoVideo actual;
    g_VentanaPrincipal->GetModoVideo(actual);
    if (actual.ancho != c.anchoVideo || actual.alto != c.altoVideo) CambiaModoVideo(c.anchoVideo, c.altoVideo);
}

bool GestorAplicacion::GetVueltaMision(int32_t& vuelta) const {
    // On false vuelta keeps the caller's value.
    if (!g_SupraInterfaz || !g_SupraInterfaz->IsInicializado()) return false;
    vuelta = g_SupraInterfaz->GetVueltaPrograma();
    return true;
}

bool GestorAplicacion::IsInterfazActiva() const { return g_SupraInterfaz && g_SupraInterfaz->IsTerminalVisible(); }

void GestorAplicacion::OnFinReproduccion() {
    ShowCursor(true);
    // The terminal is shown again while the game screen still exists; LiberaMision destroys that
    // screen and enters the main menu.
    if (g_SupraInterfaz) g_SupraInterfaz->SetTerminalVisible(true);
    interfazReproduccion_ = false;
    LiberaMision();
}

// Loads a saved game into a new game screen, following the steps of a mission load. On failure it
// explains the reason, drops the screen and returns to the main menu with input on.
void GestorAplicacion::CargaPartida(const char* fichero, bool cuentaCarga) {
    GuardaOverlays();
    NuevaSupraInterfaz();
    if (!g_SupraInterfaz || g_SupraInterfaz->LoadPartida(fichero ? fichero : "", cuentaCarga) != 0) {
        // The player is told which file was refused; a run without a player has said it already.
        if (g_SupraInterfaz && !presupuestoActivo_) {
            char texto[512];
            // The reason is read from the screen that failed to load, so the box has to come
            // before that screen is destroyed. A long path is cut to fit the 512 bytes.
            std::snprintf(texto, sizeof texto, FormatoAviso("NCPA", "No se puede cargar la partida %s: %s"),
                          fichero ? fichero : "", MotivoAviso(g_SupraInterfaz->GetErrorPartida()).c_str());
            PlataformaCajaMensaje("Kestrovan HD", Utf8DeTabla(texto).c_str(), BotonesCaja::Aceptar);
        }
        DestruyeObjeto(g_SupraInterfaz);
        CambiaEstado(ESTADO_MENU_PRINCIPAL);
        SetEntrada(true);
        return;
    }
    GetPruebasDesarrollo().MisionCargada(g_SupraInterfaz->GetDirectorioMision(),
                                         g_SupraInterfaz->GetNombreMisionFichero());
    int32_t objetivo = IsRed() ? ESTADO_JUEGO_RED : ESTADO_JUEGO;
    // The state is told of the loaded game before it is entered, so Activa finds it prepared.
    estados_[objetivo]->OnPartidaCargada();
    CambiaEstado(objetivo);
    RestauraOverlays();
    g_VentanaInventario = CreaObjeto<VentanaInventario>();
    if (g_VentanaInventario && g_VentanaInventario->Load() != 0) DestruyeObjeto(g_VentanaInventario);
    // No mission names are given, so the objectives texts are not read here as they are for a
    // freshly loaded mission.
    CreaVentanaManual(nullptr, nullptr);
    SetEntrada(true);
    // A game saved once its mission had failed shows the failure screen again, its world standing
    // still under it as it did.
    if (g_SupraInterfaz->IsMisionFracasada()) {
        // A copy is taken because EntraEstado9 hands the text back to the same game screen through
        // AnotaFracaso, which must not read from a text it is replacing.
        const std::string texto = g_SupraInterfaz->GetTextoFracaso();
        GetPruebasDesarrollo().FinPedido(0, texto.c_str(), nullptr);
        EntraEstado9(2, texto.c_str());
    }
}

bool GestorAplicacion::GrabaPartidaRapida(const char* fichero) {
    bool grabada = false;
    {
        // The block sets how long the sounds are held: pausa ends with it, whether or not the save
        // succeeded, and input returns after that.
        PausaSonidos pausa;
        SetEntrada(false);
        // A failed save has told the player why.
        grabada = g_SupraInterfaz && g_SupraInterfaz->SavePartida(fichero ? fichero : "") == 0;
    }
    SetEntrada(true);
    return grabada;
}

void GestorAplicacion::EntraEstado9(int32_t tipo, const char* texto) {
    // Type 2 is the failed mission. The failure is noted on the game screen, so that a game saved
    // from then on can show it again when CargaPartida loads it.
    if (tipo == 2 && g_SupraInterfaz) g_SupraInterfaz->AnotaFracaso(texto);
    CambiaEstado(ESTADO_FIN_MISION);
    // Here the switch comes first and the content second, the reverse of the message states, so
    // what Activa does cannot undo the screen being shown.
    Estado<EstadoFinMision>(estados_[ESTADO_FIN_MISION])->MuestraPantalla(tipo, texto);
}

void GestorAplicacion::EntraEstado9Parametros(int32_t tipo, const char* texto, const int32_t valores[9]) {
    CambiaEstado(ESTADO_FIN_MISION);
    Estado<EstadoFinMision>(estados_[ESTADO_FIN_MISION])->MuestraPantallaDatos(tipo, texto, valores);
}

void GestorAplicacion::EntraEstado13() { CambiaEstado(ESTADO_PAUSA); }

void GestorAplicacion::EntraTutorial(const char* script) {
    // The result of the load is not needed here: with a script that did not load, the tutorial's
    // first Update asks for the game state.
    Estado<EstadoTutorial>(estados_[ESTADO_TUTORIAL])->CargaScript(script);
    CambiaEstado(ESTADO_TUTORIAL);
}

void GestorAplicacion::EntraInterludio(const char* nombre, int32_t a, int32_t b) {
    Estado<EstadoInterludio>(estados_[ESTADO_INTERLUDIO])->CargaInterludio(nombre, a, b);
    CambiaEstado(ESTADO_INTERLUDIO);
}

void GestorAplicacion::LiberaMision() {
    // The inventory window goes before the game screen because its controls hang in that screen's
    // tree. The menu is entered last, when the mission is gone.
    DestruyeObjeto(g_VentanaInventario);
    DestruyeObjeto(g_SupraInterfaz);
    DestruyeObjeto(g_VentanaManual);
    CambiaEstado(ESTADO_MENU_PRINCIPAL);
}

void GestorAplicacion::IniciaCalibracion(bool sigue) {
    // A calibration already in phase 1 goes on with what it has measured if sigue is true. In the
    // other cases it starts afresh with result 0, and its end will be saved again.
    if (!sigue || Calibracion().fase != 1) {
        Calibracion().Empieza();
        Calibracion().resultado = 0;
        calibracionGuardada_ = false;
    }
    // The calibration mission is optional data the player never named: when it is not installed
    // no load is tried (and none is reported).
    if (Fichero* f = g_GestorFicheros ? g_GestorFicheros->Open("DATA\\MISIONES\\IS\\IS.MIS", 0) : nullptr) {
        delete f;
        CargaMisionImpl("IS", "IS", false, false, false);
    }
    // Without the calibration mission nothing would run unseen for 500 frames with the input off:
    // the calibration waits for a later start and the main menu shows.
    if (!g_SupraInterfaz) {
        Calibracion().fase = 0;
        CambiaEstado(ESTADO_MENU_PRINCIPAL);
        SetEntrada(true);
    }
}

// ---- Input, activation and the cursor.

void GestorAplicacion::OnEventoInput(const EventoInput& evento) {
    if (evento.tipo == EVT_RATON_MOVIDO) {
        // The position is noted before the tests below, so the pointer goes on following the mouse
        // while a mission loads with input off.
        ratonVisto_ = true;
        ratonX_ = evento.a;
        ratonY_ = evento.b;
        if (cursorVisible_ && elementoCursor_) elementoCursor_->SetVisible(true);
    }
    if (IsPresentSuprimido()) return;
    // Print Screen writes a screenshot of the next drawn frame, in every state.
    if (evento.tipo == EVT_TECLA_ABAJO && evento.a == kTeclaCaptura) {
        // The key is used up here and does not reach the state.
        PideCapturaPantalla();
        return;
    }
    if (EstadoAplicacion* e = GetEstadoActual(); e && entradaActiva_) e->OnInput(evento);
}

void GestorAplicacion::OnDesactivaVentana() {
    // The pointer stays hidden after the window loses focus until the next mouse movement sets the
    // flag again.
    ratonVisto_ = false;
    if (elementoCursor_) elementoCursor_->SetVisible(false);
    if (EstadoAplicacion* e = GetEstadoActual(); e && entradaActiva_) e->OnDesactivaVentana();
}

void GestorAplicacion::OnActivaVentana() {
    if (EstadoAplicacion* e = GetEstadoActual(); e && entradaActiva_) e->OnActivaVentana();
}

void GestorAplicacion::ResetMapeo() {
    if (mapeador_) mapeador_->ResetListas();
}

void GestorAplicacion::SetEntrada(bool activa) {
    // Closing the window is tied to input, so the player cannot close it in the middle of a load
    // or save.
    entradaActiva_ = activa;
    if (g_VentanaPrincipal) g_VentanaPrincipal->cierrePermitido = activa;
}

void GestorAplicacion::NotificaModoVideo(const GEModoVideo& modo) {
    if (elementoCursor_) elementoCursor_->ResetDibujo();
    // Only windows that are initialised are told; one still being built is passed over.
    if (g_SupraInterfaz && g_SupraInterfaz->IsInicializado()) g_SupraInterfaz->NotificaModoVideo(modo);
    if (g_VentanaInventario && g_VentanaInventario->IsInicializado()) g_VentanaInventario->NotificaModoVideo(modo);
    if (g_VentanaManual && g_VentanaManual->IsInicializado()) g_VentanaManual->NotificaModoVideo(modo);
}

void GestorAplicacion::ShowCursor(bool mostrar) {
    // The wish is stored even without a pointer element. The pointer really shows only when it is
    // wanted and the mouse has been seen over the window.
    cursorVisible_ = mostrar;
    if (!elementoCursor_) return;
    elementoCursor_->SetVisible(ratonVisto_ && mostrar);
    if (!mostrar) elementoCursor_->ResetDibujo();
}

void GestorAplicacion::SetPosicionCursor(int32_t x, int32_t y) {
    if (IsPresentSuprimido() || !elementoCursor_) return;
    elementoCursor_->SetPosicion(x, y, elementoCursor_->imagen);
}

void GestorAplicacion::MueveCursorJuego(int32_t x, int32_t y) {
    // Storing the position as well as moving the element keeps the next ActualizaPosicionCursor
    // from putting the pointer back where the mouse was last seen.
    ratonVisto_ = true;
    ratonX_ = x;
    ratonY_ = y;
    SetPosicionCursor(x, y);
}

void GestorAplicacion::ActualizaPosicionCursor() {
    // The flag stops the function from entering itself through a call made while the position is
    // being set. During playback the pointer is left to the recording.
    if (actualizandoCursor_ || !g_GestorEventosInput || !g_VentanaPrincipal) return;
    if (g_GestorEventosInput->GetModoDemo() == GestorEventosInput::MODO_REPRODUCIENDO) return;
    actualizandoCursor_ = true;
    // The main window's cursor poll turns the system cursor into pointer-move events; the element
    // follows the last one seen.
    if (ratonVisto_) SetPosicionCursor(ratonX_, ratonY_);
    actualizandoCursor_ = false;
}

void GestorAplicacion::DrawCursor(GEAreaDibujo& area) {
    // No pointer until the mouse has been seen over the window: a run without a player shows none.
    if (IsPresentSuprimido() || !cursorVisible_ || !elementoCursor_ || !ratonVisto_) return;
    // A magnifier pointer: the lens (its second form for kind 2), then its outline, opaque.
    const int32_t lupa = GestorCursores::GetTipoLupa(cursorActual_);
    // The lens is drawn first, then the outline over it and the pointer element on top, all at the
    // element's position. Without lenses only the other two are drawn.
    if (lupa && lentes_) lentes_->cursor.Draw(area, elementoCursor_->x, elementoCursor_->y, lupa == 2);
    if (GEBitmap* contorno = gestorCursores_ ? gestorCursores_->GetCursor(cursorActual_) : nullptr)
        area.DrawBitmap(elementoCursor_->x, elementoCursor_->y, contorno, 0, nullptr, DIBUJO_NORMAL, 32);
    elementoCursor_->Draw(area);
}

void GestorAplicacion::AlternaPantallaCompleta() {
    if (elementoCursor_) elementoCursor_->ResetDibujo();
    if (!g_VentanaPrincipal) return;
    GEModoVideo m;
    g_VentanaPrincipal->GetModoVideo(m);
    g_VentanaPrincipal->SetPantallaCompleta(!m.pantallaCompleta);
}

void GestorAplicacion::GrabaRapida() {
    if (g_SesionJuego) g_SesionJuego->GrabaRapida();
}

void GestorAplicacion::CargaRapida() {
    if (!g_SesionJuego) return;
    // A network game takes its own quick-load path in the session; the plain quick save belongs to
    // single-player.
    if (IsRed())
        g_SesionJuego->CargaRapidaRolling();
    else
        g_SesionJuego->CargaRapida();
}

void GestorAplicacion::CambiaModoVideo(int32_t ancho, int32_t alto) { ::CambiaModoVideo(ancho, alto); }

void GestorAplicacion::SetCapturaRaton() {
    if (g_VentanaPrincipal) g_VentanaPrincipal->SetCaptura();
}

void GestorAplicacion::ReleaseCapturaRaton() {
    if (g_VentanaPrincipal) g_VentanaPrincipal->LiberaCaptura();
}

void GestorAplicacion::ActivaIME() {
    if (g_VentanaPrincipal) g_VentanaPrincipal->ActivaIME();
}

void GestorAplicacion::DesactivaIME() {
    if (g_VentanaPrincipal) g_VentanaPrincipal->DesactivaIME();
}

void GestorAplicacion::ColocaIME(int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    if (g_VentanaPrincipal) g_VentanaPrincipal->ColocaIME(x, y, ancho, alto);
}

const GEFuente* GestorAplicacion::GetFuenteVentanas(FuenteVentanas fuente) const {
    switch (fuente) {
        case FUENTE_VENTANAS_CHAT: return FuenteChat;
        case FUENTE_VENTANAS_12_COLOR: return Fuente12Color;
        case FUENTE_VENTANAS_8_LIBRETA: return Fuente8Libreta;
    }
    // Reached for a value outside the three cases, so callers have to allow for null.
    return nullptr;
}

// Copies the difficulty, the cheat switches and the network roles into the shared EstadoPartida,
// where game code can read them without knowing the manager. Without a network object the side is
// -1, the local player 0 and each controller -1.
void GestorAplicacion::PublicaEstadoPartida() const {
    EstadoPartida& e = GetEstadoPartida();
    e.dificultad = Perfiles::GetDificultadActual();
    e.invulnerable = invulnerable;
    e.invulnerableProtas = invulnerableProtas;
    e.invisible = invisible;
    e.controlables = controlables;
    const ModoJuegoRed* red = g_ModoJuegoRed;
    e.red = red && red->RedActiva;
    e.controlPorPersonaje = red && red->ControlPorPersonaje;
    e.bandoLocal = red ? red->BandoLocal : -1;
    e.versus = red && red->Versus;
    e.personajesControlables = 0;
    // One bit for each character. With indices 0 and 2 allowed the mask is 1 + 4 = 5; without a
    // network object all the characters' bits are set.
    for (int32_t i = 0; i < kNumPersonajesRed; i++)
        if (!red || red->PuedoControlarIndice(i)) e.personajesControlables |= 1u << i;
    e.jugadorLocal = red ? red->GetJugadorLocal() : 0;
    for (int32_t i = 0; i < kNumPersonajesRed; i++) e.controladores[i] = red ? red->Controladores[i] : -1;
}

void GestorAplicacion::GrabaPerfil() {
    if (g_Perfiles) g_Perfiles->SaveB();
}

void GestorAplicacion::Progreso(int32_t tipo, int32_t paso, int32_t porcentaje) {
    if (g_PantallaProgreso) g_PantallaProgreso->SetProgreso(tipo, paso, porcentaje);
}

bool GestorAplicacion::GetModoVideo(GEModoVideo& modo) const {
    if (!g_VentanaPrincipal) return false;
    g_VentanaPrincipal->GetModoVideo(modo);
    return true;
}

void GestorAplicacion::SalDePaginas() {
    // Goes back to the inventory if the pages were opened from it, and to the game otherwise. It
    // relies on estadoAnterior_, which CambiaEstado sets on each switch.
    if (estadoAnterior_ == ESTADO_INVENTARIO || estadoAnterior_ == ESTADO_INVENTARIO_RED)
        PideInventario();
    else
        PideVolverJuego();
}

const GEFuente* GestorAplicacion::GetFuentePequena() const { return Fuente8; }
const GEFuente* GestorAplicacion::GetFuenteBriefing() const { return Fuente14; }
const GEFuente* GestorAplicacion::GetFuenteMinima() const { return Fuente6; }
const GEFuente* GestorAplicacion::GetFuenteContador() const { return Fuente19Color; }

void GestorAplicacion::EmpiezaProgresoMision(const char* directorio, const char* nombre) {
    if (g_PantallaProgreso) g_PantallaProgreso->EmpiezaMision(PROGRESO_MISION, directorio, nombre);
}

void GestorAplicacion::TerminaProgreso() {
    if (!g_PantallaProgreso) return;
    g_PantallaProgreso->Termina();
    // The final fade follows Termina when a mission has loaded; the end of a save leaves it out.
    g_PantallaProgreso->FundidoFinal();
}

void GestorAplicacion::EmpiezaProgresoGrabacion() {
    if (g_PantallaProgreso) g_PantallaProgreso->Empieza(PROGRESO_GRABA_PARTIDA);
}

void GestorAplicacion::TerminaProgresoGrabacion() {
    if (g_PantallaProgreso) g_PantallaProgreso->Termina();
}

void GestorAplicacion::NotificaEvento(const char* texto) {
    if (EstadoAplicacion* e = GetEstadoActual()) e->NotificaEvento(texto);
}

void GestorAplicacion::EnviaEstado(int32_t valor) {
    if (EstadoAplicacion* e = GetEstadoActual()) e->RecibeValor(valor);
}

// Asks leave for one world tick and pays for it from the budget. With a budget of 3 it answers
// true three times and then false; without a budget it does not limit the run. Calibration ticks
// return before the budget is touched.
bool GestorAplicacion::ConsumeTick() {
    // The calibration mission's ticks are none of the run's.
    if (IsCalibrando()) return true;
    // A switch file naming what the world lacks stops the run before its first tick.
    if (!GetPruebasDesarrollo().Prepara()) return false;
    if (!presupuestoActivo_) return true;
    if (presupuestoTicks_ == 0) return false;
    presupuestoTicks_--;
    return true;
}

// The same tests as ConsumeTick, but nothing is deducted, so it can be asked any number of times.
bool GestorAplicacion::HayTicks() {
    if (IsCalibrando()) return true;
    if (!GetPruebasDesarrollo().Prepara()) return false;
    return !presupuestoActivo_ || presupuestoTicks_ > 0;
}

bool GestorAplicacion::TomaPasoMundo() {
    // Step mode holds the world still until steps are granted. With contadorPasos at 2, two ticks
    // pass and the third call answers false. A network game ignores step mode.
    if (!pasoAPaso || IsRed()) return true;
    if (contadorPasos <= 0) return false;
    --contadorPasos;
    return true;
}

uint32_t GestorAplicacion::GetLetrasDesarrollo() const {
    // The letters appear only with the developer option on, outside network games and message
    // screens, and not during playback. Each active switch then adds its own bit, so several can
    // show together.
    if (!g_Opciones || !g_Opciones->invulnerableInvisible || IsRed() || IsEstadoMensaje()) return 0;
    if (!g_GestorEventosInput || g_GestorEventosInput->GetModoDemo() == GestorEventosInput::MODO_REPRODUCIENDO)
        return 0;
    uint32_t letras = 0;
    if (IsInvulnerable()) letras |= LETRA_INVULNERABLE;
    if (IsInvulnerableProtas()) letras |= LETRA_PROTAS;
    if (invisible) letras |= LETRA_INVISIBLE;
    if (controlables) letras |= LETRA_CONTROLABLES;
    if (IsACubierto()) letras |= LETRA_CUBIERTO;
    return letras;
}

void GestorAplicacion::AntesTickMundo() {
    // The calibration mission is kept out of the development walk and tests, both here and after
    // the tick, so its ticks do not count in their results.
    if (IsCalibrando()) return;
    GetPaseoDesarrollo().AntesTick();
    GetPruebasDesarrollo().AntesTick();
}

void GestorAplicacion::TrasTickMundo() {
    if (IsCalibrando()) return;
    GetPaseoDesarrollo().TrasTick();
    GetPruebasDesarrollo().TrasTick();
}

void GestorAplicacion::MisionCerrada() {
    // The close is passed on only for missions outside the calibration, to match the ticks that
    // were passed on.
    if (!IsCalibrando()) GetPaseoDesarrollo().MisionCerrada();
}

bool GestorAplicacion::HayParteCamino() const { return GetPaseoDesarrollo().HayPaseo(); }

int GestorAplicacion::SerializaParteCamino(int grabar, StreamGrabacion* s) {
    // The walk's report is handled by the walk itself; grabar and the stream are passed through,
    // and so is its result.
    return GetPaseoDesarrollo().Serializa(grabar, s);
}

const char* GestorAplicacion::GetSello() const { return GetSelloEjecutable(); }
