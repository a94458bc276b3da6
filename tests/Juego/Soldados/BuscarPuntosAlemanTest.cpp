// The search of a scenario's points: which points the list takes indoors and outdoors, the nearest
// first, the run and the look round at each, refused runs, an empty list, and the one point an
// undressed comrade gives.
#include "SoldadoPatio.h"

#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Patrullas/EntePatrulla.h"

#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

class BuscarPuntosSoldado : public SoldadoPatio {
protected:
    void SetUp() override {
        SoldadoPatio::SetUp();
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
    std::vector<PosMundo>& Puntos() { return escenarios.escenarios[0].puntosInteresantes; }
};

} // namespace

TEST_F(BuscarPuntosSoldado, FueraSoloLosCercanosYDentroTodos) {
    // The soldier at (100, 100): 399 and 400 units east, 1000 north.
    Puntos() = {Punto(499, 100), Punto(500, 100), Punto(100, 1100)};
    std::vector<PosMundo> lista;
    ASSERT_TRUE(CAS::ListaPuntosZona(b, lista));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].x, 499.0f);
    escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
    lista.clear();
    ASSERT_TRUE(CAS::ListaPuntosZona(b, lista));
    EXPECT_EQ(lista.size(), 3u);
    Puntos().clear();
    EXPECT_FALSE(CAS::ListaPuntosZona(b, lista));
    EXPECT_EQ(lista.size(), 3u) << "nothing added, nothing lost";
    Bicho sinSuelo{"SINSUELO9"};
    EXPECT_FALSE(CAS::ListaPuntosZona(sinSuelo, lista));
}

TEST_F(BuscarPuntosSoldado, ElMasCercanoPrimeroElPrimeroEnEmpateYSinSueloFuera) {
    std::vector<PosMundo> lista = {Punto(300, 100), PosMundo{101, 100, 0, nullptr}, Punto(100, 200), Punto(0, 100),
                                   Punto(100, 300)};
    const float esperados[][2] = {{100, 200}, {0, 100}, {300, 100}, {100, 300}};
    for (const auto& e : esperados) {
        const PosMundo p = CAS::SiguientePuntoBusqueda(lista, b);
        EXPECT_EQ(p.x, e[0]);
        EXPECT_EQ(p.y, e[1]);
        EXPECT_EQ(p.poligono, suelo);
    }
    EXPECT_TRUE(lista.empty()) << "the point without a floor was dropped";
    EXPECT_EQ(CAS::SiguientePuntoBusqueda(lista, b).poligono, nullptr);
}

TEST_F(BuscarPuntosSoldado, CorreAlMasCercanoMiraCienTicksYSigue) {
    Puntos() = {Punto(300, 100), Punto(150, 100)};
    s.IniciaBuscarPuntosZona();
    ASSERT_TRUE(EnAccion(31));
    EXPECT_EQ(s.fase, 103);
    EXPECT_EQ(s.puntosDeZona, 1);
    EXPECT_EQ(gm->destino.x, 150.0f);
    EXPECT_EQ(gm->corre, 1);
    EXPECT_EQ(gm->velocidadOrden, 5.5f);
    EXPECT_EQ(gm->flagsOrden, 0x40) << "a scenario point in his own scenario";
    ASSERT_EQ(s.puntosZona.size(), 1u);
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 103);
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 104);
    EXPECT_EQ(s.ticksBusqueda, 100);
    for (int i = 0; i < 99; ++i) s.ActualizaAccion();
    EXPECT_EQ(s.fase, 104);
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 103);
    EXPECT_EQ(gm->destino.x, 300.0f);
    EXPECT_TRUE(s.puntosZona.empty());
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 104);
    for (int i = 0; i < 100; ++i) s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(31));
    EXPECT_EQ(s.puntosDeZona, 0);
}

TEST_F(BuscarPuntosSoldado, UnPuntoDadoOSinPuntosOTodosRechazados) {
    // A point given (not the scenario's): the run takes path option 1 as well.
    s.puntosZona = {Punto(200, 100)};
    s.PreparaAccion();
    s.IniciaBuscarPuntos();
    ASSERT_TRUE(EnAccion(31));
    EXPECT_EQ(gm->flagsOrden, 0x41);
    s.AbandonaAccion();

    // No points in the scenario: back to his duties.
    s.IniciaBuscarPuntosZona();
    EXPECT_FALSE(EnAccion(31));
    // Every run refused: the search ends in its first phase.
    Puntos() = {Punto(300, 100), Punto(150, 100)};
    gm->rechaza = 1;
    const int antes = gm->ordenes;
    s.IniciaBuscarPuntosZona();
    EXPECT_FALSE(EnAccion(31));
    EXPECT_EQ(gm->ordenes - antes, 2);
}

// Indoors the doors and windows of his scenario add where their other sides stand: not one without
// a floor, nor a passage of another scenario; outdoors none.
TEST_F(BuscarPuntosSoldado, DentroSumaElOtroLadoDePuertasYVentanas) {
    Bicho ventana{"VENTANA9"}, fuera{"FUERA9"}, puerta{"PUERTA9"}, sinSuelo{"SINSUELO9"}, ajena{"AJENA9"};
    DatosVentana datosVentana, datosAjena;
    DatosPuerta datosPuerta;
    Situa(fuera, 700, 800);
    datosVentana.gemela = &fuera;
    ventana.datosTipo = &datosVentana;
    datosPuerta.gemela = &sinSuelo;
    puerta.datosTipo = &datosPuerta;
    datosAjena.gemela = &fuera;
    ajena.datosTipo = &datosAjena;
    ajena.escenario = 1;
    RegistraBichos(mundo, {&ventana, &puerta, &ajena, &fuera, &sinSuelo});
    Puntos() = {Punto(100, 1100)};

    std::vector<PosMundo> lista;
    EXPECT_FALSE(CAS::ListaPuntosZona(b, lista)) << "outdoors: a point 1000 away and no passages";
    escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
    EXPECT_TRUE(CAS::ListaPuntosZona(b, lista));
    EXPECT_EQ(lista.size(), 2u);
    if (lista.size() == 2) {
        EXPECT_EQ(lista[1].x, 700.0f);
        EXPECT_EQ(lista[1].y, 800.0f);
        EXPECT_EQ(lista[1].poligono, suelo);
    }
    // Without search points the passages alone make a list.
    Puntos().clear();
    lista.clear();
    EXPECT_TRUE(CAS::ListaPuntosZona(b, lista));
    EXPECT_EQ(lista.size(), 1u);
    for (Bicho* x : {&ventana, &puerta, &ajena, &fuera, &sinSuelo}) QuitaBicho(mundo, x);
    ventana.datosTipo = puerta.datosTipo = ajena.datosTipo = nullptr;
}

namespace {

// A comrade who answers event 233 with a reply code and the place he was stripped, and keeps who
// asked.
class CompaneroDesnudoBuscar : public Compor {
public:
    void Mensaje(int32_t evento, intptr_t datos) override {
        if (evento != 233) return;
        auto* q = reinterpret_cast<PreguntaPosicion*>(datos);
        preguntas++;
        quien = q->quien;
        q->flags = respuesta;
        if (respuesta & 1) q->pos = donde;
    }
    uint32_t respuesta = 0;
    PosMundo donde;
    int preguntas = 0;
    Bicho* quien = nullptr;
};

} // namespace

// A comrade seen undressed (kind 33) is asked where: with the place given and this soldier taken as
// a helper, that place alone is searched; any other answer starts nothing and keeps the list.
TEST_F(BuscarPuntosSoldado, ElCompaneroDesnudoDaElUnicoPuntoABuscar) {
    CompaneroDesnudoBuscar companero;
    otro.compor = &companero;
    companero.donde = Punto(600, 100);
    struct Caso {
        const char* nombre;
        uint32_t respuesta;
        bool movil;
        bool busca;
    };
    const Caso casos[] = {
        {"taken as a helper", 3, true, true},  {"already three helpers", 2, true, false},
        {"not undressed", 0, true, false},     {"a place without the answered mark", 1, true, false},
        {"tied to his post", 3, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        s.EntraRutinaPorDefecto();
        companero.respuesta = c.respuesta;
        companero.preguntas = 0;
        s.flags = c.movil ? (s.flags | 0x4u) : (s.flags & ~0x4u);
        s.puntosZona = {Punto(150, 100), Punto(160, 100)};
        s.hayPuntoInteres = 0;
        PonEstimulo(33, Punto(150, 100), &otro);
        EXPECT_EQ(s.ReaccionaEstimulo(false), c.busca);
        EXPECT_EQ(companero.preguntas, c.movil ? 1 : 0);
        if (!c.busca) {
            EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
            EXPECT_EQ(s.puntosZona.size(), 2u);
            EXPECT_EQ(s.hayPuntoInteres, 0);
            continue;
        }
        EXPECT_EQ(companero.quien, &b);
        EXPECT_TRUE(EnAccion(31));
        EXPECT_EQ(s.fase, 103);
        EXPECT_EQ(s.puntosDeZona, 0);
        EXPECT_TRUE(s.puntosZona.empty()) << "his old points are gone; the given one is taken";
        EXPECT_EQ(gm->destino.x, 600.0f);
        EXPECT_EQ(gm->flagsOrden, 0x41);
        EXPECT_EQ(s.hayPuntoInteres, 1);
        EXPECT_EQ(s.puntoInteres.x, 600.0f);
    }
    otro.compor = nullptr;
}
