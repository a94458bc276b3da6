// A scripted plane: hidden until a mission event activates it, it appears at its activation point,
// may start its engine, then flies timed manoeuvre orders read from the mission's ZEROS.MSB. Each
// order sets accelerations of speed, turn, roll, pitch and climb, reached through linear ramps and
// worn down by frictions. It casts a shadow, may teleport once, fires events and sounds on the way
// and crashes when it flies too low; another event switches it off.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <cstdint>
#include <vector>

class NodoMsb;
class PoligonoSuelo;

// One manoeuvre order, 92 bytes when saved.
struct OrdenZero {
    int32_t ticks = 0;
    float acel = 0, trepada = 0, giro = 0, alabeo = 0, cabeceo = 0;
    // ROZ_ACE, ROZ_GIRO, ROZ_ALABEO, ROZ_CABECEO, ROZ_TREPADA; negative keeps the current one.
    float roz[5] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    // TRAN_ACEL_TRAS, _GIRO, _ALABEO, _CABECEO, _TREPADA.
    int32_t tran[5] = {};
    uint8_t hayFrecuencia = 0;
    float frecOrigen = 0, frecDestino = 0;
    int32_t ticksFrecuencia = 0;
    uint8_t haySonido = 0;
    int32_t sonido = 0x2D2D2D2D;
    int32_t evento = 0;

    // The order's value of a channel (speed, turn, roll, pitch, climb).
    float Valor(int32_t canal) const;
};

class ComporZeroMovil : public Compor {
public:
    static constexpr uint32_t kTipo = 128;
    enum Estado : int32_t { OCULTO = 1, APARECIENDO = 2, ESPERANDO_MOTOR = 3, VOLANDO = 4 };
    // The channels, in the order of the steps and frictions.
    enum Canal : int32_t { VELOCIDAD = 0, GIRO = 1, ALABEO = 2, CABECEO = 3, TREPADA = 4, kNumCanales = 5 };
    static constexpr int32_t kRetardoMotor = 65;
    static constexpr float kAlturaSombra = 593.0f;
    static constexpr float kAlturaChoque = 100.0f;
    static constexpr float kLejos = 10000.0f;
    static constexpr int32_t kMaxOrdenes = 4096;
    static constexpr int32_t kBytesOrden = 92;

    ~ComporZeroMovil() override;
    void Libera() override;
    void Update() override;
    // 50: the activation event activates, the deactivation event switches the plane off.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // MOVIMIENTOS_AVION, POSICION_ACTIVACION, the events; the movement from ZEROS.MSB.
    int Init(NodoMsb* parametros) override;
    // Type code, the first order, hidden.
    int SetBicho(Bicho* dueno) override;
    void PostCargaPartida() override;
    // Registers the events; without an activation event the plane activates at once.
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Reads the movement of that name from a ZEROS.MSB document's root; nothing without it.
    // False when the document holds no such movement.
    bool LeeMovimiento(const NodoMsb* raiz, const char* nombre);
    // The ZEROS.MSB path of the mission whose folder path (as the world keeps it) is given; false
    // when that path does not end in a plain folder name under DATA\MISIONES\.
    static bool RutaZeros(const char* rutaMision, char* ruta, int32_t tamano);

    int32_t estado = OCULTO;
    int32_t numOrdenes = 0;
    // The current order's elapsed ticks.
    int32_t tickOrden = 0;
    int32_t ticksOrden = 0;
    float velocidad = 0;
    float trepada = 0, giro = 0, alabeo = 0, cabeceo = 0;
    float pasos[kNumCanales] = {};
    uint32_t anguloAlabeo = 0, anguloCabeceo = 0;
    int32_t indiceOrden = 0;
    uint8_t volando = 0;
    float velIni = 0;
    float roz[kNumCanales] = {};
    int32_t tranDefecto[kNumCanales] = {};
    uint8_t arrancarMotor = 0;
    float frecOrigen = 0, frecDestino = 0;
    int32_t ticksFrecuencia = 0, frecRestantes = 0;
    int32_t retardoMotor = 0;
    int32_t ordenTeleporte = 0;
    float posTeleporte[3] = {};
    float angTeleporte = 0;
    float velTeleporte = 0;
    int32_t eventoActivacion = 0, eventoDesactivacion = 0;
    float puntoActivacion[3] = {};
    int32_t contadorAparicion = 0;
    int32_t sonido = -1;
    std::vector<OrdenZero> ordenes;
    char movimiento[64] = {};

private:
    void Limpia();
    // The current value of a channel.
    float& Actual(int32_t canal);
    void CambiaOrden(const OrdenZero* anterior, const OrdenZero& nueva);
    void SecuenciaOrdenes();
    void PasoVuelo();
    void PasoSonido();
    // The plane at p with heading: the floor polygon of the first scenario under it (the last one
    // when none); hidden below 0.
    void Coloca(const float p[3], uint32_t rumbo);
    void ColocaSombra();
    void Activa();
    void Desactiva();
    void Choca();
    void ParaSonido();

    PoligonoSuelo* ultimoPoligono = nullptr;
};
