// The selection volume base: screen circle, samples, saved record and the occlusion test.
#include "Juego/Volumenes/Esfera.h"

#include "Juego/Caminos/ContornosCaminos.h"
#include "Juego/Geometria/PoligonoLocal.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/Memoria.h"
#include "utils/NodoMsb.h"

#include <cmath>
#include <cstring>

// Supplies the defaults a selection volume falls back on: a foot position and a height give a
// reference point, and its projection is the centre of the outline circle and of the four samples.
// Derived kinds replace pieces through virtual calls, so IsOcultoEnVista and CreaPuntosMuestra
// work with their samples too. Load, InitRadio and a restoring Serializa start from Reset, which
// leaves propio alone, so that flag is settled separately.
bool RectanguloEnContorno(const RectPantalla& r, const Vertice2D* v, int32_t n) {
    return RectanguloEnContorno(r.x, r.y, r.ancho, r.alto, v, n);
}

namespace volumenes {

// The outlines are static and shared, and the index wraps (5 gives slot 1), so two outlines needed
// at once must sit in different slots.
PoligonoLocal& Borrador(int32_t i) {
    static PoligonoLocal borradores[4];
    return borradores[i & 3];
}

void Proyecta(const GEProyeccion& p, const Vec3* puntos, int32_t n, PoligonoLocal& c) {
    if (c.SetNumVertices(n)) return;
    Vertice2D* v = c.GetVertices();
    for (int32_t i = 0; i < n; i++) {
        Vec2 s;
        p.Proyecta(s, puntos[i]);
        v[i] = {s.x, s.y};
    }
}

void Silueta(const Vec2* abajo, const Vec2* arriba, int32_t n, PoligonoLocal& c) {
    if (n <= 0) {
        c.SetNumVertices(0);
        return;
    }
    int32_t iMax = 0, iMin = 0;
    for (int32_t i = 1; i < n; i++) {
        const Vec2& q = abajo[i];
        if (q.x > abajo[iMax].x || (q.x == abajo[iMax].x && q.y > abajo[iMax].y)) iMax = i;
        if (q.x < abajo[iMin].x || (q.x == abajo[iMin].x && q.y > abajo[iMin].y)) iMin = i;
    }
    // The extremes come from the bottom ring alone, so point i of both rings must belong together.
    // With n = 8, iMin = 6 and iMax = 2, the bottom gives 6, 7, 0, 1, 2 and the top 2, 3, 4, 5, 6:
    // ten vertices, since both extremes appear in each ring.
    const int32_t nAbajo = (iMax - iMin + n) % n + 1;
    const int32_t nArriba = (iMin - iMax + n) % n + 1;
    if (c.SetNumVertices(nAbajo + nArriba)) return;
    Vertice2D* v = c.GetVertices();
    int32_t k = 0;
    for (int32_t i = 0; i < nAbajo; i++, k++) {
        const Vec2& q = abajo[(iMin + i) % n];
        v[k] = {q.x, q.y};
    }
    for (int32_t i = 0; i < nArriba; i++, k++) {
        const Vec2& q = arriba[(iMax + i) % n];
        v[k] = {q.x, q.y};
    }
}

} // namespace volumenes

uint8_t Esfera::Libera() {
    const uint8_t antes = propio;
    propio = 0;
    return antes;
}

int Esfera::Load(const NodoMsb* nodo) {
    Reset();
    radio = nodo ? nodo->GetIntTag("RADIO", 20) : 20;
    propio = 1;
    return 0;
}

void Esfera::Reset() {
    radio = 0;
    sector = 0;
    posFija = 0;
    pos[0] = pos[1] = pos[2] = 0;
    tamano = 0;
}

int Esfera::InitRadio(int32_t r) {
    // Libera is virtual and comes first, so a derived kind can let go of what it owns before the
    // fields are cleared.
    Libera();
    Reset();
    radio = r;
    propio = 1;
    return 0;
}

void Esfera::SetPosicion(const float p[3], float tamanoDueno) {
    if (!posFija)
        for (int i = 0; i < 3; i++) pos[i] = p[i];
    tamano = tamanoDueno;
}

void Esfera::LeePosFija(const NodoMsb* nodo) {
    const NodoMsb* f = nodo ? nodo->FindTag("POSFIJA") : nullptr;
    if (!f) return;
    f->GetVector3Tag("XYZ", pos[0], pos[1], pos[2], 0, 0, 0);
    char escenario[33] = {};
    f->GetCadenaTag("ESC", escenario, int32_t(sizeof escenario), "");
    sector = g_Mundo ? g_Mundo->FindIndiceEscenario(escenario) : -1;
    // From here on SetPosicion leaves pos alone and refreshes only tamano.
    posFija = 1;
}

Point& Esfera::GetPuntoPantalla(Point& out, const GEProyeccion& p) {
    p.ProyectaEntero(out, Referencia());
    return out;
}

Point& Esfera::GetPuntoPantallaBase(Point& out, const GEProyeccion& p) {
    p.ProyectaEntero(out, Vec3{pos[0], pos[1], pos[2]});
    return out;
}

void Esfera::GetContornoPantalla(const GEProyeccion& p, PoligonoLocal& c) {
    Point s;
    GetPuntoPantalla(s, p);
    if (c.SetNumVertices(20)) return;
    Vertice2D* v = c.GetVertices();
    for (int32_t i = 0; i < 20; i++) {
        // Twenty steps of 18 degrees close the circle. Step 5 is 90 degrees, 1073741824 in binary
        // units, which kAnguloARadianes turns into about 1.5708.
        const uint32_t a = uint32_t(int64_t(double(i) * 18.0 * kGradoBinario));
        const float rad = float(a) * kAnguloARadianes;
        v[i] = {float(s.x) + float(radio) * std::cos(rad), float(s.y) + float(radio) * std::sin(rad)};
    }
}

void Esfera::GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion& p) {
    Point s;
    GetPuntoPantalla(s, p);
    // The samples differ on screen but share the centre's world height. Centre (100, 50), radio
    // 20, pos[2] 10 and tamano 40 give (100, 30), (100, 70), (80, 50) and (120, 50), all at height
    // 30.
    const float sx = float(s.x), sy = float(s.y), r = float(radio), h = pos[2] + GetSemiTamano();
    m[0] = {sx, sy - r, h};
    m[1] = {sx, sy + r, h};
    m[2] = {sx - r, sy, h};
    m[3] = {sx + r, sy, h};
}

void Esfera::GetPuntoPantallaEntero(const GEProyeccion& p, int32_t& r, Point& punto) {
    GetPuntoPantalla(punto, p);
    r = radio;
}

void Esfera::CreaPuntosMuestra(PuntoMuestra*& muestras, int32_t& n, const GEProyeccion& p) {
    muestras = nullptr;
    // This count sizes the buffer, so a kind's GetPuntosMuestra must not write more samples than
    // its GetNumPuntosMuestra reports.
    n = GetNumPuntosMuestra();
    if (n <= 0) {
        n = 0;
        return;
    }
    muestras = static_cast<PuntoMuestra*>(AllocMemoria(size_t(n) * sizeof(PuntoMuestra)));
    if (!muestras) {
        n = 0;
        return;
    }
    GetPuntosMuestra(muestras, p);
}

bool Esfera::IsOcultoEnVista(const GEProyeccion& p) {
    TablaSectores* tabla = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    // An unknown scenario (-1) or one past the table is not looked up.
    if (!tabla || sector < 0 || sector >= tabla->GetNumSectores()) return false;
    Sector* s = tabla->GetSector(sector);
    const int32_t n = GetNumPuntosMuestra();
    // Having no samples, or no memory for them, counts as visible.
    if (n <= 0) return false;
    PuntoMuestra pila[kMaxMuestrasPila];
    PuntoMuestra* m = pila;
    if (n > kMaxMuestrasPila) {
        m = static_cast<PuntoMuestra*>(AllocMemoria(size_t(n) * sizeof(PuntoMuestra)));
        if (!m) return false;
    }
    GetPuntosMuestra(m, p);
    const float margen = GetMargen();
    bool oculto = true;
    for (int32_t i = 0; i < n && oculto; i++) {
        ResultadoPick r;
        const bool ok = s->PickSuelo(m[i].x, m[i].y, p, r);
        // Only a hit with an edge is lowered by the margin. An edge height of 50 with margin 20
        // gives 30, which does not hide a sample at 30 because the comparison is strict. One
        // sample that is not hidden ends the loop.
        const float h = r.arista ? r.altura - margen : r.punto[2];
        oculto = ok && r.poligono && h > m[i].z;
    }
    if (m != pila) FreeMemoria(m);
    return oculto;
}

bool Esfera::SerializaBase(int grabar, StreamGrabacion* s) {
    if (!s) return false;
    s->SerializaUint8(grabar, propio);
    if (!grabar) propio = propio ? 1 : 0;
    if (propio) {
        // The padding brings the record to its 28 bytes: 4 + 4 + 1 + 3 + 12 + 4.
        uint8_t relleno[3] = {};
        s->SerializaInt32(grabar, radio);
        s->SerializaInt32(grabar, sector);
        s->SerializaUint8(grabar, posFija);
        s->Serializa(grabar, relleno, 3);
        for (float& v : pos) s->SerializaFloat(grabar, v);
        s->SerializaFloat(grabar, tamano);
        if (!grabar) posFija = posFija ? 1 : 0;
    }
    if (s->HayError()) {
        // A failed read leaves an empty, unowned volume, while a failed save does not touch the
        // fields.
        if (!grabar) {
            Reset();
            propio = 0;
        }
        return false;
    }
    return true;
}

int Esfera::Serializa(int grabar, StreamGrabacion* s) {
    // An unowned volume is saved as its presence byte alone, so without this reset the old fields
    // would outlive the read.
    if (!grabar) Reset();
    return SerializaBase(grabar, s) ? 0 : 1;
}
