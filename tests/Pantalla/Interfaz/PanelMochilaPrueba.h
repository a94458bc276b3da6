// The fixture of the character panel's tests: COMANDO's panel read from a definition, active in a
// game screen of its own, with a recording batch that keeps the orders its entries give.
#pragma once

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

#include <memory>

class PruebaPanelMochila : public PruebaNodosMsb {
protected:
    explicit PruebaPanelMochila(const char* definicion) : definicion_(definicion) {}
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_EQ(InitAccionesInterfaz(), 0);
        ASSERT_EQ(InitTablaItemsS(), 0);
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        RegistroAliados[1].bicho = &comando;
        AntesDeIniciar();
        ASSERT_EQ(panel.Init(1, Nodo(definicion_)), 0);
        supra.gestorInterfaz->subInterfazActiva = &panel;
        lote.Init("COMANDO");
        panel.SetLoteOrdenes(&lote);
        panel.modoLote = 1;
    }
    void TearDown() override {
        supra.gestorInterfaz->subInterfazActiva = nullptr;
        g_SupraInterfaz = anterior;
        ClearRegistroAliados();
        FreeAccionesInterfaz();
        PruebaNodosMsb::TearDown();
    }
    // What a fixture sets on the character before the panel reads it.
    virtual void AntesDeIniciar() {}

    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    Bicho comando{"COMANDO"};
    PanelMochila panel;
    LoteOrdenes lote;

private:
    const char* definicion_;
};
