// The face row of the whole squad on the training ground: every member has a face window of its
// own, its own head drawn whole inside its slot of the row.
#include "comun/DemoEnProceso.h"
#include "comun/LienzoPrueba.h"
#include "Main/WinMain.h"
#include "Pantalla/Interfaz/ControlTerminal.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/TablasComando.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/Interfaz/VentanasTerminal.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Ventanas/GestorVentanas.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

class CarasEscuadra : public DemoEnProceso {};

struct Cara {
    const char* elemento;
    int32_t indiceAliado;
};

// The row's order: the members' selection keys, the dog before RARUVU.
const Cara kCaras[] = {{"CARACOMANDO", 1},   {"CARAFRANCOTIRADOR", 2}, {"CARALANCHERO", 6}, {"CARAARTIFICIERO", 4},
                       {"CARACONDUCTOR", 3}, {"CARAESPIA", 5},         {"CARARAVEVUR", 7},  {"CARARATERO", 8},
                       {"CARATARVOK", 9},    {"CARARARUVU", 10}};

TEST_F(CarasEscuadra, CadaMiembroTieneSuCaraEnteraEnSuHueco) {
    Aplicacion app;
    ASSERT_TRUE(app.Arranca("-Warp ENTRENO -Ticks 200 -DibujaCadaFrame"));
    ASSERT_TRUE(app.EjecutaFrames(5));
    ASSERT_NE(g_SupraInterfaz, nullptr);
    const Terminal* t = g_SupraInterfaz->gestorInterfaz ? g_SupraInterfaz->gestorInterfaz->GetTerminal() : nullptr;
    ASSERT_NE(t, nullptr);
    const V_Ventana* raiz = g_SupraInterfaz->GetGestorVentanas()->GetRaiz();
    ASSERT_NE(raiz, nullptr);
    std::map<std::multiset<uint16_t>, std::string> vistas;
    std::set<std::string> vistos;
    // The faces shown at scroll 0, then at the end of the row after four clicks on its right arrow.
    for (int32_t scroll : {0, 4}) {
        if (scroll) {
            ControlTerminal* dcha = t->FindControl(0, GetIdElemento("SCROLLCARASDCHA"));
            ASSERT_NE(dcha, nullptr);
            for (int32_t k = 0; k < scroll; ++k) dcha->Pulsa();
            ASSERT_TRUE(app.EjecutaFrames(2));
        }
        int32_t xAnterior = -1;
        for (size_t i = 0; i < std::size(kCaras); ++i) {
            const Cara& c = kCaras[i];
            SCOPED_TRACE(c.elemento);
            const ControlTerminal* control = t->FindControl(0, GetIdElemento(c.elemento));
            ASSERT_NE(control, nullptr);
            EXPECT_TRUE(control->disponible);
            auto* v = dynamic_cast<VentanaCara*>(control->ventana.get());
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->tipoPersonaje, c.indiceAliado);
            // Six faces show, in the members' order, one slot apart.
            const bool visible = int32_t(i) >= scroll && int32_t(i) < scroll + 6;
            EXPECT_EQ(control->mostrado, visible);
            if (!visible) continue;
            if (xAnterior >= 0) {
                EXPECT_EQ(v->rect.x - xAnterior, 40);
            }
            xAnterior = v->rect.x;
            // Alone on a blank canvas, the face covers its slot's middle and nothing outside the slot.
            vista_prueba::LienzoMemoria lienzo(raiz->rect.ancho, raiz->rect.alto);
            ASSERT_EQ(lienzo.error, 0);
            v->Draw(lienzo.area);
            std::multiset<uint16_t> pixeles;
            int32_t fuera = 0;
            for (int32_t y = 0; y < lienzo.alto; y++)
                for (int32_t x = 0; x < lienzo.ancho; x++) {
                    const uint16_t p = lienzo.Pixel(x, y);
                    if (p == 0x1234) continue;
                    if (x < v->rect.x || x >= v->rect.x + 40 || y < v->rect.y || y >= v->rect.y + v->rect.alto) fuera++;
                    // The mini life bar is the same in every face.
                    if (x >= v->rect.x + 6) pixeles.insert(p);
                }
            EXPECT_EQ(fuera, 0);
            EXPECT_GT(pixeles.size(), 300u);
            // No two members look the same (each taken the first time it shows).
            if (!vistos.insert(c.elemento).second) continue;
            const auto [otra, nueva] = vistas.emplace(pixeles, c.elemento);
            EXPECT_TRUE(nueva) << "drawn as " << otra->second;
        }
    }
    EXPECT_EQ(vistas.size(), std::size(kCaras));
    EXPECT_EQ(app.Apaga(), 0);
}

} // namespace
