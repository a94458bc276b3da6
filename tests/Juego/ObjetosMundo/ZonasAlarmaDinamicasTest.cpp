// Alarm zones: spheres per scenario that expire after the saved or configured duration and survive
// a saved game with their ages.
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ZonasAlarmaDinamicas.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Exercises a list of alarm spheres, each tied to a scenario and ageing by one with each Update
// until it outlives the list's duration. An inactive list accepts no zones, so tests first
// activate it, either by loading a handmade saved block through ActivaConDuracion or by calling
// Start, which takes the duration from the global parameters. Graba turns a list into bytes, so
// that saved games can be compared, damaged and loaded again.
std::vector<uint8_t> Graba(ZonasAlarmaDinamicas& z) {
    StreamGrabacionEscritura w(256, 256);
    EXPECT_EQ(z.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// An active, empty list with the given duration, as a saved game restores it.
void ActivaConDuracion(ZonasAlarmaDinamicas& z, int32_t duracion) {
    std::vector<uint8_t> d = {1, 1, 0, 0, 0};
    // The duration goes in low byte first, so 7 becomes 7, 0, 0, 0. The four zeros after it are
    // the zone count, which makes the list empty.
    for (int i = 0; i < 4; i++) d.push_back(uint8_t(uint32_t(duracion) >> (8 * i)));
    d.insert(d.end(), 4, 0);
    auto r = Lector(d);
    ASSERT_EQ(z.Serializa(0, r.get()), 0);
    ASSERT_TRUE(z.IsActivo());
}

} // namespace

TEST(ZonasAlarmaDinamicas, PuntoEnZonaSoloEnSuEscenario) {
    ZonasAlarmaDinamicas z;
    z.Init();
    const float centro[3] = {100, 100, 0};
    EXPECT_FALSE(z.AddZona(centro, 2, 800.0f)) << "an inactive list keeps nothing";
    EXPECT_FALSE(z.IsPosEnZona(centro, 2));
    ActivaConDuracion(z, 10);
    ASSERT_TRUE(z.AddZona(centro, 2, 800.0f));
    struct Caso {
        float p[3];
        int32_t escenario;
        bool dentro;
    };
    // The distance is measured in three dimensions and the edge counts as inside. The point 801
    // above the centre is out, while (580, 740) is 480 and 640 away along the axes, exactly 800 in
    // a straight line, and is in.
    const Caso casos[] = {
        {{100, 100, 0}, 2, true},    {{900, 100, 0}, 2, true},  // at exactly the radius
        {{100, 100, 801}, 2, false}, {{100, 100, 0}, 3, false}, // same place, other scenario
        {{580, 740, 0}, 2, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.p[0] << "," << c.p[1] << "," << c.p[2] << " esc " << c.escenario);
        EXPECT_EQ(z.IsPosEnZona(c.p, c.escenario), c.dentro);
    }
}

TEST(ZonasAlarmaDinamicas, CaducaTrasSuDuracion) {
    for (int32_t duracion : {0, 1, 3}) {
        SCOPED_TRACE(duracion);
        ZonasAlarmaDinamicas z;
        ActivaConDuracion(z, duracion);
        const float c[3] = {0, 0, 0};
        z.AddZona(c, 0, 400.0f);
        // A zone lasts through as many updates as the duration and goes on the next one. With 3 it
        // is there at ages 1, 2 and 3 and gone at the fourth update; with 0 this loop never runs
        // and the first update removes it.
        for (int32_t t = 1; t <= duracion; t++) {
            z.Update();
            EXPECT_TRUE(z.IsPosEnZona(c, 0)) << "after update " << t;
        }
        z.Update();
        EXPECT_FALSE(z.IsPosEnZona(c, 0));
        // An expired zone is erased from the list, not merely ignored by the position test.
        EXPECT_TRUE(z.GetZonas().empty());
    }
}

TEST(ZonasAlarmaDinamicas, PartidaGuardaEdadesYDuracion) {
    ZonasAlarmaDinamicas z;
    ActivaConDuracion(z, 7);
    const float a[3] = {1, 2, 3}, b[3] = {-50, 60.5f, 7};
    z.AddZona(a, 1, 800.0f);
    // Updating between the two additions gives the zones different ages, so a load that lost or
    // reset them would show.
    z.Update();
    z.AddZona(b, 4, 400.0f);
    const std::vector<uint8_t> d = Graba(z);
    // The active byte, 8 bytes that end with the duration, the 4-byte count and 24 bytes per zone:
    // 61 in all for two zones.
    EXPECT_EQ(d.size(), 1u + 8u + 4u + 2u * 24u);
    ZonasAlarmaDinamicas cargada;
    auto r = Lector(d);
    ASSERT_EQ(cargada.Serializa(0, r.get()), 0);
    EXPECT_EQ(cargada.GetDuracion(), 7);
    ASSERT_EQ(cargada.GetZonas().size(), 2u);
    EXPECT_EQ(cargada.GetZonas()[0].edad, 1);
    EXPECT_EQ(cargada.GetZonas()[1].escenario, 4);
    EXPECT_EQ(Graba(cargada), d);

    ZonasAlarmaDinamicas inactiva;
    EXPECT_EQ(Graba(inactiva), std::vector<uint8_t>{0});
}

TEST(ZonasAlarmaDinamicas, PartidaDanadaDejaLaListaInactiva) {
    ZonasAlarmaDinamicas z;
    ActivaConDuracion(z, 5);
    const float c[3] = {0, 0, 0};
    z.AddZona(c, 0, 400.0f);
    std::vector<uint8_t> d = Graba(z);
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cuentaMala = d;
    // Byte 9 is the low byte of the count, after 1 + 4 + 4 bytes.
    cuentaMala[9] = 2; // two zones announced, one saved
    // Cuts the only zone's record from 24 bytes to 20.
    std::vector<uint8_t> corta(d.begin(), d.end() - 4);
    const Caso casos[] = {{"count beyond the stream", cuentaMala}, {"short record", corta}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ZonasAlarmaDinamicas cargada;
        // The target starts active with another duration, so the failed load must switch it off
        // rather than just leave it as it was.
        ActivaConDuracion(cargada, 9);
        auto r = Lector(k.bytes);
        EXPECT_EQ(cargada.Serializa(0, r.get()), 1);
        EXPECT_FALSE(cargada.IsActivo());
        EXPECT_TRUE(cargada.GetZonas().empty());
    }
}

TEST(ZonasAlarmaDinamicas, ArrancarSinParametroEsErrorDeDatos) {
    // The global is swapped for the whole test and restored at the end. The checks in between are
    // EXPECT, not ASSERT, because a fatal failure would return early and leave
    // g_ParametrosGlobales pointing at a dead local.
    ParametrosGlobales* anteriores = g_ParametrosGlobales;
    ParametrosGlobales sinClave;
    g_ParametrosGlobales = &sinClave;
    ZonasAlarmaDinamicas z;
    z.Init();
    // Parameters that exist but lack the duration make Start fail and leave the list inactive, so
    // the same object can be started again below.
    EXPECT_EQ(z.Start(), 1);
    EXPECT_FALSE(z.IsActivo());
    // Without any global parameters the list still starts, keeping zones for their own tick only.
    g_ParametrosGlobales = nullptr;
    EXPECT_EQ(z.Start(), 0);
    EXPECT_EQ(z.GetDuracion(), 0);
    g_ParametrosGlobales = anteriores;
}

TEST_F(MundoPuerto, ZonasAlarmaArrancanConLaMision) {
    ASSERT_NE(mundo.gestoresMapa, nullptr);
    ZonasAlarmaDinamicas* z = mundo.gestoresMapa->zonasAlarma.get();
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->IsActivo());
    EXPECT_EQ(z->GetDuracion(), parametros.GetParametroInt("TICKS_DURACION_ZONA_ALARMA", -1));
    EXPECT_EQ(z->Start(), 1) << "already active";
    const float c[3] = {10, 10, 0};
    z->AddZona(c, 0, 800.0f);
    // One world tick must update the zones exactly once, hence age 1. The zone is still listed
    // only if the configured duration is at least 1, since with 0 this tick would already remove
    // it.
    mundo.Actualiza();
    ASSERT_EQ(z->GetZonas().size(), 1u);
    EXPECT_EQ(z->GetZonas()[0].edad, 1) << "the world's tick ages the zones";
}
