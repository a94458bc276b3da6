// What the vehicle motors share: the motion fields every vehicle keeps, pausing, the step applied to
// the owner, the getters of its speeds and headings and the direct keys; on land, stopping, placing
// and turning in place; on water, stopping and the water floor.
#pragma once

#include "Juego/Motores/Motor.h"

// The codes a vehicle motor gives the motion states that differ between vehicles.
struct EstadosVehiculo {
    int32_t girando;
    int32_t llegado;
    int32_t pausado;
    int32_t fallido;
    int32_t directo;
};

// How a refused step scrapes: the least distance moved that sounds after a slide, and after a plain
// block, with the pauses before the next scrape; a plain block measures to the owner's place, or to
// the motor's current one.
struct RoceVehiculo {
    float deslizado;
    int32_t pausaDeslizado;
    float bloqueado;
    int32_t pausaBloqueado;
    bool hastaDueno;
};

// Land vehicles scrape above 3 units sliding and 3.5 blocked.
inline constexpr RoceVehiculo kRoceTierra = {3.0f, 35, 3.5f, 15, false};

class MotorVehiculo : public Motor {
public:
    // The motion states every vehicle numbers alike.
    enum : int32_t { INACTIVO = 0, DESACTIVADO = 1, EMPUJADO = 2, INERCIA = 3 };

    explicit MotorVehiculo(const EstadosVehiculo& e) : estados(e) {}

    void Pausar() override;
    void Reanudar() override;
    bool IsPausado() override { return estadoMov == estados.pausado; }
    void SetVelocidadGiro(uint32_t v) override { velGiroDeseada = v; }
    const float* GetVectorVelocidad() override { return ultimoDesp; }
    void GetVectorAvance(float* salida) override;
    float GetVelocidadTope() override { return velMax; }
    float GetAceleracion() override { return acel; }
    void GetRumboObjetivo(uint32_t* s) override {
        if (s) *s = rumboObjetivo;
    }
    void GetAnguloA(uint32_t* s) override {
        if (s) *s = velGiroActual;
    }
    void GetAnguloB(uint32_t* s) override {
        if (s) *s = velGiroDeseada;
    }
    void RecibeEmpujeDe(Bicho* b, float fuerza) override;
    PasoMotor* GetPaso() override { return &paso; }
    void AplicaGiro(PasoMotor* p) override;
    void AplicaPaso(PasoMotor* p) override;
    void SetValorVehiculo(PoligonoSuelo* p) override { transferPendiente = p; }
    bool TestColisionBicho(PasoMotor* p, Bicho* e, const float* pos, uint32_t angulo) override;
    bool TestColisionCon(PasoMotor* p, Bicho* e) override;
    void OrdenAvanzar() override { OrdenMarcha(1); }
    void OrdenRetroceder() override { OrdenMarcha(-1); }
    void OrdenGiroPositivo() override { OrdenGiro(1); }
    void OrdenGiroNegativo() override { OrdenGiro(-1); }

    int32_t estadoMov = 0;
    int32_t estadoGuardado = 0;
    uint8_t controlDirecto = 0;
    uint8_t teclaMarcha = 0;
    uint8_t teclaGiro = 0;
    uint8_t conducido = 0;
    uint8_t segundaPuesta = 0;
    uint8_t teclaSegunda = 0;
    PasoMotor paso;
    PasoMotor pasoAnterior;
    uint32_t rumboObjetivo = 0;
    uint32_t velAngularMax = 0;
    uint32_t velGiroDeseada = 0;
    uint32_t velGiroActual = 0;
    uint32_t acelAngular = 0;
    float objetivo[3] = {};
    float ultimoDesp[2] = {};
    float velMax = 0;
    float velocidad = 0;
    float acel = 0;
    uint8_t suavizado = 0;
    float sumaEmpuje[2] = {};
    uint32_t numEmpujes = 0;
    uint8_t movido = 0;
    uint8_t movido2 = 0;
    PoligonoSuelo* transferPendiente = nullptr;
    uint8_t transferLibre = 1;

protected:
    virtual void SetEstadoMov(int32_t nuevo) = 0;
    virtual void OrdenMarcha(int signo) = 0;
    virtual void OrdenGiro(int signo) = 0;
    bool Desactivado() const { return estadoMov == DESACTIVADO; }
    // Takes the step of the motion state.
    virtual void TomaPaso() = 0;
    // A refused step slides along what blocks it and is taken when it then fits; else a vehicle under
    // direct keys stops where it stands (its turn too when `paraGiro`) and any other fails. Scrapes as
    // `roce` says, when given.
    void ManejaBloqueo(const RoceVehiculo* roce, bool paraGiro);

    // Defaults of the speed keys and the height limits of a vehicle motor.
    struct DefectosMotor {
        float velAngularMax, acelAngular, velMax, acel;
        float limiteAltura1, limiteAltura2;
    };
    // The base's set-up, the height limits and the keys VELANGULARMAX, ACELANGULAR (degrees a
    // tick), VELMAX and ACEL; 1, released, when the base fails.
    int InitVehiculo(NodoMsb* nodo, Bicho* b, const DefectosMotor& d);
    // Under direct keys, the tick takes the keys held (moving, turning, second gear) and lets them go.
    void TomaTeclas() {
        conducido = teclaMarcha || teclaGiro;
        segundaPuesta = teclaSegunda;
        teclaMarcha = teclaGiro = teclaSegunda = 0;
    }
    // A push while idle puts the motor in the pushed state; `promedia` averages the tick's pushes.
    void RecogeEmpujes(bool promedia);
    // The parts of the saved block every vehicle motor writes alike: both steps and the turn
    // words; the smoothing byte and the pushes; the moved bytes and the pending transfer. The
    // first and last are true on a failure.
    bool SerializaPasos(int grabar, StreamGrabacion* s);
    void SerializaEmpujes(int grabar, StreamGrabacion* s);
    bool SerializaTransfer(int grabar, StreamGrabacion* s);
    // Motion states that no rule could have left in a loaded block.
    bool EstadosImposibles() const;

    const EstadosVehiculo estados;
};

// The wheeled and tracked vehicles.
class MotorVehiculoTierra : public MotorVehiculo {
public:
    using MotorVehiculo::MotorVehiculo;

    void SetModoVelocidad(float v) override { velocidad = v; }
    void SetDestinoVehiculo(const float* punto, float v, int) override;
    void Stop() override;
    void Parar() override;
    void Desactivar() override;
    bool SetDestino(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba, int) override;
    bool SetDestinoB(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int comprueba) override {
        return SetDestino(pol, punto, angulo, comprueba, 0);
    }
    void GirarA(uint32_t angulo) override;
    bool TestAndClearFlag10() override;
    float GetVelocidad() override;
    float GetVelocidadMax() override;
    void RecibeEmpuje(const EmpujeMotor& e) override;
    void ResetVelocidad() override;

    int32_t palabraLibre = 0;

protected:
    // The speed of the gear in use under direct keys.
    virtual float VelocidadMarcha() const = 0;
    // Takes a pending automatic transfer once: again only after a tick without one.
    void TomaTransferPendiente();
    // The step of a push: drifting turns to `frenando` once no push came, and that ends at rest
    // below speed 0.01. False in the other states.
    bool TomaPasoEmpuje(int32_t frenando);
    // The step toward the target point while turning: arrived within 2 units; once the distance
    // has shrunk, on to `recto` when the step faces the target (its back when reversing), failed
    // when the distance grows again. The distance is kept in `ultima`.
    void EvaluaAcercamiento(int32_t recto, uint8_t& acercandose, float& ultima);
};

// The boats: they float on deep or shallow water only.
class MotorVehiculoAgua : public MotorVehiculo {
public:
    using MotorVehiculo::MotorVehiculo;

    void SetModoVelocidad(float v) override;
    void SetDestinoVehiculo(const float* punto, float v, int) override;
    void Stop() override;
    void Parar() override;
    void Desactivar() override;
    bool SetDestinoB(PoligonoSuelo* pol, const float* punto, uint32_t angulo, int) override {
        return SetDestino(pol, punto, angulo, 0, 0);
    }
    bool TestAndClearFlag10() override;
    void ResetVelocidad() override;
    void Resincroniza() override;
    bool TestPasoMapa(PasoMotor* p) override;
    bool TestVolumenMapa(VolColision* v, const float* pos, PoligonoSuelo* pol, uint32_t angulo) override;
    bool IsPoligonoTransitable(PoligonoSuelo* p) override;

    int32_t palabrasLibres[3] = {};

protected:
    // Takes a pending automatic transfer while free; free again once none is pending.
    void TomaTransferPendiente();
};

// Deep or shallow water a boat may float on.
bool FiltroAguaZodiac(const PoligonoSuelo* p);
