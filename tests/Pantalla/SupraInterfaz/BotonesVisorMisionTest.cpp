// The viewers' frame buttons and optical overlay in a running mission: the buttons hang in the
// game screen's button window while their viewer is shown, take clicks through the window tree,
// and the go button opens the main viewer where the dramatic view looked; the dramatic view shows
// the binoculars the drama asks for.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/Interfaz/BotonVisor.h"
#include "Pantalla/Interfaz/OverlayVisorOptico.h"
#include "Pantalla/SupraInterfaz/GestorDrama.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/VentanaBotonesVisor.h"
#include "Ventanas/GestorVentanas.h"
#include "comun/JuegoInstalado.h"
#include "comun/LienzoPrueba.h"
#include "utils/Opciones.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

class BotonesVisorMisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        opcionesAnteriores = g_Opciones;
        g_Opciones = &opciones;
        g_SupraInterfaz = &supra;
        ASSERT_EQ(supra.LoadMision("PUERTO", "PUERTO"), 0);
        ASSERT_NE(supra.ventanaBotones, nullptr);
        visores = supra.gestorVisores.get();
        ASSERT_NE(visores, nullptr);
        ASSERT_NE(visores->GetVisorPrincipal(), nullptr);
        ASSERT_GE(g_Mundo->GetNumEscenarios(), 2);
    }
    void TearDown() override {
        supra.Libera();
        g_SupraInterfaz = nullptr;
        g_Opciones = opcionesAnteriores;
    }
    // A press and a release at a screen point, through the game screen's input.
    void Click(int32_t x, int32_t y) {
        for (uint32_t tipo : {uint32_t(EVT_RATON_MOVIDO), uint32_t(EVT_IZQ_ABAJO), uint32_t(EVT_IZQ_ARRIBA)}) {
            EventoInput e;
            e.tipo = tipo, e.a = x, e.b = y;
            supra.OnEventoRaton(e);
        }
    }
    // The dramatic view on the scenario other than the main viewer's, with its close and go buttons.
    Visor* AbreDramatica(uint8_t conBotones, const Bicho* en = nullptr) {
        PeticionVistaDramatica p;
        p.escenario = visores->GetEscenarioVisorPrincipal() == 0 ? 1 : 0;
        if (en) {
            p.escenario = en->escenario;
            for (int i = 0; i < 3; ++i) p.punto[i] = en->pos[i];
        }
        p.pasoTamano = 1;
        p.flag = conBotones;
        visores->AbreVistaDramatica(p);
        return visores->GetVisorDramatico();
    }
    // A solid pixel of the button that no interface window covers.
    bool PuntoVisible(BotonVisor* b, int32_t& x, int32_t& y) const {
        V_Ventana* raiz = supra.gestorVentanas->GetRaiz();
        for (y = b->rect.y; y < b->rect.y + b->rect.alto; ++y)
            for (x = b->rect.x; x < b->rect.x + b->rect.ancho; ++x)
                if (b->IsInside(x, y) && raiz->GetHijaEn(x, y) == supra.ventanaBotones) return true;
        return false;
    }
    bool EnVentana(const BotonVisor* b) const { return b && b->padre == supra.ventanaBotones; }

    JuegoInstalado juego;
    Opciones opciones;
    Opciones* opcionesAnteriores = nullptr;
    SupraInterfaz supra;
    GestorVisores* visores = nullptr;
};

} // namespace

TEST_F(BotonesVisorMisionTest, LaVentanaEstaSobreLosVisoresYSoloTomaLosBotones) {
    V_Ventana* raiz = supra.gestorVentanas->GetRaiz();
    ASSERT_NE(raiz, nullptr);
    EXPECT_EQ(supra.ventanaBotones->padre, raiz);
    EXPECT_GT(supra.ventanaBotones->capa, VentanaBotonesVisor::kCapa - 1);
    // Without a button under it the pointer reaches the viewer below.
    EXPECT_EQ(supra.ventanaBotones->IsInside(320, 240), 0);
    EXPECT_EQ(raiz->GetHijaEn(320, 240), visores->GetVisorPrincipal());
    // The main viewer's lock button shows only while the camera is locked.
    Visor* principal = visores->GetVisorPrincipal();
    ASSERT_NE(principal->botonCamara, nullptr);
    EXPECT_FALSE(EnVentana(principal->botonCamara.get()));
    EXPECT_EQ(principal->botonCerrar, nullptr);
}

TEST_F(BotonesVisorMisionTest, CerrarEIrSoloConLaVistaDramaticaMostrada) {
    Visor* d = AbreDramatica(0);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->botonCerrar, nullptr);
    EXPECT_FALSE(EnVentana(d->botonCerrar.get())) << "a request without buttons hides them";
    d = AbreDramatica(1);
    ASSERT_TRUE(EnVentana(d->botonCerrar.get()));
    ASSERT_TRUE(EnVentana(d->botonIr.get()));
    // Bottom-left of the viewer, the go button just right of the close button.
    EXPECT_EQ(d->botonCerrar->rect.x, d->rect.x);
    EXPECT_EQ(d->botonCerrar->rect.y + d->botonCerrar->rect.alto, d->rect.y + d->rect.alto);
    EXPECT_EQ(d->botonIr->rect.x, d->rect.x + d->botonCerrar->rect.ancho);
    visores->CierraVistaDramatica();
    EXPECT_EQ(visores->GetVisorDramatico(), nullptr);
    EXPECT_TRUE(supra.ventanaBotones->hijas.IsVacia()) << "the closed viewer's buttons left the window";
}

TEST_F(BotonesVisorMisionTest, CerrarPorUnPixelTransparenteNoHaceNada) {
    Visor* d = AbreDramatica(1);
    ASSERT_NE(d, nullptr);
    const GERectangulo c = d->botonCerrar->rect;
    // The button's corner pixel is cut away: the press falls on the viewer below.
    Click(c.x, c.y);
    EXPECT_EQ(visores->GetVisorDramatico(), d);
    int32_t x, y;
    ASSERT_TRUE(PuntoVisible(d->botonCerrar.get(), x, y));
    Click(x, y);
    EXPECT_EQ(visores->GetVisorDramatico(), nullptr);
    EXPECT_EQ(visores->dramaticaMostrada, 0);
}

TEST_F(BotonesVisorMisionTest, IrAbreElVisorPrincipalDondeMirabaLaDramatica) {
    Visor* principal = visores->GetVisorPrincipal();
    // The dramatic view looks at a soldier's place in another scenario than the main viewer's.
    const Bicho* soldado = g_Mundo->FindBicho("SOLDADO1");
    ASSERT_NE(soldado, nullptr);
    if (principal->escenario == soldado->escenario) {
        const float origen[3] = {};
        visores->AbreVisorPrincipalEn(soldado->escenario == 0 ? 1 : 0, origen, -1, FLT_MAX, FLT_MAX);
    }
    // Without limits the wider main viewer is not held inside the scenario's edges.
    principal->limites = 0;
    Visor* d = AbreDramatica(1, soldado);
    ASSERT_NE(d, nullptr);
    const int32_t escenario = d->escenario;
    ASSERT_NE(principal->escenario, escenario);
    float centro[3];
    d->GetPuntoCentro(centro[0], centro[1], centro[2]);
    const int32_t puntoVista = d->puntoVista;
    int32_t x, y;
    ASSERT_TRUE(PuntoVisible(d->botonIr.get(), x, y));
    Click(x, y);
    EXPECT_EQ(visores->GetVisorDramatico(), nullptr);
    EXPECT_EQ(visores->GetVisorPrincipal(), principal);
    EXPECT_EQ(principal->escenario, escenario);
    EXPECT_EQ(principal->puntoVista, puntoVista);
    float c[3];
    principal->GetPuntoCentro(c[0], c[1], c[2]);
    EXPECT_NEAR(c[0], centro[0], 2.0f);
    EXPECT_NEAR(c[1], centro[1], 2.0f);
    EXPECT_TRUE(supra.ventanaBotones->hijas.IsVacia());
    EXPECT_EQ(supra.gestorVentanas->capturada, nullptr);
}

TEST_F(BotonesVisorMisionTest, ElBotonDeBloqueoSigueAlBloqueoYLoSuelta) {
    Visor* principal = visores->GetVisorPrincipal();
    Bicho* b = g_Mundo->FindBicho("SOLDADO1");
    ASSERT_NE(b, nullptr);
    principal->SetCamaraSigueBicho(b, 1, 4.0f, 40.0f);
    ASSERT_TRUE(EnVentana(principal->botonCamara.get()));
    opciones.camaraVisor = false;
    principal->ColocaBotones();
    EXPECT_FALSE(EnVentana(principal->botonCamara.get())) << "the option hides it";
    opciones.camaraVisor = true;
    principal->ColocaBotones();
    ASSERT_TRUE(EnVentana(principal->botonCamara.get()));
    int32_t x, y;
    ASSERT_TRUE(PuntoVisible(principal->botonCamara.get(), x, y));
    Click(x, y);
    EXPECT_EQ(principal->bloqueoCamara, 0);
    EXPECT_EQ(principal->siguiendo, 0);
    EXPECT_FALSE(EnVentana(principal->botonCamara.get()));
}

TEST_F(BotonesVisorMisionTest, LaVistaDramaticaMuestraLosPrismaticosPedidos) {
    Visor* d = AbreDramatica(0);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->overlayOptico, nullptr);
    EXPECT_EQ(d->overlayOptico->tipo, 0);
    visores->SetOverlayDramatica(OverlayVisorOptico::PRISMATICOS);
    EXPECT_EQ(d->overlayOptico->tipo, OverlayVisorOptico::PRISMATICOS);
    ASSERT_NE(d->overlayOptico->imagen, nullptr) << "the demo's PRISMATICOS.GRL";
    vista_prueba::LienzoMemoria lienzo;
    ASSERT_EQ(lienzo.error, 0);
    supra.gestorVentanas->GetRaiz()->Draw(lienzo.area);
    // The picture's dark surround covers the view's corner, inside the border.
    const int32_t x = d->rect.x + d->borde + 1, y = d->rect.y + d->borde + 1;
    ASSERT_TRUE(x >= 0 && x < lienzo.ancho && y >= 0 && y < lienzo.alto);
    EXPECT_EQ(lienzo.Pixel(x, y), lienzo.area.GetColor(20, 28, 48));
    visores->SetOverlayDramatica(0);
    EXPECT_EQ(d->overlayOptico->imagen, nullptr);
}

// A binocular watch on a soldier opens on the scenario's default view and, from its next tick,
// keeps to the pre-drawn view nearest the turn it took from the main viewer.
TEST_F(BotonesVisorMisionTest, LaObservacionSigueEnLaVistaMasCercana) {
    Bicho* soldado = g_Mundo->FindBicho("SOLDADO1");
    Bicho* comando = g_Mundo->FindBicho("COMANDO");
    ASSERT_NE(soldado, nullptr);
    ASSERT_NE(comando, nullptr);
    const Escenario* e = g_Mundo->GetEscenario(soldado->escenario);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->tipo, Escenario::TIPO_3D);
    Visor* principal = visores->GetVisorPrincipal();
    visores->AbreVisorPrincipalEn(soldado->escenario, soldado->pos, 0, FLT_MAX, FLT_MAX);
    ASSERT_EQ(principal->puntoVista, 0);
    uint32_t giro = 0;
    principal->GetAngulo(giro);
    const int32_t cercana = e->FindVistaPorAngulo(float(double(giro) * (180.0 / 2147483648.0)));
    ASSERT_EQ(cercana, 0);
    ASSERT_NE(e->camaraDefecto, cercana) << "the default view would not tell the two apart";

    GestorDrama* drama = visores->drama.get();
    ASSERT_NE(drama, nullptr);
    ASSERT_GE(drama->AddEvento(comando, EventoDrama::OBSERVADO, soldado), 0);
    drama->Update();
    Visor* d = visores->GetVisorDramatico();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->puntoVista, e->camaraDefecto);
    drama->Update();
    ASSERT_EQ(visores->GetVisorDramatico(), d);
    EXPECT_EQ(d->puntoVista, cercana);
}
