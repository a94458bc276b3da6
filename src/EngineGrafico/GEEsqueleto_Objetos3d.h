// The geometry and bones of a 3D model: named objects with vertices and polygons, named bones
// with their rest positions and parents, and per object the vertex range each bone moves.
#pragma once

#include "EngineGrafico/GEPoligonoMalla.h"

#include <cstdint>
#include <vector>

class Fichero;
class GestorMateriales;

struct GEHueso {
    float x = 0.0f, y = 0.0f, z = 0.0f; // rest position
    uint32_t flags = 0;                 // bit 0: upright, bit 1: facing the screen
    int32_t padre = -1;                 // always below the bone's own index
    char nombre[32] = {};
};

struct GERangoHueso {
    uint32_t primero = 0, fin = 0; // vertices primero .. fin - 1
};

struct GEObjetoEsqueleto {
    uint32_t numVertices = 0;
    uint32_t numPoligonos = 0;
    std::vector<float> vertices; // x, y, z
    std::vector<float> normales; // x, y, z, only with the normals flag
    std::vector<GEPoligonoMalla> poligonos;
    std::vector<GERangoHueso> rangos; // one per bone
    // Each material the polygons use, once, in the order of first use; worked out on load.
    std::vector<uint16_t> materiales;
    char nombre[32] = {};
};

class GEDatosEsqueleto {
public:
    enum : int {
        OK = 0,
        ERR_VERSION = 1,
        ERR_CUENTA = 5,
        ERR_MEMORIA = 6,
        ERR_VERTICES = 7,
        ERR_POLIGONO = 8,
        ERR_HUESO = 9,
        ERR_RANGO = 10,
    };
    // The pose masks hold 64 bones.
    static constexpr uint32_t kMaxHuesos = 64;

    // One geometry block. version is the file's four-character code as a little-endian word;
    // mapa maps the file's material numbers (-1: an entry that defines no material). On failure
    // nothing is kept.
    int Lee(Fichero* f, float escala, uint32_t version, const std::vector<int32_t>& mapa, GestorMateriales* materiales,
            bool calculaNormales);
    void Libera();
    int32_t FindHueso(const char* nombre) const;
    int32_t FindObjeto(const char* nombre) const;
    void CalculaNormales();
    // Texture coordinates of the object's polygons from one (x, y, ...) point per vertex, taken
    // paso floats apart; -1..1 spans 64 texels.
    void SetCoordEntorno(uint32_t objeto, const float* puntos, uint32_t paso = 3);

    uint32_t numObjetos = 0;
    uint32_t numHuesos = 0;
    std::vector<GEHueso> huesos;
    uint8_t triangulos = 0;
    uint8_t conNormales = 0;
    std::vector<GEObjetoEsqueleto> objetos;
    GEPoolPoligonos pools;

private:
    int LeeBloque(Fichero* f, float escala, uint32_t version, const std::vector<int32_t>& mapa,
                  GestorMateriales* materiales);
};

// Four-character codes as the files store them.
constexpr uint32_t CodigoVersion(const char (&c)[5]) {
    return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2])) << 16 |
           uint32_t(uint8_t(c[3])) << 24;
}
