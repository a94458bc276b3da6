// Ladder, hook, partition, door-outline and extruded-line volumes; climbable walls and line areas.
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/AreaLinea.h"
#include "Juego/Volumenes/Escala.h"
#include "Juego/Volumenes/LinExtru.h"
#include "Juego/Volumenes/Mampara.h"
#include "Juego/Volumenes/MuroEncaramable.h"
#include "Juego/Volumenes/Puertas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Argument 1 selects saving. A failed save is reported but does not stop the test, so the bytes
// still reach the caller's own checks.
template <class T> std::vector<uint8_t> Graba(T& v) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(v.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// Volumes made by the registry are handed back to it. unique_ptr does not call its deleter on
// null, so a failed Create never gets here.
struct Destruye {
    void operator()(Esfera* e) const { RegistroVolumenes::Destruye(e); }
};

} // namespace

TEST(VolumenesEscenario, TiposPuntosYTamanos) {
    struct Caso {
        const char* clase;
        int32_t tipo;
    };
    const Caso casos[] = {{"Escala", 11}, {"Gancho", 12}, {"Mampara", 5}, {"Puertas", 0}, {"LinExtru", 4}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        std::unique_ptr<Esfera, Destruye> v(RegistroVolumenes::Create(c.clase));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetTipo(), c.tipo);
        EXPECT_EQ(v->GetNumPuntosMuestra(), 4);
    }
    Gancho g;
    g.tamano = 30;
    EXPECT_FLOAT_EQ(g.GetSemiTamano(), 15);
    LinExtru l;
    l.Set(0, 10, 20, 80, 5, 0, 0);
    EXPECT_FLOAT_EQ(l.GetAlturaCentro(), 45);
    l.SetParametro(0x40000000u);
    EXPECT_EQ(l.angulo, 0x40000000u);
}

TEST(VolumenesEscenario, SinPropietarioUnByteYCargaVacia) {
    const char* clases[] = {"Escala", "Gancho", "Mampara", "Puertas", "LinExtru"};
    for (const char* clase : clases) {
        SCOPED_TRACE(clase);
        std::unique_ptr<Esfera, Destruye> v(RegistroVolumenes::Create(clase));
        auto bytes = Graba(*v);
        EXPECT_EQ(bytes, std::vector<uint8_t>{0});
        std::unique_ptr<Esfera, Destruye> w(RegistroVolumenes::Create(clase));
        // Filling the target first matters: SetCilindro makes it owned and gives it a radius, so
        // the zeros checked below can only come from loading the single zero byte.
        w->SetCilindro(3, 4);
        auto r = Lector(bytes);
        EXPECT_EQ(w->Serializa(0, r.get()), 0);
        EXPECT_EQ(w->propio, 0);
        EXPECT_EQ(w->radio, 0);
    }
}

TEST(VolumenesEscenario, FormasGuardadasDeIdaYVuelta) {
    Bicho escalera("ESCALERA_1");
    Mundo mundo;
    RegistraBichos(mundo, {&escalera});
    Mundo* anterior = g_Mundo;
    // Loading a ladder finds its entity through the global world, so escalera has to be registered
    // there before any load. The previous world is restored at the end because this one dies with
    // the test.
    g_Mundo = &mundo;

    Escala e;
    e.SetCilindro(5, 100);
    e.semiAnchura = 12;
    e.tamano = 40;
    e.entidad = &escalera;
    e.desplazamiento[1] = 2.5f;
    Mampara m;
    m.SetCilindro(1, 2);
    m.datos[28] = 7;
    Puertas p;
    p.SetCilindro(1, 2);
    p.p2[0] = 64;
    p.doble = 1;
    LinExtru l;
    l.Set(3, 10, 20, 80, 5, 1, 123);
    struct Caso {
        Esfera* v;
        const char* clase;
        size_t tamano;
    };
    // Each size starts at 29, the presence byte plus the 28-byte base record, followed by the
    // class's own fields. The ladder's figure is not compared below.
    const Caso casos[] = {{&e, "Escala", 29 + 16 + 4 + 11 + 8},
                          {&m, "Mampara", 29 + 29},
                          {&p, "Puertas", 29 + 60},
                          {&l, "LinExtru", 29 + 28}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        auto bytes = Graba(*c.v);
        if (c.v != &e) {
            EXPECT_EQ(bytes.size(), c.tamano);
        }
        std::unique_ptr<Esfera, Destruye> w(RegistroVolumenes::Create(c.clase));
        auto r = Lector(bytes);
        ASSERT_EQ(w->Serializa(0, r.get()), 0);
        EXPECT_EQ(Graba(*w), bytes);
    }
    // Equal bytes would not show which object the entity pointer ended up on, so the ladder is
    // loaded once more and compared by address.
    Escala e2;
    auto r = Lector(Graba(e));
    ASSERT_EQ(e2.Serializa(0, r.get()), 0);
    EXPECT_EQ(e2.entidad, &escalera);
    EXPECT_FLOAT_EQ(e2.desplazamiento[1], 2.5f);
    g_Mundo = anterior;
}

TEST(VolumenesEscenario, EscalaCortadaQuedaSinPropietario) {
    Escala e;
    e.SetCilindro(5, 100);
    auto bytes = Graba(e);
    // Without the last 6 bytes the read runs out inside the record. The load must then report 1
    // and drop ownership, not leave a half-read volume marked as owned.
    bytes.resize(bytes.size() - 6);
    Escala w;
    auto r = Lector(bytes);
    EXPECT_EQ(w.Serializa(0, r.get()), 1);
    EXPECT_EQ(w.propio, 0);
}

TEST(AreasEscenario, MuroEncaramable) {
    MuroEncaramable m;
    EXPECT_EQ(m.tipo, 2);
    EXPECT_EQ(m.Load(nullptr), 0);
    EXPECT_TRUE(m.flags & 0x200);
    ASSERT_NE(m.volumen, nullptr);
    EXPECT_STREQ(RegistroVolumenes::GetNombreDe(m.volumen), "Pared");
}

class AreaLineaTest : public ::testing::Test {
protected:
    // The line rises from the origin to (100, 0, 50), so z is half of x all along it. The view is
    // unrotated and pitched 45 degrees.
    void SetUp() override {
        linea.id = 7;
        linea.extremos[1][0] = 100;
        linea.extremos[1][2] = 50;
        proyeccion.Init(0, ANGULO_90 / 2, Vec3{});
    }
    LineaArea linea;
    GEProyeccion proyeccion;
};

TEST_F(AreaLineaTest, AciertoSoloHabilitadaYCerca) {
    AreaLinea a;
    ASSERT_EQ(a.Set("CUERDA", &linea), 0);
    EXPECT_EQ(a.tipo, 6);
    Vec2 sobre, lejos;
    // Both points share x and z with the line's middle (50, 0, 25) and differ from it only in y.
    // At this pitch that moves them about 3.5 and 14 pixels up the screen, one within reach and
    // one beyond it.
    proyeccion.Proyecta(sobre, Vec3{50, 5, 25});
    proyeccion.Proyecta(lejos, Vec3{50, 20, 25});
    EXPECT_TRUE(a.IsPuntoDentro(proyeccion, sobre));
    EXPECT_FALSE(a.IsPuntoDentro(proyeccion, lejos));
    a.habilitada = 0;
    EXPECT_FALSE(a.IsPuntoDentro(proyeccion, sobre));
}

TEST_F(AreaLineaTest, PuntoSueloSeAcotaAlExtremoCercano) {
    AreaLinea a;
    a.Set("CUERDA", &linea);
    struct Caso {
        float x;
        float esperadoX, esperadoZ;
    };
    // The match is by screen x, not by nearest distance: (50, 0, 0) projects well below the line,
    // yet the answer is its point at x 50, z 25. For -40 and 300 the fraction would be -0.4 and 3,
    // so it is held to the ends.
    const Caso casos[] = {{50, 50, 25}, {-40, 0, 0}, {300, 100, 50}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        Vec2 s;
        proyeccion.Proyecta(s, Vec3{c.x, 0, 0});
        float suelo[3];
        ASSERT_TRUE(a.GetPuntoSuelo(proyeccion, s, suelo, nullptr));
        EXPECT_NEAR(suelo[0], c.esperadoX, 0.01f);
        EXPECT_NEAR(suelo[2], c.esperadoZ, 0.01f);
    }
}

TEST_F(AreaLineaTest, GuardadoConVolumenYLinea) {
    // Loading turns the saved id back into a line through this hook. It returns its own static
    // object, not the fixture's line, so the check below compares ids and not addresses.
    AreaLinea::buscaLinea = [](int32_t id) -> LineaArea* {
        static LineaArea l;
        l.id = id;
        return id == 7 ? &l : nullptr;
    };
    AreaLinea a;
    a.Set("CUERDA", &linea);
    a.volumen = RegistroVolumenes::Create("LinExtru");
    static_cast<LinExtru*>(a.volumen)->Set(1, 2, 3, 4, 5, 6, 7);
    a.propio = 1;
    a.habilitada = 0;
    auto bytes = Graba(a);
    AreaLinea b;
    auto r = Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    ASSERT_NE(b.linea, nullptr);
    EXPECT_EQ(b.linea->id, 7);
    EXPECT_EQ(b.habilitada, 0);
    EXPECT_STREQ(b.nombre, "CUERDA");
    EXPECT_STREQ(RegistroVolumenes::GetNombreDe(b.volumen), "LinExtru");
    EXPECT_EQ(Graba(b), bytes);
    // A class name the registry does not hold fails and keeps no volume.
    auto malo = bytes;
    malo[5] = 'X';
    AreaLinea c;
    auto r2 = Lector(malo);
    EXPECT_EQ(c.Serializa(0, r2.get()), 1);
    EXPECT_EQ(c.volumen, nullptr);
    // The hook is a static member, so it would otherwise stay set for the tests that follow.
    AreaLinea::buscaLinea = nullptr;
}
