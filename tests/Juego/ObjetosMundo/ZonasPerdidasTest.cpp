// Lost zones found by a polygon's zone bits, disguise points turned once per use, and sibling
// transfers told of each other, over two sectors that share their zone names.
#include "Juego/Geometria/SectoresFuente.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/PuntosHuidaDisimulo.h"
#include "Juego/ObjetosMundo/TransfersHermanos.h"
#include "Juego/ObjetosMundo/ZonasPerdidas.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// In each sector polygon 0 lies in A, polygon 1 in A and B.
const char* const kFuenteZonasPerdidas = "ZONA A\nZONA B\nV 0 0\nV 100 0\nV 200 0\nV 0 100\nV 100 100\nV 200 100\n"
                                         "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE ZONAS A\n"
                                         "POLIGONO 1 2 5 4 ALTURA 0 FLAGS TRANSITABLE ZONAS A,B\n";

// Records the sibling events it is told, with their data.
class OyenteHermanos : public Compor {
public:
    // The parameter is stored raw, so a test can compare it with the address of the entity it
    // should carry.
    void Mensaje(int32_t evento, intptr_t parametro) override { eventos.emplace_back(evento, parametro); }
    std::vector<std::pair<int32_t, intptr_t>> eventos;
};

// Builds one world over two sectors loaded from identical bytes, so a zone name exists in both and
// only the scenario tells the two apart. The world is a member, and g_Mundo points at it while a
// test runs.
class ZonasPerdidasPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        CargadorSectores cargador;
        ASSERT_EQ(cargador.Init(2), 0);
        const std::vector<uint8_t> datos = BytesSector(kFuenteZonasPerdidas);
        ASSERT_FALSE(datos.empty());
        ASSERT_EQ(cargador.LoadSECDatos("DATA\\UNO.SEC", datos.data(), datos.size(), 0), 0);
        ASSERT_EQ(cargador.LoadSECDatos("DATA\\DOS.SEC", datos.data(), datos.size(), 1), 0);
        // The table is finished while the loader still holds it; SacaTabla then hands it to the
        // fixture, which keeps it for the whole test.
        cargador.Finaliza(cargador.GetTabla());
        tabla = cargador.SacaTabla();
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        // A name's place in this list is its sector number: UNO is 0 and DOS is 1.
        mundo.nombresEscenarios = {"UNO", "DOS"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        // The entities are taken off the list while this world is still the global one; the former
        // world comes back afterwards.
        VaciaBichos(mundo);
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    PoligonoSuelo* Poligono(int32_t sector, int32_t i) { return tabla->GetSector(sector)->GetPoligono(i); }

    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
};

} // namespace

TEST_F(ZonasPerdidasPrueba, LaUltimaZonaQueCasaDaSuNumero) {
    ZonasPerdidas z;
    // An entry's place in the list is its number, from 0 to 4. The second entry writes its
    // scenario in lower case and must still resolve to UNO.
    ASSERT_EQ(z.Load(Nodo("( [ .ZONA A .ESC UNO .PUNTOS ( ( 1 2 3 ) ( 4 5 6 ) ) ]"
                          "  [ .ZONA B .ESC uno .PUNTOS ( ( 7 8 9 ) ) ]"
                          "  [ .ZONA A .ESC NINGUNO .PUNTOS ( ( 0 0 0 ) ) ]"
                          "  [ .ZONA NINGUNA .ESC DOS ]"
                          "  [ .ZONA B .ESC DOS ] )")),
              0);
    EXPECT_TRUE(z.IsCargado());
    ASSERT_EQ(z.GetNumZonas(), 5);
    // An unknown scenario or zone reads -1, yet the entry keeps its place. If it were dropped, B
    // of DOS would not be number 4.
    EXPECT_EQ(z.GetEntrada(2)->escenario, -1);
    EXPECT_EQ(z.GetEntrada(3)->zona, -1);
    EXPECT_EQ(z.GetEntrada(3)->GetNumPuntos(), 0);

    struct Caso {
        int32_t sector, poligono;
        bool hallada;
        int32_t numero;
    };
    const Caso casos[] = {
        {0, 0, true, 0},  // only A holds it
        {0, 1, true, 1},  // A and B both hold it: the later entry
        {1, 0, false, 0}, // DOS's A is not listed; its unknown zone never matches
        {1, 1, true, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.sector << "/" << c.poligono);
        // The start value is no valid number, so a miss that wrote to the result would show.
        int32_t numero = -7;
        EXPECT_EQ(z.FindZonaPoligono(Poligono(c.sector, c.poligono), numero), c.hallada);
        EXPECT_EQ(numero, c.hallada ? c.numero : -7);
    }
    int32_t numero = -7;
    EXPECT_FALSE(z.FindZonaPoligono(nullptr, numero));

    ASSERT_NE(z.GetZona(0, 1), nullptr);
    // Entry 0 has two points; point 1 is ( 4 5 6 ), whose third coordinate is 6. Point 2 of that
    // entry and zone 9 lie past the end and give null.
    EXPECT_FLOAT_EQ(z.GetZona(0, 1)[2], 6.0f);
    EXPECT_EQ(z.GetZona(0, 2), nullptr);
    EXPECT_EQ(z.GetZona(9, 0), nullptr);

    // A second read starts over.
    ASSERT_EQ(z.Load(Nodo("( )")), 0);
    EXPECT_EQ(z.GetNumZonas(), 0);
    EXPECT_FALSE(z.FindZonaPoligono(Poligono(0, 1), numero));
}

TEST_F(ZonasPerdidasPrueba, PuntosDeDisimuloGiranUnPuesto) {
    PuntosHuidaDisimulo p;
    EXPECT_EQ(p.Load(nullptr), 1);
    EXPECT_FALSE(p.IsCargado());
    // Each point is matched to the polygon beneath it in its own scenario: x 50 falls in polygon
    // 0, which spans 0 to 100, and x 150 in polygon 1, which spans 100 to 200. Points that find no
    // polygon stay in the list with a null one.
    ASSERT_EQ(p.Load(Nodo("( [ .XYZ ( 50 50 0 ) .ESC UNO ] [ .XYZ ( 150 50 0 ) .ESC dos ]"
                          "  [ .XYZ ( 50 50 0 ) .ESC NINGUNO ] [ .XYZ ( 5000 50 0 ) .ESC UNO ] [ ] )")),
              0);
    EXPECT_TRUE(p.IsCargado());
    ASSERT_EQ(p.GetPuntos().size(), 5u);
    EXPECT_EQ(p.GetPuntos()[0].poligono, Poligono(0, 0));
    EXPECT_EQ(p.GetPuntos()[1].poligono, Poligono(1, 1));
    EXPECT_EQ(p.GetPuntos()[2].poligono, nullptr) << "unknown scenario";
    EXPECT_EQ(p.GetPuntos()[3].poligono, nullptr) << "nothing under the point";
    EXPECT_EQ(p.GetPuntos()[4].poligono, nullptr) << "no scenario";
    EXPECT_FLOAT_EQ(p.GetPuntos()[4].pos[0], 0.0f);

    // Each point in the lists below has its own x, so the x values alone show the order.
    auto Orden = [](const PuntosHuidaDisimulo& l) {
        std::vector<float> x;
        for (const PuntoDisimulo& q : l.GetPuntos()) x.push_back(q.pos[0]);
        return x;
    };
    PuntosHuidaDisimulo abc;
    ASSERT_EQ(abc.Load(Nodo("( [ .XYZ ( 1 0 0 ) ] [ .XYZ ( 2 0 0 ) ] [ .XYZ ( 3 0 0 ) ] )")), 0);
    // One turn moves the last point to the front and shifts the others back by one: 1 2 3 becomes
    // 3 1 2, then 2 3 1.
    abc.Rota();
    EXPECT_EQ(Orden(abc), (std::vector<float>{3, 1, 2}));
    abc.Rota();
    EXPECT_EQ(Orden(abc), (std::vector<float>{2, 3, 1}));

    PuntosHuidaDisimulo uno;
    ASSERT_EQ(uno.Load(Nodo("( [ .XYZ ( 1 0 0 ) ] )")), 0);
    uno.Rota();
    EXPECT_EQ(Orden(uno), (std::vector<float>{1}));

    abc.Reset();
    EXPECT_FALSE(abc.IsCargado());
    EXPECT_TRUE(abc.GetPuntos().empty());
}

TEST_F(ZonasPerdidasPrueba, HermanosSeAvisanEnLosDosSentidos) {
    Bicho a, b, c;
    OyenteHermanos oa, ob, oc;
    a.SetNombreToken("BOTE_A");
    b.SetNombreToken("BOTE_B");
    c.SetNombreToken("BOTE_C");
    a.compor = &oa;
    b.compor = &ob;
    c.compor = &oc;
    RegistraBichos(mundo, {&a, &b, &c});

    TransfersHermanos t;
    EXPECT_EQ(t.Load(nullptr), 1);
    EXPECT_FALSE(t.IsActivo());
    // Only the third pair names two registered entities, and it does so across a difference in
    // case. The others miss the second name, miss the first, or hold a single name, so one link is
    // counted.
    ASSERT_EQ(t.Load(Nodo("( ( BOTE_C NADIE ) ( NADIE BOTE_A ) ( bote_a BOTE_B ) ( BOTE_C ) )")), 0);
    EXPECT_TRUE(t.IsActivo());
    EXPECT_EQ(t.GetNumEnlazados(), 1);
    ASSERT_EQ(oa.eventos.size(), 1u);
    // Each sibling gets one event carrying the other's address: a is told of b, and b of a.
    EXPECT_EQ(oa.eventos[0], std::make_pair(TransfersHermanos::kEventoHermano, reinterpret_cast<intptr_t>(&b)));
    ASSERT_EQ(ob.eventos.size(), 1u);
    EXPECT_EQ(ob.eventos[0], std::make_pair(int32_t(77), reinterpret_cast<intptr_t>(&a)));
    EXPECT_TRUE(oc.eventos.empty()) << "a pair naming a missing entity links nothing";
    VaciaBichos(mundo);
    // The listeners were declared after the entities and so are destroyed before them; clearing
    // the pointers keeps the entities from holding dead ones.
    a.compor = b.compor = c.compor = nullptr;
}
