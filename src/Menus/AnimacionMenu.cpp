// The animated menu model's frame stepper, sheet capture and sheet tint.
#include "Menus/AnimacionMenu.h"

#include "EngineGrafico/Animacion/GEAnimacion3d.h"
#include "LibreriaGrafica/GETransformacionColor.h"

#include <algorithm>
#include <cmath>

float AnimacionMenu::Avanza(GECanalAnimacion3d& canal, float paso) {
    canal.frame = canal.IsAtras() ? canal.frame - paso : canal.frame + paso;
    canal.Resuelve();
    return canal.frame;
}

bool AnimacionMenu::IsFin(const GECanalAnimacion3d& canal) {
    const float ultimo = canal.entrada ? float(canal.entrada->numFrames) - 1.0f : -1.0f;
    // The integer part, rounded toward zero, compared as a float: no cast of an unbounded frame.
    return std::trunc(canal.frame) == ultimo;
}

void AnimacionMenu::CapturaEnHoja(const uint16_t* pixeles, int32_t ancho, int32_t alto, int32_t pasoFila,
                                  uint8_t* hoja) {
    if (!pixeles || !hoja || ancho < 3 || alto < 2 || pasoFila < ancho) return;
    const int32_t anchoReducido = ancho / 3, altoReducido = alto / 2;
    const int32_t fila0 = (kLadoHoja - altoReducido) / 2;
    const int32_t columna0 = (kLadoHoja - anchoReducido) / 2 + 1;
    // Only the reduced pixels that land on the sheet are computed.
    const int32_t yDesde = std::max(0, -fila0), yHasta = std::min(altoReducido, kLadoHoja - fila0);
    const int32_t xDesde = std::max(0, -columna0), xHasta = std::min(anchoReducido, kLadoHoja - columna0);
    for (int32_t y = yDesde; y < yHasta; y++) {
        uint8_t* destino = hoja + size_t(fila0 + y) * kLadoHoja + size_t(columna0);
        for (int32_t x = xDesde; x < xHasta; x++) {
            int32_t suma = 0;
            for (int32_t j = 0; j < 2; j++) {
                const uint16_t* p = pixeles + size_t(2 * y + j) * size_t(pasoFila) + size_t(3 * x);
                for (int32_t i = 0; i < 3; i++)
                    suma += ((p[i] >> 11) << 3) + (((p[i] >> 5) & 0x3F) << 2) + ((p[i] & 0x1F) << 3);
            }
            destino[x] = uint8_t(suma / 18);
        }
    }
}

bool AnimacionMenu::CreaTintaHoja(GETransformacionColor& tinta) {
    static constexpr uint8_t kEntradas[5] = {0, 64, 128, 192, 255};
    static constexpr struct {
        uint8_t canales;
        uint8_t salidas[5];
    } kCurvas[4] = {
        {1, {36, 86, 138, 186, 238}},
        {2, {0, 49, 106, 178, 255}},
        {4, {0, 23, 67, 144, 244}},
        {7, {6, 73, 144, 202, 244}},
    };
    if (!tinta.Crea(4, GETransformacionColor::TIPO_GRIS_CURVAS)) return false;
    for (int32_t c = 0; c < 4; c++) {
        GEGradiente* g = tinta.GetCurva(c);
        if (!g) return false;
        g->canales = kCurvas[c].canales;
        g->numPuntos = 5;
        for (int32_t k = 0; k < 5; k++) {
            g->puntos[k][0] = kEntradas[k];
            g->puntos[k][1] = kCurvas[c].salidas[k];
        }
    }
    return true;
}
