// Fuzz target: a description file of arbitrary bytes read as the block description and as the
// overlay layer.
#include "EngineGrafico/GECapaSuperposicion.h"
#include "EngineGrafico/GEEscena.h"
#include "FicheroMemoriaFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    GEGestorBloques bloques;
    LectorDescripcion lector{&f, &bloques};
    GEEscena::LeeDescripcion(lector, nullptr);
    bloques.FindItem("MURO1");
    FicheroMemoriaFuzz g(datos, tamano);
    GECapaSuperposicion capa;
    if (capa.Init(&g) == 0) capa.Lee();
    for (int32_t i = 0; i < capa.GetNumItems(); i++) capa.GetItem(i)->GetBitmap();
    return 0;
}
