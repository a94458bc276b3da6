// The process-wide blend weights.
#include "LibreriaGrafica/PixelesRGB565.h"

int32_t AlfaSpan = 32;
int32_t AlfaSpanInverso = 0;

// The clamp keeps both weights between 0 and 32: alfa 40 stores 32 and 0.
void SetAlfaSpan(int32_t alfa) {
    if (alfa < 0) alfa = 0;
    if (alfa > 32) alfa = 32;
    AlfaSpan = alfa;
    AlfaSpanInverso = 32 - alfa;
}
