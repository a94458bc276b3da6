// The statement table, argument reading, expression operands, conditions and built-in calls.
#include "Juego/Scripts/Expresiones.h"
#include "Juego/Scripts/FuncionesInternas.h"
#include "Juego/Scripts/TablaSentencias.h"
#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Gives each test a set of declared variables and two filled number lists. Tests parse a text into
// an Operando with Lee and evaluate it later against vars, so a value changed between the two
// steps is seen by the evaluation.
class ExpresionesScript : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // Runs before any expression calls a built-in function; TearDown resets these results so
        // that none carries over to the next test.
        TablaFuncionesInternas::CreaResultados();
        // Declarations are pairs of type and name, and {} after the type makes a list. puestos is
        // left empty, which the free position test relies on.
        ASSERT_EQ(vars.DeclaraTexto("( TDS_NUMERO n TDS_ANGULO giro TDS_BOOL b TDS_NUMERO{} lista TDS_NUMERO{} otra "
                                    "TDS_POSPREDEF{} puestos TDS_NUMERO i )"),
                  0);
        PonLista("lista", {10, 11, 12});
        PonLista("otra", {1, 2, 3, 4, 5});
    }
    void TearDown() override {
        FuncionInterna::ResetResultados();
        PruebaNodosMsb::TearDown();
    }
    // Replaces the whole content of the list. Writing at an index equal to the count appends, so
    // the values go in at 0, 1, 2 and so on.
    void PonLista(const char* nombre, std::initializer_list<int32_t> valores) {
        Variable* l = vars.GetValor(vars.FindIndice(nombre));
        ASSERT_TRUE(l && l->lista);
        l->lista->elementos.clear();
        for (int32_t v : valores) {
            Variable e;
            // The type must be set first, since it provides the number value that the cast below
            // writes to.
            e.SetTipo(TDS_NUMERO);
            static_cast<ValorNumero*>(e.valor.get())->valor = v;
            l->lista->SetElemento(e, uint32_t(l->lista->GetNum()));
        }
    }
    // Writes straight into the variable without going through an operand. The cast is valid only
    // for variables declared TDS_NUMERO.
    void PonNumero(const char* nombre, int32_t v) {
        Variable* x = vars.GetValor(vars.FindIndice(nombre));
        ASSERT_TRUE(x && x->valor);
        static_cast<ValorNumero*>(x->valor.get())->valor = v;
    }
    // Parses the text for the wanted type, with 0 for success and 1 for a text that does not fit.
    int Lee(Operando& o, const char* texto, int32_t tipo) {
        return o.Lee(Nodo(texto), tipo, &vars, ContextoLectura{"S", "G", 3}, nullptr);
    }
    // A null variable, a missing value or another type gives INT32_MIN, so a wrong result fails
    // the comparison instead of crashing the test.
    static int32_t Numero(const Variable* v) {
        return v && v->valor && v->valor->tipo == TDS_NUMERO ? static_cast<const ValorNumero*>(v->valor.get())->valor
                                                             : INT32_MIN;
    }
    static bool Cierto(const Variable* v) { return v && v->valor && v->valor->EsCierto(); }

    Variables vars;
};

TEST(TablaSentenciasScript, OrdenadaPorIdYBuscadaSinCaso) {
    TablaSentencias::Ordena();
    // Goes from id to entry and from its name back to the same entry. Two entries with one name
    // would fail, because Find can return just one of them.
    for (int32_t id = 0; id < TablaSentencias::kNumSentencias; id++) {
        const DescSentencia* d = TablaSentencias::Get(id);
        ASSERT_NE(d, nullptr) << id;
        EXPECT_EQ(d->id, id);
        EXPECT_EQ(TablaSentencias::Find(d->nombre), d);
    }
    // Ids end at 79, the SET_NO_CONTROLABLE checked below, so 80 is the first without an entry.
    EXPECT_EQ(TablaSentencias::Get(80), nullptr);
    const DescSentencia* e = TablaSentencias::Find("esperar_tiempo");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->id, 35);
    EXPECT_EQ(e->clase, DescSentencia::kAccion);
    EXPECT_EQ(e->reanudable, 1);
    EXPECT_EQ(TablaSentencias::Find("NO_EXISTE"), nullptr);
    // An undefined id and one past the end have different texts. The comparison is exact, so the
    // trailing space in the second counts.
    EXPECT_STREQ(NombreSentencia(-1), "INDEFINIDA");
    EXPECT_STREQ(NombreSentencia(80), "DESCONOCIDA ");
    EXPECT_STREQ(NombreSentencia(78), "SET_CONTROLABLE");
    EXPECT_STREQ(NombreSentencia(79), "SET_NO_CONTROLABLE");
    // SETVAR has to be resolved by the type of its argument, and its first argument is the one
    // assigned to.
    const DescSentencia* setvar = TablaSentencias::Get(SENT_SETVAR);
    EXPECT_TRUE(setvar->variante && setvar->asignaPrimero);
    EXPECT_TRUE(TablaSentencias::Get(SENT_IF)->bloque);
}

// A variant is chosen by statement, argument type and number of arguments given; a wrong count
// fails even when the type is supported.
TEST(TablaSentenciasScript, VariantesPorTipoYCuenta) {
    struct Caso {
        int32_t id, tipo, dados;
        bool hay;
    };
    // IF on a TDS_MIEMBRO takes 5 arguments, while IF on a number refuses 6. SETVAR on a number is
    // found with 2 arguments but not with 1.
    const Caso casos[] = {
        {SENT_IF, TDS_ANGULO, 1, false},       {SENT_IF, TDS_BOOL, 1, true},
        {SENT_IF, TDS_MIEMBRO, 5, true},       {SENT_IF, TDS_NUMERO, 6, false},
        {SENT_SETVAR, TDS_NUMERO, 2, true},    {SENT_SETVAR, TDS_NUMERO, 1, false},
        {SENT_SETVAR, TDS_MULTITIPO, 2, true}, {SENT_ADDVAR, TDS_CADENA, 2, true},
        {SENT_ADDVAR, TDS_BOOL, 2, false},     {SENT_GLOGVAR, TDS_LISTA_MIEMBRO, 2, true},
        {SENT_WHILE, TDS_POSPREDEF, 1, true},  {SENT_WHILE_DO, TDS_CADENA, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.id) + " " + NombreTipoDato(c.tipo));
        const DescSentencia* v = TablaVariantes::Find(c.id, c.tipo, c.dados);
        EXPECT_EQ(v != nullptr, c.hay);
        if (v) {
            // A variant is final: it does not ask for another lookup by type.
            EXPECT_FALSE(v->variante);
        }
    }
    const DescSentencia* glog = TablaVariantes::Find(SENT_GLOGVAR, TDS_ESTADOLOGICO, 2);
    ASSERT_NE(glog, nullptr);
    // The value argument takes the same type as the variable it is combined with.
    EXPECT_EQ(glog->tipos[1], TDS_ESTADOLOGICO);
    int32_t cuenta = 0;
    // Entries with a negative id are not counted, which leaves 52 variants in use.
    for (int32_t i = 0; i < TablaVariantes::kNumVariantes; i++) cuenta += TablaVariantes::Get(i).id >= 0;
    EXPECT_EQ(cuenta, 52);
}

TEST_F(ExpresionesScript, ArgumentosDeSentenciaConDefectos) {
    const DescSentencia* lanzar = TablaSentencias::Find("LANZAR_SCRIPT");
    ASSERT_NE(lanzar, nullptr);
    ArgumentosFuncion a;
    // The list starts with the statement's own name, so reading begins at index 1 and takes 3
    // arguments. The later calls leave the name out and begin at 0.
    const NodoMsb* n = Nodo("( LANZAR_SCRIPT 0 1 Pepe )");
    ASSERT_EQ(a.Lee(n, 1, 3, lanzar->numArgs, lanzar->numOpcionales, lanzar->tipos, lanzar->defectos, lanzar->palabras,
                    &vars, {}),
              0);
    // Three arguments given plus one filled in from the defaults.
    ASSERT_EQ(a.GetNum(), 4);
    const Variable* mantener = a.GetValor(3, &vars);
    ASSERT_TRUE(mantener && mantener->valor && mantener->valor->tipo == TDS_BOOL);
    EXPECT_FALSE(mantener->valor->EsCierto());
    // An index past the last argument gives null.
    EXPECT_EQ(a.GetValor(4, &vars), nullptr);

    // MANTENER_ANT is the true word; "TRUE" is not.
    EXPECT_EQ(a.Lee(Nodo("( 0 1 Pepe MANTENER_ANT )"), 0, 4, lanzar->numArgs, lanzar->numOpcionales, lanzar->tipos,
                    lanzar->defectos, lanzar->palabras, &vars, {}),
              0);
    EXPECT_TRUE(a.GetValor(3, &vars)->valor->EsCierto());
    // A boolean argument accepts just the words its statement defines, so a plain TRUE is an error
    // here.
    EXPECT_EQ(a.Lee(Nodo("( 0 1 Pepe TRUE )"), 0, 4, lanzar->numArgs, lanzar->numOpcionales, lanzar->tipos,
                    lanzar->defectos, lanzar->palabras, &vars, {}),
              1);

    const DescSentencia* comentario = TablaSentencias::Find("//");
    // Six arguments are more than the comment statement takes, while two are fine because the rest
    // are optional.
    EXPECT_EQ(a.Lee(Nodo("( a b c d e f )"), 0, 6, comentario->numArgs, comentario->numOpcionales, comentario->tipos,
                    comentario->defectos, comentario->palabras, &vars, {}),
              1);
    EXPECT_EQ(a.Lee(Nodo("( a b )"), 0, 2, comentario->numArgs, comentario->numOpcionales, comentario->tipos,
                    comentario->defectos, comentario->palabras, &vars, {}),
              0);
    // Seven trailing arguments from the defaults, each read with its own type.
    const DescSentencia* costumbre = TablaSentencias::Find("PON_ANIM_COSTUMBRISTA");
    ASSERT_EQ(a.Lee(Nodo("( 5 fumar )"), 0, 2, costumbre->numArgs, costumbre->numOpcionales, costumbre->tipos,
                    costumbre->defectos, costumbre->palabras, &vars, {}),
              0);
    // Two given and seven defaults make 9. The count also shows that each Lee starts afresh,
    // although the same object has been used for the reads above.
    ASSERT_EQ(a.GetNum(), 9);
    EXPECT_EQ(Numero(a.GetValor(3, &vars)), 1);
    EXPECT_EQ(a.GetValor(8, &vars)->valor->tipo, TDS_CADENA);
    // The second argument has no default, so giving one is too few.
    EXPECT_EQ(a.Lee(Nodo("( 5 )"), 0, 1, costumbre->numArgs, costumbre->numOpcionales, costumbre->tipos,
                    costumbre->defectos, costumbre->palabras, &vars, {}),
              1);
}

// The type is taken from the shape of the text alone: a comparison or negation is boolean, an
// element has its list's element type and a call has its function's result type. A bare literal
// has no type of its own and gives -1.
TEST_F(ExpresionesScript, FormasYTipos) {
    struct Caso {
        const char* texto;
        int32_t tipo;
    };
    const Caso casos[] = {
        {"$n", TDS_NUMERO},
        {"$GIRO", TDS_ANGULO},
        {"$nadie", -1},
        {"( $lista { 1 } )", TDS_NUMERO},
        {"( $lista {{ 1 }} )", TDS_NUMERO},
        {"( $puestos { $n } )", TDS_POSPREDEF},
        {"( %GetNumGrupo ( X ) )", TDS_NUMERO},
        {"( %GetCantElementosLista ( Y ) )", TDS_ANGULO},
        {"( %NoHay ( X ) )", -1},
        {"( $n > 3 )", TDS_BOOL},
        {"( ! $b )", TDS_BOOL},
        {"( TDS_CADENA hola )", TDS_CADENA},
        {"3", -1},
        {"( 1 2 3 )", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(GetTipoExpresion(Nodo(c.texto), &vars), c.tipo);
    }
    // The double brace must be closed by a double brace; a lone closing one does not count as
    // bounded.
    EXPECT_TRUE(EsElementoListaAcotado(Nodo("( $lista {{ 1 }} )")));
    EXPECT_FALSE(EsElementoListaAcotado(Nodo("( $lista {{ 1 } )")));
    // Without a set of variables, a variable's type cannot be found.
    EXPECT_EQ(GetTipoExpresion(Nodo("$n"), nullptr), -1);
}

TEST_F(ExpresionesScript, LecturaPorTipo) {
    struct Caso {
        const char* texto;
        int32_t tipo;
        int esperado;
    };
    // The left side fixes the type of a comparison. So "( 3 > $n )" fails because a bare 3 has
    // none, while "( TDS_NUMERO 3 )" states its type. For the same reason 17 reads as a number
    // when one is wanted, but not when any type is accepted.
    const Caso casos[] = {
        {"$n", TDS_NUMERO, 0},
        {"$giro", TDS_NUMERO, 1}, // an angle where a number goes
        {"$nadie", TDS_NUMERO, 1},
        {"( $lista { 1 } )", TDS_NUMERO, 0},
        {"( $lista { 1 } )", TDS_CADENA, 1},
        {"( $n { 1 } )", TDS_NUMERO, 1}, // no list
        {"( %GetNumGrupo ( X ) )", TDS_NUMERO, 0},
        {"( %GetNumGrupo ( X Y ) )", TDS_NUMERO, 1},
        {"( %GetNumGrupo ( X ) )", TDS_CADENA, 1},
        {"( $n > 3 )", TDS_BOOL, 0},
        {"( 3 > $n )", TDS_BOOL, 1},
        {"( $n > 3 )", TDS_NUMERO, 1},
        {"( $n > ( TDS_NUMERO 3 ) )", TDS_BOOL, 0},
        {"( $b && $n )", TDS_BOOL, 1}, // the right side takes the left's type
        {"( ( $n > 3 ) && ( $b == TRUE ) )", TDS_BOOL, 0},
        {"( ! $n $n )", TDS_BOOL, 1},
        {"17", TDS_NUMERO, 0},
        {"( TDS_NUMERO 17 )", Operando::kTipoCualquiera, 0},
        {"17", Operando::kTipoCualquiera, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // A new operand for each case, so nothing from a failed read reaches the next.
        Operando o;
        EXPECT_EQ(Lee(o, c.texto, c.tipo), c.esperado);
    }
}

TEST_F(ExpresionesScript, ElementosCircularYAcotado) {
    Operando circular, acotado;
    ASSERT_EQ(Lee(circular, "( $lista { 7 } )", TDS_NUMERO), 0);
    ASSERT_EQ(Lee(acotado, "( $lista {{ 7 }} )", TDS_NUMERO), 0);
    // The list has 3 elements: single braces wrap 7 to 7 % 3 = 1, which holds 11, and double
    // braces stop at the last index, 2, which holds 12.
    EXPECT_EQ(Numero(circular.GetValor(&vars)), 11);
    EXPECT_EQ(Numero(acotado.GetValor(&vars)), 12);
    // The operands are not read again; they look at the list as it is now. An empty list has
    // neither a remainder to take nor a last element, so both give null.
    PonLista("lista", {});
    EXPECT_EQ(circular.GetValor(&vars), nullptr);
    EXPECT_EQ(acotado.GetValor(&vars), nullptr);
}

TEST_F(ExpresionesScript, AsignaEnElIndiceEvaluado) {
    Operando o, nueve;
    ASSERT_EQ(Lee(o, "( $lista { $i } )", TDS_NUMERO), 0);
    ASSERT_EQ(Lee(nueve, "9", TDS_NUMERO), 0);
    // The index variable is set after the operand was read, which shows that the index is worked
    // out at each assignment. With 2, the list becomes 10, 11, 9.
    PonNumero("i", 2);
    o.Asigna(*nueve.GetValor(&vars), &vars);
    EXPECT_EQ(Numero(vars.GetElemento(vars.FindIndice("lista"), 2, false)), 9);
    EXPECT_EQ(Numero(vars.GetElemento(vars.FindIndice("lista"), 0, false)), 10);
    // At the count it appends.
    PonNumero("i", 3);
    o.Asigna(*nueve.GetValor(&vars), &vars);
    // Had index 3 wrapped as it does when reading, it would have overwritten element 0 and left
    // the count at 3.
    EXPECT_EQ(vars.GetValor(vars.FindIndice("lista"))->lista->GetNum(), 4);

    Operando n;
    ASSERT_EQ(Lee(n, "$n", TDS_NUMERO), 0);
    n.Asigna(*nueve.GetValor(&vars), &vars);
    EXPECT_EQ(Numero(vars.GetValor(vars.FindIndice("n"))), 9);
    // A literal is not written.
    nueve.Asigna(*n.GetValor(&vars), &vars);
}

TEST_F(ExpresionesScript, Condiciones) {
    struct Caso {
        const char* texto;
        int32_t n;
        bool esperado;
    };
    // The ? operator tests a number's truth, and -1 counts as false. In the last case 8 == 1 is
    // false, but 8 < 7 is false too, so its negation makes the whole true.
    const Caso casos[] = {
        {"( $n > 3 )", 5, true},
        {"( $n > 3 )", 3, false},
        {"( $n >= 3 )", 3, true},
        {"( $n != 3 )", 3, false},
        {"( ! $b )", 0, true},
        {"( ? $n )", 1, true},
        {"( ? $n )", -1, false},
        {"( ( $n > 3 ) && ( $n < 9 ) )", 5, true},
        {"( ( $n > 3 ) && ( $n < 9 ) )", 9, false},
        {"( ( $n == 1 ) || ( ! ( $n < 7 ) ) )", 8, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " n=" + std::to_string(c.n));
        PonNumero("n", c.n);
        Operando o;
        ASSERT_EQ(Lee(o, c.texto, TDS_BOOL), 0);
        EXPECT_EQ(Cierto(o.GetValor(&vars)), c.esperado);
    }
}

TEST_F(ExpresionesScript, LlamadasAnidadasNoComparteResultado) {
    // Both sides call a function of the same result type.
    Operando o;
    ASSERT_EQ(Lee(o, "( ( %GetLongLista ( $lista ) ) < ( %GetLongLista ( $otra ) ) )", TDS_BOOL), 0);
    // The lengths are 3 and 5. If both calls shared one result, the same number would stand on
    // each side and the comparison would be false.
    EXPECT_TRUE(Cierto(o.GetValor(&vars)));
    Operando inverso;
    ASSERT_EQ(Lee(inverso, "( ( %GetLongLista ( $otra ) ) == ( %GetLongLista ( $lista ) ) )", TDS_BOOL), 0);
    // The reverse check: 5 == 3 is false, whereas a shared result would make it true.
    EXPECT_FALSE(Cierto(inverso.GetValor(&vars)));
    Operando escalar;
    ASSERT_EQ(Lee(escalar, "( %GetLongLista ( $n ) )", TDS_NUMERO), 0);
    // A variable that is not a list counts as having length 1.
    EXPECT_EQ(Numero(escalar.GetValor(&vars)), 1);
}

TEST_F(ExpresionesScript, PosicionesLibresConDefectosYListaVacia) {
    Operando o;
    ASSERT_EQ(Lee(o, "( %GetNumPosPredefLibreUOcupada ( $puestos ) )", TDS_NUMERO), 0);
    // One argument given and two defaults, the first true and the second 0.
    ASSERT_EQ(o.argumentos->GetNum(), 3);
    EXPECT_TRUE(Cierto(o.argumentos->GetValor(1, &vars)));
    EXPECT_EQ(Numero(o.argumentos->GetValor(2, &vars)), 0);
    // An empty list gives -1 instead of dividing by zero.
    EXPECT_EQ(Numero(o.GetValor(&vars)), -1);
    Operando ocupada;
    ASSERT_EQ(Lee(ocupada, "( %GetNumPosPredefLibreUOcupada ( $puestos OCUPADA 4 ) )", TDS_NUMERO), 0);
    // OCUPADA is the false word of this argument, the opposite of its default.
    EXPECT_FALSE(Cierto(ocupada.argumentos->GetValor(1, &vars)));
    EXPECT_EQ(Numero(ocupada.GetValor(&vars)), -1);
}

TEST(FuncionesInternasScript, TablaYNombres) {
    // The same round trip as for statements: each id leads to a function whose name leads back to
    // that id.
    for (int32_t id = 0; id < TablaFuncionesInternas::kNumFunciones; id++) {
        const FuncionInterna* f = TablaFuncionesInternas::GetFuncion(id);
        ASSERT_NE(f, nullptr) << id;
        EXPECT_EQ(f->id, id);
        EXPECT_EQ(FuncionInterna::FindPorNombre(f->nombre), id);
    }
    // Names are found whatever their case.
    EXPECT_EQ(FuncionInterna::FindPorNombre("getdificultad"), 28);
    EXPECT_EQ(TablaFuncionesInternas::GetTipoResultado(27), TDS_CADENA);
    // Id 29 lies past the last function: it has no result type and a different text from that of
    // the undefined id -1.
    EXPECT_EQ(TablaFuncionesInternas::GetTipoResultado(29), -1);
    EXPECT_EQ(TablaFuncionesInternas::GetFuncion(-1), nullptr);
    EXPECT_STREQ(NombreFuncion(-1), "INDEFINIDO");
    EXPECT_STREQ(NombreFuncion(29), "DESCONOCIDO");
    EXPECT_STREQ(NombreFuncion(22), "GetCantElementosLista");
}

} // namespace
