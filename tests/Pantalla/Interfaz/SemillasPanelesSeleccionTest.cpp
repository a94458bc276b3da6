// The fuzz seeds of the MULTIPLE panel's, the CHUSMA panel's and the selection groups' blocks:
// each seed holds the three blocks one after the other, loads against the fuzz target's world and
// saves again unchanged.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/AccionesInterfaz/OrdenesGrupo.h"
#include "Pantalla/Interfaz/GruposSeleccion.h"
#include "Pantalla/Interfaz/PanelChusma.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "comun/MundoPrueba.h"
#include "comun/Proceso.h"
#include "comun/StreamBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(SemillasPanelesSeleccion, CarganYGrabanIgual) {
    ASSERT_EQ(InitAccionesInterfaz(), 0);
    ASSERT_EQ(InitTablaItemsS(), 0);
    ASSERT_EQ(InitTablaItemsM(), 0);
    ASSERT_EQ(InitOrdenesGrupo(), 0);
    Mundo mundo;
    // Loading resolves characters through the global world, so it is swapped for the local one and
    // restored before that goes out of scope.
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    // The fuzz target's world.
    Bicho comando{"COMANDO"}, espia{"ESPIA"}, chusma{"CHUSMA"};
    RegistraBichos(mundo, {&comando, &espia, &chusma});
    struct Semilla {
        const char* nombre;
        size_t seleccionados;
        bool conChusma;
    };
    // The names are also the seeds' file names, so renaming a case means renaming its file.
    const Semilla semillas[] = {
        {"dos_seleccionados_chusma_y_grupos", 2, true},
        {"sin_paneles", 0, false},
    };
    for (const Semilla& semilla : semillas) {
        SCOPED_TRACE(semilla.nombre);
        const std::string leido =
            LeeFichero(std::string(KSTV_DIR_TESTS) + "/fuzz/semillas/paneles_seleccion/" + semilla.nombre);
        ASSERT_GT(leido.size(), 3u);
        StreamBytes s;
        s.datos.assign(leido.begin(), leido.end());
        PanelMultiple multiple;
        // Mode 0 loads and mode 1 saves. The three loads share one stream, each starting where the
        // last stopped, so their order is part of the format and the saves below must repeat it.
        ASSERT_EQ(multiple.Serializa(0, &s), 0);
        EXPECT_EQ(multiple.entradas.size(), semilla.seleccionados);
        PanelChusma panelChusma;
        ASSERT_EQ(panelChusma.Serializa(0, &s), 0);
        // Comparing addresses shows that the loaded reference came back as the registered
        // character itself.
        EXPECT_EQ(panelChusma.GetBicho(), semilla.conChusma ? &chusma : nullptr);
        GruposSeleccion grupos;
        ASSERT_EQ(grupos.Init(), 0);
        ASSERT_EQ(grupos.Serializa(0, &s), 0);
        // The three blocks must use up the seed exactly; a leftover byte means a reader stopped
        // short.
        EXPECT_EQ(s.GetRestante(), 0);
        StreamBytes w;
        ASSERT_EQ(multiple.Serializa(1, &w), 0);
        ASSERT_EQ(panelChusma.Serializa(1, &w), 0);
        ASSERT_EQ(grupos.Serializa(1, &w), 0);
        EXPECT_EQ(std::string(w.datos.begin(), w.datos.end()), leido);
    }
    // The world is emptied while the characters, which live on this function's stack, still exist
    // and g_Mundo still points at it.
    VaciaBichos(mundo);
    g_Mundo = anterior;
    FreeOrdenesGrupo();
    FreeAccionesInterfaz();
}
