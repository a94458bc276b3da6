// Mounted weapons: the walk and the place at the weapon, the target test by the weapon's kind, the
// stop that only ceases fire while firing, leaving, and the saved block.
#include "Juego/AccionesUsuario/PruebaHabitaculo.h"

#include "Juego/AccionesUsuario/AUUsarArmaEstatica.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"

namespace {

// Fixture that puts a weapon kind on the shared container, which serves as the mounted weapon, and
// places a second character as the target. Tests change the kind through datos while the action
// runs, which is how the target test is steered.
class AUUsarArmaEstaticaPrueba : public PruebaHabitaculo {
protected:
    void SetUp() override {
        PruebaHabitaculo::SetUp();
        accion = CreaAccion<AUUsarArmaEstatica>("AUUsarArmaEstatica");
        ASSERT_NE(accion, nullptr);
        datos.SetTipo(10); // an anti-aircraft gun, which tests neither distance nor line
        contenedor.datosTipo = &datos;
        Contenedor("CANION_ESTATICO");
        otro.pos[0] = -100, otro.pos[1] = 50, otro.pos[2] = 0;
        otro.poligono = sector->FindPoligono(-100, 50);
    }
    void TearDown() override {
        // The kind data is a member of this fixture, so the container's pointer to it is cleared
        // before the base class tears down.
        contenedor.datosTipo = nullptr;
        PruebaHabitaculo::TearDown();
    }
    // Takes the action from the order to the weapon in one tick: the walk is reported done and the
    // place is taken at once. A failed ASSERT returns from this helper alone, not from the test
    // that called it.
    void AlArma() {
        Ordena(AUUsarArmaEstatica::V_USA_ARMA_ESTATICA, &contenedor);
        ASSERT_EQ(accion->estado, AUUsarArmaEstatica::ANDANDO);
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUUsarArmaEstatica::EN_ARMA);
        ASSERT_EQ(bicho->dentroDe, &contenedor);
    }

    DatosEspecificos datos;
    AUUsarArmaEstatica* accion = nullptr;
};

} // namespace

TEST_F(AUUsarArmaEstaticaPrueba, LlegaAgachadoSeLevantaYOcupaElPuesto) {
    // Arriving with this motor type puts LEVANTANDO between the walk and the weapon. AlArma, which
    // leaves the type alone, goes straight from ANDANDO to EN_ARMA. The type is changed to 1 by
    // hand below, and the next tick then takes the place.
    bicho->tipoMotor = 11;
    Ordena(AUUsarArmaEstatica::V_USA_ARMA_ESTATICA, &contenedor, 1);
    ASSERT_EQ(unidad->accionActual, accion);
    EXPECT_EQ(Gesto(*accion), 2);
    EXPECT_EQ(gestor->ordenes.front().tipo, GestorMovimiento::GO_BICHO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarArmaEstatica::LEVANTANDO);
    bicho->tipoMotor = 1;
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarArmaEstatica::EN_ARMA);
    EXPECT_EQ(bicho->dentroDe, &contenedor);
    // A use order at a weapon is ignored, even for another.
    Ordena(AUUsarArmaEstatica::V_USA_ARMA_ESTATICA, &otro);
    EXPECT_EQ(accion->armaEstatica, &contenedor);
    EXPECT_EQ(accion->estado, AUUsarArmaEstatica::EN_ARMA);
    EXPECT_EQ(unidad->accionActual, accion);
}

TEST_F(AUUsarArmaEstaticaPrueba, ArmaFueraDeCombateOMarchaFallidaTermina) {
    struct Caso {
        const char* nombre;
        uint32_t flagsArma;
        int32_t movimiento;
    };
    // Each row has a single cause: the first breaks the weapon while the walk is still under way,
    // the second fails the walk with the weapon intact.
    const Caso casos[] = {{"weapon out of action", 0x1, GestorMovimiento::EN_CURSO},
                          {"walk failed", 0, GestorMovimiento::FALLIDO}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ordena(AUUsarArmaEstatica::V_USA_ARMA_ESTATICA, &contenedor);
        ASSERT_TRUE(accion->IsActiva());
        contenedor.flagsEstado = c.flagsArma;
        Tick(c.movimiento);
        EXPECT_FALSE(accion->IsActiva());
        EXPECT_EQ(bicho->dentroDe, nullptr);
        // Both rounds use the same weapon, so its flags are cleared for the next order to be
        // accepted.
        contenedor.flagsEstado = 0;
    }
    // A refused walk ends at once with the refused gesture.
    gestor->respuesta = 1;
    Ordena(AUUsarArmaEstatica::V_USA_ARMA_ESTATICA, &contenedor);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(Gesto(*accion), 5);
}

TEST_F(AUUsarArmaEstaticaPrueba, ObjetivoQueNoPasaLaPruebaSeIgnoraYPuntoTermina) {
    AlArma();
    // Events from getting to the weapon are dropped, so the later checks for code 24 look at this
    // test's fire orders alone.
    registro.eventos.clear();
    // A kind without a target test: a character is ignored, a point ends the action.
    datos.SetTipo(0);
    Ordena(AUUsarArmaEstatica::V_ARMA_ESTATICA_DISPARA_BICHO, &otro);
    EXPECT_EQ(accion->estado, AUUsarArmaEstatica::EN_ARMA);
    EXPECT_EQ(accion->disparando, 0);
    EXPECT_TRUE(registro.Codigos({24}).empty());
    OrdenaPunto(AUUsarArmaEstatica::V_ARMA_ESTATICA_DISPARA_POSICION, -100, 50, otro.poligono);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(Gesto(*accion), 5);
    EXPECT_TRUE(registro.Codigos({24}).empty());
    // Leaving the weapon put the character out on foot.
    EXPECT_EQ(bicho->dentroDe, nullptr);
}

TEST_F(AUUsarArmaEstaticaPrueba, LaPruebaDelObjetivoVaPorLaClaseDelArma) {
    struct Caso {
        int32_t clase;
        bool conDatos, pasa;
    };
    // Kinds 10 and 15 accept the target, 0 and 12 refuse it. The last row repeats kind 10 without
    // kind data, and there the missing data alone means refusal.
    const Caso casos[] = {{10, true, true}, {15, true, true}, {0, true, false}, {12, true, false}, {10, false, false}};
    AlArma();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        datos.SetTipo(c.clase);
        contenedor.datosTipo = c.conDatos ? &datos : nullptr;
        EXPECT_EQ(accion->TestObjetivo(otro.pos), c.pasa);
    }
    contenedor.datosTipo = &datos;
}

TEST_F(AUUsarArmaEstaticaPrueba, PararMientrasDisparaSoloCesaElFuego) {
    AlArma();
    registro.eventos.clear();
    Ordena(AUUsarArmaEstatica::V_ARMA_ESTATICA_DISPARA_BICHO, &otro);
    EXPECT_EQ(accion->disparando, 1);
    const auto* ev = registro.Ultimo(AUUsarArmaEstatica::EV_DISPARA);
    ASSERT_NE(ev, nullptr);
    // The event begins with the target's position: three floats, 12 bytes, compared bit for bit
    // with no tolerance.
    EXPECT_EQ(std::memcmp(ev->bytes, otro.pos, 12), 0);
    EXPECT_FALSE(accion->IsInterrumpible());
    // Stops while firing only repeat the cease-fire.
    Ordena(AUUsarArmaEstatica::V_DEJA_DE_IR);
    Ordena(AUUsarArmaEstatica::V_DEJA_DE_IR);
    // Two stops give two events with code 26, and the fire flag is not lowered by them. That
    // happens when kMensajeFinFuego arrives further down.
    EXPECT_EQ(registro.Codigos({26}), (std::vector<int32_t>{26, 26}));
    EXPECT_EQ(accion->estado, AUUsarArmaEstatica::EN_ARMA);
    // A walk order waits while the weapon fires.
    ASSERT_NE(CreaAccion<AccionUsuario>("AUGoTo"), nullptr);
    OrdenaPunto(20, -300, 50, sector->FindPoligono(-300, 50));
    EXPECT_EQ(unidad->accionActual, accion);
    EXPECT_EQ(unidad->ordenPendiente.tipo, 20);
    // Once the fire is over, the next stop leaves the weapon.
    unidad->Mensaje(AUUsarArmaEstatica::kMensajeFinFuego, 0);
    EXPECT_EQ(accion->disparando, 0);
    Ordena(AUUsarArmaEstatica::V_DEJA_DE_IR);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(bicho->dentroDe, nullptr);
}

TEST_F(AUUsarArmaEstaticaPrueba, SalirMientrasDisparaDejaLaSiguienteInterrumpible) {
    AlArma();
    Ordena(AUUsarArmaEstatica::V_ARMA_ESTATICA_DISPARA_BICHO, &otro);
    ASSERT_EQ(accion->disparando, 1);
    // Unlike V_DEJA_DE_IR, this order takes the character off the weapon even while it fires.
    Ordena(AUUsarArmaEstatica::V_SAL_DE_VEHICULO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(bicho->dentroDe, nullptr);
    // The next run starts with the fire flag down.
    for (uint32_t i = 0; i < hab.numPlazas; i++) hab.LiberaPlaza(nullptr, int32_t(i));
    AlArma();
    // Being interruptible at the weapon shows that the flag left up by the earlier run was
    // cleared, since a raised one would block it.
    EXPECT_TRUE(accion->IsInterrumpible());
    // A stop during the walk halts it; the action ends when the movement does.
    Ordena(AUUsarArmaEstatica::V_SAL_DE_VEHICULO);
    Ordena(AUUsarArmaEstatica::V_USA_ARMA_ESTATICA, &contenedor);
    Ordena(AUUsarArmaEstatica::V_DEJA_DE_IR);
    EXPECT_EQ(accion->estado, AUUsarArmaEstatica::PARADO);
    EXPECT_EQ(gestor->abortos, 1);
    Tick(GestorMovimiento::HECHO);
    EXPECT_FALSE(accion->IsActiva());
}

TEST_F(AUUsarArmaEstaticaPrueba, MarcasDeInterfazFueraDelArma) {
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    EXPECT_EQ(e.p.flagsAcciones & 0x1, 0x1u);
    EXPECT_EQ(e.p.permisosConduccion & 0x10, 0x10u);
    AlArma();
    // A second, fresh state is needed: the bits set by the call outside the weapon would otherwise
    // still be there and hide a missing check.
    EstadoInterfazUnidad dentro;
    accion->AplicaRepresentacion(dentro);
    EXPECT_EQ(dentro.p.flagsAcciones & 0x1, 0u);
    EXPECT_EQ(dentro.p.permisosConduccion & 0x10, 0u);
}

TEST_F(AUUsarArmaEstaticaPrueba, BloqueGuardadoYDanado) {
    AlArma();
    // Raised by hand so that the saved flag differs from its resting value and the load has
    // something to prove.
    accion->disparando = 1;
    const auto bytes = GrabaDatos(*accion);
    {
        AUUsarArmaEstatica otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AUUsarArmaEstatica::EN_ARMA);
        EXPECT_EQ(otra.armaEstatica, &contenedor);
        EXPECT_EQ(otra.disparando, 1);
        EXPECT_EQ(GrabaDatos(otra), bytes);
    }
    auto sinFinal = bytes;
    sinFinal.pop_back();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    // The states 5 and -1 test both ends of the valid range. The row with the weapon gone uses
    // intact bytes and must stay last, because the weapon is taken out of the world and not put
    // back.
    const Caso casos[] = {{"state 5", ConEstado(bytes, 5)},
                          {"state -1", ConEstado(bytes, -1)},
                          {"cut short", sinFinal},
                          {"weapon gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (!std::strcmp(c.nombre, "weapon gone")) QuitaBicho(mundo, &contenedor);
        AUUsarArmaEstatica otra;
        auto r = Lector(c.datos);
        // A failed load returns 1 and must leave no half-read object behind: the references are
        // null again and the action is inactive, even where the weapon had been readable before
        // the damage.
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.bicho, nullptr);
        EXPECT_EQ(otra.armaEstatica, nullptr);
        EXPECT_FALSE(otra.IsActiva());
    }
}
