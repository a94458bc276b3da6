// The motor base: attaching, the per-tick lists, direct control, the push pass and the saved form.
#include "Juego/Motores/Motor.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/ZonaAvisoAtropello.h"
#include "Juego/Motores/ZonaForma.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kEventoDestruido = 5;
constexpr int32_t kPlantillaChoque = 10;
constexpr uint32_t kMovido = 0x4000;
// Static storage, so the pointer handed out by GetVectorVelocidad stays valid after the call
// returns.
const float kVectorCero[3] = {};

// Each saved reference list: int32 count, then that many entity references.
int SerializaListaBichos(int grabar, std::vector<Bicho*>& lista, StreamGrabacion* s) {
    // On saving n is the size to write; on loading the read replaces it, so the size taken here
    // does not matter.
    int32_t n = int32_t(lista.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    // Each reference takes at least its 4-byte length.
    if (!grabar && (n < 0 || n > s->GetRestante() / 4)) {
        // A count is refused before anything is allocated for it: with 40 bytes left, 10
        // references pass and 11 stop the load here with the list still untouched.
        s->MarcaError("contact count past the end of the block");
        return 1;
    }
    if (!grabar) lista.clear();
    for (int32_t i = 0; i < n; i++) {
        // On loading the pointer starts null and the reference call fills it; it joins the list
        // only after that call succeeds, so a failure leaves just the entries already read.
        Bicho* b = grabar ? lista[size_t(i)] : nullptr;
        if (SerializaRefBicho(grabar, b, s)) return 1;
        if (!grabar) lista.push_back(b);
    }
    return 0;
}

// The velocity's bearing and the bearing between two points, for the destruction test.
bool DestruccionEnRumbo(const float* velocidad, const float* desde, const float* hacia) {
    // Both bearings come from the same function, so only their difference counts. A velocity of
    // (1, 0) and a target at offset (5, 5) differ by 45 degrees, 0x20000000, and pass; a target
    // exactly 90 degrees to the side fails because the comparison is strict.
    const uint32_t direccion = RumboDe(velocidad[0], velocidad[1]);
    const uint32_t rumbo = RumboDe(hacia[0] - desde[0], hacia[1] - desde[1]);
    return DifAngulo(direccion, rumbo) < 0x40000000u; // 90 degrees
}

} // namespace

uint32_t GetTickJuego() { return g_Mundo ? g_Mundo->tickJuego : 0; }
int32_t GetEstampaColision() { return g_Mundo ? g_Mundo->estampaColision : 0; }
int32_t AvanzaEstampaColision() {
    if (!g_Mundo) return 0;
    // The sum is done unsigned so that the stamp wraps round at the top of its range instead of
    // overflowing a signed integer, which is undefined in C++.
    g_Mundo->estampaColision = int32_t(uint32_t(g_Mundo->estampaColision) + 1u);
    return g_Mundo->estampaColision;
}

// Room for the usual contacts of a tick, so that a steady tick does not grow them.
Motor::Motor() {
    // clear() keeps a vector's capacity, so this one reservation goes on serving after the lists
    // are emptied in each tick.
    contactosA.reserve(kContactosReservados);
    contactosB.reserve(kContactosReservados);
}

Motor::~Motor() {
    if (cargado) {
        LiberaZonas();
        contactosA.clear();
        contactosB.clear();
        VaciaVolumenesEspeciales();
        cargado = 0;
    }
    // The list is empty after its first clearing, so this second call has nothing to delete for a
    // loaded motor; it serves the one whose cargado is already 0.
    VaciaVolumenesEspeciales();
}

void Motor::SetPareja(Bicho* b) {
    // The old link is undone before a new one is made, and a null argument stops there, which is
    // how the partner is cleared.
    RefSegura::Reset(&pareja);
    if (b) RefSegura::Link(&pareja, b, b->GetAncla());
}

void Motor::LiberaZonas() {
    // The flag, not the pointer, marks ownership. Code that stores zones must set kZonasAviso too,
    // or they are dropped here without being deleted.
    if (flags & kZonasAviso) delete zonasAviso;
    zonasAviso = nullptr;
    flags &= ~kZonasAviso;
}

void Motor::VaciaVolumenesEspeciales() {
    // A loaded save is the only thing that fills the list, so the motor owns those records.
    for (ZonaForma* z : volumenesEspeciales) delete z;
    // Emptied right after the deletes, so that calling this twice in a row cannot free a record
    // twice.
    volumenesEspeciales.clear();
}

void Motor::VaciaListasTick() {
    impactos.clear();
    contactosA.clear();
    contactosB.clear();
    VaciaVolumenesEspeciales();
}

void Motor::ResetEstado() {
    // Must come before flags is zeroed below: LiberaZonas reads kZonasAviso to decide whether to
    // delete the zones.
    LiberaZonas();
    estado = ESTADO_INACTIVO;
    tipoMotor = 0;
    flags = 0;
    limiteAltura1 = limiteAltura2 = 1e-6f;
    cuentaAtras = 0;
    std::memset(posAnterior, 0, sizeof posAnterior);
    std::memset(posActual, 0, sizeof posActual);
    destruible = destruye = atropellaSiempre = 0;
    dueno = nullptr;
    filtroPoligono = nullptr;
    ultimoEmpuje = kUltimoEmpujeInicial;
    // This also deletes the special volumes, so no pointer taken from that list may be used after
    // a reset. The reset leaves cargado, pareja and derribaAlEmpujar as they were.
    VaciaListasTick();
    flagsDirectosAnt = flagsDirectos = 0;
    tickCambioAnt = tickCambio = 0;
    giroSostenido = 0;
    cuentaGiro = 0;
}

void Motor::ReleaseColision() {
    // Unlike the per-tick emptying, this leaves impactos alone and frees the warning zones.
    LiberaZonas();
    contactosA.clear();
    contactosB.clear();
    VaciaVolumenesEspeciales();
}

int Motor::Init(NodoMsb* nodo, Bicho* b) {
    // Attaching comes first because it resets the flags, the zones and both collision bytes;
    // anything read from the node earlier would be lost.
    const int r = SetBicho(b);
    if (r == 0 && nodo) {
        auto* z = new ZonaAvisoAtropello();
        // Load answers 0 on success. The zones and their flag are stored together only then,
        // otherwise the object is deleted and zonasAviso stays null.
        if (z->Load(nodo) == 0) {
            zonasAviso = z;
            flags |= kZonasAviso;
        } else {
            delete z;
        }
    }
    // Only a tag value of exactly 1 turns these bytes on; a missing node or a missing tag gives 0.
    destruye = nodo && nodo->GetIntTag("DESTRUYE_POR_COLISION", 0) == 1;
    destruible = nodo && nodo->GetIntTag("DESTRUIBLE_POR_COLISION", 0) == 1;
    return r;
}

int Motor::SetBicho(Bicho* b) {
    // Release runs while dueno still names the previous owner; ResetEstado then forgets it. With a
    // null entity the motor ends here, reset and detached.
    Release();
    ResetEstado();
    if (!b) return 1;
    estado = ESTADO_INACTIVO;
    dueno = b;
    if (b->poligono) {
        // Both positions start at the same place, so the distance between them is zero until the
        // owner moves. Without a floor polygon they keep the zeros of the reset.
        std::memcpy(posAnterior, b->pos, sizeof posAnterior);
        std::memcpy(posActual, b->pos, sizeof posActual);
    }
    cargado = 1;
    return 0;
}

int Motor::Release() {
    // A repeated release does nothing and still answers 0. The owner pointer survives a release;
    // ResetEstado is what clears it.
    if (!cargado) return 0;
    ReleaseColision();
    cargado = 0;
    return 0;
}

void Motor::Tick() {
    if (dueno && dueno->poligono) {
        // The old current position has to be saved before it is overwritten. While the owner has
        // no polygon both stay frozen at their last values.
        std::memcpy(posAnterior, posActual, sizeof posAnterior);
        std::memcpy(posActual, dueno->pos, sizeof posActual);
    }
    if (cuentaAtras > 0) cuentaAtras--;
    // Contacts and impacts therefore last from the moment they are added until the next Tick, and
    // must be read within that span.
    VaciaListasTick();
    if (dueno && dueno->animador) dueno->animador->SetModeloEnAgua(GetMarcaAnimador());
    // SetFlagsMovimiento sets the counter to 2: the first Tick brings it to 1, the second to 0,
    // which ends the held turn unless another turn order renewed it. The test above zero keeps the
    // unsigned counter from wrapping.
    if ((flags & kControlDirecto) && cuentaGiro > 0 && --cuentaGiro == 0) giroSostenido = 0;
}

void Motor::AddContactoA(Bicho* b) {
    // An entity of a higher collision type than the owner is not recorded: with an owner of type
    // 2, type 3 is dropped and type 2 kept. Without an owner there is no comparison, and repeated
    // entities are not filtered out.
    if (!b || (dueno && dueno->tipoColision < b->tipoColision)) return;
    contactosA.push_back(b);
}

void Motor::AddContactoB(Bicho* b) {
    // Same acceptance rule as AddContactoA, into the second list.
    if (!b || (dueno && dueno->tipoColision < b->tipoColision)) return;
    contactosB.push_back(b);
}

namespace {
ImpactoMotor ImpactoDe(const Explosion& e, uint8_t tipo) {
    ImpactoMotor i;
    i.radio = e.radio;
    // The four bytes are copied as they are, with no numeric conversion, so palabra2 has to be
    // read back as the same type as the source field.
    std::memcpy(&i.palabra2, &e.alcanceVertical, sizeof i.palabra2);
    std::memcpy(i.pos, e.pos, sizeof i.pos);
    i.poligono = e.poligono;
    i.extra[0] = uint32_t(e.tipo);
    i.tipo = tipo;
    return i;
}
} // namespace

void Motor::AddPuntoA(const Explosion& e) { impactos.push_back(ImpactoDe(e, 0)); }
void Motor::AddPuntoB(const Explosion& e) { impactos.push_back(ImpactoDe(e, 1)); }

// Goes through the virtual SetVelocidadGiro, so a motor that overrides only that one also accepts
// degrees.
void Motor::SetVelocidadGiroGrados(float grados) { SetVelocidadGiro(GradosAAnguloMotor(double(grados))); }

// The word passed last here is the first argument there, and the two remaining floats are sent as
// zero.
bool Motor::SetVelocidadVehiculoB(float a, float b, uint32_t c) { return SetVelocidadVehiculo(c, a, b, 0, 0); }

const float* Motor::GetVectorVelocidad() { return kVectorCero; }
void Motor::GetVectorAvance(float* salida) {
    // Only two components are written; a third one in the caller's array keeps its value.
    if (salida) salida[0] = salida[1] = 0;
}
void Motor::GetRumboObjetivo(uint32_t* salida) {
    if (salida) *salida = 0;
}
void Motor::GetAnguloA(uint32_t* salida) {
    if (salida) *salida = 0;
}
void Motor::GetAnguloB(uint32_t* salida) {
    if (salida) *salida = 0;
}

bool Motor::IniciaControlDirecto() {
    // Starting twice is refused and keeps the orders in progress. On a real start both ticks are
    // set to now and both order words to zero, so the first order has no earlier one to compare
    // with.
    if (flags & kControlDirecto) return false;
    flags |= kControlDirecto;
    flagsDirectosAnt = flagsDirectos = 0;
    tickCambioAnt = tickCambio = GetTickJuego();
    giroSostenido = 0;
    cuentaGiro = 0;
    return true;
}

bool Motor::TestAndClearFlag10() {
    const bool estaba = flags & kControlDirecto;
    // Only the flag goes; the last order words and the turn counter stay until the next start
    // resets them.
    flags &= ~kControlDirecto;
    return estaba;
}

void Motor::SetFlagsMovimiento(int32_t nuevos) {
    // The history moves before any order is issued, so an Orden operation that asks the Era and Es
    // queries already sees the new pair.
    flagsDirectosAnt = flagsDirectos;
    flagsDirectos = nuevos;
    tickCambioAnt = tickCambio;
    tickCambio = GetTickJuego();
    // The order word holds two-bit fields and two single bits. For example 0x45 is 0x40 + 4 + 1
    // and calls OrdenModoA, OrdenAvanzar and OrdenGiroPositivo, in that order. A field with both
    // of its bits set, such as 3 for advance and reverse, issues nothing.
    if (nuevos & 0x40) OrdenModoA();
    if (nuevos & 0x80) OrdenModoB();
    if ((nuevos & 3) == 1) OrdenAvanzar();
    if ((nuevos & 3) == 2) OrdenRetroceder();
    // A turn right after a reverse-only order holds the turn.
    const bool trasRetroceso = (flagsDirectosAnt & 3) == 2 && (nuevos & 3) != 2 && tickCambio - tickCambioAnt <= 1u;
    // The turn is held if reverse was ordered at tick 100 and this call comes at tick 100 or 101
    // without it; at 102 the difference is 2 and it is not. The subtraction is unsigned, so it
    // survives the tick counter wrapping.
    if ((nuevos & 0xC) == 4) {
        if (trasRetroceso) giroSostenido = 1;
        cuentaGiro = 2;
        OrdenGiroPositivo();
    } else if ((nuevos & 0xC) == 8) {
        if (trasRetroceso) giroSostenido = 1;
        cuentaGiro = 2;
        OrdenGiroNegativo();
    }
    if ((nuevos & 0x30) == 0x10) OrdenAccionA();
    if ((nuevos & 0x30) == 0x20) OrdenAccionB();
    // No turn, or both turn bits at once, ends the hold immediately, without waiting for the
    // counter in Tick.
    if ((nuevos & 0xC) != 4 && (nuevos & 0xC) != 8) giroSostenido = 0;
}

bool Motor::GetMarcaAnimador() { return dueno && dueno->poligono && (dueno->poligono->flags & (0x8000u | 0x20000u)); }

bool Motor::TestColisionBichos(PasoMotor* paso) {
    if (!dueno || !dueno->volumen || !g_Mundo) return false;
    for (NodoLista* n = g_Mundo->categorias[3].miembros.GetPrimerNodo(); n;
         n = g_Mundo->categorias[3].miembros.GetSiguiente(n)) {
        Bicho* e = ListaEnlazada<Bicho*>::GetElemento(n);
        // The first hit ends the walk, so this says whether there is a collision, not with whom.
        if (e != dueno && TestColisionCon(paso, e)) return true;
    }
    return false;
}

bool Motor::TestChoqueBichos(PasoMotor* paso) {
    if (!dueno || !dueno->volumen || !dueno->poligono || !paso || !g_Mundo) return false;
    bool bloqueado = false;
    ListaEnlazada<Bicho*>& cuerpos = g_Mundo->categorias[3].miembros; // CHOC
    for (NodoLista* n = cuerpos.GetPrimerNodo(); n && !bloqueado; n = cuerpos.GetSiguiente(n)) {
        Bicho* e = ListaEnlazada<Bicho*>::GetElemento(n);
        // The owner would collide with itself, and bodies without a motor or with motor type 0
        // take no part in this pass.
        if (e == dueno || !e->motor || e->motor->tipoMotor == 0) continue;
        if (!TestColisionCon(paso, e)) continue;
        Motor* m = e->motor;
        // The owner's side is tried first. When its flags and speed qualify but the bearing fails,
        // the reverse case below is not tried for this body.
        if (destruye && m->destruible && GetVelocidad() > 0) {
            if (DestruccionEnRumbo(GetVectorVelocidad(), paso->pos, e->pos)) {
                PlantillaOrden p;
                p.Set(kPlantillaChoque);
                // The order lives on the stack and travels as an integer, so the receiver can use
                // the pointer only during the call. The body then still goes through the push
                // rules below.
                e->NotifyEvento(kEventoDestruido, reinterpret_cast<intptr_t>(&p));
            }
        } else if (m->destruye && destruible && m->GetVelocidad() > 0) {
            // Points are swapped with respect to the case above: the other body is the one moving,
            // so the bearing runs from it to the owner's step.
            if (DestruccionEnRumbo(m->GetVectorVelocidad(), e->pos, paso->pos)) {
                PlantillaOrden p;
                p.Set(kPlantillaChoque);
                dueno->NotifyEvento(kEventoDestruido, reinterpret_cast<intptr_t>(&p));
            }
        }
        const int32_t estampa = GetEstampaColision();
        // One push per collision stamp: after it, another colliding body met under the same stamp
        // takes the else branch and blocks. So does a body of a lower collision type.
        if (e->tipoColision >= dueno->tipoColision && ultimoEmpuje != estampa) {
            ultimoEmpuje = estampa;
            // Blocked is assumed first and withdrawn only if the pushed body really makes room; a
            // step with no horizontal movement pushes nothing and stays blocked.
            bloqueado = true;
            if (paso->dx != 0 || paso->dy != 0) {
                EmpujeMotor empuje;
                empuje.empujador = dueno;
                std::memcpy(empuje.pos, paso->pos, sizeof empuje.pos);
                // The push is a tenth longer than the step: a dx of 10 gives 11.
                empuje.vector[0] = paso->dx * 1.1f;
                empuje.vector[1] = paso->dy * 1.1f;
                // The body's own velocity is reset before the push arrives, so the order of these
                // two calls matters.
                m->ResetVelocidad();
                m->RecibeEmpuje(empuje);
                if (PasoMotor* suyo = m->GetPaso()) {
                    // Validation works on a copy, so a refused push leaves the body's own step
                    // record as it was.
                    PasoMotor copia = *suyo;
                    // The second test asks whether the owner's step would still hit the body at
                    // its new place. Only when it would not is the copy applied, and the walk goes
                    // on to the next body.
                    if (m->ValidaPaso(&copia) && !TestColisionBicho(paso, e, copia.pos, copia.angulo)) {
                        m->AplicaPaso(&copia);
                        bloqueado = false;
                    }
                }
            }
        } else {
            bloqueado = true;
        }
    }
    return bloqueado;
}

int Motor::SerializaColision(int grabar, StreamGrabacion* s) {
    int32_t n = int32_t(impactos.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    // Each record takes 21 bytes and an 8-byte polygon reference.
    if (!grabar && (n < 0 || n > s->GetRestante() / 29)) {
        s->MarcaError("impact count past the end of the block");
        return 1;
    }
    // Fresh records are created first so that one loop serves both directions; the extra words,
    // which are not saved, come back as zero.
    if (!grabar) impactos.assign(size_t(n), ImpactoMotor{});
    for (ImpactoMotor& i : impactos) {
        s->SerializaUint8(grabar, i.tipo);
        s->SerializaFloat(grabar, i.radio);
        s->SerializaUint32(grabar, i.palabra2);
        for (float& v : i.pos) s->SerializaFloat(grabar, v);
        if (s->HayError() || SerializaRefSectorImpl(grabar, i.poligono, s)) return 1;
    }
    uint32_t presente = zonasAviso ? 1u : 0u;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return 1;
    if (!grabar) {
        // Freed before the pointer is replaced, and the flag is set again together with the new
        // object.
        LiberaZonas();
        if (presente) {
            zonasAviso = new ZonaAvisoAtropello();
            flags |= kZonasAviso;
        }
    }
    return zonasAviso ? zonasAviso->Serializa(grabar, s) : 0;
}

int Motor::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Loading starts from an empty motor, because the lists and zones read below are owned or
    // appended to.
    if (!grabar) ResetEstado();
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) {
        cargado = 0;
        return 1;
    }
    // A detached motor is saved as this single byte; nothing more is written or expected.
    if (!cargado) return 0;
    // A failure part way through leaves the motor detached, with zones, contacts and special
    // volumes released. The same path runs when writing fails.
    auto falla = [&] {
        ReleaseColision();
        cargado = 0;
        return 1;
    };
    if (SerializaRefBicho(grabar, dueno, s)) return falla();
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, tipoMotor);
    s->SerializaInt32(grabar, flags);
    s->SerializaFloat(grabar, limiteAltura1);
    s->SerializaFloat(grabar, limiteAltura2);
    // The zones come back with their own presence word.
    if (!grabar) flags &= ~kZonasAviso;
    if (s->HayError() || SerializaListaBichos(grabar, contactosA, s) || SerializaListaBichos(grabar, contactosB, s))
        return falla();
    int32_t n = int32_t(volumenesEspeciales.size());
    s->SerializaInt32(grabar, n);
    // A record takes at least its 52 bytes, two references and a name length.
    if (s->HayError() || (!grabar && (n < 0 || n > s->GetRestante() / 72))) return falla();
    for (int32_t i = 0; i < n; i++) {
        ZonaForma* z = grabar ? volumenesEspeciales[size_t(i)] : new ZonaForma();
        // Stored before it is read, so that if its reading fails the release in falla finds it in
        // the list and deletes it.
        if (!grabar) volumenesEspeciales.push_back(z);
        if (z->Serializa(grabar, s)) return falla();
    }
    if (SerializaColision(grabar, s)) return falla();
    // Saving and loading share these calls, so their order and widths are the format: moving or
    // resizing one breaks existing saves.
    s->SerializaInt32(grabar, cuentaAtras);
    for (float& v : posAnterior) s->SerializaFloat(grabar, v);
    for (float& v : posActual) s->SerializaFloat(grabar, v);
    s->SerializaUint8(grabar, atropellaSiempre);
    s->SerializaUint8(grabar, destruible);
    s->SerializaUint8(grabar, destruye);
    // The stamp is not saved, so a loaded motor starts from the same value as a reset one.
    if (!grabar) ultimoEmpuje = kUltimoEmpujeInicial;
    s->SerializaInt32(grabar, flagsDirectosAnt);
    s->SerializaInt32(grabar, flagsDirectos);
    s->SerializaUint32(grabar, tickCambioAnt);
    s->SerializaUint32(grabar, tickCambio);
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, giroSostenido);
    // Three zero bytes fill the byte above up to four; on loading they are read and dropped.
    s->Serializa(grabar, relleno, 3);
    s->SerializaUint32(grabar, cuentaGiro);
    if (s->HayError()) return falla();
    return 0;
}
