// Fuzz target: the world's part of a saved game of any bytes loads or fails cleanly (tags, counts,
// names, sector files, references), and a world that loads saves again.
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    Mundo mundo;
    std::strcpy(mundo.rutaMision, "DATA\\MISIONES\\FUZZ\\");
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    if (mundo.CargaPartidaConContexto(nullptr, 0, &r) == 0) {
        StreamGrabacionEscritura w(4096, 4096);
        mundo.SerializaPartida(1, &w);
    }
    mundo.Vacia();
    g_Mundo = anterior;
    return 0;
}
