// The mission's map zones read from "ZONAS" over two sectors, and the escape zones over them.
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/ListaZonasMapa.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

namespace {

// Two sectors with the same zone names: in each, polygon 0 lies in A, polygon 1 in A and B.
const char* const kFuente = "ZONA A\nZONA B\nV 0 0\nV 100 0\nV 200 0\nV 0 100\nV 100 100\nV 200 100\n"
                            "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE ZONAS A\n"
                            "POLIGONO 1 2 5 4 ALTURA 0 FLAGS TRANSITABLE ZONAS A,B\n";

// Two sectors are built from the same source, so UNO and DOS have equal zone names and bits and
// can be told apart by sector alone. The tests fill zonas through Carga and look polygons up by
// sector and index.
class ZonasMapa : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        CargadorSectores cargador;
        ASSERT_EQ(cargador.Init(2), 0);
        const std::vector<uint8_t> datos = BytesSector(kFuente);
        ASSERT_FALSE(datos.empty());
        ASSERT_EQ(cargador.LoadSECDatos("DATA\\UNO.SEC", datos.data(), datos.size(), 0), 0);
        // The last argument is the sector index. It has to agree with the order of
        // nombresEscenarios below, since .ESC DOS is expected to resolve to sector 1.
        ASSERT_EQ(cargador.LoadSECDatos("DATA\\DOS.SEC", datos.data(), datos.size(), 1), 0);
        cargador.Finaliza(cargador.GetTabla());
        // The finished table passes from the loader to the fixture, which owns it from here on;
        // the world gets a plain pointer.
        tabla = cargador.SacaTabla();
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"UNO", "DOS"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        g_Mundo = anterior;
        // The table is the fixture's, so the world drops its pointer before the members are
        // destroyed.
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    PoligonoSuelo* Poligono(int32_t sector, int32_t i) { return tabla->GetSector(sector)->GetPoligono(i); }
    // Gives back the result of Load: 0 for a good list, 1 when a zone in it is bad.
    int Carga(const std::string& texto) { return zonas.Load(Nodo(texto.c_str())); }

    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
    ListaZonasMapa zonas;
};

} // namespace

TEST_F(ZonasMapa, ConsultasPorNombrePartesYPoligonos) {
    // Zones are numbered in the order of the text: 0 Muelle, 1 MUELLE, 2 VACIA, 3 SOLO_B.
    ASSERT_EQ(Carga("( [ .NOMBRE Muelle .LISTA_MAPZON ( [ .ESC UNO .ZON A ] ) ]"
                    "  [ .NOMBRE MUELLE .LISTA_MAPZON ( [ .ESC DOS .ZON A ] ) ]"
                    "  [ .NOMBRE VACIA ]"
                    "  [ .NOMBRE SOLO_B .LISTA_MAPZON ( [ .ESC UNO .ZON B ] [ .ESC DOS .ZON B ] ) ] )"),
              0);
    ASSERT_TRUE(zonas.IsCargada());
    // The first two names differ only in case and the lookup ignores case, so the first one wins
    // and zone 1 cannot be reached by name.
    for (const char* n : {"Muelle", "MUELLE", "mUeLlE"}) EXPECT_EQ(zonas.FindZona(n), 0) << n;
    EXPECT_EQ(zonas.FindZona("OTRA"), -1);
    // Index 4 is one past the last zone: a loaded list answers with a placeholder name, not null.
    EXPECT_STREQ(zonas.GetNombreZona(4), "DESCONOCIDA");
    EXPECT_EQ(zonas.GetNumPartes(2), 0u);
    EXPECT_EQ(zonas.GetNumPartes(3), 2u);
    EXPECT_EQ(zonas.GetSectorParte(3, 1), 1);
    // The second part of SOLO_B is zone B of DOS: sector 1, and zone 1 because A is declared
    // before B. Part 2 does not exist.
    EXPECT_EQ(zonas.GetZonaParte(3, 1), 1);
    EXPECT_EQ(zonas.GetZonaParte(3, 2), -1);

    // Zone 1 names sector DOS's zone A: sector UNO's polygons carry the bit but are not inside.
    EXPECT_TRUE(zonas.ContienePoligono(Poligono(0, 0), 0));
    EXPECT_FALSE(zonas.ContienePoligono(Poligono(0, 0), 1));
    EXPECT_TRUE(zonas.ContienePoligono(Poligono(1, 0), 1));
    EXPECT_FALSE(zonas.ContienePoligono(Poligono(0, 0), 2)); // a zone without parts holds nothing
    EXPECT_FALSE(zonas.ContienePoligono(nullptr, 0));
    EXPECT_FALSE(zonas.ContienePoligono(Poligono(0, 0), 9));

    // Polygon 1 of UNO lies in zones 0 and 3.
    EXPECT_EQ(zonas.FindZonaPoligono(Poligono(0, 1), 1), 0);
    EXPECT_EQ(zonas.FindZonaPoligono(Poligono(0, 1), 2), 3);
    EXPECT_EQ(zonas.FindZonaPoligono(Poligono(0, 1), 3), -1);

    Bicho b;
    EXPECT_FALSE(zonas.ContieneBicho(&b, 0)); // standing on no polygon
    b.poligono = Poligono(0, 1);
    EXPECT_TRUE(zonas.ContieneBicho(&b, 3));
    EXPECT_FALSE(zonas.ContieneBicho(nullptr, 3));
}

TEST_F(ZonasMapa, UnaZonaMalaDejaLaListaSinCargar) {
    // In order: no zone name, a part without scenario, a part without zone, an unknown scenario,
    // an unknown zone.
    const char* casos[] = {
        "( [ .LISTA_MAPZON ( [ .ESC UNO .ZON A ] ) ] )",
        "( [ .NOMBRE X .LISTA_MAPZON ( [ .ZON A ] ) ] )",
        "( [ .NOMBRE X .LISTA_MAPZON ( [ .ESC UNO ] ) ] )",
        "( [ .NOMBRE X .LISTA_MAPZON ( [ .ESC TRES .ZON A ] ) ] )",
        "( [ .NOMBRE X .LISTA_MAPZON ( [ .ESC UNO .ZON C ] ) ] )",
    };
    for (const char* c : casos) {
        SCOPED_TRACE(c);
        // Adding 1 skips the opening bracket of the case, whose zone then follows BUENA in one
        // list. A single bad zone must discard the good one before it too.
        EXPECT_EQ(Carga(std::string("( [ .NOMBRE BUENA ] ") + (c + 1)), 1);
        EXPECT_FALSE(zonas.IsCargada());
        EXPECT_EQ(zonas.FindZona("BUENA"), -1);
        // With no list loaded the name is null, unlike the placeholder given for a bad index in a
        // loaded list.
        EXPECT_EQ(zonas.GetNombreZona(0), nullptr);
        EXPECT_EQ(zonas.FindZonaPoligono(Poligono(0, 0), 1), -1);
    }
    // A missing node is no error: it gives an empty list.
    EXPECT_EQ(zonas.Load(nullptr), 0);
    EXPECT_EQ(zonas.GetNumZonas(), 0u);
}

TEST_F(ZonasMapa, RegistrosMarcasYZonasDeHuida) {
    ASSERT_EQ(Carga("( [ .NOMBRE P ] [ .NOMBRE Q ] [ .NOMBRE R ] [ .NOMBRE S .LISTA_MAPZON ( [ .ESC UNO .ZON A ] ) ]"
                    "  [ .NOMBRE T .LISTA_MAPZON ( [ .ESC UNO .ZON B ] ) ] )"),
              0);
    Bicho a, b;
    zonas.AddBichoZona(3, &a);
    zonas.AddBichoZona(3, &b);
    // The same character may be registered twice: a, b, a makes three entries, and one removal of
    // a takes out one of them. Zone 7 is past the five loaded, so adding to it has no effect.
    zonas.AddBichoZona(3, &a);
    zonas.AddBichoZona(7, &a);
    ASSERT_NE(zonas.GetListaZona(3), nullptr);
    EXPECT_EQ(zonas.GetListaZona(3)->GetNumElementos(), 3);
    zonas.QuitaBichoZona(3, &a);
    EXPECT_EQ(zonas.GetListaZona(3)->GetNumElementos(), 2);
    EXPECT_EQ(zonas.GetListaZona(7), nullptr);

    EXPECT_FALSE(zonas.TieneMarcaA(3));
    // Marks are read from the sector's own zone through the parts of the map zone: raising
    // contador2 on zone A of UNO sets mark B of zone 3 and leaves mark A unset.
    tabla->GetSector(0)->GetZonaPorNombre("A")->contador2 = 2;
    EXPECT_FALSE(zonas.TieneMarcaA(3));
    EXPECT_TRUE(zonas.TieneMarcaB(3));
    EXPECT_FALSE(zonas.TieneMarcaB(9));

    bool noEncontrado = false;
    EXPECT_EQ(GetTipoListaZona("huida", &noEncontrado), 0);
    EXPECT_FALSE(noEncontrado);
    // An unknown name gives -1 and also sets the flag.
    EXPECT_EQ(GetTipoListaZona("FUGA", &noEncontrado), -1);
    EXPECT_TRUE(noEncontrado);
    EXPECT_STREQ(GetNombreTipoListaZona(3), "DESCONOCIDO");

    ListaZonasHuida huida;
    // A pair joins a map zone to a type. Polygon 1 of UNO lies in both zone 3 (through A) and zone
    // 4 (through B), so it keeps type 0 until both pairs are gone.
    huida.AddPar(3, 0);
    huida.AddPar(4, 0);
    PoligonoSuelo* enB = Poligono(0, 1);
    EXPECT_TRUE(huida.TestTipo(zonas, enB, 0));
    EXPECT_FALSE(huida.TestTipo(zonas, enB, 1));
    huida.QuitaPar(4);
    EXPECT_TRUE(huida.TestTipo(zonas, enB, 0)); // still in zone 3 through A
    huida.QuitaPar(3);
    EXPECT_FALSE(huida.TestTipo(zonas, enB, 0));
}

TEST_F(ZonasMapa, UnBichoEstaEnLaZonaDeSuPoligono) {
    Mision mision;
    ASSERT_EQ(mision.Load(Nodo("[ .ZONAS ( [ .NOMBRE UNO_A .LISTA_MAPZON ( [ .ESC UNO .ZON A ] ) ]"
                               "  [ .NOMBRE UNO_B .LISTA_MAPZON ( [ .ESC UNO .ZON B ] ) ] ) ]")),
              0);
    Bicho b("B");
    EXPECT_FALSE(b.IsEnZonaMapa(0)); // no mission
    mundo.mision = &mision;
    struct Caso {
        int32_t sector, poligono;
        uint32_t zona;
        bool dentro;
    } casos[] = {{0, 0, 0, true}, {0, 0, 1, false}, {0, 1, 1, true}, {1, 1, 0, false}, {0, 0, 2, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.sector << "/" << c.poligono << " zona " << c.zona);
        b.poligono = Poligono(c.sector, c.poligono);
        EXPECT_EQ(b.IsEnZonaMapa(c.zona), c.dentro);
    }
    b.poligono = nullptr;
    EXPECT_FALSE(b.IsEnZonaMapa(0));
    // The mission is a local of this test and dies before the world does.
    mundo.mision = nullptr;
}
