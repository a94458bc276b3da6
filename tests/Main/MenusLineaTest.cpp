// The menu lines of "-Entrada" as the program runs them from its start without a player: the demo's
// main road through the menus, a run of ticks started in the menus, and files that do not read.
#include "comun/Proceso.h"
#include "comun/ServidorXvfb.h"

#include "Menus/Perfil.h"
#include "Menus/Perfiles.h"
#include "Plataforma/Rutas.h"
#include "utils/GestorFicheros.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The report's lines about the application as they happened: ESTADO, PANTALLA, MISION and FIN,
// each without its frame; the frames, in the same order.
void LineasAplicacionMenus(const std::string& informe, std::vector<std::string>& lineas, std::vector<int>& frames) {
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string clase, frame, resto;
        w >> clase >> frame;
        if (clase != "ESTADO" && clase != "PANTALLA" && clase != "MISION" && clase != "FIN") continue;
        std::getline(w, resto);
        lineas.push_back(clase + resto);
        frames.push_back(std::atoi(frame.c_str()));
    }
}

// Whether "esperadas" come in that order in "lineas" (others may stand between them).
::testing::AssertionResult EnOrdenMenus(const std::vector<std::string>& lineas,
                                        const std::vector<std::string>& esperadas) {
    size_t i = 0;
    for (const std::string& l : lineas)
        if (i < esperadas.size() && l == esperadas[i]) ++i;
    if (i == esperadas.size()) return ::testing::AssertionSuccess();
    std::string todas;
    for (const std::string& l : lineas) todas += l + "\n";
    return ::testing::AssertionFailure() << "missing \"" << esperadas[i] << "\" in order among:\n" << todas;
}

// The profiles the run left in its output folder, read as the game reads them.
class PerfilesLeidosMenus {
public:
    explicit PerfilesLeidosMenus(const DirTemporal& dir) {
        setenv("KSTV2_OUTPUT", (dir / "OUTPUT").c_str(), 1);
        PlataformaOlvidaDirOutput();
        PlataformaSetDirInstalacion(dir.Ruta());
        g_GestorFicheros = new GestorFicheros;
        g_GestorFicheros->SetDirectorio((dir.Ruta() + "/").c_str());
        g_Perfiles = new Perfiles;
        cargado_ = g_Perfiles->Load() == 0;
    }
    ~PerfilesLeidosMenus() {
        delete g_Perfiles;
        g_Perfiles = nullptr;
        delete g_GestorFicheros;
        g_GestorFicheros = nullptr;
        PlataformaOlvidaDirOutput();
        unsetenv("KSTV2_OUTPUT");
    }
    const Perfil* Primero() const {
        return cargado_ && g_Perfiles->GetNumPerfiles() > 0 ? g_Perfiles->GetPerfil(0) : nullptr;
    }

private:
    bool cargado_ = false;
};

// From the intro to a loaded saved game: PUERTO is started from the campaign and won, the score
// leads to the session's next mission, where slot 0 is saved and the options open and close; the
// exit question answered yes leads back to the main menu, and the campaign's saved games load
// slot 0. The profile keeps the win and the next mission; the saved game loads on its own.
TEST(MenusLinea, CaminoPrincipalDeLaDemo) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO, {"-Entrada", "DATA/PRUEBAS/MENUS.ENT", "-Pasos", "DATA/PRUEBAS/SALIDA.PAS", "-Informe", "r"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    std::vector<std::string> lineas;
    std::vector<int> frames;
    LineasAplicacionMenus(LeeFichero(dir / "r"), lineas, frames);
    EXPECT_TRUE(EnOrdenMenus(lineas, {"ESTADO EstadoMenuPrincipal",
                                      "PANTALLA PantallaVideo",
                                      "PANTALLA PantallaPrincipal",
                                      "PANTALLA PantallaJugadores",
                                      "PANTALLA PantallaCampana",
                                      "MISION PUERTO PUERTO",
                                      "ESTADO EstadoBriefing",
                                      "ESTADO EstadoJuego",
                                      "FIN 2",
                                      "ESTADO EstadoFinMision",
                                      "PANTALLA PantallaMisionCompleta",
                                      "PANTALLA PantallaPuntos",
                                      "MISION PUERTO_B PUERTO_B",
                                      "ESTADO EstadoJuego",
                                      "ESTADO EstadoMenuJuego",
                                      "PANTALLA PantallaInGame",
                                      "PANTALLA PantallaGrabarPartida",
                                      "PANTALLA PantallaInGame",
                                      "PANTALLA PantallaOpciones",
                                      "PANTALLA PantallaInGame",
                                      "ESTADO EstadoMenuPrincipal",
                                      "PANTALLA PantallaPrincipal",
                                      "PANTALLA PantallaJugadores",
                                      "PANTALLA PantallaCampana",
                                      "PANTALLA PantallaCargarPartida",
                                      "MISION PUERTO_B PUERTO_B",
                                      "ESTADO EstadoJuego"}));
    // Frames never go back, and the first line is the first frame's.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0], 0);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i], frames[i - 1]) << lineas[i];
    // FIN ended the run where it stood: the loaded game's world closes the report.
    EXPECT_EQ(lineas.back(), "PANTALLA -");

    {
        PerfilesLeidosMenus perfiles(dir);
        const Perfil* p = perfiles.Primero();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->nombre, "JUGADOR");
        const RegistroMision* puerto = p->FindMision("PUERTO", "PUERTO");
        ASSERT_NE(puerto, nullptr);
        // Won at easy, with its results kept: the mission's time is its best time there, and
        // there only (the campaign's first mission reads as reached at every difficulty anyway).
        EXPECT_EQ(puerto->estado[0], kMisionAlcanzada);
        for (int k = 0; k < 3; ++k) EXPECT_GE(puerto->mejorTiempo[0][k], 0) << k;
        EXPECT_EQ(puerto->mejorTiempo[1][0], -1);
        const RegistroMision* siguiente = p->FindMision("PUERTO_B", "PUERTO_B");
        ASSERT_NE(siguiente, nullptr);
        EXPECT_NE(siguiente->estado[0], kMisionNoDisponible);
        ASSERT_NE(p->GetHueco(0), nullptr);
        EXPECT_TRUE(p->GetHueco(0)->descripcion.has_value());
    }

    ASSERT_TRUE(std::filesystem::exists(dir / "OUTPUT/P0000000.SAV"));
    r = EjecutaProceso(KSTV_BINARIO, {"-CargaPartida", "OUTPUT/P0000000.SAV", "-Ticks", "1", "-Informe", "c"},
                       dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    lineas.clear();
    frames.clear();
    LineasAplicacionMenus(LeeFichero(dir / "c"), lineas, frames);
    EXPECT_TRUE(EnOrdenMenus(lineas, {"MISION PUERTO_B PUERTO_B", "ESTADO EstadoJuego"}));
}

// From the menus a run of ticks counts from the first mission's load: the menus take frames
// without failing the run, and the run ends after its ticks with 0.
TEST(MenusLinea, LosTicksCuentanDesdeLaPrimeraMision) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(EscribeFichero(dir / "m.ent", "ESPERA PantallaVideo\nTECLA ESCAPE\nESPERA PantallaPrincipal\n"
                                              "FRAMES 3\nTECLA ENTER\nESPERA PantallaJugadores\nTECLA ENTER\n"
                                              "ESPERA PantallaCampana\nTECLA ENTER\nESPERA EstadoBriefing\n"
                                              "TECLA ESCAPE\n"));
    const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-Entrada", "m.ent", "-Ticks", "12", "-Informe", "r"},
                                              dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "r");
    std::vector<std::string> lineas;
    std::vector<int> frames;
    LineasAplicacionMenus(informe, lineas, frames);
    EXPECT_TRUE(EnOrdenMenus(lineas, {"PANTALLA PantallaCampana", "MISION PUERTO PUERTO", "ESTADO EstadoJuego"}));
    EXPECT_NE(informe.find("\nTICK 12\n"), std::string::npos) << informe;
}

// The pixels of a box of a 24-bit BMP (x0 <= x < x1, y0 <= y < y1, rows from the top) that differ
// from the pixel at (xf, yf); -1 when the file is not one or the points lie outside it.
int64_t PixelesDistintosBmp(const std::string& d, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t xf,
                            int32_t yf) {
    auto u32 = [&](size_t o) {
        return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8 | uint32_t(uint8_t(d[o + 2])) << 16 |
               uint32_t(uint8_t(d[o + 3])) << 24;
    };
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M' || (u32(28) & 0xFFFF) != 24) return -1;
    const int32_t ancho = int32_t(u32(18)), alto = int32_t(u32(22));
    const size_t fila = (size_t(ancho) * 3 + 3) & ~size_t(3), datos = u32(10);
    if (ancho <= 0 || alto <= 0 || datos > d.size() || (d.size() - datos) / fila < size_t(alto)) return -1;
    if (x0 < 0 || y0 < 0 || x1 > ancho || y1 > alto || xf < 0 || xf >= ancho || yf < 0 || yf >= alto) return -1;
    auto pixel = [&](int32_t x, int32_t y) {
        const size_t o = datos + fila * size_t(alto - 1 - y) + size_t(x) * 3;
        return u32(o) & 0xFFFFFF;
    };
    const uint32_t fondo = pixel(xf, yf);
    int64_t n = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) n += pixel(x, y) != fondo;
    return n;
}

// PUERTO won from the campaign: the score screen draws medals in the rows of the components the
// demo's campaign entry scores (all but the secondary objectives, which it shows as "---"), and
// the profile keeps those ratings. The screen is taken with the Print Screen key.
TEST(MenusLinea, LaPuntuacionDeUnaVictoriaMuestraMedallas) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    std::string entrada;
    {
        std::istringstream in(LeeFichero(dir / "DATA/PRUEBAS/MENUS.ENT"));
        for (std::string l; std::getline(in, l);) {
            entrada += l + "\n";
            if (l == "ESPERA PantallaPuntos") break;
        }
    }
    ASSERT_NE(entrada.find("ESPERA PantallaPuntos"), std::string::npos);
    entrada += "FRAMES 5\nTECLA 0x2C\nFRAMES 5\nFIN\n";
    ASSERT_TRUE(EscribeFichero(dir / "p.ent", entrada));
    const ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Entrada", "p.ent", "-Pasos", "DATA/PRUEBAS/SALIDA.PAS", "-Informe", "r"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string bmp = LeeFichero(dir / "OUTPUT/CAPTURAS/CP000001.BMP");
    // The rows' centres, in the order time, secondary objectives, kills, kills without shooting,
    // gagged, damage received, times seen, scenarios visited, score; a medal fills most of the box
    // at the row's start, "---" little of it.
    const int32_t filas[9] = {66, 101, 137, 192, 248, 283, 321, 358, 395};
    for (int i = 0; i < 9; ++i) {
        const int64_t n = PixelesDistintosBmp(bmp, 209, filas[i] - 6, 241, filas[i] + 7, 600, 440);
        ASSERT_GE(n, 0) << "no 24-bit screenshot";
        if (i == 1)
            EXPECT_LT(n, 32 * 13 / 2) << "row " << i;
        else
            EXPECT_GT(n, 32 * 13 * 3 / 4) << "row " << i;
    }
    PerfilesLeidosMenus perfiles(dir);
    const Perfil* p = perfiles.Primero();
    ASSERT_NE(p, nullptr);
    const RegistroMision* puerto = p->FindMision("PUERTO", "PUERTO");
    ASSERT_NE(puerto, nullptr);
    EXPECT_GE(puerto->puntuacion[0], 1);
    EXPECT_LE(puerto->puntuacion[0], 5);
    EXPECT_EQ(puerto->secundarios[0], 0);
    for (const int32_t* v : {puerto->tiempo, puerto->dano, puerto->bajas, puerto->vecesVisto, puerto->escenarios}) {
        EXPECT_GE(v[0], 1);
        EXPECT_LE(v[0], 5);
    }
}

// The report lines of that class, each without its class and frame.
std::vector<std::string> ValoresInformeMenus(const std::string& informe, const std::string& clase) {
    std::vector<std::string> v;
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::string c, frame, resto;
        w >> c >> frame;
        if (c != clase) continue;
        std::getline(w, resto);
        v.push_back(resto.empty() ? resto : resto.substr(1));
    }
    return v;
}

// Three wins on one profile from the campaign: PUERTO, then PUENTE by its code and its order
// file, then PUERTO again. Each scores 2 at easy; the first rank takes 3 points, so the first win
// leaves the rank at 0 and the second makes it 1: the score screen announces the promotion,
// PERFILES.DAT keeps the rank in the profile's easy rank word, and the campaign screen of the
// next start shows it. The first two wins find their mission never scored (the trace's ANTES 0);
// the third finds PUERTO scored before (ANTES 1) and announces nothing.
TEST(MenusLinea, ElRangoDelPerfilSaleDeSusVictorias) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    std::string puerto;
    {
        std::istringstream in(LeeFichero(dir / "DATA/PRUEBAS/MENUS.ENT"));
        for (std::string l; std::getline(in, l);) {
            puerto += l + "\n";
            if (l == "ESPERA PantallaPuntos") break;
        }
    }
    ASSERT_NE(puerto.find("ESPERA PantallaPuntos"), std::string::npos);
    puerto += "FRAMES 5\nFIN\n";
    ASSERT_TRUE(EscribeFichero(dir / "puerto.ent", puerto));
    ASSERT_TRUE(EscribeFichero(dir / "arco.ent", "ESPERA PantallaVideo\nTECLA ESCAPE\nESPERA PantallaPrincipal\n"
                                                 "FRAMES 3\nTECLA ENTER\nESPERA PantallaJugadores\nTECLA ENTER\n"
                                                 "ESPERA PantallaCampana\nTEXTO ARCO\nTECLA ENTER\n"
                                                 "ESPERA EstadoBriefing\nTECLA ESCAPE\n"
                                                 "ESPERA PantallaMisionCompleta\nFRAMES 5\nTECLA ENTER\n"
                                                 "ESPERA PantallaPuntos\nFRAMES 5\nFIN\n"));
    const std::vector<std::string> corridas[3] = {
        {"-Entrada", "puerto.ent", "-Pasos", "DATA/PRUEBAS/SALIDA.PAS"},
        {"-Entrada", "arco.ent", "-Ordenes", "DATA/PRUEBAS/PUENTE.ORD"},
        {"-Entrada", "puerto.ent", "-Pasos", "DATA/PRUEBAS/SALIDA.PAS"},
    };
    std::string informes[3], trazas[3], perfiles[3];
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        std::vector<std::string> args = corridas[vez];
        for (const char* a : {"-Informe", "r", "-TrazaMision", "m"}) args.push_back(a);
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        informes[vez] = LeeFichero(dir / "r");
        trazas[vez] = LeeFichero(dir / "m");
        perfiles[vez] = LeeFichero(dir / "OUTPUT/PERFILES.DAT");
    }
    {
        PerfilesLeidosMenus leidos(dir);
        const Perfil* p = leidos.Primero();
        ASSERT_NE(p, nullptr);
        for (const char* m : {"PUERTO", "PUENTE"}) {
            const RegistroMision* r = p->FindMision(m, m);
            ASSERT_NE(r, nullptr) << m;
            EXPECT_EQ(r->puntuacion[0], 2) << m;
        }
        EXPECT_EQ(p->rango[0], 1);
        EXPECT_EQ(p->rango[1], 0);
        EXPECT_EQ(p->rango[2], 0);
    }
    // The file keeps the rank where the profile's easy rank lies: after the header (16 bytes),
    // the identifier, the name "JUGADOR" with its length and the difficulty.
    const int32_t rangos[3] = {0, 1, 1};
    for (int vez = 0; vez < 3; ++vez) {
        const std::string& f = perfiles[vez];
        ASSERT_GE(f.size(), 47u) << vez;
        EXPECT_EQ(f.substr(24, 7), "JUGADOR");
        for (int d = 0; d < 3; ++d) {
            const size_t o = 16 + 4 + 4 + 7 + 4 + 4 * size_t(d);
            const int32_t v = int32_t(uint32_t(uint8_t(f[o])) | uint32_t(uint8_t(f[o + 1])) << 8 |
                                      uint32_t(uint8_t(f[o + 2])) << 16 | uint32_t(uint8_t(f[o + 3])) << 24);
            EXPECT_EQ(v, d == 0 ? rangos[vez] : 0) << vez << " " << d;
        }
    }
    // The completed-before flag of each win's statistics.
    const char* antes[3] = {" ANTES 0\n", " ANTES 0\n", " ANTES 1\n"};
    for (int vez = 0; vez < 3; ++vez) EXPECT_NE(trazas[vez].find(antes[vez]), std::string::npos) << trazas[vez];
    // The menus: the campaign screen shows the rank the profile held when the run started; the
    // second win announces the new rank, the others nothing.
    const std::vector<std::string> vistos[3] = {{"0"}, {"0"}, {"1"}}, ascensos[3] = {{}, {"1"}, {}};
    for (int vez = 0; vez < 3; ++vez) {
        EXPECT_EQ(ValoresInformeMenus(informes[vez], "RANGO"), vistos[vez]) << informes[vez];
        EXPECT_EQ(ValoresInformeMenus(informes[vez], "ASCENSO"), ascensos[vez]) << informes[vez];
    }
}

// The pixels of a 24-bit BMP close to 0xRRGGBB; -1 when the file is not one.
int64_t CuentaColorBmpMenus(const std::string& ruta, uint32_t rgb) {
    const std::string d = LeeFichero(ruta);
    auto u32 = [&](size_t o) {
        return uint32_t(uint8_t(d[o])) | uint32_t(uint8_t(d[o + 1])) << 8 | uint32_t(uint8_t(d[o + 2])) << 16 |
               uint32_t(uint8_t(d[o + 3])) << 24;
    };
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M' || (u32(28) & 0xFFFF) != 24) return -1;
    const int32_t ancho = int32_t(u32(18)), alto = std::abs(int32_t(u32(22)));
    const size_t fila = (size_t(ancho) * 3 + 3) & ~size_t(3), datos = u32(10);
    if (ancho <= 0 || datos > d.size() || (d.size() - datos) / fila < size_t(alto)) return -1;
    int64_t n = 0;
    for (int32_t y = 0; y < alto; ++y)
        for (int32_t x = 0; x < ancho; ++x) {
            const size_t o = datos + fila * size_t(y) + size_t(x) * 3;
            const int b = uint8_t(d[o]), g = uint8_t(d[o + 1]), r = uint8_t(d[o + 2]);
            n += std::abs(r - int(rgb >> 16 & 0xFF)) <= 16 && std::abs(g - int(rgb >> 8 & 0xFF)) <= 16 &&
                 std::abs(b - int(rgb & 0xFF)) <= 16;
        }
    return n;
}

// The demo's panel run: in a window, the developers' code and Ctrl+- open the developer panel, and
// three of its boxes open the character list (a row per entity) and switch on the viewer's sector
// outlines and the screen's frame-rate page; the picture shows the outlines.
TEST(MenusLinea, PanelDeDesarrolloPorTeclasYCasillas) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ResultadoProceso r = EjecutaProceso(
        KSTV_BINARIO,
        {"-Warp", "PUERTO", "-Entrada", "DATA/PRUEBAS/PANEL.ENT", "-Ticks", "80", "-Captura", "p.bmp", "-Informe", "r"},
        dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir / "r");
    for (const char* l : {"\nDIALOGO DEVELOPER\n", "\nDIALOGO LISTABICHOS\n", "\nOVERLAY V 0\n", "\nOVERLAY S 0\n",
                          "\nFILA LISTABICHOS COMANDO(0)\n"})
        EXPECT_NE(informe.find(l), std::string::npos) << l << informe;
    const size_t filas = LineasInforme(informe, "FILA", 1, "LISTABICHOS").size();
    EXPECT_EQ(filas, LineasInforme(informe, "BICHO", 0, "BICHO").size()) << informe;
    // The same run without the script draws no outlines.
    r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "80", "-Captura", "q.bmp"}, dir.Ruta(), entorno, 0,
                       15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const int64_t rojo = CuentaColorBmpMenus(dir / "p.bmp", 0xFF0000),
                  sinPanel = CuentaColorBmpMenus(dir / "q.bmp", 0xFF0000);
    ASSERT_GE(sinPanel, 0);
    EXPECT_GT(rojo, sinPanel + 200);
}

namespace {

// The place and size of the visible window of that title on the display, as xdotool reports them;
// false when there is none yet.
bool GeometriaVentanaMenus(const std::string& pantalla, const char* titulo, int (&g)[4]) {
    const std::string linea =
        "DISPLAY=" + pantalla + " xdotool search --onlyvisible --name '" + titulo + "' getwindowgeometry 2>/dev/null";
    std::string salida;
    if (FILE* f = popen(linea.c_str(), "r")) {
        char b[256];
        while (std::fgets(b, sizeof b, f)) salida += b;
        pclose(f);
    }
    const size_t p = salida.find("Position: "), t = salida.find("Geometry: ");
    if (p == std::string::npos || t == std::string::npos) return false;
    return std::sscanf(salida.c_str() + p, "Position: %d,%d", &g[0], &g[1]) == 2 &&
           std::sscanf(salida.c_str() + t, "Geometry: %dx%d", &g[2], &g[3]) == 2 && g[2] > 0 && g[3] > 0;
}

} // namespace

// Under an X server the panel run shows the developer panel in its own "Developer" window: the
// window comes up beside the game's and ImGui draws the panel over the window's background.
TEST(MenusLinea, PanelDeDesarrolloEnLaVentanaDeveloperConXvfb) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xdotool: the Developer window cannot be found on the display";
    DirTemporal dir;
    ServidorXvfb x(dir.Ruta());
    if (x.Pantalla().empty()) GTEST_SKIP() << "no Xvfb: the Developer window is checked only under an X server";
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    entorno["DISPLAY"] = x.Pantalla();
    entorno["SDL_VIDEODRIVER"] = "x11";
    entorno["LSAN_OPTIONS"] = kEntornoSinFugasX;
    ProcesoHijo programa(KSTV_BINARIO, {"-Warp", "PUERTO", "-Entrada", "DATA/PRUEBAS/PANEL.ENT", "-Informe", "r"},
                         dir.Ruta(), entorno);
    // The screen as the server shows it, read until the window shows the panel (bounded): the
    // panel covers the window's background (its clear colour, or black before the first frame)
    // and shows its captions in white.
    constexpr uint32_t kFondo = 0x181820, kTexto = 0xFFFFFF;
    std::vector<uint32_t> p;
    int32_t w = 0, h = 0;
    int g[4] = {};
    int64_t panel = 0, texto = 0;
    bool visto = false;
    for (int intento = 0; intento < 1200 && !visto; ++intento) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!GeometriaVentanaMenus(x.Pantalla(), "^Developer$", g) || !x.LeePantalla(p, w, h)) continue;
        panel = texto = 0;
        for (int y = std::max(g[1], 0); y < std::min(g[1] + g[3], h); ++y)
            for (int c = std::max(g[0], 0); c < std::min(g[0] + g[2], w); ++c) {
                const uint32_t v = p[size_t(y) * size_t(w) + size_t(c)] & 0xFFFFFF;
                panel += v != kFondo && v != 0;
                texto += v == kTexto;
            }
        visto = panel > int64_t(g[2]) * g[3] / 2 && texto > 500;
    }
    programa.Senal(SIGTERM);
    const ResultadoProceso r = programa.Termina();
    EXPECT_TRUE(visto) << "window " << g[0] << "," << g[1] << " " << g[2] << "x" << g[3] << ": " << panel
                       << " panel pixels, " << texto << " caption pixels";
    EXPECT_EQ(r.codigo, 0) << r.salida;
}

// A menu line that does not read, or that waits for a class that is no screen or state, stops
// the start before the first frame: exit 1, the file and line named, no report begun.
TEST(MenusLinea, EntradaMalaSaleAntesDelPrimerFrame) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const struct {
        const char* entrada;
        const char* mensaje;
    } casos[] = {
        {"FRAMES 2\nESPERA PantallaNinguna\n", "m-1.ent:2: PantallaNinguna is no screen or application state"},
        {"TECLA ENTER\nTECLA\n", "m-1.ent:2: expected TECLA KEY [MODIFIERS]"},
        {"# a comment\nFRAMES dos\n", "m-1.ent:2: FRAMES wants a number of frames from 0 up"},
        {"ESPERA EstadoJuego\n10 CONTROL\n", "m-1.ent:2: expected CONTROL NAME ID"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        ASSERT_TRUE(EscribeFichero(dir / "m-1.ent", c.entrada));
        std::filesystem::remove(dir / "r");
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, {"-Entrada", "m-1.ent", "-Informe", "r"}, dir.Ruta(),
                                                  ConAvisoListo(entorno, 1), 0, 15, 300);
        EXPECT_EQ(r.codigo, 1) << r.salida;
        EXPECT_NE(r.salida.find(c.mensaje), std::string::npos) << r.salida;
        EXPECT_EQ(r.salida.find(kLineaListo), std::string::npos) << r.salida;
        EXPECT_FALSE(std::filesystem::exists(dir / "r"));
    }
}

} // namespace
