// The enemy soldier's behaviour: reads his description, owns his perception and combat components
// (watcher, shooter, death, movement manager, senses, animation player), attaches them to his
// entity with his weapon and uniform, and runs them once per world tick.
#pragma once

#include "Juego/Armas/DatosArma.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Bichos/SeguidorRuta.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Criaturas/InstanciaScript.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Mision/ObjetivoCacheado.h"
#include "Juego/Sentidos/Estimulo.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/Aleatorio.h"
#include "utils/Poligono2D.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class DatosAlambrada;
class Disparador;
class Dummy;
class EntradaNombre;
class Transfer;
class GEObjeto3D;
class GestorMovimiento;
class LuzDinamica;
struct MensajeImpacto;
class Muerte;
struct PreguntaPosicion;
struct RespuestaAlerta;
class ReproductorAnim;
class Ruta;
class Sentidos;

// A snapshot of a character seen moving, as the senses hand it: the identity word of its state
// record, its heading in degrees, two words carried along, and where it stood. The character itself
// is kept when the stimulus names it.
struct InstantaneaBuscada {
    uint32_t clave = 0;
    float rumbo = 0;
    int32_t palabras[2] = {};
    PosMundo pos;
};

// An everyday animation a script plays: the total ticks, the main animation with its repetitions
// drawn in [minimum, maximum], an optional second one, an optional intro and outro. Saved as it lies
// in 48 bytes: twelve little-endian words, each presence byte padded to a word with zeros.
struct AnimCostumbrista {
    int32_t ticks = 0;
    int32_t anim = -1;
    int32_t minimo = 0;
    int32_t maximo = 0;
    int32_t haySegunda = 0;
    int32_t anim2 = -1;
    int32_t minimo2 = 0;
    int32_t maximo2 = 0;
    int32_t hayIntro = 0;
    int32_t intro = -1;
    int32_t hayOutro = 0;
    int32_t outro = -1;
};
static_assert(sizeof(AnimCostumbrista) == 48);

// The record of a target reply (messages 83 and 84), the caller's: a kind and the target named.
struct RespuestaObjetivo {
    int32_t tipo = 0;
    Objetivo objetivo;
};

// The reply to message 95, the caller's: byte 4 says whether the soldier can take a script now.
struct RespuestaTomaScript {
    int32_t reservado = 0;
    uint8_t libre = 0;
};

// The state bits and the weapon in hand; the entity's type data carries them in words 0 and 1.
struct EstadoSoldado {
    uint32_t bitsEstado = 0;
    int32_t armaActual = 0;
};

class ComporAlemanScript : public Compor {
public:
    // The top-level modes; the numbers are saved.
    enum Modo : int32_t {
        MSA_INICIO = 1,
        MSA_ACCION = 2,
        MSA_SCRIPT = 3,
        MSA_MUERTO = 4,
        MSA_INVASION = 5,
        MSA_FANTASMA_ESPERA = 6,
        MSA_ESPERA_ARMA = 7,
        MSA_POR_DEFECTO = 8,
        MSA_ATONTADO = 9,
        MSA_TROPEZADO = 10,
        MSA_ATADO = 11,
        MSA_HUYENDO = 12,
        MSA_CORRIENDO_A_POS = 14,
        MSA_GUARDA_ARMA = 15,
        MSA_TRAMPA_FOSO = 16,
        MSA_INMOVIL = 17,
        MSA_BEODO = 18,
    };
    // Bits of "flags".
    enum : uint32_t {
        FL_FANTASMA = 0x2,
        FL_PUEDE_SALIR = 0x4,
        FL_PUEDE_VOLVER_A_RUTA = 0x8,
        FL_NO_ESCANEAR = 0x10,
        FL_CONGELADO = 0x40,
        FL_ATADO = 0x100,
        FL_ATONTADO = 0x200,
        FL_EMPUJADO = 0x400,
        FL_MANTENER_ANIM = 0x1000,
        FL_TROPEZADO = 0x8000,
        FL_INCAPACITADO = 0x80000,
        FL_LLAMADA_EN_CURSO = 0x100000,
        FL_IR_TRAS_LLAMADA = 0x200000,
        FL_NARCOTIZADO = 0x400000,
        FL_BEBIDA_NARCOTIZADA = 0x1000000,
        FL_ATONTAR_PENDIENTE = 0x4000000,
        FL_SIN_ARMA_INICIAL = 0x8000000,
        FL_IMPACTO = 0x80000000u,
        FL_FUERA_DE_ACCION = 0x418700,
    };
    // Roles of "rol"; -1 none.
    enum : int32_t { ROL_VIGIA = 0, ROL_FRANCOTIRADOR = 1, ROL_TORTURADOR = 2, ROL_ARTILLERO = 3 };
    enum : int32_t { ROL_CONDUCTOR_ARMA_ESTATICA = 4, ROL_DORMILON = 5 };
    // The entity's control bit of a tied soldier.
    static constexpr uint32_t kBichoAtado = 0x8000000;
    // The entity's control bit of a soldier out of action (knocked out, tripped, tied).
    static constexpr uint32_t kBichoIncapacitado = 0x80000;
    // Sets or clears those bits in the entity's control word and in the perception word the
    // comrades notice him by (a comrade to free).
    static void MarcaBichoFuera(Bicho* b, uint32_t bits, bool activa);
    // Freed, he is no longer noticed tied (perception bit 0x1), unless that bit is his own kind: a
    // soldier past his first tick (control bit 0x1) carries it for good.
    static void SueltaVisibleAtado(Bicho* b);
    static constexpr int32_t kLargoTexto = 32;
    // The soldier's walking speed.
    static constexpr float kVelocidadAndar = 3.0f;
    // How the walk back approaches the creature he was in.
    static constexpr int32_t kAproximacionVuelta = 2;
    // The shooter's burst modes: a script's short bursts, and the long aim he leaves them with.
    static constexpr int32_t kModoRafagaScript = 1;
    static constexpr int32_t kModoRafagaPropio = 3;
    static constexpr int32_t kMaxEventosRuta = 64;
    static constexpr int32_t kTicksEventoOcioso = 1300;

    ComporAlemanScript();
    ~ComporAlemanScript() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override { return LoadDescripcion(parametros); }
    int SetBicho(Bicho* dueno) override { return Attach(dueno); }
    void QuitaBicho() override { Detach(); }
    void PostCargaPartida() override;
    void PostInit() override;
    // The whole soldier, his machine and his owned components, between two "ALES" tags. A load
    // starts cleared; a failed one leaves the soldier inactive without components. 0, or 1.
    int Serializa(int grabar, StreamGrabacion* s) override;

    int LoadDescripcion(NodoMsb* nodo);
    int Attach(Bicho* dueno);
    void Detach();
    void Limpia();
    void LiberaComponentes();
    bool PuedeSalirDelSitio() const;
    void ActualizaTemporizadores();
    // The flashlight: made on its first tick, it sways ahead of the soldier at the height of his hand.
    void ActualizaLinterna();

    // The mode and action machine.
    int SalModo(uint32_t opciones);
    void PosponCambio(int resultado);
    void EjecutaCambioPendiente();
    void EntraAccion(int32_t nuevaAccion, int32_t nuevaFase);
    void EntraPorDefecto(int32_t tipo);
    // A soldier his script seated gets up, and the script moves on to its next instruction.
    void DejaAsientoScript();
    // Moves the running action to a phase and applies its row of the phase table.
    void SetFase(int32_t nuevaFase);
    bool SalAccion(uint32_t opciones);
    void AbandonaAccion();
    void ActualizaAccion();
    void ActualizaFlagMotor();
    void ActualizaInicio();
    void ActualizaImpacto();
    void EntraMuerto();
    void AvisaVentanaAbiertaAlMorir();
    // Mode 4: a carried body turns with its carrier; a body taken away (message 271) fades out over
    // its ticks and then leaves the world.
    void ActualizaMuerto();
    void EntraInmovil(int32_t ticks);
    // Mode 16, fallen into a pit trap: hidden and out of the world's lists for tiempoEnTrampaFoso
    // ticks, then dead (a killing fall) or back on his feet, the trap told (181).
    void CaeEnTrampaFoso(Bicho* trampaFoso, bool mata);
    void ActualizaTrampaFoso();
    void EntraBeodo(int32_t ticks);
    void LimpiaModo(uint32_t opciones);
    // The incapacitation modes: knocked out (9), tripped over a cable (10), tied (11), running off
    // the map (12), running to a point (14), putting the weapon away (15), and the way back.
    void Atonta(int32_t duracion);
    void ActualizaAtontado();
    void Tropieza();
    void CambiaFaseTropiezo(int32_t n);
    void ActualizaTropiezo();
    void Ata();
    void CambiaFaseAtado(int32_t n);
    void ActualizaAtado();
    // Message 148: a comrade's blow or hand wakes or frees him.
    void Despierta();
    void Huye();
    void ActualizaHuida();
    void CorreAPos(const PosMundo& punto);
    void GuardaArma();
    void ActualizaGuardaArma();
    void VuelveANormalidad();
    // Action 34, the poisoned soldier: the first dose staggers (112) and he comes round alert (115),
    // the second knocks him out (113), the third and any later one kill him (114).
    void IniciaVeneno();
    void SetFaseVeneno(int32_t nuevaFase, bool saliendo);
    void ActualizaVeneno();
    // Message 215, a dose: out of action it lengthens the knock-out or the trip (the third kills
    // through an impact); otherwise it starts action 34.
    void MensajeVeneno();
    // The stagger animation of a posture: standing, crouched, lying; -1 for any other.
    static int32_t AnimTambaleo(int32_t postura);
    // The two doses' durations from the typed variables; a missing or negative one is 0.
    static int32_t TicksPrimeraDosis();
    static int32_t TicksSegundaDosis();
    // Leaving play, undressing, being carried, the comrades' questions and the target replies;
    // true when the code was one of them.
    bool MensajeSoldado(int32_t evento, intptr_t parametro);
    void SaleDelJuego();
    // The obstacle he is getting past on the invasion walk or the fence he is cutting by script, to
    // be told he is gone; none while neither is kept.
    Bicho* ObstaculoEnCurso() const;
    // Message 50: one of his route events sends his patrol record along the route of that name.
    void EventoRuta(uint32_t codigo);
    // Messages 149 and 150 with a uniform: the undressed set of animations and the place he was
    // stripped, told to three comrades at most.
    void Desnuda();
    bool EstaDesnudo() const;
    // Empties his contents: weapons with limited rounds, bazookas and plain uniforms go with him,
    // the rest is put down where he stands (or where what he is in stands).
    void SueltaObjetos();
    // Message 81: what he is after, into the caller's record.
    void RespondeAlerta(RespuestaAlerta& r) const;
    // Messages 83 and 84: the target of his attack or sighting, into the caller's record.
    void RespondeObjetivo(int32_t evento, RespuestaObjetivo& r) const;
    // Message 233: where he was undressed, for a comrade not told yet.
    void PreguntaDesnudo(PreguntaPosicion& q);
    // Messages 197-202: picked up by a carrier and put down.
    void MensajeCarga(int32_t evento, Bicho* portador);
    bool EsAyudante(const Bicho* b) const;
    void AddAyudante(Bicho* b);
    // Message 5: a hit, unless dead (only fire goes on) or hit by a plain blow within 10 ticks of
    // the last; then the hit reaction.
    void MensajeGolpe(const MensajeImpacto& m);
    void RecibeImpacto(const MensajeImpacto& m);
    // Felled indoors on a floor of kind 4 once the alert was given: the grenadier nearest to the
    // outside of a usable window near him hears event 210 with both places.
    void AvisaVentanaTrasCaida();
    // The first window within 200 units of the position whose outside counterpart has a floor and
    // is shut, with a free line to it; null when none.
    static Bicho* BuscaVentanaUtil(const PosMundo& pos);
    // The first open window within 200 units with a free floor segment from the position.
    static Bicho* BuscaVentanaAbierta(const PosMundo& pos);
    // The special view a hit on the hard level shows for 500 ticks; it changes no settings.
    void MuestraVistaEspecialTemporal();
    // Action 31: the search of his scenario's points after coming to himself (back to normal when
    // there are none), or of the points already in puntosZona: the run to the nearest (103), a
    // 100-tick look round (104).
    void IniciaBuscarPuntosZona();
    void IniciaBuscarPuntos();
    void FaseBuscarPuntos(int32_t nuevaFase, bool cerrar);
    void CierraFaseBuscarPuntos();
    void ActualizaBuscarPuntos();
    void SalBuscarPuntos();
    // Appends the search points of the entity's scenario (indoors all, with where the other sides
    // of its doors and windows stand; outdoors those nearer than 400); true when it added any. The
    // list holds at most kMaxPuntosZona points.
    static bool ListaPuntosZona(const Bicho& b, std::vector<PosMundo>& lista);
    // Drops the points without a floor and takes out the nearest one in the entity's scenario (the
    // first on a tie; points elsewhere count as farthest); no floor when none is left.
    static PosMundo SiguientePuntoBusqueda(std::vector<PosMundo>& lista, const Bicho& b);
    static constexpr int32_t kMaxPuntosZona = 64;
    // A soldier not undressed (any other kind: nor unarmed) may go back to his duties.
    bool PuedeSeguir() const;
    // The entity's motor is in a vehicle state.
    static bool EnVehiculo(const Bicho* b);
    // The knock-out's lying still: TIEMPO_ATONTADO_FACIL on easy, TIEMPO_ATONTADO otherwise.
    int32_t TiempoAtontado() const;
    // The flags of being out of action.
    bool SoldadoFueraDeAccion() const { return (flags & FL_FUERA_DE_ACCION) != 0; }
    void PreparaAccion();
    bool IniciaAccionSimple(int32_t numero);
    // The starts that take a creature: 2 looks at it (value: the script goes on afterwards), 3 is
    // distracted by it, 6 finds it as a body, 13 follows it, 14 searches round it. Other actions
    // start nothing.
    bool IniciaAccionBicho(int32_t numero, Bicho* otro, int32_t valor);
    void ReanudaScript();
    void EntraRutinaPorDefecto();
    void VuelveAPuesto(uint8_t girar);
    void QuedateEnPuesto();
    void SigueRuta();
    void QuedateQuieto();
    void ActualizaPorDefecto();
    void CompruebaPuesto();
    // The post node as the position bank's entry it is; null when none.
    Transfer* NodoPuesto() const;
    // The patrol walks its route (not suspended, not ended).
    bool RutaEnMarcha() const;
    // The reaction to the head pending stimulus: true when it started an action. The filtered form
    // reacts only to enemies and grenade chances.
    bool ReaccionaEstimulo(bool contarAlarma);
    bool ReaccionaEstimuloFiltrado(bool contarAlarma);
    // Reads the head stimulus again and counts an alarm for the mission for an enemy or intruder.
    void ConsumeEstimulo();
    // Carries grenades and has some left.
    bool TieneGranadas() const;
    // Free to leave his place; also written into the senses.
    bool PuedeMoverse();
    // Mutes the kind for a while and shrugs.
    bool ApartaEstimulo(int32_t tipo, Bicho* objetivo = nullptr);
    // Looking at a creature, or without one at the point 50 units ahead.
    void IniciaMirarObjetivo(Bicho* otro, uint8_t continuar);
    void MirarObjetivoFase20();
    void MirarObjetivoFase21();
    void ActualizaMirarObjetivo();
    void ActualizaApuntarObjetivo();
    void SalMirarObjetivo(int32_t opcion);
    // Distracted by an object: looks at it for a while, or walks to or looks at where a message
    // moved it.
    void IniciaMirarDistraido(Bicho* objeto);
    void ActualizaMirarDistraido();
    // Tells the distracting object the soldier is not looking (event 87), when it still exists.
    void RechazaDistraccion();
    // The distraction's messages; true when the code was one of them.
    bool MensajeDistraccion(int32_t evento, intptr_t parametro);
    // The shrug; a request while it runs is ignored.
    void IniciaEncogerHombros();
    void ActualizaEncogerHombros();
    // The short alert at a point.
    void IniciaAlertaBreve(const PosMundo& pos);
    void ActualizaAlertaBreve();
    // Running to where a character was last seen, a look round there and the search animation.
    void IniciaBuscarInstantanea(const InstantaneaBuscada& instantanea, Bicho* personaje);
    void ActualizaBuscarInstantanea();
    void SalBuscarInstantanea();
    // The point 10 units ahead of the snapshot along its heading, kept short of a wall.
    PosMundo DestinoBuscarInstantanea() const;
    // Round the object an enemy hides in (14), and following a character sighted meanwhile (13);
    // either shrugs when the soldier may not leave his place.
    void IniciaBuscarAlrededor(Bicho* objeto);
    void ActualizaBuscarAlrededor();
    void SalBuscarAlrededor();
    void IniciaBuscar(Bicho* personaje, const PosMundo& donde);
    void ActualizaBuscar();
    void SalBuscar();
    // The look point of a corner of the searched outline: 30 units out from it, kept short of a
    // wall on the way from the soldier; false without a floor under it. Sets rumboBusqueda.
    bool PuntoEsquinaBusqueda(int32_t i, PosMundo& punto);
    // What reading the searches' stimulus did: none current, the tick ends (a reaction or a new
    // start), kind 8 about the followed character, or nothing.
    enum : int32_t { LEB_NINGUNO = 0, LEB_TERMINA = 1, LEB_PERSONAJE = 2, LEB_IGNORADO = 3 };
    bool HayEstimuloBusqueda() const;
    int32_t LeeEstimuloBusqueda();
    // Answering noises: running to one (22) or to its known source (23), or looking toward it from
    // his place; looking at a far noise (17); a knock on a wall (16).
    void IniciaAcudirRuido(const PosMundo& pos);
    void IniciaAcudirRuidoFuente(const PosMundo& pos);
    void ActualizaAcudirRuido();
    void IniciaMirarRuido(const PosMundo& pos);
    void ActualizaMirarRuido();
    void IniciaGolpePared(const DatosEstimulo& datos);
    void ActualizaGolpePared();
    void SalRuido();
    // The starts that take a position: 17, 22 and 23 the noises, 30 the static weapon turned to it, 38
    // the short alert, 39 the alarm. Other actions start nothing.
    bool IniciaAccionPos(int32_t numero, const PosMundo& pos);
    // The fight with an enemy: the reaction that picks it, the start, and its tick and exit.
    bool IniciaReaccionEnemigo(const Objetivo& objetivo);
    bool ReaccionaConArma(const Objetivo& objetivo);
    void IniciaAtacar(const Objetivo& objetivo);
    void ActualizaAtacar();
    void SalAtacar();
    // The fight with fists and feet: a stare, the chase, the blows, the walk to where the enemy was
    // last expected, the alert or the alarm. Each tick's sightings become event bits that pick the
    // next phase.
    void IniciaGolpear(const Objetivo& objetivo);
    void SetFaseGolpear(int32_t nuevaFase, bool cerrar);
    void ActualizaGolpear();
    void SalGolpear();
    // Turns the vision's heading toward a position.
    void GiraVistaHacia(const PosMundo& pos);
    // A grenade in the open: walking toward a point until an enemy comes within range, throwing at
    // a target again after a pause while grenades remain, or one throw at a point at once. The start
    // with a point throws at once when it can reach it.
    void IniciaGranadaPos(const PosMundo& pos);
    void IniciaGranadaPosDirecta(const PosMundo& pos);
    void IniciaGranada(const Objetivo& objetivo);
    void IniciaGranadaEnPos(const PosMundo& pos);
    void SetFaseGranada(int32_t nuevaFase);
    void ActualizaGranada();
    void SalGranada();
    // The point is in his scenario, nearer than 900 units and reachable from his eyes in a straight
    // line or over an arc 200 units above the middle.
    bool PuedeLanzarGranadaA(const PosMundo& pos) const;
    // A grenade from a throwing point: the run there, one throw at the target point, a pause. Any
    // stimulus on the way ends it.
    void IniciaLanzarGranada(const DatosDosPosiciones& puntos);
    void SetFaseLanzarGranada(int32_t nuevaFase, bool cerrar);
    void ActualizaLanzarGranada();
    void SalLanzarGranada();
    void PonEventoMundo(const PosMundo& pos);
    // Drops the soldier's record of a coming explosion from the world.
    void QuitaEventoMundo();
    // A grenade through a window: a walk toward a point until a window with an enemy behind it or a
    // closed one comes within range, the throw, a watch of the window, and the walk to the next
    // window a character stands at.
    void IniciaGranadaVentanaPos(const PosMundo& pos);
    void IniciaGranadaVentana(const Objetivo& objetivo);
    void SetFaseGranadaVentana(int32_t nuevaFase);
    void ActualizaGranadaVentana();
    void SalGranadaVentana();
    // The same window seen from the other side; null for anything but a window.
    static Bicho* GetVentanaExterior(const Bicho* ventana);
    // The first closed window of the point's sector nearer than 2 to it.
    static Bicho* BuscaVentanaCerrada(const PosMundo& pos);
    // Among the windows of the counterpart's sector, the counterpart a character stands at that is
    // nearest to the soldier.
    Bicho* BuscaVentanaCercana(const Bicho* ventana) const;
    // The counterparts of the windows with a free floor segment to the window's counterpart, then
    // the window itself, give up their in-use state.
    static void AvisaVentanas2(Bicho* ventana);
    // The counterparts of the windows with a free floor segment to the window, then the window's
    // own counterpart, are told a character may stand there.
    static void AvisaVentanas(Bicho* ventana);
    // The floor point straight ahead of an entity; its own place when there is none.
    static PosMundo PosDelante(const Bicho* b);
    // The alarm: shouted toward a point, then a run there and a look round; or shouted at an
    // intruder while facing him.
    void IniciaDarAlarma(const PosMundo& pos);
    void ActualizaDarAlarma();
    void SalDarAlarma();
    void IniciaGritarAlarma(const Objetivo& objetivo);
    void ActualizaGritarAlarma();
    // Finding a body: a run toward it and a look round, the walk up to it, the look, the alert and the
    // alarm shouted over it.
    // The reaction to a body found (stimulus kinds 30, 31, 35 and 36).
    void ReaccionaCadaver(const Objetivo& cuerpo);
    void IniciaCadaver(const Objetivo& cuerpo);
    void ActualizaCadaver();
    void SalCadaver();
    // A shorter look at a body met during a fight: the walk up to it, the look, the alert.
    void IniciaMirarCadaver(const Objetivo& cuerpo);
    void ActualizaMirarCadaver();
    void SalMirarCadaver();
    // A fallen character: the run to it, the look, the alert and, over one that asks for it, the
    // alarm.
    void IniciaBichoCaido(Bicho* caido);
    void ActualizaBichoCaido();
    void SalBichoCaido();
    // Watching the spot where a character was noticed: the nearest soldier who can cover it is
    // called, then a walk past the spot and a 200-tick watch.
    void IniciaVigilarLugar(const Objetivo& lugar);
    void ActualizaVigilarLugar();
    void SalVigilarLugar();
    // Among the world's characters that can cover a spot and are in action, the nearest to the
    // position in a straight line, over every scenario; the first found on a tie.
    static Bicho* BuscaTiradorCercano(const PosMundo& pos);
    // The same over the characters with a state flag, limited to the position's sector when asked
    // (none without a floor polygon).
    static Bicho* BuscaBichoMasCercano(const PosMundo& pos, uint32_t flagEstado, bool mismoSector);
    // The sighting delay: a soldier not yet alerted watches a far enemy for the easy-mode wait (less
    // on harder levels), or less when the enemy comes within 200 units, then is alerted; the action
    // ends after 5 ticks without any stimulus.
    void IniciaEsperaVista(const Objetivo& objetivo);
    void ActualizaEsperaVista();
    void SalEsperaVista();
    // Held at his place, he turns to an enemy, fires while he sees him, watches the place when he
    // loses him and reports him to the mission 30 and 40 ticks later.
    void IniciaAvistar(const Objetivo& objetivo);
    void ActualizaAvistar();
    void SalAvistar();
    // The position lies within five degrees of his facing.
    bool DeFrenteA(const PosMundo& p) const;
    // Action 25, the sniper's aimed shot with his rifle: the turn (15), the watch with the aim marker
    // at full sway (16), aim cycles of 125 ticks that each end in a shot (17), weapon down and a
    // posture change at a window (18), back to weapon 2 when the target comes within 200 (19).
    void IniciaFrancotiradorDisparo(const Objetivo& objetivo);
    void ActualizaFrancotiradorDisparo();
    void SalFrancotiradorDisparo();
    void ApuntaFrancotirador();
    // The marker that sways over the target in its scenario's scene, around where the target stood
    // "retraso" (0..3) marker updates ago, scaled by "escala"; built on the first call, and again on
    // the next call when it could not be.
    void ActualizaMarcaPunteria(float escala, int32_t retraso);
    void DestruyeMarcaPunteria();
    // Action 8, the sniper's firing post: with his rifle he walks to the first position, or the
    // second when the first cannot be reached (35), and watches the first for 200 ticks (36).
    void IniciaFrancotiradorPosicion(const PosMundo& pos1, const PosMundo& pos2);
    void SetFaseFrancotiradorPosicion(int32_t nuevaFase);
    void ActualizaFrancotiradorPosicion();
    void SalFrancotiradorPosicion();
    // Takes the sniper's rifle with its long view when he has one, else goes back to weapon 2.
    void CogeFusilFrancotirador();
    // The lookout's sighting of an enemy beyond 400 units: watched, confirmed, and fired at by his
    // gunner every 100 ticks while far and inside the cannon zone; lost for 30 ticks, reported.
    void IniciaVigiaAvistar(const Objetivo& objetivo);
    void ActualizaVigiaAvistar();
    void SalVigiaAvistar();
    // Farther than 400 units from the soldier.
    bool VigiaLejos(const PosMundo& p) const;
    // The gunner at his gun (28; leaving it he gets off facing his point of interest), taking it
    // (29: the run there, seated, the gun turned to rest); the static-weapon operator (30): the walk
    // to his weapon (95), idle (96), turning it to an enemy (97), firing (98, 99 for 40 ticks), a
    // 50-tick wait that reports an enemy given up (100), back to rest (101) and a 50-tick turn to a
    // point (102). The start with a point turns the weapon to it once seated.
    void IniciaArtillero();
    void ActualizaArtillero();
    void SalArtillero();
    void IniciaOcuparArma();
    void ActualizaOcuparArma();
    void IniciaArmaEstatica();
    void IniciaArmaEstaticaPos(const PosMundo& pos);
    void CambiaFaseArma(int32_t nuevaFase, const PosMundo* punto = nullptr);
    void ActualizaArmaEstatica();
    void SalArmaEstatica();
    // Takes what he uses as his weapon and its angle as the rest angle; false when he uses nothing.
    bool TomaPuestoArma();
    // A target for the weapon: 0 no creature or no weapon, 2 nearer than 150 to the weapon, 3
    // outside the weapon's zone, 1 a valid target.
    int32_t TestObjetivoArma(const Bicho* objetivo) const;
    // Turns the weapon toward a point unless he already faces it within 5 degrees; armaApuntada
    // says whether he did.
    void ApuntaArmaA(const PosMundo& pos);
    // Message 25 to the weapon when the point lies more than 5 degrees off his facing; true when sent.
    bool GiraArmaHacia(const PosMundo& pos);
    // Gets off what he uses on foot, turning to the angle when asked.
    void PonModoPuesto(bool conPunto, uint32_t angulo);
    // Action 4, freeing a bound comrade: the run to him or the turn to face him (22), the freeing
    // animation and message 148 (23); a comrade already being freed is only stood by for 69 ticks.
    void IniciaLiberar(const Objetivo& companero);
    void AcercaseAPreso();
    void MiraPreso();
    void EmpiezaLiberar();
    void ActualizaLiberar();
    void SalLiberar();
    // Action 27, tobacco: the walk to a packet nobody holds (88), the wait (89), the pick-up (90);
    // smoking his own packet in three stages (91). The exit frees a packet not his own (message 168).
    void IniciaFumar(Bicho* objeto);
    void FaseFumar(int32_t nuevaFase);
    void CierraFaseFumar();
    void ActualizaFumar();
    void SalFumar();
    // An item that is in action, lies free (nobody holds it) and fits his contents (any item when he
    // has no backpack grid) or joins one he carries; the pick-up merges it with its like when he can.
    bool PuedeRecoger(const Bicho* objeto) const;
    void RecogeObjeto(Bicho* objeto);
    // He touches the item: the handling test, or for an item without a volume his handling reach.
    bool TocaObjeto(const Bicho* objeto) const;
    // Action 35, the telephone: the run to it (116), the turn (117), lifting the receiver (118), the
    // talk that tells the telephone he answers (119), hanging up and waiting while the call is on
    // (120); sent off by the call, the walk (121) and 1000 ticks standing there (122). The exit tells
    // the telephone he left (message 237) and clears the call.
    void IniciaTelefono(Bicho* aparato);
    void SetFaseTelefono(int32_t nuevaFase, bool cerrarAnterior);
    void CierraFaseTelefono();
    void ActualizaTelefono();
    void SalTelefono();
    // Action 36, the bottle: the walk to one lying free, reserving it (123), a 50-tick wait (124), the
    // pick-up on the animation's event frame that arms his idle drink (125); on his own bottle the
    // drink (126), after which he is drunk, or knocked out by a drugged one, and the bottle is gone.
    void IniciaBeberBotella(const Objetivo& objetivo);
    void FaseBeberBotella(int32_t nuevaFase, bool cerrar);
    void CierraFaseBeberBotella();
    void ActualizaBeberBotella();
    void SalBeberBotella();
    // Action 32, the sleeper: the walk to his bed (105), asleep with his vision off (106), woken by a
    // sighting, a noise, a knock, a decoy or flag 0x2000 he turns toward it in bed (107), runs there
    // (108) and looks round for 100 ticks (109). The exit closes the phase.
    void IniciaDormilon();
    void FaseDormilon(int32_t nuevaFase, bool cerrar);
    void ActualizaDormilon();
    void SalDormilon();
    // What he uses: the object he works, else the compartment he sits in (a bed).
    Bicho* ObjetoUsado() const;
    // Asleep: the head stimulus (or flag 0x2000) wakes him; posRuidoDormilon takes its place.
    bool DespiertaDormilon();
    // Action 18, a decoy: the turn to it (67), the walk 20 units past it (68), a wait there (69), the
    // walk back to it and the search (70); the third time he is drawn, the kick that breaks it (71).
    // Not free to move, he only turns to it and shrugs.
    void IniciaPatada(const DatosEstimulo& datos);
    void CierraFasePatada();
    void ActualizaPatada();
    void SalPatada();
    // Action 19, a child's report: the turn to the child (72), 15 ticks listening (73), then the
    // chase of the reported character. Actions 20 and 21, chats: the walk to the partner (74, 76)
    // or the turn to him (76), and the chat animation (75, 77). The partner hears 113 and 116 when
    // it starts, 114 when the chat begins and 115 once when it is over or cut off.
    void IniciaInformeNino(Bicho* nino, const Objetivo& reportado);
    void ActualizaInformeNino();
    void SalInformeNino();
    void IniciaCharla(const Objetivo& companero);
    void ActualizaCharla();
    void SalCharla();
    void IniciaCharla2(const Objetivo& companero);
    void ActualizaCharla2();
    void SalCharla2();
    // The phase change of the three: the control bit 0x400 cleared, the motor given back when the
    // phase left held it.
    void SetFaseCharla(int32_t nuevaFase);
    void MiraCompanero2();
    void EmpiezaCharla2();
    // Keeps watching a target while it stays in sight.
    void IniciaSeguirMirando(const Objetivo& objetivo);
    void ActualizaSeguirMirando();
    void SalSeguirMirando();
    // Shared by the actions.
    // Pairs the soldier and the character in the world's sight lines for a number of ticks (-1:
    // until removed); any previous pair is removed first, and a null character only removes it.
    void RegistraApuntado(Bicho* otro, int32_t ticks);
    void QuitaApuntado();
    void AlertaSoldado();
    void SetIndicadorSoldado(int32_t numero, int32_t ticks);
    void QuitaIndicador();
    bool VeObjetivo(const Objetivo& objetivo) const;
    void PreparaArma();
    // A usable weapon is left; without one he starts putting his weapon away (mode 15).
    bool PuedeDisparar();
    // The shooter is firing, lowering or raising the weapon: most reactions wait.
    bool DisparoOcupado() const;
    // The alarm call at the soldier's place: true when it opened a new alarm zone.
    bool DaVozDeAlarma(bool comprobar);
    // The three attention counters of a target, each kept on one entity at a time.
    void AsignaContador(RefSegura& contado, int32_t cual, Bicho* objetivo);
    void QuitaContador(RefSegura& contado, int32_t cual);
    // The script: its member instructions, their kinds (mode 3) and the walk back after an
    // interruption. Instructions that act at once go on through ContinuaScript, at most
    // kMaxCadenaScript times in one tick; past that the script goes on after a one-tick wait.
    static constexpr int32_t kMaxCadenaScript = 64;
    bool ScriptValido() const { return script && script->programa; }
    void EjecutaInstruccion();
    void ContinuaScript();
    void EntraInstruccion(int32_t nueva, int32_t nuevaFase);
    void SetFaseInstruccion(int32_t nuevaFase);
    void PublicaBitsInstruccion(int32_t k);
    void ActualizaInstruccion();
    int SalInstruccion(uint32_t opciones);
    void AplicaFlagsReactividad();
    // Plays an action animation; -1 or a missing one plays nothing. mantener (0 or 1) goes to the
    // death component's byte of an action animation in use. True when the animation plays.
    bool IniciaAnimAccion(int32_t id, int32_t mantener);
    // The frames of an action animation on the entity; at least 1, so a missing one still ends.
    int32_t FramesAnimAccion(int32_t id) const;
    void IniciaEspera(int32_t ticks, int32_t anim);
    void IniciaEsperaUnTick();
    void IniciaIrAPos(const PosMundo& pos, int32_t postura, float velocidad);
    void IniciaEngancharPos(EntradaNombre* objeto, uint8_t andar, int32_t postura, float velocidad, uint8_t seguir);
    void ActualizaEngancharPos();
    // The position bank's transfer of a named entry; null when the bank holds no such entry.
    static Transfer* TransferDeEntrada(const EntradaNombre* e);
    void IniciaPonteEnHabitaculo(Bicho* compartimento, int32_t ticks);
    void SetFasePonteEnHabitaculo(int32_t nuevaFase, bool cerrar);
    void CierraFasePonteEnHabitaculo();
    void ActualizaPonteEnHabitaculo();
    void IniciaUsarRuta(Ruta* ruta);
    void IniciaPostura(int32_t postura);
    void IniciaGirar(uint32_t angulo);
    void IniciaAsomarse();
    void IniciaDejarDeAsomarse();
    void IniciaAnimacionScript(const char* nombre, uint8_t parar);
    void IniciaTorturador();
    void ActualizaTorturador();
    // Kind 19: the walk to a compartment (22), then seated in it (23).
    void IniciaEntraEnHabitaculo(Bicho* compartimento);
    void SetFaseEntraEnHabitaculo(int32_t nuevaFase, bool cerrar);
    void CierraFaseEntraEnHabitaculo();
    void ActualizaEntraEnHabitaculo();
    // Kind 20: intro (24), choosing the repetitions (25), main (26) and second (27) animations,
    // outro (28); the main ones loop until the total ticks run out.
    void IniciaAnimCostumbrista(std::unique_ptr<AnimCostumbrista> registro);
    void SetFaseAnimCostumbrista(int32_t nuevaFase, bool cerrar);
    void CierraFaseAnimCostumbrista();
    // The record for a new idle animation, and its release: one record is kept for the next.
    std::unique_ptr<AnimCostumbrista> NuevaAnimCostumbrista();
    void SueltaAnimCostumbrista();
    void FinAnimCostumbrista();
    void ActualizaAnimCostumbrista();
    void SalAnimCostumbrista();
    // The script runs and the soldier is not holding it back.
    bool ScriptEnMarcha() const;
    // A value drawn in [minimo, maximo] with the soldier's own random source; the minimum when it is
    // not below the maximum, never below 0.
    int32_t SorteaRepeticiones(int32_t minimo, int32_t maximo);
    // Kind 3, the watch through binoculars: taken out, looked through (the lookout's view) for the
    // ticks given (-1 without end), put away; only enemies and a few other stimuli interrupt it.
    void IniciaVigia(int32_t ticks);
    void ActualizaVigia();
    bool ReaccionaEstimuloVigia();
    // The binocular animation of a stage (0 take out, 1 look, 2 put away) for his posture: lying
    // (logical state 2 or 5) uses the forms on the ground.
    int32_t AnimPrismaticos(int32_t etapa) const;
    // Kind 4, shooting at a point or a creature: the look (1), the weapon raised (2), lowered (3);
    // from a window posture the weapon is raised first (4). The creature is told it is shot at.
    void IniciaDisparar(const PosMundo& pos, Bicho* objetivo);
    void SetFaseDisparar(int32_t nuevaFase);
    void ActualizaDisparar();
    // Kind 14, the watch from a firing post: sweeping (8) until the cable or transfer he uses lets
    // him fire, waiting (9), lowering (10), the burst (11), raising (12); for the ticks given (below
    // 0 without end), ending only between bursts.
    void IniciaVigilarZona(int32_t ticks);
    void SetFaseVigilarZona(int32_t nuevaFase);
    void ActualizaVigilarZona();
    // The entity uses a cable or a transfer.
    static bool TieneCable(const Bicho* b);
    // Kind 11, a posture at a window: the walk to it (5), the look at it (6), teleported there, the
    // posture taken (7); then the script goes on.
    void IniciaVentana(int32_t postura, Bicho* ventana);
    void SetFaseVentana(int32_t nuevaFase);
    void ActualizaVentana();
    // Message 244 to every other occupant of the compartment the entity is in.
    static void DuermeCompaneros(Bicho* yo);
    // Message 95: the soldier can take a script now (his own routine or a script running).
    bool PuedeTomarScript() const { return modo == MSA_POR_DEFECTO || modo == MSA_SCRIPT; }
    void IniciaVueltaAPosScript();
    void IniciaMirarAlrededor();
    // Events 94 and 97: a script group launches a script on the soldier or stops it.
    void LanzaScript(PeticionScript& peticion);
    void ParaScript();
    // The position's floor polygon lies in the soldier's scenario, or, while he uses a window, in
    // that of his double on its far side.
    bool EnEscenarioPropio(const PosMundo& p) const;
    // He uses a window and the position lies in the scenario of his double beyond it.
    bool EnEscenarioDoble(const PosMundo& p) const;
    // The invasion walk (mode 5): kind 1 hides and waits, 2 resumes at the current step, 3 takes the
    // step after it.
    void EntraModoInvasion(int32_t tipo);
    void EntraModoInvasionBase(int32_t tipo, int32_t nuevaFase);
    // Takes the route's next step (asking the follower first when avanzar) and starts it.
    void SiguienteNodo(bool avanzar);
    void ActualizaInvasion();
    // Undoes what the walk's current phase holds: a fence's cutter mark, a posture change under way.
    void DeshazFaseInvasion();
    void EntraFaseEspera();
    void EntraFaseTumbarse();
    void EntraFaseLevantarse();
    void EntraFaseCortar();
    void EntraFaseAndar();
    // The invader's perception (alert, wider vision) and the flee mode (forced alert, standing
    // still, the watcher stopped).
    void ActivaPercepcionInvasion();
    void ActivaModoHuida();
    // Script kind 17: the run to a wire fence, the cut, or the wait while another soldier cuts it.
    void IniciaCortarAlambrada(Bicho* valla);
    void ActualizaCortarAlambrada();
    void SalCortarAlambrada(uint32_t opciones);
    // The fence's record, when the creature is a wire fence that has one.
    static DatosAlambrada* DatosDeAlambrada(Bicho* valla);
    bool EsAccionDeAlerta() const;
    bool ParaAnimAccionSiHay();
    void ParaAnimAccion();
    // The family name of the weapon in hand, in a 32-byte buffer.
    bool GetParteArma(char* parte) override;
    // The senses' alert level.
    int32_t GetMunicion() override;
    // The interaction-mask bits a mode, an action, a script instruction kind, an invasion kind
    // and an own-routine kind publish.
    static uint32_t BitsModo(int32_t m);
    static uint32_t BitsAccion(int32_t a);
    static uint32_t BitsInstruccion(int32_t k);
    static uint32_t BitsInvasion(int32_t k);
    static uint32_t BitsPorDefecto(int32_t k);

    Vigilador* GetVigilador() const { return vigilador.get(); }
    Disparador* GetDisparador() const { return disparador.get(); }
    Muerte* GetMuerte() const { return muerte.get(); }
    GestorMovimiento* GetGestorMovimiento() const { return gestorMovimiento.get(); }
    Sentidos* GetSentidos() const { return sentidos.get(); }
    ReproductorAnim* GetReproductorAnim() const { return reproductorAnim.get(); }

    // Owned components; null when absent.
    std::unique_ptr<Vigilador> vigilador;
    std::unique_ptr<Disparador> disparador;
    std::unique_ptr<Muerte> muerte;
    std::unique_ptr<GestorMovimiento> gestorMovimiento;
    std::unique_ptr<Sentidos> sentidos;
    std::unique_ptr<ReproductorAnim> reproductorAnim;
    std::unique_ptr<DatosVistaVigilador> datosVista;
    std::unique_ptr<DatosVistaVigilador> datosVistaEspecial;
    Aleatorio aleatorio;

    EstadoSoldado estado;
    DatosEspecificos datosTipo;
    int32_t modo = 0;
    int32_t accion = 0;
    int32_t fase = 0;
    int32_t alertado = 0;
    int32_t ticksAlerta = 0;
    int32_t ticksCalma = 0;
    uint32_t flags = 0;
    int32_t rol = -1;
    uint8_t escuchaSonidos = 1;
    uint8_t escaneando = 1;
    uint8_t invasion = 0;
    uint8_t soyBuzo = 0;
    uint8_t tengoLinterna = 0;
    uint8_t tieneFocoAsociado = 0;
    uint8_t noMirarAlPerro = 0;
    uint8_t sinVozDeImpacto = 0;
    uint8_t vistaEspecialTemporal = 0;
    uint8_t revisarArmas = 0;
    uint8_t indicadorVisible = 0;
    uint8_t indicadorFijo = 0;
    int32_t ticksIndicador = 0;
    int32_t numGranadas = 0;
    int32_t posturaInicial = 0;
    char animacion[kLargoTexto] = {};
    char nodoInicial[kLargoTexto] = {};
    char posPredefInicial[kLargoTexto] = {};
    char tokenArtillero[kLargoTexto] = {};
    char zonaDisparoCanon[kLargoTexto] = {};
    char tokenTorturado[kLargoTexto] = {};
    char tokenFocoAsociado[kLargoTexto] = {};
    char tooltip[kLargoTexto] = {};
    std::vector<uint32_t> eventosRuta;
    int32_t numEventosRuta = 0;
    PosMundo posInicial;
    uint32_t anguloInicial = 0;
    int32_t armaInicial = 0;
    int32_t armaLarga = 0;
    int32_t armaCorta = 0;
    DatosArma datosArma;
    int32_t ticksEventoOcioso = kTicksEventoOcioso;
    int32_t ticksEspera = -1;
    int32_t ticksVistaEspecial = -1;
    int32_t ticksSinImpacto = 0;
    int32_t ticksRuta = -1;
    int32_t ticksModo17 = 0;
    // The pit trap: its phase, how it ends (0x1 the fall kills, 0x2 still to die), the world lists he
    // left, the phase's ticks left, the trap and a word kept with it.
    int32_t faseTrampa = 0;
    int32_t finTrampa = 0;
    uint32_t mascaraListasTrampa = 0;
    int32_t ticksTrampa = 0;
    RefSegura trampa;
    int32_t datosTrampa = 0;
    // The body's fade when taken away: its length and ticks left, -1 without one.
    int32_t duracionFundido = -1;
    int32_t ticksFundido = -1;
    int32_t ticksModo18 = 0;
    uint8_t forzarAlerta = 0;
    uint8_t latchAlerta = 0;

    // The machine's state; all saved.
    int32_t instruccion = 0;
    int32_t faseInstruccion = 0;
    int32_t tipoInvasion = 0;
    int32_t faseInvasion = 0;
    int32_t tipoPorDefecto = 0;
    int32_t modoPendiente = 0;
    int32_t accionPendiente = 0;
    int32_t instruccionPendiente = 0;
    int32_t tipoPorDefectoPendiente = 0;
    int32_t modoInvasionPendiente = 0;
    uint8_t girarPendiente = 0;
    uint8_t scriptInterrumpido = 0;
    uint8_t opcionAplicada = 0;
    uint8_t despiertoPorGolpe = 0;
    // The incapacitation modes' sub-states and countdowns; saved.
    int32_t faseAtontado = 0, ticksAtontado = 0, duracionAtontado = 0, armaAntesDeAtontar = 0;
    int32_t faseTropiezo = 0, bitsTropiezo = 0, ticksTropiezo = 0;
    int32_t faseAtado = 0, bitsAtado = 0, ticksAtado = 0;
    uint8_t bajandoArma = 0;
    uint8_t francotiradorApostado = 0;
    uint8_t hayPuntoInteres = 0;
    PosMundo puntoInteres;
    PosMundo posMuerte;

    // The own routine and the two looking actions.
    uint8_t volviendoAPuesto = 0;
    Objetivo objetivoMirada;
    uint8_t miradaSinBicho = 0;
    uint8_t continuarScriptTrasMirar = 0;
    RefSegura bichoMirada;
    Objetivo objetoDistraccion;
    PosMundo posDistraccion;
    int32_t ordenDistraccion = 0;
    int32_t faseDistraccion = 0;
    int32_t ticksDistraccion = 0;
    uint8_t distraccionAtendida = 0;
    PosMundo posAlerta;

    // The fight.
    Objetivo objetivoAtaque;
    ObjetivoCacheado datosAtaque;
    int32_t ticksSinVer = 0;
    uint8_t apuntarAntes = 0;
    uint8_t cambiandoPostura = 0;
    int32_t cuentaGiro = 0;
    int32_t ticksAviso = 0;
    // The lost zone the enemy entered (its number in the mission's list) and its next point.
    int32_t zonaPerdida = 0;
    int32_t puntoZona = 0;
    // The track the enemy left his mark on: its line (0 ahead, 1 behind) and the next point; the
    // door he went through.
    RefSegura pista;
    int32_t carrilPista = 0;
    int32_t puntoPista = 0;
    RefSegura rutaSeguida;
    // The fight with fists and feet: the enemy and his last sighting, the tick's event bits, the
    // blow's countdown and the countdown of the stare, the alert and the alarm.
    Objetivo objetivoGolpeado;
    ObjetivoCacheado datosAtaque2;
    uint32_t bitsGolpear = 0;
    int32_t ticksGolpe = 0;
    int32_t ticksGolpear = 0;
    // The grenades: the target and point of the throw in the open, its countdown, and the world's
    // record of the coming explosion with its ticks (-1 none).
    Objetivo objetivoGranada;
    PosMundo posGranada;
    int32_t ticksGranada = 0;
    PosMundo posLanzamiento;
    PosMundo posImpactoGranada;
    // The grenade through a window: the window, the point walked to, the countdown.
    Objetivo objetivoGranadaVentana;
    PosMundo posGranadaVentana;
    int32_t ticksGranadaVentana = 0;
    int32_t ticksLanzamiento = 0;
    int32_t idEventoMundo = -1;
    int32_t ticksEventoMundo = -1;
    // The sighting: its target and countdown.
    Objetivo objetivoDisparo;
    int32_t ticksObjetivo = 0;
    // The sniper's aimed shot: the aim countdown, the first shot fired, the marker with its scenario
    // (-1 none; neither saved), the last four target positions and the next slot, the sway's phase.
    int32_t ticksPunteria = 0;
    uint8_t primerDisparoHecho = 0;
    GEObjeto3D* marcaPunteria = nullptr;
    int32_t escenarioMarca = -1;
    float historialPosObjetivo[4][3] = {};
    int32_t indiceHistorial = 0;
    float fasePunteria = 0;
    // The sniper's post: where he goes, where he goes instead (no floor: nowhere), the watch's ticks.
    PosMundo posFrancotirador;
    PosMundo posFrancotirador2;
    int32_t ticksFrancotirador = 0;
    // The lookout's sighting; his gunner and the index of the cannon zone, found when his role is
    // set up (-1: none).
    Objetivo objetivoVigia;
    int32_t ticksPerdido = 0;
    int32_t ticksAvisoArtillero = 0;
    RefSegura artillero;
    int32_t indiceZonaCanon = -1;
    // The gunner's and the static-weapon operator's weapon and its rest angle, the point to turn it
    // to at the start, the enemy aimed at this tick and the last one, the countdown, aimed within 5
    // degrees.
    RefSegura armaEstatica;
    uint32_t anguloReposoArma = 0;
    PosMundo posArmaEstatica;
    Objetivo objetivoArma;
    Objetivo objetivoArmaVisto;
    int32_t ticksArma = 0;
    uint8_t armaApuntada = 0;
    // The sighting delay and the keep-watching look.
    Objetivo objetivoAvistado;
    int32_t ticksEsperaVista = 0;
    int32_t ticksSinEstimulo = 0;
    Objetivo objetivoMirado;
    int32_t ticksSeguirMirando = 0;
    // The alarm.
    PosMundo posAlarma;
    int32_t ticksAlarma = 0;
    Objetivo objetivoAlarma;
    int32_t ticksGritoAlarma = 0;
    // The search where a character was last seen.
    InstantaneaBuscada instantaneaBuscada;
    RefSegura personajeInstantanea;
    RefSegura bichoBuscado;
    // The search for a hidden enemy: the followed character, the object searched round, its outline
    // in the world and the walk round it.
    Objetivo objetivoBusqueda;
    uint8_t bajandoArmaBusqueda = 0;
    Objetivo objetivoBusqueda2;
    Poligono2D poligonoBusqueda;
    int32_t esquinaBusqueda = 0;
    int32_t vueltasBusqueda = 0;
    uint32_t rumboBusqueda = 0;
    int32_t subfaseBusqueda = 0;
    int32_t ticksEsquina = 0;
    // The noises and the knock on a wall.
    PosMundo posAcudir;
    int32_t ticksAcudir = 0;
    PosMundo posAcudirFuente;
    int32_t ticksAcudirFuente = 0;
    PosMundo posMirarRuido;
    int32_t ticksMirarRuido = 0;
    DatosEstimulo datosGolpePared;
    int32_t ticksGolpePared = 0;
    uint8_t miradaGolpeHecha = 0;
    PosMundo posDestinoGolpe;
    uint8_t cambiandoPosturaGolpe = 0;
    // The body found: where it lay at the start, the countdown, the first look round reached, the
    // alarm due after the look, the watcher on the body's remembered position.
    Objetivo cadaver;
    int32_t ticksCadaver = 0;
    uint8_t cadaverVisto = 0;
    uint8_t alarmaTrasCadaver = 0;
    uint8_t vigilandoPosGuardada = 0;
    // The body looked at during a fight and where it lay; the fallen character inspected.
    Objetivo cadaver2;
    RefSegura bichoCaido;
    // The character paired with the soldier in the sight lines.
    RefSegura apuntadoPorBicho;
    // The watched spot: the character noticed and where; the watch's countdown.
    Objetivo lugarVigilado;
    int32_t ticksVigilarLugar = 0;
    // The comrade being freed and where he was, the countdown, running to him, marked by this soldier.
    Objetivo preso;
    int32_t ticksLiberar = 0;
    uint8_t andandoHaciaPreso = 0;
    uint8_t presoMarcado = 0;
    // The points still to search, whether they came from the scenario, the look round's countdown.
    std::vector<PosMundo> puntosZona;
    uint8_t puntosDeZona = 0;
    int32_t ticksBusqueda = 0;
    // Tobacco: the packet, smoking his own, the shared countdown, the pick-up's event frame and
    // the smoking stage (0 none, 1 lighting up, 2 smoking, 3 finishing).
    RefSegura tabaco;
    uint8_t fumaPropio = 0;
    int32_t ticksTabaco = 0;
    int32_t ticksEventoCoger = 0;
    int32_t etapaFumar = 0;
    // The telephone: the one that called, where it sends him after the call, the countdown.
    RefSegura telefono;
    PosMundo posTrasLlamada;
    int32_t ticksTelefono = 0;
    // The bottle and the countdown of its phases (the pick-up's event frame is ticksEventoCoger).
    Objetivo botella;
    int32_t ticksBotella = 0;
    // The sleeper: his bed, where the stimulus that woke him came from, the look round's countdown.
    RefSegura cama;
    PosMundo posRuidoDormilon;
    int32_t ticksDormilon = 0;
    // The decoy: the stimulus' noise record (its source kept apart in senuelo), where it was, facing
    // it, the countdown, searching it; the times he was drawn by one, and worn out after three.
    DatosEstimulo datosPatada;
    RefSegura senuelo;
    PosMundo posSenuelo;
    uint8_t encaradoPatada = 0;
    int32_t ticksPatada = 0;
    uint8_t buscandoSenuelo = 0;
    int32_t numPatadas = 0;
    uint8_t senueloAgotado = 0;
    // The child's report: the child, the reported character, the listening countdown. The chats:
    // the partners, the closing message sent, walking to the partner of action 21.
    RefSegura informante;
    Objetivo objetivoInforme;
    int32_t ticksInforme = 0;
    uint8_t charlaTerminada = 0;
    Objetivo companeroCharla;
    Objetivo companeroCharla2;
    uint8_t charlaTerminada2 = 0;
    uint8_t andandoHaciaCompanero = 0;
    // The entities counted as shot at (A), aimed at (B) and pursued (C).
    RefSegura contadoA, contadoB, contadoC;
    // The comrade whose touch is taken only when he stands in front (messages 98, 99).
    RefSegura bichoConPruebaVision;
    // The attacker of the last hit taken in action, with where he was.
    Objetivo bichoCombate;
    // The hit's second reference: the window double the shooter fired through, where it stood and
    // where its owner stood.
    struct ObjetivoDummy {
        RefSegura dummy;
        PosMundo pos;
        PosMundo posDueno;
        Dummy* GetDummy() const { return static_cast<Dummy*>(dummy.objetivo); }
        // The entity the double stands for; null without one.
        Bicho* GetBicho() const;
        bool HasDummy() const { return dummy.objetivo != nullptr; }
        // The double with its place and its owner's; a null one empties it.
        void Set(Dummy* d);
        void Clear();
    };
    ObjetivoDummy objetivoCombate;
    // The poison: doses taken in his whole life, ticks left of the phase.
    int32_t dosisVeneno = 0;
    int32_t ticksVeneno = 0;
    // Undressed; where; the comrades who came to wake him or were told where, how many were told.
    uint8_t desnudo = 0;
    PosMundo posDesnudo;
    std::list<RefSegura> ayudantes;
    int32_t numAvisados = 0;
    // Carried off as a body, and by whom.
    uint8_t cadaverLlevado = 0;
    RefSegura portadorCadaver;

    // The script instance and the step record its stop fills.
    std::unique_ptr<InstanciaScript> script;
    ResultadoScript pasoScript;
    // Instruction kinds: the wait, the parked route, posture and angle, the script animation, the
    // torturer, the parked walk; the chain of instructions run in this tick (not saved).
    int32_t ticksEsperaScript = 0;
    int32_t animEsperaScript = -1;
    uint8_t esperaInfinita = 0;
    Ruta* rutaScript = nullptr;
    int32_t posturaScript = 0;
    uint32_t anguloScript = 0;
    int32_t ticksAnimScript = 0;
    uint8_t pararAnimScript = 0;
    char nombreAnimScript[kLargoTexto] = {};
    int32_t ticksTortura = 0;
    int32_t animTortura = 0;
    RefSegura torturado;
    PosMundo posIrA;
    int32_t posturaIrA = 0;
    float velocidadIrA = 0;
    uint8_t liberadoParaScript = 0;
    // The invasion walk: the follower on the world's network and the step it gave, the fence of
    // the step, walking to a fence to cut it, the cut's frames left, a fence without a free waiting
    // place, the wait after a failed move. The fence of script kind 17.
    std::unique_ptr<SeguidorRuta> seguidorRuta;
    PasoMapa nodoInvasion;
    RefSegura obstaculoInvasion;
    uint8_t cortandoAlambrada = 0;
    int32_t ticksCorte = 0;
    uint8_t nodoSinSalida = 0;
    int32_t ticksEsperaInvasion = 0;
    RefSegura alambradaScript;
    // The world lists a ghost was taken out of.
    uint32_t flagsGuardados = 0;
    int32_t cadenaScript = 0;
    // Kind 13: the predefined position (an entry of the world's position bank), whether he walks
    // there first (else he takes it up where he stands), the walking style, the speed, and whether
    // the script goes on when the movement ends (else the instruction runs again).
    EntradaNombre* objetoEnganche = nullptr;
    uint8_t andarHastaObjeto = 0;
    int32_t posturaEnganche = 0;
    float velocidadEnganche = 0;
    uint8_t seguirScriptEnganche = 0;
    // Kind 18: the compartment, the ticks to stay (-1 without end), their countdown, and where he
    // goes when he gets up.
    RefSegura habitaculo;
    int32_t ticksHabitaculoPedidos = 0;
    int32_t ticksHabitaculo = 0;
    PosMundo posLevantarse;
    // Kind 19: the compartment to get into.
    RefSegura habitaculoEntrada;
    // Kind 20: the record (null when none), the total ticks left, the frames left of the animation
    // playing and the repetitions left of the main and second animations.
    std::unique_ptr<AnimCostumbrista> animCostumbrista;
    std::unique_ptr<AnimCostumbrista> costumbristaLibre;
    int32_t ticksCostumbrista = 0;
    int32_t ticksAnimCostumbrista = 0;
    int32_t repeticionesCostumbrista = 0;
    int32_t repeticionesCostumbrista2 = 0;
    // Kind 3: the ticks left to look (-1 given: without end), the animation playing and its frames
    // left.
    int32_t ticksVigia = 0;
    uint8_t vigiaSinFin = 0;
    int32_t animVigia = -1;
    int32_t framesVigia = 0;
    // Kind 4: the point shot at and the creature (none when a point was given).
    PosMundo posDisparoScript;
    RefSegura bichoDisparoScript;
    // Kind 14: without end, the ticks left, the countdown of the phase, the shots left of the burst.
    uint8_t vigilanciaSinFin = 0;
    int32_t ticksVigilancia = 0;
    int32_t ticksSubfaseVigilancia = 0;
    int32_t disparosRafaga = 0;
    // Kind 11: the window with its place, the posture to take there (4 side, 3 low), the window
    // taken up.
    Objetivo ventanaScript;
    int32_t posturaVentana = 0;
    RefSegura ventanaAsomado;

    // Found at the first tick: the post node, the associated searchlight and its light.
    EntradaNombre* nodoPuesto = nullptr;
    RefSegura focoAsociado;
    LuzDinamica* luzFocoAsociado = nullptr;
    // The flashlight's light, made by the world at its first tick and given back to it when the
    // soldier is put out of action; and the phase of its wobble.
    LuzDinamica* linterna = nullptr;
    float faseLinterna = 0;
    int32_t animAccion = -1;

    // Copied from the global parameters.
    int32_t tiempoSenuelo = 0, tiempoTabaco = 0, tiempoCadaver = 0, tiempoAtontadoFacil = 0, tiempoAtontado = 0;
    int32_t tiempoEmpujado = 0, tiempoGolpePared = 0, tiempoEsperaGmovFallado = 0, tiempoEnTrampaFoso = 0;
    int32_t tiempoApuntandoFijo = 0, ticksEntreGolpesJaimito = 0;
    float distLanzamientoGrupo = 0, distLanzamientoVentana = 0, distGolpeJaimito2 = 0;

private:
    void LeeParametrosGlobales();
    // The reaction's decision, without the alarm count.
    bool DecideReaccion();
    void CambiaFaseVigia(int32_t nueva);
    void EntraPerdidoVigia();
    void EntraConfirmadoVigia();
    void AvisaArtillero();
    void EncaraAvistar();
    void CierraFaseAvistar();
    void EntraVigilarAvistar();
    void EntraDisparoAvistar();
    void DisparaAvistar();
    using EntradaFase = void (ComporAlemanScript::*)();
    // The turn toward the target to shoot at, while it lasts: once a posture change is over, a target
    // outside his scenario ends the action, else the watcher looks at it; once the watcher has turned,
    // as TomaObjetivoVisto.
    void PasoGiroHaciaObjetivo(EntradaFase apunta, EntradaFase vigila);
    // The target to shoot at, seen and in action, is aimed at (`apunta`); else watched (`vigila`).
    void TomaObjetivoVisto(EntradaFase apunta, EntradaFase vigila);
    // At a window, an enemy in the soldier's own scenario: the weapon comes down and the posture
    // changes before he faces the target (the sighting and the sniper's shot).
    bool EnVentanaConObjetivoDentro() const;
    void BajaArmaEnVentana();
    void PasoBajaArmaEnVentana(EntradaFase encara);
    // Leaves the running phase of the aimed shot; the aiming bit stays when asked.
    void CierraFaseFrancotirador(bool limpiaControl = true);
    void EncaraFrancotirador();
    void EntraVigilarFrancotirador();
    void EntraApuntarFrancotirador();
    void PublicaTipo();
    void ActualizaImpactoYModo();
    void ActualizaIndicador();
    void SalFaseDarAlarma();
    // The fight's steps.
    void ApuntaObjetivo();
    bool PreparaApuntar();
    bool CompruebaEscenarioAtaque();
    void MiraEnemigo();
    void Persigue(bool sinZonas, bool sinPrevision);
    // Runs to the next point of the lost zone being searched; false when none is left.
    bool SiguientePuntoZonaPerdida();
    // Runs to the next point of the followed track's line; false when none is left.
    bool SiguientePuntoPista();
    // Tells the objects of the first map zone holding the enemy's floor (message 224).
    void AvisaZonaMapa();
    // The tick's look for where the unseen enemy went: a track, a door or window, a carrier, a
    // hiding place; true when the tick ends.
    bool BuscaRastroEnemigo(Bicho* enemigo);
    void CierraFaseAtaque(int32_t siguiente);
    bool LeeEventosGolpear();
    bool TransicionGolpear();
    int PersigueGolpeado();
    bool RodeoLargoGolpear();
    void CierraFaseGolpear();
    void GolpeaEnemigo();
    void EntraGranada(const Objetivo& objetivo, const PosMundo& pos, int32_t nuevaFase);
    void CierraFaseGranada();
    void CierraFaseLanzarGranada();
    void EmpiezaLanzamiento(const PosMundo& hacia, int32_t& ticks, bool comoAccion);
    bool LanzaGranadaA(const PosMundo& pos, float valor);
    void EncolaGranada(const PosMundo& pos, float valor);
    void CierraFaseGranadaVentana();
    bool CorreHaciaLanzamiento(const PosMundo& pos);
    void EntraFaseAtaque(int32_t nueva);
    void DisparaAtaque();
    void RefrescaEnemigo(const Objetivo& o);
    bool EstimuloAtaque();
    void EntraFaseBuscarCarrera();
    void CierraFaseBuscar();
    void CierraFaseBusqueda();
    void EntraFaseBusqueda(int32_t nueva);
    void DecideBusqueda();
    void EntraRodearObjeto();
    bool CorreAEsquinaBusqueda();
    bool SiguienteEsquinaBusqueda();
    void CierraFaseRuido();
    void PartirHaciaRuido(const PosMundo& p, bool corriendo);
    void MirarFuenteDesdeSitio();
    void MirarRuidoEn(const PosMundo& pos);
    bool MirarGolpe();
    void CierraFaseCadaver();
    void EntraAlertaCadaver(uint8_t alarma);
    void EntraEsperaCadaver();
    void GritaSobreCadaver();
    void AvisaCuerposCercanos();
    void CierraFaseBichoCaido();
    void EntraFaseBichoCaido(int32_t nueva);
    bool BichoCaidoPideGrito() const;
};

// The four-character code of a text's first four characters, first character highest; a text of
// one to three characters is padded with blanks, the empty text gives 0.
uint32_t CodigoEventoRuta(const char* texto);
