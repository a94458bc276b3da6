// The entity's object in use, its approach to a target, whether it may get out, its contact
// with another entity and its approach distances.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"

namespace {

// Keeps the object an entity is using, brings the entity to a target and answers questions of
// reach, exit and distance. Doors learn of the start and end of use through events that carry the
// user. AcercaA notes the target as the reference, picks the passage point of a door or window,
// and reports true once the motor has arrived or when there is no motor. TestContacto builds on
// AlAlcanceDeManejo, testing the line between the two only when the other is within reach.
// Approach distances come from the character tables first, then from the entity type.
constexpr int32_t kEventoEmpiezaUso = 133;
constexpr int32_t kEventoTerminaUso = 134;
constexpr int32_t kEventoAcercandose = 75;

// A door and, for a double door, its paired door hear the event.
void AvisaPuerta(Bicho* puerta, int32_t evento, Bicho* usuario) {
    if (!puerta || puerta->tipo != TPB_PUERTA) return;
    puerta->NotifyEvento(evento, reinterpret_cast<intptr_t>(usuario));
    const auto* d = dynamic_cast<const DatosPuerta*>(puerta->datosTipo);
    // A door paired with itself is skipped here, or it would hear the event twice.
    if (d && d->gemela && d->gemela != puerta) d->gemela->NotifyEvento(evento, reinterpret_cast<intptr_t>(usuario));
}

bool IsPoligonoBorde(const PoligonoSuelo* p) { return p && (p->flags & 0x1); }

} // namespace

// The fields are written before the event goes out, so a door that asks for the user's object
// while handling it already gets the new one. The object held before receives no end event from
// here; ClearObjetoEnUso sends that.
void Bicho::SetObjetoEnUso(Bicho* b, uint32_t valor) {
    objetoEnUso = b;
    valorObjetoEnUso = valor;
    AvisaPuerta(b, kEventoEmpiezaUso, this);
}

void Bicho::ClearObjetoEnUso() {
    // Must come before the pointer is cleared, since the door to tell is found through it.
    AvisaPuerta(objetoEnUso, kEventoTerminaUso, this);
    objetoEnUso = nullptr;
    valorObjetoEnUso = 0;
}

Bicho* Bicho::GetObjetoEnUso(uint32_t* valor) const {
    if (valor) *valor = valorObjetoEnUso;
    return objetoEnUso;
}

void Bicho::SetReferencia1(Bicho* b) {
    if (!referencia || !b) return;
    referencia->bicho = b;
    // The reference now names an entity, so a floor polygon left from an earlier one is dropped.
    referencia->poligono = nullptr;
}

Bicho* Bicho::GetReferencia1() const { return referencia ? referencia->bicho : nullptr; }

// With a motor, each call sets the destination again and returns false until the motor's state is
// 2, so it can be called repeatedly until it returns true.
bool Bicho::AcercaA(Bicho* objetivo) {
    if (!objetivo) return false;
    SetReferencia1(objetivo);
    const float* punto = nullptr;
    PoligonoSuelo* pol = nullptr;
    uint32_t ang = 0;
    if (objetivo->tipo == TPB_VENTANA) {
        if (const auto* d = dynamic_cast<const DatosVentana*>(objetivo->datosTipo))
            punto = d->pos, pol = d->poligono, ang = d->angulo;
    } else if (objetivo->tipo == TPB_PUERTA) {
        if (const auto* d = dynamic_cast<const DatosPuerta*>(objetivo->datosTipo))
            punto = d->pos, pol = d->poligono, ang = d->angulo;
    }
    if (motor) {
        // A door or window without data of its expected type has no passage point and is
        // approached like any other target, at its own position with heading 0.
        if (punto)
            motor->SetDestino(pol, punto, ang, 1, 0);
        else
            motor->SetDestino(objetivo->poligono, objetivo->pos, 0, 1, 0);
        if (motor->GetEstado() != 2) return false;
    } else if (punto && pol && pol->sector) {
        // Without a motor the entity is put at the passage's point at once; any other target
        // leaves it where it stands.
        const float p[3] = {punto[0], punto[1], punto[2]};
        SetPosicion(pol->sector->GetIndice(), p, pol);
        angulo = ang;
    }
    // Reached only on success, so the target hears nothing while an ally is still on the way.
    if (bando == BANDO_ALIADO) objetivo->NotifyEvento(kEventoAcercandose, reinterpret_cast<intptr_t>(this));
    return true;
}

bool Bicho::CanSalir() const {
    if (!puedeSalir) return false;
    // Inside another entity, the floor that counts is the holder's.
    const PoligonoSuelo* suelo = dentroDe ? dentroDe->poligono : poligono;
    if (!suelo || (suelo->flags & PoligonoSuelo::kBloqueado)) return false;
    if (dentroDe)
        return dentroDe->tipo == TPB_ANIMAL || dentroDe->tipo == TPB_ASIENTO || dentroDe->tipo == TPB_ASIENTOESCONDITE;
    return !contenedor;
}

uint32_t Bicho::GetColorPunto() const {
    // Needs bit 0x80 together with either of the two lowest bits: 0x81 gives 7, while 0x80 alone
    // keeps the entity's own colour.
    if ((listasMundo & 0x80) && (listasMundo & 0x3) && tipo != TPB_PUERTA) return 7;
    return colorPunto;
}

// The test is not symmetric: this entity must have a cylinder, while the other may have a
// cylinder, a polygon or a point.
bool Bicho::AlAlcanceDeManejo(const Bicho* otro) const {
    if (!otro || !volumen || !otro->volumen || volumen->GetTipo() != VolColision::kCilindro) return false;
    if (otro->escenario != escenario || !g_Mundo || escenario < 0) return false;
    float d2 = 0;
    switch (otro->volumen->GetTipo()) {
        case VolColision::kCilindro:
            d2 = VolColision::DistanciaEntreCilindros2(volumen, pos, otro->volumen, otro->pos);
            break;
        case VolColision::kPoligono:
            d2 = VolColision::DistanciaPoligono2(volumen, pos, otro->volumen, otro->pos, otro->angulo);
            break;
        case VolColision::kPunto:
            d2 = VolColision::DistanciaCilindroPunto2(volumen, pos, otro->volumen, otro->pos);
            break;
        default: return false;
    }
    // Both sides are squared, which spares a root; a radius of 2 accepts squared distances up to
    // and including 4.
    return d2 <= radioManejo * radioManejo;
}

bool Bicho::TestContacto(const Bicho* otro) const {
    if (!AlAlcanceDeManejo(otro)) return false;
    // The segment ends at the other's centre: a moving character's own body, where he occupies the
    // floor, is what is touched, not something in the way.
    Bicho* propio = otro->motor ? const_cast<Bicho*>(otro) : nullptr;
    // The reach test has already made sure that the world exists and the index is not negative, so
    // the cast cannot wrap.
    const Sector* s = g_Mundo->GetSector(uint32_t(escenario));
    return s && s->TestSegmentoFiltro(pos, otro->pos, poligono, 100.0f, 100.0f, IsPoligonoBorde, propio, nullptr);
}

float Bicho::GetDistanciaAprox(int n) const {
    if (n < 1 || n > 8) return -1;
    // A character's own row wins over the type values below; n runs from 1 to 8 and the array from
    // 0, hence n - 1.
    if (const ParamsPersonaje* p = GetParamsPersonaje(this)) return p->distancias[n - 1];
    switch (tipo) {
        case TPB_PATRULLERO:
        case TPB_SOLDADO: return n == 8 ? 2.0f : 3.0f;
        case TPB_MORSA:
        case TPB_PINGUINO: return n == 8 ? -1.0f : 2.5f;
        // Distances 4 and 8 are 5, distance 5 is 9 and the other five are 15.
        case TPB_MUNECO: return n == 4 || n == 8 ? 5.0f : n == 5 ? 9.0f : 15.0f;
        case TPB_COCODRILO: return n == 8 ? -1.0f : 6.0f;
        default: return -1;
    }
}

float Bicho::GetDistanciaAproxAliado() const {
    // Either bit of 0x300 gives the ally's distance whatever the side; GetAlturaCaida uses the
    // same condition.
    if (bando == BANDO_ALIADO || (flagsControl & 0x300)) return 2;
    if (tipo == TPB_PATRULLERO || tipo == TPB_SOLDADO) return 2;
    return tipo == TPB_MUNECO ? 4.0f : -1.0f;
}

float Bicho::GetAlturaCaida() const {
    if (bando != BANDO_ALIADO && !(flagsControl & 0x300)) return -1;
    const FilaComando* f = GetFilaComando(this);
    // An entity that passes the test but has no row also gets -1, the same answer as one that
    // fails it.
    return f ? f->alturaCaida : -1.0f;
}
