#include "Juego/Efectos/HuidaAvioneta.h"

#include <gtest/gtest.h>

namespace {

struct AvionetaContada : HuidaAvioneta {
    void SuenaMotor() override { sonidos++; }
    int sonidos = 0;
};

TEST(HuidaAvioneta, ElArranqueDuraElRetardoMasDoscientosDosTicksYSuenaUnaVez) {
    for (int32_t retardo : {0, 1, 37, 150}) {
        SCOPED_TRACE(retardo);
        AvionetaContada a;
        a.estado = HuidaAvioneta::ARRANCANDO;
        a.helice.retardo = retardo;
        int32_t ticks = 0;
        float pasoAnterior = 0.0f;
        while (a.estado == HuidaAvioneta::ARRANCANDO && ticks < 1000) {
            pasoAnterior = a.helice.paso;
            a.ArrancaHelice();
            ticks++;
            if (ticks == retardo + 1) {
                EXPECT_EQ(a.helice.arrancada, 1) << "the engine starts once the delay is out";
                EXPECT_EQ(a.helice.paso, 0.0f) << "not raised in the starting call";
            }
            if (ticks == retardo + 2) {
                EXPECT_EQ(a.helice.paso, 0.025f);
            }
        }
        EXPECT_EQ(ticks, retardo + 202);
        EXPECT_EQ(a.sonidos, 1);
        EXPECT_EQ(a.estado, HuidaAvioneta::ESPERA_FINAL);
        EXPECT_EQ(a.cuenta, 100);
        EXPECT_GE(a.helice.paso, 5.0f);
        EXPECT_EQ(pasoAnterior, a.helice.paso) << "the ending call does not raise the step";
        EXPECT_LT(a.helice.paso - 0.025f, 5.0f) << "never raised past its first value at 5 or above";
    }
}

TEST(HuidaAvioneta, UnPasoYaAlMaximoTerminaEnEsaLlamada) {
    AvionetaContada a;
    a.estado = HuidaAvioneta::ARRANCANDO;
    a.helice.arrancada = 1;
    a.helice.paso = 6.0f;
    a.ArrancaHelice();
    EXPECT_EQ(a.estado, HuidaAvioneta::ESPERA_FINAL);
    EXPECT_EQ(a.cuenta, 100);
    EXPECT_EQ(a.helice.paso, 6.0f);
    EXPECT_EQ(a.sonidos, 0);
}

TEST(HuidaAvioneta, ElRetardoSaleDelNombreDelEfectoEntreDiezYCientoCincuenta) {
    AvionetaContada a, b;
    a.EmpiezaArranque();
    b.EmpiezaArranque();
    EXPECT_EQ(a.estado, HuidaAvioneta::ARRANCANDO);
    EXPECT_GE(a.helice.retardo, 10);
    EXPECT_LE(a.helice.retardo, 150);
    EXPECT_EQ(a.helice.retardo, b.helice.retardo) << "the same seed every escape";
}

} // namespace
