// "rlc ", "rlcS" and "rlcA" files.
#include "ConstructorDatos/EscritorSprites.h"

#include "ConstructorDatos/Ordenes.h"
#include "utils/LectorBytes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Fills the demo frames below and is passed on to EscribeRLC as the key, so pixels that are never
// drawn come out clear. A drawn pixel of this exact value would vanish too.
constexpr uint16_t kClave = 0xF81F;

// Each channel must be 0 to 255, since nothing is clamped and a larger value would spill into its
// neighbour. Rgb(255, 236, 150) gives 31, 59 and 18, packed as 0xFF72.
uint16_t Rgb(int r, int g, int b) { return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); }

// Appends a run's count byte, and its pixels when it has them; splits runs longer than 255 with
// empty runs of the other kinds between the parts.
void PonTramo(std::vector<uint8_t>& f, const uint16_t* p, int32_t n, int ciclo, int& tipo, int tipoQuerido) {
    // A run's kind is known only from its place in the cycle, so skipped kinds need a zero count.
    // tipo carries over from one call to the next within a row.
    while (tipo != tipoQuerido) {
        f.push_back(0);
        tipo = (tipo + 1) % ciclo;
    }
    // With ciclo 2, 300 opaque pixels become 255 and its pixels, 0 for an empty clear run, then 45
    // and its pixels.
    for (;;) {
        const int32_t k = n > 255 ? 255 : n;
        f.push_back(uint8_t(k));
        if (tipo != 0)
            for (int32_t i = 0; i < k; i++) {
                f.push_back(uint8_t(p[i]));
                f.push_back(uint8_t(p[i] >> 8));
            }
        tipo = (tipo + 1) % ciclo;
        p += k;
        n -= k;
        // Leaving before the padding keeps stray empty runs off the end; tipo already names the
        // next kind.
        if (n == 0) return;
        while (tipo != tipoQuerido) {
            f.push_back(0);
            tipo = (tipo + 1) % ciclo;
        }
    }
}

} // namespace

// tipo starts at clear, so a row that opens opaque begins with a 0 byte. Two clear pixels and one
// opaque give 2, 1 and the pixel's two bytes. Clear pixels at the end are still counted, so the
// counts add up to ancho.
std::vector<uint8_t> FilaRLC(const uint16_t* pixeles, int32_t ancho, uint16_t clave) {
    std::vector<uint8_t> f;
    int tipo = 0;
    for (int32_t x = 0; x < ancho;) {
        const bool opaco = pixeles[x] != clave;
        int32_t n = 1;
        while (x + n < ancho && (pixeles[x + n] != clave) == opaco) n++;
        PonTramo(f, pixeles + x, n, 2, tipo, opaco ? 1 : 0);
        x += n;
    }
    return f;
}

// The cycle has four places: clear, edge, opaque, edge. Kinds 1, 2, 1, 0 give counts 0, 1, 1, 1,
// 1, with pixels after the three non-clear runs. Both arrays need ancho entries.
std::vector<uint8_t> FilaRLE16(const uint16_t* pixeles, const uint8_t* clases, int32_t ancho) {
    std::vector<uint8_t> f;
    int tipo = 0;
    for (int32_t x = 0; x < ancho;) {
        const uint8_t c = clases[x];
        int32_t n = 1;
        while (x + n < ancho && clases[x + n] == c) n++;
        // Edge pixels go in the first edge run of a group, or the second one right after opaque.
        int querido = c == 0 ? 0 : c == 2 ? 2 : (tipo == 3 ? 3 : 1);
        PonTramo(f, pixeles + x, n, 4, tipo, querido);
        x += n;
    }
    return f;
}

std::vector<uint8_t> EscribeRLC(int32_t ancho, const std::vector<std::vector<uint8_t>>& filas) {
    EscritorBytes w;
    // Counts the offset table and the rows, but not the 20 header bytes.
    size_t total = 4 * filas.size();
    for (const auto& f : filas) total += f.size();
    w.EscribeBytes("rlc ", 4);
    w.EscribeUint32(uint32_t(ancho));
    w.EscribeUint32(uint32_t(filas.size()));
    w.EscribeUint32(0);
    w.EscribeUint32(uint32_t(total));
    // Offsets are measured from the first row's data. Rows of 5 and 7 bytes get offsets 0 and 5,
    // and a total of 20.
    uint32_t o = 0;
    for (const auto& f : filas) {
        w.EscribeUint32(o);
        o += uint32_t(f.size());
    }
    for (const auto& f : filas) w.EscribeBytes(f.data(), f.size());
    return w.Datos();
}

// pixeles must hold ancho * alto values; the row pointers are taken unchecked.
std::vector<uint8_t> EscribeRLC(const ImagenSprite& im, uint16_t clave) {
    std::vector<std::vector<uint8_t>> filas;
    for (int32_t y = 0; y < im.alto; y++)
        filas.push_back(FilaRLC(im.pixeles.data() + size_t(y) * size_t(im.ancho), im.ancho, clave));
    return EscribeRLC(im.ancho, filas);
}

std::vector<uint8_t> EscribeRLCS(const SpriteRLCSEscrito& s) {
    EscritorBytes w;
    w.EscribeBytes("rlcS", 4);
    // Zero-filled so that short names are padded; a name of 32 characters or more leaves no
    // closing zero.
    char nombre[32] = {};
    std::memcpy(nombre, s.nombre.data(), s.nombre.size() < 32 ? s.nombre.size() : 32);
    w.EscribeBytes(nombre, 32);
    w.EscribeUint32(uint32_t(s.frames.size()));
    w.EscribeFloat(s.offsetX);
    w.EscribeFloat(s.offsetY);
    // Frames follow one another with no size table, so each one's length has to come from its own
    // "rlc " header.
    for (const auto& f : s.frames) w.EscribeBytes(f.data(), f.size());
    return w.Datos();
}

std::vector<uint8_t> EscribeRLCA(const ImagenSprite& fondo, const std::vector<SpriteRLCSEscrito>& entradas) {
    EscritorBytes w;
    w.EscribeBytes("rlcA", 4);
    w.EscribeUint32(uint32_t(fondo.ancho));
    w.EscribeUint32(uint32_t(fondo.alto));
    w.EscribeUint32(uint32_t(entradas.size()));
    // The background goes out uncoded and without a key, so its pixel count must match the ancho
    // and alto already written.
    for (uint16_t p : fondo.pixeles) w.EscribeUint16(p);
    for (const auto& e : entradas) {
        std::vector<uint8_t> s = EscribeRLCS(e);
        w.EscribeBytes(s.data(), s.size());
    }
    return w.Datos();
}

ImagenSprite FondoAnimacionDemo() {
    ImagenSprite im{640, 480, std::vector<uint16_t>(640 * 480)};
    for (int32_t y = 0; y < 480; y++)
        for (int32_t x = 0; x < 640; x++) {
            // Dusk sky over a dark sea, the horizon at row 300.
            uint16_t c = y < 300 ? Rgb(24 + y / 6, 32 + y / 8, 72 + y / 5) : Rgb(8, 24 + (y - 300) / 12, 48);
            im.pixeles[size_t(y) * 640 + size_t(x)] = c;
        }
    return im;
}

std::vector<SpriteRLCSEscrito> EntradasAnimacionDemo() {
    std::vector<SpriteRLCSEscrito> e(2);
    // A gull crossing the sky: 12 frames of a 48 x 24 picture, the bird further right each time.
    e[0].nombre = "GAVIOTA";
    e[0].offsetX = 40.0f;
    e[0].offsetY = 60.0f;
    for (int k = 0; k < 12; k++) {
        ImagenSprite f{160, 24, std::vector<uint16_t>(160 * 24, kClave)};
        // The bird moves inside a fixed canvas because the offset belongs to the whole set. cx
        // runs from 10 to 142 and the wings reach 9 further, so columns stay within 1 to 151 and
        // rows within 8 to 17; the writes below rely on this, having no bounds check.
        const int32_t cx = 10 + 12 * k, ala = (k % 2) ? 4 : -4;
        for (int32_t dx = -9; dx <= 9; dx++) {
            int32_t y = 12 + ala * std::abs(dx) / 9;
            for (int32_t t = 0; t < 2; t++) f.pixeles[size_t(y + t) * 160 + size_t(cx + dx)] = Rgb(240, 240, 232);
        }
        e[0].frames.push_back(EscribeRLC(f, kClave));
    }
    // The lighthouse beam sweeping over the sea: 8 frames of a wedge of light.
    e[1].nombre = "FARO";
    e[1].offsetX = 440.0f;
    e[1].offsetY = 300.0f;
    for (int k = 0; k < 8; k++) {
        ImagenSprite f{200, 60, std::vector<uint16_t>(200 * 60, kClave)};
        // The wedge widens by a pixel on each side every three rows, from 8 pixels at the top to
        // 46 at row 59.
        const int32_t x0 = 20 + 20 * k;
        for (int32_t y = 0; y < 60; y++)
            for (int32_t x = x0 - y / 3; x < x0 + 8 + y / 3; x++)
                if (x >= 0 && x < 200) f.pixeles[size_t(y) * 200 + size_t(x)] = Rgb(255, 236, 150);
        e[1].frames.push_back(EscribeRLC(f, kClave));
    }
    return e;
}

std::vector<uint8_t> AnimacionDemo() { return EscribeRLCA(FondoAnimacionDemo(), EntradasAnimacionDemo()); }

namespace {

const char* const kAnimacionDemo = "/DATA/WOFIP/tst.arlc";

// Turns the writer's true or false into 0 for success and 1 for failure.
int EscribeDemo(const std::string& dir) {
    std::vector<uint8_t> a = AnimacionDemo();
    return EscribeFicheroDatos(dir + kAnimacionDemo, a.data(), a.size()) ? 0 : 1;
}

// argv[0] is the output path here, not a program name. Returns 2 for wrong usage and 1 for a
// failed write.
int OrdenAnimacion(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos arlc OUT\n");
        return 2;
    }
    std::vector<uint8_t> a = AnimacionDemo();
    if (!EscribeFicheroDatos(argv[0], a.data(), a.size())) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[0]);
        return 1;
    }
    return 0;
}

// Initialising these constants is what registers the command and the demo step, before either is
// looked up by name or run.
const bool g_orden = RegistraOrdenDatos(
    {"arlc", "OUT: writes the demo's animated menu background (\"rlcA\" with two \"rlcS\" sets)", OrdenAnimacion});
const bool g_paso = RegistraPasoDemo({"menu animation", 60, EscribeDemo});

} // namespace
