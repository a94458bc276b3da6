// A view's composed background kept between frames: put again from its pixels while every input
// of its drawing is as when it was drawn, compared byte for byte.
#pragma once

#include "EngineGrafico/GEClaveBytes.h"

#include <cstdint>
#include <functional>
#include <vector>

class GEAreaDibujo;

class GEFondoGuardado {
public:
    // Writes every input of the drawing (what it reads and what it changes) at the end of a key.
    using FuncionClave = std::function<void(std::vector<uint8_t>&)>;
    using FuncionDibujo = std::function<void()>;

    // Draws the background into the area, or puts the kept pixels. A drawing is kept once it was
    // seen to change none of its inputs and its inputs were the same on the next frame; it is
    // then drawn over black and over white, and kept only when both give the same pixels (so
    // that it covers the whole area, whatever lay there before).
    void Dibuja(GEAreaDibujo& area, const FuncionClave& clave, const FuncionDibujo& dibuja);
    void Olvida();

    // Off: every frame drawn.
    bool activo = true;
    // Frames put from the kept pixels, and kept drawings made.
    int64_t puestos = 0;
    int64_t guardados = 0;

private:
    enum Estado { NADA, ESTABLE, GUARDADO, DEPENDIENTE };
    // The area's pixels from and into the kept buffer; false when the area is not a whole 16-bit
    // rectangle of its surface.
    bool Copia(GEAreaDibujo& area, std::vector<uint16_t>& pixeles, bool leer) const;
    bool Llena(GEAreaDibujo& area, uint16_t color) const;
    bool Iguales(GEAreaDibujo& area, const std::vector<uint16_t>& pixeles) const;
    void Guarda(GEAreaDibujo& area, const FuncionClave& clave, const FuncionDibujo& dibuja);
    void ClaveArea(const GEAreaDibujo& area, const FuncionClave& clave, std::vector<uint8_t>& out) const;

    Estado estado = NADA;
    std::vector<uint8_t> claveGuardada, claveNueva, claveDespues;
    std::vector<uint16_t> pixeles, previos;
};
