// Script values, operators, lists and variable tables.
#include "Juego/Scripts/TablaOperadores.h"
#include "Juego/Scripts/ValorScript.h"
#include "Juego/Scripts/Variables.h"
#include "comun/NodosMsb.h"
#include "utils/StreamGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using ValoresScriptTest = PruebaNodosMsb;

// Makes a variable of the given type. SetTipo creates its contents: a scalar type fills valor and
// a list type fills lista, so callers may use the matching one straight away. A type that is
// refused is reported by the EXPECT, but the variable is still returned.
std::unique_ptr<Variable> Nueva(int32_t tipo) {
    auto v = std::make_unique<Variable>();
    EXPECT_EQ(v->SetTipo(tipo), 0);
    return v;
}

std::unique_ptr<Variable> Numero(int32_t n) {
    auto v = Nueva(TDS_NUMERO);
    static_cast<ValorNumero*>(v->valor.get())->valor = n;
    return v;
}

// The textual form is what most comparisons here rest on. The buffer holds 256 bytes, so use it
// for single values; lists are written into buffers of the test's own.
std::string Texto(const ValorScript& v) {
    char b[256] = {};
    v.ATexto(b, int32_t(sizeof b));
    return b;
}

// Keeps a recording in memory so that tests can cut it or spoil its bytes. Writes are added at the
// end and leave pos alone; pos is the read position. A freshly written stream can therefore be
// read from the start at once, while a second reading needs pos set back to 0.
class StreamMemoria : public StreamGrabacion {
public:
    int32_t Read(void* buffer, int32_t n) override {
        // A read that asks for more than is left takes nothing: it marks the error, returns 0 and
        // leaves both the buffer and the position as they were.
        if (int64_t(n) > GetRestante()) {
            MarcaError("short");
            return 0;
        }
        std::memcpy(buffer, datos.data() + pos, size_t(n));
        pos += size_t(n);
        return n;
    }
    void Write(const void* buffer, int32_t n) override {
        const auto* p = static_cast<const uint8_t*>(buffer);
        datos.insert(datos.end(), p, p + n);
    }
    int64_t GetRestante() const override { return int64_t(datos.size() - pos); }
    std::vector<uint8_t> datos;
    size_t pos = 0;
};

TEST(ValoresScript, NombresDeTipos) {
    // Type names are read without regard to case, and {} after a scalar name means a list of it.
    EXPECT_EQ(GetTipoDato("tds_posxyzesc{}"), TDS_LISTA_POSXYZESC);
    EXPECT_EQ(GetTipoDato("TDS_INDEFINIDO"), -1);
    EXPECT_EQ(GetTipoDato("TDS_NADA"), -1);
    EXPECT_STREQ(NombreTipoDato(TDS_FLAGSREACT), "TDS_FLAGSREACT");
    EXPECT_STREQ(NombreTipoDato(21), "DESCONOCIDO");
    EXPECT_EQ(GetTipoElemento(TDS_LISTA_BICHO), TDS_BICHO);
    // A mixed list has no single element type and a number is no list, so both give -1.
    EXPECT_EQ(GetTipoElemento(TDS_MULTITIPO), -1);
    EXPECT_EQ(GetTipoElemento(TDS_NUMERO), -1);
    for (int32_t t = 0; t <= kUltimoTipoEscalar; t++) {
        // CreaValor hands over a raw pointer that the caller must free. Every scalar type number
        // has to produce an object that reports that same number, since casts elsewhere rely on
        // tipo.
        std::unique_ptr<ValorScript> v(CreaValor(t));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->tipo, t);
    }
    // Numbers outside the scalar range, above or below, give null rather than a default value.
    EXPECT_EQ(CreaValor(11), nullptr);
    EXPECT_EQ(CreaValor(-1), nullptr);
}

TEST_F(ValoresScriptTest, BoolConPalabras) {
    const char* const palabras[] = {"CORRIENDO", "ANDANDO"};
    ValorBool b;
    // The first word of the pair means true and the second false. A pair replaces the usual words,
    // so TRUE is then refused; passing null brings them back.
    EXPECT_EQ(b.Lee(Nodo("corriendo"), "S", "G", 1, palabras), 0);
    EXPECT_TRUE(b.EsCierto());
    EXPECT_EQ(b.Lee(Nodo("ANDANDO"), "S", "G", 1, palabras), 0);
    EXPECT_FALSE(b.EsCierto());
    EXPECT_EQ(b.Lee(Nodo("TRUE"), "S", "G", 1, palabras), 1);
    EXPECT_EQ(b.Lee(Nodo("true"), "S", "G", 1, nullptr), 0);
    EXPECT_EQ(Texto(b), "TRUE");
}

TEST_F(ValoresScriptTest, AnguloEnGrados) {
    auto a = Nueva(TDS_ANGULO);
    ASSERT_EQ(a->valor->Lee(Nodo("90"), "S", "G", 1, nullptr), 0);
    // Angles are kept as a fraction of 2^32 for a full turn: 90 degrees is 2^32 / 4 = 1073741824.
    EXPECT_EQ(static_cast<ValorAngulo*>(a->valor.get())->angulo, 1073741824u);
    EXPECT_EQ(Texto(*a->valor), "90");
    auto n = Numero(90);
    // An angle and a number compare in degrees, and the answer must be the same from either side.
    EXPECT_TRUE(a->valor->Igual(*n));
    EXPECT_TRUE(n->valor->Igual(*a));
    EXPECT_EQ(AnguloScriptDeGrados(270), 3221225472u);
    // A full turn wraps round to 0. The way back is signed, so 270 degrees is stored as 3221225472
    // and read as -90; degrees do not survive the round trip unchanged.
    EXPECT_EQ(AnguloScriptDeGrados(360), 0u);
    EXPECT_EQ(GradosDeAnguloScript(3221225472u), -90);
}

TEST(ValoresScript, VerdadDeNumeros) {
    EXPECT_FALSE(Numero(0)->valor->EsCierto());
    EXPECT_TRUE(Numero(1)->valor->EsCierto());
    // Unlike in C++, -1 counts as false.
    EXPECT_FALSE(Numero(-1)->valor->EsCierto());
}

TEST(ValoresScript, PosicionSinPoligono) {
    ValorPosXYZEsc p;
    p.x = 1;
    p.y = 2;
    p.z = 3;
    // A position with no polygon is still printed, with -1 and a null sector, instead of following
    // a missing pointer.
    EXPECT_EQ(Texto(p), "(  1.0   2.0   3.0 -1<SECTOR NULL>)");
    ValorPosPredef vacia;
    char b[8] = "x";
    // An empty post writes NULL and reports 0, even though the buffer held other text before.
    EXPECT_EQ(vacia.ATexto(b, 8), 0);
    EXPECT_STREQ(b, "NULL");
}

TEST(ValoresScript, SumaSoloEnNumeros) {
    auto a = Nueva(TDS_CADENA);
    auto b = Nueva(TDS_CADENA);
    std::strcpy(static_cast<ValorCadena*>(a->valor.get())->texto, "uno");
    std::strcpy(static_cast<ValorCadena*>(b->valor.get())->texto, "UNO");
    // Adding to a text changes nothing and raises no error. The two texts then count as equal
    // despite their case, so neither is less than the other.
    a->valor->Suma(*b->valor);
    EXPECT_EQ(Texto(*a->valor), "uno");
    EXPECT_TRUE(a->valor->Igual(*b));
    EXPECT_FALSE(a->valor->Menor(*b));
    auto n = Numero(5);
    n->valor->Suma(*Numero(7)->valor);
    // A negative step counts down: 5 + 7 - 2 = 10.
    n->valor->Incrementa(-2);
    EXPECT_EQ(Texto(*n->valor), "10");
}

TEST(ValoresScript, MiembrosSinResolver) {
    auto a = Nueva(TDS_MIEMBRO);
    auto b = Nueva(TDS_MIEMBRO);
    std::strcpy(static_cast<ValorMiembro*>(a->valor.get())->ref.nombre, "GUARDIA");
    std::strcpy(static_cast<ValorMiembro*>(b->valor.get())->ref.nombre, "GUARDIA");
    // While no creature is attached, two members are equal if their names are. Such a member still
    // counts as false, and comparing it with a value of another type gives false rather than a bad
    // cast.
    EXPECT_TRUE(a->valor->Igual(*b));
    EXPECT_FALSE(a->valor->EsCierto());
    EXPECT_FALSE(a->valor->Igual(*Numero(0)));
}

TEST(ValoresScript, Operadores) {
    struct Caso {
        const char* op;
        int32_t a, b;
        bool esperado;
    };
    // The operators ! and ? use the first operand alone, so the 0 given as second has no part in
    // their results.
    const Caso casos[] = {
        {"&&", 1, 2, true},  {"&&", 1, 0, false}, {"||", 0, 3, true},  {"!", 0, 0, true},  {"?", 4, 0, true},
        {"==", 3, 3, true},  {"<", 2, 3, true},   {">", 2, 3, false},  {"!=", 2, 3, true}, {">=", 3, 3, true},
        {">=", 2, 3, false}, {"<=", 2, 3, true},  {"<=", 4, 3, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        const int32_t id = TablaOperadores::GetOperador(c.op);
        ASSERT_GE(id, 0);
        ValorBool r;
        // The result starts as the opposite of what is expected, so an operator that writes
        // nothing is caught.
        r.valor = c.esperado ? 0 : 1;
        r.Opera(*Numero(c.a), id, *Numero(c.b));
        EXPECT_EQ(r.EsCierto(), c.esperado);
    }
    ValorBool r;
    r.valor = 1;
    r.Opera(*Numero(0), 10, *Numero(0));
    EXPECT_TRUE(r.EsCierto());
    Variable vacia;
    // Two variables with no value are not equal: the comparison gives false and replaces the
    // earlier 1.
    r.Opera(vacia, TablaOperadores::GetOperador("=="), vacia);
    EXPECT_FALSE(r.EsCierto());
}

TEST_F(ValoresScriptTest, TablaOperadoresBuscaPorCuenta) {
    int32_t id = 7;
    // The number of operands is part of the search. The sign ! is found as id 2 with one operand;
    // with two the search fails and sets id to -1, so the old value is not left behind.
    EXPECT_EQ(TablaOperadores::Find(Nodo("!"), id, 1), 0);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(TablaOperadores::Find(Nodo("!"), id, 2), 1);
    EXPECT_EQ(id, -1);
    EXPECT_TRUE(TablaOperadores::EsOperador(Nodo(">=")));
    // An operator has to be a plain word; the same sign inside a list node is not taken for one.
    EXPECT_FALSE(TablaOperadores::EsOperador(Nodo("( >= )")));
    // The id of an operator is its position in the table, so entries cannot be reordered without
    // changing the ids.
    for (int32_t i = 0; i < TablaOperadores::kNumOperadores; i++) EXPECT_EQ(TablaOperadores::Get(i).id, i);
}

TEST(ValoresScript, ElementosDeLista) {
    auto l = Nueva(TDS_LISTA_NUMERO);
    ListaValoresScript& lista = *l->lista;
    // An empty list has no element to wrap or clamp to, so callers must check for null in both
    // modes.
    EXPECT_EQ(lista.GetElemento(7, true), nullptr);
    EXPECT_EQ(lista.GetElemento(7, false), nullptr);
    for (int32_t i = 0; i < 3; i++) lista.SetElemento(*Numero(10 + i), uint32_t(i));
    // Writing at the index equal to the count adds an element, as the loop above does. Index 5 in
    // a list of 3 would leave a gap, and the write is ignored.
    lista.SetElemento(*Numero(99), 5);
    ASSERT_EQ(lista.GetNum(), 3);
    // With true the index wraps, 7 mod 3 = 1, which gives 11; with false it is held at the last
    // element, 12.
    EXPECT_EQ(Texto(*lista.GetElemento(7, true)->valor), "11");
    EXPECT_EQ(Texto(*lista.GetElemento(7, false)->valor), "12");
    lista.SetElemento(*Numero(5), 0);
    char b[64];
    lista.ATexto(b, int32_t(sizeof b));
    EXPECT_STREQ(b, "5 11 12 ");
    // Setting the type again, even the same one, empties the list.
    EXPECT_EQ(l->SetTipo(TDS_LISTA_NUMERO), 0);
    EXPECT_EQ(l->lista->GetNum(), 0);
}

TEST_F(ValoresScriptTest, ListaLeidaYMultitipo) {
    ListaValoresScript l;
    ASSERT_EQ(l.SetTipo(TDS_MULTITIPO), 0);
    // Elements of a mixed list each carry their own type, written as a pair of type and value.
    EXPECT_EQ(l.Lee(Nodo("( ( TDS_NUMERO 4 ) ( TDS_BOOL TRUE ) )"), "S", "G", 1), 0);
    ASSERT_EQ(l.GetNum(), 2);
    EXPECT_EQ(l.elementos[1]->GetTipo(), TDS_BOOL);
    ListaValoresScript n;
    ASSERT_EQ(n.SetTipo(TDS_LISTA_BOOL), 0);
    // Reading stops at the first bad element but keeps those before it, so a failed list may be
    // partly filled: here TRUE stays and FALSE is never reached.
    EXPECT_EQ(n.Lee(Nodo("( TRUE QUIZA FALSE )"), "S", "G", 1), 1);
    EXPECT_EQ(n.GetNum(), 1);
}

TEST_F(ValoresScriptTest, Declaraciones) {
    Variables padre;
    padre.Init(nullptr);
    ASSERT_EQ(padre.Declara(Nodo("( TDS_NUMERO contador TDS_CADENA nombre )")), 0);
    Variables v;
    v.Init(&padre);
    // A type without a name rejects the whole declaration, including the complete pair before it.
    // An unknown type, tried next, fails at that pair and keeps what was declared ahead of it, so
    // the count is 1.
    EXPECT_EQ(v.Declara(Nodo("( TDS_BOOL listo TDS_NUMERO )")), 1);
    EXPECT_EQ(v.GetNumero(), 0);
    EXPECT_EQ(v.Declara(Nodo("( TDS_BOOL listo TDS_RARO x TDS_NUMERO y )")), 1);
    EXPECT_EQ(v.GetNumero(), 1);
    EXPECT_EQ(v.FindIndice("LISTO"), 0);
    // Indexes run on from the table's own variables into the parent's: listo is 0, contador 1 and
    // nombre 2. Adding a variable to the child therefore shifts the parent's indexes as seen from
    // it.
    EXPECT_EQ(v.FindIndice("Nombre"), 2);
    EXPECT_EQ(v.GetTipoNombre("contador"), TDS_NUMERO);
    EXPECT_EQ(v.FindIndice("nada"), -1);
    EXPECT_EQ(v.GetValor(3), nullptr);
    v.AsignaValor(1, *Numero(4));
    v.Incrementa(1, 2);
    v.Suma(1, *Numero(1));
    // The changes made through index 1 of the child landed in the parent's variable 0: 4 + 2 + 1 =
    // 7.
    EXPECT_EQ(Texto(*padre.GetValor(0)->valor), "7");

    Variables copia;
    ASSERT_EQ(copia.Copia(v), 0);
    // A copy points to the same parent instead of duplicating it, so the parent must outlive the
    // copy too.
    EXPECT_EQ(copia.padre, &padre);
    EXPECT_EQ(copia.GetTipo(0), TDS_BOOL);
    EXPECT_EQ(copia.Valida(), 0);

    Variables t;
    t.Init(nullptr);
    EXPECT_EQ(t.DeclaraTexto("( TDS_MIEMBRO{} grupo TDS_ANGULO giro )"), 0);
    EXPECT_EQ(t.GetTipo(0), TDS_LISTA_MIEMBRO);
    EXPECT_EQ(t.GetTipo(1), TDS_ANGULO);
}

TEST_F(ValoresScriptTest, GuardarYCargar) {
    Variables v;
    v.Init(nullptr);
    ASSERT_EQ(v.Declara(Nodo("( TDS_NUMERO n TDS_CADENA{} textos TDS_ETIQUETA e )")), 0);
    v.AsignaValor(0, *Numero(-5));
    auto c = Nueva(TDS_CADENA);
    std::strcpy(static_cast<ValorCadena*>(c->valor.get())->texto, "hola");
    // Each element goes in at the current count, first 0 and then 1, which is how a list grows.
    v.AsignaElemento(1, *c, 0);
    v.AsignaElemento(1, *c, 1);
    StreamMemoria s;
    // The first argument chooses the direction: 1 writes and 0 reads. Reading needs a table
    // already declared with the same types, as the recording is checked against them.
    ASSERT_EQ(v.Serializa(1, &s), 0);

    Variables w;
    w.Init(nullptr);
    ASSERT_EQ(w.Declara(Nodo("( TDS_NUMERO n TDS_CADENA{} textos TDS_ETIQUETA e )")), 0);
    ASSERT_EQ(w.Serializa(0, &s), 0);
    EXPECT_EQ(Texto(*w.GetValor(0)->valor), "-5");
    EXPECT_EQ(w.GetValor(1)->lista->GetNum(), 2);
    // Nothing may be left over: unread bytes would shift whatever was saved after this table.
    EXPECT_EQ(s.GetRestante(), 0);

    // A saved type that differs from the declaration, and a lying count, fail.
    Variables otra;
    otra.Init(nullptr);
    ASSERT_EQ(otra.Declara(Nodo("( TDS_BOOL n TDS_CADENA{} textos TDS_ETIQUETA e )")), 0);
    // The successful load above used up the stream, so it is wound back for the next reader.
    s.pos = 0;
    EXPECT_EQ(otra.Serializa(0, &s), 1);
    std::vector<uint8_t> bytes = s.datos;
    // The count of the list follows: value presence of n (4), type (4), value (4), list presence
    // (4), then the list entry's presence (4), value presence (4), list presence (4), type (4).
    bytes[36] = 0xFF;
    bytes[37] = 0xFF;
    StreamMemoria m;
    m.datos = bytes;
    EXPECT_EQ(w.Serializa(0, &m), 1);
    // Cuts the recording at 0, 3, 6 and so on, short of its full length. Each cut has to be
    // reported as an error, the empty stream included, and the same table is reused after every
    // failure.
    for (size_t corte = 0; corte < s.datos.size(); corte += 3) {
        StreamMemoria corto;
        corto.datos.assign(s.datos.begin(), s.datos.begin() + long(corte));
        EXPECT_EQ(w.Serializa(0, &corto), 1) << corte;
    }
}

} // namespace

namespace {

// A table with one variable of every type, the plain ones given a literal value.
const char* const kTodosLosTipos = "( TDS_ETIQUETA e TDS_CADENA c TDS_NUMERO n TDS_ANGULO a TDS_POSXYZESC p "
                                   "TDS_POSPREDEF pp TDS_ESTADOLOGICO el TDS_BOOL b TDS_BICHO bi TDS_MIEMBRO m "
                                   "TDS_FLAGSREACT f TDS_POSPREDEF{} lpp TDS_BICHO{} lbi TDS_MIEMBRO{} lm "
                                   "TDS_BOOL{} lb TDS_NUMERO{} ln TDS_CADENA{} lc TDS_POSXYZESC{} lp "
                                   "TDS_ESTADOLOGICO{} lel TDS_FLAGSREACT{} lf TDS_MULTITIPO{} lx )";

TEST_F(ValoresScriptTest, CadaTipoVuelveIgualDeSuGrabacion) {
    Variables v;
    v.Init(nullptr);
    ASSERT_EQ(v.DeclaraTexto(kTodosLosTipos), 0);
    // Eleven scalar types and ten list types. The indexes used below follow the order of the
    // declaration: 14 is the list of booleans, 15 the list of numbers and 20 the mixed list.
    ASSERT_EQ(v.GetNumero(), 21);
    struct Literal {
        int32_t indice;
        const char* texto;
    };
    const Literal literales[] = {{1, "\"hola mundo\""}, {2, "-12"}, {3, "90"}, {7, "TRUE"}};
    for (const Literal& l : literales) {
        SCOPED_TRACE(l.texto);
        ASSERT_EQ(v.GetValor(l.indice)->valor->Lee(Nodo(l.texto), "S", "G", 1, nullptr), 0);
    }
    ASSERT_EQ(v.GetValor(14)->lista->Lee(Nodo("( TRUE FALSE TRUE )"), "S", "G", 1), 0);
    ASSERT_EQ(v.GetValor(15)->lista->Lee(Nodo("( 4 -5 )"), "S", "G", 1), 0);
    ASSERT_EQ(v.GetValor(20)->lista->Lee(Nodo("( ( TDS_NUMERO 4 ) ( TDS_BOOL TRUE ) ( TDS_ANGULO 45 ) )"), "S", "G", 1),
              0);

    StreamMemoria s;
    ASSERT_EQ(v.Serializa(1, &s), 0);
    Variables w;
    w.Init(nullptr);
    ASSERT_EQ(w.DeclaraTexto(kTodosLosTipos), 0);
    ASSERT_EQ(w.Serializa(0, &s), 0);
    EXPECT_EQ(s.GetRestante(), 0);
    for (int32_t i = 0; i < v.GetNumero(); i++) {
        SCOPED_TRACE(v.entradas[size_t(i)].nombre);
        EXPECT_EQ(w.GetTipo(i), v.GetTipo(i));
        const Variable* a = v.GetValor(i);
        const Variable* b = w.GetValor(i);
        ASSERT_NE(b, nullptr);
        // A variable holds a value or a list according to its type, so each part is compared where
        // the original has one.
        if (a->valor) {
            ASSERT_NE(b->valor, nullptr);
            EXPECT_EQ(Texto(*b->valor), Texto(*a->valor));
        }
        if (a->lista) {
            ASSERT_NE(b->lista, nullptr);
            ASSERT_EQ(b->lista->GetNum(), a->lista->GetNum());
            char ta[512] = {}, tb[512] = {};
            a->lista->ATexto(ta, int32_t(sizeof ta));
            b->lista->ATexto(tb, int32_t(sizeof tb));
            EXPECT_STREQ(tb, ta);
        }
    }
    // Written again, the loaded table gives the same bytes.
    StreamMemoria otra;
    ASSERT_EQ(w.Serializa(1, &otra), 0);
    // Comparing bytes catches a difference that the textual form would hide, such as a field that
    // is saved but never printed.
    EXPECT_EQ(otra.datos, s.datos);

    // Any one byte spoilt: the table loads or fails cleanly, and one that loads writes itself back.
    for (size_t i = 0; i < s.datos.size(); i++) {
        // Three replacement values are tried at each position: all bits clear, the top bit alone
        // and all bits set. Where the byte already had that value the recording is unchanged and
        // simply loads.
        for (uint8_t malo : {uint8_t(0x00), uint8_t(0x80), uint8_t(0xFF)}) {
            StreamMemoria m;
            m.datos = s.datos;
            m.datos[i] = malo;
            // A new table for each try, so that damage from one load cannot affect the next.
            Variables x;
            x.Init(nullptr);
            ASSERT_EQ(x.DeclaraTexto(kTodosLosTipos), 0);
            // A refused recording is an acceptable outcome. One that is accepted must leave a
            // table that can be validated, whatever the verdict, and written out again.
            if (x.Serializa(0, &m) != 0) continue;
            (void)x.Valida();
            StreamMemoria de;
            EXPECT_EQ(x.Serializa(1, &de), 0) << i;
        }
    }
}

} // namespace
