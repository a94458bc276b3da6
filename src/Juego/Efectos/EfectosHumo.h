// Smoke decorative objects: a drifting, rising column (HUMO), a stream emitted at a steady rate
// (HUMO_BOTE) and a billowing gas cloud (HUMO_GAS), each one engine smoke effect in its own
// scene object.
#pragma once

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/ObjetosMundo/AnimadorEscenario.h"

#include <cstdint>
#include <memory>
#include <vector>

class GEHumo;
class GEParticulaMovil;

// The most particles a smoke effect may ask for; more fails the launch or the load.
constexpr int32_t kMaxParticulasHumo = 4096;

// One particle of the effect with the sideways jitter and rise it is given under a drift.
struct PuffHumo {
    GEParticulaMovil* particula = nullptr;
    float jitterX = 0.0f, jitterY = 0.0f, sube = 1.0f;
};

// What the three kinds share: the effect, its scene object and the puff table.
class CuerpoHumo {
public:
    CuerpoHumo();
    ~CuerpoHumo();
    CuerpoHumo(const CuerpoHumo&) = delete;
    CuerpoHumo& operator=(const CuerpoHumo&) = delete;
    // Steps 1-5 of every build. 0, or 1 with everything released.
    int Crea(int32_t escenario, const Vec3& pos, int32_t n, int32_t pausa, const char* sprite, int32_t vida,
             bool flag10, int32_t lista, float radio, float altura);
    void Libera();
    // The puff table over every particle of every channel, jitter (r mod 5 - 2) x escala.
    void CreaPuffs(float escala);
    // Every puff's particle moves at the drift plus its jitter, rising by its rise.
    void AplicaDeriva(const Vec3& deriva);
    // The first channel emits floor(acumulador) particles this tick; the accumulator keeps the rest.
    void Emite(float& acumulador, float ritmo);
    // The particles of the puff table: 106 bytes of state, the extra block's presence word and the
    // block. 0, or 1 when the stream failed.
    int SerializaPuffs(int grabar, StreamGrabacion* s);
    bool IsAcabado() const;

    std::unique_ptr<GEHumo> efecto;
    ObjetoEfectoEscena objeto;
    std::vector<PuffHumo> puffs;
};

// total / duracion, 0 for a duration of 0.
float RitmoHumo(uint32_t total, int32_t duracion);

// What the three kinds share: their scenario, position and body, the stop, the launch's end and
// the opening of the saved block.
class AnimadorHumo : public AnimadorEscenario {
public:
    ~AnimadorHumo() override { AnimadorHumo::Para(); }
    void Para() override;
    bool HaTerminado() override { return cuerpo.IsAcabado(); }

    int32_t escenario = 0;
    Vec3 pos;
    CuerpoHumo cuerpo;

protected:
    // Active and built; 0, or 1 when the smoke cannot be built (everything released).
    int Arranca();
    // A load releases the body first; then the animator's part and, when active, the scenario. 0,
    // or 1 when the stream failed.
    int SerializaCabecera(int grabar, StreamGrabacion* s);

private:
    virtual int Construye() = 0;
};

class HUMO : public AnimadorHumo {
public:
    // 0, or 1 when the smoke cannot be built (everything released).
    virtual int Lanza(int32_t escenario, const float (&pos)[3], int32_t valor1, int32_t valor2, int32_t flag,
                      int32_t cuenta, const float* deriva);
    void Update() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint8_t parado = 0;
    int32_t cuenta = 0;
    int32_t valor1 = 0;
    uint32_t numPuffs = 0;
    int32_t valor2 = 0;
    int32_t flag = 0;
    uint8_t derivaOn = 0;
    Vec3 deriva;

private:
    int Construye() override;
};

class HUMO_BOTE : public AnimadorHumo {
public:
    virtual int Lanza(int32_t escenario, const float (&pos)[3], uint32_t total, int32_t valor2, bool oscuro,
                      int32_t duracion, int32_t cuenta, const float* deriva, bool lista1);
    void Update() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint8_t acabado = 0;
    int32_t duracion = 0;
    int32_t cuenta = 0;
    uint32_t total = 0;
    uint32_t numPuffs = 0;
    int32_t valor2 = 0;
    uint8_t oscuro = 0;
    uint8_t lista1 = 0;
    float acumulador = 0.0f, ritmo = 0.0f;
    uint8_t derivaOn = 0;
    Vec3 deriva;

private:
    int Construye() override;
};

// A cloud restored after it stopped has no effect and is finished at once.
class HUMO_GAS : public AnimadorHumo {
public:
    virtual int Lanza(int32_t escenario, const float (&pos)[3], uint32_t total, int32_t flag, int32_t duracion,
                      int32_t cuenta);
    void Update() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    // The cloud's smoke as the ticks left it, kept in the world's particles part: a byte, 1 while
    // the smoke runs, and its state; a stopped cloud's smoke is built again on load to take it.
    // 0, or 1 when the stream or the smoke failed.
    int SerializaNube(int grabar, StreamGrabacion* s);

    uint8_t parado = 0;
    int32_t duracion = 0, cuenta = 0;
    uint32_t total = 0;
    int32_t reservado = 0;
    int32_t flag = 0;
    float acumulador = 0.0f, ritmo = 0.0f;

private:
    int Construye() override;
};
