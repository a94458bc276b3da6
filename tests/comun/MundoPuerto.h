// Test fixture: the installed demo and the PUERTO mission's world (or the one a subclass names in
// "dirMision") read from its mission and base files, installed as the running world, with the
// models the game loads (a wheeled vehicle finds its wheels in its model); the documents,
// parameters, models and world go at tear-down.
#pragma once

#include "comun/JuegoInstalado.h"
#include "Juego/Animacion/FuenteModelosMotor.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <string>

class MundoPuerto : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        parametrosAnteriores = g_ParametrosGlobales;
        g_ParametrosGlobales = &parametros;
        ASSERT_EQ(parametros.Reload(), 0);
        SetFuenteModelos(&modelos);
        ASSERT_EQ(InitGraficosAnimacion(), 0);
        const std::string dir = "DATA\\MISIONES\\" + dirMision + "\\";
        mision = g_ParserMsb->LoadFichero((dir + dirMision + ".MIS").c_str(), nullptr);
        ASSERT_NE(mision, nullptr);
        char bas[64] = {};
        mision->GetRaiz()->GetCadenaTag("BAS", bas, sizeof bas, "");
        base = g_ParserMsb->LoadFichero((dir + bas).c_str(), nullptr);
        ASSERT_NE(base, nullptr);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mundo.LoadMision(mision->GetRaiz()->FindTag("MUNDO"), base->GetRaiz()->FindTag("MUNDO"), dir.c_str()),
                  0)
            << mundo.GetSeccionFallida();
    }
    void TearDown() override {
        mundo.Vacia();
        g_Mundo = anterior;
        if (base) g_ParserMsb->FreeDocumento(base);
        if (mision) g_ParserMsb->FreeDocumento(mision);
        g_ParametrosGlobales = parametrosAnteriores;
        LiberaGraficosAnimacion();
        SetFuenteModelos(nullptr);
    }

    std::string dirMision = "PUERTO";
    JuegoInstalado juego;
    ParametrosGlobales parametros;
    ParametrosGlobales* parametrosAnteriores = nullptr;
    DocumentoMsb* mision = nullptr;
    DocumentoMsb* base = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    FuenteModelosMotor modelos;
};
