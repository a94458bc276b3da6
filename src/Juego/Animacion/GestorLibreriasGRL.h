// The mission's cache of GRL libraries from DATA\ANIMS\GRL\, shared by the GRL animations, the
// scenery and the engine; saved as its list of paths and loaded again from them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class GELibreriaGrafica;
class StreamGrabacion;

// True when a name read from data can be joined to a data folder: not empty, bounded, no "..",
// not absolute and no drive.
bool IsNombreDatosValido(const char* nombre, size_t maximo);

class GestorLibreriasGRL {
public:
    static constexpr int32_t kTamanoRuta = 256;
    static constexpr const char* kCarpeta = "DATA\\ANIMS\\GRL\\";

    GestorLibreriasGRL();
    ~GestorLibreriasGRL();
    GestorLibreriasGRL(const GestorLibreriasGRL&) = delete;
    GestorLibreriasGRL& operator=(const GestorLibreriasGRL&) = delete;

    int Init();
    void Libera();
    // The library of DATA\ANIMS\GRL\ + name (paths compare with case); null when it cannot load.
    GELibreriaGrafica* GetLibreria(const char* nombre);
    // Loads every entry's library again from its path; an entry whose file fails keeps none.
    void Recarga();
    // Initialised flag, count and the 256-character paths; a load makes the entries again without
    // libraries, for Recarga to load.
    int Serializa(int grabar, StreamGrabacion* s);
    // Takes another cache's paths in its order; a library already loaded under a path is kept,
    // and so are loaded libraries the other does not list (after its paths).
    void CopiaRutas(const GestorLibreriasGRL& o);
    // Loads the library of every entry that has none; loaded ones are left as they are.
    void CargaFaltantes();

    bool IsIniciado() const { return iniciado != 0; }
    int32_t GetNumEntradas() const { return int32_t(entradas.size()); }
    const char* GetRuta(int32_t i) const;

private:
    struct Entrada {
        char ruta[kTamanoRuta] = {};
        std::unique_ptr<GELibreriaGrafica> libreria;
    };
    void Vacia();

    uint8_t iniciado = 0;
    // Walked by index, so an entry added during a walk is kept.
    std::vector<std::unique_ptr<Entrada>> entradas;
};
