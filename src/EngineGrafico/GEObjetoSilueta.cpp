// Silhouettes: the outline encoder, the per-view images and their drawing.
#include "EngineGrafico/GEObjetoSilueta.h"

#include "EngineGrafico/GEDescriptorSilueta.h"
#include "EngineGrafico/GEReinicioObjeto.h"
#include "LibreriaGrafica/GEElementoGrafico.h"
#include "utils/ParametrosGlobales.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Mask 1 for the opaque pixels of one run-length row, into m[3 ..]; a row that leaves its coded
// bytes stops there.
void DecodificaFila(const GEBitmap& im, int32_t fila, int32_t bytesPixel, uint8_t* m) {
    // Rows are coded in groups of four counts: clear pixels, edge pixels, solid pixels, edge
    // pixels. Each count but the first is followed by its pixel data. Solid runs alone set the
    // mask, so soft edge pixels count as clear.
    const int32_t o = im.GetOffsetFila(fila);
    if (o < 0 || o > im.tamano || !im.datos) return;
    const uint8_t* d = im.datos;
    int64_t pos = o, x = 0;
    unsigned codigo = 0;
    while (x < im.ancho && pos < im.tamano) {
        const int64_t n = std::min<int64_t>(d[pos++], im.ancho - x);
        if (codigo == 2) std::fill(m + x, m + x + n, uint8_t(1));
        // The skip uses the raw count, not the clipped n, because the stream holds data for all
        // the coded pixels even when the run passes the row's width.
        if (codigo) pos += int64_t(d[pos - 1]) * bytesPixel;
        x += n;
        codigo = (codigo + 1) & 3u;
    }
}

// Pixels go into the byte stream low byte first.
void Pixel(std::vector<uint8_t>& s, uint16_t c) {
    s.push_back(uint8_t(c & 0xFF));
    s.push_back(uint8_t(c >> 8));
}

} // namespace

uint16_t GEObjetoSilueta::Oscurece(uint16_t c, int32_t n) {
    if (n <= 0) return c;
    // Clamping each channel at 0 stops a borrow from spilling into its neighbour. White lowered 31
    // steps gives red 0, green 63 - 62 = 1 and blue 0, that is 0x0020.
    const int64_t r = std::max<int64_t>(int64_t(c >> 11) - n, 0);
    const int64_t g = std::max<int64_t>(int64_t((c >> 5) & 63) - 2 * int64_t(n), 0);
    const int64_t b = std::max<int64_t>(int64_t(c & 31) - n, 0);
    return uint16_t((r << 11) | (g << 5) | b);
}

int GEObjetoSilueta::Init(int32_t t) {
    ReiniciaObjetoEngine(*this);
    tipoSilueta = t;
    modoDibujo = DIBUJO_SUMA;
    filaBanda = 0;
    nivel = 0;
    // With limite at -1, GetLimite answers 128 until CreaContorno has built an image.
    limite = -1;
    usaMascara = 0;
    tamanoCompleto = 0;
    alias = g_ParametrosGlobales && g_ParametrosGlobales->GetParametroBool("SILUETAS_CON_ALIAS", false) ? 1 : 0;
    for (auto& im : imagenes) im.reset();
    tipo = kTipo;
    enUso = true;
    return 0;
}

void GEObjetoSilueta::Libera() {
    // The enUso guard makes a repeated call harmless, which matters because the destructor calls
    // Libera too.
    if (!enUso) return;
    for (auto& im : imagenes) im.reset();
    enUso = false;
    GEObjetoEngine::Libera();
}

void GEObjetoSilueta::SetColor(uint8_t r, uint8_t g, uint8_t b) {
    // Keeps the top 5, 6 and 5 bits of the channels: (255, 128, 0) becomes 0xFC00.
    color = uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

void GEObjetoSilueta::PreparaVista(int slot, const VistaDibujo&, const Vec3* p, uint32_t, const ZoomPar* z, int32_t) {
    if (p) posicion = *p;
    if (z) {
        zoom = z->zoom;
        zoomInverso = z->inverso;
    }
    if (slot >= 0 && slot < NUM_HUECOS_VISTA) {
        extension[slot] = GERectangulo{};
        rectPantalla[slot] = GERectangulo{};
    }
    // Marks the stored outlines as stale. CreaContorno clears the mark when it succeeds, and
    // Dibuja drops the slot's image if the mark is still set. One flag serves all the slots.
    reconstruir = 1;
}

bool GEObjetoSilueta::Dibuja(GEAreaDibujo&, int slot, const VistaDibujo& vista, const Vec2*, int32_t a, int32_t) {
    if (slot < 0 || slot >= NUM_HUECOS_VISTA || !vista.proyeccion) return false;
    // This must run before tamanoCompleto, reconstruir and the image are read below, since an
    // outline built during the update changes all three.
    if (silueta) silueta->Actualiza(vista.proyeccion, slot, nullptr, false);
    Vec2 s;
    vista.proyeccion->Proyecta(s, posicion);
    // The detail level becomes a power-of-two enlargement, from 0 to 8. An outline built at full
    // size is not enlarged.
    const int32_t d = tamanoCompleto ? 0 : std::clamp<int32_t>(a, 0, 8);
    desplazamiento[slot] = d;
    if (reconstruir) imagenes[slot].reset();
    const GEBitmapRLE16* im = imagenes[slot].get();
    if (!im) {
        // A width of 0 is what makes DibujaMascara skip this slot.
        extension[slot].ancho = 0;
        return false;
    }
    // The reference point is enlarged with the image: with d = 1 and puntoX = 12, the left edge
    // lies 24 units left of the projected position.
    const float x0 = s.x - float(im->puntoX << d), y0 = s.y - float(im->puntoY << d);
    const float inv = zoomInverso != 0.0f ? zoomInverso : 1.0f;
    extension[slot] = GERectangulo{RedondeaAbajo(x0), RedondeaAbajo(y0), im->ancho << d, im->alto << d};
    // The size is truncated before the shift, so a width of 101 with inv = 2 and d = 1 gives 50 <<
    // 1 = 100.
    rectPantalla[slot] = GERectangulo{RedondeaAbajo(x0 / inv), RedondeaAbajo(y0 / inv),
                                      int32_t(float(im->ancho) / inv) << d, int32_t(float(im->alto) / inv) << d};
    flags |= FLAG_VISIBLE;
    return true;
}

void GEObjetoSilueta::DibujaMascara(GEAreaDibujo& area, int slot, const VistaDibujo& vista, const Vec2* origen,
                                    GEElementoGrafico* mascara) {
    // Placed and scaled as the view draws its background.
    const float Z = vista.escala > 0.0f ? vista.escala : zoom;
    if (slot < 0 || slot >= NUM_HUECOS_VISTA || !origen || extension[slot].ancho == 0) return;
    GEBitmapRLE16* im = imagenes[slot].get();
    if (!im) return;
    const int32_t d = desplazamiento[slot];
    const float zo = Z;
    // Adding the reference point back to the corner stored by Dibuja recovers the projected
    // position, rounded down, which is then moved to the view's origin and scaled.
    const float x = (float((im->puntoX << d) + extension[slot].x) - origen->x) * zo;
    const float y = (float((im->puntoY << d) + extension[slot].y) - origen->y) * zo;
    const float factor = float(1 << d) * zoomInverso * zo;
    // The value 32 and the mask pointer go together: without a drawable mask, or with usaMascara
    // at 0, both are left out.
    const bool conMascara = mascara && mascara->EsDibujable() && usaMascara;
    area.DrawBitmapZoom(x, y, factor, im, 0, nullptr, ModoDibujo(modoDibujo), conMascara ? 32 : 0,
                        conMascara ? mascara : nullptr, 0, Z);
}

uint16_t GEObjetoSilueta::ColorInicial(int32_t alto) const {
    // Level 31 gives the full colour and each level below it one step darker; levels above 31 give
    // 0.
    if (tipoSilueta == NIVEL) return nivel > 31 ? 0 : Oscurece(color, 31 - nivel);
    if (tipoSilueta == BANDA) {
        // n is how far the band has risen past the image's top. With alto = 10 and filaBanda = 15,
        // n is 3, and CreaContorno darkens once more at its first row, 4 rows below the band.
        // While the band is still inside the image the start is 0.
        const int64_t n = int64_t(filaBanda) - (int64_t(alto) + 2);
        return n >= 0 ? Oscurece(color, int32_t(std::min<int64_t>(n, 64))) : 0;
    }
    return 0;
}

// Walks the source's rows through a three-row window of masks, codes the clear pixels that touch
// solid ones as a run-length image, and stores it for the view. The result is 0 even when nothing
// was built, so look at GetImagen instead. After a failure reconstruir is left as it was, so a
// stale image is still dropped by Dibuja.
int GEObjetoSilueta::CreaContorno(int vista, const GEBitmap* fuente, bool de16, bool completo) {
    if (vista < 0 || vista >= NUM_HUECOS_VISTA || !fuente) return 0;
    tamanoCompleto = completo ? 1 : 0;
    const int32_t W = fuente->ancho, H = fuente->alto;
    if (W <= 0 || H <= 0 || W > 0x7FFF || H > 0x7FFF) return 0;
    const int32_t bytesPixel = de16 ? 2 : 1;
    const int32_t N = W + 5;
    // Source column x sits at index x + 3, leaving clear margins so that neighbour tests at both
    // edges stay inside the row or read as 0 through lee.
    const size_t largo = size_t(W) + 6;
    std::vector<uint8_t> filas[3] = {std::vector<uint8_t>(largo), std::vector<uint8_t>(largo),
                                     std::vector<uint8_t>(largo)};
    std::vector<uint8_t> datos;
    std::vector<uint32_t> offsets(size_t(H) + 2);
    uint16_t f = ColorInicial(H);
    const bool banda = tipoSilueta == BANDA;
    // Two extra rows give the outline room above and below the source.
    for (int32_t j = 0; j < H + 2; j++) {
        // The newest buffer takes source row j; A, C and B are rows j - 2, j - 1 and j.
        std::vector<uint8_t>& nueva = filas[j % 3];
        std::fill(nueva.begin(), nueva.end(), uint8_t(0));
        if (j < H) DecodificaFila(*fuente, j, bytesPixel, nueva.data() + 3);
        const uint8_t* A = filas[(j + 1) % 3].data();
        const uint8_t* C = filas[(j + 2) % 3].data();
        const uint8_t* B = nueva.data();
        auto lee = [&](const uint8_t* r, int32_t k) { return size_t(k) < largo ? r[k] : uint8_t(0); };
        auto vecinos = [&](int32_t k) { return lee(A, k + 2) || lee(C, k) || lee(C, k + 2) || lee(B, k + 2); };
        auto T = [&](int32_t k) { return lee(C, k + 1) == 0 && vecinos(k); };

        if (banda) {
            // i counts rows from the bottom. With H = 10 and filaBanda = 5, row 6 takes the full
            // colour and each row below it is one step darker; f must therefore survive from row
            // to row.
            const int32_t i = H + 1 - j;
            if (i == filaBanda)
                f = color;
            else if (i < filaBanda)
                f = Oscurece(f, 1);
        }
        // Halves each channel in one shift; the mask removes the bits that slid into the next
        // channel, so 0xFFFF gives 0x7BEF.
        const uint16_t g = uint16_t((f >> 1) & 0x7BEF);
        offsets[size_t(j)] = uint32_t(datos.size());

        // From here on, on tells whether position k - 1 belongs to the outline, while k is the
        // next position to test.
        bool on = T(0);
        int32_t k = 1, cubierto = 0;
        size_t ultimoGrupo = datos.size();
        while (k <= N) {
            ultimoGrupo = datos.size();
            int32_t salto = 0;
            if (!on) {
                // Counts fit one byte, so a longer gap continues in the next group, with an empty
                // run between them.
                while (k <= N && salto < 255) {
                    const bool t = T(k);
                    k++;
                    salto++;
                    if (t) {
                        on = true;
                        break;
                    }
                }
            }
            std::vector<uint8_t> grupo;
            int32_t cabeza = 0;
            // The half-tone pixel takes the place of the last skipped one, keeping the row's width
            // unchanged. A run continued from a full group has salto = 0 and so gets no such pixel
            // in its middle.
            if (alias && salto != 0 && k < N && on) {
                salto--;
                cabeza = 1;
            }
            grupo.push_back(uint8_t(salto));
            grupo.push_back(uint8_t(cabeza));
            if (cabeza) Pixel(grupo, g);
            const size_t posRacha = grupo.size();
            // Reserves the count's place, since the run's length is known once its pixels have
            // been written.
            grupo.push_back(0);
            int32_t racha = 0;
            if (on) {
                while (k <= N && racha < 255) {
                    Pixel(grupo, f);
                    racha++;
                    const bool fin = lee(C, k + 1) != 0 || !vecinos(k);
                    k++;
                    if (fin) {
                        on = false;
                        break;
                    }
                }
            }
            grupo[posRacha] = uint8_t(racha);
            int32_t cola = 0;
            if (alias && racha != 0 && k < N && !on) {
                cola = 1;
                grupo.push_back(1);
                Pixel(grupo, g);
                // The tail pixel uses up position k - 1, so the state has to be read again for the
                // next position.
                on = T(k);
                k++;
            } else {
                grupo.push_back(0);
            }
            cubierto += salto + cabeza + racha + cola;
            datos.insert(datos.end(), grupo.begin(), grupo.end());
        }
        // The last position lies one past the image's width and is always clear: trim it so
        // the row covers the width exactly.
        const int32_t exceso = cubierto - (W + 4);
        if (exceso > 0 && datos[ultimoGrupo] >= exceso) {
            datos[ultimoGrupo] = uint8_t(datos[ultimoGrupo] - exceso);
            // A group left with four zero counts is removed. For W = 251 a clear row codes 255 + 1
            // positions; trimming empties the second group and leaves 255, the image's width.
            if (datos.size() == ultimoGrupo + 4 && datos[ultimoGrupo] == 0 && datos[ultimoGrupo + 1] == 0 &&
                datos[ultimoGrupo + 2] == 0 && datos[ultimoGrupo + 3] == 0)
                datos.resize(ultimoGrupo);
        }
    }
    auto& im = imagenes[vista];
    const int32_t bytes = int32_t(datos.size());
    // Tries to reuse the view's existing bitmap first, and creates it afresh when that fails.
    bool hecho = im && im->Recrea(W + 4, H + 2, bytes) == 0;
    if (!hecho) {
        if (!im) im.reset(new (std::nothrow) GEBitmapRLE16);
        hecho = im && im->Crea(W + 4, H + 2, bytes) == 0;
    }
    if (!hecho) {
        im.reset();
        return 0;
    }
    if (bytes) std::memcpy(im->datos, datos.data(), datos.size());
    for (int32_t j = 0; j < H + 2; j++) im->SetOffsetFila(j, offsets[size_t(j)]);
    // The outline image starts two columns left of the source and one row above it, so the
    // reference point moves by the same amounts to keep both aligned.
    im->puntoX = fuente->puntoX + 2;
    im->puntoY = fuente->puntoY + 1;
    // Grows across all the views and falls back only at Init, so the band's end does not shrink
    // with a smaller image.
    limite = std::max(limite, H + 2);
    reconstruir = 0;
    return 0;
}
