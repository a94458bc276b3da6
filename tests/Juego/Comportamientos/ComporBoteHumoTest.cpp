// Thrown smoke pots: the slide, the fall off a ledge, smoking against a wall, the volumes that
// block sight, and the saved block.
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporBoteHumo.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Efectos/EfectosHumo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A raised square at 100 (x 0..100) and the ground at 0 beyond it (x 100..300).
constexpr const char* kFuenteBoteHumo = "V 0 0\nV 100 0\nV 300 0\nV 0 100\nV 100 100\nV 300 100\n"
                                        "POLIGONO 0 1 4 3 ALTURA 100 FLAGS TRANSITABLE\n"
                                        "POLIGONO 1 2 5 4 ALTURA 0 FLAGS TRANSITABLE\n";

// Angles take 2^32 as a full turn, so this is 180 degrees, a throw toward lower x.
constexpr uint32_t kMediaVueltaBote = 0x80000000u;

// The world has one scenario with an empty scene, a sector of two polygons and two pots. Lanza
// throws c from the raised square; the tests then step it with Update and read its state, its
// volumes, mundo.volumenesEspeciales, where those are registered, and mundo.chuminadas, which
// holds the puffs.
class BoteHumoMundo : public ::testing::Test {
protected:
    void SetUp() override {
        // 300 units over the 75 steps: 4 a tick at first.
        ASSERT_TRUE(parametros.Escribe("( DISTANCIA_MAXIMA_BOTEHUMO FLOAT 300.0 ) "
                                       "( FRAMES_DURACION_BOTE_HUMO INT 400 )"));
        ASSERT_EQ(libreria.CargaDeStream(&efectos), 0);
        SetLibreriaEfectos(&libreria);
        // One scenario with a scene, where the puffs are drawn.
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        Escenario& e = escenarios.escenarios[0];
        e.escena = std::make_unique<GEEscena>();
        ASSERT_EQ(e.escena->CreaVacia(1, 1), 0);
        e.tipo = Escenario::TIPO_3D;
        mundo.gestorEscenarios = &escenarios;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // release() hands the table to the world as a bare pointer, so TearDown deletes it by
        // hand. Polygons come in source order: 0 is the raised one, 1 the ground.
        mundo.tablaSectores = CargaFuenteSector(kFuenteBoteHumo).release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        sector = mundo.GetSector(0);
        alto = sector->GetPoligono(0);
        bajo = sector->GetPoligono(1);
        RegistraBichos(mundo, {&bote, &otroBote});
    }
    void TearDown() override {
        // The pots and c are members of the fixture, so the links to them and the queue of
        // entities to delete are emptied first. c is released while g_Mundo still points here, as
        // its volumes are registered in this world.
        bote.compor = otroBote.compor = nullptr;
        mundo.bichosABorrar.Vacia();
        VaciaBichos(mundo);
        c.Libera();
        mundo.VaciaChuminadas();
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        mundo.gestorEscenarios = nullptr;
        g_Mundo = anterior;
        SetLibreriaEfectos(nullptr);
    }
    // A pot thrown from the point on the raised square.
    void Lanza(float x, float y, uint32_t angulo) {
        // InitCreado, not Init, prepares a thrown pot. The throw itself is the placing message,
        // which carries the position, the angle and the polygon under the pot; pos[2] is that
        // polygon's height, 100.
        bote.escenario = 0;
        ASSERT_EQ(c.InitCreado(), 0);
        ASSERT_EQ(c.SetBicho(&bote), 0);
        bote.compor = &c;
        Mundo::ColocacionBicho col;
        col.angulo = angulo;
        col.pos[0] = x, col.pos[1] = y, col.pos[2] = 100;
        col.poligono = alto;
        c.Mensaje(Mundo::kEventoColocado, reinterpret_cast<intptr_t>(&col));
    }

    ParametrosPrueba parametros;
    FicheroMemoria efectos{GrlEfectosDemo()};
    GELibreriaGrafica libreria;
    GestorEscenarios escenarios;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Sector* sector = nullptr;
    PoligonoSuelo *alto = nullptr, *bajo = nullptr;
    Bicho bote{"BOTE_DE_HUMO_1"};
    Bicho otroBote{"BOTE_MISION"};
    ComporBoteHumo c;
};

} // namespace

TEST(ComporBoteHumo, SetentaYCincoPasos) { EXPECT_EQ(ComporBoteHumo::NumPasos(), 75); }

TEST_F(BoteHumoMundo, LeidoDeMisionSeVaAlPrimerTick) {
    ComporBoteHumo m;
    ASSERT_EQ(m.Init(nullptr), 0);
    EXPECT_EQ(m.SetBicho(&otroBote), 0);
    EXPECT_EQ(otroBote.tipo, 111u);
    EXPECT_EQ(m.largoPaso, 0.0f);
    EXPECT_EQ(m.duracion, 0);
    // With step length and duration at 0 the first Update is also the last. The owner is only
    // queued for deletion here, not destroyed.
    m.Update();
    EXPECT_TRUE(mundo.bichosABorrar.Contiene(&otroBote));
}

TEST_F(BoteHumoMundo, ContraLaParedHumeaEnSuSitio) {
    // Thrown toward the border 2 units away: the first move is refused.
    Lanza(2, 50, kMediaVueltaBote);
    EXPECT_FLOAT_EQ(c.largoPaso, 4.0f);
    // One tick as thrown, one that starts the slide and adds the first volume, then the move: 2 -
    // 4 = -2 lies outside the border at x 0, so the pot stays at 2 and smokes.
    c.Update();
    EXPECT_EQ(c.estado, ComporBoteHumo::kLanzado);
    c.Update();
    EXPECT_EQ(c.estado, ComporBoteHumo::kDeslizando);
    EXPECT_EQ(c.volumenes.size(), 1u);
    c.Update();
    ASSERT_EQ(c.estado, ComporBoteHumo::kHumeando);
    EXPECT_FLOAT_EQ(c.pos[0], 2.0f);
    std::vector<int> pares;
    for (int t = 1; t <= 40; t++) {
        const size_t antes = mundo.chuminadas.size();
        c.Update();
        const size_t nuevas = mundo.chuminadas.size() - antes;
        if (nuevas) {
            EXPECT_EQ(nuevas, 2u) << t;
            pares.push_back(t);
        }
    }
    // A pair every 12 ticks; the first waits one more, as twelve float steps of 1.0833334 fall just
    // short of 13.
    EXPECT_EQ(pares, (std::vector<int>{13, 25, 37}));
    for (AnimadorEscenario* a : mundo.chuminadas) {
        auto* h = dynamic_cast<HUMO_BOTE*>(a);
        ASSERT_NE(h, nullptr);
        // The throw runs toward lower x, so puffs lie at the pot or ahead of it, not behind.
        EXPECT_LE(h->pos.x, 2.0f);
    }
    // The movement ticks run out after 70: idle, the smoke still standing.
    for (int t = 0; t < 40; t++) c.Update();
    EXPECT_EQ(c.estado, ComporBoteHumo::kQuieto);
    EXPECT_EQ(c.volumenes.size(), 1u);
}

TEST_F(BoteHumoMundo, CaeDelBordeYSigueDeslizando) {
    // Angle 0 runs toward higher x, and the raised square ends at x 100, 10 units ahead.
    Lanza(90, 50, 0);
    float z = c.pos[2];
    std::vector<float> caidas;
    size_t volumenesAlCaer = 0;
    for (int t = 0; t < 70 && caidas.size() < 5; t++) {
        const int32_t antes = c.estado;
        c.Update();
        // The state before the update tells what the tick did. A tick that began falling gives a
        // drop and, if the pot is still falling, one more volume. The tick that enters the fall
        // has passed the ledge but not yet lost height.
        if (antes == ComporBoteHumo::kCayendo) {
            caidas.push_back(z - c.pos[2]);
            if (c.estado == ComporBoteHumo::kCayendo) {
                EXPECT_EQ(c.volumenes.size(), volumenesAlCaer + caidas.size());
            }
        } else if (c.estado == ComporBoteHumo::kCayendo) {
            volumenesAlCaer = c.volumenes.size();
            EXPECT_GE(c.pos[0], 100.0f);
            EXPECT_FLOAT_EQ(c.pos[2], 100.0f);
        }
        if (c.estado != ComporBoteHumo::kCayendo && antes == ComporBoteHumo::kCayendo) break;
        z = c.pos[2];
    }
    ASSERT_GE(caidas.size(), 3u);
    // Each tick falls 5.5 more than the one before. At that rate five ticks take 82.5 of the 100
    // and the sixth lands, so the loop above can end in mid-air and the one below finishes the
    // fall.
    EXPECT_FLOAT_EQ(caidas[0], 5.5f);
    EXPECT_FLOAT_EQ(caidas[1], 11.0f);
    EXPECT_FLOAT_EQ(caidas[2], 16.5f);
    // Down on the ground it slides on.
    for (int t = 0; t < 10 && c.estado == ComporBoteHumo::kCayendo; t++) c.Update();
    EXPECT_EQ(c.estado, ComporBoteHumo::kDeslizando);
    EXPECT_EQ(c.poligono, bajo);
    EXPECT_FLOAT_EQ(c.pos[2], 0.0f);
    EXPECT_FLOAT_EQ(bote.pos[2], 0.0f);
    EXPECT_EQ(bote.poligono, bajo);
}

TEST_F(BoteHumoMundo, ElHumoTapaLaVistaHastaQuePasaLaDuracion) {
    Lanza(40, 50, 0);
    for (int t = 0; t < 3; t++) c.Update();
    ASSERT_EQ(c.estado, ComporBoteHumo::kDeslizando);
    ASSERT_FALSE(c.volumenes.empty());
    EXPECT_EQ(mundo.volumenesEspeciales.GetNumElementos(), int32_t(c.volumenes.size()));
    // The first volume grew forward from its square.
    const Vertice2D* v = c.volumenes[0]->volumen.forma.contorno.GetVertices();
    // The outline is relative to the volume's own place. As the pot moves on, the front edge goes
    // past kLadoVolumen while the back edge stays at minus that value.
    EXPECT_GT(v[1].x, ComporBoteHumo::kLadoVolumen);
    EXPECT_FLOAT_EQ(v[0].x, -ComporBoteHumo::kLadoVolumen);
    // Two points 20 above the raised square, on either side of the pot's path at y 50, so the line
    // between them crosses the smoke.
    const float a[3] = {40, 5, 120}, b[3] = {40, 95, 120};
    EXPECT_FALSE(TestLineaVision(a, alto, b, nullptr, nullptr));
    // The duration set in SetUp is 400 ticks and three have passed, so 400 more are enough.
    for (int t = 0; t < 400 && !c.volumenes.empty(); t++) c.Update();
    EXPECT_TRUE(c.volumenes.empty());
    EXPECT_TRUE(mundo.volumenesEspeciales.IsVacia());
    // The same line is clear with nothing but the smoke gone, so the smoke alone blocked it.
    EXPECT_TRUE(TestLineaVision(a, alto, b, nullptr, nullptr));
}

TEST_F(BoteHumoMundo, SinDireccionLosPuffsSalenDondeEsta) {
    Lanza(40, 50, 0);
    c.Update();
    c.estado = ComporBoteHumo::kHumeando;
    c.direccion[0] = c.direccion[1] = c.direccion[2] = 0;
    // One step of about 1.083 takes 12.5 past 13, where a pair of puffs comes out, so this single
    // Update must emit. With no direction to place it along, the puff appears at the pot itself.
    c.distancia = 12.5f;
    const size_t antes = mundo.chuminadas.size();
    c.Update();
    ASSERT_EQ(mundo.chuminadas.size(), antes + 2);
    const auto* h = dynamic_cast<HUMO_BOTE*>(mundo.chuminadas[antes]);
    ASSERT_NE(h, nullptr);
    EXPECT_FLOAT_EQ(h->pos.x, 40.0f);
    EXPECT_FLOAT_EQ(h->pos.y, 50.0f);
}

TEST_F(BoteHumoMundo, GuardadoDaLosMismosBytes) {
    Lanza(40, 50, 0);
    for (int t = 0; t < 6; t++) c.Update();
    ASSERT_FALSE(c.volumenes.empty());
    const std::vector<uint8_t> a = GrabaBloque(c);
    ComporBoteHumo leido;
    auto r = Lector(a);
    ASSERT_EQ(leido.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(leido.estado, c.estado);
    EXPECT_EQ(leido.poligono, c.poligono);
    EXPECT_EQ(leido.volumenes.size(), c.volumenes.size());
    // The loaded pot registers volumes of its own beside those of c, so the world holds twice as
    // many until leido lets go.
    EXPECT_EQ(mundo.volumenesEspeciales.GetNumElementos(), 2 * int32_t(c.volumenes.size()));
    EXPECT_EQ(GrabaBloque(leido), a);
    leido.ClearBicho();
    leido.Libera();
    EXPECT_EQ(mundo.volumenesEspeciales.GetNumElementos(), int32_t(c.volumenes.size()));
    // A cut block or a volume count past the stream fails and leaves nothing registered.
    for (size_t corte : {a.size() - 3, a.size() / 2}) {
        ComporBoteHumo otro;
        auto rc = Lector(std::vector<uint8_t>(a.begin(), a.begin() + std::ptrdiff_t(corte)));
        EXPECT_EQ(otro.Serializa(0, rc.get()), 1);
        EXPECT_TRUE(otro.volumenes.empty());
        EXPECT_EQ(mundo.volumenesEspeciales.GetNumElementos(), int32_t(c.volumenes.size()));
    }
}
