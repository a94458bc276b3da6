// The sound data manager: the keys of SONIDOS.LIS, their WAV variants loaded on first use, and
// the choice of a variant for each play.
#pragma once

#include "utils/Aleatorio.h"
#include "utils/ClaveCuatro.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A four-character key, first character in the most significant byte.
constexpr int32_t ClaveSonido(const char (&c)[5]) { return ClaveCuatro(c); }

// Sound records in existence (zeroed by the sound device's Init).
extern int32_t g_NumSonidosCargados;

// One loaded WAV file.
struct SonidoCargado {
    SonidoCargado() { g_NumSonidosCargados++; }
    ~SonidoCargado() { g_NumSonidosCargados--; }
    SonidoCargado(const SonidoCargado&) = delete;
    SonidoCargado& operator=(const SonidoCargado&) = delete;

    int32_t frecuencia = 0;
    int32_t bits = 0;
    int32_t canales = 0;
    int32_t longitud = 0;   // bytes to play
    int32_t inicioLoop = 0; // 0 when the file has no loop
    int32_t clave = 0;
    std::vector<uint8_t> muestras;
};

struct EntradaListaSonidos {
    int32_t clave = 0;
    int32_t numVariantes = 0; // 0 while not loaded
    std::vector<std::unique_ptr<SonidoCargado>> variantes;
    std::vector<std::string> nombres;
    int32_t ultima = -1;
};

class GestorDatosSonido {
public:
    static constexpr int kNumListas = 16;
    static constexpr size_t kLongitudNombre = 35;

    GestorDatosSonido() = default;
    ~GestorDatosSonido() { Libera(); }

    // Reads SONIDOS.LIS of the effects folder; 1 when it cannot be read.
    int Init(const char* carpetaEfectos, const char* carpetaStreams);
    void Libera();

    // A variant of the key, loading its files the first time; null when there is none.
    SonidoCargado* GetSonido(int32_t clave);
    void Precarga(int32_t clave);
    // The key's first recording, loading its files the first time but choosing no variant; null
    // when it has none.
    const SonidoCargado* GetPrimeraVariante(int32_t clave);
    // Frees every loaded variant; the keys and names stay.
    void DescargaSonidos();
    // The key's first file name; empty when the key is not registered or has none.
    const char* GetNombreFichero(int32_t clave) const;

    bool IsInicializado() const { return inicializado_; }
    const char* GetCarpetaEfectos() const { return carpetaEfectos_.c_str(); }
    const char* GetCarpetaStreams() const { return carpetaStreams_.c_str(); }
    int32_t GetNumCargados() const { return numCargados_; }
    int32_t GetNumRegistrados() const { return numRegistrados_; }
    const EntradaListaSonidos* GetEntrada(int32_t clave) const;

    static int Cubeta(int32_t clave) {
        uint32_t k = uint32_t(clave);
        return int((k + (k >> 8) + (k >> 16) + (k >> 24)) & 15);
    }
    // Registers the entries of a list text (the scan of SONIDOS.LIS).
    void AnalizaLista(const char* texto);
    // The developer page: the counts and folders; with lista, each loaded sound with its variants.
    std::vector<std::string> GetLineasEstado(bool lista) const;

private:
    EntradaListaSonidos* Busca(int32_t clave);
    void Carga(EntradaListaSonidos& e);

    std::vector<std::unique_ptr<EntradaListaSonidos>> listas_[kNumListas];
    std::string carpetaEfectos_;
    std::string carpetaStreams_;
    int32_t numCargados_ = 0;
    int32_t numRegistrados_ = 0;
    Aleatorio aleatorio_;
    bool inicializado_ = false;
};

extern GestorDatosSonido* g_GestorDatosSonido;
