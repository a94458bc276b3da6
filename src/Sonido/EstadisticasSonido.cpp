// The sound timing statistics page.
#include "Sonido/EstadisticasSonido.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Sonido/GestorSonidosStatic.h"

#include <algorithm>
#include <cstdio>

// Formats the chosen list of timing records as text lines and draws them on the page. DrawEstado
// asks GetLineas for the lines on each call, so a change of tabla or historial shows at the next
// draw. tabla changes only the column titles; historial decides which list the records come from.
std::vector<std::string> EstadisticasSonido::GetLineas() const {
    static const char* const kCabeceras[3] = {
        " FLI VUELTAP TTotal TSetVol TSetFreq TSetPan TOtros TSounDev",
        " FLI VUELTAP TTotal TCrDSB TCrNotif TCopyPCM TSPlay TOtros TGestor",
        " FLI VUELTAP TTotal TQuery TCrEvent TSetNotPos TOtros TGestor",
    };
    std::vector<std::string> l;
    l.push_back(historial ? " ..................historial................."
                          : " ...........los mas tardones.................");
    l.push_back(kCabeceras[tabla]);
    const std::vector<RegistroTiempoSonido>& r = historial ? registrosHistorial : registrosTardones;
    // Takes the first records in the order they are stored, without sorting; an empty list leaves
    // just the title and the header.
    const size_t n = std::min(r.size(), size_t(kLineasPagina));
    for (size_t i = 0; i < n; i++) {
        const RegistroTiempoSonido& t = r[i];
        // The key holds four characters, highest byte first: 0x41424344 prints as ABCD.
        const uint32_t k = uint32_t(t.clave);
        char texto[160];
        std::snprintf(texto, sizeof texto, " %c%c%c%c %7d %6.2f %6.2f %6.2f %6.2f %6.2f %6.2f %6.2f", char(k >> 24),
                      char(k >> 16), char(k >> 8), char(k), int(t.vuelta), double(t.tiempos[0]), double(t.tiempos[1]),
                      double(t.tiempos[2]), double(t.tiempos[3]), double(t.tiempos[4]), double(t.tiempos[5]),
                      double(t.tiempos[6]));
        l.push_back(texto);
    }
    return l;
}

void EstadisticasSonido::DrawEstado(GEAreaDibujo& area) const {
    const uint16_t blanco = area.GetColor(255, 255, 255);
    int32_t y = 10;
    for (const std::string& t : GetLineas()) {
        area.PrintfSistema(10, y, blanco, 0, "%s", t.c_str());
        y += 12;
    }
}

// Calling it again replaces the earlier statistics with empty ones.
void GestorSonidosStatic::CreaEstadisticas() { estadisticas_ = std::make_unique<EstadisticasSonido>(); }
