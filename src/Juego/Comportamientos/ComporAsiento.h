// The seat: a piece of furniture whose compartment places characters sit on. It seats and unseats
// them, can take them out of the collision list while seated, can be used only once and can take
// hits through an optional impact receiver. It does not move.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Vehiculos/AnimadorMontura.h"
#include "Juego/Vehiculos/PasajerosVehiculo.h"
#include "Juego/Vehiculos/ReceptorImpactos.h"

#include <cstdint>
#include <memory>

class ComporAsiento : public Compor {
public:
    enum Evento : int32_t { EV_IMPACTO = 5, EV_SIENTA = 32, EV_SIENTA2 = 33, EV_SIENTA3 = 34, EV_LEVANTA = 35 };
    static constexpr uint32_t kTipo = 101;

    ~ComporAsiento() override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override {}
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    uint8_t cargado = 0;
    uint8_t soloUnaVez = 0;
    uint8_t noChocableDentro = 0;
    uint8_t sacado = 0;
    uint8_t porLaEspalda = 0;
    std::unique_ptr<AnimadorMontura> animador;
    std::unique_ptr<PasajerosVehiculo> pasajeros;
    int32_t tipoReceptor = 0;
    std::unique_ptr<ReceptorImpactos> receptor;
    // The kind data: its first word is the approach-from-behind flag.
    DatosEspecificos datos;

private:
    void LiberaPartes();
    void Limpia();
    void SueltaTipo();
    void Sienta(const AvisoSubida* aviso, bool segunda);
};

// The parts seats and hiding seats share.
namespace Asientos {
// The optional receiver: exactly "ENERGIA" or "EXACTO" in TIPO_RECEPCION_IMPACTO makes one,
// initialised from RECEPTOR_IMPACTOS; anything else leaves none. 1 when its description fails.
int LeeReceptor(const NodoMsb* p, std::unique_ptr<ReceptorImpactos>& receptor, int32_t& tipo);
// While player units are invulnerable an allied entity with allies inside (or no compartment)
// takes no hits.
bool Protegido(const Bicho* b);
// A hit: the receiver takes it unless the seat is protected.
void Impacto(Bicho* asiento, ReceptorImpactos* receptor, const AvisoImpacto* aviso);
// A presence word and the manager's block; on load the manager is made. 0 or 1.
int SerializaAnimador(int grabar, std::unique_ptr<AnimadorMontura>& a, StreamGrabacion* s);
int SerializaPasajeros(int grabar, std::unique_ptr<PasajerosVehiculo>& p, StreamGrabacion* s);
// Receiver kinds are 0 (none), 1 or 2.
bool TipoReceptorValido(int32_t tipo);
// Makes the seat manager and the passengers from GESTOR_ANIMACIONES and GESTOR_PASAJEROS: the
// name of the part that fails, or nullptr.
const char* CreaPartes(NodoMsb* p, std::unique_ptr<AnimadorMontura>& animador,
                       std::unique_ptr<PasajerosVehiculo>& pasajeros);
// Releases and drops a seat's receiver, seat manager and passengers.
void LiberaPartes(std::unique_ptr<ReceptorImpactos>& receptor, std::unique_ptr<AnimadorMontura>& animador,
                  std::unique_ptr<PasajerosVehiculo>& pasajeros);
} // namespace Asientos
