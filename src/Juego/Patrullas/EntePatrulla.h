// The patrol: an ente without graphics that makes a sergeant and rows of soldiers from the
// PATRULLE macro, keeps them in column order, runs the patrol's state machine and hands the
// members their notices.
#pragma once

#include "Juego/Bichos/Aviso.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Bichos/SeguidorRuta.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Criaturas/InstanciaScript.h"
#include "Juego/Patrullas/PercepcionPatrulla.h"
#include "Juego/Rutas/BancoRutas.h"
#include "utils/Aleatorio.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class ComporPatrullero;
class NodoMsb;
class PoligonoSuelo;
struct EntradaPercibida;
struct PuntoManejo;
struct Ruido;
struct RefPaso;

// The state that marks a failed or deserted patrol, and the count of states.
constexpr int32_t EPAT_INICIO = 0;
constexpr int32_t EPAT_EN_CASA = 1;
constexpr int32_t EPAT_PARADA = 2;
constexpr int32_t EPAT_DISUELTA = 3;
constexpr int32_t EPAT_ALERTA = 4;
constexpr int32_t EPAT_PERSECUCION = 5;
constexpr int32_t EPAT_ALERTA_LARGA = 6;
constexpr int32_t EPAT_PATRULLANDO = 8;
constexpr int32_t EPAT_REAGRUPANDO = 9;
constexpr int32_t EPAT_AVISANDO = 10;
// The reactions' first states and the route-event, prison and return states.
constexpr int32_t EPAT_ESPERA_VISTA = 7;
constexpr int32_t EPAT_CADAVER_IR = 11;
constexpr int32_t EPAT_CORRER_POS = 14;
constexpr int32_t EPAT_POS_MIRAR = 16;
constexpr int32_t EPAT_GOLPE_MIRAR = 20;
constexpr int32_t EPAT_RUIDO_MIRAR = 26;
constexpr int32_t EPAT_SENUELO_IR = 28;
constexpr int32_t EPAT_SENUELO_BUSCAR = 30;
constexpr int32_t EPAT_CHARLA_IR = 32;
constexpr int32_t EPAT_REVISAR_IR = 34;
constexpr int32_t EPAT_TABACO_IR = 36;
constexpr int32_t EPAT_BOTELLA_IR = 39;
constexpr int32_t EPAT_REVISAR_B_IR = 81;
constexpr int32_t EPAT_ACERCARSE = 83;
constexpr int32_t EPAT_DETENIDA = 84;
constexpr int32_t EPAT_ALTO_IR = 85;
constexpr int32_t EPAT_ALTO_VOZ = 87;
constexpr int32_t kNumEstadosPatrulla = 88;

// The record of event 233: who asks, how many have asked, and the position given back when the
// flags hold bit 0 (position given) and bit 1 (answered).
struct PreguntaPosicion {
    Bicho* quien = nullptr;
    int32_t cuenta = 0;
    PosMundo pos;
    uint32_t flags = 0;
};

class EntePatrulla : public Ente {
public:
    // Start modes.
    enum : int32_t { INICIO_EN_CASA = 1, INICIO_PARADA = 2, INICIO_FALLIDA = 3, INICIO_PATRULLANDO = 8 };
    // Most soldiers a patrol may have: rows x columns.
    static constexpr uint32_t kMaxSoldados = 32;

    EntePatrulla();
    ~EntePatrulla() override;

    // Reads the description and makes the soldiers; 0 on success. A failed load leaves the patrol
    // inert (start mode 3) and names it on stderr.
    int Load(const NodoMsb* cuerpo) override;
    uint8_t Release() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    void Actualiza() override { Update(); }
    // What the mission and the soldiers tell the patrol goes to its perception.
    void NotifyEvento(int32_t evento, intptr_t parametro) override { GetDato(evento, parametro); }
    // Event 93 is answered with the script-data record; a script launch (event 94) is taken and
    // comes back as a stimulus of kind 5, again at every tick until a state with stimulus intake
    // takes it; a stop (event 97) ends the script, or drops a launch not taken yet; a soldier's
    // warning to the call zone (224) gives the perception the enemy as seen, or, while the patrol
    // is busy with another, is handed on with its leader as the answer; anything else goes to the
    // perception.
    void GetDato(int32_t codigo, intptr_t datos);
    void Update();

    // A soldier from the PATRULLE macro, added to the world and to the members; null when the
    // text cannot be made or parsed, the array is full or the soldier does not load.
    Bicho* CreaSoldado(const char* nombre, int32_t escenario, const float pos[3], float angulo, const char* anim);
    // The rows behind the sergeant; 1 when some soldier could not be made (the others are).
    int CreaSoldados(uint32_t filas, uint32_t columnas, const char* token, int32_t escenario, float angulo,
                     const char* anim);
    int ReservaMiembros(uint32_t filas, uint32_t columnas);
    // The step of state 0.
    void Arranca();

    // States and their per-state table.
    void SetEstado(int32_t n);
    void AplicaVigilancia();
    void AplicaPosturaAlerta();
    int32_t GetEstado() const { return estado; }
    // Told each time a state is set (the developer's mission trace).
    static inline void (*s_EstadoPuesto)(const EntePatrulla& patrulla, int32_t estado) = nullptr;
    int32_t GetPosturaEstado() const;
    uint32_t GetFlagsPonEstado() const;
    uint32_t GetFlagsQuitaEstado() const;
    int32_t GetVigilanciaSargento() const;
    int32_t GetVigilanciaSoldado() const;
    bool GetAlertaEstado() const;
    void SalEstado();
    void SetModo(uint32_t m);
    uint32_t GetModo() const { return modo; }
    int32_t GetModoInicial() const { return modoInicial; }
    void SetAlarma(bool on);
    bool IsAlarma() const { return alarma != 0; }
    bool IsDetiene() const { return detiene != 0; }
    bool EnAlerta() const;
    bool IsEstadoAlerta() const { return estado >= 4 && estado <= 6; }
    bool TestEstado3() const { return estado == EPAT_DISUELTA; }
    bool GetSinFallos() const { return sinFallos != 0; }
    int32_t GetContadorCalma() const { return contadorCalma; }

    static float GetRadioColumna() { return 32.0f; }
    static float GetSeparacionFilas() { return 45.0f; }
    // Where the patrol's current reaction looks.
    const PosMundo& GetPosReaccion() const { return posReaccion; }
    // The point `atras` behind the origin along the heading and `lateral` across it; z is copied.
    static void GetPosDetras(float out[3], const float origen[3], uint32_t rumbo, float lateral, float atras);
    static void GetPosDetrasBicho(const Bicho* b, float out[3], float lateral, float atras);

    // Members: slot 0 is the sergeant, then the soldiers row by row, prisoners behind the leader.
    Bicho* GetMiembro(uint32_t i) const;
    Bicho* GetLider() const { return GetMiembro(0); }
    ComporPatrullero* GetComporMiembro(uint32_t i) const;
    ComporPatrullero* GetComporLider() const { return GetComporMiembro(0); }
    uint32_t GetIndiceFila(uint32_t fila, uint32_t columna) const { return 1 + fila * numColumnas + columna; }
    Bicho* GetMiembroFila(uint32_t fila, uint32_t columna) const { return GetMiembro(GetIndiceFila(fila, columna)); }
    ComporPatrullero* GetComporMiembroFila(uint32_t fila, uint32_t columna) const {
        return GetComporMiembro(GetIndiceFila(fila, columna));
    }
    ComporPatrullero* GetComporDe(const Bicho* b) const;
    Bicho* GetPrisionero(uint32_t i) const;
    Bicho* GetPrisioneroFila(uint32_t fila, uint32_t columna) const {
        return GetPrisionero(GetIndiceFila(fila, columna));
    }
    int32_t IndiceMiembro(const Bicho* b) const;
    bool EsMiembro(const Bicho* b) const { return IndiceMiembro(b) >= 0; }
    uint32_t IndiceAusente(const Bicho* b) const;
    bool EsSoldadoMiembro(const Bicho* b) const;
    bool EsSoldado(uint32_t i) const { return GetComporMiembro(i) != nullptr; }
    uint32_t GetNumMiembros() const { return numMiembros; }
    uint32_t GetNumAusentes() const { return numAusentes; }
    uint32_t GetCapacidad() const { return capacidadMiembros; }
    uint32_t GetNumColumnas() const { return numColumnas; }
    uint32_t GetNumFilas() const;
    uint32_t GetNumEnColumna(uint32_t c) const;
    uint32_t NumPrisioneros() const;
    uint32_t NumSoldados() const { return numMiembros - NumPrisioneros(); }
    uint32_t NumSoldadosHechos() const;
    uint32_t NumSoldadosPendientes() const { return NumSoldados() - NumSoldadosHechos(); }
    // The column spacing for a walk of d: max(d - 50, 2) over the soldier rows + 1.
    float GetSeparacion(float d) const;
    bool MiembroListo(uint32_t i);
    bool LiderListo() { return MiembroListo(0); }
    bool TodosListos();
    // A prisoner answers event 56 with a byte: non-zero when he has done what he was told.
    bool PrisioneroListo(uint32_t i) const;
    bool MiembroOPrisioneroListo(uint32_t i);
    static constexpr int32_t kEventoPrisioneroListo = 56;
    // Soldiers without a target order this tick, and the others.
    uint32_t NumSoldadosLibres() const;
    uint32_t NumSoldadosOcupados() const { return NumSoldados() - NumSoldadosLibres(); }
    // Columns x 32 x 0.5 + 1.
    float GetMedioAnchoColumna() const;
    // The entity is the last member and its slot modulo the columns is 1.
    bool EsPrimeroDeUltimaFila(const Bicho* b) const;
    // The sergeant's figure for member 0 (and for an entity that is not a member), else the soldiers'.
    const char* GetAnimMiembro(const Bicho* b) const;
    bool LiderPuedeCoger(Bicho* item) const;
    // A target on the prisoner closest to the leader (the last slot wins ties); empty when none.
    Objetivo PrisioneroMasCercano() const;

    // The leader's position record and heading (his vehicle's when he is in one).
    const PosMundo* GetPosCabeza() const;
    const PosMundo& GetPosCabezaONula() const;
    void GetPosCabezaONula(float p[3]) const;
    PoligonoSuelo* GetPoligonoCabeza() const { return GetPosCabezaONula().poligono; }
    uint32_t GetAnguloCabeza() const;
    int32_t GetEscenarioCabeza() const;

    // Membership changes; a full array refuses (false).
    bool InsertaMiembro(Bicho* b, uint32_t i);
    bool AnadeMiembro(Bicho* b);
    // Takes the entity as its prisoner, right behind the leader; it is told so first (event 52
    // with the patrol). InsertaSegundo does the same untold. A full array refuses (false).
    bool AnadePrisionero(Bicho* b);
    bool InsertaSegundo(Bicho* b);
    static constexpr int32_t kEventoPrisionero = 52;
    // What a prisoner is told: walk to a point and face a heading (58, with a PosYRumbo), go into
    // a free cell of the prison whose number comes with it (54).
    static constexpr int32_t kEventoIrYGirar = 58;
    static constexpr int32_t kEventoCarcel = 54;
    struct PosYRumbo {
        PosMundo pos;
        uint32_t rumbo = 0;
    };
    void SacaMiembro(Bicho* b);
    // As SacaMiembro, also clearing the soldier's alarm byte.
    void SacaMiembroSinAlarma(Bicho* b);
    void QuitaMiembro(Bicho* b);
    // The prisoners share the one member list: a captive freed (2) or put out of action (3) leaves
    // it as QuitaMiembro takes it out at the prison, untold and without the absent list.
    void QuitaMiembro2(Bicho* b);
    void QuitaMiembro3(Bicho* b) { QuitaMiembro2(b); }
    // Back in the column, the patrol back on its route; the second form takes him straight into
    // the alert.
    void ReincorporaMiembro(Bicho* b);
    void ReincorporaMiembroAlerta(Bicho* b);

    // Notices: each member gets a copy.
    bool AvisaSoldado(uint32_t i, const Aviso& a);
    bool AvisaNoSoldado(uint32_t i, const Aviso& a);
    void AvisaMiembro(uint32_t i, const Aviso& a);
    void AvisaTodos(const Aviso& a);
    void AvisaLider(const Aviso& a);
    void AvisaSoldados(const Aviso& a);
    void AvisaNoSoldados(const Aviso& a);
    // The member at row and column; the second form skips a soldier following a route object.
    void AvisaMiembroFila(uint32_t fila, uint32_t columna, const Aviso& a);
    void AvisaMiembroFilaLibre(uint32_t fila, uint32_t columna, const Aviso& a);
    void AvisaColumna(const Aviso& a);
    // Every member but the leader gets the notice at his own point of a half circle round its
    // position, on the side facing the leader; the second form first gives the leader the notice.
    void AvisaAlrededor(const Aviso& a);
    void AvisaLiderYAlrededor(const Aviso& a);
    // Point i of n round `punto`, 60 to 72 units off along the line between the leader and the
    // point (toward the leader when `haciaLider`), turned by pi/2 - i pi/n about the vertical.
    void GetPosAlrededor(float out[3], const float punto[3], uint32_t i, uint32_t n, bool haciaLider);
    // One row a tick walks to the place of the row ahead (row 0 beside the leader).
    void SigueColumna();
    // Moves `deseada` onto reachable floor from `desde`, as member 0 may stand.
    void AjustaPosSuelo(PosMundo& deseada, const PosMundo& desde) const;

    const char* GetAnimSargento() const { return animSargento; }
    const char* GetAnimSoldado() const { return animSoldado; }
    const char* GetZonaDeLlamada() const { return zonaDeLlamada; }
    int32_t GetIndiceZona() const { return indiceZona; }
    int32_t GetCarcel() const { return carcel; }
    int32_t GetEscenario() const { return escenarioInicial; }
    uint32_t GetNumEventosRuta() const { return numEventosRuta; }
    const int32_t* GetEventosRuta() const { return eventosRuta.get(); }
    const EstadoRuta& GetCursorRuta() const { return cursorRuta; }
    RefPaso* GetPasoRuta() const { return pasoRuta; }

    // Route steps. SiguientePasoRuta advances the cursor and answers whether a step is current
    // (steps of kind 0 are skipped); IniciaPasoRuta starts the current step with its notices and
    // state; AvanzaRutaPaso runs when a step is over, ContinuaRuta when the patrol is back on its
    // route, AvanzaRutaEvento starts the next step the route-event way.
    bool SiguientePasoRuta();
    void IniciaPasoRuta();
    void AvanzaRutaPaso();
    void ContinuaRuta();
    void AvanzaRutaEvento();
    // Mode 2: the follower's next step; a node is walked to (state 55), a passage followed
    // through its entity (state 56); anything else leaves the patrol as it is.
    void PasoInvasion();
    SeguidorRuta* GetSeguidorInvasion() const { return seguidorInvasion.get(); }
    const PasoMapa& GetPasoInvasion() const { return pasoInvasion; }
    void LanzaEventoPaso();
    void EnlazaRutaPaso();
    void EnlazaRutaFinal();
    BancoRutas& GetRutas() { return rutas; }

    // What the soldiers report: who hit them, and what they see and hear.
    void InformaAgresor(Bicho* b);
    void InformaVistos(const std::vector<EntradaPercibida>* bichos, const std::vector<EntradaPercibida>* puntos,
                       const std::vector<Ruido*>* sonidos);
    // The alert. A lower score is a better soldier for the target; the steps hand the known
    // targets, sorted leader's sector first and nearest first, to the best free soldiers.
    float Puntuacion(const ComporPatrullero* c, const Objetivo& t) const;
    int32_t MejorSoldadoLibre(const Objetivo& t) const { return MejorIndice(t, true); }
    ComporPatrullero* MejorSoldado(const Objetivo& t) const;
    Bicho* MiembroMasCercano(Bicho* b) const;
    void OrdenaObjetivos();
    void ReparteObjetivos();
    void AcercaTodos();
    void AtacaPrimeros();
    void AtacaConocidos();
    void AtacaTodos();
    void MiraTodos();
    bool NoPuedeDetener() const;
    bool HayObjetivoNoDetenible() const;
    bool HayObjetivoVehiculo() const;
    bool ObjetivoVigilado(Bicho* b) const;

    // Takes the queued stimuli; true when a new reaction started.
    bool ProcesaEstimulos();
    // Whether the state's tick begins with the stimulus intake.
    static bool TomaEstimulos(int32_t estado);
    // The reactions' start routines: each runs after SalEstado and before the first state.
    void IniciaEsperaVista();
    void IniciaCadaver();
    void IniciaRevisar();
    void IniciaAcercarse();
    void IniciaObjeto();
    void IniciaSenuelo();
    void IniciaDetenerse();
    void IniciaAlto();
    void IniciaAltoVoz();
    // Perception level as given, and every member looks at the stimulus position.
    void MiraPosTodos(uint32_t nivel);
    void IniciaCorrerPos();
    void IniciaCharla();
    // The waiting time of a reaction, from a named global parameter (0 when it is missing).
    static int32_t TiempoReaccion(const char* nombre);
    // Registers the leader looking at the entity as the patrol's sight line (kind 7).
    void SetLineaVision(Bicho* lider, Bicho* b);
    void SetFlagsVistaMiembros(const uint8_t (&color)[3]);
    uint32_t GetContadorReacciones() const { return contadorReacciones; }
    Bicho* GetRefAviso() const;
    int32_t GetContadorEspera() const { return contadorEspera; }
    void SuspendeScript();
    bool IsScriptSuspendido() const { return scriptSuspendido != 0; }
    // Mode 3: one group-script instruction as notices and a state, then the script runs on to its
    // next waiting instruction; a finished script gives the patrol back its route (state 8).
    void PasoScript();
    // The group's stop: a launch still waiting is dropped, a running script ends and, unless a
    // reaction holds the patrol, it goes back to its route (state 8).
    void ParaScript();
    bool HayLanzamientoPendiente() const { return hayPeticionScript != 0; }
    InstanciaScript* GetScript() const { return script.get(); }
    ResultadoScript* GetDatosScript() const { return datosScript.get(); }
    void VuelveARuta();
    void BajaArmasTodos();
    const EstimuloPatrulla& GetEstimulo() const { return estimulo; }
    Bicho* GetObjetivoAviso() const;

    // What the soldiers perceive, as one body.
    PercepcionPatrulla percepcion;

private:
    void Limpia();
    void Libera();
    void ActualizaEstado();
    // The best-scored member slot for the target, free soldiers only when asked; -1 when none.
    int32_t MejorIndice(const Objetivo& t, bool soloLibres) const;
    // The first n known targets, each as a notice of that type to its best free soldier.
    void AvisaObjetivos(size_t n, int32_t tipoAviso);
    void IniciaAlerta();
    // Tells the warned entity it is no longer watched (event 87) and forgets it.
    void AvisaObjetivoAviso();
    // The steps of the alert states; false in any other state.
    bool UpdateAlerta();
    bool DecideAlerta();
    // Lowers every weapon and regroups (state 9) once every member is done; false before.
    bool Reagrupa();
    // Back to the route, patrolling.
    void TerminaReaccion();
    // The reaction states' steps; false in any other state.
    bool UpdateReaccion();
    void UpdateEsperaVista();
    // The alert entry that the alert kinds and the end of state 7 share.
    void EntraEnAlerta();
    // Kind 4: the route whose event code is the stimulus's data word.
    void EventoRuta();
    // Kind 5: the taken launch starts; true when the script took the patrol over.
    bool EventoScript();
    // State 76 once the leader is there: each soldier to his spot of the step (state 77).
    void RepartePuestos();
    // Gives the reaction up: the stimulus is discarded and the patrol goes back to its route.
    void AbandonaReaccion();
    void PasaA(int32_t n);
    void OrdenLider(const Aviso& a) { AvisaLider(a); }
    void EsperaLider(int32_t ticks);
    // Order 5, running, to the stimulus's entity or handling point at its position.
    void CorreAlEstimulo();
    // Order 4 to the stimulus position: the leader there, the others at spread spots.
    void IrAPosDisperso(uint8_t corriendo, bool lider);
    Objetivo ObjetivoEstimulo() const;
    void LineaVisionEstimulo();

    EstimuloPatrulla estimulo;
    RefSegura objetivoAviso;
    // The tobacco or bottle the leader is to pick up.
    RefSegura refAviso;
    void QuitaHueco(uint32_t i);
    void SacaDeAusentes(Bicho* b);
    // What follows the route: the prison, the route's end point, or the control mode's next step.
    void TrasLaRuta();
    // Starts the current step; the route-event form uses its own states.
    void IniciaPaso(bool evento);
    // The step states: who must be done before the step is over, and what runs then.
    void UpdatePaso();
    // State 52: at the prison the prisoners are handed over; state 53 waits until they have gone.
    void UpdateCarcel();
    // Takes the entity back among the members (false when the array is full).
    bool ReincorporaMiembroSinEstado(Bicho* b);
    // Leaves the call zone it answers for (nothing without one).
    void SalDeZonaDeLlamada();
    void RegistraZonaTrasCarga();
    void UpdateEntrega();

    std::unique_ptr<Bicho*[]> miembros;
    std::unique_ptr<Bicho*[]> ausentes;
    BancoRutas rutas;
    std::unique_ptr<int32_t[]> eventosRuta;
    PosMundo posReserva;
    PosMundo posCarcel;
    int32_t valorCarcel = 0;
    PosMundo posFinRuta;
    PosMundo posReaccion;
    EstadoRuta cursorRuta;
    RefPaso* pasoRuta = nullptr;
    Aleatorio aleatorio;
    Bicho* vigilante = nullptr;
    Bicho* vigilado = nullptr;
    int32_t escenarioInicial = -1;
    // A restored patrol answers for its call zone again at its first tick: the zone lists are not
    // saved and are read after the patrols.
    uint8_t zonaTrasCarga = 0;

    // The block the save writes as it lies: order and widths are part of the format.
    int32_t estado = 0;
    uint32_t modo = 0;
    int32_t modoInicial = 0;
    int32_t indiceZona = -1;
    int32_t contador = 0;
    char nodoInvasion[32] = {};
    // The follower of the route network toward nodoInvasion (mode 2) and its current step.
    std::unique_ptr<SeguidorRuta> seguidorInvasion;
    PasoMapa pasoInvasion;
    // The group script run as a whole, its result record (whose byte says the patrol takes a
    // launch) and the launch taken until its stimulus comes.
    std::unique_ptr<InstanciaScript> script;
    std::unique_ptr<ResultadoScript> datosScript;
    PeticionScript peticionScript;
    ListaValoresScript argumentosScript;
    uint8_t hayPeticionScript = 0;
    char animSargento[32] = {};
    char animSoldado[32] = {};
    uint8_t detiene = 0;
    uint8_t scriptSuspendido = 0;
    uint8_t sinFallos = 1;
    uint8_t alarma = 0;
    uint32_t numEventosRuta = 0;
    int32_t reservado = 0;
    uint32_t anguloFinRuta = 0;
    uint32_t numColumnas = 0;
    uint32_t numMiembros = 0;
    uint32_t capacidadMiembros = 0;
    uint32_t contadorReacciones = 0;
    uint32_t ticksEsperaVista = 0;
    int32_t contadorEspera = 0;
    uint8_t flagsVista[3] = {};
    uint8_t reservadoVista = 0;
    int32_t tiempoCalma = 0;
    int32_t contadorCalma = 0;
    char zonaDeLlamada[32] = {};
    uint32_t numAusentes = 0;
    uint32_t filaSiguiente = 0;
    int32_t carcel = -1;
};
