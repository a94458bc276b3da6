// Writers of 3D background files and the demo background.
#include "ConstructorDatos/EscritorFondo3D.h"

#include "ConstructorDatos/Ordenes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Turns the description of a 3D background into the bytes of its file and builds the demo's scene.
// Small helpers append integers and floats at the end of one vector, low byte first, so the order
// of the calls is the file's layout: tag, counts, vertices, polygons, blocks in the compact form
// alone, then textures. The command and the demo step both take the scene from FondoDemo and pass
// it through EscribeFondo3D; the command can switch it to the full form first.
void U8(std::vector<uint8_t>& b, uint8_t v) { b.push_back(v); }
void U16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void U32(std::vector<uint8_t>& b, uint32_t v) {
    U16(b, uint16_t(v));
    U16(b, uint16_t(v >> 16));
}
void F32(std::vector<uint8_t>& b, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(b, v);
}
// Signed fixed point with 12 fraction bits, cut toward zero: 1.0 gives 4096 and 0.3 gives 1228.
// The limits come before the cast, since converting a double outside the range of int16_t is
// undefined; positions from 8.0 up stay at 32767.
int16_t Fijo(float f) {
    double v = std::trunc(double(f) * 4096.0);
    return int16_t(v < -32768.0 ? -32768.0 : (v > 32767.0 ? 32767.0 : v));
}

} // namespace

// Counts come from the vectors' sizes, so f.vertices must hold whole x, y, z triples: the floats
// are all written, but the count is the size divided by three.
std::vector<uint8_t> EscribeFondo3D(const FondoEscrito& f) {
    std::vector<uint8_t> b;
    const char* etiqueta = f.compacto ? "1IBM" : "NIBM";
    for (int i = 0; i < 4; i++) U8(b, uint8_t(etiqueta[i]));
    U32(b, uint32_t(f.vertices.size() / 3));
    U32(b, uint32_t(f.poligonos.size()));
    for (float c : f.vertices) F32(b, c);
    for (const PoligonoFondoEscrito& p : f.poligonos) {
        // The compact form cuts values to their low bits: up to 255 vertices and material 255 in a
        // polygon, indices up to 65535. A quad takes 2 + 4 x 6 = 26 bytes here and 8 + 4 x 12 = 56
        // in the full form.
        if (f.compacto) {
            U8(b, uint8_t(p.vertices.size()));
            U8(b, uint8_t(p.material));
        } else {
            U32(b, uint32_t(p.vertices.size()));
            U32(b, p.material);
        }
        // The reader keeps the vertices in the reverse of the file's order.
        for (auto it = p.vertices.rbegin(); it != p.vertices.rend(); ++it) {
            if (f.compacto) {
                U16(b, uint16_t(it->indice));
                U16(b, uint16_t(Fijo(it->u)));
                U16(b, uint16_t(Fijo(it->v)));
            } else {
                U32(b, it->indice);
                F32(b, it->u);
                F32(b, it->v);
            }
        }
    }
    if (f.compacto) {
        U32(b, uint32_t(f.bloques.size()));
        for (const BloqueFondoEscrito& bl : f.bloques) {
            char n[32] = {};
            // At most 31 characters go into the zeroed 32, so a terminating zero remains.
            std::strncpy(n, bl.nombre.c_str(), 31);
            for (char ch : n) U8(b, uint8_t(ch));
            F32(b, bl.x);
            F32(b, bl.y);
            F32(b, bl.z);
            U16(b, bl.primero);
            U16(b, bl.fin);
        }
    }
    U32(b, uint32_t(f.texturas.size()));
    for (const TexturaFondoEscrita& t : f.texturas) {
        U32(b, t.saltados);
        for (uint32_t i = 0; i < t.saltados; i++) U32(b, 0);
        U32(b, t.ancho);
        U32(b, t.alto);
        // Short palettes and images are filled up with zeros and long ones cut, which keeps the
        // written length in step with the declared size.
        for (size_t i = 0; i < 768; i++) U8(b, i < t.paleta.size() ? t.paleta[i] : 0);
        for (size_t i = 0; i < size_t(t.ancho) * t.alto; i++) U8(b, i < t.texeles.size() ? t.texeles[i] : 0);
    }
    return b;
}

TexturaFondoEscrita TexturaDemoFondo() {
    TexturaFondoEscrita t;
    t.ancho = t.alto = 64;
    for (int i = 0; i < 256; i++) {
        t.paleta.push_back(uint8_t(i));
        t.paleta.push_back(uint8_t(255 - i));
        t.paleta.push_back(uint8_t((i * 5) & 255));
    }
    for (uint32_t y = 0; y < 64; y++)
        for (uint32_t x = 0; x < 64; x++) {
            bool borde = x < 2 || y < 2 || x > 61 || y > 61;
            // The gradient reaches 100 + 61 + 30 = 191 inside the border, so it never meets the
            // border's 250.
            t.texeles.push_back(borde ? 250 : (((x / 8) + (y / 8)) & 1 ? 40 : uint8_t(100 + x + y / 2)));
        }
    return t;
}

FondoEscrito FondoDemo() {
    FondoEscrito f;
    f.compacto = true;
    const float s = 200.0f, c = 30.0f, h = 40.0f;
    // Ground corners 0-3, box bottom 4-7, box top 8-11 (x, y order: (-,-), (+,-), (+,+), (-,+)).
    const float base[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto& p : base) f.vertices.insert(f.vertices.end(), {p[0] * s, p[1] * s, 0.0f});
    for (auto& p : base) f.vertices.insert(f.vertices.end(), {p[0] * c, p[1] * c, 0.0f});
    for (auto& p : base) f.vertices.insert(f.vertices.end(), {p[0] * c, p[1] * c, h});
    auto Quad = [&](uint32_t a, uint32_t b, uint32_t cc, uint32_t d, float rep) {
        PoligonoFondoEscrito p;
        p.vertices = {{a, 0, 0}, {b, rep, 0}, {cc, rep, rep}, {d, 0, rep}};
        f.poligonos.push_back(p);
    };
    Quad(0, 1, 2, 3, 1.0f);   // ground, facing up
    Quad(8, 9, 10, 11, 1.0f); // box top
    Quad(4, 5, 9, 8, 1.0f);   // sides, facing out
    Quad(5, 6, 10, 9, 1.0f);
    Quad(6, 7, 11, 10, 1.0f);
    Quad(7, 4, 8, 11, 1.0f);
    // The polygon range leaves out its end: 0 to 1 is the ground, 1 to 6 the box's top and four
    // sides. It follows the order of the Quad calls above, and both must change together.
    f.bloques.push_back({"Suelo", 0.0f, 0.0f, 0.0f, 0, 1});
    f.bloques.push_back({"Caja", 0.0f, 0.0f, h / 2, 1, 6});
    f.texturas.push_back(TexturaDemoFondo());
    return f;
}

namespace {

const char* const kFondoDemo = "/DATA/MISIONES/PUERTO/FONDO3D.FND";

int EscribeDemo(const std::string& dir) {
    std::vector<uint8_t> b = EscribeFondo3D(FondoDemo());
    return EscribeFicheroDatos(dir + kFondoDemo, b.data(), b.size()) ? 0 : 1;
}

int OrdenFondo3D(int argc, char** argv) {
    if (argc != 1 && argc != 2) {
        std::fprintf(stderr, "usage: kstv2datos fondo3d OUT [nibm]\n");
        return 2;
    }
    FondoEscrito f = FondoDemo();
    if (argc == 2 && std::strcmp(argv[1], "nibm") == 0) {
        f.compacto = false;
        f.bloques.clear();
    }
    std::vector<uint8_t> b = EscribeFondo3D(f);
    if (!EscribeFicheroDatos(argv[0], b.data(), b.size())) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[0]);
        return 1;
    }
    return 0;
}

const bool g_orden = RegistraOrdenDatos(
    {"fondo3d", "OUT [nibm]: writes the demo's 3D background (\"1IBM\" with blocks, or \"NIBM\")", OrdenFondo3D});
const bool g_paso = RegistraPasoDemo({"3D background", 57, EscribeDemo});

} // namespace
