// Writer of "LDMB" model files in their six versions (full keys up to "1040", packed keys from
// "1050"), and the demo's models in DATA\ANIMS\ABI\.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct MaterialModeloEscrito {
    uint32_t saltados = 0; // non-zero: an entry of another kind, that many words
    uint32_t ancho = 0, alto = 0;
    std::string nombre;
    std::vector<uint8_t> paleta;  // 768 bytes
    std::vector<uint8_t> texeles; // ancho x alto
};

struct VerticePoligonoEscrito {
    uint32_t indice = 0;
    float u = 0.0f, v = 0.0f; // 1.0 = the whole texture
};

struct PoligonoModeloEscrito {
    uint32_t material = 0;
    std::vector<VerticePoligonoEscrito> vertices;
};

struct ObjetoModeloEscrito {
    std::string nombre;
    std::vector<float> vertices; // x, y, z
    std::vector<PoligonoModeloEscrito> poligonos;
    std::vector<uint32_t> rangos; // first, end per bone
};

struct HuesoModeloEscrito {
    int32_t padre = -1;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::string nombre;
    uint32_t extra = 0;
};

struct ClaveModeloEscrita {
    float tiempo = 0.0f;
    float p[3] = {};
    float q[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t flags = 2;        // full keys only; 4 writes the extra points
    std::vector<float> extras; // x, y, z per point
};

// One track: packed versions store each key as a position and a rotation key.
struct PistaModeloEscrita {
    std::vector<ClaveModeloEscrita> claves;
};

struct AnimacionModeloEscrita {
    std::string nombre;
    uint32_t f = 0; // frame count for "1050", last frame index otherwise
    uint32_t flags = 0;
    uint32_t datos[3] = {};
    std::vector<std::pair<uint32_t, int32_t>> pares; // bone, track (-1 none)
};

struct ModeloEscrito {
    std::string version = "1060";
    std::vector<MaterialModeloEscrito> materiales;
    uint8_t triangulos = 0;
    std::vector<ObjetoModeloEscrito> objetos;
    std::vector<HuesoModeloEscrito> huesos;
    std::vector<PistaModeloEscrita> pistas;
    std::vector<AnimacionModeloEscrita> animaciones;
};

std::vector<uint8_t> EscribeModelo(const ModeloEscrito& m);

// The demo figure: one 64 x 64 material, a body of three boxes on three bones and a shadow quad;
// animation "ANDAR" of 10 frames and "PARAR" of 5. In "1040" the keys are full keys.
ModeloEscrito ModeloDemo(const std::string& version);

// The guide arrow: a flat yellow arrow on the ground pointing along +x (angle 0), its shaft from
// x -12 to 4 and its head to x 16, seen from above and below, on one bone "Flecha"; animation
// "BASE" of 20 frames lifts it 4 units and lets it down.
ModeloEscrito ModeloFlecha();

// A generated figure: one small box per bone (or the given solid pieces) in the geometry "Cuerpo", a
// flat quad "SOMBRA", two materials, and each animation of that many frames with its root bone
// bobbing.
struct DescripcionFigura {
    std::vector<std::string> huesos; // bone 0 is the root, the others hang from it
    std::vector<std::string> materiales{"Piel", "Ropa"};
    // Each bone's rest position (its box stands on it); without one, bone i stands 4 i above the
    // root.
    std::vector<std::array<float, 3>> posiciones;
    // Each bone's box material; without one, the materials take turns.
    std::vector<uint32_t> materialHueso;
    std::vector<std::pair<std::string, uint32_t>> animaciones;
    // Solid boxes in place of the small per-bone quads: each on its bone, its base centred on
    // "pos", "medida" its half length (x), half width (y) and height. Their faces take the light
    // by side: tops brightest, then the ends, the flanks, the bottoms darkest.
    struct Pieza {
        uint32_t hueso = 0;
        std::array<float, 3> pos{};
        std::array<float, 3> medida{};
        uint32_t material = 0;
    };
    std::vector<Pieza> piezas;
    // Each material's colour; without one, the generated palette.
    std::vector<std::array<uint8_t, 3>> colores;
    float sombra = 6.0f; // half side of the shadow quad
    // A figure that keeps its rest pose in every animation (a lying sack is already lying).
    bool sinPosturas = false;
};
ModeloEscrito ModeloFigura(const DescripcionFigura& d);
