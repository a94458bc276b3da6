// The vision area clipper and the view indicator that follows one character's vision.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"

#include "EngineGrafico/GEEscena.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/IndicadorVista.h"
#include "Juego/ObjetosMundo/RecortadorPoligonos.h"
#include "Juego/Sentidos/VistaTriangular.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Twice the signed area of a piece.
double Area(const PiezaVista& p) {
    double a = 0;
    for (int32_t i = 0; i < p.n; ++i) {
        const float* u = p.p[i];
        const float* v = p.p[(i + 1) % p.n];
        a += double(u[0]) * v[1] - double(v[0]) * u[1];
    }
    return std::fabs(a) / 2;
}

PiezaVista Cuadrado(float lado) {
    PiezaVista p;
    const float v[4][2] = {{0, 0}, {lado, 0}, {lado, lado}, {0, lado}};
    for (const auto& q : v) p.p[p.n][0] = q[0], p.p[p.n][1] = q[1], p.p[p.n][2] = 7, ++p.n;
    return p;
}

TEST(CortaPiezaVista, PartesDentroYFueraDeUnSemiplano) {
    struct Caso {
        const char* nombre;
        float a[2], b[2];
        double dentro, fuera;
    };
    // The square (0,0)-(10,10); the outer side is to the left of a->b's normal.
    const Caso casos[] = {
        {"por la mitad", {5, 10}, {5, 0}, 50, 50}, {"todo dentro", {20, 10}, {20, 0}, 100, 0},
        {"todo fuera", {-1, 10}, {-1, 0}, 0, 100}, {"por un lado", {10, 10}, {10, 0}, 100, 0},
        {"en diagonal", {0, 10}, {10, 0}, 50, 50},
    };
    for (const Caso& c : casos) {
        PiezaVista in, out;
        const PiezaVista p = Cuadrado(10);
        CortaPiezaVista(p, SemiplanoVista::De(c.a, c.b), &in, &out);
        EXPECT_NEAR(in.n ? Area(in) : 0, c.dentro, 1e-3) << c.nombre;
        EXPECT_NEAR(out.n ? Area(out) : 0, c.fuera, 1e-3) << c.nombre;
        for (const PiezaVista* q : {&in, &out}) {
            EXPECT_TRUE(q->n == 0 || q->n >= 3) << c.nombre;
            for (int32_t i = 0; i < q->n; ++i) EXPECT_EQ(q->p[i][2], 7.0f) << c.nombre;
        }
    }
    // Fewer than three points give nothing on either side.
    PiezaVista dos = Cuadrado(10), in, out;
    dos.n = 2;
    const float a[2] = {5, 10}, b[2] = {5, 0};
    CortaPiezaVista(dos, SemiplanoVista::De(a, b), &in, &out);
    EXPECT_EQ(in.n, 0);
    EXPECT_EQ(out.n, 0);
}

constexpr float kPi = 3.14159265f;

// A soldier at (1000, 2000) looking along +x over a floor of 4000 units, with a 60-degree cone of
// 700 units; the floor is cut in two at x = 1400, the far part as given.
class RecortadorPrueba : public PruebaNodosMsb {
protected:
    // The floor anew, the soldier on it.
    void Suelo(const std::string& flagsLejos, const std::string& alturaLejos = "0", const std::string& mas = "") {
        Carga("V 0 0\nV 1400 0\nV 1400 4000\nV 0 4000\nV 4000 0\nV 4000 4000\n"
              "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n"
              "POLIGONO 1 4 5 2 ALTURA " +
              alturaLejos + " FLAGS " + flagsLejos + "\n" + mas);
    }
    void Carga(const std::string& texto) { CargaTabla(CargaFuenteSector(texto)); }
    void CargaTabla(std::unique_ptr<TablaSectores> t) {
        tabla = std::move(t);
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        soldado.poligono = tabla->GetSector(0)->FindPoligono(soldado.pos[0], soldado.pos[1]);
    }
    void Monta(const std::string& flagsLejos) {
        soldado.pos[0] = 1000, soldado.pos[1] = 2000, soldado.pos[2] = 0;
        Suelo(flagsLejos);
        if (!tabla) return;
        Prepara();
    }
    void Prepara() {
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        mundo.gestorEscenarios = &escenarios;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        soldado.bandoOriginal = soldado.bando = BANDO_ALEMAN;
        RegistraBichos(mundo, {&soldado});
        ASSERT_EQ(vista.Load(nullptr, &soldado), 0);
        vista.SetActiva(true);
        vista.CalculaDistancias();
        soldado.vista = &vista;
        alcance = vista.GetAlcanceEfectivo();
        ASSERT_GT(alcance, 0.0f);
    }
    void TearDown() override {
        soldado.vista = nullptr;
        VaciaBichos(mundo);
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        if (tabla) g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    double AreaBanda(const RecortadorPoligonos& r, int32_t banda) const {
        double a = 0;
        for (const PiezaVista& p : r.GetSalidas())
            if (p.banda == banda) a += Area(p);
        return a;
    }

    std::unique_ptr<TablaSectores> tabla;
    GestorEscenarios escenarios;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho soldado{"SOLDADO1"};
    VistaTriangular vista;
    float alcance = 0;
};

TEST_F(RecortadorPrueba, SoloUnaVistaDeConoSeRecorta) {
    Monta("TRANSITABLE");
    RecortadorPoligonos r;
    EXPECT_EQ(r.SetVista(nullptr), 1);
    Vista base;
    EXPECT_EQ(r.SetVista(&base), 1);
    EXPECT_FALSE(r.IsValido());
    EXPECT_EQ(r.Recorta(), 0);
    EXPECT_EQ(r.SetVista(&vista), 0);
    EXPECT_TRUE(r.IsValido());
    EXPECT_EQ(r.Recorta(), 1);
    // Switched off: no area.
    vista.flags &= ~Vista::FL_ACTIVA;
    EXPECT_EQ(r.Recorta(), 0);
}

// Neither band flag: near up to half the reach, far up to the reach, all inside the cone.
TEST_F(RecortadorPrueba, DosBandasPartidasALaMitadDelAlcance) {
    Monta("TRANSITABLE");
    RecortadorPoligonos r;
    ASSERT_EQ(r.SetVista(&vista), 0);
    ASSERT_EQ(r.Recorta(), 1);
    ASSERT_FALSE(r.GetSalidas().empty());
    const float semi = kPi / 6;
    for (const PiezaVista& p : r.GetSalidas()) {
        EXPECT_TRUE(p.banda == 1 || p.banda == 2);
        ASSERT_GE(p.n, 3);
        for (int32_t i = 0; i < p.n; ++i) {
            const float dx = p.p[i][0] - 1000, dy = p.p[i][1] - 2000;
            const float d = std::sqrt(dx * dx + dy * dy);
            EXPECT_LE(d, (p.banda == 2 ? alcance / 2 : alcance) + 0.01f);
            if (p.banda == 1) {
                EXPECT_GE(d, alcance / 2 * std::cos(semi / 4) - 0.01f);
            }
            if (d > 0.01f) {
                EXPECT_LE(std::fabs(std::atan2(dy, dx)), semi + 1e-3f);
            }
        }
    }
    // The fan of four chords: near a quarter of the area, far three quarters.
    const double fan = 4 * 0.5 * std::sin(2 * semi / 4) * alcance * alcance;
    EXPECT_NEAR(AreaBanda(r, 2), fan / 4, fan * 1e-3);
    EXPECT_NEAR(AreaBanda(r, 1), fan * 3 / 4, fan * 1e-3);
    EXPECT_EQ(AreaBanda(r, 0), 0.0);
}

TEST_F(RecortadorPrueba, QuietoNoRecalculaYUnCambioSi) {
    Monta("TRANSITABLE");
    RecortadorPoligonos r;
    ASSERT_EQ(r.SetVista(&vista), 0);
    ASSERT_EQ(r.Recorta(), 1);
    EXPECT_EQ(r.GetNumCalculos(), 1);
    EXPECT_EQ(r.Recorta(), 1);
    EXPECT_EQ(r.GetNumCalculos(), 1);
    // The vision reports a change.
    vista.cambiada = 1;
    EXPECT_EQ(r.Recorta(), 1);
    EXPECT_EQ(r.GetNumCalculos(), 2);
    EXPECT_EQ(vista.cambiada, 0);
    // The head turns a quarter turn: the area now lies along +y.
    vista.direccion = 1u << 30;
    EXPECT_EQ(r.Recorta(), 1);
    EXPECT_EQ(r.GetNumCalculos(), 3);
    for (const PiezaVista& p : r.GetSalidas())
        for (int32_t i = 0; i < p.n; ++i) EXPECT_GE(p.p[i][1], 2000 - 0.01f);
    // The eye moves.
    soldado.pos[0] = 1010;
    EXPECT_EQ(r.Recorta(), 1);
    EXPECT_EQ(r.GetNumCalculos(), 4);
}

// A floor that is never shown or that blocks sight gives no piece; a plain one beyond does.
TEST_F(RecortadorPrueba, LosSuelosOcultosNoSeMuestran) {
    Monta("TRANSITABLE");
    for (const char* flags : {"TRANSITABLE,NOVISTAS", "OCLUSOR", "TRANSITABLE"}) {
        SCOPED_TRACE(flags);
        Suelo(flags);
        RecortadorPoligonos r;
        ASSERT_EQ(r.SetVista(&vista), 0);
        ASSERT_EQ(r.Recorta(), 1);
        const PoligonoSuelo* lejos = tabla->GetSector(0)->FindPoligono(1500, 2000);
        bool hayLejos = false;
        for (const PiezaVista& p : r.GetSalidas()) hayLejos |= p.suelo == lejos && lejos;
        EXPECT_EQ(hayLejos, std::string(flags) == "TRANSITABLE");
    }
}

TEST_F(RecortadorPrueba, ElIndicadorOlvidaUnaVistaApagadaYColoreaPorBando) {
    Monta("TRANSITABLE");
    IndicadorVista ind;
    ind.Init();
    ind.Reset();
    ind.SetBicho(&soldado);
    EXPECT_EQ(ind.GetBicho(), &soldado);
    EXPECT_EQ(ind.GetEscenario(), 0);
    ASSERT_TRUE(ind.GetRecortador());
    EXPECT_TRUE(ind.GetRecortador()->IsValido());
    vista.cambiada = 0;
    vista.flags &= ~Vista::FL_ACTIVA;
    ind.Update();
    EXPECT_EQ(ind.GetBicho(), nullptr);
    EXPECT_EQ(vista.cambiada, 1);
    EXPECT_EQ(ind.GetNumPiezas(), 0);
    // Not taken while off.
    ind.SetBicho(&soldado);
    EXPECT_EQ(ind.GetBicho(), nullptr);

    // Colours: neutral fixed; display flag 0x4 grey; enemy and ally from the scenario when it sets
    // them, else the world. Neither a dying body's display flag 0x10 nor the scripted actor's state
    // flag 0x10 greys them.
    for (int i = 0; i < 6; ++i) mundo.coloresVista[i] = uint32_t(100 + i);
    escenarios.escenarios[0].colorVistaAleman[1] = 555;
    escenarios.escenarios[0].colorVistaAlemanFijado[1] = 1;
    struct Caso {
        int32_t bando;
        uint32_t flagsVisualizacion;
        uint32_t flagsEstado;
        uint16_t colores[3];
    };
    const Caso casos[] = {{BANDO_NEUTRAL, 0x4, 0, {16945, 6381, 2123}},  {BANDO_ALEMAN, 0, 0, {100, 555, 102}},
                          {BANDO_ALIADO, 0, 0, {103, 104, 105}},         {BANDO_ALEMAN, 0x4, 0, {35368, 26851, 22593}},
                          {BANDO_ALIADO, 0x4, 0, {35368, 26851, 22593}}, {BANDO_ALEMAN, 0x10, 0, {100, 555, 102}},
                          {BANDO_ALEMAN, 0, 0x10, {100, 555, 102}}};
    for (const Caso& c : casos) {
        soldado.bandoOriginal = c.bando;
        soldado.flagsVisualizacion = c.flagsVisualizacion;
        soldado.flagsEstado = c.flagsEstado;
        uint16_t col[3] = {};
        IndicadorVista::GetColores(&soldado, 0, col);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(col[i], c.colores[i]) << c.bando << " " << i;
    }
    soldado.flagsVisualizacion = soldado.flagsEstado = 0;
}

// The pieces are drawn only while a viewer shows the watched character's scenario.
TEST_F(RecortadorPrueba, ElIndicadorDibujaSoloSiSuEscenarioEstaEnPantalla) {
    Monta("TRANSITABLE");
    escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
    escenarios.escenarios[0].escena->CreaVacia(1, 4);
    IndicadorVista ind;
    ind.Init();
    ind.Reset();
    ind.SetBicho(&soldado);
    ind.Update();
    EXPECT_EQ(ind.GetNumPiezas(), 0);
    EXPECT_EQ(ind.GetRecortador()->GetNumCalculos(), 0);
    escenarios.visibles.resize(1);
    escenarios.visibles[0].escenario = &escenarios.escenarios[0];
    escenarios.numVisibles = 1;
    ind.Update();
    EXPECT_GT(ind.GetNumPiezas(), 0);
    EXPECT_EQ(ind.GetNumPiezas(), int32_t(ind.GetRecortador()->GetSalidas().size()));
    ind.Release();
    escenarios.numVisibles = 0;
}

// Whether the point lies inside a convex piece (either turn).
bool DentroDePieza(const PiezaVista& p, float x, float y) {
    int signo = 0;
    for (int32_t i = 0; i < p.n; ++i) {
        const float* a = p.p[i];
        const float* b = p.p[(i + 1) % p.n];
        const float c = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        const int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
        if (s == 0) continue;
        if (signo == 0) signo = s;
        if (s != signo) return false;
    }
    return p.n >= 3;
}

bool DentroDeSalidas(const RecortadorPoligonos& r, float x, float y) {
    for (const PiezaVista& p : r.GetSalidas())
        if (DentroDePieza(p, x, y)) return true;
    return false;
}

TEST(CortaPiezaVista, NuncaPasaDeSesentaYCuatroPuntos) {
    PiezaVista p;
    for (int i = 0; i < PiezaVista::kMaxPuntos; ++i) {
        const double t = 2 * 3.14159265358979 * i / PiezaVista::kMaxPuntos;
        p.p[i][0] = float(100 * std::cos(t)), p.p[i][1] = float(100 * std::sin(t));
    }
    p.n = PiezaVista::kMaxPuntos;
    // A cut just inside the first point takes one point off and adds two.
    const float a[2] = {99.9f, 10}, b[2] = {99.9f, -10};
    PiezaVista in, out;
    CortaPiezaVista(p, SemiplanoVista::De(a, b), &in, &out);
    EXPECT_EQ(in.n, PiezaVista::kMaxPuntos);
    EXPECT_EQ(out.n, 3);
}

// A square of 10 behind a front edge at x = w: the part in front is a strip w wide.
TEST(RestaSombraVista, UnaTiraDeMenosDeUnoYMedioNoCuenta) {
    struct Caso {
        float ancho;
        int32_t piezas;
    };
    for (const Caso c : {Caso{1.0f, 0}, Caso{1.5f, 0}, Caso{2.0f, 1}, Caso{5.0f, 1}}) {
        SCOPED_TRACE(c.ancho);
        SombraVista s;
        const float a[2] = {c.ancho, -100}, b[2] = {c.ancho, 100}, ojo[2] = {-50, 5};
        s.frente = SemiplanoVista::Hacia(a, b, ojo);
        // Rays wide enough to hold the whole square behind the edge.
        const float r0[2] = {100, 100}, r1[2] = {100, -100};
        s.rayos[0] = SemiplanoVista::Hacia(ojo, r0, r1);
        s.rayos[1] = SemiplanoVista::Hacia(ojo, r1, r0);
        PiezaVista piezas[4];
        EXPECT_EQ(RestaSombraVista(Cuadrado(10), s, piezas), c.piezas);
        EXPECT_FALSE(CuentaPiezaVista(Cuadrado(1.5f)));
        EXPECT_TRUE(CuentaPiezaVista(Cuadrado(1.6f)));
    }
    // A piece wholly in front is kept as it is.
    SombraVista s;
    const float a[2] = {20, -100}, b[2] = {20, 100}, ojo[2] = {-50, 5};
    s.frente = SemiplanoVista::Hacia(a, b, ojo);
    PiezaVista piezas[4];
    ASSERT_EQ(RestaSombraVista(Cuadrado(10), s, piezas), 1);
    EXPECT_EQ(piezas[0].n, 4);
}

// The far floor raised by 25 makes no ledge; by 25.5 one, made once for the shared edge.
TEST_F(RecortadorPrueba, UnEscalonDeMasDeVeinticincoHaceSombra) {
    Monta("TRANSITABLE");
    struct Caso {
        const char* altura;
        int32_t sombras;
    };
    for (const Caso& c : {Caso{"25", 0}, Caso{"25.5", 1}, Caso{"-25", 0}, Caso{"-26", 1}}) {
        SCOPED_TRACE(c.altura);
        Suelo("TRANSITABLE", c.altura);
        RecortadorPoligonos r;
        ASSERT_EQ(r.SetVista(&vista), 0);
        ASSERT_EQ(r.Recorta(), 1);
        ASSERT_EQ(r.GetNumSombrasEscalon(), c.sombras);
        if (c.sombras) {
            const SombraVista& s = r.GetSombrasEscalon()[0];
            EXPECT_EQ(s.cerca, soldado.poligono);
            EXPECT_NE(s.lejos, soldado.poligono);
        }
    }
}

// An obstacle ahead: the floor behind it is cut along the rays from the eye, a small polygon wholly
// behind it is gone, and the obstacle itself is never drawn.
TEST_F(RecortadorPrueba, LoQueTapaUnObstaculoNoSeDibuja) {
    Monta("TRANSITABLE");
    Suelo("TRANSITABLE", "0",
          "V 1200 1975\nV 1250 1975\nV 1250 2025\nV 1200 2025\nPOLIGONO 6 7 8 9 ALTURA 0 FLAGS OCLUSOR\n"
          "V 1500 1995\nV 1520 1995\nV 1520 2005\nV 1500 2005\nPOLIGONO 10 11 12 13 ALTURA 0 FLAGS TRANSITABLE\n");
    RecortadorPoligonos r;
    ASSERT_EQ(r.SetVista(&vista), 0);
    ASSERT_EQ(r.Recorta(), 1);
    EXPECT_GE(r.GetNumSombras(), 1);
    const PoligonoSuelo* obstaculo = tabla->GetSector(0)->GetPoligono(2);
    const PoligonoSuelo* tapado = tabla->GetSector(0)->GetPoligono(3);
    for (const PiezaVista& p : r.GetSalidas()) {
        EXPECT_NE(p.suelo, obstaculo);
        EXPECT_NE(p.suelo, tapado);
    }
    EXPECT_TRUE(DentroDeSalidas(r, 1100, 2000)) << "in front of the obstacle";
    EXPECT_FALSE(DentroDeSalidas(r, 1600, 2000)) << "behind it";
    EXPECT_FALSE(DentroDeSalidas(r, 1600, 2030)) << "behind it, near the ray";
    EXPECT_TRUE(DentroDeSalidas(r, 1600, 2100)) << "beside the shadow";
    EXPECT_TRUE(DentroDeSalidas(r, 1600, 1900)) << "beside the shadow";
}

// A wall along the far floor's near edge hides everything beyond it.
TEST_F(RecortadorPrueba, UnMuroTapaLoQueHayDetras) {
    Monta("TRANSITABLE");
    // The edge between the floors is a wall of the far floor only when the floors do not meet.
    Carga("V 0 0\nV 1400 0\nV 1400 4000\nV 0 4000\nV 1400.5 0\nV 4000 0\nV 4000 4000\nV 1400.5 4000\n"
          "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\nPOLIGONO 4 5 6 7 ALTURA 0 FLAGS TRANSITABLE\n");
    for (int32_t k = 0; k < 4; ++k) tabla->GetSector(0)->GetPoligono(1)->GetArista(k)->flags &= ~AristaPoligono::kMuro;
    RecortadorPoligonos abierto;
    ASSERT_EQ(abierto.SetVista(&vista), 0);
    ASSERT_EQ(abierto.Recorta(), 1);
    EXPECT_TRUE(DentroDeSalidas(abierto, 1500, 2000));
    for (int32_t k = 0; k < 4; ++k) tabla->GetSector(0)->GetPoligono(1)->GetArista(k)->flags |= AristaPoligono::kMuro;
    RecortadorPoligonos r;
    ASSERT_EQ(r.SetVista(&vista), 0);
    ASSERT_EQ(r.Recorta(), 1);
    EXPECT_EQ(r.GetNumSombras(), 1);
    EXPECT_TRUE(DentroDeSalidas(r, 1300, 2000));
    EXPECT_FALSE(DentroDeSalidas(r, 1500, 2000));
}

// More floor polygons than the arrays may hold: nothing is drawn, and the next call tries again.
TEST_F(RecortadorPrueba, SiUnArrayNoCreceNoSeDibujaNada) {
    soldado.pos[0] = 400, soldado.pos[1] = 400, soldado.pos[2] = 0;
    std::vector<uint8_t> datos;
    std::string error;
    FuenteSector f = FuenteSectorRejilla(40, 40, 20);
    for (PoligonoFuente& p : f.poligonos) p.c = 0, p.a = p.b = 0;
    ASSERT_TRUE(EscribeSector(f, datos, error)) << error;
    CargaTabla(CargaBytesSector(datos));
    Prepara();
    RecortadorPoligonos r;
    ASSERT_EQ(r.SetVista(&vista), 0);
    r.SetLimiteArrays(RecortadorPoligonos::kCapacidadVista);
    EXPECT_EQ(r.Recorta(), 0);
    EXPECT_TRUE(r.GetSalidas().empty());
    r.SetLimiteArrays(INT32_MAX);
    EXPECT_EQ(r.Recorta(), 1);
    EXPECT_GT(r.GetCandidatos().size(), size_t(RecortadorPoligonos::kCapacidadVista));
    EXPECT_FALSE(r.GetSalidas().empty());
}

// The three-band flag (night): within 2R/15 near, up to R/3 far, up to R focus; the no-inner-band
// flag alone: all near.
TEST_F(RecortadorPrueba, LasBandasSegunLosFlagsDeLaVista) {
    Monta("TRANSITABLE");
    struct Caso {
        uint8_t noche, pleno;
        double hasta[3]; // the farthest point of bands 0, 1, 2, as parts of R
    };
    const Caso casos[] = {
        {1, 0, {1, 1.0 / 3, 2.0 / 15}}, {0, 1, {0, 0, 1}}, {1, 1, {1, 0, 1.0 / 3}}, {0, 0, {0, 1, 0.5}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.noche) * 2 + c.pleno);
        vista.noche = c.noche;
        vista.pleno = c.pleno;
        vista.CalculaDistancias();
        RecortadorPoligonos r;
        ASSERT_EQ(r.SetVista(&vista), 0);
        ASSERT_EQ(r.Recorta(), 1);
        double lejos[3] = {0, 0, 0};
        for (const PiezaVista& p : r.GetSalidas()) {
            ASSERT_GE(p.banda, 0);
            ASSERT_LE(p.banda, 2);
            for (int32_t i = 0; i < p.n; ++i)
                lejos[p.banda] = std::max(lejos[p.banda], double(std::hypot(p.p[i][0] - 1000, p.p[i][1] - 2000)));
        }
        for (int b = 0; b < 3; ++b) EXPECT_NEAR(lejos[b], c.hasta[b] * alcance, 0.5) << "band " << b;
    }
    vista.noche = vista.pleno = 0;
    vista.CalculaDistancias();
}

// The wide-near mode: the area starts at the line through the two near side points, 10 ahead of
// the eye.
TEST_F(RecortadorPrueba, ElModoAnchoEmpiezaEnElTrapecio) {
    Monta("TRANSITABLE");
    vista.SetModo(VistaTriangular::MODO_CONO_ANCHO);
    RecortadorPoligonos r;
    ASSERT_EQ(r.SetVista(&vista), 0);
    ASSERT_EQ(r.Recorta(), 1);
    ASSERT_FALSE(r.GetSalidas().empty());
    float minX = 1e9f, lejos = 0;
    for (const PiezaVista& p : r.GetSalidas())
        for (int32_t i = 0; i < p.n; ++i) {
            minX = std::min(minX, p.p[i][0]);
            lejos = std::max(lejos, std::hypot(p.p[i][0] - 1000, p.p[i][1] - 2000));
        }
    EXPECT_NEAR(minX, 1010.0f, 0.05f);
    // The bands are arcs round the apex, 20 behind the eye, with the reach grown by 20.
    EXPECT_LE(lejos, alcance + 20.5f);
    EXPECT_GE(lejos, alcance - 0.5f);
    vista.SetModo(VistaTriangular::MODO_CONO);
}

// From a window of level 1 with window clipping on, 200 above the floor, the ground at the foot of
// the wall is cut off: the plane falls from 150 by 2 a unit, so the floor shows from 75 out.
TEST_F(RecortadorPrueba, DesdeUnaVentanaAltaNoSeVeElPieDelMuro) {
    Monta("TRANSITABLE");
    Bicho ventana("VENTANA1");
    ventana.tipo = TPB_VENTANA;
    DatosVentana datos;
    datos.pos[0] = 1000, datos.pos[1] = 2000, datos.pos[2] = 200;
    datos.poligono = soldado.poligono;
    ventana.datosTipo = &datos;
    soldado.ventana = &ventana;
    vista.recorteVentana = 1;
    for (int32_t piso : {0, 1}) {
        SCOPED_TRACE(piso);
        datos.piso = piso;
        RecortadorPoligonos r;
        ASSERT_EQ(r.SetVista(&vista), 0);
        ASSERT_EQ(r.Recorta(), 1);
        ASSERT_FALSE(r.GetSalidas().empty());
        float minX = 1e9f;
        for (const PiezaVista& p : r.GetSalidas())
            for (int32_t i = 0; i < p.n; ++i) minX = std::min(minX, p.p[i][0]);
        EXPECT_NEAR(minX, piso ? 1075.0f : 1000.0f, 0.05f);
    }
    vista.recorteVentana = 0;
    soldado.ventana = nullptr;
    ventana.datosTipo = nullptr;
}

} // namespace
