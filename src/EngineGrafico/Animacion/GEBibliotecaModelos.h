// The model library: each model file is loaded once and its data shared by every instance that
// draws it; names hash into 16 buckets by their exact bytes and match inside one ignoring case.
#pragma once

#include "EngineGrafico/Animacion/GEAnimacion3d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What GetConjuntoAnimaciones hands out: a channel on the set's table, then the table.
struct ConjuntoAnimaciones {
    GECanalAnimacion3d canal;
    GETablaAnimaciones* tabla = nullptr;
};

class GEBibliotecaModelos {
public:
    static constexpr int kNumCubetas = 16;
    static constexpr size_t kMaxNombre = 35;
    static constexpr uint32_t kEntradasConjunto = 27;

    GEBibliotecaModelos() = default;
    virtual ~GEBibliotecaModelos() { GEBibliotecaModelos::Libera(); }
    GEBibliotecaModelos(const GEBibliotecaModelos&) = delete;
    GEBibliotecaModelos& operator=(const GEBibliotecaModelos&) = delete;

    int Init(const char* dirConjuntos, const char* dirModelos);
    virtual void Libera();
    bool IsIniciada() const { return iniciada != 0; }
    // Changes at every Init and Libera of any library: model data handed out under one value
    // may be gone under another.
    uint32_t GetGeneracion() const { return generacion; }

    // The shared data of a model file, loaded on the first request (loaded or not); null before
    // Init or for a name that cannot name a file of the models folder.
    GEDatosAnimacion3d* GetDatos(const char* nombre, uint8_t entorno);
    // A new animation state bound to the model's data; the caller owns it. Null as GetDatos.
    GEAnimacion3d* GetAnimacion(const char* nombre);

    void SetDirectorioTablas(const char* dir);
    void SetDirectorioModelos(const char* dir);
    const std::string& GetDirectorioTablas() const { return dirConjuntos_; }
    const std::string& GetDirectorioModelos() const { return dirModelos_; }

    // Finds or creates the named set (27 empty entries) and returns a new record on it (the
    // caller frees it after SueltaConjunto); null as GetDatos.
    ConjuntoAnimaciones* GetConjuntoAnimaciones(const char* nombre);
    static void SueltaConjunto(ConjuntoAnimaciones* c);

    // The bucket of a name: its bytes in pairs, the first added and the second xored in, then
    // the two nibbles of the low byte xored.
    static int Cubeta(const char* nombre);
    // A bare file name of at most 35 characters: no folder climbing, drive or absolute path.
    static bool NombreValido(const char* nombre);

    // Model entries in a bucket (tests and the developer overlay).
    size_t GetNumModelos(int cubeta) const;

private:
    struct EntradaModelo {
        char nombre[kMaxNombre + 1] = {};
        std::unique_ptr<GEDatosAnimacion3d> datos;
    };
    struct EntradaConjunto {
        char nombre[kMaxNombre + 1] = {};
        GETablaAnimaciones tabla;
        std::vector<PistasAnimacion> pistas;
    };

    EntradaModelo* Busca(const char* nombre, uint8_t entorno);

    std::vector<std::unique_ptr<EntradaConjunto>> conjuntos_[kNumCubetas];
    std::vector<std::unique_ptr<EntradaModelo>> modelos_[kNumCubetas];
    std::string dirConjuntos_, dirModelos_;
    uint8_t iniciada = 0;
    uint32_t generacion = 0;
};
