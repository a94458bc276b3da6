// Fuzz target: the world's part of a saved game of any bytes loads or fails cleanly (tags, counts,
// names, sector files, references), and a world that loads saves again. The world holds two
// sectors whose files lie in its mission folder, so a save naming them reaches the blocks after
// the sector files.
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "../comun/SectoresPrueba.h"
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
    mundo.tablaSectores = new TablaSectores;
    if (InstalaSectoresPrueba(*mundo.tablaSectores, {{1, 0, 4}, {1, 0, 4}}) == 0) {
        std::strcpy(mundo.tablaSectores->GetSector(0)->fichero, "DATA\\MISIONES\\FUZZ\\A.SEC");
        std::strcpy(mundo.tablaSectores->GetSector(1)->fichero, "DATA\\MISIONES\\FUZZ\\B.SEC");
    }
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
