// Graphic libraries (.GRL): named palettes and named run-length images, looked up by name; and the
// reader of the file format.
#pragma once

#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <cstdint>

class Fichero;

constexpr int32_t TAMANO_CABECERA_GRL = 24;
constexpr int32_t TAMANO_ENTRADA_IMAGEN_GRL = 64;
constexpr int32_t TAMANO_ENTRADA_PALETA_GRL = 44;
// Kind bits of an image entry.
constexpr int32_t GRL_CODIFICACION_RLE = 2;
constexpr int32_t GRL_SIN_PALETA = 0x10;

// Names are stored in 32 characters, zero-terminated only when shorter; the records keep a
// 33rd so that every name handed out ends.
struct GERegistroPaleta {
    char nombre[33];
    int32_t numColores;
    uint8_t reservado[3];
};

struct GERegistroImagen {
    char nombre[33];
    int32_t paleta;
    int32_t tipo;
    int32_t ancho;
    int32_t alto;
    int32_t puntoX;
    int32_t puntoY;
};

// Reads a GRL stream: the header and both entry tables, then palettes and images on request.
class GELectorGRL {
public:
    GELectorGRL() = default;
    virtual ~GELectorGRL() { Cierra(); }
    GELectorGRL(const GELectorGRL&) = delete;
    GELectorGRL& operator=(const GELectorGRL&) = delete;

    // 0 on success: header and entry tables read and checked against the stream's size.
    int Abre(Fichero* fichero);
    void Cierra();

    virtual int32_t GetNumPaletas() { return numPaletas_; }
    virtual int32_t GetNumImagenes() { return numImagenes_; }
    virtual void GetEntradaPaleta(int32_t i, GERegistroPaleta& registro);
    virtual int LeePaleta(int32_t i, GEPaleta& paleta);
    virtual void GetEntradaImagen(int32_t i, GERegistroImagen& registro);
    virtual int LeeImagen(int32_t i, GEBitmapRLE& imagen);

    Fichero* fichero = nullptr;
    uint8_t cabecera[TAMANO_CABECERA_GRL] = {};
    int32_t inicioDatos = 0;
    bool propio = false;

private:
    int32_t Campo(const uint8_t* entrada, int32_t offset) const;
    bool VeADatos(int32_t offset);

    int32_t numImagenes_ = 0;
    int32_t numPaletas_ = 0;
    int32_t tamanoFichero_ = 0;
    uint8_t* entradasImagen_ = nullptr;
    uint8_t* entradasPaleta_ = nullptr;
};

class GELibreriaGrafica {
public:
    GELibreriaGrafica() = default;
    ~GELibreriaGrafica() { Libera(); }
    GELibreriaGrafica(const GELibreriaGrafica&) = delete;
    GELibreriaGrafica& operator=(const GELibreriaGrafica&) = delete;

    // Loads a file through the file manager; 0 on success, 1 with an empty library otherwise.
    int Carga(const char* ruta);
    // Loads from the stream's current position; the stream stays open.
    int CargaDeStream(Fichero* fichero);
    // A library of one plain image named nombre made from a JPEG; with a palette file the image
    // is 8-bit indices into its 256 colours, otherwise 16-bit pixels.
    int CreaDeImagen(const char* rutaJpeg, const char* nombre, const char* rutaPaleta);
    void Libera();
    // Row 0 of every palette with factors 1.0.
    void CalculaPaletas(const GEFormatoPixel& formato);

    GEPaleta* GetPaleta(const char* nombre);
    GEBitmap* GetBitmap(const char* nombre);
    int32_t FindPaleta(const char* nombre) const;
    int32_t FindBitmap(const char* nombre) const;

    int32_t GetNumPaletas() const { return numPaletas; }
    int32_t GetNumImagenes() const { return numImagenes; }
    GEPaleta* GetPaletaIndice(int32_t i) { return i >= 0 && i < numPaletas ? &paletas[i] : nullptr; }
    GEBitmap* GetBitmapIndice(int32_t i) { return i >= 0 && i < numImagenes ? imagenes[i] : nullptr; }
    const GERegistroImagen* GetRegistroImagen(int32_t i) const {
        return i >= 0 && i < numImagenes ? &registrosImagen[i] : nullptr;
    }
    const GERegistroPaleta* GetRegistroPaleta(int32_t i) const {
        return i >= 0 && i < numPaletas && registrosPaleta ? &registrosPaleta[i] : nullptr;
    }

    int32_t numPaletas = 0;
    int32_t numImagenes = 0;
    int32_t numPlanos = 0;
    int32_t numRLE = 0;
    int32_t reservado = 0;
    GERegistroPaleta* registrosPaleta = nullptr;
    GERegistroImagen* registrosImagen = nullptr;
    GEPaleta* paletas = nullptr;
    GEBitmap** imagenes = nullptr;
    GEBitmapPlano* planos = nullptr;
    GEBitmapRLE* rles = nullptr;

private:
    int Construye(GELectorGRL& lector);
};
