// Automatic transfers read from a mission's list: scenario forms, angles, users and dropped entries.
#include "Juego/Caminos/GestorAutoTransfers.h"

#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Geometria/CargadorSectores.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/NodosMsb.h"

#include "ConstructorDatos/EscritorSectores.h"

#include <memory>
#include <string>

namespace {

// Gives the tests four scenarios, SEC0 to SEC3, each a sector with a single 100 by 100 floor
// polygon at the same coordinates. A position alone therefore does not tell which scenario was
// meant; the polygon pointer from P() does. The world borrows the table through a raw pointer
// while the fixture owns it.
class GestorAutoTransfersTest : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        CargadorSectores c;
        ASSERT_EQ(c.Init(4), 0);
        for (int32_t i = 0; i < 4; i++) {
            std::vector<uint8_t> datos;
            std::string error;
            const std::string texto =
                "NOMBRE SEC" + std::to_string(i) +
                "\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n";
            ASSERT_TRUE(CompilaSector(texto, datos, error)) << error;
            ASSERT_EQ(c.LoadSECDatos(("S" + std::to_string(i) + ".SEC").c_str(), datos.data(), datos.size(), i), 0);
        }
        // Finaliza gets the table while the loader still holds it; SacaTabla then hands it over,
        // so it outlives the local loader.
        c.Finaliza(c.GetTabla());
        tabla = c.SacaTabla();
        ASSERT_NE(tabla, nullptr);
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"SEC0", "SEC1", "SEC2", "SEC3"};
    }
    void TearDown() override {
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    PoligonoSuelo* P(int32_t s) { return tabla->GetSector(s)->GetPoligono(0); }

    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
};

} // namespace

// Nine entries go in and three are kept: the first, the second and the eighth. Load still returns
// 0, so a bad entry costs only itself and not the whole list.
TEST_F(GestorAutoTransfersTest, LeeLasEntradas) {
    NodoMsb* n = Nodo(R"([ .AUTOTRANSFERS (
        [ .ESC "03" .POS ( 50 50 0 ) .ESCDEST 1 .POSDEST ( 10 10 0 ) .ANGDEST 90 ]
        [ .ESC SEC2 .POS ( 50 50 0 ) .ESCDEST SEC0 .POSDEST ( 20 20 0 ) .ANGDEST 45 .ANGORIG 180
          .AUTOTRANSFER_PEATONES 0 .AUTOTRANSFER_VEHICULOS 1 ]
        [ .ESC 100 .POS ( 50 50 0 ) .ESCDEST SEC0 .POSDEST ( 20 20 0 ) ]
        [ .ESC 1 .POS ( 500 500 0 ) .ESCDEST 0 .POSDEST ( 20 20 0 ) ]
        [ .ESC 1 .POS ( 50 50 0 ) .ESCDEST 9 .POSDEST ( 20 20 0 ) ]
        [ .ESC 1 .POS ( 50 50 0 ) .ESCDEST 0 .POSDEST ( 900 20 0 ) ]
        [ .POS ( 50 50 0 ) .ESCDEST 0 .POSDEST ( 20 20 0 ) ]
        [ .ESC 3 .POS ( 50 50 0 ) .ESCDEST 2 .POSDEST ( 30 30 0 ) ]
        [ .ESC S1 .POS ( 50 50 0 ) .ESCDEST 0 .POSDEST ( 30 30 0 ) ] ) ])");
    ASSERT_NE(n, nullptr);
    const NodoMsb* lista = n->FindTag("AUTOTRANSFERS");
    ASSERT_NE(lista, nullptr);
    GestorAutoTransfers g;
    ASSERT_EQ(g.Load(lista, &mundo), 0);
    EXPECT_TRUE(g.IsCargado());
    // "100" and "S1" are names no scenario has; missing polygons, scenarios and ESC drop their
    // entries.
    ASSERT_EQ(g.GetNumTransfers(), 3);
    const AutoTransfer& a = g.transfers[0];
    // ESC "03" is taken as scenario number 3 despite the leading zero, while the second entry
    // gives its scenario by name.
    EXPECT_EQ(a.origen, P(3));
    EXPECT_EQ(a.destino, P(1));
    EXPECT_EQ(a.escenario, 1);
    // 90 of 360 degrees is a quarter of 2^32, which is 1073741824. The entry has no ANGORIG, so
    // the origin angle takes the destination's value.
    EXPECT_EQ(a.anguloDestino, 1073741824u);
    EXPECT_EQ(a.anguloOrigen, a.anguloDestino);
    // Without either user key an entry serves pedestrians only; the second entry has to switch
    // them off and vehicles on.
    EXPECT_EQ(a.flags, AutoTransfer::kPeatones);
    // The mask keeps two bits of the source polygon, so the check fails if they hold anything but
    // the pedestrian pattern.
    EXPECT_EQ(P(3)->flags & 0x1800000u, GestorAutoTransfers::kFlagPoligono);
    const AutoTransfer& b = g.transfers[1];
    EXPECT_EQ(b.origen, P(2));
    EXPECT_EQ(b.escenario, 0);
    EXPECT_EQ(b.anguloOrigen, 0x80000000u);
    EXPECT_EQ(b.flags, AutoTransfer::kVehiculos);
    EXPECT_EQ(P(2)->flags & 0x1800000u, GestorAutoTransfers::kFlagPoligonoVehiculos);
    // The first of two with the same source wins.
    EXPECT_EQ(g.FindAutoTransfer(P(3)), &g.transfers[0]);
    EXPECT_EQ(g.FindAutoTransfer(P(0)), nullptr);
    EXPECT_EQ(g.FindAutoTransfer(nullptr), nullptr);
    // The pedestrians' transfers are the world's transfer links; the vehicles' one is not.
    ASSERT_EQ(mundo.enlacesTransfer.GetNumEnlaces(), 1); // the later one of P(3) adds none
    const EnlaceTransfer* e = mundo.FindEnlaceTransfer(P(3));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->poligono, P(1));
    EXPECT_EQ(e->pos[0], 10.0f);
    EXPECT_EQ(e->angulo, 1073741824u);
    EXPECT_EQ(mundo.FindEnlaceTransfer(P(2)), nullptr);
    EXPECT_EQ(mundo.FindEnlaceTransfer(nullptr), nullptr);
    // Emptying the manager also withdraws the links it had added to the world.
    g.Vacia();
    EXPECT_EQ(g.GetNumTransfers(), 0);
    EXPECT_EQ(mundo.FindEnlaceTransfer(P(3)), nullptr);
}

// A full turn is 2^32, so -90 wraps to three quarters and 360 to 0. 900 degrees is two and a half
// turns, 0x280000000, whose low 32 bits are 0x80000000.
TEST(GestorAutoTransfers, GradosABinario) {
    EXPECT_EQ(GradosAAnguloBinario(90.0f), 1073741824u);
    EXPECT_EQ(GradosAAnguloBinario(-90.0f), 0xC0000000u);
    EXPECT_EQ(GradosAAnguloBinario(360.0f), 0u);
    EXPECT_EQ(GradosAAnguloBinario(720.0f + 180.0f), 0x80000000u); // wraps through 64 bits
}
