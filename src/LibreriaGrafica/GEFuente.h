// Bitmap fonts: ".FNM" (three-level glyphs drawn in one colour), ".FNC" (colour glyphs held as
// run-length images with their own palette) and ".BFT" (double-byte glyphs, one bit per pixel,
// whose tables all ".BFT" fonts of the process share).
#pragma once

#include "LibreriaGrafica/PixelesRGB565.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GEAreaDibujo;
class GEBitmapRLE;
class GEPaleta;
class LectorBytes;
struct GERectangulo;

// One glyph record, 16 bytes in the file.
struct GEGlifo {
    int32_t ancho = 0;           // advance and bitmap width
    int32_t alto = 0;            // bitmap height
    int32_t desplazamientoY = 0; // how far the top row lies above the drawing point
    int32_t tieneImagen = 0;     // 0: measured, never drawn
};

class GEFuente {
public:
    GEFuente() = default;
    virtual ~GEFuente() { GEFuente::Libera(); }
    GEFuente(const GEFuente&) = delete;
    GEFuente& operator=(const GEFuente&) = delete;

    virtual void Libera();
    virtual bool IsColor() const { return false; }
    // Writes cuenta pixels of glyph row fila from column salto; color is a native pixel.
    virtual void DrawFilaGlifo(uint32_t, int32_t, uint16_t*, int32_t, int32_t, uint16_t, ModoDibujo) const {}
    // Draws the whole glyph at (x, y) (colour fonts).
    virtual void DrawGlifoColor(GEAreaDibujo&, uint32_t, int32_t, int32_t, ModoDibujo) const {}
    // The glyph data after the header; 0 when it is whole and consistent with the records.
    virtual int LeeGlifos(LectorBytes& r, int32_t tamano) = 0;
    virtual const uint8_t* GetGlifoDoble(uint32_t) const { return nullptr; }

    // 0 loaded, 1 the file did not open, 2 the file is malformed. Whatever the outcome the font
    // is marked loaded; a font that failed has no characters.
    int Carga(const char* ruta, bool dobleByte);
    // The same from the file's bytes.
    int CargaDeMemoria(const uint8_t* datos, size_t tamano, bool dobleByte);

    int32_t GetAnchoTexto(const char* texto) const;
    int32_t GetAltoTexto(const char* texto) const;
    void GetRectTexto(int32_t x, int32_t y, const char* texto, GERectangulo& out) const;
    bool EsPrimerByteDoble(uint8_t byte) const;
    int32_t GetAnchoCaracter(uint32_t codigo) const;
    int32_t GetAltoCaracter(uint32_t codigo) const;
    int32_t GetDesplazamientoY(uint32_t codigo) const;
    // How far below a line's top its drawing point lies: the rise the glyphs share, or the
    // largest rise when they differ, so that no glyph rises above the line's top.
    int32_t GetDesplazamientoLinea() const;
    int32_t GetAvance(uint32_t codigo) const { return GetAnchoCaracter(codigo) + espaciado; }
    uint32_t Mayuscula(uint32_t codigo) const;
    // The code drawn for a character of a text: Mayuscula's, or the replacement glyph '?' for a
    // printable character the font lacks, named once on standard error with the font's file.
    uint32_t Dibujable(uint32_t codigo, const char* texto = nullptr) const;
    // The single-byte glyph of a code, or null.
    const GEGlifo* GetGlifo(uint32_t codigo) const;
    bool IsCargada() const { return cargada; }

    bool cargada = false;
    int32_t espaciado = 2;
    int32_t altoLinea = 32;
    bool tieneMinusculas = false;
    int32_t desplazamientoComun = 32;
    bool dobleByte = false;
    std::vector<GEGlifo> glifos;
    std::string caracteres;
    int32_t numCaracteres = 0;
    uint8_t mapa[256];
    std::string rutaFichero; // the file it was loaded from

protected:
    int LeeCabeceraSimple(LectorBytes& r, int32_t& tamDatos);
    int LeeCabeceraDoble(LectorBytes& r, int32_t& tamDatos);
    // Back to a font without characters.
    void Vacia();

private:
    mutable uint8_t avisados_[32] = {}; // characters already named as missing, one bit each
};

class GEFuenteFNM : public GEFuente {
public:
    ~GEFuenteFNM() override { GEFuenteFNM::Libera(); }
    void Libera() override;
    void DrawFilaGlifo(uint32_t codigo, int32_t fila, uint16_t* destino, int32_t cuenta, int32_t salto, uint16_t color,
                       ModoDibujo modo) const override;
    int LeeGlifos(LectorBytes& r, int32_t tamano) override;

    std::vector<uint8_t> datos;
    std::vector<int32_t> offsets;
};

class GEFuenteFNC : public GEFuente {
public:
    ~GEFuenteFNC() override { GEFuenteFNC::Libera(); }
    void Libera() override;
    bool IsColor() const override { return true; }
    void DrawGlifoColor(GEAreaDibujo& area, uint32_t codigo, int32_t x, int32_t y, ModoDibujo modo) const override;
    int LeeGlifos(LectorBytes& r, int32_t tamano) override;

    std::vector<GEBitmapRLE*> imagenes; // one per character, null without image
    GEPaleta* paleta = nullptr;
};

class GEFuenteBFT : public GEFuente {
public:
    ~GEFuenteBFT() override { GEFuenteBFT::Libera(); }
    void Libera() override { GEFuente::Libera(); }
    void DrawFilaGlifo(uint32_t codigo, int32_t fila, uint16_t* destino, int32_t cuenta, int32_t salto, uint16_t color,
                       ModoDibujo modo) const override;
    int LeeGlifos(LectorBytes& r, int32_t tamano) override;
    const uint8_t* GetGlifoDoble(uint32_t codigo) const override;
};

// A font by the path's extension (".FNM", ".FNC", ".BFT", any case), loaded; null for another
// extension or none.
GEFuente* CargaFuente(const char* ruta);

// Number of ".BFT" fonts sharing the double-byte tables.
int32_t GetNumFuentesBFT();
