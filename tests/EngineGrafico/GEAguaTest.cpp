// Water files and surfaces: palettes, checked counts and indexes, vertex ripples, marking, flow,
// binding, the water kernels and the viewpoint pictures' water in every mode, and the demo
// harbour's water through its scene.
#include "ConstructorDatos/EscritorAgua.h"
#include "ConstructorDatos/EscritorTiles.h"
#include "EngineGrafico/GEAgua.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEImagenFondo.h"
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "EngineGrafico/KernelsAgua.h"
#include "EngineGrafico/SpansRLE16.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GESuperficie.h"
#include "EntornoEscena.h"
#include "comun/FicheroMemoria.h"
#include "comun/JuegoInstalado.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace {

// Water read from bytes in memory.
class AguaPrueba : public GEAgua {
public:
    explicit AguaPrueba(std::vector<uint8_t> b) : bytes(std::move(b)) {}
    Fichero* AbreFichero(const char*) override { return new FicheroMemoria(bytes); }
    std::vector<uint8_t> bytes;
};

// One texture whose texel (x, y) is (x + y) & 255 and whose colour k is k | 0x0800 (never 0).
AguaEscrita AguaSimple(std::vector<SuperficieAguaEscrita> superficies, int puntosVista = 2) {
    AguaEscrita a;
    std::vector<uint8_t> t(65536);
    for (int y = 0; y < 256; y++)
        for (int x = 0; x < 256; x++) t[size_t(y * 256 + x)] = uint8_t(x + y);
    std::vector<uint16_t> c(256);
    for (int k = 0; k < 256; k++) c[size_t(k)] = uint16_t(k | 0x0800);
    a.texturas = {t};
    a.colores = {c};
    for (int i = 0; i < puntosVista; i++) a.puntosVista.push_back(superficies);
    return a;
}

// Where the first surface's fields lie in a file of AguaSimple: its head and its block.
struct Disposicion {
    size_t cabeza, vertices, poligonos, filas, tramos;
};
Disposicion DisposicionDe(const std::vector<uint8_t>& b, const SuperficieAguaEscrita& s) {
    uint32_t o = 0;
    std::memcpy(&o, b.data() + 8, 4);
    Disposicion d;
    d.cabeza = o + 4;
    d.vertices = d.cabeza + 36;
    d.poligonos = d.vertices + 40 * s.vertices.size();
    d.filas = d.poligonos + 76 * s.poligonos.size();
    d.tramos = d.filas + 8 * s.filas.size();
    return d;
}

void PonU32(std::vector<uint8_t>& b, size_t o, uint32_t v) { std::memcpy(b.data() + o, &v, 4); }
void PonU16(std::vector<uint8_t>& b, size_t o, uint16_t v) { std::memcpy(b.data() + o, &v, 2); }

} // namespace

TEST(GEAgua, AbrePaletasYVuelveAAbrir) {
    AguaEscrita e = AguaSimple({SuperficieRectangular("MAR", 0, 0, 0, 8, 4, 4)});
    e.colores[0][0] = 0xF81F;
    AguaPrueba a(EscribeAgua(e));
    ASSERT_EQ(a.Abre("X.H2O"), 0);
    EXPECT_EQ(a.ticks, 0x1234u);
    EXPECT_EQ(a.GetNumPuntosVista(), 2u);
    ASSERT_EQ(a.GetNumTexturas(), 1u);
    EXPECT_EQ(a.paletas[0].rgb[0], 248);
    EXPECT_EQ(a.paletas[0].rgb[1], 0);
    EXPECT_EQ(a.paletas[0].rgb[2], 248);
    EXPECT_EQ(a.paletas[0].GetFila(0)[0], 0xF81F);
    EXPECT_EQ(a.paletas[0].GetFila(1)[0], 0xF81F);

    GEImagenFondoRLE im;
    ASSERT_EQ(im.Crea(8, 4, 8), 0);
    ASSERT_EQ(a.LeePuntoVista(0, &im), 0);
    ASSERT_EQ(im.GetNumAgua(), 1);
    const GESuperficieAgua& s = (*im.agua)[0];
    EXPECT_TRUE(s.TieneDatos());
    EXPECT_EQ(s.textura, a.GetTextura(0)) << "bound to the day row when read";
    EXPECT_EQ(s.flujoX, 0.0f);
    EXPECT_EQ(s.columnaMin, 0);
    EXPECT_EQ(s.columnaMax, 8);

    ASSERT_EQ(a.Abre("X.H2O"), 0);
    EXPECT_FALSE(s.TieneDatos()) << "a second open releases the first one's surfaces";
    EXPECT_EQ(s.textura, nullptr);
}

TEST(GEAgua, SuperficiesQueMientenSeRechazan) {
    const SuperficieAguaEscrita sup = SuperficieRectangular("MAR", 0, 0, 10, 8, 14, 4);
    const std::vector<uint8_t> bueno = EscribeAgua(AguaSimple({sup}));
    const Disposicion d = DisposicionDe(bueno, sup);
    struct Caso {
        const char* que;
        size_t offset;
        uint32_t valor;
        bool u16;
    };
    const Caso casos[] = {
        {"no vertices", d.cabeza + 8, 0, false},
        {"no rows", d.cabeza + 24, 0, false},
        {"no polygons", d.cabeza + 12, 0, false},
        {"no spans", d.cabeza + 16, 0, false},
        {"a texture that is not there", d.cabeza + 32, 1, false},
        {"a vertex offset between vertices", d.poligonos + 4, 41, false},
        {"a vertex offset past the vertices", d.poligonos + 8, uint32_t(40 * sup.vertices.size()), false},
        {"a polygon index past the polygons", d.tramos, uint32_t(sup.poligonos.size()), true},
        {"rows holding more spans than there are", d.filas + 4, 1000, false},
        {"a span ending before it starts", d.tramos + 4, uint32_t(uint16_t(-5)), true},
        {"more vertices than the file holds", d.cabeza + 8, 0x7FFFFFFF, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<uint8_t> b = bueno;
        if (c.u16)
            PonU16(b, c.offset, uint16_t(c.valor));
        else
            PonU32(b, c.offset, c.valor);
        AguaPrueba a(b);
        ASSERT_EQ(a.Abre("X"), 0);
        GEImagenFondoRLE im;
        ASSERT_EQ(im.Crea(8, 20, 8), 0);
        EXPECT_EQ(a.LeePuntoVista(0, &im), 1);
        ASSERT_NE(im.agua, nullptr);
        EXPECT_FALSE((*im.agua)[0].TieneDatos());
        EXPECT_EQ(a.LeePuntoVista(1, &im), 0) << "the other viewpoint's section is whole";
    }
    // Heads that announce more than the file holds.
    for (uint32_t n : {0x40000000u, 0x10000u}) {
        std::vector<uint8_t> b = bueno;
        PonU32(b, n == 0x10000u ? 4 : 0, n);
        AguaPrueba a(b);
        EXPECT_EQ(a.Abre("X"), 1);
        EXPECT_FALSE(a.IsAbierta());
    }
    AguaPrueba cortada(std::vector<uint8_t>(bueno.begin(), bueno.begin() + 1000));
    EXPECT_EQ(cortada.Abre("X"), 1);
}

namespace {

struct SuperficieLeida {
    AguaPrueba agua;
    GEImagenFondoRLE imagen;
    GESuperficieAgua* s = nullptr;
    explicit SuperficieLeida(const AguaEscrita& e) : agua(EscribeAgua(e)) {
        if (agua.Abre("X") != 0 || imagen.Crea(64, 64, 128) != 0 || agua.LeePuntoVista(0, &imagen) != 0) return;
        s = &(*imagen.agua)[0];
    }
};

} // namespace

// The scene's tick steps every row of a shown surface, so that drawing (which marks only what it
// shows) changes nothing; the stepped ripples come back whole from a saved game's bytes, and a
// save of another water is refused.
TEST(GEAgua, OndasAvanzanConElTickYVuelvenDeLaPartida) {
    const AguaEscrita e = AguaSimple({SuperficieRectangular("MAR", 0, 8, 10, 24, 18, 8)});
    SuperficieLeida a(e), b(e);
    ASSERT_NE(a.s, nullptr);
    ASSERT_NE(b.s, nullptr);
    for (int tick = 0; tick < 3; tick++) {
        a.agua.ticks++;
        a.imagen.AvanzaOndasAgua();
    }
    const std::vector<VerticeAgua> tras = a.s->vertices;
    const std::vector<PoligonoAgua> poligonos = a.s->poligonos;
    bool movidas = false;
    for (size_t i = 0; i < tras.size(); i++) movidas = movidas || tras[i].fase1 != b.s->vertices[i].fase1;
    EXPECT_TRUE(movidas) << "three ticks step the phases of the rows out of view too";
    EXPECT_TRUE(a.s->MarcaRect(0, 0, 64, 64));
    for (size_t i = 0; i < tras.size(); i++) {
        EXPECT_EQ(a.s->vertices[i].u, tras[i].u) << "drawing the tick's picture steps nothing";
        EXPECT_EQ(a.s->vertices[i].fase1, tras[i].fase1);
    }

    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(a.agua.SerializaEstado(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    auto r = Lector(bytes);
    ASSERT_EQ(b.agua.SerializaEstado(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(r->GetRestante(), 0);
    EXPECT_EQ(b.agua.ticks, a.agua.ticks);
    for (size_t i = 0; i < tras.size(); i++) {
        EXPECT_EQ(b.s->vertices[i].u, tras[i].u);
        EXPECT_EQ(b.s->vertices[i].v, tras[i].v);
        EXPECT_EQ(b.s->vertices[i].fase2, tras[i].fase2);
    }
    for (size_t k = 0; k < poligonos.size(); k++) {
        EXPECT_EQ(b.s->poligonos[k].dudx, poligonos[k].dudx) << "gradients made again from the vertices";
        EXPECT_EQ(b.s->poligonos[k].dvdy, poligonos[k].dvdy);
    }
    // The loaded surface stands as the saved one did: a picture of the same tick steps nothing.
    EXPECT_TRUE(b.s->MarcaRect(0, 0, 64, 64));
    EXPECT_EQ(b.s->vertices[0].fase1, tras[0].fase1);
    StreamGrabacionEscritura otra(64, 64);
    ASSERT_EQ(b.agua.SerializaEstado(1, &otra), 0);
    EXPECT_EQ(BytesEscritos(otra), bytes) << "saved again, the same bytes";

    SuperficieLeida mayor(AguaSimple({SuperficieRectangular("MAR", 0, 8, 10, 40, 18, 8)}));
    ASSERT_NE(mayor.s, nullptr);
    auto r2 = Lector(bytes);
    EXPECT_NE(mayor.agua.SerializaEstado(0, r2.get()), 0);
    auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 2)));
    EXPECT_NE(b.agua.SerializaEstado(0, corto.get()), 0);
}

// A surface read again (the mission loaded again in the same run) ripples from the same phases.
TEST(GESuperficieAgua, CadaLecturaEmpiezaConLasMismasFases) {
    const AguaEscrita e = AguaSimple({SuperficieRectangular("Rio_Norte", 0, 8, 10, 24, 18, 8)});
    SuperficieLeida a(e), b(e);
    ASSERT_NE(a.s, nullptr);
    ASSERT_NE(b.s, nullptr);
    ASSERT_EQ(a.s->vertices.size(), b.s->vertices.size());
    bool variadas = false;
    for (size_t i = 0; i < a.s->vertices.size(); i++) {
        EXPECT_EQ(a.s->vertices[i].fase1, b.s->vertices[i].fase1) << i;
        EXPECT_EQ(a.s->vertices[i].fase2, b.s->vertices[i].fase2) << i;
        variadas = variadas || a.s->vertices[i].fase1 != a.s->vertices[0].fase1;
    }
    EXPECT_TRUE(variadas);
}

TEST(GESuperficieAgua, VerticesMarcasYFlujo) {
    SuperficieLeida l(AguaSimple({SuperficieRectangular("Rio_Norte", 0, 8, 10, 24, 18, 8)}));
    ASSERT_NE(l.s, nullptr);
    GESuperficieAgua& s = *l.s;
    for (VerticeAgua& v : s.vertices) {
        EXPECT_GE(v.fase1, 0.0f);
        EXPECT_LT(v.fase1, 360.0f);
        v.fase1 = v.fase2 = 0.0f;
    }
    s.ActualizaVertice(0, s.vertices[0]);
    EXPECT_FLOAT_EQ(s.vertices[0].u, s.reposoU[0] + 7.0f);
    EXPECT_FLOAT_EQ(s.vertices[0].v, s.reposoV[0] + 5.0f);
    // Once per tick counter value; a phase of 360 (or far past it) reads like 0.
    l.agua.ticks++;
    s.vertices[1].fase1 = 360.0f;
    s.vertices[1].fase2 = 360.0f * 1000.0f;
    s.ActualizaVertice(1, s.vertices[1]);
    EXPECT_FLOAT_EQ(s.vertices[1].u, s.reposoU[1] + 7.0f);
    EXPECT_NEAR(s.vertices[1].v, s.reposoV[1] + 5.0f, 1e-4);
    s.vertices[1].u = -1.0f;
    s.ActualizaVertice(1, s.vertices[1]);
    EXPECT_EQ(s.vertices[1].u, -1.0f);

    // Marking: rows 10 to 17, columns 8 to 24.
    l.agua.ticks++;
    EXPECT_TRUE(s.MarcaRect(0, 0, 100, 11));
    std::vector<VerticeAgua> antes = s.vertices;
    for (float& u : s.reposoU) u += 100.0f;
    EXPECT_TRUE(s.MarcaRect(0, 0, 100, 100)) << "a second mark in the tick still meets the rows";
    for (size_t i = 0; i < antes.size(); i++) {
        if (s.vertices[i].y > 12.0f) continue; // only rows 10 and 11's polygons were refreshed before
        EXPECT_EQ(s.vertices[i].u, antes[i].u) << i;
    }
    EXPECT_FALSE(s.MarcaRect(0, 0, 100, 10)) << "ending at the first row";
    EXPECT_FALSE(s.MarcaRect(0, 10, 8, 4)) << "wholly left of the first column";
    EXPECT_FALSE(s.MarcaRect(0, 18, 100, 4)) << "below the last row";
    EXPECT_TRUE(s.MarcaRect(23, 17, 1, 1));

    // Flow by name: eight characters, case ignored; the offset follows the tick counter.
    l.agua.SetFlujo(0, "RIO_NORTE_Y_MAS", Vec2{2.0f, -1.0f});
    EXPECT_EQ(s.flujoX, 2.0f);
    EXPECT_EQ(s.flujoY, -1.0f);
    l.agua.SetFlujo(0, "RIO_SUR", Vec2{5.0f, 5.0f});
    EXPECT_EQ(s.flujoX, 2.0f);
    l.imagen.AvanzaAgua();
    EXPECT_EQ(s.offsetFlujoX, float(l.agua.ticks) * 2.0f);
    EXPECT_EQ(s.offsetFlujoY, -float(l.agua.ticks));
}

// A run that draws nothing steps its water as one that draws: the flow and the ripples step
// whether the picture's rows are loaded or not, and a surface just read has its resting gradients
// (for a picture drawn before the first tick) with no vertex stepped.
TEST(GESuperficieAgua, SinFilasCargadasAvanzaYLaLecturaDaLosGradientesDeReposo) {
    AguaPrueba agua(EscribeAgua(AguaSimple({SuperficieRectangular("MAR", 0, 8, 10, 24, 18, 8)})));
    ASSERT_EQ(agua.Abre("X"), 0);
    GEImagenFondoRLE sinFilas;
    ASSERT_EQ(agua.LeePuntoVista(0, &sinFilas), 0);
    ASSERT_EQ(sinFilas.GetNumAgua(), 1);
    GESuperficieAgua& s = (*sinFilas.agua)[0];
    ASSERT_FALSE(s.poligonos.empty());
    for (const PoligonoAgua& p : s.poligonos) {
        EXPECT_NEAR(p.dudx, 32768, 1) << "u is half of x at rest";
        EXPECT_NEAR(p.dvdx, 0, 1);
    }
    for (uint32_t sello : s.sellosVertice) EXPECT_EQ(sello, 0u);

    agua.SetFlujo(0, "MAR", Vec2{2.0f, -1.0f});
    agua.ticks++;
    sinFilas.AvanzaAgua();
    EXPECT_EQ(s.offsetFlujoX, float(agua.ticks) * 2.0f);
    EXPECT_EQ(s.offsetFlujoY, -float(agua.ticks));
    sinFilas.AvanzaOndasAgua();
    for (uint32_t sello : s.sellosVertice) EXPECT_EQ(sello, agua.ticks);
}

TEST(GESuperficieAgua, ParteInferiorYPaletas) {
    SuperficieAguaEscrita e = SuperficieRectangular("A", 0, 0, 0, 8, 8, 8);
    e.poligonos[0].inferior = 1;
    SuperficieLeida l(AguaSimple({e}));
    ASSERT_NE(l.s, nullptr);
    GESuperficieAgua& s = *l.s;
    // All vertices on one texture position: the lower gradients are both 0.
    for (float& u : s.reposoU) u = 3.0f;
    for (float& v : s.reposoV) v = 3.0f;
    for (VerticeAgua& v : s.vertices) v.fase1 = v.fase2 = 90.0f;
    s.poligonos[0].dy23 = 4.0f;
    l.agua.ticks++;
    EXPECT_TRUE(s.MarcaRect(0, 0, 8, 8));
    EXPECT_EQ(s.poligonos[0].dudyInferior, 1.0f);
    EXPECT_EQ(s.poligonos[0].dvdyInferior, 0.0f);
    EXPECT_EQ(s.poligonos[0].fila, -1);

    const uint16_t noche[256] = {};
    s.SetPaleta(true, noche);
    EXPECT_EQ(s.filaPaleta, noche);
    s.SetPaleta(true, nullptr);
    EXPECT_EQ(s.filaPaleta, l.agua.paletas[0].GetFilaDirecta(1));
    s.SetPaleta(false, noche);
    EXPECT_EQ(s.filaPaleta, l.agua.paletas[0].GetFilaDirecta(0));
    s.Libera();
    s.SetPaleta(false, nullptr);
    EXPECT_EQ(s.filaPaleta, nullptr);
    EXPECT_EQ(s.textura, nullptr);
}

namespace {

// A run-length picture of one row: (code, count) pairs; water under every column.
struct ImagenConAgua {
    AguaPrueba agua;
    std::unique_ptr<GEImagenFondoRLE> im;
    ImagenConAgua(std::vector<uint8_t> fila, int32_t ancho, bool paleta)
        : agua(EscribeAgua(AguaSimple({SuperficieRectangular("A", 0, 0, 0, ancho, 2, 4)}))) {
        if (paleta) {
            auto* p = new GEImagenFondoPaleta();
            p->Crea(ancho, 2, int32_t(2 * fila.size()));
            p->paletaPropia.filtro = nullptr;
            for (int k = 0; k < 256; k++) p->paletaPropia.SetColor16(0, k, uint16_t(0xF000 | k));
            im.reset(p);
        } else {
            im = std::make_unique<GEImagenFondoRLE>();
            im->Crea(ancho, 2, int32_t(2 * fila.size()));
        }
        uint32_t o = uint32_t(fila.size());
        std::memcpy(im->datos, fila.data(), fila.size());
        std::memcpy(im->datos + o, fila.data(), fila.size());
        std::memcpy(im->bloque + 4, &o, 4);
        agua.Abre("X");
        // Viewpoint 0 of a palettised picture takes no water: use the second.
        agua.LeePuntoVista(1, im.get());
        for (GESuperficieAgua& s : *im->agua)
            for (VerticeAgua& v : s.vertices) {
                v.fase1 = v.fase2 = 90.0f;
                v.velocidad1 = v.velocidad2 = 0.0f;
            }
        agua.ticks++;
        im->MarcaRect(0.0f, 0.0f, float(ancho), 2.0f);
    }
    std::vector<uint16_t> Dibuja(int modo, bool escalado, uint16_t fondo) {
        std::vector<uint16_t> d(size_t(im->ancho) + 1, fondo);
        FuncionSpan f = im->GetSpan(ModoDibujo(modo), 32, escalado, 0);
        if (f)
            f(*im, 1, d.data() + 1, im->ancho, escalado ? 0 : 0, 0x10000, im->paleta ? im->paleta->GetFila(0) : nullptr,
              nullptr);
        d.erase(d.begin());
        return d;
    }
    // The row from column x to its end (the scaled writer at one source pixel per pixel).
    std::vector<uint16_t> DibujaDesde(int modo, bool escalado, uint16_t fondo, int32_t x) {
        std::vector<uint16_t> d(size_t(im->ancho - x), fondo);
        FuncionSpan f = im->GetSpan(ModoDibujo(modo), 32, escalado, 0);
        if (f)
            f(*im, 1, d.data(), im->ancho - x, escalado ? x << 16 : x, 0x10000,
              im->paleta ? im->paleta->GetFila(0) : nullptr, nullptr);
        return d;
    }
};

} // namespace

TEST(GEImagenFondoRLE, CadaModoDibujaSuAgua) {
    // Columns 0-4 clear, 5-14 water code 1, 15-22 code 2, 23 clear.
    ImagenConAgua i({0, 5, 1, 10, 2, 8, 0, 1}, 24, false);
    ASSERT_TRUE(i.im->ValidaFilas());
    ASSERT_EQ(i.im->GetNumAgua(), 1);
    const uint16_t fondo = 0x0001;
    // Texel (x, y) is x + y; with phases of 90 degrees the texture position is column / 2, row / 2.
    auto Opaco = [](int32_t x) { return uint16_t((((x / 2) + 0) & 255) | 0x0800); };
    const std::vector<uint16_t> opaco = i.Dibuja(1, false, fondo);
    for (int32_t x = 0; x < 24; x++) {
        SCOPED_TRACE(x);
        if (x < 5 || x == 23) {
            EXPECT_EQ(opaco[size_t(x)], fondo);
        } else if (x < 15) {
            EXPECT_EQ(opaco[size_t(x)], Opaco(x));
        } else {
            EXPECT_EQ(opaco[size_t(x)], MedioRGB565(fondo, Opaco(x))) << "code 2 blends in mode 1";
        }
    }
    struct Caso {
        int modo;
        bool codigo1, codigo2;
    };
    for (Caso c : {Caso{2, false, true}, Caso{5, true, false}, Caso{3, true, true}, Caso{4, true, true}})
        for (bool escalado : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.modo << " " << escalado);
            // No water colour, opaque or blended, is white.
            const std::vector<uint16_t> d = i.Dibuja(c.modo, escalado, 0xFFFF);
            for (int32_t x = 5; x < 23; x++) EXPECT_EQ(d[size_t(x)] != 0xFFFF, x < 15 ? c.codigo1 : c.codigo2) << x;
        }
    EXPECT_EQ(i.Dibuja(1, true, fondo), opaco) << "a step of one pixel draws as unscaled";
    EXPECT_EQ(i.im->GetSpan(0, 32, 0, 0), nullptr);
    EXPECT_EQ(i.im->GetSpan(1, 32, 0, 1), nullptr) << "no masked writers";

    GEImagenFondoRLE seca;
    seca.Crea(4, 1, 2);
    EXPECT_EQ(seca.GetSpan(1, 32, 0, 0), nullptr) << "no writer without water";
}

// The water picture holds no palette: the drawing area draws it all the same, water where its
// codes say, and it ripples once the surfaces are marked again at a later tick.
TEST(GEImagenFondoRLE, ElAreaDibujaSuAguaSinPaleta) {
    ImagenConAgua i({0, 5, 1, 10, 2, 8, 0, 1}, 24, false);
    ASSERT_EQ(i.im->paleta, nullptr);
    const std::vector<uint16_t> esperado = i.Dibuja(1, false, 0x0001);
    GESuperficieMemoria sup;
    ASSERT_EQ(sup.CreaOffscreen(24, 2, 16, 0xF800, 0x07E0, 0x001F), 0);
    GEAreaDibujo area;
    area.Init(&sup);
    auto Fila = [&] {
        std::vector<uint16_t> f(24);
        std::memcpy(f.data(), sup.GetMemoria() + (24 * 16 + 31) / 32 * 4, f.size() * 2);
        return f;
    };
    area.FillRect(GERectangulo{0, 0, 24, 2}, 0x0001, DIBUJO_NORMAL);
    area.DrawBitmapZoom(0.0f, 0.0f, 1.0f, i.im.get(), 0, nullptr, DIBUJO_NORMAL, 32);
    EXPECT_EQ(Fila(), esperado);

    for (GESuperficieAgua& s : *i.im->agua)
        for (VerticeAgua& v : s.vertices) v.velocidad1 = v.velocidad2 = 45.0f;
    for (int t = 0; t < 2; t++) {
        i.agua.ticks++;
        i.im->MarcaRect(0.0f, 0.0f, 24.0f, 2.0f);
    }
    area.DrawBitmapZoom(0.0f, 0.0f, 1.0f, i.im.get(), 0, nullptr, DIBUJO_NORMAL, 32);
    EXPECT_NE(Fila(), esperado);
}

TEST(GEImagenFondoPaleta, ColoresYAgua) {
    // 4 colours (code 1), 4 colours with water (code 2), 4 water (130), 4 of code 129.
    std::vector<uint8_t> fila = {1, 4, 0, 1, 2, 3, 4, 2, 4, 0, 5, 6, 7, 8, 130, 4, 0, 129, 4, 0};
    ImagenConAgua i(fila, 16, true);
    ASSERT_TRUE(i.im->ValidaFilas());
    const uint16_t fondo = 0x0001;
    auto Agua = [](int32_t x) { return uint16_t((x / 2) | 0x0800); };
    const std::vector<uint16_t> d = i.Dibuja(1, false, fondo);
    for (int32_t x = 0; x < 4; x++) EXPECT_EQ(d[size_t(x)], 0xF000 | (x + 1)) << x;
    for (int32_t x = 4; x < 8; x++) EXPECT_EQ(d[size_t(x)], MedioRGB565(uint16_t(0xF000 | (x + 1)), Agua(x))) << x;
    for (int32_t x = 8; x < 12; x++) EXPECT_EQ(d[size_t(x)], Agua(x)) << x;
    for (int32_t x = 12; x < 16; x++) EXPECT_EQ(d[size_t(x)], fondo) << x;
    EXPECT_EQ(i.Dibuja(1, true, fondo), d);
    for (int modo : {0, 2, 5}) EXPECT_EQ(i.im->GetSpan(ModoDibujo(modo), 32, 0, 0), nullptr);
    // Mode 3: the exact average unscaled; mode 4: the halved one.
    const std::vector<uint16_t> m3 = i.Dibuja(3, false, 0x0842), m4 = i.Dibuja(4, false, 0x0842);
    EXPECT_EQ(m3[1], PromedioRGB565(0x0842, 0xF002));
    EXPECT_EQ(m4[1], MedioRGB565(0x0842, 0xF002));

    // Without water a code-130 run is left alone.
    i.im->SetAgua(nullptr);
    const std::vector<uint16_t> seca = i.Dibuja(1, false, fondo);
    for (int32_t x = 8; x < 12; x++) EXPECT_EQ(seca[size_t(x)], fondo);
    EXPECT_EQ(seca[4], 0xF005) << "code 2 keeps its colours";
}

TEST(GEImagenFondo, EmpezarEnCualquierColumnaDaLaColaDeLaFila) {
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> fila; // 12 columns
        bool paleta;
    } casos[] = {
        // Runs of 3 colours, 2 water, 4 colours with water, 1 of code 129 and 2 colours.
        {"palettised", {1, 3, 0, 1, 2, 3, 130, 2, 0, 2, 4, 0, 4, 5, 6, 7, 129, 1, 0, 1, 2, 0, 8, 9}, true},
        // Runs of 2 clear, 3 water code 1, 4 code 2, 1 clear and 2 code 1.
        {"run-length", {0, 2, 1, 3, 2, 4, 0, 1, 1, 2}, false},
    };
    for (const Caso& c : casos) {
        ImagenConAgua i(c.fila, 12, c.paleta);
        ASSERT_TRUE(i.im->ValidaFilas()) << c.nombre;
        for (bool escalado : {false, true}) {
            const std::vector<uint16_t> completa = i.DibujaDesde(1, escalado, 0x0001, 0);
            for (int32_t x = 1; x < 12; x++)
                EXPECT_EQ(i.DibujaDesde(1, escalado, 0x0001, x),
                          std::vector<uint16_t>(completa.begin() + x, completa.end()))
                    << c.nombre << " column " << x << (escalado ? " scaled" : "");
        }
    }
}

TEST(KernelsAgua, TexturaPeriodicaYCacheDeFila) {
    ImagenConAgua i({1, 16}, 16, false);
    GESuperficieAgua& s = (*i.im->agua)[0];
    std::vector<uint16_t> a(16, 0), b(16, 0);
    int32_t n = 16;
    uint16_t* d = a.data();
    DrawAguaFila(s, 1, 0, n, d);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(d, a.data() + 16);
    // 256 texels further along, the same texels.
    s.offsetFlujoX = 256.0f;
    s.offsetFlujoY = 256.0f;
    i.agua.ticks++;
    i.im->MarcaRect(0.0f, 0.0f, 16.0f, 2.0f);
    n = 16;
    d = b.data();
    DrawAguaFila(s, 1, 0, n, d);
    EXPECT_EQ(a, b);
    // Two runs of one row: the second call starts at the span where the first one stopped.
    std::vector<uint16_t> c(16, 0);
    n = 6;
    d = c.data();
    DrawAguaFila(s, 1, 0, n, d);
    const CacheFilaAgua tras = s.cache;
    EXPECT_EQ(tras.fila, 1);
    EXPECT_GT(tras.actual, s.filas[1].primera);
    n = 10;
    DrawAguaFila(s, 1, 6, n, d);
    EXPECT_EQ(c, a);
    // Outside the surface's rows nothing is drawn.
    n = 4;
    d = c.data();
    DrawAguaFila(s, 7, 0, n, d);
    EXPECT_EQ(n, 4);
}

// The first span of a row ending past a column, found by halving over the row's largest ends, is
// the one a walk from the row's start finds, whatever order the spans come in.
TEST(KernelsAgua, LaBusquedaDelTramoIgualaAlRecorrido) {
    ImagenConAgua i({1, 16}, 16, false);
    GESuperficieAgua& s = (*i.im->agua)[0];
    ASSERT_GE(s.filas.size(), 2u);
    const FilaAgua f = s.filas[1];
    ASSERT_GE(f.cuenta, 1u);
    ASSERT_EQ(s.finMaximo.size(), s.tramos.size());
    // Spans out of order, overlapping, empty and repeated, each on one of the row's polygons.
    const int16_t extremos[][2] = {{4, 9}, {0, 3}, {2, 2}, {8, 16}, {1, 7}, {8, 16}, {12, 14}, {0, 16}};
    std::vector<TramoAgua> fila;
    for (size_t k = 0; k < std::size(extremos); k++)
        fila.push_back({s.tramos[f.primera + k % f.cuenta].poligono, extremos[k][0], extremos[k][1]});
    s.tramos.erase(s.tramos.begin() + f.primera, s.tramos.begin() + f.primera + f.cuenta);
    s.tramos.insert(s.tramos.begin() + f.primera, fila.begin(), fila.end());
    for (size_t r = 2; r < s.filas.size(); r++) s.filas[r].primera += uint32_t(fila.size()) - f.cuenta;
    s.filas[1].cuenta = uint32_t(fila.size());
    auto Desde = [&](int32_t x) {
        std::vector<uint16_t> d(size_t(16 - x), 0x0001);
        int32_t n = 16 - x;
        uint16_t* p = d.data();
        s.cache = CacheFilaAgua{};
        DrawAguaFila(s, 1, x, n, p);
        d.push_back(uint16_t(n));
        d.push_back(uint16_t(s.cache.actual));
        return d;
    };
    s.CalculaFinMaximo();
    ASSERT_EQ(s.finMaximo.size(), s.tramos.size());
    std::vector<std::vector<uint16_t>> porMitades;
    for (int32_t x = 0; x < 16; x++) porMitades.push_back(Desde(x));
    s.finMaximo.clear();
    for (int32_t x = 0; x < 16; x++) EXPECT_EQ(Desde(x), porMitades[size_t(x)]) << "column " << x;
}

TEST(EscenaDemo, ElPuertoAbreSuAguaYLaSustituta) {
    JuegoInstalado juego;
    ASSERT_TRUE(juego.Ok());
    ServiciosEscenaPrueba servicios;
    GEEscena e;
    ASSERT_EQ(e.Carga("DATA\\MISIONES\\PUERTO\\PUERTO1.ESC", 1, "DATA\\MISIONES\\PUERTO\\PUERTO1.H2O", "",
                      "DATA\\MISIONES\\PUERTO\\PUERTO1.DES", nullptr, 1),
              0);
    ASSERT_TRUE(e.agua.IsAbierta());
    // The basin's rows on the harbour's picture, its world moved down.
    const float basin = 300.0f + float(kBajadaMapaDemo);
    for (int i = 0; i < 2; i++) {
        GEImagenFondoRLE* im = e.GetPuntoVista(i)->imagenRLE;
        ASSERT_NE(im, nullptr);
        ASSERT_EQ(im->GetNumAgua(), 2);
        EXPECT_TRUE(im->MarcaRect(0.0f, basin, 640.0f, 180.0f));
        EXPECT_FALSE(im->MarcaRect(0.0f, 0.0f, 640.0f, float(kBajadaMapaDemo))) << "no water north of the harbour";
        // Every water column of a row is drawn in mode 1.
        std::vector<uint16_t> d(640, 0x0001);
        im->GetSpan(1, 32, 0, 0)(*im, 400 + kBajadaMapaDemo, d.data(), 640, 0, 0, nullptr, nullptr);
        for (int32_t x = 80; x < 560 + 40 * i; x++) ASSERT_NE(d[size_t(x)], 0x0001) << i << " " << x;
        EXPECT_EQ(d[10], 0x0001);
    }
    const GESuperficieAgua* antes = &(*e.GetPuntoVista(0)->imagenRLE->agua)[0];
    const uint8_t texel = antes->textura[0];
    const uint16_t colorDia = antes->filaPaleta[texel];
    e.CargaAgua(true);
    EXPECT_EQ(e.agua.nombre, "DATA\\MISIONES\\PUERTO\\PUERTO1_SUST.H2O");
    ASSERT_TRUE(e.agua.IsAbierta());
    const GESuperficieAgua& sust = (*e.GetPuntoVista(0)->imagenRLE->agua)[0];
    ASSERT_TRUE(sust.TieneDatos());
    EXPECT_NE(sust.filaPaleta[sust.textura[0]], colorDia) << "the substitute water has its own colours";
}
