// Walking round other characters: the detour point beside a character in the way, the character
// at the target, a runner passing walkers, and the re-check of the way.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const char* const kCampoEsquivar = "NOMBRE ESQUIVAR\n"
                                   "V 0 0\nV 600 0\nV 600 300\nV 0 300\n"
                                   "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n";

class EsquivarPeaton : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector(kCampoEsquivar);
        ASSERT_NE(tabla, nullptr);
        sector = tabla->GetSector(0);
        suelo = sector->GetPoligono(0);
        ASSERT_TRUE(sector->rejillasBichos[0].IsConstruida());
        anteriores = g_ParametrosGlobales;
        parametros.esquivarPeatones = true;
        g_ParametrosGlobales = &parametros;
        for (ColisionCilindro* c : {&cilW, &cilO}) ASSERT_EQ(c->Set(50, 12), 0);
        w.volumen = &cilW;
        o.volumen = &cilO;
        w.motor = &m;
        o.motor = &mo;
        for (auto [b, mm] : {std::pair{&w, &m}, std::pair{&o, &mo}}) {
            ASSERT_EQ(mm->SetBicho(b), 0);
            ASSERT_EQ(mm->peticionAnim.Init(b), 0);
            mm->actividad = 0;
            mm->postura = 2;
            mm->SetEstado(0);
            mm->estado = Motor::ESTADO_INACTIVO;
        }
        Coloca(w, 100, 150, 0);
        Coloca(o, 250, 150, 180);
    }
    void TearDown() override {
        g_ParametrosGlobales = anteriores;
        w.volumen = o.volumen = nullptr;
        w.motor = o.motor = nullptr;
    }
    void Coloca(Bicho& b, float x, float y, double grados) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = suelo;
        b.angulo = GradosAAnguloMotor(grados);
        sector->rejillasBichos[0].Vacia();
        sector->rejillasBichos[0].AddBicho(&w);
        sector->rejillasBichos[0].AddBicho(&o);
    }
    void Ir(float x, float y, uint32_t flags = 0) {
        const float p[3] = {x, y, 0};
        m.IrA(p, 3, flags);
    }
    float DistanciaAlOtro() const { return std::hypot(w.pos[0] - o.pos[0], w.pos[1] - o.pos[1]); }

    std::unique_ptr<TablaSectores> tabla;
    Sector* sector = nullptr;
    PoligonoSuelo* suelo = nullptr;
    ParametrosGlobales parametros;
    ParametrosGlobales* anteriores = nullptr;
    ColisionCilindro cilW, cilO;
    Bicho w{"ANDARIN"};
    Bicho o{"OTRO"};
    MotorPeaton m, mo;
};

} // namespace

TEST_F(EsquivarPeaton, UnDesvioJuntoAlQueEstaEnElCamino) {
    // The walker goes from (100, 150) to (400, 150); the other's circle grows to 12 + 12 + 1.
    struct Caso {
        const char* que;
        float x, y; // the other
        bool desvio;
        float yDesvio; // the detour point's y, at the other's x
    } casos[] = {
        {"on the way, centre a little left", 250, 155, true, 130},
        {"on the way, centre a little right", 250, 145, true, 170},
        {"just clear to the side", 250, 175.5f, false, 0},
        {"behind the walker", 60, 150, false, 0},
        {"beyond the target, its circle over the target", 424, 150, true, 175},
        {"beyond the target, its circle reaching only the target", 425, 150, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(w, 100, 150, 0);
        Coloca(o, c.x, c.y, 180);
        mo.reaccionHecha = 0;
        Ir(400, 150);
        ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        ASSERT_EQ(m.puntosCamino.size(), c.desvio ? 2u : 1u);
        EXPECT_EQ(m.personajeEnCamino(), c.desvio ? &o : nullptr);
        EXPECT_EQ(mo.reaccionHecha, c.desvio ? 1 : 0);
        EXPECT_EQ(m.cuentaRevision, c.desvio ? 4 : 1);
        EXPECT_FLOAT_EQ(m.puntosCamino.back().x, 400);
        if (!c.desvio) continue;
        const PosMundo& d = m.puntosCamino.front();
        EXPECT_NEAR(d.x, c.x, 1e-3f);
        EXPECT_NEAR(d.y, c.yDesvio, 1e-3f);
        EXPECT_FLOAT_EQ(m.puntoDestino[0], d.x);
        EXPECT_FLOAT_EQ(m.puntoDestino[1], d.y);
    }
}

TEST_F(EsquivarPeaton, UnDesvioFueraDelPoligonoSeQuedaDentro) {
    Coloca(w, 100, 20, 0);
    Coloca(o, 250, 22, 180);
    Ir(400, 20);
    ASSERT_EQ(m.puntosCamino.size(), 2u);
    const PosMundo& d = m.puntosCamino.front();
    EXPECT_TRUE(suelo->ContienePunto(d.x, d.y));
    EXPECT_GT(d.y, 0);
    EXPECT_LT(d.y, 20);
}

TEST_F(EsquivarPeaton, SinEsquivarNadaSeDesvia) {
    m.IrA(std::array<float, 3>{400, 150, 0}.data(), 3, MotorPeaton::MOV_SIN_ESQUIVAR);
    EXPECT_EQ(m.puntosCamino.size(), 1u);
    parametros.esquivarPeatones = false;
    Coloca(w, 100, 150, 0);
    Ir(400, 150);
    EXPECT_EQ(m.puntosCamino.size(), 1u);
    EXPECT_EQ(mo.reaccionHecha, 0);
}

TEST_F(EsquivarPeaton, QuienCorrePasaAlQueAndaEnSuSentido) {
    struct Caso {
        const char* que;
        uint32_t flagsOtro; // the other's order, when it has one
        bool ordenOtro;
        float x, y;     // the other, facing 0 degrees
        uint32_t flags; // the walker's order
        bool desvio;
    } casos[] = {
        {"a runner and a moving walker on its way", 0, true, 250, 150, 1, false},
        {"a runner and a moving runner on its way", 1, true, 250, 150, 1, true},
        {"a walker and a moving walker on its way", 0, true, 250, 150, 0, true},
        {"a runner and a standing walker ahead", 0, false, 250, 150, 1, true},
        // 50 degrees off the course seen from the runner, facing its way: passed.
        {"a runner and a standing walker 50 degrees off", 0, false, 100 + 30 * 0.6427876f, 150 + 30 * 0.7660444f, 1,
         false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(w, 100, 150, 0);
        Coloca(o, c.x, c.y, 0);
        mo.SetEstado(0);
        mo.estado = Motor::ESTADO_INACTIVO;
        if (c.ordenOtro) {
            mo.IrA(std::array<float, 3>{550, c.y, 0}.data(), 3, c.flagsOtro | MotorPeaton::MOV_SIN_ESQUIVAR);
            ASSERT_EQ(mo.estado, Motor::ESTADO_EN_CURSO);
        }
        Ir(400, 150, c.flags);
        EXPECT_EQ(m.puntosCamino.size(), c.desvio ? 2u : 1u);
    }
}

TEST_F(EsquivarPeaton, LosCandidatosNoDependenDelOrdenDeLaRejilla) {
    // A loaded game fills the grid's cells in another order than the running one did.
    const float a[2] = {0, 0}, b[2] = {600, 300};
    std::vector<Bicho*> lista;
    std::vector<uint8_t> fijos;
    for (bool alReves : {false, true}) {
        SCOPED_TRACE(alReves ? "other first" : "walker first");
        sector->rejillasBichos[0].Vacia();
        sector->rejillasBichos[0].AddBicho(alReves ? &o : &w);
        sector->rejillasBichos[0].AddBicho(alReves ? &w : &o);
        m.CandidatosEsquiva(a, b, lista, fijos);
        ASSERT_EQ(lista.size(), 2u);
        EXPECT_EQ(lista[0], &w);
        EXPECT_EQ(lista[1], &o);
    }
}

TEST_F(EsquivarPeaton, ElQueEstaEnElDestino) {
    // Standing still it is told; moving it is only noted.
    for (bool enMarcha : {false, true}) {
        SCOPED_TRACE(enMarcha ? "moving" : "standing");
        Coloca(w, 100, 150, 0);
        Coloca(o, 410, 150, 90);
        mo.SetEstado(0);
        mo.estado = Motor::ESTADO_INACTIVO;
        if (enMarcha) mo.IrA(std::array<float, 3>{410, 290, 0}.data(), 3, MotorPeaton::MOV_SIN_ESQUIVAR);
        mo.reaccionHecha = 0;
        Ir(400, 150);
        EXPECT_EQ(m.personajeEnDestino(), &o);
        EXPECT_EQ(mo.reaccionHecha, enMarcha ? 0 : 1);
    }
    // Farther than the two circles: nobody at the target.
    Coloca(w, 100, 150, 0);
    Coloca(o, 425, 150, 90);
    Ir(400, 150);
    EXPECT_EQ(m.personajeEnDestino(), nullptr);
}

TEST_F(EsquivarPeaton, LaRevisionCadaCuatroConDesvioYCadaVezSinEl) {
    Ir(400, 150);
    ASSERT_EQ(m.puntosCamino.size(), 2u);
    // The other leaves the way: the detour stays three checks, each telling it again.
    Coloca(o, 250, 280, 180);
    for (int i = 0; i < 3; i++) {
        mo.reaccionHecha = 0;
        m.RevisaEsquiva();
        EXPECT_EQ(m.puntosCamino.size(), 2u) << i;
        EXPECT_EQ(mo.reaccionHecha, 1) << i;
    }
    m.RevisaEsquiva();
    EXPECT_EQ(m.puntosCamino.size(), 1u);
    EXPECT_EQ(m.cuentaRevision, 1);
    EXPECT_FLOAT_EQ(m.puntoDestino[0], 400);
    // Without a detour every check measures the way again.
    Coloca(o, 300, 150, 180);
    m.RevisaEsquiva();
    EXPECT_EQ(m.puntosCamino.size(), 2u);
    EXPECT_EQ(m.cuentaRevision, 4);
}

TEST_F(EsquivarPeaton, AndandoRodeaAlQueEstaParado) {
    Ir(400, 150);
    float minima = DistanciaAlOtro();
    for (int t = 0; t < 400 && m.estado == Motor::ESTADO_EN_CURSO; t++) {
        m.EjecutaPaso();
        m.peticionAnim.Aplica();
        m.peticionAnim.Limpia();
        minima = std::min(minima, DistanciaAlOtro());
    }
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_NEAR(w.pos[0], 400, 2.0f);
    EXPECT_NEAR(w.pos[1], 150, 2.0f);
    // The two body circles never overlapped.
    EXPECT_GE(minima, 24.0f);
}

TEST_F(EsquivarPeaton, ElAvanceRectoRodeaLosCilindrosDeSuPoligono) {
    struct Caso {
        const char* que;
        float x, y; // the other, standing in the floor polygon's obstacle list
        bool desvio;
    } casos[] = {
        {"across the line", 250, 150, true},
        {"beside the line", 250, 200, false},
        {"the walker inside its circle", 105, 150, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(w, 100, 150, 0);
        Coloca(o, c.x, c.y, 0);
        Ocupante oc;
        oc.SetBicho(&o);
        suelo->ocupantes = {oc};
        suelo->flags |= PoligonoSuelo::kConOcupantes;
        m.SetEstado(0);
        m.AvanzarA(std::array<float, 3>{400, 150, 0}.data(), 3, 0);
        ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        ASSERT_EQ(m.puntosAvance.size(), c.desvio ? 2u : 1u);
        EXPECT_FLOAT_EQ(m.puntosAvance.back().x, 400);
        EXPECT_EQ(m.obstaculoDesvio.GetBicho(), c.desvio ? &o : nullptr);
        if (!c.desvio) continue;
        // 12 + 12 + 1 beside the centre.
        EXPECT_NEAR(m.puntosAvance.front().x, 250, 1e-3f);
        EXPECT_NEAR(std::fabs(m.puntosAvance.front().y - 150), 25, 1e-3f);
        float minima = DistanciaAlOtro();
        for (int t = 0; t < 400 && m.estado == Motor::ESTADO_EN_CURSO; t++) {
            m.EjecutaPaso();
            m.peticionAnim.Aplica();
            m.peticionAnim.Limpia();
            minima = std::min(minima, DistanciaAlOtro());
        }
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        // A straight advance ends within a step of its target.
        EXPECT_NEAR(w.pos[0], 400, 3.0f);
        EXPECT_GE(minima, 24.0f);
    }
    suelo->ocupantes.clear();
}

TEST_F(EsquivarPeaton, ElAvanceRectoRodeaElContornoDeUnaCaja) {
    // A 40 x 40 box across the line: the way goes corner by corner round one side and none of its
    // legs crosses the box; a box beside the line leaves the target alone.
    Poligono caja;
    const Vertice2D v[4] = {{-20, -20}, {-20, 20}, {20, 20}, {20, -20}};
    ASSERT_EQ(caja.SetContorno(50, 4, v), 0);
    o.volumen = &caja;
    struct Caso {
        float y;
        size_t puntos;
    } casos[] = {{150, 3}, {160, 3}, {140, 3}, {200, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.y);
        Coloca(w, 100, 150, 0);
        Coloca(o, 250, c.y, 0);
        Ocupante oc;
        oc.SetBicho(&o);
        suelo->ocupantes = {oc};
        suelo->flags |= PoligonoSuelo::kConOcupantes;
        m.SetEstado(0);
        m.AvanzarA(std::array<float, 3>{400, 150, 0}.data(), 3, 0);
        ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        ASSERT_EQ(m.puntosAvance.size(), c.puntos);
        EXPECT_FLOAT_EQ(m.puntosAvance.back().x, 400);
        EXPECT_EQ(m.obstaculoDesvio.GetBicho(), c.puntos > 1 ? &o : nullptr);
        float desde[2] = {w.pos[0], w.pos[1]};
        float lado = 0;
        for (const PosMundo& p : m.puntosAvance) {
            const float d[2] = {p.x - desde[0], p.y - desde[1]};
            float t[2] = {-1, -1};
            EXPECT_NE(VolColision::IntersectaRayo(desde, d, &caja, o.pos, o.angulo, t), 2)
                << "leg to " << p.x << ", " << p.y;
            const float q[2] = {p.x, p.y};
            EXPECT_FALSE(VolColision::ContienePunto(q, &caja, o.pos, o.angulo));
            EXPECT_TRUE(suelo->ContienePunto(p.x, p.y));
            // Every corner on the same side of the box.
            if (&p != &m.puntosAvance.back()) {
                const float s = p.y - o.pos[1];
                EXPECT_GT(std::fabs(s), 20.0f);
                if (lado != 0) {
                    EXPECT_GT(s * lado, 0);
                }
                lado = s;
            }
            desde[0] = p.x, desde[1] = p.y;
        }
    }
    suelo->ocupantes.clear();
    o.volumen = nullptr;
}

TEST_F(EsquivarPeaton, QuienEstaSobreLaMetaDeUnaPiernaNoSeRodea) {
    // A walk to a point taken as a path leg notes nobody at its target; one standing so near the
    // point that the two bodies would overlap there cannot be gone round (a detour beside him would
    // come back to him for ever): the walker heads straight for the point.
    struct Caso {
        const char* que;
        float x; // the other, on the way's line
        bool desvio;
    } casos[] = {
        {"on the point", 400, false},
        {"13 short of the point, as a sergeant before his rear row's place", 387, false},
        {"his body just clear of the walker's at the point", 376, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Coloca(w, 100, 150, 0);
        Coloca(o, c.x, 150, 180);
        const float p[3] = {400, 150, 0};
        m.IrAExt(p, suelo, 3, nullptr, 0);
        ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.puntosCamino.size(), c.desvio ? 2u : 1u);
        EXPECT_EQ(m.personajeEnCamino(), c.desvio ? &o : nullptr);
        EXPECT_FLOAT_EQ(m.puntosCamino.back().x, 400);
    }
}
