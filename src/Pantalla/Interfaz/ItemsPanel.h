#pragma once
// A panel page's items: read by name from its definition and saved as an id followed by the item's
// own block. Shared by the character, crowd and group panels.
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Appends the items a definition list names; crea(name) gives null for an unknown name, which
// fails the read (1) unless saltaDesconocidos. Each item appended is registered (registra with its
// element id); a non-zero registration ends the read with that result.
template <class T, class Crea, class Registra>
int CargaItemsPanel(const NodoMsb* lista, std::vector<std::unique_ptr<T>>& items, Crea crea, Registra registra,
                    bool saltaDesconocidos = false) {
    if (!lista) return 0;
    const int32_t n = lista->GetNumElementos();
    for (int32_t i = 0; i < n; ++i) {
        const NodoMsb* hijo = lista->GetElemento(i);
        char item[41] = {};
        if (hijo) hijo->CopyCadena(item, sizeof item);
        std::unique_ptr<T> e = crea(item);
        if (!e) {
            if (saltaDesconocidos) continue;
            return 1;
        }
        const int32_t elemento = e->elemento;
        items.push_back(std::move(e));
        if (int r = registra(elemento)) return r;
    }
    return 0;
}

// Saves or loads the count, each item as id + block, then the armed item's presence word and id. A
// load checks the count against the bytes left (bytesMinimos an item). An id no item has is skipped
// alone (saltaDesconocidos: the character panel's rule) or fails the load. creaDeId(id) makes the
// item for a loaded id; an invalid item keeps the id it was saved under; the armed id is looked up
// among the items and taken only when armable(item) holds.
template <class T, class CreaDeId, class Armable>
int SerializaItemsPanel(int grabar, StreamGrabacion* s, std::vector<std::unique_ptr<T>>& items, T*& armada,
                        int64_t bytesMinimos, const char* panel, CreaDeId creaDeId, Armable armable,
                        bool saltaDesconocidos = false) {
    int32_t num = int32_t(items.size());
    s->SerializaInt32(grabar, num);
    if (s->HayError()) return 1;
    if (!grabar && (num < 0 || int64_t(num) * bytesMinimos > s->GetRestante())) {
        s->MarcaError((std::string(panel) + ": bad item count").c_str());
        return 1;
    }
    if (grabar) {
        for (const auto& e : items) {
            int32_t id = e->id;
            s->SerializaInt32(grabar, id);
            if (e->Serializa(grabar, s)) return 1;
        }
    } else {
        for (int32_t i = 0; i < num; ++i) {
            int32_t id = 0;
            s->SerializaInt32(grabar, id);
            if (s->HayError()) return 1;
            std::unique_ptr<T> e = creaDeId(id);
            if (!e && saltaDesconocidos) continue;
            if (!e) {
                s->MarcaError((std::string(panel) + ": unknown item").c_str());
                return 1;
            }
            if (e->Serializa(grabar, s)) return 1;
            if (!e->valida) e->id = id;
            items.push_back(std::move(e));
        }
    }
    int32_t hayArmada = armada ? 1 : 0;
    s->SerializaInt32(grabar, hayArmada);
    if (s->HayError()) return 1;
    if (!hayArmada) return 0;
    int32_t idArmada = armada ? armada->id : 0;
    s->SerializaInt32(grabar, idArmada);
    if (s->HayError()) return 1;
    if (!grabar)
        for (const auto& e : items)
            if (e->id == idArmada) {
                if (armable(*e)) armada = e.get();
                break;
            }
    return 0;
}
