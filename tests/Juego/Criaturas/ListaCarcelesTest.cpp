// Prisons: reading, free cells, look-up by name, growth and the saved form.
#include "Juego/Criaturas/ListaCarceles.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"

#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts ten named positions, CELDA0 to CELDA8 and PATIO, in a registry and hangs it on the global
// world. Resuelve takes no registry as an argument, so the names have to be reachable through
// g_Mundo before a test calls it.
class ListaCarcelesTest : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        for (int i = 0; i < 9; i++) {
            // The entry gets its name before its address is registered. The tests later compare
            // the pointers a prison holds with these same array elements.
            posiciones[i] = EntradaNombre(("CELDA" + std::to_string(i)).c_str());
            nombres.Add(&posiciones[i]);
        }
        nombres.Add(&patrulla);
        mundo.gestorNombres = &nombres;
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override {
        g_Mundo = anterior;
        // Members are destroyed in reverse order, so nombres goes before mundo. Clearing the
        // pointer keeps the world from holding a registry that no longer exists.
        mundo.gestorNombres = nullptr;
        PruebaNodosMsb::TearDown();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorNombres nombres;
    EntradaNombre posiciones[9];
    EntradaNombre patrulla{"PATIO"};
};

// The first prison lists nine cells and writes its patrol position in lower case. The second
// repeats the name in capitals and mixes a known cell with an unknown one.
constexpr const char* kOchoCeldas =
    "[ .CARCELES ( [ .NOMBRE Norte .POSICION_PATRULLA patio "
    ".POSICIONES_CARCEL ( CELDA0 CELDA1 CELDA2 CELDA3 CELDA4 CELDA5 CELDA6 CELDA7 CELDA8 ) ] "
    "[ .NOMBRE NORTE .POSICION_PATRULLA NOEXISTE .POSICIONES_CARCEL ( CELDA0 NOEXISTE ) ] ) ]";

TEST_F(ListaCarcelesTest, CeldaLibreEsLaPrimeraDesocupada) {
    ListaCarceles l;
    ASSERT_EQ(l.Load(Nodo(kOchoCeldas)), 0);
    l.Resuelve();
    EXPECT_EQ(l.GetPosicionPatrulla(0), &patrulla);
    EXPECT_EQ(l.GetPosicionPatrulla(1), nullptr) << "an unknown patrol position";
    EXPECT_EQ(l.GetItem(0)->numNombres, 8) << "a ninth cell name is ignored";
    // CELDA8 is left alone, so the null that follows also shows that the ninth name is never
    // offered as a cell.
    for (int i = 0; i < 8; i++) posiciones[i].ocupante = 1;
    EXPECT_EQ(l.FindCeldaLibre(0), nullptr);
    posiciones[2].ocupante = 0;
    EXPECT_EQ(l.FindCeldaLibre(0), &posiciones[2]);
    // An unknown cell is never offered.
    posiciones[0].ocupante = 1;
    EXPECT_EQ(l.FindCeldaLibre(1), nullptr);
    // Index 5 lies past the two prisons read, and the answer is null.
    EXPECT_EQ(l.FindCeldaLibre(5), nullptr);
    EXPECT_EQ(l.FindIndice("norte"), 0) << "the first of two with the same name";
    EXPECT_EQ(l.FindIndice("SUR"), -1);
}

TEST_F(ListaCarcelesTest, ErroresDeLectura) {
    // No list, an empty list, and a second prison without a patrol position. In the last case the
    // first prison is valid, so the zero count shows that a partial read is dropped.
    const char* casos[] = {
        "[ ]",
        "[ .CARCELES ( ) ]",
        "[ .CARCELES ( [ .NOMBRE A .POSICION_PATRULLA PATIO ] [ .NOMBRE SIN_PATRULLA ] ) ]",
    };
    for (const char* c : casos) {
        SCOPED_TRACE(c);
        ListaCarceles l;
        EXPECT_EQ(l.Load(Nodo(c)), 1);
        EXPECT_EQ(l.GetNumItems(), 0) << "nothing read is kept";
        EXPECT_FALSE(l.IsCargada());
    }
}

TEST_F(ListaCarcelesTest, NueveCarcelesCrecenUnaVez) {
    std::string texto = "[ .CARCELES (";
    // Prisons with neither name nor cells still load; the patrol position is the field that cannot
    // be missing.
    for (int i = 0; i < 9; i++) texto += " [ .POSICION_PATRULLA PATIO ]";
    texto += " ) ]";
    ListaCarceles l;
    ASSERT_EQ(l.Load(Nodo(texto.c_str())), 0);
    EXPECT_EQ(l.GetNumItems(), 9);
    EXPECT_EQ(l.GetCapacidad(), 12u);
}

TEST_F(ListaCarcelesTest, GrabaSoloLasPosicionesResueltas) {
    ListaCarceles l;
    ASSERT_EQ(l.Load(Nodo(kOchoCeldas)), 0);
    l.Resuelve();
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(l.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);

    ListaCarceles r;
    auto lector = Lector(bytes);
    // Resuelve is not called on r: the pointers checked below come from the load itself.
    ASSERT_EQ(r.Serializa(0, lector.get()), 0);
    ASSERT_EQ(r.GetNumItems(), 2);
    EXPECT_STREQ(r.GetItem(0)->nombre, "Norte");
    EXPECT_EQ(r.GetPosicionPatrulla(0), &patrulla);
    EXPECT_EQ(r.GetItem(0)->celdas[7], &posiciones[7]);
    // The unknown cell keeps its place in the saved form as null.
    EXPECT_EQ(r.GetItem(1)->celdas[1], nullptr);
    EXPECT_EQ(r.GetItem(0)->posicionPatrulla[0], 0) << "names are not saved";

    // A count beyond what the stream holds fails.
    std::vector<uint8_t> corto = {1, 0xff, 0xff, 0, 0, 1};
    ListaCarceles m;
    auto lc = Lector(corto);
    EXPECT_EQ(m.Serializa(0, lc.get()), 1);
}

} // namespace
