// Vertical aim: the elevation fraction, the aiming kinds and the saved block.
#include "Juego/Bichos/ApuntadoVertical.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"

#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ApuntadoVertical, FraccionPorElevacionYAnimacion) {
    VolColision volumen;
    volumen.altura = 100;
    Bicho b("TIRADOR");
    b.volumen = &volumen;
    struct Caso {
        int32_t animacion;
        double grados;
        double horizontal;
        float esperado;
    };
    const Caso casos[] = {
        {355, 0, 500, 0.0f},  {355, 70, 500, 1.0f}, {373, 45, 500, 0.5294118f},
        {387, 30, 500, 0.4f}, {999, 45, 500, 0.5f}, {355, 90, 0, 1.0f},
        {373, 90, 0, 1.0f},   {387, 90, 0, 1.0f},   {373, -45, 500, 0.5294118f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.animacion << " at " << c.grados);
        ApuntadoVertical a;
        a.dueno = &b;
        a.animApuntar = c.animacion;
        // The aiming height is 0.82 of the volume's; 90 degrees stands for 100 units straight up.
        const double alto =
            c.horizontal > 0 ? std::tan(c.grados * 3.14159265358979 / 180.0) * (c.horizontal + 0.1) : 100;
        const float p[3] = {float(c.horizontal), 0, float(82 + alto)};
        a.SetObjetivo(p);
        EXPECT_NEAR(a.GetFraccionElevacion(), c.esperado, 1e-4);
    }
    b.volumen = nullptr;
}

TEST(ApuntadoVertical, TiposDeApuntado) {
    struct Caso {
        int32_t tipo;
        bool valido;
        int32_t apuntar, arriba, abajo;
    };
    const Caso casos[] = {{353, true, 355, 356, 357}, {355, true, 355, 356, 357}, {370, true, 373, 374, 375},
                          {373, true, 373, 374, 375}, {385, true, 387, 388, 389}, {387, true, 387, 388, 389},
                          {400, false, 0, 0, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        int32_t a = 0, u = 0, d = 0;
        ASSERT_EQ(ApuntadoVertical::GetAnimaciones(c.tipo, a, u, d), c.valido);
        if (!c.valido) continue;
        EXPECT_EQ(a, c.apuntar);
        EXPECT_EQ(u, c.arriba);
        EXPECT_EQ(d, c.abajo);
    }
}

TEST(ApuntadoVertical, ArranqueFallidoNoDejaApuntado) {
    Bicho b("TIRADOR");
    const float p[3] = {10, 0, 50};
    b.StartApuntadoVertical(p, 400);
    EXPECT_EQ(b.apuntadoVertical, nullptr);
    b.SetApuntadoVerticalDirecto(p, 355);
    EXPECT_EQ(b.apuntadoVertical, nullptr) << "the owner has no aiming animation";
}

TEST(ApuntadoVertical, GrabaYRestaura) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    Bicho b("TIRADOR");
    RegistraBichos(mundo, {&b});
    ApuntadoVertical a;
    const float p[3] = {1, 2, 3};
    a.dueno = &b;
    a.valido = 1;
    a.SetObjetivo(p);
    a.directo = 1;
    a.animApuntar = 373, a.animArriba = 374, a.animAbajo = 375;
    a.ultimaFraccion = 0.25f;
    a.contador = 6;
    StreamGrabacionEscritura w(128, 128);
    ASSERT_EQ(a.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    // valid, owner name ("TIRADOR" counted), the 40-byte record
    EXPECT_EQ(bytes.size(), 1u + 4 + 8 + 40);

    ApuntadoVertical r;
    auto lector = Lector(bytes);
    ASSERT_EQ(r.Serializa(0, lector.get()), 0);
    EXPECT_EQ(r.dueno, &b);
    EXPECT_EQ(r.objetivo[2], 3.0f);
    EXPECT_EQ(r.directo, 1);
    EXPECT_EQ(r.animAbajo, 375);
    EXPECT_EQ(r.ultimaFraccion, 0.25f);
    EXPECT_EQ(r.contador, 6);

    // An owner that is not in the world fails and clears the record.
    VaciaBichos(mundo);
    auto otro = Lector(bytes);
    EXPECT_EQ(r.Serializa(0, otro.get()), 1);
    EXPECT_EQ(r.valido, 0);
    g_Mundo = anterior;
}

} // namespace
