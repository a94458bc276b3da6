// What representations and model instances ask of a 3D model's shared data, and where they get it:
// the world's model library serves this interface (set at start-up through SetFuenteModelos).
#pragma once

#include <cstdint>

class GEAnimacion3d;

class ModeloAnimacion {
public:
    virtual ~ModeloAnimacion() = default;
    // Skeleton bone, named geometry and material indices by name (case ignored); -1 when none.
    virtual int32_t FindHueso(const char* nombre) const = 0;
    virtual int32_t FindHuesoNombre(const char* nombre) const = 0;
    virtual int32_t FindMaterial(const char* nombre) const = 0;
    virtual int32_t GetNumMateriales() const = 0;
    // The skeleton's bone count; -1 when unknown.
    virtual int32_t GetNumHuesos() const { return -1; }
    // The animation table: index by name (case ignored), count and frame counts.
    virtual int32_t FindAnimacion(const char* nombre) const = 0;
    virtual int32_t GetNumAnimaciones() const = 0;
    virtual int32_t GetNumFrames(int32_t animacion) const = 0;
    virtual const char* GetNombreAnimacion(int32_t) const { return nullptr; }
    // Looping and chaining of an animation entry; shared by every user of the model.
    virtual void SetCiclica(int32_t animacion, bool ciclica) = 0;
    virtual void SetSiguiente(int32_t animacion, int32_t siguiente) = 0;
};

// A model's animation controller: the playback and the look properties of one instance.
class ControladorModelo {
public:
    virtual ~ControladorModelo() = default;
    virtual void SetGeometria(int32_t geometria) = 0;
    virtual void SetGeometriaSombra(int32_t geometria) = 0;
    virtual void SetAlias(int32_t alias) = 0;
    virtual void SetFactorCorpulencia(float factor) = 0;
    // Nodes 0-31 in the first word, 32-63 in the second.
    virtual void SetMascaraVisible(uint32_t w0, uint32_t w1) = 0;
    virtual void SetDireccionSombra(uint32_t angulo, float elongacion) = 0;
    virtual void SetColorSombra(uint8_t r, uint8_t g, uint8_t b) = 0;
    virtual void SetParFloat(float a, float b) = 0;
    virtual void SetCaja(bool activa, const float esquinas[12]) = 0;
    // The world region the model is not drawn in: a point lies in it when it is on the negative
    // side of each of the n planes (a, b, c, d); n 0 draws it whole.
    virtual void SetCorte(const float (*)[4], uint32_t) {}
    virtual void SetResalte(bool activo, int32_t a, int32_t b, int32_t c, int32_t d) = 0;
    // Null (or n = 0) clears the remap; the table stays the caller's.
    virtual void SetRemapMateriales(const int32_t* tabla, int32_t n) = 0;
    virtual int32_t GetAnimacion() const = 0;
    virtual float GetTiempo() const = 0;
    virtual bool IsCiclica() const = 0;
    virtual void SetAnimacion(int32_t animacion, float tiempo, bool ciclica) = 0;

    // Playback. A start of -1 is the first frame forwards, the last backwards; 0, or 1 refused.
    virtual int Play(int32_t animacion, float inicio, bool) {
        SetAnimacion(animacion, inicio < 0.0f ? 0.0f : inicio, IsCiclica());
        return 0;
    }
    // Cross-fades from what plays over "ticks"; sincronizada carries the phase over.
    virtual int PlayTransicion(int32_t animacion, uint32_t, bool, float inicio, bool adelante) {
        return Play(animacion, inicio, adelante);
    }
    // Mixes two animations with a weight on the second.
    virtual int PlayMezcla(int32_t a, int32_t, float, float inicio, bool adelante) { return Play(a, inicio, adelante); }
    virtual void SetPesoMezcla(float) {}
    // One tick of a running transition's blend.
    virtual void PasoMezcla() {}
    // Moves the time by d through the end rules (loop, bounce, chain).
    virtual void AvanzaDelta(float d) { SetAnimacion(GetAnimacion(), GetTiempo() + d, IsCiclica()); }
    virtual void SetTiempo(float t) { SetAnimacion(GetAnimacion(), t, IsCiclica()); }
    // time = fraction x (frames - 1).
    virtual void SetFraccion(float) {}
    virtual bool IsAtras() const { return false; }
    // Frames of what the first channel plays; 0 without anything.
    virtual int32_t GetNumFramesActual() const { return 0; }
    // Poses an animation at a time without touching the playback and copies the model-space
    // position of each bone below n in the mask (bit i for bone i, 32 up in the second word) into
    // pos[i]; false when the model cannot be posed.
    virtual bool CalculaHuesos(int32_t, float, bool, const uint32_t[2], float (*)[3], int32_t) { return false; }
    // The pose the model drawable draws; null for a controller without one.
    virtual GEAnimacion3d* GetPose() { return nullptr; }
};

class FuenteModelos {
public:
    virtual ~FuenteModelos() = default;
    // The shared data of a model file, loaded on first use; null when it cannot be had.
    virtual ModeloAnimacion* GetDatos(const char* fichero, bool environment) = 0;
    // A new controller bound to the model file's data; null when none can be made.
    virtual ControladorModelo* CreaControlador(const char*) { return nullptr; }
    // Changes whenever the data handed out before is let go: whoever keeps a model asks again.
    virtual uint32_t GetSello() { return 0; }
};

// The source the representations use; null (no model for anyone) until one is set.
void SetFuenteModelos(FuenteModelos* fuente);
FuenteModelos* GetFuenteModelos();
