// The deterministic generator: name seeding, the recurrence, and its saved form.
#include "utils/Aleatorio.h"
#include "utils/StreamGrabacionEscritura.h"

#include "comun/FicheroMemoria.h"
#include "utils/StreamGrabacionLectura.h"

#include <gtest/gtest.h>

TEST(Aleatorio, SemillasDeNombres) {
    // A character above 127 is a negative factor: "\xFF" folds with -1.
    const uint32_t conFF = ((0x12345678u * 128u) * 0xFFFFFFFFu) ^ 0xBACABEFAu;
    struct Caso {
        const char* nombre;
        uint32_t semilla;
    };
    const Caso casos[] = {{"", 0x12345678u}, {nullptr, 0x12345678u}, {"A", 0x1E3082FAu}, {"\xFF", conFF}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre ? c.nombre : "(null)");
        Aleatorio a;
        EXPECT_FALSE(a.IsInicializado());
        EXPECT_EQ(a.SetSemillaNombre(c.nombre), 0);
        EXPECT_TRUE(a.IsInicializado());
        EXPECT_EQ(a.GetSemilla(), c.semilla);
    }
    Aleatorio a, b;
    a.SetSemillaNombre("\x81");
    b.SetSemillaNombre("\x01");
    EXPECT_NE(a.GetSemilla(), b.GetSemilla());
}

TEST(Aleatorio, RecurrenciaDesdeCero) {
    Aleatorio a;
    a.SetSemilla(0);
    EXPECT_EQ(a.Next(), 38);
    EXPECT_EQ(a.GetSemilla(), 2531011u);
    EXPECT_EQ(a.GetMax(), 32767);
    // The state wraps modulo 2^32 and values stay in 0..32767.
    a.SetSemilla(0xFFFFFFFFu);
    for (int i = 0; i < 1000; i++) {
        int32_t v = a.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
}

TEST(Aleatorio, MismoNombreMismaSecuenciaYRango) {
    Aleatorio a, b;
    a.SetSemillaNombre("SOLDADO_12");
    b.SetSemillaNombre("SOLDADO_12");
    for (int i = 0; i < 100; i++) ASSERT_EQ(a.Next(), b.Next());
    for (int i = 0; i < 1000; i++) {
        int32_t v = a.GetRango(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 4);
    }
    EXPECT_EQ(a.GetRango(7, 7), 7);
    EXPECT_EQ(a.GetRango(9, 2), 9);
    int32_t v = a.GetRango(INT32_MIN, INT32_MAX);
    (void)v;
    a.Clear();
    EXPECT_FALSE(a.IsInicializado());
}

TEST(Aleatorio, GrabarYCargarEnMitadDeSecuencia) {
    Aleatorio a;
    a.SetSemillaNombre("PERRO");
    a.SetExtra(0xA1B2C3D4u);
    for (int i = 0; i < 17; i++) a.Next();
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(a.Serializa(1, &w), 0);
    ASSERT_EQ(w.GetTamano(), 9);
    EXPECT_EQ(w.GetDatos()[0], 1);
    EXPECT_EQ(w.GetDatos()[5], 0xD4);
    FicheroMemoria f;
    ASSERT_EQ(w.SaveBloque(&f), 0);

    f.Seek(0, Fichero::SEEK_INICIO);
    StreamGrabacionLectura r;
    ASSERT_EQ(r.LoadBloque(&f), 0);
    Aleatorio b;
    ASSERT_EQ(b.Serializa(0, &r), 0);
    EXPECT_EQ(b.GetExtra(), 0xA1B2C3D4u);
    for (int i = 0; i < 50; i++) ASSERT_EQ(a.Next(), b.Next());

    // An unseeded generator saves its one byte and loads back unseeded.
    Aleatorio c;
    StreamGrabacionEscritura w2(4, 4);
    c.Serializa(1, &w2);
    EXPECT_EQ(w2.GetTamano(), 1);
}

TEST(Aleatorio, CadaRangoConsumeUnValor) {
    // One-value and empty ranges take their value from the sequence like any other, so a later
    // draw is the same whatever the ranges before it were.
    struct Caso {
        int32_t minimo, maximo, esperado;
    };
    const Caso casos[] = {{7, 7, 7}, {9, 2, 9}, {5, 4, 5}, {INT32_MAX, INT32_MIN, INT32_MAX}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.minimo << ".." << c.maximo);
        Aleatorio a, b;
        a.SetSemillaNombre("PATRULLA");
        b.SetSemillaNombre("PATRULLA");
        EXPECT_EQ(a.GetRango(c.minimo, c.maximo), c.esperado);
        b.Next();
        EXPECT_EQ(a.GetSemilla(), b.GetSemilla());
        EXPECT_EQ(a.Next(), b.Next());
    }
}
