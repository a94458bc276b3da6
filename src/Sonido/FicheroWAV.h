// WAV files: RIFF PCM with an optional loop from a "smpl" chunk right after the sample data,
// read through the file manager and positioned within the sample data. Other chunks, before the
// format or between it and the data, are skipped.
#pragma once

#include <cstdint>
#include <string>

class Fichero;

// The format of a sound: rate, bits, channels, playable length and loop start in bytes.
struct FormatoSonido {
    int32_t frecuencia = 0;
    int32_t bits = 0;
    int32_t canales = 0;
    int32_t longitud = 0;
    int32_t inicioLoop = 0;
};

class FicheroWAV {
public:
    enum { OK = 0, NO_ABRE = 1, MAL_FORMADO = 2 };

    FicheroWAV() = default;
    ~FicheroWAV() { Cierra(); }
    FicheroWAV(FicheroWAV&& otro) noexcept;
    FicheroWAV& operator=(FicheroWAV&& otro) noexcept;
    FicheroWAV(const FicheroWAV&) = delete;
    FicheroWAV& operator=(const FicheroWAV&) = delete;

    // Opens NAME (".WAV" appended when missing) and leaves it at the first sample byte.
    // NO_ABRE when it cannot be opened; MAL_FORMADO, with GetError naming the file, when it is
    // not a PCM WAV we can play or its chunks or loop lie outside it.
    int Abre(const char* nombre, FormatoSonido& formato);
    // The same over a stream already open; the reader takes it and closes it.
    int AbreFichero(Fichero* fichero, const char* nombre, FormatoSonido& formato);
    // Reads from the current position, up to the end of the data chunk; the bytes read.
    int32_t Lee(void* buffer, int32_t bytes);
    // Positions at an offset within the sample data.
    void Busca(int32_t desplazamiento);
    int32_t GetPosicion();
    void Cierra();
    bool IsAbierto() const { return fichero_ != nullptr; }
    const std::string& GetError() const { return error_; }

    // The program's name of a WAV file: upper case, with ".WAV" appended when missing.
    static std::string NombreWAV(const char* nombre);

private:
    int Falla(const std::string& nombre, const char* motivo);

    Fichero* fichero_ = nullptr;
    int32_t inicioDatos_ = 0;
    // End of the data chunk: reading stops there.
    int32_t finDatos_ = 0;
    std::string error_;
};
