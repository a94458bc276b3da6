// Stand-in for the in-game interface manager until that subsystem is built: its table of
// interface element names, whose positions the key configuration stores as element numbers, and
// what the game screen asks of it (it loads nothing from its "INTERFAZ" section).
#pragma once

#include "Pantalla/SupraInterfaz/PickVisor.h"
#include "Sonido/EventoInput.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class Bicho;
class NodoMsb;
class StreamGrabacion;

// An element of the interface (a portrait or a panel) with the character it belongs to.
struct ElementoInterfaz {
    // Panels derive from it and the interface owns them through it.
    virtual ~ElementoInterfaz() = default;
    char nombre[40] = {};
    Bicho* bicho = nullptr;
    // The view angles (turn, tilt in degrees) the element keeps for its character, when it has them.
    uint8_t hayAngulos = 0;
    float angulos[2] = {};
};

class PanelMultiple;
class SubInterfaz;

// A mouse event as a viewer hands it to the interface: the event, its modifiers and the pick.
struct PaqueteRaton {
    EventoInput evento;
    uint32_t modificadores = 0;
    PickVisor pick;
};

class GestorInterfaz {
public:
    int Load(const NodoMsb*) { return 0; }
    // The weapon slot 1..8 of a weapon's entity type; 0 for any other type.
    static int32_t GetIndiceArmaDeTipo(uint32_t tipo);
    void Update() {}
    void SetTerminalVisible(bool v) { terminalVisible = v; }
    bool IsTerminalVisible() const { return terminalVisible; }
    bool terminalVisible = true;
    // The interface plays no voice messages yet.
    void PausaVoz() {}

    // What the viewers hand over; kept as given until the interface actions are built.
    void OnMove(const PaqueteRaton& p) { movimientos.push_back(p); }
    void OnClick(const PaqueteRaton& p) { clics.push_back(p); }
    void SetSeleccionBanda(const std::vector<Bicho*>& l) { seleccionBanda = l; }
    void SetObjetosBanda(const std::vector<Bicho*>& l) { objetosBanda = l; }
    bool AceptaObjetivo(const Bicho*) const { return true; }
    bool AceptaEnte(const void*) const { return true; }
    int32_t GetCursor() const { return cursor; }
    bool IsActivo() const { return activo; }
    int32_t GetModo() const { return modo; }
    // A player character into the selection group of that kind: kept as asked until the selection
    // groups are built.
    void SelectBicho(Bicho* b, int32_t tipoSeleccion) {
        bichoSeleccionado = b;
        tipoSeleccionado = tipoSeleccion;
    }
    Bicho* bichoSeleccionado = nullptr;
    int32_t tipoSeleccionado = 0;
    // The player character bound to a digit's character code ('1'..'9') selected alone (0) or
    // added to the group (1), and the selection emptied: kept as asked until the selection groups
    // are built.
    void SeleccionaSubInterfaz(int32_t digito, int32_t anade) {
        digitoSeleccionado = digito;
        digitoAnadido = anade;
    }
    void DeseleccionaSubInterfaces() { ++deselecciones; }
    int32_t digitoSeleccionado = 0;
    int32_t digitoAnadido = 0;
    int32_t deselecciones = 0;
    // The viewers' hover is forgotten when the pointer leaves them.
    void OlvidaHover() { ++hoversOlvidados; }
    std::vector<PaqueteRaton> movimientos, clics;
    std::vector<Bicho*> seleccionBanda, objetosBanda;
    int32_t cursor = 0;
    bool activo = true;
    int32_t modo = 0;
    int32_t hoversOlvidados = 0;
    // The panel the armed actions hand their orders to; none until the panels are built.
    SubInterfaz* subInterfazActiva = nullptr;

    // The elements, their characters and the element the player has brought forward.
    std::vector<std::unique_ptr<ElementoInterfaz>> elementos;
    ElementoInterfaz* elementoActivo = nullptr;
    // The MULTIPLE panel, one of the elements, when the interface has it.
    PanelMultiple* panelMultiple = nullptr;
    ElementoInterfaz* FindElementoDeBicho(const Bicho* b) const {
        for (const auto& e : elementos)
            if (b && e->bicho == b) return e.get();
        return nullptr;
    }
    ElementoInterfaz* FindElementoPorNombre(const char* nombre) const {
        for (const auto& e : elementos)
            if (nombre && nombre[0] && std::strcmp(e->nombre, nombre) == 0) return e.get();
        return nullptr;
    }

    // The saved part: only the initialised flag, 0, until the interface's state is built; a saved
    // interface part with state is refused.
    int Serializa(int grabar, StreamGrabacion* s);

    // The position of an element name in the table (from 1); 0 when it is not in it.
    static int32_t GetNumeroElemento(const char* nombre);
    static const char* GetNombreElemento(int32_t numero);
};
