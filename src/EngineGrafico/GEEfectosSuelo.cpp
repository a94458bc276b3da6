// Ground effects, named sprite effects, the explosion and the image list.
#include "EngineGrafico/GEEfectosSuelo.h"

#include "EngineGrafico/AzarEfectos.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoEfecto.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

// The library index of "<base><NN>"; -1 when missing.
int32_t BuscaNumerada(GELibreriaGrafica* lib, const char* base, int32_t n) {
    // A base longer than 93 characters is cut by snprintf, so the search then runs on the
    // shortened name. The number takes at least two digits: 1 gives "01" and 12 gives "12".
    char nombre[96];
    std::snprintf(nombre, sizeof nombre, "%s%02d", base ? base : "", int(n));
    return lib ? lib->FindBitmap(nombre) : -1;
}

// Null for a null object and also when entry i is not an effect sprite, so callers test the result
// before they touch it.
GEObjetoEfecto* Sprite(GEObjeto3D* o, int i) { return o ? dynamic_cast<GEObjetoEfecto*>(o->GetObjeto(i)) : nullptr; }

// A scene object at a position with a cylinder volume and n fresh sprites; null when it fails.
GEObjeto3D* CreaObjetoSprites(GEEscena* e, int32_t tipo, const Vec3& p, float radio, float altura, uint32_t n) {
    GEObjeto3D* o = e->CreaObjeto(tipo);
    if (!o) return nullptr;
    o->posicion = o->posicionVolumen = p;
    o->volumen.SetCilindro(radio, altura);
    // A non-zero answer is a failure. The object is already in the scene by now, so it has to be
    // taken out again.
    if (o->SetNumObjetos(n)) {
        e->QuitaObjeto(o);
        return nullptr;
    }
    for (uint32_t i = 0; i < n; i++) {
        auto* s = new (std::nothrow) GEObjetoEfecto();
        if (!s || s->Init()) {
            // Only the sprite that is not attached yet is deleted here; those already handed over
            // with SetObjeto are left to the object's removal.
            delete s;
            e->QuitaObjeto(o);
            return nullptr;
        }
        o->SetObjeto(s, int(i));
    }
    return o;
}

} // namespace

// ---- ground effect ----

int GEEfectoSuelo::Crea(GEEscena* e, const Vec3& p, float tam, GELibreriaGrafica* lib, int32_t f, int32_t c,
                        int32_t modo, float v) {
    // Removing the previous run first keeps a second Crea from losing the pointer to an object
    // still in the scene. It also means that a failed Crea leaves the effect stopped.
    Quita();
    if (!e || !lib || !lib->GetBitmapIndice(f)) return 1;
    GEObjeto3D* o = CreaObjetoSprites(e, 0, p, tam, tam, 1);
    if (!o) return 1;
    GEObjetoEfecto* s = Sprite(o, 0);
    s->modoDibujo = modo;
    s->imagen = lib->GetBitmapIndice(f);
    escena = e;
    objeto = o;
    libreria = lib;
    primera = f;
    cuenta = c;
    velocidad = v;
    // The clock starts at the image count and runs down by velocidad on each Update, so velocidad
    // is in images per Update.
    tiempo = float(c);
    return 0;
}

void GEEfectoSuelo::Update() {
    if (!escena) return;
    tiempo -= velocidad;
    if (tiempo <= 0.0f) {
        Quita();
        return;
    }
    if (GEObjetoEfecto* s = Sprite(objeto, 0)) {
        // Turns the time left into an image offset. With cuenta 4 and velocidad 0.5 the clock
        // reads 3.5, 3.0, 2.5, 2.0 and so on, which gives offsets 0, 0, 1, 1, up to 3 at 0.5. A
        // clock still at 4 would give -1, hence the lower bound; the inner max keeps the upper
        // bound from falling below the lower one, as std::clamp requires.
        int32_t i = std::clamp(cuenta - int32_t(tiempo) - 1, 0, std::max(cuenta - 1, 0));
        // An index with no bitmap leaves the last image showing.
        if (GEBitmap* b = libreria->GetBitmapIndice(primera + i)) s->imagen = b;
    }
}

// Can be called repeatedly, since the cleared pointers turn later calls into no-ops. The
// destructor also comes through here, so the scene must outlive a running effect.
void GEEfectoSuelo::Quita() {
    if (escena && objeto) escena->QuitaObjeto(objeto);
    objeto = nullptr;
    escena = nullptr;
}

// ---- named sprite effect ----

int GEEfectoSueloNombrado::Crea(GEEscena* e, const Vec3& p, const char* base, float tam, int32_t modo) {
    Quita();
    GELibreriaGrafica* lib = GetLibreriaEfectos();
    // Counts images from "01" up to the first gap, at most 29: with "01", "02" and "04" present
    // the answer is 2.
    int32_t n = 0;
    while (n < 29 && BuscaNumerada(lib, base, n + 1) >= 0) n++;
    if (n == 0 || !e) return 1;
    escena = e;
    numImagenes = n;
    primera = BuscaNumerada(lib, base, 1);
    posicion = p;
    ticks = 2 * n;
    // A null object is not reported as an error: the effect then just counts its ticks down with
    // nothing to show.
    objeto = CreaObjetoSprites(e, 0, p, tam, tam, 1);
    if (GEObjetoEfecto* s = Sprite(objeto, 0)) {
        s->modoDibujo = modo;
        s->nivel = 0;
    }
    return 0;
}

void GEEfectoSueloNombrado::Update() {
    if (!escena) return;
    if (ticks == 1) {
        Quita();
        return;
    }
    if (GEObjetoEfecto* s = Sprite(objeto, 0)) {
        GELibreriaGrafica* lib = GetLibreriaEfectos();
        // Counts on the images having consecutive library indices. With 3 images, the Updates at
        // ticks 6, 5, 4, 3 and 2 pick offsets 0, 1, 1, 2 and 2, and the one at tick 1 removes the
        // effect.
        s->imagen = lib ? lib->GetBitmapIndice(primera + numImagenes - ticks / 2) : nullptr;
    } else if (objeto) {
        // An object whose first entry is not an effect sprite is dropped, while the ticks run on
        // to the end.
        escena->QuitaObjeto(objeto);
        objeto = nullptr;
    }
    if (ticks != 0) ticks--;
}

void GEEfectoSueloNombrado::Quita() {
    if (escena && objeto) escena->QuitaObjeto(objeto);
    objeto = nullptr;
    escena = nullptr;
    ticks = 0;
}

// ---- explosion ----

int GEEfectoExplosion::Crea(GEEscena* e, const Vec3& p, int32_t n, const char* baseRestos, int32_t,
                            const char* baseExplosion, int32_t c, bool aditivo) {
    Quita();
    GELibreriaGrafica* lib = GetLibreriaEfectos();
    if (!e || !lib || n < 0 || c < 1) return 1;
    // Just the first and the last explosion image are looked up by name; Update reaches those
    // between by index, so they must lie in sequence in the library.
    int32_t primeraExp = BuscaNumerada(lib, baseExplosion, 1);
    int32_t ultimaExp = BuscaNumerada(lib, baseExplosion, c);
    int32_t humo = lib->FindBitmap("Smoke");
    GEBitmap* elipse = lib->GetBitmap("GrndEllip160");
    GEBitmap* destello = lib->GetBitmap("GrndFlash160");
    if (primeraExp < 0 || ultimaExp < 0 || humo < 0 || lib->FindBitmap("Smoke10") < 0 || !elipse || !destello) return 1;
    if (n > 0) {
        // One block holds all the trails: piece i owns the 32 puffs from i * kPuffsPieza on. With
        // n equal to 0 both arrays stay null.
        rastros.reset(new (std::nothrow) GEPuff[size_t(n) * kPuffsPieza]);
        piezas.reset(new (std::nothrow) Pieza[size_t(n)]);
        if (!rastros || !piezas) {
            rastros.reset();
            piezas.reset();
            return 1;
        }
    }
    // The scene is stored only once every check has passed, because Update and Quita take a
    // non-null scene to mean a running effect.
    escena = e;
    posicion = p;
    numPiezas = n;
    primeraExplosion = primeraExp;
    numExplosion = c;
    indiceHumo = humo;
    aditiva = aditivo;
    ticks = kTicks;
    // For a non-negative random number this yields a magnitude from 50 to 100 with either sign,
    // never a value near zero: 0 gives 50, 50 gives 100, 51 gives -100 and 101 gives -50.
    auto desde = []() {
        int32_t s = AzarEfectos() % 102;
        return s > 50 ? s - 151 : s + 50;
    };
    for (int32_t i = 0; i < n; i++) {
        float angulo = float(AzarEfectos() % 101) * 0.06283186f;
        // Gives a horizontal speed of 4 to 8 units per tick in either sense along the angle. The
        // vertical speed below comes to 12 to 14.5 or 19.5 to 22.
        float rapidez = float(desde()) * 8.0f * 0.01f;
        int32_t t = desde();
        piezas[i].velocidad =
            Vec3{std::cos(angulo) * rapidez, std::sin(angulo) * rapidez, float(t) * 5.0f * 0.01f + 17.0f};
        piezas[i].posicion = p;
    }
    // The three sprites are, in order, the ground ellipse, the explosion images and the flash;
    // Update addresses them by these positions. Without the object the debris still flies.
    objeto = CreaObjetoSprites(e, aditivo ? 0 : 1, p, 50.0f, 50.0f, 3);
    if (objeto) {
        objeto->flags |= GEObjeto3D::FLAG_MARCA_E;
        GEObjetoEfecto* s0 = Sprite(objeto, 0);
        GEObjetoEfecto* s1 = Sprite(objeto, 1);
        GEObjetoEfecto* s2 = Sprite(objeto, 2);
        s0->imagen = elipse;
        s0->modoDibujo = DIBUJO_SUMA;
        s1->imagen = lib->GetBitmapIndice(primeraExp);
        s1->nivel = 0;
        s1->modoDibujo = aditivo ? DIBUJO_SUMA : DIBUJO_NORMAL;
        s2->imagen = destello;
        s2->modoDibujo = DIBUJO_SUMA;
    }
    tiposRestos = 0;
    primeraResto = 0;
    imagenesPorTipo = 1;
    char nombre[96];
    // Numbers missing before the first hit are skipped, but the first gap after a hit ends the
    // search.
    for (int32_t i = 1; i <= 19; i++) {
        std::snprintf(nombre, sizeof nombre, "%s_%d_1", baseRestos ? baseRestos : "", int(i));
        int32_t k = lib->FindBitmap(nombre);
        if (k < 0) {
            if (tiposRestos > 0) break;
            continue;
        }
        if (tiposRestos == 0) primeraResto = k;
        // The distance between the first images of the first two types is taken as the image count
        // of every type: 40 and 48 give 8. With a single type it stays 1.
        if (tiposRestos == 1) imagenesPorTipo = std::max(k - primeraResto, 1);
        tiposRestos++;
    }
    return 0;
}

void GEEfectoExplosion::Update() {
    if (!escena) return;
    if (ticks == 1) {
        Quita();
        return;
    }
    GELibreriaGrafica* lib = GetLibreriaEfectos();
    // Age of the effect in Updates, 0 on the first one. It picks the explosion image and the puff
    // slot to fill.
    int32_t a = kTicks - ticks;
    if (objeto) {
        // The explosion sprites last numExplosion Updates; then their object goes, while debris
        // and trails carry on until the ticks run out.
        if (a < numExplosion) {
            if (GEObjetoEfecto* s = Sprite(objeto, 0)) s->nivel = std::min(a, 15);
            if (GEObjetoEfecto* s = Sprite(objeto, 1)) {
                GEBitmap* b = lib ? lib->GetBitmapIndice(primeraExplosion + std::min(a, numExplosion - 1)) : nullptr;
                if (b) s->imagen = b;
            }
            // The flash fades by 2 per Update: 31 at age 0, 21 at age 5, and 0 from age 16 on.
            if (GEObjetoEfecto* s = Sprite(objeto, 2)) s->nivel = 31 - std::min(2 * a, 31);
        } else {
            escena->QuitaObjeto(objeto);
            objeto = nullptr;
        }
    }
    // Slot k is filled at age k, so only slots below the current age can be in use. The puff made
    // further down is first aged on the next Update.
    int32_t m = std::clamp(a, 0, kPuffsPieza);
    for (int32_t i = 0; i < numPiezas; i++) {
        GEPuff* r = &rastros[size_t(i) * kPuffsPieza];
        for (int32_t k = 0; k < m; k++) {
            GEPuff& p = r[k];
            if (p.vida <= 0) {
                GEEfectoNombrado::QuitaPuff(escena, p);
                continue;
            }
            if (GEObjetoEfecto* s = Sprite(p.objeto, 0)) {
                // Maps the life left to a level: 30 gives 31, 15 gives 20 and 1 gives 10.
                int32_t l = p.vida * 21 / 30;
                s->nivel = l < 22 ? l + 10 : 31;
                // The smoke image runs backwards as life drains: 30 picks offset 6, 15 picks 3,
                // and anything below 5 picks 0.
                if (GEBitmap* b = lib ? lib->GetBitmapIndice(indiceHumo + p.vida * 6 / 30) : nullptr) s->imagen = b;
                s->modoDibujo = (i & 1) ? DIBUJO_RESTA : DIBUJO_SUMA;
            }
            if (p.objeto) {
                p.objeto->posicion.z += 2.0f;
                p.objeto->posicionVolumen.z += 2.0f;
            }
            p.vida--;
        }
        Pieza& pz = piezas[i];
        if (a >= 0 && a < kPuffsPieza && tiposRestos > 0 && lib) {
            // Pieces take the debris types in turn; odd ones use the first image of their type and
            // even ones the last. With primeraResto 40, 2 types and 8 images each, piece 2 gets 47
            // and piece 3 gets 48.
            int32_t idx = primeraResto + (i % tiposRestos) * imagenesPorTipo + ((i & 1) ? 0 : imagenesPorTipo - 1);
            GEBitmap* b = lib->GetBitmapIndice(idx);
            auto* s = b ? new (std::nothrow) GEObjetoEfecto() : nullptr;
            if (s && s->Init() == 0) {
                // The puff is born with the debris image; the ageing loop above swaps it for smoke
                // on the next Update, so the debris shows only at the head of the trail.
                s->imagen = b;
                GEPuff& p = r[a];
                if (GEEfectoNombrado::CreaPuff(escena, p, pz.posicion, 15.0f, 30, s) == 0) {
                    p.objeto->flags |= GEObjeto3D::FLAG_MARCA_E;
                    p.velocidad = Vec3{};
                } else {
                    // The sprite passes to the puff only when CreaPuff succeeds; otherwise it is
                    // still owned here.
                    delete s;
                }
            } else {
                delete s;
            }
        }
        // The piece moves after dropping its puff, so the first puff sits at the centre of the
        // explosion. Lowering the vertical speed by 1 per tick bends the path into an arc.
        pz.posicion =
            Vec3{pz.posicion.x + pz.velocidad.x, pz.posicion.y + pz.velocidad.y, pz.posicion.z + pz.velocidad.z};
        pz.velocidad.z -= 1.0f;
    }
    if (ticks != 0) ticks--;
}

void GEEfectoExplosion::Quita() {
    if (escena) {
        if (objeto) escena->QuitaObjeto(objeto);
        // The puffs must leave the scene before the array is released, since it holds the pointers
        // to their objects. numPiezas still has to be the old count here.
        for (int32_t i = 0; rastros && i < numPiezas * kPuffsPieza; i++)
            GEEfectoNombrado::QuitaPuff(escena, rastros[i]);
    }
    objeto = nullptr;
    rastros.reset();
    piezas.reset();
    numPiezas = 0;
    escena = nullptr;
    ticks = 0;
}

// ---- image list ----

int GEListaBitmaps::Crea(int32_t cuenta) {
    Libera();
    // Zero is a valid, empty list; a negative count is an error. Both leave the list empty.
    if (cuenta <= 0) return cuenta == 0 ? 0 : 1;
    imagenes.reset(new (std::nothrow) GEBitmap*[size_t(cuenta)]());
    if (!imagenes) return 1;
    n = cuenta;
    return 0;
}

void GEListaBitmaps::Libera() {
    // Frees the pointer array only; the bitmaps it pointed to are not deleted.
    imagenes.reset();
    n = 0;
}

int32_t GEListaBitmaps::Limpia() {
    for (int32_t i = 0; i < n; i++) imagenes[i] = nullptr;
    return n;
}
