// World object overlays: the scene view's own debug layers, the noises and looped sounds, the
// explosions, the view indicator's pieces and the cables with what hangs on them.
#include "Desarrollo/DibujoTrazas.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/IndicadorVista.h"
#include "Juego/ObjetosMundo/RecortadorPoligonos.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Volumenes/VolColision.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws debug overlays for world objects into a viewer's drawing area. The Traza handlers are the
// entry points: those that need a projection first check that the world and its managers exist,
// then fetch the viewer's camera with GetCamaraTraza and hand the objects over to be drawn. The
// three scene layers skip this and are left to the viewer's own view. Noises, explosions, view
// pieces and cables are drawn only when they belong to the camera's scenario. No state is kept
// here between calls. Noise coordinates pass through a conversion that turns non-finite or very
// large floats into 0, because casting a float that does not fit an integer is undefined.
int32_t EnteroPixelObjetos(float v) { return std::isfinite(v) && std::fabs(v) < 1e7f ? int32_t(v) : 0; }

// Null stands for a missing world, a missing table or a scenario index outside 0 to count minus
// one; DibujaExplosionesTraza takes it as nothing to draw.
const Sector* SectorVisorObjetos(const CamaraTraza& c) {
    const TablaSectores* tabla = g_Mundo ? g_Mundo->GetTablaSectores() : nullptr;
    if (!tabla || c.escenario < 0 || c.escenario >= tabla->GetNumSectores()) return nullptr;
    return tabla->GetSector(c.escenario);
}

} // namespace

// ---- V19, V20, V21: the scene view's layers ----

void TrazaVolumenesEscenario(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    // The view draws the layer with its own data, so no camera is needed here; a viewer without a
    // view draws nothing.
    if (visor.vista) visor.vista->DibujaTrazasVolumenes(area);
}

void TrazaVolumenesDinamicos(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    if (visor.vista) visor.vista->DibujaTrazasOrden(area);
}

void TrazaMascaras(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    if (visor.vista) visor.vista->DibujaTrazasMascaras(area);
}

// ---- V23: the noises ----

void DibujaRuidosTraza(GEAreaDibujo& area, const CamaraTraza& c, const std::vector<Ruido*>& ruidos) {
    const uint16_t color = area.GetColor(255, 192, 192);
    const float escala = c.transformacion.escala;
    for (const Ruido* r : ruidos) {
        if (!r) continue;
        // A noise with a source follows the source's scenario; one without is placed by the
        // polygon it lies on.
        const int32_t escenario = r->fuente ? r->fuente->escenario : EscenarioDePoligono(r->poligono);
        if (escenario != c.escenario) continue;
        // The noise holds its radius squared, so 2500 gives 50. Zero or a negative value gives 0
        // and keeps a NaN out of the projection.
        const float radio = r->radio2 > 0 ? std::sqrt(r->radio2) : 0.0f;
        const Vec3 p{r->x, r->y, r->z};
        const Vec2 centro = ProyectaPuntoPantalla(c, p);
        // The ground circle squashed as the projection squashes depth, 20 units high.
        const Vec2 fondo = ProyectaPuntoPantalla(c, Vec3{p.x, p.y + radio, p.z});
        // Only the screen distance from the centre is used, hence the fabs below: the sign of the
        // projection's vertical axis does not matter.
        const Vec2 alto = ProyectaPuntoPantalla(c, Vec3{p.x, p.y, p.z + 20});
        const int32_t x = EnteroPixelObjetos(centro.x), y = EnteroPixelObjetos(centro.y);
        // The width comes from the pixel scale, while depth and height come from the projected
        // points, so the three radii need not agree.
        area.DrawCirculo(x, y, EnteroPixelObjetos(radio * escala), EnteroPixelObjetos(std::fabs(fondo.y - centro.y)),
                         EnteroPixelObjetos(std::fabs(alto.y - centro.y)), color, DIBUJO_NORMAL);
        // A fixed mark of 5 pixels, so that a noise of radius 0 can still be seen.
        area.DrawCirculo(x, y, 5, 5, 0, color, ModoDibujo(3));
        // The key packs four characters with the first in the highest byte: 0x41424344 prints as
        // ABCD.
        const uint32_t k = uint32_t(r->clave);
        area.PrintfSistema(x, y, color, 0, "FLI = %c%c%c%c\n", char(k >> 24), char(k >> 16), char(k >> 8), char(k));
    }
}

void TrazaSonidosLogicos(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !g_Mundo->gestorRuidos || !GetCamaraTraza(visor, c)) return;
    DibujaRuidosTraza(area, c, g_Mundo->gestorRuidos->GetActivos());
}

// ---- V24: the looped physical sounds ----

void TrazaSonidosFisicosBuclados(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !g_Mundo->GetGestorSndFis() || !GetCamaraTraza(visor, c)) return;
    // The loops are drawn through a projection that lands on pixels: the view's projection
    // followed by the viewer's pixel transform.
    GEProyeccion pixeles = c.proyeccion;
    const TransformacionPixel& t = c.transformacion;
    // Entries 3 to 5 keep the view's values; only the coefficients that end up as screen x and y
    // are scaled.
    for (int32_t i : {0, 1, 2, 6, 7, 8}) pixeles.m[i] *= t.escala;
    // A pixel is (view - origin) * scale, so the offset has to lose the origin before it is
    // scaled: offset 100, origin 40 and scale 2 give 120.
    pixeles.ox = (c.proyeccion.ox - t.origenX) * t.escala;
    pixeles.oy = (c.proyeccion.oy - t.origenY) * t.escala;
    // The ground's squash: how much of a unit of depth the projection keeps upright.
    g_Mundo->GetGestorSndFis()->DrawLoops(area, pixeles, t.escala, std::fabs(c.proyeccion.m[7]));
}

// ---- V32: the explosions ----

void DibujaExplosionesTraza(GEAreaDibujo& area, const CamaraTraza& c, ListaEnlazada<Explosion*>& explosiones,
                            const Sector* sector) {
    // Without this test a null sector would match explosions whose polygon has no sector.
    if (!sector) return;
    const uint16_t color = area.GetColor(255, 192, 0);
    for (IteradorLista<Explosion*> it(explosiones); !it.IsFin(); it.Next()) {
        const Explosion* e = it.Get();
        if (!e || !e->poligono || e->poligono->GetSector() != sector) continue;
        DibujaCilindroTraza(area, c, Vec3{e->pos[0], e->pos[1], e->pos[2]}, e->radio, e->alcanceVertical, 0, color, 0);
    }
}

void TrazaExplosionesLogicas(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    DibujaExplosionesTraza(area, c, g_Mundo->explosiones, SectorVisorObjetos(c));
}

// ---- V33: the view indicator's pieces ----

void DibujaPiezasVistaTraza(GEAreaDibujo& area, const CamaraTraza& c, std::span<const PiezaVista> piezas,
                            int32_t oclusoresSector, int32_t oclusoresPared, int32_t proyecciones) {
    static const uint8_t kPaleta[14][3] = {
        {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {255, 255, 0}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
        {128, 128, 128}, {255, 128, 128}, {128, 255, 128}, {64, 64, 64},  {128, 64, 64}, {64, 128, 64}, {64, 64, 128}};
    const uint16_t blanco = area.GetColor(255, 255, 255);
    int32_t dibujadas = 0;
    for (const PiezaVista& p : piezas) {
        // Fewer than three points enclose no area, and more than kMaxPuntos would run past the end
        // of v.
        if (p.n <= 2 || p.n > PiezaVista::kMaxPuntos) continue;
        const Vec3 ultimo{p.p[p.n - 1][0], p.p[p.n - 1][1], p.p[p.n - 1][2]};
        GEVerticeArea v[PiezaVista::kMaxPuntos];
        for (int32_t i = 0; i < p.n; i++) {
            const Vec3 q{p.p[i][0], p.p[i][1], p.p[i][2]};
            DibujaSegmentoTraza(area, c, q, ultimo, blanco);
            const Vec2 s = ProyectaPuntoPantalla(c, q);
            v[i] = GEVerticeArea{s.x, s.y};
        }
        // The filler takes one winding only; pieces come in either.
        float doble = 0;
        for (int32_t i = 0; i < p.n; i++) {
            const GEVerticeArea& a = v[i];
            const GEVerticeArea& b = v[(i + 1) % p.n];
            doble += a.x * b.y - b.x * a.y;
        }
        // The sum is twice the signed area. The square (0,0), (1,0), (1,1), (0,1) gives 2 and is
        // reversed; the opposite order gives -2 and is left as it is.
        if (doble > 0) std::reverse(v, v + p.n);
        // The unsigned cast keeps a negative band from giving a negative index: band 15 takes
        // colour 1 and band -1 takes colour 3.
        const uint8_t* rgb = kPaleta[uint32_t(p.banda) % 14];
        area.FillPoligono(p.n, v, area.GetColor(rgb[0], rgb[1], rgb[2]), DIBUJO_MEDIO);
        // Counts the pieces filled, so the figure printed below can be lower than the number
        // received.
        dibujadas++;
    }
    // The counters sit at fixed pixels outside the loop, so they appear even when there are no
    // pieces.
    area.PrintfSistema(200, 80, area.GetColor(255, 0, 0), 0, "Cachos %i", int(dibujadas));
    area.PrintfSistema(200, 100, area.GetColor(0, 255, 0), 0, "OclusoresSec %i", int(oclusoresSector));
    area.PrintfSistema(200, 120, area.GetColor(0, 0, 255), 0, "OclusoresPared %i", int(oclusoresPared));
    area.PrintfSistema(200, 140, area.GetColor(0, 255, 255), 0, "Proyecciones %i", int(proyecciones));
}

void TrazaQuesitosVista(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !g_Mundo->gestoresMapa || !GetCamaraTraza(visor, c)) return;
    const IndicadorVista* v = g_Mundo->gestoresMapa->indicadorVista.get();
    // The pieces describe a single scenario, so the camera has to be looking at that one.
    if (!v || !v->IsCargado() || v->GetEscenario() != c.escenario || !v->GetRecortador()) return;
    const RecortadorPoligonos& r = *v->GetRecortador();
    // The counts are matched to their labels by position: shadows print as OclusoresSec, step
    // shadows as OclusoresPared and candidates as Proyecciones.
    DibujaPiezasVistaTraza(area, c, r.GetSalidas(), r.GetNumSombras(), r.GetNumSombrasEscalon(),
                           int32_t(r.GetCandidatos().size()));
}

// ---- V40: the cables ----

void OrdenaBichosCableTraza(std::vector<Bicho*>& bichos) {
    // A plain exchange sort: a true answer from CompruebaBichos means that the pair must change
    // places. Unlike std::sort, it does not require the comparison to be a strict weak ordering.
    for (size_t i = 0; i < bichos.size(); i++)
        for (size_t j = i + 1; j < bichos.size(); j++)
            if (Cable::CompruebaBichos(bichos[i], bichos[j])) std::swap(bichos[i], bichos[j]);
}

// Builds the cable's path from the top of n0 to the top of n1, rising over each creature with an
// entry and an exit point. The creatures must come sorted from n0 towards n1, because each entry
// is compared with the exit of the one before.
std::vector<Vec3> PuntosCableTraza(const Cable::Nodo& n0, const Cable::Nodo& n1, const std::vector<Bicho*>& bichos) {
    const float h0 = n0.z + n0.altura, h1 = n1.z + n1.altura;
    std::vector<Vec3> puntos{Vec3{n0.x, n0.y, h0}};
    const float dx = n1.x - n0.x, dy = n1.y - n0.y;
    const float d2 = dx * dx + dy * dy, d = std::sqrt(d2);
    // Nodes one above the other give no direction to divide by; the path is then just its two
    // ends.
    if (d > 0) {
        const float ux = dx / d, uy = dy / d, pendiente = (h1 - h0) / d;
        auto dist2 = [](const Cable::Nodo& n, const Vec3& p) {
            return (p.x - n.x) * (p.x - n.x) + (p.y - n.y) * (p.y - n.y);
        };
        float ultimo = 0;
        for (const Bicho* b : bichos) {
            if (!b) continue;
            VolColision* v = b->volumen;
            // Only a volume of type 1 supplies its own radius; any other, or none, counts as 10
            // units.
            const float r = v && v->GetTipo() == 1 ? v->GetRadio() : 10.0f;
            const float tope = b->pos[2] + (v ? v->GetAltura() : 0.0f);
            // The entry lies r before the creature, and its height follows the cable's slope. With
            // slope 0.1, r 10 and a top at 50, the cable enters at 49 and leaves at 51.
            Vec3 x{b->pos[0] - r * ux, b->pos[1] - r * uy, tope - pendiente * r};
            // Farther from n1 than the whole span means that the entry fell behind n0, so the
            // creature's centre is used instead. The exit gets the same treatment beyond n1.
            if (dist2(n1, x) > d2) x = Vec3{b->pos[0], b->pos[1], tope};
            // Keeps the path from turning back between overlapping creatures. With radius 10 and
            // centres at 30 and 45, the first exit is at 40 (1600 squared) and the second entry at
            // 35 (1225), so that entry is left out.
            if (dist2(n0, x) > ultimo) puntos.push_back(x);
            Vec3 y{b->pos[0] + r * ux, b->pos[1] + r * uy, tope + pendiente * r};
            if (dist2(n0, y) > d2) y = Vec3{b->pos[0], b->pos[1], tope};
            puntos.push_back(y);
            ultimo = dist2(n0, y);
        }
    }
    puntos.push_back(Vec3{n1.x, n1.y, h1});
    return puntos;
}

void DibujaCableTraza(GEAreaDibujo& area, const CamaraTraza& c, const Cable& cable) {
    const uint32_t n = cable.GetNumNodos();
    if (n == 0) return;
    const uint16_t poste = area.GetColor(224, 160, 160), vano = area.GetColor(192, 128, 128),
                   blanco = area.GetColor(255, 255, 255);
    auto suelo = [](const Cable::Nodo& k) { return Vec3{k.x, k.y, k.z}; };
    auto colgado = [](const Cable::Nodo& k) { return Vec3{k.x, k.y, k.z + k.altura}; };
    for (uint32_t i = 0; i < n; i++)
        DibujaSegmentoTraza(area, c, suelo(cable.GetNodo(i)), colgado(cable.GetNodo(i)), poste);
    // Only a cable of two nodes shows its creatures: the straight span goes in one colour and the
    // path over them in white on top.
    if (n == 2) {
        const Cable::Nodo &a = cable.GetNodo(0), &b = cable.GetNodo(1);
        DibujaSegmentoTraza(area, c, suelo(a), suelo(b), poste);
        DibujaSegmentoTraza(area, c, colgado(a), colgado(b), vano);
        std::vector<Bicho*> bichos;
        // Nulls are dropped here because the sort passes its pointers on unchecked.
        for (int32_t i = 0; i < cable.GetNumBichos(); i++)
            if (Bicho* k = cable.GetBicho(i)) bichos.push_back(k);
        OrdenaBichosCableTraza(bichos);
        const std::vector<Vec3> p = PuntosCableTraza(a, b, bichos);
        for (size_t i = 0; i + 1 < p.size(); i++) DibujaSegmentoTraza(area, c, p[i], p[i + 1], blanco);
        return;
    }
    // Longer cables join each top to the next. A single node has drawn its post and gets no span.
    for (uint32_t i = 0; i + 1 < n; i++)
        DibujaSegmentoTraza(area, c, colgado(cable.GetNodo(i)), colgado(cable.GetNodo(i + 1)), blanco);
}

void TrazaCables(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    for (const Cable* k : g_Mundo->cables)
        if (k && k->GetEscenario() == c.escenario) DibujaCableTraza(area, c, *k);
}
