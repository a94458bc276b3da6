// Stand-in for the world: linear look-ups over its lists.
#include "Juego/Mundo/Mundo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Geometria/ElementosGeometria.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cstring>

Mundo* g_Mundo = nullptr;

namespace {

bool IgualSinCaso(const char* a, const char* b) { return a && b && IgualTextoSinCaso(a, b); }

template <class T, class F> T* Busca(const std::vector<T*>& lista, F cumple) {
    for (T* e : lista)
        if (e && cumple(e)) return e;
    return nullptr;
}

} // namespace

Bicho* Mundo::FindBicho(const char* nombreToken, int) const {
    if (!nombreToken) return nullptr;
    return Busca(bichos, [&](Bicho* b) { return IgualSinCaso(b->GetNombreToken(), nombreToken); });
}

Ente* Mundo::FindEnte(const char* nombre) const {
    if (!nombre) return nullptr;
    return Busca(entes, [&](Ente* e) { return std::strcmp(e->GetNombre(), nombre) == 0; });
}

LuzDinamica* Mundo::FindLuz(const char* nombre) const {
    if (!nombre) return nullptr;
    return Busca(luces, [&](LuzDinamica* l) { return IgualSinCaso(l->GetNombre(), nombre); });
}

Cable* Mundo::FindCable(const char* nombre) const {
    if (!nombre) return nullptr;
    return Busca(cables, [&](Cable* c) { return std::strcmp(c->GetNombre(), nombre) == 0; });
}

DescFachada* Mundo::FindDescFachada(int32_t id) const {
    return Busca(fachadas, [&](DescFachada* f) { return f->GetId() == id; });
}

ObjetoMundo* Mundo::FindObjetoClave(int32_t clave) const {
    return Busca(objetos, [&](ObjetoMundo* o) { return o->GetClave() == clave; });
}

ObjetoMundo* Mundo::FindPorDueno(const Bicho* dueno) const {
    if (!dueno) return nullptr;
    return Busca(objetos, [&](ObjetoMundo* o) { return o->GetDueno() == dueno; });
}

ObjetoMundo* Mundo::FindElementoNombrado(const char* nombre) const {
    if (!nombre) return nullptr;
    return Busca(objetos, [&](ObjetoMundo* o) { return std::strcmp(o->GetNombre(), nombre) == 0; });
}

void Mundo::Pon(std::vector<Bicho*>& lista, Bicho* b) {
    if (b && std::find(lista.begin(), lista.end(), b) == lista.end()) lista.push_back(b);
}

void Mundo::Quita(std::vector<Bicho*>& lista, Bicho* b) {
    lista.erase(std::remove(lista.begin(), lista.end(), b), lista.end());
}
