// The world's door-state table, its lists of children and special volumes and the door registers.
#include "Juego/Mundo/Mundo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/ObjetosMundo/GestorPuertas.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Volumenes/VolumenEspecial.h"

#include "utils/TextoSinCaso.h"

#include <algorithm>

// Keeps door flags by token in estadosPuertas and passes door, polygon and wall-segment requests
// on to the managers in gestoresMapa. Tokens match without regard to case, and a null or unknown
// one reads as 0, the same as a stored 0. Requests to a manager that is absent answer false.
// Special volumes live in volumenesEspeciales and, once built, in objetosEventos; their kEnEventos
// flag tells whether they belong with the wall segments. Children added while the list is locked
// wait in ninosPendientes until the last unlock.
int32_t Mundo::GetEstadoPuerta(const char* token) const {
    if (!token) return 0;
    for (const auto& e : estadosPuertas)
        if (IgualTextoSinCaso(e.first.c_str(), token)) return e.second;
    return 0;
}

// Overwrites the entry whose token matches, or appends one when none does, so the table gains no
// second entry that differs only in case.
void Mundo::SetEstadoPuerta(const char* token, int32_t flags) {
    if (!token) return;
    for (auto& e : estadosPuertas)
        if (IgualTextoSinCaso(e.first.c_str(), token)) {
            e.second = flags;
            return;
        }
    estadosPuertas.emplace_back(token, flags);
}

// Adds just the doors the table lacks; an entry already here wins. A token stored with 4 keeps 4
// even when the manager reports 1 for it.
void Mundo::CopiaEstadosPuertas(const GestorPuertas& tabla) {
    tabla.ParaCadaPuerta([this](const char* token, int32_t flags) {
        // This return leaves the callback for one door, not the walk over the manager's doors.
        for (const auto& e : estadosPuertas)
            if (IgualTextoSinCaso(e.first.c_str(), token)) return;
        estadosPuertas.emplace_back(token, flags);
    });
}

// Refuses, with 1, null and a child already in either list. While locked, the addition goes to the
// pending list, so ninos does not change under whoever is walking it.
int Mundo::AddNino(Bicho* b) {
    if (!b || std::find(ninos.begin(), ninos.end(), b) != ninos.end() ||
        std::find(ninosPendientes.begin(), ninosPendientes.end(), b) != ninosPendientes.end())
        return 1;
    (bloqueoNinos > 0 ? ninosPendientes : ninos).push_back(b);
    return 0;
}

void Mundo::DesbloqueaNinos() {
    // Locks nest: from a count of 2 the first call only reaches 1, and the second reaches 0 and
    // appends the waiting children in their order of arrival. A call at 0 does nothing.
    if (bloqueoNinos > 0 && --bloqueoNinos == 0) {
        ninos.insert(ninos.end(), ninosPendientes.begin(), ninosPendientes.end());
        ninosPendientes.clear();
    }
}

int Mundo::AddVolumenEspecial(VolumenEspecial* v) {
    // Once only: a second node would outlive the removal and keep a freed volume.
    if (!v || volumenesEspeciales.GetBloqueos() || volumenesEspeciales.Contiene(v)) return 1;
    if (!volumenesEspeciales.Add(v)) return 1;
    // The flag is only read here; AddBichoEventos sets it and does its own insertion into the wall
    // segments.
    if ((v->flags & VolumenEspecial::kEnEventos) && gestoresMapa && gestoresMapa->tramosPared)
        gestoresMapa->tramosPared->AddObjeto(v);
    return 0;
}

int Mundo::QuitaVolumenEspecial(VolumenEspecial* v) {
    if (!v) return 1;
    // One that goes away while built leaves the wall segments too: no polygon keeps it.
    if (QuitaBichoEventos(v) != 0 && (v->flags & VolumenEspecial::kEnEventos) && gestoresMapa &&
        gestoresMapa->tramosPared)
        gestoresMapa->tramosPared->QuitaObjeto(v);
    // The result speaks for volumenesEspeciales alone; whether the volume was also in
    // objetosEventos does not change it.
    return volumenesEspeciales.RemoveElemento(v) ? 0 : 1;
}

// The list entry, the flag and the wall segments change together here, and QuitaBichoEventos
// undoes the same three.
int Mundo::AddBichoEventos(VolumenEspecial* v) {
    if (!v || std::find(objetosEventos.begin(), objetosEventos.end(), v) != objetosEventos.end()) return 1;
    objetosEventos.push_back(v);
    v->flags |= VolumenEspecial::kEnEventos;
    if (gestoresMapa && gestoresMapa->tramosPared) gestoresMapa->tramosPared->AddObjeto(v);
    return 0;
}

int Mundo::QuitaBichoEventos(VolumenEspecial* v) {
    auto it = std::find(objetosEventos.begin(), objetosEventos.end(), v);
    if (it == objetosEventos.end()) return 1;
    objetosEventos.erase(it);
    v->flags &= ~VolumenEspecial::kEnEventos;
    if (gestoresMapa && gestoresMapa->tramosPared) gestoresMapa->tramosPared->QuitaObjeto(v);
    return 0;
}

bool Mundo::CierraPuerta(Bicho* puerta) {
    return gestoresMapa && gestoresMapa->listaC && gestoresMapa->listaC->CierraPuerta(puerta);
}

bool Mundo::AbrePuerta(Bicho* puerta) {
    return gestoresMapa && gestoresMapa->listaC && gestoresMapa->listaC->AbrePuerta(puerta);
}

bool Mundo::OcupaPoligono(Bicho* puerta) {
    return gestoresMapa && gestoresMapa->listaA && gestoresMapa->listaA->AddPuerta(puerta);
}

bool Mundo::DesocupaPoligono(Bicho* puerta) {
    return gestoresMapa && gestoresMapa->listaA && gestoresMapa->listaA->QuitaPuerta(puerta);
}

bool Mundo::AddRegistroPoligono(PoligonoSuelo* poligono, Bicho* b) {
    return cargado && gestoresMapa && gestoresMapa->listaB && gestoresMapa->listaB->Add(poligono, b);
}

// Calls Quita on listaB, the counterpart of the Add in AddRegistroPoligono, and returns its
// result.
bool Mundo::TestRegistroPoligono(PoligonoSuelo* poligono, Bicho* b) {
    return cargado && gestoresMapa && gestoresMapa->listaB && gestoresMapa->listaB->Quita(poligono, b);
}

// Searches only the list of the polygon's own sector, so it finds a character only if
// AddBichoSector filed it under that index. With several on the polygon, the first in list order
// is returned.
Bicho* Mundo::FindBichoEnPoligono(const PoligonoSuelo* poligono) const {
    if (!poligono) return nullptr;
    const Sector* s = cargado ? poligono->GetSector() : nullptr;
    const int32_t i = s ? s->GetIndice() : -1;
    if (i >= 0 && size_t(i) < listasSector.size() && listasSector[size_t(i)])
        for (IteradorLista<Bicho*> it(*listasSector[size_t(i)]); !it.IsFin(); it.Next())
            if (it.Get() && it.Get()->poligono == poligono) return it.Get();
    return nullptr;
}

ListaEnlazada<Bicho*>* Mundo::FindRegistroPoligono(const PoligonoSuelo* poligono) {
    return cargado && gestoresMapa && gestoresMapa->listaB ? gestoresMapa->listaB->Find(poligono) : nullptr;
}

namespace {

// A door's two floor polygons, or a hook's top and foot; false for any other entity.
bool PoligonosPuerta(const Bicho* b, PoligonoSuelo*& p0, PoligonoSuelo*& p1) {
    // Cleared first, so a false result leaves both null. A true result does not promise polygons:
    // either may still be null, and the callers test them.
    p0 = p1 = nullptr;
    if (!b) return false;
    if (const auto* c = dynamic_cast<const ComporPuerta*>(b->GetComportamiento())) {
        p0 = c->poligonos[0], p1 = c->poligonos[1];
        return true;
    }
    if (const auto* g = dynamic_cast<const RegistroGancho*>(b->datosTipo)) {
        p0 = g->poligonoAlto, p1 = g->poligonoBajo;
        return true;
    }
    return false;
}

} // namespace

bool Mundo::BloqueaPoligonosPuerta(Bicho* puerta) {
    PoligonoSuelo *p0 = nullptr, *p1 = nullptr;
    if (!PoligonosPuerta(puerta, p0, p1) || !p0 || !p0->Bloquea(puerta)) return false;
    return p1 && p1->Bloquea(puerta);
}

bool Mundo::DesbloqueaPoligonosPuerta(Bicho* puerta) {
    PoligonoSuelo *p0 = nullptr, *p1 = nullptr;
    if (!PoligonosPuerta(puerta, p0, p1)) return false;
    // Both calls run before their results are joined; one && over the two calls would leave the
    // second polygon untouched whenever the first failed.
    const bool primero = p0 && p0->Desbloquea();
    const bool segundo = p1 && p1->Desbloquea();
    return primero && segundo;
}

// Works in order, unlike DesbloqueaPoligonosPuerta: the foot is tried only once the top has been
// unlocked.
bool Mundo::DesbloqueaGancho(Bicho* gancho) {
    const auto* g = gancho ? dynamic_cast<const RegistroGancho*>(gancho->datosTipo) : nullptr;
    if (!g || !g->poligonoAlto || !g->poligonoAlto->Desbloquea()) return false;
    return g->poligonoBajo && g->poligonoBajo->Desbloquea();
}
