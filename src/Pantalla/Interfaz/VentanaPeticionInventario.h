// The exchange pop-ups of a network game: the asking player's waiting proposal, which can be
// withdrawn, and the asked player's request, accepted or refused. Their answers are orders for the
// asking character's panel; the game screen opens and closes them.
#pragma once

#include "Ventanas/V_Ventana.h"

#include <cstdint>
#include <string>

class Bicho;
class GEBitmap;
class GELibreriaGrafica;
struct Orden;

// What both pop-ups share: the libraries, the panel and the two portraits, the capture while
// attached.
class PopUpIntercambio : public V_Ventana {
public:
    static constexpr const char* kLibreriaConfirmacion = "DATA\\MENUS\\CONFIRMACION.GRL";
    static constexpr const char* kLibreriaRetratos = "DATA\\INTERFAZ\\CARASSELECC.GRL";

    ~PopUpIntercambio() override;
    void Free() override;
    void OnMouseEnter() override {}
    void SetPadre(V_Ventana* p) override;

    // Number 9999, the full screen. 0 on success.
    int Create();
    void SetBichos(Bicho* pide, Bicho* pedido) {
        bichoPide = pide;
        bichoPedido = pedido;
    }
    // The name of the player controlling the other character.
    void SetNombreJugador(const char* nombre) { nombreJugador = nombre ? nombre : ""; }

    // Tests and the game screen's replay take the orders here instead of the panel.
    static inline bool (*s_Orden)(Bicho* panelDe, const Orden& o) = nullptr;

    GELibreriaGrafica* libConfirmacion = nullptr;
    GELibreriaGrafica* libRetratos = nullptr;
    GEBitmap* panel = nullptr;
    GEBitmap* retrato1 = nullptr;
    GEBitmap* retrato2 = nullptr;
    int32_t xPanel = 0, yPanel = 0, xRetrato1 = 0, yRetrato1 = 0, xRetrato2 = 0, yRetrato2 = 0;
    Bicho* bichoPide = nullptr;
    Bicho* bichoPedido = nullptr;
    std::string nombreJugador;

protected:
    // Loads and places the panel and portraits, then the buttons (once).
    void Construye();
    virtual void CargaBotones() = 0;
    // Panel, portraits, buttons, the text by its identifier and the player's name, then children.
    void DibujaPopUp(GEAreaDibujo& area, const char* idTexto);
    virtual void DibujaBotones(GEAreaDibujo& area) = 0;
    // The order to the asking character's panel.
    void Responde(const char* tipo, Bicho* parametro = nullptr);
};

// The waiting proposal: only No.
class VentanaPeticionInventario : public PopUpIntercambio {
public:
    VentanaPeticionInventario() = default;
    ~VentanaPeticionInventario() override = default;
    void Draw(GEAreaDibujo& area) override { DibujaPopUp(area, "PDCA"); }
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t a, const EventoInput& evento) override;

    GEBitmap* no1 = nullptr;
    GEBitmap* no2 = nullptr;
    int32_t xNo = 0, yNo = 0;
    uint8_t pulsado = 0, noLuce = 0;

protected:
    void CargaBotones() override;
    void DibujaBotones(GEAreaDibujo& area) override;

private:
    bool EnNo(int32_t x, int32_t y) const;
    void Cancela();
};

// The request: Yes or No, Yes unlit at first.
class VentanaPopUp2 : public PopUpIntercambio {
public:
    VentanaPopUp2() = default;
    ~VentanaPopUp2() override = default;
    void Draw(GEAreaDibujo& area) override { DibujaPopUp(area, "PDIN"); }
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t a, const EventoInput& evento) override;

    GEBitmap* no1 = nullptr;
    GEBitmap* si1 = nullptr;
    GEBitmap* no2 = nullptr;
    GEBitmap* si2 = nullptr;
    int32_t xSi = 0, ySi = 0, xNo = 0, yNo = 0;
    uint8_t siLuce = 0, noLuce = 0, ratonPulsado = 0;

protected:
    void CargaBotones() override;
    void DibujaBotones(GEAreaDibujo& area) override;

private:
    // Enter or pad button 1: by the Yes light.
    void Elige(bool si);
};
