// The motor boat behaviour: reading, drive orders and keys turned into engine states, the driver's
// animation, buoy bumps, the rest test, water bobbing, the wake's volume, sinking and the saved
// block.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEVolumenObjeto.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporLanchaMotora.h"
#include "Juego/Motores/MotorLanchaMotora.h"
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
class MotorLanchaEco : public MotorLanchaMotora {
public:
    // Keeps the order and moves nothing, so the boat stays where the test put it and the speed is
    // whatever the test last set.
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
    void Desactivar() override {
        desactivado = true;
        flags |= 0x2;
    }
    float GetVelocidad() override { return velocidad; }
    float GetVelocidadMax() override { return velocidad; }
    // Follows from the sign-free speed, so a boat going astern at -2 counts as moving just as one
    // going ahead does.
    bool IsMovil() override { return velocidad != 0; }

    float velocidad = 0;
    float destino[3] = {};
    // The -1 marks a motor that has had no order yet, since 0 would be a plausible speed or flag.
    float velocidadDestino = -1;
    int rapidoDestino = -1;
    int ordenes = 0;
    int paradas = 0;
    uint32_t giro = 0;
    bool desactivado = false;
};

// The driver's animator: the animations it is told to play.
class AnimadorPatron : public Animador {
public:
    // Keeps the request without playing it, so a test can check both the last animation asked for
    // and how many were.
    void SetAnimacion(int32_t estado, float, float) override { pedidas.push_back(estado); }
    std::vector<int32_t> pedidas;
};

// The node shared by the tests, which append their own keys to it. The speeds 2, 4 and 6 are those
// of order modes 0, 1 and 2, and PISTOLA 3 is why the third counted shot sinks the boat.
const char* const kTextoLancha =
    ".VEL [ .NORMAL 2 .RAPIDA 4 .SUPER_RAPIDA 6 .GIRO 45 ] .TIPO_RECEPCION_IMPACTO EXACTO "
    ".RECEPTOR_IMPACTOS [ .CONFIGURACION ( ( PISTOLA 3 ) ) ] "
    ".GESTOR_ESTADOS [ .TIPO LANCHA_MOTORA .FLI_LOGICO VVEH .FLI_ST_ARRANCAR PIST .FLI_ST_RALENTI MOTO "
    ".FLI_ST_MOVIENDOSE LLV1 .FLI_ST_MOVIENDOSERAPIDO RIOS .FLI_ST_MOVIENDOSESRAPIDO MOTO "
    ".FLI_ST_APAGANDO ALRM ] "
    ".GESTOR_ANIMACIONES [ .TIPO LANCHA_MOTORA ] .GESTOR_PASAJEROS [ .TIPO LANCHA_MOTORA ] ";

// Sets up a boat with a hand-filled cabin of two places, a motor and animators that belong to the
// fixture, and one allied character. Tests call Crea, seat the character with Sienta if they need
// a driver, then send messages and tick the behaviour.
class Lanchas : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorRuidos = &ruidos;
        mundo.gestorSndFis = &snd;
        ruidos.Init();
        anterior = g_Mundo;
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
        // Recognisable numbers for the driver's animations: the tests look for 7 when facing
        // forward and 8 when going astern.
        hab.animDelante = 7, hab.animAtras = 8;
        for (auto& p : hab.plazas) p.pintada = 1, p.animDentro = 3;
        comando.bandoOriginal = comando.bando = BANDO_ALIADO;
        comando.animador = &patron;
        opcionesPrevias = g_Opciones;
        g_Opciones = &opciones;
        // One below the highest quality, so no boat bobs unless a test raises it.
        opciones.nivel = 1;
    }
    // The behaviour goes first, while the boat, motor and cabin it uses are still there. The
    // boat's pointers are then cleared because those parts are fixture members declared after it
    // and so destroyed before it.
    void TearDown() override {
        c.reset();
        mundo.gestorEscenarios = nullptr;
        g_Opciones = opcionesPrevias;
        bote.animador = nullptr;
        bote.habitaculo = nullptr;
        bote.motor = nullptr;
        comando.animador = nullptr;
        for (auto& p : hab.plazas) p.ocupante = nullptr;
        hab.ocupantes.clear();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        // This flag lives in global state, so it is cleared here as well, in case a failed
        // assertion left a test before its own reset.
        GetEstadoPartida().invulnerable = false;
        ruidos.QuitaTodos();
        EntornoSndFis::TearDown();
    }
    // Wraps the text in the brackets of a node. The document is kept in documentos because the
    // returned root belongs to it; text that does not parse gives null.
    NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        documentos.push_back(doc);
        return const_cast<NodoMsb*>(doc->GetRaiz());
    }
    // Replaces the behaviour of an earlier call, which is destroyed at the assignment, before the
    // new one takes the boat. After that the order is read, own, hook up, PostInit.
    void Crea(const std::string& extra = "") {
        c = std::make_unique<ComporLanchaMotora>();
        ASSERT_EQ(c->Init(Nodo(kTextoLancha + extra)), 0);
        ASSERT_EQ(c->SetBicho(&bote), 0);
        bote.compor = c.get();
        c->PostInit();
    }
    // Seats the character without the boarding sequence, by writing the links by hand: place to
    // occupant, occupant to place, and character to boat. The cabin owns the occupant; the place
    // and the returned pointer only refer to it. No driving permission is given here.
    OcupanteHabitaculo* Sienta() {
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &comando, o->numPlaza = 0, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = hab.plazas[0].conduciendo = 1;
        hab.plazas[0].ocupante = o.get();
        comando.dentroDe = &bote;
        hab.ocupantes.push_back(std::move(o));
        return hab.ocupantes.back().get();
    }
    // Writes the engine state directly, past the usual transitions, so that a test can start from
    // the state it needs.
    void Estado(int32_t nuevo) { c->estados.estado = nuevo; }
    int32_t Estado() const { return c->estados.GetEstado(); }
    // k0..k6: turn +, turn -, forward, backward, -, fast, super fast.
    void Teclas(std::initializer_list<int> pulsadas) {
        uint8_t t[7] = {};
        for (int i : pulsadas) t[i] = 1;
        c->Mensaje(ComporLanchaMotora::EV_TECLAS, intptr_t(t));
    }
    void IrA(float x, float y, int32_t modo) {
        // The order is a record of five words: x, y and z as float bits, a word left at 0, then
        // the speed mode. The floats are copied bytewise because the array is of integers.
        int32_t registro[5] = {};
        const float punto[3] = {x, y, 0};
        std::memcpy(registro, punto, sizeof punto);
        registro[4] = modo;
        c->Mensaje(ComporLanchaMotora::EV_IR_A, intptr_t(registro));
    }
    // Delivers one shot. The template and the notice are local, so they are valid only while the
    // message is being handled.
    void Pistola() {
        PlantillaOrden p;
        p.SetConArg(1, 0);
        AvisoImpacto a;
        a.plantilla = &p;
        c->Mensaje(ComporLanchaMotora::EV_IMPACTO, intptr_t(&a));
    }

    GestorEscenarios escenarios;
    Opciones opciones;
    Opciones* opcionesPrevias = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    Bicho bote{"LANCHA1"};
    Bicho comando{"COMANDO"};
    Animador animador;
    AnimadorPatron patron;
    Habitaculo hab;
    MotorLanchaEco motor;
    std::unique_ptr<ComporLanchaMotora> c;
};

} // namespace

// Reads the node in good and faulty forms. A fault in the wake's points costs that side its wake
// and nothing more; a bad reception kind, missing parts or a passenger manager of another type
// make Init fail.
TEST_F(Lanchas, LecturaYRegistro) {
    const std::string estela = ".POSICIONES_PARTICULAS_L_AVANZAR ( ( -50 20 0 ) ( 10 20 0 ) ) "
                               ".POSICIONES_PARTICULAS_L_RETROCEDER ( ( 50 20 0 ) ( 60 20 0 ) ) "
                               ".POSICIONES_PARTICULAS_R_AVANZAR ( ( -50 -20 0 ) ) ";
    struct Caso {
        std::string texto;
        int resultado;
        // Points kept per side, forward and backward lists together: two and two give 4 on the
        // left. The vectors hold three floats a point, hence the factor of 3 further down.
        size_t izq, der;
    } casos[] = {
        {kTextoLancha, 0, 0, 0},
        // The right side lacks its backward list: no wake on that side.
        {kTextoLancha + estela, 0, 4, 0},
        {kTextoLancha + estela + ".POSICIONES_PARTICULAS_R_RETROCEDER ( ( 50 -20 0 ) )", 0, 4, 2},
        // Lists of different lengths on one side.
        {kTextoLancha + estela + ".POSICIONES_PARTICULAS_R_RETROCEDER ( ( 50 -20 0 ) ( 1 2 3 ) )", 0, 4, 0},
        {kTextoLancha + estela + ".POSICIONES_PARTICULAS_R_RETROCEDER ( ( 50 -20 ) )", 0, 4, 0},
        {std::string(kTextoLancha) + ".TIPO_RECEPCION_IMPACTO energia", 1, 0, 0},
        {".TIPO_RECEPCION_IMPACTO EXACTO .GESTOR_ESTADOS [ .TIPO LANCHA_MOTORA ]", 1, 0, 0},
        {std::string(kTextoLancha) + ".GESTOR_PASAJEROS [ .TIPO TANQUE ]", 1, 0, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        ComporLanchaMotora x;
        ASSERT_EQ(x.Init(Nodo(k.texto)), k.resultado);
        EXPECT_EQ(x.IsActivo(), k.resultado == 0);
        EXPECT_EQ(x.operativo, k.resultado == 0 ? 1 : 0);
        if (k.resultado) continue;
        EXPECT_EQ(x.puntosIzq.size(), k.izq * 3);
        EXPECT_EQ(x.puntosDer.size(), k.der * 3);
        EXPECT_EQ(x.datos.GetTipo(), ComporLanchaMotora::kSubtipo);
        // Angles are fractions of a turn of 2^32, so the 45 degrees of the node are an eighth of
        // it: 4294967296 / 8 = 536870912.
        EXPECT_EQ(x.giro, 536870912u);
    }
    // The registry creates by class name and hands back a raw pointer, which goes back to the
    // registry to be destroyed.
    Compor* r = RegistroCompor::Create("ComporLanchaMotora");
    EXPECT_NE(dynamic_cast<ComporLanchaMotora*>(r), nullptr);
    RegistroCompor::Destruye(r);

    Crea(".COMIENZAARRANCADO 1");
    // The engine is already starting after PostInit, with nobody seated.
    EXPECT_EQ(Estado(), GE::ST_ARRANCANDO);
    EXPECT_EQ(bote.tipo, 23u);
    EXPECT_EQ(bote.datosTipo, &c->datos);
    EXPECT_EQ(bote.tipoTraza, 2);
    EXPECT_EQ(bote.valorTraza, 1);
    c->QuitaBicho();
    // The type data is a member of the behaviour, so detaching must clear the boat's pointer to
    // it.
    EXPECT_EQ(bote.datosTipo, nullptr);
}

// An order to go somewhere picks the speed by its mode and changes the engine state at once. Mode
// 2 travels at 6 but shares the fast state with mode 1, and a mode outside the range is stored as
// 0.
TEST_F(Lanchas, IrAUnPuntoConElModoDeLaOrden) {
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
        // Every case starts again from idle, so the state checked is not a leftover of the case
        // before.
        Estado(GE::ST_RALENTI);
        IrA(300, 400, k.modo);
        EXPECT_EQ(motor.velocidadDestino, k.velocidad);
        EXPECT_EQ(motor.rapidoDestino, k.rapido);
        EXPECT_EQ(motor.destino[1], 400.0f);
        EXPECT_EQ(Estado(), k.estado);
        EXPECT_EQ(c->modoVelocidad, k.modoQueda);
    }
    c->Mensaje(ComporLanchaMotora::EV_PARA, 0);
    EXPECT_EQ(motor.paradas, 1);
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    // The stop also turns the driver to the forward animation.
    EXPECT_EQ(patron.pedidas.back(), 7);
    // While someone boards, or shutting down, or broken, orders are dropped.
    const int antes = motor.ordenes;
    // A boarding in progress is faked by an entry in the list, then removed so that it cannot be
    // what blocks the next orders.
    c->pasajeros->entrando.push_back({&bote, &comando, 0, 2, 3, 4});
    IrA(10, 10, 0);
    c->pasajeros->entrando.clear();
    Estado(GE::ST_APAGANDO);
    IrA(10, 10, 0);
    // Back to idle, so that the breakdown is the one thing left to stop the order.
    Estado(GE::ST_RALENTI);
    c->estropeado = 1;
    IrA(10, 10, 0);
    EXPECT_EQ(motor.ordenes, antes);
    // The repair message lifts the block, and the same order now reaches the motor.
    c->Mensaje(ComporLanchaMotora::EV_REPARADO, 0);
    IrA(10, 10, 0);
    EXPECT_EQ(motor.ordenes, antes + 1);
}

// Keys set the motor's flags and ask for an engine state. Coming down from super fast is delayed
// by the ticks in the node; starting from idle is not.
TEST_F(Lanchas, TeclasFrenadaLentaYParesQueSeAnulan) {
    struct Caso {
        int32_t desde;
        std::initializer_list<int> antes, despues;
        int32_t cae;
    };
    for (int ticks : {3, 1, 0}) {
        SCOPED_TRACE(ticks);
        Crea(".TICKS_PETICION_LARGA_A_CORTA " + std::to_string(ticks));
        Sienta();
        Estado(GE::ST_RALENTI);
        Teclas({2, 6});
        EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_SUPER_RAPIDO);
        // Forward is 0x01 and super fast 0x80. The checks further down show backward as 0x02 and
        // both turn keys with the fast one as 0x4C.
        EXPECT_EQ(motor.flagsDirectos, 0x81);
        // The boat must seem to be moving, because an Update that finds speed 0 in a moving state
        // drops the engine to idle and would hide the delay.
        motor.velocidad = 3;
        // Releasing the super fast key keeps the state for the reload's ticks (at least one).
        Teclas({2});
        EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_SUPER_RAPIDO);
        // Presses while the request waits change nothing.
        Teclas({2});
        EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_SUPER_RAPIDO);
        // With 3 ticks, two updates keep the state and the third drops it. With 1 or 0 this loop
        // does not run and the first update drops it.
        for (int i = 1; i < std::max(ticks, 1); i++) {
            c->Update();
            EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_SUPER_RAPIDO) << i;
        }
        c->Update();
        // The fall is one step, to fast, even though the fast key is not pressed.
        EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_RAPIDO);
        motor.velocidad = 0;
    }
    // From idle, forward without the fast key: at once.
    Estado(GE::ST_RALENTI);
    Teclas({2});
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE);
    // Both keys of a pair: the motor gets the flags, the engine state stays.
    Estado(GE::ST_RALENTI);
    Teclas({2, 3});
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    EXPECT_EQ(motor.flagsDirectos, 3);
    Teclas({0, 1, 5});
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    EXPECT_EQ(motor.flagsDirectos, 0x4C);
    // No key at all: nothing, not even the speed mode.
    Teclas({6});
    // The super fast key alone moves nothing, so the mode is still the 1 left by the fast key in
    // the call before.
    EXPECT_EQ(c->modoVelocidad, 1);
}

// The driver's message starts the engine and his leaving shuts it down. The first carries the
// character, the second the occupant record, so the two parameters are not interchangeable.
TEST_F(Lanchas, ConductorArrancaYApaga) {
    Crea();
    OcupanteHabitaculo* o = Sienta();
    // Only a character allowed to drive starts the engine.
    c->Mensaje(ComporLanchaMotora::EV_CONDUCTOR, intptr_t(&comando));
    EXPECT_EQ(Estado(), GE::ST_INACTIVO);
    // The permission is the one for the cabin's own kind. It is set together with the cabin's
    // capacities, and the same message that did nothing before now starts the engine.
    comando.permisosConduccion = GetPermisoTipoHab(HAB_CAMION);
    hab.capacidades = 0x4;
    c->Mensaje(ComporLanchaMotora::EV_CONDUCTOR, intptr_t(&comando));
    EXPECT_EQ(Estado(), GE::ST_ARRANCANDO);
    c->Mensaje(ComporLanchaMotora::EV_SALE_CONDUCTOR, intptr_t(o));
    EXPECT_EQ(Estado(), GE::ST_APAGANDO);
    // Keys are dropped while it shuts down.
    Teclas({2});
    EXPECT_EQ(Estado(), GE::ST_APAGANDO);
    // Leaving from a place without the driving mark leaves the engine alone.
    Estado(GE::ST_RALENTI);
    // The driving mark on the place decides, not the occupant: the same record that shut the
    // engine down a moment ago now leaves it idling.
    hab.plazas[0].conduciendo = 0;
    c->Mensaje(ComporLanchaMotora::EV_SALE_CONDUCTOR, intptr_t(o));
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
}

// The driver's animation follows the sign of the motor's speed and is asked for on a change, first
// in Update and then through pausing and resuming a route.
TEST_F(Lanchas, PrimeraMarchaAnimaAlConductor) {
    Crea();
    Sienta();
    Estado(GE::ST_RALENTI);
    Teclas({2});
    motor.velocidad = 2;
    c->Update();
    // The whole list is compared, so one tick ahead must ask for the forward animation exactly
    // once.
    EXPECT_EQ(patron.pedidas, (std::vector<int32_t>{7}));
    motor.velocidad = -2;
    c->Update();
    EXPECT_EQ(patron.pedidas.back(), 8);
    EXPECT_EQ(c->haciaAtras, 1);
    // Stopped in a moving state: idle, and the driver faces forward again.
    motor.velocidad = 0;
    c->Update();
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    EXPECT_EQ(patron.pedidas.back(), 7);
    EXPECT_EQ(c->haciaAtras, 0);
    // Pause and resume remember the direction.
    Estado(GE::ST_MOVIENDOSE_RAPIDO);
    motor.velocidad = -1;
    // Route messages carry a pointer to the code, not the code itself.
    const int32_t pausa = 4, sigue = 5;
    c->Mensaje(ComporLanchaMotora::EV_RUTA, intptr_t(&pausa));
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    // While paused the driver faces forward although the speed is still -1. No update runs in this
    // part, so the backward animation asked for on resuming comes from what the messages
    // themselves saw.
    EXPECT_EQ(patron.pedidas.back(), 7);
    c->Mensaje(ComporLanchaMotora::EV_RUTA, intptr_t(&sigue));
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_RAPIDO);
    EXPECT_EQ(patron.pedidas.back(), 8);
}

TEST_F(Lanchas, ChoqueConBoya) {
    Crea();
    Bicho boya{"BOYA"};
    boya.tipo = TPB_BOYA;
    struct Caso {
        float x, y;
        float factor;
        const char* que;
    } casos[] = {
        {130, 100, 0.55f, "head-on"},
        {70, 100, 0.55f, "tail-on"},
        {100, 130, 0.0f, "abeam"},
        {130, 130, 0.55f * 0.70710678f, "45 degrees"},
    };
    for (const Caso& k : casos) {
        // Restored before each case, since a boat that is already slowed takes the other rule,
        // tested below.
        motor.factorVelocidad = 1.0f;
        boya.pos[0] = k.x, boya.pos[1] = k.y;
        c->Mensaje(ComporLanchaMotora::EV_CHOQUE_BICHO, intptr_t(&boya));
        EXPECT_NEAR(motor.factorVelocidad, k.factor, 1e-4) << k.que;
    }
    // Bumps while slowed shrink it by 0.87 down to 0.32.
    motor.factorVelocidad = 0.55f;
    float f = 0.55f;
    // From 0.55 the factor goes 0.4785, 0.4163, 0.3622; the fourth bump would give 0.3151 and is
    // held at 0.32, as are the rest. The buoy still lies at 45 degrees, so the bearing no longer
    // counts.
    for (int i = 0; i < 10; i++) {
        c->Mensaje(ComporLanchaMotora::EV_CHOQUE_BICHO, intptr_t(&boya));
        f = std::max(0.87f * f, 0.32f);
        EXPECT_FLOAT_EQ(motor.factorVelocidad, f) << i;
    }
    EXPECT_FLOAT_EQ(motor.factorVelocidad, 0.32f);
    // Anything but a buoy does nothing.
    Bicho roca{"ROCA"};
    motor.factorVelocidad = 1.0f;
    c->Mensaje(ComporLanchaMotora::EV_CHOQUE_BICHO, intptr_t(&roca));
    // A bump with no creature at all is ignored too.
    c->Mensaje(ComporLanchaMotora::EV_CHOQUE_BICHO, 0);
    EXPECT_FLOAT_EQ(motor.factorVelocidad, 1.0f);
}

// The boat is at rest after eight ticks in a row without a change. The first tick counts as a
// move, so it takes nine from the start.
TEST_F(Lanchas, EnReposoEnLaOctavaPruebaQuieta) {
    Crea();
    int ticks = 0;
    while (!c->enReposo && ticks < 20) {
        c->Update();
        ticks++;
    }
    // The first tick sees the boat away from the zeroed last place.
    EXPECT_EQ(ticks, 9);
    // A turn on the spot is a change as well: it ends the rest, and the eight quiet ticks have to
    // be counted anew.
    bote.angulo += 5;
    c->Update();
    EXPECT_EQ(c->enReposo, 0);
    for (int i = 0; i < 7; i++) c->Update();
    EXPECT_EQ(c->enReposo, 0);
    c->Update();
    EXPECT_EQ(c->enReposo, 1);
    // The boat has not changed place; only the motor's speed is different.
    motor.velocidad = 0.6f;
    c->Update();
    EXPECT_EQ(c->datos.flagB, 1);
}

// Three shots while invulnerable are not counted at all: two more leave the boat working, and the
// sixth in all, the third that counts, sinks it.
TEST_F(Lanchas, SeHundeAlTercerDisparo) {
    Crea();
    Sienta();
    GetEstadoPartida().invulnerable = true;
    for (int i = 0; i < 3; i++) Pistola();
    EXPECT_EQ(c->operativo, 1); // allied with an ally aboard, invulnerable
    GetEstadoPartida().invulnerable = false;
    Pistola();
    Pistola();
    EXPECT_EQ(c->operativo, 1);
    // Given a value so that the sinking can be seen to clear it.
    bote.colorPunto = 5;
    Pistola();
    EXPECT_EQ(c->operativo, 0);
    // Raised by the sinking shot and cleared by the next Update, so it lasts until that tick.
    EXPECT_EQ(c->hundiendose, 1);
    EXPECT_EQ(bote.bando, BANDO_NEUTRAL);
    EXPECT_EQ(bote.colorPunto, 0u);
    EXPECT_TRUE(motor.desactivado);
    EXPECT_EQ(hab.abandonado, 1);
    EXPECT_EQ(Estado(), GE::ST_INACTIVO);
    const int antes = motor.ordenes;
    IrA(10, 10, 0);
    EXPECT_EQ(motor.ordenes, antes);
    c->Update();
    EXPECT_EQ(c->hundiendose, 0);
}

// Saves a boat with something in each part, loads it into a second object, and saves that again to
// compare the bytes. Damaged copies of the block must then fail to load.
TEST_F(Lanchas, GrabaCargaYGrabaIgual) {
    Crea(".TICKS_PETICION_LARGA_A_CORTA 5 .POSICIONES_PARTICULAS_L_AVANZAR ( ( -50 20 0 ) ( 10 20 0 ) ) "
         ".POSICIONES_PARTICULAS_L_RETROCEDER ( ( 50 20 0 ) ( 60 20 0 ) ) "
         ".POSICIONES_PARTICULAS_R_AVANZAR ( ( -50 -20 0 ) ) .POSICIONES_PARTICULAS_R_RETROCEDER ( ( 50 -20 0 ) )");
    Sienta();
    Estado(GE::ST_RALENTI);
    Teclas({2, 5});
    // One shot stays below the three that sink it, so the receiver is saved with a hit already
    // taken.
    Pistola();
    c->Update();
    // A pending boarding puts an entry in the passengers' list, which would otherwise be saved
    // empty.
    c->pasajeros->entrando.push_back({&bote, &comando, 0, 2, 3, 4});
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(c->Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    auto g = std::make_unique<ComporLanchaMotora>();
    auto r = Lector(bytes);
    ASSERT_EQ(g->Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(g->GetBicho(), &bote);
    EXPECT_EQ(g->ticksPeticion, 5);
    EXPECT_EQ(g->modoVelocidad, 1);
    EXPECT_EQ(g->puntosIzq, c->puntosIzq);
    EXPECT_EQ(g->puntosDer, c->puntosDer);
    ASSERT_TRUE(g->receptor);
    ASSERT_TRUE(g->pasajeros);
    // The passenger manager must be tied to the engine states of the object just loaded, not to
    // those of the boat that was saved.
    EXPECT_EQ(g->pasajeros->estados, &g->estados);
    EXPECT_EQ(bote.datosTipo, &g->datos);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(g->Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);

    // Cut blocks, a receiver kind other than 1 or 2, odd or oversized wake counts fail cleanly.
    // The tag followed by the normal speed, 2.0.
    const uint8_t tag[8] = {'L', 'A', 'N', 'C', 0, 0, 0, 0x40};
    // The place is found by content, so it does not depend on the length of what comes before. If
    // nothing matches, the search gives the size of the block and the assertion stops the test
    // before a byte is overwritten.
    const size_t enTag = size_t(std::search(bytes.begin(), bytes.end(), tag, tag + 8) - bytes.begin());
    ASSERT_LT(enTag, bytes.size());
    // Three little-endian words in a row: 4 left points, 2 right points and the presence word, 1.
    const uint8_t cuentas[12] = {4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};
    const size_t enCuentas = size_t(std::search(bytes.begin(), bytes.end(), cuentas, cuentas + 12) - bytes.begin());
    ASSERT_LT(enCuentas, bytes.size());
    std::vector<std::vector<uint8_t>> malos;
    // Cuts near the start, in the middle, and two bytes short of the end.
    for (size_t n : {size_t(3), size_t(30), bytes.size() / 2, bytes.size() - 2})
        malos.emplace_back(bytes.begin(), bytes.begin() + ptrdiff_t(n));
    // The values just outside the valid 1 and 2, written 25 bytes after the start of the tag.
    for (uint8_t tipo : {0, 3}) {
        malos.push_back(bytes);
        malos.back()[enTag + 4 + 16 + 1 + 4] = tipo;
    }
    for (uint8_t n : {3, 0}) {
        malos.push_back(bytes);
        malos.back()[enCuentas] = n; // odd, or disagreeing with the presence word
    }
    malos.push_back(bytes);
    // The second byte of the count: 0x1004 is 4100.
    malos.back()[enCuentas + 1] = 0x10; // 4100 left points
    for (size_t i = 0; i < malos.size(); i++) {
        SCOPED_TRACE(i);
        ComporLanchaMotora h;
        auto corto = Lector(malos[i]);
        EXPECT_EQ(h.Serializa(0, corto.get()), 1);
        EXPECT_FALSE(h.IsActivo());
        // The object dies at the end of this turn of the loop, so a failed load must not leave the
        // boat pointing into it.
        EXPECT_NE(bote.datosTipo, &h.datos);
    }
    bote.compor = nullptr;
    c.reset();
    g.reset();
}

// At the highest quality a boat at a standstill starts bobbing and keeps it while moving; an
// explosion lets the waves settle, and no new bobbing starts while it lasts.
TEST_F(Lanchas, MeceConLaMejorCalidadHastaLaExplosion) {
    // At level 1 the boat stands still and yet does not bob.
    Crea();
    c->Update();
    EXPECT_EQ(c->anim->modoMamboleo, GestorAnimVehiculo::MAMBOLEO_NO);
    opciones.nivel = 2;
    motor.velocidad = 2;
    c->Update();
    EXPECT_EQ(c->anim->modoMamboleo, GestorAnimVehiculo::MAMBOLEO_NO); // moving: nothing starts
    motor.velocidad = 0;
    c->Update();
    EXPECT_EQ(c->anim->modoMamboleo, GestorAnimVehiculo::MAMBOLEO_SI);
    motor.velocidad = 2;
    c->Update();
    EXPECT_EQ(c->anim->modoMamboleo, GestorAnimVehiculo::MAMBOLEO_SI);
    // Either byte has the same effect, so the loop goes over both through a pointer to member.
    for (uint8_t GestorAnimVehiculo::*byte : {&GestorAnimVehiculo::explotando, &GestorAnimVehiculo::reservado}) {
        motor.velocidad = 0;
        // Set by hand so that both turns begin with the boat bobbing.
        c->anim->modoMamboleo = GestorAnimVehiculo::MAMBOLEO_SI;
        (*c->anim).*byte = 1;
        c->Update();
        EXPECT_EQ(c->anim->modoMamboleo, GestorAnimVehiculo::MAMBOLEO_PARANDO);
        // Stands for the waves having settled. The boat is still and the quality is the highest,
        // so without the byte set the next update would start the bobbing again.
        c->anim->modoMamboleo = GestorAnimVehiculo::MAMBOLEO_NO;
        c->Update();
        EXPECT_EQ(c->anim->modoMamboleo, GestorAnimVehiculo::MAMBOLEO_NO);
        (*c->anim).*byte = 0;
    }
}

// The wake's emitter gets the motor boat's quadrilateral behind and beside the hull, 1 high.
TEST_F(Lanchas, LaEstelaTomaSuCuadrilatero) {
    escenarios.escenarios = std::make_unique<Escenario[]>(1);
    escenarios.numEscenarios = 1;
    // The wake's emitter is built with a scenario that has a scene and is of the 3D type, so the
    // test gives the world one, with the boat in it.
    escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
    ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
    escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
    mundo.gestorEscenarios = &escenarios;
    bote.escenario = 0;
    // One side with points is enough for a wake.
    Crea(".POSICIONES_PARTICULAS_L_AVANZAR ( ( -50 20 0 ) ) .POSICIONES_PARTICULAS_L_RETROCEDER ( ( 50 20 0 ) )");
    motor.velocidad = 2, motor.ultimoDesp[0] = 2;
    c->Update();
    ASSERT_TRUE(c->estela);
    const GEVolumenObjeto* v = c->estela->GetVolumen();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetTipo(), GEVolumenObjeto::TIPO_POLIGONO);
    ASSERT_EQ(v->numVertices, 4);
    // Measured from the boat, not from the map: the boat is at (100, 100) and the shape lies
    // around 0. It reaches 90 ahead and 200 behind, and widens from 40 to 100 on each side.
    const float esperado[4][2] = {{-200, -100}, {90, -40}, {90, 40}, {-200, 100}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(v->vertices[i].x, esperado[i][0]) << i;
        EXPECT_EQ(v->vertices[i].y, esperado[i][1]) << i;
    }
    // The point (0, 0) lies inside the quadrilateral.
    EXPECT_EQ(v->GetAlturaEn(0, 0), 1.0f);
}
