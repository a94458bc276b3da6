// The demo mission's world end to end: read from the installed demo with its base file, run for
// a thousand ticks headless and emptied.
#include "comun/JuegoInstalado.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/SupraInterfaz/SupraInterfaz.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

TEST(MundoDemo, PuertoCargaCorreMilTicksYSeVacia) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    ParametrosGlobales parametros;
    ParametrosGlobales* parametrosAnteriores = g_ParametrosGlobales;
    g_ParametrosGlobales = &parametros;
    ASSERT_EQ(parametros.Reload(), 0);

    DocumentoMsb* mision = g_ParserMsb->LoadFichero("DATA\\MISIONES\\PUERTO\\PUERTO.MIS", nullptr);
    ASSERT_NE(mision, nullptr);
    char bas[64] = {};
    mision->GetRaiz()->GetCadenaTag("BAS", bas, sizeof bas, "");
    DocumentoMsb* base = g_ParserMsb->LoadFichero((std::string("DATA\\MISIONES\\PUERTO\\") + bas).c_str(), nullptr);
    ASSERT_NE(base, nullptr);

    Mundo* anterior = g_Mundo;
    {
        Mundo mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mundo.LoadMision(mision->GetRaiz()->FindTag("MUNDO"), base->GetRaiz()->FindTag("MUNDO"),
                                   "DATA\\MISIONES\\PUERTO\\"),
                  0)
            << mundo.GetSeccionFallida();
        ASSERT_EQ(mundo.GetNumEscenarios(), 2);
        EXPECT_EQ(mundo.FindIndiceEscenario("PUERTO2"), 1);
        EXPECT_EQ(mundo.tablaSectores->GetNumSectores(), 2);
        EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 4);
        EXPECT_EQ(mundo.categorias[6].miembros.GetNumElementos(), 3); // EJEC
        EXPECT_EQ(mundo.anguloInteresantes, 357913941u);              // half of 60 degrees
        ASSERT_NE(mundo.mision, nullptr);
        EXPECT_EQ(mundo.mision->zonas.FindZona("muelle"), 0);
        const EstadisticasMision& puntos = mundo.mision->estadisticas;
        EXPECT_EQ(puntos.numEscenarios, 2);
        EXPECT_EQ(puntos.limitesTiempo[1], 45000u);
        EXPECT_EQ(puntos.limitesInvalidos, 0);
        EXPECT_EQ(puntos.contexto.pesos[7], 10);
        for (int i = 0; i < 1000; i++) mundo.Actualiza();
        EXPECT_EQ(puntos.ticks, 1000u);
        EXPECT_NE(mundo.FindBicho("COMANDO"), nullptr);
        mundo.Vacia();
        EXPECT_FALSE(mundo.IsCargado());
        EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 0);
        EXPECT_EQ(mundo.gestorEscenarios, nullptr);
    }
    g_Mundo = anterior;
    g_ParserMsb->FreeDocumento(base);
    g_ParserMsb->FreeDocumento(mision);
    g_ParametrosGlobales = parametrosAnteriores;
}

TEST(MundoDemo, LaPantallaDeJuegoCargaPuerto) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    SupraInterfaz s;
    ASSERT_EQ(s.LoadMision("PUERTO", "PUERTO"), 0);
    ASSERT_NE(g_Mundo, nullptr);
    EXPECT_TRUE(g_Mundo->IsCargado());
    EXPECT_EQ(g_Mundo->GetNumEscenarios(), 2);
    for (int i = 0; i < 10; i++) s.Update(1);
    EXPECT_NE(g_Mundo->FindBicho("SOLDADO1"), nullptr);
}
