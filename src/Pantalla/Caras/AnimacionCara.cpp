// The face player.
#include "Pantalla/Caras/AnimacionCara.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/Opciones.h"

#include <new>

namespace {

PeticionCara SinAnterior() {
    PeticionCara p;
    p.id = -1;
    return p;
}

} // namespace

bool AnimacionCara::IsOpcionCaras3d() { return !g_Opciones || g_Opciones->caras3D; }

namespace {

LibreriaSecuencias3d* LibreriaPantalla() { return g_SupraInterfaz ? g_SupraInterfaz->secuencias3d.get() : nullptr; }

} // namespace

int AnimacionCara::Init(int32_t px, int32_t py) {
    Init(px, py, LibreriaPantalla());
    dePantalla = 1;
    return 0;
}

int AnimacionCara::Init(int32_t px, int32_t py, LibreriaSecuencias3d* l) {
    Libera();
    imagen = ultima = nullptr;
    velocidad = 1.0f;
    anterior = SinAnterior();
    libreria = l;
    cambiosLibreria = l ? l->GetCambios() : 0;
    dePantalla = 0;
    x = px;
    y = py;
    valida = 1;
    return 0;
}

void AnimacionCara::Libera() {
    if (!valida) return;
    actual.reset();
    cola.clear();
    imagen = ultima = nullptr;
    valida = 0;
}

bool AnimacionCara::Iguales(const PeticionCara& a, const PeticionCara& b) {
    return a.id == b.id && a.variante == b.variante && a.byte == b.byte && a.dato == b.dato &&
           a.interrumpe == b.interrumpe;
}

bool AnimacionCara::Pide(int32_t clave, int32_t indice, uint8_t byte, int32_t dato, uint8_t interrumpe,
                         uint8_t limpia) {
    if (!valida) return false;
    auto p = std::unique_ptr<PeticionCara>(new (std::nothrow) PeticionCara);
    if (!p) return true;
    p->id = clave;
    p->variante = uint32_t(indice);
    p->byte = byte;
    p->dato = dato;
    p->interrumpe = interrumpe;
    const bool ahora = interrumpe || !actual;
    // Owners ask for the same face on every frame: a request equal to the one last queued (the
    // current one when none waits) would only play it once more.
    const PeticionCara* ultimo = cola.empty() ? actual.get() : cola.back().get();
    if (!ahora && ultimo && Iguales(*ultimo, *p) && (!limpia || cola.size() <= 1)) return true;
    if (ahora || limpia) cola.clear();
    cola.push_back(std::move(p));
    if (ahora) Siguiente();
    return true;
}

bool AnimacionCara::PideConSiguiente(int32_t clave, int32_t indice, uint8_t byte, int32_t dato, uint8_t interrumpe,
                                     int32_t siguiente, uint8_t byte2, int32_t dato2) {
    if (!valida) return false;
    Pide(clave, indice, byte, dato, interrumpe, 1);
    if (siguiente != -1) Pide(clave, siguiente, byte2, dato2, 0, 0);
    return true;
}

void AnimacionCara::Vacia() {
    actual.reset();
    cola.clear();
}

void AnimacionCara::Siguiente() {
    if (!valida) return;
    if (cola.empty()) {
        if (actual) actual->frame = 0;
        return;
    }
    int32_t clave = -1, indice = -1;
    if (actual) {
        anterior.id = actual->id;
        anterior.variante = actual->variante;
        anterior.frame = actual->frame;
        anterior.byte = actual->byte;
        anterior.dato = actual->dato;
        clave = actual->id;
        indice = int32_t(actual->variante);
    }
    actual = std::move(cola.front());
    cola.pop_front();
    if (actual->id != clave) {
        anterior.id = -1;
        actual->pasosTransicion = 0;
    } else {
        actual->pasosTransicion = int32_t(actual->variante) != indice ? kFramesMezcla : 0;
    }
    actual->frame = 0;
}

LibreriaSecuencias3d* AnimacionCara::GetLibreria() {
    LibreriaSecuencias3d* l = dePantalla ? LibreriaPantalla() : libreria;
    if (l != libreria || (l && l->GetCambios() != cambiosLibreria)) ultima = nullptr;
    libreria = l;
    cambiosLibreria = l ? l->GetCambios() : 0;
    return l;
}

void AnimacionCara::Draw(GEAreaDibujo& area) {
    if (!valida) return;
    imagen = nullptr;
    LibreriaSecuencias3d* l = GetLibreria();
    if (actual && l) {
        const uint32_t antes = actual->frame;
        const int32_t clave = actual->id, indice = int32_t(actual->variante);
        GEBitmap* im = l->GetImagen(*actual, anterior, velocidad);
        if (l->GetCambios() != cambiosLibreria) {
            ultima = nullptr;
            cambiosLibreria = l->GetCambios();
        }
        if (im) ultima = im;
        imagen = ultima;
        const uint32_t despues = actual->frame;
        // The sequence came to its end, or the next request starts now so that its fade covers
        // the last frames.
        if (antes >= despues || despues == 0)
            Siguiente();
        else if (!cola.empty() && int64_t(antes) + kFramesMezcla >= l->Get(clave, indice))
            Siguiente();
    }
    if (!imagen) return;
    const int32_t clave = actual ? actual->id : -1;
    const int32_t dx = actual && l ? l->GetDesplazamientoX(clave) : 0;
    const int32_t dy = actual && l ? l->GetDesplazamientoY(clave) : 0;
    area.DrawBitmap(x + dx, y + dy, imagen);
}

void AnimacionCara::SetVelocidad(float v) {
    if (valida && velocidad > 0.0f) velocidad = v;
}

bool AnimacionCara::Is3d() const { return libreria ? libreria->IsCarasTresD() : IsOpcionCaras3d(); }
