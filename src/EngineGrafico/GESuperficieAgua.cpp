// Water surfaces.
#include "EngineGrafico/GESuperficieAgua.h"

#include "EngineGrafico/GEAgua.h"
#include "EngineGrafico/LectorStream.h"
#include "utils/Aleatorio.h"
#include "utils/LectorBytes.h"
#include "utils/OpcionesLinea.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The phases' own generator, seeded by the surface's name: the game's deterministic ones are left
// alone and a surface ripples alike at every load.
Aleatorio AleatorioAgua(const char (&nombre)[8]) {
    Aleatorio g;
    // The name may fill its eight bytes without a terminator, hence the bounded length.
    g.SetSemillaNombre(("AGUA" + std::string(nombre, strnlen(nombre, sizeof nombre))).c_str());
    return g;
}

// cos of a phase in degrees, through the binary angle of the phase reduced modulo 360.
float CosenoFase(float grados) {
    const double r = std::fmod(double(grados), 360.0);
    // A full turn is 2^32, so 90 degrees becomes 2^30. Past half a turn the 32-bit value wraps to
    // the negative angle of the same direction: 270 degrees reads as -90, with the same cosine.
    const int64_t binario = int64_t(std::trunc(r * 4294967296.0 / 360.0));
    const int32_t a = int32_t(uint32_t(uint64_t(binario)));
    return float(std::cos(double(a) * 3.14159265358979323846 / 2147483648.0));
}

} // namespace

// The limits are tested before the cast because casting a NaN or an out of range float is
// undefined in C++.
int32_t FloatAEntero(float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483647.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return int32_t(f);
}

// Emptying the vertices is what makes TieneDatos false, and the methods that walk the mesh stop on
// that. The name, the flow and the row and column limits keep their values.
void GESuperficieAgua::Libera() {
    agua = nullptr;
    textura = nullptr;
    filaPaleta = nullptr;
    sellosVertice.clear();
    sellosPoligono.clear();
    vertices.clear();
    poligonos.clear();
    reposoU.clear();
    reposoV.clear();
    filas.clear();
    tramos.clear();
    finMaximo.clear();
    cache = CacheFilaAgua{};
}

// Reads the header, then vertices, polygons, rows and spans as one block in that order. The
// indexes are checked here once, so that MarcaRect and CalculaPoligono can use them without
// testing again.
int GESuperficieAgua::Lee(GEAgua* a, Fichero* f) {
    Libera();
    textura = nullptr;
    filaPaleta = nullptr;
    if (!a || !f) return 1;
    LectorStream r(f);
    uint8_t cab[kCabecera];
    if (!r.Lee(cab, kCabecera)) return 1;
    LectorBytes lb(cab, kCabecera);
    uint32_t V = 0, P = 0, S = 0, noUsado = 0, L = 0;
    lb.LeeBytes(nombre, 8);
    lb.LeeUint32(V);
    lb.LeeUint32(P);
    lb.LeeUint32(S);
    lb.LeeUint32(noUsado);
    lb.LeeUint32(L);
    lb.LeeUint32(primeraFila);
    lb.LeeUint32(indiceTextura);
    if (V == 0 || P == 0 || L == 0 || S == 0) return 1;
    // Polygon indexes are 16 bits; rows are screen rows.
    if (P > 65536 || primeraFila > uint32_t(INT16_MAX) || L > uint32_t(INT16_MAX) ||
        indiceTextura >= a->GetNumTexturas())
        return 1;
    const uint64_t bloque =
        uint64_t(P) * kPoligono + uint64_t(V) * kVertice + uint64_t(L) * kFila + uint64_t(S) * kTramo;
    // The block's size is compared with what the stream holds before the memory is taken, so a
    // wrong count cannot cause a huge allocation.
    if (bloque > r.Restante()) return 1;
    std::vector<uint8_t> datos(static_cast<size_t>(bloque));
    if (!r.Lee(datos.data(), uint32_t(bloque))) return 1;
    LectorBytes b(datos);
    vertices.resize(V);
    for (VerticeAgua& v : vertices) {
        b.Salta(4);
        b.LeeFloat(v.y);
        b.LeeFloat(v.u);
        b.LeeFloat(v.v);
        b.LeeFloat(v.velocidad1);
        b.LeeFloat(v.velocidad2);
        b.LeeFloat(v.fase1);
        b.LeeFloat(v.fase2);
        b.Salta(8);
    }
    poligonos.resize(P);
    bool ok = true;
    for (PoligonoAgua& p : poligonos) {
        uint32_t o[3] = {};
        for (uint32_t& k : o) {
            b.LeeUint32(k);
            // A vertex's byte offset from the block's start: the start of one of the vertices.
            if (k % kVertice != 0 || k / kVertice >= V) ok = false;
        }
        p.v1 = o[0] / kVertice;
        p.v2 = o[1] / kVertice;
        p.v3 = o[2] / kVertice;
        b.Salta(32); // gradients and the position at the row last computed: computed here
        b.LeeFloat(p.dx31);
        b.LeeFloat(p.dy31);
        b.LeeFloat(p.dx21);
        b.LeeFloat(p.dy21);
        b.Salta(4);
        b.LeeFloat(p.dy23);
        b.Salta(4);
        b.LeeUint8(p.inferior);
        b.Salta(3);
        p.fila = -1;
    }
    filas.resize(L);
    uint64_t siguiente = 0;
    for (FilaAgua& fila : filas) {
        b.Salta(4);
        b.LeeUint32(fila.cuenta);
        // A row's first span comes from adding up the counts before it, not from the file: counts
        // 2, 0, 3 give 0, 2, 2. The sum is kept in 64 bits so that it cannot wrap past the check
        // against S.
        fila.primera = uint32_t(siguiente);
        siguiente += fila.cuenta;
        if (siguiente > S) ok = false;
    }
    tramos.resize(S);
    for (TramoAgua& t : tramos) {
        b.LeeUint16(t.poligono);
        b.LeeInt16(t.inicio);
        b.LeeInt16(t.fin);
        if (t.poligono >= P || t.fin < t.inicio) ok = false;
    }
    if (!ok) {
        Libera();
        return 1;
    }
    CalculaFinMaximo();
    // Stamps start at 0, so while the water's counter is 0 nothing ripples and the resting
    // gradients computed below stay in use.
    sellosVertice.assign(V, 0);
    sellosPoligono.assign(P, 0);
    agua = a;
    const bool avance = g_OpcionesLinea && g_OpcionesLinea->Existe("AvanceAgua");
    // One texture unit per tick along u with the option given, otherwise the surface only ripples
    // in place.
    flujoX = avance ? 1.0f : 0.0f;
    flujoY = 0.0f;
    reposoU.resize(V);
    reposoV.resize(V);
    Aleatorio fases = AleatorioAgua(nombre);
    // The file's speeds are cut to three tenths and its phases replaced by whole degrees from the
    // generator. The draws go vertex by vertex, first phase then second; another order would
    // change how every surface ripples.
    for (uint32_t i = 0; i < V; i++) {
        VerticeAgua& v = vertices[i];
        v.velocidad1 *= 0.3f;
        v.velocidad2 *= 0.3f;
        reposoU[i] = v.u;
        reposoV[i] = v.v;
        v.fase1 = float(fases.Next() % 360);
        v.fase2 = float(fases.Next() % 360);
    }
    bool primera = true;
    for (const FilaAgua& fila : filas) {
        if (fila.cuenta == 0) continue;
        const int16_t ini = tramos[fila.primera].inicio, fin = tramos[fila.primera + fila.cuenta - 1].fin;
        // The first row with spans sets both limits outright, so values from an earlier load do
        // not count.
        if (primera || ini < columnaMin) columnaMin = ini;
        if (primera || fin > columnaMax) columnaMax = fin;
        primera = false;
    }
    // Gradients of the resting surface, for a picture drawn before the first tick steps it.
    for (PoligonoAgua& p : poligonos) CalculaPoligono(p);
    cache = CacheFilaAgua{};
    return 0;
}

// The ends of a row's spans need not ascend, so a running maximum is kept: ends 10, 30, 20 give
// 10, 30, 30, a sequence that never falls and can be searched by halving.
void GESuperficieAgua::CalculaFinMaximo() {
    finMaximo.assign(tramos.size(), INT16_MIN);
    for (const FilaAgua& fila : filas) {
        if (fila.primera > tramos.size() || fila.cuenta > tramos.size() - fila.primera) {
            finMaximo.clear();
            return;
        }
        int16_t m = INT16_MIN;
        for (uint32_t e = 0; e < fila.cuenta; e++) {
            m = std::max(m, tramos[fila.primera + e].fin);
            finMaximo[fila.primera + e] = m;
        }
    }
}

// Worked out from the counter and not accumulated, so repeating the call in a tick changes
// nothing. It has to run before the vertices are refreshed, which add these offsets to their
// positions.
void GESuperficieAgua::Avanza() {
    const float t = agua ? float(agua->ticks) : 0.0f;
    offsetFlujoX = t * flujoX;
    offsetFlujoY = t * flujoY;
}

void GESuperficieAgua::SetPaleta(bool noche, const uint16_t* fila) {
    if (!TieneDatos() || !agua || indiceTextura >= agua->GetNumTexturas()) {
        textura = nullptr;
        filaPaleta = nullptr;
        return;
    }
    // The caller's row counts only at night; by day it is ignored and the texture's own row 0 is
    // used.
    if (fila && noche)
        filaPaleta = fila;
    else
        filaPaleta = agua->paletas[indiceTextura].GetFila(noche ? 1 : 0);
    textura = agua->GetTextura(indiceTextura);
}

void GESuperficieAgua::ActualizaVertice(uint32_t i, VerticeAgua& v) {
    if (i >= sellosVertice.size() || !agua) return;
    // Neighbouring polygons share vertices; without the stamp a shared vertex would step its
    // phases once per polygon.
    if (sellosVertice[i] == agua->ticks) return;
    sellosVertice[i] = agua->ticks;
    // The position is built from the rest position each time, so it does not drift: u swings 7
    // units either way, from rest + 7 at phase 0 to rest - 7 at 180. The phase is used first and
    // stepped afterwards.
    v.u = 7.0f * CosenoFase(v.fase1) + reposoU[i] + offsetFlujoX;
    v.v = 5.0f * CosenoFase(v.fase2) + reposoV[i] + offsetFlujoY;
    // Kept within one turn so that the phases never outgrow a float's precision.
    v.fase1 = float(std::fmod(double(v.fase1) + double(v.velocidad1), 360.0));
    v.fase2 = float(std::fmod(double(v.fase2) + double(v.velocidad2), 360.0));
}

// Solves the triangle's plane for the change of u and v per column, in 16.16, and per row along
// the edge from v1 to v3. With dx21 = 10, dy21 = 0, dx31 = 0, dy31 = 10 and u growing by 10 from
// v1 to v2, w is 655.36, A is 6553.6 and dudx is 65536, one texture unit per column.
void GESuperficieAgua::CalculaPoligono(PoligonoAgua& p) const {
    const VerticeAgua &a1 = vertices[p.v1], &a2 = vertices[p.v2], &a3 = vertices[p.v3];
    const float du21 = a2.u - a1.u, dv21 = a2.v - a1.v;
    const float du31 = a3.u - a1.u, dv31 = a3.v - a1.v;
    const float du23 = a2.u - a3.u, dv23 = a2.v - a3.v;
    const float inv31 = 1.0f / p.dy31;
    p.dudy = du31 * inv31;
    p.dvdy = dv31 * inv31;
    const float w = 65536.0f / (p.dx21 * p.dy31 - p.dx31 * p.dy21);
    const float A = w * p.dy31, B = w * p.dy21;
    // A triangle of zero area makes w infinite or NaN; FloatAEntero still yields a defined
    // integer.
    p.dudx = FloatAEntero(du21 * A - du31 * B);
    p.dvdx = FloatAEntero(dv21 * A - dv31 * B);
    // The lower part follows the edge from v3 to v2 and needs its own row gradients. They are not
    // left both zero: u's becomes 1 in that case.
    if (p.inferior) {
        const float f = 1.0f / p.dy23;
        p.dudyInferior = du23 * f;
        p.dvdyInferior = dv23 * f;
        if (p.dudyInferior == 0.0f && p.dvdyInferior == 0.0f) p.dudyInferior = 1.0f;
    }
    // The u and v kept for the row last computed belong to the old gradients; -1 matches no row,
    // as rows start at 0.
    p.fila = -1;
}

bool GESuperficieAgua::MarcaRect(int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    if (!TieneDatos() || !agua) return false;
    const int64_t fin = int64_t(primeraFila) + int64_t(filas.size());
    // The far edges are excluded and summed in 64 bits, so a large rectangle cannot overflow.
    const int64_t x2 = int64_t(x) + ancho, y2 = int64_t(y) + alto;
    if (y >= fin || y2 <= int64_t(primeraFila) || columnaMin >= x2 || columnaMax < x) return false;
    bool resultado = false;
    // Cuts the rectangle to the surface's rows: with the first row at 100 and 50 rows, a rectangle
    // from 90 with height 30 visits rows 100 to 119, entries 0 to 19.
    const int64_t desde = y > int64_t(primeraFila) ? y : int64_t(primeraFila), hasta = y2 < fin ? y2 : fin;
    for (int64_t r = desde; r < hasta; r++) {
        const FilaAgua& fila = filas[size_t(r - primeraFila)];
        if (fila.cuenta == 0 || tramos[fila.primera].inicio >= x2 || tramos[fila.primera + fila.cuenta - 1].fin < x)
            continue;
        // Set before the stamps are looked at, so the result tells that a row is met even when its
        // polygons were already refreshed this tick.
        resultado = true;
        for (uint32_t e = 0; e < fila.cuenta; e++) {
            const uint32_t k = tramos[fila.primera + e].poligono;
            // The whole row is refreshed, not just the columns asked for. The three vertices must
            // be stepped before the gradients, which are taken from their new positions. Phases
            // advance once per tick in which a polygon is marked; unmarked ticks are not made up
            // later.
            if (sellosPoligono[k] == agua->ticks) continue;
            sellosPoligono[k] = agua->ticks;
            PoligonoAgua& p = poligonos[k];
            ActualizaVertice(p.v1, vertices[p.v1]);
            ActualizaVertice(p.v2, vertices[p.v2]);
            ActualizaVertice(p.v3, vertices[p.v3]);
            CalculaPoligono(p);
        }
    }
    return resultado;
}

void GESuperficieAgua::AvanzaOndas() {
    if (!TieneDatos() || !agua) return;
    // The 1 added keeps columnaMax inside the rectangle, whose right edge is excluded: columns 10
    // to 200 give a width of 191.
    MarcaRect(columnaMin, int32_t(primeraFila), int32_t(columnaMax) - columnaMin + 1, int32_t(filas.size()));
}

// The same calls write or read according to grabar, so their order is the saved format. Loading
// needs a surface already read by Lee, since rest positions, speeds and mesh are not in the saved
// state.
int GESuperficieAgua::SerializaEstado(int grabar, StreamGrabacion* s) {
    uint32_t numVertices = uint32_t(vertices.size()), numPoligonos = uint32_t(poligonos.size());
    s->SerializaUint32(grabar, numVertices);
    s->SerializaUint32(grabar, numPoligonos);
    if (s->HayError()) return 1;
    if (!grabar && (numVertices != vertices.size() || numPoligonos != poligonos.size())) {
        s->MarcaError("water surface of another size");
        return 1;
    }
    for (size_t i = 0; i < vertices.size(); i++) {
        VerticeAgua& v = vertices[i];
        s->SerializaFloat(grabar, v.u);
        s->SerializaFloat(grabar, v.v);
        s->SerializaFloat(grabar, v.fase1);
        s->SerializaFloat(grabar, v.fase2);
        // With the stamps restored, a surface already stepped in the saved tick is not stepped
        // again after loading.
        s->SerializaUint32(grabar, sellosVertice[i]);
    }
    for (uint32_t& sello : sellosPoligono) s->SerializaUint32(grabar, sello);
    if (s->HayError()) return 1;
    if (!grabar) {
        for (PoligonoAgua& p : poligonos) CalculaPoligono(p);
        // The row cache describes drawing done before the load, so it starts afresh.
        cache = CacheFilaAgua{};
    }
    return 0;
}
