// The train: waiting for its event, the run with its wagons, whistle, loops, smoke and arrival,
// restarts, the wagon list's limits, the motor's placements and collisions, and the saved forms.
#include "Juego/Comportamientos/ComporMaquinaTren.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Efectos/EfectosHumo.h"
#include "Juego/Efectos/MundoEfectos.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/MotorMaquinaTren.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/EntornoSndFis.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "comun/ComporRegistrado.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int32_t kEventoTren = IdCuatroLetras("SALE");
// Where the owner's reference ends and the train's block starts in a save: the active byte, then
// "TREN" as a length and its text.
constexpr size_t kInicioBloqueTren = 1 + 4 + 5;

class TrenPrueba : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        // Walkable track up to x 2000; the ground beyond is not.
        tabla = CargaFuenteSector("V 0 0\nV 2000 0\nV 2000 1000\nV 0 1000\nV 3000 0\nV 3000 1000\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 4 5 2 ALTURA 0\n");
        ASSERT_TRUE(tabla);
        via = tabla->GetSector(0)->FindPoligono(1000, 500);
        fuera = tabla->GetSector(0)->FindPoligono(2500, 500);
        ASSERT_TRUE(via && fuera && via != fuera);
        mundo.tablaSectores = tabla.get();
        mundo.gestorSndFis = &snd;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        Bicho* todos[] = {&tren, &vagon1, &vagon2};
        for (int i = 0; i < 3; i++) {
            todos[i]->pos[0] = 900.0f + 10.0f * float(i);
            todos[i]->pos[1] = 100.0f;
            todos[i]->poligono = via;
            ASSERT_EQ(motores[i].Init(nullptr, todos[i]), 0);
            todos[i]->motor = &motores[i];
        }
        RegistraBichos(mundo, {&tren, &vagon1, &vagon2});
    }
    void TearDown() override {
        c.reset();
        for (Bicho* b : {&tren, &vagon1, &vagon2}) b->motor = nullptr;
        VaciaBichos(mundo);
        mundo.tablaSectores = nullptr;
        mundo.gestorSndFis = nullptr;
        g_Mundo = anterior;
        EntornoSndFis::TearDown();
    }
    NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        documentos.push_back(doc);
        return const_cast<NodoMsb*>(doc->GetRaiz());
    }
    // From (300, 500) to the end point at 50 a tick, whistling 300 from the start, two wagons behind.
    void Crea(const std::string& fin = "1300 500 0", const std::string& vagones = "( VAGON1 VAGON2 )",
              const std::string& offsets = "( -100 -200 )") {
        c = std::make_unique<ComporMaquinaTren>();
        ASSERT_EQ(c->Init(Nodo(".FLI_SALIDA_TREN SALE .POS_A ( 300 500 0 ) .POS_B ( " + fin +
                               " ) .POS_PITIDO ( 600 500 0 ) .VEL 50 .TIEMPO_ESPERA 7 .VAGONES " + vagones +
                               " .OFFSETS " + offsets)),
                  0);
        ASSERT_EQ(c->SetBicho(&tren), 0);
        c->PostInit();
    }
    // The whistles sounded so far (no mixing runs, so none has ended).
    int32_t Pitidos() const {
        int32_t n = 0;
        for (int32_t i = 0; i < 16; i++) {
            const CanalStatic& canal = estatico.GetCanalStatic(i);
            n += canal.activo && canal.reproduccion.claveSonido == ClaveSonido("TRPI") ? 1 : 0;
        }
        return n;
    }
    // Ticks until the train stops (at most limite).
    int Corre(int limite = 200) {
        int ticks = 0;
        while (c->enMarcha && ticks < limite) {
            c->Update();
            ticks++;
        }
        return ticks;
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* via = nullptr;
    PoligonoSuelo* fuera = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho tren{"TREN"}, vagon1{"VAGON1"}, vagon2{"VAGON2"};
    MotorMaquinaTren motores[3];
    std::unique_ptr<ComporMaquinaTren> c;
};

} // namespace

TEST_F(TrenPrueba, AntesDeSuEventoNiSeMueveNiSuena) {
    Crea();
    EXPECT_EQ(c->evento, kEventoTren);
    EXPECT_EQ(c->poligonoInicio, via);
    EXPECT_EQ(c->vagones[0], &vagon1);
    EXPECT_EQ(c->vagones[1], &vagon2);
    // The headings are the track's from the start.
    EXPECT_EQ(tren.angulo, 0u);
    const float x = tren.pos[0];
    // Another event, and no event at all, leave it standing.
    c->Mensaje(MSG_EVENTO_MISION, IdCuatroLetras("OTRO"));
    for (int i = 0; i < 30; i++) c->Update();
    EXPECT_EQ(tren.pos[0], x);
    EXPECT_EQ(vagon1.pos[0], 910.0f);
    EXPECT_EQ(c->enMarcha, 0);
    EXPECT_EQ(c->loopMaquina, 0);
    EXPECT_EQ(c->loopCola, 0);
    EXPECT_EQ(Pitidos(), 0);
}

TEST_F(TrenPrueba, UnRecorridoConVagonesPitidoHumoYLlegada) {
    Crea();
    c->Mensaje(MSG_EVENTO_MISION, kEventoTren);
    EXPECT_EQ(c->salir, 1);
    // The start tick: everyone at the start, the loops at the engine and the last wagon.
    c->Update();
    EXPECT_EQ(c->enMarcha, 1);
    EXPECT_FLOAT_EQ(tren.pos[0], 300.0f);
    EXPECT_FLOAT_EQ(vagon1.pos[0], 200.0f);
    EXPECT_FLOAT_EQ(vagon2.pos[0], 100.0f);
    EXPECT_FLOAT_EQ(vagon2.pos[1], 500.0f);
    EXPECT_NE(snd.FindLoop(c->loopMaquina), nullptr);
    EXPECT_NE(snd.FindLoop(c->loopCola), nullptr);
    EXPECT_NE(c->loopMaquina, c->loopCola);
    const int32_t loops[2] = {c->loopMaquina, c->loopCola};
    EXPECT_EQ(Pitidos(), 0);
    // The whistle sounds on the tick the engine is first 300 from the start, and only then.
    int tickPitido = 0;
    for (int tick = 1; tick <= 30 && c->enMarcha; tick++) {
        c->Update();
        EXPECT_FLOAT_EQ(vagon1.pos[0], tren.pos[0] - 100.0f) << tick;
        if (!tickPitido && Pitidos() == 1) tickPitido = tick;
        EXPECT_EQ(c->cuentaHumo, 5 - tick % 5) << tick;
    }
    EXPECT_EQ(tickPitido, 6);
    EXPECT_EQ(Pitidos(), 1);
    // It stops on the end point, 20 steps on, with its loops gone.
    EXPECT_EQ(c->enMarcha, 0);
    EXPECT_EQ(c->salir, 0);
    EXPECT_FLOAT_EQ(tren.pos[0], 1300.0f);
    EXPECT_FLOAT_EQ(vagon2.pos[0], 1100.0f);
    EXPECT_EQ(c->loopMaquina, 0);
    EXPECT_EQ(snd.FindLoop(loops[0]), nullptr);
    EXPECT_EQ(snd.FindLoop(loops[1]), nullptr);
    // The engine's motor tells the last step as its speed.
    EXPECT_FLOAT_EQ(motores[0].GetVelocidadMax(), 50.0f);
    for (int i = 0; i < 10; i++) c->Update();
    EXPECT_FLOAT_EQ(tren.pos[0], 1300.0f);
}

TEST_F(TrenPrueba, OtroEventoLoVuelveAEmpezarYVuelveAPitarUnaVez) {
    Crea();
    c->Mensaje(MSG_EVENTO_MISION, kEventoTren);
    c->Update();
    EXPECT_EQ(Corre(), 20);
    EXPECT_EQ(c->enMarcha, 0);
    EXPECT_EQ(Pitidos(), 1);
    // The first whistle ends; the sound layer lets a whistle sound once a mission, so it is reset.
    Mezcla();
    ReiniciaTablaTiposSonido();
    EXPECT_EQ(Pitidos(), 0);
    // An event during a run changes nothing; after the arrival it starts again from the start.
    c->Mensaje(MSG_EVENTO_MISION, kEventoTren);
    c->Update();
    EXPECT_EQ(c->enMarcha, 1);
    EXPECT_FLOAT_EQ(tren.pos[0], 300.0f);
    EXPECT_FLOAT_EQ(vagon1.pos[0], 200.0f);
    EXPECT_EQ(c->pitado, 0);
    c->Mensaje(MSG_EVENTO_MISION, kEventoTren);
    EXPECT_EQ(Corre(), 20);
    EXPECT_FLOAT_EQ(tren.pos[0], 1300.0f);
    EXPECT_EQ(Pitidos(), 1);
}

TEST_F(TrenPrueba, UnPasoQueRebasaElFinalLlegaAEl) {
    // 20 steps leave it 30 short; the next would pass the end point by 20.
    Crea("1330 500 0");
    c->Mensaje(MSG_EVENTO_MISION, kEventoTren);
    c->Update();
    EXPECT_EQ(Corre(), 21);
    EXPECT_FLOAT_EQ(tren.pos[0], 1330.0f);
    EXPECT_FLOAT_EQ(vagon1.pos[0], 1230.0f);
    EXPECT_FLOAT_EQ(vagon2.pos[0], 1130.0f);
    EXPECT_FLOAT_EQ(motores[0].GetVelocidadMax(), 30.0f);
}

TEST_F(TrenPrueba, ListaDeVagonesConMasDeCincoNombresQueFaltanYLargos) {
    const std::string largo(25, 'X');
    Crea("1300 500 0", "( VAGON1 NADIE VAGON2 D E F " + largo + " )", "( -100 -150 -200 -250 -300 -350 -400 )");
    // Past the fifth name nothing is read.
    EXPECT_EQ(c->numVagones, 5);
    EXPECT_STREQ(c->nombresVagones[4], "E");
    EXPECT_EQ(c->offsets[4], -300);
    // A name that finds no entity leaves that wagon out; the others keep their offsets.
    EXPECT_EQ(c->vagones[0], &vagon1);
    EXPECT_EQ(c->vagones[1], nullptr);
    EXPECT_EQ(c->vagones[2], &vagon2);
    c->Mensaje(MSG_EVENTO_MISION, kEventoTren);
    c->Update();
    EXPECT_FLOAT_EQ(vagon2.pos[0], 100.0f);
    c->Update();
    EXPECT_FLOAT_EQ(vagon2.pos[0], 150.0f);
    // A long name is cut to 19 characters.
    ComporMaquinaTren corto;
    ASSERT_EQ(corto.Init(Nodo(".VAGONES ( " + largo + " )")), 0);
    EXPECT_EQ(corto.numVagones, 1);
    EXPECT_EQ(std::string(corto.nombresVagones[0]), std::string(19, 'X'));
    // Without keys: no event, no speed, no wagons.
    ComporMaquinaTren vacio;
    ASSERT_EQ(vacio.Init(Nodo("")), 0);
    EXPECT_EQ(vacio.evento, 0);
    EXPECT_EQ(vacio.numVagones, 0);
    EXPECT_EQ(vacio.cuentaHumo, 5);
    EXPECT_EQ(vacio.velocidad[0], 0.0f);
    // Points and speeds that are no numbers leave a train that stands still and still saves.
    ComporMaquinaTren raro;
    ASSERT_EQ(raro.Init(Nodo(".POS_A ( 1e39 0 0 ) .POS_B ( -3e38 0 0 ) .POS_PITIDO ( 3e38 0 0 ) .VEL 5")), 0);
    EXPECT_EQ(raro.posA[0], 0.0f);
    EXPECT_EQ(raro.velocidad[0], 0.0f);
    EXPECT_GT(raro.distanciaPitido, 1e38f);
    ASSERT_EQ(raro.SetBicho(&tren), 0);
    const std::vector<uint8_t> bytes = GrabaBloque(raro);
    ComporMaquinaTren leido;
    EXPECT_EQ(leido.Serializa(0, Lector(bytes).get()), 0);
    raro.ClearBicho();
    leido.ClearBicho();
}

TEST_F(TrenPrueba, ElVagonEsPasivo) {
    std::unique_ptr<Compor, DestruyeComporRegistrado> v(RegistroCompor::Create("ComporVagonTren"));
    ASSERT_NE(dynamic_cast<ComporVagonTren*>(v.get()), nullptr);
    ASSERT_EQ(v->Init(Nodo(".VEL 9")), 0);
    EXPECT_TRUE(v->IsActivo());
    std::unique_ptr<Compor, DestruyeComporRegistrado> m(RegistroCompor::Create("ComporMaquinaTren"));
    EXPECT_NE(dynamic_cast<ComporMaquinaTren*>(m.get()), nullptr);
}

TEST_F(TrenPrueba, ElMotorRechazaUnSueloNoTransitableSinOlvidarElPasoAnterior) {
    MotorMaquinaTren& m = motores[0];
    EXPECT_EQ(m.tipoMotor, 12);
    EXPECT_EQ(tren.tipoMotor, 1u);
    tren.pos[0] = 100, tren.pos[1] = 500;
    m.Resincroniza();
    const float a[3] = {150, 520, 0};
    ASSERT_TRUE(m.SetDestinoB(via, a, 7, 1));
    EXPECT_FLOAT_EQ(m.GetVectorVelocidad()[0], 50.0f);
    EXPECT_FLOAT_EQ(m.GetVectorVelocidad()[1], 20.0f);
    EXPECT_EQ(tren.angulo, 7u);
    // Refused: the owner stays, and so do the step and the displacement.
    const float b[3] = {2500, 500, 0};
    EXPECT_FALSE(m.SetDestinoB(fuera, b, 9, 1));
    EXPECT_EQ(m.GetEstado(), Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.estadoTren, MotorMaquinaTren::FALLIDO);
    EXPECT_FLOAT_EQ(tren.pos[0], 150.0f);
    EXPECT_FLOAT_EQ(m.GetPaso()->pos[0], 150.0f);
    EXPECT_EQ(m.GetPaso()->poligono, via);
    EXPECT_FLOAT_EQ(m.GetVectorVelocidad()[0], 50.0f);
    // Unchecked, it goes anywhere; disabled, nowhere.
    EXPECT_TRUE(m.SetDestinoB(fuera, b, 9, 0));
    EXPECT_EQ(tren.poligono, fuera);
    EXPECT_FLOAT_EQ(m.GetVelocidadMax(), std::sqrt(2350.0f * 2350.0f + 20.0f * 20.0f));
    m.SetEstadoTren(MotorMaquinaTren::DESACTIVADO);
    EXPECT_FALSE(m.SetDestinoB(via, a, 0, 0));
    EXPECT_FLOAT_EQ(tren.pos[0], 2500.0f);
}

TEST_F(TrenPrueba, SoloLoParanCuerposMasPesados) {
    ColisionCilindro propio, ajeno;
    propio.Set(100.0f, 50.0f);
    ajeno.Set(80.0f, 30.0f);
    tren.volumen = &propio;
    vagon1.volumen = &ajeno;
    tren.tipoColision = 6;
    PasoMotor p;
    p.pos[0] = 1000, p.pos[1] = 500;
    p.poligono = via;
    vagon1.pos[0] = 1060, vagon1.pos[1] = 500;
    struct Caso {
        uint32_t clase;
        float x, z;
        bool choca;
    };
    const Caso casos[] = {
        {3, 1060, 0, true},    // heavier and touching
        {6, 1060, 0, false},   // as heavy
        {8, 1060, 0, false},   // lighter
        {3, 1200, 0, false},   // out of reach
        {3, 1060, 150, false}, // above the engine
        {3, 1060, -90, false}, // below it
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.clase * 1000 + int(k.x) + int(k.z));
        vagon1.tipoColision = k.clase;
        vagon1.pos[0] = k.x;
        vagon1.pos[2] = k.z;
        EXPECT_EQ(motores[0].TestColisionCon(&p, &vagon1), k.choca);
    }
    // Another sector's body never counts.
    vagon1.tipoColision = 3;
    vagon1.pos[0] = 1060, vagon1.pos[2] = 0;
    vagon1.poligono = nullptr;
    EXPECT_FALSE(motores[0].TestColisionCon(&p, &vagon1));
    vagon1.poligono = via;
    tren.volumen = nullptr;
    vagon1.volumen = nullptr;
}

TEST_F(TrenPrueba, ElMotorSeGuardaYRechazaUnEstadoFalso) {
    MotorMaquinaTren& m = motores[0];
    const float a[3] = {950, 500, 0};
    ASSERT_TRUE(m.SetDestinoB(via, a, 5, 1));
    std::vector<uint8_t> bytes = GrabaBloque(m);
    MotorMaquinaTren r;
    ASSERT_EQ(r.Serializa(0, Lector(bytes).get()), 0);
    EXPECT_EQ(r.dueno, &tren);
    EXPECT_EQ(r.tipoMotor, 12);
    EXPECT_EQ(r.GetPaso()->poligono, via);
    EXPECT_FLOAT_EQ(r.GetPaso()->pos[0], 950.0f);
    EXPECT_FLOAT_EQ(r.GetVectorVelocidad()[0], m.GetVectorVelocidad()[0]);
    ASSERT_NE(r.filtroPoligono, nullptr);
    EXPECT_TRUE(r.filtroPoligono(via));
    EXPECT_FALSE(r.filtroPoligono(fuera));
    // 3 is no state of the train's.
    m.estadoTren = 3;
    bytes = GrabaBloque(m);
    MotorMaquinaTren mal;
    EXPECT_EQ(mal.Serializa(0, Lector(bytes).get()), 1);
    EXPECT_EQ(mal.cargado, 0);
    m.estadoTren = MotorMaquinaTren::INACTIVO;
}

TEST_F(TrenPrueba, SeGuardaEnMarchaYSigueTrasCargar) {
    Crea();
    c->Mensaje(MSG_EVENTO_MISION, kEventoTren);
    for (int i = 0; i < 8; i++) c->Update();
    const std::vector<uint8_t> bytes = GrabaBloque(*c);
    // The block is 208 bytes; the first wagon's name follows it.
    ASSERT_GT(bytes.size(), kInicioBloqueTren + 212);
    int32_t largo = 0;
    std::memcpy(&largo, &bytes[kInicioBloqueTren + 208], 4);
    EXPECT_EQ(largo, 7);
    EXPECT_EQ(std::memcmp(&bytes[kInicioBloqueTren + 212], "VAGON1", 7), 0);
    float x = 0;
    std::memcpy(&x, &bytes[kInicioBloqueTren + 12], 4);
    EXPECT_FLOAT_EQ(x, 1300.0f);
    const int32_t viejos[2] = {c->loopMaquina, c->loopCola};
    c.reset();
    for (int32_t l : viejos) StopSonidoLoop(l);

    auto r = std::make_unique<ComporMaquinaTren>();
    ASSERT_EQ(r->Serializa(0, Lector(bytes).get()), 0);
    EXPECT_EQ(r->GetBicho(), &tren);
    EXPECT_EQ(r->enMarcha, 1);
    EXPECT_EQ(r->pitado, 1);
    EXPECT_EQ(r->tiempoEspera, 7);
    EXPECT_EQ(r->numVagones, 2);
    EXPECT_EQ(r->vagones[1], &vagon2);
    EXPECT_EQ(r->poligonoInicio, via);
    EXPECT_FLOAT_EQ(r->distanciaPitido, 300.0f);
    // The running sounds start again.
    EXPECT_NE(snd.FindLoop(r->loopMaquina), nullptr);
    EXPECT_NE(snd.FindLoop(r->loopCola), nullptr);
    c = std::move(r);
    EXPECT_EQ(Corre(), 13);
    EXPECT_FLOAT_EQ(tren.pos[0], 1300.0f);
    EXPECT_EQ(Pitidos(), 1);
}

TEST_F(TrenPrueba, UnBloqueDanadoNoSeCarga) {
    Crea();
    const std::vector<uint8_t> bueno = GrabaBloque(*c);
    struct Caso {
        const char* que;
        size_t offset;
        int32_t valor;
    };
    const Caso casos[] = {
        {"six wagons", 48, 6},
        {"negative wagons", 48, -1},
        {"running 2", 176, 2},
        {"smoke countdown 9", 184, 9},
        {"whistled 2", 196, 2},
        {"start x not a number", 0, 0x7FC00000},
        {"name without end", 52, 0x41414141},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        std::vector<uint8_t> bytes = bueno;
        if (std::strcmp(k.que, "name without end") == 0)
            std::memset(&bytes[kInicioBloqueTren + 52], 'A', 20);
        else if (std::strcmp(k.que, "whistled 2") == 0)
            bytes[kInicioBloqueTren + 196] = 2;
        else
            std::memcpy(&bytes[kInicioBloqueTren + k.offset], &k.valor, 4);
        ComporMaquinaTren r;
        EXPECT_EQ(r.Serializa(0, Lector(bytes).get()), 1);
        EXPECT_FALSE(r.IsActivo());
    }
    // Cut short in the wagons.
    std::vector<uint8_t> corto(bueno.begin(), bueno.begin() + long(kInicioBloqueTren + 210));
    ComporMaquinaTren r;
    EXPECT_EQ(r.Serializa(0, Lector(corto).get()), 1);
    EXPECT_FALSE(r.IsActivo());
}

namespace {
using HumoTrenPrueba = MundoEfectos;
} // namespace

TEST_F(HumoTrenPrueba, UnaBocanadaCadaCincoTicksDelanteYArriba) {
    // An engine standing in scenario 1 with nowhere to go: its motor-less steps still puff.
    Bicho maquina("MAQUINA");
    maquina.escenario = 1;
    maquina.pos[0] = 100, maquina.pos[1] = 200;
    ComporMaquinaTren c;
    ASSERT_EQ(c.Init(nullptr), 0);
    ASSERT_EQ(c.SetBicho(&maquina), 0);
    c.posB[1] = 1000;
    c.velocidad[1] = 4;
    c.enMarcha = 1;
    for (int tick = 1; tick <= 14; tick++) {
        c.Update();
        ASSERT_EQ(mundo.chuminadas.size(), size_t(tick / 5)) << tick;
    }
    auto* humo = dynamic_cast<HUMO*>(mundo.chuminadas[1]);
    ASSERT_NE(humo, nullptr);
    EXPECT_EQ(humo->escenario, 1);
    EXPECT_FLOAT_EQ(humo->pos.x, 100.0f);
    EXPECT_FLOAT_EQ(humo->pos.y, 320.0f);
    EXPECT_FLOAT_EQ(humo->pos.z, 126.0f);
    EXPECT_EQ(humo->valor1, 5);
    EXPECT_EQ(humo->flag, 1);
    EXPECT_EQ(humo->cuenta, 60);
    ASSERT_TRUE(humo->derivaOn);
    EXPECT_FLOAT_EQ(humo->deriva.y, 4.0f);
    c.ClearBicho();
}
