// What the simulation may ask of the game screen's interface. The screen installs its answer when
// it builds the interface; without one every query gives the plain answer.
#pragma once

struct ConsultasInterfaz {
    // Whether the active selection panel is the multiple-selection panel.
    virtual bool IsSeleccionMultiple() const = 0;
    virtual ~ConsultasInterfaz() = default;
};

// Null when no interface is up.
void SetConsultasInterfaz(ConsultasInterfaz* consultas);
ConsultasInterfaz* GetConsultasInterfaz();

// False without an interface.
bool IsSeleccionMultipleInterfaz();
