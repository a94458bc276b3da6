// The stream sound manager.
#include "Sonido/GestorSonidosStream.h"

#include "Sonido/DispositivoSonido.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/GestorSonidosStatic.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Streams WAV files from disk through device buffers of two halves. Play opens the file, fills the
// first half and creates the buffer; from then on Update must keep running, because it answers the
// device's notifications by refilling the half that has just played. RellenaMitad does the reading
// for both and moves the channel's offset, which also tells Update when a one-shot has played out.
// PausaTodos moves the whole channel array onto a stack, where Busca still finds its streams until
// ReanudaTodos brings them back.
GestorSonidosStream* g_GestorSonidosStream = nullptr;

int GestorSonidosStream::Init(DispositivoSonido* dispositivo, GestorDatosSonido* datos, int32_t numCanales) {
    Libera();
    if (numCanales <= 0 || !dispositivo || !datos) return 1;
    dispositivo_ = dispositivo;
    datos_ = datos;
    canales_.clear();
    canales_.resize(size_t(numCanales));
    for (auto& l : eventos_) l.reserve(size_t(numCanales));
    lineaEstado_ = 5;
    contador_ = 1;
    lecturas_ = 0;
    inicializado_ = true;
    return 0;
}

void GestorSonidosStream::Libera() {
    if (!inicializado_) return;
    StopTodos();
    canales_.clear();
    inicializado_ = false;
}

// Rounds two seconds up to 2048-byte blocks and takes half. 16-bit mono at 22050 Hz needs 88200
// bytes, so 44 blocks and 45056 bytes per half, just over one second.
int32_t GestorSonidosStream::TamanoMitad(const FormatoSonido& f) {
    int64_t dosSegundos = int64_t(f.canales) * f.frecuencia * f.bits / 8 * 2;
    return int32_t((dosSegundos + 2047) / 2048 * 1024);
}

void GestorSonidosStream::Cierra(CanalStream& c, bool avisa) {
    // Must come before the reset below, which wipes the name.
    if (s_Aviso && avisa && c.activo) s_Aviso("PARA", c.nombre);
    if (c.buffer && dispositivo_) dispositivo_->StopBufferStream(c.buffer);
    c.fichero.Cierra();
    c = CanalStream{};
}

// Unlike GetCanal, also searches the paused arrays, so a notification for a stream put aside by
// PausaTodos still reaches it.
CanalStream* GestorSonidosStream::Busca(int32_t handle) {
    if (handle == 0) return nullptr;
    for (CanalStream& c : canales_)
        if (c.activo && c.clave == handle) return &c;
    for (auto& pausa : pilaPausas_)
        for (CanalStream& c : pausa)
            if (c.activo && c.clave == handle) return &c;
    return nullptr;
}

const CanalStream* GestorSonidosStream::GetCanal(int32_t handle) const {
    if (handle == 0) return nullptr;
    for (const CanalStream& c : canales_)
        if (c.activo && c.clave == handle) return &c;
    return nullptr;
}

// A loop wraps to its loop start whenever the offset reaches the end of the data; a one-shot
// stream fills with silence after its data. Unread bytes are silence too.
void GestorSonidosStream::RellenaMitad(CanalStream& c, uint8_t* destino) {
    const int32_t mitad = c.mitad;
    if (c.loop) {
        const int32_t inicioLoop = c.inicioLoop < c.longitud ? c.inicioLoop : 0;
        int32_t pos = 0;
        // With 1000 bytes, loop start 200, offset 900 and a half of 1024, the passes read 100, 800
        // and 124 bytes and leave the offset at 324. pos moves by n even after a short read, so
        // the loop ends.
        while (pos < mitad) {
            if (c.leido >= c.longitud) c.leido = inicioLoop;
            int32_t n = std::min(mitad - pos, c.longitud - c.leido);
            c.fichero.Busca(c.leido);
            int32_t leidos = std::max(c.fichero.Lee(destino + pos, n), 0);
            lecturas_++;
            if (leidos < n) std::memset(destino + pos + leidos, c.relleno, size_t(n - leidos));
            pos += n;
            c.leido += n;
        }
        return;
    }
    int32_t datos = std::clamp(c.longitud - c.leido, 0, mitad);
    if (datos > 0) {
        c.fichero.Busca(c.leido);
        datos = std::max(c.fichero.Lee(destino, datos), 0);
        lecturas_++;
    }
    std::memset(destino + datos, c.relleno, size_t(mitad - datos));
    // Past the end the offset only has to show that the silence has started to play.
    c.leido = int32_t(std::min<int64_t>(int64_t(c.leido) + mitad, int64_t(c.longitud) + 2 * int64_t(mitad)));
}

int32_t GestorSonidosStream::Play(const char* nombre, int32_t flags, float volumen, int32_t inicio) {
    if (!inicializado_ || !nombre) return 0;
    auto libre = std::find_if(canales_.begin(), canales_.end(), [](const CanalStream& c) { return !c.activo; });
    if (libre == canales_.end() || IsCalibracionSonido()) return 0;
    CanalStream& c = *libre;
    FormatoSonido f;
    std::string ruta = std::string(datos_->GetCarpetaStreams()) + nombre;
    if (c.fichero.Abre(ruta.c_str(), f) != FicheroWAV::OK) return 0;
    const bool loop = (flags & FLAG_LOOP) != 0;
    if (inicio < 0) inicio = 0;
    // The file is already open but the channel is not active yet, so a refusal from here on has to
    // close it itself.
    if (f.longitud <= 0 || (inicio >= f.longitud && !loop)) {
        c.fichero.Cierra();
        return 0;
    }
    // A loop may be asked to start past its end: 2500 in 1000 bytes becomes 500.
    if (inicio >= f.longitud) inicio %= f.longitud;

    c.loop = loop;
    c.clave = contador_;
    contador_ = contador_ == -1 ? 1 : contador_ + 1;
    std::snprintf(c.nombre, sizeof c.nombre, "%s", nombre);
    c.leido = inicio;
    c.longitud = f.longitud;
    c.inicioLoop = f.inicioLoop;
    c.bytesSegundo = f.frecuencia * f.canales * (f.bits / 8);
    // 8-bit WAV samples are unsigned, with silence at 128; 16-bit ones are signed, with silence at
    // 0.
    c.relleno = f.bits == 8 ? 128 : 0;
    c.pausado = false;
    c.mitad = TamanoMitad(f);

    std::vector<uint8_t> primera(size_t(c.mitad));
    RellenaMitad(c, primera.data());
    c.buffer = dispositivo_->CreaBufferStream(f, primera.data(), 2 * c.mitad, c.clave, volumen);
    if (!c.buffer) {
        c.fichero.Cierra();
        c = CanalStream{};
        return 0;
    }
    // Set only once the buffer exists, because other methods use an active channel's buffer
    // without checking it.
    c.activo = true;
    if (s_Aviso) s_Aviso("SUENA", c.nombre);
    return c.clave;
}

void GestorSonidosStream::Stop(int32_t handle) {
    for (CanalStream& c : canales_)
        if (c.activo && c.clave == handle && handle != 0) {
            Cierra(c);
            return;
        }
}

void GestorSonidosStream::Pausa(int32_t handle) {
    for (CanalStream& c : canales_)
        if (c.activo && c.clave == handle && handle != 0) {
            dispositivo_->PausaBuffer(c.buffer);
            // Told only on a change, so pausing twice gives one notice.
            if (s_Aviso && !c.pausado) s_Aviso("PAUSA", c.nombre);
            c.pausado = true;
        }
}

void GestorSonidosStream::Reanuda(int32_t handle) {
    for (CanalStream& c : canales_)
        if (c.activo && c.clave == handle && handle != 0) {
            if (s_Aviso && c.pausado) s_Aviso("SIGUE", c.nombre);
            c.pausado = false;
            dispositivo_->ReanudaBuffer(c.buffer);
        }
}

void GestorSonidosStream::SetVolumen(int32_t handle, float volumen) {
    for (CanalStream& c : canales_)
        if (c.activo && c.clave == handle && handle != 0) dispositivo_->SetVolumenBuffer(c.buffer, volumen);
}

void GestorSonidosStream::SetVolumenPorNombre(const char* nombre, float volumen) {
    if (!nombre) return;
    for (CanalStream& c : canales_)
        if (c.activo && std::strcmp(c.nombre, nombre) == 0) {
            dispositivo_->SetVolumenBuffer(c.buffer, volumen);
            return;
        }
}

bool GestorSonidosStream::IsSonando(int32_t handle) const { return GetCanal(handle) != nullptr; }

int32_t GestorSonidosStream::GetPosicionLectura(int32_t handle) {
    for (CanalStream& c : canales_)
        if (c.activo && c.clave == handle && handle != 0) return c.fichero.GetPosicion();
    return -1;
}

// mitadDestino is 0 or 1 and picks the half. If the buffer cannot be locked, the offset stays put
// and no data is skipped.
void GestorSonidosStream::Refresca(int32_t handle, int32_t mitadDestino) {
    CanalStream* c = Busca(handle);
    if (!c) return;
    uint8_t* p = dispositivo_->BloqueaBufferStream(c->buffer);
    if (!p) return;
    RellenaMitad(*c, p + mitadDestino * c->mitad);
    dispositivo_->DesbloqueaBufferStream(c->buffer);
}

void GestorSonidosStream::Update() {
    if (!inicializado_) return;
    dispositivo_->GetEventosStream(eventos_);
    // Past 0 the second half has just played; past the middle, the first.
    for (int32_t h : eventos_[0]) Refresca(h, 1);
    for (int32_t h : eventos_[1]) Refresca(h, 0);
    for (int32_t h : eventos_[2]) {
        CanalStream* c = Busca(h);
        // The offset grows by a whole half even in silence, so this is true once a half of pure
        // silence has been written. With 1500 bytes and a half of 1024 it goes 1024, 2048, 3072,
        // and only 3072 reaches the limit of 2524.
        if (c && !c->loop && int64_t(c->leido) >= int64_t(c->longitud) + c->mitad) Cierra(*c, false);
    }
}

void GestorSonidosStream::PausaTodos() {
    if (!inicializado_) return;
    for (CanalStream& c : canales_)
        if (c.activo && !c.pausado) dispositivo_->PausaBuffer(c.buffer);
    // Moving the array carries the open files and buffers along, so nothing is closed. The live
    // array is then rebuilt at the same size, or Play would find no free channel.
    pilaPausas_.push_back(std::move(canales_));
    canales_.clear();
    canales_.resize(pilaPausas_.back().size());
}

// Streams started during the pause are closed first, as the saved array replaces theirs; this
// happens even with an empty stack.
void GestorSonidosStream::ReanudaTodos() {
    StopActivos();
    if (pilaPausas_.empty()) return;
    canales_ = std::move(pilaPausas_.back());
    pilaPausas_.pop_back();
    for (CanalStream& c : canales_)
        if (c.activo && !c.pausado) dispositivo_->ReanudaBuffer(c.buffer);
}

int32_t GestorSonidosStream::StopActivos() {
    for (CanalStream& c : canales_)
        if (c.activo) Cierra(c);
    return int32_t(canales_.size());
}

void GestorSonidosStream::StopTodos() {
    StopActivos();
    // Paused streams are closed by bringing each saved array back and stopping it as the live one.
    while (!pilaPausas_.empty()) {
        ReanudaTodos();
        StopActivos();
    }
}

void GestorSonidosStream::AplicaVolumen() {
    if (!inicializado_) return;
    for (CanalStream& c : canales_) {
        if (!c.activo) continue;
        // The channel stores no volume, so it is read back from the device. The first write is
        // sure to differ from it: 0.3 goes to 1.0 and back.
        float v = dispositivo_->GetVolumenBuffer(c.buffer);
        dispositivo_->SetVolumenBuffer(c.buffer, v < 0.5f ? 1.0f : 0.0f);
        dispositivo_->SetVolumenBuffer(c.buffer, v);
    }
}
