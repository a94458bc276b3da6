// The scenario shortcut file and the artists' pictures it is made from.
#include "Pantalla/AtajoEscenarios/AtajosEscenario.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Reads least significant byte first on any machine and at any alignment; the caller guarantees
// four readable bytes.
uint32_t Lee32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Inverse of Lee32: 256 is written as the bytes 0, 1, 0, 0.
void Escribe32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; i++) v.push_back(uint8_t(x >> (8 * i)));
}

void ImagenBlanca(ImagenBmp8& imagen) {
    imagen = ImagenBmp8{};
    imagen.ancho = kAnchoAtajo;
    imagen.alto = kAltoAtajo;
    imagen.paleta[0] = 0xFFFF;
    imagen.pixeles.assign(size_t(kAnchoAtajo) * kAltoAtajo, 0);
}

// 512 is 256 colours of two bytes and 256 x 192 gives 49152 pixels, so the fixed part of an entry
// is 49664 bytes.
constexpr size_t kBytesPaleta = 512, kBytesPixeles = size_t(kAnchoAtajo) * kAltoAtajo;

} // namespace

bool LeeBmp8(const uint8_t* datos, size_t tamano, ImagenBmp8& imagen) {
    // Set first, so that each early return below leaves the white picture.
    ImagenBlanca(imagen);
    if (!datos || tamano < 14 + 40) return false;
    const uint64_t inicio = Lee32(datos + 10);
    const int32_t ancho = int32_t(Lee32(datos + 18)), alto = int32_t(Lee32(datos + 22));
    const uint32_t bytesImagen = Lee32(datos + 34);
    // A negative height, which BMP uses for top-down rows, is refused. So is an image size of 0,
    // because the stride is derived from it.
    if (ancho < 1 || ancho > 4096 || alto < 1 || alto > 4096 || bytesImagen == 0) return false;
    // Takes the row padding into account: 24 bytes over 3 rows give a stride of 8 for a width of
    // 5.
    const uint64_t paso = bytesImagen / uint32_t(alto);
    // The palette is the 1024 bytes just before the pixels, so a smaller offset would make the
    // subtraction below wrap.
    if (paso < uint64_t(ancho) || inicio < 1024 || inicio > tamano) return false;
    if (inicio + paso * uint64_t(alto) > tamano) return false;
    ImagenBmp8 r;
    r.ancho = ancho;
    r.alto = alto;
    const uint8_t* pal = datos + (inicio - 1024);
    for (int i = 0; i < 256; i++) {
        const uint8_t b = pal[4 * i], g = pal[4 * i + 1], rj = pal[4 * i + 2];
        // Blue 255, green 128 and red 8 become 31, 32 and 1, packed as 0x0C1F.
        r.paleta[i] = uint16_t((rj >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
    r.pixeles.resize(size_t(ancho) * size_t(alto));
    // Stored bottom row first.
    for (int32_t y = 0; y < alto; y++)
        std::memcpy(&r.pixeles[size_t(alto - 1 - y) * size_t(ancho)], datos + inicio + paso * uint64_t(y),
                    size_t(ancho));
    imagen = std::move(r);
    return true;
}

ImagenBmp8 LeeBmp8(const char* ruta) {
    ImagenBmp8 imagen;
    std::ifstream f(ruta ? ruta : "", std::ios::binary);
    const std::vector<uint8_t> datos{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    // A failed open passes size 0, which LeeBmp8 turns into the white picture.
    LeeBmp8(datos.data(), f ? datos.size() : 0, imagen);
    return imagen;
}

void ReduceAtajo(const ImagenBmp8& imagen, AtajoEscenario& atajo) {
    atajo.ancho = kAnchoAtajo;
    atajo.alto = kAltoAtajo;
    std::copy(std::begin(imagen.paleta), std::end(imagen.paleta), atajo.paleta);
    // Darkness is the plain 5:6:5 number, so red weighs most: pure blue 0x001F counts as darker
    // than faint red 0x0800. Ties keep the lowest index.
    uint8_t fondo = 0;
    for (int i = 1; i < 256; i++)
        if (imagen.paleta[i] < imagen.paleta[fondo]) fondo = uint8_t(i);
    // A 512 x 100 picture gives ratio 2, so preview row 50 would need source row 100 and the rows
    // from there on stay background.
    const double razon =
        imagen.ancho < imagen.alto ? double(imagen.alto) / kAltoAtajo : double(imagen.ancho) / kAnchoAtajo;
    atajo.pixeles.assign(kBytesPixeles, fondo);
    // With too few pixels for its stated size, the picture is not read and the preview is all
    // background.
    const bool completa = imagen.pixeles.size() >= size_t(imagen.ancho) * size_t(std::max(imagen.alto, 0));
    for (int32_t r = 0; r < kAltoAtajo && completa; r++)
        for (int32_t c = 0; c < kAnchoAtajo; c++) {
            const int64_t x = int64_t(razon * c), y = int64_t(razon * r);
            if (x < imagen.ancho && y < imagen.alto)
                atajo.pixeles[size_t(r) * kAnchoAtajo + size_t(c)] =
                    imagen.pixeles[size_t(y) * size_t(imagen.ancho) + size_t(x)];
        }
}

std::vector<uint8_t> SaveAte(const std::vector<AtajoEscenario>& atajos) {
    std::vector<uint8_t> v;
    for (uint32_t x : {2u, uint32_t(kAnchoAtajo), uint32_t(kAltoAtajo), uint32_t(atajos.size())}) Escribe32(v, x);
    for (const AtajoEscenario& a : atajos) {
        for (const std::string* t : {&a.nombre, &a.nombreEscenario}) {
            // Cut to 127 characters so that the length with its terminator is at most 128, the
            // limit LoadAte accepts.
            const std::string texto = t->substr(0, kMaxTextoAtajo);
            Escribe32(v, uint32_t(texto.size() + 1));
            v.insert(v.end(), texto.begin(), texto.end());
            v.push_back(0);
        }
        for (uint16_t c : a.paleta) v.push_back(uint8_t(c)), v.push_back(uint8_t(c >> 8));
        // Pixels of the wrong size are replaced by zeros, because LoadAte expects a fixed number
        // of bytes here.
        if (a.pixeles.size() == kBytesPixeles)
            v.insert(v.end(), a.pixeles.begin(), a.pixeles.end());
        else
            v.insert(v.end(), kBytesPixeles, 0);
    }
    return v;
}

bool LoadAte(const uint8_t* datos, size_t tamano, const std::vector<std::string>& escenarios,
             std::vector<AtajoEscenario>& atajos, int32_t& n) {
    atajos.clear();
    n = 0;
    if (!datos || tamano < 16 || Lee32(datos) != 2 || Lee32(datos + 4) != uint32_t(kAnchoAtajo) ||
        Lee32(datos + 8) != uint32_t(kAltoAtajo) || Lee32(datos + 12) > 0x7FFFFFFFu)
        return false;
    const int32_t total = int32_t(Lee32(datos + 12));
    // Scenarios without a matching entry keep their default slot, with empty pixels.
    std::vector<AtajoEscenario> r(escenarios.size());
    size_t p = 16;
    auto texto = [&](std::string& t) {
        // p never passes tamano, since each advance is checked beforehand, so this subtraction
        // cannot wrap.
        if (tamano - p < 4) return false;
        const uint32_t largo = Lee32(datos + p);
        p += 4;
        if (largo == 0 || largo > kMaxTextoAtajo + 1 || tamano - p < largo) return false;
        // Stops at the first zero, or at the stated length if there is none.
        t.assign(reinterpret_cast<const char*>(datos + p), strnlen(reinterpret_cast<const char*>(datos + p), largo));
        p += largo;
        return true;
    };
    size_t j = 0;
    // j moves only on a match. For scenarios A, B, C and a file with A, X, C, only A is filled,
    // because C is still compared with B. Entries after the last match are not read.
    for (int32_t i = 0; i < total && j < escenarios.size(); i++) {
        AtajoEscenario a;
        if (!texto(a.nombre) || !texto(a.nombreEscenario) || tamano - p < kBytesPaleta + kBytesPixeles) return false;
        // Ignores case; the sizes are compared first because std::equal gets no end for the second
        // text.
        const bool igual =
            a.nombreEscenario.size() == escenarios[j].size() &&
            std::equal(a.nombreEscenario.begin(), a.nombreEscenario.end(), escenarios[j].begin(),
                       [](char x, char y) { return std::toupper((unsigned char)x) == std::toupper((unsigned char)y); });
        if (igual) {
            for (int k = 0; k < 256; k++) a.paleta[k] = uint16_t(datos[p + 2 * k] | datos[p + 2 * k + 1] << 8);
            a.pixeles.assign(datos + p + kBytesPaleta, datos + p + kBytesPaleta + kBytesPixeles);
            r[j++] = std::move(a);
        }
        p += kBytesPaleta + kBytesPixeles;
    }
    atajos = std::move(r);
    // This is the header's count, not the number of scenarios matched.
    n = total;
    return true;
}

RejillaAtajos RejillaAtajos::Calcula(int32_t entradas, int32_t ancho, int32_t alto, int32_t f) {
    RejillaAtajos r;
    r.f = std::clamp(f, 1, 8);
    // With f = 2 a cell is 152 x 112, so a 640 x 480 window holds 4 columns and 4 rows, and 10
    // entries need 3 rows. The clamp on f also rules out a division by zero.
    r.anchoCelda = kAnchoAtajo / r.f + 24;
    r.altoCelda = kAltoAtajo / r.f + 16;
    r.columnas = std::max(ancho, 0) / r.anchoCelda;
    r.filasVisibles = std::max(alto, 0) / r.altoCelda;
    r.filasTotales = r.columnas > 0 ? (std::max(entradas, 0) + r.columnas - 1) / r.columnas : 0;
    return r;
}

int32_t RejillaAtajos::EntradaEn(int32_t x, int32_t y, int32_t primeraFila, int32_t entradas) const {
    // Needs a grid from Calcula, since the default cell sizes are 0. In the grid of 4 columns with
    // primeraFila 1, point (160, 120) gives (1 + 1) * 4 + 1 = 9, while x = 620 lies in the right
    // margin and gives -1.
    if (x < 0 || y < 0 || x / anchoCelda >= columnas) return -1;
    const int64_t i = (int64_t(y / altoCelda) + primeraFila) * columnas + x / anchoCelda;
    return i < entradas ? int32_t(i) : -1;
}
