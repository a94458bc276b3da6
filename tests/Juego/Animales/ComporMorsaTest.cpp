// The walrus: what it chases, the bite and its timing, the attack by body state, the ignore list,
// hits, and its saved block.
#include "Juego/Animales/PruebaAnimales.h"

#include "comun/StreamsGrabacion.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Animales/ComporMorsa.h"
#include "Juego/Animales/ComporPinguino.h"
#include "Juego/Grabacion/PasadaCampos.h"

namespace {

// Drives a ComporMorsa one Update at a time and checks how it reacts. Sightings go in through Ve
// and NoVe and hits through Golpea; the reactions are read from the state, from the fields of c
// and from what g, rep, m and victima have recorded. SetUp keeps a fixed order of Init, Dobles on
// c.partes, SetBicho and PostInit, then one Update that brings the walrus to EMR_DESCANSA, where
// the tests begin. A failed ASSERT there skips the test body.
class MorsaPrueba : public PruebaAnimales {
protected:
    void SetUp() override {
        PruebaAnimales::SetUp();
        ASSERT_EQ(c.Init(nullptr), 0);
        Dobles(c.partes);
        ASSERT_EQ(c.SetBicho(&animal), 0);
        c.PostInit();
        c.Update();
        ASSERT_EQ(c.GetEstado(), ComporMorsa::EMR_DESCANSA);
    }
    void TearDown() override {
        c.QuitaBicho();
        PruebaAnimales::TearDown();
    }
    void Corre(int ticks) {
        for (int i = 0; i < ticks; i++) c.Update();
    }
    // A penguin seen at (x, 500): the walrus starts after it.
    void PersiguePinguino(float x) {
        otro.flagsControl = ComporPinguino::kControlPinguino;
        Ve(&otro, x, 500);
        Corre(1);
        ASSERT_EQ(c.GetEstado(), ComporMorsa::EMR_PERSIGUE);
    }
    ComporMorsa c;
};

} // namespace

TEST_F(MorsaPrueba, PersigueAlMasCercanoQueAsustaYNoAOtraMorsa) {
    EXPECT_EQ(animal.tipo, uint32_t(TPB_MORSA));
    EXPECT_TRUE(animal.flagsControl & ComporMorsa::kControlMorsa);
    // Compared under the mask itself, so all these bits must be set while further bits in the
    // sight mask are allowed.
    EXPECT_EQ(vista.mascara & 0x4000431Bu, 0x4000431Bu);
    // Another walrus in view must leave this one at rest. The later assignment of 0x100 replaces
    // the walrus bit, so the same object then counts as a threat, and at 700 it wins over the one
    // at 800.
    tercero.flagsControl = ComporMorsa::kControlMorsa;
    Ve(&tercero, 520, 500);
    Corre(1);
    EXPECT_EQ(c.GetEstado(), ComporMorsa::EMR_DESCANSA);
    otro.flagsControl = 0x2;
    Ve(&otro, 800, 500);
    tercero.flagsControl = 0x100;
    Ve(&tercero, 700, 500);
    Corre(1);
    EXPECT_EQ(c.GetEstado(), ComporMorsa::EMR_PERSIGUE);
    EXPECT_EQ(c.GetAmenaza(), &tercero);
    // It approaches the threat itself: the threat's volume holds its point.
    EXPECT_TRUE(g->destinos.empty());
    ASSERT_EQ(g->objetivos.size(), 1u);
    EXPECT_EQ(g->objetivos[0], &tercero);
    EXPECT_EQ(g->velocidad, 2.5f);
    EXPECT_EQ(g->tipoMov, 10);
    EXPECT_EQ(g->flagsMov, 0);
}

TEST_F(MorsaPrueba, ElMordiscoSoloEntraSiSigueAlAlcanceALos15Ticks) {
    // Both outcomes share one fixture, so each pass clears the recorded bites and the counter, and
    // ends by forcing the resting state that the next pass starts from.
    for (bool sigue : {true, false}) {
        SCOPED_TRACE(sigue);
        victima.eventos.clear();
        victima.plantillas.clear();
        c.cuenta = 0;
        PersiguePinguino(515);
        // In contact: it stops, turns toward it, grunts and starts the attack.
        Corre(1);
        ASSERT_EQ(c.GetEstado(), ComporMorsa::EMR_MUERDE);
        EXPECT_GE(g->girosHacia, 1);
        EXPECT_TRUE(animal.flagsControl & ComporMorsa::kControlMordiendo);
        Corre(14);
        // Moved only after 14 ticks, the prey was in reach when the attack began and is out of
        // reach on the 15th: reach is judged when the bite falls due.
        if (!sigue) Ve(&otro, 600, 500);
        EXPECT_TRUE(victima.plantillas.empty());
        Corre(1);
        // The counter reads 24 whether the bite landed or missed, so a miss does not change the
        // timing of the attack.
        EXPECT_EQ(c.cuenta, 24);
        if (sigue) {
            ASSERT_EQ(victima.plantillas.size(), 1u);
            EXPECT_EQ(victima.plantillas[0], ComporMorsa::kPlantillaMordisco);
        } else {
            EXPECT_TRUE(victima.plantillas.empty());
        }
        // The attack ends: after the prey again.
        rep->Stop();
        // The attack ends because the animation has stopped; the counter still stood at 24 one
        // tick ago.
        Corre(1);
        EXPECT_EQ(c.GetEstado(), ComporMorsa::EMR_PERSIGUE);
        NoVe();
        Corre(1);
        ASSERT_EQ(c.GetEstado(), ComporMorsa::EMR_CALMA);
        Corre(50);
        c.EntraEstado(ComporMorsa::EMR_DESCANSA);
    }
}

TEST_F(MorsaPrueba, ElAtaqueDependeDeComoEstaLaMorsa) {
    struct Caso {
        uint32_t estadoFisico;
        const char* animacion;
    } casos[] = {{1, "ATACAR_EN_TIERRA"}, {5, "ATACAR_NADANDO"}, {6, "ATACAR_BUCEANDO"}};
    for (const Caso& k : casos) {
        // The body state is set before entry because entering the state picks the animation.
        // Calling EntraEstado directly needs no prey, and each entry loads the bite counter
        // afresh.
        animal.tipoMotor = k.estadoFisico;
        c.EntraEstado(ComporMorsa::EMR_MUERDE);
        ASSERT_FALSE(rep->empezadas.empty());
        EXPECT_EQ(rep->empezadas.back(), FindIdAnimacion(k.animacion)) << k.estadoFisico;
        EXPECT_EQ(c.cuenta, ComporMorsa::kTicksMordisco);
    }
}

TEST_F(MorsaPrueba, UnaAmenazaInalcanzableSeIgnoraHastaLaPurgaCien) {
    // With falla set the order to move fails. The tick still records one request in objetivos, but
    // the threat goes on the ignore list and the walrus stays at rest.
    g->falla = 1;
    otro.flagsControl = 0x1;
    Ve(&otro, 800, 500);
    Corre(1);
    EXPECT_EQ(c.GetEstado(), ComporMorsa::EMR_DESCANSA);
    EXPECT_EQ(c.ignorados.GetNumElementos(), 1u);
    EXPECT_EQ(g->objetivos.size(), 1u);
    // A second threat further off is chased meanwhile.
    g->falla = 0;
    tercero.flagsControl = 0x1;
    Ve(&tercero, 900, 500);
    Corre(1);
    EXPECT_EQ(c.GetAmenaza(), &tercero);
    c.EntraEstado(ComporMorsa::EMR_DESCANSA);
    NoVe();
    Ve(&otro, 800, 500);
    // The purge of the tick after it was added was the first; the 100th is 99 ticks from here.
    Corre(98);
    EXPECT_EQ(c.GetEstado(), ComporMorsa::EMR_DESCANSA);
    EXPECT_EQ(c.ignorados.GetNumElementos(), 1u);
    // Purge 1 ran in the tick that chose tercero and purges 2 to 99 in the 98 ticks above, so this
    // is the 100th. It empties the list, and by the end of the same Update otro is being chased.
    Corre(1);
    EXPECT_EQ(c.ignorados.GetNumElementos(), 0u);
    EXPECT_EQ(c.GetEstado(), ComporMorsa::EMR_PERSIGUE);
    EXPECT_EQ(c.GetAmenaza(), &otro);
}

TEST_F(MorsaPrueba, UnGolpeLaVuelveHaciaElTiradorYLuegoSeCalma) {
    Golpea(c, &tercero, 100, 500, tierra);
    EXPECT_EQ(m->impactos, 1);
    Corre(1);
    EXPECT_EQ(c.GetEstado(), ComporMorsa::EMR_ENCARA_GOLPE);
    EXPECT_EQ(c.posGolpe.x, 100.0f);
    // The watcher waits for the body's turn.
    Corre(10);
    EXPECT_EQ(c.GetEstado(), ComporMorsa::EMR_ENCARA_GOLPE);
    // Ticks alone do not end the turn: the state held for 10 of them. Once the mover reports
    // HECHO, 100 ticks are room enough to get back to rest.
    g->dado = GestorMovimiento::HECHO;
    Corre(100);
    EXPECT_EQ(c.GetEstado(), ComporMorsa::EMR_DESCANSA);
    // A chase fills objetivos; the return to rest orders a point in destinos instead, and its last
    // turn must be to anguloCasa.
    EXPECT_FALSE(g->destinos.empty());
    EXPECT_EQ(g->giros.back(), c.anguloCasa);
    // Without life only the death component runs.
    animal.vida = 0;
    Golpea(c, &tercero, 100, 500, tierra);
    // On a living walrus the same hit showed EMR_ENCARA_GOLPE after a single tick.
    Corre(3);
    EXPECT_EQ(c.GetEstado(), ComporMorsa::EMR_DESCANSA);
}

TEST_F(MorsaPrueba, ElBloqueGuardadoVuelveIgualYElDanadoSeRechaza) {
    g->falla = 1;
    otro.flagsControl = 0x1;
    Ve(&otro, 800, 500);
    Corre(3);
    g->falla = 0;
    ASSERT_EQ(c.ignorados.GetNumElementos(), 1u);
    const std::vector<uint8_t> bytes = GrabaBloque(c);
    {
        ComporMorsa copia;
        auto r = Lector(bytes);
        ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(copia.GetBicho(), &animal);
        EXPECT_TRUE(copia.ignorados.Contiene(&otro));
        // Saving the copy again must give the same bytes, which also covers saved fields that are
        // not compared one by one.
        EXPECT_EQ(GrabaBloque(copia), bytes);
        copia.QuitaBicho();
    }
    // Cuts the block at 0, 5, 10 and so on, always short of its full size. Each cut must be
    // refused and leave the parts without a gestor.
    for (size_t largo = 0; largo < bytes.size(); largo += 5) {
        ComporMorsa x;
        auto r = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, r.get()), 1) << largo;
        EXPECT_FALSE(x.partes.gestor);
    }
    // The ignore list's count stands before its closed byte and the parts: a count beyond the
    // bytes left fails.
    c.ignorados.Clear();
    std::vector<uint8_t> malo = GrabaBloque(c);
    // The parts are written alone just to learn their size, so that the count can be found by
    // measuring back from the end of the block.
    StreamGrabacionEscritura w(64, 64);
    PasadaCampos p{1, &w, {'P', 'A', 'R', 'T'}};
    c.partes.Serializa(p, 1, &w);
    ASSERT_TRUE(p.ok);
    // From the end: the parts, 1 byte, then the 4-byte count. With a block of 300 bytes and parts
    // of 200 the count would start at 95. The zero check below confirms the place, since the list
    // was just cleared.
    const size_t cuenta = malo.size() - size_t(w.GetTamano()) - 1 - 4;
    ASSERT_EQ(malo[cuenta], 0);
    // Low byte first, ff 0f turns the count of 0 into 4095.
    malo[cuenta] = 0xff, malo[cuenta + 1] = 0x0f;
    ComporMorsa x;
    auto r = Lector(malo);
    EXPECT_EQ(x.Serializa(0, r.get()), 1);
    EXPECT_FALSE(x.partes.gestor);
}
