// The walkable geometry of one scenario: floor polygons (a ground set and an overlay set in one
// array), the shared vertices and edges, named zones, the polygon grid and the flood stamps.
#pragma once

#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/RejillaPoligonos.h"
#include "Juego/Geometria/ZonaSector.h"

#include <cstdint>
#include <functional>
#include <memory>

class Poligono2D;
class TablaSectores;

class Sector {
public:
    static constexpr float kTamCeldaBichos = 64.0f;

    Sector() = default;
    ~Sector() { Destruye(); }
    Sector(const Sector&) = delete;
    Sector& operator=(const Sector&) = delete;

    // Takes over the arrays (the polygons hold the ground set, then the overlay set). 1 when the
    // ground polygons or vertices are missing or a character grid cannot be built.
    int Construye(int32_t numVertices, int32_t numPoligonos1, int32_t numPoligonos2, int32_t numZonas,
                  int32_t numAristas, std::unique_ptr<Vertice2D[]> vertices, std::unique_ptr<PoligonoSuelo[]> poligonos,
                  std::unique_ptr<ZonaSector[]> zonas, std::unique_ptr<AristaPoligono[]> aristas);
    // Enters the overlay polygons, then the ground polygons, in a new grid unless one was read.
    int ConstruyeRejilla();
    void Destruye();
    bool IsConstruido() const { return construido; }

    // Place in the world's table, -1 outside one.
    int32_t GetIndice() const { return indice; }
    int32_t GetNumPoligonos1() const { return int32_t(numPoligonos1); }
    int32_t GetNumPoligonos2() const { return int32_t(numPoligonos2); }
    // No bound check on the overlay side.
    PoligonoSuelo* GetPoligonoGlobal(uint32_t i) const { return poligonos.get() + i; }
    PoligonoSuelo* GetPoligono(int32_t i) const;
    PoligonoSuelo* GetPoligono2(int32_t i) const;
    int32_t GetIndicePoligono(const PoligonoSuelo* p) const;

    ZonaSector* GetZona(int32_t i) const;
    ZonaSector* GetZonaPorNombre(const char* nombre) const;
    int32_t FindZona(const char* nombre) const;
    int32_t GetIndiceZona(const ZonaSector* z) const;
    int ReservaZonas(int32_t n);
    int AddZona(const char* nombre);
    void AsignaZona(const char* nombre);
    void AsignaZonaPoligonos(const char* nombre, const Poligono2D& contorno);

    // New flood stamps for every sector of the table at once.
    void NuevaMarcaVisita();
    void NuevaMarcaVisita2();
    void NuevaMarcaAristas();

    // Point lookups: null outside [min, max) of the bounds.
    bool EnLimites(float x, float y) const { return x >= minX && x < maxX && y >= minY && y < maxY; }
    PoligonoSuelo* FindPoligono(float x, float y) const;
    PoligonoSuelo* FindPoligonoFirme(float x, float y) const;
    PoligonoSuelo* FindPoligonoFiltro(float x, float y, const std::function<bool(PoligonoSuelo*)>& filtro) const;
    PoligonoSuelo* FindPoligonoZ(float x, float y, float z) const;
    PoligonoSuelo* FindPoligonoEncima(float x, float y, float z) const;
    // Walks from the start polygon along origin -> target to the polygon holding the target.
    PoligonoSuelo* SiguePoligonos(float ox, float oy, float tx, float ty, PoligonoSuelo* inicio) const;
    PoligonoSuelo* FindPoligonoDesde2D(float ox, float oy, float tx, float ty, PoligonoSuelo* inicio) const {
        return SiguePoligonos(ox, oy, tx, ty, inicio);
    }
    PoligonoSuelo* FindPoligonoDesdePunto(const float origen[3], const float destino[3], PoligonoSuelo* inicio) const {
        return SiguePoligonos(origen[0], origen[1], destino[0], destino[1], inicio);
    }
    // As SiguePoligonos, falling back to the grid by height at the target.
    PoligonoSuelo* FindPoligonoDesde(const float origen[3], const float destino[3], PoligonoSuelo* inicio) const;
    PoligonoSuelo* FindPoligonoDesdeXY(float ox, float oy, float tx, float ty, PoligonoSuelo* inicio) const;
    // The first walkable polygon along the ray and a point just inside it (x, y, z).
    PoligonoSuelo* BuscaTransitable(const float punto[3], const float dir[2], PoligonoSuelo* inicio,
                                    float out[3]) const;

    bool construido = false;
    uint32_t numPoligonos1 = 0;
    uint32_t numPoligonos2 = 0;
    std::unique_ptr<PoligonoSuelo[]> poligonos; // ground set, then overlay set
    PoligonoSuelo* poligonos2 = nullptr;        // into the same array
    int32_t numVertices = 0;
    std::unique_ptr<Vertice2D[]> vertices;
    int32_t numAristas = 0;
    std::unique_ptr<AristaPoligono[]> aristas;
    int32_t capacidadZonas = 0;
    std::unique_ptr<ZonaSector[]> zonas;
    int32_t zonasUsadas = 0;
    int32_t zonasLibres = 0;
    RejillaBichos rejillasBichos[2];
    uint32_t zonasOcupadas[2][4] = {}; // ALIADO, ALEMAN
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    float minZ = 0, maxZ = 0;
    int32_t marcaVisita = 0, marcaVisita2 = 0, marcaAristas = 0;
    char nombre[32] = {};
    char fichero[256] = {};
    RejillaPoligonos rejilla;
    TablaSectores* tabla = nullptr;
    int32_t indice = -1;

private:
    enum class Marca { Visita, Visita2, Aristas };
    void NuevaMarca(Marca m);
    void LimpiaMarcas(Marca m);
    int32_t& Contador(Marca m);
};
