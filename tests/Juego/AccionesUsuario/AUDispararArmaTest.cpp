// Firing hand weapons: the draw and the turn of a fire order, the 5-degree facing, the window rule,
// the holster waits and requests, the bazooka's ammunition word and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUDispararArma.h"
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Efectos/EfectosEscenario.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ConsultasInterfaz.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

// Angles are 32-bit values in which a full circle is 2^32, so half a circle, 2^31, divided by 180
// gives one degree: 11930464 after truncation. Multiples fall slightly short of the exact angle;
// 90 of them are 64 units under a quarter turn, far too little to matter at the 5-degree limit.
constexpr uint32_t kGradoDisparo = uint32_t((uint64_t(1) << 31) / 180);

// Stands in for the movement manager so that no order moves or turns the character. Facing changes
// when a test writes the angle itself, which lets it place the character on either side of the
// 5-degree limit.
class GestorDisparoDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        // Only turn-to-position orders are counted, so giros tells whether the action asked for a
        // turn. The return of 0 goes for other orders too.
        if (o.tipo == GIRA_POS) giros++;
        return 0;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override {}
    void AbortaOrden() override {}
    // Reported as the manager's state at any moment. With HECHO as the default, a turn looks
    // finished at once even though the angle has not changed, so a shot that waits is waiting on
    // the angle and not on the manager.
    int32_t dado = HECHO;
    int32_t giros = 0;
};

// The weapon with the interaction table and the animation player replaced.
class ArmaDoble : public ArmaEnMano {
public:
    // Counts shots started at a character or at a position through the three Start overrides
    // below. It shows that a shot was begun, not that it has finished.
    int32_t disparos = 0;
    // The test's control over how long an animation lasts: a draw or holster goes on while this is
    // REPRODUCIENDO and can end once the test sets TERMINADA. It keeps its value until changed, so
    // an animation started later sees the old one.
    int32_t estadoAnim = ReproductorAnim::REPRODUCIENDO;

protected:
    // The three tests accept any target, so a refusal seen in these cases comes from the action or
    // from the weapon's own state, never from the interaction table.
    bool TestBicho(int32_t, Bicho*, int32_t) override { return true; }
    bool TestBichoB(int32_t, Bicho*, int32_t) override { return true; }
    bool TestPos(int32_t, const float*, int32_t, int32_t) override { return true; }
    void StartBicho(int32_t, Bicho*, int32_t, int32_t) override { disparos++; }
    void StartBichoB(int32_t, Bicho*, int32_t, int32_t) override { disparos++; }
    void StartPos(int32_t, const float*, int32_t, int32_t, int32_t) override { disparos++; }
    // Starting an animation leaves estadoAnim alone, so a test has to put it back to REPRODUCIENDO
    // itself before a phase that must take time.
    void StartAnim(int32_t) override {}
    int32_t GetEstadoAnim() const override { return estadoAnim; }
    bool IsInvulnerable() const override { return false; }
    int32_t GetDificultad() const override { return 1; }
    bool UsaVentana() const override { return false; }
};

class AUDispararPrueba : public PruebaNodosMsb {
protected:
    // Builds a walking character with an empty contents list and a soldier 200 units away along
    // the second axis. The character's own position is not set here, and the window test counts on
    // it being 0, 0.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // The previous world is kept so TearDown can put it back; the global points at the
        // fixture's own world from here until then.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = AUDispararArma::kFisicoAndando;
        soldado = std::make_unique<Bicho>("SOLDADO1");
        soldado->pos[0] = 0, soldado->pos[1] = 200;
        // Both characters are registered in the world so that a saved target can be found again on
        // load; the saved block test removes the soldier to make that lookup fail.
        RegistraBichos(mundo, {bicho.get(), soldado.get()});
        bicho->contenido = new ContenidoBicho;
        ASSERT_EQ(bicho->contenido->Init(bicho.get()), 0);
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // The double is created with new and handed to the unit. The fixture keeps a plain pointer
        // for reading counters and does not delete it; the weapon below is treated the same way.
        gestor = new GestorDisparoDoble;
        unidad->SetGestorMovimiento(gestor);
        arma = new ArmaDoble;
        arma->Init(unidad.get());
        arma->SetBicho(bicho.get());
        unidad->SetArmaEnMano(arma);
    }
    // Undoes SetUp from the users down to what they use: the unit lets go of the character before
    // either is destroyed, and the contents go before the carried items their entries point at.
    void TearDown() override {
        // Window tests lend the character a window and a dummy that are locals of the test body,
        // gone by now, so both pointers are dropped before anything else runs.
        bicho->ventana = nullptr;
        bicho->dummy = nullptr;
        unidad->QuitaBicho();
        unidad.reset();
        VaciaBichos(mundo);
        delete bicho->contenido;
        bicho->contenido = nullptr;
        bicho.reset();
        soldado.reset();
        objetos.clear();
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Finds the class by its registered name and has the unit create the action at that index. An
    // unknown name gives nullptr, which callers assert on. The cast is unchecked: T must be the
    // class itself or one of its bases, as when the tests take an AUBazooka as an AUDispararArma.
    template <class T> T* Accion(const char* clase) {
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), clase)) return static_cast<T*>(unidad->CreaAccionIndice(i));
        return nullptr;
    }
    // Puts an item of the given kind into the character's contents with its ammunition in word 1
    // of its type data. The returned item belongs to objetos, so the pointer stays good after the
    // contents are emptied.
    Bicho* Lleva(uint32_t tipo, int32_t balas) {
        objetos.push_back(std::make_unique<Bicho>("ARMA"));
        Bicho* o = objetos.back().get();
        o->tipo = tipo;
        // datos is a deque because adding at its end leaves earlier elements where they are. With
        // a vector, a second carried item could move the first one's data and leave its datosTipo
        // dangling.
        o->datosTipo = &datos.emplace_back();
        o->datosTipo->palabras[1] = balas;
        auto* e = new EntradaContenido;
        e->bicho = o;
        bicho->contenido->GetLista().Add(e);
        return o;
    }
    // Sends an order the way the unit receives it, as message 4 carrying the order's address. The
    // order lives on this stack frame, so the address is good only until Mensaje returns. Without
    // a target, reference 0 is set to null.
    void Ordena(int32_t tipo, Bicho* objetivo = nullptr) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(0, objetivo);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // The character faces that many degrees away from the soldier.
    void Mira(double grados) {
        const uint32_t hacia = AnguloEntrePuntos(soldado->pos[0], soldado->pos[1], bicho->pos[0], bicho->pos[1]);
        // The sum wraps modulo 2^32, which is exactly a full circle, so no range check is needed,
        // and going through int64_t makes a negative number of degrees wrap too. For example, 4.8
        // degrees adds 57266227 and 5.2 adds 62038413, either side of the 59652320 that make up 5
        // degrees.
        bicho->angulo = hacia + uint32_t(int64_t(std::llround(grados * double(kGradoDisparo))));
    }
    // One update of the whole unit. The weapon and the action move on within it, but one may
    // notice the other's change only on the next tick, which is why several tests tick twice after
    // an animation ends.
    void Tick() { unidad->Update(); }
    // Stops the action, empties the contents and puts the weapon away, for the next case.
    void Suelta(AUDispararArma* accion) {
        accion->estado = AUDispararArma::REPOSO;
        unidad->accionActual = nullptr;
        unidad->QuitaAccion(accion);
        bicho->contenido->FreeEntradas();
        arma->Guardar();
        // Cleared by hand because later cases compare this field with DESENFUNDAR to tell whether
        // a draw was started; a value left from the previous case would make a refused order look
        // accepted.
        arma->accion = ArmaEnMano::SIN_ACCION;
    }

    // Declared first and so destroyed last, after the characters and the unit that are used with
    // it.
    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<Bicho> bicho, soldado;
    std::deque<DatosEspecificos> datos;
    std::vector<std::unique_ptr<Bicho>> objetos;
    std::unique_ptr<ComporUsuario> unidad;
    GestorDisparoDoble* gestor = nullptr;
    ArmaDoble* arma = nullptr;
};

// The screen's answer and the scenario kinds, as a test sets them.
struct InterfazDoble : ConsultasInterfaz {
    bool IsSeleccionMultiple() const override { return multiple; }
    bool multiple = false;
};

// Answers the scenario question from one settable index and records selection marks; the other
// services do nothing.
struct ServiciosEscenariosDoble : ServiciosPartida {
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    bool IsEscenarioInterior(int32_t e) override { return e == interior; }
    void SelectBicho(Bicho* b, int32_t tipo) override { selecciones.push_back({b, tipo}); }
    // The one scenario index reported as indoor. The default of -1 matches no real index, so all
    // scenarios count as outdoor until a test sets it.
    int32_t interior = -1;
    // Selection marks in the order they were made, as character and kind. Tests clear it just
    // before the step they examine, so marks from earlier steps are not counted.
    std::vector<std::pair<Bicho*, int32_t>> selecciones;
};

// Saves the action's block and returns its bytes. The first argument of SerializaDatos picks the
// direction: 1 writes, and the load tests pass 0 to read.
std::vector<uint8_t> GrabaDisparo(AccionUsuario& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

// Holstered: the order turns the character and starts the draw on the same tick; the shot goes off
// on the first tick the soldier lies within 5 degrees, before the draw is over, and only once.
TEST_F(AUDispararPrueba, DisparoEnfundadoGiraDesenfundaYDisparaUnaVez) {
    auto* accion = Accion<AUDispararArma>("AUDispararArma");
    ASSERT_NE(accion, nullptr);
    Bicho* pistola = Lleva(TPB_PISTOLA, 8);
    // At 90 degrees the character is far outside the limit, so the order has to start a turn and
    // cannot fire at once.
    Mira(90);
    Ordena(5, soldado.get());
    EXPECT_EQ(accion->estado, AUDispararArma::GIRO_BICHO);
    EXPECT_EQ(unidad->accionActual, accion);
    EXPECT_EQ(gestor->giros, 1);
    EXPECT_EQ(arma->accion, ArmaEnMano::DESENFUNDAR);
    EXPECT_EQ(pistola->sigueContenedor, 1);
    struct Paso {
        double grados;
        int32_t estado;
        int32_t disparos;
    };
    // The two middle rows bracket the limit: 5.2 degrees keeps turning and 4.8 fires. The last
    // row, straight at the soldier, checks that another tick in the firing state starts no second
    // shot.
    const Paso pasos[] = {
        {90, AUDispararArma::GIRO_BICHO, 0},
        {5.2, AUDispararArma::GIRO_BICHO, 0},
        {4.8, AUDispararArma::DISPARO_BICHO, 1},
        {0, AUDispararArma::DISPARO_BICHO, 1},
    };
    // estadoAnim stays REPRODUCIENDO for the whole test, so both the shot and the later return to
    // PREPARADA happen without the animation ever reporting its end.
    arma->tiemposRecarga[0] = 3;
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.grados);
        Mira(p.grados);
        Tick();
        EXPECT_EQ(accion->estado, p.estado);
        EXPECT_EQ(arma->disparos, p.disparos);
    }
    // One round was spent: the item started with 8, and the count is written back to its own data.
    EXPECT_EQ(pistola->datosTipo->palabras[1], 7);
    // The loop stops as soon as the firing state is left and gives up after 5 ticks, so a shot
    // that never finishes fails the next check instead of hanging the test.
    for (int i = 0; i < 5 && accion->estado == AUDispararArma::DISPARO_BICHO; i++) Tick();
    EXPECT_EQ(accion->estado, AUDispararArma::PREPARADA);
    EXPECT_EQ(arma->disparos, 1);
    EXPECT_EQ(accion->GetObjetivoBicho(), nullptr);
}

// At a window the character is never turned; the shot waits for the dummy's facing.
TEST_F(AUDispararPrueba, EnVentanaNoGiraYEsperaAlDummy) {
    auto* accion = Accion<AUDispararArma>("AUDispararArma");
    ASSERT_NE(accion, nullptr);
    Lleva(TPB_PISTOLA, 8);
    Bicho ventana("VENTANA");
    Dummy dummy;
    bicho->ventana = &ventana;
    bicho->dummy = &dummy;
    const uint32_t hacia = AnguloEntrePuntos(soldado->pos[0], soldado->pos[1], 0, 0);
    // The dummy starts 90 degrees off. The character's own angle is never set in this test, so the
    // change from waiting to firing comes from turning the dummy alone.
    dummy.angulo = hacia + 90 * kGradoDisparo;
    Ordena(5, soldado.get());
    EXPECT_EQ(accion->estado, AUDispararArma::GIRO_BICHO);
    Tick();
    EXPECT_EQ(accion->estado, AUDispararArma::GIRO_BICHO);
    EXPECT_EQ(arma->disparos, 0);
    // Two degrees is inside the limit, so the next tick fires although no turn was ever asked of
    // the movement manager.
    dummy.angulo = hacia + 2 * kGradoDisparo;
    Tick();
    EXPECT_EQ(accion->estado, AUDispararArma::DISPARO_BICHO);
    EXPECT_EQ(arma->disparos, 1);
    EXPECT_EQ(gestor->giros, 0);
    bicho->ventana = nullptr;
    bicho->dummy = nullptr;
}

// A holster order during the draw waits for it to end, then holsters without firing.
TEST_F(AUDispararPrueba, EnfundarDuranteElDesenfundeEsperaYNoDispara) {
    auto* accion = Accion<AUDispararArma>("AUDispararArma");
    ASSERT_NE(accion, nullptr);
    Lleva(TPB_PISTOLA, 8);
    // Order 1 draws without a target, so the action goes to DESENFUNDANDO and not to a turn state.
    Ordena(1);
    ASSERT_EQ(accion->estado, AUDispararArma::DESENFUNDANDO);
    Ordena(4);
    EXPECT_EQ(accion->estado, AUDispararArma::DESENFUNDANDO);
    // The holster order is only remembered in this flag while the draw plays; the state changes
    // when the draw has ended.
    EXPECT_EQ(accion->enfundarDespues, 1);
    Tick();
    EXPECT_EQ(accion->estado, AUDispararArma::DESENFUNDANDO);
    // The first tick after this lets the weapon finish its draw, and the second lets the action
    // see it and act on the remembered holster order.
    arma->estadoAnim = ReproductorAnim::TERMINADA;
    Tick(); // the weapon sees its draw over
    Tick();
    EXPECT_EQ(accion->estado, AUDispararArma::PIDE_ENFUNDAR);
    EXPECT_EQ(arma->disparos, 0);
}

// Ended by another order with the weapon drawn, the action holsters: state 11 on the fourth
// tick, then it ends itself once the holster is over and the weapon is put away.
TEST_F(AUDispararPrueba, TerminarConArmaFueraEnfundaAlCuartoTick) {
    auto* accion = Accion<AUDispararArma>("AUDispararArma");
    ASSERT_NE(accion, nullptr);
    Bicho* pistola = Lleva(TPB_PISTOLA, 8);
    Ordena(1);
    arma->estadoAnim = ReproductorAnim::TERMINADA;
    Tick();
    Tick();
    ASSERT_EQ(accion->estado, AUDispararArma::PREPARADA);
    // Back to playing before the end is requested, so that the holster animation started later
    // does not finish the moment it begins and ENFUNDANDO can be observed.
    arma->estadoAnim = ReproductorAnim::REPRODUCIENDO;
    // Terminar does not end the action here: with the weapon drawn it stays active and goes
    // through the holster states first.
    accion->Terminar(TERMINA_ORDEN);
    EXPECT_TRUE(accion->IsActiva());
    // The action's wait counter goes up by one on each tick, 1, 2, 3, and the fourth tick finds it
    // at 3 and starts the holster. The saved block test picks up the same count from 2.
    const int32_t esperados[] = {AUDispararArma::PIDE_ENFUNDAR, AUDispararArma::PIDE_ENFUNDAR,
                                 AUDispararArma::PIDE_ENFUNDAR, AUDispararArma::ENFUNDANDO};
    for (int32_t e : esperados) {
        Tick();
        EXPECT_EQ(accion->estado, e);
    }
    EXPECT_EQ(arma->accion, ArmaEnMano::ENFUNDAR);
    arma->estadoAnim = ReproductorAnim::TERMINADA;
    Tick();
    Tick();
    EXPECT_EQ(accion->estado, AUDispararArma::REPOSO);
    EXPECT_EQ(unidad->accionActual, nullptr);
    EXPECT_EQ(arma->tipoActual, ArmaEnMano::NINGUNA);
    EXPECT_EQ(pistola->sigueContenedor, 0);
}

// A holster request or an outside end that finds the ready test failing ends the action at once,
// the held mark cleared; a weapon whose item is gone is put away, one in another posture is kept.
TEST_F(AUDispararPrueba, SinPruebaDeDisparoAlEnfundarTerminaEnSeguida) {
    struct Caso {
        const char* nombre;
        bool porOrden;
        bool sinObjeto;
        int32_t tipoArma;
    };
    const Caso casos[] = {
        {"holster order, swimming", true, false, ArmaEnMano::PISTOLA},
        {"ended, swimming", false, false, ArmaEnMano::PISTOLA},
        {"holster order, item gone", true, true, ArmaEnMano::NINGUNA},
        {"ended, item gone", false, true, ArmaEnMano::NINGUNA},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto* accion = Accion<AUDispararArma>("AUDispararArma");
        ASSERT_NE(accion, nullptr);
        Bicho* pistola = Lleva(TPB_PISTOLA, 8);
        // The swimming cases leave the posture at 6, so it goes back to walking here; otherwise
        // the next case could not draw its weapon.
        bicho->tipoMotor = AUDispararArma::kFisicoAndando;
        Ordena(1);
        arma->estadoAnim = ReproductorAnim::TERMINADA;
        Tick();
        Tick();
        ASSERT_EQ(accion->estado, AUDispararArma::PREPARADA);
        ASSERT_EQ(pistola->sigueContenedor, 1);
        // Two ways to make the ready test fail after the draw: the pistol's entry is removed from
        // the contents, or the posture becomes one the pistol is not fired in. The item itself
        // lives on in objetos either way.
        if (c.sinObjeto)
            bicho->contenido->FreeEntradas();
        else
            bicho->tipoMotor = 6;
        if (c.porOrden)
            Ordena(4);
        else
            accion->Terminar(TERMINA_ORDEN);
        // Checked without a tick in between, which proves the action ended inside the order or the
        // Terminar call and skipped the four-tick wait.
        EXPECT_EQ(accion->estado, AUDispararArma::REPOSO);
        // With its entry gone the item is no longer in the contents, so its held mark is checked
        // only in the posture cases.
        if (!c.sinObjeto) {
            EXPECT_EQ(pistola->sigueContenedor, 0);
        }
        EXPECT_EQ(arma->tipoActual, c.tipoArma);
        unidad->QuitaAccion(accion);
        bicho->contenido->FreeEntradas();
        arma->Guardar();
        // The next case starts with a draw and needs the animation playing again.
        arma->estadoAnim = ReproductorAnim::REPRODUCIENDO;
    }
}

// The ready test: walking or crouched, not inside anything, the weapon held; a refused order shows
// gesture 5 and starts nothing. The bazooka also needs its ammunition word.
TEST_F(AUDispararPrueba, PruebaDeDisparoYMunicionDelBazooka) {
    struct Caso {
        const char* nombre;
        const char* clase;
        int32_t orden;
        uint32_t tipoObjeto;
        int32_t balas;
        uint32_t tipoMotor;
        bool dentro;
        bool acepta;
    };
    // Postures 1 and 11 are accepted and 6 is refused. The case without a pistol still carries a
    // rifle, so it shows that the kind of weapon counts and not merely having one.
    const Caso casos[] = {
        {"pistol", "AUDispararArma", 5, TPB_PISTOLA, 8, 1, false, true},
        {"pistol crouched", "AUDispararArma", 5, TPB_PISTOLA, 8, 11, false, true},
        {"pistol swimming", "AUDispararArma", 5, TPB_PISTOLA, 8, 6, false, false},
        {"pistol in a vehicle", "AUDispararArma", 5, TPB_PISTOLA, 8, 1, true, false},
        {"no pistol", "AUDispararArma", 5, TPB_RIFLE, 8, 1, false, false},
        {"machine gun", "AUDispararMetralleta", 239, TPB_METRALLETA, 30, 1, false, true},
        {"short rifle", "AUDispararRifleCorto", 249, TPB_RIFLE, 5, 1, false, true},
        {"bazooka", "AUBazooka", 166, TPB_BAZOOKA, 3, 1, false, true},
        {"bazooka, word 39 at 0", "AUBazooka", 166, TPB_BAZOOKA, 0, 1, false, false},
    };
    Bicho vehiculo("JEEP");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto* accion = Accion<AUDispararArma>(c.clase);
        ASSERT_NE(accion, nullptr);
        Lleva(c.tipoObjeto, c.balas);
        bicho->tipoMotor = c.tipoMotor;
        bicho->dentroDe = c.dentro ? &vehiculo : nullptr;
        Tick(); // the record counts the ammunition
        // Facing away keeps an accepted order in the turn state, so the checks see the draw and
        // not a shot.
        Mira(90);
        Ordena(c.orden, soldado.get());
        EXPECT_EQ(accion->IsActiva(), c.acepta);
        EXPECT_EQ(accion->gestoRetrato, c.acepta ? 0 : 5);
        EXPECT_EQ(arma->accion == ArmaEnMano::DESENFUNDAR, c.acepta);
        bicho->dentroDe = nullptr;
        Suelta(accion);
    }
}

// With the MULTIPLE panel active, a pistol order to a character who is not free is taken and
// ignored (no draw, no gesture), unless he is at a window onto an outdoor scenario; the other
// weapons have no such guard.
TEST_F(AUDispararPrueba, GuardaDeSeleccionMultiple) {
    // SIN_ESCENARIO is a window whose scenario index lies outside the list, as opposed to
    // SIN_VENTANA, where the character has no window at all.
    enum Ventana { SIN_VENTANA, EXTERIOR, INTERIOR, SIN_ESCENARIO };
    struct Caso {
        const char* nombre;
        const char* clase;
        int32_t orden;
        uint32_t tipoObjeto;
        bool multiple;
        bool conPersonaje;
        int32_t estadoPersonaje;
        Ventana ventana;
        bool acepta;
    };
    // The first two rows show that neither condition blocks alone: a single panel with a held
    // character and a multiple panel with a free one are both accepted. A missing character record
    // counts as not free, and the draw order is guarded like the fire order.
    const Caso casos[] = {
        {"single panel, not free", "AUDispararArma", 5, TPB_PISTOLA, false, true, 0x100, SIN_VENTANA, true},
        {"multiple, free", "AUDispararArma", 5, TPB_PISTOLA, true, true, 0, SIN_VENTANA, true},
        {"multiple, held", "AUDispararArma", 5, TPB_PISTOLA, true, true, 0x100, SIN_VENTANA, false},
        {"multiple, tied", "AUDispararArma", 5, TPB_PISTOLA, true, true, 0x800, SIN_VENTANA, false},
        {"multiple, no character record", "AUDispararArma", 5, TPB_PISTOLA, true, false, 0, SIN_VENTANA, false},
        {"multiple, held, outdoor window", "AUDispararArma", 5, TPB_PISTOLA, true, true, 0x100, EXTERIOR, true},
        {"multiple, held, indoor window", "AUDispararArma", 5, TPB_PISTOLA, true, true, 0x100, INTERIOR, false},
        {"multiple, held, window of no scenario", "AUDispararArma", 5, TPB_PISTOLA, true, true, 0x100, SIN_ESCENARIO,
         false},
        {"multiple, held, draw order", "AUDispararArma", 1, TPB_PISTOLA, true, true, 0x100, SIN_VENTANA, false},
        {"machine gun, multiple, held", "AUDispararMetralleta", 239, TPB_METRALLETA, true, true, 0x100, SIN_VENTANA,
         true},
    };
    GestorEscenarios escenarios;
    escenarios.escenarios = std::make_unique<Escenario[]>(2);
    escenarios.numEscenarios = 2;
    mundo.gestorEscenarios = &escenarios;
    InterfazDoble interfaz;
    ServiciosEscenariosDoble servicios;
    // Scenario 1 is the indoor one, which leaves scenario 0 outdoor.
    servicios.interior = 1;
    ServiciosPartida* serviciosAntes = GetServiciosPartida();
    SetConsultasInterfaz(&interfaz);
    SetServiciosPartida(&servicios);
    Personaje personaje;
    Bicho ventana("VENTANA");
    ventana.tipo = TPB_VENTANA;
    DatosVentana datosVentana;
    ventana.datosTipo = &datosVentana;
    Dummy dummy;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto* accion = Accion<AUDispararArma>(c.clase);
        ASSERT_NE(accion, nullptr);
        Lleva(c.tipoObjeto, 8);
        interfaz.multiple = c.multiple;
        personaje.estadoPersonaje = c.estadoPersonaje;
        bicho->personaje = c.conPersonaje ? &personaje : nullptr;
        // Index 7 is out of range because there are only two scenarios. Cases without a window get
        // it too, but no window is attached then, so the value is not reached through the
        // character.
        datosVentana.escenario = c.ventana == EXTERIOR ? 0 : c.ventana == INTERIOR ? 1 : 7;
        bicho->ventana = c.ventana == SIN_VENTANA ? nullptr : &ventana;
        bicho->dummy = c.ventana == SIN_VENTANA ? nullptr : &dummy;
        Mira(90);
        Ordena(c.orden, soldado.get());
        EXPECT_EQ(accion->IsActiva(), c.acepta);
        EXPECT_EQ(arma->accion == ArmaEnMano::DESENFUNDAR, c.acepta);
        // Zero in all cases, refused ones included. This is what tells the guard apart from a
        // failed ready test, which shows gesture 5.
        EXPECT_EQ(accion->gestoRetrato, 0);
        bicho->personaje = nullptr;
        bicho->ventana = nullptr;
        bicho->dummy = nullptr;
        Suelta(accion);
    }
    // Locals are destroyed in reverse order, so datosVentana goes before ventana; clearing the
    // pointer keeps the window from holding a dead address while it is destroyed.
    ventana.datosTipo = nullptr;
    SetConsultasInterfaz(nullptr);
    SetServiciosPartida(serviciosAntes);
    // The scenario manager is a local of this test while the world belongs to the fixture and
    // outlives it, so the pointer is cleared before returning.
    mundo.gestorEscenarios = nullptr;
}

// The block saves and loads whole; a state or wait out of range, a short block or a target that
// names nothing fails the load and frees the action.
TEST_F(AUDispararPrueba, BloqueGuardadoYDanado) {
    auto* accion = Accion<AUDispararArma>("AUDispararArma");
    ASSERT_NE(accion, nullptr);
    Lleva(TPB_PISTOLA, 8);
    Mira(90);
    Ordena(5, soldado.get());
    ASSERT_EQ(accion->GetObjetivoBicho(), soldado.get());
    // The fields are forced to values other than zero so that a field left out of the block would
    // show up as a difference after loading.
    accion->estado = AUDispararArma::PIDE_ENFUNDAR;
    accion->esperaEnfundar = 2;
    accion->enfundarDespues = 1;
    const auto bytes = GrabaDisparo(*accion);
    // Kept outside the inner block because the comparison further down still needs these bytes
    // after the second action is gone.
    std::vector<uint8_t> otroEstado;
    {
        AUDispararArma otra;
        auto r = Lector(bytes);
        ASSERT_EQ(otra.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(otra.estado, AUDispararArma::PIDE_ENFUNDAR);
        EXPECT_EQ(otra.esperaEnfundar, 2);
        EXPECT_EQ(otra.enfundarDespues, 1);
        EXPECT_EQ(otra.GetObjetivoBicho(), soldado.get());
        EXPECT_EQ(GrabaDisparo(otra), bytes);
        // Only the state is changed before saving again, so the two blocks differ first where the
        // state is stored.
        otra.estado = AUDispararArma::GIRO_POS;
        otroEstado = GrabaDisparo(otra);
    }
    // From a wait of 2 the holster state comes on the second tick.
    accion->Terminar(TERMINA_ORDEN);
    Tick();
    EXPECT_EQ(accion->esperaEnfundar, 3);
    Tick();
    EXPECT_EQ(accion->estado, AUDispararArma::ENFUNDANDO);

    ASSERT_EQ(otroEstado.size(), bytes.size());
    // Finds the state's offset by comparing the two blocks instead of fixing it in the test. Both
    // states are below 12, so they differ in the lowest byte, which is stored first on a
    // little-endian machine, and the first difference is the start of the number. Equal blocks
    // would run to the end and fail the next assertion.
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otroEstado[estado]) estado++;
    // The wait starts 5 bytes after the state and takes 4, so 9 bytes must remain from the state's
    // offset for the damaged copies to stay inside the block.
    ASSERT_LE(estado + 9, bytes.size());
    // Returns a copy of the good block with one 32-bit number overwritten, leaving the original
    // bytes for the other cases.
    auto conEntero = [&](size_t donde, int32_t v) {
        auto b = bytes;
        std::memcpy(&b[donde], &v, 4);
        return b;
    };
    auto sinFinal = bytes;
    sinFinal.pop_back();
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    };
    // The values sit just outside the accepted ranges: 12 and -1 for the state, 4 for a wait that
    // goes up to 3. The last case uses undamaged bytes and fails because of the world.
    const Caso casos[] = {
        {"state 12", conEntero(estado, 12)},
        {"state -1", conEntero(estado, -1)},
        {"wait 4", conEntero(estado + 5, 4)},
        {"cut short", sinFinal},
        {"target gone", bytes},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // This case has to stay last: once the soldier is out of the world, any block naming him
        // fails, and the other cases would then pass for the wrong reason.
        if (!std::strcmp(c.nombre, "target gone")) QuitaBicho(mundo, soldado.get());
        AUDispararArma otra;
        auto r = Lector(c.datos);
        EXPECT_EQ(otra.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(otra.cargada, 0);
        EXPECT_EQ(otra.bicho, nullptr);
        EXPECT_EQ(otra.GetObjetivoBicho(), nullptr);
        // A failed load leaves the state at 0 even when the block held a valid one, as in the
        // missing target case, so nothing half loaded remains.
        EXPECT_EQ(otra.estado, 0);
    }
}

// The harpoon fires diving, where the other hand weapons do not; a fire order that fails the ready
// test shows the refusal gesture for the slingshot only.
TEST_F(AUDispararPrueba, PruebaDeDisparoDelArponYElTirachinas) {
    struct Caso {
        const char* nombre;
        const char* clase;
        int32_t orden;
        uint32_t tipoObjeto;
        uint32_t tipoMotor;
        bool acepta;
        int32_t gesto;
    };
    // Posture 6 separates the two weapons: the harpoon accepts it and the slingshot refuses it.
    // Refused harpoon orders leave the gesture at 0, refused slingshot orders set it to 5.
    const Caso casos[] = {
        {"harpoon walking", "AUDispararArpon", 230, TPB_ARPON, 1, true, 0},
        {"harpoon diving", "AUDispararArpon", 230, TPB_ARPON, 6, true, 0},
        {"harpoon crouched", "AUDispararArpon", 230, TPB_ARPON, 11, true, 0},
        {"harpoon climbing", "AUDispararArpon", 230, TPB_ARPON, 20, false, 0},
        {"no harpoon", "AUDispararArpon", 230, TPB_PISTOLA, 1, false, 0},
        {"slingshot walking", "AUDispararTirachinas", 279, TPB_TIRACHINAS, 1, true, 0},
        {"slingshot diving", "AUDispararTirachinas", 279, TPB_TIRACHINAS, 6, false, 5},
        {"no slingshot", "AUDispararTirachinas", 279, TPB_PISTOLA, 1, false, 5},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto* accion = Accion<AUDispararArma>(c.clase);
        ASSERT_NE(accion, nullptr);
        Lleva(c.tipoObjeto, 8);
        bicho->tipoMotor = c.tipoMotor;
        Mira(90);
        Ordena(c.orden, soldado.get());
        EXPECT_EQ(accion->IsActiva(), c.acepta);
        EXPECT_EQ(accion->gestoRetrato, c.gesto);
        EXPECT_EQ(arma->accion == ArmaEnMano::DESENFUNDAR, c.acepta);
        Suelta(accion);
    }
}

// A second shot while the first plays out is refused by the weapon: both fall back to state 2 and
// keep the target; only the harpoon shows the refusal gesture.
TEST_F(AUDispararPrueba, DisparoRechazadoDelArponYElTirachinas) {
    struct Caso {
        const char* clase;
        uint32_t tipoObjeto;
        int32_t desenfundar, disparar;
        int32_t gesto;
    };
    const Caso casos[] = {
        {"AUDispararArpon", TPB_ARPON, 229, 230, 5},
        {"AUDispararTirachinas", TPB_TIRACHINAS, 277, 279, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clase);
        auto* accion = Accion<AUDispararArma>(c.clase);
        ASSERT_NE(accion, nullptr);
        Lleva(c.tipoObjeto, 8);
        arma->estadoAnim = ReproductorAnim::REPRODUCIENDO;
        Ordena(c.desenfundar);
        ASSERT_EQ(accion->estado, AUDispararArma::DESENFUNDANDO);
        EXPECT_EQ(accion->gestoRetrato, 2);
        arma->estadoAnim = ReproductorAnim::TERMINADA;
        for (int i = 0; i < 3 && accion->estado != AUDispararArma::PREPARADA; i++) Tick();
        ASSERT_EQ(accion->estado, AUDispararArma::PREPARADA);
        arma->estadoAnim = ReproductorAnim::REPRODUCIENDO;
        // With the animation playing again and a recharge time of 3, the first shot is still under
        // way when the second order arrives.
        arma->tiemposRecarga[0] = 3;
        // Already facing the soldier with the weapon drawn, the order goes straight to
        // DISPARO_BICHO without a tick or a turn state.
        Mira(0);
        Ordena(c.disparar, soldado.get());
        ASSERT_EQ(accion->estado, AUDispararArma::DISPARO_BICHO);
        EXPECT_EQ(arma->accion, ArmaEnMano::DISPARO_BICHO);
        // Cleared so that the value read after the second order can only come from the refusal and
        // not from the draw or the first shot.
        accion->gestoRetrato = 0;
        Ordena(c.disparar, soldado.get());
        EXPECT_EQ(accion->estado, AUDispararArma::PREPARADA);
        EXPECT_EQ(accion->GetObjetivoBicho(), soldado.get());
        EXPECT_EQ(accion->gestoRetrato, c.gesto);
        EXPECT_EQ(arma->estado, ArmaEnMano::EN_CURSO); // the first shot plays on
        Suelta(accion);
        arma->disparos = 0;
    }
}

// Without a slingshot carried, the fire order at a character is refused with the gesture and
// nothing is drawn or fired.
TEST_F(AUDispararPrueba, DisparoDelTirachinasSinTirachinas) {
    auto* accion = Accion<AUDispararArma>("AUDispararTirachinas");
    ASSERT_NE(accion, nullptr);
    // No item is added in this test, so the contents are empty and the refusal comes inside the
    // order itself, with no tick.
    Ordena(279, soldado.get());
    EXPECT_EQ(accion->estado, AUDispararArma::REPOSO);
    EXPECT_EQ(accion->gestoRetrato, 5);
    EXPECT_EQ(arma->disparos, 0);
    EXPECT_EQ(arma->accion, ArmaEnMano::SIN_ACCION);
}

// A taken draw of the harpoon puts the body's joints straight on the character's motor; the
// slingshot's does not.
TEST_F(AUDispararPrueba, DesenfundarElArponEnderezaElCuerpo) {
    // Counts the joint resets asked of the character's motor. One is made per case, so the count
    // starts from 0 each time.
    struct MotorArticulaciones : Motor {
        void ReseteaArticulaciones() override { resets++; }
        int32_t resets = 0;
    };
    const struct {
        const char* clase;
        uint32_t tipoObjeto;
        int32_t desenfundar, resets;
    } casos[] = {{"AUDispararArpon", TPB_ARPON, 229, 1}, {"AUDispararTirachinas", TPB_TIRACHINAS, 277, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clase);
        MotorArticulaciones m;
        bicho->motor = &m;
        auto* accion = Accion<AUDispararArma>(c.clase);
        ASSERT_NE(accion, nullptr);
        Lleva(c.tipoObjeto, 8);
        arma->estadoAnim = ReproductorAnim::REPRODUCIENDO;
        Ordena(c.desenfundar);
        ASSERT_EQ(accion->estado, AUDispararArma::DESENFUNDANDO);
        EXPECT_EQ(m.resets, c.resets);
        Suelta(accion);
        // The motor is a local of the loop body, so the character must let go of it before the
        // case ends.
        bicho->motor = nullptr;
    }
}

// The generic fire orders start the harpoon by the weapon kind in the hand; the slingshot answers
// false to them. The harpoon sets an interface bit, the slingshot none.
TEST_F(AUDispararPrueba, OrdenesGenericasYBitDeInterfaz) {
    auto* arpon = Accion<AUDispararArma>("AUDispararArpon");
    auto* tirachinas = Accion<AUDispararArma>("AUDispararTirachinas");
    ASSERT_NE(arpon, nullptr);
    ASSERT_NE(tirachinas, nullptr);
    Lleva(TPB_ARPON, 8);
    Lleva(TPB_TIRACHINAS, 8);
    // Given directly to the action and not through the unit, so the false answer is the
    // slingshot's own and no other action can take the order first.
    Orden raw;
    raw.tipo = 17;
    raw.SetRef(0, soldado.get());
    EXPECT_FALSE(tirachinas->OnEvento(raw));
    EXPECT_EQ(tirachinas->estado, AUDispararArma::REPOSO);
    EstadoInterfazUnidad e;
    // The slingshot is applied first to the fresh record, so the 0 proves it sets nothing; the
    // 0x20 that follows can then only be the harpoon's.
    tirachinas->AplicaRepresentacion(e);
    EXPECT_EQ(e.GetPalabra(12), 0u);
    arpon->AplicaRepresentacion(e);
    EXPECT_EQ(e.GetPalabra(12), 0x20u);

    // Both weapons are carried, so only the one in the hand differs between the two orders: the
    // same order 17 starts nothing with the slingshot and starts the harpoon action with the
    // harpoon.
    ASSERT_EQ(arma->SelectArma(ArmaEnMano::TIRACHINAS), 0);
    Ordena(17, soldado.get());
    EXPECT_EQ(unidad->accionActual, nullptr);
    ASSERT_EQ(arma->SelectArma(ArmaEnMano::ARPON), 0);
    // Facing away holds the harpoon in its turn state, where the check below can see it.
    Mira(90);
    Ordena(17, soldado.get());
    EXPECT_EQ(unidad->accionActual, arpon);
    EXPECT_EQ(arpon->estado, AUDispararArma::GIRO_BICHO);
}

// A slingshot holster order marks the character in the interface (kind 4) and ends after the
// holster animation, marking it again.
TEST_F(AUDispararPrueba, EnfundarTirachinasMarcaAlPersonaje) {
    ServiciosEscenariosDoble servicios;
    ServiciosPartida* serviciosAntes = GetServiciosPartida();
    SetServiciosPartida(&servicios);
    auto* accion = Accion<AUDispararArma>("AUDispararTirachinas");
    ASSERT_NE(accion, nullptr);
    Lleva(TPB_TIRACHINAS, 8);
    Ordena(277);
    arma->estadoAnim = ReproductorAnim::TERMINADA;
    for (int i = 0; i < 3 && accion->estado != AUDispararArma::PREPARADA; i++) Tick();
    ASSERT_EQ(accion->estado, AUDispararArma::PREPARADA);
    // Drops any marks made during the draw, so the single entry expected next belongs to the
    // holster order.
    servicios.selecciones.clear();
    Ordena(278);
    EXPECT_EQ(accion->estado, AUDispararArma::PIDE_ENFUNDAR);
    ASSERT_EQ(servicios.selecciones.size(), 1u);
    EXPECT_EQ(servicios.selecciones[0], std::make_pair(bicho.get(), 4));
    // The animation state is still TERMINADA from the draw, so the holster can end without further
    // help; 10 ticks is just an upper bound.
    for (int i = 0; i < 10 && accion->IsActiva(); i++) Tick();
    EXPECT_FALSE(accion->IsActiva());
    SetServiciosPartida(serviciosAntes);
}

// On ground kind 2 the harpoon shows no gestures and no final selection mark; on ground kind 4 a
// started shot leaves a bubble line from the shooter to the target in the world's effects.
TEST_F(AUDispararPrueba, ArponSegunElSuelo) {
    GestorEscenarios escenarios;
    escenarios.escenarios = std::make_unique<Escenario[]>(1);
    escenarios.numEscenarios = 1;
    // The scenario gets a real, empty scene because the second half of the test creates an effect
    // in the world.
    escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
    ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
    mundo.gestorEscenarios = &escenarios;
    ServiciosEscenariosDoble servicios;
    ServiciosPartida* serviciosAntes = GetServiciosPartida();
    SetServiciosPartida(&servicios);
    PoligonoSuelo suelo;
    bicho->poligono = &suelo;
    bicho->escenario = 0;
    bicho->tipoMotor = AUDispararArpon::kFisicoBuceando;
    Lleva(TPB_ARPON, 8);
    auto* accion = Accion<AUDispararArma>("AUDispararArpon");
    ASSERT_NE(accion, nullptr);

    suelo.tipoSuelo = 2;
    Ordena(229);
    ASSERT_EQ(accion->estado, AUDispararArma::DESENFUNDANDO);
    // A harpoon draw shows gesture 2 when no ground is set, as the refused shot test checks, so
    // the 0 here comes from the ground kind.
    EXPECT_EQ(accion->gestoRetrato, 0);
    arma->estadoAnim = ReproductorAnim::TERMINADA;
    for (int i = 0; i < 3 && accion->estado != AUDispararArma::PREPARADA; i++) Tick();
    Mira(0);
    Ordena(230, soldado.get());
    EXPECT_EQ(accion->estado, AUDispararArma::DISPARO_BICHO);
    // The shot has started, yet no bubble line appears: the line depends on the ground kind and
    // not on the diving posture, which is the same in both halves.
    EXPECT_TRUE(mundo.chuminadas.empty());
    // Cleared after the draw and the shot so that only marks made while ending are looked at.
    servicios.selecciones.clear();
    accion->Terminar(TERMINA_ORDEN);
    for (int i = 0; i < 10 && accion->IsActiva(); i++) Tick();
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_TRUE(servicios.selecciones.empty());

    suelo.tipoSuelo = 4;
    // The weapon is put away so that the next order has to draw it again. That sends the shot
    // through GIRO_BICHO although the character already faces the soldier, the other way into a
    // shot than in the first half.
    arma->Guardar();
    arma->tiemposRecarga[0] = 0;
    Mira(0);
    Ordena(230, soldado.get());
    // Drawing: the shot goes off from the turn state, once facing.
    ASSERT_EQ(accion->estado, AUDispararArma::GIRO_BICHO);
    EXPECT_TRUE(mundo.chuminadas.empty());
    Tick();
    EXPECT_EQ(accion->estado, AUDispararArma::DISPARO_BICHO);
    // The line is created when the shot starts, not when the order is taken: the list was still
    // empty before the tick.
    ASSERT_EQ(mundo.chuminadas.size(), 1u);
    auto* linea = dynamic_cast<ARPON*>(mundo.chuminadas[0]);
    ASSERT_NE(linea, nullptr);
    EXPECT_EQ(linea->GetTirador(), bicho.get());
    // The soldier stands at 200 on this axis, so the line ends at the target and not at the
    // shooter.
    EXPECT_FLOAT_EQ(linea->destino.y, soldado->pos[1]);
    EXPECT_EQ(accion->GetObjetivoBicho(), nullptr);

    accion->estado = AUDispararArma::REPOSO;
    unidad->accionActual = nullptr;
    // The bubble line refers to the shooter and was made with this test's scene in place, so the
    // effects are emptied while both still exist.
    mundo.VaciaChuminadas();
    bicho->poligono = nullptr;
    SetServiciosPartida(serviciosAntes);
    mundo.gestorEscenarios = nullptr;
}
