// The height line: its rows for a height, the moving dashes, its scene object and its release.
#include "Juego/MotorPeaton/LineaAltura.h"

#include "EngineGrafico/GEBitmapRLE16.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Pantalla/SupraInterfaz/VisoresPrueba.h"

#include <gtest/gtest.h>

namespace {

// Row programs as ProgramaDeFila returns them: an empty row, a cap, a wide row and a side row. The
// tests below compare against these numbers, so renumbering the programs means changing them here
// too.
constexpr int32_t kVacia = 0, kExtremo = 1, kAncha = 10, kLateral = 18;

} // namespace

TEST(LineaAltura, LasFilasDibujadasSiguenLaAlturaConTapasEnLosExtremos) {
    MundoVisores m;
    // The row count is the height times cos 40 degrees, cut down to a whole number: 10 gives 7.66,
    // so 7; 522 gives 399.9, so 399, the last case that fits the 400 rows of the bitmap; 600 gives
    // 459, more than it holds.
    const struct {
        float altura;
        int32_t n;
    } casos[] = {{0.0f, 0}, {10.0f, 7}, {522.0f, 399}, {600.0f, 459}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.altura);
        LineaAltura l;
        const float suelo[3] = {100, 50, 0};
        ASSERT_EQ(l.Init(suelo, 0, c.altura), 0);
        ASSERT_NE(l.bitmap, nullptr);
        ASSERT_NE(l.objeto3D, nullptr);
        EXPECT_EQ(LineaAltura::FilasLinea(c.altura), c.n);
        EXPECT_TRUE(l.bitmap->ValidaFilas());
        EXPECT_EQ(l.bitmap->ancho, 4);
        EXPECT_EQ(l.bitmap->alto, 400);
        EXPECT_EQ(l.bitmap->puntoX, 2);
        EXPECT_EQ(l.bitmap->puntoY, c.n - 1);
        // With n = 459 the bottom cap would be row 458, outside the bitmap, so only the top cap is
        // checked. With n = 0 even row 0 has to be empty.
        for (int32_t r = 0; r < 400; r++) {
            if (r >= c.n) {
                EXPECT_EQ(l.ProgramaDeFila(r), kVacia) << r;
            } else if (r == 0 || r == c.n - 1) {
                EXPECT_EQ(l.ProgramaDeFila(r), kExtremo) << r;
            }
        }
    }
}

TEST(LineaAltura, LasRayasTienenPeriodoOchoYBajanDosFilasPorTick) {
    MundoVisores m;
    LineaAltura l;
    const float suelo[3] = {0, 0, 0};
    ASSERT_EQ(l.Init(suelo, 1, 200.0f), 0);
    // Phase 0: cap, two wide rows, a side row, four empty rows.
    const int32_t patron[8] = {kExtremo, kAncha, kAncha, kLateral, kVacia, kVacia, kVacia, kVacia};
    // A height of 200 gives 153 rows, so rows 1 to 39 stay clear of both end caps and show the
    // bare pattern.
    for (int32_t r = 1; r < 40; r++) EXPECT_EQ(l.ProgramaDeFila(r), patron[r % 8]) << r;
    l.Avanza();
    EXPECT_EQ(l.fase, -2);
    // With phase -2, row r shows what row r - 2 showed before; adding 6 is the same step modulo 8
    // without a negative index. Row 2 now starts a dash.
    for (int32_t r = 1; r < 40; r++) EXPECT_EQ(l.ProgramaDeFila(r), patron[(r + 6) % 8]) << r;
    // A new height keeps the phase; the object's cylinder follows the height.
    l.SetAltura(20.0f);
    l.Avanza();
    EXPECT_FLOAT_EQ(l.objeto3D->volumen.altura, 20.0f);
    // cos 40 degrees x 20 = 15.3: rows 0 to 14.
    EXPECT_EQ(l.ProgramaDeFila(14), kExtremo);
    EXPECT_EQ(l.ProgramaDeFila(15), kVacia);
    // The second Avanza takes the phase to -4, hence the 4: row 1 reads patron[5], an empty row.
    EXPECT_EQ(l.ProgramaDeFila(1), patron[(1 + 4) % 8]);
}

TEST(LineaAltura, SeColocaEnLaEscenaDelEscenarioYLaDejaAlLiberarse) {
    MundoVisores m;
    LineaAltura l;
    const float suelo[3] = {10, 20, 5};
    ASSERT_EQ(l.Init(suelo, 1, 50.0f), 0);
    GEObjeto3D* o = l.objeto3D;
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(m.escenarios[1].escena->GetListaTipo(1)->Contiene(o));
    EXPECT_FALSE(m.escenarios[0].escena->GetListaTipo(1)->Contiene(o));
    EXPECT_FLOAT_EQ(o->volumen.radio, 5.0f);
    const float otro[3] = {30, 40, 2};
    l.SetPos(otro);
    EXPECT_FLOAT_EQ(o->posicion.x, 30);
    EXPECT_FLOAT_EQ(o->posicionVolumen.y, 40);
    // The pointer o was taken beforehand because Libera nulls objeto3D, and the scene list still
    // has to be asked about that object.
    l.Libera();
    EXPECT_EQ(l.activa, 0);
    EXPECT_EQ(l.objeto3D, nullptr);
    EXPECT_EQ(l.bitmap, nullptr);
    EXPECT_FALSE(m.escenarios[1].escena->GetListaTipo(1)->Contiene(o));
    // Without a scene the line keeps no object and draws nothing, and nothing breaks.
    LineaAltura sinEscena;
    // Scenario 7 has no scene here, yet Init still returns 0, so a caller cannot tell this case
    // from the result.
    ASSERT_EQ(sinEscena.Init(suelo, 7, 50.0f), 0);
    EXPECT_EQ(sinEscena.objeto3D, nullptr);
    sinEscena.Avanza();
    EXPECT_EQ(sinEscena.ProgramaDeFila(0), kVacia);
}
