// Shared by the image reader fuzz targets: the header pass, then the full read into buffers of
// the size the header gave.
#pragma once

#include "LibreriaGrafica/ImagenesFichero.h"

#include <cstdint>
#include <vector>

template <class Lector> int FuzzLectorImagen(Lector lee, const uint8_t* datos, size_t tamano) {
    int32_t ancho = 0, alto = 0, bits = 0;
    GEDestinoImagen d;
    d.ancho = &ancho;
    d.alto = &alto;
    d.bits = &bits;
    if (!lee(datos, tamano, d)) return 0;
    size_t t = TamanoPixelsImagen(ancho, alto, bits);
    if (t == 0 || t > (size_t(1) << 24)) return 0;
    std::vector<uint8_t> pixels(t), paleta(768);
    d.pixels = pixels.data();
    d.capacidad = t;
    d.paleta = paleta.data();
    lee(datos, tamano, d);
    return 0;
}
