// Delta masks of the scenery in front of a viewpoint: which picture pixels one scenery piece
// covers (0 open, 1 edge, 2 covered), asked one row at a time. The plain run-length form of the
// older scene files, the band form (8-row bands of spans or 8 x 8 cells) used in place from the
// viewpoint's mask data, and the group of masks of one scene object.
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class GEMascaraGraficaDelta {
public:
    GEMascaraGraficaDelta() = default;
    virtual ~GEMascaraGraficaDelta() = default;
    GEMascaraGraficaDelta(const GEMascaraGraficaDelta&) = delete;
    GEMascaraGraficaDelta& operator=(const GEMascaraGraficaDelta&) = delete;

    virtual void Libera() = 0;
    // The visible part inside the clip rectangle, kept relative to its origin. 0.
    virtual int Prepara(int slot, const GERectangulo& recorte);
    // n bytes for pixels x .. x + n - 1 of a row (clip coordinates): the mask's values, 0 elsewhere.
    virtual void LlenaFila(int slot, int32_t fila, int32_t x, int32_t n, uint8_t* buffer) = 0;
    // The larger of the mask's value and the buffer's, pixel by pixel, inside the visible part.
    virtual int MezclaFila(int slot, int32_t fila, int32_t x, int32_t n, uint8_t* buffer) = 0;

    bool IsCreada() const { return creada != 0; }
    bool TienePlano() const { return plano_ != nullptr; }
    // How the mask meets pixels [x, x + n) of the rows from fila (clip coordinates), for filas
    // rows: 1 when its plane holds pixels desde to hasta (exclusive) of the n, bytes and paso
    // giving row fila's pixel desde and the step to the next row; 0 when it holds none of them;
    // -1 when they must be read through LlenaFila (the mask keeps no plane).
    int FilasPlano(int32_t fila, int32_t x, int32_t n, const uint8_t*& bytes, int64_t& paso, int32_t& desde,
                   int32_t& hasta, int32_t& filas) const;

    // Largest mask, in pixels, whose values are kept decoded in a plane.
    static constexpr int64_t kMaxPlano = int64_t(1) << 21;

    GERectangulo rect;
    // Visible part: position relative to the clip origin, size, columns and rows cut at left/top.
    int32_t visX = 0, visY = 0, visAncho = 0, visAlto = 0, saltoX = 0, saltoY = 0;
    uint8_t creada = 0;
    uint8_t activa = 0;

protected:
    // Clips a row request to the visible part: false when they do not meet. Sets the mask row,
    // the first buffer index inside, the mask column there and how many pixels lie inside.
    bool ClipFila(int32_t fila, int32_t x, int32_t n, int32_t& filaMascara, int32_t& i0, int32_t& columna,
                  int32_t& cuenta) const;
    // Fills or merges a row from the decoded plane; false when the mask has none.
    bool FilaPlano(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, bool mezcla) const;

    // The mask's values decoded, one byte a pixel over rect, row after row; null until decoded.
    std::unique_ptr<uint8_t[]> plano_;
    // Bytes from one plane row to the next: wide rows are padded off multiples of the cache's
    // set stride, so that a draw's rows do not share a few sets with the frame's.
    size_t pasoPlano_ = 0;
    size_t PasoPlano() const;
    // Drops the plane and gives a zeroed one for the mask's rectangle, its rows paso bytes apart;
    // null when the mask keeps no plane (not created, empty or too large) or memory is short.
    std::unique_ptr<uint8_t[]> NuevoPlano(size_t& paso);
};

class GEMascaraDelta : public GEMascaraGraficaDelta {
public:
    ~GEMascaraDelta() override { GEMascaraDelta::Libera(); }

    // Room for the row table (4 x height) and tamanoRuns bytes of runs; created and active. 1 on failure.
    int Crea(const GERectangulo& rect, uint32_t tamanoRuns);
    // Every row holds the runs {w, 0, w, 0, w, w}, w = width / 4.
    int CreaPrueba(const GERectangulo& rect);
    void Libera() override;
    void LlenaFila(int slot, int32_t fila, int32_t x, int32_t n, uint8_t* buffer) override;
    int MezclaFila(int slot, int32_t fila, int32_t x, int32_t n, uint8_t* buffer) override;
    // Decodes the runs once into a plane that the rows are then copied from: for masks whose runs
    // are written and will not change again (writing datos afterwards needs another call). Masks
    // over kMaxPlano pixels keep reading their runs. True when the plane was built.
    bool ConstruyePlano();

    uint8_t* datos = nullptr; // row offsets (u32, from the run data), then the runs
    uint32_t tamano = 0;

private:
    // The runs of a mask row: [inicio, fin) within the run data; false when the row has none.
    bool Runs(int32_t filaMascara, const uint8_t*& inicio, const uint8_t*& fin) const;
};

class GEMascaraDeltaRLE : public GEMascaraGraficaDelta {
public:
    static constexpr int32_t kMaxSpans = 7;       // spans a decoded row holds
    static constexpr int32_t kMaxPosicion = 1023; // positions of the long update
    static constexpr int32_t kMaxAnchoSpans = 2047;

    GEMascaraDeltaRLE();
    ~GEMascaraDeltaRLE() override;

    // Band offsets and tamano bytes of band data owned by the mask. 1 on failure.
    int Crea(const GERectangulo& rect, uint32_t tamano);
    // Binds band offsets and data that live elsewhere (datos points at the offsets; tamano covers
    // both). Every band is checked first; a mask whose data does not hold is left not created.
    // 0, or 1 when the data was refused.
    int SetDatos(const GERectangulo& rect, const uint8_t* datos, uint32_t tamano);
    // The band form of any mask; true on success.
    bool Construye(GEMascaraGraficaDelta& fuente);
    // Decodes every band once into a plane that the rows are then copied from, and drops the
    // decoded span bands; binding or building new data drops it. True when the plane was built.
    bool ConstruyePlano();
    void Libera() override;
    void LlenaFila(int slot, int32_t fila, int32_t x, int32_t n, uint8_t* buffer) override;
    int MezclaFila(int slot, int32_t fila, int32_t x, int32_t n, uint8_t* buffer) override;

    int32_t NumBandas() const { return rect.alto / 8 + 1; }
    // The band's first byte (its form), or -1 when the mask holds no such band.
    int FormaBanda(int32_t banda) const;

    const uint8_t* datos = nullptr; // band offsets, then band data
    uint32_t tamano = 0;
    uint8_t propios = 0;

    // Span bands decoded so far: each is decoded once, when a row of it is first asked, and kept
    // until the mask's data goes.
    int32_t BandasDecodificadas() const { return decodificadas_; }

    // One span of a decoded row; a row's first record holds its span count in inicio.
    struct SpanFila {
        int32_t inicio = 0, fin = 0;
        uint8_t bordeInicio = 0, bordeFin = 0;
    };

private:
    const uint8_t* Banda(int32_t banda, uint32_t& restante) const;
    bool ValidaDatos() const;
    // The decoded rows of span band b (8 records a row), decoding it on first use; null when the
    // band cannot be had.
    const SpanFila* FilasBanda(int32_t banda, const uint8_t* p, uint32_t restante);
    void Fila(int32_t fila, int32_t x, int32_t n, uint8_t* buffer, bool mezcla);
    // Mask row f from mask column columna, cuenta pixels, into d.
    void FilaMascara(int32_t f, int32_t columna, int32_t cuenta, uint8_t* d, bool mezcla);
    void LiberaDecodificadas();
    std::unique_ptr<SpanFila[]> filas_;  // 64 records a band, for every band
    std::unique_ptr<uint8_t[]> estados_; // per band: 0 not decoded, 1 decoded, 2 refused
    int32_t decodificadas_ = 0;
};

class GEConjuntoMascaras {
public:
    GEConjuntoMascaras() = default;
    ~GEConjuntoMascaras() { Libera(); }
    GEConjuntoMascaras(const GEConjuntoMascaras&) = delete;
    GEConjuntoMascaras& operator=(const GEConjuntoMascaras&) = delete;

    // n plain or n band masks for a scene object; 1 on failure.
    int Crea(uint32_t n, uint32_t objeto);
    int CreaRLE(uint32_t n, uint32_t objeto);
    void Libera();
    // The union of the masks' rectangles.
    void CalculaRect();
    GEMascaraGraficaDelta* GetMascara(uint32_t i) const;

    uint32_t objeto = 0;
    uint32_t numMascaras = 0;
    GEMascaraDelta* planas = nullptr;
    GEMascaraDeltaRLE* mascaras = nullptr;
    GERectangulo rect;
    uint8_t bandas = 0;
};
