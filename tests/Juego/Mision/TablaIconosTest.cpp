// The head-icon table: row names, frame cycling and rows outside the table.
#include "Juego/Mision/TablaIconos.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks frame names, stepping and bounds of the icon table. Nombre turns a refused lookup into
// "-", so names and refusals fit in one list of cases; it needs no loaded table. The other tests
// load the table, step it with Avanza and free it again.
std::string Nombre(int32_t fila, int32_t frame) {
    char n[32] = {};
    return TablaIconos::GetNombreFrame(fila, frame, n, int32_t(sizeof n)) ? n : "-";
}

TEST(TablaIconos, NombresDeLasFilas) {
    struct Caso {
        int32_t fila, frame;
        const char* nombre;
    };
    // Row 0 numbers its frames from 01 and row 5 from 00. Rows 7 to 26 are named by row minus 6,
    // so 26 gives "20".
    const Caso casos[] = {
        {0, 0, "Seleccion01"}, {0, 3, "Seleccion04"},  {1, 5, "Seleccion02"}, {0, 6, "-"},
        {2, 0, "Admira"},      {3, 0, "Expinterrog"},  {4, 0, "Sorpresa"},    {4, 1, "-"},
        {5, 0, "Durmiendo00"}, {5, 15, "Durmiendo15"}, {5, 16, "-"},          {6, 8, "atolondrao08"},
        {7, 0, "1"},           {26, 0, "20"},          {27, 0, "-"},          {-1, 0, "-"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Nombre(c.fila, c.frame), c.nombre) << c.fila << " " << c.frame;
}

TEST(TablaIconos, DormidoRecorreDieciseisFramesDeDosTicks) {
    TablaIconos t;
    ASSERT_EQ(t.Load(nullptr), 0);
    EXPECT_TRUE(t.IsCargada());
    const TablaIconos::Fila* f = t.GetFila(5);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->numFrames, 16);
    std::string recorrido;
    // Sixteen frames of two ticks take 32 steps; the last two show the return to frame 0. Each
    // frame is noted before Avanza.
    for (int i = 0; i < 34; i++) {
        recorrido += std::to_string(f->frame) + " ";
        t.Avanza();
    }
    EXPECT_EQ(recorrido, "0 0 1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 11 11 12 12 13 13 14 14 15 15 0 0 ");
    // A one-frame row stays on it.
    EXPECT_EQ(t.GetFila(7)->frame, 0);
    EXPECT_EQ(t.GetIconoInfo(6), 5);
    EXPECT_EQ(t.GetIconoInfo(0), 1);
}

TEST(TablaIconos, FilasFueraDeLaTablaNoDanNada) {
    TablaIconos t;
    // Before Load even row 0, which exists once loaded, gives nothing.
    for (int32_t fila : {-1, 0, 27, 1000}) {
        EXPECT_EQ(t.GetIcono(fila), nullptr);
        EXPECT_EQ(t.GetIconoInfo(fila), 0);
    }
    t.Avanza(); // an empty table steps without frames
    ASSERT_EQ(t.Load(nullptr), 0);
    EXPECT_EQ(t.GetIcono(27), nullptr);
    EXPECT_EQ(t.GetIcono(-5), nullptr);
    EXPECT_EQ(t.GetIconoInfo(27), 0);
    t.Free();
    EXPECT_FALSE(t.IsCargada());
    EXPECT_EQ(t.GetIcono(5), nullptr);
}

} // namespace
