// A button that stands for one of its contained buttons; a right click opens the list of the
// others.
#pragma once

#include "Pantalla/Interfaz/ControlTerminal.h"

#include <vector>

class ControlMulti : public ControlTerminal {
public:
    static constexpr int32_t kCuentaCierre = 8;

    ~ControlMulti() override;
    bool TieneVentana() const override { return true; }
    bool VentanaDeLayout() const override { return true; }
    int InitTipo(const NodoMsb* atributos) override;
    void Libera() override;
    void Oculta() override;
    const char* GetTooltip() override;
    void AddHijo(ControlTerminal* hijo) override;
    bool ActualizaContenedor() override;
    void Pulsa() override;
    void PulsaDerecho() override;
    void HijoPulsado(ControlTerminal* hijo) override;
    bool IsHijoVisible(const ControlTerminal* hijo) const override;
    bool IsAbierto() const;
    // Takes the child as the current choice.
    void Elige(const ControlTerminal* hijo);
    bool Contiene(const ControlTerminal* hijo) const;

    // The id the MULTI was made with; idElemento follows the choice.
    int32_t idPropio = 0;
    int32_t eleccion = 0;
    std::vector<ControlTerminal*> hijos;
    int32_t cuentaCierre = 0;
    uint8_t listaAbierta = 0;
    // Stand-in for the window's hover test until the terminal windows are built.
    uint8_t ratonEncima = 0;
};
