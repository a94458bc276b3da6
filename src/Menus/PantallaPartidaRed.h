// The cooperative lobby: the players chat and share out the mission's characters; the host sets
// the difficulty and starts the game, afresh or from the common network quick save.
#pragma once

#include "Menus/PantallaLobbyRed.h"

class V_BotonGrafico;
class V_Deslizador;

class PantallaPartidaRed : public PantallaLobbyRed {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\partidared.GRL";
    static constexpr const char* kFondo = "partidared";
    static constexpr int32_t kNumPersonajes = 10;
    // The face of each squad character, by its index.
    static const char* const kCaras[kNumPersonajes];

    ~PantallaPartidaRed() override { PantallaPartidaRed::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void Draw(GEAreaDibujo& area) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;

    void ReenviaDatos() override;
    void OnMensaje(const MensajeRed& m) override;
    std::string GetLineaChat() override;
    void Sale() override;

    // False, with a notice, when a player holds no character or a shown character has no player.
    bool CompruebaReparto();
    // The host's start: every machine takes the mission and the table, then launches it.
    void Empieza(bool cargar);
    // Whether the character's button is on show.
    bool IsPersonajeVisible(int32_t indice) const;

    V_BotonGrafico* botonStart = nullptr;
    V_BotonGrafico* botonQuickload = nullptr;
    V_Deslizador* deslizadorDificultad = nullptr;
    bool partidaGuardadaComun = false;
    V_BotonGrafico* botonesPersonaje[kNumPersonajes] = {};
    int32_t asignacion[kNumPersonajes] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

private:
    void EnviaDatosPartida();
    void ColocaPersonajes();
    void QuitaPersonajes();
    void MuestraBotonesServidor(bool mostrar);
    bool visibles_[kNumPersonajes] = {};
    // The shown characters in the mission's order.
    int32_t orden_[kNumPersonajes] = {};
    int32_t numVisibles_ = 0;
};
