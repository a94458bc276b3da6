// The default actions of a character that drives, climbs or swims.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

// Physical states these actions test besides the walking ones.
enum : uint32_t {
    FST_PASANDO_CABLE = 3,
    FST_ENHABITACULO = 7,
    FST_TREPANDO = 20,
    FST_CAMBIANDO_DE_FACHADA = 36,
    FST_ENFACHADA = 37,
    FST_TREPANDO_GARFIO = 41,
};

// The order types they give.
enum : int32_t {
    V_CONDUCE_A_PUNTO = 28,
    V_DEJA_DE_CONDUCIR = 29,
    V_SUBE_MURO = 51,
    V_BAJA_MURO = 52,
    V_PAUSA_ESCALADA = 65,
    V_SUBE_ESCALA = 66,
    V_BAJA_ESCALA = 67,
    V_SUBE_POSTE = 114,
    V_BAJA_POSTE = 115,
    V_SUBE_ASCENSOR = 176,
    V_BAJA_ASCENSOR = 177,
    V_PAUSA_ESCALADA_POSTE = 295,
    V_PAUSA_ESCALADA_GARFIO = 326,
    V_SUBE_GARFIO = 327,
    V_BAJA_GARFIO = 328,
};

// The driver's walk: the vehicle drives to the point; the right button stops it.
class AIConducir : public AccionInterfaz {
public:
    int Init() {
        cursor = 13;
        ordenConducir = V_CONDUCE_A_PUNTO;
        ordenParar = V_DEJA_DE_CONDUCIR;
        mascaraObjetivo = 0;
        botonDerecho = 0;
        return AccionInterfaz::Init();
    }
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    // True while the owner drives its vehicle.
    bool TerminaConBotonDerecho(const Bicho* dueno) const override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t cursor = 0;
    int32_t ordenConducir = 0;
    int32_t ordenParar = 0;
    uint32_t mascaraObjetivo = 0;
    uint8_t botonDerecho = 0;
};

// Climbing a ladder, pole, wall or hook rope, or riding a lift: up or down by where the pointer is
// against the character on screen; a lift that can go one way only goes that way.
class AIEscalar : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return false; }

    // Whether the pointer lies on or above the point on screen.
    static bool IsEncima(const InfoPuntero& info, const float punto[3]);
};

// The swimmer's walk: through water, or out of it onto walkable floor (the nearest, from land that
// is not walkable).
class AINadarAPunto : public AccionInterfaz {
public:
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool TerminaConBotonDerecho(const Bicho*) const override { return false; }
};
