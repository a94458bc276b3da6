// The entity's passages in use (windows, doors, ladders, ladder accesses and other passages) with
// their getters, its cables, and the placement setters and remembered positions.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/DatosAcceso.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"

#include <cstring>

namespace {

// Keeps the entity's links to the passages, cable and transfer it is using, and writes its
// position in the world. The five passage fields are set through SetPaso and emptied through
// ClearPaso, and their getters go through GetDatosPaso, which works out point, polygon, scenario
// and angle anew at each call instead of storing them. SetPosicionPoligono changes position and
// scenario together and carries the scene objects along. The rest remembers positions, marks the
// entity for searches and looks for the door it stands in.
constexpr uint32_t FL_ESTADO_MOVIDO = 0x4000;
constexpr uint32_t FL_DUMMY_EN_ACCESO = 0x8;
// A full turn is the whole 32-bit range, so angle sums wrap by themselves. Adding three quarters
// equals taking off one: 0x50000000 + 0xC0000000 gives 0x10000000.
constexpr uint32_t kCuartoVuelta = 0x40000000u;
constexpr uint32_t kTresCuartos = 0xC0000000u;

bool IsEscala(uint32_t t) { return t == TPB_ESCALA || t == TPB_ESCALA_ENROLLABLE || t == TPB_ESCALA_SABANA; }

// The linked entity of a record; the type data keeps it as its object.
Bicho* Enlace(const Bicho* b) { return b && b->datosTipo ? static_cast<Bicho*>(b->datosTipo->GetObjeto()) : nullptr; }

void Copia(Bicho::PosPaso& r, const float p[3], PoligonoSuelo* pol, int32_t esc, uint32_t ang) {
    std::memcpy(r.punto.pos, p, sizeof(r.punto.pos));
    r.punto.poligono = pol;
    r.escenario = esc;
    r.angulo = ang;
}

// The entity's point, polygon and angle, with the scenario of its polygon.
void DeBicho(Bicho::PosPaso& r, const Bicho* e) {
    Copia(r, e->pos, e->poligono, GetEscenarioPoligono(e->poligono), e->angulo);
}

} // namespace

void Bicho::ColocaRepresentacion(RepresentacionObjeto* r, const float p[3], uint32_t angulo, int32_t escenario) {
    // The scene object goes with it: into the new scenario's scene, and to the place.
    r->CambiaEscenario(escenario);
    // Coloca takes no arguments, so the place has to be stored in the object before it is called.
    std::memcpy(r->pos, p, sizeof(r->pos));
    r->angulo = angulo;
    r->escenario = escenario;
    r->Coloca();
}

bool Bicho::GetDatosPaso(const Bicho* paso, PosPaso& r) {
    // Reset first, because the getters ignore the result: with no usable passage they hand out
    // this default record.
    r = PosPaso{};
    if (!paso || !paso->datosTipo) return false;
    if (paso->tipo == TPB_VENTANA) {
        // The type number alone is not relied on; data of another class makes the cast null and
        // the call false.
        const auto* d = dynamic_cast<const DatosVentana*>(paso->datosTipo);
        if (!d) return false;
        Copia(r, d->pos, d->poligono, d->escenario, d->angulo);
        return true;
    }
    if (paso->tipo == TPB_PUERTA) {
        const auto* d = dynamic_cast<const DatosPuerta*>(paso->datosTipo);
        if (!d) return false;
        Copia(r, d->pos, d->poligono, d->escenario, d->angulo);
        return true;
    }
    if (IsEscala(paso->tipo)) {
        // The ladder's passage point is its stored access point until the ladder behaviour keeps
        // its own record; a rolled ladder hangs from its type data's object when deployed.
        const auto* d = dynamic_cast<const DatosAcceso*>(paso->datosTipo);
        if (!d) return false;
        int32_t esc = 0;
        // A plain ladder takes its scenario from its access polygon. The other two kinds take it
        // from the linked object's polygon, only while listo is set, and keep 0 otherwise.
        if (paso->tipo == TPB_ESCALA)
            esc = GetEscenarioPoligono(d->poligonoAcceso);
        else if (const Bicho* o = d->listo ? Enlace(paso) : nullptr)
            esc = GetEscenarioPoligono(o->poligono);
        Copia(r, d->puntoAcceso, d->poligonoAcceso, esc, paso->angulo);
        return true;
    }
    if (paso->tipo == TPB_ACCESOESCALA) {
        // A ladder access has no place of its own here; it answers with that of the ladder it is
        // linked to.
        const Bicho* e = Enlace(paso);
        if (!e) return false;
        DeBicho(r, e);
        return true;
    }
    // Another passage: the entity its linked entity names.
    const Bicho* enlazado = paso->datosTipo->GetFlag() ? Enlace(paso) : nullptr;
    // Enlace accepts null, so a break anywhere in the chain leaves the default record, and the
    // call still returns true.
    if (const Bicho* e = Enlace(enlazado)) DeBicho(r, e);
    return true;
}

Bicho::PosPaso Bicho::GetPosVentanaDatos() const {
    PosPaso r;
    GetDatosPaso(ventana, r);
    return r;
}
PosGuardada Bicho::GetPosVentana() const { return GetPosVentanaDatos().punto; }
int32_t Bicho::GetValorVentana() const { return GetPosVentanaDatos().escenario; }
uint32_t Bicho::GetValorVentana2() const { return GetPosVentanaDatos().angulo; }

// The window goes before the door: with a window set the door is not looked at, even if the
// window's data is of another class and the answer is 0.
uint32_t Bicho::GetValorVentanaParam() const {
    if (ventana) {
        const auto* d = dynamic_cast<const DatosVentana*>(ventana->datosTipo);
        if (!d) return 0;
        // A preferred angle is turned back by a quarter, so 0x40000000 becomes 0; the plain angle
        // is returned as stored.
        return d->tieneMejorAngulo ? d->mejorAngulo + kTresCuartos : d->angulo;
    }
    const auto* d = puerta ? dynamic_cast<const DatosPuerta*>(puerta->datosTipo) : nullptr;
    if (!d) return 0;
    return d->tieneMejorAngulo ? d->mejorAngulo + kTresCuartos : d->angulo;
}

Bicho::PosPaso Bicho::GetPosPuerta() const {
    PosPaso r;
    GetDatosPaso(puerta, r);
    return r;
}
PosGuardada Bicho::GetPuntoPuerta() const { return GetPosPuerta().punto; }
int32_t Bicho::GetValorPuerta() const { return GetPosPuerta().escenario; }
uint32_t Bicho::GetValorPuerta2() const { return GetPosPuerta().angulo; }

Bicho::PosPaso Bicho::GetPosEscala() const {
    PosPaso r;
    GetDatosPaso(escala, r);
    return r;
}
PosGuardada Bicho::GetPuntoEscala() const { return GetPosEscala().punto; }
uint32_t Bicho::GetValorEscala() const { return GetPosEscala().angulo; }
int32_t Bicho::GetEscenarioEscala() const { return GetPosEscala().escenario; }

Bicho::PosPaso Bicho::GetPosAccesoEscala() const {
    PosPaso r;
    GetDatosPaso(accesoEscala, r);
    return r;
}
PosGuardada Bicho::GetPuntoAccesoEscala() const { return GetPosAccesoEscala().punto; }
uint32_t Bicho::GetValorAccesoEscala() const {
    // The ladder's own angle (its record's, the ladder entity's meanwhile).
    PosPaso r;
    // Asks about the ladder and not its access; with no access or no linked ladder the angle stays
    // at its default.
    GetDatosPaso(Enlace(accesoEscala), r);
    return r.angulo;
}
int32_t Bicho::GetEscenarioAccesoEscala() const { return GetPosAccesoEscala().escenario; }

Bicho::PosPaso Bicho::GetPosAcceso() const {
    PosPaso r;
    GetDatosPaso(acceso, r);
    return r;
}
PosGuardada Bicho::GetPuntoAcceso() const { return GetPosAcceso().punto; }
uint32_t Bicho::GetAnguloAcceso() const { return GetPosAcceso().angulo; }
int32_t Bicho::GetValorAcceso() const { return GetPosAcceso().escenario; }

// A passage without type data is refused with 1 and the field keeps its former value. The dummy is
// marked only when flag is set.
int Bicho::SetPaso(Bicho*& campo, Bicho* paso, int flag) {
    if (!paso || !paso->datosTipo) return 1;
    campo = paso;
    if (flag && dummy) dummy->flags |= FL_DUMMY_EN_ACCESO;
    return 0;
}

// The dummy has one bit for all five passages, so emptying any field takes the mark away, whatever
// the others hold.
void Bicho::ClearPaso(Bicho*& campo) {
    campo = nullptr;
    if (dummy) dummy->flags &= ~FL_DUMMY_EN_ACCESO;
}

int Bicho::SetVentana(Bicho* v, int flag) { return v && v->tipo == TPB_VENTANA ? SetPaso(ventana, v, flag) : 1; }
int Bicho::SetPuerta(Bicho* p, int flag) { return p && p->tipo == TPB_PUERTA ? SetPaso(puerta, p, flag) : 1; }
// Accepts the three ladder types; a wrong type gives 1 and leaves the current ladder in place.
int Bicho::SetEscala(Bicho* e, int flag) { return e && IsEscala(e->tipo) ? SetPaso(escala, e, flag) : 1; }
int Bicho::SetAccesoEscala(Bicho* a, int flag) {
    return a && a->tipo == TPB_ACCESOESCALA ? SetPaso(accesoEscala, a, flag) : 1;
}
// The one setter without a type test, as this field holds passages of other kinds.
int Bicho::SetAcceso(Bicho* a, int flag) { return SetPaso(acceso, a, flag); }
void Bicho::ClearVentana() { ClearPaso(ventana); }
void Bicho::ClearPuerta() { ClearPaso(puerta); }
void Bicho::ClearEscala() { ClearPaso(escala); }
void Bicho::ClearAccesoEscala() { ClearPaso(accesoEscala); }
void Bicho::ClearAcceso() { ClearPaso(acceso); }

// Takes only an empty cable. SetCable below makes no such test and also accepts null.
bool Bicho::EnterCable(Cable* c) {
    if (!c || c->GetNumBichos() > 0) return false;
    cable = c;
    c->AddBicho(this);
    return true;
}

void Bicho::SetCable(Cable* c) {
    cable = c;
    if (c) c->AddBicho(this);
}

// Takes the entity off the cable's list but keeps the pointer; LeaveCable does both.
void Bicho::NotifyCable() {
    if (cable) cable->QuitaBicho(this);
}

void Bicho::LeaveCable() {
    NotifyCable();
    cable = nullptr;
}

// One occupant at a time: the transfer is reserved before the link is stored, and a taken one is
// refused.
bool Bicho::EnterTransfer(Transfer* t) {
    if (!t || t->GetOcupante()) return false;
    t->Reserva(this);
    transfer = t;
    return true;
}

// Reports the arrival only; the link lasts until LeaveTransfer.
void Bicho::NotifyTransfer() {
    if (transfer) transfer->Llega();
}

void Bicho::LeaveTransfer() {
    if (transfer) transfer->Deja(this);
    transfer = nullptr;
}

// Point, polygon and angle are written in any case, even if the polygon's scenario turns out not
// to be usable.
void Bicho::SetPosicionPoligono(const float (&p)[3], PoligonoSuelo* pol, uint32_t anguloNuevo) {
    std::memcpy(pos, p, sizeof(pos));
    poligono = pol;
    angulo = anguloNuevo;
    teleportPendiente = 0;
    flagsEstado |= FL_ESTADO_MOVIDO;
    const int32_t nuevo = GetEscenarioPoligono(pol);
    // A scenario counts as valid when it is not negative and its sector exists; without a world or
    // sector table there is nothing to check against, so the number is accepted.
    const bool valido = nuevo >= 0 && (!g_Mundo || !g_Mundo->GetTablaSectores() || g_Mundo->GetSector(uint32_t(nuevo)));
    // The entity keeps its former scenario here, and only the animator is told about the new
    // polygon.
    if (!valido || nuevo == escenario) {
        if (animador) animador->UpdateSector(poligono);
        return;
    }
    // Only allied entities mark a scenario as visited, and only on entering one different from
    // their current scenario.
    if (bando == BANDO_ALIADO && g_Mundo && g_Mundo->mision) g_Mundo->mision->MarcaEscenarioVisitado(nuevo);
    escenario = nuevo;
    if (animador)
        animador->SetEscenario(nuevo, poligono);
    else if (animador2d)
        ColocaRepresentacion(animador2d, pos, angulo, nuevo);
    if (silueta) ColocaRepresentacion(silueta, pos, angulo, nuevo);
}

int32_t Bicho::GetPosAngulo(PosAngulo& r) const {
    std::memcpy(r.pos, pos, sizeof(r.pos));
    r.angulo = angulo;
    r.escenario = escenario;
    return 20;
}

void Bicho::SetPosAngulo(const PosAngulo& r) {
    Sector* s = g_Mundo && r.escenario >= 0 ? g_Mundo->GetSector(uint32_t(r.escenario)) : nullptr;
    if (!s) return;
    // The record holds no polygon, so it is looked up again from x and y in the recorded
    // scenario's sector.
    Teleporta(r.pos, r.angulo, r.escenario, s->FindPoligono(r.pos[0], r.pos[1]), 1);
}

// Compares bytes, with no tolerance: the smallest change counts, and so does 0.0 against -0.0.
bool Bicho::HasMovido() const { return std::memcmp(pos, posDibujada, sizeof(pos)) != 0 || angulo != anguloDibujado; }

void Bicho::SetPosicionesGuardadas(const PosGuardada& a, const PosGuardada& b) {
    posGuardada1 = a;
    posGuardada2 = b;
}

// The first saved position counts only if it has a polygon; otherwise the second is returned, even
// when it has none either.
PosGuardada Bicho::GetPosicionGuardada() const { return posGuardada1.poligono ? posGuardada1 : posGuardada2; }

int32_t Bicho::GetPosicionesGuardadas(PosGuardada& a, PosGuardada& b) const {
    a = posGuardada1;
    b = posGuardada2;
    return GetEscenarioGuardado();
}

// Follows the same preference as GetPosicionGuardada, with -1 when neither position has a polygon.
int32_t Bicho::GetEscenarioGuardado() const {
    if (posGuardada1.poligono) return GetEscenarioPoligono(posGuardada1.poligono);
    if (posGuardada2.poligono) return GetEscenarioPoligono(posGuardada2.poligono);
    return -1;
}

bool Bicho::FindPosicionCerca(Bicho* otro, PoligonoSuelo** pol, float (&p)[3]) {
    // The search runs around the other entity and for this one, the reverse of the roles in
    // DropContenido.
    return FindPosicionLibreCerca(otro, this, p, pol, BUSQUEDA_TERRESTRE_ORILLA, nullptr, true, kCuartoVuelta);
}

void Bicho::SetReferencia2(PoligonoSuelo* p) {
    if (!referencia || !p) return;
    // The reference names either a polygon or an entity, so setting one clears the other.
    referencia->poligono = p;
    referencia->bicho = nullptr;
}

void Bicho::SetMarcaBusqueda() {
    // Copies the world's current search number, so a mark goes stale as soon as that number
    // changes and needs no clearing.
    if (g_Mundo) marcaBusqueda = uint32_t(g_Mundo->marcaBusquedaBichos);
}

bool Bicho::IsMarcaBusqueda() const { return g_Mundo && marcaBusqueda == uint32_t(g_Mundo->marcaBusquedaBichos); }

void Bicho::SetDummyEnLista(int en) {
    if (!dummy || !g_Mundo) return;
    ListaEnlazada<Dummy*>& l = g_Mundo->dummiesSeleccionables;
    if (en) {
        // List and flag change together; the test keeps repeated calls from adding the dummy
        // twice.
        if (!l.Contiene(dummy)) l.Add(dummy);
        dummy->flags |= Dummy::FL_DUMMY_SELECCIONABLE;
    } else {
        l.RemoveElemento(dummy);
        dummy->flags &= ~Dummy::FL_DUMMY_SELECCIONABLE;
    }
}

Bicho* Bicho::FindPuertaCerca() const {
    // The polygon's flag spares the walk over the occupants when there are none.
    if (!poligono || !(poligono->flags & PoligonoSuelo::kConOcupantes)) return nullptr;
    const float p[2] = {pos[0], pos[1]};
    for (const Ocupante& o : poligono->ocupantes) {
        Bicho* b = o.GetBicho();
        // A load it tows stands where it stands and is no door to step out of.
        if (!b || b == this || b->remolcador == this || o.GetIndiceSector() != escenario) continue;
        VolColision* v = o.GetVolumen();
        if (!v) continue;
        float q[3];
        o.GetPosicion(q);
        // Only x and y of the entity are tested against the volume at the occupant's place and
        // angle; the first match in list order wins.
        if (VolColision::ContienePunto(p, v, q, o.GetAngulo())) return b;
    }
    return nullptr;
}

bool Bicho::IsEnZonaMapa(uint32_t zona) const {
    // Without a polygon, world, mission or zone list the answer is false.
    return poligono && g_Mundo && g_Mundo->mision && g_Mundo->mision->GetZonas() &&
           g_Mundo->mision->GetZonas()->ContienePoligono(poligono, zona);
}
