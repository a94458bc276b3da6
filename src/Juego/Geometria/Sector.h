// The walkable geometry of one scenario: floor polygons (a ground set and an overlay set in one
// array), the shared vertices and edges, named zones, the polygon grid and the flood stamps.
#pragma once

#include "Juego/Geometria/Ocupante.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/RejillaBichos.h"
#include "Juego/Geometria/RejillaPoligonos.h"
#include "Juego/Geometria/ZonaSector.h"

#include <cstdint>
#include <functional>
#include <memory>

class Bicho;
struct CapacidadesMovimiento;
class GEProyeccion;
class IteradorRayo;
class ListaZonasMapa;
class Poligono2D;
class TablaSectores;

// A polygon test of the segment walks: false rejects the polygon.
using FiltroPoligono = bool (*)(const PoligonoSuelo*);

// What a segment test reports; every field is optional to the caller.
// An obstacle segment: two end points, the base segment being their ground projection.
struct ObstaculoSector {
    float a[3] = {};
    float b[3] = {};
};

struct ResultadoSegmento {
    PoligonoSuelo* poligono = nullptr; // last polygon
    float punto[3] = {0, 0, 0};
    AristaPoligono* arista = nullptr;
    Ocupante ocupante;                 // the blocking occupant
    float puntoBloqueo[3] = {0, 0, 0}; // at the block itself (path search)
};

// The query record of the per-cell test of trajectories and picks.
struct ConsultaCelda {
    static constexpr uint32_t kMasCercano = 0x1;
    static constexpr uint32_t kOclusores = 0x2;
    static constexpr uint32_t kOclusoresExplos = 0x4;
    static constexpr uint32_t kMarcas = 0x8;
    static constexpr uint32_t kPicking = 0x10;
    static constexpr uint32_t kSoloEncima = 0x20;
    static constexpr uint32_t kBordesCaida = 0x40;

    uint32_t modo = 0;
    float ox = 0, oy = 0, oz = 0;
    float dx = 0, dy = 0, dz = 0;
    float t = 1e8f;
    AristaPoligono* arista = nullptr;
    PoligonoSuelo* poligono = nullptr;
    PoligonoSuelo** lista = nullptr;
    int32_t num = 0;
    // Picking: the border crossings nearest the click on each side, on screen.
    float tSalida = 0;
    AristaPoligono* aristaSalida = nullptr;
    float tEntrada = 0;
    AristaPoligono* aristaEntrada = nullptr;
    float ySalida = 1e8f;
    float yEntrada = -10000.0f;
    float xPantalla = 0, yPantalla = 0;
    const GEProyeccion* proyeccion = nullptr;
};

// What a floor pick finds.
struct ResultadoPick {
    PoligonoSuelo* poligono = nullptr;
    float punto[3] = {0, 0, 0};
    AristaPoligono* arista = nullptr;
    float profundidad = 0;
    float altura = 0;
    bool hayAltura = false;
};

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

    // Segment tests from a start polygon: true when the segment is clear. Limits u and l bound
    // the step across an edge (l for edges whose other side is lower).
    bool TestLineaVision(const float desde[3], const float hasta[3], PoligonoSuelo* inicio,
                         ResultadoSegmento* r = nullptr) const;
    bool TestSegmentoAltura(const float desde[3], const float hasta[3], PoligonoSuelo* inicio,
                            ResultadoSegmento* r = nullptr) const;
    bool TestSegmento(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float u, float l,
                      ResultadoSegmento* r = nullptr) const;
    bool TestSegmentoTransitable(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float u, float l,
                                 ResultadoSegmento* r = nullptr) const;
    bool TestSegmentoFiltroAltura(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float u, float l,
                                  FiltroPoligono filtro, ResultadoSegmento* r = nullptr) const;
    bool TestSegmentoFiltro(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float u, float l,
                            FiltroPoligono filtro, Bicho* excluido, ResultadoSegmento* r = nullptr) const;
    bool TestSegmentoFiltroRef(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float u, float l,
                               FiltroPoligono filtro, const Ocupante& excluido, ResultadoSegmento* r = nullptr) const;
    bool TestSegmentoMovimiento(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, int32_t tipo,
                                const CapacidadesMovimiento* capacidades, Bicho* excluido,
                                ResultadoSegmento* r = nullptr) const;
    // punto receives the point 0.2 before the block, puntoBloqueo the point at it.
    bool TestSegmentoBusqueda(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, int32_t tipo,
                              FiltroPoligono filtro, const CapacidadesMovimiento* capacidades, Bicho* excluido,
                              bool ignoraTransitable, bool ignoraLadoBajo, ResultadoSegmento* r = nullptr) const;
    // As the movement test, with the start and every polygon entered inside zone "zona" of the list.
    bool TestSegmentoMovimientoZonaMapa(const ListaZonasMapa* mapa, uint32_t zona, const float desde[3],
                                        const float hasta[3], PoligonoSuelo* inicio, int32_t tipo,
                                        const CapacidadesMovimiento* capacidades, Bicho* excluido,
                                        ResultadoSegmento* r = nullptr) const;
    // Blocked where the segment passes under a rise of more than x over the start height.
    bool TestSegmentoLibre(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float x) const;
    // Walks the whole segment: true when it ends inside the polygons. arista receives the first edge
    // that fails, ultimo the last polygon (null after leaving through a border).
    bool TestSegmento2D(const float desde[2], const float hasta[2], PoligonoSuelo* inicio, float u, float l,
                        AristaPoligono** arista, PoligonoSuelo** ultimo) const;
    // The first edge through which the segment enters a walkable polygon, with its parameter (1
    // when none); false when there is none.
    bool FindBordeTransitable(const float desde[2], const float hasta[2], PoligonoSuelo* inicio,
                              AristaPoligono** arista, float* t) const;
    bool TestSegmentoHastaArista(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, float u, float l,
                                 const AristaPoligono* objetivo, bool* alcanzado, ResultadoSegmento* r = nullptr) const;
    // Clear only when the walk (dropping off overlay borders) ends in the target polygon.
    bool TestSegmentoCaida(const float desde[3], const float hasta[3], PoligonoSuelo* inicio,
                           const PoligonoSuelo* objetivo, float caida[3], PoligonoSuelo** poligonoCaida) const;
    bool TestLineaCielo(const float punto[3], float cosGiro, float senGiro, float cosInclinacion, float senInclinacion,
                        PoligonoSuelo* inicio, ResultadoSegmento* r = nullptr) const;
    bool TestLineaVisionAngulo(const float punto[3], uint32_t giro, uint32_t inclinacion, PoligonoSuelo* inicio,
                               ResultadoSegmento* r = nullptr) const;
    // The smallest ray parameter at which an occupant of the walk's current polygon is hit; 1e8
    // when none.
    float TestOcupantesRayo(const IteradorRayo& it, Ocupante* ocupante, const Ocupante* excluido) const;
    // Overlay polygons across the segment (mode 1 explosion occluders, 0 sight occluders): true
    // when one blocks; t and poligono receive the nearest recorded one. A non-zero t on entry stops
    // at the first one recorded.
    bool TestSuperpuestos(const float desde[3], const float hasta[3], const PoligonoSuelo* inicio, float* t,
                          PoligonoSuelo** poligono, int32_t modo) const;
    static bool FiltroSuelo(const PoligonoSuelo* p);

    // Wall edges: marks both polygon sets, then numbers the chains of usable walls.
    void MarcaMuros(bool bordesMuro, bool golpeables);
    void MarcaMurosPoligonos(PoligonoSuelo* lista, uint32_t n, bool bordesMuro, bool golpeables);
    void MarcaTramos();
    void MarcaTramo(AristaPoligono* e, int32_t numero);
    // The next edge to look at from e around a vertex; null when the walk stops there.
    AristaPoligono* SiguienteAristaMuro(AristaPoligono* e, const AristaPoligono* evitar) const;

    // Obstacles near a point for the motors' slides: the wall edges of the sector that come within
    // the radius (end points at the edge's two heights), and the blocked polygons within the
    // radius, each once (a new visit stamp).
    void RecogeObstaculos(float x, float y, float radio, std::vector<ObstaculoSector>& lista) const;
    void RecogeObjetosObstaculo(float x, float y, float radio, PoligonoSuelo* inicio,
                                std::vector<PoligonoSuelo*>& lista);

    // Trajectories over the polygon grid, without a start polygon.
    bool TestTrayectoria(const float desde[3], const float hasta[3]);
    bool TestTrayectoriaDetalle(const float desde[3], const float hasta[3], float punto[3], PoligonoSuelo** poligono,
                                AristaPoligono** arista);
    void TestCelda(ConsultaCelda& q) const;
    bool PickSuelo(float xPantalla, float yPantalla, const GEProyeccion& vista, ResultadoPick& r);
    bool PickRayo(float xPantalla, float yPantalla, const GEProyeccion& vista, ResultadoPick& r, int32_t pasada);
    // Where the line from desde toward hasta meets the sector's box; false when it misses it.
    bool CorteCaja(const float desde[3], const float hasta[3], float punto[3]) const;
    bool TestAlcance(const float desde[3], const float hasta[3], PoligonoSuelo* inicio, PoligonoSuelo** poligono,
                     float punto[3], bool* bloqueado) const;
    bool TestLineaVisionTransitable(const float desde[3], const float hasta[3], PoligonoSuelo* inicio,
                                    ResultadoSegmento* r = nullptr) const;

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
    // Counts the changes the world made to the floor's heights, for drawings that keep them.
    uint32_t cambiosSuelo = 0;
    char nombre[32] = {};
    char fichero[256] = {};
    RejillaPoligonos rejilla;
    TablaSectores* tabla = nullptr;
    int32_t indice = -1;

private:
    // The cell walk of trajectories and picks; false when the segment misses the grid.
    bool RecorreCeldas(ConsultaCelda& q, const float desde[3], const float hasta[3], bool primerImpacto);
    enum class Marca { Visita, Visita2, Aristas };
    void NuevaMarca(Marca m);
    void LimpiaMarcas(Marca m);
    int32_t& Contador(Marca m);
};
