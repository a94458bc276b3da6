// The application manager's fonts: the nine loaded by Init and released by Destruye, the oriental
// set sharing one double-byte font, a missing font file, and the confirmation pop-up's question
// written in its font.
#include "EngineGrafico/PoolChunk3k.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "Main/FuentesAplicacion.h"
#include "Main/GestorAplicacion.h"
#include "Red/ModoJuegoRed.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_BotonTexto.h"
#include "Ventanas/V_VentanaPopUp.h"
#include "comun/CadenasPrueba.h"
#include "comun/JuegoInstalado.h"
#include "utils/ConfigFuentes.h"
#include "utils/Memoria.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace {

// These are the addresses of the global pointers, not the fonts themselves, so the same list shows
// what Init puts in them and that Destruye leaves them null.
GEFuente** const kNueve[] = {&Fuente14, &Fuente26,      &Fuente26B,     &Fuente8,   &Fuente8Libreta,
                             &Fuente6,  &Fuente12Color, &Fuente19Color, &FuenteChat};

// The globals point at the fixture's own members. SetUp stops short of gestor.Init, so a test can
// still change the options or remove a font file that Init will read.
class FuentesGestor : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        ASSERT_EQ(InitBase(), 0);
        // A stored calibration result: with 0 here Init would ask for the calibration first.
        opciones.tipoCpu = 2;
        opciones.megaCache = 4;
        opciones.modoVideo = 1; // 800 x 600
        g_Opciones = &opciones;
        g_ModoJuegoRed = &modoRed;
        g_ConfigFuentes = &config;
        g_GestorAplicacion = &gestor;
    }
    // Destruye comes first, while the globals it may look at still stand and before FreeBase. Two
    // tests have already called it themselves, so it has to bear a second call.
    void TearDown() override {
        gestor.Destruye();
        g_GestorAplicacion = nullptr;
        g_ConfigFuentes = nullptr;
        g_ModoJuegoRed = nullptr;
        g_Opciones = nullptr;
        FreeBase();
    }
    // Call it before Init. remove() gives false for a file that is not there, so a misspelt name
    // fails the test rather than leaving every font in place.
    void Borra(const char* fichero) {
        ASSERT_TRUE(std::filesystem::remove(juego.Dir() / (std::string("DATA/FONTS/") + fichero)));
    }

    JuegoInstalado juego;
    Opciones opciones;
    ModoJuegoRed modoRed;
    ConfigFuentes config;
    GestorAplicacion gestor;
};

} // namespace

TEST_F(FuentesGestor, InitCargaLasNueveYDestruyeLasLibera) {
    ASSERT_EQ(gestor.Init(), 0);
    for (GEFuente** f : kNueve) {
        ASSERT_NE(*f, nullptr);
        EXPECT_TRUE((*f)->IsCargada());
        EXPECT_GT((*f)->numCaracteres, 0) << "every demo font has characters";
        EXPECT_FALSE((*f)->dobleByte);
    }
    EXPECT_NE(Fuente26, Fuente26B) << "two copies of the same file";
    EXPECT_TRUE(Fuente12Color->IsColor());
    EXPECT_TRUE(Fuente19Color->IsColor());
    EXPECT_FALSE(FuenteChat->IsColor());
    EXPECT_GT(Fuente26->GetAltoTexto("A"), Fuente14->GetAltoTexto("A"));
    ASSERT_NE(GetPoolChunk3k(), nullptr);
    EXPECT_EQ(GetPoolChunk3k()->GetCapacidad(), 4) << "the pool takes its size from MEGACACHE";

    gestor.Destruye();
    for (GEFuente** f : kNueve) EXPECT_EQ(*f, nullptr);
}

TEST_F(FuentesGestor, OrientalCompartenUnaFuenteDobleYSeLiberaUnaVez) {
    // Set before Init, which chooses the fonts by it.
    config.idiomaOriental = true;
    ASSERT_EQ(gestor.Init(), 0);
    std::set<GEFuente*> distintas;
    for (GEFuente** f : kNueve) distintas.insert(*f);
    // Seven of the nine names share the double-byte font, and Fuente8 and Fuente6 keep one each: 1
    // + 1 + 1 = 3.
    EXPECT_EQ(distintas.size(), 3u);
    for (GEFuente* f : {Fuente14, Fuente26, Fuente26B, Fuente8Libreta, Fuente12Color, Fuente19Color, FuenteChat}) {
        EXPECT_EQ(f, Fuente14);
    }
    EXPECT_TRUE(Fuente14->dobleByte);
    EXPECT_FALSE(Fuente8->dobleByte);
    EXPECT_FALSE(Fuente6->dobleByte);
    EXPECT_EQ(GetNumFuentesBFT(), 1);

    // Seven pointers hold one object here, so it must be deleted once and all seven cleared.
    gestor.Destruye();
    EXPECT_EQ(GetNumFuentesBFT(), 0) << "the shared tables go with the one double-byte font";
    for (GEFuente** f : kNueve) EXPECT_EQ(*f, nullptr);
}

// The font object exists even without its file, so callers can measure with it without a null
// check: each width is just 0.
TEST_F(FuentesGestor, FicheroQueFaltaDejaUnaFuenteSinCaracteres) {
    Borra("Font_chat.fnm");
    Borra("Font_12_Color.fnc");
    ASSERT_EQ(gestor.Init(), 0) << "a font does not fail the manager";
    for (GEFuente* f : {FuenteChat, Fuente12Color}) {
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->numCaracteres, 0);
        EXPECT_EQ(f->GetAnchoCaracter('a'), 0) << "nothing to draw";
    }
    EXPECT_GT(Fuente14->GetAnchoCaracter('a'), 0) << "the others still load";
}

namespace {

// A screen whose button asks for a confirmation.
class PantallaPregunta : public V_Ventana {
public:
    // The button's own notice travels with the question as hija, codigo and valor. "DELE" must be
    // the id that the test loads into the string table.
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override {
        PideConfirmacion(PeticionConfirmacion::TIPO_SI_NO, EmpaquetaIdTexto("DELE"), hija, codigo, valor);
    }
};

// The pitch is in bytes, so the row is found on a byte pointer before the cast, and x then counts
// 16-bit pixels: with a pitch of 1600, pixel 5 of row 2 is at byte 3210. Coordinates are not
// checked against the surface.
uint16_t Pixel(GESuperficieMemoria& sup, int32_t x, int32_t y) {
    GEDatosSuperficie* d = nullptr;
    sup.Lock(d);
    uint16_t v = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(d->pixels) + y * d->pitch)[x];
    sup.Unlock(d);
    return v;
}

} // namespace

TEST_F(FuentesGestor, LaPreguntaDelPopUpVaEnLaFuenteDeColor) {
    ASSERT_EQ(gestor.Init(), 0);
    TablaCadenas cadenas;
    CargaCadenasPrueba(cadenas, {"DELE"});
    g_TablaCadenas = &cadenas;

    GESuperficieMemoria sup;
    // The reference surface below has the same size and colour masks, so raw pixel values can be
    // compared.
    ASSERT_EQ(sup.CreaOffscreen(800, 600, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    area.Init(&sup);
    GestorVentanas g;
    g.Init();
    auto* pantalla = new PantallaPregunta;
    GERectangulo r{0, 0, 800, 600};
    pantalla->Init(0, "PANTALLA", &r);
    g.SetRaiz(pantalla);
    auto* boton = new V_BotonTexto;
    GERectangulo rb{10, 10, 50, 20};
    boton->Init(nullptr, 0, 0, "Borrar", -1, &rb);
    pantalla->AddHija(boton);
    auto* popup = new V_VentanaPopUp;
    popup->Init("POPUP", r);
    pantalla->AddHija(popup);
    EventoInput clic;
    clic.tipo = EVT_IZQ_ABAJO;
    // The point 20, 15 lies inside the button's rectangle, so the click reaches the button and its
    // notice opens the pop-up.
    clic.a = 20;
    clic.b = 15;
    g.OnMouse(3, clic);
    g.Draw(area);
    ASSERT_TRUE(popup->abierta);
    ASSERT_NE(popup->fondo, nullptr);

    // The same background with the question written by hand in the colour font, centred on the
    // line, the first line 32 below the background's top.
    GESuperficieMemoria ref;
    ASSERT_EQ(ref.CreaOffscreen(800, 600, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo areaRef;
    areaRef.Init(&ref);
    areaRef.DrawBitmap(popup->xFondo, popup->yFondo, popup->fondo, 0, nullptr, DIBUJO_NORMAL, 32);
    // A margin of 20 on each side. With a background 300 wide and a text of 60, maximo is 260 and
    // the text starts at 20 + 100 = 120 from the left edge; a text wider than maximo starts at the
    // margin.
    const int32_t maximo = popup->fondo->ancho - 40;
    const int32_t x = popup->xFondo + 20 + std::max((maximo - Fuente12Color->GetAnchoTexto("DELE")) / 2, 0);
    areaRef.DrawTexto(*Fuente12Color, x, popup->yFondo + 32, 0xFFFF, "DELE", DIBUJO_NORMAL);

    // distintos alone would also be 0 if neither picture held any text, so tinta shows that the
    // reference has something to compare.
    int32_t distintos = 0, tinta = 0;
    for (int32_t y = popup->yFondo + 4; y < popup->yFondo + 80; ++y)
        for (int32_t px = popup->xFondo; px < popup->xFondo + popup->fondo->ancho; ++px) {
            distintos += Pixel(sup, px, y) != Pixel(ref, px, y);
            tinta += Pixel(ref, px, y) != Pixel(ref, popup->xFondo + 2, popup->yFondo + 2);
        }
    EXPECT_GT(tinta, 20) << "the reference holds the question";
    EXPECT_EQ(distintos, 0);

    // The windows go while the string table is still set; the global is then cleared because
    // cadenas ends with this test.
    g.Destroy();
    g_TablaCadenas = nullptr;
}
