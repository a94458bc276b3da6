// The demo's briefing, tutorial and interlude files load through their readers in the harbour.
#include "Juego/Mision/AjustesMision.h"
#include "Pantalla/Briefing/BriefingMision.h"
#include "Pantalla/Briefing/ComandosSonido.h"
#include "Pantalla/Briefing/EscenaInterludio.h"
#include "Pantalla/Briefing/ReproductorBriefing.h"
#include "comun/MundoPuerto.h"

#include <gtest/gtest.h>

using BriefingsDemo = MundoPuerto;

TEST_F(BriefingsDemo, BriefingInicialYAjustes) {
    AjustesMision ajustes;
    ajustes.Reset();
    ajustes.Load(mision->GetRaiz()->FindTag("BRIEFING"));
    ASSERT_NE(ajustes.GetInicial(), nullptr);
    EXPECT_STREQ(ajustes.GetInicial(), "PUERTO_BRF.MSB");
    ASSERT_EQ(ajustes.GetEnlaces().size(), 1u);
    EXPECT_EQ(ajustes.GetEnlaces()[0].codigo, CodigoCuatroLetras("PUEN"));
    EXPECT_EQ(ajustes.GetEnlaces()[0].fichero, "PUERTO_INI.MSB");

    ReproductorBriefing rep;
    ASSERT_EQ(rep.Load("PUERTO_INI.MSB"), 0);
    EXPECT_TRUE(rep.tieneEventoFin);
    EXPECT_EQ(rep.eventoFin, CodigoCuatroLetras("BRFN"));
    for (int32_t i = 0; i < rep.GetNumComandos(); i++) EXPECT_TRUE(rep.GetComando(i)->cargado) << i;
    auto* voz = dynamic_cast<CBVoz*>(rep.GetComando(5));
    ASSERT_NE(voz, nullptr);
    EXPECT_EQ(voz->ruta, "ESA\\COMANDO\\BRIEFING1.WAV");
    EXPECT_TRUE(voz->tieneCara);
    // Escape jumps to the end label and the script finishes.
    rep.Update();
    EXPECT_FALSE(rep.Escape());
    int ticks = 0;
    while (!rep.Update() && ticks < 100) ticks++;
    EXPECT_LT(ticks, 100);
}

// The initial briefing waits on no voice: it ends after the same number of updates every time and
// fires BRFN.
TEST_F(BriefingsDemo, BriefingInicialDuraTicksFijos) {
    int duracion[2] = {};
    for (int& d : duracion) {
        ReproductorBriefing rep;
        ASSERT_EQ(rep.Load("PUERTO_BRF.MSB"), 0);
        EXPECT_TRUE(rep.tieneEventoFin);
        EXPECT_EQ(rep.eventoFin, CodigoCuatroLetras("BRFN"));
        for (int32_t i = 0; i < rep.GetNumComandos(); i++) {
            EXPECT_TRUE(rep.GetComando(i)->cargado) << i;
            EXPECT_EQ(dynamic_cast<CBVoz*>(rep.GetComando(i)), nullptr) << i;
        }
        while (!rep.Update() && d < 1000) d++;
    }
    EXPECT_GT(duracion[0], 10);
    EXPECT_LT(duracion[0], 1000);
    EXPECT_EQ(duracion[0], duracion[1]);
}

// Escape skips the initial briefing: its jump lands on a line, and the script ends at once.
TEST_F(BriefingsDemo, EscapeSaltaElBriefingInicial) {
    ReproductorBriefing rep;
    ASSERT_EQ(rep.Load("PUERTO_BRF.MSB"), 0);
    for (int i = 0; i < 3; i++) ASSERT_FALSE(rep.Update());
    EXPECT_FALSE(rep.Escape()) << "a jump to the end label, not the end itself";
    int ticks = 0;
    while (!rep.Update() && ticks < 100) ticks++;
    EXPECT_LE(ticks, 2);
}

TEST_F(BriefingsDemo, TutorialEInterludio) {
    BriefingMision tutorial;
    ASSERT_EQ(tutorial.Load("PUERTO_TUT.MSB"), 0);
    EXPECT_STREQ(tutorial.GetNombreBriefing(), "PUERTO_TUT_BRF.MSB");
    EXPECT_EQ(tutorial.GetNumOrdenes(), 13);
    ReproductorBriefing rep;
    EXPECT_EQ(rep.Load(tutorial.GetNombreBriefing()), 0);

    EscenaInterludio escena;
    const int32_t pos[2] = {20, 30};
    ASSERT_EQ(escena.Load("PUERTO.INT", pos, 0), 0);
    EXPECT_EQ(escena.ancho, 200);
    ASSERT_NE(escena.fondo, nullptr);
    ASSERT_EQ(escena.personajes.size(), 1u);
    int ticks = 1;
    while (!escena.Update() && ticks < 100) ticks++;
    EXPECT_EQ(ticks, 41); // the last entry has tick 40
    EXPECT_FALSE(escena.personajes[0]->loop);
}
