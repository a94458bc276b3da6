// The allied characters' looks and their 2D portraits.
#include "ConstructorDatos/RetratosAliados.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::array<uint8_t, 3> kPiel = {{224, 172, 128}};

// Palette indices, in the order of the base colours in PaletaRetratos. Index 0 is the transparent
// one, and the members' colours start at PRIMERO.
enum : uint8_t { FONDO = 1, MARCO = 2, TINTA = 3, PRIMERO = 4 };

} // namespace

// A member's place here fixes its palette indices, so reordering the table means writing palettes
// and portraits again together. The list must fill the declared size: a missing entry would have a
// null name, which FindAspectoAliado would hand to strcmp.
const AspectoAliado kAspectosAliados[kNumAspectosAliados] = {
    {"COMANDO",
     kPiel,
     {{40, 62, 150}},
     {{30, 30, 36}},
     Tocado::Boina,
     1.1f,
     "CARACOMANDO",
     "BCARACOMANDO",
     "COMANDO_SELEC"},
    {"ESPIA", kPiel, {{150, 34, 44}}, {{90, 52, 24}}, Tocado::Pelo, 0.85f, "CARAESPIA", "BCARAESPIA", "ESPIA_SELEC"},
    {"FRANCOTIRADOR",
     kPiel,
     {{176, 170, 150}},
     {{120, 112, 90}},
     Tocado::Capucha,
     0.9f,
     "CARAFRANCOTIRADOR",
     "BCARAFRANCOTIRADOR",
     "FRANCOTIRADOR_SELEC"},
    {"ARTIFICIERO",
     kPiel,
     {{196, 116, 30}},
     {{230, 200, 40}},
     Tocado::Casco,
     1.15f,
     "CARAARTIFICIERO",
     "BCARAARTIFICIERO",
     "ARTIFICIERO_SELEC"},
    {"CONDUCTOR",
     kPiel,
     {{32, 32, 34}},
     {{110, 70, 40}},
     Tocado::Gorra,
     1.0f,
     "CARACONDUCTOR",
     "BCARACONDUCTOR",
     "CONDUCTOR_SELEC"},
    {"LANCHERO",
     kPiel,
     {{70, 150, 210}},
     {{235, 235, 235}},
     Tocado::Gorra,
     1.05f,
     "CARALANCHERO",
     "BCARALANCHERO",
     "LANCHERO_SELEC"},
    {"RAVEVUR",
     kPiel,
     {{120, 60, 140}},
     {{200, 40, 40}},
     Tocado::Boina,
     0.95f,
     "CARARAVEVUR",
     "BCARARAVEVUR",
     "RAVEVUR_SELEC"},
    {"RATERO", kPiel, {{90, 90, 96}}, {{20, 20, 20}}, Tocado::Gorra, 0.8f, "CARARATERO", "BCARARATERO", "RATERO_SELEC"},
    {"RARUVU",
     {{176, 120, 80}},
     {{150, 96, 52}},
     {{46, 30, 20}},
     Tocado::Pelo,
     1.3f,
     "CARARARUVU",
     "BCARARARUVU",
     "RARUVU_SELEC"},
    // The dog's fur, red collar and dark ears; its face picture is named after it.
    {"VAZIRI",
     {{168, 124, 70}},
     {{190, 30, 30}},
     {{70, 44, 24}},
     Tocado::Orejas,
     0.9f,
     "CARATARVOK",
     "VAZIRI",
     "TARVOK_SELEC"},
};

// The match is exact, case included; an unknown name gives null.
const AspectoAliado* FindAspectoAliado(const char* nombre) {
    for (const AspectoAliado& a : kAspectosAliados)
        if (std::strcmp(a.nombre, nombre) == 0) return &a;
    return nullptr;
}

PaletaGrl PaletaRetratos(const char* nombre) {
    // 256 colours of 3 bytes. The 4 base colours and 3 for each of the 10 members fill the first
    // 34; the rest stay black.
    PaletaGrl p{nombre, std::vector<uint8_t>(768, 0)};
    const uint8_t base[][3] = {{0, 0, 0}, {20, 28, 48}, {120, 130, 160}, {16, 12, 10}};
    size_t k = 0;
    for (const auto& c : base)
        for (uint8_t v : c) p.rgb[k++] = v;
    // The order skin, clothes, headgear must match the three indices RetratoAliado derives.
    for (const AspectoAliado& a : kAspectosAliados)
        for (const auto* c : {&a.piel, &a.ropa, &a.tocado})
            for (uint8_t v : *c) p.rgb[k++] = v;
    return p;
}

// Paints from back to front, each shape covering the earlier ones. The look must be an element of
// kAspectosAliados itself, not a copy, because its index comes from its address.
ImagenGrl RetratoAliado(const char* nombreImagen, const AspectoAliado& a, int32_t ancho, int32_t alto) {
    // ARTIFICIERO, at position 3, gets 4 + 9 = 13 for skin, 14 for clothes and 15 for headgear.
    const uint8_t i0 = uint8_t(PRIMERO + 3 * (&a - kAspectosAliados));
    const uint8_t piel = i0, ropa = uint8_t(i0 + 1), tocado = uint8_t(i0 + 2);
    ImagenGrl im;
    im.nombre = nombreImagen;
    im.ancho = ancho;
    im.alto = alto;
    im.indices.assign(size_t(ancho * alto), FONDO);
    // Drops points on the outer one-pixel border or beyond it, so shapes may run past the
    // picture's edges.
    auto pon = [&](int32_t x, int32_t y, uint8_t c) {
        if (x > 0 && y > 0 && x < ancho - 1 && y < alto - 1) im.indices[size_t(y * ancho + x)] = c;
    };
    // The face's centre and radii scale with the picture: at 64 × 64 the centre is (31.5, 28.16)
    // and the radii are 15.36 and 16.
    const double cx = (ancho - 1) / 2.0, cy = alto * 0.44, rx = ancho * 0.24, ry = alto * 0.25;
    // A filled ellipse of which only the rows from desdeY to hastaY, both included, are painted;
    // the cut makes domes and brims.
    auto elipse = [&](double ex, double ey, double erx, double ery, uint8_t c, double desdeY, double hastaY) {
        for (int32_t y = 0; y < alto; ++y)
            for (int32_t x = 0; x < ancho; ++x) {
                const double dx = (x - ex) / erx, dy = (y - ey) / ery;
                if (dx * dx + dy * dy <= 1.0 && y >= desdeY && y <= hastaY) pon(x, y, c);
            }
    };
    const bool perro = a.forma == Tocado::Orejas;
    // The shoulders (the collar for the dog), as broad as the build.
    const double hombros = std::min(ancho * 0.46 * a.anchura, ancho / 2.0 - 2);
    const int32_t yHombros = int32_t(alto * (perro ? 0.74 : 0.72));
    // The top three rows are 6, 4 and 2 pixels narrower on each side, which rounds the shoulders;
    // the dog's collar keeps straight sides.
    for (int32_t y = yHombros; y < alto; ++y)
        for (int32_t x = 0; x < ancho; ++x)
            if (std::fabs(x - cx) <= hombros - (perro ? 0 : std::max(0, yHombros + 3 - y) * 2)) pon(x, y, ropa);
    // Drawn before the face and 4 pixels larger, so that only a rim of the hood shows around it.
    if (a.forma == Tocado::Capucha) elipse(cx, cy, rx + 4, ry + 4, tocado, 0, alto);
    // The hair behind the head, ending above the chin; the fringe is added after the face.
    if (a.forma == Tocado::Pelo) elipse(cx, cy + 2, rx + 2, ry + 3, tocado, 0, cy + ry * 0.7);
    if (perro)
        for (int32_t s : {-1, 1}) // the ears, hanging at the sides
            elipse(cx + s * rx * 1.05, cy - ry * 0.1, rx * 0.4, ry * 0.8, tocado, 0, alto);
    elipse(cx, cy, rx, ry, piel, 0, alto);
    // Headgear that lies over the forehead has to follow the face. The hood and the ears are
    // already painted and fall to the default.
    switch (a.forma) {
        case Tocado::Boina: elipse(cx + 2, cy - ry * 0.75, rx + 3, ry * 0.4, tocado, 0, alto); break;
        case Tocado::Gorra:
            elipse(cx, cy - ry * 0.6, rx + 1, ry * 0.55, tocado, 0, cy - ry * 0.45);
            // The peak sticks out to the right only, on the crown's last row: at 64 × 64 it is row
            // 20, from x 31 to 57.
            for (int32_t x = int32_t(cx); x <= int32_t(cx + rx * 1.7); ++x) pon(x, int32_t(cy - ry * 0.45), tocado);
            break;
        // The cut falls just below the ellipse's centre, leaving a dome with its widest part at
        // the rim.
        case Tocado::Casco: elipse(cx, cy - ry * 0.35, rx + 3, ry * 0.9, tocado, 0, cy - ry * 0.3); break;
        case Tocado::Pelo: elipse(cx, cy - ry * 0.7, rx, ry * 0.45, tocado, 0, alto); break;
        default: break;
    }
    // Eyes and mouth; the dog's muzzle with its nose.
    for (int32_t s : {-1, 1})
        for (int32_t d = 0; d < 4; ++d) pon(int32_t(cx + s * rx * 0.4) + d % 2, int32_t(cy - ry * 0.05) + d / 2, TINTA);
    if (perro) {
        // The muzzle takes the ears' colour and goes first, so that the nose lies on top of it.
        elipse(cx, cy + ry * 0.55, rx * 0.5, ry * 0.4, tocado, 0, alto);
        elipse(cx, cy + ry * 0.4, rx * 0.22, ry * 0.15, TINTA, 0, alto);
    } else {
        for (int32_t x = int32_t(cx - rx * 0.3); x <= int32_t(cx + rx * 0.3); ++x)
            pon(x, int32_t(cy + ry * 0.55), TINTA);
    }
    // The frame is written straight into the indices, since pon refuses border pixels.
    for (int32_t x = 0; x < ancho; ++x) im.indices[size_t(x)] = im.indices[size_t((alto - 1) * ancho + x)] = MARCO;
    for (int32_t y = 0; y < alto; ++y)
        im.indices[size_t(y * ancho)] = im.indices[size_t(y * ancho + ancho - 1)] = MARCO;
    return im;
}
