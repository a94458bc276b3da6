// The face player.
#include "Pantalla/Caras/AnimacionCara.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/Opciones.h"
#include "utils/StreamGrabacion.h"

#include <climits>
#include <new>
#include <vector>

namespace {

// Plays face requests one after another and keeps what is needed to fade between them. Pide fills
// cola, Siguiente moves its front into actual and copies the outgoing request into anterior, and
// each step through the library ends in SiguienteSiToca, which decides whether to move on. An
// owner steps either with Draw alone or with Avanza plus DrawActual; using Draw and Avanza
// together would advance the face twice. The drawing and stepping paths go through GetLibreria
// first, so that a picture the library may have freed is forgotten. Requests are refused until
// Init has set valida, and an id of -1 in anterior means there is nothing to fade from.
PeticionCara SinAnterior() {
    PeticionCara p;
    p.id = -1;
    return p;
}

} // namespace

// With no options loaded, 3D faces count as on.
bool AnimacionCara::IsOpcionCaras3d() { return !g_Opciones || g_Opciones->caras3D; }

namespace {

LibreriaSecuencias3d* LibreriaPantalla() { return g_SupraInterfaz ? g_SupraInterfaz->secuencias3d.get() : nullptr; }

} // namespace

int AnimacionCara::Init(int32_t px, int32_t py) {
    Init(px, py, LibreriaPantalla());
    // Set after the other Init, which clears it. From here GetLibreria looks the screen's library
    // up again on each call instead of trusting the pointer kept by Init.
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
    // The pictures are only forgotten, not freed: they are not owned here.
    imagen = ultima = nullptr;
    valida = 0;
}

// The frame and the fade count are left out on purpose: they change while a request plays, and
// comparing them would make a repeated request look new.
bool AnimacionCara::Iguales(const PeticionCara& a, const PeticionCara& b) {
    return a.id == b.id && a.variante == b.variante && a.byte == b.byte && a.dato == b.dato &&
           a.interrumpe == b.interrumpe;
}

bool AnimacionCara::Pide(int32_t clave, int32_t indice, uint8_t byte, int32_t dato, uint8_t interrumpe,
                         uint8_t limpia) {
    if (!valida) return false;
    PeticionCara pedida;
    pedida.id = clave;
    pedida.variante = uint32_t(indice);
    pedida.byte = byte;
    pedida.dato = dato;
    pedida.interrumpe = interrumpe;
    // An interrupting request skips the equality test below, so repeating it starts the face again
    // from frame 0 each time.
    const bool ahora = interrumpe || !actual;
    // Owners ask for the same face on every frame: a request equal to the one last queued (the
    // current one when none waits) would only play it once more.
    const PeticionCara* ultimo = cola.empty() ? actual.get() : cola.back().get();
    // With limpia, an equal last request is enough only when at most one waits. With A and B
    // queued, asking for B again must still remove A, so it goes on and leaves B alone in the
    // queue.
    if (!ahora && ultimo && Iguales(*ultimo, pedida) && (!limpia || cola.size() <= 1)) return true;
    // Made before the queue is cleared, so that a failed allocation leaves the current and waiting
    // requests as they were. The result is still true, since false only means not initialised.
    auto p = std::unique_ptr<PeticionCara>(new (std::nothrow) PeticionCara(pedida));
    if (!p) return true;
    if (ahora || limpia) cola.clear();
    cola.push_back(std::move(p));
    if (ahora) Siguiente();
    return true;
}

bool AnimacionCara::PideConSiguiente(int32_t clave, int32_t indice, uint8_t byte, int32_t dato, uint8_t interrumpe,
                                     int32_t siguiente, uint8_t byte2, int32_t dato2) {
    if (!valida) return false;
    Pide(clave, indice, byte, dato, interrumpe, 1);
    // Neither interrupting nor clearing, so it lines up behind the request just made instead of
    // replacing it.
    if (siguiente != -1) Pide(clave, siguiente, byte2, dato2, 0, 0);
    return true;
}

// anterior keeps its old value here. The next request starts with no current one, and Siguiente
// then sets anterior.id to -1 because the face differs from the -1 it compares with.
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
    // Copied before actual is replaced, with the frame it stood on, so that the fade can start
    // from that pose.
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
    // Only a change of sequence within one face fades. Going from face 3, sequence 1 to face 3,
    // sequence 4 sets 5 fade steps; repeating sequence 1 sets none; going to face 7 sets none and
    // marks anterior as empty.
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
    // The pointer alone is not enough: the same library may have changed its pictures, which shows
    // in its change count. Either difference drops the last picture before it can be drawn again.
    if (l != libreria || (l && l->GetCambios() != cambiosLibreria)) ultima = nullptr;
    libreria = l;
    cambiosLibreria = l ? l->GetCambios() : 0;
    return l;
}

void AnimacionCara::TomaImagen(LibreriaSecuencias3d* l, GEBitmap* im) {
    // The library has already run to produce im, and may have changed during that call, so the
    // count is checked again before falling back on the older picture. When im is null, the last
    // picture stays on screen instead of the face vanishing.
    if (l->GetCambios() != cambiosLibreria) {
        ultima = nullptr;
        cambiosLibreria = l->GetCambios();
    }
    if (im) ultima = im;
    imagen = ultima;
}

// Compares the frame before the step (antes) with the one the library left. With a 20-frame
// sequence and a request waiting, a step from frame 15 moves on, as 15 + 5 reaches 20, while one
// from 14 does not. With an empty queue only the first test applies, and Siguiente restarts the
// sequence. The sum is 64-bit so that a large frame cannot wrap.
void AnimacionCara::SiguienteSiToca(const LibreriaSecuencias3d* l, uint32_t antes, int32_t clave, int32_t indice) {
    const uint32_t despues = actual->frame;
    // The sequence came to its end, or the next request starts now so that its fade covers the
    // last frames.
    if (antes >= despues || despues == 0)
        Siguiente();
    else if (!cola.empty() && int64_t(antes) + kFramesMezcla >= l->Get(clave, indice))
        Siguiente();
}

void AnimacionCara::PosImagen(const LibreriaSecuencias3d* l, int32_t& px, int32_t& py) const {
    const int32_t clave = actual ? actual->id : -1;
    // The face's own offset applies only with a request and a library; otherwise the plain
    // position is used.
    px = x + (actual && l ? l->GetDesplazamientoX(clave) : 0);
    py = y + (actual && l ? l->GetDesplazamientoY(clave) : 0);
}

void AnimacionCara::DibujaImagen(GEAreaDibujo& area, const LibreriaSecuencias3d* l) const {
    if (!imagen) return;
    int32_t px = 0, py = 0;
    PosImagen(l, px, py);
    area.DrawBitmap(px, py, imagen);
}

void AnimacionCara::TomaImagenActual(LibreriaSecuencias3d* l) {
    imagen = nullptr;
    if (!actual || !l) return;
    // The picture of copies: the request stays where the last step left it.
    PeticionSecuencia3d p = *actual, a = anterior;
    // While the library works in half frames, an odd frame shows the even one before it: 7 is
    // drawn as 6. Only the copy is lowered, so the playing request keeps its count.
    if (l->IsMitadFrames() && (p.frame & 1u)) p.frame -= 1;
    TomaImagen(l, l->GetImagen(p, a, velocidad));
}

bool AnimacionCara::IsPixelOpaco(int32_t px, int32_t py) {
    if (!valida) return false;
    LibreriaSecuencias3d* l = GetLibreria();
    TomaImagenActual(l);
    if (!imagen) return false;
    int32_t ox = 0, oy = 0;
    PosImagen(l, ox, oy);
    // The picture hangs from its hot spot.
    const int64_t ix = int64_t(px) - ox + imagen->puntoX, iy = int64_t(py) - oy + imagen->puntoY;
    return ix >= 0 && iy >= 0 && ix < imagen->ancho && iy < imagen->alto &&
           !imagen->EsTransparente(int32_t(ix), int32_t(iy));
}

void AnimacionCara::Draw(GEAreaDibujo& area) {
    if (!valida) return;
    // Cleared first so that an idle player, or one without a library, draws nothing instead of the
    // previous frame.
    imagen = nullptr;
    LibreriaSecuencias3d* l = GetLibreria();
    if (actual && l) {
        // The library moves the request's frame while making the picture, so the old value is kept
        // for SiguienteSiToca to compare.
        const uint32_t antes = actual->frame;
        const int32_t clave = actual->id, indice = int32_t(actual->variante);
        TomaImagen(l, l->GetImagen(*actual, anterior, velocidad));
        SiguienteSiToca(l, antes, clave, indice);
    }
    DibujaImagen(area, l);
}

void AnimacionCara::Avanza() {
    if (!valida) return;
    LibreriaSecuencias3d* l = GetLibreria();
    if (!actual || !l) return;
    const uint32_t antes = actual->frame;
    const int32_t clave = actual->id, indice = int32_t(actual->variante);
    l->AvanzaPeticion(*actual, anterior, velocidad);
    SiguienteSiToca(l, antes, clave, indice);
}

void AnimacionCara::DrawActual(GEAreaDibujo& area) {
    if (!valida) return;
    LibreriaSecuencias3d* l = GetLibreria();
    TomaImagenActual(l);
    DibujaImagen(area, l);
}

int AnimacionCara::SerializaPeticion(int grabar, PeticionCara& p, StreamGrabacion* s) {
    // This order is the saved layout for both directions: moving, adding or removing a field
    // shifts everything read after it. Errors are checked once, after the last field.
    s->SerializaInt32(grabar, p.id);
    s->SerializaUint32(grabar, p.variante);
    s->SerializaInt32(grabar, p.pasosTransicion);
    s->SerializaUint32(grabar, p.frame);
    s->SerializaUint8(grabar, p.byte);
    s->SerializaInt32(grabar, p.dato);
    s->SerializaUint8(grabar, p.interrumpe);
    if (s->HayError()) return 1;
    if (grabar) return 0;
    if (p.pasosTransicion < 0 || p.pasosTransicion > kFramesMezcla) {
        s->MarcaError("face fade out of range");
        return 1;
    }
    // No sequence (the face faded from none): its place is never read.
    if (!valida || p.id == -1) return 0;
    // The library makes a frame of the request's sequence: one past its end is refused (a request
    // of a sequence the library lacks never moves from its first frames).
    const LibreriaSecuencias3d* l = GetLibreria();
    // The variant counts as a sequence index only with 3D faces. A value too large for int32_t is
    // looked up as 0, so that the cast cannot turn negative.
    const int32_t variante = l && l->IsCarasTresD() && p.variante <= uint32_t(INT32_MAX) ? int32_t(p.variante) : 0;
    const int32_t n = l ? l->Get(p.id, variante) : -1;
    // A 20-frame sequence admits frame 20 and refuses 21. With no library, or a length of 1 or
    // below, only frames 0 and 1 pass.
    if (p.frame > uint32_t(n > 1 ? n : 1)) {
        s->MarcaError("face frame out of range");
        return 1;
    }
    return 0;
}

// The layout is a presence byte, the current request if there is one, the queue length, the
// waiting requests and then anterior. A player that is not initialised still reads it all, so that
// the stream stands at the right place for whatever follows.
int AnimacionCara::SerializaEstado(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A load reads into copies: a player not made (a face drawn in 2D) keeps none of them.
    PeticionCara leidaActual, leidaAnterior;
    std::vector<PeticionCara> leidaCola;
    uint8_t hayActual = actual ? 1 : 0;
    s->SerializaUint8(grabar, hayActual);
    if (s->HayError()) return 1;
    if (!grabar && hayActual > 1) {
        s->MarcaError("face request byte out of range");
        return 1;
    }
    if (hayActual && SerializaPeticion(grabar, grabar ? *actual : leidaActual, s)) return 1;
    int32_t n = int32_t(cola.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    // Checked before the loop, so that a damaged length cannot make it allocate without limit.
    if (!grabar && (n < 0 || n > kMaxCola)) {
        s->MarcaError("face queue out of range");
        return 1;
    }
    for (int32_t i = 0; i < n; i++) {
        if (!grabar) leidaCola.emplace_back();
        if (SerializaPeticion(grabar, grabar ? *cola[size_t(i)] : leidaCola.back(), s)) return 1;
    }
    if (SerializaPeticion(grabar, grabar ? anterior : leidaAnterior, s)) return 1;
    if (grabar || !valida) return 0;
    // Reached only once everything has been read and checked, so refused data leaves the requests
    // that were playing as they were.
    Vacia();
    anterior = leidaAnterior;
    if (hayActual && !(actual = std::unique_ptr<PeticionCara>(new (std::nothrow) PeticionCara(leidaActual)))) {
        s->MarcaError("no memory for a face request");
        return 1;
    }
    for (const PeticionCara& p : leidaCola) {
        auto q = std::unique_ptr<PeticionCara>(new (std::nothrow) PeticionCara(p));
        if (!q) {
            s->MarcaError("no memory for a face request");
            return 1;
        }
        cola.push_back(std::move(q));
    }
    return 0;
}

void AnimacionCara::SetVelocidad(float v) {
    // The test is on the current speed, not on the new one: once 0 or less has been set, only Init
    // brings it back to 1.
    if (valida && velocidad > 0.0f) velocidad = v;
}

// Uses the library as last stored, without looking up the screen's current one.
bool AnimacionCara::Is3d() const { return libreria ? libreria->IsCarasTresD() : IsOpcionCaras3d(); }
