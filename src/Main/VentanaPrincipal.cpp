// The main window and its procedure.
#include "Main/VentanaPrincipal.h"

#include "Sonido/GestorEventosInput.h"

VentanaPrincipal* g_VentanaPrincipal = nullptr;

namespace {

constexpr HVentana kHandlePrincipal = 1;

int64_t ProcVentanaPrincipal(HVentana, uint32_t mensaje, uint64_t wParam, int64_t lParam) {
    if (!g_VentanaPrincipal) return 0;
    return g_VentanaPrincipal->WndProc(mensaje, wParam, lParam);
}

} // namespace

int VentanaPrincipal::Crea(const GEModoVideo& modo, GestorEventosInput* input) {
    if (g_VentanaPrincipal) return 3;
    ventana_ = kHandlePrincipal;
    g_VentanaPrincipal = this;
    modo_ = modo;
    PlataformaRegistraVentana(ventana_, ProcVentanaPrincipal);
    flags_ |= 1;
    input_ = input;
    return 0;
}

void VentanaPrincipal::Destruye() {
    if (!(flags_ & 1)) return;
    PlataformaOlvidaVentana(ventana_);
    ventana_ = 0;
    if (g_VentanaPrincipal == this) g_VentanaPrincipal = nullptr;
    input_ = nullptr;
    flags_ = 0;
}

int64_t VentanaPrincipal::WndProc(uint32_t mensaje, uint64_t, int64_t) {
    switch (mensaje) {
        case WM_CLOSE:
            if (cierrePermitido && input_) input_->OnClose();
            return 0;
        default:
            return 0;
    }
}
