// Shared by the font fuzz targets: a font of one format loaded from arbitrary bytes, then measured
// and drawn.
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEFuente.h"
#include "LibreriaGrafica/GESuperficie.h"

#include <cstdint>
#include <cstring>

template <class Fuente> int FuzzFuente(const uint8_t* datos, size_t tamano, bool dobleByte) {
    static GESuperficieMemoria* sup = [] {
        auto* s = new GESuperficieMemoria;
        s->CreaOffscreen(96, 48, 16, 0xF800, 0x07E0, 0x001F);
        return s;
    }();
    Fuente fuente;
    fuente.CargaDeMemoria(datos, tamano, dobleByte);
    // Texts over every byte value, with colour escapes, line feeds and double-byte pairs.
    char texto[300];
    for (int i = 0; i < 255; i++) texto[i] = char(i + 1);
    std::memcpy(texto + 255, "\t900A\nb\x88\x9F\t", 10);
    texto[265] = 0;
    GERectangulo r;
    fuente.GetAnchoTexto(texto);
    fuente.GetAltoTexto(texto);
    fuente.GetRectTexto(3, 30, texto, r);
    GEAreaDibujo area;
    area.Init(sup);
    for (ModoDibujo modo : {1u, 3u, 5u, 2u, 0x11u, 6u}) {
        area.DrawTexto(fuente, -5, 20, 0xFFFF, texto, modo);
        area.DrawTexto(fuente, 10, 40, 0x1234, texto + 60, modo);
    }
    return 0;
}
