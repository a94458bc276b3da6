/*
 * Writes small models to memory or to a temporary directory, loads them and checks the geometry,
 * animation table, tracks and key stores that come out. The usual path starts from ModeloDemo,
 * changes a few fields and passes the result through EscribeModelo and a memory stream to
 * GEDatosAnimacion3d, which returns 0 or an error code. Two pieces of global state are involved:
 * the options object, which decides key reduction, and the use count of the shared materials,
 * which has to be back at 0 once the models are gone.
 */
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GEEsqueleto_Objetos3d.h"
#include "EngineGrafico/GestorMateriales.h"
#include "EngineGrafico/LectorStream.h"
#include "comun/FicheroMemoria.h"
#include "comun/FicherosTemporales.h"
#include "utils/Opciones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int Lee(GEDatosAnimacion3d& d, const std::vector<uint8_t>& b, uint8_t entorno = 0) {
    FicheroMemoria f(b);
    return d.Lee(&f, entorno);
}

int Lee(GEDatosAnimacion3d& d, const ModeloEscrito& m, uint8_t entorno = 0) {
    return Lee(d, EscribeModelo(m), entorno);
}

// Leaves rotation, flags and extra points at their defaults; callers that need them set them
// afterwards.
ClaveModeloEscrita Clave(float t, float x, float y, float z) {
    ClaveModeloEscrita c;
    c.tiempo = t;
    c.p[0] = x;
    c.p[1] = y;
    c.p[2] = z;
    return c;
}

} // namespace

TEST(GEDatosAnimacion3d, LosModelosDeLaDemoCargan) {
    FicherosTemporales ft;
    const std::pair<const char*, const char*> modelos[] = {{"1060", "DATA\\ANIMS\\ABI\\MUNECO.ABI"},
                                                           {"1040", "DATA\\ANIMS\\ABI\\MUNECO40.ABI"}};
    for (const auto& [version, nombre] : modelos) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> b = EscribeModelo(ModeloDemo(version));
        std::string ruta = ft.Dir().Ruta() + "/" + nombre;
        // The file is written under a path with forward slashes, while Carga is given the
        // backslash name and has to find the same file.
        for (char& c : ruta)
            if (c == '\\') c = '/';
        ASSERT_TRUE(EscribeFicheroDatos(ruta, b.data(), b.size()));
        GEDatosAnimacion3d d;
        ASSERT_EQ(d.Carga(nombre, 1), 0);
        EXPECT_TRUE(d.IsCargado());
        const GEDatosEsqueleto* g = d.GetMalla()->GetGeometria();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->numObjetos, 2u);
        EXPECT_EQ(g->numHuesos, 3u);
        EXPECT_EQ(g->FindHueso("cabeza"), 2);
        EXPECT_EQ(g->FindObjeto("SOMBRA"), 1);
        EXPECT_EQ(g->conNormales, 1);
        // Each object lists the materials its polygons use, once, in the order of first use.
        for (uint32_t o = 0; o < g->numObjetos; o++) {
            std::vector<uint16_t> usados;
            for (const GEPoligonoMalla& p : g->objetos[o].poligonos)
                if (std::find(usados.begin(), usados.end(), p.material) == usados.end()) usados.push_back(p.material);
            EXPECT_EQ(g->objetos[o].materiales, usados);
            EXPECT_FALSE(usados.empty());
        }
        const GETablaAnimaciones* t = d.GetAnimaciones();
        ASSERT_EQ(t->GetNumero(), 2u);
        EXPECT_EQ(t->GetEntrada(0)->numFrames, 10u);
        EXPECT_EQ(t->GetEntrada(1)->numFrames, 5u);
        EXPECT_EQ(t->Find("parar"), 1);
        // "PARAR" names no track for the hips: they keep their rest pose there.
        EXPECT_EQ(d.GetPistas(1)->GetPista(0), nullptr);
        EXPECT_NE(d.GetPistas(1)->GetPista(1), nullptr);
        EXPECT_EQ(d.GetPistas(1)->GetPista(2), nullptr);
        // The table holds two animations, so index 2 is the first past the end and gives null.
        EXPECT_EQ(d.GetPistas(2), nullptr);
        EXPECT_FLOAT_EQ(d.GetMalla()->reposo[2], 8.0f);
        EXPECT_EQ(d.Libera(), 0);
        EXPECT_FALSE(d.IsCargado());
    }
    GEDatosAnimacion3d falta;
    EXPECT_EQ(falta.Carga("DATA\\ANIMS\\ABI\\NADA.ABI", 0), 1);
    EXPECT_EQ(GetUsoMateriales(), 0) << "every model gave its use of the shared materials back";
}

TEST(GEDatosAnimacion3d, CadaVersionLeeSusCamposOpcionales) {
    struct Caso {
        const char* version;
        bool nombresObjeto, nombresHueso;
        uint32_t framesAndar; // the demo writes F = 10 for "1050", 9 otherwise
    };
    const Caso casos[] = {
        {"1010", false, false, 10}, {"1020", false, true, 10}, {"1030", true, true, 10},
        {"1040", true, true, 10},   {"1050", true, true, 10},  {"1060", true, true, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.version);
        GEDatosAnimacion3d d;
        ModeloEscrito m = ModeloDemo(c.version);
        // Set for each version but expected back only from "1060"; the others must yield 0.
        m.triangulos = 1;
        m.huesos[1].extra = 0xDEADBEEF;
        ASSERT_EQ(Lee(d, m), 0);
        const GEDatosEsqueleto* g = d.GetMalla()->GetGeometria();
        EXPECT_EQ(g->FindObjeto("Cuerpo") == 0, c.nombresObjeto);
        EXPECT_EQ(g->FindHueso("Torso") == 1, c.nombresHueso);
        EXPECT_EQ(g->huesos[1].flags, 0u) << "the file's bone word is not kept";
        EXPECT_EQ(g->triangulos, std::strcmp(c.version, "1060") == 0 ? 1 : 0);
        // Outside "1050" the demo's F = 9 gives 9 + 1 = 10 frames, while F = 10 in "1050" stays
        // 10, so the rows agree.
        EXPECT_EQ(d.GetAnimaciones()->GetEntrada(0)->numFrames, c.framesAndar);
    }
    // The same F gives one frame more outside "1050".
    for (const char* v : {"1050", "1060"}) {
        ModeloEscrito m = ModeloDemo(v);
        m.animaciones[0].f = 10;
        // Bits 0 and 1 are set; bit 0 is dropped on reading, which leaves 2.
        m.animaciones[0].flags = 3;
        GEDatosAnimacion3d d;
        ASSERT_EQ(Lee(d, m), 0);
        EXPECT_EQ(d.GetAnimaciones()->GetEntrada(0)->numFrames, std::strcmp(v, "1050") == 0 ? 10u : 11u);
        EXPECT_EQ(d.GetAnimaciones()->GetEntrada(0)->flags, 2u) << "the loop bit is never taken from the file";
    }
}

TEST(GEDatosAnimacion3d, EntradaSaltadaConsumeSusPalabrasYNoDefineMaterial) {
    ModeloEscrito m = ModeloDemo("1060");
    MaterialModeloEscrito salto;
    salto.saltados = 5;
    // Inserting in front moves the demo's material from entry 0 to 1, so the polygons have to be
    // pointed at 1 or they would name the skipped entry.
    m.materiales.insert(m.materiales.begin(), salto);
    for (ObjetoModeloEscrito& o : m.objetos)
        for (PoligonoModeloEscrito& p : o.poligonos) p.material = 1;
    GEDatosAnimacion3d d;
    ASSERT_EQ(Lee(d, m), 0);
    ASSERT_EQ(d.GetMalla()->mapaMateriales.size(), 2u);
    // The map is indexed by the file's material number, so a skipped entry still takes a place,
    // marked -1; leaving it out would shift the numbers the polygons use.
    EXPECT_EQ(d.GetMalla()->mapaMateriales[0], -1);
    EXPECT_GE(d.GetMalla()->mapaMateriales[1], 0);

    // A polygon naming the skipped entry has no material: the geometry fails.
    m.objetos[1].poligonos[0].material = 0;
    // d still holds the model loaded above; the failed read must drop that one too, geometry and
    // material map included.
    EXPECT_EQ(Lee(d, m), GEDatosAnimacion3d::ERR_GEOMETRIA);
    EXPECT_FALSE(d.IsCargado());
    EXPECT_EQ(d.GetMalla()->GetGeometria(), nullptr) << "a failed block leaves the mesh object empty";
    EXPECT_TRUE(d.GetMalla()->mapaMateriales.empty());

    GELectorMalla lector;
    GEObjetoMalla malla;
    FicheroMemoria f;
    EXPECT_EQ(lector.Init(nullptr, &malla, nullptr, nullptr, nullptr, 1.0f, 0), GELectorMalla::ERR_STREAM);
    EXPECT_EQ(lector.Init(&f, nullptr, nullptr, nullptr, nullptr, 1.0f, 0), GELectorMalla::ERR_MALLA);
}

TEST(GEDatosAnimacion3d, EntradasMalasFallanSinCargar) {
    struct Caso {
        const char* que;
        void (*cambia)(ModeloEscrito&);
        // In this table 5 answers faults in the animation pairs, 6 those in bones, ranges and
        // polygons, and 1 the version.
        int esperado;
    };
    const Caso casos[] = {
        {"bone beyond the bones",
         [](ModeloEscrito& m) {
             // A pair is bone, then track. The demo has bones 0 to 2, so 3 is the first that does
             // not exist.
             m.animaciones[0].pares.push_back({3, 0});
         },
         5},
        {"track beyond the tracks",
         [](ModeloEscrito& m) {
             m.animaciones[0].pares.push_back({1, 4});
         },
         5},
        {"track below -1",
         [](ModeloEscrito& m) {
             m.animaciones[0].pares.push_back({1, -2});
         },
         5},
        {"parent not below its bone", [](ModeloEscrito& m) { m.huesos[1].padre = 2; }, 6},
        {"bone its own parent", [](ModeloEscrito& m) { m.huesos[0].padre = 0; }, 6},
        {"65 bones",
         [](ModeloEscrito& m) {
             // Each object stores two range values per bone, so 65 bones need 130; without the
             // resize the ranges would not match the bone count.
             m.huesos.resize(65);
             for (ObjetoModeloEscrito& o : m.objetos) o.rangos.resize(130, 0);
         },
         6},
        {"vertex beyond the object", [](ModeloEscrito& m) { m.objetos[1].poligonos[0].vertices[2].indice = 4; }, 6},
        {"range beyond the vertices", [](ModeloEscrito& m) { m.objetos[1].rangos[1] = 5; }, 6},
        {"range ending before it starts", [](ModeloEscrito& m) { m.objetos[1].rangos = {3, 2, 0, 0, 0, 0}; }, 6},
        {"unknown version", [](ModeloEscrito& m) { m.version = "1070"; }, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ModeloEscrito m = ModeloDemo("1060");
        c.cambia(m);
        GEDatosAnimacion3d d;
        EXPECT_EQ(Lee(d, m), c.esperado);
        EXPECT_FALSE(d.IsCargado());
    }
    // Every cut of a valid file fails cleanly, with nothing read past its end.
    for (const char* v : {"1040", "1060"}) {
        std::vector<uint8_t> b = EscribeModelo(ModeloDemo(v));
        // One object takes the whole series of failed reads, so each has to leave it ready for the
        // next.
        GEDatosAnimacion3d d;
        // Byte by byte past the texture, which a cut anywhere fails the same way.
        for (size_t n = 0; n < b.size(); n += n < 4800 ? 41 : 1) {
            std::vector<uint8_t> corto(b.begin(), b.begin() + long(n));
            ASSERT_NE(Lee(d, corto), 0) << v << " cut at " << n;
            ASSERT_FALSE(d.IsCargado());
        }
        // Cut inside the last animation's 60-byte header.
        std::vector<uint8_t> corto(b.begin(), b.end() - 8 - 4 - 30);
        EXPECT_EQ(Lee(d, corto), 5);
    }
    // Failed loads count too: a read that stops after taking materials must give those uses back.
    EXPECT_EQ(GetUsoMateriales(), 0);
}

TEST(GEDatosAnimacion3d, ReduccionDeClavesCompletas) {
    // Positions on a line at constant speed, rotation constant.
    std::vector<ClaveAnimacion> recta;
    // Keys fall at frames 0, 2, ... 10, with x growing 1.5 and y falling 1 per key under one fixed
    // turn of 45 degrees about Z. The two end keys therefore describe the whole track.
    for (int i = 0; i < 6; i++) {
        ClaveAnimacion c;
        c.tiempo = float(i * 2);
        c.px = float(i) * 1.5f;
        c.py = -float(i);
        c.q = {0.0f, 0.0f, 0.38268343f, 0.92387953f};
        recta.push_back(c);
    }
    for (bool reduce : {true, false}) {
        SCOPED_TRACE(reduce);
        AlmacenClaves a;
        PistaNodo p;
        ReduceClavesPosicion(recta.data(), 6, 0.0625f, reduce, a, p);
        ReduceClavesRotacion(recta.data(), 6, 0.99999f, reduce, a, p);
        EXPECT_EQ(p.numPos, reduce ? 2 : 6);
        EXPECT_EQ(p.numRot, reduce ? 2 : 6);
        EXPECT_EQ(a.tiemposPos.back(), 10);
        // Positions are stored in steps of 1/256 and rotations scaled by 32767: 5 * 1.5 = 7.5
        // gives 1920, and 0.38268343 gives 12539 once cut to an integer.
        EXPECT_EQ(a.clavesPos.back().x, int16_t(7.5 * 256));
        EXPECT_EQ(a.clavesRot.front().z, int16_t(0.38268343 * 32767));
    }
    // A bend is kept, and so are the keys either side of it.
    std::vector<ClaveAnimacion> codo = recta;
    // Key 3 moves from y -3 to 1, far beyond the tolerance of 0.0625, so the end keys alone no
    // longer describe the path.
    codo[3].py += 4.0f;
    AlmacenClaves a;
    PistaNodo p;
    ReduceClavesPosicion(codo.data(), 6, 0.0625f, true, a, p);
    EXPECT_GT(p.numPos, 2);
    // A turning rotation is kept too.
    std::vector<ClaveAnimacion> giro = recta;
    giro[2].q = {0.0f, 0.70710678f, 0.0f, 0.70710678f};
    ReduceClavesRotacion(giro.data(), 6, 0.99999f, true, a, p);
    EXPECT_GT(p.numRot, 2);
}

TEST(GEDatosAnimacion3d, LaOpcionDeCompresionDecideAlCargar) {
    // Five keys on a line at constant speed, rotation constant.
    ModeloEscrito m = ModeloDemo("1030");
    m.pistas[0].claves.clear();
    for (int i = 0; i < 5; i++) {
        ClaveModeloEscrita c = Clave(float(i * 3), float(i) * 0.5f, 2.0f, -float(i));
        // 0.6 and 0.8 make a unit quaternion: 0.36 + 0.64 = 1.
        c.q[1] = 0.6f;
        c.q[3] = 0.8f;
        m.pistas[0].claves.push_back(c);
    }
    Opciones opciones;
    Opciones* antes = g_Opciones;
    // The reduction flag is read through this global during loading, so the pointer has to be in
    // place before Lee.
    g_Opciones = &opciones;
    for (bool reduce : {true, false}) {
        SCOPED_TRACE(reduce);
        opciones.compresionAnimaciones = reduce;
        GEDatosAnimacion3d d;
        ASSERT_EQ(Lee(d, m), 0);
        const PistaNodo& p = d.GetNodos()[0];
        EXPECT_EQ(p.numPos, reduce ? 2 : 5);
        EXPECT_EQ(p.numRot, reduce ? 2 : 5);
        // Sampling either store gives the same positions.
        float out[3];
        // Frame 4.5 lies half way between the keys at 3 and 6: x is 0.75 and z is -1.5. Reduced to
        // the keys at 0 and 12, it is 4.5 / 12 = 0.375 of the way to x 2 and z -4, the same point.
        // One storage step of 1/256 is allowed.
        MuestreaPosicion(d.GetPistas(0), 0, 4.5f, 10.0f, false, out);
        EXPECT_NEAR(out[0], 0.75f, 1.0f / 256);
        EXPECT_NEAR(out[2], -1.5f, 1.0f / 256);
    }
    // opciones is a local, so the global must stop pointing at it before it goes out of scope.
    g_Opciones = antes;
}

TEST(GEDatosAnimacion3d, PistasCompletasCortasYTiempos) {
    ModeloEscrito m = ModeloDemo("1040");
    m.pistas = {{}, {{Clave(7.9f, 1, 2, 3)}}, {{Clave(0, 0, 0, 0), Clave(3, 1, 0, 0)}}};
    m.animaciones.resize(1);
    m.animaciones[0].pares = {{0, 0}, {1, 1}, {2, 2}};
    // A key with flags 0 and one with extra points in between.
    m.pistas[2].claves[0].flags = 0;
    m.pistas[2].claves[1].flags = 4 | 2;
    // The six extra values lengthen this key in the file. They must be consumed, or the animations
    // that follow would be read from the wrong place.
    m.pistas[2].claves[1].extras = {1, 2, 3, 4, 5, 6};
    GEDatosAnimacion3d d;
    ASSERT_EQ(Lee(d, m), 0);
    const std::vector<PistaNodo>& n = d.GetNodos();
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0].numPos, 0) << "a track without keys stores none";
    EXPECT_EQ(n[0].numRot, 0);
    EXPECT_EQ(n[1].numPos, 1);
    // The node's tiemposPos is an offset into the store the tracks share, not a time.
    EXPECT_EQ(d.GetAlmacen()->tiemposPos[n[1].tiemposPos], 7) << "7.9 is frame 7";
    EXPECT_EQ(n[2].numPos, 2);
    EXPECT_EQ(d.GetAlmacen()->tiemposRot[n[2].tiemposRot + 1], 3);

    // Flags 0 read as 2.
    std::vector<uint8_t> b(36, 0);
    FicheroMemoria f(b);
    LectorStream r(&f);
    ClaveAnimacion c;
    ASSERT_TRUE(c.Lee(r));
    EXPECT_EQ(c.flags, 2u);
}

TEST(GEDatosEsqueleto, NormalesYCoordenadasDeEntorno) {
    // A flat quad facing up and a vertex no polygon uses.
    ModeloEscrito m = ModeloDemo("1060");
    // This becomes vertex 4; the range of bone 0 has to grow to 0..5 to cover it, and the other
    // two bones stay empty.
    m.objetos[1].vertices.insert(m.objetos[1].vertices.end(), {0, 0, 5});
    m.objetos[1].rangos = {0, 5, 0, 0, 0, 0};
    GEDatosAnimacion3d d;
    ASSERT_EQ(Lee(d, m, 1), 0);
    GEDatosEsqueleto* g = d.GetMalla()->GetGeometria();
    const std::vector<float>& nrm = g->objetos[1].normales;
    ASSERT_EQ(nrm.size(), 15u);
    for (int v = 0; v < 4; v++) {
        SCOPED_TRACE(v);
        EXPECT_FLOAT_EQ(std::fabs(nrm[size_t(v) * 3 + 2]), 1.0f);
    }
    // Index 14 is the z of vertex 4. With no polygon contributing to it, the normal stays 0
    // instead of being scaled to length 1.
    EXPECT_EQ(nrm[14], 0.0f);
    // Points -1..1 span 64 texels in 16.16.
    const float puntos[5][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 0}};
    g->SetCoordEntorno(1, &puntos[0][0]);
    const GEPoligonoMalla& p = g->objetos[1].poligonos[0];
    // Coordinates belong to polygon corners, not to vertices: corner k finds its point through
    // ind[k] and its u and v in co[k].
    const uint16_t* ind = g->pools.GetIndices(p);
    const CoordPoligono* co = g->pools.GetCoords(p);
    for (uint32_t k = 0; k < p.numVertices; k++) {
        // An x of -1 gives 0, and an x of 1 gives 2 * 32 * 65536 = 4194304, which is 64 texels.
        EXPECT_FLOAT_EQ(co[k].u, (puntos[ind[k]][0] + 1) * 32.0f * 65536.0f);
        EXPECT_FLOAT_EQ(co[k].v, (puntos[ind[k]][1] + 1) * 32.0f * 65536.0f);
    }
}
