// The game services a scene reaches, recorded for tests, set for the life of one object.
#pragma once

#include "EngineGrafico/ServiciosEscena.h"

#include <string>
#include <vector>

// Stands in for the game behind a scene: constructing it registers it as the current services and
// destroying it clears them, so only one should live at a time. Tests set the answers in its
// fields and read back the libraries requested and the progress reported.
class ServiciosEscenaPrueba : public ServiciosEscena {
public:
    ServiciosEscenaPrueba() { SetServiciosEscena(this); }
    ~ServiciosEscenaPrueba() override { SetServiciosEscena(nullptr); }
    // A copy's destructor would clear the services while the first object was still in use.
    ServiciosEscenaPrueba(const ServiciosEscenaPrueba&) = delete;
    ServiciosEscenaPrueba& operator=(const ServiciosEscenaPrueba&) = delete;

    uint32_t GetTickMundo() const override { return tick; }
    GELibreriaGrafica* GetLibreria(const char* nombre) override {
        pedidas.push_back(nombre);
        return libreria;
    }
    void NotificaProgreso(int p) override { progresos.push_back(p); }
    GEEscena* GetEscenaMundo(int i) override { return i == indiceEscena ? escena : nullptr; }

    uint32_t tick = 0;
    GELibreriaGrafica* libreria = nullptr;
    std::vector<std::string> pedidas;
    std::vector<int> progresos;
    int indiceEscena = -1;
    GEEscena* escena = nullptr;
};
