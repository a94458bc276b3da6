// The allied characters' looks (clothes, headgear, build) and their 2D portraits: the face
// pictures of the face buttons, the pad's face cells and the selection portraits.
#pragma once

#include "ConstructorDatos/EscritorGrl.h"

#include <array>
#include <cstddef>
#include <cstdint>

enum class Tocado { Boina, Gorra, Casco, Pelo, Capucha, Orejas };

struct AspectoAliado {
    const char* nombre;
    std::array<uint8_t, 3> piel, ropa, tocado;
    Tocado forma;
    float anchura;         // of the body, 1 the enemy soldier's
    const char* cara;      // the face element and face sequence, "CARA" and a name
    const char* retrato;   // the 2D face picture of its face button
    const char* seleccion; // its selection portrait, also the 2D face of its face sequence
};

// The ten squad members of the demo; the last is the dog, whose ears are its headgear.
extern const AspectoAliado kAspectosAliados[10];
constexpr size_t kNumAspectosAliados = 10;
const AspectoAliado* FindAspectoAliado(const char* nombre);

// The portraits' palette: transparent, background, frame, ink, then each member's skin, clothes
// and headgear.
PaletaGrl PaletaRetratos(const char* nombre);
// A member's face on a framed background, ancho × alto, in PaletaRetratos's indices (the caller
// sets the image's palette).
ImagenGrl RetratoAliado(const char* nombreImagen, const AspectoAliado& a, int32_t ancho, int32_t alto);
