// What the in-game screen gives the world's sounds while a mission is loaded: its viewers (the main
// viewer's scenario), the world's scenarios (their music, linked scenes and resonant scenarios), the
// application's message state and its calibration run.
#pragma once

#include "Juego/Sonidos/ServiciosSonidos.h"

#include <vector>

class SupraInterfaz;

class ServiciosSonidosJuego : public ServiciosSonidos {
public:
    explicit ServiciosSonidosJuego(SupraInterfaz& supra) : supra_(supra) {}
    ~ServiciosSonidosJuego() override { Retira(); }
    ServiciosSonidosJuego(const ServiciosSonidosJuego&) = delete;
    ServiciosSonidosJuego& operator=(const ServiciosSonidosJuego&) = delete;

    // Makes these the sounds' services, and takes them back when they still are.
    void Instala() { SetServiciosSonidos(this); }
    void Retira() {
        if (&GetServiciosSonidos() == this) SetServiciosSonidos(nullptr);
    }

    bool IsVisoresIniciados() const override;
    int32_t GetEscenarioVisorPrincipal() const override;
    bool IsEscenaDentroDe(int32_t escenario, int32_t contenedor) const override;
    bool IsMensajeEnPantalla() const override;
    bool IsModoDesarrollo() const override;
    bool IsReproduciendo() const override;
    const int32_t* GetEscenariosResonantes(int32_t escenario, int32_t& n) const override;
    PoligonoSuelo* GetPoligonoCentro(int32_t escenario, float centro[3]) const override;
    int32_t GetNumEscenarios() const override;
    int32_t FindEscenario(const char* nombre) const override;
    const char* GetMusicaEscenario(int32_t escenario) const override;
    bool IsCalibrando() const override;

private:
    SupraInterfaz& supra_;
    // The last answer of GetEscenariosResonantes, valid until the next call.
    mutable std::vector<int32_t> resonantes_;
};
