// Scenario records: reading key by key with its failure jumps, and the run-time operations.
#include "EngineGrafico/GEEscena.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "comun/NodosMsb.h"
#include "comun/SectoresPrueba.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds scenario records from short MSB texts and checks both the fields they end up with and the
// answers of their run-time methods. The fixture puts a world with two test sectors behind
// g_Mundo, and Lee parses a text and loads it as scenario 0, so zone names, water heights, floor
// polygons and the line grid come from sector 0. A test that needs special sector data sets it
// before calling Lee. Bad keys do not make Load return an error: they set the record's failure
// mark and make the reading skip ahead, so tests look at HuboFallo and at the fields left at their
// defaults.
class LecturaEscenario : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        // The reading finds sectors and zones through this global, so it must point at the test
        // world before any call to Lee. The old value is kept for TearDown.
        g_Mundo = &mundo;
        ASSERT_EQ(InstalaSectoresPrueba(tabla, {{4, 0, 4}, {2, 0, 4}}), 0);
        mundo.tablaSectores = &tabla;
        Sector& s = *tabla.GetSector(0);
        ASSERT_EQ(s.ReservaZonas(2), 0);
        // The order fixes the zone indices the tests expect: PLAYA is 0 and MUELLE is 1.
        s.AddZona("PLAYA");
        s.AddZona("MUELLE");
        // Serves as the water height of a record that gives no surface key.
        s.maxZ = 250;
    }
    void TearDown() override {
        // The world is a member of the fixture and dies with it, so the global must stop pointing
        // at it here.
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // A record read from the text as scenario 0.
    void Lee(Escenario& e, const std::string& texto) {
        // A fatal assertion here leaves only this helper, not the test that called it. The 0
        // expected from Load covers failed records too, so callers must check HuboFallo
        // themselves.
        NodoMsb* n = Nodo(texto.c_str());
        ASSERT_NE(n, nullptr) << texto;
        e.Init("PUERTO");
        ASSERT_EQ(e.Load(nullptr, n, "DATA\\MISIONES\\PUERTO\\", 0, nullptr), 0);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    TablaSectores tabla;
};

// With no key the height is the sector's maxZ, 250, as an absolute height. When both keys are
// present the absolute one wins: 30 above the floor followed by 12 gives 12 and the absolute mode.
TEST_F(LecturaEscenario, AlturaDelAguaPorClaveOMaximoDelSector) {
    struct Caso {
        const char* claves;
        float altura;
        int32_t modo;
    };
    const Caso casos[] = {
        {"", 250, Escenario::AGUA_ABSOLUTA},
        {".ZSUPERFICIE 12", 12, Escenario::AGUA_ABSOLUTA},
        {".ZSUPERFICIESOBRESECTOR 30", 30, Escenario::AGUA_SOBRE_SUELO},
        {".ZSUPERFICIESOBRESECTOR 30 .ZSUPERFICIE 12", 12, Escenario::AGUA_ABSOLUTA},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.claves);
        Escenario e;
        Lee(e, std::string("[ .TIPO \"3D\" ") + c.claves + " ]");
        EXPECT_FALSE(e.HuboFallo());
        EXPECT_FLOAT_EQ(e.zSuperficie, c.altura);
        EXPECT_EQ(e.modoSuperficie, c.modo);
    }
    // Above the floor without a polygon there is no surface.
    Escenario e;
    Lee(e, "[ .TIPO \"3D\" .ZSUPERFICIESOBRESECTOR 30 ]");
    const float q[3] = {1, 2, 3};
    EXPECT_FLOAT_EQ(e.GetZSuperficie(nullptr, q), 100000000.0f);
    PoligonoSuelo* p = tabla.GetSector(0)->GetPoligono(0);
    // The floor height is a*x + b*y + c, here 0.5*1 + 0*2 + 4 = 4.5 at q, and the surface lies 30
    // above it, at 34.5. The z of q plays no part.
    p->a = 0.5f, p->b = 0, p->c = 4;
    EXPECT_FLOAT_EQ(e.GetZSuperficie(p, q), 30 + 0.5f + 4);
}

// The six flags are two groups of three: the normal lights first, then the alternative ones. Any
// nonzero value is stored as 1, so the 7 reads back as 1. IsSombraConLuz(false) looks for a set
// flag in the first group and IsSombraConLuz(true) in the second.
TEST_F(LecturaEscenario, LucesDeSombraPorGrupo) {
    struct Caso {
        const char* claves;
        uint8_t luces[6];
        bool fuera, dentro;
    };
    const Caso casos[] = {
        {"", {0, 0, 0, 0, 0, 0}, false, false},
        {".LUCES_SOMBRA ( 0 1 0 )", {0, 1, 0, 0, 0, 0}, true, false},
        {".LUCES_SOMBRA_ALTERNATIVA ( 0 0 7 )", {0, 0, 0, 0, 0, 1}, false, true},
        // Missing values stay clear; values past the third are not read.
        {".LUCES_SOMBRA ( 1 ) .LUCES_SOMBRA_ALTERNATIVA ( 0 0 0 1 )", {1, 0, 0, 0, 0, 0}, true, false},
        {".LUCES_SOMBRA ( 0 0 0 ) .LUCES_SOMBRA_ALTERNATIVA ( 1 1 1 )", {0, 0, 0, 1, 1, 1}, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.claves);
        Escenario e;
        Lee(e, std::string("[ .TIPO \"3D\" ") + c.claves + " ]");
        EXPECT_FALSE(e.HuboFallo());
        for (int i = 0; i < 6; i++) EXPECT_EQ(e.lucesSombra[i], c.luces[i]) << i;
        EXPECT_EQ(e.IsSombraConLuz(false), c.fuera);
        EXPECT_EQ(e.IsSombraConLuz(true), c.dentro);
    }
}

// Three names leave the list empty without marking a failure, while two are stored as zone indices
// in the order written, so MUELLE PLAYA gives 1, 0.
TEST_F(LecturaEscenario, ZonasDeSombraAlternativa) {
    Escenario tres;
    Lee(tres, "[ .TIPO \"3D\" .ZONAS_SOMBRA_ALTERNATIVA ( PLAYA MUELLE PLAYA ) ]");
    EXPECT_FALSE(tres.HuboFallo());
    EXPECT_EQ(tres.numZonasSombra, 0);

    Escenario dos;
    Lee(dos, "[ .TIPO \"3D\" .ZONAS_SOMBRA_ALTERNATIVA ( MUELLE PLAYA ) ]");
    EXPECT_FALSE(dos.HuboFallo());
    ASSERT_EQ(dos.numZonasSombra, 2);
    EXPECT_EQ(dos.zonasSombra[0], 1);
    EXPECT_EQ(dos.zonasSombra[1], 0);
    ASSERT_NE(dos.limites, nullptr); // the default controller of a 3D scenario

    // An unknown zone marks the failure: water meshes and contour views are then not read, the
    // reading jumps after the contours, and the friction lines and the correspondence still come.
    Escenario mala;
    Lee(mala, "[ .TIPO \"3D\" .ZONAS_SOMBRA_ALTERNATIVA ( ROCA ) "
              ".SPEEDAGUA ( [ .MALLA RIO .VISTA 2 .SPEED ( 3 4 ) ] ) "
              ".CONTORNOS ( [ .VISTA 1 .POLY ( ( 0 0 ) ( 5 0 ) ( 0 5 ) ) ] ) "
              ".MUSICA NOCHE "
              ".LINEAS_DE_ROCE ( [ .POS0 ( 0 0 0 ) .POS1 ( 50 0 0 ) ] ) "
              ".CORRESPONDENCIA [ .TIPO SINCRONA ] ]");
    EXPECT_TRUE(mala.HuboFallo());
    // The element exists although its name and view were skipped, and its speed is still read. A
    // nonempty list is therefore no proof that its entries are complete.
    ASSERT_EQ(mala.mallasAgua.size(), 1u);
    EXPECT_EQ(mala.mallasAgua[0].malla, "");
    EXPECT_EQ(mala.mallasAgua[0].vista, 0);
    EXPECT_FLOAT_EQ(mala.mallasAgua[0].velocidad[1], 4);
    ASSERT_EQ(mala.contornos.size(), 1u);
    EXPECT_EQ(mala.contornos[0].vista, 0);
    EXPECT_STREQ(mala.musica, "");
    // The default limits controller is also passed over by the jump, so a failed 3D record has
    // none and its users must allow for null.
    EXPECT_EQ(mala.limites, nullptr);
    EXPECT_EQ(mala.lineasRoce.size(), 1u);
    EXPECT_EQ(mala.correspondencia.tipo, Correspondencia::SINCRONA);
}

// A mesh without a name gets the placeholder name and marks the failure. The second mesh keeps its
// slot but stays unread, and the music after the list is skipped.
TEST_F(LecturaEscenario, MallaSinNombreFallaYUnTipoDesconocidoSaltaALasLineas) {
    Escenario e;
    Lee(e, "[ .TIPO \"3D\" .SPEEDAGUA ( [ .VISTA 2 ] [ .MALLA B .VISTA 3 ] ) .MUSICA X ]");
    EXPECT_TRUE(e.HuboFallo());
    ASSERT_EQ(e.mallasAgua.size(), 2u);
    EXPECT_EQ(e.mallasAgua[0].malla, "Desconocido");
    EXPECT_EQ(e.mallasAgua[1].malla, ""); // not read after the failure
    EXPECT_STREQ(e.musica, "");

    // A missing type and the lower-case "2d" end the same way, so the type is compared with its
    // case. No scene is created and the music is skipped, but the friction lines are read and the
    // record still counts as started.
    for (const char* t : {"[ .MUSICA X .LINEAS_DE_ROCE ( [ .POS1 ( 9 9 0 ) ] ) ]",
                          "[ .TIPO \"2d\" .MUSICA X .LINEAS_DE_ROCE ( [ .POS1 ( 9 9 0 ) ] ) ]"}) {
        SCOPED_TRACE(t);
        Escenario sinTipo;
        Lee(sinTipo, t);
        EXPECT_TRUE(sinTipo.HuboFallo());
        EXPECT_EQ(sinTipo.escena, nullptr);
        EXPECT_STREQ(sinTipo.musica, "");
        EXPECT_EQ(sinTipo.lineasRoce.size(), 1u);
        EXPECT_EQ(sinTipo.iniciado, 1);
    }
}

TEST_F(LecturaEscenario, LineasDeRoceEntranEnLaRejillaConSuGiro) {
    // The grid is built before the record is read, because reading the lines is what enters them
    // into it.
    ASSERT_EQ(tabla.GetSector(0)->ConstruyeRejilla(), 0);
    Escenario e;
    Lee(e, "[ .TIPO \"3D\" .LINEAS_DE_ROCE ( "
           "[ .POS0 ( 0 -5 0 ) .POS1 ( 0 5 0 ) .GIRO_PERMITIDO CLOCK ] "
           "[ .POS0 ( 100 -5 0 ) .POS1 ( 100 5 0 ) .GIRO_PERMITIDO ANTICLOCK ] "
           "[ .POS0 ( 200 -5 0 ) .POS1 ( 200 5 0 ) .GIRO_PERMITIDO clock ] "
           "[ .POS0 ( 300 -5 0 ) .POS1 ( 300 5 0 ) ] ) ]");
    ASSERT_EQ(e.lineasRoce.size(), 4u);
    // The turn words are matched with their case: lower-case clock is not recognised and, like a
    // missing key, allows both turns.
    const int32_t giros[] = {LineaRoce::GIRO_HORARIO, LineaRoce::GIRO_ANTIHORARIO, LineaRoce::GIRO_AMBOS,
                             LineaRoce::GIRO_AMBOS};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(e.lineasRoce[i].giroPermitido, giros[i]) << i;
        EXPECT_EQ(e.lineasRoce[i].escenario, 0);
    }
    CArrayDin<LineaRoce*> cerca;
    tabla.GetSector(0)->rejilla.GetLineasZona(100, 0, 2, cerca);
    bool hallada = false;
    // The grid hands back the addresses of the record's own elements, not copies. Growing or
    // reordering lineasRoce after the lines are entered would leave the grid with stale pointers.
    // The query may return other lines as well, hence the search.
    for (int32_t i = 0; i < cerca.GetNumElementos(); i++) hallada |= cerca[i] == &e.lineasRoce[1];
    EXPECT_TRUE(hallada);
}

TEST_F(LecturaEscenario, CamarasYColores) {
    Escenario e;
    Lee(e, "[ .TIPO \"3D\" .INCLINACION 30 .CAMARAS ( 1 2 ) .COLOR_FONDO ( 255 128 8 ) "
           ".COLORVISTAALIADOLEJOS ( 8 4 255 ) .COLORBUBBLES ( 1 2 3 ) ]");
    ASSERT_EQ(e.camaras.size(), 2u);
    EXPECT_FLOAT_EQ(e.camaras[1].zoom, 2);
    // Plain cameras give only a zoom and take their tilt from the record's .INCLINACION.
    EXPECT_FLOAT_EQ(e.camaras[1].inclinacion, 30);
    // 255 keeps 5 bits as 31, 128 keeps 6 bits as 32 and 8 keeps 5 bits as 1: 0xF800 + 0x0400 +
    // 0x0001 = 0xFC01.
    EXPECT_EQ(e.colorFondo, 0xFC01u); // 5:6:5
    EXPECT_EQ(e.colorVistaAliado[1], uint32_t(0x0800 | 0x0020 | 0x1F));
    // The far colour sits at index 1 with its own flag, so a colour that was set can be told from
    // one never given. Index 0 stays unset.
    EXPECT_EQ(e.colorVistaAliadoFijado[1], 1);
    EXPECT_EQ(e.colorVistaAliadoFijado[0], 0);
    const uint8_t burbujas[6] = {1, 2, 3, 0, 0, 0}; // the last three keep their values
    for (int i = 0; i < 6; i++) EXPECT_EQ(e.colorBurbujas[i], burbujas[i]) << i;
    ASSERT_NE(e.escena, nullptr);
    EXPECT_EQ(e.escena->colorFondo, 0xFC01);

    Escenario inc;
    Lee(inc, "[ .TIPO \"3D\" .CAMARAS ( 1 2 3 ) .CAMARASINC ( ( 4 10 ) ) ]");
    // The list with a tilt per camera replaces the plain one instead of adding to it: three
    // cameras become one, with zoom 4 and tilt 10.
    ASSERT_EQ(inc.camaras.size(), 1u);
    EXPECT_FLOAT_EQ(inc.camaras[0].zoom, 4);
    EXPECT_FLOAT_EQ(inc.camaras[0].inclinacion, 10);
}

TEST_F(LecturaEscenario, LimitesTresD) {
    struct Caso {
        const char* limites;
        bool fallo;
        int32_t pivote;
    };
    // A box without a pivot fails, and so does a pivot type in lower case. The standard flag alone
    // gives the pivot that tends to the turning position. A polyline needs more than one point:
    // with a single one the pivot is left as none, without a failure, even with the standard flag
    // set.
    const Caso casos[] = {
        {"[ .CAJA_LIMITE_3D ( ( 0 0 0 ) ( 1 1 1 ) ) ]", true, 0},
        {"[ .USA_STANDARD 1 ]", false, PivoteCamara3D::TIENDE_A_POSGIRO},
        {"[ .PIVOTADO3D [ .TIPO limite_circular .RADIO 7 ] ]", true, 0},
        {"[ .PIVOTADO3D [ .TIPO POLILINEA .PUNTOS ( ( 0 0 0 ) ( 1 0 0 ) ) ] ]", false, PivoteCamara3D::POLILINEA},
        {"[ .PIVOTADO3D [ .TIPO POLILINEA .PUNTOS ( ( 0 0 0 ) ) ] .USA_STANDARD 1 ]", false, PivoteCamara3D::NINGUNO},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.limites);
        Escenario e;
        Lee(e, std::string("[ .TIPO \"3D\" .CONTROLADOR_LIMITES_3D ") + c.limites + " ]");
        EXPECT_EQ(e.HuboFallo(), c.fallo);
        // A failure leaves no controller at all, so the pivot must not be touched in these cases.
        if (c.fallo) {
            EXPECT_EQ(e.limites, nullptr);
            continue;
        }
        ASSERT_NE(e.limites, nullptr);
        EXPECT_EQ(e.limites->pivote->tipo, c.pivote);
    }
    // A box from two corners: the higher one first, then the four lower corners.
    Escenario caja;
    Lee(caja, "[ .TIPO \"3D\" .CONTROLADOR_LIMITES_3D [ .PIVOTADO3D [ .TIPO LIMITE_CIRCULAR .RADIO 7 ] "
              ".CAJA_LIMITE_3D ( ( 1 2 9 ) ( 5 6 3 ) ) ] ]");
    ASSERT_NE(caja.limites, nullptr);
    EXPECT_FLOAT_EQ(caja.limites->pivote->valor, 7);
    ASSERT_NE(caja.limites->limite, nullptr);
    const Caja3D& k = *caja.limites->limite;
    // Each group of four goes round the rectangle: (x0, y0), (x0, y1), (x1, y1), (x1, y0). Code
    // that takes corners by index depends on this order.
    const float esperado[8][3] = {{1, 2, 9}, {1, 6, 9}, {5, 6, 9}, {5, 2, 9},
                                  {1, 2, 3}, {1, 6, 3}, {5, 6, 3}, {5, 2, 3}};
    for (int i = 0; i < 8; i++)
        for (int j = 0; j < 3; j++) EXPECT_FLOAT_EQ(k[size_t(i)][size_t(j)], esperado[i][j]) << i << "," << j;
}

TEST_F(LecturaEscenario, CorrespondenciasYSusPuntos) {
    const float q[3] = {4, 6, 8};
    float r[3];
    Escenario sin;
    Lee(sin, "[ .TIPO \"3D\" ]");
    EXPECT_FALSE(sin.correspondencia.IsValida());
    // Without a correspondence the result is still written, as zeros, so the caller never reads an
    // uninitialised point.
    sin.correspondencia.GetPunto(q, r);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[2], 0);

    Escenario sinc;
    Lee(sinc, "[ .TIPO \"3D\" .CORRESPONDENCIA [ .TIPO SINCRONA ] ]");
    sinc.correspondencia.GetPunto(q, r);
    EXPECT_EQ(r[0], 4);
    EXPECT_EQ(r[1], 6);
    EXPECT_EQ(r[2], 8);

    // The box 0..10 stretched to 20, turned by 90 degrees and placed at (100, 200, 300); the
    // height axis has no size and maps to the exterior point.
    Escenario caja;
    Lee(caja, "[ .TIPO \"3D\" .CORRESPONDENCIA [ .PUNTO_0_INTERIOR ( 0 0 5 ) .PUNTO_1_INTERIOR ( 10 10 5 ) "
              ".VECTOR_DIRECCION ( 0 1 0 ) .VECTOR_DIMENSION ( 20 20 20 ) .PUNTO_EXTERIOR ( 100 200 300 ) ] ]");
    // The record names no type here; the interior and exterior keys alone make it a box.
    ASSERT_EQ(caja.correspondencia.tipo, Correspondencia::CAJA);
    caja.correspondencia.GetPunto(q, r);
    // The point (4, 6) lies at 0.4 and 0.6 of the box, which stretch to (8, 12). A quarter turn
    // makes that (-12, 8), and adding the exterior point gives (88, 208).
    EXPECT_NEAR(r[0], 100 - 12, 1e-3);
    EXPECT_NEAR(r[1], 200 + 8, 1e-3);
    EXPECT_FLOAT_EQ(r[2], 300);
    // A null point stands for the middle of the box: (10, 10) after stretching, (-10, 10) after
    // the turn, so (90, 210).
    caja.correspondencia.CalculaPunto(nullptr, r);
    EXPECT_NEAR(r[0], 100 - 10, 1e-3);
    EXPECT_NEAR(r[1], 200 + 10, 1e-3);
}

// Block names can be resolved only once the background is loaded, so until then the hide, show and
// no-z-buffer requests wait in separate lists of names.
TEST_F(LecturaEscenario, BloquesPendientesHastaQueCargaElFondo) {
    Escenario tres;
    Lee(tres, "[ .TIPO \"3D\" .DESACTIVA_BLOQUES ( PUERTA ) .BLOQUES_SIN_ZBUFFER ( CRISTAL ) ]");
    ASSERT_EQ(tres.pendientesOcultar.size(), 1u);
    EXPECT_STREQ(tres.pendientesOcultar[0].data(), "PUERTA");
    ASSERT_EQ(tres.pendientesSinZ.size(), 1u);
    tres.MuestraBloque("TEJADO");
    EXPECT_EQ(tres.pendientesMostrar.size(), 1u);
    EXPECT_EQ(tres.estadoGraficos[Escenario::GR_DESCARGA_PENDIENTE], 1);
    EXPECT_EQ(tres.estadoGraficos[Escenario::GR_CARGADO], 0);
    // The request to hide PUERTA has not touched the mask yet: every bit is still set.
    EXPECT_EQ(tres.bloquesVisibles, ~uint64_t(0));

    // A 2D scenario (here without its picture) keeps nothing.
    Escenario dos;
    Lee(dos, "[ .TIPO \"2D\" .FICHERO NOEXISTE.ESC ]");
    dos.MuestraBloque("TEJADO");
    EXPECT_TRUE(dos.pendientesMostrar.empty());
    EXPECT_EQ(dos.FindVistaPorAngulo(10), -1);
    EXPECT_EQ(tres.FindVistaPorAngulo(10), -1); // 3D
}

TEST_F(LecturaEscenario, PuntosInteresantesSinSueloSeDescartan) {
    Escenario e;
    // Without a manager the scenario names resolve to nothing: every point is dropped.
    Lee(e, "[ .TIPO \"3D\" .PUNTOS_INTERESANTES ( [ .XYZ ( 0 0 0 ) .ESC PUERTO ] ) ]");
    EXPECT_TRUE(e.puntosInteresantes.empty());
}

TEST_F(LecturaEscenario, ZonasDeCamaraYBuceo) {
    Escenario e;
    Lee(e, "[ .TIPO \"3D\" .ZONAS_CAMARA_AUTOMATICA ( [ .ZONA MUELLE .TIPO travelling .ZOOM 2 .POS ( 1 2 3 ) ] "
           "[ .ZONA ROCA .ZOOM 3 ] [ .ZONA PLAYA .INC 20 .POS ( 7 8 9 ) ] ) "
           ".ZONASBUCEO ( [ .ZONA PLAYA .DESTINO OTRO ] ) ]");
    ASSERT_EQ(e.zonasCamara.size(), 3u);
    EXPECT_EQ(e.zonasCamara[0].travelling, 1);
    EXPECT_FLOAT_EQ(e.zonasCamara[0].pos[0], 0); // travelling reads no position
    EXPECT_EQ(e.zonasCamara[1].zona, -1);
    EXPECT_FLOAT_EQ(e.zonasCamara[1].zoom, 1); // unresolved: nothing more read
    PoligonoSuelo* p = tabla.GetSector(0)->GetPoligono(1);
    // The look-up goes by the polygon's zone. Zone 0 is PLAYA, so the third entry answers, with
    // tilt 20 and position (7, 8, 9). Outputs the caller does not want may be null, and a null
    // polygon finds nothing.
    p->SetZona(0);
    float inc = 0, pos[3] = {};
    int32_t zona = -1;
    ASSERT_TRUE(e.FindZonaCamaraAutomatica(p, &zona, nullptr, nullptr, &inc, nullptr, pos, nullptr));
    EXPECT_EQ(zona, 0);
    EXPECT_FLOAT_EQ(inc, 20);
    EXPECT_FLOAT_EQ(pos[2], 9);
    EXPECT_FALSE(e.FindZonaCamaraAutomatica(nullptr, &zona, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    ASSERT_EQ(e.zonasBuceo.size(), 1u);
    EXPECT_EQ(e.zonasBuceo[0].zona, 0);
    // OTRO names no scenario that can be found. The dive zone is kept all the same, with -1 as its
    // destination, which users must check.
    EXPECT_EQ(e.zonasBuceo[0].destino, -1);
}

} // namespace

namespace {

TEST(RestriccionVista, AdmitePorRangoYRectaSoloJuntos) {
    RestriccionVista r;
    r.rangoFijado = 1, r.zMin = 0, r.zMax = 10;
    const float alto[3] = {5, 5, 50}, bajo[3] = {5, 5, 5}, detras[3] = {-5, 5, 5};
    // A height range alone admits every point.
    EXPECT_TRUE(r.Admite(alto, nullptr, 0));
    // From here on both tests apply: the first point fails by its height, 50 against a maximum of
    // 10, and the last by lying at x = -5, across the line.
    r.rectaFijada = 1;
    r.recta[0][0] = 0, r.recta[0][1] = 0, r.recta[1][0] = 0, r.recta[1][1] = 10; // x >= 0 side
    struct Caso {
        const float* p;
        bool admite;
    };
    const Caso casos[] = {{alto, false}, {bajo, true}, {detras, false}};
    for (const Caso& c : casos) EXPECT_EQ(r.Admite(c.p, nullptr, 0), c.admite) << c.p[0] << "," << c.p[2];
}

TEST_F(LecturaEscenario, RiosContornosYCorrientesPorLineas) {
    Escenario e;
    Lee(e, "[ .TIPO \"3D\" .RIVER_LINES ( [ .POINTS ( ( 0 0 0 ) ( 100 0 0 ) ( 100 100 7 ) ) ] ) "
           ".CONTORNOS ( [ .VISTA 1 .POLY ( ( 0 0 ) ( 1 0 ) ( 0 1 ) ) ] [ .VISTA 1 .POLY ( ( 0 0 ) ( 2 0 ) ( 0 2 ) ) ] "
           ") ]");
    float c[3] = {0, 0, 0};
    const float q[3] = {50, 10, 0};
    // The nearest point of the first stretch is (50, 0, 0), 10 away. The call also writes that
    // point to its second argument.
    EXPECT_FLOAT_EQ(e.DistanciaRio(q, c), 10);
    EXPECT_FLOAT_EQ(c[0], 50);
    const float mas[3] = {130, 140, 7};
    // The nearest point is the end (100, 100, 7): offsets of 30 and 40 at equal height give 50.
    EXPECT_FLOAT_EQ(e.DistanciaRio(mas, c), 50); // past the last end: 3D distance to it
    EXPECT_FLOAT_EQ(c[2], 7);
    ASSERT_NE(e.FindContorno(1), nullptr);
    EXPECT_FLOAT_EQ(e.FindContorno(1)->GetVertices()[1].x, 2); // the last of that view
    EXPECT_EQ(e.FindContorno(0), nullptr);

    // Currents from lines reach only water polygons whose current is still zero.
    Sector& s = *tabla.GetSector(0);
    std::snprintf(s.nombre, sizeof s.nombre, "PUERTO");
    // Polygon 3 keeps its other floor type, and polygon 1 gets a current of its own below. They
    // are the two cases the lines must leave alone.
    for (int32_t i = 0; i < 3; i++) s.GetPoligono(i)->tipoSuelo = 2;
    s.GetPoligono(1)->SetCorriente(3, 0);
    Escenario l;
    Lee(l, "[ .TIPO \"3D\" .CORRIENTES [ .LINEAS ( [ .P0 ( 0 50 ) .P1 ( 0 -50 ) .VEL 2 ] ) ] ]");
    // The byte holds the speed in its top two bits and the direction in the low six, in 64ths of a
    // turn. The line runs towards negative y, 270 degrees or 48 of 64, so speed 2 gives 128 + 48 =
    // 176.
    EXPECT_EQ(s.GetPoligono(0)->corriente, uint8_t(2 << 6 | 48)); // 2, pointing at -90 degrees
    EXPECT_EQ(s.GetPoligono(1)->corriente, uint8_t(3 << 6));
    EXPECT_EQ(s.GetPoligono(3)->corriente, 0);
}

TEST_F(LecturaEscenario, UnRuidoSeCopiaEnSusEscenariosResonantes) {
    Escenario e;
    Lee(e, "[ .TIPO \"3D\" ]");
    // Scenario 1 exists; -1 (a name not found) and 7 (no such sector) are passed over.
    e.resonantes = {{-1, ""}, {1, ""}, {7, ""}};
    Ruido disparo;
    disparo.clave = 0x50495354; // PIST
    disparo.clase = 1;
    disparo.radio2 = 600.0f * 600.0f;
    disparo.x = 5, disparo.y = 6;
    disparo.poligono = tabla.GetSector(0)->GetPoligono(2);

    // Without a noise manager there is nowhere to copy it.
    EXPECT_EQ(e.PropagaRuido(disparo), 0);

    GestorRuidos ruidos;
    ruidos.Init();
    mundo.gestorRuidos = &ruidos;
    // A centre that differs from the shot's own y of 6 shows that the copy is placed at the target
    // sector's polygon and not where the shot was fired.
    tabla.GetSector(1)->GetPoligono(0)->cy = 40;
    // The result counts the copies made: one, as only one of the three entries has a sector.
    EXPECT_EQ(e.PropagaRuido(disparo), 1);
    ASSERT_EQ(ruidos.GetNuevos().size(), 1u);
    const Ruido& copia = *ruidos.GetNuevos()[0];
    const PoligonoSuelo* destino = tabla.GetSector(1)->GetPoligono(0);
    EXPECT_EQ(copia.poligono, destino);
    EXPECT_EQ(copia.x, destino->cx);
    EXPECT_EQ(copia.y, 40.0f);
    EXPECT_EQ(copia.clave, disparo.clave);
    // Heard anywhere in that scenario.
    EXPECT_TRUE(copia.IsContinuo());
    EXPECT_EQ(copia.radio2, 100000000.0f);
    ruidos.QuitaTodos();
    // The manager is local to this test while the world belongs to the fixture and outlives it, so
    // the pointer must be cleared before the test returns.
    mundo.gestorRuidos = nullptr;
}

} // namespace
