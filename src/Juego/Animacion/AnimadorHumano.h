// The animator of people: turns the motor's and the behaviours' requests (wounded, one-off, turn,
// move, stand) into animation states with cross-fades, and advances them in step with the distance
// walked and the angle turned.
#pragma once

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/TablasAnimadorHumano.h"

#include <cstdint>

// The animator's own state, saved as it lies after the base's block (72 bytes).
struct CamposHumano {
    int32_t estado = HUMANO_QUIETO;
    float velocidadLibre = 1.0f;
    uint8_t indefinido = 0;
    int32_t claseHerido = 0;
    int32_t peticionHerido = -1;
    int32_t peticionLibre = -1;
    float inicioLibre = -1.0f;
    int32_t peticionGiro = 0;
    uint32_t anguloGiro = 0;
    int32_t peticionAvance = 0;
    int32_t peticionQuieto = 1;
    uint32_t anguloReferencia = 0;
    int32_t animacionParametro = -1;
    int32_t claseAlHerir = 0;
    int32_t libreActual = -1;
    int32_t giroActual = 0;
    int32_t avanceActual = 0;
    int32_t quietoActual = 1;

    bool operator==(const CamposHumano&) const = default;
};

class AnimadorHumano : public Animador {
public:
    static constexpr int32_t kTamanoBloque = 72;

    ~AnimadorHumano() override { AnimadorHumano::Libera(); }
    int Init(const char* tokenDueno, NodoMsb* nodo, int32_t escenario, uint8_t proyectaSombra) override;
    void Libera() override;
    void SetAnimHerido(int32_t animacion) override;
    void QuitaAnimHerido() override;
    void SetAnimacion(int32_t animacion, float inicio, float velocidad) override;
    void SetVelocidad(float velocidad) override;
    void QuitaAnimacion() override;
    void SetAnimGiro(int32_t tipo, int32_t angulo) override;
    void SetAnimAvance(int32_t tipo) override;
    void SetAnimQuieto(int32_t tipo) override;
    void SetParametro(int32_t animacion) override { c.animacionParametro = animacion; }
    int32_t GetAnimAvance() override { return c.peticionAvance; }
    void Update() override;
    int32_t GetClaseMovimiento() override;
    bool PuedeMostrarHerido(int32_t clase) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Debug name of a state; the indefinite form while the indefinite flag is set.
    const char* GetNombreEstado(int32_t estado) const;
    const CamposHumano& GetCampos() const { return c; }

protected:
    CamposHumano c;

private:
    void EntraHerido(int32_t animacion);
    // How a start hands its transition to the base: none, a default or a supplied one.
    struct Transicion {
        bool sinDefectos = false, mezcla = false;
        int32_t ticks = 0;
        bool sincronizada = false;
    };
    static Transicion Suministrada(int32_t ticks, bool sincronizada) { return {true, ticks != 0, ticks, sincronizada}; }
    void Juega(int32_t animacion, const Transicion& t, float inicio);
    void LanzaHerido(int32_t animacion, const Transicion& t);
    // The table's transition from the running state into "estadoA" with key "clave"; none from
    // HERIDO or without a record.
    Transicion BuscaTransicion(int32_t estadoA, int32_t clave) const;
    void CambiaALibre(int32_t animacion, float inicio);
    void CambiaAGiro(int32_t tipo, uint32_t giro);
    void CambiaAAvance(int32_t tipo);
    void CambiaAQuieto(int32_t tipo);
    void LanzaLibre(int32_t animacion, float inicio, const Transicion& t);
    void LanzaAvance(int32_t tipo, const Transicion& t);
    void LanzaQuieto(int32_t tipo, const Transicion& t);
    void DejaHerido();
    void SiguientePeticion();
    void UpdateGiro();
    void UpdateAvance();
    void UpdateHerido();
    // The frames worth one stride: the stride (or PASOAVANCEPORVALOR) times the model scale.
    float Paso(float paso, bool reemplazable) const;
    float GradosGirados() const;
    float DistanciaHorizontal() const;
    float Distancia3d() const;
};
