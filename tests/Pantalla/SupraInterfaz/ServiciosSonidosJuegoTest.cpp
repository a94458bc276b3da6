// What the game screen tells the world's sounds about the world: a scene linked inside another is
// heard by the view of the scene that holds it, a shot echoes at the centre of the scenarios its
// scenario lists as resonant, and the message state and the calibration run come from the
// application. Without the game screen the answers are those of no world.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Sonidos/ServiciosSonidos.h"
#include "Pantalla/SupraInterfaz/ServiciosSonidosJuego.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/ServiciosInput.h"
#include "comun/SectoresPrueba.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kPist = int32_t(('P' << 24) | ('I' << 16) | ('S' << 8) | 'T');

// Four scenarios with empty scenes and one sector each; the game screen's services installed.
class SonidosMundoJuego : public testing::Test {
protected:
    void SetUp() override {
        gestor.escenarios = std::make_unique<Escenario[]>(4);
        gestor.numEscenarios = 4;
        for (int32_t i = 0; i < 4; ++i) {
            Escenario& e = gestor.escenarios[size_t(i)];
            e.indice = i;
            e.escena = std::make_unique<GEEscena>();
            ASSERT_EQ(e.escena->CreaVacia(i + 1, 1), 0);
        }
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{2, 0, 3}, {2, 0, 3}, {2, 0, 3}, {2, 0, 3}}), 0);
        mundo.gestorEscenarios = &gestor;
        mundo.tablaSectores = &sectores;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        servicios.Instala();
    }
    void TearDown() override {
        servicios.Retira();
        g_Mundo = anterior;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
    }
    GEEscena& Escena(int32_t i) { return *gestor.escenarios[size_t(i)].escena; }
    PoligonoSuelo* Pol(int32_t sector, int32_t i = 0) { return sectores.GetSector(sector)->GetPoligono(i); }

    GestorEscenarios gestor;
    TablaSectores sectores;
    Mundo mundo;
    Mundo* anterior = nullptr;
    SupraInterfaz supra;
    ServiciosSonidosJuego servicios{supra};
};

TEST_F(SonidosMundoJuego, UnaEscenaEnlazadaSeOyeDesdeLaVistaQueLaContiene) {
    const ServiciosSonidos& sv = GetServiciosSonidos();
    ASSERT_EQ(&sv, &servicios);
    ASSERT_TRUE(Escena(0).AddEscenaEnlazada(&Escena(1), nullptr));
    struct Caso {
        int32_t escenario, contenedor;
        bool dentro;
    };
    for (const Caso& c : {Caso{1, 0, true}, Caso{0, 1, false}, Caso{2, 0, false}, Caso{1, 1, false}, Caso{1, 2, false},
                          Caso{-1, 0, false}, Caso{1, 4, false}, Caso{4, 0, false}})
        EXPECT_EQ(sv.IsEscenaDentroDe(c.escenario, c.contenedor), c.dentro) << c.escenario << " in " << c.contenedor;

    // The listener of scenario 0 hears the scene drawn inside it, and no other.
    GestorSndFis sonidos;
    const int32_t rect[4] = {0, 0, 640, 480};
    sonidos.SetOyente(0, true, GEProyeccion(), rect, 1.0f, 0);
    EXPECT_NE(sonidos.GetOyente(0), nullptr);
    EXPECT_NE(sonidos.GetOyente(1), nullptr);
    EXPECT_EQ(sonidos.GetOyente(2), nullptr);

    // Unlinked, it is no longer held.
    Escena(0).QuitaEscenaEnlazada(Escena(1).id);
    EXPECT_FALSE(sv.IsEscenaDentroDe(1, 0));
    EXPECT_EQ(sonidos.GetOyente(1), nullptr);
}

TEST_F(SonidosMundoJuego, UnDisparoResuenaEnElCentroDeLosEscenariosResonantes) {
    // Scenario 0 echoes in 2, in a name that never resolved, and in 3, in that order.
    gestor.escenarios[0].resonantes = {{2, ""}, {-1, ""}, {3, ""}};
    PoligonoSuelo* primero = Pol(3);
    primero->cx = 40.0f, primero->cy = -25.0f, primero->cz = 7.5f;

    const ServiciosSonidos& sv = GetServiciosSonidos();
    int32_t n = -1;
    const int32_t* lista = sv.GetEscenariosResonantes(0, n);
    ASSERT_EQ(n, 3);
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista[0], 2);
    EXPECT_EQ(lista[1], -1);
    EXPECT_EQ(lista[2], 3);
    for (int32_t sin : {1, -1, 4}) {
        EXPECT_EQ(sv.GetEscenariosResonantes(sin, n), nullptr) << sin;
        EXPECT_EQ(n, 0) << sin;
    }
    float centro[3] = {};
    EXPECT_EQ(sv.GetPoligonoCentro(3, centro), primero);
    EXPECT_EQ(centro[0], 40.0f);
    EXPECT_EQ(centro[1], -25.0f);
    EXPECT_EQ(centro[2], 7.5f);
    for (int32_t fuera : {-1, 4}) EXPECT_EQ(sv.GetPoligonoCentro(fuera, centro), nullptr) << fuera;

    // A shot in scenario 0: the shot and one copy at the centre of each resonant scenario's first
    // polygon, heard anywhere there.
    GestorRuidos ruidos;
    ruidos.Init();
    const float pos[3] = {3, 4, 0};
    ASSERT_TRUE(ruidos.AddRuido(kPist, pos, Pol(0, 1), nullptr));
    ASSERT_EQ(ruidos.GetNuevos().size(), 3u);
    const Ruido& a = *ruidos.GetNuevos()[1];
    const Ruido& b = *ruidos.GetNuevos()[2];
    EXPECT_EQ(a.poligono, Pol(2));
    EXPECT_EQ(a.x, Pol(2)->cx);
    EXPECT_TRUE(a.IsContinuo());
    EXPECT_EQ(b.poligono, primero);
    EXPECT_EQ(b.x, 40.0f);
    EXPECT_EQ(b.y, -25.0f);
    EXPECT_EQ(b.z, 7.5f);
    EXPECT_TRUE(b.IsContinuo());

    // Without the game screen the shot echoes nowhere.
    servicios.Retira();
    ASSERT_TRUE(ruidos.AddRuido(kPist, pos, Pol(0, 1), nullptr));
    EXPECT_EQ(ruidos.GetNuevos().size(), 4u);
    ruidos.Libera();
}

struct MisionConMensaje : ServiciosMision {
    bool IsEstadoMensaje() override { return mensaje; }
    bool mensaje = false;
};

struct EntradaCalibrando : ServiciosInput {
    bool IsEntradaActiva() const override { return true; }
    void ResetMapeo() override {}
    void OnEventoInput(const EventoInput&) override {}
    void OnActivaVentana() override {}
    void OnDesactivaVentana() override {}
    int GetFaseCalibracion() const override { return fase; }
    bool IsModoDesarrollo() const override { return desarrollo; }
    void PideSalir() override {}
    int fase = 0;
    bool desarrollo = false;
};

// The message, the calibration and developer mode are the application's.
TEST_F(SonidosMundoJuego, ElMensajeYLaCalibracionSonLosDeLaAplicacion) {
    MisionConMensaje mision;
    EntradaCalibrando entrada;
    ServiciosInput* entradaAnterior = GetServiciosInput();
    SetServiciosMision(&mision);
    SetServiciosInput(&entrada);
    const ServiciosSonidos& sv = GetServiciosSonidos();
    EXPECT_FALSE(sv.IsMensajeEnPantalla());
    mision.mensaje = true;
    EXPECT_TRUE(sv.IsMensajeEnPantalla());
    // Measuring (1) and measured but not applied (2) silence the sounds; none (0) and done (3) do not.
    for (const auto& [fase, calibrando] : {std::pair{0, false}, {1, true}, {2, true}, {3, false}}) {
        entrada.fase = fase;
        EXPECT_EQ(sv.IsCalibrando(), calibrando) << fase;
    }
    EXPECT_FALSE(sv.IsModoDesarrollo());
    entrada.desarrollo = true;
    EXPECT_TRUE(sv.IsModoDesarrollo());
    // With no game screen, neither.
    servicios.Retira();
    entrada.fase = 1;
    EXPECT_FALSE(GetServiciosSonidos().IsMensajeEnPantalla());
    EXPECT_FALSE(GetServiciosSonidos().IsCalibrando());
    EXPECT_FALSE(GetServiciosSonidos().IsModoDesarrollo());
    SetServiciosInput(entradaAnterior);
    SetServiciosMision(nullptr);
}

} // namespace
