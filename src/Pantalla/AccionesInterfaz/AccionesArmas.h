// The weapon actions armed from a character's items.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include <cstdint>

// The knife: over an entity whose use mask takes the knife the cursor is the knife and a click
// stabs it; elsewhere the cursor is the empty knife and a click on the floor walks there. The
// right button stops a moving character, else disarms.
class AIAcuchillar : public AccionInterfaz {
public:
    int Init();
    bool IsAplicable(const Bicho* objetivo, const Bicho* dueno) const override;
    int32_t GetCursor(const InfoPuntero& info, Bicho* dueno) override;
    void OnRaton(const MensajeRaton& mensaje, Bicho* dueno) override;
    bool AceptaClicEnAliado() const override { return aliado != 0; }
    bool TerminaConBotonDerecho(const Bicho* dueno) const override { return !IsMoviendose(dueno); }
    // The initialised byte, then the six words and the ally byte (cleared before loading).
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint32_t mascaraObjetivo = 0;
    int32_t cursorNo = 0;
    int32_t cursorSi = 0;
    int32_t ordenAndar = 0;
    int32_t ordenObjetivo = 0;
    int32_t ordenParar = 0;
    uint8_t aliado = 0;
};
