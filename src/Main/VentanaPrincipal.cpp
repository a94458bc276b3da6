// The main window and its procedure.
#include "Main/VentanaPrincipal.h"

#include "Main/GestorAplicacion.h"
#include "Plataforma/Entrada.h"
#include "Plataforma/Video.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GestorSonidosStatic.h"
#include "Sonido/GestorSonidosStream.h"

// Connects the platform's window to the video device and the input manager. Crea publishes the one
// live window in this pointer, through which the registered procedure reaches WndProc, and
// Destruye clears it. WndProc passes keys, buttons and the wheel to input_, and turns size and
// activation changes into restoring or suspending the device. Pointer movement is not taken from
// messages: ActualizaCursor polls it, and also counts its own calls after an activation to reapply
// the sound volumes.
VentanaPrincipal* g_VentanaPrincipal = nullptr;

namespace {

// Must not be 0, which Destruye takes as no window.
constexpr HVentana kHandlePrincipal = 1;

int64_t ProcVentanaPrincipal(HVentana, uint32_t mensaje, uint64_t wParam, int64_t lParam) {
    // Messages that arrive while no window is published are answered with 0.
    if (!g_VentanaPrincipal) return 0;
    return g_VentanaPrincipal->WndProc(mensaje, wParam, lParam);
}

// Signed coordinates packed in the low and high words of a message's position.
int32_t PalabraBaja(int64_t v) { return int16_t(uint16_t(uint64_t(v) & 0xFFFF)); }
// The cast to int16_t keeps the sign: 0xFFF0 becomes -16, not 65520, as needed for a point left of
// or above the window.
int32_t PalabraAlta(int64_t v) { return int16_t(uint16_t((uint64_t(v) >> 16) & 0xFFFF)); }

} // namespace

int VentanaPrincipal::Crea(const GEModoVideo& modo, GestorEventosInput* input) {
    // Refused before any member changes, so the existing window is not disturbed.
    if (g_VentanaPrincipal) return 3;
    ventana_ = kHandlePrincipal;
    // Published before the platform creates the window, so that messages sent during creation find
    // it. It stays set on failure, and Destruye must then be called to clear it.
    g_VentanaPrincipal = this;
    if (PlataformaVentanaCrea(kTitulo) != 0) return 1;
    PlataformaRegistraVentana(ventana_, ProcVentanaPrincipal);
    int r = dispositivo_.Init(ventana_, modo);
    PlataformaVentanaAlFrente();
    if (r == 0) {
        // Bit 0 records a complete creation. The input manager is stored only in that case.
        flags_ |= 1;
        input_ = input;
    }
    return r;
}

void VentanaPrincipal::Destruye() {
    // Also after a failed creation, so that no pointer to this window outlives it.
    if ((flags_ & 1) || g_VentanaPrincipal == this) {
        // The procedure is unregistered first, so later messages do not reach a window being taken
        // apart; the device closes before its window goes.
        if (ventana_) PlataformaOlvidaVentana(ventana_);
        dispositivo_.Cierra();
        PlataformaVentanaDestruye();
        ventana_ = 0;
        if (g_VentanaPrincipal == this) g_VentanaPrincipal = nullptr;
    }
    input_ = nullptr;
    flags_ = 0;
    cuentaActiva_ = false;
    ratonDentro_ = false;
}

bool VentanaPrincipal::Suspende() { return dispositivo_.IsInicializado() && dispositivo_.Suspende() != 0; }

// True means that Restore gave a non-zero code, not that it worked. WndProc answers a true by
// suspending the device again.
bool VentanaPrincipal::Restaura() { return dispositivo_.IsInicializado() && dispositivo_.Restore() != 0; }

void VentanaPrincipal::ActivaIME() { PlataformaActivaIme(true); }
void VentanaPrincipal::DesactivaIME() { PlataformaActivaIme(false); }
void VentanaPrincipal::ColocaIME(int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    PlataformaColocaIme(x, y, ancho, alto);
}

void VentanaPrincipal::SetCaptura() { PlataformaRatonCaptura(true); }

bool VentanaPrincipal::LiberaCaptura() {
    // Releasing the capture can send WM_CAPTURECHANGED during the call. The flag makes WndProc
    // ignore it, so the input manager hears only of captures lost for other reasons.
    liberandoCaptura_ = true;
    PlataformaRatonCaptura(false);
    liberandoCaptura_ = false;
    return true;
}

bool VentanaPrincipal::TieneFoco() const { return PlataformaVentanaTieneFoco(); }

void VentanaPrincipal::TraeAlFrente() { PlataformaVentanaAlFrente(); }

int64_t VentanaPrincipal::WndProc(uint32_t mensaje, uint64_t wParam, int64_t lParam) {
    GEModoVideo modo;
    dispositivo_.GetModo(modo);
    const bool completa = modo.pantallaCompleta;
    // A mode with 0 bits counts as no mode set.
    const bool hayModo = modo.bits != 0;
    const int32_t px = PalabraBaja(lParam), py = PalabraAlta(lParam);
    // Bit 30 of a key message is 1 when the key was already down, which marks auto-repeat.
    const uint32_t repeticion = uint32_t((uint64_t(lParam) >> 30) & 1);
    // For key messages the high word carries the scan code in its low byte and the extended-key
    // flag in bit 8.
    const uint32_t datosAltos = uint32_t((uint64_t(lParam) >> 16) & 0xFFFF);
    switch (mensaje) {
        case WM_SIZE:
            if (wParam == SIZE_RESTORED) {
                if (Restaura()) Suspende();
            } else if (wParam == SIZE_MINIMIZED) {
                Suspende();
            } else if (wParam == SIZE_MAXIMIZED) {
                // Maximizing is taken as a request for full screen; a failure there suspends the
                // device.
                if (SetPantallaCompleta(true)) Suspende();
            }
            return 0;
        case WM_ACTIVATE:
            // Only the low word tells the activation; the high word holds the minimized state and
            // must be masked off.
            if ((wParam & 0xFFFF) == WA_INACTIVE) {
                // Losing the focus suspends the device only in full screen; in a window it keeps
                // running.
                if (completa) Suspende();
            } else if (Restaura()) {
                Suspende();
            } else {
                // A successful restore starts the volume count that ActualizaCursor advances, from
                // 0 even if one was already running.
                cuentaActiva_ = true;
                cuenta_ = 0;
            }
            return 0;
        case WM_CLOSE:
            // When closing is not permitted the message is swallowed and the window stays open.
            if (cierrePermitido) {
                Suspende();
                if (input_) input_->OnClose();
            }
            return 0;
        case WM_WININICHANGE:
            if (!(hayModo && completa)) dispositivo_.AjustaVentana();
            return 0;
        case WM_SETCURSOR: return 0; // the program draws its own cursor
        case WM_DISPLAYCHANGE:
            if (Reactiva()) Suspende();
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (input_) input_->OnKeyDown(uint32_t(wParam), repeticion, datosAltos);
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (input_) input_->OnKeyUp(uint32_t(wParam), repeticion, datosAltos);
            return 0;
        case WM_CHAR:
        case WM_SYSCHAR:
            // Ordinary characters are cut to one byte, while WM_IME_CHAR below passes its whole
            // value and no repeat.
            if (input_) input_->OnChar(uint32_t(wParam & 0xFF), repeticion);
            return 0;
        case WM_IME_CHAR:
            if (input_) input_->OnChar(uint32_t(wParam), 0);
            return 0;
        case WM_SYSCOMMAND: return 0; // the screen saver is refused in full screen; nothing else reaches here
        case WM_LBUTTONDOWN:
            if (input_) input_->OnLButtonDown(px, py);
            return 0;
        case WM_MBUTTONDOWN:
            if (input_) input_->OnMButtonDown(px, py);
            return 0;
        case WM_RBUTTONDOWN:
            if (input_) input_->OnRButtonDown(px, py);
            return 0;
        case WM_LBUTTONUP:
            if (input_) input_->OnLButtonUp(px, py);
            return 0;
        case WM_MBUTTONUP:
            if (input_) input_->OnMButtonUp(px, py);
            return 0;
        case WM_RBUTTONUP:
            if (input_) input_->OnRButtonUp(px, py);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (input_) input_->OnLButtonDblClk(px, py);
            return 0;
        case WM_MBUTTONDBLCLK:
            if (input_) input_->OnMButtonDblClk(px, py);
            return 0;
        case WM_RBUTTONDBLCLK:
            if (input_) input_->OnRButtonDblClk(px, py);
            return 0;
        case WM_MOUSEWHEEL:
            // The position arrives in back-buffer coordinates already.
            if (input_) input_->OnWheel(px, py, uint16_t((wParam >> 16) & 0xFFFF), 120);
            return 0;
        case WM_CAPTURECHANGED:
            if (!liberandoCaptura_ && input_) input_->OnCaptureChanged();
            return 0;
        default: return 0;
    }
}

void VentanaPrincipal::ActualizaCursor() {
    // This return also holds back the volume count below, which goes on once the demo mode is no
    // longer 1.
    if (!input_ || input_->GetModoDemo() == 1) return;
    int32_t mx = 0, my = 0;
    bool sobre = PlataformaRatonEnVentana(mx, my);
    bool capturado = PlataformaRatonCapturado();
    // A captured pointer is followed even outside the window, so a drag is not broken at its edge.
    if (!sobre && !capturado) {
        // ratonDentro_ lets the leave event be sent once per exit instead of on every call.
        if (ratonDentro_) {
            input_->AddEventoRatonFuera();
            ratonDentro_ = false;
        }
    } else {
        GEModoVideo modo;
        dispositivo_.GetModo(modo);
        bool dentro = mx >= 0 && mx < modo.ancho && my >= 0 && my < modo.alto;
        bool movido = mx != ultimoX_ || my != ultimoY_;
        if (capturado || dentro) {
            // A still pointer sends nothing. One that comes back to the exact point last reported
            // counts as inside only after it moves.
            if (movido) {
                ultimoX_ = mx;
                ultimoY_ = my;
                input_->OnMouseMove(mx, my);
                ratonDentro_ = true;
            }
        } else if (ratonDentro_) {
            input_->AddEventoRatonFuera();
            ratonDentro_ = false;
        }
    }
    if (cuentaActiva_) {
        // After an activation the volumes are applied three times, when the count is 10, 25 and
        // 50, and then the count stops.
        if (cuenta_ == 10 || cuenta_ == 25) ReaplicaVolumenes();
        if (cuenta_ >= 50) {
            ReaplicaVolumenes();
            cuentaActiva_ = false;
        } else {
            ++cuenta_;
        }
    }
}

void CambiaModoVideo(int32_t ancho, int32_t alto) {
    if (!g_VentanaPrincipal) return;
    GEModoVideo actual;
    g_VentanaPrincipal->GetModoVideo(actual);
    // Only the size changes: the depth is fixed at 16 bits and full screen stays as it was.
    GEModoVideo nuevo{ancho, alto, 16, actual.pantallaCompleta};
    bool ok = true;
    // SetModoVideo returns zero on success, hence the negation. With the size unchanged the device
    // is not touched, but the application is still notified.
    if (actual.ancho != ancho || actual.alto != alto) ok = !g_VentanaPrincipal->SetModoVideo(nuevo);
    if (ok && g_GestorAplicacion) g_GestorAplicacion->NotificaModoVideo(nuevo);
}

void ReaplicaVolumenes() {
    // Each sound manager is tested by itself, so one can be absent and the other still gets its
    // volume.
    if (g_GestorSonidosStream) g_GestorSonidosStream->AplicaVolumen();
    if (g_GestorSonidosStatic) g_GestorSonidosStatic->AplicaVolumen();
}
