// The water of a scene: its water file (kept open so viewpoints can be read later), the 256 x 256
// water textures with their day and night palette rows, the surfaces of each viewpoint and the
// tick counter the surfaces use as their time.
#pragma once

#include "EngineGrafico/GESuperficieAgua.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Fichero;
class GEImagenFondoRLE;
class GETransformacionColor;
class StreamGrabacion;
struct Vec2;

class GEAgua {
public:
    static constexpr uint32_t kTamanoTextura = 256 * 256;
    static constexpr uint32_t kTickInicial = 0x1234;

    GEAgua() = default;
    ~GEAgua() { Cierra(); }
    GEAgua(const GEAgua&) = delete;
    GEAgua& operator=(const GEAgua&) = delete;

    // Closes any open file and opens this one: counts, offsets, textures and palettes. 0, or 1
    // with nothing kept.
    int Abre(const char* fichero);
    void Cierra();
    void Libera() { Cierra(); }
    bool IsAbierta() const { return fichero_ != nullptr; }
    // Reads viewpoint i's surfaces and attaches them to the picture (bound to the day palette).
    // The palettised picture of viewpoint 0 takes none. 0, or 1 on a bad section.
    int LeePuntoVista(uint32_t i, GEImagenFondoRLE* imagen);
    void LiberaPuntoVista(uint32_t i);
    // Every surface of the viewpoint named so (8 characters, case ignored) gets the flow.
    void SetFlujo(uint32_t puntoVista, const char* nombre, const Vec2& flujo);
    // Recomputes the night rows through the transformation.
    void SetTransformacion(GETransformacionColor* t);
    void RecalculaPaletas(GETransformacionColor* t) { SetTransformacion(t); }
    // The ripples of every viewpoint's surfaces as a saved game keeps them: the tick counter, the
    // viewpoint count, then per viewpoint its surface count and each surface's state. A load
    // passes over a viewpoint whose surfaces are not read now; counts that differ from the
    // water's own fail it.
    int SerializaEstado(int grabar, StreamGrabacion* s);
    // The per-tick step: nothing to do.
    void Avanza() {}
    void Update() { Avanza(); }

    uint32_t GetNumPuntosVista() const { return uint32_t(offsets_.size()); }
    uint32_t GetNumTexturas() const { return numTexturas_; }
    const uint8_t* GetTextura(uint32_t i) const {
        return i < numTexturas_ ? texturas_.data() + size_t(i) * kTamanoTextura : nullptr;
    }
    // Changes with every opening and closing: the textures and palettes are those of one series.
    uint64_t GetSerie() const { return serie_; }
    ListaAguaCompartida GetSuperficies(uint32_t i) const { return i < superficies_.size() ? superficies_[i] : nullptr; }

    // The name last asked for, opened or not.
    std::string nombre;
    uint32_t ticks = kTickInicial;
    std::unique_ptr<GEPaleta[]> paletas;

protected:
    // Opens the water file; null when it cannot be had.
    virtual Fichero* AbreFichero(const char* nombre);

private:
    Fichero* fichero_ = nullptr;
    std::vector<uint32_t> offsets_;
    std::vector<ListaAguaCompartida> superficies_;
    uint32_t numTexturas_ = 0;
    std::vector<uint8_t> texturas_;
    uint64_t serie_ = 0;
};
