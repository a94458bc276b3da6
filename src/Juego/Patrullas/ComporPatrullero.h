// The patrol soldier's behaviour: takes the notices its patrol gives, carries out each order
// (walking, turning, watching, attacking, picking up, giving the alarm) with its movement manager,
// watcher, firing component and animation player, and reports done or failed through its flags
// word, which the patrol polls.
#pragma once

#include "Juego/Bichos/Aviso.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Mision/ObjetivoCacheado.h"
#include "Juego/Mision/IndicadorTemporal.h"
#include "utils/Aleatorio.h"

#include <cstdint>
#include <memory>
#include <vector>

class Disparador;
struct PreguntaPosicion;
struct RegistroEscape;
struct RegistroImpacto;
struct RespuestaAlerta;
class EntePatrulla;
class GestorMovimiento;
class Muerte;
class ReproductorAnim;
class Vigilador;

class ComporPatrullero : public Compor {
public:
    // Bits of the flags word the patrol reads.
    static constexpr uint32_t kImpacto = 0x1;
    static constexpr uint32_t kHecho = 0x2;
    static constexpr uint32_t kFallido = 0x4;
    static constexpr uint32_t kObjetivo = 0x8;
    static constexpr uint32_t kCambioObjetivo = 0x40;
    static constexpr uint32_t kIniciando = 0x200;
    static constexpr uint32_t kEsquivando = 0x400;

    // States of the current action.
    enum : int32_t {
        EPR_YENDO_A_POS = 1,
        EPR_YENDO_A_BICHO = 2,
        EPR_EN_FORMACION = 3,
        EPR_SIGUIENDO_RUTA = 4,
        EPR_YENDO_Y_GIRANDO = 5,
        EPR_APARTANDOSE = 7,
        EPR_CAMBIANDO_POSTURA = 8,
        EPR_INDICADOR = 9,
        EPR_MIRANDO_POS = 10,
        EPR_MIRANDO_OBJETIVO = 11,
        EPR_GIRANDO = 12,
        EPR_BUSCANDO = 13,
        EPR_PATEANDO = 14,
        EPR_CHARLANDO = 15,
        EPR_ESPERANDO = 16,
        EPR_CONDICION_BORRADA = 17,
        EPR_CONDICION_MARCADA = 18,
        EPR_COGIENDO = 19,
        EPR_OPCION_MODELO = 20,
        EPR_APUNTANDO = 21,
        EPR_ESPERANDO_OBJETIVO = 22,
        EPR_VIGILANDO_OBJETIVO = 23,
        EPR_OBJETIVO_A_LA_VISTA = 24,
        EPR_BUSCANDO_CON_LA_VISTA = 25,
        EPR_PERSIGUIENDO = 26,
        EPR_MIRADA_FIJA = 27,
        EPR_ACECHANDO = 28,
        EPR_ENCARANDO = 29,
        EPR_DISPARANDO = 30,
        EPR_GIRANDO_HACIA_OBJETIVO = 31,
        EPR_PERSIGUIENDO_ATAQUE = 32,
        EPR_MIRADA_FIJA_ATAQUE = 33,
        EPR_ACERCANDOSE = 34,
        EPR_PARADO = 35,
        EPR_QUIETO = 36,
        EPR_BAJANDO_ARMA = 38,
        EPR_MIRANDO_CADAVER = 39,
        EPR_GRITANDO_ALARMA = 40,
        EPR_DISPARANDO_A_POS = 41,
        EPR_RETIRADO = 42,
        EPR_REPUESTO = 43,
        EPR_MUERTO = 44,
        EPR_EN_PUESTO = 45,
        EPR_MARCHANDOSE = 46,
        EPR_VOLVIENDO = 47,
        EPR_ATADO = 48,
        EPR_ATONTADO = 49,
        EPR_CAYENDO = 50,
    };
    // Entity bits the soldier sets or reads on himself and on his target.
    static constexpr uint32_t kControlCondicion = 0x8;
    static constexpr uint32_t kControlEncarando = 0x400;
    static constexpr uint32_t kEstadoCaido = 0x21;
    static constexpr uint32_t kEstadoDesnudo = 0x20000;
    static constexpr uint32_t kEstadoDesarmado = 0x40000;
    // The entity's control bit of a tied comrade and the state bit of one being freed.
    static constexpr uint32_t kControlAtado = 1u << 27;
    // The entity's control bit of a stunned or tied soldier.
    static constexpr uint32_t kControlIncapacitado = 0x80000;
    static constexpr uint32_t kEstadoLiberando = 0x8000000;

    ComporPatrullero();
    ~ComporPatrullero() override;

    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void Update() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    // What the world, the player and the patrol tell the soldier; the codes he does not handle go
    // to his patrol while he is in its hands.
    void Mensaje(int32_t evento, intptr_t datos) override;
    // Event 81: what he is busy with, for a comrade's perception.
    void Informe(RespuestaAlerta* r) const;
    // Event 233: the place he was stripped, given to three askers at most.
    void Pregunta(PreguntaPosicion* q);
    // Stripped of his uniform: he takes the undressed figure, remembers where, and nobody has
    // asked yet.
    void Desnuda();
    // The undressed figure: the sack when dead and his body is not kept, else by his voice; null
    // when neither voice is his (the figure stays).
    const char* ConjuntoDesnudo() const;
    // The dead body fades over the ticks given, then leaves the view.
    void Desvanece(int32_t ticks);
    void UpdateMuerto();
    // Stunned: he falls, lies a while and gets up; back to his patrol when fit, else he walks off.
    void Atonta();
    void Despierta();
    // The steps of being tied (1), tied (2), being freed (3) and free (4).
    void AtadoFase(int32_t n);
    void Desata();
    // Walking back to the sergeant, and walking off the map to vanish.
    // Message 160: runs to the escape point out of a vehicle's way; the order waits meanwhile.
    void Esquiva(const RegistroEscape* e);
    // The dodge's tick: once the run is over the order starts again, or a soldier out of the
    // column walks back or off.
    void FinEsquiva();
    void Vuelve();
    void Marcha();
    // Some entity he sees is an intruder (0x2 or 0x4000 in its control word).
    bool VeIntruso() const;
    // Hit: the death component takes the damage, and the patrol hears who attacked; the tick
    // waits for the hit to end.
    void RecibeImpacto(const RegistroImpacto& impacto);
    // Dead (state 44 set by the caller): out of his patrol, lying.
    void Muere();
    // Taken out of the game (event 180): dead, out of the world lists and hidden.
    void SaleDelJuego();
    // Tripped over a cable (state 50): out of the column until the motor's fall ends, then stunned.
    void Tropieza();
    // An item taken from him (event 150): the uniform undresses him, a weapon disarms him.
    void PierdeObjeto(Bicho* item);

    // Called by the patrol that made the soldier: the uniform item and the weapon of his model
    // (the patrol's animation name for his slot), his voice, the help-text word of the sergeant
    // (slot 0) or of a soldier, and the firing component. A soldier brought back from a save holds
    // his items and loaded components already (nuevo false): only the voice and the word are set.
    // 1 when the uniform could not be made or the firing component refused.
    int Equipa(EntePatrulla* p, bool nuevo = true);
    // Takes the notice when AceptaAviso does, and starts it.
    void RecibeAviso(const Aviso& orden);
    // A new order, or the same one once the current is done or failed.
    bool AceptaAviso(const Aviso& orden);
    void EjecutaAviso();
    void TerminaAccion();

    // Gives the watcher a watch mode (kept in vigilancia): 1 and 6 sweep, 2 stop and follow the
    // order's target, 3 the order's position, 4 the patrol's reaction position, 5 reset, 7 vision
    // on, 8 halt, 9 stare, 10 alert, 11 follow the target more closely; anything else nothing.
    void Vigila(int32_t modo);
    // The order's target entity is there, standing, and neither 0x20 nor 0x1000 in its control word.
    bool IsObjetivoValido() const;
    // The same, and false for an order that has no target.
    bool IsObjetivoAvisoValido() const;
    bool IsVigilando(const Objetivo* o) const;
    const Objetivo* GetObjetivoAviso() const { return &aviso.objetivo; }
    Bicho* GetBichoObjetivoAviso() const { return aviso.objetivo.GetBicho(); }
    // The alarm at the soldier (or at the vehicle or carrier he is in): his voice, then, unless an
    // alarm zone already holds the place, a new zone of radius 800 and the alarm noise. True when
    // the zone was added.
    bool DaAlarma(bool siOpcion);
    // Fit to go on: neither undressed nor disarmed (for a free soldier only undressed counts).
    bool Apto() const;
    // Takes the item into his contents: merged with an equal one he holds, a grenade box emptied
    // into them, or the item itself when it fits.
    void TomaObjeto(Bicho* item);
    bool PuedeCogerObjeto(Bicho* item) const;
    // Out of the patrol's hands (knocked out, tied, leaving or coming back).
    bool FueraDePatrulla() const { return estado >= EPR_MARCHANDOSE && estado <= EPR_CAYENDO; }
    static bool EsTipoObjetivo(int32_t t) { return t == 19 || t == 21 || t == 22 || t == 23 || t == 32; }
    void SetModoSoldado(int32_t m) { modoSoldado = m; }
    void SetAlarmaPatrulla(bool on) { alarmaPatrulla = on ? 1 : 0; }
    // The route object of a running follow-route order.
    Bicho* GetRutaSeguida() const { return aviso.tipo == 6 && !(flags & kHecho) ? aviso.bicho : nullptr; }
    EntePatrulla* GetPatrulla() const { return patrulla; }
    // A formation point inside someone else's body moved to where his straight way to it meets that
    // body, his own girth short of it; the length of the way left out, 0 when the point is free.
    float AntesDeOtroCuerpo(PosMundo& destino) const;
    GestorMovimiento* GetGestorMovimiento() const { return gestorMovimiento.get(); }
    Disparador* GetDisparador() const { return disparador.get(); }
    Muerte* GetMuerte() const { return muerte.get(); }
    ReproductorAnim* GetReproductorAnim() const { return reproductorAnim.get(); }
    // The speed an order asks for: its own, or the normal walking or running pace.
    static float VelocidadAviso(const Aviso& a);

    EntePatrulla* patrulla = nullptr;
    Aviso aviso;
    uint32_t flags = 0;
    int32_t estado = EPR_PARADO;
    int32_t vigilancia = 0;
    int32_t modoSoldado = 0;
    uint8_t alarmaPatrulla = 0;
    std::unique_ptr<GestorMovimiento> gestorMovimiento;
    std::unique_ptr<Vigilador> vigilador;
    std::unique_ptr<Disparador> disparador;
    std::unique_ptr<Muerte> muerte;
    std::unique_ptr<ReproductorAnim> reproductorAnim;
    IndicadorTemporal indicador;
    Aleatorio aleatorio;
    // The item an order 31 picks up.
    RefSegura objetoACoger;
    // Who hit the soldier last, and the target of the last hit.
    RefSegura ultimoAgresor;
    Objetivo objetivoImpacto;
    // The reserved word after the post's phase in the state block: a -1 there becomes 0 on order 32.
    int32_t reservado2 = 0;
    int32_t fasePuesto = 0;
    uint8_t enPatrulla = 1;
    uint8_t opcionModelo = 0;
    // The entity's world-list mask kept while order 17 has him out of the lists.
    uint16_t mascaraListas = 0;
    // The state bits and current weapon, the record the entity's type data points at.
    uint32_t bitsEstado = 0;
    int32_t armaActual = 0;
    DatosEspecificos datosTipo;
    // The target whose busy counters count this soldier (held safely: it may leave the world),
    // and the target followed tick by tick.
    RefSegura bichoOcupado;
    ObjetivoCacheado objetivoCacheado;
    // The entity whose sightings he keeps to himself (events 98 and 99).
    RefSegura bichoIgnorado;
    // The order's target sighted during this tick (event 38); cleared at every tick.
    RefSegura bichoVisto;
    // Where he was stripped and who has been told (at most kMaxDescubridores).
    static constexpr int32_t kMaxDescubridores = 3;
    PosMundo posDesnudo;
    std::vector<Bicho*> descubridores;
    int32_t numDescubridores = 0;
    // The fading of his body: -1 never.
    int32_t ticksDesvanecer = -1;
    int32_t ticksDesvanecerTotal = 0;
    // The stun and the tie.
    uint8_t empujado = 0;
    uint8_t despiertaYa = 0;
    // The stun's lengths from the global parameters, read when he is set up.
    int32_t tiempoAtontado = 0;
    int32_t tiempoAtontadoFacil = 0;
    int32_t tiempoEmpujado = 0;
    int32_t faseAtontado = 0;
    int32_t ticksAtontado = 0;
    int32_t faseAtado = 0;
    int32_t ticksAtado = 0;
    uint32_t flagsAtado = 0;

private:
    void MovimientoTerminado();
    // Reports the movement's end: true for done and for failed (which sets kFallido).
    bool MovimientoAcabado();
    bool EsSargento() const;
    bool VeObjetivo() const;
    void Cuenta(bool a, bool b, bool c);
    // The watch family: waiting for, following, searching and chasing the order's target.
    void Acecha();
    void Encara();
    void BuscaConLaVista();
    void Persigue(float velocidad, uint8_t corriendo);
    void MirarHacia(const PosMundo& p);
    void Vigilancia();
    void Retira();
    void Repone();
    static int32_t AnimMirarMuerto();
    static int32_t AnimGritarAlarma();
    static int32_t AnimBuscar();
    static int32_t AnimPatada();
    static int32_t AnimCharla();
    static int32_t AnimCoger();
    static int32_t AnimLiberar();
    static constexpr uint32_t kVigilaObjetivo = 146;
    // The attack family: stalking, facing, firing at and chasing the order's target.
    void Apunta();
    void Dispara();
    void Ataque();
    void VuelveAAcechar();
    void Busqueda(int32_t paso, bool visto, bool libre, bool ataque);
    void InformaPerdido();
    void Formacion();
    void SeguirRuta();
    void Apartarse();
    void Puesto();
    void Cadaver();
    void AvisaCadaveres();
    void Patea(Bicho* victima);
    void Coge(Bicho* item);
    void OpcionesRuta();
    void Anima(int32_t animacion);
    bool AnimacionTerminada() const;
    bool DisparadorLibre() const;
    // The order's second position (its floor polygon found from the soldier's) and its extra words.
    PosMundo SegundaPos() const;
    int32_t ExtraAviso(int32_t desplazamiento) const;
    float ProbabilidadAviso() const;
    int32_t Frames(int32_t animacion) const;
    void UpdateAtontado();
    void UpdateAtado();
    void UpdateCayendo();
    // Out of the column and of action: stunned or tripped.
    void Incapacita();
    void UpdateVolviendo();
    void UpdateMarchandose();
    // Unfit to go on: he walks off (state 46).
    void Abandona();
};
