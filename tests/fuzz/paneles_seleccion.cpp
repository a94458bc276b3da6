// Fuzz target: the MULTIPLE panel's and the CHUSMA panel's saved blocks and the selection groups'
// block loaded from arbitrary bytes, one after the other, against a small world holding the
// characters their references may name; each load either fails cleanly or gives an object that
// saves again and answers its requests.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/AccionesInterfaz/OrdenesGrupo.h"
#include "Pantalla/Interfaz/GruposSeleccion.h"
#include "Pantalla/Interfaz/PanelChusma.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamBytes.h"

#include <cstddef>
#include <cstdint>

namespace {

void PeticionesPanelFuzz(SubInterfaz& panel) {
    ElementoPanel peticiones[SubInterfaz::kMaxElementos];
    int32_t n = 0;
    panel.GetElementos(n, peticiones);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const bool listo =
        InitAccionesInterfaz() == 0 && InitTablaItemsS() == 0 && InitTablaItemsM() == 0 && InitOrdenesGrupo() == 0;
    if (!listo) return 0;
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    Bicho comando{"COMANDO"}, espia{"ESPIA"}, chusma{"CHUSMA"};
    RegistraBichos(mundo, {&comando, &espia, &chusma});
    {
        StreamBytes s;
        s.datos.assign(datos, datos + tamano);
        PanelMultiple multiple;
        if (multiple.Serializa(0, &s) == 0) {
            StreamBytes w;
            multiple.Serializa(1, &w);
            PeticionesPanelFuzz(multiple);
        }
        PanelChusma panelChusma;
        if (panelChusma.Serializa(0, &s) == 0) {
            StreamBytes w;
            panelChusma.Serializa(1, &w);
            PeticionesPanelFuzz(panelChusma);
        }
        GruposSeleccion grupos;
        grupos.Init();
        if (grupos.Serializa(0, &s) == 0) {
            StreamBytes w;
            grupos.Serializa(1, &w);
            for (int32_t g = 0; g < GruposSeleccion::kNumGrupos; ++g) grupos.Select(g);
            grupos.RemoveBicho(&espia);
        }
    }
    VaciaBichos(mundo);
    g_Mundo = anterior;
    return 0;
}
