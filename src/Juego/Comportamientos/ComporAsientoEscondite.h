// The hiding seat: a seat characters sit on, and also a hiding place for up to its capacity of
// characters; while someone hides in it, or has just hidden, it stays in the drawn list.
#pragma once

#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Vehiculos/AnimadorMontura.h"
#include "Juego/Vehiculos/PasajerosVehiculo.h"
#include "Juego/Vehiculos/ReceptorImpactos.h"

#include <cstdint>
#include <memory>

class ComporAsientoEscondite : public ComporEscondite {
public:
    static constexpr uint32_t kTipoAsiento = 104;
    enum EventoAsiento : int32_t { EV_IMPACTO = 5, EV_SIENTA = 32, EV_SIENTA2 = 33, EV_SIENTA3 = 34, EV_LEVANTA = 35 };

    ~ComporAsientoEscondite() override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint8_t unByte = 0;
    uint8_t soloUnaVez = 0;
    std::unique_ptr<AnimadorMontura> animador;
    std::unique_ptr<PasajerosVehiculo> pasajeros;
    int32_t tipoReceptor = 0;
    std::unique_ptr<ReceptorImpactos> receptor;

protected:
    uint32_t GetTipoEntidad() const override { return kTipoAsiento; }
    uint32_t GetListasActiva() const override;

private:
    void LiberaPartes();
};
