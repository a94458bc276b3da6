// The static sound manager.
#include "Sonido/GestorSonidosStatic.h"

#include "Sonido/DispositivoSonido.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/ServiciosInput.h"

#include <algorithm>

// Plays loaded sound effects on a fixed set of device channels, split into ranges by category.
// Play hands out a handle, and later calls use it to find the sound on a channel or in the waiting
// list of loops without one. A channel freed by Stop, Update or a volume drop takes the next
// audible waiting loop of its category. Pausa puts channels and waiting list on a stack, and
// Reanuda brings the top one back. The device must still exist when Libera runs, since remaining
// buffers are stopped through it.
GestorSonidosStatic* g_GestorSonidosStatic = nullptr;

namespace {

// Loops quieter than this wait off their channel; a quiet loop below the second gives its
// channel to a new sound.
constexpr float kVolumenAudible = 0.05f;
// A loop between the two, at 0.07 say, can lose its channel to a new sound yet is loud enough for
// RellenaCanal to bring it back.
constexpr float kVolumenDesplazable = 0.1f;

} // namespace

bool IsCalibracionSonido() {
    const ServiciosInput* s = GetServiciosInput();
    if (!s) return false;
    int fase = s->GetFaseCalibracion();
    return fase == 1 || fase == 2;
}

// Libera runs first, even when the arguments are then refused with 1, so a second Init stops the
// old buffers on the old device before the pointer changes.
int GestorSonidosStatic::Init(DispositivoSonido* dispositivo, GestorDatosSonido* datos, int32_t numCanales) {
    Libera();
    if (numCanales <= 0 || !dispositivo || !datos) return 1;
    dispositivo_ = dispositivo;
    datos_ = datos;
    canales_.assign(size_t(numCanales), CanalStatic{});
    terminados_.reserve(size_t(numCanales));
    for (int32_t i = 0; i < numCanales; i++) canales_[size_t(i)].indice = i;
    // This range follows the channel count: 16 channels give 8 to 15. With 8 or fewer it is empty,
    // and a one-shot of this category finds no channel.
    categorias_[CAT_INDEFINIDOS] = {8, numCanales - 1, "INDEFINIDOS"};
    categorias_[CAT_MANEJADOS] = {0, 1, "MANEJADOS"};
    categorias_[CAT_NO_MANEJADOS] = {2, 3, "NO MANEJADOS"};
    categorias_[CAT_AMBIENTE] = {4, 7, "AMBIENTE"};
    lineaEstado_ = 5;
    contador_ = 1;
    esperando_.clear();
    inicializado_ = true;
    return 0;
}

void GestorSonidosStatic::Libera() {
    if (!inicializado_) return;
    LiberaTodo();
    canales_.clear();
    inicializado_ = false;
}

int32_t GestorSonidosStatic::CategoriaDeCanal(int32_t canal) const {
    for (int32_t c = 0; c < 4; c++)
        if (canal >= categorias_[c].primero && canal <= categorias_[c].ultimo) return c;
    return 0;
}

// 0 means no sound, so the counter steps from -1 to 1 and never hands it out.
int32_t GestorSonidosStatic::SiguienteHandle() {
    int32_t h = contador_;
    contador_ = contador_ == -1 ? 1 : contador_ + 1;
    return h;
}

int32_t GestorSonidosStatic::GetCanal(int32_t handle) const {
    if (handle == 0) return -1;
    for (const CanalStatic& c : canales_)
        if (c.activo && c.reproduccion.clave == handle) return c.indice;
    return -1;
}

// The pointer goes into esperando_, so a push or erase on that list can leave it dangling.
ReproduccionSonido* GestorSonidosStatic::BuscaEsperando(int32_t handle) {
    if (handle == 0) return nullptr;
    for (ReproduccionSonido& r : esperando_)
        if (r.clave == handle) return &r;
    return nullptr;
}

// Does not stop the buffer: callers stop it first or, in Pausa, have already copied the channel
// into the snapshot. The index is kept because CategoriaDeCanal and CreaBuffer are given it.
void GestorSonidosStatic::LimpiaCanal(CanalStatic& c) {
    int32_t indice = c.indice;
    c = CanalStatic{};
    c.indice = indice;
}

// A failed buffer leaves the channel free.
void GestorSonidosStatic::ArrancaEnCanal(CanalStatic& c, const ReproduccionSonido& r, int32_t inicio) {
    c.reproduccion = r;
    c.activo = true;
    c.buffer = dispositivo_ ? dispositivo_->CreaBuffer(c.indice, r.sonido, r.clave, r.volumen, r.pan, r.frecuencia,
                                                       r.loop, inicio)
                            : nullptr;
    if (!c.buffer) LimpiaCanal(c);
}

// The first audible waiting loop of the channel's category restarts on it from the beginning.
void GestorSonidosStatic::RellenaCanal(CanalStatic& c) {
    int32_t cat = CategoriaDeCanal(c.indice);
    for (auto it = esperando_.begin(); it != esperando_.end(); ++it) {
        if (it->categoria != cat || it->volumen < kVolumenAudible) continue;
        // Copied before the erase, which destroys the entry.
        ReproduccionSonido r = *it;
        esperando_.erase(it);
        ArrancaEnCanal(c, r, 0);
        return;
    }
}

// Takes the first free channel of the category, or else the first loop quieter than 0.1, which
// moves to the waiting list. With neither, a one-shot is dropped with 0, while a loop joins the
// list and still gets a handle.
int32_t GestorSonidosStatic::Play(int32_t clave, int32_t categoria, int32_t flags, float pan, float volumen,
                                  const char*, float frecuencia, int32_t inicio) {
    if (!inicializado_ || IsCalibracionSonido()) return 0;
    SonidoCargado* sonido = datos_ ? datos_->GetSonido(clave) : nullptr;
    if (!sonido) return 0;
    if (categoria < 0 || categoria > 3) categoria = CAT_INDEFINIDOS;
    const bool loop = (flags & FLAG_LOOP) != 0;
    const CategoriaCanales& cc = categorias_[categoria];
    // The fixed ranges can exceed the channels that exist: with 6 channels, AMBIENTE ends at 5
    // instead of 7.
    const int32_t ultimo = std::min(cc.ultimo, int32_t(canales_.size()) - 1);

    CanalStatic* elegido = nullptr;
    for (int32_t i = cc.primero; i <= ultimo && !elegido; i++)
        if (!canales_[size_t(i)].activo) elegido = &canales_[size_t(i)];
    for (int32_t i = cc.primero; i <= ultimo && !elegido; i++) {
        const ReproduccionSonido& r = canales_[size_t(i)].reproduccion;
        if (r.loop && r.volumen < kVolumenDesplazable) elegido = &canales_[size_t(i)];
    }
    if (!elegido && !loop) return 0;
    if (elegido && elegido->activo) {
        dispositivo_->StopBuffer(elegido->buffer);
        esperando_.push_back(elegido->reproduccion);
        LimpiaCanal(*elegido);
    }

    ReproduccionSonido r;
    r.loop = loop;
    r.sonido = sonido;
    r.claveSonido = sonido->clave;
    r.clave = SiguienteHandle();
    r.volumen = volumen;
    r.pan = pan;
    r.frecuencia = frecuencia;
    r.categoria = categoria;
    if (elegido)
        ArrancaEnCanal(*elegido, r, inicio);
    else
        esperando_.push_back(r);
    return r.clave;
}

void GestorSonidosStatic::Stop(int32_t handle) {
    int32_t i = GetCanal(handle);
    if (i >= 0) {
        CanalStatic& c = canales_[size_t(i)];
        dispositivo_->StopBuffer(c.buffer);
        LimpiaCanal(c);
        RellenaCanal(c);
        return;
    }
    for (auto it = esperando_.begin(); it != esperando_.end(); ++it)
        if (it->clave == handle && handle != 0) {
            esperando_.erase(it);
            return;
        }
}

// A loop falling below 0.05 gives up its channel. A waiting one raised to 0.05 or more restarts
// from the beginning on a free channel of its category, or waits on with the new volume if there
// is none. One-shots keep their channel at any volume.
void GestorSonidosStatic::SetVolumen(int32_t handle, float volumen) {
    int32_t i = GetCanal(handle);
    if (i >= 0) {
        CanalStatic& c = canales_[size_t(i)];
        dispositivo_->SetVolumenBuffer(c.buffer, volumen);
        c.reproduccion.volumen = volumen;
        if (volumen < kVolumenAudible && c.reproduccion.loop) {
            // Too quiet to hear: the loop waits and its channel serves another.
            dispositivo_->StopBuffer(c.buffer);
            // The record already has the new low volume, so RellenaCanal below passes over this
            // same loop.
            esperando_.push_back(c.reproduccion);
            LimpiaCanal(c);
            RellenaCanal(c);
        }
        return;
    }
    ReproduccionSonido* r = BuscaEsperando(handle);
    if (!r) return;
    r->volumen = volumen;
    if (volumen < kVolumenAudible || !r->loop) return;
    const CategoriaCanales& cc = categorias_[r->categoria & 3];
    const int32_t ultimo = std::min(cc.ultimo, int32_t(canales_.size()) - 1);
    for (int32_t k = cc.primero; k <= ultimo; k++) {
        CanalStatic& c = canales_[size_t(k)];
        if (c.activo) continue;
        ReproduccionSonido copia = *r;
        esperando_.erase(esperando_.begin() + (r - esperando_.data()));
        ArrancaEnCanal(c, copia, 0);
        return;
    }
}

void GestorSonidosStatic::SetPan(int32_t handle, float pan) {
    int32_t i = GetCanal(handle);
    if (i >= 0) {
        dispositivo_->SetPanBuffer(canales_[size_t(i)].buffer, pan);
        canales_[size_t(i)].reproduccion.pan = pan;
    } else if (ReproduccionSonido* r = BuscaEsperando(handle)) {
        r->pan = pan;
    }
}

void GestorSonidosStatic::SetFrecuencia(int32_t handle, float frecuencia) {
    int32_t i = GetCanal(handle);
    if (i >= 0) {
        dispositivo_->SetFrecuenciaBuffer(canales_[size_t(i)].buffer, frecuencia);
        canales_[size_t(i)].reproduccion.frecuencia = frecuencia;
    } else if (ReproduccionSonido* r = BuscaEsperando(handle)) {
        r->frecuencia = frecuencia;
    }
}

// A waiting loop has no buffer to ask, so it gives 0, as does an unknown handle.
int32_t GestorSonidosStatic::GetPosicion(int32_t handle) const {
    int32_t i = GetCanal(handle);
    return i >= 0 ? dispositivo_->GetPosicionBuffer(canales_[size_t(i)].buffer) : 0;
}

void GestorSonidosStatic::SetPosicion(int32_t handle, int32_t posicion) {
    int32_t i = GetCanal(handle);
    if (i >= 0) dispositivo_->SetPosicionBuffer(canales_[size_t(i)].buffer, posicion);
}

void GestorSonidosStatic::PausaCanal(int32_t handle) {
    int32_t i = GetCanal(handle);
    if (i >= 0) {
        dispositivo_->PausaBuffer(canales_[size_t(i)].buffer);
        // The flag makes Pausa and Reanuda leave an individually paused buffer alone.
        canales_[size_t(i)].reproduccion.pausado = true;
    } else if (ReproduccionSonido* r = BuscaEsperando(handle)) {
        r->pausado = true;
    }
}

void GestorSonidosStatic::ReanudaCanal(int32_t handle) {
    int32_t i = GetCanal(handle);
    if (i >= 0) {
        dispositivo_->ReanudaBuffer(canales_[size_t(i)].buffer);
        canales_[size_t(i)].reproduccion.pausado = false;
    } else if (ReproduccionSonido* r = BuscaEsperando(handle)) {
        r->pausado = false;
    }
}

// A waiting loop counts as playing; a sound held in a pause snapshot does not.
bool GestorSonidosStatic::IsSonando(int32_t handle) const {
    if (GetCanal(handle) >= 0) return true;
    return handle != 0 && std::any_of(esperando_.begin(), esperando_.end(),
                                      [handle](const ReproduccionSonido& r) { return r.clave == handle; });
}

bool GestorSonidosStatic::IsClaveSonando(int32_t clave) const {
    for (const CanalStatic& c : canales_)
        if (c.activo && c.reproduccion.claveSonido == clave) return true;
    return std::any_of(esperando_.begin(), esperando_.end(),
                       [clave](const ReproduccionSonido& r) { return r.claveSonido == clave; });
}

void GestorSonidosStatic::Update() {
    if (!inicializado_ || !dispositivo_) return;
    dispositivo_->GetTerminados(terminados_);
    // Each key is looked up afresh, since the refill for an earlier one may have put another sound
    // on a channel.
    for (int32_t h : terminados_) {
        int32_t i = GetCanal(h);
        if (i >= 0) {
            CanalStatic& c = canales_[size_t(i)];
            if (c.reproduccion.loop) continue;
            dispositivo_->StopBuffer(c.buffer);
            LimpiaCanal(c);
            RellenaCanal(c);
            continue;
        }
        // A sound can also be reported finished while in a pause snapshot. Its saved channel is
        // emptied there, so that Reanuda does not resume a stopped buffer, and no waiting loop
        // takes its place.
        for (PausaStatic& p : pilaPausas_)
            for (CanalStatic& c : p.canales)
                if (c.activo && c.reproduccion.clave == h && !c.reproduccion.loop) {
                    dispositivo_->StopBuffer(c.buffer);
                    LimpiaCanal(c);
                }
    }
}

// The snapshot takes over the buffers, which are paused and not stopped, and the live channels
// start empty so that other sounds can play meanwhile. Calls nest, one snapshot each.
void GestorSonidosStatic::Pausa() {
    if (!inicializado_) return;
    PausaStatic p;
    p.canales = canales_;
    for (CanalStatic& c : canales_) {
        if (c.activo && !c.reproduccion.pausado) dispositivo_->PausaBuffer(c.buffer);
        LimpiaCanal(c);
    }
    p.esperando = std::move(esperando_);
    esperando_.clear();
    pilaPausas_.push_back(std::move(p));
}

// Whatever started during the pause is stopped first, because the saved channels replace the live
// ones and those buffers would be lost. With an empty stack this still stops the live sounds.
void GestorSonidosStatic::Reanuda() {
    StopTodos();
    if (pilaPausas_.empty()) return;
    PausaStatic p = std::move(pilaPausas_.back());
    pilaPausas_.pop_back();
    canales_ = std::move(p.canales);
    for (CanalStatic& c : canales_)
        if (c.activo && !c.reproduccion.pausado) dispositivo_->ReanudaBuffer(c.buffer);
    esperando_.insert(esperando_.end(), p.esperando.begin(), p.esperando.end());
}

void GestorSonidosStatic::StopTodos() {
    for (CanalStatic& c : canales_) {
        if (c.activo && dispositivo_) dispositivo_->StopBuffer(c.buffer);
        LimpiaCanal(c);
    }
    esperando_.clear();
}

void GestorSonidosStatic::LiberaTodo() {
    StopTodos();
    while (!pilaPausas_.empty()) {
        Reanuda();
        StopTodos();
    }
}

void GestorSonidosStatic::AplicaVolumen() {
    if (!inicializado_ || !dispositivo_) return;
    for (size_t i = 0; i < canales_.size(); i++) {
        if (!canales_[i].activo) continue;
        // Kept in a local because a loop taken to 0.0 leaves its channel, and the record there
        // changes.
        int32_t h = canales_[i].reproduccion.clave;
        float v = dispositivo_->GetVolumenBuffer(canales_[i].buffer);
        SetVolumen(h, v < 0.5f ? 1.0f : 0.0f);
        SetVolumen(h, v);
    }
}
