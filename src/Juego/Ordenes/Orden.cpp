// Order save layouts, sameness and the activity-ending set, generated from lists of type ranges.
#include "Juego/Ordenes/Orden.h"

#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Grabacion/SerializaCampos.h"

#include <array>
#include <cmath>
#include <cstring>

// The offset d counts bytes into parametros and is not range-checked, so a word needs d between 0
// and 40. Copying through memcpy avoids an aligned or aliased read of the byte array.
int32_t Orden::GetPalabra(int32_t d) const {
    int32_t v = 0;
    std::memcpy(&v, parametros + d, 4);
    return v;
}

void Orden::SetPalabra(int32_t d, int32_t v) { std::memcpy(parametros + d, &v, 4); }

// Reinterprets the same four bytes that GetPalabra would return as an integer; no numeric
// conversion takes place, so reader and writer must agree on the kind of each offset.
float Orden::GetFloat(int32_t d) const {
    float v = 0;
    std::memcpy(&v, parametros + d, 4);
    return v;
}

void Orden::SetFloat(int32_t d, float v) { std::memcpy(parametros + d, &v, 4); }

namespace {

// Field kinds of a layout.
enum class Campo : uint8_t { Bicho, Dueno, Fachada, Cable, Sector, Poligono, PosMundo, Punto, Palabra, Byte };

// The offset is in bytes. For reference kinds GetRef divides it by 4 to find the slot, so it has
// to be a multiple of 4. A negative offset on a Palabra means the order's valor instead of the
// parameter area.
struct CampoLayout {
    Campo campo;
    int32_t desplazamiento;
};

// The campos are transferred in array order, which makes that order part of the save format.
// numCampos must count entries after macro expansion: PUNTO_POL adds two, so layout H with two of
// them has 4.
struct Layout {
    char nombre;
    const char* tipos; // ranges of types, "a-b" or "a", comma separated
    int32_t numCampos;
    CampoLayout campos[11];
};

// Layout B's point and polygon.
#define PUNTO_POL(d)                                                                                                   \
    {Campo::Punto, d}, { Campo::Sector, d + 12 }

// Offsets follow from sizes: a position takes 16 bytes, three floats plus the polygon's slot, so
// layout N has its facade at 0 and positions at 4 and 20. Entries need not be in offset order: R
// sends the position at 4 before the facade at 0. If a type stood in two rows, the later row would
// win.
const Layout kLayouts[] = {
    {'A',
     "5-7, 14, 17, 19, 27, 31-33, 37-39, 41, 43, 44, 62-64, 68, 70, 71, 77, 78, 90, 92, 93, 95, 96, 102, 104, 105, "
     "109, 110, 112, 113, 117, 121, 124, 125, 129, 131, 133-135, 149, 156-161, 166, 171, 173, 175, 187-194, 204, 207, "
     "209, 213, 218, 220-222, 225, 228, 230, 235, 236, 239, 243, 245, 246, 249, 273, 274, 279, 283, 286, 288, "
     "290-294, 296-298, 302, 303, 307-312, 314, 317, 318, 321, 322, 325, 330, 332, 334, 337, 341-345, 347, 348",
     1,
     {{Campo::Bicho, 0}}},
    {'B',
     "8-10, 16, 18, 20, 26, 28, 34, 49, 72-75, 80-82, 86, 87, 94, 101, 116, 119, 128, 142, 153, 162, 168, 178-181, "
     "197, 219, 226, 227, 231, 234, 240, 250, 252-255, 280, 282, 285, 300, 301, 313, 316, 319, 320, 331, 336",
     2,
     {PUNTO_POL(0)}},
    {'C', "11-13, 130, 167, 232, 241, 251, 281, 315", 1, {{Campo::Dueno, 0}}},
    {'D', "22, 196, 212, 276, 346", 1, {{Campo::Palabra, 0}}},
    {'E',
     "35, 89",
     8,
     {{Campo::Byte, 0},
      {Campo::Byte, 1},
      {Campo::Byte, 2},
      {Campo::Byte, 3},
      {Campo::Byte, 4},
      {Campo::Byte, 5},
      {Campo::Byte, 6},
      {Campo::Byte, 7}}},
    {'G', "46, 55-57, 299", 2, {{Campo::Bicho, 0}, {Campo::Bicho, 4}}},
    {'H', "50, 91", 4, {PUNTO_POL(0), PUNTO_POL(16)}},
    {'I',
     "53, 60, 61",
     6,
     {{Campo::Bicho, 0},
      {Campo::Bicho, 4},
      {Campo::Bicho, 8},
      {Campo::Palabra, 12},
      {Campo::Palabra, 16},
      {Campo::Byte, 20}}},
    {'J',
     "54",
     5,
     {{Campo::Bicho, 0}, {Campo::Bicho, 4}, {Campo::Palabra, 8}, {Campo::Palabra, 12}, {Campo::Byte, 16}}},
    {'K', "58, 59", 0, {}},
    {'L', "83", 7, {{Campo::Bicho, 0}, {Campo::Byte, 4}, PUNTO_POL(8), {Campo::Byte, 24}, PUNTO_POL(28)}},
    {'F', "98-100, 214-217, 242, 244, 323", 2, {{Campo::Poligono, 0}, {Campo::PosMundo, 4}}},
    {'M', "123, 206", 2, {{Campo::Palabra, 0}, {Campo::Palabra, 4}}},
    {'N', "201, 304", 3, {{Campo::Fachada, 0}, {Campo::PosMundo, 4}, {Campo::PosMundo, 20}}},
    {'O', "200", 4, {{Campo::Fachada, 32}, {Campo::PosMundo, 0}, {Campo::PosMundo, 16}, {Campo::Bicho, 36}}},
    {'Q', "199", 4, {{Campo::Fachada, 32}, {Campo::PosMundo, 0}, {Campo::PosMundo, 16}, {Campo::Cable, 36}}},
    {'R', "203, 208", 2, {{Campo::PosMundo, 4}, {Campo::Fachada, 0}}},
    {'S', "257", 3, {{Campo::Bicho, 0}, {Campo::Bicho, 4}, {Campo::PosMundo, 8}}},
};

// Used for types that no row of kLayouts names. Its -1 makes SerializaCampo transfer valor, and
// SerializaOrden transfers valor again at the end, so these types carry that word twice in the
// stream.
const Layout kLayoutValor = {'V', "", 1, {{Campo::Palabra, -1}}};

// How IsMismaOrden compares two orders of one type. The P0 and P4 in the names are the byte
// offsets at which the compared data starts.
enum Igualdad : uint8_t { NUNCA, SIEMPRE, PALABRA_P0, POSICIONES_P0, BYTES_32, PALABRA_Y_POSICIONES_P4 };

// Rows are applied from first to last over a table already filled with NUNCA, so a type left out
// of the lists is never the same as a queued one. A type given a position rule must have a layout
// with a point at that offset and its polygon 12 bytes further on.
const struct {
    Igualdad igualdad;
    const char* tipos;
} kIgualdades[] = {
    {NUNCA, "0, 5-18, 22, 26-42, 45-49, 51-62, 65-69, 71-76, 79-95, 97, 102-105, 108-119, 121-173, 175-177, 187, 189, "
            "191-193, 195, 196, 198-212, 219-224, 226-233, 236, 239-241, 249-252, 272, 275, 276, 279-284, 286, 287, "
            "290-302, 304-322, 326-332, 336-346, 348-350"},
    {SIEMPRE,
     "1-4, 21, 23-25, 96, 106, 107, 120, 174, 182-186, 237, 238, 242-245, 247, 248, 258-271, 277, 278, 303, 323, "
     "324, 333-335, 347"},
    {PALABRA_P0, "19, 43, 44, 63, 64, 70, 77, 78, 188, 190, 194, 213, 218, 225, 235, 246, 273, 274, 288, 289, 325"},
    // 256 and 257 hold no position at P0, so they are never the same.
    {POSICIONES_P0, "20, 101, 178-181, 197, 234, 253-255, 285"},
    {NUNCA, "256, 257"},
    {BYTES_32, "50"},
    {PALABRA_Y_POSICIONES_P4, "98-100, 214-217"},
};

// Types in the gaps keep 0: "1-20, 22-45" leaves out 21, for instance.
const char* const kTerminanActividad7 =
    "1-20, 22-45, 47-52, 63-98, 100-156, 158-215, 218-285, 288-298, 300-312, 318-341";

// Calls f(type) for every type of a range list.
template <class F> void RecorreTipos(const char* lista, F f) {
    // The list may hold just digits, spaces, commas and a hyphen directly between two numbers.
    // Another character would not be stepped over, and the loop would not end.
    const char* c = lista;
    while (*c) {
        while (*c == ' ' || *c == ',') c++;
        // Separators at the end of a list lead here; without this test they would be read as type
        // 0.
        if (!*c) break;
        int32_t a = 0;
        while (*c >= '0' && *c <= '9') a = a * 10 + (*c++ - '0');
        // A lone number is a range of one: "54" gives a = b = 54 and a single call, while "98-100"
        // calls f with 98, 99 and 100.
        int32_t b = a;
        if (*c == '-') {
            c++;
            b = 0;
            while (*c >= '0' && *c <= '9') b = b * 10 + (*c++ - '0');
        }
        // The upper limit keeps a list entry past the last type from indexing beyond the tables; a
        // cannot be negative because no sign is parsed.
        for (int32_t t = a; t <= b && t < kNumTiposOrden; t++) f(t);
    }
}

// The three lists unrolled into arrays indexed by type, so that a lookup costs one access instead
// of a parse.
struct Tablas {
    std::array<const Layout*, kNumTiposOrden> layouts;
    std::array<Igualdad, kNumTiposOrden> igualdades;
    std::array<uint8_t, kNumTiposOrden> terminan;
    // The defaults must be filled in first, because the lists then overwrite just the types they
    // name.
    Tablas() {
        layouts.fill(&kLayoutValor);
        igualdades.fill(NUNCA);
        terminan.fill(0);
        // The loop variable has to stay a reference: its address is stored, and it must point into
        // the static kLayouts, not at a copy that dies with the iteration.
        for (const Layout& l : kLayouts) RecorreTipos(l.tipos, [&](int32_t t) { layouts[size_t(t)] = &l; });
        for (const auto& i : kIgualdades) RecorreTipos(i.tipos, [&](int32_t t) { igualdades[size_t(t)] = i.igualdad; });
        RecorreTipos(kTerminanActividad7, [&](int32_t t) { terminan[size_t(t)] = 1; });
    }
};

const Tablas& GetTablas() {
    // Built on the first call and kept until the program ends; the language guarantees a single
    // construction even with several threads.
    static const Tablas tablas;
    return tablas;
}

// Moves the 16 bytes starting at d through a PosMundo. The coordinates come from the byte area,
// but the polygon comes from the reference slot, so for d = 4 it is slot 4 (offset 16).
int SerializaPosicion(int grabar, StreamGrabacion* s, Orden& o, int32_t d) {
    PosMundo p;
    p.x = o.GetFloat(d);
    p.y = o.GetFloat(d + 4);
    p.z = o.GetFloat(d + 8);
    p.poligono = o.GetRef<PoligonoSuelo>(d + 12);
    if (SerializaPosMundo(grabar, p, s)) return 1;
    // The order is written back only on loading and after success, so a failed read leaves this
    // position as it was.
    if (!grabar) {
        o.SetFloat(d, p.x);
        o.SetFloat(d + 4, p.y);
        o.SetFloat(d + 8, p.z);
        o.SetRef(d + 12, p.poligono);
    }
    return 0;
}

// Shared path of the reference kinds: f receives the pointer by reference, may replace it while
// loading, and returns nonzero on failure, in which case the slot keeps its old pointer.
template <class T>
int SerializaRef(int grabar, Orden& o, int32_t d, int (*f)(int, T*&, StreamGrabacion*), StreamGrabacion* s) {
    T* r = o.GetRef<T>(d);
    if (f(grabar, r, s)) return 1;
    if (!grabar) o.SetRef(d, r);
    return 0;
}

// Returns 1 on failure. The reference and position cases return their helper's result directly;
// the raw copies break out of the switch so that the stream's error state is tested once at the
// end.
int SerializaCampo(int grabar, StreamGrabacion* s, Orden& o, const CampoLayout& c) {
    const int32_t d = c.desplazamiento;
    switch (c.campo) {
        case Campo::Bicho: return SerializaRef<Bicho>(grabar, o, d, SerializaRefBicho, s);
        case Campo::Dueno: return SerializaRef<ObjetoMundo>(grabar, o, d, SerializaRefBichoDueno, s);
        case Campo::Fachada: return SerializaRef<DescFachada>(grabar, o, d, SerializaRefFachada, s);
        case Campo::Cable: return SerializaRef<Cable>(grabar, o, d, SerializaRefCable, s);
        case Campo::Sector: return SerializaRef<PoligonoSuelo>(grabar, o, d, SerializaRefSectorImpl, s);
        case Campo::Poligono: return SerializaRef<AristaPoligono>(grabar, o, d, SerializaRefPoligono, s);
        case Campo::PosMundo: return SerializaPosicion(grabar, s, o, d);
        // Just the three floats; in the layouts the polygon follows as a separate Sector entry at
        // d + 12.
        case Campo::Punto: s->Serializa(grabar, o.parametros + d, 12); break;
        case Campo::Palabra:
            if (d < 0)
                s->SerializaInt32(grabar, o.valor);
            else
                s->Serializa(grabar, o.parametros + d, 4);
            break;
        case Campo::Byte: s->Serializa(grabar, o.parametros + d, 1); break;
    }
    return s->HayError() ? 1 : 0;
}

// Same sector and at most 5 units apart.
bool IsPosicionCerca(const Orden& a, const Orden& b, int32_t d) {
    const PoligonoSuelo* pa = a.GetRef<PoligonoSuelo>(d + 12);
    const PoligonoSuelo* pb = b.GetRef<PoligonoSuelo>(d + 12);
    // Without a polygon on both sides the sectors cannot be compared, so the positions count as
    // different even if the coordinates match.
    if (!pa || !pb || pa->GetSector() != pb->GetSector()) return false;
    const float dx = a.GetFloat(d) - b.GetFloat(d);
    const float dy = a.GetFloat(d + 4) - b.GetFloat(d + 4);
    const float dz = a.GetFloat(d + 8) - b.GetFloat(d + 8);
    // Compares squares to avoid a root: differences of 3, 4 and 0 give 25 and still pass, 3, 4 and
    // 1 give 26 and do not.
    return dx * dx + dy * dy + dz * dz <= 25.0f;
}

} // namespace

bool TipoOrdenValido(int32_t tipo) { return tipo >= 0 && tipo < kNumTiposOrden; }

bool GetSerializadorOrden(int32_t tipo, SerializadorOrden& funcion) {
    // Each valid type gets the same function; what differs by type is the layout that
    // SerializaOrden looks up.
    funcion = TipoOrdenValido(tipo) ? &SerializaOrden : nullptr;
    return funcion != nullptr;
}

int SerializaOrden(int grabar, StreamGrabacion* s, Orden& orden) {
    // This also applies when loading, so the order passed in needs a valid type beforehand; the
    // default 0 will do.
    if (!s || !TipoOrdenValido(orden.tipo)) return 1;
    s->SerializaInt32(grabar, orden.tipo);
    // On loading, tipo has just been replaced from the stream, and it indexes the table next, so
    // it is tested again.
    if (s->HayError() || !TipoOrdenValido(orden.tipo)) return 1;
    const Layout& l = *GetTablas().layouts[size_t(orden.tipo)];
    // Stops at the first failure. When loading, the type and the fields already read stay in the
    // order, so the caller must not use an order for which 1 was returned.
    for (int32_t i = 0; i < l.numCampos; i++)
        if (SerializaCampo(grabar, s, orden, l.campos[i])) return 1;
    s->SerializaInt32(grabar, orden.valor);
    return s->HayError() ? 1 : 0;
}

bool IsMismaOrden(const Orden& a, const Orden& b) {
    // Testing b is enough, since a must have the same type to go on.
    if (!TipoOrdenValido(b.tipo) || a.tipo != b.tipo) return false;
    switch (GetTablas().igualdades[size_t(b.tipo)]) {
        case SIEMPRE: return true;
        // A reference lives in its slot and not in the bytes, so both are compared: whichever of
        // the two the type uses tells the orders apart.
        case PALABRA_P0: return a.GetPalabra(0) == b.GetPalabra(0) && a.GetRef<void>(0) == b.GetRef<void>(0);
        case POSICIONES_P0: return IsPosicionCerca(a, b, 0);
        // Covers two points with their polygons, 16 bytes each, and the matching 8 slots. The
        // comparison is bit by bit, without the 5-unit tolerance of IsPosicionCerca.
        case BYTES_32:
            return std::memcmp(a.parametros, b.parametros, 32) == 0 &&
                   std::memcmp(a.referencias, b.referencias, 8 * sizeof(void*)) == 0;
        case PALABRA_Y_POSICIONES_P4: return a.GetRef<void>(0) == b.GetRef<void>(0) && IsPosicionCerca(a, b, 4);
        case NUNCA: break;
    }
    return false;
}

// The returned pointer is the address of the caller's own resultado, so it lives as long as that
// variable. An invalid type gives 0.
int32_t* OrdenTerminaActividad(int32_t& resultado, int32_t tipo) {
    resultado = TipoOrdenValido(tipo) ? GetTablas().terminan[size_t(tipo)] : 0;
    return &resultado;
}
