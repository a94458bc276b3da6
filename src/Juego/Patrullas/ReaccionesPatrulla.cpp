// The patrol's stimulus intake and its reactions: the leader goes and investigates (a body, a noise,
// tobacco, a bottle, a decoy), the others halt, look or spread round the place, and the patrol goes
// back to its route when he is done.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Criaturas/ListaLineasVision.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Patrullas/UtilesPatrulla.h"
#include "Juego/Rutas/Ruta.h"
#include "Juego/Sentidos/Vista.h"
#include "utils/ParametrosGlobales.h"

namespace {

// The colour of the sight lines while the patrol makes up its mind (state 7).
constexpr uint8_t kColorEsperaVista[3] = {0, 0, 129};
constexpr int32_t kEsperaCorta = 4;
constexpr int32_t kEsperaLarga = 50;
// Admits kinds up to 32, so while the leader finishes with a body a newly found one (21 or 22) can
// interrupt him, but a body seen before (37 or 38) cannot.
constexpr uint32_t kNivelCadaverVisto = 20;
// Far below the levels 31 and 30 of the first-seen bodies that use it: kinds up to 39 can still
// break in on the way to the corpse.
constexpr uint32_t kNivelCuerpo = 13;
constexpr uint32_t kReaccionesSenuelo = 3;

PosMundo PosDeGuardada(const PosGuardada& g) {
    PosMundo p;
    p.x = g.pos[0], p.y = g.pos[1], p.z = g.pos[2];
    p.poligono = g.poligono;
    return p;
}

// The reactions whose stimulus must still carry its entity.
bool ReaccionConSujeto(int32_t estado) {
    // UpdateReaccion ends a reaction in these states as soon as the stimulus loses its subject. In
    // other states the loss alone does not stop it.
    return (estado >= 11 && estado <= 13) || (estado >= 28 && estado <= 35) || (estado >= 81 && estado <= 83);
}

} // namespace

// States are refused by name, by the range 61 to 66 or for lying outside the table. A new state
// therefore takes stimuli unless it is added here.
bool EntePatrulla::TomaEstimulos(int32_t e) {
    switch (e) {
        case 0:
        case 3:
        case 4:
        case 5:
        case 6:
        case 9:
        case 10: // takes them in its own step
        case 24:
        case 25:
        case 45:
        case 46:
        case 47:
        case 49:
        case 50:
        case 51:
        case 54:
        case 70:
        case 71:
        case 72:
        case 74:
        case 75: return false;
        default: return e >= 0 && e < kNumEstadosPatrulla && !(e >= 61 && e <= 66);
    }
}

int32_t EntePatrulla::TiempoReaccion(const char* nombre) {
    // A missing parameter reads 0; the getter names it once per load.
    return g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt(nombre, 0) : 0;
}

void EntePatrulla::SetLineaVision(Bicho* lider, Bicho* b) {
    const GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    ListaLineasVision* l = g ? g->lineasVision.get() : nullptr;
    if (vigilante && vigilado && l) l->Has(vigilante, vigilado);
    // The pair is stored even when the list is missing or one side is null; in those cases no line
    // is added.
    vigilante = lider;
    vigilado = b;
    if (vigilante && vigilado && l) l->Add(vigilante, vigilado, 7, true);
}

void EntePatrulla::SetFlagsVistaMiembros(const uint8_t (&color)[3]) {
    for (uint32_t i = 0; i < numMiembros; i++)
        if (Bicho* m = GetMiembro(i); m && m->GetVistaActiva()) m->GetVistaActiva()->SetFlags(color);
}

Bicho* EntePatrulla::GetRefAviso() const { return GetObjetivo<Bicho>(refAviso); }

// Joins the subject to the place where it was perceived, not to where it is now. An entity goes
// before a handling point, and with neither the result is empty.
Objetivo EntePatrulla::ObjetivoEstimulo() const {
    Objetivo o;
    if (Bicho* b = estimulo.GetBicho())
        o.SetBichoPos(b, estimulo.pos);
    else if (PuntoManejo* p = estimulo.GetObjeto())
        o.SetPuntoManejoPos(p, estimulo.pos);
    return o;
}

void EntePatrulla::LineaVisionEstimulo() { SetLineaVision(GetLider(), estimulo.GetBicho()); }

// The waiting is done by the leader himself: the patrol sends him the ticks once, and the next
// state just polls LiderListo.
void EntePatrulla::EsperaLider(int32_t ticks) {
    Aviso a;
    a.AvisoDato(24, ticks);
    AvisaLider(a);
}

void EntePatrulla::CorreAlEstimulo() {
    Aviso a;
    AvisoIrAObjetivo(a, ObjetivoEstimulo());
    a.marca = 1, a.parametro = 0;
    AvisaLider(a);
}

// Callers that have already sent the leader to the subject with CorreAlEstimulo pass `lider`
// false, so that this order for the bare place does not follow the one he was given.
void EntePatrulla::IrAPosDisperso(uint8_t corriendo, bool lider) {
    Aviso a;
    AvisoIrAPos(a, estimulo.pos);
    a.marca = corriendo, a.parametro = 0;
    if (lider) AvisaLider(a);
    AvisaAlrededor(a);
}

// ---- intake ----

void EntePatrulla::EventoRuta() {
    if (!EsEventoRuta(estimulo.dato, eventosRuta.get(), numEventosRuta)) return;
    if (rutas.FindRutaPorCodigo(estimulo.dato, cursorRuta) == 1) return;
    if (cursorRuta.ruta && cursorRuta.ruta->TienePasoMarcado()) {
        // The top bit of `modo` is cleared before the route advances. A route without a marked
        // step takes the default cursor instead.
        modo &= ~0x80000000u;
        AvanzaRutaPaso();
    } else {
        rutas.GetCursorDefecto(cursorRuta);
    }
}

// Takes records from the queue until one is answered. Route events, script events that
// EventoScript turns down and unanswered kinds let the loop go on. The result tells whether the
// current stimulus ended up different from the one held before.
bool EntePatrulla::ProcesaEstimulos() {
    const EstimuloPatrulla antes = estimulo;
    for (bool sigue = true; sigue;) {
        percepcion.Siguiente(estimulo);
        if (!estimulo.valido || estimulo.tipo == EPT_NINGUNO) {
            // Siguiente has already written over `estimulo`. Putting the old one back lets the
            // reaction in progress keep its subject and place when nothing new is answered.
            estimulo = antes;
            break;
        }
        const uint32_t nivel = uint32_t(estimulo.GetNivel());
        sigue = false;
        switch (estimulo.tipo) {
            case 3:
                SetModo(1);
                TerminaReaccion();
                break;
            case 4:
                EventoRuta();
                sigue = true;
                break;
            case 5: sigue = !EventoScript(); break;
            case 8:
            case 9:
            case 12:
            case 13:
                // An entity with the 0x20 bit does not raise the alert through these kinds; the
                // same bit keeps it out of the known targets.
                if (const Bicho* b = estimulo.GetBicho(); b && (b->flagsVisibilidad & 0x20)) {
                    sigue = true;
                    break;
                }
                [[fallthrough]];
            case 6:
            case 7:
            case 10:
            case 11:
            case 14:
            case 17: IniciaAlerta(); break;
            case 21:
            case 22:
            case 37:
            case 38:
                // The order is fixed: leave the old state, send the new orders, then change
                // `estado`. A start routine may still need the old value, as IniciaEsperaVista
                // does.
                SalEstado();
                IniciaCadaver();
                SetEstado(EPAT_CADAVER_IR);
                break;
            case 25:
            case 26:
            case 33:
                SalEstado();
                // One above the stimulus's own level, so a second noise of the same kind does not
                // restart the look: kind 33 has level 19 and sets 20.
                MiraPosTodos(nivel + 1);
                SetEstado(EPAT_POS_MIRAR);
                break;
            case 32:
                SalEstado();
                // Here the level is the stimulus's own, so another knock of kind 32 (level 20) is
                // still admitted and turns the patrol to the new place.
                MiraPosTodos(nivel);
                SetEstado(EPAT_GOLPE_MIRAR);
                break;
            case 27:
            case 28:
            case 50:
                SalEstado();
                MiraPosTodos(nivel);
                SetEstado(EPAT_RUIDO_MIRAR);
                break;
            case 41:
                SalEstado();
                IniciaCorrerPos();
                SetEstado(EPAT_CORRER_POS);
                break;
            case 36:
                SalEstado();
                IniciaCharla();
                SetEstado(EPAT_CHARLA_IR);
                break;
            case 51: {
                SalEstado();
                Aviso a;
                Objetivo o;
                o.SetBicho(estimulo.GetBicho());
                AvisaTodos(AvisoQuieto(a, o));
                RefSegura::Set(&objetivoAviso, estimulo.GetBicho());
                contador = 5;
                SetEstado(EPAT_AVISANDO);
                break;
            }
            case 29:
            case 30:
                SalEstado();
                IniciaRevisar();
                SetEstado(estimulo.tipo == 29 ? EPAT_REVISAR_IR : EPAT_REVISAR_B_IR);
                break;
            case 31:
                SalEstado();
                IniciaAcercarse();
                SetEstado(EPAT_ACERCARSE);
                break;
            case 42:
            case 43:
                SalEstado();
                IniciaObjeto();
                SetEstado(estimulo.tipo == 42 ? EPAT_TABACO_IR : EPAT_BOTELLA_IR);
                break;
            case 44:
                SalEstado();
                IniciaSenuelo();
                SetEstado(EPAT_SENUELO_IR);
                break;
            case 45:
                SalEstado();
                IniciaDetenerse();
                SetEstado(EPAT_DETENIDA);
                break;
            case 39:
                SalEstado();
                IniciaAlto();
                SetEstado(EPAT_ALTO_IR);
                break;
            case 40:
                SalEstado();
                IniciaAltoVoz();
                SetEstado(EPAT_ALTO_VOZ);
                break;
            case 46:
            case 47:
            case 48:
            case 49:
                SalEstado();
                IniciaEsperaVista();
                SetEstado(EPAT_ESPERA_VISTA);
                break;
            default: sigue = true; break; // kinds the patrol does not answer
        }
    }
    // Only kind, subject and place are compared, so answering an identical stimulus again enters
    // its state but returns false.
    return !(estimulo.tipo == antes.tipo && estimulo.bicho.objetivo == antes.bicho.objetivo &&
             estimulo.objeto.objetivo == antes.objeto.objetivo && estimulo.pos.x == antes.pos.x &&
             estimulo.pos.y == antes.pos.y && estimulo.pos.z == antes.pos.z &&
             estimulo.pos.poligono == antes.pos.poligono);
}

// ---- start routines ----

void EntePatrulla::IniciaEsperaVista() {
    // Further sightings while already waiting must not reset `contadorEspera`, or a target that
    // keeps showing itself would put off the alert for ever.
    if (estado == EPAT_ESPERA_VISTA) return;
    SuspendeScript();
    percepcion.SetNivel(uint32_t(estimulo.GetNivel()));
    SetFlagsVistaMiembros(kColorEsperaVista);
    contadorEspera = 0;
}

void EntePatrulla::IniciaCadaver() {
    SuspendeScript();
    // Kinds 37 and 38 set 16 and 15, closing their own kind. Kind 37 at level 16 leaves kinds up
    // to 36 open.
    percepcion.SetNivel(estimulo.tipo > 23 ? uint32_t(estimulo.GetNivel()) + 1 : kNivelCuerpo);
    posReaccion = estimulo.pos;
    if (const Bicho* c = estimulo.GetBicho(); c && c->bando != BANDO_ALIADO) {
        PosGuardada a, b;
        c->GetPosicionesGuardadas(a, b);
        // For a body whose present side is not BANDO_ALIADO a saved position replaces the place
        // where it was perceived. The second one is preferred, then the first; a null polygon
        // marks one that cannot be used.
        if (b.poligono)
            posReaccion = PosDeGuardada(b);
        else if (a.poligono)
            posReaccion = PosDeGuardada(a);
    }
    Aviso a;
    AvisaLider(AvisoTipo(a, 35));
    CorreAlEstimulo();
    IrAPosDisperso(1, false);
    LineaVisionEstimulo();
}

void EntePatrulla::IniciaObjeto() {
    SuspendeScript();
    Bicho* item = estimulo.GetBicho();
    // With the item gone nobody receives an order and the level stays as it was.
    if (!item) {
        RefSegura::Reset(&refAviso);
        return;
    }
    RefSegura::Set(&refAviso, item);
    percepcion.SetNivel(uint32_t(estimulo.GetNivel()) + 1);
    Aviso a;
    AvisaSoldados(AvisoTipo(a, 16));
    AvisoIrAPos(a, PosDeBicho(item));
    a.marca = 0, a.parametro = 0;
    AvisaLider(a);
    SetLineaVision(GetLider(), item);
}

void EntePatrulla::IniciaSenuelo() {
    SuspendeScript();
    percepcion.SetNivel(uint32_t(estimulo.GetNivel()));
    // Discarding the record at once stops the same decoy at the same place from being queued again
    // while the record lives. Another place makes a new record, which the level set above still
    // admits.
    percepcion.Descarta(estimulo);
    contadorReacciones++;
    // The first two decoys leave kind 44 open. The third brings the counter to 3, and from then on
    // ClasificaSonido drops such noises.
    percepcion.SetIgnorado(44, contadorReacciones >= kReaccionesSenuelo ? 1 : 0);
    CorreAlEstimulo();
    IrAPosDisperso(1, false);
    LineaVisionEstimulo();
}

void EntePatrulla::IniciaRevisar() {
    SuspendeScript();
    percepcion.SetNivel(uint32_t(estimulo.GetNivel()) + 1);
    IrAPosDisperso(1, false);
    CorreAlEstimulo();
    LineaVisionEstimulo();
}

void EntePatrulla::IniciaAcercarse() {
    SuspendeScript();
    percepcion.SetNivel(uint32_t(estimulo.GetNivel()) + 1);
    PreguntaPosicion q;
    if (Bicho* b = estimulo.GetBicho()) b->NotifyEvento(233, reinterpret_cast<intptr_t>(&q));
    // The entity answers event 233 by filling in `q`, and both low bits must be set before its
    // position is used. Otherwise no order is sent, though the level has already been raised.
    if ((q.flags & 3) != 3) return;
    Aviso a;
    AvisoCorrerAPos(a, q.pos);
    AvisaLider(a);
    AvisaAlrededor(a);
}

void EntePatrulla::IniciaDetenerse() {
    SuspendeScript();
    percepcion.SetNivel(uint32_t(estimulo.GetNivel()) + 1);
    Aviso a;
    AvisaSoldados(AvisoTipo(a, 16));
    AvisaLider(AvisoTipo(a, 10));
}

// Neither halt routine suspends the script or changes the perception level.
void EntePatrulla::IniciaAlto() {
    Aviso a;
    AvisaSoldados(AvisoTipo(a, 16));
    AvisaLider(AvisoCorrerAPos(a, estimulo.pos));
}

void EntePatrulla::IniciaAltoVoz() {
    Aviso a;
    AvisaLider(AvisoTipo(a, 35));
    AvisaSoldados(AvisoTipo(a, 10));
    // `a` still holds notice 10 built for the soldiers, so the leader gets notice 35 first and
    // then the same 10 as they do.
    AvisaLider(a);
}

void EntePatrulla::MiraPosTodos(uint32_t nivel) {
    SuspendeScript();
    percepcion.SetNivel(nivel);
    Aviso a;
    AvisaTodos(AvisoMirarPos(a, estimulo.pos));
}

void EntePatrulla::IniciaCorrerPos() {
    SuspendeScript();
    // Level 11 is kind 41's own, so ClasificaBicho goes on updating the snapshot during the run
    // and a newer position can redirect the leader.
    percepcion.SetNivel(uint32_t(estimulo.GetNivel()));
    Aviso a;
    AvisaLider(AvisoCorrerYGirar(a, estimulo.pos, estimulo.rumbo));
}

void EntePatrulla::IniciaCharla() {
    SuspendeScript();
    Aviso a;
    // Everyone gets notice 16, the leader included, so his order to walk to the subject has to
    // come after it.
    AvisaTodos(AvisoTipo(a, 16));
    if (Bicho* b = estimulo.GetBicho()) b->NotifyEvento(116, reinterpret_cast<intptr_t>(GetLider()));
    AvisoIrAObjetivo(a, ObjetivoEstimulo());
    a.marca = 0, a.parametro = 0;
    AvisaLider(a);
}

// ---- state steps ----

void EntePatrulla::AbandonaReaccion() {
    // The discarded copy makes PreTick drop equal records for as long as it lives, so the patrol
    // does not go straight back to something it has just given up.
    percepcion.Descarta(estimulo);
    TerminaReaccion();
}

void EntePatrulla::UpdateEsperaVista() {
    OrdenaObjetivos();
    MiraTodos();
    contadorEspera++;
    // In the last 30 ticks the colour changes every 6. With a wait of 60 the usual flags return at
    // ticks 30, 42 and 54, the waiting colour at 36 and 48, and the alert starts at 60.
    const int32_t r = int32_t(ticksEsperaVista) - contadorEspera;
    if (r == 30 || r == 18 || r == 6)
        SetFlagsVistaMiembros(flagsVista);
    else if (r == 24 || r == 12)
        SetFlagsVistaMiembros(kColorEsperaVista);
    // Tested before the time limit, so if all are ready on the very last tick the patrol goes back
    // without an alert.
    if (TodosListos()) {
        TerminaReaccion();
    } else if (contadorEspera == int32_t(ticksEsperaVista)) {
        SalEstado();
        EntraEnAlerta();
    }
}

bool EntePatrulla::UpdateReaccion() {
    // A stimulus whose entity has gone since leaves nothing to investigate.
    if (ReaccionConSujeto(estado) && estimulo.IsHuerfano()) {
        // Nothing needs discarding here, since PreTick removes orphaned records from the queue by
        // itself.
        TerminaReaccion();
        return true;
    }
    Aviso a;
    switch (estado) {
        case EPAT_ESPERA_VISTA: UpdateEsperaVista(); return true;
        // The corpse.
        case 11:
            // Returning true without changing `estado` means the step is handled and is tried
            // again at the next update. Most cases below wait in this way.
            if (!LiderListo()) return true;
            if (!sinFallos) return AbandonaReaccion(), true;
            SalEstado();
            EsperaLider(TiempoReaccion("TPAT_CADAVER"));
            LineaVisionEstimulo();
            SetEstado(12);
            return true;
        case 12:
            if (!LiderListo()) return true;
            SalEstado();
            // From here on AnadeVisto skips this body, so it cannot come back as kind 37 or 38
            // once the leader has examined it.
            percepcion.AnadeConocido(estimulo.GetBicho());
            percepcion.SetNivel(kNivelCadaverVisto);
            AvisaLider(AvisoTipo(a, 13));
            LineaVisionEstimulo();
            SetEstado(13);
            return true;
        // The run to a position.
        case EPAT_CORRER_POS:
            SigueColumna();
            if (!LiderListo()) return true;
            // A failed run is discarded but not cut short: the leader still goes through the
            // closing step from wherever he stopped.
            if (!sinFallos) percepcion.Descarta(estimulo);
            SalEstado();
            AvisaSoldados(AvisoTipo(a, 16));
            AvisaLider(AvisoTipo(a, 10));
            SetEstado(15);
            return true;
        // Look, then go and see.
        case EPAT_POS_MIRAR:
            if (!TodosListos()) return true;
            SalEstado();
            EsperaLider(kEsperaCorta);
            SetEstado(17);
            return true;
        case 17:
            if (!LiderListo()) return true;
            SalEstado();
            IrAPosDisperso(1, true);
            SetEstado(18);
            return true;
        case 18:
        case EPAT_ALTO_IR:
            if (!TodosListos()) return true;
            SalEstado();
            AvisaLider(AvisoTipo(a, 10));
            // The next state is counted from the present one, 18 leading to 19, so SalEstado must
            // leave `estado` untouched and the state numbers must stay consecutive.
            SetEstado(estado + 1);
            return true;
        // The knock on a wall.
        case EPAT_GOLPE_MIRAR:
        case 22:
            if (!TodosListos()) return true;
            SalEstado();
            // The knock passes through this block twice. After a look without failures everyone
            // walks to the place in state 22; when that ends, the second pass falls through to the
            // leader's wait in state 21. A failed look skips the walk.
            if (estado == EPAT_GOLPE_MIRAR && sinFallos) {
                IrAPosDisperso(0, true);
                SetEstado(22);
                return true;
            }
            if (!sinFallos) percepcion.Descarta(estimulo);
            EsperaLider(TiempoReaccion("TPAT_GOLPE_PARED"));
            SetEstado(21);
            return true;
        case 21:
            if (!LiderListo()) return true;
            SalEstado();
            AvisaLider(AvisoTipo(a, 10));
            SetEstado(23);
            return true;
        // Look and wait.
        case EPAT_RUIDO_MIRAR:
            if (!TodosListos()) return true;
            SalEstado();
            EsperaLider(kEsperaLarga);
            SetEstado(27);
            return true;
        // The decoy.
        case EPAT_SENUELO_IR:
            if (!TodosListos()) return true;
            if (!sinFallos) return AbandonaReaccion(), true;
            SalEstado();
            EsperaLider(TiempoReaccion("TPAT_SENUELO"));
            LineaVisionEstimulo();
            SetEstado(29);
            return true;
        case 29:
            if (!LiderListo()) return true;
            SalEstado();
            AvisaLider(AvisoTipo(a, 25));
            LineaVisionEstimulo();
            SetEstado(EPAT_SENUELO_BUSCAR);
            return true;
        case EPAT_SENUELO_BUSCAR: {
            if (!LiderListo()) return true;
            Bicho* senuelo = estimulo.GetBicho();
            // If the decoy has gone or is no longer near the place where it was noticed, the
            // search ends. IniciaSenuelo has already discarded the record.
            if (!senuelo || !IsPosicionCerca(PosDeBicho(senuelo), estimulo.pos)) return TerminaReaccion(), true;
            SalEstado();
            LineaVisionEstimulo();
            // IniciaSenuelo has already counted this decoy, so the first and second get notice 16
            // and the third gets notice 26, which carries the decoy itself.
            if (contadorReacciones < kReaccionesSenuelo)
                AvisoTipo(a, 16);
            else
                a.AvisoBicho(26, senuelo);
            AvisaLider(a);
            SetEstado(31);
            return true;
        }
        // The chat.
        case EPAT_CHARLA_IR:
            SigueColumna();
            if (!LiderListo()) return true;
            // Ends without discarding the stimulus, so the same chat can be taken up again later.
            if (!sinFallos) return TerminaReaccion(), true;
            SalEstado();
            AvisaSoldados(AvisoTipo(a, 16));
            a.AvisoObjetivo(27, ObjetivoEstimulo());
            AvisaLider(a);
            SetEstado(33);
            return true;
        // A comrade to look over.
        case EPAT_REVISAR_IR:
        case EPAT_REVISAR_B_IR:
            if (!TodosListos()) return true;
            if (!sinFallos) return AbandonaReaccion(), true;
            SalEstado();
            if (Bicho* b = ObjetivoEstimulo().GetBicho()) b->NotifyEvento(148, 0);
            EsperaLider(kEsperaLarga);
            LineaVisionEstimulo();
            SetEstado(estado + 1);
            return true;
        // Tobacco and bottle.
        case EPAT_TABACO_IR:
        case EPAT_BOTELLA_IR:
            if (!LiderListo()) return true;
            if (!sinFallos) return AbandonaReaccion(), true;
            SalEstado();
            EsperaLider(TiempoReaccion(estado == EPAT_TABACO_IR ? "TPAT_TABACO" : "TPAT_BOTELLA"));
            // The line goes to the item that IniciaObjeto stored in `refAviso`, not to the
            // stimulus's entity, and the next step reads it from there too.
            SetLineaVision(GetLider(), GetRefAviso());
            SetEstado(estado + 1);
            return true;
        case 37:
        case 40:
            if (!LiderListo()) return true;
            SalEstado();
            a.AvisoBicho(31, GetRefAviso());
            AvisaLider(a);
            // Cleared only after the notice has been built and sent, because the notice takes the
            // item from this reference.
            RefSegura::Reset(&refAviso);
            SetEstado(estado + 1);
            return true;
        case EPAT_ACERCARSE:
            if (!TodosListos()) return true;
            // Discarded even when the approach succeeds, so the same call is not answered again at
            // once.
            AbandonaReaccion();
            return true;
        case 86:
        case EPAT_ALTO_VOZ:
            if (!TodosListos()) return true;
            // Only state 86 tells the entity, and it must do so before TerminaReaccion closes the
            // reaction.
            if (Bicho* b = estado == 86 ? estimulo.GetBicho() : nullptr) b->NotifyEvento(183, 0);
            TerminaReaccion();
            return true;
        // The last step of a reaction: back to the route once the leader is done.
        case 13:
        case 15:
        case 19:
        case 23:
        case 27:
        case 31:
        case 33:
        case 35:
        case 38:
        case 41:
        case 82:
        case EPAT_DETENIDA:
            if (LiderListo()) TerminaReaccion();
            return true;
        case 24:
        case 25:
        case 54: return true;
        // False tells the caller that the state is not a reaction and has not been handled here.
        default: return false;
    }
}
