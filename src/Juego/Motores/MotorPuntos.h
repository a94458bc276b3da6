// The point-network motor: moves its owner (a lift and the like) along a fixed list of points, up
// and down the list, possibly through several scenarios, applying each point's presentation
// settings (animation set, depth bias, volume, visibility) as it passes it.
#pragma once

#include "Juego/Motores/Motor.h"

#include <cstdint>
#include <vector>

// One point of the list; 81 bytes in a save (two zero bytes after the passing byte).
struct PuntoMotorPuntos {
    float pos[3] = {};
    uint32_t angulo = 0;
    int32_t escenario = 0;
    // Set on both points of a pair of consecutive points in different scenarios.
    uint8_t cambiaEscenario = 0;
    // A passing point: the lift does not stop there.
    uint8_t esDePaso = 1;
    float acceso[3] = {};
    uint32_t anguloAcceso = 0;
    char conjunto[32] = {};
    int32_t zBias = 0;
    float factorVolumen = 1.0f;
    uint8_t visible = 1;

    static constexpr int32_t kBytesGrabados = 81;
};

class MotorPuntos : public Motor {
public:
    // Motion states.
    enum : int32_t { INACTIVO = 0, DESACTIVADO = 1, MOVIENDO = 2, EMPUJADO = 3, LLEGADO = 4, FALLIDO = 6 };
    // The motor kind word of a point-network motor.
    static constexpr int32_t kTipoMotor = 6;
    // The most points a list may hold.
    static constexpr int32_t kMaxPuntos = 1024;
    // The speed it moves at along the list (limited by VELMAX).
    static constexpr float kVelocidadRecorrido = 8.0f;
    // Within this distance of the target point the object has arrived.
    static constexpr float kDistanciaLlegada = 2.0f;

    int Init(NodoMsb* nodo, Bicho* b) override;
    int Release() override;
    void Tick() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void Accion104(int32_t indice) override;
    void SetModoVelocidad(float v) override;
    void Stop() override;
    void Desactivar() override;
    float GetPosicionEnRuta() override { return posicion; }
    int32_t GetNumPuntos() override { return int32_t(puntos.size()); }
    float GetVelocidad() override;
    const float* GetVectorVelocidad() override { return ultimoDesp; }
    float GetVelocidadMax() override { return velocidad; }
    void GetVectorAvance(float* salida) override;
    float GetVelocidadTope() override { return velMax; }
    float GetAceleracion() override { return acel; }
    bool IsMovil() override;
    void RecibeEmpuje(const EmpujeMotor& e) override;
    void ResetVelocidad() override;
    PasoMotor* GetPaso() override { return &paso; }
    void AplicaPaso(PasoMotor* p) override;
    bool TestPasoMapa(PasoMotor* p) override { return p && p->poligono; }
    bool ValidaPaso(PasoMotor*) override { return false; }
    bool TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) override;
    bool IsPoligonoTransitable(PoligonoSuelo* p) override;
    bool TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) override;
    bool TestColisionCon(PasoMotor* p, Bicho* e) override;
    void Resincroniza() override;
    void ResincronizaCarga() override;
    // Gives the current depth bias to the owner's 3D model.
    void UpdateGrafico() override;

    // The point record, null when the index is not below the count.
    const PuntoMotorPuntos* GetPunto(int32_t indice) const;
    // The step while moving to the target point.
    virtual void CalculaPaso();

    int32_t estadoMov = INACTIVO;
    int32_t estadoGuardado = 0;
    uint8_t byteCero = 0;
    PasoMotor paso;
    PasoMotor pasoAnterior;
    float ultimoDesp[2] = {};
    // The index of the point the object stands at.
    float posicion = 0;
    float velMax = 7;
    float velocidad = 0;
    float acel = 0.1f;
    float pasoVertical = 0;
    char conjuntoActual[32] = {};
    int32_t zBiasActual = 0;
    uint8_t suavizado = 0;
    float sumaEmpuje[2] = {};
    uint32_t numEmpujes = 0;
    int32_t objetivo = 0;
    int32_t siguiente = 0;
    int32_t inicio = 0;
    float factorVolumen = 1.0f;
    int32_t numPuntosSimples = 0;
    int32_t escenarioMotor = 0;
    uint8_t movido = 0;
    // Points in one scenario (PUNTOS): the key is known but reads none, so this stays empty.
    std::vector<float> puntosSimples;
    std::vector<PuntoMotorPuntos> puntos;
    int32_t multiescenario = 0;

private:
    void Limpia();
    void SetEstadoMov(int32_t nuevo);
    bool Desactivado() const { return estadoMov == DESACTIVADO; }
    // Reads PUNTOS_INTERESCENARIO; 0, or 1 naming what failed.
    int LeePuntos(const NodoMsb* lista);
    // The point's animation set, volume and depth bias become the owner's current ones.
    void AplicaPresentacion(const PuntoMotorPuntos& p);
    // The owner stands at the point with its heading, on the floor found there; false without one.
    bool ColocaEnPunto(const PuntoMotorPuntos& p);
    // The point at the rounded position applied to the owner; one at rest stands on it.
    void AplicaPuntoActual();
    void TomaPaso();
};
