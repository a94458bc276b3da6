// The movement manager's saved block: the empty manager, a walking manager and a patrolling one
// saved, loaded and saved again byte for byte, and blocks that do not hold.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/MovimientoPatrullaje.h"
#include "Juego/UtilesCompor/PasosMovimiento.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for a real motor: it accepts any destination and leaves estado at ESTADO_EN_CURSO, so
// a manager given an order stays under way without anything having to move.
class MotorGrabado : public Motor {
public:
    bool SetDestino(PoligonoSuelo*, const float*, uint32_t, int, int) override {
        estado = ESTADO_EN_CURSO;
        return true;
    }
};

// Three 100 by 100 squares in a row along x, sharing edges 1-6 and 2-5. The points used by the
// tests fall one in each: (50, 50) in polygon 0, (120, 40) in polygon 1 and (250, 50) in polygon
// 2.
const char* const kFilaGrabada = R"(NOMBRE FILA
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

// The default route is the second of the two and is written in lower case, so a bank that simply
// took the first route, or compared names by case, would fail the patrol test.
const char* const kConPatrulla = "[ .PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO ronda .RUTAS (\n"
                                 "  [ .NOMBRE OTRA .TIPO JUMP .ESCALAS ( ( AGACHARSE ) ) ]\n"
                                 "  [ .NOMBRE RONDA .TIPO LOOP .ESCALAS ( ( AGACHARSE ) ( ESPERAR [ .TIEMPO 2 ] )\n"
                                 "    ( LEVANTARSE ) ) ] ) ] ] ]";

// Offsets in the block of a manager owned by "S1" with no passages.
constexpr size_t kCuentaPasos = 12;
constexpr size_t kPalabraEstado = 16;
constexpr size_t kTipoOrden = 20;

// Writes v low byte first over four bytes already there. The block keeps its length, so offsets
// worked out before a patch stay good after it: 0x7fffffff at 12 becomes ff ff ff 7f in bytes 12
// to 15.
void Pon32(std::vector<uint8_t>& b, size_t en, uint32_t v) {
    for (int i = 0; i < 4; i++) b[en + size_t(i)] = uint8_t(v >> (8 * i));
}

uint32_t Lee32(const std::vector<uint8_t>& b, size_t en) {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= uint32_t(b[en + size_t(i)]) << (8 * i);
    return v;
}

// Returns b.size() when the tag is not found, which is why callers compare the result with the
// size before reading there. Passing the last hit plus 4 as desde moves on to the next tag, since
// a tag is four bytes long.
size_t Busca(const std::vector<uint8_t>& b, const char* etiqueta, size_t desde = 0) {
    const auto it = std::search(b.begin() + long(desde), b.end(), etiqueta, etiqueta + 4);
    return size_t(it - b.begin());
}

// Where the patrol's presence word lies: right after the path tool's closing tag.
size_t PalabraPatrulla(const std::vector<uint8_t>& b) { return Busca(b, "PATH", Busca(b, "PATH") + 4) + 4; }

class GrabacionGestor : public PruebaNodosMsb {
protected:
    // The node pool and the path tool table must be ready before a manager is prepared or loaded,
    // and g_Mundo must point at a world that already has its sectors and noises. The world gets
    // plain pointers; the fixture keeps ownership.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_EQ(BuscadorCaminos::InitNodos(16), 0);
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        tabla = CargaFuenteSector(kFilaGrabada);
        ASSERT_NE(tabla, nullptr);
        mundo.tablaSectores = tabla.get();
        ruidos.Init();
        const float pos[3] = {50, 50, 0};
        // Two noises give the list places 0 and 1, so the tests can use 1 as the last index that
        // loads and 2 as the first that is refused.
        ruidos.AddRuidoRadio(4, 100.0f, pos, nullptr, nullptr);
        ruidos.AddRuidoRadio(4, 100.0f, pos, nullptr, nullptr);
        ruidos.Update();
        mundo.gestorRuidos = &ruidos;
        g_Mundo = &mundo;
        bicho.motor = &motor;
        bicho.tipoMotor = 1;
        bicho.poligono = P(0);
        bicho.pos[0] = 50, bicho.pos[1] = 50, bicho.pos[2] = 0;
        RegistraBichos(mundo, {&bicho});
        SetContadorTicksCaminos(1);
    }
    // The manager goes first because it holds a path tool from the table freed further down.
    // Managers local to a test are already gone by now, as its body has ended.
    void TearDown() override {
        gestor.reset();
        VaciaBichos(mundo);
        ruidos.QuitaTodos();
        g_Mundo = nullptr;
        PathTool::LiberaTabla();
        BuscadorCaminos::LiberaNodos();
        PruebaNodosMsb::TearDown();
    }
    PoligonoSuelo* P(int32_t i) { return tabla->GetSector(0)->GetPoligono(i); }
    // Can be called again within a test: the assignment destroys the previous manager before Init
    // runs on the new one.
    void Prepara(NodoMsb* nodo = nullptr) {
        gestor = std::make_unique<GestorMovimiento>();
        ASSERT_EQ(gestor->Init(nodo), 0);
        ASSERT_EQ(gestor->SetBicho(&bicho), 0);
    }
    // A manager walking to the far polygon.
    void Caminando() {
        Prepara();
        ASSERT_EQ(gestor->GoToPos(PosMundo{250, 50, 0, P(2)}, 3.5f, 1, 0, 0, GestorMovimiento::kTipoMovimientoDefecto,
                                  GestorMovimiento::kFlagsMovimientoDefecto),
                  0);
        ASSERT_EQ(gestor->GetEstado(), GestorMovimiento::EN_CURSO);
    }
    // Serializa works both ways, 1 to save and 0 to load, so it takes a manager that is not const
    // even though this call only writes.
    static std::vector<uint8_t> Graba(GestorMovimiento& g) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(g.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }
    // Loads into a new manager; the loaded one, null when the load failed cleanly.
    static std::unique_ptr<GestorMovimiento> Carga(const std::vector<uint8_t>& b, std::string* error = nullptr) {
        // The new manager gets neither Init nor SetBicho, so whatever it holds afterwards, its
        // owner included, has to come from the block and the current world. The checks on a failed
        // load sit here so that every bad block goes through them: the reader must carry an error
        // and the manager must be left empty.
        auto g = std::make_unique<GestorMovimiento>();
        auto l = Lector(b);
        if (g->Serializa(0, l.get()) == 0) return g;
        EXPECT_TRUE(l->HayError());
        if (error) *error = l->GetError();
        EXPECT_FALSE(g->IsListo());
        EXPECT_EQ(g->GetPathTool(), nullptr);
        EXPECT_EQ(g->GetPatrulla(), nullptr);
        return nullptr;
    }

    Mundo mundo;
    GestorRuidos ruidos;
    std::unique_ptr<TablaSectores> tabla;
    MotorGrabado motor;
    // The name's length is part of the block's layout. A longer or shorter one would shift
    // kCuentaPasos and the offsets after it, as well as those counted through the planner's owner.
    Bicho bicho{"S1"};
    std::unique_ptr<GestorMovimiento> gestor;
};

} // namespace

TEST_F(GrabacionGestor, SinPrepararGuardaUnByteYVaciaAlQueCarga) {
    GestorMovimiento vacio;
    EXPECT_EQ(Graba(vacio), std::vector<uint8_t>{0});
    // A set-up manager with a patrol loading that byte gives back its parts.
    Prepara(Nodo(kConPatrulla));
    // Confirms that there is a patrol and one live path tool to give back; without this the null
    // and zero checks after the load would prove nothing.
    ASSERT_NE(gestor->GetPatrulla(), nullptr);
    ASSERT_EQ(PathTool::GetNumVivos(), 1);
    auto l = Lector({0});
    EXPECT_EQ(gestor->Serializa(0, l.get()), 0);
    EXPECT_FALSE(gestor->IsListo());
    EXPECT_EQ(gestor->GetPathTool(), nullptr);
    EXPECT_EQ(gestor->GetPatrulla(), nullptr);
    EXPECT_EQ(PathTool::GetNumVivos(), 0);
    EXPECT_EQ(gestor->GetEstado(), GestorMovimiento::PARADO);
}

TEST_F(GrabacionGestor, CaminandoVuelveIgualByteAByte) {
    Caminando();
    // Both values are taken now because the manager is destroyed before the load they are compared
    // with.
    const uint32_t palabra = gestor->GetPalabraEstado();
    const int32_t indice = gestor->GetPathTool()->GetIndice();
    const std::vector<uint8_t> bytes = Graba(*gestor);
    ASSERT_GT(bytes.size(), 14u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(std::memcmp(&bytes[1], "GMOV", 4), 0);
    EXPECT_EQ(std::memcmp(&bytes[bytes.size() - 4], "GMOV", 4), 0);
    EXPECT_EQ(Lee32(bytes, kPalabraEstado), palabra);
    // After the path tool: no patrol (presence 0), no noise (-1), the planner bound to its owner.
    const size_t patrulla = PalabraPatrulla(bytes);
    // Covers the two words and the byte read next, at patrulla + 0, + 4 and + 8.
    ASSERT_LT(patrulla + 9, bytes.size());
    EXPECT_EQ(Lee32(bytes, patrulla), 0u);
    EXPECT_EQ(Lee32(bytes, patrulla + 4), 0xffffffffu);
    EXPECT_EQ(bytes[patrulla + 8], 1);
    // The path tool's presence word is 1, not an address.
    const size_t path = Busca(bytes, "PATH");
    ASSERT_LT(path, bytes.size());
    // The word starts five bytes before the tag: four of its own and one more byte in between.
    EXPECT_EQ(Lee32(bytes, path - 5), 1u);

    // Frees the path tool's place in the table, so the loaded tool can take the same index and
    // GetVivo can only find the loaded one there.
    gestor.reset();
    ASSERT_EQ(PathTool::GetNumVivos(), 0);
    std::unique_ptr<GestorMovimiento> cargado = Carga(bytes);
    ASSERT_NE(cargado, nullptr);
    EXPECT_TRUE(cargado->IsListo());
    EXPECT_EQ(cargado->GetPalabraEstado(), palabra);
    EXPECT_EQ(cargado->GetTipoOrden(), GestorMovimiento::ORDEN_IR_A_POS);
    EXPECT_STREQ(PasosMovimiento::GetPaso(cargado->GetPasoActual()).nombre, "EsperaPathTool");
    ASSERT_NE(cargado->GetPathTool(), nullptr);
    EXPECT_EQ(cargado->GetPathTool()->GetIndice(), indice);
    EXPECT_EQ(PathTool::GetVivo(indice), cargado->GetPathTool());
    EXPECT_EQ(cargado->bicho, &bicho);
    // Saving again also covers what has no check of its own: a saved value lost in the load would
    // show up as a different byte.
    EXPECT_EQ(Graba(*cargado), bytes);
    // It walks on.
    cargado->Update();
    EXPECT_EQ(cargado->GetEstado(), GestorMovimiento::EN_CURSO);
}

TEST_F(GrabacionGestor, PatrullaVuelveConSuBancoYSuCursor) {
    // A patrol node that yields no patrol does not make Init fail, as Prepara asserts 0; the
    // manager is simply left without one.
    Prepara(Nodo("[ .PATRULLAJE [ .NO_EXISTE 1 .RECPATRULLA [ ] ] ]"));
    EXPECT_EQ(gestor->GetPatrulla(), nullptr);
    Prepara(Nodo(kConPatrulla));
    ASSERT_TRUE(gestor->TienePatrulla());
    MovimientoPatrullaje* p = gestor->GetPatrulla();
    EXPECT_EQ(p->estado, MovimientoPatrullaje::SUSPENDIDA);
    EXPECT_EQ(p->gestor, gestor.get());
    EXPECT_EQ(p->bicho, &bicho);
    ASSERT_NE(p->cursor.ruta, nullptr);
    EXPECT_STREQ(p->cursor.ruta->nombre, "RONDA");
    // Two advances take the cursor off its starting place, so the loaded paso of 1 must come from
    // the block and not from a freshly set cursor.
    EXPECT_EQ(p->banco->AvanzaCursor(p->cursor), AVANCE_MOVIDO);
    EXPECT_EQ(p->banco->AvanzaCursor(p->cursor), AVANCE_MOVIDO);
    p->puntoRetorno = PosMundo{120, 40, 0, P(1)};

    const std::vector<uint8_t> bytes = Graba(*gestor);
    const size_t patr = Busca(bytes, "PATR");
    ASSERT_LT(patr, bytes.size());
    EXPECT_EQ(Lee32(bytes, patr - 5), 1u);
    EXPECT_LT(Busca(bytes, "PATR", patr + 4), bytes.size());

    gestor.reset();
    std::unique_ptr<GestorMovimiento> cargado = Carga(bytes);
    ASSERT_NE(cargado, nullptr);
    ASSERT_TRUE(cargado->TienePatrulla());
    MovimientoPatrullaje* q = cargado->GetPatrulla();
    // Pointers must be rebuilt for the new objects: the patrol points at the manager that loaded
    // it, and the cursor at a route inside its own loaded bank.
    EXPECT_EQ(q->gestor, cargado.get());
    EXPECT_EQ(q->bicho, &bicho);
    EXPECT_EQ(q->banco->GetNumRutas(), 2);
    ASSERT_NE(q->cursor.ruta, nullptr);
    EXPECT_EQ(q->cursor.ruta, q->banco->GetRuta(1));
    EXPECT_EQ(q->cursor.paso, 1);
    EXPECT_EQ(q->banco->GetRutaDefecto(), q->banco->GetRuta(1));
    EXPECT_EQ(q->puntoRetorno.poligono, P(1));
    EXPECT_EQ(Graba(*cargado), bytes);
}

TEST_F(GrabacionGestor, ElRuidoDePasosVuelveComoSuIndice) {
    Caminando();
    std::vector<uint8_t> bytes = Graba(*gestor);
    const size_t ruido = PalabraPatrulla(bytes) + 4;
    ASSERT_EQ(Lee32(bytes, ruido), 0xffffffffu);
    gestor.reset();
    Pon32(bytes, ruido, 1);
    std::unique_ptr<GestorMovimiento> cargado = Carga(bytes);
    ASSERT_NE(cargado, nullptr);
    // The index goes in as 1 and must come out as 1, which shows that the load kept the noise
    // rather than falling back to -1.
    EXPECT_EQ(Lee32(Graba(*cargado), ruido), 1u);
    cargado.reset();
    // A place past the world's noise list does not hold.
    Pon32(bytes, ruido, 2);
    std::string error;
    EXPECT_EQ(Carga(bytes, &error), nullptr);
    EXPECT_NE(error.find("noise"), std::string::npos) << error;
}

TEST_F(GrabacionGestor, BloquesQueNoCaben) {
    Caminando();
    const std::vector<uint8_t> bien = Graba(*gestor);
    gestor.reset();
    int32_t largo = 0;
    // largo receives the number of steps in this order's table, so valid steps run from 0 to largo
    // - 1.
    ASSERT_NE(PasosMovimiento::GetTabla(GestorMovimiento::ORDEN_IR_A_POS, &largo), nullptr);
    const uint32_t palabra = Lee32(bien, kPalabraEstado);
    struct Caso {
        const char* nombre;
        size_t en;
        uint32_t valor;
        const char* error;
    };
    const size_t path = Busca(bien, "PATH");
    const size_t patr = PalabraPatrulla(bien);
    // Each case spoils one word and names a piece of the expected message, so a block refused for
    // some other reason still fails the test. The step is the low byte of the state word, hence
    // the mask that keeps the upper bits. Planner offsets count from the patrol word: 4 + 4 + 1 +
    // 7 + 5 + 32 = 53 for the state, and 57 for the tool.
    const Caso casos[] = {
        {"passages past the stream", kCuentaPasos, 0x7fffffffu, "passage count"},
        {"negative passages", kCuentaPasos, 0xffffffffu, "passage count"},
        {"order kind 24", kTipoOrden, 24, "order kind"},
        {"order kind -1", kTipoOrden, 0xffffffffu, "order kind"},
        {"step past the table", kPalabraEstado, (palabra & ~0xffu) | uint32_t(largo), "step"},
        {"step 255", kPalabraEstado, palabra | 0xffu, "step"},
        {"path tool presence 2", path - 5, 2, "presence"},
        {"patrol presence 2", patr, 2, "presence"},
        {"noise past the list", patr + 4, 2, "noise"},
        // The planner: active byte, owner "S1" (7 bytes), no target (5), 32 bytes, state, tool.
        {"planner state 3", patr + 53, 3, "planner state"},
        {"planner with another tool", patr + 57, 5, "not its owner's"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<uint8_t> b = bien;
        Pon32(b, c.en, c.valor);
        std::string error;
        EXPECT_EQ(Carga(b, &error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(PathTool::GetNumVivos(), 0);
    }
    // The last step of the table (Nula) still loads.
    std::vector<uint8_t> ultimo = bien;
    Pon32(ultimo, kPalabraEstado, (palabra & ~0xffu) | uint32_t(largo - 1));
    // The loaded manager is a temporary that dies at the end of this statement, so its path tool
    // is gone before the loop below counts live ones.
    EXPECT_NE(Carga(ultimo), nullptr);
    // Every cut of the block fails and leaves no path tool behind.
    for (size_t n = 1; n < bien.size(); n++) {
        SCOPED_TRACE(n);
        // The first byte is 1 in every cut, so none can pass for the one-byte block of an empty
        // manager.
        EXPECT_EQ(Carga(std::vector<uint8_t>(bien.begin(), bien.begin() + long(n))), nullptr);
        // Stops at the first cut that leaves a tool alive, since the count would stay wrong for
        // all the later ones.
        ASSERT_EQ(PathTool::GetNumVivos(), 0);
    }
}
