// A walker on a level grid whose path turns round the open end of a wall (a body without girth,
// so the leg touches the wall's corner): it follows the leg round the corner and arrives, there
// and back.
#include "ConstructorDatos/EscritorSectores.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Geometria/SectoresFuente.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ten by ten squares of side 30, with the wall laid across row 5.
constexpr int32_t kLado = 10;
constexpr float kCasilla = 30;
constexpr int32_t kFilaMuro = 5;

struct CasoEsquina {
    const char* nombre;
    int32_t hueco; // open squares at the wall's east end
    // Each pair is column, then row.
    int32_t desde[2], hasta[2];
};

// Builds the grid in memory, closes the wall's squares and joins a walker, its motor and a path
// tool. The members' order matters: tabla is declared first and destroyed last, so the polygon the
// walker points to outlives it.
class EsquinaMuro : public ::testing::TestWithParam<CasoEsquina> {
protected:
    void SetUp() override {
        FuenteSector f = FuenteSectorRejilla(kLado, kLado, kCasilla);
        for (PoligonoFuente& p : f.poligonos) p.c = 0;
        std::vector<uint8_t> datos;
        std::string error;
        ASSERT_TRUE(EscribeSector(f, datos, error)) << error;
        tabla = CargaBytesSector(datos, "REJILLA.SEC");
        ASSERT_NE(tabla, nullptr);
        ASSERT_EQ(BuscadorCaminos::InitNodos(2 * kLado * kLado), 0);
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // The wall is closed from the west: an opening of 1 blocks columns 0 to 8, and an opening
        // of 3 blocks columns 0 to 6.
        for (int32_t i = 0; i < kLado - GetParam().hueco; i++)
            Casilla(i, kFilaMuro)->flags &= ~PoligonoSuelo::kTransitable;
        SetContadorTicksCaminos(tick);
        PoligonoSuelo* p = Casilla(GetParam().desde[0], GetParam().desde[1]);
        b.pos[0] = p->cx, b.pos[1] = p->cy, b.pos[2] = 0;
        // The polygon is set together with the position, since the two must agree: the walker
        // starts at the centre of this square.
        b.poligono = p;
        b.bando = BANDO_ALIADO;
        b.tipoMotor = 1;
        m.SetBicho(&b);
        m.peticionAnim.Init(&b);
        m.actividad = 0;
        m.postura = 2;
        m.SetEstado(0);
        b.motor = &m;
        ASSERT_EQ(PathTool::Crea(&tool), 0);
        ASSERT_EQ(tool->Init(), 0);
        ASSERT_EQ(tool->SetBicho(&b), 0);
    }
    void TearDown() override {
        // The tool goes back before the table it was created from is released, and the motor is
        // detached because m is destroyed before b.
        PathTool::Destruye(&tool);
        b.motor = nullptr;
        PathTool::LiberaTabla();
        BuscadorCaminos::LiberaNodos();
    }
    // Polygons are numbered row by row: column 8 of row 3 is polygon 38.
    PoligonoSuelo* Casilla(int32_t col, int32_t fila) { return tabla->GetSector(0)->GetPoligono(fila * kLado + col); }
    int Pide(PoligonoSuelo* p) {
        const float d[3] = {p->cx, p->cy, 0};
        return tool->PideCamino(p, d, 3, TMOV_ALIADO, 0, 0, 0.0f, 0);
    }
    // Ticks until the tool stops following; its state.
    int32_t Sigue(int32_t maxTicks) {
        for (int32_t i = 0; i < maxTicks; i++) {
            // The counter moves first, then the motor, then the tool, which thus judges the
            // position reached in this same tick. tick is kept between calls, so time goes on
            // rising on the way back.
            SetContadorTicksCaminos(++tick);
            m.Tick();
            tool->Actualiza();
            if (tool->GetEstado() != PathTool::SIGUIENDO) return tool->GetEstado();
        }
        // Out of ticks while still following: the caller sees a state other than LLEGADO and
        // fails.
        return tool->GetEstado();
    }

    std::unique_ptr<TablaSectores> tabla;
    Bicho b{"C"};
    MotorPeaton m;
    PathTool* tool = nullptr;
    int32_t tick = 1;
};

TEST_P(EsquinaMuro, RodeaElExtremoDelMuroYLlega) {
    const CasoEsquina& c = GetParam();
    PoligonoSuelo* meta = Casilla(c.hasta[0], c.hasta[1]);
    PoligonoSuelo* inicio = Casilla(c.desde[0], c.desde[1]);
    // The second leg starts from wherever the first one stopped, with the same tool and motor, so
    // anything left over from the first arrival would show here.
    for (int vuelta = 0; vuelta < 2; vuelta++) {
        PoligonoSuelo* p = vuelta == 0 ? meta : inicio;
        ASSERT_EQ(Pide(p), 0) << "leg " << vuelta;
        const int32_t e = Sigue(2000);
        ASSERT_EQ(e, PathTool::LLEGADO) << "leg " << vuelta << " stopped at " << b.pos[0] << "," << b.pos[1]
                                        << " motor state " << m.GetEstado() << " pedestrian state " << m.estadoPeaton;
        // Arrival must be within 2 units of the centre, in squares 30 wide; the state alone would
        // not prove the place.
        EXPECT_LT(std::hypot(b.pos[0] - p->cx, b.pos[1] - p->cy), 2.0f) << "leg " << vuelta;
    }
}

// Start and goal either side of a wall across row 5; each walker goes and comes back.
const CasoEsquina kCasos[] = {
    {"JuntoAlExtremo", 1, {8, 3}, {8, 7}},    {"EnDiagonalHastaLaEsquina", 1, {2, 0}, {0, 9}},
    {"DesdeElCentro", 1, {3, 1}, {3, 8}},     {"CercaDelMuro", 1, {5, 3}, {6, 6}},
    {"PorDentroDelHueco", 1, {9, 0}, {9, 9}}, {"HuecoDeTres", 3, {0, 0}, {0, 9}},
};

// GoogleTest puts these names into the test names, so each must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Caminos, EsquinaMuro, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nombre); });

} // namespace
