// The shooting timer: waits out the reload, aims, holds the firing phase, then starts the reload.
#pragma once

#include <cstdint>

class StreamGrabacion;

class TemporizadorDisparo {
public:
    enum Fase : int32_t { FASE_REPOSO = 0, FASE_ESPERA = 1, FASE_APUNTAR = 2, FASE_FUEGO = 3 };

    TemporizadorDisparo() = default;
    virtual ~TemporizadorDisparo() = default;

    void Release() { armado = 0; }
    void Arma() { armado = 1; }
    void Clear() { armado = 0; }

    // Starts a shot with the weapon kind.
    void SetModo(int32_t tipo);
    // The reload countdown; called every tick before Update.
    void TickEspera();
    // One step of the phase machine.
    void Update();
    // 1 byte armed; when set, phase, kind, class, reload, firing, waiting and aiming ticks (32 bits
    // each). A phase outside 0..3, a kind outside 0..21 or a negative count fails the load.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // Times in ticks by weapon kind; the pistol and rifle ones come from the global parameters.
    static int32_t TicksApuntar(int32_t tipo, int32_t clase);
    static int32_t TicksFuego(int32_t tipo);
    static int32_t TicksRecarga(int32_t tipo);

    bool IsArmado() const { return armado != 0; }
    int32_t GetFase() const { return fase; }

    uint8_t armado = 0;
    int32_t fase = FASE_REPOSO;
    int32_t tipoArma = 0;
    int32_t claseApuntar = 2; // 1 short, 2 medium, 3 long; others give no class-dependent time
    int32_t ticksRecarga = 0; // countdown until the weapon is ready again
    int32_t ticksFuego = 0;
    int32_t ticksEspera = 0;
    int32_t ticksApuntar = 0;

private:
    void Limpia();
};
