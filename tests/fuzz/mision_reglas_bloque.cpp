// Fuzz target: a saved rule set, alarm table or reaction table (the first byte chooses) of any
// bytes loads or fails cleanly; a loaded one runs a few ticks and saves again.
#include "Juego/Mision/GestorAlarmas.h"
#include "Juego/Mision/GestorReacciones.h"
#include "Juego/Mision/GestorReglas.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "comun/StreamBytes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const bool listo = (InitRegistrosClases(), true);
    (void)listo;
    if (tamano < 1) return 0;
    StreamBytes s;
    s.datos.assign(datos + 1, datos + tamano);
    StreamBytes w;
    Mision mision;
    switch (datos[0] % 3) {
        case 0: {
            GestorReglas g;
            g.mision = &mision;
            if (g.Serializa(0, &s) == 0) {
                g.Resolve2();
                for (int i = 0; i < 3; i++) {
                    g.Update();
                    g.OnEvento(0x41424344);
                }
                g.Serializa(1, &w);
            }
            break;
        }
        case 1: {
            GestorAlarmas g;
            if (g.Serializa(0, &s) == 0) {
                g.ResolveLuces2();
                for (int i = 0; i < 60; i++) g.Update();
                g.Serializa(1, &w);
            }
            break;
        }
        default: {
            GestorReacciones g;
            g.mision = &mision;
            if (g.Serializa(0, &s) == 0) {
                Ruido r;
                g.OnRuido(r);
                g.Serializa(1, &w);
            }
            break;
        }
    }
    return 0;
}
