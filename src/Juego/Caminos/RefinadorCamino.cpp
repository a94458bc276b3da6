// The path follower's start, per-tick step, stops and save record.
#include "Juego/Caminos/RefinadorCamino.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/GeometriaPlano.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Caminos/VelocidadMarcha.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Leads an owner along a leg by giving its motor one order at a time and reading the motor's state
// back as its own. SetBicho wipes all earlier state, SetTramo then hands over the leg, Inicia
// reads the mode bits and gives the first order, and Actualiza gives the next when the motor
// reports 2, done. SiguientePaso chooses between a posture change, the next segment and the end
// point. A door takes over through pasoPuerta until its phases have run. Points worked out for one
// order are kept for the next, so the order of steps matters.
int RefinadorCamino::SetBicho(Bicho* b) {
    *this = RefinadorCamino();
    listo = 1;
    dueno = b;
    return 0;
}

// Ignored before SetBicho has set listo. The -1 makes ReservaTransfer begin its search at entry 0.
// The leg is only pointed to here, and Serializa does not write it.
void RefinadorCamino::SetTramo(TramoCamino* t) {
    if (!listo || !t) return;
    tramo = t;
    transfersPendientes = t->CuentaTransfers();
    ultimoTransfer = -1;
}

uint32_t RefinadorCamino::Flags() const {
    return (corriendo ? MOV_CORRER : 0u) | (sinTransiciones ? MOV_SIN_TRANSICIONES : 0u) |
           (giroPrimero ? MOV_GIRO_PRIMERO : 0u);
}

// Phases 1 and 5 of a door pass have no motor order of their own, so the motor's state is not
// asked and the follower counts as under way. In phases 2 to 4 the motor decides. A motor state
// other than 0, 1 or 2 is a failure and also drops the owner's object in use.
int32_t RefinadorCamino::EstadoDeMotor() {
    if (pasoPuerta) {
        if (fasePuerta == 1 || fasePuerta == 5) return SIGUIENDO;
        if (fasePuerta < 2 || fasePuerta > 4) return FALLIDO;
    }
    switch (MotorGetEstado(dueno)) {
        case 0: return PARADO;
        case 1: return SIGUIENDO;
        case 2: return LLEGADO;
        default:
            if (dueno) dueno->objetoEnUso = nullptr;
            return FALLIDO;
    }
}

// Gives up the present claim first, even when no transfer is left, then claims the door of the
// next transfer entry on the leg. A transfer without a registered door is still counted off, but
// claims nothing.
void RefinadorCamino::ReservaTransfer() {
    if (!dueno || !tramo) return;
    dueno->ClearObjetoEnUso();
    if (transfersPendientes <= 0) return;
    // The search resumes behind the last transfer found: from -1 it starts at entry 0, and after
    // one at entry 3 it starts at 4. The bound is inclusive because a leg has one entry more than
    // it has segments.
    for (uint32_t k = uint32_t(ultimoTransfer + 1); k <= tramo->numSegmentos; k++) {
        const NodoCamino* n = tramo->GetEntrada(k);
        if (!n || n->tipo != NODO_TRANSFER) continue;
        ultimoTransfer = int32_t(k);
        transfersPendientes--;
        if (n->objeto && n->objeto->puertaRegistrada) dueno->SetObjetoEnUso(n->objeto->puertaRegistrada, 1);
        return;
    }
}

namespace {

// Where the owner's floor lets the body stand: a crouch-only polygon keeps it crouched.
bool SoloAgachado(const PoligonoSuelo* p) { return p && (p->flags & PoligonoSuelo::kSoloAgachado); }

// The edge a climb or jump entry crosses: its index on its polygon.
AristaPoligono* AristaDe(const NodoCamino& n) {
    // Null for a missing polygon or an index outside its edges; the climb and jump steps turn that
    // null into a failed step.
    PoligonoSuelo* p = n.objeto;
    return p && n.indice >= 0 && n.indice < p->GetNumAristas() ? p->GetArista(n.indice) : nullptr;
}

// Both polygons are sources of automatic transfers to the same arrival polygon.
uint8_t MismaLlegada(const PoligonoSuelo* a, const PoligonoSuelo* b) {
    const GestorAutoTransfers* g =
        g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->autoTransfers.get() : nullptr;
    const AutoTransfer* ta = g ? g->FindAutoTransfer(a) : nullptr;
    const AutoTransfer* tb = g ? g->FindAutoTransfer(b) : nullptr;
    // The first arrival must be set before the two are compared, or two sources without an arrival
    // would count as the same.
    return ta && tb && ta->destino && ta->destino == tb->destino ? 1 : 0;
}

// The search starts from the owner's own position and polygon, within that polygon's sector, so an
// owner off the floor gets null.
PoligonoSuelo* PoligonoEn(const Bicho* b, const float p[3]) {
    Sector* s = b && b->poligono ? b->poligono->GetSector() : nullptr;
    return s ? s->FindPoligonoDesde(b->pos, p, b->poligono) : nullptr;
}

} // namespace

// When diving, the point's height gives way to the depth line's, and neither the polygon nor the
// flags go to the motor.
void RefinadorCamino::OrdenMover(const float punto[3], PoligonoSuelo* poligono) {
    if (modo3D) {
        const float p[3] = {punto[0], punto[1], AlturaBuceo(punto)};
        MotorBucearA(dueno, p, velocidad);
    } else {
        MotorIrA(dueno, punto, poligono, velocidad, Flags(), NODO_POLIGONO);
    }
}

// The flag is read from the polygon being left, not the one entered. When it is set, the order
// goes out without the look point mira.
void RefinadorCamino::OrdenArista(const PoligonoSuelo* desde, const float punto[3], PoligonoSuelo* poligono,
                                  AristaPoligono* arista, const float mira[3]) {
    if (desde && (desde->flags & PoligonoSuelo::kConOcupantes))
        MotorAvanzarA(dueno, punto, poligono, arista, velocidad, Flags());
    else
        MotorIrAExt(dueno, punto, poligono, arista, mira, velocidad, Flags());
}

namespace {

// A depth line's slope; 1000 straight up.
float Pendiente(float distancia, float altura) { return distancia == 0 ? 1000.0f : altura / distancia; }

float Distancia2D(const float a[3], const float b[3]) {
    const float dx = b[0] - a[0], dy = b[1] - a[1];
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// Fills perfil with pairs of running horizontal distance and height: the start, each segment's
// point, then the end. Three segments give 5 pairs in 10 floats, pairs 1 to 3 from segmentos[0] to
// segmentos[2] and pair 4 from fin. A leg without segments still has its two ends.
bool RefinadorCamino::ConstruyePerfil() {
    if (!tramo) return false;
    const uint32_t n = tramo->numSegmentos + 2;
    perfil.assign(size_t(n) * 2, 0.0f);
    // Each distance runs on from the point before.
    const float* anterior = tramo->inicio;
    perfil[0] = 0, perfil[1] = tramo->inicio[2];
    for (uint32_t i = 1; i < n; i++) {
        const float* q = i + 1 < n ? tramo->segmentos[i - 1].punto : tramo->fin;
        perfil[2 * i] = perfil[2 * (i - 1)] + Distancia2D(anterior, q);
        perfil[2 * i + 1] = q[2];
        anterior = q;
    }
    return true;
}

// Draws a straight line from pair k to the later pair at the steepest upward angle, so the line
// does not pass below the pairs in between. With pairs (0, 0), (10, -4) and (20, -2) and k = 0 the
// angles are about -21.8 and -5.7 degrees: the target is pair 2, the slope -0.1, and the line is
// at -1 over pair 1. From the last pair there is nothing ahead and the old line stays.
void RefinadorCamino::LineaProfundidad(uint32_t k) {
    const uint32_t n = GetNumPerfil();
    if (k + 1 >= n) return;
    const float d0 = perfil[2 * k], h0 = perfil[2 * k + 1];
    const uint32_t u = n - 1;
    lineaProfundidad[0] = d0, lineaProfundidad[1] = h0;
    lineaProfundidad[2] = Pendiente(perfil[2 * u] - d0, perfil[2 * u + 1] - h0);
    indiceObjetivoPerfil = u;
    // The target is the pair seen highest from pair k.
    double mejor = -1000;
    for (uint32_t j = k + 1; j < n; j++) {
        const float dd = perfil[2 * j] - d0, dh = perfil[2 * j + 1] - h0;
        const double grados = std::atan2(double(dh), double(dd)) * 180.0 / 3.14159265358979323846;
        // The angles lie between -180 and 180, so the first pair beats the starting -1000. Among
        // equal angles the nearer pair stays the target.
        if (grados > mejor) {
            mejor = grados;
            indiceObjetivoPerfil = j;
            lineaProfundidad[2] = Pendiente(dd, dh);
        }
    }
}

float RefinadorCamino::AlturaBuceo(const float punto[3]) const {
    const float z = AlturaPerfil();
    return z < punto[2] + 0.3f ? punto[2] + 0.3f : z;
}

float RefinadorCamino::AlturaPerfil() const {
    const uint32_t n = GetNumPerfil();
    if (!modo3D || n == 0) return 0;
    // Each SiguientePaso in 3D raises indicePerfil without a bound, posture steps included, so it
    // is held to the last pair here.
    const uint32_t i = indicePerfil < 0 ? 0u : std::min(uint32_t(indicePerfil), n - 1);
    return (perfil[2 * i] - lineaProfundidad[0]) * lineaProfundidad[2] + lineaProfundidad[1];
}

// Only walks the owner to where the change takes place; the change itself comes from PasoPostura,
// on the SiguientePaso after the motor has finished this walk. For type 1 both points of the jump
// are worked out now and kept in puntosManiobra.
bool RefinadorCamino::PideCambioPostura(const NodoCamino& n, const SegmentoTramo* e) {
    pasoPosturaPendiente = 1;
    tipoPostura = n.modo;
    if (tipoPostura == 1) {
        // A headfirst jump: from a standing point on the shore to one in the water.
        AristaPoligono* a = e ? e->arista : nullptr;
        // The crossing has to be seen from the entry's own polygon, so an edge that belongs to the
        // other side is swapped for its twin.
        if (a && a->vecino && a->GetPoligono() != n.objeto && a->gemela) a = a->gemela;
        if (!a || !a->vecino) return false;
        float aux[3];
        a->PuntosCruceAgua(e->punto, puntosManiobra[0], aux, puntosManiobra[1]);
        OrdenMover(puntosManiobra[0], n.objeto);
        return true;
    }
    float p[3];
    // For these types the entry's palabras hold the place of the change as three floats, hence the
    // byte copy.
    std::memcpy(p, n.palabras, sizeof p);
    OrdenMover(p, n.objeto);
    return true;
}

// Carries out the change that PideCambioPostura prepared. An owner already in the wanted physical
// state leaves the switch without an order or a new gait, yet the change still counts as done.
void RefinadorCamino::PasoPostura() {
    const int32_t fisico = MotorGetEstadoFisico(dueno);
    const bool corre = corriendo != 0;
    switch (tipoPostura) {
        case 1:
            if (fisico == 5) break;
            // Without floor under the landing point no jump is ordered, though the gait still
            // changes. A missing take-off polygon is replaced by the owner's present one.
            if (PoligonoSuelo* p2 = PoligonoEn(dueno, puntosManiobra[1])) {
                PoligonoSuelo* p1 = PoligonoEn(dueno, puntosManiobra[0]);
                MotorDeCabezaExt(dueno, puntosManiobra[0], p1 ? p1 : dueno->poligono, puntosManiobra[1], p2,
                                 rata ? 0 : 1);
            }
            velocidad = GetVelocidadMarcha(dueno, corre ? 4 : 3);
            break;
        case 0:
            if (fisico == 5) break;
            velocidad = GetVelocidadMarcha(dueno, corre ? 4 : 3);
            MotorNadarAqui(dueno);
            break;
        case 2:
            // Type 2 takes its direction from the owner: flagged as crouched it goes to state 11
            // at gait 2, otherwise to state 1 at the gait chosen by corriendo.
            if (dueno->flagsPersonaje & kPersonajeAgachado) {
                if (fisico == 11) break;
                velocidad = GetVelocidadMarcha(dueno, 2);
                MotorCambiaEstadoBicho(dueno, 11);
            } else if (fisico != 1) {
                velocidad = GetVelocidadMarcha(dueno, corre ? 1 : 0);
                MotorCambiaEstadoBicho(dueno, 1);
            }
            break;
        case 3:
            if (fisico == 11) break;
            velocidad = GetVelocidadMarcha(dueno, 2);
            MotorCambiaEstadoBicho(dueno, 11);
            break;
        default: pasoPosturaPendiente = 0; return;
    }
    // Keeps PasoAndando and UltimoPaso from asking for the same change again when they come back
    // to this entry.
    cambioPosturaHecho = 1;
    // Only a motor still busy with the change holds back the next order; otherwise SiguientePaso
    // goes on to the segment in the same call.
    cambioPosturaEnCurso = MotorGetEstado(dueno) == 1 ? 1 : 0;
    pasoPosturaPendiente = 0;
}

// Segment n runs from entry n, here s, to its own node e.nodo. The order depends mostly on what
// waits at the far end, while the posture change asked for first belongs to the entry being left.
bool RefinadorCamino::PasoAndando(uint32_t n) {
    const NodoCamino* s = tramo->GetEntrada(n);
    const SegmentoTramo& e = tramo->segmentos[n];
    if (s->marca && (puntosPostura || modoAgachado) && !cambioPosturaHecho) {
        if (!PideCambioPostura(*s, &e)) return false;
        // Cancels the increment in PasoSegmento, so this segment is given again after the change:
        // 2 becomes 1 and then 2 again. From 0 the unsigned value wraps and comes back. A
        // headfirst jump is not rewound, as it crosses the segment itself.
        if (tipoPostura != 1) siguiente--;
        return true;
    }
    pasoPosturaPendiente = 0;
    // Nothing is walked here: the polygon being left is noted as reference and the motor is told
    // to use the transfer. An owner already on the target polygon falls through to a plain move.
    if (e.nodo.tipo == NODO_AUTOTRANSFER && e.nodo.objeto != dueno->poligono) {
        dueno->SetReferencia2(dueno->poligono);
        MotorUsarTransferPoligono(dueno);
    } else if (e.nodo.tipo == NODO_ENCARAMARSE || e.nodo.tipo == NODO_SALTO) {
        // To the near side of the edge to climb or jump, the far side kept for the hop.
        AristaPoligono* a = AristaDe(e.nodo);
        if (!a) return false;
        float aux[3];
        a->PuntosCruceAltura(e.punto, puntosManiobra[0], aux, puntosManiobra[1]);
        OrdenMover(puntosManiobra[0], e.nodo.objeto);
    } else if (e.nodo.tipo != NODO_POLIGONO || e.nodo.objeto == dueno->poligono || !e.arista) {
        OrdenMover(e.punto, e.nodo.objeto);
    } else {
        // Into another polygon: along the entry's edge, toward the point after for the bend.
        const NodoCamino* tras = tramo->GetEntrada(n + 2);
        const float* mira = n + 1 < tramo->numSegmentos ? tramo->segmentos[n + 1].punto : tramo->fin;
        float postura[3];
        // When a posture change waits at the entry being reached, the next order leads to that
        // change's point, so the bend is taken toward it rather than toward the following segment.
        if (tras && e.nodo.marca && (puntosPostura || modoAgachado)) {
            std::memcpy(postura, e.nodo.palabras, sizeof postura);
            mira = postura;
        }
        if (modo3D) {
            const float p[3] = {e.punto[0], e.punto[1], AlturaBuceo(e.punto)};
            MotorBucearAExt(dueno, p, e.nodo.objeto, e.arista, velocidad);
        } else {
            OrdenArista(s->objeto, e.punto, e.nodo.objeto, e.arista, mira);
        }
    }
    // Cleared only once a movement order is out, so that the next entry may ask for its own change
    // and the owner may be told to stand up again.
    cambioPosturaHecho = levantarseDado = 0;
    return true;
}

// Handles a segment whose starting entry is more than plain floor. False means that something the
// entry refers to, such as its edge, ladder or fence, cannot be found, and the follower then
// fails.
bool RefinadorCamino::PasoEspecial(uint32_t n) {
    const NodoCamino* s = tramo->GetEntrada(n);
    const SegmentoTramo& e = tramo->segmentos[n];
    PoligonoSuelo* p = s->objeto;
    AristaPoligono* arista = AristaDe(*s);
    switch (s->tipo) {
        case NODO_ESCALA_ARISTA:
            if (s->posicion != 0) {
                Bicho* escala = arista ? arista->escala : nullptr;
                if (!escala) return false;
                // Out of the water or off the shore the ladder is mounted as over a fence.
                const uint8_t suelo = dueno->poligono ? dueno->poligono->tipoSuelo : 0;
                if (suelo >= 2 && suelo <= 4) {
                    MotorSubirEscalaPorValla(dueno, escala);
                } else {
                    MotorUsarEscala(dueno, escala);
                    escalaUsada = 1;
                }
            } else {
                // Already on the ladder: up when its top side is the end entry's polygon.
                Bicho* escala = MotorGetEscala(dueno);
                const auto* d = escala ? dynamic_cast<const DatosEscala*>(escala->datosTipo) : nullptr;
                // Finding no ladder is not a failure here: the step passes without an order, and
                // the motor's state decides what follows.
                if (!d) return true;
                PoligonoSuelo* arriba = d->alternativas[1] ? d->alternativas[1] : d->poligonos[1];
                MotorSubirBajarEscala(dueno, arriba == e.nodo.objeto);
            }
            movimientoEspecial = 1;
            return true;
        case NODO_ESCALA_REGISTRO: {
            ListaEnlazada<Bicho*>* r = g_Mundo ? g_Mundo->FindRegistroPoligono(p) : nullptr;
            NodoLista* nodo = r && s->indice >= 0 ? r->GetPrimerNodo() : nullptr;
            // The entry's index counts along the polygon's register list. A negative index or a
            // list that ends too early leaves no node, and the step fails.
            for (int32_t k = 0; nodo && k < s->indice; k++) nodo = r->GetSiguiente(nodo);
            Bicho* acceso = nodo ? ListaEnlazada<Bicho*>::GetElemento(nodo) : nullptr;
            if (!acceso) return false;
            MotorSubirEscalaDesdeAbajo(dueno, acceso);
            movimientoEspecial = escalaUsada = 1;
            return true;
        }
        case NODO_TRANSFER:
            dueno->AcercaA(p ? p->puertaRegistrada : nullptr);
            // Drops the claim held so far and takes the next transfer further along the leg,
            // unless objects are not to be used.
            if (!sinUsoObjetos) ReservaTransfer();
            movimientoEspecial = 1;
            return true;
        case NODO_NINGUNO: return true;
        case NODO_ENCARAMARSE:
            if (!arista) return false;
            // Both points were left by PasoAndando when it walked the owner to the near side of
            // this edge; nothing may overwrite puntosManiobra between the two steps. AsientaSalto
            // needs the second one after the hop as well.
            MotorSaltitoA(dueno, arista, puntosManiobra[0], puntosManiobra[1]);
            asentarSalto = movimientoEspecial = 1;
            return true;
        case NODO_SALTO:
            if (!arista) return false;
            MotorSaltarPrecipicio(dueno, arista);
            movimientoEspecial = 1;
            // Into the water the walk goes on at the slower gait.
            if (arista->vecino && arista->vecino->tipoSuelo == 2) velocidadAgachadoTras = 1;
            return true;
        case NODO_VALLA: {
            // The index is checked against the polygon's present list of fence crossings, so an
            // entry that no longer fits it fails instead of reading past the end.
            const PasoValla* v = p && s->indice >= 0 && size_t(s->indice) < p->pasosValla.size()
                                     ? &p->pasosValla[size_t(s->indice)]
                                     : nullptr;
            if (!v || !v->valla) return false;
            MotorSaltarBarandaDesde(dueno, v->valla, v->acceso, v->llegada);
            movimientoEspecial = 1;
            // Into the water the walk goes on at the slower gait.
            if (v->poligonoLlegada && v->poligonoLlegada->tipoSuelo == 2) velocidadAgachadoTras = 1;
            return true;
        }
        default:
            MotorIrA(dueno, e.punto, e.nodo.objeto, velocidad, Flags(), s->tipo);
            movimientoEspecial = 1;
            return true;
    }
}

// Gives the order for segment n and moves siguiente past it. On failure siguiente stays where it
// was, while actual already names the segment that failed.
bool RefinadorCamino::PasoSegmento(uint32_t n) {
    const NodoCamino* s = tramo->GetEntrada(n);
    if (!s) return false;
    actual = n;
    if (s->tipo == NODO_PUERTA_INTERIOR) {
        if (!IniciaPuerta(s->objeto)) return false;
    } else if (s->tipo == NODO_POLIGONO || s->tipo == NODO_AUTOTRANSFER) {
        if (!PasoAndando(n)) return false;
    } else if (!PasoEspecial(n)) {
        return false;
    }
    // Into an automatic transfer's source: it ends the way when the leg ends there, or in a source
    // polygon of the same arrival. Not on a posture step's walk, which the segment follows.
    const PoligonoSuelo* fin = tramo->segmentos[n].nodo.objeto;
    if (!pasoPosturaPendiente && fin && (fin->flags & GestorAutoTransfers::kFlagPoligono)) {
        // With four segments, segment 3 leading into a source sets siguiente to 4 and terminado,
        // so the walk ends when the motor is done and UltimoPaso never orders the move to fin.
        if (n + 1 == tramo->numSegmentos) {
            terminado = 1;
            siguiente = n + 1;
            return true;
        }
        const PoligonoSuelo* ultimo = tramo->segmentos[tramo->numSegmentos - 1].nodo.objeto;
        // The transfer just ahead leads to the same arrival as the one the leg ends in, so the
        // segments between them need not be walked.
        if (ultimo && (ultimo->flags & GestorAutoTransfers::kFlagPoligono)) terminado = MismaLlegada(fin, ultimo);
    }
    siguiente++;
    return true;
}

// May run more than once for a leg. A posture change or an automatic transfer returns before
// terminado is set, so the next finished order leads back here; the move to the end point then
// closes the leg. A leg without segments goes straight to that move.
void RefinadorCamino::UltimoPaso() {
    actual = siguiente;
    if (tramo->numSegmentos > 0) {
        const SegmentoTramo& u = tramo->segmentos[tramo->numSegmentos - 1];
        if (u.nodo.tipo == NODO_POLIGONO || u.nodo.tipo == NODO_AUTOTRANSFER) {
            if (u.nodo.marca && (puntosPostura || modoAgachado) && !pasoPosturaPendiente && !cambioPosturaHecho) {
                PideCambioPostura(u.nodo, &u);
                return;
            }
            if (u.nodo.tipo == NODO_AUTOTRANSFER && u.nodo.objeto != dueno->poligono) {
                dueno->SetReferencia2(dueno->poligono);
                MotorUsarTransferPoligono(dueno);
                return;
            }
        }
    }
    OrdenMover(tramo->fin, tramo->poligonoFin);
    terminado = 1;
    cambioPosturaHecho = levantarseDado = 0;
}

// Settles posture before movement: a pending change or standing up comes first, and if the motor
// is still busy with it no further order is given. True means the follower may go on, not that an
// order went out.
bool RefinadorCamino::SiguientePaso() {
    if (!tramo || !dueno) return false;
    if (modo3D) {
        // On reaching the pair the line was aimed at, a new line starts there. With a first target
        // of 2, the steps at index 0 and 1 share a line and the step at index 2 asks for the next.
        if (indiceObjetivoPerfil == uint32_t(indicePerfil)) LineaProfundidad(uint32_t(indicePerfil));
        indicePerfil++;
    }
    if (pasoPosturaPendiente) {
        PasoPostura();
    } else if (modoAgachado && MotorGetEstadoFisico(dueno) == 11 && !(dueno->flagsPersonaje & kPersonajeAgachado) &&
               !SoloAgachado(dueno->poligono) && !levantarseDado && !cambioPosturaHecho) {
        // Out from under the low place: up again, at the walking gait.
        velocidad = GetVelocidadMarcha(dueno, corriendo ? 1 : 0);
        MotorCambiaEstadoBicho(dueno, 1);
        // Stops the order from being repeated on every step until a movement order has gone out.
        levantarseDado = 1;
        cambioPosturaEnCurso = MotorGetEstado(dueno) == 1 ? 1 : 0;
        // Makes Actualiza fetch the gait's speed again once the motor has finished standing up.
        recalculaVelocidad = 1;
    }
    if (cambioPosturaEnCurso) return true;
    if (siguiente < tramo->numSegmentos) return PasoSegmento(siguiente);
    UltimoPaso();
    return true;
}

// Starts along the leg set by SetTramo. The bits of modo are 0x1 no transitions, 0x2 posture
// points, 0x4 3D, 0x8 turn first, 0x10 no use of objects, 0x20 crouch mode and 0x40 rata. Start
// types 1 and 2 let the motor's present order end first, any other gives the first step at once.
void RefinadorCamino::Inicia(int32_t tipoInicio, uint32_t modo) {
    modo3D = (modo & 0x4) ? 1 : 0;
    if (modo3D) indicePerfil = 0, indiceObjetivoPerfil = 1;
    // A disabled motor takes no orders.
    if (dueno && dueno->motor && (dueno->motor->flags & Motor::kDesactivado)) return;
    // A start over a running walk first drops its half-done steps and lets the owner be pushed
    // aside again, which a door may have forbidden.
    if (activo) {
        LimpiaPasos();
        cambioPosturaEnCurso = levantarseDado = 0;
        estado = PARADO;
        MotorSetPuedeApartarse(dueno, 1);
    }
    if (modo & 0x4) {
        // The depth line is drawn from the profile, so the profile has to be built first. Without
        // a leg the start ends here, with no order given.
        if (!ConstruyePerfil()) return;
        LineaProfundidad(0);
        if (dueno) std::memcpy(posInicio, dueno->pos, sizeof posInicio);
    }
    sinTransiciones = (modo & 0x1) ? 1 : 0;
    puntosPostura = (modo & 0x2) ? 1 : 0;
    giroPrimero = (modo & 0x8) ? 1 : 0;
    sinUsoObjetos = (modo & 0x10) ? 1 : 0;
    modoAgachado = (modo & 0x20) ? 1 : 0;
    rata = (modo & 0x40) ? 1 : 0;
    siguiente = 0;
    pasoPosturaPendiente = 0;
    if (tramo && tramo->pararAntes) MotorStop(dueno);
    // Type 1 brakes, type 2 leaves the motor as it is. With the motor at 1 the follower becomes
    // active, and Actualiza gives the first step when that order is done; with a motor already at
    // rest it stays inactive.
    if (tipoInicio == 1 || tipoInicio == 2) {
        if (tipoInicio == 1) MotorFrenar(dueno);
        entregado = 1;
        estado = EstadoDeMotor();
    } else {
        entregado = 0;
        // Bounds the steps of one call, as orders done at once could otherwise keep the loop
        // turning. Three segments give a limit of 4, so five steps may run and a sixth attempt
        // fails.
        const uint32_t limite = (tramo ? tramo->numSegmentos : 0) + 1;
        uint32_t pasos = 0;
        bool fallo = false;
        // Orders that the motor reports done at once are followed by the next in the same tick.
        do {
            if (pasos++ > limite || !SiguientePaso()) {
                fallo = true;
                break;
            }
        } while (MotorGetEstado(dueno) == 2 && !terminado && !pasoPuerta);
        estado = fallo ? FALLIDO : EstadoDeMotor();
    }
    // Only a motor still at work, or a door being waited for, keeps the follower active. A leg
    // finished within the start ends as LLEGADO right here.
    activo = estado == SIGUIENDO ? 1 : 0;
    if (estado != SIGUIENDO) terminado = 0;
    if (!sinUsoObjetos && estado != FALLIDO) ReservaTransfer();
}

// Does nothing to an active walk while the motor reports 1. Once it reports 2, the marks of the
// finished order are cleared and the next step is given, several in one tick if each is done at
// once. A door pass replaces this loop altogether.
void RefinadorCamino::Actualiza() {
    if (pasoPuerta) {
        PasoPuerta();
        return;
    }
    if (!activo) {
        // After Frena there are no steps left to give, so only the end of the motor's order is
        // awaited and reported.
        if (estado == SIGUIENDO && entregado) {
            const int32_t m = MotorGetEstado(dueno);
            if (m == 2) estado = LLEGADO, movimientoEspecial = 0;
            if (m == 3) {
                if (dueno) dueno->objetoEnUso = nullptr;
                estado = FALLIDO;
            }
        }
        return;
    }
    const uint32_t limite = (tramo ? tramo->numSegmentos : 0) + 1;
    uint32_t pasos = 0;
    int32_t m = MotorGetEstado(dueno);
    bool fallo = false;
    while (activo && !pasoPuerta && m != 1) {
        if (m == 2) {
            escalaUsada = 0;
            if (recalculaVelocidad) velocidad = GetVelocidadMarcha(dueno, corriendo ? 1 : 0);
            // Comes after the other speed update so that it wins when both are set.
            if (velocidadAgachadoTras) velocidad = GetVelocidadMarcha(dueno, corriendo ? 4 : 3);
            recalculaVelocidad = velocidadAgachadoTras = 0;
            movimientoEspecial = cambioPosturaEnCurso = entregado = 0;
            // The finished order was the last one. The motor still reports 2, so the state read
            // after the loop becomes LLEGADO.
            if (terminado) {
                activo = terminado = 0;
                break;
            }
            if (asentarSalto) AsientaSalto();
            if (!SiguientePaso()) fallo = true;
        } else if (m == 3) {
            // An owner whose order failed on a ladder has to be taken off it before the follower
            // gives up.
            if (escalaUsada) MotorSalirEscala(dueno);
            escalaUsada = 0;
            movimientoEspecial = activo = terminado = entregado = 0;
            if (dueno) dueno->objetoEnUso = nullptr;
            fallo = true;
        } else {
            break;
        }
        if (fallo) break;
        m = MotorGetEstado(dueno);
        // The same limit as in Inicia, counted after the step: with three segments the fifth step
        // in one tick fails.
        if (++pasos > limite) {
            activo = 0;
            estado = FALLIDO;
            return;
        }
    }
    if (fallo) {
        activo = terminado = 0;
        estado = FALLIDO;
        return;
    }
    estado = EstadoDeMotor();
}

namespace {

// The edge of p whose neighbour is q.
AristaPoligono* AristaHacia(PoligonoSuelo* p, const PoligonoSuelo* q) {
    if (!p || !q) return nullptr;
    for (int32_t i = 0; i < p->GetNumAristas(); i++)
        if (p->GetArista(i)->vecino == q) return p->GetArista(i);
    return nullptr;
}

// Where the line from a toward b crosses the edge, at the height of the edge's polygon there.
bool CruceArista(const AristaPoligono* e, const float a[3], const float b[3], float out[3]) {
    if (!e || !e->v0 || !e->v1) return false;
    const float p0[2] = {e->v0->x, e->v0->y}, p1[2] = {e->v1->x, e->v1->y};
    const float d[2] = {b[0] - a[0], b[1] - a[1]};
    float t = 0;
    // Here t runs along the edge, 0 at v0 and 1 at v1, and only the edge is bounded. For an edge
    // from (0, 0) to (4, 0) and a line from (1, -2) toward (1, 2), t is 0.25 and the crossing (1,
    // 0).
    if (!IntersectaSegmentoRecta(p0, p1, a, d, &t) || t < 0 || t > 1) return false;
    out[0] = p0[0] + t * (p1[0] - p0[0]), out[1] = p0[1] + t * (p1[1] - p0[1]);
    out[2] = e->GetPoligono()->GetAlturaEn(out[0], out[1]);
    return true;
}

void Copia3(float d[3], const PosMundo& p) { d[0] = p.x, d[1] = p.y, d[2] = p.z; }

} // namespace

// Opens the door pass without a motor order; PasoPuerta does the rest from the next tick on. False
// when the polygon has no door on it, or when the door, once told of the owner, is neither at rest
// nor turning.
bool RefinadorCamino::IniciaPuerta(PoligonoSuelo* poligono) {
    Bicho* p = g_Mundo ? g_Mundo->FindBichoEnPoligono(poligono) : nullptr;
    if (!p || !dynamic_cast<const DatosPuerta*>(p->datosTipo)) return false;
    if (!sinUsoObjetos) {
        p->NotifyEvento(kEventoPasoPuerta, reinterpret_cast<intptr_t>(dueno));
        const auto* c = dynamic_cast<const ComporPuerta*>(p->compor);
        const int32_t e = c ? c->GetEstado() : ComporPuerta::REPOSO;
        if (e != ComporPuerta::REPOSO && e != ComporPuerta::GIRANDO) return false;
    }
    puerta = p;
    // The waiting owner may not be pushed aside; PasoPuerta lifts this as soon as it sends the
    // owner through, and TerminaPuerta lifts it on a failure.
    MotorSetPuedeApartarse(dueno, 0);
    pasoPuerta = 1;
    fasePuerta = 1;
    return true;
}

// After a pass that worked, activo stays set, so Actualiza goes on with the segment behind the
// door. A failure ends the whole walk.
void RefinadorCamino::TerminaPuerta(bool fallo) {
    pasoPuerta = 0;
    fasePuerta = 0;
    puerta = nullptr;
    MotorSetPuedeApartarse(dueno, 1);
    if (!fallo) return;
    activo = terminado = entregado = 0;
    if (dueno) dueno->objetoEnUso = nullptr;
    estado = FALLIDO;
}

PoligonoSuelo* RefinadorCamino::GetPuertaPoligono() const {
    if (!puerta || (fasePuerta != 1 && fasePuerta != 5 && !pasoPuerta)) return nullptr;
    // The polygon the door is registered on: its own, else its stand polygon.
    if (puerta->poligono && puerta->poligono->puertaRegistrada == puerta) return puerta->poligono;
    const auto* d = dynamic_cast<const DatosPuerta*>(puerta->datosTipo);
    return d && d->poligono && d->poligono->puertaRegistrada == puerta ? d->poligono : nullptr;
}

// Runs the pass one phase per tick: 1 waits for the door to open, 2 walks to the entry edge, 3 to
// the exit edge and 4 to the far point. Each phase from 2 on fails the pass when the motor reports
// 3.
void RefinadorCamino::PasoPuerta() {
    const auto* d = puerta ? dynamic_cast<const DatosPuerta*>(puerta->datosTipo) : nullptr;
    if (!d || !dueno) return TerminaPuerta(true);
    PoligonoSuelo* enPuerta = GetPuertaPoligono();
    if (!enPuerta) enPuerta = puerta->poligono;
    const int32_t m = MotorGetEstado(dueno);
    switch (fasePuerta) {
        case 1: {
            estado = SIGUIENDO;
            if (!d->abierta && !sinUsoObjetos) return;
            // The owner's polygon decides the direction: on the front polygon it goes from front
            // to back, on any other the reverse.
            const bool frente = d->frente.poligono == dueno->poligono;
            Copia3(puntoCerca, frente ? d->frente : d->delante);
            Copia3(puntoLejos, frente ? d->delante : d->frente);
            PoligonoSuelo* lejos = frente ? d->delante.poligono : d->frente.poligono;
            aristaEntrada = AristaHacia(dueno->poligono, enPuerta);
            aristaSalida = AristaHacia(enPuerta, lejos);
            // Both crossings lie on the straight line from near to far point. If the polygons are
            // not neighbours or the line misses an edge, the pass fails before any order is given.
            if (!CruceArista(aristaEntrada, puntoCerca, puntoLejos, puntoEntrada) ||
                !CruceArista(aristaSalida, puntoCerca, puntoLejos, puntoSalida))
                return TerminaPuerta(true);
            if (sinUsoObjetos) {
                for (float* q : {puntoEntrada, puntoSalida}) {
                    PoligonoSuelo* pq = q == puntoEntrada ? dueno->poligono : enPuerta;
                    // Here the owner is set down at the exit point rather than walked there, so
                    // both points are moved off the edge toward the centre, and their heights are
                    // read again at the new place.
                    pq->AcercaPuntoAlCentro(q[0], q[1]);
                    q[2] = pq->GetAlturaEn(q[0], q[1]);
                }
            }
            fasePuerta = 2;
            MotorSetPuedeApartarse(dueno, 1);
            movimientoEspecial = 0;
            if (sinUsoObjetos)
                OrdenMover(puntoEntrada, dueno->poligono);
            else
                OrdenArista(dueno->poligono, puntoEntrada, enPuerta, aristaEntrada, puntoSalida);
            return;
        }
        case 2:
            if (m == 3) return TerminaPuerta(true);
            if (m != 2 && !sinUsoObjetos) return;
            // Without use of objects phase 3 is left out: the owner is placed at the exit point,
            // on the door's polygon, and walks from there. Nor does this branch wait for the walk
            // to the entry point to end.
            if (sinUsoObjetos) {
                fasePuerta = 4;
                dueno->SetPosicionPoligono(puntoSalida, enPuerta, uint32_t(dueno->angulo));
                OrdenMover(puntoLejos, enPuerta);
            } else {
                fasePuerta = 3;
                PoligonoSuelo* lejos = aristaSalida ? aristaSalida->vecino : nullptr;
                OrdenArista(dueno->poligono, puntoSalida, lejos, aristaSalida, puntoLejos);
            }
            estado = EstadoDeMotor();
            return;
        case 3:
            if (m == 3) return TerminaPuerta(true);
            if (m != 2) return;
            fasePuerta = 4;
            OrdenMover(puntoLejos, dueno->poligono);
            estado = EstadoDeMotor();
            return;
        case 4:
            if (m == 3) return TerminaPuerta(true);
            if (m != 2) return;
            fasePuerta = 5;
            TerminaPuerta(false);
            // The motor still reports 2 from the last walk, so the next Actualiza takes the
            // following step at once; PasoSegmento had already moved siguiente past the door.
            estado = SIGUIENDO;
            return;
        default:
            TerminaPuerta(false);
            estado = SIGUIENDO;
            return;
    }
}

// After a hop the motor gets the landing point as its destination, at the height of the floor
// there. Without floor at that point, the computed height and the owner's present polygon are
// used.
void RefinadorCamino::AsientaSalto() {
    asentarSalto = 0;
    float p[3] = {puntosManiobra[1][0], puntosManiobra[1][1], puntosManiobra[1][2]};
    PoligonoSuelo* suelo = PoligonoEn(dueno, p);
    if (suelo) p[2] = suelo->GetAlturaEn(p[0], p[1]);
    if (dueno->motor) dueno->motor->SetDestinoB(suelo ? suelo : dueno->poligono, p, uint32_t(dueno->angulo), 1);
}

// Clears the step marks only. The state, entregado and the motor are left to the caller, which
// sets them according to the kind of stop.
void RefinadorCamino::LimpiaPasos() {
    activo = terminado = 0;
    cambioPosturaEnCurso = cambioPosturaHecho = 0;
    pasoPuerta = 0;
    asentarSalto = escalaUsada = 0;
    recalculaVelocidad = velocidadAgachadoTras = 0;
}

void RefinadorCamino::Para() {
    if (!activo) return;
    LimpiaPasos();
    MotorStop(dueno);
    MotorSetPuedeApartarse(dueno, 1);
    estado = PARADO;
    entregado = 0;
}

// Unlike Para it stays in SIGUIENDO: with activo cleared and entregado set, Actualiza only watches
// the braking and reports LLEGADO when the motor is done.
void RefinadorCamino::Frena() {
    if (!activo) return;
    LimpiaPasos();
    MotorFrenar(dueno);
    MotorSetPuedeApartarse(dueno, 1);
    estado = SIGUIENDO;
    entregado = 1;
}

namespace {

// Padding of the raw blocks: written as zeros, skipped on load.
void RellenoCrudo(int grabar, StreamGrabacion* s, int32_t n) {
    // The buffer holds four bytes, so n may not exceed 4.
    uint8_t cero[4] = {0, 0, 0, 0};
    s->Serializa(grabar, cero, n);
}

void PuntoCrudo(int grabar, StreamGrabacion* s, float p[3]) {
    for (int i = 0; i < 3; i++) s->SerializaFloat(grabar, p[i]);
}

// A saved profile longer than this is damage.
constexpr int32_t kMaxPerfil = 1 << 20;

} // namespace

// One sequence of calls serves both directions, so the order of the fields is the save format. A
// load first resets the whole follower, and one that was never bound consists of its listo byte
// alone.
int RefinadorCamino::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) *this = RefinadorCamino();
    s->SerializaUint8(grabar, listo);
    if (!listo || s->HayError()) return s->HayError() ? 1 : 0;
    // A failed load empties the profile and clears listo, so that SetTramo refuses the follower.
    // An error already marked on the stream is kept, and a failed save changes nothing here.
    auto falla = [&](const char* motivo) {
        if (!grabar) {
            if (motivo && !s->HayError()) s->MarcaError(motivo);
            perfil.clear();
            listo = 0;
        }
        return 1;
    };
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, activo);
    s->SerializaUint8(grabar, caminoNuevo);
    if (SerializaRefBicho(grabar, dueno, s)) return falla(nullptr);
    // 52 raw bytes.
    s->SerializaFloat(grabar, velocidad);
    s->SerializaUint8(grabar, corriendo);
    // Fills up to a multiple of four: the speed's 4 bytes, 1 for corriendo and 3 of padding make 8
    // before the next word.
    RellenoCrudo(grabar, s, 3);
    s->SerializaUint32(grabar, siguiente);
    s->SerializaUint32(grabar, actual);
    for (uint8_t* f : {&terminado, &pasoPosturaPendiente, &cambioPosturaEnCurso, &recalculaVelocidad,
                       &cambioPosturaHecho, &levantarseDado})
        s->SerializaUint8(grabar, *f);
    RellenoCrudo(grabar, s, 2);
    s->SerializaInt32(grabar, tipoPostura);
    for (uint8_t* f :
         {&entregado, &sinTransiciones, &puntosPostura, &modoAgachado, &giroPrimero, &sinUsoObjetos, &rata, &modo3D})
        s->SerializaUint8(grabar, *f);
    s->SerializaInt32(grabar, transfersPendientes);
    s->SerializaInt32(grabar, ultimoTransfer);
    s->SerializaUint8(grabar, pasoPuerta);
    RellenoCrudo(grabar, s, 3);
    s->SerializaInt32(grabar, fasePuerta);
    s->SerializaUint8(grabar, movimientoEspecial);
    s->SerializaUint8(grabar, velocidadAgachadoTras);
    // 56 raw bytes.
    PuntoCrudo(grabar, s, puntosManiobra[0]);
    PuntoCrudo(grabar, s, puntosManiobra[1]);
    s->SerializaUint8(grabar, asentarSalto);
    s->SerializaUint8(grabar, escalaUsada);
    RellenoCrudo(grabar, s, 2);
    for (float& v : lineaProfundidad) s->SerializaFloat(grabar, v);
    s->SerializaUint32(grabar, palabraLibre);
    PuntoCrudo(grabar, s, posInicio);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        if (estado < PARADO || estado > REPLANIFICAR) return falla("path follower state out of range");
        if (fasePuerta < 0 || fasePuerta > 5) return falla("path follower door step out of range");
    }
    // The depth profile.
    int32_t n = int32_t(GetNumPerfil());
    if (!SerializaCuenta(grabar, s, n, 0, kMaxPerfil)) return falla("path follower profile size does not fit");
    uint32_t presente = perfil.empty() ? 0u : 1u;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        if (presente > 1) return falla("path follower profile presence word is not 0 or 1");
        // Size and presence word have to agree: both zero or both set.
        if ((presente != 0) != (n != 0)) return falla("path follower profile size without its profile");
        // Each pair takes 8 bytes. Checking against what is left of the save comes before the
        // allocation, since a damaged count of 1 << 20 would ask for 8 MiB.
        if (int64_t(n) * 8 > s->GetRestante()) return falla("path follower profile longer than the save");
        perfil.assign(size_t(n) * 2, 0.0f);
    }
    for (float& v : perfil) s->SerializaFloat(grabar, v);
    s->SerializaUint32(grabar, indiceObjetivoPerfil);
    s->SerializaInt32(grabar, indicePerfil);
    if (s->HayError()) return falla(nullptr);
    // An index equal to the pair count is accepted, as indicePerfil moves past the last pair at
    // the end of a leg and AlturaPerfil clamps it.
    if (!grabar && n > 0 && (indiceObjetivoPerfil > uint32_t(n) || indicePerfil < 0 || indicePerfil > n))
        return falla("path follower profile index outside the profile");
    if (SerializaRefPoligono(grabar, aristaEntrada, s) || SerializaRefPoligono(grabar, aristaSalida, s))
        return falla(nullptr);
    // 48 raw bytes.
    PuntoCrudo(grabar, s, puntoEntrada);
    PuntoCrudo(grabar, s, puntoSalida);
    PuntoCrudo(grabar, s, puntoCerca);
    PuntoCrudo(grabar, s, puntoLejos);
    // The door is in the record only during a pass, so a load depends on the fasePuerta it read
    // earlier to know whether a reference follows.
    if (fasePuerta >= 1 && fasePuerta <= 5 && SerializaRefBicho(grabar, puerta, s)) return falla(nullptr);
    return s->HayError() ? falla(nullptr) : 0;
}
