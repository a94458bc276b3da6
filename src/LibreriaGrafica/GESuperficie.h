// Surfaces: pixel rectangles with a counted lock and their own pixel format, and the memory
// surfaces the video device and the engine draw into.
#pragma once

#include "LibreriaGrafica/GEFormatoPixel.h"

#include <cstdint>
#include <vector>

// What a lock hands out. The pixel pointer is valid only while the surface is locked.
struct GEDatosSuperficie {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;
    int32_t bytesPorPixel = 0; // 0 for 1-, 2- and 4-bit palettised surfaces
    int32_t ancho = 0;
    int32_t alto = 0;
    GEFormatoPixel formato;
};

class GESuperficie {
public:
    virtual ~GESuperficie();
    virtual void Libera();
    // Fills the whole surface with the colour in the surface's format.
    virtual void Clear(int32_t r, int32_t g, int32_t b);

    // Only the first lock reaches LockReal; out receives the lock record. 0 on success.
    int Lock(GEDatosSuperficie*& out);
    // Only the last unlock leaves it (out cleared, UnlockReal's result); otherwise the locks left.
    int Unlock(GEDatosSuperficie*& out);
    bool MismoFormato(const GESuperficie& otra) const;
    void Inicia();

    bool IsInicializada() const { return inicializada_; }
    int32_t GetCuentaBloqueos() const { return cuentaBloqueos_; }
    int32_t GetAncho() const { return datos_.ancho; }
    int32_t GetAlto() const { return datos_.alto; }
    int32_t GetBytesPorPixel() const { return datos_.bytesPorPixel; }
    const GEFormatoPixel& GetFormato() const { return datos_.formato; }

protected:
    virtual int LockReal() = 0;
    virtual int UnlockReal() = 0;

    GEDatosSuperficie datos_;
    bool inicializada_ = false;
    int32_t cuentaBloqueos_ = 0;
};

// A surface in system memory: its own pixels, or pixels that someone else keeps.
class GESuperficieMemoria : public GESuperficie {
public:
    ~GESuperficieMemoria() override;
    void Libera() override;

    // bits 1, 2, 4, 8 are palettised; any other is RGB with the three masks. 5 when it cannot be
    // made, 9 for an unsupported depth.
    int CreaOffscreen(int32_t ancho, int32_t alto, int32_t bits, uint32_t mascaraR, uint32_t mascaraG,
                      uint32_t mascaraB);
    // The size given, in the model's format.
    int Crea(int32_t ancho, int32_t alto, const GESuperficie& modelo);
    // Wraps pixels kept elsewhere (not released by the surface).
    int SetMemoria(void* pixels, int32_t pitch, int32_t ancho, int32_t alto, int32_t bits, uint32_t mascaraR,
                   uint32_t mascaraG, uint32_t mascaraB);

    // Copies a rectangle from another memory surface, clipped on both; formats are converted.
    void Blit(int32_t dx, int32_t dy, const GESuperficieMemoria& origen, int32_t sx, int32_t sy, int32_t ancho,
              int32_t alto);
    // Stretches a rectangle of the source onto one of this surface (nearest pixel). 0 or 1.
    int StretchBlt(int32_t dx, int32_t dy, int32_t dAncho, int32_t dAlto, const GESuperficieMemoria& origen, int32_t sx,
                   int32_t sy, int32_t sAncho, int32_t sAlto);

    // The pixels without a lock, for copies between surfaces of the library.
    const uint8_t* GetMemoria() const { return memoria_; }

protected:
    int LockReal() override;
    int UnlockReal() override;

private:
    int Prepara(int32_t ancho, int32_t alto, int32_t bits, uint32_t mascaraR, uint32_t mascaraG, uint32_t mascaraB);
    uint32_t LeePixel(int32_t x, int32_t y) const;
    void EscribePixel(int32_t x, int32_t y, uint32_t valor);

    std::vector<uint8_t> propia_;
    uint8_t* memoria_ = nullptr;
    int32_t bits_ = 0;
};
