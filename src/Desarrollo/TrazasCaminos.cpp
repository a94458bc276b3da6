// Path overlays: the path finder's cache of failed searches as a text page.
#include "Desarrollo/ManejadoresTrazas.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"

#include <cstdio>
#include <string>

namespace {

LineaTraza LineaCache(int32_t y, uint8_t r, uint8_t g, uint8_t b, std::string texto) {
    LineaTraza l;
    l.x = 0, l.y = y, l.r = r, l.g = g, l.b = b;
    l.texto = std::move(texto);
    return l;
}

int32_t IndiceSectorTraza(const TablaSectores* tabla, const PoligonoSuelo* p) {
    if (!tabla || !p || !p->GetSector() || tabla->GetNumSectores() <= 0) return -1;
    const ptrdiff_t i = p->GetSector() - tabla->GetSector(0);
    return i >= 0 && i < tabla->GetNumSectores() ? int32_t(i) : -1;
}

} // namespace

std::vector<LineaTraza> LineasCacheBuscador(const TablaSectores* tabla) {
    std::vector<LineaTraza> l;
    l.push_back(LineaCache(0, 0, 255, 0, "Trazas Cache buscador"));
    l.push_back(LineaCache(12, 0, 255, 0, "---------------------"));
    l.push_back(LineaCache(36, 0, 255, 0, "Formato: Src y dest \"sector/escenario/grupo tramos\" + movilidad + flags"));
    const int32_t n = BuscadorCaminos::GetNumTrazas();
    if (n <= 0) {
        l.push_back(LineaCache(60, 255, 0, 0, "<No entries>"));
        return l;
    }
    for (int32_t i = 0; i < n; i++) {
        const int32_t y = 60 + 13 * i;
        const TrazaCamino* t = BuscadorCaminos::GetTraza(i, true);
        if (!t) {
            l.push_back(LineaCache(y, 255, 0, 0, "<FAILURE>\n"));
            continue;
        }
        const TipoMovimiento* tm = GetTipoMovimiento(t->tipo);
        char flags[2048] = {};
        CapacidadesMovimiento::Imprime(t->opciones, flags, 300, false);
        flags[300] = '\0';
        char texto[2600];
        std::snprintf(texto, sizeof texto,
                      "<%02d> Src --> %06d/%03d/%01d Dest --> %06d/%03d/%01d Mov --> %s Flags --> %s", n - i - 1,
                      t->origen ? t->origen->GetIndice() : -1, IndiceSectorTraza(tabla, t->origen), t->grupoOrigen,
                      t->destino ? t->destino->GetIndice() : -1, IndiceSectorTraza(tabla, t->destino), t->grupoDestino,
                      tm && tm->nombre ? tm->nombre : "", flags);
        const uint8_t v = i == 0 ? 0 : 255;
        l.push_back(LineaCache(y, 255, v, v, texto));
    }
    return l;
}

void TrazaCacheBuscador(int32_t, GEAreaDibujo& area, Visor&, int32_t) {
    DibujaLineasTraza(area, LineasCacheBuscador(g_Mundo ? g_Mundo->GetTablaSectores() : nullptr));
}
