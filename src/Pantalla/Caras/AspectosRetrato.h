// Stand-in for the 3D head of a face sequence until the portrait panels are built: it loads the
// head model and its animation player, keeps the chosen aspect and "renders" a small blank image
// per draw, counting the draws.
#pragma once

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"

#include <cstdint>
#include <memory>

class GEBitmap;

// The face id of a face name: 0 for "", 1-11 for the known faces, 12 for any other text.
int32_t GetIdAspectoRetrato(const char* texto);

class AspectosRetrato {
public:
    AspectosRetrato();
    ~AspectosRetrato();
    AspectosRetrato(const AspectosRetrato&) = delete;
    AspectosRetrato& operator=(const AspectosRetrato&) = delete;

    // Loads the head model from the path; always 0.
    int Load(const char* ruta, const char* prefijo);
    void Libera();
    // Index of the model's animation of that name (case ignored, the last of equal names); -1.
    int32_t FindAnimacion(const char* nombre) const;
    bool SetAspecto(int32_t i);
    // Renders the head at its player's state into the current image.
    void Dibuja(float valor);
    // The current image; without conservar the caller owns it and the head forgets it.
    GEBitmap* TomaImagen(bool conservar);

    bool IsModeloCargado() const { return modelo.IsCargado(); }
    uint32_t GetNumAnimaciones() const { return modelo.GetNumAnimaciones(); }
    uint32_t GetNumFrames(uint32_t i) const;

    GEAnimacion3d reproductor;
    int32_t aspecto = -1;
    int32_t numDibujos = 0;
    float ultimoValor = 0.0f;

private:
    GEDatosAnimacion3d modelo;
    std::unique_ptr<GEBitmap> imagen;
};
