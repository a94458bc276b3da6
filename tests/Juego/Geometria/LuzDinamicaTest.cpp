// Dynamic lights without a scene: the lit ellipses, point tests, shadow direction, outline, the lit
// lists and the saved record.
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Geometria/ZonaLuz.h"

#include "comun/StreamsGrabacion.h"
#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "utils/Poligono2D.h"
#include "utils/StreamGrabacionEscritura.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// A light of radius 10 from (0, 0, z) aimed at (tx, ty, 0), switched on.
void Apunta(LuzDinamica& l, float z, float tx, float ty, float radio = 10) {
    // The target lies at z = 0, so z is the light's height above it and (tx, ty) sets how far the
    // beam leans: (0, 0) points it straight down.
    const float pos[3] = {0, 0, z}, obj[3] = {tx, ty, 0};
    l.Coloca(0, pos, obj, radio);
    // The point tests answer false for a light that is off, so a light that was merely placed
    // would fail them.
    l.Enciende(1);
}

} // namespace

TEST(LuzDinamica, ElipsesSegunLaInclinacion) {
    LuzDinamica recta("RECTA");
    Apunta(recta, 100, 0, 0);
    ZonaLuz::CalculaElipses(recta);
    // With b = 10, a comes out at about 10.2. The outer ellipse adds 40 to the half axis, so a2 is
    // about 50.2.
    EXPECT_NEAR(recta.a / recta.b, 1.02, 0.001); // nearly a circle of the radius
    EXPECT_FLOAT_EQ(recta.b, 10);
    EXPECT_NEAR(recta.a2, recta.a + 40, 1e-4);

    // Light and target share z = 0, so these beams are level: with radius 10 the half axes are 30
    // and 10, and the centre moves 20 past the target, from 100 to 120. Angles are fractions of a
    // turn in 32 bits, so 0x40000000 is a quarter.
    struct Caso {
        float tx, ty;
        float cx, cy;
        uint32_t angulo;
    } casos[] = {
        {100, 0, 120, 0, 0u},            // along x: A = 3B, centre 2B beyond the target
        {0, 100, 0, 120, 0x40000000u},   // a quarter turn
        {-100, 0, -120, 0, 0x80000000u}, // half a turn
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.angulo);
        LuzDinamica l("HORIZONTAL");
        const float pos[3] = {0, 0, 0}, obj[3] = {c.tx, c.ty, 0};
        l.Coloca(0, pos, obj, 10);
        ZonaLuz::CalculaElipses(l);
        EXPECT_NEAR(l.a, 30, 1e-3);
        // Distance from the centre to a focus: sqrt(30 * 30 - 10 * 10) = sqrt(800), about 28.28.
        EXPECT_NEAR(l.l, std::sqrt(800.0f), 1e-3);
        EXPECT_NEAR(l.centro[0], c.cx, 1e-3);
        EXPECT_NEAR(l.centro[1], c.cy, 1e-3);
        // The subtraction wraps in 32 bits and is then read as signed, so an angle just under a
        // full turn compares as a small negative difference from 0 instead of a huge one.
        EXPECT_NEAR(double(int32_t(l.angulo - c.angulo)), 0, 100); // the radian factor is a little short
        EXPECT_NEAR(l.desplazamiento, -20, 1e-3);
        // The outer ellipse keeps the foci of the inner one: a2 = 70 gives b2 = sqrt(4900 - 800),
        // about 64.03.
        EXPECT_NEAR(l.b2 * l.b2, l.a2 * l.a2 - l.l * l.l, 1e-2);
    }
}

TEST(LuzDinamica, PuntosDentroDeCadaElipse) {
    // Horizontal beam along x from 10 above: inner ellipse from x = 90 to 150, outer to 190.
    LuzDinamica l("FOCO");
    // The target is as high as the light, which makes the beam level, while the points under test
    // lie on the floor 10 below.
    const float pos[3] = {0, 0, 10}, obj[3] = {100, 0, 10};
    l.Coloca(0, pos, obj, 10);
    l.Enciende(1);
    // The cases sit in pairs on both sides of a limit. Along x the inner ellipse spans 120 - 30 to
    // 120 + 30 and the outer ends at 120 + 70. Across the beam the inner half axis is 10, so y =
    // 10.1 leaves it but is still well within the outer one.
    struct Caso {
        float x, y, z;
        bool interior, exterior;
    } casos[] = {
        {120, 0, 0, true, true},       {90.01f, 0, 0, true, true},  {89.9f, 0, 0, false, true},
        {149.99f, 0, 0, true, true},   {150.1f, 0, 0, false, true}, {189.99f, 0, 0, false, true},
        {190.1f, 0, 0, false, false},  {120, 9.99f, 0, true, true}, {120, 10.1f, 0, false, true},
        {120, 0, 10.5f, false, false}, // above the light
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        EXPECT_EQ(ZonaLuz::ContienePunto(l, c.x, c.y, c.z), c.interior);
        EXPECT_EQ(ZonaLuz::ContienePunto2(l, c.x, c.y, c.z), c.exterior);
    }
    // (120, 0) is the centre of both ellipses, so a false answer here can come only from the
    // switch, not from the shape.
    l.Enciende(0);
    EXPECT_FALSE(ZonaLuz::ContienePunto(l, 120, 0, 0));
    EXPECT_FALSE(ZonaLuz::ContienePunto2(l, 120, 0, 0));
}

TEST(LuzDinamica, CambiarElObjetivoRecalculaLaZona) {
    LuzDinamica l("FOCO");
    Apunta(l, 100, 0, 0);
    // No ellipse has been computed explicitly: the query itself works out the area and sets
    // zonaValida, and later queries can reuse it until a setter clears the flag.
    EXPECT_TRUE(ZonaLuz::ContienePunto(l, 0, 0, 0));
    EXPECT_EQ(l.zonaValida, 1);
    const float nuevo[3] = {200, 0, 0};
    // The setter just marks the area as stale. The next point test rebuilds it, which is why the
    // origin drops out and (205, 0) comes in without any call in between.
    l.SetObjetivo(nuevo);
    EXPECT_EQ(l.zonaValida, 0);
    EXPECT_FALSE(ZonaLuz::ContienePunto(l, 0, 0, 0));
    EXPECT_TRUE(ZonaLuz::ContienePunto(l, 205, 0, 0));
    // The size of the ellipses depends on the radius, so a new radius has to clear the flag that
    // the last queries set.
    l.SetRadio(30);
    EXPECT_EQ(l.zonaValida, 0);
    const float junto[3] = {0, 1, 100};
    l.SetPosicion(junto);
    EXPECT_EQ(l.zonaValida, 0);
}

TEST(LuzDinamica, SombraDeLaLuzYMezclaConLaDelEscenario) {
    LuzDinamica alta("ALTA");
    Apunta(alta, 100, 30, 40);
    // The angle is the direction from the light to the point, so (30, 40) gives atan2(40, 30) =
    // 53.13 degrees. The elongation is the radius over the height difference, 10 / 100 = 0.1, with
    // a ceiling of 2 that also covers a point level with the light.
    struct Caso {
        float x, y, z;
        float angulo, elong;
    } casos[] = {
        {30, 40, 0, 53.13f, 0.1f}, // radius 10 over a height of 100
        {-30, 0, 0, 180, 0.1f},
        {30, 40, 100.0005f, 53.13f, 2}, // level with the light
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        const float p[3] = {c.x, c.y, c.z};
        float angulo = 0, elong = 0;
        ZonaLuz::Calcula(alta, p, angulo, elong, false);
        // Half a turn may come back as 180 or -180, which are the same direction, so the sign is
        // dropped.
        EXPECT_NEAR(std::fabs(angulo), c.angulo, 0.01);
        EXPECT_NEAR(elong, c.elong, 1e-4);
    }
    LuzDinamica baja("BAJA");
    // At height 1 the ratio would be 10 / 1 = 10, far over the ceiling.
    Apunta(baja, 1, 30, 40);
    const float lejos[3] = {30, 40, 0};
    float angulo = 0, elong = 0;
    ZonaLuz::Calcula(baja, lejos, angulo, elong, false);
    EXPECT_FLOAT_EQ(elong, 2); // capped

    // Across the band: the light's own shadow on the inner ellipse, the scenario's on the outer.
    LuzDinamica horizontal("HORIZONTAL");
    const float pos[3] = {0, 0, 10}, obj[3] = {100, 0, 10};
    horizontal.Coloca(0, pos, obj, 10);
    horizontal.Enciende(1);
    const float borde[3] = {150, 0, 0}, fuera[3] = {190, 0, 0};
    // With the last argument true, angulo and elong are inputs as well as results: they bring in
    // the scenario's shadow to be blended. They are set again before the second call because the
    // first overwrites them.
    angulo = 60, elong = 0.5f;
    ZonaLuz::Calcula(horizontal, borde, angulo, elong, true);
    EXPECT_NEAR(angulo, 0, 0.01);
    // The light is 10 above the point and its radius is 10, so its own elongation is 1, with
    // nothing left of the 0.5 passed in.
    EXPECT_NEAR(elong, 1.0, 1e-3);
    angulo = 60, elong = 0.5f;
    ZonaLuz::Calcula(horizontal, fuera, angulo, elong, true);
    EXPECT_NEAR(angulo, 60, 0.01);
    EXPECT_NEAR(elong, 0.5, 1e-3);
}

TEST(LuzDinamica, ContornoDeVeintePuntos) {
    LuzDinamica l("FOCO");
    // The beam runs along +y and the target is at z = 5, the height at which the expected points
    // are projected.
    const float pos[3] = {0, 0, 10}, obj[3] = {0, 100, 5};
    l.Coloca(0, pos, obj, 10);
    GEProyeccion p;
    Poligono2D interior, exterior;
    // The drawing calls also fill in the ellipses, since nothing else here computes the centro, a,
    // b and a2 read below. The light is not switched on, and the outline is produced all the same.
    ZonaLuz::DibujaCono(l, p, interior);
    ZonaLuz::DibujaCono2(l, p, exterior);
    ASSERT_EQ(interior.GetNumVertices(), 20);
    ASSERT_EQ(exterior.GetNumVertices(), 20);
    // Point 0 at the far end of the major axis, point 5 at the side, point 15 at the other side.
    struct Caso {
        // Twenty points are 18 degrees apart, so five steps make a quarter turn. Counted from the
        // far end on +y, the first quarter lands on -x, hence -b for point 5 and +b for point 15.
        int i;
        float x, y;
    } casos[] = {{0, 0, l.centro[1] + l.a}, {5, -l.b, l.centro[1]}, {15, l.b, l.centro[1]}, {10, 0, l.centro[1] - l.a}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.i);
        Vec2 esperado;
        p.Proyecta(esperado, Vec3{c.x, c.y, 5});
        EXPECT_NEAR(interior.GetVertices()[c.i].x, esperado.x, 1e-3);
        EXPECT_NEAR(interior.GetVertices()[c.i].y, esperado.y, 1e-3);
    }
    Vec2 lejano;
    p.Proyecta(lejano, Vec3{0, l.centro[1] + l.a2, 5});
    EXPECT_NEAR(exterior.GetVertices()[0].y, lejano.y, 1e-3);
}

TEST(LuzDinamica, IluminaASoloLoDeEsteTick) {
    LuzDinamica l("FOCO");
    Bicho guardia("GUARDIA"), otro("OTRO");
    int objeto = 0, otroObjeto = 0;
    l.bichosIluminados.Add(&guardia);
    l.objetosIluminados.Add(&objeto);
    // conOtro pairs a character that is not lit with an object that is. The answer is false
    // because the object is not consulted once a character is given.
    const ObjetivoLuz vacio, conBicho{&guardia, nullptr}, conOtro{&otro, &objeto}, conObjeto{nullptr, &objeto},
        conOtroObjeto{nullptr, &otroObjeto};
    struct Caso {
        const char* nombre;
        const ObjetivoLuz* o;
        bool iluminado;
    } casos[] = {
        {"null", nullptr, false},       {"empty", &vacio, false},
        {"character", &conBicho, true}, {"the character decides", &conOtro, false},
        {"object", &conObjeto, true},   {"other object", &conOtroObjeto, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(l.IluminaA(c.o), c.iluminado);
    }
    // The update drops what was lit, so whoever fills the lists has to add the entries again for
    // the next tick.
    l.Actualiza();
    EXPECT_FALSE(l.IluminaA(&conBicho));
    EXPECT_FALSE(l.IluminaA(&conObjeto));
}

TEST(LuzDinamica, InitVaciaYCortaElNombre) {
    LuzDinamica l;
    const std::string largo(40, 'L');
    Bicho b("B");
    // The light is given a position, a character and a lit entry first, so that the checks after
    // Init prove a reset and not just default values.
    Apunta(l, 50, 10, 10);
    l.bicho = &b;
    l.bichosIluminados.Add(&b);
    l.Init(largo.c_str(), 1);
    // The name field holds 32 bytes with its terminator, so 31 of the 40 letters remain.
    EXPECT_EQ(std::strlen(l.GetNombre()), 31u);
    EXPECT_EQ(l.nombrada, 1);
    EXPECT_EQ(l.mostrada, 1);
    EXPECT_EQ(l.encendida, 0);
    EXPECT_EQ(l.escenario, -1);
    EXPECT_EQ(l.bicho, nullptr);
    EXPECT_TRUE(l.bichosIluminados.IsVacia());
    EXPECT_FLOAT_EQ(l.posicion[2], 0);
    l.Init(nullptr, 0);
    EXPECT_EQ(l.nombrada, 0);
    EXPECT_STREQ(l.GetNombre(), "");
    // Switched on while not shown: no beam, but it lights.
    Apunta(l, 100, 0, 0);
    EXPECT_EQ(l.GetHaz(), nullptr);
    EXPECT_TRUE(ZonaLuz::ContienePunto(l, 0, 0, 0));
}

TEST(LuzDinamica, RegistroDeCientoDiecinueveBytes) {
    LuzDinamica l("FAROLA_NORTE");
    const float pos[3] = {1, 2, 3}, obj[3] = {4, 5, 6};
    l.Coloca(2, pos, obj, 25);
    l.Enciende(1);
    // Computing the area before writing is what makes the valid flag in byte 1 come out as 1.
    ZonaLuz::CalculaElipses(l);
    StreamGrabacionEscritura w(256, 256);
    // A first argument of 1 writes and 0 reads; the return value is 0 on success. The light's
    // record comes first and the beam word follows it, and reading must keep that order.
    ASSERT_EQ(l.SerializaRegistro(1, &w), 0);
    ASSERT_EQ(l.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    ASSERT_EQ(bytes.size(), 119u + 4u);
    EXPECT_EQ(bytes[0], 1); // on
    EXPECT_EQ(bytes[1], 1); // area valid
    EXPECT_EQ(bytes[3], 2); // scenario
    float radio = 0, objetivoZ = 0;
    // The record is packed, so the floats start at odd offsets such as 11 and 39 and are copied
    // out rather than read through a pointer.
    std::memcpy(&radio, &bytes[11], 4);
    std::memcpy(&objetivoZ, &bytes[39], 4);
    EXPECT_FLOAT_EQ(radio, 25);
    EXPECT_FLOAT_EQ(objetivoZ, 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[87])), "FAROLA_NORTE");
    for (int i : {2, 8, 9, 10, 118}) EXPECT_EQ(bytes[size_t(i)], 0) << i;
    for (int i = 119; i < 123; i++) EXPECT_EQ(bytes[size_t(i)], 0); // no beam

    LuzDinamica leida("OTRA");
    auto r = Lector(bytes);
    ASSERT_EQ(leida.SerializaRegistro(0, r.get()), 0);
    ASSERT_EQ(leida.Serializa(0, r.get()), 0);
    // Reading must use up exactly the 123 bytes written, or whatever follows in a recording would
    // be read from the wrong place.
    EXPECT_EQ(r->GetRestante(), 0);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(leida.SerializaRegistro(1, &w2), 0);
    ASSERT_EQ(leida.Serializa(1, &w2), 0);
    // Writing the loaded light again and comparing bytes also covers the fields that have no check
    // of their own above.
    EXPECT_EQ(BytesEscritos(w2), bytes);
}

TEST(LuzDinamica, RegistrosDanadosFallan) {
    LuzDinamica l("FOCO");
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(l.SerializaRegistro(1, &w), 0);
    const std::vector<uint8_t> bueno = BytesEscritos(w);
    {
        std::vector<uint8_t> escenario = bueno;
        // The scenario is a signed 32-bit number stored low byte first in bytes 3 to 6, so FB FF
        // FF FF reads as -5 and the record is refused.
        escenario[3] = 0xFB, escenario[4] = escenario[5] = escenario[6] = 0xFF; // -5
        auto r = Lector(escenario);
        EXPECT_EQ(l.SerializaRegistro(0, r.get()), 1);
    }
    {
        std::vector<uint8_t> corto(bueno.begin(), bueno.end() - 1);
        auto r = Lector(corto);
        EXPECT_EQ(l.SerializaRegistro(0, r.get()), 1);
    }
    {
        std::vector<uint8_t> sinCero = bueno;
        // All 32 name bytes are filled, leaving no terminator. This is not an error: the load
        // succeeds and the name is cut to 31 letters.
        std::memset(&sinCero[87], 'N', 32);
        auto r = Lector(sinCero);
        ASSERT_EQ(l.SerializaRegistro(0, r.get()), 0);
        EXPECT_EQ(std::string(l.GetNombre()), std::string(31, 'N'));
    }
    // The beam word says whether a beam follows. The values 2 and 255 are refused rather than
    // taken as a yes.
    for (uint8_t palabra : {2, 0xFF}) {
        auto r = Lector({palabra, 0, 0, 0});
        EXPECT_EQ(l.Serializa(0, r.get()), 1);
    }
}
