// The developer list dialogs: the character filter, the entes, the mission list's button, and
// the openers that focus an open dialog instead of making a second one.
#include "comun/MundoPrueba.h"
#include "Desarrollo/DialogosListas.h"
#include "Desarrollo/ListaDialogos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Mundo/Mundo.h"
#include "Plataforma/Mensajes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class DialogosListasTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PlataformaInicia(), 0);
        g_ListaDialogos = &lista_;
        anterior_ = g_Mundo;
        g_Mundo = &mundo_;
        const struct {
            Bicho* b;
            uint16_t listas;
            int32_t escenario;
        } bichos[] = {
            {&sel_, LISTA_SELE | LISTA_SELP | LISTA_VISI, 2},
            {&medio_, LISTA_SELE | LISTA_VISI, 0},
            {&otro_, LISTA_SELP, 1},
            {&choca_, LISTA_SELE | LISTA_SELP | LISTA_CHOC | LISTA_EJEC, 3},
        };
        for (const auto& x : bichos) {
            x.b->escenario = x.escenario;
            RegistraBichos(mundo_, {x.b});
        }
        // The flags are set after registering: only the dialog reads them here.
        for (const auto& x : bichos) x.b->listasMundo = x.listas;
    }
    void TearDown() override {
        lista_.DestroyAll();
        g_ListaDialogos = nullptr;
        for (Bicho* b : {&sel_, &medio_, &otro_, &choca_}) b->listasMundo = 0;
        VaciaBichos(mundo_);
        mundo_.entes.Vacia();
        g_Mundo = anterior_;
        PlataformaTermina();
    }
    template <class D> D* Abierto(const char* clave) { return dynamic_cast<D*>(lista_.FindPorNombre(clave)); }

    ListaDialogos lista_;
    Mundo mundo_;
    Mundo* anterior_ = nullptr;
    Bicho sel_{"SEL"}, medio_{"MEDIO"}, otro_{"OTRO"}, choca_{"CHOCA"};
};

// Each box adds its list flags to the filter; a character is listed when it has every bit.
TEST_F(DialogosListasTest, BichosSeFiltranPorLasListas) {
    AbreDialogoBichos();
    D_BICHOS* d = Abierto<D_BICHOS>("LISTABICHOS");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFilas(IDC_LISTA_BICHOS), (std::vector<std::string>{"SEL(2)", "MEDIO(0)", "OTRO(1)", "CHOCA(3)"}));
    char total[32];
    d->GetItemText(IDC_TOTAL_BICHOS, total, sizeof total);
    EXPECT_STREQ(total, "Total   4");
    const struct {
        std::vector<int32_t> pulsa; // boxes toggled, in order
        uint32_t mascara;
        std::vector<std::string> filas;
    } casos[] = {
        {{IDC_SELECCIONABLES}, 3, {"SEL(2)", "CHOCA(3)"}},
        {{IDC_VISIBLES}, 7, {"SEL(2)"}},
        {{IDC_SELECCIONABLES}, 4, {"SEL(2)", "MEDIO(0)"}},
        {{IDC_VISIBLES, IDC_CHOCABLES}, 8, {"CHOCA(3)"}},
        {{IDC_EJECUTABLE, IDC_OCLUSORES}, 8 | 64 | 16, {}},
        {{IDC_OCLUSORES, IDC_CHOCABLES, IDC_EJECUTABLE}, 0, {"SEL(2)", "MEDIO(0)", "OTRO(1)", "CHOCA(3)"}},
    };
    for (const auto& c : casos) {
        for (int32_t id : c.pulsa) ASSERT_TRUE(d->Pulsa(id));
        EXPECT_EQ(d->GetMascara(), c.mascara);
        EXPECT_EQ(d->GetFilas(IDC_LISTA_BICHOS), c.filas) << c.mascara;
        char esperado[32];
        std::snprintf(esperado, sizeof esperado, "Total %3d", int(c.filas.size()));
        d->GetItemText(IDC_TOTAL_BICHOS, total, sizeof total);
        EXPECT_STREQ(total, esperado);
    }
    // The selected row leads back to its character; the list's first row is selected on a refill.
    EXPECT_EQ(d->BuscaSeleccionado(), &sel_);
    d->ListSetCurSel(IDC_LISTA_BICHOS, 3);
    EXPECT_EQ(d->BuscaSeleccionado(), &choca_);
    ASSERT_TRUE(d->Pulsa(IDC_DEBUG));
    EXPECT_EQ(Abierto<D_BICHOS>("LISTABICHOS"), d); // stays open
    // A second request only focuses it.
    AbreDialogoBichos();
    EXPECT_EQ(lista_.GetNumAbiertos(), 1u);
}

TEST_F(DialogosListasTest, SinMundoLasListasQuedanVacias) {
    g_Mundo = nullptr;
    AbreDialogoBichos();
    AbreDialogoEntes();
    D_BICHOS* b = Abierto<D_BICHOS>("LISTABICHOS");
    D_ENTES* e = Abierto<D_ENTES>("listaentes");
    ASSERT_TRUE(b && e);
    EXPECT_TRUE(b->GetFilas(IDC_LISTA_BICHOS).empty());
    EXPECT_TRUE(e->GetFilas(IDC_LISTA_ENTES).empty());
    char total[32];
    b->GetItemText(IDC_TOTAL_BICHOS, total, sizeof total);
    EXPECT_STREQ(total, "Total   0");
    EXPECT_EQ(b->BuscaSeleccionado(), nullptr);
    EXPECT_EQ(e->BuscaSeleccionado(), nullptr);
    ASSERT_TRUE(b->Pulsa(IDC_DEBUG));
    ASSERT_TRUE(e->Pulsa(IDC_DEBUG));
    g_Mundo = &mundo_;
}

TEST_F(DialogosListasTest, EntesEnElOrdenDeLaLista) {
    Ente uno("UNO"), dos("DOS");
    mundo_.entes.Add(&uno);
    mundo_.entes.Add(&dos);
    AbreDialogoEntes();
    D_ENTES* d = Abierto<D_ENTES>("LISTAENTES");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFilas(IDC_LISTA_ENTES), (std::vector<std::string>{"UNO", "DOS"}));
    EXPECT_EQ(d->BuscaSeleccionado(), &uno);
    d->ListSetCurSel(IDC_LISTA_ENTES, 1);
    EXPECT_EQ(d->BuscaSeleccionado(), &dos);
    mundo_.entes.Vacia();
}

// "Arrancar" closes the dialog even with nothing to start; it is found until the next frame and
// then deleted; Escape closes it the same way.
TEST_F(DialogosListasTest, MisionesSeCierranTrasElBoton) {
    for (int32_t boton : {int32_t(IDC_ARRANCAR), int32_t(IDCANCEL)}) {
        AbreDialogoMisiones();
        D_MISIONES* d = Abierto<D_MISIONES>("LISTAMISIONES");
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Pulsa(boton));
        EXPECT_TRUE(lista_.IsPorBorrar(d));
        EXPECT_EQ(Abierto<D_MISIONES>("LISTAMISIONES"), d);
        lista_.Update();
        EXPECT_EQ(lista_.FindPorNombre("LISTAMISIONES"), nullptr);
        EXPECT_EQ(lista_.GetNumAbiertos(), 0u);
        EXPECT_EQ(lista_.GetNumPorBorrar(), 0u);
    }
}

} // namespace
