// The window manager of one window tree: routes keys and mouse events to the captured window,
// the keyboard-focus window, a modal mouse handler or the root; shows the tooltip.
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Sonido/EventoInput.h"

#include <cstdint>

class V_Ventana;

// An object of the in-game interface that takes over the mouse of a tree during a pick mode.
class ManejadorRatonModal {
public:
    virtual ~ManejadorRatonModal() = default;
    virtual void OnRaton(int32_t contexto, V_Ventana* raiz, const EventoInput& evento) = 0;
    virtual bool TooltipInmediato() = 0;
};

class GestorVentanas {
public:
    static constexpr int32_t kEsperaTooltip = 20;
    static constexpr int32_t kMinimoTooltip = 5;

    GestorVentanas() = default;
    ~GestorVentanas() { Destroy(); }
    GestorVentanas(const GestorVentanas&) = delete;
    GestorVentanas& operator=(const GestorVentanas&) = delete;

    int Init();
    void Destroy();
    void SetRaiz(V_Ventana* w);
    V_Ventana* GetRaiz() const { return raiz; }

    void Update();
    void Draw(GEAreaDibujo& area);
    bool OnKey(int32_t contexto, const EventoInput& evento);
    void OnMouse(int32_t contexto, const EventoInput& evento);
    void Notifica(int32_t contexto, const EventoInput& evento);
    void OnDesactiva();
    void OnPierdeCaptura();

    void SetCaptura(V_Ventana* w);
    void ReleaseCaptura(V_Ventana* w);
    void OlvidaVentana(V_Ventana* w);
    // Forgets w and every window below it wherever the manager keeps them: root, capture,
    // keyboard focus, tooltip owner.
    void OlvidaSubarbol(V_Ventana* w);
    void SetFoco(V_Ventana* w);
    void SueltaFoco();
    void SetModal(ManejadorRatonModal* m);
    void SetTooltip(const char* texto, V_Ventana* dueno);
    void ActualizaHover();
    void HookVacio() {}
    void DibujaTooltip(GEAreaDibujo& area);

    bool ratonMovido = false;
    bool inicializado = false;
    V_Ventana* raiz = nullptr;
    V_Ventana* capturada = nullptr;
    V_Ventana* foco = nullptr;
    V_Ventana* duenoTooltip = nullptr;
    int32_t esperaTooltip = 0;
    char* textoTooltip = nullptr;
    int32_t minimoTooltip = 0;
    ManejadorRatonModal* manejadorModal = nullptr;
    int32_t modoModal = 0;

private:
    void BorraTextoTooltip();
    void PonTextoTooltip(const char* texto, V_Ventana* dueno);
};
