// The developer panel: its boxes follow the main viewer's and the screen's overlays every frame,
// its clicks change them, its track bar sets the frame rate, and the report lists the overlays.
#include "Desarrollo/DialogoDesarrollo.h"
#include "Desarrollo/InformeDesarrollo.h"
#include "Desarrollo/ListaDialogos.h"
#include "comun/LienzoPrueba.h"
#include "Main/GestorAplicacion.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Desarrollo/TeclasDesarrollo.h"
#include "Plataforma/Mensajes.h"
#include "Sonido/EventoInput.h"
#include "Sonido/GestorEventosInput.h"
#include "utils/Opciones.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace {

class DialogoDesarrolloTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(PlataformaInicia(), 0);
        g_ListaDialogos = &lista_;
        g_GestorAplicacion = &app_;
        pantalla_.gestorInterfaz = std::make_unique<GestorInterfaz>();
        pantalla_.gestorVisores = std::make_unique<GestorVisores>();
        GestorVisores& g = *pantalla_.gestorVisores;
        g.visores[0] = std::make_unique<Visor>();
        g.principal = g.visores[0].get();
        g_SupraInterfaz = &pantalla_;
    }
    void TearDown() override {
        lista_.DestroyAll();
        g_ListaDialogos = nullptr;
        g_SupraInterfaz = nullptr;
        g_GestorAplicacion = nullptr;
    }
    D_DEVELOPER* Abre() {
        AbreDialogoDesarrollo(&pantalla_);
        return dynamic_cast<D_DEVELOPER*>(lista_.FindPorNombre("DEVELOPER"));
    }
    Visor& Principal() { return *pantalla_.gestorVisores->GetVisorPrincipal(); }

    ListaDialogos lista_;
    GestorAplicacion app_;
    SupraInterfaz pantalla_;
};

TEST_F(DialogoDesarrolloTest, LasCasillasSiguenALosOverlays) {
    D_DEVELOPER* d = Abre();
    ASSERT_NE(d, nullptr);
    // A second opening focuses the panel instead of making another.
    AbreDialogoDesarrollo(&pantalla_);
    EXPECT_EQ(lista_.GetNumAbiertos(), 1u);

    // 1023 adds viewer overlay 0; taken away elsewhere, the box clears on the next frame.
    ASSERT_TRUE(d->Pulsa(1023));
    EXPECT_TRUE(Principal().HasOverlay(0));
    Principal().RemoveOverlay(0);
    EXPECT_TRUE(d->IsChecked(1023));
    lista_.Update();
    EXPECT_FALSE(d->IsChecked(1023));

    // Every box of the two tables drives its own overlay number, there and back.
    int n = 0;
    const CasillaOverlay* t = GetCasillasOverlayVisor(n);
    for (int i = 0; i < n; i++) {
        ASSERT_TRUE(d->Pulsa(t[i].id)) << t[i].id;
        EXPECT_TRUE(Principal().HasOverlay(t[i].overlay)) << t[i].id;
        ASSERT_TRUE(d->Pulsa(t[i].id));
        EXPECT_FALSE(Principal().HasOverlay(t[i].overlay)) << t[i].id;
    }
    const CasillaOverlay* s = GetCasillasOverlayPantalla(n);
    for (int i = 0; i < n; i++) {
        d->Pulsa(s[i].id);
        EXPECT_TRUE(pantalla_.HasOverlay(s[i].overlay)) << s[i].id;
    }
    pantalla_.RemoveOverlay(3);
    lista_.Update();
    EXPECT_FALSE(d->IsChecked(1026));
    EXPECT_TRUE(d->IsChecked(1022));

    // The four boxes the panel never syncs keep the last click, whatever the viewer holds.
    for (int32_t id : {1248, 1256, 1258, 1257}) {
        d->Pulsa(id);
        Principal().overlays.Vacia();
        lista_.Update();
        EXPECT_TRUE(d->IsChecked(id)) << id;
    }
    // Added by other means, an overlay checks its box.
    Principal().AddOverlay(56, 0);
    lista_.Update();
    EXPECT_TRUE(d->IsChecked(1582));
}

TEST_F(DialogoDesarrolloTest, SinVisorPrincipalLasCasillasSeVacian) {
    D_DEVELOPER* d = Abre();
    ASSERT_NE(d, nullptr);
    d->Pulsa(1023);
    d->Pulsa(1053);
    ASSERT_TRUE(Principal().camaraLibre);
    pantalla_.gestorVisores->principal = nullptr;
    lista_.Update();
    EXPECT_FALSE(d->IsChecked(1023));
    EXPECT_FALSE(d->IsChecked(1053));
    // A click then changes nothing and does not fail.
    EXPECT_TRUE(d->Pulsa(1094));
    EXPECT_FALSE(pantalla_.gestorVisores->visores[0]->HasOverlay(1));
}

TEST_F(DialogoDesarrolloTest, LaBarraFijaLaFrecuencia) {
    pantalla_.frameRate = 25;
    D_DEVELOPER* d = Abre();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->SendItem(IDC_BARRA_FPS, TBM_GETRANGEMIN, 0, 0), 1);
    EXPECT_EQ(d->SendItem(IDC_BARRA_FPS, TBM_GETRANGEMAX, 0, 0), 50);
    EXPECT_EQ(d->SendItem(IDC_BARRA_FPS, TBM_GETPOS, 0, 0), 25);
    char texto[16];
    d->GetItemText(IDC_TEXTO_FPS, texto, sizeof texto);
    EXPECT_STREQ(texto, "25");

    // Dragging the thumb changes nothing until it is let go.
    d->SendItem(IDC_BARRA_FPS, TBM_SETPOS, 1, 50);
    EnviaMensajeWin(d->hwnd, WM_HSCROLL, HazWParam(TB_THUMBTRACK, 50), 0);
    EXPECT_EQ(pantalla_.frameRate, 25);
    EnviaMensajeWin(d->hwnd, WM_HSCROLL, HazWParam(TB_THUMBPOSITION, 50), 0);
    EXPECT_EQ(pantalla_.frameRate, 50);
    d->GetItemText(IDC_TEXTO_FPS, texto, sizeof texto);
    EXPECT_STREQ(texto, "50");
    pantalla_.misionCargada = 1;
    EXPECT_EQ(app_.GetFrameRate(), 50.0f);
    pantalla_.misionCargada = 0;
}

TEST_F(DialogoDesarrolloTest, InterruptoresYConmutadores) {
    D_DEVELOPER* d = Abre();
    ASSERT_NE(d, nullptr);
    GestorVisores& g = *pantalla_.gestorVisores;
    // A box that copies its state, then a toggle that flips it whatever the box shows.
    lista_.Update();
    d->Pulsa(1099);
    EXPECT_EQ(Principal().flagsDibujo, 4u);
    d->Pulsa(1098);
    EXPECT_EQ(Principal().flagsDibujo, 0u);
    const uint8_t ajuste = g.ajustePixel;
    d->CheckItem(1245, BST_CHECKED);
    d->Pulsa(1245);
    EXPECT_EQ(g.ajustePixel, !ajuste);
    lista_.Update();
    EXPECT_EQ(d->IsChecked(1245), g.ajustePixel != 0);
    // The radio groups set the levels, 3 at the top.
    d->Pulsa(1236);
    d->Pulsa(1244);
    EXPECT_EQ(g.detalle[0], 2);
    EXPECT_EQ(g.detalle[1], 0);
    g.detalle[0] = 0;
    lista_.Update();
    EXPECT_TRUE(d->IsChecked(1238));
    EXPECT_FALSE(d->IsChecked(1236));
    // Invisibility toggles the manager's flag outside a network game; step mode restarts its count.
    d->Pulsa(1088);
    EXPECT_TRUE(app_.invisible);
    app_.contadorPasos = 7;
    d->Pulsa(1052);
    EXPECT_TRUE(app_.pasoAPaso);
    EXPECT_EQ(app_.contadorPasos, 0);
    // The time-statistics boxes always show cleared.
    d->Pulsa(1042);
    lista_.Update();
    EXPECT_FALSE(d->IsChecked(1042));
    // The results as the dialog procedure returns them: 1 for overlays and buttons, 0 for toggles.
    EXPECT_EQ(EnviaMensajeWin(d->hwnd, WM_COMMAND, HazWParam(1023, BN_CLICKED), 0), 1);
    EXPECT_EQ(EnviaMensajeWin(d->hwnd, WM_COMMAND, HazWParam(1058, BN_CLICKED), 0), 1);
    EXPECT_EQ(EnviaMensajeWin(d->hwnd, WM_COMMAND, HazWParam(1100, BN_CLICKED), 0), 0);
    EXPECT_EQ(EnviaMensajeWin(d->hwnd, WM_COMMAND, HazWParam(1235, BN_CLICKED), 0), 0);
}

TEST_F(DialogoDesarrolloTest, SinGestorDeVisoresNoSeAbre) {
    pantalla_.gestorVisores.reset();
    AbreDialogoDesarrollo(&pantalla_);
    AbreDialogoDesarrollo(nullptr);
    EXPECT_EQ(lista_.GetNumAbiertos(), 0u);
}

TEST_F(DialogoDesarrolloTest, ElInformeNombraLosOverlays) {
    D_DEVELOPER* d = Abre();
    ASSERT_NE(d, nullptr);
    d->Pulsa(1023);
    d->Pulsa(1029);
    d->Pulsa(1022);
    const std::filesystem::path ruta = std::filesystem::temp_directory_path() / "kstv2_informe_overlays.txt";
    {
        InformeDesarrollo informe;
        ASSERT_TRUE(informe.Abre(ruta.string()));
        lista_.Informe(informe);
    }
    std::ifstream f(ruta);
    std::stringstream ss;
    ss << f.rdbuf();
    std::filesystem::remove(ruta);
    EXPECT_EQ(ss.str(), "DIALOGO DEVELOPER\nOVERLAY V 0\nOVERLAY V 10\nOVERLAY S 0\n");
}

// The switches' handlers as the key table calls them: Ctrl+- opens the panel in developer mode,
// Ctrl+V toggles invisibility, Ctrl+Shift+V does neither.
TEST_F(DialogoDesarrolloTest, LasTeclasAbrenElPanel) {
    auto tecla = [&](int32_t k, uint32_t mods) {
        EventoInput e;
        e.tipo = EVT_TECLA_ABAJO;
        e.a = k;
        e.modificadores = mods;
        bool modo = true;
        return TeclasDesarrollo::Update(e, &pantalla_, false, modo);
    };
    EXPECT_FALSE(tecla('V', MOD_CONTROL | MOD_SHIFT));
    EXPECT_FALSE(app_.invisible);
    EXPECT_TRUE(tecla('V', MOD_CONTROL));
    EXPECT_TRUE(app_.invisible);
    EXPECT_EQ(lista_.FindPorNombre("DEVELOPER"), nullptr);
    EXPECT_TRUE(tecla(189, MOD_CONTROL));
    EXPECT_NE(lista_.FindPorNombre("DEVELOPER"), nullptr);
}

// Every key event hands its modifiers to the viewers, outside developer mode too: a modifier ends
// the plain band, and anything but Shift+Alt the objects' band.
TEST_F(DialogoDesarrolloTest, LosModificadoresTerminanLasBandas) {
    Visor& v = Principal();
    const struct {
        uint32_t tipo, mods;
        uint8_t banda, bandaObjetos;
    } casos[] = {
        {EVT_TECLA_ABAJO, 0, 1, 0},
        {EVT_TECLA_ARRIBA, MOD_SHIFT | MOD_ALT, 0, 1},
        {EVT_CARACTER, MOD_SHIFT | MOD_ALT | MOD_CONTROL, 0, 0},
    };
    for (const auto& c : casos) {
        v.seleccionBanda = 1;
        v.seleccionBandaObjetos = 1;
        EventoInput e;
        e.tipo = c.tipo;
        e.a = 'Q';
        e.modificadores = c.mods;
        bool modo = false;
        EXPECT_FALSE(TeclasDesarrollo::Update(e, &pantalla_, false, modo));
        EXPECT_EQ(v.seleccionBanda, c.banda) << c.mods;
        EXPECT_EQ(v.seleccionBandaObjetos, c.bandaObjetos) << c.mods;
    }
}

// Step by step, the world runs one tick per Ctrl+Space while the screen goes on; off, it runs
// freely and Ctrl+Space is no switch.
TEST_F(DialogoDesarrolloTest, PasoAPasoUnTickPorPulsacion) {
    SetServiciosPantalla(&app_);
    auto espacio = [&](uint32_t mods) {
        EventoInput e;
        e.tipo = EVT_TECLA_ABAJO;
        e.a = ' ';
        e.modificadores = mods;
        bool modo = true;
        return TeclasDesarrollo::Update(e, &pantalla_, false, modo);
    };
    auto ticks = [&](int n) {
        const int32_t antes = pantalla_.vueltas;
        for (int i = 0; i < n; i++) pantalla_.Update(1);
        return pantalla_.vueltas - antes;
    };
    EXPECT_FALSE(espacio(MOD_CONTROL));
    EXPECT_EQ(app_.contadorPasos, 0);
    EXPECT_EQ(ticks(3), 3);
    D_DEVELOPER* d = Abre();
    ASSERT_NE(d, nullptr);
    d->Pulsa(1052);
    ASSERT_TRUE(app_.pasoAPaso);
    EXPECT_EQ(ticks(3), 0);
    EXPECT_TRUE(espacio(MOD_CONTROL));
    EXPECT_TRUE(espacio(MOD_CONTROL));
    EXPECT_FALSE(espacio(MOD_CONTROL | MOD_SHIFT));
    EXPECT_EQ(ticks(5), 2);
    // Steps asked for and not run are dropped when the mode is switched on again.
    EXPECT_TRUE(espacio(MOD_CONTROL));
    d->Pulsa(1052); // off
    EXPECT_EQ(ticks(2), 2);
    d->Pulsa(1052); // on
    EXPECT_EQ(ticks(2), 0);
    SetServiciosPantalla(nullptr);
}

// The game screen marks the developer switches with red letters at its bottom left, while the
// option is on and no playback runs.
TEST_F(DialogoDesarrolloTest, LasLetrasMarcanLosInterruptores) {
    SetServiciosPantalla(&app_);
    Opciones opciones;
    Opciones* opcionesPrevias = g_Opciones;
    g_Opciones = &opciones;
    GestorEventosInput entrada;
    GestorEventosInput* entradaPrevia = g_GestorEventosInput;
    g_GestorEventosInput = &entrada;
    vista_prueba::LienzoMemoria l(640, 480);
    // Which of the letters' cells hold red: A (20, H-80), V (20, H-50), C (20, H-65).
    auto marcadas = [&]() {
        l.Llena(0);
        pantalla_.Draw(l.area);
        std::string r;
        for (const auto& [letra, y] : {std::pair{'A', 80}, std::pair{'V', 50}, std::pair{'C', 65}}) {
            bool roja = false;
            for (int32_t j = 0; j < 14; j++)
                for (int32_t i = 0; i < 8; i++) roja = roja || l.Pixel(20 + i, 480 - y + j) == 0xF800;
            if (roja) r += letra;
        }
        return r;
    };
    D_DEVELOPER* d = Abre();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(marcadas(), "");
    d->Pulsa(1100);
    EXPECT_EQ(marcadas(), "A");
    d->Pulsa(1088);
    d->Pulsa(1097);
    EXPECT_EQ(marcadas(), "AVC");
    opciones.invulnerableInvisible = false;
    EXPECT_EQ(marcadas(), "");
    opciones.invulnerableInvisible = true;
    g_GestorEventosInput = nullptr;
    EXPECT_EQ(marcadas(), "");
    g_GestorEventosInput = entradaPrevia;
    g_Opciones = opcionesPrevias;
    SetServiciosPantalla(nullptr);
}

} // namespace
