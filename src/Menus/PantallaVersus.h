// The versus lobby: the players chat and each picks side 0 or side 1; the host sets the versus
// option and starts the game.
#pragma once

#include "Menus/PantallaLobbyRed.h"

class V_BotonTexto;
class V_BotonTextoColor;

class PantallaVersus : public PantallaLobbyRed {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\MULTIPLAYER.GRL";
    static constexpr const char* kFondo = "PARTIDA VERSUS";

    ~PantallaVersus() override { PantallaVersus::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void SetRect(const GERectangulo& r) override;
    void Draw(GEAreaDibujo& area) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;

    void ReenviaDatos() override;
    void OnMensaje(const MensajeRed& m) override;
    std::string GetLineaChat() override;
    // Every machine takes the mission and its side, then launches it afresh.
    void Empieza();

    V_BotonTexto* botonEmpezar = nullptr;
    V_BotonTexto* botonBando0 = nullptr;
    V_BotonTexto* botonBando1 = nullptr;
    V_BotonTextoColor* botonOpcion = nullptr;
    bool opcionVersus = false;
};
