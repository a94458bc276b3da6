// Fuzz target: the crowd tables' "PRCH" block and the shared vision's "VCHC" block loaded from
// arbitrary bytes, one after the other as a saved game holds them, against a small world.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Criaturas/TablasChusma.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/UtilesCompor/VistaCompartida.h"
#include "utils/StreamGrabacion.h"

#include "../comun/MundoPrueba.h"
#include "../comun/SectoresPrueba.h"

#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using LectorFuzz = StreamLecturaFuzz;

// Two crowd members the loaded references may name.
struct MundoFuzz {
    Mundo mundo;
    TablaSectores sectores;
    Bicho a{"M0"}, b{"M1"};
    MiembroVistaCompartida ma, mb;
    MundoFuzz() {
        InstalaSectoresPrueba(sectores, {{1, 0, 3}, {2, 3, 4}});
        mundo.tablaSectores = &sectores;
        g_Mundo = &mundo;
        a.valorD = &ma, ma.bicho = &a;
        b.valorD = &mb, mb.bicho = &b;
        RegistraBichos(mundo, {&a, &b});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    LectorFuzz r(datos, tamano);
    TablasChusma tablas;
    tablas.Serializa(0, &r);
    for (int32_t i = 0; i < tablas.GetNumTipos(); i++) (void)tablas.FindTipo(tablas.GetTipo(i)->nombre);
    VistaCompartida vista;
    vista.Serializa(0, &r);
    vista.Update();
    vista.UpdateVisibles();
    vista.Release();
    tablas.Release();
    return 0;
}
