// The passenger manager of vehicles: seats boarding characters (at once or after their entry
// animation), keeps them on the vehicle, lets them off (at once, at an exit point or after a
// jump-off animation), stops the engine when the driver leaves and tells the vehicle when an
// allied driver takes the wheel.
#pragma once

#include "Juego/Vehiculos/TipoVehiculo.h"

#include <cstdint>
#include <vector>

class Bicho;
class GestorAnimBarco;
class GestorAnimCanionEstatico;
class GestorAnimTanque;
class GestorAnimVehiculo;
class GestorEstadosVehiculo;
class NodoMsb;
class StreamGrabacion;
struct AvisoBajada;
struct AvisoSubida;
struct OcupanteHabitaculo;

// A passenger in its entry animation.
struct PasajeroEntrando {
    Bicho* vehiculo = nullptr;
    Bicho* bicho = nullptr;
    int32_t numPlaza = 0;
    int32_t contador = 0;
    int32_t restantes = 0;
    int32_t animacion = 0;
    // Tag, the two references, the four words, tag; 1 when a reference fails or the closing tag
    // read is not the record's.
    int Serializa(int grabar, StreamGrabacion* s);
};

// A passenger in its jump-off animation.
struct PasajeroSaliendo {
    Bicho* bicho = nullptr;
    int32_t numPlaza = 0;
    float pos[3] = {};
    uint32_t angulo = 0;
    int32_t contador = 0;
    int32_t restantes = 0;
    // Tag, the reference, the 28 bytes of the other fields, tag; as above.
    int Serializa(int grabar, StreamGrabacion* s);
};

// Saved record lists, shared with the mounts' manager. On load the count is checked against the
// stream and kMaxRegistros.
constexpr int32_t kMaxRegistrosPasajero = 1024;
int SerializaPasajerosEntrando(int grabar, std::vector<PasajeroEntrando>& lista, StreamGrabacion* s);
int SerializaPasajerosSaliendo(int grabar, std::vector<PasajeroSaliendo>& lista, StreamGrabacion* s);

class GestorPasajeros {
public:
    // Event sent to the vehicle when an allied driver takes place 0.
    static constexpr int32_t kEventoConductor = 20;

    GestorPasajeros() = default;
    GestorPasajeros(const GestorPasajeros&) = delete;
    GestorPasajeros& operator=(const GestorPasajeros&) = delete;

    // TIPO and PASAJEROS_EN_EL_CENTRO; 1 for a null node or a type this manager does not run.
    int Init(const NodoMsb* nodo);
    void Release();
    // 1 when the vehicle is missing or lacks an animator or a compartment, or no engine manager.
    int SetVehiculoConFisica(Bicho* v, GestorAnimVehiculo* anim, GestorEstadosVehiculo* estados);
    // A tank: its hatch opens as a passenger climbs in and closes as one climbs out.
    int SetVehiculoConTanque(Bicho* v, GestorAnimTanque* t, GestorEstadosVehiculo* estados);
    // A patrol boat, a barge or a gun emplacement: their animation managers take the notices and do
    // nothing with them.
    int SetVehiculoConPatrullera(Bicho* v, GestorAnimBarco* p, GestorEstadosVehiculo* estados);
    int SetVehiculoConBarcaza(Bicho* v, GestorAnimBarco* b, GestorEstadosVehiculo* estados);
    int SetVehiculoConCanion(Bicho* v, GestorAnimCanionEstatico* c, GestorEstadosVehiculo* estados);
    void SetFisica(GestorAnimVehiculo* a) { fisica = a; }
    void SetCanion(GestorAnimCanionEstatico* c) { canion = c; }
    void SetTanque(GestorAnimTanque* t) { tanque = t; }
    void SetPatrullera(GestorAnimBarco* p) { patrullera = p; }
    void SetBarcaza(GestorAnimBarco* b) { barcaza = b; }
    void SetGestorEstados(GestorEstadosVehiculo* e) { estados = e; }
    // The engine manager is kept.
    void ClearVehiculo() {
        vehiculo = nullptr, fisica = nullptr, canion = nullptr, tanque = nullptr, patrullera = nullptr,
        barcaza = nullptr;
    }

    // Events 32 and 34 with cancelar 0, 33 with 1. 0 when taken in, 1 when refused (or seated at
    // once for want of a valid entry animation).
    int SubePasajero(const AvisoSubida* aviso, bool cancelar);
    // Event 35.
    int BajaPasajero(const AvisoBajada* aviso);
    // No boarding or jump-off animation pending; seated passengers do not count.
    bool IsVacio() const { return entrando.empty() && saliendo.empty(); }
    void Update();
    // Loaded byte; when set the type, the vehicle, both record lists, the reserved byte, the centre
    // option and the running byte. Any failure leaves it unloaded; 0 or 1.
    int Serializa(int grabar, StreamGrabacion* s);

    // The driven types: their driver starts and stops the engine.
    static bool IsTipoConducido(int32_t tipo);

    uint8_t cargado = 0;
    int32_t tipo = -1;
    Bicho* vehiculo = nullptr;
    GestorAnimVehiculo* fisica = nullptr;
    GestorAnimCanionEstatico* canion = nullptr;
    GestorAnimTanque* tanque = nullptr;
    GestorAnimBarco* patrullera = nullptr;
    GestorAnimBarco* barcaza = nullptr;
    GestorEstadosVehiculo* estados = nullptr;
    std::vector<PasajeroEntrando> entrando;
    std::vector<PasajeroSaliendo> saliendo;
    uint8_t reservado = 0;
    uint8_t enElCentro = 0;
    uint8_t enMarcha = 0;
    // The inflatable boat's splash and hiding frames of the last jump-off (not saved).
    int32_t chapuzon = -1;
    int32_t fueraAni = -1;

private:
    int SubeDirecto(const AvisoSubida* aviso, bool cancelar);
    int SubeAnimado(const AvisoSubida* aviso);
    void AvisaConductor(OcupanteHabitaculo* o, Bicho* b);
    void PosicionaPasajero(OcupanteHabitaculo* o);
    void ColocaEnVehiculo(Bicho* b);
    int QuitaEntrando(Bicho* b);
    int BajaNormal(const AvisoBajada* aviso);
    void TerminaEntrada(PasajeroEntrando& r);
    void EventosChapuzon(const PasajeroSaliendo& r);
    void Suelta(Bicho* b, int32_t numPlaza);
    bool BuscaSuelo(const float pos[3], class PoligonoSuelo** pol, float* z) const;

    // Set while a list is walked: new boarding records are refused and removals only marked.
    uint8_t recorriendo = 0;
};
