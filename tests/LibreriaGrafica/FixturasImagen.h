// Small image files of every format the readers take, built byte by byte.
#pragma once

#include "utils/LectorBytes.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

inline void Anade(Bytes& b, const Bytes& m) { b.insert(b.end(), m.begin(), m.end()); }
// The explicit n allows a literal's closing zero byte to be copied too: Tga passes 18 for a text
// of 17 characters.
inline void AnadeTexto(Bytes& b, const char* t, size_t n) {
    for (size_t i = 0; i < n; i++) b.push_back(uint8_t(t[i]));
}
// Most significant byte first, as IFF sizes need: 0x01020304 becomes 1, 2, 3, 4.
inline void Be32(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; i--) b.push_back(uint8_t(v >> (8 * i)));
}

// bytesPorLinea < 0: what a row of ancho pixels needs, without padding.
inline Bytes CabeceraPcx(int bits, int planos, int ancho, int alto, const Bytes& paleta16 = {},
                         int bytesPorLinea = -1) {
    Bytes h(128, 0);
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = uint8_t(bits);
    // PCX stores the last column and row, not the size, and the first ones stay 0. Just the low
    // byte is written, so sizes run from 1 to 256: 256 is stored as 255.
    h[8] = uint8_t(ancho - 1);
    h[10] = uint8_t(alto - 1);
    for (size_t i = 0; i < paleta16.size() && i < 48; i++) h[16 + i] = paleta16[i];
    h[65] = uint8_t(planos);
    // Any depth but 8 is counted as one bit per pixel in each plane, rounded up: 10 pixels take 2
    // bytes.
    if (bytesPorLinea < 0) bytesPorLinea = bits == 8 ? ancho : (ancho + 7) / 8;
    h[66] = uint8_t(bytesPorLinea);
    h[67] = uint8_t(bytesPorLinea >> 8);
    return h;
}

// The chunks are gathered in f first because the FORM size, which also counts the "PBM " tag and
// the pad bytes, has to be written ahead of them.
inline Bytes Iff(int ancho, int alto, bool comprimido, const Bytes& cmap, const Bytes& body) {
    Bytes f;
    AnadeTexto(f, "PBM ", 4);
    AnadeTexto(f, "BMHD", 4);
    Be32(f, 20);
    Bytes bmhd(20, 0);
    bmhd[0] = uint8_t(ancho >> 8);
    bmhd[1] = uint8_t(ancho);
    bmhd[2] = uint8_t(alto >> 8);
    bmhd[3] = uint8_t(alto);
    bmhd[8] = 8;
    bmhd[10] = comprimido ? 1 : 0;
    Anade(f, bmhd);
    AnadeTexto(f, "CMAP", 4);
    Be32(f, uint32_t(cmap.size()));
    Anade(f, cmap);
    // Chunks start on even offsets, but the length field keeps the unpadded size: a 3-byte map
    // says 3 and takes up 4.
    if (cmap.size() & 1) f.push_back(0);
    AnadeTexto(f, "BODY", 4);
    Be32(f, uint32_t(body.size()));
    Anade(f, body);
    if (body.size() & 1) f.push_back(0);
    Bytes r;
    AnadeTexto(r, "FORM", 4);
    Be32(r, uint32_t(f.size()));
    Anade(r, f);
    return r;
}

// Sizes are written as single low bytes, so they must stay below 256. The identifier length in
// byte 0 is 0, which is why the map directly follows the 18-byte header.
inline Bytes Tga(int tipo, int tipoMapa, int largoMapa, int tamEntrada, int ancho, int alto, int bits,
                 const Bytes& mapa, const Bytes& datos, bool pie = true) {
    Bytes h(18, 0);
    h[1] = uint8_t(tipoMapa);
    h[2] = uint8_t(tipo);
    h[5] = uint8_t(largoMapa);
    h[7] = uint8_t(tamEntrada);
    h[12] = uint8_t(ancho);
    h[14] = uint8_t(alto);
    h[16] = uint8_t(bits);
    Anade(h, mapa);
    Anade(h, datos);
    if (pie) {
        // The 26-byte footer: two zero offsets of 4 bytes each, then the signature with its
        // closing zero.
        h.insert(h.end(), 8, 0);
        AnadeTexto(h, "TRUEVISION-XFILE.", 18);
    }
    return h;
}

// A BMP with a 40-byte information header; paleta holds B, G, R, 0 entries.
inline Bytes Bmp(int32_t ancho, int32_t alto, int bits, int compresion, const Bytes& paleta, const Bytes& datos) {
    EscritorBytes w;
    // Pixels start after the 14-byte file header, the 40-byte information header and the palette:
    // 256 entries of 4 bytes give 1078.
    uint32_t offset = uint32_t(54 + paleta.size());
    w.EscribeUint8('B');
    w.EscribeUint8('M');
    w.EscribeUint32(uint32_t(offset + datos.size()));
    w.EscribeUint32(0);
    w.EscribeUint32(offset);
    w.EscribeUint32(40);
    w.EscribeInt32(ancho);
    w.EscribeInt32(alto);
    w.EscribeUint16(1);
    w.EscribeUint16(uint16_t(bits));
    w.EscribeUint32(uint32_t(compresion));
    w.EscribeUint32(uint32_t(datos.size()));
    w.EscribeInt32(2835);
    w.EscribeInt32(2835);
    w.EscribeUint32(uint32_t(paleta.size() / 4));
    w.EscribeUint32(0);
    w.EscribeBytes(paleta.data(), paleta.size());
    // Rows go out as given, so the caller supplies any padding to 4 bytes.
    w.EscribeBytes(datos.data(), datos.size());
    return w.Datos();
}
