// Character overlays: the characters' tokens by class, the windows' and doors' reference points,
// the bone traces recorded this frame, and the characters' lists, volumes, grids and velocities.
#include "Desarrollo/TrazasBichos.h"

#include "Desarrollo/DibujoTrazas.h"
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/IteradorRayo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/UtilesGeometria.h"
#include "Juego/Geometria/PoligonoLocal.h"
#include "Juego/Motores/Motor.h"
#include "Juego/ObjetosMundo/ContactoMapa.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Volumenes/Area.h"
#include "Juego/Volumenes/Esfera.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/TablaTrazasHuesos.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Draws developer overlays about characters onto a viewer: names, reference points, volumes,
// grids, velocities, selection zones and sight. Typically a handler obtains the viewer's camera,
// and its sector where needed, then passes both with the option bits to a drawing function that
// walks a world list, skips what belongs elsewhere and projects the rest. The drawing functions
// share the volume, ray and fill helpers. The class chosen for the name overlay is kept in this
// variable between frames, because the option bits that choose it are cleared once read.
int32_t g_ClaseTokensTraza = 1;

// Converting a float outside the integer's range is undefined, so NaN, infinities and magnitudes
// from 1e7 up become pixel 0 instead.
int32_t EnteroPixelBichos(float v) { return std::isfinite(v) && std::fabs(v) < 1e7f ? int32_t(v) : 0; }

// 1 living, 2 fences, 3 doors and windows, 4 the rest.
int32_t ClaseTokenBicho(const Bicho& b) {
    // Tested before the type, so an allied or controlled character counts as living whatever its
    // type number is.
    if (b.IsAliadoOrControlado()) return 1;
    switch (b.tipo) {
        case 8:
        case 22:
        case 28:
        case 30:
        case 46:
        case 62:
        case 74:
        case 75: return 1;
        case 4: return 2;
        case 1:
        case 2: return 3;
        default: return 4;
    }
}

} // namespace

int32_t ActualizaClaseTokensTraza(int32_t& opciones) {
    // The highest set bit wins and is then cleared with the other three, so the bits act as
    // one-time choices. Options 0x14 select class 3 and leave 0x10. With none of the four set the
    // earlier class stays, which is what a second viewer finds in the same frame.
    for (int32_t bit = 3; bit >= 0; bit--)
        if (opciones & (1 << bit)) {
            g_ClaseTokensTraza = bit + 1;
            break;
        }
    opciones &= ~0xF;
    return g_ClaseTokensTraza;
}

int32_t GetClaseTokensTraza() { return g_ClaseTokensTraza; }
void SetClaseTokensTraza(int32_t clase) { g_ClaseTokensTraza = clase; }

namespace {

// The contents (pink) and compartment occupants (green) a character holds, a line each 12 pixels
// lower, 10 pixels further right per level, each followed by what it holds in turn.
void ListaContenidosTraza(GEAreaDibujo& area, const Bicho& b, int32_t x, int32_t& y, int32_t nivel, uint16_t rosa,
                          uint16_t verde) {
    // y is shared by reference through the whole recursion, so siblings and nested entries land on
    // successive rows, while x stays fixed and the level alone sets the indent. There is no depth
    // limit, so the holding relation must be free of cycles.
    auto linea = [&](const Bicho* h, uint16_t color) {
        if (!h) return;
        y += 12;
        const char* nombre = h->GetNombreToken();
        // An entry without a name still uses up a row, which keeps the indented ones below it
        // readable as its contents.
        area.PrintfSistema(x + 10 * nivel, y, color, 0, "%s", nombre ? nombre : "");
        ListaContenidosTraza(area, *h, x, y, nivel + 1, rosa, verde);
    };
    if (b.contenido)
        for (IteradorLista<EntradaContenido*> it(
                 const_cast<ListaEnlazada<EntradaContenido*>&>(b.contenido->GetLista()));
             !it.IsFin(); it.Next())
            if (it.Get()) linea(it.Get()->bicho, rosa);
    // Occupants are listed when the compartment is marked as loaded; they follow the contents of
    // the same holder.
    if (b.habitaculo && b.habitaculo->cargado)
        for (const auto& o : b.habitaculo->ocupantes)
            if (o) linea(o->bicho, verde);
}

} // namespace

void DibujaTokensBichosTraza(GEAreaDibujo& area, const CamaraTraza& c, const Mundo& mundo, int32_t clase,
                             int32_t opciones) {
    const uint16_t amarillo = area.GetColor(255, 255, 0), rosa = area.GetColor(255, 0, 128),
                   verde = area.GetColor(0, 255, 0);
    for (IteradorLista<Bicho*> it(const_cast<Mundo&>(mundo).bichos.miembros); !it.IsFin(); it.Next()) {
        const Bicho* b = it.Get();
        // Characters held by another (contents, passengers, hidden occupants) are not shown.
        if (!b || b->escenario != c.escenario || b->contenedor || b->portador) continue;
        if (ClaseTokenBicho(*b) != clase) continue;
        const char* nombre = b->GetNombreToken();
        if (!nombre) continue;
        const Vec2 q = ProyectaPuntoPantalla(c, Vec3{b->pos[0], b->pos[1], b->pos[2]});
        const int32_t x = EnteroPixelBichos(q.x);
        // Not const, because the contents list moves it down from the name's own row.
        int32_t y = EnteroPixelBichos(q.y);
        area.PrintfSistema(x, y, amarillo, 0, "%s", nombre);
        // Option 5 is bit 4, outside the four class bits, so it survives their clearing and stays
        // on until toggled.
        if (opciones & 0x10) ListaContenidosTraza(area, *b, x, y, 1, rosa, verde);
    }
    // Entes have no position of their own: with option 5 there is none of theirs to place.
}

void TrazaTokensBichos(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    // Must run before the options are read below, since it changes them in place. It also runs
    // when there is no camera, so a choice made then is not lost.
    const int32_t clase = ActualizaClaseTokensTraza(OpcionesTrazasVisor[id]);
    CamaraTraza c;
    if (g_Mundo && GetCamaraTraza(visor, c)) DibujaTokensBichosTraza(area, c, *g_Mundo, clase, OpcionesTrazasVisor[id]);
}

// Uses the position stored in the window's or door's kind data, not the character's own. When the
// type or the cast does not fit, it returns false and leaves both outputs as they were.
bool GetPuntoVentanaPuertaTraza(const Bicho& b, Vec3& punto, int32_t& escenario) {
    const float* p = nullptr;
    if (b.tipo == TPB_VENTANA) {
        if (const auto* d = dynamic_cast<const DatosVentana*>(b.datosTipo)) p = d->pos, escenario = d->escenario;
    } else if (b.tipo == TPB_PUERTA) {
        if (const auto* d = dynamic_cast<const DatosPuerta*>(b.datosTipo)) p = d->pos, escenario = d->escenario;
    }
    if (!p) return false;
    punto = Vec3{p[0], p[1], p[2]};
    return true;
}

void TrazaVentanasPuertas(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!g_Mundo || !GetCamaraTraza(visor, c)) return;
    const uint16_t cian = area.GetColor(0, 255, 255);
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Vec3 p;
        int32_t escenario = -1;
        if (it.Get() && GetPuntoVentanaPuertaTraza(*it.Get(), p, escenario) && escenario == c.escenario) {
            const Vec2 q = ProyectaPuntoPantalla(c, p);
            const int32_t x = EnteroPixelBichos(q.x), y = EnteroPixelBichos(q.y);
            // The arms are offset in pixels after projection, so the cross stays 10 pixels wide at
            // any zoom.
            area.DrawLinea(x - 5, y - 5, x + 5, y + 5, cian, DIBUJO_NORMAL);
            area.DrawLinea(x + 5, y - 5, x - 5, y + 5, cian, DIBUJO_NORMAL);
        }
    }
}

void TrazaHuesos(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (!GetCamaraTraza(visor, c)) return;
    // The count covers all traces recorded, before anything is projected, so it can exceed what is
    // seen in the viewer.
    const uint32_t n = TablaTrazasHuesos::GetNum();
    if (n > 0) area.PrintfSistema(10, 35, area.GetColor(255, 255, 0), 0, "Num trazas huesos: %d", int32_t(n));
    const uint16_t verde = area.GetColor(0, 255, 0), blanco = area.GetColor(255, 255, 255);
    for (uint32_t i = 0; i < n; i++) {
        const TrazaHueso* t = TablaTrazasHuesos::Get(i);
        if (!t) break;
        const Vec3 a{t->a[0], t->a[1], t->a[2]};
        // Type 1 is a point and uses a alone; any other type is a segment from a to b.
        if (t->tipo == 1)
            DibujaCruzTraza(area, c, a, t->escenario, verde);
        else
            DibujaSegmentoTraza(area, c, a, Vec3{t->b[0], t->b[1], t->b[2]}, blanco);
    }
}

// ---------------------------------------------------------------------------------------------
// Crosses, volumes and the lists, grids, velocities and dummies they show.

namespace {

// Unlike EnteroPixelBichos, which moves a bad value to 0, this lets the caller drop the shape
// altogether.
bool EnRangoPixelBichos(float v) { return std::isfinite(v) && std::fabs(v) < 1e6f; }

Vec3 PosBichoTraza(const Bicho& b) { return Vec3{b.pos[0], b.pos[1], b.pos[2]}; }

// Radians per unit of a binary angle, where a full turn is 2^32: 0x40000000 is a quarter turn.
// Sums of such angles wrap around in uint32_t without any normalising.
constexpr double kRadianesBichos = 6.283185307179586 / 4294967296.0;

// Moves in the horizontal plane and keeps the height of o.
Vec3 EnAnguloBichos(const Vec3& o, uint32_t angulo, float d) {
    const double a = double(angulo) * kRadianesBichos;
    return Vec3{o.x + float(d * std::cos(a)), o.y + float(d * std::sin(a)), o.z};
}

bool SectorDelPoligonoBichos(const PoligonoSuelo* p, const Sector* sector) {
    return p && sector && p->GetSector() == sector;
}

// The viewer's camera and sector; false for anything missing.
bool GetSectorBichosTraza(const Visor& visor, CamaraTraza& c, Sector*& sector) {
    // The negative check has to come before the cast to unsigned below. Success also means g_Mundo
    // is not null, and callers use it without testing again.
    if (!g_Mundo || !GetCamaraTraza(visor, c) || c.escenario < 0) return false;
    sector = g_Mundo->GetSector(uint32_t(c.escenario));
    return sector != nullptr;
}

} // namespace

void RellenaPoligonoTraza(GEAreaDibujo& area, GEVerticeArea* v, int32_t n, uint16_t color) {
    // The vertices belong to the caller and may come back reversed. One vertex out of range drops
    // the whole polygon, as a partial fill would show a false shape.
    if (n < 3) return;
    double doble = 0;
    for (int32_t i = 0; i < n; i++) {
        if (!EnRangoPixelBichos(v[i].x) || !EnRangoPixelBichos(v[i].y)) return;
        const GEVerticeArea& b = v[(i + 1) % n];
        // Adds up twice the signed area. The square (0,0), (10,0), (10,10), (0,10) gives 200, so
        // it is reversed before filling; the same square listed the other way round gives -200 and
        // is left alone.
        doble += double(v[i].x) * b.y - double(b.x) * v[i].y;
    }
    // The filler walks its left side by rising indices.
    if (doble > 0)
        for (int32_t i = 0, j = n - 1; i < j; i++, j--) std::swap(v[i], v[j]);
    area.FillPoligono(n, v, color, DIBUJO_MEDIO);
}

uint16_t ColorPalabraTraza(GEAreaDibujo& area, uint32_t palabra) {
    // Red is the lowest byte, then green, then blue, and the top byte is ignored: 0x00FF8000 gives
    // red 0, green 128, blue 255.
    return area.GetColor(uint8_t(palabra), uint8_t(palabra >> 8), uint8_t(palabra >> 16));
}

void DibujaCruzBichoTraza(GEAreaDibujo& area, const CamaraTraza& c, const Bicho& b, uint16_t color) {
    DibujaCruzTraza(area, c, PosBichoTraza(b), b.escenario, color);
}

void DibujaVolumenTraza(GEAreaDibujo& area, const CamaraTraza& c, VolColision* v, const float pos[3], uint32_t angulo,
                        uint16_t color, uint16_t segundo) {
    // Callers pass a character's volume untested and rely on this return.
    if (!v) return;
    const Vec3 p{pos[0], pos[1], pos[2]};
    const float h = v->GetAltura();
    switch (v->GetTipo()) {
        case VolColision::kCilindro:
            DibujaCilindroTraza(area, c, p, static_cast<ColisionCilindro*>(v)->radio, h, angulo, color, segundo);
            break;
        // A point has no radius of its own, so it is shown as a cylinder of radius 1.
        case VolColision::kPunto: DibujaCilindroTraza(area, c, p, 1.0f, h, angulo, color, segundo); break;
        case VolColision::kPoligono: {
            Poligono2D contorno;
            // The outline is stored relative to the character; this turns it by the angle and
            // moves it to pos, so the vertices read below are world coordinates.
            static_cast<const Poligono*>(v)->TransformaPuntos(contorno, pos, angulo);
            const int32_t n = contorno.GetNumVertices();
            const Vertice2D* q = contorno.GetVertices();
            // A second colour of 0 means there is none, and the top edge then takes the main
            // colour.
            const uint16_t arriba = segundo ? segundo : color;
            for (int32_t i = 0; i < n; i++) {
                const Vertice2D& a = q[i];
                // The modulo joins the last vertex to the first. Each side gives a foot edge, a
                // top edge h higher and one upright.
                const Vertice2D& b = q[(i + 1) % n];
                DibujaSegmentoTraza(area, c, Vec3{a.x, a.y, p.z}, Vec3{b.x, b.y, p.z}, color);
                DibujaSegmentoTraza(area, c, Vec3{a.x, a.y, p.z + h}, Vec3{b.x, b.y, p.z + h}, arriba);
                DibujaSegmentoTraza(area, c, Vec3{a.x, a.y, p.z}, Vec3{a.x, a.y, p.z + h}, color);
            }
            break;
        }
        default: break;
    }
}

// Colliding, selectable, visible, doomed, occluding, executable and avoidable.
const ListaBichosTraza kListasBichosTraza[7] = {
    {11, 0, 0, 255},  {12, 255, 255, 0}, {13, 255, 0, 255}, {14, 0, 128, 0},
    {15, 255, 0, 64}, {16, 0, 175, 175}, {17, 255, 125, 0},
};

// An unknown id or an absent category gives null, so callers must test the result. The cast is
// needed because GetListaCategoria is called on a non-const world; nothing is changed here.
const ListaEnlazada<Bicho*>* GetListaBichosTraza(const Mundo& mundo, int32_t id) {
    Mundo& m = const_cast<Mundo&>(mundo);
    ListaDiferida<Bicho*>* l = nullptr;
    switch (id) {
        case 11: l = m.GetListaCategoria(LISTA_CHOC); break;
        case 12: l = m.GetListaCategoria(LISTA_SELE); break;
        case 13: l = m.GetListaCategoria(LISTA_VISI); break;
        // This one is held as a plain list, so it is returned directly rather than through a
        // deferred list's members.
        case 14: return &mundo.bichosABorrar;
        case 15: l = m.GetListaCategoria(LISTA_OCLU); break;
        case 16: l = m.GetListaCategoria(LISTA_EJEC); break;
        case 17: l = m.GetListaCategoria(LISTA_ESQU); break;
        default: return nullptr;
    }
    return l ? &l->miembros : nullptr;
}

void DibujaListaBichosTraza(GEAreaDibujo& area, const CamaraTraza& c, const ListaEnlazada<Bicho*>& lista,
                            uint16_t color) {
    for (IteradorLista<Bicho*> it(const_cast<ListaEnlazada<Bicho*>&>(lista)); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        // The lists span the whole world, so characters of other scenarios have to be skipped
        // here.
        if (!b || b->escenario != c.escenario) continue;
        DibujaCruzBichoTraza(area, c, *b, color);
        DibujaVolumenTraza(area, c, b->volumen, b->pos, b->angulo, color, 0);
    }
}

void TrazaListaBichos(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    CamaraTraza c;
    // The range check guards the table access below, where id 11 is row 0 and id 17 is row 6.
    if (!g_Mundo || id < 11 || id > 17 || !GetCamaraTraza(visor, c)) return;
    const ListaBichosTraza& l = kListasBichosTraza[id - 11];
    if (const ListaEnlazada<Bicho*>* lista = GetListaBichosTraza(*g_Mundo, id))
        DibujaListaBichosTraza(area, c, *lista, area.GetColor(l.r, l.g, l.b));
}

namespace {

// How far the ray from o along the binary angle runs inside the volume's outline placed at pos and
// angulo: the nearest edge it crosses ahead, or the circle of a cylinder or point; false when it
// meets none.
bool SalidaRayoVolumen(VolColision* v, const float pos[3], uint32_t angulo, const Vec3& o, uint32_t rumbo,
                       float& largo) {
    const double a = double(rumbo) * (6.283185307179586 / 4294967296.0), ux = std::cos(a), uy = std::sin(a);
    // Negative means that no crossing has been found yet.
    double mejor = -1;
    switch (v->GetTipo()) {
        case VolColision::kCilindro:
        case VolColision::kPunto: {
            const double r =
                v->GetTipo() == VolColision::kPunto ? 1.0 : double(static_cast<ColisionCilindro*>(v)->radio);
            const double dx = double(o.x) - pos[0], dy = double(o.y) - pos[1];
            // Puts the ray into the circle's equation. As (ux, uy) has length 1 the leading
            // coefficient is 1 and b is half the middle one. The larger root is where the ray
            // leaves the circle: from the centre with radius 10, b is 0, c is -100 and the result
            // is 10.
            const double b = dx * ux + dy * uy, c = dx * dx + dy * dy - r * r, disc = b * b - c;
            if (disc >= 0) mejor = -b + std::sqrt(disc);
            break;
        }
        case VolColision::kPoligono: {
            Poligono2D contorno;
            static_cast<const Poligono*>(v)->TransformaPuntos(contorno, pos, angulo);
            const int32_t n = contorno.GetNumVertices();
            const Vertice2D* q = contorno.GetVertices();
            for (int32_t i = 0; i < n; i++) {
                const Vertice2D& p0 = q[i];
                const Vertice2D& p1 = q[(i + 1) % n];
                const double ex = double(p1.x) - p0.x, ey = double(p1.y) - p0.y;
                // Zero when the ray and the edge are parallel, in which case they have no single
                // crossing and the edge is skipped.
                const double den = ux * ey - uy * ex;
                if (den == 0) continue;
                const double wx = double(p0.x) - o.x, wy = double(p0.y) - o.y;
                // t is the distance along the ray, s the fraction along the edge. For a ray from
                // the origin at angle 0 and the edge (10,-5) to (10,5), den is 10, t is 10 and s
                // is 0.5, so it crosses at the middle. The nearest t ahead is kept.
                const double t = (wx * ey - wy * ex) / den, s = (wx * uy - wy * ux) / den;
                if (t > 0 && s >= 0 && s <= 1 && (mejor < 0 || t < mejor)) mejor = t;
            }
            break;
        }
        default: break;
    }
    // Written as a negation so that NaN is refused too. largo is set only on success.
    if (!(mejor > 0)) return false;
    largo = float(mejor);
    return true;
}

// The turret control a vehicle's kind data point to: the tank's and the patrol boat's as their
// representation, the heavy gun's as its object.
const ControlGiro* GetTorretaVehiculoTraza(const DatosEspecificos& d) {
    // The static casts rely on the kind number telling which class the pointer refers to, so a new
    // kind needs its own case here and in IsVehiculoConTorretaTraza.
    switch (d.GetTipo()) {
        case 6:
        case 12: return static_cast<const ControlGiro*>(d.GetRepresentacion());
        case 8: return static_cast<const ControlGiro*>(d.GetObjeto());
        default: return nullptr;
    }
}

} // namespace

bool IsVehiculoConTorretaTraza(const Bicho& b) {
    // The kind numbers match those of GetTorretaVehiculoTraza. The pointer itself is not tested:
    // with a null turret the vehicle still gets its volume and heading line.
    if (b.tipoTraza != 2 || !b.datosTipo) return false;
    const int32_t t = b.datosTipo->GetTipo();
    return t == 6 || t == 8 || t == 12;
}

void DibujaVolumenVehiculoTraza(GEAreaDibujo& area, const CamaraTraza& c, const Bicho& b, uint16_t color,
                                uint16_t segundo) {
    DibujaVolumenTraza(area, c, b.volumen, b.pos, b.angulo, color, segundo);
    // Both lines below end at the volume's outline, so without a volume they have no length.
    if (!b.volumen) return;
    float largo = 0;
    // The turret's line: from its mount, turned with the vehicle, at the volume's top.
    const ControlGiro* torreta = b.datosTipo ? GetTorretaVehiculoTraza(*b.datosTipo) : nullptr;
    if (torreta) {
        const float* m = b.datosTipo->posicion;
        const double a = double(b.angulo) * (6.283185307179586 / 4294967296.0), ca = std::cos(a), sa = std::sin(a);
        // The mount offset is in the vehicle's own axes and is rotated by its angle; the offset's
        // height is replaced by the top of the volume.
        const Vec3 montaje{b.pos[0] + float(m[0] * ca - m[1] * sa), b.pos[1] + float(m[0] * sa + m[1] * ca),
                           b.pos[2] + b.volumen->GetAltura()};
        // The turret's angle is relative to the body. Body 0x40000000 plus turret 0xE0000000 wraps
        // to 0x20000000: 90 plus 315 degrees gives 45.
        const uint32_t rumbo = torreta->GetAngulo() + b.angulo;
        if (SalidaRayoVolumen(b.volumen, b.pos, b.angulo, montaje, rumbo, largo))
            DibujaSegmentoTraza(area, c, montaje, EnAnguloBichos(montaje, rumbo, largo), area.GetColor(255, 255, 0));
    }
    const Vec3 p = PosBichoTraza(b);
    // The white line shows the heading, from the character's position at foot height to the
    // outline.
    if (SalidaRayoVolumen(b.volumen, b.pos, b.angulo, p, b.angulo, largo))
        DibujaSegmentoTraza(area, c, p, EnAnguloBichos(p, b.angulo, largo), area.GetColor(255, 255, 255));
}

void DibujaBichosGeneralTraza(GEAreaDibujo& area, const CamaraTraza& c, const Mundo& mundo) {
    for (IteradorLista<Bicho*> it(const_cast<Mundo&>(mundo).bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b || b->escenario != c.escenario || b->contenedor) continue;
        // An out-of-range type falls back to row 0, so the table is not read outside its bounds.
        const int32_t tipo = b->tipoTraza >= 0 && b->tipoTraza < kNumTiposTraza ? b->tipoTraza : 0;
        const uint16_t color = ColorPalabraTraza(area, TablaTiposTraza[tipo].color);
        uint16_t segundo = 0;
        // Subtype 0 or one out of range leaves the second colour at 0, which DibujaVolumenTraza
        // takes as none.
        if (b->valorTraza > 0 && b->valorTraza < kNumSubtiposTraza)
            segundo = ColorPalabraTraza(area, TablaSubtiposTraza[b->valorTraza].color);
        DibujaCruzBichoTraza(area, c, *b, color);
        if (IsVehiculoConTorretaTraza(*b))
            DibujaVolumenVehiculoTraza(area, c, *b, color, segundo);
        else
            DibujaVolumenTraza(area, c, b->volumen, b->pos, b->angulo, color, segundo);
    }
}

void TrazaBichosGeneral(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (g_Mundo && GetCamaraTraza(visor, c)) DibujaBichosGeneralTraza(area, c, *g_Mundo);
}

void DibujaRadiosChocablesTraza(GEAreaDibujo& area, const CamaraTraza& c, const Mundo& mundo) {
    const ListaEnlazada<Bicho*>* lista = GetListaBichosTraza(mundo, 11);
    if (!lista) return;
    const uint16_t color = area.GetColor(0, 128, 255);
    for (IteradorLista<Bicho*> it(const_cast<ListaEnlazada<Bicho*>&>(*lista)); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b || !b->volumen || b->escenario != c.escenario) continue;
        const float r = b->volumen->GetRadio();
        // Refuses zero, negative and NaN radii alike.
        if (!(r > 0)) continue;
        const Vec3 centro = PosBichoTraza(*b);
        for (int32_t i = 0; i < 20; i++) {
            // The circle is twenty chords of 18 degrees, drawn at foot height; the last one ends
            // at a full turn and so closes it.
            const double a0 = 6.283185307179586 * i / 20, a1 = 6.283185307179586 * (i + 1) / 20;
            DibujaSegmentoTraza(
                area, c, Vec3{centro.x + float(r * std::cos(a0)), centro.y + float(r * std::sin(a0)), centro.z},
                Vec3{centro.x + float(r * std::cos(a1)), centro.y + float(r * std::sin(a1)), centro.z}, color);
        }
    }
}

void TrazaRadiosChocables(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (g_Mundo && GetCamaraTraza(visor, c)) DibujaRadiosChocablesTraza(area, c, *g_Mundo);
}

void DibujaRejillaBichosTraza(GEAreaDibujo& area, const CamaraTraza& c, const RejillaBichos& rejilla, float altura) {
    // The dimensions read below make sense only for a built grid.
    if (!rejilla.IsConstruida()) return;
    // Cells are squares with a power of two as side: a shift of 6 gives 64 world units.
    const float lado = float(1 << rejilla.GetDesplazamiento());
    const float x0 = rejilla.GetMinX(), y0 = rejilla.GetMinY();
    const uint16_t borde = area.GetColor(144, 144, 255), lleno = area.GetColor(64, 0, 0);
    for (int32_t f = 0; f < rejilla.GetFilas(); f++)
        for (int32_t k = 0; k < rejilla.GetColumnas(); k++) {
            const float ax = x0 + lado * float(k), ay = y0 + lado * float(f);
            const Vec3 esquinas[4] = {
                {ax, ay, altura}, {ax + lado, ay, altura}, {ax + lado, ay + lado, altura}, {ax, ay + lado, altura}};
            const CeldaBichos* celda = rejilla.GetCeldaEn(k, f);
            // Cells that are absent or have empty lists get a border but no fill. The fill comes
            // first so that the border stays visible on top of it.
            if (celda && !celda->ListasVacias()) {
                GEVerticeArea v[4];
                for (int32_t i = 0; i < 4; i++) {
                    const Vec2 q = ProyectaPuntoPantalla(c, esquinas[i]);
                    v[i].x = q.x, v[i].y = q.y;
                }
                RellenaPoligonoTraza(area, v, 4, lleno);
            }
            for (int32_t i = 0; i < 4; i++) DibujaSegmentoTraza(area, c, esquinas[i], esquinas[(i + 1) % 4], borde);
        }
}

std::string TextoRejillaBichosTraza(const RejillaBichos& rejilla) {
    char texto[160];
    std::snprintf(texto, sizeof texto, "NumBichos:         %d\nNumDummys:         %d\nNum Celdas Usadas: %d",
                  int32_t(rejilla.contadores[0]), int32_t(rejilla.contadores[1]),
                  int32_t(rejilla.GetNumCeldasUsadas()));
    return texto;
}

void TrazaRejillaBichos(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    CamaraTraza c;
    Sector* sector = nullptr;
    if (!GetSectorBichosTraza(visor, c, sector)) return;
    // Id 27 shows the sector's second grid and any other id the first. The same index picks the
    // counts printed below.
    const int32_t cual = id == 27 ? 1 : 0;
    DibujaRejillaBichosTraza(area, c, sector->rejillasBichos[cual], sector->minZ);
    // The counts are the main viewer's sector's, whichever viewer draws.
    const GestorVisores* g = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    const Visor* principal = g ? g->GetVisorPrincipal() : nullptr;
    // g_Mundo needs no test, because GetSectorBichosTraza has already succeeded.
    Sector* s = principal && principal->escenario >= 0 ? g_Mundo->GetSector(uint32_t(principal->escenario)) : nullptr;
    if (s)
        area.PrintfSistema(0, 15, area.GetColor(255, 255, 255), 0, "%s",
                           TextoRejillaBichosTraza(s->rejillasBichos[cual]).c_str());
}

void DibujaFisicaTraza(GEAreaDibujo& area, const CamaraTraza& c, const Mundo& mundo) {
    const uint16_t cian = area.GetColor(0, 255, 255), rojo = area.GetColor(255, 0, 0), azul = area.GetColor(0, 0, 255);
    for (IteradorLista<Bicho*> it(const_cast<Mundo&>(mundo).bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b || b->escenario != c.escenario || (b->flagsEstado & 1) || !b->motor) continue;
        const int32_t tipo = b->motor->tipoMotor;
        // Motors of kinds 0, 1, 2, 3 and 5 pass; the others get no arrows.
        if (tipo < 0 || tipo > 5 || tipo == 4) continue;
        const float* v = b->motor->GetVectorVelocidad();
        // Below 0.01 the arrows would be too short to read; the negated test also drops a NaN
        // speed.
        if (!v || !(b->motor->GetVelocidad() >= 0.01f)) continue;
        const Vec3 p = PosBichoTraza(*b);
        // Ten times the velocity, so that slow movement is visible. The 0.1 limits below therefore
        // stand for a speed of 0.01.
        const Vec3 w{v[0] * 10, v[1] * 10, v[2] * 10};
        DibujaFlechaTraza(area, c, p, Vec3{p.x + w.x, p.y + w.y, p.z + w.z}, cian);
        const double a = double(b->angulo) * (6.283185307179586 / 4294967296.0);
        const float hx = float(std::cos(a)), hy = float(std::sin(a));
        // Projects the velocity on the heading, and the horizontal rest is sideways motion. With
        // heading 0 and velocity (3, 4, 0) the red arrow is (30, 0) and the blue one (0, 40). A
        // negative value points the red arrow backwards, as when reversing.
        const float largo = w.x * hx + w.y * hy;
        const Vec3 delante{hx * largo, hy * largo, 0};
        const Vec3 lado{w.x - delante.x, w.y - delante.y, 0};
        if (std::fabs(largo) > 0.1f) DibujaFlechaTraza(area, c, p, Vec3{p.x + delante.x, p.y + delante.y, p.z}, rojo);
        if (std::sqrt(lado.x * lado.x + lado.y * lado.y) > 0.1f)
            DibujaFlechaTraza(area, c, p, Vec3{p.x + lado.x, p.y + lado.y, p.z}, azul);
    }
}

void TrazaFisica(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    if (g_Mundo && GetCamaraTraza(visor, c)) DibujaFisicaTraza(area, c, *g_Mundo);
}

void DibujaDummysTraza(GEAreaDibujo& area, const CamaraTraza& c, const ListaEnlazada<Dummy*>& dummies,
                       const Sector* sector, uint16_t color) {
    const uint16_t sinVolumen = area.GetColor(224, 224, 0);
    for (IteradorLista<Dummy*> it(const_cast<ListaEnlazada<Dummy*>&>(dummies)); !it.IsFin(); it.Next()) {
        const Dummy* d = it.Get();
        // A dummy is placed by the sector of its floor polygon, so one without a polygon is not
        // shown.
        if (!d || !SectorDelPoligonoBichos(d->poligono, sector)) continue;
        if (d->volcolision) {
            // The volume is turned by the sum of both angles, which wraps like any binary angle.
            DibujaVolumenTraza(area, c, d->volcolision, d->pos, d->angulo + d->sesgo, color, 0);
            continue;
        }
        // A small ellipse, as wide as two units and as deep as the projection makes them.
        const Vec2 q = ProyectaPuntoPantalla(c, Vec3{d->pos[0], d->pos[1], d->pos[2]});
        // Projects a second point 2 units further along y; its vertical pixel distance from the
        // first is the half-height of the ellipse.
        const Vec2 fondo = ProyectaPuntoPantalla(c, Vec3{d->pos[0], d->pos[1] + 2, d->pos[2]});
        if (!EnRangoPixelBichos(q.x) || !EnRangoPixelBichos(q.y) || !EnRangoPixelBichos(fondo.y)) continue;
        // The half-width is 2 units at the current zoom: a scale of 4 gives 8 pixels.
        const float rx = 2 * c.transformacion.escala;
        if (!EnRangoPixelBichos(rx) || rx < 0) continue;
        area.DrawCirculo(int32_t(q.x), int32_t(q.y), int32_t(rx), int32_t(std::fabs(fondo.y - q.y)), 0, sinVolumen,
                         DIBUJO_MEDIO);
    }
}

void TrazaDummys(int32_t, GEAreaDibujo& area, Visor& visor, int32_t) {
    CamaraTraza c;
    Sector* sector = nullptr;
    if (GetSectorBichosTraza(visor, c, sector))
        DibujaDummysTraza(area, c, g_Mundo->dummies.miembros, sector, area.GetColor(0, 0, 255));
}

void DibujaZonaSeleccionTraza(GEAreaDibujo& area, const CamaraTraza& c, Esfera& zona, int32_t opciones,
                              uint16_t color) {
    PoligonoLocal contorno;
    // The outline comes out in projected coordinates; the viewer's transformation is applied
    // afterwards by DibujaContornoTraza.
    zona.GetContornoSeleccion(c.proyeccion, contorno);
    const int32_t n = contorno.GetNumVertices();
    std::vector<Vec2> puntos(size_t(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; i++) puntos[size_t(i)] = Vec2{contorno.GetVertices()[i].x, contorno.GetVertices()[i].y};
    // A colour of 0 asks for the default. Occlusion is evaluated only with option 1 on: a hidden
    // zone is then dark red, otherwise cyan.
    if (color == 0)
        color = (opciones & 1) && zona.IsOcultoEnVista(c.proyeccion) ? area.GetColor(100, 0, 0)
                                                                     : area.GetColor(0, 255, 255);
    DibujaContornoTraza(area, c.transformacion, puntos.data(), n, color);
    // Option 2 adds the selection circle. The sample points further down need options 1 and 2
    // together, since both tests have to be passed.
    if (!(opciones & 2)) return;
    Point q;
    int32_t r = 0;
    zona.GetPuntoPantallaEntero(c.proyeccion, r, q);
    DibujaPoligonoRegularTraza(area, c.transformacion, Vec2{float(q.x), float(q.y)}, float(r), 20,
                               area.GetColor(0, 100, 100));
    if (!(opciones & 1)) return;
    const int32_t m = zona.GetNumPuntosMuestra();
    // Counts outside 1 to kMaxMuestrasPila draw no samples; the vector below is sized to m before
    // it is filled.
    if (m <= 0 || m > Esfera::kMaxMuestrasPila) return;
    std::vector<PuntoMuestra> muestras(static_cast<size_t>(m));
    zona.GetPuntosMuestra(muestras.data(), c.proyeccion);
    const uint16_t rojo = area.GetColor(255, 0, 0);
    for (const PuntoMuestra& p : muestras) {
        if (!EnRangoPixelBichos(p.x) || !EnRangoPixelBichos(p.y)) continue;
        // Sample positions are cut to whole units, then marked by a pentagon of radius 2.
        DibujaPoligonoRegularTraza(area, c.transformacion, Vec2{float(int32_t(p.x)), float(int32_t(p.y))}, 2, 5, rojo);
    }
}

void DibujaZonasSeleccionTraza(GEAreaDibujo& area, const CamaraTraza& c, Mundo& mundo, int32_t opciones) {
    if (ListaDiferida<Bicho*>* l = mundo.GetListaCategoria(LISTA_SELE))
        for (IteradorLista<Bicho*> it(l->miembros); !it.IsFin(); it.Next()) {
            Bicho* b = it.Get();
            if (b && b->zonaSeleccion && b->escenario == c.escenario)
                DibujaZonaSeleccionTraza(area, c, *b->zonaSeleccion, opciones, 0);
        }
    // Areas carry a volume of the same kind, so they are drawn like characters' zones with the
    // same options.
    for (Area* a : mundo.areas)
        if (a && a->volumen && a->escenario == c.escenario) DibujaZonaSeleccionTraza(area, c, *a->volumen, opciones, 0);
    if (!(opciones & 4)) return;
    // The interest cone of the commando: who it faces within 400 units, and the cone's sides.
    Bicho* comando = mundo.FindBicho("COMANDO");
    if (!comando) return;
    std::vector<Bicho*> lista;
    mundo.FindBichosEnCono(lista, comando, 400.0f, ~0u, ~0u, ~0u);
    const uint16_t verde = area.GetColor(0, 255, 0);
    // Drawn after the general pass, so green covers the earlier outline. Options 0 keep the circle
    // and samples from being drawn a second time.
    for (Bicho* b : lista)
        if (b && b->zonaSeleccion && b->escenario == c.escenario)
            DibujaZonaSeleccionTraza(area, c, *b->zonaSeleccion, 0, verde);
    // The characters found were filtered by their own scenario; the cone's sides depend on the
    // commando's.
    if (comando->escenario != c.escenario) return;
    const Vec3 o = PosBichoTraza(*comando);
    const uint16_t celeste = area.GetColor(0, 128, 255);
    // An angle below the offset wraps round to just under a full turn, so neither side needs
    // special handling.
    for (uint32_t a : {comando->angulo - ContactoMapa::kSesentaGrados, comando->angulo + ContactoMapa::kSesentaGrados})
        DibujaRadioTextoTraza(area, c, o, a, 400.0f, 0, celeste, nullptr);
}

void TrazaZonasSeleccion(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    CamaraTraza c;
    if (g_Mundo && GetCamaraTraza(visor, c)) DibujaZonasSeleccionTraza(area, c, *g_Mundo, OpcionesTrazasVisor[id]);
}

namespace {

// Where the ray from k along the binary angle meets the circle of radius r about o: the first root of
// x^2 + 2 ((k - o) . u) x + (n^2 - r^2) = 0, else the second; false without a positive one.
bool CorteAlcanceVista(const Vec3& o, const Vec3& k, uint32_t angulo, float n, float r, Vec3& p) {
    const double a = double(angulo) * kRadianesBichos, ux = std::cos(a), uy = std::sin(a);
    // n must be the distance from o to k, since it replaces the squared length of k - o. With k 3
    // units ahead, n 3 and r 5, b is 6 and c is -16; the roots are -8 and 2, so the ray meets the
    // circle 2 units beyond k.
    const double b = 2 * ((k.x - o.x) * ux + (k.y - o.y) * uy), c = double(n) * n - double(r) * r;
    const double disc = b * b - 4 * c;
    if (!(disc >= 0)) return false;
    double x = (-b - std::sqrt(disc)) / 2;
    if (!(x > 0)) x = (-b + std::sqrt(disc)) / 2;
    if (!(x > 0)) return false;
    p = Vec3{k.x + float(x * ux), k.y + float(x * uy), k.z};
    return true;
}

// One piece of a sight band, from s0 to s1 along the lines from o to the top and to the foot, the
// lower edge kept on the polygon's surface; split in two where the lower line crosses it.
void PiezaBandaVistaTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& o, const Vec3& alto, const Vec3& base,
                          const PoligonoSuelo* p, float s0, float s1, uint16_t color) {
    auto en = [&](const Vec3& fin, float s) {
        return Vec3{o.x + s * (fin.x - o.x), o.y + s * (fin.y - o.y), o.z + s * (fin.z - o.z)};
    };
    auto sobre = [&](float s) {
        const Vec3 l = en(base, s);
        // Height of the lower line above the polygon's plane at the same spot, negative when the
        // line runs under it. Without a polygon it is 0, which rules out a split.
        return p ? l.z - GetAlturaPlano(p, l.x, l.y) : 0.0f;
    };
    auto cuadrilatero = [&](float a, float b) {
        const Vec3 bajoA = en(base, a), bajoB = en(base, b);
        const Vec3 puntos[4] = {
            en(alto, a), en(alto, b),
            Vec3{bajoB.x, bajoB.y, p ? std::max(bajoB.z, GetAlturaPlano(p, bajoB.x, bajoB.y)) : bajoB.z},
            Vec3{bajoA.x, bajoA.y, p ? std::max(bajoA.z, GetAlturaPlano(p, bajoA.x, bajoA.y)) : bajoA.z}};
        GEVerticeArea q[4];
        for (int32_t i = 0; i < 4; i++) {
            const Vec2 v = ProyectaPuntoPantalla(c, puntos[i]);
            q[i].x = v.x, q[i].y = v.y;
        }
        RellenaPoligonoTraza(area, q, 4, color);
    };
    const float d0 = sobre(s0), d1 = sobre(s1);
    // The foot corners are clamped just at the ends of a piece, so a line that crosses the plane
    // in between needs a corner there as well.
    if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) {
        // Linear interpolation to height 0: heights -2 at s 0 and 6 at s 1 give a cut at 0.25.
        const float corte = s0 + (s1 - s0) * d0 / (d0 - d1);
        cuadrilatero(s0, corte);
        cuadrilatero(corte, s1);
    } else {
        cuadrilatero(s0, s1);
    }
}

} // namespace

void DibujaBandaVistaTraza(GEAreaDibujo& area, const CamaraTraza& c, const Vec3& o, const Vec3& alto, const Vec3& base,
                           PoligonoSuelo* inicio, uint16_t color) {
    IteradorRayo it;
    const float desde[3] = {o.x, o.y, o.z}, hasta[3] = {alto.x, alto.y, alto.z};
    // When the walk cannot start, the whole band is drawn in one piece with no polygon and
    // therefore no clamping. The walk aims at the top point, which serves the foot line too
    // because base shares its x and y.
    if (it.Inicia(desde, hasta, inicio) != 0) {
        PiezaBandaVistaTraza(area, c, o, alto, base, nullptr, 0, 1, color);
        return;
    }
    // Polygon by polygon along the segment; the last piece runs to its end.
    float s0 = 0;
    while (it.Avanza()) {
        const float s1 = std::min(it.t, 1.0f);
        // After a step, anterior is the polygon just left and t the place where it was left.
        // Crossings at 0.3 and 0.8 give pieces 0 to 0.3 and 0.3 to 0.8, and the line after the
        // loop adds 0.8 to 1.
        PiezaBandaVistaTraza(area, c, o, alto, base, it.anterior, s0, s1, color);
        s0 = s1;
    }
    if (s0 < 1) PiezaBandaVistaTraza(area, c, o, alto, base, it.actual, s0, 1, color);
}

void DibujaVistaTraza(GEAreaDibujo& area, const CamaraTraza& c, VistaTriangular& v, int32_t opciones) {
    OrigenVista origen;
    v.GetOrigen(origen);
    const Vec3 o{origen.pos[0], origen.pos[1], origen.pos[2]};
    uint32_t direccion = 0, amplitud = 0, inclinacion = 0;
    v.GetDireccion(direccion);
    v.GetAmplitud(amplitud);
    v.GetInclinacion(inclinacion);
    // The sight's direction is relative to its origin's angle; the sum is the absolute axis of the
    // cone.
    const uint32_t a = origen.angulo + direccion;
    const float r = v.GetAlcanceEfectivo();
    const uint16_t celeste = area.GetColor(0, 128, 255);
    // Option 1 hides the cone and its axes and leaves the bands to the characters seen.
    if (!(opciones & 1)) {
        const Vec3 f0 = EnAnguloBichos(o, a, r);
        Vec3 f1 = f0;
        const double t = double(inclinacion) * kRadianesBichos;
        // The raised end is computed only for inclinations within a quarter turn of level. A
        // downward one is a large unsigned value: 0xE0000000 is 315 degrees, its sine is negative
        // and the point goes down.
        if (std::cos(t) > 0) f1.z += float(double(v.GetAlcance()) * std::sin(t));
        DibujaSegmentoTraza(area, c, f1, o, area.GetColor(0, 0, 128));
        DibujaSegmentoTraza(area, c, f0, o, area.GetColor(0, 0, 192));
        DibujaSegmentoTraza(area, c, f1, f0, area.GetColor(0, 0, 164));
        DibujaSegmentoTraza(area, c, o, EnAnguloBichos(o, origen.angulo, r), area.GetColor(0, 64, 255));
        DibujaSegmentoTraza(area, c, o, f0, celeste);
        // An amplitude of 90 degrees puts the sides 45 degrees from the axis and the intermediate
        // points at 22.5.
        const uint32_t mitad = amplitud / 2, cuarto = amplitud / 4;
        if (v.GetModo() == VistaTriangular::MODO_CONO) {
            DibujaSegmentoTraza(area, c, o, EnAnguloBichos(o, a + mitad, r), celeste);
            DibujaSegmentoTraza(area, c, o, EnAnguloBichos(o, a - mitad, r), celeste);
            DibujaArcoTraza(area, c, o, r, a + mitad, a + cuarto, celeste);
            DibujaArcoTraza(area, c, o, r, a + cuarto, a, celeste);
            DibujaArcoTraza(area, c, o, r, a - mitad, a - cuarto, celeste);
            DibujaArcoTraza(area, c, o, r, a - cuarto, a, celeste);
        } else if (v.GetModo() == VistaTriangular::MODO_CONO_ANCHO) {
            float ka[2], kb[2];
            v.GetVerticeA(ka);
            v.GetVerticeB(kb);
            // The two vertices are flat points, so they take the height of the eye.
            const Vec3 k{ka[0], ka[1], o.z}, n{kb[0], kb[1], o.z};
            const float cerca = v.GetDistanciaVertice();
            DibujaSegmentoTraza(area, c, o, k, celeste);
            DibujaSegmentoTraza(area, c, o, n, celeste);
            Vec3 p, q;
            // The sides start at the vertices rather than at the eye, so their ends have to be
            // solved for on the reach circle. When there is no crossing, that side and the chord
            // joining it are left out.
            const bool hayP = CorteAlcanceVista(o, k, a + mitad, cerca, r, p);
            const bool hayQ = CorteAlcanceVista(o, n, a - mitad, cerca, r, q);
            if (hayP) DibujaSegmentoTraza(area, c, k, p, celeste);
            if (hayQ) DibujaSegmentoTraza(area, c, n, q, celeste);
            const Vec3 izq = EnAnguloBichos(o, a + cuarto, r), der = EnAnguloBichos(o, a - cuarto, r);
            if (hayP) DibujaSegmentoTraza(area, c, p, izq, celeste);
            DibujaSegmentoTraza(area, c, izq, f0, celeste);
            DibujaSegmentoTraza(area, c, f0, der, celeste);
            if (hayQ) DibujaSegmentoTraza(area, c, der, q, celeste);
        }
    }
    // The sight bands: from the eye to each seen character, between the lines to its top and its foot.
    const Bicho* dueno = v.GetDueno();
    // A sight without an owner takes the red of the non-allied ones.
    const uint16_t banda =
        dueno && dueno->bandoOriginal == BANDO_ALIADO ? area.GetColor(0, 192, 0) : area.GetColor(192, 0, 0);
    for (const EntradaPercibida& e : v.percibidos) {
        const Bicho* b = e.GetBicho();
        if (!b) continue;
        const Vec3 base = PosBichoTraza(*b);
        // Without a volume the top equals the foot and the band shrinks to a line.
        const Vec3 alto{base.x, base.y, base.z + (b->volumen ? b->volumen->GetAltura() : 0.0f)};
        DibujaBandaVistaTraza(area, c, o, alto, base, origen.poligono, banda);
    }
}

void DibujaVistasTraza(GEAreaDibujo& area, const CamaraTraza& c, const Mundo& mundo, const Sector* sector,
                       int32_t opciones) {
    for (IteradorLista<Bicho*> it(const_cast<Mundo&>(mundo).bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b || (b->flagsEstado & 1) || !b->vista || b->vista->tipo != 1 || !b->vista->IsActiva()) continue;
        auto* v = dynamic_cast<VistaTriangular*>(b->vista);
        if (!v) continue;
        OrigenVista o;
        v->GetOrigen(o);
        // Membership goes by the polygon under the eye, not by the owner's scenario number, and an
        // eye without a polygon is skipped.
        if (!SectorDelPoligonoBichos(o.poligono, sector)) continue;
        // Distances and then the cone are brought up to date before drawing, because
        // DibujaVistaTraza reads the effective reach and the cone's vertices from the sight.
        v->CalculaDistancias();
        v->CalculaConoActual();
        DibujaVistaTraza(area, c, *v, opciones);
    }
}

void TrazaVistas(int32_t, GEAreaDibujo& area, Visor& visor, int32_t id) {
    CamaraTraza c;
    Sector* sector = nullptr;
    // Without a sector not even the label is printed, so its presence shows that the overlay is
    // running.
    if (!GetSectorBichosTraza(visor, c, sector)) return;
    area.PrintfSistema(0, 0, area.GetColor(0, 255, 255), 0, "%s", "Traz.Vis");
    DibujaVistasTraza(area, c, *g_Mundo, sector, OpcionesTrazasVisor[id]);
}
