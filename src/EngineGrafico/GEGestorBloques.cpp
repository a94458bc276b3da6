// The block manager: registered items switch sub-masks and overlay entries of loaded viewpoints.
#include "EngineGrafico/GEGestorBloques.h"

#include "EngineGrafico/GECapaSuperposicion.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "EngineGrafico/GEPuntoVista.h"

namespace {

// The mask group (upper 16 bits) of a value; null when missing.
GEConjuntoMascaras* Grupo(GEPuntoVista* v, int32_t valor) {
    // The lower 16 bits number the mask inside the group: 0x00020005 is mask 5 of group 2. The
    // unsigned cast turns a negative value into a large group number instead of a negative index.
    uint32_t g = uint32_t(valor) >> 16;
    if (!v->grupos || g >= v->numGrupos) return nullptr;
    return &v->grupos[g];
}

bool Conmuta(GEPuntoVista* v, int32_t valor, bool activa) {
    GEConjuntoMascaras* g = Grupo(v, valor);
    if (!g) return false;
    GEMascaraGraficaDelta* m = g->GetMascara(uint32_t(valor) & 0xFFFF);
    if (!m) return false;
    m->activa = activa ? 1 : 0;
    // The group's rectangle is computed again after each switch so that it follows the mask flags.
    g->CalculaRect();
    return true;
}

} // namespace

void GEGestorBloques::SetCargado(int32_t i, bool cargado) {
    if (i >= 0 && i < estadoPuntoVista.GetNumElementos()) estadoPuntoVista[i] = cargado ? 1 : 0;
}

bool GEGestorBloques::IsCargado(int32_t i) const {
    return i >= 0 && i < estadoPuntoVista.GetNumElementos() && estadoPuntoVista[i] != 0;
}

// True also covers having nothing to do, as with a null viewpoint or an item without an entry for
// i. False means a bad item or a step that failed, and the steps before it stay applied. The layer
// may be null as long as both overlay lists are empty.
bool GEGestorBloques::AplicaUsuario(int32_t item, int32_t i, GEPuntoVista* v, GECapaSuperposicion* capa) {
    if (!escena) return false;
    if (!v) return true;
    if (item < 0 || item >= items.GetNumElementos()) return false;
    GEItemBloques& it = items[item];
    if (i < 0 || i >= it.puntosVista.GetNumElementos()) return true;
    GEItemBloquesPuntoVista& pv = it.puntosVista[i];
    for (int32_t k = 0; k < pv.listas[0].GetNumElementos(); k++)
        if (!capa || !capa->QuitaItemIndice(pv.listas[0][k], i)) return false;
    for (int32_t k = 0; k < pv.listas[1].GetNumElementos(); k++)
        if (!capa || !capa->AddItemIndice(pv.listas[1][k], i, true)) return false;
    // Off runs before on, so a sub-mask named in both lists ends up on; the overlay lists likewise
    // remove before they add.
    for (int32_t k = 0; k < pv.listas[2].GetNumElementos(); k++)
        if (!Conmuta(v, pv.listas[2][k], false)) return false;
    for (int32_t k = 0; k < pv.listas[3].GetNumElementos(); k++)
        if (!Conmuta(v, pv.listas[3][k], true)) return false;
    return true;
}

bool GEGestorBloques::MarcaPuntoVista(int32_t i) {
    if (!escena) return false;
    if (escena->GetTipo() != GEEscena::TIPO_PUNTOS_VISTA) return true;
    GEPuntoVista* v = escena->GetPuntoVista(i);
    if (!v || v->especial || !IsCargado(i)) return false;
    // Every flag is reset first because the lists only describe changes: a sub-mask switched off
    // by an item no longer registered would otherwise stay off.
    for (uint32_t g = 0; v->grupos && g < v->numGrupos; g++) {
        for (uint32_t s = 0; s < v->grupos[g].numMascaras; s++)
            if (GEMascaraGraficaDelta* m = v->grupos[g].GetMascara(s)) m->activa = 1;
        v->grupos[g].CalculaRect();
    }
    // IsCargado has already ruled out a negative i, so only the upper bound is tested; a viewpoint
    // without a base list just skips this step.
    if (i < listasPuntoVista.GetNumElementos()) {
        CArrayDin<int32_t>& base = listasPuntoVista[i];
        for (int32_t k = 0; k < base.GetNumElementos(); k++)
            if (!Conmuta(v, base[k], false)) return false;
    }
    bool r = escena->superbitmaps.QuitaMarcados(i);
    // Registration order matters: when two items switch the same sub-mask, the later one wins. The
    // first failure ends the loop.
    for (int32_t k = 0; r && k < comun.GetNumElementos(); k++) r = AplicaUsuario(comun[k], i, v, &escena->superbitmaps);
    return r;
}

bool GEGestorBloques::AddUsuario(int32_t item) {
    if (!escena) return false;
    if (item < 0 || item >= items.GetNumElementos()) return false;
    // An item already registered succeeds without being applied again, so the list holds no
    // duplicates.
    for (int32_t k = 0; k < comun.GetNumElementos(); k++)
        if (comun[k] == item) return true;
    if (!comun.IsIniciado() && !comun.Init(0, 5)) return false;
    int32_t e = comun.AddElementos(1);
    if (e < 0) return false;
    // Registered before being applied, so viewpoints not loaded yet find it when they are marked;
    // it also stays registered if applying it fails below.
    comun[e] = item;
    if (escena->GetTipo() != GEEscena::TIPO_PUNTOS_VISTA) return true;
    for (uint32_t i = 0; i < escena->numPuntosVista; i++) {
        GEPuntoVista* v = escena->GetPuntoVista(int32_t(i));
        if (!v || v->especial || !IsCargado(int32_t(i))) continue;
        if (!AplicaUsuario(item, int32_t(i), v, &escena->superbitmaps)) return false;
    }
    return true;
}

void GEGestorBloques::QuitaUsuario(int32_t item) {
    if (!escena || comun.GetNumElementos() == 0) return;
    int32_t n = comun.GetNumElementos();
    int32_t k = 0;
    while (k < n && comun[k] != item) k++;
    if (k < n) {
        // The last registered item takes the slot; the array keeps n - 1 entries.
        CArrayDin<int32_t> resto;
        if (!resto.Init(n - 1 > 0 ? n - 1 : 0, 5)) return;
        if (n > 1 && resto.AddElementos(n - 1) < 0) return;
        // Removing 4 from {4, 7, 9} gives {9, 7}, so the order in which the remaining items are
        // applied can change.
        for (int32_t j = 0; j < n - 1; j++) resto[j] = j == k ? comun[n - 1] : comun[j];
        comun.Free();
        if (!comun.Init(n - 1, 5)) return;
        if (n > 1 && comun.AddElementos(n - 1) < 0) return;
        for (int32_t j = 0; j < n - 1; j++) comun[j] = resto[j];
    }
    // Items are not undone one by one, because another registered item may switch the same
    // sub-masks; each loaded viewpoint is rebuilt instead. This happens even when the item was not
    // found in a non-empty list.
    if (escena->GetTipo() != GEEscena::TIPO_PUNTOS_VISTA) return;
    // Viewpoints that are not loaded get the items when they load; they do not stop the others.
    for (uint32_t i = 0; i < escena->numPuntosVista; i++) {
        GEPuntoVista* v = escena->GetPuntoVista(int32_t(i));
        if (!v || v->especial || !IsCargado(int32_t(i))) continue;
        if (!MarcaPuntoVista(int32_t(i))) break;
    }
}
