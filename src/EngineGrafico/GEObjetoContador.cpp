// The counting part.
#include "EngineGrafico/GEObjetoContador.h"

// Holds a count and shows nothing: Init releases any earlier count before storing the new one, and
// PreparaVista keeps the slot's rectangles empty.
int GEObjetoContador::Init(int32_t v) {
    Libera();
    flags = 0;
    for (int i = 0; i < NUM_HUECOS_VISTA; i++) extension[i] = rectPantalla[i] = GERectangulo{};
    SetValor(v);
    tipo = kTipo;
    enUso = true;
    return 0;
}

void GEObjetoContador::Libera() {
    // Lets the destructor follow an explicit release without calling QuitaValor twice.
    if (!enUso) return;
    QuitaValor();
    valor = 0;
    enUso = false;
}

void GEObjetoContador::PreparaVista(int slot, const VistaDibujo&, const Vec3*, uint32_t, const ZoomPar*, int32_t) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA) return;
    extension[slot] = rectPantalla[slot] = GERectangulo{};
}
