// Reading world positions from descriptions and their debug text.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/NodosMsb.h"

#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/LeePosMundo.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The world under test has one scenario, MUELLE, and one walkable square floor, and it is
// installed as g_Mundo because LeePosMundo and FormatoPosicion are given no world as an argument.
class LeePos : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        // Scenario names are matched without regard to case: the first row of the table below asks
        // for "muelle" and is expected to find this entry.
        escenarios.escenarios[0].nombre = "MUELLE";
        tabla = CargaFuenteSector("V 0 0\nV 100 0\nV 100 100\nV 0 100\nPOLIGONO 0 1 2 3 ALTURA 5 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.gestorEscenarios = &escenarios;
        mundo.tablaSectores = tabla.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        // Both objects belong to the fixture, so the world lets go of them here and is destroyed
        // holding neither pointer.
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    GestorEscenarios escenarios;
    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
};

} // namespace

TEST_F(LeePos, PosicionesLeidasYRechazadas) {
    struct Caso {
        const char* nombre;
        const char* texto; // null: no node
        bool directo, obligatorio;
        int resultado;
        bool poligono;
    } casos[] = {
        {"through POS", "[ .POS [ .ESC muelle .XYZ ( 10 20 5 ) ] ]", false, true, 0, true},
        {"direct", "[ .ESC MUELLE .XYZ ( 10 20 5 ) ]", true, true, 0, true},
        {"no ESC with a good XYZ", "[ .XYZ ( 10 20 5 ) ]", true, false, 1, false},
        {"unknown scenario", "[ .ESC RIO .XYZ ( 10 20 5 ) ]", true, false, 1, false},
        {"two numbers", "[ .ESC MUELLE .XYZ ( 10 20 ) ]", true, false, 1, false},
        {"off the floor", "[ .ESC MUELLE .XYZ ( 500 20 5 ) ]", true, false, 1, false},
        {"no POS, optional", "[ ]", false, false, 0, false},
        {"no POS, required", "[ ]", false, true, 1, false},
        {"no node, optional", nullptr, true, false, 0, false},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The coordinates start at 9 so that a 0 found afterwards proves the call wrote it. With
        // directo false the position is looked up under .POS; with true the node itself holds .ESC
        // and .XYZ.
        PosMundo p{9, 9, 9, nullptr};
        EXPECT_EQ(LeePosMundo(k.texto ? Nodo(k.texto) : nullptr, p, k.directo, k.obligatorio), k.resultado);
        EXPECT_EQ(p.poligono != nullptr, k.poligono);
        if (k.poligono) {
            EXPECT_FLOAT_EQ(p.y, 20.0f);
        } else if (!k.texto || k.resultado == 0) {
            // Nothing to read and nothing required counts as success, but the position is still
            // reset: x goes from 9 to 0 and the polygon stays null.
            EXPECT_EQ(p.x, 0.0f);
        }
    }
    PosMundo p;
    // LeePosXYZ takes the list of numbers itself, so the tag is looked up first.
    EXPECT_EQ(LeePosXYZ(Nodo("[ .XYZ ( 50 50 5 ) ]")->FindTag("XYZ"), p, 0, true), 0);
    EXPECT_NE(p.poligono, nullptr);
    EXPECT_EQ(LeePosXYZ(nullptr, p, 0, true), 1);
    // Exactly three numbers are accepted; a fourth fails even with the last argument false.
    EXPECT_EQ(LeePosXYZ(Nodo("[ .XYZ ( 50 50 5 1 ) ]")->FindTag("XYZ"), p, 0, false), 1);
}

TEST_F(LeePos, FormatoDePosicion) {
    char texto[80];
    // Numbers take six columns with one decimal. Without a polygon the text ends at NULL, with no
    // closing bracket.
    FormatoPosicion(PosMundo{1, 2, 3, nullptr}, texto, sizeof texto);
    EXPECT_STREQ(texto, "(   1.0   2.0   3.0 NULL");
    PosMundo p{10, 20, 5, tabla->GetSector(0)->FindPoligono(10, 20)};
    ASSERT_NE(p.poligono, nullptr);
    FormatoPosicion(p, texto, sizeof texto);
    EXPECT_STREQ(texto, "(  10.0  20.0   5.0 MUELLE ) Nsec: 0 ");
    // A size of 6 leaves room for five characters and the terminator, so the text is cut but still
    // ends properly.
    FormatoPosicion(p, texto, 6);
    EXPECT_STREQ(texto, "(  10");
}
