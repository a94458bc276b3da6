// What blocks a pedestrian: the occupants of the step's floor polygon (earlier characters of the
// world's list and fixed volumes) within the height range, and the free fraction of a move.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "comun/MundoPrueba.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const char* const kCampoObstaculos = "NOMBRE OBSTACULOS\n"
                                     "V 0 0\nV 300 0\nV 0 300\nV 300 300\nV 600 0\nV 600 300\n"
                                     "POLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 1 4 5 3 ALTURA 0 FLAGS TRANSITABLE\n";

class ObstaculosPeaton : public ::testing::Test {
protected:
    void SetUp() override {
        tabla = CargaFuenteSector(kCampoObstaculos);
        ASSERT_NE(tabla, nullptr);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        otro = tabla->GetSector(0)->GetPoligono(1);
        ASSERT_TRUE(suelo && otro);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        for (ColisionCilindro* c : {&cilA, &cilB}) ASSERT_EQ(c->Set(50, 12), 0);
        a.volumen = &cilA;
        b.volumen = &cilB;
        const Vertice2D cuadro[4] = {{-12, -12}, {12, -12}, {12, 12}, {-12, 12}};
        ASSERT_EQ(pared.forma.SetContorno(50, 4, cuadro), 0);
        pared.poligono = suelo;
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        Coloca(a, 150, 150);
        Coloca(b, 100, 150);
        m.actividad = 0;
        m.postura = 2;
        m.SetEstado(0);
        m.estado = Motor::ESTADO_INACTIVO;
        RegistraBichos(mundo, {&a, &b});
        Ocupa(suelo, Ocupante{});
    }
    void TearDown() override {
        VaciaBichos(mundo);
        g_Mundo = anterior;
        a.volumen = b.volumen = nullptr;
    }
    static void Coloca(Bicho& e, float x, float y, float z = 0) {
        e.pos[0] = x, e.pos[1] = y, e.pos[2] = z;
        e.poligono = nullptr;
        e.angulo = 0;
    }
    void Ocupa(PoligonoSuelo* p, Ocupante o) {
        a.poligono = b.poligono = suelo;
        p->ocupantes.clear();
        p->flags |= PoligonoSuelo::kConOcupantes;
        Ocupante oa;
        oa.SetBicho(&a);
        Ocupante ob;
        ob.SetBicho(&b);
        p->ocupantes = {ob, oa};
        if (o.IsValido()) p->ocupantes.push_back(o);
    }
    PasoMotor Paso(float x, float y, float z = 0) const {
        PasoMotor p;
        p.pos[0] = x, p.pos[1] = y, p.pos[2] = z;
        p.poligono = suelo;
        return p;
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    PoligonoSuelo* otro = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    ColisionCilindro cilA, cilB;
    VolumenEspecial pared;
    Bicho a{"PRIMERO"};
    Bicho b{"SEGUNDO"};
    MotorPeaton m;
};

} // namespace

TEST_F(ObstaculosPeaton, UnPersonajeAnteriorBloqueaElPuntoDentroDeSuVolumen) {
    struct Caso {
        const char* que;
        float x, z;    // the step point (y 150)
        float alturaA; // A's z
        bool bloquea;
    } casos[] = {
        {"inside A's circle", 140, 0, 0, true},
        {"on A's rim", 138, 0, 0, true},
        {"just outside", 137.5f, 0, 0, false},
        {"A standing 50 above", 140, 0, 50, true},
        {"A standing above the owner's height", 140, 0, 50.5f, false},
        {"A's top just below the point", 140, 50.5f, 0, false},
        {"A's top at the point", 140, 50, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        a.pos[2] = c.alturaA;
        m.bichosMov[0] = nullptr;
        EXPECT_EQ(m.HayObstaculoEn(Paso(c.x, 150, c.z)), c.bloquea);
        EXPECT_EQ(m.GetBichoBloqueante(), c.bloquea ? &a : nullptr);
    }
}

TEST_F(ObstaculosPeaton, SinBloqueoQueNoCuenta) {
    const PasoMotor dentro = Paso(145, 150);
    ASSERT_TRUE(m.HayObstaculoEn(dentro));
    // Lying or in the activities without crowd tests nothing blocks.
    for (int32_t act : {16, 17}) {
        m.actividad = act;
        EXPECT_FALSE(m.HayObstaculoEn(dentro)) << act;
    }
    m.actividad = 0;
    // The carrier of the owner does not block it.
    b.portador = &a;
    EXPECT_FALSE(m.HayObstaculoEn(dentro));
    b.portador = nullptr;
    // Nor does a load the owner tows, which stands where he stands; one towed by another does.
    a.remolcador = &b;
    EXPECT_FALSE(m.HayObstaculoEn(dentro));
    Bicho ajeno("AJENO");
    a.remolcador = &ajeno;
    EXPECT_TRUE(m.HayObstaculoEn(dentro));
    a.remolcador = nullptr;
    // Without a volume, off the floor or on a polygon without occupants.
    b.volumen = nullptr;
    EXPECT_FALSE(m.HayObstaculoEn(dentro));
    b.volumen = &cilB;
    PasoMotor fuera = dentro;
    fuera.poligono = nullptr;
    EXPECT_FALSE(m.HayObstaculoEn(fuera));
    suelo->flags &= ~PoligonoSuelo::kConOcupantes;
    EXPECT_FALSE(m.HayObstaculoEn(dentro));
    suelo->flags |= PoligonoSuelo::kConOcupantes;
    // Another sector's body does not block (A stands nowhere).
    a.poligono = nullptr;
    EXPECT_FALSE(m.HayObstaculoEn(dentro));
}

TEST_F(ObstaculosPeaton, DeDosSoloElPosteriorSeDetiene) {
    // B came later into the world's list: A blocks B, B never blocks A.
    MotorPeaton ma;
    ASSERT_EQ(ma.SetBicho(&a), 0);
    ma.actividad = 0;
    const PasoMotor enB = Paso(100, 150);
    EXPECT_FALSE(ma.HayObstaculoEn(enB));
    EXPECT_TRUE(m.HayObstaculoEn(Paso(150, 150)));
    // Out of the list a character counts after every listed one.
    QuitaBicho(mundo, &a);
    EXPECT_FALSE(m.HayObstaculoEn(Paso(150, 150)));
    EXPECT_TRUE(ma.HayObstaculoEn(enB));
    ma.Release();
}

TEST_F(ObstaculosPeaton, UnVolumenFijoBloqueaSinPersonaje) {
    Ocupante o;
    o.SetObjeto(&pared);
    pared.pos[0] = 50, pared.pos[1] = 150, pared.pos[2] = 0;
    Ocupa(suelo, o);
    EXPECT_TRUE(m.HayObstaculoEn(Paso(55, 150)));
    EXPECT_EQ(m.GetBichoBloqueante(), nullptr);
    EXPECT_FALSE(m.HayObstaculoEn(Paso(55, 150, 60)));
    // An invalid volume stands for nothing.
    pared.forma.valido = 0;
    EXPECT_FALSE(m.HayObstaculoEn(Paso(55, 150)));
}

TEST_F(ObstaculosPeaton, UnaMarchaHaciaOtroFallaConElBloqueante) {
    // Walking straight at A from 100 ends blocked at A's rim.
    const float destino[3] = {200, 150, 0};
    m.IrA(destino, 3, 0);
    ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    for (int i = 0; i < 100 && m.estado == Motor::ESTADO_EN_CURSO; i++) {
        m.EjecutaPaso();
        m.peticionAnim.Aplica();
        m.peticionAnim.Limpia();
    }
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.GetBichoBloqueante(), &a);
    EXPECT_LT(b.pos[0], 138);
    EXPECT_GT(b.pos[0], 130);
    // Without A in the way the same walk arrives.
    a.pos[1] = 250;
    b.pos[0] = 100;
    m.IrA(destino, 3, 0);
    for (int i = 0; i < 100 && m.estado == Motor::ESTADO_EN_CURSO; i++) {
        m.EjecutaPaso();
        m.peticionAnim.Aplica();
        m.peticionAnim.Limpia();
    }
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_FLOAT_EQ(b.pos[0], 200);
}

TEST_F(ObstaculosPeaton, UnPasoLateralContraOtroFallaConElBloqueante) {
    // B faces +x, so its left is +y, where A stands 40 away: the sidestep stops at A's rim.
    a.pos[0] = 100, a.pos[1] = 190;
    const float punto[3] = {100, 240, 0};
    m.Desplazar(punto, 2.0f);
    ASSERT_EQ(m.estadoPeaton, 28);
    for (int i = 0; i < 100 && m.estado == Motor::ESTADO_EN_CURSO; i++) m.EjecutaPaso();
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.GetBichoBloqueante(), &a);
    EXPECT_GT(b.pos[1], 170);
    EXPECT_LT(b.pos[1], 180);
    EXPECT_FLOAT_EQ(b.pos[0], 100);
}

TEST_F(ObstaculosPeaton, FraccionLibreHastaElPrimerCuerpo) {
    m.puntoDestino[0] = 100, m.puntoDestino[1] = 150, m.puntoDestino[2] = 0;
    struct Caso {
        const char* que;
        float vx, vy, zA;
        float fraccion;
    } casos[] = {
        {"toward A, reaching its rim at 38 of 76", 76, 0, 0, 0.5f},
        {"short of A", 20, 0, 0, 1},
        {"away from A", -50, 0, 0, 1},
        {"beside A", 76, 40, 0, 1},
        {"A above the owner's top", 76, 0, 51, 1},
        {"A's top just at the owner's feet", 76, 0, -50, 0.5f},
        {"A below it", 76, 0, -51, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        a.pos[2] = c.zA;
        const float v[2] = {c.vx, c.vy};
        EXPECT_NEAR(m.FraccionLibre(v), c.fraccion, 1e-5f);
    }
    a.pos[2] = 0;
    // A move that starts inside a body is hit where it leaves it, one wholly inside at once.
    m.puntoDestino[0] = 145;
    const float corto[2] = {2, 0};
    EXPECT_EQ(m.FraccionLibre(corto), 0.0f);
    const float largo[2] = {34, 0};
    EXPECT_NEAR(m.FraccionLibre(largo), 0.5f, 1e-5f);
    // A body on another sector's floor is not met.
    a.poligono = nullptr;
    EXPECT_EQ(m.FraccionLibre(largo), 1.0f);
}

// The world's volumes built as fixed wall segments stop a move too, in the owner's sector and
// height range; other volumes of the world's list do not.
TEST_F(ObstaculosPeaton, FraccionLibreHastaUnaParedFijaDelMundo) {
    Coloca(a, 250, 250);
    a.poligono = suelo;
    m.puntoDestino[0] = 100, m.puntoDestino[1] = 150, m.puntoDestino[2] = 0;
    pared.pos[0] = 150, pared.pos[1] = 150;
    ASSERT_TRUE(mundo.volumenesEspeciales.Add(&pared));
    const struct {
        const char* que;
        uint32_t flags;
        int32_t sector;
        float z, fraccion;
    } casos[] = {{"a wall segment, its rim at 38 of 76", VolumenEspecial::kEnEventos, 0, 0, 0.5f},
                 {"a volume that only blocks the view", VolumenEspecial::kBloqueaVision, 0, 0, 1},
                 {"in another sector", VolumenEspecial::kEnEventos, 1, 0, 1},
                 {"above the owner's top", VolumenEspecial::kEnEventos, 0, 51, 1}};
    const float v[2] = {76, 0};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        pared.flags = c.flags, pared.sector = c.sector, pared.pos[2] = c.z;
        EXPECT_NEAR(m.FraccionLibre(v), c.fraccion, 1e-5f);
    }
    EXPECT_TRUE(mundo.volumenesEspeciales.RemoveElemento(&pared));
}

// The bodies come from the cells of the sector's second grid round the move while it holds the
// tick's characters, and the fraction is the one the whole world's list gives: a body outside the
// grid's lists, a long volume standing cells away, a body that walked on since the refill, and one
// the grid lists but the world's list no longer holds.
TEST_F(ObstaculosPeaton, FraccionLibreDeLaRejillaComoLaDelMundo) {
    mundo.tablaSectores = tabla.get();
    Bicho barra{"BARRA"}, suelto{"SUELTO"}, fuera{"FUERA"};
    Poligono larga;
    const Vertice2D contorno[4] = {{-150, -5}, {150, -5}, {150, 5}, {-150, 5}};
    ASSERT_EQ(larga.SetContorno(50, 4, contorno), 0);
    ColisionCilindro cilSuelto, cilFuera;
    ASSERT_EQ(cilSuelto.Set(50, 12), 0);
    ASSERT_EQ(cilFuera.Set(50, 12), 0);
    barra.volumen = &larga, suelto.volumen = &cilSuelto, fuera.volumen = &cilFuera;
    Coloca(a, 150, 150), Coloca(b, 100, 150), Coloca(barra, 300, 250), Coloca(suelto, 500, 60), Coloca(fuera, 420, 150);
    for (Bicho* e : {&a, &b, &barra, &suelto, &fuera}) e->poligono = e->pos[0] < 300 ? suelo : otro;
    RegistraBichos(mundo, {&barra, &suelto, &fuera});
    // SUELTO is not seen, so no grid lists it; FUERA leaves the world's list after the refill.
    for (Bicho* e : {&a, &b, &barra, &fuera}) mundo.AddBichoAListas(e, LISTA_VISI);
    mundo.AplicaColas();
    Mundo::EncolaBaja(&fuera, mundo.bichos);
    mundo.bichos.Aplica();
    mundo.RellenaRejillasBichos();
    // A walked 30 on since, into the cell next to the one it was listed in.
    a.pos[1] = 120;
    ASSERT_TRUE(mundo.RejillasAlDia());
    const struct {
        const char* que;
        float ox, oy, vx, vy, fraccion;
    } casos[] = {
        {"toward A, which moved", 100, 120, 76, 0, 0.5f},
        {"across the bar, its middle 120 to the side", 420, 150, 0, 200, 0.475f},
        {"toward the unseen body", 450, 60, 76, 0, 0.5f},
        {"through where the body off the list stands", 380, 150, 80, 0, 1},
        {"clear of all", 100, 40, 200, 0, 1},
        {"starting inside A", 150, 118, 2, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const float o[3] = {c.ox, c.oy, 0}, v[2] = {c.vx, c.vy};
        EXPECT_NEAR(m.FraccionLibreDesde(o, v), c.fraccion, 1e-5f);
        EXPECT_EQ(m.FraccionLibreDesde(o, v), m.FraccionLibreMundo(o, v));
    }
    // A change of the world's list leaves the grids behind: the whole list is walked again, and a
    // body new to it is met where the one off it stands.
    Bicho nuevo{"NUEVO"};
    nuevo.volumen = &cilFuera;
    Coloca(nuevo, 420, 150);
    nuevo.poligono = otro;
    RegistraBichos(mundo, {&nuevo});
    EXPECT_FALSE(mundo.RejillasAlDia());
    const float o[3] = {380, 150, 0}, v[2] = {80, 0};
    EXPECT_NEAR(m.FraccionLibreDesde(o, v), 0.35f, 1e-5f);
    mundo.RellenaRejillasBichos();
    EXPECT_TRUE(mundo.RejillasAlDia());
    mundo.VaciaRejillasBichos();
    EXPECT_FALSE(mundo.RejillasAlDia());
    for (Bicho* e : {&a, &b, &barra, &fuera}) mundo.QuitaBichoDeListas(e, LISTA_VISI);
    QuitaBicho(mundo, &nuevo);
    QuitaBicho(mundo, &suelto);
    QuitaBicho(mundo, &barra);
    for (Bicho* e : {&barra, &suelto, &fuera, &nuevo}) e->volumen = nullptr;
    mundo.tablaSectores = nullptr;
}

TEST_F(ObstaculosPeaton, DosEnUnPuntoSeSeparanPorSusNombres) {
    struct Caso {
        const char* nombre;
        double grados;
    } casos[] = {{"", 0}, {nullptr, 0}, {"A", 65 * 13 % 360}, {"SEGUNDO", 7 * 83 * 13 % 360}, {"\xff", 255 * 13 % 360}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre ? c.nombre : "(null)");
        EXPECT_EQ(MotorPeaton::DireccionNombre(c.nombre), GradosAAnguloMotor(c.grados));
    }
    // B ("SEGUNDO", 7 * 83 * 13 = 353 degrees) and A ("PRIMERO", 7 * 80 * 13 = 80 degrees) on one point part.
    Coloca(a, 150, 150);
    Coloca(b, 150, 150);
    a.poligono = b.poligono = suelo;
    MotorPeaton ma;
    ASSERT_EQ(ma.SetBicho(&a), 0);
    ASSERT_TRUE(m.ApartaPorNombre());
    ASSERT_TRUE(ma.ApartaPorNombre());
    EXPECT_NEAR(std::hypot(b.pos[0] - 150, b.pos[1] - 150), 1, 1e-4);
    EXPECT_NEAR(b.pos[0], 150 + std::cos(353 * M_PI / 180), 1e-4);
    EXPECT_NEAR(b.pos[1], 150 + std::sin(353 * M_PI / 180), 1e-4);
    EXPECT_NEAR(a.pos[0], 150 + std::cos(80 * M_PI / 180), 1e-4);
    EXPECT_EQ(b.poligono, suelo);
    // Across a polygon edge the owner takes the polygon there; off the floor it stays.
    Coloca(b, 299.8f, 150);
    b.poligono = suelo;
    b.SetNombreToken("Q"); // 81 * 13 = 1053 = 333 degrees: toward +x
    ASSERT_TRUE(m.ApartaPorNombre());
    EXPECT_EQ(b.poligono, otro);
    Coloca(b, 599.5f, 150);
    b.poligono = otro;
    EXPECT_FALSE(m.ApartaPorNombre());
    EXPECT_FLOAT_EQ(b.pos[0], 599.5f);
    ma.Release();
}
