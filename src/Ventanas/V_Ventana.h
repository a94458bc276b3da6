// The window base of every screen, viewer, panel and widget: a tree of windows drawn into the
// back buffer, with layer order, hit testing, mouse routing, hotkeys and the focus inside a screen.
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Sonido/EventoInput.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>

class GestorVentanas;
class V_Ventana;

struct PuntoVentana {
    int32_t x = 0;
    int32_t y = 0;
};

// What a window shows under a screen point (viewers answer the object there).
struct ObjetoEnVentana {
    void* objeto = nullptr;
    int32_t valor = 0;
};

// The question a screen puts to its confirmation pop-up.
struct PeticionConfirmacion {
    enum { TIPO_TECLA = 0, TIPO_SI_NO = 1, TIPO_ACEPTAR = 2 };
    enum { RESPUESTA_NO = 1, RESPUESTA_SI = 2, RESPUESTA_ACEPTAR = 3 };

    bool pendiente = false;
    int32_t tipo = 0;
    const char* texto = nullptr; // the string table's text, not a copy
    V_Ventana* hija = nullptr;
    V_Ventana* dueno = nullptr;
    int32_t codigo = 0;
    int32_t valor = 0;
    int32_t respuesta = 0;
};

// Codes a child reports to its parent through OnNotificaHija.
enum : int32_t {
    NOTIF_BOTON_ACTIVADO = 1,
    NOTIF_BOTON_DCHO = 2,
    NOTIF_LISTA_DOBLE_CLICK = 3,
    NOTIF_LISTA_DCHO = 4,
    NOTIF_SLIDER_H_MUEVE = 5,
    NOTIF_SLIDER_H_SUELTA = 6,
    NOTIF_SLIDER_V_MUEVE = 7,
    NOTIF_SLIDER_V_SUELTA = 8,
};

class V_Ventana {
public:
    V_Ventana();
    // Deleting a window deletes its subtree; the tree forgets it and its descendants (hover,
    // focus, capture, tooltip owner), so nothing is left pointing at them.
    virtual ~V_Ventana();
    V_Ventana(const V_Ventana&) = delete;
    V_Ventana& operator=(const V_Ventana&) = delete;

    // The virtual operations, in the order every window class keeps.
    virtual void Free();
    virtual void Draw(GEAreaDibujo& area);
    virtual void Reservado(int32_t, int32_t, int32_t, int32_t, int32_t) {}
    virtual void Update();
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave();
    virtual bool OnKey(int32_t contexto, const EventoInput& evento);
    virtual void OnMouse(int32_t contexto, const EventoInput& evento);
    virtual void Notifica(int32_t a, const EventoInput& b);
    virtual void OnPierdeCaptura() {}
    virtual void OnPierdeTeclado() {}
    virtual int IsInside(int32_t x, int32_t y);
    virtual const char* GetTooltip(int32_t, int32_t) { return nullptr; }
    virtual ObjetoEnVentana GetObjetoEn(int32_t, int32_t) { return {}; }
    virtual char* GetTexto(char* buffer);
    virtual int32_t GetCursor();
    virtual void SetRect(const GERectangulo& r) { rect = r; }
    virtual void SetTitulo(const char* texto);
    virtual void AddHija(V_Ventana* w);
    virtual void RemoveHija(V_Ventana* w);
    virtual void ReinsertaHija(V_Ventana* w);
    virtual void OnNotificaHija(V_Ventana*, int32_t, int32_t) {}
    virtual V_Ventana* GetHijaEn(int32_t x, int32_t y);
    virtual bool IsHija(V_Ventana* w);
    virtual void Pulsa(int32_t) {}
    virtual void Activa() {}
    virtual void OnRatonEncima() {}
    virtual bool GetRectSucio(GERectangulo&) { return false; }
    virtual bool GetRectPantalla(GERectangulo&) { return false; }
    virtual void SetPadre(V_Ventana* p);
    virtual void OnGanaFoco() { tieneFoco = true; }
    virtual void OnPierdeFoco() { tieneFoco = false; }

    int Init(int32_t capa, const char* titulo, const GERectangulo* r);
    void Reset();
    void SetGestor(GestorVentanas* g);
    void ActualizaHoverRaton();
    bool OnTeclaHotkey(int32_t contexto, int32_t tecla);
    void SetEnfocada(V_Ventana* w);
    void ActivaFoco();

    void GetOrigen(PuntoVentana& p) const { p = {rect.x, rect.y}; }
    void ToSuperficie(PuntoVentana& out, const PuntoVentana& p) const { out = {p.x + rect.x, p.y + rect.y}; }
    void ASuperficieRel(PuntoVentana& out, const PuntoVentana& p) const { out = {p.x - rect.x, p.y - rect.y}; }
    void GetPosEnSuperficie(GEAreaDibujo& out, const GEAreaDibujo& area, PuntoVentana& p) const;

    int32_t PideConfirmacion(int32_t tipo, uint32_t idTexto, V_Ventana* hija, int32_t codigo, int32_t valor);
    PeticionConfirmacion* GetPeticion();
    void SetRespuesta(int32_t respuesta);

    // True when w is this window or lies in its subtree.
    bool Contiene(const V_Ventana* w) const;

    GestorVentanas* gestor = nullptr;
    bool inicializada = false;
    int32_t capa = 0;
    char* titulo = nullptr;
    GERectangulo rect;
    int32_t tecla = -1;
    V_Ventana* padre = nullptr;
    ListaEnlazada<V_Ventana*> hijas;
    V_Ventana* bajoRaton = nullptr;
    V_Ventana* enfocada = nullptr;
    bool tieneFoco = false;
    PeticionConfirmacion peticion;

private:
    // Drops this window's own references to a child that leaves it.
    void OlvidaHija(V_Ventana* w);
    void BorraHijas();
};
