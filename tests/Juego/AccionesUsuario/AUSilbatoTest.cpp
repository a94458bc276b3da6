// The whistle and the dog: the dog called once per whistle (at the order when the animation has no
// event point, at its end, or when cut short), the refusals, the return run, carrying the dog and
// putting it down, and the saved blocks.
#include "UnidadPrueba.h"

#include "Juego/Geometria/PoligonoSuelo.h"

#include "Juego/AccionesUsuario/AUSilbato.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"

namespace {

// An animation player whose animations have an event point at frame 5.
class ReproductorConEvento : public ReproductorUnidadPruebaDoble {
public:
    int32_t GetFrameEvento(int32_t, const char*) const override { return conEvento ? 5 : -1; }
    bool conEvento = true;
};

class AUSilbatoPrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        anim = new ReproductorConEvento;
        unidad->SetReproductorAnim(anim);
        reproductor = anim;
        accion = CreaAccion<AUSilbato>("AUSilbato");
        ASSERT_NE(accion, nullptr);
        perro = Otro(AUSilbato::kNombrePerro, 22, 300, 0);
    }
    int32_t Llamadas() const { return perro->Cuenta(AUSilbato::kEventoSilbido); }
    ReproductorConEvento* anim = nullptr;
    AUSilbato* accion = nullptr;
    BichoEscucha* perro = nullptr;
};

} // namespace

// With an event point the dog is not called at the order; it is called once whether the whistle
// plays to its end or is cut short before the point, and never twice.
TEST_F(AUSilbatoPrueba, ElPerroOyeUnaVezPorSilbido) {
    Lleva(AUSilbato::kTipoSilbato);
    struct Caso {
        const char* nombre;
        bool conEvento, interrumpido;
    };
    for (const Caso c : {Caso{"played to the end", true, false}, Caso{"cut short", true, true},
                         Caso{"no event point", false, false}}) {
        SCOPED_TRACE(c.nombre);
        perro->eventos.clear();
        anim->conEvento = c.conEvento;
        Ordena(AUSilbato::V_USA_SILBATO);
        ASSERT_EQ(accion->estado, AUSilbato::SILBANDO);
        EXPECT_EQ(Llamadas(), c.conEvento ? 0 : 1);
        Tick();
        if (c.interrumpido) {
            accion->Terminar(TERMINA_ORDEN);
        } else {
            FinAnim();
            Tick();
        }
        EXPECT_EQ(accion->estado, AUSilbato::REPOSO);
        EXPECT_EQ(Llamadas(), 1);
        ASSERT_FALSE(perro->eventos.empty());
        EXPECT_EQ(perro->eventos[0].second, intptr_t(bicho.get()));
        // The byte is cleared as every other action does when it ends.
        EXPECT_EQ(bicho->accionEnCurso, 0);
    }
}

// No whistle, or no dog in the world: refused with gesture 5 and nothing called.
TEST_F(AUSilbatoPrueba, SinSilbatoOSinPerro) {
    Ordena(AUSilbato::V_USA_SILBATO);
    EXPECT_EQ(accion->estado, AUSilbato::REPOSO);
    EXPECT_EQ(accion->gestoRetrato, 5);
    Lleva(AUSilbato::kTipoSilbato);
    QuitaBicho(mundo, perro);
    accion->gestoRetrato = 0;
    Ordena(AUSilbato::V_USA_SILBATO);
    EXPECT_EQ(accion->estado, AUSilbato::REPOSO);
    EXPECT_EQ(accion->gestoRetrato, 5);
    EXPECT_EQ(Llamadas(), 0);
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsObjetos & 0x8000000u);
}

// The saved block comes back whole; a dog that is gone fails the load.
TEST_F(AUSilbatoPrueba, BloqueGrabado) {
    Lleva(AUSilbato::kTipoSilbato);
    Ordena(AUSilbato::V_USA_SILBATO);
    const std::vector<uint8_t> bloque = GrabaDatos(*accion);
    AUSilbato copia;
    ASSERT_EQ(copia.SerializaDatos(0, Lector(bloque).get()), 0);
    EXPECT_EQ(copia.GetVictima(), perro);
    EXPECT_EQ(GrabaDatos(copia), bloque);
    QuitaBicho(mundo, perro);
    AUSilbato sinPerro;
    EXPECT_EQ(sinPerro.SerializaDatos(0, Lector(bloque).get()), 1);
    EXPECT_FALSE(sinPerro.IsActiva());
}

namespace {

class AUVolverDuenoPrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        accion = CreaAccion<AUVolverDueno>("AUVolverDueno");
        ASSERT_NE(accion, nullptr);
        dueno = Otro("DUENO", 0, 50, 0);
    }
    AUVolverDueno* accion = nullptr;
    BichoEscucha* dueno = nullptr;
};

} // namespace

// A whistle (message 130 to the dog's unit) or the order runs the dog to a character standing on a floor polygon
// until it arrives; a character in no polygon (inside a vehicle) ends the return at once.
TEST_F(AUVolverDuenoPrueba, VueltaAlDueno) {
    PoligonoSuelo suelo;
    dueno->poligono = &suelo;
    unidad->Mensaje(AUSilbato::kEventoSilbido, reinterpret_cast<intptr_t>(dueno));
    EXPECT_EQ(accion->estado, AUVolverDueno::CORRIENDO);
    ASSERT_EQ(gestor->ordenes.size(), 1u);
    EXPECT_EQ(gestor->ordenes[0].tipo, GestorMovimiento::GO_BICHO);
    EXPECT_EQ(gestor->ordenes[0].bicho, dueno);
    EXPECT_EQ(gestor->ordenes[0].corriendo, 1);
    Tick();
    EXPECT_EQ(accion->estado, AUVolverDueno::CORRIENDO);
    gestor->estado = GestorMovimiento::HECHO;
    Tick();
    EXPECT_EQ(accion->estado, AUVolverDueno::REPOSO);

    dueno->poligono = nullptr;
    gestor->ordenes.clear();
    Ordena(AUVolverDueno::V_VUELVE_CON_DUENO, dueno);
    EXPECT_EQ(accion->estado, AUVolverDueno::REPOSO);
    EXPECT_TRUE(gestor->ordenes.empty());
}

namespace {

class AULlevarTarvokPrueba : public UnidadPrueba {
protected:
    void SetUp() override {
        UnidadPrueba::SetUp();
        accion = CreaAccion<AULlevarTarvok>("AULlevarTarvok");
        ASSERT_NE(accion, nullptr);
        perro = Otro(AUSilbato::kNombrePerro, 22, 30, 0);
        perro->flagsExtra |= AULlevarTarvok::kConControlador;
        bicho->remolque = new RemolqueBicho;
        ASSERT_EQ(bicho->remolque->Init(bicho.get()), 0);
        bicho->pos[0] = 7, bicho->pos[1] = 8;
    }
    void TearDown() override {
        if (bicho->remolque && bicho->remolque->Has(perro)) bicho->remolque->Remove(perro);
        delete bicho->remolque;
        bicho->remolque = nullptr;
        UnidadPrueba::TearDown();
    }
    void Coge() {
        Ordena(AULlevarTarvok::V_COGE_A_TARVOK, perro);
        ASSERT_EQ(accion->estado, AULlevarTarvok::ACTIVA);
        gestor->estado = GestorMovimiento::HECHO;
        Tick();
    }
    AULlevarTarvok* accion = nullptr;
    BichoEscucha* perro = nullptr;
};

} // namespace

// Picked up on arrival (event 197), the action ends on the next tick with the dog carried; put down
// by order 335 with no free place around (no volumes here), it lands on the carrier's position.
TEST_F(AULlevarTarvokPrueba, CogerYSoltar) {
    Coge();
    EXPECT_TRUE(accion->Llevado());
    EXPECT_EQ(perro->Cuenta(AULlevarTarvok::kEventoCogido), 1);
    Tick();
    EXPECT_EQ(accion->estado, AULlevarTarvok::REPOSO);
    EXPECT_TRUE(accion->Llevado());
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_TRUE(e.p.flagsObjetos2 & 0x10000000u);
    Ordena(AULlevarTarvok::V_SUELTA_A_TARVOK);
    EXPECT_FALSE(bicho->remolque->Has(perro));
    EXPECT_EQ(perro->Cuenta(AULlevarTarvok::kEventoSoltado), 1);
    EXPECT_EQ(perro->pos[0], 7);
    EXPECT_EQ(perro->pos[1], 8);
}

// A dog already towed or without a controlling character is not picked up; death puts a carried
// dog down, any other end leaves it carried.
TEST_F(AULlevarTarvokPrueba, QuienPuedeLlevarlo) {
    perro->flagsExtra = 0;
    Ordena(AULlevarTarvok::V_COGE_A_TARVOK, perro);
    EXPECT_EQ(accion->estado, AULlevarTarvok::REPOSO);
    EXPECT_TRUE(gestor->ordenes.empty());
    perro->flagsExtra = AULlevarTarvok::kConControlador;
    Coge();
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_TRUE(accion->Llevado());
    accion->Terminar(TERMINA_MUERTE);
    EXPECT_FALSE(bicho->remolque->Has(perro));
}

// The saved block comes back whole; a dog that is gone or a state out of range fails the load and
// leaves the action idle.
TEST_F(AULlevarTarvokPrueba, BloqueGrabado) {
    Ordena(AULlevarTarvok::V_COGE_A_TARVOK, perro);
    const std::vector<uint8_t> bloque = GrabaDatos(*accion);
    AULlevarTarvok copia;
    ASSERT_EQ(copia.SerializaDatos(0, Lector(bloque).get()), 0);
    EXPECT_EQ(copia.estado, AULlevarTarvok::ACTIVA);
    EXPECT_EQ(copia.GetVictima(), perro);
    EXPECT_EQ(GrabaDatos(copia), bloque);
    AULlevarTarvok mala;
    EXPECT_EQ(mala.SerializaDatos(0, Lector(ConEstado(bloque, 2)).get()), 1);
    EXPECT_FALSE(mala.IsActiva());
    QuitaBicho(mundo, perro);
    AULlevarTarvok sinPerro;
    EXPECT_EQ(sinPerro.SerializaDatos(0, Lector(bloque).get()), 1);
    EXPECT_FALSE(sinPerro.IsActiva());
    EXPECT_EQ(sinPerro.GetVictima(), nullptr);
}
