// The watcher: fixed and endless sweeps, the look-around sequences, turns toward a point, the
// downed owner and the saved form with its range checks.
#include "Juego/UtilesCompor/Vigilador.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

int32_t EnGrados(uint32_t a) { return int32_t(std::lround(double(int32_t(a)) * 360.0 / 4294967296.0)); }
uint32_t Binario(int32_t g) { return uint32_t(int64_t(double(g) * 4294967296.0 / 360.0)); }

// A manager that keeps the turns asked for and reports the state it is given.
class GestorGiros : public GestorMovimiento {
public:
    int Ordena(const OrdenMovimiento& o) override {
        giros.push_back(o.angulo);
        tipos.push_back(o.tipo);
        return 0;
    }
    int32_t GetEstado() const override { return dado; }
    void Stop() override { dado = PARADO; }
    int32_t dado = PARADO;
    std::vector<uint32_t> giros;
    std::vector<int32_t> tipos;
};

class VigiladorPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 4}, {1, 0, 4}}), 0);
        bicho.poligono = Poligono(0);
        bicho.escenario = 0;
        vista.tipo = 1;
        bicho.vista = &vista;
        ASSERT_EQ(v.Init(nullptr), 0);
        v.SetBicho(&bicho);
        v.SetGestorMovimiento(&gestor);
    }
    void TearDown() override { bicho.vista = nullptr; }
    PoligonoSuelo* Poligono(int32_t sector) { return tabla.GetSector(sector)->GetPoligono(0); }

    TablaSectores tabla;
    VistaTriangular vista;
    Bicho bicho{"SOLDADO"};
    GestorGiros gestor;
    Vigilador v;
};

TEST_F(VigiladorPrueba, BarridoFijoDosVecesSostieneNueveTicksEnCadaLado) {
    EXPECT_TRUE(vista.IsActiva());
    v.MirarFijo(2);
    EXPECT_TRUE(v.IsOcupado());
    std::vector<int32_t> cabezas;
    for (int i = 0; i < 60 && v.GetEstado() == Vigilador::BARRIDO_FIJO; i++) {
        v.Update();
        cabezas.push_back(EnGrados(v.cabeza));
    }
    EXPECT_EQ(v.GetEstado(), Vigilador::FIN_BARRIDO_FIJO);
    EXPECT_EQ(v.GetClaseEstado(), 1);
    EXPECT_EQ(v.cabeza, 0u);
    // Runs of equal head angles: out in 12-degree steps, a hold of 9 at each end, back to 0.
    std::vector<std::pair<int32_t, int>> tramos;
    for (int32_t c : cabezas) {
        if (!tramos.empty() && tramos.back().first == c)
            tramos.back().second++;
        else
            tramos.push_back({c, 1});
    }
    const std::vector<std::pair<int32_t, int>> esperados = {
        {12, 1},  {24, 1},  {36, 1},  {48, 1},  {60, 9},  {48, 1},  {36, 1},  {24, 1},  {12, 1},  {0, 1},
        {-12, 1}, {-24, 1}, {-36, 1}, {-48, 1}, {-60, 9}, {-48, 1}, {-36, 1}, {-24, 1}, {-12, 1}, {0, 1}};
    EXPECT_EQ(tramos, esperados);
}

TEST_F(VigiladorPrueba, BarrerEntreIgualNoReiniciaElBarrido) {
    v.Barrer();
    EXPECT_EQ(v.GetEstado(), Vigilador::BARRIDO);
    for (int i = 0; i < 20; i++) v.Update();
    // Out to +45 in 3-degree steps, then back.
    EXPECT_EQ(EnGrados(v.cabeza), 45 - 3 * 5);
    const uint32_t cabeza = v.cabeza, objetivo = v.anguloObjetivo;
    const int32_t paso = v.paso;
    v.Barrer();
    v.BarrerEntre(Binario(45), 0u - Binario(45), int32_t(Binario(3)));
    EXPECT_EQ(v.cabeza, cabeza);
    EXPECT_EQ(v.anguloObjetivo, objetivo);
    EXPECT_EQ(v.paso, paso);
    // Other limits restart it, toward B since the head is on the positive side.
    v.BarrerEntre(Binario(30), 0u - Binario(30), int32_t(Binario(3)));
    EXPECT_EQ(EnGrados(v.anguloObjetivo), -30);
    EXPECT_EQ(EnGrados(uint32_t(v.paso)), -3);
}

TEST_F(VigiladorPrueba, MirarAlrededorSinSalidasEsperaNueveTicks) {
    v.Alertar();
    EXPECT_EQ(v.salidas, 0u); // no sector lines clear in the test polygon
    EXPECT_EQ(v.GetEstado(), Vigilador::ALERTA);
    for (int i = 0; i < 10; i++) v.Update();
    EXPECT_EQ(v.GetEstado(), Vigilador::ALERTA);
    v.Update();
    EXPECT_EQ(v.GetEstado(), Vigilador::FIN_ALERTA);
    EXPECT_TRUE(gestor.giros.empty());
}

TEST_F(VigiladorPrueba, MirarAlrededorConTodasLasSalidasCorreLaSecuenciaQuince) {
    v.Alertar();
    v.salidas = 15;
    gestor.dado = GestorMovimiento::HECHO;
    int ticks = 0;
    while (v.GetEstado() == Vigilador::ALERTA && ticks < 200) {
        v.Update();
        ticks++;
    }
    EXPECT_EQ(v.GetEstado(), Vigilador::FIN_ALERTA);
    // Turn 90; sweep 2; turn 180; sweep 2.
    EXPECT_EQ(gestor.giros, (std::vector<uint32_t>{Binario(90), Binario(180)}));
    EXPECT_EQ(gestor.tipos, (std::vector<int32_t>{GestorMovimiento::GIRA_DELTA, GestorMovimiento::GIRA_DELTA}));
    EXPECT_EQ(v.cabeza, 0u);
    EXPECT_GT(ticks, 40);
}

TEST_F(VigiladorPrueba, MirarPosEnOtroEscenarioYGiroFallido) {
    PosMundo fuera{50, 0, 0, Poligono(1)};
    v.MirarPos(fuera, 0);
    EXPECT_EQ(v.GetEstado(), Vigilador::POS_INALCANZABLE);
    EXPECT_EQ(v.GetClaseEstado(), 2);
    EXPECT_TRUE(gestor.giros.empty());

    // A point straight to the owner's left: the head and the body turn 90 degrees.
    PosMundo izquierda{0, 40, 0, Poligono(0)};
    v.MirarPos(izquierda, 0);
    EXPECT_EQ(v.GetEstado(), Vigilador::GIRANDO_A_POS);
    EXPECT_EQ(gestor.giros, std::vector<uint32_t>{Binario(90)});
    EXPECT_EQ(EnGrados(v.cabeza), 90);
    gestor.dado = GestorMovimiento::EN_CURSO;
    v.Update();
    EXPECT_EQ(v.GetEstado(), Vigilador::GIRANDO_A_POS);
    gestor.dado = GestorMovimiento::FALLIDO;
    v.Update();
    EXPECT_EQ(v.GetEstado(), Vigilador::POS_INALCANZABLE);
    v.MirarPos(izquierda, 0);
    gestor.dado = GestorMovimiento::HECHO;
    v.Update();
    EXPECT_EQ(v.GetEstado(), Vigilador::MIRANDO_POS);
    // The head output is clamped to 90 degrees and becomes the vision's heading.
    uint32_t dir = 0;
    vista.GetDireccion(dir);
    EXPECT_EQ(EnGrados(dir), 90);

    // Paused, the head is centred and still output.
    v.Pausar();
    v.Update();
    vista.GetDireccion(dir);
    EXPECT_EQ(dir, 0u);
    v.Reanudar();
    v.ResetVista();
    EXPECT_EQ(v.GetEstado(), Vigilador::NORMAL);
}

TEST_F(VigiladorPrueba, DuenoCaidoApagaLaVistaAlSiguienteTick) {
    v.MirarFijo(3);
    vista.percibidos.resize(2);
    bicho.flagsEstado |= 0x20;
    v.Update();
    EXPECT_EQ(v.GetEstado(), Vigilador::NORMAL);
    EXPECT_FALSE(vista.IsActiva());
    EXPECT_TRUE(vista.percibidos.empty());
    // Detener does the same from any state, and stops the manager.
    bicho.flagsEstado = 0;
    v.SetBicho(&bicho);
    EXPECT_TRUE(vista.IsActiva());
    v.Barrer();
    gestor.dado = GestorMovimiento::EN_CURSO;
    v.Detener();
    EXPECT_EQ(gestor.dado, GestorMovimiento::PARADO);
    EXPECT_FALSE(vista.IsActiva());
    EXPECT_EQ(v.GetEstado(), Vigilador::NORMAL);
}

TEST_F(VigiladorPrueba, BloqueGuardadoIdaYVueltaYValoresFueraDeRango) {
    Vigilador w;
    ASSERT_EQ(w.Init(nullptr), 0);
    w.MirarFijo(2);
    w.datos.longLarga = 900.0f;
    for (int i = 0; i < 7; i++) w.Update();
    StreamGrabacionEscritura e(64, 64);
    ASSERT_EQ(w.Serializa(1, &e), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(e);
    {
        Vigilador r;
        auto l = Lector(bytes);
        ASSERT_EQ(r.Serializa(0, l.get()), 0);
        EXPECT_EQ(r.cargado, 1);
        EXPECT_EQ(r.GetEstado(), Vigilador::BARRIDO_FIJO);
        EXPECT_EQ(r.cabeza, w.cabeza);
        EXPECT_EQ(r.cuenta, w.cuenta);
        EXPECT_EQ(r.datos.longLarga, 900.0f);
        EXPECT_EQ(r.datos.maxBarrido, w.datos.maxBarrido);
    }
    // The state block is the last 46 bytes: state, ..., sequence step at 32, free directions at 36.
    const size_t bloque = bytes.size() - 46;
    struct Caso {
        size_t desplazamiento;
        uint32_t valor;
    };
    const Caso casos[] = {{0, 2}, {0, 18}, {0, 0xFFFFFFFFu}, {32, 5}, {32, 0x80000007u}, {36, 16}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.desplazamiento << " " << c.valor);
        std::vector<uint8_t> malos = bytes;
        for (int k = 0; k < 4; k++) malos[bloque + c.desplazamiento + size_t(k)] = uint8_t(c.valor >> (8 * k));
        Vigilador r;
        auto l = Lector(malos);
        EXPECT_EQ(r.Serializa(0, l.get()), 1);
        EXPECT_EQ(r.cargado, 0);
        EXPECT_TRUE(l->HayError());
    }
    // Cut short anywhere, the load fails.
    for (size_t n : {size_t(0), size_t(1), bytes.size() / 2, bytes.size() - 1}) {
        Vigilador r;
        auto l = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        EXPECT_NE(r.Serializa(0, l.get()), 0) << n;
    }
}

} // namespace
