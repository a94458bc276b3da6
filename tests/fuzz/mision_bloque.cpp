// Fuzz target: a saved mission block of any bytes loads or fails cleanly (every count, row and
// presence word), a loaded one starts, ticks and saves again.
#include "Juego/Mision/Mision.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    Mision mision;
    if (mision.SerializaPartida(0, &r) == 0) {
        mision.Start();
        for (int i = 0; i < 3; i++) mision.Update();
        mision.LanzaEvento(0x41424344);
        StreamGrabacionEscritura w(256, 256);
        mision.SerializaPartida(1, &w);
    }
    mision.Update();
    return 0;
}
