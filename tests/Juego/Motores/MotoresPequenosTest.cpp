// The turning, drifting and bouncing motors: the turn's acceleration, the mine's arrival and
// failure, the debris' bounce and rest.
#include "utils/MsbPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorMina.h"
#include "Juego/Motores/MotorObjeto.h"
#include "Juego/Motores/MotorRebote.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class MotoresPequenos : public PruebaMsb {
protected:
    void SetUp() override {
        PruebaMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Land on the left, water on the right, a high wall-less border all round.
        mundo.tablaSectores = CargaFuenteSector("ZONA A\nV 0 0\nV 500 0\nV 1000 0\nV 0 1000\nV 500 1000\nV 1000 1000\n"
                                                "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                                "POLIGONO 1 2 5 4 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n")
                                  .release();
        ASSERT_NE(mundo.tablaSectores, nullptr);
        tierra = mundo.tablaSectores->GetSector(0)->GetPoligono(0);
        agua = mundo.tablaSectores->GetSector(0)->GetPoligono(1);
    }
    void TearDown() override {
        delete mundo.tablaSectores;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaMsb::TearDown();
    }
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = Parse(texto);
        return d ? d->GetRaiz() : nullptr;
    }
    void Coloca(Bicho& b, float x, float y, float z, PoligonoSuelo* p) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = z;
        b.poligono = p;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* tierra = nullptr;
    PoligonoSuelo* agua = nullptr;
};

} // namespace

TEST_F(MotoresPequenos, ObjetoAceleraSuGiro) {
    Bicho b("VELETA");
    Coloca(b, 100, 100, 0, tierra);
    MotorObjeto m;
    ASSERT_EQ(m.Init(Nodo("[ .ACELANGULAR 5 ]"), &b), 0);
    EXPECT_EQ(m.tipoMotor, 4);
    m.Resincroniza();
    // Within a degree: done at once, never turning.
    m.GirarA(b.angulo + kUnGrado - 1);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_FALSE(m.IsMovil());
    m.GirarA(0x80000000u);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_EN_CURSO);
    EXPECT_TRUE(m.IsMovil());
    const uint32_t cinco = GradosAAnguloMotor(5.0);
    uint32_t antes = 0;
    int ticks = 0;
    for (; m.GetEstado() == Motor::ESTADO_EN_CURSO && ticks < 100; ticks++) {
        m.Tick();
        uint32_t ahora = 0;
        m.GetAnguloA(&ahora);
        if (m.GetEstado() != Motor::ESTADO_EN_CURSO) break;
        // Five degrees more a tick until within ten of the setting, then the setting itself.
        if (DifAngulo(536870912u, antes) > kDiezGrados)
            EXPECT_EQ(ahora, antes + cinco) << ticks;
        else
            EXPECT_EQ(ahora, 536870912u) << ticks;
        antes = ahora;
    }
    // Done within a degree of the target.
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_LT(DifAngulo(b.angulo, 0x80000000u), kUnGrado);
    EXPECT_GT(ticks, 5);
    // Disabled: every order is refused.
    const uint32_t final = b.angulo;
    m.Desactivar();
    m.GirarA(0);
    m.Tick();
    EXPECT_EQ(b.angulo, final);
    EXPECT_FALSE(m.SetDestinoB(tierra, b.pos, 0, 0));
}

TEST_F(MotoresPequenos, ObjetoSinSueloFalla) {
    Bicho b("VELETA");
    Coloca(b, 100, 100, 0, tierra);
    MotorObjeto m;
    ASSERT_EQ(m.Init(nullptr, &b), 0);
    m.Resincroniza();
    m.GirarA(0x40000000u);
    tierra->flags &= ~PoligonoSuelo::kTransitable;
    m.Tick();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    tierra->flags |= PoligonoSuelo::kTransitable;
}

TEST_F(MotoresPequenos, MinaDerivaYLlega) {
    Bicho b("MINA");
    Coloca(b, 600, 500, 0, agua);
    MotorMina m;
    ASSERT_EQ(m.Init(nullptr, &b), 0);
    m.Resincroniza();
    EXPECT_EQ(b.tipoMotor, 5u);
    // Within two units: done at once.
    const float cerca[3] = {601, 501, 0};
    m.IrAPuntoConVelocidad(cerca, 3);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_FALSE(m.IsMovil());
    const float lejos[3] = {700, 500, 0};
    m.IrAPuntoConVelocidad(lejos, 10);
    ASSERT_EQ(m.GetEstado(), Motor::ESTADO_EN_CURSO);
    int ticks = 0;
    while (m.GetEstado() == Motor::ESTADO_EN_CURSO && ticks < 500) {
        m.Tick();
        ticks++;
    }
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_NEAR(b.pos[0], 700, 12);
    EXPECT_EQ(b.poligono, agua);
    // Toward land: the step leaves the water and the mine fails where it is.
    const float tierraAdentro[3] = {100, 500, 0};
    m.IrAPuntoConVelocidad(tierraAdentro, 2000);
    for (int i = 0; i < 50 && m.GetEstado() == Motor::ESTADO_EN_CURSO; i++) m.Tick();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    EXPECT_EQ(b.poligono, agua);
    // Idle, its per-tick lists are still emptied.
    m.contactosA.push_back(&b);
    m.Tick();
    EXPECT_TRUE(m.contactosA.empty());
}

TEST_F(MotoresPequenos, ReboteCaeYSeDetiene) {
    Bicho b("FAROLILLO");
    Coloca(b, 100, 100, 50, tierra);
    MotorRebote m;
    EXPECT_EQ(m.Lanza(nullptr), 1);
    ASSERT_EQ(m.Lanza(&b), 0);
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_EN_CURSO);
    // Slow sideways: done at the first floor contact, where it was the tick before.
    const float lento[3] = {1, 0, 0};
    m.SetVelocidad(lento);
    float antes[3] = {};
    int ticks = 0;
    while (m.GetEstado() == Motor::ESTADO_EN_CURSO && ticks < 100) {
        std::copy(b.pos, b.pos + 3, antes);
        m.Tick();
        ticks++;
    }
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_HECHO);
    EXPECT_EQ(b.pos[0], antes[0]);
    EXPECT_EQ(b.pos[2], antes[2]);
    EXPECT_GE(b.pos[2], 0.0f);
    // Done: nothing moves any more, and the lists do not pile up.
    m.contactosB.push_back(&b);
    m.Tick();
    EXPECT_EQ(b.pos[0], antes[0]);
    EXPECT_TRUE(m.contactosB.empty());
    // Thrown out over the open border: fails and stays.
    Coloca(b, 990, 500, 5, agua);
    ASSERT_EQ(m.Lanza(&b), 0);
    const float fuera[3] = {40, 0, 0};
    m.SetVelocidad(fuera);
    m.Tick();
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    EXPECT_EQ(b.pos[0], 990.0f);
}
