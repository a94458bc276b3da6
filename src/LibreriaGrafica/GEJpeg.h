// JPEG images decoded with libjpeg from the program's own streams, into 16-bit 5:6:5 pixels or
// into 8-bit indices of a given palette.
#pragma once

#include <cstdint>
#include <string>

class Fichero;
class GEPaleta;

// One decoding request.
class GEPeticionJPEG {
public:
    enum { OPCION_SIN_DITHER = 2 };
    virtual ~GEPeticionJPEG() = default;
    // Reads from the stream; the bytes read.
    virtual int32_t Lee(void* buffer, int32_t tamano);

    int32_t ancho = 0;
    int32_t alto = 0; // in: rows to decode (negative: stored bottom-up); out: image height
    GEPaleta* paleta = nullptr;
    int32_t numColores = 0;
    void* pixels = nullptr; // null asks only for the header
    int32_t opciones = 0;
    Fichero* fichero = nullptr;
    // libjpeg's own words for the first fault or warning of the pass; empty when there was none.
    char motivo[200] = {};
};

// One pass of libjpeg over the stream: 1 on success, 0 when the data cannot be decoded.
int DecodificaJPEG(GEPeticionJPEG& peticion);

// Decodes a file opened through the file manager; the block (AllocMemoria) belongs to the
// caller. Null when the file cannot be opened or decoded; a file that does not decode, or
// decodes with a warning (cut short), is reported with its name and libjpeg's reason.
void* CargaJPEG(const char* nombre, int32_t* ancho, int32_t* alto, GEPaleta* paleta);
// The same over an open stream, from its start. maxPixels limits ancho × alto (0: no limit).
// motivo, when given, receives libjpeg's reason for a failure or a warning (else it is emptied).
void* CargaJPEGStream(Fichero* fichero, int32_t* ancho, int32_t* alto, GEPaleta* paleta, int64_t maxPixels = 0,
                      std::string* motivo = nullptr);

class GEImagenJPEG {
public:
    GEImagenJPEG() = default;
    ~GEImagenJPEG() { Libera(); }
    GEImagenJPEG(const GEImagenJPEG&) = delete;
    GEImagenJPEG& operator=(const GEImagenJPEG&) = delete;

    // 0 when an image was decoded; 1 otherwise (and not loaded).
    int Carga(const char* nombre, GEPaleta* paleta);
    void Libera();

    bool cargada = false;
    void* pixels = nullptr;
    int32_t ancho = 0;
    int32_t alto = 0;
    GEPaleta* paleta = nullptr;
};
