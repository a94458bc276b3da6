// A view's tile cache: a window of cache blocks laid over the tile grid of the picture level that
// suits the view's scale, moved with the view's origin and filled by the tile loader, and the
// drawing of that picture 1:1 or magnified, opaque or blended, from decoded tiles or straight
// from the compressed blocks.
#pragma once

#include "EngineGrafico/GECargadorDinamico.h"
#include "EngineGrafico/GEMapaTiles.h"

#include <cstdint>
#include <memory>
#include <vector>

class GEAreaDibujo;

class GECacheTiles {
public:
    enum : uint8_t {
        ESTADO_ERROR = 0,
        ESTADO_LIBRE = 1,
        ESTADO_CARGADO = 2,
        ESTADO_PREVIO = 3,
        ESTADO_VISIBLE = 4,
        ESTADO_MARGEN = 5,
    };
    enum { LISTA_VISIBLES, LISTA_MARGEN, LISTA_PREVIA, NUM_LISTAS };
    static constexpr int32_t kMaxColumnasVentana = 24;

    GECacheTiles() = default;
    ~GECacheTiles() { Libera(); }
    GECacheTiles(const GECacheTiles&) = delete;
    GECacheTiles& operator=(const GECacheTiles&) = delete;

    bool Init(GECargadorDinamico* cargador, int32_t ancho, int32_t alto, int32_t factor);
    void Libera();
    bool Redimensiona(int32_t ancho, int32_t alto, int32_t factor);
    bool SetFuente(int32_t idEscena, int32_t puntoVista, float escala, bool forzar);
    bool Update(float x, float y, bool rapido);
    bool IsPreparada() const;
    bool PidePreparacion(int32_t nivel);
    bool GetTamano(int32_t out[2], int32_t idEscena, int32_t puntoVista, float escala);
    // A cell's block record after freeing its decoded copy; null for a cell without block.
    RegistroTile* GetTile(int32_t columna, int32_t fila);

    // Drawing into an area at the screen position of the picture's top-left corner.
    void Draw(GEAreaDibujo* area, float x, float y, int conjunto);
    void DrawMezcla(GEAreaDibujo* area, float x, float y, int conjunto);
    bool DrawNormal(GEAreaDibujo* area, float x, float y, int conjunto, bool mezcla);
    bool DrawZoom(GEAreaDibujo* area, float x, float y, int conjunto, bool mezcla);
    bool DrawNormalMezclaComprimido(GEAreaDibujo* area, float x, float y, int conjunto);
    bool DrawZoomMezclaComprimido(GEAreaDibujo* area, float x, float y, int conjunto);
    // Drawing into a 16-bit buffer (pitch in pixels); x, y in projected units from the corner.
    bool PintaNormal(uint16_t* buffer, int32_t pitch, float x, float y, int32_t ancho, int32_t alto, int conjunto);
    bool PintaNormalMezcla(uint16_t* buffer, int32_t pitch, float x, float y, int32_t ancho, int32_t alto,
                           int conjunto);
    bool PintaZoom(uint16_t* buffer, int32_t pitch, float x, float y, int32_t ancho, int32_t alto, int conjunto);
    bool PintaZoomMezcla(uint16_t* buffer, int32_t pitch, float x, float y, int32_t ancho, int32_t alto, int conjunto);
    bool PintaNormalComprimido(uint16_t* buffer, int32_t pitch, float x, float y, int32_t ancho, int32_t alto,
                               int conjunto);
    bool PintaZoomComprimido(uint16_t* buffer, int32_t pitch, float x, float y, int32_t ancho, int32_t alto,
                             int conjunto);
    static void DescomprimeTile(const uint16_t* tabla, RegistroTile* registro);

    RegistroTile* GetTileCargado(int32_t columna, int32_t fila);
    RegistroTile* GetTileImagen(int32_t columna, int32_t fila);
    RegistroTile* GetTileListo(int32_t columna, int32_t fila);
    bool EsTileListo(int32_t columna, int32_t fila) const;
    bool GetFilaTilesCargados(RegistroTile** out, int32_t fila, int32_t primera, int32_t ultima);
    bool GetFilaTilesImagen(RegistroTile** out, int32_t fila, int32_t primera, int32_t ultima);
    bool GetFilaTiles(RegistroTile** out, int32_t fila, int32_t primera, int32_t ultima);
    void InvalidaTile(int32_t puntoVista, int32_t nivel, int32_t columna, int32_t fila);
    bool AjustaPunto(const float in[2], float out[2]) const;
    bool DrawEstados(GEAreaDibujo* area, int32_t x, int32_t y);

    // Whether the cache shows that level (its id) of that scene and viewpoint.
    bool IsFuente(int32_t idEscena, int32_t puntoVista, uint32_t nivelPedido) const {
        return entradaNivel && fuente[0] == idEscena && fuente[1] == puntoVista && entradaNivel->nivel == nivelPedido;
    }
    // The level id the cache shows; -1 for none.
    int32_t GetNivel() const { return entradaNivel ? int32_t(entradaNivel->nivel) : -1; }
    // Requests on: every block given a cell and not yet asked for goes into its request list.
    void PidePendientes();

    // The loader's side.
    EstadoTile* GetEstado(int32_t bloque) {
        return bloque >= 0 && bloque < numBloques ? &estados[size_t(bloque)] : nullptr;
    }
    // A block that could not be served: free, its cell empty, asked for again later.
    void DevuelveBloque(uint16_t bloque);
    // A block whose request is no longer outstanding.
    void MarcaServido(uint16_t bloque) {
        version++;
        if (bloque < numBloques) enCola[bloque] = 0;
    }
    bool EsBufferBloque(const uint8_t* p) const {
        return memoria && p >= memoria.get() && p < memoria.get() + size_t(numBloques) * kTamanoTile;
    }
    uint16_t GetCelda(int32_t columna, int32_t fila) const {
        return rejilla && columna >= 0 && fila >= 0 && columna < columnas && fila < filas
                   ? rejilla[size_t(fila) * size_t(columnas) + size_t(columna)]
                   : kSinTile;
    }

    // Everything a drawing of the cache reads, at the end of a key: its settings, the count of
    // changes to its cells and blocks, the tags' state changes and the colour table.
    void PonClaveDibujo(std::vector<uint8_t>& clave, int conjunto) const;

    // Counts the changes of the cells, blocks and decoded tiles made on this thread: every writer
    // of them bumps it (the loader's are counted by the tags' state changes).
    uint64_t version = 0;
    uint8_t valido = 0;
    uint8_t dinamico = 0;
    int32_t ancho = 0, alto = 0;
    int32_t columnasVista = 0, filasVista = 0;
    uint8_t peticiones = 0;
    float origen[2] = {0.0f, 0.0f};
    float escalaPedida = 1.0f;
    float escalaNivel = 0.0f, escalaNivelInversa = 0.0f;
    float razon = 0.0f, razonInversa = 0.0f;
    int32_t factor = 1;
    int32_t columnasVentana = 0, filasVentana = 0;
    int32_t dx = 0, dy = 0;
    int32_t visibles[4] = {0, 0, -1, -1};
    int32_t fuente[3] = {-1, 0, 0};
    int32_t anchoNivel = 0, altoNivel = 0;
    int32_t columnas = 0, filas = 0;
    float escalaEntrada = 0.0f;
    GEMapaTiles* nivel = nullptr;
    const EntradaTablaTiles* entradaNivel = nullptr;
    std::unique_ptr<uint16_t[]> rejilla;
    int32_t numBloques = 0;
    std::unique_ptr<RegistroTile[]> bloques;
    int32_t maxColumnas = 0, maxFilas = 0;
    std::unique_ptr<EstadoTile[]> estados;
    GECargadorDinamico* cargador = nullptr;
    std::vector<uint16_t> listas[NUM_LISTAS];

private:
    void CancelaPeticiones();
    // A request of the block may still be in the loader's ring: queued and not yet served.
    bool EnCola(int32_t b) const {
        uint8_t e = estados[size_t(b)].GetEstado();
        return enCola[size_t(b)] && e >= ESTADO_PREVIO && e <= ESTADO_MARGEN;
    }
    void SetCelda(int32_t columna, int32_t fila, uint16_t v) {
        if (!rejilla || columna < 0 || fila < 0 || columna >= columnas || fila >= filas) return;
        uint16_t& celda = rejilla[size_t(fila) * size_t(columnas) + size_t(columna)];
        if (celda != v) version++;
        celda = v;
    }
    const uint16_t* Tabla(int conjunto);
    // The drawing cores, in level pixels (1:1) or level 16.16 units (magnified).
    enum Modo { COPIA, MEZCLA };
    bool Normal(uint16_t* buffer, int32_t pitch, int64_t x0, int64_t y0, int32_t w, int32_t h, int conjunto, Modo modo);
    bool NormalComprimido(uint16_t* buffer, int32_t pitch, int64_t x0, int64_t y0, int32_t w, int32_t h, int conjunto,
                          Modo modo, bool negroNulos);
    bool Zoom(uint16_t* buffer, int32_t pitch, int64_t x0, int64_t y0, int32_t w, int32_t h, int conjunto, Modo modo);
    bool ZoomComprimido(uint16_t* buffer, int32_t pitch, int64_t x0, int64_t y0, int32_t w, int32_t h, int conjunto,
                        Modo modo);
    bool FueraDeVista(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int desplazamiento) const;
    // A draw of the level marks the cache as asked for; false when it cannot draw on the area.
    bool EmpiezaDibujo(GEAreaDibujo* area);
    // A 1:1 request clipped to the level: its pixel span and its tile columns.
    struct RecorteNormal {
        int64_t sx0 = 0, sx1 = 0, sy0 = 0, sy1 = 0;
        int32_t tc0 = 0, tc1 = 0;
    };
    // False when the request is invalid, out of view or empty once clipped.
    bool Recorta(const uint16_t* buffer, int32_t pitch, int64_t x0, int64_t y0, int32_t w, int32_t h,
                 RecorteNormal& r) const;
    bool FilaTiles(int32_t fila, int32_t primera, int32_t ultima);

    std::unique_ptr<uint8_t[]> memoria; // every block's compressed tile, one after another
    std::unique_ptr<uint8_t[]> enCola;  // a block's request is outstanding
    std::vector<uint16_t> libres;
    RegistroTile vacio;
    // Working buffers of the drawing, sized from the request.
    std::vector<RegistroTile*> filaTiles;
    std::vector<uint16_t> tira; // 8 decoded source rows
    int32_t anchoTira = 0;
};
