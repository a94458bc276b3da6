// What the behaviours of boardable vehicles share: the speeds and turning rate, the impact receiver,
// the animation, passengers' and engine managers, the kind-specific record, the driver and the
// pieces of their saved block.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Vehiculos/GestorAnimVehiculo.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"
#include "Juego/Vehiculos/GestorPasajeros.h"
#include "Juego/Vehiculos/ReceptorImpactos.h"

#include <cstdint>
#include <memory>
#include <vector>

struct OcupanteHabitaculo;

class ComporVehiculo : public Compor {
public:
    // The messages every boardable vehicle answers; each vehicle adds its own.
    enum Evento : int32_t {
        EV_IMPACTO = 5,
        EV_IR_A = 7,
        EV_PARA = 9,
        EV_CONTROL_DIRECTO = 16,
        EV_TECLAS = 17,
        EV_FIN_CONTROL = 18,
        EV_RUTA = 19,
        EV_CONDUCTOR = 20,
        EV_SALE_CONDUCTOR = 21,
        EV_REPARADO = 30,
        EV_SUBE = 32,
        EV_SUBE_CANCELA = 33,
        EV_SUBE_B = 34,
        EV_BAJA = 35,
    };
    // Wake points a side and list.
    static constexpr uint32_t kMaxPuntosEstela = 64;
    // Degrees to a binary angle.
    static constexpr double kGradosABinario = 11930464.711111112;

    void Libera() override;
    void QuitaBicho() override;

    // The binary angle of a turning speed in degrees, truncated to 32 bits.
    static uint32_t GiroDeGrados(float grados);
    // Whether the engine is in one of its three moving states.
    bool Moviendose() const;

    float normal = 0, rapida = 0, superRapida = 0;
    uint32_t giro = 0;
    uint8_t manual = 0;
    int32_t modoVelocidad = 0;
    int32_t tipoReceptor = 0;
    std::unique_ptr<ReceptorImpactos> receptor;
    std::unique_ptr<GestorAnimVehiculo> anim;
    float ultimaPos[3] = {};
    uint32_t ultimoAngulo = 0;
    std::unique_ptr<GestorPasajeros> pasajeros;
    GestorEstadosVehiculo estados;
    int32_t cuentaPeticion = 0;
    int32_t ticksPeticion = 0;
    uint8_t peticion = 0;
    // True: a pending request falls to ST_MOVIENDOSE; false: to ST_MOVIENDOSE_RAPIDO.
    uint8_t bajaAMoviendose = 0;
    uint8_t operativo = 0;
    int32_t estadoRecordado = 0;
    // The kind-specific record: the sub-kind; flagB moving (and on a boat flagA takeable).
    DatosEspecificos datos;
    uint8_t cuentaReposoActiva = 0;
    int32_t cuentaReposo = 0;
    uint8_t enReposo = 0;
    uint8_t estropeado = 0;
    uint8_t atrasRecordado = 0;
    // Still tests before the model is told the vehicle is at rest.
    static constexpr int32_t kCuentaReposoVehiculo = 6;

protected:
    // Whether a driver getting in and out starts and stops the engine (messages 20 and 21).
    enum Arranque { SIN_ARRANQUE, ARRANQUE_SANO, ARRANQUE_SIEMPRE };
    // The driving orders: go to, stop and route codes, which a broken vehicle does not take; with
    // `arranque` also the driver getting in (ARRANQUE_SANO: unless broken) and out. False for any
    // other message.
    bool MensajeConduccion(int32_t evento, intptr_t parametro, Arranque arranque);
    // Direct control taken, its keys (not while broken) and its end; repaired. False for any other
    // message.
    bool MensajeControlDirecto(int32_t evento, intptr_t parametro);
    // The vehicle's own answers to the driving messages.
    virtual void IrA(const int32_t* registro) { IrAVehiculo(registro); }
    virtual void Para() {}
    virtual void Teclas(const uint8_t*) {}
    virtual void Ruta(int32_t codigo) { RutaVehiculo(codigo); }

    // Drops the receiver and the managers.
    virtual void LiberaPartes();
    // Drops the parts and resets the engine states and every shared field.
    void LimpiaVehiculo();
    // The entity lets go of the kind-specific record when it still points at this one.
    void SueltaTipo();
    OcupanteHabitaculo* Conductor() const;
    // Links the owned parts among themselves and to the entity after a load.
    void EnlazaCargado();
    // The speeds, the impact receiver and the three managers of the parameters; the name of the
    // first missing or wrong one, or null.
    // Without conAnim the GESTOR_ANIMACIONES section is left to the caller.
    const char* LeePartes(const NodoMsb* p, bool conAnim = true);
    // A drive to the destination record's point at its speed mode, unless someone boards or jumps
    // off or the engine shuts down.
    void IrAVehiculo(const int32_t* registro);
    // The route's codes: drive, drive fast, idle, pause and resume.
    void RutaVehiculo(int32_t codigo);
    // The deferred engine request's countdown.
    void PeticionVehiculo();
    // The rest countdown: the model hears of rest only after kCuentaReposoVehiculo still tests.
    void CuentaReposo(bool ahora);
    // A tick's rest test, counted by CuentaReposo: the entity where it stood last tick, the
    // animation, the passengers and the engine at rest, and `ademas`.
    void ReposoVehiculo(bool ademas);
    // The end of a description's reading: the parts of LeePartes, the vehicle working. 1, released
    // and told on the error stream under the class's name, when a part is missing or wrong.
    int AcabaInit(const NodoMsb* p, const char* clase);
    // The entity becomes this vehicle with the given trace value, and the parts follow it.
    int EnlazaBicho(Bicho* dueno, int32_t valorTraza);
    // The passenger manager takes the vehicle with the animation manager that hears of its comings
    // and goings.
    virtual int EnlazaPasajeros(Bicho* dueno);
    // The driver's forward or backward drive animation, where its seat shows it.
    void ConductorAnima(OcupanteHabitaculo* c, bool atras);
    // Shows the driver the direction of the motor's speed once it changes; `atrasMostrado` keeps the
    // one shown.
    void AnimacionConduccion(OcupanteHabitaculo* c, uint8_t& atrasMostrado, bool moviendose);
    // A driving tick: while the motor moves the driver shows its direction; once it stops after
    // moving, the engine idles and the driver's animation goes back to forward.
    void ConduccionTick(OcupanteHabitaculo* c, bool mueve, bool railes, uint8_t& atrasMostrado);
    // The direct-control keys' movement bits: forward 1, backward 2, turning one way 4, the other 8.
    static int32_t BitsTeclasVehiculo(const uint8_t* t);
    // A key press while no request waits asks for the speed mode's state at once, or, leaving a
    // faster state whose key is up, for the slower one after ticksPeticion ticks.
    void PeticionTeclas(const uint8_t* t);

    // Pieces of the saved block. The tag that opens and closes it.
    static bool SerializaEtiqueta(int grabar, StreamGrabacion* s, const char* tag);
    // The three speeds, the turning speed and the manual byte.
    void SerializaVelocidades(int grabar, StreamGrabacion* s);
    // The deferred engine request, the working byte, the vehicle's own end byte (sinking or being
    // destroyed) and the remembered engine state.
    void SerializaPeticion(int grabar, StreamGrabacion* s, uint8_t& fin);
    // The rest countdown.
    void SerializaReposo(int grabar, StreamGrabacion* s);
    // The speed mode and receiver kind checked, then the animation manager behind its presence word.
    bool SerializaAnim(int grabar, StreamGrabacion* s);
    // The last place and heading, the passengers' manager and the engine states.
    bool SerializaPasajeros(int grabar, StreamGrabacion* s);
    // The two wake point lists of the counts given, each behind its presence word.
    static bool SerializaPuntos(int grabar, StreamGrabacion* s, uint32_t numIzq, uint32_t numDer,
                                std::vector<float>& izq, std::vector<float>& der);
    // One side's wake: the forward points then the backward ones, or none unless both lists are
    // there with the same number of points.
    static void LeeLadoEstela(const NodoMsb* p, const char* avanzar, const char* retroceder,
                              std::vector<float>& puntos);
    // Links a loaded block, saves the receiver and the closing tag; a failed block leaves the
    // behaviour released. The block's result.
    int CierraBloque(int grabar, StreamGrabacion* s, const char* tag, bool ok);
};

// The engine state of a speed mode's drive.
int32_t EstadoModoVehiculo(int32_t modo);
bool EsEstadoMotorVehiculo(int32_t e);
// The kind-specific record as saved: sub-kind, two flags, 24 bytes led by the position, a name
// presence byte (and a 32-byte name this record does not keep), a last byte.
int SerializaDatosVehiculo(int grabar, DatosEspecificos& d, StreamGrabacion* s);
// A presence word: 0 or 1.
bool PresenciaVehiculo(int grabar, bool hay, uint32_t& palabra, StreamGrabacion* s);
