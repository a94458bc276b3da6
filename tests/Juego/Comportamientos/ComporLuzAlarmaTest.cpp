// Alarm beacons: the pulse after the alarm turns them on, the world's per-tick list and the saved
// block.
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporLuzAlarma.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class LucesAlarma : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&dueno});
        ASSERT_EQ(c.Init(nullptr), 0);
        ASSERT_EQ(c.SetBicho(&dueno), 0);
        c.PostInit();
    }
    void TearDown() override {
        VaciaBichos(mundo);
        mundo.AplicaColas();
        g_Mundo = anterior;
    }
    std::vector<int32_t> Niveles(int32_t ticks) {
        std::vector<int32_t> r;
        for (int32_t i = 0; i < ticks; i++) {
            c.Update();
            r.push_back(c.nivel);
        }
        return r;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho dueno{"BALIZA"};
    ComporLuzAlarma c;
};

} // namespace

TEST_F(LucesAlarma, ElPulsoEmpiezaArribaYVuelveCadaVeintiUnTicks) {
    EXPECT_EQ(dueno.tipo, ComporLuzAlarma::kTipoLuzAlarma);
    ASSERT_EQ(dueno.datosTipo, &c.datos);
    // Off: no pulse.
    EXPECT_EQ(Niveles(3), (std::vector<int32_t>{0, 0, 0}));
    c.Mensaje(MSG_ENCENDER, 0);
    EXPECT_TRUE(dueno.listasMundo & ComporLuzAlarma::kListaTick);
    EXPECT_EQ(dueno.datosTipo->palabras[0], 1);
    EXPECT_EQ(Niveles(23),
              (std::vector<int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 9}));
    // On again: from the top.
    c.Mensaje(MSG_ENCENDER, 0);
    EXPECT_EQ(Niveles(2), (std::vector<int32_t>{10, 9}));
    c.Mensaje(MSG_APAGAR, 0);
    EXPECT_FALSE(dueno.listasMundo & ComporLuzAlarma::kListaTick);
    EXPECT_EQ(dueno.datosTipo->palabras[0], 0);
    EXPECT_EQ(Niveles(2), (std::vector<int32_t>{0, 0}));
    // Released, it leaves no item data behind on its owner.
    c.Libera();
    EXPECT_EQ(dueno.datosTipo, nullptr);
}

TEST_F(LucesAlarma, GrabaCargaYGrabaIgualYRechazaEstadosImposibles) {
    c.Mensaje(MSG_ENCENDER, 0);
    for (int i = 0; i < 4; i++) c.Update();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ComporLuzAlarma copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.GetBicho(), &dueno);
    EXPECT_EQ(copia.encendida, 1);
    EXPECT_EQ(copia.contador, -6);
    ASSERT_EQ(dueno.datosTipo, &copia.datos);
    EXPECT_EQ(copia.datos.palabras[0], 1);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    copia.Update();
    EXPECT_EQ(copia.nivel, 6);
    copia.Libera();

    struct Caso {
        size_t desdeElFinal;
        int32_t valor;
    } casos[] = {{8, 2}, {8, -1}, {4, 11}, {4, -11}};
    for (const Caso& k : casos) {
        auto v = bytes;
        std::memcpy(v.data() + v.size() - k.desdeElFinal, &k.valor, 4);
        ComporLuzAlarma x;
        auto rr = Lector(v);
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << k.valor;
        EXPECT_FALSE(x.IsActivo());
    }
    for (size_t largo = 1; largo < bytes.size(); largo++) {
        ComporLuzAlarma x;
        auto rr = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << largo;
    }
}
