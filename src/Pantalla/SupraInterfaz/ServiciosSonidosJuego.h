// What the in-game screen gives the world's sounds while a mission is loaded: its viewers (the main
// viewer's scenario) and the world's scenarios and their music.
#pragma once

#include "Juego/Sonidos/ServiciosSonidos.h"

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
    bool IsReproduciendo() const override;
    int32_t GetNumEscenarios() const override;
    int32_t FindEscenario(const char* nombre) const override;
    const char* GetMusicaEscenario(int32_t escenario) const override;

private:
    SupraInterfaz& supra_;
};
