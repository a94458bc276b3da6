// Image files: the readers work over the whole file in memory; the disk forms read the file first.
#include "LibreriaGrafica/ImagenesFichero.h"

#include "LibreriaGrafica/LimitesImagen.h"
#include "utils/EscrituraSegura.h"
#include "utils/Fichero.h"
#include "utils/LectorBytes.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Largest pixel block a reader writes (keeps every offset within int32).
constexpr int64_t MAX_BYTES_IMAGEN = int64_t(1) << 30;

// An empty file counts as read and gives an empty vector; refusing it is left to the length checks
// of the readers.
bool LeeDisco(const char* ruta, std::vector<uint8_t>& datos) {
    FicheroDisco f;
    if (!ruta || f.Open(ruta, 0) != 0) return false;
    int32_t t = f.GetTamano();
    if (t < 0) return false;
    datos.resize(size_t(t));
    return t == 0 || f.Read(datos.data(), t) == t;
}

using LectorMemoria = int (*)(const uint8_t*, size_t, const GEDestinoImagen&);

// Common body of the disk forms: lector is the memory reader to run. Null pixels ask only for the
// size or the palette, and the capacity is then forced to 0 whatever the caller passed.
int LeeDeDisco(LectorMemoria lector, const char* ruta, uint8_t* pixels, size_t capacidad, uint8_t* paleta,
               int32_t* ancho, int32_t* alto, int32_t* bits) {
    std::vector<uint8_t> datos;
    if (!LeeDisco(ruta, datos)) return 0;
    GEDestinoImagen d;
    d.pixels = pixels;
    d.capacidad = pixels ? capacidad : 0;
    d.paleta = paleta;
    d.ancho = ancho;
    d.alto = alto;
    d.bits = bits;
    return lector(datos.data(), datos.size(), d);
}

// The readers call this before they decode palette or pixels, so the size may already be written
// when a reader goes on to return 0.
void PonTamano(const GEDestinoImagen& d, int32_t ancho, int32_t alto, int32_t bits) {
    if (d.ancho) *d.ancho = ancho;
    if (d.alto) *d.alto = alto;
    if (d.bits) *d.bits = bits;
}

// Pixel bytes per row, or -1 when the image is too large or not valid.
int64_t BytesImagen(int32_t ancho, int32_t alto, int32_t bytesPixel) {
    if (ancho <= 0 || alto <= 0 || bytesPixel <= 0) return -1;
    // Counts the whole image, not one row: 640 x 480 at 3 bytes gives 921600. A total of exactly
    // MAX_BYTES_IMAGEN is still accepted.
    int64_t t = int64_t(ancho) * int64_t(alto) * int64_t(bytesPixel);
    return t > MAX_BYTES_IMAGEN ? -1 : t;
}

// The sign is tested first because the -1 of BytesImagen would turn into the largest uint64_t in
// the cast.
bool CabeDestino(const GEDestinoImagen& d, int64_t bytes) { return bytes >= 0 && uint64_t(bytes) <= d.capacidad; }

// IFF stores its numbers high byte first, unlike the other three formats, so these serve only that
// reader.
uint16_t Be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t Be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

} // namespace

// Depths up to 8 count a full byte per pixel because the readers unpack them to one index per
// byte; 15 bits round up to 2 bytes. A size that is not valid or too large gives 0.
size_t TamanoPixelsImagen(int32_t ancho, int32_t alto, int32_t bits) {
    int32_t bytes = bits <= 8 ? 1 : (bits + 7) / 8;
    int64_t t = BytesImagen(ancho, alto, bytes);
    return t < 0 ? 0 : size_t(t);
}

// ---- PCX ----

int LeePCXMemoria(const uint8_t* datos, size_t tamano, const GEDestinoImagen& d) {
    if (tamano < 128) return 0;
    const uint8_t* h = datos;
    // The PCX mark, version 5 and run-length coding; other versions are refused.
    if (h[0] != 10 || h[1] != 5 || h[2] != 1) return 0;
    int32_t bpp = h[3];
    int32_t planos = h[65];
    if (bpp == 8 && planos != 1) return 0;
    LectorBytes r(datos, tamano);
    uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    r.VeA(4);
    r.LeeUint16(xmin);
    r.LeeUint16(ymin);
    r.LeeUint16(xmax);
    r.LeeUint16(ymax);
    // The header holds inclusive corners, so 0 to 639 is 640 pixels wide. Corners in the wrong
    // order give zero or less and are refused below.
    int32_t ancho = int32_t(xmax) - int32_t(xmin) + 1;
    int32_t alto = int32_t(ymax) - int32_t(ymin) + 1;
    if (ancho <= 0 || alto <= 0) return 0;
    if (ImagenDemasiadoGrande(ancho, alto)) return 0;
    PonTamano(d, ancho, alto, bpp);

    if (d.paleta) {
        if (bpp == 1 && planos == 4) {
            // The 16-colour palette sits in the header, 48 bytes from offset 16; the other 240
            // entries stay black.
            std::memset(d.paleta, 0, 768);
            std::memcpy(d.paleta, h + 16, 48);
        } else if (bpp == 8 && planos == 1) {
            // The 256-colour palette is the last 768 bytes of the file, so the file must hold at
            // least that and the header.
            if (tamano < 128 + 768) return 0;
            std::memcpy(d.paleta, datos + tamano - 768, 768);
        } else {
            return 0;
        }
    }
    if (d.pixels) {
        // One byte per pixel; 1-bit planes OR their bit into it (at most 8 planes fit a byte).
        if (!(bpp == 8 || (bpp == 1 && planos >= 1 && planos <= 8))) return 0;
        int64_t total = BytesImagen(ancho, alto, 1);
        if (!CabeDestino(d, total)) return 0;
        // Each plane row holds bytesPorLinea bytes; writers pad it (most to an even length), and
        // only the first ancho pixels are kept. A run may go on into the next plane, not past
        // the scan line.
        uint16_t bytesPorLinea = uint16_t(h[66] | (h[67] << 8));
        // Bytes of a plane row that hold real pixels: 10 pixels take 10 bytes at 8 bits and 2
        // bytes at 1 bit. The check below keeps the unpacking from reading past a plane.
        const size_t usados = bpp == 8 ? size_t(ancho) : (size_t(ancho) + 7) / 8;
        if (bytesPorLinea < usados) return 0;
        std::vector<uint8_t> linea(size_t(planos) * bytesPorLinea);
        size_t pos = 128;
        for (int32_t y = 0; y < alto; y++) {
            size_t x = 0;
            while (x < linea.size()) {
                if (pos >= tamano) return 0;
                uint8_t b = datos[pos++];
                size_t cuenta = 1;
                // A byte with its two top bits set is a run whose low six bits are the count: 0xC5
                // 0x07 gives five 7s. Any other byte is one literal, so a literal of 0xC0 or more
                // has to be written as a run of one.
                if (b >= 0xC0) {
                    cuenta = b & 0x3F;
                    if (pos >= tamano) return 0;
                    b = datos[pos++];
                }
                // A run longer than what is left of the scan line is cut there; the next line
                // starts with a fresh code.
                for (size_t k = 0; k < cuenta && x < linea.size(); k++) linea[x++] = b;
            }
            uint8_t* fila = d.pixels + size_t(y) * size_t(ancho);
            // The 1-bit planes are ORed into the row, so it must start at zero.
            std::memset(fila, 0, size_t(ancho));
            // Plane p supplies bit p of the index, leftmost pixel in the top bit: a pixel set in
            // planes 0 and 2 becomes index 5.
            for (int32_t p = 0; p < planos; p++) {
                const uint8_t* plano = linea.data() + size_t(p) * bytesPorLinea;
                for (int32_t px = 0; px < ancho; px++) {
                    if (bpp == 8)
                        fila[px] = plano[px];
                    else if (plano[px / 8] & (0x80 >> (px % 8)))
                        fila[px] = uint8_t(fila[px] | (1 << p));
                }
            }
        }
    }
    return 1;
}

// ---- IFF PBM ----

int LeeIFFMemoria(const uint8_t* datos, size_t tamano, const GEDestinoImagen& d) {
    if (tamano < 12 || std::memcmp(datos, "FORM", 4) != 0) return 0;
    // IFF chunks are padded to an even length, so a size of 5 takes 6 bytes. The sum is done in 64
    // bits so that 0xFFFFFFFF does not wrap to 0.
    uint64_t tamForm = (uint64_t(Be32(datos + 4)) + 1) & ~uint64_t(1);
    if (tamForm < 808 || std::memcmp(datos + 8, "PBM ", 4) != 0) return 0;
    uint64_t finForm = 8 + tamForm;
    if (finForm > tamano) finForm = tamano; // a short file fails at the chunk that runs past it
    size_t pos = 12;
    int32_t ancho = 0, alto = 0;
    bool cabecera = false, comprimido = false;
    while (pos < finForm) {
        // pos is below finForm, which is at most tamano, so the subtraction cannot wrap.
        if (tamano - pos < 8) return 0;
        const uint8_t* c = datos + pos;
        uint64_t tam = (uint64_t(Be32(c + 4)) + 1) & ~uint64_t(1);
        size_t inicio = pos + 8;
        if (std::memcmp(c, "BMHD", 4) == 0) {
            if (Be32(c + 4) != 20 || tamano - inicio < 20) return 0;
            const uint8_t* b = datos + inicio;
            // Only 8-bit images are read, which lets the rows be copied as indices.
            if (b[8] != 8) return 0;
            ancho = Be16(b);
            alto = Be16(b + 2);
            // Any non-zero compression code is decoded as byte runs.
            comprimido = b[10] != 0;
            cabecera = true;
            if (ImagenDemasiadoGrande(ancho, alto)) return 0;
            PonTamano(d, ancho, alto, 8);
        } else if (std::memcmp(c, "CMAP", 4) == 0) {
            uint32_t n = Be32(c + 4);
            // A colour map shorter than 768 bytes fills only the start of d.paleta; the rest keeps
            // what the caller had there.
            if (n > 768) return 0;
            if (d.paleta) {
                if (tamano - inicio < n) return 0;
                std::memcpy(d.paleta, datos + inicio, n);
            }
        } else if (std::memcmp(c, "BODY", 4) == 0 && d.pixels) {
            if (!cabecera) return 0;
            int64_t total = BytesImagen(ancho, alto, 1);
            // An image with a zero side counts as 0 bytes and not as an error; the row loops then
            // write nothing.
            if (total < 0 && (ancho == 0 || alto == 0)) total = 0;
            if (!CabeDestino(d, total)) return 0;
            size_t p = inicio;
            // Rows are stored with an even number of bytes: a width of 5 takes 6 in the file.
            int32_t par = (ancho + 1) & ~1;
            for (int32_t y = 0; y < alto; y++) {
                uint8_t* fila = d.pixels + size_t(y) * size_t(ancho);
                if (!comprimido) {
                    if (tamano - p < size_t(par)) return 0;
                    std::memcpy(fila, datos + p, size_t(ancho));
                    p += size_t(par);
                    continue;
                }
                // x counts the stored bytes of the row, padding included, so each row decodes up
                // to par while only the first ancho bytes are kept.
                int32_t x = 0;
                while (x < par) {
                    if (p >= tamano) return 0;
                    int8_t n = int8_t(datos[p++]);
                    // A count byte n of 0 or more is followed by n + 1 literal bytes.
                    if (n >= 0) {
                        int32_t cuenta = n + 1;
                        if (tamano - p < size_t(cuenta)) return 0;
                        for (int32_t k = 0; k < cuenta; k++, x++)
                            if (x < ancho) fila[x] = datos[p + size_t(k)];
                        p += size_t(cuenta);
                    } else {
                        // A negative n repeats the next byte 1 - n times: 0xFD is -3 and gives 4
                        // copies.
                        int32_t cuenta = 1 - n;
                        if (p >= tamano) return 0;
                        uint8_t v = datos[p++];
                        for (int32_t k = 0; k < cuenta; k++, x++)
                            if (x < ancho) fila[x] = v;
                    }
                }
            }
        }
        if (tam > tamano - inicio) {
            // The last chunk may run to the end of the file; anything else is cut short.
            if (inicio + tam < finForm) return 0;
            break;
        }
        // The next chunk is found from the size in the chunk header, not from where the row
        // decoding stopped.
        pos = inicio + size_t(tam);
    }
    return 1;
}

// ---- TGA ----

int LeeTGAMemoria(const uint8_t* datos, size_t tamano, const GEDestinoImagen& d) {
    static const char kFirma[18] = "TRUEVISION-XFILE.";
    if (tamano < 18) return 0;
    // The optional footer is the last 26 bytes: 8 bytes of offsets, then the signature. The 18
    // bytes compared include its closing zero.
    const bool pie = tamano >= 18 + 26 && std::memcmp(datos + tamano - 26 + 8, kFirma, 18) == 0;
    const uint8_t* h = datos;
    int32_t largoId = h[0], tipoMapa = h[1], tipo = h[2];
    int32_t largoMapa = h[5] | (h[6] << 8);
    int32_t tamEntrada = h[7];
    int32_t ancho = h[12] | (h[13] << 8);
    int32_t alto = h[14] | (h[15] << 8);
    int32_t bits = h[16];
    // Bit 5 of the descriptor: the first row in the file is the top one.
    const bool arribaAbajo = (h[17] & 0x20) != 0;
    // Pixel and palette reads stop before the footer, so its bytes are never taken for image data.
    size_t finDatos = pie ? tamano - 26 : tamano;
    if (!pie) {
        // Without the footer nothing marks the file as a TGA: the header must be one, and an
        // uncompressed image must fit the file.
        const bool conMapa = tipo == 1 || tipo == 9;
        bool valido = (tipoMapa == 0 || tipoMapa == 1) && (tipoMapa == 1 || largoMapa == 0) &&
                      (!conMapa || tipoMapa == 1) &&
                      (tipo == 1 || tipo == 2 || tipo == 3 || tipo == 9 || tipo == 10 || tipo == 11) &&
                      (bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32) && ancho > 0 && alto > 0 &&
                      (h[17] & 0xC0) == 0 &&
                      (tipoMapa == 0 || tamEntrada == 15 || tamEntrada == 16 || tamEntrada == 24 || tamEntrada == 32);
        if (!valido) return 0;
        // Header, identifier and colour map, which is where the pixels start. Adding 1 before
        // dividing makes a 15-bit entry take 2 bytes and leaves 16, 24 and 32 bits at 2, 3 and 4.
        const uint64_t cabeza = 18 + uint64_t(largoId) + (tipoMapa ? uint64_t((tamEntrada + 1) / 8) * largoMapa : 0);
        if (cabeza > tamano) return 0;
        // Types from 9 up are compressed, so their length is not known until they are decoded.
        if (tipo < 9 && uint64_t(ancho) * uint64_t(alto) * uint64_t((bits + 7) / 8) > tamano - cabeza) return 0;
    }
    if (ImagenDemasiadoGrande(ancho, alto)) return 0;
    PonTamano(d, ancho, alto, bits);
    if (!d.pixels && !d.paleta) return 1;

    if (d.paleta && bits <= 8) {
        if (tipoMapa != 1) return 0;
        std::memset(d.paleta, 0, 768);
        // The output holds 256 colours; entries beyond that are ignored, and a shorter map leaves
        // the rest black.
        int32_t n = largoMapa < 256 ? largoMapa : 256;
        int32_t bytes = tamEntrada == 15 || tamEntrada == 16 ? 2 : tamEntrada == 24 ? 3 : tamEntrada == 32 ? 4 : 0;
        if (n > 0 && bytes == 0) return 0;
        size_t p = 18 + size_t(largoId);
        // p is compared with the end first so that the subtraction cannot wrap.
        if (p > finDatos || size_t(n) * size_t(bytes) > finDatos - p) return 0;
        for (int32_t i = 0; i < n; i++, p += size_t(bytes)) {
            const uint8_t* e = datos + p;
            uint8_t* s = d.paleta + 3 * i;
            // Two-byte entries are 5:5:5 with red on top. Each channel moves to the top five bits
            // of its byte, so 0x7C00 gives red 248 and no green or blue.
            if (bytes == 2) {
                uint32_t w = uint32_t(e[0] | (e[1] << 8));
                s[0] = uint8_t((w >> 7) & 0xF8);
                s[1] = uint8_t((w >> 2) & 0xF8);
                s[2] = uint8_t((w << 3) & 0xFF);
            } else {
                // Longer entries are stored blue first and come out red first; a fourth byte is
                // ignored.
                s[0] = e[2];
                s[1] = e[1];
                s[2] = e[0];
            }
        }
    }
    if (d.pixels) {
        // Narrower than the header check above: grey images and run-coded true colour can report
        // their size, but their pixels are refused.
        if (tipo != 1 && tipo != 2 && tipo != 9) return 0;
        if (tipo == 9 && bits != 8) return 0;
        if (bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return 0;
        int32_t bpp = (bits + 7) / 8;
        int64_t total = BytesImagen(ancho, alto, bpp);
        if (!CabeDestino(d, total)) return 0;
        // Steps over the colour map even when the caller asked for no palette.
        size_t p = 18 + size_t(largoId) + (tipoMapa != 0 ? size_t((tamEntrada + 1) / 8) * size_t(largoMapa) : 0);
        if (p > finDatos) return 0;
        size_t bytesFila = size_t(ancho) * size_t(bpp);
        for (int32_t y = 0; y < alto; y++) {
            // Unless the descriptor says otherwise the file starts at the bottom: with 4 rows, the
            // first one read goes to row 3.
            uint8_t* fila = d.pixels + size_t(arribaAbajo ? y : alto - 1 - y) * bytesFila;
            if (tipo != 9) {
                if (finDatos - p < bytesFila) return 0;
                std::memcpy(fila, datos + p, bytesFila);
                p += bytesFila;
                continue;
            }
            size_t x = 0;
            while (x < bytesFila) {
                if (p >= finDatos) return 0;
                uint8_t cab = datos[p++];
                // The low seven bits hold the count less one and the top bit marks a run: 0x82
                // repeats the next byte 3 times, 0x02 is followed by 3 literals.
                size_t cuenta = size_t(cab & 0x7F) + 1;
                if (cab & 0x80) {
                    if (p >= finDatos) return 0;
                    uint8_t v = datos[p++];
                    for (size_t k = 0; k < cuenta && x < bytesFila; k++) fila[x++] = v;
                } else {
                    if (finDatos - p < cuenta) return 0;
                    // Literals past the end of the row are dropped but still consumed, which keeps
                    // p on the next packet.
                    for (size_t k = 0; k < cuenta; k++)
                        if (x < bytesFila) fila[x++] = datos[p + k];
                    p += cuenta;
                }
            }
        }
    }
    return 1;
}

// ---- BMP ----

namespace {

// Decodes RLE8 (nibbles = false) or RLE4 pixels; false when the data ends before the image does.
bool DecodificaRLEBmp(const uint8_t* datos, size_t tamano, size_t p, bool nibbles, uint8_t* pixels, int32_t ancho,
                      int32_t alto, bool abajoArriba) {
    int32_t x = 0, y = 0;
    // Pixels outside the image are dropped, yet x still advances. This is what keeps runs and
    // deltas from writing out of bounds.
    auto pon = [&](uint8_t v) {
        if (x < ancho && y < alto) {
            int32_t fila = abajoArriba ? alto - 1 - y : y;
            pixels[size_t(fila) * size_t(ancho) + size_t(x)] = v;
        }
        x++;
    };
    while (y < alto) {
        // The padding step of a literal block can leave p one past the end. The subtraction then
        // wraps, and the second test catches it.
        if (tamano - p < 2 || p > tamano) return false;
        uint8_t c = datos[p], v = datos[p + 1];
        p += 2;
        if (c != 0) {
            // In RLE4 a run alternates the two nibbles, high one first: count 5 with 0x12 gives 1,
            // 2, 1, 2, 1.
            for (int32_t k = 0; k < c; k++) pon(nibbles ? uint8_t((k & 1) ? (v & 0x0F) : (v >> 4)) : v);
            continue;
        }
        if (v == 0) {
            x = 0;
            y++;
        } else if (v == 1) {
            // An early end of bitmap is accepted; pixels not reached keep the zero the caller
            // cleared them to.
            return true;
        } else if (v == 2) {
            if (tamano - p < 2) return false;
            // A delta moves right and on by whole rows without writing, so what it jumps over
            // stays at index 0.
            x += datos[p];
            y += datos[p + 1];
            p += 2;
        } else {
            // Values from 3 up announce that many literal pixels. Five nibbles take 3 bytes, and
            // the step after the loop pads them to 4, since these blocks end on an even length.
            size_t bytes = nibbles ? (size_t(v) + 1) / 2 : size_t(v);
            if (tamano - p < bytes) return false;
            for (int32_t k = 0; k < v; k++) {
                uint8_t b = datos[p + (nibbles ? size_t(k) / 2 : size_t(k))];
                pon(nibbles ? uint8_t((k & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            p += bytes + (bytes & 1);
        }
        if (x > ancho + 255) x = ancho; // keeps a run of deltas from growing without bound
    }
    return true;
}

} // namespace

namespace {

// One colour channel of a bit-field pixel: its mask, the mask's lowest bit and its width.
struct CanalBmp {
    uint32_t mascara = 0;
    int32_t desplazamiento = 0;
    int32_t ancho = 0;
};

// False for a mask whose bits are not contiguous.
bool PreparaCanal(uint32_t mascara, CanalBmp& c) {
    // Mask 0x07E0 gives a shift of 5 and a width of 6. Mask 0x0505 leaves bits over after its
    // first run of ones and is refused. A zero mask is valid and means an absent channel.
    c = CanalBmp{};
    c.mascara = mascara;
    if (!mascara) return true;
    while (!((mascara >> c.desplazamiento) & 1u)) c.desplazamiento++;
    uint64_t resto = uint64_t(mascara) >> c.desplazamiento;
    while (resto & 1u) {
        resto >>= 1;
        c.ancho++;
    }
    return resto == 0;
}

// The channel's value scaled to 8 bits; 0 for an absent channel.
uint8_t Canal8(uint32_t v, const CanalBmp& c) {
    if (!c.mascara) return 0;
    uint32_t x = (v & c.mascara) >> c.desplazamiento;
    // A wide channel keeps its top 8 bits. A narrow one is scaled with rounding so that its
    // maximum becomes 255: a 5-bit 16 gives (16 * 255 + 15) / 31 = 132.
    if (c.ancho >= 8) return uint8_t(x >> (c.ancho - 8));
    uint32_t maximo = (1u << c.ancho) - 1;
    return uint8_t((x * 255 + maximo / 2) / maximo);
}

} // namespace

int LeeBMPMemoria(const uint8_t* datos, size_t tamano, const GEDestinoImagen& d) {
    LectorBytes r(datos, tamano);
    uint8_t b = 0, m = 0;
    uint32_t tamFichero = 0, reservado = 0, offsetDatos = 0, tamInfo = 0;
    if (!r.LeeUint8(b) || !r.LeeUint8(m) || b != 'B' || m != 'M') return 0;
    if (!r.LeeUint32(tamFichero) || !r.LeeUint32(reservado) || !r.LeeUint32(offsetDatos)) return 0;
    int32_t ancho = 0, altoFichero = 0;
    uint16_t planos = 0, bitsPixel = 0;
    uint32_t compresion = 0, tamImagen = 0, usados = 0;
    int32_t ppmX = 0, ppmY = 0;
    // Headers shorter than 40 bytes lack fields read below, so they are refused.
    if (!r.LeeUint32(tamInfo) || tamInfo < 40) return 0;
    if (!r.LeeInt32(ancho) || !r.LeeInt32(altoFichero) || !r.LeeUint16(planos) || !r.LeeUint16(bitsPixel) ||
        !r.LeeUint32(compresion) || !r.LeeUint32(tamImagen) || !r.LeeInt32(ppmX) || !r.LeeInt32(ppmY) ||
        !r.LeeUint32(usados))
        return 0;
    // A negative height means rows from the top down. INT32_MIN is refused because it cannot be
    // negated.
    if (ancho <= 0 || altoFichero == 0 || altoFichero == INT32_MIN) return 0;
    if (bitsPixel != 1 && bitsPixel != 2 && bitsPixel != 4 && bitsPixel != 8 && bitsPixel != 16 && bitsPixel != 24 &&
        bitsPixel != 32)
        return 0;
    // Plain rows, RLE8, RLE4 and bit fields; any other coding would give rows that are not the picture.
    const bool campos = compresion == 3;
    if (compresion > 3 || (compresion == 1 && bitsPixel != 8) || (compresion == 2 && bitsPixel != 4) ||
        (campos && bitsPixel != 16 && bitsPixel != 32))
        return 0;
    // Rows below 8 bits are unpacked to one index per byte; 16-bit pixels come out as 5:6:5.
    bool abajoArriba = altoFichero > 0;
    int32_t alto = abajoArriba ? altoFichero : -altoFichero;
    if (ImagenDemasiadoGrande(ancho, alto)) return 0;
    int32_t bpp = (bitsPixel + 7) / 8;
    int64_t total = BytesImagen(ancho, alto, bpp);
    if (total < 0) return 0;
    size_t bytesFila = size_t(ancho) * size_t(bpp);
    // The depth reported is that of the output, not of the file: a 4-bit file reports 8.
    PonTamano(d, ancho, alto, bpp * 8);
    if (!d.pixels && !d.paleta) return 1;

    if (d.paleta && !campos && bitsPixel <= 8) {
        std::memset(d.paleta, 0, 768);
        // Zero colours used means the full table for the depth, 16 for 4 bits. The table follows
        // the information header, whatever its length.
        uint32_t n = usados ? usados : (1u << bitsPixel);
        if (n > 256) n = 256;
        size_t p = 14 + size_t(tamInfo);
        if (p > tamano || size_t(n) * 4 > tamano - p) return 0;
        for (uint32_t i = 0; i < n; i++) {
            const uint8_t* e = datos + p + 4 * i;
            // Entries are stored blue, green, red and a spare byte; the output is red first.
            d.paleta[3 * i] = e[2];
            d.paleta[3 * i + 1] = e[1];
            d.paleta[3 * i + 2] = e[0];
        }
    }
    if (d.pixels) {
        if (!CabeDestino(d, total)) return 0;
        // RLE data may skip pixels or end early, so the buffer has to be cleared before decoding.
        std::memset(d.pixels, 0, size_t(total));
        if (offsetDatos > tamano) return 0;
        size_t p = offsetDatos;
        if (compresion == 1 || compresion == 2) {
            if (!DecodificaRLEBmp(datos, tamano, p, compresion == 2, d.pixels, ancho, alto, abajoArriba)) return 0;
            return 1;
        }
        // The channels of 16- and 32-bit pixels: the masks after the 40-byte header (also where
        // the longer headers keep them), alpha from the headers that have it; plain 16-bit rows
        // are 5:5:5.
        CanalBmp rojo, verde, azul, alfa;
        if (campos) {
            LectorBytes mascaras(datos, tamano);
            uint32_t mr = 0, mv = 0, ma = 0, mal = 0;
            mascaras.VeA(14 + 40);
            if (!mascaras.LeeUint32(mr) || !mascaras.LeeUint32(mv) || !mascaras.LeeUint32(ma)) return 0;
            // The fourth mask is read only when the header is long enough to contain it; otherwise
            // alpha counts as absent and comes out as 0.
            if (tamInfo >= 56 && !mascaras.LeeUint32(mal)) return 0;
            if (!PreparaCanal(mr, rojo) || !PreparaCanal(mv, verde) || !PreparaCanal(ma, azul) ||
                !PreparaCanal(mal, alfa))
                return 0;
        } else if (bitsPixel == 16) {
            PreparaCanal(0x7C00, rojo);
            PreparaCanal(0x03E0, verde);
            PreparaCanal(0x001F, azul);
        }
        // File stride: the bits the row really takes, rounded up to 4 bytes.
        size_t bytesFichero = (size_t(ancho) * bitsPixel + 7) / 8;
        // For example, 5 pixels at 24 bits take 15 bytes in a 16-byte stride.
        size_t stride = (bytesFichero + 3) & ~size_t(3);
        for (int32_t y = 0; y < alto; y++) {
            uint8_t* fila = d.pixels + size_t(abajoArriba ? alto - 1 - y : y) * bytesFila;
            // Only the bytes that carry pixels are required, so a last row without its padding is
            // accepted.
            if (tamano - p < bytesFichero) return 0;
            const uint8_t* f = datos + p;
            if (bitsPixel < 8) {
                // Most significant bits first.
                const int32_t porByte = 8 / bitsPixel;
                const uint32_t mascara = (1u << bitsPixel) - 1;
                for (int32_t x = 0; x < ancho; x++) {
                    // At 4 bits the shifts are 4 and then 0; at 1 bit they run from 7 down to 0.
                    int32_t desp = 8 - bitsPixel * (x % porByte + 1);
                    fila[x] = uint8_t((f[x / porByte] >> desp) & mascara);
                }
            } else if (bitsPixel == 16) {
                for (int32_t x = 0; x < ancho; x++) {
                    uint32_t v = uint32_t(f[2 * x] | (f[2 * x + 1] << 8));
                    // Each channel goes through 8 bits and is then cut to 5:6:5, so any mask
                    // layout comes out the same: the 5:5:5 white 0x7FFF becomes 0xFFFF.
                    uint32_t w =
                        uint32_t((Canal8(v, rojo) >> 3) << 11 | (Canal8(v, verde) >> 2) << 5 | Canal8(v, azul) >> 3);
                    fila[2 * x] = uint8_t(w);
                    fila[2 * x + 1] = uint8_t(w >> 8);
                }
            } else if (campos) {
                // 32-bit bit fields: B, G, R and alpha bytes, as plain 32-bit rows lie.
                for (int32_t x = 0; x < ancho; x++) {
                    const uint8_t* px = f + 4 * size_t(x);
                    uint32_t v = uint32_t(px[0]) | uint32_t(px[1]) << 8 | uint32_t(px[2]) << 16 | uint32_t(px[3]) << 24;
                    uint8_t* s = fila + 4 * size_t(x);
                    s[0] = Canal8(v, azul);
                    s[1] = Canal8(v, verde);
                    s[2] = Canal8(v, rojo);
                    s[3] = Canal8(v, alfa);
                }
            } else {
                // Rows of 8, 24 and 32 bits are copied as they lie, without the file's padding.
                std::memcpy(fila, f, bytesFichero);
            }
            // The step is limited to what is left, so p never passes tamano and the check at the
            // top of the loop cannot wrap.
            p += tamano - p < stride ? tamano - p : stride;
        }
    }
    return 1;
}

// TGA goes last because it has no mark at its start, while the other three are told apart by their
// first bytes. A reader that refuses late may already have written to the outputs of d.
int LeeImagenMemoria(const uint8_t* datos, size_t tamano, const GEDestinoImagen& d) {
    return LeeBMPMemoria(datos, tamano, d) || LeePCXMemoria(datos, tamano, d) || LeeIFFMemoria(datos, tamano, d) ||
                   LeeTGAMemoria(datos, tamano, d)
               ? 1
               : 0;
}

int LeePCX(const char* ruta, uint8_t* pixels, size_t capacidad, uint8_t* paleta, int32_t* ancho, int32_t* alto,
           int32_t* bits) {
    return LeeDeDisco(LeePCXMemoria, ruta, pixels, capacidad, paleta, ancho, alto, bits);
}
int LeeIFF(const char* ruta, uint8_t* pixels, size_t capacidad, uint8_t* paleta, int32_t* ancho, int32_t* alto,
           int32_t* bits) {
    return LeeDeDisco(LeeIFFMemoria, ruta, pixels, capacidad, paleta, ancho, alto, bits);
}
int LeeTGA(const char* ruta, uint8_t* pixels, size_t capacidad, uint8_t* paleta, int32_t* ancho, int32_t* alto,
           int32_t* bits) {
    return LeeDeDisco(LeeTGAMemoria, ruta, pixels, capacidad, paleta, ancho, alto, bits);
}
int LeeBMP(const char* ruta, uint8_t* pixels, size_t capacidad, uint8_t* paleta, int32_t* ancho, int32_t* alto,
           int32_t* bits) {
    return LeeDeDisco(LeeBMPMemoria, ruta, pixels, capacidad, paleta, ancho, alto, bits);
}
int LeeImagen(const char* ruta, uint8_t* pixels, size_t capacidad, uint8_t* paleta, int32_t* ancho, int32_t* alto,
              int32_t* bits) {
    return LeeDeDisco(LeeImagenMemoria, ruta, pixels, capacidad, paleta, ancho, alto, bits);
}

// ---- BMP writer ----

bool GrabaBMPMemoria(std::vector<uint8_t>& salida, const void* pixels, const uint8_t* paleta, int32_t ancho,
                     int32_t alto, int32_t bits, int32_t pitch) {
    salida.clear();
    if (!pixels || ancho <= 0 || alto <= 0) return false;
    int32_t bpp = (bits + 7) / 8;
    // Every other depth is taken as one palette index per byte and needs a palette.
    if (bits != 32 && bits != 24 && bits != 16) {
        if (!paleta) return false;
        bpp = 1;
    }
    // The output is 24 bits whatever the source, in rows padded to 4 bytes: a width of 5 takes 16.
    int64_t filaSalida = (int64_t(ancho) * 3 + 3) & ~int64_t(3);
    int64_t tamImagen = filaSalida * alto;
    if (tamImagen > MAX_BYTES_IMAGEN) return false;
    // A pitch of 0 or less means that the source rows are packed one after another.
    int64_t paso = pitch > 0 ? pitch : int64_t(ancho) * bpp;
    EscritorBytes w;
    w.EscribeUint8('B');
    w.EscribeUint8('M');
    // The headers take 54 bytes and the pixels a multiple of 4, so rounding the file up to 4 adds
    // 2 more. The loop at the end writes those two bytes, which makes the file match this size.
    w.EscribeUint32(uint32_t(56 + tamImagen));
    w.EscribeUint16(0);
    w.EscribeUint16(0);
    w.EscribeUint32(54);
    w.EscribeUint32(40);
    w.EscribeInt32(ancho);
    w.EscribeInt32(alto);
    w.EscribeUint16(1);
    w.EscribeUint16(24);
    w.EscribeUint32(0);
    w.EscribeUint32(uint32_t(tamImagen));
    w.EscribeInt32(72);
    w.EscribeInt32(72);
    w.EscribeUint32(0);
    w.EscribeUint32(0);
    std::vector<uint8_t>& s = w.Datos();
    s.reserve(size_t(56 + tamImagen));
    const uint8_t* base = static_cast<const uint8_t*>(pixels);
    // A positive height in the header means bottom row first, so the source is walked from its
    // last row.
    for (int32_t y = alto - 1; y >= 0; y--) {
        const uint8_t* f = base + paso * y;
        for (int32_t x = 0; x < ancho; x++) {
            if (bits == 32 || bits == 24) {
                const uint8_t* px = f + size_t(x) * size_t(bpp);
                // The source pixel is already blue, green, red; the fourth byte of a 32-bit one is
                // left out.
                s.insert(s.end(), px, px + 3);
            } else if (bits == 16) {
                // The 5:6:5 channels are only shifted up, with their low bits at 0, so white comes
                // out as 248, 252, 248.
                uint16_t v = uint16_t(f[2 * x] | (f[2 * x + 1] << 8));
                s.push_back(uint8_t((v & 0x1F) << 3));
                s.push_back(uint8_t(((v >> 5) & 0x3F) << 2));
                s.push_back(uint8_t(((v >> 11) & 0x1F) << 3));
            } else {
                const uint8_t* e = paleta + 3 * size_t(f[x]);
                s.insert(s.end(), e, e + 3);
            }
        }
        s.resize(s.size() + size_t(filaSalida - int64_t(ancho) * 3), 0);
    }
    while (s.size() % 4) s.push_back(0);
    salida = std::move(s);
    return true;
}

int GrabaBMP(const char* ruta, const void* pixels, const uint8_t* paleta, int32_t ancho, int32_t alto, int32_t bits,
             int32_t pitch) {
    // The picture is built whole in memory first, so one that is refused never touches the file.
    std::vector<uint8_t> datos;
    if (!GrabaBMPMemoria(datos, pixels, paleta, ancho, alto, bits, pitch)) return 0;
    // Through a temporary file: a full disk leaves no cut picture under the final name.
    return ruta && GrabaFicheroRuta(ruta, datos.data(), datos.size()) == 0 ? 1 : 0;
}

// Returns the first number from 1 up whose name is free and leaves that name in nombre:
// CP000001.BMP, then CP000002.BMP. Nothing is created here, so the name is free only as of the
// call to existe.
int32_t BuscaNombreCaptura(const char* carpeta, bool (*existe)(const char* nombre), char* nombre, size_t tamano) {
    if (!nombre || tamano == 0 || !existe) return 0;
    for (int32_t n = 1; n <= 999999; n++) {
        int l = std::snprintf(nombre, tamano, "%sCP%06d.BMP", carpeta ? carpeta : "", n);
        // A name that does not fit would be tested and used cut short, so the search gives up.
        if (l < 0 || size_t(l) >= tamano) return 0;
        if (!existe(nombre)) return n;
    }
    nombre[0] = 0;
    return 0;
}
