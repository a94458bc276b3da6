// The demo mission's patrol route read with its world: the points stand on the quay's floor.
#include "comun/JuegoInstalado.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Rutas/Ruta.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <string>

TEST(RutasDemo, LaPatrullaDelPuertoPisaElMuelle) {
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
        ASSERT_NE(mundo.mision, nullptr);
        Ruta* patrulla = mundo.mision->rutas.FindRuta("PATRULLA");
        ASSERT_NE(patrulla, nullptr);
        int puntos = 0;
        for (const RefPaso& r : patrulla->pasos) {
            if (r.GetTipo() != PR_IR_A_PUNTO) continue;
            const auto* p = static_cast<const PasoIrAPunto*>(r.paso);
            EXPECT_EQ(p->escenario, 0);
            EXPECT_NE(p->pos.poligono, nullptr) << p->pos.x << " " << p->pos.y;
            puntos++;
        }
        EXPECT_EQ(puntos, 4);
        mundo.Vacia();
    }
    g_Mundo = anterior;
    g_ParserMsb->FreeDocumento(base);
    g_ParserMsb->FreeDocumento(mision);
    g_ParametrosGlobales = parametrosAnteriores;
}
