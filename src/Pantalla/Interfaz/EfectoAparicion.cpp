// The appearance effect of interface images.
#include "Pantalla/Interfaz/EfectoAparicion.h"

#include "EngineGrafico/GEBitmapRLE16.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GEPaleta.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Makes an interface image appear by adding a tinted, run-length copy of it to the drawing area.
// Avanza rebuilds that copy on each step through CreaImagen, and Dibuja draws the latest one. In
// estado 0 a colour front moves down the rows, in 1 the copy fades, and from 2 on the effect is
// over. Reset must come before Avanza, because Libera and the destructor delete the copy only
// while activo is set. A separate function passes noises to the world's noise manager.
uint16_t ColorAparicion = 0xFFFF;

namespace {

// The colour scaled per channel by w / 32.
uint16_t EscalaColor(uint16_t c, int32_t w) {
    // Red and blue are scaled in one multiplication: the gap green leaves between them holds the
    // bits blue gains, provided w stays within 0 to 32. For example, 0xFFFF with w = 16 gives
    // 0x780F here and 0x03E0 for green, together 0x7BEF.
    const uint32_t rb = ((uint32_t(c & 0xF81Fu) * uint32_t(w)) >> 5) & 0xF81Fu;
    const uint32_t g = ((uint32_t(c & 0x07E0u) * uint32_t(w)) >> 5) & 0x07E0u;
    return uint16_t(rb | g);
}

// Writes the low byte first, whatever the byte order of the machine.
void PonPixel(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}

} // namespace

EfectoAparicion::~EfectoAparicion() { Libera(); }

// Deletes the old copy only if activo says it is owned; otherwise the pointer is overwritten
// without being used.
int EfectoAparicion::Reset() {
    if (activo) delete imagen;
    imagen = nullptr;
    estado = 0;
    contador = 0;
    nivel = 32;
    activo = 1;
    return 0;
}

void EfectoAparicion::Libera() {
    if (!activo) return;
    delete imagen;
    imagen = nullptr;
    activo = 0;
}

// Re-encodes each row in repeating groups of four runs: class 0 is a clear count, and classes 1 to
// 3 are a count followed by pixels. A modo of -1 derives the weight from the row's distance to n;
// another value is the weight for the whole image. The caller owns the result, which is null for
// an unusable source or a failed creation.
GEBitmapRLE16* EfectoAparicion::CreaImagen(GEBitmapRLE* fuente, int32_t n, uint16_t color, int32_t modo) {
    if (!fuente || !fuente->bloque || fuente->ancho <= 0 || fuente->alto <= 0 || fuente->ancho > 0xFFFF) return nullptr;
    const uint16_t* paleta = fuente->paleta ? fuente->paleta->GetFila(0) : nullptr;
    const int32_t colores = paleta ? fuente->paleta->numColores : 0;
    const int32_t ancho = fuente->ancho, alto = fuente->alto;
    // The rows grow as they are read, so a row of any length fits.
    std::vector<uint8_t> filas;
    filas.reserve(size_t(alto) * (size_t(ancho) + 64) * 2);
    std::vector<uint32_t> offsets(static_cast<size_t>(alto));
    for (int32_t r = 0; r < alto; r++) {
        uint16_t tinte = color, medio = color;
        int32_t peso = modo;
        if (modo == -1) {
            // With n = 12, row 2 gets weight 10 and 22/32 of the colour, while rows from 12 down
            // get weight 0 and the full colour.
            peso = std::clamp(n - r, 0, 32);
            tinte = EscalaColor(color, 32 - peso);
            // Halves the three channels at once; the mask clears the bits that the shift pushes
            // into the neighbouring channel.
            medio = uint16_t((tinte >> 1) & 0x7BEF);
        }
        peso = std::clamp(peso, 0, 32);
        offsets[size_t(r)] = uint32_t(filas.size());
        int32_t pos = fuente->GetOffsetFila(r);
        // A bad row offset is treated as the end of the data, which makes the row clear.
        if (pos < 0 || pos > fuente->tamano) pos = fuente->tamano;
        int32_t col = 0, clase = 0;
        while (col < ancho) {
            int32_t cuenta = 0;
            if (pos < fuente->tamano) {
                cuenta = fuente->datos[pos++];
            } else if (clase == 0) {
                cuenta = ancho - col; // a short row ends clear
            }
            const int32_t leida = cuenta;
            // A count must fit in one byte and in the rest of the row. A clear row 600 wide
            // becomes counts 255, 255 and 90, with three zero counts after each to come back to
            // class 0.
            cuenta = std::min({cuenta, ancho - col, 255});
            filas.push_back(uint8_t(cuenta));
            if (clase != 0) {
                const uint16_t t = clase == 2 ? tinte : medio;
                for (int32_t k = 0; k < cuenta; k++) {
                    // Missing pixel bytes count as index 0, and an index beyond the palette gives
                    // colour 0, so damaged data causes no read outside either array.
                    const uint8_t indice = pos < fuente->tamano ? fuente->datos[pos++] : 0;
                    PonPixel(filas, MezclaAparicion(indice < colores ? paleta[indice] : 0, t, peso));
                }
                // Steps over the pixels cut from this run, without passing the end of the data.
                pos += std::min(leida - cuenta, fuente->tamano - std::min(pos, fuente->tamano));
            }
            col += cuenta;
            clase = (clase + 1) & 3;
        }
        // The runs the source gives past the width are skipped; the row closes its group.
        while (clase != 0) {
            filas.push_back(0);
            clase = (clase + 1) & 3;
        }
    }
    // Keeps the data plus four bytes per row within a 32-bit signed size before the cast below.
    if (filas.size() > size_t(INT32_MAX) - 4 * size_t(alto)) return nullptr;
    auto* copia = new GEBitmapRLE16;
    if (copia->Crea(ancho, alto, int32_t(filas.size())) != 0) {
        delete copia;
        return nullptr;
    }
    if (!filas.empty()) std::memcpy(copia->datos, filas.data(), filas.size());
    for (int32_t r = 0; r < alto; r++) copia->SetOffsetFila(r, offsets[size_t(r)]);
    copia->puntoX = fuente->puntoX;
    copia->puntoY = fuente->puntoY;
    return copia;
}

// Returns 0 while running and 1 once finished; a null source leaves the state alone. A height of
// 100 takes 20 sweep steps (n = 0 to 114) and then 9 fade steps (32 down to 0).
int EfectoAparicion::Avanza(GEBitmapRLE* fuente) {
    if (estado >= 2) return estado - 1;
    if (!fuente) return 0;
    delete imagen;
    imagen = nullptr;
    if (estado == 0) {
        imagen = CreaImagen(fuente, contador, ColorAparicion, -1);
        // Advances even when no copy could be made, so the effect still ends.
        contador += 6;
        if (contador >= fuente->alto + 16) estado = 1;
    } else {
        imagen = CreaImagen(fuente, 0, 0, nivel < 0 ? 0 : nivel);
        nivel -= 4;
        if (nivel <= -4) estado = 2;
    }
    return 0;
}

int EfectoAparicion::Dibuja(GEAreaDibujo& area, int32_t x, int32_t y, GEBitmapRLE* fuente) {
    if (estado >= 2) return 1;
    if (estado == 0 && !imagen) return 0;
    // The source goes under the copy only early in the sweep: at height 100, while contador is
    // below 80. It must be drawn first, since the copy is added on top.
    if (estado == 0 && fuente && contador < fuente->alto - 20) area.DrawBitmap(x, y, fuente, 0, nullptr, DIBUJO_NORMAL);
    if (imagen) area.DrawBitmapZoom(float(x), float(y), 1.0f, imagen, 0, nullptr, DIBUJO_SUMA, 32);
    return 0;
}

// Returns false when there is no world or no noise manager, so it can be called before a world
// exists.
bool AddRuidoCompletoMundo(int32_t clase, float radio, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente,
                           int32_t duracion) {
    GestorRuidos* ruidos = g_Mundo ? g_Mundo->GetGestorRuidos() : nullptr;
    return ruidos && ruidos->AddRuidoCompleto(clase, radio, pos, poligono, fuente, duracion);
}
