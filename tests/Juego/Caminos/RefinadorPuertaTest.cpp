// The path follower through an interior door: three squares in a row, the door standing on the
// middle one between its two sides.
#include "Juego/MotorPeaton/PeatonEnTerreno.h"

#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Caminos/RefinadorCamino.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const char* const kTresCuadros = "NOMBRE PASILLO\n"
                                 "V 0 0\nV 200 0\nV 400 0\nV 600 0\nV 0 300\nV 200 300\nV 400 300\nV 600 300\n"
                                 "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                 "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                 "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n";

class RefinadorPuerta : public PeatonEnTerreno {
protected:
    void SetUp() override {
        Prepara(kTresCuadros);
        for (int i = 0; i < 3; i++) p[i] = Poligono(i);
        ASSERT_TRUE(p[0] && p[1] && p[2]);
        b.motor = &m;
        datos = new DatosPuerta;
        datos->frente = PosMundo{100, 150, 0, p[0]};
        datos->delante = PosMundo{500, 150, 0, p[2]};
        puerta.datosTipo = datos;
        puerta.poligono = p[1];
        puerta.escenario = 0;
        p[1]->puertaRegistrada = &puerta;
        // The door stands in its scenario's list too, where the polygon look-up finds it.
        mundo.listasSector.assign(1, new ListaEnlazada<Bicho*>);
        mundo.cargado = 1;
        ASSERT_EQ(mundo.AddBichoSector(&puerta), 0);
        // Near the door on the first square, through the door's square, to the far one.
        ASSERT_EQ(t.Reset(), 0);
        ASSERT_EQ(t.SetNumEntradas(3), 0);
        t.cabeza.objeto = p[0];
        t.segmentos[0].nodo.tipo = NODO_PUERTA_INTERIOR;
        t.segmentos[0].nodo.objeto = p[1];
        t.segmentos[0].punto[0] = 150, t.segmentos[0].punto[1] = 150;
        t.segmentos[1].nodo.objeto = p[2];
        t.segmentos[1].punto[0] = 400, t.segmentos[1].punto[1] = 150;
        t.fin[0] = 550, t.fin[1] = 150, t.fin[2] = 0;
        t.poligonoFin = p[2];
        DePie(50, 150, p[0], 0);
    }
    void TearDown() override {
        p[1]->puertaRegistrada = nullptr;
        mundo.QuitaBichoSector(&puerta);
        for (auto* l : mundo.listasSector) delete l;
        mundo.listasSector.clear();
        mundo.cargado = 0;
        puerta.datosTipo = nullptr;
        delete datos;
        b.motor = nullptr;
        PeatonEnTerreno::TearDown();
    }
    void Empieza(uint32_t modo) {
        ASSERT_EQ(r.SetBicho(&b), 0);
        r.SetTramo(&t);
        r.velocidad = 3.5f;
        r.Inicia(0, modo);
    }
    // Ticks the motor and the follower while it follows, at most n; the ticks run.
    int32_t Sigue(int32_t n) {
        int32_t i = 0;
        for (; r.estado == RefinadorCamino::SIGUIENDO && i < n; i++) {
            m.EjecutaPaso();
            r.Actualiza();
        }
        return i;
    }

    PoligonoSuelo* p[3] = {};
    Bicho puerta{"PUERTA"};
    DatosPuerta* datos = nullptr;
    TramoCamino t;
    RefinadorCamino r;
};

} // namespace

TEST_F(RefinadorPuerta, EsperaQueSeAbraYLaCruza) {
    Empieza(0);
    ASSERT_EQ(r.estado, RefinadorCamino::SIGUIENDO);
    // To the near side's point, then the passage waits at the shut door, keeping its place.
    Sigue(200);
    ASSERT_EQ(r.pasoPuerta, 1);
    EXPECT_EQ(r.fasePuerta, 1);
    EXPECT_EQ(r.puerta, &puerta);
    EXPECT_EQ(r.GetPuertaPoligono(), p[1]);
    EXPECT_EQ(m.puedeApartarse, 0);
    const float x = b.pos[0];
    EXPECT_LT(x, 200);
    EXPECT_EQ(Sigue(50), 50);
    EXPECT_EQ(b.pos[0], x);
    EXPECT_EQ(b.poligono, p[0]);
    // Open: through the door's square, out on the far side and on to the leg's end.
    datos->abierta = 1;
    bool enPuerta = false;
    for (int32_t i = 0; r.estado == RefinadorCamino::SIGUIENDO && i < 600; i++) {
        m.EjecutaPaso();
        r.Actualiza();
        enPuerta |= b.poligono == p[1];
    }
    EXPECT_TRUE(enPuerta);
    EXPECT_EQ(r.estado, RefinadorCamino::LLEGADO);
    EXPECT_EQ(r.pasoPuerta, 0);
    EXPECT_EQ(m.puedeApartarse, 1);
    EXPECT_EQ(b.poligono, p[2]);
    EXPECT_NEAR(b.pos[0], 550, 2);
}

TEST_F(RefinadorPuerta, SinPuertaOSinLadoElPasoFalla) {
    // Without a door on the square, or with the walker on neither side of it.
    struct Caso {
        const char* que;
        bool sinPuerta;
        float frenteX;
        int frente;
    } casos[] = {{"no door", true, 100, 0}, {"sides elsewhere", false, 500, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        mundo.QuitaBichoSector(&puerta);
        if (!c.sinPuerta) {
            ASSERT_EQ(mundo.AddBichoSector(&puerta), 0);
        }
        datos->frente = PosMundo{c.frenteX, 150, 0, p[c.frente]};
        datos->abierta = 1;
        DePie(50, 150, p[0], 0);
        Empieza(0);
        Sigue(400);
        EXPECT_EQ(r.estado, RefinadorCamino::FALLIDO);
        EXPECT_EQ(r.pasoPuerta, 0);
        EXPECT_EQ(b.poligono, p[0]);
    }
}

TEST_F(RefinadorPuerta, ConObstaculosEnPieCruzaAvanzandoRecto) {
    // Through an open door: along the entry and exit edges by the leg walk, or, from squares with
    // standing obstacles, by the straight advance round them.
    const struct {
        bool ocupantes;
        std::vector<int32_t> esperados, prohibidos;
    } casos[] = {{false, {38}, {43, 45}}, {true, {45}, {36, 38}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ocupantes);
        for (int i = 0; i < 2; i++) {
            if (c.ocupantes)
                p[i]->flags |= PoligonoSuelo::kConOcupantes;
            else
                p[i]->flags &= ~PoligonoSuelo::kConOcupantes;
        }
        datos->abierta = 1;
        DePie(50, 150, p[0], 0);
        Empieza(0);
        std::vector<int32_t> vistos;
        for (int32_t i = 0; r.estado == RefinadorCamino::SIGUIENDO && i < 600; i++) {
            m.EjecutaPaso();
            r.Actualiza();
            if (r.pasoPuerta && (r.fasePuerta == 2 || r.fasePuerta == 3)) vistos.push_back(m.estadoPeaton);
        }
        EXPECT_EQ(r.estado, RefinadorCamino::LLEGADO);
        EXPECT_EQ(b.poligono, p[2]);
        for (int32_t e : c.esperados) EXPECT_NE(std::count(vistos.begin(), vistos.end(), e), 0) << e;
        for (int32_t e : c.prohibidos) EXPECT_EQ(std::count(vistos.begin(), vistos.end(), e), 0) << e;
    }
    for (int i = 0; i < 2; i++) p[i]->flags &= ~PoligonoSuelo::kConOcupantes;
}

TEST_F(RefinadorPuerta, UnMotorDesactivadoNoEmpiezaASeguir) {
    datos->abierta = 1;
    m.flags |= Motor::kDesactivado;
    const int32_t orden = m.estado, estado = m.estadoPeaton;
    Empieza(0);
    EXPECT_EQ(r.estado, RefinadorCamino::PARADO);
    EXPECT_EQ(r.activo, 0);
    EXPECT_EQ(r.pasoPuerta, 0);
    // No order reached the motor.
    EXPECT_EQ(m.estado, orden);
    EXPECT_EQ(m.estadoPeaton, estado);
    // Enabled again, the same start follows the leg.
    m.flags &= ~Motor::kDesactivado;
    Empieza(0);
    EXPECT_EQ(r.estado, RefinadorCamino::SIGUIENDO);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
}

// A leg across three squares whose last two are sources of automatic transfers: the way ends on
// entering the first of them when both lead to the same arrival, and goes on otherwise; a source
// entered last ends it too.
class RefinadorAutoTransfer : public PeatonEnTerreno {
protected:
    void SetUp() override {
        Prepara(kTresCuadros);
        for (int i = 0; i < 3; i++) p[i] = Poligono(i);
        ASSERT_TRUE(p[0] && p[1] && p[2]);
        b.motor = &m;
        mundo.gestoresMapa = &gestores;
        gestores.autoTransfers = std::make_unique<GestorAutoTransfers>();
        ASSERT_EQ(t.Reset(), 0);
        ASSERT_EQ(t.SetNumEntradas(3), 0);
        t.cabeza.objeto = p[0];
        t.segmentos[0].nodo.objeto = p[1];
        t.segmentos[0].arista = AristaHacia(p[0], p[1]);
        t.segmentos[0].punto[0] = 200, t.segmentos[0].punto[1] = 150;
        t.segmentos[1].nodo.objeto = p[2];
        t.segmentos[1].arista = AristaHacia(p[1], p[2]);
        t.segmentos[1].punto[0] = 400, t.segmentos[1].punto[1] = 150;
        t.fin[0] = 550, t.fin[1] = 150, t.fin[2] = 0;
        t.poligonoFin = p[2];
        DePie(50, 150, p[0], 0);
    }
    void TearDown() override {
        for (PoligonoSuelo* q : p) q->flags &= ~GestorAutoTransfers::kFlagPoligono;
        mundo.gestoresMapa = nullptr;
        b.motor = nullptr;
        PeatonEnTerreno::TearDown();
    }
    static AristaPoligono* AristaHacia(PoligonoSuelo* a, const PoligonoSuelo* v) {
        for (int32_t i = 0; i < a->GetNumAristas(); i++)
            if (a->GetArista(i)->vecino == v) return a->GetArista(i);
        return nullptr;
    }
    void Fuente(PoligonoSuelo* q, PoligonoSuelo* llegada) {
        AutoTransfer a;
        a.origen = q;
        a.destino = llegada;
        a.flags = AutoTransfer::kPeatones;
        gestores.autoTransfers->transfers.push_back(a);
        q->flags |= GestorAutoTransfers::kFlagPoligono;
    }
    // Follows to the end; the follower's state.
    int32_t Sigue() {
        EXPECT_EQ(r.SetBicho(&b), 0);
        r.SetTramo(&t);
        r.velocidad = 3.5f;
        r.Inicia(0, 0x10);
        for (int32_t i = 0; r.estado == RefinadorCamino::SIGUIENDO && i < 600; i++) {
            m.EjecutaPaso();
            r.Actualiza();
        }
        return r.estado;
    }

    PoligonoSuelo* p[3] = {};
    GestoresMapa gestores;
    TramoCamino t;
    RefinadorCamino r;
};

TEST_F(RefinadorAutoTransfer, ElCaminoTerminaAlEntrarEnLaRegion) {
    const struct {
        const char* que;
        int llegada1, llegada2;
        int poligono;
        float x;
    } casos[] = {{"same arrival: ends in the region's first square", 0, 0, 1, 200},
                 {"other arrivals: on into the second, the leg's last", 0, 1, 2, 400}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        gestores.autoTransfers->transfers.clear();
        Fuente(p[1], p[c.llegada1]);
        Fuente(p[2], p[c.llegada2]);
        DePie(50, 150, p[0], 0);
        EXPECT_EQ(Sigue(), RefinadorCamino::LLEGADO);
        EXPECT_EQ(b.poligono, p[c.poligono]);
        EXPECT_NEAR(b.pos[0], c.x, 4);
    }
}

TEST_F(RefinadorAutoTransfer, UnaFuenteAlFinalDelTramoLoTermina) {
    // The leg's last entry enters a source: no walk to the end point inside it.
    Fuente(p[2], p[0]);
    EXPECT_EQ(Sigue(), RefinadorCamino::LLEGADO);
    EXPECT_EQ(b.poligono, p[2]);
    EXPECT_NEAR(b.pos[0], 400, 4);
}

// The depth profile of a dive: each distance runs on along the way from the point before (the
// walked length), so the depth line is measured along the leg as it is followed.
TEST(RefinadorPerfil, LasDistanciasSiguenElCamino) {
    TramoCamino t;
    ASSERT_EQ(t.Reset(), 0);
    ASSERT_EQ(t.SetNumEntradas(3), 0);
    const float puntos[2][3] = {{30, 40, -10}, {30, 100, -40}};
    for (int i = 0; i < 2; i++)
        for (int k = 0; k < 3; k++) t.segmentos[i].punto[k] = puntos[i][k];
    t.inicio[2] = -5;
    t.fin[0] = 110, t.fin[1] = 100, t.fin[2] = -40;
    Bicho buzo("BUZO");
    RefinadorCamino r;
    ASSERT_EQ(r.SetBicho(&buzo), 0);
    r.SetTramo(&t);
    ASSERT_TRUE(r.ConstruyePerfil());
    ASSERT_EQ(r.GetNumPerfil(), 4u);
    const float distancias[] = {0, 50, 110, 190}, alturas[] = {-5, -10, -40, -40};
    for (uint32_t i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(r.perfil[2 * i], distancias[i]);
        EXPECT_FLOAT_EQ(r.perfil[2 * i + 1], alturas[i]);
    }
    // From the start the line aims at the pair seen highest: the first point, 5 down over 50.
    r.modo3D = 1;
    r.LineaProfundidad(0);
    EXPECT_EQ(r.indiceObjetivoPerfil, 1u);
    r.indicePerfil = 1;
    EXPECT_FLOAT_EQ(r.AlturaPerfil(), -10);
}
