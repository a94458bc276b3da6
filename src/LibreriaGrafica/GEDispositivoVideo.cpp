// The video device over the platform's display layer.
#include "LibreriaGrafica/GEDispositivoVideo.h"

#include "Plataforma/Video.h"

// Keeps a 5:6:5 back buffer, a front buffer with the last presented picture and the platform's
// display in step with the requested mode. Init measures the desktop and lets Restore create the
// back buffer; callers then draw between LockBackBuffer and UnlockBackBuffer and show the result
// with Flip. modoActual_.bits at 0 means there are no surfaces, while modoPedido_ keeps the mode
// the next Restore will build. Mode changes release the surfaces first and then go through
// Restore, with ocupado_ turning away calls that arrive in the middle.
GEDispositivoVideo::~GEDispositivoVideo() { Cierra(); }

// Resets modoActual_, so callers that still need the mode copy it beforehand. It leaves ocupado_
// false whatever it was before.
void GEDispositivoVideo::LiberaSuperficies() {
    ocupado_ = true;
    modoActual_ = GEModoVideo{};
    trasera_.Libera();
    frente_.Libera();
    PlataformaPantallaLibera();
    mismoFormato_ = false;
    ocupado_ = false;
}

void GEDispositivoVideo::Cierra() {
    if (inicializado_ || trasera_.IsInicializada()) LiberaSuperficies();
    ventana_ = 0;
    inicializado_ = false;
}

// The work area places and limits windows; the depth is used by TestVideoMode.
void GEDispositivoVideo::MideEscritorio() {
    PlataformaEscritorio e;
    PlataformaMideEscritorio(e);
    bitsEscritorio_ = e.bits;
    areaTrabajoX_ = e.areaX;
    areaTrabajoY_ = e.areaY;
    anchoMaxVentana_ = e.areaAncho;
    altoMaxVentana_ = e.areaAlto;
}

// A failure closes the device again. A depth other than 16 is not a failure here: Restore reports
// kOk and the device stays initialised without surfaces.
int GEDispositivoVideo::Init(HVentana ventana, const GEModoVideo& modo) {
    if (inicializado_) Cierra();
    modoActual_ = GEModoVideo{};
    modoPedido_ = modo;
    int r = kOk;
    if (ventana == 0 || PlataformaVideoInicia() != 0 || !PlataformaVentanaExiste()) {
        r = kSinPantalla;
    } else {
        ventana_ = ventana;
        MideEscritorio();
        // Must be set before Restore, which otherwise returns kNoIniciado.
        inicializado_ = true;
        r = Restore();
    }
    if (r != kOk && inicializado_) Cierra();
    return r;
}

int GEDispositivoVideo::Restore() {
    if (!inicializado_) return kNoIniciado;
    // Does nothing while a change is under way or when the surfaces already exist.
    if (ocupado_ || modoActual_.bits != 0) return kOk;
    ocupado_ = true;
    int r = kOk;
    // The display shows 5:6:5 only: any other depth is a back buffer the device cannot present.
    if (modoPedido_.bits != 16) {
        r = kBitsDistintos;
    } else if (PlataformaPantallaConfigura(modoPedido_.ancho, modoPedido_.alto, modoPedido_.pantallaCompleta) != 0) {
        r = modoPedido_.pantallaCompleta ? kSinModo : kSinPrimaria;
    } else if (trasera_.CreaOffscreen(modoPedido_.ancho, modoPedido_.alto, 16, 0xF800, 0x07E0, 0x001F) != 0) {
        r = kSinTrasera;
    } else {
        // Taken from the surface actually created, not from the request.
        modoActual_ = {trasera_.GetAncho(), trasera_.GetAlto(), trasera_.GetBytesPorPixel() * 8,
                       modoPedido_.pantallaCompleta};
        if (modoActual_.bits != modoPedido_.bits) r = kBitsDistintos;
        mismoFormato_ = trasera_.GetFormato().mascaraG == 0x07E0;
    }
    if (r != kOk) {
        ocupado_ = false;
        LiberaSuperficies();
        // LiberaSuperficies cleared the flag, and the window calls below must still run guarded.
        ocupado_ = true;
    }
    if (r == kBitsDistintos) {
        // The requested mode is kept; the device waits without surfaces.
        PlataformaVentanaMinimiza();
        r = kOk;
    } else if (r != kOk) {
        ocupado_ = false;
        return r;
    } else {
        PlataformaVentanaMuestra();
    }
    // Rounds the work area's left edge down to a multiple of 4 and adds 1: 70 gives 69. This also
    // applies when the device waits without surfaces.
    if (!modoPedido_.pantallaCompleta) PlataformaVentanaMueve((areaTrabajoX_ & ~3) + 1, areaTrabajoY_);
    ocupado_ = false;
    return kOk;
}

int GEDispositivoVideo::Suspende() {
    if (!inicializado_) return kNoIniciado;
    if (ocupado_) return kOk;
    ocupado_ = true;
    // Saves the running mode so that a later Restore brings it back; when already suspended, the
    // pending request is kept.
    if (modoActual_.bits != 0) modoPedido_ = modoActual_;
    // Cleared before the release, which sets and clears the flag itself.
    ocupado_ = false;
    LiberaSuperficies();
    return kOk;
}

// Rebuilds existing surfaces in the same mode after measuring the desktop again. A suspended
// device is only measured; Restore is what brings it back.
int GEDispositivoVideo::Reactiva() {
    if (!inicializado_) return kNoIniciado;
    if (ocupado_) return kOk;
    MideEscritorio();
    if (modoActual_.bits == 0) return kOk;
    modoPedido_ = modoActual_;
    LiberaSuperficies();
    return Restore();
}

int GEDispositivoVideo::SetPantallaCompleta(bool completa) {
    if (!inicializado_) return kNoIniciado;
    if (completa == modoActual_.pantallaCompleta) return kOk;
    // Read before Suspende, which resets modoActual_; a suspended device takes the size and depth
    // from the pending request.
    GEModoVideo m = modoActual_.bits != 0 ? modoActual_ : modoPedido_;
    Suspende();
    modoPedido_ = {m.ancho, m.alto, m.bits, completa};
    return Restore();
}

int GEDispositivoVideo::SetModo(const GEModoVideo& modo) {
    if (!inicializado_) return kNoIniciado;
    if (!ocupado_) {
        Suspende();
        // Written after Suspende, which would otherwise overwrite it with the running mode.
        modoPedido_ = modo;
    }
    return Restore();
}

// Returns 0 when the mode can be used and 1 when not. A window must fit the work area: with 1920 ×
// 1040 available, 1920 × 1080 gives 1.
int GEDispositivoVideo::TestVideoMode(const GEModoVideo& modo) const {
    if (!inicializado_) return kNoIniciado;
    // Full screen scales the back buffer over the desktop's own mode: any size will do.
    if (modo.pantallaCompleta) return modo.bits == 16 && modo.ancho > 0 && modo.alto > 0 ? 0 : 1;
    return anchoMaxVentana_ >= modo.ancho && altoMaxVentana_ >= modo.alto && bitsEscritorio_ >= 8 ? 0 : 1;
}

// Brings a window back when its left or top edge lies outside the work area, each coordinate on
// its own: with the area starting at (0, 40), a window at (-10, 100) moves to (0, 100). The right
// and bottom edges are not looked at.
void GEDispositivoVideo::AjustaVentana() {
    if (!inicializado_ || (modoActual_.bits != 0 && modoActual_.pantallaCompleta)) return;
    MideEscritorio();
    if (modoActual_.bits == 0 || modoActual_.pantallaCompleta) return;
    int32_t vx = 0, vy = 0;
    PlataformaVentanaPosicion(vx, vy);
    if (vx < areaTrabajoX_ || vy < areaTrabajoY_)
        PlataformaVentanaMueve(vx < areaTrabajoX_ ? areaTrabajoX_ : vx, vy < areaTrabajoY_ ? areaTrabajoY_ : vy);
}

// out is null when the device or the back buffer is missing. A successful lock is paired with
// UnlockBackBuffer.
int GEDispositivoVideo::LockBackBuffer(GEDatosSuperficie*& out) {
    out = nullptr;
    if (!inicializado_) return kNoIniciado;
    if (!trasera_.IsInicializada()) return kSinBackBuffer;
    return trasera_.Lock(out);
}

void GEDispositivoVideo::UnlockBackBuffer(GEDatosSuperficie*& out) {
    if (!inicializado_) {
        out = nullptr;
        return;
    }
    if (trasera_.IsInicializada()) trasera_.Unlock(out);
}

// The front buffer is created on the first presentation and again whenever the back buffer's size
// changes. It is optional: if it cannot be created or locked, the picture is still presented, only
// without a copy.
int GEDispositivoVideo::Presenta() {
    if (!trasera_.IsInicializada() || !PlataformaPantallaConfigurada()) return kErrorPresentar;
    if (!frente_.IsInicializada() || frente_.GetAncho() != trasera_.GetAncho() ||
        frente_.GetAlto() != trasera_.GetAlto()) {
        if (frente_.Crea(trasera_.GetAncho(), trasera_.GetAlto(), trasera_) != 0) frente_.Libera();
    }
    GEDatosSuperficie* d = nullptr;
    if (trasera_.Lock(d) != 0) return kErrorPresentar;
    // The presented picture is kept in the front buffer by the same pass that presents it.
    GEDatosSuperficie* f = nullptr;
    if (frente_.IsInicializada() && frente_.Lock(f) != 0) f = nullptr;
    int r = PlataformaPantallaPresenta(d->pixels, d->pitch, f ? f->pixels : nullptr, f ? f->pitch : 0) == 0
                ? kOk
                : kErrorPresentar;
    if (f) frente_.Unlock(f);
    trasera_.Unlock(d);
    return r;
}

// Shows part of the last presented picture from the front buffer, so anything drawn in the back
// buffer since then does not appear. Fails until Presenta has created that buffer.
int GEDispositivoVideo::PresentaRect(int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    if (!frente_.IsInicializada() || !PlataformaPantallaConfigurada()) return kErrorPresentar;
    GEDatosSuperficie* d = nullptr;
    if (frente_.Lock(d) != 0) return kErrorPresentar;
    int r = PlataformaPantallaPresentaRect(d->pixels, d->pitch, x, y, ancho, alto) == 0 ? kOk : kErrorPresentar;
    frente_.Unlock(d);
    return r;
}

// The argument is ignored. Without surfaces it returns kOk, so a drawing loop can go on while the
// device is suspended.
int GEDispositivoVideo::Flip(int32_t) {
    if (!inicializado_) return kNoIniciado;
    if (modoActual_.bits == 0) return kOk;
    return Presenta();
}
