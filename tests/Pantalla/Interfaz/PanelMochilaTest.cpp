// The character panel's item entries: reading its lists, arming and releasing entries by element,
// the right-button and release-flag disarm, and the batch buttons.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr const char* kDefinicion = "[ .TOKEN COMANDO .ITEMS_BASICOS ( IT_AGACHARSE_S )\n"
                                    "  .ITEMS ( it_pistola_s IT_SELECALICHUSMA_S IT_PRISMATICOS_S ) ]";

class PanelMochilaItems : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_EQ(InitAccionesInterfaz(), 0);
        ASSERT_EQ(InitTablaItemsS(), 0);
        anterior = g_SupraInterfaz;
        g_SupraInterfaz = &supra;
        supra.gestorInterfaz = std::make_unique<GestorInterfaz>();
        RegistroAliados[1].bicho = &comando;
        ASSERT_EQ(panel.Init(1, Nodo(kDefinicion)), 0);
        supra.gestorInterfaz->subInterfazActiva = &panel;
        // The recording batch keeps the orders the entries give.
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
    std::vector<int32_t> Ordenes() {
        std::vector<int32_t> t;
        for (IteradorLista<Orden*> it(lote.ordenes); !it.IsFin(); it.Next()) t.push_back(it.Get()->tipo);
        lote.VaciaOrdenes();
        return t;
    }
    void Elemento(const char* nombre) { panel.OnElemento(GetIdElemento(nombre)); }

    SupraInterfaz supra;
    SupraInterfaz* anterior = nullptr;
    Bicho comando{"COMANDO"};
    PanelMochila panel;
    LoteOrdenes lote;
};

int32_t T(const char* n) { return GetTipoOrdenDeNombre(n); }

} // namespace

TEST_F(PanelMochilaItems, LeeSusListasYFallaConUnNombreDesconocido) {
    ASSERT_EQ(panel.items.size(), 4u);
    const char* nombres[] = {"IT_AGACHARSE_S", "IT_PISTOLA_S", "IT_SELECALICHUSMA_S", "IT_PRISMATICOS_S"};
    for (size_t i = 0; i < 4; ++i) EXPECT_STREQ(panel.items[i]->nombre, nombres[i]);
    EXPECT_EQ(panel.GetListaItems(), &panel.items);

    struct Caso {
        const char* definicion;
        int resultado;
        size_t items;
    } casos[] = {
        {"[ .TOKEN COMANDO ]", 0, 0},
        {"[ .TOKEN COMANDO .ITEMS ( IT_CUCHILLO_S IT_RIFLE_S ) ]", 0, 2},
        {"[ .TOKEN COMANDO .ITEMS ( IT_CUCHILLO_S IT_LEVANTARSE_M ) ]", 1, 0},
        {"[ .TOKEN COMANDO .ITEMS_BASICOS ( IT_NADA_S ) .ITEMS ( IT_RIFLE_S ) ]", 1, 0},
        {"[ .ITEMS ( IT_RIFLE_S ) ]", 1, 0},
    };
    for (const Caso& c : casos) {
        PanelMochila p;
        EXPECT_EQ(p.Init(2, Nodo(c.definicion)), c.resultado) << c.definicion;
        EXPECT_EQ(p.items.size(), c.items) << c.definicion;
        EXPECT_EQ(p.puesto, c.resultado == 0) << c.definicion;
    }
}

TEST_F(PanelMochilaItems, ArmaLaEntradaPulsadaYLaSueltaAlCambiar) {
    AccionNombrada* pistola = panel.items[1].get();
    EXPECT_EQ(panel.GetAccion(), GetAccionInterfaz(1));
    Elemento("PISTOLA");
    EXPECT_EQ(panel.GetItemArmado(), pistola);
    EXPECT_EQ(panel.armado, 1);
    EXPECT_EQ(panel.GetAccion(), GetAccionInterfaz(6));
    EXPECT_EQ(Ordenes(), std::vector<int32_t>{T("V_DESENFUNDA_PISTOLA")});
    // The armed element again: nothing.
    Elemento("PISTOLA");
    EXPECT_EQ(panel.GetItemArmado(), pistola);
    EXPECT_TRUE(Ordenes().empty());
    // Crouching gives its order at once: the pistol is holstered and nothing stays armed.
    Elemento("AGACHARSE");
    EXPECT_EQ(panel.GetItemArmado(), nullptr);
    EXPECT_EQ(panel.armado, 0);
    EXPECT_EQ(pistola->pulsada, 0);
    EXPECT_EQ(panel.GetAccion(), GetAccionInterfaz(1));
    EXPECT_EQ(Ordenes(), (std::vector<int32_t>{T("V_ENFUNDA_ARMA"), T("V_AGACHATE")}));
    // An entry whose action the table lacks is never armed.
    Elemento("PRISMATICOS");
    ASSERT_EQ(panel.GetItemArmado(), panel.items[3].get());
    Elemento("SELECCIONAR");
    EXPECT_EQ(panel.GetItemArmado(), nullptr);
    EXPECT_EQ(panel.items[2]->pulsada, 0);
    EXPECT_EQ(panel.GetAccion(), GetAccionInterfaz(1));
    EXPECT_EQ(Ordenes(), std::vector<int32_t>{T("V_GUARDA_PRISMATICOS")});
}

TEST_F(PanelMochilaItems, UnaEntradaSoltadaEntretantoSeOlvida) {
    Elemento("PISTOLA");
    panel.Update();
    EXPECT_NE(panel.GetItemArmado(), nullptr);
    panel.items[1]->pulsada = 0;
    panel.Update();
    EXPECT_EQ(panel.GetItemArmado(), nullptr);
    EXPECT_EQ(panel.armado, 0);
}

TEST_F(PanelMochilaItems, ElBotonDerechoYLaBanderaDeSoltarDesarman) {
    EventoInput evento;
    evento.tipo = MensajeRaton::kDerechoSoltado;
    MensajeRaton m;
    m.evento = &evento;
    struct Caso {
        uint32_t estadoFisico;
        uint32_t modificadores;
        bool desarma;
    } casos[] = {{1, 0, true}, {9, 0, false}, {8, 0, false}, {10, 0, false}, {1, 1, false}, {11, 0, true}};
    for (const Caso& c : casos) {
        comando.tipoMotor = 1;
        Elemento("PISTOLA");
        ASSERT_NE(panel.GetItemArmado(), nullptr);
        Ordenes();
        comando.tipoMotor = c.estadoFisico;
        m.modificadores = c.modificadores;
        panel.OnRaton(m);
        EXPECT_EQ(panel.GetItemArmado() == nullptr, c.desarma) << c.estadoFisico << " " << c.modificadores;
        EXPECT_EQ(Ordenes().size(), c.desarma ? 1u : 0u) << c.estadoFisico;
        Elemento("AGACHARSE");
        Ordenes();
    }

    // A recording batch keeps the order and the entry stays armed; without it the entry is released.
    comando.tipoMotor = 1;
    Elemento("PISTOLA");
    Orden dispara;
    dispara.tipo = 20;
    panel.OnOrden(dispara, 1);
    EXPECT_NE(panel.GetItemArmado(), nullptr);
    EXPECT_EQ(Ordenes(), (std::vector<int32_t>{T("V_DESENFUNDA_PISTOLA"), 20}));
    panel.modoLote = 0;
    panel.OnOrden(dispara, 0);
    EXPECT_NE(panel.GetItemArmado(), nullptr);
    panel.OnOrden(dispara, 1);
    EXPECT_EQ(panel.GetItemArmado(), nullptr);
    EXPECT_TRUE(Ordenes().empty()) << "given to the character, not kept";
}

TEST_F(PanelMochilaItems, LosBotonesDelLote) {
    panel.modoLote = 0;
    const int32_t rec = GetIdElemento("RECBATCH"), play = GetIdElemento("PLAYBATCH");
    struct Paso {
        int32_t elemento;
        int32_t modo;
        bool reproduciendo;
    } pasos[] = {{rec, 1, false}, {rec, 0, false},  {play, 2, true}, {rec, 0, true},
                 {play, 2, true}, {play, 0, false}, {rec, 1, false}, {play, 0, false}};
    for (const Paso& p : pasos) {
        panel.OnElemento(p.elemento);
        EXPECT_EQ(panel.modoLote, p.modo) << p.elemento;
        EXPECT_EQ(lote.IsReproduciendo(), p.reproduciendo) << p.elemento;
    }
    // Another element's click releases the armed entry.
    Elemento("PISTOLA");
    panel.OnElemento(rec);
    EXPECT_EQ(panel.GetItemArmado(), nullptr);
}
