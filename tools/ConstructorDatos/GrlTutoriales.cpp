// The demo's tutorial list library, tutorial desktops, the desktop's hand and tutorial replays.
#include "ConstructorDatos/GrlTutoriales.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorGrabacion.h"
#include "ConstructorDatos/EscritorManual.h"
#include "ConstructorDatos/EscritorModelos.h"
#include "ConstructorDatos/Ordenes.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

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
    for (int32_t n = 1; n <= 16; n++) {
        const std::vector<uint8_t> escritorio = GrlEscritorioTutorialDemo(n);
        const std::string ruta = dir + "/DATA/TUTORIAL/tutorial_" + std::to_string(n) + ".GRL";
        if (escritorio.empty() || !EscribeFicheroDatos(ruta, escritorio.data(), escritorio.size())) return 1;
    }
    const std::vector<uint8_t> mano = ModeloManoTutorialDemo();
    if (!EscribeFicheroDatos(dir + "/DATA/TUTORIAL/MANOTUTO.ABI", mano.data(), mano.size())) return 1;
    // Every tutorial replays the demo mission's recording, so the chain runs through all sixteen.
    ListaFrames frames;
    std::string error;
    if (!LeeListaFrames(ListaFramesDemo(), frames, error)) {
        std::fprintf(stderr, "kstv2datos: tutorial replay: %s\n", error.c_str());
        return 1;
    }
    const std::string replay = EscribeGrabacion(frames);
    for (int32_t n = 1; n <= 16; n++) {
        char ruta[32];
        std::snprintf(ruta, sizeof ruta, "/DATA/TUTORIAL/RY%02d.ROL", int(n));
        if (!EscribeFicheroDatos(dir + ruta, replay)) return 1;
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

std::vector<uint8_t> ModeloManoTutorialDemo() {
    DescripcionFigura d;
    d.huesos = {"MANO", "DEDO"};
    d.materiales = {"HOJA.BMP", "PIEL"};
    d.animaciones = {{"MANO", kFramesManoTutorial}};
    // Seen from the side 27 units away and drawn with its origin at (77, 762), the hand stands in
    // the lower left of a 640 x 480 desktop.
    d.posiciones = {{0.0f, 30.0f, 58.0f}, {0.0f, 34.0f, 64.0f}};
    ModeloEscrito m = ModeloFigura(d);
    // Each bone's box three times as large about its bone.
    ObjetoModeloEscrito& cuerpo = m.objetos[0];
    for (size_t h = 0; h < m.huesos.size(); h++) {
        const float centro[3] = {m.huesos[h].x, m.huesos[h].y, m.huesos[h].z};
        for (uint32_t v = cuerpo.rangos[2 * h]; v < cuerpo.rangos[2 * h + 1]; v++)
            for (size_t c = 0; c < 3; c++) {
                float& x = cuerpo.vertices[3 * v + c];
                x = centro[c] + 3.0f * (x - centro[c]);
            }
    }
    // The hand rises into place over its frames.
    m.pistas[0].claves.front().p[2] = -10.0f;
    m.pistas[0].claves.back().p[2] = 0.0f;
    // Ping-pong: started backward on frame 0, the hand turns and runs forward to its last frame.
    m.animaciones[0].flags = 2;
    // The sheet is a whole texture page of paper with faint ruled lines.
    MaterialModeloEscrito& hoja = m.materiales[0];
    hoja.ancho = hoja.alto = 256;
    hoja.texeles.assign(256 * 256, 230);
    for (size_t y = 16; y < 256; y += 16) std::fill_n(hoja.texeles.begin() + std::ptrdiff_t(y * 256), 256, 180);
    return EscribeModelo(m);
}
