// The process-wide fonts.
#include "Main/FuentesAplicacion.h"

#include "LibreriaGrafica/GEFuente.h"

#include <iterator>

// Keeps the fonts in nine global pointers that are loaded and freed together. A load first frees
// the previous set, so it can be repeated for another language. The release walks kNombres, so a
// font pointer added here has to be listed there too.
GEFuente* Fuente14 = nullptr;
GEFuente* Fuente26 = nullptr;
GEFuente* Fuente26B = nullptr;
GEFuente* Fuente8 = nullptr;
GEFuente* Fuente8Libreta = nullptr;
GEFuente* Fuente6 = nullptr;
GEFuente* Fuente12Color = nullptr;
GEFuente* Fuente19Color = nullptr;
GEFuente* FuenteChat = nullptr;

namespace {

// Holds the addresses of the pointers, because the release has to null the globals themselves.
GEFuente** const kNombres[] = {&Fuente14, &Fuente26,      &Fuente26B,     &Fuente8,   &Fuente8Libreta,
                               &Fuente6,  &Fuente12Color, &Fuente19Color, &FuenteChat};

} // namespace

void CargaFuentesAplicacion(bool oriental) {
    LiberaFuentesAplicacion();
    Fuente8 = CargaFuente("DATA\\FONTS\\Font_8.fnm");
    Fuente6 = CargaFuente("DATA\\FONTS\\Font_6.fnm");
    if (oriental) {
        GEFuente* bft = CargaFuente("DATA\\FONTS\\FONT.BFT");
        Fuente14 = Fuente26 = Fuente26B = Fuente8Libreta = Fuente12Color = Fuente19Color = FuenteChat = bft;
        return;
    }
    Fuente14 = CargaFuente("DATA\\FONTS\\Font_14.fnm");
    FuenteChat = CargaFuente("DATA\\FONTS\\Font_chat.fnm");
    Fuente26 = CargaFuente("DATA\\FONTS\\Font_26.fnm");
    Fuente26B = CargaFuente("DATA\\FONTS\\Font_26.fnm");
    Fuente8Libreta = CargaFuente("DATA\\FONTS\\Font_8_Libreta.fnm");
    Fuente12Color = CargaFuente("DATA\\FONTS\\Font_12_Color.fnc");
    Fuente19Color = CargaFuente("DATA\\FONTS\\Font_19_Color.fnc");
}

void LiberaFuentesAplicacion() {
    for (size_t i = 0; i < std::size(kNombres); ++i) {
        // With the shared font, the turn of Fuente14 nulls the seven names that hold it and
        // deletes it once; later turns skip those nulls, and Fuente8 and Fuente6 go on their own
        // turns.
        GEFuente* f = *kNombres[i];
        if (!f) continue;
        // A font shared by several names is deleted once.
        for (size_t j = i; j < std::size(kNombres); ++j)
            if (*kNombres[j] == f) *kNombres[j] = nullptr;
        delete f;
    }
}
