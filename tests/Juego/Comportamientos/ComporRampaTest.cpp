// Movable ramps: reading, lowering and raising with the floor links, refusal over an occupied
// floor, the characters riding it, the escape point and the saved block.
#include "utils/MsbPrueba.h"

#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporRampa.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The platform at 50 (x 0..100), the ramp sloping from it down to 0 (x 100..200), the connection
// floor at 0 (x 200..300), and the floor that lies under the raised ramp, drawn beside it (y 100..200)
// and linked to the connection floor by the test.
constexpr const char* kFuenteRampa = "V 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                                     "V 100 200\nV 200 200\n"
                                     "POLIGONO 0 1 5 4 ALTURA 50 FLAGS TRANSITABLE\n"
                                     "POLIGONO 1 2 6 5 PLANO -0.5 0 100 FLAGS TRANSITABLE\n"
                                     "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 5 6 9 8 ALTURA 0 FLAGS TRANSITABLE\n";

// Each point is resolved to the floor polygon it falls on: the ramp, the lower floor, the
// connection and the platform in that order, and the escape point falls on the connection floor as
// well. The lid has three points, the fewest accepted.
constexpr const char* kRampaDatos = "[ .POS_ENCIMA [ .ESC MUELLE1 .XYZ ( 150 50 60 ) ]\n"
                                    "  .POS_DEBAJO [ .XYZ ( 150 150 0 ) ] .POS_CONEXION [ .XYZ ( 250 50 0 ) ]\n"
                                    "  .POS_PLATAFORMA [ .XYZ ( 50 50 50 ) ] .POS_ESCAPE [ .XYZ ( 280 80 0 ) ]\n"
                                    "  .TAPA ( ( 100 0 50 ) ( 200 0 50 ) ( 200 100 50 ) ) ]";

// Builds a world with one sector made from kFuenteRampa, a ramp owner and two characters. p holds
// the polygons in source order: platform, ramp, connection floor and lower floor. The ramp
// component is a member, so each test shares the polygons it changes with the checks that read
// them.
class RampaMundo : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The world holds a raw pointer here, so the fixture takes ownership out of the smart
        // pointer and deletes the table itself in TearDown.
        mundo.tablaSectores = CargaFuenteSector(kFuenteRampa).release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        mundo.nombresEscenarios = {"MUELLE1"};
        Sector* s = mundo.GetSector(0);
        for (int i = 0; i < 4; i++) p[i] = s->GetPoligono(i);
        // The floor under the ramp leads to the connection floor through its edge at x 200.
        for (int32_t i = 0; i < p[3]->GetNumAristas(); i++) {
            AristaPoligono* e = p[3]->GetArista(i);
            if (e->v0->x == 200 && e->v1->x == 200) e->vecino = p[2];
        }
        RegistraBichos(mundo, {&rampa, &encima, &debajo});
    }
    void TearDown() override {
        rampa.compor = nullptr;
        VaciaBichos(mundo);
        // The component keeps pointers to polygons and edges of the sector table, so it lets go of
        // them before the table is deleted.
        c.Libera();
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaMsb::TearDown();
    }
    NodoMsb* Nodo(const std::string& texto) { return Parse(texto.c_str())->GetRaiz(); }
    // Follows the order a ramp needs: read the script, take the owner, then PostInit. A failed
    // assert only leaves this helper, and the test that called it goes on.
    void Prepara(const std::string& texto = kRampaDatos) {
        ASSERT_EQ(c.Init(Nodo(texto)), 0);
        ASSERT_EQ(c.SetBicho(&rampa), 0);
        rampa.compor = &c;
        c.PostInit();
    }
    // The component answers by writing through the pointer in the message. Starting from 0xff
    // tells an answer that was never written from a refusal, 0, or an acceptance, 1.
    uint8_t Envia(int32_t evento) {
        uint8_t r = 0xff;
        c.Mensaje(evento, reinterpret_cast<intptr_t>(&r));
        return r;
    }
    // Returns how many updates it took to reach the state, counting from 1, or -1 after 500, so a
    // ramp that never arrives fails the check and does not hang the test.
    int TicksHasta(int32_t estado) {
        for (int t = 1; t <= 500; t++) {
            c.Update();
            if (c.estado == estado) return t;
        }
        return -1;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* p[4] = {};
    Bicho rampa{"RAMPA_1"};
    Bicho encima{"SOBRE_RAMPA"};
    Bicho debajo{"BAJO_RAMPA"};
    ComporRampa c;
};

} // namespace

TEST_F(RampaMundo, LeeSusPoligonosYRechazaLosQueNoEncajan) {
    Prepara();
    EXPECT_EQ(c.encima, p[1]);
    EXPECT_EQ(c.debajo, p[3]);
    EXPECT_EQ(c.conexion, p[2]);
    EXPECT_EQ(c.plataforma, p[0]);
    EXPECT_EQ(c.poligonoEscape, p[2]);
    EXPECT_EQ(rampa.tipo, ComporRampa::kTipoRampa);
    // Both come from the same vertex. Lowered, it follows the source plane, -0.5 * 200 + 100 = 0
    // at the far edge. Raised, it is level with the platform at 50.
    EXPECT_FLOAT_EQ(c.alturasBajada[0], 0.0f);
    EXPECT_FLOAT_EQ(c.alturasSubida[0], 50.0f);
    struct Caso {
        const char* nombre;
        std::string desde, hasta;
    };
    const std::string texto = kRampaDatos;
    // Each row replaces one piece of the good script and must make Init return 1. The first moves
    // the ramp point to y 500, outside all the polygons. The second puts the connection on the
    // platform, which does not touch the lower floor.
    const Caso casos[] = {
        {"no floor under the ramp point", ".XYZ ( 150 50 60 )", ".XYZ ( 150 500 60 )"},
        {"connection not beside the lower floor", ".POS_CONEXION [ .XYZ ( 250 50 0 ) ]",
         ".POS_CONEXION [ .XYZ ( 50 50 50 ) ]"},
        {"no platform", ".POS_PLATAFORMA [ .XYZ ( 50 50 50 ) ]", ""},
        {"lid of two points", "( 200 100 50 ) ", ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        std::string t = texto;
        const size_t i = t.find(k.desde);
        // If the piece were not in the script, replace would throw at npos, so a row that has gone
        // out of step with kRampaDatos stops here.
        ASSERT_NE(i, std::string::npos);
        t.replace(i, k.desde.size(), k.hasta);
        ComporRampa otra;
        EXPECT_EQ(otra.Init(Nodo(t)), 1);
    }
}

TEST_F(RampaMundo, BajaEnSesentaTicksYEnlazaLaConexion) {
    Prepara();
    // Raised: level with the platform, the floor below reachable from the connection floor.
    EXPECT_EQ(c.estado, ComporRampa::kSubida);
    EXPECT_FLOAT_EQ(p[1]->GetAlturaEn(150, 50), 50.0f);
    // The links show whose edges these are: 0 belongs to the connection floor and leads to
    // whichever floor is in use, 1 is the ramp's and 2 the lower floor's. Raised, the ramp's edge
    // leads nowhere. Lowered, 0 and 1 join each other and 2 is cut off.
    EXPECT_EQ(c.aristas[1]->vecino, nullptr);
    EXPECT_EQ(c.aristas[0]->vecino, p[3]);
    EXPECT_TRUE(p[3]->IsTransitable());
    // A character standing on the ramp rides it down.
    encima.poligono = p[1];
    encima.pos[0] = 150, encima.pos[1] = 50, encima.pos[2] = 50;
    EXPECT_EQ(Envia(MSG_ENCENDER), 1);
    EXPECT_EQ(c.estado, ComporRampa::kBajando);
    // The lower floor is closed as soon as the descent starts, not when it ends, so nobody can
    // walk in under the moving ramp.
    EXPECT_FALSE(p[3]->IsTransitable());
    EXPECT_EQ(TicksHasta(ComporRampa::kBajada), 60);
    // Back on the source plane: -0.5 * 150 + 100 = 25 in the middle and 0 at the far edge. The
    // character at x 150 must end at the same 25.
    EXPECT_FLOAT_EQ(p[1]->GetAlturaEn(150, 50), 25.0f);
    EXPECT_FLOAT_EQ(p[1]->GetAlturaEn(200, 50), 0.0f);
    EXPECT_NEAR(encima.pos[2], 25.0f, 1e-3f);
    EXPECT_EQ(c.aristas[1]->vecino, p[2]);
    EXPECT_EQ(c.aristas[1]->gemela, c.aristas[0]);
    EXPECT_EQ(c.aristas[0]->vecino, p[1]);
    EXPECT_EQ(c.aristas[2]->vecino, nullptr);
    EXPECT_NE(p[1]->flags & ComporRampa::kFlagRampaBajada, 0u);
    EXPECT_FLOAT_EQ(c.aristas[1]->escalon, -50.0f);
    // And back up.
    EXPECT_EQ(Envia(MSG_APAGAR), 1);
    EXPECT_EQ(TicksHasta(ComporRampa::kSubida), 60);
    EXPECT_FLOAT_EQ(p[1]->GetAlturaEn(200, 50), 50.0f);
    EXPECT_TRUE(p[3]->IsTransitable());
    EXPECT_EQ(p[1]->flags & ComporRampa::kFlagRampaBajada, 0u);
    EXPECT_EQ(c.aristas[1]->escalon, c.escalonCarga);
}

TEST_F(RampaMundo, NoBajaSobreUnSueloOcupadoYEchaALosDeDebajo) {
    Prepara();
    // The flag alone is enough to refuse, with no character placed there. The refusal answers 0
    // and leaves the state and the lower floor untouched.
    p[3]->flags |= PoligonoSuelo::kConOcupantes;
    EXPECT_EQ(Envia(MSG_ENCENDER), 0);
    EXPECT_EQ(c.estado, ComporRampa::kSubida);
    EXPECT_TRUE(p[3]->IsTransitable());
    p[3]->flags &= ~PoligonoSuelo::kConOcupantes;
    // Someone below without being counted an occupant is put at the escape point.
    debajo.poligono = p[3];
    debajo.pos[0] = 150, debajo.pos[1] = 150;
    EXPECT_EQ(Envia(MSG_ENCENDER), 1);
    // Checked with no Update in between: the character is moved while the switch-on message is
    // being handled.
    EXPECT_EQ(debajo.poligono, p[2]);
    EXPECT_FLOAT_EQ(debajo.pos[0], 280.0f);
    EXPECT_FLOAT_EQ(debajo.pos[1], 80.0f);
}

TEST_F(RampaMundo, GuardadoDaLosMismosBytes) {
    Prepara();
    Envia(MSG_ENCENDER);
    // Stops 20 steps into the 60, so the block is saved with the ramp halfway through its movement
    // and a counter that is not at either end.
    for (int t = 0; t < 20; t++) c.Update();
    const std::vector<uint8_t> a = GrabaBloque(c);
    ComporRampa leida;
    auto r = Lector(a);
    ASSERT_EQ(leida.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(leida.estado, ComporRampa::kBajando);
    // The same pointer, not an equal copy: loading finds the edges again in the world's own
    // polygons.
    EXPECT_EQ(leida.aristas[1], c.aristas[1]);
    EXPECT_EQ(leida.contador, 20);
    EXPECT_EQ(GrabaBloque(leida), a);
    leida.ClearBicho();
    // A frame count of 0 would stall the steps: refused.
    std::vector<uint8_t> b = a;
    // The frame count is the four bytes that start 12 before the end of the block, so adding a
    // field after it moves this offset.
    const size_t frames = b.size() - 12;
    b[frames] = b[frames + 1] = b[frames + 2] = b[frames + 3] = 0;
    ComporRampa otra;
    auto rb = Lector(b);
    EXPECT_EQ(otra.Serializa(0, rb.get()), 1);
    auto rc = Lector(std::vector<uint8_t>(a.begin(), a.end() - 2));
    EXPECT_EQ(otra.Serializa(0, rc.get()), 1);
}
