// Screen pages: what lies under the mouse, the memory counters and the pages owned by others.
#include "Desarrollo/ManejadoresTrazas.h"
#include "Desarrollo/TablaTrazas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "comun/LienzoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Compares the text builders behind the debug pages with exact expected strings, then draws
// several pages on a canvas in memory and looks at its pixels. The text tests fill a struct,
// polygon or edge by hand and either compare the whole result or search it for fragments with this
// helper. Tests that need real polygons and edges take them from a fixture with a small sector
// table. The drawing tests share the global PosicionesTextoTrazas, indexed by page id, so they
// write the entries they depend on before drawing.
bool ContieneTrazasCursor(const std::string& s, const std::string& parte) { return s.find(parte) != std::string::npos; }

TEST(TrazasCursorTest, SinPoligonoQuedanLosTextosIniciales) {
    InfoCursorMundo i;
    // In the expected strings the marker is a tab plus three digits, and the value follows with no
    // space: "\t9901.500000" is the marker "\t990" and then 1.500000. With no polygon set, both
    // hash cells stay at (-1,-1) even though the position has coordinates.
    i.mapa[0] = 1.5f, i.mundo[2] = -2;
    const std::string s = TextoInfoCursorMundo(i);
    for (const char* parte :
         {"\t090Mapa:  \t9901.500000, 0.000000 \n", " -2.000000\n", "\t090Bicho \t990NULL\n", "\t090Dummy \t990NULL\n",
          "\t090Sector: \t990Null\t090 GrupoTramos: \t990\n", "\t090Terreno Sector: \t990\n",
          "\t090BichosEsquiv: \t990\n", "\t090Pared: \t990NULL\n", "\t090Area: \t990NULL\n",
          "Celda Hash Bichos (-1,-1)\n", "Celda Hash Bichos Visibles(-1,-1)\n"})
        EXPECT_TRUE(ContieneTrazasCursor(s, parte)) << parte << " in " << s;
}

TEST(TrazasCursorTest, NombresDeFlagsEnSuOrden) {
    // Bit 0 chooses between TRANSIT and NO_TRANSIT, so one of them is printed even for a mask of
    // 0. The fourth case sets bits 2, 18, 26 and 28, which add no name at all.
    struct Caso {
        uint32_t flags;
        const char* texto;
    } casos[] = {
        {0, " NO_TRANSIT."},
        {1u | (1u << 6), " TRANSIT. NO_PERM_EXPL. OCLUSOR EXPLO."},
        {2u | (1u << 17) | (1u << 29), " NO_TRANSIT. PROX-INTRANS. OCLUSOR. FUERA_MAPA."},
        {(1u << 2) | (1u << 18) | (1u << 26) | (1u << 28), " NO_TRANSIT."},
        {(1u << 31) | (1u << 22) | (1u << 7), " NO_TRANSIT. RALENTIZA. HAY BICHOS ESQUIV. COLCHONETA."},
    };
    for (const Caso& c : casos) EXPECT_EQ(TextoFlagsPoligonoTraza(c.flags), c.texto) << std::hex << c.flags;
}

TEST(TrazasCursorTest, TipoDeSueloYTerreno) {
    // The two halves fall back separately: {7, 3} has an unknown ground type but still names its
    // terrain, and {2, 16} is the reverse. Terrain 15 still has a name and 16 does not, which pins
    // the end of that range.
    struct Caso {
        uint8_t tipo, terreno;
        const char* texto;
    } casos[] = {
        {0, 0, "TIERRA (TERRENOGRAFICO_TIERRA)"},
        {4, 15, "SUBMARINO (TERRENOGRAFICO_GRAVILLA)"},
        {7, 3, "DESCONOCIDO (actualizar TRAZAS) (TERRENOGRAFICO_ADOQUINES)"},
        {2, 16, "AGUA (TERRENOGRAFICO_DESCONOCIDO, actualizar TRAZAS)"},
        {255, 255, "DESCONOCIDO (actualizar TRAZAS) (TERRENOGRAFICO_DESCONOCIDO, actualizar TRAZAS)"},
    };
    for (const Caso& c : casos) EXPECT_EQ(TextoTerrenoTraza(c.tipo, c.terreno), c.texto);
}

class TrazasCursorSectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test goes on to use s_ while
        // it is null.
        ASSERT_EQ(InstalaSectoresPrueba(tabla_, {{3, 1, 4}}), 0);
        s_ = tabla_.GetSector(0);
    }
    TablaSectores tabla_;
    Sector* s_ = nullptr;
};

TEST_F(TrazasCursorSectorTest, TextoDeLaPared) {
    AristaPoligono& e = s_->GetPoligono(0)->aristas[0];
    e.vecino = s_->GetPoligono(1);
    e.cadena = 5;
    // Three flag bits give the three words at the end of the text, and the height 2.5 is printed
    // with three decimals.
    e.flags = (1u << 19) | 1u | (1u << 21);
    EXPECT_EQ(TextoParedTraza(&e, 2.5f), " 0->1 (G:5, Z = 2.500) ENCARAMABLE ESCALABLE GOLPEABLE ");
    AristaPoligono& f = s_->GetPoligono(2)->aristas[1];
    // Bit 16 alone brings in the ladder clause. The name comes from the escala pointer, so the
    // flag without a pointer prints the warning text, and the same edge prints ESCALA_1 once the
    // pointer is set.
    f.flags = 1u << 16;
    // The literal is split after \xA1 because the E of ESTO is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    EXPECT_EQ(TextoParedTraza(&f, 0), " 2->(null) (G:-1)\t090 Escala:\t990NULL. \xC2\xA1"
                                      "ESTO NO DEBERIA PASAR!");
    Bicho escala("ESCALA_1");
    f.escala = &escala;
    EXPECT_EQ(TextoParedTraza(&f, 0), " 2->(null) (G:-1)\t090 Escala:\t990ESCALA_1");
    // An edge outside any polygon prints -1 as its own side, while a null edge gives just "NULL".
    AristaPoligono suelta;
    EXPECT_EQ(TextoParedTraza(&suelta, 0), " -1->(null) (G:-1)");
    EXPECT_EQ(TextoParedTraza(nullptr, 0), "NULL");
}

TEST(TrazasCursorTest, ElTextoAcotadoNoPartePorDentroUnCaracter) {
    // The limit counts bytes, not characters. From 250 there is room for 5, so "abcdefgh" is cut
    // to "abcde". From 253 there is room for 2: x takes one, the two-byte character needs two, and
    // the copy stops there, so y is not added although it would fit.
    struct Caso {
        size_t previo;
        const char* anadido;
        std::string esperado;
    } casos[] = {
        {250, "abcdefgh", "abcde"},
        {253, "x\xC2\xA1y", "x"},         // the two-byte character would not fit whole
        {252, "x\xC2\xA1y", "x\xC2\xA1"}, // it fits exactly
        {255, "z", ""},
        {10, nullptr, ""},
    };
    for (const Caso& c : casos) {
        std::string s(c.previo, '.');
        AnadeAcotado(s, c.anadido, 255);
        // When nothing was added, previo equals the length of the string, which substr accepts and
        // answers with an empty string.
        EXPECT_EQ(s.substr(c.previo), c.esperado) << c.previo;
        EXPECT_LE(s.size(), 255u);
    }
}

TEST_F(TrazasCursorSectorTest, PoligonoBajoElRaton) {
    PoligonoSuelo* p = s_->GetPoligono(1);
    p->flags |= PoligonoSuelo::kTransitable;
    p->tipoSuelo = 1, p->terreno = 7;
    Bicho a("GUARDIA_A"), b("GUARDIA_B");
    Ocupante o1, o2;
    o1.SetBicho(&a);
    o2.SetBicho(&b);
    // The avoided characters are listed in the order of this list, each name followed by a space.
    p->ocupantes = {o1, o2};
    InfoCursorMundo i;
    i.poligono = p;
    i.bicho = &a;
    // With a polygon present the cells are worked out from the world position: x = 100 falls in
    // column 1 and y = 0 in row 0.
    i.mundo[0] = 100;
    const std::string s = TextoInfoCursorMundo(i);
    for (const char* parte :
         {"\t090Bicho \t990GUARDIA_A\n", "\t090Sector: \t9901 TRANSIT. TIENE...\t090 GrupoTramos: \t990-1\n",
          "\t090Terreno Sector: \t990NIEVE (TERRENOGRAFICO_NIEVE)\n", "\t090BichosEsquiv: \t990GUARDIA_A GUARDIA_B \n",
          "Celda Hash Bichos (1,0)\n", "Celda Hash Bichos Visibles(1,0)\n"})
        EXPECT_TRUE(ContieneTrazasCursor(s, parte)) << parte << " in " << s;
}

TEST(TrazasCursorTest, PaginaDeMemoria) {
    EstadisticasMemoria e{};
    // The expected text below is all zeros, so the test relies on the memory counters still being
    // at zero when it runs.
    GetEstadisticasMemoria(e);
    auto l = LineasMemoria(e, 40, 12.5f);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].texto,
              "\t090Total de News \t9900\n\t090Total de Deletes \t9900\n\t090Punteros sin liberar \t9900\n"
              "\t090Maximo punteros pedidos a la vez \t9900\n\t090Memoria pedida actualmente \t9900.000 Kb\n"
              "\t090Memoria maxima pedida \t9900.000 Kb \n\n\n\t090Bloques Libres \t9900\n"
              "\t090Bloques Liberados \t9900\n");
    EXPECT_EQ(l[0].x, 10);
    EXPECT_EQ(l[0].y, 80);
    EXPECT_EQ(l[0].r, 255);
    EXPECT_EQ(l[0].g, 0);
    EXPECT_EQ(l[1].texto, "\t090Timer \t99040.000000 12.500000\n");
    EXPECT_EQ(l[1].y, 65);
    // Bytes are shown as Kb of 1024 with three decimals: 2048 gives 2.000 and 3584 gives 3.500.
    e.bytesVivos = 2048, e.maximoBytes = 3584;
    EXPECT_TRUE(ContieneTrazasCursor(LineasMemoria(e, 0, 0)[0].texto, "actualmente \t9902.000 Kb\n"));
    EXPECT_TRUE(ContieneTrazasCursor(LineasMemoria(e, 0, 0)[0].texto, "pedida \t9903.500 Kb \n"));
}

TEST(TrazasCursorTest, PaginasDeOtrosSinSuDuenoNoDibujan) {
    vista_prueba::LienzoMemoria lienzo{320, 240};
    // The fill colour acts as a sentinel: if it is the only colour left afterwards, the page drew
    // nothing.
    lienzo.Llena(0x1234);
    PosicionesTextoTrazas[6] = PosicionTextoTraza{5, 7};
    for (int32_t id : {6, 9, 11}) {
        DibujaTrazasPantalla(lienzo.area, id, 0);
        const std::vector<uint16_t> p = lienzo.Pixeles();
        EXPECT_EQ(std::set<uint16_t>(p.begin(), p.end()), (std::set<uint16_t>{0x1234})) << id;
    }
    // The network page sets its offset back even when it draws nothing.
    EXPECT_EQ(PosicionesTextoTrazas[6].y, 0);
    // The cursor page always prints.
    DibujaTrazasPantalla(lienzo.area, 1, 0);
    // The canvas still holds only the fill colour from the loop above, so a second colour can come
    // only from the cursor page.
    const std::vector<uint16_t> q = lienzo.Pixeles();
    EXPECT_GT(std::set<uint16_t>(q.begin(), q.end()).size(), 1u);
}

TEST(TrazasCursorTest, EscenariosEnDosColumnas) {
    std::vector<std::pair<std::string, int32_t>> cargados;
    for (int32_t i = 0; i < 25; i++) cargados.emplace_back("E" + std::to_string(i), i * 2);
    auto l = LineasEscenariosTraza({"PUERTO", "MUELLE"}, cargados);
    // Two names being painted, their heading, 25 loaded scenarios and their heading. The painted
    // block comes first, so loaded scenario n is at index 4 + n.
    ASSERT_EQ(l.size(), 2u + 1u + 25u + 1u);
    // Rows are 20 apart and a column of loaded scenarios holds 19: E18 is at 40 + 18 * 20 = 400,
    // then E19 starts again at y = 40 with x moved from 200 to 300.
    struct Caso {
        size_t i;
        int32_t x, y;
        const char* texto;
    } casos[] = {
        {0, 15, 40, "Pintandose:"}, {2, 15, 80, "MUELLE"},    {3, 200, 20, "Cargados en memoria:"},
        {4, 200, 40, "E0 0"},       {22, 200, 400, "E18 36"}, {23, 300, 40, "E19 38"},
        {28, 300, 140, "E24 48"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(l[c.i].texto, c.texto) << c.i;
        EXPECT_EQ(l[c.i].x, c.x) << c.i;
        EXPECT_EQ(l[c.i].y, c.y) << c.i;
        EXPECT_EQ(l[c.i].r, 255);
        EXPECT_EQ(l[c.i].g, 0);
    }
    // Both headings remain when there is nothing to list.
    EXPECT_EQ(LineasEscenariosTraza({}, {}).size(), 2u);
}

TEST(TrazasCursorTest, GanchosVaciosSoloReponenLaPosicion) {
    vista_prueba::LienzoMemoria lienzo{320, 240};
    lienzo.Llena(0x1234);
    for (int32_t id : {13, 14, 15}) {
        // The offsets start away from zero so that a page that resets its entry can be told from
        // one that leaves it alone.
        PosicionesTextoTrazas[id] = PosicionTextoTraza{3, -40};
        DibujaTrazasPantalla(lienzo.area, id, 0);
    }
    EXPECT_EQ(PosicionesTextoTrazas[13].y, 0);
    EXPECT_EQ(PosicionesTextoTrazas[14].x, 0);
    // The scenario page keeps its offset and, without a world, draws nothing.
    EXPECT_EQ(PosicionesTextoTrazas[15].y, -40);
    const std::vector<uint16_t> p = lienzo.Pixeles();
    EXPECT_EQ(std::set<uint16_t>(p.begin(), p.end()), (std::set<uint16_t>{0x1234}));
    // The table is global and page 15 does not reset its own entry, so without this the -40 would
    // carry over into later tests.
    PosicionesTextoTrazas[15] = PosicionTextoTraza{};
}

} // namespace
