// The lorry and jeep behaviours: reading, the engine started and stopped by the driver, keys,
// points and stops turned into engine states, the rest test, destruction and the saved block.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporCamion.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Vehiculos/TipoVehiculo.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using GE = GestorEstadosVehiculo;

// A motor whose speed the test sets and that records the orders it gets.
class MotorVehiculoEco : public Motor {
public:
    // Copies the three floats, because the pointer belongs to the sender.
    void SetDestinoVehiculo(const float* p, float v, int rapido) override {
        std::memcpy(destino, p, sizeof destino);
        velocidadDestino = v;
        rapidoDestino = rapido;
    }
    void Stop() override { paradas++; }
    bool SetVelocidadVehiculo(uint32_t g, float, float, float, float) override {
        giro = g;
        return true;
    }
    void Desactivar() override { desactivado = true; }
    // Both speed getters and IsMovil answer from the one value the test sets: 0 is standing still,
    // a negative value reversing.
    float GetVelocidad() override { return velocidad; }
    float GetVelocidadMax() override { return velocidad; }
    bool IsMovil() override { return velocidad != 0; }

    float velocidad = 0;
    float destino[3] = {};
    float velocidadDestino = -1;
    int rapidoDestino = -1;
    int paradas = 0;
    uint32_t giro = 0;
    bool desactivado = false;
};

// The engine manager's sounds of a jeep or lorry.
const char* const kGestorEstados = ".GESTOR_ESTADOS [ .TIPO %s .FLI_LOGICO VVEH .FLI_ST_ARRANCAR PIST "
                                   ".FLI_ST_RALENTI MOTO .FLI_ST_MOVIENDOSE LLV1 .FLI_ST_MOVIENDOSERAPIDO RIOS "
                                   ".FLI_ST_MOVIENDOSESRAPIDO MOTO .FLI_ST_APAGANDO ALRM .FLI_ST_DERRAPE RIOS ]";

// An allied vehicle with a motor that records its orders, a two-place cab and a commando allowed
// to drive it. Crea builds and attaches a lorry or jeep behaviour, and Sienta puts the commando at
// the wheel without sending a message. Estado, Teclas and Pistola force an engine state, press
// keys or send a hit; the tests then read c, the vehicle and the motor.
class Camiones : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorRuidos = &ruidos;
        mundo.gestorSndFis = &snd;
        ruidos.Init();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&vehiculo, &comando});
        vehiculo.animador = &animador;
        vehiculo.habitaculo = &hab;
        vehiculo.motor = &motor;
        vehiculo.pos[0] = 100, vehiculo.pos[1] = 100;
        vehiculo.bando = BANDO_ALIADO;
        hab.cargado = 1;
        hab.dueno = &vehiculo;
        hab.tipo = HAB_CAMION;
        hab.capacidades = 0x4;
        hab.numPlazas = 2;
        hab.plazas.resize(2);
        // AnimacionDeConduccionYRailes expects these numbers: 7 when driving forward, 8 when
        // reversing.
        hab.animDelante = 7, hab.animAtras = 8;
        for (auto& p : hab.plazas) p.pintada = 1, p.animDentro = 3;
        comando.bandoOriginal = comando.bando = BANDO_ALIADO;
        comando.permisosConduccion = GetPermisoTipoHab(HAB_CAMION);
    }
    void TearDown() override {
        // The behaviour goes first, while the vehicle still has its cab and motor. The places' raw
        // pointers are cleared before the occupants they point at are freed.
        c.reset();
        vehiculo.animador = nullptr;
        vehiculo.habitaculo = nullptr;
        vehiculo.motor = nullptr;
        for (auto& p : hab.plazas) p.ocupante = nullptr;
        hab.ocupantes.clear();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        // The game state is global, so the flag must not reach another test, even when the one
        // that set it stops early.
        GetEstadoPartida().invulnerable = false;
        ruidos.QuitaTodos();
        EntornoSndFis::TearDown();
    }
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        // The node belongs to its document, so the document is kept for as long as the node is
        // used.
        documentos.push_back(doc);
        return doc->GetRaiz();
    }
    std::string Texto(bool willis, const std::string& extra) {
        char estados[600];
        std::snprintf(estados, sizeof estados, kGestorEstados, willis ? "WILLIS" : "CAMION");
        // extra comes last and can repeat a key given here, such as .TIPO_RECEPCION_IMPACTO. (
        // PISTOLA 3 ) is the count behind the three hits in LaTerceraPistolaDestruye.
        return std::string(".VEL [ .NORMAL 4 .RAPIDA 8 .SUPER_RAPIDA 12 .GIRO 90 ] .TIPO_RECEPCION_IMPACTO EXACTO "
                           ".RECEPTOR_IMPACTOS [ .CONFIGURACION ( ( PISTOLA 3 ) ) ] ") +
               estados + " .GESTOR_ANIMACIONES [ .TIPO CAMION_ROTO ] .GESTOR_PASAJEROS [ .TIPO " +
               (willis ? "WILLIS" : "CAMION") + " ] " + extra;
    }
    // A loaded behaviour attached to the vehicle. The animation manager runs a wheel-less type: the
    // test animator has no model with wheel nodes.
    void Crea(bool willis, const std::string& extra = "") {
        // Assigning destroys the behaviour of an earlier Crea before the new one attaches to the
        // same vehicle.
        c = willis ? std::unique_ptr<ComporCamion>(new ComporWillis) : std::make_unique<ComporCamion>();
        ASSERT_EQ(c->Init(const_cast<NodoMsb*>(Nodo(Texto(willis, extra)))), 0);
        ASSERT_EQ(c->SetBicho(&vehiculo), 0);
        vehiculo.compor = c.get();
        c->PostInit();
    }
    // The driver seated in place 0.
    OcupanteHabitaculo* Sienta() {
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &comando, o->numPlaza = 0, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = hab.plazas[0].conduciendo = 1;
        hab.plazas[0].ocupante = o.get();
        comando.dentroDe = &vehiculo;
        // Moving the owning pointer does not move the occupant, so the address stored in the place
        // stays good. o itself is empty afterwards, hence the return through back().
        hab.ocupantes.push_back(std::move(o));
        return hab.ocupantes.back().get();
    }
    void Estado(int32_t nuevo) { c->estados.estado = nuevo; }
    int32_t Estado() const { return c->estados.GetEstado(); }
    void Teclas(bool adelante, bool b5, bool b6) {
        // Bytes 2 and 3 are the two directions, and one of them is down in each call. Byte 5 asks
        // for speed mode 1, byte 6 for mode 2, neither of them for mode 0.
        const uint8_t t[7] = {0, 0, uint8_t(adelante), uint8_t(!adelante), 0, uint8_t(b5), uint8_t(b6)};
        c->Mensaje(ComporCamion::EV_TECLAS, intptr_t(t));
    }
    void Pistola() {
        PlantillaOrden p;
        p.SetConArg(1, 0);
        AvisoImpacto a;
        a.plantilla = &p;
        c->Mensaje(ComporCamion::EV_IMPACTO, intptr_t(&a));
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    Bicho vehiculo{"JEEP1"};
    Bicho comando{"COMANDO"};
    Animador animador;
    Habitaculo hab;
    MotorVehiculoEco motor;
    std::unique_ptr<ComporCamion> c;
};

} // namespace

TEST_F(Camiones, LecturaYRegistro) {
    struct Caso {
        bool willis;
        std::string extra;
        int resultado;
        int32_t subtipo;
    } casos[] = {
        {false, "", 0, TV_CAMION},
        {false, ".ES_TIPO_JAPO 1", 0, TV_CAMION_JAPO},
        {true, ".TIPO_EXACTO WILLIS", 0, TV_WILLIS},
        {true, ".TIPO_EXACTO SCOUT", 0, TV_SCOUT},
        {true, ".TIPO_EXACTO willis", 0, 0}, // no sub-kind: the record keeps 0
        {true, ".TIPO_RECEPCION_IMPACTO energia", 1, 0},
        {false, ".TIPO_RECEPCION_IMPACTO NINGUNO", 1, 0},
        {false, ".GESTOR_PASAJEROS [ .TIPO TANQUE ]", 1, 0},
        {false, ".GESTOR_ESTADOS [ .TIPO TANQUE ]", 1, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.extra);
        std::unique_ptr<ComporCamion> x(k.willis ? new ComporWillis : new ComporCamion);
        ASSERT_EQ(x->Init(const_cast<NodoMsb*>(Nodo(Texto(k.willis, k.extra)))), k.resultado);
        EXPECT_EQ(x->IsActivo(), k.resultado == 0);
        if (k.resultado) continue;
        EXPECT_EQ(x->datos.GetTipo(), k.subtipo);
        // 90 degrees with 2^32 as the full turn: 2^32 / 4 = 1073741824.
        EXPECT_EQ(x->giro, 1073741824u);
        EXPECT_EQ(x->tipoReceptor, ReceptorImpactos::MODELO_EXACTO);
    }
    // .VEL is required: with it missing Init fails, just as it does for a null node.
    ComporCamion sinVel;
    EXPECT_EQ(sinVel.Init(const_cast<NodoMsb*>(Nodo(".TIPO_RECEPCION_IMPACTO EXACTO"))), 1);
    EXPECT_FALSE(sinVel.IsActivo());
    EXPECT_EQ(sinVel.Init(nullptr), 1);
    // Both names create the real behaviours.
    Compor* r = RegistroCompor::Create("ComporWillis");
    EXPECT_NE(dynamic_cast<ComporWillis*>(r), nullptr);
    RegistroCompor::Destruye(r);
    Compor* k = RegistroCompor::Create("ComporCamion");
    EXPECT_NE(dynamic_cast<ComporCamion*>(k), nullptr);
    RegistroCompor::Destruye(k);

    Crea(false);
    EXPECT_EQ(vehiculo.tipo, 23u);
    EXPECT_EQ(vehiculo.datosTipo, &c->datos);
    EXPECT_EQ(vehiculo.tipoTraza, 2);
    // The record lives inside the behaviour, so the vehicle must not keep its address once they
    // part.
    c->QuitaBicho();
    EXPECT_EQ(vehiculo.tipo, 0u);
    EXPECT_EQ(vehiculo.datosTipo, nullptr);
}

TEST_F(Camiones, ElConductorArrancaYAlBajarApaga) {
    Crea(true, ".ESTROPEADO 1");
    OcupanteHabitaculo* o = Sienta();
    // The commando has permission, but a broken-down engine does not start until EV_REPARADO has
    // come.
    c->Mensaje(ComporCamion::EV_CONDUCTOR, intptr_t(&comando));
    EXPECT_EQ(Estado(), GE::ST_INACTIVO); // broken down
    c->Mensaje(ComporCamion::EV_REPARADO, 0);
    // The vehicle itself is offered as driver, and it was given no driving permission.
    c->Mensaje(ComporCamion::EV_CONDUCTOR, intptr_t(&vehiculo)); // not allowed to drive
    EXPECT_EQ(Estado(), GE::ST_INACTIVO);
    // Boarding before the first update is at once, and the allied driver starts the engine.
    AvisoSubida a{o, 0, 0};
    c->Mensaje(ComporCamion::EV_SUBE, intptr_t(&a));
    EXPECT_EQ(Estado(), GE::ST_ARRANCANDO);
    Estado(GE::ST_RALENTI);
    c->Mensaje(ComporCamion::EV_SALE_CONDUCTOR, intptr_t(o));
    EXPECT_EQ(Estado(), GE::ST_APAGANDO);
    // A passenger's place does not stop it.
    Estado(GE::ST_RALENTI);
    // What counts is the place's conduciendo flag, not who is leaving: the same occupant now
    // changes nothing.
    hab.plazas[0].conduciendo = 0;
    c->Mensaje(ComporCamion::EV_SALE_CONDUCTOR, intptr_t(o));
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
}

TEST_F(Camiones, ElJeepSubeDeMarchaEnseguidaYBajaTrasLaEspera) {
    Crea(true, ".TICKS_PETICION_LARGA_A_CORTA 3");
    Sienta();
    Estado(GE::ST_RALENTI);
    // The jeep acts on this press at once, where the lorry in the next test waits.
    Teclas(true, false, false);
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE);
    EXPECT_EQ(motor.flagsDirectos, 1);
    EXPECT_EQ(c->haciaAtras, 1); // the first moving tick shows the forward animation
    Teclas(true, false, true);
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_SUPER_RAPIDO);
    EXPECT_EQ(motor.flagsDirectos, 0x81);
    // In a moving state a speed of 0 would drop the engine to idle on the next Update.
    motor.velocidad = 5;
    // Down from super fast waits the request's ticks; presses meanwhile change nothing.
    Teclas(true, false, false);
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_SUPER_RAPIDO);
    c->Update();
    // This press neither cancels nor restarts the wait of 3: two updates keep the state and the
    // third lowers it by one step, to fast and not to normal.
    Teclas(true, false, true);
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_SUPER_RAPIDO);
    c->Update();
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_SUPER_RAPIDO);
    c->Update();
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_RAPIDO);
    // No key at all: not even the speed mode changes.
    const uint8_t nada[7] = {0, 0, 0, 0, 0, 1, 0};
    c->Mensaje(ComporCamion::EV_TECLAS, intptr_t(nada));
    EXPECT_EQ(c->modoVelocidad, 2);
}

TEST_F(Camiones, ElCamionEsperaUnaPulsacionYDosVanDeGolpe) {
    Crea(false, ".TICKS_PETICION_LARGA_A_CORTA 4");
    Sienta();
    Estado(GE::ST_RALENTI);
    Teclas(true, false, false);
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    motor.velocidad = 1;
    for (int i = 0; i < 3; i++) c->Update();
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    c->Update();
    // The wait of 4 ends on the fourth update, in the fast state even though the key asked for
    // mode 0. Two presses in a row are what lead to the mode's own state.
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_RAPIDO);
    // Two presses in a row go at once to the mode's state.
    Teclas(false, true, false);
    Teclas(false, true, false);
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE_RAPIDO);
    EXPECT_EQ(c->peticion, 0);
    Teclas(true, false, false);
    Teclas(true, false, false);
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE);
    // While the engine stops, keys are dropped.
    Estado(GE::ST_APAGANDO);
    Teclas(true, true, false);
    // Still 0 from the presses before: the mode key sent just now had no effect.
    EXPECT_EQ(c->modoVelocidad, 0);
}

TEST_F(Camiones, IrAUnPuntoYParar) {
    // Modes 0, 1 and 2 pick the speeds 4, 8 and 12 of .VEL. Mode 2 is the quickest but shares the
    // fast engine state with mode 1.
    struct Caso {
        int32_t modo;
        float velocidad;
        int rapido;
        int32_t estado;
    } casos[] = {
        {0, 4, 0, GE::ST_MOVIENDOSE},         {1, 8, 1, GE::ST_MOVIENDOSE_RAPIDO},
        {2, 12, 1, GE::ST_MOVIENDOSE_RAPIDO}, {7, 4, 0, GE::ST_MOVIENDOSE}, // out of range: normal
        {-1, 4, 0, GE::ST_MOVIENDOSE},
    };
    Crea(false);
    Sienta();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.modo);
        Estado(GE::ST_RALENTI);
        // Five 32-bit words: the point's three floats, copied bit for bit into words 0 to 2, word
        // 3 left at 0 and the mode in word 4.
        int32_t registro[5] = {};
        const float punto[3] = {300, 400, 0};
        std::memcpy(registro, punto, sizeof punto);
        registro[4] = k.modo;
        c->Mensaje(ComporCamion::EV_IR_A, intptr_t(registro));
        EXPECT_EQ(motor.velocidadDestino, k.velocidad);
        EXPECT_EQ(motor.rapidoDestino, k.rapido);
        EXPECT_EQ(motor.destino[1], 400.0f);
        EXPECT_EQ(Estado(), k.estado);
    }
    // Stop: the truck only in a moving state; the jeep stops its motor in any state.
    c->Mensaje(ComporCamion::EV_PARA, 0);
    EXPECT_EQ(motor.paradas, 1);
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    c->Mensaje(ComporCamion::EV_PARA, 0);
    EXPECT_EQ(motor.paradas, 1);
    // The motor belongs to the fixture and keeps its count, so the jeep's stop brings it from 1 to
    // 2.
    Crea(true);
    Estado(GE::ST_RALENTI);
    c->Mensaje(ComporCamion::EV_PARA, 0);
    EXPECT_EQ(motor.paradas, 2);
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    // Direct control hands the turning speed to the motor.
    c->Mensaje(ComporCamion::EV_CONTROL_DIRECTO, 0);
    EXPECT_EQ(c->manual, 1);
    EXPECT_EQ(motor.giro, 1073741824u);
}

TEST_F(Camiones, EnReposoEnLaOctavaPruebaQuieta) {
    Crea(true);
    Estado(GE::ST_RALENTI);
    int ticks = 0;
    while (!c->enReposo && ticks < 20) {
        c->Update();
        ticks++;
    }
    // The first tick sees the entity away from the zeroed last place.
    EXPECT_EQ(ticks, 9);
    // Moving by 1 clears the rest and starts the count again: seven still ticks are not enough,
    // the eighth is.
    vehiculo.pos[0] += 1;
    c->Update();
    EXPECT_EQ(c->enReposo, 0);
    for (int i = 0; i < 7; i++) c->Update();
    EXPECT_EQ(c->enReposo, 0);
    c->Update();
    EXPECT_EQ(c->enReposo, 1);
    // A moving engine state is not rest.
    Estado(GE::ST_MOVIENDOSE);
    motor.velocidad = 1;
    c->Update();
    EXPECT_EQ(c->enReposo, 0);
}

TEST_F(Camiones, LaTerceraPistolaDestruye) {
    Crea(false);
    Sienta();
    GetEstadoPartida().invulnerable = true;
    // These three hits are not counted at all: once the protection is off it still takes three
    // more to destroy the lorry.
    Pistola();
    Pistola();
    Pistola();
    EXPECT_EQ(c->operativo, 1); // allied with an ally aboard, invulnerable
    GetEstadoPartida().invulnerable = false;
    Estado(GE::ST_RALENTI);
    Pistola();
    Pistola();
    EXPECT_EQ(c->operativo, 1);
    Pistola();
    EXPECT_EQ(c->operativo, 0);
    EXPECT_EQ(c->destruyendo, 1);
    EXPECT_EQ(vehiculo.vida, 0);
    EXPECT_EQ(vehiculo.bando, BANDO_NEUTRAL);
    EXPECT_TRUE(motor.desactivado);
    EXPECT_EQ(Estado(), GE::ST_INACTIVO);
    EXPECT_NE(vehiculo.flagsEstado & 1u, 0u);
    // A wreck ignores driving but still lets occupants off.
    c->Mensaje(ComporCamion::EV_REPARADO, 0);
    // Set by hand to give the repair something to clear; on a wreck it must stay at 1.
    c->estropeado = 1;
    c->Mensaje(ComporCamion::EV_REPARADO, 0);
    EXPECT_EQ(c->estropeado, 1);
}

TEST_F(Camiones, GrabaCargaYGrabaIgual) {
    for (bool willis : {false, true}) {
        SCOPED_TRACE(willis);
        Crea(willis, ".TICKS_PETICION_LARGA_A_CORTA 5 .DESAPARECE_AL_MORIR 1");
        Sienta();
        Estado(GE::ST_RALENTI);
        // From here to the passenger on the way in, the steps set a speed mode, a hit and an
        // entry, so the block holds more than defaults.
        Teclas(true, true, false);
        Pistola();
        c->Update();
        c->pasajeros->entrando.push_back({&vehiculo, &comando, 0, 2, 3, 4});
        StreamGrabacionEscritura w(256, 256);
        ASSERT_EQ(c->Serializa(1, &w), 0);
        const std::vector<uint8_t> bytes = BytesEscritos(w);

        std::unique_ptr<ComporCamion> g(willis ? new ComporWillis : new ComporCamion);
        auto r = Lector(bytes);
        ASSERT_EQ(g->Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(g->GetBicho(), &vehiculo);
        EXPECT_EQ(g->ticksPeticion, 5);
        EXPECT_EQ(g->desapareceAlMorir, 1);
        EXPECT_EQ(g->modoVelocidad, 1);
        ASSERT_TRUE(g->receptor);
        ASSERT_TRUE(g->pasajeros);
        EXPECT_EQ(g->pasajeros->entrando.size(), 1u);
        // The loaded passengers must be joined to the engine states of g, not to those of the
        // behaviour that was saved.
        EXPECT_EQ(g->pasajeros->estados, &g->estados);
        EXPECT_EQ(vehiculo.datosTipo, &g->datos);
        StreamGrabacionEscritura w2(256, 256);
        ASSERT_EQ(g->Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), bytes);

        // A cut block or the other kind's tag fails cleanly.
        for (size_t n : {size_t(3), size_t(30), bytes.size() / 2, bytes.size() - 2}) {
            SCOPED_TRACE(n);
            std::unique_ptr<ComporCamion> h(willis ? new ComporWillis : new ComporCamion);
            auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(n)));
            EXPECT_EQ(h->Serializa(0, corto.get()), 1);
            EXPECT_FALSE(h->IsActivo());
            EXPECT_NE(vehiculo.datosTipo, &h->datos); // never left pointing at a failed behaviour
        }
        std::unique_ptr<ComporCamion> otro(willis ? new ComporCamion : new ComporWillis);
        auto r2 = Lector(bytes);
        EXPECT_EQ(otro->Serializa(0, r2.get()), 1);
        // c and g have shared one vehicle. Both go, and the vehicle, cab and places get back the
        // values that Crea and Sienta need, so the second kind starts like the first.
        vehiculo.compor = nullptr;
        c.reset();
        vehiculo.habitaculo = &hab;
        vehiculo.motor = &motor;
        vehiculo.bando = BANDO_ALIADO;
        vehiculo.vida = 100;
        hab.ocupantes.clear();
        hab.plazas[0].ocupante = nullptr;
        g.reset();
    }
}

namespace {

// The driver's animator: the animations it is told to play.
class AnimadorConductor : public Animador {
public:
    void SetAnimacion(int32_t estado, float, float) override { pedidas.push_back(estado); }
    std::vector<int32_t> pedidas;
};

} // namespace

TEST_F(Camiones, AnimacionDeConduccionYRailes) {
    AnimadorConductor manos;
    comando.animador = &manos;
    Crea(false);
    Sienta();
    Estado(GE::ST_MOVIENDOSE);
    motor.velocidad = -2; // reverse: the driver looks back once
    c->Update();
    c->Update();
    motor.velocidad = 3;
    c->Update();
    // Three updates, two requests: 8 comes once although the lorry reverses for two ticks, then 7
    // when it goes forward. A request goes out when the direction changes, not on each tick.
    EXPECT_EQ(manos.pedidas, (std::vector<int32_t>{8, 7}));
    // Standing still in a moving state falls to idle.
    motor.velocidad = 0;
    c->Update();
    EXPECT_EQ(Estado(), GE::ST_RALENTI);
    // On rails: the moving state stays at speed 0 and the animation never changes.
    Crea(false, ".RAILES 1");
    // The commando is still seated and manos still records, so an empty list at the end means that
    // the rails held the requests back.
    manos.pedidas.clear();
    Estado(GE::ST_MOVIENDOSE);
    motor.velocidad = -2;
    c->Update();
    motor.velocidad = 0;
    c->Update();
    EXPECT_EQ(Estado(), GE::ST_MOVIENDOSE);
    EXPECT_TRUE(manos.pedidas.empty());
    // manos is local and dies before TearDown runs, so the commando must not keep its address.
    comando.animador = nullptr;
}
