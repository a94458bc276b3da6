// The sound painter over a viewer: the world's positioned loops are marked in the view's pixels
// while the painter runs, the option is on and no message is shown.
#include "Pantalla/SupraInterfaz/PintorSonidos.h"

#include "EngineGrafico/GEVista.h"
#include "Juego/Sonidos/EntornoSndFis.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "utils/Opciones.h"

#include <cstring>
#include <memory>

namespace {

class PintorSonidosTest : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        anteriores = g_Opciones;
        opciones.pintarSonidos = true;
        g_Opciones = &opciones;
        ASSERT_EQ(sup.CreaOffscreen(200, 100, 16, 0xF800, 0x07E0, 0x001F), 0);
        area.Init(&sup);
        // A river along y 50 of the view, from x 20 to x 180.
        const Vec3 linea[2] = {{20, 0, -50}, {180, 0, -50}};
        ASSERT_NE(snd.PlaySonidoLoopEnPosiciones(ClaveSonido("RIOS"), linea, 2, 0, 1.0f, 3), 0);
    }
    void TearDown() override {
        g_Opciones = anteriores;
        EntornoSndFis::TearDown();
    }
    uint16_t Pixel(int32_t x, int32_t y) {
        uint16_t v;
        std::memcpy(&v, sup.GetMemoria() + y * kPitch + x * 2, 2);
        return v;
    }
    // Pixels of the loops' colour; the surface is cleared after counting.
    int32_t Marcas() {
        const uint16_t color = area.GetColor(192, 192, 255);
        int32_t n = 0;
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < 200; x++) n += Pixel(x, y) == color;
        area.FillRect({0, 0, 200, 100}, 0, DIBUJO_NORMAL);
        return n;
    }

    static constexpr int32_t kPitch = 200 * 2;
    Opciones opciones;
    Opciones* anteriores = nullptr;
    GESuperficieMemoria sup;
    GEAreaDibujo area;
    GEVista vista;
};

} // namespace

// Without a painter, with the option off, out of developer mode or while a message is shown
// nothing is drawn; each time the condition goes the marks come back.
TEST_F(PintorSonidosTest, DibujaLosLoopsSoloCuandoSePermite) {
    EXPECT_FALSE(PintorSonidos::DibujaLoops(area, vista, snd));
    EXPECT_EQ(Marcas(), 0) << "no painter";
    auto pintor = std::make_unique<PintorSonidos>();
    EXPECT_TRUE(PintorSonidos::DibujaLoops(area, vista, snd));
    const int32_t todas = Marcas();
    EXPECT_GT(todas, 160) << "both ends and the line between them";

    struct Caso {
        const char* nombre;
        bool opcion, mensaje, desarrollo;
    };
    const Caso casos[] = {{"option off", false, false, true},
                          {"message shown", true, true, true},
                          {"both", false, true, true},
                          {"not in developer mode", true, false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        opciones.pintarSonidos = c.opcion;
        servicios.mensaje = c.mensaje;
        servicios.desarrollo = c.desarrollo;
        EXPECT_FALSE(PintorSonidos::DibujaLoops(area, vista, snd));
        EXPECT_EQ(Marcas(), 0);
        opciones.pintarSonidos = true;
        servicios.mensaje = false;
        servicios.desarrollo = true;
        EXPECT_TRUE(PintorSonidos::DibujaLoops(area, vista, snd));
        EXPECT_EQ(Marcas(), todas) << "drawn again once allowed";
    }
    pintor.reset();
    EXPECT_FALSE(PintorSonidos::DibujaLoops(area, vista, snd)) << "the painter gone";
}

// The marks land where the view shows the loop's points: its origin and scale move them.
TEST_F(PintorSonidosTest, LasMarcasSiguenElOrigenYLaEscalaDeLaVista) {
    PintorSonidos pintor;
    const uint16_t color = area.GetColor(192, 192, 255);
    struct Caso {
        float origenX, origenY, escala;
        int32_t x, y; // the line's middle in pixels
    };
    const Caso casos[] = {{0, 0, 1.0f, 100, 50}, {30, 10, 1.0f, 70, 40}, {50, 25, 2.0f, 100, 50}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.origenX);
        vista.origen = Vec2{c.origenX, c.origenY};
        vista.escala = c.escala;
        ASSERT_TRUE(PintorSonidos::DibujaLoops(area, vista, snd));
        EXPECT_EQ(Pixel(c.x, c.y), color);
        EXPECT_NE(Pixel(c.x, c.y - 3), color) << "only the line's row (its text hangs below)";
        Marcas();
    }
}
