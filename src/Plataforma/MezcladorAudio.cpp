// The software mixer: integer mixing with linear resampling, so that a render is exact and
// repeatable.
#include "Plataforma/MezcladorAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Keeps PCM buffers by id and sums the playing ones into stereo frames. Each buffer carries a
// fixed-point position, two gains derived from its volume and pan, and notification flags that the
// mixing loop raises and the caller takes. Mezcla holds the lock for its whole render, so a change
// made from another thread is heard from the next call on. The private helpers take no lock and
// rely on their caller holding it. Released buffers move as map nodes to libres_, where CreaBuffer
// looks before it allocates.
bool FormatoPcm::Valido() const {
    return (bits == 8 || bits == 16) && (canales == 1 || canales == 2) && frecuencia >= kFrecuenciaMinima &&
           frecuencia <= kFrecuenciaMaxima;
}

namespace {

constexpr size_t kMaxLibres = 32;

} // namespace

MezcladorAudio::MezcladorAudio(int32_t frecuenciaSalida)
    : frecuenciaSalida_(std::clamp(frecuenciaSalida, kFrecuenciaMinima, kFrecuenciaMaxima)) {
    // LiberaBuffer keeps at most kMaxLibres nodes, so with this reserve its push_back never
    // reallocates.
    libres_.reserve(kMaxLibres);
}

int32_t MezcladorAudio::GananciaQ16(int32_t atenuacion) {
    // Needed for true silence: the formula below would give 0.655 for -10000, which rounds to 1.
    if (atenuacion <= kAtenuacionSilencio) return 0;
    if (atenuacion >= 0) return 65536;
    // 2000 hundredths of a decibel are a factor of ten in amplitude: -600 gives 0.5012, or 32846
    // in Q16.
    return int32_t(std::lround(std::pow(10.0, double(atenuacion) / 2000.0) * 65536.0));
}

void MezcladorAudio::CalculaGanancias(Buffer& b) {
    // The pan attenuates the side it points away from, on top of the volume.
    int32_t izq = b.volumen + std::min(0, -b.pan);
    // With volume -500 and pan 3000 the left side gets -3500 and the right stays at -500.
    int32_t der = b.volumen + std::min(0, b.pan);
    b.gananciaIzq = GananciaQ16(std::max(izq, kAtenuacionSilencio));
    b.gananciaDer = GananciaQ16(std::max(der, kAtenuacionSilencio));
}

MezcladorAudio::Buffer* MezcladorAudio::Busca(int32_t id) {
    auto it = buffers_.find(id);
    return it == buffers_.end() ? nullptr : &it->second;
}

const MezcladorAudio::Buffer* MezcladorAudio::Busca(int32_t id) const {
    auto it = buffers_.find(id);
    return it == buffers_.end() ? nullptr : &it->second;
}

int32_t MezcladorAudio::CreaBuffer(const FormatoPcm& formato, int32_t tamano) {
    // Requiring one whole block keeps frames at 1 or more, which SetPosicion relies on when it
    // limits to the last frame. Ids start at 1, which leaves 0 to mean failure.
    if (!formato.Valido() || tamano < formato.BloqueAlineado()) return 0;
    std::lock_guard<std::mutex> l(cerrojo_);
    if (siguienteId_ <= 0) siguienteId_ = 1;
    int32_t id = siguienteId_++;
    // The smallest kept buffer that holds it, else a new one.
    size_t elegido = libres_.size();
    for (size_t i = 0; i < libres_.size(); i++) {
        const size_t cap = libres_[i].mapped().datos.capacity();
        // Capacity counts here, not the old size: with 4000 and 9000 bytes kept, a request for
        // 3000 takes the 4000. An elegido equal to the list's size means none found yet.
        if (cap >= size_t(tamano) && (elegido == libres_.size() || cap < libres_[elegido].mapped().datos.capacity()))
            elegido = i;
    }
    Buffer* nuevo = nullptr;
    if (elegido < libres_.size()) {
        auto nodo = std::move(libres_[elegido]);
        libres_.erase(libres_.begin() + std::ptrdiff_t(elegido));
        // Changing the key of the extracted node lets it go back into the map without allocating a
        // new one.
        nodo.key() = id;
        Buffer& r = nodo.mapped();
        // The vectors are moved out before the reset and back after it; assigning Buffer{} over
        // them would lose the memory being reused.
        std::vector<uint8_t> datos = std::move(r.datos);
        std::vector<int64_t> framesAviso = std::move(r.framesAviso);
        std::vector<uint8_t> avisos = std::move(r.avisos);
        r = Buffer{};
        r.datos = std::move(datos);
        r.framesAviso = std::move(framesAviso);
        r.framesAviso.clear();
        r.avisos = std::move(avisos);
        r.avisos.clear();
        nuevo = &buffers_.insert(std::move(nodo)).position->second;
    } else {
        nuevo = &buffers_[id];
    }
    Buffer& b = *nuevo;
    b.formato = formato;
    // 8-bit samples are unsigned with their midpoint at 0x80, so zero bytes would not be silence
    // there.
    b.datos.assign(size_t(tamano), formato.bits == 8 ? 0x80 : 0);
    // Bytes beyond the last whole block are stored but not played: 10 bytes in blocks of 4 give 2
    // frames.
    b.frames = tamano / formato.BloqueAlineado();
    b.frecuencia = formato.frecuencia;
    CalculaGanancias(b);
    return id;
}

void MezcladorAudio::LiberaBuffer(int32_t id) {
    std::lock_guard<std::mutex> l(cerrojo_);
    auto nodo = buffers_.extract(id);
    // An unknown id extracts an empty node and nothing happens. With the list full, the node is
    // destroyed along with its memory.
    if (nodo && libres_.size() < kMaxLibres) libres_.push_back(std::move(nodo));
}

int32_t MezcladorAudio::GetNumBuffers() const {
    std::lock_guard<std::mutex> l(cerrojo_);
    return int32_t(buffers_.size());
}

bool MezcladorAudio::Escribe(int32_t id, int32_t desplazamiento, const void* datos, int32_t bytes) {
    std::lock_guard<std::mutex> l(cerrojo_);
    Buffer* b = Busca(id);
    // Negative values are refused before the casts, which would make them huge. The range must fit
    // as a whole; it does not wrap to the start.
    if (!b || desplazamiento < 0 || bytes < 0 || size_t(desplazamiento) + size_t(bytes) > b->datos.size()) return false;
    if (bytes) std::memcpy(b->datos.data() + desplazamiento, datos, size_t(bytes));
    return true;
}

bool MezcladorAudio::Lee(int32_t id, int32_t desplazamiento, void* datos, int32_t bytes) const {
    std::lock_guard<std::mutex> l(cerrojo_);
    const Buffer* b = Busca(id);
    if (!b || desplazamiento < 0 || bytes < 0 || size_t(desplazamiento) + size_t(bytes) > b->datos.size()) return false;
    if (bytes) std::memcpy(datos, b->datos.data() + desplazamiento, size_t(bytes));
    return true;
}

int32_t MezcladorAudio::GetTamano(int32_t id) const {
    std::lock_guard<std::mutex> l(cerrojo_);
    const Buffer* b = Busca(id);
    return b ? int32_t(b->datos.size()) : 0;
}

bool MezcladorAudio::Play(int32_t id, bool loop) {
    std::lock_guard<std::mutex> l(cerrojo_);
    Buffer* b = Busca(id);
    if (!b) return false;
    // Stepping back one frame makes the starting frame count as new, so a notification on it is
    // signalled. On a buffer already playing, only the loop flag changes.
    if (!b->sonando) b->ultimoFrame = int64_t(b->posicion >> 32) - 1;
    b->sonando = true;
    b->loop = loop;
    return true;
}

bool MezcladorAudio::Stop(int32_t id) {
    std::lock_guard<std::mutex> l(cerrojo_);
    Buffer* b = Busca(id);
    if (!b) return false;
    b->sonando = false;
    return true;
}

bool MezcladorAudio::SetPosicion(int32_t id, int32_t byte) {
    std::lock_guard<std::mutex> l(cerrojo_);
    Buffer* b = Busca(id);
    if (!b || byte < 0 || size_t(byte) >= b->datos.size()) return false;
    // Rounds down to a frame and stays off a partial block at the end: in 10 bytes with blocks of
    // 4, byte 9 gives 2, limited to frame 1.
    int64_t frame = std::min<int64_t>(byte / b->formato.BloqueAlineado(), b->frames - 1);
    b->posicion = uint64_t(frame) << 32;
    b->ultimoFrame = frame - 1;
    return true;
}

bool MezcladorAudio::GetPosicion(int32_t id, int32_t& byte) const {
    std::lock_guard<std::mutex> l(cerrojo_);
    const Buffer* b = Busca(id);
    if (!b) return false;
    byte = int32_t(int64_t(b->posicion >> 32) * b->formato.BloqueAlineado());
    return true;
}

bool MezcladorAudio::SetVolumen(int32_t id, int32_t atenuacion) {
    std::lock_guard<std::mutex> l(cerrojo_);
    Buffer* b = Busca(id);
    if (!b || atenuacion < kAtenuacionSilencio || atenuacion > 0) return false;
    b->volumen = atenuacion;
    CalculaGanancias(*b);
    return true;
}

bool MezcladorAudio::GetVolumen(int32_t id, int32_t& atenuacion) const {
    std::lock_guard<std::mutex> l(cerrojo_);
    const Buffer* b = Busca(id);
    if (!b) return false;
    atenuacion = b->volumen;
    return true;
}

bool MezcladorAudio::SetPan(int32_t id, int32_t pan) {
    std::lock_guard<std::mutex> l(cerrojo_);
    Buffer* b = Busca(id);
    if (!b || pan < kPanIzquierda || pan > kPanDerecha) return false;
    b->pan = pan;
    CalculaGanancias(*b);
    return true;
}

bool MezcladorAudio::GetPan(int32_t id, int32_t& pan) const {
    std::lock_guard<std::mutex> l(cerrojo_);
    const Buffer* b = Busca(id);
    if (!b) return false;
    pan = b->pan;
    return true;
}

bool MezcladorAudio::SetFrecuencia(int32_t id, int32_t hz) {
    std::lock_guard<std::mutex> l(cerrojo_);
    Buffer* b = Busca(id);
    if (!b || hz < kFrecuenciaMinima || hz > kFrecuenciaMaxima) return false;
    // Mezcla derives its step from this on each call, so the position is unaffected.
    b->frecuencia = hz;
    return true;
}

bool MezcladorAudio::GetFrecuencia(int32_t id, int32_t& hz) const {
    std::lock_guard<std::mutex> l(cerrojo_);
    const Buffer* b = Busca(id);
    if (!b) return false;
    hz = b->frecuencia;
    return true;
}

bool MezcladorAudio::GetEstado(int32_t id, uint32_t& estado) const {
    std::lock_guard<std::mutex> l(cerrojo_);
    const Buffer* b = Busca(id);
    if (!b) return false;
    estado = ESTADO_SOFTWARE;
    if (b->sonando) estado |= ESTADO_SONANDO | (b->loop ? ESTADO_LOOP : 0u);
    return true;
}

bool MezcladorAudio::SetNotificaciones(int32_t id, std::span<const int32_t> posiciones) {
    std::lock_guard<std::mutex> l(cerrojo_);
    Buffer* b = Busca(id);
    if (!b) return false;
    // All positions are checked before any is stored, so a bad one leaves the previous set intact.
    for (int32_t p : posiciones)
        if (p < 0 || size_t(p) >= b->datos.size()) return false;
    b->framesAviso.clear();
    for (int32_t p : posiciones) b->framesAviso.push_back(p / b->formato.BloqueAlineado());
    // One flag per position, in the caller's order, since TomaNotificacion uses that index.
    b->avisos.assign(posiciones.size(), 0);
    return true;
}

bool MezcladorAudio::TomaNotificacion(int32_t id, int32_t indice) {
    std::lock_guard<std::mutex> l(cerrojo_);
    Buffer* b = Busca(id);
    if (!b || indice < 0 || size_t(indice) >= b->avisos.size() || !b->avisos[size_t(indice)]) return false;
    b->avisos[size_t(indice)] = 0;
    return true;
}

void MezcladorAudio::SetVolumenMaestro(int32_t atenuacion) {
    std::lock_guard<std::mutex> l(cerrojo_);
    volumenMaestro_ = std::clamp(atenuacion, kAtenuacionSilencio, 0);
}

int32_t MezcladorAudio::GetVolumenMaestro() const {
    std::lock_guard<std::mutex> l(cerrojo_);
    return volumenMaestro_;
}

void MezcladorAudio::Muestra(const Buffer& b, int64_t frame, int32_t& izq, int32_t& der) const {
    const uint8_t* p = b.datos.data() + size_t(frame) * size_t(b.formato.BloqueAlineado());
    if (b.formato.bits == 8) {
        // Scales to the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512. A
        // mono sample feeds both sides.
        izq = (int32_t(p[0]) - 128) * 256;
        der = b.formato.canales == 2 ? (int32_t(p[1]) - 128) * 256 : izq;
    } else {
        // Samples are little-endian whatever the host; the int16_t cast restores the sign, so FF
        // FF reads as -1.
        izq = int16_t(uint16_t(p[0] | (p[1] << 8)));
        der = b.formato.canales == 2 ? int16_t(uint16_t(p[2] | (p[3] << 8))) : izq;
    }
}

// Signals every notification whose frame lies in (last frame played, frame], across a wrap.
void MezcladorAudio::MarcaAvisos(Buffer& b, int64_t frame) {
    // Slow playback visits a frame several times. Without this return, an equal frame would look
    // like a full lap below and signal everything.
    if (frame == b.ultimoFrame) return;
    int64_t ultimo = b.ultimoFrame;
    for (size_t k = 0; k < b.framesAviso.size(); k++) {
        int64_t n = b.framesAviso[k];
        // The range also catches frames skipped by fast playback. After a wrap from 98 to 1,
        // notifications on 99, 0 and 1 are signalled.
        bool pasa = frame > ultimo ? (n > ultimo && n <= frame) : (n > ultimo || n <= frame);
        if (pasa) b.avisos[k] = 1;
    }
    b.ultimoFrame = frame;
}

void MezcladorAudio::Mezcla(int16_t* salida, int32_t frames) {
    if (frames <= 0) return;
    std::lock_guard<std::mutex> l(cerrojo_);
    // The sums are 64-bit because one full-scale sample at full gain already reaches 2^31 in
    // magnitude.
    acumulado_.assign(size_t(frames) * 2, 0);
    for (auto& [id, b] : buffers_) {
        if (!b.sonando || b.frames <= 0) continue;
        // Source frames per output frame in 32.32: 22050 Hz into 44100 gives 0.5, or 0x80000000.
        // The constructor's clamp keeps the divisor above zero.
        const uint64_t paso = (uint64_t(uint32_t(b.frecuencia)) << 32) / uint64_t(frecuenciaSalida_);
        const uint64_t total = uint64_t(b.frames) << 32;
        for (int32_t i = 0; i < frames; i++) {
            int64_t f = int64_t(b.posicion >> 32);
            MarcaAvisos(b, f);
            int32_t izq = 0, der = 0;
            Muestra(b, f, izq, der);
            int64_t fraccion = int64_t((b.posicion >> 16) & 0xFFFF);
            if (fraccion) {
                int64_t sig = f + 1;
                // Past the last frame, a loop blends towards frame 0, which avoids a jump at the
                // seam; a one-shot holds its last sample.
                if (sig >= b.frames) sig = b.loop ? 0 : f;
                int32_t izq1 = 0, der1 = 0;
                Muestra(b, sig, izq1, der1);
                // Halfway (32768) between 1000 and 2000 this gives 1500. The product needs 64
                // bits, as the difference can reach 65535.
                izq += int32_t((int64_t(izq1 - izq) * fraccion) >> 16);
                der += int32_t((int64_t(der1 - der) * fraccion) >> 16);
            }
            acumulado_[size_t(i) * 2] += int64_t(izq) * b.gananciaIzq;
            acumulado_[size_t(i) * 2 + 1] += int64_t(der) * b.gananciaDer;
            b.posicion += paso;
            if (b.posicion >= total) {
                if (b.loop) {
                    // A remainder rather than one subtraction, since a step can exceed a short
                    // buffer: 2 frames with a step of 5 land on frame 1.
                    b.posicion %= total;
                } else {
                    // A one-shot buffer stops at its end and goes back to the start.
                    b.sonando = false;
                    b.posicion = 0;
                    b.ultimoFrame = -1;
                    break;
                }
            }
        }
    }
    const int64_t maestro = GananciaQ16(volumenMaestro_);
    for (size_t i = 0; i < acumulado_.size(); i++) {
        // The first shift removes the buffer gain's scale, the second the master's. Clamping comes
        // last, so a lowered master can save a loud sum: two samples of 30000 make 60000, which at
        // -600 becomes 30071 and is not clipped.
        int64_t v = ((acumulado_[i] >> 16) * maestro) >> 16;
        salida[i] = int16_t(std::clamp<int64_t>(v, -32768, 32767));
    }
}
