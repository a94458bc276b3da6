// The order dispatcher and the orders' wire form: items back to back, little-endian, no padding.
#include "Juego/Ordenes/DespachadorOrdenes.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Sonido/GestorEventosInput.h"
#include "utils/BufferMemoria.h"

#include <algorithm>
#include <cstring>

namespace {

// A token or a name on the wire: at most 31 characters and the zero.
constexpr int32_t kLargoNombre = 32;

// Appends an order's fields to a buffer as bytes, low byte first whatever the host's own order. A
// failed write clears ok_ and later writes are skipped, so a whole order can be written without a
// test at each step. LectorOrden is the mirror: a sequence of calls here must be met by the same
// sequence there, because the bytes carry no field markers.
class EscritorOrden {
public:
    explicit EscritorOrden(BufferMemoria& b) : b_(b) {}
    bool Ok() const { return ok_; }

    void Bytes(const void* p, int32_t n) {
        if (ok_ && b_.Write(p, n) < 0) ok_ = false;
    }
    void U8(uint32_t v) {
        const uint8_t c = uint8_t(v);
        Bytes(&c, 1);
    }
    void U16(uint32_t v) {
        const uint8_t c[2] = {uint8_t(v), uint8_t(v >> 8)};
        Bytes(c, 2);
    }
    // Shifting is done on the unsigned value, so negative numbers split cleanly: -2 goes out as FE
    // FF FF FF.
    void I32(int32_t v) {
        const uint32_t u = uint32_t(v);
        const uint8_t c[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
        Bytes(c, 4);
    }
    // The array starts zeroed and at most 31 characters are copied, so a terminator is always
    // left; longer names are cut. The zero travels too: "abc" takes 4 bytes and a null name takes
    // 1.
    void Nombre(const char* t) {
        char texto[kLargoNombre] = {};
        if (t) std::memcpy(texto, t, strnlen(t, kLargoNombre - 1));
        Bytes(texto, int32_t(std::strlen(texto)) + 1);
    }

private:
    BufferMemoria& b_;
    bool ok_ = true;
};

// Once a read fails, every later number reads as 0 and every later name as empty. Callers can
// therefore read a whole order and test Ok() once at the end.
class LectorOrden {
public:
    explicit LectorOrden(BufferMemoria& b) : b_(b) {}
    bool Ok() const { return ok_; }

    const uint8_t* Bytes(int32_t n) {
        if (!ok_) return nullptr;
        const uint8_t* p = static_cast<const uint8_t*>(b_.Read(n));
        if (!p) ok_ = false;
        return p;
    }
    uint32_t U8() {
        const uint8_t* p = Bytes(1);
        return p ? p[0] : 0u;
    }
    uint32_t U16() {
        const uint8_t* p = Bytes(2);
        return p ? uint32_t(p[0]) | uint32_t(p[1]) << 8 : 0u;
    }
    int32_t I32() {
        const uint8_t* p = Bytes(4);
        if (!p) return 0;
        // Each byte is widened to unsigned before its shift, since p[3] << 24 as a plain int could
        // run into the sign bit.
        return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }
    // A zero-terminated name of at most kLargoNombre bytes; a longer one breaks the message.
    void Nombre(char (&texto)[kLargoNombre]) {
        texto[0] = '\0';
        if (!ok_) return;
        const int32_t resto = b_.GetTamano() - b_.GetPosicion();
        const uint8_t* inicio = b_.GetDatos() ? b_.GetDatos() + b_.GetPosicion() : nullptr;
        // The terminator is sought before anything is consumed, within the bytes left and the 32
        // that texto can hold. That bound is what keeps the copy below inside the array; for "abc"
        // the zero is at offset 3 and n is 4.
        const void* cero =
            inicio && resto > 0 ? std::memchr(inicio, 0, size_t(std::min(resto, kLargoNombre))) : nullptr;
        if (!cero) {
            ok_ = false;
            return;
        }
        const int32_t n = int32_t(static_cast<const uint8_t*>(cero) - inicio) + 1;
        const uint8_t* p = Bytes(n);
        if (p) std::memcpy(texto, p, size_t(n));
    }

private:
    BufferMemoria& b_;
    bool ok_ = true;
};

// Word offsets of the record's parameters.
constexpr int32_t P(int32_t i) { return 4 * i; }

const char* TokenDe(const Bicho* b) { return b ? b->GetNombreToken() : ""; }

// The three words are sent as they are stored, with no numeric conversion, so a point arrives bit
// for bit the same.
void EscribePunto(EscritorOrden& e, const Orden& o, int32_t d) {
    for (int32_t i = 0; i < 3; i++) e.I32(o.GetPalabra(d + 4 * i));
}

// A polygon is sent as its index and its sector's index, as a pointer means nothing on another
// machine. A polygon without a sector goes out like a null one, and BuscaPoligono turns that pair
// back into null because its sector is negative.
void EscribePoligono(EscritorOrden& e, const Orden& o, int32_t d) {
    const PoligonoSuelo* p = o.GetRef<PoligonoSuelo>(d);
    if (p && p->GetSector()) {
        e.I32(p->GetIndice());
        e.I32(p->GetSector()->GetIndice());
    } else {
        e.I32(-1);
        e.I32(DespachadorOrdenes::kSinSector);
    }
}

// The polygon reference sits right after the three coordinate words, hence d + 12. With
// conPoligono false nothing at all is written for it, so the reader must be given the same flag.
void EscribePuntoLocalizado(EscritorOrden& e, const Orden& o, int32_t d, bool conPoligono = true) {
    EscribePunto(e, o, d);
    if (conPoligono) EscribePoligono(e, o, d + 12);
}

void EscribeToken(EscritorOrden& e, const Orden& o, int32_t d) { e.Nombre(TokenDe(o.GetRef<Bicho>(d))); }

void EscribeFachada(EscritorOrden& e, const Orden& o, int32_t d) {
    const DescFachada* f = o.GetRef<DescFachada>(d);
    e.I32(f ? f->GetId() : -1);
}

void LeePunto(LectorOrden& l, Orden& o, int32_t d) {
    for (int32_t i = 0; i < 3; i++) o.SetPalabra(d + 4 * i, l.I32());
}

// The polygon of a (polygon, sector) pair; null for the empty pair and for indices outside the
// world's tables.
PoligonoSuelo* BuscaPoligono(int32_t poligono, int32_t sector) {
    TablaSectores* tabla = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    if (!tabla || sector < 0 || sector >= tabla->GetNumSectores()) return nullptr;
    const Sector* s = tabla->GetSector(sector);
    // One index runs over both polygon sets: with 10 and 4 of them, 0 to 13 are valid. The sum is
    // made in 64 bits so that it cannot overflow.
    if (poligono < 0 || int64_t(poligono) >= int64_t(s->GetNumPoligonos1()) + s->GetNumPoligonos2()) return nullptr;
    return s->GetPoligonoGlobal(uint32_t(poligono));
}

void LeePoligono(LectorOrden& l, Orden& o, int32_t d) {
    // Both numbers are read into locals first. As arguments of one call they could be evaluated in
    // either order, which would swap polygon and sector.
    const int32_t poligono = l.I32();
    const int32_t sector = l.I32();
    o.SetRef(d, BuscaPoligono(poligono, sector));
}

void LeePuntoLocalizado(LectorOrden& l, Orden& o, int32_t d, bool conPoligono = true) {
    LeePunto(l, o, d);
    if (conPoligono) LeePoligono(l, o, d + 12);
}

void LeeToken(LectorOrden& l, Orden& o, int32_t d) {
    char token[kLargoNombre];
    l.Nombre(token);
    o.SetRef(d, BuscaBicho(token));
}

void LeeFachada(LectorOrden& l, Orden& o, int32_t d) {
    const int32_t id = l.I32();
    o.SetRef(d, id != -1 && g_Mundo ? g_Mundo->FindDescFachada(id) : nullptr);
}

// The type's clase picks the layout and variante adjusts it. Any change to a case here needs the
// same change in LeeParametros, or every later field of the message is read from the wrong place.
void EscribeParametros(EscritorOrden& e, const Orden& o, const TipoOrden& t) {
    switch (t.clase) {
        case 1: EscribePuntoLocalizado(e, o, P(0), t.variante != 1); break;
        case 2: {
            const Bicho* b = o.GetRef<Bicho>(P(0));
            // Only variant 2 can send the flag as 0 and leave the name out. The other variants
            // send 1 and, for a null creature, an empty name.
            const bool presente = t.variante != 2 || b;
            e.U8(presente ? 1 : 0);
            if (presente) e.Nombre(TokenDe(b));
            break;
        }
        case 3: {
            const Dummy* d = o.GetRef<Dummy>(P(0));
            e.Nombre(TokenDe(d ? d->bicho : nullptr));
            break;
        }
        case 4:
        case 17:
        case 22: e.I32(o.GetPalabra(P(0))); break;
        case 6:
        case 7:
            e.I32(o.GetPalabra(P(0)));
            e.I32(o.GetPalabra(P(1)));
            break;
        case 8: {
            // The point and polygon in slots 1 to 4 go out before the edge in slot 0, because the
            // reader needs the polygon to turn the edge's index back into a pointer.
            EscribePuntoLocalizado(e, o, P(1));
            const AristaPoligono* a = o.GetRef<AristaPoligono>(P(0));
            e.I32(a && a->GetPoligono() ? a->GetPoligono()->GetIndiceArista(a) : -1);
            break;
        }
        case 9:
            EscribePuntoLocalizado(e, o, P(1));
            EscribePuntoLocalizado(e, o, P(5));
            EscribeFachada(e, o, P(0));
            break;
        case 10:
        case 11:
            // A located point fills four slots, three coordinates and a polygon, so the second
            // starts at slot 4 and the next field at slot 8.
            EscribePuntoLocalizado(e, o, P(0));
            EscribePuntoLocalizado(e, o, P(4));
            EscribeFachada(e, o, P(8));
            if (t.clase == 10) {
                const Cable* c = o.GetRef<Cable>(P(9));
                e.Nombre(c ? c->GetNombre() : "");
            } else {
                EscribeToken(e, o, P(9));
            }
            break;
        case 12:
            EscribePuntoLocalizado(e, o, P(0));
            EscribePuntoLocalizado(e, o, P(4));
            break;
        case 13:
        case 18:
            EscribeToken(e, o, P(0));
            EscribeToken(e, o, P(1));
            break;
        case 14:
        case 15: {
            // Everything after the names shifts with their number: kind 14 has names in slots 0 to
            // 2, words in 3 and 4 and the byte in 5; kind 15 has names in 0 and 1, words in 2 and
            // 3 and the byte in 4.
            const int32_t n = t.clase == 14 ? 3 : 2;
            for (int32_t i = 0; i < n; i++) EscribeToken(e, o, P(i));
            e.I32(o.GetPalabra(P(n)));
            e.I32(o.GetPalabra(P(n + 1)));
            e.U8(uint32_t(o.GetPalabra(P(n + 2))));
            break;
        }
        case 16:
            EscribeFachada(e, o, P(0));
            EscribePuntoLocalizado(e, o, P(1), t.variante != 1);
            break;
        case 19: {
            // A missing placement is still written in full, as an empty name and zeros, so the
            // reader finds the same fields in either case.
            const ColocacionMochila* c = o.GetRef<ColocacionMochila>(P(0));
            e.Nombre(TokenDe(c ? c->objeto : nullptr));
            e.I32(c ? c->x : 0);
            e.I32(c ? c->y : 0);
            e.U8(c ? c->rotado : 0);
            e.U8(c ? c->levantado : 0);
            e.I32(o.GetPalabra(P(1)));
            e.I32(o.GetPalabra(P(2)));
            break;
        }
        case 20:
            EscribeToken(e, o, P(0));
            EscribeToken(e, o, P(1));
            EscribePuntoLocalizado(e, o, P(2));
            break;
        case 21:
            for (int32_t i = 0; i < 3; i++) e.I32(o.GetPalabra(P(i)));
            break;
        default: break; // 0, 5: the header alone
    }
}

// The kind-19 placement: the item's record in its holder's grid; the wire's values are written
// into it only when the footprint they give stays in the grid.
void LeeColocacion(LectorOrden& l, Orden& o) {
    char token[kLargoNombre];
    l.Nombre(token);
    const int32_t x = l.I32();
    const int32_t y = l.I32();
    const uint8_t rotado = uint8_t(l.U8());
    const uint8_t levantado = uint8_t(l.U8());
    // These two words belong to the order and not to the placement, but they are read before any
    // lookup. Whatever the lookups below find, the message then stands at the start of the next
    // order.
    o.SetPalabra(P(1), l.I32());
    o.SetPalabra(P(2), l.I32());
    if (!l.Ok()) return;
    Bicho* item = BuscaBicho(token);
    const Bicho* poseedor = item ? item->contenedor : nullptr;
    CuadriculaMochila* cuadricula = poseedor ? poseedor->cuadricula : nullptr;
    ColocacionMochila* c = cuadricula ? cuadricula->FindItem(item) : nullptr;
    // Set before the values are checked: when they are rejected below, the order still refers to
    // the placement, which keeps its former position.
    o.SetRef(P(0), c);
    if (!c) return;
    int32_t ancho = 1, alto = 1;
    GetHuellaMochila(item, rotado != 0, &ancho, &alto);
    // The footprint is taken with the received rotation. In a grid 10 wide, an item 3 wide fits at
    // x 7 (7 + 3 = 10) but not at x 8; the 64-bit sums keep a huge x from wrapping round into
    // range.
    if (x < 0 || y < 0 || int64_t(x) + ancho > cuadricula->ancho || int64_t(y) + alto > cuadricula->alto) return;
    c->x = x;
    c->y = y;
    c->rotado = rotado;
    c->levantado = levantado;
}

// Fills the record slot by slot in the order EscribeParametros wrote it. The record must arrive
// cleared, as DesempaquetaOrden leaves it: a slot that a case skips, such as the creature of kind
// 2 when its flag is 0, then reads as null.
void LeeParametros(LectorOrden& l, Orden& o, const TipoOrden& t) {
    switch (t.clase) {
        case 1: LeePuntoLocalizado(l, o, P(0), t.variante != 1); break;
        case 2:
            if (l.U8() != 0) LeeToken(l, o, P(0));
            break;
        case 3: {
            char token[kLargoNombre];
            l.Nombre(token);
            o.SetRef(P(0), token[0] && g_Mundo ? g_Mundo->FindDummy(token) : nullptr);
            break;
        }
        case 4:
        case 17:
        case 22: o.SetPalabra(P(0), l.I32()); break;
        case 6:
        case 7:
            o.SetPalabra(P(0), l.I32());
            o.SetPalabra(P(1), l.I32());
            break;
        case 8: {
            LeePuntoLocalizado(l, o, P(1));
            const int32_t i = l.I32();
            // The polygon read just above is in slot 4, after the three coordinates from slot 1.
            // Without it, or with an index outside its edges, the edge becomes null and the order
            // is still accepted.
            const PoligonoSuelo* p = o.GetRef<PoligonoSuelo>(P(4));
            o.SetRef(P(0), p && i >= 0 && i < p->GetNumAristas() ? p->GetArista(i) : nullptr);
            break;
        }
        case 9:
            LeePuntoLocalizado(l, o, P(1));
            LeePuntoLocalizado(l, o, P(5));
            LeeFachada(l, o, P(0));
            break;
        case 10:
        case 11:
            LeePuntoLocalizado(l, o, P(0));
            LeePuntoLocalizado(l, o, P(4));
            LeeFachada(l, o, P(8));
            if (t.clase == 10) {
                char nombre[kLargoNombre];
                l.Nombre(nombre);
                o.SetRef(P(9), nombre[0] && g_Mundo ? g_Mundo->FindCable(nombre) : nullptr);
            } else {
                LeeToken(l, o, P(9));
            }
            break;
        case 12:
            LeePuntoLocalizado(l, o, P(0));
            LeePuntoLocalizado(l, o, P(4));
            break;
        case 13:
        case 18:
            LeeToken(l, o, P(0));
            LeeToken(l, o, P(1));
            break;
        case 14:
        case 15: {
            const int32_t n = t.clase == 14 ? 3 : 2;
            for (int32_t i = 0; i < n; i++) LeeToken(l, o, P(i));
            o.SetPalabra(P(n), l.I32());
            o.SetPalabra(P(n + 1), l.I32());
            o.SetPalabra(P(n + 2), int32_t(l.U8()));
            break;
        }
        case 16:
            LeeFachada(l, o, P(0));
            LeePuntoLocalizado(l, o, P(1), t.variante != 1);
            break;
        case 19: LeeColocacion(l, o); break;
        case 20:
            LeeToken(l, o, P(0));
            LeeToken(l, o, P(1));
            LeePuntoLocalizado(l, o, P(2));
            break;
        case 21:
            for (int32_t i = 0; i < 3; i++) o.SetPalabra(P(i), l.I32());
            break;
        default: break;
    }
}

} // namespace

// The queue owns its buffers, and Libera does not touch them, so orders never sent are deleted
// here.
DespachadorOrdenes::~DespachadorOrdenes() {
    Libera();
    VaciaPendientes();
}

int DespachadorOrdenes::Init() {
    bool desordenada = false;
    for (int32_t i = 0; i < kNumTiposOrden; i++)
        if (kTablaTiposOrden[i].indice != i) desordenada = true;
    // The hook is asked once and the answer kept, so a change of game mode is noticed only at the
    // next Init. With no hook installed the game counts as single-player.
    red = s_EnRed && s_EnRed() ? 1 : 0;
    capacidad = kCapacidad;
    inicializado = desordenada ? 0 : 1;
    return desordenada ? 1 : 0;
}

void DespachadorOrdenes::Libera() { inicializado = 0; }

void DespachadorOrdenes::VaciaPendientes() {
    BufferMemoria* b = nullptr;
    while (pendientes.PopPrimero(&b)) delete b;
    totalPendiente = 0;
}

int DespachadorOrdenes::DaOrden(Bicho* bicho, const Orden& orden) {
    if (!red) {
        if (g_GestorEventosInput && g_GestorEventosInput->IsLogActivo()) {
            g_GestorEventosInput->EscribeLog("ORDEN: ");
            g_GestorEventosInput->EscribeLog("\r\n");
        }
        if (bicho) {
            // The observer is told before the creature reacts, so it sees the order as it was
            // given.
            if (s_Entregada) s_Entregada(bicho, orden);
            bicho->NotifyEvento(kEventoOrden, reinterpret_cast<intptr_t>(&orden));
        }
        return 0;
    }
    // A type outside the table gives no buffer and the order is dropped. The result 0 therefore
    // covers that case as well as an order delivered on the spot.
    BufferMemoria* b = EmpaquetaOrden(bicho, orden);
    if (!b) return 0;
    const int32_t usado = b->GetUsado();
    pendientes.Add(b);
    totalPendiente += usado;
    return usado;
}

BufferMemoria* DespachadorOrdenes::EmpaquetaOrden(const Bicho* bicho, const Orden& orden) const {
    const TipoOrden* t = GetTipoOrden(orden.tipo);
    if (!t) return nullptr;
    auto* b = new BufferMemoria;
    // The capacity is met exactly by kind 14 with an extra byte and full names: 32 for the
    // addressee, 2 for the type, 1 extra and 4 for the player make 39; three names of 32 and 4 + 4
    // + 1 more bring it to 144. A longer layout needs a larger kCapacidad.
    if (b->Set(kCapacidad, nullptr, BufferMemoria::ESCRITURA)) {
        delete b;
        return nullptr;
    }
    EscritorOrden e(*b);
    e.Nombre(TokenDe(bicho));
    e.U16(uint32_t(orden.tipo));
    // Only the low byte of valor travels, so values from 0 to 255 come back unchanged.
    if (t->byteExtra & 0xff) e.U8(uint32_t(orden.valor));
    e.I32(orden.jugador);
    EscribeParametros(e, orden, *t);
    return b;
}

int DespachadorOrdenes::DesempaquetaOrden(BufferMemoria& mensaje, Bicho*& bicho, Orden& orden) const {
    orden = Orden{};
    bicho = nullptr;
    LectorOrden l(mensaje);
    char token[kLargoNombre];
    l.Nombre(token);
    orden.tipo = int32_t(l.U16());
    const TipoOrden* t = GetTipoOrden(orden.tipo);
    // The type must be known before going on, since it decides how many bytes follow; with an
    // unknown one the next order could not be found.
    if (!l.Ok() || !t) return 1;
    if (t->byteExtra & 0xff) orden.valor = int32_t(l.U8());
    orden.jugador = l.I32();
    LeeParametros(l, orden, *t);
    // A cut message leaves a half-filled record, so it is cleared again and the addressee stays
    // null.
    if (!l.Ok()) {
        orden = Orden{};
        return 1;
    }
    // An addressee nobody answers to is not a failure: the bytes were all read, so 0 is returned
    // with a null creature and the caller can go on with the message.
    bicho = BuscaBicho(token);
    return 0;
}

int32_t DespachadorOrdenes::VuelcaOrdenes(BufferMemoria& salida) {
    int32_t escritas = 0;
    BufferMemoria* b = nullptr;
    while (pendientes.PopPrimero(&b)) {
        // The loop goes on after an order that does not fit, and each buffer is deleted either
        // way, so the queue always ends up empty. The result can be lower than the number of
        // orders that were waiting.
        if (b && salida.Write(b->GetDatos(), b->GetUsado()) >= 0) escritas++;
        delete b;
    }
    totalPendiente = 0;
    return escritas;
}

int DespachadorOrdenes::RecibeOrden(BufferMemoria& mensaje, int32_t jugadorMensaje) {
    Bicho* bicho = nullptr;
    Orden orden;
    if (DesempaquetaOrden(mensaje, bicho, orden)) return 1;
    // The player named inside the order must match the one the message came from. A mismatch still
    // returns 0, because the position already stands after this order and the following ones can
    // be read.
    if (bicho && orden.jugador == jugadorMensaje) {
        if (s_Entregada) s_Entregada(bicho, orden);
        // The event carries the address of a local record that is gone when this method returns,
        // so a receiver that needs the order later has to copy it.
        bicho->NotifyEvento(kEventoOrden, reinterpret_cast<intptr_t>(&orden));
    }
    return 0;
}
