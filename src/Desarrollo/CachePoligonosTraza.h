// The sector overlays' cache of every floor polygon's outline at its own level and at its
// neighbours' levels, with its centre and radius; and the recorders that lay floor polygons, their
// wall faces and occluders into a projection list.
#pragma once

#include "EngineGrafico/GEProyeccion.h"

#include <cstdint>
#include <vector>

class GEAreaDibujo;
class ListaProyecciones;
class PoligonoSuelo;
class Sector;
class TablaSectores;
struct CamaraTraza;

// One edge: a, b its start and end at the polygon's level; c, d the same at the neighbour's.
struct AristaCacheTraza {
    Vec3 a, b, c, d;
};

struct CachePoligono {
    PoligonoSuelo* poligono = nullptr;
    uint8_t cambiado = 0;
    std::vector<AristaCacheTraza> aristas;
    float radio = 0.0f;
    Vec3 centro;
};

// Recomputes the record from its polygon and clears its changed byte.
void CalculaCachePoligono(CachePoligono& r);

class CachePoligonosSector {
public:
    struct Entrada {
        uint8_t cambiado = 0;
        uint32_t cambiosSuelo = 0; // the sector's count when last computed
        std::vector<CachePoligono> registros1, registros2;
    };

    // Builds the whole cache on first use, then recomputes the sector's changed records (all of
    // them when the world changed its floor since). Null for a sector outside the table.
    Entrada* Get(const TablaSectores* tabla, int32_t sector);
    void MarcaCambiado(int32_t sector, int32_t poligono);
    void Libera();
    bool IsConstruida() const { return construida; }
    int32_t GetNumSectores() const { return int32_t(sectores.size()); }

private:
    void Construye(const TablaSectores& tabla);

    std::vector<Entrada> sectores;
    const TablaSectores* tablaConstruida = nullptr;
    bool construida = false;
};

extern CachePoligonosSector g_CachePoligonosSector;

// Records one floor polygon (and its wall faces when paredes) into the list; colorido 0 takes
// color, 1 colours by the polygon's flags, 2 by its zones. A polygon whose flags meet the mask turns
// green; with soloResaltados the others are skipped.
void RegistraPoligonoTraza(ListaProyecciones& lista, int32_t modo, int32_t estilo, int32_t colorido,
                           const GEAreaDibujo& area, const CamaraTraza& camara, const Sector* sector,
                           const CachePoligono& r, uint16_t color, bool paredes, uint32_t mascara, bool soloResaltados);
// Records one polygon as an occluder laid at the given height, with the faces down to its levels.
void RegistraOclusorTraza(float altura, ListaProyecciones& lista, int32_t modo, int32_t estilo,
                          const GEAreaDibujo& area, const CamaraTraza& camara, const CachePoligono& r, bool paredes);
// True when the record's centre lies on the surface grown by its radius on every side.
bool IsCacheEnPantalla(const GEAreaDibujo& area, const CamaraTraza& camara, const CachePoligono& r);
