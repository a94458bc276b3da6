// Field helpers of the two-way save over a small world: byte layouts, round trips and damaged
// saves.
#include "comun/MundoPrueba.h"
#include "Juego/Grabacion/SerializaCampos.h"

#include "Juego/Bichos/Ente.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Caminos/ZonaCamino.h"
#include "Juego/Geometria/ElementosGeometria.h"
#include "utils/Poligono2D.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mision/RutasMision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/Sonidos/GestorRuidos.h"

#include "comun/StreamsGrabacion.h"
#include "comun/SectoresPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the expected bytes by hand, low byte first, so the layouts tested don't depend on the
// stream writer. Casting to unsigned before the shift keeps negatives well defined: -5 becomes FB
// FF FF FF.
std::vector<uint8_t> Int32s(std::initializer_list<int32_t> v) {
    std::vector<uint8_t> b;
    for (int32_t x : v)
        for (int i = 0; i < 4; i++) b.push_back(uint8_t(uint32_t(x) >> (8 * i)));
    return b;
}

// Callback handed to SerializaRefDuenoBicho, which goes from a character to the world object he
// owns. In the fixture bichoA leads to objeto. Without a world it answers null instead of
// searching.
ObjetoMundo* MiembroVision(Bicho* b) { return g_Mundo ? g_Mundo->FindPorDueno(b) : nullptr; }

// A world with one of everything the references look up.
class SerializaCamposMundo : public ::testing::Test {
protected:
    // Builds the tables before the pointers taken from them: sectors before sector3, nodes before
    // their edges, the path-tool table before Crea. g_Mundo is replaced last, once its old value
    // is in anterior.
    void SetUp() override {
        RegistraBichos(mundo, {&bichoA, &bichoB});
        mundo.AddEnte(&ente);
        mundo.luces = {&luz};
        mundo.cables = {&cable};
        mundo.fachadas = {&fachada};
        mundo.objetos = {&objeto};
        // Sector 3 has 2 polygons in its first array and 3 in its second, with 4 edges each.
        // References number both arrays in one run, so 0 and 1 are in the first, 2 to 4 in the
        // second, and 5 is the first bad index.
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 3}, {1, 0, 3}, {1, 0, 3}, {2, 3, 4}}), 0);
        sector3 = sectores.GetSector(3);
        mundo.tablaSectores = &sectores;
        GrafoManiobras* grafo = grafos.AddGrafo(0);
        // Two nodes joined in both directions give two distinct edges to refer to. With only two
        // nodes, node index 2 is the first one past the graph, which the damaged-index test relies
        // on.
        NodoManiobras* n10 = grafo->AddNodo(10);
        NodoManiobras* n20 = grafo->AddNodo(20);
        arista10 = n10->AddArista(100, 20);
        arista20 = n20->AddArista(200, 10);
        mundo.grafosManiobras = &grafos;
        ruidos.Init();
        const float pos[3] = {0, 0, 0};
        ruido0 = ruidos.AddRuidoRadio(4, 100.0f, pos, nullptr, nullptr);
        // The second noise is the one saved in the full round trip. A load that fell back to the
        // first entry would give ruido0 and be noticed.
        ruido1 = ruidos.AddRuidoRadio(4, 100.0f, pos, nullptr, nullptr);
        ruidos.Update();
        mundo.gestorRuidos = &ruidos;
        nombres.Add(&entradaNombre);
        mundo.gestorNombres = &nombres;
        lista.rutas.push_back(std::make_unique<Ruta>());
        ruta1 = lista.rutas[0].get();
        std::strcpy(ruta1->nombre, "RUTA1");
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        ASSERT_EQ(PathTool::Crea(&pathTool), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    // The global must stop pointing at mundo before the fixture goes, and the test without a world
    // needs it back at its earlier value. The path tool is destroyed while the table that holds
    // its slot still exists.
    void TearDown() override {
        g_Mundo = anterior;
        PathTool::Destruye(&pathTool);
        PathTool::LiberaTabla();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho bichoA{"TOKEN_A"}, bichoB{"TOKEN_B"};
    Ente ente{"ENTE1"};
    LuzDinamica luz{"FAROLA"};
    Cable cable{"CABLE1"};
    DescFachada fachada{42};
    ObjetoMundo objeto{"ELEM", 7, &bichoA};
    TablaSectores sectores;
    Sector* sector3 = nullptr;
    ListaGrafosManiobras grafos;
    AristaManiobras *arista10 = nullptr, *arista20 = nullptr;
    GestorRuidos ruidos;
    Ruido *ruido0 = nullptr, *ruido1 = nullptr;
    GestorNombres nombres;
    EntradaNombre entradaNombre{"NOMBRE1"};
    RutasMision lista;
    Ruta* ruta1 = nullptr;
    PathTool* pathTool = nullptr;
};

// An object with one field of each kind, saved in one fixed order.
struct Registro {
    char texto[16] = {};
    char nombre[32] = {};
    Bicho* bicho = nullptr;
    Ente* ente = nullptr;
    EntradaNombre* entradaNombre = nullptr;
    LuzDinamica* luz = nullptr;
    EntradaListaNombrada* entradaLista = nullptr;
    ObjetoMundo* vision = nullptr;
    Cable* cable = nullptr;
    ObjetoMundo* poseido = nullptr;
    ObjetoMundo* opcional = nullptr;
    DescFachada* fachada = nullptr;
    ObjetoMundo* conClave = nullptr;
    PathTool* pathTool = nullptr;
    Ruido* ruido = nullptr;
    AristaPoligono* arista = nullptr;
    AristaManiobras* caminoB = nullptr;
    AristaManiobras* caminoPunto = nullptr;
    // Unlike the raw pointers above, these two join a ring kept by their target, so they have to
    // be linked and unlinked through RefSegura rather than simply assigned.
    RefSegura refBicho, refDueno;
    PosMundo pos;
    Poligono2D poligono;
    ZonaCaminoB zona;

    // One routine for both directions: g is 1 to save and 0 to load. The order of the calls is the
    // layout itself, so moving one changes the bytes of everything after it. Results are joined
    // with OR and no failure stops the run, so a final 1 tells that some helper gave 1, not which.
    int Serializa(int g, StreamGrabacion* s, const ListaNombrada* lista) {
        int r = 0;
        r |= SerializaCadena(g, texto, sizeof texto, s);
        // No size is passed here, unlike the text above. A name field is 32 bytes, which leaves 31
        // characters and the terminator.
        r |= SerializaNombre(g, nombre, s);
        r |= SerializaRefBicho(g, bicho, s);
        r |= SerializaRefEnte(g, ente, s);
        r |= SerializaRefNombreListaW(g, entradaNombre, s);
        r |= SerializaRefLuzW(g, luz, s);
        r |= SerializaRefListaNombrada(g, entradaLista, lista, s);
        r |= SerializaRefDuenoBicho(g, vision, MiembroVision, s);
        r |= SerializaRefCable(g, cable, s);
        r |= SerializaRefBichoDueno(g, poseido, s);
        r |= SerializaRefNombreOpcional(g, opcional, s);
        r |= SerializaRefFachadaB(g, fachada, s);
        r |= SerializaRefClave(g, conClave, s);
        r |= SerializaRefPathTool(g, pathTool, s);
        r |= SerializaIndiceMundo(g, ruido, s);
        r |= SerializaRefPoligono(g, arista, s);
        r |= SerializaRefCaminoB(g, caminoB, s);
        r |= SerializaRefCaminoPunto(g, caminoPunto, s);
        r |= SerializaRefSeguraBicho(g, refBicho, s);
        r |= SerializaRefSeguraDueno(g, refDueno, s);
        r |= SerializaPosMundo(g, pos, s);
        // Gives 1 for a polygon without vertices and writes nothing, yet the zone after it is
        // still saved. The null-reference test depends on the run going on past this result.
        r |= SerializaPoligono(g, poligono, s);
        r |= SerializaRefZonaB(g, zona, s);
        return r;
    }
};

} // namespace

// The stored length counts the terminator: \"ABC\" is saved as 4 followed by four bytes, an empty
// text as 1 and a single zero, and a null text as 0 with nothing after it.
TEST(SerializaCampos, TextosYNombresEnBytes) {
    struct Caso {
        const char* texto;
        std::vector<uint8_t> bytes;
        const char* cargado;
    };
    // A name of 35 letters is cut to fit the 32-byte field: the length says 32, then come 31
    // letters and the zero.
    std::vector<uint8_t> largo = Int32s({32});
    std::string treintaYCinco(35, 'n');
    largo.insert(largo.end(), 31, 'n');
    largo.push_back(0);
    const Caso casos[] = {
        {nullptr, Int32s({0}), ""},
        {"", {1, 0, 0, 0, 0}, ""},
        {"ABC", {4, 0, 0, 0, 'A', 'B', 'C', 0}, "ABC"},
        {treintaYCinco.c_str(), largo, "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cargado);
        StreamGrabacionEscritura w(8, 8);
        // Wider than a name field on purpose of the long case: 35 letters and the terminator take
        // 36 bytes, so the copy fits here and the cut is left to the helper.
        char nombre[40] = {};
        if (c.texto) std::strcpy(nombre, c.texto);
        if (c.texto) {
            ASSERT_EQ(SerializaNombre(1, nombre, &w), 0);
        } else {
            // A null text can only be given to the general text helper. Its bytes are then read
            // back as a name like the rest, so a length of 0 must load as an empty name.
            ASSERT_EQ(SerializaCadena(1, nullptr, 0, &w), 0);
        }
        EXPECT_EQ(BytesEscritos(w), c.bytes);
        auto r = Lector(c.bytes);
        char leido[32];
        // Filling the buffer first means the terminator found later was put there by the load.
        // With a zeroed buffer, a load that wrote none would still look right.
        std::memset(leido, 'x', sizeof leido);
        ASSERT_EQ(SerializaNombre(0, leido, r.get()), 0);
        EXPECT_STREQ(leido, c.cargado);
        EXPECT_EQ(r->GetRestante(), 0);
    }
}

// Each damaged text must give 1, leave a message in the stream and not touch the field, so
// \"previo\" is still there afterwards.
TEST(SerializaCampos, TextosDanadosFallanSinDesbordar) {
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> bytes;
    };
    // All 9 bytes are present in the stream, so only the 8-byte field can refuse this text.
    std::vector<uint8_t> mayorQueCampo = Int32s({9});
    mayorQueCampo.insert(mayorQueCampo.end(), 9, 'a');
    // The opposite case: 6 bytes would fit the field of 8, but only 3 remain in the stream.
    std::vector<uint8_t> pasaElFinal = Int32s({6});
    pasaElFinal.insert(pasaElFinal.end(), 3, 'a');
    const Caso casos[] = {
        {"mayor que el campo", mayorQueCampo},
        {"pasa del final", pasaElFinal},
        {"negativo", Int32s({-5})},
        {"longitud corta", {3, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto r = Lector(c.bytes);
        char campo[8] = "previo";
        EXPECT_EQ(SerializaCadena(0, campo, sizeof campo, r.get()), 1);
        EXPECT_TRUE(r->HayError());
        EXPECT_STRNE(r->GetError(), "");
        EXPECT_STREQ(campo, "previo");
    }
    // A stored text without its terminator still loads terminated.
    std::vector<uint8_t> sinCero = Int32s({3});
    // The length 3 includes the place of the terminator, so the last stored byte gives way to it:
    // a, b, c loads as \"ab\" and not as three letters.
    sinCero.insert(sinCero.end(), {'a', 'b', 'c'});
    auto r = Lector(sinCero);
    char campo[8];
    EXPECT_EQ(SerializaCadena(0, campo, sizeof campo, r.get()), 0);
    EXPECT_STREQ(campo, "ab");
}

TEST_F(SerializaCamposMundo, RegistroCompletoIdaVueltaYBytesIguales) {
    Registro a;
    std::strcpy(a.texto, "texto");
    std::strcpy(a.nombre, "NOMBRE");
    a.bicho = &bichoB;
    a.ente = &ente;
    a.entradaNombre = &entradaNombre;
    a.luz = &luz;
    a.entradaLista = ruta1;
    a.vision = &objeto;
    a.cable = &cable;
    a.poseido = &objeto;
    a.opcional = &objeto;
    a.fachada = &fachada;
    a.conClave = &objeto;
    a.pathTool = pathTool;
    a.ruido = ruido1;
    // Saved as a polygon index, a sector and an edge. Second-array polygon 1 comes after the 2 of
    // the first array, so the index is 3, in sector 3, and edge 3 is the last of its 4.
    a.arista = sector3->GetPoligono2(1)->GetArista(3);
    a.caminoB = arista20;
    a.caminoPunto = arista10;
    // Linking puts the reference into the ring that hangs from the target's anchor. The ring is
    // what lets ClearAll reach it at the end of this test.
    RefSegura::Link(&a.refBicho, &bichoA, bichoA.GetAncla());
    RefSegura::Link(&a.refDueno, &objeto, objeto.GetAncla());
    // These values have exact float forms, so the loaded ones can be compared with plain equality
    // instead of a tolerance.
    a.pos = {1.5f, -2.25f, 1e6f, sector3->GetPoligono(1)};
    a.poligono.SetNumVertices(3);
    for (int i = 0; i < 3; i++) a.poligono.GetVertices()[i] = {float(i), float(-i)};
    a.zona.id = 5;
    a.zona.poligono = sector3->GetPoligono2(0);
    a.zona.valorA = -1;
    a.zona.valorB = 0x7FFFFFFF;
    a.zona.marca = 0xAB;
    a.zona.valorC = 3;
    a.zona.punto[2] = 0.5f;
    a.zona.arista = sector3->GetPoligono(0)->GetArista(0);
    a.zona.valorD = 9;
    a.zona.puntoB[0] = -7.f;

    StreamGrabacionEscritura w1(64, 64);
    ASSERT_EQ(a.Serializa(1, &w1, &lista), 0);
    auto r = Lector(BytesEscritos(w1));
    Registro b;
    ASSERT_EQ(b.Serializa(0, r.get(), &lista), 0) << r->GetError();
    // Nothing may be left over. A helper that read fewer bytes than it saved would shift all later
    // fields, and at the end of the record this is where it would show.
    EXPECT_EQ(r->GetRestante(), 0);

    EXPECT_STREQ(b.texto, "texto");
    EXPECT_STREQ(b.nombre, "NOMBRE");
    EXPECT_EQ(b.bicho, &bichoB);
    EXPECT_EQ(b.ente, &ente);
    EXPECT_EQ(b.entradaNombre, &entradaNombre);
    EXPECT_EQ(b.luz, &luz);
    EXPECT_EQ(b.entradaLista, ruta1);
    EXPECT_EQ(b.vision, &objeto);
    EXPECT_EQ(b.cable, &cable);
    EXPECT_EQ(b.poseido, &objeto);
    EXPECT_EQ(b.opcional, &objeto);
    EXPECT_EQ(b.fachada, &fachada);
    EXPECT_EQ(b.conClave, &objeto);
    EXPECT_EQ(b.pathTool, pathTool);
    EXPECT_EQ(b.ruido, ruido1);
    EXPECT_EQ(b.arista, a.arista);
    EXPECT_EQ(b.caminoB, arista20);
    EXPECT_EQ(b.caminoPunto, arista10);
    EXPECT_EQ(b.refBicho.objetivo, &bichoA);
    EXPECT_EQ(b.refDueno.objetivo, &objeto);
    EXPECT_EQ(b.pos.x, 1.5f);
    EXPECT_EQ(b.pos.y, -2.25f);
    EXPECT_EQ(b.pos.z, 1e6f);
    EXPECT_EQ(b.pos.poligono, a.pos.poligono);
    ASSERT_EQ(b.poligono.GetNumVertices(), 3);
    EXPECT_EQ(b.poligono.GetVertices()[2].y, -2.f);
    EXPECT_EQ(b.zona.poligono, a.zona.poligono);
    EXPECT_EQ(b.zona.marca, 0xAB);
    EXPECT_EQ(b.zona.valorB, 0x7FFFFFFF);
    EXPECT_EQ(b.zona.arista, a.zona.arista);
    EXPECT_EQ(b.zona.puntoB[0], -7.f);

    // Saving what was loaded gives the same bytes.
    StreamGrabacionEscritura w2(64, 64);
    // Also covers zone fields that are not compared one by one, such as valorC and valorD: if the
    // save writes them and the load loses them, the second save differs.
    ASSERT_EQ(b.Serializa(1, &w2, &lista), 0);
    EXPECT_EQ(BytesEscritos(w2), BytesEscritos(w1));

    // The loaded safe references sit in their targets' rings: clearing the target clears them.
    RefSegura::ClearAll(bichoA.GetAncla());
    EXPECT_EQ(b.refBicho.objetivo, nullptr);
    EXPECT_EQ(a.refBicho.objetivo, nullptr);
    // Takes both references out of the ring of objeto while they still exist. The object belongs
    // to the fixture and outlives these two local records.
    RefSegura::Reset(&a.refDueno);
    RefSegura::Reset(&b.refDueno);
}

TEST_F(SerializaCamposMundo, ReferenciasNulasIdaYVuelta) {
    Registro a;
    StreamGrabacionEscritura w(64, 64);
    // An empty polygon is not saved: the helper says so and writes nothing.
    EXPECT_EQ(a.Serializa(1, &w, &lista), 1);
    // A result of 1 with a clean stream means there was nothing to save. Damage is told apart by
    // the stream's own error, so callers have to look at both.
    EXPECT_FALSE(w.HayError());
    auto r = Lector(BytesEscritos(w));
    Registro b;
    b.opcional = &objeto; // a clear presence byte leaves it
    b.conClave = &objeto; // -1 leaves it
    b.fachada = &fachada; // -1 leaves it
    // This field and the noise start out set, so finding them null later proves that the load
    // wrote null, unlike the three fields above that are left as they were.
    b.bicho = &bichoA;
    b.ruido = ruido0;
    // The polygon load is skipped by loading into a polygon with vertices, as the save skipped it.
    b.poligono.SetNumVertices(1);
    EXPECT_EQ(b.Serializa(0, r.get(), &lista), 1);
    EXPECT_FALSE(r->HayError()) << r->GetError();
    EXPECT_EQ(r->GetRestante(), 0);
    EXPECT_EQ(b.opcional, &objeto);
    EXPECT_EQ(b.conClave, &objeto);
    EXPECT_EQ(b.fachada, &fachada);
    EXPECT_EQ(b.bicho, nullptr);
    EXPECT_EQ(b.ruido, nullptr);
    EXPECT_EQ(b.pos.poligono, nullptr);
    EXPECT_EQ(b.refBicho.objetivo, nullptr);
}

TEST_F(SerializaCamposMundo, PersonajeQuitadoVuelveNuloYElStreamSigue) {
    Bicho temporal("TEMPORAL");
    RegistraBichos(mundo, {&temporal});
    Bicho* ref = &temporal;
    // A marker saved right after the reference. If a lookup that finds nobody read too few or too
    // many bytes, this number would come back wrong.
    int32_t despues = 0x5EED;
    StreamGrabacionEscritura w(8, 8);
    SerializaRefBicho(1, ref, &w);
    w.SerializaInt32(1, despues);
    // The character leaves the world between save and load. The bytes still hold his name, but the
    // lookup has nobody to find, which counts as a null reference and not as an error.
    QuitaBicho(mundo, &temporal);

    auto r = Lector(BytesEscritos(w));
    Bicho* cargado = &bichoA;
    int32_t leido = 0;
    EXPECT_EQ(SerializaRefBicho(0, cargado, r.get()), 0);
    r->SerializaInt32(0, leido);
    EXPECT_EQ(cargado, nullptr);
    EXPECT_EQ(leido, 0x5EED);
    // Found without regard to case.
    auto r2 = Lector(BytesEscritos(w));
    Bicho minusculas("temporal");
    // Empties the list first, so the lowercase character is the only one the stored uppercase name
    // can match.
    VaciaBichos(mundo);
    RegistraBichos(mundo, {&minusculas});
    EXPECT_EQ(SerializaRefBicho(0, cargado, r2.get()), 0);
    EXPECT_EQ(cargado, &minusculas);
    VaciaBichos(mundo); // the world lists no character that is gone
}

TEST_F(SerializaCamposMundo, PosicionEnSegundoArrayDelSector3) {
    PosMundo p{1, 2, 3, sector3->GetPoligono2(2)};
    StreamGrabacionEscritura w(8, 8);
    ASSERT_EQ(SerializaPosMundo(1, p, &w), 0);
    // Three floats, the polygon index and the sector, 20 bytes in all. The hexadecimal words are
    // 1.0, 2.0 and 3.0 as float bits, and 2 + 2 skips the first array's 2 polygons to reach
    // second-array polygon 2.
    std::vector<uint8_t> esperado = Int32s({0x3F800000, 0x40000000, 0x40400000, 2 + 2, 3});
    EXPECT_EQ(BytesEscritos(w), esperado);
    auto r = Lector(BytesEscritos(w));
    PosMundo q;
    ASSERT_EQ(SerializaPosMundo(0, q, r.get()), 0);
    EXPECT_EQ(q.poligono, p.poligono);
}

TEST_F(SerializaCamposMundo, IndicesFueraDeSuTablaFallan) {
    struct Caso {
        const char* nombre;
        std::vector<uint8_t> bytes;
        int (*carga)(StreamGrabacion*);
    };
    // These lambdas capture nothing, so they convert to the plain function pointer in Caso. That
    // lets helpers with different reference types share one table.
    auto sector = [](StreamGrabacion* s) {
        PoligonoSuelo* p = nullptr;
        return SerializaRefSector(0, p, s);
    };
    auto arista = [](StreamGrabacion* s) {
        AristaPoligono* a = nullptr;
        return SerializaRefPoligonoB(0, a, s);
    };
    auto camino = [](StreamGrabacion* s) {
        AristaManiobras* a = nullptr;
        return SerializaRefCaminoB(0, a, s);
    };
    auto ruido = [](StreamGrabacion* s) {
        Ruido* r = nullptr;
        return SerializaIndiceMundo(0, r, s);
    };
    auto path = [](StreamGrabacion* s) {
        PathTool* p = nullptr;
        return SerializaRefPathTool(0, p, s);
    };
    auto poligono = [](StreamGrabacion* s) {
        Poligono2D p;
        return SerializaPoligono(0, p, s);
    };
    // Upper limits are tried at the first bad value: sector 4 of 4, polygon 5 of 2 + 3, edge 4 of
    // 4, noise 2 of 2. The vertex case claims 3 points of two floats, 24 bytes, with only 16 left.
    const Caso casos[] = {
        {"sector tras la tabla", Int32s({0, 4}), sector},
        {"sector negativo", Int32s({0, -2}), sector},
        {"poligono tras ambos arrays", Int32s({5, 3}), sector},
        {"poligono negativo", Int32s({-3, 3}), sector},
        {"arista tras el poligono", Int32s({0, 3, 4}), arista},
        {"arista negativa", Int32s({0, 3, -7}), arista},
        {"nodo tras el grafo", Int32s({100, 2}), camino},
        {"ruido tras la lista", Int32s({2}), ruido},
        {"path tool tras la tabla", Int32s({1000}), path},
        {"path tool negativo", Int32s({-9}), path},
        {"mas vertices que bytes", Int32s({3, 0, 0, 0, 0}), poligono},
        {"vertices negativos", Int32s({-1}), poligono},
        {"campo corto", {1, 0}, sector},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto r = Lector(c.bytes);
        EXPECT_EQ(c.carga(r.get()), 1);
        EXPECT_TRUE(r->HayError());
        EXPECT_STRNE(r->GetError(), "");
    }
    // Found through their tables when in range; a missing facade or free path-tool slot gives 1.
    auto r = Lector(Int32s({4, 3, 2}));
    AristaPoligono* a = nullptr;
    // Index 4 less the 2 polygons of the first array is second-array polygon 2; the sector is 3
    // and the edge 2.
    EXPECT_EQ(SerializaRefPoligono(0, a, r.get()), 0);
    EXPECT_EQ(a, sector3->GetPoligono2(2)->GetArista(2));
    // The world's one facade is 42, so 43 is well formed but unknown. The helper gives 1 without
    // marking the stream, unlike the damaged cases above.
    auto r2 = Lector(Int32s({43}));
    DescFachada* f = nullptr;
    EXPECT_EQ(SerializaRefFachada(0, f, r2.get()), 1);
    EXPECT_FALSE(r2->HayError());
}

TEST_F(SerializaCamposMundo, ClaveMenosUnoDejaElCampo) {
    ObjetoMundo* nada = nullptr;
    StreamGrabacionEscritura w(8, 8);
    // A null object is saved as -1, and on loading that value means no change. A field that
    // already holds something keeps it, so callers who want null must clear it beforehand.
    SerializaRefClave(1, nada, &w);
    EXPECT_EQ(BytesEscritos(w), Int32s({-1}));
    auto r = Lector(BytesEscritos(w));
    ObjetoMundo* campo = &objeto;
    EXPECT_EQ(SerializaRefClave(0, campo, r.get()), 0);
    EXPECT_EQ(campo, &objeto);
}

TEST(SerializaCampos, SinMundoLasReferenciasCarganNulas) {
    // The null world is a precondition: it holds only if earlier fixtures put the global back in
    // their TearDown.
    ASSERT_EQ(g_Mundo, nullptr);
    Bicho b("X");
    Bicho* ref = &b;
    PoligonoSuelo* p = nullptr;
    StreamGrabacionEscritura w(8, 8);
    SerializaRefBicho(1, ref, &w);
    // A polygon and sector pair written by hand. With no sector table to check it against, the
    // load gives null and 0 rather than an error, and the stream goes on.
    w.Write(Int32s({1, 1}).data(), 8);
    auto r = Lector(BytesEscritos(w));
    EXPECT_EQ(SerializaRefBicho(0, ref, r.get()), 0);
    EXPECT_EQ(SerializaRefSector(0, p, r.get()), 0);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(p, nullptr);
}
