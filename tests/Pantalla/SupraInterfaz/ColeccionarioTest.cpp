// The collection screen: pages read from the mission file, moving between them and which pieces
// show.
#include "Pantalla/SupraInterfaz/Coleccionario.h"

#include "ConstructorDatos/EscritorManual.h"

#include "EngineGrafico/EntornoVista.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "Ventanas/V_BotonGrafico.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

// Three pages holding two, one and no pieces. The second piece has a bitmap but no ID, and the
// last page has no piece list at all, so both gaps get read.
const char* const kSeccion = R"([
  .COLECCIONARIO [
    .FONDO FONDO_ALBUM
    .FICHERO_GRAFICOS TROZOS.GRL
    .PAGINAS (
      [ .TROZOS ( [ .ID 7 .BITMAP PIEZA .COORDENADAS_PANTALLA ( 30 40 ) ] [ .BITMAP SINID ] ) ]
      [ .TROZOS ( [ .ID 8 .BITMAP OTRA ] ) ]
      [ ]
    )
  ]
])";

EventoInput Tecla(int32_t k) {
    EventoInput e;
    e.tipo = EVT_TECLA_ABAJO;
    e.a = k;
    return e;
}

} // namespace

class ColeccionarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(parser.Init(), 0);
        doc = parser.ParseTexto(kSeccion, nullptr);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(c.Init(), 0);
        ASSERT_EQ(c.LoadPaginas(doc->GetRaiz()->FindTag("COLECCIONARIO")), 0);
    }
    // Runs even when an assertion in SetUp stopped it early, so doc may still be null here. The
    // document goes back to the parser before the parser itself is freed.
    void TearDown() override {
        if (doc) parser.FreeDocumento(doc);
        parser.Free();
    }

    ParserMsb parser;
    DocumentoMsb* doc = nullptr;
    Coleccionario c;
};

TEST_F(ColeccionarioTest, LeePaginasYTrozos) {
    EXPECT_STREQ(c.nombreFondo, "FONDO_ALBUM");
    EXPECT_STREQ(c.ficheroGraficos, "TROZOS.GRL");
    EXPECT_EQ(c.numPaginas, 3);
    // The current page counts from 1, while the paginas array is indexed from 0.
    EXPECT_EQ(c.paginaActual, 1);
    EXPECT_TRUE(c.HasTrozos());
    // 2 + 1 + 0: the piece without an ID is counted too.
    EXPECT_EQ(c.GetNumTrozos(), 3);
    const Coleccionario::Trozo& t = c.paginas[0].trozos[0];
    EXPECT_EQ(t.id, 7);
    EXPECT_STREQ(t.nombre, "PIEZA");
    EXPECT_EQ(t.x, 30.0f);
    EXPECT_EQ(t.y, 40.0f);
    // Without ID a piece keeps its defaults.
    EXPECT_EQ(c.paginas[0].trozos[1].id, -1);
    // The section does give this piece the bitmap SINID, but without an ID the name stays empty as
    // well.
    EXPECT_STREQ(c.paginas[0].trozos[1].nombre, "");

    Coleccionario vacio;
    ASSERT_EQ(vacio.Init(), 0);
    EXPECT_EQ(vacio.LoadPaginas(nullptr), 0);
    EXPECT_FALSE(vacio.HasTrozos());
    EXPECT_EQ(vacio.GetNumTrozos(), 0);
}

TEST_F(ColeccionarioTest, PaginasNoSePasanDeLosExtremos) {
    // Code 37 steps back and 39 forward. From page 1 the first press changes nothing, two forward
    // presses reach page 3, and a third stays there. The buttons obey the same limits.
    c.OnInput(Tecla(37));
    EXPECT_EQ(c.paginaActual, 1);
    c.OnInput(Tecla(39));
    c.OnInput(Tecla(39));
    EXPECT_EQ(c.paginaActual, 3);
    c.OnInput(Tecla(39));
    EXPECT_EQ(c.paginaActual, 3);
    c.OnBoton(c.siguiente);
    EXPECT_EQ(c.paginaActual, 3);
    c.OnBoton(c.anterior);
    EXPECT_EQ(c.paginaActual, 2);
}

TEST_F(ColeccionarioTest, TrozoSoloVisibleSiConseguido) {
    GEBitmapPlano pieza;
    ASSERT_EQ(pieza.Crea(4, 4, 16), 0);
    for (int32_t y = 0; y < 4; ++y) {
        auto* fila = reinterpret_cast<uint16_t*>(pieza.GetFila(y));
        for (int32_t x = 0; x < 4; ++x) fila[x] = 0x07E0;
    }
    c.paginas[0].trozos[0].grafico = &pieza;
    std::set<int32_t> conseguidos;
    // The set is captured by reference, so inserting 7 below changes the answer for the next Draw
    // without setting the callback again.
    c.isConseguido = [&](int32_t id) { return conseguidos.count(id) > 0; };
    vista_prueba::Lienzo l;
    c.Draw(l.area);
    // The 4x4 piece placed at (30, 40) covers x 30 to 33 and y 40 to 43, so this pixel lies inside
    // it and changes only once the piece is drawn.
    EXPECT_EQ(l.Pixel(31, 41), 0x1234);
    conseguidos.insert(7);
    c.Draw(l.area);
    EXPECT_EQ(l.Pixel(31, 41), 0x07E0);
    // The bitmap is local to this test and is destroyed before the fixture's c, which must not
    // keep pointing at it.
    c.paginas[0].trozos[0].grafico = nullptr;
}

TEST(Coleccionario, SeccionDeLaDemo) {
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    // The outer brackets make the section a child of the root, where FindTag looks for it.
    std::string texto = "[ " + SeccionColeccionarioDemo() + " ]";
    DocumentoMsb* doc = parser.ParseTexto(texto.c_str(), nullptr);
    ASSERT_NE(doc, nullptr);
    Coleccionario c;
    ASSERT_EQ(c.Init(), 0);
    ASSERT_EQ(c.LoadPaginas(doc->GetRaiz()->FindTag("COLECCIONARIO")), 0);
    EXPECT_EQ(c.numPaginas, 2);
    EXPECT_EQ(c.GetNumTrozos(), 3);
    parser.FreeDocumento(doc);
    parser.Free();
}
