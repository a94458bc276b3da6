// Viewpoints.
#include "EngineGrafico/GEPuntoVista.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEImagenFondo.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "utils/Memoria.h"

#include <new>

void GEPuntoVista::Init(GEEscena* e, int i) {
    // The object can be set up again for another scene, so the old masks go first; the two
    // pictures are kept.
    LiberaMascaras();
    escena = e;
    indice = i;
    flags = 0;
    giro = 0;
    inclinacion = ANGULO_90;
    offsetX = offsetY = 0.0f;
    // Marks the last viewpoint of a scene whose valorFichero is not 0: with numPuntosVista 5, that
    // is i 4.
    especial = e && e->valorFichero != 0 && uint32_t(i) + 1 == e->numPuntosVista ? 1 : 0;
}

void GEPuntoVista::SetAngulos(uint32_t g, uint32_t inc, const Vec2& offset) {
    giro = g;
    inclinacion = inc;
    offsetX = offset.x;
    offsetY = offset.y;
}

// Either size may be 0, which succeeds and leaves that pointer null.
int GEPuntoVista::CreaMascaras(uint32_t n, uint32_t tamano) {
    LiberaMascaras();
    if (n > 0) {
        grupos = new (std::nothrow) GEConjuntoMascaras[n];
        if (!grupos) return 1;
        numGrupos = n;
    }
    // Done in 64 bits so that adding 3 cannot wrap: 5 becomes 8, and 0xFFFFFFFF becomes
    // 0x100000000, which the test below refuses.
    uint64_t redondeado = (uint64_t(tamano) + 3) & ~uint64_t(3);
    if (redondeado > UINT32_MAX) {
        LiberaMascaras();
        return 1;
    }
    if (redondeado > 0) {
        datosMascaras = static_cast<uint8_t*>(AllocMemoria(size_t(redondeado)));
        if (!datosMascaras) {
            LiberaMascaras();
            return 1;
        }
        tamanoDatosMascaras = uint32_t(redondeado);
    }
    return 0;
}

void GEPuntoVista::LiberaMascaras() {
    // The groups first: band masks point into the data buffer.
    delete[] grupos;
    grupos = nullptr;
    numGrupos = 0;
    FreeMemoria(datosMascaras);
    datosMascaras = nullptr;
    tamanoDatosMascaras = 0;
    // Only the mask flag goes; the others, FLAG_LISTO among them, survive until Init or Libera.
    flags &= ~uint32_t(FLAG_MASCARAS);
}

void GEPuntoVista::Libera() {
    LiberaMascaras();
    delete imagenPaleta;
    imagenPaleta = nullptr;
    delete imagenRLE;
    imagenRLE = nullptr;
    flags = 0;
}
