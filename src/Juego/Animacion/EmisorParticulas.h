// Particle emitters: a group of engine effects (splashes, sparks, flame, bubbles, smoke) in one
// scene object of a scenario, created, started, stopped and released by a clock.
#pragma once

#include <cstdint>
#include <memory>

class Animador;
class GEObjeto3D;
class GEObjetoMultiCanal;
class GEVolumenObjeto;
class StreamGrabacion;

enum TipoEmisorParticulas : int32_t {
    CHAPOTEO_NORMAL = 0,
    CHAPOTEO_SUAVE = 1,
    CHAPOTEO_ESTELA = 2,
    CHAPOTEO_ESTELA_EMBARCACION = 3,
    CHAPOTEO_DUCHA = 4,
    CHISPA_NORMAL = 5,
    CHISPA_SMALL = 6,
    LLAMA_SOPLETE = 7,
    BUBBLES_SUPERFICIE = 8,
    BUBBLES_UNDERWATER = 9,
    BUBBLES_ARPON = 10,
    HUMILLO = 11,
    HUMO_TREN = 12,
    CHAPOTEO_ESTELA_EMBARCACION_GORDA = 13,
    NUM_TIPOS_EMISOR_PARTICULAS = 14
};

// The kind number of a name, compared without regard to case; "CHAPOTEO_ESTELA" for any other.
int32_t GetTipoEmisorParticulas(const char* nombre);

struct ParticulaEmisor {
    uint8_t activa = 0;
    uint8_t acabada = 0;
    uint8_t parada = 0;
    uint8_t quitarAlAcabar = 0;
    int32_t tipo = 0;
    int32_t inicio = 0;
    int32_t fin = -1;
    float pos[3] = {};
    float vel[3] = {};
    // Owned; null while none.
    GEObjetoMultiCanal* efecto = nullptr;
};

class EmisorParticulas {
public:
    EmisorParticulas() = default;
    ~EmisorParticulas() { Libera(); }
    EmisorParticulas(const EmisorParticulas&) = delete;
    EmisorParticulas& operator=(const EmisorParticulas&) = delete;

    // 0, or 1 when the scenario has no 3D scene. A radius above 0 with a height of 0 or more
    // gives the object a cylinder volume.
    int Init(int32_t escenario, const float (&posicion)[3], uint32_t angulo, uint32_t numParticulas, float radio,
             float altura, bool lista2);
    // Releases the effects, the records and the scene object; Init may run again.
    void Libera();
    // Fills record i, active and without effect; an effect it still had is released first.
    void SetParticula(uint32_t i, int32_t tipo, const float (&posicion)[3], const float (&velocidad)[3], int32_t inicio,
                      int32_t fin);
    void SetValorParticula(uint32_t i, uint8_t quitarAlAcabar);
    void SetPosParticula(uint32_t i, float x, float y, float z);
    void SetVelParticula(uint32_t i, float x, float y, float z);
    void ApagaParticula(uint32_t i);
    void Apaga();
    void ReanudaParticula(uint32_t i);
    void Reanuda();
    // The per-frame step.
    void Update();
    void SetEscenario(int32_t n);
    // Drawn in the frame of that draw count (the game screen's); the world never asks.
    bool IsDibujado(int32_t contadorDibujo) const;
    ParticulaEmisor* GetParticula(uint32_t i) const;
    GEVolumenObjeto* GetVolumen() const;
    GEObjeto3D* GetObjeto() const { return objeto; }
    // What the emitter's ticks changed, as a saved game keeps it: the clock, the finished byte,
    // the record count, then per record its fields and, when it shows one, its effect's state.
    // Loaded into an emitter made as the saved one was (same record count); the effects are made
    // again and take their saved state.
    int SerializaEstado(int grabar, StreamGrabacion* s);

    bool IsCreado() const { return creado != 0; }
    bool IsAcabado() const { return acabado != 0; }
    int32_t GetReloj() const { return reloj; }
    int32_t GetEscenario() const { return escenario; }
    uint32_t GetNumParticulas() const { return numParticulas; }
    // The volume's radius and height Init was given.
    float GetRadio() const { return radio; }
    float GetAltura() const { return altura; }

    float pos[3] = {};
    uint32_t angulo = 0;
    // When set, the clock follows the owner's model animation.
    Animador* dueno = nullptr;

private:
    void CreaEfectoParticula(uint32_t i);
    void LiberaEfecto(uint32_t i);
    void Avanza(ParticulaEmisor& p);

    uint8_t creado = 0;
    uint8_t acabado = 0;
    uint8_t lista2 = 0;
    int32_t reloj = 0;
    int32_t escenario = 0;
    uint32_t numParticulas = 0;
    float radio = 0.0f;
    float altura = 0.0f;
    std::unique_ptr<ParticulaEmisor[]> particulas;
    GEObjeto3D* objeto = nullptr;
};
