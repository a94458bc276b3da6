// What the manual window asks of the running mission, served by the game screen: its viewers (kept
// while the window is open), the mission's names and texts, the world's scenarios and characters.
#pragma once

#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/VentanaManual.h"

#include <memory>

class SupraInterfaz;

class ServiciosManualJuego : public ServiciosManual {
public:
    explicit ServiciosManualJuego(SupraInterfaz& s) : supra(s) {}

    bool HayVisores() const override;
    void GuardaVisores() override;
    void RestauraVisores() override;
    void LiberaVisoresGuardados() override { guardados.reset(); }
    void SetLayoutVisores(int32_t layout) override;
    void AbreVisor(int32_t visor, const PeticionVisor& p) override;
    int32_t GetDireccionVisorPrincipal() const override;
    bool HayPartida() const override;
    const char* GetDirectorioMision() const override;
    const char* GetNombreMision() const override;
    const char* GetFicheroLibreta() const override;
    bool GetInfoJugador(const char* nombre, int32_t& grupo, bool& visible, bool& conseguido) const override;
    const char* GetTextoMision(const char* id) const override;
    int32_t CuentaPersonajesFlag(uint32_t bit) const override;
    int32_t FindEscenario(const char* nombre) const override;
    int32_t GetNumDirecciones(int32_t escenario) const override;
    bool GetDireccion(int32_t escenario, int32_t i, uint32_t& giro, uint32_t& inclinacion, float& ox, float& oy,
                      int32_t& tipo) const override;
    bool IsNoVioletas() const override;

    bool HayVisoresGuardados() const { return guardados != nullptr; }

private:
    SupraInterfaz& supra;
    std::unique_ptr<EstadoVisores> guardados;
};
