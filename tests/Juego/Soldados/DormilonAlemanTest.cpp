// The sleeper: asleep in his bed from his first tick with his vision off, woken by the waking kinds
// only, the turn, the run to the noise and the look round; the walk to the bed; a sleeper without a
// bed is a plain soldier.
#include "SoldadoPatio.h"

#include "Juego/Sentidos/Vista.h"

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

class DormilonSoldado : public SoldadoPatio {
protected:
    bool VisionActiva() const { return (vista.flags & Vista::FL_ACTIVA) != 0; }
};

} // namespace

TEST_F(DormilonSoldado, EnLaCamaDuermeDesdeSuPrimerTickYSoloLoDespiertaLoQueDebe) {
    s.rol = CAS::ROL_DORMILON;
    b.dentroDe = &otro; // seated in his bed
    s.Update();
    ASSERT_TRUE(EnAccion(32));
    EXPECT_EQ(s.fase, 106);
    EXPECT_EQ(GetObjetivo<Bicho>(s.cama), &otro);
    EXPECT_EQ(gm->ordenes, 0) << "already in bed: no walk";
    EXPECT_FALSE(VisionActiva());
    EXPECT_EQ(s.indicadorVisible, 1);
    EXPECT_EQ(s.indicadorFijo, 1);

    // A body seen is no waking kind: he sleeps on and the stimulus stays unread.
    PonEstimulo(30, Punto(300, 300), &otro);
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 106);
    EXPECT_EQ(sen->pendientes.GetNumElementos(), 1);

    // A noise wakes him; he waits while still in bed, then runs to it with his vision back on.
    PonEstimulo(26, Punto(400, 120));
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 107);
    EXPECT_EQ(s.indicadorVisible, 1);
    EXPECT_EQ(s.indicadorFijo, 0);
    EXPECT_FALSE(VisionActiva());
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 107);
    b.dentroDe = nullptr; // out of bed
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 108);
    EXPECT_TRUE(VisionActiva());
    EXPECT_EQ(gm->destino.x, 400.0f);
    EXPECT_EQ(gm->destino.y, 120.0f);
    EXPECT_EQ(gm->corre, 1);
    EXPECT_EQ(gm->velocidadOrden, 5.5f);
    sen->pendientes.Clear();
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 108);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 109);
    for (int i = 0; i < 99; ++i) s.ActualizaAccion();
    EXPECT_EQ(s.fase, 109);
    // The look round is over after 100 ticks; a sleeper's routine is to walk back to his bed.
    s.ActualizaAccion();
    ASSERT_TRUE(EnAccion(32));
    EXPECT_EQ(s.fase, 105);
    EXPECT_EQ(gm->bichoDestino, &otro);
}

// The noise that woke him stays at the head of his senses' list, read: his run goes to it and the
// look round follows, without a second reaction to it (a look at the noise) on the way.
TEST_F(DormilonSoldado, ElRuidoQueLoDespiertaNoLoDesviaEnLaCarrera) {
    s.rol = CAS::ROL_DORMILON;
    b.dentroDe = &otro;
    s.Update();
    ASSERT_EQ(s.fase, 106);
    for (int32_t tipo : {26, 27, 28}) {
        SCOPED_TRACE(tipo);
        b.dentroDe = &otro;
        ASSERT_TRUE(s.IniciaAccionSimple(32));
        ASSERT_EQ(s.fase, 106);
        PonEstimulo(tipo, Punto(400, 120));
        s.ActualizaAccion();
        ASSERT_EQ(s.fase, 107);
        EXPECT_EQ(sen->nuevoEstimulo, 0);
        EXPECT_EQ(sen->releer, 0);
        b.dentroDe = nullptr;
        s.ActualizaAccion();
        ASSERT_EQ(s.fase, 108);
        gm->estadoForzado = GM::EN_CURSO;
        for (int i = 0; i < 5; ++i) s.ActualizaAccion();
        ASSERT_TRUE(EnAccion(32)) << "no look at the same noise";
        EXPECT_EQ(s.fase, 108);
        EXPECT_EQ(sen->pendientes.GetNumElementos(), 1);
        gm->estadoForzado = GM::HECHO;
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, 109);
        // A new noise on the look round is heard again.
        PonEstimulo(26, Punto(200, 100));
        s.ActualizaAccion();
        EXPECT_FALSE(EnAccion(32));
    }
}

TEST_F(DormilonSoldado, CadaClaseQueDespiertaDaSuPunto) {
    struct Caso {
        int32_t tipo;
        bool despierta;
    } casos[] = {{4, true},   {25, true},  {27, true},  {29, true},  {34, true}, {43, true},
                 {24, false}, {30, false}, {33, false}, {44, false}, {47, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        s.posRuidoDormilon = PosMundo{};
        s.flags &= ~0x2000u;
        PonEstimulo(c.tipo, Punto(500, 600), c.tipo == 4 ? &otro : nullptr);
        EXPECT_EQ(s.DespiertaDormilon(), c.despierta);
        EXPECT_EQ(s.posRuidoDormilon.x, c.despierta ? 500.0f : 0.0f);
    }
    sen->pendientes.Clear();
    EXPECT_FALSE(s.DespiertaDormilon());
    s.flags |= 0x2000u;
    EXPECT_TRUE(s.DespiertaDormilon()) << "flag 0x2000 wakes him without a stimulus";
}

TEST_F(DormilonSoldado, LaBanderaLoDespiertaYLaAccionTermina) {
    s.Update();
    b.dentroDe = &otro;
    RefSegura::Set(&s.cama, &otro);
    ASSERT_TRUE(s.IniciaAccionSimple(32));
    ASSERT_EQ(s.fase, 106);
    s.flags |= 0x2000u;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 107);
    b.dentroDe = nullptr;
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(32));
    EXPECT_TRUE(VisionActiva()) << "the exit switches his vision back on";
}

TEST_F(DormilonSoldado, FueraDeLaCamaAndaAEllaYSinCamaNoEsDormilon) {
    s.Update();
    RefSegura::Set(&s.cama, &otro);
    ASSERT_TRUE(s.IniciaAccionSimple(32));
    ASSERT_EQ(s.fase, 105);
    EXPECT_EQ(gm->bichoDestino, &otro);
    EXPECT_EQ(gm->corre, 0);
    EXPECT_EQ(gm->velocidadOrden, 3.0f);
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 105);
    // A failed walk still puts him to sleep.
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 106);

    ComporAlemanScript sinCama;
    Bicho solo{"SOLO9"};
    Situa(solo, 300, 300);
    ASSERT_EQ(sinCama.LoadDescripcion(Nodo("[ ]")), 0);
    ASSERT_EQ(sinCama.Attach(&solo), 0);
    sinCama.rol = CAS::ROL_DORMILON;
    sinCama.Update();
    EXPECT_EQ(sinCama.rol, -1);
    EXPECT_NE(sinCama.accion, 32);
    sinCama.Detach();
}
