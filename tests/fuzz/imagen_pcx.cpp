// Fuzz target: the PCX reader over arbitrary bytes.
#include "LibreriaGrafica/ImagenesFichero.h"

#include <cstdint>
#include <vector>

// Calls the PCX reader twice: first for the dimensions alone, then with pixel and palette buffers
// sized from what it reported.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    int32_t ancho = 0, alto = 0, bits = 0;
    GEDestinoImagen d;
    d.ancho = &ancho;
    d.alto = &alto;
    d.bits = &bits;
    if (!LeePCXMemoria(datos, tamano, d)) return 0;
    size_t t = TamanoPixelsImagen(ancho, alto, bits);
    // A size of 0 or above 16777216 bytes ends the run before the buffers are allocated.
    if (t == 0 || t > (size_t(1) << 24)) return 0;
    std::vector<uint8_t> pixels(t), paleta(768);
    d.pixels = pixels.data();
    d.capacidad = t;
    d.paleta = paleta.data();
    LeePCXMemoria(datos, tamano, d);
    return 0;
}
