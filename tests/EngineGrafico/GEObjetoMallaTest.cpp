#include "ConstructorDatos/EscritorModelos.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GEProyeccion.h"
#include "comun/FicheroMemoria.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr float kPi = 3.14159265f;

ClaveModeloEscrita Clave(float t, float x, float y, float z, const Quaternion& q) {
    ClaveModeloEscrita c;
    c.tiempo = t;
    c.p[0] = x;
    c.p[1] = y;
    c.p[2] = z;
    c.q[0] = q.x;
    c.q[1] = q.y;
    c.q[2] = q.z;
    c.q[3] = q.w;
    return c;
}

// Bones: 0 root at the origin, 1 above it at z 10, 2 above that at z 20, 3 beside the root at
// x 5. Object 0 has one vertex on each bone; object 1 one vertex on the root. Animation "UNO"
// turns bone 1 a quarter about z and moves it by x 1; "DOS" a quarter about x and by y 2.
std::unique_ptr<GEDatosAnimacion3d> Modelo() {
    ModeloEscrito m;
    m.version = "1060";
    MaterialModeloEscrito t;
    t.ancho = t.alto = 8;
    m.materiales.push_back(t);
    ObjetoModeloEscrito o;
    o.nombre = "Cuerpo";
    o.vertices = {0, 0, 0, 0, 0, 10, 0, 0, 20, 5, 0, 0};
    o.rangos = {0, 1, 1, 2, 2, 3, 3, 4};
    ObjetoModeloEscrito s;
    s.nombre = "Sombra";
    s.vertices = {0, 0, 0};
    s.rangos = {0, 1, 0, 0, 0, 0, 0, 0};
    m.objetos = {o, s};
    m.huesos = {
        {-1, 0, 0, 0, "Raiz", 0}, {0, 0, 0, 10, "Medio", 0}, {1, 0, 0, 20, "Punta", 0}, {0, 5, 0, 0, "Lado", 0}};
    Quaternion qz = QuaternionEje(0, 0, 1, kPi / 2), qx = QuaternionEje(1, 0, 0, kPi / 2);
    m.pistas = {{{Clave(0, 1, 0, 0, qz), Clave(4, 1, 0, 0, qz)}}, {{Clave(0, 0, 2, 0, qx), Clave(4, 0, 2, 0, qx)}}};
    AnimacionModeloEscrita uno, dos;
    uno.nombre = "UNO";
    uno.f = 4;
    uno.pares = {{1, 0}};
    dos.nombre = "DOS";
    dos.f = 4;
    dos.pares = {{1, 1}};
    m.animaciones = {uno, dos};
    auto d = std::make_unique<GEDatosAnimacion3d>();
    FicheroMemoria f(EscribeModelo(m));
    EXPECT_EQ(d->Lee(&f, 0), 0);
    return d;
}

GEParametrosDibujo3D Params(const GEDatosAnimacion3d& d, const PistasAnimacion* dos = nullptr, float peso = 0.0f) {
    GEParametrosDibujo3D p;
    p.pistas1 = d.GetPistas(0);
    p.numFrames1 = p.numFrames2 = 5.0f;
    p.frame1 = p.frame2 = 2.0f;
    p.pistas2 = dos;
    p.peso = peso;
    return p;
}

void ExpectPos(const TransformNodo& n, float x, float y, float z) {
    EXPECT_NEAR(n.posicion[0], x, 1e-3f);
    EXPECT_NEAR(n.posicion[1], y, 1e-3f);
    EXPECT_NEAR(n.posicion[2], z, 1e-3f);
}

} // namespace

TEST(GEObjetoMalla, LaMascaraDeUnaHojaPosaSusAntecesores) {
    auto d = Modelo();
    GEObjetoMalla* m = d->GetMalla();
    GEParametrosDibujo3D p = Params(*d);
    p.mascara[0] = 1u << 2;
    p.mascara[1] = 0;
    GEBufferNodos n;
    ASSERT_EQ(m->CalculaPose(&p, n, nullptr, -1, nullptr), 0);
    EXPECT_EQ(n.mascara[0], 0x7u);
    ExpectPos(n.nodos[1], 1, 0, 10);
    ExpectPos(n.nodos[2], 1, 0, 20);
    EXPECT_NEAR(n.nodos[2].mundo.z, std::sin(kPi / 4), 1e-4f) << "the leaf turns with its parent";
    // The sibling was not asked for: rest position, no turn.
    ExpectPos(n.nodos[3], 5, 0, 0);
    EXPECT_EQ(n.nodos[3].mundo.w, 1.0f);
    EXPECT_EQ(n.nodos[3].matriz[0], 1.0f);

    // Drawing the shadow object poses only the bones that move it.
    uint32_t mascara[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    m->AjustaMascara(mascara, 1);
    EXPECT_EQ(mascara[0] & 0xFu, 0x1u);

    // A root offset is taken off the root's translation.
    const float raiz[3] = {1, 2, 3};
    ASSERT_EQ(m->CalculaPose(&p, n, nullptr, -1, raiz), 0);
    ExpectPos(n.nodos[0], -1, -2, -3);
    EXPECT_FLOAT_EQ(m->posada[2], -3.0f);
    EXPECT_EQ(m->CalculaPose(nullptr, n, nullptr, -1, nullptr), 1);
}

TEST(GEObjetoMalla, ElPesoMezclaLosDosCanales) {
    auto d = Modelo();
    GEObjetoMalla* m = d->GetMalla();
    GEBufferNodos n;
    struct Caso {
        float peso;
        float x, y, z; // the leaf's world position
    };
    // Channel 1 turns about z: the leaf stays above; channel 2 turns about x: the leaf lies along y.
    const Caso casos[] = {{1.0f, 1, 0, 20}, {0.0f, 0, 12, 10}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.peso);
        GEParametrosDibujo3D p = Params(*d, d->GetPistas(1), c.peso);
        ASSERT_EQ(m->CalculaPose(&p, n, nullptr, -1, nullptr), 0);
        ExpectPos(n.nodos[2], c.x, c.y, c.z);
    }
    // Half way: half of each translation.
    GEParametrosDibujo3D p = Params(*d, d->GetPistas(1), 0.5f);
    ASSERT_EQ(m->CalculaPose(&p, n, nullptr, -1, nullptr), 0);
    ExpectPos(n.nodos[1], 0.5f, 1.0f, 10.0f);
}

TEST(GEObjetoMalla, LaEscalaMultiplicaPosicionesYMatrices) {
    auto d = Modelo();
    GEObjetoMalla* m = d->GetMalla();
    GEParametrosDibujo3D p = Params(*d);
    GEBufferNodos uno, dos;
    ASSERT_EQ(m->CalculaPose(&p, uno, nullptr, -1, nullptr), 0);
    p.escala = 2.0f;
    ASSERT_EQ(m->CalculaPose(&p, dos, nullptr, -1, nullptr), 0);
    for (uint32_t b = 0; b < 4; b++) {
        SCOPED_TRACE(b);
        for (int i = 0; i < 3; i++) EXPECT_FLOAT_EQ(dos.nodos[b].posicion[i], 2.0f * uno.nodos[b].posicion[i]);
        for (int i = 0; i < 9; i++) EXPECT_FLOAT_EQ(dos.nodos[b].matriz[i], 2.0f * uno.nodos[b].matriz[i]);
    }
}

TEST(GEObjetoMalla, VerticesEnPantallaYHuesosSinPosar) {
    auto d = Modelo();
    GEObjetoMalla* m = d->GetMalla();
    GEParametrosDibujo3D p = Params(*d);
    GEBufferNodos n;
    GEMallaBuffer buf;
    GEPerspectiva3D cam;
    GEProyeccion proy;
    proy.Init(0x12345678u, ANGULO_40, Vec3{3, 4, 5});
    // Pose without the sibling: its vertex is marked, the others follow the parallel projection.
    p.mascara[0] = 0x7u;
    ASSERT_EQ(m->CalculaPose(&p, n, nullptr, -1, nullptr), 0);
    ASSERT_EQ(m->TransformaVertices(&p, n, buf, 0, proy, cam), 0);
    EXPECT_EQ(buf.vertices[3].GetProf(), GEMallaBuffer::kSinPosar);
    const float* q = proy.m;
    for (uint32_t v = 0; v < 3; v++) {
        SCOPED_TRACE(v);
        const float* w = n.nodos[v].posicion; // each vertex sits on its bone
        EXPECT_NEAR(buf.vertices[v].x, q[0] * w[0] + q[1] * w[1] + proy.ox, 1e-3f);
        EXPECT_NEAR(buf.vertices[v].y, q[6] * w[0] + q[7] * w[1] + q[8] * w[2] + proy.oy, 1e-3f);
        EXPECT_NEAR(buf.vertices[v].GetProf(), q[5] * w[2] - (q[3] * w[0] + q[4] * w[1]) + proy.oz, 1e-3f);
    }
    EXPECT_LE(buf.minimo[1], buf.maximo[1]);
    // Nothing posed: nothing output.
    p.mascara[0] = 0;
    ASSERT_EQ(m->CalculaPose(&p, n, nullptr, -1, nullptr), 0);
    EXPECT_EQ(m->TransformaVertices(&p, n, buf, 0, proy, cam), 1);
    EXPECT_EQ(m->TransformaVertices(&p, n, buf, -1, proy, cam), 1);
}

TEST(GEObjetoMalla, HuesoDeFrenteALaPantallaConCualquierGiro) {
    // A figure whose head carries a vertex off its bone.
    ModeloEscrito e = ModeloDemo("1060");
    auto d = std::make_unique<GEDatosAnimacion3d>();
    FicheroMemoria f(EscribeModelo(e));
    ASSERT_EQ(d->Lee(&f, 0), 0);
    GEObjetoMalla* m = d->GetMalla();
    m->SetFlagsHueso(2, 2);
    GEParametrosDibujo3D p;
    p.pistas1 = d->GetPistas(0);
    p.numFrames1 = 10.0f;
    p.frame1 = 3.0f;
    GEBufferNodos n;
    GEMallaBuffer buf;
    GEPerspectiva3D cam;
    std::vector<float> antes;
    const uint32_t primero = 16; // the head's first vertex
    for (uint32_t giro : {0u, 0x30000000u, 0xA0000000u}) {
        SCOPED_TRACE(giro);
        GEProyeccion proy;
        proy.Init(giro, ANGULO_40, Vec3{});
        ASSERT_EQ(m->CalculaPose(&p, n, nullptr, -1, nullptr), 0);
        ASSERT_EQ(m->TransformaVertices(&p, n, buf, 0, proy, cam), 0);
        const float* w = n.nodos[2].posicion;
        const float* q = proy.m;
        float bx = q[0] * w[0] + q[1] * w[1], by = q[6] * w[0] + q[7] * w[1] + q[8] * w[2];
        std::vector<float> rel;
        for (uint32_t v = primero; v < primero + 8; v++) {
            rel.push_back(buf.vertices[v].x - bx);
            rel.push_back(buf.vertices[v].y - by);
        }
        if (antes.empty())
            antes = rel;
        else
            for (size_t i = 0; i < rel.size(); i++) EXPECT_NEAR(rel[i], antes[i], 1e-3f);
    }
    // Upright: a vertex 1 above the bone is drawn 1 up the screen (y down).
    const float* r = &d->GetMalla()->GetGeometria()->objetos[0].vertices[size_t(primero + 4) * 3];
    const GEHueso& h = d->GetMalla()->GetGeometria()->huesos[2];
    EXPECT_NEAR(antes[9], -(r[2] - h.z), 1e-3f);
}

TEST(GEObjetoMalla, SombraSobreElSuelo) {
    auto d = Modelo();
    GEObjetoMalla* m = d->GetMalla();
    GEParametrosDibujo3D p = Params(*d);
    GEBufferNodos n;
    GEMallaBuffer buf;
    GEPerspectiva3D cam;
    GEProyeccion proy; // plan view: x right, y down the screen
    p.direccionSombra = cam.giro = 0x2468ACE0u;
    ASSERT_EQ(m->CalculaPose(&p, n, nullptr, -1, nullptr), 0);
    ASSERT_EQ(m->TransformaSombra(&p, n, buf, 0, proy, cam), 0);
    // The leaf at height 20 falls 0.5 (20 + 3) along x from its own x.
    EXPECT_NEAR(buf.vertices[2].x, n.nodos[2].posicion[0] + 0.5f * (20.0f + 3.0f), 1e-3f);
    EXPECT_NEAR(buf.vertices[0].x, 0.5f * 3.0f, 1e-3f);
}

// On the camera's sloped ground each point falls along the light by its height above the slope
// (the camera offset added to x and y) and lies on it; a level ground at 0 is the flat shadow.
TEST(GEObjetoMalla, SombraSobreElSueloInclinado) {
    auto d = Modelo();
    GEObjetoMalla* m = d->GetMalla();
    GEParametrosDibujo3D p = Params(*d);
    GEBufferNodos n;
    GEProyeccion proy; // plan view: x right, y down the screen
    GEPerspectiva3D cam;
    p.direccionSombra = cam.giro = 0x2468ACE0u; // the light along x: (0.5, 0) per unit of height
    ASSERT_EQ(m->CalculaPose(&p, n, nullptr, -1, nullptr), 0);
    GEMallaBuffer llano, plano;
    ASSERT_EQ(m->TransformaSombra(&p, n, llano, 0, proy, cam), 0);
    ASSERT_EQ(m->TransformaSombraPlano(&p, n, plano, 0, proy, cam), 0);
    for (uint32_t v = 0; v < 4; v++) {
        EXPECT_EQ(plano.vertices[v].x, llano.vertices[v].x);
        EXPECT_EQ(plano.vertices[v].y, llano.vertices[v].y);
        EXPECT_EQ(plano.vertices[v].GetProf(), llano.vertices[v].GetProf());
    }
    struct Caso {
        float e, g, k, offX;
    };
    const Caso casos[] = {{0, 0, 4, 0}, {0.5f, 0, 2, 0}, {0.25f, 0, 0, 8}, {0, 1, 1, 0}};
    const float hoja[3] = {n.nodos[2].posicion[0], n.nodos[2].posicion[1], n.nodos[2].posicion[2]};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.e + 10 * c.k + 100 * c.offX);
        cam.pendienteX = c.e;
        cam.pendienteY = c.g;
        cam.alturaSuelo = c.k;
        cam.offX = c.offX;
        ASSERT_EQ(m->TransformaSombraPlano(&p, n, plano, 0, proy, cam), 0);
        // The root at the origin stands 3 - ground(0, 0) above the slope; the leaf 20 + 3 - ground(leaf).
        const float raiz = 0.5f * (3.0f - (c.e * c.offX + c.k));
        const float sobre = hoja[2] + 3.0f - (c.e * (hoja[0] + c.offX) + c.g * hoja[1] + c.k);
        EXPECT_NEAR(plano.vertices[0].x, raiz, 1e-3f);
        const float gx = hoja[0] + 0.5f * sobre;
        EXPECT_NEAR(plano.vertices[2].x, gx, 1e-3f);
        // Laid on the slope: this view draws a height h at -h on the screen's y.
        const float suelo = c.e * (gx + c.offX) + c.g * hoja[1] + c.k;
        EXPECT_NEAR(plano.vertices[2].y, llano.vertices[2].y - suelo, 1e-3f);
    }
}
