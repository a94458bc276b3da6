// The button pictures, drawn with boxes, discs and thick lines on a 32-pixel square.
#include "ConstructorDatos/IconosBotones.h"

#include "ConstructorDatos/DibujoGrl.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

enum Color : uint8_t { CLARO, OSCURO, ACERO, MADERA, ROJO, AZUL, VERDE, PIEL };

struct Lienzo {
    ImagenGrl& im;
    uint8_t base;

    void Px(int32_t x, int32_t y, Color c) {
        // The frame's outer pixel stays.
        if (x < 1 || y < 1 || x >= im.ancho - 1 || y >= im.alto - 1) return;
        im.indices[size_t(y) * size_t(im.ancho) + size_t(x)] = uint8_t(base + c);
    }
    // Pixels x0 <= x < x1, y0 <= y < y1.
    void Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Color c) {
        for (int32_t y = y0; y < y1; y++)
            for (int32_t x = x0; x < x1; x++) Px(x, y, c);
    }
    void Elipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, Color c) {
        for (int32_t y = cy - ry; y <= cy + ry; y++)
            for (int32_t x = cx - rx; x <= cx + rx; x++) {
                const int32_t dx = x - cx, dy = y - cy;
                if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry) Px(x, y, c);
            }
    }
    void Disco(int32_t cx, int32_t cy, int32_t r, Color c) { Elipse(cx, cy, r, r, c); }
    // A line "grosor" pixels square at each step.
    void Linea(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t grosor, Color c) {
        const int32_t n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int32_t i = 0; i <= n; i++) {
            const int32_t x = n ? x0 + (x1 - x0) * i / n : x0, y = n ? y0 + (y1 - y0) * i / n : y0;
            Rect(x - grosor / 2, y - grosor / 2, x - grosor / 2 + grosor, y - grosor / 2 + grosor, c);
        }
    }
    // A filled triangle pointing left (dir -1) or right (1), its tip at x, centred on cy.
    void Flecha(int32_t x, int32_t cy, int32_t largo, int32_t dir, Color c) {
        for (int32_t i = 0; i < largo; i++) Rect(x - dir * i, cy - i, x - dir * i + 1, cy + i + 1, c);
    }
    // A filled triangle pointing up (dir -1) or down (1), its tip at y, centred on cx.
    void FlechaVertical(int32_t cx, int32_t y, int32_t largo, int32_t dir, Color c) {
        for (int32_t i = 0; i < largo; i++) Rect(cx - i, y - dir * i, cx + i + 1, y - dir * i + 1, c);
    }
};

void Cuchillo(Lienzo& l) {
    l.Rect(4, 14, 11, 19, MADERA);
    l.Rect(5, 15, 7, 16, PIEL);
    l.Rect(11, 10, 13, 23, OSCURO);
    // The blade narrows to its point.
    for (int32_t x = 13; x < 29; x++) l.Rect(x, 13 + std::max(0, x - 23), x + 1, 18, ACERO);
    l.Rect(13, 13, 24, 14, CLARO);
}

void Pistola(Lienzo& l) {
    l.Rect(5, 9, 27, 14, ACERO);
    l.Rect(5, 9, 27, 10, CLARO);
    l.Rect(24, 7, 26, 9, OSCURO);
    // The grip leans back.
    for (int32_t y = 14; y < 26; y++) l.Rect(8 - (y - 14) / 4, y, 14 - (y - 14) / 4, y + 1, MADERA);
    l.Rect(14, 14, 19, 15, OSCURO);
    l.Rect(18, 14, 19, 19, OSCURO);
    l.Rect(14, 18, 19, 19, OSCURO);
}

void Ojo(Lienzo& l) {
    l.Elipse(16, 16, 13, 8, OSCURO);
    l.Elipse(16, 16, 12, 7, CLARO);
    l.Disco(16, 16, 5, AZUL);
    l.Disco(16, 16, 2, OSCURO);
    l.Rect(17, 13, 19, 15, CLARO);
}

void Mapa(Lienzo& l) {
    l.Rect(4, 7, 28, 26, CLARO);
    for (int32_t x : {11, 20}) l.Rect(x, 7, x + 1, 26, ACERO);
    // The sea along the bottom and a route marked in red.
    l.Rect(4, 21, 28, 26, AZUL);
    for (int32_t i = 0; i < 6; i++) l.Rect(7 + 3 * i, 17 - i, 9 + 3 * i, 19 - i, ROJO);
    l.Disco(24, 11, 2, ROJO);
}

void Camara(Lienzo& l) {
    l.Rect(9, 8, 15, 11, OSCURO);
    l.Rect(5, 11, 27, 25, OSCURO);
    l.Rect(6, 12, 26, 24, ACERO);
    l.Disco(16, 18, 5, OSCURO);
    l.Disco(16, 18, 3, AZUL);
    l.Rect(22, 13, 25, 15, CLARO);
}

void Cuaderno(Lienzo& l) {
    l.Rect(8, 5, 26, 28, OSCURO);
    l.Rect(9, 6, 25, 27, CLARO);
    for (int32_t y = 10; y < 26; y += 4) l.Rect(12, y, 23, y + 1, ACERO);
    for (int32_t y = 8; y < 27; y += 5) l.Rect(6, y, 10, y + 2, OSCURO);
}

void Interrogacion(Lienzo& l) {
    l.Disco(16, 16, 12, AZUL);
    EscribeTextoGrl(l.im, "?", uint8_t(l.base + CLARO), 2, 0, 0);
}

void Camino(Lienzo& l) {
    // Footprints going up and to the right, left and right in turn.
    const int32_t pasos[][2] = {{7, 25}, {13, 21}, {12, 15}, {18, 11}, {19, 6}};
    for (const auto& p : pasos) {
        l.Elipse(p[0], p[1], 2, 3, OSCURO);
        l.Px(p[0], p[1] + 4, OSCURO);
    }
    l.Disco(25, 6, 3, ROJO);
}

void Coleccionario(Lienzo& l) {
    for (int32_t k = 2; k >= 0; k--) {
        const int32_t d = 4 * k;
        l.Rect(6 + d, 5 + d, 21 + d, 22 + d, OSCURO);
        l.Rect(7 + d, 6 + d, 20 + d, 21 + d, k == 0 ? ROJO : CLARO);
    }
}

void Buzo(Lienzo& l, bool poner) {
    // A diving mask: the glass in its rubber frame, the strap behind.
    l.Rect(3, 13, 29, 16, OSCURO);
    l.Elipse(16, 15, 11, 8, OSCURO);
    l.Elipse(16, 15, 9, 6, AZUL);
    l.Rect(10, 11, 14, 13, CLARO);
    // On or off: a plus or a minus below it.
    l.Rect(11, 25, 21, 28, poner ? VERDE : ROJO);
    if (poner) l.Rect(14, 22, 18, 31, VERDE);
}

// A standing figure whose feet are at (x, y), "h" high.
void FiguraDePie(Lienzo& l, int32_t x, int32_t y, int32_t h) {
    const int32_t cabeza = std::max(2, h / 6);
    l.Disco(x, y - h + cabeza, cabeza, PIEL);
    l.Rect(x - h / 6, y - h + 2 * cabeza, x + h / 6 + 1, y - h / 3, VERDE);
    l.Rect(x - h / 6, y - h / 3, x - h / 6 + std::max(1, h / 8), y, OSCURO);
    l.Rect(x + h / 6 + 1 - std::max(1, h / 8), y - h / 3, x + h / 6 + 1, y, OSCURO);
}

// A figure lying on the ground along "largo" pixels from x, its body on the line y.
void FiguraTumbada(Lienzo& l, int32_t x, int32_t y, int32_t largo) {
    const int32_t cabeza = std::max(2, largo / 6);
    l.Disco(x + largo - cabeza, y - cabeza, cabeza, PIEL);
    l.Rect(x + largo / 3, y - 2 * cabeza + 1, x + largo - 2 * cabeza, y, VERDE);
    l.Rect(x, y - cabeza, x + largo / 3, y, OSCURO);
}

void Suelo(Lienzo& l, int32_t y) { l.Rect(3, y, 29, y + 2, MADERA); }

void Agacharse(Lienzo& l, bool varios) {
    Suelo(l, 26);
    if (varios) {
        FiguraTumbada(l, 4, 20, 14);
        FiguraTumbada(l, 13, 26, 14);
    } else {
        FiguraTumbada(l, 5, 26, 20);
    }
    l.FlechaVertical(23, 15, 5, 1, ROJO);
    l.Rect(22, 4, 25, 11, ROJO);
}

void Levantarse(Lienzo& l, bool varios) {
    Suelo(l, 27);
    if (varios) {
        FiguraDePie(l, 9, 27, 17);
        FiguraDePie(l, 17, 27, 17);
    } else {
        FiguraDePie(l, 12, 27, 22);
    }
    l.FlechaVertical(25, 5, 5, -1, VERDE);
    l.Rect(24, 9, 27, 17, VERDE);
}

void AgacharseLevantarse(Lienzo& l) {
    Suelo(l, 27);
    FiguraDePie(l, 8, 27, 18);
    FiguraTumbada(l, 14, 27, 14);
    // Both ways: an arrow up and an arrow down.
    l.FlechaVertical(22, 3, 4, -1, VERDE);
    l.Rect(21, 6, 24, 11, VERDE);
    l.FlechaVertical(27, 17, 4, 1, ROJO);
    l.Rect(26, 9, 29, 14, ROJO);
}

void LataComida(Lienzo& l) {
    l.Rect(9, 9, 24, 26, ACERO);
    l.Elipse(16, 9, 7, 3, CLARO);
    l.Elipse(16, 26, 7, 2, ACERO);
    l.Rect(9, 14, 24, 21, ROJO);
    l.Rect(12, 16, 21, 19, CLARO);
}

void Grabar(Lienzo& l) {
    l.Disco(16, 16, 9, OSCURO);
    l.Disco(16, 16, 7, ROJO);
}

void Insignia(Lienzo& l) {
    l.Disco(16, 16, 10, OSCURO);
    l.Disco(16, 16, 8, ROJO);
    l.Rect(9, 14, 24, 19, CLARO);
}

// The decoy's remote: a box with its button and aerial.
void MandoSenuelo(Lienzo& l) {
    l.Rect(11, 12, 22, 28, OSCURO);
    l.Disco(16, 20, 3, ROJO);
    l.Linea(19, 12, 24, 4, 1, ACERO);
}

void Reproducir(Lienzo& l) {
    l.Flecha(24, 16, 11, 1, VERDE);
    l.Rect(6, 5, 9, 28, OSCURO);
}

void Desplazar(Lienzo& l, int32_t dir) {
    // The arrow over its shadow.
    for (const auto& [d, c] : {std::pair{1, OSCURO}, std::pair{0, CLARO}}) {
        l.Flecha((dir < 0 ? 8 : 24) + d, 16 + d, 10, dir, c);
        l.Rect((dir < 0 ? 17 : 9) + d, 13 + d, (dir < 0 ? 25 : 15) + d, 20 + d, c);
    }
}

} // namespace

bool DibujaIconoBoton(ImagenGrl& im, const std::string& nombre, uint8_t base) {
    if (im.ancho < 32 || im.alto < 32 || im.indices.size() != size_t(im.ancho) * size_t(im.alto)) return false;
    Lienzo l{im, base};
    static const std::map<std::string, void (*)(Lienzo&)> kDibujos = {
        {"BCUCHILLO", Cuchillo},
        {"BPISTOLA", Pistola},
        {"BPONERBUZO", [](Lienzo& c) { Buzo(c, true); }},
        {"BQUITARBUZO", [](Lienzo& c) { Buzo(c, false); }},
        {"BOJO", Ojo},
        {"BMAPA", Mapa},
        {"BCAMARA", Camara},
        {"BCUADERNO", Cuaderno},
        {"BINTERROGA", Interrogacion},
        {"BCAMINO", Camino},
        {"BCOLECCIONARIO", Coleccionario},
        {"BSCROLLIZDA", [](Lienzo& c) { Desplazar(c, -1); }},
        {"BSCROLLDCHA", [](Lienzo& c) { Desplazar(c, 1); }},
        {"BINSIGNIA", Insignia},
        {"BSENUELOOFF", MandoSenuelo},
        {"IAGACHARSE", [](Lienzo& c) { Agacharse(c, false); }},
        {"ILEVANTARSE_NORMAL", [](Lienzo& c) { Levantarse(c, false); }},
        {"IAGACHARSEM", [](Lienzo& c) { Agacharse(c, true); }},
        {"ILEVANTARSEM", [](Lienzo& c) { Levantarse(c, true); }},
        {"IAGACHARSE_LEVANTARSE", AgacharseLevantarse},
        {"ILATA_COMIDA", LataComida},
        {"IRECBATCH", Grabar},
        {"IPLAYBATCH", Reproducir},
    };
    const auto d = kDibujos.find(nombre);
    if (d == kDibujos.end()) return false;
    d->second(l);
    return true;
}
