// Selection volumes: the registry's kinds, the base record, the kinds' shapes and tests, the
// occlusion test against the floor, and the saved forms.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoLocal.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Escala.h"
#include "Juego/Volumenes/LinExtru.h"
#include "Juego/Volumenes/Mampara.h"
#include "Juego/Volumenes/Puertas.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "Juego/Volumenes/VolumenesMapa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The save must return 0, but the check does not leave the function, so callers get whatever was
// written even after a failure.
template <class T> std::vector<uint8_t> Graba(T& v) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(v.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// Lets a unique_ptr return a volume to the registry that created it, whatever its concrete class.
struct Destruye {
    void operator()(Esfera* e) const { RegistroVolumenes::Destruye(e); }
};
using VolumenPropio = std::unique_ptr<Esfera, Destruye>;

// Straight from the front: screen x is world x, screen y is minus the height.
GEProyeccion Frontal(uint32_t giro = 0) {
    GEProyeccion p;
    p.Init(giro, 0, Vec3{});
    return p;
}

// From above: screen y is minus world y.
GEProyeccion Cenital(uint32_t giro = 0) {
    GEProyeccion p;
    p.Init(giro, ANGULO_90, Vec3{});
    return p;
}

// Copies the vertices out because the polygon that receives the outline is local to this call. A
// volume that shows nothing gives an empty vector, which many tests below rely on.
std::vector<Vertice2D> Contorno(Esfera& v, const GEProyeccion& p) {
    PoligonoLocal c;
    v.GetContornoPantalla(p, c);
    return std::vector<Vertice2D>(c.GetVertices(), c.GetVertices() + c.GetNumVertices());
}

// The limits start inverted, so an empty outline leaves x0 at 1e9 and x1 at -1e9. Its height then
// comes out hugely negative, and comparisons with real coordinates fail.
void Limites(const std::vector<Vertice2D>& c, float& x0, float& y0, float& x1, float& y1) {
    x0 = y0 = 1e9f, x1 = y1 = -1e9f;
    for (const Vertice2D& v : c)
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
}

class CargaVolumenes : public PruebaNodosMsb {
protected:
    // Creates a volume by class name and loads it from the parsed text; null text means a null
    // node, which exercises the defaults. The early return is needed because EXPECT_NE does not
    // stop and a function returning a value cannot use ASSERT. The volume comes back even when a
    // failing load was expected, so such callers can simply drop it.
    VolumenPropio Carga(const char* clase, const char* parametros, int esperado = 0) {
        VolumenPropio v(RegistroVolumenes::Create(clase));
        EXPECT_NE(v, nullptr);
        if (!v) return v;
        NodoMsb* n = parametros ? Nodo(parametros) : nullptr;
        EXPECT_EQ(v->Load(n), esperado) << clase << " " << (parametros ? parametros : "");
        return v;
    }
};

} // namespace

TEST(RegistroVolumenes, NombresYTiposEnOrden) {
    struct Caso {
        const char* nombre;
        int32_t tipo;
    };
    // The rows follow the registry's own order, since the index is passed to GetNombre. The type
    // is a separate number and does not identify a class: Esfera and Puertas both have 0.
    const Caso casos[] = {{"Esfera", 0},   {"Poly3d", 3},   {"PolySapelo", 1}, {"Bitmap", 2},
                          {"Poliedro", 6}, {"Cilindro", 7}, {"Escala", 11},    {"Gancho", 12},
                          {"Valla", 9},    {"Pared", 8},    {"LinExtru", 4},   {"Mampara", 5},
                          {"Charco", 13},  {"Fachada", 0},  {"Puertas", 0},    {"Linea", 10}};
    for (uint32_t i = 0; i < 16; i++) {
        SCOPED_TRACE(casos[i].nombre);
        EXPECT_STREQ(RegistroVolumenes::GetNombre(i), casos[i].nombre);
        VolumenPropio v(RegistroVolumenes::Create(casos[i].nombre));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->propio, 0);
        // The facade volume is still the sphere's stand-in.
        if (i != 13) {
            EXPECT_EQ(v->GetTipo(), casos[i].tipo);
        }
    }
    // Index 16 is one past the last name, and both lookups answer an unknown request with null.
    EXPECT_EQ(RegistroVolumenes::GetNombre(16), nullptr);
    EXPECT_EQ(RegistroVolumenes::Create("Prisma"), nullptr);
}

TEST_F(CargaVolumenes, EsferaRadioPorDefectoYPosicionFija) {
    // The default of 20 applies both without a node and with a list that lacks .RADIO.
    EXPECT_EQ(Carga("Esfera", nullptr)->radio, 20);
    EXPECT_EQ(Carga("Esfera", "[ .ALTURA 3 ]")->radio, 20);
    EXPECT_EQ(Carga("Esfera", "[ .RADIO 7 ]")->radio, 7);

    auto c = Carga("Cilindro", "[ .POSFIJA [ .XYZ ( 1 2 3 ) .ESC NINGUNO ] ]");
    EXPECT_EQ(c->posFija, 1);
    EXPECT_EQ(c->sector, -1);
    const float otra[3] = {10, 20, 30};
    // A fixed volume ignores the new position but still takes the size, so the two halves of
    // SetPosicion must stay independent. The free sphere below shows the position being taken.
    c->SetPosicion(otra, 80);
    EXPECT_EQ(c->pos[0], 1);
    EXPECT_EQ(c->pos[2], 3);
    EXPECT_EQ(c->tamano, 80);
    auto libre = Carga("Esfera", nullptr);
    libre->SetPosicion(otra, 80);
    EXPECT_EQ(libre->pos[1], 20);
}

TEST(Esfera, RegistroDe28BytesYSinPropietario) {
    Esfera e;
    // InitRadio marks the sphere as owned, without which only one byte would be saved. The
    // negative radius is kept as given.
    e.InitRadio(-5);
    e.sector = 2;
    e.posFija = 1;
    e.pos[0] = 1.5f;
    e.tamano = 70;
    auto bytes = Graba(e);
    // One presence byte, then radius at 1, sector at 5, the fixed flag at 9 and three zero bytes
    // up to 12. The remaining 16 hold the position's three floats and the size.
    ASSERT_EQ(bytes.size(), 29u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0xFB); // radius -5, little-endian
    EXPECT_EQ(bytes[5], 2);
    EXPECT_EQ(bytes[9], 1);
    EXPECT_EQ(bytes[10] | bytes[11] | bytes[12], 0);
    Esfera f;
    auto r = Lector(bytes);
    ASSERT_EQ(f.Serializa(0, r.get()), 0);
    EXPECT_EQ(f.radio, -5);
    EXPECT_EQ(f.tamano, 70);
    EXPECT_EQ(Graba(f), bytes);

    // Unowned: one zero byte, and loading it clears what was there.
    Esfera vacia;
    EXPECT_EQ(Graba(vacia), std::vector<uint8_t>{0});
    // The sphere f still holds the record loaded above, so the zeros show that the load resets it.
    auto r0 = Lector({0});
    ASSERT_EQ(f.Serializa(0, r0.get()), 0);
    EXPECT_EQ(f.propio, 0);
    EXPECT_EQ(f.radio, 0);
    EXPECT_EQ(f.tamano, 0);
}

TEST_F(CargaVolumenes, Poly3dRectanguloYVertices) {
    auto v = Carga("Poly3d", "[ .RECT [ .ANCHURA 0 .LONGITUD 40 ] ]");
    auto* p = static_cast<Poly3d*>(v.get());
    // A zero width discards the length as well: the base falls back to a square from -1 to 1, and
    // 40 appears nowhere. The height was not given either and defaults to 50.
    ASSERT_EQ(p->base.GetNumVertices(), 4);
    const Vertice2D esperado[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(p->base.GetVertices()[i].x, esperado[i].x);
        EXPECT_EQ(p->base.GetVertices()[i].y, esperado[i].y);
    }
    EXPECT_EQ(p->altura, 50);
    EXPECT_EQ(p->radio, 50); // sqrt(50^2 + 2)
    EXPECT_EQ(p->GetNumPuntosMuestra(), 9);
    // A list without area fails.
    Carga("Poly3d", "[ .VERTICES ( ( 0 0 ) ( 10 0 ) ( 20 0 ) ) ]", 1);
}

TEST_F(CargaVolumenes, Poly3dSiluetaDeFrente) {
    auto v = Carga("Poly3d", "[ .RECT [ .ANCHURA 20 .LONGITUD 40 ] .ALTURA 30 ]");
    // From the front the prism is its 40 x 30 side; the bottom runs left to right, the top back.
    const auto c = Contorno(*v, Frontal());
    float x0, y0, x1, y1;
    Limites(c, x0, y0, x1, y1);
    // .LONGITUD runs along x and .ANCHURA along y, so the front view shows 40 across, from -20 to
    // 20, and the 20 of depth disappears.
    EXPECT_FLOAT_EQ(x0, -20);
    EXPECT_FLOAT_EQ(x1, 20);
    EXPECT_FLOAT_EQ(y0, -30);
    EXPECT_FLOAT_EQ(y1, 0);
    ASSERT_GE(c.size(), 4u);
    EXPECT_FLOAT_EQ(c.front().y, 0);
    EXPECT_FLOAT_EQ(c.back().y, -30);
    const GEProyeccion f = Frontal();
    EXPECT_TRUE(v->TestPuntoContorno(f, Point{0, -15}, Point{}));
    EXPECT_FALSE(v->TestPuntoContorno(f, Point{25, -15}, Point{}));
    EXPECT_TRUE(v->TestRectanguloContorno(f, RectPantalla{15, -40, 20, 20}, Point{}));
    // Beside it, but on the line of its top edge.
    EXPECT_TRUE(v->TestRectanguloContorno(f, RectPantalla{25, -40, 20, 20}, Point{}));
    // This rectangle covers x 25 to 45 and y 5 to 25, so none of the lines x = -20, x = 20, y = 0
    // and y = -30 crosses it.
    EXPECT_FALSE(v->TestRectanguloContorno(f, RectPantalla{25, 5, 20, 20}, Point{}));
}

TEST_F(CargaVolumenes, Poly3dRectanguloPorLasLineasDeSuSilueta) {
    auto v = Carga("Poly3d", "[ .RECT [ .ANCHURA 20 .LONGITUD 40 ] .ALTURA 30 ]");
    // Seen 30 degrees from above: the silhouette runs from (-20, 5) right to (20, 5) and back along
    // the top at y -30.98, turning right on the screen as every silhouette does.
    GEProyeccion p;
    // The base's near edge is at world y -10, which gives screen y 10 * sin 30 = 5. The top's far
    // edge gives -(10 * sin 30 + 30 * cos 30) = -30.98.
    p.Init(0, AnguloDeGrados(30), Vec3{});
    struct Caso {
        const char* nombre;
        RectPantalla r;
        bool toca;
    };
    // A rectangle counts when it lies inside or when the endless line through an edge crosses it,
    // even past that edge's ends. The third case covers x 30 to 40, beyond the corner at 20, but
    // its y from 0 to 10 contains the bottom line at 5.
    const Caso casos[] = {
        {"wholly inside", {-5, -15, 10, 10}, true},
        {"holding a corner", {15, 0, 10, 10}, true},
        {"beside it on its bottom edge's line", {30, 0, 10, 10}, true},
        {"beside it on its right side's line", {15, 40, 10, 10}, true},
        {"off every line", {30, 10, 10, 10}, false},
        {"below it", {-5, 10, 10, 10}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(v->TestRectanguloContorno(p, c.r, Point{}), c.toca);
    }
}

TEST_F(CargaVolumenes, PolySapeloAbsolutoTomaElTercero) {
    auto v = Carga("PolySapelo", "[ .POLIGONOS ( [ .VERTICES ( ( 0 0 ) ( 2 0 ) ( 2 2 ) ) ] "
                                 "[ .VERTICES ( ( 0 0 ) ( 4 0 ) ( 4 4 ) ) ] "
                                 "[ .VERTICES ( ( 100 100 ) ( 110 100 ) ( 110 110 ) ( 100 110 ) ) ] ) ]");
    // Without .ABSOLUTO the polygons are absolute: the third one's coordinates are already screen
    // pixels. A front projection would have lost its y, yet the centre is (105, 105), midway
    // between 100 and 110.
    Point s;
    v->GetPuntoPantalla(s, Frontal());
    EXPECT_EQ(s.x, 105);
    EXPECT_EQ(s.y, 105);
    const auto c = Contorno(*v, Frontal());
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].x, 100);
    auto dos = Carga("PolySapelo", "[ .ABSOLUTO 0 .POLIGONOS ( [ .VERTICES ( ( 0 0 ) ( 3 4 ) ( 0 4 ) ) ] ) ]");
    // The radius reaches the farthest vertex, |(3, 4)| = 5.
    EXPECT_EQ(dos->radio, 5);
    EXPECT_TRUE(Contorno(*dos, Frontal()).empty());
}

TEST_F(CargaVolumenes, CilindroYCharco) {
    auto c = Carga("Cilindro", nullptr);
    // The default box has half width 10 and half height 25; sqrt(10^2 + 25^2) is 26.9, cut down to
    // 26.
    EXPECT_EQ(c->radio, 26);
    EXPECT_FLOAT_EQ(c->GetSemiTamano(), 25);
    // From the front the box is 20 wide and 50 tall over the foot point.
    const GEProyeccion f = Frontal();
    // The box includes its left and top borders but not its right and bottom ones: x runs from -10
    // to 9 and y from -50 to -1. So (-10, -50) hits while x 10 and y 0 miss.
    EXPECT_TRUE(c->TestPuntoContorno(f, Point{-10, -50}, Point{}));
    EXPECT_FALSE(c->TestPuntoContorno(f, Point{10, -25}, Point{}));
    EXPECT_FALSE(c->TestPuntoContorno(f, Point{0, 0}, Point{}));

    // A puddle without a radius is hit only at its projected point.
    auto ch = Carga("Charco", "[ ]");
    // Unlike the sphere, a puddle gets no default radius. Placed at world (10, -20) it shows at
    // screen (10, 20) from above, because y changes sign.
    EXPECT_EQ(ch->radio, 0);
    const GEProyeccion arriba = Cenital();
    const float en[3] = {10, -20, 0};
    ch->SetPosicion(en, 0);
    EXPECT_TRUE(ch->TestPuntoContorno(arriba, Point{10, 20}, Point{}));
    EXPECT_FALSE(ch->TestPuntoContorno(arriba, Point{11, 20}, Point{}));
    auto grande = Carga("Charco", "[ .RADIO 10 ]");
    grande->SetPosicion(en, 0);
    EXPECT_TRUE(grande->TestPuntoContorno(arriba, Point{19, 20}, Point{}));
    EXPECT_FALSE(grande->TestPuntoContorno(arriba, Point{21, 20}, Point{}));
}

TEST_F(CargaVolumenes, LinExtruAnchos) {
    auto a = Carga("LinExtru", "[ .ALTURA 80 .ANCHURA 30 ]");
    auto* l = static_cast<LinExtru*>(a.get());
    // Loading gives the full width to each side, while InitAncho below splits it, 15 and 15. Its
    // radius is sqrt(80^2 + 15^2) = 81.4, cut to 81.
    EXPECT_EQ(l->anchoDer, 30);
    EXPECT_EQ(l->anchoIzq, 30);
    LinExtru b;
    b.InitAncho(80, 30, 0, 0, 0, 0);
    EXPECT_EQ(b.anchoDer, 15);
    EXPECT_EQ(b.anchoIzq, 15);
    EXPECT_EQ(b.radio, 81);
    // Height and width are both required; leaving out either one makes the load fail.
    Carga("LinExtru", "[ .ANCHURA 30 ]", 1);
    Carga("LinExtru", "[ .ALTURA 80 ]", 1);
    // Hidden when reversed: seen from the other side nothing is hit.
    LinExtru c;
    c.Init(80, 20, 20, 0, 0, ANGULO_90, 1);
    // The point is halfway up the 80 of height and on the turning axis, so it stays over the shape
    // in both views. The test only asks that exactly one of them hits, not which.
    const Point centro{0, -40};
    EXPECT_NE(c.TestPuntoContorno(Frontal(), centro, Point{}),
              c.TestPuntoContorno(Frontal(ANGULO_180), centro, Point{}));
}

TEST_F(CargaVolumenes, PuertasFallasYTipo) {
    // A door needs a height and two distinct points, since the distance from P1 to P2 is its width
    // and coinciding points would leave none.
    Carga("Puertas", "[ .P1 ( 0 0 0 ) .P2 ( 10 0 0 ) ]", 1);
    Carga("Puertas", "[ .ALTURA 50 .P1 ( 5 5 0 ) .P2 ( 5 5 0 ) ]", 1);
    auto d = Carga("Puertas", "[ .ALTURA 50 .P1 ( 0 0 0 ) .P2 ( 40 0 0 ) .DOBLE 1 ]");
    auto* p = static_cast<Puertas*>(d.get());
    EXPECT_EQ(d->GetTipo(), 0);
    EXPECT_FLOAT_EQ(p->ancho, 40);
    EXPECT_GT(d->radio, 0);
    // The first leaf lies along +x from P1; the second, from P2, only counts when double.
    const GEProyeccion f = Frontal();
    EXPECT_TRUE(d->TestPuntoContorno(f, Point{20, -25}, Point{}));
    EXPECT_TRUE(d->TestPuntoContorno(f, Point{60, -25}, Point{}));
    // The flag is read when the outline is tested, so clearing it drops the second leaf, which
    // covers x 40 to 80, without another Load.
    p->doble = 0;
    EXPECT_FALSE(d->TestPuntoContorno(f, Point{60, -25}, Point{}));
}

TEST(Mampara, UnaCaraVistaPorDetras) {
    Mampara m;
    const float a[3] = {-20, 0, 0}, b[3] = {20, 0, 0};
    ASSERT_EQ(m.Init(a, b, 40, 0), 0);
    // The panel is 40 wide and 40 high, so its corners lie sqrt(20^2 + 20^2) = 28.3 from the
    // centre, cut to 28.
    EXPECT_EQ(m.radio, 28);
    // With x 0 the point stays over the panel after a half turn. The miss from behind therefore
    // comes from the facing alone, and setting dosCaras brings the hit back without a new Init.
    const Point dentro{0, -20};
    EXPECT_EQ(Contorno(m, Frontal()).size(), 4u);
    EXPECT_TRUE(m.TestPuntoContorno(Frontal(), dentro, Point{}));
    EXPECT_TRUE(Contorno(m, Frontal(ANGULO_180)).empty());
    EXPECT_FALSE(m.TestPuntoContorno(Frontal(ANGULO_180), dentro, Point{}));
    m.dosCaras = 1;
    EXPECT_TRUE(m.TestPuntoContorno(Frontal(ANGULO_180), dentro, Point{}));
}

TEST(VolumenesMapa, ExtremosCoincidentesDanContornoVacio) {
    Bicho b("CUERDA_1");
    b.pos[0] = 5, b.pos[1] = 5;
    Linea l;
    ASSERT_EQ(l.Init(&b, 5, 5, 40, 0), 0);
    // The end sits on the entity's own x and y, so the line has no length in plan. The 40 still
    // gives a radius, but no outline can be built or hit until the end moves away.
    l.SetExtremo(5, 5, 40);
    EXPECT_EQ(l.radio, 40);
    EXPECT_TRUE(Contorno(l, Frontal()).empty());
    EXPECT_FALSE(l.TestPuntoContorno(Frontal(), Point{5, -20}, Point{}));
    l.SetExtremo(100, 5, 0);
    EXPECT_EQ(Contorno(l, Frontal()).size(), 4u);

    Bicho valla("VALLA_1");
    valla.tipo = TPB_VALLA;
    LineaValla lv;
    // Both ends at x 7 make a fence of no length. Init accepts it and leaves radius 0 and an empty
    // outline; moving one end to 107 gives it 100 of length.
    lv.p1[0] = lv.p2[0] = 7;
    lv.altura = 30;
    Valla v;
    ASSERT_EQ(v.Init(&valla, lv), 0);
    EXPECT_EQ(v.radio, 0);
    EXPECT_TRUE(Contorno(v, Frontal()).empty());
    lv.p2[0] = 107;
    ASSERT_EQ(v.Init(&valla, lv), 0);
    EXPECT_EQ(v.radio, 52); // |(-50, 3, 15)|
    EXPECT_TRUE(v.TestPuntoContorno(Frontal(), Point{50, -15}, Point{}));
    // A fence entity without its behaviour's line stays empty.
    EXPECT_EQ(v.Init(&valla), 0);
    // The volume still had radius 52 from the previous Init, so 0 here means that Init clears the
    // old shape.
    EXPECT_EQ(v.radio, 0);
}

TEST(VolumenesMapa, BandaSuperiorDeLaEscalera) {
    Bicho b("ESCALERA_1");
    b.tipo = TPB_ESCALA;
    b.angulo = ANGULO_90;
    struct Caso {
        float longitud;
        int32_t y;
        bool banda;
    };
    // The outline spans screen y from -length to 0.
    const Caso casos[] = {{100, -80, true}, {100, -75, true}, {100, -70, false}, {20, -12, true}, {20, -8, false}};
    // The band is not a plain share of the length. At 100 it reaches 25 below the top but not 30.
    // At 20 it still holds y -12, which is 8 below the top, where a quarter of the length would be
    // only 5.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.longitud << " " << c.y);
        Escala e;
        e.semiAnchura = 10;
        e.igualInvertida = 1;
        e.propio = 1;
        EstadoEscala estado;
        estado.compacta = false;
        estado.autoOrientada = true;
        estado.longitud = c.longitud;
        ASSERT_EQ(e.Init(&b, estado), 0);
        EXPECT_EQ(e.TestPuntoPantalla(Frontal(), Point{0, c.y}), c.banda);
        // The second screen test stays false at the very points where the first finds the band.
        EXPECT_FALSE(e.TestPuntoPantalla2(Frontal(), Point{0, c.y}));
    }
    // Folded, and not a ladder at all.
    Escala e;
    // A default state succeeds but leaves nothing to hit, whereas the hook refuses this entity,
    // whose type is TPB_ESCALA.
    EXPECT_EQ(e.Init(&b, EstadoEscala{}), 0);
    EXPECT_FALSE(e.TestPuntoPantalla(Frontal(), Point{0, -5}));
    Gancho g;
    EXPECT_EQ(g.Init(&b), 1);
}

namespace {

// A floor at 0 (y 0..100) with a flat step up to 30 behind it (y 100..200).
std::unique_ptr<TablaSectores> SueloYEscalon() {
    // Both polygons belong to one sector and share the edge between vertices 2 and 3, at y 100.
    // That shared edge is what gives each of them a neighbour.
    return CargaFuenteSector("V 0 0\nV 100 0\nV 0 100\nV 100 100\nV 0 200\nV 100 200\n"
                             "POLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 2 3 5 4 ALTURA 30 FLAGS TRANSITABLE\n");
}

// The upper polygon's edge toward the floor.
AristaPoligono* AristaDelEscalon(Sector* s) {
    // Both polygons are flat, so the height asked for at (0, 150) is 30 on the upper one and 0 on
    // the lower one, and the 10 separates them. The edge belongs to the sector table, which must
    // outlive it.
    for (int32_t p = 0; p < 2; p++) {
        PoligonoSuelo* q = s->GetPoligono(p);
        for (int32_t i = 0; i < q->GetNumAristas(); i++) {
            AristaPoligono* e = q->GetArista(i);
            if (e->vecino && q->GetAlturaEn(0, 150) > 10) return e;
        }
    }
    return nullptr;
}

} // namespace

TEST(VolumenesMapa, ParedDeFrenteYPorDetras) {
    auto tabla = SueloYEscalon();
    ASSERT_TRUE(tabla);
    AristaPoligono* e = AristaDelEscalon(tabla->GetSector(0));
    ASSERT_NE(e, nullptr);
    Pared p;
    ASSERT_EQ(p.Init(e), 0);
    EXPECT_FLOAT_EQ(p.pos[2], 15);
    EXPECT_EQ(p.GetNumPuntosMuestra(), 0);
    // One of the two opposite views sees the face, 0 to 30 high; the other a flat band at 30.
    const uint32_t giros[2] = {0, ANGULO_180};
    // Which of the two turns faces the wall is left open. The outline's height tells the views
    // apart, and the final counts demand one of each.
    int caras = 0, bandas = 0;
    for (uint32_t g : giros) {
        float x0, y0, x1, y1;
        Limites(Contorno(p, Frontal(g)), x0, y0, x1, y1);
        if (y1 - y0 > 1) {
            caras++;
            EXPECT_FLOAT_EQ(y0, -30);
            EXPECT_FLOAT_EQ(y1, 0);
        } else {
            bandas++;
            EXPECT_FLOAT_EQ(y0, -30);
            // Seen from above, the same band is 20 deep, a depth that the front view flattens to
            // nothing.
            Limites(Contorno(p, Cenital(g)), x0, y0, x1, y1);
            EXPECT_FLOAT_EQ(y1 - y0, 20);
        }
    }
    EXPECT_EQ(caras, 1);
    EXPECT_EQ(bandas, 1);
    // No neighbour: owned, radius 0.
    Pared sola;
    EXPECT_EQ(sola.Init(nullptr), 0);
    EXPECT_EQ(sola.radio, 0);
}

namespace {

// A volume whose samples the test places, counting its outline tests.
class Muestreado : public Esfera {
public:
    // The caller sizes its buffer by this count and GetPuntosMuestra then fills exactly that many
    // entries, so both must read the same vector.
    int32_t GetNumPuntosMuestra() const override { return int32_t(muestras.size()); }
    void GetPuntosMuestra(PuntoMuestra* m, const GEProyeccion&) override {
        std::copy(muestras.begin(), muestras.end(), m);
    }
    bool TestPuntoContorno(const GEProyeccion&, const Point&, const Point&) override {
        pruebas++;
        return true;
    }
    std::vector<PuntoMuestra> muestras;
    int pruebas = 0;
};

class Ocultacion : public ::testing::Test {
protected:
    // The occlusion test reaches the floor through the global world, so the table has to be in
    // place before any volume is asked. The world only borrows the table; TearDown clears both
    // pointers before the members are destroyed.
    void SetUp() override {
        tabla = SueloYEscalon();
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        g_Mundo = &mundo;
        vista.Init(0x10000000u, 0x20000000u, Vec3{320, 240, 0});
    }
    void TearDown() override {
        g_Mundo = nullptr;
        mundo.tablaSectores = nullptr;
    }
    // A sample over the floor point (x, y, 0) at height z.
    PuntoMuestra Sobre(float x, float y, float z) const {
        // The screen position is taken at height 0 and z travels separately, so a sample at -20
        // lies under the floor seen at that pixel and one at 5 lies above it.
        Vec2 s;
        vista.Proyecta(s, Vec3{x, y, 0});
        return PuntoMuestra{s.x, s.y, z};
    }
    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    GEProyeccion vista;
};

} // namespace

TEST_F(Ocultacion, UnaMuestraVisibleBasta) {
    Muestreado v;
    v.InitRadio(10);
    // With no samples there is nothing to prove it hidden, so the volume counts as visible. After
    // that it is hidden only while all of its samples are under the floor; the single one at
    // height 5 is enough to show it.
    EXPECT_FALSE(v.IsOcultoEnVista(vista)); // no samples
    v.muestras = {Sobre(50, 50, -20), Sobre(60, 50, -20)};
    EXPECT_TRUE(v.IsOcultoEnVista(vista));
    v.muestras.push_back(Sobre(40, 50, 5));
    EXPECT_FALSE(v.IsOcultoEnVista(vista));
    // More samples than the stack holds.
    v.muestras.assign(1500, Sobre(50, 50, -20));
    EXPECT_TRUE(v.IsOcultoEnVista(vista));
}

TEST_F(Ocultacion, SectorFueraDeLaTablaNoOculta) {
    Muestreado v;
    v.InitRadio(10);
    v.muestras = {Sobre(50, 50, -20)};
    // The table holds only sector 0. The sample is one that the previous test found hidden, so the
    // different answer comes from the sector index alone.
    for (int32_t s : {-1, 1, 1000}) {
        SCOPED_TRACE(s);
        v.sector = s;
        EXPECT_FALSE(v.IsOcultoEnVista(vista));
    }
}

TEST(VolumenesGuardados, DeIdaYVuelta) {
    Bicho escalera("ESCALERA_1");
    Mundo mundo;
    RegistraBichos(mundo, {&escalera});
    g_Mundo = &mundo;
    Escala e;
    e.InitRadio(5);
    e.semiAnchura = 12;
    e.longitud = 40;
    e.entidad = &escalera;
    e.radioCaja = 12;
    Mampara m;
    const float a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    m.Init(a, b, 7, 1);
    Puertas p;
    p.InitRadio(3);
    p.p2[0] = 64;
    p.doble = 1;
    LinExtru l;
    l.Init(80, 10, 20, 5, 1, 123, 1);
    Cilindro c;
    c.Init(10, 50);
    Charco ch;
    ch.InitRadio(9);
    Poly3d poly;
    Poligono2D base;
    base.SetNumVertices(3);
    base.GetVertices()[1] = {10, 0};
    base.GetVertices()[2] = {0, 10};
    poly.Init(&base, 30);
    Linea li;
    li.Init(&escalera, 1, 2, 3, 4);
    struct Caso {
        Esfera* v;
        const char* clase;
        size_t tamano;
    };
    // The second figure is the class's own part after the 29 common bytes. For Poly3d that is
    // angle and height (8), the vertex count (4) and three vertices of two floats (24). A 0 means
    // that the size is not checked.
    const Caso casos[] = {{&m, "Mampara", 29 + 29},  {&p, "Puertas", 29 + 60}, {&l, "LinExtru", 29 + 28},
                          {&c, "Cilindro", 29 + 12}, {&ch, "Charco", 29 + 4},  {&poly, "Poly3d", 29 + 8 + 4 + 24},
                          {&e, "Escala", 0},         {&li, "Linea", 0}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clase);
        auto bytes = Graba(*k.v);
        if (k.tamano) {
            EXPECT_EQ(bytes.size(), k.tamano);
        }
        VolumenPropio w(RegistroVolumenes::Create(k.clase));
        auto r = Lector(bytes);
        ASSERT_EQ(w->Serializa(0, r.get()), 0);
        EXPECT_EQ(Graba(*w), bytes);
        // Cut short anywhere after the presence byte: the load fails and the volume is released.
        for (size_t corte : {size_t(5), bytes.size() - 1}) {
            // A cut at 5 keeps the presence byte and the radius, while the other loses only the
            // last byte. Both must end unowned, even though the presence byte announced a full
            // record.
            auto corto = bytes;
            corto.resize(corte);
            VolumenPropio x(RegistroVolumenes::Create(k.clase));
            auto rc = Lector(corto);
            EXPECT_EQ(x->Serializa(0, rc.get()), 1);
            EXPECT_EQ(x->propio, 0);
        }
    }
    Escala e2;
    auto r = Lector(Graba(e));
    ASSERT_EQ(e2.Serializa(0, r.get()), 0);
    EXPECT_EQ(e2.entidad, &escalera);
    // The world is a local of this test, so the global must not keep pointing at it.
    g_Mundo = nullptr;
}

TEST(VolumenesGuardados, PoligonoConCuentaMentirosa) {
    Poly3d poly;
    Poligono2D base;
    base.SetNumVertices(3);
    base.GetVertices()[1] = {10, 0};
    base.GetVertices()[2] = {0, 10};
    poly.Init(&base, 30);
    auto bytes = Graba(poly);
    // The vertex count follows the base record, the angle and the height.
    for (int32_t cuenta : {-1, 1000000}) {
        auto malo = bytes;
        // Offset 37 is 29 + 8. The count is written low byte first, so 1000000 becomes 40 42 0F 00
        // in hex and -1 becomes four FF bytes. Only 24 bytes of vertices follow, far fewer than a
        // million would need.
        for (int i = 0; i < 4; i++) malo[37 + size_t(i)] = uint8_t(uint32_t(cuenta) >> (8 * i));
        Poly3d w;
        auto r = Lector(malo);
        EXPECT_EQ(w.Serializa(0, r.get()), 1);
        EXPECT_EQ(w.propio, 0);
        // The rejected count must not remain in the polygon either, or later loops over its
        // vertices would trust it.
        EXPECT_EQ(w.base.GetNumVertices(), 0);
    }
}
