// A footprint left on the ground: who left it, which way it points and its place in the walker's
// trail. It joins the visible list on its first tick and asks the world to remove it once its ticks
// run out.
#pragma once

#include "Juego/Comportamientos/ComporMarco.h"

#include <cstdint>

// What a walker hands a footprint it leaves.
struct RegistroPisada {
    Bicho* dueno = nullptr;
    // Degrees.
    float angulo = 0;
    int32_t ticks = 0;
    int32_t numero = 0;
};

class ComporPisada : public ComporMarco {
public:
    static constexpr int kLargoDueno = 80;
    // The entity's footprint bit (flagsControl2) and its posture kind.
    static constexpr uint32_t kBitPisada = 0x80;
    static constexpr uint32_t kTipoMotorPisada = 11;

    // "DUENOPISADA" (an entity name), "TIEMPOVIDA" (ticks, 0) and "ANGULO" (degrees, 0).
    int Init(NodoMsb* parametros) override;
    // The walker's form: the base Init, then the record as it is.
    int InitRegistro(const RegistroPisada& r);
    // Typed and marked whatever the base attach answers.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void Update() override;

    const RegistroPisada& GetRegistro() const { return registro; }
    bool IsRegistrada() const { return registrada != 0; }

    DatosEspecificos datosPisada;

protected:
    void LiberaPropia() override;
    // The walker by reference, angle, ticks left and number (12 bytes), the registered byte.
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 9; }
    DatosEspecificos* GetDatosTipo() override { return &datosPisada; }

private:
    void Publica();

    RegistroPisada registro;
    uint8_t registrada = 0;
};
