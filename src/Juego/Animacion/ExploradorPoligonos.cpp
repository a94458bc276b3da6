// Ring-by-ring walk over the floor polygons.
#include "Juego/Animacion/ExploradorPoligonos.h"

#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"

// Inicia stamps the start polygon and makes it the first ring; SiguienteAnillo then grows the ring
// outward, and the sector's stamp tells which polygons were already reached. Inicia clears the
// filter, so SetFiltro has to follow it.
int ExploradorPoligonos::Inicia(PoligonoSuelo* poligono) {
    Termina();
    anillo.clear();
    terminado = 0;
    if (!poligono || !poligono->sector) return 1;
    sector = poligono->sector;
    sector->NuevaMarcaVisita();
    poligono->marca = sector->marcaVisita;
    anillo.push_back(poligono);
    filtro = nullptr;
    activo = 1;
    return 0;
}

bool ExploradorPoligonos::SiguienteAnillo() {
    if (terminado || !sector) return false;
    std::vector<PoligonoSuelo*> nuevo;
    for (PoligonoSuelo* p : anillo) {
        for (uint16_t i = 0; p->aristas && i < p->numAristas; i++) {
            PoligonoSuelo* v = p->aristas[i].vecino;
            if (!v || v->marca == sector->marcaVisita) continue;
            // Stamped before the filter is asked, so a refused polygon is not asked again and the
            // walk does not pass through it.
            v->marca = sector->marcaVisita;
            if (!filtro || filtro(v)) nuevo.push_back(v);
        }
    }
    anillo.swap(nuevo);
    terminado = anillo.empty() ? 1 : 0;
    return !terminado;
}

void ExploradorPoligonos::Termina() {
    if (!activo) return;
    if (sector) sector->NuevaMarcaVisita();
    activo = 0;
}
