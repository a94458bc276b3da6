// The gatherers of the senses: the offer rule, what the owner's vision, hearing and posted
// stimuli raise, the snapshot and the noises coming back from the shared registry.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Comportamientos/ComporNino.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/VistaCompartida.h"
#include "utils/ParametrosGlobales.h"

#include <cstring>

namespace {

constexpr uint32_t kTipoChusma = 28;
constexpr uint32_t kTipoMorsa = 74;
// Both limits are squared distances: 62500 is 250 units and 10000 is 100 units.
constexpr float kLejosEnCompania2 = 62500.0f;
constexpr float kRadioCompania2 = 10000.0f;

bool Armado(const Bicho* b) { return b && (b->flagsEstado & 0x1000000); }

// An entity inside another is placed where its container is.
const float* PosReal(const Bicho* b) { return b->dentroDe ? b->dentroDe->pos : b->pos; }

float Distancia2Bichos(const Bicho* a, const Bicho* b) {
    const float *p = PosReal(a), *q = PosReal(b);
    const float dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
    return dx * dx + dy * dy + dz * dz;
}

// More than one entity of e's current side (e counted) within 100 units horizontally.
bool EnCompania(const Bicho* e) {
    if (!e || !g_Mundo || (e->flagsEstado & 0x21)) return false;
    int32_t n = 0;
    const ListaEnlazada<Bicho*>& l = g_Mundo->bichos.miembros;
    for (NodoLista* nodo = l.GetPrimerNodo(); nodo; nodo = l.GetSiguiente(nodo)) {
        const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(nodo);
        if (!b || b->bando != e->bando) continue;
        const float dx = b->pos[0] - e->pos[0], dy = b->pos[1] - e->pos[1];
        // The search stops at the second match, which is enough to know that there is company.
        if (dx * dx + dy * dy <= kRadioCompania2 && ++n > 1) return true;
    }
    return false;
}

PosMundo PosDe(const Bicho* b) { return PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono}; }

} // namespace

// The gate of a kind: enabled, no countdown running and a priority not below the threshold. The
// range test comes first because it guards the index into estimulos; kind 0 never passes.
bool Sentidos::Puerta(int32_t tipo) const {
    return tipo > 0 && tipo < kNumEstimulos && estimulos[tipo].habilitado && !estimulos[tipo].cuentaAtras &&
           GetPrioridadEstimulo(tipo) >= umbral;
}

// Decides whether a kind replaces the one held in estimuloTick, the single candidate of the tick.
// Higher priority wins: against a held 5, an offer of 4 is refused, 6 is taken and 5 goes to the
// tie rule. On true only the kind has been changed, so the caller must fill in the data that goes
// with it; on false it must leave estimuloTick alone.
bool Sentidos::Ofrece(int32_t tipo, Empate empate, float distancia, uint32_t palabra, bool conPuerta) {
    if (conPuerta && !Puerta(tipo)) return false;
    // Raised before priorities are compared, so a kind with this mark counts once past the gate
    // even if its offer then loses.
    if (GetFilaEstimulo(tipo).sinEspera) sinEspera = 1;
    Estimulo& h = estimuloTick;
    const int32_t ph = GetPrioridadEstimulo(h.tipo), pk = GetPrioridadEstimulo(tipo);
    if (ph > pk) return false;
    if (ph == pk) {
        // Equal priorities: the strict rule keeps the held one and the always rule replaces it.
        // The word rule prefers the larger word and falls through to distance when they match:
        // against a held word of 7, 6 loses, 8 wins and 7 must be nearer.
        switch (empate) {
            case EMPATE_ESTRICTO: return false;
            case EMPATE_SIEMPRE: break;
            case EMPATE_PALABRA:
                if (palabra < h.prioridadBicho) return false;
                if (palabra > h.prioridadBicho) break;
                [[fallthrough]];
            case EMPATE_DISTANCIA:
                // Only a strictly nearer offer passes, so at equal distance the first one found
                // stays.
                if (!(distancia < DistanciaEstimulo(bicho, h))) return false;
                break;
        }
    }
    // A child's report about to be displaced is answered with event 115 to its sender. This has to
    // happen before the kind is overwritten, while h still shows that it holds a report.
    if (h.tipo == EST_AVISO_NINO)
        if (Bicho* o = h.GetObjeto()) o->NotifyEvento(115, 0);
    h.tipo = tipo;
    return true;
}

// True makes the callers disregard the entity. It needs flag 0x10 on the entity, veActores off and
// the global teatrillo parameter set; a null entity gives false.
bool Sentidos::Actor(const Bicho* b) const {
    if (!b || !(b->flagsEstado & 0x10) || veActores) return false;
    return g_ParametrosGlobales && g_ParametrosGlobales->teatrillo;
}

// Offers the snapshot that RecogeVista feeds through instantanea.Update. The strict tie rule means
// it never displaces a held stimulus of equal priority.
void Sentidos::RecogeInstantanea() {
    if (!activo || !instantanea.IsNueva() || (opciones & OPCION_SIN_CUERPOS)) return;
    uint32_t datos[4] = {};
    PosicionInstantanea p;
    instantanea.Get(datos, p);
    const PosMundo pos{p.pos[0], p.pos[1], p.pos[2], p.poligono};
    if (!Ofrece(EST_INSTANTANEA, EMPATE_ESTRICTO, DistanciaPunto(bicho, pos), 0, true)) return;
    for (int i = 0; i < 4; i++) estimuloTick.datosB.palabras[i] = int32_t(datos[i]);
    estimuloTick.datosB.pos = pos;
}

// Drains the noises that were left waiting on the shared registry. A reacting entry is written
// straight into estimuloTick without going through Ofrece, so it replaces the held stimulus
// whatever its priority, and the last reacting entry of the queue stays.
void Sentidos::RecogeDiferidos() {
    ListasEscenario* r = g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->listasEscenario.get() : nullptr;
    while (!ruidosDiferidos.empty()) {
        // Copied by value because the erase that follows would invalidate a reference to the
        // front.
        const RuidoDiferido d = ruidosDiferidos.front();
        ruidosDiferidos.erase(ruidosDiferidos.begin());
        if (d.clave == -1 || !r) continue;
        ClaveEstimulo c;
        // GetDatos fills c, and only a reacting state with registry type 1 or 2 is turned into a
        // stimulus: 1 becomes EST_OIDO_DISPARO and 2 becomes EST_OIDO_CLASE14.
        if (r->GetDatos(d.clave, d.subclave, &c) == ListasEscenario::ESTADO_REACCIONA && (c.tipo == 1 || c.tipo == 2)) {
            Estimulo& h = estimuloTick;
            h.tipo = c.tipo == 1 ? EST_OIDO_DISPARO : EST_OIDO_CLASE14;
            h.clase = CLASE_RUIDO;
            h.pos = c.pos;
            h.ruido.primera = c.fuente;
            h.ruido.codigo = c.palabras[0];
            h.ruido.clase = c.palabras[1];
            h.ruido.duracion = c.palabras[2];
            h.ruido.pos = c.pos2;
            h.ruido.fuente = c.bicho2;
            h.SetObjeto(c.bicho);
            h.compartido = 1;
        }
        // Released whether or not the entry raised a stimulus, since it has already left the queue
        // and nothing here would come back to it.
        r->Libera(d.clave, d.subclave);
    }
}

// Shared by the branches that report an enemy; the three switches select the gate, event 172 and
// the distant group check. Event 172 is sent before any test, so the entity gets it even when no
// stimulus is raised.
void Sentidos::EnemigoVisto(Bicho* e, const PosMundo& pos, bool conPuerta, bool con172, bool conCompania) {
    if (con172 && (e->flagsVisibilidad & 0x2000000)) e->NotifyEvento(172, intptr_t(bicho));
    if (conPuerta && !Puerta(EST_VISTO_ENEMIGO)) return;
    if (!e->poligono) return;
    // The gate was tested above when asked for, hence false here. Passing false also lets callers
    // without a gate raise the stimulus during a countdown or below the threshold.
    if (!Ofrece(EST_VISTO_ENEMIGO, EMPATE_PALABRA, DistanciaBicho(bicho, e), e->prioridadBicho, false)) return;
    Estimulo& h = estimuloTick;
    h.prioridadBicho = e->prioridadBicho;
    h.objetivo.SetBichoPos(e, pos);
    // Applied only after the offer was won as a plain sighting, so that kind's priority decided
    // the contest. An armed owner 300 units from an accompanied enemy (90000 > 62500) gets the
    // group kind; at 200 units (40000) it does not. The target remains the seen entity.
    if (conCompania && Armado(bicho) && EnCompania(e) && Distancia2Bichos(bicho, e) > kLejosEnCompania2)
        h.tipo = EST_VISTO_GRUPO_LEJANO;
}

// Uses vistos to tell a first sight from a repeated one. An unknown body is offered as primero,
// one listed with value 0 as yaVisto, and one listed with another value is ignored.
void Sentidos::Cuerpo(Bicho* e, const PosMundo& pos, int32_t primero, int32_t yaVisto) {
    if (opciones & OPCION_SIN_CUERPOS) return;
    int32_t tipo = primero;
    bool hallado = false;
    for (RefSeguraConValor& v : vistos.elementos)
        if (GetObjetivo<Bicho>(v.ref) == e) {
            if (v.valor) return;
            tipo = yaVisto;
            hallado = true;
            break;
        }
    // Listed before the offer is decided, so a body whose first offer loses is offered as yaVisto
    // the next time.
    if (!hallado) vistos.Add(e, 0);
    if (Ofrece(tipo, EMPATE_ESTRICTO, DistanciaBicho(bicho, e), 0, true)) estimuloTick.objetivo.SetBichoPos(e, pos);
}

// Turns one seen entity into at most one offer or one entry in a list. The order of the chain is
// the precedence of the flags: an entity with both 0x20 and 0x2 is treated as 0x20 and never
// reaches the enemy branch. Moving a branch changes what such entities raise.
void Sentidos::RecogeVista(Bicho* e, uint8_t claro, const PosMundo& pos) {
    const uint32_t f = e->flagsVisibilidad, g = e->flagsPercepcion2;
    const bool sinCuerpos = (opciones & OPCION_SIN_CUERPOS) != 0;
    const float d = DistanciaBicho(bicho, e);
    // A plain kind about the seen entity.
    auto simple = [&](int32_t tipo, Empate empate) {
        if (Ofrece(tipo, empate, d, 0, true)) estimuloTick.objetivo.SetBichoPos(e, pos);
    };
    if (f & 0x20) {
        if (Ofrece(EST_VISTO_DETENIDO, EMPATE_PALABRA, d, e->prioridadBicho, true)) {
            estimuloTick.prioridadBicho = e->prioridadBicho;
            estimuloTick.objetivo.SetBichoPos(e, pos);
        }
    } else if (f & 0x2) {
        EnemigoVisto(e, pos, true, true, true);
    } else if (f & 0x100) {
        // Mode 2 is enough by itself, while mode 1 also needs claro. The sighting skips the gate,
        // and event 88 goes to the entity even if the offer loses.
        if (modoVista == 2 || (modoVista == 1 && claro)) {
            EnemigoVisto(e, pos, false, false, false);
            e->NotifyEvento(88, intptr_t(bicho));
        }
    } else if (f & 0x200) {
        // Unlike the branch above, claro is required in both modes and the entity is not notified.
        if (claro && (modoVista == 1 || modoVista == 2)) EnemigoVisto(e, pos, false, false, false);
    } else if (g & 0x10) {
        // This kind is about a place: it stores the entity's own position and sets no target.
        if (Armado(bicho) && Ofrece(EST_VISTO_RARUVU, EMPATE_DISTANCIA, d, 0, true)) estimuloTick.pos = PosDe(e);
    } else if (f & 0x200000) {
        Cuerpo(e, pos, EST_VISTO_CUERPO_2, EST_VISTO_CUERPO_2_YA_VISTO);
    } else if (f & 0x100000) {
        Cuerpo(e, pos, EST_VISTO_CUERPO, EST_VISTO_CUERPO_YA_VISTO);
    } else if (f & 0x400) {
        RespuestaAlerta r;
        // The answer is written through the address of a local, so it has to be complete when
        // NotifyEvento returns. Answers pair up to choose the kind, and parity chooses the target:
        // 3 gives EST_ALERTA_COMPANERO_2 about r.bicho, 4 gives the same kind about r.punto.
        // Outside 1 to 6 nothing is raised.
        e->NotifyEvento(81, intptr_t(&r));
        const int32_t tipo = r.respuesta == 1 || r.respuesta == 2   ? EST_ALERTA_COMPANERO_1
                             : r.respuesta == 3 || r.respuesta == 4 ? EST_ALERTA_COMPANERO_2
                             : r.respuesta == 5 || r.respuesta == 6 ? EST_ALERTA_COMPANERO_3
                                                                    : EST_NINGUNO;
        const bool impar = r.respuesta % 2 == 1;
        // The distance offered is that of the entity or point named in the answer, not that of the
        // companion who was seen.
        if (tipo && impar && r.bicho && Ofrece(tipo, EMPATE_DISTANCIA, DistanciaBicho(bicho, r.bicho), 0, true))
            estimuloTick.objetivo.SetBicho(r.bicho);
        else if (tipo && !impar && r.punto &&
                 Ofrece(tipo, EMPATE_DISTANCIA, DistanciaPunto(bicho, r.punto->pos), 0, true))
            estimuloTick.objetivo.SetPuntoManejo(r.punto);
    } else if (f & 0x40) {
        // Doors are only collected here, without an offer; the same goes for the entries of
        // pistasVistas and esconditesVistos further down.
        puertasVistas.Add(e);
    } else if (f & 0x4000) {
        // Actor is consulted for this flag only; entities with 0x2 have already been reported
        // above without that test.
        if (!Actor(e)) EnemigoVisto(e, pos, true, true, true);
    } else if (f & 0x800) {
        simple(EST_VISTO_VEHICULO_OCUPADO, EMPATE_DISTANCIA);
    } else if (f & 0x20000000) {
        simple(EST_VISTO_MORSA, EMPATE_DISTANCIA);
    } else if (f & 0x1000) {
        simple(EST_VISTO_MARCA_1000, EMPATE_DISTANCIA);
    } else if (f & 0x80) {
        // Only refreshes the snapshot; the offer itself is made by RecogeInstantanea.
        if (!sinCuerpos && activo) instantanea.Update(e);
    } else if (f & 0x8000) {
        if (!sinCuerpos && !(e->flagsEstado & 0x200)) simple(EST_VISTO_NINO, EMPATE_DISTANCIA);
    } else if (f & 0x20000) {
        if (!sinCuerpos && !(e->flagsEstado & 0x200)) simple(EST_VISTO_MARCA_20000, EMPATE_DISTANCIA);
    } else if (f & 0x40000) {
        pistasVistas.Add(e);
    } else if ((f & 0x80000) || (f & 0x8000000) || (g & 0x2)) {
        simple(EST_VISTO_MARCA_80000, EMPATE_DISTANCIA);
    } else if (f & 0x4000000) {
        simple(EST_VISTO_TIBURON, EMPATE_DISTANCIA);
    } else if (g & 0x40) {
        if (!sinCuerpos && !(g & 0x800)) simple(EST_VISTO_MARCA2_40, EMPATE_DISTANCIA);
    } else if (f & 0x1000000) {
        if (!sinCuerpos && !(g & 0x800)) simple(EST_VISTO_MARCA_1000000, EMPATE_DISTANCIA);
    } else if (g & 0x20) {
        simple(EST_VISTO_MARCA2_20, EMPATE_ESTRICTO);
    } else if (g & 0x1) {
        if (e->cargado) esconditesVistos.Add(e);
    } else if (g & 0x100) {
        if (!sinCuerpos) simple(EST_VISTO_MARCA2_100, EMPATE_ESTRICTO);
    } else if (g & 0x200) {
        if (!sinCuerpos) {
            // Sent before the offer and whatever its result. With the always rule, the last such
            // entity seen replaces others of equal priority.
            e->NotifyEvento(184, 0);
            simple(EST_VISTO_MARCA2_200, EMPATE_SIEMPRE);
        }
    }
}

// The counterpart of RecogeVista for an entity perceived through its dummy. The flags are read
// from the entity, but enemy sightings are measured to the dummy's handling point and take it as
// their target. The excluded entity raises nothing.
void Sentidos::RecogeDummy(Dummy* d, uint8_t claro) {
    Bicho* r = d->bicho;
    if (!r || r == GetExcluido()) return;
    const uint32_t f = r->flagsVisibilidad;
    PuntoManejo* punto = d->GetPuntoManejo();
    const float dist = DistanciaPunto(bicho, punto->pos);
    auto enemigo = [&] {
        if (!Actor(r) && Ofrece(EST_VISTO_ENEMIGO_DUMMY, EMPATE_DISTANCIA, dist, 0, true))
            estimuloTick.objetivo.SetPuntoManejo(punto);
    };
    // Here claro is needed in mode 2 as well, whereas RecogeVista accepts mode 2 without it for
    // flag 0x100.
    const bool claroConModo = claro && (modoVista == 1 || modoVista == 2);
    if (f & 0x2) {
        enemigo();
    } else if (f & 0x100) {
        if (claroConModo) {
            enemigo();
            r->NotifyEvento(88, intptr_t(bicho));
        }
    } else if (f & 0x200) {
        if (claroConModo) enemigo();
    } else if (f & 0x400) {
        RespuestaAlerta a;
        r->NotifyEvento(81, intptr_t(&a));
        // Answers 1 and 2 have no kind of their own through a dummy, so they end at the return
        // below along with unknown ones.
        const int32_t tipo = a.respuesta == 3 || a.respuesta == 4   ? EST_ALERTA_COMPANERO_DUMMY_2
                             : a.respuesta == 5 || a.respuesta == 6 ? EST_ALERTA_COMPANERO_DUMMY_3
                                                                    : EST_NINGUNO;
        // As for a seen companion: an odd answer names an entity, an even one a handling point.
        if (!tipo) return;
        if (a.respuesta % 2 == 1) {
            if (a.bicho && Ofrece(tipo, EMPATE_DISTANCIA, DistanciaBicho(bicho, a.bicho), 0, true))
                estimuloTick.objetivo.SetBicho(a.bicho);
        } else if (a.punto && Ofrece(tipo, EMPATE_DISTANCIA, DistanciaPunto(bicho, a.punto->pos), 0, true)) {
            estimuloTick.objetivo.SetPuntoManejo(a.punto);
        }
    } else if (f & 0x4000) {
        enemigo();
    }
}

// Translates the noises in the owner's heard list into offers, one class at a time. That list is
// filled by Oido::Update, so the hearing has to be updated first for the noises of this tick to
// count. Noises compete through Ofrece, mostly with the nearer one winning a tie.
void Sentidos::RecogeOido() {
    if (!bicho->oido) return;
    Bicho* excluido = GetExcluido();
    const bool sinCuerpos = (opciones & OPCION_SIN_CUERPOS) != 0;
    for (Ruido* r : bicho->oido->GetOidos()) {
        if (!r || r->fuente == bicho) continue;
        Bicho* fuente = r->fuente;
        // The noise is copied field by field, so the stimulus does not depend on a Ruido that the
        // world may free later.
        DatosEstimulo datos;
        datos.primera = r->id;
        datos.codigo = r->clave;
        datos.clase = r->clase;
        datos.radio2 = r->radio2;
        datos.duracion = r->duracion;
        datos.pos = PosMundo{r->x, r->y, r->z, r->poligono};
        datos.fuente = fuente;
        const float d = DistanciaPunto(bicho, datos.pos);
        // The usual data of a heard kind: the noise, its place and its source.
        auto conRuido = [&](int32_t tipo, Empate empate, float distancia) {
            if (!Ofrece(tipo, empate, distancia, 0, true)) return false;
            estimuloTick.ruido = datos;
            estimuloTick.pos = datos.pos;
            estimuloTick.SetObjeto(fuente);
            return true;
        };
        // Looks at the kind held after the offer, which may be an earlier one that won, and not at
        // the kind just offered.
        auto sinEsperaSiA = [&] {
            if (GetFilaEstimulo(estimuloTick.tipo).sinEspera) sinEspera = 1;
        };
        switch (r->clase) {
            case 1: {
                Bicho* objetivo = fuente;
                // For a source of this original side, the stimulus is about what the source names
                // in its answer to event 81, not about the source. An odd answer such as 3 gives
                // a.bicho; an even one such as 4 gives the owner of a.punto. With neither,
                // objetivo is null and the noise is dropped.
                if (fuente && fuente->bandoOriginal == BANDO_ALEMAN) {
                    RespuestaAlerta a;
                    fuente->NotifyEvento(81, intptr_t(&a));
                    objetivo = a.respuesta % 2 == 1 ? a.bicho : (a.punto ? a.punto->dueno : nullptr);
                }
                if (!objetivo || objetivo->tipo == kTipoMorsa) break;
                // A source of the allied side that Actor recognises is dropped while the held
                // stimulus ranks below a shot. Against one of equal or higher priority, the normal
                // offer rules apply.
                if (GetPrioridadEstimulo(estimuloTick.tipo) < GetPrioridadEstimulo(EST_OIDO_DISPARO) && fuente &&
                    fuente->bandoOriginal == BANDO_ALIADO && Actor(fuente))
                    break;
                // Measured to objetivo, while the position stored below is still that of the
                // noise.
                if (!Ofrece(EST_OIDO_DISPARO, EMPATE_DISTANCIA, DistanciaBicho(bicho, objetivo), 0, true)) break;
                estimuloTick.pos = datos.pos;
                estimuloTick.ruido = datos;
                estimuloTick.SetObjeto(objetivo);
                break;
            }
            case 4:
                // The second test keeps a noise without a source from matching when there is no
                // excluded entity.
                if (fuente == excluido && fuente) break;
                if (Ofrece(EST_OIDO_RUIDO, EMPATE_DISTANCIA, d, 0, true)) estimuloTick.pos = datos.pos;
                sinEsperaSiA();
                break;
            case 5:
                if (!sinCuerpos) conRuido(EST_OIDO_ALARMA, EMPATE_DISTANCIA, d);
                break;
            case 6:
                if (!sinCuerpos) conRuido(EST_OIDO_DECO, EMPATE_DISTANCIA, d);
                break;
            case 7: {
                if (sinCuerpos) break;
                // Starts as the noise's own place, so a source that leaves it alone changes
                // nothing. A corrected place affects only the distance used in the offer; conRuido
                // still stores datos.pos.
                PosMundo informada = datos.pos;
                if (fuente) fuente->NotifyEvento(82, intptr_t(&informada));
                conRuido(EST_OIDO_VMUE, EMPATE_DISTANCIA, DistanciaPunto(bicho, informada));
                break;
            }
            case 8:
                if (!(bicho->flagsZona & 0x10)) conRuido(EST_OIDO_EXPLOSION, EMPATE_DISTANCIA, d);
                break;
            case 12:
                conRuido(EST_OIDO_CACU, EMPATE_DISTANCIA, d);
                sinEsperaSiA();
                break;
            case 13: {
                if (sinCuerpos) break;
                PosMundo informada;
                if (fuente) fuente->NotifyEvento(234, intptr_t(&informada));
                if (!Ofrece(EST_OIDO_ALARMA, EMPATE_DISTANCIA, d, 0, true)) break;
                estimuloTick.ruido = datos;
                // A polygon in informada means that the source gave a place: the stimulus then
                // points there and carries no object. Otherwise it keeps the noise's place and its
                // source. The offer above was measured to the noise in both cases.
                estimuloTick.pos = informada.poligono ? informada : datos.pos;
                estimuloTick.SetObjeto(informada.poligono ? nullptr : fuente);
                break;
            }
            case 14: conRuido(EST_OIDO_CLASE14, EMPATE_DISTANCIA, d); break;
            case 16:
                if (sinCuerpos || (fuente && fuente == excluido)) break;
                if (Ofrece(EST_OIDO_CLASE16, EMPATE_DISTANCIA, d, 0, true)) estimuloTick.pos = datos.pos;
                sinEsperaSiA();
                break;
            default: break;
        }
    }
}

// Settles the stimuli queued by HandleMensaje and AddEstimuloRef, with a rule of its own instead
// of Ofrece: at equal priority the later one wins, without comparing distances. The whole queue is
// emptied, so a refused stimulus is not tried again next time.
void Sentidos::RecogeAvisos() {
    for (Estimulo& m : avisos) {
        Estimulo& h = estimuloTick;
        const int32_t pm = GetPrioridadEstimulo(m.tipo);
        // The kind must also differ from the held one, so of two queued stimuli of one kind the
        // first stays. With two different kinds of equal priority, the second replaces the first.
        const bool toma = Puerta(m.tipo) && m.tipo != h.tipo && !m.superado && pm >= GetPrioridadEstimulo(h.tipo);
        if (toma) {
            if (h.tipo == EST_AVISO_NINO)
                if (Bicho* o = h.GetObjeto()) o->NotifyEvento(115, 0);
            // Unlike Ofrece, this copies the whole stimulus, with its class, target and data.
            h = m;
        } else if (m.tipo == EST_AVISO_NINO) {
            // A refused report is answered just like a displaced one, so its sender is not left
            // without a reply.
            if (Bicho* o = m.GetObjeto()) o->NotifyEvento(115, 0);
        }
    }
    avisos.clear();
}

// Turns an event into a queued stimulus; nothing is decided until RecogeAvisos runs. The meaning
// of objeto depends on evento: an entity, a position, a child's report, a pair of positions or a
// plain number. Events not listed, or whose conditions fail, return without queuing anything.
void Sentidos::HandleMensaje(int32_t evento, intptr_t objeto) {
    Estimulo e;
    // Both casts are made before the event is known; b and p may be dereferenced only in the cases
    // whose event carries that type.
    Bicho* b = reinterpret_cast<Bicho*>(objeto);
    const PosMundo* p = reinterpret_cast<const PosMundo*>(objeto);
    switch (evento) {
        case 38:
            if (!b || b->bando != BANDO_ALIADO || !(b->flagsVisibilidad & 0x2) || b == GetExcluido() ||
                GetEstadoPartida().invisible)
                return;
            e.tipo = EST_CONTACTO, e.clase = CLASE_BICHO;
            e.objetivo.SetBicho(b);
            break;
        case ComporNino::kMensajeAviso: {
            // A child's report: whom it saw, and the child itself.
            const AvisoNino* aviso = reinterpret_cast<const AvisoNino*>(objeto);
            if (!aviso) return;
            e.tipo = EST_AVISO_NINO, e.clase = CLASE_BICHO;
            e.objetivo = aviso->objetivo;
            e.SetObjeto(aviso->emisor);
            break;
        }
        case 207:
            if (!p || !bicho || !(bicho->flagsEstado & 0x10000)) return;
            e.tipo = EST_EVENTO_207, e.clase = CLASE_POSICION, e.pos = *p;
            break;
        case 208:
        case 209:
            if (!p || !Armado(bicho)) return;
            e.tipo = evento == 208 ? EST_EVENTO_208 : EST_EVENTO_209, e.clase = CLASE_POSICION, e.pos = *p;
            break;
        case 210:
            if (!objeto || !Armado(bicho)) return;
            e.tipo = EST_EVENTO_210, e.clase = CLASE_DOS_POSICIONES;
            // Copied by value, so the sender's pair need not outlive the call.
            e.datosA = *reinterpret_cast<const DatosDosPosiciones*>(objeto);
            break;
        case 239:
        case 248:
        case 249:
            if (!b) return;
            e.tipo = evento == 239 ? EST_TELEFONO : evento == 248 ? EST_BOTELLA : EST_TABACO;
            e.clase = CLASE_BICHO;
            e.objetivo.SetBicho(b);
            e.SetObjeto(b);
            break;
        // Here the argument is the number itself and not an address; it is narrowed to 32 bits.
        case 250: e.tipo = EST_DESLUMBRADO, e.clase = CLASE_DATO, e.dato = int32_t(objeto); break;
        case 253:
            if (!bicho) return;
            // The argument of this event is ignored: the place is the owner's position when the
            // event arrives.
            e.tipo = EST_CUERDA, e.clase = CLASE_POSICION, e.pos = PosDe(bicho);
            break;
        default: return;
    }
    avisos.push_back(e);
}

// Queues a target as if it had been seen, to compete in RecogeAvisos. An entity is accepted if it
// has type 28 or visibility flag 0x2 or 0x100; anything else is dropped.
void Sentidos::AddEstimuloRef(const Objetivo& o) {
    if (o.IsVacio()) return;
    const Bicho* t = o.GetBicho();
    if (!t || !(t->tipo == kTipoChusma || (t->flagsVisibilidad & 0x2) || (t->flagsVisibilidad & 0x100))) return;
    Estimulo e;
    // A target that holds an entity gets the direct sighting kind. One that yields its entity
    // without holding it gets the dummy kind, whose class is a handling point.
    e.tipo = o.HasBicho() ? EST_VISTO_ENEMIGO : EST_VISTO_ENEMIGO_DUMMY;
    e.clase = o.HasBicho() ? CLASE_BICHO : CLASE_PUNTO;
    e.objetivo = o;
    avisos.push_back(e);
}
