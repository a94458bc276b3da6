// The binocular or rifle-scope picture drawn over a viewer: a library named after the type, its
// image of the same name, and for binoculars the application's two eyepiece lenses under it.
#pragma once

#include <cstdint>
#include <memory>

class GEAreaDibujo;
class GEBitmap;
class GEEfectoCuadrado;
class GELibreriaGrafica;

class OverlayVisorOptico {
public:
    enum : int32_t { NINGUNO = 0, PRISMATICOS = 1, MIRILLA = 2 };

    OverlayVisorOptico();
    ~OverlayVisorOptico();
    OverlayVisorOptico(const OverlayVisorOptico&) = delete;
    OverlayVisorOptico& operator=(const OverlayVisorOptico&) = delete;

    // Drops a loaded library and starts valid with type 0.
    void Init();
    void Clear();
    void Free();
    // 1 PRISMATICOS, 2 MIRILLA: DATA\INTERFAZ\<name>.GRL and its image of that name (none when the
    // library is missing); any other type leaves nothing loaded.
    void SetTipo(int32_t t);
    void Draw(GEAreaDibujo& area);

    // The binocular lens the type 1 draws twice; null draws none. The application sets it.
    static GEEfectoCuadrado* s_Lente;

    uint8_t activo = 0;
    std::unique_ptr<GELibreriaGrafica> libreria;
    GEBitmap* imagen = nullptr;
    int32_t tipo = NINGUNO;
};
