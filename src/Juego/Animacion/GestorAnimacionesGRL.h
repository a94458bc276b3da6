// The mission's GRL animations, read from structured-text files in DATA\ANIMS\ and kept by name.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class AnimacionGRL;
class GestorLibreriasGRL;
class GETransformacionColor;
class NodoMsb;

class GestorAnimacionesGRL {
public:
    explicit GestorAnimacionesGRL(GestorLibreriasGRL& librerias);
    ~GestorAnimacionesGRL();
    GestorAnimacionesGRL(const GestorAnimacionesGRL&) = delete;
    GestorAnimacionesGRL& operator=(const GestorAnimacionesGRL&) = delete;

    int Init();
    void Libera();
    void Vacia();
    // The animation loaded from that file name (case ignored), loading it when absent; null when
    // it cannot be loaded.
    AnimacionGRL* GetAnimacion(const char* nombre);
    AnimacionGRL* CargaAnimacion(const char* nombre);
    // Reads a root record into a; 0 when the animation loaded. t: the world's colour mode, or null.
    // On failure, motivo (when given) says why the record cannot be used.
    int LeeAnimacion(const NodoMsb* raiz, AnimacionGRL& a, const GETransformacionColor* t,
                     const char** motivo = nullptr);

    int32_t GetNumAnimaciones() const { return int32_t(animaciones.size()); }
    bool IsIniciado() const { return iniciado != 0; }

private:
    GestorLibreriasGRL& librerias;
    uint8_t iniciado = 0;
    // Walked by index, so an animation added during a walk is kept.
    std::vector<std::unique_ptr<AnimacionGRL>> animaciones;
};
