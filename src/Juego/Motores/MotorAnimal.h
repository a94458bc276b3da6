// The motor of large ridden animals: one step a tick along the heading, turning only as it walks,
// walking to a point (backward to a point behind), turning in place, driven by a rider's keys and
// pushed by other bodies; an amphibious animal walks into deep water and swims.
#pragma once

#include "Juego/Motores/MotorVehiculo.h"

struct ResultadoSegmento;

class MotorAnimal : public MotorVehiculoTierra {
public:
    // Motion states.
    enum : int32_t {
        INACTIVO = 0,
        DESACTIVADO = 1,
        EMPUJADO = 2,
        FRENANDO = 3,
        GIRA_HACIA = 4,
        RECTO = 5,
        DIRECTO = 6,
        GIRANDO = 7,
        LLEGADO = 8,
        PAUSADO = 9,
        FALLIDO = 10
    };
    // Ticks after a change between land and water during which another change is refused.
    static constexpr int32_t kBloqueoMedio = 17;
    // The motor-kind words of the owner on land and swimming.
    static constexpr uint32_t kEnTierra = 1;
    static constexpr uint32_t kNadando = 5;
    // The animal animator's requests when it leaves or enters deep water, forward and backward.
    enum : int32_t { SALE_AGUA = 1, SALE_AGUA_ATRAS = 7, ENTRA_AGUA = 8, ENTRA_AGUA_ATRAS = 11 };

    MotorAnimal() : MotorVehiculoTierra({GIRANDO, LLEGADO, PAUSADO, FALLIDO, DIRECTO}) {}

    int Init(NodoMsb* nodo, Bicho* b) override;
    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void SetModoVelocidad(float v) override;
    void SetDestinoVehiculoB(const float* punto, float v) override;
    void IrAPunto(const float* punto) override;
    void GirarA(uint32_t angulo) override;
    void Desactivar() override;
    bool SetVelocidadVehiculo(uint32_t giro, float normal, float rapida, float superRapida, float atras) override;
    bool TestAndClearFlag10() override;
    float GetVelocidadMax() override;
    bool IsMovil() override;
    void Resincroniza() override;
    bool ValidaPaso(PasoMotor* p) override;
    bool TestPasoMapa(PasoMotor* p) override;
    bool TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) override;
    bool IsPoligonoTransitable(PoligonoSuelo* p) override;
    void OrdenModoA() override { teclaSegunda = 1; }
    void OrdenModoB() override { peticionSuperRapida = 1; }

    // The step of the motion state.
    virtual void CalculaPaso(PasoMotor& p);

    uint8_t anfibio = 0;
    int32_t bloqueoMedio = 0;
    uint8_t direccionBloqueo = 0;
    int32_t palabraMedio = 0;
    uint8_t peticionSuperRapida = 0;
    uint8_t acercandose = 0;
    uint8_t superRapido = 0;
    uint8_t sinDeslizar = 0;
    float ultimaDistancia = 0;
    float maniobrabilidad = 0;
    uint8_t reversa = 0;
    // Reverse, normal, fast and super-fast speeds of the driven step.
    float velocidades[4] = {};
    uint8_t byteFinal = 0;

private:
    void Limpia();
    void SetEstadoMov(int32_t nuevo) override;
    void OrdenMarcha(int signo) override;
    void OrdenGiro(int signo) override;
    float VelocidadMarcha() const override;
    void TomaPaso() override;
    // The turning speed moved toward the wanted one by the acceleration.
    uint32_t AcercaGiro(uint32_t deseada) const;
    // The step at the owner plus its displacement, tested along the floor; false when refused.
    bool Segmento(PasoMotor& p, float u, float l, ResultadoSegmento* r);
    bool Pasado(const float* q) const;
    void Suaviza(PasoMotor& p);
    void PasoDeriva(PasoMotor& p);
    void PasoAvance(PasoMotor& p, bool frenando);
    void PasoDirecto(PasoMotor& p);
    void PasoGiro(PasoMotor& p);
    void CambiaMedio();
    void Transiciones(const float* inicial, bool aguaAntes);
};

// Land animals: walkable ground of kinds 0, 1 and 3; amphibious ones also deep water (kind 2).
bool FiltroSueloAnimal(const PoligonoSuelo* p);
bool FiltroSueloAnimalAnfibio(const PoligonoSuelo* p);
