// Network routes of vehicles driven through a recording motor: one-edge routes, orders that
// complete at once, pausing, failure, the table of live routes and the saved form.
#include "Juego/Caminos/RutaNodos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorRed.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"

#include "Juego/Geometria/SectoresFuente.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Records the rail orders and answers the order state it is given.
class MotorGrabador : public Motor {
public:
    int32_t GetEstado() override { return estadoOrden; }
    intptr_t CambiaRail(const ArgsMotor& a) override {
        const auto* nodo = reinterpret_cast<const NodoManiobras*>(a.v[1]);
        ordenes.push_back("rail " + std::to_string(a.v[0]) + " at " + std::to_string(nodo ? nodo->GetId() : -1));
        return 0;
    }
    intptr_t IrAPosicionRuta(const ArgsMotor& a) override {
        ordenes.push_back("end " + std::to_string(int(SecuenciaMotor::FloatDePalabra(a.v[0]) * 100 + 0.5f)));
        return 0;
    }
    void Stop() override { paradas++; }
    void Pausar() override { pausas++; }
    void Reanudar() override { reanudaciones++; }

    int32_t estadoOrden = ESTADO_EN_CURSO;
    std::vector<std::string> ordenes;
    int32_t paradas = 0, pausas = 0, reanudaciones = 0;
};

// Four nodes in a row on the harbour's quay, joined by three straight edges 100, 101, 102; the
// lorry stands on the first, a fifth of the way along, heading east.
class RutaNodosTest : public ::testing::Test {
protected:
    void SetUp() override {
        sectores = CargaFuenteSector(FuentePuerto());
        ASSERT_TRUE(sectores);
        muelle = sectores->GetSector(0)->GetPoligono(kMuelle);
        const float z = muelle->GetAlturaEn(10, 5);
        grafo = lista.AddGrafo(0);
        for (int32_t i = 0; i < 4; i++) grafo->AddNodo(i)->SetPos(10 + 10 * float(i), 5, z);
        const float este[2] = {10, 0};
        for (int32_t i = 0; i < 3; i++) grafo->AddTramo(100 + i, i, i + 1, este, este);
        mundo.grafosManiobras = &lista;
        mundo.tablaSectores = sectores.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(BuscadorRed::InitNodos(8), 0);
        ASSERT_EQ(RutaNodos::InitTabla(RutaNodos::kCapacidadMision), 0);
        camion.motor = &motor;
        camion.tramoRed = grafo->FindArista(100);
        camion.paramRed = 0.2f;
        camion.direccionRed = 1;
        camion.pos[0] = 12, camion.pos[1] = 5, camion.pos[2] = z;
        camion.poligono = muelle;
        ASSERT_EQ(RutaNodos::Crea(&ruta), 0);
        ASSERT_EQ(ruta->Init(), 0);
        ASSERT_EQ(ruta->SetBicho(&camion), 0);
    }
    void TearDown() override {
        RutaNodos::Destruye(&ruta);
        RutaNodos::LiberaTabla();
        BuscadorRed::LiberaNodos();
        camion.motor = nullptr;
        g_Mundo = anterior;
        mundo.grafosManiobras = nullptr;
        mundo.tablaSectores = nullptr;
    }
    std::vector<int32_t> Nodos() const {
        std::vector<int32_t> ids;
        for (const NodoManiobras* n : ruta->secuencia->nodos) ids.push_back(n ? n->GetId() : -1);
        return ids;
    }

    std::unique_ptr<TablaSectores> sectores;
    PoligonoSuelo* muelle = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    ListaGrafosManiobras lista;
    GrafoManiobras* grafo = nullptr;
    MotorGrabador motor;
    Bicho camion{"CAMION"};
    RutaNodos* ruta = nullptr;
};

TEST_F(RutaNodosTest, OneEdgeRouteEndsOnItsEdge) {
    ASSERT_EQ(ruta->CalculaRutaDesdeTramo(grafo->FindArista(100), 0.8f, 1.5f, 0), 0);
    EXPECT_EQ(ruta->secuencia->tramos, std::vector<int32_t>{100});
    EXPECT_EQ(Nodos(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(motor.ordenes, std::vector<std::string>{"end 80"});
    EXPECT_EQ(ruta->estado, 1);
    EXPECT_TRUE(ruta->enMovimiento);
    EXPECT_EQ(ruta->Avanza(), 1);
    motor.estadoOrden = Motor::ESTADO_HECHO;
    EXPECT_EQ(ruta->Avanza(), 2);
    EXPECT_FALSE(ruta->enMovimiento);

    // Not on any edge: nothing is planned.
    camion.tramoRed = nullptr;
    EXPECT_EQ(ruta->CalculaRutaDesdeTramo(grafo->FindArista(101), 0.5f, 1.0f, 0), 1);
    EXPECT_FALSE(ruta->enMovimiento);
    EXPECT_TRUE(ruta->secuencia->tramos.empty());
}

TEST_F(RutaNodosTest, OrdersDoneAtOnceRunToTheEndInsideTheStart) {
    motor.estadoOrden = Motor::ESTADO_HECHO;
    // Toward a point near the last edge's middle.
    const float punto[3] = {35, 6, 0};
    ASSERT_EQ(ruta->CalculaRuta(muelle, punto, 1.0f, 0), 0);
    EXPECT_EQ(ruta->secuencia->tramos, (std::vector<int32_t>{100, 101, 102}));
    EXPECT_EQ(Nodos(), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(motor.ordenes, (std::vector<std::string>{"rail 101 at 1", "rail 102 at 2", "end 50"}));
    EXPECT_EQ(ruta->estado, 2);
    EXPECT_EQ(ruta->Avanza(), 2);
    EXPECT_FALSE(ruta->enMovimiento);
}

TEST_F(RutaNodosTest, PauseOnceResumeOnceFailure) {
    ASSERT_EQ(ruta->CalculaRutaDesdeTramo(grafo->FindArista(102), 0.5f, 1.0f, 0), 0);
    ruta->Reanuda();
    EXPECT_EQ(motor.reanudaciones, 0) << "nothing to resume";
    ruta->Pausa();
    ruta->Pausa();
    EXPECT_EQ(motor.pausas, 1);
    EXPECT_EQ(ruta->ejecutor->resultado, SecuenciaMotor::PAUSADO);
    ruta->Reanuda();
    EXPECT_EQ(motor.reanudaciones, 1);
    motor.estadoOrden = Motor::ESTADO_FALLIDO;
    EXPECT_EQ(ruta->Avanza(), 4);
    EXPECT_FALSE(ruta->enMovimiento);
    ruta->Para();
    EXPECT_TRUE(ruta->secuencia->tramos.empty());
}

// A paused route planned anew, or stopped, gives its motor back first: the new route's orders do
// not go to a motor left paused, and the route is no longer marked paused.
TEST_F(RutaNodosTest, APausedRoutePlannedAnewResumesItsMotor) {
    ASSERT_EQ(ruta->CalculaRutaDesdeTramo(grafo->FindArista(101), 0.5f, 1.0f, 0), 0);
    ruta->Pausa();
    ASSERT_EQ(motor.pausas, 1);
    ASSERT_EQ(ruta->CalculaRutaDesdeTramo(grafo->FindArista(102), 0.5f, 1.0f, 0), 0);
    EXPECT_EQ(motor.reanudaciones, 1);
    EXPECT_FALSE(ruta->pausada);
    EXPECT_EQ(ruta->ejecutor->resultado, SecuenciaMotor::EN_CURSO);
    ruta->Pausa();
    ruta->Para();
    EXPECT_EQ(motor.reanudaciones, 2);
    EXPECT_FALSE(ruta->pausada);
    // A route that was not paused resumes nothing.
    ASSERT_EQ(ruta->CalculaRutaDesdeTramo(grafo->FindArista(101), 0.5f, 1.0f, 0), 0);
    ruta->Para();
    EXPECT_EQ(motor.reanudaciones, 2);
}

TEST_F(RutaNodosTest, TableHoldsTwentyAndSavedSlotsMustFit) {
    std::vector<RutaNodos*> otras(RutaNodos::kCapacidadMision - 1, nullptr);
    for (RutaNodos*& r : otras) ASSERT_EQ(RutaNodos::Crea(&r), 0);
    RutaNodos* sobra = nullptr;
    EXPECT_EQ(RutaNodos::Crea(&sobra), 1);
    for (RutaNodos*& r : otras) RutaNodos::Destruye(&r);
    EXPECT_EQ(RutaNodos::GetNumVivos(), 1);

    ASSERT_EQ(ruta->CalculaRutaDesdeTramo(grafo->FindArista(101), 0.5f, 1.0f, 0), 0);
    StreamGrabacionEscritura w(512, 512);
    ASSERT_EQ(ruta->Serializa(1, &w), 0);
    const std::vector<uint8_t> bien = BytesEscritos(w);
    // The same bytes load back into a route that comes back at the saved slot: it holds it already.
    {
        auto r = Lector(bien);
        ASSERT_EQ(ruta->Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(ruta->secuencia->tramos, (std::vector<int32_t>{100, 101}));
        EXPECT_EQ(ruta->ejecutor->dueno, nullptr) << "the lorry is not in this world";
        EXPECT_EQ(ruta->ejecutor->ruta, ruta->secuencia.get());
        EXPECT_EQ(RutaNodos::GetVivo(0), ruta);
    }
    // Slot 0 is taken by the live route; slot 20 lies outside the table.
    const size_t posIndice = bien.size() - 4 - 1 - 1;
    for (int32_t indice : {0, 20, -1}) {
        SCOPED_TRACE(indice);
        std::vector<uint8_t> d = bien;
        std::memcpy(&d[posIndice], &indice, 4);
        RutaNodos otra;
        auto r = Lector(d);
        EXPECT_EQ(otra.Serializa(0, r.get()), 1);
        EXPECT_TRUE(r->HayError());
        EXPECT_EQ(otra.listo, 0);
    }
}

TEST_F(RutaNodosTest, RunnerPastTheEndOrUnderTwoNodesEndsDone) {
    // A runner whose next node lies past the end, or whose route lost its nodes, ends with 2 on
    // the motor's next done order instead of waiting for ever.
    for (int caso = 0; caso < 2; caso++) {
        SCOPED_TRACE(caso);
        motor.estadoOrden = Motor::ESTADO_EN_CURSO;
        motor.ordenes.clear();
        ASSERT_EQ(ruta->CalculaRutaDesdeTramo(grafo->FindArista(102), 0.5f, 1.0f, 0), 0);
        ASSERT_EQ(motor.ordenes.size(), 1u);
        SecuenciaMotor* e = ruta->ejecutor.get();
        e->finalDado = 0;
        if (caso == 0)
            e->siguiente = 7;
        else
            ruta->secuencia->nodos.resize(1);
        motor.estadoOrden = Motor::ESTADO_HECHO;
        EXPECT_EQ(ruta->Avanza(), SecuenciaMotor::HECHO);
        EXPECT_FALSE(e->enMarcha);
        EXPECT_EQ(motor.ordenes.size(), 1u) << "nothing more was ordered";
        // Started again in that state, the start ends at once too.
        e->siguiente = 7;
        EXPECT_EQ(e->Start(), SecuenciaMotor::HECHO);
    }
}

} // namespace
