// The free-position search: candidate order, height, ground kinds, obstacles by collision type,
// the shore search and the spiral search near a point.
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Dry land west of x 0, a shallow strip up to x 40 and deep water beyond, all at height 0.
const char* const kCosta = "VERSION 0\n"
                           "V -400 -200\nV 0 -200\nV 0 200\nV -400 200\n"
                           "V 40 -200\nV 40 200\nV 400 -200\nV 400 200\n"
                           "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                           "POLIGONO 1 4 5 2 ALTURA 0 SUELO 3 FLAGS TRANSITABLE\n"
                           "POLIGONO 4 6 7 5 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n";

constexpr uint32_t kGrado = 11930465; // a tenth of the 10-degree step, rounded down

// The fixture puts its own world in g_Mundo for the length of a test and then restores the
// previous one. The world's obstacle list holds plain pointers, while the fixture's vectors own
// the entities and their cylinders.
class PosicionLibre : public testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        t = CargaFuenteSector(kCosta);
        ASSERT_TRUE(t);
        mundo.tablaSectores = t.get();
        sector = t->GetSector(0);
        // The second value is the radius, as in Obstaculo, so the object reaches 2 units from its
        // centre. The distances in the tests below count on it.
        objetoVol.Set(10, 2);
        objeto.tipoColision = 4;
    }
    void TearDown() override {
        // The world's list is emptied before the entities it points to are destroyed, and these
        // drop their volumes first because the volumes belong to another vector.
        mundo.obstaculos.Vacia();
        for (auto& o : obstaculos) o->volumen = nullptr;
        obstaculos.clear();
        // The table belongs to t, which is declared after the world and so is destroyed before it.
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
    void Coloca(Bicho& b, float x, float y) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        // The polygon is looked up from x and y, so the point must lie on the sector's ground. A
        // failed ASSERT leaves only this helper, not the test that called it.
        b.poligono = sector->FindPoligono(x, y);
        ASSERT_TRUE(b.poligono);
    }
    // An obstacle cylinder of the radius at (x, y), listed in the world.
    Bicho* Obstaculo(float x, float y, float radio, uint32_t tipoColision = 0) {
        // Each obstacle and its cylinder live on the heap, so the raw pointers taken here stay
        // valid when the vectors grow.
        obstaculos.push_back(std::make_unique<Bicho>("OBSTACULO"));
        volumenes.push_back(std::make_unique<ColisionCilindro>());
        volumenes.back()->Set(40, radio);
        Bicho* o = obstaculos.back().get();
        o->volumen = volumenes.back().get();
        o->tipoColision = tipoColision;
        Coloca(*o, x, y);
        mundo.obstaculos.Add(o);
        return o;
    }
    static void Direccion(const Bicho& b, float distancia, double grados, float out[2]) {
        out[0] = b.pos[0] + float(distancia * std::cos(grados * 3.14159265358979 / 180));
        out[1] = b.pos[1] + float(distancia * std::sin(grados * 3.14159265358979 / 180));
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> t;
    Sector* sector = nullptr;
    Bicho entidad{"ENTIDAD"}, objeto{"OBJETO"};
    ColisionCilindro objetoVol;
    std::vector<std::unique_ptr<ColisionCilindro>> volumenes;
    std::vector<std::unique_ptr<Bicho>> obstaculos;
};

} // namespace

TEST_F(PosicionLibre, CandidatosAlternanDesdeElInicio) {
    // The candidates go 0, +10, -10, +20, -20 and so on up to +180. With -10 and 20 free, -10 wins
    // as the smaller turn; with 20 and -20 free, the positive side is tried first.
    struct Caso {
        std::vector<int> libres; // degrees from the start
        int esperado;
    } casos[] = {
        {{-10, 20}, -10}, {{20, -20}, 20}, {{180}, 180}, {{-170, 170}, 170}, {{0, 10}, 0},
    };
    Coloca(entidad, -200, 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        mundo.obstaculos.Vacia();
        // These are the 36 directions of the search. Each one not listed as free gets an obstacle
        // on its candidate.
        for (int g = -170; g <= 180; g += 10) {
            bool libre = false;
            for (int l : c.libres) libre |= l == g;
            if (libre) continue;
            float p[2];
            Direccion(entidad, 100, 90 + g, p);
            // An obstacle blocks its own candidate and no other: the radii add up to 3 + 2 = 5,
            // while neighbours 10 degrees apart at distance 100 are about 17.4 units from each
            // other.
            Obstaculo(p[0], p[1], 3);
        }
        float punto[3] = {};
        PoligonoSuelo* pol = nullptr;
        ASSERT_TRUE(
            FindPosicionLibre(&entidad, &objeto, 100, punto, &pol, BUSQUEDA_VALIDO, &objetoVol, false, 90 * kGrado));
        float e[2];
        Direccion(entidad, 100, 90 + c.esperado, e);
        EXPECT_NEAR(punto[0], e[0], 0.01);
        EXPECT_NEAR(punto[1], e[1], 0.01);
        EXPECT_EQ(pol, sector->GetPoligono(0));
    }
}

TEST_F(PosicionLibre, DesnivelMaximoVeinticinco) {
    Coloca(entidad, -200, 0);
    // The limit counts in both directions and 25 itself still passes. The last row repeats 26
    // without the height test, and then it is accepted.
    struct Caso {
        float z;
        bool testAltura, esperado;
    } casos[] = {{25, true, true}, {26, true, false}, {-26, true, false}, {26, false, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.z);
        const float p[3] = {-150, 0, c.z};
        EXPECT_EQ(TestPosicionLibre(&entidad, &objeto, p, sector->GetPoligono(0), 0, BUSQUEDA_VALIDO, &objetoVol,
                                    c.testAltura),
                  c.esperado);
    }
}

TEST_F(PosicionLibre, TipoDeSueloPorClase) {
    // From the land's edge, the start direction points into the shallow strip.
    Coloca(entidad, -20, 0);
    // Direction 0 gives x = -20 + 30 = 10, and the radius 2 keeps the object between 8 and 12,
    // well inside the strip. Only the dry kind refuses it and turns on: 40 degrees still gives x
    // about 3, while 50 gives about -0.7.
    struct Caso {
        int32_t tipo;
        bool enAgua;
    } casos[] = {
        {BUSQUEDA_SECO, false},  {BUSQUEDA_TERRESTRE_ORILLA, true}, {BUSQUEDA_AGUA, true},
        {BUSQUEDA_VALIDO, true}, {BUSQUEDA_TERRESTRE, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        float punto[3] = {};
        PoligonoSuelo* pol = nullptr;
        ASSERT_TRUE(FindPosicionLibre(&entidad, &objeto, 30, punto, &pol, c.tipo, &objetoVol, false, 0));
        ASSERT_TRUE(pol);
        EXPECT_EQ(pol->tipoSuelo == 3, c.enAgua);
        EXPECT_EQ(punto[0] > 0, c.enAgua);
    }
    // The facing replaces the start angle when asked: facing west keeps the spot on land.
    entidad.angulo = 0x80000000u;
    float punto[3] = {};
    PoligonoSuelo* pol = nullptr;
    ASSERT_TRUE(FindPosicionLibre(&entidad, &objeto, 30, punto, &pol, BUSQUEDA_VALIDO, &objetoVol, true, 0));
    // The start angle passed is 0 but is ignored. The facing of half a turn gives -20 - 30 = -50.
    EXPECT_NEAR(punto[0], -50, 0.01);
}

TEST_F(PosicionLibre, SalidasTrasUnFallo) {
    Coloca(entidad, -200, 0);
    const float centinela = 12345;
    // From (-200, 0) at distance 100 no candidate goes east of x = -100, so the water search tries
    // them all in vain and ends on (-300, 0). The other two rows are refused before a candidate is
    // worked out, so the outputs keep what the caller put in them.
    struct Caso {
        int32_t tipo;
        bool conVolumen, tocaSalida;
    } casos[] = {
        {BUSQUEDA_AGUA, true, true},     // the last candidate, +180 degrees, is left in the outputs
        {BUSQUEDA_VALIDO, false, false}, // no volume at all
        {6, true, false},                // no such kind
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        float punto[3] = {centinela, centinela, centinela};
        PoligonoSuelo* pol = nullptr;
        EXPECT_FALSE(FindPosicionLibre(&entidad, &objeto, 100, punto, &pol, c.tipo, c.conVolumen ? &objetoVol : nullptr,
                                       false, 0));
        if (c.tocaSalida) {
            EXPECT_NEAR(punto[0], -300, 0.01);
            EXPECT_NEAR(punto[1], 0, 0.01);
            EXPECT_EQ(pol, sector->GetPoligono(0));
        } else {
            EXPECT_EQ(punto[0], centinela);
            EXPECT_EQ(pol, nullptr);
        }
    }
    const float p[3] = {-150, 0, 0};
    EXPECT_FALSE(TestPosicionLibre(&entidad, &objeto, p, sector->GetPoligono(0), 0, 6, &objetoVol, true));
}

TEST_F(PosicionLibre, ObstaculosPorTipoDeColision) {
    Coloca(entidad, -200, 0);
    // In these rows an obstacle blocks when its type is not higher than the object's: 4 is stopped
    // by 0 and 4 but passes 5 and 7, and 3 passes 4. An obstacle without a volume does not block.
    struct Caso {
        uint32_t tipoObjeto, tipoObstaculo;
        bool conVolumen, bloquea;
    } casos[] = {
        {4, 0, true, true},  {4, 4, true, true}, {4, 5, true, false}, {4, 7, true, false},
        {3, 4, true, false}, {3, 3, true, true}, {6, 6, true, true},  {4, 0, false, false},
    };
    const float p[3] = {-150, 0, 0};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipoObjeto << " " << c.tipoObstaculo);
        mundo.obstaculos.Vacia();
        // The centres are 3 apart and the radii add up to 4, so the cylinders overlap and only the
        // types or a lacking volume can let the object through.
        Bicho* o = Obstaculo(-147, 0, 2, c.tipoObstaculo);
        if (!c.conVolumen) o->volumen = nullptr;
        objeto.tipoColision = c.tipoObjeto;
        // TestColisionMundo answers true when the place is free, hence the negation.
        EXPECT_EQ(TestColisionMundo(&objeto, p, 0, sector, &objetoVol), !c.bloquea);
    }
    // The object never blocks itself, and a far obstacle blocks nothing.
    mundo.obstaculos.Vacia();
    objeto.tipoColision = 4;
    // The call below passes no volume, so the object carries its own. It is taken away again
    // afterwards, since objetoVol is declared after objeto and is destroyed first.
    objeto.volumen = &objetoVol;
    Coloca(objeto, -150, 0);
    mundo.obstaculos.Add(&objeto);
    Obstaculo(-100, 0, 2);
    EXPECT_TRUE(TestColisionMundo(&objeto, p, 0, sector, nullptr));
    mundo.obstaculos.Vacia();
    objeto.volumen = nullptr;
}

TEST_F(PosicionLibre, BuscaOrilla) {
    // From x = -10 the first candidate is at 39 and covers 37 to 41, across the border at 40. From
    // x = -200 no candidate gets past -151. The shore search then still succeeds with its first
    // candidate, unlike the water search, which fails.
    struct Caso {
        float x;
        float esperadoX;
    } casos[] = {
        {-10, 39},    // the start candidate covers shallow and deep water: taken at once
        {-200, -151}, // all dry: the first candidate is kept
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        Coloca(entidad, c.x, 0);
        float punto[3] = {};
        PoligonoSuelo* pol = sector->GetPoligono(2);
        ASSERT_TRUE(FindPosicionLibre(&entidad, &objeto, 49, punto, &pol, BUSQUEDA_ORILLA, &objetoVol, false, 0));
        EXPECT_NEAR(punto[0], c.esperadoX, 0.01);
        EXPECT_NEAR(punto[1], 0, 0.01);
    }
}

TEST_F(PosicionLibre, EspiralYAproximacion) {
    Coloca(entidad, -100, 0);
    // The object's radius is 2. An obstacle of 0.5 needs 2.5 units between centres, so ring 3
    // clears it, at x = -200 + 3. One of 1.5 needs 3.5, more than the last ring gives.
    struct Caso {
        float radioObstaculo; // at the target; 0 for none
        bool hallado;
        float lugarX;
    } casos[] = {
        {0, true, -200},    // the target itself is free
        {0.5f, true, -197}, // rings 1 and 2 collide, the first direction of ring 3 is free
        {1.5f, false, 0},   // the spiral stops before ring 4
    };
    const float destino[3] = {-200, 0, 0};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.radioObstaculo);
        mundo.obstaculos.Vacia();
        if (c.radioObstaculo > 0) Obstaculo(-200, 0, c.radioObstaculo);
        float aprox[3] = {}, lugar[3] = {};
        // The outputs start with values that would be wrong as answers, so the checks below prove
        // that the search wrote them: polygon 0 when it succeeds and null when it does not.
        PoligonoSuelo* polAprox = sector->GetPoligono(1);
        PoligonoSuelo* polLugar = sector->GetPoligono(1);
        uint32_t angulo = 1;
        bool r = FindPosicionLibreRadio(&entidad, 2, 0, destino, sector->GetPoligono(0), BUSQUEDA_SECO, aprox,
                                        &polAprox, &angulo, lugar, &polLugar, 3);
        ASSERT_EQ(r, c.hallado);
        if (!r) {
            EXPECT_EQ(polAprox, nullptr);
            EXPECT_EQ(polLugar, nullptr);
            continue;
        }
        EXPECT_NEAR(lugar[0], c.lugarX, 0.01);
        EXPECT_EQ(polLugar, sector->GetPoligono(0));
        // Approached from the entity's side at its radius (none) plus 2 plus 3, facing the place.
        EXPECT_NEAR(aprox[0], c.lugarX + 5, 0.01);
        EXPECT_NEAR(aprox[1], 0, 0.01);
        EXPECT_EQ(polAprox, sector->GetPoligono(0));
        // The place lies due west of the approach point, which is half a turn. The tolerance of
        // 2e5 units is about 0.017 degrees.
        EXPECT_NEAR(double(angulo), double(0x80000000u), 2e5);
    }
    // A target on ground the kind refuses fails at once.
    float aprox[3] = {};
    PoligonoSuelo* polAprox = sector->GetPoligono(0);
    // The angle and the final place are optional outputs and may be null.
    EXPECT_FALSE(FindPosicionLibreRadio(&entidad, 2, 0, destino, sector->GetPoligono(0), BUSQUEDA_AGUA, aprox,
                                        &polAprox, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(polAprox, nullptr);
    // An object without a volume leaves everything untouched.
    polAprox = sector->GetPoligono(1);
    EXPECT_FALSE(FindPosicionLibreVolumen(&entidad, &objeto, 0, destino, sector->GetPoligono(0), BUSQUEDA_SECO, aprox,
                                          &polAprox, nullptr, nullptr, nullptr, 0));
    // A failure therefore has two outcomes for the caller: a search that ran clears the polygon,
    // while one that lacked a volume leaves the old pointer there. Only the returned value tells
    // them apart from a success.
    EXPECT_EQ(polAprox, sector->GetPoligono(1));
}
