// Fuzz target: a scene file of arbitrary bytes, then its viewpoints and scene objects, every
// viewpoint loaded with masks, its volume parts prepared and everything released.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEFicheroEscena.h"
#include "FicheroMemoriaFuzz.h"

namespace {

class LectorFuzz : public GEFicheroEscena {
public:
    LectorFuzz(const uint8_t* d, size_t n) : d_(d), n_(n) {}

protected:
    Fichero* AbreFichero(const char*) override { return new FicheroMemoriaFuzz(d_, n_); }

private:
    const uint8_t* d_;
    size_t n_;
};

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
