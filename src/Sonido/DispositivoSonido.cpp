// The sound device over the platform mixer and audio output.
#include "Sonido/DispositivoSonido.h"

#include "Plataforma/MezcladorAudio.h"
#include "Plataforma/SalidaAudio.h"
#include "Sonido/FicheroWAV.h"
#include "Sonido/GestorDatosSonido.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Plays sounds by pairing each mixer buffer with a BufferSonido record that callers hold as a
// handle. Sounds held whole go in buffersStatic_, streams in buffersStream_, and stopped records
// wait in libres_ for reuse. Inicia builds the mixer and, if asked, the output that pulls from it;
// the buffer calls have no effect on sound until it succeeds. The caller polls GetTerminados and
// GetEventosStream, then stops sounds or refills streams through the lock pair. Volumes and pans
// are converted to mixer units, where 1000 is one halving.
DispositivoSonido* g_DispositivoSonido = nullptr;

namespace {

// ln 2 as the layer holds it, in single precision: an exact power of two lands one unit short.
const float kLn2 = float(std::log(2.0));

// Records kept for the next buffers: sounds started in a running game allocate none.
constexpr size_t kMaxLibres = 32;

FormatoPcm FormatoDe(int32_t frecuencia, int32_t bits, int32_t canales) {
    FormatoPcm f;
    f.frecuencia = frecuencia;
    f.bits = bits;
    f.canales = canales;
    return f;
}

} // namespace

int32_t ConvierteVolumen(float factor) {
    if (!(factor > 0.0f)) factor = 0.0f;
    if (factor > 1.0f) factor = 1.0f;
    if (factor < 0.01f) return kAtenuacionSilencio;
    double a = -1000.0 * std::log(1.0 / double(factor)) / double(kLn2);
    return std::min(int32_t(a), 0);
}

// The inverse, 2 to the power atenuacion / 1000. The cut in ConvierteVolumen makes the round trip
// inexact: 0.5 is stored as -999 and reads back as about 0.5003.
float ConvierteAtenuacion(int32_t atenuacion) {
    atenuacion = std::clamp(atenuacion, kAtenuacionSilencio, 0);
    return float(std::pow(2.0, double(atenuacion) / 1000.0));
}

int32_t ConviertePan(float pan) {
    if (!(pan >= -1.0f)) pan = pan > 0.0f ? 1.0f : -1.0f;
    if (pan > 1.0f) pan = 1.0f;
    if (pan == 0.0f) return 0;
    int32_t a = ConvierteVolumen(1.0f - std::fabs(pan));
    return pan > 0.0f ? -a : a;
}

DispositivoSonido::DispositivoSonido() = default;

DispositivoSonido::~DispositivoSonido() { Libera(); }

int DispositivoSonido::Init(int32_t frecuencia, int32_t bits, int32_t canales) {
    return Inicia(frecuencia, bits, canales, true);
}

int DispositivoSonido::InitSinSalida(int32_t frecuencia, int32_t bits, int32_t canales) {
    return Inicia(frecuencia, bits, canales, false);
}

// Starting again releases everything first, so handles from an earlier start are dead. Returns 0
// on success and 1 on failure; inicializado_ is set last, so a failed start leaves the device
// released.
int DispositivoSonido::Inicia(int32_t frecuencia, int32_t bits, int32_t canales, bool conSalida) {
    Libera();
    if (!FormatoDe(frecuencia, bits, canales).Valido()) return 1;
    mezclador_ = std::make_unique<MezcladorAudio>(frecuencia);
    if (conSalida) {
        salida_ = std::make_unique<SalidaAudio>();
        if (salida_->Abre(mezclador_.get()) != 0) {
            salida_.reset();
            mezclador_.reset();
            return 1;
        }
    }
    frecuencia_ = frecuencia;
    bits_ = bits;
    canales_ = canales;
    lineaEstado_ = 5;
    libres_.reserve(kMaxLibres);
    inicializado_ = true;
    g_NumSonidosCargados = 0;
    return 0;
}

void DispositivoSonido::Libera() {
    // The output stops pulling before the mixer goes.
    salida_.reset();
    buffersStatic_.clear();
    buffersStream_.clear();
    libres_.clear();
    mezclador_.reset();
    inicializado_ = false;
}

// Compares addresses without reading b, so an unknown handle changes nothing. The record may be
// kept and handed to a later sound, so callers must drop a handle once it is stopped.
bool DispositivoSonido::Quita(std::vector<std::unique_ptr<BufferSonido>>& lista, BufferSonido* b) {
    for (auto it = lista.begin(); it != lista.end(); ++it) {
        if (it->get() != b) continue;
        if (mezclador_) mezclador_->LiberaBuffer(b->id);
        if (libres_.size() < kMaxLibres) libres_.push_back(std::move(*it));
        lista.erase(it);
        return true;
    }
    return false;
}

std::unique_ptr<BufferSonido> DispositivoSonido::TomaBuffer() {
    if (libres_.empty()) return std::make_unique<BufferSonido>();
    std::unique_ptr<BufferSonido> b = std::move(libres_.back());
    libres_.pop_back();
    // The lock vector is carried across the reset so that a later stream can reuse its memory.
    std::vector<uint8_t> bloqueo = std::move(b->bloqueo);
    *b = BufferSonido{};
    b->bloqueo = std::move(bloqueo);
    b->bloqueo.clear();
    return b;
}

BufferSonido* DispositivoSonido::CreaBuffer(int32_t, const SonidoCargado* sonido, int32_t clave, float volumen,
                                            float pan, float frecuencia, bool loop, int32_t inicio) {
    if (!inicializado_ || !sonido) return nullptr;
    const FormatoPcm fmt = FormatoDe(sonido->frecuencia, sonido->bits, sonido->canales);
    const int64_t n = sonido->longitud;
    if (!fmt.Valido() || n <= 0 || size_t(n) > sonido->muestras.size()) return nullptr;
    const int64_t bloque = fmt.BloqueAlineado();
    int64_t l = sonido->inicioLoop;
    // A loop start outside the sound or not on a sample block becomes 0, which loops the whole
    // sound.
    if (l < 0 || l >= n || l % bloque) l = 0;

    // A loop with a start holds the sound and a second copy of its loop part, so that the jump
    // back lands on the same samples however late in the frame it comes.
    int64_t tamano = loop ? (l > 0 ? 2 * n - l : n) : (n + 15) / 16 * 16;
    // With n = 1000 and l = 400 a looped buffer takes 1600 bytes, and bytes 400 to 999 appear
    // again from 1000; without a loop, 1000 rounds up to 1008. The sums are 64-bit, so an
    // oversized result is caught before the casts.
    if (tamano > INT32_MAX) return nullptr;
    const int32_t id = mezclador_->CreaBuffer(fmt, int32_t(tamano));
    if (!id) return nullptr;
    // With a loop start the notice sits where the second copy begins, so GetTerminados can jump
    // back; otherwise it sits on the last block, at 1004 of 1008 for 4-byte blocks.
    const int32_t aviso = int32_t(loop && l > 0 ? n : tamano - bloque);
    bool ok = mezclador_->Escribe(id, 0, sonido->muestras.data(), int32_t(n)) &&
              (!(loop && l > 0) || mezclador_->Escribe(id, int32_t(n), sonido->muestras.data() + l, int32_t(n - l))) &&
              mezclador_->SetNotificaciones(id, {aviso});
    if (!ok) {
        mezclador_->LiberaBuffer(id);
        return nullptr;
    }
    auto b = TomaBuffer();
    b->loop = loop;
    b->sonido = sonido;
    b->clave = clave;
    b->id = id;
    b->tamano = int32_t(tamano);
    b->longitud = int32_t(n);
    b->inicioLoop = int32_t(l);
    b->frecuencia = sonido->frecuencia;
    // The setters read the record's id and rate, so they come after those are filled in.
    if (volumen != 1.0f) SetVolumenBuffer(b.get(), volumen);
    if (pan != 0.0f) SetPanBuffer(b.get(), pan);
    if (frecuencia != 1.0f) SetFrecuenciaBuffer(b.get(), frecuencia);
    mezclador_->SetPosicion(id, inicio);
    mezclador_->Play(id, loop);
    buffersStatic_.push_back(std::move(b));
    return buffersStatic_.back().get();
}

// Only the first half is filled here, so datos must hold at least tamano / 2 bytes; the caller
// supplies the rest through the lock pair.
BufferSonido* DispositivoSonido::CreaBufferStream(const FormatoSonido& formato, const void* datos, int32_t tamano,
                                                  int32_t clave, float volumen) {
    if (!inicializado_ || !datos) return nullptr;
    const FormatoPcm fmt = FormatoDe(formato.frecuencia, formato.bits, formato.canales);
    if (!fmt.Valido() || tamano < 2 * fmt.BloqueAlineado()) return nullptr;
    const int32_t id = mezclador_->CreaBuffer(fmt, tamano);
    if (!id) return nullptr;
    // Where the last partial lap ends: 230000 bytes in a 100000-byte buffer end at 30000. With no
    // remainder the notice goes one block in, apart from the one at 0.
    const int32_t resto = formato.longitud > 0 ? formato.longitud % tamano : 0;
    std::vector<int32_t> avisos = {0, tamano / 2, resto != 0 ? resto : fmt.BloqueAlineado()};
    if (!mezclador_->SetNotificaciones(id, avisos) || !mezclador_->Escribe(id, 0, datos, tamano / 2)) {
        mezclador_->LiberaBuffer(id);
        return nullptr;
    }
    auto b = TomaBuffer();
    b->loop = true;
    b->clave = clave;
    b->id = id;
    b->tamano = tamano;
    mezclador_->SetVolumen(id, ConvierteVolumen(volumen));
    mezclador_->SetPosicion(id, 0);
    mezclador_->Play(id, true);
    buffersStream_.push_back(std::move(b));
    return buffersStream_.back().get();
}

// Searches only the whole sounds; a stream handle is not found here and keeps playing.
void DispositivoSonido::StopBuffer(BufferSonido* b) {
    if (inicializado_ && b) Quita(buffersStatic_, b);
}

void DispositivoSonido::StopBufferStream(BufferSonido* b) {
    if (inicializado_ && b) Quita(buffersStream_, b);
}

void DispositivoSonido::PausaBuffer(BufferSonido* b) {
    if (inicializado_ && b) mezclador_->Stop(b->id);
}

void DispositivoSonido::ReanudaBuffer(BufferSonido* b) {
    if (inicializado_ && b) mezclador_->Play(b->id, b->loop);
}

void DispositivoSonido::SetVolumenBuffer(BufferSonido* b, float factor) {
    if (inicializado_ && b) mezclador_->SetVolumen(b->id, ConvierteVolumen(factor));
}

void DispositivoSonido::SetPanBuffer(BufferSonido* b, float pan) {
    if (inicializado_ && b) mezclador_->SetPan(b->id, ConviertePan(pan));
}

// The factor applies to the sound's own rate, not the current one, so repeated calls do not add
// up: 22050 * 1.5 = 33075. A result such as 22050 * 5 = 110250 is out of range and leaves the rate
// as it was.
void DispositivoSonido::SetFrecuenciaBuffer(BufferSonido* b, float factor) {
    if (!inicializado_ || !b || b->frecuencia <= 0) return;
    double hz = double(b->frecuencia) * double(factor);
    if (hz > 100.0 && hz < 100000.0) mezclador_->SetFrecuencia(b->id, int32_t(hz));
}

void DispositivoSonido::SetPosicionBuffer(BufferSonido* b, int32_t posicion) {
    if (inicializado_ && b) mezclador_->SetPosicion(b->id, posicion);
}

// A result of 0 can mean the start of the buffer or a failed query.
int32_t DispositivoSonido::GetPosicionBuffer(const BufferSonido* b) const {
    int32_t p = 0;
    if (!inicializado_ || !b || !mezclador_->GetPosicion(b->id, p)) return 0;
    return p;
}

float DispositivoSonido::GetVolumenBuffer(const BufferSonido* b) const {
    int32_t a = 0;
    if (!inicializado_ || !b || !mezclador_->GetVolumen(b->id, a)) return 0.0f;
    return ConvierteAtenuacion(a);
}

// Reports keys but removes nothing, so the caller must stop finished sounds. Looping sounds are
// reported too, so a key alone does not mean that the sound has ended.
void DispositivoSonido::GetTerminados(std::vector<int32_t>& claves) {
    claves.clear();
    if (!inicializado_) return;
    for (auto& b : buffersStatic_) {
        if (!mezclador_->TomaNotificacion(b->id, 0)) continue;
        claves.push_back(b->clave);
        if (b->loop && b->inicioLoop > 0) {
            int32_t p = 0;
            // Moves from the second copy to the same sample in the first: with longitud 1000 and
            // inicioLoop 400, 1040 becomes 440. The poll must come before the second copy runs
            // out.
            if (mezclador_->GetPosicion(b->id, p)) mezclador_->SetPosicion(b->id, b->inicioLoop + (p - b->longitud));
        }
    }
}

// List k takes the keys for notice k, in the order set by CreaBufferStream: start, middle, end of
// data.
void DispositivoSonido::GetEventosStream(std::vector<int32_t> (&listas)[3]) {
    for (auto& l : listas) l.clear();
    if (!inicializado_) return;
    for (auto& b : buffersStream_)
        for (int k = 0; k < 3; k++)
            if (mezclador_->TomaNotificacion(b->id, k)) listas[k].push_back(b->clave);
}

// Hands out a copy of the whole buffer, owned by the record; edits reach the mixer only through
// DesbloqueaBufferStream, after which the pointer must not be used.
uint8_t* DispositivoSonido::BloqueaBufferStream(BufferSonido* b) {
    if (!inicializado_ || !b) return nullptr;
    b->bloqueo.assign(size_t(b->tamano), 0);
    if (!mezclador_->Lee(b->id, 0, b->bloqueo.data(), b->tamano)) return nullptr;
    return b->bloqueo.data();
}

void DispositivoSonido::DesbloqueaBufferStream(BufferSonido* b) {
    // The size test makes an unlock without a lock do nothing, as the vector is then empty.
    if (!inicializado_ || !b || b->bloqueo.size() != size_t(b->tamano)) return;
    mezclador_->Escribe(b->id, 0, b->bloqueo.data(), b->tamano);
    b->bloqueo.clear();
}

void DispositivoSonido::SetVolumen(float factor) {
    if (inicializado_) mezclador_->SetVolumenMaestro(ConvierteVolumen(factor));
}

float DispositivoSonido::GetVolumen() const {
    return inicializado_ ? ConvierteAtenuacion(mezclador_->GetVolumenMaestro()) : 0.0f;
}

void DispositivoSonido::GetEstadoBuffer(char* texto, int32_t tamano, const BufferSonido* b) const {
    if (!texto || tamano <= 0) return;
    texto[0] = 0;
    uint32_t estado = 0;
    if (!inicializado_ || !b || !mezclador_->GetEstado(b->id, estado)) {
        std::snprintf(texto, size_t(tamano), "%s", "ERROR AL LEER EL ESTATUS");
        return;
    }
    static const struct {
        uint32_t bit;
        const char* palabra;
    } kPalabras[] = {{ESTADO_PERDIDO, "BUFFERLOST "},   {ESTADO_LOOP, "LOOPING "},
                     {ESTADO_SONANDO, "PLAYING "},      {ESTADO_SOFTWARE, "LOCSOFTWARE "},
                     {ESTADO_HARDWARE, "LOCHARDWARE "}, {ESTADO_TERMINADO, "TERMINATED "}};
    for (const auto& p : kPalabras) {
        if (!(estado & p.bit)) continue;
        size_t usado = std::strlen(texto);
        // Adds a word only if it fits whole with the final null: "LOOPING PLAYING " is 16
        // characters and needs a tamano of 17.
        if (usado + std::strlen(p.palabra) < size_t(tamano)) std::strcat(texto, p.palabra);
    }
}
