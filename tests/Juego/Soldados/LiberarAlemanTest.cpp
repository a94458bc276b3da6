// Freeing a bound comrade: the run to him, the stop when he is freed meanwhile, the marking and
// the message 148 at the start and at the end while he is still bound, the comrade already being
// freed by another, one who moved away, and the stimulus that starts it.
#include "SoldadoPatio.h"

#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// Keeps the codes of the messages the bound comrade is sent.
struct OyenteLiberar : Compor {
    void Mensaje(int32_t evento, intptr_t) override { mensajes.push_back(evento); }
    std::vector<int32_t> mensajes;
};

class LiberarSoldado : public SoldadoPatio {
protected:
    void SetUp() override {
        SoldadoPatio::SetUp();
        otro.compor = &oyente;
        otro.flagsControl |= 0x80000u; // tied
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
    void TearDown() override {
        otro.compor = nullptr;
        SoldadoPatio::TearDown();
    }
    Objetivo Companero() const {
        Objetivo o;
        o.SetBichoPos(const_cast<Bicho*>(&otro), Punto(otro.pos[0], otro.pos[1]));
        return o;
    }
    OyenteLiberar oyente;
};

} // namespace

TEST_F(LiberarSoldado, CorreAlCompaneroLoMarcaYLoLibera) {
    s.PreparaAccion();
    s.IniciaLiberar(Companero());
    ASSERT_TRUE(EnAccion(4));
    EXPECT_EQ(s.fase, 22);
    EXPECT_EQ(gm->bichoDestino, &otro);
    EXPECT_EQ(gm->corre, 1);
    EXPECT_EQ(gm->velocidadOrden, 5.5f);
    EXPECT_EQ(s.andandoHaciaPreso, 1);
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 22) << "still bound: he keeps running";

    // Arrived and facing him (the watcher settled): he marks him and frees him.
    s.andandoHaciaPreso = 0;
    s.GetVigilador()->ResetVista();
    ASSERT_EQ(s.GetVigilador()->GetClaseEstado(), 1);
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 23);
    EXPECT_EQ(s.presoMarcado, 1);
    EXPECT_NE(otro.flagsEstado & 0x8000000u, 0u);
    EXPECT_EQ(oyente.mensajes, std::vector<int32_t>{148});
    for (int i = 0; i < 68; ++i) s.ActualizaAccion();
    EXPECT_TRUE(EnAccion(4));
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(4));
    EXPECT_EQ(oyente.mensajes, (std::vector<int32_t>{148, 148})) << "still bound at the end: told again";
    EXPECT_EQ(otro.flagsEstado & 0x8000000u, 0u) << "the exit clears the mark it set";
    EXPECT_EQ(s.preso.GetBicho(), nullptr);
}

TEST_F(LiberarSoldado, OtroLoEstaLiberandoOSeHaMovidoOYaEsLibre) {
    // Being freed by somebody else: he stands by 69 ticks, marks nothing, sends nothing.
    otro.flagsEstado |= 0x8000000u;
    s.PreparaAccion();
    s.IniciaLiberar(Companero());
    s.EmpiezaLiberar();
    ASSERT_EQ(s.fase, 23);
    EXPECT_EQ(s.presoMarcado, 0);
    for (int i = 0; i < 69; ++i) s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(4));
    EXPECT_TRUE(oyente.mensajes.empty());
    EXPECT_NE(otro.flagsEstado & 0x8000000u, 0u) << "another's mark stays";
    otro.flagsEstado &= ~0x8000000u;

    // Moved 10 units from where he lay: abandoned without a message.
    s.PreparaAccion();
    s.IniciaLiberar(Companero());
    otro.pos[0] += 10.0f;
    s.EmpiezaLiberar();
    EXPECT_FALSE(EnAccion(4));
    EXPECT_TRUE(oyente.mensajes.empty());
    otro.pos[0] -= 10.0f;

    // Freed by someone else while he runs: he stops at once and goes to the freeing.
    s.PreparaAccion();
    s.IniciaLiberar(Companero());
    otro.flagsControl &= ~0x80000u;
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 23);
    // A failed run abandons.
    s.AbandonaAccion();
    otro.flagsControl |= 0x80000u;
    s.PreparaAccion();
    s.IniciaLiberar(Companero());
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(4));
}

TEST_F(LiberarSoldado, UnAtadoSeMarcaYSeLibera) {
    // Tied (his control word's tied bit, the value of the being-freed mark of his state word): the
    // freeing still marks him and tells him.
    otro.flagsControl |= CAS::kBichoAtado;
    s.PreparaAccion();
    s.IniciaLiberar(Companero());
    s.EmpiezaLiberar();
    ASSERT_EQ(s.fase, 23);
    EXPECT_EQ(s.presoMarcado, 1);
    EXPECT_EQ(oyente.mensajes, std::vector<int32_t>{148});
    s.AbandonaAccion();
    EXPECT_EQ(otro.flagsEstado & 0x8000000u, 0u);
    EXPECT_NE(otro.flagsControl & CAS::kBichoAtado, 0u) << "his tied bit is his own";
}

TEST_F(LiberarSoldado, ElCompaneroAtadoVistoArrancaLaAccion) {
    PonEstimulo(32, Punto(150, 100), &otro);
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    EXPECT_TRUE(EnAccion(4));
    EXPECT_EQ(s.preso.GetBicho(), &otro);
}
