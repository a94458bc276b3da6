// What the animal behaviours share.
#include "Juego/Animales/Animal.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Vehiculos/ListaBichos.h"
#include "Juego/Interacciones/RelacionesBichos.h"

#include <vector>

namespace Animal {

// Gives the animal behaviours their common operations on entities: biting, kind bits, vision,
// ownership, position and lists of ignored entities. The functions keep no state apart from this
// report hook, which AvisaEstado calls. Most accept a null entity and then do nothing or answer
// with a default.
void (*s_CambioEstado)(const Bicho*, int32_t, int32_t) = nullptr;

// The record and its template are locals passed by pointer, so they are valid only until
// NotifyEvento returns. Without an animal the position and polygon keep the record's defaults.
void Muerde(Bicho* animal, Bicho* victima, int32_t plantilla) {
    if (!victima) return;
    PlantillaOrden p;
    p.Set(plantilla);
    MensajeImpacto r;
    r.tirador = animal;
    r.plantilla = &p;
    if (animal) {
        for (int k = 0; k < 3; k++) r.pos[k] = animal->pos[k];
        r.poligono = animal->poligono;
    }
    victima->NotifyEvento(5, reinterpret_cast<intptr_t>(&r));
}

bool TieneBitTipo(const Bicho* b, int n) { return b && n >= 0 && n < 64 && (b->GetBitsTipo() >> n) & 1u; }

// The range check also keeps the shift below 64, beyond which it is undefined.
void PonBitTipo(Bicho* b, int n, bool activo) {
    if (!b || n < 0 || n >= 64) return;
    const uint64_t bit = uint64_t(1) << n;
    b->SetBitsTipo(activo ? b->GetBitsTipo() | bit : b->GetBitsTipo() & ~bit);
}

void ApagaVista(Vista* v) {
    if (!v) return;
    v->flags &= ~Vista::FL_ACTIVA;
    v->percibidos.clear();
    v->dummiesPercibidos.clear();
}

void MarcaDueno(Bicho* b, uint32_t tipo) {
    b->flagsSeleccion |= 0x2;
    b->tipo = tipo;
    b->datosTipo = nullptr;
    b->flagsEstado |= 0x10000000u;
}

PosMundo PosDe(const Bicho* b) {
    PosMundo p;
    if (!b) return p;
    p.x = b->pos[0], p.y = b->pos[1], p.z = b->pos[2];
    p.poligono = b->poligono;
    return p;
}

bool EnAguaProfunda(const Bicho* b) { return b && b->poligono && b->poligono->tipoSuelo == 4; }

int32_t PosturaLogica(const Bicho* b) { return b && b->estadoLogico ? b->estadoLogico->actual : 0; }

void PurgaIgnorados(ListaBichos& l) {
    // Purging comes before counting, so an entry that falls to 1 in this call stays until the
    // next.
    l.Purga();
    l.Recorre([](ListaBichos::Entrada& e) {
        if (e.valor > 1) e.valor--;
    });
}

void SerializaIgnorados(PasadaCampos& c, ListaBichos& l, const char* motivo) {
    // On saving, the entries are copied out first, because the count has to be written before
    // them.
    std::vector<ListaBichos::Entrada> entradas;
    if (c.g) l.Recorre([&](const ListaBichos::Entrada& e) { entradas.push_back(e); });
    int32_t n = int32_t(entradas.size());
    if (!c.Sigue()) return;
    // An entry holds at least an empty name's length word and its value.
    if (!SerializaCuenta(c.g, c.s, n, 8, kMaxIgnorados)) return c.Falla(motivo);
    if (!c.g) entradas.resize(size_t(n));
    for (ListaBichos::Entrada& e : entradas) {
        c.Ref(e.bicho);
        c.I32(e.valor);
        if (!c.g && c.Sigue() && (e.valor < 1 || e.valor > ListaBichos::kValorInicial)) c.Falla(motivo);
    }
    uint8_t cerrada = l.IsCerrada() ? 1 : 0;
    c.U8(cerrada);
    if (c.g || !c.Sigue()) return;
    if (cerrada > 1) return c.Falla(motivo);
    if (cerrada)
        l.PurgaYBloquea();
    else
        l.PurgaYDesbloquea();
    l.Clear();
    for (const ListaBichos::Entrada& e : entradas) {
        if (!e.bicho || !l.Add(e.bicho)) continue;
        // Add takes no value, so the saved one is put in afterwards; this relies on Recorre
        // visiting the entry just added last.
        ListaBichos::Entrada* ultima = nullptr;
        l.Recorre([&](ListaBichos::Entrada& x) { ultima = &x; });
        if (ultima) ultima->valor = e.valor;
    }
}

void AvisaEstado(const Bicho* b, int32_t estado, int32_t anterior) {
    // Setting the same state again is not reported.
    if (s_CambioEstado && estado != anterior) s_CambioEstado(b, estado, anterior);
}

} // namespace Animal
