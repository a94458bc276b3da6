// The lift: an entity moved by the point-network motor along its stops. Characters step on and
// off and order it one stop up or down; it publishes whether it moves and whether it can go up or
// down, becomes an inter-scenario lift when its stops lie in different scenarios, and can be
// destroyed through its impact receiver.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Vehiculos/PasajerosVehiculo.h"
#include "Juego/Vehiculos/ReceptorImpactos.h"

#include <cstdint>
#include <memory>

class MotorPuntos;

// The lift's kind data: the three published bytes.
class DatosAscensor : public DatosEspecificos {
public:
    uint8_t moviendose = 0;
    uint8_t puedeSubir = 0;
    uint8_t puedeBajar = 0;
};

class ComporAscensor : public Compor {
public:
    enum Evento : int32_t { EV_IMPACTO = 5, EV_SUBIR = 27, EV_BAJAR = 28, EV_SUBE = 32, EV_BAJA = 35 };
    // Entity kind codes of a lift and of one whose stops lie in several scenarios.
    static constexpr uint32_t kTipo = 33;
    static constexpr uint32_t kTipoInterescenarios = 127;
    // Idle ticks before the model is told the lift is at rest.
    static constexpr int32_t kCuentaReposo = 6;

    ComporAscensor() = default;
    ~ComporAscensor() override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override {}
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The index of the next stop up or down, -1 when none (or the motor is not a point motor).
    int32_t FindSiguienteParada(bool subir) const;

    float velSubida = 0, velBajada = 0;
    DatosAscensor datos;
    float ultimaPos[3] = {};
    uint32_t ultimoAngulo = 0;
    uint8_t listo = 0;
    uint8_t retardoReposo = 0;
    int32_t cuentaReposo = 0;
    uint8_t reposoAnterior = 0;
    uint8_t estropeado = 0;
    uint8_t interescenarios = 0;
    std::unique_ptr<PasajerosVehiculo> pasajeros;
    int32_t tipoReceptor = 0;
    std::unique_ptr<ReceptorImpactos> receptor;

private:
    void LiberaPartes();
    void Limpia();
    void SueltaTipo();
    MotorPuntos* MotorParadas() const;
    void Mueve(bool subir);
    void Impacto(const AvisoImpacto* aviso);
    void Reposo();
};
