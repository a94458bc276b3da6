// The block manager over a scene with two viewpoints of two mask groups each, and the overlay
// layer's list operations it uses.
#include "ConstructorDatos/EscritorEscena.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "EngineGrafico/GECapaSuperposicion.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEGestorBloques.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "comun/FicheroMemoria.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The group goes in the high 16 bits and the sub-mask in the low 16, so Sub(1, 2) is 0x00010002.
constexpr int32_t Sub(uint32_t grupo, uint32_t sub) { return int32_t((grupo << 16) | sub); }

// Items: "Muro" switches (0, 1) off and adds overlay 2 in viewpoint 0; "Puerta" switches (1, 2)
// off and (0, 0) on; "Torre" removes overlay 0 in viewpoint 0 and switches (1, 0) off in
// viewpoint 1; "Roto" names a group that does not exist, "Sub" a sub-mask. The base list of viewpoint 0 keeps (0, 0)
// off.
DescripcionEscrita Descripcion() {
    DescripcionEscrita d;
    d.numPuntosVista = 2;
    ItemBloquesEscrito muro, puerta, torre, roto;
    muro.nombre = "Muro";
    muro.puntosVista.resize(2);
    // The four lists of an item in one viewpoint are, in order: overlays to remove, overlays to
    // add, sub-masks to switch off, sub-masks to switch on.
    muro.puntosVista[0] = {{{}, {2}, {Sub(0, 1)}, {}}};
    puerta.nombre = "Puerta";
    puerta.puntosVista.resize(2);
    puerta.puntosVista[0] = {{{}, {}, {Sub(1, 2)}, {Sub(0, 0)}}};
    torre.nombre = "Torre";
    torre.puntosVista.resize(2);
    torre.puntosVista[0] = {{{0}, {}, {}, {}}};
    torre.puntosVista[1] = {{{}, {}, {Sub(1, 0)}, {}}};
    roto.nombre = "Roto";
    roto.puntosVista.resize(2);
    // The fixture makes two groups of three sub-masks, so group 7 here and sub-mask 9 below are
    // both out of range. One sits in the off list and the other in the on list, so both paths meet
    // a bad value.
    roto.puntosVista[0] = {{{}, {}, {Sub(7, 0)}, {}}};
    ItemBloquesEscrito sub;
    sub.nombre = "Sub";
    sub.puntosVista.resize(2);
    sub.puntosVista[0] = {{{}, {}, {}, {Sub(1, 9)}}};
    // The order fixes the numbers the tests pass to AddUsuario: 0 Muro, 1 Puerta, 2 Torre, 3 Roto,
    // 4 Sub.
    d.items = {muro, puerta, torre, roto, sub};
    d.listasPuntoVista = {{Sub(0, 0)}, {}};
    std::vector<PaletaGrl> paletas(1);
    paletas[0].nombre = "P";
    paletas[0].rgb.assign(768, 9);
    std::vector<ImagenGrl> imagenes(1);
    imagenes[0].nombre = "A";
    imagenes[0].ancho = 4;
    imagenes[0].alto = 2;
    imagenes[0].indices.assign(8, 3);
    d.grl = EscribeGrl(paletas, imagenes);
    // The second number of each overlay comes back as its x, so 1, 3 and 5 identify overlays 0, 1
    // and 2 in the results of Capa.
    d.itemsCapa = {{0, 1, 2, 0, 0, 0}, {0, 3, 4, 0, 0, 0}, {0, 5, 6, 0, 0, 0}};
    // From the file, viewpoint 0 starts with overlays 0 and 1, and viewpoint 1 with overlay 1
    // alone.
    d.listasCapa = {{0, 1}, {1}};
    return d;
}

class Bloques : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(e.CreaPuntosVista(2), 0);
        // The scene is not loaded from a file here, so its state flags are set by hand.
        e.estado = GEEscena::ESTADO_LISTA | GEEscena::TIPO_PUNTOS_VISTA;
        for (int i = 0; i < 2; i++) {
            GEPuntoVista* v = e.GetPuntoVista(i);
            ASSERT_EQ(v->CreaMascaras(2, 0), 0);
            for (int g = 0; g < 2; g++) ASSERT_EQ(v->grupos[g].Crea(3, 0), 0);
        }
        std::vector<uint8_t> b = EscribeDescripcion(Descripcion());
        FicheroMemoria f(b);
        LectorDescripcion l{&f, &e.bloques};
        ASSERT_EQ(GEEscena::LeeDescripcion(l, &e), 0);
        // The layer reads the same bytes through its own file object, so it does not depend on
        // where the first reader stopped.
        FicheroMemoria f2(b);
        ASSERT_EQ(e.superbitmaps.Init(&f2), 0);
        ASSERT_EQ(e.superbitmaps.Lee(), 0);
        // f2 is a local that dies when SetUp returns, so the layer must not keep pointing at it.
        e.superbitmaps.fichero = nullptr;
        while (e.bloques.comun.GetNumElementos()) e.bloques.QuitaUsuario(e.bloques.comun[0]);
    }
    void TearDown() override {
        e.bloques.Libera();
        e.superbitmaps.Libera();
    }
    bool Activa(int pv, uint32_t g, uint32_t s) { return e.GetPuntoVista(pv)->grupos[g].GetMascara(s)->activa != 0; }
    // Copies the registered items in list order. SetUp empties that list, so the tests see just
    // the items they add.
    std::vector<int32_t> Comun() {
        std::vector<int32_t> v;
        for (int32_t k = 0; k < e.bloques.comun.GetNumElementos(); k++) v.push_back(e.bloques.comun[k]);
        return v;
    }
    // Lists the overlays of a viewpoint by their x, in list order, so the checks cover order as
    // well as content.
    std::vector<float> Capa(int pv) {
        std::vector<float> v;
        CArrayDin<EntradaCapa>& l = e.superbitmaps.listas[pv];
        for (int32_t k = 0; k < l.GetNumElementos(); k++) v.push_back(l[k].item->x);
        return v;
    }
    GEEscena e;
};

} // namespace

TEST_F(Bloques, MarcarAplicaLaListaBaseYLosUsuariosEnOrden) {
    e.bloques.SetCargado(0, true);
    ASSERT_TRUE(e.bloques.MarcaPuntoVista(0));
    EXPECT_FALSE(Activa(0, 0, 0)) << "the viewpoint's base list";
    EXPECT_TRUE(Activa(0, 0, 1));
    EXPECT_TRUE(Activa(0, 1, 2));
    // Find ignores case: the items are stored as "Muro" and "Puerta".
    ASSERT_TRUE(e.bloques.AddUsuario(e.bloques.Find("MURO")));
    ASSERT_TRUE(e.bloques.AddUsuario(e.bloques.Find("puerta")));
    EXPECT_FALSE(Activa(0, 0, 1));
    EXPECT_FALSE(Activa(0, 1, 2));
    EXPECT_TRUE(Activa(0, 0, 0)) << "a registered item wins over the base list";
    // Overlays 0 and 1 come from the file, and Muro appends overlay 2, whose x is 5.
    EXPECT_EQ(Capa(0), (std::vector<float>{1, 3, 5}));
    ASSERT_TRUE(e.bloques.AddUsuario(0));
    EXPECT_EQ(Comun(), (std::vector<int32_t>{0, 1})) << "registering twice keeps one";
}

TEST_F(Bloques, QuitarUnUsuarioRemarcaLosPuntosDeVistaCargados) {
    e.bloques.SetCargado(1, true);
    ASSERT_TRUE(e.bloques.MarcaPuntoVista(1));
    ASSERT_TRUE(e.bloques.AddUsuario(0));
    ASSERT_TRUE(e.bloques.AddUsuario(1));
    ASSERT_TRUE(e.bloques.AddUsuario(2));
    // Only Torre names (1, 0) in viewpoint 1; Muro and Puerta have empty lists there.
    EXPECT_FALSE(Activa(1, 1, 0));
    EXPECT_FALSE(Activa(0, 0, 1)) << "viewpoint 0 is not loaded: untouched";
    // Muro would add overlay 2 and Torre would remove overlay 0, but viewpoint 0 is not loaded, so
    // its file list stands.
    EXPECT_EQ(Capa(0), (std::vector<float>{1, 3}));
    e.bloques.QuitaUsuario(0);
    EXPECT_EQ(Comun(), (std::vector<int32_t>{2, 1})) << "the last registered item takes the first one's place";
    // Marking again has to start from sub-masks switched on; applying just the remaining items
    // would leave (1, 0) off.
    e.bloques.QuitaUsuario(2);
    EXPECT_TRUE(Activa(1, 1, 0)) << "only the removed item had switched it off";

    // Viewpoint 0 loads later and gets the items still registered.
    e.bloques.SetCargado(0, true);
    // Only Puerta is still registered, so (1, 2) goes off, while (0, 1), which Muro would switch
    // off, stays on.
    ASSERT_TRUE(e.bloques.MarcaPuntoVista(0));
    EXPECT_FALSE(Activa(0, 1, 2));
    EXPECT_TRUE(Activa(0, 0, 1));
}

TEST_F(Bloques, ValoresMalosFallanSinLeerFuera) {
    // Items act only on loaded viewpoints, and the bad entries of items 3 and 4 are in the lists
    // of viewpoint 0.
    e.bloques.SetCargado(0, true);
    EXPECT_FALSE(e.bloques.AddUsuario(3)) << "a group the viewpoint does not have";
    EXPECT_FALSE(e.bloques.AddUsuario(4)) << "a sub-mask the group does not have";
    // Valid items run from 0 to 4, so 5 and -1 are the nearest values outside on either side.
    EXPECT_FALSE(e.bloques.AddUsuario(5));
    EXPECT_FALSE(e.bloques.AddUsuario(-1));
    EXPECT_EQ(e.bloques.Find("Nada"), -1);
    // A manager that has read no description must answer with failure.
    GEGestorBloques sin;
    EXPECT_EQ(sin.Find("Muro"), -1);
    EXPECT_FALSE(sin.AddUsuario(0));
    EXPECT_FALSE(sin.MarcaPuntoVista(0));
    EXPECT_FALSE(e.bloques.MarcaPuntoVista(5));
}

TEST_F(Bloques, CapaAnadeQuitaYQuitaMarcados) {
    GECapaSuperposicion& c = e.superbitmaps;
    ASSERT_TRUE(c.AddItemIndice(2, 1, true));
    ASSERT_TRUE(c.AddItemIndice(0, 1, true));
    // The repeat returns true and changes nothing, not even the mark: overlay 2 was added as
    // marked, and QuitaMarcados below still removes it although this call passes false.
    ASSERT_TRUE(c.AddItemIndice(2, 1, false));
    EXPECT_EQ(Capa(1), (std::vector<float>{3, 5, 1})) << "an item already listed is not added again";
    ASSERT_TRUE(c.QuitaMarcados(1));
    EXPECT_EQ(Capa(1), (std::vector<float>{3})) << "only the file's entry stays";
    EXPECT_TRUE(c.QuitaItemIndice(0, 1)) << "not listed";
    ASSERT_TRUE(c.AddItemIndice(2, 1, false));
    // The file's own entry can be removed too, which leaves only the overlay 2 just added.
    ASSERT_TRUE(c.QuitaItemIndice(1, 1));
    EXPECT_EQ(Capa(1), (std::vector<float>{5}));
    EXPECT_FALSE(c.AddItemIndice(3, 1, false)) << "no item 3";
    EXPECT_FALSE(c.AddItemIndice(0, 2, false)) << "no viewpoint 2";

    // Item numbers go on over the second array.
    ASSERT_TRUE(c.items2.Init(1, 1));
    ASSERT_EQ(c.items2.AddElementos(1), 0);
    c.items2[0].x = 42;
    // The number refused above is accepted now: the first array holds three items, so 3 means
    // element 0 of items2, with x = 42.
    ASSERT_TRUE(c.AddItemIndice(3, 1, false));
    EXPECT_EQ(Capa(1), (std::vector<float>{5, 42}));

    // Item 0 and viewpoint 1 are both in range, so the failures below come from this flag alone.
    c.valida = false;
    EXPECT_FALSE(c.AddItemIndice(0, 1, false));
    EXPECT_FALSE(c.QuitaItemIndice(0, 1));
    EXPECT_FALSE(c.QuitaMarcados(1));
}
