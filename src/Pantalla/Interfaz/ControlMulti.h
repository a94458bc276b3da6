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
    // A button window in its multi form.
    std::unique_ptr<VentanaTerminal> CreaVentana() override;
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
    void SetListaAbierta(uint8_t v);
    // Takes the child as the current choice.
    void Elige(const ControlTerminal* hijo);
    bool Contiene(const ControlTerminal* hijo) const;

    // The id the MULTI was made with; idElemento follows the choice.
    int32_t idPropio = 0;
    int32_t eleccion = 0;
    std::vector<ControlTerminal*> hijos;
    int32_t cuentaCierre = 0;
    uint8_t listaAbierta = 0;
    // The pointer is over the MULTI (also when its window says so).
    uint8_t ratonEncima = 0;
};
