// Walking along a path leg over two floor squares: the leg order's states, the stop where the walk
// crosses the leg's end edge, the turn before walking, the step across from on the edge, the
// crossing moved away from a character standing on it, and the end edge kept across a save.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/RefinadorCamino.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const char* const kDosCuadros = "NOMBRE TRAMOS\n"
                                "V 0 0\nV 300 0\nV 600 0\nV 0 300\nV 300 300\nV 600 300\n"
                                "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                "POLIGONO 1 2 5 4 ALTURA 0 FLAGS TRANSITABLE\n";

class TramoPeaton : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector(kDosCuadros);
        ASSERT_NE(tabla, nullptr);
        for (int i = 0; i < 2; i++) p[i] = tabla->GetSector(0)->GetPoligono(i);
        ASSERT_TRUE(p[0] && p[1]);
        // The edge of the second square on the first.
        for (int32_t i = 0; i < p[1]->GetNumAristas(); i++) {
            AristaPoligono* e = p[1]->GetArista(i);
            if (e->gemela && e->gemela->GetPoligono() == p[0]) borde = e;
        }
        ASSERT_NE(borde, nullptr);
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        Prepara(m);
        RegistraBichos(mundo, {&b});
    }
    void TearDown() override {
        VaciaBichos(mundo);
        LiberaPartesCreadas(b);
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
    void Prepara(MotorPeaton& n) {
        ASSERT_EQ(n.SetBicho(&b), 0);
        ASSERT_EQ(n.peticionAnim.Init(&b), 0);
        n.cargado = 1;
    }
    // Standing at rest on the first square.
    void Coloca(float x, double grados) {
        b.pos[0] = x, b.pos[1] = 150, b.pos[2] = 0;
        b.poligono = p[0];
        b.angulo = GradosAAnguloMotor(grados);
        m.actividad = 0;
        m.postura = 2;
        m.SetFiltroPoligonos(0);
        m.SetEstado(0);
        m.estado = Motor::ESTADO_INACTIVO;
        m.velocidadMov[0] = m.velocidadMov[1] = 0;
    }
    // Ticks while the order runs, at most n; the ticks taken.
    static int32_t Corre(MotorPeaton& n, int32_t tope) {
        int32_t t = 0;
        while (n.estado == Motor::ESTADO_EN_CURSO && t < tope) {
            n.EjecutaPaso();
            n.peticionAnim.Aplica();
            n.peticionAnim.Limpia();
            t++;
        }
        return t;
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* p[2] = {};
    AristaPoligono* borde = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho b{"CAMINANTE"};
    MotorPeaton m;
};

} // namespace

TEST_F(TramoPeaton, LaPiernaTerminaAlCruzarSuBordeFinal) {
    // The edge may be given from either side; without one the walk goes to the point.
    struct Caso {
        const char* que;
        int lado; // 0 none, 1 the end square's side, 2 the first square's side
        float xMin, xMax;
    } casos[] = {
        {"end polygon's edge", 1, 300.0f, 303.6f},
        {"its twin", 2, 300.0f, 303.6f},
        {"no edge", 0, 340.0f, 340.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(250, 0);
        AristaPoligono* e = c.lado == 1 ? borde : c.lado == 2 ? borde->gemela : nullptr;
        const float punto[3] = {340, 150, 0};
        m.IrAExtTramo(punto, p[1], e, 3.5f, nullptr, 0);
        EXPECT_EQ(m.estadoPeaton, 38);
        EXPECT_EQ(m.aristaTramo, c.lado ? borde : nullptr);
        const int32_t t = Corre(m, 200);
        EXPECT_LT(t, 200);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoPeaton, 141);
        EXPECT_EQ(b.poligono, p[1]);
        EXPECT_GT(b.pos[0], c.xMin - 0.001f);
        EXPECT_LE(b.pos[0], c.xMax + 0.001f);
        EXPECT_FLOAT_EQ(b.pos[1], 150);
    }
    // An edge that does not border the end polygon is not kept.
    Coloca(250, 0);
    const float punto[3] = {340, 150, 0};
    m.IrAExtTramo(punto, p[1], p[0]->GetArista(0) == borde->gemela ? p[0]->GetArista(1) : p[0]->GetArista(0), 3.5f,
                  nullptr, 0);
    EXPECT_EQ(m.aristaTramo, nullptr);
}

TEST_F(TramoPeaton, UnaPiernaQueNoLlegaASuBordeFalla) {
    // Into a crouch-only square: standing, the walk is blocked short of the edge and the order
    // fails; crouched it ends across the edge. A leg point on the edge itself is stepped across.
    struct Caso {
        const char* que;
        uint32_t flags;
        int32_t filtro;
        float x;
        int32_t estado;
        int poligono;
    } casos[] = {
        {"standing, crouch-only", PoligonoSuelo::kSoloAgachado, 0, 340, Motor::ESTADO_FALLIDO, 0},
        {"crouched, crouch-only", PoligonoSuelo::kSoloAgachado, 2, 340, Motor::ESTADO_HECHO, 1},
        {"point on the edge", 0, 0, 300, Motor::ESTADO_HECHO, 1},
    };
    const uint32_t flags = p[1]->flags;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        p[1]->flags = flags | c.flags;
        Coloca(250, 0);
        m.SetFiltroPoligonos(c.filtro);
        const float punto[3] = {c.x, 150, 0};
        m.IrAExtTramo(punto, p[1], borde, 3.5f, nullptr, 0);
        EXPECT_LT(Corre(m, 200), 200);
        EXPECT_EQ(m.estado, c.estado);
        EXPECT_EQ(b.poligono, p[c.poligono]);
        if (c.poligono == 0) {
            EXPECT_LE(b.pos[0], 300.0f);
        }
    }
    p[1]->flags = flags;
}

TEST_F(TramoPeaton, ComoEmpiezaLaPierna) {
    // Behind the walker: a walker turns first (36); a runner only with the turn-first bit.
    struct Caso {
        double rumbo;
        uint32_t flags;
        int32_t estado;
    } casos[] = {
        {0, 0, 38},
        {180, 0, 36},
        {180, 1, 38},
        {180, 1 | 4, 36},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.rumbo << " flags " << c.flags);
        Coloca(250, c.rumbo);
        const float punto[3] = {340, 150, 0};
        m.IrAExtTramo(punto, p[1], borde, 3.5f, nullptr, c.flags);
        EXPECT_EQ(m.estadoPeaton, c.estado);
        EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    }
    // The turn stands until the heading is within 15 degrees, then it walks on to the edge.
    Coloca(250, 180);
    const float punto[3] = {340, 150, 0};
    m.IrAExtTramo(punto, p[1], borde, 3.5f, nullptr, 0);
    int32_t t = 0;
    while (m.estadoPeaton == 36 && t++ < 40) Corre(m, 1);
    EXPECT_EQ(m.estadoPeaton, 38);
    EXPECT_LE(DifAngulo(b.angulo, 0), uint32_t(15 * kUnGrado) + 1);
    EXPECT_GT(t, 10);
    Corre(m, 200);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(b.poligono, p[1]);
}

TEST_F(TramoPeaton, ElAvanceRectoPorLaPierna) {
    // The straight advance along a leg: it ends across the end edge, or at a point of its own
    // square; with the standing turn-starts a walker facing away turns first (43), else it
    // advances at once (45).
    struct Caso {
        const char* que;
        double rumbo;
        uint32_t capacidades;
        float x;
        bool conBorde;
        int32_t primero;
        float xMin, xMax;
        int poligono;
    } casos[] = {
        {"across the edge", 0, 0, 340, true, 45, 300.0f, 303.6f, 1},
        {"to a point of its square", 0, 0, 280, false, 45, 278.0f, 282.0f, 0},
        {"behind, with turn-starts", 180, 0x20, 340, true, 43, 300.0f, 303.6f, 1},
        {"behind, without them", 180, 0, 340, true, 45, 300.0f, 303.6f, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(250, c.rumbo);
        m.capacidades = c.capacidades;
        const float punto[3] = {c.x, 150, 0};
        m.AvanzarAExt(punto, p[c.poligono], c.conBorde ? borde->gemela : nullptr, 3.5f, nullptr, 0);
        EXPECT_EQ(m.estadoPeaton, c.primero);
        EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        int32_t t = 0;
        while (m.estadoPeaton == 43 && t++ < 40) Corre(m, 1);
        if (c.primero == 43) {
            EXPECT_EQ(m.estadoPeaton, 45);
            EXPECT_LE(DifAngulo(b.angulo, 0), uint32_t(kUnGrado) + 1);
            EXPECT_FLOAT_EQ(b.pos[0], 250);
        }
        EXPECT_LT(Corre(m, 300), 300);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoPeaton, 141);
        EXPECT_EQ(b.poligono, p[c.poligono]);
        EXPECT_GE(b.pos[0], c.xMin);
        EXPECT_LE(b.pos[0], c.xMax);
        EXPECT_FLOAT_EQ(b.pos[1], 150);
    }
    m.capacidades = 0;
    // Arrival radius 2 walking, 4 running; on the end edge it steps across at once.
    struct Cerca {
        float x;
        uint32_t flags;
        int32_t estado;
    } cercas[] = {
        {251.9f, 0, Motor::ESTADO_HECHO}, {253.9f, 0, Motor::ESTADO_EN_CURSO}, {253.9f, 1, Motor::ESTADO_HECHO}};
    for (const Cerca& c : cercas) {
        SCOPED_TRACE(testing::Message() << c.x << " flags " << c.flags);
        Coloca(250, 0);
        const float punto[3] = {c.x, 150, 0};
        m.AvanzarAExt(punto, p[0], nullptr, 3.5f, nullptr, c.flags);
        EXPECT_EQ(m.estado, c.estado);
        EXPECT_FLOAT_EQ(b.pos[0], 250);
    }
    Coloca(299.5f, 0);
    const float punto[3] = {340, 150, 0};
    m.AvanzarAExt(punto, p[1], borde, 3.5f, nullptr, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(b.poligono, p[1]);
    EXPECT_NEAR(b.pos[0], 300.2f, 0.01f);
    // Refused outside activity 0, at no speed, without an end polygon.
    for (int k = 0; k < 3; k++) {
        Coloca(250, 0);
        if (k == 0) m.actividad = 10;
        m.AvanzarAExt(punto, k == 2 ? nullptr : p[1], borde, k == 1 ? 0.0f : 3.5f, nullptr, 0);
        EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO) << k;
    }
}

TEST_F(TramoPeaton, ElAvanceSinPiernaOTrasUnBloqueo) {
    // A leg lost during the walk aborts the advance.
    Coloca(250, 0);
    const float punto[3] = {340, 150, 0};
    m.AvanzarAExt(punto, p[1], borde, 3.5f, nullptr, 0);
    Corre(m, 3);
    ASSERT_EQ(m.estadoPeaton, 45);
    m.tramo = nullptr;
    Corre(m, 1);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.estadoPeaton, 143);

    // A body earlier in the list just ahead: the first step is taken again at 0.8 of the speed
    // round it; a block met later fails the order.
    ColisionCilindro propio, suyo;
    ASSERT_EQ(propio.Set(50, 12), 0);
    ASSERT_EQ(suyo.Set(50, 12), 0);
    b.volumen = &propio;
    Bicho otro{"ESTORBO"};
    otro.volumen = &suyo;
    VaciaBichos(mundo);
    RegistraBichos(mundo, {&otro, &b});
    Ocupante oc;
    oc.SetBicho(&otro);
    p[0]->ocupantes = {oc};
    p[0]->flags |= PoligonoSuelo::kConOcupantes;
    otro.pos[0] = 285, otro.pos[1] = 150, otro.pos[2] = 0;
    otro.poligono = p[0];
    Coloca(250, 0);
    m.AvanzarAExt(punto, p[1], borde, 3.5f, nullptr, 0);
    const size_t rodeo = m.puntosAvance.size();
    EXPECT_GE(rodeo, 2u);
    Corre(m, 1);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_FLOAT_EQ(m.velocidad, 3.5f);
    // Now the body steps in front of the walker.
    const float u[2] = {m.puntoDestino[0] - b.pos[0], m.puntoDestino[1] - b.pos[1]};
    const float l = std::hypot(u[0], u[1]);
    ASSERT_GT(l, 0);
    otro.pos[0] = b.pos[0] + 4 * u[0] / l, otro.pos[1] = b.pos[1] + 4 * u[1] / l;
    Corre(m, 1);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.GetBichoBloqueante(), &otro);
    // A body that steps in front after the order blocks the first step: it is taken again at 0.8
    // of the speed round the body, and the advance goes on.
    Coloca(250, 0);
    otro.pos[0] = 285, otro.pos[1] = 250;
    m.AvanzarAExt(punto, p[1], borde, 3.5f, nullptr, 0);
    ASSERT_EQ(m.puntosAvance.size(), 1u);
    otro.pos[0] = 264, otro.pos[1] = 150;
    Corre(m, 1);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_FLOAT_EQ(m.velocidad, 2.8f);
    EXPECT_GE(m.puntosAvance.size(), 2u);
    EXPECT_LT(Corre(m, 300), 300);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(b.poligono, p[1]);
    p[0]->ocupantes.clear();
    VaciaBichos(mundo);
    b.volumen = nullptr;
}

TEST_F(TramoPeaton, ElBordeFinalSeGuardaYSigueIgual) {
    Coloca(250, 0);
    const float punto[3] = {340, 150, 0};
    m.IrAExtTramo(punto, p[1], borde, 3.5f, nullptr, 0);
    Corre(m, 5);
    ASSERT_EQ(m.estadoPeaton, 38);
    const float x = b.pos[0];
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    const std::vector<uint8_t> guardado = BytesEscritos(w);
    MotorPeaton n;
    Prepara(n);
    auto r = Lector(guardado);
    ASSERT_EQ(n.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(n.tramo, p[1]);
    EXPECT_EQ(n.aristaTramo, borde);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(n.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), guardado);
    // The loaded walk ends where the saved one does.
    Corre(m, 200);
    const float fin = b.pos[0];
    b.pos[0] = x, b.poligono = p[0];
    Corre(n, 200);
    EXPECT_EQ(n.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(b.pos[0], fin);

    // The edge's place is checked against the end polygon on load: find its bytes by saving
    // another edge, then put one past the polygon's edges there.
    n.aristaTramo = p[1]->GetArista((p[1]->GetIndiceArista(borde) + 1) % p[1]->GetNumAristas());
    StreamGrabacionEscritura w3(256, 256);
    ASSERT_EQ(n.Serializa(1, &w3), 0);
    std::vector<uint8_t> otro = BytesEscritos(w3);
    ASSERT_EQ(otro.size(), guardado.size());
    // Only the index word differs between the two (the walk state is the same).
    n.aristaTramo = borde;
    StreamGrabacionEscritura w4(256, 256);
    ASSERT_EQ(n.Serializa(1, &w4), 0);
    const std::vector<uint8_t> base = BytesEscritos(w4);
    size_t donde = base.size();
    for (size_t i = 0; i < base.size(); i++)
        if (base[i] != otro[i]) {
            donde = i;
            break;
        }
    ASSERT_LT(donde + 4, base.size());
    std::vector<uint8_t> malo = base;
    malo[donde] = uint8_t(p[1]->GetNumAristas() + 1);
    MotorPeaton c;
    Prepara(c);
    auto rm = Lector(malo);
    EXPECT_EQ(c.Serializa(0, rm.get()), 1);
}

TEST_F(TramoPeaton, UnCuerpoEnElCaminoOAlOtroLadoDelBorde) {
    // A body earlier in the world's list standing across the way fails the leg; one added later
    // does not block, but the step over the edge stops short of it.
    ColisionCilindro propio, suyo;
    ASSERT_EQ(propio.Set(50, 12), 0);
    ASSERT_EQ(suyo.Set(50, 12), 0);
    b.volumen = &propio;
    Bicho otro{"ESTORBO"};
    otro.volumen = &suyo;
    struct Caso {
        const char* que;
        float x;
        bool antes;
        int32_t orden, estadoPeaton;
        float xMin, xMax;
    } casos[] = {
        {"in the way, earlier", 310, true, Motor::ESTADO_FALLIDO, 143, 250, 298},
        {"in the way, later", 310, false, Motor::ESTADO_HECHO, 141, 296, 303.6f},
        {"beyond the edge, later", 315, false, Motor::ESTADO_HECHO, 141, 296, 303.6f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        VaciaBichos(mundo);
        if (c.antes)
            RegistraBichos(mundo, {&otro, &b});
        else
            RegistraBichos(mundo, {&b, &otro});
        otro.pos[0] = c.x, otro.pos[1] = 150, otro.pos[2] = 0;
        otro.poligono = p[1];
        Ocupante oc;
        oc.SetBicho(&otro);
        for (PoligonoSuelo* q : p) {
            q->ocupantes = {oc};
            q->flags |= PoligonoSuelo::kConOcupantes;
        }
        Coloca(250, 0);
        const float punto[3] = {340, 150, 0};
        m.IrAExtTramo(punto, p[1], borde, 3.5f, nullptr, 0);
        Corre(m, 200);
        EXPECT_EQ(m.estado, c.orden);
        EXPECT_EQ(m.estadoPeaton, c.estadoPeaton);
        EXPECT_GE(b.pos[0], c.xMin);
        EXPECT_LE(b.pos[0], c.xMax);
        // Wherever it stopped, its polygon is the one under it.
        EXPECT_TRUE(b.poligono && b.poligono->ContienePunto(b.pos[0], b.pos[1]));
        if (c.orden == Motor::ESTADO_HECHO) {
            const float q[2] = {b.pos[0], b.pos[1]};
            EXPECT_FALSE(c.x == 315 && VolColision::ContienePunto(q, &suyo, otro.pos, 0));
        }
    }
    for (PoligonoSuelo* q : p) q->ocupantes.clear();
    VaciaBichos(mundo);
    b.volumen = nullptr;
}

TEST_F(TramoPeaton, DesdeElBordeUnPasoAlOtroLado) {
    // Within 2 of the end edge the order steps at once 0.2 into the end polygon at the owner's
    // own place along the edge; farther off it walks.
    struct Caso {
        const char* que;
        float x, y;
        int lado; // 0 none, 1 the end square's side, 2 the twin
        bool paso;
        float xFin, yFin;
    } casos[] = {
        {"on the edge's line", 299, 150, 1, true, 300.2f, 150},
        {"given by the twin", 298.5f, 150, 2, true, 300.2f, 150},
        {"off the middle", 298.5f, 40, 1, true, 300.16f, 40.12f},
        {"near an end", 299, 2, 1, true, 300.142f, 2.14f},
        {"3 off the line", 297, 150, 1, false, 0, 0},
        {"no edge", 299, 150, 0, false, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(c.x, 0);
        b.pos[1] = c.y;
        AristaPoligono* e = c.lado == 1 ? borde : c.lado == 2 ? borde->gemela : nullptr;
        const float punto[3] = {340, 150, 0};
        m.IrAExtTramo(punto, p[1], e, 3.5f, nullptr, 0);
        if (!c.paso) {
            EXPECT_EQ(m.estadoPeaton, 38);
            EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
            continue;
        }
        EXPECT_EQ(m.estadoPeaton, 141);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(b.poligono, p[1]);
        EXPECT_NEAR(b.pos[0], c.xFin, 0.01f);
        EXPECT_NEAR(b.pos[1], c.yFin, 0.01f);
        EXPECT_NEAR(m.velocidadMov[0], b.pos[0] - c.x, 1e-4f);
    }
}

TEST_F(TramoPeaton, ElSeguidorDaElBordeCruzadoYElPuntoDeDespues) {
    // A leg from the first square across the shared edge to (400, 150): the entry's walk ends
    // across its edge with the bend side taken from the leg's end; then the end point.
    b.motor = &m;
    TramoCamino t;
    ASSERT_EQ(t.Reset(), 0);
    ASSERT_EQ(t.SetNumEntradas(2), 0);
    t.cabeza.objeto = p[0];
    SegmentoTramo& e = t.segmentos[0];
    e.nodo.objeto = p[1];
    e.arista = borde->gemela;
    e.punto[0] = 300, e.punto[1] = 150, e.punto[2] = 0;
    t.fin[0] = 400, t.fin[1] = 150, t.fin[2] = 0;
    t.poligonoFin = p[1];
    Coloca(250, 0);
    b.pos[1] = 100;
    RefinadorCamino r;
    ASSERT_EQ(r.SetBicho(&b), 0);
    r.SetTramo(&t);
    r.velocidad = 3.5f;
    r.Inicia(0, 0);
    ASSERT_EQ(r.estado, RefinadorCamino::SIGUIENDO);
    EXPECT_EQ(m.estadoPeaton, 38);
    EXPECT_EQ(m.tramo, p[1]);
    EXPECT_EQ(m.aristaTramo, borde);
    EXPECT_EQ(m.ladoCamino, 2);
    // The edge walk stops just across the edge.
    int32_t ticks = 0;
    while (m.estado == Motor::ESTADO_EN_CURSO && ticks++ < 100) Corre(m, 1);
    EXPECT_EQ(b.poligono, p[1]);
    EXPECT_LT(b.pos[0], 304);
    r.Actualiza();
    EXPECT_EQ(m.aristaTramo, nullptr);
    while (r.estado == RefinadorCamino::SIGUIENDO && ticks++ < 300) {
        Corre(m, 1);
        r.Actualiza();
    }
    EXPECT_EQ(r.estado, RefinadorCamino::LLEGADO);
    EXPECT_NEAR(b.pos[0], 400, 2);
    EXPECT_NEAR(b.pos[1], 150, 2);
    b.motor = nullptr;
}

TEST_F(TramoPeaton, ElSeguidorSeAgachaAntesDelCuadroBajo) {
    // The second square is crouch-only and the head carries a crouch point 12 short of the edge:
    // with posture points the follower walks there, crouches, then crosses and arrives; a
    // character that moves crouched takes the standing point crouched. Without posture points
    // the standing walk is blocked at the edge and the leg fails.
    const uint32_t flags = p[1]->flags;
    p[1]->flags |= PoligonoSuelo::kSoloAgachado;
    b.motor = &m;
    struct Caso {
        const char* que;
        int32_t tipo;
        uint32_t modo, personaje;
        int32_t estado, fisico;
    } casos[] = {
        {"crouch point", 3, 0x2, 0, RefinadorCamino::LLEGADO, 11},
        {"crouch mode", 3, 0x20, 0, RefinadorCamino::LLEGADO, 11},
        {"stand point, crouching kind", 2, 0x2, RefinadorCamino::kPersonajeAgachado, RefinadorCamino::LLEGADO, 11},
        {"stand point", 2, 0x2, 0, RefinadorCamino::FALLIDO, 1},
        {"no posture points", 3, 0, 0, RefinadorCamino::FALLIDO, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        TramoCamino t;
        ASSERT_EQ(t.Reset(), 0);
        ASSERT_EQ(t.SetNumEntradas(2), 0);
        t.cabeza.objeto = p[0];
        const float postura[3] = {288, 150, 0};
        t.cabeza.marca = 1;
        t.cabeza.modo = c.tipo;
        std::memcpy(t.cabeza.palabras, postura, sizeof postura);
        SegmentoTramo& e = t.segmentos[0];
        e.nodo.objeto = p[1];
        e.arista = borde->gemela;
        e.punto[0] = 300, e.punto[1] = 150, e.punto[2] = 0;
        t.fin[0] = 400, t.fin[1] = 150, t.fin[2] = 0;
        t.poligonoFin = p[1];
        Coloca(250, 0);
        m.estadoFisico = m.estadoBicho = 1;
        b.flagsPersonaje = c.personaje;
        RefinadorCamino r;
        ASSERT_EQ(r.SetBicho(&b), 0);
        r.SetTramo(&t);
        r.velocidad = 3.5f;
        r.Inicia(0, c.modo);
        bool agachadoEnP0 = false;
        for (int32_t ticks = 0; r.estado == RefinadorCamino::SIGUIENDO && ticks < 600; ticks++) {
            Corre(m, 1);
            r.Actualiza();
            agachadoEnP0 |= b.poligono == p[0] && m.estadoFisico == 11;
        }
        EXPECT_EQ(r.estado, c.estado);
        EXPECT_EQ(m.estadoFisico, c.fisico);
        if (c.estado == RefinadorCamino::LLEGADO) {
            EXPECT_TRUE(agachadoEnP0);
            EXPECT_EQ(b.poligono, p[1]);
            EXPECT_NEAR(b.pos[0], 400, 2);
            // The crouched gait.
            EXPECT_FLOAT_EQ(r.velocidad, 2.0f);
        } else {
            EXPECT_EQ(b.poligono, p[0]);
        }
    }
    b.flagsPersonaje = 0;
    b.motor = nullptr;
    p[1]->flags = flags;
}

namespace {

// Two walkers on the two squares with avoidance on: the walker and one standing on the end edge.
class TramoEsquiva : public TramoPeaton {
protected:
    void SetUp() override {
        TramoPeaton::SetUp();
        anteriores = g_ParametrosGlobales;
        parametros.esquivarPeatones = true;
        g_ParametrosGlobales = &parametros;
        for (ColisionCilindro* c : {&cilB, &cilO}) ASSERT_EQ(c->Set(50, 12), 0);
        b.volumen = &cilB;
        o.volumen = &cilO;
        b.motor = &m;
        o.motor = &mo;
        ASSERT_EQ(mo.SetBicho(&o), 0);
        ASSERT_EQ(mo.peticionAnim.Init(&o), 0);
        mo.actividad = 0;
        mo.postura = 2;
        mo.SetEstado(0);
        mo.estado = Motor::ESTADO_INACTIVO;
        ASSERT_TRUE(tabla->GetSector(0)->rejillasBichos[0].IsConstruida());
    }
    void TearDown() override {
        g_ParametrosGlobales = anteriores;
        b.volumen = o.volumen = nullptr;
        b.motor = o.motor = nullptr;
        TramoPeaton::TearDown();
    }
    void PonOtro(float x, float y, float z) {
        o.pos[0] = x, o.pos[1] = y, o.pos[2] = z;
        o.poligono = p[1];
        RejillaBichos& r = tabla->GetSector(0)->rejillasBichos[0];
        r.Vacia();
        r.AddBicho(&b);
        r.AddBicho(&o);
    }

    ParametrosGlobales parametros;
    ParametrosGlobales* anteriores = nullptr;
    ColisionCilindro cilB, cilO;
    Bicho o{"PARADO"};
    MotorPeaton mo;
};

} // namespace

TEST_F(TramoEsquiva, ElCruceSeApartaDelQueEstaEnElBorde) {
    // The walker at (200, 120) heads for the crossing (300, yCruce); the other's circle grows to
    // (12 + 12 + 1) x 1.15 = 28.75. The ends tried lie at y 15 and 285, the nearer first.
    struct Caso {
        const char* que;
        float yCruce, xOtro, yOtro, zOtro;
        bool desvio;
        float yFin;
    } casos[] = {
        {"on the crossing", 150, 300, 150, 0, true, 15},
        {"on the nearer end", 40, 300, 40, 0, true, 285},
        {"touching the way only grown", 150, 300, 178, 0, true, 15},
        {"clear of the grown circle", 150, 300, 182, 0, false, 150},
        {"high above the edge", 150, 300, 150, 100, false, 150},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(200, 0);
        b.pos[1] = 120;
        PonOtro(c.xOtro, c.yOtro, c.zOtro);
        mo.reaccionHecha = 0;
        const float punto[3] = {300, c.yCruce, 0};
        m.IrAExtTramo(punto, p[1], borde, 3.5f, nullptr, 0);
        ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        ASSERT_EQ(m.puntosCamino.size(), 1u);
        EXPECT_EQ(m.personajeEnCamino(), c.desvio ? &o : nullptr);
        EXPECT_EQ(mo.reaccionHecha, c.desvio ? 1 : 0);
        EXPECT_EQ(m.cuentaRevision, c.desvio ? 4 : 1);
        const PosMundo& q = m.puntosCamino.front();
        EXPECT_NEAR(q.y, c.yFin, 0.2f);
        EXPECT_FLOAT_EQ(m.puntoDestino[1], q.y);
        if (!c.desvio) continue;
        // Just across the edge, and the walk crosses there.
        EXPECT_GT(q.x, 300);
        EXPECT_LT(q.x, 300.21f);
        EXPECT_LT(Corre(m, 200), 200);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(b.poligono, p[1]);
        EXPECT_NEAR(b.pos[1], c.yFin, 4);
    }
}
