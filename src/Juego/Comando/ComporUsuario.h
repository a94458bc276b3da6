// The player unit: the behaviour of every character the player commands. It owns the character's
// user actions and components (movement manager, death, animation player, weapon in hand, script
// executor), keeps its condition and rebuilds the record the in-game interface reads. The small
// operations the actions call (movement, animation, items, healing) are its services.
#pragma once

#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comando/Paracaidas.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Scripts/EjecutorScript.h"
#include "utils/Aleatorio.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>

class AccionUsuario;
class ArmaEnMano;
class EjecutorScript;
class GestorMovimiento;
class Muerte;
class PoligonoSuelo;
class ReproductorAnim;
class StreamGrabacion;
class Transfer;
struct InfoCompPos;
struct RegistroImpacto;

// What the description names for the start: the controlling character, the initial hiding place
// and the character found for it.
struct DatosInicioUsuario {
    char dueno[32] = {};
    char esconditeInicial[32] = {};
    Bicho* escondite = nullptr;
};

class ComporUsuario : public Compor, public UnidadEjecutor {
public:
    // Class names and text keys are cut to these sizes, terminator included.
    static constexpr int32_t kLargoClase = 40;
    static constexpr int32_t kLargoNombre = 32;
    static constexpr int32_t kCodigoApostarse = 83;
    // The dog, which enemies never detect.
    static constexpr int32_t kIndicePerro = 9;
    // The canopy's height above a character coming down.
    static constexpr float kAlturaDosel = 45.0f;

    ComporUsuario() { ClearCampos(); }
    ~ComporUsuario() override;

    void Libera() override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override;
    void PostInit() override;
    void OnTeleporta() override;
    void AddPeso(int32_t gramos) override;
    void RemovePeso(int32_t gramos) override;
    void Update() override;
    // Messages; while the character is dead only orders, revival and body handling are taken.
    void Mensaje(int32_t codigo, intptr_t parametro) override;

    // Orders: the special types, then the generic dispatch with its single pending order.
    void OnOrden(const Orden& o);
    void DespachaOrden(const Orden& o);
    // The current action stopped being active: the pending order runs, if any.
    void FinAccion();
    // An order whose action the character lacks is refused, not dropped.
    void RechazaOrdenSinAccion();
    // Order type 26: frees a captive, leaves any passage and moves the character to the point.
    void OrdenColocar(const Orden& o);
    void SetEstado(int32_t e);

    // The saved unit: the active byte and owner, the unit's fields, the interface record, the
    // components, pending order and actions, the parachute record. A load starts from a reset unit;
    // a failure after the owner frees the components and leaves the unit inactive. 0 or 1.
    int Serializa(int grabar, StreamGrabacion* s) override;
    // The components, the pending order, the actions and the current action, by code. 0 or 1.
    int SerializaComponentes(int grabar, StreamGrabacion* s);

    // Every field to its reset value (nothing is freed).
    void ClearCampos();
    // Deletes the actions and every component, the start and parachute records.
    void LiberaComponentes();
    // The per-tick rebuild of the interface record.
    void ActualizaEstadoInterfaz();
    // The character record from its reset: life gauges, owner, window in use and weapon words.
    void ActualizaPersonaje();

    // Components, for the actions and tests.
    GestorMovimiento* GetGestorMovimiento() const { return gestorMovimiento; }
    Muerte* GetMuerte() const { return muerte; }
    ReproductorAnim* GetReproductorAnim() const { return reproductorAnim; }
    ArmaEnMano* GetArmaEnMano() const { return armaEnMano; }
    EjecutorScript* GetEjecutorScript() const { return ejecutorScript; }
    // Replaces a component, deleting the old one (tests install doubles this way).
    void SetGestorMovimiento(GestorMovimiento* g);
    void SetMuerte(Muerte* m);
    void SetReproductorAnim(ReproductorAnim* r);
    void SetArmaEnMano(ArmaEnMano* a);

    // Movement rules.
    int32_t GetModoMovimiento() const;
    int32_t GetModoMovimientoB() const { return GetModoMovimiento(); }
    uint32_t GetCapacidades(bool corriendo) const;
    uint32_t GetCapacidadesB(bool corriendo) const { return GetCapacidades(corriendo); }
    bool PuedeCorrer(bool corriendo) const;
    float GetDistanciaAproximacion(bool corriendo) const;
    void CalculaMovimiento(const PosMundo& p, bool corriendo, int32_t& modo, uint32_t& mascara) const;

    // Movement: 0 the manager took the order, 1 it failed at once.
    int IrAPos(const PosMundo& p, bool corriendo, int32_t postura);
    int IrAPosB(float x, float y, float z, PoligonoSuelo* pol, bool corriendo, int32_t postura);
    int IrAPosDirecto(const PosMundo& p, bool corriendo, int32_t opciones);
    int IrAPosDirectoB(float x, float y, float z, PoligonoSuelo* pol, bool corriendo, int32_t opciones);
    // The same, ending facing the heading.
    int IrAPosDirecto(const PosMundo& p, uint32_t angulo, bool corriendo, int32_t opciones);
    // Never running, at the given speed, with no approach distance.
    int IrAPosAndando(float x, float y, float z, PoligonoSuelo* pol, float velocidad);
    // To the candidate with the shortest path, its index in "elegido" when given; 1 when none of
    // the "n" can be reached.
    int IrAMejorPos(const PosMundo* posiciones, int32_t n, bool corriendo, int32_t postura, int32_t* elegido = nullptr);
    // The same over a list of at most eight positions; a longer one is refused (1).
    int IrAMejorPosLista(const PosMundo* posiciones, int32_t n, bool corriendo, int32_t postura,
                         int32_t* elegido = nullptr);
    // With the posture to walk in and the approach kind (0 the target itself, 2 the ordinary
    // approach, 5 the close one).
    int IrABicho(Bicho* b, bool corriendo, int32_t postura = 0, int32_t aproximacion = 0);
    // Through the passage as a waypoint of the route, on to its far side.
    int SeguirRuta(Bicho* paso, bool corriendo, int32_t postura);
    int IrAObjeto(Bicho* objeto, bool corriendo) { return IrAObjeto(objeto, nullptr, corriendo); }
    // To a map position of the bank (a prison cell), taken up on arrival.
    int IrAObjeto(Transfer* posicion, bool corriendo) { return IrAObjeto(nullptr, posicion, corriendo); }
    int IrAObjetoB(Bicho* b);
    int GirarHaciaPos(const PosMundo& p);
    int Girar(uint32_t angulo) override;
    void StopMovimiento() override;
    void InterrumpeMovimiento();
    void AbortaMovimiento();
    int32_t GetEstadoMovimiento() const override;
    bool IsEsperandoMotor() const;
    float GetDistanciaA(const PosMundo* p) const;
    // Free-path and near-and-visible tests with the unit's movement mode; limite2 is the squared
    // distance the near test allows.
    bool IsCaminoLibreBicho(const Bicho* otro) const;
    bool IsCaminoLibrePos(const PosMundo& p) const;
    bool TestCercaYVisible(const Bicho* otro, float limite2) const;
    bool TestCercaYVisiblePos(const PosMundo& p, float limite2) const;
    void CambiarPostura(int32_t postura, Bicho* objeto);

    // What the script executor asks of the unit; 1 when refused. A named position must be one of
    // the world's bank; a mission route is walked through a patrol record the unit makes for itself.
    int IrAPos(const float p[3], PoligonoSuelo* poligono, bool corriendo, int32_t postura) override;
    int IrAPosPredef(EntradaNombre* e, bool corriendo, int32_t postura) override;
    int SetPatrullaDestinoYPausa(Ruta* r) override;
    void CambiarPostura(int32_t postura) override { CambiarPostura(postura, nullptr); }
    void PonPostura(int32_t postura) override;
    int32_t GetPostura() const override;
    // The executor has no script left to run.
    bool IsScriptTerminado() const;
    int32_t TestGestorPostura() const;

    // Animation.
    void StartAnim(int32_t id) override;
    void StopAnim();
    int32_t GetEstadoAnim() const;
    // The character's dummy plays the animation at speed -1 / goes back to its own.
    void SetAnimDummy(int32_t id);
    void ResetAnimDummy();

    // Character state and interface.
    void SetAccionEnCurso(uint8_t v);
    void SetDetectable();
    void ClearDetectable();
    void SetGesto(int32_t gesto);
    void SetDistrayendo(Bicho* soldado);
    void SetInterrogando(Bicho* b);
    void RecibeImpacto(const RegistroImpacto& impacto);
    // A character carrying the dog sets it down beside itself (or its vehicle), unless it stands
    // in deep water.
    void SueltaPerro();
    // The forced animation's blink: 6 steps of 4 ticks.
    void IniciaParpadeo();
    void ParaParpadeo();
    // Costumes. PonTraje puts a costume object on by its kind (an object that is no costume, or of
    // kind 6, changes nothing); QuitaTraje takes off the worn one, or the allied snow suit's marks;
    // SetTraje does one or the other.
    void PonTraje(Bicho* traje);
    void QuitaTraje();
    void SetTraje(Bicho* traje);
    // Losing the costume to a soldier busy with the character or to aiming; each tick in state 2.
    void UpdateTraje();
    // The worn snow suit or uniform wears by one each tick; worn out, it is taken off and deleted.
    void UpdateDesgasteTraje();
    void UpdateParpadeo();
    // Messages 88 and 89: a soldier sees through the costume.
    void DescubreTraje(int32_t codigo, intptr_t parametro);
    // While prisoner clothes are worn: undetectable inside their zone unless aiming.
    void UpdateZonaTraje();
    // The marks of the special characters and of a tortured or tied start, at attachment.
    void MarcaEspecial();
    // The reserves, each tick: breath while diving without the suit, grip while hanging, cold in
    // a cold scenario without a snow suit. An empty breath or cold reserve brings an impact at
    // once and every 6 ticks; an empty grip sends message 177 each tick.
    void UpdateAire();
    void UpdateAgarre();
    void UpdateFrio();
    // Mood, gesture and life level of the portrait.
    void UpdateRetrato();
    // The dog: messages 245 (near) and 246 (far) to every mine.
    void UpdateTrampasPerro();
    // Kind 2 registers a drama event on the character for 165 ticks when none is registered.
    void SetEventoDrama(Bicho* objetivo, int32_t tipo, int32_t extra);
    // Kinds 0 and 1 with the shot's own record (a point, its scenario, angles and zoom).
    void SetEventoDrama(const InfoCompPos& plano, int32_t tipo);
    void QuitaEventoDrama();
    void UpdateEventoDrama();
    // The class name of the active current action, or "Ninguna".
    void GetTextoAccion(char* texto, int32_t tamano);
    // The category name of an object (what the character needs it for); null when it has none.
    static const char* GetNombreNecesidad(const Bicho* objeto);
    // The names of the unit bits 0x2, 0x4, 0x10, 0x20 and 0x40 set in flags, one a line.
    static void GetTextoEstado(uint32_t flags, char* texto, int32_t tamano);
    // The parachute descent: 1 once started, 0 when its record could not be made.
    int IniciaParacaidas();
    void TerminaParacaidas();
    void Nada() {}
    void NadaB() {}

    // Actions.
    AccionUsuario* FindAccion(int32_t codigo) const;
    bool AddAccion(AccionUsuario* a);
    void QuitaAccion(AccionUsuario* a);
    // Starts the action; it becomes the current one when it answers IsActiva.
    // Stops the idle animation, resets the model option and ends the motor's activity 7 when the
    // order type asks for it.
    void IniciaAccion(AccionUsuario* a, const Orden& o);
    // Nothing while the motor is awaited; an interruptible current action ends with reason 4 first.
    void IniciaAccionPorMensaje(AccionUsuario* a, int32_t codigo, intptr_t parametro);
    // The first action for the order's type; null when the type has no code.
    AccionUsuario* FindAccionOrden(const Orden& o) const;
    // A new action of the class at that index of the user-action registry, attached and listed;
    // null when none was made.
    AccionUsuario* CreaAccionIndice(uint32_t indice);
    // Message 214 to the syringe action (code 51).
    void AvisaJeringuilla();
    void SetOrdenPendiente(const Orden& o) { ordenPendiente = o; }
    void SetOpcionModelo(uint8_t flag);
    // Applies the model option when it is not applied.
    void AplicaOpcionModelo();

    // Objects and items.
    void AddObjeto(Bicho* objeto);
    void AddObjetoLista(Bicho* objeto);
    void SetObjetoUnico(Bicho* objeto);
    // A mine or grenade taken: the cable trap it is linked to hears that it left (message 188).
    void AvisaObjeto(Bicho* objeto);
    // Backpack orders. DaObjeto: to another container at its grid cell (53), or to another cell of
    // the own backpack (receptor the character itself, 54). TiraObjeto: dropped on a free spot
    // beside the character (55). 0 on success; the mission hears of an object that changed hands.
    int DaObjeto(Bicho* objeto, Bicho* receptor, int32_t x, int32_t y);
    // 53 given to the taker: the object comes out of a near holder that is no squad member and has no
    // player unit (the soldier robbed, a body, a container) into the character's own backpack at its
    // grid cell.
    int TomaObjeto(Bicho* poseedor, Bicho* objeto, int32_t x, int32_t y);
    int TiraObjeto(Bicho* objeto);
    // A dropped documents object comes apart: one document per kind it holds, each on a free spot
    // beside the character; the combined object is removed. One whose documents cannot all be made
    // is dropped whole. 0 on success.
    int SueltaDocumentos(Bicho* documentos);
    // Orders 53-61 on the character's contents; the new unit of a split, a magazine or a rag goes
    // where the order says, or back into the backpack when it cannot.
    void OrdenMochila(const Orden& o);
    // 54: moved to the cell, or stacked onto the equal object that covers it.
    int ColocaOJunta(Bicho* objeto, int32_t x, int32_t y);
    // One unit off a stack, by its kind; null when the stack cannot give one.
    Bicho* SeparaObjeto(Bicho* pila);
    // A weapon's magazine or a uniform stack's rags; null for anything else.
    Bicho* SacaCargador(Bicho* objeto);
    // A new object joins the backpack at (x, y) (destino the character), another container, or
    // the ground (destino null). 0 done.
    int ColocaNuevo(Bicho* nuevo, Bicho* destino, int32_t x, int32_t y, uint32_t flags);
    // Event 110 to the object; at no charges left it leaves its holder and the world drops it.
    int GastaObjeto(Bicho* objeto);
    void CuraConBotiquin(Bicho* b, Bicho* botiquin);
    // Orders 157, 286 and 287: healing from a carried object.
    void CuraDesdeObjeto(const Orden& o);
    // Order 62: a held uniform stack turns to its next uniform type.
    void RotaUniforme(Bicho* objeto);
    // The player that controls the character in a network game (through its controlling
    // character when it has one); -1 outside a network game or for none.
    int32_t GetJugadorRed() const;
    // Order 97: the examination ends and, in a network game, the player's characters are
    // selectable again; a running examination takes the order as any other.
    void DejaDeExaminar(const Orden& o);
    // Order 343: unless already examined or locked, the issuing player's characters are locked,
    // the character and an allied second character are marked examined and, for the local
    // player, the inventory view of the two opens.
    void AbreInventario(const Orden& o);
    // A held collectable leaves its holder and the mission marks it by its number.
    void MarcaObjetoMision(Bicho* objeto);
    void Cura(Bicho* b, bool grande);
    void CuraGrande(Bicho* b);

    uint32_t flagsUnidad;
    int32_t estadoImpacto;
    DatosInicioUsuario* datosInicio;
    ListaEnlazada<AccionUsuario*> acciones;
    AccionUsuario* accionActual;
    AccionUsuario* accionApostarse;
    GestorMovimiento* gestorMovimiento;
    Muerte* muerte;
    ReproductorAnim* reproductorAnim;
    ArmaEnMano* armaEnMano;
    Aleatorio aleatorio;
    Orden ordenPendiente;
    float alturaOjos;
    EstadoInterfazUnidad estadoInterfaz;
    // The character record attached to the entity: reset at the start of each tick, then filled
    // from the interface state.
    Personaje personaje;
    Bicho* objetoUnico;
    Bicho* trajeActual;
    ListaEnlazada<Bicho*> objetosTrampa;
    int32_t intervaloInquieto;
    int32_t contadorInquieto;
    uint8_t animInquieta;
    uint32_t eventoAlInteractuar;
    uint32_t eventoManejable;
    uint32_t eventoActivaRata;
    int32_t parpadeoTicks, parpadeoPasos;
    uint8_t parpadeoActivo;
    int32_t parpadeoAnim;
    uint8_t saltaVallas, saltaAcantilados;
    uint8_t esperaMotor;
    uint8_t opcionModelo;
    uint8_t empiezaTorturado, empiezaAtado, empiezaNoSeleccionado, empiezaInteractuable;
    uint8_t rataActiva;
    uint8_t armaPreparada;
    float aire, agarre, agarreMax, frio, frioMax;
    Bicho* soldadoDistraido;
    Bicho* interrogado;
    int32_t estado;
    EjecutorScript* ejecutorScript;
    uint32_t peso;
    int32_t zonaTraje;
    uint8_t dramaActivo;
    int32_t dramaTicks, dramaEvento;
    uint8_t vestidoAlInicio;
    Bicho* controlador;
    Paracaidas* paracaidas;
    uint8_t paracaidasActivo;
    int32_t animTraje;
    uint8_t impactoEsteTick;
    int32_t codigoUltimaOrden;
    int32_t esperaImpacto;
    int32_t contadorAgarre;

private:
    // To the object's map position, or to the one given.
    int IrAObjeto(Bicho* objeto, Transfer* posicion, bool corriendo);
    int LeeAcciones(NodoMsb* lista);
    void RecibeImpactoMensaje(intptr_t parametro);
    // The impact step after the death component took an impact.
    void TrasImpacto();
    // Message 235: someone interacts with the character; frees a tied or tortured one.
    void Interactua(intptr_t parametro);
    // An impact of that template kind, unless one came less than 6 ticks ago.
    void ImpactoCondicion(int32_t tipoPlantilla);
    void PararInquieto();
    void UpdateInicio();
    void UpdateMuerte();
    void UpdateInquieto();
    void PasoAccion();
    void PasoAnimacion();
};

// The class name of an action code, as a saved unit names its actions: "" for 0, null outside
// 0..100.
const char* GetNombreAccion(int32_t codigo);

// The action code an order type leads to; 0 for none and for types outside 0..350.
int32_t GetAccionDeOrden(int32_t tipo);

// The key name of an interface entry id; null for an id the table does not hold.
const char* BuscaTextoClave(int32_t id);

// An event text as a four-character code, its first character in the highest byte; 0 for none.
uint32_t CodigoEvento(const char* texto);
