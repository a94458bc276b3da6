// Fuzz target: an "rlcA" animation of arbitrary bytes; when it loads, every entry's every frame is
// drawn in each mode, scaled and unscaled, and tested for transparency.
#include "EngineGrafico/GESpriteRLCA.h"
#include "FicheroMemoriaFuzz.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    GESpriteRLCA a;
    FicheroMemoriaFuzz f(datos, tamano);
    if (a.Lee(&f) != 0) return 0;
    GESuperficieMemoria s;
    if (s.CreaOffscreen(64, 48, 16, 0xF800, 0x07E0, 0x001F) != 0) return 0;
    GEAreaDibujo area;
    area.Init(&s);
    a.Draw(area, -3.0f, 2.0f);
    for (int32_t i = 0; i < a.GetNumEntradas(); i++) {
        GESpriteRLCS* e = a.GetEntrada(i);
        for (int32_t k = 0; k < e->GetNumFrames(); k++) {
            GEBitmapRLC& b = e->frames[k];
            for (uint32_t modo = 1; modo <= 5; modo++) {
                area.DrawBitmap(-1, 1, &b, 0, nullptr, modo, 32);
                area.DrawBitmapEscalado(2.5f, -1.25f, 0.7f + 0.4f * float(modo), &b, 0, nullptr, modo, 32);
            }
            for (int32_t y = -1; y <= b.alto; y++)
                for (int32_t x = -1; x <= b.ancho && x < 70; x++) b.EsTransparente(x, y);
        }
        e->SetFrame(float(i) - 3.5f, i % 3);
        e->GetBitmapActual();
    }
    a.BuscaEntrada("A");
    return 0;
}
