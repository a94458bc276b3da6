// What the in-game screen gives the scenes while a mission is loaded: its GRL library manager
// (the night water palettes, "PALETASNOCHEAGUA.GRL") and the load progress.
#pragma once

#include "EngineGrafico/ServiciosEscena.h"

class GestorLibreriasGRL;

class ServiciosEscenaJuego : public ServiciosEscena {
public:
    explicit ServiciosEscenaJuego(GestorLibreriasGRL& librerias) : librerias_(librerias) {}
    ~ServiciosEscenaJuego() override { Retira(); }
    ServiciosEscenaJuego(const ServiciosEscenaJuego&) = delete;
    ServiciosEscenaJuego& operator=(const ServiciosEscenaJuego&) = delete;

    // Makes these the scenes' services, and takes them back when they still are.
    void Instala() { SetServiciosEscena(this); }
    void Retira() {
        if (GetServiciosEscena() == this) SetServiciosEscena(nullptr);
    }

    // The world keeps no tick counter of its own for the scenes yet.
    uint32_t GetTickMundo() const override { return 0; }
    GELibreriaGrafica* GetLibreria(const char* nombre) override;
    void NotificaProgreso(int porcentaje) override;

private:
    GestorLibreriasGRL& librerias_;
};
