// Facade areas and their volume, the cursor queries over a facade, the wall area's two sides and
// the rule that lets a character climb a facade area.
#include "comun/JuegoInstalado.h"
#include "comun/StreamsGrabacion.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/ComporValla.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoLocal.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/AreaFachada.h"
#include "Juego/Volumenes/Fachada.h"
#include "Juego/Volumenes/MuroEscalable.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "utils/DocumentoMsb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Screen points of a 45-degree view looking along +y, and of the same view turned half round.
GEProyeccion Vista(uint32_t giro = 0) {
    GEProyeccion p;
    // Angles use the full 32-bit range as one turn: 0x20000000 is an eighth, or 45 degrees, and a
    // giro of 0x80000000 is half a turn.
    p.Init(giro, 0x20000000u, Vec3{});
    return p;
}

// Lets the tests name a cursor by a world point beneath it. Many world points share one screen
// point, so the queries must choose the right one from the facade itself.
Vec2 Pantalla(const GEProyeccion& p, float x, float y, float z) {
    Vec2 s;
    p.Proyecta(s, Vec3{x, y, z});
    return s;
}

// A 100-wide wall along +x at y = 60 on the warehouse floor, 50 high at its left end and 40 at its
// right; its front looks toward -y.
std::string TextoFachada(const std::string& resto, const std::string& flags = "ESCALABLE",
                         const std::string& rects = ".RECTANGULOS ( )") {
    // The top edge falls 10 over 100 units: it is at 50 where x = 20, 45 at x = 70, 44 at x = 80
    // and 40 at x = 120. The cases below place their cursors around these heights.
    return "[ .ID 5 .ESC A .FLAGS ( " + flags +
           " ) .LADOIZQ [ .ALTURAREAL 50 ] .LADODER [ .ALTURAREAL 40 ] "
           ".BASE [ .BASEIZQ ( 20 60 0 ) .BASEDER ( 120 60 0 ) ] " +
           rects + " " + resto + " ]";
}

class AreaFachadaPrueba : public ::testing::Test {
protected:
    // The global is switched before the mission loads, so code reaching through g_Mundo finds the
    // world under test. V1 stands at the middle of the facade's top edge, where later tests use it
    // as a fence.
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        anterior = g_Mundo;
        g_Mundo = &mundo;
        const NodoMsb* m = Nodo("[ .ESCENARIOS ( [ .NOMBRE A .TIPO \"3D\" .SECTORES \"PUERTO01.SEC\" ] ) "
                                ".BICHOS ( [ .TOKEN V1 .POS [ .ESC A .XYZ ( 70 60 45 ) ] ] ) ]");
        ASSERT_EQ(mundo.LoadMision(m, nullptr, "DATA\\MISIONES\\PUERTO\\"), 0);
    }
    // The world is released while g_Mundo still points to it and the parsed documents still exist.
    // The previous global goes back last.
    void TearDown() override {
        mundo.LiberaSiCargado();
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        g_Mundo = anterior;
    }
    // The returned root belongs to its document, so the document is kept in docs until TearDown.
    // Text that cannot be parsed gives null.
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
        if (!d) return nullptr;
        docs.push_back(d);
        return d->GetRaiz();
    }
    // A prepared facade in the world's list.
    DescFachada* Lee(const std::string& texto) {
        auto d = std::make_unique<DescFachada>(5);
        // A failed load returns before the facade enters the world's list, and the unique_ptr
        // frees it.
        if (d->Load(Nodo(texto))) return nullptr;
        mundo.fachadas.push_back(d.get());
        // Preparation takes the whole list, so a second facade read in one test prepares the first
        // again as well.
        DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
        // The world's list holds a raw pointer from here on. A test that clears that list has to
        // delete the facade itself.
        return d.release();
    }

    JuegoInstalado juego;
    ::Mundo mundo;
    ::Mundo* anterior = nullptr;
    std::vector<DocumentoMsb*> docs;
};

TEST_F(AreaFachadaPrueba, VolumenDeFrenteYDeEspaldas) {
    Fachada sinDesc;
    // Both a missing description and one that was never loaded are refused.
    EXPECT_EQ(sinDesc.Init(nullptr), 1);
    DescFachada vacia;
    EXPECT_EQ(sinDesc.Init(&vacia), 1);

    // The rectangle is a window: a hole from x = 40 to 60 and from z = 20 to 40.
    DescFachada* d = Lee(TextoFachada("", "ESCALABLE",
                                      ".RECTANGULOS ( [ .SUPERIOR_IZQUIERDA ( 40 60 40 ) "
                                      ".INFERIOR_DERECHA ( 60 60 20 ) ] )"));
    ASSERT_NE(d, nullptr);
    Fachada v;
    ASSERT_EQ(v.Init(d), 0);
    EXPECT_EQ(v.GetDesc(), d);
    EXPECT_EQ(v.propio, 1);
    // The base's ends and the top corners: their middle, and the farthest of them.
    EXPECT_FLOAT_EQ(v.pos[0], 70.0f);
    // The four heights are 0, 0, 50 and 40, whose mean is 22.5; the x values 20, 120, 20 and 120
    // give 70.
    EXPECT_FLOAT_EQ(v.pos[2], 22.5f);
    // The farthest corner is the top left, 50 across and 27.5 up from the middle. That is about
    // 57.06, and the conversion to an integer makes it 57.
    EXPECT_EQ(v.radio, int32_t(std::sqrt(50.0f * 50.0f + 27.5f * 27.5f)));

    struct Caso {
        const char* nombre;
        uint32_t giro;
        float x, z;
        bool toca;
    };
    // The first point is right of the window and below the edge. The second is inside the window,
    // which does not count as wall. The third, at 49, is above the edge's 44. The last repeats the
    // first from behind, where the facade cannot be hit.
    const Caso casos[] = {
        {"en la pared", 0, 80, 20, true},
        {"en la ventana", 0, 50, 30, false},
        {"por encima del borde", 0, 80, 49, false},
        {"de espaldas", 0x80000000u, 80, 20, false},
    };
    PoligonoLocal contorno;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const GEProyeccion p = Vista(c.giro);
        const Vec2 s = Pantalla(p, c.x, 60, c.z);
        // The cursor is in whole pixels, so the projected point is rounded down first.
        EXPECT_EQ(v.TestPuntoContorno(p, Point{RedondeaAbajo(s.x), RedondeaAbajo(s.y)}, Point{}), c.toca);
        v.GetContornoPantalla(p, contorno);
        // The outline follows the same rule as the hit: seen from behind it has no vertices.
        EXPECT_EQ(contorno.GetNumVertices() > 0, c.giro == 0);
    }
}

TEST_F(AreaFachadaPrueba, AreaSoloEnJuegoYSuPuntoDeSuelo) {
    DescFachada* d = Lee(TextoFachada(""));
    ASSERT_NE(d, nullptr);
    AreaFachada a;
    EXPECT_EQ(a.Load(nullptr), 1);
    ASSERT_EQ(a.Load(d), 0);
    EXPECT_EQ(a.tipo, 4);
    EXPECT_TRUE(a.flags & AreaFachada::kFlagFachada);
    EXPECT_EQ(a.GetDesc(), d);
    EXPECT_STREQ(a.GetNombre(), nullptr); // no string table loaded here

    const GEProyeccion p = Vista();
    const Vec2 enPared = Pantalla(p, 80, 60, 20);
    EXPECT_TRUE(a.IsPuntoDentro(p, enPared));
    // The flag is changed on the description after the area was loaded, and the answer changes at
    // once: the area consults its description on each test and keeps no copy of this flag.
    d->flags &= ~FACHADA_ACTIVA;
    EXPECT_FALSE(a.IsPuntoDentro(p, enPared));
    d->flags |= FACHADA_ACTIVA;

    struct Caso {
        const char* nombre;
        float x;
        float esperadoX;
    };
    // The view ray crosses the base line where the cursor points, or beyond one of its ends.
    const Caso casos[] = {{"sobre la base", 80, 80}, {"mas alla del extremo derecho", 140, 120}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        float suelo[3] = {};
        PoligonoSuelo* pol = nullptr;
        ASSERT_TRUE(a.GetPuntoSuelo(p, Pantalla(p, c.x, 60, 0), suelo, &pol));
        EXPECT_NE(pol, nullptr);
        EXPECT_NEAR(suelo[0], c.esperadoX, 1e-3f);
        // The wall is at y = 60 and looks toward -y, so the floor point lies 12 units in front of
        // it, not on it.
        EXPECT_NEAR(suelo[1], 48.0f, 1e-3f);
    }
}

TEST_F(AreaFachadaPrueba, PickBaseConBaseInaccesible) {
    struct Caso {
        const char* flags;
        bool esperado;
    };
    const Caso casos[] = {{"ESCALABLE", true}, {"ESCALABLE BASE_INACCESIBLE", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.flags);
        DescFachada* d = Lee(TextoFachada("", c.flags));
        ASSERT_NE(d, nullptr);
        AreaFachada a;
        ASSERT_EQ(a.Load(d), 0);
        const GEProyeccion p = Vista();
        float punto[3] = {};
        PoligonoSuelo* pol = nullptr;
        // The result tells whether the base can be used, not whether a point was found. Callers
        // can therefore still read the outputs after a false.
        EXPECT_EQ(a.PickBase(Pantalla(p, 90, 60, 0), p, punto, &pol), c.esperado);
        // The point and its floor are found either way.
        EXPECT_NE(pol, nullptr);
        EXPECT_NEAR(punto[0], 90.0f, 1e-3f);
        EXPECT_NEAR(punto[1], 48.0f, 1e-3f);
        EXPECT_FLOAT_EQ(punto[2], 0.0f);
        // The list is emptied before the delete, so the world is not left with a dangling pointer
        // and the next case does not meet two facades with the same id 5.
        mundo.fachadas.clear();
        delete d;
    }
}

TEST_F(AreaFachadaPrueba, PickRayoYConsultasDelCursor) {
    // A fence on the top edge.
    DescFachada* d = Lee(TextoFachada(".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO VALLA .ELEMENTO V1 .ARISTA 2 ] )"));
    ASSERT_NE(d, nullptr);
    AreaFachada a;
    ASSERT_EQ(a.Load(d), 0);
    const GEProyeccion p = Vista();
    // A cursor just above the top edge at x = 70 (the edge is at 45 there).
    const Vec2 arriba = Pantalla(p, 70, 60, 45);
    EXPECT_TRUE(d->IsVallaBajoCursor(arriba, p));
    EXPECT_FALSE(d->IsSalidaBajoCursor(arriba, p));

    float punto[3] = {};
    const void* objeto = nullptr;
    // Starts at -1, so the fence type found below must have been written by the call.
    int32_t tipo = -1;
    PoligonoSuelo* pol = nullptr;
    const bool hay = a.PickRayo(arriba, p, punto, &objeto, &tipo, &pol);
    EXPECT_EQ(tipo, ELEMENTO_VALLA);
    // The object handed back is the world's own V1, found from the name in .ELEMENTO.
    EXPECT_EQ(objeto, mundo.FindBicho("V1"));
    // Behind the wall by the fence's depth.
    EXPECT_NEAR(punto[0], 70.0f, 1e-3f);
    EXPECT_NEAR(punto[1], 60.0f + AreaFachada::kFondoValla, 1e-3f);
    EXPECT_TRUE(hay);
    EXPECT_NE(pol, nullptr);

    // Over the top: the point above the wall on the base's line; below the base, nothing.
    float sobre[3] = {};
    // At x = 70 the top edge is at 45, so a cursor at z = 60 is over it, and the result keeps that
    // x and height. The cursor at z = 20 is below the top edge and the one at x = 200 is past the
    // right end at 120, so both are refused.
    EXPECT_TRUE(d->PickSobreFachada(Pantalla(p, 70, 60, 60), p, sobre));
    EXPECT_NEAR(sobre[0], 70.0f, 1e-3f);
    EXPECT_NEAR(sobre[2], 60.0f, 1e-3f);
    EXPECT_FALSE(d->PickSobreFachada(Pantalla(p, 70, 60, 20), p, sobre));
    EXPECT_FALSE(d->PickSobreFachada(Pantalla(p, 200, 60, 60), p, sobre));

    // A facade without elements answers no to both cursor queries and to the top-edge pick.
    DescFachada* sin = Lee(TextoFachada(""));
    ASSERT_NE(sin, nullptr);
    AreaFachada b;
    ASSERT_EQ(b.Load(sin), 0);
    EXPECT_FALSE(sin->IsVallaBajoCursor(arriba, p));
    // Without an element on the top edge there is nothing to pick, even for the very cursor that
    // found the fence before.
    EXPECT_FALSE(b.PickRayo(arriba, p, punto, &objeto, &tipo, &pol));
}

TEST_F(AreaFachadaPrueba, PickRayoSobreUnTramoSinElemento) {
    // Two top edges meeting at x = 70; the fence stands on the right one only.
    DescFachada* d = Lee(TextoFachada(".PUNTOS_INTERMEDIOS ( ( 70 60 45 ) ) "
                                      ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO VALLA .ELEMENTO V1 .ARISTA 2 ] )"));
    ASSERT_NE(d, nullptr);
    AreaFachada a;
    ASSERT_EQ(a.Load(d), 0);
    const GEProyeccion p = Vista();
    struct Caso {
        const char* nombre;
        float x, z;
        bool valla;
        float esperadoX;
    };
    // Over the bare edge the nearest end of an edge with an element is taken: the joint at x = 70.
    const Caso casos[] = {{"tramo con valla", 100, 50, true, 100}, {"tramo sin elemento", 40, 55, false, 70}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Vec2 s = Pantalla(p, c.x, 60, c.z);
        // This query is stricter than PickRayo: over the bare edge it says no, while PickRayo
        // still settles on the fence at the joint.
        EXPECT_EQ(d->IsVallaBajoCursor(s, p), c.valla);
        float punto[3] = {};
        const void* objeto = nullptr;
        int32_t tipo = -1;
        PoligonoSuelo* pol = nullptr;
        a.PickRayo(s, p, punto, &objeto, &tipo, &pol);
        EXPECT_EQ(tipo, ELEMENTO_VALLA);
        EXPECT_NEAR(punto[0], c.esperadoX, 1e-3f);
        EXPECT_NEAR(punto[1], 60.0f + AreaFachada::kFondoValla, 1e-3f);
    }
}

TEST_F(AreaFachadaPrueba, AreaGrabadaYRestaurada) {
    DescFachada* d = Lee(TextoFachada(""));
    ASSERT_NE(d, nullptr);
    AreaFachada a;
    ASSERT_EQ(a.Load(d), 0);
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(a.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    AreaFachada b;
    auto r = Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    // The same object comes back, not a copy: the record refers to the facade and loading looks it
    // up in the world, so the facade must be in the list before its areas are restored.
    EXPECT_EQ(b.GetDesc(), d);
    EXPECT_EQ(b.tipo, 4);
    EXPECT_EQ(b.flags, a.flags);

    // A facade the world no longer has cannot be restored.
    mundo.fachadas.clear();
    AreaFachada c;
    auto r2 = Lector(bytes);
    // The lookup fails, so the load fails too and leaves the area without a description.
    EXPECT_NE(c.Serializa(0, r2.get()), 0);
    EXPECT_EQ(c.GetDesc(), nullptr);
    // The list was cleared above, so the world no longer knows this facade and the test frees it.
    delete d;
}

TEST_F(AreaFachadaPrueba, MuroDaLosDosLadosDeLaArista) {
    Sector* s = mundo.GetSector(0);
    ASSERT_NE(s, nullptr);
    // The two floors are found by a point inside each, and the wall is built on the edge they
    // share, taken from the warehouse's side.
    PoligonoSuelo* almacen = s->FindPoligono(75, 60);
    PoligonoSuelo* oficina = s->FindPoligono(200, 60);
    ASSERT_NE(almacen, nullptr);
    ASSERT_NE(oficina, nullptr);
    AristaPoligono* e = almacen->FindAristaHacia(oficina);
    ASSERT_NE(e, nullptr);
    Muro m;
    ASSERT_EQ(m.Load(0, e), 0);
    ASSERT_NE(m.volumen, nullptr);

    struct Caso {
        const char* nombre;
        uint32_t giro;
        float y, esperadoY;
    };
    // The edge runs along the screen, or against it; a cursor past its end stops at the end.
    const Caso casos[] = {
        {"a lo largo", 0, 30, 30},
        {"al reves", 0xC0000000u, 30, 30},
        {"mas alla del final", 0, 300, 120},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const GEProyeccion p = Vista(c.giro);
        float cerca[3] = {}, lejos[3] = {};
        PoligonoSuelo *pc = nullptr, *pl = nullptr;
        ASSERT_TRUE(m.GetPuntosLados(p, Pantalla(p, 150, c.y, 0), cerca, &pc, lejos, &pl));
        // The warehouse stays the near side in both views: turning the camera must not swap the
        // two floors.
        EXPECT_EQ(pc, almacen);
        EXPECT_EQ(pl, oficina);
        // The points stand clear of the cursor's x of 150, 12 units before it and 10 past it, so
        // each falls on its own floor.
        EXPECT_NEAR(cerca[0], 138.0f, 0.5f);
        EXPECT_NEAR(lejos[0], 160.0f, 0.5f);
        EXPECT_NEAR(cerca[1], c.esperadoY, 0.5f);
        EXPECT_NEAR(lejos[1], c.esperadoY, 0.5f);
    }
    Muro sinVolumen;
    float q[3];
    // Without a volume the wall has no edge to measure from, so the call answers false.
    EXPECT_FALSE(sinVolumen.GetPuntosLados(Vista(), Vec2{}, q, nullptr, q, nullptr));
}

TEST_F(AreaFachadaPrueba, QuienPuedeTreparLaFachada) {
    DescFachada* d = Lee(TextoFachada("", "ESCALABLE"));
    ASSERT_NE(d, nullptr);
    AreaFachada a;
    ASSERT_EQ(a.Load(d), 0);

    Bicho ventana("VENTANA");
    ventana.tipo = TPB_VENTANA;
    ComporVentana cv;
    ventana.compor = &cv;

    struct Caso {
        const char* nombre;
        bool capacidad;
        uint32_t opciones;
        int32_t idEscenario;
        uint32_t motor;
        uint32_t flagsExtra;
        // When a window is set, its destination is compared with the facade's scenario in place of
        // idEscenario.
        int32_t destinoVentana; // -2: no window
        bool esperado;
    };
    // The first row passes and the others vary its inputs. Option 0x800 serves in place of 0x1000
    // just when the facade has FACHADA_CRAMPEABLE. A scenario of -1 does not restrict the
    // character, 0 is the facade's own and 3 another. An inaccessible base stops motor type 5 but
    // not type 1. A window leading to 0 admits a character from scenario 3, while one leading to 7
    // refuses even a character with -1.
    const Caso casos[] = {
        {"escala", true, 0x1000, -1, 1, 0, -2, true},
        {"sin la capacidad", false, 0x1000, -1, 1, 0, -2, false},
        {"sin la opcion", true, 0x800, -1, 1, 0, -2, false},
        {"crampones en fachada escalable", true, 0x800, -1, 1, FACHADA_CRAMPEABLE, -2, true},
        {"en su escenario", true, 0x1000, 0, 1, 0, -2, true},
        {"en otro escenario", true, 0x1000, 3, 1, 0, -2, false},
        {"nadando con base accesible", true, 0x1000, -1, 5, 0, -2, true},
        {"nadando con base inaccesible", true, 0x1000, -1, 5, FACHADA_BASE_INACCESIBLE, -2, false},
        {"andando con base inaccesible", true, 0x1000, -1, 1, FACHADA_BASE_INACCESIBLE, -2, true},
        {"ventana hacia su escenario", true, 0x1000, 3, 1, 0, 0, true},
        {"ventana hacia ninguno", true, 0x1000, -1, 1, 0, 7, false},
    };
    // Each row adds its flags to this saved value, so one row's flags do not carry over to the
    // next.
    const uint32_t flagsBase = d->flags;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Bicho b("B");
        Personaje ficha;
        b.personaje = &ficha;
        // Capabilities are bits in 32-bit words: number 82 is bit 18 of word 2.
        if (c.capacidad) ficha.capacidades[82 / 32] |= 1u << (82 % 32);
        ficha.opcionesPaso = c.opciones;
        ficha.idEscenario = c.idEscenario;
        b.tipoMotor = c.motor;
        d->flags = flagsBase | c.flagsExtra;
        if (c.destinoVentana != -2) {
            cv.GetDatos().escenario = c.destinoVentana;
            ficha.ventanaActual = &ventana;
        }
        EXPECT_EQ(TestObjetoClase4(&a, &b), c.esperado);
        // ficha is declared after b and so destroyed before it. Clearing the pointer keeps b from
        // holding a dead record.
        b.personaje = nullptr;
    }
    // cv is also destroyed before ventana, so the link is cut first.
    ventana.compor = nullptr;

    // Only facade areas: another kind of area, or none, is refused.
    Bicho b("B");
    Personaje ficha;
    // This character has the same capability and option as the passing row, so the refusals below
    // can come just from the area.
    ficha.capacidades[82 / 32] |= 1u << (82 % 32);
    ficha.opcionesPaso = 0x1000;
    b.personaje = &ficha;
    Area otra;
    otra.tipo = 1;
    EXPECT_FALSE(TestObjetoClase4(&otra, &b));
    EXPECT_FALSE(TestObjetoClase4(nullptr, &b));
    b.personaje = nullptr;
}

TEST_F(AreaFachadaPrueba, VentanaYVallaConocenSuFachada) {
    DescFachada* d = Lee(TextoFachada(""));
    ASSERT_NE(d, nullptr);
    Bicho v("VEN");
    // The window hangs at y = 55, five units in front of the wall. Its wall point is moved onto y
    // = 60, and its floor point 12 units out, at y = 48, with x unchanged.
    v.pos[0] = 50, v.pos[1] = 55, v.pos[2] = 30;
    ComporVentana cv;
    ASSERT_EQ(cv.SetBicho(&v), 0);
    cv.SetFachada(d);
    EXPECT_EQ(cv.GetIdFachada(), 5);
    EXPECT_EQ(cv.GetFachada(), d);
    EXPECT_NEAR(cv.GetPuntoPared()[1], 60.0f, 1e-3f);
    EXPECT_NEAR(cv.GetPuntoFachada()[1], 48.0f, 1e-3f);
    EXPECT_NEAR(cv.GetPuntoFachada()[0], 50.0f, 1e-3f);
    cv.SetFachada(nullptr);
    EXPECT_EQ(cv.GetFachada(), nullptr);
    // Detaches the behaviour from v before both go out of scope.
    cv.QuitaBicho();

    ComporValla valla;
    Compor& base = valla;
    // Called through the base type, as code that knows no more than Compor would, and it must
    // still reach the fence's own field.
    base.SetFachada(d);
    EXPECT_EQ(valla.fachada, d);
}

} // namespace

TEST_F(AreaFachadaPrueba, MuroEscalableSobreLaArista) {
    Sector* s = mundo.GetSector(0);
    ASSERT_NE(s, nullptr);
    PoligonoSuelo* almacen = s->FindPoligono(75, 60);
    PoligonoSuelo* oficina = s->FindPoligono(200, 60);
    ASSERT_TRUE(almacen && oficina);
    auto* m = static_cast<MuroEscalable*>(RegistroAreas::Create("MuroEscalable"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->tipo, MuroEscalable::kTipo);
    EXPECT_EQ(m->Load(0, almacen->FindAristaHacia(oficina)), 0);
    ASSERT_NE(m->volumen, nullptr);
    EXPECT_STREQ(RegistroVolumenes::GetNombreDe(m->volumen), "Pared");
    // Load makes the wall volume itself, so the area owns it. The area came from the registry and
    // goes back through it.
    EXPECT_EQ(m->propio, 1);
    RegistroAreas::Destruye(m);
}

TEST_F(AreaFachadaPrueba, MurosEscalablesDeLasAristasMarcadas) {
    // Reads the world's list afresh at each call. Pointers from an earlier call must not be used
    // once the areas have been emptied.
    auto Escalables = [&] {
        std::vector<Area*> v;
        for (Area* a : mundo.areas)
            if (a->tipo == MuroEscalable::kTipo) v.push_back(a);
        return v;
    };
    // The cast relies on climbable walls having a Pared as their volume. An area without a volume
    // gives null.
    auto Arista = [](const Area* a) { return a->volumen ? static_cast<Pared*>(a->volumen)->arista : nullptr; };
    ASSERT_TRUE(Escalables().empty()) << "the warehouse marks no edge climbable";
    Sector* s = mundo.GetSector(0);
    ASSERT_NE(s, nullptr);
    PoligonoSuelo* almacen = s->FindPoligono(75, 60);
    PoligonoSuelo* oficina = s->FindPoligono(200, 60);
    ASSERT_TRUE(almacen && oficina);
    AristaPoligono* arista = almacen->FindAristaHacia(oficina);
    // gemela is the same border as held by the neighbouring floor, with flags of its own, so the
    // two sides can be marked separately.
    ASSERT_TRUE(arista && arista->gemela);

    // Marked on both sides: one wall.
    arista->flags |= 0x1;
    arista->gemela->flags |= 0x1;
    mundo.CreaMurosEscalables();
    std::vector<Area*> muros = Escalables();
    ASSERT_EQ(muros.size(), 1u);
    EXPECT_STREQ(muros[0]->nombre, "MUROESCALABLE00000");
    EXPECT_STREQ(RegistroAreas::GetNombreDe(muros[0]), "MuroEscalable");
    AristaPoligono* sobre = Arista(muros[0]);
    // Either side may carry the single wall; which one is not part of the rule.
    EXPECT_TRUE(sobre == arista || sobre == arista->gemela);

    // Saved and restored over the same edge.
    StreamGrabacionEscritura w(16, 16);
    ASSERT_EQ(muros[0]->Serializa(1, &w), 0);
    Area* b = RegistroAreas::Create("MuroEscalable");
    ASSERT_NE(b, nullptr);
    auto r = Lector(BytesEscritos(w));
    EXPECT_EQ(b->Serializa(0, r.get()), 0);
    EXPECT_EQ(b->tipo, MuroEscalable::kTipo);
    EXPECT_STREQ(b->nombre, "MUROESCALABLE00000");
    // The restored wall points at the same edge object as the saved one, so the edge is found in
    // the world and not rebuilt.
    EXPECT_EQ(Arista(b), sobre);
    RegistroAreas::Destruye(b);

    // Marked on the far side only: a wall over that edge; names go on from the last.
    arista->flags &= ~0x1u;
    // The first wall has to go before creating again, or it would still be counted here.
    mundo.VaciaAreas();
    mundo.CreaMurosEscalables();
    muros = Escalables();
    ASSERT_EQ(muros.size(), 1u);
    // Emptying the areas does not restart the numbering, so a name is not reused.
    EXPECT_STREQ(muros[0]->nombre, "MUROESCALABLE00001");
    EXPECT_EQ(Arista(muros[0]), arista->gemela);
    arista->gemela->flags &= ~0x1u;
}
