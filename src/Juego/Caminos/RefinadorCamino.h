// The path follower: walks its owner along one leg by giving the owner's motor one order per leg
// entry and waiting, tick by tick, for the motor to report each done or failed.
#pragma once

#include <cstdint>

class Bicho;
class StreamGrabacion;
class TramoCamino;

class RefinadorCamino {
public:
    enum : int32_t { PARADO = 0, SIGUIENDO = 1, LLEGADO = 2, FALLIDO = 3, REPLANIFICAR = 4 };

    // Clears everything, sets ready and the owner; 0.
    int SetBicho(Bicho* b);
    // Takes the leg (not owned) and counts its transfers.
    void SetTramo(TramoCamino* t);
    // Starts following: kind 0 gives orders, 1 brakes and 2 waits on the motor's own order.
    void Inicia(int32_t tipoInicio, uint32_t modo);
    void Actualiza();
    // Stops the motor; state 0.
    void Para();
    // No further order: the motor brakes and its own order decides (done 2, failed 3).
    void Frena();
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t listo = 0;
    int32_t estado = PARADO;
    uint8_t activo = 0;
    uint8_t caminoNuevo = 0;
    Bicho* dueno = nullptr;
    TramoCamino* tramo = nullptr;
    float velocidad = 0;
    uint8_t corriendo = 0;
    uint32_t siguiente = 0;
    uint32_t actual = 0;
    uint8_t terminado = 0;
    uint8_t entregado = 0;
    uint8_t sinTransiciones = 0;
    uint8_t giroPrimero = 0;
    uint8_t movimientoEspecial = 0;
    int32_t transfersPendientes = 0;
    int32_t ultimoTransfer = -1;

private:
    uint32_t Flags() const;
    // Gives the order of the next entry; false when the step cannot be taken.
    bool SiguientePaso();
    int32_t EstadoDeMotor();
};
