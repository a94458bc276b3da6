// Clicks on the harbour as the player makes them, by screen pixel: "-Informe" names the floor point
// and the entity each press took ("PUNTERO"), "-Traza" where COMANDO walked. The pixels of the
// floor points are checked against the view's own geometry, not against the game's projection.
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// The harbour's view (the data builder's scene): no turn, tilted 40 degrees. A world point (x, y,
// z) lies at view-space (x + a, -sin 40 y - cos 40 z + b), and a pixel is (view - origin) * zoom.
const double kSenoInclinacion = std::sin(40.0 * M_PI / 180.0);
const double kCosenoInclinacion = std::cos(40.0 * M_PI / 180.0);
// COMANDO's body radius (his collision cylinder).
constexpr double kRadioComando = 12.0;

struct PuntoPantalla {
    int x, y;
    const char* suelo;
    bool alcanzable; // COMANDO walks there from the walk's start without leaving it
};

// Eight pixels per zoom level spread over the floors the 640x480 view shows: the quay, the water,
// the step (40 high), the platform (140 high), and four on the walk's start and the strip east of it.
struct Nivel {
    const char* nombre;
    int alejamientos; // presses of ZOOM_OUT before the clicks
    std::vector<PuntoPantalla> puntos;
};
const Nivel kNiveles[] = {
    {"zoom 1",
     0,
     {{50, 180, "muelle", false},
      {50, 100, "agua", false},
      {130, 150, "escalon", false},
      {230, 60, "plataforma", false},
      {520, 200, "salida", true},
      {580, 80, "salida norte", true},
      {540, 120, "salida centro", true},
      {615, 215, "franja", true}}},
    // Zoomed out the view keeps its middle, over the quay.
    {"zoom alejado",
     1,
     {{60, 212, "muelle", false},
      {140, 162, "agua", false},
      {190, 182, "escalon", false},
      {260, 112, "plataforma", false},
      {460, 222, "salida", true},
      {500, 132, "salida norte", true},
      {470, 172, "salida centro", true},
      {550, 212, "franja", true}}},
};

constexpr int kTicksCorto = 6;   // between clicks whose walk is not followed
constexpr int kTicksAndar = 120; // a walk across the walk's start
constexpr int kTicksZoom = 40;   // the zoom's transition

struct Pulsacion {
    int tick;
    double x, y, z;
    std::string entidad;
};

std::vector<Pulsacion> Pulsaciones(const std::string& informe) {
    std::vector<Pulsacion> r;
    for (const auto& p : LineasInforme(informe, "PUNTERO", 0, "PUNTERO"))
        if (p.size() == 7) r.push_back({std::stoi(p[1]), std::stod(p[2]), std::stod(p[3]), std::stod(p[4]), p[6]});
    return r;
}

// The pixel's distance from where the view puts the floor point, the view's origin and zoom
// fitted to all the points of one zoom level (least squares); the zoom is returned too.
std::vector<double> DistanciasAlPixel(const std::vector<Pulsacion>& p, const std::vector<PuntoPantalla>& q,
                                      double& zoom) {
    const size_t n = p.size();
    std::vector<double> u(n), v(n);
    double mu = 0, mv = 0, mx = 0, my = 0;
    for (size_t i = 0; i < n; i++) {
        u[i] = p[i].x;
        v[i] = -kSenoInclinacion * p[i].y - kCosenoInclinacion * p[i].z;
        mu += u[i] / double(n), mv += v[i] / double(n);
        mx += q[i].x / double(n), my += q[i].y / double(n);
    }
    double num = 0, den = 0;
    for (size_t i = 0; i < n; i++) {
        num += (u[i] - mu) * (q[i].x - mx) + (v[i] - mv) * (q[i].y - my);
        den += (u[i] - mu) * (u[i] - mu) + (v[i] - mv) * (v[i] - mv);
    }
    zoom = den > 0 ? num / den : 0;
    std::vector<double> d(n);
    for (size_t i = 0; i < n; i++)
        d[i] = std::hypot(zoom * (u[i] - mu) - (q[i].x - mx), zoom * (v[i] - mv) - (q[i].y - my));
    return d;
}

class PunteroClicLinea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PreparaJuego(dir_, entorno_)); }
    ResultadoProceso Corre(const std::string& guion, int ticks, bool traza) {
        EXPECT_TRUE(EscribeFichero(dir_ / "e.txt", guion));
        std::vector<std::string> args = {"-Warp", "PUERTO",   "-Ticks", std::to_string(ticks), "-Invisible", "-Entrada",
                                         "e.txt", "-Informe", "i.txt"};
        if (traza) args.insert(args.end(), {"-Traza", "t.txt"});
        return EjecutaProceso(KSTV_BINARIO, args, dir_.Ruta(), entorno_, 0, 15, 300);
    }
    DirTemporal dir_;
    std::map<std::string, std::string> entorno_;
};

// COMANDO's last place in the trace before a tick.
bool PosicionAntesDe(const std::string& traza, int tick, double& x, double& y) {
    bool hay = false;
    for (const auto& p : LineasTraza(traza, "COMANDO"))
        if (p.size() > 5 && std::stoi(p[0]) < tick) x = std::stod(p[3]), y = std::stod(p[4]), hay = true;
    return hay;
}

} // namespace

// Each click on the ground takes the floor point under the pointer, whatever its height, at both
// zoom levels: the points fit the view's geometry within 2 pixels. COMANDO walks to those he can
// reach and ends within his radius of them.
TEST_F(PunteroClicLinea, CadaClicEnElSueloTomaElPuntoBajoElPuntero) {
    // COMANDO is selected by a click on his figure.
    std::string guion = "TICK 5\nPIXEL 550 120\nIZQ\n";
    int tick = 20;
    std::vector<int> tickPunto;
    for (const Nivel& n : kNiveles) {
        for (int i = 0; i < n.alejamientos; i++) {
            guion += "TICK " + std::to_string(tick) + "\nACCION ZOOM_OUT 1\nACCION ZOOM_OUT 0\n";
            tick += kTicksZoom;
        }
        for (const PuntoPantalla& p : n.puntos) {
            guion += "TICK " + std::to_string(tick) + "\nPIXEL " + std::to_string(p.x) + " " + std::to_string(p.y) +
                     "\nIZQ\n";
            tickPunto.push_back(tick);
            tick += p.alcanzable ? kTicksAndar : kTicksCorto;
        }
    }
    const ResultadoProceso r = Corre(guion, tick, true);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir_ / "i.txt"), traza = LeeFichero(dir_ / "t.txt");

    const std::vector<Pulsacion> pulsaciones = Pulsaciones(informe);
    ASSERT_EQ(pulsaciones.size(), 1 + tickPunto.size()) << informe;
    EXPECT_EQ(pulsaciones[0].entidad, "COMANDO");
    size_t k = 1;
    double zooms[2] = {};
    for (size_t nivel = 0; nivel < 2; nivel++) {
        const Nivel& n = kNiveles[nivel];
        const std::vector<Pulsacion> suyas(pulsaciones.begin() + long(k),
                                           pulsaciones.begin() + long(k + n.puntos.size()));
        const std::vector<double> d = DistanciasAlPixel(suyas, n.puntos, zooms[nivel]);
        for (size_t i = 0; i < n.puntos.size(); i++, k++) {
            const PuntoPantalla& p = n.puntos[i];
            SCOPED_TRACE(std::string(n.nombre) + ", " + p.suelo);
            EXPECT_EQ(suyas[i].entidad, "-");
            EXPECT_LE(d[i], 2.0) << suyas[i].x << " " << suyas[i].y << " " << suyas[i].z;
            if (!p.alcanzable) continue;
            double x = 0, y = 0;
            const int fin = k + 1 < pulsaciones.size() ? pulsaciones[k + 1].tick : tick;
            ASSERT_TRUE(PosicionAntesDe(traza, fin, x, y));
            EXPECT_LE(std::hypot(x - suyas[i].x, y - suyas[i].y), kRadioComando)
                << "he ended at " << x << " " << y << ", the point is " << suyas[i].x << " " << suyas[i].y;
        }
    }
    EXPECT_NEAR(zooms[0], 1.0, 0.01);
    EXPECT_LT(zooms[1], zooms[0] - 0.1) << "the second level is zoomed out";
}

// With COMANDO selected, what a click does agrees with the cursor shown before it: over ESPIA's
// figure the select cursor, and the click selects him without giving anyone an order (with Shift
// held it adds him to COMANDO); over the basin's water below the quay, which has no floor, the
// cursor that says he cannot go there, and the click gives no order.
TEST_F(PunteroClicLinea, ElCursorYElClicDicenLoMismo) {
    struct Caso {
        const char* nombre;
        const char* pixel;
        const char* cursor;  // shown when the pointer comes
        const char* entidad; // in the press's PUNTERO line
        const char* activo;  // the panel after the click
        const char* teclas;  // held for the click
    } casos[] = {
        {"ESPIA", "520 75", "14", "ESPIA", "ESPIA", ""},
        {"ESPIA con Shift", "520 75", "14", "ESPIA", "MULTIPLE", "ACCION CURSOR_ARMAS 1\n"},
        {"sin suelo", "430 400", "191", "-", "COMANDO", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ResultadoProceso r = Corre(std::string("TICK 5\nPIXEL 550 120\nIZQ\nTICK 20\nPIXEL ") + c.pixel +
                                             "\nTICK 25\n" + c.teclas + "IZQ\n",
                                         60, false);
        ASSERT_EQ(r.codigo, 0) << r.salida;
        const std::string informe = LeeFichero(dir_ / "i.txt");
        EXPECT_TRUE(LineasInforme(informe, "ORDEN", 0, "ORDEN").empty()) << informe;

        std::string cursor;
        for (const auto& p : LineasInforme(informe, "CURSOR", 0, "CURSOR"))
            if (p.size() == 3 && std::stoi(p[1]) <= 25) cursor = p[2];
        EXPECT_EQ(cursor, c.cursor) << informe;

        const std::vector<Pulsacion> pulsaciones = Pulsaciones(informe);
        ASSERT_EQ(pulsaciones.size(), 2u) << informe;
        EXPECT_EQ(pulsaciones[1].entidad, c.entidad);

        std::string activo;
        for (const auto& p : LineasInforme(informe, "ACTIVO", 0, "ACTIVO"))
            if (p.size() == 3) activo = p[2];
        EXPECT_EQ(activo, c.activo) << informe;

        for (const auto& p : LineasInforme(informe, "BICHO", 1, "COMANDO"))
            if (p.size() >= 5) {
                EXPECT_EQ(p[3], "650.000");
                EXPECT_EQ(p[4], "150.000");
            }
    }
}

// The sand the picture shows round COMANDO is floor: 120 pixels left of him on his row, south of
// him across the kerb's line, west along the quay's front and east along the basin's edge, each
// click walks him to the point under the pointer (at height 0) and he ends within his radius of it.
TEST_F(PunteroClicLinea, LaArenaJuntoAComandoSeAnda) {
    struct Punto {
        int x, y;
        const char* nombre;
    } puntos[] = {{430, 143, "al oeste"}, {430, 280, "al sur"}, {280, 290, "frente del muelle"}, {620, 300, "al este"}};
    constexpr int kTicksPunto = 250;
    std::string guion = "TICK 5\nPIXEL 550 120\nIZQ\n";
    int tick = 20;
    for (const Punto& p : puntos) {
        guion +=
            "TICK " + std::to_string(tick) + "\nPIXEL " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nIZQ\n";
        tick += kTicksPunto;
    }
    const ResultadoProceso r = Corre(guion, tick, true);
    ASSERT_EQ(r.codigo, 0) << r.salida;
    const std::string informe = LeeFichero(dir_ / "i.txt"), traza = LeeFichero(dir_ / "t.txt");
    for (const auto& c : LineasInforme(informe, "CURSOR", 0, "CURSOR"))
        if (c.size() == 3) {
            EXPECT_NE(c[2], "191") << "tick " << c[1];
        }
    const std::vector<Pulsacion> pulsaciones = Pulsaciones(informe);
    ASSERT_EQ(pulsaciones.size(), 1 + std::size(puntos)) << informe;
    for (size_t i = 0; i < std::size(puntos); i++) {
        const Pulsacion& p = pulsaciones[i + 1];
        SCOPED_TRACE(puntos[i].nombre);
        EXPECT_EQ(p.entidad, "-");
        EXPECT_EQ(p.z, 0.0);
        double x = 0, y = 0;
        ASSERT_TRUE(PosicionAntesDe(traza, p.tick + kTicksPunto, x, y));
        EXPECT_LE(std::hypot(x - p.x, y - p.y), kRadioComando)
            << "he ended at " << x << " " << y << ", the point is " << p.x << " " << p.y;
    }
}
