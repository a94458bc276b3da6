// A floor polygon of a sector: its surface, outline (a run of the sector's edges), flags, ground
// kind, zones, current, occupants and the stamps floods mark it with.
#pragma once

#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/Ocupante.h"
#include "utils/Poligono2D.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
struct CapacidadesMovimiento;
class Escenario;
class Sector;
struct OcupacionPoligono;

// Frees the wall-segment builder's data (defined with the builder).
struct BorraOcupacion {
    void operator()(OcupacionPoligono* o) const;
};

// A convex part of a polygon used by path finding: its boundary segments (x0, y0, x1, y1 each).
struct GrupoConvexo {
    int32_t clave = 0;
    int32_t numSegmentos = 0;
    std::unique_ptr<float[]> segmentos;
    int32_t marca = 0;
};

// A record bound to a polygon that floods stamp.
struct RegistroMarcado {
    int32_t marca = 0;
};

class PoligonoSuelo;

// Where a character stands to jump a fence and where it lands.
struct PasoValla {
    float acceso[3] = {};
    float llegada[3] = {};
    PoligonoSuelo* poligonoLlegada = nullptr;
    // The sector's visit stamp when the crossing was made.
    int32_t marca = 0;
    // 3-unit drops the landing search took.
    int32_t caidas = 0;
    Bicho* valla = nullptr;
};

class PoligonoSuelo {
public:
    static constexpr uint32_t kTransitable = 0x1;
    static constexpr uint32_t kOclusor = 0x2;
    static constexpr uint32_t kPlano = 0x4;
    static constexpr uint32_t kEncima = 0x8;
    static constexpr uint32_t kNoVistas = 0x10;
    static constexpr uint32_t kSoloAgachado = 0x20;
    static constexpr uint32_t kOclusorExplos = 0x40;
    static constexpr uint32_t kTransitableCaidas = 0x2000;
    static constexpr uint32_t kSoloMotorEspecial = 0x800;
    static constexpr uint32_t kBloqueado = 0x20000;
    static constexpr uint32_t kCubierto = 0x100000;
    static constexpr uint32_t kConOcupantes = 0x400000;
    static constexpr int32_t kMaxVertices = 20;

    PoligonoSuelo() = default;
    PoligonoSuelo(const PoligonoSuelo&) = delete;
    PoligonoSuelo& operator=(const PoligonoSuelo&) = delete;

    // Clears the polygon for the reader, which fills surface, centre, bounds, flags and ground.
    void Init(Sector* s, int32_t indiceGlobal, int32_t numAristas);
    // Frees the occupants, groups and stamped records.
    void Libera();
    void Destruye() { Libera(); }

    Sector* GetSector() const { return sector; }
    // Over both sets of the sector: ground polygons first.
    int32_t GetIndice() const { return indice; }
    int32_t GetNumAristas() const { return numAristas; }
    AristaPoligono* GetArista(int32_t i) const { return aristas + i; }
    const Vertice2D& GetVertice(int32_t i) const { return *aristas[i].v0; }
    // The edge's place in this polygon's run, -1 when it is not one of them.
    int32_t GetIndiceArista(const AristaPoligono* e) const {
        if (!aristas || e < aristas || e >= aristas + numAristas) return -1;
        return int32_t(e - aristas);
    }
    bool IsTransitable() const { return flags & kTransitable; }
    bool IsEncima() const { return flags & kEncima; }
    bool IsAguaProfunda() const { return tipoSuelo == 2 || tipoSuelo == 4; }

    bool ContienePunto(float x, float y) const;
    bool EsVecino(const PoligonoSuelo* otro) const { return FindAristaHacia(otro) != nullptr; }
    AristaPoligono* FindAristaHacia(const PoligonoSuelo* otro) const;
    // The next edge when the vertex is the edge's end, else the previous one (cyclic).
    AristaPoligono* GetAristaContigua(const AristaPoligono* a, const Vertice2D* v) const;
    void AcercaPuntoAlCentro(float& x, float& y) const;

    // Convex groups of path finding: the key of the first group holding the point, -1 if none.
    int32_t FindGrupo(float x, float y) const;
    void MarcaGrupo(int32_t clave);
    bool IsGrupoMarcado(int32_t clave) const;

    bool IsEnZona(int32_t zona) const;
    bool IsEnZonasEscenario(const Escenario* e) const;
    void SetZona(int32_t zona);
    // Sets the zone bit when this polygon's outline overlaps the given outline.
    void AsignaZona(int32_t zona, const Poligono2D& contorno);

    void GetCorriente(float& x, float& y) const;
    // Strength 0..3 (clamped) and a binary direction.
    void SetCorriente(int32_t fuerza, uint32_t angulo);
    // Makes the polygon level at height h and recomputes the steps across its edges.
    void SetPlano(float h);

    bool Bloquea(Bicho* puerta);
    bool Desbloquea();

    // The outlines overlap: a vertex inside the other or crossing edges.
    bool Solapa(const PoligonoSuelo& otro) const;
    // The polygons this overlay polygon lies over.
    void RecogeCubiertos(std::vector<PoligonoSuelo*>& lista);

    // Outline crossings of the ray O + t D (x, y only); kSinCorte and no edge when none.
    float FindAristaSalida(float ox, float oy, float dx, float dy, AristaPoligono** arista) const;
    float FindAristaEntrada(float ox, float oy, float dx, float dy, AristaPoligono** arista) const;
    // Both crossings of the ray's line with the outline; false when only one was found.
    bool CortesRecta(float ox, float oy, float dx, float dy, float& t1, float& t2, AristaPoligono** a1,
                     AristaPoligono** a2) const;

    // The first occupant of this sector whose collision volume holds the point; empty when none.
    Ocupante FindOcupanteEnPunto(float x, float y) const;

    // Where the 3D line P + t D meets the surface inside the outline: t, or kSinCorte.
    float CorteRecta(const float p[3], const float d[3], float out[2]) const;
    float CorteRecta3D(const float p[3], const float d[3], float out[3]) const;
    // Exit parameter from the point's x and y along the direction (FindAristaSalida).
    float DistanciaSalida(const float p[3], const float d[2], AristaPoligono** arista) const;
    // A point x beside p across the segment s -> s + d, kept inside this polygon; r holds the
    // previous choice and receives the new one. False when p's foot falls outside the segment.
    bool PuntoLateral(const float p[3], float x, const float s[2], const float d[2], float r[3]) const;

    // Path finding's admission tests (null filter: no rules).
    static bool AdmiteCapacidades(const PoligonoSuelo* p, const CapacidadesMovimiento* c, bool ignoraTransitable,
                                  bool permiteBloqueado);
    static bool AdmiteTipoMovimiento(int32_t tipo, const PoligonoSuelo* p, const CapacidadesMovimiento* c,
                                     bool ignoraTransitable = false, bool permiteBloqueado = false);

    // The surface's height at (x, y).
    float GetAlturaEn(float x, float y) const { return (flags & kPlano) ? c : a * x + b * y + c; }

    // Placing characters: whether the polygon can hold the character, and a position on one that
    // can (the position itself, or just across the nearest admissible edge). False when none.
    static bool AdmiteBicho(const PoligonoSuelo* p, const Bicho* b, int32_t modo, uint32_t opciones);
    static bool AjustaPosicionBicho(const float x[3], PoligonoSuelo* inicio, Bicho* b, PoligonoSuelo** poligono,
                                    float out[3], int32_t modo, uint32_t opciones);
    static bool AjustaPosicionTransitable(const float x[3], PoligonoSuelo* inicio, PoligonoSuelo** poligono,
                                          float out[3]);
    // A swimmer's landing on the nearest shore, and a walker's way into water.
    static bool SalidaAgua(const float x[3], PoligonoSuelo* agua, PoligonoSuelo** poligono, float out[3],
                           uint32_t* angulo);
    static bool EntradaAgua(Bicho* b, const float objetivo[3], PoligonoSuelo* agua, PoligonoSuelo** poligono,
                            float out[3], uint32_t* angulo);

    float a = 0, b = 0, c = 0; // z = a x + b y + c
    std::vector<Ocupante> ocupantes;
    // Free edge pieces and occupant contours, while flag kConOcupantes is set.
    std::unique_ptr<OcupacionPoligono, BorraOcupacion> ocupacion;
    std::vector<GrupoConvexo> grupos;
    std::vector<RegistroMarcado> marcados;
    // Fence crossings that start on this polygon.
    std::vector<PasoValla> pasosValla;
    float cx = 0, cy = 0, cz = 0;
    AristaPoligono* aristas = nullptr;
    uint32_t zonas[4] = {};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    int32_t marca = 0, marca2 = 0;
    uint32_t flags = 0;
    int32_t indice = 0;
    Sector* sector = nullptr;
    uint16_t numAristas = 0;
    uint16_t barreraEnemigo = 0;
    // Entities that hold the polygon locked (Bicho::LockPoligono).
    uint16_t contadorUso = 0;
    // The door registered on this polygon (ListaMundoA), one at most.
    Bicho* puertaRegistrada = nullptr;
    uint8_t corriente = 0;
    uint8_t tipoSuelo = 0;
    uint8_t terreno = 0;
    uint8_t extra = 0;
};

// The flag of a polygon flag name of the data (any case); 0 and noEncontrado = 1 when unknown.
uint32_t GetFlagPoligonoPorNombre(const char* nombre, int32_t* noEncontrado);
