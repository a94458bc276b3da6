// Facade descriptions and their maps: reading entries, openings, connections and groups, the
// clinging place queries and the save block with its checks.
#include "comun/JuegoInstalado.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorAccion.h"
#include "Juego/Caminos/RutaFachada.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/ElementosGeometria.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/StreamGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A save stream over a byte vector.
class StreamMemoria : public StreamGrabacion {
public:
    // Copies what is left when fewer than n bytes remain, then marks the stream as failed: with 3
    // bytes left, a read of 4 copies 3, moves pos to the end and returns 3. pos cannot pass the
    // end of datos, so the subtraction does not wrap.
    int32_t Read(void* buffer, int32_t n) override {
        int32_t k = int32_t(std::min<size_t>(size_t(n), datos.size() - pos));
        if (k > 0) std::memcpy(buffer, datos.data() + pos, size_t(k));
        pos += size_t(k);
        if (k < n) MarcaError("short");
        return k;
    }
    // Appends at the end and leaves pos alone, so a block can be written and then read back from
    // its start through the same object.
    void Write(const void* buffer, int32_t n) override {
        datos.insert(datos.end(), static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + n);
    }
    // Bytes not yet read; zero after a load means that the reader took exactly what the writer
    // produced.
    int64_t GetRestante() const override { return int64_t(datos.size() - pos); }
    std::vector<uint8_t> datos;
    size_t pos = 0;
};

// A 100-wide, 50-high wall along +x in scenario A; its base rises by 10 to the right.
// The connections go into the sides: izq and der are the neighbour identifiers, space separated.
std::string Fachada(int id, const std::string& resto, const std::string& rects = ".RECTANGULOS ( )",
                    const std::string& izq = "", const std::string& der = "") {
    // Splits on single spaces, so "1 77" becomes two connection entries in that order. An empty
    // list returns an empty string, which leaves .CONEXIONES out of the side altogether.
    auto conexiones = [](const std::string& ids) {
        std::string t;
        size_t i = 0;
        while (i < ids.size()) {
            size_t j = ids.find(' ', i);
            // The last identifier has no space after it; taking the end of the text as its limit
            // puts i past the end and finishes the loop.
            if (j == std::string::npos) j = ids.size();
            t += "[ .FACHADA " + ids.substr(i, j - i) + " ] ";
            i = j + 1;
        }
        return t.empty() ? t : ".CONEXIONES ( " + t + ")";
    };
    // The two heights differ so that the top edge comes out level: 0 + 50 on the left and 10 + 40
    // on the right both give 50.
    return "[ .ID " + std::to_string(id) + " .ESC A .LADOIZQ [ .ALTURAREAL 50 " + conexiones(izq) +
           " ] .LADODER [ .ALTURAREAL 40 " + conexiones(der) +
           " ] .BASE [ .BASEIZQ ( 0 0 0 ) .BASEDER ( 100 0 10 ) ] " + rects + " " + resto + " ]";
}

// Gives each test a loaded one-scenario world in g_Mundo and helpers that turn script text into
// nodes and facades. Facades loaded through Lee join the world's list, which is where
// PreparaFachadas and FindDescFachada are then pointed; the parsed documents stay with the
// fixture.
class FachadaPrueba : public ::testing::Test {
protected:
    // The fixture's world must be in g_Mundo before the mission loads. The previous pointer is
    // kept so that TearDown can put it back.
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The tests count on exactly these names: scenario A and the characters V1 and P1. NADA,
        // NADIE and TARDE are absent on purpose, for the failing lookups.
        const NodoMsb* m = Nodo("[ .ESCENARIOS ( [ .NOMBRE A .TIPO \"3D\" .SECTORES \"PUERTO01.SEC\" ] ) "
                                ".BICHOS ( [ .TOKEN V1 .POS [ .ESC A .XYZ ( 1 2 0 ) ] ] "
                                "[ .TOKEN P1 .POS [ .ESC A .XYZ ( 3 2 0 ) ] ] ) ]");
        ASSERT_EQ(mundo.LoadMision(m, nullptr, "DATA\\MISIONES\\PUERTO\\"), 0);
    }
    // The world is released first, while g_Mundo still points to it and the documents it was read
    // from still exist. The documents go next, and the global is restored last.
    void TearDown() override {
        mundo.LiberaSiCargado();
        for (DocumentoMsb* d : docs) g_ParserMsb->FreeDocumento(d);
        g_Mundo = anterior;
    }
    // Returns the root of a document that the fixture keeps in docs, so the node stays valid until
    // TearDown. Text that does not parse gives null and adds nothing to docs.
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* d = g_ParserMsb->ParseTexto(texto.c_str(), nullptr);
        if (!d) return nullptr;
        docs.push_back(d);
        return d->GetRaiz();
    }
    // A description read from the text, kept in the world's list when it loads.
    DescFachada* Lee(const std::string& texto, int* resultado = nullptr) {
        // The unique_ptr holds the description until it is known to have loaded, so the early
        // return below also deletes a rejected one.
        auto d = std::make_unique<DescFachada>();
        int r = d->Load(Nodo(texto));
        if (resultado) *resultado = r;
        if (r) return nullptr;
        // The pointer enters the list before the unique_ptr lets go of it, so the object still has
        // an owner if the vector has to grow and throws.
        mundo.fachadas.push_back(d.get());
        return d.release();
    }

    JuegoInstalado juego;
    ::Mundo mundo;
    ::Mundo* anterior = nullptr;
    // Documents to hand back to g_ParserMsb in TearDown; the nodes given out by Nodo belong to
    // them.
    std::vector<DocumentoMsb*> docs;
};

TEST_F(FachadaPrueba, EntradasQueSeLeenYLasQueFallan) {
    struct Caso {
        const char* nombre;
        std::string texto;
        int esperado;
    };
    // Sides and base shared by the incomplete entries, so that each of those lacks or misnames one
    // thing and its failure can be put down to that.
    const std::string lados = ".LADOIZQ [ ] .LADODER [ ] .BASE [ .BASEDER ( 10 0 0 ) ]";
    // A SALIDA needs no element name, while a VALLA must name a character that exists, and the
    // type word is matched by case. In the last entry both corners lie at x 5, so the opening has
    // no width; as the sole opening, its rejection fails the whole load.
    const Caso casos[] = {
        {"completa", Fachada(1, ""), 0},
        {"sin ESC", "[ .ID 1 " + lados + " .RECTANGULOS ( ) ]", 1},
        {"escenario desconocido", "[ .ID 1 .ESC NADA " + lados + " .RECTANGULOS ( ) ]", 1},
        {"sin RECTANGULOS", "[ .ID 1 .ESC A " + lados + " ]", 1},
        {"sin BASE", "[ .ID 1 .ESC A .LADOIZQ [ ] .LADODER [ ] .RECTANGULOS ( ) ]", 1},
        {"SALIDA sin nombre", Fachada(1, ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO SALIDA .ARISTA 2 ] )"), 0},
        {"VALLA que existe", Fachada(1, ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO VALLA .ELEMENTO V1 ] )"), 0},
        {"VALLA que no existe", Fachada(1, ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO VALLA .ELEMENTO NADIE ] )"), 1},
        {"tipo en minusculas", Fachada(1, ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO salida ] )"), 1},
        {"unica abertura rechazada",
         Fachada(1, "", ".RECTANGULOS ( [ .SUPERIOR_IZQUIERDA ( 5 0 9 ) .INFERIOR_DERECHA ( 5 0 0 ) .BAJO 1 ] )"), 1},
    };
    // The return value, IsCargada and the active flag must agree in each case. The description is
    // a local and does not join the world's list, so one case leaves nothing behind for the next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DescFachada d;
        EXPECT_EQ(d.Load(Nodo(c.texto)), c.esperado);
        EXPECT_EQ(d.IsCargada(), c.esperado == 0);
        EXPECT_EQ((d.flags & FACHADA_ACTIVA) != 0, c.esperado == 0);
    }
}

TEST_F(FachadaPrueba, ContornoNormalesYFlags) {
    DescFachada* d = Lee(Fachada(7, ".FLAGS ( ESCALABLE escalable BASE_INACCESIBLE OTRA )"));
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->GetNumPuntos(), 4);
    // The outline runs base left, base right, top right, top left. The top heights are sums: 10 +
    // 40 on the right and 0 + 50 on the left.
    const float esperados[4][3] = {{0, 0, 0}, {100, 0, 10}, {100, 0, 50}, {0, 0, 50}};
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(d->GetPunto(i)[k], esperados[i][k]) << i << " " << k;
    // Neither the lower-case word nor the unknown OTRA adds a bit, and neither makes the load
    // fail. The active flag comes from the load, not from the text.
    EXPECT_EQ(d->flags, FACHADA_ESCALABLE | FACHADA_BASE_INACCESIBLE | FACHADA_ACTIVA);
    EXPECT_FLOAT_EQ(d->GetNormalFrente()[1], -1.0f);
    // Angles use the full 32-bit range as one turn, so 0xC0000000 is three quarters of it, the
    // direction of -y. It must agree with the normal checked above.
    EXPECT_EQ(d->GetAnguloFrente(), 0xC0000000u);
    // The argument is a fraction of the base, not a distance: halfway between 0 and 10 is 5.
    EXPECT_FLOAT_EQ(d->GetAlturaBase(0.5f), 5.0f);
    // With intermediate points they follow the top right corner.
    DescFachada* e = Lee(Fachada(8, ".PUNTOS_INTERMEDIOS ( ( 60 0 70 ) ( 30 0 60 ) )"));
    ASSERT_NE(e, nullptr);
    // Four corners plus two points. They take indexes 3 and 4, in the order of the text, and push
    // the top left corner from index 3 to 5.
    ASSERT_EQ(e->GetNumPuntos(), 6);
    EXPECT_FLOAT_EQ(e->GetPunto(3)[0], 60.0f);
    EXPECT_FLOAT_EQ(e->GetPunto(5)[2], 50.0f);
}

TEST_F(FachadaPrueba, PuertaSolapadaSeRechazaVentanaNo) {
    DescFachada* d = Lee(Fachada(1, ""));
    ASSERT_NE(d, nullptr);
    ElementoFachada* m = d->GetMapa();
    // Each pair is an upper left and a lower right corner. Along the base the spans are 20 to 40,
    // 30 to 60 and 10 to 70: the second starts inside the first, and the third encloses both.
    const float si[3] = {20, 0, 30}, id[3] = {40, 0, 0};
    const float si2[3] = {30, 0, 30}, id2[3] = {60, 0, 0};
    const float si3[3] = {10, 0, 30}, id3[3] = {70, 0, 0};
    const float igual[3] = {80, 0, 0};
    EXPECT_EQ(m->CreaPuerta(si, id), 0);
    int32_t antes = m->GetNumTramos();
    // The left end, 30, falls inside the door's span of 20 to 40, so both kinds of floor-level
    // opening are refused. The span and opening counts checked next show that a refusal leaves
    // nothing half added.
    EXPECT_EQ(m->CreaPuerta(si2, id2), -1);
    EXPECT_EQ(m->CreaAberturaBaja(si2, id2), -1);
    EXPECT_EQ(m->GetNumTramos(), antes);
    EXPECT_EQ(m->GetNumAberturasEnConstruccion(), 1);
    // The same corners that were refused for a door are accepted for a window.
    EXPECT_GE(m->CreaVentana(si2, id2), 0);
    // Left and right coincide at 80, and an opening without width is refused even where the wall
    // is free.
    EXPECT_EQ(m->CreaAberturaBaja(igual, igual), -1);
    // Enclosing an earlier span without an end inside it is accepted.
    EXPECT_GE(m->CreaAberturaBaja(si3, id3), 0);
    // The door, the window and the enclosing low opening; the three refused attempts are not
    // counted.
    EXPECT_EQ(m->GetNumAberturasEnConstruccion(), 3);
    // Openings are gathered under construction first; the built ones, counted by GetNumAberturas,
    // are read after this call.
    EXPECT_EQ(m->Construye(), 0);
    EXPECT_EQ(m->GetNumAberturas(), 3);
    EXPECT_FALSE(m->AddBichoAbertura(0, mundo.FindBicho("V1")));
}

TEST_F(FachadaPrueba, AberturasConBichosAsociados) {
    mundo.FindBicho("P1")->tipo = 2; // a door
    DescFachada* d = Lee(Fachada(
        1, "",
        ".RECTANGULOS ( [ .SUPERIOR_IZQUIERDA ( 10 0 30 ) .INFERIOR_DERECHA ( 20 0 0 ) .BICHOS_ASOCIADOS ( P1 ) ] "
        "[ .SUPERIOR_IZQUIERDA ( 50 0 30 ) .INFERIOR_DERECHA ( 60 0 10 ) .BICHOS_ASOCIADOS ( V1 TARDE ) ] )"));
    ASSERT_NE(d, nullptr);
    ElementoFachada* m = d->GetMapa();
    ASSERT_EQ(m->GetNumAberturasEnConstruccion(), 2);
    // Builds the maps of the listed facades, among other work. Before it the two openings count as
    // under construction; after it they can be read with GetAbertura.
    DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
    ASSERT_EQ(m->GetNumAberturas(), 2);
    EXPECT_EQ(m->GetAbertura(0).tipo, ABERTURA_PUERTA);
    EXPECT_EQ(m->GetAbertura(0).bichos.GetNumElementos(), 1);
    // The name not found made a window at once; "TARDE" never appeared, so it stays empty.
    EXPECT_EQ(m->GetAbertura(1).tipo, ABERTURA_VENTANA);
    EXPECT_EQ(m->GetAbertura(1).bichos.GetNumElementos(), 0);
}

TEST_F(FachadaPrueba, ConexionesGemelasYGrupos) {
    // 1 - 2 - 3 in a chain (listed in the order 3, 9, 1, 2), 9 alone, 2 also names a missing 77.
    const std::string r = ".RECTANGULOS ( )";
    // Facade 3 names 2, which does not exist yet. The load accepts that because neighbours are
    // looked up later, in PreparaFachadas, once the whole list is there.
    Lee(Fachada(3, "", r, "2"));
    Lee(Fachada(9, ""));
    Lee(Fachada(1, "", r, "", "2"));
    DescFachada* dos = Lee(Fachada(2, "", r, "1 77", "3"));
    ASSERT_EQ(mundo.fachadas.size(), 4u);
    DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
    // Expected by list position, so for facades 3, 9, 1 and 2. Groups are numbered as the list
    // reaches them: 3 opens group 0, 9 opens group 1, and 1 and 2 fall into group 0 through their
    // connections to 3.
    const int32_t grupos[4] = {0, 1, 0, 0};
    for (size_t i = 0; i < 4; i++) EXPECT_EQ(mundo.fachadas[i]->GetGrupo(), grupos[i]) << i;
    DescFachada* uno = mundo.FindDescFachada(1);
    ASSERT_TRUE(uno && dos);
    EXPECT_EQ(dos->GetConexionIzq(0)->vecina, uno);
    // The twin is the connection that leads back from the neighbour, and the link must hold in
    // both directions.
    EXPECT_EQ(dos->GetConexionIzq(0)->gemela, uno->GetConexionDer(0));
    EXPECT_EQ(uno->GetConexionDer(0)->gemela, dos->GetConexionIzq(0));
    // The connection to the missing 77 keeps its place at index 1 with a null neighbour, so code
    // that walks the connections must check for it.
    EXPECT_EQ(dos->GetConexionIzq(1)->vecina, nullptr);
    // The question depends on the side: 2 lies to the right of 1, but 1 lies to the left of 2.
    EXPECT_TRUE(uno->EsConexionDer(dos));
    EXPECT_FALSE(dos->EsConexionDer(uno));
    // Straight on: half a turn; the joint bottom takes the higher base end (1's right end, 10).
    EXPECT_EQ(dos->GetConexionIzq(0)->anguloEsquina, 0x80000000u);
    EXPECT_FLOAT_EQ(dos->GetConexionIzq(0)->juntaInf[2], 10.0f);
}

TEST_F(FachadaPrueba, ConsultasDelMapa) {
    DescFachada* d =
        Lee(Fachada(1, "", ".RECTANGULOS ( [ .SUPERIOR_IZQUIERDA ( 20 0 40 ) .INFERIOR_DERECHA ( 40 0 20 ) ] )"));
    ASSERT_NE(d, nullptr);
    DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
    ElementoFachada* m = d->GetMapa();
    float out[3] = {};
    // Starts at a value that no check below expects, so that the -1 and the 0 are seen to be
    // written.
    int32_t arista = 5;
    // Inside the window, nearest its right side.
    const float dentro[3] = {38, 0, 30};
    // The point is 2 from the right side, 18 from the left and 10 from top and bottom, so it
    // leaves by the right: 40 plus a margin of 0.1. The result stands 12 in front of the wall,
    // towards -y. An edge index of -1 tells that an opening, not an outline edge, moved it.
    m->AjustaPunto(dentro, out, &arista, false);
    EXPECT_FLOAT_EQ(out[0], 40.1f);
    EXPECT_FLOAT_EQ(out[1], -12.0f);
    EXPECT_FLOAT_EQ(out[2], 29.9f);
    EXPECT_EQ(arista, -1);
    // On the wall and outside every opening: unchanged.
    const float libre[3] = {70, 0, 30};
    // The edge output may be null. The earlier call left -12 in out[1], so the 0 below shows that
    // the point was written as it came.
    m->AjustaPunto(libre, out, nullptr, false);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    // Above the top: onto the top edge, with its index.
    const float encima[3] = {50, 3, 80};
    m->AjustaPunto(encima, out, &arista, false);
    EXPECT_FLOAT_EQ(out[2], 50.0f);
    EXPECT_EQ(arista, 0);
    // Beyond the right end converts to the base length however far.
    Vertice2D p;
    const float lejos[3] = {5000, 40, 0};
    m->GetDistanciaAltura(lejos, p);
    // The base length is measured in plan: 100, not the slightly longer slope that its rise of 10
    // would give.
    EXPECT_FLOAT_EQ(p.x, 100.0f);
    // Downward probe without openings: base height there plus 21.32.
    Vertice2D corte;
    bool alcanzado = false;
    // At x 70 the base stands at 7, so the probe stops at 28.32, just below its start at 30.
    EXPECT_EQ(m->SondeoVertical({70, 30}, false, &corte, nullptr, &alcanzado), 0);
    EXPECT_FLOAT_EQ(corte.y, 7.0f + 21.32f);
    EXPECT_TRUE(alcanzado);
    // Upward through the window: stops at its bottom edge, pushed out by 0.1.
    EXPECT_EQ(m->SondeoVertical({30, 5}, true, &corte, &arista, nullptr), 0);
    // The window's bottom edge is at 20, and the 0.1 keeps the stop below it, outside the opening.
    EXPECT_NEAR(corte.y, 19.9f, 1e-4f);
    // Detours: none needed returns the target itself; across the window goes around a corner.
    Vertice2D objetivo;
    // Between x 60 and 90 the segment stays clear of the window, which spans 20 to 40.
    EXPECT_EQ(m->BuscaDesvio({60, 10}, {90, 30}, objetivo), 0);
    EXPECT_FLOAT_EQ(objetivo.x, 90.0f);
    // At height 30 the straight line would enter the window at x 20 and leave it at 40. The call
    // gives just the next point to head for, and the check after it asks that the way there cross
    // no opening.
    EXPECT_EQ(m->BuscaDesvio({10, 30}, {50, 30}, objetivo), 0);
    EXPECT_EQ(m->FindAberturaCruzada({10, 30}, objetivo, nullptr, 0), nullptr);
    const float enVentana[3] = {30, 0, 30}, enMuro[3] = {30, 0, 10};
    // The window is a hole in the facade: height 30 at x 30 is inside it, while height 10 lies
    // between the base, at 3, and the window's bottom, at 20.
    EXPECT_FALSE(d->IsPuntoEnFachada(enVentana));
    EXPECT_TRUE(d->IsPuntoEnFachada(enMuro));
    float ancho = 0, alto = 0;
    m->GetLimites(ancho, alto);
    EXPECT_FLOAT_EQ(ancho, 100.0f);
    EXPECT_FLOAT_EQ(alto, 50.0f);
}

TEST_F(FachadaPrueba, QuitaBichoSoloDeSuFachada) {
    DescFachada* d = Lee(Fachada(1, ""));
    DescFachada* otra = Lee(Fachada(2, ""));
    ASSERT_TRUE(d && otra);
    Bicho* b = mundo.FindBicho("V1");
    EXPECT_EQ(d->AddBicho(nullptr), 1);
    EXPECT_EQ(d->AddBicho(b), 0);
    // Removal goes by the character's own fachada pointer: while it names another facade the call
    // returns 1, and once it points here the same call succeeds. The test sets the pointer by hand
    // to separate the two cases.
    b->fachada = otra;
    EXPECT_EQ(d->QuitaBicho(b), 1);
    b->fachada = d;
    EXPECT_EQ(d->QuitaBicho(b), 0);
    EXPECT_EQ(d->GetNumBichos(), 0);
    // Clears the pointer set by hand, so that the character refers to no facade when the world is
    // released.
    b->fachada = nullptr;
}

TEST_F(FachadaPrueba, GrabacionIdaYVuelta) {
    DescFachada* d = Lee(Fachada(5,
                                 ".ZONASELCRECE 1 "
                                 ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO VALLA .ELEMENTO V1 .ARISTA 2 ] [ .TIPO SALIDA ] )",
                                 ".RECTANGULOS ( [ .SUPERIOR_IZQUIERDA ( 20 0 40 ) .INFERIOR_DERECHA ( 40 0 20 ) "
                                 ".BICHOS_ASOCIADOS ( V1 ) ] )",
                                 "6"));
    ASSERT_NE(d, nullptr);
    Lee(Fachada(6, "", ".RECTANGULOS ( )", "", "5"));
    // Must come before saving: it works out the corner angle and builds the map, and the checks
    // below compare both with the loaded copy.
    DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
    StreamMemoria s;
    // A mode of 1 writes the block and 0 reads it; both return 0 on success.
    ASSERT_EQ(d->Serializa(1, &s), 0);
    DescFachada r;
    ASSERT_EQ(r.Serializa(0, &s), 0);
    EXPECT_EQ(s.GetRestante(), 0);
    EXPECT_EQ(r.GetId(), 5);
    EXPECT_EQ(r.flags, d->flags);
    EXPECT_TRUE(r.IsZonaSelCrece());
    ASSERT_EQ(r.GetNumConexionesIzq(), 1);
    EXPECT_EQ(r.GetConexionIzq(0)->anguloEsquina, d->GetConexionIzq(0)->anguloEsquina);
    // Neighbours are not restored by the load itself, since the other facades might not be loaded
    // at that point. ResuelveConexiones finds them in the world afterwards; the corner angle does
    // come from the block.
    EXPECT_EQ(r.GetConexionIzq(0)->vecina, nullptr);
    r.ResuelveConexiones();
    EXPECT_EQ(r.GetConexionIzq(0)->vecina, mundo.FindDescFachada(6));
    ASSERT_NE(r.GetElemento(0), nullptr);
    // The fence must be the world's own V1, the same object and not a copy.
    EXPECT_EQ(r.GetElemento(0)->valla, mundo.FindBicho("V1"));
    ASSERT_NE(r.GetMapa(), nullptr);
    // The loaded map must refer to the description that now holds it, not to the one that was
    // saved.
    EXPECT_EQ(r.GetMapa()->GetDesc(), &r);
    ASSERT_EQ(r.GetMapa()->GetNumAberturas(), 1);
    EXPECT_EQ(r.GetMapa()->GetAbertura(0).bichos.GetNumElementos(), 1);
    // The same two points as in the map queries: the window read from the block works as a hole
    // without preparing the facade again.
    const float enVentana[3] = {30, 0, 30}, enMuro[3] = {30, 0, 10};
    EXPECT_FALSE(r.IsPuntoEnFachada(enVentana));
    EXPECT_TRUE(r.IsPuntoEnFachada(enMuro));

    // Every cut of the block fails cleanly and leaves the description unloaded.
    for (size_t corte = 0; corte < s.datos.size(); corte += 3) {
        // Cut lengths go up in steps of 3 from 0, so an empty stream is tried too, and cuts fall
        // inside fields as well as between them.
        StreamMemoria t;
        t.datos.assign(s.datos.begin(), s.datos.begin() + long(corte));
        DescFachada x;
        EXPECT_EQ(x.Serializa(0, &t), 1) << corte;
        EXPECT_FALSE(x.IsCargada()) << corte;
    }
}

TEST_F(FachadaPrueba, BloqueConCuentasFalsasOTipoDesconocido) {
    DescFachada* d = Lee(Fachada(5, ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO SALIDA ] )"));
    ASSERT_NE(d, nullptr);
    StreamMemoria s;
    ASSERT_EQ(d->Serializa(1, &s), 0);
    struct Caso {
        const char* nombre;
        size_t offset;
        uint32_t valor;
    };
    // Offsets: point count at 17, the four points from 25, then 48 bytes ending with the two
    // connection counts, then the element count.
    const size_t tipoElemento = s.datos.size() - 4;
    // Four points of 12 bytes put the left connection count at 25 + 48 + 40 = 113 and the element
    // count at 121. The huge counts must be refused against what the stream can hold; 2 is fewer
    // points than the four corners of an outline; types 0 and 4 are unknown.
    const Caso casos[] = {
        {"puntos", 17, 0x7FFFFFFFu},
        {"pocos puntos", 17, 2},
        {"conexiones izquierdas", 25 + 48 + 40, 0x10000000u},
        {"elementos", 25 + 48 + 48, 0x40000000u},
        {"tipo 4", tipoElemento, 4},
        {"tipo 0", tipoElemento, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        StreamMemoria t;
        t.datos = s.datos;
        // Changes one field and leaves the rest of the block valid, so the failure comes from that
        // value. Copying bytes also avoids an unaligned write.
        std::memcpy(t.datos.data() + c.offset, &c.valor, 4);
        DescFachada x;
        EXPECT_EQ(x.Serializa(0, &t), 1);
        EXPECT_FALSE(x.IsCargada());
    }
}

} // namespace

namespace {

TEST_F(FachadaPrueba, BordesArribaYAbajoConLoQueHayEncima) {
    DescFachada* d = Lee(Fachada(1, ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO VALLA .ELEMENTO V1 .ARISTA 2 ] )"));
    ASSERT_NE(d, nullptr);
    DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
    // A character without the animations climbs onto the fence: the top edge lowered by 24.42.
    Bicho b("B");
    const float p[3] = {50, -12, 20};
    float out[3] = {};
    int32_t tipo = -1;
    const void* objeto = nullptr;
    bool debajo = false;
    // The fence sits on edge 2, which runs from point 2 to point 3 of the outline: the level top
    // at 50. Taking off 24.42 leaves 25.58, and the point keeps its distance of 12 from the wall.
    EXPECT_EQ(d->BuscaBordeVertical(&b, p, true, out, &tipo, &objeto, nullptr, &debajo), 0);
    EXPECT_FLOAT_EQ(out[2], 50.0f - DescFachada::kBajadaValla);
    EXPECT_FLOAT_EQ(out[1], -12.0f);
    EXPECT_EQ(tipo, ELEMENTO_VALLA);
    EXPECT_EQ(objeto, mundo.FindBicho("V1"));
    EXPECT_FALSE(debajo);
    // Downward, on a wall without openings: the base height there plus 21.32.
    EXPECT_EQ(d->BuscaBordeVertical(&b, p, false, out, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_FLOAT_EQ(out[2], 5.0f + 21.32f);
    d->GetBordeSobreBicho(&b, out);
    // This query gives the plain top edge, without the lowering used for the fence.
    EXPECT_FLOAT_EQ(out[2], 50.0f);
    // The element faced from in front of the wall, at the crossing of its edge.
    const ElementoSobreFachada* e = d->FindElementoEnFrente(p, out);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tipo, ELEMENTO_VALLA);
    EXPECT_FLOAT_EQ(out[0], 50.0f);
}

TEST_F(FachadaPrueba, PuntoJuntoAUnaPuertaSaleDeSuTramo) {
    DescFachada* d = Lee(
        Fachada(1, "", ".RECTANGULOS ( [ .SUPERIOR_IZQUIERDA ( 20 0 40 ) .INFERIOR_DERECHA ( 40 0 0 ) .BAJO 1 ] )"));
    ASSERT_NE(d, nullptr);
    DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
    // The point is outside the door, which ends at 40, but nearer than the 0.1 margin, so it must
    // still be moved, to 40.1.
    const float junto[3] = {40.05f, 0, 10};
    float out[3] = {};
    d->ProyectaPunto(junto, out, false);
    EXPECT_NEAR(out[0], 40.1f, 1e-4f);
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    // The last argument chooses the depth: false leaves the point on the wall plane, true puts it
    // 12 in front.
    d->ProyectaPunto(junto, out, true);
    EXPECT_FLOAT_EQ(out[1], -12.0f);
    const float lejos[3] = {70, 0, 10};
    d->ProyectaPunto(lejos, out, false);
    EXPECT_FLOAT_EQ(out[0], 70.0f);
}

TEST_F(FachadaPrueba, PasoDeEsquinaSegunSuAngulo) {
    struct Caso {
        const char* nombre;
        const char* baseDer;
        bool pasable;
    };
    // The second facade starts where the first ends and turns by the given amount.
    const Caso casos[] = {
        {"casi recta", "( 200 10 10 )", false},
        {"en angulo recto", "( 100 -100 10 )", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case builds facades 1 and 2 anew. Those of the previous case must be deleted and
        // taken off the list first, or the lookup by identifier could find an old one.
        for (DescFachada* f : mundo.fachadas) delete f;
        mundo.fachadas.clear();
        DescFachada* uno = Lee(Fachada(1, "", ".RECTANGULOS ( )", "", "2"));
        // Its base starts at height 10 with sides of 40, so its left edge matches the right edge
        // of facade 1, from 10 to 50. Ending at ( 200 10 10 ) it turns by about 6 degrees; ending
        // at ( 100 -100 10 ) it turns a quarter towards the front of the first.
        DescFachada* dos = Lee(std::string("[ .ID 2 .ESC A .LADOIZQ [ .ALTURAREAL 40 .CONEXIONES ( [ .FACHADA 1 ] ) ] "
                                           ".LADODER [ .ALTURAREAL 40 ] .BASE [ .BASEIZQ ( 100 0 10 ) .BASEDER ") +
                               c.baseDer + " ] .RECTANGULOS ( ) ]");
        ASSERT_TRUE(uno && dos);
        DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
        const float p[3] = {80, -12, 30};
        float aqui[3] = {}, alla[3] = {};
        DescFachada* vecina = nullptr;
        // Both start as true, so a false afterwards must have been written by the call.
        bool pasable = true, pasado = true;
        EXPECT_EQ(uno->BuscaPasoEsquina(true, p, aqui, alla, &vecina, &pasable, &pasado), 0);
        EXPECT_EQ(vecina, dos);
        EXPECT_EQ(pasable, c.pasable);
        // Not passable: in front of the side edge.
        if (!c.pasable) {
            EXPECT_FLOAT_EQ(aqui[0], 100.0f);
        }
        // Passable: 12 back from the edge on this facade, 12 into the neighbour.
        if (c.pasable) {
            EXPECT_NEAR(aqui[0], 88.0f, 0.1f);
            // The point is at x 80 and the crossing place at 88, so the character has not got
            // there yet.
            EXPECT_FALSE(pasado);
        }
        // A side edge reached above every joint gives no neighbour.
        const float alto[3] = {80, -12, 49};
        // Shrinks the sole joint to heights 10 to 20, far below the point at 49. The call still
        // returns 0, as the side edge itself was found, and it clears vecina, which held the
        // neighbour until now.
        uno->GetConexionDer(0)->juntaSup[2] = 20;
        uno->GetConexionDer(0)->juntaInf[2] = 10;
        EXPECT_EQ(uno->BuscaPasoEsquina(true, alto, aqui, alla, &vecina, &pasable, &pasado), 0);
        EXPECT_EQ(vecina, nullptr);
    }
}

// The facade search over the chain 1 - 2 - 3 with 9 alone: the chain written as steps after the
// start facade, nothing to do on the target itself, connections to facades out of play never
// followed, and a pool too small fails.
TEST_F(FachadaPrueba, BuscadorAccionSigueLasConexiones) {
    const std::string r = ".RECTANGULOS ( )";
    Lee(Fachada(3, "", r, "2"));
    Lee(Fachada(9, ""));
    Lee(Fachada(1, "", r, "", "2"));
    Lee(Fachada(2, "", r, "1", "3"));
    DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
    DescFachada* uno = mundo.FindDescFachada(1);
    DescFachada* dos = mundo.FindDescFachada(2);
    DescFachada* tres = mundo.FindDescFachada(3);
    DescFachada* nueve = mundo.FindDescFachada(9);
    ASSERT_TRUE(uno && dos && tres && nueve);
    // Two nodes for each of the four facades, enough for the searches below. The pool must exist
    // before Busca is called.
    ASSERT_EQ(BuscadorAccion::InitNodos(2 * int32_t(mundo.fachadas.size())), 0);
    const float desde[3] = {10, 0, 20}, hasta[3] = {290, 0, 20};
    RutaFachada ruta;
    ASSERT_EQ(ruta.Reset(), 0);

    ASSERT_EQ(BuscadorAccion::Busca(desde, uno, hasta, tres, &ruta), 0);
    // The start facade is not a step. GetFachada counts from it, though: index 0 is the start, 1
    // and 2 follow the steps, and 3 is past the end and gives null.
    ASSERT_EQ(ruta.GetNumPasos(), 2);
    EXPECT_EQ(ruta.GetFachada(0), uno);
    EXPECT_EQ(ruta.GetFachada(1), dos);
    EXPECT_EQ(ruta.GetUltimaFachada(), tres);
    EXPECT_EQ(ruta.GetFachada(3), nullptr);
    EXPECT_EQ(ruta.GetEscenario(), uno->GetEscenario());
    EXPECT_FLOAT_EQ(ruta.puntoFin[0], 290);

    ASSERT_EQ(BuscadorAccion::Busca(desde, dos, hasta, dos, &ruta), 0);
    EXPECT_EQ(ruta.GetNumPasos(), 0);
    // Facade 9 has no connections, so the search runs out and returns 1.
    EXPECT_EQ(BuscadorAccion::Busca(desde, uno, hasta, nueve, &ruta), 1);
    EXPECT_EQ(BuscadorAccion::Busca(nullptr, uno, hasta, tres, &ruta), 1);

    // Facade 2 is the one link between 1 and 3, so taking it out of play must make the target
    // unreachable. The flag is put back before the next check.
    dos->flags &= ~FACHADA_ACTIVA;
    EXPECT_EQ(BuscadorAccion::Busca(desde, uno, hasta, tres, &ruta), 1);
    dos->flags |= FACHADA_ACTIVA;
    DescFachada suelta(5);
    EXPECT_EQ(BuscadorAccion::Busca(desde, &suelta, hasta, tres, &ruta), 1) << "not loaded";

    // The same search from 1 to 3 worked with eight nodes, so its failure here comes from the pool
    // and not from the facades.
    ASSERT_EQ(BuscadorAccion::InitNodos(1), 0);
    EXPECT_EQ(BuscadorAccion::Busca(desde, uno, hasta, tres, &ruta), 1);
    BuscadorAccion::LiberaNodos();
    // Without a pool even a search that starts on its target fails, although it would need no
    // steps.
    EXPECT_EQ(BuscadorAccion::Busca(desde, uno, hasta, uno, &ruta), 1);
}

// A facade path saved and loaded again, and the counts that do not fit.
TEST_F(FachadaPrueba, RutaFachadaGrabada) {
    const std::string r = ".RECTANGULOS ( )";
    Lee(Fachada(1, "", r, "", "2"));
    Lee(Fachada(2, "", r, "1"));
    DescFachada::PreparaFachadas(mundo.fachadas, mundo.marcaFachadas);
    RutaFachada ruta;
    ruta.Reset();
    ruta.inicio = mundo.FindDescFachada(1);
    // The step count must be set before pasos[0] is filled in, as this call makes room for the
    // steps.
    ASSERT_EQ(ruta.SetNumPasos(1), 0);
    ruta.pasos[0].fachada = mundo.FindDescFachada(2);
    ruta.pasos[0].esquinaExterior = 1;
    ruta.pasos[0].entrada[2] = 7;
    StreamMemoria w;
    ASSERT_EQ(ruta.Serializa(1, &w), 0);
    // 73 bytes for one step. The sum fixes the layout on which the offsets of the damaged copies
    // below depend.
    ASSERT_EQ(w.datos.size(), 1u + 4 + 4 + 24 + 4 + 4 + 4 + 28);
    StreamMemoria r1;
    r1.datos = w.datos;
    RutaFachada copia;
    ASSERT_EQ(copia.Serializa(0, &r1), 0) << r1.GetError();
    // Facades come back as the world's own objects, so comparing pointers is enough.
    EXPECT_EQ(copia.inicio, ruta.inicio);
    ASSERT_EQ(copia.GetNumPasos(), 1);
    EXPECT_EQ(copia.pasos[0].fachada, ruta.pasos[0].fachada);
    EXPECT_EQ(copia.pasos[0].esquinaExterior, 1);
    EXPECT_EQ(copia.pasos[0].entrada[2], 7);

    // Offset 33, where the step count starts; the presence value follows at 37, the step's facade
    // at 41 and its corner value at 45.
    const size_t cuenta = 1 + 4 + 4 + 24;
    // Each entry changes a single byte of a good block. A count of 9 asks for more steps than the
    // remaining bytes can hold, and no facade in this world has the identifier 66.
    const struct {
        const char* nombre;
        size_t pos;
        uint8_t valor;
    } casos[] = {{"ready 2", 0, 2},
                 {"count past the stream", cuenta, 9},
                 {"presence 0 with steps", cuenta + 4, 0},
                 {"unknown step facade", cuenta + 8, 66},
                 {"corner byte 2", cuenta + 12, 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        StreamMemoria m;
        m.datos = w.datos;
        m.datos[c.pos] = c.valor;
        RutaFachada mala;
        EXPECT_EQ(mala.Serializa(0, &m), 1);
        // A failed load must leave the path not ready and without steps, even when the damage lies
        // in the last fields read.
        EXPECT_EQ(mala.listo, 0);
        EXPECT_EQ(mala.GetNumPasos(), 0);
    }
}

} // namespace
