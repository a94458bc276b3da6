// Vehicles: getting in (standing up first, after bumping into it, the refusals), the keyboard
// driving and the tank turret, the relayed driving and firing orders, getting out on land and into
// water, costumes aboard, the ridden entity's take-off and landing, the end when the vehicle is out
// of action, and the saved block.
#include "Juego/AccionesUsuario/PruebaHabitaculo.h"

#include "comun/Proceso.h"

#include "Juego/AccionesUsuario/AUUsarArmaEstatica.h"
#include "Juego/AccionesUsuario/AUUsarAscensor.h"
#include "Juego/AccionesUsuario/AUUsarVehiculo.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "utils/Memoria.h"

namespace {

// Adds the vehicle action and the driving permits to the compartment fixture, whose contenedor,
// hab, interaccion, registro and interfaz members are shared by the rows of a test and so need
// resetting between them.
class AUUsarVehiculoPrueba : public PruebaHabitaculo {
protected:
    void SetUp() override {
        PruebaHabitaculo::SetUp();
        accion = CreaAccion<AUUsarVehiculo>("AUUsarVehiculo");
        ASSERT_NE(accion, nullptr);
        // It may drive lorries and tanks.
        bicho->permisosConduccion =
            GetPermisoTipoHab(FindTipoHabitaculo("CAMION")) | GetPermisoTipoHab(FindTipoHabitaculo("TANQUE"));
    }
    // Walks to the vehicle and gets in.
    void SubeA(const char* tipo, float x = -200) {
        Contenedor(tipo, x);
        Ordena(AUUsarVehiculo::V_MONTA_VEHICULO, &contenedor);
        ASSERT_EQ(accion->estado, AUUsarVehiculo::ANDANDO);
        // The character is standing, so arriving puts it aboard in the same tick, without passing
        // through LEVANTANDO.
        Tick(GestorMovimiento::HECHO);
        ASSERT_EQ(accion->estado, AUUsarVehiculo::DENTRO);
        ASSERT_EQ(bicho->dentroDe, &contenedor);
    }

    AUUsarVehiculo* accion = nullptr;
};

} // namespace

TEST_F(AUUsarVehiculoPrueba, AgachadoSeLevantaAntesDeSubir) {
    Contenedor("CAMION");
    // With motor type 11 the arrival leads to LEVANTANDO and a posture order, where a standing
    // character would get in at once.
    bicho->tipoMotor = 11;
    Ordena(AUUsarVehiculo::V_MONTA_VEHICULO, &contenedor, 1);
    ASSERT_EQ(unidad->accionActual, accion);
    EXPECT_EQ(gestor->ordenes.front().tipo, GestorMovimiento::GO_BICHO);
    EXPECT_EQ(gestor->ordenes.front().bicho, &contenedor);
    EXPECT_EQ(Gesto(*accion), 2);

    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarVehiculo::LEVANTANDO);
    EXPECT_EQ(gestor->ordenes.back().tipo, GestorMovimiento::CAMBIA_POSTURA);
    EXPECT_EQ(bicho->dentroDe, nullptr);
    // Still standing up: it waits.
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(accion->estado, AUUsarVehiculo::LEVANTANDO);
    // The movement double does not change the motor type, so the test makes the character stand
    // before it reports the posture order as done.
    bicho->tipoMotor = 1;
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(accion->estado, AUUsarVehiculo::DENTRO);
    EXPECT_EQ(bicho->dentroDe, &contenedor);
    EXPECT_EQ(accion->vehiculo, &contenedor);
}

// A walk that fails still counts as an arrival if the character touched the vehicle it was sent
// to. Touching something else, or nothing, ends the action in REPOSO.
TEST_F(AUUsarVehiculoPrueba, UnaMarchaFallidaContraElVehiculoSubeIgual) {
    struct Caso {
        const char* nombre;
        Bicho* contacto;
        bool sube;
    };
    const Caso casos[] = {{"bumped into the vehicle", &contenedor, true},
                          {"bumped into another", &otro, false},
                          {"no contact", nullptr, false}};
    Contenedor("CAMION");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ordena(AUUsarVehiculo::V_MONTA_VEHICULO, &contenedor);
        ASSERT_EQ(accion->estado, AUUsarVehiculo::ANDANDO);
        // The contact arrives while the walk is still on, before the tick that reports the
        // failure, and the action has to remember it until then.
        if (c.contacto) unidad->Mensaje(AUUsarVehiculo::M_CONTACTO, reinterpret_cast<intptr_t>(c.contacto));
        Tick(GestorMovimiento::FALLIDO);
        EXPECT_EQ(bicho->dentroDe == &contenedor, c.sube);
        EXPECT_EQ(accion->estado, c.sube ? AUUsarVehiculo::DENTRO : AUUsarVehiculo::REPOSO);
        // The boarding row comes first, so the 0 expected in the next two also shows that a
        // contact does not outlive the order it belongs to.
        EXPECT_EQ(accion->tocado, c.sube ? 1 : 0);
        if (c.sube) {
            // Out again for the next case.
            ASSERT_TRUE(interaccion.SetModo(1, false));
            accion->Terminar(TERMINA_PROPIA);
            // Ending the action does not matter to the seats here: they are freed by hand so that
            // the next row starts with an empty vehicle.
            for (uint32_t i = 0; i < hab.numPlazas; i++) hab.LiberaPlaza(nullptr, int32_t(i));
        }
        unidad->Update();
        EXPECT_EQ(unidad->accionActual, nullptr);
    }
}

TEST_F(AUUsarVehiculoPrueba, SinHabitaculoSinInteraccionOYaDentroSeRechaza) {
    Contenedor("CAMION");
    // An entity with no compartment set up, so there is nothing to get into.
    Bicho suelto{"SUELTO"};
    // Each refusal shows gesture 5 and ends the action.
    Ordena(AUUsarVehiculo::V_MONTA_VEHICULO, &suelto);
    EXPECT_EQ(Gesto(*accion), 5);
    EXPECT_FALSE(accion->IsActiva());

    // Now the vehicle is a good one but the movement manager turns the walk down. The action must
    // also forget the vehicle it was about to approach.
    gestor->respuesta = 1;
    // Clears the gesture left by the refusal before, so that the 5 checked next comes from this
    // order.
    accion->gestoPendiente = 0;
    Ordena(AUUsarVehiculo::V_MONTA_VEHICULO, &contenedor);
    EXPECT_EQ(Gesto(*accion), 5);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(accion->vehiculo, nullptr);
    gestor->respuesta = 0;

    // Without an interaction component the character has no means of getting aboard, so the order
    // is refused even though the vehicle and the walk are fine.
    bicho->interaccion = nullptr;
    accion->gestoPendiente = 0;
    Ordena(AUUsarVehiculo::V_MONTA_VEHICULO, &contenedor);
    EXPECT_EQ(Gesto(*accion), 5);
    EXPECT_FALSE(accion->IsActiva());
    bicho->interaccion = &interaccion;

    Ordena(AUUsarVehiculo::V_MONTA_VEHICULO, &contenedor);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(accion->estado, AUUsarVehiculo::DENTRO);
    accion->gestoPendiente = 0;
    // The same order again from inside is refused too, and here it ends an action that was running
    // in DENTRO. The unit drops it within the order itself, without waiting for an update.
    Ordena(AUUsarVehiculo::V_MONTA_VEHICULO, &contenedor);
    EXPECT_EQ(Gesto(*accion), 5);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(unidad->accionActual, nullptr);
    // The compartment keeps the character: only the interaction component lets it go.
    EXPECT_EQ(bicho->dentroDe, &contenedor);
}

// Event 16 turns keyboard driving on, 18 turns it off and 15 goes to the tank alone. With the
// multiple panel open the driver of a tank still sends 15 but does not take the keyboard.
TEST_F(AUUsarVehiculoPrueba, ElConductorTomaElTecladoYElTanqueCentraLaTorreta) {
    struct Caso {
        const char* tipo;
        bool multiple;
        std::vector<int32_t> eventos;
        uint8_t teclado;
    };
    const Caso casos[] = {{"CAMION", false, {16}, 1}, {"TANQUE", false, {16, 15}, 1}, {"TANQUE", true, {15}, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.multiple ? " multiple" : ""));
        // The compartment is one fixture member used for each row, so it is emptied before SubeA
        // sets it up with another type.
        hab.Release();
        registro.eventos.clear();
        interfaz.llamadas.clear();
        interfaz.multiple = c.multiple;
        SubeA(c.tipo);
        EXPECT_TRUE(interaccion.conductor);
        // Codigos keeps just the listed codes, in the order they were sent, so the tank row also
        // fixes that 16 comes before 15.
        EXPECT_EQ(registro.Codigos({15, 16, 18}), c.eventos);
        EXPECT_EQ(accion->controlTeclado, c.teclado);
        // The interface marks the driver, then the multiple panel follows its selection.
        EXPECT_EQ(interfaz.Que(), (std::vector<int32_t>{1, 3}));
        EXPECT_EQ(interfaz.llamadas.front().bicho, bicho.get());
        EstadoInterfazUnidad e;
        // Starts from zero so that the comparison shows exactly the bits this action adds: 0x20
        // while driving by keyboard, 0x40 otherwise.
        e.p.flagsSituacion = 0;
        accion->AplicaRepresentacion(e);
        EXPECT_EQ(e.p.flagsSituacion, c.teclado ? 0x20u : 0x40u);

        // The end of the action turns keyboard driving off.
        interfaz.multiple = false;
        registro.eventos.clear();
        accion->Terminar(TERMINA_PROPIA);
        // The event that turns the keyboard off goes out just when it was on, so the row with the
        // multiple panel expects none.
        EXPECT_EQ(registro.Codigos({18}), c.teclado ? std::vector<int32_t>{18} : std::vector<int32_t>{});
        EXPECT_EQ(accion->controlTeclado, 0);
        ASSERT_TRUE(interaccion.SetModo(1, false));
    }
}

// Runs the driving and firing orders through the unit and checks the events the vehicle receives,
// including the exact layout of the two that carry a block of bytes.
TEST_F(AUUsarVehiculoPrueba, OrdenesDeConduccionLleganAlVehiculo) {
    SubeA("CAMION");
    registro.eventos.clear();
    PoligonoSuelo* pol = sector->FindPoligono(-300, 50);
    // Event 7: the point, a fourth word sent as 0 and the run flag.
    OrdenaPunto(AUUsarVehiculo::V_CONDUCE_A_PUNTO, -300, 50, pol, 1);
    const auto* ev7 = registro.Ultimo(AUUsarVehiculo::EV_IR_A);
    ASSERT_NE(ev7, nullptr);
    int32_t palabras[5];
    // The event is kept as raw bytes, so it is copied into words first; the first two words hold
    // the bits of floats and are copied once more to be read as such.
    std::memcpy(palabras, ev7->bytes, sizeof palabras);
    float x, y;
    std::memcpy(&x, &palabras[0], 4);
    std::memcpy(&y, &palabras[1], 4);
    EXPECT_EQ(x, -300.0f);
    EXPECT_EQ(y, 50.0f);
    EXPECT_EQ(palabras[3], 0);
    EXPECT_EQ(palabras[4], 1);
    EXPECT_EQ(Gesto(*accion), 2);

    // Event 17: the key bytes 1, 0, 2, 3, a zero, 4 and 7.
    Orden teclas;
    teclas.tipo = AUUsarVehiculo::V_CONDUCE_SEGUN_TECLADO;
    // Each parameter holds 10 plus its index, so the bytes sent show where they came from: 11, 10,
    // 12, 13 are parameters 1, 0, 2, 3, then comes the fixed zero, and 14 and 17 are parameters 4
    // and 7.
    for (int i = 0; i < 8; i++) teclas.parametros[i] = uint8_t(10 + i);
    unidad->Mensaje(4, reinterpret_cast<intptr_t>(&teclas));
    const auto* ev17 = registro.Ultimo(AUUsarVehiculo::EV_TECLAS);
    ASSERT_NE(ev17, nullptr);
    const uint8_t esperado[7] = {11, 10, 12, 13, 0, 14, 17};
    EXPECT_EQ(std::memcmp(ev17->bytes, esperado, 7), 0);

    // Keyboard off and on again, firing at an entity and at a point, stop.
    registro.eventos.clear();
    // Seven orders give five events. The second order to turn the keyboard off finds it off
    // already and sends nothing, and the two shots at the same point, one of them without a ground
    // polygon, give a single event 11.
    Ordena(AUUsarVehiculo::V_TERMINA_CONTROL_POR_TECLADO, &contenedor);
    Ordena(AUUsarVehiculo::V_TERMINA_CONTROL_POR_TECLADO, &contenedor);
    Ordena(AUUsarVehiculo::V_EMPIEZA_CONTROL_POR_TECLADO, &contenedor);
    Ordena(AUUsarVehiculo::V_VEHICULO_DISPARA_BICHO, &otro);
    OrdenaPunto(AUUsarVehiculo::V_VEHICULO_DISPARA_POSICION, -300, 50, nullptr);
    OrdenaPunto(AUUsarVehiculo::V_VEHICULO_DISPARA_POSICION, -300, 50, pol);
    Ordena(AUUsarVehiculo::V_DEJA_DE_CONDUCIR);
    EXPECT_EQ(registro.Codigos({7, 9, 10, 11, 16, 17, 18}), (std::vector<int32_t>{18, 16, 10, 11, 9}));
    EXPECT_EQ(registro.Ultimo(AUUsarVehiculo::EV_DISPARA_BICHO)->parametro, reinterpret_cast<intptr_t>(&otro));
    // Stopping the vehicle is not getting out: the action stays the current one.
    EXPECT_EQ(unidad->accionActual, accion);

    // A group order from the multiple panel does not pull the driver out.
    interfaz.multiple = true;
    // Both orders would normally start something else, a walk or a ride in another entity, but
    // with the multiple panel open they are meant for the group and the driver stays aboard.
    OrdenaPunto(20, -300, 50, pol);
    Ordena(AUUsarVehiculo::V_MONTA_VEHICULO, &otro);
    EXPECT_EQ(unidad->accionActual, accion);
    EXPECT_EQ(accion->estado, AUUsarVehiculo::DENTRO);
    // The dinghy jump is not this action's.
    Orden salto;
    salto.tipo = AUUsarVehiculo::V_SALTA_ZODIAK;
    EXPECT_FALSE(accion->OnEvento(salto));
}

// The place of the vehicle decides the way out: at x -200 the character leaves on land with
// interaction mode 1, and at x 100 it leaves into water with mode 2.
TEST_F(AUUsarVehiculoPrueba, BajarEnTierraOEnAgua) {
    struct Caso {
        const char* nombre;
        float x;
        uint8_t agua;
    };
    const Caso casos[] = {{"land", -200, 0}, {"water", 100, 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        hab.Release();
        SubeA("CAMION", c.x);
        registro.eventos.clear();
        Ordena(AUUsarVehiculo::V_SAL_DE_VEHICULO);
        EXPECT_EQ(accion->estado, AUUsarVehiculo::SALIENDO);
        EXPECT_EQ(accion->salidaAlAgua, c.agua);
        EXPECT_EQ(interaccion.modo, c.agua ? 2 : 1);
        // The character is already outside but the way out is still playing, so no other action
        // may cut in until the movement manager reports HECHO.
        EXPECT_FALSE(accion->IsInterrumpible());
        // The driver stops the vehicle first, and keyboard driving ends.
        EXPECT_EQ(registro.Codigos({9, 18}), (std::vector<int32_t>{9, 18}));
        EXPECT_EQ(accion->controlTeclado, 0);
        EXPECT_EQ(bicho->dentroDe, nullptr);
        // The end of the movement clears the water mark as well, so the next exit decides afresh.
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(accion->salidaAlAgua, 0);
        EXPECT_FALSE(accion->IsActiva());
        // The seats are freed by hand because the next row gets into the same compartment.
        for (uint32_t i = 0; i < hab.numPlazas; i++) hab.LiberaPlaza(nullptr, int32_t(i));
    }
}

TEST_F(AUUsarVehiculoPrueba, TrajeADentroSeCambiaAlMomento) {
    // Keeps a costume entity together with the data it points to, so the two share one lifetime.
    struct Traje {
        Bicho bicho;
        DatosTraje datos;
        Traje(const char* nombre, int32_t tipo, int32_t rango) : bicho(nombre) {
            bicho.tipo = TPB_TRAJEGENERICO;
            datos.Tipo() = tipo;
            datos.Rango() = rango;
            bicho.datosTipo = &datos;
        }
        // Members are destroyed in reverse order, datos before bicho, so the link is cut first and
        // the entity is never left pointing at dead data.
        ~Traje() { bicho.datosTipo = nullptr; }
    };
    Traje soldado{"UNIFORME1", TRAJE_UNIFORME, 1};
    Traje cabo{"UNIFORME2", TRAJE_UNIFORME, 2};
    // Both uniforms exist in the world, but the contents receive just the soldier's. Order 265
    // below therefore finds nothing to put on, and the rank 1 uniform stays.
    RegistraBichos(mundo, {&soldado.bicho, &cabo.bicho});
    bicho->contenido = CreaObjeto<ContenidoBicho>();
    ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
    ASSERT_EQ(bicho->contenido->Add(&soldado.bicho), 0);
    SubeA("CAMION");
    // The soldier, patrolman and eastern soldier orders all look for the rank 1 uniform.
    for (int32_t orden : {263, 264, 271}) {
        SCOPED_TRACE(orden);
        // Undressing first makes each order prove that it put the uniform on, instead of finding
        // it there from the order before.
        Ordena(AUUsarVehiculo::V_QUITAR_TRAJE);
        EXPECT_EQ(unidad->trajeActual, nullptr);
        Ordena(orden);
        EXPECT_EQ(unidad->trajeActual, &soldado.bicho);
        // Aboard there is no pending costume to wait for: it is already worn when the order
        // returns.
        EXPECT_EQ(accion->GetTrajeNuevo(), nullptr);
    }
    // A costume not carried changes nothing.
    Ordena(265);
    EXPECT_EQ(unidad->trajeActual, &soldado.bicho);
    EXPECT_EQ(unidad->accionActual, accion);
    // Taken off and out of the contents before these are destroyed, so nothing goes on referring
    // to the costume through them.
    Ordena(AUUsarVehiculo::V_QUITAR_TRAJE);
    bicho->contenido->Remove(&soldado.bicho);
    DestruyeObjeto(bicho->contenido);
}

TEST_F(AUUsarVehiculoPrueba, DespegaYAterrizaLleganAunSinAccion) {
    Bicho globo{"GLOBO1"};
    ComporRegistroEventos eventosGlobo;
    globo.compor = &eventosGlobo;
    // Placed inside by hand, with no vehicle action running. The take-off and landing orders must
    // still reach the balloon, as events 261 and 260, and must not start an action.
    bicho->dentroDe = &globo;
    Ordena(AUUsarVehiculo::V_DESPEGA);
    Ordena(AUUsarVehiculo::V_ATERRIZA);
    EXPECT_EQ(eventosGlobo.Codigos({260, 261}), (std::vector<int32_t>{261, 260}));
    EXPECT_EQ(unidad->accionActual, nullptr);

    // A ridden balloon's driver steers it by its state: 3 flies on, 4 stops first, others nothing.
    DatosEspecificos datos;
    globo.tipo = TPB_GLOBOAEROSTATICO;
    globo.datosTipo = &datos;
    // From here on the character counts as the driver, which the steering orders below rely on.
    interaccion.conductor = 1;
    for (int32_t estadoGlobo : {3, 4, 1}) {
        eventosGlobo.eventos.clear();
        // The balloon's state is kept in its type data. In state 4 event 262 must come before 263,
        // while state 3 needs just 263.
        datos.SetTipo(estadoGlobo);
        OrdenaPunto(AUUsarVehiculo::V_CONDUCE_A_PUNTO, -300, 50, nullptr);
        const std::vector<int32_t> esperados = estadoGlobo == 3   ? std::vector<int32_t>{263}
                                               : estadoGlobo == 4 ? std::vector<int32_t>{262, 263}
                                                                  : std::vector<int32_t>{};
        EXPECT_EQ(eventosGlobo.Codigos({262, 263}), esperados) << estadoGlobo;
    }
    // The balloon, its data and its event log are locals while the character belongs to the
    // fixture, so the links between them are undone before they go out of scope.
    interaccion.conductor = 0;
    globo.datosTipo = nullptr;
    globo.compor = nullptr;
    bicho->dentroDe = nullptr;
}

TEST_F(AUUsarVehiculoPrueba, VehiculoFueraDeCombateTerminaYColocadoDentroEmpiezaDentro) {
    SubeA("CAMION");
    // Bit 0x20 on the vehicle puts it out of action. The running action notices it at the next
    // update and ends, giving up the keyboard too.
    contenedor.flagsEstado |= 0x20;
    unidad->Update();
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(accion->controlTeclado, 0);
    contenedor.flagsEstado = 0;

    // A character placed aboard by the mission starts in the vehicle, keyboard-driving.
    registro.eventos.clear();
    // The unit is left without an action while its character is still aboard. Setting state 1 must
    // then find the vehicle and go straight to DENTRO, without an order or a walk.
    unidad->accionActual = nullptr;
    unidad->SetEstado(1);
    EXPECT_EQ(unidad->accionActual, accion);
    EXPECT_EQ(accion->estado, AUUsarVehiculo::DENTRO);
    EXPECT_EQ(accion->vehiculo, &contenedor);
    EXPECT_EQ(registro.Codigos({15, 16}), (std::vector<int32_t>{16}));
    EXPECT_EQ(accion->controlTeclado, 1);
}

TEST_F(AUUsarVehiculoPrueba, BloqueGuardadoYDanado) {
    SubeA("CAMION");
    // Saved after really getting in, so the block holds the vehicle and the keyboard mark as a
    // normal ride leaves them.
    const auto bytes = GrabaDatos(*accion);
    {
        AUUsarVehiculo otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AUUsarVehiculo::DENTRO);
        EXPECT_EQ(otra.vehiculo, &contenedor);
        EXPECT_EQ(otra.controlTeclado, 1);
        // Saving the loaded copy must give the same bytes, which also covers the fields not
        // compared one by one.
        EXPECT_EQ(GrabaDatos(otra), bytes);
    }
    auto sinFinal = bytes;
    sinFinal.pop_back();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    const Caso casos[] = {{"state 3", ConEstado(bytes, 3)},
                          {"state 7", ConEstado(bytes, 7)},
                          {"state -1", ConEstado(bytes, -1)},
                          {"cut short", sinFinal},
                          {"vehicle gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Must stay the last row, because the vehicle does not come back and the rows before it
        // need it in the world to fail for their own reasons.
        if (!std::strcmp(c.nombre, "vehicle gone")) QuitaBicho(mundo, &contenedor);
        AUUsarVehiculo otra;
        auto r = Lector(c.datos);
        // The load reports 1 and leaves the action empty and inactive, so a damaged block cannot
        // leave it holding a vehicle or a character.
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.bicho, nullptr);
        EXPECT_EQ(otra.vehiculo, nullptr);
        EXPECT_FALSE(otra.IsActiva());
    }
}

namespace {

// One check for the three compartment actions: load the block, find the action active, and save it
// again byte for byte. A failed load leaves just this helper, and the loop goes on with the next
// seed.
template <class T> void PruebaSemillaHab(const std::vector<uint8_t>& bytes) {
    T a;
    auto r = Lector(bytes);
    ASSERT_EQ(a.SerializaDatos(0, r.get()), 0);
    EXPECT_TRUE(a.cargada);
    EXPECT_TRUE(a.IsActiva());
    EXPECT_EQ(GrabaDatos(a), bytes);
}

} // namespace

// The fuzz seeds of the vehicle, mounted weapon and lift blocks are whole blocks that load and
// save again unchanged, each chosen by its first byte.
TEST_F(AUUsarVehiculoPrueba, SemillasDeFuzzCargan) {
    // Registered in the world while the seeds load and taken out at the end, because it is a local
    // and the world outlives it.
    Bicho muelle{"PU_MUELLE"};
    RegistraBichos(mundo, {&muelle});
    struct Semilla {
        const char* nombre;
        int32_t caso;
        // A pointer to the template made for that action's class, so one table can cover three
        // unrelated types.
        void (*prueba)(const std::vector<uint8_t>&);
    };
    const Semilla semillas[] = {
        {"usar_vehiculo", 56, PruebaSemillaHab<AUUsarVehiculo>},
        {"usar_arma_estatica", 57, PruebaSemillaHab<AUUsarArmaEstatica>},
        {"usar_ascensor", 58, PruebaSemillaHab<AUUsarAscensor>},
    };
    for (const Semilla& s : semillas) {
        SCOPED_TRACE(s.nombre);
        const std::string leido = LeeFichero(std::string(KSTV_DIR_TESTS) + "/fuzz/semillas/acciones_paso/" + s.nombre);
        // At least two bytes are needed: the one that chooses the case and some of the block
        // itself.
        ASSERT_GT(leido.size(), 1u);
        // The cast matters because char may be signed, which would turn a byte above 127 into a
        // negative number.
        EXPECT_EQ(uint8_t(leido[0]), s.caso);
        // The first byte is not part of the saved block, so the copy starts at the second.
        s.prueba(std::vector<uint8_t>(leido.begin() + 1, leido.end()));
    }
    QuitaBicho(mundo, &muelle);
}
