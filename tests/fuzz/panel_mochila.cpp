// Fuzz target: a character panel's saved block, with its item entries, loaded from arbitrary bytes
// against a small world holding its character; a load either fails cleanly or gives a panel that
// saves again and answers its element requests.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/TablasItems.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamBytes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const bool listo = InitAccionesInterfaz() == 0 && InitTablaItemsS() == 0;
    if (!listo) return 0;
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    Bicho comando{"COMANDO"};
    RegistraBichos(mundo, {&comando});
    RegistroAliados[1].bicho = &comando;
    {
        PanelMochila panel;
        StreamBytes s;
        s.datos.assign(datos, datos + tamano);
        if (panel.Serializa(0, &s) == 0) {
            StreamBytes w;
            panel.Serializa(1, &w);
            panel.Update();
            panel.OnElemento(1);
            ElementoPanel peticiones[SubInterfaz::kMaxElementos];
            int32_t n = 0;
            panel.GetElementos(n, peticiones);
        }
    }
    ClearRegistroAliados();
    VaciaBichos(mundo);
    g_Mundo = anterior;
    return 0;
}
