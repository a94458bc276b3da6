// The world cursor: an animated marker of fifteen images from DATA\INTERFAZ\CURMUNDO.GRL that the
// viewer manager places at a world point of a scenario's scene.
#pragma once

#include <cstdint>
#include <memory>

class GEBitmap;
class GEEscena;
class GELibreriaGrafica;
class GEObjeto3D;
class GEObjetoEfecto;

class GestorCursoresMundo {
public:
    static constexpr int32_t kNumImagenes = 15;

    GestorCursoresMundo();
    ~GestorCursoresMundo();
    GestorCursoresMundo(const GestorCursoresMundo&) = delete;
    GestorCursoresMundo& operator=(const GestorCursoresMundo&) = delete;

    // 0 on success (also without a scene for scenario 0), 1 when the library cannot be loaded.
    int Load();
    void Libera();
    // The marker shows only once placed: until then it would stand at the world's origin.
    void SetPosicion(int32_t escenario, float x, float y, float z);
    // Once per frame: each image stays two frames. The marker hides while a magnifier pointer is
    // shown.
    void Update(bool lupa = false);
    // The animation where that many updates from the load leave it, the marker hidden as by
    // Update: the screen draws it by its tick count, which a saved game keeps.
    void SigueEnVuelta(int32_t vueltas, bool lupa = false);
    void SetVisible(uint8_t v);

    int32_t GetFrame() const { return frame; }
    int32_t GetEscenario() const { return escenario; }
    bool IsColocado() const { return colocado != 0; }
    GEObjeto3D* GetObjeto() const { return objeto; }
    GEBitmap* GetImagenMostrada() const;
    GEBitmap* GetImagen(int32_t i) const { return i >= 0 && i < kNumImagenes ? imagenes[i] : nullptr; }

    uint8_t visible = 0;

private:
    void Oculta(bool lupa);
    void QuitaObjeto();

    GEObjeto3D* objeto = nullptr;
    GEObjetoEfecto* dibujable = nullptr; // part 0 of the scene object, owned by it
    GEBitmap* imagenes[kNumImagenes] = {};
    std::unique_ptr<GELibreriaGrafica> libreria;
    float posicion[3] = {};
    int32_t escenario = 0;
    int32_t frame = 0;
    int32_t ticks = 0;
    uint8_t cargado = 0;
    uint8_t colocado = 0;
};
