// The passenger manager of mounts and seats.
#include "Juego/Vehiculos/PasajerosVehiculo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Volumenes/Esfera.h"
#include "Juego/Volumenes/VolColision.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstring>

namespace {

// Boards, carries and lets off the occupants of a mount or seat, using the same record types as
// the vehicle manager. SubePasajero seats at once or queues in entrando, BajaPasajero cancels,
// lets off or queues in saliendo, and Update counts the queues down. Only when both are empty does
// Update line the seated occupants up with the mount. Init forgets the mount, so SetVehiculo has
// to follow it, and three options read from the node shape how occupants are placed, shown and
// targeted.
constexpr uint32_t kMovidoMontura = 0x4000;
constexpr double kPiMontura = 3.14159265358979323846;
// The lying passenger's selection zone.
constexpr const char* kZonaTumbado = "(-26 22) (-26 2) (32 2) (32 22)";
constexpr float kAlturaTumbado = 30;

bool EntradaValida(int32_t i) { return i >= 0 && i < kHabNumEstados; }

} // namespace

// Everything is reset before the node is tested, so a null node leaves an unloaded manager without
// a mount.
int PasajerosVehiculo::Init(const NodoMsb* nodo) {
    Release();
    vehiculo = nullptr;
    posDiferenciada = tumbados = porArriba = enMarcha = 0;
    if (!nodo) return 1;
    posDiferenciada = nodo->GetBoolTag("POS_PASAJEROS_DIFERENCIADA", false) ? 1 : 0;
    tumbados = nodo->GetBoolTag("PASAJEROS_TUMBADOS", false) ? 1 : 0;
    porArriba = nodo->GetBoolTag("PASAJEROS_ORDENADOS_POR_ARRIBA", false) ? 1 : 0;
    cargado = 1;
    return 0;
}

void PasajerosVehiculo::Release() {
    entrando.clear();
    saliendo.clear();
    cargado = 0;
}

// A refused call keeps the mount set before.
int PasajerosVehiculo::SetVehiculo(Bicho* v) {
    if (!v || !v->animador || !v->habitaculo) return 1;
    vehiculo = v;
    return 0;
}

int PasajerosVehiculo::SubePasajero(const AvisoSubida* aviso, bool cancelar) {
    OcupanteHabitaculo* o = aviso ? aviso->ocupante : nullptr;
    if (!o || o->marcaB || !o->plaza || !o->bicho || !vehiculo || !vehiculo->habitaculo || o->bicho == vehiculo)
        return 1;
    // Animated boarding needs a first Update and a notice that asks for it; otherwise the
    // character is seated at once.
    if (!enMarcha || !aviso->valorReserva) return SubeDirecto(aviso, cancelar);
    const int32_t i = aviso->valor;
    // With a bad or forbidden entry row the character is seated anyway, and the 1 returned only
    // tells that no animation was played.
    if (!EntradaValida(i) || !o->plaza->entradas[i].permitido) {
        SubeDirecto(aviso, false);
        return 1;
    }
    // Refused before anything is changed, so the occupant is left unmarked.
    if (recorriendo || entrando.size() >= size_t(kMaxRegistrosPasajero)) return 1;
    Bicho* b = o->bicho;
    const int32_t anim = o->plaza->entradas[i].animacion;
    // The record starts at frame 0 with the whole length of the animation still to run.
    entrando.push_back({vehiculo, b, o->numPlaza, 0, b->GetFramesAnimacion(anim), i});
    o->marcaB = 1;
    ColocaEnMontura(b);
    b->SetAnimacion(anim, -1.0f, 1.0f);
    if (porArriba) PuntoMirada(b);
    return 0;
}

// The point is above the character by the height of its container's volume: at z 10 in a container
// 25 high it is at z 35. Without a container or a volume the old point stays.
void PasajerosVehiculo::PuntoMirada(Bicho* b) {
    if (!b->dentroDe || !b->dentroDe->volumen) return;
    const float p[3] = {b->pos[0], b->pos[1], b->pos[2] + b->dentroDe->volumen->GetAltura()};
    b->SetPuntoMirada(p);
}

// The lying zone and the raised target point of a visible place.
void PasajerosVehiculo::Acomoda(OcupanteHabitaculo* o) {
    Bicho* b = o->bicho;
    const PlazaHabitaculo& p = *o->plaza;
    if (p.pintada) {
        // The zone is moved only if it could be built; SetZonaSeleccionDescr returns 0 for that.
        if (tumbados && b->SetZonaSeleccionDescr(kAlturaTumbado, kZonaTumbado) == 0 && b->zonaSeleccion) {
            const float z[3] = {b->pos[0] + p.zonaSelDesplazada[0], b->pos[1] + p.zonaSelDesplazada[1],
                                b->pos[2] + p.zonaSelDesplazada[2]};
            b->zonaSeleccion->SetPosicion(z, b->volumen ? b->volumen->GetAltura() : 0.0f);
        }
        if (porArriba) PuntoMirada(b);
    }
    // An occupant of an unpainted seat is hidden and keeps its animation.
    b->SetVisible(p.pintada != 0);
    if (p.pintada) b->SetAnimacion(p.animDentro, -1.0f, 1.0f);
}

int PasajerosVehiculo::SubeDirecto(const AvisoSubida* aviso, bool cancelar) {
    OcupanteHabitaculo* o = aviso->ocupante;
    vehiculo->habitaculo->EnlazaAnimadorOcupante(o);
    if (o->bicho->interaccion) o->bicho->interaccion->Cancela(cancelar);
    Acomoda(o);
    ColocaEnMontura(o->bicho);
    return 0;
}

// Does not test vehiculo: its callers have done so. The mount itself is skipped, as it can be
// among its own occupants.
void PasajerosVehiculo::ColocaEnMontura(Bicho* b) {
    if (b == vehiculo) return;
    std::memcpy(b->pos, vehiculo->pos, sizeof b->pos);
    b->angulo = vehiculo->angulo;
    b->flagsEstado |= kMovidoMontura;
}

// Frees the seat and undoes what boarding set: joints, visibility and, with porArriba, the raised
// point. The character is not moved.
void PasajerosVehiculo::Suelta(Bicho* b, int32_t numPlaza) {
    if (b->interaccion) b->interaccion->Termina();
    if (vehiculo && vehiculo->habitaculo) vehiculo->habitaculo->LiberaPlaza2(b, numPlaza);
    b->SetArticulacion9(0);
    b->SetArticulacion19(0, 0);
    b->SetVisible(true);
    if (porArriba) b->ClearPuntoMirada();
}

// On failure pol and z are left alone, so a caller's own height survives. z may be part of pos,
// being written after pos is read.
bool PasajerosVehiculo::BuscaSuelo(const float pos[3], PoligonoSuelo** pol, float* z) const {
    Sector* sector = vehiculo && vehiculo->poligono ? vehiculo->poligono->GetSector() : nullptr;
    PoligonoSuelo* p = sector ? sector->FindPoligonoDesde(vehiculo->pos, pos, vehiculo->poligono) : nullptr;
    if (!p) return false;
    *pol = p;
    *z = p->GetAlturaEn(pos[0], pos[1]);
    return true;
}

int PasajerosVehiculo::BajaPasajero(const AvisoBajada* aviso) {
    if (!aviso || !aviso->bicho || aviso->bicho == vehiculo) return 1;
    Bicho* b = aviso->bicho;
    // The character is still boarding: its record is removed and its seat freed without moving it.
    // This is the only path that returns 0.
    if (aviso->marcaB) {
        for (PasajeroEntrando& r : entrando) {
            if (r.bicho != b) continue;
            // Copied first, because the erase can destroy the record r refers to.
            const int32_t plaza = r.numPlaza;
            r.bicho = nullptr;
            // While Update walks the list the record is only marked; Update removes it at the end.
            if (!recorriendo) std::erase_if(entrando, [](const PasajeroEntrando& e) { return !e.bicho; });
            if (porArriba) b->ClearPuntoMirada();
            if (b->interaccion) b->interaccion->Termina();
            if (vehiculo && vehiculo->habitaculo) vehiculo->habitaculo->LiberaPlaza(b, plaza);
            return 0;
        }
        return 1;
    }
    // Both flags queue a jump-off; an animation without engancha places the character at the exit
    // point at once; with neither it is freed where it is.
    if (aviso->hayAnimacion && aviso->engancha) {
        if (!vehiculo || saliendo.size() >= size_t(kMaxRegistrosPasajero)) return 1;
        PasajeroSaliendo r;
        r.bicho = b;
        r.numPlaza = aviso->numPlaza;
        // The exit point waits in the record until the animation ends.
        std::memcpy(r.pos, aviso->pos, sizeof r.pos);
        r.angulo = aviso->angulo;
        r.restantes = b->GetFramesAnimacion(aviso->animacion);
        ColocaEnMontura(b);
        b->SetAnimacion(aviso->animacion, -1.0f, 1.0f);
        b->SetArticulacion9(0);
        b->SetVisible(true);
        if (porArriba) PuntoMirada(b);
        saliendo.push_back(r);
        return 1;
    }
    if (aviso->hayAnimacion) {
        PoligonoSuelo* pol = nullptr;
        float p[3] = {aviso->pos[0], aviso->pos[1], aviso->pos[2]};
        // Out of the compartment already: with no floor at the exit it gets off where it sits.
        if (BuscaSuelo(p, &pol, &p[2])) b->SetPosicionPoligono(p, pol, aviso->angulo);
    }
    Suelta(b, aviso->numPlaza);
    return 1;
}

void PasajerosVehiculo::Update() {
    // Set even without a mount, and it opens the way to animated boarding in SubePasajero.
    enMarcha = 1;
    if (!vehiculo || !vehiculo->habitaculo) return;
    Habitaculo* h = vehiculo->habitaculo;
    recorriendo = 1;
    for (size_t i = 0; i < entrando.size(); i++) {
        if (!entrando[i].bicho) continue;
        entrando[i].contador++;
        // restantes 2 finishes on the second Update; 0 or less finishes on the first.
        if (--entrando[i].restantes > 0) continue;
        Bicho* b = entrando[i].bicho;
        // Cleared before the boarding is finished, so a cancel that arrives meanwhile finds no
        // record.
        entrando[i].bicho = nullptr;
        OcupanteHabitaculo* o = h->FindOcupante(b);
        // The occupant may have left the compartment meanwhile; the record is then just dropped.
        if (!o || !o->plaza) continue;
        h->EnlazaAnimadorOcupante(o);
        if (b->interaccion) b->interaccion->Cancela(false);
        Acomoda(o);
        o->marcaB = 0;
        ColocaEnMontura(b);
    }
    for (size_t i = 0; i < saliendo.size(); i++) {
        if (!saliendo[i].bicho) continue;
        saliendo[i].contador++;
        if (--saliendo[i].restantes > 0) continue;
        // A copy, since the calls below could add records and move the list's storage.
        const PasajeroSaliendo r = saliendo[i];
        saliendo[i].bicho = nullptr;
        PoligonoSuelo* pol = nullptr;
        float p[3] = {r.pos[0], r.pos[1], r.pos[2]};
        if (BuscaSuelo(p, &pol, &p[2])) r.bicho->SetPosicionPoligono(p, pol, r.angulo);
        // With no floor at the exit point it gets off at the mount.
        Suelta(r.bicho, r.numPlaza);
    }
    // The marked records are erased only now, so the indices held during the walk.
    recorriendo = 0;
    std::erase_if(entrando, [](const PasajeroEntrando& e) { return !e.bicho; });
    std::erase_if(saliendo, [](const PasajeroSaliendo& e) { return !e.bicho; });
    // Seated occupants wait while an animation is pending, because ColocaOcupantes would also move
    // the characters being animated.
    if (IsVacio()) ColocaOcupantes();
}

void PasajerosVehiculo::ColocaOcupantes() {
    Habitaculo* h = vehiculo->habitaculo;
    for (const auto& o : h->ocupantes) {
        Bicho* b = o ? o->bicho : nullptr;
        if (!b || b == vehiculo) continue;
        float p[3] = {vehiculo->pos[0], vehiculo->pos[1], vehiculo->pos[2]};
        uint32_t angulo = vehiculo->angulo;
        PoligonoSuelo* pol = vehiculo->poligono;
        if (posDiferenciada && o->plaza) {
            // The seat offset is turned by the mount's angle, half a turn being 2147483648. At a
            // quarter turn (0x40000000) an offset of (10, 0) becomes (0, 10).
            const double a = double(vehiculo->angulo) * kPiMontura / 2147483648.0;
            const float ox = o->plaza->posDentro[0], oy = o->plaza->posDentro[1];
            p[0] = vehiculo->pos[0] + float(std::cos(a) * ox - std::sin(a) * oy);
            p[1] = vehiculo->pos[1] + float(std::sin(a) * ox + std::cos(a) * oy);
            // The unsigned sum wraps at a full turn: 0xC0000000 plus 0x80000000 gives 0x40000000.
            angulo += o->plaza->anguloDentro;
            Sector* sector = pol ? pol->GetSector() : nullptr;
            // Searched from the mount's polygon towards the seat; it may come out null, and the
            // occupant is then left without a polygon.
            pol = sector ? sector->FindPoligonoDesde(vehiculo->pos, p, pol) : nullptr;
        }
        if (b->escenario == vehiculo->escenario) {
            // The motor's own turn is added to the heading, only when no change of scenario is
            // needed.
            if (b->motor) angulo += uint32_t(b->motor->GetTickMarca(ArgsMotor{}));
            std::memcpy(b->pos, p, sizeof b->pos);
            b->poligono = pol;
            b->angulo = angulo;
            b->flagsEstado |= kMovidoMontura;
        } else {
            b->Teleporta(p, angulo, vehiculo->escenario, pol, 0);
        }
    }
}

int PasajerosVehiculo::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // A load starts from a blank manager, so an unloaded save also clears the mount and the
    // options.
    if (!grabar) {
        Release();
        vehiculo = nullptr;
        posDiferenciada = tumbados = porArriba = enMarcha = 0;
    }
    // A failed save drops the pending records too, as a failed load does.
    auto Falla = [this] {
        Release();
        return 1;
    };
    s->SerializaUint8(grabar, cargado);
    if (s->HayError()) return Falla();
    if (!cargado) return 0;
    if (SerializaRefBicho(grabar, vehiculo, s)) return Falla();
    if (SerializaPasajerosEntrando(grabar, entrando, s) || SerializaPasajerosSaliendo(grabar, saliendo, s))
        return Falla();
    // enMarcha is not saved: after a load, boarding is direct until the first Update.
    s->SerializaUint8(grabar, posDiferenciada);
    s->SerializaUint8(grabar, tumbados);
    s->SerializaUint8(grabar, porArriba);
    return s->HayError() ? Falla() : 0;
}
