// The smell: what the owner smells each tick, its switch and its saved block.
#include "Juego/Sentidos/Olfato.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/ListaOlores.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>

namespace {

std::vector<Olfato*>& Olfatos() {
    static std::vector<Olfato*> v;
    return v;
}

} // namespace

// The smelled lists keep raw pointers between updates, so the odour has to leave each one before
// its memory goes.
void OlvidaOlor(const Olor* o) {
    for (Olfato* f : Olfatos()) f->olores.erase(std::remove(f->olores.begin(), f->olores.end(), o), f->olores.end());
}

Olfato::Olfato() { Olfatos().push_back(this); }

Olfato::~Olfato() {
    std::vector<Olfato*>& v = Olfatos();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Olfato::Release() {
    olores.clear();
    cargado = 0;
}

int Olfato::SetBicho(Bicho* b, float a) {
    Release();
    bicho = nullptr;
    estado &= ~1;
    alcance = a;
    // Kept squared so that Update needs no square root: a range of 30 is compared as 900.
    alcance2 = a * a;
    bicho = b;
    cargado = 1;
    return 0;
}

// Both directions act at once, unlike the hearing's deferred switch-off. Switching off leaves the
// last smelled list in place, since Update returns before clearing it.
void Olfato::SetActivo(bool activo) {
    if (activo)
        estado |= 1;
    else
        estado &= ~1;
}

void Olfato::Update() {
    if (!IsActivo()) return;
    olores.clear();
    if (!bicho || !g_Mundo) return;
    // An owner without a polygon smells from whatever it is inside; if that has no polygon either,
    // nothing is smelled.
    const Bicho* olfateador = bicho->poligono ? bicho : bicho->dentroDe;
    if (!olfateador || !olfateador->poligono) return;
    const int32_t escenario = EscenarioDePoligono(olfateador->poligono);
    for (Olor* o : g_Mundo->olores.GetOlores()) {
        if (!o || o->fuente == bicho || EscenarioDePoligono(o->poligono) != escenario) continue;
        const float dx = o->pos[0] - olfateador->pos[0], dy = o->pos[1] - olfateador->pos[1],
                    dz = o->pos[2] - olfateador->pos[2];
        // The lock is tested after the list was emptied, so a locked smell ends the tick with
        // nothing.
        if (dx * dx + dy * dy + dz * dz <= alcance2 && !bloqueo) olores.push_back(o);
    }
}

int Olfato::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Release();
        bicho = nullptr;
        estado &= ~1;
    }
    s->SerializaUint8(grabar, cargado);
    if (!cargado || s->HayError()) return s->HayError() ? 1 : 0;
    uint8_t relleno[3] = {};
    // The loaded byte goes out twice: alone, to tell whether a record follows, and again as the
    // first byte of that record (1 + 3 + 4 + 4 + 4 = 16). On load the second one is read into this
    // copy and ignored.
    uint8_t copia = cargado;
    s->SerializaUint8(grabar, copia);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, estado);
    s->SerializaFloat(grabar, alcance);
    s->SerializaFloat(grabar, alcance2);
    if (SerializaRefBicho(grabar, bicho, s) || s->HayError()) {
        olores.clear();
        cargado = 0;
        return 1;
    }
    return 0;
}
