// The walking actions.
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/GestorCursores.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// Bits of the player-unit record's situation word.
constexpr uint32_t kApuntandoPorTransfer = 1u << 12;
// Five bits, 8 to 11 and 31, tested together with &, so a single one of them is enough. Bit 12,
// tested on its own, lies outside this mask.
constexpr uint32_t kAsomado = 0x80000f00u;
constexpr uint32_t kEscondido = 1u << 18;
constexpr uint32_t kEnHoyo = 1u << 19;
// The modes word's swimming bit.
constexpr uint32_t kPuedeNadar = 1u << 2;
// A floor polygon that is an automatic passage, and a wall edge one can stick to.
constexpr uint32_t kPasoAutomatico = 1u << 23;
constexpr uint32_t kParedPegable = 0x1000000u;
// A crowd character posted at a corner.
constexpr uint32_t kApostado = 1u << 19;

// A null character or one without a player-unit record reads as 0, so the situation tests built on
// this fail and the code falls through to the plain walk cases.
uint32_t Situacion(const Bicho* b) { return b && b->interfaz ? b->interfaz->p.flagsSituacion : 0; }

bool PuedeNadar(const Bicho* b) { return b && b->interfaz && (b->interfaz->p.flagsModos & kPuedeNadar); }

bool IsAgua(const PoligonoSuelo* p) { return p && p->IsAguaProfunda(); }

Bicho* EsconditeDelDueno(const Bicho* b) { return b && b->interfaz ? b->interfaz->escondite : nullptr; }

// A polygon inside one of the mission's marked zones of kind 0.
bool IsZonaHuida(const PoligonoSuelo* p) {
    // Each link may be missing; a null world, mission, zone list, marked list or polygon makes the
    // answer false. The dog's GetCursor relies on this, as it asks before it has checked its
    // polygon for null.
    const Mision* m = g_Mundo ? g_Mundo->mision : nullptr;
    const ListaZonasMapa* zonas = m ? m->GetZonas() : nullptr;
    const ListaZonasHuida* marcadas = m ? m->GetZonasMarcadas() : nullptr;
    return p && zonas && marcadas && marcadas->TestTipo(*zonas, p, 0);
}

// The located point: x, y, z and the floor polygon.
void PuntoLocalizado(Orden& o, const float p[3], PoligonoSuelo* pol) {
    // Parameter slots are byte offsets four apart: three floats at 0, 4 and 8, then the polygon
    // reference at 12. The wall orders use another layout, with the edge at 0 and everything else
    // one slot further on.
    o.SetFloat(0, p[0]);
    o.SetFloat(4, p[1]);
    o.SetFloat(8, p[2]);
    o.SetRef(12, pol);
}

// Scales radians by 2^31 / pi, so half a turn is just under 2^31 and the sign follows dy. For
// example dx = 0, dy = 1 gives about 2^30, and dx = 0, dy = -1 about -2^30. Going through int64
// keeps the conversion from double in range before the value is cut to 32 bits.
int32_t AnguloBinario(float dx, float dy) {
    const double a = std::atan2(double(dy), double(dx)) * 2147483648.0 * 0.31830987732601135;
    return int32_t(uint32_t(int64_t(a)));
}

bool EstadoDeAndar(uint32_t e) {
    switch (e) {
        case FST_ANDANDO:
        case FST_AGACHADO:
        case FST_PEGADO_PARED:
        case FST_ARRODILLADO:
        case FST_TUMBADO:
        case FST_VENTANA_ABAJO:
        case FST_VENTANA_LATERAL:
        case FST_PASANDO_CANALON:
        case FST_PARAPETADO_LATERAL:
        case FST_PARAPETADO_ABAJO:
        case FST_LLEVANDO_ALGO:
        case FST_VIGILANDO_VENTANA:
        case FST_SUJETANDO_GANCHO: return true;
        default: return false;
    }
}

// States in which no stop order is given; the dog is stopped while in a parachute.
bool SinParada(uint32_t e, bool paracaidas) {
    if (e == FST_CAYENDO || e == FST_SALTANDO_VALLA || e == FST_ENCARAMANDOSE || e == FST_SALTANDO_TRANSFER ||
        e == FST_SALTANDO)
        return true;
    // An inclusive range, 30 to 34, so it also covers 31 to 33, which the enum leaves unnamed.
    // Renumbering the states would change what it catches.
    if (e >= FST_ESCALANDO_MURO && e <= FST_SALIENDO_HABITACULO) return true;
    return paracaidas && e == FST_EN_PARACAIDAS;
}

bool EsBotonIr(const MensajeRaton& m) {
    const uint32_t c = m.GetCodigo();
    return c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble;
}

} // namespace

// A linear, case-sensitive search in which the first match wins; entries without a name are
// skipped. Since 0 is also a valid index, a caller can't tell a missing name from the first
// cursor.
int32_t IndiceCursor(const char* nombre) {
    for (int32_t i = 0; i < kNumCursores; i++)
        if (const char* n = GetNombreCursor(i); n && std::strcmp(n, nombre) == 0) return i;
    return 0;
}

int32_t CursorTipoPuerta(int32_t tipo, bool usable, const char* otro) {
    switch (tipo) {
        case 0: return IndiceCursor(usable ? "Puerta1" : "PuertaC");
        case 1: return IndiceCursor(usable ? "VehicuA0" : "NVehicuA");
        // Only the usable passage has a cursor of its own. With tipo 2, usable false and otro
        // "NFlecha", the result is the index of "NFlecha"; the default case ignores usable
        // altogether.
        case 2: return IndiceCursor(usable ? "Paso0" : otro);
        case 3:
        case 6: return IndiceCursor(usable ? "Agujero0" : "NAgujero0");
        case 4: return IndiceCursor(usable ? "Vehicai0" : "NVehicai");
        default: return IndiceCursor(otro);
    }
}

int32_t AIIrAPunto::AnguloSalida(const Bicho* escondite, const InfoPuntero& info) {
    if (!escondite) return 0;
    Vec3 p{info.mundo[0], info.mundo[1], info.mundo[2]};
    // The pointer's world point lies on whatever is under the pointer, perhaps at another height
    // than the hiding place. Projecting the screen point back at the hiding place's z makes the
    // angle match the direction seen on screen. Without a projection the world point is used as it
    // is.
    if (info.proyeccion) info.proyeccion->Desproyecta(p, Vec2{info.pantalla[0], info.pantalla[1]}, escondite->pos[2]);
    return AnguloBinario(p.x - escondite->pos[0], p.y - escondite->pos[1]);
}

int32_t AIIrAPunto::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return 0;
    // Tested before the floor, because a click from a hiding place leaves it even when there is no
    // polygon under the pointer. OnRaton tests in the same order.
    if (Situacion(dueno) & kEscondido) return IndiceCursor("SalEsc0");
    const PoligonoSuelo* p = info.poligono;
    // No floor under the pointer: a click there walks nowhere.
    if (!p) return IndiceCursor("NFlecha");
    if (p->flags & kPasoAutomatico) return IndiceCursor("Paso0");
    if (IsZonaHuida(p)) return IndiceCursor("Escape");
    // The same three conditions under which OnRaton gives V_NADA_A_PUNTO; change both together or
    // the cursor will promise another order than the click gives.
    if (IsAgua(p) && PuedeNadar(dueno) && dueno->tipoMotor != FST_LLEVANDO_ALGO) return IndiceCursor("Nadar0");
    return 0;
}

int32_t AIIrAPunto::GetOrdenParada(const Bicho* dueno, const InfoPuntero* info, Orden& o) {
    if (!dueno) return 0;
    const uint32_t e = dueno->tipoMotor;
    // OnRaton lets none of these states through, so this matters for calls that reach this
    // function directly. Past this point a type is always set, and the result is not 0.
    if (SinParada(e, true)) return 0;
    const uint32_t s = Situacion(dueno);
    const Bicho* escondite = EsconditeDelDueno(dueno);
    // The first match wins, so the order is a priority: an owner who is both leaning out and
    // hidden first stops leaning, and a further stop is needed to leave the hiding place.
    if (s & kApuntandoPorTransfer)
        o.tipo = V_DEJA_DE_APUNTAR_POR_TRANSFER;
    else if (s & kAsomado)
        o.tipo = V_DEJA_DE_ASOMARTE;
    else if (e == FST_PASANDO_CANALON)
        o.tipo = V_DEJA_CANALON;
    else if (s & kEscondido) {
        // The exit angle only makes sense when the pointer and the hiding place share a scenario;
        // otherwise, or without pointer data, the plain exit order is given.
        if (info && escondite && info->escenario == escondite->escenario) {
            o.tipo = V_SAL_DEL_ESCONDITE_CON_ANGULO;
            o.SetPalabra(0, AnguloSalida(escondite, *info));
        } else
            o.tipo = V_SAL_DEL_ESCONDITE;
    } else if (s & kEnHoyo)
        o.tipo = V_SAL_DEL_HOYO;
    else if (e == FST_PEGADO_PARED && IsMoviendose(dueno))
        o.tipo = V_DESPEGATE_DE_PARED;
    else
        o.tipo = V_DEJA_DE_IR;
    return o.tipo;
}

void AIIrAPunto::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // Nothing is ordered, not even a stop, outside the walking states or while the owner is using
    // an access.
    if (!dueno || !EstadoDeAndar(dueno->tipoMotor) || dueno->GetAccesoEnUso()) return;
    Orden o;
    if (m.GetCodigo() == MensajeRaton::kDerechoSoltado) {
        if (GetOrdenParada(dueno, m.info, o)) EnviaOrdenAPanel(o, 0);
        return;
    }
    if (!EsBotonIr(m) || !m.info) return;
    const InfoPuntero& info = *m.info;
    // valor carries the kind of click: 1 for a double click, 0 for a single one.
    o.valor = m.GetCodigo() == MensajeRaton::kIzquierdoDoble ? 1 : 0;
    const uint32_t e = dueno->tipoMotor;
    PoligonoSuelo* p = info.poligono;
    if (Situacion(dueno) & kEscondido) {
        const Bicho* escondite = EsconditeDelDueno(dueno);
        if (escondite && info.escenario == escondite->escenario) {
            o.tipo = V_SAL_DEL_ESCONDITE_CON_ANGULO;
            o.SetPalabra(0, AnguloSalida(escondite, info));
        } else
            o.tipo = V_SAL_DEL_ESCONDITE;
    } else if (GetIndiceComando(dueno) != GetIndiceComandoToken("RARUVU") && p && info.arista &&
               (info.arista->flags & kParedPegable) && info.arista->poligono &&
               !(info.arista->poligono->flags & kPasoAutomatico) && (e == FST_ANDANDO || e == FST_PEGADO_PARED)) {
        // From ANDANDO the order is to stick to the wall. When already on one, an edge of the same
        // cadena means moving along it and a different one means changing wall; an unknown current
        // wall counts as different.
        const AristaPoligono* pared = dueno->interfaz ? dueno->interfaz->paredActual : nullptr;
        if (e == FST_ANDANDO)
            o.tipo = V_PEGATE_A_PARED;
        else
            o.tipo = pared && pared->cadena == info.arista->cadena ? V_VES_SOBRE_PARED : V_CAMBIA_DE_PARED;
        o.SetRef(0, info.arista);
        o.SetFloat(4, info.mundo[0]);
        o.SetFloat(8, info.mundo[1]);
        o.SetFloat(12, info.mundo[2]);
        o.SetRef(16, p);
    } else if (p) {
        if (IsAgua(p) && PuedeNadar(dueno) && e != FST_LLEVANDO_ALGO)
            o.tipo = V_NADA_A_PUNTO;
        else
            o.tipo = e == FST_PEGADO_PARED ? V_DESPEGATE_DE_PARED : V_VETE_A_PUNTO;
        PuntoLocalizado(o, info.mundo, p);
    }
    // With no floor under the pointer and the owner not hidden, no branch has filled the order,
    // and it goes out with the type it was constructed with.
    EnviaOrdenAPanel(o, 0);
}

bool AIIrAPuntoPerro::IsCercaDeDueno(const Bicho* perro) {
    const Bicho* dueno = perro && perro->interfaz ? perro->interfaz->duenoPerro : nullptr;
    if (!perro || !dueno) return true;
    if (dueno->escenario != perro->escenario) return false;
    const float dx = dueno->pos[0] - perro->pos[0], dy = dueno->pos[1] - perro->pos[1];
    const float dz = dueno->pos[2] - perro->pos[2];
    // Squared lengths are compared, which avoids a root; the limit is 90000 and is included. An
    // offset of (200, 200, 100) gives 40000 + 40000 + 10000 = 90000 and still counts as near.
    return dx * dx + dy * dy + dz * dz <= kRadioDueno * kRadioDueno;
}

namespace {

// Whether the point lies within 300 units of the dog's owner; true without owner.
bool CercaDelDueno(const Bicho* perro, const float p[3]) {
    // Measures from the owner to the clicked point, not to the dog. With the owner at x = 0 and
    // the dog at 250, a click at x = 320 gives 102400, over 90000, and is refused although the dog
    // itself is near.
    const Bicho* dueno = perro && perro->interfaz ? perro->interfaz->duenoPerro : nullptr;
    if (!dueno) return true;
    const float dx = p[0] - dueno->pos[0], dy = p[1] - dueno->pos[1], dz = p[2] - dueno->pos[2];
    return dx * dx + dy * dy + dz * dz <= AIIrAPuntoPerro::kRadioDueno * AIIrAPuntoPerro::kRadioDueno;
}

void SalDelEsconditePerro(const Bicho* perro, const InfoPuntero* info, Orden& o) {
    const Bicho* escondite = EsconditeDelDueno(perro);
    // Unlike the walk on foot, this asks for the same sector rather than the same scenario, and
    // takes the angle from the pointer's world point without projecting it back.
    if (info && info->poligono && escondite && MismoSector(info->poligono, escondite->poligono)) {
        o.tipo = V_SAL_DEL_ESCONDITE_CON_ANGULO;
        o.SetPalabra(0, AnguloBinario(info->mundo[0] - escondite->pos[0], info->mundo[1] - escondite->pos[1]));
    } else
        o.tipo = V_SAL_DEL_ESCONDITE;
}

} // namespace

int32_t AIIrAPuntoPerro::GetCursor(const InfoPuntero& info, Bicho* perro) {
    if (!perro) return IndiceCursor("NFlecha");
    if (!IsCercaDeDueno(perro)) return IndiceCursor("VolverConDueno");
    if (Situacion(perro) & kEscondido) return IndiceCursor("SalEsc0");
    const PoligonoSuelo* p = info.poligono;
    if (p && (p->flags & kPasoAutomatico)) return IndiceCursor("Paso0");
    if (IsZonaHuida(p)) return IndiceCursor("Escape");
    if (!p || !CercaDelDueno(perro, info.mundo)) return IndiceCursor("NFlecha");
    if (p->tipoSuelo == 2 && PuedeNadar(perro)) return IndiceCursor("Nadar0");
    return 0;
}

void AIIrAPuntoPerro::OnRaton(const MensajeRaton& m, Bicho* perro) {
    if (!perro) return;
    const uint32_t e = perro->tipoMotor;
    // The dog obeys in the walking states except SUJETANDO_GANCHO, and also while swimming, which
    // EstadoDeAndar does not include.
    if ((!EstadoDeAndar(e) || e == FST_SUJETANDO_GANCHO) && e != FST_NADANDO) return;
    const bool escondido = Situacion(perro) & kEscondido;
    Orden o;
    if (m.GetCodigo() == MensajeRaton::kDerechoSoltado) {
        if (SinParada(e, false)) return;
        // Starts from the plain stop and lets later lines replace it: swimming gives V_PARA_NADAR,
        // and hiding gives an exit order. A hidden dog without pointer data keeps V_DEJA_DE_IR.
        o.tipo = V_DEJA_DE_IR;
        if (!escondido && e == FST_NADANDO) o.tipo = V_PARA_NADAR;
        if (escondido && m.info) SalDelEsconditePerro(perro, m.info, o);
        EnviaOrdenAPanel(o, 0);
        return;
    }
    if (!EsBotonIr(m)) return;
    o.valor = m.GetCodigo() == MensajeRaton::kIzquierdoDoble ? 1 : 0;
    if (escondido) {
        SalDelEsconditePerro(perro, m.info, o);
    } else if (!IsCercaDeDueno(perro)) {
        o.tipo = V_VUELVE_CON_DUENO;
        // Reading interfaz without a check is sound here: IsCercaDeDueno returns false only when
        // the record and the owner both exist. valor is then 1 whatever the click, as for a double
        // click.
        o.SetRef(0, perro->interfaz->duenoPerro);
        o.valor = 1;
    } else if (m.info && m.info->poligono) {
        const InfoPuntero& info = *m.info;
        const bool cerca = CercaDelDueno(perro, info.mundo);
        if (IsAgua(info.poligono) && cerca && PuedeNadar(perro))
            o.tipo = V_NADA_A_PUNTO;
        else if ((info.poligono->flags & PoligonoSuelo::kTransitable) && cerca)
            o.tipo = e == FST_NADANDO ? V_SAL_DEL_AGUA_EN_PUNTO : V_VETE_A_PUNTO;
        // The type is still unset when the point is beyond the owner's radius or the polygon is
        // neither swimmable nor walkable; the point is then left out of the order.
        if (o.tipo) PuntoLocalizado(o, info.mundo, info.poligono);
    }
    EnviaOrdenAPanel(o, 0);
}

void AIAndar::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    Orden o;
    if (m.GetCodigo() == MensajeRaton::kDerechoSoltado) {
        // A posted character must leave his post, so the right button gives that order in place of
        // the plain stop.
        o.tipo = (dueno->flagsEstado & kApostado) ? V_DESAPOSTATE : V_DEJA_DE_IR;
    } else if (EsBotonIr(m) && m.info && m.info->poligono) {
        o.tipo = V_VETE_A_PUNTO;
        o.valor = m.GetCodigo() == MensajeRaton::kIzquierdoDoble ? 1 : 0;
        PuntoLocalizado(o, m.info->mundo, m.info->poligono);
    }
    EnviaOrdenAPanel(o, 0);
}

int AIAndar::Serializa(int grabar, StreamGrabacion* s) {
    // The base runs first because inicializada is tested right after it; an action that is not
    // initialised stores no word of its own. The result is 1 only when the stream reports an
    // error.
    AccionInterfaz::Serializa(grabar, s);
    if (!s || !inicializada) return 0;
    if (!grabar) palabra = 0;
    s->SerializaInt32(grabar, palabra);
    return s->HayError() ? 1 : 0;
}
