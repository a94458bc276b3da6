// The enemy soldier's fight with an enemy he has a firearm for: he turns to it, warns or shoots,
// keeps shooting while he sees it and chases it when it disappears.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Comportamientos/ComporEscondite.h"
#include "Juego/Comportamientos/ComporEsconditeFosa.h"
#include "Juego/Comportamientos/ComporPista.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorDestrozos.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/AvisoZona.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <cmath>

namespace ataque_aleman {

constexpr int32_t kAccionAtacar = 1;
constexpr int32_t kAccionAvistar = 12;
// The enemy has hidden in or behind an object.
constexpr uint32_t kControlEscondido = 0x1000;

// The phase lives in fase and is changed through EntraFaseAtaque, which first closes the old
// phase. An attack normally goes from turning to warning or shooting. Losing sight leads to one of
// the chase phases, and these end in FASE_PERDIDO, where he looks about and then abandons the
// action.
enum : int32_t {
    FASE_GIRANDO = 1,
    FASE_CORRIENDO = 2,
    FASE_PERDIDO = 3,
    FASE_PISTA = 4,
    FASE_DISPARANDO = 5,
    FASE_RUTA = 6,
    FASE_AVISANDO = 7,
    FASE_MIRANDO = 8,
    FASE_ZONA = 9,
};

constexpr int32_t kIndicadorAtaque = 21;
constexpr int32_t kTicksIndicadorAtaque = 15;
constexpr int32_t kIndicadorPerdido = 22;
// Loaded into cuentaGiro and lowered once per ActualizaAtacar, so 100 means one hundred waiting
// ticks before the next one abandons the action. The count is loaded again once his weapon is up
// or his posture is taken.
constexpr int32_t kTicksMirando = 100;
constexpr float kVelocidadCarrera = 5.5f;
constexpr uint8_t kOpcionCamino = 0x4B;
constexpr uint32_t kMirarEnemigo = 2;
constexpr uint32_t kMirarDisparando = 146;
// Held only while he warns or shoots: CierraFaseAtaque clears it at every phase change and
// EntraFaseAtaque sets it again for those two phases.
constexpr uint32_t kControlApuntando = 0x400;
// Read on the enemy, not on the soldier: Persigue abandons the action instead of chasing an enemy
// who carries this bit.
constexpr uint32_t kControlNoPerseguir = 0x20;
constexpr uint32_t kMarchaAlerta = 0x4;
constexpr uint32_t kSentidosAlerta = 0x1;
constexpr uint32_t kSentidosAtacando = 0x2;
constexpr uint32_t kEstadoCorre = 0x10;
// The posture ordered at a window to aim from it.
constexpr int32_t kPosturaVentana = 1;

// A character a script made act is fought without a warning.
bool ActuoScript(const Bicho* b) { return b && b->actuoScript != 0; }

// PreparaApuntar uses this to choose between changing posture or raising the weapon at a window
// and simply turning his gaze on open ground.
bool EsEstadoVentana(int32_t e) {
    return e == EL_VENTANA_ABAJO || e == EL_VENTANA_LATERAL || e == EL_VIGILANDO_VENTANA || e == EL_BUSCANDO_EN_VENTANA;
}

// Null without a world, map managers or zones, which Persigue takes as "no lost zone here" and so
// runs straight for the enemy.
const ZonasPerdidas* ZonasPerdidasMision() {
    const GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    return g ? g->zonasPerdidas.get() : nullptr;
}

// The automatic transfer that starts at the polygon; null when it starts none.
const AutoTransfer* AutoTransferAtaque(const PoligonoSuelo* p) {
    const GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    if (!p || !(p->flags & GestorAutoTransfers::kFlagPoligono) || !g || !g->autoTransfers) return nullptr;
    return g->autoTransfers->FindAutoTransfer(p);
}

// The scenario lost its automatic transfers to a destruction: nobody leaves it through a window.
bool EscenarioSinTransfers(int32_t escenario) {
    const GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    if (!g || !g->destrozosLogicos) return false;
    for (int32_t e : g->destrozosLogicos->escenariosSinTransfers)
        if (e == escenario) return true;
    return false;
}

const ComporPista* PistaDe(const Bicho* b) {
    // Null both for no entity and for an entity with another behaviour, so SiguientePuntoPista
    // needs a single test before it reads the track.
    return b ? dynamic_cast<const ComporPista*>(b->GetComportamiento()) : nullptr;
}

// The passage records the door and window entities publish.
const DatosPuerta* DatosDePuerta(const Bicho* b) { return dynamic_cast<const DatosPuerta*>(b->datosTipo); }
// Unlike PistaDe it reads b at once, so b must not be null; an entity with another kind of record
// gives null.
const DatosVentana* DatosVentanaPaso(const Bicho* b) { return dynamic_cast<const DatosVentana*>(b->datosTipo); }

bool EsEscondite(const Bicho* b) {
    // Null is accepted, because BuscaRastroEnemigo passes the result of its search straight in.
    return b && (b->tipo == ComporEscondite::kTipo || b->tipo == ComporEsconditeFosa::kTipoFosa);
}

// A door shut by the map or by a blowtorch lets nobody through.
bool PuertaCerrada(const Bicho* puerta) {
    const DatosPuerta* d = DatosDePuerta(puerta);
    // A door without a passage record counts as shut, so nobody is sent along a passage that
    // cannot be read.
    return !d || d->cerradaMapa || d->cerradaSoplete;
}

// FASE_ZONA is left out on purpose of the callers: a newly heard position restarts the chase in
// these four phases, while a run along a lost zone's points goes on to its end.
bool Persiguiendo(int32_t f) { return f == FASE_CORRIENDO || f == FASE_PERDIDO || f == FASE_PISTA || f == FASE_RUTA; }

bool EnFasePersecucion(int32_t f) { return Persiguiendo(f) || f == FASE_ZONA; }

// The phases in which he stands against the enemy. A new sighting of the same enemy then only
// refreshes the target, where in other phases it starts the whole reaction again.
bool EnFaseDeFrente(int32_t f) { return f == FASE_GIRANDO || f == FASE_DISPARANDO || f == FASE_AVISANDO; }

// The state class of the watcher settling (1 or 2).
bool VigiladorLibre(const Vigilador* v) {
    // Without a watcher the answer is true, so the phases that wait for the gaze to settle do not
    // wait for ever.
    const int32_t c = v ? v->GetClaseEstado() : 1;
    return c == 1 || c == 2;
}

} // namespace ataque_aleman

// Each call restarts the calm-down count from ticksCalma. The alertado value set here is what
// makes ApuntaObjetivo choose shooting over warning, so a soldier who has once shot does not warn
// again while it lasts.
void ComporAlemanScript::AlertaSoldado() {
    alertado = 1;
    ticksAlerta = ticksCalma;
    if (sentidos) sentidos->opciones |= int32_t(ataque_aleman::kSentidosAlerta);
    if (bicho) bicho->flagsMarcha |= ataque_aleman::kMarchaAlerta;
}

void ComporAlemanScript::SetIndicadorSoldado(int32_t numero, int32_t ticks) {
    indicadorVisible = 1;
    ticksIndicador = ticks;
    // A count of -1 marks an indicator without a time limit: 15 gives indicadorFijo 0, -1 gives 1.
    // Such an indicator is taken down by QuitaIndicador.
    indicadorFijo = ticks == -1 ? 1 : 0;
    if (bicho) bicho->SetIndicador(numero);
}

void ComporAlemanScript::QuitaIndicador() {
    // With no indicator of his own showing, the character is left untouched, so the phase changes
    // can call this freely.
    if (!indicadorVisible) return;
    indicadorVisible = 0;
    if (bicho) bicho->SetIndicador(0);
}

// Sight is tried in three ways, and the first that succeeds decides: what the watcher perceives,
// what the character sees when he has an associated focus, and a sniper's direct line. An empty
// target is never seen.
bool ComporAlemanScript::VeObjetivo(const Objetivo& o) const {
    if (o.IsVacio()) return false;
    if (vigilador && vigilador->IsPercibido(o)) return true;
    if (tieneFocoAsociado && bicho && o.HasBicho() && bicho->IsViendo(o.GetBicho())) return true;
    // A sniper at his rifle sees as far as a clear line of sight reaches.
    if (rol == ROL_FRANCOTIRADOR && francotiradorApostado && o.HasBicho() && !o.GetBicho()->dentroDe)
        return TestLineaVisionBichos(bicho, o);
    return false;
}

// This only begins to ready the weapon. Callers set apuntarAntes afterwards, and ActualizaAtacar
// holds back the next step until the shooter reports DISP_LEVANTADO.
void ComporAlemanScript::PreparaArma() {
    if (!disparador) return;
    if (ticksVistaEspecial != 0)
        disparador->Apuntar();
    else
        disparador->SetEstado6();
}

// Busy means a shot or a weapon movement under way. A weapon already raised and waiting
// (DISP_LEVANTADO) is not busy, so a stimulus may still change his action then.
bool ComporAlemanScript::DisparoOcupado() const {
    const int32_t e = disparador ? disparador->GetEstado() : Disparador::DISP_NINGUNO;
    return e == Disparador::DISP_DISPARANDO || e == Disparador::DISP_BAJANDO || e == Disparador::DISP_LEVANTANDO;
}

// Not a pure question: without a usable weapon it also puts the weapon away. ActualizaAtacar
// therefore asks it last in its condition, after the shot is known to be over.
bool ComporAlemanScript::PuedeDisparar() {
    if (disparador && disparador->GetMejorArma()) return true;
    GuardaArma();
    return false;
}

// True only when a new alarm zone was made. With comprobar false, the mission's switch that turns
// alarms off is not consulted.
bool ComporAlemanScript::DaVozDeAlarma(bool comprobar) {
    const Mision* mision = g_Mundo ? g_Mundo->mision : nullptr;
    if (comprobar && mision && mision->AlarmasDesactivadas()) return false;
    GestoresMapa* gm = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    ZonasAlarmaDinamicas* zonas = gm ? gm->zonasAlarma.get() : nullptr;
    if (!bicho || !zonas || !zonas->IsActivo()) return false;
    // At a window the alarm is raised where the window is.
    const Bicho* lugar = bicho->ventana ? bicho->ventana : bicho;
    // Under deep water (ground kind 4) no voice carries.
    const bool sumergido = bicho->poligono && bicho->poligono->tipoSuelo == 4;
    if (!sumergido && (bicho->hablaAL || bicho->hablaJP))
        PlayVozBicho(int32_t(CodigoEventoRuta(bicho->hablaJP ? "JP02" : "AL02")), *bicho, 0.9f);
    // The shout has already been played here, so a soldier inside an existing zone still calls out
    // but adds neither a second zone nor its noise. At a window the zone is placed at the window,
    // while the noise starts from the soldier himself.
    if (zonas->IsPosEnZona(lugar->pos, lugar->escenario)) return false;
    zonas->AddZona(lugar->pos, lugar->escenario, 800.0f);
    AddRuido(int32_t(CodigoEventoRuta("ALAR")), bicho->pos, bicho->poligono, bicho);
    return true;
}

// The old count is given back before the new one is taken, so assigning the same target twice
// leaves its count at one for this soldier. The field and cual must always go together: contadoA
// with 0, contadoB with 1, contadoC with 2, or the wrong counter is lowered later. A target that
// is not counted leaves the field empty.
void ComporAlemanScript::AsignaContador(RefSegura& contado, int32_t cual, Bicho* objetivo) {
    QuitaContador(contado, cual);
    // An entity without its counters record (never loaded) is not counted.
    if (!objetivo || !objetivo->contadores) return;
    if (cual == 0)
        objetivo->IncContadorA(bicho);
    else if (cual == 1)
        objetivo->IncContadorB(bicho);
    else
        objetivo->IncContadorC(bicho);
    RefSegura::Set(&contado, objetivo);
}

void ComporAlemanScript::QuitaContador(RefSegura& contado, int32_t cual) {
    Bicho* b = GetObjetivo<Bicho>(contado);
    // The field is emptied after the target has been read and before the early return, so a second
    // call finds nothing and cannot lower the counter twice, and a vanished target leaves no stale
    // reference.
    RefSegura::Reset(&contado);
    if (!b || !b->contadores) return;
    if (cual == 0)
        b->DecContadorA(bicho);
    else if (cual == 1)
        b->DecContadorB(bicho);
    else
        b->DecContadorC(bicho);
}

bool ComporAlemanScript::IniciaReaccionEnemigo(const Objetivo& objetivo) {
    if (disparador && disparador->SelectMejorArma()) {
        const int32_t arma = disparador->GetTipoArma();
        // The selected weapon must be one of his two firearms. The test against 0 keeps an empty
        // weapon slot from matching an empty weapon type; in every other case he goes in to
        // strike.
        if (arma != 0 && (arma == armaLarga || arma == armaCorta)) return ReaccionaConArma(objetivo);
    }
    IniciaGolpear(objetivo);
    return true;
}

// The order matters: a sniper at his post and a lookout with a distant enemy have their own
// reactions and must be sorted out before the general choice, in which a soldier who can move
// attacks and one who cannot only sights the enemy.
bool ComporAlemanScript::ReaccionaConArma(const Objetivo& objetivo) {
    using namespace ataque_aleman;
    if (rol == ROL_FRANCOTIRADOR && francotiradorApostado) {
        IniciaFrancotiradorDisparo(objetivo);
        return true;
    }
    if (rol == ROL_VIGIA) {
        if (VigiaLejos(objetivo.GetPosicion())) {
            IniciaVigiaAvistar(objetivo);
            return true;
        }
        if (sentidos) sentidos->SetModoVista(0);
    }
    if (PuedeMoverse())
        IniciaAtacar(objetivo);
    else
        IniciaAvistar(objetivo);
    return true;
}

// Besides the position this resets ticksSinVer, the time without news that BuscaRastroEnemigo
// hands to the track search.
void ComporAlemanScript::RefrescaEnemigo(const Objetivo& o) {
    objetivoAtaque.CopyBicho(o);
    datosAtaque.Update(objetivoAtaque);
    ticksSinVer = 0;
}

void ComporAlemanScript::IniciaAtacar(const Objetivo& objetivo) {
    using namespace ataque_aleman;
    // A copy: the target may be a field the steps below change.
    const Objetivo o(objetivo);
    // A result of 1 means the current mode cannot be left yet. Only the target and the pending
    // action are stored, and the attack is asked for again later; counters, indicator and phase
    // stay untouched until then.
    if (SalModo(0) == 1) {
        objetivoAtaque.CopyBicho(o);
        datosAtaque.Update(objetivoAtaque);
        modoPendiente = MSA_ACCION, accionPendiente = kAccionAtacar;
        PosponCambio(1);
        return;
    }
    if (sentidos) sentidos->opciones |= int32_t(kSentidosAtacando);
    AsignaContador(contadoC, 2, o.GetBicho());
    // Read before EntraAccion enters the attack. A soldier who was already attacking or sighting
    // and only changes target shows no new attack indicator and raises no new alarm.
    const bool yaAtacando = modo == MSA_ACCION && (accion == kAccionAtacar || accion == kAccionAvistar);
    objetivoAtaque.CopyBicho(o);
    datosAtaque.Update(objetivoAtaque);
    ticksSinVer = 0;
    EntraAccion(kAccionAtacar, 0);
    if (!yaAtacando) {
        SetIndicadorSoldado(kIndicadorAtaque, kTicksIndicadorAtaque);
        // One who is not yet alerted keeps quiet here; his alarm comes at the end of the warning
        // phase, in ActualizaAtacar.
        if (alertado == 1) DaVozDeAlarma(true);
    }
    Bicho* enemigo = objetivoAtaque.GetBicho();
    // At a window he aims at an enemy beyond it, in his double's scenario.
    if (bicho && bicho->ventana && EnEscenarioDoble(objetivoAtaque.GetPosicion())) {
        // Through the window he can only aim, so an enemy already out of action ends the attack
        // instead of starting a chase.
        if (Bicho::FueraDeAccion(enemigo))
            AbandonaAccion();
        else
            ApuntaObjetivo();
        return;
    }
    // Aiming needs an enemy still in action in his own scenario. Everything else goes to Persigue,
    // which also ends the action when the enemy no longer exists.
    if (enemigo && EnEscenarioPropio(objetivoAtaque.GetPosicion()) && !Bicho::FueraDeAccion(enemigo))
        ApuntaObjetivo();
    else
        Persigue(false, false);
}

// On false the action has already been abandoned, so a caller must return without touching the
// phase or its flags any further.
bool ComporAlemanScript::CompruebaEscenarioAtaque() {
    if (EnEscenarioPropio(objetivoAtaque.GetPosicion())) return true;
    AbandonaAccion();
    return false;
}

void ComporAlemanScript::MiraEnemigo() {
    if (vigilador) vigilador->MirarBicho(objetivoAtaque, ataque_aleman::kMirarEnemigo);
}

// Sets what the phase has to wait for: cambiandoPostura until the movement is done, apuntarAntes
// until the weapon is up, or neither, in which case only the gaze has to settle. At most one of
// them is set. False means the action was abandoned.
bool ComporAlemanScript::PreparaApuntar() {
    cambiandoPostura = 0;
    apuntarAntes = 0;
    const int32_t logico = bicho && bicho->estadoLogico ? bicho->estadoLogico->actual : -1;
    if (ataque_aleman::EsEstadoVentana(logico)) {
        // At a window he takes up the aiming posture; low by one without using it, he raises his
        // weapon.
        if (EnEscenarioPropio(objetivoAtaque.GetPosicion())) {
            if (gestorMovimiento) gestorMovimiento->CambiarPostura(ataque_aleman::kPosturaVentana, nullptr);
            cambiandoPostura = 1;
        } else if (!bicho->ventana) {
            PreparaArma();
            apuntarAntes = 1;
        }
        return true;
    }
    if (!CompruebaEscenarioAtaque()) return false;
    MiraEnemigo();
    return true;
}

void ComporAlemanScript::ApuntaObjetivo() {
    using namespace ataque_aleman;
    if (gestorMovimiento) gestorMovimiento->Stop();
    if (!DeFrenteA(objetivoAtaque.GetPosicion())) {
        // The phase goes first: closing a turning, shooting or warning phase sets the motor flag
        // to 1, which would undo the 0 set on the next line.
        EntraFaseAtaque(FASE_GIRANDO);
        if (bicho) bicho->SetMotorFlag(0);
        PreparaApuntar();
        return;
    }
    if (!PreparaApuntar()) return;
    if (!VeObjetivo(objetivoAtaque)) {
        Persigue(false, false);
        return;
    }
    Bicho* enemigo = objetivoAtaque.GetBicho();
    // An alerted soldier, or one facing a script-driven enemy, shoots at once; otherwise the
    // warning countdown runs first.
    if (alertado == 1 || (enemigo && ActuoScript(enemigo)))
        EntraFaseAtaque(FASE_DISPARANDO);
    else
        EntraFaseAtaque(FASE_AVISANDO);
}

// sinZonas skips the search for a lost zone, used when the enemy's position has just been
// reported. sinPrevision skips the predicted position, used when the caller has set an exact place
// that the prediction must not replace. The call ends in a run, a zone walk, the lost or the
// looking phase, or an abandoned action.
void ComporAlemanScript::Persigue(bool sinZonas, bool sinPrevision) {
    using namespace ataque_aleman;
    // An enemy gone from the world leaves nobody to chase.
    Bicho* enemigo = objetivoAtaque.GetBicho();
    if (!enemigo || (enemigo->flagsControl & kControlNoPerseguir)) {
        AbandonaAccion();
        return;
    }
    if (bicho) bicho->SetMotorFlag(1);
    // An enemy last seen on an automatic transfer is looked for where it leads.
    if (const AutoTransfer* t = AutoTransferAtaque(objetivoAtaque.GetPosicion().poligono); t && t->destino) {
        // The target itself is moved to the transfer's destination, so the zone search and the run
        // below both work from there.
        objetivoAtaque.SetBichoPos(enemigo, PosMundo{t->pos[0], t->pos[1], t->pos[2], t->destino});
        datosAtaque.Update(objetivoAtaque);
    }
    // An enemy last placed in a lost zone is followed along the zone's way out.
    int32_t zona = 0;
    const ZonasPerdidas* zonas = ZonasPerdidasMision();
    if (!sinZonas && zonas && zonas->FindZonaPoligono(objetivoAtaque.GetPosicion().poligono, zona)) {
        EntraFaseAtaque(FASE_ZONA);
        // The zone and its first point must be set before SiguientePuntoZonaPerdida reads them. A
        // zone with no usable point goes straight to the lost phase.
        zonaPerdida = zona;
        puntoZona = 0;
        if (!SiguientePuntoZonaPerdida()) EntraFaseAtaque(FASE_PERDIDO);
        return;
    }
    EntraFaseAtaque(FASE_CORRIENDO);
    // 0 means the run was accepted. Without a movement manager it answers 1, so that case takes
    // the same way out as a refused run.
    auto corre = [&](const PosMundo& p) {
        if (!gestorMovimiento) return 1;
        if (bicho && modo != MSA_SCRIPT) bicho->flagsEstado &= ~kEstadoCorre;
        return gestorMovimiento->GoToPos(p, kVelocidadCarrera, 1, 0, 0, GestorMovimiento::kTipoMovimientoDefecto,
                                         kOpcionCamino);
    };
    if (!sinPrevision && enemigo) {
        datosAtaque.objetivo = enemigo;
        // The predicted position is tried first and needs a floor polygon. If it has none or the
        // run is refused, he runs to the last known position, and if that fails too he stays and
        // watches in FASE_MIRANDO.
        const PosMundo prevista = datosAtaque.GetPosPrevista();
        if (prevista.poligono && corre(prevista) == 0) return;
    }
    if (corre(objetivoAtaque.GetPosicion()) != 0) EntraFaseAtaque(FASE_MIRANDO);
}

// True means that a run to a point was ordered, not that it will arrive. With points 0, 1 and 2
// and no floor at 1, the first call runs to 0 and leaves puntoZona at 1, the second skips 1, runs
// to 2 and leaves 3, and the third returns false.
bool ComporAlemanScript::SiguientePuntoZonaPerdida() {
    using namespace ataque_aleman;
    const ZonasPerdidas* zonas = ZonasPerdidasMision();
    const ZonaPerdida* z = zonas ? zonas->GetEntrada(zonaPerdida) : nullptr;
    if (!z || !gestorMovimiento) return false;
    const Sector* sector = g_Mundo && z->escenario >= 0 ? g_Mundo->GetSector(uint32_t(z->escenario)) : nullptr;
    // A point without a floor under it is passed over.
    while (puntoZona >= 0 && puntoZona < z->GetNumPuntos()) {
        const float* xyz = zonas->GetZona(zonaPerdida, puntoZona++);
        PoligonoSuelo* suelo = sector && xyz ? sector->FindPoligonoZ(xyz[0], xyz[1], xyz[2]) : nullptr;
        if (!suelo) continue;
        gestorMovimiento->GoToPos(PosMundo{xyz[0], xyz[1], xyz[2], suelo}, kVelocidadCarrera, 1, 0, 0,
                                  GestorMovimiento::kTipoMovimientoDefecto, kOpcionCamino);
        return true;
    }
    return false;
}

bool ComporAlemanScript::SiguientePuntoPista() {
    using namespace ataque_aleman;
    const ComporPista* c = PistaDe(GetObjetivo<Bicho>(pista));
    if (!c || !gestorMovimiento) return false;
    // The lane is read only on the first call, from the enemy's entry on the track. Later calls
    // keep carrilPista, so the pursuit goes on even when the enemy has left the track's entries.
    if (puntoPista == 0) {
        const UsuarioPista* u = c->FindEntrada(objetivoAtaque.GetBicho());
        if (!u) return false;
        carrilPista = u->direccion;
    }
    // A point without a floor under it is passed over.
    while (puntoPista >= 0 && puntoPista < c->GetPunto(carrilPista)) {
        const PosMundo* p = c->GetPuntoCarril(carrilPista, puntoPista++);
        if (!p || !p->poligono) continue;
        gestorMovimiento->GoToPos(*p, kVelocidadCarrera, 1, 0, 0, GestorMovimiento::kTipoMovimientoDefecto,
                                  kOpcionCamino);
        return true;
    }
    return false;
}

void ComporAlemanScript::AvisaZonaMapa() {
    Bicho* enemigo = objetivoAtaque.GetBicho();
    Mision* mision = g_Mundo ? g_Mundo->mision : nullptr;
    ListaZonasMapa* zonas = mision ? mision->GetZonas() : nullptr;
    if (!enemigo || !zonas) return;
    const int32_t zona = zonas->FindZonaPoligono(enemigo->poligono, 1);
    ListaEnlazada<Referenciable*>* lista = zona >= 0 ? zonas->GetListaZona(uint32_t(zona)) : nullptr;
    if (!lista) return;
    // The notice lives on this stack frame and its address is passed as the event's argument, so a
    // receiver may use it only during the call.
    AvisoZona aviso;
    aviso.enemigo = enemigo;
    // Each object answers with whom it hands the warning on; none, or the enemy himself, ends it.
    for (IteradorLista<Referenciable*> it(*lista); !it.IsFin(); it.Next()) {
        Referenciable* r = it.Get();
        if (!r) continue;
        // Cleared before each object, or an object that does not answer would seem to repeat the
        // previous one's answer and the chain would not stop.
        aviso.respuesta = nullptr;
        r->NotifyEvento(AvisoZona::kEvento, intptr_t(&aviso));
        if (!aviso.respuesta || aviso.respuesta == enemigo) break;
    }
}

// Looks for a trace from the most direct to the vaguest: a track, a door or window, a carrier, a
// hiding enemy, a hiding place. True means the action or phase has changed and the caller must end
// its tick. Sight is tested once, at the start, and most traces count only when the enemy is out
// of sight.
bool ComporAlemanScript::BuscaRastroEnemigo(Bicho* enemigo) {
    using namespace ataque_aleman;
    const bool ve = VeObjetivo(objetivoAtaque);
    // The phase test keeps a soldier already on the track from being sent back to its first point
    // every tick. The door search below guards FASE_RUTA in the same way.
    if (!ve && enemigo && sentidos && fase != FASE_PISTA) {
        if (Bicho* candidata = sentidos->FindEnListaB(enemigo, ticksSinVer)) {
            EntraFaseAtaque(FASE_PISTA);
            if (bicho) bicho->SetMotorFlag(1);
            RefSegura::Set(&pista, candidata);
            puntoPista = 0;
            if (!SiguientePuntoPista()) EntraFaseAtaque(FASE_PERDIDO);
            return true;
        }
    }
    if (!ve && enemigo && sentidos && fase != FASE_RUTA) {
        if (Bicho* paso = sentidos->FindEnListaA(enemigo)) {
            if (paso->tipo == TPB_VENTANA) {
                const DatosVentana* d = DatosVentanaPaso(paso);
                if (!d || !d->poligono || !bicho || EscenarioSinTransfers(bicho->escenario)) {
                    // With no way through the window, he runs for the last known position instead.
                    Persigue(false, false);
                } else {
                    // He is looked for on the far side of the window.
                    objetivoAtaque.posicion = PosMundo{d->pos[0], d->pos[1], d->pos[2], d->poligono};
                    // No prediction here: it could replace the far side of the window, which has
                    // just been set as the place to look.
                    Persigue(false, true);
                }
                return true;
            }
            // A shut door is not followed, and the search goes on with the remaining traces.
            if (paso->tipo == TPB_PUERTA && !PuertaCerrada(paso)) {
                EntraFaseAtaque(FASE_RUTA);
                if (bicho) bicho->SetMotorFlag(1);
                RefSegura::Set(&rutaSeguida, paso);
                if (gestorMovimiento)
                    gestorMovimiento->SeguirRuta(paso, kVelocidadCarrera, 1, 0, 0,
                                                 GestorMovimiento::kTipoMovimientoDefecto, kOpcionCamino);
                return true;
            }
        }
    }
    // An enemy who boarded something is fought in it.
    if (!ve && enemigo && enemigo->portador && !enemigo->poligono) {
        // The enemy has no polygon of his own while carried, so the carrier becomes the target and
        // the attack starts afresh against it.
        Bicho* portador = enemigo->portador;
        if (disparador) disparador->Cancelar();
        Objetivo o;
        o.SetBicho(portador);
        IniciaAtacar(o);
        return true;
    }
    // Tested without regard to sight: the hiding bit alone makes him stop shooting and search the
    // surroundings.
    if (enemigo && (enemigo->flagsControl & kControlEscondido)) {
        if (disparador) disparador->Cancelar();
        IniciaBuscarAlrededor(enemigo);
        return true;
    }
    if (!ve && enemigo && sentidos && fase != FASE_RUTA) {
        if (Bicho* escondite = sentidos->FindEnListaC(enemigo); EsEscondite(escondite)) {
            if (disparador) disparador->Cancelar();
            Objetivo o;
            o.SetBicho(escondite);
            IniciaAtacar(o);
            return true;
        }
    }
    return false;
}

// Works on fase, so it must run before the new phase is set. siguiente matters only to the
// shooting phase: going from one shot to the next keeps the aiming model option, and any other
// change resets it.
void ComporAlemanScript::CierraFaseAtaque(int32_t siguiente) {
    using namespace ataque_aleman;
    if (bicho) bicho->flagsControl &= ~kControlApuntando;
    switch (fase) {
        case FASE_GIRANDO:
        case FASE_MIRANDO:
            if (bicho) bicho->SetMotorFlag(1);
            break;
        case FASE_DISPARANDO:
            if (bicho) bicho->SetMotorFlag(1);
            QuitaContador(contadoA, 0);
            if (siguiente != FASE_DISPARANDO && bicho) bicho->ResetOpcionModelo();
            break;
        case FASE_AVISANDO:
            if (bicho) bicho->SetMotorFlag(1);
            QuitaContador(contadoB, 1);
            // The countdown is restored here as well as on entry, so an interrupted warning never
            // passes its remainder on to the next one.
            ticksAviso = tiempoApuntandoFijo;
            QuitaIndicador();
            break;
        case FASE_PISTA: RefSegura::Reset(&pista); break;
        default: break;
    }
}

// May start another action instead of firing, so a caller with more to do must check afterwards
// that the attack is still running.
void ComporAlemanScript::DisparaAtaque() {
    // A static-weapon operator hands a valid target to his weapon.
    if (rol == ROL_CONDUCTOR_ARMA_ESTATICA && TestObjetivoArma(objetivoAtaque.GetBicho()) == 1) {
        IniciaAccionPos(30, objetivoAtaque.GetPosicion());
        return;
    }
    if (disparador) disparador->DispararABicho(objetivoAtaque.GetBicho());
    apuntarAntes = 0;
}

// Closes the old phase, stores the new one and then does its entry work. That work can itself
// abandon the attack or start another action, so callers should do nothing that depends on the
// phase afterwards without checking.
void ComporAlemanScript::EntraFaseAtaque(int32_t nueva) {
    using namespace ataque_aleman;
    CierraFaseAtaque(nueva);
    SetFase(nueva);
    switch (nueva) {
        case FASE_PERDIDO:
            if (bicho) bicho->SetMotorFlag(1);
            if (gestorMovimiento) gestorMovimiento->Stop();
            if (vigilador) vigilador->Alertar();
            // This indicator has no time limit; ActualizaAtacar removes it when the watcher has
            // settled.
            SetIndicadorSoldado(kIndicadorPerdido, -1);
            break;
        case FASE_DISPARANDO: {
            if (gestorMovimiento) gestorMovimiento->Stop();
            AsignaContador(contadoA, 0, objetivoAtaque.GetBicho());
            AlertaSoldado();
            if (EnEscenarioPropio(objetivoAtaque.GetPosicion()) && vigilador)
                vigilador->MirarBicho(objetivoAtaque, kMirarDisparando);
            if (bicho) bicho->SetMotorFlag(0);
            // A raised weapon fires at once. One still rising is left alone, any other state
            // starts raising it, and in both cases apuntarAntes makes ActualizaAtacar fire when it
            // is up.
            const int32_t e = disparador ? disparador->GetEstado() : Disparador::DISP_NINGUNO;
            if (e != Disparador::DISP_LEVANTADO) {
                if (e != Disparador::DISP_LEVANTANDO) PreparaArma();
                apuntarAntes = 1;
            } else {
                DisparaAtaque();
                // If the static weapon took over, the attack is no longer the current action, and
                // the aiming bit and model option must not be put on it.
                if (modo != MSA_ACCION || accion != 1) break;
            }
            if (bicho) {
                bicho->flagsControl |= kControlApuntando;
                bicho->ApplyOpcionModelo();
            }
            break;
        }
        case FASE_AVISANDO:
            if (gestorMovimiento) gestorMovimiento->Stop();
            if (bicho) {
                bicho->SetMotorFlag(0);
                bicho->flagsControl |= kControlApuntando;
                if (bicho->hablaAL || bicho->hablaJP)
                    PlayVozBicho(int32_t(CodigoEventoRuta(bicho->hablaJP ? "JP01" : "AL01")), *bicho, 0.75f);
            }
            ticksAviso = tiempoApuntandoFijo;
            AsignaContador(contadoB, 1, objetivoAtaque.GetBicho());
            if (!CompruebaEscenarioAtaque()) return;
            if (rol == ROL_CONDUCTOR_ARMA_ESTATICA && TestObjetivoArma(objetivoAtaque.GetBicho()) == 1) {
                IniciaAccionSimple(30);
                return;
            }
            AvisaZonaMapa();
            PreparaArma();
            apuntarAntes = 1;
            MiraEnemigo();
            break;
        case FASE_MIRANDO:
            if (gestorMovimiento) gestorMovimiento->Stop();
            // PreparaApuntar may still set a wait for weapon or posture; the count does not run
            // until that wait is over, and is then loaded again.
            cuentaGiro = kTicksMirando;
            if (bicho) bicho->SetMotorFlag(0);
            PreparaApuntar();
            break;
        default: break;
    }
}

void ComporAlemanScript::SalAtacar() {
    // 0 is no phase, so a soldier leaving while he shoots also gets his model option reset.
    CierraFaseAtaque(0);
    // Every count still held goes, so the enemy's counts stay balanced whatever the phase.
    QuitaContador(contadoA, 0);
    QuitaContador(contadoB, 1);
    QuitaContador(contadoC, 2);
    if (sentidos) sentidos->opciones &= ~int32_t(ataque_aleman::kSentidosAtacando);
    QuitaIndicador();
}

// The stimuli the fight handles itself; true when the tick ends.
bool ComporAlemanScript::EstimuloAtaque() {
    using namespace ataque_aleman;
    // A stimulus is looked at only when it is new or marked for another reading, and only while
    // one is pending.
    if (!sentidos || !(sentidos->nuevoEstimulo || sentidos->nuevoEstimuloTick || sentidos->releer) ||
        sentidos->pendientes.IsVacia())
        return false;
    Estimulo e;
    sentidos->pendientes.GetActual(e);
    const bool ocupado = DisparoOcupado();
    Bicho* enemigo = objetivoAtaque.GetBicho();
    Bicho* otro = e.objetivo.GetBicho();
    const bool delEnemigo = otro && otro == enemigo;
    auto reacciona = [&]() -> bool { return ReaccionaEstimulo(false); };
    // Consuming clears the new and reread marks. Branches that return without it leave the
    // stimulus marked.
    auto consume = [&] { sentidos->nuevoEstimulo = sentidos->releer = 0; };
    switch (e.tipo) {
        case 1:
            if (!delEnemigo) return false;
            consume();
            QuitaIndicador();
            AbandonaAccion();
            return true;
        case 3:
            // Consumed before the busy test, so a grenade noticed during a shot is dropped rather
            // than kept for the end of the shot.
            consume();
            if (ocupado || e.objetivo.IsVacio()) return false;
            IniciaGranada(e.objetivo);
            return true;
        case 4:
        case 6:
        case 7:
        case 8:
            consume();
            // Facing the enemy, news of him only refreshes the target and the tick continues.
            // Another enemy starts a new reaction, unless a shot or weapon movement is under way.
            if (EnFaseDeFrente(fase)) {
                if (delEnemigo) {
                    RefrescaEnemigo(e.objetivo);
                    return false;
                }
                if (ocupado || !otro) return false;
                return IniciaReaccionEnemigo(e.objetivo) || true;
            }
            if (ocupado || !otro || Bicho::FueraDeAccion(otro)) return false;
            return IniciaReaccionEnemigo(e.objetivo) || true;
        case 19:
        case 20:
        case 21:
        case 23:
        case 24:
            consume();
            // Refreshing comes before the busy test, so the target stays current even when no new
            // reaction may start.
            if (delEnemigo && !Bicho::FueraDeAccion(otro) && EnFasePersecucion(fase)) RefrescaEnemigo(e.objetivo);
            if (ocupado || !otro) return false;
            return IniciaReaccionEnemigo(e.objetivo) || true;
        case 27:
        case 28:
            consume();
            if (e.tipo == 28 && latchAlerta) return false;
            if (Bicho* fuente = e.GetObjeto(); fuente && fuente == enemigo && !Bicho::FueraDeAccion(fuente)) {
                // News of the enemy's position moves the target there and, in a running chase,
                // restarts it without looking for a lost zone, so the fresh position is what he
                // runs to or predicts from.
                objetivoAtaque.SetBichoPos(fuente, e.pos);
                datosAtaque.Update(objetivoAtaque);
                ticksSinVer = 0;
                if (Persiguiendo(fase)) Persigue(true, false);
            }
            return false;
        case 30:
        case 31:
        case 35:
        case 36:
            consume();
            if (ocupado) return false;
            // His own victim is a body to look at; otherwise the attack is simply abandoned.
            if (otro && otro == enemigo && GetObjetivo<Bicho>(otro->matador) == bicho) {
                Objetivo cuerpo;
                cuerpo.SetBichoPos(otro, PosMundo{otro->pos[0], otro->pos[1], otro->pos[2], otro->poligono});
                IniciaMirarCadaver(cuerpo);
            } else {
                AbandonaAccion();
            }
            return true;
        case 34:
            consume();
            if (Persiguiendo(fase)) {
                // Only the position changes, and the target remains the same enemy. He runs to
                // that exact place, without prediction.
                objetivoAtaque.posicion = e.pos;
                Persigue(false, true);
            }
            return false;
        default:
            if (ocupado) return false;
            return reacciona();
    }
}

// One tick: a stimulus first, then the search for a trace, and only then the current phase. The
// first two may change the action, so the tick stops as soon as they have.
void ComporAlemanScript::ActualizaAtacar() {
    using namespace ataque_aleman;
    // Counts up every tick and returns to 0 when the enemy is refreshed.
    ticksSinVer++;
    if (EstimuloAtaque()) return;
    if (modo != MSA_ACCION || accion != kAccionAtacar) return;

    Bicho* enemigo = objetivoAtaque.GetBicho();
    if (BuscaRastroEnemigo(enemigo)) return;
    const int32_t disparo = disparador ? disparador->GetEstado() : Disparador::DISP_NINGUNO;
    const int32_t mov = gestorMovimiento ? gestorMovimiento->GetEstado() : GestorMovimiento::FALLIDO;
    // Done and failed both count as finished, because the passage, track and zone phases go on to
    // their next step or give up in either case.
    const bool acabado = mov == GestorMovimiento::HECHO || mov == GestorMovimiento::FALLIDO;
    switch (fase) {
        case FASE_GIRANDO:
            // The waits are taken one at a time: the weapon, then the posture, and finally the
            // watcher. MiraEnemigo at the end of the first two starts the gaze the third waits
            // for, so the choice between shooting and warning comes on a later tick.
            if (apuntarAntes) {
                if (disparo == Disparador::DISP_LEVANTADO) {
                    apuntarAntes = 0;
                    if (!CompruebaEscenarioAtaque()) return;
                    MiraEnemigo();
                }
            } else if (cambiandoPostura) {
                if (mov == GestorMovimiento::HECHO) {
                    cambiandoPostura = 0;
                    if (!CompruebaEscenarioAtaque()) return;
                    MiraEnemigo();
                }
            } else if (VigiladorLibre(vigilador.get())) {
                if (!enemigo || Bicho::FueraDeAccion(enemigo) || !VeObjetivo(objetivoAtaque)) {
                    Persigue(false, false);
                } else {
                    objetivoAtaque.Update();
                    datosAtaque.Update(objetivoAtaque);
                    ticksSinVer = 0;
                    EntraFaseAtaque(alertado == 1 || ActuoScript(enemigo) ? FASE_DISPARANDO : FASE_AVISANDO);
                }
            }
            break;
        case FASE_CORRIENDO:
            if (mov == GestorMovimiento::HECHO) {
                EntraFaseAtaque(FASE_PERDIDO);
            } else if (mov == GestorMovimiento::FALLIDO) {
                // Only a failed run tells the mission where the enemy was last known; a completed
                // run goes to the lost phase without it.
                if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr) {
                    const PosMundo p = objetivoAtaque.GetPosicion();
                    m->OnBichoDetectado(enemigo, &p);
                }
                EntraFaseAtaque(FASE_PERDIDO);
            }
            break;
        case FASE_PERDIDO:
            if (VigiladorLibre(vigilador.get())) {
                QuitaIndicador();
                AbandonaAccion();
            }
            break;
        case FASE_DISPARANDO:
            if (apuntarAntes) {
                if (disparo == Disparador::DISP_LEVANTADO) {
                    apuntarAntes = 0;
                    // Sight is tested again because the enemy may have moved away while the weapon
                    // was being raised.
                    if (VeObjetivo(objetivoAtaque))
                        DisparaAtaque();
                    else
                        Persigue(false, false);
                }
            } else if ((disparo == Disparador::DISP_TERMINADO || disparo == Disparador::DISP_LEVANTADO ||
                        disparo == Disparador::DISP_PERDIDO) &&
                       PuedeDisparar()) {
                // Entering the same phase again starts the next shot: a weapon still up fires at
                // once, a lowered one is raised first. An enemy out of action leads to his body if
                // this soldier killed him, and otherwise to the lost phase.
                if (enemigo && !Bicho::FueraDeAccion(enemigo)) {
                    if (VeObjetivo(objetivoAtaque))
                        EntraFaseAtaque(FASE_DISPARANDO);
                    else
                        Persigue(false, false);
                } else if (enemigo && GetObjetivo<Bicho>(enemigo->matador) == bicho) {
                    Objetivo cuerpo;
                    cuerpo.SetBichoPos(enemigo,
                                       PosMundo{enemigo->pos[0], enemigo->pos[1], enemigo->pos[2], enemigo->poligono});
                    IniciaCadaver(cuerpo);
                } else {
                    EntraFaseAtaque(FASE_PERDIDO);
                }
            }
            break;
        case FASE_RUTA:
            if (acabado) EntraFaseAtaque(FASE_PERDIDO);
            break;
        case FASE_PISTA:
            if (acabado && !SiguientePuntoPista()) EntraFaseAtaque(FASE_PERDIDO);
            break;
        case FASE_ZONA:
            if (!acabado) break;
            // This orders the next run, so mov, read at the start of the tick, is out of date; the
            // state is read again below.
            if (!SiguientePuntoZonaPerdida()) {
                EntraFaseAtaque(FASE_PERDIDO);
                break;
            }
            // A run that ends at once leaves him at the zone's edge.
            if (const int32_t m = gestorMovimiento->GetEstado();
                m == GestorMovimiento::HECHO || m == GestorMovimiento::FALLIDO)
                EntraFaseAtaque(FASE_PERDIDO);
            break;
        case FASE_AVISANDO:
            if (ticksAviso > 0) {
                ticksAviso--;
                // At least 1, so a warning time of 0 or less does not divide by zero.
                const int32_t total = tiempoApuntandoFijo > 0 ? tiempoApuntandoFijo : 1;
                // Shows the remaining time on a scale of twenty steps: with a total of 100, 99
                // ticks left give 19, 50 give 10 and 4 give 0. The 64-bit product keeps the
                // multiplication from overflowing.
                SetIndicadorSoldado(int32_t(int64_t(ticksAviso) * 20 / total), -1);
            } else {
                AlertaSoldado();
                QuitaIndicador();
            }
            // The countdown above runs while the weapon is rising, but nothing is decided until it
            // is up.
            if (!apuntarAntes) {
                if (alertado == 1 || (enemigo && ActuoScript(enemigo))) {
                    AlertaSoldado();
                    if (!enemigo || Bicho::FueraDeAccion(enemigo))
                        Persigue(false, false);
                    else
                        ApuntaObjetivo();
                } else if (!VeObjetivo(objetivoAtaque)) {
                    // Losing sight of him ends the warning early. Being alerted now, the soldier
                    // goes through ApuntaObjetivo on a following tick, which shoots if he sees the
                    // enemy and chases if he does not.
                    QuitaIndicador();
                    AlertaSoldado();
                }
            } else if (disparo == Disparador::DISP_LEVANTADO) {
                if (!CompruebaEscenarioAtaque()) return;
                MiraEnemigo();
                apuntarAntes = 0;
            }
            // The branches above may have abandoned the attack, so the alarm is raised only if it
            // is still the current action.
            if (alertado == 1 && modo == MSA_ACCION && accion == kAccionAtacar) DaVozDeAlarma(true);
            break;
        case FASE_MIRANDO:
            // As in the turning phase, weapon and posture come first. Only then does cuentaGiro
            // run down, one per tick, and at 0 the action is abandoned.
            if (apuntarAntes) {
                if (disparo == Disparador::DISP_LEVANTADO) {
                    if (!CompruebaEscenarioAtaque()) return;
                    MiraEnemigo();
                    apuntarAntes = 0;
                    cuentaGiro = kTicksMirando;
                }
            } else if (cambiandoPostura) {
                if (mov == GestorMovimiento::HECHO) {
                    if (!CompruebaEscenarioAtaque()) return;
                    MiraEnemigo();
                    cambiandoPostura = 0;
                    cuentaGiro = kTicksMirando;
                }
            } else if (cuentaGiro == 0) {
                AbandonaAccion();
            } else {
                cuentaGiro--;
            }
            break;
        default: break;
    }
}
