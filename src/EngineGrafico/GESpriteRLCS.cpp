// "rlcS" sprite sets.
#include "EngineGrafico/GESpriteRLCS.h"

#include "EngineGrafico/LectorStream.h"
#include "utils/LectorBytes.h"

#include <cmath>
#include <cstring>

// Takes over the frames and copies the rest. Clearing the source's loaded flag makes it report no
// frames from then on.
GESpriteRLCS::GESpriteRLCS(GESpriteRLCS&& o) noexcept
    : cargado(o.cargado), frames(std::move(o.frames)), offsetX(o.offsetX), offsetY(o.offsetY), posicion(o.posicion),
      modoBucle(o.modoBucle) {
    std::memcpy(nombre, o.nombre, kNombre);
    o.cargado = 0;
}

void GESpriteRLCS::Libera() {
    frames.Free();
    cargado = 0;
}

// The 48-byte header holds the tag, 32 bytes of name, the frame count at byte 36 and the two
// offsets; the frames follow it. The header buffer starts zeroed, so the fields parsed after a
// short read are zeros, not garbage.
int GESpriteRLCS::Carga(Fichero* f) {
    if (cargado) Libera();
    if (!f) return 1;
    LectorStream r(f);
    uint8_t cab[kCabecera] = {};
    bool ok = r.Lee(cab, kCabecera) && std::memcmp(cab, "rlcS", 4) == 0;
    if (ok) std::memcpy(nombre, cab + 4, kNombre);
    LectorBytes lb(cab + 36, kCabecera - 36);
    uint32_t n = 0;
    lb.LeeUint32(n);
    lb.LeeFloat(offsetX);
    lb.LeeFloat(offsetY);
    // Position 1 is the second frame; in a set of one frame the clamp mode brings it back to frame
    // 0.
    posicion = 1.0f;
    modoBucle = BUCLE_LIMITE;
    // Every frame takes at least its header: a count the stream cannot hold fails before anything
    // is allocated for it.
    if (ok && n > r.Restante() / GEBitmapRLC::kCabecera) ok = false;
    if (ok) {
        if (!frames.Init(int32_t(n), 1) || (n > 0 && frames.AddElementos(int32_t(n)) < 0)) ok = false;
        cargado = ok ? 1 : 0;
    }
    for (uint32_t i = 0; ok && i < n; i++) {
        GEBitmapRLC& b = frames[int32_t(i)];
        if (b.Lee(f) != 0) ok = false;
        b.puntoX = b.puntoY = 0;
    }
    if (!ok) {
        Libera();
        return 1;
    }
    return 0;
}

bool GESpriteRLCS::GetFrame(float& p, int32_t& m) const {
    if (cargado) {
        p = posicion;
        m = modoBucle;
    }
    return true;
}

// Position and mode are stored unchecked; GetIndiceFrame deals with out of range values each time
// it is asked.
bool GESpriteRLCS::SetFrame(float p, int32_t m) {
    if (cargado) {
        posicion = p;
        modoBucle = m;
    }
    return true;
}

int32_t GESpriteRLCS::GetIndiceFrame() const {
    if (!cargado) return -1;
    const int64_t c = frames.GetNumElementos();
    // Truncated toward zero; a position past the 32-bit range (or not a number) holds no frame.
    const float t = std::trunc(posicion);
    if (!(t > -2147483648.0f && t < 2147483648.0f)) return -1;
    const int64_t k = int64_t(t);
    if (k >= 0 && k < c) return int32_t(k);
    // Leaves before the modulos below, which would divide by zero with no frames. The index
    // returned is outside the set, and GetBitmapActual turns it into null.
    if (c <= 0) return int32_t(k);
    switch (modoBucle) {
        case BUCLE_LIMITE: return k < 0 ? 0 : int32_t(c - 1);
        // Runs forward then backward, showing each end twice: with 4 frames, positions 0 to 7 give
        // 0 1 2 3 3 2 1 0. Position 5 gives r = 5, then 8 - 5 - 1 = 2.
        case BUCLE_IDA_VUELTA: {
            int64_t r = (k >= 0 ? k : -k) % (2 * c);
            if (r >= c) r = 2 * c - r - 1;
            return int32_t(k >= 0 ? r : c - r - 1);
        }
        case BUCLE_CICLICO: return int32_t(k >= 0 ? k % c : c - ((-k) % c) - 1);
        // An unknown mode returns the raw index, still outside the frames.
        default: return int32_t(k);
    }
}

GEBitmapRLC* GESpriteRLCS::GetBitmapActual() {
    const int32_t i = GetIndiceFrame();
    if (!cargado || i < 0 || i >= frames.GetNumElementos()) return nullptr;
    return &frames[i];
}
