// The scenario manager: reading the lists, look-ups, colour transformations, tile files, colour
// changes and the keeping and dropping of 3D backgrounds per drawn frame.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/TablaSectores.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Mundo/AvisosVisores.h"
#include "Juego/Mundo/EnlaceEscenarios.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GETransformacionColor.h"
#include "comun/NodosMsb.h"
#include "comun/SectoresPrueba.h"
#include "utils/Opciones.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class GestorEscenariosPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        anteriores = g_Opciones;
        g_Mundo = &mundo;
        g_Opciones = &opciones;
        opciones.cargaDinamica = false; // no worker thread
        ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 4}, {1, 0, 4}, {1, 0, 4}, {1, 0, 4}, {1, 0, 4}, {1, 0, 4}}), 0);
        mundo.tablaSectores = &tabla;
        mundo.gestorEscenarios = &gestor;
    }
    void TearDown() override {
        gestor.Vacia();
        g_Mundo = anterior;
        g_Opciones = anteriores;
        PruebaNodosMsb::TearDown();
    }
    // A list of 3D scenarios of those names.
    NodoMsb* Lista(std::initializer_list<const char*> nombres, const char* extra = "") {
        std::string t = "(";
        for (const char* n : nombres) t += std::string(" [ .NOMBRE ") + n + " .TIPO \"3D\" " + extra + " ]";
        return Nodo((t + " )").c_str());
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Opciones opciones;
    Opciones* anteriores = nullptr;
    TablaSectores tabla;
    GestorEscenarios gestor;
};

TEST_F(GestorEscenariosPrueba, DosListasDanIndicesSeguidosYLaBusquedaIgnoraMayusculas) {
    NodoMsb* a = Lista({"Patio", "Torre", "patio"});
    NodoMsb* b = Lista({"Muelle", "Faro"});
    ASSERT_EQ(gestor.Load(a, b, "DATA\\MISIONES\\PUERTO\\", 0, nullptr), 0);
    ASSERT_EQ(gestor.GetNumEscenarios(), 5);
    const char* nombres[] = {"Patio", "Torre", "patio", "Muelle", "Faro"};
    for (int32_t i = 0; i < 5; i++) {
        EXPECT_EQ(gestor.GetEscenario(i)->nombre, nombres[i]);
        EXPECT_EQ(gestor.GetEscenario(i)->indice, i);
    }
    EXPECT_EQ(gestor.FindEscenario("PATIO"), 0);
    EXPECT_EQ(gestor.FindEscenario("faro"), 4);
    EXPECT_EQ(gestor.FindEscenario("Nada"), -1);
    EXPECT_EQ(gestor.FindEscenarioRegistro("mUELLE"), gestor.GetEscenario(3));
    EXPECT_EQ(mundo.FindIndiceEscenario("TORRE"), 1);
    // Dive accessors answer their neutral values out of range.
    EXPECT_EQ(gestor.GetDestinoBuceo(9), -1);
    EXPECT_EQ(gestor.GetNumZonasBuceo(-1), 0);
    EXPECT_EQ(gestor.GetZonaBuceo(9, 0), -1);
    EXPECT_EQ(gestor.GetZonaBuceo(0, 3), 0);

    // Without elements the load fails and leaves nothing.
    EXPECT_EQ(gestor.Load(Nodo("( )"), nullptr, "X\\", 0, nullptr), 1);
    EXPECT_FALSE(gestor.IsIniciado());
    EXPECT_EQ(gestor.GetNumEscenarios(), 0);
}

TEST_F(GestorEscenariosPrueba, EspecialesPorNombreExactoYNombresDeOtrosEscenarios) {
    NodoMsb* l = Nodo("( [ .NOMBRE A .TIPO \"3D\" .DESTINOBUCEO b .ESCENARIO_PADRE_VISUALIZABLE B ] "
                      "[ .NOMBRE B .TIPO \"3D\" ] )");
    NodoMsb* e = Nodo("( [ .NOMBRE a .ELONGSOMBRA 3 ] [ .NOMBRE B .ELONGSOMBRA 2 ] )");
    ASSERT_EQ(gestor.Load(l, nullptr, "", 0, e), 0);
    EXPECT_FLOAT_EQ(gestor.GetEscenario(0)->elongSombra, 0.5f); // "a" is not "A"
    EXPECT_FLOAT_EQ(gestor.GetEscenario(1)->elongSombra, 2);
    EXPECT_EQ(gestor.GetDestinoBuceo(0), 1);
    EXPECT_EQ(gestor.GetEscenario(0)->padre, 1);
}

TEST_F(GestorEscenariosPrueba, FondoNoMostradoSeSueltaTrasLosFramesDeRetencion) {
    struct Caso {
        int32_t opcion;
        int32_t frames;
    };
    for (const Caso c : {Caso{0, 50}, Caso{1, 7500}}) {
        SCOPED_TRACE(c.opcion);
        opciones.cargaDinamicaEscenarios3D = c.opcion;
        ASSERT_EQ(gestor.Load(Lista({"A"}), nullptr, "", 0, nullptr), 0);
        Escenario& e = *gestor.GetEscenario(0);
        EXPECT_EQ(gestor.framesRetencion, c.frames);
        // As a viewer left it: loaded, released and counting.
        e.estadoGraficos[Escenario::GR_CARGADO] = 1;
        e.estadoGraficos[Escenario::GR_DESCARGA_PENDIENTE] = 1;
        e.contadorRetencion = gestor.framesRetencion;
        for (int32_t f = 0; f < c.frames - 1; f++) {
            gestor.InicioDibujo();
            gestor.PreparaDibujo();
            gestor.TerminaDibujo();
        }
        EXPECT_EQ(e.estadoGraficos[Escenario::GR_CARGADO], 1);
        // A frame in which it is shown does not count.
        e.estadoGraficos[Escenario::GR_VISTO] = 1;
        gestor.PreparaDibujo();
        EXPECT_EQ(e.estadoGraficos[Escenario::GR_CARGADO], 1);
        e.estadoGraficos[Escenario::GR_VISTO] = 0;
        gestor.PreparaDibujo();
        EXPECT_EQ(e.estadoGraficos[Escenario::GR_CARGADO], 0);
    }
}

TEST_F(GestorEscenariosPrueba, UnBichoQueCambiaDeEscenarioRetieneElNuevoYSueltaElViejo) {
    ASSERT_EQ(gestor.Load(Lista({"A", "B", "C", "D", "E", "F"}), nullptr, "", 0, nullptr), 0);
    Bicho b("ALFA");
    b.escenario = 2;
    gestor.RegistraBicho(&b);
    gestor.RegistraBicho(&b);
    EXPECT_EQ(gestor.retenidos.GetNumElementos(), 1);
    gestor.PreparaDibujo();
    Escenario &dos = *gestor.GetEscenario(2), &cinco = *gestor.GetEscenario(5);
    EXPECT_EQ(dos.retenciones, 1);
    EXPECT_EQ(dos.estadoGraficos[Escenario::GR_DESCARGA_PENDIENTE], 0);
    b.escenario = 5;
    gestor.PreparaDibujo();
    EXPECT_EQ(cinco.retenciones, 1);
    EXPECT_EQ(cinco.estadoGraficos[Escenario::GR_DESCARGA_PENDIENTE], 0);
    EXPECT_EQ(dos.retenciones, 0);
    EXPECT_EQ(dos.estadoGraficos[Escenario::GR_DESCARGA_PENDIENTE], 1);
    EXPECT_EQ(dos.contadorRetencion, gestor.framesRetencion);
}

// A carried character holds its carrier's scenario as well as its own, whatever carries it; put
// down, it lets the carrier's go.
TEST_F(GestorEscenariosPrueba, UnBichoLlevadoRetieneTambienElEscenarioDeQuienLoLleva) {
    ASSERT_EQ(gestor.Load(Lista({"A", "B", "C", "D", "E", "F"}), nullptr, "", 0, nullptr), 0);
    const struct {
        const char* que;
        Bicho* Bicho::*campo;
    } casos[] = {
        {"riding in it", &Bicho::dentroDe},
        {"towed by it", &Bicho::remolcador},
        {"in its contents", &Bicho::contenedor},
        {"its passenger", &Bicho::portador},
    };
    Bicho b("ALFA"), portador("CAMION");
    b.escenario = 1;
    portador.escenario = 4;
    gestor.RegistraBicho(&b);
    Escenario &uno = *gestor.GetEscenario(1), &cuatro = *gestor.GetEscenario(4);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        b.*c.campo = &portador;
        gestor.PreparaDibujo();
        EXPECT_EQ(uno.retenciones, 1);
        EXPECT_EQ(cuatro.retenciones, 1);
        EXPECT_EQ(cuatro.estadoGraficos[Escenario::GR_DESCARGA_PENDIENTE], 0);
        // The carrier moves on: the old scenario is let go, the new one held.
        portador.escenario = 5;
        gestor.PreparaDibujo();
        EXPECT_EQ(cuatro.retenciones, 0);
        EXPECT_EQ(cuatro.estadoGraficos[Escenario::GR_DESCARGA_PENDIENTE], 1);
        EXPECT_EQ(gestor.GetEscenario(5)->retenciones, 1);
        b.*c.campo = nullptr;
        gestor.PreparaDibujo();
        EXPECT_EQ(gestor.GetEscenario(5)->retenciones, 0);
        EXPECT_EQ(uno.retenciones, 1);
        portador.escenario = 4;
    }
    // Carried within its own scenario, the character holds it twice, once for each.
    portador.escenario = 1;
    b.dentroDe = &portador;
    gestor.PreparaDibujo();
    EXPECT_EQ(uno.retenciones, 2);
    b.dentroDe = nullptr;
}

TEST_F(GestorEscenariosPrueba, TransformacionesDelModoVisual) {
    ASSERT_EQ(gestor.Load(Lista({"A"}, ".NOCTURNO 1"), nullptr, "", Escenario::MODO_NOCHE, nullptr), 0);
    EXPECT_EQ(gestor.GetEscenario(0)->modoVisual, Escenario::MODO_NOCHE);
    ASSERT_EQ(GetTransformacionModo()->GetNumCurvas(), 4);
    GEGradiente* cuarta = GetTransformacionTercera()->GetCurva(3);
    ASSERT_NE(cuarta, nullptr);
    // The third transformation's fourth curve is the night curve darkened: 24 -> 24 * 30 / 64.
    EXPECT_EQ(cuarta->puntos[1][1], 11);
    EXPECT_EQ(GetTransformacionModo()->GetCurva(3)->puntos[1][1], 24);
    EXPECT_EQ(GetTransformacionTercera()->GetCurva(0)->puntos[1][1], 49);

    // A scenario that is not night stays normal in a night mission; sepia builds grey curves.
    ASSERT_EQ(gestor.Load(Lista({"A"}), nullptr, "", Escenario::MODO_SEPIA, nullptr), 0);
    EXPECT_EQ(gestor.GetEscenario(0)->modoVisual, Escenario::MODO_NORMAL);
    EXPECT_EQ(GetTransformacionModo()->tipo, GETransformacionColor::TIPO_GRIS_CURVAS);
    EXPECT_EQ(GetTransformacionModo()->GetCurva(0)->numPuntos, 6);
    EXPECT_EQ(GetTransformacionTercera()->GetCurva(0)->numPuntos, 5);
}

TEST_F(GestorEscenariosPrueba, FicheroDinamicoDeNocheOElDeDia) {
    NodoMsb* l = Nodo("( [ .NOMBRE A .TIPO \"3D\" .NOCTURNO 1 .CARGADINAMICA DIA.FCD .CARGADINAMICA_NOCHE \"\" ] "
                      "[ .NOMBRE B .TIPO \"3D\" .NOCTURNO 1 .CARGADINAMICA DIA.FCD .CARGADINAMICA_NOCHE NOCHE.FCD ] "
                      "[ .NOMBRE C .TIPO \"3D\" .CARGADINAMICA UNNOMBREMUYLARGO.FCD ] [ .NOMBRE D .TIPO \"3D\" ] )");
    ASSERT_EQ(gestor.Load(l, nullptr, "", Escenario::MODO_NOCHE, nullptr), 0);
    EXPECT_STREQ(gestor.GetFicheroDinamico(0), "DIA.FCD");
    EXPECT_STREQ(gestor.GetFicheroDinamico(1), "NOCHE.FCD");
    EXPECT_STREQ(gestor.GetFicheroDinamico(2), "UNNOMBREMUYLARG"); // cut to 15
    EXPECT_STREQ(gestor.GetFicheroDinamico(3), "");
}

TEST_F(GestorEscenariosPrueba, CambiosDeColorAplicadosHastaOcho) {
    ASSERT_EQ(gestor.Load(Lista({"A"}), nullptr, "", 0, nullptr), 0);
    for (int32_t i = 0; i < 10; i++) gestor.AplicaCambioColor(0, 100 + i);
    Escenario& e = *gestor.GetEscenario(0);
    EXPECT_EQ(e.numCambiosAplicados, Escenario::kMaxCambiosColor);
    EXPECT_EQ(e.cambiosAplicados[7], 107);
    gestor.AplicaCambioColor(7, 1); // no such scenario: nothing happens
}

TEST_F(GestorEscenariosPrueba, UnCambioDeColorMarcaLosVisoresDelEscenario) {
    struct Visores : AvisosVisores {
        void MarcaRedibujo(int32_t e) override { marcados.push_back(e); }
        std::vector<int32_t> marcados;
    } visores;
    ASSERT_EQ(gestor.Load(Lista({"A", "B"}), nullptr, "", 0, nullptr), 0);
    SetAvisosVisores(&visores);
    gestor.AplicaCambioColor(1, 5);
    gestor.AplicaCambioColor(0, 6);
    gestor.AplicaCambioColor(9, 7); // no such scenario: no viewer is marked
    EXPECT_EQ(visores.marcados, (std::vector<int32_t>{1, 0}));
    SetAvisosVisores(nullptr);
}

} // namespace

namespace {

// A scenario's additional scenes become its scene's linked scenes, each through a link object that
// answers from the additional scene's restriction: its arc hides it from views turned inside, its
// height range and separating line pick the points shown. A name that finds no scenario, or the
// scenario itself, links nothing.
TEST_F(GestorEscenariosPrueba, LasEscenasAdicionalesSeEnlazanConSuRestriccion) {
    NodoMsb* l = Nodo("( [ .NOMBRE Patio .TIPO \"3D\" .ADICIONALES ( [ .ESCENARIO Torre .ANGULOS_VISIBLE ( 10 50 )"
                      " .RANGO_ZETAS ( 0 10 ) .RECTA_SEPARADORA ( ( 0 0 ) ( 0 10 ) ) ]"
                      " [ .ESCENARIO Nada ] [ .ESCENARIO Patio ] [ .ESCENARIO Faro ] ) ]"
                      " [ .NOMBRE Torre .TIPO \"3D\" ] [ .NOMBRE Faro .TIPO \"3D\" ] )");
    ASSERT_EQ(gestor.Load(l, nullptr, "DATA\\MISIONES\\PUERTO\\", 0, nullptr), 0);
    Escenario* patio = gestor.GetEscenario(0);
    ASSERT_NE(patio, nullptr);
    ASSERT_NE(patio->escena, nullptr);
    ASSERT_EQ(patio->adicionales.size(), 4u);
    std::vector<std::pair<GEEscena*, EnlaceEscenarios*>> enlazadas;
    for (IteradorLista<EscenaEnlazada*> it(patio->escena->enlazadas); !it.IsFin(); it.Next())
        enlazadas.emplace_back(it.Get()->escena, it.Get()->enlace);
    ASSERT_EQ(enlazadas.size(), 2u);
    EXPECT_EQ(enlazadas[0].first, gestor.GetEscenario(1)->escena.get());
    EXPECT_EQ(enlazadas[1].first, gestor.GetEscenario(2)->escena.get());
    const EnlaceEscenarios* torre = enlazadas[0].second;
    ASSERT_NE(torre, nullptr);
    EXPECT_EQ(torre, patio->adicionales[0].enlace.get());
    EXPECT_EQ(torre->GetEscenario(), 1);
    EXPECT_EQ(patio->adicionales[1].enlace, nullptr);
    EXPECT_EQ(patio->adicionales[2].enlace, nullptr);

    const uint32_t grado = 0x100000000ull / 360;
    struct CasoGiro {
        uint32_t giro;
        bool oculto;
    };
    for (const CasoGiro& c : {CasoGiro{0, false}, CasoGiro{11 * grado, true}, CasoGiro{49 * grado, true},
                              CasoGiro{51 * grado, false}, CasoGiro{300 * grado, false}})
        EXPECT_EQ(torre->IsOculto(c.giro), c.oculto) << c.giro / grado;
    struct CasoPunto {
        Vec3 p;
        bool visible;
    };
    for (const CasoPunto& c : {CasoPunto{{5, 5, 5}, true}, CasoPunto{{5, 5, 50}, false}, CasoPunto{{-5, 5, 5}, false},
                               CasoPunto{{5, 5, -1}, false}})
        EXPECT_EQ(torre->IsVisible(c.p, nullptr, 0), c.visible) << c.p.x << "," << c.p.z;
    // The lighthouse's link has no test: every point shows, no turn hides it.
    const EnlaceEscenarios* faro = enlazadas[1].second;
    ASSERT_NE(faro, nullptr);
    EXPECT_TRUE(faro->IsVisible(Vec3{-500, 0, 900}, nullptr, 2));
    EXPECT_FALSE(faro->IsOculto(30 * grado));

    // A viewer on the yard shows the linked scenarios too; one on the tower shows only the tower.
    gestor.visibles.assign(3, EscenarioVisible{});
    gestor.visibles[0] = {patio, 0};
    gestor.numVisibles = 1;
    for (int32_t i = 0; i < 3; i++) EXPECT_TRUE(gestor.IsEnPantalla(i)) << i;
    gestor.visibles[0] = {gestor.GetEscenario(1), 0};
    EXPECT_FALSE(gestor.IsEnPantalla(0));
    EXPECT_TRUE(gestor.IsEnPantalla(1));
    EXPECT_FALSE(gestor.IsEnPantalla(2));
    gestor.numVisibles = 0;
    EXPECT_FALSE(gestor.IsEnPantalla(1));
}

} // namespace
