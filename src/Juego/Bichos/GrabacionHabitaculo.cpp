// The compartment's saved block, field by field at the widths of its stored layout.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Grabacion/SerializaCampos.h"

namespace {

// Bytes a place takes at least, and an occupant and a reservation.
constexpr int64_t kBytesPlaza = 2 * kHabNumEstados * 8 + 36 + 1 + 12 + 4 + 1 + 12;
// The terms follow the occupant loop in Serializa: sentado, marcaB, numPlaza, obtuvoReservada, the
// entity reference, twenty bytes for each of posA and posB, then valorA and valorB, 59 in all. A
// field added there must be added here too, since CuentaValida divides by this size.
constexpr int64_t kBytesOcupante = 1 + 1 + 4 + 1 + 4 + 2 * (12 + 8) + 4 + 4;
// Nine bytes: the entity reference, numPlaza and valor.
constexpr int64_t kBytesReserva = 4 + 4 + 1;
// The most places a compartment may have.
constexpr uint32_t kMaxPlazas = 64;

// Fields go by reference, so the same call writes them when g is set and fills them when g is
// zero.
void Vector(int g, float (&v)[3], StreamGrabacion* s) {
    for (float& f : v) s->SerializaFloat(g, f);
}

// The state number is not stored: an entry's position in the table is its state, so both
// directions must walk the whole table in order.
void Estados(int g, EntradaEstadoHab (&t)[kHabNumEstados], StreamGrabacion* s) {
    for (EntradaEstadoHab& e : t) {
        s->SerializaInt32(g, e.permitido);
        s->SerializaInt32(g, e.animacion);
    }
}

// On a load the bytes read land in the local and are dropped, so padding cannot reach a field.
void Relleno(int g, int n, StreamGrabacion* s) {
    uint8_t cero = 0;
    for (int i = 0; i < n; i++) s->SerializaUint8(g, cero);
}

// Goes through a PosMundo copy, so a failure returns 1 with v unchanged.
int Posicion(int g, float (&v)[3], StreamGrabacion* s) {
    PosMundo p;
    p.x = v[0], p.y = v[1], p.z = v[2];
    if (SerializaPosMundo(g, p, s)) return 1;
    v[0] = p.x, v[1] = p.y, v[2] = p.z;
    return 0;
}

// A count read from the stream: within its limit and within what the stream still holds.
bool CuentaValida(StreamGrabacion* s, int64_t n, int64_t maximo, int64_t bytesCada) {
    // Dividing what is left avoids a product that could overflow. With 100 bytes left and 9 per
    // reservation the quotient is 11, so a count of 12 is refused before memory is taken for it.
    if (s->HayError() || n < 0 || n > maximo || n > s->GetRestante() / bytesCada) {
        s->MarcaError("compartment count beyond its limit or the save");
        return false;
    }
    return true;
}

} // namespace

// One routine serves both directions, so the order of the calls is the stored layout. Returns 0
// when done and 1 on failure.
int Habitaculo::Serializa(int g, StreamGrabacion* s) {
    // Must come before cargado is overwritten, because Release does nothing once that field is
    // zero and the old occupants' entities would keep pointers to freed records.
    if (!g) Release();
    s->SerializaUint8(g, cargado);
    if (!cargado || s->HayError()) return s->HayError() ? 1 : 0;
    // A failed load drops whatever was half read and leaves the compartment unloaded; Release
    // needs cargado set to do that. A failed save leaves the live compartment untouched.
    auto falla = [&] {
        if (!g) {
            cargado = 1;
            Release();
        }
        return 1;
    };
    if (SerializaRefBicho(g, dueno, s) || aleatorio.Serializa(g, s)) return falla();
    s->SerializaInt32(g, tipo);
    s->SerializaUint32(g, capacidades);
    s->SerializaUint8(g, alertado);
    s->SerializaUint32(g, numPlazas);
    // Only the usable places go: a kind with a driver but no driver's place described keeps its
    // places unusable (none counted), and a load makes as many as the count.
    uint32_t hayPlazas = g ? (numPlazas && plazas.size() >= numPlazas ? 1 : 0) : 0;
    s->SerializaUint32(g, hayPlazas);
    if (!g) {
        // numPlazas is widened to 64 bits, so a huge stored value fails the limit of 64 instead of
        // turning negative.
        if (!CuentaValida(s, hayPlazas ? numPlazas : 0, kMaxPlazas, kBytesPlaza)) return falla();
        plazas.assign(hayPlazas ? numPlazas : 0, PlazaHabitaculo{});
        // Keeps numPlazas equal to the vector's size after a load, so loops bounded by it stay
        // inside plazas.
        numPlazas = uint32_t(plazas.size());
    }
    for (uint32_t i = 0; i < (hayPlazas ? numPlazas : 0); i++) {
        PlazaHabitaculo& p = plazas[i];
        Estados(g, p.entradas, s);
        s->SerializaInt32(g, p.animDentro);
        s->SerializaInt32(g, p.animDentroEnAgua);
        Vector(g, p.posDentro, s);
        s->SerializaUint32(g, p.anguloDentro);
        Vector(g, p.zonaSelDesplazada, s);
        Estados(g, p.salidas, s);
        s->SerializaUint8(g, p.tieneExterior);
        Vector(g, p.posFuera, s);
        s->SerializaUint32(g, p.anguloFuera);
        s->SerializaUint8(g, p.marca);
        s->SerializaInt32(g, p.numero);
        s->SerializaUint8(g, p.pintada);
        s->SerializaUint8(g, p.conductor);
        s->SerializaUint8(g, p.ocupada);
        s->SerializaUint8(g, p.conduciendo);
        s->SerializaInt32(g, p.numReservas);
        // A loaded place finds its occupant below; a saved one keeps it.
        if (!g) p.ocupante = nullptr;
    }
    if (s->HayError()) return falla();

    int32_t n = int32_t(ocupantes.size());
    s->SerializaInt32(g, n);
    if (!g) {
        if (!CuentaValida(s, n, int64_t(plazas.size()), kBytesOcupante)) return falla();
        ocupantes.clear();
        // The records are created empty here so that the loop below can fill them just as it saves
        // them.
        for (int32_t i = 0; i < n; i++) ocupantes.push_back(std::make_unique<OcupanteHabitaculo>());
    }
    for (auto& o : ocupantes) {
        s->SerializaUint8(g, o->sentado);
        s->SerializaUint8(g, o->marcaB);
        s->SerializaInt32(g, o->numPlaza);
        s->SerializaUint8(g, o->obtuvoReservada);
        if (SerializaRefBicho(g, o->bicho, s) || Posicion(g, o->posA, s)) return falla();
        s->SerializaUint32(g, o->valorA);
        if (Posicion(g, o->posB, s)) return falla();
        s->SerializaUint32(g, o->valorB);
        // numPlaza indexes plazas when the links are rebuilt at the end, so it has to be checked
        // before then.
        if (!g && (o->numPlaza < 0 || uint32_t(o->numPlaza) >= plazas.size())) {
            s->MarcaError("compartment occupant in a place it does not have");
            return falla();
        }
    }

    // The four ids pass through an array, so they are copied back afterwards; on a save this
    // rewrites the same values.
    int32_t estados[4] = {animDelante, animAtras, animDelanteAgua, animAtrasAgua};
    for (int32_t& e : estados) s->SerializaInt32(g, e);
    animDelante = estados[0], animAtras = estados[1], animDelanteAgua = estados[2], animAtrasAgua = estados[3];
    Vector(g, posEntradaDefecto, s);
    Vector(g, posSalidaDefecto, s);
    s->SerializaUint32(g, anguloEntradaDefecto);
    s->SerializaUint32(g, anguloSalidaDefecto);
    for (uint8_t* f : {&montableConAlemanes, &puedeSepararse, &usaSalidaDefecto, &usaEntradaDefecto, &salidaPuntoManejo,
                       &salidaFueraHab, &obviaBandos, &siempreContiene, &enganchaAvance})
        s->SerializaUint8(g, *f);
    // Nine flag bytes and three of padding make twelve, a multiple of four.
    Relleno(g, 3, s);
    s->SerializaInt32(g, bando);
    s->SerializaUint8(g, abandonado);
    s->SerializaUint8(g, valido);

    int32_t r = int32_t(reservas.size());
    s->SerializaInt32(g, r);
    if (!g) {
        // Several reservations may name one place, so the limit is 64 * 16 = 1024 and not the
        // number of places.
        if (!CuentaValida(s, r, kMaxPlazas * 16, kBytesReserva)) return falla();
        reservas.assign(size_t(r), ReservaHabitaculo{});
    }
    for (ReservaHabitaculo& e : reservas) {
        if (SerializaRefBicho(g, e.bicho, s)) return falla();
        s->SerializaUint32(g, e.numPlaza);
        s->SerializaUint8(g, e.valor);
    }

    s->SerializaUint8(g, ofreciendo);
    Relleno(g, 3, s);
    s->SerializaInt32(g, contadorCambios);
    s->SerializaUint8(g, permiteAliados);
    s->SerializaUint8(g, permiteAlemanes);
    s->SerializaUint8(g, memoriaGlobo);
    Relleno(g, 1, s);
    Vector(g, posDueno, s);
    s->SerializaUint32(g, anguloDueno);
    // The withheld word is saved with its flag; without it a compartment saved while moving could
    // not give its offer back.
    s->SerializaUint32(g, ofertaGuardada);
    s->SerializaUint8(g, ofertaRetenida);
    if (s->HayError()) return falla();

    // The occupants find their places and their entities find their records again.
    if (!g)
        for (auto& o : ocupantes) {
            // These pointers go into plazas, which is not resized after this point in the load.
            o->plaza = &plazas[size_t(o->numPlaza)];
            o->plaza->ocupante = o.get();
            if (o->bicho && o->bicho->interaccion) o->bicho->interaccion->ocupanteHab = o.get();
        }
    return 0;
}
