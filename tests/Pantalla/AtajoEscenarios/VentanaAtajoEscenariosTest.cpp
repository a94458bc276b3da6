// The scenario shortcut window: its grid from the options, scrolling by keys and wheel with the row
// kept per mission, the reduction by Ctrl+wheel, and a click that chooses a scenario.
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Pantalla/AtajoEscenarios/VentanaAtajoEscenarios.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "utils/Opciones.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class VentanaAtajoEscenariosTest : public ::testing::Test {
protected:
    void SetUp() override {
        anteriores_ = g_Opciones;
        g_Opciones = &opciones_;
        opciones_.zoomoutAtajoEscenarios = 2;
    }
    void TearDown() override { g_Opciones = anteriores_; }
    // A window of n entries, one per scenario S0.., laid over 640 x 480.
    void Abre(VentanaAtajoEscenarios& v, int n) {
        std::vector<AtajoEscenario> a(static_cast<size_t>(n));
        std::vector<std::string> nombres;
        for (int i = 0; i < n; i++) {
            nombres.push_back("S" + std::to_string(i));
            a[size_t(i)].nombre = a[size_t(i)].nombreEscenario = nombres.back();
            a[size_t(i)].pixeles.assign(256 * 192, uint8_t(i));
        }
        const std::vector<uint8_t> f = SaveAte(a);
        ASSERT_TRUE(v.Carga(f.data(), f.size(), nombres));
        v.SetMision("PUERTO");
        v.raiz = &raiz_;
        v.Coloca(640, 480);
        v.Muestra(true);
    }
    static EventoInput Tecla(int32_t k) {
        EventoInput e;
        e.tipo = EVT_TECLA_ABAJO;
        e.a = k;
        return e;
    }
    static EventoInput Rueda(int32_t delta, uint32_t mods) {
        EventoInput e;
        e.tipo = EVT_RUEDA;
        e.c = delta;
        e.modificadores = mods;
        return e;
    }
    Opciones opciones_;
    Opciones* anteriores_ = nullptr;
    V_Ventana raiz_;
};

TEST_F(VentanaAtajoEscenariosTest, DiezEntradasEnUnaPaginaQueNoBaja) {
    VentanaAtajoEscenarios v;
    Abre(v, 10);
    EXPECT_EQ(v.GetRejilla().anchoCelda, 152);
    EXPECT_EQ(v.GetRejilla().altoCelda, 112);
    EXPECT_EQ(v.GetRejilla().columnas, 4);
    EXPECT_EQ(v.GetRejilla().filasTotales, 3);
    EXPECT_EQ(v.GetRejilla().filasVisibles, 4);
    EXPECT_TRUE(v.OnKey(Tecla(34)));
    EXPECT_EQ(v.GetPrimeraFila(), 0);
    EXPECT_TRUE(v.IsMostrada());
    // Escape hides it and shows it again.
    v.OnKey(Tecla(27));
    EXPECT_FALSE(v.IsMostrada());
    v.OnKey(Tecla(27));
    EXPECT_TRUE(v.IsMostrada());
}

TEST_F(VentanaAtajoEscenariosTest, DesplazamientoGuardadoPorMision) {
    VentanaAtajoEscenarios v;
    Abre(v, 30); // 8 rows, 4 visible
    struct Paso {
        EventoInput e;
        int32_t fila;
    };
    const Paso pasos[] = {
        {Tecla(40), 1}, {Tecla(34), 4},      {Tecla(40), 4},     {Tecla(38), 3},       {Tecla(33), 0},
        {Tecla(38), 0}, {Rueda(-240, 0), 2}, {Rueda(120, 0), 1}, {Rueda(-1200, 0), 4},
    };
    for (const Paso& p : pasos) {
        p.e.tipo == EVT_RUEDA ? v.OnMouse(p.e) : void(v.OnKey(p.e));
        EXPECT_EQ(v.GetPrimeraFila(), p.fila) << p.e.a << " " << p.e.c;
        EXPECT_EQ(opciones_.FindIntNombrado("PUERTO"), p.fila);
    }
    // A new window of the mission starts at the stored row, or at 0 when it is past the entries.
    VentanaAtajoEscenarios otra;
    Abre(otra, 30);
    EXPECT_EQ(otra.GetPrimeraFila(), 4);
    VentanaAtajoEscenarios corta;
    Abre(corta, 10);
    EXPECT_EQ(corta.GetPrimeraFila(), 0);
    EXPECT_EQ(opciones_.FindIntNombrado("PUERTO"), 0);
}

TEST_F(VentanaAtajoEscenariosTest, ReduccionConControlYRueda) {
    VentanaAtajoEscenarios v;
    Abre(v, 30);
    v.OnKey(Tecla(40));
    v.OnKey(Tecla(40)); // row 2 of 4 columns
    v.OnMouse(Rueda(120, MOD_CONTROL));
    EXPECT_EQ(v.GetRejilla().f, 1);
    EXPECT_EQ(opciones_.zoomoutAtajoEscenarios, 1);
    EXPECT_EQ(v.GetRejilla().columnas, 2);
    EXPECT_EQ(v.GetPrimeraFila(), 4); // 2 x 4 / 2
    v.OnMouse(Rueda(-360, MOD_CONTROL));
    EXPECT_EQ(v.GetRejilla().f, 8);
    v.OnMouse(Rueda(-120, MOD_CONTROL));
    EXPECT_EQ(v.GetRejilla().f, 8);
}

TEST_F(VentanaAtajoEscenariosTest, ElClicEligeYLaVentanaSeVa) {
    SupraInterfaz pantalla;
    VentanaAtajoEscenarios v;
    Abre(v, 10);
    EventoInput e;
    e.tipo = EVT_IZQ_ABAJO;
    e.a = 152 * 2 + 10;
    e.b = 112 + 10;
    v.OnMouse(e);
    EXPECT_EQ(v.GetElegida(), 6);
    e.a = 152 * 3;
    e.b = 112 * 2;
    v.OnMouse(e);
    EXPECT_EQ(v.GetElegida(), -1); // no entry there
    e.a = 5;
    v.OnMouse(e);
    EXPECT_EQ(v.GetElegida(), 8);
    v.Update(pantalla);
    EXPECT_EQ(v.GetElegida(), -1);
    EXPECT_FALSE(v.IsMostrada());
}

TEST_F(VentanaAtajoEscenariosTest, UnFicheroMaloOVacioNoAbre) {
    VentanaAtajoEscenarios v;
    const std::vector<uint8_t> vacio = SaveAte({});
    EXPECT_FALSE(v.Carga(vacio.data(), vacio.size(), {"S0"}));
    std::vector<uint8_t> malo = SaveAte({AtajoEscenario{}});
    malo[5] = 0; // width 0
    EXPECT_FALSE(v.Carga(malo.data(), malo.size(), {""}));
    EXPECT_EQ(v.GetNumEntradas(), 0);
    // Names from data stay plain names in the paths.
    EXPECT_EQ(VentanaAtajoEscenarios::GetRutaAte("PUERTO"), "DATA\\MISIONES\\PUERTO\\PUERTO.ATE");
    for (const char* m : {"", "..", "A\\B", "A/B", "C:X", "A..B"})
        EXPECT_EQ(VentanaAtajoEscenarios::GetRutaAte(m), "") << m;
    EXPECT_EQ(VentanaAtajoEscenarios::GetRutaGrafistas("PUERTO", "../X"), "");
    const std::string r = VentanaAtajoEscenarios::GetRutaGrafistas("PUERTO", "PUERTO1");
    EXPECT_NE(r.find("MISIONES/PUERTO/PUERTO1/Vista_1/Vista_1.bmp"), std::string::npos) << r;
    const std::string x = VentanaAtajoEscenarios::GetRutaGrafistas("PUERTO", "EXTERIOR");
    EXPECT_NE(x.find("MISIONES/PUERTO/EXTERIOR/RenderPUERTO_000.bmp"), std::string::npos) << x;
}

// The grid drawn: every second pixel of every second row through the palette, a frame one pixel
// outside each preview, and a cell left empty for a scenario without a preview.
TEST_F(VentanaAtajoEscenariosTest, DibujaLaRejilla) {
    std::vector<AtajoEscenario> a(3);
    for (int i = 0; i < 3; i++) {
        a[size_t(i)].nombre = a[size_t(i)].nombreEscenario = "S" + std::to_string(i);
        for (int k = 0; k < 256; k++) a[size_t(i)].paleta[k] = uint16_t(k + 1000 * i);
        a[size_t(i)].pixeles.resize(256 * 192);
        for (int y = 0; y < 192; y++)
            for (int x = 0; x < 256; x++) a[size_t(i)].pixeles[size_t(y) * 256 + size_t(x)] = uint8_t(x + y);
    }
    a[1].nombreEscenario = "OTRO";
    const std::vector<uint8_t> f = SaveAte(a);
    VentanaAtajoEscenarios v;
    ASSERT_TRUE(v.Carga(f.data(), f.size(), {"S0", "S1", "S2"}));
    v.Coloca(640, 480);
    GESuperficieMemoria sup;
    ASSERT_EQ(sup.CreaOffscreen(640, 480, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    area.Init(&sup);
    v.Draw(area);
    auto pixel = [&](int32_t x, int32_t y) {
        uint16_t c = 0;
        std::memcpy(&c, sup.GetMemoria() + size_t(y) * 640 * 2 + size_t(x) * 2, 2);
        return c;
    };
    // Cell 0: pixel (3, 5) of the preview is (6, 10) of the picture, index 16.
    EXPECT_EQ(pixel(3, 5), 16);
    EXPECT_EQ(pixel(127, 0), 254);
    // The frame one pixel right of the 128-pixel preview.
    EXPECT_EQ(pixel(128, 50), 0x9CD3);
    // Cell 1 (S1) is empty: the file's entry named another scenario; cell 2 is not drawn at all.
    EXPECT_EQ(pixel(152 + 3, 5), 0);
    EXPECT_EQ(pixel(152 * 2 + 3, 5), 0);
    EXPECT_EQ(v.GetAtajos()[2].pixeles.size(), 0u);
}

} // namespace
