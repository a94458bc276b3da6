// The inflatable boat behaviour: reading, drive orders and keys turned into engine states,
// inflating and deflating, the rest test, water bobbing, the wake's volume, sinking and the saved
// block.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEVolumenObjeto.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporZodiac.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Vehiculos/TipoVehiculo.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "utils/Opciones.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using GE = GestorEstadosVehiculo;

// A motor whose signed speed the test sets and that records the orders it gets.
class MotorBoteEco : public Motor {
public:
    // Copies the three floats of the target, so the caller's buffer need not outlive the call, and
    // counts the order. Tests compare ordenes before and after a message to tell a dropped order
    // from one that repeats the same target.
    void SetDestinoVehiculo(const float* p, float v, int rapido) override {
        std::memcpy(destino, p, sizeof destino);
        velocidadDestino = v;
        rapidoDestino = rapido;
        ordenes++;
    }
    void Stop() override { paradas++; }
    bool SetVelocidadVehiculo(uint32_t g, float, float, float, float) override {
        giro = g;
        return true;
    }
    void Desactivar() override { desactivado = true; }
    float GetVelocidad() override { return velocidad; }
    // Top speed and current speed come from the same field, so one assignment in a test moves
    // both, along with IsMovil.
    float GetVelocidadMax() override { return velocidad; }
    bool IsMovil() override { return velocidad != 0; }
    const float* GetVectorVelocidad() override { return vector; }

    // Signed: a negative value means the boat is backing. The vector beside it is independent, so
    // a test that needs a direction of travel must set both.
    float velocidad = 0;
    float vector[3] = {};
    float destino[3] = {};
    // Starts at -1, which matches none of the configured speeds 2, 4 and 6, so an order that never
    // arrived cannot pass for one that did.
    float velocidadDestino = -1;
    int rapidoDestino = -1;
    int ordenes = 0;
    int paradas = 0;
    uint32_t giro = 0;
    bool desactivado = false;
};

// The driver's animator: the animations it is told to play.
class AnimadorRemero : public Animador {
public:
    // Appends each request without playing anything, so tests can check the last animation, or the
    // whole sequence to prove that none was asked for twice.
    void SetAnimacion(int32_t estado, float, float) override { pedidas.push_back(estado); }
    std::vector<int32_t> pedidas;
};

// The smallest block that loads with every manager present. Tests lean on its numbers: speeds 2, 4
// and 6 for modes 0, 1 and 2, a turn of 45 degrees, and 3 pistol hits to sink. Extra keys are
// appended to its end, hence the trailing space.
const char* const kTextoBote = ".VEL [ .NORMAL 2 .RAPIDA 4 .SUPER_RAPIDA 6 .GIRO 45 ] .TIPO_RECEPCION_IMPACTO EXACTO "
                               ".RECEPTOR_IMPACTOS [ .CONFIGURACION ( ( PISTOLA 3 ) ) ] "
                               ".GESTOR_ESTADOS [ .TIPO ZODIAC .FLI_LOGICO VVEH .FLI_ST_INFLAR PIST "
                               ".FLI_ST_DESINFLAR ALRM .FLI_ST_PINCHAR TRN1 ] "
                               ".GESTOR_ANIMACIONES [ .TIPO ZODIAC ] .GESTOR_PASAJEROS [ .TIPO ZODIAC ] ";

// Fixture with one allied boat at (100, 100), a two-place compartment and one soldier. The world,
// motor and animators are plain members linked by raw pointers, so SetUp wires them together and
// TearDown undoes the links before anything is destroyed.
class Botes : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorRuidos = &ruidos;
        mundo.gestorSndFis = &snd;
        ruidos.Init();
        anterior = g_Mundo;
        // The global world is swapped for the fixture's own and the previous pointer is kept, so
        // TearDown can put it back for other tests.
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&bote, &comando});
        bote.animador = &animador;
        bote.habitaculo = &hab;
        bote.motor = &motor;
        bote.pos[0] = 100, bote.pos[1] = 100;
        bote.bando = BANDO_ALIADO;
        hab.cargado = 1;
        hab.dueno = &bote;
        hab.tipo = HAB_CAMION;
        hab.numPlazas = 2;
        hab.plazas.resize(2);
        // The animation numbers differ on purpose, so a recorded request identifies its cause: 7
        // is the forward stroke, 8 the backward stroke and 3, set on each place below, sitting at
        // rest.
        hab.animDelante = 7, hab.animAtras = 8;
        for (auto& p : hab.plazas) p.pintada = 1, p.animDentro = 3;
        comando.bandoOriginal = comando.bando = BANDO_ALIADO;
        comando.animador = &remero;
        opcionesPrevias = g_Opciones;
        g_Opciones = &opciones;
        opciones.nivel = 1;
    }
    void TearDown() override {
        // The behaviour goes first, while the boat, compartment and motor it was bound to are
        // still linked and alive.
        c.reset();
        mundo.gestorEscenarios = nullptr;
        g_Opciones = opcionesPrevias;
        bote.poligono = nullptr;
        bote.animador = nullptr;
        bote.habitaculo = nullptr;
        bote.motor = nullptr;
        comando.animador = nullptr;
        // The places hold raw pointers to occupants owned by hab.ocupantes, so they are cleared
        // before that list frees them.
        for (auto& p : hab.plazas) p.ocupante = nullptr;
        hab.ocupantes.clear();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        GetEstadoPartida().invulnerable = false;
        ruidos.QuitaTodos();
        EntornoSndFis::TearDown();
    }
    // Wraps the text in brackets to make it a single root block and parses it. The document is
    // kept in documentos because the returned node belongs to it; text that does not parse gives
    // null.
    NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        documentos.push_back(doc);
        return const_cast<NodoMsb*>(doc->GetRaiz());
    }
    // Builds the behaviour in the order it needs: read the block, bind the boat, then PostInit. A
    // second call replaces the earlier behaviour. The ASSERT lines only leave this helper, so a
    // failure here does not by itself stop the calling test.
    void Crea(const std::string& extra = "", const std::string& base = kTextoBote) {
        c = std::make_unique<ComporZodiac>();
        ASSERT_EQ(c->Init(Nodo(base + extra)), 0);
        ASSERT_EQ(c->SetBicho(&bote), 0);
        bote.compor = c.get();
        c->PostInit();
    }
    // Seats the soldier as driver by writing the compartment directly, with no boarding message or
    // animation. The behaviour is not told, so anything it derives from the occupants changes only
    // when it next looks at them.
    OcupanteHabitaculo* Sienta() {
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &comando, o->numPlaza = 0, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = hab.plazas[0].conduciendo = 1;
        // The raw pointer is taken before the move below; moving the unique_ptr leaves the
        // occupant at the same address, so it stays valid.
        hab.plazas[0].ocupante = o.get();
        comando.dentroDe = &bote;
        hab.ocupantes.push_back(std::move(o));
        return hab.ocupantes.back().get();
    }
    // Forces the engine state without going through a transition, to give a test a known starting
    // point.
    void Estado(int32_t nuevo) { c->estados.estado = nuevo; }
    int32_t Estado() const { return c->estados.GetEstado(); }
    // k0..k6: turn +, turn -, forward, backward, -, fast, super fast.
    void Teclas(std::initializer_list<int> pulsadas) {
        // One byte per key, so indices must stay within 0 to 6. The array lives only for this
        // call, and the message carries just its address.
        uint8_t t[7] = {};
        for (int i : pulsadas) t[i] = 1;
        c->Mensaje(ComporZodiac::EV_TECLAS, intptr_t(t));
    }
    void IrA(float x, float y, int32_t modo) {
        // The order record is five 32-bit words: the point's three floats copied bit for bit into
        // words 0 to 2, word 3 left at zero, and the speed mode in word 4.
        int32_t registro[5] = {};
        const float punto[3] = {x, y, 0};
        std::memcpy(registro, punto, sizeof punto);
        registro[4] = modo;
        c->Mensaje(ComporZodiac::EV_IR_A, intptr_t(registro));
    }
    // Delivers one hit through the same message the game uses. Template and notice are locals, so
    // they are valid only while the message is being handled.
    void Pistola() {
        PlantillaOrden p;
        p.SetConArg(1, 0);
        AvisoImpacto a;
        a.plantilla = &p;
        c->Mensaje(ComporZodiac::EV_IMPACTO, intptr_t(&a));
    }

    // Scenario 0 with a scene, for the wake's emitter.
    void ConEscena() {
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
        ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
        escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
        mundo.gestorEscenarios = &escenarios;
        bote.escenario = 0;
    }

    GestorEscenarios escenarios;
    Opciones opciones;
    Opciones* opcionesPrevias = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    Bicho bote{"BOTE1"};
    Bicho comando{"COMANDO"};
    Animador animador;
    AnimadorRemero remero;
    Habitaculo hab;
    MotorBoteEco motor;
    // Declared last so that it is destroyed first, before the boat, compartment and motor it
    // refers to, even if TearDown did not get to release it.
    std::unique_ptr<ComporZodiac> c;
};

} // namespace

TEST_F(Botes, LecturaYRegistro) {
    struct Caso {
        std::string texto;
        int resultado;
        // Number of wake points expected on each side. The behaviour stores them flat, three
        // floats per point, so 2 points on the left mean a vector of 6.
        size_t izq, der;
    } casos[] = {
        {kTextoBote, 0, 0, 0},
        {std::string(kTextoBote) + ".POSICIONES_PARTICULAS_L ( ( -50 20 0 ) ( 10 20 0 ) ) "
                                   ".POSICIONES_PARTICULAS_R ( ( -50 -20 0 ) )",
         0, 2, 1},
        // A point that is no vector leaves its side without wake and the boat still loads.
        {std::string(kTextoBote) + ".POSICIONES_PARTICULAS_L ( ( 1 2 ) ( 1 2 3 ) ) "
                                   ".POSICIONES_PARTICULAS_R ( ( 1 2 3 ) )",
         0, 0, 1},
        {std::string(kTextoBote) + ".TIPO_RECEPCION_IMPACTO energia", 1, 0, 0},
        {".TIPO_RECEPCION_IMPACTO EXACTO .GESTOR_ESTADOS [ .TIPO ZODIAC ]", 1, 0, 0},
        {std::string(kTextoBote) + ".GESTOR_PASAJEROS [ .TIPO TANQUE ]", 1, 0, 0},
        {std::string(kTextoBote) + ".GESTOR_ESTADOS [ .TIPO ZODIAC ]", 1, 0, 0}, // no sounds
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        ComporZodiac x;
        ASSERT_EQ(x.Init(Nodo(k.texto)), k.resultado);
        EXPECT_EQ(x.IsActivo(), k.resultado == 0);
        EXPECT_EQ(x.operativo, k.resultado == 0 ? 1 : 0);
        // After a failed Init only the inactive and non-operative marks are checked; the remaining
        // fields have no promised value.
        if (k.resultado) continue;
        EXPECT_EQ(x.puntosIzq.size(), k.izq * 3);
        EXPECT_EQ(x.puntosDer.size(), k.der * 3);
        EXPECT_EQ(x.datos.GetTipo(), ComporZodiac::kSubtipo);
        EXPECT_EQ(x.datos.flagA, 1);
        // Angles are held as fractions of a full 32-bit turn: 45 / 360 of 2^32 is 2^32 / 8 =
        // 536870912.
        EXPECT_EQ(x.giro, 536870912u);
        // 1.5 is the value used when the block has no .AVANCE_ANIM_A_TODA_PASTILLA; the object
        // below overrides it with 2.
        EXPECT_EQ(x.factorTodaPastilla, 1.5f);
    }
    ComporZodiac fijo;
    ASSERT_EQ(fijo.Init(Nodo(std::string(kTextoBote) + ".NO_COGIBLE 1 .AVANCE_ANIM_A_TODA_PASTILLA 2")), 0);
    EXPECT_EQ(fijo.datos.flagA, 0);
    EXPECT_EQ(fijo.factorTodaPastilla, 2.0f);
    // A null block is refused even on an object that has already loaded correctly.
    EXPECT_EQ(fijo.Init(nullptr), 1);

    Compor* r = RegistroCompor::Create("ComporZodiac");
    EXPECT_NE(dynamic_cast<ComporZodiac*>(r), nullptr);
    RegistroCompor::Destruye(r);

    Crea();
    EXPECT_EQ(bote.tipo, 23u);
    EXPECT_EQ(bote.datosTipo, &c->datos);
    EXPECT_EQ(bote.tipoTraza, 2);
    EXPECT_EQ(bote.valorTraza, 2);
    // Nobody has been seated yet, so the empty-compartment bit is already set once the boat is
    // bound.
    EXPECT_NE(bote.flagsC & ComporZodiac::kFlagVacio, 0u);
    c->QuitaBicho();
    // Unbinding must clear the boat's pointer, since it leads into the behaviour's own datos and
    // would dangle once that is destroyed.
    EXPECT_EQ(bote.datosTipo, nullptr);
}

TEST_F(Botes, IrAUnPuntoConElModoDeLaOrden) {
    struct Caso {
        int32_t modo;
        float velocidad;
        int rapido;
        int32_t estado;
        int32_t modoQueda;
    } casos[] = {
        {0, 2, 0, GE::ST_MOVIENDOSE, 0},        {1, 4, 1, GE::ST_MOVIENDOSE_RAPIDO, 1},
        {2, 6, 1, GE::ST_MOVIENDOSE_RAPIDO, 2}, {3, 2, 0, GE::ST_MOVIENDOSE, 0}, // outside 0..2: normal
        {-5, 2, 0, GE::ST_MOVIENDOSE, 0},
    };
    Crea();
    Sienta();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.modo);
        // Every case starts from idle, so the state checked afterwards comes from this order and
        // not from the previous one.
        Estado(GE::ST_RALENTI);
        IrA(300, 400, k.modo);
        EXPECT_EQ(motor.velocidadDestino, k.velocidad);
        EXPECT_EQ(motor.rapidoDestino, k.rapido);
        EXPECT_EQ(motor.destino[1], 400.0f);
        EXPECT_EQ(Estado(), k.estado);
        EXPECT_EQ(c->modoVelocidad, k.modoQueda);
        EXPECT_EQ(c->peticionAnim, 3); // the driver's place has animations
    }
    // Stop: always the motor; the engine only from a moving state.
    c->Mensaje(ComporZodiac::EV_PARA, 0);
    EXPECT_EQ(motor.paradas, 1);
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    EXPECT_EQ(c->direccionAnim, ComporZodiac::DIR_QUIETO);
    EXPECT_EQ(remero.pedidas.back(), 3); // the resting animation of the place
    // While someone boards, orders are dropped; a broken boat ignores them too.
    const int antes = motor.ordenes;
    // Simulates a boarding in progress. The list is emptied before the boat is marked broken, so
    // each of the two reasons for ignoring an order is tested alone.
    c->pasajeros->entrando.push_back({&bote, &comando, 0, 2, 3, 4});
    IrA(10, 10, 0);
    c->pasajeros->entrando.clear();
    c->estropeado = 1;
    IrA(10, 10, 0);
    EXPECT_EQ(motor.ordenes, antes);
    c->Mensaje(ComporZodiac::EV_REPARADO, 0);
    IrA(10, 10, 0);
    // Exactly one more: the two blocked orders were discarded, not queued for delivery after the
    // repair.
    EXPECT_EQ(motor.ordenes, antes + 1);
}

TEST_F(Botes, TeclasFrenadaLentaYParesQueSeAnulan) {
    // Reloads of 3, 1 and 0 ticks. Zero is the edge case, as it must behave like 1 and not drop
    // the fast state at once.
    for (int ticks : {3, 1, 0}) {
        SCOPED_TRACE(ticks);
        Crea(".TICKS_PETICION_LARGA_A_CORTA " + std::to_string(ticks));
        Sienta();
        Estado(GE::ST_RALENTI);
        Teclas({2, 5});
        EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_RAPIDO);
        // 0x41 is 0x01 for forward plus 0x40 for the fast key. The checks further down show the
        // other bits: backward is 0x02 and the two turn keys together are 0x0C.
        EXPECT_EQ(motor.flagsDirectos, 0x41);
        EXPECT_EQ(c->peticionAnim, 0);
        // The motor must report movement here, because a moving state with speed 0 falls to idle
        // on Update and would hide the countdown.
        motor.velocidad = 3;
        // Releasing the fast key keeps the fast state for the reload's ticks (at least one).
        Teclas({2});
        EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_RAPIDO);
        // With a reload of 3, the first two updates keep the fast state and the third drops it;
        // with 1 or 0 the loop below does not run and the very next update drops it.
        const int espera = std::max(ticks, 1);
        for (int i = 1; i < espera; i++) {
            c->Update();
            EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_RAPIDO) << i;
        }
        c->Update();
        EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE);
        motor.velocidad = 0;
    }
    // Both keys of a pair: the motor gets the flags, the engine state stays.
    Estado(GE::ST_RALENTI);
    Teclas({2, 3});
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    EXPECT_EQ(motor.flagsDirectos, 3);
    Teclas({0, 1, 6});
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    // 0x40 for super fast plus 0x0C for both turn keys. Fast and super fast share a bit, so the
    // motor flags alone do not tell them apart.
    EXPECT_EQ(motor.flagsDirectos, 0x4C);
    // A single turn key moves the engine; backward asks for the backward animation.
    Teclas({1});
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE);
    Teclas({3});
    EXPECT_EQ(c->peticionAnim, 1);
    // No key at all: nothing, not even the speed mode.
    Teclas({5});
    // The fast key without a direction key leaves the mode at 0, where together with forward it
    // would have set 1.
    EXPECT_EQ(c->modoVelocidad, 0);
}

TEST_F(Botes, InflarYDesinflar) {
    Crea();
    ASSERT_EQ(Estado(), GE::ST_INACTIVO);
    // Taken out with the engine off: it inflates all the same.
    c->Mensaje(ComporZodiac::EV_INFLA, 0);
    EXPECT_EQ(Estado(), GE::ST_INFLANDO);
    EXPECT_EQ(hab.desplegado, 1);
    c->Mensaje(ComporZodiac::EV_RECOGIDO, 0);
    EXPECT_EQ(hab.desplegado, 0);
    c->Mensaje(ComporZodiac::EV_INFLA, 0);
    // One tick is enough to finish inflating here and leave the engine idling, ready for the
    // deflation that follows.
    c->Update();
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    c->Mensaje(ComporZodiac::EV_DESINFLA, 0);
    EXPECT_EQ(Estado(), GE::ST_DESINFLANDO);
    // The compartment stops counting as deployed as soon as deflation starts, while the engine
    // state is still ST_DESINFLANDO.
    EXPECT_EQ(hab.desplegado, 0);
    // Put back with the engine off: nothing plays.
    Estado(GE::ST_INACTIVO);
    c->Mensaje(ComporZodiac::EV_DESINFLA, 0);
    EXPECT_EQ(Estado(), GE::ST_INACTIVO);
    // The empty-compartment bit follows the occupants.
    Sienta();
    // Sienta bypasses the behaviour, so a message is needed before the bit can reflect the new
    // occupant.
    c->Mensaje(ComporZodiac::EV_INFLA, 0);
    EXPECT_EQ(bote.flagsC & ComporZodiac::kFlagVacio, 0u);
}

TEST_F(Botes, EnReposoEnLaOctavaPruebaQuieta) {
    Crea();
    Estado(GE::ST_RALENTI);
    int ticks = 0;
    // The limit of 20 keeps the test from hanging if the boat never comes to rest; the check on
    // ticks then fails.
    while (!c->enReposo && ticks < 20) {
        c->Update();
        ticks++;
    }
    // The first tick sees the boat away from the zeroed last place.
    EXPECT_EQ(ticks, 9);
    // A change of angle alone counts as movement and restarts the count: this tick clears the
    // mark, seven quiet ones are not enough and the eighth sets it again.
    bote.angulo += 5;
    c->Update();
    EXPECT_EQ(c->enReposo, 0);
    for (int i = 0; i < 7; i++) c->Update();
    EXPECT_EQ(c->enReposo, 0);
    c->Update();
    EXPECT_EQ(c->enReposo, 1);
    // Turning fast enough marks the record as moving.
    motor.velocidad = 0.6f;
    c->Update();
    // Neither position nor angle changed since the last tick, only the speed the motor reports, so
    // the moving mark does not depend on the rest test.
    EXPECT_EQ(c->datos.flagB, 1);
}

TEST_F(Botes, RemaHaciaDelanteYHaciaAtras) {
    Crea();
    Sienta();
    Estado(GE::ST_MOVIENDOSE);
    motor.velocidad = -1; // backing: the backward stroke once
    c->Update();
    c->Update();
    motor.velocidad = 2;
    c->Update();
    // Two updates in reverse ask for 8 once and the change of sign asks for 7. Repeating the
    // request every tick would give {8, 8, 7}.
    EXPECT_EQ(remero.pedidas, (std::vector<int32_t>{8, 7}));
    EXPECT_EQ(c->haciaAtras, 0);
    // Standing still in a moving state falls to idle and rests.
    motor.velocidad = 0;
    c->Update();
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    EXPECT_EQ(remero.pedidas.back(), 3);
    // Pause remembers the state; resume rows again in the remembered direction.
    Estado(GE::ST_MOVIENDOSE_RAPIDO);
    motor.velocidad = -1;
    c->Update();
    // Route codes travel by address, so they need named variables that live through the calls.
    const int32_t pausa = 4, sigue = 5;
    c->Mensaje(ComporZodiac::EV_RUTA, intptr_t(&pausa));
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    // Pausing asks for the forward stroke, 7, not the resting animation, 3, that a stop gives. The
    // 8 after resuming therefore shows that the backward direction was remembered separately.
    EXPECT_EQ(remero.pedidas.back(), 7);
    c->Mensaje(ComporZodiac::EV_RUTA, intptr_t(&sigue));
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_RAPIDO);
    EXPECT_EQ(remero.pedidas.back(), 8);
}

TEST_F(Botes, SeHundeAlTercerDisparo) {
    Crea();
    Sienta();
    // These three hits would be enough to sink the boat. That it takes three more after the flag
    // is cleared shows that hits taken while invulnerable are not counted.
    GetEstadoPartida().invulnerable = true;
    for (int i = 0; i < 3; i++) Pistola();
    EXPECT_EQ(c->operativo, 1); // allied with an ally aboard, invulnerable
    GetEstadoPartida().invulnerable = false;
    Pistola();
    Pistola();
    EXPECT_EQ(c->operativo, 1);
    Pistola();
    EXPECT_EQ(c->operativo, 0);
    EXPECT_EQ(c->hundiendose, 1);
    EXPECT_EQ(c->alturaAgua, 0.4f);
    // The sunk position is the boat's own height plus the 0.4 of water height, taken at the moment
    // of sinking.
    EXPECT_EQ(c->posHundido[2], bote.pos[2] + 0.4f);
    // A sunk boat stops belonging to its side, its motor is switched off and its compartment is
    // marked as abandoned, all within the handling of the last hit.
    EXPECT_EQ(bote.bando, BANDO_NEUTRAL);
    EXPECT_TRUE(motor.desactivado);
    EXPECT_EQ(hab.abandonado, 1);
    // Sunk: driving orders are ignored, occupants may still leave.
    const int antes = motor.ordenes;
    IrA(10, 10, 0);
    EXPECT_EQ(motor.ordenes, antes);
    // Without wake or explosion the sinking is over at the next tick.
    c->Update();
    EXPECT_EQ(c->hundiendose, 0);
}

TEST_F(Botes, GrabaCargaYGrabaIgual) {
    // Uses values that differ from the defaults, and two points on one side against one on the
    // other, so swapped or missing fields show up after loading.
    Crea(".TICKS_PETICION_LARGA_A_CORTA 5 .POSICIONES_PARTICULAS_L ( ( -50 20 0 ) ( 10 20 0 ) ) "
         ".POSICIONES_PARTICULAS_R ( ( -50 -20 0 ) )");
    Sienta();
    Estado(GE::ST_RALENTI);
    Teclas({2, 5});
    Pistola();
    c->Update();
    // Leaves a boarding half done, so the saved block also has to carry an entry of the passenger
    // manager.
    c->pasajeros->entrando.push_back({&bote, &comando, 0, 2, 3, 4});
    StreamGrabacionEscritura w(256, 256);
    // The first argument of Serializa picks the direction: 1 writes and 0 reads. Both return 0 on
    // success.
    ASSERT_EQ(c->Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    auto g = std::make_unique<ComporZodiac>();
    auto r = Lector(bytes);
    ASSERT_EQ(g->Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(g->GetBicho(), &bote);
    EXPECT_EQ(g->ticksPeticion, 5);
    EXPECT_EQ(g->modoVelocidad, 1);
    EXPECT_EQ(g->puntosIzq, c->puntosIzq);
    EXPECT_EQ(g->puntosDer, c->puntosDer);
    ASSERT_TRUE(g->receptor);
    ASSERT_TRUE(g->pasajeros);
    // The passenger manager points to the engine states of its own behaviour. After loading it
    // must refer to those inside g, not to those of the behaviour that was saved.
    EXPECT_EQ(g->pasajeros->estados, &g->estados);
    EXPECT_EQ(bote.datosTipo, &g->datos);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(g->Serializa(1, &w2), 0);
    // Saving the loaded copy must give the same bytes, which covers every saved field, including
    // those not compared one by one above.
    EXPECT_EQ(BytesEscritos(w2), bytes);

    // Cut blocks, a receiver kind other than 1 or 2 and a wake count past the limit fail cleanly.
    const uint8_t tag[4] = {'Z', 'O', 'D', 'I'};
    // Offsets are found by searching for known bytes, so data written ahead of the tag can change
    // length without breaking the test. The distances measured from the tag do depend on the
    // layout.
    const size_t enTag = size_t(std::search(bytes.begin(), bytes.end(), tag, tag + 4) - bytes.begin());
    ASSERT_LT(enTag, bytes.size());
    // Little-endian run of 2 left points, 1 right point and the float 1.5 (0x3FC00000), the
    // default animation factor. Twelve bytes together make a chance match elsewhere unlikely.
    const uint8_t cuentas[12] = {2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0xC0, 0x3F};
    const size_t enCuentas = size_t(std::search(bytes.begin(), bytes.end(), cuentas, cuentas + 12) - bytes.begin());
    ASSERT_LT(enCuentas, bytes.size());
    std::vector<std::vector<uint8_t>> malos;
    // Cuts near the start, in the middle and just two bytes short of the end, so running out of
    // data is tried at different stages of the load.
    for (size_t n : {size_t(3), size_t(30), bytes.size() / 2, bytes.size() - 2})
        malos.emplace_back(bytes.begin(), bytes.begin() + ptrdiff_t(n));
    for (uint8_t tipo : {0, 3}) {
        malos.push_back(bytes);
        // The receiver's kind is the byte 26 places after the start of the tag; 0 and 3 lie just
        // outside the valid pair on either side. A change in the fields before it moves this
        // offset.
        malos.back()[enTag + 26] = tipo;
    }
    malos.push_back(bytes);
    // Only the second byte of the count changes, turning 0x0002 into 0x1002, which is 4098.
    malos.back()[enCuentas + 1] = 0x10; // 4098 left points
    malos.push_back(bytes);
    malos.back()[enCuentas] = 0; // count and presence disagree
    for (size_t i = 0; i < malos.size(); i++) {
        SCOPED_TRACE(i);
        ComporZodiac h;
        auto corto = Lector(malos[i]);
        EXPECT_EQ(h.Serializa(0, corto.get()), 1);
        EXPECT_FALSE(h.IsActivo());
        // A failed load must not leave the boat pointing into h, which is destroyed at the end of
        // this pass.
        EXPECT_NE(bote.datosTipo, &h.datos);
    }
    // The boat still refers to the first behaviour, so the link is cut before both copies are
    // released.
    bote.compor = nullptr;
    c.reset();
    g.reset();
}

// Standing on deep water at the highest quality the boat bobs; moving lets the waves settle, and
// standing again waits for them before starting anew.
TEST_F(Botes, MeceEnAguaQuietoYSoloConLaMejorCalidad) {
    PoligonoSuelo agua;
    bote.poligono = &agua;
    std::string libre = kTextoBote;
    // Swaps the 16 characters of "[ .TIPO ZODIAC ]" in the animation block only; the key after it
    // in the search text keeps the passenger block out. If the base text is reworded and the
    // search finds nothing, replace throws.
    libre.replace(libre.find("[ .TIPO ZODIAC ] .GESTOR_PASAJEROS"), 16, "[ .TIPO ZODIAC .MODO LIBRE ]");
    Crea("", libre);
    struct Caso {
        int32_t nivel;
        uint8_t suelo;
        bool mece;
    } casos[] = {{2, 2, true}, {1, 2, false}, {0, 2, false}, {2, 0, false}, {2, 4, false}};
    // Only quality 2 on floor kind 2 bobs: lower quality on the same water does not, nor do floor
    // kinds 0 and 4 at the best quality.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nivel * 10 + k.suelo);
        opciones.nivel = k.nivel;
        agua.tipoSuelo = k.suelo;
        // Cleared by hand so that the first case, which starts the bobbing, does not carry over
        // into those that must stay still.
        c->anim->modoMamboleo = GestorAnimVehiculo::MAMBOLEO_NO;
        c->Update();
        EXPECT_EQ(c->anim->modoMamboleo, k.mece ? GestorAnimVehiculo::MAMBOLEO_SI : GestorAnimVehiculo::MAMBOLEO_NO);
    }
    // The last case left floor kind 4, so the bobbing conditions are set again before testing how
    // it stops.
    opciones.nivel = 2;
    agua.tipoSuelo = 2;
    c->Update();
    ASSERT_EQ(c->anim->modoMamboleo, GestorAnimVehiculo::MAMBOLEO_SI);
    motor.velocidad = 2;
    c->Update();
    EXPECT_EQ(c->anim->modoMamboleo, GestorAnimVehiculo::MAMBOLEO_PARANDO);
    motor.velocidad = 0;
    int ticks = 0;
    while (c->anim->modoMamboleo == GestorAnimVehiculo::MAMBOLEO_PARANDO && ticks < 100) c->Update(), ticks++;
    // Settling has to last more than one tick, even though the boat is already standing still on
    // deep water again. The limit of 100 ends the loop if it never settles.
    EXPECT_GT(ticks, 1);
    c->Update();
    EXPECT_EQ(c->anim->modoMamboleo, GestorAnimVehiculo::MAMBOLEO_SI);
    // A phase equal to a single step of its speed shows that the new bobbing started from zero and
    // did not continue the old wave.
    EXPECT_EQ(c->anim->faseMamboleo[0], c->anim->velMamboleo[0]); // from level
    // A bobbing boat is never at rest.
    for (int i = 0; i < 12; i++) c->Update();
    EXPECT_EQ(c->enReposo, 0);
}

// The wake's emitter gets the quadrilateral behind and beside the boat, 1 high.
TEST_F(Botes, LaEstelaTomaSuCuadrilatero) {
    // The scene has to be in place before the update that creates the wake's emitter.
    ConEscena();
    Crea(".POSICIONES_PARTICULAS_L ( ( -50 20 0 ) ) .POSICIONES_PARTICULAS_R ( ( -50 -20 0 ) )");
    // Speed and vector agree on 2 along x, giving the wake both movement and a direction.
    motor.velocidad = 2, motor.vector[0] = 2;
    c->Update();
    ASSERT_TRUE(c->estela);
    EXPECT_EQ(c->estela->GetNumParticulas(), 2u);
    const GEVolumenObjeto* v = c->estela->GetVolumen();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetTipo(), GEVolumenObjeto::TIPO_POLIGONO);
    ASSERT_EQ(v->numVertices, 4);
    // Corners centred on y = 0 although the boat stands at (100, 100), so they are not world
    // coordinates. The shape is 80 wide at x = 80 and opens to 200 at x = -180, behind the boat as
    // it moves along +x.
    const float esperado[4][2] = {{-180, -100}, {80, -40}, {80, 40}, {-180, 100}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(v->vertices[i].x, esperado[i][0]) << i;
        EXPECT_EQ(v->vertices[i].y, esperado[i][1]) << i;
    }
    EXPECT_EQ(v->GetAlturaEn(0, 0), 1.0f);
}
