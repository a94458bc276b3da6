// What the animal behaviours share.
#include "Juego/Animales/Animal.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Sentidos/Vista.h"

namespace Animal {

void (*s_CambioEstado)(const Bicho*, int32_t, int32_t) = nullptr;

void Muerde(Bicho* animal, Bicho* victima, int32_t plantilla) {
    if (!victima) return;
    PlantillaOrden p;
    p.Set(plantilla);
    RegistroImpacto r;
    r.atacante = animal;
    r.plantilla = &p;
    if (animal) {
        for (int k = 0; k < 3; k++) r.pos[k] = animal->pos[k];
        r.poligono = animal->poligono;
    }
    victima->NotifyEvento(5, reinterpret_cast<intptr_t>(&r));
}

bool TieneBitTipo(const Bicho* b, int n) { return b && n >= 0 && n < 64 && (b->bitsTipo >> n) & 1u; }

void PonBitTipo(Bicho* b, int n, bool activo) {
    if (!b || n < 0 || n >= 64) return;
    if (activo)
        b->bitsTipo |= uint64_t(1) << n;
    else
        b->bitsTipo &= ~(uint64_t(1) << n);
}

void ApagaVista(Vista* v) {
    if (!v) return;
    v->flags &= ~Vista::FL_ACTIVA;
    v->percibidos.clear();
    v->dummiesPercibidos.clear();
}

void AvisaEstado(const Bicho* b, int32_t estado, int32_t anterior) {
    if (s_CambioEstado && estado != anterior) s_CambioEstado(b, estado, anterior);
}

} // namespace Animal
