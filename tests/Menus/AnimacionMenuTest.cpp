// The menu model: its frame stepper (loops, ping-pong, stops, chained and empty sequences), the
// screen capture onto its sheet and the sheet tint.
#include "Menus/AnimacionMenu.h"

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GETablaAnimaciones.h"
#include "LibreriaGrafica/GETransformacionColor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sequence 0 of the table with the given frames and flags; sequence 1 has 4 frames.
struct CanalPrueba {
    // The channel points into this table, both through Init and through its current entry, so a
    // copied CanalPrueba would still refer to the original's table.
    GETablaAnimaciones tabla;
    GECanalAnimacion3d canal;
    CanalPrueba(uint32_t frames, uint32_t flags, float frame, bool atras) {
        tabla.Crea(2);
        tabla.GetEntrada(0)->numFrames = frames;
        tabla.GetEntrada(0)->flags = flags;
        tabla.GetEntrada(1)->numFrames = 4;
        // Init comes before the assignments, so that whatever it sets, the entry, frame and
        // direction wanted by the test stand.
        canal.Init(&tabla);
        canal.entrada = tabla.GetEntrada(0);
        canal.frame = frame;
        canal.flags = atras ? uint32_t(GECanalAnimacion3d::FLAG_ATRAS) : 0u;
    }
};

} // namespace

TEST(AnimacionMenu, AvanzaSegunLasReglasDelFinal) {
    constexpr uint32_t kBucle = EntradaAnimacion::FLAG_BUCLE, kRebote = EntradaAnimacion::FLAG_REBOTE;
    struct Caso {
        const char* nombre;
        uint32_t frames, flags;
        // The channel starts at desde and moves by paso, which is positive in both directions;
        // atras alone makes it run backwards. The last two fields are the expected frame and
        // direction.
        float desde, paso;
        bool atras;
        float frame;
        bool atrasDespues;
    };
    // Forward, 9.5 + 1 = 10.5 passes the end: a loop keeps 0.5, a ping-pong turns round at 8.5 and
    // a plain sequence stops at its last frame, 9. Backward, 0.5 - 2 = -1.5 gives 8.5, 1.5 or 0 in
    // the same way, while -0.5 does not yet count as past the start. With no frames, 0.5 stays but
    // 3.2 falls to 0.
    const Caso casos[] = {
        {"inside", 10, 0, 3.0f, 1.5f, false, 4.5f, false},
        {"loop forward", 10, kBucle, 9.5f, 1.0f, false, 0.5f, false},
        {"loop backward", 10, kBucle, 0.5f, 2.0f, true, 8.5f, true},
        {"ping-pong turns", 10, kRebote, 9.5f, 1.0f, false, 8.5f, true},
        {"ping-pong turns back", 10, kRebote, 0.5f, 2.0f, true, 1.5f, false},
        {"stops at the end", 10, 0, 9.5f, 1.0f, false, 9.0f, false},
        {"stops at the start", 10, 0, 0.5f, 2.0f, true, 0.0f, true},
        {"just below zero stays", 10, 0, 0.5f, 1.0f, true, -0.5f, true},
        {"empty keeps its frame 0", 0, kBucle, 0.25f, 0.25f, false, 0.5f, false},
        {"empty turns others to 0", 0, kBucle, 2.2f, 1.0f, false, 0.0f, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CanalPrueba p(c.frames, c.flags, c.desde, c.atras);
        // The new frame is both returned and stored in the channel. Looping or turning round
        // within a sequence does not mark it as changed.
        EXPECT_FLOAT_EQ(AnimacionMenu::Avanza(p.canal, c.paso), c.frame);
        EXPECT_FLOAT_EQ(p.canal.frame, c.frame);
        EXPECT_EQ(p.canal.IsAtras(), c.atrasDespues);
        EXPECT_FALSE(p.canal.IsCambiada());
    }
}

TEST(AnimacionMenu, LasSecuenciasEncadenadasCambianYMarcanElCambio) {
    // Forward into sequence 1 with the remainder; backward into it from the mirrored frame.
    CanalPrueba adelante(10, 0, 9.5f, false);
    // 9.5 + 1 = 10.5 leaves 0.5 beyond the ten frames, and sequence 1 starts there.
    adelante.tabla.GetEntrada(0)->siguiente = 1;
    EXPECT_FLOAT_EQ(AnimacionMenu::Avanza(adelante.canal, 1.0f), 0.5f);
    EXPECT_EQ(adelante.canal.entrada, adelante.tabla.GetEntrada(1));
    EXPECT_TRUE(adelante.canal.IsCambiada());

    CanalPrueba atras(10, 0, 0.5f, true);
    // 0.5 - 2 = -1.5 enters the four-frame sequence at 1.5, and not at 4 - 1.5 = 2.5 as a backward
    // loop would.
    atras.tabla.GetEntrada(0)->anterior = 1;
    EXPECT_FLOAT_EQ(AnimacionMenu::Avanza(atras.canal, 2.0f), 1.5f);
    EXPECT_EQ(atras.canal.entrada, atras.tabla.GetEntrada(1));
    EXPECT_TRUE(atras.canal.IsCambiada());
    // A link past the table's end goes to its first sequence.
    CanalPrueba fuera(10, 0, 9.5f, false);
    // Starts in sequence 1, since falling back to entry 0 would not show from there: 3.5 + 1 - 4
    // leaves 0.5, and link 7 is outside the two entries.
    fuera.canal.entrada = fuera.tabla.GetEntrada(1);
    fuera.canal.frame = 3.5f;
    fuera.tabla.GetEntrada(1)->siguiente = 7;
    EXPECT_FLOAT_EQ(AnimacionMenu::Avanza(fuera.canal, 1.0f), 0.5f);
    EXPECT_EQ(fuera.canal.entrada, fuera.tabla.GetEntrada(0));
}

TEST(AnimacionMenu, FinEnElUltimoFrame) {
    CanalPrueba p(10, 0, 8.9f, false);
    EXPECT_FALSE(AnimacionMenu::IsFin(p.canal));
    p.canal.frame = 9.0f;
    EXPECT_TRUE(AnimacionMenu::IsFin(p.canal));
    // Without an entry, frame 9 is no longer the end, but -1 is.
    p.canal.entrada = nullptr;
    EXPECT_FALSE(AnimacionMenu::IsFin(p.canal));
    p.canal.frame = -1.0f;
    EXPECT_TRUE(AnimacionMenu::IsFin(p.canal));
}

TEST(AnimacionMenu, LaCapturaCentradaEnLaHojaNoSaleDeElla) {
    // One reduced column and one reduced row of the screen are white, the rest black; the sheet
    // lies between two guard bands.
    struct Caso {
        int32_t ancho, alto;
        int32_t filaHoja, columnaHoja;         // where the first reduced pixel that fits lands
        int32_t filaReducida, columnaReducida; // and which reduced pixel that is
    };
    // A reduced pixel stands for three columns by two rows of the screen. At 800 x 600 the 300
    // reduced rows do not fit and the first 22 are cut, so the white row is drawn at y = 44 and 45
    // and the white column at x = 12 to 14.
    const Caso casos[] = {
        {640, 480, 8, 22, 0, 0},
        {768, 512, 0, 1, 0, 0},
        {800, 600, 0, 0, 22, 4},
        {1024, 768, 0, 0, 64, 41},
    };
    constexpr size_t kHoja = size_t(AnimacionMenu::kLadoHoja) * AnimacionMenu::kLadoHoja;
    constexpr size_t kGuarda = 20000; // more than an uncut 1024 x 768 capture would spill
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.ancho << "x" << c.alto);
        std::vector<uint16_t> pantalla(size_t(c.ancho) * size_t(c.alto), 0);
        for (int32_t y = 0; y < c.alto; y++)
            for (int32_t x = 0; x < c.ancho; x++)
                if (y / 2 == c.filaReducida || x / 3 == c.columnaReducida) pantalla[size_t(y) * c.ancho + x] = 0xFFFF;
        // The filler 0x11 differs from both black (0) and white (249), so a byte the capture never
        // wrote can be told from one it did.
        std::vector<uint8_t> memoria(kHoja + 2 * kGuarda, 0x11);
        uint8_t* hoja = memoria.data() + kGuarda;
        AnimacionMenu::CapturaEnHoja(pantalla.data(), c.ancho, c.alto, c.ancho, hoja);
        for (size_t i = 0; i < kGuarda; i++) {
            ASSERT_EQ(memoria[i], 0x11) << i;
            ASSERT_EQ(memoria[kGuarda + kHoja + i], 0x11) << i;
        }
        auto en = [&](int32_t f, int32_t col) { return hoja[size_t(f) * AnimacionMenu::kLadoHoja + size_t(col)]; };
        // White is (248 + 252 + 248) x 6 / 18.
        EXPECT_EQ(en(c.filaHoja, c.columnaHoja), 249);
        // Five further along the white row or column is still white; five along both is off the
        // two lines and must be black.
        EXPECT_EQ(en(c.filaHoja + 5, c.columnaHoja), 249);
        EXPECT_EQ(en(c.filaHoja, c.columnaHoja + 5), 249);
        EXPECT_EQ(en(c.filaHoja + 5, c.columnaHoja + 5), 0);
        // A picture smaller than the sheet leaves a margin, which the capture must not touch, not
        // even to blacken it.
        if (c.filaHoja > 0) {
            EXPECT_EQ(en(c.filaHoja - 1, c.columnaHoja + 5), 0x11);
        }
        if (c.columnaHoja > 0) {
            EXPECT_EQ(en(c.filaHoja + 5, c.columnaHoja - 1), 0x11);
        }
    }
}

TEST(AnimacionMenu, LaTintaDeLaHojaEsUnPapelCalido) {
    GETransformacionColor tinta;
    ASSERT_TRUE(AnimacionMenu::CreaTintaHoja(tinta));
    for (int32_t gris : {64, 128, 192}) {
        SCOPED_TRACE(gris);
        // The three channels go in equal, so any order among them afterwards comes from the tint
        // alone.
        int32_t r = gris, g = gris, b = gris;
        tinta.Aplica(r, g, b, 1.0f);
        EXPECT_GT(r, g);
        EXPECT_GT(g, b);
    }
}
