// Breakable wall lines: where an explosion breaks a line, overlapping holes, the pieces an explosion
// of the world leaves, reading and the saved form with its checks.
#include "Juego/ObjetosMundo/GestorParedesRompibles.h"

#include "EngineGrafico/GEEscena.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/StreamsGrabacion.h"
#include "utils/DocumentoMsb.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// One figure with a single sequence, borrowing HUMANO.ABI as its model. SetUp stores it as
// PARED_ROTA.ANI before a test creates a piece, so the checks on a piece's animador have graphics
// to work with.
const char* const kParedRotaAni = "[ .REPRESENTACIONES ( [ .FIGRAF \"HUMANO.ABI\" .FILTRO NINGUNO .BAJO_DETALLE 0 "
                                  ".LISTADELISTASDESECUENCIAS ( [ .SECUENCIAS ( [ .SEC QUIETO_DE_PIE ] ) ] ) ] ) ]\n";
// The aspect used unless a test says otherwise. The expected centres and overlap distances below
// come from this aspect's size, so another index would need them worked out again.
constexpr int32_t kAspectoLN = 46;

// One scenario with a scene, its floor three squares along x at height 0.
class ParedesRompiblesPrueba : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        SetGestorRepresentaciones(&gestor);
        EscribeAni("PARED_ROTA.ANI", kParedRotaAni);
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        Escenario& e = escenarios.escenarios[0];
        e.escena = std::make_unique<GEEscena>();
        ASSERT_EQ(e.escena->CreaVacia(1, 1), 0);
        e.tipo = Escenario::TIPO_3D;
        // Vertices 0 to 3 lie on y = 0 and 4 to 7 on y = 100. Polygon 0 (0 1 5 4) covers x 0 to
        // 100, polygon 1 x 100 to 200 and polygon 2 x 200 to 300, so walls at y = 50 run through
        // the middle of the squares.
        sectores = CargaFuenteSector("V 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                                     "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 2 3 7 6 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(sectores);
        mundo.gestorEscenarios = &escenarios;
        mundo.tablaSectores = sectores.get();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Every blast built by Blast gets this first square, even when its position lies beyond x
        // = 100.
        suelo = sectores->GetSector(0)->GetPoligono(0);
    }
    // The pieces go first, while their scene, g_Mundo and the representation manager are still in
    // place. Only then are the world's borrowed pointers cleared and the previous g_Mundo put
    // back.
    void TearDown() override {
        paredes.Libera();
        mundo.BorraExplosiones();
        mundo.gestoresMapa = nullptr;
        g_Mundo = anterior;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    // A wall parallel to x at y = 50, with z as its base. The height is not set here and stays at
    // the default, 30, which the limits 29.9 and 30 in the impact table rely on.
    static LineaParedRompible Linea(float x0, float x1, int32_t aspecto = kAspectoLN, float z = 0) {
        LineaParedRompible l;
        l.aspecto = aspecto;
        l.escenario = 0;
        l.ini[0] = x0, l.ini[1] = 50, l.ini[2] = z;
        l.fin[0] = x1, l.fin[1] = 50, l.fin[2] = z;
        return l;
    }
    void Blast(Explosion& e, float x, float y, float z, float radio, float alcance) {
        e.pos[0] = x, e.pos[1] = y, e.pos[2] = z;
        e.radio = radio;
        e.alcanceVertical = alcance;
        e.poligono = suelo;
    }
    // Serializa handles both directions: 1 writes and 0 reads. A write error is reported here, yet
    // the bytes are still returned, so the caller carries on to its own checks.
    std::vector<uint8_t> Graba(GestorParedesRompibles& g) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(g.Serializa(1, &w), 0) << w.GetError();
        return BytesEscritos(w);
    }
    // The status is returned unchecked because callers expect 0 for a good block and 1 for a
    // rejected one.
    int Lee(GestorParedesRompibles& g, const std::vector<uint8_t>& datos) {
        auto r = Lector(datos);
        return g.Serializa(0, r.get());
    }

    // Declared before mundo, which points at both the scenarios and the sector table: members are
    // destroyed in reverse order, so these outlive it.
    GestorEscenarios escenarios;
    std::unique_ptr<TablaSectores> sectores;
    Mundo mundo;
    Mundo* anterior = nullptr;
    PoligonoSuelo* suelo = nullptr;
    GestorParedesRompibles paredes;
};

} // namespace

TEST_F(ParedesRompiblesPrueba, ImpactoSobreLaLinea) {
    struct Caso {
        float x0, x1;
        float bx, by, bz, radio, alcance;
        bool rompe;
        float cx;
    };
    // The hole's centre stays 50 from both ends. On 200 units that allows 50 to 150, so a blast at
    // 210 gives 150 and one at 110 stays put. On 60 units the limits cross (50 from the start, 10
    // from the end) and the expected 50 shows that the start's limit wins.
    const Caso casos[] = {
        // 100 units, aspect width 50: every hit is shifted to the middle; 1.05 is within 15 units.
        {0, 100, 105, 55, 1, 10, 0, true, 50},
        {0, 100, 116, 55, 1, 10, 0, false, 0}, // beyond the 15 units
        {0, 100, 50, 70, 1, 10, 0, false, 0},  // 20 from the line, radius 10
        {0, 100, 50, 55, 0, 10, 0, false, 0},  // no vertical reach: on the base is not above it
        {0, 100, 50, 55, 30, 10, 0, false, 0}, // at base + height
        {0, 100, 50, 55, 29.9f, 10, 0, true, 50},
        {0, 100, 50, 55, -5, 10, 6, true, 50}, // below the base, within the vertical reach
        // 200 units: a width away from each end, untouched between.
        {0, 200, 210, 55, 1, 10, 0, true, 150},
        {0, 200, -10, 55, 1, 10, 0, true, 50},
        {0, 200, -16, 55, 1, 10, 0, false, 0},
        {0, 200, 110, 45, 1, 10, 0, true, 110},
        // Shorter than twice the width: still a piece, shifted.
        {0, 60, 30, 55, 1, 10, 0, true, 50},
        // No length: nothing to break.
        {0, 0, 0, 55, 1, 10, 0, false, 0},
    };
    for (const Caso& c : casos) {
        const LineaParedRompible l = Linea(c.x0, c.x1);
        Explosion e;
        Blast(e, c.bx, c.by, c.bz, c.radio, c.alcance);
        ImpactoPared r{};
        const bool rompe = GestorParedesRompibles::Impacto(l, e, r);
        EXPECT_EQ(rompe, c.rompe) << c.x1 << " " << c.bx << " " << c.by << " " << c.bz;
        // The centre and angle mean something only when a break was both expected and found; a
        // mismatch has already been reported above.
        if (!rompe || !c.rompe) continue;
        EXPECT_NEAR(r.centro[0], c.cx, 0.01f) << c.x1 << " " << c.bx;
        EXPECT_FLOAT_EQ(r.centro[1], 50);
        // Angles use the whole 32-bit range for one turn, so this is 180 degrees: the start has
        // the lower x, and the heading points along negative x.
        EXPECT_EQ(r.angulo, 0x80000000u) << "from the end toward the start";
    }
    // Another scenario's explosion.
    Explosion fuera;
    // By position this would be a hit, 5 units from the line with radius 10 and 1 above the base,
    // so the missing floor polygon alone must reject it.
    Blast(fuera, 50, 55, 1, 10, 0);
    fuera.poligono = nullptr;
    ImpactoPared r{};
    EXPECT_FALSE(GestorParedesRompibles::Impacto(Linea(0, 100), fuera, r));
}

TEST_F(ParedesRompiblesPrueba, HuecosQueSeSolapan) {
    // Filled in by hand with just the scenario, position and aspect that HayParedRota is asked
    // about; no animator is needed for the query.
    auto p = std::make_unique<ParedRota>();
    p->escenario = 0;
    p->pos[0] = 50, p->pos[1] = 50, p->pos[2] = 0;
    p->aspecto = kAspectoLN;
    paredes.piezas.push_back(std::move(p));
    struct Caso {
        int32_t escenario;
        float x, z;
        int32_t aspecto;
        bool hay;
    };
    // Two pieces of aspect 46 are one hole within about 66.3 units.
    const Caso casos[] = {
        {0, 116, 0, kAspectoLN, true},    {0, 117, 0, kAspectoLN, false}, {1, 60, 0, kAspectoLN, false},
        {0, 60, 120, kAspectoLN, false},  {0, 60, 119, kAspectoLN, true}, {0, 60, -119, kAspectoLN, true},
        {0, 60, -120, kAspectoLN, false}, {0, 60, -80, 48, false},        {0, 60, -79, 48, true},
    };
    // The query keeps y = 50, so the horizontal distance is x - 50: 116 gives 66 and overlaps, 117
    // gives 67 and does not. Height is limited separately and the limit itself is outside: 119
    // overlaps and 120 does not for aspect 46, 79 and 80 for aspect 48.
    for (const Caso& c : casos) {
        const float centro[3] = {c.x, 50, c.z};
        EXPECT_EQ(paredes.HayParedRota(c.escenario, centro, c.aspecto), c.hay) << c.x << " " << c.z << " " << c.aspecto;
    }
}

TEST_F(ParedesRompiblesPrueba, LaExplosionDelMundoDejaUnaPiezaYSeGuarda) {
    GestoresMapa g;
    g.paredesRompibles = std::make_unique<GestorParedesRompibles>();
    mundo.gestoresMapa = &g;
    GestorParedesRompibles& m = *g.paredesRompibles;
    // The line is added directly instead of through Load, which would have set this mark.
    m.cargado = 1;
    // The base lies one unit under the blast at height 0, since a blast level with the base and
    // without vertical reach does not break the line.
    m.lineas.push_back(Linea(0, 100, kAspectoLN, -1));
    const float pos[3] = {105, 55, 0};
    ASSERT_EQ(mundo.AddExplosion(pos, suelo, 3, nullptr), 0);
    // Several ticks let the same blast meet the line repeatedly while it grows.
    for (int i = 0; i < 3; i++) mundo.ActualizaExplosiones();
    ASSERT_EQ(m.piezas.size(), 1u) << "the growing blast breaks the line once";
    ParedRota& pieza = *m.piezas[0];
    EXPECT_NEAR(pieza.pos[0], 50, 0.01f);
    ASSERT_NE(pieza.animador, nullptr);
    m.Actualiza();
    // Clearing the first blast makes the next one a new explosion, so only the piece already
    // standing there can keep the count at one.
    mundo.BorraExplosiones();
    ASSERT_EQ(mundo.AddExplosion(pos, suelo, 3, nullptr), 0);
    for (int i = 0; i < 3; i++) mundo.ActualizaExplosiones();
    EXPECT_EQ(m.piezas.size(), 1u) << "a second explosion there adds no piece";

    const std::vector<uint8_t> datos = Graba(m);
    GestorParedesRompibles copia;
    ASSERT_EQ(Lee(copia, datos), 0);
    ASSERT_EQ(copia.piezas.size(), 1u);
    EXPECT_NE(copia.piezas[0]->animador, nullptr);
    EXPECT_EQ(copia.piezas[0]->aspecto, kAspectoLN);
    ASSERT_EQ(copia.lineas.size(), 1u);
    // A raw comparison covers the whole line, including the points and height not checked one by
    // one.
    EXPECT_EQ(std::memcmp(&copia.lineas[0], &m.lineas[0], sizeof(LineaParedRompible)), 0);
    // Saving the copy again must give identical bytes, which also covers the piece's state beyond
    // the fields compared above.
    EXPECT_EQ(Graba(copia), datos);
    // g is destroyed when the test body ends, before TearDown runs, so the world has to drop its
    // pointer here.
    mundo.gestoresMapa = nullptr;
}

TEST_F(ParedesRompiblesPrueba, ElModeloTomaLaSombraDelSuelo) {
    PoligonoSuelo* sombra = sectores->GetSector(0)->GetPoligono(1);
    sombra->flags |= 0x8000u;
    // The point lies over the flagged second square in all three cases. The expected shading
    // differs only with the polygon passed in, so it must come from that polygon and not from a
    // lookup by position.
    const float p[3] = {150, 50, 0};
    struct Caso {
        PoligonoSuelo* poligono;
        bool sombreado;
    };
    for (const Caso c : {Caso{sombra, true}, Caso{suelo, false}, Caso{nullptr, false}}) {
        paredes.Libera();
        auto pieza = GestorParedesRompibles::CreaParedRota(0, c.poligono, p, 0, kAspectoLN);
        ASSERT_NE(pieza, nullptr);
        ASSERT_NE(pieza->animador->GetObjetoEscena(), nullptr);
        EXPECT_EQ(pieza->animador->IsModeloSombreado(), c.sombreado);
        // Ownership moves to the manager and pieza is null from here on; later checks go through
        // the manager or its copy.
        paredes.piezas.push_back(std::move(pieza));
        paredes.Actualiza();
        // The byte is not in the animator's block; a loaded piece takes it from its floor again.
        GestorParedesRompibles copia;
        ASSERT_EQ(Lee(copia, Graba(paredes)), 0);
        ASSERT_EQ(copia.piezas.size(), 1u);
        ASSERT_NE(copia.piezas[0]->animador, nullptr);
        EXPECT_EQ(copia.piezas[0]->animador->IsModeloSombreado(), c.sombreado);
    }
}

TEST_F(ParedesRompiblesPrueba, GuardadoMaloSeRechaza) {
    paredes.lineas.push_back(Linea(0, 100));
    const std::vector<uint8_t> bueno = Graba(paredes);
    // Layout: piece count at 0, line count at 4, then the 36-byte line from 8, starting with its
    // aspect at 8 and its scenario at 12. The offsets in the table depend on this order.
    ASSERT_EQ(bueno.size(), 4u + 4u + 36u);
    struct Caso {
        size_t offset;
        int32_t valor;
    };
    const Caso casos[] = {
        {0, 1000}, // pieces that are not there
        {0, -1},   // negative piece count
        {4, 2},    // a line more than stored
        {8, 99},   // aspect beyond the table
        {12, -7},  // scenario below -1
    };
    for (const Caso& c : casos) {
        std::vector<uint8_t> malo = bueno;
        // Only one 32-bit value changes while the rest stays valid, so the rejection can be put
        // down to that value.
        std::memcpy(malo.data() + c.offset, &c.valor, 4);
        GestorParedesRompibles g;
        // A line already present shows that a failed read empties the manager instead of leaving
        // old or half-read contents.
        g.lineas.push_back(Linea(0, 10));
        EXPECT_EQ(Lee(g, malo), 1) << c.offset << " " << c.valor;
        EXPECT_TRUE(g.lineas.empty() && g.piezas.empty());
    }
    GestorParedesRompibles g;
    // Both counts are right here, but 43 bytes remain of 44, so the line's last value cannot be
    // read whole.
    EXPECT_EQ(Lee(g, std::vector<uint8_t>(bueno.begin(), bueno.end() - 1)), 1) << "truncated line";
}

TEST_F(ParedesRompiblesPrueba, LeeLasLineas) {
    // Without a scenario manager, Load has to find the scenario's index in nombresEscenarios;
    // muelle1 matches MUELLE1 in spite of its case.
    mundo.gestorEscenarios = nullptr;
    mundo.nombresEscenarios = {"MUELLE1"};
    DocumentoMsb* doc = parser.ParseTexto(
        "( [ .POS_INI ( 1 2 3 ) .POS_END ( 4 5 6 ) .ESCENARIO muelle1 .ASPECTO ParedRota_PD .ALTURA 40 ]\n"
        "  [ .ESCENARIO OTRO .ASPECTO NADA ] )",
        nullptr);
    ASSERT_TRUE(doc);
    // This leftover must vanish: two lines are expected after Load, not three.
    paredes.lineas.push_back(Linea(0, 10));
    ASSERT_EQ(paredes.Load(doc->GetRaiz()), 0);
    EXPECT_EQ(paredes.cargado, 1);
    ASSERT_EQ(paredes.lineas.size(), 2u);
    const LineaParedRompible& a = paredes.lineas[0];
    EXPECT_EQ(a.escenario, 0);
    EXPECT_EQ(a.aspecto, 49);
    EXPECT_FLOAT_EQ(a.ini[2], 3);
    EXPECT_FLOAT_EQ(a.fin[0], 4);
    EXPECT_FLOAT_EQ(a.altura, 40);
    const LineaParedRompible& b = paredes.lineas[1];
    // Unknown names do not fail the read. The scenario becomes -1, a value the saved form also
    // accepts, the aspect falls back to 0, and absent fields keep their defaults.
    EXPECT_EQ(b.escenario, -1);
    EXPECT_EQ(b.aspecto, 0);
    EXPECT_FLOAT_EQ(b.altura, 30);
    EXPECT_FLOAT_EQ(b.fin[1], 0);
    parser.FreeDocumento(doc);
}
