// Fuzz target: a scene file of arbitrary bytes, then its viewpoints and scene objects, every
// viewpoint loaded with masks, its volume parts prepared and everything released.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEFicheroEscena.h"
#include "FicheroMemoriaFuzz.h"

namespace {

using LectorFuzz = SobreBytesFuzz<GEFicheroEscena>;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    GEEscena escena;
    LectorFuzz lector(datos, tamano);
    if (lector.Lee(&escena, "FUZZ.ESC", "", "") != 0 || lector.CreaPuntosVista() != 0) return 0;
    for (uint32_t i = 0; i < lector.numPuntosVista; i++) {
        lector.CargaPuntoVista(int(i), true);
        escena.PreparaPartesPuntoVista(int(i));
    }
    lector.alternativa = 1;
    lector.RefrescaPuntosVista();
    lector.Libera();
    return 0;
}
