// A water surface of one viewpoint: a triangle mesh in picture space whose texture positions
// ripple every refresh and flow with the tick counter, with the rows of spans the water kernels
// walk to draw it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Fichero;
class GEAgua;
class StreamGrabacion;

struct VerticeAgua {
    float y = 0.0f;           // screen row
    float u = 0.0f, v = 0.0f; // current texture position
    float velocidad1 = 0.0f, velocidad2 = 0.0f;
    float fase1 = 0.0f, fase2 = 0.0f; // degrees
};

struct PoligonoAgua {
    uint32_t v1 = 0, v2 = 0, v3 = 0; // vertex indexes; v1 the reference, v3 the lower part's
    int32_t dudx = 0, dvdx = 0;      // 16.16
    float dudy = 0.0f, dvdy = 0.0f;
    float dudyInferior = 0.0f, dvdyInferior = 0.0f;
    float u = 0.0f, v = 0.0f; // at the row last computed
    float dx31 = 0.0f, dy31 = 0.0f, dx21 = 0.0f, dy21 = 0.0f, dy23 = 0.0f;
    int16_t fila = -1;
    uint8_t inferior = 0;
};

struct FilaAgua {
    uint32_t primera = 0; // index of its first span
    uint32_t cuenta = 0;
};

struct TramoAgua {
    uint16_t poligono = 0;
    int16_t inicio = 0, fin = 0; // columns, the end excluded
};

// The kernels' one-row cache: the row last drawn, the spans left from the current one.
struct CacheFilaAgua {
    int32_t fila = -1;
    int32_t restantes = -1;
    uint32_t actual = 0;
};

class GESuperficieAgua {
public:
    static constexpr uint32_t kCabecera = 36;
    static constexpr uint32_t kVertice = 40, kPoligono = 76, kFila = 8, kTramo = 6;

    // One surface at the stream's position; 0, or 1 with the surface released. Counts, vertex
    // offsets, polygon indexes, rows and the texture index are checked.
    int Lee(GEAgua* agua, Fichero* f);
    void Libera();
    bool TieneDatos() const { return !vertices.empty(); }
    // Flow offset = tick counter x flow.
    void Avanza();
    // Binds texture and palette row: the given row at night, else row 1 (night) or 0 of the
    // texture's palette.
    void SetPaleta(bool noche, const uint16_t* fila);
    // Ripples vertex i once per tick counter value.
    void ActualizaVertice(uint32_t i, VerticeAgua& v);
    // Refreshes the polygons of the rows in the rectangle; true when a row meets it.
    bool MarcaRect(int32_t x, int32_t y, int32_t ancho, int32_t alto);
    // The tick's ripple step of a shown surface (after its flow offset, `Avanza`): every polygon
    // of every row refreshed for the tick counter, so that drawing (which marks only what it
    // shows) finds the surface already stepped and changes nothing.
    void AvanzaOndas();
    // A polygon's gradients from its vertices' current texture positions.
    void CalculaPoligono(PoligonoAgua& p) const;
    // The ripple state a saved game keeps: per vertex its position, phases and stamp, per polygon
    // its stamp; the polygons' gradients are computed again from the vertices on load. The counts
    // read must be the surface's own.
    int SerializaEstado(int grabar, StreamGrabacion* s);

    char nombre[8] = {};
    GEAgua* agua = nullptr;
    uint32_t indiceTextura = 0;
    const uint8_t* textura = nullptr;     // 256 x 256 indexes
    const uint16_t* filaPaleta = nullptr; // 256 colours
    float flujoX = 0.0f, flujoY = 0.0f;
    float offsetFlujoX = 0.0f, offsetFlujoY = 0.0f;
    std::vector<uint32_t> sellosVertice, sellosPoligono;
    std::vector<VerticeAgua> vertices;
    std::vector<PoligonoAgua> poligonos;
    std::vector<float> reposoU, reposoV;
    std::vector<FilaAgua> filas;
    std::vector<TramoAgua> tramos;
    // Per span, the largest end of its row's spans up to it: the first span of a row ending past a
    // column is found by halving. Empty (or of another size) when not worked out.
    std::vector<int16_t> finMaximo;
    // Works finMaximo out from the rows and spans (empty when a row lies outside the spans).
    void CalculaFinMaximo();
    uint32_t primeraFila = 0;
    CacheFilaAgua cache;
    int16_t columnaMin = 0, columnaMax = 0;
};

// The surfaces of one viewpoint, shared by the water and the picture they are attached to: the
// water releases them, the picture keeps the released shells until it lets them go.
using ListaAgua = std::vector<GESuperficieAgua>;
using ListaAguaCompartida = std::shared_ptr<ListaAgua>;

// A float to an integer, truncated toward zero; out of range values saturate, NaN gives 0.
int32_t FloatAEntero(float f);
