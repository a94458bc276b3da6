// Generated effect images and ripple frames for the demo.
#include "ConstructorDatos/ImagenesEfectos.h"

#include "ConstructorDatos/Ordenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// An image of w x h whose index at (x, y) is f(dx, dy) about its centre; 0 is clear.
ImagenGrl Forma(const std::string& nombre, int32_t paleta, int32_t w, int32_t h,
                const std::function<int(float, float)>& f) {
    ImagenGrl im;
    im.nombre = nombre;
    im.paleta = paleta;
    im.ancho = w;
    im.alto = h;
    im.puntoX = w / 2;
    im.puntoY = h / 2;
    im.indices.assign(size_t(w) * size_t(h), 0);
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++)
            im.indices[size_t(y) * size_t(w) + size_t(x)] =
                uint8_t(std::clamp(f(float(x) - float(w) / 2 + 0.5f, float(y) - float(h) / 2 + 0.5f), 0, 255));
    return im;
}

// A soft disc: bright in the middle, fading to its rim.
std::function<int(float, float)> Blando(float radio, int brillo) {
    return [=](float dx, float dy) {
        float d = std::sqrt(dx * dx + dy * dy) / radio;
        return d >= 1.0f ? 0 : std::max(1, int(float(brillo) * (1.0f - d * d)));
    };
}

} // namespace

std::vector<ImagenGrl> ImagenesEfectosDemo(int32_t gris, int32_t fuego) {
    std::vector<ImagenGrl> v;
    // "Smoke" and the puffs after it, each smaller and fainter; the trails step through them.
    v.push_back(Forma("Smoke", gris, 24, 24, Blando(12.0f, 200)));
    for (int i = 1; i <= 10; i++) {
        char n[16];
        std::snprintf(n, sizeof n, "Smoke%02d", i);
        float r = 12.0f - float(i) * 0.6f;
        v.push_back(Forma(n, gris, 24, 24, Blando(r, 200 - 12 * i)));
    }
    // The smoke column's larger puffs, one for each size it draws.
    for (int i = 15; i <= 35; i += 5) {
        char n[16];
        std::snprintf(n, sizeof n, "Smoke%d", i);
        v.push_back(Forma(n, gris, 2 * i, 2 * i, Blando(float(i), 180)));
    }
    v.push_back(Forma("GrndEllip160", gris, 160, 80, [](float dx, float dy) {
        float d = std::sqrt(dx * dx / 6400.0f + dy * dy / 1600.0f);
        return d >= 1.0f ? 0 : std::max(1, int(90.0f * (1.0f - d)));
    }));
    v.push_back(Forma("GrndFlash160", fuego, 160, 80, [](float dx, float dy) {
        float d = std::sqrt(dx * dx / 6400.0f + dy * dy / 1600.0f);
        return d >= 1.0f ? 0 : std::max(1, int(250.0f * (1.0f - d)));
    }));
    v.push_back(Forma("GrndDark72", gris, 72, 36, [](float dx, float dy) {
        float d = std::sqrt(dx * dx / 1296.0f + dy * dy / 324.0f);
        return d >= 1.0f ? 0 : 40;
    }));
    v.push_back(Forma("RadRays95", fuego, 96, 96, [](float dx, float dy) {
        float d = std::sqrt(dx * dx + dy * dy) / 48.0f;
        float a = std::atan2(dy, dx);
        float rayo = std::fabs(std::cos(6.0f * a));
        return d >= 1.0f || rayo < 0.8f ? 0 : std::max(1, int(255.0f * (1.0f - d)));
    }));
    // The explosion: a fireball that grows and cools over eight frames.
    for (int i = 1; i <= 8; i++) {
        char n[16];
        std::snprintf(n, sizeof n, "Explo%02d", i);
        v.push_back(Forma(n, fuego, 64, 64, Blando(8.0f + 3.0f * float(i), 255 - 20 * i)));
    }
    // Debris: two kinds of two images each, a small chunk and a smaller one.
    for (int tipo = 1; tipo <= 2; tipo++)
        for (int k = 1; k <= 2; k++) {
            float lado = float(6 - 2 * (k - 1) + tipo);
            v.push_back(
                Forma("Debris_" + std::to_string(tipo) + "_" + std::to_string(k), gris, 10, 10,
                      [lado](float dx, float dy) { return std::fabs(dx) + std::fabs(dy) * 0.7f < lado / 2 ? 90 : 0; }));
        }
    // Smoke drawn added to the scene and taken from it.
    v.push_back(Forma("SmokeAdd", gris, 24, 24, Blando(11.0f, 160)));
    v.push_back(Forma("SmokeSub", gris, 24, 24, Blando(11.0f, 60)));
    // Splashes: a body falling into water and a diver breaking the surface, spray around a hole.
    auto corona = [](float radio, float grueso, int brillo) {
        return [=](float dx, float dy) {
            float d = std::fabs(std::sqrt(dx * dx + dy * dy * 4.0f) - radio) / grueso;
            return d >= 1.0f ? 0 : std::max(1, int(float(brillo) * (1.0f - d)));
        };
    };
    v.push_back(Forma("JumpSplash01", gris, 40, 24, corona(14.0f, 5.0f, 230)));
    v.push_back(Forma("BuzoSplash01", gris, 32, 20, corona(10.0f, 4.0f, 200)));
    // An explosion's ground effects, four frames each: scorched soil, its additive flash, the burst
    // on snow or ice and the spray on a shore.
    const struct {
        const char* base;
        int32_t paleta;
        float radio;
        int brillo;
    } suelo[] = {{"ExplSol00", gris, 14.0f, 120},
                 {"ExplAdd00", fuego, 16.0f, 240},
                 {"exp_hl", gris, 15.0f, 220},
                 {"exp_pl", gris, 13.0f, 200}};
    for (const auto& s : suelo)
        for (int i = 1; i <= 4; i++) {
            char n[24];
            std::snprintf(n, sizeof n, "%s%02d", s.base, i);
            v.push_back(Forma(n, s.paleta, 40, 40, Blando(s.radio + 3.0f * float(i), s.brillo - 30 * (i - 1))));
        }
    // The flamethrower's five flame puffs, from a hot core to a wide cooling tongue.
    for (int i = 0; i <= 4; i++) {
        char n[16];
        std::snprintf(n, sizeof n, "Lanzallamas%02d", i);
        v.push_back(Forma(n, fuego, 24, 24, Blando(5.0f + 1.5f * float(i), 255 - 25 * i)));
    }
    // The exploding projectiles' bursts: three kinds of seven frames, flaring and fading.
    for (int tipo = 1; tipo <= 3; tipo++)
        for (int k = 1; k <= 7; k++)
            v.push_back(Forma("BalaExpl_" + std::to_string(tipo) + "_" + std::to_string(k), fuego, 20, 20,
                              Blando(3.0f + float(tipo) + float(k), 255 - 25 * k)));
    return v;
}

std::vector<uint8_t> GrlOndasDemo(int32_t lado) {
    std::vector<ImagenGrl> v;
    for (int f = 0; f <= 10; f++) {
        char n[16];
        std::snprintf(n, sizeof n, "ONDA_%02dD", f);
        ImagenGrl im;
        im.nombre = n;
        im.paleta = -1;
        im.ancho = im.alto = lado;
        im.indices.assign(size_t(lado) * size_t(lado), 0);
        // The quadrant's inner corner is the ring's centre; the crest travels outwards.
        float cresta = float(lado) * float(f + 1) / 12.0f;
        for (int32_t y = 0; y < lado; y++)
            for (int32_t x = 0; x < lado; x++) {
                float d = std::hypot(float(lado - 1 - x), float(lado - 1 - y));
                if (d >= float(lado)) continue; // outside the ring: a hole
                float onda = std::max(0.0f, 1.0f - std::fabs(d - cresta) / 4.0f);
                im.indices[size_t(y) * size_t(lado) + size_t(x)] = uint8_t(1 + int(onda * float(120 - 10 * f)));
            }
        v.push_back(im);
    }
    return EscribeGrl({}, v);
}

namespace {

int PasoOndas(const std::string& dir) {
    std::vector<uint8_t> grl = GrlOndasDemo();
    return EscribeFicheroDatos(dir + "/DATA/ANIMS/GRL/ONDAS.GRL", grl.data(), grl.size()) ? 0 : 1;
}

const bool g_pasoOndas = RegistraPasoDemo({"ripple frames", 21, PasoOndas});

} // namespace
