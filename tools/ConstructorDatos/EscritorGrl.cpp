// The GRL writer, its order and the demo's effects library.
#include "ConstructorDatos/EscritorGrl.h"

#include "ConstructorDatos/ImagenesEfectos.h"
#include "ConstructorDatos/Ordenes.h"
#include "LibreriaGrafica/ImagenesFichero.h"
#include "utils/LectorBytes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

// Packs palettes and 8-bit images into one library in memory, fed either by image files named on
// the command line or by sprites computed here. CodificaFilaGrl codes each row, EscribeGrl joins
// the rows and puts the tables ahead of the data, and the callers write the bytes to disk. The row
// coder cycles through four states and stores a count in each, so the row 0 0 5 7 0 becomes 2, 0,
// 2 5 7, 0, 1. Images refer to palettes by position, so reordering a palette list rebinds the
// images.
std::vector<uint8_t> CodificaFilaGrl(const uint8_t* indices, int32_t ancho) {
    std::vector<uint8_t> s;
    int32_t x = 0;
    int estado = 0;
    auto siguiente = [&estado]() { estado = (estado + 1) & 3; };
    while (x < ancho) {
        // State 0: transparent; state 2: solid. States 1 and 3 stay empty.
        bool solido = estado == 2;
        if (estado == 1 || estado == 3) {
            s.push_back(0);
            siguiente();
            continue;
        }
        // A count is one byte, so a longer run is cut at 255 and resumes when its state comes
        // round again. 300 transparent pixels give 255, 0, 0, 0, 45: the solid state finds
        // nothing, stores zero and passes on. The same zero count opens a row whose first pixel is
        // solid.
        int32_t n = 0;
        while (x + n < ancho && n < 255 && ((indices[x + n] != 0) == solido)) n++;
        s.push_back(uint8_t(n));
        if (solido) s.insert(s.end(), indices + x, indices + x + n);
        x += n;
        siguiente();
    }
    return s;
}

// Lays out the data block first, because the tables that precede it in the file need its offsets.
// Those offsets count from the start of the data block, not of the file. Each image must bring at
// least ancho × alto indices, as rows are read straight from its buffer.
std::vector<uint8_t> EscribeGrl(const std::vector<PaletaGrl>& paletas, const std::vector<ImagenGrl>& imagenes) {
    EscritorBytes datos;
    std::vector<uint32_t> offImagen, offPaleta;
    for (const ImagenGrl& im : imagenes) {
        offImagen.push_back(uint32_t(datos.Tamano()));
        std::vector<uint8_t> codigo;
        std::vector<int32_t> filas;
        for (int32_t y = 0; y < im.alto; y++) {
            // Row offsets count from the image's first coded byte, past its size and this table.
            // If the first two rows code to 7 and 5 bytes, the first three offsets are 0, 7 and
            // 12.
            filas.push_back(int32_t(codigo.size()));
            std::vector<uint8_t> f = CodificaFilaGrl(im.indices.data() + size_t(y) * size_t(im.ancho), im.ancho);
            codigo.insert(codigo.end(), f.begin(), f.end());
        }
        datos.EscribeInt32(int32_t(codigo.size()));
        for (int32_t o : filas) datos.EscribeInt32(o);
        datos.EscribeBytes(codigo.data(), codigo.size());
    }
    for (const PaletaGrl& p : paletas) {
        offPaleta.push_back(uint32_t(datos.Tamano()));
        datos.EscribeBytes(p.rgb.data(), p.rgb.size());
    }
    EscritorBytes w;
    w.EscribeInt32(0);
    w.EscribeInt32(0);
    w.EscribeInt32(int32_t(imagenes.size()));
    w.EscribeInt32(int32_t(paletas.size()));
    w.EscribeInt32(0);
    w.EscribeInt32(0);
    for (size_t i = 0; i < imagenes.size(); i++) {
        const ImagenGrl& im = imagenes[i];
        // A 32-character name fills its field without a terminator.
        std::string n = im.nombre.substr(0, 32);
        w.EscribeBytes(n.data(), n.size());
        w.EscribeCeros(32 - n.size());
        w.EscribeUint32(offImagen[i]);
        w.EscribeInt32(0);
        // An image without a palette also stores index 0, so only bit 0x10 of the next word tells
        // it from one bound to palette 0: -1 gives 0 and 18, palette 3 gives 3 and 2.
        w.EscribeInt32(im.paleta < 0 ? 0 : im.paleta);
        w.EscribeInt32(2 | (im.paleta < 0 ? 0x10 : 0));
        w.EscribeInt32(im.ancho);
        w.EscribeInt32(im.alto);
        w.EscribeInt32(im.puntoX);
        w.EscribeInt32(im.puntoY);
    }
    for (size_t i = 0; i < paletas.size(); i++) {
        std::string n = paletas[i].nombre.substr(0, 32);
        w.EscribeBytes(n.data(), n.size());
        w.EscribeCeros(32 - n.size());
        w.EscribeUint32(offPaleta[i]);
        w.EscribeInt32(0);
        // The table holds the number of colours, not of bytes: 768 bytes give 256.
        w.EscribeInt32(int32_t(paletas[i].rgb.size() / 3));
    }
    w.EscribeBytes(datos.Datos().data(), datos.Tamano());
    return w.Datos();
}

// Reads the file twice: the first call passes no buffers and only yields the size and depth, the
// second fills buffers made to that size. The name, palette index and hot spot are left to the
// caller. When the second read fails, both outputs have already been overwritten.
bool LeeImagenParaGrl(const std::string& ruta, ImagenGrl& imagen, PaletaGrl& paleta) {
    int32_t ancho = 0, alto = 0, bits = 0;
    if (!LeeImagen(ruta.c_str(), nullptr, 0, nullptr, &ancho, &alto, &bits)) return false;
    // Libraries hold palette indices: only images of 8 bits or fewer with a palette go in.
    size_t tam = TamanoPixelsImagen(ancho, alto, bits);
    // The last test demands exactly one byte per pixel, which is how CodificaFilaGrl walks the
    // indices.
    if (bits > 8 || tam == 0 || tam != size_t(ancho) * size_t(alto)) return false;
    imagen.indices.assign(tam, 0);
    paleta.rgb.assign(768, 0);
    int32_t bitsPixels = 0;
    if (!LeeImagen(ruta.c_str(), imagen.indices.data(), tam, paleta.rgb.data(), &ancho, &alto, &bitsPixels) ||
        bitsPixels != bits || TamanoPixelsImagen(ancho, alto, bitsPixels) != tam)
        return false;
    imagen.ancho = ancho;
    imagen.alto = alto;
    return true;
}

namespace {

// A 256-colour warm ramp: black through red and yellow to white.
std::vector<uint8_t> RampaFuego() {
    std::vector<uint8_t> rgb(768);
    for (int i = 0; i < 256; i++) {
        // Each channel climbs three steps per index and starts when the one before is full: index
        // 100 gives 255, 45, 0, index 200 gives 255, 255, 90 and index 255 gives white.
        rgb[3 * i] = uint8_t(std::min(255, i * 3));
        rgb[3 * i + 1] = uint8_t(std::clamp(i * 3 - 255, 0, 255));
        rgb[3 * i + 2] = uint8_t(std::clamp(i * 3 - 510, 0, 255));
    }
    return rgb;
}

std::vector<uint8_t> RampaGris() {
    std::vector<uint8_t> rgb(768);
    // Dividing by 3 gives the three bytes of a colour its own index: bytes 300 to 302 are all 100.
    for (int i = 0; i < 768; i++) rgb[size_t(i)] = uint8_t(i / 3);
    return rgb;
}

// A disc whose index falls from the centre outwards.
ImagenGrl Disco(const std::string& nombre, int32_t radio, int32_t paleta) {
    ImagenGrl im;
    im.nombre = nombre;
    im.paleta = paleta;
    im.ancho = im.alto = 2 * radio;
    im.puntoX = im.puntoY = radio;
    im.indices.assign(size_t(im.ancho) * size_t(im.alto), 0);
    for (int32_t y = 0; y < im.alto; y++)
        for (int32_t x = 0; x < im.ancho; x++) {
            int32_t dx = x - radio, dy = y - radio;
            int32_t d2 = dx * dx + dy * dy;
            // The strict test keeps the index at 2 or more, so no pixel inside the disc turns
            // transparent. With radius 8, the centre gets 255 and a squared distance of 32 gets
            // 128.
            if (d2 < radio * radio)
                im.indices[size_t(y) * size_t(im.ancho) + size_t(x)] = uint8_t(255 - 254 * d2 / (radio * radio));
        }
    return im;
}

int OrdenGrl(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: kstv2datos grl OUT.GRL [NAME=]IMAGE...\n"
                     "  each IMAGE is an 8-bit BMP, PCX, IFF or TGA file; its palette is stored under the same name\n");
        return 2;
    }
    std::vector<PaletaGrl> paletas;
    std::vector<ImagenGrl> imagenes;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i], nombre, ruta = arg;
        // The first "=" splits name from path. Without one, the name is the file's own, less
        // folders and last extension: "fx/fuego.bmp" becomes "fuego".
        size_t igual = arg.find('=');
        if (igual != std::string::npos) {
            nombre = arg.substr(0, igual);
            ruta = arg.substr(igual + 1);
        } else {
            size_t barra = ruta.find_last_of('/');
            nombre = ruta.substr(barra == std::string::npos ? 0 : barra + 1);
            size_t punto = nombre.find_last_of('.');
            if (punto != std::string::npos) nombre.resize(punto);
        }
        ImagenGrl im;
        PaletaGrl pal;
        if (!LeeImagenParaGrl(ruta, im, pal)) {
            std::fprintf(stderr, "kstv2datos: %s is not an 8-bit image in a readable format\n", ruta.c_str());
            return 1;
        }
        im.nombre = pal.nombre = nombre;
        // Taken before the push, so each image is bound to the palette read from its own file.
        im.paleta = int32_t(paletas.size());
        paletas.push_back(pal);
        imagenes.push_back(im);
    }
    std::vector<uint8_t> grl = EscribeGrl(paletas, imagenes);
    if (!EscribeFicheroDatos(argv[0], grl.data(), grl.size())) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[0]);
        return 1;
    }
    return 0;
}

int PasoEfectos(const std::string& dir) {
    std::vector<uint8_t> grl = GrlEfectosDemo();
    return EscribeFicheroDatos(dir + "/DATA/FX/FX.GRL", grl.data(), grl.size()) ? 0 : 1;
}

// The initialiser makes the registration, so no other code here has to call it.
const bool g_ordenGrl = RegistraOrdenDatos({"grl", "OUT.GRL [NAME=]IMAGE...: writes a graphic library", OrdenGrl});
const bool g_pasoEfectos = RegistraPasoDemo({"effects library", 20, PasoEfectos});

} // namespace

// The discs name their palettes by position in the first list: 2 is "Reddish32", 4 "Flare16", 5
// "LanzallamasPal" and 0 "Gray32". The bullet marks' halving is integer division, so the radii of
// mark 1 run 5, 4, 4, 3, 3, 2, 2, and each further mark is one pixel larger.
std::vector<uint8_t> GrlEfectosDemo() {
    std::vector<PaletaGrl> paletas = {
        {"Gray32", RampaGris()},  {"GrndDark72", RampaGris()}, {"Reddish32", RampaFuego()},
        {"Shock16", RampaGris()}, {"Flare16", RampaFuego()},   {"LanzallamasPal", RampaFuego()},
    };
    std::vector<ImagenGrl> imagenes = {Disco("Explosion", 24, 2), Disco("Flare", 8, 4), Disco("Llama", 12, 5),
                                       Disco("Humo", 16, 0)};
    std::vector<ImagenGrl> efectos = ImagenesEfectosDemo(0, 2);
    imagenes.insert(imagenes.end(), efectos.begin(), efectos.end());
    // The sniper's bullet marks: three ground effects of seven shrinking frames each.
    for (int marca = 1; marca <= 3; marca++)
        for (int frame = 1; frame <= 7; frame++)
            imagenes.push_back(Disco("BalaExpl_" + std::to_string(marca) + "_" + std::to_string(frame),
                                     1 + marca + (7 - frame) / 2, 0));
    return EscribeGrl(paletas, imagenes);
}
