// The motor: the movement engine of an entity. Every order that moves an entity goes through one
// of its virtual operations; an operation that does not apply to a motor's class does nothing and
// answers its neutral value, so any operation may be called on any motor.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Motores/PasoMotor.h"

#include <cstdint>
#include <vector>

class Bicho;
class Cable;
class Explosion;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;
class VolColision;
class ZonaAvisoAtropello;
class ZonaForma;

// The words of an operation whose arguments only the pedestrian motor reads.
struct ArgsMotor {
    // Words a caller does not fill are zero. The type is an integer wide enough to carry a
    // pointer, so one array can hold numbers and objects alike.
    intptr_t v[6] = {};
};

// The operations of the pedestrian families, in table order: the base does nothing with them and
// answers 0; each is X(Name).
#define KSTV_OPERACIONES_MOTOR_GENERICAS(X)                                                                            \
    X(IrA)                                                                                                             \
    X(IrAExt)                                                                                                          \
    X(AvanzarA)                                                                                                        \
    X(AvanzarAExt)                                                                                                     \
    X(GirarHacia)                                                                                                      \
    X(GirarHaciaExt)                                                                                                   \
    X(SetRutaRail)                                                                                                     \
    X(SetRutaRailDesdePunto)                                                                                           \
    X(IrAPosicionRuta)                                                                                                 \
    X(CambiaRail)                                                                                                      \
    X(UsarPuerta)                                                                                                      \
    X(StopB)                                                                                                           \
    X(UsarEscala)                                                                                                      \
    X(CogerMuro)                                                                                                       \
    X(SubirEscalaDesdeAbajo)                                                                                           \
    X(SubirEscala)                                                                                                     \
    X(BajarEscala)                                                                                                     \
    X(SalirEscala)                                                                                                     \
    X(Encaramarse)                                                                                                     \
    X(CogerGancho)                                                                                                     \
    X(SubirGancho)                                                                                                     \
    X(BajarGancho)                                                                                                     \
    X(SalirGancho)                                                                                                     \
    X(Accion36)                                                                                                        \
    X(SaltitoA)                                                                                                        \
    X(PegarseFachada)                                                                                                  \
    X(PegarseFachadaB)                                                                                                 \
    X(SubirEscalaPorValla)                                                                                             \
    X(MoverEnFachada)                                                                                                  \
    X(MoverEnFachadaB)                                                                                                 \
    X(CambioFachada)                                                                                                   \
    X(CambioFachadaB)                                                                                                  \
    X(VentanaDesdeFachada)                                                                                             \
    X(VallaDesdeFachada)                                                                                               \
    X(CableDesdeFachada)                                                                                               \
    X(SalirFachadaPorArriba)                                                                                           \
    X(UsarTransfer)                                                                                                    \
    X(AsomarseVentana)                                                                                                 \
    X(BarraAVentana)                                                                                                   \
    X(SaltarValla)                                                                                                     \
    X(AnulaEsquinaFachada)                                                                                             \
    X(CompletaEsquinaFachada)                                                                                          \
    X(SalirActividad)                                                                                                  \
    X(IrAAlturaVentana)                                                                                                \
    X(UsarVentana)                                                                                                     \
    X(EntrarEnAgua)                                                                                                    \
    X(SaltarPorVentana)                                                                                                \
    X(VentanaAccionA)                                                                                                  \
    X(VentanaAccionB)                                                                                                  \
    X(VentanaAccionC)                                                                                                  \
    X(VentanaAccionD)                                                                                                  \
    X(VentanaAccionE)                                                                                                  \
    X(MirarPor)                                                                                                        \
    X(SalirActividad6)                                                                                                 \
    X(Actividad6Accion)                                                                                                \
    X(VentanaAccionF)                                                                                                  \
    X(VentanaAccionH)                                                                                                  \
    X(BarraAPoste)                                                                                                     \
    X(IniciaEstado43)                                                                                                  \
    X(TerminaEstado43)                                                                                                 \
    X(Accion74)                                                                                                        \
    X(SaltarDeTrampolin)                                                                                               \
    X(Congelar)                                                                                                        \
    X(Accion77)                                                                                                        \
    X(SaltarBaranda)                                                                                                   \
    X(Accion79)                                                                                                        \
    X(Accion80)                                                                                                        \
    X(TirarseDeCabeza)                                                                                                 \
    X(DeCabezaSobreBicho)                                                                                              \
    X(DeCabezaExt)                                                                                                     \
    X(ColgarseDesdeAcceso)                                                                                             \
    X(ColgarseDeCable)                                                                                                 \
    X(SubirACableDesdeAcceso)                                                                                          \
    X(MoverEnBarraA)                                                                                                   \
    X(MoverEnBarraB)                                                                                                   \
    X(SoltarBarra)                                                                                                     \
    X(Accion90)                                                                                                        \
    X(PegarseAPared)                                                                                                   \
    X(TerminaActividad7)                                                                                               \
    X(Actividad7Accion)                                                                                                \
    X(CogerPoste)                                                                                                      \
    X(SubirPoste)                                                                                                      \
    X(BajarPoste)                                                                                                      \
    X(SoltarPoste)                                                                                                     \
    X(PosteAccion)                                                                                                     \
    X(SalirPoste)                                                                                                      \
    X(AccionArista)                                                                                                    \
    X(AristaCruzar)                                                                                                    \
    X(AristaVolver)                                                                                                    \
    X(AristaSalir)                                                                                                     \
    X(UsarTransferPoligono)                                                                                            \
    X(PlayAnimacion)                                                                                                   \
    X(PlayAnimacionEstado)                                                                                             \
    X(Accion110)                                                                                                       \
    X(Accion111)                                                                                                       \
    X(Accion112)                                                                                                       \
    X(Accion113)                                                                                                       \
    X(Accion114)                                                                                                       \
    X(CambiaEstadoBicho1)                                                                                              \
    X(CambiaEstadoBicho1En)                                                                                            \
    X(CambiaEstadoBicho11)                                                                                             \
    X(CambiaEstadoBicho11En)                                                                                           \
    X(Accion119)                                                                                                       \
    X(SetDobleFlag)                                                                                                    \
    X(IsDobleFlag)                                                                                                     \
    X(Accion122)                                                                                                       \
    X(Accion123)                                                                                                       \
    X(SetPostura)                                                                                                      \
    X(SetParam236)                                                                                                     \
    X(Girar)                                                                                                           \
    X(GirarHaciaSentado)                                                                                               \
    X(GirarLlevado)                                                                                                    \
    X(Accion140)                                                                                                       \
    X(Accion143)                                                                                                       \
    X(Accion144)                                                                                                       \
    X(Accion145)                                                                                                       \
    X(MoverEnFachadaDir)                                                                                               \
    X(Accion147)                                                                                                       \
    X(Accion148)                                                                                                       \
    X(Accion149)                                                                                                       \
    X(UpdateAnimador)                                                                                                  \
    X(IsEstadoInterrumpible)                                                                                           \
    X(IsEstadoFlag7)                                                                                                   \
    X(TropezarCable)                                                                                                   \
    X(Accion166)                                                                                                       \
    X(Test169)                                                                                                         \
    X(FindPoligonoAccion)                                                                                              \
    X(FindPoligonoEn)                                                                                                  \
    X(PuedeEstadoBicho1)                                                                                               \
    X(PuedeEstadoBicho11)                                                                                              \
    X(Test175)                                                                                                         \
    X(Test176)                                                                                                         \
    X(PuedeAccion)                                                                                                     \
    X(GetNombreAnimacionActual)                                                                                        \
    X(IsCongelado)                                                                                                     \
    X(IsEstadoFlag3)                                                                                                   \
    X(Test182)                                                                                                         \
    X(IsParadoEnSuelo)                                                                                                 \
    X(Test184)                                                                                                         \
    X(Test185)                                                                                                         \
    X(Test186)                                                                                                         \
    X(IsEstado21)                                                                                                      \
    X(Accion188)                                                                                                       \
    X(IsEnBarra)                                                                                                       \
    X(IsEnActividad6)                                                                                                  \
    X(IsEstadoFlag2)                                                                                                   \
    X(IsEstadoFlag8)                                                                                                   \
    X(Test196)                                                                                                         \
    X(GetTickMarca)                                                                                                    \
    X(SetTickMarca)                                                                                                    \
    X(Test200)                                                                                                         \
    X(Accion204)

// One impact that reached the owner this tick, copied from the explosion's record.
struct ImpactoMotor {
    // Copied from the explosion, so the record does not depend on the explosion still existing
    // when it is read.
    float radio = 0;
    // The raw four bytes of the explosion's alcanceVertical, not a converted number; saved in the
    // same form.
    uint32_t palabra2 = 0;
    float pos[3] = {};
    // Not owned; it is written to the save as a sector reference rather than as an address.
    PoligonoSuelo* poligono = nullptr;
    // The first word takes the explosion's tipo and the second stays zero. After a load both are
    // zero, so logic that needs them must run before saving.
    uint32_t extra[2] = {}; // not saved
    uint8_t tipo = 0;       // 0 through the collision volume, 1 through the attached volume
};

// Holds what the motors share: the link to an owner, the lists of what touched it in a tick, the
// direct control words and the saved form. Init or SetBicho attaches it, Tick runs once per tick
// and empties the lists, and Release detaches it. The base computes no movement: its step and
// collision operations are hooks that derived motors override, and TestChoqueBichos and
// SetFlagsMovimiento call them. The motor owns its warning zones and special volumes, while the
// owner and contacts are plain pointers.
class Motor {
public:
    // Motor flags.
    static constexpr int32_t kActivo = 0x1;
    static constexpr int32_t kDesactivado = 0x2;
    // Set by IniciaControlDirecto and cleared by TestAndClearFlag10. While it is off, Tick does
    // not count down the held turn.
    static constexpr int32_t kControlDirecto = 0x10;
    // Set exactly when zonasAviso holds an object to be deleted by the motor. It is written with
    // the other flags but dropped on loading, since the zones have their own presence word.
    static constexpr int32_t kZonasAviso = 0x40;
    // Order states.
    enum : int32_t { ESTADO_INACTIVO = 0, ESTADO_EN_CURSO = 1, ESTADO_HECHO = 2, ESTADO_FALLIDO = 3 };
    // The last push test after reset and load.
    static constexpr int32_t kUltimoEmpujeInicial = 69;
    // A starting capacity for each contact list, not a limit: a ninth contact just makes the
    // vector grow.
    static constexpr size_t kContactosReservados = 8;

    Motor();
    // Copying is forbidden because two motors would hold the same raw zones and volumes and both
    // would delete them.
    Motor(const Motor&) = delete;
    Motor& operator=(const Motor&) = delete;
    // Virtual, so that deleting a derived motor through a Motor pointer also runs the derived
    // destructor.
    virtual ~Motor();

    // Attaches to the owner, reads the warning zones and the collision bytes; 0, or 1 without
    // an owner.
    virtual int Init(NodoMsb* nodo, Bicho* dueno);
    // Replaces the owner: releases the current one, resets the state and attaches. Answers 1 and
    // stays detached for a null entity. Used without Init, it leaves both collision bytes at zero
    // and loads no warning zones.
    virtual int SetBicho(Bicho* dueno);
    // May be called repeatedly; an unattached motor has nothing to release. SetBicho calls it
    // before attaching, so an override is also run on each change of owner.
    virtual int Release();
    // An override that does not call the base version also has to shift the positions, count down
    // and empty the per-tick lists, or contacts pile up from tick to tick.
    virtual void Tick();
    // The base itself only sets ESTADO_INACTIVO, on reset and on attaching, or restores a saved
    // value; moving through the other states is left to derived motors.
    virtual int32_t GetEstado() { return estado; }
    virtual void SetModoVelocidad(float) {}
    virtual void SetDestinoVehiculo(const float*, float, int) {}
    virtual void SetDestinoVehiculoB(const float*, float) {}
    virtual void IrAPunto(const float*) {}
    virtual void IrAPuntoConVelocidad(const float*, float) {}
    virtual void EntraPoligonoEspecial(void*) {}
    virtual void Stop() {}
    // Its neutral answer is 1, unlike the generic operations generated further down, which answer
    // 0. That is why it is declared by hand and not through the list.
    virtual intptr_t SalirFachada(const ArgsMotor&) { return 1; }
    virtual void GuardaPortador() {}
    virtual void Accion104(int32_t) {}
    // The owner's carrying state: 0 a body on the shoulder, 1 dragged, 2 an object, 4 a barrel, 5
    // a body in the water.
    virtual void IniciaTransporte(Bicho*, int32_t) {}
    // False is the neutral answer here: the base has taken no destination, so a caller must not
    // wait for an arrival.
    virtual bool SetDestino(PoligonoSuelo*, const float*, uint32_t, int, int) { return false; }
    virtual bool SetDestinoB(PoligonoSuelo*, const float*, uint32_t, int) { return false; }
    virtual void SetFlag279(int32_t) {}
    // Converts degrees to the motor's angle unit and passes them to SetVelocidadGiro. Override
    // that one and both entries work.
    virtual void SetVelocidadGiroGrados(float grados);
    // Takes an angle already in the motor's unit, where 0x40000000 is 90 degrees and a full turn
    // wraps the 32 bits.
    virtual void SetVelocidadGiro(uint32_t) {}
    virtual void GirarA(uint32_t) {}
    // The walk variation of a pedestrian (its index in the variations' table).
    virtual void SetVariacionAndar(int32_t) {}
    // A logical posture's physical state for the owner (1 standing, 11 crouched, 17 lying...),
    // with the thing it is used with: PidePostura animates the change, PonPostura applies it at once.
    virtual void PidePostura(int32_t, Bicho*) {}
    virtual void PonPostura(int32_t, Bicho*) {}
    virtual void Pausar() {}
    virtual void Reanudar() {}
    // SetVelocidadVehiculoB ends here too, with its last two floats at zero.
    virtual bool SetVelocidadVehiculo(uint32_t, float, float, float, float) { return false; }
    // The same order with the arguments rearranged: the word comes last and two values are left
    // out.
    virtual bool SetVelocidadVehiculoB(float a, float b, uint32_t c);
    // Ends direct control and tells whether it was on, so a caller can do its closing work only
    // once.
    virtual bool TestAndClearFlag10();
    virtual void Parar() {}
    virtual void Desactivar() {}
    // Puts the model's body joints straight again.
    virtual void ReseteaArticulaciones() {}
    virtual void RecibeEmpujeDe(Bicho*, float) {}
    virtual void RecibeEmpujeInverso(Bicho*, float) {}
    // The destruction test in TestChoqueBichos requires a speed above zero. A motor that keeps
    // this neutral 0 therefore destroys nothing, even with its destruye byte set.
    virtual float GetVelocidad() { return 0; }
    // Returns a pointer, in the base to a shared constant zero vector, never null. The destruction
    // test reads components 0 and 1 as the direction of movement.
    virtual const float* GetVectorVelocidad();
    // The caller provides the room: the base writes two components and accepts null.
    virtual void GetVectorAvance(float* salida);
    virtual float GetVelocidadMax() { return 0; }
    virtual float GetVelocidadTope() { return 0; }
    virtual float GetAceleracion() { return 0; }
    // The result goes through the pointer. The base writes 0 and ignores null, and the two angle
    // queries below behave the same.
    virtual void GetRumboObjetivo(uint32_t* salida);
    virtual void GetAnguloA(uint32_t* salida);
    virtual void GetAnguloB(uint32_t* salida);
    virtual Bicho* GetBichoVinculado() { return nullptr; }
    virtual float GetPosicionEnRuta() { return 0; }
    virtual int32_t GetNumPuntos() { return 0; }
    virtual Bicho* GetEscala() { return nullptr; }
    virtual Bicho* GetGancho() { return nullptr; }
    // A drop from the air 500 above the point toward its floor polygon.
    virtual void DescenderEnParacaidas(const float*, PoligonoSuelo*) {}
    // Under water into another scenario at the point, or up from a dive into one; false, with
    // nothing started, when the motor finds no polygon there.
    virtual bool SumergeAEscenario(const float*, int32_t, int32_t) { return false; }
    virtual bool EmergeAEscenario(const float*, int32_t) { return false; }
    // A diver rises to the water surface above it and stays there under water (a peek).
    virtual void SubirAqui() {}
    // The step of a descent into the motor's step record.
    virtual void CalculaDescenso() {}
    // One tick of direct steering: heading, speed, run.
    virtual void MoverEnDireccion(uint32_t, float, uint8_t) {}
    // The pad's order: the motor steers toward the direction by itself (heading, approach
    // distance, run).
    void AvanzaSegunPad(uint32_t rumbo, float distancia, uint8_t correr) { MoverEnDireccion(rumbo, distancia, correr); }
    // Clears a pending deferred abort unless the motor is disabled; whether it is disabled.
    virtual bool LimpiaAbortoPendiente() { return false; }
    // Here -1 stands for no value, since 0 could be taken for a real one.
    virtual int32_t GetValor288() { return -1; }
    virtual bool IsMovil() { return false; }
    virtual bool IsPausado() { return false; }
    // The cable the owner hangs from, none when it hangs from none.
    virtual Cable* GetBarra() { return nullptr; }
    // One of the few queries whose neutral answer is true: a motor has to override it to refuse
    // selection.
    virtual bool IsSeleccionable() { return true; }
    virtual bool IsEnPoligonoEspecial() { return false; }
    // The explosion shield of a walker, asked before an explosion reaches it; no motor shields.
    virtual bool Test171() { return false; }
    // TestChoqueBichos sends the pusher, its position and 1.1 times its step, right after
    // ResetVelocidad. It then reads GetPaso at once, so an override must have put the effect of
    // the push into that record by the time it returns.
    virtual void RecibeEmpuje(const EmpujeMotor&) {}
    // The common fallback: ResincronizaCarga, ColocaEnSuelo and ReponPosicion all lead here unless
    // overridden, so a motor that only needs to take its owner's place again can override this one
    // alone.
    virtual void Resincroniza() {}
    // After a saved game is loaded, once the wall segments stand: the motor takes up its owner's
    // restored place, by default as a re-synchronisation does.
    virtual void ResincronizaCarga() { Resincroniza(); }
    // Puts the owner on the floor at the point in the scenario (flag 0: as it stands); a motor
    // without a walk of its own takes the owner's place again.
    virtual void ColocaEnSuelo(const float*, int32_t, int32_t) { Resincroniza(); }
    // After the entity's activation: the point and scenario the owner starts from.
    virtual void ReponPosicion(const float*, int32_t) { Resincroniza(); }
    // The first start in the world, after the entity's activation re-synchronises the motor.
    virtual void Activa() {}
    virtual void UpdateGrafico() {}
    // Called once every object of a loaded game exists again.
    virtual void ResuelveReferencias() {}
    // An entity leaving the world: the motor keeps no pointer to it.
    virtual void OlvidaBicho(const Bicho*) {}
    // Serves both directions: a nonzero grabar writes, zero reads into a motor that is reset
    // first. Answers 0, or 1 on failure, and after a failure the motor is detached. An override
    // has to keep the sequence the same in both directions.
    virtual int Serializa(int grabar, StreamGrabacion* s);
    // Asks whether the step hits the body as if the body stood at the given position and angle.
    // TestChoqueBichos uses it to try the place a pushed body would move to before moving it.
    virtual bool TestColisionBicho(PasoMotor*, Bicho*, const float*, uint32_t) { return false; }
    // True when the owner's step stays blocked. It is more than a test: on the way it can send
    // destruction events and push another body out of the way.
    virtual bool TestChoqueBichos(PasoMotor* paso);
    // A plain query over the same list of bodies, with no pushes or events. It needs an owner with
    // a volume and answers false otherwise.
    virtual bool TestColisionBichos(PasoMotor* paso);
    // True when the owner's floor polygon has either of two flag bits; Tick hands the answer to
    // the animator as the model's in-water state.
    virtual bool GetMarcaAnimador();
    virtual void SetValorVehiculo(PoligonoSuelo*) {}
    // Null means that the motor has no step record. The push pass then cannot move the body and
    // treats it as an obstacle, even after it has received the push.
    virtual PasoMotor* GetPaso() { return nullptr; }
    virtual void AplicaGiro(PasoMotor*) {}
    // Commits a step that has already been validated. The push pass hands it a copy of the record
    // from GetPaso, not the record itself, so an override must not assume they are the same
    // object.
    virtual void AplicaPaso(PasoMotor*) {}
    // With the neutral false a pushed body never moves. The step is passed by a non-const pointer,
    // so an override may correct it, and the position and angle tested afterwards are the ones it
    // leaves.
    virtual bool ValidaPaso(PasoMotor*) { return false; }
    // Called on the pushed body just before RecibeEmpuje, so that its earlier movement is dropped
    // first.
    virtual void ResetVelocidad() {}
    // The pairwise test behind both body passes. While it answers false, TestColisionBichos finds
    // nothing and TestChoqueBichos never blocks, pushes or destroys.
    virtual bool TestColisionCon(PasoMotor*, Bicho*) { return false; }
    virtual bool TestPasoMapa(PasoMotor*) { return false; }
    // From here to OrdenModoB are the orders that SetFlagsMovimiento sends. They are called again
    // on each call whose bits ask for them, not only when the bits change; an override that cares
    // about the change can compare the Era and Es queries.
    virtual void OrdenAvanzar() {}
    virtual void OrdenRetroceder() {}
    virtual void OrdenGiroPositivo() {}
    virtual void OrdenGiroNegativo() {}
    virtual void OrdenAccionA() {}
    virtual void OrdenAccionB() {}
    // The two modes are sent before the movement, turn and action orders of the same word, so
    // those already run under the new mode.
    virtual void OrdenModoA() {}
    virtual void OrdenModoB() {}
    // The animation of the motor's current state; -1 when it plays none of its own.
    virtual int32_t GetAnimacionEstado() const { return -1; }
    virtual bool IsPoligonoTransitable(PoligonoSuelo*) { return false; }
    virtual bool TestVolumenMapa(VolColision*, const float*, PoligonoSuelo*, uint32_t) { return false; }

// Expands to one virtual operation per name, with the neutral body included. A name added to the
// list needs no more code in the base, and a derived motor overrides it with this same signature.
#define KSTV_X(Nombre)                                                                                                 \
    virtual intptr_t Nombre(const ArgsMotor&) { return 0; }
    // The expansion declares the operations in the order of the list, so reordering names there
    // reorders these declarations as well.
    KSTV_OPERACIONES_MOTOR_GENERICAS(KSTV_X)
#undef KSTV_X

    // The base's own operations.
    void ResetEstado();
    // Frees zones, contacts and special volumes but keeps the owner, the flags other than
    // kZonasAviso and the impacts. Release and a failed load both use it.
    void ReleaseColision();
    // Ignores null and, when there is an owner, entities whose collision type is higher than the
    // owner's. What is stored lasts until the next Tick.
    void AddContactoA(Bicho* b);
    void AddContactoB(Bicho* b);
    // Records an impact with tipo 0, while AddPuntoB records one with tipo 1; otherwise the two
    // are alike.
    void AddPuntoA(const Explosion& e);
    void AddPuntoB(const Explosion& e);
    // False when direct control was already on, in which case nothing is reset.
    bool IniciaControlDirecto();
    // Stores the order word and sends the matching orders. It does not check kControlDirecto, but
    // without that flag Tick leaves the held turn's counter standing still.
    void SetFlagsMovimiento(int32_t nuevos);
    // The Era queries read the previous order word and the Es queries the current one. Going from
    // 1 to 5, both EraAvanzar and EsAvanzar are true, while EsGiroPositivo is true and
    // EraGiroPositivo false: the turn has just begun. Comparing the whole field means that
    // opposite bits set together count as neither.
    bool EraAvanzar() const { return (flagsDirectosAnt & 3) == 1; }
    bool EsAvanzar() const { return (flagsDirectos & 3) == 1; }
    bool EraRetroceder() const { return (flagsDirectosAnt & 3) == 2; }
    bool EsRetroceder() const { return (flagsDirectos & 3) == 2; }
    bool EraGiroPositivo() const { return (flagsDirectosAnt & 0xC) == 4; }
    bool EsGiroPositivo() const { return (flagsDirectos & 0xC) == 4; }
    bool EraGiroNegativo() const { return (flagsDirectosAnt & 0xC) == 8; }
    bool EsGiroNegativo() const { return (flagsDirectos & 0xC) == 8; }
    bool EraAccionA() const { return (flagsDirectosAnt & 0x30) == 0x10; }
    bool EsAccionA() const { return (flagsDirectos & 0x30) == 0x10; }
    bool EraAccionB() const { return (flagsDirectosAnt & 0x30) == 0x20; }
    bool EsAccionB() const { return (flagsDirectos & 0x30) == 0x20; }
    // The modes are independent bits, so both can be on at once, unlike the paired directions
    // above.
    bool EraModoA() const { return flagsDirectosAnt & 0x40; }
    bool EsModoA() const { return flagsDirectos & 0x40; }
    bool EraModoB() const { return flagsDirectosAnt & 0x80; }
    bool EsModoB() const { return flagsDirectos & 0x80; }
    // True from a turn ordered within a tick of a reverse-only order until the turn order stops or
    // its countdown runs out.
    bool IsGiroSostenido() const { return giroSostenido != 0; }
    // The impacts and warning-zone part of the save; 0, or 1 on failure.
    int SerializaColision(int grabar, StreamGrabacion* s);
    Bicho* GetBicho() const { return dueno; }
    // The owner's partner: the victim of a close-combat blow, the character one is stuck to; null
    // clears it. Not saved; it reads null once the partner is gone.
    void SetPareja(Bicho* b);
    // The safe reference stores a general target pointer, and the cast is valid because SetPareja
    // links nothing but a Bicho.
    Bicho* GetPareja() const { return static_cast<Bicho*>(pareja.objetivo); }

    // The slides of a blocked step (DeslizamientoMotor.cpp).
    bool DeslizaPaso(PasoMotor* paso);
    // The filter is a plain function pointer, so it cannot carry captured state.
    bool TestColisionMovimiento(PasoMotor* paso, bool (*filtro)(const PoligonoSuelo*));
    bool AvanzaConColision(PasoMotor* paso);
    bool DeslizaCilindro(PasoMotor* paso, VolColision* volumen);
    bool DeslizaContorno(PasoMotor* paso, VolColision* volumen);
    // The bearing is passed by pointer, so the call can change the caller's value.
    void DesviaObstaculos(PasoMotor* paso, uint32_t direccion, uint32_t* rumbo);

    // 1 between a successful attachment and the release. It is also the first byte of the save and
    // decides whether anything follows it.
    uint8_t cargado = 0;
    int32_t estado = 0;
    // Zero keeps the entity out of other motors' push pass, so a motor that is to be pushed or
    // destroyed there needs another value.
    int32_t tipoMotor = 0;
    // Holds the k constants above. Zones must be freed before this is overwritten as a whole,
    // since kZonasAviso tells whether they are owned.
    int32_t flags = 0;
    // Both limits start just above zero and return to that value on reset; they are saved and
    // restored as they stand.
    float limiteAltura1 = 1e-6f;
    float limiteAltura2 = 1e-6f;
    // Goes down by one per Tick and stops at zero; a negative value is left alone.
    int32_t cuentaAtras = 0;
    // The owner's position one Tick earlier, so posActual minus this is the movement between the
    // two. Neither is updated while the owner has no floor polygon.
    float posAnterior[3] = {};
    float posActual[3] = {};
    // The owner can be destroyed by a collision with a motor whose destruye is set and which is
    // moving toward it.
    uint8_t destruible = 0;
    // The opposite role: the owner destroys destructible bodies it runs into while moving. Both
    // bytes come from the node in Init and are saved.
    uint8_t destruye = 0;
    uint8_t atropellaSiempre = 0;
    // A pedestrian this motor pushes is knocked over already above speed 1.6.
    uint8_t derribaAlEmpujar = 0;
    // Not owned. Null before the first attachment and after a reset, but still set after a
    // Release, so cargado, not this pointer, tells whether the motor is attached.
    Bicho* dueno = nullptr;
    // Cleared by a reset and not saved, so after a load it has to be set again by whoever needs
    // it.
    bool (*filtroPoligono)(const PoligonoSuelo*) = nullptr;
    std::vector<ImpactoMotor> impactos;
    // The collision stamp of the last push. While it equals the current stamp the motor may not
    // push again, which limits it to one push per stamp.
    int32_t ultimoEmpuje = kUltimoEmpujeInicial;
    // Owned while kZonasAviso is set; null when the node gave no zones or their loading failed.
    ZonaAvisoAtropello* zonasAviso = nullptr;
    // Plain pointers that the motor does not own or watch; they are dropped in each Tick and on
    // release. The second list follows the same rules.
    std::vector<Bicho*> contactosA;
    std::vector<Bicho*> contactosB;
    // Owned: emptying the list deletes the records, so a pointer to one must not be kept past the
    // next Tick.
    std::vector<ZonaForma*> volumenesEspeciales;
    // What flagsDirectos held before the last SetFlagsMovimiento, even if that call brought the
    // same word again.
    int32_t flagsDirectosAnt = 0;
    int32_t flagsDirectos = 0;
    // The tick of the call before the last. Together with tickCambio it tells how close two orders
    // came, whether or not the word changed between them.
    uint32_t tickCambioAnt = 0;
    uint32_t tickCambio = 0;
    uint8_t giroSostenido = 0;
    // Set to 2 by each turn order and lowered in Tick under direct control; reaching zero clears
    // giroSostenido. One Tick without a new turn order is thus tolerated, a second is not.
    uint32_t cuentaGiro = 0;
    // A linked reference and not a bare pointer, so it can be cleared from the partner's side.
    // ResetEstado does not touch it; only SetPareja changes it here.
    RefSegura pareja;

protected:
    // Empties the per-tick lists (impacts, contacts, special volumes).
    void VaciaListasTick();
    // Frees the zones and clears the flag.
    void LiberaZonas();
    // Deletes the records as well as emptying the list; calling it on an empty list does nothing.
    void VaciaVolumenesEspeciales();
};

// The current game tick and the collision stamp the motors' push passes compare with.
uint32_t GetTickJuego();
// Stays the same until AvanzaEstampaColision is called, and reads 0 when there is no world.
int32_t GetEstampaColision();
// Moves to the next stamp and returns it, which lets motors that have already pushed push again.
// Without a world it changes nothing and answers 0.
int32_t AvanzaEstampaColision();
