// The path follower: walks its owner along one leg by giving the owner's motor one order per leg
// entry and waiting, tick by tick, for the motor to report each done or failed.
#pragma once

#include <cstdint>
#include <vector>

class AristaPoligono;
class Bicho;
class PoligonoSuelo;
struct NodoCamino;
struct SegmentoTramo;
class StreamGrabacion;
class TramoCamino;

class RefinadorCamino {
public:
    enum : int32_t { PARADO = 0, SIGUIENDO = 1, LLEGADO = 2, FALLIDO = 3, REPLANIFICAR = 4 };
    // A character that moves crouched (its posture steps crouch rather than stand).
    static constexpr uint32_t kPersonajeAgachado = 0x80;
    // Sent to an interior door as a character starts through it.
    static constexpr int32_t kEventoPasoPuerta = 142;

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
    // The floor polygon of the interior door being passed, or null.
    PoligonoSuelo* GetPuertaPoligono() const;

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
    // The step flags.
    uint8_t terminado = 0;
    uint8_t pasoPosturaPendiente = 0;
    uint8_t cambioPosturaEnCurso = 0;
    uint8_t recalculaVelocidad = 0;
    uint8_t cambioPosturaHecho = 0;
    uint8_t levantarseDado = 0;
    int32_t tipoPostura = 0;
    uint8_t entregado = 0;
    // The mode flags, from the start's mode word.
    uint8_t sinTransiciones = 0;
    uint8_t puntosPostura = 0;
    uint8_t modoAgachado = 0;
    uint8_t giroPrimero = 0;
    uint8_t sinUsoObjetos = 0;
    uint8_t rata = 0;
    uint8_t modo3D = 0;
    int32_t transfersPendientes = 0;
    int32_t ultimoTransfer = -1;
    // The interior door being passed: its step (1 to 5) and the door.
    uint8_t pasoPuerta = 0;
    int32_t fasePuerta = 0;
    Bicho* puerta = nullptr;
    uint8_t movimientoEspecial = 0;
    uint8_t velocidadAgachadoTras = 0;
    float puntosManiobra[2][3] = {};
    uint8_t asentarSalto = 0;
    uint8_t escalaUsada = 0;
    // The depth line: start distance, start height, slope.
    float lineaProfundidad[3] = {};
    uint32_t palabraLibre = 0;
    float posInicio[3] = {};
    // The depth profile: pairs {distance, height}.
    std::vector<float> perfil;
    uint32_t indiceObjetivoPerfil = 0;
    int32_t indicePerfil = 0;
    AristaPoligono* aristaEntrada = nullptr;
    AristaPoligono* aristaSalida = nullptr;
    float puntoEntrada[3] = {};
    float puntoSalida[3] = {};
    float puntoCerca[3] = {};
    float puntoLejos[3] = {};

    uint32_t GetNumPerfil() const { return uint32_t(perfil.size() / 2); }
    // The depth profile of the leg: pair 0 at its start, one pair per entry point, the last at its
    // end, each {distance along the points, height}; false without a leg.
    bool ConstruyePerfil();
    // The depth line from pair k toward the pair seen highest from it (that pair becomes the target
    // index); nothing at or past the last pair.
    void LineaProfundidad(uint32_t k);
    // The depth line's height at the current profile index; 0 outside three-dimensional mode.
    float AlturaPerfil() const;
    // A diver's target height: the depth line's, at least 0.3 above the point.
    float AlturaBuceo(const float punto[3]) const;

private:
    // Clears active, finished and the step flags of postures, doors, hops, ladders and speeds.
    void LimpiaPasos();
    // The owner lets go of what it uses and holds the leg's next transfer door after the last one.
    void ReservaTransfer();
    uint32_t Flags() const;
    // Gives the order of the next entry, a posture change or the stand-up after a crouch-only
    // polygon; false when the step cannot be taken.
    bool SiguientePaso();
    bool PasoSegmento(uint32_t n);
    bool PasoAndando(uint32_t n);
    // The passages: ladders, transfer doors, hops, cliff jumps; false when the step cannot be
    // taken.
    bool PasoEspecial(uint32_t n);
    void UltimoPaso();
    // Sets the posture step of the entry pending and walks to its point (the jump's first point for
    // kind 1, from the end entry's edge); false without an edge for the jump.
    bool PideCambioPostura(const NodoCamino& n, const SegmentoTramo* e);
    // The pending posture kind: 0 swim, 1 headfirst jump, 2 stand (crouch for a crouching
    // character), 3 crouch.
    void PasoPostura();
    void OrdenMover(const float punto[3], PoligonoSuelo* poligono);
    // Along a leg entry across the edge into the polygon, toward mira for the bend: straight round
    // the standing obstacles when the polygon walked from has them.
    void OrdenArista(const PoligonoSuelo* desde, const float punto[3], PoligonoSuelo* poligono, AristaPoligono* arista,
                     const float mira[3]);
    // The interior door standing on the polygon: sent the passage event, it must be at rest or
    // turning; the passage then waits for it to open and crosses from the near side to the far
    // side in three walks. False when there is no such door.
    bool IniciaPuerta(PoligonoSuelo* poligono);
    void PasoPuerta();
    // The passage ends; a failure ends following.
    void TerminaPuerta(bool fallo);
    // After a hop: the body placed on the floor at the hop's end point.
    void AsientaSalto();
    int32_t EstadoDeMotor();
};
