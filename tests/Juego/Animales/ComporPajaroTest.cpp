// The bird: its description, its route's points, flying, landing and perching, what scares it,
// the head turns and a sparrow's hop, the destruction event and its saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Animales/ComporPajaro.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Rutas/PasoRuta.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/UtilesMotor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Two points 100 apart; the second holds a perch of 50 ticks and fires ALAR.
const char* const kRutaPajaroIda = "[ .NOMBRE IDA .TIPO LOOP .ESCALAS ( ( IR_A_PUNTO [ .XYZ ( 0 0 50 ) ] )"
                                   " ( IR_A_PUNTO [ .XYZ ( 100 0 50 ) ] ) ( ESPERAR [ .TIEMPO 50 ] )"
                                   " ( LANZAR_TRIGGER [ .TRIGGER ALAR ] ) ) ]";
// Three points with no wait and no trigger. The save test relies on this count, both for the
// second route's contents and for the offset it works out from the end of the block.
const char* const kRutaPajaroVuelta = "[ .NOMBRE VUELTA .TIPO LOOP .ESCALAS ( ( IR_A_PUNTO [ .XYZ ( 0 0 80 ) ] )"
                                      " ( IR_A_PUNTO [ .XYZ ( 0 100 80 ) ] ) ( IR_A_PUNTO [ .XYZ ( 0 200 80 ) ] ) ) ]";

// Flies a ComporPajaro over two small routes in a private world, one Update per tick. SetUp puts
// that world in g_Mundo, because the bird finds its routes by name in the mission, and TearDown
// restores the earlier one. Inicia describes the bird and attaches it, Oye feeds noises to its
// ear, and HastaEstado runs ticks until a state shows. The tests then read the bird's public
// fields, so most expected numbers follow from the routes' points and the default speed of 4.
class PajaroTest : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        for (const char* t : {kRutaPajaroIda, kRutaPajaroVuelta}) {
            auto r = std::make_unique<Ruta>();
            ASSERT_EQ(r->Load(Nodo(t)), 0) << t;
            mision.rutas.rutas.push_back(std::move(r));
        }
        pajaro.SetOido(&oido);
        oido.SetBicho(&pajaro);
        RegistraBichos(mundo, {&pajaro, &tirador});
    }
    void TearDown() override {
        c.QuitaBicho();
        pajaro.SetOido(nullptr);
        VaciaBichos(mundo);
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // The extra text goes inside the same description. The result is that of Init alone, and the
    // bird is attached whatever Init returned. Calling it again restarts the same object.
    int Inicia(const std::string& extra = "") {
        const int r = c.Init(Nodo(("[ .RUTA IDA .RUTA2 VUELTA .TIPO_PAJARO LORO_VERDE " + extra + " ]").c_str()));
        c.SetBicho(&pajaro);
        return r;
    }
    // The ear gets a raw pointer, so the noise is kept in ruidos to outlive the call. The source
    // itself is moved to the given place, at height 50 like the points of route IDA.
    void Oye(int32_t clase, Bicho* fuente, float x, float y) {
        ruidos.push_back(std::make_unique<Ruido>());
        Ruido* r = ruidos.back().get();
        r->clase = clase, r->fuente = fuente;
        fuente->pos[0] = x, fuente->pos[1] = y, fuente->pos[2] = 50;
        oido.Anota(r);
    }
    // Ticks until the state is reached; false after n ticks.
    bool HastaEstado(int32_t e, int n = 200) {
        for (int i = 0; i < n && c.GetEstado() != e; i++) c.Update();
        return c.GetEstado() == e;
    }
    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    Oido oido;
    Bicho pajaro{"PAJARO1"}, tirador{"COMANDO"};
    std::vector<std::unique_ptr<Ruido>> ruidos;
    ComporPajaro c;
};

} // namespace

TEST_F(PajaroTest, LecturaDeLaDescripcion) {
    struct Caso {
        const char* texto;
        int resultado;
        int32_t tipo;
        float velocidad, huyendo;
    };
    // A refused description still keeps what was read: the repeated route and the missing one both
    // fail with their type set, while lower-case gorrion is not recognised and leaves LORO_VERDE.
    // Speeds 9 and 3 come out swapped, so the fleeing speed is the higher one. The pair 0.1 and 30
    // comes out as 5 and 10, not as the 4 and 12 used when both are left out.
    const Caso casos[] = {
        {"[ .RUTA A .RUTA2 B .TIPO_PAJARO GORRION ]", 0, ComporPajaro::GORRION, 4.0f, 12.0f},
        {"[ .RUTA A .RUTA2 A .TIPO_PAJARO BUITRE ]", 1, ComporPajaro::BUITRE, 4.0f, 12.0f},
        {"[ .TIPO_PAJARO LORO_PLATANO ]", 1, ComporPajaro::LORO_PLATANO, 4.0f, 12.0f},
        {"[ .RUTA A .TIPO_PAJARO gorrion ]", 1, ComporPajaro::LORO_VERDE, 4.0f, 12.0f},
        {"[ .RUTA A .TIPO_PAJARO BUITRE .VELOCIDAD_PAJARO 9 .VELOCIDAD_PAJARO_HUYENDO 3 ]", 0, ComporPajaro::BUITRE,
         3.0f, 9.0f},
        {"[ .RUTA A .TIPO_PAJARO BUITRE .VELOCIDAD_PAJARO 0.1 .VELOCIDAD_PAJARO_HUYENDO 30 ]", 0, ComporPajaro::BUITRE,
         5.0f, 10.0f},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        ComporPajaro p;
        EXPECT_EQ(p.Init(Nodo(k.texto)), k.resultado);
        EXPECT_EQ(p.tipoPajaro, k.tipo);
        EXPECT_FLOAT_EQ(p.velocidad, k.velocidad);
        EXPECT_FLOAT_EQ(p.velocidadHuyendo, k.huyendo);
        EXPECT_EQ(p.numSondeos, 1);
        EXPECT_EQ(p.cuentaSonido, 3);
        EXPECT_EQ(p.cuentaSonido2, 15);
    }
    ComporPajaro p;
    EXPECT_EQ(p.Init(Nodo("[ .RUTA A .TIPO_PAJARO BUITRE .VOLUMEN_SONIDO_NORMAL 2 .VOLUMEN_SONIDO_ASUSUTADO 0.5"
                          " .EVENTO_DESTRUCCION MATA ]")),
              0);
    // A volume of 2 comes out as 0.75, while 0.5 is kept as written.
    EXPECT_FLOAT_EQ(p.volumenNormal, 0.75f);
    EXPECT_FLOAT_EQ(p.volumenAsustado, 0.5f);
    EXPECT_EQ(p.eventoDestruccion, IdCuatroLetras("MATA"));
}

TEST_F(PajaroTest, LaRutaSeCargaEnUnaPasadaConEsperasYEventosEnSuPunto) {
    Ruta r;
    ASSERT_EQ(r.Load(Nodo("[ .TIPO LOOP .ESCALAS ( ( ESPERAR [ .TIEMPO 9 ] ) ( IR_A_PUNTO [ .XYZ ( 1 2 3 ) ] )"
                          " ( ESPERAR [ .TIEMPO 30 ] ) ( LANZAR_TRIGGER [ .TRIGGER UNO ] ) ( AGACHARSE )"
                          " ( IR_A_PUNTO [ .XYZ ( 4 5 6 ) ] ) ( IR_A_PUNTO [ .XYZ ( 7 8 9 ) ] )"
                          " ( LANZAR_TRIGGER [ .TRIGGER DOS ] ) ) ]")),
              0);
    RutaPajaro rp;
    // The wait of 9 stands before any point and is lost. Point 0 takes the wait of 30 and UNO,
    // AGACHARSE adds nothing, point 1 stays at zero, and point 2 takes DOS.
    ComporPajaro::CargaRuta(rp, r);
    ASSERT_EQ(rp.numPuntos, 3);
    ASSERT_EQ(rp.puntos.size(), 3u);
    // The steps before the first point are dropped; each point takes the steps after it.
    EXPECT_EQ(rp.puntos[0].ticksPosado, 30);
    EXPECT_EQ(rp.puntos[0].evento, IdCuatroLetras("UNO"));
    EXPECT_EQ(rp.puntos[1].ticksPosado, 0);
    EXPECT_EQ(rp.puntos[1].evento, 0);
    EXPECT_FLOAT_EQ(rp.puntos[2].x, 7.0f);
    EXPECT_EQ(rp.puntos[2].evento, IdCuatroLetras("DOS"));
    EXPECT_EQ(rp.adelante, 1);

    // The index steps wrap both ways.
    for (int k = 0; k < 3; k++) ComporPajaro::AvanzaIndice(rp);
    EXPECT_EQ(rp.actual, 0);
    EXPECT_EQ(rp.anterior, 2);
    EXPECT_EQ(rp.siguiente, 1);
    rp.adelante = 0;
    ComporPajaro::AvanzaIndice(rp);
    EXPECT_EQ(rp.actual, 2);
    EXPECT_EQ(rp.siguiente, 1);
}

TEST_F(PajaroTest, VuelaSePosaLanzaElEventoYDespega) {
    ASSERT_EQ(Inicia(), 0);
    // This first tick only leaves EPJ_INICIO: the routes are looked up and the bird is placed on
    // the first point of IDA.
    c.Update();
    ASSERT_EQ(c.GetEstado(), ComporPajaro::EPJ_VOLANDO);
    EXPECT_EQ(c.numRutas, 2);
    EXPECT_FLOAT_EQ(c.posicion.x, 0.0f);
    // The first tick reaches the start point and heads for the next one in whole steps.
    c.Update();
    EXPECT_FLOAT_EQ(c.destino.x, 100.0f);
    EXPECT_FLOAT_EQ(c.velocidadVector[0], 4.0f);
    ASSERT_TRUE(HastaEstado(ComporPajaro::EPJ_POSANDOSE));
    // Shown at the point it reached; its own position has already taken the next step.
    EXPECT_FLOAT_EQ(c.posicionAnterior.x, 100.0f);
    EXPECT_EQ(c.posicion.ticksPosado, 50);
    ASSERT_TRUE(HastaEstado(ComporPajaro::EPJ_POSADO, 5));
    // It sits out its perch time, then takes off again toward the route's start.
    int ticks = 0;
    while (c.GetEstado() == ComporPajaro::EPJ_POSADO && ticks < 100) c.Update(), ticks++;
    // Counting starts after the tick that entered EPJ_POSADO and includes the one that takes off,
    // which gives exactly the 50 of the route. The limit of 100 keeps a bird that stays perched
    // from hanging the test.
    EXPECT_EQ(ticks, 50);
    EXPECT_EQ(c.GetEstado(), ComporPajaro::EPJ_VOLANDO);
    EXPECT_EQ(c.proximoGiro, 40);
}

TEST_F(PajaroTest, SinRutaSeQuedaEnElInicio) {
    // Init accepts a route name that the mission does not hold, since the lookup comes later. When
    // it finds nothing, numRutas stays 0 and the bird does not leave its initial state.
    ASSERT_EQ(c.Init(Nodo("[ .RUTA NINGUNA .TIPO_PAJARO BUITRE ]")), 0);
    c.SetBicho(&pajaro);
    for (int i = 0; i < 3; i++) c.Update();
    EXPECT_EQ(c.GetEstado(), ComporPajaro::EPJ_INICIO);
    EXPECT_EQ(c.numRutas, 0);
}

TEST_F(PajaroTest, UnDisparoLoAsustaPeroNoSuPropioRuidoNiOtrasClases) {
    ASSERT_EQ(Inicia(), 0);
    for (int i = 0; i < 10; i++) c.Update();
    ASSERT_EQ(c.GetEstado(), ComporPajaro::EPJ_VOLANDO);
    // Its own shot, and a noise of a class that does not scare it.
    Oye(1, &pajaro, 0, 0);
    Oye(4, &tirador, 100, 0);
    // Percibe is called directly, so the two noises are judged without moving the bird or running
    // its wait.
    EXPECT_FALSE(c.Percibe());
    EXPECT_EQ(c.amenaza, nullptr);
    // A shot beside the target, nearer to it than to the bird: the bird turns back.
    const int32_t indice = c.Actual().actual;
    Oye(1, &tirador, 100, 0);
    c.Update();
    EXPECT_EQ(c.amenaza, &tirador);
    EXPECT_EQ(c.Actual().adelante, 0);
    EXPECT_NE(c.Actual().actual, indice);
    EXPECT_EQ(c.esperaSusto, ComporPajaro::kEsperaSusto);
    EXPECT_FLOAT_EQ(c.destino.x, 0.0f);
    // While the wait runs a new threat by the target does not turn it again.
    ruidos.clear();
    oido.Release();
    // Placed on the new target and of another class that scares, this noise would otherwise send
    // the bird forward again and put adelante back to 1. Instead the wait just drops by one.
    Oye(2, &tirador, 0, 0);
    c.Update();
    EXPECT_EQ(c.Actual().adelante, 0);
    EXPECT_EQ(c.esperaSusto, ComporPajaro::kEsperaSusto - 1);
}

TEST_F(PajaroTest, UnDisparoLoLevantaDeSuPercha) {
    ASSERT_EQ(Inicia(), 0);
    ASSERT_TRUE(HastaEstado(ComporPajaro::EPJ_POSADO));
    // Only a tick or so of the 50 on the perch has gone by, so the take-off below can only come
    // from the shot. It also resets the perched count and the next head turn, as a normal take-off
    // does.
    c.Update();
    Oye(1, &tirador, 0, 0);
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporPajaro::EPJ_VOLANDO);
    EXPECT_EQ(c.ticksPosado, 0);
    EXPECT_EQ(c.proximoGiro, 40);
}

TEST_F(PajaroTest, PasarDeLargoCuentaComoLlegadaSalvoConSusto) {
    ASSERT_EQ(Inicia(), 0);
    c.Update();
    c.Update();
    // Moving away from the target.
    c.ultimaDistancia = 10.0f;
    // The true distance is still over 80, so against a last distance of 10 it seems to have grown.
    // That reads as having flown past the point, and the distance class becomes 0, the same as
    // arriving.
    c.Update();
    EXPECT_EQ(c.claseDistancia, 0);
    // The same while scared: not reached.
    ASSERT_EQ(Inicia(), 0);
    c.Update();
    c.Update();
    // A wait already running together with a heard shot makes the bird scared without turning it,
    // so the same growing distance must not count as an arrival.
    c.esperaSusto = 50;
    c.ultimaDistancia = 10.0f;
    Oye(1, &tirador, 500, 0);
    c.Update();
    EXPECT_NE(c.claseDistancia, 0);
}

TEST_F(PajaroTest, GirosDeCabezaYSaltosDelGorrion) {
    ASSERT_EQ(Inicia(), 0);
    // Inicia always writes LORO_VERDE, so the sparrow, the type that hops, is set by hand
    // afterwards.
    c.tipoPajaro = ComporPajaro::GORRION;
    ASSERT_TRUE(HastaEstado(ComporPajaro::EPJ_POSADO));
    c.rumbo = 0;
    c.rumboDestino = AnguloDeGrados(90);
    // The route's perch of 50 ticks would end before the second turn at tick 75, so the stay is
    // lengthened to 100.
    c.posicion.ticksPosado = 100;
    const float z = c.posicion.z;
    std::vector<int32_t> giros;
    for (int i = 0; i < 120 && c.GetEstado() == ComporPajaro::EPJ_POSADO; i++) {
        const uint32_t antes = c.rumbo;
        c.Update();
        if (c.rumbo != antes) {
            giros.push_back(c.ticksPosado);
            // Each turn moves 8 degrees toward the 90 asked for, so the two turns reach only 16
            // and the heading does not arrive during the test.
            EXPECT_EQ(c.rumbo - antes, AnguloDeGrados(8));
            // The hop lifts it for one tick.
            EXPECT_FLOAT_EQ(c.posicion.z, z + 1.0f);
            EXPECT_EQ(c.saltando, 1);
            // This extra tick brings the bird down again. It also advances the perched count,
            // which is why turns are noted by ticksPosado and not by the loop index.
            c.Update();
            EXPECT_FLOAT_EQ(c.posicion.z, z);
        }
    }
    // At the 5th perched tick, then 35 ticks after the first count (40): the 75th.
    EXPECT_EQ(giros, (std::vector<int32_t>{5, 75}));
}

TEST_F(PajaroTest, ElEventoDeDestruccionLoRetiraYLosImpactosNo) {
    ASSERT_EQ(Inicia(".EVENTO_DESTRUCCION MATA"), 0);
    c.Mensaje(5, 0);
    // Both the kind of message and the event id must match: neither another kind nor a different
    // event may mark the bird for removal.
    c.Mensaje(ComporPajaro::kMensajeEvento, IdCuatroLetras("OTRO"));
    EXPECT_FALSE(mundo.bichosABorrar.Contiene(&pajaro));
    c.Mensaje(ComporPajaro::kMensajeEvento, IdCuatroLetras("MATA"));
    EXPECT_TRUE(mundo.bichosABorrar.Contiene(&pajaro));
    // The bird is a member of the fixture and not the world's to delete, so the request is dropped
    // before the teardown.
    mundo.bichosABorrar.Vacia();
}

TEST_F(PajaroTest, SuBloqueGuardadoVuelveIgualYRechazaCuentasFalsas) {
    ASSERT_EQ(Inicia(), 0);
    ASSERT_TRUE(HastaEstado(ComporPajaro::EPJ_POSADO));
    const std::vector<uint8_t> bytes = GrabaBloque(c);
    ComporPajaro copia;
    ASSERT_EQ(copia.Serializa(0, Lector(bytes).get()), 0);
    EXPECT_EQ(copia.GetBicho(), &pajaro);
    EXPECT_EQ(copia.GetEstado(), ComporPajaro::EPJ_POSADO);
    EXPECT_EQ(copia.rutas[0].numPuntos, 2);
    EXPECT_EQ(copia.rutas[1].numPuntos, 3);
    EXPECT_FLOAT_EQ(copia.rutas[1].puntos[2].y, 200.0f);
    // The event of the perch it is sitting on is part of the saved state, so a loaded bird still
    // has it.
    EXPECT_EQ(copia.posicion.evento, IdCuatroLetras("ALAR"));
    EXPECT_EQ(GrabaBloque(copia), bytes);
    copia.QuitaBicho();

    // A point count beyond the bytes left, an index outside the points, a cut block.
    const size_t finRutas = bytes.size() - (3 * 28 + 21) - (2 * 28 + 21);
    struct Caso {
        size_t desplazamiento;
        int32_t valor;
    };
    for (const Caso& k : {Caso{finRutas, 1000}, Caso{finRutas, -1}, Caso{finRutas + 4, 7}}) {
        std::vector<uint8_t> malo = bytes;
        // Written low byte first: 1000 becomes e8 03 00 00 and -1 becomes four ff bytes. The third
        // case puts index 7 on a route of two points.
        for (int i = 0; i < 4; i++) malo[k.desplazamiento + size_t(i)] = uint8_t(uint32_t(k.valor) >> (8 * i));
        ComporPajaro p;
        EXPECT_EQ(p.Serializa(0, Lector(malo).get()), 1) << k.desplazamiento << " " << k.valor;
        // A refused route must not leave points behind, whichever of its fields was wrong.
        EXPECT_TRUE(p.rutas[0].puntos.empty());
    }
    // Losing 10 bytes cuts into the second route, so the load must fail even after everything
    // before it has been read correctly.
    std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 10);
    ComporPajaro p;
    EXPECT_EQ(p.Serializa(0, Lector(corto).get()), 1);
}
