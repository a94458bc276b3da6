// The scenes' services during a mission: a night scenario of the demo harbour takes its water's
// night palette from the game's library manager, which finds it among the demo's data.
#include "EngineGrafico/GEEscena.h"
#include "Juego/Animacion/GestorLibreriasGRL.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/EnlaceEscenarios.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/ServiciosEscenaJuego.h"
#include "comun/JuegoInstalado.h"
#include "comun/SectoresPrueba.h"
#include "utils/DocumentoMsb.h"
#include "utils/Opciones.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The demo's night water palette, colour k, as the 16-bit row holds it.
uint16_t ColorNocheDemo(int k) {
    const int r = k / 8, g = 10 + k / 5, b = 30 + k / 3;
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

TEST(ServiciosEscenaJuego, ElAguaDeUnEscenarioNocturnoTomaSuPaletaDeLosDatos) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    Mundo mundo;
    Mundo* mundoAnterior = g_Mundo;
    Opciones opciones;
    Opciones* opcionesAnteriores = g_Opciones;
    g_Mundo = &mundo;
    g_Opciones = &opciones;
    opciones.cargaDinamica = false;
    TablaSectores tabla;
    GestorEscenarios gestor;
    ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 4}}), 0);
    mundo.tablaSectores = &tabla;
    mundo.gestorEscenarios = &gestor;

    GestorLibreriasGRL librerias;
    librerias.Init();
    ServiciosEscenaJuego servicios(librerias);
    servicios.Instala();
    DocumentoMsb* d = g_ParserMsb->ParseTexto("( [ .NOMBRE PUERTO1 .TIPO \"2D\" .NOCTURNO 1 .FICHERO PUERTO1.ESC "
                                              ".AGUA PUERTO1.H2O .PALETA_NOCHE_AGUA PUERTO ] )",
                                              nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(gestor.Load(d->GetRaiz(), nullptr, "DATA\\MISIONES\\PUERTO\\", Escenario::MODO_NOCHE, nullptr), 0);
    Escenario* e = gestor.GetEscenario(0);
    ASSERT_TRUE(e && e->escena);
    EXPECT_EQ(e->modoVisual, Escenario::MODO_NOCHE);
    EXPECT_NE(e->escena->transformacion, nullptr);
    ASSERT_NE(e->escena->paletaAguaNoche, nullptr) << "PALETASNOCHEAGUA.GRL was not found";
    for (int k : {0, 100, 255}) EXPECT_EQ(e->escena->paletaAguaNoche[k], ColorNocheDemo(k)) << k;
    // The library stays with the mission's cache, so a save names it.
    EXPECT_STREQ(librerias.GetRuta(0), "DATA\\ANIMS\\GRL\\PALETASNOCHEAGUA.GRL");

    gestor.Vacia();
    g_ParserMsb->FreeDocumento(d);
    servicios.Retira();
    EXPECT_EQ(GetServiciosEscena(), nullptr);
    g_Mundo = mundoAnterior;
    g_Opciones = opcionesAnteriores;
}

TEST(ServiciosEscenaJuego, UnaGotaSalpicaSoloDondeHaySuelo) {
    Mundo mundo;
    Mundo* mundoAnterior = g_Mundo;
    // A quay (0..200 x 0..100) and a landing 300..400 x 0..100, 30 units up.
    std::unique_ptr<TablaSectores> tabla = CargaFuenteSector("V 0 0\nV 200 0\nV 0 100\nV 200 100\n"
                                                             "V 300 0\nV 400 0\nV 300 100\nV 400 100\n"
                                                             "POLIGONO 0 1 3 2 ALTURA 0 FLAGS TRANSITABLE\n"
                                                             "POLIGONO 4 5 7 6 ALTURA 30 FLAGS TRANSITABLE\n");
    ASSERT_TRUE(tabla);
    mundo.tablaSectores = tabla.get();
    GestorLibreriasGRL librerias;
    librerias.Init();
    uint32_t ticks = 7;
    ServiciosEscenaJuego servicios(librerias, [&ticks] { return ticks; });
    EXPECT_EQ(servicios.GetTickMundo(), 7u);
    // A tilted view: the screen point of a world point is where its drop lands.
    GEProyeccion vista;
    vista.Init(0x10000000u, 0x20000000u, Vec3{320, 240, 0});
    auto Pantalla = [&vista](float x, float y, float z) {
        Vec2 s;
        vista.Proyecta(s, Vec3{x, y, z});
        return s;
    };
    struct Caso {
        const char* nombre;
        int32_t sector;
        Vec2 punto;
        bool suelo;
    } casos[] = {
        {"on the quay", 0, Pantalla(50, 50, 0), true},
        {"on the landing", 0, Pantalla(350, 50, 30), true},
        {"in the gap between them", 0, Pantalla(250, 50, 0), false},
        {"no such sector", 3, Pantalla(50, 50, 0), false},
        {"a negative sector", -1, Pantalla(50, 50, 0), false},
    };
    g_Mundo = &mundo;
    for (const Caso& c : casos) EXPECT_EQ(servicios.SalpicaLluvia(c.sector, vista, c.punto), c.suelo) << c.nombre;
    // Without a world no drop lands.
    g_Mundo = nullptr;
    EXPECT_FALSE(servicios.SalpicaLluvia(0, vista, Vec2{0, 0}));
    EXPECT_EQ(servicios.GetEscenaMundo(0), nullptr);
    servicios.VaciaSalpicaduras();
    EXPECT_EQ(servicios.GetNumSalpicaduras(), 0);
    g_Mundo = mundoAnterior;
}

// A view asks the world's link objects: a null link shows everything; a link whose selection zone
// decides shows a point only where the view's projection puts it inside the zone of the view's
// viewpoint slot; a turn inside the link's arc hides it.
TEST(ServiciosEscenaJuego, LosEnlacesRespondenConLaProyeccionYElHuecoDeLaVista) {
    GestorLibreriasGRL librerias;
    ServiciosEscenaJuego servicios(librerias);
    GEProyeccion vista;
    vista.Init(0x10000000u, 0x20000000u, Vec3{320, 240, 0});
    const Vec3 dentro{100, 50, 0}, fuera{400, 300, 0};
    Vec2 s;
    vista.Proyecta(s, dentro);
    RestriccionVista r;
    r.zonaDecide = 1;
    r.zonas[1] = std::make_unique<Poligono2D>();
    ASSERT_EQ(r.zonas[1]->SetNumVertices(4), 0);
    const float esquinas[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    for (int i = 0; i < 4; i++) r.zonas[1]->GetVertices()[i] = Vertice2D{s.x + esquinas[i][0], s.y + esquinas[i][1]};
    r.angulosFijados = 1;
    r.angulo0 = 0x40000000u, r.angulo1 = 0x80000000u;
    const EnlaceEscenarios enlace(&r, 3);
    EXPECT_TRUE(servicios.IsVisibleEnlace(nullptr, fuera, vista, 1));
    EXPECT_TRUE(servicios.IsVisibleEnlace(&enlace, dentro, vista, 1));
    EXPECT_FALSE(servicios.IsVisibleEnlace(&enlace, fuera, vista, 1));
    // Another slot has no zone: without a separating line or height range the point shows.
    EXPECT_TRUE(servicios.IsVisibleEnlace(&enlace, fuera, vista, 2));
    EXPECT_FALSE(servicios.IsEnlaceOculto(nullptr, 0x50000000u));
    EXPECT_TRUE(servicios.IsEnlaceOculto(&enlace, 0x50000000u));
    EXPECT_FALSE(servicios.IsEnlaceOculto(&enlace, 0x90000000u));
}

} // namespace
