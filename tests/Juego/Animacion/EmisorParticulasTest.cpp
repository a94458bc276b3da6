// Particle emitters: kind names, the scene object, the clock that makes, stops and releases each
// record's effect, and an owner whose looping animation drives the clock.
#include "Juego/Animacion/EmisorParticulas.h"

#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Animacion/ParteEfecto.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"

namespace {

// Names match whatever their case, and as a whole: CHAPOTEO_ESTELA_EMBARCACION gives 3 although it
// is also the beginning of the name that gives 13. An unknown, empty or null name falls back to 2
// instead of reporting an error.
TEST(EmisorParticulas, NombresDeTipo) {
    struct Caso {
        const char* nombre;
        int32_t tipo;
    };
    const Caso casos[] = {
        {"CHAPOTEO_NORMAL", 0},
        {"chapoteo_suave", 1},
        {"CHAPOTEO_ESTELA_EMBARCACION", 3},
        {"CHAPOTEO_ESTELA_EMBARCACION_GORDA", 13},
        {"Chispa_Small", 6},
        {"HUMO_TREN", 12},
        {"NO_EXISTE", 2},
        {"", 2},
        {nullptr, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre ? c.nombre : "(null)");
        EXPECT_EQ(GetTipoEmisorParticulas(c.nombre), c.tipo);
    }
}

// Scenarios 0 and 1 have scenes, 2 has none.
class Emisores : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        SetGestorRepresentaciones(&gestor);
        escenarios.escenarios = std::make_unique<Escenario[]>(3);
        escenarios.numEscenarios = 3;
        // Covers just the first two of the three scenarios. The third keeps a null scene on
        // purpose, for the cases in which an emitter has to refuse it.
        for (int i = 0; i < 2; ++i) {
            Escenario& e = escenarios.escenarios[size_t(i)];
            e.escena = std::make_unique<GEEscena>();
            ASSERT_EQ(e.escena->CreaVacia(i + 1, 1), 0);
            e.tipo = Escenario::TIPO_3D;
        }
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        // The emitter goes first: its object sits in a scene's list and its dueno may point at the
        // animator, so both must still be there while it lets go.
        emisor.Libera();
        animador.Libera();
        g_Mundo = nullptr;
        // The world only borrowed the fixture's scenario manager, so the pointer is taken back
        // before the members are destroyed.
        mundo.gestorEscenarios = nullptr;
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    // Counts the elements in one of the scene's lists. An emitter's object goes into list 2 when
    // the last argument of Init is true and into list 0 when it is false.
    int32_t Objetos(int escena, int lista) {
        return escenarios.escenarios[size_t(escena)].escena->GetListaTipo(lista)->GetNumElementos();
    }
    // Valid only for an index below the record count: GetParticula returns null beyond it and that
    // is dereferenced here.
    GEObjetoMultiCanal* Efecto(uint32_t i) { return emisor.GetParticula(i)->efecto; }
    // The effect the scene object shows at part i.
    GEObjetoMultiCanal* EfectoParte(uint32_t i) {
        auto* p = static_cast<ParteEfecto*>(emisor.GetObjeto()->GetObjeto(int(i)));
        return p ? p->efecto : nullptr;
    }

    const float kPos[3] = {10.0f, 20.0f, 0.0f};
    const float kCero[3] = {};
    const float kArriba[3] = {0.0f, 0.0f, 3.5f};
    GestorEscenarios escenarios;
    Mundo mundo;
    Animador animador;
    EmisorParticulas emisor;
};

TEST_F(Emisores, InitNecesitaUnaEscenaYUnSegundoInitSueltaElPrimerObjeto) {
    // -1 and 3 lie outside the three scenarios and 2 is inside but has no scene. All three leave
    // the emitter uncreated, with no records.
    for (int32_t e : {-1, 2, 3}) {
        SCOPED_TRACE(e);
        EXPECT_EQ(emisor.Init(e, kPos, 0, 2, 5.0f, 5.0f, false), 1);
        EXPECT_FALSE(emisor.IsCreado());
        EXPECT_EQ(emisor.GetParticula(0), nullptr);
    }
    ASSERT_EQ(emisor.Init(0, kPos, 7, 2, 5.0f, 10.0f, true), 0);
    EXPECT_EQ(Objetos(0, 2), 1);
    EXPECT_EQ(emisor.GetObjeto()->numObjetos, 2u);
    EXPECT_EQ(emisor.GetVolumen()->GetTipo(), int(GEVolumenObjeto::TIPO_CILINDRO));
    EXPECT_NE(emisor.GetParticula(1), nullptr);
    EXPECT_EQ(emisor.GetParticula(2), nullptr) << "an index equal to the count is out";

    // There is no Libera between the two calls: Init itself must take the first object out of list
    // 2 before it adds the new one to list 0, or the scene would keep an orphan.
    ASSERT_EQ(emisor.Init(0, kPos, 7, 1, -1.0f, -1.0f, false), 0);
    EXPECT_EQ(Objetos(0, 2), 0);
    EXPECT_EQ(Objetos(0, 0), 1);
    EXPECT_EQ(emisor.GetVolumen()->GetTipo(), int(GEVolumenObjeto::TIPO_NINGUNO)) << "no radius: left as made";
    emisor.Libera();
    EXPECT_EQ(Objetos(0, 0), 0);
    EXPECT_FALSE(emisor.IsCreado());
}

TEST_F(Emisores, SinRegistrosActivosAcabaTrasUnaActualizacion) {
    ASSERT_EQ(emisor.Init(0, kPos, 0, 3, 5.0f, 5.0f, false), 0);
    // No SetParticula call was made, so all three records are inactive and one pass is enough to
    // finish. Without an owner the clock simply gains 1 per update.
    emisor.Update();
    EXPECT_TRUE(emisor.IsAcabado());
    EXPECT_EQ(emisor.GetReloj(), 1);
}

TEST_F(Emisores, UnRegistroPersistenteConFinSeParaYSeSueltaAlAcabar) {
    ASSERT_EQ(emisor.Init(0, kPos, 0, 1, 5.0f, 5.0f, false), 0);
    emisor.SetParticula(0, HUMILLO, kPos, kArriba, 0, 5);
    // Turns on release at the end for this record. Without this call it would keep its place for
    // good, as the next test shows.
    emisor.SetValorParticula(0, 1);
    emisor.Update();
    ASSERT_NE(Efecto(0), nullptr) << "made on the first update";
    EXPECT_EQ(EfectoParte(0), Efecto(0)) << "and shown at the record's own part";
    EXPECT_FALSE(emisor.IsAcabado());
    // The first update ran at clock 0, so these five run at 1 to 5. The end itself is still inside
    // the record's time, because the stop needs a clock greater than 5.
    for (int i = 1; i <= 5; i++) emisor.Update();
    EXPECT_EQ(emisor.GetParticula(0)->parada, 0);
    emisor.Update(); // clock 6 > end
    EXPECT_EQ(emisor.GetParticula(0)->parada, 1);
    // The smoke runs out by itself; then the record is released and the emitter finishes.
    int pasos = 0;
    // The limit of 5000 keeps an effect that never dies out from hanging the run; the assertion
    // after the loop then reports it.
    while (emisor.GetParticula(0)->activa && pasos++ < 5000) {
        EXPECT_FALSE(emisor.IsAcabado());
        emisor.Update();
    }
    ASSERT_EQ(emisor.GetParticula(0)->activa, 0);
    EXPECT_EQ(Efecto(0), nullptr);
    EXPECT_EQ(EfectoParte(0), nullptr);
    EXPECT_FALSE(emisor.IsAcabado()) << "a record released in this update counts as not finished";
    emisor.Update();
    EXPECT_TRUE(emisor.IsAcabado());
}

TEST_F(Emisores, SinQuitarAlAcabarElRegistroSoloSePara) {
    ASSERT_EQ(emisor.Init(0, kPos, 0, 1, 5.0f, 5.0f, false), 0);
    // Starts at 2 and ends at 3. The first two updates run at clock 0 and 1 and make nothing; the
    // third runs at 2 and makes the effect.
    emisor.SetParticula(0, CHISPA_SMALL, kPos, kArriba, 2, 3);
    emisor.Update();
    emisor.Update();
    EXPECT_EQ(Efecto(0), nullptr) << "not before its start";
    emisor.Update();
    ASSERT_NE(Efecto(0), nullptr);
    // Goes far past the end at 3. With no SetValorParticula call the record stays active and
    // parada stays 0, so parada marks the stop that leads to a release and is no general sign that
    // the end was reached.
    for (int i = 0; i < 300; i++) emisor.Update();
    EXPECT_EQ(emisor.GetParticula(0)->activa, 1);
    EXPECT_EQ(emisor.GetParticula(0)->parada, 0);
}

TEST_F(Emisores, ApagaYReanudaParanYArrancanLosEfectos) {
    ASSERT_EQ(emisor.Init(0, kPos, 0, 2, 5.0f, 5.0f, false), 0);
    // An end of -1 means that the clock never ends the record, which leaves Apaga as the one thing
    // that stops these effects.
    emisor.SetParticula(0, LLAMA_SOPLETE, kPos, kArriba, 0, -1);
    emisor.SetParticula(1, BUBBLES_UNDERWATER, kPos, kCero, 0, -1);
    emisor.Update();
    ASSERT_NE(Efecto(0), nullptr);
    ASSERT_NE(Efecto(1), nullptr);
    // Apaga clears the running flag but keeps the effects, so Efecto(i) can still be dereferenced.
    // Reanuda sets the flag again on those same effects at once, without waiting for an update.
    emisor.Apaga();
    for (uint32_t i = 0; i < 2; i++) EXPECT_FALSE(Efecto(i)->flags & GEObjetoMultiCanal::FLAG_CORRIENDO);
    emisor.Update();
    EXPECT_FALSE(Efecto(0)->flags & GEObjetoMultiCanal::FLAG_CORRIENDO) << "a stopped record is not re-armed";
    emisor.Reanuda();
    for (uint32_t i = 0; i < 2; i++) EXPECT_TRUE(Efecto(i)->flags & GEObjetoMultiCanal::FLAG_CORRIENDO);
}

TEST_F(Emisores, UnChapoteoRedisparadoSeRehaceEnCadaVueltaDelDueno) {
    ASSERT_EQ(animador.LoadRepresentacion("HUMANO.ANI"), 0);
    const int32_t andar = FindIdAnimacion("ANDAR");
    ASSERT_EQ(animador.PlayAnimacionDirecta(andar, 0.0f, true), 0);
    const int32_t n = animador.GetNumFrames(andar);
    // The checks below need the frames before the start at 10, the start itself and at least one
    // frame after it.
    ASSERT_GT(n, 11);
    ASSERT_EQ(emisor.Init(0, kPos, 0, 2, 5.0f, 5.0f, false), 0);
    // With an owner the clock no longer counts updates: it is the whole frame of the owner's
    // animation, so a time of 10.25 gives 10, and it drops back to 0 when the animation loops.
    emisor.dueno = &animador;
    // Starting at frame 10, this record must be empty on frames 6 to 9 of every loop, including
    // the later ones, where the splash of the loop before has to be gone by then. Frames 0 to 5
    // are left unchecked.
    emisor.SetParticula(0, CHAPOTEO_NORMAL, kPos, kArriba, 10, -1);
    emisor.SetParticula(1, CHAPOTEO_SUAVE, kPos, kArriba, -1, -1);
    GEObjetoMultiCanal* primero = nullptr;
    for (int vuelta = 0; vuelta < 3; vuelta++)
        for (int32_t t = 0; t < n; t++) {
            SCOPED_TRACE(testing::Message() << "loop " << vuelta << " frame " << t);
            animador.SetTiempo(float(t) + 0.25f);
            emisor.Update();
            EXPECT_EQ(emisor.GetReloj(), t);
            if (t >= 6 && t <= 9) {
                EXPECT_EQ(Efecto(0), nullptr);
                EXPECT_EQ(EfectoParte(0), nullptr);
            }
            if (t == 10) {
                EXPECT_NE(Efecto(0), nullptr) << "a fresh splash at the start frame";
            }
            if (!primero) primero = Efecto(1);
            EXPECT_EQ(Efecto(1), primero) << "start -1 keeps its one splash";
        }
    // Without this the test could pass with no splash at all: Efecto(1) and primero would both
    // stay null and compare equal on every frame.
    EXPECT_NE(primero, nullptr);
}

TEST_F(Emisores, RellenarUnRegistroConEfectoLoSuelta) {
    ASSERT_EQ(emisor.Init(0, kPos, 0, 1, 5.0f, 5.0f, false), 0);
    emisor.SetParticula(0, HUMILLO, kPos, kArriba, 0, -1);
    emisor.Update();
    ASSERT_NE(Efecto(0), nullptr);
    // Refilling drops the old effect at once, both from the record and from the scene object's
    // part. The new kind is made by the next update, even though the clock has already passed its
    // start of 0.
    emisor.SetParticula(0, CHISPA_NORMAL, kPos, kArriba, 0, -1);
    EXPECT_EQ(Efecto(0), nullptr);
    EXPECT_EQ(EfectoParte(0), nullptr) << "the part no longer shows the old effect";
    emisor.Update();
    EXPECT_NE(dynamic_cast<GEEfectoCanalesB*>(Efecto(0)), nullptr);
}

TEST_F(Emisores, CambioDeEscenarioLlevaElObjeto) {
    ASSERT_EQ(emisor.Init(0, kPos, 0, 1, 5.0f, 5.0f, false), 0);
    // A refused change must leave the emitter wholly where it was. The accepted one below moves
    // the object out of the first scene's list and into the same list of the other, and Libera
    // then takes it out of the scene it is in now.
    emisor.SetEscenario(2);
    EXPECT_EQ(emisor.GetEscenario(), 0) << "a scenario without scene is refused";
    emisor.SetEscenario(1);
    EXPECT_EQ(emisor.GetEscenario(), 1);
    EXPECT_EQ(Objetos(0, 0), 0);
    EXPECT_EQ(Objetos(1, 0), 1);
    emisor.Libera();
    EXPECT_EQ(Objetos(1, 0), 0);
}

TEST_F(Emisores, LasBurbujasTomanLosColoresDelEscenario) {
    // Six bytes, read as two colours of three: the first byte, 10, arrives as the first component
    // at birth and the last, 60, as the third component at death.
    uint8_t* c = escenarios.escenarios[0].colorBurbujas;
    const uint8_t colores[6] = {10, 20, 30, 40, 50, 60};
    std::copy(colores, colores + 6, c);
    ASSERT_EQ(emisor.Init(0, kPos, 0, 1, 5.0f, 5.0f, false), 0);
    emisor.SetParticula(0, BUBBLES_SUPERFICIE, kPos, kCero, 0, -1);
    emisor.Update();
    auto* b = dynamic_cast<GEEfectoLuz*>(Efecto(0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->descriptor.p.colorNace[0], 10);
    EXPECT_EQ(b->descriptor.p.colorMuere[2], 60);
}

} // namespace
