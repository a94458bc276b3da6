// A model's named animations: frame counts, loop and bounce flags and the links to the animation
// that follows at either end.
#pragma once

#include <cstdint>
#include <vector>

struct EntradaAnimacion {
    enum : uint32_t { FLAG_BUCLE = 1, FLAG_REBOTE = 2 };

    char nombre[32] = {};
    int32_t siguiente = -1; // forward past the last frame
    int32_t anterior = -1;  // backward past frame 0
    uint32_t numFrames = 0;
    uint32_t flags = 0;
    uint32_t datos[3] = {};
};

class GETablaAnimaciones {
public:
    void Crea(uint32_t n);
    void Libera() { entradas.clear(); }
    int32_t Find(const char* nombre) const;
    EntradaAnimacion* FindEntrada(const char* nombre);
    bool SetSiguiente(uint32_t i, uint32_t j);
    bool SetAnterior(uint32_t i, uint32_t j);
    bool SetBucle(uint32_t i, bool on);
    bool SetSiguientePorNombre(const char* a, const char* b);
    bool SetAnteriorPorNombre(const char* a, const char* b);
    bool SetBuclePorNombre(const char* a, bool on);

    uint32_t GetNumero() const { return uint32_t(entradas.size()); }
    EntradaAnimacion* GetEntrada(uint32_t i) { return i < entradas.size() ? &entradas[i] : nullptr; }
    const EntradaAnimacion* GetEntrada(uint32_t i) const { return i < entradas.size() ? &entradas[i] : nullptr; }
    // Index of an entry of this table.
    uint32_t IndiceDe(const EntradaAnimacion* e) const { return uint32_t(e - entradas.data()); }

private:
    std::vector<EntradaAnimacion> entradas;
};
