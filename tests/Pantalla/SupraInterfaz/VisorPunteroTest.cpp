// A viewer's pointing: which viewer a click reaches, right drags against clicks and the band they
// draw, and which of two entities under the pointer the pick and the look-ups keep.
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Mundo/Escenario.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Juego/Volumenes/Area.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/Esfera.h"
#include "comun/LienzoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "utils/Poligono2D.h"
#include "CursorMundoPrueba.h"
#include "VisoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct PunteroTest : ::testing::Test {
    CursorMundoPrueba cursor;
    MundoVisores m;
    GestorVisores g;
    SupraInterfaz s;
    SupraInterfaz* anterior = nullptr;
    GestorInterfaz* gi = nullptr;

    void SetUp() override {
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &s;
        s.gestorInterfaz = std::make_unique<GestorInterfaz>();
        gi = s.gestorInterfaz.get();
        RegistroCamara inicio;
        inicio.escenario = 0;
        g.SetRaiz(&m.raiz);
        ASSERT_EQ(g.Load(&inicio), 0);
    }
    void TearDown() override { g_SupraInterfaz = anterior; }

    static EventoInput Evento(uint32_t tipo, int32_t x, int32_t y, uint32_t mods = 0) {
        EventoInput e;
        e.tipo = tipo;
        e.a = x;
        e.b = y;
        e.modificadores = mods;
        return e;
    }
};

int32_t g_PunteroTestPasosPagina = 0;
void PunteroTestDesplazaPagina(int32_t paso) { g_PunteroTestPasosPagina += paso; }

} // namespace

TEST_F(PunteroTest, ClicIzquierdoEnOtroVisorSoloLoHacePrincipal) {
    g.SetLayout(3, true, nullptr);
    Visor* otro = g.GetVisor(1);
    ASSERT_NE(otro, g.GetVisorPrincipal());
    otro->OnMouse(0, Evento(EVT_IZQ_ABAJO, 5, 5));
    EXPECT_EQ(g.GetVisorPrincipal(), otro);
    EXPECT_TRUE(gi->clics.empty());
    otro->OnMouse(0, Evento(EVT_IZQ_ABAJO, 5, 5));
    EXPECT_EQ(gi->clics.size(), 1u);
    // Already handled: nothing.
    otro->OnMouse(1, Evento(EVT_IZQ_ABAJO, 5, 5));
    EXPECT_EQ(gi->clics.size(), 1u);
}

TEST_F(PunteroTest, ArrastreDerechoCortoEsUnClic) {
    Visor* v = g.GetVisorPrincipal();
    ASSERT_NE(v, nullptr);
    v->control->Aplica(0.0f, 0.0f, 1.0f);
    const int32_t x0 = v->rectVista.x + 10, y0 = v->rectVista.y + 10;
    struct Caso {
        int32_t dx, dy;
        size_t clics;
    };
    // A 3 x 3 drag is a click (press and release reach the interface); 20 x 3 is a band.
    for (const Caso& k : {Caso{3, 3, 2}, Caso{20, 3, 1}}) {
        SCOPED_TRACE(k.dx);
        gi->clics.clear();
        v->OnMouse(0, Evento(EVT_DCHO_ABAJO, x0, y0));
        EXPECT_EQ(v->seleccionBanda, 1);
        v->OnMouse(0, Evento(EVT_RATON_MOVIDO, x0 + k.dx, y0 + k.dy));
        v->OnMouse(0, Evento(EVT_DCHO_ARRIBA, x0 + k.dx, y0 + k.dy));
        EXPECT_EQ(gi->clics.size(), k.clics);
        EXPECT_EQ(v->seleccionBanda, 0);
    }
    // A band that finds nobody leaves the selection as it was.
    EXPECT_TRUE(gi->seleccionBanda.empty());
}

// While the right button is held the band's outline shows in blue over the view, from the press to
// the pointer; the release takes it away.
TEST_F(PunteroTest, LaBandaSeDibujaEnAzulMientrasDura) {
    Visor* v = g.GetVisorPrincipal();
    ASSERT_NE(v, nullptr);
    v->control->Aplica(0.0f, 0.0f, 1.0f);
    vista_prueba::LienzoMemoria lienzo;
    ASSERT_EQ(lienzo.error, 0);
    const uint16_t azul = lienzo.area.GetColor(0, 0, 255);
    const int32_t x0 = v->rectVista.x + 10, y0 = v->rectVista.y + 10;
    auto pinta = [&] {
        lienzo.Llena(0x1234);
        v->Draw(lienzo.area);
    };
    v->OnMouse(0, Evento(EVT_DCHO_ABAJO, x0, y0));
    v->OnMouse(0, Evento(EVT_RATON_MOVIDO, x0 + 30, y0 + 20));
    pinta();
    const struct {
        int32_t dx, dy;
        bool enBanda;
    } puntos[] = {{0, 0, true},   {30, 20, true},  {15, 0, true},   {0, 10, true},   {30, 10, true},
                  {15, 20, true}, {15, 10, false}, {31, 10, false}, {15, 21, false}, {-1, 10, false}};
    for (const auto& p : puntos) {
        SCOPED_TRACE(testing::Message() << p.dx << "," << p.dy);
        EXPECT_EQ(lienzo.Pixel(x0 + p.dx, y0 + p.dy) == azul, p.enBanda);
    }
    v->OnMouse(0, Evento(EVT_DCHO_ARRIBA, x0 + 30, y0 + 20));
    pinta();
    EXPECT_NE(lienzo.Pixel(x0, y0), azul);
    EXPECT_NE(lienzo.Pixel(x0 + 15, y0 + 20), azul);
}

TEST_F(PunteroTest, PickGuardaElMasCercano) {
    Visor* v = g.GetVisorPrincipal();
    ASSERT_NE(v, nullptr);
    v->control->Aplica(-100.0f, -100.0f, 1.0f);
    Esfera e1, e2;
    e1.InitRadio(10);
    e2.InitRadio(10);
    Bicho lejano, cercano;
    lejano.zonaSeleccion = &e1;
    cercano.zonaSeleccion = &e2;
    // Both project onto the same view point; the second lies nearer along the line of sight.
    const GEProyeccion& p = v->vista->proyeccion;
    const float d[3] = {p.m[3], p.m[4], p.m[5]};
    for (int i = 0; i < 3; i++) lejano.pos[i] = 0.0f, cercano.pos[i] = -5.0f * d[i];
    lejano.marcasMundo |= FL_BICHO_REGISTRADO;
    cercano.marcasMundo |= FL_BICHO_REGISTRADO;
    // In camera mode the pointer may pick any entity; in plain mode with nothing selected, only
    // what may be examined.
    gi->modo = 1;
    gi->camaraFijada = 1;
    ASSERT_EQ(m.mundo.AddBichoAListas(&lejano, 2), 0);
    ASSERT_EQ(m.mundo.AddBichoAListas(&cercano, 2), 0);
    m.mundo.AplicaColas();
    Vec2 q;
    p.Proyecta(q, Vec3{0, 0, 0});
    PickVisor r;
    v->Pick(r, int32_t(q.x + 100.0f), int32_t(q.y + 100.0f));
    EXPECT_EQ(r.bicho, &cercano);
    Bicho* b = nullptr;
    Area* o = nullptr;
    v->GetObjetosEn(v->rectVista.x + int32_t(q.x + 100.0f), v->rectVista.y + int32_t(q.y + 100.0f), b, o);
    EXPECT_EQ(b, &lejano); // the first listed
    // Away from both: nobody.
    v->Pick(r, int32_t(q.x + 150.0f), int32_t(q.y + 100.0f));
    EXPECT_EQ(r.bicho, nullptr);
    // Plain entities are no one's to examine: with nothing selected the pointer passes over them.
    gi->modo = 0;
    v->Pick(r, int32_t(q.x + 100.0f), int32_t(q.y + 100.0f));
    EXPECT_EQ(r.bicho, nullptr);
    m.mundo.QuitaBichoDeListas(&lejano, 2);
    m.mundo.QuitaBichoDeListas(&cercano, 2);
    m.mundo.AplicaColas();
    lejano.zonaSeleccion = cercano.zonaSeleccion = nullptr;
}

namespace {

// A selection area with a name, whose ground point may be refused.
class AreaPrueba : public Area {
public:
    bool GetPuntoSuelo(const GEProyeccion& p, const Vec2& punto, float suelo[3], PoligonoSuelo** poligono) override {
        return Area::GetPuntoSuelo(p, punto, suelo, poligono) && sueloValido;
    }
    const char* GetNombre() override { return nombre[0] ? nombre : nullptr; }
    bool sueloValido = true;
};

// A behaviour that gives its entity a help text.
class ComporAyudaPuntero : public Compor {
public:
    const char* GetTextoAyuda() override { return texto; }
    const char* texto = nullptr;
};

} // namespace

// Selection areas and pickable dummies under the pointer: the pick keeps the nearest area whose
// ground point is valid (the first hit stands when none is), and the first pickable dummy of the
// scenario shown in list order, near or far; the tooltip asks the dummy's entity, then the areas.
TEST_F(PunteroTest, PickDeAreasYDummiesSeleccionables) {
    Visor* v = g.GetVisorPrincipal();
    ASSERT_NE(v, nullptr);
    v->control->Aplica(-100.0f, -100.0f, 1.0f);
    const GEProyeccion& p = v->vista->proyeccion;
    // The line of sight: across both screen rows (the horizontal one has no height term), turned
    // towards the smaller depth.
    float d[3] = {p.m[1] * p.m[8], -p.m[0] * p.m[8], p.m[0] * p.m[7] - p.m[1] * p.m[6]};
    if (p.m[3] * d[0] + p.m[4] * d[1] + p.m[5] * d[2] > 0.0f)
        for (float& c : d) c = -c;
    // Points that project onto the view point of the origin, k units nearer along the line of sight.
    auto EnLinea = [&](float k, float out[3]) {
        for (int i = 0; i < 3; i++) out[i] = k * d[i];
    };
    Vec2 q;
    p.Proyecta(q, Vec3{0, 0, 0});
    const int32_t px = int32_t(q.x + 100.0f), py = int32_t(q.y + 100.0f);

    // Areas: far (first listed), nearer with a refused ground point, nearest (last listed), and
    // one of the other scenario.
    AreaPrueba lejos, sinSuelo, cerca, otroEscenario;
    Esfera volumenes[4];
    const float profundidades[4] = {0.0f, 20.0f, 10.0f, 30.0f};
    AreaPrueba* areas[4] = {&lejos, &sinSuelo, &cerca, &otroEscenario};
    for (int i = 0; i < 4; i++) {
        volumenes[i].InitRadio(10);
        EnLinea(profundidades[i], volumenes[i].pos);
        areas[i]->volumen = &volumenes[i];
        m.mundo.areas.push_back(areas[i]);
    }
    sinSuelo.sueloValido = false;
    otroEscenario.escenario = 1;
    std::snprintf(lejos.nombre, sizeof lejos.nombre, "%s", "MURO");
    std::snprintf(cerca.nombre, sizeof cerca.nombre, "%s", "VALLA");

    // Dummies on floors of scenarios 0 and 1: one of the other scenario listed first, then a far
    // one, then a near one; a dummy never activated is not pickable.
    TablaSectores sectores;
    ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 3}, {1, 0, 3}}), 0);
    Bicho dueOtro("OTRO"), dueLejos("LEJOS"), dueCerca("CERCA"), dueInactivo("INACTIVO");
    Bicho* duenos[4] = {&dueOtro, &dueLejos, &dueCerca, &dueInactivo};
    Esfera volDummies[4];
    Dummy* dummies[4] = {};
    for (int i = 0; i < 4; i++) {
        auto* x = new Dummy;
        x->cargado = 1;
        x->bicho = duenos[i];
        duenos[i]->dummy = x;
        x->poligono = sectores.GetSector(i == 0 ? 1 : 0)->GetPoligono(0);
        volDummies[i].InitRadio(10);
        EnLinea(i == 2 ? 40.0f : 5.0f, volDummies[i].pos);
        x->volumen = &volDummies[i];
        ASSERT_EQ(m.mundo.AddDummy(x), 0);
        m.mundo.AplicaColas();
        if (i < 3) {
            ASSERT_EQ(m.mundo.ActivaDummy(x), 0);
        }
        dummies[i] = x;
    }
    gi->modo = 1; // the camera mode: the pointer may point at any entity
    gi->camaraFijada = 1;
    PickVisor r;
    v->Pick(r, px, py);
    EXPECT_EQ(r.objetoEscena, &cerca);
    EXPECT_EQ(r.ente, dummies[1]) << "the first listed, not the nearest";
    EXPECT_EQ(r.bicho, nullptr);
    // A second pick of the pixel keeps the area but looks for the dummies again.
    ASSERT_EQ(m.mundo.DesactivaDummy(dummies[1]), 0);
    v->Pick(r, px, py);
    EXPECT_EQ(r.objetoEscena, &cerca);
    EXPECT_EQ(r.ente, dummies[2]);
    // Without a valid ground point on the nearer ones, the first hit stands.
    v->InvalidaPick();
    cerca.sueloValido = false;
    v->Pick(r, px, py);
    EXPECT_EQ(r.objetoEscena, &lejos);
    // With the interface inactive no area is taken; away from everything nothing at all.
    v->InvalidaPick();
    gi->activo = false;
    v->Pick(r, px, py);
    EXPECT_EQ(r.objetoEscena, nullptr);
    EXPECT_EQ(r.ente, dummies[2]);
    gi->activo = true;
    v->Pick(r, px + 60, py);
    EXPECT_EQ(r.objetoEscena, nullptr);
    EXPECT_EQ(r.ente, nullptr);
    // The first area hit in list order, whatever its ground point.
    Bicho* b = nullptr;
    Area* o = nullptr;
    v->GetObjetosEn(v->rectVista.x + px, v->rectVista.y + py, b, o);
    EXPECT_EQ(o, &lejos);

    // The tooltip, in help mode: the dummy's entity's text, else the last named area hit.
    gi->modo = 4;
    const int32_t tx = v->rectVista.x + px, ty = v->rectVista.y + py;
    EXPECT_STREQ(v->GetTooltip(tx, ty), "VALLA");
    ComporAyudaPuntero ayuda;
    ayuda.texto = "Un centinela";
    dueCerca.compor = &ayuda;
    EXPECT_STREQ(v->GetTooltip(tx, ty), "Un centinela");
    dueCerca.compor = nullptr;
    cerca.nombre[0] = 0;
    EXPECT_STREQ(v->GetTooltip(tx, ty), "MURO");
    gi->modo = 1;
    EXPECT_EQ(v->GetTooltip(tx, ty), nullptr);

    // The object band takes the pickable dummies of the scenario shown with its entities.
    const std::array<float, 4> banda = {std::floor(q.x) - 5.0f, std::floor(q.y) - 5.0f, 10.0f, 10.0f};
    v->SeleccionaObjetosEnBanda(banda.data());
    EXPECT_TRUE(gi->objetosBanda.empty());
    EXPECT_EQ(gi->entesBanda, std::vector<Dummy*>{dummies[2]});

    for (Dummy* x : dummies) x->volumen = nullptr;
    m.mundo.BorraDummies();
    for (AreaPrueba* a : areas) a->volumen = nullptr;
    m.mundo.areas.clear();
}

// A dummy read from a saved game is picked where its cylinder stood when the game was saved,
// before its owner places it again.
TEST_F(PunteroTest, UnDummyCargadoSeEligeEnSeguida) {
    Visor* v = g.GetVisorPrincipal();
    ASSERT_NE(v, nullptr);
    v->control->Aplica(-100.0f, -100.0f, 1.0f);
    const GEProyeccion& p = v->vista->proyeccion;
    TablaSectores sectores;
    ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 3}}), 0);
    m.mundo.tablaSectores = &sectores;
    Bicho dueno("VIGIA");
    ASSERT_EQ(m.mundo.AddBicho(&dueno), 0);
    m.mundo.AplicaColas();
    auto* d = new Dummy;
    d->cargado = 1;
    d->bicho = &dueno;
    dueno.dummy = d;
    auto* forma = static_cast<ColisionCilindro*>(RegistroFormas::Create("Cilindro"));
    ASSERT_NE(forma, nullptr);
    ASSERT_EQ(forma->Set(20.0f, 10.0f), 0);
    d->volcolision = forma;
    const float sitio[3] = {0, 0, 0};
    d->SetPosicion(sitio, sectores.GetSector(0)->GetPoligono(0), 0);
    ASSERT_EQ(m.mundo.AddDummy(d), 0);
    m.mundo.AplicaColas();
    ASSERT_EQ(m.mundo.ActivaDummy(d), 0);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(m.mundo.SerializaDummies(1, &w), 0);
    m.mundo.BorraDummies();
    auto lector = Lector(BytesEscritos(w));
    ASSERT_EQ(m.mundo.SerializaDummies(0, lector.get()), 0);
    Dummy* cargado = m.mundo.FindDummyDeBicho(&dueno);
    ASSERT_NE(cargado, nullptr);
    ASSERT_NE(cargado->volumen, nullptr);
    Point enPantalla;
    cargado->volumen->GetPuntoPantalla(enPantalla, p);
    gi->modo = 1;
    gi->camaraFijada = 1;
    PickVisor r;
    v->Pick(r, enPantalla.x + 100, enPantalla.y + 100);
    EXPECT_EQ(r.ente, cargado);
    v->Pick(r, enPantalla.x + 160, enPantalla.y + 100);
    EXPECT_EQ(r.ente, nullptr);
    m.mundo.BorraDummies();
    Mundo::EncolaBaja(&dueno, m.mundo.bichos);
    m.mundo.AplicaColas();
    m.mundo.tablaSectores = nullptr;
}

// A band takes a character by its picking volume (its projected point, its outline and the floor
// not hiding it), not by where its feet stand; a character without a volume, or an entity that is
// no character, is never taken.
TEST_F(PunteroTest, LaBandaTomaLaZonaDeSeleccionNoLaPosicion) {
    Visor* v = g.GetVisorPrincipal();
    ASSERT_NE(v, nullptr);
    v->control->Aplica(-200.0f, -200.0f, 1.0f);
    Esfera zona;
    zona.InitRadio(10);
    zona.tamano = 200.0f; // the volume's point stands 100 above the feet
    zona.sector = -1;
    Bicho comando("COMANDO"), sinZona("SINZONA"), cosa("COSA");
    comando.zonaSeleccion = &zona;
    comando.flagsA = sinZona.flagsA = 0x01;
    for (Bicho* b : {&comando, &sinZona, &cosa}) {
        b->marcasMundo |= FL_BICHO_REGISTRADO;
        ASSERT_EQ(m.mundo.AddBichoAListas(b, 2), 0);
    }
    m.mundo.AplicaColas();
    const GEProyeccion& p = v->vista->proyeccion;
    Vec2 pies, arriba;
    p.Proyecta(pies, Vec3{0, 0, 0});
    p.Proyecta(arriba, Vec3{0, 0, 100});
    ASSERT_GT(std::fabs(arriba.y - pies.y) + std::fabs(arriba.x - pies.x), 20.0f);
    const auto banda = [](const Vec2& c) {
        std::array<float, 4> b = {std::floor(c.x) - 5.0f, std::floor(c.y) - 5.0f, 10.0f, 10.0f};
        return b;
    };
    // Around the feet: nobody, where positions alone would have taken both characters.
    v->SeleccionaEnBanda(banda(pies).data());
    EXPECT_TRUE(gi->seleccionBanda.empty());
    // Around the volume's point: the character with the volume only.
    v->SeleccionaEnBanda(banda(arriba).data());
    EXPECT_EQ(gi->seleccionBanda, std::vector<Bicho*>{&comando});
    // The object band takes what stands in the scenario shown by the same tests, characters or not.
    cosa.zonaSeleccion = &zona;
    v->SeleccionaObjetosEnBanda(banda(arriba).data());
    EXPECT_EQ(gi->objetosBanda, (std::vector<Bicho*>{&comando, &cosa}));
    for (Bicho* b : {&comando, &sinZona, &cosa}) m.mundo.QuitaBichoDeListas(b, 2);
    m.mundo.AplicaColas();
    comando.zonaSeleccion = cosa.zonaSeleccion = nullptr;
}

// A vehicle in the band stands for its driver when the player may take it (never for anyone else
// then), or without a driver for its first seated player character; a character in a scenario
// seen through a portal of the one shown is taken where the portal's zone shows it.
TEST_F(PunteroTest, LaBandaTomaConductoresOcupantesYLoVistoPorUnPortal) {
    Visor* v = g.GetVisorPrincipal();
    ASSERT_NE(v, nullptr);
    v->control->Aplica(-200.0f, -200.0f, 1.0f);
    Esfera zonaCamion, zonaLejos;
    for (Esfera* z : {&zonaCamion, &zonaLejos}) z->InitRadio(10), z->sector = -1;
    Bicho camion("CAMION"), conductor("COMANDO"), pasajero("ESPIA"), lejos("ZAPADOR");
    camion.tipo = TPB_VEHICULO;
    camion.zonaSeleccion = &zonaCamion;
    lejos.zonaSeleccion = &zonaLejos;
    lejos.flagsA = 0x01;
    lejos.escenario = 1;
    for (int i = 0; i < 3; i++) lejos.pos[i] = 0.0f;
    Habitaculo h;
    h.cargado = 1;
    h.numPlazas = 2;
    h.plazas.resize(2);
    OcupanteHabitaculo alVolante, sentado;
    alVolante.bicho = &conductor;
    sentado.bicho = &pasajero;
    h.plazas[0].ocupante = &alVolante;
    h.plazas[1].ocupante = &sentado;
    h.plazas[1].ocupada = 1;
    camion.habitaculo = &h;
    RegistroAliados[1].bicho = &conductor;
    RegistroAliados[6].bicho = &pasajero;
    for (Bicho* b : {&camion, &lejos}) {
        b->marcasMundo |= FL_BICHO_REGISTRADO;
        ASSERT_EQ(m.mundo.AddBichoAListas(b, 2), 0);
    }
    m.mundo.AplicaColas();
    Vec2 c;
    v->vista->proyeccion.Proyecta(c, Vec3{0, 0, 0});
    const std::array<float, 4> banda = {std::floor(c.x) - 5.0f, std::floor(c.y) - 5.0f, 10.0f, 10.0f};
    struct Caso {
        const char* nombre;
        uint8_t conduce;
        uint32_t flagsConductor;
        std::vector<Bicho*> esperados;
    };
    const Caso casos[] = {
        {"a driver the player may take", 1, 0x01, {&conductor}},
        {"a driver the player may not take: nobody", 1, 0, {}},
        {"no driver: the seated player character", 0, 0x01, {&pasajero}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        gi->seleccionBanda.clear();
        h.plazas[0].conduciendo = k.conduce;
        conductor.flagsA = k.flagsConductor;
        v->SeleccionaEnBanda(banda.data());
        EXPECT_EQ(gi->seleccionBanda, k.esperados);
    }
    // Scenario 1 seen through a portal of scenario 0 whose zone covers the band: its character too.
    h.plazas[0].conduciendo = 1;
    conductor.flagsA = 0x01;
    Escenario& e = m.escenarios[0];
    EscenarioAdicional portal;
    portal.escenario = 1;
    portal.restriccion = std::make_unique<RestriccionVista>();
    for (auto& z : portal.restriccion->zonas) {
        z = std::make_unique<Poligono2D>();
        const float x0 = banda[0] - 50.0f, y0 = banda[1] - 50.0f, x1 = banda[0] + 50.0f, y1 = banda[1] + 50.0f;
        ASSERT_EQ(z->SetNumVertices(4), 0);
        Vertice2D* vs = z->GetVertices();
        vs[0] = {x0, y0}, vs[1] = {x1, y0}, vs[2] = {x1, y1}, vs[3] = {x0, y1};
    }
    gi->seleccionBanda.clear();
    v->SeleccionaEnBanda(banda.data());
    EXPECT_EQ(gi->seleccionBanda, std::vector<Bicho*>{&conductor}) << "no portal yet";
    e.adicionales.push_back(std::move(portal));
    ASSERT_NE(v->GetZonaPortal(1), nullptr);
    EXPECT_EQ(v->GetZonaPortal(0), nullptr);
    gi->seleccionBanda.clear();
    v->SeleccionaEnBanda(banda.data());
    EXPECT_EQ(gi->seleccionBanda, (std::vector<Bicho*>{&conductor, &lejos}));
    e.adicionales.clear();
    for (Bicho* b : {&camion, &lejos}) m.mundo.QuitaBichoDeListas(b, 2);
    m.mundo.AplicaColas();
    RegistroAliados[1].bicho = RegistroAliados[6].bicho = nullptr;
    camion.habitaculo = nullptr;
    h.cargado = 0;
    camion.zonaSeleccion = lejos.zonaSeleccion = nullptr;
}

// The wheel over a viewer moves the screen's developer texts by whole notches (Shift: ten times as
// far, Alt: sideways) and scrolls the keys page first while it is shown.
TEST_F(PunteroTest, LaRuedaMueveLasPaginasDeLaPantalla) {
    DesplazaTrazaPantalla anteriorPagina = g_DesplazaTrazaPantalla7;
    g_DesplazaTrazaPantalla7 = PunteroTestDesplazaPagina;
    g_PunteroTestPasosPagina = 0;
    const PosicionTextoTraza guardada = PosicionesTextoTrazas[3];
    PosicionesTextoTrazas[3] = {100, 50};
    Visor* v = g.GetVisorPrincipal();
    ASSERT_NE(v, nullptr);
    s.AddOverlay(3, 0);
    auto rueda = [&](int32_t delta, uint32_t mods) {
        EventoInput e = Evento(EVT_RUEDA, 5, 5, mods);
        e.c = delta;
        v->OnMouse(0, e);
    };
    rueda(240, 0);
    EXPECT_EQ(PosicionesTextoTrazas[3].x, 100);
    EXPECT_EQ(PosicionesTextoTrazas[3].y, 48);
    rueda(-120, MOD_SHIFT);
    EXPECT_EQ(PosicionesTextoTrazas[3].y, 58);
    rueda(120, MOD_ALT);
    EXPECT_EQ(PosicionesTextoTrazas[3].x, 96);
    EXPECT_EQ(g_PunteroTestPasosPagina, 0); // the keys page is not shown
    s.AddOverlay(7, 0);
    rueda(-360, 0);
    EXPECT_EQ(g_PunteroTestPasosPagina, -3);
    // Without an in-game interface the wheel does nothing.
    s.gestorInterfaz.reset();
    rueda(120, 0);
    EXPECT_EQ(g_PunteroTestPasosPagina, -3);
    EXPECT_EQ(PosicionesTextoTrazas[3].y, 61);
    s.RemoveOverlay(7);
    s.RemoveOverlay(3);
    PosicionesTextoTrazas[3] = guardada;
    g_DesplazaTrazaPantalla7 = anteriorPagina;
}
