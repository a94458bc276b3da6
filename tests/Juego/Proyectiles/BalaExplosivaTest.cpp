// Exploding projectiles' base, the weapon kinds' table and the binocular gauge's rectangle.
#include "Juego/Proyectiles/BalaExplosiva.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Pantalla/Interfaz/VentanaInfoPrismaticos.h"
#include "Juego/Proyectiles/TiposArmaDisparador.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class BalaPrueba : public BalaExplosiva {
public:
    bool IsObjetivoValido(Bicho*) override { return true; }
    void ImpactaBicho(Bicho*) override {}
    float GetParametroA() const override { return 0.0f; }
    float GetParametroB() const override { return 0.0f; }
    int32_t GetValor() const override { return 0; }
};

TEST(BalaExplosiva, InitPideTiradorPosicionPoligonoYDummy) {
    Bicho tirador("TIRADOR1");
    PoligonoSuelo pol;
    const float p[3] = {1.0f, 2.0f, 3.0f};
    struct Caso {
        Bicho* b;
        const float* pos;
        PoligonoSuelo* pol;
        uint8_t dummy;
        int resultado;
    };
    const Caso casos[] = {
        {&tirador, p, &pol, 0, 0},       {&tirador, p, nullptr, 0, 1}, {nullptr, p, &pol, 0, 1},
        {&tirador, nullptr, &pol, 0, 1}, {&tirador, p, &pol, 1, 1},
    };
    for (const Caso& c : casos) {
        BalaPrueba b;
        EXPECT_EQ(b.Init(c.b, c.pos, c.pol, 0, c.dummy, 0, 0, 0, 0), c.resultado);
        EXPECT_EQ(b.activo, c.resultado == 0 ? 1 : 0);
        EXPECT_EQ(b.ocioso, 1);
        EXPECT_EQ(b.indiceSector, -1);
    }
    BalaPrueba b;
    ASSERT_EQ(b.Init(&tirador, p, &pol, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(b.GetTirador(), &tirador);
    b.Update();
    b.Dispara(0);
    EXPECT_EQ(b.ticks, 0);
    EXPECT_EQ(b.flagDisparo, 1);
    b.Update();
    b.Dispara(1);
    EXPECT_EQ(b.flagDisparo, 0);
    EXPECT_EQ(b.Para(), 1);
    EXPECT_EQ(b.Para(), 0);
}

TEST(BalaExplosiva, TiradorQueSeVaDejaLaReferenciaVacia) {
    BalaPrueba b;
    PoligonoSuelo pol;
    const float p[3] = {};
    {
        Bicho tirador("TIRADOR1");
        ASSERT_EQ(b.Init(&tirador, p, &pol, 0, 0, 0, 0, 0, 0), 0);
    }
    EXPECT_EQ(b.GetTirador(), nullptr);
}

TEST(BalaExplosiva, LasTresClasesAunRehusan) {
    Bicho tirador("TIRADOR1");
    PoligonoSuelo pol;
    const float p[3] = {};
    BalaExplosivaTipo1 b;
    EXPECT_EQ(b.Init(&tirador, p, &pol, 0, 0, 0, 0, 0, 0), 1);
}

TEST(TiposArmaDisparador, NombresEIdsDeTexto) {
    EXPECT_EQ(GetNumTiposArmaDisparador(), 22);
    struct Caso {
        int32_t i;
        const char* nombre;
        const char* id;
    };
    const Caso casos[] = {
        {0, "", "ANUL"},
        {3, "COMANDO_PISTOLAS", "A2PI"},
        {8, "ARMA_ALEMAN_RIFLEF", "ARIF"},
        {17, "CHUSMA_METRALLETA", "ARMZ"},
        {21, "CHUSMA_GRANADA_GRANADERO", "AGRA"},
        {22, "", "ANUL"},
        {-1, "", "ANUL"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.i);
        EXPECT_STREQ(GetNombreTipoArma(c.i), c.nombre);
        EXPECT_STREQ(GetNombreTipoArmaDisparador(c.i), c.nombre);
        EXPECT_STREQ(GetIdTextoTipoArma(c.i), c.id);
    }
    TablaCadenas t;
    const char texto[] = "AARP Arpon\r\nANUL -\r\n";
    t.LoadTexto(texto, std::strlen(texto));
    EXPECT_STREQ(GetTextoTipoArma(19, &t), "Arpon");
}

TEST(VentanaInfoPrismaticos, RectanguloDelIndicador) {
    struct Caso {
        int32_t a, b;
        bool dibuja;
        int32_t ancho;
    };
    const Caso casos[] = {{10, 10, true, 40}, {10, 5, true, 20},  {10, 0, false, 0},
                          {0, 5, false, 0},   {10, 20, true, 40}, {10, -5, false, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.a * 100 + c.b);
        GERectangulo r{};
        EXPECT_EQ(VentanaInfoPrismaticos::GetRectIndicador(c.a, c.b, 40, 8, 100, 50, r), c.dibuja);
        if (c.dibuja) {
            EXPECT_EQ(r.ancho, c.ancho);
            EXPECT_EQ(r.x, 105);
            EXPECT_EQ(r.y, 121);
            EXPECT_EQ(r.alto, 8);
        }
    }
}

} // namespace
