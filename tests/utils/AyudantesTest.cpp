// Small helpers: bit arrays, zoom levels, multiply-add, progress and the overlay timing values.
#include "utils/Ayudantes.h"

#include "utils/ArrayDin.h"

#include <gtest/gtest.h>

TEST(Ayudantes, BitsEnPalabrasDe32) {
    uint32_t palabras[3] = {0, 2, 0};
    // Bit 33 lives in word 33 / 32 = 1 at position 33 % 32 = 1, which is the 2 stored there; bit 1
    // belongs to word 0 and is clear.
    EXPECT_EQ(TestBit(palabras, 33), 1);
    EXPECT_EQ(TestBit(palabras, 1), 0);
    // Bit 95 is 2 * 32 + 31, the top bit of the last word. TestBit must later give 1 for it, not
    // the raw mask 0x80000000.
    SetBit(palabras, 95);
    SetBit(palabras, 0);
    EXPECT_EQ(palabras[2], 0x80000000u);
    EXPECT_EQ(palabras[0], 1u);
    EXPECT_EQ(TestBit(palabras, 95), 1);
}

TEST(Ayudantes, NivelesDeZoom) {
    EXPECT_EQ(GetNumNivelesZoom(), 10);
    struct Caso {
        const char* nombre;
        int obtenido, esperado;
    };
    // The factors fall as the index rises, from 4.0 at 0 to 0.17 at 9, so the next lower factor
    // has a higher index. A search with no match gives -1. The relative level is the index minus
    // 4: 0.17 is level 9, hence 5.
    const Caso casos[] = {
        {"Inferior(1.0)", FindNivelZoomInferior(1.0f), 5},
        {"Superior(1.0)", FindNivelZoomSuperior(1.0f), 3},
        {"Inferior(0.1)", FindNivelZoomInferior(0.1f), -1},
        {"Superior(5.0)", FindNivelZoomSuperior(5.0f), -1},
        {"Inferior(5.0)", FindNivelZoomInferior(5.0f), 0},
        {"Superior(0.1)", FindNivelZoomSuperior(0.1f), 9},
        {"Relativo(4)", GetNivelZoomRelativo(4), 0},
        {"Relativo(0)", GetNivelZoomRelativo(0), -4},
        {"Relativo(10)", GetNivelZoomRelativo(10), -1},
        {"Find(0.35)", FindNivelZoom(0.35f), 7},
        {"Find(0.3)", FindNivelZoom(0.3f), -1},
        {"FindRelativo(0.17)", FindNivelZoomRelativo(0.17f), 5},
        {"FindRelativo(3.0)", FindNivelZoomRelativo(3.0f), -1},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.obtenido, c.esperado) << c.nombre;
    // Index 10 is one past the last level and gives 0 instead of reading beyond the table.
    EXPECT_EQ(GetFactorZoom(10), 0.0f);
    EXPECT_EQ(GetFactorZoom(0), 4.0f);
    EXPECT_EQ(GetFactorZoom(9), 0.17f);
}

TEST(Ayudantes, MultiplicaSuma) {
    Vector3Float r{};
    // The result is a + b * scale per component: 1 + 0.5 * 2 = 2, 2 - 1 * 2 = 0 and 3 + 2 * 2 = 7.
    MultiplicaSuma(r, {1.0f, 2.0f, 3.0f}, {0.5f, -1.0f, 2.0f}, 2.0f);
    EXPECT_FLOAT_EQ(r.x, 2.0f);
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_FLOAT_EQ(r.z, 7.0f);
}

TEST(Ayudantes, AvanzaProgresoLlegaAlAvisoPuesto) {
    // Being static, it can be written by the lambda without a capture; it outlives the test body,
    // so it is reset by assignment.
    static int recibido;
    recibido = -1;
    EXPECT_EQ(AvanzaProgreso(10), 0);
    SetAvisoProgreso([](int porcentaje) { recibido = porcentaje; });
    EXPECT_EQ(AvanzaProgreso(30), 0);
    EXPECT_EQ(recibido, 30);
    // With the callback removed, the next call still returns 0 and recibido stays at 30.
    SetAvisoProgreso(nullptr);
    EXPECT_EQ(AvanzaProgreso(40), 0);
    EXPECT_EQ(recibido, 30);
    EXPECT_EQ(GetTiempoFrame(), 0.0f);
    EXPECT_EQ(GetTiempoFlip(), 0.0f);
}

TEST(ArrayDin, GetItemDentroDeLimites) {
    int datos[3] = {1, 2, 3};
    ArrayDin<int> a{datos, 3};
    EXPECT_EQ(a.GetItem(2), &datos[2]);
    EXPECT_EQ(a.GetItem(3), nullptr);
    EXPECT_EQ(a.GetItem(-1), nullptr);
    ArrayDin<int> vacio;
    EXPECT_EQ(vacio.GetItem(0), nullptr);
}
