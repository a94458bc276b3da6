// The path tool: its table, go-to requests (already there, height limit), one follower step per
// tick, re-planning when a polygon ahead changes, and its saved record.
#include "Juego/Caminos/PathTool.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/RefinadorCamino.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A motor whose orders run until the test ends them.
class MotorPrueba : public Motor {
public:
    bool SetDestino(PoligonoSuelo*, const float* pos, uint32_t, int, int) override {
        ordenes++;
        if (pos) std::memcpy(destino, pos, sizeof destino);
        estado = 1;
        return true;
    }
    int32_t ordenes = 0;
    float destino[3] = {};
};

const char* const kFila = R"(NOMBRE FILA
V 0 0
V 100 0
V 200 0
V 300 0
V 300 100
V 200 100
V 100 100
V 0 100
POLIGONO 0 1 6 7 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 1 2 5 6 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 2 3 4 5 ALTURA 0 FLAGS TRANSITABLE
)";

class PathToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(BuscadorCaminos::InitNodos(16), 0);
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        tabla = CargaFuenteSector(kFila);
        ASSERT_NE(tabla, nullptr);
        bicho.motor = &motor;
        bicho.bando = BANDO_ALIADO;
        bicho.tipoMotor = 1;
        bicho.poligono = P(0);
        bicho.pos[0] = 50, bicho.pos[1] = 50, bicho.pos[2] = 0;
        ASSERT_EQ(PathTool::Crea(&tool), 0);
        ASSERT_EQ(tool->Init(), 0);
        ASSERT_EQ(tool->SetBicho(&bicho), 0);
        SetContadorTicksCaminos(1);
    }
    void TearDown() override {
        PathTool::Destruye(&tool);
        PathTool::LiberaTabla();
        BuscadorCaminos::LiberaNodos();
    }
    PoligonoSuelo* P(int32_t i) { return tabla->GetSector(0)->GetPoligono(i); }
    int Pide(const float d[3], uint32_t opciones = 0) {
        return tool->PideCamino(P(2), d, 3.5f, TMOV_ALIADO, 0, opciones, 0.0f, 0);
    }

    std::unique_ptr<TablaSectores> tabla;
    MotorPrueba motor;
    Bicho bicho;
    PathTool* tool = nullptr;
};

} // namespace

TEST(PathToolTabla, CapacidadYHuecos) {
    ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
    std::vector<PathTool*> tools(PathTool::kCapacidadMision, nullptr);
    for (PathTool*& t : tools) ASSERT_EQ(PathTool::Crea(&t), 0);
    PathTool* otro = nullptr;
    EXPECT_EQ(PathTool::Crea(&otro), 1); // the 451st
    EXPECT_EQ(PathTool::GetVivo(PathTool::kCapacidadMision), nullptr);
    EXPECT_EQ(PathTool::GetVivo(-1), nullptr);
    // The last tool moves into a freed slot.
    PathTool* ultimo = tools.back();
    PathTool::Destruye(&tools[3]);
    EXPECT_EQ(tools[3], nullptr);
    EXPECT_EQ(PathTool::GetVivo(3), ultimo);
    EXPECT_EQ(ultimo->GetIndice(), 3);
    EXPECT_EQ(PathTool::GetNumVivos(), PathTool::kCapacidadMision - 1);
    EXPECT_EQ(PathTool::GetVivo(PathTool::kCapacidadMision - 1), nullptr);
    // A tool outside the table is left alone.
    PathTool suelto;
    PathTool* p = &suelto;
    PathTool::Destruye(&p);
    EXPECT_EQ(p, &suelto);
    for (PathTool*& t : tools) PathTool::Destruye(&t);
    EXPECT_EQ(PathTool::GetNumVivos(), 0);
    PathTool::LiberaTabla();
    EXPECT_EQ(PathTool::Crea(&otro), 1); // no table
}

TEST_F(PathToolTest, YaEstaAhi) {
    ASSERT_EQ(tool->PideCamino(P(0), bicho.pos, 3.5f, TMOV_ALIADO, 0, 0, 0.0f, 0), 0);
    EXPECT_EQ(tool->GetEstado(), PathTool::LLEGADO);
    EXPECT_EQ(motor.ordenes, 0);
}

TEST_F(PathToolTest, DesnivelDelDestino) {
    const float justo[3] = {250, 50, 50.0f}, pasado[3] = {250, 50, 50.01f};
    ASSERT_EQ(Pide(justo), 0);
    EXPECT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
    EXPECT_EQ(motor.ordenes, 1);
    EXPECT_EQ(Pide(pasado), 1);
    EXPECT_EQ(tool->GetEstado(), PathTool::FALLIDO);
    // In three dimensions the height is the search's business.
    EXPECT_EQ(Pide(pasado, FL_USA_MODO_3D), 0);
    // A point outside the polygon changes nothing.
    const float fuera[3] = {50, 50, 0};
    EXPECT_EQ(Pide(fuera), 1);
    EXPECT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
}

TEST_F(PathToolTest, UnPasoPorTick) {
    const float d[3] = {250, 50, 0};
    ASSERT_EQ(Pide(d), 0);
    tool->Actualiza();
    tool->Actualiza();
    EXPECT_EQ(tool->GetNumActualizaciones(), 1);
    SetContadorTicksCaminos(2);
    tool->Actualiza();
    EXPECT_EQ(tool->GetNumActualizaciones(), 2);
}

TEST_F(PathToolTest, SigueElTramoHastaLlegar) {
    const float d[3] = {250, 50, 0};
    ASSERT_EQ(Pide(d), 0);
    ASSERT_EQ(tool->GetTramo()->numSegmentos, 2u);
    // One order per entry, then the end point.
    for (int32_t tick = 2; tick < 4; tick++) {
        motor.estado = 2;
        SetContadorTicksCaminos(tick);
        tool->Actualiza();
    }
    EXPECT_EQ(motor.ordenes, 3);
    EXPECT_EQ(motor.destino[0], 250.0f);
    EXPECT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
    motor.estado = 2;
    SetContadorTicksCaminos(4);
    tool->Actualiza();
    EXPECT_EQ(tool->GetEstado(), PathTool::LLEGADO);
    // A failed motor order fails the way.
    ASSERT_EQ(Pide(d), 0);
    motor.estado = 3;
    SetContadorTicksCaminos(6);
    tool->Actualiza();
    EXPECT_EQ(tool->GetEstado(), PathTool::FALLIDO);
}

TEST_F(PathToolTest, UnPoligonoQueCambiaDelanteObligaAReplanificar) {
    const float d[3] = {250, 50, 0};
    ASSERT_EQ(Pide(d), 0);
    motor.estado = 2;
    SetContadorTicksCaminos(2);
    tool->Actualiza(); // now on its way to the third square
    ASSERT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
    // Behind: nothing. Other bits than the walkable one: nothing.
    PathTool::AvisaObjetoTodos(P(0), PoligonoSuelo::kTransitable);
    EXPECT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
    PathTool::AvisaObjetoTodos(P(2), PoligonoSuelo::kBloqueado);
    EXPECT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
    PathTool::AvisaObjetoTodos(P(2), PoligonoSuelo::kTransitable);
    EXPECT_EQ(tool->GetEstado(), PathTool::REPLANIFICAR);
    EXPECT_EQ(tool->GetTramo()->numSegmentos, 0u);
}

TEST_F(PathToolTest, GrabacionYCargasQueNoCaben) {
    PathTool* fuente = nullptr;
    ASSERT_EQ(PathTool::Crea(&fuente), 0);
    ASSERT_EQ(fuente->Init(), 0);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(fuente->Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    const int32_t indice = fuente->GetIndice();
    PathTool::Destruye(&fuente);
    {
        PathTool* cargado = new PathTool;
        auto l = Lector(bytes);
        ASSERT_EQ(cargado->Serializa(0, l.get()), 0);
        EXPECT_EQ(PathTool::GetVivo(indice), cargado);
        EXPECT_EQ(cargado->GetIndice(), indice);
        PathTool::Destruye(&cargado);
        EXPECT_EQ(cargado, nullptr);
    }
    // The slot index sits after the ready byte, the tag, four words' worth of fields and two marks.
    constexpr size_t kIndice = 1 + 4 + 4 + 4 + 4 + 4 + 2;
    struct Caso {
        const char* nombre;
        int32_t indice;
    };
    const Caso casos[] = {{"beyond the capacity", PathTool::kCapacidadMision}, {"negative", -1}, {"taken", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<uint8_t> b = bytes;
        std::memcpy(&b[kIndice], &c.indice, 4);
        PathTool cargado;
        auto l = Lector(b);
        const int32_t antes = PathTool::GetNumVivos();
        EXPECT_NE(cargado.Serializa(0, l.get()), 0);
        EXPECT_EQ(PathTool::GetNumVivos(), antes);
        EXPECT_NE(PathTool::GetVivo(c.indice), &cargado);
    }
    // A presence word other than 0 or 1.
    std::vector<uint8_t> b = bytes;
    b[kIndice + 4 + 1 + 4 + 4] = 7;
    PathTool cargado;
    auto l = Lector(b);
    EXPECT_NE(cargado.Serializa(0, l.get()), 0);
    EXPECT_EQ(PathTool::GetVivo(indice), nullptr);
}

TEST_F(PathToolTest, UnaPuertaDeTransferQueCambiaDelante) {
    // A leg whose second entry is the transfer door standing on the middle square.
    TramoCamino* t = tool->GetTramo();
    ASSERT_EQ(t->SetNumEntradas(3), 0);
    t->cabeza.objeto = P(0);
    t->segmentos[0].nodo.tipo = NODO_TRANSFER;
    t->segmentos[0].nodo.objeto = P(1);
    t->segmentos[1].nodo.objeto = P(2);
    Bicho puerta, otra;
    P(1)->puertaRegistrada = &puerta;
    tool->GetRefinador()->actual = 0;
    PathTool::AvisaCambioTodos(&otra);
    EXPECT_EQ(tool->GetEstado(), PathTool::PARADO);
    PathTool::AvisaCambioTodos(&puerta);
    EXPECT_EQ(tool->GetEstado(), PathTool::REPLANIFICAR);
    P(1)->puertaRegistrada = nullptr;
}

TEST_F(PathToolTest, SoloLineaRecta) {
    const float d[3] = {250, 50, 0};
    ASSERT_EQ(tool->PideCaminoEx(P(2), d, 3.5f, TMOV_ALIADO, 0, 0, 0.0f, 0, 1, 1), 0);
    EXPECT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
    EXPECT_EQ(tool->GetTramo()->recto, 1);
    EXPECT_EQ(tool->PideCaminoEx(nullptr, d, 3.5f, TMOV_ALIADO, 0, 0, 0.0f, 0, 1, 1), 1);
    EXPECT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
    // The last square closed: no straight line. Unmarked, the tool keeps its way.
    P(2)->flags &= ~PoligonoSuelo::kTransitable;
    EXPECT_EQ(tool->PideCaminoEx(P(2), d, 3.5f, TMOV_ALIADO, 0, 0, 0.0f, 0, 0, 1), 1);
    EXPECT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
    EXPECT_EQ(tool->PideCaminoEx(P(2), d, 3.5f, TMOV_ALIADO, 0, 0, 0.0f, 0, 1, 1), 1);
    EXPECT_EQ(tool->GetEstado(), PathTool::FALLIDO);
    P(2)->flags |= PoligonoSuelo::kTransitable;
}
