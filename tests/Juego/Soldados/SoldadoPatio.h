// A soldier at ease on a 2000-unit square floor (one scenario, its vision loaded), a movement
// manager whose status the test sets, and a second creature: the shared ground of the tests of the
// sleeper, the smoker, the drinker, the telephone, the point search and the freeing of a comrade.
#pragma once

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A movement manager whose status the test sets; it counts the orders it takes.
struct GestorSoldadoPatio : GestorMovimiento {
    int32_t GetEstado() const override { return estadoForzado; }
    int GoToPos(const PosMundo& p, float v, uint8_t c, int32_t, uint8_t, int32_t, int32_t f) override {
        destino = p, ordenes++, flagsOrden = f, corre = c, velocidadOrden = v;
        return rechaza ? 1 : 0;
    }
    int GoToBicho(Bicho* o, float v, uint8_t c, int32_t, int32_t, int32_t, int32_t f) override {
        bichoDestino = o, ordenes++, flagsOrden = f, corre = c, velocidadOrden = v;
        return rechaza ? 1 : 0;
    }
    int32_t estadoForzado = GestorMovimiento::PARADO;
    int rechaza = 0;
    int ordenes = 0;
    int32_t flagsOrden = 0;
    uint8_t corre = 0;
    float velocidadOrden = 0;
    PosMundo destino;
    Bicho* bichoDestino = nullptr;
};

class SoldadoPatio : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 ) ( TIEMPO_TABACO INT 3 ) "
                                       "( TICKS_HASTA_FUMARSE_PITILLO INT 40 ) ( TIEMPO_FUMANDO_PITILLO INT 6 ) "
                                       "( TICKS_HASTA_BEBER_DE_LA_BOTELLA INT 30 )"));
        tabla = CargaFuenteSector(FuenteSuelo());
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        mundo.tablaSectores = tabla.get();
        mundo.gestorEscenarios = &escenarios;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&b, &otro});
        Situa(b, 100, 100);
        Situa(otro, 150, 100);
        b.bandoOriginal = b.bando = otro.bandoOriginal = otro.bando = BANDO_ALEMAN;
        ASSERT_EQ(vista.Load(nullptr, &b), 0);
        b.vista = &vista;
        ASSERT_EQ(s.LoadDescripcion(Nodo("[ ]")), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = new GestorSoldadoPatio);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        sen = s.GetSentidos();
    }
    // The floor's sector source; its first polygon is the soldier's floor.
    virtual std::string FuenteSuelo() const {
        return "V 0 0\nV 2000 0\nV 2000 2000\nV 0 2000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n";
    }
    void TearDown() override {
        s.Detach();
        b.vista = nullptr;
        VaciaBichos(mundo);
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
        PruebaNodosMsb::TearDown();
    }
    void Situa(Bicho& x, float px, float py) {
        x.pos[0] = px, x.pos[1] = py, x.pos[2] = 0.0f;
        x.poligono = suelo;
    }
    PosMundo Punto(float x, float y) const { return PosMundo{x, y, 0.0f, suelo}; }
    // The senses hand a stimulus of a kind at a position, about a creature when one is given.
    void PonEstimulo(int32_t tipo, const PosMundo& pos, Bicho* objetivo = nullptr) {
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = tipo;
        e.pos = pos;
        if (objetivo) e.objetivo.SetBichoPos(objetivo, pos);
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
    }
    bool EnAccion(int32_t a) const { return s.modo == ComporAlemanScript::MSA_ACCION && s.accion == a; }

    ParametrosPrueba parametros;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    GestorEscenarios escenarios;
    Mundo mundo;
    Bicho b{"SOLDADO9"};
    Bicho otro{"OTRO9"};
    VistaTriangular vista;
    ComporAlemanScript s;
    GestorSoldadoPatio* gm = nullptr;
    Sentidos* sen = nullptr;
};
