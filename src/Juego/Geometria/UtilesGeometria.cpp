// Small geometric helpers of the floor polygons and the developer tools.
#include "Juego/Geometria/UtilesGeometria.h"

#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GEAreaDibujo.h"

#include <cctype>

// Evaluates polygon heights, scales and turns vectors, tests rectangles and looks up trace types
// by name. The functions keep no state of their own; the last two read the global world on each
// call and return null without one. GetAlturaPlano takes a shortcut for level polygons, whose
// height is c alone, so their a and b are not read.
float GetAlturaPlano(const PoligonoSuelo* p, float x, float y) {
    if (p->flags & PoligonoSuelo::kPlano) return p->c;
    return p->a * x + p->b * y + p->c;
}

void Escala(Vec3& out, const Vec3& v, float s) {
    out.x = s * v.x;
    out.y = s * v.y;
    out.z = s * v.z;
}

void Escala(Vec2& out, const Vec2& v, float s) {
    out.x = s * v.x;
    out.y = s * v.y;
}

// The result is built apart before it is stored, so out may be the same vector as base or v. With
// c = 0 and s = 1, (1, 0) turns into (0, 1); z is only added.
void RotaTraslada(Vec3& out, const Vec3& base, const Vec3& v, float c, float s) {
    const Vec3 r{c * v.x + base.x - s * v.y, c * v.y + s * v.x + base.y, base.z + v.z};
    out = r;
}

float SumaCamposTramo(const Cable& cable, int32_t i) {
    // The negative check must come before the cast, which would turn -1 into a huge index.
    if (i < 0 || uint32_t(i) >= cable.GetNumNodos()) return 0.0f;
    const Cable::Nodo& n = cable.GetNodo(uint32_t(i));
    return n.z + n.altura;
}

bool PuntoEnRect(const GERectangulo& r, int32_t x, int32_t y) {
    // 64-bit sums so a rectangle near the integer limits cannot wrap.
    return x >= r.x && int64_t(x) < int64_t(r.x) + r.ancho && y >= r.y && int64_t(y) < int64_t(r.y) + r.alto;
}

const TipoTraza TablaTiposTraza[kNumTiposTraza] = {
    {0x00FFFFFF, "NODEFINIDO"}, {0x000000FF, "MUERTO"}, {0x0000FF00, "VEHICULO"},
    {0x00FF0000, "ALEMAN"},     {0x0000FFFF, "ALIADO"}, {0x00FF00FF, "ALIADOCHUSMA"},
};

const TipoTraza TablaSubtiposTraza[kNumSubtiposTraza] = {
    {0x00000000, "NODEFINIDO"}, {0x000000FF, "SUBTIPO_0"}, {0x0000FF00, "SUBTIPO_1"}, {0x00FF0000, "SUBTIPO_2"},
    {0x0000FFFF, "SUBTIPO_3"},  {0x00FF00FF, "SUBTIPO_4"}, {0x00FFFF00, "SUBTIPO_5"},
};

// The loop does not stop at a match, so a repeated name gives its last index. Index 0 is both
// NODEFINIDO and the answer for unknown text.
int32_t BuscaTipoTraza(const char* nombre) {
    if (!nombre) return 0;
    int32_t encontrado = 0;
    for (int32_t i = 0; i < kNumTiposTraza; i++) {
        const char* a = nombre;
        const char* b = TablaTiposTraza[i].nombre;
        while (*a && *b && std::toupper(uint8_t(*a)) == std::toupper(uint8_t(*b))) a++, b++;
        // Both texts must end together, so ALIADO does not match ALIADOCHUSMA.
        if (!*a && !*b) encontrado = i;
    }
    return encontrado;
}

ListaDiferida<Bicho*>* GetColeccionBichos() { return g_Mundo ? &g_Mundo->bichos : nullptr; }

ListaEnlazada<Ente*>* GetListaEntes() { return g_Mundo ? &g_Mundo->entes : nullptr; }
