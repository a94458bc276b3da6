// Usability rules of the passages, facades and narcotics.
#include "Juego/Interacciones/ReglasPaso.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Volumenes/Area.h"
#include "Juego/Volumenes/AreaFachada.h"

namespace {

// Decides whether a character may use a given window, door, ladder, ladder access, facade or
// narcotic at the moment of the call. Small helpers read the passage's type data and its
// behaviour; for windows and doors the behaviour's open state, when there is one, wins over the
// marks in the data. The public tests combine these with sector, free hands, capability bits and
// motor state. Door passing ends in PuedeUsarTipoMotor and scoped aiming goes through
// TestAccionSobrePunto2, both from the use rules.
constexpr uint32_t kFueraDeJuego = 0x1 | 0x20;
// Physical states the rules look at.
constexpr uint32_t kEstadoEscalando = 2;
constexpr uint32_t kEstadoNadando = 5;
constexpr uint32_t kEstadoEnFachada = 37;
constexpr uint32_t kEstadoColgado = 41;
constexpr uint32_t kTipoNarcotico = 98;
constexpr uint32_t kTipoBotella = 17;
constexpr uint32_t kTipoComidaPerro = 59;
constexpr uint32_t kTipoCajaBotellas = 99;
constexpr int32_t kSinEscenario = -1;
// 30 degrees.
constexpr uint32_t kLimiteApuntar = 357913941u;

bool EnJuego(const Bicho* b) { return b && !(b->flagsEstado & kFueraDeJuego); }

// Capabilities are packed 32 to a word: bit 69 is word 69 / 32 = 2, bit 69 % 32 = 5. An entity
// without a character record has none.
bool Capacidad(const Bicho* b, int32_t bit) {
    return b->personaje && (b->personaje->capacidades[bit / 32] >> (bit % 32) & 1u);
}

bool Canijo(const Bicho* b) { return (b->flagsEstado & ESTADO_CANIJO) != 0; }

bool LibreDePasos(const Bicho* b) { return !b->ventana && !b->puerta && !b->escala && !b->accesoEscala && !b->acceso; }

// A character's hands and eyes are free of a window or a carried thing.
bool ManosLibres(const Bicho* b) {
    // An entity without a character record counts as having free hands, the reverse of Capacidad.
    return !b->personaje || (!b->personaje->ventanaActual && !b->personaje->objetoLlevado2);
}

int32_t IdEscenario(const Bicho* b) { return b->personaje ? b->personaje->idEscenario : kSinEscenario; }

// An occupant's sector is its host's.
bool MismoSectorPaso(const Bicho* paso, const Bicho* b) {
    return MismoSector(paso->poligono, b->dentroDe ? b->dentroDe->poligono : b->poligono);
}

// The answer is taken from the parent scenario when there is one, and only one level up. An index
// whose parent cannot be found is judged by itself, and without a world the answer is false.
bool EscenarioSubjetivo(int32_t indice) {
    const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(indice) : nullptr;
    if (e && e->padre >= 0) {
        if (const Escenario* p = g_Mundo->GetEscenario(e->padre)) e = p;
    }
    return e && e->tipo == Escenario::TIPO_3D && (e->flags & 1u);
}

const DatosVentana* Ventana(const Bicho* v) { return v ? dynamic_cast<const DatosVentana*>(v->datosTipo) : nullptr; }

const ComporVentana* CompVentana(const Bicho* v) {
    return v ? dynamic_cast<const ComporVentana*>(v->GetComportamiento()) : nullptr;
}

// With neither a behaviour nor window data the window counts as closed; VentanaDisponible still
// refuses it for want of data.
bool VentanaCerrada(const Bicho* v) {
    if (const ComporVentana* c = CompVentana(v)) return !c->IsAbierta();
    const DatosVentana* d = Ventana(v);
    return !d || !d->AlgunaMarca();
}

// Null when the window has no behaviour or no destination. Callers read that differently:
// PuedeUsarVentanaB refuses, while PuedeColarsePorVentana from the ground accepts.
const Escenario* DestinoVentana(const Bicho* v) {
    const ComporVentana* c = CompVentana(v);
    return c ? c->GetEscenarioDestino() : nullptr;
}

// In play with its record, and closed unless the character is the one using it.
const DatosVentana* VentanaDisponible(const Bicho* v, const Bicho* b, bool abiertaSiLaUsa) {
    const DatosVentana* d = Ventana(v);
    if (!EnJuego(v) || !d) return nullptr;
    // With abiertaSiLaUsa on, an open window still passes for the character whose current window
    // it is, so the jump and slip tests do not fail on the window already in use. b is read
    // unchecked, so callers must rule out null first.
    if (!VentanaCerrada(v) && !(abiertaSiLaUsa && b->ventana == v)) return nullptr;
    return d;
}

const DatosPuerta* Puerta(const Bicho* p) { return p ? dynamic_cast<const DatosPuerta*>(p->datosTipo) : nullptr; }

// p is dereferenced at once, so callers first make sure it exists, through EnJuego or its door
// data.
bool PuertaAbierta(const Bicho* p) {
    if (const auto* c = dynamic_cast<const ComporPuerta*>(p->GetComportamiento())) return c->IsAbierta();
    const DatosPuerta* d = Puerta(p);
    return d && d->AlgunaMarca();
}

bool Invulnerable() { return GetEstadoPartida().invulnerable || GetEstadoPartida().invulnerableProtas; }

// A full turn spans the 32-bit range, so the limit is 2^32 / 12, about 357913941, and the
// difference must lie strictly below it. Only pos[0] and pos[1] count; height plays no part. The
// angle compared is that of the first entity, so swapping the arguments asks another question.
bool ApuntaA(const Bicho* desde, const Bicho* hacia) {
    return DiferenciaAngulo(desde->angulo, AnguloEntrePuntos(hacia->pos[0], hacia->pos[1], desde->pos[0],
                                                             desde->pos[1])) < kLimiteApuntar;
}

// Passes true for the interaction test, so both the scoped-rifle row and the character's rifle are
// checked against the window's position.
bool MirillaEnVentana(const Bicho* v, Bicho* b) {
    const float p[3] = {v->pos[0], v->pos[1], v->pos[2]};
    return TestAccionSobrePunto2(p, v->poligono, b, ACCION_ARMA_MIRILLA, true);
}

} // namespace

// Common refusals come first, then a chain of early answers whose order matters: the bound
// scenario, the window's own scenario, the crowd, and last the ladder or hook the character is on.
bool PuedeUsarVentana(const Bicho* v, const Bicho* b) {
    if (!b) return false;
    const DatosVentana* d = VentanaDisponible(v, b, false);
    if (!d || !(d->flags & DatosVentana::MIRA) || !MismoSectorPaso(v, b) || !ManosLibres(b) || !LibreDePasos(b))
        return false;
    const Escenario* destino = DestinoVentana(v);
    int32_t id = IdEscenario(b);
    // A character bound to a scenario needs a window that leads to that very one: bound to 4, a
    // window leading to 7 or nowhere is refused.
    if (id != kSinEscenario && !(destino && destino->indice == id)) return false;
    // Stands before the crowd check, so crowd members are accepted at a window in such a scenario
    // and refused elsewhere.
    if (EscenarioSubjetivo(v->escenario)) return true;
    if (b->tipo == TPB_CHUSMA) return false;
    // A bound character that got this far has already matched the destination, so it leaves here
    // and the rest deals with unbound ones.
    if (destino && id == destino->indice) return true;
    // Unbound to a scenario here. Off a ladder and a hook the window is looked through whether or not
    // its far side leads to another scenario.
    if (b->tipoMotor != kEstadoEscalando && b->tipoMotor != kEstadoColgado) return true;
    if (!destino) return false;
    const Bicho* escala = b->motor && b->tipoMotor == kEstadoEscalando ? b->motor->GetEscala() : nullptr;
    const Bicho* gancho = b->motor && b->tipoMotor == kEstadoColgado ? b->motor->GetGancho() : nullptr;
    // The ladder leads to a window whose other side is this one, or the hook hangs from it.
    if (escala && escala->GetComportamiento()) {
        const DatosVentana* otra = Ventana(escala->GetComportamiento()->GetBichoPareja());
        if (otra && otra->gemela == v) return true;
    }
    // Without a hook gancho is null, and v cannot be null by now, so the comparison gives false.
    return gancho == v;
}

// Looser than PuedeUsarVentana on the window's flags and the character's current passages, but the
// far side must be known and lie in a scenario that passes EscenarioSubjetivo.
bool PuedeUsarVentanaB(const Bicho* v, const Bicho* b) {
    if (!b || !VentanaDisponible(v, b, false) || !MismoSectorPaso(v, b) || !ManosLibres(b)) return false;
    const Escenario* destino = DestinoVentana(v);
    return destino && EscenarioSubjetivo(destino->indice);
}

bool PuedeUsarVentanaH(const Bicho* v, Bicho* b, bool test) {
    // Judges the scenario the window stands in, not the one it leads to, and asks for neither the
    // same sector nor free hands.
    if (!b || !VentanaDisponible(v, b, false) || !EscenarioSubjetivo(v->escenario)) return false;
    return !test || MirillaEnVentana(v, b);
}

bool PuedeSaltarPorVentanaB(const Bicho* v, const Bicho* b) {
    if (!b || !b->personaje) return false;
    const DatosVentana* d = VentanaDisponible(v, b, true);
    // A window with soloCanijos set is refused outright here, even to a character carrying
    // ESTADO_CANIJO; PuedeSaltarPorVentana lets such a character go on to its other exits.
    if (!d || !(d->flags & DatosVentana::SALTA) || d->soloCanijos || !MismoSectorPaso(v, b)) return false;
    return (b->personaje->opcionesVentana & 0x20) && Capacidad(b, 69) && (d->flags & DatosVentana::ATERRIZAJE);
}

bool PuedeSaltarPorVentana(const Bicho* v, const Bicho* b) {
    if (!b || !b->personaje) return false;
    const DatosVentana* d = VentanaDisponible(v, b, true);
    // Both flags must be set together, so the whole mask is compared; a plain non-zero test would
    // accept either one.
    if (!d || (d->flags & (DatosVentana::PASA | DatosVentana::SALTA)) != (DatosVentana::PASA | DatosVentana::SALTA))
        return false;
    if ((d->soloCanijos && !Canijo(b)) || !MismoSectorPaso(v, b) || !Capacidad(b, 69)) return false;
    // Each option bit is paired with an exit the window must really have, and the first match is
    // enough. With o = 0x2 a window with a cable passes; one with only a twin falls through to the
    // landing jump, which refuses because 0x20 is not set.
    uint32_t o = b->personaje->opcionesVentana;
    if ((o & 0x1) && d->gemela) return true;
    if ((o & 0x2) && d->cable) return true;
    if ((o & 0x8) && d->cableCanalon) return true;
    if ((o & 0x10) && d->bicho1) return true;
    // A missing twin gives null here, which the next test allows for.
    const DatosVentana* otra = Ventana(d->gemela);
    if ((o & 0x2000) && otra && otra->cable) return true;
    return PuedeSaltarPorVentanaB(v, b);
}

bool PuedeColarsePorVentana(const Bicho* v, const Bicho* b) {
    if (!b || !b->personaje || !(b->personaje->opcionesPaso & 0x100)) return false;
    const DatosVentana* d = VentanaDisponible(v, b, true);
    if (!d || !(d->flags & DatosVentana::PASA) || !d->colarse || !MismoSectorPaso(v, b)) return false;
    if (d->soloCanijos && !Canijo(b)) return false;
    const Escenario* destino = DestinoVentana(v);
    // On a facade the destination must be known and be the scenario the character is bound to; an
    // unknown one is refused, unlike from the ground.
    if (b->tipoMotor == kEstadoEnFachada) return destino && destino->indice == b->personaje->idEscenario;
    // A slip window always leads somewhere (its far side lies on a walkable floor): from the ground
    // the character must not be bound to a facade's scenario.
    return !destino || b->personaje->idEscenario == kSinEscenario;
}

bool IsVentanaAsignada(const Bicho* v, const Bicho* b) {
    if (!b || !b->personaje) return false;
    const DatosVentana* d = VentanaDisponible(v, b, false);
    if (!d || !MismoSectorPaso(v, b)) return false;
    // v is non-null by now, so an empty slot of the pair cannot match it.
    if (v != b->personaje->parVentanas[0] && v != b->personaje->parVentanas[1]) return false;
    return !d->soloCanijos || Canijo(b);
}

bool PuedeApuntarPorVentana(const Bicho* v, Bicho* b, bool test) {
    if (!b || !VentanaDisponible(v, b, false)) return false;
    // Without a character record the state word is 0: nothing blocks the aim, but the exemption
    // given by 0x1000 is missing too.
    uint32_t estado = b->personaje ? uint32_t(b->personaje->estadoPersonaje) : 0;
    if (estado & 0x800000u) return false;
    // Bit 0x1000 lifts the refusal for windows in such scenarios; bit 0x800000 above refuses
    // whatever the window.
    if (!(estado & 0x1000u) && EscenarioSubjetivo(v->escenario)) return false;
    if (test && !MirillaEnVentana(v, b)) return false;
    if (b->ventana) {
        const DatosVentana* w = Ventana(b->ventana);
        if (!w || !w->gemela) return false;
        // A character at a window aims from that window's twin, and the two windows must face each
        // other, each within the angle limit.
        return ApuntaA(w->gemela, v) && ApuntaA(v, w->gemela);
    }
    // Away from a window only the target window's facing is tested: it must look towards the
    // character, whose own angle is not read.
    return ApuntaA(v, b);
}

bool PuedeUsarPuerta(const Bicho* p, const Bicho* b) {
    const DatosPuerta* d = Puerta(p);
    // EnJuego and the data check stand before PuertaAbierta, which dereferences the door.
    if (!b || !EnJuego(p) || !d || PuertaAbierta(p) || d->cerradaSoplete) return false;
    if (!MismoSectorPaso(p, b) || !ManosLibres(b) || !LibreDePasos(b)) return false;
    return b->tipoMotor != kEstadoEscalando && b->tipoMotor != kEstadoColgado && b->tipoMotor != kEstadoEnFachada;
}

bool MismoSectorPuerta(const Bicho* p, const Bicho* b) {
    const DatosPuerta* d = Puerta(p);
    // Asks less of the character than PuedeUsarPuerta, ignoring hands and motor state, but refuses
    // a door with forzableAhora set.
    if (!b || !b->personaje || !EnJuego(p) || !d || PuertaAbierta(p) || d->cerradaSoplete || d->forzableAhora)
        return false;
    return MismoSectorPaso(p, b) && (!d->soloCanijos || Canijo(b));
}

// The ladder's enabled flag is the type data's own flag byte until the ladder behaviour keeps it.
bool PuedeUsarEscala(const Bicho* e, const Bicho* b) {
    if (!b || !EnJuego(e) || e->tipo != TPB_ESCALA || !e->datosTipo || !e->datosTipo->GetFlag() || !LibreDePasos(b))
        return false;
    // A character already climbing may use only the ladder its motor is on; one in another motor
    // state is accepted.
    return b->tipoMotor != kEstadoEscalando || (b->motor && b->motor->GetEscala() == e);
}

bool MismoSectorEscala(const Bicho* e, const Bicho* b) {
    return b && b->personaje && EnJuego(e) && e->datosTipo && MismoSectorPaso(e, b);
}

// The access's link is the type data's object until the ladder behaviour keeps it.
bool PuedeUsarAccesoEscala(const Bicho* a, const Bicho* b) {
    return b && EnJuego(a) && a->tipo == TPB_ACCESOESCALA && a->datosTipo && a->datosTipo->GetObjeto() &&
           LibreDePasos(b);
}

bool MismoSectorAccesoEscala(const Bicho* a, const Bicho* b) {
    return b && b->personaje && EnJuego(a) && a->datosTipo && MismoSectorPaso(a, b);
}

bool IsLibreParaUsar(const Bicho* e, Bicho* const par[2], const Bicho* b) {
    // e is checked for null first, so an empty slot of the pair never counts as a match.
    return e && par && b && LibreDePasos(b) && (e == par[0] || e == par[1]);
}

bool PuedeUsarObjeto(const Bicho* p, const Bicho* b) {
    // Stands before the null checks, so in this mode the answer is true whatever the arguments.
    if (Invulnerable()) return true;
    const DatosPuerta* d = Puerta(p);
    if (!d || !b) return false;
    // An open door is settled here, without the motor check at the end. With cerradaSoplete set,
    // capability 21 decides alone; otherwise cerradaMapa must be set and capability 48 held.
    if (PuertaAbierta(p)) return d->cerradaSoplete ? Capacidad(b, 21) : d->cerradaMapa && Capacidad(b, 48);
    if (d->tipoPuerta == 6 && b->tipoMotor != kEstadoNadando) return false;
    if (d->soloCanijos && !Canijo(b)) return false;
    // Three cases while forzableAhora is set: forzable asks for capability 30; if not forzable but
    // derribada, nothing more is asked; otherwise the door must be derribable and the character
    // hold option 0x20000. An entity without a character record has options 0 and fails that last
    // case.
    if (d->forzableAhora) {
        if (d->forzable) {
            if (!Capacidad(b, 30)) return false;
        } else if (!d->derribada) {
            uint32_t opciones = b->personaje ? b->personaje->opcionesPaso : 0;
            if (!d->derribable || !(opciones & 0x20000)) return false;
        }
    }
    return PuedeUsarTipoMotor(p, b);
}

// The passage record's bytes in order: open, torch-shut, map-shut, whole, forcible now, forcible,
// crouch only.
bool PuedeUsarObjeto2(const Bicho* o, const Bicho* b) {
    if (Invulnerable()) return true;
    // An interior door reads the same bytes of its own record: block, lock, jam and key lock.
    if (const auto* s = o && b ? dynamic_cast<const DatosPuertaSector*>(o->datosTipo) : nullptr) {
        // Bloqueada = 1 with Forzable = 0 is refused whoever asks; with Forzable = 1 it passes for
        // a holder of capability 30. Candada adds its own demand for capability 48, so a door with
        // both set needs both.
        const bool ok = s->Atrancada == 0 && (s->Bloqueada == 0 || s->Forzable != 0) &&
                        (s->Candada == 0 || Capacidad(b, 48)) && (s->Forzable == 0 || Capacidad(b, 30));
        return ok && PuedeUsarTipoMotor(o, b);
    }
    const DatosPuerta* d = Puerta(o);
    if (!d || !b) return false;
    // cerradaSoplete = 1 with cerradaMapa = 0 is refused; with both set, capability 30 opens the
    // way. cerradaEntera refuses in every case outside the invulnerable modes.
    bool ok = d->cerradaEntera == 0 && (d->cerradaSoplete == 0 || d->cerradaMapa != 0) &&
              (d->soloAgachado == 0 || Capacidad(b, 48)) && (d->cerradaMapa == 0 || Capacidad(b, 30));
    return ok && PuedeUsarTipoMotor(o, b);
}

bool TestObjetoClase1(const Area* area, const Bicho* b) { return area && area->tipo == 1 && b && b->personaje; }

bool TestObjetoClase4(const Area* area, const Bicho* b) {
    if (!area || area->tipo != AreaFachada::kTipo || !b || !b->personaje || !Capacidad(b, 82)) return false;
    const auto* af = dynamic_cast<const AreaFachada*>(area);
    const DescFachada* desc = af ? af->GetDesc() : nullptr;
    if (!desc) return false;
    // The facade's scenario, as the character's and the window's are.
    const int32_t escenario = desc->GetEscenario();
    const Personaje* p = b->personaje;
    const Bicho* ventana = p->ventanaActual;
    // A character at a window is judged by where that window leads, and its own idEscenario is
    // then ignored; a window with no known destination refuses.
    if (ventana && ventana->tipo == TPB_VENTANA) {
        const Escenario* destino = DestinoVentana(ventana);
        if (!destino || destino->indice != escenario) return false;
    } else if (p->idEscenario == kSinEscenario) {
        // Only an unbound swimmer is stopped by an inaccessible base; a character already bound to
        // this scenario is not.
        if (b->tipoMotor == kEstadoNadando && (desc->flags & FACHADA_BASE_INACCESIBLE)) return false;
    } else if (p->idEscenario != escenario) {
        return false;
    }
    // Each facade flag needs its own option: 0x4 goes with 0x800 and 0x2 with 0x1000. A facade
    // with only 0x4 refuses a character holding only 0x1000.
    return ((desc->flags & 0x4) && (p->opcionesPaso & 0x800)) || ((desc->flags & 0x2) && (p->opcionesPaso & 0x1000));
}

bool TestObjetoParam(const DescFachada* desc, const Bicho* b) {
    if (!desc || !b || !b->personaje || !Capacidad(b, 82)) return false;
    const Personaje* p = b->personaje;
    // Neither the current window nor swimming is looked at here, and an unbound character passes
    // for any facade scenario.
    if (p->idEscenario != kSinEscenario && p->idEscenario != desc->GetId()) return false;
    return ((desc->flags & 0x4) && (p->opcionesPaso & 0x800)) || ((desc->flags & 0x2) && (p->opcionesPaso & 0x1000));
}

bool PuedeNarcotizar(const Bicho* a, const Bicho* b) {
    if (!a || !b || a == b) return false;
    // With two narcotics the first is taken as the narcotic and the second as the target, which
    // then matches no accepted kind, so the result is false.
    const Bicho* narcotico = a->tipo == kTipoNarcotico ? a : b->tipo == kTipoNarcotico ? b : nullptr;
    if (!narcotico) return false;
    const Bicho* otro = narcotico == a ? b : a;
    // A box without type data counts as usable, just like one whose flag A is 0.
    bool caja = otro->tipo == kTipoCajaBotellas && (!otro->datosTipo || otro->datosTipo->GetFlagA() == 0);
    const DatosEspecificos* d = narcotico->datosTipo;
    bool marcado = d && (d->GetFlagA() || d->GetFlagB());
    // With both flags clear, or no data, the narcotic works only on a box; either flag adds
    // bottles and dog food.
    if (!marcado) return caja;
    return otro->tipo == kTipoBotella || otro->tipo == kTipoComidaPerro || caja;
}
