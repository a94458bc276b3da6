// The list box and its entries.
#include "Ventanas/V_ListaItems.h"

#include "Ventanas/EditTexto.h"
#include "Ventanas/ServiciosVentanas.h"
#include "utils/ConfigFuentes.h"

#include <new>

// Keeps a scrolling list of entries, one of which can be edited in place through a text field that
// the entry creates and deletes. The list owns the entries it accepts and deletes them on removal,
// Clear or Free. Selection and scrolling work by index, with ReglaVisibilidad bringing the
// selected row into view. While editado is set, the list ignores the mouse and refuses additions,
// deletions, selection changes and an unforced Clear, until EditaSeleccionado ends the edit.
int V_ItemLista::Init() {
    SueltaEdicion();
    inicializado = true;
    return 0;
}

void V_ItemLista::SueltaEdicion() {
    if (!edicion) return;
    if (edicion->inicializado) edicion->Free();
    delete edicion;
    edicion = nullptr;
}

void V_ItemLista::FreeEdit() {
    if (!inicializado) return;
    SueltaEdicion();
    inicializado = false;
}

void V_ItemLista::EditaTexto(bool empezar, bool ime) {
    SueltaEdicion();
    // The input method is switched off only when ime is passed again, so an edit started with ime
    // has to be ended with ime too.
    const bool oriental = ime && g_ConfigFuentes && g_ConfigFuentes->idiomaOriental;
    if (!empezar) {
        if (oriental && GetServiciosVentanas()) GetServiciosVentanas()->DesactivaIME();
        return;
    }
    // Without memory for a field the entry simply is not edited.
    edicion = new (std::nothrow)::EditTexto;
    if (!edicion) return;
    // The field starts with the entry's current text and limits; if its Init fails, it is deleted
    // and the entry has no edit.
    if (edicion->Init(GetFuente(), 0, 0, GetMaxLongitud(), GetMaxAncho(), GetTexto(), 0xFFFF, ime) != 0) {
        delete edicion;
        edicion = nullptr;
        return;
    }
    if (oriental && GetServiciosVentanas()) GetServiciosVentanas()->ActivaIME();
}

int32_t V_ItemLista::OnKeyEdicion(const EventoInput& e) {
    // Without a field the answer is the same as for escape, so a caller that ends the edit on
    // escape also leaves one that could not start.
    if (!edicion) return EditTexto::RESULTADO_ESCAPE;
    int32_t r = edicion->OnKey(e, nullptr);
    if (r == EditTexto::RESULTADO_ENTER) {
        bool conCaracter = false;
        // Text that is empty or only spaces is not stored, and the entry keeps its old text. The
        // field stays open either way: the caller ends the edit from the result returned.
        for (const char* p = edicion->GetTexto(); *p && !conCaracter; ++p) conCaracter = *p != ' ';
        if (conCaracter) SetTexto(edicion->GetTexto());
    }
    return r;
}

int V_ListaItems::Init(int32_t alto, const GERectangulo* r) {
    Free();
    int error = V_Ventana::Init(0, nullptr, r);
    if (error != 0) return error;
    editado = nullptr;
    resaltado = false;
    // Here -1 stands for an empty list; the first AddItem turns both indices into 0.
    seleccionado = -1;
    primeraVisible = -1;
    altoFila = alto;
    // Only SetRect counts the rows, so it has to be called after Init before entries can show.
    filasVisibles = 0;
    return 0;
}

void V_ListaItems::BorraItems() {
    V_ItemLista* item = nullptr;
    while (items.PopPrimero(&item)) delete item;
}

void V_ListaItems::Free() {
    editado = nullptr;
    BorraItems();
    V_Ventana::Free();
}

void V_ListaItems::SetRect(const GERectangulo& r) {
    V_Ventana::SetRect(r);
    // Rows without height show nothing.
    filasVisibles = altoFila > 0 && r.alto > 0 ? r.alto / altoFila : 0;
}

void V_ListaItems::Clear(bool forzar) {
    if (editado && !forzar) return;
    editado = nullptr;
    BorraItems();
    seleccionado = -1;
}

bool V_ListaItems::AddItem(V_ItemLista* item) {
    if (editado || !item) return false;
    // Ownership passes only on true; when false is returned the item still belongs to the caller.
    if (!items.Add(item)) return false;
    if (seleccionado == -1) seleccionado = 0;
    if (primeraVisible == -1) primeraVisible = 0;
    return true;
}

void V_ListaItems::DeleteSeleccionado() {
    if (editado) return;
    V_ItemLista* item = GetSeleccionado();
    if (!item) return;
    items.RemoveElemento(item);
    delete item;
    int32_t n = GetNumItems();
    // Deleting the last entry moves the selection to the new last one, or to -1 when none remain;
    // otherwise the index stays and now names the following entry.
    if (seleccionado >= n) seleccionado = n - 1;
}

V_ItemLista* V_ListaItems::GetItem(int32_t indice) {
    if (indice < 0) return nullptr;
    NodoLista* nodo = items.GetPrimerNodo();
    // The linked list is walked from its head, so the cost grows with the index; an index past the
    // end gives null.
    for (int32_t i = 0; nodo && i < indice; ++i) nodo = items.GetSiguiente(nodo);
    return nodo ? ListaEnlazada<V_ItemLista*>::GetElemento(nodo) : nullptr;
}

V_ItemLista* V_ListaItems::GetSeleccionado() { return GetItem(seleccionado); }

void V_ListaItems::ReglaVisibilidad() {
    if (seleccionado < primeraVisible) primeraVisible = seleccionado;
    // Scrolls just far enough for the selection to be the bottom row: with 5 rows and index 7
    // selected, the first row becomes 3.
    if (seleccionado >= primeraVisible + filasVisibles) primeraVisible = seleccionado - filasVisibles + 1;
    if (primeraVisible < 0) primeraVisible = 0;
}

void V_ListaItems::SetSeleccion(int32_t indice) {
    if (editado) return;
    // An index out of range keeps the old selection, but the list still scrolls to it.
    if (indice >= 0 && indice < GetNumItems()) seleccionado = indice;
    ReglaVisibilidad();
}

void V_ListaItems::SeleccionAnterior() {
    if (editado) return;
    if (seleccionado > 0) seleccionado--;
    ReglaVisibilidad();
}

void V_ListaItems::SeleccionSiguiente() {
    if (editado) return;
    if (seleccionado < GetNumItems() - 1) seleccionado++;
    ReglaVisibilidad();
}

void V_ListaItems::SeleccionUltima() {
    if (editado) return;
    if (GetNumItems() > 0) seleccionado = GetNumItems() - 1;
    ReglaVisibilidad();
}

void V_ListaItems::SeleccionUltimaVisible() {
    if (editado) return;
    int32_t s = primeraVisible + filasVisibles - 1;
    if (s > GetNumItems() - 1) s = GetNumItems() - 1;
    seleccionado = s < 0 ? 0 : s;
    ReglaVisibilidad();
}

void V_ListaItems::PaginaAnterior() {
    if (editado) return;
    int32_t s = primeraVisible - filasVisibles;
    seleccionado = primeraVisible = s < 0 ? 0 : s;
}

bool V_ListaItems::MueveConTecla(V_ListaItems* lista, int32_t tecla) {
    void (V_ListaItems::*mueve)() = nullptr;
    switch (tecla) {
        case 33: mueve = &V_ListaItems::PaginaAnterior; break;
        case 34: mueve = &V_ListaItems::PaginaSiguiente; break;
        case 38: mueve = &V_ListaItems::SeleccionAnterior; break;
        case 40: mueve = &V_ListaItems::SeleccionSiguiente; break;
        default: return false;
    }
    // The key counts as handled even with a null list or one being edited, where nothing moves.
    if (lista) (lista->*mueve)();
    return true;
}

void V_ListaItems::PaginaSiguiente() {
    if (editado) return;
    const int32_t n = GetNumItems();
    primeraVisible += filasVisibles;
    if (primeraVisible >= n && primeraVisible > 0) primeraVisible = n - 1;
    // Keeps the last page full: with 10 entries, 4 rows and the first at 4, the sum 8 is pulled
    // back to 6. A list shorter than a page gives a negative index, which the next line sets to 0.
    if (primeraVisible + filasVisibles > n) primeraVisible = n - filasVisibles;
    if (primeraVisible < 0) primeraVisible = 0;
    seleccionado = primeraVisible;
}

void V_ListaItems::UltimaPagina() {
    if (editado) return;
    int32_t s = GetNumItems() - filasVisibles;
    seleccionado = primeraVisible = s < 0 ? 0 : s;
}

void V_ListaItems::EditaSeleccionado(bool empezar, bool ime) {
    // An edit in progress is closed first, without storing its text, so at most one entry has
    // editado's field open.
    if (editado) editado->EditaTexto(false, ime);
    editado = nullptr;
    if (!empezar) return;
    editado = GetSeleccionado();
    if (editado) editado->EditaTexto(true, ime);
}

int32_t V_ListaItems::OnKeyEdicion(const EventoInput& e) {
    return editado ? editado->OnKeyEdicion(e) : EditTexto::RESULTADO_ESCAPE;
}

void V_ListaItems::OnMouseLeave() {
    resaltado = false;
    V_Ventana::OnMouseLeave();
}

int32_t V_ListaItems::ItemEn(int32_t y) {
    // Rows without height hold nothing to hit.
    int32_t dy = y - rect.y;
    if (altoFila <= 0 || dy < 0 || primeraVisible < 0) return -1;
    // With rows 16 high, the list at y 100 and the first visible index 3, a press at 140 has dy
    // 40: row 2, index 5, and AciertaY is asked about offset 8 within the row.
    int32_t fila = dy / altoFila;
    int32_t indice = primeraVisible + fila;
    if (fila >= filasVisibles || indice >= GetNumItems()) return -1;
    V_ItemLista* item = GetItem(indice);
    return item && item->AciertaY(dy % altoFila) ? indice : -1;
}

void V_ListaItems::OnMouse(int32_t contexto, const EventoInput& e) {
    if (editado) return;
    if (e.tipo == EVT_IZQ_ABAJO) {
        int32_t i = ItemEn(e.b);
        // A press on no entry keeps the selection. It changes before the base handler runs.
        if (i >= 0) seleccionado = i;
    }
    V_Ventana::OnMouse(contexto, e);
    if (e.tipo == EVT_IZQ_DOBLE) {
        int32_t i = ItemEn(e.b);
        if (i >= 0) {
            seleccionado = i;
            if (padre) padre->OnNotificaHija(this, NOTIF_LISTA_DOBLE_CLICK, 0);
        }
    } else if (e.tipo == EVT_DCHO_ABAJO) {
        if (padre) padre->OnNotificaHija(this, NOTIF_LISTA_DCHO, 0);
    }
}

void V_ListaItems::Draw(GEAreaDibujo& area) {
    V_Ventana::Draw(area);
    if (primeraVisible < 0) return;
    GEAreaDibujo sub;
    PuntoVentana p;
    GetPosEnSuperficie(sub, area, p);
    NodoLista* nodo = items.GetPrimerNodo();
    for (int32_t i = 0; nodo && i < primeraVisible; ++i) nodo = items.GetSiguiente(nodo);
    // Stops at the end of the list or of the visible rows; the node and the index advance together
    // so that i can be compared with seleccionado.
    for (int32_t i = primeraVisible; nodo && i < primeraVisible + filasVisibles; ++i, nodo = items.GetSiguiente(nodo)) {
        V_ItemLista* item = ListaEnlazada<V_ItemLista*>::GetElemento(nodo);
        int32_t y = p.y + (i - primeraVisible) * altoFila;
        item->Draw(sub, p.x + 4, y, i == seleccionado, item == editado);
        // The field is drawn after its entry, at the same position, so that it lies on top.
        if (item == editado && item->edicion) item->edicion->DrawEn(item->GetFuente(), sub, p.x + 4, y);
    }
}
