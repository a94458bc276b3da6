// The base of the nineteen application states: the manager runs exactly one at a time.
#pragma once

#include "Sonido/EventoInput.h"

#include <cstdint>

class GEAreaDibujo;
class GEBitmap;
class V_Ventana;

// State numbers; 0 is none.
enum : int32_t {
    ESTADO_NINGUNO = 0,
    ESTADO_JUEGO = 1,
    ESTADO_JUEGO_RED = 2,
    ESTADO_MENU_PRINCIPAL = 3,
    ESTADO_MENU_JUEGO = 4,
    ESTADO_MENU_JUEGO_RED = 5,
    ESTADO_PRUEBAS = 6,
    ESTADO_INVENTARIO = 7,
    ESTADO_INVENTARIO_RED = 8,
    ESTADO_FIN_MISION = 9,
    ESTADO_BRIEFING = 10,
    ESTADO_BRIEFING_RED = 11,
    ESTADO_TUTORIAL = 12,
    ESTADO_PAUSA = 13,
    ESTADO_INTERLUDIO = 14,
    ESTADO_MANUAL = 15,
    ESTADO_MANUAL_RED = 16,
    ESTADO_AYUDA = 17,
    ESTADO_IMAGEN = 18,
    ESTADO_COLECCIONARIO = 19,
    NUM_ESTADOS = 19,
};

// Context numbers a state passes to its window tree.
enum : int32_t {
    CONTEXTO_FIN_MISION = 2,
    CONTEXTO_PRUEBAS = 3,
    CONTEXTO_MENU_JUEGO_RED = 4,
    CONTEXTO_MENU_PRINCIPAL = 5,
    CONTEXTO_MENU_JUEGO = 6,
};

class EstadoAplicacion {
public:
    EstadoAplicacion() = default;
    virtual ~EstadoAplicacion() = default;
    EstadoAplicacion(const EstadoAplicacion&) = delete;
    EstadoAplicacion& operator=(const EstadoAplicacion&) = delete;

    // The start of a state with nothing of its own to set up; states that have hide it with theirs.
    int Init() {
        Libera();
        inicializado = true;
        return 0;
    }
    virtual void Libera() { inicializado = false; }
    virtual void Update() = 0;
    virtual void Draw(GEAreaDibujo& area) = 0;
    virtual void OnInput(const EventoInput& evento) = 0;
    virtual void OnDesactivaVentana() {}
    virtual void OnActivaVentana() {}
    virtual void Activa() {}
    virtual void Desactiva() {}
    virtual void OnMisionCargada() {}
    virtual void OnPartidaCargada() {}
    virtual void OnMisionReiniciada() {}
    virtual void MarcaVueltaTutorial() {}
    virtual void MarcaVueltaOpciones() {}
    virtual void MarcaVueltaPartidas() {}
    virtual void ParaMusica() {}
    virtual void NotificaEvento(const char*) {}
    virtual void RecibeValor(int32_t) {}
    virtual void SetMusica(bool) {}
    virtual int32_t GetCursor() { return 0; }

    // What the menu screens ask of the state that owns them: show a screen (null: none), load
    // the screen's graphic library with its background image, find an image in it. The main
    // menu answers the first form, the in-game menu the C form, its network twin the B form.
    virtual void SetVentana(V_Ventana*) {}
    virtual void SetVentanaB(V_Ventana*) {}
    virtual void SetVentanaC(V_Ventana*) {}
    virtual void LoadGrl(const char*, const char*) {}
    virtual void LoadGrlFondo(const char*, const char*) {}
    virtual void LoadGrlFondoB(const char*, const char*) {}
    virtual GEBitmap* GetGrafico(const char*) { return nullptr; }
    virtual GEBitmap* GetGraficoFondo(const char*) { return nullptr; }
    virtual GEBitmap* GetGraficoFondoB(const char*) { return nullptr; }

    bool inicializado = false;
};

// True for a key-down of Enter with Alt alone: the states that allow it switch full screen.
inline bool IsAltEnter(const EventoInput& evento) {
    return evento.tipo == EVT_TECLA_ABAJO && evento.a == 13 && evento.modificadores == MOD_ALT;
}
