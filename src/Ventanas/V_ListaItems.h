// The list box: rows of equal height over a list of entries, a selection, paging under the
// screen's control and in-place editing of one entry's text. Reports a double click on an entry
// (code 3) and a right press (code 4) to its parent. Entries derive from V_ItemLista.
#pragma once

#include "Ventanas/V_Ventana.h"
#include "utils/ListaEnlazada.h"

class EditTexto;
class GEFuente;

class V_ItemLista {
public:
    V_ItemLista() = default;
    virtual ~V_ItemLista() { SueltaEdicion(); }
    V_ItemLista(const V_ItemLista&) = delete;
    V_ItemLista& operator=(const V_ItemLista&) = delete;

    // A derived entry draws its row with its top-left corner at (x, y).
    virtual void Draw(GEAreaDibujo&, int32_t, int32_t, bool, bool) {}
    virtual const char* GetTexto() { return nullptr; }
    virtual int32_t GetMaxLongitud() { return 0; }
    virtual uint32_t GetMaxAncho() { return 0xFFFFFFFFu; }
    virtual void SetTexto(const char*) {}
    virtual GEFuente* GetFuente() { return nullptr; }
    virtual bool AciertaY(int32_t) { return true; }

    int Init();
    void FreeEdit();
    // Starts (empezar) or ends the edit of the entry's text; ime asks for double-byte input.
    void EditaTexto(bool empezar, bool ime);
    // 1 Enter (a text with a character that is not a blank is stored), 2 Escape, 0 go on.
    int32_t OnKeyEdicion(const EventoInput& evento);

    bool inicializado = false;
    EditTexto* edicion = nullptr;

private:
    void SueltaEdicion();
};

class V_ListaItems : public V_Ventana {
public:
    ~V_ListaItems() override { V_ListaItems::Free(); }

    void Free() override;
    void Draw(GEAreaDibujo& area) override;
    void OnMouseEnter() override { resaltado = true; }
    void OnMouseLeave() override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void SetRect(const GERectangulo& r) override;

    int Init(int32_t altoFila, const GERectangulo* r);
    void Clear(bool forzar);
    // False when the entry was not linked (it then stays the caller's).
    bool AddItem(V_ItemLista* item);
    void DeleteSeleccionado();
    V_ItemLista* GetSeleccionado();
    V_ItemLista* GetItem(int32_t indice);
    int32_t GetNumItems() const { return items.GetNumElementos(); }
    void SetSeleccion(int32_t indice);
    void SeleccionAnterior();
    void SeleccionSiguiente();
    void SeleccionUltima();
    void SeleccionUltimaVisible();
    void PaginaAnterior();
    void PaginaSiguiente();
    void UltimaPagina();
    // Page Up, Page Down, Up and Down move the list's selection (when there is a list): true for
    // those four keys, false for any other.
    static bool MueveConTecla(V_ListaItems* lista, int32_t tecla);
    void EditaSeleccionado(bool empezar, bool ime);
    int32_t OnKeyEdicion(const EventoInput& evento);

    bool resaltado = false;
    ListaEnlazada<V_ItemLista*> items;
    V_ItemLista* editado = nullptr;
    int32_t seleccionado = -1;
    int32_t primeraVisible = -1;
    int32_t altoFila = 0;
    int32_t filasVisibles = 0;

private:
    void ReglaVisibilidad();
    void BorraItems();
    // The entry under a point of the box, -1 when none is hit.
    int32_t ItemEn(int32_t y);
};
