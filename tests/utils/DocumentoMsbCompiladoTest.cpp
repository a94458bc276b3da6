// The compiled form: each node kind read as its text source, the per-difficulty values, the
// compiler order, and malformed files refused with their code and offset.
#include "comun/Dificultad.h"
#include "MsbPrueba.h"

#include "ConstructorDatos/CompiladorMsb.h"
#include "Menus/Perfiles.h"
#include "utils/DocumentoMsbCompilado.h"
#include "utils/LectorBytes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class DocumentoMsbCompiladoTest : public PruebaMsb {
protected:
    // The difficulty outlives a single test, so it goes back to 1 here even when a test stopped
    // halfway through a change.
    void TearDown() override {
        FijaDificultadPrueba(1);
        PruebaMsb::TearDown();
    }
    // Compiles a text, writes it as a file and loads it through the parser.
    DocumentoMsb* CompilaYCarga(const char* texto, const std::string& nombre = "DATA/C.MSB") {
        std::vector<uint8_t> bsmb;
        std::string error;
        EXPECT_EQ(CompilaTextoMsb(texto, bsmb, &error), 0) << error;
        // Building the string from the two iterators keeps the zero bytes of the binary data; a
        // plain C string would be cut at the first one.
        Escribe(nombre, std::string(bsmb.begin(), bsmb.end()));
        DocumentoMsb* d = parser.LoadFichero(nombre.c_str(), nullptr);
        if (d) documentos.push_back(d);
        return d;
    }
    // Loads the same source as text and as compiled data and compares both trees. The cast proves
    // that the loader chose the compiled class, since otherwise two text trees would be compared
    // with each other.
    void ExpectMismo(const char* texto) {
        SCOPED_TRACE(texto);
        DocumentoMsb* t = Parse(texto);
        DocumentoMsb* c = CompilaYCarga(texto);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(c, nullptr) << parser.GetUltimoError().mensaje;
        EXPECT_NE(dynamic_cast<DocumentoMsbCompilado*>(c), nullptr);
        std::string diferencia;
        EXPECT_TRUE(MismoArbolMsb(t->raiz, c->raiz, &diferencia)) << diferencia;
        // Both leave their slots for the next case.
        for (DocumentoMsb* d : {t, c}) {
            parser.FreeDocumento(d);
            // A freed document must also leave the fixture's list, or a dangling pointer would
            // remain there.
            documentos.erase(std::find(documentos.begin(), documentos.end(), d));
        }
    }
};

// A file by hand: nodes, records, tags, lists, elements and the two pools.
struct Bsmb {
    // A node is a kind letter plus a number's bits, a pool offset or a record or list index.
    // Records and lists are a count and a first position, in tags and elementos respectively; a
    // tag is a name offset and a node index. Elements are node indices.
    std::vector<std::pair<uint32_t, uint32_t>> nodos, registros, tags, listas;
    std::vector<uint32_t> elementos;
    std::string nombres, valores;
    // Each table is preceded by its count. The sizes of both pools come together before the bytes
    // of either, so the order of these writes is the file format.
    std::vector<uint8_t> Bytes() const {
        EscritorBytes w;
        w.EscribeBytes("BSMB", 4);
        auto pares = [&](const std::vector<std::pair<uint32_t, uint32_t>>& v) {
            w.EscribeUint32(uint32_t(v.size()));
            for (auto [a, b] : v) {
                w.EscribeUint32(a);
                w.EscribeUint32(b);
            }
        };
        pares(nodos);
        pares(registros);
        pares(tags);
        pares(listas);
        w.EscribeUint32(uint32_t(elementos.size()));
        for (uint32_t e : elementos) w.EscribeUint32(e);
        w.EscribeUint32(uint32_t(nombres.size()));
        w.EscribeUint32(uint32_t(valores.size()));
        w.EscribeBytes(nombres.data(), nombres.size());
        w.EscribeBytes(valores.data(), valores.size());
        return w.Datos();
    }
};

// Number nodes store the float's bit pattern, so the bytes are copied instead of the value being
// converted.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

} // namespace

TEST_F(DocumentoMsbCompiladoTest, CadaTipoDeNodoSeLeeComoSuTexto) {
    ExpectMismo("12");                                   // N
    ExpectMismo("hola");                                 // C
    ExpectMismo("( 1 dos ( 3 ) ( ) -2.7 0.5 1e3 )");     // I
    // .B and .b must stay two separate tags, and the empty record and empty text must survive
    // compilation.
    ExpectMismo("[ .A hola .B 2 .b 3 .R [ ] .V \"\" ]"); // T
    // 99999999999 does not fit in 32 bits, so both forms have to agree on how such a number reads.
    ExpectMismo("[ .MISION [ .NOMBRE \"La presa\" .ESC ( [ .NOMBRE EXTERIOR .POS ( 1.5 -2 0 ) .ACTIVO 1 ] "
                "[ .NOMBRE SOTANO .POS ( 0 0 0 ) .ACTIVO 0 ] ) .TIEMPO 99999999999 ] ]");
}

TEST_F(DocumentoMsbCompiladoTest, NumerosYTextosCompilados) {
    // Only -2.7 becomes a number node here; 0.5, Hola and 1e3 stay as text, which is why they keep
    // their spelling.
    DocumentoMsb* d = CompilaYCarga("[ .N -2.7 .C 0.5 .T Hola .E 1e3 ]");
    ASSERT_NE(d, nullptr);
    const NodoMsb* n = d->raiz->FindTag("N");
    EXPECT_EQ(n->GetInt(), -2);
    char b[32];
    n->CopyCadena(b, sizeof b);
    // A number node keeps just the float, so its text is rebuilt with six decimals, while
    // GetCadena has no stored text to point to and gives an empty one.
    EXPECT_STREQ(b, "-2.700000");
    EXPECT_STREQ(n->GetCadena(), "");
    EXPECT_TRUE(n->GetBool());
    std::strcpy(b, "intacto");
    // CopyNombre does not touch the destination on a number node, so callers must not expect it to
    // be cleared.
    n->CopyNombre(b);
    EXPECT_STREQ(b, "intacto");
    const NodoMsb* c = d->raiz->FindTag("C");
    EXPECT_STREQ(c->GetCadena(), "0.5");
    EXPECT_FALSE(c->GetBool());
    EXPECT_FLOAT_EQ(c->GetFloat(), 0.5f);
    // Reading the text 1e3 as an integer stops at the letter and gives 1, whereas the float
    // reading takes the exponent.
    EXPECT_EQ(d->raiz->FindTag("E")->GetInt(), 1);
    EXPECT_FLOAT_EQ(d->raiz->FindTag("E")->GetFloat(), 1000.0f);
    // Tag look-up is case-sensitive.
    EXPECT_EQ(d->raiz->FindTag("t"), nullptr);
    d->raiz->GetNombreTag("T", b, "");
    EXPECT_STREQ(b, "Hola");
    char* campo = nullptr;
    // This call allocates a copy for the caller, who has to release it with FreeCadenaMsb.
    d->raiz->DupCadenaTag("T", &campo, "");
    EXPECT_STREQ(campo, "Hola");
    FreeCadenaMsb(campo);

    EXPECT_TRUE(IsNumeroCompilable("12"));
    EXPECT_TRUE(IsNumeroCompilable("-2.7"));
    EXPECT_FALSE(IsNumeroCompilable("0.5")); // would read true as a number, false as text
    EXPECT_FALSE(IsNumeroCompilable("1e3")); // 1000 as a float, 1 as an integer
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it would come back as
    // 16777216.
    EXPECT_FALSE(IsNumeroCompilable("16777217"));
    EXPECT_FALSE(IsNumeroCompilable("1."));
}

TEST_F(DocumentoMsbCompiladoTest, ValoresPorDificultad) {
    // The < after a tag name marks a list with one value per difficulty, and look-ups use the name
    // without it.
    const char* texto = "[ .VIDA< ( 100 150 80 ) .REG< ( [ .A 1 ] [ .A 2 ] [ .A 3 ] ) .FIJO 5 ]";
    DocumentoMsb* c = CompilaYCarga(texto);
    DocumentoMsb* t = Parse(texto);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(t, nullptr);
    // In the source the first value belongs to difficulty 1 and the second to difficulty 0, so 100
    // 150 80 reads as 150, 100, 80 for difficulties 0, 1 and 2.
    const int32_t vida[3] = {150, 100, 80};
    const int32_t a[3] = {2, 1, 3};
    for (int32_t dificultad = 0; dificultad < 3; dificultad++) {
        SCOPED_TRACE(dificultad);
        // The documents are not reloaded between rounds: the value is chosen when a node is read,
        // not when the file is loaded.
        FijaDificultadPrueba(dificultad);
        EXPECT_EQ(c->raiz->GetIntTag("VIDA", 0), vida[dificultad]);
        EXPECT_EQ(c->raiz->FindTag("REG")->GetIntTag("A", 0), a[dificultad]);
        std::string diferencia;
        EXPECT_TRUE(MismoArbolMsb(t->raiz, c->raiz, &diferencia)) << diferencia;
    }
    // Outside the three difficulties: the interface's defaults.
    FijaDificultadPrueba(3);
    // The tag exists, so the caller's default of 7 is not used; the node itself answers 0.
    EXPECT_EQ(c->raiz->GetIntTag("VIDA", 7), 0);
    EXPECT_EQ(c->raiz->FindTag("REG")->FindTag("A"), nullptr);
}

TEST_F(DocumentoMsbCompiladoTest, FicherosHechosAMano) {
    // 32 + 8N bytes, one number node.
    Bsmb uno;
    uno.nodos = {{'N', Bits(2.5f)}};
    std::vector<uint8_t> bytes = uno.Bytes();
    // The fixed part is 4 bytes of signature, five table counts and two pool sizes, 4 + 7 * 4 =
    // 32, and the single node adds 8.
    EXPECT_EQ(bytes.size(), 40u);
    auto* registrado = new DocumentoMsbCompilado;
    // Nodes answer only while the parser has their document registered, so this comes before any
    // value is read.
    documentos.push_back(parser.Registra(registrado));
    DocumentoMsbCompilado& d = *registrado;
    ASSERT_EQ(d.Load(bytes.data(), bytes.size()), 0);
    EXPECT_FLOAT_EQ(d.raiz->GetFloat(), 2.5f);

    // A 'C' node holding 1 is false as a boolean, 1 as an integer; 'M' over ( 5 10 20 ).
    Bsmb dos;
    // Node 0 is the root record. Its tags lead to node 1, the text at offset 0 of valores, and to
    // node 2, whose list 0 covers nodes 3 to 5.
    dos.nodos = {{'T', 0}, {'C', 0}, {'M', 0}, {'N', Bits(5)}, {'N', Bits(10)}, {'N', Bits(20)}};
    dos.registros = {{2, 0}};
    dos.tags = {{0, 1}, {2, 2}};
    dos.listas = {{3, 0}};
    dos.elementos = {3, 4, 5};
    // The explicit length keeps the zero bytes inside the literal. "M" therefore starts at offset
    // 2, the value used in the second tag.
    dos.nombres = std::string("C\0M\0", 4);
    dos.valores = std::string("1\0", 2);
    bytes = dos.Bytes();
    // Loading again replaces the contents of the same object, which stays registered, so the new
    // nodes answer without another Registra.
    ASSERT_EQ(d.Load(bytes.data(), bytes.size()), 0);
    EXPECT_FALSE(d.raiz->GetBoolTag("C", true));
    EXPECT_EQ(d.raiz->GetIntTag("C", 0), 1);
    // The stored list is already in difficulty order 0, 1, 2, unlike the source text, so the
    // compiler has to swap the first two values.
    const int32_t esperado[3] = {5, 10, 20};
    for (int32_t dificultad = 0; dificultad < 3; dificultad++) {
        FijaDificultadPrueba(dificultad);
        EXPECT_EQ(d.raiz->GetIntTag("M", 0), esperado[dificultad]);
    }
    EXPECT_EQ(d.GetNumTags(0), 2u);
    EXPECT_STREQ(d.GetTextoTag(d.GetEntradaTag(0, 1)->nombre), "M");
    // Each of these indices is the first one past its range: two tags, three elements, one list
    // and six nodes.
    EXPECT_EQ(d.GetEntradaTag(0, 2), nullptr);
    EXPECT_EQ(d.GetElementoLista(0, 3), nullptr);
    EXPECT_EQ(d.GetElementoLista(1, 0), nullptr);
    EXPECT_EQ(d.GetNodo(6), nullptr);
    EXPECT_TRUE(d.Contains(d.GetNodo(5)));
    // This node names the same document and index 0 but was not created by the document, so
    // Contains has to judge the object and not its index.
    NodoMsbCompiladoNumero fuera(&d, 0);
    EXPECT_FALSE(d.Contains(&fuera));
    EXPECT_FALSE(d.Contains(nullptr));
    EXPECT_TRUE(d.Clear());
    EXPECT_FALSE(d.valido);
}

TEST_F(DocumentoMsbCompiladoTest, FicherosMalformadosDanCodigoYPosicion) {
    Bsmb base;
    // The tree is a root record with one tag, L, holding a list of a text and a number. It uses
    // every table and both pools once, so each reference can be damaged separately.
    base.nodos = {{'T', 0}, {'I', 0}, {'C', 0}, {'N', Bits(1)}};
    base.registros = {{1, 0}};
    base.tags = {{0, 1}};
    base.listas = {{2, 0}};
    base.elementos = {2, 3};
    base.nombres = std::string("L\0", 2);
    base.valores = std::string("texto\0", 6);
    const std::vector<uint8_t> valido = base.Bytes();
    DocumentoMsbCompilado d;
    ASSERT_EQ(d.Load(valido.data(), valido.size()), 0);

    // Every cut of a valid file is refused.
    for (size_t n = 0; n < valido.size(); n++) {
        uint32_t pos = 0;
        EXPECT_NE(d.Load(valido.data(), n, &pos), 0) << n;
        EXPECT_LE(pos, n) << n;
        // The previous load succeeded, so this also shows that a failed one leaves no old tree
        // behind.
        EXPECT_EQ(d.raiz, nullptr);
    }

    struct Caso {
        const char* que;
        void (*cambia)(Bsmb&);
        int codigo;
        uint32_t posicion;
    };
    // Positions point at the field at fault. Nodes start at 8, the record at 44, the tag at 56,
    // the list at 68 and the elements at 80; the pools follow at 96 and 98. Node 2 is at 8 + 16 =
    // 24 with its offset at 28, and the last byte of valores, where the terminator belongs, is at
    // 103.
    const Caso casos[] = {
        {"tipo desconocido", [](Bsmb& b) { b.nodos[2].first = 'X'; }, ERROR_BSMB_TIPO, 8 + 16},
        {"texto fuera del pool", [](Bsmb& b) { b.nodos[2].second = 6; }, ERROR_BSMB_INDICE, 8 + 20},
        {"lista inexistente", [](Bsmb& b) { b.nodos[1].second = 1; }, ERROR_BSMB_INDICE, 8 + 12},
        {"registro inexistente", [](Bsmb& b) { b.nodos[0].second = 1; }, ERROR_BSMB_INDICE, 8 + 4},
        {"tramo de tags largo", [](Bsmb& b) { b.registros[0].first = 2; }, ERROR_BSMB_INDICE, 44},
        {"tramo desbordado",
         [](Bsmb& b) {
             // Added in 32 bits, 2 + 0xFFFFFFFF wraps to 1 and would seem to fit in the two
             // elements, so the range check must not rely on that sum.
             b.listas[0] = {2, 0xFFFFFFFFu};
         },
         ERROR_BSMB_INDICE, 68},
        {"nombre fuera del pool", [](Bsmb& b) { b.tags[0].first = 2; }, ERROR_BSMB_INDICE, 56},
        {"nodo de tag inexistente", [](Bsmb& b) { b.tags[0].second = 4; }, ERROR_BSMB_INDICE, 60},
        {"elemento inexistente", [](Bsmb& b) { b.elementos[1] = 4; }, ERROR_BSMB_INDICE, 84},
        {"pool sin terminar", [](Bsmb& b) { b.valores = "texto!"; }, ERROR_BSMB_POOL, 103},
        {"ciclo", [](Bsmb& b) { b.elementos[1] = 0; }, ERROR_BSMB_ESTRUCTURA, 84},
        {"sin nodos", [](Bsmb& b) { b.nodos.clear(); }, ERROR_BSMB_ESTRUCTURA, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Each case damages a fresh copy, so exactly one thing is wrong and the reported code and
        // position cannot come from an earlier change.
        Bsmb b = base;
        c.cambia(b);
        std::vector<uint8_t> bytes = b.Bytes();
        uint32_t pos = 0;
        EXPECT_EQ(d.Load(bytes.data(), bytes.size(), &pos), c.codigo);
        EXPECT_EQ(pos, c.posicion);
    }

    // Counts larger than the file.
    std::vector<uint8_t> enorme = valido;
    // Bytes 4 to 7 are the node count. At eight bytes per node, the size it now asks for does not
    // even fit in 32 bits.
    enorme[4] = 0xFF;
    enorme[7] = 0x7F;
    EXPECT_EQ(d.Load(enorme.data(), enorme.size()), ERROR_BSMB_CORTO);

    // A chain deeper than text may nest.
    Bsmb profundo;
    // Node i is a list whose only element is node i + 1, so 300 lists nest before the final
    // number. The indices are all valid; only the depth is wrong.
    for (uint32_t i = 0; i < 300; i++) {
        profundo.nodos.push_back({'I', i});
        profundo.listas.push_back({1, i});
        profundo.elementos.push_back(i + 1);
    }
    profundo.nodos.push_back({'N', 0});
    std::vector<uint8_t> bytes = profundo.Bytes();
    EXPECT_EQ(d.Load(bytes.data(), bytes.size()), ERROR_BSMB_ESTRUCTURA);

    // Through the parser: null, with the code and the offset.
    Escribe("DATA/ROTO.MSB", std::string(valido.begin(), valido.begin() + 30));
    EXPECT_EQ(parser.LoadFichero("DATA\\ROTO.MSB", nullptr), nullptr);
    EXPECT_EQ(parser.GetUltimoError().codigo, ERROR_BSMB_CORTO);
}

namespace {

// Appends a chain of "largo" one-element lists whose last element is node "fin"; gives its head.
uint32_t Cadena(Bsmb& b, uint32_t largo, uint32_t fin) {
    // Positions are taken from the current table sizes, so a chain can be added to a graph that
    // already has nodes. The length must be at least 1, or the returned head would name a node
    // that was not added.
    const uint32_t cabeza = uint32_t(b.nodos.size());
    for (uint32_t i = 0; i < largo; i++) {
        b.nodos.push_back({'I', uint32_t(b.listas.size())});
        b.listas.push_back({1, uint32_t(b.elementos.size())});
        // Inner links point to the node about to be added next; the last one points to fin.
        b.elementos.push_back(i + 1 < largo ? cabeza + i + 1 : fin);
    }
    return cabeza;
}

} // namespace

TEST_F(DocumentoMsbCompiladoTest, NodosCompartidosSeLeenDesdeCadaLista) {
    // Root [ .A ( x ) .B ( x 7 ) ]: the text node x is one node in both lists.
    Bsmb b;
    b.nodos = {{'T', 0}, {'I', 0}, {'I', 1}, {'C', 0}, {'N', Bits(7)}};
    b.registros = {{2, 0}};
    b.tags = {{0, 1}, {2, 2}};
    b.listas = {{1, 0}, {2, 1}};
    // The first list uses position 0 and the second positions 1 and 2, so node 3 is referenced
    // twice and the file is a graph, not a tree.
    b.elementos = {3, 3, 4};
    b.nombres = std::string("A\0B\0", 4);
    b.valores = std::string("compartido\0", 11);
    std::vector<uint8_t> bytes = b.Bytes();
    Escribe("DATA/COMPARTE.MSB", std::string(bytes.begin(), bytes.end()));
    DocumentoMsb* d = parser.LoadFichero("DATA\\COMPARTE.MSB", nullptr);
    ASSERT_NE(d, nullptr) << parser.GetUltimoError().mensaje;
    documentos.push_back(d);
    EXPECT_STREQ(d->raiz->FindTag("A")->GetElemento(0)->GetCadena(), "compartido");
    EXPECT_STREQ(d->raiz->FindTag("B")->GetElemento(0)->GetCadena(), "compartido");
    EXPECT_EQ(d->raiz->FindTag("B")->GetElemento(1)->GetInt(), 7);

    // Depth counts along every path to a shared node: a short chain into the head of a long
    // one nests as deep as both together. A cycle through a shared node is still refused.
    struct Caso {
        uint32_t largo, corto;
        bool ciclo;
        int codigo;
    };
    const Caso casos[] = {
        {200, 10, false, 0},
        {200, 60, false, ERROR_BSMB_ESTRUCTURA},
        {10, 10, true, ERROR_BSMB_ESTRUCTURA},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.largo << " " << c.corto << " " << c.ciclo);
        Bsmb g;
        g.nodos = {{'I', 0}, {'N', 0}};
        g.listas = {{2, 0}};
        // Both elements are placeholders, since the heads of the chains are known only after
        // Cadena has added them.
        g.elementos = {0, 0};
        const uint32_t largo = Cadena(g, c.largo, 1);
        const uint32_t corto = Cadena(g, c.corto, largo);
        // The long chain comes first, so a check that remembers visited nodes meets it at a small
        // depth and must still notice the deeper route through the short chain: 60 + 200 levels
        // are refused, 10 + 200 are not.
        g.elementos[0] = largo;
        g.elementos[1] = corto;
        // The long chain's last element points back into the short one.
        if (c.ciclo) g.elementos[g.listas[c.largo].second] = corto;
        std::vector<uint8_t> grafo = g.Bytes();
        DocumentoMsbCompilado doc;
        EXPECT_EQ(doc.Load(grafo.data(), grafo.size()), c.codigo);
    }
}

TEST_F(DocumentoMsbCompiladoTest, SoloUnDocumentoRegistradoResponde) {
    DocumentoMsb* d = CompilaYCarga("[ .T uno .R [ .N 3 ] .L ( 1 2 ) ]");
    ASSERT_NE(d, nullptr);
    const NodoMsb* t = d->raiz->FindTag("T");
    const NodoMsb* r = d->raiz->FindTag("R");
    const NodoMsb* l = d->raiz->FindTag("L");
    ASSERT_TRUE(t && r && l);
    // The same nodes with the document out of its slot: empty answers, no tags, no elements.
    ParserMsb otro;
    otro.Init();
    // Nodes find their document through this global parser, and the new one knows no documents.
    // The default 9 comes back because the tag itself is no longer found.
    g_ParserMsb = &otro;
    EXPECT_STREQ(t->GetCadena(), "");
    EXPECT_EQ(r->FindTag("N"), nullptr);
    EXPECT_EQ(l->GetNumElementos(), 0);
    EXPECT_EQ(d->raiz->GetIntTag("R", 9), 9);
    // The global must be restored before otro goes out of scope; the checks in between are EXPECT,
    // which do not leave the function early.
    g_ParserMsb = &parser;
    EXPECT_STREQ(t->GetCadena(), "uno");
    EXPECT_EQ(r->GetIntTag("N", 0), 3);
}

TEST_F(DocumentoMsbCompiladoTest, UnSextoDocumentoCompiladoSeRechaza) {
    std::vector<DocumentoMsb*> docs;
    for (int i = 0; i < 5; i++) {
        std::string texto = "[ .NUM " + std::to_string(i + 1) + " .T uno ]";
        DocumentoMsb* d = CompilaYCarga(texto.c_str(), "DATA/D" + std::to_string(i) + ".MSB");
        ASSERT_NE(d, nullptr);
        docs.push_back(d);
    }
    // The five trees have the same shape, so the owner has to be found from the node object
    // itself.
    for (int i = 0; i < 5; i++) EXPECT_EQ(parser.FindDocumento(docs[size_t(i)]->raiz->FindTag("T")), docs[size_t(i)]);
    // No slot left: its nodes could not answer, so the file is refused and says why.
    EXPECT_EQ(CompilaYCarga("[ .NUM 6 ]", "DATA/D5.MSB"), nullptr);
    EXPECT_EQ(parser.GetUltimoError().codigo, ERROR_BSMB_SIN_HUECO);
    // Freeing one frees its slot and the last-found answer.
    parser.FreeDocumento(docs[0]);
    // CompilaYCarga added docs[0] first, so the front entry is the one just freed; leaving it
    // would keep a dangling pointer in the list.
    documentos.erase(documentos.begin());
    EXPECT_EQ(parser.FindDocumento(docs[1]->raiz), docs[1]);
    DocumentoMsb* sexto = CompilaYCarga("[ .NUM 6 ]", "DATA/D5.MSB");
    ASSERT_NE(sexto, nullptr);
    EXPECT_EQ(sexto->raiz->GetIntTag("NUM", 0), 6);
}

TEST_F(DocumentoMsbCompiladoTest, OrdenDelConstructorDeDatos) {
    // The macro declares X with default 0 and its body follows the dashes. The call passes X 7, so
    // .P becomes ( 7 2 ).
    Escribe("DATA/MACROS/PUNTO.MAC", "PARAM X 0\n---\n( $X 2 )");
    Escribe("fuente.txt", "[ .P MACRO PUNTO X 7 ENDMACRO .N 3 ]");
    // The last argument is the folder that contains DATA/MACROS.
    ASSERT_TRUE(EjecutaDatos({"msb", dir / "fuente.txt", dir / "DATA/FUENTE.MSB", dir.Ruta()}));
    DocumentoMsb* d = parser.LoadFichero("DATA\\FUENTE.MSB", nullptr);
    ASSERT_NE(d, nullptr);
    documentos.push_back(d);
    float x = 0, y = 0;
    d->raiz->GetPuntoTag("P", x, y, 0, 0);
    // One number checks both coordinates and their order: 7 * 10 + 2 = 72, while swapped values
    // would give 27.
    EXPECT_EQ(x * 10 + y, 72.0f);
    // The same tag twice in one record makes the command fail.
    Escribe("mala.txt", "[ .A 1 .A 2 ]");
    EXPECT_FALSE(EjecutaDatos({"msb", dir / "mala.txt", dir / "MALA.MSB"}));
}
