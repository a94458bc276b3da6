// Facade climbing: getting on from the ground with and without crampons, from the water, over a
// fence and from above, pad steps by angle, stopping, grip loss, the look through a window and its
// closing on every way out, the slip through a window that refuses on arrival, the interface bits
// and the saved block with its path state.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesUsuario/AUTreparPared.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/EstadoAccionCamino.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Scripted movement manager: it moves nobody, stores the destinations it is given and reports
// whatever state the test has put in dado. It is handed to the unit, and the fixture keeps a plain
// pointer to it so that the tests can steer the walk from outside.
class GestorParedDoble : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        // The destination is stored before the refusal is returned, so a refused walk still adds
        // to destinos. An entry there shows that a walk was asked for, not that it was accepted.
        destinos.push_back(o.destino);
        return rechaza;
    }
    int GoToMejorPos(const PosMundo* posiciones, int32_t n, const OrdenMovimiento&, int32_t* elegido) override {
        // Refuses without storing anything when rechaza is set or when there are fewer than two
        // positions to choose from. Otherwise the pick is eleccion, not the nearest place: with
        // the default 1 the second position wins. The index is not checked against n, so a test
        // has to keep it in range.
        if (rechaza || n < 2) return 1;
        if (elegido) *elegido = eleccion;
        destinos.push_back(posiciones[eleccion]);
        return 0;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override {}
    void AbortaOrden() override { abortos++; }
    std::vector<PosMundo> destinos;
    int32_t dado = EN_CURSO;
    int rechaza = 0;
    int32_t eleccion = 1;
    int32_t abortos = 0;
};

// Scripted motor: the facade calls all go through Op, which logs the name and the arguments and
// answers 0, meaning accepted. The character itself is left untouched, so a test that needs it to
// be on the facade afterwards has to set tipoMotor and fachada by hand.
class MotorParedDoble : public Motor {
public:
    int32_t GetEstado() override { return dado; }
    // Logged straight into ops and not through Op, so ultimo still holds the arguments of the
    // motor call before the stop.
    void Stop() override { ops.push_back("Stop"); }
    intptr_t PegarseFachada(const ArgsMotor& a) override { return Op("PegarseFachada", a); }
    intptr_t PegarseFachadaB(const ArgsMotor& a) override { return Op("PegarseFachadaB", a); }
    intptr_t SaltarValla(const ArgsMotor& a) override { return Op("SaltarValla", a); }
    intptr_t UsarTransfer(const ArgsMotor& a) override { return Op("UsarTransfer", a); }
    intptr_t CambioFachada(const ArgsMotor& a) override { return Op("CambioFachada", a); }
    intptr_t CambioFachadaB(const ArgsMotor& a) override { return Op("CambioFachadaB", a); }
    intptr_t MoverEnFachadaDir(const ArgsMotor& a) override { return Op("MoverEnFachadaDir", a); }
    intptr_t VentanaDesdeFachada(const ArgsMotor& a) override { return Op("VentanaDesdeFachada", a); }
    intptr_t MoverEnFachada(const ArgsMotor& a) override { return Op("MoverEnFachada", a); }
    // The call is logged first and Op's 0 is dropped in favour of salir. A non-zero salir
    // therefore plays a motor that refuses to let go, yet the attempt can still be seen in ops.
    intptr_t SalirFachada(const ArgsMotor& a) override {
        Op("SalirFachada", a);
        return salir;
    }
    // Keeps the names of the calls in order but the arguments of the latest one alone, so a test
    // has to look at ultimo before the next motor call replaces it.
    intptr_t Op(const char* n, const ArgsMotor& a) {
        ops.push_back(n);
        ultimo = a;
        return 0;
    }
    std::vector<std::string> ops;
    ArgsMotor ultimo;
    int32_t dado = ESTADO_EN_CURSO;
    intptr_t salir = 0;
};

class ReproductorParedDoble : public ReproductorAnim {
public:
    // A negative id counts as an animation that is already over, so an action waiting for its end
    // can go on at the next update. With any other id it stays REPRODUCIENDO until the test writes
    // TERMINADA into estado, as Mirando does.
    int32_t Start(int32_t a) override {
        empezadas.push_back(a);
        estado = a >= 0 ? REPRODUCIENDO : TERMINADA;
        return estado;
    }
    void Stop() override { estado = PARADA; }
    std::vector<int32_t> empezadas;
};

class ServiciosParedDoble : public ServiciosPartida {
public:
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    // Ids are handed out by counting up from eventos, so the first one after 40 is 41, the number
    // Mirando and the look test expect. A test that queues events in several rounds has to put
    // eventos back to 40 between them.
    int32_t AddEventoDrama(Bicho*, int32_t tipo, Bicho*) override {
        EXPECT_EQ(tipo, 2);
        return ++eventos;
    }
    void RemoveEventoDrama(int32_t id) override { quitados.push_back(id); }
    void EnfocaBichoPos(Bicho*, const float*) override { enfoques++; }
    int32_t eventos = 40;
    std::vector<int32_t> quitados;
    int32_t enfoques = 0;
};

// Fixture with one character, one window, one fence and one facade on a square floor. The unit,
// the action, the path state and the window behaviour are the real ones, while movement, motor,
// animation and services are scripted. Tests send orders through the unit and then move the action
// on by hand with Tick.
class AUTreparParedPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        // Both path tables are set up before the action is created further down, because the
        // action is expected to hold a path state from the start, which the assertion on camino
        // checks.
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        ASSERT_EQ(EstadoAccionCamino::InitTabla(EstadoAccionCamino::kCapacidadMision), 0);
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 400 0\nV 400 400\nV 0 400\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        // The global world is remembered here and put back in TearDown, so that later tests don't
        // see a pointer to this fixture's member.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"A"};
        SetServiciosPartida(&servicios);
        fachada = std::make_unique<DescFachada>();
        // The base runs from (100, 100) to (200, 100). The two side points used by Trepa, (150,
        // 150) and (150, 90), lie on either side of that line, and the character starts at (150,
        // 50), on the side 2 half. The 7 is the number the interface tests look for in
        // fachadaActual.
        ASSERT_EQ(fachada->Load(Nodo("[ .ID 7 .ESC A .LADOIZQ [ .ALTURAREAL 50 ] .LADODER [ .ALTURAREAL 50 ] "
                                     ".BASE [ .BASEIZQ ( 100 100 0 ) .BASEDER ( 200 100 0 ) ] .RECTANGULOS ( ) ]")),
                  0);
        mundo.fachadas.push_back(fachada.get());
        DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
        bicho = std::make_unique<Bicho>("COMANDO");
        bicho->vida = bicho->vidaMaxima = 100;
        bicho->tipoMotor = 1;
        bicho->estadoLogico = &postura;
        bicho->pos[0] = 150, bicho->pos[1] = 50;
        bicho->poligono = suelo;
        bicho->motor = &motor;
        ventana = std::make_unique<Bicho>("VENTANA1");
        ventana->tipo = TPB_VENTANA;
        ventana->poligono = suelo;
        ASSERT_EQ(ventana->SetComportamiento(&cv), 0);
        auto* datos = dynamic_cast<DatosVentana*>(ventana->datosTipo);
        ASSERT_NE(datos, nullptr);
        // MIRA is the one flag given to the window. Mirando can look through it, while in
        // CaminoAVentana an arrival in A_VENTANA_PASAR at the same window ends the action.
        datos->flags = DatosVentana::MIRA;
        valla = std::make_unique<Bicho>("VALLA1");
        RegistraBichos(mundo, {bicho.get(), ventana.get(), valla.get()});
        unidad = std::make_unique<ComporUsuario>();
        ASSERT_EQ(unidad->Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad->SetBicho(bicho.get()), 0);
        unidad->estado = 2;
        // The fixture deletes neither this object nor the animation player below. The pointers are
        // kept for scripting and are good for use only while the unit is alive.
        gestor = new GestorParedDoble;
        unidad->SetGestorMovimiento(gestor);
        anim = new ReproductorParedDoble;
        unidad->SetReproductorAnim(anim);
        // The index of a class depends on the registry, so the action is looked up by name and
        // created by the index found. If no name matches, accion stays null and the assertion
        // below stops the test.
        for (uint32_t i = 0; i < RegistroAU::GetNumClases(); i++)
            if (!std::strcmp(RegistroAU::GetNombre(i), "AUTreparPared"))
                accion = static_cast<AUTreparPared*>(unidad->CreaAccionIndice(i));
        ASSERT_NE(accion, nullptr);
        ASSERT_NE(accion->camino, nullptr);
        EXPECT_EQ(accion->camino->GetBicho(), bicho.get());
    }
    // The order matters: the unit lets go of the character and is destroyed while the character
    // still exists, then the characters go, then the facade, and the path tables are released
    // last, when the action that held a path state is gone.
    void TearDown() override {
        bicho->ClearVentana();
        unidad->QuitaBicho();
        unidad.reset();
        cv.QuitaBicho();
        // The window behaviour and the motor are members of the fixture and not heap objects, so
        // the characters' pointers to them are cleared before the characters are destroyed.
        ventana->compor = nullptr;
        bicho->motor = nullptr;
        VaciaBichos(mundo);
        bicho.reset();
        ventana.reset();
        valla.reset();
        mundo.fachadas.clear();
        fachada.reset();
        mundo.tablaSectores = nullptr;
        SetServiciosPartida(nullptr);
        g_Mundo = anterior;
        EstadoAccionCamino::LiberaTabla();
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Writes one position into an order: x, y and a zero height as floats at d, d + 4 and d + 8,
    // then the floor polygon at d + 12. A position takes 16 units of offset, so Trepa can place
    // two of them at 4 and 20 without overlap.
    static void PonPos(Orden& o, int32_t d, float x, float y, PoligonoSuelo* p) {
        o.SetFloat(d, x);
        o.SetFloat(d + 4, y);
        o.SetFloat(d + 8, 0);
        o.SetRef(d + 12, p);
    }
    void Ordena(int32_t tipo, Bicho* ref = nullptr, int32_t palabra = 0) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(0, ref);
        // The reference and the plain word share offset 0, so the word is written only when there
        // is no reference; otherwise it would overwrite the one just stored.
        if (!ref) o.SetPalabra(0, palabra);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // Order 201 (or 304) with the sides given a floor or not.
    void Trepa(int32_t tipo, bool lado1, bool lado2) {
        Orden o;
        o.tipo = tipo;
        o.SetRef(0, fachada.get());
        // Side 1 is (150, 150) and side 2 is (150, 90). The coordinates are written in both cases;
        // a null polygon is what marks a side as not given.
        PonPos(o, 4, 150, 150, lado1 ? suelo : nullptr);
        PonPos(o, 20, 150, 90, lado2 ? suelo : nullptr);
        unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // The action's own step, the grip bar full unless said.
    void Tick(int32_t movimiento, int32_t motorDado, float agarre = 100.0f) {
        // The three inputs are set afresh on each call, so an empty grip bar from one tick does
        // not leak into the next. Update is called on the action directly and not through the
        // unit, which gives one step of the state machine per call.
        gestor->dado = movimiento;
        motor.dado = motorDado;
        unidad->estadoInterfaz.p.barraAgarre = agarre;
        accion->Update();
    }
    // On the facade, the action idle: got on from the ground with crampons.
    void EnFachada() {
        // With crampons the action ends once the grip is done, which leaves it idle on the wall.
        // The three ticks finish the walk, the standing up and the motor's grip in that order. A
        // failed ASSERT in here returns from this helper alone; the calling test goes on.
        accion->crampones = 1;
        Trepa(AUTreparPared::V_TREPA_PARED, false, true);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ASSERT_FALSE(accion->IsActiva());
        // The scripted motor changes nothing on the character, so its facade state is written by
        // hand. The log is cleared to leave the test with its own motor calls only.
        bicho->tipoMotor = 37;
        bicho->fachada = fachada.get();
        motor.ops.clear();
    }
    // Looking through the window: the path to it has arrived and the look has begun.
    void Mirando() {
        EnFachada();
        // The approach is not walked: the state is set directly and the path follower is marked as
        // being on its final movement, so the next tick with the motor done counts as the arrival.
        accion->ventana = ventana.get();
        accion->estado = AUTreparPared::A_VENTANA_MIRAR;
        accion->camino->seguidor->enMarcha = 1;
        accion->camino->seguidor->movimientoFinal = 1;
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ASSERT_EQ(accion->estado, AUTreparPared::ANIM_MIRAR);
        ASSERT_EQ(anim->empezadas.back(), FindIdAnimacion("FACHADA_MIRAR_VENTANA"));
        ASSERT_TRUE(cv.IsAbierta());
        // With the animation still playing a further tick must not move the state on, even though
        // the motor reports done. The window is already open by then; the event id is checked once
        // MIRANDO is reached.
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ASSERT_EQ(accion->estado, AUTreparPared::ANIM_MIRAR);
        anim->estado = ReproductorAnim::TERMINADA;
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        ASSERT_EQ(accion->estado, AUTreparPared::MIRANDO);
        ASSERT_EQ(accion->idEvento, 41);
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    EstadoLogico postura;
    MotorParedDoble motor;
    ServiciosParedDoble servicios;
    ComporVentana cv;
    std::unique_ptr<DescFachada> fachada;
    std::unique_ptr<Bicho> bicho, ventana, valla;
    std::unique_ptr<ComporUsuario> unidad;
    GestorParedDoble* gestor = nullptr;
    ReproductorParedDoble* anim = nullptr;
    AUTreparPared* accion = nullptr;
};

} // namespace

// From the ground the walk goes to side 2, the character stands and grips the facade; without
// crampons the action climbs on to the top by itself, with them the character holds and the
// action ends.
TEST_F(AUTreparParedPrueba, DesdeElSueloConYSinCrampones) {
    // Both rounds use the same action, so the first must leave it idle and accionEnCurso back at 0
    // for the second to start properly.
    for (uint8_t crampones : {0, 1}) {
        SCOPED_TRACE(int(crampones));
        accion->crampones = crampones;
        motor.ops.clear();
        Trepa(AUTreparPared::V_TREPA_PARED, false, true);
        ASSERT_EQ(accion->estado, AUTreparPared::ANDANDO);
        EXPECT_NEAR(gestor->destinos.back().y, 90, 1e-3);
        EXPECT_EQ(bicho->accionEnCurso, 1);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        ASSERT_EQ(accion->estado, AUTreparPared::LEVANTANDO);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        ASSERT_EQ(accion->estado, AUTreparPared::SUBIENDO_DESDE_ABAJO);
        // Motor arguments travel as plain integers, so the facade pointer in the first slot has to
        // be cast back before it is compared.
        EXPECT_EQ(reinterpret_cast<DescFachada*>(motor.ultimo.v[0]), fachada.get());
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
        if (crampones) {
            EXPECT_FALSE(accion->IsActiva());
            EXPECT_EQ(motor.ops, (std::vector<std::string>{"PegarseFachada"}));
        } else {
            ASSERT_EQ(accion->estado, AUTreparPared::SUBIENDO);
            EXPECT_EQ(motor.ops, (std::vector<std::string>{"PegarseFachada", "CambioFachada"}));
            Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
            EXPECT_FALSE(accion->IsActiva());
        }
        EXPECT_EQ(bicho->accionEnCurso, 0);
    }
}

// The other ways on: from above (side 1 only), over a fence (order 200), the better of two sides,
// out of the water; a refused walk or a missing facade ends the action at once.
TEST_F(AUTreparParedPrueba, OtrasManerasDeSubir) {
    // Only the side at (150, 150) has a floor here, and that alone sends the action to
    // HACIA_ARRIBA and not to ANDANDO.
    Trepa(AUTreparPared::V_TREPA_PARED, true, false);
    ASSERT_EQ(accion->estado, AUTreparPared::HACIA_ARRIBA);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    ASSERT_EQ(accion->estado, AUTreparPared::ENTRANDO_ARRIBA);
    EXPECT_EQ(motor.ops.back(), "UsarTransfer");
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_EQ(accion->estado, AUTreparPared::SUBIENDO);
    EXPECT_EQ(motor.ops.back(), "CambioFachadaB") << "from above the climb goes down";
    accion->Terminar(TERMINA_ORDEN);

    Orden o;
    o.tipo = AUTreparPared::V_TREPA_PARED_CON_VALLA;
    // This order is laid out differently from the one Trepa builds: the two positions come first,
    // at 0 and 16, followed by the facade at 32 and the fence at 36.
    PonPos(o, 0, 150, 150, suelo);
    PonPos(o, 16, 150, 90, suelo);
    o.SetRef(32, fachada.get());
    o.SetRef(36, valla.get());
    // Makes the movement manager pick the first position, which leads to HACIA_VALLA. Once
    // eleccion is back at 1, a two-sided climb order picks side 2 and gives ANDANDO.
    gestor->eleccion = 0;
    unidad->Mensaje(4, reinterpret_cast<intptr_t>(&o));
    ASSERT_EQ(accion->estado, AUTreparPared::HACIA_VALLA);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(motor.ops.back(), "SaltarValla");
    EXPECT_EQ(reinterpret_cast<Bicho*>(motor.ultimo.v[0]), valla.get());
    accion->Terminar(TERMINA_ORDEN);
    gestor->eleccion = 1;
    Trepa(AUTreparPared::V_TREPA_PARED, true, true);
    EXPECT_EQ(accion->estado, AUTreparPared::ANDANDO);
    accion->Terminar(TERMINA_ORDEN);

    Trepa(AUTreparPared::V_TREPA_PARED_DESDE_AGUA, false, true);
    ASSERT_EQ(accion->estado, AUTreparPared::NADANDO);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(motor.ops.back(), "PegarseFachadaB");
    accion->Terminar(TERMINA_ORDEN);
    Trepa(AUTreparPared::V_TREPA_PARED_DESDE_AGUA, false, false);
    EXPECT_FALSE(accion->IsActiva());

    // Two separate failures: with rechaza the order itself is turned down and the action ends
    // without a tick, while FALLIDO below comes from a walk that was accepted and then broke off.
    gestor->rechaza = 1;
    Trepa(AUTreparPared::V_TREPA_PARED, false, true);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(bicho->accionEnCurso, 0);
    gestor->rechaza = 0;
    Trepa(AUTreparPared::V_TREPA_PARED, false, true);
    Tick(GestorMovimiento::FALLIDO, Motor::ESTADO_EN_CURSO);
    EXPECT_FALSE(accion->IsActiva());
    Orden sinFachada;
    sinFachada.tipo = AUTreparPared::V_TREPA_PARED;
    // The floor side is valid but the facade slot at offset 0 is left unset, so the missing facade
    // is the reason for the action to end.
    PonPos(sinFachada, 20, 150, 90, suelo);
    unidad->Mensaje(4, reinterpret_cast<intptr_t>(&sinFachada));
    EXPECT_FALSE(accion->IsActiva());
}

// The pad's binary angle picks the motor's direction: the boundaries 45 and 315 degrees included
// as the table gives them; a negative angle is taken modulo 360. One tick later the step is over.
TEST_F(AUTreparParedPrueba, PasoDelPadPorAngulo) {
    EnFachada();
    // Maps 180 degrees to 2^31, so 45 gives 536870912 and 90 gives 1073741824. Exactly 180 gives
    // 2147483648, one more than int32_t can hold; going through int64_t first keeps the conversion
    // from double in range, and the narrowing then wraps to -2147483648.
    const auto binario = [](double grados) { return int32_t(int64_t(grados / 180.0 * 2147483648.0)); };
    // The expected pair is compared with the motor's first two arguments. The vertical flag is 1
    // from 45 to 135 with both ends included, and from 225 up to but not including 315. The
    // positive flag is 1 from 315 through 0 to 135.
    struct Caso {
        double grados;
        intptr_t vertical, positivo;
    } casos[] = {{0, 0, 1},     {44.9, 0, 1}, {45, 1, 1},  {90, 1, 1},    {135, 1, 1}, {135.1, 0, 0}, {180, 0, 0},
                 {224.9, 0, 0}, {225, 1, 0},  {270, 1, 0}, {314.9, 1, 0}, {315, 0, 1}, {-90, 1, 0},   {-45.1, 1, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grados);
        // Angles above 180 are folded into the negative half, since the word is signed: 225
        // becomes -135 and 270 becomes -90, the same word as the row written as -90. Negative rows
        // are passed as they are.
        const double g = c.grados < 0 ? c.grados : (c.grados > 180 ? c.grados - 360 : c.grados);
        Ordena(AUTreparPared::V_TREPA_SEGUN_PAD, nullptr, binario(g));
        ASSERT_EQ(accion->estado, AUTreparPared::PASO_PAD);
        EXPECT_EQ(motor.ops.back(), "MoverEnFachadaDir");
        EXPECT_EQ(motor.ultimo.v[0], c.vertical);
        EXPECT_EQ(motor.ultimo.v[1], c.positivo);
        // The first update keeps PASO_PAD and the second ends the step. The motor reports EN_CURSO
        // both times, so the end does not wait for the motor.
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(accion->estado, AUTreparPared::PASO_PAD);
        Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
        EXPECT_FALSE(accion->IsActiva());
    }
}

// Stop: from the facade the motor lets go (unless it refuses); on the walk it is aborted; while
// climbing the motor stops. Letting go into water refocuses the view ten ticks after landing.
TEST_F(AUTreparParedPrueba, PararYSoltarse) {
    EnFachada();
    motor.salir = 1;
    Ordena(AUTreparPared::V_DEJA_DE_TREPAR);
    EXPECT_FALSE(accion->IsActiva());
    motor.salir = 0;
    Ordena(AUTreparPared::V_DEJA_DE_TREPAR);
    ASSERT_EQ(accion->estado, AUTreparPared::SOLTANDO);
    EXPECT_FALSE(accion->IsInterrumpible());
    // Set before the motor reports done, because the motor type at that moment decides what
    // follows: with 6 the action goes to EN_AGUA, while in AgarrePerdido, where 37 stays, it ends
    // at once.
    bicho->tipoMotor = 6;
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    ASSERT_EQ(accion->estado, AUTreparPared::EN_AGUA);
    // The tick that entered EN_AGUA does not count towards the delay. After kTicksEnfoqueAgua - 1
    // more ticks nothing has been refocused, and the next one both refocuses and ends the action.
    for (int i = 0; i < AUTreparPared::kTicksEnfoqueAgua - 1; i++) Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_EQ(servicios.enfoques, 0);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_EQ(servicios.enfoques, 1);
    EXPECT_FALSE(accion->IsActiva());

    bicho->tipoMotor = 37;
    Ordena(AUTreparPared::V_SUBE_POR_PARED);
    ASSERT_EQ(accion->estado, AUTreparPared::SUBIENDO);
    motor.ops.clear();
    Ordena(AUTreparPared::V_DEJA_DE_TREPAR);
    EXPECT_EQ(motor.ops, (std::vector<std::string>{"Stop"}));
    EXPECT_FALSE(accion->IsActiva());

    bicho->tipoMotor = 1;
    accion->crampones = 0;
    Trepa(AUTreparPared::V_TREPA_PARED, false, true);
    Ordena(AUTreparPared::V_DEJA_DE_TREPAR);
    // Stopping a walk does not end the action on the spot: the movement is aborted once and the
    // action stays in PARANDO until the next update finds the movement over.
    EXPECT_EQ(accion->estado, AUTreparPared::PARANDO);
    EXPECT_EQ(gestor->abortos, 1);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO);
    EXPECT_FALSE(accion->IsActiva());
}

// Grip loss by message or by an empty bar lets go wherever the character is; a character without
// a grip reserve never does.
TEST_F(AUTreparParedPrueba, AgarrePerdido) {
    EnFachada();
    Ordena(AUTreparPared::V_BAJA_POR_PARED);
    ASSERT_EQ(accion->estado, AUTreparPared::BAJANDO);
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO, 0.0f);
    EXPECT_EQ(accion->estado, AUTreparPared::SOLTANDO);
    EXPECT_EQ(motor.ops.back(), "SalirFachada");
    // The bar is still empty while the character lets go, and that must not start the release
    // again: when the motor reports done the action ends.
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO, 0.0f);
    EXPECT_FALSE(accion->IsActiva());
    // An idle climber hanging on crampons lets go too.
    accion->OnMensaje(AUTreparPared::kMensajeAgarre, 0);
    EXPECT_EQ(accion->estado, AUTreparPared::SOLTANDO);
    accion->Terminar(TERMINA_ORDEN);
    Ordena(AUTreparPared::V_SUBE_POR_PARED);
    // The same empty bar that forced the release above is ignored under this name token, so the
    // climb goes on.
    bicho->SetNombreToken("NULO");
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_EN_CURSO, 0.0f);
    EXPECT_EQ(accion->estado, AUTreparPared::SUBIENDO);
    bicho->SetNombreToken("COMANDO");
}

// The look: the window opened and the dramatic event queued at the animation's end (the unit has
// no such animation); stop-looking, grip loss and an order that ends the action each close the
// window and remove the event.
TEST_F(AUTreparParedPrueba, MiradaSeCierraPorCualquierSalida) {
    // Round 0 leaves by the stop-looking order, round 1 by the grip message and round 2 by ending
    // the action directly. The checks after the branches are the same for all three.
    for (int salida = 0; salida < 3; salida++) {
        SCOPED_TRACE(salida);
        Mirando();
        EXPECT_EQ(unidad->estadoInterfaz.pasoObservado, nullptr);
        EstadoInterfazUnidad e;
        accion->AplicaRepresentacion(e);
        EXPECT_EQ(e.pasoObservado, ventana.get());
        EXPECT_EQ(e.p.flagsAcciones & 0x8u, 0u);
        EXPECT_EQ(e.p.fachadaActual, 7);
        servicios.quitados.clear();
        if (salida == 0) {
            Ordena(AUTreparPared::V_DEJA_DE_ASOMARTE_A_TRANSFER_EN_PARED);
            EXPECT_FALSE(accion->IsActiva());
        } else if (salida == 1) {
            accion->OnMensaje(AUTreparPared::kMensajeAgarre, 0);
            EXPECT_EQ(accion->estado, AUTreparPared::SOLTANDO);
        } else {
            accion->Terminar(TERMINA_ORDEN);
        }
        EXPECT_FALSE(cv.IsAbierta());
        // The exact list also catches a second removal of the same event, not just a missing one.
        EXPECT_EQ(servicios.quitados, (std::vector<int32_t>{41}));
        EXPECT_EQ(bicho->ventana, nullptr);
        EXPECT_EQ(accion->ventanaAbierta, 0);
        // After the grip message the action is still in SOLTANDO, and it has to be idle before
        // Mirando runs again.
        accion->Terminar(TERMINA_ORDEN);
        servicios.eventos = 40;
    }
}

// Heading for a window, any order but stop and stop-looking ends the approach; an arrival where
// the window refuses the slip-through ends the action instead of waiting.
TEST_F(AUTreparParedPrueba, CaminoAVentana) {
    EnFachada();
    accion->ventana = ventana.get();
    accion->estado = AUTreparPared::A_VENTANA_PASAR;
    accion->camino->seguidor->enMarcha = 1;
    accion->camino->seguidor->movimientoFinal = 1;
    Ordena(AUTreparPared::V_SUBE_POR_PARED);
    EXPECT_EQ(accion->estado, AUTreparPared::SUBIENDO) << "the approach ended, the climb taken";
    EXPECT_EQ(accion->camino->seguidor->enMarcha, 0) << "the path no longer feeds the motor";
    accion->Terminar(TERMINA_ORDEN);

    accion->ventana = ventana.get();
    accion->estado = AUTreparPared::A_VENTANA_PASAR;
    accion->camino->seguidor->enMarcha = 1;
    accion->camino->seguidor->movimientoFinal = 1;
    // The follower is on its final movement and the motor is done, so this tick is the arrival,
    // and it must end the action without asking the motor for the slip-through.
    Tick(GestorMovimiento::HECHO, Motor::ESTADO_HECHO);
    EXPECT_FALSE(accion->IsActiva());
    EXPECT_EQ(std::count(motor.ops.begin(), motor.ops.end(), "VentanaDesdeFachada"), 0);

    // An order to a window on a facade the path cannot reach is refused and ends the action.
    Ordena(AUTreparPared::V_ASOMATE_A_TRANSFER_EN_PARED, ventana.get());
    EXPECT_FALSE(accion->IsActiva());
}

// Idle the action shows its bit and, on a facade, the facade's number; crampons and the ladder
// flag show in word 22.
TEST_F(AUTreparParedPrueba, BitsDeInterfaz) {
    // The fixture's action is initialised a second time because the crampons and the ladder flag
    // are read from the node, and then attached to the character and unit again.
    ASSERT_EQ(accion->Init(Nodo("[ .CRAMPEA 1 .ESCALA 1 ]")), 0);
    ASSERT_EQ(accion->SetBicho(bicho.get(), unidad.get()), 0);
    EstadoInterfazUnidad e;
    accion->AplicaRepresentacion(e);
    // Comparing with the whole mask requires both bits, 0x40000 and 0x8; a plain non-zero test
    // would pass with one. The 0x1800 check below works the same way for 0x1000 and 0x800.
    EXPECT_EQ(e.p.flagsAcciones & 0x40008u, 0x40008u);
    EXPECT_EQ(e.p.fachadaActual, -1);
    EXPECT_EQ(e.p.flagsModos & 0x1800u, 0x1800u);
    bicho->tipoMotor = 36;
    bicho->fachada = fachada.get();
    // A fresh state is used so that nothing written by the first call can make the second check
    // pass.
    EstadoInterfazUnidad f;
    accion->AplicaRepresentacion(f);
    EXPECT_EQ(f.p.fachadaActual, 7);
    bicho->fachada = nullptr;
}

// The saved block with its path state comes back the same; a missing window, a state out of
// range or a path record cut short fails the load, releases the action and destroys its path
// state.
TEST_F(AUTreparParedPrueba, BloqueGrabado) {
    EnFachada();
    Ordena(AUTreparPared::V_SUBE_POR_PARED);
    // The window and event id are given values of their own so that the round trip has more than
    // defaults to carry.
    accion->ventana = ventana.get();
    accion->idEvento = 9;
    const auto bytes = GrabaDatos(*accion);
    {
        AUTreparPared b;
        auto r = Lector(bytes);
        ASSERT_EQ(b.SerializaDatos(0, r.get()), 0);
        EXPECT_EQ(b.estado, AUTreparPared::SUBIENDO);
        EXPECT_EQ(b.fachada, fachada.get());
        EXPECT_EQ(b.ventana, ventana.get());
        EXPECT_EQ(b.crampones, 1);
        ASSERT_NE(b.camino, nullptr);
        EXPECT_EQ(b.camino->GetBicho(), bicho.get());
        // Saving the loaded copy again and comparing all bytes covers the saved fields that have
        // no check of their own here.
        EXPECT_EQ(GrabaDatos(b), bytes);
    }
    // The loaded copy was destroyed with the block above, so the one path state left is that of
    // the fixture's action.
    EXPECT_EQ(EstadoAccionCamino::GetNumVivos(), 1);
    // Finds where the state is stored without fixing an offset: two saves differ in the state
    // alone, so the first differing byte marks it. This relies on the low byte being stored first
    // and on the two values differing in it.
    accion->estado = AUTreparPared::BAJANDO;
    const auto otro = GrabaDatos(*accion);
    accion->estado = AUTreparPared::SUBIENDO;
    size_t estado = 0;
    while (estado < bytes.size() && bytes[estado] == otro[estado]) estado++;
    ASSERT_LE(estado + 4, bytes.size());
    auto malEstado = bytes;
    const int32_t veintitres = 23;
    std::memcpy(&malEstado[estado], &veintitres, 4);
    auto corto = bytes;
    corto.resize(bytes.size() - 2);
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> datos;
    } casos[] = {{"state 23", malEstado}, {"path cut short", corto}, {"window gone", bytes}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // This case has to come last, since the window is taken out of the world and not put back.
        // The bytes are undamaged; what fails is finding the window they refer to.
        if (!std::strcmp(c.nombre, "window gone")) {
            accion->Terminar(TERMINA_ORDEN);
            QuitaBicho(mundo, ventana.get());
        }
        AUTreparPared b;
        auto r = Lector(c.datos);
        EXPECT_EQ(b.SerializaDatos(0, r.get()), 1);
        EXPECT_EQ(b.cargada, 0);
        EXPECT_EQ(b.estado, 0);
        EXPECT_EQ(b.camino, nullptr);
        // Counted while b is still alive, so the count of 1 shows that the failed load itself
        // released the path state and did not leave it to the destructor.
        EXPECT_EQ(EstadoAccionCamino::GetNumVivos(), 1);
    }
}
