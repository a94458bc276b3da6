// The passenger manager of things ridden without an engine (lifts, animals, seats, the balloon):
// the vehicles' boarding and jump-off records, without types, engine or listeners, and three
// placement options (seat offsets, lying passengers, a raised target point).
#pragma once

#include "Juego/Vehiculos/GestorPasajeros.h"

#include <cstdint>
#include <vector>

class Bicho;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;
struct AvisoBajada;
struct AvisoSubida;
struct OcupanteHabitaculo;

class PasajerosVehiculo {
public:
    PasajerosVehiculo() = default;
    PasajerosVehiculo(const PasajerosVehiculo&) = delete;
    PasajerosVehiculo& operator=(const PasajerosVehiculo&) = delete;

    // The three options; 1 for a null node.
    int Init(const NodoMsb* nodo);
    void Release();
    // 1 when the mount is missing or lacks an animator or a compartment.
    int SetVehiculo(Bicho* v);
    void ClearVehiculo() { vehiculo = nullptr; }

    int SubePasajero(const AvisoSubida* aviso, bool cancelar);
    int BajaPasajero(const AvisoBajada* aviso);
    bool IsVacio() const { return entrando.empty() && saliendo.empty(); }
    void Update();
    // Loaded byte; when set the mount, both record lists and the three options. A failure leaves
    // it unloaded; 0 or 1.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    Bicho* vehiculo = nullptr;
    std::vector<PasajeroEntrando> entrando;
    std::vector<PasajeroSaliendo> saliendo;
    uint8_t posDiferenciada = 0;
    uint8_t tumbados = 0;
    uint8_t porArriba = 0;
    uint8_t enMarcha = 0;

private:
    int SubeDirecto(const AvisoSubida* aviso, bool cancelar);
    void Acomoda(OcupanteHabitaculo* o);
    void PuntoMirada(Bicho* b);
    void ColocaEnMontura(Bicho* b);
    void Suelta(Bicho* b, int32_t numPlaza);
    bool BuscaSuelo(const float pos[3], PoligonoSuelo** pol, float* z) const;
    void ColocaOcupantes();

    uint8_t recorriendo = 0;
};
