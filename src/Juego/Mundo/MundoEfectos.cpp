// The world's short-lived graphic effects, water splashes and projectiles in flight: adding them,
// their tick passes, the projectiles' hit test and the explosion's graphic effects.
#include "EngineGrafico/EfectoMundo.h"
#include "EngineGrafico/GEEfectosSuelo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Efectos/EfectoSalpicadura.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Proyectiles/BalaExplosiva.h"
#include "Juego/Volumenes/VolColision.h"

#include <new>

namespace {

// A walked list refuses additions; so does a list without a free node.
template <class T> int Anade(ListaEnlazada<T*>& lista, T* e) {
    // On 1 the list has not taken the object, which still belongs to the caller. The lock is
    // checked before the attempt to add.
    if (!e || lista.GetBloqueos() != 0 || !lista.Add(e)) return 1;
    return 0;
}

} // namespace

int Mundo::AddEfecto(EfectoMundo* e) { return Anade(efectos, e); }

int Mundo::AddSalpicadura(EfectoPuntual* e) { return Anade(salpicaduras, e); }

int Mundo::AddProyectil(BalaExplosiva* b) { return Anade(proyectiles, b); }

int Mundo::AddEfectoExplosion(const float p[3], PoligonoSuelo* poligono, int32_t tamano) {
    return CreaEfectoExplosion(p, poligono, tamano);
}

// An effect that goes inactive in its update is deleted in the same tick. Removing the node
// already moves the iterator on, so calling Next as well would skip the following effect.
void Mundo::ActualizaEfectos() {
    for (IteradorLista<EfectoMundo*> it(efectos); !it.IsFin();) {
        EfectoMundo* e = it.Get();
        e->Update();
        if (!e->IsActivo()) {
            delete e;
            it.BorraActual();
            continue;
        }
        it.Next();
    }
}

void Mundo::ActualizaProyectiles() {
    for (IteradorLista<BalaExplosiva*> it(proyectiles); !it.IsFin();) {
        BalaExplosiva* b = it.Get();
        // Tested once: started for hitting, in the tick after its first update, while it has hit
        // nothing.
        if (b->activo && b->flagDisparo && b->ticks == 1 && !b->flagTipo) ImpactaProyectil(b);
        // Comes after the hit test, so the test sees the position left by the previous update.
        b->Update();
        if (b->ocioso) {
            delete b;
            it.BorraActual();
            continue;
        }
        it.Next();
    }
}

// Hits every valid character in the projectile's sector whose volume meets its circle and height
// span. It does not stop at the first one, so a single pass can hit several.
void Mundo::ImpactaProyectil(BalaExplosiva* b) {
    const float tope = b->pos[2] + b->GetParametroB();
    const float radio = b->GetParametroA();
    const Sector* sector = b->poligono ? b->poligono->GetSector() : nullptr;
    ListaDiferida<Bicho*>& choc = categorias[3];
    // Marks the list as being walked. The count must drop again at the end, so the loop skips with
    // continue and never returns.
    choc.recorridos++;
    for (IteradorLista<Bicho*> it(choc.miembros); !it.IsFin(); it.Next()) {
        Bicho* c = it.Get();
        if (!c->volumen || !b->IsObjetivoValido(c) || !c->poligono || c->poligono->GetSector() != sector) continue;
        if (!VolColision::IntersectaCirculo(b->pos, radio, c->volumen, c->pos, c->angulo)) continue;
        // The span runs from the projectile's height up to tope. With height 10 and parameter B 5,
        // a body standing at 16 is too high, and one at 2 with height 7 ends at 9, too low;
        // touching at exactly 10 or 15 still counts.
        if (c->pos[2] > tope || c->pos[2] + c->volumen->GetAltura() < b->pos[2]) continue;
        b->ImpactaBicho(c);
    }
    choc.recorridos--;
}

void Mundo::ActualizaSalpicaduras() {
    for (IteradorLista<EfectoPuntual*> it(salpicaduras); !it.IsFin();) {
        EfectoPuntual* e = it.Get();
        e->Update();
        if (e->IsAcabado()) {
            delete e;
            it.BorraActual();
            continue;
        }
        it.Next();
    }
}

// Each node is popped before its object is deleted, so the lists never keep a pointer to a freed
// object.
void Mundo::BorraEfectos() {
    while (EfectoMundo* e = efectos.GetPrimero()) {
        efectos.PopPrimero();
        delete e;
    }
    while (EfectoPuntual* e = salpicaduras.GetPrimero()) {
        salpicaduras.PopPrimero();
        delete e;
    }
    while (BalaExplosiva* b = proyectiles.GetPrimero()) {
        proyectiles.PopPrimero();
        delete b;
    }
}
