#include "Juego/Animacion/InstanciaModelo.h"

#include "EngineGrafico/Animacion/GEBibliotecaModelos.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Animacion/DemoModelos.h"

#include <memory>

namespace {

TEST_F(DemoModelos, LasRepresentacionesDeLaDemoTienenSuModelo) {
    struct Caso {
        const char* fichero;
        const char* estado;
        int32_t frames;
    };
    const Caso casos[] = {{"HUMANO.ANI", "ANDAR", 16},
                          {"HUMANO.ANI", "DISPARAR_PISTOLA", 12},
                          {"CAMION.ANI", "QUIETO", 1},
                          {"PERRO.ANI", "NADAR", 14},
                          {"LOBO.ANI", "CORRER", 8},
                          // The squad dog sits, barks seated and stands up.
                          {"TARVOK.ANI", "DE_PIE_A_SENTADO", 12},
                          {"TARVOK.ANI", "SENTADO", 10},
                          {"TARVOK.ANI", "LADRAR_SENTADO", 16},
                          {"TARVOK.ANI", "SENTADO_A_DE_PIE", 12},
                          {"TARVOK.ANI", "ANDAR", 12}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fichero) + " " + c.estado);
        Representacion* r = gestor.GetRepresentacion(c.fichero);
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->GetModelo(), nullptr);
        const DefinicionAnimacion* d = r->GetDefinicion(FindIdAnimacion(c.estado));
        ASSERT_NE(d, nullptr);
        EXPECT_NE(d->animacion, -1);
        EXPECT_EQ(d->numFrames, c.frames);
    }
    Representacion* h = gestor.GetRepresentacion("HUMANO.ANI");
    EXPECT_EQ(h->FindNodo("bip01 head"), 3);
    EXPECT_EQ(h->FindGeometria("SOMBRA"), 1);
    EXPECT_EQ(h->FindMaterial("ropa"), 1);
    EXPECT_EQ(h->GetNumMateriales(), 5); // skin, uniform, boots, helmet, the pistol's steel
    EXPECT_EQ(h->FindNodo("Cola"), -1);
    // The default nodes name the whole body (nodes 0 to 13), not the torch and the flamethrower.
    EXPECT_EQ(h->mascaraDefecto.w[0], (1u << 14) - 1);
    // Anchors match the frame count once the model gives it.
    const DefinicionAnimacion* disparo = h->GetDefinicion(FindIdAnimacion("DISPARAR_PISTOLA"));
    // The pistol (node 16) is not shown by default; the shot switches it on.
    EXPECT_EQ(h->FindNodo("Pistola"), 16);
    EXPECT_EQ(disparo->enciende.w[0] >> 16 & 1u, 1u);
    ASSERT_NE(disparo->anclajes, nullptr);
    EXPECT_EQ(disparo->anclajes->anclajes.size(), 12u);
}

TEST_F(DemoModelos, CadaFicheroSeCargaUnaVezYLosFallosSeRecuerdan) {
    ModeloAnimacion* a = fuente.GetDatos("perro.abi", false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(fuente.GetDatos("PERRO.ABI", true), a);
    EXPECT_EQ(fuente.GetDatos("NADA.ABI", false), nullptr);
    EXPECT_EQ(fuente.GetDatos("NADA.ABI", false), nullptr);
    EXPECT_EQ(fuente.GetNumModelos(), 2);
}

TEST_F(DemoModelos, ConMundoLosModelosSonLosDeSuBiblioteca) {
    Mundo* anterior = g_Mundo;
    {
        Mundo mundo;
        g_Mundo = &mundo;
        GEBibliotecaModelos* b = fuente.GetBiblioteca();
        ASSERT_EQ(b, mundo.GetBibliotecaModelos());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetDirectorioModelos(), "DATA\\ANIMS\\ABI\\");
        ModeloAnimacion* m = fuente.GetDatos("HUMANO.ABI", false);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(fuente.GetDatos("humano.abi", false), m);
        // One entry in the world's library, which the source's controllers play.
        EXPECT_EQ(b->GetNumModelos(GEBibliotecaModelos::Cubeta("HUMANO.ABI")), 1u);
        EXPECT_EQ(CargaDatosModelo(b, "HUMANO.ABI", false), b->GetDatos("HUMANO.ABI", 0));
        std::unique_ptr<ControladorModelo> c(fuente.CreaControlador("HUMANO.ABI"));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Play(m->FindAnimacion("ANDAR"), 0.0f, true), 0);
        g_Mundo = anterior;
    }
    // The world went with its library: the source serves from its own again, loading anew.
    ModeloAnimacion* m = fuente.GetDatos("HUMANO.ABI", false);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetNumFrames(m->FindAnimacion("ANDAR")), 16);
    EXPECT_EQ(fuente.GetNumModelos(), 1);
}

// A representation read in one world keeps no model of a library that is gone or replaced: a
// second world's models, and the first world's end, leave it asking the source again.
TEST_F(DemoModelos, LaRepresentacionPideOtraVezSuModeloCuandoCambiaLaBiblioteca) {
    Mundo* anterior = g_Mundo;
    auto primero = std::make_unique<Mundo>();
    g_Mundo = primero.get();
    Representacion* h = gestor.GetRepresentacion("HUMANO.ANI");
    ASSERT_NE(h, nullptr);
    const ModeloAnimacion* m1 = h->GetModelo();
    ASSERT_NE(m1, nullptr);
    const int32_t andar = h->FindAnimacion("ANDAR");
    const int32_t cabeza = h->FindNodo("bip01 head");
    {
        // A game loaded into another world: its library serves the models from now on.
        Mundo segundo;
        g_Mundo = &segundo;
        EXPECT_NE(fuente.GetDatos("PERRO.ABI", false), nullptr);
        ModeloAnimacion* m2 = h->GetModelo();
        ASSERT_NE(m2, nullptr);
        EXPECT_EQ(m2, fuente.GetDatos("HUMANO.ABI", false));
        EXPECT_EQ(h->FindAnimacion("ANDAR"), andar);
        EXPECT_EQ(h->FindNodo("bip01 head"), cabeza);
        EXPECT_EQ(segundo.GetBibliotecaModelos()->GetNumModelos(GEBibliotecaModelos::Cubeta("HUMANO.ABI")), 1u);
        // The definitions' looping is written into the new copy as well.
        std::unique_ptr<InstanciaModelo> inst(h->CreaInstancia(1));
        ASSERT_NE(inst, nullptr);
        ASSERT_NE(inst->GetControlador(), nullptr);
        EXPECT_EQ(inst->GetControlador()->Play(andar, 0.0f, true), 0);
        EXPECT_TRUE(inst->GetControlador()->IsCiclica());
        // The first world ends while the second runs: nothing of its library is kept.
        primero.reset();
        EXPECT_EQ(h->GetNumMateriales(), 5);
        g_Mundo = anterior;
    }
    // Both worlds gone: the source's own library serves.
    ModeloAnimacion* m3 = h->GetModelo();
    ASSERT_NE(m3, nullptr);
    EXPECT_EQ(m3->GetNumFrames(h->FindAnimacion("ANDAR")), 16);
}

TEST_F(DemoModelos, NombresDeModeloFueraDeLaCarpetaSeRechazan) {
    const std::string largo(300, 'A');
    for (const char* n :
         {"../HUMANO.ABI", "..\\HUMANO.ABI", "SUB\\HUMANO.ABI", "/HUMANO.ABI", "C:HUMANO.ABI", "", largo.c_str()}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(CargaDatosModelo(fuente.GetBiblioteca(), n, false), nullptr);
    }
    EXPECT_NE(CargaDatosModelo(fuente.GetBiblioteca(), "HUMANO.ABI", false), nullptr);
}

TEST_F(DemoModelos, ElControladorJuegaEncadenaYDaLaVuelta) {
    Representacion* h = gestor.GetRepresentacion("HUMANO.ANI");
    ASSERT_NE(h, nullptr);
    std::unique_ptr<InstanciaModelo> inst(h->CreaInstancia(1));
    ASSERT_NE(inst, nullptr);
    ControladorModelo* c = inst->GetControlador();
    ASSERT_NE(c, nullptr);
    const int32_t andar = h->FindAnimacion("ANDAR");
    ASSERT_EQ(c->Play(andar, -1.0f, true), 0);
    EXPECT_EQ(c->GetNumFramesActual(), 16);
    c->AvanzaDelta(17.5f);
    EXPECT_EQ(c->GetAnimacion(), andar);
    EXPECT_FLOAT_EQ(c->GetTiempo(), 1.5f); // ANDAR loops
    // CORRER_FRENADA chains into QUIETO_DE_PIE.
    ASSERT_EQ(c->Play(h->FindAnimacion("CORRER_FRENADA"), 4.0f, true), 0);
    c->AvanzaDelta(3.0f);
    EXPECT_EQ(c->GetAnimacion(), h->FindAnimacion("QUIETO_DE_PIE"));
    EXPECT_FLOAT_EQ(c->GetTiempo(), 1.0f);
    c->SetFraccion(0.5f);
    EXPECT_FLOAT_EQ(c->GetTiempo(), 4.5f);
    // An animation the model lacks is refused.
    EXPECT_EQ(c->Play(9999, 0.0f, true), 1);
}

} // namespace
