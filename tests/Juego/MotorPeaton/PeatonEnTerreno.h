// Test helper: a pedestrian motor on an entity standing in a one-sector terrain built from its
// text, with the world installed as the running one.
#pragma once

#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class PeatonEnTerreno : public ::testing::Test {
protected:
    // Loads the terrain and sets the walker up; call from SetUp.
    void Prepara(const char* terreno) {
        CargadorSectores cargador;
        ASSERT_EQ(cargador.Init(1), 0);
        const std::vector<uint8_t> bytes = BytesSector(terreno);
        ASSERT_FALSE(bytes.empty());
        ASSERT_EQ(cargador.LoadSECDatos("DATA\\PRUEBA.SEC", bytes.data(), bytes.size(), 0), 0);
        cargador.Finaliza(cargador.GetTabla());
        tabla = cargador.SacaTabla();
        ASSERT_NE(tabla, nullptr);
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        mundo.tablaSectores = tabla.get();
        mundo.gestorEscenarios = &escenarios;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        b.tipo = TPB_SOLDADO;
        b.bando = b.bandoOriginal = BANDO_ALEMAN;
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        m.cargado = 1;
        m.velAngularMax = 15 * kUnGrado;
        RegistraBichos(mundo, {&b});
    }
    void TearDown() override {
        VaciaBichos(mundo);
        RegistroVolumenes::Destruye(b.zonaSeleccion);
        b.zonaSeleccion = nullptr;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
    PoligonoSuelo* Poligono(int i) const { return tabla->GetSector(0)->GetPoligono(i); }
    // Standing at rest at (x, y) on the polygon's floor.
    void DePie(float x, float y, PoligonoSuelo* p, uint32_t rumbo) {
        const float en[3] = {x, y, p->GetAlturaEn(x, y)};
        b.SetPosicionPoligono(en, p, rumbo);
        m.pasoMov = PasoMotor{};
        m.pasoMov.pos[0] = en[0], m.pasoMov.pos[1] = en[1], m.pasoMov.pos[2] = en[2];
        m.pasoMov.poligono = p;
        m.pasoMov.angulo = rumbo;
        m.velocidadMov[0] = m.velocidadMov[1] = 0;
        m.actividad = 0;
        m.postura = 2;
        m.estadoFisico = m.estadoBicho = 1;
        m.SetFiltroPoligonos(0);
        m.SetEstado(0);
        m.estado = Motor::ESTADO_HECHO;
    }
    // Ticks the state's step until the order ends or the limit; the ticks run.
    int Hasta(int limite) {
        int n = 0;
        while (m.estado == Motor::ESTADO_EN_CURSO && n < limite) {
            m.EjecutaPaso();
            n++;
        }
        return n;
    }

    std::unique_ptr<TablaSectores> tabla;
    GestorEscenarios escenarios;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho b{"PEATON"};
    MotorPeaton m;
};
