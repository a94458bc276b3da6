// Fuzz target: a sector file of any bytes, loaded, finished and asked a few point and walking
// look-ups over its bounds.
#include "Juego/Geometria/CargadorSectores.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    // The first byte picks the file name, so the data fixes are reached too.
    static const char* const kNombres[] = {"DATA\\FUZZ.SEC", "DATA\\MISIONES\\CZ\\CZP00.SEC",
                                           "DATA\\MISIONES\\SB\\SBEX.SEC"};
    const char* nombre = kNombres[tamano ? datos[0] % 3 : 0];
    if (tamano) datos++, tamano--;
    CargadorSectores cargador;
    if (cargador.Init(1) != 0 || cargador.LoadSECDatos(nombre, datos, tamano, 0) != 0) return 0;
    TablaSectores* tabla = cargador.GetTabla();
    if (!tabla) return 0;
    cargador.Finaliza(tabla);
    Sector& s = *tabla->GetSector(0);
    PoligonoSuelo* anterior = nullptr;
    for (int i = 0; i <= 8; i++)
        for (int j = 0; j <= 8; j++) {
            float x = s.minX + (s.maxX - s.minX) * float(i) / 8, y = s.minY + (s.maxY - s.minY) * float(j) / 8;
            PoligonoSuelo* p = s.FindPoligono(x, y);
            s.FindPoligonoZ(x, y, 0);
            s.FindPoligonoEncima(x, y, -1e6f);
            if (p && anterior) s.SiguePoligonos(anterior->cx, anterior->cy, x, y, anterior);
            if (p) anterior = p;
        }
    return 0;
}
