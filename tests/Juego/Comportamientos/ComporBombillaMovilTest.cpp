// Searchlights: the route chained from its legs, the walk with its braking keys, the chase of a
// reported target, switching and breaking, and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/MundoPuerto.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Comportamientos/ComporBombillaMovil.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Foco = ComporBombillaMovil;

// Two straight legs along +x, 100 units each, from node 1 at the origin.
const char* const kRutaRecta =
    ".NODOS ( [ .POS ( 0 0 0 ) .ID 1 ] [ .POS ( 100 0 0 ) .ID 2 ] [ .POS ( 200 0 0 ) .ID 3 ] )\n"
    ".ARISTAS ( [ .ID 7 .NODO0 1 .NODO1 2 .R1 ( 100 0 ) .R4 ( 100 0 ) ]\n"
    "  [ .ID 8 .NODO0 2 .NODO1 3 .R1 ( 100 0 ) .R4 ( 100 0 ) ] )";

const char* const kResto = ".VELOCIDAD 10 .VELOCIDADZ 5 .NUM_TICKS_FRENADA 5";

std::string Texto(const std::string& claves, const std::string& ruta = kRutaRecta, const std::string& resto = kResto,
                  const std::string& extra = "") {
    return "[ " + resto + " " + extra + " .KEYS [ .ESCENARIO PUERTO1 " + claves + " " + ruta + " ] ]";
}

std::string Con(const std::string& extra) { return Texto("", kRutaRecta, kResto, extra); }

class Focos : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.nombresEscenarios = {"PUERTO1"};
        dueno.escenario = blanco.escenario = 0;
        dueno.pos[1] = -50;
        RegistraBichos(mundo, {&dueno, &blanco});
    }
    void TearDown() override {
        c.Libera();
        VaciaBichos(mundo);
        mundo.BorraLuces();
        g_Mundo = anterior;
        GetEstadoPartida().percepcionCongelada = false;
        PruebaNodosMsb::TearDown();
    }
    void Crea(const std::string& texto) {
        ASSERT_EQ(c.Init(Nodo(texto.c_str())), 0);
        ASSERT_EQ(c.SetBicho(&dueno), 0);
        c.pasos[0] = 8;
        c.pasos[1] = 6;
        c.pasos[2] = 4;
        c.PostInit();
        ASSERT_EQ(c.estado, Foco::EN_RUTA);
    }
    // Where the beam stands along the straight route, from its start.
    float Recorrido() const { return 100.0f * float(c.arista) + 100.0f * (c.adelante ? c.lambda : 1 - c.lambda); }
    void Objetivo(Bicho* b) {
        ::Objetivo o;
        o.SetBicho(b);
        c.Mensaje(Foco::MSG_OBJETIVO_FOCO, reinterpret_cast<intptr_t>(&o));
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho dueno{"FOCO"};
    Bicho blanco{"BLANCO"};
    Foco c;
};

} // namespace

TEST_F(Focos, LecturaYRutasQueNoSirven) {
    // Required keys.
    for (const char* resto :
         {".VELOCIDADZ 5 .NUM_TICKS_FRENADA 5", ".VELOCIDAD 10 .NUM_TICKS_FRENADA 5", ".VELOCIDAD 10 .VELOCIDADZ 5"}) {
        Foco f;
        EXPECT_EQ(f.Init(Nodo(Texto("", kRutaRecta, resto).c_str())), 1) << resto;
        EXPECT_FALSE(f.IsActivo());
    }
    Foco sinKeys;
    EXPECT_EQ(sinKeys.Init(Nodo("[ .VELOCIDAD 10 .VELOCIDADZ 5 .NUM_TICKS_FRENADA 5 ]")), 1);
    // A leg naming a node that is not there fails the reading.
    Foco sinNodo;
    EXPECT_EQ(sinNodo.Init(Nodo(
                  Texto("", ".NODOS ( [ .POS ( 0 0 0 ) .ID 1 ] ) .ARISTAS ( [ .ID 7 .NODO0 1 .NODO1 9 ] )").c_str())),
              1);

    // Read without a route: unknown scenario, no braking ticks, a loop, a branch.
    const std::string loop =
        ".NODOS ( [ .POS ( 0 0 0 ) .ID 1 ] [ .POS ( 100 0 0 ) .ID 2 ] [ .POS ( 0 100 0 ) .ID 3 ] )\n"
        ".ARISTAS ( [ .ID 1 .NODO0 1 .NODO1 2 ] [ .ID 2 .NODO0 2 .NODO1 3 ] [ .ID 3 .NODO0 3 "
        ".NODO1 1 ] )";
    const std::string rama = ".NODOS ( [ .POS ( 0 0 0 ) .ID 1 ] [ .POS ( 100 0 0 ) .ID 2 ] [ .POS ( 0 100 0 ) .ID 3 ]\n"
                             "  [ .POS ( 50 50 0 ) .ID 4 ] )\n"
                             ".ARISTAS ( [ .ID 1 .NODO0 1 .NODO1 4 ] [ .ID 2 .NODO0 2 .NODO1 4 ] [ .ID 3 .NODO0 3 "
                             ".NODO1 4 ] )";
    const std::string textos[] = {"[ .VELOCIDAD 10 .VELOCIDADZ 5 .NUM_TICKS_FRENADA 5 .KEYS [ .ESCENARIO OTRO " +
                                      std::string(kRutaRecta) + " ] ]",
                                  Texto("", kRutaRecta, ".VELOCIDAD 10 .VELOCIDADZ 5 .NUM_TICKS_FRENADA 0"),
                                  Texto("", loop), Texto("", rama)};
    for (const std::string& t : textos) {
        Foco f;
        Bicho b("QUIETO");
        b.pos[0] = 40;
        ASSERT_EQ(f.Init(Nodo(t.c_str())), 0) << t;
        EXPECT_FALSE(f.TieneRuta()) << t;
        ASSERT_EQ(f.SetBicho(&b), 0);
        f.PostInit();
        for (int i = 0; i < 10; i++) f.Update();
        EXPECT_EQ(f.luz->objetivo[0], 40.0f) << t;
        f.Libera();
    }

    Crea(Texto(".ARISTA_INICIAL 8 .LAMBDA_INICIAL 0.25", kRutaRecta, kResto, ".ROMPIBLE 1"));
    EXPECT_EQ(c.radioLuz, 64.0f);
    EXPECT_EQ(c.pingPong, 1);
    EXPECT_EQ(c.rompible, 1);
    EXPECT_EQ(c.arista, 1);
    EXPECT_FLOAT_EQ(c.lambda, 0.25f);
    EXPECT_NEAR(c.longitudRuta, 200.0f, 0.01f);
    EXPECT_EQ(mundo.FindLuz("FOCO"), c.luz);
    EXPECT_TRUE(c.luz->IsEncendida());
    EXPECT_NEAR(c.luz->objetivo[0], 125.0f, 0.01f);
    EXPECT_TRUE(dueno.flagsA & Foco::kFlagLuzEncendida);
    // Step 2 and 5 ticks: a braking distance of 30 from each end.
    EXPECT_FLOAT_EQ(c.pasoVelocidad, 2.0f);
    EXPECT_EQ(c.claves[0].arista, 7);
    EXPECT_NEAR(c.claves[0].lambda, 0.3f, 0.002f);
    EXPECT_EQ(c.claves[1].arista, 8);
    EXPECT_NEAR(c.claves[1].lambda, 0.7f, 0.002f);
}

TEST_F(Focos, TresAristasEnCualquierOrdenSonUnaCadena) {
    // Node 13 is the first end node of the list; legs out of order, two of them backward.
    Crea(Texto(".ARISTA_INICIAL 2 .LAMBDA_INICIAL 0.2",
               ".NODOS ( [ .POS ( 100 0 0 ) .ID 11 ] [ .POS ( 300 0 0 ) .ID 13 ] [ .POS ( 0 0 0 ) .ID 10 ]\n"
               "  [ .POS ( 200 0 0 ) .ID 12 ] )\n"
               ".ARISTAS ( [ .ID 1 .NODO0 11 .NODO1 10 .R1 ( -100 0 ) .R4 ( -100 0 ) ]\n"
               "  [ .ID 2 .NODO0 12 .NODO1 13 .R1 ( 100 5 ) .R4 ( 100 -5 ) ]\n"
               "  [ .ID 3 .NODO0 11 .NODO1 12 .R1 ( 100 0 ) .R4 ( 100 0 ) ] )"));
    ASSERT_EQ(c.aristas.size(), 3u);
    const int32_t ids[] = {2, 3, 1}, desde[] = {13, 12, 11}, hasta[] = {12, 11, 10};
    for (size_t i = 0; i < 3; i++) {
        EXPECT_EQ(c.aristas[i].id, ids[i]);
        EXPECT_EQ(c.aristas[i].id0, desde[i]);
        EXPECT_EQ(c.nodos[size_t(c.aristas[i].nodo1)].id, hasta[i]);
    }
    // The reversed leg's tangents are the other end's, negated.
    EXPECT_EQ(c.aristas[0].r1[0], -100.0f);
    EXPECT_EQ(c.aristas[0].r1[1], 5.0f);
    EXPECT_EQ(c.aristas[0].r4[1], -5.0f);
    // The initial leg was reversed: the direction flips and the parameter mirrors.
    EXPECT_EQ(c.sentidoInicial, 0);
    EXPECT_FLOAT_EQ(c.lambdaInicial, 0.8f);
    EXPECT_EQ(c.arista, 0);
    EXPECT_EQ(c.adelante, 0);
    // The same ground point as 0.2 along the leg as given.
    EXPECT_NEAR(c.luz->objetivo[0], 220.0f, 0.5f);
}

TEST_F(Focos, AceleraFrenaYVuelve) {
    for (bool pingPong : {true, false}) {
        Foco& f = c;
        f.Libera();
        Crea(Con(pingPong ? "" : ".PINGPONG 0"));
        struct Cambio {
            int32_t marcha;
            float donde;
        };
        std::vector<Cambio> cambios;
        int32_t marcha = f.marcha;
        float velFinal = 0;
        for (int t = 0; t < 100 && cambios.size() < 3; t++) {
            const float antes = Recorrido();
            const float vel = f.velocidad;
            f.Update();
            if (f.marcha != marcha) {
                cambios.push_back({f.marcha, f.marcha == Foco::ACELERANDO ? antes : Recorrido()});
                marcha = f.marcha;
                if (f.marcha == Foco::ACELERANDO) velFinal = vel;
            }
        }
        ASSERT_EQ(cambios.size(), 3u) << pingPong;
        EXPECT_EQ(cambios[0].marcha, Foco::CRUCERO);
        EXPECT_GE(cambios[0].donde, 29.9f);
        EXPECT_LT(cambios[0].donde, 41.0f);
        EXPECT_EQ(cambios[1].marcha, Foco::FRENANDO);
        EXPECT_GE(cambios[1].donde, 169.9f);
        EXPECT_LT(cambios[1].donde, 181.0f);
        // Braked near the end, then accelerating from the other way (or from the start again).
        EXPECT_EQ(cambios[2].marcha, Foco::ACELERANDO);
        EXPECT_LE(velFinal, 4.0f);
        EXPECT_EQ(f.lambda, 0.0f);
        if (pingPong) {
            EXPECT_EQ(f.arista, 1);
            EXPECT_EQ(f.adelante, 0);
            f.Update();
            EXPECT_LT(Recorrido(), 200.0f);
            EXPECT_GT(f.luz->objetivo[0], 190.0f);
        } else {
            EXPECT_EQ(f.arista, 0);
            EXPECT_EQ(f.adelante, 1);
            f.Update();
            EXPECT_LT(f.luz->objetivo[0], 5.0f);
        }
    }
}

TEST_F(Focos, UnaRutaCortaFrenaDesdeSuMitad) {
    // 40 units and a braking distance of 30: keys one unit either side of the middle.
    Crea(Texto("", ".NODOS ( [ .POS ( 0 0 0 ) .ID 1 ] [ .POS ( 40 0 0 ) .ID 2 ] )\n"
                   ".ARISTAS ( [ .ID 5 .NODO0 1 .NODO1 2 .R1 ( 40 0 ) .R4 ( 40 0 ) ] )"));
    EXPECT_NEAR(c.claves[0].lambda, 19.0f / 40, 0.002f);
    EXPECT_NEAR(c.claves[1].lambda, 21.0f / 40, 0.002f);
    // Shorter than two units: no keys, it never brakes.
    Foco f;
    Bicho b("CORTO");
    ASSERT_EQ(f.Init(Nodo(Texto("", ".NODOS ( [ .POS ( 0 0 0 ) .ID 1 ] [ .POS ( 1.5 0 0 ) .ID 2 ] )\n"
                                    ".ARISTAS ( [ .ID 5 .NODO0 1 .NODO1 2 .R1 ( 1.5 0 ) .R4 ( 1.5 0 ) ] )")
                              .c_str())),
              0);
    ASSERT_EQ(f.SetBicho(&b), 0);
    f.PostInit();
    EXPECT_EQ(f.claves[0].arista, -1);
    EXPECT_EQ(f.claves[1].arista, -1);
    for (int i = 0; i < 30; i++) {
        f.Update();
        EXPECT_NE(f.marcha, Foco::FRENANDO);
    }
    f.Libera();
}

TEST(FocosElevacion, LaLenteMiraHaciaAbajoSegunLaDistancia) {
    struct Caso {
        float pos[3], apunte[3], esperado;
    };
    const float lente = Foco::kAlturaLente;
    const Caso casos[] = {
        {{0, 0, 0}, {lente, 0, 0}, -0.78539816f},       // as far as the lens is high: 45 degrees down
        {{0, 0, 10}, {0, 3 * lente, 10}, -0.32175055f}, // three times as far, along y
        {{0, 0, 0}, {100, 0, lente}, 0.0f},             // level with the lens
        {{0, 0, 0}, {50, 0, lente + 50}, 0.78539816f},  // above it: upward
        {{5, 5, 0}, {5, 5, 0}, -1.5707963f},            // straight below
    };
    for (const Caso& k : casos) EXPECT_NEAR(Foco::ElevacionFoco(k.pos, k.apunte), k.esperado, 1e-5f) << k.esperado;
}

// A target that is a dummy's handling point is reached once the light lists the dummy; its owner
// lit elsewhere does not count.
TEST_F(Focos, AlcanzaElPuntoDeManejoDeUnDummyIluminado) {
    Crea(Texto(""));
    Dummy d;
    d.cargado = 1;
    d.bicho = &blanco;
    d.pos[0] = 40, d.pos[1] = 30;
    ASSERT_EQ(mundo.AddDummy(&d), 0);
    ::Objetivo o;
    o.SetPuntoManejo(d.GetPuntoManejo());
    c.Mensaje(Foco::MSG_OBJETIVO_FOCO, reinterpret_cast<intptr_t>(&o));
    c.Update();
    EXPECT_EQ(c.estado, Foco::HACIA_OBJETIVO);
    c.luz->bichosIluminados.Add(&blanco);
    c.Update();
    EXPECT_EQ(c.estado, Foco::HACIA_OBJETIVO);
    c.luz->objetosIluminados.Add(&d);
    c.Update();
    EXPECT_EQ(c.estado, Foco::SIGUIENDO);
    c.Mensaje(Foco::MSG_QUITA_OBJETIVO_FOCO, 0);
    c.luz->Actualiza();
    mundo.dummies.VaciaYAplica();
}

TEST_F(Focos, SigueAlObjetivoLoPierdeEsperaYVuelve) {
    Crea(Texto(""));
    blanco.pos[0] = 40;
    blanco.pos[1] = 30;
    Objetivo(&blanco);
    c.Update();
    EXPECT_EQ(c.estado, Foco::HACIA_OBJETIVO);
    const float ruta[3] = {c.puntoRuta[0], c.puntoRuta[1], c.puntoRuta[2]};
    float antes[3];
    std::memcpy(antes, c.luz->objetivo, sizeof antes);
    c.Update();
    EXPECT_NEAR(std::hypot(c.luz->objetivo[0] - antes[0], c.luz->objetivo[1] - antes[1]), 8.0f, 0.01f);
    // Lit: following, at most 6 a tick.
    c.luz->bichosIluminados.Add(&blanco);
    c.Update();
    EXPECT_EQ(c.estado, Foco::SIGUIENDO);
    for (int i = 0; i < 40; i++) c.Update();
    EXPECT_EQ(c.estado, Foco::SIGUIENDO);
    EXPECT_EQ(c.luz->objetivo[0], 40.0f);
    EXPECT_EQ(c.luz->objetivo[1], 30.0f);
    // The route point stays where the beam left the route.
    EXPECT_EQ(c.puntoRuta[0], ruta[0]);

    // Farther than 64 from the beam: dropped, 50 ticks of waiting, then back to the route.
    blanco.pos[0] = 200;
    c.Update();
    EXPECT_TRUE(c.objetivo.IsVacio());
    c.Update();
    EXPECT_EQ(c.estado, Foco::ESPERANDO);
    for (int i = 0; i < 49; i++) c.Update();
    EXPECT_EQ(c.estado, Foco::ESPERANDO);
    c.Update();
    EXPECT_EQ(c.estado, Foco::VOLVIENDO);
    int ticks = 0;
    while (c.estado == Foco::VOLVIENDO && ticks < 100) {
        c.Update();
        ticks++;
    }
    EXPECT_EQ(c.estado, Foco::EN_RUTA);
    EXPECT_EQ(c.luz->objetivo[0], ruta[0]);
    EXPECT_EQ(c.luz->objetivo[1], ruta[1]);
    // 218 clears; an enemy-side light ignores reports while perception is frozen.
    Objetivo(&blanco);
    c.Mensaje(Foco::MSG_QUITA_OBJETIVO_FOCO, 0);
    EXPECT_TRUE(c.objetivo.IsVacio());
    dueno.bando = BANDO_ALEMAN;
    GetEstadoPartida().percepcionCongelada = true;
    Objetivo(&blanco);
    EXPECT_TRUE(c.objetivo.IsVacio());
    dueno.bando = BANDO_ALIADO;
    Objetivo(&blanco);
    EXPECT_FALSE(c.objetivo.IsVacio());
}

// A report of a place with nobody there: the beam goes to it and stays on it, whatever the lit
// lists hold, until the report is taken back.
TEST_F(Focos, UnLugarSeAlumbraHastaQueLoQuitan) {
    Crea(Texto(""));
    PoligonoSuelo suelo;
    ::Objetivo lugar;
    PosMundo p;
    p.x = 40, p.y = 30, p.poligono = &suelo;
    lugar.SetPosicion(p);
    c.Mensaje(Foco::MSG_OBJETIVO_FOCO, reinterpret_cast<intptr_t>(&lugar));
    ASSERT_TRUE(c.objetivo.HasPosicion());
    c.Update();
    EXPECT_EQ(c.estado, Foco::HACIA_OBJETIVO);
    int ticks = 0;
    while (c.estado == Foco::HACIA_OBJETIVO && ticks < 100) c.Update(), ticks++;
    EXPECT_EQ(c.estado, Foco::SIGUIENDO);
    for (int i = 0; i < 200; i++) c.Update();
    EXPECT_EQ(c.estado, Foco::SIGUIENDO);
    EXPECT_EQ(c.luz->objetivo[0], 40.0f);
    EXPECT_EQ(c.luz->objetivo[1], 30.0f);
    EXPECT_EQ(c.luz->objetivo[2], 0.0f);
    c.Mensaje(Foco::MSG_QUITA_OBJETIVO_FOCO, 0);
    c.Update();
    EXPECT_EQ(c.estado, Foco::ESPERANDO);
    for (int i = 0; i < 50; i++) c.Update();
    ticks = 0;
    while (c.estado == Foco::VOLVIENDO && ticks < 100) c.Update(), ticks++;
    EXPECT_EQ(c.estado, Foco::EN_RUTA);
}

TEST_F(Focos, ApagadoSigueLaRutaYRotoNoContesta) {
    Crea(Con(" .ROMPIBLE 1"));
    uint8_t r = 0;
    c.Mensaje(MSG_APAGAR, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(c.luz->IsEncendida());
    EXPECT_FALSE(dueno.flagsA & Foco::kFlagLuzEncendida);
    const float x = c.luz->objetivo[0];
    for (int i = 0; i < 5; i++) c.Update();
    EXPECT_GT(c.luz->objetivo[0], x);
    r = 0;
    c.Mensaje(MSG_ENCENDER, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(c.luz->IsEncendida());
    // The model turns toward the beam.
    const float dx = c.luz->objetivo[0] - dueno.pos[0], dy = c.luz->objetivo[1] - dueno.pos[1];
    EXPECT_EQ(dueno.angulo, AnguloBinario(dx, dy));

    for (int32_t golpe : {int32_t(MSG_IMPACTO), int32_t(223)}) {
        Foco f;
        Bicho b("ROMPIBLE");
        ASSERT_EQ(f.Init(Nodo((Con(" .ROMPIBLE 1")).c_str())), 0);
        ASSERT_EQ(f.SetBicho(&b), 0);
        f.PostInit();
        f.Mensaje(golpe, 0);
        EXPECT_EQ(f.rota, 1);
        EXPECT_FALSE(f.luz->IsEncendida());
        r = 0;
        f.Mensaje(MSG_ENCENDER, reinterpret_cast<intptr_t>(&r));
        EXPECT_EQ(r, 0);
        EXPECT_FALSE(f.luz->IsEncendida());
        f.Libera();
    }
    Foco duro;
    Bicho b("DURO");
    ASSERT_EQ(duro.Init(Nodo(Texto("").c_str())), 0);
    ASSERT_EQ(duro.SetBicho(&b), 0);
    duro.PostInit();
    duro.Mensaje(MSG_IMPACTO, 0);
    EXPECT_EQ(duro.rota, 0);
    EXPECT_TRUE(duro.luz->IsEncendida());
    duro.Libera();
}

TEST_F(Focos, GrabaCargaYGrabaIgual) {
    Crea(Texto(".ARISTA_INICIAL 7 .LAMBDA_INICIAL 0.1"));
    for (int i = 0; i < 23; i++) c.Update();
    blanco.pos[0] = c.luz->objetivo[0] + 20;
    Objetivo(&blanco);
    for (int i = 0; i < 3; i++) c.Update();
    // Off, without its glow (the demo test saves one with it).
    c.Mensaje(MSG_APAGAR, 0);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);

    Foco copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.GetBicho(), &dueno);
    EXPECT_EQ(copia.luz, c.luz);
    EXPECT_EQ(copia.estado, c.estado);
    EXPECT_EQ(copia.arista, c.arista);
    EXPECT_EQ(copia.lambda, c.lambda);
    EXPECT_EQ(copia.objetivo.GetBicho(), &blanco);
    ASSERT_EQ(copia.aristas.size(), 2u);
    EXPECT_EQ(copia.nodos[size_t(copia.aristas[1].nodo1)].id, 3);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // Both tick on alike.
    for (int i = 0; i < 10; i++) {
        c.Update();
        copia.Update();
        EXPECT_EQ(copia.lambda, c.lambda);
    }
    copia.luz = nullptr;
    copia.ClearBicho();

    for (size_t largo = 1; largo < bytes.size(); largo += 7) {
        Foco x;
        auto rr = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << largo;
        EXPECT_FALSE(x.IsActivo());
    }
    // The node count, counted back from the end: nodes, legs, keys, three words, steps, two curves
    // and the glow's word.
    ASSERT_EQ(c.GetBrillo(), nullptr);
    const size_t cola = 4 + 3 * 16 + 8 + 2 * 28 + 18 + 12 + 12 + 36 + (c.siguiente.hay ? 36 : 4) + 4;
    ASSERT_LT(cola, bytes.size());
    const size_t indice = bytes.size() - cola - 4;
    int32_t visto = 0;
    std::memcpy(&visto, bytes.data() + indice, 4);
    ASSERT_EQ(visto, 3);
    for (int32_t malo : {-1, 0, 4, 100000}) {
        auto v = bytes;
        std::memcpy(v.data() + indice, &malo, 4);
        Foco x;
        auto rr = Lector(v);
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << malo;
        EXPECT_FALSE(x.IsActivo());
    }
    EXPECT_EQ(mundo.luces.size(), 1u);
}

// The north bank's searchlight: its route read from the demo, its glow, and a sweep to the far end
// and back.
TEST_F(MundoPuerto, ElFocoDeLaOrillaNorte) {
    mundo.AplicaColas();
    Bicho* b = mundo.FindBicho("FOCO_PUERTO");
    ASSERT_NE(b, nullptr);
    auto* f = dynamic_cast<ComporBombillaMovil*>(b->GetComportamiento());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->TieneRuta());
    EXPECT_EQ(f->aristas.size(), 2u);
    EXPECT_EQ(f->estado, ComporBombillaMovil::EN_RUTA);
    EXPECT_EQ(f->luz, mundo.FindLuz("FOCO_PUERTO"));
    EXPECT_TRUE(f->luz->IsEncendida());
    EXPECT_NE(f->GetBrillo(), nullptr);
    EXPECT_EQ(f->pasos[0], 8.0f);
    EXPECT_EQ(f->pasos[2], 4.0f);
    EXPECT_EQ(f->luz->objetivo[0], 30.0f);
    EXPECT_EQ(f->luz->objetivo[1], 420.0f);
    float xMax = 0;
    bool volvio = false;
    for (int i = 0; i < 400 && !volvio; i++) {
        f->Update();
        xMax = std::max(xMax, f->luz->objetivo[0]);
        volvio = xMax > 229.0f && f->luz->objetivo[0] < 40.0f;
    }
    EXPECT_TRUE(volvio) << xMax;

    // Saved with its glow, loaded and saved again alike.
    StreamGrabacionEscritura w(1024, 1024);
    ASSERT_EQ(f->Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ComporBombillaMovil copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    ASSERT_NE(copia.GetBrillo(), nullptr);
    StreamGrabacionEscritura w2(1024, 1024);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    copia.luz = nullptr;
    copia.ClearBicho();
}
