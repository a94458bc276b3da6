// Fixture of the decorative effects: an effects library of small images, a world of two scenarios
// with scenes and a third without, and a byte stream that saves and loads.
#pragma once

#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "EngineGrafico/GEEscena.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "comun/FicherosTemporales.h"
#include "utils/StreamGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Writes append; reads consume from the front and mark an error when short.
class StreamBytes : public StreamGrabacion {
public:
    int32_t Read(void* buffer, int32_t n) override {
        const int32_t quedan = int32_t(datos.size()) - pos;
        const int32_t k = n < quedan ? n : quedan;
        if (k > 0) std::memcpy(buffer, datos.data() + pos, size_t(k));
        pos += k;
        if (k < n) MarcaError("short");
        return k;
    }
    void Write(const void* buffer, int32_t n) override {
        const auto* b = static_cast<const uint8_t*>(buffer);
        datos.insert(datos.end(), b, b + n);
    }
    int64_t GetRestante() const override { return int64_t(datos.size()) - pos; }
    std::vector<uint8_t> datos;
    int32_t pos = 0;
};

class MundoEfectos : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<ImagenGrl> imgs;
        for (const char* n : {"Smoke", "SmokeAdd", "SmokeSub", "Lanzallamas01", "JumpSplash01"}) {
            ImagenGrl im;
            im.nombre = n;
            im.ancho = im.alto = 4;
            im.puntoX = im.puntoY = 2;
            im.indices.assign(16, 5);
            imgs.push_back(im);
        }
        std::vector<uint8_t> b = EscribeGrl({{"p", std::vector<uint8_t>(768, 100)}}, imgs);
        ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir() / "FX.GRL", b.data(), b.size()));
        ASSERT_EQ(lib.Carga("FX.GRL"), 0);
        SetLibreriaEfectos(&lib);
        escenarios.escenarios = std::make_unique<Escenario[]>(3);
        escenarios.numEscenarios = 3;
        for (int i = 0; i < 2; ++i) {
            Escenario& e = escenarios.escenarios[size_t(i)];
            e.escena = std::make_unique<GEEscena>();
            ASSERT_EQ(e.escena->CreaVacia(i + 1, 1), 0);
            e.tipo = Escenario::TIPO_3D;
        }
        mundo.gestorEscenarios = &escenarios;
        mundo.escenariosMostrados.assign(3, 0);
        g_Mundo = &mundo;
    }
    void TearDown() override {
        mundo.VaciaChuminadas();
        g_Mundo = nullptr;
        mundo.gestorEscenarios = nullptr;
        SetLibreriaEfectos(nullptr);
    }
    int32_t Objetos(int escena, int lista) {
        return escenarios.escenarios[size_t(escena)].escena->GetListaTipo(lista)->GetNumElementos();
    }

    const float kPos[3] = {100.0f, 200.0f, 10.0f};
    FicherosTemporales tmp;
    GELibreriaGrafica lib;
    GestorEscenarios escenarios;
    Mundo mundo;
};
