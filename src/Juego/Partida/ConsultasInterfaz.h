// What the simulation may ask of the game screen's interface. The screen installs its answer when
// it builds the interface; without one every query gives the plain answer.
#pragma once

class Bicho;

struct ConsultasInterfaz {
    // Whether the active selection panel is the multiple-selection panel.
    virtual bool IsSeleccionMultiple() const = 0;
    // Keyboard driving of the vehicle a character rides: marked on its panel (through the multiple
    // panel when it is current and holds the character), and cleared.
    virtual void EmpiezaControlTeclado(Bicho*) {}
    virtual void TerminaControlTeclado(Bicho*) {}
    // With the multiple panel current, keyboard driving of its selected character follows its seat.
    virtual void ActualizaControlTeclado() {}
    // A character died: it leaves the selection groups.
    virtual void QuitaBichoMuerto(Bicho*) {}
    // The entity leaves the current selection (a panel showing it alone closes).
    virtual void DeseleccionaBicho(Bicho*) {}
    virtual ~ConsultasInterfaz() = default;
};

// Null when no interface is up.
void SetConsultasInterfaz(ConsultasInterfaz* consultas);
ConsultasInterfaz* GetConsultasInterfaz();

// False without an interface.
bool IsSeleccionMultipleInterfaz();
// Nothing without an interface.
void EmpiezaControlTecladoInterfaz(Bicho* b);
void TerminaControlTecladoInterfaz(Bicho* b);
void ActualizaControlTecladoInterfaz();
void QuitaBichoMuertoInterfaz(Bicho* b);
void DeseleccionaBichoInterfaz(Bicho* b);
