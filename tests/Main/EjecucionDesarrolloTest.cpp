// Runs without a player: the tick budget, the picture of the last frame, the save at the end and
// the load from the command line, in-process for the decisions and as the program for the whole.
#include "Main/EjecucionDesarrollo.h"

#include "LibreriaGrafica/GESuperficie.h"
#include "comun/Proceso.h"
#include "utils/OpcionesLinea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string>
#include <vector>

namespace {

using Paso = EjecucionDesarrollo::Paso;

TEST(EjecucionDesarrollo, LeeLosSwitches) {
    const struct {
        const char* linea;
        bool ok;
        int32_t ticks;
    } casos[] = {
        {"-Ticks 200 -GrabaPartida a.sav", true, 200},
        {"-Ticks 0", true, 0},
        {"-Warp PUERTO", true, -1},
        {"-Ticks -3", false, -1},
        {"-Ticks 12x", false, -1},
        {"-Ticks", false, -1},
        {"-Ticks 1 2", false, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        OpcionesLinea o;
        ASSERT_EQ(o.Parse(c.linea), 0);
        SwitchesDesarrollo s;
        testing::internal::CaptureStderr();
        EXPECT_EQ(s.Lee(o), c.ok);
        testing::internal::GetCapturedStderr();
        if (c.ok) {
            EXPECT_EQ(s.ticks, c.ticks);
        }
    }
    OpcionesLinea o;
    ASSERT_EQ(o.Parse("-Ticks 5 -Captura ref.bmp -GrabaPartida a.sav -CargaPartida b.sav"), 0);
    SwitchesDesarrollo s;
    ASSERT_TRUE(s.Lee(o));
    EXPECT_EQ(s.captura, "ref.bmp");
    EXPECT_EQ(s.grabaPartida, "a.sav");
    EXPECT_EQ(s.cargaPartida, "b.sav");
    EXPECT_FALSE(s.dibujaCadaFrame);
}

// A run of ticks draws a frame only for its picture, once its ticks are spent; under
// "-DibujaCadaFrame" every frame, unless "-NoDraw" says no frame is to be drawn.
TEST(EjecucionDesarrollo, SoloLaCapturaPideDibujo) {
    const struct {
        const char* linea;
        bool antes, trasLosTicks;
    } casos[] = {
        {"-Ticks 2", false, false},
        {"-Ticks 2 -Captura c.bmp", false, true},
        {"-Ticks 2 -Captura c.bmp -NoDraw", false, true},
        {"-Ticks 2 -DibujaCadaFrame", true, true},
        {"-Ticks 2 -DibujaCadaFrame -NoDraw", false, false},
        {"-DibujaCadaFrame", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        OpcionesLinea o;
        ASSERT_EQ(o.Parse(c.linea), 0);
        SwitchesDesarrollo s;
        ASSERT_TRUE(s.Lee(o));
        EjecucionDesarrollo e;
        e.Configura(s);
        EXPECT_EQ(e.IsDibujoPedido(), c.antes);
        if (!e.IsActiva()) continue;
        EXPECT_EQ(e.TrasUpdate(true, 1, true), Paso::Sigue);
        EXPECT_EQ(e.IsDibujoPedido(), c.antes);
        e.TrasUpdate(true, 0, false);
        EXPECT_EQ(e.IsDibujoPedido(), c.trasLosTicks);
    }
}

// One frame of a run: what the main loop reports and what the run answers.
struct Frame {
    bool cargada;
    int32_t ticks;
    bool preparadas;
    Paso paso;
    bool enJuego = true;
    bool otros = false;
};

TEST(EjecucionDesarrollo, SigueHastaElUltimoTickYLaCapturaConLasVistasListas) {
    const struct {
        const char* nombre;
        const char* captura;
        const char* graba;
        std::vector<Frame> frames;
        int codigo;
    } casos[] = {
        {"ticks only", "", "", {{true, 2, true, Paso::Sigue}, {true, 0, true, Paso::Fin}}, 0},
        {"ticks and save", "", "a.sav", {{true, 1, true, Paso::Sigue}, {true, 0, false, Paso::Graba}}, 0},
        {"picture waits for the views",
         "r.bmp",
         "a.sav",
         {{true, 1, true, Paso::Sigue},
          {true, 0, false, Paso::Sigue},
          {true, 0, false, Paso::Sigue},
          {true, 0, true, Paso::Captura}},
         0},
        // The views are judged after a frame drawn for the picture, not on the first frame after the ticks.
        {"picture after a drawn frame",
         "r.bmp",
         "",
         {{true, 1, true, Paso::Sigue}, {true, 0, true, Paso::Sigue}, {true, 0, true, Paso::Captura}},
         0},
        {"failed load", "r.bmp", "a.sav", {{false, 5, true, Paso::Fin}, {true, 0, true, Paso::Fin}}, 1},
        // A mission still in its briefing has not reached tick 0: the save waits for the game screen.
        {"save waits for the game screen",
         "",
         "a.sav",
         {{true, 0, true, Paso::Sigue, false}, {true, 0, true, Paso::Sigue, false}, {true, 0, true, Paso::Graba}},
         0},
        // A network game: the end waits while the other machines still play the turns played here.
        {"network game waits for the others",
         "",
         "",
         {{true, 1, true, Paso::Sigue, true, true},
          {true, 0, true, Paso::Sigue, true, true},
          {true, 0, true, Paso::Sigue, true, true},
          {true, 0, true, Paso::Fin}},
         0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        SwitchesDesarrollo s;
        s.ticks = 3;
        s.captura = c.captura;
        s.grabaPartida = c.graba;
        EjecucionDesarrollo e;
        e.Configura(s);
        testing::internal::CaptureStderr();
        for (const Frame& f : c.frames)
            EXPECT_EQ(e.TrasUpdate(f.cargada, f.ticks, f.preparadas, f.enJuego, f.otros), f.paso);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(e.GetCodigo(), c.codigo);
    }
}

// A run that starts in the menus: the frames before the first mission's load are no failure;
// once a mission has loaded, none running fails the run as before.
TEST(EjecucionDesarrollo, DesdeLosMenusSeEsperaLaPrimeraMision) {
    SwitchesDesarrollo s;
    s.ticks = 2;
    EjecucionDesarrollo e;
    e.Configura(s);
    e.SetEsperaPrimeraMision(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(e.TrasUpdate(false, 2, true, false), Paso::Sigue) << i;
    EXPECT_EQ(e.TrasUpdate(true, 1, true), Paso::Sigue);
    testing::internal::CaptureStderr();
    EXPECT_EQ(e.TrasUpdate(false, 1, true), Paso::Fin);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no mission is running"), std::string::npos);
    EXPECT_EQ(e.GetCodigo(), 1);
    // Configura starts a run anew: without the wait, no mission at once is a failure.
    e.Configura(s);
    testing::internal::CaptureStderr();
    EXPECT_EQ(e.TrasUpdate(false, 2, true, false), Paso::Fin);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(e.GetCodigo(), 1);
}

TEST(EjecucionDesarrollo, CapturaYGrabacionCierranLaEjecucion) {
    SwitchesDesarrollo s;
    s.ticks = 0;
    s.captura = "r.bmp";
    s.grabaPartida = "a.sav";
    EjecucionDesarrollo e;
    e.Configura(s);
    EXPECT_FALSE(e.IsDibujoPedido());
    EXPECT_EQ(e.TrasUpdate(true, 0, true), Paso::Sigue);
    // From the first frame without ticks, frames are drawn for the picture, and no longer once it is written.
    EXPECT_TRUE(e.IsDibujoPedido());
    EXPECT_EQ(e.TrasUpdate(true, 0, true), Paso::Captura);
    e.CapturaHecha(true);
    EXPECT_FALSE(e.IsDibujoPedido());
    EXPECT_EQ(e.TrasUpdate(true, 0, true), Paso::Graba);
    EXPECT_FALSE(e.IsTerminada());
    e.GrabacionHecha(false);
    EXPECT_TRUE(e.IsTerminada());
    EXPECT_EQ(e.GetCodigo(), 1);
    EXPECT_EQ(e.TrasUpdate(true, 0, true), Paso::Fin);
}

// A mission that ends before its ticks are spent ends the run after one frame of the end screen:
// the picture is that screen's and the save follows it, as after the last tick.
TEST(EjecucionDesarrollo, ElFinDeLaMisionCierraLaEjecucionTrasUnFrame) {
    const struct {
        const char* nombre;
        const char* captura;
        const char* graba;
        std::vector<Paso> pasos;
    } casos[] = {
        {"nothing more", "", "", {Paso::Sigue, Paso::Fin, Paso::Fin}},
        {"save", "", "a.sav", {Paso::Sigue, Paso::Graba, Paso::Fin}},
        {"picture and save", "r.bmp", "a.sav", {Paso::Sigue, Paso::Sigue, Paso::Captura, Paso::Graba, Paso::Fin}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        SwitchesDesarrollo s;
        s.ticks = 3000;
        s.captura = c.captura;
        s.grabaPartida = c.graba;
        EjecucionDesarrollo e;
        e.Configura(s);
        EXPECT_EQ(e.TrasUpdate(true, 2000, true), Paso::Sigue);
        for (Paso esperado : c.pasos) {
            const Paso p = e.TrasFinMision(true);
            EXPECT_EQ(p, esperado);
            if (p == Paso::Captura) e.CapturaHecha(true);
            if (p == Paso::Graba) e.GrabacionHecha(true);
        }
        EXPECT_TRUE(e.IsTerminada());
        EXPECT_EQ(e.GetCodigo(), 0);
    }
}

// A game screen that never comes ends the wait: the run saves where it stands.
TEST(EjecucionDesarrollo, LaEsperaDelJuegoTieneLimite) {
    SwitchesDesarrollo s;
    s.ticks = 0;
    s.grabaPartida = "a.sav";
    EjecucionDesarrollo e;
    e.Configura(s);
    int32_t frames = 0;
    Paso p = Paso::Sigue;
    while (frames <= EjecucionDesarrollo::kFramesEsperaJuego && (p = e.TrasUpdate(true, 0, true, false)) == Paso::Sigue)
        frames++;
    EXPECT_EQ(frames, EjecucionDesarrollo::kFramesEsperaJuego);
    EXPECT_EQ(p, Paso::Graba);
}

// The inventory window over the still world is closed once it has stood open for the set frames
// with no input coming and ticks still to play; any input, or the window shut, starts the count
// again, and a run with no ticks left or none at all never closes it.
TEST(EjecucionDesarrollo, LaVentanaQuietaSeCierraTrasSusFrames) {
    SwitchesDesarrollo s;
    s.ticks = 100;
    EjecucionDesarrollo e;
    e.Configura(s);
    constexpr int32_t n = EjecucionDesarrollo::kFramesVentanaQuieta;
    // The frame a window standing so is closed on, 0 for none within three times the count.
    auto frames = [](EjecucionDesarrollo& x, bool abierta, bool quieta, int32_t pendientes) {
        for (int32_t i = 1; i <= 3 * n; ++i)
            if (x.IsVentanaQuieta(abierta, quieta, pendientes)) return i;
        return 0;
    };
    EXPECT_EQ(frames(e, true, true, 50), n);
    EXPECT_EQ(frames(e, true, true, 50), n) << "the count starts again after a close";
    for (int32_t i = 1; i < n; ++i) EXPECT_FALSE(e.IsVentanaQuieta(true, true, 50));
    EXPECT_FALSE(e.IsVentanaQuieta(true, false, 50)) << "a click posted";
    EXPECT_EQ(frames(e, true, true, 50), n);
    for (int32_t i = 1; i < n; ++i) EXPECT_FALSE(e.IsVentanaQuieta(true, true, 50));
    EXPECT_FALSE(e.IsVentanaQuieta(false, true, 50));
    EXPECT_EQ(frames(e, true, true, 50), n);
    EXPECT_EQ(frames(e, true, true, 0), 0) << "the ticks are spent: the run ends anyway";
    EjecucionDesarrollo sinTicks;
    EXPECT_EQ(frames(sinTicks, true, true, 50), 0) << "a player's run";
}

TEST(EjecucionDesarrollo, El565SeEnsanchaRepitiendoBits) {
    const struct {
        uint16_t v;
        uint32_t bgr; // B | G << 8 | R << 16
    } casos[] = {
        {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}, {0xF800, 0xFF0000}, {0x07E0, 0x00FF00},
        {0x001F, 0x0000FF}, {0x0821, 0x080408}, {0x8410, 0x848284},
    };
    std::vector<uint8_t> fila(2 * std::size(casos) + 6); // a pitch wider than the row
    for (size_t i = 0; i < std::size(casos); ++i) {
        fila[2 * i] = uint8_t(casos[i].v);
        fila[2 * i + 1] = uint8_t(casos[i].v >> 8);
    }
    GEDatosSuperficie d;
    d.pixels = fila.data();
    d.pitch = int32_t(fila.size());
    d.bytesPorPixel = 2;
    d.ancho = int32_t(std::size(casos));
    d.alto = 1;
    const std::vector<uint32_t> p = AmpliaPixels565(d);
    ASSERT_EQ(p.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) EXPECT_EQ(p[i], casos[i].bgr) << std::hex << casos[i].v;
}

// Print Screen and "-Captura" write the same colours as the screen shows.
TEST(EjecucionDesarrollo, LaCapturaGrabaLosColoresEnsanchados) {
    DirTemporal dir;
    uint8_t px[4] = {0x8E, 0x9C, 0xFF, 0xFF}; // 0x9C8E is (156, 146, 115); then white
    GEDatosSuperficie d;
    d.pixels = px;
    d.pitch = 4;
    d.bytesPorPixel = 2;
    d.ancho = 2;
    d.alto = 1;
    const std::string ruta = dir / "c.bmp";
    ASSERT_TRUE(GrabaCapturaBMP(ruta.c_str(), d));
    const std::string f = LeeFichero(ruta);
    ASSERT_GE(f.size(), 60u);
    // B, G, R from offset 54.
    EXPECT_EQ(f.substr(54, 6), std::string("\x73\x92\x9C\xFF\xFF\xFF", 6));
}

uint32_t Le32(const std::string& d, size_t pos) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(d[pos + size_t(i)])) << (8 * i);
    return v;
}

// The saved game's tick counter: after the block head, the game screen's header up to it, with
// no GRL library in the cache; each cached library's path adds 256 bytes.
constexpr size_t kPosVueltas = 8 + 1 + 1 + 28 + 28 + 260 + 28 + 1 + 4 + 4 + 1 + 260 + 260 + 260 + 260 + 1;
constexpr size_t kPosCuentaGrl = 8 + 1 + 1 + 28 + 28 + 260 + 28 + 1;

// Counts the pixels of a 24-bit capture in one colour.
size_t PixelesDeColor(const std::string& bmp, uint8_t r, uint8_t g, uint8_t b) {
    if (bmp.size() < 54) return 0;
    const char bgr[3] = {char(b), char(g), char(r)};
    size_t n = 0;
    for (size_t i = Le32(bmp, 10); i + 3 <= bmp.size(); i += 3)
        if (bmp.compare(i, 3, bgr, 3) == 0) n++;
    return n;
}

// The pixels of two 24-bit captures of the same size that differ, as offsets into the picture.
std::vector<size_t> PixelesDistintos(const std::string& a, const std::string& b) {
    std::vector<size_t> r;
    if (a.size() != b.size() || a.size() < 54) return r;
    const size_t datos = Le32(a, 10);
    for (size_t i = datos; i + 3 <= a.size(); i += 3)
        if (a.compare(i, 3, b, i, 3) != 0) r.push_back(i - datos);
    return r;
}

TEST(EjecucionDesarrollo, IdaYVueltaSinJugadorDaLosMismosBytes) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    // Unseen, the squad is left alone; seen, the patrol shoots at COMANDO from about tick 148 and
    // the soldiers show their head icons (the demo draws each as a 16 x 16 box filled with
    // (231, 162, 41)), two of them up and in view at tick 155. Raining, the weather is on: the
    // harbour's drops and their splashes are in both pictures.
    const struct {
        const char* que;
        std::vector<std::string> antes;
        const char* ticks;
        size_t pixelesIcono;
        bool lluvia;
    } corridas[] = {{"seen and shot at", {}, "155", 2 * 14 * 14, false},
                    {"unseen", {"-Invisible"}, "200", 0, false},
                    {"raining", {"-Invisible"}, "200", 0, true}};
    const std::string cfg = dir / "OUTPUT/KSTV2.CFG", opciones = LeeFichero(cfg);
    const size_t sinEfectos = opciones.find("EFECTOS_ATMOSFERICOS 0");
    ASSERT_NE(sinEfectos, std::string::npos);
    std::string opcionesLluvia = opciones;
    opcionesLluvia.replace(sinEfectos, 22, "EFECTOS_ATMOSFERICOS 1");
    // After the loop the unseen and the raining games' saves, the ones the damaged copies below
    // start from, and the unseen picture, which the raining one differs from.
    std::string a, lluviosa, seca;
    for (const auto& c : corridas) {
        SCOPED_TRACE(c.que);
        ASSERT_TRUE(EscribeFichero(cfg, c.lluvia ? opcionesLluvia : opciones));
        auto con = [&c](std::vector<std::string> args) {
            args.insert(args.begin(), c.antes.begin(), c.antes.end());
            return args;
        };
        ResultadoProceso r = EjecutaProceso(
            KSTV_BINARIO, con({"-Warp", "ANDEN", "-Ticks", c.ticks, "-GrabaPartida", "a.sav", "-Captura", "ref.bmp"}),
            dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        r = EjecutaProceso(
            KSTV_BINARIO, con({"-CargaPartida", "a.sav", "-Ticks", "0", "-GrabaPartida", "b.sav", "-Captura", "b.bmp"}),
            dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string guardada = LeeFichero(dir / "a.sav"), b = LeeFichero(dir / "b.sav");
        (c.lluvia ? lluviosa : a) = guardada;
        ASSERT_GT(guardada.size(), kPosVueltas + 4);
        EXPECT_EQ(guardada.substr(0, 4), "SAVT");
        EXPECT_TRUE(guardada == b) << "sizes " << guardada.size() << " and " << b.size()
                                   << ", first difference at byte "
                                   << (std::mismatch(guardada.begin(), guardada.end(), b.begin(), b.end()).first -
                                       guardada.begin());
        const uint32_t librerias = Le32(guardada, kPosCuentaGrl);
        ASSERT_LT(librerias, 16u);
        ASSERT_GT(guardada.size(), kPosVueltas + 256 * librerias + 4);
        EXPECT_EQ(Le32(guardada, kPosVueltas + 256 * librerias), uint32_t(std::stoul(c.ticks)));

        // The picture of the last frame: a 640 x 480 bottom-up BMP of 24 bits.
        const std::string bmp = LeeFichero(dir / "ref.bmp");
        ASSERT_GE(bmp.size(), 54u + 640u * 480u * 3u);
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        EXPECT_GE(bmp.size(), Le32(bmp, 10) + 640u * 480u * 3u);
        EXPECT_EQ(Le32(bmp, 18), 640u);
        EXPECT_EQ(Le32(bmp, 22), 480u);
        EXPECT_EQ(uint8_t(bmp[28]), 24);
        if (c.pixelesIcono == 0)
            EXPECT_EQ(PixelesDeColor(bmp, 231, 162, 41), 0u);
        else
            EXPECT_GE(PixelesDeColor(bmp, 231, 162, 41), c.pixelesIcono);
        // The loaded game shows what the saved one showed, pixel for pixel: characters, quays,
        // pointer-less view, the basin's ripples (x 0-139 from row 320 down), the quay's outflow
        // (its emitter stands at (200, 146) of this view), the shower's spray (at (80, 98), running
        // while its scenario is shown), the squad's heads in the face row (COMANDO's at x 48-95 and
        // ESPIA's at x 96-143, rows 0-63, each on the frame of its sequence the saved game stood
        // on) and, when seen, the soldiers' head icons, the shots' bursts and the life bars.
        const std::string cargada = LeeFichero(dir / "b.bmp");
        ASSERT_EQ(cargada.size(), bmp.size());
        constexpr size_t kFila = 640 * 3;
        const size_t datos = Le32(bmp, 10);
        ASSERT_EQ(Le32(cargada, 10), datos);
        size_t distintos = 0, primero = 0;
        for (size_t i = datos; i < datos + 480 * kFila; i++)
            if (bmp[i] != cargada[i] && distintos++ == 0) primero = i - datos;
        EXPECT_EQ(distintos, 0u) << "first at x " << primero % kFila / 3 << ", y " << 479 - primero / kFila;
        if (!c.lluvia) {
            seca = bmp;
            continue;
        }
        // The drops and their splashes are drawn: the same game without the weather looks otherwise.
        EXPECT_GE(PixelesDistintos(seca, bmp).size(), 2000u);
    }
    ResultadoProceso r;

    // A cut save, or one whose particles, faces or selected face do not fit what the mission makes
    // again, is refused, naming the file, and the run leaves with 1 at once. The particles' part
    // holds after its tag and length the generator's seeded byte and two words, the map emitters'
    // presence byte and their count; the faces' part their count (COMANDO's and ESPIA's); the
    // bursts' part the projectile count.
    const size_t part = a.rfind("PART"), cara = a.rfind("CARA"), rafa = a.rfind("RAFA"), sel = a.rfind("CSEL");
    ASSERT_NE(part, std::string::npos);
    // The selected face's part: the face state's 14 words, then the window count (one).
    ASSERT_NE(sel, std::string::npos);
    ASSERT_LE(sel + 8 + 60, a.size());
    ASSERT_EQ(Le32(a, sel + 8 + 56), 1u);
    ASSERT_NE(cara, std::string::npos);
    ASSERT_NE(rafa, std::string::npos);
    ASSERT_LT(part, cara);
    ASSERT_LT(rafa, cara);
    ASSERT_LE(cara + 8 + Le32(a, cara + 4), a.size());
    ASSERT_EQ(a[part + 8], 1);
    ASSERT_EQ(a[part + 17], 1);
    ASSERT_EQ(Le32(a, cara + 8), 2u);
    auto con = [&a](size_t pos, char valor) {
        std::string mala = a;
        mala[pos] = valor;
        return mala;
    };
    // The weather's part: the scenario count, then per scenario its view count and per view its
    // weather byte and state, then the splash count last. The raining harbour (scenario 0) has
    // views with rain, the first one prepared.
    const size_t clima = a.rfind("CLIM"), nublado = lluviosa.rfind("CLIM");
    ASSERT_NE(clima, std::string::npos);
    ASSERT_NE(nublado, std::string::npos);
    const size_t finClima = clima + 8 + Le32(a, clima + 4);
    ASSERT_LE(finClima, a.size());
    ASSERT_EQ(Le32(a, finClima - 4), 0u);
    ASSERT_GT(Le32(lluviosa, nublado + 12), 0u);
    ASSERT_EQ(lluviosa[nublado + 16], 1);
    ASSERT_EQ(lluviosa[nublado + 17], 1);
    auto conNubes = [&lluviosa](size_t pos, char valor) {
        std::string mala = lluviosa;
        mala[pos] = valor;
        return mala;
    };
    const struct {
        const char* que;
        std::string datos;
    } casos[] = {
        {"cut", a.substr(0, a.size() / 2)},
        {"emitters said absent", con(part + 17, 0)},
        {"another emitter count", con(part + 18, 9)},
        {"another face count", con(cara + 8, 3)},
        {"another selected face count", con(sel + 8 + 56, 2)},
        {"a selected face state word below -1", con(sel + 8 + 3, char(0x80))},
        {"another projectile count", con(rafa + 8, 9)},
        {"another scenario count in the weather", con(clima + 8, 9)},
        {"more splashes than are kept", con(finClima - 4, 65)},
        {"snow where it rains", conNubes(nublado + 16, 2)},
        {"a rain's prepared byte above 1", conNubes(nublado + 17, 2)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        ASSERT_TRUE(EscribeFichero(dir / "mala.sav", c.datos));
        r = EjecutaProceso(KSTV_BINARIO, {"-CargaPartida", "mala.sav", "-Ticks", "0", "-GrabaPartida", "c.sav"},
                           dir.Ruta(), entorno, 0, 15, 300);
        EXPECT_EQ(r.codigo, 1) << r.salida;
        EXPECT_NE(r.salida.find("mala.sav"), std::string::npos) << r.salida;
        EXPECT_FALSE(std::filesystem::exists(dir / "c.sav"));
    }
}

// Played without -Invisible the soldiers shoot the squad before tick 200: the projectiles' bursts
// burn where the shots land and the faces' life bars drop. Loaded, the game shows both as the
// saved one did: every pixel the bursts' part changes is the saved picture's, and so is the face
// row (the picture's 64 bottom rows).
TEST(EjecucionDesarrollo, CargadaMuestraLasRafagasYLasVidas) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Warp", "ANDEN", "-Ticks", "200", "-GrabaPartida", "a.sav", "-Captura", "a.bmp"},
                       dir.Ruta(), entorno, 0, 15, 300);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string a = LeeFichero(dir / "a.sav");
    const size_t rafa = a.rfind("RAFA");
    ASSERT_NE(rafa, std::string::npos);
    ASSERT_GT(Le32(a, rafa + 8), 0u) << "no projectile in flight at tick 200";
    // The same save without its bursts: the tag is one the load passes over.
    std::string sin = a;
    sin.replace(rafa, 4, "XXXX");
    ASSERT_TRUE(EscribeFichero(dir / "sin.sav", sin));
    for (const char* c : {"a.sav b.bmp", "sin.sav c.bmp"}) {
        std::istringstream w(c);
        std::string sav, bmp;
        w >> sav >> bmp;
        r = EjecutaProceso(KSTV_BINARIO, {"-CargaPartida", sav, "-Ticks", "0", "-Captura", bmp}, dir.Ruta(), entorno, 0,
                           15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
    }
    const std::string guardada = LeeFichero(dir / "a.bmp"), cargada = LeeFichero(dir / "b.bmp"),
                      sinRafagas = LeeFichero(dir / "c.bmp");
    ASSERT_GE(guardada.size(), 54u + 640u * 480u * 3u);
    ASSERT_EQ(cargada.size(), guardada.size());
    ASSERT_EQ(sinRafagas.size(), guardada.size());
    const std::vector<size_t> rafagas = PixelesDistintos(cargada, sinRafagas);
    EXPECT_GE(rafagas.size(), 100u);
    size_t ajenos = 0;
    const size_t datos = Le32(guardada, 10);
    for (size_t i : rafagas)
        if (cargada.compare(datos + i, 3, guardada, datos + i, 3) != 0) ajenos++;
    EXPECT_EQ(ajenos, 0u) << "of " << rafagas.size() << " burst pixels";
    constexpr size_t kFila = 640 * 3;
    size_t filaCaras = 0;
    for (size_t i : PixelesDistintos(guardada, cargada))
        if (i / kFila < 64) filaCaras++;
    EXPECT_EQ(filaCaras, 0u);
}

// The same run, each in a fresh copy of one installed demo: a player's options written by an
// earlier run (the last camera of each mission) would change what the next one starts from.
class MismaEjecucion : public testing::Test {
protected:
    void SetUp() override {
        std::map<std::string, std::string> entorno;
        ASSERT_TRUE(PreparaJuego(instalado, entorno));
    }

    // Runs the game in "dir" (a fresh copy of the demo when "copia") and returns the save it wrote.
    std::string Graba(const DirTemporal& dir, std::vector<std::string> args, bool copia = true) {
        if (copia) std::filesystem::copy(instalado.Ruta(), dir.Ruta(), std::filesystem::copy_options::recursive);
        args.insert(args.end(), {"-GrabaPartida", "p.sav"});
        const ResultadoProceso r = EjecutaProceso(KSTV_BINARIO, args, dir.Ruta(), EntornoJuego(dir), 0, 15, 300);
        EXPECT_EQ(r.codigo, 0) << r.salida;
        return LeeFichero(dir / "p.sav");
    }

    static std::string PrimeraDiferencia(const std::string& a, const std::string& b) {
        const size_t i = size_t(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
               ", first difference at byte " + std::to_string(i);
    }

    DirTemporal instalado;
};

// The world's part of a save: from the end of the header (the module byte, the world's presence
// byte and its "MUND" mark) to the interface's part (its loaded byte and its "SUPR" mark). Empty
// when the marks are not where they belong.
std::string ParteMundo(const std::string& d) {
    const size_t mund = d.find("MUND");
    if (mund == std::string::npos || mund < 2 || d[mund - 2] != 1 || d[mund - 1] != 1) return std::string();
    const size_t supr = d.find("SUPR", mund);
    if (supr == std::string::npos || d[supr - 1] != 1) return std::string();
    return d.substr(mund - 2, supr - 1 - (mund - 2));
}

TEST_F(MismaEjecucion, DosEjecucionesIgualesGrabanLosMismosBytes) {
    DirTemporal uno, dos;
    const std::string a = Graba(uno, {"-Warp", "PUERTO", "-Ticks", "300"});
    const std::string b = Graba(dos, {"-Warp", "PUERTO", "-Ticks", "300"});
    ASSERT_GT(a.size(), kPosVueltas + 4);
    EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);
}

TEST_F(MismaEjecucion, SinDibujarElMundoGrabaLosMismosBytes) {
    DirTemporal dibujada, sinDibujo;
    const std::string a = ParteMundo(Graba(dibujada, {"-Warp", "PUERTO", "-Ticks", "300", "-DibujaCadaFrame"}));
    const std::string b = ParteMundo(Graba(sinDibujo, {"-Warp", "PUERTO", "-Ticks", "300", "-NoDraw"}));
    ASSERT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);
}

// The whole save, its tagged parts included: the animators' start bits ("ANIM") and the water's
// ripples ("AGUA") step with the ticks, not with the frames drawn, the frame drawn before the
// first tick included. Each run starts from a fresh copy of the options file.
TEST_F(MismaEjecucion, DibujadaOSinDibujoGrabaLaMismaPartida) {
    for (const char* ticks : {"0", "200"}) {
        SCOPED_TRACE(ticks);
        DirTemporal dibujada, sinDibujo;
        const std::string a = Graba(dibujada, {"-Warp", "PUERTO", "-Ticks", ticks, "-DibujaCadaFrame"});
        const std::string b = Graba(sinDibujo, {"-Warp", "PUERTO", "-Ticks", ticks, "-NoDraw"});
        ASSERT_GT(a.size(), kPosVueltas + 4);
        EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);
        // Both parts are there, the water's with the basin's surfaces.
        const size_t anim = a.rfind("ANIM"), agua = a.rfind("AGUA");
        ASSERT_NE(anim, std::string::npos);
        ASSERT_NE(agua, std::string::npos);
        EXPECT_GE(Le32(a, anim + 4), 4u);
        EXPECT_GT(Le32(a, agua + 4), 1000u);
    }
}

// With the weather on, the rain's sound and the mission's music start with the ticks, not with the
// frames drawn: a run that writes its picture and one that draws nothing save the same game, the
// sound manager's loop and stream numbers included.
TEST_F(MismaEjecucion, ConLluviaDibujadaOSinDibujoGrabaLaMismaPartida) {
    const std::string opciones = LeeFichero(instalado / "OUTPUT/KSTV2.CFG");
    const size_t sinEfectos = opciones.find("EFECTOS_ATMOSFERICOS 0");
    ASSERT_NE(sinEfectos, std::string::npos);
    std::string lluvia = opciones;
    lluvia.replace(sinEfectos, 22, "EFECTOS_ATMOSFERICOS 1");
    for (const char* ticks : {"1", "200"}) {
        SCOPED_TRACE(ticks);
        DirTemporal dibujada, sinDibujo, sinLluvia;
        for (const DirTemporal* d : {&dibujada, &sinDibujo, &sinLluvia}) {
            std::filesystem::copy(instalado.Ruta(), d->Ruta(), std::filesystem::copy_options::recursive);
            if (d != &sinLluvia) {
                ASSERT_TRUE(EscribeFichero(*d / "OUTPUT/KSTV2.CFG", lluvia));
            }
        }
        const std::vector<std::string> args = {"-Invisible", "-Warp", "PUERTO", "-Ticks", ticks};
        std::vector<std::string> conFoto = args, nada = args;
        conFoto.insert(conFoto.end(), {"-Captura", "c.bmp"});
        nada.push_back("-NoDraw");
        const std::string a = Graba(dibujada, conFoto, false), b = Graba(sinDibujo, nada, false);
        ASSERT_GT(a.size(), kPosVueltas + 4);
        EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);
        // The rain's loop is the sound manager's: without the weather the next loop number is lower.
        // The two numbers stand before the manager's "GEST" mark, the loop's first.
        const std::string c = Graba(sinLluvia, nada, false);
        const size_t gest = a.find("GEST"), gestSeca = c.find("GEST");
        ASSERT_NE(gest, std::string::npos);
        ASSERT_NE(gestSeca, std::string::npos);
        ASSERT_GE(gest, 8u);
        ASSERT_GE(gestSeca, 8u);
        EXPECT_EQ(Le32(a, gest - 8), Le32(c, gestSeca - 8) + 1);
        EXPECT_EQ(Le32(a, gest - 4), Le32(c, gestSeca - 4));
    }
}

// A drawn frame keeps the main viewer's camera in the options as the mission's last camera, and the
// next run of the mission starts its viewers from it; a run that draws nothing leaves the options as
// they were. After earlier runs have left the profiles, two runs that start from the same options,
// the demo's or those with the last camera, save the same game whether they draw or not.
TEST_F(MismaEjecucion, LaUltimaCamaraDeLaMisionLlegaPorLasOpciones) {
    const std::string demo = LeeFichero(instalado / "OUTPUT/KSTV2.CFG");
    DirTemporal previa;
    const std::string fresca = Graba(previa, {"-Warp", "PUERTO", "-Ticks", "200", "-NoDraw"});
    ASSERT_GT(fresca.size(), kPosVueltas + 4);
    EXPECT_EQ(LeeFichero(previa / "OUTPUT/KSTV2.CFG"), demo);
    Graba(previa, {"-Warp", "PUERTO", "-Ticks", "200", "-Captura", "c.bmp"}, false);
    const std::string ultima = LeeFichero(previa / "OUTPUT/KSTV2.CFG");
    EXPECT_NE(ultima.find(".MIS PUERTO"), std::string::npos) << ultima;
    ASSERT_TRUE(std::filesystem::exists(previa / "OUTPUT/PERFILES.DAT"));
    for (const std::string* opciones : {&demo, &ultima}) {
        SCOPED_TRACE(opciones == &demo ? "demo's options" : "last camera");
        DirTemporal dibujada, sinDibujo;
        for (const DirTemporal* d : {&dibujada, &sinDibujo}) {
            std::filesystem::copy(previa.Ruta(), d->Ruta(), std::filesystem::copy_options::recursive);
            ASSERT_TRUE(EscribeFichero(*d / "OUTPUT/KSTV2.CFG", *opciones));
        }
        const std::string a = Graba(dibujada, {"-Warp", "PUERTO", "-Ticks", "200", "-Captura", "c.bmp"}, false);
        const std::string b = Graba(sinDibujo, {"-Warp", "PUERTO", "-Ticks", "200", "-NoDraw"}, false);
        EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);
        // With the last camera the viewers start from it; with the demo's options the save is the
        // first run's, made before there were any profiles.
        EXPECT_EQ(a == fresca, opciones == &demo) << PrimeraDiferencia(a, fresca);
    }
}

// A run of ticks draws only the frames its picture needs: that picture is, pixel for pixel, the one
// a run drawing every frame writes, and the saves are the same. The rain, its splashes and the
// lighthouse's frames (50 ticks unseen by the soldiers); their shots and the bursts (200 ticks);
// the failed mission's end screen (the run ends at tick 290); COMANDO clicked and walked, his face
// playing in the selected face's window; SOLDADO1's view cone.
TEST_F(MismaEjecucion, LaCapturaDibujadaUnaVezEsLaDeCadaFrame) {
    ASSERT_TRUE(
        EscribeFichero(instalado / "e.txt", "TICK 5\nRATON 650 150 30\nIZQ\nTICK 20\nRATON 730 150 0\nTICK 25\nIZQ\n"));
    ASSERT_TRUE(EscribeFichero(instalado / "v.txt", "1 VISTA SOLDADO1\n"));
    const std::vector<std::string> casos[] = {
        {"-Invisible", "-Warp", "PUERTO", "-Ticks", "50"},
        {"-Warp", "PUERTO", "-Ticks", "200"},
        {"-Warp", "PUERTO", "-Ticks", "2000"},
        {"-Invisible", "-Warp", "PUERTO", "-Ticks", "137", "-Entrada", "e.txt"},
        {"-Warp", "PUERTO", "-Ticks", "200", "-Pasos", "v.txt"},
    };
    constexpr size_t kFila = 640 * 3;
    for (const std::vector<std::string>& caso : casos) {
        std::string nombre;
        for (const std::string& a : caso) nombre += a + " ";
        SCOPED_TRACE(nombre);
        std::vector<std::string> una = caso;
        una.insert(una.end(), {"-Captura", "c.bmp"});
        std::vector<std::string> cada = una;
        cada.push_back("-DibujaCadaFrame");
        DirTemporal dirUna, dirCada;
        const std::string a = Graba(dirUna, una), b = Graba(dirCada, cada);
        ASSERT_GT(a.size(), kPosVueltas + 4);
        EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);
        const std::string fotoUna = LeeFichero(dirUna / "c.bmp"), fotoCada = LeeFichero(dirCada / "c.bmp");
        ASSERT_GE(fotoUna.size(), 54u + 640u * 480u * 3u);
        ASSERT_EQ(fotoCada.size(), fotoUna.size());
        const std::vector<size_t> distintos = PixelesDistintos(fotoUna, fotoCada);
        EXPECT_TRUE(distintos.empty()) << distintos.size() << " pixels differ, the first at x "
                                       << distintos[0] % kFila / 3 << ", y " << 479 - distintos[0] / kFila;
    }
}

TEST_F(MismaEjecucion, GrabarCargarYSeguirEsComoNoParar) {
    DirTemporal seguida, partida;
    const std::string a = Graba(seguida, {"-Warp", "PUERTO", "-Ticks", "300"});
    const std::string mitad = Graba(partida, {"-Warp", "PUERTO", "-Ticks", "150"});
    ASSERT_TRUE(EscribeFichero(partida / "mitad.sav", mitad));
    const std::string b = Graba(partida, {"-CargaPartida", "mitad.sav", "-Ticks", "150"}, false);
    ASSERT_GT(a.size(), kPosVueltas + 4);
    EXPECT_FALSE(a == mitad);
    EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);
}

// The shower's drops and the quay's outflow come back with a save: loaded and run on 20 ticks,
// the game saves what the unbroken run does, the effects' random numbers included (the shower
// steps on the loaded game's first tick as on the unbroken one's).
TEST_F(MismaEjecucion, LasParticulasSiguenTrasCargar) {
    DirTemporal seguida, partida;
    const std::string a = Graba(seguida, {"-Warp", "PUERTO", "-Ticks", "170"});
    const std::string mitad = Graba(partida, {"-Warp", "PUERTO", "-Ticks", "150"});
    ASSERT_TRUE(EscribeFichero(partida / "mitad.sav", mitad));
    const std::string b = Graba(partida, {"-CargaPartida", "mitad.sav", "-Ticks", "20"}, false);
    ASSERT_GT(a.size(), kPosVueltas + 4);
    EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);

    // The part holds the live particles, not only their counts. After its tag and length: the
    // generator's seeded byte and two words, the map emitters' presence byte and their count.
    const size_t part = mitad.rfind("PART");
    ASSERT_NE(part, std::string::npos);
    ASSERT_LE(part + 8 + Le32(mitad, part + 4), mitad.size());
    EXPECT_GT(Le32(mitad, part + 4), 4096u);
}

// A save made on tick 0 is made in the game screen, its viewers laid out: loaded and saved again,
// it gives the same bytes.
TEST_F(MismaEjecucion, GrabadaEnElTickCeroCargaYGrabaIgual) {
    DirTemporal dir;
    const std::string a = Graba(dir, {"-Warp", "PUERTO", "-Ticks", "0", "-NoDraw"});
    ASSERT_TRUE(EscribeFichero(dir / "cero.sav", a));
    const std::string b = Graba(dir, {"-CargaPartida", "cero.sav", "-Ticks", "0", "-NoDraw"}, false);
    ASSERT_GT(a.size(), kPosVueltas + 4);
    EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);
}

// A save made on tick 0, before the first tick has advanced anything, loaded and run on goes as
// the run that never stopped: the animations started at the mission's load wait for their first
// tick as they did, and the dog food's smell, made that tick, stays its own.
TEST_F(MismaEjecucion, GrabadaEnElTickCeroYSeguidaEsComoNoParar) {
    DirTemporal seguida, partida;
    const std::string a = Graba(seguida, {"-Warp", "PUERTO", "-Ticks", "150"});
    const std::string cero = Graba(partida, {"-Warp", "PUERTO", "-Ticks", "0"});
    ASSERT_TRUE(EscribeFichero(partida / "cero.sav", cero));
    const std::string b = Graba(partida, {"-CargaPartida", "cero.sav", "-Ticks", "150"}, false);
    ASSERT_GT(a.size(), kPosVueltas + 4);
    EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);

    // The tick-0 save holds started animators: its "ANIM" part has bytes with bit 0 set.
    const size_t anim = cero.rfind("ANIM");
    ASSERT_NE(anim, std::string::npos);
    const uint32_t n = Le32(cero, anim + 4);
    ASSERT_LE(anim + 8 + n, cero.size());
    ASSERT_GE(n, 4u);
    const uint32_t bichos = Le32(cero, anim + 8);
    ASSERT_LE(4 + bichos, n);
    const std::string bits = cero.substr(anim + 12, bichos);
    EXPECT_TRUE(std::any_of(bits.begin(), bits.end(), [](char c) { return (c & 1) != 0; }));
}

// Saved on any tick, loaded and run on to the same tick, the game saves what the unbroken run does,
// seen by the soldiers or not, in the rain: the effects the restore makes again take no numbers of
// their own, and the splashes that land after the load carry the number the unbroken run gives them.
// Every run starts from the same options.
TEST_F(MismaEjecucion, GrabadaEnCualquierTickYSeguidaEsComoNoParar) {
    std::string opciones = LeeFichero(instalado / "OUTPUT/KSTV2.CFG");
    const size_t sinEfectos = opciones.find("EFECTOS_ATMOSFERICOS 0");
    ASSERT_NE(sinEfectos, std::string::npos);
    opciones.replace(sinEfectos, 22, "EFECTOS_ATMOSFERICOS 1");
    constexpr int kTicks = 300;
    for (const bool invisible : {false, true}) {
        SCOPED_TRACE(invisible ? "invisible" : "seen");
        const auto con = [invisible](std::vector<std::string> args) {
            if (invisible) args.insert(args.begin(), "-Invisible");
            return args;
        };
        const auto nuevo = [&](const DirTemporal& d) {
            std::filesystem::copy(instalado.Ruta(), d.Ruta(), std::filesystem::copy_options::recursive);
            return EscribeFichero(d / "OUTPUT/KSTV2.CFG", opciones);
        };
        DirTemporal seguida;
        ASSERT_TRUE(nuevo(seguida));
        const std::string c = Graba(seguida, con({"-Warp", "PUERTO", "-Ticks", std::to_string(kTicks)}), false);
        ASSERT_GT(c.size(), kPosVueltas + 4);
        // The splashes are there to be compared.
        const size_t clima = c.rfind("CLIM");
        ASSERT_NE(clima, std::string::npos);
        ASSERT_NE(c.find("GOTA.AN2", clima), std::string::npos);
        for (const int n : {0, 1, 50, 150}) {
            SCOPED_TRACE("saved at tick " + std::to_string(n));
            DirTemporal partida;
            ASSERT_TRUE(nuevo(partida));
            const std::string a = Graba(partida, con({"-Warp", "PUERTO", "-Ticks", std::to_string(n)}), false);
            ASSERT_TRUE(EscribeFichero(partida / "a.sav", a));
            ASSERT_TRUE(EscribeFichero(partida / "OUTPUT/KSTV2.CFG", opciones));
            const std::string b =
                Graba(partida, con({"-CargaPartida", "a.sav", "-Ticks", std::to_string(kTicks - n)}), false);
            EXPECT_TRUE(b == c) << PrimeraDiferencia(c, b);
        }
    }
}

// The animators' running transitions in a save's "MEZC" part: per animator a byte, 1 with a
// model, and then 38 bytes whose second word is the mode (bit 0 a transition).
size_t TransicionesGuardadas(const std::string& d) {
    const size_t mezc = d.rfind("MEZC");
    if (mezc == std::string::npos || mezc + 8 > d.size()) return 0;
    const size_t fin = std::min(d.size(), mezc + 8 + Le32(d, mezc + 4));
    size_t i = mezc + 8, n = 0;
    for (int lista = 0; lista < 2 && i + 4 <= fin; lista++) {
        const uint32_t cuenta = Le32(d, i);
        i += 4;
        for (uint32_t k = 0; k < cuenta && i < fin; k++) {
            if (d[i++] == 0) continue;
            if (i + 38 > fin) return n;
            if (Le32(d, i + 4) & 1) n++;
            i += 38;
        }
    }
    return n;
}

// Saved at any tick and loaded, the game shows the same picture and saves the same bytes: the
// characters caught in the middle of a change of animation, which blends the old pose into the
// new over a few ticks, keep their blend, and COMANDO, clicked at tick 5 and walked from tick 25,
// shows his face in the selected face's window on the frame the saved game stood on, over his
// panel's page, which shows what he carries. The pointer is not the game's: the load is given it
// where the saved run left it.
TEST_F(MismaEjecucion, CargadaEnCualquierTickSeVeIgual) {
    ASSERT_TRUE(
        EscribeFichero(instalado / "e.txt", "TICK 5\nRATON 650 150 30\nIZQ\nTICK 20\nRATON 730 150 0\nTICK 25\nIZQ\n"));
    ASSERT_TRUE(EscribeFichero(instalado / "m.txt", "RATON 730 150 0\n"));
    const struct {
        const char* ticks;
        bool invisible;
        bool seleccion;
    } casos[] = {{"50", true, false},   {"156", false, false}, {"158", false, false}, {"260", false, false},
                 {"272", false, false}, {"31", true, true},    {"77", true, true},    {"138", true, true}};
    constexpr size_t kFila = 640 * 3;
    size_t conTransicion = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ticks) + (c.invisible ? " unseen" : " seen") + (c.seleccion ? " selected" : ""));
        DirTemporal dir;
        // The developer's switch is the run's, not the game's: the load is given it again.
        auto con = [&c](std::vector<std::string> args) {
            if (c.invisible) args.insert(args.begin(), "-Invisible");
            return args;
        };
        std::vector<std::string> graba = con({"-Warp", "PUERTO", "-Ticks", c.ticks, "-Captura", "a.bmp"});
        if (c.seleccion) graba.insert(graba.end(), {"-Entrada", "e.txt"});
        const std::string a = Graba(dir, graba);
        ASSERT_GT(a.size(), kPosVueltas + 4);
        ASSERT_TRUE(EscribeFichero(dir / "a.sav", a));
        std::vector<std::string> carga = con({"-CargaPartida", "a.sav", "-Ticks", "0", "-Captura", "b.bmp"});
        if (c.seleccion) carga.insert(carga.end(), {"-Entrada", "m.txt"});
        const std::string b = Graba(dir, carga, false);
        EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);
        if (c.seleccion) {
            // The selected face plays: after the face state's 14 words and the window count, its
            // player holds a current request past its first frame.
            const size_t sel = a.rfind("CSEL");
            ASSERT_NE(sel, std::string::npos);
            ASSERT_LE(sel + 8 + 56 + 4 + 1 + 16, a.size());
            EXPECT_EQ(Le32(a, sel + 8 + 56), 1u);
            ASSERT_EQ(a[sel + 8 + 60], 1);
            EXPECT_GT(Le32(a, sel + 8 + 61 + 12), 0u);
        }
        const std::string fotoA = LeeFichero(dir / "a.bmp"), fotoB = LeeFichero(dir / "b.bmp");
        ASSERT_GE(fotoA.size(), 54u + 640u * 480u * 3u);
        ASSERT_EQ(fotoB.size(), fotoA.size());
        const std::vector<size_t> distintos = PixelesDistintos(fotoA, fotoB);
        EXPECT_TRUE(distintos.empty()) << distintos.size() << " pixels differ, the first at x "
                                       << distintos[0] % kFila / 3 << ", y " << 479 - distintos[0] / kFila;
        conTransicion += TransicionesGuardadas(a);
    }
    // Some of these saves were made during a transition.
    EXPECT_GT(conTransicion, 0u);
}

// COMANDO selected and walking: loaded and run on, the game saves what the unbroken run does, his
// face included (the loaded face is asked nothing it was not asked before the save).
TEST_F(MismaEjecucion, LaCaraSeleccionadaSigueTrasCargar) {
    ASSERT_TRUE(
        EscribeFichero(instalado / "e.txt", "TICK 5\nRATON 650 150 30\nIZQ\nTICK 20\nRATON 730 150 0\nTICK 25\nIZQ\n"));
    DirTemporal seguida, partida;
    const std::string a = Graba(seguida, {"-Invisible", "-Warp", "PUERTO", "-Ticks", "120", "-Entrada", "e.txt"});
    const std::string mitad = Graba(partida, {"-Invisible", "-Warp", "PUERTO", "-Ticks", "60", "-Entrada", "e.txt"});
    ASSERT_TRUE(EscribeFichero(partida / "mitad.sav", mitad));
    const std::string b = Graba(partida, {"-Invisible", "-CargaPartida", "mitad.sav", "-Ticks", "60"}, false);
    ASSERT_GT(a.size(), kPosVueltas + 4);
    EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);
}

// The last tagged part of a save: its tag, and its bytes after the 32-bit length. Empty when the
// block does not end with a part of that tag.
std::string UltimaParte(const std::string& d, const char* etiqueta) {
    const size_t i = d.rfind(etiqueta);
    if (i == std::string::npos || i + 8 > d.size() || i + 8 + Le32(d, i + 4) != d.size()) return std::string();
    return d.substr(i + 8);
}

// Played seen, the patrol kills COMANDO at about tick 290 and the mission fails. A save
// made on the failure screen holds the failure and its text: loaded, it shows the same screen
// (not the world) and saves the same bytes, and however many ticks the loaded run is given the
// world does not go on. A save before the failure holds none; a failure text longer than its part
// is refused.
TEST_F(MismaEjecucion, FracasadaCargaEnLaPantallaDelFracaso) {
    DirTemporal dir, antes, mundo;
    EXPECT_EQ(UltimaParte(Graba(antes, {"-Warp", "ANDEN", "-Ticks", "200", "-NoDraw"}), "TICK").size(), 4u);
    const std::string a = Graba(dir, {"-Warp", "ANDEN", "-Ticks", "2000", "-Captura", "a.bmp"});
    const std::string fracaso = UltimaParte(a, "FRAC");
    ASSERT_GT(fracaso.size(), 4u);
    EXPECT_EQ(Le32(fracaso, 0), fracaso.size() - 4);
    std::string it03;
    std::istringstream cadenas(LeeFichero(dir / "DATA/STR/GLOBAL.STR"));
    for (std::string l; std::getline(cadenas, l);)
        if (l.rfind("IT03 ", 0) == 0) it03 = l.substr(5);
    while (!it03.empty() && (it03.back() == '\r' || it03.back() == ' ')) it03.pop_back();
    EXPECT_EQ(fracaso.substr(4), it03);

    ASSERT_TRUE(EscribeFichero(dir / "a.sav", a));
    const std::string b = Graba(dir, {"-CargaPartida", "a.sav", "-Ticks", "0", "-Captura", "b.bmp"}, false);
    EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);
    const std::string fotoA = LeeFichero(dir / "a.bmp"), fotoB = LeeFichero(dir / "b.bmp");
    ASSERT_GE(fotoA.size(), 54u + 640u * 480u * 3u);
    ASSERT_EQ(fotoB.size(), fotoA.size());
    EXPECT_TRUE(PixelesDistintos(fotoA, fotoB).empty());
    // The world's picture at the failure's tick is not the screen's.
    Graba(mundo, {"-Warp", "ANDEN", "-Ticks", "250", "-Captura", "m.bmp"});
    EXPECT_GT(PixelesDistintos(fotoA, LeeFichero(mundo / "m.bmp")).size(), 10000u);

    const std::string c =
        Graba(dir, {"-CargaPartida", "a.sav", "-Ticks", "300", "-NoDraw", "-TrazaMision", "t.txt"}, false);
    EXPECT_TRUE(a == c) << PrimeraDiferencia(a, c);
    const std::string traza = LeeFichero(dir / "t.txt");
    // The table's text is Latin-1 ("ca\xEDdo"); the trace holds it as UTF-8.
    const std::string it03Utf8 = Latin1AUtf8(it03);
    ASSERT_NE(it03Utf8, it03) << "the text has an accented letter";
    EXPECT_NE(traza.find(" FIN 0 " + it03Utf8), std::string::npos) << traza;

    std::string mala = a;
    const size_t frac = a.rfind("FRAC");
    mala[frac + 9] = 1; // a text length of 256 more bytes than the part holds
    ASSERT_TRUE(EscribeFichero(dir / "mala.sav", mala));
    const ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-CargaPartida", "mala.sav", "-Ticks", "0", "-GrabaPartida", "d.sav"}, dir.Ruta(),
                       EntornoJuego(dir), 0, 15, 300);
    EXPECT_EQ(r.codigo, 1) << r.salida;
    EXPECT_NE(r.salida.find("mala.sav"), std::string::npos) << r.salida;
    EXPECT_FALSE(std::filesystem::exists(dir / "d.sav"));
}

// Saved while COMMANDO's selection highlight climbs over him and loaded, the game saves the same
// bytes and shows the same picture: the load steps no highlight.
TEST_F(MismaEjecucion, CargadaConUnResaltadoEnCursoSeVeIgual) {
    ASSERT_TRUE(EscribeFichero(instalado / "e.txt", "TICK 5\nRATON 650 150 30\nIZQ\n"));
    DirTemporal dir;
    const std::string a = Graba(dir, {"-Warp", "PUERTO", "-Ticks", "15", "-Entrada", "e.txt", "-Captura", "a.bmp"});
    // A steady flash runs in the save: presence and created bytes, kind 1, mode 0, not stopping,
    // value 0, and the steady highlight's colour.
    const std::string enCurso("\x01\x01\0\0\0\x01\0\0\0\0\0\0\0\0\0\xf8\xb8\0", 18);
    EXPECT_NE(a.find(enCurso), std::string::npos);
    ASSERT_TRUE(EscribeFichero(dir / "a.sav", a));
    const std::string b = Graba(dir, {"-CargaPartida", "a.sav", "-Ticks", "0", "-Captura", "b.bmp"}, false);
    EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);
    // In the world's view (the top 320 rows) only the pointer, left over him by the run that
    // clicked, differs: the highlight around him is drawn at the same step.
    const std::string fotoA = LeeFichero(dir / "a.bmp"), fotoB = LeeFichero(dir / "b.bmp");
    ASSERT_GE(fotoA.size(), 54u + 640u * 480u * 3u);
    ASSERT_EQ(fotoB.size(), fotoA.size());
    constexpr size_t kFila = 640 * 3;
    size_t x0 = 640, x1 = 0, y0 = 480, y1 = 0;
    for (size_t i : PixelesDistintos(fotoA, fotoB)) {
        const size_t x = i % kFila / 3, y = 479 - i / kFila;
        if (y >= 320) continue;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    if (x0 <= x1) {
        EXPECT_LT(x1 - x0, 16u) << "pixels differ from x " << x0 << " to " << x1;
        EXPECT_LT(y1 - y0, 24u) << "pixels differ from y " << y0 << " to " << y1;
    }
}

// The words of the report's lines that start with "primera".
std::vector<std::vector<std::string>> LineasDeInforme(const std::string& informe, const std::string& primera) {
    std::vector<std::vector<std::string>> r;
    std::istringstream in(informe);
    for (std::string l; std::getline(in, l);) {
        std::istringstream w(l);
        std::vector<std::string> p;
        for (std::string x; w >> x;) p.push_back(x);
        if (!p.empty() && p[0] == primera) r.push_back(p);
    }
    return r;
}

// Soldiers at their posts (mode 8) and in an instruction, PAT1 on its round and one of its
// soldiers knocked out: two runs save the same bytes, and loading and saving at once gives them too.
TEST_F(MismaEjecucion, SoldadosYPatrullaGrabanYCarganIgual) {
    DirTemporal uno, dos;
    const std::vector<std::string> args = {"-Warp", "PUERTO",  "-Pasos",   "p.txt", "-Ticks",
                                           "300",   "-NoDraw", "-Informe", "i.txt"};
    std::string a, b;
    for (auto [dir, bytes] : {std::pair{&uno, &a}, std::pair{&dos, &b}}) {
        std::filesystem::copy(instalado.Ruta(), dir->Ruta(), std::filesystem::copy_options::recursive);
        ASSERT_TRUE(EscribeFichero(*dir / "p.txt", "250 MENSAJE PAT1_0_1 146\n"));
        *bytes = Graba(*dir, args, false);
    }
    ASSERT_GT(a.size(), kPosVueltas + 4);
    EXPECT_TRUE(a == b) << PrimeraDiferencia(a, b);

    const std::string informe = LeeFichero(uno / "i.txt");
    bool modo8 = false, instruccion = false;
    for (const auto& s : LineasDeInforme(informe, "SOLDADO")) {
        ASSERT_GE(s.size(), 4u);
        modo8 = modo8 || s[2] == "8";
        instruccion = instruccion || s[3] != "0";
    }
    EXPECT_TRUE(modo8) << informe;
    EXPECT_TRUE(instruccion) << informe;
    bool enRonda = false;
    for (const auto& s : LineasDeInforme(informe, "BICHO"))
        if (s.size() > 4 && s[1] == "PAT1_S") enRonda = std::stof(s[3]) != 280.0f || std::stof(s[4]) != 20.0f;
    EXPECT_TRUE(enRonda) << "PAT1's sergeant left his start: " << informe;

    ASSERT_TRUE(EscribeFichero(uno / "a.sav", a));
    const std::string c = Graba(uno, {"-CargaPartida", "a.sav", "-Ticks", "0", "-NoDraw"}, false);
    EXPECT_TRUE(a == c) << PrimeraDiferencia(a, c);
}

TEST(EjecucionDesarrollo, GrabarDondeNoSePuedeTerminaConError) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    // A folder that is a file refuses the save whoever runs the game.
    ASSERT_TRUE(EscribeFichero(dir / "bloqueo", "x"));
    const ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "5", "-GrabaPartida", "bloqueo/p.sav"}, dir.Ruta(),
                       entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 1) << r.salida;
    EXPECT_NE(r.salida.find("Cannot save the game to bloqueo/p.sav"), std::string::npos) << r.salida;
}

// A path switch takes its value whole, '-' and all; a missing folder is named and the run leaves
// with 1. The demo's global parameters are all there: no missing one is named.
TEST(EjecucionDesarrollo, LaRutaDeGrabacionSeTomaEntera) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ASSERT_TRUE(std::filesystem::create_directories(dir / "run-1/a-b"));
    ResultadoProceso r =
        EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "10", "-GrabaPartida", "run-1/a-b/c.sav"},
                       dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    EXPECT_EQ(LeeFichero(dir / "run-1/a-b/c.sav").substr(0, 4), "SAVT");
    EXPECT_FALSE(std::filesystem::exists(dir / "run")) << "the path was cut at its '-'";
    EXPECT_EQ(r.salida.find("global parameter"), std::string::npos) << r.salida;

    r = EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "10", "-GrabaPartida", "run-2/a-b/c.sav"},
                       dir.Ruta(), entorno, 0, 15, 300);
    EXPECT_EQ(r.codigo, 1) << r.salida;
    EXPECT_NE(r.salida.find("run-2/a-b does not exist"), std::string::npos) << r.salida;
    EXPECT_FALSE(std::filesystem::exists(dir / "run-2"));
}

TEST(EjecucionDesarrollo, WarpRechazaNombresQueSalenDeLosDatos) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    for (const char* nombre : {"..", "PUERTO/../PUERTO", "..\\PUERTO", "C:PUERTO"}) {
        SCOPED_TRACE(nombre);
        ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Warp", nombre, "-Ticks", "0"}, dir.Ruta(), entorno, 0, 15, 120);
        EXPECT_EQ(r.codigo, 1) << r.salida;
        EXPECT_NE(r.salida.find("refused"), std::string::npos) << r.salida;
    }
    // Without -Ticks the refused name leaves the main menu running.
    ResultadoProceso r = EjecutaHastaListo({"-Warp", "../PUERTO"}, dir.Ruta(), entorno, 5);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    EXPECT_NE(r.salida.find(kLineaListo), std::string::npos) << r.salida;
}

// A mission that is not there is named on standard error and the main menu runs on.
TEST(EjecucionDesarrollo, WarpAUnaMisionQueNoExisteLaNombra) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    ResultadoProceso r = EjecutaHastaListo({"-Warp", "NOEXISTE"}, dir.Ruta(), entorno, 5);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    EXPECT_NE(r.salida.find(kLineaListo), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("mission \"NOEXISTE\" could not be loaded"), std::string::npos) << r.salida;
    // The file it looked for is named too.
    EXPECT_NE(r.salida.find("DATA\\MISIONES\\NOEXISTE\\NOEXISTE.MIS"), std::string::npos) << r.salida;
}

// Each start of the demo mission registers it in the player's profile under its whole name: the
// second and later starts find the record the first one wrote, and the file grows no more.
TEST(EjecucionDesarrollo, ArranquesRepetidosNoAlarganLosPerfiles) {
    DirTemporal dir;
    std::map<std::string, std::string> entorno;
    ASSERT_TRUE(PreparaJuego(dir, entorno));
    const std::string perfiles = dir / "OUTPUT/PERFILES.DAT";
    uintmax_t tras1 = 0;
    for (int vez = 1; vez <= 4; vez++) {
        SCOPED_TRACE(vez);
        const ResultadoProceso r =
            EjecutaProceso(KSTV_BINARIO, {"-Warp", "PUERTO", "-Ticks", "0"}, dir.Ruta(), entorno, 0, 15, 300);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        ASSERT_TRUE(std::filesystem::exists(perfiles));
        if (vez == 1)
            tras1 = std::filesystem::file_size(perfiles);
        else
            EXPECT_EQ(std::filesystem::file_size(perfiles), tras1);
    }
    EXPECT_GT(tras1, 0u);
}

} // namespace
