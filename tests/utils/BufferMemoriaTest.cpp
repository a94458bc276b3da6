// Memory buffers: the four set-up modes, text reads and writes, and the bounds of both.
#include "utils/BufferMemoria.h"

#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(BufferMemoria, ModosDeSet) {
    struct Caso {
        int modo;
        bool conFuente;
        int resultado;
        bool propio;
        int32_t usado;
    };
    // Modes 0 and 3 count the six source bytes as used at once, while mode 2 needs no source and
    // starts with none. A null source in the other modes fails and leaves the buffer empty and not
    // owning anything.
    const Caso casos[] = {
        {0, true, 0, true, 6},   {2, false, 0, true, 0},  {3, true, 0, false, 6},
        {1, false, 1, false, 0}, {3, false, 1, false, 0}, {0, false, 1, false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        char fuente[6] = "hola!";
        BufferMemoria b;
        EXPECT_EQ(b.Set(6, c.conFuente ? fuente : nullptr, c.modo) != 0, c.resultado != 0);
        EXPECT_EQ(b.IsPropio(), c.propio);
        EXPECT_EQ(b.GetUsado(), c.usado);
        EXPECT_EQ(b.GetPosicion(), 0);
        if (c.resultado == 0) {
            EXPECT_EQ(b.GetTamano(), 6);
        }
        if (c.modo == 0 && c.conFuente) {
            EXPECT_NE(b.GetDatos(), reinterpret_cast<uint8_t*>(fuente));
        }
    }
}

TEST(BufferMemoria, TomarYPrestar) {
    // The block is heap memory from AllocMemoria because the buffer ends up freeing it; a local
    // array could not be handed over.
    auto* bloque = static_cast<char*>(AllocMemoria(4));
    std::memcpy(bloque, "abc", 4);
    {
        BufferMemoria b;
        ASSERT_EQ(b.Set(4, bloque, BufferMemoria::PRESTADO), 0);
        // Freeing a borrowed buffer only lets go of the block, and the same object can be set
        // again afterwards.
        b.Free();
        EXPECT_STREQ(bloque, "abc");
        // Taken: the buffer frees the block (checked by the leak sanitizer).
        ASSERT_EQ(b.Set(4, bloque, BufferMemoria::TOMA), 0);
        EXPECT_STREQ(static_cast<const char*>(b.Read(0)), "abc");
    }
}

TEST(BufferMemoria, TextosYBloquesIdaYVuelta) {
    BufferMemoria w;
    ASSERT_EQ(w.Set(16, nullptr, BufferMemoria::ESCRITURA), 0);
    // Length 0 means text: the terminator is written too, so "abc" moves the position to 4. An
    // explicit length copies just those bytes, and both return the new position.
    EXPECT_EQ(w.Write("abc", 0), 4);
    int32_t n = 0x01020304;
    EXPECT_EQ(w.Write(&n, 4), 8);
    EXPECT_EQ(w.GetUsado(), 8);

    BufferMemoria r;
    ASSERT_EQ(r.Set(w.GetUsado(), w.GetDatos(), BufferMemoria::COPIA), 0);
    EXPECT_STREQ(static_cast<const char*>(r.Read(0)), "abc");
    EXPECT_EQ(r.GetPosicion(), 4);
    int32_t leido = 0;
    // The copy through memcpy avoids relying on the alignment of a pointer into the buffer.
    std::memcpy(&leido, r.Read(4), 4);
    EXPECT_EQ(leido, n);
    EXPECT_EQ(r.GetPosicion(), 8);
}

TEST(BufferMemoria, NoSeEscribeNiSeLeeMasAllaDelTamano) {
    BufferMemoria w;
    ASSERT_EQ(w.Set(6, nullptr, BufferMemoria::ESCRITURA), 0);
    EXPECT_EQ(w.Write("abcd", 4), 4);
    // Two bytes remain of six. Three raw bytes do not fit, nor does "xy" with its terminator, and
    // a refused write must leave position and used count alone. "x" plus terminator fits exactly.
    EXPECT_EQ(w.Write("xyz", 3), -1);
    EXPECT_EQ(w.Write("xy", 0), -1);
    EXPECT_EQ(w.GetPosicion(), 4);
    EXPECT_EQ(w.GetUsado(), 4);
    EXPECT_EQ(w.Write("x", 0), 6);

    // Without a terminator inside the four bytes, a text read has to stop at the size and fail,
    // leaving the position where it was.
    char sinFin[4] = {'a', 'b', 'c', 'd'};
    BufferMemoria r;
    ASSERT_EQ(r.Set(4, sinFin, BufferMemoria::PRESTADO), 0);
    EXPECT_EQ(r.Read(0), nullptr);
    EXPECT_EQ(r.Read(5), nullptr);
    EXPECT_EQ(r.GetPosicion(), 0);
    EXPECT_NE(r.Read(4), nullptr);
    EXPECT_EQ(r.Read(1), nullptr);
    EXPECT_EQ(r.Read(0), nullptr);
    EXPECT_EQ(r.GetPosicion(), 4);
}
