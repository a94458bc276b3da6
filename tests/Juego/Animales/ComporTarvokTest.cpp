// The squad dog: when it runs, how it answers the sit and go-to orders, a master that names
// nobody, and its saved block.
#include "PruebaAnimales.h"

#include "comun/StreamsGrabacion.h"

#include "Juego/Animales/ComporTarvok.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Motores/Motor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A motor whose orders run until the test ends them.
class TarvokMotorDoble : public Motor {
public:
    bool SetDestino(PoligonoSuelo*, const float*, uint32_t, int, int) override {
        ordenes++;
        estado = 1;
        return true;
    }
    int32_t ordenes = 0;
};

// The dog (ANIMAL1) on the land square at (100, 500); its master COMANDO (radius 10) elsewhere.
class TarvokPrueba : public PruebaAnimales {
protected:
    void SetUp() override {
        PruebaAnimales::SetUp();
        ASSERT_EQ(BuscadorCaminos::InitNodos(64), 0);
        animal.motor = &motor;
        animal.pos[0] = 100, animal.pos[1] = 500;
        // No sound manager here: the barks' preload fails, after every field is set.
        perro.Init(nullptr);
        std::strcpy(perro.tokenAmo, "COMANDO");
        ASSERT_EQ(perro.SetBicho(&animal), 0);
        ASSERT_NE(perro.GetPathTool(), nullptr);
    }
    void TearDown() override {
        perro.QuitaBicho();
        perro.Libera();
        animal.motor = nullptr;
        BuscadorCaminos::LiberaNodos();
        PruebaAnimales::TearDown();
    }
    // The first tick finds the master and does nothing else.
    void Resuelve() {
        perro.Update();
        ASSERT_EQ(perro.GetAmo(), &otro);
    }
    TarvokMotorDoble motor;
    ComporTarvok perro;
};

} // namespace

TEST_F(TarvokPrueba, ValoresPorDefectoYMarcas) {
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_ESPERA);
    EXPECT_EQ(perro.velAndar, 2.0f);
    EXPECT_EQ(perro.velCorrer, 5.5f);
    EXPECT_TRUE(animal.flagsA & 0x10);
    EXPECT_TRUE(motor.flags & 0x4);
    EXPECT_TRUE(animal.flagsEstado & 0x400000);
}

// The path to the master ends at the edge of its body (radius 10, one unit of margin): beyond 100
// units the master is far, beyond about 141 the dog runs.
TEST_F(TarvokPrueba, CorreSoloCuandoElCaminoPasaDeUnos141) {
    Resuelve();
    struct Caso {
        float distancia;
        bool lejos, corre;
    };
    for (const Caso& k : {Caso{90, false, false}, Caso{130, true, false}, Caso{150, true, false}, Caso{155, true, true},
                          Caso{400, true, true}}) {
        SCOPED_TRACE(k.distancia);
        otro.pos[0] = animal.pos[0] + k.distancia, otro.pos[1] = animal.pos[1];
        bool inalcanzable = true, lejos = false;
        perro.corre = 1;
        perro.Alcance(inalcanzable, lejos);
        EXPECT_FALSE(inalcanzable);
        EXPECT_EQ(lejos, k.lejos);
        EXPECT_EQ(perro.corre != 0, k.corre);
        EXPECT_EQ(perro.GetPathTool()->GetNumTramosRuta(), 0);
    }
    // Beyond the map's edge there is no leg: unreachable.
    otro.pos[0] = 1500;
    otro.poligono = agua;
    bool inalcanzable = false, lejos = false;
    perro.Alcance(inalcanzable, lejos);
    EXPECT_TRUE(inalcanzable);
    EXPECT_EQ(perro.corre, 0);
}

// A master that walked far off is followed; running when its path is long.
TEST_F(TarvokPrueba, SigueAlAmoQueSeAlejaYCorreSiEstaMuyLejos) {
    Resuelve();
    std::memcpy(perro.posAmo, otro.pos, sizeof perro.posAmo);
    otro.pos[0] = 700;
    perro.cuentaEspera = 10;
    perro.Update();
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_SIGUE);
    EXPECT_EQ(perro.corre, 1);
    EXPECT_EQ(perro.GetPathTool()->GetEstado(), PathTool::SIGUIENDO);
}

// A path its tool must plan again (a floor on it changed) is asked again toward the same target,
// not taken as a failure that sends the dog roaming.
TEST_F(TarvokPrueba, UnCaminoQueReplanificarSePideOtraVez) {
    Resuelve();
    std::memcpy(perro.posAmo, otro.pos, sizeof perro.posAmo);
    otro.pos[0] = 700;
    perro.cuentaEspera = 10;
    perro.Update();
    ASSERT_EQ(perro.GetEstado(), ComporTarvok::ETV_SIGUE);
    PathTool::AvisaTodos(animal.poligono);
    ASSERT_EQ(perro.GetPathTool()->GetEstado(), PathTool::REPLANIFICAR);
    perro.Update();
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_SIGUE);
    EXPECT_EQ(perro.GetPathTool()->GetEstado(), PathTool::SIGUIENDO);
    EXPECT_EQ(perro.corre, 1);
}

TEST_F(TarvokPrueba, LaOrdenDeSentarseSegunElEstado) {
    Resuelve();
    struct Caso {
        int32_t antes, despues;
    };
    for (const Caso& k : {Caso{0, 9}, Caso{1, 9}, Caso{3, 9}, Caso{5, 9}, Caso{6, 9}, Caso{7, 9}, Caso{10, 4},
                          Caso{2, 2}, Caso{4, 4}, Caso{8, 8}, Caso{9, 9}, Caso{11, 11}, Caso{12, 12}, Caso{13, 13}}) {
        SCOPED_TRACE(k.antes);
        perro.estado = k.antes;
        perro.Mensaje(ComporTarvok::kMensajeSentarse, 0);
        EXPECT_EQ(perro.GetEstado(), k.despues);
    }
    // Sitting on command, it stays down until told again; then it stands up and, its master where
    // it was, plays.
    std::memcpy(perro.posAmo, otro.pos, sizeof perro.posAmo);
    perro.estado = ComporTarvok::ETV_SENTADO_ORDEN;
    for (int i = 0; i < 20; i++) perro.Update();
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_SENTADO_ORDEN);
    perro.Mensaje(ComporTarvok::kMensajeSentarse, 0);
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_LEVANTANDOSE);
    perro.Update();
    perro.Update();
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_JUEGA);
}

// Sent somewhere while sitting, it stands up first and only then walks there; arrived, it stays.
TEST_F(TarvokPrueba, EnviadoSentadoSeLevantaAntesDeIr) {
    Resuelve();
    tercero.pos[0] = 300, tercero.pos[1] = 300;
    perro.estado = ComporTarvok::ETV_SENTADO;
    perro.Mensaje(ComporTarvok::kMensajeIrA, reinterpret_cast<intptr_t>(&tercero));
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_LEVANTA_PARA_IR);
    EXPECT_EQ(perro.GetEnviado(), &tercero);
    EXPECT_EQ(perro.GetPathTool()->GetEstado(), PathTool::PARADO);
    perro.Update();
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_LEVANTA_PARA_IR);
    perro.Update();
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_VA_A);
    EXPECT_EQ(perro.GetPathTool()->GetEstado(), PathTool::SIGUIENDO);
    // Standing, it goes at once; state 8 takes no order.
    perro.estado = ComporTarvok::ETV_ESPERA;
    perro.Mensaje(ComporTarvok::kMensajeIrA, reinterpret_cast<intptr_t>(&tercero));
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_VA_A);
    perro.estado = ComporTarvok::ETV_SIN_USO;
    perro.Mensaje(ComporTarvok::kMensajeIrA, reinterpret_cast<intptr_t>(&tercero));
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_SIN_USO);
}

// A master token that names nobody leaves the dog on its first step, said once.
TEST_F(TarvokPrueba, UnAmoQueNoExisteSeAvisaUnaVez) {
    std::strcpy(perro.tokenAmo, "NADIE");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; i++) perro.Update();
    const std::string salida = testing::internal::GetCapturedStderr();
    size_t avisos = 0;
    for (size_t i = salida.find("names no entity"); i != std::string::npos; i = salida.find("names no entity", i + 1))
        avisos++;
    EXPECT_EQ(avisos, 1u);
    EXPECT_EQ(perro.GetAmo(), nullptr);
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_ESPERA);
    // An order still starts a walk.
    perro.Mensaje(ComporTarvok::kMensajeIrA, reinterpret_cast<intptr_t>(&tercero));
    EXPECT_EQ(perro.GetEstado(), ComporTarvok::ETV_VA_A);
}

TEST_F(TarvokPrueba, ElBloqueGuardadoVuelveIgualYElDanadoSeRechaza) {
    Resuelve();
    tercero.pos[0] = 300;
    perro.Mensaje(ComporTarvok::kMensajeIrA, reinterpret_cast<intptr_t>(&tercero));
    ASSERT_EQ(perro.GetEstado(), ComporTarvok::ETV_VA_A);
    const std::vector<uint8_t> bytes = GrabaBloque(perro);
    {
        ComporTarvok copia;
        auto r = Lector(bytes);
        ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(copia.GetEstado(), ComporTarvok::ETV_VA_A);
        EXPECT_EQ(copia.GetAmo(), &otro);
        EXPECT_EQ(copia.GetEnviado(), &tercero);
        EXPECT_STREQ(copia.tokenAmo, "COMANDO");
        ASSERT_NE(copia.GetPathTool(), nullptr);
        EXPECT_EQ(GrabaBloque(copia), bytes);
        copia.QuitaBicho();
    }
    // Cut anywhere, the load fails and keeps no path tool.
    for (size_t largo = 0; largo < bytes.size(); largo += 7) {
        ComporTarvok x;
        auto r = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        EXPECT_EQ(x.Serializa(0, r.get()), 1) << largo;
        EXPECT_EQ(x.GetPathTool(), nullptr);
        EXPECT_FALSE(x.IsActivo());
    }
    // A master's name without its terminator.
    {
        std::vector<uint8_t> malo = bytes;
        const char nombre[] = "COMANDO";
        auto i = std::search(malo.begin(), malo.end(), nombre, nombre + sizeof nombre);
        ASSERT_NE(i, malo.end());
        std::fill(i, i + 32, uint8_t('A'));
        ComporTarvok x;
        auto r = Lector(malo);
        EXPECT_EQ(x.Serializa(0, r.get()), 1);
        EXPECT_EQ(x.GetPathTool(), nullptr);
    }
    // A state out of range.
    perro.estado = ComporTarvok::NUM_ESTADOS_TARVOK;
    const std::vector<uint8_t> fuera = GrabaBloque(perro);
    ComporTarvok x;
    auto r = Lector(fuera);
    EXPECT_EQ(x.Serializa(0, r.get()), 1);
    EXPECT_EQ(x.GetPathTool(), nullptr);
}
