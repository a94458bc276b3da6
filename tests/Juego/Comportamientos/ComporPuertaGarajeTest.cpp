// Garage doors: reading, the shutter's travel and the transfers it switches at half travel, the
// composed images and the saved block.
#include "comun/FicherosTemporales.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/Ordenes.h"
#include "EngineGrafico/EntornoEscena.h"
#include "EngineGrafico/GEBitmapRLE16.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Comportamientos/ComporPuertaGaraje.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Garaje = ComporPuertaGaraje;

// Checks a garage door component from its text description to its saved block. A fixture builds a
// one-sector world with two floor squares, of which just the west one has an automatic transfer,
// and points g_Mundo at it while a test runs. The door tests create a component over that world,
// drive it with messages and one Update per tick, then read its state, displacement, images and
// the flags on the shared west polygon. The composition tests need no world: they call the row
// composer directly on small 8-bit sources and decode the run-length result into plain numbers to
// compare.
constexpr uint32_t kMarcasGaraje = GestorAutoTransfers::kFlagPoligono | GestorAutoTransfers::kFlagPoligonoVehiculos;

// Two floor squares: the west one leads in by an automatic transfer, the east one has none.
const char* const kSueloGaraje = "VERSION 0\n"
                                 "V -100 0\nV 0 0\nV 100 0\nV -100 100\nV 0 100\nV 100 100\n"
                                 "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                                 "POLIGONO 1 2 5 4 ALTURA 0 FLAGS TRANSITABLE\n";

// The volume runs from (0,0) to (100,0) and the shutter travels between 0 and 40, so half travel
// is 20. The two transfer points fall in the centres of the two floor squares. Extra fields go in
// before the closing bracket, so each test adds just what it varies.
std::string DescripcionGaraje(const std::string& extra) {
    return "[ .POS [ .ESC PRUEBA .XYZ ( 0 50 0 ) ] .VOL_POSINI ( 0 0 0 ) .VOL_POSEND ( 100 0 0 ) .VOL_ALTURA 60"
           " .DESP_MIN_Y 0 .DESP_MAX_Y 40 .SECTORES_AUTOTRANSFER0 ( ( -50 50 0 ) ( 50 50 0 ) ) .ESCENARIO0 PRUEBA " +
           extra + " ]";
}

class PuertasGaraje : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector(kSueloGaraje);
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"PRUEBA"};
        anterior = g_Mundo;
        // The previous global is kept so TearDown can put it back. The world must be installed
        // before a door is created, as the tests hand the component no world of their own.
        g_Mundo = &mundo;
        Sector* s = tabla->GetSector(0);
        conTransfer = s->FindPoligono(-50, 50);
        sinTransfer = s->FindPoligono(50, 50);
        ASSERT_NE(conTransfer, nullptr);
        ASSERT_NE(sinTransfer, nullptr);
        gestores.autoTransfers = std::make_unique<GestorAutoTransfers>();
        AutoTransfer t;
        t.origen = conTransfer;
        // A single transfer, for pedestrians and vehicles alike, starts at the west polygon. The
        // east one gets none, although its polygon flag is raised below, so a door that trusted
        // the flag alone would keep one polygon too many.
        t.flags = AutoTransfer::kPeatones | AutoTransfer::kVehiculos;
        gestores.autoTransfers->transfers.push_back(t);
        mundo.gestoresMapa = &gestores;
        conTransfer->flags |= kMarcasGaraje;
        sinTransfer->flags |= GestorAutoTransfers::kFlagPoligono;
        RegistraBichos(mundo, {&dueno});
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so mundo outlives the sector table, the managers
        // and the owner it points to. Its pointers are therefore cleared here, while everything
        // still exists.
        VaciaBichos(mundo);
        mundo.gestoresMapa = nullptr;
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // Brings a door up in the order the tests rely on: read the description, attach the owner,
    // then PostInit. A failed assertion leaves just this helper, and the calling test goes on.
    void Crea(Garaje& g, const std::string& texto) {
        ASSERT_EQ(g.Init(Nodo(texto.c_str())), 0);
        ASSERT_EQ(g.SetBicho(&dueno), 0);
        g.PostInit();
    }
    uint8_t Orden(Garaje& g, int32_t evento) {
        // The answer travels back through the address passed as the message parameter. Starting
        // from 7, a value no test expects, shows whether the door really wrote its answer.
        uint8_t r = 7;
        g.Mensaje(evento, reinterpret_cast<intptr_t>(&r));
        return r;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    std::unique_ptr<TablaSectores> tabla;
    GestoresMapa gestores;
    PoligonoSuelo* conTransfer = nullptr;
    PoligonoSuelo* sinTransfer = nullptr;
    Bicho dueno{"GARAJE"};
};

// An 8-bit plain source whose pixel (x, y) is tabla[y][x].
std::unique_ptr<GEBitmapPlano> FuenteGaraje(const std::vector<std::vector<uint8_t>>& filas) {
    auto b = std::make_unique<GEBitmapPlano>();
    const int32_t h = int32_t(filas.size()), w = int32_t(filas[0].size());
    EXPECT_EQ(b->Crea(w, h, 8), 0);
    for (int32_t y = 0; y < h; y++) std::memcpy(b->GetFila(y), filas[size_t(y)].data(), size_t(w));
    return b;
}

// Each pixel of a composed image: 0 clear, else 100 x class + colour (colours are index + 1000).
std::vector<std::vector<int>> DecodificaGaraje(const GEBitmapRLE16& im) {
    std::vector<std::vector<int>> r(size_t(im.alto), std::vector<int>(size_t(im.ancho), 0));
    for (int32_t y = 0; y < im.alto; y++) {
        const uint8_t* p = im.GetDatosFila(y);
        int32_t x = 0;
        // Runs repeat in a cycle of four: clear, edge, main, edge. Each starts with a one-byte
        // count, which may be zero to skip a kind, and all but the clear ones are followed by two
        // bytes per pixel. The counts of a row must add up to exactly its width.
        for (int ciclo = 0; x < im.ancho; ciclo = (ciclo + 1) & 3) {
            const int c = *p++;
            for (int k = 0; k < c; k++, x++) {
                if (ciclo == 0) continue;
                uint16_t v = 0;
                // Count bytes between the runs can leave a colour at an odd address, so it is
                // copied out rather than read through a 16-bit pointer.
                std::memcpy(&v, p, 2);
                p += 2;
                r[size_t(y)][size_t(x)] = (ciclo == 2 ? 200 : 100) + (v - 1000);
            }
        }
    }
    return r;
}

std::vector<std::vector<int>> ComponeFuenteGaraje(GEBitmap& f, int32_t desp, const CorteGaraje& corte) {
    uint16_t colores[256];
    // Giving index i the colour 1000 + i lets the decoder recover the source index: index 5 is
    // stored as 1005 and decodes to 205 as a main pixel or 105 as an edge one.
    for (int i = 0; i < 256; i++) colores[i] = uint16_t(1000 + i);
    GEBitmapRLE16 d;
    EXPECT_EQ(d.Crea(f.ancho, f.alto, int32_t(BytesComposicionGaraje(f.ancho, f.alto))), 0);
    std::vector<uint8_t> fila;
    EXPECT_EQ(ComponeGaraje(f, colores, desp, corte, d, fila), 0);
    EXPECT_TRUE(d.ValidaFilas());
    return DecodificaGaraje(d);
}

} // namespace

TEST_F(PuertasGaraje, LeeLaLineaDelVolumenYEmpiezaArribaOAbajo) {
    Garaje g;
    Crea(g, DescripcionGaraje(".VOL_GROSOR 3"));
    // A line along +x looks to -y.
    EXPECT_EQ(g.GetAngulo(), 0xC0000000u);
    EXPECT_FLOAT_EQ(g.GetLongitudVolumen(), 100.0f);
    EXPECT_FLOAT_EQ(g.GetGrosor(), 3.0f);
    EXPECT_EQ(g.GetEstado(), Garaje::ARRIBA);
    EXPECT_EQ(g.GetDesplazamiento(), 40);
    EXPECT_TRUE(g.IsLevantada());
    EXPECT_EQ(dueno.tipo, uint32_t(Garaje::kTipo));
    // Only the polygon whose automatic transfer exists is kept, and it stays on.
    EXPECT_EQ(g.GetPoligonosTransfer(), std::vector<PoligonoSuelo*>{conTransfer});
    EXPECT_EQ(conTransfer->flags & kMarcasGaraje, kMarcasGaraje);

    Garaje b;
    Crea(b, DescripcionGaraje(".EMPIEZA_BAJADA 1"));
    EXPECT_EQ(b.GetEstado(), Garaje::ABAJO);
    EXPECT_EQ(b.GetDesplazamiento(), 0);
    EXPECT_FALSE(b.IsLevantada());
    // Both doors share the west polygon, so creating this one lowered switches off the flags the
    // first had left on. That is why the raised door is checked before this one exists.
    EXPECT_EQ(conTransfer->flags & kMarcasGaraje, 0u);
    EXPECT_FLOAT_EQ(b.GetGrosor(), 5.0f);

    // An unknown scenario fails.
    Garaje m;
    EXPECT_EQ(m.Init(Nodo("[ .POS [ .ESC OTRO .XYZ ( 0 0 0 ) ] ]")), 1);
}

TEST_F(PuertasGaraje, BajaYSubeUnaFilaPorTickConmutandoTransfersAMitad) {
    Garaje g;
    Crea(g, DescripcionGaraje(""));
    EXPECT_EQ(Orden(g, MSG_APAGAR), 1);
    EXPECT_EQ(g.GetEstado(), Garaje::BAJANDO);
    // Lowering from 40: transfers go off once below row 20, the door rests at 0 after 40 ticks.
    for (int t = 1; t <= 40; t++) {
        g.Update();
        ASSERT_EQ(g.GetDesplazamiento(), 40 - t);
        // Row 20 still counts as raised: at tick 20 the displacement is 20 and the transfers are
        // on, at tick 21 it is 19 and they are off. The flags must follow IsLevantada on every
        // tick.
        ASSERT_EQ(g.IsLevantada(), 40 - t >= 20) << t;
        ASSERT_EQ((conTransfer->flags & kMarcasGaraje) != 0, 40 - t >= 20) << t;
        ASSERT_EQ(g.GetEstado(), t < 40 ? Garaje::BAJANDO : Garaje::ABAJO);
    }
    // One more tick at rest must not carry the door past its minimum.
    g.Update();
    EXPECT_EQ(g.GetDesplazamiento(), 0);
    // Rising: on again once above 20; a 226 mid-way turns it back from where it stands.
    EXPECT_EQ(Orden(g, MSG_ENCENDER), 1);
    for (int t = 1; t <= 21; t++) g.Update();
    EXPECT_EQ(g.GetDesplazamiento(), 21);
    EXPECT_TRUE(g.IsLevantada());
    EXPECT_EQ(conTransfer->flags & kMarcasGaraje, kMarcasGaraje);
    // The order reverses the door at 21 without finishing the rise, and two ticks take it to 19,
    // just under half travel, so the transfers go off again.
    EXPECT_EQ(Orden(g, MSG_APAGAR), 1);
    g.Update();
    g.Update();
    EXPECT_EQ(g.GetDesplazamiento(), 19);
    EXPECT_FALSE(g.IsLevantada());
    // Other messages leave it alone; a null answer is allowed.
    g.Mensaje(MSG_CORRIENTE_ON, 0);
    g.Mensaje(MSG_ENCENDER, 0);
    EXPECT_EQ(g.GetEstado(), Garaje::SUBIENDO);
}

TEST(ComposicionGaraje, DesplazaRecortaYSeparaLasClases) {
    // The zero in the middle row is a hole, and it must stay clear in every case, whichever class
    // its neighbours get.
    auto f = FuenteGaraje({{1, 2, 3, 4}, {5, 0, 6, 7}, {8, 9, 10, 11}});
    struct Caso {
        const char* nombre;
        int32_t desp;
        CorteGaraje corte;
        std::vector<std::vector<int>> esperado;
    };
    // Cut positions and steps are 16.16 fixed point: first the clip column and its step per row,
    // then the split column, its first row and its step. The sign of a step picks the side
    // affected, and the plain case, with zero steps, neither clips nor splits. In "clip right" the
    // cut sits at columns 2, 3 and 4, so the last row loses nothing; in "split back" it sits at 3,
    // 2 and 1, with edge pixels from there to the right.
    const Caso casos[] = {
        {"plain", 0, {}, {{201, 202, 203, 204}, {205, 0, 206, 207}, {208, 209, 210, 211}}},
        // Rows past the source are clear, above or below.
        {"up one", 1, {}, {{205, 0, 206, 207}, {208, 209, 210, 211}, {0, 0, 0, 0}}},
        {"down one", -1, {}, {{0, 0, 0, 0}, {201, 202, 203, 204}, {205, 0, 206, 207}}},
        // Clip from column 2 widening by one a row: the right side goes.
        {"clip right", 0, {2 << 16, 1 << 16, 0, 0, 0}, {{201, 202, 0, 0}, {205, 0, 206, 0}, {208, 209, 210, 211}}},
        // A negative step clears the left side.
        {"clip left", 0, {2 << 16, -(1 << 16), 0, 0, 0}, {{0, 0, 203, 204}, {0, 0, 206, 207}, {208, 209, 210, 211}}},
        // Split from row 1 at column 1, moving right: left of it edge pixels.
        {"split", 0, {0, 0, 1 << 16, 1, 1 << 16}, {{201, 202, 203, 204}, {105, 0, 206, 207}, {108, 109, 210, 211}}},
        {"split back",
         0,
         {0, 0, 3 << 16, 0, -(1 << 16)},
         {{201, 202, 203, 104}, {205, 0, 106, 107}, {208, 109, 110, 111}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ComponeFuenteGaraje(*f, c.desp, c.corte), c.esperado);
    }
}

TEST(ComposicionGaraje, ElPeorPatronCabeYUnDestinoPequenoSeRechaza) {
    // Alternating classes and holes in rows longer than a run: the worst case fits its bound.
    std::vector<std::vector<uint8_t>> filas(4, std::vector<uint8_t>(600));
    // Odd and even rows alternate a pixel and a hole in opposite phase, which forces a new run at
    // every column. The last row is then made solid, so its 600 pixels exceed the 255 a one-byte
    // count can hold and must be split into several runs.
    for (size_t y = 0; y < filas.size(); y++)
        for (size_t x = 0; x < filas[y].size(); x++) filas[y][x] = (x + y) % 2 ? uint8_t(1 + x % 200) : 0;
    filas[3].assign(600, 9);
    auto f = FuenteGaraje(filas);
    for (int32_t paso : {0, 1 << 16, -(1 << 16)}) {
        SCOPED_TRACE(paso);
        auto r = ComponeFuenteGaraje(*f, 0, {0, 0, 300 << 16, 0, paso});
        // Taking the value modulo 100 drops the class, since the three steps may put the same
        // pixel on either side of the split at column 300.
        EXPECT_EQ(r[3][0] % 100, 9);
        EXPECT_EQ(r[0][1] % 100, 2);
        EXPECT_EQ(r[0][0], 0);
    }
    // A negative size, or one whose 2^40 pixels could not fit a 32-bit byte count, yields -1
    // instead of a wrapped number.
    EXPECT_EQ(BytesComposicionGaraje(-1, 4), -1);
    EXPECT_EQ(BytesComposicionGaraje(1 << 20, 1 << 20), -1);
    GEBitmapRLE16 d;
    // A single alternating row holds 300 opaque pixels, 600 bytes of colour alone, so 100 bytes
    // cannot take the image and the composer must report 1.
    ASSERT_EQ(d.Crea(600, 4, 100), 0);
    uint16_t colores[256] = {};
    std::vector<uint8_t> fila;
    EXPECT_EQ(ComponeGaraje(*f, colores, 0, {}, d, fila), 1);
}

TEST_F(PuertasGaraje, ConstruyeSusImagenesDeLaLibreriaYLasPoneEnSusVistas) {
    FicherosTemporales tmp;
    ImagenGrl im;
    im.nombre = "PERSIANA";
    im.ancho = 3, im.alto = 4;
    // Each of the four rows has its own index, none of them 0, so any clear pixel in the view
    // comes from the shutter's movement and not from the source.
    im.indices = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    const std::vector<uint8_t> grl = EscribeGrl({{"p", std::vector<uint8_t>(768, 50)}}, {im});
    ASSERT_TRUE(EscribeFicheroDatos(tmp.Dir() / "GARAJE.GRL", grl.data(), grl.size()));
    GELibreriaGrafica lib;
    ASSERT_EQ(lib.Carga("GARAJE.GRL"), 0);
    ServiciosEscenaPrueba servicios;
    const std::string bitmaps = ".GRL GARAJE.GRL .BITMAP0 PERSIANA .VISTABITMAP0 2";
    {
        // Without the library, or with a bitmap the library lacks, Init fails.
        Garaje g;
        EXPECT_EQ(g.Init(Nodo(DescripcionGaraje(bitmaps).c_str())), 1);
        servicios.libreria = &lib;
        Garaje h;
        EXPECT_EQ(h.Init(Nodo(DescripcionGaraje(".GRL GARAJE.GRL .BITMAP0 OTRA .VISTABITMAP0 2").c_str())), 1);
    }
    Garaje g;
    // Starting lowered gives displacement 0, so the first image is the whole bitmap and its bottom
    // row is opaque. VISTABITMAP0 2 places it in view 2 and leaves view 0 without an image.
    Crea(g, DescripcionGaraje(bitmaps + " .EMPIEZA_BAJADA 1"));
    ASSERT_TRUE(g.GetBitmap(0).enUso);
    EXPECT_FALSE(g.GetBitmap(1).enUso);
    GEBitmap* h = g.GetHueco(2);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(g.GetHueco(0), nullptr);
    EXPECT_EQ(g.GetBitmap(0).ultimoDesp, 0);
    EXPECT_FALSE(h->EsTransparente(0, 3));
    Orden(g, MSG_ENCENDER);
    g.Update();
    // One row up: the last row is clear.
    EXPECT_EQ(g.GetBitmap(0).ultimoDesp, 1);
    EXPECT_TRUE(h->EsTransparente(0, 3));
    EXPECT_FALSE(h->EsTransparente(0, 2));
}

TEST_F(PuertasGaraje, GuardaElBloqueComoYaceYRechazaCamposDanados) {
    Garaje g;
    Crea(g, DescripcionGaraje(".BITMAP1 PERSIANA .VISTABITMAP1 1 .XCLIPINI1 2 .XCLIPEND1 6 .YCLIPINI1 0 .YCLIPEND1 2"));
    Orden(g, MSG_APAGAR);
    for (int i = 0; i < 5; i++) g.Update();
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(g.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // Active byte and owner, then the state, two 64-byte records, 89 bytes and one polygon.
    const size_t inicio = bytes.size() - (4 + 2 * 64 + 89 + 4 + 8);
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + inicio, 4);
    EXPECT_EQ(v, Garaje::BAJANDO);
    const size_t b1 = inicio + 4 + 64;
    EXPECT_EQ(bytes[b1], 1);
    EXPECT_EQ(bytes[b1 + 1] | bytes[b1 + 2] | bytes[b1 + 3], 0);
    std::memcpy(&v, bytes.data() + b1 + 44, 4);
    // The clip is saved already worked out: it starts at column 2 and goes from 2 to 6 over rows 0
    // to 2, a step of (6 - 2) / 2 = 2 columns per row, both in 16.16.
    EXPECT_EQ(v, 2 << 16);
    std::memcpy(&v, bytes.data() + b1 + 48, 4);
    EXPECT_EQ(v, 2 << 16);

    Garaje h;
    auto r = Lector(bytes);
    ASSERT_EQ(h.Serializa(0, r.get()), 0);
    EXPECT_EQ(h.GetEstado(), Garaje::BAJANDO);
    EXPECT_EQ(h.GetDesplazamiento(), 35);
    EXPECT_EQ(h.GetPoligonosTransfer(), g.GetPoligonosTransfer());
    // The loaded door has composed no image yet, which -1 marks. Movement resumes from the saved
    // state: five ticks had taken it from 40 to 35, and the next gives 34.
    EXPECT_EQ(h.GetBitmap(1).ultimoDesp, -1);
    EXPECT_EQ(h.GetAngulo(), g.GetAngulo());
    h.Update();
    EXPECT_EQ(h.GetDesplazamiento(), 34);

    const size_t bloque = inicio + 4 + 2 * 64;
    struct Dano {
        const char* nombre;
        size_t pos;
        int32_t valor;
    };
    // Each entry spoils one field of a good block. Displacement 41 exceeds the maximum of 40, a
    // minimum of 45 exceeds it too, and a count of 2 promises a polygon more than the 8 bytes that
    // follow can supply.
    const Dano danos[] = {
        {"state", inicio, 4},
        {"in use", b1, 2},
        {"scenario", bloque + 32, -2},
        {"displacement", bloque + 32 + 4 + 4 + 24 + 12, 41},
        {"minimum over maximum", bloque + 32 + 4 + 4 + 24 + 12 + 4, 45},
        {"polygon count", bytes.size() - 12, 2},
    };
    for (const Dano& d : danos) {
        SCOPED_TRACE(d.nombre);
        auto malo = bytes;
        // This field is a single byte followed by padding, so just that byte is overwritten; the
        // others are 32-bit values.
        if (std::string(d.nombre) == "in use")
            malo[d.pos] = uint8_t(d.valor);
        else
            std::memcpy(malo.data() + d.pos, &d.valor, 4);
        Garaje k;
        auto r2 = Lector(malo);
        EXPECT_EQ(k.Serializa(0, r2.get()), 1);
        // A rejected block must leave the door inactive and holding no polygons, so a failed load
        // cannot go on to switch transfers.
        EXPECT_FALSE(k.IsActivo());
        EXPECT_TRUE(k.GetPoligonosTransfer().empty());
    }
}
