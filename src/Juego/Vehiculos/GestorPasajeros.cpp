// The passenger manager of vehicles and the saved forms of its boarding and jump-off records.
#include "Juego/Vehiculos/GestorPasajeros.h"

#include "EngineGrafico/GEEfectosParticulas.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Juego/Animacion/PuntosMundo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Efectos/EfectoSalpicadura.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Vehiculos/GestorAnimTanque.h"
#include "Juego/Vehiculos/GestorAnimVehiculo.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Boards, carries and lets off the occupants of a vehicle. SubePasajero either seats a character
// at once or queues a boarding record in entrando; BajaPasajero cancels such a record, lets a
// seated character off at once or queues a jump-off in saliendo. Update counts both queues down
// and ends their records through TerminaEntrada and Suelta. The occupant's marcaB is set while its
// boarding record is pending and decides which path a notice takes and where the character is
// placed. Init drops the vehicle links, so one of the SetVehiculo calls has to come after it.
constexpr uint32_t kMovido = 0x4000;
constexpr double kPi = 3.14159265358979323846;

// The four tag bytes; the opening one is not checked, a wrong closing one fails the load.
bool Etiqueta(int grabar, const char* nombre, StreamGrabacion* s) {
    // Exactly four characters are stored, with no terminator, so both record kinds carry the same
    // tag, PASA.
    char tag[4];
    std::memcpy(tag, nombre, 4);
    s->Serializa(grabar, tag, 4);
    // When saving the result is true without a comparison; only a load can fail here.
    return grabar || std::memcmp(tag, nombre, 4) == 0;
}

template <class Registro>
int SerializaLista(int grabar, std::vector<Registro>& lista, int32_t minimo, StreamGrabacion* s) {
    // On a load this size is overwritten by the count read from the stream.
    int32_t n = int32_t(lista.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    if (!grabar) {
        // The count is checked before the list is sized, so a damaged save cannot ask for a huge
        // allocation. With a minimum of 24 bytes, a count of 10 needs 240 bytes left in the
        // stream; with 200 left the load fails.
        if (n < 0 || n > kMaxRegistrosPasajero || int64_t(n) * minimo > s->GetRestante()) return 1;
        lista.assign(size_t(n), Registro{});
    }
    // Stops at the first bad record and leaves the list partly filled; the managers' Serializa
    // then empties it through Release.
    for (Registro& r : lista)
        if (r.Serializa(grabar, s) != 0) return 1;
    return s->HayError() ? 1 : 0;
}

bool AnimacionValida(int32_t i) { return i >= 0 && i < kHabNumEstados; }

// Sets back to zero the two joints that Update tilts with the vehicle's lean, so a character that
// leaves does not keep the tilt.
void SueltaArticulaciones(Bicho* b) {
    b->SetArticulacion9(0);
    b->SetArticulacion19(0, 0);
}

} // namespace

// A failed reference skips the four words and the closing tag, since the stream position can no
// longer be relied on. The index checks at the end apply to loads only.
int PasajeroEntrando::Serializa(int grabar, StreamGrabacion* s) {
    Etiqueta(grabar, "PASAJERO_ENTRANDO", s);
    int r = SerializaRefBicho(grabar, vehiculo, s);
    if (r == 0) r = SerializaRefBicho(grabar, bicho, s);
    if (r == 0) {
        s->SerializaInt32(grabar, numPlaza);
        s->SerializaInt32(grabar, contador);
        s->SerializaInt32(grabar, restantes);
        s->SerializaInt32(grabar, animacion);
    }
    if (r != 0 || !Etiqueta(grabar, "PASAJERO_ENTRANDO", s) || s->HayError()) return 1;
    // A place or table index that no compartment has is a damaged save.
    return !grabar && (numPlaza < 0 || !AnimacionValida(animacion)) ? 1 : 0;
}

// The exit point and heading are saved with the counters, so a jump-off under way can finish at
// the same place after a load. A negative seat number fails the load.
int PasajeroSaliendo::Serializa(int grabar, StreamGrabacion* s) {
    Etiqueta(grabar, "PASAJERO_SALIENDO", s);
    const int r = SerializaRefBicho(grabar, bicho, s);
    if (r == 0) {
        s->SerializaInt32(grabar, numPlaza);
        for (float& v : pos) s->SerializaFloat(grabar, v);
        s->SerializaUint32(grabar, angulo);
        s->SerializaInt32(grabar, contador);
        s->SerializaInt32(grabar, restantes);
    }
    if (r != 0 || !Etiqueta(grabar, "PASAJERO_SALIENDO", s) || s->HayError()) return 1;
    return !grabar && numPlaza < 0 ? 1 : 0;
}

// Each record takes at least its two tags and its four words.
int SerializaPasajerosEntrando(int grabar, std::vector<PasajeroEntrando>& lista, StreamGrabacion* s) {
    // 24 is two tags of 4 bytes plus four words of 4; the references are left out of the minimum.
    return SerializaLista(grabar, lista, 24, s);
}
int SerializaPasajerosSaliendo(int grabar, std::vector<PasajeroSaliendo>& lista, StreamGrabacion* s) {
    // 36 is two tags (8) plus seat, three coordinates, angle and two counters (28).
    return SerializaLista(grabar, lista, 36, s);
}

// TV_ZODIAC and TV_CANION_ESTATICO are accepted by Init but are not driven types: their driver
// takes the seat's animDentro instead of animDelante, and his leaving does not touch the engine
// state.
bool GestorPasajeros::IsTipoConducido(int32_t t) {
    switch (t) {
        case TV_WILLIS:
        case TV_KUBEL:
        case TV_SCOUT:
        case TV_CAMION:
        case TV_TANQUE:
        case TV_PATRULLERA:
        case TV_BARCAZA:
        case TV_LANCHA_MOTORA: return true;
        default: return false;
    }
}

// The state is reset before the node is looked at, so a null node still leaves an emptied manager
// with no vehicle.
int GestorPasajeros::Init(const NodoMsb* nodo) {
    Release();
    ClearVehiculo();
    estados = nullptr;
    reservado = enElCentro = enMarcha = 0;
    if (!nodo) return 1;
    char texto[100] = {};
    nodo->GetCadenaTag("TIPO", texto, int32_t(sizeof texto), "xxx");
    const int32_t t = TipoVehiculoDeNombre(texto);
    // An unknown name leaves tipo with the value it had, -1 in a new manager.
    if (t >= 0) tipo = t;
    enElCentro = nodo->GetBoolTag("PASAJEROS_EN_EL_CENTRO", false) ? 1 : 0;
    // Set before the type test, so a type this manager does not run returns 1 yet stays marked as
    // loaded.
    cargado = 1;
    if (!IsTipoConducido(tipo) && tipo != TV_ZODIAC && tipo != TV_CANION_ESTATICO) return 1;
    // The sound EventosChapuzon plays later.
    PrecargaSonido(IdCuatroLetras("ZAMB"));
    return 0;
}

// Only forgets the pending records: no seat is freed and no character is moved or shown. The
// vehicle links stay.
void GestorPasajeros::Release() {
    entrando.clear();
    saliendo.clear();
    cargado = 0;
}

// The animation manager may be null, as its uses here are guarded; the engine manager may not. A
// refused call leaves the earlier links untouched.
int GestorPasajeros::SetVehiculoConFisica(Bicho* v, GestorAnimVehiculo* anim, GestorEstadosVehiculo* e) {
    if (!v || !v->animador || !v->habitaculo || !e) return 1;
    vehiculo = v, fisica = anim, estados = e;
    return 0;
}

int GestorPasajeros::SetVehiculoConTanque(Bicho* v, GestorAnimTanque* t, GestorEstadosVehiculo* e) {
    if (!v || !v->animador || !v->habitaculo || !e) return 1;
    vehiculo = v, tanque = t, estados = e;
    return 0;
}

int GestorPasajeros::SetVehiculoConPatrullera(Bicho* v, GestorAnimBarco* p, GestorEstadosVehiculo* e) {
    if (!v || !v->animador || !v->habitaculo || !e) return 1;
    vehiculo = v, patrullera = p, estados = e;
    return 0;
}

int GestorPasajeros::SetVehiculoConBarcaza(Bicho* v, GestorAnimBarco* b, GestorEstadosVehiculo* e) {
    if (!v || !v->animador || !v->habitaculo || !e) return 1;
    vehiculo = v, barcaza = b, estados = e;
    return 0;
}

int GestorPasajeros::SetVehiculoConCanion(Bicho* v, GestorAnimCanionEstatico* c, GestorEstadosVehiculo* e) {
    if (!v || !v->animador || !v->habitaculo || !e) return 1;
    // fisica is cleared as well, so no lean, steering or paddle call is made for an emplacement.
    vehiculo = v, fisica = nullptr, canion = c, estados = e;
    return 0;
}

int GestorPasajeros::SubePasajero(const AvisoSubida* aviso, bool cancelar) {
    const OcupanteHabitaculo* o = aviso ? aviso->ocupante : nullptr;
    // A set marcaB means a boarding record is already pending, so a second notice for the same
    // occupant is refused. The vehicle can be listed in its own compartment and must not board
    // itself.
    if (!o || o->marcaB || !o->plaza || !o->bicho || !vehiculo || !vehiculo->habitaculo || o->bicho == vehiculo)
        return 1;
    // The entry animation is played only once Update has run at least once and the notice asks for
    // it; before that, characters are seated directly.
    if (enMarcha && aviso->valorReserva) return SubeAnimado(aviso);
    return SubeDirecto(aviso, cancelar);
}

// Tests the character's original side, not a current one, and passes the character itself as the
// event's argument. A vehicle with fantasma set is not told.
void GestorPasajeros::AvisaConductor(OcupanteHabitaculo* o, Bicho* b) {
    if (!vehiculo->fantasma && o->plaza->conduciendo && b->bandoOriginal == BANDO_ALIADO)
        vehiculo->NotifyEvento(kEventoConductor, reinterpret_cast<intptr_t>(b));
}

// Relies on SubePasajero having checked the notice, the seat and the vehicle. There is no record
// to wait for, so the whole boarding ends in this call.
int GestorPasajeros::SubeDirecto(const AvisoSubida* aviso, bool cancelar) {
    OcupanteHabitaculo* o = aviso->ocupante;
    Bicho* b = o->bicho;
    const PlazaHabitaculo& p = *o->plaza;
    const bool conduce = IsTipoConducido(tipo) && p.conduciendo;
    vehiculo->habitaculo->EnlazaAnimadorOcupante(o);
    if (b->interaccion) b->interaccion->Cancela(cancelar);
    // Event 33 seats again an occupant a loaded game had inside: the steering wheel and the driver's
    // hands stay where the game saved them.
    if (fisica && !cancelar) fisica->PasajeroSube(conduce, false);
    if (tanque) tanque->AbreTapa(o, conduce, false);
    if (fisica) fisica->PreparaRemo(p.conduciendo != 0);
    AvisaConductor(o, b);
    b->SetVisible(p.pintada != 0);
    // Seated again by a loaded game, the occupant keeps the animation the game saved him playing (a
    // driver backing, a co-pilot looking out): playing the seat's afresh would set him apart from
    // the game that was saved.
    if (p.pintada && !cancelar) {
        // The driver of a driven type takes the compartment's animDelante, others their seat's
        // animDentro. In a TV_WILLIS the other occupants keep the animation they have.
        if (conduce)
            b->SetAnimacion(vehiculo->habitaculo->animDelante, -1.0f, 1.0f);
        else if (tipo != TV_WILLIS)
            b->SetAnimacion(p.animDentro, -1.0f, 1.0f);
    }
    // marcaB is clear on this path, so the seat's inside offset and angle are used.
    PosicionaPasajero(o);
    return 0;
}

int GestorPasajeros::SubeAnimado(const AvisoSubida* aviso) {
    OcupanteHabitaculo* o = aviso->ocupante;
    const int32_t i = aviso->valor;
    // The notice's valor picks a row of the seat's entry table. With a bad or forbidden row the
    // character is seated at once, so the 1 returned here does not mean that it stayed outside.
    if (!AnimacionValida(i) || !o->plaza->entradas[i].permitido) {
        SubeDirecto(aviso, false);
        return 1;
    }
    // Refused during Update's walk or when the list is full; nothing has been changed yet, so the
    // occupant stays unmarked.
    if (recorriendo || entrando.size() >= size_t(kMaxRegistrosPasajero)) return 1;
    Bicho* b = o->bicho;
    const int32_t anim = o->plaza->entradas[i].animacion;
    // Keeps the table index i rather than the animation number, because TerminaEntrada looks the
    // row up again. contador starts at 0 and restantes at the animation's length in frames.
    entrando.push_back({vehiculo, b, o->numPlaza, 0, b->GetFramesAnimacion(anim), i});
    // Must come before PosicionaPasajero, which reads it to put a boarding character at the
    // vehicle's origin instead of in the seat.
    o->marcaB = 1;
    PosicionaPasajero(o);
    b->SetAnimacion(anim, -1.0f, 1.0f);
    // An animation of no frames gets no climbing notice; the next Update finishes the record.
    if (entrando.back().restantes > 0) {
        if (fisica) fisica->PasajeroSube(o->plaza->conduciendo != 0, true);
        if (tanque) tanque->AbreTapa(o, o->plaza->conduciendo, true);
    }
    return 0;
}

// Turns the seat's local place and angle into world ones. While boarding, both are zero, so the
// character sits at the vehicle's origin with its heading.
void GestorPasajeros::PosicionaPasajero(OcupanteHabitaculo* o) {
    if (!vehiculo || !vehiculo->poligono || !o || !o->plaza || !o->bicho || o->bicho == vehiculo) return;
    Bicho* b = o->bicho;
    const bool subiendo = o->marcaB != 0;
    float local[3] = {};
    // With enElCentro the offset stays zero, but a seated occupant still gets the seat's angle.
    if (!subiendo && !enElCentro) std::memcpy(local, o->plaza->posDentro, sizeof local);
    const uint32_t relativo = subiendo ? 0u : o->plaza->anguloDentro;
    float mundo[3] = {};
    uint32_t angulo = 0;
    GetPuntoMundo(local, &relativo, vehiculo->pos, vehiculo->poligono, &vehiculo->angulo, mundo, &angulo);
    // In the same scenario the position is written directly; a change of scenario has to go
    // through Teleporta.
    if (b->escenario == vehiculo->escenario) {
        std::memcpy(b->pos, mundo, sizeof b->pos);
        b->angulo = angulo;
        b->flagsEstado |= kMovido;
        return;
    }
    Sector* sector = vehiculo->poligono->GetSector();
    // The polygon is searched from the vehicle's own position and polygon towards the seat;
    // without a sector it stays null.
    PoligonoSuelo* pol = sector ? sector->FindPoligonoDesde(vehiculo->pos, mundo, vehiculo->poligono) : nullptr;
    b->Teleporta(mundo, angulo, vehiculo->escenario, pol, 1);
    b->poligono = nullptr;
}

// Puts the character on the vehicle's origin, without a seat offset. Update calls it for pending
// records so that the animation travels with a moving vehicle.
void GestorPasajeros::ColocaEnVehiculo(Bicho* b) {
    if (!vehiculo || !b || b == vehiculo) return;
    if (b->escenario == vehiculo->escenario) {
        std::memcpy(b->pos, vehiculo->pos, sizeof b->pos);
        b->angulo = vehiculo->angulo;
        b->poligono = nullptr;
        b->flagsEstado |= kMovido;
        return;
    }
    b->Teleporta(vehiculo->pos, vehiculo->angulo, vehiculo->escenario, vehiculo->poligono, 1);
    b->poligono = nullptr;
}

int GestorPasajeros::BajaPasajero(const AvisoBajada* aviso) {
    if (!aviso || !aviso->bicho || aviso->bicho == vehiculo) return 1;
    // 0 comes back only for a cancelled boarding; BajaNormal returns 1 on all its paths. The
    // graphic offsets and the hatch are handled after either one, whatever the result.
    const int r = aviso->marcaB ? QuitaEntrando(aviso->bicho) : BajaNormal(aviso);
    aviso->bicho->ClearAnguloGrafico();
    aviso->bicho->ClearPosGrafico();
    if (tanque) tanque->CierraTapa(aviso);
    return r;
}

// The common end of getting off: interaction ended, seat freed, joints straightened, character
// shown. It does not move the character, so callers place it beforehand.
void GestorPasajeros::Suelta(Bicho* b, int32_t numPlaza) {
    if (b->interaccion) b->interaccion->Termina();
    if (vehiculo && vehiculo->habitaculo) vehiculo->habitaculo->LiberaPlaza2(b, numPlaza);
    SueltaArticulaciones(b);
    b->SetVisible(true);
}

int GestorPasajeros::QuitaEntrando(Bicho* b) {
    for (PasajeroEntrando& r : entrando) {
        if (r.bicho != b) continue;
        // Copied now, because the erase below can destroy the record r refers to.
        const int32_t plaza = r.numPlaza;
        // Removed after the walk when one is under way.
        r.bicho = nullptr;
        // During Update's walk an erase would shift the indices, so the record is only marked by
        // its null character and removed when the walk ends.
        if (!recorriendo) std::erase_if(entrando, [](const PasajeroEntrando& e) { return !e.bicho; });
        if (b->interaccion) b->interaccion->Termina();
        if (vehiculo && vehiculo->habitaculo) vehiculo->habitaculo->LiberaPlaza(b, plaza);
        return 0;
    }
    return 1;
}

// Nothing is written to pol or z on failure, so callers keep the height they passed in. z may
// point into pos, as it does in the calls here: it is written last, after the search and the two
// coordinates are read.
bool GestorPasajeros::BuscaSuelo(const float pos[3], PoligonoSuelo** pol, float* z) const {
    Sector* sector = vehiculo && vehiculo->poligono ? vehiculo->poligono->GetSector() : nullptr;
    PoligonoSuelo* p = sector ? sector->FindPoligonoDesde(vehiculo->pos, pos, vehiculo->poligono) : nullptr;
    if (!p) return false;
    *pol = p;
    *z = p->GetAlturaEn(pos[0], pos[1]);
    return true;
}

int GestorPasajeros::BajaNormal(const AvisoBajada* aviso) {
    Bicho* b = aviso->bicho;
    // The driver leaving starts the engine's shutdown, unless it is already inactive. This comes
    // before the choice of exit, so it applies to each way of getting off.
    if (IsTipoConducido(tipo) && aviso->conduciendo && estados &&
        estados->GetEstado() != GestorEstadosVehiculo::ST_INACTIVO)
        estados->CambiaEstado(GestorEstadosVehiculo::ST_APAGANDO);
    // Without an animation there is no exit point to use: the character is freed where it is.
    if (!aviso->hayAnimacion) {
        Suelta(b, aviso->numPlaza);
        return 1;
    }
    // The jump-off is queued: the exit point and heading are copied into the record, since the
    // notice is not kept, and are used when restantes runs out.
    if (aviso->engancha) {
        if (!vehiculo || saliendo.size() >= size_t(kMaxRegistrosPasajero)) return 1;
        PasajeroSaliendo r;
        r.bicho = b;
        r.numPlaza = aviso->numPlaza;
        std::memcpy(r.pos, aviso->pos, sizeof r.pos);
        r.angulo = aviso->angulo;
        r.restantes = b->GetFramesAnimacion(aviso->animacion);
        if (tipo == TV_ZODIAC) {
            // The two frames that EventosChapuzon compares with the record's contador.
            chapuzon = b->FindPuntoAnimacion(aviso->animacion, "CHAPUZON");
            fueraAni = b->FindPuntoAnimacion(aviso->animacion, "FUERAANI");
            // Angles are 32-bit with half a turn at 2147483648: 0x40000000 gives pi/2.
            const double a = double(vehiculo->angulo) * kPi / 2147483648.0;
            // The local offset (-7.29, -20) turned by the vehicle's angle: at angle 0 the
            // character is at x - 7.29, y - 20; at a quarter turn, at x + 20, y - 7.29.
            b->pos[0] = vehiculo->pos[0] - float(std::cos(a) * 7.29 - std::sin(a) * 20);
            b->pos[1] = vehiculo->pos[1] - float(std::sin(a) * 7.29) - float(std::cos(a) * 20);
            b->pos[2] = vehiculo->pos[2];
        } else {
            std::memcpy(b->pos, vehiculo->pos, sizeof b->pos);
        }
        b->angulo = vehiculo->angulo;
        b->flagsEstado |= kMovido;
        b->SetAnimacion(aviso->animacion, -1.0f, 1.0f);
        SueltaArticulaciones(b);
        b->SetVisible(true);
        saliendo.push_back(r);
        return 1;
    }
    PoligonoSuelo* pol = nullptr;
    // The notice's height is replaced by the floor's when a polygon is found.
    float p[3] = {aviso->pos[0], aviso->pos[1], aviso->pos[2]};
    if (BuscaSuelo(p, &pol, &p[2])) b->SetPosicionPoligono(p, pol, aviso->angulo);
    // Out of the compartment already: with no floor at the exit it gets off where it sits.
    Suelta(b, aviso->numPlaza);
    return 1;
}

// Takes Update's copy of the record, whose list entry is already cleared. The occupant is looked
// up again by character, and if it or its seat is gone nothing is done.
void GestorPasajeros::TerminaEntrada(PasajeroEntrando& r) {
    Habitaculo* h = vehiculo ? vehiculo->habitaculo : nullptr;
    OcupanteHabitaculo* o = h ? h->FindOcupante(r.bicho) : nullptr;
    if (!o || !o->plaza) return;
    Bicho* b = r.bicho;
    const PlazaHabitaculo& p = *o->plaza;
    h->EnlazaAnimadorOcupante(o);
    if (b->interaccion) b->interaccion->Cancela(false);
    if (fisica) fisica->PreparaRemo(p.conduciendo != 0);
    AvisaConductor(o, b);
    b->SetVisible(p.pintada != 0);
    if (p.pintada) {
        if (IsTipoConducido(tipo) && p.conduciendo) {
            b->SetAnimacion(h->animDelante, -1.0f, 1.0f);
        } else if (tipo != TV_WILLIS) {
            b->SetAnimacion(p.animDentro, -1.0f, 1.0f);
        } else if (AnimacionValida(r.animacion)) {
            // Held at the entry animation's last frame.
            b->SetAnimacion(p.entradas[r.animacion].animacion, -1.0f, 1.0f);
            b->SetFraccionAnimacion(1.0f);
        }
    }
    // Cleared first, so that PosicionaPasajero takes the occupant as seated and uses the seat's
    // place.
    o->marcaB = 0;
    PosicionaPasajero(o);
}

void GestorPasajeros::Update() {
    // Set even without a vehicle; from here on SubePasajero may play entry animations.
    enMarcha = 1;
    if (!vehiculo) return;
    float cab = 0, bal = 0;
    if (fisica) fisica->GetInclinacionPasajeros(&cab, &bal);
    recorriendo = 1;
    // By index with copies: a notice sent from here may add jump-off records or drop boarding ones.
    for (size_t i = 0; i < entrando.size(); i++) {
        if (!entrando[i].bicho) continue;
        entrando[i].contador++;
        // With restantes 3 the record ends on the third Update (2, 1, 0); with 0 it ends on the
        // first.
        const bool fin = --entrando[i].restantes <= 0;
        PasajeroEntrando r = entrando[i];
        if (fin) {
            // Cleared before the entry is finished, so a notice sent from TerminaEntrada finds no
            // boarding record for this character.
            entrando[i].bicho = nullptr;
            TerminaEntrada(r);
        }
        if (fisica) r.bicho->SetArticulacion9(cab), r.bicho->SetArticulacion19(cab, bal);
        ColocaEnVehiculo(r.bicho);
    }
    // The size is read again on each turn, so a jump-off added during the walk is handled in the
    // same pass.
    for (size_t i = 0; i < saliendo.size(); i++) {
        if (!saliendo[i].bicho) continue;
        // Runs before contador goes up, so an event on frame 0 fires on the first Update of the
        // jump-off.
        if (tipo == TV_ZODIAC) EventosChapuzon(saliendo[i]);
        saliendo[i].contador++;
        const PasajeroSaliendo r = saliendo[i];
        if (--saliendo[i].restantes > 0) {
            if (fisica) r.bicho->SetArticulacion9(cab), r.bicho->SetArticulacion19(cab, bal);
            ColocaEnVehiculo(r.bicho);
            continue;
        }
        // Cleared before the release, whose calls could come back to this manager; the copy r
        // carries the exit data.
        saliendo[i].bicho = nullptr;
        PoligonoSuelo* pol = nullptr;
        float p[3] = {r.pos[0], r.pos[1], r.pos[2]};
        if (BuscaSuelo(p, &pol, &p[2])) r.bicho->SetPosicionPoligono(p, pol, r.angulo);
        // With no floor at the exit point it gets off at the vehicle.
        Suelta(r.bicho, r.numPlaza);
    }
    // From here removals may erase again, and the records marked during the walk are dropped.
    recorriendo = 0;
    std::erase_if(entrando, [](const PasajeroEntrando& e) { return !e.bicho; });
    std::erase_if(saliendo, [](const PasajeroSaliendo& e) { return !e.bicho; });
}

// Compares for equality, and contador takes each value once, so either event fires at most once
// per jump-off.
void GestorPasajeros::EventosChapuzon(const PasajeroSaliendo& r) {
    if (r.contador == chapuzon && vehiculo->poligono) {
        const double a = double(vehiculo->angulo) * kPi / 2147483648.0;
        // The splash point is the local offset (-23, -50) turned with the vehicle: at angle 0, x -
        // 23 and y - 50.
        float p[3] = {vehiculo->pos[0] - float(std::cos(a) * 23 - std::sin(a) * 50),
                      vehiculo->pos[1] - float(std::sin(a) * 23) - float(std::cos(a) * 50), vehiculo->pos[2]};
        Sector* sector = vehiculo->poligono->GetSector();
        PoligonoSuelo* pol = sector ? sector->FindPoligonoDesde(vehiculo->pos, p, vehiculo->poligono) : nullptr;
        GELibreriaGrafica* lib = GetLibreriaEfectos();
        auto* e = new (std::nothrow) EfectoSalpicadura;
        // The effect belongs to this method until AddSalpicadura returns 0; on the other paths it
        // is deleted here, and deleting a null one does nothing.
        if (e && lib && g_Mundo &&
            e->Lanza(vehiculo, p, pol, lib, 30.0f, lib->FindBitmap("BuzoSplash01"), 20, 5, 1.0f) == 0) {
            e->Arranca();
            if (g_Mundo->AddSalpicadura(e) != 0) delete e;
        } else {
            delete e;
        }
        // Played whether or not the splash could be made.
        PlaySonidoEnPos(IdCuatroLetras("ZAMB"), Vec3{vehiculo->pos[0], vehiculo->pos[1], vehiculo->pos[2]},
                        vehiculo->escenario, nullptr, 0.75f);
    }
    // The jumper stays hidden from this frame until Suelta shows it at the end of the record.
    if (r.contador == fueraAni) {
        SueltaArticulaciones(r.bicho);
        r.bicho->SetVisible(false);
        vehiculo->SetPartesVisibles(false);
    }
}

int GestorPasajeros::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Release();
    // Used by saving as well as loading: a failure in either direction empties the manager.
    auto Falla = [this] {
        Release();
        return 1;
    };
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return Falla();
    // An unloaded manager is saved as this single byte.
    if (!cargado) return 0;
    s->SerializaInt32(grabar, tipo);
    // The type must have a name when loading; saving does not check it.
    if (s->HayError() || (!grabar && !NombreTipoVehiculo(tipo))) return Falla();
    if (SerializaRefBicho(grabar, vehiculo, s)) return Falla();
    if (SerializaPasajerosEntrando(grabar, entrando, s) || SerializaPasajerosSaliendo(grabar, saliendo, s))
        return Falla();
    // The animation and engine managers are not in the stream, and a load leaves those links as
    // they are.
    s->SerializaUint8(grabar, reservado);
    s->SerializaUint8(grabar, enElCentro);
    s->SerializaUint8(grabar, enMarcha);
    return s->HayError() ? Falla() : 0;
}
