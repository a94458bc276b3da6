// Interface actions: what the player arms to act with a character. Each is one shared object of
// its own class, kept in the 93-entry action table; the character (the owner) and what lies under
// the pointer come with every call. An action picks targets, names the cursor and turns clicks
// into orders that it hands to the active panel.
#pragma once

#include <cstdint>

class AreaFachada;
class AristaPoligono;
class Bicho;
class Dummy;
class GEProyeccion;
class PoligonoSuelo;
class StreamGrabacion;
struct EventoInput;
struct Orden;

// What lies under the pointer, as the viewer under it sees it.
struct InfoPuntero {
    float pantalla[2] = {};
    float mundo[3] = {};
    const GEProyeccion* proyeccion = nullptr;
    PoligonoSuelo* poligono = nullptr;
    Bicho* bicho = nullptr;
    AreaFachada* area = nullptr;
    Dummy* dummy = nullptr;
    AristaPoligono* arista = nullptr;
    // The height the pointer reaches on that wall.
    float alturaPared = 0;
    int32_t escenario = 0;
    int32_t reservado = 0;
};

// A mouse button event for an action: the event (its first word the code below), the modifier
// keys (bit 0 Shift, bit 1 Control, bit 2 Alt) and what lies under the pointer.
struct MensajeRaton {
    static constexpr uint32_t kIzquierdoPulsado = 514;
    static constexpr uint32_t kDerechoPulsado = 516;
    static constexpr uint32_t kIzquierdoSoltado = 517;
    static constexpr uint32_t kDerechoSoltado = 518;
    static constexpr uint32_t kIzquierdoDoble = 520;
    static constexpr uint32_t kDerechoDoble = 522;

    const EventoInput* evento = nullptr;
    uint32_t modificadores = 0;
    const InfoPuntero* info = nullptr;

    uint32_t GetCodigo() const;
};

class AccionInterfaz {
public:
    AccionInterfaz() = default;
    virtual ~AccionInterfaz() { inicializada = 0; }
    AccionInterfaz(const AccionInterfaz&) = delete;
    AccionInterfaz& operator=(const AccionInterfaz&) = delete;

    virtual void Libera() { inicializada = 0; }
    // Whether the entity is a target for the owner.
    virtual bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const;
    // Whether the scenery area under the pointer is a target.
    virtual bool TestObjetivo(const AreaFachada* area, const Bicho* dueno) const;
    // The cursor index the pointer shows.
    virtual int32_t GetCursor(const InfoPuntero& info, Bicho* dueno);
    virtual void OnRaton(const MensajeRaton& mensaje, Bicho* dueno);
    virtual void OnMueve(const MensajeRaton& mensaje, Bicho* dueno);
    // True when a click on a selectable ally is the action's, not a selection.
    virtual bool AceptaClicEnAliado() const { return false; }
    virtual bool PreguntaB() const { return false; }
    // Whether a right-button release disarms the action after its click.
    virtual bool TerminaConBotonDerecho(const Bicho* dueno) const;
    virtual void Desarma() {}
    // The initialised byte; 0.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // Sets the initialised byte; 0.
    int Init() {
        inicializada = 1;
        return 0;
    }
    bool IsInicializada() const { return inicializada != 0; }
    // Gives the order to the in-game interface's active panel; a type-0 order, or one without a
    // panel, goes nowhere. soltar 1: the panel releases the armed item after it.
    static void EnviaOrdenAPanel(const Orden& orden, int32_t soltar);
    // The owner walks: its player-unit record says so.
    static bool IsMoviendose(const Bicho* dueno);
    // The active panel's order batch mode: 0 orders go to the character, 1 the batch records them,
    // 2 it plays them; 0 when the active panel is not a character panel. While it is not 0 the
    // firing and throwing actions take any click as reachable.
    static int32_t GetModoLote();

protected:
    uint8_t inicializada = 0;
};

constexpr int32_t kNumAccionesInterfaz = 93;

// Builds the action table once at start-up; 0, or 1 when an action failed (the table is then
// left empty).
int InitAccionesInterfaz();
void FreeAccionesInterfaz();
// The action at that index; null outside 0..92 and for the empty entries.
AccionInterfaz* GetAccionInterfaz(int32_t indice);
// 0 (nothing stored for null); 1 for an index outside 0..92.
int SetAccionInterfaz(int32_t indice, AccionInterfaz* accion);
