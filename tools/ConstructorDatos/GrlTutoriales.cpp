// The demo's tutorial list library, tutorial desktops, the desktop's hand and tutorial replays.
#include "ConstructorDatos/GrlTutoriales.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorGrabacion.h"
#include "ConstructorDatos/EscritorManual.h"
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/Ordenes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

namespace {

enum : uint8_t { TT_BORDE = 1, TT_FONDO = 2, TT_PANEL = 3, TT_TEXTO = 4, TT_LUZ = 5 };

const uint8_t kColoresTutorial[][3] = {{0, 0, 0},    {150, 140, 100}, {24, 34, 28},
                                       {40, 56, 46}, {235, 235, 235}, {255, 200, 80}};

std::vector<uint8_t> GrlTutorial(const std::vector<ImagenGrl>& im) {
    return EscribeGrl(
        {PaletaGrlDeColores("Tutorial", kColoresTutorial, sizeof kColoresTutorial / sizeof kColoresTutorial[0])}, im);
}

int PasoTutoriales(const std::string& dir) {
    const std::vector<uint8_t> lista = GrlListaTutorialesDemo();
    if (lista.empty() || !EscribeFicheroDatos(dir + "/DATA/MENUS/TUTORIALLISTA.GRL", lista.data(), lista.size()))
        return 1;
    for (int32_t n = 1; n <= kNumLeccionesTutorial; n++) {
        const std::vector<uint8_t> escritorio = GrlEscritorioTutorialDemo(n);
        const std::string ruta = dir + "/DATA/TUTORIAL/tutorial_" + std::to_string(n) + ".GRL";
        if (escritorio.empty() || !EscribeFicheroDatos(ruta, escritorio.data(), escritorio.size())) return 1;
    }
    const std::vector<uint8_t> mano = ModeloManoTutorialDemo();
    if (!EscribeFicheroDatos(dir + "/DATA/TUTORIAL/MANOTUTO.ABI", mano.data(), mano.size())) return 1;
    // Each lesson replays its own moves.
    for (int32_t n = 1; n <= kNumLeccionesTutorial; n++) {
        ListaFrames frames;
        std::string error;
        if (!LeeListaFrames(ListaFramesLeccionTutorial(n), frames, error)) {
            std::fprintf(stderr, "kstv2datos: tutorial replay %d: %s\n", int(n), error.c_str());
            return 1;
        }
        char ruta[32];
        std::snprintf(ruta, sizeof ruta, "/DATA/TUTORIAL/RY%02d.ROL", int(n));
        if (!EscribeFicheroDatos(dir + ruta, EscribeGrabacion(frames))) return 1;
    }
    return 0;
}

int OrdenTutoriales(int argc, char** argv) {
    if (argc != 1) return 2;
    return PasoTutoriales(argv[0]);
}

const bool g_ordenTutoriales = RegistraOrdenDatos(
    {"tutoriales", "DIR: writes the demo's tutorial list, desktops and replays below DIR", OrdenTutoriales});
const bool g_pasoTutoriales = RegistraPasoDemo({"tutorial screens", 62, PasoTutoriales});

} // namespace

std::vector<uint8_t> GrlListaTutorialesDemo() {
    ImagenGrl fondo = MarcoGrl("TUTORIAL", 640, 480, TT_FONDO, TT_BORDE, 2);
    EscribeTextoGrl(fondo, "TUTORIALES", TT_TEXTO, 2, 0, -200);
    ImagenGrl boton = MarcoGrl("start", 172, 40, TT_PANEL, TT_BORDE, 1);
    EscribeTextoGrl(boton, "EMPEZAR", TT_LUZ, 2, 0, 0);
    return GrlTutorial({fondo, boton});
}

std::vector<uint8_t> GrlEscritorioTutorialDemo(int32_t n) {
    ImagenGrl fondo = MarcoGrl("ESCRITORIO", 640, 480, TT_PANEL, TT_BORDE, 2);
    const std::string titulo = "TUTORIAL " + std::to_string(n);
    EscribeTextoGrl(fondo, titulo.c_str(), TT_TEXTO, 3, 0, 0);
    return GrlTutorial({fondo});
}

namespace {

// The desktop's camera on the model at its last frame, drawn with its origin at (77, 762): about
// the point (0, 30, 60) a world unit of x moves 8.6 pixels right and 17.4 up, one of y 6.3 right,
// one of z 6.2 up. The world point at height z drawn at pixel (sx, sy):
void PuntoEscritorio(float sx, float sy, float z, float& x, float& y) {
    x = (379.0f - 6.2f * (z - 60.0f) - sy) / 17.4f;
    y = 30.0f + (sx - 265.0f - 8.6f * x) / 6.3f;
}

// A block over the desktop's pixels (sx0, sy0)-(sx1, sy1) from height z0 up to z1, its faces
// shaded by side (the material's bands of rows: the top brightest, the bottom darkest) and filled
// from both sides.
void CajaMano(ObjetoModeloEscrito& o, float sx0, float sy0, float sx1, float sy1, float z0, float z1,
              uint32_t material) {
    const uint32_t base = uint32_t(o.vertices.size() / 3);
    for (float z : {z0, z1})
        for (const auto& [sx, sy] : {std::pair{sx0, sy1}, {sx1, sy1}, {sx1, sy0}, {sx0, sy0}}) {
            float x = 0.0f, y = 0.0f;
            PuntoEscritorio(sx, sy, z, x, y);
            o.vertices.insert(o.vertices.end(), {x, y, z});
        }
    const auto cara = [&](uint32_t p, uint32_t q, uint32_t r, uint32_t t, int banda) {
        const float v0 = float(banda) * 0.25f + 0.03f, v1 = v0 + 0.19f;
        PoligonoModeloEscrito c;
        c.material = material;
        c.vertices = {{base + p, 0.1f, v0}, {base + q, 0.9f, v0}, {base + r, 0.9f, v1}, {base + t, 0.1f, v1}};
        o.poligonos.push_back(c);
        std::reverse(c.vertices.begin(), c.vertices.end());
        o.poligonos.push_back(c);
    };
    cara(3, 2, 1, 0, 0);
    cara(4, 5, 6, 7, 3);
    cara(0, 1, 5, 4, 1);
    cara(1, 2, 6, 5, 2);
    cara(2, 3, 7, 6, 1);
    cara(3, 0, 4, 7, 2);
}

} // namespace

std::vector<uint8_t> ModeloManoTutorialDemo() {
    DescripcionFigura d;
    d.huesos = {"MANO", "DEDO"};
    d.materiales = {"HOJA.BMP", "PIEL", "MANGA"};
    // The sheet's colours give way to the grey ramp the desktop sets; skin and sleeve keep theirs.
    d.colores = {{230, 230, 230}, {226, 176, 140}, {40, 52, 96}};
    d.animaciones = {{"MANO", kFramesManoTutorial}};
    d.posiciones = {{0.0f, 30.0f, 58.0f}, {0.0f, 34.0f, 64.0f}};
    ModeloEscrito m = ModeloFigura(d);
    // The body is made anew: the sheet lies flat over the desktop's lower left, its first texture
    // row at the top, in small squares.
    ObjetoModeloEscrito& cuerpo = m.objetos[0];
    cuerpo.vertices.clear();
    cuerpo.poligonos.clear();
    constexpr uint32_t kLado = 16;
    for (uint32_t j = 0; j <= kLado; j++)
        for (uint32_t i = 0; i <= kLado; i++) {
            // The pixels the corners are aimed at: the view's depth widens the far edge.
            const float a = float(i) / kLado, b = float(j) / kLado;
            const float arriba = 205.0f + 150.0f * a, abajo = 150.0f + 230.0f * a;
            float x = 0.0f, y = 0.0f;
            PuntoEscritorio(arriba + (abajo - arriba) * b, 235.0f + 125.0f * b, 60.0f, x, y);
            cuerpo.vertices.insert(cuerpo.vertices.end(), {x, y, 60.0f});
        }
    for (uint32_t j = 0; j < kLado; j++)
        for (uint32_t i = 0; i < kLado; i++) {
            const auto v = [](uint32_t a, uint32_t b) {
                return VerticePoligonoEscrito{b * (kLado + 1) + a, float(a) / kLado, float(b) / kLado};
            };
            PoligonoModeloEscrito q;
            q.vertices = {v(i, j), v(i + 1, j), v(i + 1, j + 1), v(i, j + 1)};
            cuerpo.poligonos.push_back(q);
            std::reverse(q.vertices.begin(), q.vertices.end());
            cuerpo.poligonos.push_back(q);
        }
    cuerpo.rangos = {0, uint32_t(cuerpo.vertices.size() / 3)};
    // The finger bone holds the hand, clear of the sheet (the drawer's depth order is not the
    // view's across so large a sheet): the back of a right hand pushing the sheet up by its lower
    // edge, the thumb to the left, the sleeve below.
    CajaMano(cuerpo, 302.0f, 446.0f, 370.0f, 474.0f, 60.0f, 61.4f, 2);
    CajaMano(cuerpo, 292.0f, 396.0f, 380.0f, 452.0f, 60.2f, 61.6f, 1);
    // Index to little finger, side by side along the palm's top edge.
    const float dedos[4][3] = {
        {293.0f, 310.0f, 368.0f}, {314.0f, 331.0f, 364.0f}, {335.0f, 352.0f, 367.0f}, {356.0f, 371.0f, 376.0f}};
    for (const auto& [x0, x1, punta] : dedos) CajaMano(cuerpo, x0, punta, x1, 400.0f, 60.3f, 61.4f, 1);
    CajaMano(cuerpo, 252.0f, 410.0f, 296.0f, 428.0f, 60.4f, 61.5f, 1);
    cuerpo.rangos.insert(cuerpo.rangos.end(), {cuerpo.rangos[1], uint32_t(cuerpo.vertices.size() / 3)});
    // The hand rises into place over its frames.
    m.pistas[0].claves.front().p[2] = -10.0f;
    m.pistas[0].claves.back().p[2] = 0.0f;
    // Ping-pong: started backward on frame 0, the hand turns and runs forward to its last frame.
    m.animaciones[0].flags = 2;
    // The sheet is a whole texture page of paper with faint ruled lines.
    MaterialModeloEscrito& papel = m.materiales[0];
    papel.ancho = papel.alto = 256;
    papel.texeles.assign(256 * 256, 230);
    for (size_t y = 16; y < 256; y += 16) std::fill_n(papel.texeles.begin() + std::ptrdiff_t(y * 256), 256, 180);
    return EscribeModelo(m);
}
