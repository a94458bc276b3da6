// The turn engine's view of the running program: the game screen, its order dispatcher, the
// network briefing state and the world's characters.
#pragma once

#include "Red/TurnoRed.h"

class EstadoBriefingRed;

class EntornoTurnosAplicacion : public EntornoTurnosRed {
public:
    bool HayMision() override;
    bool ConsumeTick() override;
    bool IsBriefingRed() override;
    bool IsVentanaLista() override;
    void UpdateBriefing() override;
    void UpdateMundo(bool puedeTick) override;
    int32_t GetTotalOrdenes() override;
    int32_t GetNumOrdenes() override;
    int32_t VuelcaOrdenes(BufferMemoria& salida) override;
    int RecibeOrden(BufferMemoria& mensaje, int32_t jugador) override;
    void LimpiaDesarrollo() override;
    void FinBriefing() override;
    void MarcaVentana() override;
    void GetPosicionesCrc(std::vector<PosicionCrc>& registros) override;
    void GetCrcDatos(int32_t& crc1, int32_t& crc2) override;
    void SetCheats(bool invisible, bool controlTodos) override;
    // Kind 2 toggles the invisibility switch, kind 3 the controllable-characters switch; other
    // kinds do nothing.
    void CambiaCheat(int32_t tipo) override;
    // The mission's event of that number.
    void LanzaEvento(int32_t evento) override;
    // Every collectable of the mission counts as collected.
    void MarcaChichinabos() override;
    // The running game into the network quick-save file; once written, the save's identity goes
    // into the current profile and the profiles are saved.
    void GrabaPartida(const std::string& clave, const std::string& mision) override;
    // The network quick-save file, loaded in place of the running game.
    void CargaPartida() override;
    // The game session's current mission from its start.
    void ReiniciaMision() override;

private:
    EstadoBriefingRed* GetBriefingRed();
    // After a load or restart that failed: the network game is left.
    void DejaRedSinMision();
};

// Whether an order of that player to the squad character of that name is to be delivered: a
// character another player controls is refused on every machine alike.
bool PuedeOrdenarRed(const char* nombre, int32_t jugador);
