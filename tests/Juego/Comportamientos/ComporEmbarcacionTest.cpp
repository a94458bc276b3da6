// The patrol boat and barge behaviours: reading, the turret's aim and the burst, the barge's deaf
// turret messages, the rails' stop, the driver starting and stopping the engine, hits, sinking and
// the saved blocks.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/BuscadorRed.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Comportamientos/ComporEmbarcacion.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/MotorLanchaMotora.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using GE = GestorEstadosVehiculo;

// A motor whose signed speed the test sets and that counts the orders it gets.
class MotorEcoEmbarcacion : public MotorLanchaMotora {
public:
    // Orders are counted and not carried out, so the boat stays where the test puts it and any
    // movement is written straight into barco.
    void SetDestinoVehiculo(const float*, float, int) override { ordenes++; }
    void Stop() override { paradas++; }
    void Desactivar() override { flags |= 0x2; }
    // One number serves as current and top speed, and IsMovil follows from it. At its default of 0
    // the behaviour sees a boat at rest.
    float GetVelocidad() override { return velocidad; }
    float GetVelocidadMax() override { return velocidad; }
    bool IsMovil() override { return velocidad != 0; }
    int32_t GetEstado() override { return 0; }
    intptr_t SetRutaRailDesdePunto(const ArgsMotor& a) override {
        // The address is kept and not the coordinates, so a test can check that the behaviour
        // passed the boat's own position and not a copy of it.
        colocadoEn = reinterpret_cast<const float*>(a.v[0]);
        return 0;
    }
    float velocidad = 0;
    const float* colocadoEn = nullptr;
    int ordenes = 0;
    int paradas = 0;
};

// Settings shared by both boats. Later tests lean on some of them: .RAPIDA 3 is the speed expected
// of the route, and PISTOLA 2 makes the second pistol hit the fatal one.
const char* const kComunEmbarcacion =
    ".VEL [ .NORMAL 2 .RAPIDA 3 .SUPER_RAPIDA 3 .GIRO 2 ] .TIPO_RECEPCION_IMPACTO EXACTO "
    ".RECEPTOR_IMPACTOS [ .CONFIGURACION ( ( PISTOLA 2 ) ) ] "
    ".GESTOR_ANIMACIONES [ .MODO LIBRE .FRAME_INICIO 2 .T_ETAPA0_DISPARO 2 .T_ETAPA1_DISPARO 4 "
    ".T_ETAPA2_DISPARO 6 .RAFAGA_AMETRALLADORA_LONG_ARCO_DISPARO 20 .RAFAGA_AMETRALLADORA_VEL_GIRO 5 ] ";

std::string TextoEmbarcacion(bool patrullera) {
    const std::string tipo = patrullera ? "PATRULLERA" : "BARCAZA";
    std::string t = kComunEmbarcacion;
    t += ".GESTOR_ESTADOS [ .TIPO " + tipo +
         " .FLI_LOGICO VVEH .FLI_ST_ARRANCAR PIST .FLI_ST_RALENTI MOTO .FLI_ST_MOVIENDOSE LLV1 "
         ".FLI_ST_MOVIENDOSERAPIDO RIOS .FLI_ST_APAGANDO ALRM .FLI_ST_EXTRA_GIRATORRETA TORR "
         ".FLI_ST_EXTRA_INCLINACANION MEC1 ] .GESTOR_PASAJEROS [ .TIPO " +
         tipo + " ] ";
    // The turret block is what sets the two texts apart, besides the type name, so the barge's
    // text doubles as a patrol boat without a turret in the reading test. The 30 is the cooldown
    // that an order to fire starts, and 3 the shortest distance at which the gun will fire.
    if (patrullera)
        t += ".TICKS_NUEVO_DISPARO 30 .TORRETA [ .GIROVEL 10 .GIROACEL 2 .ANGULO 0 .XYZ ( 5 0 10 ) "
             ".MIN_DIST_DISPARO_CANION 3 ] ";
    return t;
}

class Embarcaciones : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorRuidos = &ruidos;
        mundo.gestorSndFis = &snd;
        ruidos.Init();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&barco, &marinero});
        ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 8}}), 0);
        // The route table has to exist before a boat with .RAILES is made, since such a boat takes
        // a route from it. TearDown releases it after the behaviour has gone.
        ASSERT_EQ(RutaNodos::InitTabla(RutaNodos::kCapacidadMision), 0);
        barco.poligono = tabla.GetSector(0)->GetPoligono(0);
        barco.animador = &animador;
        barco.habitaculo = &hab;
        barco.motor = &motor;
        barco.bando = BANDO_ALEMAN;
        // The cabin is filled in by hand instead of being read: marked as loaded, tied to the boat
        // and given two empty seats.
        hab.cargado = 1;
        hab.dueno = &barco;
        hab.numPlazas = 2;
        hab.plazas.resize(2);
        marinero.bandoOriginal = marinero.bando = BANDO_ALEMAN;
    }
    void TearDown() override {
        // The behaviour goes first, while the boat, the route table and the world it refers to are
        // still in place.
        c.reset();
        RutaNodos::LiberaTabla();
        barco.animador = nullptr;
        barco.habitaculo = nullptr;
        barco.motor = nullptr;
        barco.poligono = nullptr;
        // The seats may point to an occupant that was local to the test and is already destroyed,
        // so the pointers are dropped without being followed.
        for (auto& p : hab.plazas) p.ocupante = nullptr;
        hab.ocupantes.clear();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        ruidos.QuitaTodos();
        EntornoSndFis::TearDown();
    }
    NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        // The returned root belongs to the document, which is kept in this list so that the node
        // stays valid for as long as the test uses it.
        documentos.push_back(doc);
        return const_cast<NodoMsb*>(doc->GetRaiz());
    }
    // Can be called several times in a test: assigning c destroys the previous behaviour before
    // the new one is read and joined to the boat. The assertions here leave just this helper, not
    // the test that called it.
    void Crea(bool patrullera, const std::string& extra = "") {
        if (patrullera)
            c = std::make_unique<ComporPatrullera>();
        else
            c = std::make_unique<ComporBarcaza>();
        ASSERT_EQ(c->Init(Nodo(TextoEmbarcacion(patrullera) + extra)), 0);
        ASSERT_EQ(c->SetBicho(&barco), 0);
        barco.compor = c.get();
        c->PostInit();
    }
    void Dispara(float x, float y) {
        // The point lives for the length of the call, so the behaviour has to take what it needs
        // from it while handling the message.
        const float p[3] = {x, y, 0};
        c->Mensaje(ComporEmbarcacion::EV_DISPARA, intptr_t(p));
    }
    void Impacto(int32_t tipo) {
        PlantillaOrden p;
        p.SetConArg(tipo, 0);
        AvisoImpacto a;
        a.plantilla = &p;
        c->Mensaje(ComporEmbarcacion::EV_IMPACTO, intptr_t(&a));
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    TablaSectores tabla;
    Bicho barco{"PATRULLERA1"};
    Bicho marinero{"MARINERO"};
    Animador animador;
    Habitaculo hab;
    MotorEcoEmbarcacion motor;
    std::unique_ptr<ComporEmbarcacion> c;
};

} // namespace

TEST_F(Embarcaciones, LecturaYRegistro) {
    struct Caso {
        bool patrullera;
        // The fourth row cuts the text at .TIPO_RECEPCION and so loses the speeds. The fifth gives
        // that key a second time with an unknown value.
        std::string texto;
        int resultado;
    } casos[] = {
        {true, TextoEmbarcacion(true), 0},
        {false, TextoEmbarcacion(false), 0},
        // The patrol boat needs its turret; the barge does not.
        {true, TextoEmbarcacion(false), 1},
        {true, TextoEmbarcacion(true).substr(TextoEmbarcacion(true).find(".TIPO_RECEPCION")), 1},
        {false, TextoEmbarcacion(false) + ".TIPO_RECEPCION_IMPACTO OTRO", 1},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        std::unique_ptr<ComporEmbarcacion> x;
        if (k.patrullera)
            x = std::make_unique<ComporPatrullera>();
        else
            x = std::make_unique<ComporBarcaza>();
        ASSERT_EQ(x->Init(Nodo(k.texto)), k.resultado);
        // A failed read must leave the boat out of service, as its parts may be missing. For the
        // same reason, the checks below look inside it only after a good read.
        EXPECT_EQ(x->operativo, k.resultado == 0 ? 1 : 0);
        if (k.resultado == 0) {
            EXPECT_EQ(x->datos.GetTipo(), k.patrullera ? 12 : 13);
            EXPECT_EQ(x->torreta != nullptr, k.patrullera);
            EXPECT_EQ(x->barcoAnim->IsBarcaza(), !k.patrullera);
            EXPECT_EQ(x->giro != 0, k.patrullera);
        }
    }
}

TEST_F(Embarcaciones, DisparaTrasGirarSiNoSeHaMovido) {
    Crea(true);
    EXPECT_EQ(barco.tipo, TPB_VEHICULO);
    // The target lies about 8.5 from the origin, well over the minimum of 3, and away from where
    // the turret points, so the gun has to turn before it fires.
    Dispara(6, 6);
    EXPECT_EQ(c->estadoFuego, ComporEmbarcacion::FUEGO_GIRANDO);
    // The cooldown runs from the order and not from the burst, so the time spent turning counts
    // towards it.
    EXPECT_EQ(c->cuentaDisparo, 30);
    int ticks = 0;
    while (c->estadoFuego == ComporEmbarcacion::FUEGO_GIRANDO && ticks < 100) c->Update(), ticks++;
    // More than one tick shows that the turret turns gradually instead of jumping to its aim.
    EXPECT_GT(ticks, 1);
    EXPECT_EQ(c->estadoFuego, ComporEmbarcacion::FUEGO_RAFAGA);
    EXPECT_NE(c->barcoAnim->etapaRafaga, 0);
    EXPECT_EQ(c->datos.flag, 1);
    // A second order while the burst runs or the cooldown lasts is ignored.
    Dispara(-6, 6);
    // Had the second order been taken, the state would have gone back to turning.
    EXPECT_EQ(c->estadoFuego, ComporEmbarcacion::FUEGO_RAFAGA);
    // The limit makes a burst that never ends fail the test instead of hanging it.
    for (int i = 0; i < 100 && c->estadoFuego != ComporEmbarcacion::FUEGO_NADA; i++) c->Update();
    EXPECT_EQ(c->estadoFuego, ComporEmbarcacion::FUEGO_NADA);
    EXPECT_EQ(c->barcoAnim->etapaRafaga, 0);
}

TEST_F(Embarcaciones, SiSeMueveMientrasGiraNoDispara) {
    struct Caso {
        // Moving and turning are tried separately: one unit along x, or a change of angle alone,
        // is enough to call off the shot.
        float dx;
        uint32_t giro;
    } casos[] = {{1, 0}, {0, 0x1000000u}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.dx);
        Crea(true);
        // A target on the other side leaves the turret still turning after one tick, which the
        // assertion below needs before the boat is moved.
        Dispara(-6, 6);
        c->Update();
        ASSERT_EQ(c->estadoFuego, ComporEmbarcacion::FUEGO_GIRANDO);
        barco.pos[0] += k.dx;
        barco.angulo += k.giro;
        for (int i = 0; i < 100 && c->estadoFuego == ComporEmbarcacion::FUEGO_GIRANDO; i++) c->Update();
        EXPECT_EQ(c->estadoFuego, ComporEmbarcacion::FUEGO_NADA);
        EXPECT_EQ(c->barcoAnim->etapaRafaga, 0);
        // The entity is shared by the cases, so it goes back to the origin or the next one would
        // start displaced.
        barco.pos[0] = 0, barco.angulo = 0;
    }
    // Too near the gun (at the turret node, here the origin): the cooldown starts but nothing turns.
    Crea(true);
    // The point is about 1.4 from the gun, under the minimum of 3. The refusal still costs the
    // full cooldown.
    Dispara(1, 1);
    EXPECT_EQ(c->estadoFuego, ComporEmbarcacion::FUEGO_NADA);
    EXPECT_EQ(c->cuentaDisparo, 30);
}

TEST_F(Embarcaciones, LaBarcazaNoAtiendeALaTorreta) {
    Crea(false);
    const uint32_t angulo = 0x20000000u;
    for (int32_t ev : {11, 12, 13, 14}) {
        // The parameter differs by message: 11 carries a point of floats, while the others are
        // given the address of an angle.
        if (ev == 11)
            Dispara(6, 6);
        else
            c->Mensaje(ev, intptr_t(&angulo));
        EXPECT_EQ(c->estadoFuego, ComporEmbarcacion::FUEGO_NADA);
        EXPECT_EQ(c->cuentaDisparo, 0);
        EXPECT_EQ(c->sonidoTorreta, 0);
    }
    c->Update();
    EXPECT_EQ(c->barcoAnim->etapaRafaga, 0);
    // The patrol boat's turret turns on 13 and stops on 14.
    Crea(true);
    // The same message and angle that the barge ignored turn this turret, so the barge's silence
    // comes from its class and not from the message.
    c->Mensaje(ComporEmbarcacion::EV_GIRA_TORRETA, intptr_t(&angulo));
    EXPECT_NE(c->torreta->GetModo(), ControlGiro::PARADO);
    EXPECT_EQ(c->sonidoTorreta, 1);
    // Stopping needs no angle, so the parameter is 0. The turret's control and its sound have to
    // stop together.
    c->Mensaje(ComporEmbarcacion::EV_PARA_TORRETA, 0);
    EXPECT_EQ(c->torreta->GetModo(), ControlGiro::PARADO);
    EXPECT_EQ(c->sonidoTorreta, 0);
}

TEST_F(Embarcaciones, ConRailesParaSinTocarElMotor) {
    for (bool railes : {false, true}) {
        SCOPED_TRACE(railes);
        Crea(false, railes ? ".RAILES 1" : "");
        // The state is forced because no driver has started the engine. The stop order must leave
        // it as it is, with or without rails.
        c->estados.estado = GE::ST_MOVIENDOSE;
        motor.paradas = 0;
        c->Mensaje(ComporEmbarcacion::EV_PARA, 0);
        EXPECT_EQ(c->estados.GetEstado(), GE::ST_MOVIENDOSE);
        // Without rails the stop goes to the motor once. With rails it is the route that has to
        // stop, and the motor hears nothing.
        EXPECT_EQ(motor.paradas, railes ? 0 : 1);
        // A drive order is the motor's only without rails.
        int32_t registro[5] = {};
        motor.ordenes = 0;
        c->Mensaje(ComporEmbarcacion::EV_IR_A, intptr_t(registro));
        EXPECT_EQ(motor.ordenes, railes ? 0 : 1);
        // On rails the boat owns a network route and its motor starts on the nearest rail.
        EXPECT_EQ(c->ruta != nullptr, railes);
        // The start point handed over is the boat's own position array. Without rails the motor is
        // never placed, and the pointer stays null.
        EXPECT_EQ(motor.colocadoEn, railes ? barco.pos : nullptr);
        motor.colocadoEn = nullptr;
    }
}

TEST_F(Embarcaciones, ConRailesLaOrdenPlaneaLaRutaYLaParadaSoloLaPara) {
    // Two nodes across the boat's floor and the boat on the edge between them.
    ListaGrafosManiobras grafos;
    GrafoManiobras* g = grafos.AddGrafo(0);
    const float este[2] = {8, 0};
    // The nodes lie 8 apart on the x axis and both tangents are ( 8, 0 ), so the stretch between
    // them is straight.
    g->AddNodo(1)->SetPos(-4, 0, 0);
    g->AddNodo(2)->SetPos(4, 0, 0);
    ASSERT_TRUE(g->AddTramo(7, 1, 2, este, este));
    mundo.grafosManiobras = &grafos;
    mundo.tablaSectores = &tabla;
    // Planning a route takes its search nodes from this pool, so it is set up before the first
    // order and released at the end.
    ASSERT_EQ(BuscadorRed::InitNodos(8), 0);
    barco.tramoRed = g->FindArista(7);
    // Position and parameter have to agree: a tenth of the 8 units from x = -4 is 0.8, which gives
    // the -3.2 set below.
    barco.paramRed = 0.1f;
    barco.direccionRed = 1;
    barco.pos[0] = -3.2f;
    Crea(true, ".RAILES 1");
    ASSERT_NE(c->ruta, nullptr);
    c->estados.estado = GE::ST_MOVIENDOSE;
    int32_t registro[5] = {};
    const float punto[3] = {3, 0, 0};
    // The record is made of integer words and its first three hold the point as floats, so the
    // bits are copied unchanged. The last word, at 1, picks the fast mode: the route is then
    // expected to run at 3 and not at the normal 2.
    std::memcpy(registro, punto, sizeof punto);
    registro[4] = 1;
    c->Mensaje(ComporEmbarcacion::EV_IR_A, intptr_t(registro));
    EXPECT_EQ(motor.ordenes, 0);
    EXPECT_EQ(c->ruta->enMovimiento, 1) << "the route runs";
    EXPECT_FLOAT_EQ(c->ruta->ejecutor->velocidad, 3.0f) << "the fast mode's speed";
    c->Update();
    // Taken at the moment of saving, as this is what the loaded route must show, whatever the
    // orders that follow do to the live one.
    const uint8_t moviendo = c->ruta->enMovimiento;
    // The saved block carries the route.
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(c->Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    c->Mensaje(ComporEmbarcacion::EV_PARA, 0);
    EXPECT_EQ(c->ruta->enMovimiento, 0);
    EXPECT_EQ(c->estados.GetEstado(), GE::ST_MOVIENDOSE) << "the engine state stays";
    // The boat's pointer is cleared before its behaviour is destroyed. The count of live routes
    // then has to fall to zero, which shows that the behaviour owns its route.
    barco.compor = nullptr;
    c.reset();
    EXPECT_EQ(RutaNodos::GetNumVivos(), 0);
    ComporPatrullera cargada;
    auto r = Lector(bytes);
    ASSERT_EQ(cargada.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_NE(cargada.ruta, nullptr);
    // The loaded route must also be entered in the table of live routes. The table was empty, so
    // it is found at index 0.
    EXPECT_EQ(RutaNodos::GetVivo(0), cargada.ruta);
    EXPECT_EQ(cargada.ruta->enMovimiento, moviendo);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(cargada.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // Released by hand while the graph and the search nodes still exist.
    cargada.Libera();
    EXPECT_EQ(RutaNodos::GetNumVivos(), 0);
    // The graph is local to this test, so the boat and the world let go of it before it is
    // destroyed.
    barco.tramoRed = nullptr;
    mundo.grafosManiobras = nullptr;
    mundo.tablaSectores = nullptr;
    BuscadorRed::LiberaNodos();
}

TEST_F(Embarcaciones, ConductorArrancaYApaga) {
    Crea(true);
    auto o = std::make_unique<OcupanteHabitaculo>();
    // The occupant is put together by hand and linked both ways: it knows its seat, and the seat
    // points back to it and is marked as the driver's.
    o->bicho = &marinero, o->numPlaza = 0, o->plaza = &hab.plazas[0];
    hab.plazas[0].ocupada = hab.plazas[0].conduciendo = 1;
    hab.plazas[0].ocupante = o.get();
    // Only a character allowed to drive starts the engine.
    c->Mensaje(ComporEmbarcacion::EV_CONDUCTOR, intptr_t(&marinero));
    EXPECT_EQ(c->estados.GetEstado(), GE::ST_INACTIVO);
    // The permission belongs to the character and is matched against the type of the cabin, so
    // both are set to the same type before the message is repeated.
    marinero.permisosConduccion = GetPermisoTipoHab(HAB_CAMION);
    hab.tipo = HAB_CAMION;
    hab.capacidades = 0x4;
    c->Mensaje(ComporEmbarcacion::EV_CONDUCTOR, intptr_t(&marinero));
    EXPECT_EQ(c->estados.GetEstado(), GE::ST_ARRANCANDO);
    // This message carries the occupant's record, not the character as the one before did. The
    // engine goes to its shutting-down state and not straight to inactive.
    c->Mensaje(ComporEmbarcacion::EV_SALE_CONDUCTOR, intptr_t(o.get()));
    EXPECT_EQ(c->estados.GetEstado(), GE::ST_APAGANDO);
    // The occupant dies with this test, before TearDown runs, so the seat must not keep pointing
    // to it.
    hab.plazas[0].ocupante = nullptr;
}

TEST_F(Embarcaciones, ExplosionCercanaSacudeYLaTerceraBalaHunde) {
    Crea(true);
    // This type of impact shakes the boat. It is still in service after this and one pistol shot.
    Impacto(8);
    EXPECT_EQ(c->barcoAnim->retrocediendo, 1);
    // Two pistol shots wear the boat down; the second destroys it and it starts to sink.
    Impacto(1);
    EXPECT_EQ(c->operativo, 1);
    Impacto(1);
    EXPECT_EQ(c->operativo, 0);
    EXPECT_EQ(c->barcoAnim->hundiendose, 1);
    // The wreck shuts its engine down by itself, with no driver's message involved.
    EXPECT_EQ(c->estados.GetEstado(), GE::ST_APAGANDO);
    // Not ready: every message is ignored.
    Dispara(6, 6);
    EXPECT_EQ(c->estadoFuego, ComporEmbarcacion::FUEGO_NADA);
    // Messages are ignored from here on, but Update still has to run, because it is what carries
    // the sinking to its end.
    for (int i = 0; i < 200 && c->barcoAnim->hundiendose; i++) c->Update();
    EXPECT_EQ(c->barcoAnim->hundiendose, 0);
    EXPECT_EQ(c->quitaListas, 0);
    // The wreck goes neutral and asks not to be drawn; both are checked once the sinking is over.
    EXPECT_EQ(barco.bando, BANDO_NEUTRAL);
    EXPECT_FALSE(barco.visibleDeseado);
}

TEST_F(Embarcaciones, GrabaCargaYGrabaIgual) {
    for (bool patrullera : {true, false}) {
        SCOPED_TRACE(patrullera);
        Crea(patrullera, ".POSICIONES_PARTICULAS_L ( ( -40 14 0 ) ) .POSICIONES_PARTICULAS_R ( ( -40 -14 0 ) )");
        // The patrol boat is saved with an order to fire under way, so its block holds a turret
        // and cooldown that are not at their starting values.
        if (patrullera) Dispara(6, 6);
        c->Update(), c->Update();
        StreamGrabacionEscritura w(256, 256);
        ASSERT_EQ(c->Serializa(1, &w), 0);
        const std::vector<uint8_t> bytes = BytesEscritos(w);
        std::unique_ptr<ComporEmbarcacion> g;
        if (patrullera)
            g = std::make_unique<ComporPatrullera>();
        else
            g = std::make_unique<ComporBarcaza>();
        auto r = Lector(bytes);
        ASSERT_EQ(g->Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(g->GetBicho(), &barco);
        EXPECT_EQ(g->estadoFuego, c->estadoFuego);
        EXPECT_EQ(g->puntosIzq, c->puntosIzq);
        ASSERT_TRUE(g->barcoAnim);
        // The animation part borrows the turret, so the load has to link it to the turret of the
        // new behaviour. For the barge both sides are null.
        EXPECT_EQ(g->barcoAnim->torreta, g->torreta.get());
        EXPECT_EQ(barco.datosTipo, &g->datos);
        StreamGrabacionEscritura w2(256, 256);
        ASSERT_EQ(g->Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), bytes);
        // A cut block, a wrong tag or a route said to be there fail cleanly.
        std::vector<std::vector<uint8_t>> malos;
        // The cuts fall near the start, in the middle and just before the end, so the load fails
        // at different depths.
        for (size_t n : {size_t(3), bytes.size() / 2, bytes.size() - 2})
            malos.emplace_back(bytes.begin(), bytes.begin() + ptrdiff_t(n));
        // The tag followed by the absent route's presence word.
        const uint8_t tag[8] = {uint8_t(patrullera ? 'P' : 'B'),
                                uint8_t(patrullera ? 'A' : 'a'),
                                uint8_t(patrullera ? 'T' : 'r'),
                                uint8_t(patrullera ? 'R' : 'c'),
                                0,
                                0,
                                0,
                                0};
        // The search takes in the four zero bytes after the tag, so a match also proves that no
        // route was saved. If nothing matches, the position equals the size of the block and the
        // assertion below stops the test before any byte is changed.
        const size_t enTag = size_t(std::search(bytes.begin(), bytes.end(), tag, tag + 8) - bytes.begin());
        ASSERT_LT(enTag + 8, bytes.size());
        malos.push_back(bytes), malos.back()[enTag] = 'X';
        // The tag is left whole, but the presence word now promises a route, so the bytes that
        // follow are read as one and the load must fail.
        malos.push_back(bytes), malos.back()[enTag + 4] = 1;
        for (size_t i = 0; i < malos.size(); i++) {
            SCOPED_TRACE(i);
            std::unique_ptr<ComporEmbarcacion> h;
            if (patrullera)
                h = std::make_unique<ComporPatrullera>();
            else
                h = std::make_unique<ComporBarcaza>();
            auto corto = Lector(malos[i]);
            EXPECT_EQ(h->Serializa(0, corto.get()), 1);
            EXPECT_FALSE(h->IsActivo());
            // h is destroyed at the end of this pass, so a failed load must not leave the boat
            // pointing to data inside it.
            EXPECT_NE(barco.datosTipo, &h->datos);
        }
        // Both behaviours refer to the same boat. It is unhooked before they are destroyed, and
        // the next pass starts with neither of them.
        barco.compor = nullptr;
        g.reset();
        c.reset();
    }
}
