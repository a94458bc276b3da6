// Sight lines: colours, the world's list and its tick, the bands across floors and the saved form.
#include "Juego/Geometria/SectoresFuente.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Criaturas/ListaLineasVision.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/UtilesCompor/VistaCompartida.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// In 565 the red field has 5 bits, the green 6 and the blue 5. Type 7 gives 0x8200, which is red
// 16 of 31, green 16 of 63 and no blue. Types outside 1 to 8, such as 9 and -1, come out black.
TEST(ListaLineasVision, ColoresEn565) {
    struct Caso {
        int32_t tipo;
        uint16_t color;
    };
    const Caso casos[] = {{0, 0x0000}, {1, 0x8000}, {2, 0x0400}, {3, 0x0010}, {4, 0x8400}, {5, 0x0410},
                          {6, 0x4010}, {7, 0x8200}, {8, 0x8410}, {9, 0x0000}, {-1, 0x0000}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        const ColorLineaVision k = GetColorLineaVision(c.tipo);
        EXPECT_EQ(Color565(k.r, k.g, k.b), c.color);
    }
}

// Answers that exactly one scenario is on screen. A test takes the watcher out of view by changing
// the number, without moving any entity.
struct PantallaPrueba : ServiciosLineasVision {
    bool IsEscenarioEnPantalla(int32_t e) override { return e == escenario; }
    int32_t escenario = 0;
};

// What the watcher's vision holds: the entities and points it sees.
struct VisionPrueba : ServiciosVistaCompartida {
    // The watcher is ignored: an entity counts as seen by whoever asks once its address is in the
    // set.
    bool IsViendo(const Bicho*, const Bicho* b) override { return vistos.count(b) != 0; }
    bool IsViendo2(const Bicho*, const PuntoManejo* p) override { return puntos.count(p) != 0; }
    // The geometric test always passes, so the two sets alone decide what this stub reports as
    // seen.
    bool TestLineaVision(Bicho*, const Objetivo&) override { return true; }
    std::set<const void*> vistos, puntos;
};

// Three squares in a row, the last a step 30 higher, and a watcher on the first with its eyes
// 10 up.
class LineasVision : public ::testing::Test {
protected:
    void SetUp() override {
        // Vertices 0 to 3 run along y = 0 and 4 to 7 along y = 100, so each polygon is 100 by 100.
        // The squares meet at x = 100 and x = 200, and those are the places where a line along x
        // changes polygon.
        tabla = CargaFuenteSector("V 0 0\nV 100 0\nV 200 0\nV 300 0\nV 0 100\nV 100 100\nV 200 100\nV 300 100\n"
                                  "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                  "POLIGONO 2 3 7 6 ALTURA 30 FLAGS TRANSITABLE\n");
        // The polygons are fetched from this table below, so a failed load has to stop the set-up
        // here.
        ASSERT_TRUE(tabla);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        g_VistaCompartida.SetServicios(&vision);
        lista.SetServicios(&pantalla);
        lista.Init();
        Coloca(observador, 0, 50, 50, 0);
        observador.SetVista(&vista);
        // Eyes 10 above the watcher: the origin (50, 50, 10) on the first square.
        ASSERT_EQ(vista.Load(nullptr, &observador), 0);
        vista.tipo = 1;
        vista.alturaOjos = 10;
        // The origin is computed from the watcher's place and the eye height, so it is taken after
        // both are set. Tests that move the watcher or change the height would have to ask for it
        // again.
        vista.GetOrigen(origen);
        Coloca(objetivo, 1, 150, 50, 0);
    }
    void TearDown() override {
        // vista is declared after observador and is destroyed first, so the entity must let go of
        // it here.
        observador.SetVista(nullptr);
        // The shared vision is global and outlives the fixture, while the stub it points to does
        // not.
        g_VistaCompartida.SetServicios(nullptr);
        g_Mundo = anterior;
        mundo.bichos.Libera();
    }
    PoligonoSuelo* Poligono(int32_t i) { return tabla->GetSector(0)->GetPoligono(i); }
    // Writes the fields directly and checks nothing: the caller must give a polygon that really
    // lies under x and y. The entity ends up in scenario 0, the one the screen stub shows by
    // default.
    void Coloca(Bicho& b, int32_t poligono, float x, float y, float z) {
        b.poligono = Poligono(poligono);
        b.escenario = 0;
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = z;
    }

    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
    PantallaPrueba pantalla;
    VisionPrueba vision;
    Bicho observador{"OBSERVADOR"};
    Vista vista;
    OrigenVista origen;
    Bicho objetivo{"OBJETIVO"};
    ListaLineasVision lista;
};

TEST_F(LineasVision, AltasBajasYPasoDelMundo) {
    // A line needs both ends; a null watcher or target adds no entry.
    lista.Add(nullptr, &objetivo, 7, true);
    lista.Add(&observador, nullptr, 7, true);
    EXPECT_EQ(lista.GetNumEntradas(), 0);

    // With false as last argument the line is drawn during the call itself, even though the set of
    // seen entities is still empty.
    lista.Add(&observador, &objetivo, 7, false);
    EXPECT_EQ(lista.GetNumEntradas(), 0) << "a one-off request leaves the list";
    ASSERT_FALSE(lista.GetTramos().empty()) << "but draws at once";
    EXPECT_EQ(lista.GetTramos()[0].color, 0x8200);

    Bicho otro("OTRO");
    Coloca(otro, 1, 150, 20, 0);
    lista.Add(&observador, &objetivo, 7, true);
    lista.Add(&observador, &otro, 1, true);
    // The same pair with another type is a new entry, not a replacement, so the count reaches
    // three.
    lista.Add(&observador, &objetivo, 2, true);
    ASSERT_EQ(lista.GetNumEntradas(), 3);

    // The tick starts by dropping the pieces of the earlier one-off line, which is why the list of
    // pieces ends up empty.
    lista.Update();
    EXPECT_EQ(lista.GetNumEntradas(), 3) << "not seen: kept";
    EXPECT_TRUE(lista.GetTramos().empty()) << "but not drawn";

    vision.vistos.insert(&objetivo);
    lista.Update();
    EXPECT_FALSE(lista.GetTramos().empty());
    std::set<uint16_t> colores;
    for (const PiezaLineaVision& t : lista.GetTramos()) colores.insert(t.color);
    // Types 7 and 2 go to the target that is seen. The 0x8000 of type 1 would show that the line
    // to the unseen entity had been drawn.
    EXPECT_EQ(colores, (std::set<uint16_t>{0x8200, 0x0400})) << "only the lines to what is seen";

    pantalla.escenario = 1;
    lista.Update();
    EXPECT_TRUE(lista.GetTramos().empty()) << "the watcher's scenario is not on screen";
    pantalla.escenario = 0;

    vista.tipo = 0;
    lista.Update();
    EXPECT_TRUE(lista.GetTramos().empty()) << "a vision in another mode draws nothing";
    vista.tipo = 1;

    // Takes out the entries that match both watcher and target, whatever their type. The entry to
    // the other entity stays and moves to index 0.
    lista.Has(&observador, &objetivo);
    ASSERT_EQ(lista.GetNumEntradas(), 1) << "both entries of the pair go";
    EXPECT_EQ(lista.GetEntrada(0)->GetBicho(), &otro);

    Bicho mochila("MOCHILA");
    // A target with a container is no longer standing in the world. The tick removes its entry for
    // good, whereas a target that is merely unseen keeps its own.
    otro.contenedor = &mochila;
    lista.Update();
    EXPECT_EQ(lista.GetNumEntradas(), 0) << "a target picked up loses its line";
    // mochila is declared after otro and is destroyed first, so the link is cut before the scope
    // ends.
    otro.contenedor = nullptr;

    {
        // This watcher dies at the closing brace with its entry still in the list. The next tick
        // must notice that without touching the dead entity, and leave the other entry alone.
        Bicho fugaz("FUGAZ");
        lista.Add(&fugaz, &objetivo, 3, true);
        lista.Add(&observador, &objetivo, 3, true);
    }
    lista.Update();
    ASSERT_EQ(lista.GetNumEntradas(), 1) << "a watcher gone frees its entry";
    lista.Destroy();
    EXPECT_EQ(lista.GetNumEntradas(), 0);
    EXPECT_EQ(lista.activa, 0);
}

TEST_F(LineasVision, SinServiciosSeVeLoQueListanLosVisores) {
    // Without services of its own the list asks the scenarios the viewers listed this frame.
    GestorEscenarios escenarios;
    escenarios.escenarios = std::make_unique<Escenario[]>(2);
    escenarios.numEscenarios = 2;
    // Four slots exist, but numVisibles says how many of them count in this frame.
    escenarios.visibles.resize(4);
    mundo.gestorEscenarios = &escenarios;
    // Null services switch the list to its own lookup, which goes through the world's scenario
    // manager installed just above.
    lista.SetServicios(nullptr);
    lista.Add(&observador, &objetivo, 7, true);
    vision.vistos.insert(&objetivo);
    struct Caso {
        const char* nombre;
        std::vector<int32_t> listados;
        bool dibuja;
    };
    // In the last case the watcher's scenario sits in the second slot, so looking at the first
    // slot alone would not be enough.
    const Caso casos[] = {
        {"none listed", {}, false},
        {"another scenario listed", {1}, false},
        {"the watcher's scenario listed", {1, 0}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        escenarios.numVisibles = int32_t(c.listados.size());
        for (size_t i = 0; i < c.listados.size(); i++)
            escenarios.visibles[i] = {&escenarios.escenarios[size_t(c.listados[i])], 0};
        lista.Update();
        EXPECT_EQ(!lista.GetTramos().empty(), c.dibuja);
    }
    escenarios.numVisibles = 0;
    // The slot names the watcher's own scenario, but with a count of 0 it must be ignored.
    escenarios.visibles[0] = {&escenarios.escenarios[0], 0};
    lista.Update();
    EXPECT_TRUE(lista.GetTramos().empty()) << "a slot past the frame's count is stale";
    // The manager is local to this test and the world outlives it.
    mundo.gestorEscenarios = nullptr;
}

TEST_F(LineasVision, LineaAPuntoDeManejo) {
    PuntoManejo punto;
    punto.dueno = &objetivo;
    // The point lies on a floor at height 0, so the 20 checked at the end is entirely the lift
    // given to the line.
    punto.pos = {150, 50, 0, Poligono(1)};
    ListaLineasVision otra;
    otra.SetServicios(&pantalla);
    // A one-off line to a handling point sits 20 above it.
    otra.CreaLineaPunto(&punto, origen, 128, 0, 0);
    ASSERT_FALSE(otra.GetTramos().empty());
    // The pieces run from the eyes to the target, so the far upper corner of the last one is where
    // the line ends.
    const PiezaLineaVision& ultimo = otra.GetTramos().back();
    EXPECT_NEAR(ultimo.pos[2] + ultimo.esquinas[1][2], 20.0f, 1e-3);
}

TEST_F(LineasVision, BandaSeCortaEnElSueloMasAlto) {
    // From the eyes at 10 to a point at 35 on the higher square: the upper edge meets its floor
    // (30) at t = 0.8.
    const float destino[3] = {280, 50, 35};
    // The upper edge is at 10 + 25t and x at 50 + 230t. At t = 0.8 that gives height 30 and x =
    // 234, so the pieces span 50 to 100, 100 to 200, 200 to 234 and 234 to 280.
    lista.CreaLineaPos(destino, origen, 0, 128, 0);
    const auto& tramos = lista.GetTramos();
    ASSERT_EQ(tramos.size(), 4u) << "one piece a square, the last split in two";
    float x0 = 50;
    for (const PiezaLineaVision& t : tramos) {
        // Corners are relative to the piece's position: 0 and 1 are the upper edge from near to
        // far, 2 and 3 the lower edge from far to near. Adding the position gives world
        // coordinates.
        const float inicio = t.pos[0] + t.esquinas[0][0], fin = t.pos[0] + t.esquinas[1][0];
        EXPECT_NEAR(inicio, x0, 1e-3) << "pieces follow one another";
        x0 = fin;
        EXPECT_EQ(t.modo, TramoLineaVision::kModoDibujo);
        EXPECT_EQ(t.escenario, 0);
        for (int i = 2; i < 4; i++) {
            const float x = t.pos[0] + t.esquinas[i][0], z = t.pos[2] + t.esquinas[i][2];
            EXPECT_GE(z, x > 200 ? 30.0f : 0.0f - 1e-4f) << "no lower corner below its floor";
        }
        EXPECT_NEAR(t.altura, t.esquinas[0][2] - t.esquinas[3][2], 1e-4);
        // The line runs along x, so its width shows in y. The footprint is already in world
        // coordinates, unlike the corners.
        EXPECT_NEAR(t.huella[0][1] - t.huella[3][1], 4.0f, 1e-4) << "the upper edge widened by 2 each side";
    }
    EXPECT_NEAR(x0, 280, 1e-3);
    EXPECT_NEAR(tramos[2].pos[0] + tramos[2].esquinas[1][0], 50 + 0.8f * 230, 1e-2) << "split where it meets";
    const PiezaLineaVision& ultimo = tramos.back();
    // At the far end the upper edge is at 35 and the lower at 31, still above the floor at 30, so
    // the full depth of 4 remains.
    EXPECT_NEAR(ultimo.pos[2] + ultimo.esquinas[1][2] - (ultimo.pos[2] + ultimo.esquinas[2][2]), 4.0f, 1e-3)
        << "the position form's band is 4 deep where the floor allows";
}

TEST_F(LineasVision, GrabacionIdaYVuelta) {
    Bicho otro("OTRO");
    // The entities are registered before saving because the loaded entries must point back to
    // these same objects, which are found through the world.
    RegistraBichos(mundo, {&observador, &objetivo, &otro});
    lista.Add(&observador, &objetivo, 7, true);
    lista.Add(&otro, &objetivo, 2, true);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(lista.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    ListaLineasVision cargada;
    // An entry unlike the saved ones, so that a load which added to the list instead of replacing
    // it would give three.
    cargada.Add(&otro, &otro, 1, true);
    auto r = Lector(bytes);
    ASSERT_EQ(cargada.Serializa(0, r.get()), 0);
    ASSERT_EQ(cargada.GetNumEntradas(), 2) << "what was held before goes";
    EXPECT_EQ(cargada.GetEntrada(0)->GetObservador(), &observador);
    EXPECT_EQ(cargada.GetEntrada(0)->GetBicho(), &objetivo);
    EXPECT_EQ(cargada.GetEntrada(0)->GetPunto(), nullptr);
    EXPECT_EQ(cargada.GetEntrada(0)->tipo, 7);
    EXPECT_EQ(cargada.GetEntrada(1)->GetObservador(), &otro);
    EXPECT_EQ(cargada.GetEntrada(1)->tipo, 2);

    // A count beyond what the stream holds, and a cut stream, fail.
    std::vector<uint8_t> largo = bytes;
    // The list was saved with two entries; the raised count promises more than the bytes that
    // follow can supply.
    largo[0] = 0x40;
    auto r2 = Lector(largo);
    EXPECT_EQ(cargada.Serializa(0, r2.get()), 1);
    // Without its last two bytes the final entry is incomplete, and the load must report it
    // instead of accepting a shorter list.
    std::vector<uint8_t> corto(bytes.begin(), bytes.end() - 2);
    auto r3 = Lector(corto);
    EXPECT_EQ(cargada.Serializa(0, r3.get()), 1);
    // The world outlives otro, a local of this test, so its list of entities is emptied first.
    VaciaBichos(mundo);
}

// The same place as the scenario's scene: a piece drawn becomes an object of that scene, drawing
// its quad in its colour, until the next tick's pass lets the pieces go.
class LineasVisionEnEscena : public LineasVision {
protected:
    void SetUp() override {
        LineasVision::SetUp();
        anteriores = g_Opciones;
        // The options are global and are put in place before the scenario is loaded; TearDown
        // gives back the earlier ones.
        g_Opciones = &opciones;
        opciones.cargaDinamica = false;
        ASSERT_EQ(parser.Init(), 0);
        documento = parser.ParseTexto("( [ .NOMBRE Patio .TIPO \"3D\" ] )", nullptr);
        ASSERT_NE(documento, nullptr);
        ASSERT_EQ(gestor.Load(documento->GetRaiz(), nullptr, "DATA\\", 0, nullptr), 0);
        mundo.gestorEscenarios = &gestor;
        // Scenario 0 is the one Coloca writes into the entities, so the pieces of their lines
        // belong in this scene.
        escena = gestor.GetEscenario(0) ? gestor.GetEscenario(0)->escena.get() : nullptr;
        ASSERT_NE(escena, nullptr);
    }
    void TearDown() override {
        // The pieces own objects placed in the scene, so they are let go while the scene still
        // exists. The list belongs to the base fixture and would otherwise outlive the manager,
        // which is destroyed with this class.
        lista.FreeEntradas();
        gestor.Vacia();
        mundo.gestorEscenarios = nullptr;
        if (documento) parser.FreeDocumento(documento);
        parser.Free();
        g_Opciones = anteriores;
        LineasVision::TearDown();
    }
    // Counts the scene list in which the objects of the pieces appear. The tests compare it with
    // an earlier count, so other objects already there do not matter.
    int32_t NumObjetosEscena() { return escena->GetListaTipo(1)->GetNumElementos(); }

    Opciones opciones;
    Opciones* anteriores = nullptr;
    ParserMsb parser;
    DocumentoMsb* documento = nullptr;
    GestorEscenarios gestor;
    GEEscena* escena = nullptr;
};

TEST_F(LineasVisionEnEscena, LosTramosVistosSonObjetosDeLaEscenaHastaElPaseSiguiente) {
    const int32_t antes = NumObjetosEscena();
    lista.Add(&observador, &objetivo, 7, true);
    vision.vistos.insert(&objetivo);
    lista.Update();
    const auto& tramos = lista.GetTramos();
    ASSERT_FALSE(tramos.empty());
    // There is one object for each piece, at the same index, which is what lets the loop below
    // compare them pair by pair.
    ASSERT_EQ(lista.GetNumObjetos(), int32_t(tramos.size()));
    EXPECT_EQ(NumObjetosEscena(), antes + int32_t(tramos.size()));
    for (int32_t i = 0; i < lista.GetNumObjetos(); i++) {
        SCOPED_TRACE(i);
        const PiezaLineaVision& t = tramos[size_t(i)];
        const GEObjeto3D* o = lista.GetObjeto(i);
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(escena->GetListaTipo(1)->Contiene(const_cast<GEObjeto3D*>(o)));
        EXPECT_EQ(o->posicion.x, t.pos[0]);
        EXPECT_EQ(o->posicion.y, t.pos[1]);
        EXPECT_EQ(o->posicion.z, t.pos[2]);
        EXPECT_EQ(o->escenario, 0);
        EXPECT_FALSE(o->flags & GEObjeto3D::FLAG_OCULTO);
        EXPECT_NEAR(o->volumen.GetAlturaEn(0.0f, 0.0f), t.altura, 1e-4);
        ASSERT_EQ(o->volumen.numVertices, 4);
        // The volume is stored relative to the object, while the footprint is in world
        // coordinates, so the position is added before comparing.
        EXPECT_NEAR(o->volumen.vertices[0].x + o->posicion.x, t.huella[0][0], 1e-4);
        // The first drawable of the object is the quad itself. Its points stay relative to the
        // object, like the corners of the piece.
        const auto* d = dynamic_cast<const TramoLineaVision*>(o->GetObjeto(0));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->color, 0x8200);
        EXPECT_EQ(d->modoDibujo, TramoLineaVision::kModoDibujo);
        ASSERT_EQ(d->numPuntos, 4);
        EXPECT_EQ(d->puntos[1].x, t.esquinas[1][0]);
        EXPECT_EQ(d->puntos[2].z, t.esquinas[2][2]);
    }
    // Still seen: the next tick's line takes the place of the last, not beside it.
    lista.Update();
    EXPECT_EQ(NumObjetosEscena(), antes + int32_t(tramos.size()));
    // No longer seen: the pieces go with their objects.
    vision.vistos.clear();
    lista.Update();
    EXPECT_TRUE(lista.GetTramos().empty());
    EXPECT_EQ(lista.GetNumObjetos(), 0);
    EXPECT_EQ(NumObjetosEscena(), antes);
    // A one-off line lasts until the enemy watchers' next pass begins.
    lista.Add(&observador, &objetivo, 2, false);
    EXPECT_GT(NumObjetosEscena(), antes);
    // Starting the pass is enough to free the pieces and their objects; no Update is needed.
    lista.EmpiezaPase();
    EXPECT_EQ(NumObjetosEscena(), antes);
}

} // namespace
