// What a camera looks at: the demo's warehouse walls and a fence standing before them.
#include "comun/MundoPuerto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/ObjetosMundo/ContactoMapa.h"

#include <gtest/gtest.h>

#include <vector>

// Checks the world's two camera queries: one is expected to return a facade description, the other
// a fence. Each query fills a caller's list from a position, a floor polygon, an angle and a
// range. The first test varies angle, range and polygon; the second varies only the fence's
// height, after swapping in its own contact line reader, which it puts back at the end.
TEST_F(MundoPuerto, CamaraVeLaFachadaDeDelante) {
    Sector* muelle = mundo.GetSector(1);
    ASSERT_NE(muelle, nullptr);
    PoligonoSuelo* pol = muelle->GetPoligono(0);
    const DescFachada* primera = mundo.FindDescFachada(1);
    struct Caso {
        float camara[3];
        // A full turn is 2^32, so 0x40000000 is 90 degrees and 0xC0000000 is 270, the exact
        // opposite direction.
        uint32_t angulo;
        float alcance;
        PoligonoSuelo* poligono;
        const void* vista; // null: nothing
    } casos[] = {
        {{200, 450, 0}, 0x40000000u, 100, pol, primera}, // facing the first wall, 50 away
        {{200, 450, 0}, 0x40000000u, 40, pol, nullptr},  // out of range
        {{200, 450, 0}, 0xC0000000u, 100, pol, nullptr}, // its back to it
        {{200, 450, 0}, 0x40000000u, 100, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angulo << " range " << c.alcance);
        std::vector<ResultadoContacto> lista;
        mundo.FindObjetosVisiblesCamara2(lista, c.camara, c.poligono, c.angulo, c.alcance);
        if (!c.vista) {
            EXPECT_TRUE(lista.empty());
            continue;
        }
        ASSERT_EQ(lista.size(), 1u);
        EXPECT_EQ(lista[0].objeto, c.vista);
    }
    // The same wall seen from the other scenario's floor is not in it.
    std::vector<ResultadoContacto> lista;
    const float p[3] = {200, 450, 0};
    // Position, angle and range repeat the first case, so only the floor polygon can empty the
    // list.
    mundo.FindObjetosVisiblesCamara2(lista, p, mundo.GetSector(0)->GetPoligono(0), 0x40000000u, 100);
    EXPECT_TRUE(lista.empty());
}

namespace {

bool LineaEnY480(const Bicho* b, LineaContacto& l) {
    if (!b || b->tipo != TPB_VALLA) return false;
    // Resetting first clears whatever the caller left in the fields not set below.
    l = LineaContacto{};
    // The segment is centred on the camera's x of 200 and lies 30 ahead of its y of 450, well
    // within the range of 100.
    l.p[0] = 150, l.p[1] = 480, l.q[0] = 250, l.q[1] = 480;
    l.poligono = b->poligono;
    return true;
}

} // namespace

TEST_F(MundoPuerto, CamaraVeLasVallasASuAltura) {
    Escenario* e = mundo.GetEscenario(1);
    ASSERT_NE(e, nullptr);
    PoligonoSuelo* pol = mundo.GetSector(1)->GetPoligono(0);
    auto* lectorAnterior = ContactoMapa::leeLinea;
    ContactoMapa::leeLinea = LineaEnY480;
    Bicho valla("VALLA");
    valla.tipo = TPB_VALLA;
    valla.poligono = pol;
    e->AddValla(&valla);
    const float camara[3] = {200, 450, 0};
    struct Caso {
        float z;
        // A height of 10 is still seen and 10.5 is not; below the camera, -20 is already too low.
        size_t vistas;
    } casos[] = {{0, 1}, {10, 1}, {10.5f, 0}, {-20, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.z);
        valla.pos[2] = c.z;
        std::vector<ResultadoContacto> lista;
        mundo.FindObjetosVisiblesCamara(lista, camara, pol, 0x40000000u, 100);
        ASSERT_EQ(lista.size(), c.vistas);
        if (c.vistas) {
            EXPECT_EQ(lista[0].objeto, &valla);
        }
    }
    // The fence is a local, so the scenario's list must drop its pointer before the test returns.
    e->vallas.RemoveElemento(&valla);
    ContactoMapa::leeLinea = lectorAnterior;
}
