// The simple kinds of items-panel control: counter, selected face, gauges, map, face, static
// picture and button. Each keeps what its window shows.
#pragma once

#include "Pantalla/Interfaz/ControlTerminal.h"

class VentanaBoton;

class ControlContador : public ControlTerminal {
public:
    bool TieneVentana() const override { return true; }
    std::unique_ptr<VentanaTerminal> CreaVentana() override;
    bool IsPulsable() const override { return false; }
    void AplicaEstado(const ElementoPanel& e) override;
};

// The face of the selected character; event 230 carries a face request.
class ControlCaraSeleccionada : public ControlTerminal {
public:
    bool TieneVentana() const override { return true; }
    std::unique_ptr<VentanaTerminal> CreaVentana() override;
    static constexpr int32_t kEventoCara = 230;
    static constexpr int32_t kPalabrasPeticion = 8;
    void Notifica(int32_t evento, const int32_t* datos) override;
    // The last request (-1 in the follow-up word for none).
    int32_t peticion[kPalabrasPeticion] = {};
    int32_t peticiones = 0;
};

class ControlTriBarra : public ControlTerminal {
public:
    bool TieneVentana() const override { return true; }
    std::unique_ptr<VentanaTerminal> CreaVentana() override;
    void AplicaEstado(const ElementoPanel& e) override;
};

class ControlBarra : public ControlTerminal {
public:
    bool TieneVentana() const override { return true; }
    std::unique_ptr<VentanaTerminal> CreaVentana() override;
    void AplicaEstado(const ElementoPanel& e) override;
};

// The mini map.
class ControlLibreta : public ControlTerminal {
public:
    bool TieneVentana() const override { return true; }
    std::unique_ptr<VentanaTerminal> CreaVentana() override;
};

class ControlCara : public ControlTerminal {
public:
    bool TieneVentana() const override { return true; }
    std::unique_ptr<VentanaTerminal> CreaVentana() override;
    bool VentanaDeLayout() const override { return true; }
    int InitTipo(const NodoMsb* atributos) override;
    void AplicaEstado(const ElementoPanel& e) override;
};

class ControlStatic : public ControlTerminal {
public:
    bool TieneVentana() const override { return true; }
    std::unique_ptr<VentanaTerminal> CreaVentana() override;
    bool IsPulsable() const override { return false; }
};

class ControlBoton : public ControlTerminal {
public:
    bool TieneVentana() const override { return true; }
    std::unique_ptr<VentanaTerminal> CreaVentana() override;
    VentanaBoton* GetVentanaBoton() const;
    bool VentanaDeLayout() const override { return true; }
    int InitTipo(const NodoMsb* atributos) override;
    void AplicaEstado(const ElementoPanel& e) override;
    // The frame set shown; the window's checked look.
    int32_t juegoFrames = 0;
    uint8_t marcado = 0;
};

// The control of a DUENOS kind word; null for a word that names none.
ControlTerminal* CreaControlTerminal(const char* tipo);
