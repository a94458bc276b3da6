// The enemy who pilots a patrol boat. The boat runs a rail patrol once a mission event (or the
// description) starts it. The pilot sweeps its view 60 degrees to either side; a hostile in sight
// pauses the boat, turns the turret on it and has the boat fire; a zone alarm sends the boat there
// over the route network to look all around, then back to the patrol or to where it started.
// The boat is driven only through its messages: the engine command and the shot.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <memory>

class RecPatrullaRail;
class RutaNodos;
class TorretaRail;

class ComporConductorPatrullera : public Compor {
public:
    enum : int32_t {
        ESPERANDO = 2,
        PATRULLANDO = 3,
        YENDO_A_ALARMA = 4,
        MIRANDO_ALREDEDOR = 5,
        VOLVIENDO = 6,
        ATACANDO = 7,
    };
    static constexpr uint32_t FL_ARRANCAR = 0x1;
    static constexpr uint32_t FL_ALARMA = 0x2;
    static constexpr uint32_t FL_HOSTIL = 0x4;
    static constexpr uint32_t FL_PATRULLA_EMPEZADA = 0x10000000;
    static constexpr uint32_t FL_EN_ALARMA = 0x20000000;
    // The boat's messages: the engine command ({0 move, 3 stop, 4 pause}) and the shot.
    static constexpr int32_t kMensajeMotor = 19;
    static constexpr int32_t kMensajeDisparo = 11;
    static constexpr int32_t kMensajeAlarma = 176;
    enum : int32_t { MOTOR_AVANZA = 0, MOTOR_PARA = 3, MOTOR_PAUSA = 4 };
    static constexpr int32_t kRecarga = 100;
    static constexpr float kBarrido = 60.0f;
    static constexpr float kPasoGrados = 5.0f;
    static constexpr float kVelocidadDefecto = 2.5f;
    // The kind marks of an entity that make it hostile to the pilot (its kind bits, GetBitsTipo).
    static constexpr uint64_t kFlagsHostil = 0x2 | 0x4000 | 0x800;
    static constexpr uint32_t kFlagsVista = 0x2 | 0x4000 | 0x800;

    // Told of each change of state (the second value always 0), and of each shot ordered at an entity.
    static inline void (*s_CambioEstado)(const Bicho* piloto, int32_t estado, int32_t) = nullptr;
    static inline void (*s_Disparo)(const Bicho* piloto, const Bicho* objetivo) = nullptr;

    ComporConductorPatrullera();
    ~ComporConductorPatrullera() override;

    // PATRULLAJE_RAIL, TIEMPO_RECARGA (100), EMPIEZA_PARADA (true) and EV_INICIO_PATRULLA_RAIL;
    // the route speed from the global VELOCIDAD_PATRULLERA_RAILES (2.5). 0, or 1 when the parts
    // cannot be made.
    int Init(NodoMsb* parametros) override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override;
    void PostInit() override;
    void OnTeleporta() override {}
    int Serializa(int grabar, StreamGrabacion* s) override;

    Bicho* GetObjetivo() const;

    int32_t estado = ESPERANDO;
    uint32_t flags = 0;
    int32_t eventoInicio = 0;
    int32_t recarga = 0;
    float velocidadRuta = kVelocidadDefecto;
    uint8_t subiendo = 1;
    float anguloVuelta = 0;
    float anguloBarrido = 0;
    Bicho* barco = nullptr;
    // Held safely: a target that leaves the world empties it.
    RefSegura objetivo;
    PosMundo inicio;
    PosMundo destino;
    RutaNodos* ruta = nullptr;
    std::unique_ptr<TorretaRail> torreta;
    std::unique_ptr<RecPatrullaRail> patrulla;

private:
    void Limpia();
    void LiberaPartes();
    void SigueObjetivo();
    void Barre();
    void MiraA(float grados);
    void MiraAlObjetivo(const Bicho* b);
    void Ordena(int32_t orden);
    bool PlanificaRuta();
    void EligePorFlags();
    void TrasAtaque();
    void Entra(int32_t nuevo);
};
