// The driving, climbing and swimming actions.
#include "Pantalla/AccionesInterfaz/AccionesDesplazar.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Comportamientos/ComporAscensor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "utils/StreamGrabacion.h"

namespace {

// A compartment that steers by its own motor: the cursor shows the vehicle's heading.
constexpr uint32_t kHabDireccionPropia = 1u << 5;

// Same layout as a walk order: x, y, z at 0, 4 and 8, the polygon at 12. It does not check the
// polygon, so the caller does.
void PuntoDelPuntero(Orden& o, const InfoPuntero& info) {
    o.SetFloat(0, info.mundo[0]);
    o.SetFloat(4, info.mundo[1]);
    o.SetFloat(8, info.mundo[2]);
    o.SetRef(12, info.poligono);
}

bool EsClicIr(const MensajeRaton& m) {
    const uint32_t c = m.GetCodigo();
    return c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble;
}

int32_t Modificador(const MensajeRaton& m) { return m.GetCodigo() == MensajeRaton::kIzquierdoDoble ? 1 : 0; }

// Null both for a character that is inside nothing and for a host without a compartment, so
// callers need a single check.
const Habitaculo* HabitaculoAnfitrion(const Bicho* b) { return b && b->dentroDe ? b->dentroDe->habitaculo : nullptr; }

// Goes by the kind of the host's compartment, whereas RegistroAscensor goes by the host's entity
// type.
bool EnAscensor(const Bicho* b) {
    const Habitaculo* h = HabitaculoAnfitrion(b);
    return h && h->tipo == HAB_ASCENSOR;
}

// The record of the lift the character rides; null for any other host.
const DatosAscensor* RegistroAscensor(const Bicho* b) {
    const Bicho* a = b ? b->dentroDe : nullptr;
    if (!a || (a->tipo != ComporAscensor::kTipo && a->tipo != ComporAscensor::kTipoInterescenarios)) return nullptr;
    return dynamic_cast<const DatosAscensor*>(a->datosTipo);
}

} // namespace

int32_t AIConducir::GetCursor(const InfoPuntero&, Bicho* dueno) {
    const Habitaculo* h = HabitaculoAnfitrion(dueno);
    // A balloon gets this cursor even without the capability bit; any other vehicle shows the
    // stored cursor field.
    if (h && ((h->capacidades & kHabDireccionPropia) || h->tipo == HAB_GLOBO)) return IndiceCursor("CondVA0");
    return cursor;
}

// The stop order goes out on every right release, without asking whether the vehicle moves. A
// press off the floor sends an order without a type.
void AIConducir::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    Orden o;
    if (m.GetCodigo() == MensajeRaton::kDerechoSoltado)
        o.tipo = ordenParar;
    else if (EsClicIr(m) && m.info && m.info->poligono) {
        o.tipo = ordenConducir;
        o.valor = Modificador(m);
        PuntoDelPuntero(o, *m.info);
    }
    EnviaOrdenAPanel(o, 0);
}

// The right button ends the action only for the one at the controls. A passenger, an empty
// driver's seat or no host at all gives false.
bool AIConducir::TerminaConBotonDerecho(const Bicho* dueno) const {
    const Habitaculo* h = HabitaculoAnfitrion(dueno);
    const OcupanteHabitaculo* c = h ? h->GetConductor() : nullptr;
    return c && c->bicho == dueno;
}

int AIConducir::Serializa(int grabar, StreamGrabacion* s) {
    AccionInterfaz::Serializa(grabar, s);
    // The base call above must come first; an action that is not initialised then reads or writes
    // nothing more.
    if (!s || !inicializada) return 0;
    if (!grabar) {
        cursor = ordenConducir = ordenParar = 0;
        mascaraObjetivo = 0;
        botonDerecho = 0;
    }
    // One sequence serves both directions, so a new or moved field changes the saved format.
    s->SerializaInt32(grabar, cursor);
    s->SerializaInt32(grabar, ordenConducir);
    s->SerializaInt32(grabar, ordenParar);
    s->SerializaUint32(grabar, mascaraObjetivo);
    s->SerializaUint8(grabar, botonDerecho);
    return s->HayError() ? 1 : 0;
}

// Screen y grows downwards, so a point projected at y 240 with the pointer at 200 gives true: the
// pointer is above it. Equal heights also count as above, and without a projection the answer is
// false.
bool AIEscalar::IsEncima(const InfoPuntero& info, const float punto[3]) {
    if (!info.proyeccion) return false;
    Vec2 p;
    info.proyeccion->Proyecta(p, Vec3{punto[0], punto[1], punto[2]});
    return p.y >= info.pantalla[1];
}

int32_t AIEscalar::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    if (!dueno) return 0;
    if (EnAscensor(dueno))
        if (const auto* d = dynamic_cast<const DatosAscensor*>(dueno->dentroDe->datosTipo)) {
            // A lift in motion shows cursor 0, whatever the pointer is over.
            if (d->moviendose) return 0;
            // A lift with one way open fixes the cursor; only one that can go both ways falls
            // through to the pointer test.
            if (!d->puedeBajar) return IndiceCursor("Arriba");
            if (!d->puedeSubir) return IndiceCursor("Abajo");
        }
    if (!info.poligono || !info.proyeccion) return 0;
    // Inside a host the host's position is the reference, not the rider's own.
    const float* ref = dueno->dentroDe ? dueno->dentroDe->pos : dueno->pos;
    return IndiceCursor(IsEncima(info, ref) ? "Arriba" : "Abajo");
}

void AIEscalar::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    // A motor that is not selectable makes the action ignore the event entirely; a character with
    // no motor passes.
    if (!m.info || !dueno || (dueno->motor && !dueno->motor->IsSeleccionable())) return;
    const uint32_t e = dueno->tipoMotor;
    Orden o;
    if (m.GetCodigo() == MensajeRaton::kDerechoSoltado) {
        // The ladder pause needs the climbing state and a motor that actually holds a ladder.
        if (e == FST_ESCALANDO && dueno->motor && dueno->motor->GetEscala())
            o.tipo = V_PAUSA_ESCALADA;
        else
            o.tipo = e == FST_TREPANDO_GARFIO ? V_PAUSA_ESCALADA_GARFIO : V_PAUSA_ESCALADA_POSTE;
        EnviaOrdenAPanel(o, 0);
        return;
    }
    // From here on only presses in one of the listed motor states count; anything else returns
    // without sending an order.
    if (!EsClicIr(m)) return;
    if (e != FST_ESCALANDO && e != FST_ENHABITACULO && e != FST_TREPANDO && e != FST_ESCALANDO_MURO &&
        e != FST_TREPANDO_GARFIO)
        return;
    // A lift that can go one way only goes that way, wherever the pointer is.
    const DatosAscensor* l = RegistroAscensor(dueno);
    // With no lift record, or a lift open both ways, the pointer's height decides. If there is no
    // projection to measure it, nothing is sent.
    bool sube;
    if (l && l->puedeSubir && !l->puedeBajar)
        sube = true;
    else if (l && l->puedeBajar && !l->puedeSubir)
        sube = false;
    else if (m.info->proyeccion)
        sube = IsEncima(*m.info, dueno->pos);
    else
        return;
    // Being inside something outranks the motor state, so this test must come first. A host that
    // is not a lift gets type 0.
    if (dueno->dentroDe)
        o.tipo = EnAscensor(dueno) ? (sube ? V_SUBE_ASCENSOR : V_BAJA_ASCENSOR) : 0;
    else if (e == FST_ESCALANDO)
        o.tipo = sube ? V_SUBE_ESCALA : V_BAJA_ESCALA;
    else if (e == FST_TREPANDO)
        o.tipo = sube ? V_SUBE_POSTE : V_BAJA_POSTE;
    else if (e == FST_ESCALANDO_MURO)
        o.tipo = sube ? V_SUBE_MURO : V_BAJA_MURO;
    else if (e == FST_TREPANDO_GARFIO)
        o.tipo = sube ? V_SUBE_GARFIO : V_BAJA_GARFIO;
    o.valor = Modificador(m);
    EnviaOrdenAPanel(o, 0);
}

int32_t AINadarAPunto::GetCursor(const InfoPuntero& info, Bicho*) {
    // Only deep water has a cursor here; other ground and no polygon both give 0.
    return info.poligono && info.poligono->IsAguaProfunda() ? IndiceCursor("Nadar0") : 0;
}

void AINadarAPunto::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (!dueno) return;
    Orden o;
    if (m.GetCodigo() == MensajeRaton::kDerechoSoltado)
        o.tipo = V_PARA_NADAR;
    else if (EsClicIr(m) && m.info && m.info->poligono) {
        const InfoPuntero& info = *m.info;
        PoligonoSuelo* p = info.poligono;
        // Starts as the pointer's point. The adjustment replaces p and punto together, so the
        // order never pairs a point with the wrong polygon.
        float punto[3] = {info.mundo[0], info.mundo[1], info.mundo[2]};
        // Land that is not walkable: the nearest walkable floor instead.
        if (!p->IsAguaProfunda() && !p->IsTransitable() &&
            !PoligonoSuelo::AjustaPosicionTransitable(info.mundo, info.poligono, &p, punto))
            p = nullptr;
        // Deep water means swimming on, walkable floor means leaving the water there. A failed
        // adjustment has set p to null, so neither applies.
        if (p && p->IsAguaProfunda())
            o.tipo = V_NADA_A_PUNTO;
        else if (p && p->IsTransitable())
            o.tipo = V_SAL_DEL_AGUA_EN_PUNTO;
        // The point sent is the adjusted one, which may differ from where the player clicked.
        if (o.tipo) {
            o.valor = Modificador(m);
            o.SetFloat(0, punto[0]);
            o.SetFloat(4, punto[1]);
            o.SetFloat(8, punto[2]);
            o.SetRef(12, p);
        }
    }
    // Reached even when no destination was found; the panel then gets an order without a type.
    EnviaOrdenAPanel(o, 0);
}
