// Flame, shower and harpoon objects and the world's list of decorative objects: stopping, the
// shown-scenario gate, the harpoon line's end tick, the saved forms and the CHUMINADAS section.
#include "Juego/Efectos/EfectosEscenario.h"

#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Bichos/Bicho.h"
#include "utils/Memoria.h"
#include "MundoEfectos.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

namespace {

using EfectosEscenario = MundoEfectos;

// Launches flames, showers and harpoon lines in the test world and checks when they stop and what
// they save. Lanza returns 0 and builds the visible part, or returns 1 on failure. Update then
// counts down or moves the object, and the world's list frees it once it has ended. Serializa
// writes a block with 1 and rebuilds the object from it with 0. The last test loads a list of
// decorative objects from text.
TEST_F(EfectosEscenario, FuegoConCuentaCeroParaEnSuPrimeraActualizacion) {
    auto* f = CreaObjeto<FUEGO>();
    ASSERT_NE(f, nullptr);
    const float vel[3] = {1.0f, 0.0f, 0.0f};
    ASSERT_EQ(f->Lanza(0, kPos, 0, 5, 3, vel), 0);
    EXPECT_EQ(Objetos(0, 0), 1);
    f->Update();
    EXPECT_EQ(f->efecto->flags & GEObjetoMultiCanal::FLAG_CORRIENDO, 0);
    // The world frees the object, which is why it was not made on the stack. The bound of 1000
    // ticks makes a flame that never ends fail the test rather than hang it.
    mundo.AddChuminada(f);
    for (int i = 0; i < 1000 && !mundo.chuminadas.empty(); i++) mundo.ActualizaChuminadas();
    EXPECT_TRUE(mundo.chuminadas.empty());
    EXPECT_EQ(Objetos(0, 0), 0);
}

TEST_F(EfectosEscenario, FuegoSinImagenOSinEscenaFalla) {
    FUEGO f;
    const float vel[3] = {};
    EXPECT_EQ(f.Lanza(2, kPos, 5, 5, 3, vel), 1);
    EXPECT_FALSE(f.IsActivo());
    // The next launch uses scene 0, which exists, so it fails for want of the library and not of
    // the scene as above.
    SetLibreriaEfectos(nullptr);
    EXPECT_EQ(f.Lanza(0, kPos, 5, 5, 3, vel), 1);
    EXPECT_EQ(Objetos(0, 0), 0);
}

TEST_F(EfectosEscenario, FuegoYDuchaSeGuardanYSeReconstruyen) {
    FUEGO f;
    const float vel[3] = {1.0f, 2.0f, 3.0f};
    ASSERT_EQ(f.Lanza(1, kPos, 7, 5, 3, vel), 0);
    f.Update();
    StreamBytes s;
    ASSERT_EQ(f.Serializa(1, &s), 0);
    // The base, the 40-byte block and then the flames' state.
    EXPECT_GT(s.datos.size(), 9u + 40u);
    FUEGO c;
    ASSERT_EQ(c.Serializa(0, &s), 0);
    EXPECT_EQ(c.cuenta, 6);
    EXPECT_FLOAT_EQ(c.velocidad.z, 3.0f);
    // The first flame and its copy are both alive in scene 1, so the load must have built an
    // object of its own.
    EXPECT_EQ(Objetos(1, 0), 2);
    // The rebuilt flame holds the flames the ticks left: it saves the same bytes.
    StreamBytes s2;
    ASSERT_EQ(c.Serializa(1, &s2), 0);
    EXPECT_TRUE(s2.datos == s.datos);
    // A block cut inside the flames' state fails the load and leaves the flame inactive.
    StreamBytes corto;
    corto.datos.assign(s.datos.begin(), s.datos.end() - 4);
    FUEGO r;
    EXPECT_NE(r.Serializa(0, &corto), 0);
    EXPECT_EQ(r.activo, 0);

    DUCHA d;
    ASSERT_EQ(d.Lanza(0, kPos), 0);
    StreamBytes sd;
    ASSERT_EQ(d.Serializa(1, &sd), 0);
    EXPECT_EQ(sd.datos.size(), 9u + 16u);
    DUCHA cd;
    ASSERT_EQ(cd.Serializa(0, &sd), 0);
    ASSERT_NE(cd.emisor, nullptr);
    EXPECT_FLOAT_EQ(cd.emisor->pos[2], kPos[2] - 50.0f);
    EXPECT_EQ(cd.emisor->GetParticula(0)->tipo, CHAPOTEO_DUCHA);
}

TEST_F(EfectosEscenario, DuchaSoloAvanzaConSuEscenarioMostrado) {
    DUCHA d;
    ASSERT_EQ(d.Lanza(0, kPos), 0);
    d.Update();
    // While its scenario is not shown, Update starts no particle; marking scenario 0 as shown is
    // enough for the next call to do so.
    EXPECT_EQ(d.emisor->GetParticula(0)->efecto, nullptr);
    mundo.escenariosMostrados[0] = 1;
    d.Update();
    EXPECT_NE(d.emisor->GetParticula(0)->efecto, nullptr);
    EXPECT_FALSE(d.HaTerminado());
}

TEST_F(EfectosEscenario, FinDeLaLineaDelArpon) {
    struct Caso {
        float distancia;
        int32_t fin;
    };
    // The results fit the number of whole 25-unit steps less one, never below 0: 110 holds 4 steps
    // and gives 3, 50 holds 2 and gives 1, 24.9 holds none and gives 0.
    const Caso casos[] = {{0.0f, 0}, {10.0f, 0}, {24.9f, 0}, {25.0f, 0}, {50.0f, 1}, {110.0f, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.distancia);
        EXPECT_EQ(GetFinLineaArpon(c.distancia), c.fin);
    }
}

TEST_F(EfectosEscenario, ArponAvanzaHaciaElBlancoYSeGuarda) {
    Bicho tirador("BUZO1");
    tirador.escenario = 0;
    for (int k = 0; k < 3; k++) tirador.pos[k] = kPos[k];
    ARPON a;
    EXPECT_EQ(a.Lanza(&tirador, kPos), 1); // target at the start: no line
    EXPECT_EQ(a.Lanza(nullptr, kPos), 1);
    const float blanco[3] = {kPos[0] + 100.0f, kPos[1], kPos[2]};
    ASSERT_EQ(a.Lanza(&tirador, blanco), 0);
    // direccion is 25 units along the line and paso an eighth of it, 3.125, so particle 7 starts
    // 21.875 from the shooter. One Update moves particle 0 a full 25.
    EXPECT_FLOAT_EQ(a.direccion.x, 25.0f);
    EXPECT_FLOAT_EQ(a.paso.x, 3.125f);
    EXPECT_EQ(a.emisor->GetParticula(7)->fin, 3);
    EXPECT_FLOAT_EQ(a.emisor->GetParticula(7)->pos[0], kPos[0] + 7 * 3.125f);
    a.Update();
    EXPECT_FLOAT_EQ(a.emisor->GetParticula(0)->pos[0], kPos[0] + 25.0f);
}

TEST_F(EfectosEscenario, ArponCargadoSigueLaLineaGuardadaAunqueElTiradorSeMueva) {
    Bicho tirador("BUZO1");
    tirador.escenario = 0;
    // The load looks the shooter up, so it must be in the world before Serializa reads the block.
    ASSERT_EQ(mundo.AddBicho(&tirador), 0);
    mundo.AplicaColas();
    // The shooter lives on the stack. quita is declared after it and so destroyed first, which
    // empties the world's list while the shooter still exists, even when an ASSERT leaves the test
    // early.
    struct Quita {
        Mundo& m;
        ~Quita() { m.bichos.Libera(); }
    } quita{mundo};
    ARPON a;
    const float blanco[3] = {100.0f, 0.0f, 0.0f};
    ASSERT_EQ(a.Lanza(&tirador, blanco), 0);
    a.Update();
    // The shooter turns away after the shot: the line keeps the direction it was shot in.
    tirador.pos[0] = 40.0f, tirador.pos[1] = 30.0f;
    StreamBytes s;
    ASSERT_EQ(a.Serializa(1, &s), 0);
    ARPON c;
    ASSERT_EQ(c.Serializa(0, &s), 0);
    EXPECT_FLOAT_EQ(c.direccion.x, 25.0f);
    // From (40, 30) the way to the target would slope, with y below 0. A y of 0 shows that the
    // direction was read from the block, not worked out again from the shooter.
    EXPECT_FLOAT_EQ(c.direccion.y, 0.0f);
    EXPECT_FLOAT_EQ(c.paso.x, 3.125f);
    EXPECT_FLOAT_EQ(c.cabeza.x, a.cabeza.x);
    StreamBytes s2;
    ASSERT_EQ(c.Serializa(1, &s2), 0);
    EXPECT_TRUE(s2.datos == s.datos);
}

TEST_F(EfectosEscenario, ArponSinTiradorNoSeCarga) {
    StreamBytes s;
    {
        Bicho tirador("BUZO1");
        tirador.escenario = 0;
        ARPON a;
        const float blanco[3] = {100.0f, 0.0f, 0.0f};
        ASSERT_EQ(a.Lanza(&tirador, blanco), 0);
        ASSERT_EQ(a.Serializa(1, &s), 0);
        // The shooter goes before the object: the reference reads null.
    }
    ARPON c;
    EXPECT_EQ(c.Serializa(0, &s), 1);
    EXPECT_FALSE(c.IsActivo());
    EXPECT_TRUE(c.HaTerminado());
}

TEST_F(EfectosEscenario, SeccionChuminadas) {
    ParserMsb parser;
    ASSERT_EQ(parser.Init(), 0);
    struct Caso {
        const char* texto;
        int resultado;
        size_t objetos;
    };
    // An unknown class fails the section, while an empty list or, further down, no section at all
    // counts as success.
    const Caso casos[] = {
        {"( ( NO_EXISTE [ ] ) )", 1, 0},
        {"( )", 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        DocumentoMsb* d = parser.ParseTexto(c.texto, nullptr);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(mundo.LoadChuminadas(d->GetRaiz()), c.resultado);
        EXPECT_EQ(mundo.chuminadas.size(), c.objetos);
        parser.FreeDocumento(d);
    }
    EXPECT_EQ(mundo.LoadChuminadas(nullptr), 0);
    // A description whose scenario is not found fails.
    DocumentoMsb* d = parser.ParseTexto("[ .POS ( 1 2 3 ) .ESC NINGUNO ]", nullptr);
    ASSERT_NE(d, nullptr);
    DUCHA ducha;
    EXPECT_EQ(ducha.Load(d->GetRaiz()), 1);
    EXPECT_FALSE(ducha.IsActivo());
    parser.FreeDocumento(d);
    parser.Free();
}

} // namespace
