// The physical sound manager's developer pages: the device's page, then the streams' or the
// sound data's.
#include "Juego/Sonidos/GestorSndFis.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Sonido/DispositivoSonido.h"
#include "Sonido/GestorDatosSonido.h"
#include "Sonido/GestorSonidosStream.h"

// Builds a developer page as a list of placed text lines, then paints it. The building step is
// static and takes its three sources as pointers, so it reads no manager state and accepts null
// for any of them. The drawing step hands it the program's global objects and prints what comes
// back.
std::vector<GestorSndFis::LineaEstado> GestorSndFis::GetPaginaEstado(const DispositivoSonido* dispositivo,
                                                                     const GestorSonidosStream* streams,
                                                                     const GestorDatosSonido* datos, int32_t opciones,
                                                                     int32_t dx, int32_t dy) {
    std::vector<LineaEstado> l;
    int32_t y = 10;
    // The captured y runs on across calls, so a block starts right under the previous one: after
    // three device lines at 10, 22 and 34, the next begins at 46. The offset shifts the stored
    // position only, never this counter.
    auto anade = [&](const std::vector<std::string>& textos, int32_t x, int32_t desplazamiento) {
        for (const std::string& t : textos) {
            l.push_back(LineaEstado{x, y + desplazamiento, t});
            y += 12;
        }
    };
    anade(dispositivo ? dispositivo->GetLineasEstado() : std::vector<std::string>{"Dispositivo sonido: NINGUNO"}, 10,
          0);
    // Bit 1 wins over bit 2: with 3 the streams are listed, and a null stream manager then adds
    // nothing instead of falling back to the sound data.
    if (opciones & 1) {
        if (streams) anade(streams->GetLineasEstado(), 10, 0);
    } else if (datos) {
        anade(datos->GetLineasEstado((opciones & 2) != 0), 10 + dx, dy);
    }
    return l;
}

void GestorSndFis::DrawEstado(GEAreaDibujo& area, int32_t opciones, int32_t dx, int32_t dy) const {
    const uint16_t blanco = area.GetColor(255, 255, 255);
    for (const LineaEstado& l :
         GetPaginaEstado(g_DispositivoSonido, g_GestorSonidosStream, g_GestorDatosSonido, opciones, dx, dy))
        area.PrintfSistema(l.x, l.y, blanco, 0, "%s", l.texto.c_str());
}
