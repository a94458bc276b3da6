// The demo's game screen data: the progress screen's library, the terminal (with the viewers'
// frame buttons), portrait and optical overlay libraries, the harbour mission's loading screen and
// its mission file.
#include "ConstructorDatos/GrlPartida.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "ConstructorDatos/RetratosAliados.h"
#include "Juego/Mision/TablaIconos.h"

#include <algorithm>
#include <string>
#include <vector>

#include <cmath>
#include <cstdio>

namespace {

enum : uint8_t {
    TRANSPARENTE = 0,
    FONDO = 1,
    MARCO = 2,
    TEXTO = 3,
    BARRA = 4,
    CHISPA = 5,
    AGUA = 6,
    MUELLE = 7,
    SELECCION = 8
};

PaletaGrl Paleta(const char* nombre) {
    const uint8_t colores[][3] = {{0, 0, 0},       {20, 28, 48},  {120, 130, 160}, {240, 240, 240}, {230, 160, 40},
                                  {255, 240, 160}, {30, 70, 120}, {110, 90, 60},   {80, 230, 90}};
    return PaletaGrlDeColores(nombre, colores, sizeof colores / sizeof colores[0]);
}

ImagenGrl Caja(const char* nombre, int32_t ancho, int32_t alto, uint8_t relleno, const char* texto = nullptr,
               int32_t escala = 1) {
    ImagenGrl im = MarcoGrl(nombre, ancho, alto, relleno, MARCO, 1);
    if (texto) EscribeTextoGrl(im, texto, TEXTO, escala, 0, 0);
    return im;
}

// A viewer's frame button: a framed caption with its corner pixels cut away.
ImagenGrl BotonVisorDemo(const char* nombre, int32_t ancho, const char* texto) {
    constexpr int32_t alto = 14;
    ImagenGrl im = Caja(nombre, ancho, alto, FONDO, texto);
    for (int32_t y : {0, alto - 1})
        for (int32_t x : {0, ancho - 1}) im.indices[size_t(y * ancho + x)] = TRANSPARENTE;
    return im;
}

// The optical overlays, sized for the dramatic view's middle size (320 x 240): black around
// transparent holes, two side by side for the binoculars' eyepieces, one with a cross for the scope.
ImagenGrl Optica(const char* nombre, bool prismaticos) {
    constexpr int32_t ancho = 320, alto = 240;
    ImagenGrl im;
    im.nombre = nombre;
    im.ancho = ancho;
    im.alto = alto;
    im.indices.assign(size_t(ancho * alto), FONDO);
    struct Hueco {
        int32_t x, y, r;
    };
    const Hueco prism[] = {{ancho / 2 - 37, alto / 2, 37}, {ancho / 2 + 37, alto / 2, 37}};
    const Hueco mirilla[] = {{ancho / 2, alto / 2, 100}};
    const Hueco* huecos = prismaticos ? prism : mirilla;
    const int32_t n = prismaticos ? 2 : 1;
    for (int32_t y = 0; y < alto; ++y)
        for (int32_t x = 0; x < ancho; ++x)
            for (int32_t i = 0; i < n; ++i) {
                const int32_t dx = x - huecos[i].x, dy = y - huecos[i].y;
                if (dx * dx + dy * dy <= huecos[i].r * huecos[i].r) im.indices[size_t(y * ancho + x)] = TRANSPARENTE;
            }
    if (!prismaticos)
        for (int32_t d = -100; d <= 100; ++d) {
            im.indices[size_t((alto / 2) * ancho + ancho / 2 + d)] = MARCO;
            im.indices[size_t((alto / 2 + d) * ancho + ancho / 2)] = MARCO;
        }
    return im;
}

// The sniper's aim marker: a ring with a cross through it.
ImagenGrl Punteria() {
    constexpr int32_t lado = 17, c = lado / 2;
    ImagenGrl im;
    im.nombre = TablaIconos::kNombrePunteria;
    im.ancho = im.alto = lado;
    im.indices.assign(size_t(lado * lado), TRANSPARENTE);
    for (int32_t y = 0; y < lado; ++y)
        for (int32_t x = 0; x < lado; ++x) {
            const int32_t d2 = (x - c) * (x - c) + (y - c) * (y - c);
            if (x == c || y == c || (d2 >= 36 && d2 <= 64)) im.indices[size_t(y * lado + x)] = BARRA;
        }
    return im;
}

// A frame of the selection circle, "SeleccionNN": a green ring lying on the floor (twice as wide as
// deep), held by its centre. Every frame is the same ring: the icon's frame count is not saved, so
// a pulse would show a loaded game apart from the run it was saved from.
ImagenGrl CirculoSeleccion(const char* nombre) {
    const int32_t ancho = 40, alto = ancho / 2;
    ImagenGrl im;
    im.nombre = nombre;
    im.ancho = ancho;
    im.alto = alto;
    im.puntoX = ancho / 2;
    im.puntoY = alto / 2;
    im.indices.assign(size_t(ancho * alto), TRANSPARENTE);
    const double rx = ancho / 2.0, ry = alto / 2.0;
    for (int32_t y = 0; y < alto; ++y)
        for (int32_t x = 0; x < ancho; ++x) {
            const double r = std::hypot((x + 0.5 - rx) / rx, (y + 0.5 - ry) / ry);
            if (r <= 1.0 && r >= 0.8) im.indices[size_t(y * ancho + x)] = SELECCION;
        }
    return im;
}

// A round spark whose size grows with its number.
ImagenGrl Chispa(int n) {
    char nombre[16];
    std::snprintf(nombre, sizeof nombre, "Chispa%02d", n);
    ImagenGrl im;
    im.nombre = nombre;
    im.ancho = im.alto = 16;
    im.indices.assign(256, TRANSPARENTE);
    const int r = 3 + n / 2;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x - 8) * (x - 8) + (y - 8) * (y - 8) <= r * r) im.indices[size_t(y * 16 + x)] = CHISPA;
    return im;
}

std::vector<uint8_t> GrlCarga() {
    // The harbour's loading screen: water below a quay, and four crates that appear as it loads.
    ImagenGrl fondo;
    fondo.nombre = "FONDO";
    fondo.ancho = 640;
    fondo.alto = 480;
    fondo.indices.assign(size_t(640 * 480), AGUA);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x) fondo.indices[size_t(y * 640 + x)] = MUELLE;
    EscribeTextoGrl(fondo, "PUERTO", TEXTO, 4, 0, -140);
    std::vector<ImagenGrl> imagenes = {fondo};
    const char* cajas[] = {"CAJA1", "CAJA2", "CAJA3", "CAJA4"};
    for (const char* c : cajas) imagenes.push_back(Caja(c, 96, 64, FONDO, c));
    return EscribeGrl({Paleta("Carga")}, imagenes);
}

const char* const kCargaPuerto = "[ .FICHERO_GRAFICOS \"CARGA.GRL\"\r\n"
                                 "  .FONDO 1\r\n"
                                 "  .GRAFICOS (\r\n"
                                 "    ( \"CAJA1\" ( 40 300 ) )\r\n"
                                 "    ( \"CAJA2\" ( 190 300 ) )\r\n"
                                 "    ( \"CAJA3\" ( 340 300 ) )\r\n"
                                 "    ( \"CAJA4\" ( 490 300 ) )\r\n"
                                 "  )\r\n"
                                 "]\r\n";

int PasoPartida(const std::string& dir) { return EscribePartidaDemo(dir); }

int OrdenPartida(int argc, char** argv) {
    if (argc != 1) return 2;
    return EscribePartidaDemo(argv[0]);
}

const bool g_orden = RegistraOrdenDatos(
    {"partida", "DIR: writes the demo's game screen libraries and the harbour mission texts below DIR", OrdenPartida});
const bool g_paso = RegistraPasoDemo({"game screen", 51, PasoPartida});

} // namespace

std::vector<uint8_t> GrlProgresoDemo() {
    std::vector<ImagenGrl> imagenes = {
        Caja("DIBUJO", 640, 480, FONDO, "KESTROVAN", 3),
        Caja("BARRA", 288, 12, BARRA),
        Caja("LOAD", 80, 24, FONDO, "LOAD"),
        Caja("SAVE", 80, 24, FONDO, "SAVE"),
        Caja("FondoBarra", 640, 20, FONDO),
        Caja("RellenoBarra", 640, 5, BARRA),
    };
    for (int n = 1; n <= 9; ++n) imagenes.push_back(Chispa(n));
    return EscribeGrl({Paleta("Progreso")}, imagenes);
}

int EscribePartidaDemo(const std::string& dir) {
    const std::vector<uint8_t> progreso = GrlProgresoDemo();
    std::vector<ImagenGrl> imagenesTerminal = {Caja("CONTORNOLUPA", 64, 64, TRANSPARENTE),
                                               Caja("PARAPETO", 32, 16, MUELLE), BotonVisorDemo("CamaraV", 20, "C"),
                                               BotonVisorDemo("CloseV", 20, "X"), BotonVisorDemo("GoV", 28, "GO")};
    // The head icons, every frame of every row once.
    std::vector<std::string> iconos;
    for (int32_t fila = 0; fila < TablaIconos::kNumFilas; fila++) {
        char nombre[32];
        for (int32_t k = 0; TablaIconos::GetNombreFrame(fila, k, nombre, int32_t(sizeof nombre)); k++)
            if (std::find(iconos.begin(), iconos.end(), nombre) == iconos.end()) iconos.push_back(nombre);
    }
    for (const std::string& n : iconos) {
        // The two selection rows share their frames "Seleccion01" to "Seleccion04".
        int32_t frame = 0;
        if (std::sscanf(n.c_str(), "Seleccion%d", &frame) == 1)
            imagenesTerminal.push_back(CirculoSeleccion(n.c_str()));
        else
            imagenesTerminal.push_back(Caja(n.c_str(), 16, 16, BARRA));
    }
    imagenesTerminal.push_back(Punteria());
    const std::vector<uint8_t> terminal = EscribeGrl({Paleta("Terminal")}, imagenesTerminal);
    // The pad interface's set: the same pictures, the face cells' tile, the two frames of the
    // blinking cell cursor and the squad's faces under their face buttons' frame names (the pad's
    // face row looks them up where the mouse's face buttons would load BOTONES.GRL), each held by
    // its centre as the rows draw them.
    std::vector<ImagenGrl> imagenesConsola = imagenesTerminal;
    std::vector<ImagenGrl> celdas = {Caja("FONDOCARA", 78, 74, FONDO),
                                     MarcoGrl("CURSORCARAS1", 78, 74, TRANSPARENTE, BARRA, 3),
                                     MarcoGrl("CURSORCARAS2", 78, 74, TRANSPARENTE, CHISPA, 3)};
    std::vector<ImagenGrl> retratos;
    for (const AspectoAliado& a : kAspectosAliados) {
        celdas.push_back(RetratoAliado(a.retrato, a, 48, 56));
        celdas.back().paleta = 1;
        retratos.push_back(RetratoAliado(a.seleccion, a, 48, 56));
    }
    for (ImagenGrl im : celdas) {
        im.puntoX = im.ancho / 2;
        im.puntoY = im.alto / 2;
        imagenesConsola.push_back(im);
    }
    const std::vector<uint8_t> terminalConsola =
        EscribeGrl({Paleta("Terminal"), PaletaRetratos("Retratos")}, imagenesConsola);
    const std::vector<uint8_t> caras = EscribeGrl({PaletaRetratos("Caras")}, retratos);
    const std::vector<uint8_t> carga = GrlCarga();
    const std::vector<uint8_t> prismaticos = EscribeGrl({Paleta("Prismaticos")}, {Optica("PRISMATICOS", true)});
    const std::vector<uint8_t> mirilla = EscribeGrl({Paleta("Mirilla")}, {Optica("MIRILLA", false)});
    bool ok = EscribeFicheroDatos(dir + "/DATA/INTERFAZ/SAVELOAD.GRL", progreso.data(), progreso.size());
    ok = EscribeFicheroDatos(dir + "/DATA/INTERFAZ/TERMINAL.GRL", terminal.data(), terminal.size()) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/INTERFAZ/TERMINALCONSOLA.GRL", terminalConsola.data(),
                             terminalConsola.size()) &&
         ok;
    ok = EscribeFicheroDatos(dir + "/DATA/INTERFAZ/CARASSELECC.GRL", caras.data(), caras.size()) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/INTERFAZ/PRISMATICOS.GRL", prismaticos.data(), prismaticos.size()) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/INTERFAZ/MIRILLA.GRL", mirilla.data(), mirilla.size()) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/MISIONES/PUERTO/CARGA.GRL", carga.data(), carga.size()) && ok;
    ok = EscribeFicheroDatos(dir + "/DATA/MISIONES/PUERTO/CARGA.DAT", kCargaPuerto) && ok;
    // The mission's name, then its objectives and hint by the first four letters of their entry names.
    ok = EscribeFicheroDatos(dir + "/DATA/MISIONES/PUERTO/PUERTO.STR", "MPUE El puerto\r\n"
                                                                       "SALI Cruza el puente hasta la orilla norte\r\n"
                                                                       "OBOT Recoge el botiqu\xEDn del muelle\r\n"
                                                                       "PPUE El puente lleva a la orilla norte\r\n"
                                                                       "ARMA Armario de la oficina\r\n") &&
         ok;
    return ok ? 0 : 1;
}
