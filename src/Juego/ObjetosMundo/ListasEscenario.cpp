// The shared-stimulus registry.
#include "Juego/ObjetosMundo/ListasEscenario.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/MundoGrabacionComun.h"

#include <utility>

using namespace grabacion_mundo;

namespace {

// Most perceiver slots one saved stimulus may hold.
constexpr int32_t kMaxSlots = 4096;

} // namespace

int ListasEscenario::Init() {
    entradas.clear();
    entradas.reserve(4);
    activo = 1;
    return 0;
}

void ListasEscenario::Release() { entradas.clear(); }

ListasEscenario::Entrada* ListasEscenario::GetEntrada(int32_t i) const {
    return i >= 0 && i < int32_t(entradas.size()) ? entradas[size_t(i)].get() : nullptr;
}

int32_t ListasEscenario::GetNumUsados(int32_t entrada) const {
    const Entrada* e = GetEntrada(entrada);
    return e ? e->usados : 0;
}

// Looks for an entry in three steps: one in use for the same stimulus, then an empty one, then a
// new one. Entries are held by pointer and are not moved between indices, so the entry and slot
// given back can be used until Libera.
bool ListasEscenario::Add(Bicho* perceptor, uint8_t valor, const ClaveEstimulo& clave, int32_t limite, int32_t& entrada,
                          int32_t& slot) {
    entrada = slot = -1;
    Entrada* e = nullptr;
    for (size_t i = 0; i < entradas.size() && !e; i++)
        if (entradas[i]->usados > 0 && entradas[i]->clave.MismoEstimulo(clave))
            e = entradas[i].get(), entrada = int32_t(i);
    for (size_t i = 0; i < entradas.size() && !e; i++)
        if (entradas[i]->usados == 0) e = entradas[i].get(), entrada = int32_t(i);
    if (!e) {
        entradas.push_back(std::make_unique<Entrada>());
        e = entradas.back().get();
        entrada = int32_t(entradas.size()) - 1;
    }
    // Only the first perceiver of an entry sets its key and limit; later ones join under that
    // limit even when they pass another.
    if (e->usados == 0) {
        e->clave = clave;
        e->libre = 0;
        e->limite = limite;
    }
    for (size_t i = 0; i < e->slots.size() && slot < 0; i++)
        if (!e->slots[i].perceptor) slot = int32_t(i);
    // An entry starts with 8 slots and grows by 4: the ninth perceiver gets slot 8 and the vector
    // becomes 12 long. Existing slots keep their index, which callers hold.
    if (slot < 0) {
        slot = int32_t(e->slots.size());
        e->slots.resize(e->slots.size() + 4);
    }
    e->slots[size_t(slot)] = Slot{perceptor, valor, ESTADO_NUEVO};
    e->usados++;
    return true;
}

int32_t ListasEscenario::GetDatos(int32_t entrada, int32_t slot, ClaveEstimulo* clave) const {
    const Entrada* e = GetEntrada(entrada);
    if (!e || slot < 0 || slot >= int32_t(e->slots.size())) return -1;
    if (clave) *clave = e->clave;
    // A free slot inside the range gives ESTADO_NUEVO, the same as a perceiver that no Actualiza
    // has judged yet.
    return e->slots[size_t(slot)].estado;
}

void ListasEscenario::Libera(int32_t entrada, int32_t slot) {
    Entrada* e = GetEntrada(entrada);
    // Releasing a slot that is already free does nothing, so usados cannot drop twice for one
    // perceiver.
    if (!e || slot < 0 || slot >= int32_t(e->slots.size()) || !e->slots[size_t(slot)].perceptor) return;
    e->slots[size_t(slot)] = Slot{};
    // Reaching 0 is what lets Add reuse the entry for another stimulus; the slot vector keeps the
    // size it has grown to.
    if (--e->usados > 0) return;
    e->clave = ClaveEstimulo{};
    e->usados = e->limite = 0;
    e->libre = 0;
}

void ListasEscenario::Actualiza() {
    std::vector<std::pair<float, Slot*>> orden;
    for (auto& pe : entradas) {
        Entrada& e = *pe;
        if (e.usados <= 0) continue;
        orden.clear();
        for (Slot& s : e.slots) {
            if (!s.perceptor) continue;
            PosMundo p;
            p.x = s.perceptor->pos[0], p.y = s.perceptor->pos[1], p.z = s.perceptor->pos[2];
            p.poligono = s.perceptor->poligono;
            orden.emplace_back(Distancia2Posiciones(p, e.clave.pos), &s);
        }
        // When the limit covers everyone, all react and no sorting is needed. With 5 perceivers
        // and a limit of 3 the code goes on to sort, then the nearest 3 react and the other 2
        // ignore. States are worked out afresh on each call from the current positions.
        if (e.limite >= int32_t(orden.size())) {
            for (auto& o : orden) o.second->estado = ESTADO_REACCIONA;
            continue;
        }
        // An exchange sort, nearest first; equal distances keep their slot order.
        for (size_t i = 0; i < orden.size(); i++)
            for (size_t j = i + 1; j < orden.size(); j++)
                if (orden[j].first < orden[i].first) std::swap(orden[i], orden[j]);
        for (size_t i = 0; i < orden.size(); i++)
            orden[i].second->estado = int32_t(i) < e.limite ? ESTADO_REACCIONA : ESTADO_IGNORA;
    }
}

int ListasEscenario::SerializaEntrada(int grabar, Entrada& e, StreamGrabacion* s) {
    ClaveEstimulo& c = e.clave;
    s->SerializaInt32(grabar, c.tipo);
    if (SerializaPosMundo(grabar, c.pos, s)) return 1;
    s->SerializaInt32(grabar, c.sello);
    if (SerializaRefBicho(grabar, c.bicho, s)) return 1;
    s->SerializaInt32(grabar, c.fuente);
    for (int32_t& w : c.palabras) s->SerializaInt32(grabar, w);
    if (SerializaPosMundo(grabar, c.pos2, s) || SerializaRefBicho(grabar, c.bicho2, s)) return 1;
    s->SerializaUint8(grabar, e.libre);
    int32_t n = int32_t(e.slots.size());
    // A slot takes at least 9 bytes: 4 for the character reference, 1 for valor and 4 for estado.
    if (!Cuenta(grabar, s, n, 9, kMaxSlots)) return 1;
    if (!grabar) e.slots.assign(size_t(n), Slot{});
    // The number in use is not saved but counted again from the slots, so it agrees with the
    // references just read. An entry left with no perceiver counts as empty, and Add may reuse it.
    e.usados = 0;
    for (Slot& sl : e.slots) {
        if (SerializaRefBicho(grabar, sl.perceptor, s)) return 1;
        s->SerializaUint8(grabar, sl.valor);
        s->SerializaInt32(grabar, sl.estado);
        if (sl.perceptor) e.usados++;
    }
    s->SerializaInt32(grabar, e.limite);
    return s->HayError() ? 1 : 0;
}

int ListasEscenario::SerializaEnMundo(int grabar, StreamGrabacion* s) {
    auto cuerpo = [&]() -> int {
        s->SerializaUint8(grabar, activo);
        if (s->HayError()) return 1;
        if (!activo) return 0;
        int32_t n = int32_t(entradas.size());
        if (!Cuenta(grabar, s, n, 40)) return 1;
        if (grabar) {
            // Empty entries are written too, so the entry and slot numbers given out by Add mean
            // the same after a load.
            for (auto& e : entradas)
                if (SerializaEntrada(grabar, *e, s)) return 1;
            return s->HayError() ? 1 : 0;
        }
        for (int32_t i = 0; i < n; i++) {
            auto e = std::make_unique<Entrada>();
            if (SerializaEntrada(grabar, *e, s)) return 1;
            entradas.push_back(std::move(e));
        }
        return 0;
    };
    return SerializaOVacia(
        grabar, activo, [&] { Release(); }, cuerpo);
}
