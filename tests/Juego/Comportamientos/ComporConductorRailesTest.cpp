// The rail lorry's driver: its description, placing the lorry, the first route, routes named by
// mission events, hits, the watch that pauses the route and aims the lorry, and its saved block.
#include "Juego/Comportamientos/ComporConductorRailes.h"

#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/Vehiculos/RutasVehiculo.h"
#include "Juego/Vehiculos/PruebaRailes.h"
#include "comun/StreamsGrabacion.h"

#include <cstring>

namespace {

// Two routes run over the same pair of edges in opposite order: IDA starts on edge 10 at 0.1 and
// ends on edge 11 at 0.5, ATAQ starts on edge 11 at 0.9. Their places in this list are the route
// numbers, 0 and 1. ATAQ carries .ES_SENTIDO_INICIAL_DEFECTO, yet the first tick starts route 0.
constexpr const char* kConductorRailes =
    "[ .RUTAS [ .RUTAS (\n"
    "    [ .NOMBRE IDA .ESCENARIO PUERTO1 .NODOS_RECORRIDO ( [ .ID_ARISTA 10 .T 0.1 ] [ .ID_ARISTA 11 .T 0.5 ] ) ]\n"
    "    [ .NOMBRE ATAQ .ES_SENTIDO_INICIAL_DEFECTO 1 .ESCENARIO PUERTO1\n"
    "      .NODOS_RECORRIDO ( [ .ID_ARISTA 11 .T 0.9 ] [ .ID_ARISTA 10 .T 0.2 ] ) ] ) ]\n"
    "  .EVENTOS_RUTA ( \"ATAQ\" \"QUIETO_LARGO\" \"\" ) ]";

class ConductorRailesPrueba : public PruebaRailes {
protected:
    void SetUp() override {
        PruebaRailes::SetUp();
        RegistraBichos(mundo, {&conductor});
        conductor.compor = &c;
        conductor.vida = 10;
        ASSERT_EQ(c.Init(Nodo(kConductorRailes)), 0);
        ASSERT_EQ(c.SetBicho(&conductor), 0);
    }
    // The driver only borrows vista and c, so both pointers are cleared, and c lets go of what it
    // holds, before the base class takes its world down.
    void TearDown() override {
        conductor.vista = nullptr;
        vista.percibidos.clear();
        conductor.compor = nullptr;
        c.Libera();
        PruebaRailes::TearDown();
    }
    // The driver takes the lorry and has a vision.
    void Sube() {
        c.Mensaje(ComporConductorRailes::kMensajeVehiculo, reinterpret_cast<intptr_t>(&camion));
        conductor.dentroDe = &camion;
        vista.tipo = 1;
        conductor.vista = &vista;
    }
    // The motor runs before the driver, so what the driver decides in Update() can reach the motor
    // only on the next call.
    void Tick() {
        motor.Tick();
        c.Update();
    }
    // Writes the perceived list by hand, so no test depends on the geometry of the vision; an
    // empty list means nobody in sight. The references stay until the list is cleared, which has
    // to happen before the Bichos passed in go away.
    void Ve(std::initializer_list<Bicho*> bichos) {
        vista.percibidos.clear();
        for (Bicho* x : bichos) {
            EntradaPercibida e;
            RefSegura::Set(&e.ref, x);
            vista.percibidos.push_back(e);
        }
    }
    int32_t Cuenta(int32_t evento) const {
        int32_t n = 0;
        for (const auto& e : oyente.eventos) n += e.first == evento;
        return n;
    }

    Bicho conductor{"CONDUCTOR_RAILES"};
    ComporConductorRailes c;
    VistaTriangular vista;
};

} // namespace

TEST_F(ConductorRailesPrueba, InitNeedsRoutesAndReadsFourLetterEvents) {
    // The first letter goes in the highest byte: A, T, A, Q are 0x41, 0x54, 0x41, 0x51. Longer
    // names are cut, so QUIETO_LARGO listens for QUIE.
    EXPECT_EQ(c.eventos, (std::vector<int32_t>{0x41544151, IdCuatroLetras("QUIE"), 0}));
    EXPECT_EQ(c.eventos[0], ('A' << 24) | ('T' << 16) | ('A' << 8) | 'Q');
    EXPECT_TRUE(c.enMarcha);
    EXPECT_TRUE(c.primerTick);
    EXPECT_EQ(conductor.tipoTraza, 3);
    EXPECT_EQ(conductor.valorTraza, 1);
    ASSERT_NE(c.rutas, nullptr);
    EXPECT_EQ(c.rutas->GetNumRutas(), 2);
    ComporConductorRailes sin;
    // The event list here is readable, but without routes Init() fails as a whole and keeps none
    // of it.
    EXPECT_EQ(sin.Init(Nodo("[ .EVENTOS_RUTA ( A ) ]")), 1);
    EXPECT_FALSE(sin.IsActivo());
    EXPECT_EQ(sin.rutas, nullptr);
    EXPECT_TRUE(sin.eventos.empty());
    // One route without its edges is enough to fail, whereas an empty route list is accepted, as
    // the next test relies on.
    EXPECT_EQ(sin.Init(Nodo("[ .RUTAS [ .RUTAS ( [ .NOMBRE A .ESCENARIO PUERTO1 ] ) ] ]")), 1) << "no edge list";
    // Without an owner, SetBicho still answers 0.
    EXPECT_EQ(sin.SetBicho(nullptr), 0);
}

TEST_F(ConductorRailesPrueba, PlacesTheLorryAndStartsTheFirstRouteOnTheFirstTick) {
    Sube();
    EXPECT_EQ(c.rutas->GetVehiculo(), &camion);
    EXPECT_EQ(camion.tramoRed, grafo->FindArista(10));
    EXPECT_FLOAT_EQ(camion.paramRed, 0.1f);
    EXPECT_EQ(camion.direccionRed, 0);
    EXPECT_NEAR(camion.pos[0], 28, 0.01f);
    // A second vehicle is refused while the first is held.
    Bicho otro("OTRO_RAILES");
    c.Mensaje(ComporConductorRailes::kMensajeVehiculo, reinterpret_cast<intptr_t>(&otro));
    EXPECT_EQ(c.rutas->GetVehiculo(), &camion);
    // The message has already placed the lorry; the route itself waits for this first Update(),
    // which clears primerTick and sends a single RUTA_EMPEZADA.
    c.Update();
    EXPECT_FALSE(c.primerTick);
    EXPECT_EQ(oyente.Avisos(), std::vector<intptr_t>{RutasVehiculo::RUTA_EMPEZADA});
    EXPECT_EQ(vista.mascara, 0x802u) << "what its vision looks for";
    EXPECT_TRUE(c.rutas->siguiendo);
    EXPECT_EQ(c.rutas->rutaActual, 0);

    // Without routes the lorry goes on the rail nearest to it.
    ComporConductorRailes vacio;
    ASSERT_EQ(vacio.Init(Nodo("[ .RUTAS [ .RUTAS ( ) ] ]")), 0);
    MotorRailes otroMotor;
    // The point lies 3 units beside edge 11: y goes from 103 to 100, as the driver has no route to
    // give a starting node.
    otro.pos[0] = 150, otro.pos[1] = 103;
    otro.poligono = muelle;
    otro.motor = &otroMotor;
    ASSERT_EQ(otroMotor.Init(Nodo("[ ]"), &otro), 0);
    vacio.Mensaje(ComporConductorRailes::kMensajeVehiculo, reinterpret_cast<intptr_t>(&otro));
    EXPECT_EQ(otro.tramoRed, grafo->FindArista(11));
    EXPECT_NEAR(otro.pos[1], 100, 0.01f);
    // otroMotor is declared after otro and so destroyed first; otro must not keep a pointer to it.
    otro.motor = nullptr;
}

// A driver described riding in the lorry is told so when the mission starts (event 34 with the
// lorry) and takes it as message 33 gives it: placed at its first route's start, once.
TEST_F(ConductorRailesPrueba, ADriverRidingFromTheStartTakesItsLorryWhenActivated) {
    conductor.dentroDe = &camion;
    c.Mensaje(ComporConductorRailes::kAvisoDentro, reinterpret_cast<intptr_t>(&camion));
    EXPECT_EQ(c.rutas->GetVehiculo(), &camion);
    EXPECT_EQ(camion.tramoRed, grafo->FindArista(10));
    EXPECT_NEAR(camion.pos[0], 28, 0.01f);
    // After a load the lorry is told again (message 33): it stays where the route took it.
    camion.pos[0] = 60;
    // The 60 was set by hand: if the same lorry were placed a second time, it would jump back to
    // 28.
    c.Mensaje(ComporConductorRailes::kMensajeVehiculo, reinterpret_cast<intptr_t>(&camion));
    EXPECT_FLOAT_EQ(camion.pos[0], 60.0f);
    conductor.dentroDe = nullptr;
}

TEST_F(ConductorRailesPrueba, AMissionEventStartsTheRouteItNames) {
    Mision mision;
    ASSERT_EQ(mision.Load(nullptr), 0);
    mundo.mision = &mision;
    Sube();
    c.PostInit();
    c.Update();
    ASSERT_EQ(c.rutas->rutaActual, 0);
    oyente.eventos.clear();
    mision.LanzaEvento(IdCuatroLetras("NADA"));
    EXPECT_TRUE(oyente.Avisos().empty()) << "an event the driver does not listen to";
    mision.LanzaEvento(IdCuatroLetras("QUIE"));
    EXPECT_EQ(c.rutas->rutaActual, 0) << "no route of that name";
    // No Update() comes between the event and the checks: the route changes inside LanzaEvento().
    // The route that was running sends no RUTA_TERMINADA, since RUTA_EMPEZADA is the only notice
    // after the clear.
    mision.LanzaEvento(IdCuatroLetras("ATAQ"));
    EXPECT_EQ(c.rutas->rutaActual, 1);
    EXPECT_EQ(oyente.Avisos(), std::vector<intptr_t>{RutasVehiculo::RUTA_EMPEZADA});
    EXPECT_TRUE(c.rutas->siguiendo);
    mundo.mision = nullptr;
}

TEST_F(ConductorRailesPrueba, HitsLowerTheLifeAndAKillStopsTheRouteNextTick) {
    Sube();
    c.Update();
    PlantillaOrden plantilla;
    MensajeImpacto aviso;
    aviso.plantilla = &plantilla;
    struct Caso {
        int32_t modo, cantidad, vida;
        bool enMarcha;
    };
    // Life carries over from case to case: 10 - 4 leaves 6, DANO_MITAD leaves that 6 alone, and
    // DANO_MATA_B puts it to 0 even with an amount of 0 and clears enMarcha.
    const Caso casos[] = {{DANO_RESTA, 4, 6, true}, {DANO_MITAD, 4, 6, true}, {DANO_MATA_B, 0, 0, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.modo);
        plantilla.datos.modoDano = k.modo;
        plantilla.datos.cantidad = k.cantidad;
        c.Mensaje(MSG_IMPACTO, reinterpret_cast<intptr_t>(&aviso));
        EXPECT_EQ(conductor.vida, k.vida);
        EXPECT_EQ(c.enMarcha != 0, k.enMarcha);
    }
    EXPECT_TRUE(c.rutas->siguiendo) << "the route runs until the next tick";
    oyente.eventos.clear();
    Tick();
    EXPECT_FALSE(c.rutas->siguiendo);
    EXPECT_EQ(oyente.Avisos(), std::vector<intptr_t>{RutasVehiculo::RUTA_TERMINADA});
    Tick();
    EXPECT_EQ(oyente.Avisos().size(), 1u) << "stopped once";
    // A fatal subtraction sets the life to 0, not below.
    conductor.vida = 3;
    plantilla.datos.modoDano = DANO_RESTA;
    plantilla.datos.cantidad = 10;
    // 3 - 10 would give -7. The hit still counts although enMarcha is already 0.
    c.Mensaje(MSG_IMPACTO, reinterpret_cast<intptr_t>(&aviso));
    EXPECT_EQ(conductor.vida, 0);
}

TEST_F(ConductorRailesPrueba, SeeingSomebodyPausesAndAimsOnceThenTheRouteResumes) {
    Sube();
    c.Update();
    Tick();
    uint32_t antes = 0;
    vista.GetDireccion(antes);
    Tick();
    uint32_t despues = 0;
    vista.GetDireccion(despues);
    // The difference is unsigned, so it stays right even if the direction wraps past zero between
    // the two readings.
    EXPECT_EQ(despues - antes, ComporConductorRailes::kBarridoVista) << "5 degrees a tick";

    Bicho a("VISTO_A"), b("VISTO_B");
    a.pos[0] = 50, a.pos[1] = 150, a.pos[2] = 3;
    b.pos[0] = 90, b.pos[1] = 20;
    Ve({&a, &b});
    oyente.eventos.clear();
    Tick();
    EXPECT_TRUE(c.alerta);
    EXPECT_EQ(oyente.Avisos(), std::vector<intptr_t>{RutasVehiculo::RUTA_PAUSADA});
    EXPECT_EQ(oyente.puntos, (std::vector<std::vector<float>>{{50, 150, 3}, {90, 20, 0}}));
    const float x = camion.pos[0];
    Tick();
    Tick();
    // Three ticks have passed with both in sight since the events were cleared, but 2 is one
    // message for each Bicho, not 6.
    EXPECT_EQ(Cuenta(ComporConductorRailes::kMensajeApuntaPunto), 2) << "only on the tick of the alert";
    EXPECT_FLOAT_EQ(camion.pos[0], x) << "paused";
    uint32_t quieta = 0;
    vista.GetDireccion(quieta);
    EXPECT_EQ(quieta, despues) << "no sweep during the alert";
    Ve({});
    Tick();
    EXPECT_FALSE(c.alerta);
    EXPECT_EQ(Cuenta(ComporConductorRailes::kMensajeDejaApuntar), 1);
    EXPECT_EQ(oyente.Avisos().back(), RutasVehiculo::RUTA_REANUDADA);
    Tick();
    EXPECT_GT(camion.pos[0], x);
    vista.percibidos.clear();
}

TEST_F(ConductorRailesPrueba, SavedBlockComesBackAndBadEventCountsFail) {
    Sube();
    c.Update();
    Tick();
    const std::vector<uint8_t> bien = GrabaBloque(c);
    {
        c.rutas->Release();
        auto r = Lector(bien);
        ASSERT_EQ(c.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(c.GetBicho(), &conductor);
        EXPECT_EQ(c.eventos.size(), 3u);
        EXPECT_EQ(c.rutas->GetVehiculo(), &camion);
        EXPECT_TRUE(c.rutas->siguiendo);
        EXPECT_EQ(GrabaBloque(c), bien);
    }
    // The event count sits 12 words before the end: count, presence word, three ids.
    const size_t cuenta = bien.size() - 4 * 3 - 8;
    int32_t leida = 0;
    std::memcpy(&leida, &bien[cuenta], 4);
    // The offset is 20 bytes from the end: 12 for the three ids and 8 for the count and the
    // presence word. Finding 3 there shows it is the count before the loop overwrites it.
    ASSERT_EQ(leida, 3);
    // 4 asks for one id more than the block holds, -1 is no count at all, and 0x10000000 ids of 4
    // bytes would need 1 GiB. A refused block leaves the driver inactive and without routes, and
    // the next read starts from that state.
    for (int32_t malo : {4, -1, 0x10000000}) {
        SCOPED_TRACE(malo);
        std::vector<uint8_t> d = bien;
        std::memcpy(&d[cuenta], &malo, 4);
        auto r = Lector(d);
        EXPECT_EQ(c.Serializa(0, r.get()), 1);
        EXPECT_FALSE(c.IsActivo());
        EXPECT_EQ(c.rutas, nullptr);
    }
    // Failed reads must also free the routes they had built by then.
    EXPECT_EQ(RutaNodos::GetNumVivos(), 0);
}
