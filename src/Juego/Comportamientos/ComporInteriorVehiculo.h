// The crewed tank seen from outside: characters climb on, the lid opens and closes on the model and
// they are put at a fixed point of the interior scenario. The tank keeps its occupants, turns allied
// with an allied crew and publishes its managers for the seats inside.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/GestorAnimTanque.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"

#include <cstdint>
#include <memory>
#include <vector>

struct MensajeImpacto;

// What the interior publishes as its tank's kind-specific data; the seats keep a pointer to it.
class DatosInteriorVehiculo : public DatosEspecificos {
public:
    GestorEstadosVehiculo* estados = nullptr;
    GestorAnimTanque* tanque = nullptr;
    ControlGiro* torreta = nullptr;
    ControlGiro* canion = nullptr;
    float velNormal = 2.5f;
    float velRapida = 5.0f;
    uint32_t velGiro = 0;
    int32_t escenario = -1;
};

// A request to the interior, a seat or the hatch: the character, and the answer (0 accepted, 1
// refused).
struct PeticionInterior {
    Bicho* bicho = nullptr;
    int32_t respuesta = 1;
};

// The lid of the tank opened and closed along a climbing animation's marks.
struct RampaTapa {
    uint8_t activa = 0;
    float valor = 0;
    float pasoAbre = 0, pasoCierra = 0;
    int32_t contador = 0;
    int32_t finAbre = 0, finAbierta = 0, finCierra = 0;

    // From the character's marks in that animation; missing marks make a one-frame step each.
    void Prepara(const Bicho* b, int32_t anim);
    // One tick: the value goes to the tank's lid joint.
    void Paso(Bicho* tanque);
    // The lid shut and the ramp stopped.
    void Para(Bicho* tanque);
    // Active byte, value, the two steps, counter and the three frames; false on a stream error.
    bool Serializa(int grabar, StreamGrabacion* s);
};

class ComporInteriorVehiculo : public Compor {
public:
    enum : int32_t { LISTO = 0, SIN_ENLAZAR = 1, EMBARCANDO = 2, INUTIL = 3 };
    enum Evento : int32_t {
        EV_IMPACTO = 5,
        EV_ENTRA = 102,
        EV_DENTRO = 103,
    };
    static constexpr uint32_t kTipo = 24;
    // The enter offer: bit 0x2 of flagsA with the boarding bit of flagsC.
    static constexpr uint32_t kBitEntraA = 0x2, kBitEntraC = 0x80000000u;
    // The status marker, kept in the tank's 64-bit marker word: one at a time.
    static constexpr uint64_t kMarcaTripulada = 0x800, kMarcaAbandonada = 0x1000, kMarcaDestruida = 0x2000;
    static constexpr int32_t kModoAnimado = 4;
    static constexpr uint32_t kListaPersonajes = 8;
    // A saved occupant count above this is a damaged save.
    static constexpr int32_t kMaxOcupantesGrabados = 1024;

    ~ComporInteriorVehiculo() override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    const std::vector<Bicho*>& GetOcupantes() const { return ocupantes; }
    const DatosInteriorVehiculo& GetDatos() const { return datos; }

    PosMundo destino;
    uint32_t anguloDestino = 0;
    int32_t escenario = -1;
    int32_t estado = INUTIL;
    int32_t maxPasajeros = 0;
    int32_t modo = 0;
    Bicho* embarcando = nullptr;
    int32_t cuenta = 0;
    uint8_t aproximando = 0;
    uint8_t sacadoDeLista = 0;
    int32_t numOcupantes = 0;
    uint8_t saltaTick = 0;
    int32_t numAliados = 0;
    std::unique_ptr<GestorEstadosVehiculo> estados;
    std::unique_ptr<GestorAnimTanque> tanque;
    std::unique_ptr<ControlGiro> torreta, canion;
    RampaTapa rampa;

private:
    void Limpia();
    void LiberaPartes();
    void Publica();
    void Embarca();
    void FinEmbarque();
    void AddOcupante(Bicho* b);
    void QuitaOcupante(Bicho* b);
    void CompruebaOcupantes();
    void Impacto(const MensajeImpacto* aviso);
    bool SerializaOcupantes(int grabar, StreamGrabacion* s);
    bool SerializaPartes(int grabar, StreamGrabacion* s);

    std::vector<Bicho*> ocupantes;
    DatosInteriorVehiculo datos;
};
