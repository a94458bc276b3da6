// Footprint actions: who leaves footprints, their spacing, the alternating marks and the saved form.
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Acciones/AccionesPisadas.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporPisada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Stores the walker's x in place of creating a footprint entity, so the spacing can be tested
// without a world. It returns true, as for a footprint that was made.
class PisadasLogicas : public Ac_DejarPisadasLogicas {
public:
    std::vector<float> xs;

protected:
    bool CreaPisada(int32_t) override {
        xs.push_back(bicho->pos[0]);
        return true;
    }
};

// Keeps x and y of each mark in place of drawing it; y shows on which side of the path it fell.
class PisadasGraficas : public Ac_DejarPisadasGraficas {
public:
    std::vector<std::vector<float>> marcas;

protected:
    void ImprimeMarca(const float p[3], uint32_t, int32_t) override { marcas.push_back({p[0], p[1]}); }
};

// A walker on a floor that takes footprints, moved along x one unit per tick.
class Pisadas : public ::testing::Test {
protected:
    void SetUp() override {
        // The floor flag that admits footprints; with flags 0 neither action leaves any, as the
        // table of NadieDejaHuellasQuieto shows.
        suelo.flags = 0x400;
        walker.poligono = &suelo;
        walker.motor = &motor;
        walker.tipoMotor = 1;
        motor.velocidad = 1;
    }
    // The motor is a member of the fixture, so the walker is parted from it before both are
    // destroyed.
    void TearDown() override { walker.motor = nullptr; }
    // The step comes before the tick, so after n calls the action has seen positions 1 to n.
    template <class A> void Anda(A& a, int pasos) {
        for (int i = 0; i < pasos; i++) {
            walker.pos[0] += 1;
            a.Tick();
        }
    }

    // A motor whose speed the test sets.
    struct MotorVelocidad : Motor {
        float GetVelocidad() override { return velocidad; }
        float velocidad = 0;
    };
    PoligonoSuelo suelo;
    MotorVelocidad motor;
    Bicho walker{"COMANDO"};
};

} // namespace

TEST_F(Pisadas, LogicasCadaSesentaGraficasCadaVeinteAlternando) {
    PisadasLogicas l;
    PisadasGraficas g;
    for (Accion* a : {static_cast<Accion*>(&l), static_cast<Accion*>(&g)}) {
        ASSERT_EQ(a->Init(nullptr), 0);
        EXPECT_EQ(a->SetBicho(&walker), 0);
        // Setting the same owner twice is accepted; AccionBase.DuenoUnicoYGuardado shows that only
        // a different one is refused.
        EXPECT_EQ(a->SetBicho(&walker), 0);
        a->Activa();
    }
    for (int i = 0; i < 130; i++) {
        // One step shared by both actions, so their marks can be compared on the same path.
        walker.pos[0] += 1;
        l.Tick();
        g.Tick();
    }
    // Logical footprints come every 60 units, so 130 steps give two and the third would need 180.
    EXPECT_EQ(l.xs, (std::vector<float>{60, 120}));
    EXPECT_EQ(l.cuenta, 2);
    ASSERT_EQ(g.marcas.size(), 6u);
    for (size_t i = 0; i < g.marcas.size(); i++) {
        SCOPED_TRACE(i);
        // Marks at 21, 41 and so on up to 121; the seventh would need x = 141, past the 130 steps
        // walked.
        EXPECT_FLOAT_EQ(g.marcas[i][0], 21.0f + 20.0f * float(i));
        // The walk runs along x, so the left and right offset appears in y alone, changing sign
        // with each mark.
        EXPECT_FLOAT_EQ(g.marcas[i][1], i % 2 == 0 ? 6.0f : -6.0f);
    }
}

TEST_F(Pisadas, NadieDejaHuellasQuieto) {
    // One state of the walker and its floor, with what each of the two actions should do in it.
    // The expectations differ in two rows: walking backwards leaves only logical footprints,
    // control bit 0x20 only graphic ones.
    struct Caso {
        const char* que;
        float velocidad;
        uint32_t tipoMotor, flagsEstado, flagsControl, flagsSuelo;
        bool logicas, graficas;
    };
    const Caso casos[] = {
        {"andando", 1, 12, 0, 0, 0x400, true, true},
        {"parado", 0, 1, 0, 0, 0x400, false, false},
        {"hacia atras", -1, 1, 0, 0, 0x400, true, false},
        {"nadando", 1, 2, 0, 0, 0x400, false, false},
        {"suelo sin huellas", 1, 1, 0, 0, 0, false, false},
        {"estado 0x20", 1, 1, 0x20, 0, 0x400, false, false},
        {"estado 0x2000", 1, 1, 0x2000, 0, 0x400, false, false},
        {"control 0x20", 1, 1, 0, 0x20, 0x400, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        motor.velocidad = c.velocidad;
        walker.tipoMotor = c.tipoMotor;
        walker.flagsEstado = c.flagsEstado;
        walker.flagsControl = c.flagsControl;
        suelo.flags = c.flagsSuelo;
        // Position and actions start afresh for each case, so that distance walked in the previous
        // one cannot bring a mark nearer.
        walker.pos[0] = 0;
        PisadasLogicas l;
        PisadasGraficas g;
        l.Init(nullptr);
        g.Init(nullptr);
        l.SetBicho(&walker);
        g.SetBicho(&walker);
        l.Activa();
        g.Activa();
        // 70 units pass the logical spacing of 60 once and the graphic one of 20 three times,
        // enough to tell some from none.
        for (int i = 0; i < 70; i++) {
            walker.pos[0] += 1;
            l.Tick();
            g.Tick();
        }
        EXPECT_EQ(!l.xs.empty(), c.logicas);
        EXPECT_EQ(!g.marcas.empty(), c.graficas);
    }
}

TEST(AccionBase, DuenoUnicoYGuardado) {
    Bicho a("A"), b("B");
    Accion base;
    EXPECT_EQ(base.SetBicho(&a), 0);
    EXPECT_EQ(base.SetBicho(&b), 1);
    // The refused owner must not have replaced the first.
    EXPECT_EQ(base.bicho, &a);
    EXPECT_TRUE(Accion::IsTipoPisadas(43, 0));
    // The second argument can rule a footprint type out: 43 counts with 0 and not with 0x20.
    EXPECT_FALSE(Accion::IsTipoPisadas(43, 0x20));
    EXPECT_FALSE(Accion::IsTipoPisadas(2, 0));
}

TEST(AccionesPisadas, FormaGuardada) {
    Bicho dueno("COMANDO");
    Mundo mundo;
    RegistraBichos(mundo, {&dueno});
    Mundo* anterior = g_Mundo;
    // Saving and loading the owner go through the global world, so it points at the local one for
    // the test and is put back at the end.
    g_Mundo = &mundo;
    Ac_DejarPisadasGraficas g;
    g.Init(nullptr);
    g.SetBicho(&dueno);
    g.cuenta = 3;
    g.distancia = 7.5f;
    g.anterior[2] = 4;
    Ac_DejarPisadasLogicas l;
    l.Init(nullptr);
    l.SetBicho(&dueno);
    l.cuenta = 9;
    struct Caso {
        Accion* a;
        const char* clase;
        size_t propio;
    };
    // The last number is how many bytes each class writes beyond the common base part.
    const Caso casos[] = {{&g, "Ac_DejarPisadasGraficas", 36}, {&l, "Ac_DejarPisadasLogicas", 16}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        StreamGrabacionEscritura w(16, 16);
        ASSERT_EQ(c.a->Serializa(1, &w), 0);
        auto bytes = BytesEscritos(w);
        StreamGrabacionEscritura solo(16, 16);
        // A bare Accion with the same owner is saved to measure the base part, so the expected
        // size does not depend on how the owner is written. It is set active by hand, since an
        // inactive action saves a single byte.
        Accion vacio;
        vacio.activo = 1;
        vacio.bicho = &dueno;
        vacio.Serializa(1, &solo);
        EXPECT_EQ(bytes.size(), BytesEscritos(solo).size() + c.propio);
        Accion* otra = RegistroAcciones::Create(c.clase);
        auto r = Lector(bytes);
        ASSERT_EQ(otra->Serializa(0, r.get()), 0);
        EXPECT_EQ(otra->bicho, &dueno);
        // Saving the loaded copy again must give the same bytes; a saved field that was not read
        // back would show here.
        StreamGrabacionEscritura w2(16, 16);
        otra->Serializa(1, &w2);
        EXPECT_EQ(BytesEscritos(w2), bytes);
        RegistroAcciones::Destruye(otra);
        // Inactive: one byte.
        Accion* inactiva = RegistroAcciones::Create(c.clase);
        StreamGrabacionEscritura w3(16, 16);
        inactiva->Serializa(1, &w3);
        EXPECT_EQ(BytesEscritos(w3), std::vector<uint8_t>{0});
        RegistroAcciones::Destruye(inactiva);
    }
    g_Mundo = anterior;
}

TEST_F(Pisadas, LaPisadaDeUnAndarinSeVaA150Ticks) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    RegistraBichos(mundo, {&walker});
    walker.angulo = 0x40000000; // 90 degrees
    Ac_DejarPisadasLogicas l;
    ASSERT_EQ(l.Init(nullptr), 0);
    l.SetBicho(&walker);
    l.Activa();
    Anda(l, 60);
    // The new entity waits in the world's queues and is looked up only once they have been
    // applied.
    mundo.AplicaColas();
    ASSERT_EQ(l.cuenta, 1);
    Bicho* pisada = mundo.bichos.miembros.GetUltimo();
    ASSERT_NE(pisada, &walker);
    ASSERT_NE(pisada, nullptr);
    // An rfind from position 0 that returns 0 tests for a prefix, so whatever follows PISADA in
    // the name is left open.
    EXPECT_EQ(std::string(pisada->GetNombreToken()).rfind("PISADA", 0), 0u);
    EXPECT_EQ(pisada->tipo, 9u);
    EXPECT_EQ(pisada->pos[0], walker.pos[0]);
    EXPECT_NE(pisada->listasMundo & LISTA_EJEC, 0u);
    const auto* c = dynamic_cast<const ComporPisada*>(pisada->GetComportamiento());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetRegistro().dueno, &walker);
    // Numbers start at 0, so the first footprint has 0 while the action's count already stands at
    // 1.
    EXPECT_EQ(c->GetRegistro().numero, 0);
    // A full turn is 2^32, so 0x40000000 is a quarter of it and is recorded as 90 degrees.
    EXPECT_FLOAT_EQ(c->GetRegistro().angulo, 90.0f);
    // 149 updates must leave the footprint in place; the 150th, below, marks it for deletion.
    for (int32_t t = 1; t < 150; t++) pisada->compor->Update();
    EXPECT_EQ(pisada->marcasMundo & FL_BICHO_A_BORRAR, 0);
    pisada->compor->Update();
    EXPECT_NE(pisada->marcasMundo & FL_BICHO_A_BORRAR, 0);
    // The update only marks the footprint. It is taken out here, before the world is emptied.
    mundo.BorraBichosPendientes();
    mundo.AplicaColas();
    VaciaBichos(mundo);
    g_Mundo = anterior;
}
