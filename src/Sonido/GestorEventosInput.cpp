// The input event manager.
#include "Sonido/GestorEventosInput.h"

#include "Plataforma/Entrada.h"
#include "Plataforma/Reloj.h"
#include "Sonido/ContadorReproduccion.h"
#include "Sonido/GestorRaton.h"
#include "Sonido/GrabadorInput.h"
#include "Sonido/ListaEventosInput.h"
#include "Sonido/ServiciosInput.h"

#include "Sonido/ReproductorInput.h"
#include "utils/ParametrosGlobales.h"
#include "utils/Memoria.h"

#include <cstdlib>

// Turns window messages into EventoInput records on the shared g_ListaEventosInput, and once a
// frame UpdateTeclas polls the held keys and dispatches that list. modo_ steers everything: in
// normal mode events go only to the game, while recording they are also handed to g_GrabadorInput,
// and during playback most live input is dropped and g_ReproductorInput supplies the key state.
// Init must run first, since it creates the flag sets and the tick factor used for double clicks.
// Playback ends through ParaReproduccion, whether the recording runs out, the user presses Escape
// or a caller stops it.
GestorEventosInput* g_GestorEventosInput = nullptr;

namespace {

constexpr int kDistanciaDobleClick = 5;
// Both tables are indexed by button, 0 left, 1 middle and 2 right, the same numbering as
// ultimaPulsacion_.
constexpr uint32_t kBotonesAbajo[3] = {EVT_IZQ_ABAJO, EVT_MEDIO_ABAJO, EVT_DCHO_ABAJO};
constexpr uint32_t kBotonesDoble[3] = {EVT_IZQ_DOBLE, EVT_MEDIO_DOBLE, EVT_DCHO_DOBLE};

// Samples the keys at the moment the event is queued, not when it is dispatched.
uint32_t Modificadores() {
    uint32_t m = 0;
    if (PlataformaTeclaPulsada(VK_SHIFT)) m |= MOD_SHIFT;
    if (PlataformaTeclaPulsada(VK_CONTROL)) m |= MOD_CONTROL;
    if (PlataformaTeclaPulsada(VK_MENU)) m |= MOD_ALT;
    return m;
}

} // namespace

GestorEventosInput::~GestorEventosInput() {
    DestruyeObjeto(teclado_);
    DestruyeObjeto(botonesRaton_);
}

int GestorEventosInput::Init() {
    modo_ = MODO_NORMAL;
    avanceRapido_ = false;
    contadorDibujo_.contador = 0;
    paradaUsuario_ = false;
    // Created only when missing, so Init can run again without leaking the sets; the destructor
    // releases them.
    if (!teclado_) teclado_ = CreaObjeto<ConjuntoFlags>();
    if (!botonesRaton_) botonesRaton_ = CreaObjeto<ConjuntoFlags>();
    if (!teclado_ || !botonesRaton_) return 1;
    teclado_->Init();
    botonesRaton_->Init();
    botonesRaton_->Limpia();
    int64_t frecuencia = PlataformaFrecuencia();
    // Milliseconds per counter tick: at 10,000,000 ticks a second the factor is 0.0001, so
    // 3,000,000 ticks make 300 ms. The test avoids dividing by zero.
    msPorTick_ = frecuencia > 0 ? 1000.0 / double(frecuencia) : 0.0;
    tiempoDobleClick_ = PlataformaTiempoDobleClick();
    ResetEntrada();
    return 0;
}

void GestorEventosInput::ResetEntrada() {
    for (Pulsacion& p : ultimaPulsacion_) p = Pulsacion();
}

// Shared gate for keyboard, character and mouse events: during playback the event is dropped and
// the idle count is left alone; otherwise the count restarts at 0.
void GestorEventosInput::AddEvento(uint32_t tipo, int32_t a, int32_t b, int32_t c) {
    if (Reproduciendo()) return;
    EventoInput e;
    e.tipo = tipo;
    e.a = a;
    e.b = b;
    e.c = c;
    e.modificadores = Modificadores();
    framesSinInput_ = 0;
    if (g_ListaEventosInput) g_ListaEventosInput->Add(e);
}

void GestorEventosInput::AddEventoRaton(uint32_t tipo, int32_t x, int32_t y, int32_t c) {
    // Client coordinates travel as signed 16-bit values.
    AddEvento(tipo, int16_t(x), int16_t(y), c);
}

void GestorEventosInput::AddClase(int32_t clase) {
    if (Reproduciendo()) return;
    framesSinInput_ = 0;
    EventoInput e;
    e.clase = clase;
    if (g_ListaEventosInput) g_ListaEventosInput->AddDirecto(e);
}

// Leaves the position as it came unless the mouse is captured. A clipped capture goes through
// Acumula, an unclipped one takes the fixed position.
void GestorEventosInput::PosicionEvento(int32_t& x, int32_t& y) {
    if (!g_GestorRaton || !g_GestorRaton->IsCapturado()) return;
    if (g_GestorRaton->IsConClip())
        g_GestorRaton->Acumula(x, y);
    else
        g_GestorRaton->GetPosicionFija(x, y);
}

void GestorEventosInput::OnClose() {
    if (ServiciosInput* s = GetServiciosInput()) s->PideSalir();
}

void GestorEventosInput::OnCaptureChanged() { AddClase(CLASE_CAPTURA); }

void GestorEventosInput::AddEventoRatonFuera() {
    // A clipped capture still holds the mouse, so leaving the window is not reported then.
    if (g_GestorRaton && g_GestorRaton->IsCapturado() && g_GestorRaton->IsConClip()) return;
    AddClase(CLASE_RATON_FUERA);
}

void GestorEventosInput::OnKeyDown(uint32_t teclaVirtual, uint32_t repeticion, uint32_t) {
    if (Reproduciendo()) {
        TeclaReproduccion(teclaVirtual);
        return;
    }
    // Queued before EscapeGrabando runs, so the Escape that ends a recording is still an ordinary
    // event in the list. Any repeat count is reduced to 1.
    AddEvento(EVT_TECLA_ABAJO, int32_t(teclaVirtual), repeticion ? 1 : 0);
    EscapeGrabando(teclaVirtual);
}

// Escape works in any mode of the game while input is active; the other keys need development
// mode.
void GestorEventosInput::TeclaReproduccion(uint32_t tecla) {
    ServiciosInput* sv = GetServiciosInput();
    if (!sv || !sv->IsEntradaActiva()) return;
    if (tecla == VK_ESCAPE) {
        // Only marks the end here: UpdateTeclas does the actual stop some frames later, and
        // ParaReproduccion then reads this flag to tell a user stop from a natural end.
        paradaUsuario_ = true;
        if (g_ReproductorInput) g_ReproductorInput->MarcaTerminado();
        return;
    }
    if (!sv->IsModoDesarrollo()) return;
    switch (tecla) {
        case VK_END:
            if (g_ReproductorInput) g_ReproductorInput->ActivaCapturas(false);
            break;
        case VK_HOME:
            if (g_ReproductorInput) g_ReproductorInput->ActivaCapturas(true);
            break;
        case VK_LEFT:
            avanceRapido_ = false;
            // The draw counter restarts with each change of speed, so no count from the previous
            // speed carries over.
            contadorDibujo_.contador = 0;
            break;
        case VK_RIGHT:
            avanceRapido_ = true;
            contadorDibujo_.contador = 0;
            break;
        default: break;
    }
}

void GestorEventosInput::EscapeGrabando(uint32_t tecla) {
    if (modo_ != MODO_GRABANDO || tecla != VK_ESCAPE) return;
    ServiciosInput* sv = GetServiciosInput();
    if (!sv || !sv->IsEntradaActiva()) return;
    // Leaves recording mode before closing the recorder, so EscribeLog no longer writes to it
    // while Termina runs.
    modo_ = MODO_NORMAL;
    if (g_GrabadorInput) g_GrabadorInput->Termina();
}

void GestorEventosInput::OnKeyUp(uint32_t teclaVirtual, uint32_t repeticion, uint32_t) {
    if (Reproduciendo()) return;
    AddEvento(EVT_TECLA_ARRIBA, int32_t(teclaVirtual), repeticion ? 1 : 0);
}

void GestorEventosInput::OnChar(uint32_t codigo, uint32_t repeticion) {
    AddEvento(EVT_CARACTER, int32_t(codigo), repeticion ? 1 : 0);
}

void GestorEventosInput::OnMouseMove(int32_t x, int32_t y) {
    if (g_GestorRaton && g_GestorRaton->IsCapturado()) {
        // A capture without clip keeps the pointer at a fixed position, so its movements produce
        // no event.
        if (!g_GestorRaton->IsConClip()) return;
        g_GestorRaton->Acumula(x, y);
    }
    AddEventoRaton(EVT_RATON_MOVIDO, x, y);
}

void GestorEventosInput::OnWheel(int32_t x, int32_t y, uint16_t cantidad, int32_t divisor) {
    // The cast makes backward turns negative: 65416 reads as -120, which with a divisor of 120
    // gives -1 and is queued as -120. The division drops fractions, so 60 gives an event with
    // amount 0.
    int32_t notches = divisor != 0 ? int32_t(int16_t(cantidad)) / divisor : 0;
    PosicionEvento(x, y);
    AddEventoRaton(EVT_RUEDA, x, y, notches * 120);
}

// Builds double clicks itself from the time and place of the last press of the same button. The
// position is resolved first, so captured and free presses are compared in the coordinates that
// are queued.
void GestorEventosInput::OnBotonAbajo(int boton, int32_t x, int32_t y) {
    PosicionEvento(x, y);
    int64_t ahora = PlataformaContador();
    Pulsacion& ultima = ultimaPulsacion_[boton];
    double ms = double(ahora - ultima.contador) * msPorTick_;
    // Both limits are inclusive: with 500 ms allowed, a press 300 ms later and 5 units away is
    // double, one 6 units away is single. Widening to 64 bits keeps the subtraction from
    // overflowing.
    bool doble = ultima.valida && ms >= 0.0 && ms <= double(tiempoDobleClick_) &&
                 std::abs(int64_t(x) - ultima.x) <= kDistanciaDobleClick &&
                 std::abs(int64_t(y) - ultima.y) <= kDistanciaDobleClick;
    AddEventoRaton(doble ? kBotonesDoble[boton] : kBotonesAbajo[boton], x, y);
    // Stored after a double press too, so a third quick press in the same place counts as double
    // again.
    ultima.valida = true;
    ultima.contador = ahora;
    ultima.x = x;
    ultima.y = y;
}

void GestorEventosInput::OnLButtonDown(int32_t x, int32_t y) { OnBotonAbajo(0, x, y); }
void GestorEventosInput::OnMButtonDown(int32_t x, int32_t y) { OnBotonAbajo(1, x, y); }
void GestorEventosInput::OnRButtonDown(int32_t x, int32_t y) { OnBotonAbajo(2, x, y); }

// Releases and double clicks reported by the window are queued as they come, without touching
// ultimaPulsacion_.
void GestorEventosInput::AddEventoBoton(uint32_t tipo, int32_t x, int32_t y) {
    PosicionEvento(x, y);
    AddEventoRaton(tipo, x, y);
}

void GestorEventosInput::OnLButtonUp(int32_t x, int32_t y) { AddEventoBoton(EVT_IZQ_ARRIBA, x, y); }
void GestorEventosInput::OnMButtonUp(int32_t x, int32_t y) { AddEventoBoton(EVT_MEDIO_ARRIBA, x, y); }
void GestorEventosInput::OnRButtonUp(int32_t x, int32_t y) { AddEventoBoton(EVT_DCHO_ARRIBA, x, y); }
void GestorEventosInput::OnLButtonDblClk(int32_t x, int32_t y) { AddEventoBoton(EVT_IZQ_DOBLE, x, y); }
void GestorEventosInput::OnMButtonDblClk(int32_t x, int32_t y) { AddEventoBoton(EVT_MEDIO_DOBLE, x, y); }
void GestorEventosInput::OnRButtonDblClk(int32_t x, int32_t y) { AddEventoBoton(EVT_DCHO_DOBLE, x, y); }

// Fills the record directly instead of using AddEvento, so joystick keys carry no modifiers, do
// not restart the idle count and are queued during playback too.
void GestorEventosInput::AddEventoUsuario1(int32_t clave) {
    EventoInput e;
    e.tipo = EVT_USUARIO_PULSA;
    e.a = clave;
    if (g_ListaEventosInput) g_ListaEventosInput->Add(e);
}

void GestorEventosInput::AddEventoUsuario2(int32_t clave) {
    EventoInput e;
    e.tipo = EVT_USUARIO_SUELTA;
    e.a = clave;
    if (g_ListaEventosInput) g_ListaEventosInput->Add(e);
}

int GestorEventosInput::UpdateTeclas() {
    if (Reproduciendo()) {
        ReproductorInput* r = g_ReproductorInput;
        // The state read from the recording up to the last frame.
        if (teclado_ && r) teclado_->SetTodos(r->GetTecladoBits());
        if (botonesRaton_ && r) botonesRaton_->SetTodos(r->GetBotonesBits());
        // Runs after the recorded bits are in place and before the player's Update moves on to the
        // next frame.
        if (ServiciosInput* sv = GetServiciosInput()) sv->ResetMapeo();
        if (r) r->Update();
        // A finished recording runs on for more than 10 frames before it is stopped; a missing
        // player stops playback at once.
        if (!r || (r->IsTerminado() && r->GetFramesTerminado() > 10)) ParaReproduccion();
        return 0;
    }
    if (teclado_)
        for (int i = 0; i < teclado_->GetNumClaves(); ++i) {
            uint32_t clave = teclado_->GetClave(i);
            teclado_->Set(clave, PlataformaTeclaPulsada(clave));
        }
    if (botonesRaton_) {
        // One bit per button, 1 left, 2 middle and 4 right, so left and right held together read
        // as 5. The recorder stores these same bits.
        botonesRaton_->SetBits(1, PlataformaTeclaPulsada(VK_LBUTTON));
        botonesRaton_->SetBits(4, PlataformaTeclaPulsada(VK_RBUTTON));
        botonesRaton_->SetBits(2, PlataformaTeclaPulsada(VK_MBUTTON));
    }
    GrabadorInput* grabador = modo_ == MODO_GRABANDO ? g_GrabadorInput : nullptr;
    // The frame's held state goes to the recorder before Dispatch hands it the events, so that
    // order holds in every recorded frame.
    if (grabador)
        grabador->GrabaFrame(teclado_ ? teclado_->GetBits() : 0, botonesRaton_ ? botonesRaton_->GetBits() : 0);
    if (g_ListaEventosInput) g_ListaEventosInput->Dispatch(grabador);
    // Counts idle frames in normal mode only and stops at the maximum instead of overflowing. A
    // frame with input was set to 0 when the event was queued, so it leaves here as 1.
    if (modo_ == MODO_NORMAL && framesSinInput_ < INT32_MAX) ++framesSinInput_;
    return 0;
}

void GestorEventosInput::ParaReproduccion() {
    int32_t espera = g_ParametrosGlobales ? g_ParametrosGlobales->timerLanzarRollingDemo : 0;
    // After a natural end the idle count resumes at timerLanzarRollingDemo; after a user stop it
    // starts from 0. The flag must be read before the next line clears it.
    framesSinInput_ = paradaUsuario_ ? 0 : espera;
    paradaUsuario_ = false;
    // Set before the player closes and OnFinReproduccion is called, so both already see normal
    // mode.
    modo_ = MODO_NORMAL;
    if (g_ReproductorInput) {
        g_ReproductorInput->ActivaCapturas(false);
        g_ReproductorInput->Termina();
    }
    if (ServiciosInput* sv = GetServiciosInput()) sv->OnFinReproduccion();
}

int GestorEventosInput::EmpiezaGrabacion(const char* directorio, const char* mision, const char* fichero, bool margen,
                                         bool terminal, bool conLog) {
    if (!g_GrabadorInput) return 1;
    // Set before Empieza so that EscribeLog already reaches the recorder while it starts; a
    // failure puts normal mode back.
    modo_ = MODO_GRABANDO;
    // A file that cannot be created records nothing, and says so.
    if (g_GrabadorInput->Empieza(directorio, mision, fichero, margen, terminal, conLog) != 0) {
        modo_ = MODO_NORMAL;
        return 1;
    }
    return 0;
}

void GestorEventosInput::TerminaGrabacion() {
    modo_ = MODO_NORMAL;
    if (g_GrabadorInput) g_GrabadorInput->Termina();
}

void GestorEventosInput::GrabaPartida(const char* copia, const char* estado, bool margen) {
    ServiciosInput* sv = GetServiciosInput();
    // The recorder is told whether the interface is active at the moment of saving; without
    // services it counts as inactive.
    bool terminal = sv && sv->IsInterfazActiva();
    if (g_GrabadorInput) g_GrabadorInput->GrabaSav(copia, estado, terminal, margen);
}

int GestorEventosInput::ContinuaGrabacion(const char* copia, const char* estado) {
    int r = g_GrabadorInput ? g_GrabadorInput->Continua(copia, estado) : 1;
    // Only 1 means failure and leaves the mode alone; any other result enters recording and is
    // passed on to the caller.
    if (r != 1) modo_ = MODO_GRABANDO;
    return r;
}

int GestorEventosInput::EmpiezaReproduccion(const char* fichero, const char* prefijo, bool conLog, bool talCual) {
    paradaUsuario_ = false;
    // The mode changes only once the player has started, so a failed start leaves the current mode
    // in place, though the user-stop flag is already cleared.
    if (!g_ReproductorInput || g_ReproductorInput->Empieza(fichero, prefijo, conLog, talCual) != 0) return 1;
    modo_ = MODO_REPRODUCIENDO;
    avanceRapido_ = false;
    contadorDibujo_.contador = 0;
    return 0;
}

void GestorEventosInput::TerminaReproduccion() { ParaReproduccion(); }

// In these getters 1 is the margin flag and 2 the terminal flag, and for the texts 1 is the
// mission and 2 the directory. With no recorder or player they give 0 or an empty text, not null.
uint8_t GestorEventosInput::GetEstadoGrabador1() const {
    return g_GrabadorInput ? g_GrabadorInput->GetCabeceraContinua().margen : 0;
}
uint8_t GestorEventosInput::GetEstadoGrabador2() const {
    return g_GrabadorInput ? g_GrabadorInput->GetCabeceraContinua().terminal : 0;
}
const char* GestorEventosInput::GetTextoReproductor1() const {
    return g_ReproductorInput ? g_ReproductorInput->GetCabecera().mision : "";
}
const char* GestorEventosInput::GetTextoReproductor2() const {
    return g_ReproductorInput ? g_ReproductorInput->GetCabecera().directorio : "";
}
uint8_t GestorEventosInput::GetEstadoReproductor1() const {
    return g_ReproductorInput ? g_ReproductorInput->GetCabecera().margen : 0;
}
uint8_t GestorEventosInput::GetEstadoReproductor2() const {
    return g_ReproductorInput ? g_ReproductorInput->GetCabecera().terminal : 0;
}

// In normal mode the text is dropped. IsLogActivo is not checked here, so the line is handed over
// even when the log is off.
void GestorEventosInput::EscribeLog(const char* texto) {
    if (modo_ == MODO_REPRODUCIENDO && g_ReproductorInput) g_ReproductorInput->EscribeLinea(texto);
    if (modo_ == MODO_GRABANDO && g_GrabadorInput) g_GrabadorInput->EscribeLinea(texto);
}

bool GestorEventosInput::IsLogActivo() const {
    if (modo_ == MODO_REPRODUCIENDO) return g_ReproductorInput && g_ReproductorInput->IsConLog();
    if (modo_ == MODO_GRABANDO) return g_GrabadorInput && g_GrabadorInput->IsConLog();
    return false;
}
