// The scripted step base: the order-type map, the kind names and the registry, the hit hand-over
// and the shared saved fields.
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/AccionesScript/AccionScript.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>
#include "comun/NodosMsb.h"
#include "Juego/AccionesScript/ASCambiarPostura.h"
#include "Juego/AccionesScript/ASGoTo.h"
#include "Juego/AccionesScript/ASUsarEscala.h"
#include "Juego/AccionesScript/ASUsarRadio.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Steps are made by the registry and have to go back through its Destruye, so a unique_ptr needs
// this in place of a plain delete.
struct DestruyePasoAS {
    void operator()(AccionScript* a) const { RegistroAS::Destruye(a); }
};
using PasoPtr = std::unique_ptr<AccionScript, DestruyePasoAS>;

// Keeps the selections that come through, in order; the other services do nothing because no check
// here depends on them.
class ServiciosSeleccionAS : public ServiciosPartida {
public:
    void PideManual(const char*) override {}
    void PideImagenEspecial(const char*) override {}
    void NotificaEvento(const char*) override {}
    void GrabaPerfil() override {}
    void Progreso(int32_t, int32_t, int32_t) override {}
    void SelectBicho(Bicho* b, int32_t tipo) override { selecciones.push_back({b, tipo}); }
    std::vector<std::pair<Bicho*, int32_t>> selecciones;
};

// Uses EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
// void.
std::vector<uint8_t> GrabaPasoAS(AccionScript& a) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(a.SerializaDatos(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

TEST(AccionScript, MapaDeTiposDeOrden) {
    InitTipoAccionScript();
    // Pairs of order type and step type. The zeros include the neighbours of the mapped ranges,
    // such as 22, 26, 62, 68 and 149, and values outside the table on both sides, which must give
    // 0 and not read past it.
    const std::vector<std::pair<int32_t, int32_t>> casos = {
        {20, 1},  {21, 1},  {63, 2},  {64, 2},  {65, 2},  {66, 2},      {67, 2},     {43, 3},  {23, 4},
        {24, 4},  {25, 4},  {144, 4}, {145, 4}, {146, 4}, {147, 4},     {148, 4},    {160, 5}, {161, 5},
        {221, 6}, {190, 7}, {218, 7}, {27, 8},  {341, 9}, {0, 0},       {22, 0},     {26, 0},  {62, 0},
        {68, 0},  {149, 0}, {350, 0}, {351, 0}, {-1, 0},  {INT_MIN, 0}, {INT_MAX, 0}};
    for (auto [orden, tipo] : casos) EXPECT_EQ(GetTipoAccionScript(orden), tipo) << orden;
    int32_t conPaso = 0;
    // The list above names 23 mapped orders. Counting over the whole table shows that no other
    // order has a step.
    for (int32_t o = 0; o < kNumTiposOrden; o++) conPaso += GetTipoAccionScript(o) != 0;
    EXPECT_EQ(conPaso, 23);
}

TEST(AccionScript, NombresRegistroYTipos) {
    // Type 0 is a valid entry with an empty name, while a type outside 0 to 9 gives null.
    EXPECT_STREQ(GetNombreAccionScript(0), "");
    EXPECT_EQ(GetNombreAccionScript(-1), nullptr);
    EXPECT_EQ(GetNombreAccionScript(10), nullptr);
    // The name look-up ignores letter case; unknown names, the empty text and null give 0.
    EXPECT_EQ(FindPasoAccion("asgoto"), 1);
    EXPECT_EQ(FindPasoAccion("ASGOTO"), 1);
    EXPECT_EQ(FindPasoAccion("ASActuarSobre"), 9);
    EXPECT_EQ(FindPasoAccion("ASGoToo"), 0);
    EXPECT_EQ(FindPasoAccion(""), 0);
    EXPECT_EQ(FindPasoAccion(nullptr), 0);
    ASSERT_EQ(RegistroAS::GetNumClases(), 9u);
    for (int32_t tipo = 1; tipo <= 9; tipo++) {
        const char* nombre = GetNombreAccionScript(tipo);
        SCOPED_TRACE(nombre);
        // The registry counts from 0 and the step types from 1, so the class at position 0 is type
        // 1.
        EXPECT_STREQ(RegistroAS::GetNombre(uint32_t(tipo - 1)), nombre);
        PasoPtr p(RegistroAS::Create(nombre));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetTipo(), tipo);
        EXPECT_FALSE(p->IsActiva());
        EXPECT_FALSE(p->IsEjecutando());
        // Only the posture change holds out against other orders; only the guide survives a teleport.
        EXPECT_EQ(p->IsInterrumpible(), tipo != 4);
        EXPECT_EQ(p->IsInterrumpiblePorGoTo(), tipo == 4);
        EXPECT_EQ(p->PermiteTeleporta(), tipo == 5);
    }
    // Descriptions may write the class in any case.
    for (const char* n : {"asgoto", "ASUSARRADIO", "AsActuarSobre"}) EXPECT_NE(PasoPtr(RegistroAS::Create(n)), nullptr);
    // Class names are matched whole apart from letter case: an extra letter, a leading space or no
    // text finds nothing.
    for (const char* n : {"ASGoToo", "", " ASGoTo"}) EXPECT_EQ(RegistroAS::Create(n), nullptr);
}

TEST(AccionScript, InitSetBichoYLibera) {
    PasoPtr p(RegistroAS::Create("ASGoTo"));
    Bicho persona("CIVIL1"), puerta("PUERTA1");
    ComporAliadoScript compor;
    ComporPuerta otro;
    persona.compor = &compor;
    puerta.compor = &otro;
    // Left dirty on purpose, so that the checks after Init show that it clears the owner and the
    // busy byte.
    p->ocupado = 1;
    p->bicho = &puerta;
    EXPECT_EQ(p->Init(nullptr), 0);
    EXPECT_TRUE(p->IsActiva());
    EXPECT_EQ(p->bicho, nullptr);
    EXPECT_EQ(p->ocupado, 0);
    EXPECT_EQ(p->SetBicho(&persona), 0);
    EXPECT_EQ(p->bicho, &persona);
    EXPECT_EQ(p->compor, &compor);
    // Only a crowd person's behaviour is taken as the owner behaviour.
    EXPECT_EQ(p->SetBicho(&puerta), 0);
    EXPECT_EQ(p->compor, nullptr);
    p->QuitaBicho();
    EXPECT_EQ(p->bicho, nullptr);
    p->Libera();
    EXPECT_FALSE(p->IsActiva());
    // The behaviours are locals of this test, so the entities let go of them before anything is
    // destroyed.
    persona.compor = puerta.compor = nullptr;
}

TEST(AccionScript, ImpactoUnaVezPorTickYSeleccion) {
    ServiciosSeleccionAS servicios;
    SetServiciosPartida(&servicios);
    PasoPtr p(RegistroAS::Create("ASUsarRadio"));
    Bicho persona("CIVIL1");
    ComporAliadoScript compor;
    persona.compor = &compor;
    ASSERT_EQ(p->Init(nullptr), 0);
    p->SetBicho(&persona);

    EXPECT_FALSE(p->Mensaje(4, 0));
    // Passes through to the services, as the step is not busy yet.
    p->SelectBicho(&persona, 1);
    // Message 5 is the hit: the step answers true and becomes busy until its next update.
    EXPECT_TRUE(p->Mensaje(5, 0));
    EXPECT_EQ(p->ocupado, 1);
    // While busy the step still answers for the hit but selects nothing.
    EXPECT_TRUE(p->Mensaje(5, 0));
    p->SelectBicho(&persona, 4);
    // The update ends the busy spell, so the selection of type 3 below gets through again.
    p->UpdateActiva();
    EXPECT_EQ(p->ocupado, 0);
    // No entity, no selection: this call must not reach the services even though the step is free.
    p->SelectBicho(nullptr, 4);
    p->SelectBicho(&persona, 3);
    EXPECT_EQ(servicios.selecciones, (std::vector<std::pair<Bicho*, int32_t>>{{&persona, 1}, {&persona, 3}}));

    // An owner out of action takes no hit through the step.
    for (uint32_t caido : {0x01u, 0x20u}) {
        persona.flagsEstado = caido;
        EXPECT_TRUE(p->Mensaje(5, 0));
        EXPECT_EQ(p->ocupado, 0);
    }
    persona.compor = nullptr;
    SetServiciosPartida(nullptr);
}

TEST(AccionScript, FormaGuardada) {
    RegistroAS::InitIdentidades();
    Bicho persona("CIVIL1");
    Mundo mundo;
    RegistraBichos(mundo, {&persona});
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;

    PasoPtr p(RegistroAS::Create("ASGuia"));
    // An inactive step saves a single zero byte, with no owner and no tags.
    EXPECT_EQ(GrabaPasoAS(*p), std::vector<uint8_t>{0});
    ASSERT_EQ(p->Init(nullptr), 0);
    p->bicho = &persona;
    p->ocupado = 1;
    const auto bytes = GrabaPasoAS(*p);
    // The base part (active byte, owner, busy byte), then "ACSC", the state and "ACSC".
    ASSERT_GE(bytes.size(), 15u);
    EXPECT_EQ(bytes.front(), 1);
    // Counted from the end, because the owner's part has no fixed length here: the busy byte sits
    // just before the 12 bytes of the tail.
    EXPECT_EQ(bytes[bytes.size() - 13], 1);
    const std::vector<uint8_t> cola(bytes.end() - 12, bytes.end());
    EXPECT_EQ(cola, (std::vector<uint8_t>{'A', 'C', 'S', 'C', 0, 0, 0, 0, 'A', 'C', 'S', 'C'}));

    ComporAliadoScript compor;
    PasoPtr q(RegistroAS::Create("ASGuia"));
    auto r = Lector(bytes);
    // The behaviour is not in the bytes; the step takes it from this argument, as the check on
    // compor shows.
    ASSERT_EQ(q->Serializa(0, r.get(), &compor), 0);
    EXPECT_TRUE(q->IsActiva());
    EXPECT_EQ(q->bicho, &persona);
    EXPECT_EQ(q->ocupado, 1);
    EXPECT_EQ(q->compor, &compor);
    EXPECT_EQ(GrabaPasoAS(*q), bytes);

    // An owner missing from the world fails the load and leaves the step inactive.
    QuitaBicho(mundo, &persona);
    auto r2 = Lector(bytes);
    EXPECT_EQ(q->SerializaDatos(0, r2.get()), 1);
    EXPECT_FALSE(q->IsActiva());
    EXPECT_EQ(q->bicho, nullptr);
    // Cut short after the active byte.
    auto r3 = Lector({1});
    EXPECT_EQ(q->SerializaDatos(0, r3.get()), 1);
    EXPECT_FALSE(q->IsActiva());
    g_Mundo = anterior;
}

// The walking, radio, act-on and ladder steps driven through the crowd person's order hand-over:
// the stop rules, the interruption by a go-to, the climb that only order 65 stops, the radio used
// with or without a turn, the act-on targets, the teleport order and the saved forms.
namespace {

// A crowd person whose movement services only write what they are asked; the status is the test's.
struct PersonaPasosPrueba : ComporAliadoScript {
    // Keeps the destination too, so a test can check that the floor in the order got as far as the
    // movement. The result falla is 0, accepted, unless a test changes it.
    int IrAPos(const PosMundo& p, bool, int32_t, uint8_t) override {
        log.push_back("IrAPos");
        destino = p;
        return falla;
    }
    int IrABicho(Bicho* b, bool, int32_t, int32_t aprox) override {
        // Writes target and closeness in one entry, as in IrABicho:RADIO1:2; with no entity the
        // name is left empty.
        log.push_back("IrABicho:" + std::string(b ? b->GetNombreToken() : "") + ":" + std::to_string(aprox));
        return falla;
    }
    int IrAMejorPos(const PosMundo*, int32_t n, bool, int32_t) override {
        log.push_back("IrAMejorPos:" + std::to_string(n));
        return falla;
    }
    int SeguirRuta(Bicho*, bool, int32_t) override {
        log.push_back("SeguirRuta");
        return falla;
    }
    void GirarHacia(const PosMundo&) override { log.push_back("Gira"); }
    void Stop() override { log.push_back("Stop"); }
    void AbortaOrden() override { log.push_back("Aborta"); }
    // Answers from the field and not from a manager, so the fixture can leave gestorMovimiento
    // null.
    int32_t GetEstadoMovimiento() const override { return estadoMov; }
    void CambiarPosturaHacia(int32_t p, Bicho*) override { log.push_back("Postura:" + std::to_string(p)); }

    std::vector<std::string> log;
    PosMundo destino;
    int falla = 0;
    int32_t estadoMov = GestorMovimiento::EN_CURSO;
};

// A motor that writes the ladder operations it is asked for.
struct MotorEscalaPrueba : Motor {
    intptr_t UsarEscala(const ArgsMotor&) override { return Anota("UsarEscala"); }
    intptr_t SubirEscala(const ArgsMotor&) override { return Anota("SubirEscala"); }
    intptr_t SalirEscala(const ArgsMotor&) override { return Anota("SalirEscala"); }
    // Named apart from the person's own Stop, since both end up in the same log.
    void Stop() override { Anota("MotorStop"); }
    int32_t GetEstado() override { return estadoMotor; }
    intptr_t Anota(const char* que) {
        log->push_back(que);
        return 0;
    }
    std::vector<std::string>* log = nullptr;
    int32_t estadoMotor = ESTADO_EN_CURSO;
};

// Writes the messages an entity receives.
struct ReceptorPasosPrueba : Compor {
    void Mensaje(int32_t evento, intptr_t parametro) override { recibidos.push_back({evento, parametro}); }
    std::vector<std::pair<int32_t, intptr_t>> recibidos;
};

// The description the person reads its steps from. RADIO1 is an entity of the fixture and NADIE is
// not, so the act-on step has one name it can find and one it cannot.
constexpr const char* kAccionesPasosChusma =
    "[ .CIVIL_CON_INVENTARIO 1 .ACCIONES ( ( ASGoTo [ ] ) ( ASCambiarPostura [ ] ) ( ASUsarEscala [ ] ) "
    "( ASUsarRadio [ ] ) ( ASActuarSobre [ .TOKENS_ACTUA_SOBRE ( RADIO1 NADIE ) ] ) ) ]";

class PasosChusma : public ::testing::Test {
protected:
    void SetUp() override {
        InitTipoAccionScript();
        RegistroAS::InitIdentidades();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Both entities have to be in the world before the act-on step looks its tokens up there.
        RegistraBichos(mundo, {&b, &radio});
        radio.compor = &receptor;
        logico.Init(nullptr);
        b.estadoLogico = &logico;
        b.motor = &motor;
        // Must be set before any ladder order, as the motor writes through this pointer without a
        // test for null.
        motor.log = &persona.log;
        b.tipoMotor = 1;
        ASSERT_EQ(parser.Init(), 0);
        DocumentoMsb* d = parser.ParseTexto(kAccionesPasosChusma, nullptr);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(persona.Init(d->GetRaiz()), 0);
        // The document goes as soon as Init has read it; from here on the person works without it.
        parser.FreeDocumento(d);
        b.compor = &persona;
        ASSERT_EQ(persona.SetBicho(&b), 0);
        persona.PostInit();
        // Movement is answered by the overrides of PersonaPasosPrueba, so no manager is wanted.
        persona.gestorMovimiento = nullptr;
        // A go-to accepts its point only on a floor with this flag;
        // GoToSinPuntoAdmisibleAcabaYFalloDeMovimientoTambien takes it away to see the order fail.
        suelo.flags |= PoligonoSuelo::kTransitable;
    }
    void TearDown() override {
        persona.QuitaBicho();
        b.compor = nullptr;
        b.motor = nullptr;
        b.interfaz = nullptr;
        b.estadoLogico = nullptr;
        radio.compor = nullptr;
        VaciaBichos(mundo);
        parser.Free();
        g_Mundo = anterior;
    }
    void Ordena(int32_t tipo, Bicho* entidad = nullptr) {
        Orden o;
        o.tipo = tipo;
        // The point (5, 6, 0) fills offsets 0 to 8 and its floor offset 12. An entity shares
        // offset 0 with the x value, so it has to be written last.
        o.SetFloat(0, 5), o.SetFloat(4, 6), o.SetFloat(8, 0);
        o.SetRef(12, &suelo);
        if (entidad) o.SetRef(0, entidad);
        persona.Mensaje(4, reinterpret_cast<intptr_t>(&o));
    }
    // One tick with the movement status given.
    void Tick(int32_t estadoMov) {
        persona.estadoMov = estadoMov;
        persona.Update();
    }
    // Step types start at 1, so 0 can stand for no active step.
    int32_t TipoActivo() const { return persona.pasoActivo ? persona.pasoActivo->GetTipo() : 0; }
    // The cast is not checked: T has to be the class that belongs to the type number.
    template <class T> T* Paso(int32_t tipo) { return static_cast<T*>(persona.FindPaso(tipo)); }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho b{"CIVIL1"};
    Bicho radio{"RADIO1"};
    ReceptorPasosPrueba receptor;
    EstadoLogico logico;
    MotorEscalaPrueba motor;
    PoligonoSuelo suelo;
    ParserMsb parser;
    PersonaPasosPrueba persona;
};

} // namespace

TEST_F(PasosChusma, GoToAcabaElCambioDePosturaYOtraOrdenAjenaSePierde) {
    // Order 23 belongs to the posture change, type 4, the one kind that is not interruptible by
    // other orders but gives way to a go-to.
    Ordena(23);
    ASSERT_EQ(TipoActivo(), 4);
    // A radio order does not interrupt the posture change; a go-to does.
    Ordena(221, &radio);
    EXPECT_EQ(TipoActivo(), 4);
    Ordena(20);
    EXPECT_EQ(TipoActivo(), 1);
    EXPECT_EQ(Paso<ASCambiarPostura>(4)->estado, 0);
    EXPECT_EQ(Paso<ASGoTo>(1)->estado, ASGoTo::ANDANDO);
    // The floor written at offset 12 of the order has reached the movement service.
    EXPECT_EQ(persona.destino.poligono, &suelo);
    // Mode 4 is the one the person is in while a step runs; without a step it goes on in mode 3.
    EXPECT_EQ(persona.modo, 4);
    EXPECT_EQ(b.accionEnCurso, 1);
}

TEST_F(PasosChusma, StopDePieDejaAcabarElTramoYAgachadoAcabaYa) {
    Ordena(20);
    // Cleared so that the comparison below sees only the calls made by the stop.
    persona.log.clear();
    Ordena(21);
    // A standing person is told to abort and the step waits for the movement to end, so it is not
    // at rest yet.
    EXPECT_EQ(Paso<ASGoTo>(1)->estado, ASGoTo::PARANDO);
    EXPECT_EQ(persona.log, (std::vector<std::string>{"Aborta"}));
    // While stopping a new go-to is taken and ignored.
    Ordena(20);
    EXPECT_EQ(Paso<ASGoTo>(1)->estado, ASGoTo::PARANDO);
    // Movement still in course, so the step stays active; only the finished status on the next
    // tick brings it to rest.
    Tick(GestorMovimiento::EN_CURSO);
    EXPECT_EQ(TipoActivo(), 1);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(Paso<ASGoTo>(1)->estado, ASGoTo::REPOSO);
    EXPECT_EQ(b.accionEnCurso, 0);
    // The next tick without a step goes on autonomously.
    Tick(GestorMovimiento::PARADO);
    EXPECT_EQ(persona.modo, 3);

    logico.actual = EL_AGACHADO;
    Ordena(20);
    persona.log.clear();
    Ordena(21);
    // Crouched, the step is at rest as soon as the order returns, with no tick in between and
    // without Aborta in the log.
    EXPECT_EQ(Paso<ASGoTo>(1)->estado, ASGoTo::REPOSO);
    EXPECT_EQ(persona.log, (std::vector<std::string>{"Stop", "Stop"}));
}

TEST_F(PasosChusma, GoToSinPuntoAdmisibleAcabaYFalloDeMovimientoTambien) {
    suelo.flags &= ~PoligonoSuelo::kTransitable;
    // The refused point ends the step inside the order itself, leaving a Stop and no IrAPos in the
    // log.
    Ordena(20);
    EXPECT_EQ(TipoActivo(), 0);
    EXPECT_EQ(persona.log, std::vector<std::string>{"Stop"});
    suelo.flags |= PoligonoSuelo::kTransitable;
    Ordena(20);
    // A movement that fails later, after it was accepted, ends the step on the next tick as well.
    Tick(GestorMovimiento::FALLIDO);
    EXPECT_EQ(Paso<ASGoTo>(1)->estado, ASGoTo::REPOSO);
}

TEST_F(PasosChusma, EscalaSoloLaParaElSesentaYCincoMientrasSube) {
    auto* escala = Paso<ASUsarEscala>(2);
    Bicho muro{"MURO1"};
    // Order 64 starts the approach; each finished movement then moves the step on, from
    // approaching to raising the ladder and from there to climbing.
    Ordena(64, &muro);
    ASSERT_EQ(escala->estado, ASUsarEscala::ACERCANDO);
    Tick(GestorMovimiento::HECHO);
    EXPECT_EQ(escala->estado, ASUsarEscala::LEVANTANDO);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(escala->estado, ASUsarEscala::SUBIENDO);
    // From here the step holds out against other orders, which is what the stop and the go-to
    // below run into.
    EXPECT_FALSE(escala->IsInterrumpible());
    b.tipoMotor = 2;
    persona.log.clear();
    // Neither a stop nor a go-to reaches the climbing step; order 65 stops the motor.
    Ordena(21);
    Ordena(20);
    EXPECT_EQ(TipoActivo(), 2);
    EXPECT_EQ(escala->estado, ASUsarEscala::SUBIENDO);
    // The order goes to the motor and does not end the step by itself; MotorStop is the only
    // entry.
    Ordena(65);
    EXPECT_EQ(persona.log, std::vector<std::string>{"MotorStop"});
    // Ended from outside, the climber is first taken off the ladder.
    persona.log.clear();
    escala->Terminar(TERMINA_AS_ORDEN);
    // First in the log, so the climber leaves the ladder before anything else is done to end the
    // step.
    EXPECT_EQ(persona.log.front(), "SalirEscala");
}

TEST_F(PasosChusma, EscalaAcabaCuandoElMotorTermina) {
    auto* escala = Paso<ASUsarEscala>(2);
    Bicho muro{"MURO1"};
    Ordena(64, &muro);
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(escala->estado, ASUsarEscala::SUBIENDO);
    b.tipoMotor = 2;
    // The motor reports done while the body is still in motor type 2. That alone must not end the
    // climb, which also waits for the type to change back.
    motor.estadoMotor = Motor::ESTADO_HECHO;
    Tick(GestorMovimiento::PARADO);
    EXPECT_EQ(escala->estado, ASUsarEscala::SUBIENDO);
    // Now both conditions hold, so the next tick brings the step to rest.
    b.tipoMotor = 1;
    persona.log.clear();
    Tick(GestorMovimiento::PARADO);
    EXPECT_EQ(escala->estado, ASUsarEscala::REPOSO);
    // Its own end leaves the motor alone.
    EXPECT_EQ(std::count(persona.log.begin(), persona.log.end(), "SalirEscala"), 0);
}

TEST_F(PasosChusma, RadioDeFrenteSinGirarYDeEspaldasGirando) {
    struct Caso {
        const char* que;
        float x;
        bool gira;
    };
    // The owner faces along +x (heading 0).
    for (const Caso& c : {Caso{"in front", 50, false}, Caso{"behind", -50, true}}) {
        SCOPED_TRACE(c.que);
        receptor.recibidos.clear();
        persona.log.clear();
        radio.pos[0] = c.x;
        Ordena(221, &radio);
        // The step first asks to go to the radio, with a closeness of 2.
        EXPECT_EQ(persona.log.front(), "IrABicho:RADIO1:2");
        Tick(GestorMovimiento::HECHO);
        EXPECT_EQ(std::count(persona.log.begin(), persona.log.end(), "Gira"), c.gira ? 1 : 0);
        // The radio is behind, so the first finished movement only starts the turn. The message
        // must wait for the second one, when the turn is over.
        if (c.gira) {
            EXPECT_TRUE(receptor.recibidos.empty());
            Tick(GestorMovimiento::HECHO);
        }
        ASSERT_EQ(receptor.recibidos.size(), 1u);
        // Message 46 goes to the radio's behaviour with the user's address as its parameter.
        EXPECT_EQ(receptor.recibidos[0].first, 46);
        EXPECT_EQ(receptor.recibidos[0].second, reinterpret_cast<intptr_t>(&b));
        EXPECT_EQ(Paso<ASUsarRadio>(6)->estado, 0);
    }
}

TEST_F(PasosChusma, ActuarSobreResuelveSusTokensYLosOfrece) {
    auto* actuar = Paso<ASActuarSobre>(9);
    // RADIO1 has become an entity and NADIE has been dropped. The list of tokens is empty
    // afterwards, so no name is left waiting to be found.
    ASSERT_EQ(actuar->objetivos, std::vector<Bicho*>{&radio});
    EXPECT_TRUE(actuar->tokens.empty());
    persona.Update();
    EXPECT_TRUE(persona.registroInterfaz.actuables.Contiene(&radio));
    EXPECT_EQ(persona.registroInterfaz.actuables.GetNum(), 1);
    // A second update must not list the same target twice, hence the count of 1 again.
    persona.Update();
    EXPECT_EQ(persona.registroInterfaz.actuables.GetNum(), 1);
    Ordena(341, &radio);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(receptor.recibidos.size(), 1u);
    // The act-on step uses the same message 46 on its target as the radio step does.
    EXPECT_EQ(receptor.recibidos[0].first, 46);
    // The stop is not its own: with a go-to step listed it interrupts through the go-to.
    Ordena(341, &radio);
    Ordena(21);
    EXPECT_EQ(actuar->estado, 0);
}

TEST_F(PasosChusma, TeleporteAcabaElPasoInterrumpibleYNoElQueSube) {
    Ordena(20);
    Orden t;
    // Order 26 has no step in the map, where it gives 0, so the person deals with it itself and
    // decides what becomes of the step in course.
    t.tipo = 26;
    persona.Mensaje(4, reinterpret_cast<intptr_t>(&t));
    EXPECT_EQ(TipoActivo(), 0);
    EXPECT_EQ(Paso<ASGoTo>(1)->estado, 0);
    // With the go-to ended the person carries on in mode 3, while the climb below keeps it in mode
    // 4.
    EXPECT_EQ(persona.modo, 3);
    EXPECT_EQ(persona.sinVuelta, 1);

    Bicho muro{"MURO1"};
    Ordena(64, &muro);
    Tick(GestorMovimiento::HECHO);
    Tick(GestorMovimiento::HECHO);
    ASSERT_EQ(Paso<ASUsarEscala>(2)->estado, ASUsarEscala::SUBIENDO);
    // A climbing step is not interruptible, so the teleport leaves it active.
    persona.Mensaje(4, reinterpret_cast<intptr_t>(&t));
    EXPECT_EQ(TipoActivo(), 2);
    EXPECT_EQ(persona.modo, 4);
}

TEST(PersonaSinAcciones, IgnoraLasOrdenesDePasoPeroNoLasPropias) {
    InitTipoAccionScript();
    ComporAliadoScript persona;
    // No description means no steps, so orders that would need one find none and mode 1 stays as
    // it is.
    ASSERT_EQ(persona.Init(nullptr), 0);
    for (int32_t tipo : {20, 23, 63, 221, 341}) {
        Orden o;
        o.tipo = tipo;
        persona.Mensaje(4, reinterpret_cast<intptr_t>(&o));
        EXPECT_EQ(persona.modo, 1) << tipo;
    }
    Orden o;
    o.tipo = 152;
    persona.Mensaje(4, reinterpret_cast<intptr_t>(&o));
    EXPECT_EQ(persona.estado & 0x1000u, 0u);
    // A teleport needs no step, so it works even for this person and changes the mode.
    o.tipo = 26;
    persona.Mensaje(4, reinterpret_cast<intptr_t>(&o));
    EXPECT_EQ(persona.modo, 3);
    EXPECT_EQ(persona.sinVuelta, 1);
}

TEST_F(PasosChusma, CadaPasoGuardadoSeCargaIgual) {
    Ordena(221, &radio);
    ASSERT_EQ(TipoActivo(), 6);
    // Set by hand on a step that is not active, so the saved form covers a reference held by an
    // idle step as well as the active one.
    Paso<ASActuarSobre>(9)->objetivo = &radio;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(persona.SerializaPasos(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ComporAliadoScript otra;
    // This person has no steps of its own, so those found after the load were made from the saved
    // bytes.
    otra.Init(nullptr);
    auto r = Lector(bytes);
    ASSERT_EQ(otra.SerializaPasos(0, r.get()), 0);
    ASSERT_NE(otra.pasoActivo, nullptr);
    EXPECT_EQ(otra.pasoActivo->GetTipo(), 6);
    // The reference comes back as the very entity in the world, not as a copy.
    EXPECT_EQ(static_cast<ASUsarRadio*>(otra.pasoActivo)->radio, &radio);
    EXPECT_EQ(static_cast<ASActuarSobre*>(otra.FindPaso(9))->objetivos, std::vector<Bicho*>{&radio});
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otra.SerializaPasos(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
}

TEST(PasosChusmaGrabados, EstadosFueraDeRangoYCortes) {
    InitTipoAccionScript();
    RegistroAS::InitIdentidades();
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    Bicho b{"CIVIL1"};
    RegistraBichos(mundo, {&b});
    // Each kind with a state word right after the base part (active byte, owner, busy byte),
    // after the "ACSC" tag for the walkers.
    struct Caso {
        const char* clase;
        size_t tras;
    };
    for (const Caso& c : {Caso{"ASGoTo", 4}, Caso{"ASGuia", 4}, Caso{"ASUsarRadio", 0}, Caso{"ASUsarTransfer", 0},
                          Caso{"ASEntrarEnVehiculo", 0}, Caso{"ASAbrirPuertaInterior", 0}, Caso{"ASActuarSobre", 0}}) {
        SCOPED_TRACE(c.clase);
        AccionScript* paso = RegistroAS::Create(c.clase);
        ASSERT_NE(paso, nullptr);
        ASSERT_EQ(paso->Init(nullptr), 0);
        paso->SetBicho(&b);
        StreamGrabacionEscritura w(64, 64);
        ASSERT_EQ(paso->Serializa(1, &w, nullptr), 0);
        auto bytes = BytesEscritos(w);
        StreamGrabacionEscritura base(16, 16);
        // A bare step with the same owner gives the length of the base part, so the place of the
        // state word holds whatever the owner takes up.
        AccionScript vacio;
        vacio.Init(nullptr);
        vacio.SetBicho(&b);
        ASSERT_EQ(vacio.Serializa(1, &base, nullptr), 0);
        const size_t en = BytesEscritos(base).size() + c.tras;
        // One value below and one above the range of states; both must fail the load rather than
        // end up in the step.
        for (int32_t malo : {-1, 99}) {
            auto malos = bytes;
            // Copied as bytes because the state word need not lie at an aligned address.
            std::memcpy(malos.data() + en, &malo, 4);
            AccionScript* otro = RegistroAS::Create(c.clase);
            auto r = Lector(malos);
            EXPECT_EQ(otro->Serializa(0, r.get(), nullptr), 1) << malo;
            RegistroAS::Destruye(otro);
        }
        // Cuts at each length from the active byte alone to one byte short of the whole. A field
        // read without a check of its result would let one of them pass.
        for (size_t corte = 1; corte < bytes.size(); corte++) {
            AccionScript* otro = RegistroAS::Create(c.clase);
            // A new step for each cut, so that nothing left by an earlier load can influence the
            // next.
            auto r = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + corte));
            EXPECT_EQ(otro->Serializa(0, r.get(), nullptr), 1) << corte;
            RegistroAS::Destruye(otro);
        }
        RegistroAS::Destruye(paso);
    }
    VaciaBichos(mundo);
    g_Mundo = anterior;
}

TEST_F(PasosChusma, MovimientoYOpcionesSegunElEstadoDelCuerpo) {
    struct Caso {
        uint32_t motor;
        int32_t postura, opciones;
    };
    // Motor type, posture and options for each row. The options are bits: 9 is 8 + 1, and 8193 is
    // 0x2000 + 1.
    const Caso casos[] = {{1, 0, 9},  {2, 0, 9},  {5, 4, 0},  {6, 1, 8193}, {9, 0, 0},  {10, 0, 9}, {11, 3, 9},
                          {17, 3, 9}, {20, 0, 9}, {21, 0, 0}, {25, 0, 9},   {27, 0, 1}, {32, 0, 9}, {41, 0, 9}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.motor);
        b.tipoMotor = c.motor;
        EXPECT_EQ(persona.PosturaPaso(), c.postura);
        EXPECT_EQ(persona.OpcionesPaso(), c.opciones);
    }
    // The script mode adds its path bits.
    b.tipoMotor = 9;
    persona.modo = 2;
    // Motor type 9 has options 0 in the table, so 0x42 consists of the script mode's bits alone.
    EXPECT_EQ(persona.OpcionesPaso(), 0x42);
    // Both arguments set give half the running speed; with neither it is the walking speed.
    EXPECT_EQ(persona.VelocidadPaso(true, true), ComporAliadoScript::kVelocidadCorrer / 2);
    EXPECT_EQ(persona.VelocidadPaso(false, false), ComporAliadoScript::kVelocidadAndar);
}

TEST_F(PasosChusma, GuardadaEnModoAccionVuelveIgual) {
    // The go-to is interrupted by the radio order, so the person is saved with a step in course
    // that took over from another.
    Ordena(20);
    Ordena(221, &radio);
    ASSERT_EQ(TipoActivo(), 6);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(persona.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ComporAliadoScript otra;
    ASSERT_EQ(otra.Init(nullptr), 0);
    auto r = Lector(bytes);
    ASSERT_EQ(otra.Serializa(0, r.get()), 0);
    EXPECT_EQ(otra.modo, 4);
    EXPECT_EQ(otra.tareaAccion, 1);
    EXPECT_EQ(otra.sinVuelta, 1);
    ASSERT_NE(otra.pasoActivo, nullptr);
    EXPECT_EQ(otra.pasoActivo->GetTipo(), 6);
    // The state is checked apart from the type: the radio step comes back still approaching and
    // not started over.
    EXPECT_EQ(static_cast<ASUsarRadio*>(otra.pasoActivo)->estado, ASUsarRadio::ACERCANDO);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(otra.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // Starts at 0, so an empty stream has to fail too. Each shorter beginning of the save must be
    // reported as a failed load.
    for (size_t corte = 0; corte < bytes.size(); corte++) {
        ComporAliadoScript corta;
        corta.Init(nullptr);
        auto rc = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + corte));
        EXPECT_EQ(corta.Serializa(0, rc.get()), 1) << corte;
    }
}
