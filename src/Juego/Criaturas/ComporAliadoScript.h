// The crowd person's behaviour: its scripted steps (ACCIONES), the player's orders handed to them
// (message 4) and run in the action mode (4), the script a group starts on it (message 94) run in the
// script mode (2), its movement manager and animation player, the mode switch and the teleport order.
#pragma once

#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Criaturas/InstanciaScript.h"
#include "Juego/Criaturas/ParapetoChusma.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/VistaCompartida.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>
#include <memory>

class AccionScript;
struct RespuestaAlerta;
struct RegistroImpacto;
class AtencionChusma;
struct PasadaCampos;
class Aleatorio;
class Disparador;
class GestorMovimiento;
class Muerte;
class ReproductorAnim;
class Transfer;
class Vigilador;

class ComporAliadoScript : public Compor {
public:
    ComporAliadoScript();
    ~ComporAliadoScript() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // Reads the ACCIONES steps; 1 when a class is unknown, a step fails its Init or cannot be
    // listed (the steps read so far are released).
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override;
    void PostCargaPartida() override;
    void OnTeleporta() override;
    // The "CHUS" block: the person's fields, its components, the pending order, the steps by kind
    // and the active step's kind, between two tags. 1 on a bad kind, count, reference, mode or
    // pending order type; the behaviour is then inactive without components.
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Orders the behaviour handles itself or hands to a step.
    void RecibeOrden(const Orden& o);
    void EntregaOrdenAPaso(const Orden& o);
    void IniciaPaso(AccionScript* paso, const Orden& o);
    // Ends the action task: a running step gets Terminar(4).
    void TerminaTarea();
    void SetModo(int32_t m);
    void SetTareaAccion(int32_t t);
    // Ends the phase of every mode (all three phases become 0).
    void TerminaFase();
    // The next activity: the interrupted script's resumption, or the autonomous life.
    void DecideSiguiente();
    void IniciaAutonomo();
    // Ends the current task and starts that task of the autonomous mode.
    void IniciaTareaAutonoma(int32_t tarea);
    // Mode 1: the walk to the initial predefined position, or else the initial posture; the
    // entity's wounded bit mirrored into the mark word (0x40); then a wounded person starts dying,
    // a tied one lies tied, any other starts its autonomous life.
    void PrimerTick();
    static constexpr uint32_t kMarcaHerido = 0x40;
    void SetOpcionModelo(bool activa);

    // The script mode. Message 94: the script instance starts the group's script; when its result
    // says so the person decides its first instruction.
    void ArrancaScript(PeticionScript& peticion);
    // Task 1 of the script mode: the next tick decides.
    void ReiniciaScript();
    // Runs the script to its next waiting instruction (unless told to skip) and starts its task.
    void DecideScript();
    // The script resumes at its resumption point and the person walks back where it left it;
    // false without a program.
    bool ContinuaScript();
    void IrAPosScript(const PosMundo& p, bool correr, bool mitad, int32_t postura, uint32_t angulo);
    void IrAObjetoScript(Transfer* objeto, bool correr, bool mitad, int32_t postura);
    // Autonomous task 12: looks around, then walks back and resumes the script.
    void IniciaMirarFijo();
    // Order 26: places the person (or the carrier it rides in) at the order's point.
    int Teletransporta(const Orden& o);
    int TeletransportaVehiculo(Bicho* vehiculo, const Orden& o);
    // The autonomous combat: defending in place (posture, turn, watch, aim and fire at what the
    // attention chose), walking to a window post, attacking and investigating.
    void IniciaDefensa(int32_t postura);
    void DefiendeHacia(uint32_t angulo);
    void IniciaPuesto(Bicho* puestoNuevo, bool correr);
    // Order 142 while manning a post: the person watches that point from the window; false
    // without a post.
    bool VigilaDesdePuesto(const PosMundo& punto);
    void IniciaAtaque(const Objetivo& objetivo);
    void IniciaInvestiga(const PosMundo& p);
    // Task 1 of the autonomous mode: a combatant attacks an enemy and investigates a hit or a noise.
    void DecideAutonomo();

    // The reactions: the messages other than orders and scripts, a hit (judged by death on the
    // next tick), a stun (146) or push (153) and its tick, and the civilian's flight from a
    // vehicle's warning (160, the first at once and then every sixth).
    void MensajeReaccion(int32_t evento, intptr_t parametro);
    // Message 81: the target of the defence, post or attack being carried out (kind 3 an entity,
    // 4 a handling point); empty in any other task.
    void DescribeObjetivo(RespuestaAlerta& consulta);
    // Messages 150 to 152: a weapon handed over, taken or moved goes to the shooter and the weapon
    // is judged again next tick; a costume handed over or taken marks a person that may disguise
    // itself.
    void CambiaObjeto(int32_t evento, Bicho* item);
    // Messages 197 and 201 (picked up: hidden, following the carrier's animation) and 198 and 202
    // (put down: shown again, lying tied); a person out of action hands them to death.
    void Transporte(int32_t evento, Bicho* portador);
    // The weapon and look on attaching: a civilian or a person with inventory keeps its look; else
    // the weapon ANIMINICIAL names is given (only its item type with ARMA_VIRTUAL; with
    // EMPIEZA_SIN_ARMA none, and a rifle's model part hidden) and the shooter set up with it. 1 without
    // a shooter.
    int InitAspecto();
    // The same from the crowd type of TIPO_CHUSMA_PARAMETRICO: its animation file and weapon type,
    // its vision type's amplitudes and lengths; in a shared vision group (VISTA_GLOBAL) the person
    // joins it. 1 when the type is gone or without a shooter.
    int InitAspectoParametrico();
    // Out of its shared vision group, the entity no longer pointing at the membership.
    void DejaVistaCompartida();
    // The attention and the entity pointed at the membership.
    void EnlazaVistaCompartida();
    // Per tick before the mode's work: a script's request to make the person unselectable (221)
    // and a changed weapon (armed or not, and then the person's kinds again).
    void ProcesaCambios();
    // The state bits of a weapon in hand (combatant when it wants to fight) or put away; a rifle
    // named by ANIMINICIAL shows or hides its model part with it.
    void MuestraArma(bool visible);
    // A weapon item that left the person or that it holds (its shooter told already): a bazooka
    // with rounds held marks the person a bazooka carrier, any other change only asks for the
    // weapon to be looked at again.
    void OnCambioArma(const Bicho* item, bool tiene);
    // By the person's kind: its own kind bits, the kinds its vision looks for (the interface words)
    // and its selection word.
    void AplicaTipoInterfaz(int32_t tipo);
    // Those words into the entity: its kind mask, its selection word (none while unselectable; an
    // enemy's side bit added), its vision's mask.
    void ActualizaInterfaz();
    // Per tick after the mode's work: the action word of the interface record (running, at a
    // window, waiting for the body, the steps' own bits, shown, armed, combatant).
    void ActualizaFlagsAcciones();
    void Impacto(const RegistroImpacto* impacto);
    void Atonta(int32_t duracion);
    void Amenaza(const PosMundo& punto);
    // Runs to the point; 0 when it has no floor or the entity is out of action.
    int Huye(const PosMundo& punto);
    // A tied prisoner (EMPIEZA_ATADO) lies tied until a liberation (message 205) frees it; then it
    // attacks, investigates or goes back to its own life.
    void IniciaAtado();
    // Autonomous task 11: a civilian runs to the first escape point of the map that takes it (its
    // own place when none does) and, once there, leaves the map: out of the world's lists and
    // invisible, it takes no further part.
    void IniciaHuida();
    void Sale();
    // Autonomous task 14: a person that may disguise itself and holds a costume waits until its
    // entity is no longer busy (plus 20 ticks), puts the costume on and walks out of the map.
    void IniciaDisfraz();
    // The costume's look forced on the entity and its dummy; the costume is let go and destroyed at
    // the end of the tick, and the mission hears "ELRD".
    void PonDisfraz(Bicho* traje);
    // Autonomous task 13: no longer selectable nor seen as its kind, with a marching walk, the person
    // walks to the first disguise point of the map that takes it (the list turned by one place first;
    // its own place when none does) and, once there, leaves the map.
    void IniciaSalida();
    // Autonomous task 5: the wounded person lies dying, playing MORIBUNDO again after a pause of
    // 0 to 200 ticks and telling the interface each time, until healed, placed or dead.
    void IniciaMoribundo();
    // Message 111 (a first-aid kit): autonomous task 6 fires the healing event, plays SIENDO_CURADO
    // and then the person goes on with its life.
    void IniciaCurado();
    // Message 96: looks at the entity and fires at its position (autonomous task 7).
    void VigilaBicho(Bicho* vigilado);
    bool IsDefendiendo() const;
    // The first step of the list of that kind; null for kind 0 or none listed.
    AccionScript* FindPaso(int32_t tipo);
    // Appends a step; false when the list is being walked or has no room (the caller keeps it).
    bool AddPaso(AccionScript* paso);

    // The movement services the steps call; without a movement manager they do nothing (orders
    // answer 1) and the status is idle (3). Virtual so that the steps' tests can watch them.
    virtual int IrAPos(const PosMundo& p, bool correr, int32_t postura, uint8_t extra);
    virtual int IrABicho(Bicho* objetivo, bool correr, int32_t postura, int32_t aproximacion);
    // Goes to the reachable one of "n" positions with the shortest path.
    virtual int IrAMejorPos(const PosMundo* posiciones, int32_t n, bool correr, int32_t postura);
    virtual int SeguirRuta(Bicho* paso, bool correr, int32_t postura);
    virtual void GirarHacia(const PosMundo& p);
    bool IsEsperandoMotor() const;
    void PararAnim();
    virtual void StopConPatrulla();
    virtual void Stop();
    virtual void AbortaOrden();
    virtual int32_t GetEstadoMovimiento() const;
    virtual void CambiarPosturaHacia(int32_t postura, Bicho* objeto);
    void CambiarPosturaYa(int32_t postura);
    // The walking posture: 5 lying or crouched, the logical posture above 8, else 0.
    int32_t GetPosturaSegunEstado() const;
    // The speed, movement kind and path options of every walking request, from the body state.
    float VelocidadPaso(bool correr, bool mitad) const;
    int32_t PosturaPaso() const;
    int32_t OpcionesPaso() const;

    // The step part of the saved block.
    int SerializaPasos(int grabar, StreamGrabacion* s);

    // Without a hit pending and in no state that refuses orders.
    static constexpr uint32_t kImpactoPendiente = 0x80000000u;
    static constexpr uint32_t kRechazaOrdenes = 0x8 | 0x80 | 0x40000 | 0x80000;

    // Told of every change of a person's mode or of the task of that mode (test reports).
    static inline void (*s_CambioModo)(const Bicho* bicho, int32_t modo, int32_t tarea) = nullptr;
    // Told after a weapon change was looked at: armed or not, and whether it carries a bazooka.
    static inline void (*s_CambioArma)(const Bicho* bicho, bool armado, bool bazooka) = nullptr;

    uint32_t estado = 0x1000;
    uint8_t quiereCombatir = 0;
    // The owned manager; tests may point gestorMovimiento at another.
    std::unique_ptr<GestorMovimiento> gestorPropio;
    GestorMovimiento* gestorMovimiento = nullptr;
    std::unique_ptr<ReproductorAnim> reproductor;
    std::unique_ptr<Muerte> muerte;
    // Only with a DISPARADOR node.
    std::unique_ptr<Disparador> disparador;
    std::unique_ptr<Vigilador> vigilador;
    std::unique_ptr<Aleatorio> aleatorio;
    int32_t alturaVolumen = 0;
    // The interface record the person's entity shows.
    EstadoInterfazUnidad registroInterfaz;
    // The character record the entity carries while attached (never saved): its suit kind picks the
    // crowd row of the approach distances, so a diving person has a diving speed.
    Personaje personaje;
    int32_t tareaScript = 0;
    int32_t faseScript = 0;
    int32_t tareaAuto = 0;
    int32_t faseAuto = 0;
    int32_t tareaAccion = 0;
    int32_t faseAccion = 0;
    AccionScript* pasoActivo = nullptr;
    Orden ordenPendiente;
    int32_t modo = 1;
    int32_t modoAnterior = 1;
    ListaEnlazada<AccionScript*> pasos;
    uint8_t continuarScript = 0;
    uint8_t sinVuelta = 0;
    uint8_t avanzar = 0;
    uint8_t opcionModelo = 0;
    uint8_t civil = 0;
    // HUIDA_LOCAL: the escape runs to a named position (POS_HUIDA first, then the map's in order)
    // and the person decides again there instead of leaving the map.
    uint8_t huidaLocal = 0;
    // The kind bits the person gives its entity (Bicho::GetBitsTipo), by its kind.
    uint64_t bitsPropios = 0;
    // The kinds its vision looks for (low and high word).
    uint32_t flagsInterfaz = 0;
    uint32_t flagsInterfaz2 = 0;
    // An allied soldier with a bazooka among its weapons.
    uint8_t llevaBazooka = 0;
    // The walking and running speeds of every walk (VELOCIDAD_ANDAR_CHUSMA, VELOCIDAD_CORRER_CHUSMA).
    float velocidadAndar = kVelocidadAndar;
    float velocidadCorrer = kVelocidadCorrer;
    char posHuida[32] = {};
    // ANIMINICIAL: the animation file the person was described with.
    char animInicial[32] = {};
    // PARAMETRICO: the crowd type's name (TIPO_CHUSMA_PARAMETRICO), and the shared vision group of
    // VISTA_GLOBAL (GRUPO_VISTA_GLOBAL) with the person's membership of it.
    char tipoParametrico[32] = {};
    int32_t grupoVista = 0;
    MiembroVistaCompartida miembroVista;
    // Ticks left before a received costume goes on (task 14).
    int32_t esperaMontar = 0;
    int32_t tipoPersona = 0;
    // POSTURA_INICIAL as a logical posture; -1 none.
    int32_t posturaInicial = -1;
    // POS_PREDEF_INICIAL: the world's predefined position the person walks to on its first tick.
    char posPredefInicial[32] = {};
    // 2 while dying, 1 once healed; saved in the reserved bytes after their first one.
    int32_t estadoHerido = 0;
    int32_t esperaMoribundo = 0;
    // -1 until SIENDO_CURADO starts, then its frames left.
    int32_t esperaCurado = -1;
    int32_t eventoCuracion = 0;
    // EVENTO_AL_SER_LIBERADO, fired by each liberation request of a tied prisoner (205).
    int32_t eventoLiberado = 0;
    // INTERACTUABLE and EVENTO_AL_INTERACTUAR, fired when a player character interacts (235).
    uint8_t interactuable = 0;
    int32_t eventoInteractuar = 0;
    // The selection word the entity is given.
    uint32_t flagsSeleccion = 0;
    // The cover of a defence or a post, and whether it took one hit more than it absorbs (then no
    // hit is absorbed and no parapet put up again).
    ParapetoChusma parapeto;
    uint8_t parapetoAgotado = 0;
    static constexpr int32_t kMaxImpactosCubierta = 3;
    static constexpr float kAnchoParapeto = 85.0f;
    int32_t posturaDefensa = 0;
    uint32_t anguloDefensa = 0;
    Bicho* puesto = nullptr;
    // Where the post looks (the window's use position, or the point of order 142), and the
    // counter of its watch and pauses.
    PosMundo posPuesto;
    int32_t esperaPuesto = 0;
    std::unique_ptr<AtencionChusma> atencion;
    int32_t amenazaDefensa = 1;
    Objetivo objetivoDefensa;
    PosMundo posDefensa;
    int32_t esperaDisparoDefensa = 0;
    int32_t esperaApuntarDefensa = 0;
    Objetivo objetivoPuesto;
    Objetivo objetivoAtaque;
    int32_t esperaAtaque = 0;
    int32_t amenazaInvestiga = 1;
    PosMundo posInvestiga;
    Objetivo objetivoInvestiga;
    int32_t esperaBarrido = 0;
    // The last hit and its source; the entity whose sightings are ignored.
    PosMundo posDano;
    Bicho* atacante = nullptr;
    Bicho* ignorado = nullptr;
    // The stun: the durations of the global parameters, its counters, phase and cause.
    int32_t tiempoAtontado = 0;
    int32_t tiempoEmpujado = 0;
    int32_t contadorAtontado = 0;
    int32_t extraAtontado = 0;
    int32_t faseAtontado = 0;
    int32_t causaAtontado = 0;
    int32_t contadorAmenaza = 5;
    int32_t esperaAtado = 0;
    // A freed prisoner's threat summary of this tick, its position or target (the enemy or the
    // prisoner to free), the prisoner it walks to and whether it is still the one freeing it.
    int32_t amenazaAtado = 1;
    PosMundo posAmenazaAtado;
    Objetivo presoALiberar;
    Objetivo presoLiberando;
    uint8_t liberandoPreso = 0;
    Bicho* bichoVigilado = nullptr;

    // The script and the script mode's task fields.
    std::unique_ptr<InstanciaScript> script;
    ResultadoScript resultadoScript;
    uint8_t scriptArrancado = 0;
    uint8_t saltarAvance = 0;
    uint8_t girarAlFinal = 0;
    uint8_t pararAlFinal = 0;
    int32_t esperaScript = 0;
    uint32_t anguloFinal = 0;
    PosMundo posObjetivo;
    Bicho* bichoApuntado = nullptr;
    Bicho* bichoDestino = nullptr;
    int32_t posturaDestino = 0;
    int32_t duracionAnim = 0;
    // The guard (code 56): its ticks left (-1 for ever), the wait before a shot, the shots left of
    // the burst and whether it paused after firing.
    int32_t duracionGuardia = 0;
    int32_t esperaDisparo = 0;
    int32_t rafagas = 0;
    int32_t modoGuardia = 0;
    // The idle cycle (code 74): animation A repeated, then B, between an optional intro and exit;
    // animations are state indices (-1 none), the "tiene" words 1 when the part is there.
    struct CicloAnim {
        int32_t duracion = 0;
        int32_t animA = -1, minA = 0, maxA = 0;
        int32_t animB = -1, minB = 0, maxB = 0, tieneB = 0;
        int32_t intro = -1, tieneIntro = 0;
        int32_t salida = -1, tieneSalida = 0;
    };
    std::unique_ptr<CicloAnim> cicloAnim;
    int32_t contadorCiclo = 0;
    int32_t esperaAnim = 0;
    int32_t repeticionesA = 0;
    int32_t repeticionesB = 0;
    // The entity's world list bits while a script keeps it out of the lists.
    int32_t flagsEntidad = 0;
    // 0x2000 while a posture change waits for the body; cleared at the end of every tick.
    uint32_t flagsAcciones = 0;
    // Instructions decided within one tick; past kMaxCadenaScript the next one waits a tick.
    int32_t cadenaScript = 0;
    static constexpr int32_t kMaxCadenaScript = 64;
    static constexpr uint32_t kAccionPostura = 0x2000;

    // The autonomous tasks of defending and manning a post.
    static constexpr int32_t kTareaDefensa = 2;
    static constexpr int32_t kTareaPuesto = 3;
    static constexpr int32_t kTareaMoribundo = 5;
    static constexpr int32_t kTareaCurado = 6;
    static constexpr int32_t kTareaAtado = 10;
    static constexpr int32_t kTareaHuida = 11;
    static constexpr int32_t kTareaSalida = 13;
    static constexpr int32_t kTareaDisfraz = 14;
    // Ticks between the entity's last busy tick and the costume going on.
    static constexpr int32_t kEsperaMontar = 20;
    // The path options of a walk to a disguise point.
    static constexpr int32_t kOpcionesSalida = 203;
    // The longest random pause between two plays of MORIBUNDO.
    static constexpr int32_t kMaxPausaMoribundo = 200;
    // The path options of a run to an escape point.
    static constexpr int32_t kOpcionesHuida = 203;
    // Armed, in the state word.
    static constexpr uint32_t kArmado = 0x2;
    // State bits: not manageable until interacted with, a costume received, the weapon changed,
    // may disguise itself.
    static constexpr uint32_t kNoManejable = 0x10;
    static constexpr uint32_t kTrajeRecibido = 0x20;
    static constexpr uint32_t kArmaCambiada = 0x800;
    // An order was handled; the first one not yet; unseen until the first; freed.
    static constexpr uint32_t kOrdenAtendida = 0x2000;
    static constexpr uint32_t kSinOrden = 0x4000;
    static constexpr uint32_t kInvisibleHastaOrden = 0x8000;
    static constexpr uint32_t kEstadoLiberadoChusma = 0x1000000;
    static constexpr uint32_t kPuedeDisfrazarse = 0x800000;
    // EMPIEZA_SIN_ARMA; a crowd type found; a member of a shared vision group.
    static constexpr uint32_t kEmpiezaSinArma = 0x200;
    static constexpr uint32_t kParametrico = 0x10000;
    static constexpr uint32_t kVistaGlobal = 0x20000;
    // MINUSVALIDO: no attention, shooter nor watcher.
    static constexpr uint32_t kMinusvalido = 0x4000000;
    // The entity's selection bit of a person to interact with.
    static constexpr uint32_t kSeleccionInteractuable = 0x800;
    // The item type of a costume.
    static constexpr uint32_t kTipoTraje = 80;
    static constexpr uint32_t kNoSeleccionable = 0x80;
    static constexpr uint32_t kPideNoSeleccionable = 0x2000000;
    static constexpr uint32_t kCombatiente = 0x1000;
    // A new defence heading must differ from the current one by 4 degrees.
    static constexpr uint32_t kMinGiroDefensa = 47721858u;

    static constexpr float kVelocidadAndar = 3.0f;
    static constexpr float kVelocidadCorrer = 5.5f;

private:
    void LiberaPasos();
    // The task of the current mode, as the report shows it.
    int32_t TareaDeModo() const;
    // Reports the mode and task when they differ from the last reported pair.
    void AvisaCambio();
    void LiberaComponentes();
    // Death, the shooter (with a DISPARADOR node), the animation player, the watcher, the movement
    // manager and the random generator, in that order; 1 when one cannot be made or read.
    int CreaComponentes(NodoMsb* p);
    // Death and the watcher get the owner and the movement manager.
    void EnlazaComponentes(Bicho* dueno);
    // The person's fields of the saved block, in their order (tags, components and steps aside).
    void SerializaCampos(PasadaCampos& p);
    void LeeClaves(NodoMsb* p);
    // Ends the current task and starts that task of the script mode.
    void IniciaTareaScript(int32_t tarea);
    // No task; the next tick decides again.
    void AvanzaScript();
    void UpdateScript();
    void UpdateAutonomo();
    void TerminaTareaScript();
    bool IsCombatiente() const;
    // The kind of the attention's choice of this tick; 0 without one.
    int32_t TipoEleccion() const;
    // A task's target taken from the attention's choice, and released.
    // Taking a target counts the person among the target entity's attackers and makes it the
    // attention's attacked entity; releasing it undoes both.
    void TomaObjetivo(Objetivo& destino);
    void TomaObjetivoDe(Objetivo& destino, const Objetivo& fuente);
    void SueltaObjetivo(Objetivo& o);
    // After a load: the held targets count their holder again (entities do not save the count).
    void CuentaObjetivosTomados();
    void SetFaseAuto(int32_t f);
    void MiraAtaque();
    void DisparaAtaque();
    void TickAtaque();
    void FaseInvestiga(int32_t f);
    void TickInvestiga();
    void EntraDefensa();
    void FaseDefensa(int32_t f);
    void MiraDefensa();
    void TickDefensa();
    void TickPuesto();
    void GiraAPuesto();
    void ColocaEnPuesto();
    void EntraVigiliaPuesto();
    void MiraPuesto();
    void PausaPuesto();
    void ApuntaDesdePuesto();
    // Watching from its post without using its window, the person stands farther from the post
    // than its reach; when its watch starts over it walks back (phase 17) and watches on arrival.
    bool LejosDelPuesto() const;
    void RegresaAPuesto();
    void TerminaTareaAuto();
    void TerminaFaseAuto();
    void TickAtontado();
    void FaseAtado(int32_t f);
    // A tied person becomes a free one (kind 5); unarmed, it no longer fights.
    void Liberado();
    // The prisoner being walked to or freed loses its mark (only while this person is still freeing
    // it, with the flag) and is forgotten.
    void SueltaPresoLiberando(bool siLiberando);
    // An enemy seen or a position to look at takes a freed prisoner off its course.
    bool ReaccionaLibre();
    void TickAtado();
    void TickVigilaBicho();
    void TickMoribundo();
    void TickCurado();
    void TickHuida();
    void TickDisfraz();
    // A costume received: put on when the entity holds one, else back to what the person did.
    void ProcesaTraje();
    void TickSalida();
    void FinAtontado();
    // The guard's tick: wait for the post, pause, raise the weapon and fire bursts ahead.
    void Guardia();
    // Ready when the person stands at the transfer it holds.
    bool IsPuestoListo() const;
    void AlturaVistaSegunEstado();
    // The parapet ahead of a defending person, unless an earlier one was used up.
    void PonParapetoDefensa();
    int32_t Azar();
    void IniciaCiclo(InstanciaScript& is);
    void FaseCiclo(int32_t f);
    void CicloTick();
    int32_t Repeticiones(int32_t minimo, int32_t maximo);
    int32_t FramesAnim(int32_t id) const;
    void TerminaFaseScript();
    void LanzaEventoChusma(int32_t codigo);
    // Starts the animation; its frames (0 without one).
    int32_t LanzaAnimacion(int32_t id);
    void IniciaMarcha(const PosMundo& p, bool correr, bool mitad, int32_t postura);
    void IniciaPostura(int32_t postura);
    void IrABichoScript(Bicho* objetivo, int32_t postura);
    void IniciaApuntado();
    void TickApuntado();
    void SetMotor(bool encendido);
    // The script's current statement as a task; false when the script has no program or ended.
    void EjecutaCodigoScript(InstanciaScript& is);
    // A pending hit judged by death: the person dies when no life is left; the hit stays pending
    // while death has not settled it.
    void JuzgaImpacto();
    int32_t modoAvisado = 1;
    int32_t tareaAvisada = 0;
    int LeeAcciones(NodoMsb* lista);
};
