// Decorative objects of the scenery: a flamethrower flame (FUEGO), a shower's splash (DUCHA) and
// the bubble line of a harpoon shot (ARPON).
#pragma once

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"

#include <cstdint>
#include <memory>

class Bicho;
class EmisorParticulas;
class GEEfectoSprites;

class FUEGO : public AnimadorEscenario {
public:
    FUEGO();
    ~FUEGO() override;
    // 0, or 1 when the flame cannot be built ("Lanzallamas01" missing, no scene).
    virtual int Lanza(int32_t escenario, const float (&pos)[3], int32_t cuenta, int32_t valor1, int32_t valor2,
                      const float (&velocidad)[3]);
    void Para() override;
    void Update() override;
    bool HaTerminado() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t escenario = 0;
    int32_t valor1 = 0, valor2 = 0;
    int32_t cuenta = 0;
    Vec3 velocidad, pos;
    std::unique_ptr<GEEfectoSprites> efecto;
    ObjetoEfectoEscena objeto;

private:
    int Construye();
    void Libera();
};

class DUCHA : public AnimadorEscenario {
public:
    DUCHA();
    ~DUCHA() override;
    // "POS" and "ESC"; 0, or 1 when the emitter cannot be made.
    int Load(const NodoMsb* nodo) override;
    virtual int Lanza(int32_t escenario, const float (&pos)[3]);
    void Para() override;
    // Only while the scenario is shown in a viewer.
    void Update() override;
    bool HaTerminado() override { return false; }
    int Serializa(int grabar, StreamGrabacion* s) override;

    std::unique_ptr<EmisorParticulas> emisor;
    int32_t escenario = 0;
    Vec3 pos;

private:
    int Construye();
};

class ARPON : public AnimadorEscenario {
public:
    static constexpr float kAvance = 25.0f;

    ARPON();
    ~ARPON() override;
    // 0, or 1 when there is no line to show (no shooter, target at the start) or the emitter
    // cannot be made.
    virtual int Lanza(Bicho* tirador, const float (&destino)[3]);
    void Para() override;
    void Update() override;
    bool HaTerminado() override;
    // The block is the shooter and the four points; a load builds the line again and keeps the
    // saved head point, direction and step.
    int Serializa(int grabar, StreamGrabacion* s) override;
    // The bubbles as the ticks left them, kept in the world's particles part: a byte, 1 with an
    // emitter, and its state. 0, or 1 when the stream or the emitter failed.
    int SerializaBurbujas(int grabar, StreamGrabacion* s);
    Bicho* GetTirador() const;

    RefSegura tirador;
    std::unique_ptr<EmisorParticulas> emisor;
    Vec3 destino, cabeza, direccion, paso;

private:
    int Construye();
};

// The tick after which a bubble line of that length stops emitting: trunc(L / 25) - 1, and 0 for
// lines shorter than one tick's advance.
int32_t GetFinLineaArpon(float distancia);
