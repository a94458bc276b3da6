// What representations and model instances ask of a 3D model's shared data, and where they get it:
// the world's model library serves this interface (set at start-up through SetFuenteModelos).
#pragma once

#include <cstdint>

class ModeloAnimacion {
public:
    virtual ~ModeloAnimacion() = default;
    // Skeleton bone, named geometry and material indices by name (case ignored); -1 when none.
    virtual int32_t FindHueso(const char* nombre) const = 0;
    virtual int32_t FindHuesoNombre(const char* nombre) const = 0;
    virtual int32_t FindMaterial(const char* nombre) const = 0;
    virtual int32_t GetNumMateriales() const = 0;
    // The animation table: index by name (case ignored), count and frame counts.
    virtual int32_t FindAnimacion(const char* nombre) const = 0;
    virtual int32_t GetNumAnimaciones() const = 0;
    virtual int32_t GetNumFrames(int32_t animacion) const = 0;
    // Looping and chaining of an animation entry; shared by every user of the model.
    virtual void SetCiclica(int32_t animacion, bool ciclica) = 0;
    virtual void SetSiguiente(int32_t animacion, int32_t siguiente) = 0;
};

class FuenteModelos {
public:
    virtual ~FuenteModelos() = default;
    // The shared data of a model file, loaded on first use; null when it cannot be had.
    virtual ModeloAnimacion* GetDatos(const char* fichero, bool environment) = 0;
};

// The source the representations use; null (no model for anyone) until one is set.
void SetFuenteModelos(FuenteModelos* fuente);
FuenteModelos* GetFuenteModelos();
