// The 3D background mesh of a scene with cameras: textured polygons in named blocks that can be
// switched on and off, drawn into a view's background buffer with a depth image.
#pragma once

#include "EngineGrafico/GEPoligonoMalla.h"
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GestorMateriales.h"
#include "LibreriaGrafica/GEAreaDibujo.h"

#include <cstdint>
#include <vector>

class Fichero;
class GEBufferFondo;
class GETransformacionColor;

// 48 bytes in the file: name, reference point, first and end (exclusive) polygon.
struct GEBloqueFondo {
    static constexpr uint32_t kTamanoFichero = 48;

    char nombre[33] = {};
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint16_t primero = 0, fin = 0;
};

class GEFondo3D {
public:
    enum : int { OK = 0, ERR = 1, ERR_ETIQUETA = 5 };
    static constexpr uint32_t kMaxBloques = 63;

    GEFondo3D() = default;
    ~GEFondo3D() { Libera(); }
    GEFondo3D(const GEFondo3D&) = delete;
    GEFondo3D& operator=(const GEFondo3D&) = delete;

    // Loads a background file ("NIBM" or "1IBM"); with a colour transformation every palette gets
    // a second row through it. 0 when loaded, else 1.
    int Carga(const char* fichero, const GETransformacionColor* t, float escala);
    // Reads an open stream; 0, 1 or 5. Any failure leaves nothing loaded. A texture shorter than
    // 8 rows is kept 8 rows high, its rows repeated, with the vertical factor of its own height.
    int Lee(Fichero* f, const GETransformacionColor* t, float escala);
    void Libera();
    bool IsCargado() const { return !vertices.empty(); }

    // Block of that name (any case); -1 when none.
    int32_t FindBloque(const char* nombre) const;
    // Block whose reference point is nearest; the lower index on a tie; -1 without blocks.
    int32_t BloqueMasCercano(float x, float y, float z) const;

    // Draws the visible blocks into the buffer for the projection: the polygons that meet the clip
    // rectangle (all of them when it is empty). alterna draws with the transformed palette row;
    // segunda also draws the other row into the buffer's second image. 1 when the buffer kept its
    // image, else 0.
    int Render(const GEProyeccion& p, GEBufferFondo* buffer, const GERectangulo& recorte, bool alterna, bool segunda,
               float escala, uint16_t colorRelleno);

    bool IsBloqueVisible(uint32_t b) const { return b < 64 && (visibles[b >> 5] >> (b & 31)) & 1u; }
    void SetBloqueVisible(uint32_t b, bool si);
    void SetBloquePrimeraPasada(uint32_t b, bool si);

    uint32_t GetNumVertices() const { return uint32_t(vertices.size() / 3); }
    uint32_t GetNumPoligonos() const { return uint32_t(poligonos.size()); }
    uint32_t GetNumBloques() const { return uint32_t(bloques.size()); }
    const GEBloqueFondo& GetBloque(uint32_t i) const { return bloques[i]; }
    const GEPoligonoMalla& GetPoligono(uint32_t i) const { return poligonos[i]; }
    const GEPoolPoligonos& GetPools() const { return pools; }
    GestorMateriales& GetMateriales() { return materiales; }
    // Polygons drawn by the last render (both passes).
    uint32_t GetPoligonosDibujados() const { return dibujados; }

    uint8_t transformado = 0;
    float escala = 1.0f;
    // Bit k: block k (low word blocks 0-31).
    uint32_t visibles[2] = {~0u, ~0u};
    uint32_t primeraPasada[2] = {0, 0};

private:
    int LeeTexturas(Fichero* f, const GETransformacionColor* t);

    std::vector<float> vertices; // x, y, z
    std::vector<float> normales; // x, y, z per polygon
    std::vector<GEPoligonoMalla> poligonos;
    GEPoolPoligonos pools;
    std::vector<GEBloqueFondo> bloques;
    GestorMateriales materiales;
    uint32_t dibujados = 0;
    // Counts the reads, so that an image drawn from an earlier one is not kept.
    uint32_t carga_ = 0;

    // Per render, kept to spare the allocations.
    std::vector<uint32_t> sellos;
    std::vector<float> transformados; // x, y, depth
    std::vector<float> profundidades;
    std::vector<uint32_t> sellosProf;
};
