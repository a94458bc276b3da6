// The progress screen: its step tables, the weighted bar, the helpers' reports and the places of
// its pictures, bar and spark.
#include "Main/PantallaProgreso.h"

#include "LibreriaGrafica/GESuperficie.h"
#include "comun/JuegoInstalado.h"
#include "utils/Ayudantes.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"

#include <gtest/gtest.h>

TEST(PantallaProgreso, AvanzaProgresoSoloConPasoActual) {
    EXPECT_EQ(AvanzaProgreso(10), 0);
    PantallaProgreso pantalla;
    g_PantallaProgreso = &pantalla;
    ASSERT_EQ(pantalla.Init(), 0);
    EXPECT_EQ(AvanzaProgreso(30), 0);
    EXPECT_EQ(pantalla.GetPorcentaje(), 0);
    pantalla.Empieza(PROGRESO_CARGA_PARTIDA);
    pantalla.SetProgreso(1, 2, 0);
    EXPECT_EQ(AvanzaProgreso(30), 0);
    EXPECT_EQ(pantalla.GetPorcentaje(), 30);
    EXPECT_EQ(pantalla.GetProgreso(), 3); // steps 0 and 1 were skipped: 30% of step 2's 10
    // A freed screen takes no more reports.
    pantalla.Free();
    EXPECT_EQ(AvanzaProgreso(50), 0);
    EXPECT_EQ(pantalla.GetPorcentaje(), 30);
    g_PantallaProgreso = nullptr;
}

TEST(PantallaProgreso, TablasDePasos) {
    struct Caso {
        int32_t tipo, pasos, suma;
    };
    const Caso casos[] = {
        {PROGRESO_MISION, 8, 100}, {PROGRESO_CARGA_PARTIDA, 10, 100}, {PROGRESO_GRABA_PARTIDA, 9, 105}};
    for (const Caso& c : casos) {
        int32_t n = 0;
        const PasoProgreso* t = GetTablaProgreso(c.tipo, n);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(n, c.pasos);
        int32_t suma = 0;
        for (int32_t i = 0; i < n; ++i) suma += t[i].peso;
        EXPECT_EQ(suma, c.suma) << c.tipo;
    }
    int32_t n = 7;
    EXPECT_EQ(GetTablaProgreso(3, n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(PantallaProgreso, PasoSaltadoNoSumaSuPeso) {
    PantallaProgreso p;
    ASSERT_EQ(p.Init(), 0);
    p.Empieza(PROGRESO_MISION);
    p.SetProgreso(0, 1, 100);
    EXPECT_EQ(p.GetBase(), 0);
    EXPECT_EQ(p.GetProgreso(), 5);
    p.SetProgreso(0, 3, 0);
    EXPECT_EQ(p.GetBase(), 5); // only step 1's weight, not step 2's
    p.SetProgreso(0, 3, 50);
    EXPECT_EQ(p.GetProgreso(), 5 + 12);
    // A report of another kind changes nothing.
    p.SetProgreso(2, 6, 100);
    EXPECT_EQ(p.GetProgreso(), 17);
    EXPECT_EQ(p.GetPaso(), 3);
    p.Termina();
    EXPECT_EQ(p.GetTipo(), -1);
    EXPECT_EQ(p.GetProgreso(), 100);
    // Idle: nothing is taken.
    p.SetProgreso(-1, 2, 10);
    EXPECT_EQ(p.GetProgreso(), 100);
    p.Free();
}

TEST(PantallaProgreso, ImagenesDebidasDeLaPantallaDeMision) {
    struct Caso {
        int32_t progreso, imagenes, debidas;
    };
    const Caso casos[] = {
        {0, 4, 0},     {19, 4, 0},    {20, 4, 1}, {39, 4, 1},
        {40, 4, 2},    {100, 4, 5},   {99, 0, 0}, {100, 0, 1}, // no pictures: none is ever due within the list
        {50, 100, 50}, {50, 250, 50},                          // 100 / 101 would divide by zero
    };
    for (const Caso& c : casos)
        EXPECT_EQ(GetImagenesDebidas(c.progreso, c.imagenes), c.debidas) << c.progreso << " of " << c.imagenes;
}

TEST(PantallaProgreso, BarraYChispa) {
    struct Caso {
        int32_t progreso, ancho, relleno;
    };
    const Caso casos[] = {{0, 200, 0}, {50, 200, 100}, {100, 200, 200}, {105, 200, 200}, {-3, 200, 0}};
    for (const Caso& c : casos) EXPECT_EQ(GetAnchoRelleno(c.progreso, c.ancho), c.relleno) << c.progreso;
    // The spark is centred on the end of the fill, never left of 20 pixels into the bar.
    EXPECT_EQ(GetXChispa(176, 0, 10), 176 + 20 - 5);
    EXPECT_EQ(GetXChispa(176, 19, 10), 176 + 20 - 5);
    EXPECT_EQ(GetXChispa(176, 21, 10), 176 + 21 - 5);
    EXPECT_EQ(GetXChispa(176, 200, 12), 176 + 200 - 6);
}

TEST(PantallaProgreso, DatosDeLaDemo) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    GESuperficieMemoria superficie;
    ASSERT_EQ(superficie.CreaOffscreen(640, 480, 16, 0xF800, 0x07E0, 0x001F), 0);

    // The harbour's loading screen: a background and four pictures.
    PantallaProgreso p;
    ASSERT_EQ(p.Init(), 0);
    p.SetDestino(&superficie);
    EXPECT_EQ(p.CargaPantallaMision("PUERTO", "CARGA.DAT"), 0);
    EXPECT_EQ(p.GetNumImagenes(), 4);
    EXPECT_NE(p.CargaPantallaMision("PUERTO", "..\\PUERTO\\CARGA.DAT"), 0);
    EXPECT_NE(p.CargaPantallaMision("PUERTO", "NOHAY.DAT"), 0);

    // The generic screen draws while the bar grows, and only then.
    p.Empieza(PROGRESO_GRABA_PARTIDA);
    const int32_t inicial = p.GetNumPresentados();
    EXPECT_EQ(inicial, 1);
    p.SetProgreso(PROGRESO_GRABA_PARTIDA, 0, 100);
    EXPECT_EQ(p.GetNumPresentados(), 2);
    p.SetProgreso(PROGRESO_GRABA_PARTIDA, 0, 100);
    EXPECT_EQ(p.GetNumPresentados(), 2);
    // The save weights run to 105: the bar stays within itself.
    for (int32_t paso = 1; paso < 9; ++paso) p.SetProgreso(PROGRESO_GRABA_PARTIDA, paso, 100);
    EXPECT_EQ(p.GetProgreso(), 105);
    p.Termina();
    p.FundidoFinal();
    p.Free();

    // The harbour's mission file holds the sections the game screen reads.
    DocumentoMsb* doc = g_ParserMsb->LoadFichero("DATA\\MISIONES\\PUERTO\\PUERTO.MIS", nullptr);
    ASSERT_NE(doc, nullptr);
    const NodoMsb* raiz = doc->GetRaiz();
    ASSERT_NE(raiz, nullptr);
    for (const char* tag : {"MUNDO", "VISORES", "VISOR_POR_DEFECTO", "FICHEROS", "MUSICA", "INTERFAZ"})
        EXPECT_NE(raiz->FindTag(tag), nullptr) << tag;
    char esc[32] = {};
    raiz->FindTag("VISORES")->GetCadenaTag("ESC", esc, sizeof esc, "");
    EXPECT_STREQ(esc, "PUERTO1");
    g_ParserMsb->FreeDocumento(doc);
}
