// Scene files and their description files.
#include "ConstructorDatos/EscritorEscena.h"

#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "ConstructorDatos/EscritorTiles.h"
#include "EngineGrafico/GEMascaraGraficaDelta.h"
#include "utils/LectorBytes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void PonFloat(EscritorBytes& w, float v) { w.EscribeFloat(v); }

// File offsets and counts are 32-bit, so sizes are narrowed here; a size of 4 GiB or more would
// wrap.
uint32_t Tam(size_t n) { return uint32_t(n); }

// The lamplight's pool on the ground.
constexpr int32_t kAnchoLuzFarol = 56, kAltoLuzFarol = 24;

} // namespace

// A count has one byte, so a longer run is split into several pairs of the same code: {1, 400}
// becomes 1, 255, 1, 145. A run whose count is zero or negative writes nothing.
std::vector<uint8_t> FilaFondoRLE(const std::vector<std::pair<uint8_t, int32_t>>& tramos) {
    std::vector<uint8_t> f;
    for (auto [codigo, cuenta] : tramos)
        while (cuenta > 0) {
            int32_t n = cuenta > 255 ? 255 : cuenta;
            f.push_back(codigo);
            f.push_back(uint8_t(n));
            cuenta -= n;
        }
    return f;
}

// Writes blocks of a marker byte 1, a 16-bit count with its low byte first, and that many copies
// of the colour. A width of 300 gives 1, 44, 1 and then 300 bytes, since 300 = 1 * 256 + 44.
// Widths above 65535 take further blocks.
std::vector<uint8_t> FilaFondoPaleta(int32_t ancho, uint8_t color) {
    std::vector<uint8_t> f;
    while (ancho > 0) {
        int32_t n = ancho > 65535 ? 65535 : ancho;
        f.push_back(1);
        f.push_back(uint8_t(n));
        f.push_back(uint8_t(n >> 8));
        f.insert(f.end(), size_t(n), color);
        ancho -= n;
    }
    return f;
}

// The result is a table of one 32-bit offset per row, then the rows, which are all alike. A run
// holds at most 255 pixels, so a wider row closes the inside run and puts three zero runs before
// the next one: width 300 gives 0, 0, 255, 0, 0, 0, 45.
std::vector<uint8_t> MascaraPlanaLlena(int32_t ancho, int32_t alto) {
    // Each row: outside 0, edge 0, then inside for the whole width.
    std::vector<uint8_t> fila = {0, 0};
    for (int32_t n = ancho; n > 0; n -= 255) {
        fila.push_back(uint8_t(n > 255 ? 255 : n));
        if (n > 255) fila.insert(fila.end(), {0, 0, 0});
    }
    EscritorBytes w;
    // Offsets count from the first row, not from the table: with rows of 7 bytes, row 2 has offset
    // 14.
    for (int32_t y = 0; y < alto; y++) w.EscribeUint32(uint32_t(y) * Tam(fila.size()));
    for (int32_t y = 0; y < alto; y++) w.EscribeBytes(fila.data(), fila.size());
    return w.Datos();
}

// Loads the plain mask into a GEMascaraDelta, converts it with GEMascaraDeltaRLE and copies the
// band bytes out. The input must have the layout of MascaraPlanaLlena: 4 bytes per row of table,
// then the runs.
std::vector<uint8_t> MascaraBandas(int32_t ancho, int32_t alto, const std::vector<uint8_t>& plana) {
    GEMascaraDelta p;
    size_t tabla = 4 * size_t(alto > 0 ? alto : 0);
    // The length test has to come first: the subtraction is unsigned and would wrap for input
    // shorter than its row table. Crea gets the size of the runs alone, while the copy below takes
    // table and runs together.
    if (plana.size() < tabla || p.Crea(GERectangulo{0, 0, ancho, alto}, Tam(plana.size() - tabla)) != 0) return {};
    std::memcpy(p.datos, plana.data(), plana.size());
    GEMascaraDeltaRLE b;
    if (!b.Construye(p)) return {};
    return std::vector<uint8_t>(b.datos, b.datos + b.tamano);
}

std::vector<uint8_t> MascaraBandasLlena(int32_t ancho, int32_t alto) {
    return MascaraBandas(ancho, alto, MascaraPlanaLlena(ancho, alto));
}

// Writes the file in one pass: head, viewpoint records, mask entries, pictures, mask data,
// objects, shapes. Offsets not yet known are written as zeros and patched once their data is
// placed, so the size of each reserved gap must agree with the field offsets used for patching.
// Bases are absolute file positions; most other offsets count from the base of their own section.
std::vector<uint8_t> EscribeEscena(const EscenaEscrita& e) {
    const uint32_t v = e.version;
    // Versions 0 and 1 store the records rotated, versions 2 and 3 have the flag byte, and version
    // 3 alone has the second picture. Version 0 also embeds its pictures with a palette.
    const bool v0 = v == 0, rotado = v <= 1, flag = v >= 2, alternativa = v == 3;
    const uint32_t n = Tam(e.puntosVista.size());
    EscritorBytes w;
    w.EscribeUint32(v);
    size_t posCabecera = 0;
    if (v >= 1) w.EscribeCeros(24);
    if (flag) w.EscribeUint8(e.flag);
    w.EscribeUint32(n);
    w.EscribeUint32(Tam(e.objetos.size()));
    w.EscribeCeros(16);
    posCabecera = w.Tamano();
    w.EscribeCeros(v0 ? 24 : 20); // offsets patched below
    // Records in file order; the offsets of each are patched once its data is placed.
    std::vector<size_t> posRegistro(n);
    for (uint32_t k = 0; k < n; k++) {
        // In rotated versions the last viewpoint's record comes first: with three viewpoints the
        // file order is 2, 0, 1. posRegistro is indexed by viewpoint, so the later loops can run
        // in plain order and still patch the right record.
        uint32_t i = rotado ? (k == 0 ? n - 1 : k - 1) : k;
        posRegistro[i] = w.Tamano();
        const PuntoVistaEscrito& p = e.puntosVista[i];
        PonFloat(w, p.offsetX);
        PonFloat(w, p.offsetY);
        PonFloat(w, p.giro);
        PonFloat(w, p.inclinacion);
        w.EscribeUint32(Tam(p.mascaras.size()));
        w.EscribeCeros(8); // list offset, not used
        if (!v0) w.EscribeCeros(4);
        if (v0) w.EscribeCeros(8);
        w.EscribeCeros(16);
        if (alternativa) w.EscribeCeros(4);
    }
    // Field offsets within a record.
    const size_t oLista = 20, oImagen = 28, oEmbebida = 28, oMascaras = v0 ? 36 : 32;
    const size_t oAlternativa = oMascaras + 16;

    // Mask entry lists.
    const uint32_t baseEntradas = Tam(w.Tamano());
    std::vector<std::vector<uint32_t>> offsetsMascara(n);
    for (uint32_t i = 0; i < n; i++) {
        const PuntoVistaEscrito& p = e.puntosVista[i];
        // Counted from the start of all entries. An entry takes 32 bytes, so with three masks per
        // viewpoint the second list starts at 96.
        w.ParcheaUint32(posRegistro[i] + oLista, Tam(w.Tamano()) - baseEntradas);
        uint32_t off = 0;
        for (const MascaraEscrita& m : p.mascaras) {
            w.EscribeUint32(m.objeto);
            w.EscribeUint32(0);
            w.EscribeInt32(m.x);
            w.EscribeInt32(m.y);
            w.EscribeInt32(m.ancho);
            w.EscribeInt32(m.alto);
            // Offset within this viewpoint's mask data, with the 16 leading bytes counted in both
            // offset and size. Masks of 100 and 50 bytes get offset 0, size 116 and offset 116,
            // size 66. The mask data loop below must keep this order and these 16 bytes.
            w.EscribeUint32(off);
            w.EscribeUint32(16 + Tam(m.datos.size()));
            off += 16 + Tam(m.datos.size());
        }
    }
    // Pictures.
    const uint32_t baseEmbebidas = Tam(w.Tamano());
    for (uint32_t i = 0; i < n; i++) {
        const PuntoVistaEscrito& p = e.puntosVista[i];
        // Stores an absolute file offset, unlike the version 0 branch, then width, height, the
        // byte length of each row and the rows. Without rows the record's field stays zero.
        auto Imagen = [&](const std::vector<std::vector<uint8_t>>& filas, size_t campo) {
            if (filas.empty()) return;
            w.ParcheaUint32(posRegistro[i] + campo, Tam(w.Tamano()));
            w.EscribeUint32(uint32_t(p.ancho));
            w.EscribeUint32(Tam(filas.size()));
            for (const auto& f : filas) w.EscribeUint32(Tam(f.size()));
            for (const auto& f : filas) w.EscribeBytes(f.data(), f.size());
        };
        if (v0) {
            if (p.filas.empty()) continue;
            uint32_t datos = 0;
            for (const auto& f : p.filas) datos += Tam(f.size());
            uint32_t alto = Tam(p.filas.size());
            w.ParcheaUint32(posRegistro[i] + oEmbebida, Tam(w.Tamano()) - baseEmbebidas);
            // 784 is the 16-byte picture head plus the 768-byte palette; the row table and the
            // rows follow. Two rows of 10 bytes give 784 + 8 + 20 = 812.
            w.ParcheaUint32(posRegistro[i] + oEmbebida + 4, 784 + 4 * alto + datos);
            w.EscribeUint32(uint32_t(p.ancho));
            w.EscribeUint32(alto);
            w.EscribeUint32(0);
            w.EscribeUint32(datos);
            std::vector<uint8_t> paleta = p.paleta;
            // Pads or cuts the copy to exactly 768 bytes, which the size patched above counts on.
            paleta.resize(768);
            w.EscribeBytes(paleta.data(), 768);
            uint32_t o = 0;
            for (const auto& f : p.filas) {
                // Version 0 stores where each row starts, counted from the first row, where the
                // other versions store row lengths.
                w.EscribeUint32(o);
                o += Tam(f.size());
            }
            for (const auto& f : p.filas) w.EscribeBytes(f.data(), f.size());
        } else {
            Imagen(p.filas, oImagen);
            if (alternativa) Imagen(p.alternativa, oAlternativa);
        }
    }
    // Mask data: each mask's 16 skipped bytes, then its data.
    const uint32_t baseMascaras = Tam(w.Tamano());
    for (uint32_t i = 0; i < n; i++) {
        const PuntoVistaEscrito& p = e.puntosVista[i];
        uint32_t inicio = Tam(w.Tamano());
        w.ParcheaUint32(posRegistro[i] + oMascaras, inicio - baseMascaras);
        for (const MascaraEscrita& m : p.mascaras) {
            w.EscribeCeros(16);
            w.EscribeBytes(m.datos.data(), m.datos.size());
        }
        w.ParcheaUint32(posRegistro[i] + oMascaras + 4, Tam(w.Tamano()) - inicio);
    }
    // Scene objects, then their shapes to the end of the file.
    const uint32_t offsetObjetos = Tam(w.Tamano());
    // Shapes are collected apart because they follow the last object record, yet each record needs
    // its shape's offset. The buffer's size at that moment is the offset from the start of the
    // shapes.
    EscritorBytes formas;
    for (const ObjetoEscenaEscrito& o : e.objetos) {
        w.EscribeUint32(Tam(o.puntos.size()));
        PonFloat(w, o.x);
        PonFloat(w, o.y);
        PonFloat(w, o.z);
        w.EscribeUint32(Tam(formas.Tamano()));
        w.EscribeCeros(8);
        // The point count in the record also tells the shape: zero means radius and height (8
        // bytes), otherwise a zero word, the plane and the points. In the demo the bollard's shape
        // is at 0 and the wall's at 8.
        if (o.puntos.empty()) {
            formas.EscribeFloat(o.radio);
            formas.EscribeFloat(o.altura);
        } else {
            formas.EscribeUint32(0);
            for (float c : o.plano) formas.EscribeFloat(c);
            for (const auto& pt : o.puntos) {
                formas.EscribeFloat(pt[0]);
                formas.EscribeFloat(pt[1]);
            }
        }
    }
    const uint32_t offsetFormas = Tam(w.Tamano());
    w.EscribeBytes(formas.Datos().data(), formas.Tamano());

    // The order is objects, mask entries, embedded pictures in version 0 only, mask data, a word
    // left at zero, and shapes. That makes six words in version 0 and five in the others, matching
    // the 24 or 20 bytes reserved.
    size_t c = posCabecera;
    w.ParcheaUint32(c, offsetObjetos);
    w.ParcheaUint32(c + 4, baseEntradas);
    c += 8;
    if (v0) {
        w.ParcheaUint32(c, baseEmbebidas);
        c += 4;
    }
    w.ParcheaUint32(c, baseMascaras);
    w.ParcheaUint32(c + 8, offsetFormas);
    return w.Datos();
}

// Writes the FDES tag, four version characters, eight reserved words and the overlay images, then
// the item sections, noting where each one starts. The words are patched at the end with five
// absolute offsets and three counts.
std::vector<uint8_t> EscribeDescripcion(const DescripcionEscrita& d) {
    EscritorBytes w;
    w.EscribeBytes("FDES", 4);
    w.EscribeBytes(d.version, 4);
    const size_t posPalabras = w.Tamano();
    w.EscribeCeros(32);
    w.EscribeBytes(d.grl.data(), d.grl.size());
    const uint32_t v = d.numPuntosVista;
    // A list is its count followed by its values, so an empty list is a single zero word. Negative
    // values keep their bit pattern.
    auto Lista = [&w](const auto& valores) {
        w.EscribeUint32(Tam(valores.size()));
        for (auto x : valores) w.EscribeUint32(uint32_t(x));
    };
    // Overlay items and lists.
    const uint32_t w0 = Tam(w.Tamano());
    for (const ItemCapaEscrito& it : d.itemsCapa) {
        w.EscribeUint32(it.imagen);
        w.EscribeFloat(it.x);
        w.EscribeFloat(it.y);
        w.EscribeInt32(it.valor);
        w.EscribeInt32(it.e0);
        w.EscribeInt32(it.e1);
        w.EscribeCeros(8);
    }
    const uint32_t w2 = Tam(w.Tamano());
    // Exactly numPuntosVista lists are written: missing ones as empty lists, surplus ones not at
    // all. The block items and the per-viewpoint lists below follow the same rule.
    for (uint32_t i = 0; i < v; i++) Lista(i < d.listasCapa.size() ? d.listasCapa[i] : std::vector<uint32_t>{});
    // Block items, the common list and the per-viewpoint lists.
    const uint32_t w1 = Tam(w.Tamano());
    for (const ItemBloquesEscrito& it : d.items) {
        w.EscribeCadenaFija(it.nombre, 32);
        for (uint32_t i = 0; i < v; i++)
            for (int l = 0; l < 4; l++)
                Lista(i < it.puntosVista.size() ? it.puntosVista[i][size_t(l)] : std::vector<int32_t>{});
    }
    const uint32_t w3 = Tam(w.Tamano());
    Lista(d.comun);
    const uint32_t w4 = Tam(w.Tamano());
    for (uint32_t i = 0; i < v; i++)
        Lista(i < d.listasPuntoVista.size() ? d.listasPuntoVista[i] : std::vector<int32_t>{});
    // The head's order differs from the file's: the overlay lists (w2) are written before the
    // block items (w1).
    const uint32_t palabras[8] = {w0, w1, w2, w3, w4, v, Tam(d.itemsCapa.size()), Tam(d.items.size())};
    for (int k = 0; k < 8; k++) w.ParcheaUint32(posPalabras + 4 * size_t(k), palabras[k]);
    return w.Datos();
}

EscenaEscrita EscenaDemo(uint32_t version) {
    return EscenaDemo(version, kAnchoMapaDemo, kAltoMapaDemo, kBajadaMapaDemo);
}

// Builds two viewpoints turned 180 degrees apart. The vertical offset and the mask positions move
// down by the same `bajada`, so the objects keep their world coordinates.
EscenaEscrita EscenaDemo(uint32_t version, uint32_t anchoImagen, uint32_t altoImagen, int32_t bajada) {
    EscenaEscrita e;
    e.version = version;
    const int32_t ancho = int32_t(anchoImagen), alto = int32_t(altoImagen);
    for (int i = 0; i < 2; i++) {
        PuntoVistaEscrito p;
        p.giro = i == 0 ? 0.0f : 180.0f;
        p.inclinacion = 40.0f;
        p.offsetX = 320.0f;
        p.offsetY = 240.0f + float(bajada);
        p.ancho = ancho;
        // In the basin rows the runs before the last add up to 800 whichever the viewpoint,
        // because the foam grows by 40 * i while the gap after it shrinks as much. The last run
        // fills up to the picture's width, so `ancho` must be at least 800 for the row to fit.
        for (int32_t y = 0; y < alto; y++) {
            // A harbour basin across the lower rows: calm water and, by the quay, foam.
            if (version == 0)
                p.filas.push_back(FilaFondoPaleta(ancho, uint8_t(y * 255 / alto)));
            else if (y - bajada >= 320)
                p.filas.push_back(FilaFondoRLE({{0, 80},
                                                {1, 400},
                                                {2, 80 + 40 * i},
                                                {0, 80 - 40 * i},
                                                {1, 80},
                                                {uint8_t(y - bajada >= 480 ? 0 : 1), 80},
                                                {1, ancho - 800}})); // east: the pier
            else
                p.filas.push_back(FilaFondoRLE({{0, ancho}}));
        }
        if (version == 0)
            for (int c = 0; c < 256; c++) p.paleta.insert(p.paleta.end(), {uint8_t(c), uint8_t(c), uint8_t(255 - c)});
        if (version == 3) p.alternativa = p.filas;
        auto Mascara = [&](uint32_t objeto, int32_t x, int32_t y, int32_t w, int32_t h) {
            // The mask form must suit the version: bands from version 2 on, plain rows before.
            MascaraEscrita m{objeto, x, y, w, h, version >= 2 ? MascaraBandasLlena(w, h) : MascaraPlanaLlena(w, h)};
            p.mascaras.push_back(m);
        };
        // The bollard (object 0) and the warehouse wall (object 1) in two parts.
        Mascara(0, 300 + 20 * i, 200 + bajada, 24, 40);
        // The order of the wall's two parts matters: the second one is mask 1 of object 1, which
        // DescripcionDemo switches off as 0x10001.
        Mascara(1, 100, 120 + bajada, 180, 90);
        Mascara(1, 280, 150 + bajada, 60, 60);
        e.puntosVista.push_back(std::move(p));
    }
    ObjetoEscenaEscrito bolardo;
    bolardo.x = 10.0f;
    bolardo.y = 20.0f;
    bolardo.radio = 12.0f;
    bolardo.altura = 40.0f;
    // The warehouse wall stands where the first viewpoint's picture shows it (x 100-280, y 120-210
    // at 40 degrees from (320, 240)): a path behind it runs under its masks.
    ObjetoEscenaEscrito muro;
    // Checks against the picture: x is 320 - 220 = 100, and the foot is 240 - 47 * sin 40 = about
    // 210. Depth 33 and height 90 raise the top by 21 + 69, to about 120. The points are relative
    // to this position, and the plane 0, 0, 1, -90 means z = 90.
    muro.x = -220.0f;
    muro.y = 47.0f;
    muro.plano = {0.0f, 0.0f, 1.0f, -90.0f};
    muro.puntos = {{0, 0}, {180, 0}, {180, 33}, {0, 33}};
    e.objetos = {bolardo, muro};
    return e;
}

DescripcionEscrita DescripcionDemo() {
    DescripcionEscrita d;
    d.numPuntosVista = 2;
    // Item MURO1: while registered, the wall's second part (group 1, mask 1) is off and overlay
    // entry 1 shows in the first viewpoint.
    ItemBloquesEscrito muro;
    muro.nombre = "MURO1";
    muro.puntosVista.resize(2);
    muro.puntosVista[0][1] = {1};
    // Two 16-bit halves, group 1 and mask 1. The mask goes off in both viewpoints, but the overlay
    // entry is listed for the first one only.
    muro.puntosVista[0][2] = {0x10001};
    muro.puntosVista[1][2] = {0x10001};
    d.items.push_back(muro);
    // Item LUZ_FAROL: the pool of light a lit lamp casts on the quay (overlay entry 2), in both
    // viewpoints.
    ItemBloquesEscrito luz;
    luz.nombre = "LUZ_FAROL";
    luz.puntosVista.resize(2);
    luz.puntosVista[0][1] = {2};
    luz.puntosVista[1][1] = {2};
    // push_back copies the item, so the same variable can be changed below into the second lamp's.
    d.items.push_back(luz);
    // Item LUZ_MUELLE: the same pool round the harbour's lamp in the quay's corner (overlay entry 3).
    luz.nombre = "LUZ_MUELLE";
    luz.puntosVista[0][1] = {3};
    luz.puntosVista[1][1] = {3};
    d.items.push_back(luz);
    d.listasPuntoVista = {{}, {}};
    std::vector<PaletaGrl> paletas(2);
    paletas[0].nombre = "CAPA";
    for (int c = 0; c < 256; c++) paletas[0].rgb.insert(paletas[0].rgb.end(), {uint8_t(c), uint8_t(c / 2), 64});
    // The lamplight: from the quay's grey up to a warm yellow.
    paletas[1].nombre = "LUZ";
    // Index 0 gives (120, 110, 80) and index 255 gives (255, 230, 120).
    for (int c = 0; c < 256; c++)
        paletas[1].rgb.insert(paletas[1].rgb.end(),
                              {uint8_t(120 + c * 135 / 255), uint8_t(110 + c * 120 / 255), uint8_t(80 + c * 40 / 255)});
    std::vector<ImagenGrl> imagenes(3);
    for (int k = 0; k < 2; k++) {
        imagenes[size_t(k)].nombre = k == 0 ? "ESCOMBROS" : "BRECHA";
        imagenes[size_t(k)].ancho = 32 + 16 * k;
        imagenes[size_t(k)].alto = 24;
        imagenes[size_t(k)].indices.assign(size_t(imagenes[size_t(k)].ancho * 24), uint8_t(40 + 100 * k));
    }
    // An ellipse brightest at its middle, flattened as the ground is seen.
    ImagenGrl& charco = imagenes[2];
    charco.nombre = "LUZ_FAROL";
    charco.paleta = 1;
    // The overlay entries for the two lamps depend on this size, as they place the picture by its
    // corner. Half the width is 28, and half the height is 12, or 12 / sin 40 = about 19 on the
    // ground, so the lamp at (510, 100) gives (482, 119) and the one at (20, 20) gives (-8, 39).
    charco.ancho = kAnchoLuzFarol;
    charco.alto = kAltoLuzFarol;
    charco.indices.assign(size_t(kAnchoLuzFarol * kAltoLuzFarol), 0);
    for (int32_t y = 0; y < kAltoLuzFarol; y++)
        for (int32_t x = 0; x < kAnchoLuzFarol; x++) {
            // Pixel centres are scaled to -1..1 on both axes, so r2 < 1 is the ellipse's inside.
            // There the index falls from 254 at the middle towards 1 at the rim; pixels outside
            // keep 0.
            const float u = (x + 0.5f) / (kAnchoLuzFarol * 0.5f) - 1.0f, v = (y + 0.5f) / (kAltoLuzFarol * 0.5f) - 1.0f;
            const float r2 = u * u + v * v;
            if (r2 < 1.0f) charco.indices[size_t(y * kAnchoLuzFarol + x)] = uint8_t(1 + 254.0f * (1.0f - r2));
        }
    d.grl = EscribeGrl(paletas, imagenes);
    // The rubble lies at the wall's foot; the breach's broken edge shows on the wall's tile (2, 2)
    // above the opening, at picture (136, 130) in the first viewpoint.
    // The pools of light lie round the foot of the training ground's lamp on its post (510, 100) and
    // of the harbour's lamp (20, 20).
    d.itemsCapa = {{0, -100.0f, 90.0f, 0, 0, 0},
                   {1, -184.0f, 171.0f, 0, 0, 0},
                   {2, 482.0f, 119.0f, 0, 0, 0},
                   {2, -8.0f, 39.0f, 0, 0, 0}};
    // Just the rubble, entry 0, is listed for the viewpoints themselves; entries 1 to 3 are
    // reached through the block items above.
    d.listasCapa = {{0}, {0}};
    return d;
}

namespace {

const char* const kEscenaDemo = "/DATA/MISIONES/PUERTO/PUERTO1.ESC";
const char* const kDescripcionDemo = "/DATA/MISIONES/PUERTO/PUERTO1.DES";

int EscribeDemo(const std::string& dir) {
    std::vector<uint8_t> e = EscribeEscena(EscenaDemo(2)), d = EscribeDescripcion(DescripcionDemo());
    // The description is written only after the scene file has succeeded.
    return EscribeFicheroDatos(dir + kEscenaDemo, e.data(), e.size()) &&
                   EscribeFicheroDatos(dir + kDescripcionDemo, d.data(), d.size())
               ? 0
               : 1;
}

int OrdenEscena(int argc, char** argv) {
    char* fin = nullptr;
    // argv[0] is read only when enough arguments are present; otherwise the version stays -1 and
    // the usage text is shown. Testing *fin rejects trailing characters, as in "2x".
    long version = argc >= 2 ? std::strtol(argv[0], &fin, 10) : -1;
    if (argc < 2 || argc > 3 || !fin || *fin || version < 0 || version > 3) {
        std::fprintf(stderr, "usage: kstv2datos escena VERSION OUT [OUT.DES]\n");
        return 2;
    }
    std::vector<uint8_t> e = EscribeEscena(EscenaDemo(uint32_t(version)));
    bool ok = EscribeFicheroDatos(argv[1], e.data(), e.size());
    // The description is optional and does not depend on the chosen version.
    if (ok && argc == 3) {
        std::vector<uint8_t> d = EscribeDescripcion(DescripcionDemo());
        ok = EscribeFicheroDatos(argv[2], d.data(), d.size());
    }
    if (!ok) std::fprintf(stderr, "kstv2datos: cannot write the scene files\n");
    return ok ? 0 : 1;
}

const bool g_orden = RegistraOrdenDatos(
    {"escena", "VERSION OUT [OUT.DES]: writes the demo scenario's scene file (0-3) and description", OrdenEscena});
const bool g_paso = RegistraPasoDemo({"harbour scene", 55, EscribeDemo});

} // namespace
