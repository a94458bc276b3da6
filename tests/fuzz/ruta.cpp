// Fuzz target: a saved route of any bytes loads or fails cleanly (step counts, step kinds, pose
// counts), one that loads saves again, and the bytes after it load as a bank's default route and
// a cursor.
#include "Juego/Rutas/BancoRutas.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    Ruta ruta;
    if (ruta.Serializa(0, &r) == 0) {
        StreamGrabacionEscritura w(256, 256);
        ruta.Serializa(1, &w);
        EstadoRuta cursor;
        cursor.ruta = &ruta;
        for (int i = 0; i < 4; i++) {
            ruta.AvanzaCursor(cursor);
            ruta.GetPaso(cursor);
        }
    }
    BancoRutas banco;
    EstadoRuta cursor;
    banco.Serializa(0, &r);
    banco.SerializaCursor(0, &r, cursor);
    banco.InvierteCursor(cursor);
    banco.AvanzaCursor(cursor);
    return 0;
}
