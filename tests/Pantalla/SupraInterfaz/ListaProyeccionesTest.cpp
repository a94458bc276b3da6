// The projection list: back-to-front order by eye distance and back faces that stay hidden.
#include "Pantalla/SupraInterfaz/ListaProyecciones.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <gtest/gtest.h>

namespace {

RegistroProyeccion* Triangulo(ListaProyecciones& l, float z, bool inverso) {
    RegistroProyeccion* r = l.Add(0, 1, 3, 0xFFFF, 0, 1);
    const Vec3 a{0, 0, z}, b{50, 0, z}, c{0, 50, z};
    r->puntos = inverso ? std::vector<Vec3>{a, c, b} : std::vector<Vec3>{a, b, c};
    return r;
}

} // namespace

TEST(ListaProyecciones, OrdenYCarasOcultas) {
    GESuperficieMemoria s;
    ASSERT_EQ(s.CreaOffscreen(128, 128, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    area.Init(&s);
    GEProyeccion p;
    p.Init(0, ANGULO_90, Vec3{});
    ListaProyecciones l;
    ASSERT_EQ(l.Init(p, TransformacionPixel{}, 0, ANGULO_90), 0);
    RegistroProyeccion* alto = Triangulo(l, 100.0f, false);
    RegistroProyeccion* bajo = Triangulo(l, 0.0f, false);
    RegistroProyeccion* espalda = Triangulo(l, 50.0f, true);
    l.Draw(area);
    // Looking down: the lower triangle is farther from the eye and is drawn first.
    ASSERT_EQ(l.GetNumRegistros(), 3);
    EXPECT_EQ(l.GetRegistro(0), bajo);
    EXPECT_EQ(l.GetRegistro(2), alto);
    const bool ocultaAlto = !alto->visible;
    EXPECT_NE(ocultaAlto, !espalda->visible); // exactly one winding faces away
    // A hidden face stays hidden in later draws.
    RegistroProyeccion* oculto = ocultaAlto ? alto : espalda;
    l.Draw(area);
    EXPECT_EQ(oculto->visible, 0);
    EXPECT_EQ(l.AddModelo(Vec3{1, 2, 3})->modelo, 1);
}
