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
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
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

const char* const kFilaHerramienta = R"(NOMBRE FILA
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
        tabla = CargaFuenteSector(Mapa());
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
    virtual const char* Mapa() const { return kFilaHerramienta; }
    PoligonoSuelo* P(int32_t i) { return tabla->GetSector(0)->GetPoligono(i); }
    int Pide(const float d[3], uint32_t opciones = 0) {
        return tool->PideCamino(P(2), d, 3.5f, TMOV_ALIADO, 0, opciones, 0.0f, 0);
    }

    std::unique_ptr<TablaSectores> tabla;
    MotorPrueba motor;
    Bicho bicho;
    PathTool* tool = nullptr;
};

// Bytes of a null floor-polygon reference and of a null entity reference.
size_t TamanoRefPoligono() {
    StreamGrabacionEscritura w(16, 16);
    PoligonoSuelo* p = nullptr;
    SerializaRefSectorImpl(1, p, &w);
    return size_t(w.GetTamano());
}

size_t TamanoRefBicho() {
    StreamGrabacionEscritura w(16, 16);
    Bicho* b = nullptr;
    SerializaRefBicho(1, b, &w);
    return size_t(w.GetTamano());
}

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
    // The slot index sits after the ready byte, the tag, the request and route fields (the route
    // start a position and a polygon reference), the route start argument and two marks.
    const size_t kIndice = 1 + 4 + 4 + 4 + 2 + 4 + 3 + 4 + 12 + 12 + TamanoRefPoligono() + 4 + 2;
    struct Caso {
        const char* nombre;
        int32_t indice;
    };
    const Caso casos[] = {{"beyond the capacity", PathTool::kCapacidadMision}, {"negative", -1}};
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
    // A copy loaded while the tool of its saved slot lives takes a free slot, keeps the saved
    // index as its name in saves and leaves the other tool where it was.
    {
        std::vector<uint8_t> b = bytes;
        const int32_t ocupado = 0;
        std::memcpy(&b[kIndice], &ocupado, 4);
        PathTool* copia = new PathTool;
        auto l = Lector(b);
        ASSERT_EQ(copia->Serializa(0, l.get()), 0) << l->GetError();
        EXPECT_EQ(PathTool::GetVivo(0), tool);
        EXPECT_EQ(tool->GetIndice(), 0);
        EXPECT_EQ(copia->GetIndice(), 1);
        EXPECT_EQ(PathTool::GetVivo(1), copia);
        EXPECT_EQ(copia->GetIndiceGrabado(), 0);
        StreamGrabacionEscritura w2(64, 64);
        ASSERT_EQ(copia->Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), b);
        PathTool::Destruye(&copia);
        EXPECT_EQ(PathTool::GetNumVivos(), 1);
        EXPECT_EQ(PathTool::GetVivo(0), tool);
        EXPECT_EQ(tool->GetIndiceGrabado(), 0);
    }
    // With every slot held, such a copy fails and registers nothing.
    {
        std::vector<PathTool*> resto(PathTool::kCapacidadMision - 1, nullptr);
        for (PathTool*& t : resto) ASSERT_EQ(PathTool::Crea(&t), 0);
        std::vector<uint8_t> b = bytes;
        const int32_t ocupado = 5;
        std::memcpy(&b[kIndice], &ocupado, 4);
        PathTool copia;
        auto l = Lector(b);
        EXPECT_NE(copia.Serializa(0, l.get()), 0);
        EXPECT_EQ(PathTool::GetNumVivos(), PathTool::kCapacidadMision);
        EXPECT_EQ(copia.GetIndice(), -1);
        for (PathTool*& t : resto) PathTool::Destruye(&t);
        EXPECT_EQ(PathTool::GetVivo(0), tool);
    }
    // Tools come back at their saved slots in any order: one beyond the count is still found and
    // freed.
    {
        std::vector<uint8_t> b = bytes;
        const int32_t lejano = 7;
        std::memcpy(&b[kIndice], &lejano, 4);
        PathTool* cargado = new PathTool;
        auto l = Lector(b);
        ASSERT_EQ(cargado->Serializa(0, l.get()), 0);
        EXPECT_EQ(PathTool::GetNumVivos(), 2);
        PathTool::Destruye(&cargado);
        EXPECT_EQ(cargado, nullptr);
        EXPECT_EQ(PathTool::GetNumVivos(), 1);
        EXPECT_EQ(PathTool::GetVivo(0), tool);
    }
    // A presence word other than 0 or 1.
    std::vector<uint8_t> b = bytes;
    b[kIndice + 4 + 1 + 1 + 4 + 4] = 7;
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

TEST_F(PathToolTest, UnaEscalaQueCambiaDelante) {
    // A leg whose second entry climbs the ladder placed across the first square's first edge.
    TramoCamino* t = tool->GetTramo();
    ASSERT_EQ(t->SetNumEntradas(3), 0);
    t->cabeza.objeto = P(0);
    t->segmentos[0].nodo.tipo = NODO_ESCALA_ARISTA;
    t->segmentos[0].nodo.objeto = P(0);
    t->segmentos[0].nodo.indice = 0;
    t->segmentos[1].nodo.objeto = P(1);
    Bicho escala, otra;
    P(0)->GetArista(0)->escala = &escala;
    tool->GetRefinador()->actual = 2; // already past it
    PathTool::AvisaPuertaTodos(&escala);
    EXPECT_EQ(tool->GetEstado(), PathTool::PARADO);
    tool->GetRefinador()->actual = 0;
    PathTool::AvisaPuertaTodos(&otra);
    PathTool::AvisaPuertaTodos(nullptr);
    EXPECT_EQ(tool->GetEstado(), PathTool::PARADO);
    // A ladder entry with an edge index the polygon lacks refers to nothing.
    t->segmentos[0].nodo.indice = 99;
    PathTool::AvisaPuertaTodos(&escala);
    EXPECT_EQ(tool->GetEstado(), PathTool::PARADO);
    t->segmentos[0].nodo.indice = 0;
    PathTool::AvisaPuertaTodos(&escala);
    EXPECT_EQ(tool->GetEstado(), PathTool::REPLANIFICAR);
    P(0)->GetArista(0)->escala = nullptr;
}

TEST_F(PathToolTest, ReiniciaFrenaYLosDatosDelTramo) {
    EXPECT_EQ(tool->GetPoligonoDestino(), nullptr);
    EXPECT_EQ(tool->GetPuntoDestino(), nullptr);
    EXPECT_EQ(tool->GetLongitudTramo(), -1.0f);
    EXPECT_EQ(tool->GetEstadoRefinador(), 0);
    const float d[3] = {250, 50, 0};
    ASSERT_EQ(Pide(d), 0);
    ASSERT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
    EXPECT_EQ(tool->GetPoligonoDestino(), P(2));
    ASSERT_NE(tool->GetPuntoDestino(), nullptr);
    EXPECT_EQ(tool->GetPuntoDestino()[0], 250.0f);
    EXPECT_GT(tool->GetLongitudTramo(), 0.0f);
    // Braking keeps the state at following until the motor's order ends; the leg is gone.
    tool->Reinicia();
    EXPECT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
    EXPECT_EQ(tool->GetPoligonoDestino(), nullptr);
    EXPECT_EQ(tool->GetTramo()->numSegmentos, 0u);
}

TEST_F(PathToolTest, RutaEligeElTramoMasCorto) {
    const float lejos[3] = {250, 50, 0}, cerca[3] = {150, 50, 0}, alto[3] = {150, 50, 80};
    int32_t indice = -1;
    // Without route mode nothing is appended.
    EXPECT_EQ(tool->AddTramo(P(2), lejos), 1);
    EXPECT_EQ(tool->GetNumTramosRuta(), 0);
    ASSERT_EQ(tool->IniciaRuta(TMOV_ALIADO, 3.5f, 0, 0, 0.0f, 0), 0);
    EXPECT_EQ(tool->AddTramo(P(2), lejos), 0);
    EXPECT_EQ(tool->AddTramo(P(1), alto), 1); // too far above the floor: an empty entry
    EXPECT_EQ(tool->AddTramo(P(1), cerca), 0);
    EXPECT_EQ(tool->AddTramo(P(1), cerca), 0);
    EXPECT_EQ(tool->GetNumTramosRuta(), 4);
    EXPECT_EQ(tool->GetTramoActual(1, &indice), nullptr);
    TramoCamino* t = tool->GetTramoActual(0, &indice);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(indice, 2); // counting the empty entry; the first of two equals
    EXPECT_EQ(t->poligonoFin, P(1));
    tool->VaciaTramos();
    EXPECT_EQ(tool->GetNumTramosRuta(), 0);
    EXPECT_EQ(tool->AddTramo(P(2), lejos), 1);
    // The query moved nobody.
    EXPECT_EQ(motor.ordenes, 0);
}

TEST_F(PathToolTest, RutaSaleDelVolumenDeOtroOcupante) {
    // A comrade of radius 12 stands at (45, 50): the owner at (50, 50) is inside his volume. The
    // owner stands in his own volume too, which moves nothing.
    ColisionCilindro cuerpo, propio;
    ASSERT_EQ(cuerpo.Set(60, 12), 0);
    ASSERT_EQ(propio.Set(60, 12), 0);
    Bicho otro;
    otro.pos[0] = 45, otro.pos[1] = 50;
    otro.volumen = &cuerpo;
    otro.escenario = bicho.escenario = P(0)->GetSector()->GetIndice();
    bicho.volumen = &propio;
    Ocupante o, yo;
    o.SetBicho(&otro);
    yo.SetBicho(&bicho);
    P(0)->ocupantes = {yo, o};
    P(0)->flags |= PoligonoSuelo::kConOcupantes;
    const float destino[3] = {250, 50, 0};
    struct Caso {
        const char* nombre;
        float x, y, inicio;
    };
    const Caso casos[] = {
        {"inside him: out along the line from his axis", 50, 50, 57.1f},
        {"on his axis: out along x", 45, 50, 57.1f},
        {"outside him: where he stands", 30, 50, 30.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bicho.pos[0] = c.x, bicho.pos[1] = c.y;
        ASSERT_EQ(tool->IniciaRuta(TMOV_ALIADO, 3.5f, 0, 0, 0.0f, 0), 0);
        ASSERT_EQ(tool->AddTramo(P(2), destino), 0);
        TramoCamino* t = tool->GetTramoActual(0, nullptr);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->inicio[0], c.inicio, 1e-3);
        EXPECT_FLOAT_EQ(t->inicio[1], 50);
        EXPECT_EQ(t->cabeza.objeto, P(0));
        EXPECT_NEAR(t->GetLongitud(), 250 - c.inicio, 1e-3);
        tool->VaciaTramos();
    }
    // Moved out across the square's border, the start is found on the square beyond.
    otro.pos[0] = 95;
    bicho.pos[0] = 98;
    ASSERT_EQ(tool->IniciaRuta(TMOV_ALIADO, 3.5f, 0, 0, 0.0f, 0), 0);
    ASSERT_EQ(tool->AddTramo(P(2), destino), 0);
    TramoCamino* t = tool->GetTramoActual(0, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_NEAR(t->inicio[0], 107.1f, 1e-3);
    EXPECT_EQ(t->cabeza.objeto, P(1));
    tool->VaciaTramos();
    // The route start itself stays where the owner stood, and nobody moved.
    EXPECT_EQ(bicho.pos[0], 98.0f);
    EXPECT_EQ(motor.ordenes, 0);
    P(0)->ocupantes.clear();
    P(0)->flags &= ~PoligonoSuelo::kConOcupantes;
    bicho.volumen = nullptr;
}

namespace {

// Two rows of three squares; the bottom middle one is closed, so the bottom row's far square is
// reached round through the top row.
const char* const kDosFilas = R"(NOMBRE DOSFILAS
V 0 0
V 100 0
V 200 0
V 300 0
V 0 100
V 100 100
V 200 100
V 300 100
V 0 200
V 100 200
V 200 200
V 300 200
POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 1 2 6 5 ALTURA 0
POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 4 5 9 8 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 5 6 10 9 ALTURA 0 FLAGS TRANSITABLE
POLIGONO 6 7 11 10 ALTURA 0 FLAGS TRANSITABLE
)";

class PathToolRutaTest : public PathToolTest {
protected:
    const char* Mapa() const override { return kDosFilas; }
    PosMundo En(float x, float y) {
        PosMundo p{x, y, 0, tabla->GetSector(0)->FindPoligono(x, y)};
        return p;
    }
};

} // namespace

TEST_F(PathToolRutaTest, EligeUnExtremo) {
    struct Caso {
        const char* nombre;
        float a[2], b[2];
        int resultado;
        int32_t elegido;
    };
    const Caso casos[] = {
        // Both in straight sight, the second nearer.
        {"near by a straight line", {250, 150}, {50, 150}, 0, 1},
        // Equally far: the second end is the near one.
        {"tie", {50, 80}, {80, 50}, 0, 1},
        // The near end lies behind the closed square, the far one in straight sight.
        {"far by a straight line", {250, 50}, {50, 190}, 0, 1},
        // Neither in sight: the far end is found no dearer than the near one.
        {"far by search", {250, 50}, {250, 150}, 0, 1},
        // The near end lies on the closed square: only the far one is found.
        {"near unreachable", {150, 50}, {250, 50}, 0, 1},
        {"neither", {150, 50}, {150, 40}, 1, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const PosMundo extremos[2] = {En(c.a[0], c.a[1]), En(c.b[0], c.b[1])};
        int32_t elegido = -1;
        EXPECT_EQ(tool->PideCaminoRuta(TMOV_ALIADO, 0, extremos, &elegido), c.resultado);
        EXPECT_EQ(elegido, c.elegido);
    }
    // The far search found the far end no dearer than the near one.
    EXPECT_EQ(motor.ordenes, 0);
    EXPECT_EQ(bicho.pos[0], 50.0f);
    // Missing pieces.
    PosMundo extremos[2] = {En(250, 150), En(50, 150)};
    EXPECT_EQ(tool->PideCaminoRuta(TMOV_ALIADO, 0, extremos, nullptr), 1);
    extremos[1].poligono = nullptr;
    int32_t elegido = -1;
    EXPECT_EQ(tool->PideCaminoRuta(TMOV_ALIADO, 0, extremos, &elegido), 1);
    EXPECT_EQ(tool->PideCaminoRuta(TMOV_ALIADO, 0, nullptr, &elegido), 1);
    EXPECT_EQ(elegido, -1);
}

TEST_F(PathToolRutaTest, ElLejanoMasCaroNoSeElige) {
    // Near: the bottom right square round the closed one; far: the top right square is nearer by
    // path, so it wins; with the far one beyond the near one along the way, the near one stays.
    int32_t elegido = -1;
    const PosMundo masCaro[2] = {En(210, 110), En(250, 10)};
    ASSERT_EQ(tool->PideCaminoRuta(TMOV_ALIADO, 0, masCaro, &elegido), 0);
    EXPECT_EQ(elegido, 0);
    EXPECT_GT(tool->GetResultadoRuta(0)->coste, 0.0f);
    EXPECT_EQ(tool->GetResultadoRuta(2), nullptr);
}

TEST_F(PathToolRutaTest, SaleDeLaZonaDeUnaPuerta) {
    // A door whose round zone holds the owner, standing on the owner's square.
    Bicho puerta("PUERTA");
    ColisionCilindro zona;
    zona.Set(20, 20);
    puerta.volumen = &zona;
    puerta.pos[0] = 60, puerta.pos[1] = 50;
    puerta.escenario = bicho.escenario = tabla->GetSector(0)->GetIndice();
    Ocupante o;
    o.SetBicho(&puerta);
    P(0)->ocupantes.push_back(o);
    P(0)->flags |= PoligonoSuelo::kConOcupantes;
    const float d[3] = {250, 150, 0};
    auto pide = [&]() { return tool->PideCamino(P(5), d, 3.5f, TMOV_ALIADO, 0, 0, 0.0f, 0); };
    ASSERT_EQ(pide(), 0);
    // Out of the zone on the side away from the door, onto the same square.
    EXPECT_NEAR(bicho.pos[0], 60 - 20 - 0.2f, 1e-3);
    EXPECT_EQ(bicho.pos[1], 50.0f);
    EXPECT_EQ(bicho.poligono, P(0));
    EXPECT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
    // A door at the map's border: the way out lies off the map, the request is refused untouched.
    tool->Para();
    puerta.pos[0] = 5;
    bicho.pos[0] = 3;
    EXPECT_EQ(pide(), 1);
    EXPECT_EQ(bicho.pos[0], 3.0f);
    EXPECT_EQ(tool->GetEstado(), PathTool::PARADO);
    P(0)->ocupantes.clear();
    P(0)->flags &= ~PoligonoSuelo::kConOcupantes;
    puerta.volumen = nullptr;
}

// The owner never stands in his own way: a target inside his own volume (a ladder's end a step
// away) is a route candidate and a destination; inside someone else's volume it is neither.
TEST_F(PathToolRutaTest, ElPropioVolumenNoOcupaElDestino) {
    ColisionCilindro suyo, ajeno;
    suyo.Set(20, 20);
    ajeno.Set(10, 20);
    bicho.volumen = &suyo;
    Bicho otro("OTRO");
    otro.volumen = &ajeno;
    otro.pos[0] = 80, otro.pos[1] = 80;
    otro.escenario = bicho.escenario = tabla->GetSector(0)->GetIndice();
    Ocupante propio, segundo;
    propio.SetBicho(&bicho);
    segundo.SetBicho(&otro);
    P(0)->ocupantes = {propio, segundo};
    P(0)->flags |= PoligonoSuelo::kConOcupantes;
    const float cerca[3] = {62, 50, 0}, ajena[3] = {82, 80, 0};
    ASSERT_EQ(tool->IniciaRuta(TMOV_ALIADO, 3.5f, 0, 0, 0.0f, 0), 0);
    EXPECT_EQ(tool->AddTramo(P(0), cerca), 0);
    EXPECT_EQ(tool->AddTramo(P(0), ajena), 1);
    int32_t indice = -1;
    EXPECT_NE(tool->GetTramoActual(0, &indice), nullptr);
    EXPECT_EQ(indice, 0);
    tool->VaciaTramos();
    EXPECT_EQ(tool->PideCamino(P(0), ajena, 3.5f, TMOV_ALIADO, 0, 0, 0.0f, 0), 1);
    EXPECT_EQ(tool->PideCamino(P(0), cerca, 3.5f, TMOV_ALIADO, 0, 0, 0.0f, 0), 0);
    tool->Para();
    P(0)->ocupantes.clear();
    P(0)->flags &= ~PoligonoSuelo::kConOcupantes;
    bicho.volumen = nullptr;
}

TEST_F(PathToolRutaTest, GrabaLaRutaYLasConsultas) {
    // Route candidates, one of them unreachable, and both query results.
    ASSERT_EQ(tool->IniciaRuta(TMOV_ALIADO, 3.5f, 1, 0, 2.0f, 0), 0);
    const float lejos[3] = {250, 50, 0}, cerrado[3] = {150, 50, 0};
    ASSERT_EQ(tool->AddTramo(P(2), lejos), 0);
    ASSERT_EQ(tool->AddTramo(P(1), cerrado), 1);
    const PosMundo extremos[2] = {En(250, 50), En(250, 150)};
    int32_t elegido = -1;
    ASSERT_EQ(tool->PideCaminoRuta(TMOV_ALIADO, 0, extremos, &elegido), 0);
    // References are looked up in the world; the owner has no name to be found by.
    Mundo mundo;
    mundo.tablaSectores = tabla.get();
    g_Mundo = &mundo;
    struct Restaura {
        ~Restaura() { g_Mundo = nullptr; }
    } restaura;
    tool->GetRefinador()->dueno = nullptr;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(tool->Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    const float longitud = tool->GetTramoActual(0, nullptr)->GetLongitud();
    const float costes[2] = {tool->GetResultadoRuta(0)->coste, tool->GetResultadoRuta(1)->coste};
    PathTool* otro = nullptr;
    ASSERT_EQ(PathTool::Crea(&otro), 0);
    const int32_t indice = tool->GetIndice();
    PathTool::Destruye(&tool);
    {
        auto l = Lector(bytes);
        ASSERT_EQ(otro->Serializa(0, l.get()), 0) << l->GetError();
    }
    // Saved again (before anything measures the legs), the same bytes.
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro->Serializa(1, &w2), 0);
    const std::vector<uint8_t> b2 = BytesEscritos(w2);
    size_t k = 0;
    while (k < b2.size() && k < bytes.size() && b2[k] == bytes[k]) k++;
    EXPECT_EQ(k, bytes.size());
    EXPECT_EQ(PathTool::GetVivo(indice), otro);
    ASSERT_EQ(otro->GetNumTramosRuta(), 2);
    int32_t i = -1;
    TramoCamino* t = otro->GetTramoActual(0, &i);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(t->GetLongitud(), longitud);
    EXPECT_EQ(otro->GetResultadoRuta(0)->coste, costes[0]);
    EXPECT_EQ(otro->GetResultadoRuta(1)->coste, costes[1]);
    tool = otro;

    // Damaged route data fails the load and leaves no tool registered. The leg count sits where a
    // save without legs has its closing tag, less the count itself.
    tool->VaciaTramos();
    StreamGrabacionEscritura w3(64, 64);
    ASSERT_EQ(tool->Serializa(1, &w3), 0);
    const size_t kCuenta = size_t(w3.GetTamano()) - 8;
    const size_t kIndice = 1 + 4 + 4 + 4 + 2 + 4 + 3 + 4 + 12 + 12 + TamanoRefPoligono() + 4 + 2;
    const size_t kPartes = kIndice + 4 + 1 + 1 + 4 + 4;
    struct Caso {
        const char* nombre;
        size_t offset;
        uint32_t valor;
    };
    const Caso casos[] = {
        {"result presence word", kPartes, 2},        {"state", 1 + 4, 9},
        {"movement kind", 1 + 4 + 4, 0x7fffffff},    {"leg count beyond the save", kCuenta, 0x7fffffff},
        {"negative leg count", kCuenta, 0xffffffff}, {"leg presence word", kCuenta + 4, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<uint8_t> b = bytes;
        const int32_t libre = PathTool::GetNumVivos(); // the next free slot
        std::memcpy(&b[kIndice], &libre, 4);
        std::memcpy(&b[c.offset], &c.valor, 4);
        PathTool cargado;
        auto l = Lector(b);
        const int32_t antes = PathTool::GetNumVivos();
        EXPECT_NE(cargado.Serializa(0, l.get()), 0);
        EXPECT_EQ(PathTool::GetNumVivos(), antes);
        EXPECT_EQ(PathTool::GetVivo(libre), nullptr);
    }
    // The undamaged copy loads into the free slot.
    std::vector<uint8_t> b = bytes;
    const int32_t libre = PathTool::GetNumVivos();
    std::memcpy(&b[kIndice], &libre, 4);
    auto l = Lector(b);
    PathTool* cargado = new PathTool;
    ASSERT_EQ(cargado->Serializa(0, l.get()), 0);
    PathTool::Destruye(&cargado);
}

TEST(RefinadorCaminoGrabacion, BloquesFijosYCuentasComprobadas) {
    RefinadorCamino r;
    ASSERT_EQ(r.SetBicho(nullptr), 0);
    r.estado = RefinadorCamino::SIGUIENDO;
    r.velocidad = 3.5f;
    r.siguiente = 2;
    r.tipoPostura = 3;
    r.modo3D = 1;
    r.fasePuerta = 2;
    r.perfil = {0, 0, 100, -5, 200, -10};
    r.indiceObjetivoPerfil = 2;
    r.indicePerfil = 1;
    r.puntoLejos[2] = 7;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(r.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // The head, 52 and 2 bytes, 56 bytes, the profile, its indices, two edge references (a polygon
    // reference and an index each), 48 bytes and the door.
    const size_t kCabeza = 1 + 4 + 1 + 1 + TamanoRefBicho();
    const size_t kPerfil = kCabeza + 52 + 2 + 56;
    EXPECT_EQ(bytes.size(), kPerfil + 4 + 4 + 3 * 8 + 8 + 2 * (TamanoRefPoligono() + 4) + 48 + TamanoRefBicho());
    {
        RefinadorCamino c;
        auto l = Lector(bytes);
        ASSERT_EQ(c.Serializa(0, l.get()), 0);
        EXPECT_EQ(c.GetNumPerfil(), 3u);
        EXPECT_EQ(c.tipoPostura, 3);
        EXPECT_EQ(c.puntoLejos[2], 7.0f);
        StreamGrabacionEscritura w2(64, 64);
        ASSERT_EQ(c.Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), bytes);
    }
    struct Caso {
        const char* nombre;
        size_t offset;
        uint32_t valor;
    };
    const Caso casos[] = {
        {"state", 1, 5},
        {"door step", kCabeza + 48, 6},
        {"negative door step", kCabeza + 48, 0xffffffff},
        {"profile beyond the save", kPerfil, 100000},
        {"profile presence word", kPerfil + 4, 2},
        {"profile size without profile", kPerfil + 4, 0},
        {"profile index outside", kPerfil + 8 + 24 + 4, 4},
        {"profile target outside", kPerfil + 8 + 24, 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<uint8_t> b = bytes;
        std::memcpy(&b[c.offset], &c.valor, 4);
        RefinadorCamino cargado;
        auto l = Lector(b);
        EXPECT_NE(cargado.Serializa(0, l.get()), 0);
        EXPECT_EQ(cargado.listo, 0);
        EXPECT_EQ(cargado.GetNumPerfil(), 0u);
    }
}
TEST_F(PathToolRutaTest, UnaLineaRectaFallidaNoCierraLaBusqueda) {
    // No straight line round the closed square; the search that follows still finds the way.
    ResetContadoresCaminos();
    const float d[3] = {250, 50, 0};
    EXPECT_EQ(tool->PideCaminoEx(P(2), d, 3.5f, TMOV_ALIADO, 0, 0, 0.0f, 0, 1, 1), 1);
    EXPECT_EQ(BuscadorCaminos::GetNumTrazas(), 0);
    EXPECT_EQ(Pide(d), 0);
    EXPECT_EQ(tool->GetEstado(), PathTool::SIGUIENDO);
}

TEST_F(PathToolTest, LosAvisosDelMapaLleganALasHerramientas) {
    // With no other notices set, a moved floor ahead and a flag change reach the path tools.
    SetAvisosCaminos(nullptr);
    GestorActivaciones activaciones;
    ASSERT_EQ(activaciones.Init(), 0);
    const float d[3] = {250, 50, 0};
    ASSERT_EQ(Pide(d), 0);
    activaciones.AvisaCambioPoligono(P(2));
    EXPECT_EQ(tool->GetEstado(), PathTool::REPLANIFICAR);
    ASSERT_EQ(Pide(d), 0);
    activaciones.ClearFlags(P(1), PoligonoSuelo::kTransitable);
    EXPECT_EQ(tool->GetEstado(), PathTool::REPLANIFICAR);
    activaciones.SetFlags(P(1), PoligonoSuelo::kTransitable);
    // A transfer door and a ladder through the same road.
    TramoCamino* t = tool->GetTramo();
    ASSERT_EQ(t->SetNumEntradas(3), 0);
    t->cabeza.objeto = P(0);
    t->segmentos[0].nodo.tipo = NODO_TRANSFER;
    t->segmentos[0].nodo.objeto = P(1);
    t->segmentos[1].nodo.objeto = P(2);
    Bicho puerta;
    P(1)->puertaRegistrada = &puerta;
    tool->GetRefinador()->actual = 0;
    GetAvisosCaminos().AvisaCambioTodos(&puerta);
    EXPECT_EQ(tool->GetEstado(), PathTool::REPLANIFICAR);
    P(1)->puertaRegistrada = nullptr;
}

TEST_F(PathToolTest, UnTramoSinSegmentosDaUnaOrden) {
    // Another point of the owner's own square: the end point alone, then arrival.
    const float d[3] = {80, 20, 0};
    ASSERT_EQ(tool->PideCamino(P(0), d, 3.5f, TMOV_ALIADO, 0, 0, 0.0f, 0), 0);
    EXPECT_EQ(tool->GetTramo()->numSegmentos, 0u);
    EXPECT_EQ(motor.ordenes, 1);
    EXPECT_EQ(motor.destino[0], 80.0f);
    motor.estado = 2;
    SetContadorTicksCaminos(2);
    tool->Actualiza();
    EXPECT_EQ(tool->GetEstado(), PathTool::LLEGADO);
    EXPECT_EQ(motor.ordenes, 1);
}

TEST_F(PathToolTest, ElRefinadorReservaLasPuertasDeTransferUnaAUna) {
    // A leg through two transfer doors: the first is held from the start, the second once the
    // first one's entry is reached; without object use nothing is held.
    Bicho puertaA, puertaB;
    PoligonoSuelo* conPuerta[2] = {P(1), P(2)};
    conPuerta[0]->puertaRegistrada = &puertaA;
    conPuerta[1]->puertaRegistrada = &puertaB;
    for (uint32_t modo : {0x8u, 0x18u}) {
        SCOPED_TRACE(modo);
        TramoCamino t;
        ASSERT_EQ(t.Reset(), 0);
        ASSERT_EQ(t.SetNumEntradas(4), 0);
        t.cabeza.objeto = P(0);
        t.segmentos[0].nodo.tipo = NODO_TRANSFER;
        t.segmentos[0].nodo.objeto = P(1);
        t.segmentos[1].nodo.tipo = NODO_TRANSFER;
        t.segmentos[1].nodo.objeto = P(2);
        t.segmentos[2].nodo.objeto = P(2);
        RefinadorCamino r;
        ASSERT_EQ(r.SetBicho(&bicho), 0);
        r.SetTramo(&t);
        EXPECT_EQ(r.transfersPendientes, 2);
        motor.estado = 0;
        r.Inicia(0, modo);
        ASSERT_EQ(r.estado, RefinadorCamino::SIGUIENDO);
        const bool usa = !(modo & 0x10);
        EXPECT_EQ(bicho.GetObjetoEnUso(), usa ? &puertaA : nullptr);
        motor.estado = 2;
        r.Actualiza();
        EXPECT_EQ(bicho.GetObjetoEnUso(), usa ? &puertaB : nullptr);
        EXPECT_EQ(r.transfersPendientes, usa ? 0 : 2);
        bicho.ClearObjetoEnUso();
    }
    conPuerta[0]->puertaRegistrada = conPuerta[1]->puertaRegistrada = nullptr;
}

TEST(RefinadorCaminoPerfil, LaLineaDeProfundidadVaAlPuntoMasAltoVisto) {
    // Start at -10, points at -40 and -20, end at -30, 100 apart: from the start the line aims at
    // the pair seen highest (the second point), then on from there to the end.
    TramoCamino t;
    ASSERT_EQ(t.SetNumEntradas(3), 0);
    ASSERT_EQ(t.numSegmentos, 2u);
    const float inicio[3] = {0, 0, -10}, fin[3] = {300, 0, -30};
    std::memcpy(t.inicio, inicio, sizeof inicio);
    std::memcpy(t.fin, fin, sizeof fin);
    const float puntos[2][3] = {{100, 0, -40}, {200, 0, -20}};
    for (uint32_t i = 0; i < 2; i++) std::memcpy(t.segmentos[i].punto, puntos[i], sizeof puntos[i]);
    RefinadorCamino r;
    ASSERT_EQ(r.SetBicho(nullptr), 0);
    r.SetTramo(&t);
    ASSERT_TRUE(r.ConstruyePerfil());
    EXPECT_EQ(r.perfil, (std::vector<float>{0, -10, 100, -40, 200, -20, 300, -30}));
    r.modo3D = 1;
    r.LineaProfundidad(0);
    EXPECT_EQ(r.indiceObjetivoPerfil, 2u);
    struct Caso {
        int32_t indice;
        float altura;
    } casos[] = {{0, -10}, {1, -15}, {2, -20}, {3, -25}, {7, -25}};
    for (const Caso& c : casos) {
        r.indicePerfil = c.indice;
        EXPECT_FLOAT_EQ(r.AlturaPerfil(), c.altura) << c.indice;
    }
    r.LineaProfundidad(2);
    EXPECT_EQ(r.indiceObjetivoPerfil, 3u);
    r.indicePerfil = 3;
    EXPECT_FLOAT_EQ(r.AlturaPerfil(), -30);
    // At the last pair the line stays; outside three-dimensional mode the height is 0.
    r.LineaProfundidad(3);
    EXPECT_EQ(r.indiceObjetivoPerfil, 3u);
    EXPECT_FLOAT_EQ(r.AlturaPerfil(), -30);
    r.modo3D = 0;
    EXPECT_FLOAT_EQ(r.AlturaPerfil(), 0);
    // Two points one above the other: the line rises straight (slope 1000).
    const float alto[3] = {100, 0, 50};
    std::memcpy(t.segmentos[1].punto, puntos[0], sizeof puntos[0]);
    std::memcpy(t.fin, alto, sizeof alto);
    ASSERT_TRUE(r.ConstruyePerfil());
    r.LineaProfundidad(2);
    EXPECT_FLOAT_EQ(r.lineaProfundidad[2], 1000);
}
