// Image files on disk: PCX, IFF "PBM ", TGA and BMP readers, and the 24-bit BMP writer.
// Readers return 1 when the file was recognised and read, 0 otherwise. Pixel rows come top row
// first with no filler; images of 8 bits or fewer give one palette index per byte, 16-bit images
// 5:6:5 words, 24- and 32-bit images B, G, R (and a fourth byte). The palette is 768 bytes of
// R, G, B. The sizes are written as soon as the header is accepted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Readers of a file on disk (a program path). capacidad is the size of the pixel destination;
// a file whose pixels would not fit it is refused.
int LeePCX(const char* ruta, uint8_t* pixels, size_t capacidad, uint8_t* paleta, int32_t* ancho, int32_t* alto,
           int32_t* bits);
int LeeIFF(const char* ruta, uint8_t* pixels, size_t capacidad, uint8_t* paleta, int32_t* ancho, int32_t* alto,
           int32_t* bits);
int LeeTGA(const char* ruta, uint8_t* pixels, size_t capacidad, uint8_t* paleta, int32_t* ancho, int32_t* alto,
           int32_t* bits);
int LeeBMP(const char* ruta, uint8_t* pixels, size_t capacidad, uint8_t* paleta, int32_t* ancho, int32_t* alto,
           int32_t* bits);
// BMP, then PCX, then IFF, then TGA.
int LeeImagen(const char* ruta, uint8_t* pixels, size_t capacidad, uint8_t* paleta, int32_t* ancho, int32_t* alto,
              int32_t* bits);

// The same readers over bytes in memory. capacidad is the size of the pixel destination; a file
// whose pixels would not fit it is refused.
struct GEDestinoImagen {
    uint8_t* pixels = nullptr;
    size_t capacidad = 0;
    uint8_t* paleta = nullptr;
    int32_t* ancho = nullptr;
    int32_t* alto = nullptr;
    int32_t* bits = nullptr;
};
int LeePCXMemoria(const uint8_t* datos, size_t tamano, const GEDestinoImagen& destino);
int LeeIFFMemoria(const uint8_t* datos, size_t tamano, const GEDestinoImagen& destino);
int LeeTGAMemoria(const uint8_t* datos, size_t tamano, const GEDestinoImagen& destino);
int LeeBMPMemoria(const uint8_t* datos, size_t tamano, const GEDestinoImagen& destino);
int LeeImagenMemoria(const uint8_t* datos, size_t tamano, const GEDestinoImagen& destino);

// Bytes of the pixel rows the readers write for an image (ancho × alto × bytes per pixel, one
// byte per pixel below 8 bits); 0 for a size that is not valid.
size_t TamanoPixelsImagen(int32_t ancho, int32_t alto, int32_t bits);

// Writes a 24-bit bottom-up BMP. Pixels are 32-bit (low three bytes), 24-bit, 16-bit 5:6:5 or
// 8-bit indices into paleta (three bytes per entry, in the order they are written: B, G, R).
// pitch <= 0 means ancho × bytes per pixel. Written to a temporary file that takes the name only
// when complete. 1 on success, 0 on failure.
int GrabaBMP(const char* ruta, const void* pixels, const uint8_t* paleta, int32_t ancho, int32_t alto, int32_t bits,
             int32_t pitch);
// The same into memory; false on invalid sizes.
bool GrabaBMPMemoria(std::vector<uint8_t>& salida, const void* pixels, const uint8_t* paleta, int32_t ancho,
                     int32_t alto, int32_t bits, int32_t pitch);

// The first "<carpeta>CP%06d.BMP" from 1 upwards for which existe() is false; 0 when all are taken.
int32_t BuscaNombreCaptura(const char* carpeta, bool (*existe)(const char* nombre), char* nombre, size_t tamano);
