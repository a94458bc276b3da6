// The gunner's seat inside a crewed tank: whoever sits there turns the turret toward a point or an
// entity and fires the cannon once the turret is still.
#pragma once

#include "Juego/Comportamientos/ComporAsientoInterior.h"

class ComporAsientoArtillero : public ComporAsientoInterior {
public:
    static constexpr uint32_t kTipo = 26;
    static constexpr uint32_t kBitArtillero = 0x4000;
    enum : int32_t { EV_APUNTA_BICHO = 10, EV_APUNTA_PUNTO = 11 };
    // The turret-turning sound of the engine-state manager.
    static constexpr int32_t kExtraTorreta = 1;

    int Init(NodoMsb* parametros) override;
    void Mensaje(int32_t evento, intptr_t parametro) override;

    uint32_t reserva = 0;
    uint8_t disparoPendiente = 0;
    float objetivo[3] = {};

protected:
    const char* GetClaveToken() const override { return "VEHICULO_DUENO"; }
    uint32_t GetTipo() const override { return kTipo; }
    uint32_t GetBitOferta() const override { return kBitArtillero; }
    const char* GetAnimSentar() const override { return "SENTAR_EN_ARTILLERO"; }
    Bicho* Bicho::*GetRefAsiento() const override { return &Bicho::asientoArtillero; }
    void Ocupado() override;
    bool SerializaPropio(int grabar, StreamGrabacion* s) override;
    void LimpiaPropio() override { disparoPendiente = 0; }

private:
    void Apunta(const float p[3]);
};
