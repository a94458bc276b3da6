// The wheeled vehicles that characters board, drive and leave: the lorry and the jeep. The behaviour
// turns the characters', compartment's and route's messages into motor orders and engine states,
// keeps the driver's driving animation in step, destroys the vehicle on the receiver's word and
// tells the model when the vehicle stands still.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Vehiculos/GestorAnimVehiculo.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"
#include "Juego/Vehiculos/GestorPasajeros.h"
#include "Juego/Vehiculos/ReceptorImpactos.h"

#include <cstdint>
#include <memory>

struct OcupanteHabitaculo;

class ComporCamion : public Compor {
public:
    enum Evento : int32_t {
        EV_IMPACTO = 5,
        EV_IR_A = 7,
        EV_PARA = 9,
        EV_CONTROL_DIRECTO = 16,
        EV_TECLAS = 17,
        EV_FIN_CONTROL = 18,
        EV_RUTA = 19,
        EV_CONDUCTOR = 20,
        EV_SALE_CONDUCTOR = 21,
        EV_REPARADO = 30,
        EV_SUBE = 32,
        EV_SUBE_CANCELA = 33,
        EV_SUBE_B = 34,
        EV_BAJA = 35,
    };
    // The moving flag of the vehicle's record follows the motor's speed above this.
    static constexpr float kUmbralMovimiento = 0.5f;
    // Still tests before the model is told the vehicle is at rest.
    static constexpr int32_t kCuentaReposo = 6;
    // Degrees to a binary angle.
    static constexpr double kGradosABinario = 11930464.711111112;

    ComporCamion() : ComporCamion(false) {}
    ~ComporCamion() override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The binary angle of a turning speed in degrees, truncated to 32 bits.
    static uint32_t GiroDeGrados(float grados);

    uint8_t empiezaFantasma = 0;
    float normal = 0, rapida = 0, superRapida = 0;
    uint32_t giro = 0;
    uint8_t manual = 0;
    int32_t modoVelocidad = 0;
    int32_t tipoReceptor = 0;
    std::unique_ptr<ReceptorImpactos> receptor;
    uint8_t haciaAtras = 0;
    std::unique_ptr<GestorAnimVehiculo> anim;
    float ultimaPos[3] = {};
    uint32_t ultimoAngulo = 0;
    std::unique_ptr<GestorPasajeros> pasajeros;
    GestorEstadosVehiculo estados;
    int32_t cuentaPeticion = 0;
    int32_t ticksPeticion = 0;
    uint8_t peticion = 0;
    // True: a pending request falls to ST_MOVIENDOSE; false: to ST_MOVIENDOSE_RAPIDO.
    uint8_t bajaAMoviendose = 0;
    uint8_t operativo = 0;
    uint8_t destruyendo = 0;
    int32_t estadoRecordado = 0;
    uint8_t atrasRecordado = 0;
    uint8_t railes = 0;
    // Sub-kind: the vehicle type; flagB is the moving flag.
    DatosEspecificos datos;
    uint8_t comienzaArrancado = 0;
    uint8_t cuentaReposoActiva = 0;
    int32_t cuentaReposo = 0;
    uint8_t enReposo = 0;
    uint8_t estropeado = 0;
    uint8_t desapareceAlMorir = 0;

protected:
    explicit ComporCamion(bool esWillis) : willis(esWillis) {}

private:
    void LiberaPartes();
    void Limpia();
    // The entity lets go of the kind-specific record when it still points at this one.
    void SueltaTipo();
    OcupanteHabitaculo* Conductor() const;
    void ConductorAnima(OcupanteHabitaculo* c, bool atras);
    bool Moviendose() const;
    void IrA(const int32_t* registro);
    void Para();
    void Teclas(const uint8_t* teclas);
    void Ruta(int32_t codigo);
    void AnimacionConduccion(OcupanteHabitaculo* c);
    void Peticion();
    void Reposo();
    void Impacto(const AvisoImpacto* aviso);
    // Links the owned parts among themselves and to the entity after a load.
    void EnlazaCargado();

    bool willis;
};

class ComporWillis : public ComporCamion {
public:
    ComporWillis() : ComporCamion(true) {}
};
