// The component that puts its owner into another entity's compartment (a vehicle, a lift, a
// seat, a hiding seat...) and takes it out again onto free floor beside the container, by one of
// five exit modes: through the place's exit animation, the compartment's default exit point, the
// lift stop, the point recorded on entering, the place's outside point, or the first free spot
// found turning round the container one degree at a time.
#pragma once

#include "utils/Aleatorio.h"

#include <cstdint>

class Bicho;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;
struct OcupanteHabitaculo;

// Owner states this component sets.
enum : int32_t { EST_ENTRANDO_HAB = 33, EST_SALIENDO_HAB = 34 };

class InteraccionBicho {
public:
    // A row of the exit-mode table: the owner state outside and the movement kind whose limits
    // bound the height step to the exit floor.
    struct ModoSalida {
        int32_t modo;
        int32_t estado;
        int32_t tipoMovimiento;
    };
    static constexpr int32_t kNumModosSalida = 5;
    static const ModoSalida kModosSalida[kNumModosSalida];
    // Candidates of the search round the container: no extra angle, then +1, -1 ... +180, -180.
    static constexpr int32_t kNumCandidatos = 361;

    InteraccionBicho() = default;
    virtual ~InteraccionBicho();
    InteraccionBicho(const InteraccionBicho&) = delete;
    InteraccionBicho& operator=(const InteraccionBicho&) = delete;

    // Resets every field, keeps the owner, seeds the random generator from its token; the node is
    // not read. 0.
    int Load(Bicho* dueno, const NodoMsb* nodo);
    // The container that a mission lists the owner inside; entered at activation.
    void SetBicho(Bicho* contenedor);
    // The entity's first activation: enters a pending container, then tells owner and container.
    void Update();
    // After a saved game is loaded: finds the occupant record again and tells owner and container;
    // the saved place and facing stand.
    void UpdateAproximacion();
    void MarcaFin() { fin = 1; }

    // Gets into the container's compartment; false (nothing lasting changed) without a loaded
    // compartment or a free place.
    bool Start(Bicho* contenedor, bool colocadoDentro);
    // Gets out with an exit mode (0 crouched, 1 on foot, 2 swimming, 3 diving, 4 swimming with a
    // random final facing). False for a mode outside 0..4, or when no exit was found (the owner
    // stays inside with its owner state back). SetModo2 stores the final angle first, for one exit.
    bool SetModo(int32_t modo, bool anima);
    bool SetModo2(int32_t modo, uint32_t anguloFinal, bool anima);
    // Ends an animated exit; called when the exit animation ends.
    void Termina();
    // Drops a running exit attempt.
    void Cancela(bool mantieneEstado);
    // While the owner works a gun from inside: back into the lists outside the mask, and out again.
    void SuspendFlags(int32_t mascara);
    void RestoreFlags();

    // Where the owner would get out now, by the ground under the container (water: swimming; land:
    // on foot); 0 when found, 1 otherwise. Nothing changes.
    int GetPosAproximacion(float punto[3], PoligonoSuelo*& poligono) const;
    // The candidate exit point beside the container's volume for an extra angle; false when an
    // argument is missing or a volume kind does not fit.
    static bool GetPuntoSalida(const Bicho* contenedor, const Bicho* dueno, const OcupanteHabitaculo* o, float punto[3],
                               uint32_t* angulo, uint32_t anguloExtra);

    // Active byte; when set the finished mark, the owner, a 40-byte block of masks, flags, owner
    // states, kind, forced angle, mode and inside flag, then the random generator.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    uint8_t activo = 0;
    uint8_t fin = 0;
    Bicho* dueno = nullptr;
    OcupanteHabitaculo* ocupanteHab = nullptr;
    int32_t listasQuitadas = 0;
    int32_t listasExtra = 0;
    uint8_t conductor = 0;
    uint8_t saliendo = 0;
    uint8_t listasSuspendidas = 0;
    int32_t estadoGuardado = 0;
    int32_t estadoSalida = 0;
    int32_t tipoMovimiento = 0;
    uint32_t anguloForzado = 0;
    uint8_t hayAnguloForzado = 0;
    int32_t modo = 0;
    int32_t dentro = 0;
    uint8_t colocadoDentro = 0;
    Bicho* contenedorPendiente = nullptr;
    Aleatorio aleatorio;

private:
    void Reset();
    Bicho* Contenedor() const;
    bool TieneOcupante() const;
    bool Sale(int32_t estado, int32_t tipo, bool anima);
    bool SaleAnimada(bool anima);
    bool PruebaAnimada(const ModoSalida& fila, bool anima);
    bool BuscaSalida(bool alternativas, bool soloAlternativas);
    bool SalePorDefecto();
    bool SalePorFuera();
    bool SalePorParada();
    bool SalePorPuntoGuardado();
    bool SalePorBusqueda();
    bool SalePorPunto(float punto[3], uint32_t angulo);
    bool GetPosSalida(float punto[3], PoligonoSuelo** poligono, uint32_t* angulo, int32_t estado, int32_t tipo) const;
    bool TestPosSalida(float punto[3], PoligonoSuelo** poligono, int32_t estado, int32_t tipo) const;
    bool Completa(const float punto[3], PoligonoSuelo* poligono, uint32_t angulo);
    void Coloca(const float punto[3], PoligonoSuelo* poligono, uint32_t angulo, int32_t estado);
    void SetEstadoDueno(int32_t estado);
    bool AceptaMotor(int32_t estado, const float punto[3], PoligonoSuelo* poligono) const;
    void Avisa(int32_t evento);
};
