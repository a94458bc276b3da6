// The animated head icons drawn over characters: 27 rows of frames from the game screen's
// graphic library, each advancing one frame every two ticks.
#pragma once

#include <cstdint>
#include <vector>

class GEBitmap;
class GestorLibreriasGraficas;

class TablaIconos {
public:
    static constexpr int32_t kNumFilas = 27;
    static constexpr int32_t kTicksPorFrame = 2;

    struct Fila {
        std::vector<GEBitmap*> frames; // null where the library lacks the image
        int32_t numFrames = 0;
        int32_t ticksPorFrame = kTicksPorFrame;
        int32_t ticks = 0;
        int32_t frame = 0;
        int32_t info = 0;
    };

    // Frees a loaded table, then fills every row from the library (null images without one). 0.
    int Load(GestorLibreriasGraficas* librerias);
    void Free();
    // One tick of every row.
    void Avanza();
    // The current image of a row; null outside rows 0..26 or without frames.
    GEBitmap* GetIcono(int32_t fila) const;
    // The row's data word; 0 outside the table.
    int32_t GetIconoInfo(int32_t fila) const;
    const Fila* GetFila(int32_t fila) const;
    bool IsCargada() const { return cargada != 0; }

    // The image name of frame "frame" of row "fila" into nombre; false past the row's frames.
    static bool GetNombreFrame(int32_t fila, int32_t frame, char* nombre, int32_t tamano);
    // The aim marker's image, shared by every sniper's marker; null when the library lacks it.
    // Load finds it by name; it may also be given.
    GEBitmap* GetPunteria() const { return punteria; }
    void SetPunteria(GEBitmap* imagen) { punteria = imagen; }
    static constexpr const char* kNombrePunteria = "Punteria";

private:
    uint8_t cargada = 0;
    Fila filas[kNumFilas];
    GEBitmap* punteria = nullptr;
};

// The running mission's table, owned by the game screen; null outside a mission.
inline TablaIconos* g_TablaIconosMision = nullptr;
