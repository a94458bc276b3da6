// Compiled creature scripts: header, statements, blocks, labels and the walk to the next
// statement to run.
#include "Juego/Criaturas/LecturaScript.h"
#include "Juego/Scripts/Script.h"
#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compiles scripts from text and checks which statement would run next. Completo builds a full
// script with four declared variables; the Pon helpers and Numero write and read those variables
// directly, since no interpreter runs here. EjecutableDesde resolves control statements from a
// given index and SiguienteEjecutable does so from the one after, both evaluating conditions on
// the table passed in. Tests set their variables after loading, because each load builds the table
// anew.
class CompiladorScript : public PruebaNodosMsb {
protected:
    // A full script (no NOMBRE) with a few variables and the given statements.
    int Completo(const std::string& ordenes) {
        texto = "[ .VARIABLES ( TDS_NUMERO i TDS_NUMERO j TDS_BOOL b TDS_ANGULO giro ) .ORDENES ( " + ordenes + " ) ]";
        return s.Load(nullptr, Nodo(texto.c_str()), 0);
    }
    void PonNumero(const char* nombre, int32_t v) {
        Variable* x = s.variables->GetValor(s.variables->FindIndice(nombre));
        ASSERT_TRUE(x && x->valor);
        static_cast<ValorNumero*>(x->valor.get())->valor = v;
    }
    // The variable must already be declared. A failed ASSERT leaves this helper but not the test
    // that called it, which goes on with the old value.
    void PonBool(const char* nombre, bool v) {
        Variable* x = s.variables->GetValor(s.variables->FindIndice(nombre));
        ASSERT_TRUE(x && x->valor);
        static_cast<ValorBool*>(x->valor.get())->valor = v ? 1 : 0;
    }
    // INT32_MIN marks a variable that is missing or has no value, so it cannot be mistaken for a
    // count of 0.
    int32_t Numero(const char* nombre) {
        const Variable* x = s.variables->GetValor(s.variables->FindIndice(nombre));
        return x && x->valor ? static_cast<const ValorNumero*>(x->valor.get())->valor : INT32_MIN;
    }

    Script s;
    std::string texto;
};

TEST_F(CompiladorScript, Cabecera) {
    ASSERT_EQ(s.Load(nullptr, Nodo("[ .ORDENES ( ! ESPERAR_TIEMPO 10 ) ]"), 3), 0);
    // Without .NOMBRE the script is named with a single space and is a full one. The reactivity
    // flags then take their default, 19.
    EXPECT_STREQ(s.nombre, " ");
    EXPECT_FALSE(s.simple);
    EXPECT_EQ(s.numero, 3);
    EXPECT_EQ(s.flagsReactividad, 19u);
    // One statement was written; the compiler adds the closing one at index 1.
    ASSERT_EQ(s.GetNumSentencias(), 2);
    EXPECT_EQ(s.GetInstruccion(0)->id, 35);
    EXPECT_TRUE(s.IsFin(1));
    EXPECT_TRUE(s.GetFlagsSentencia(0));

    ASSERT_EQ(
        s.Load(nullptr, Nodo("[ .NOMBRE RONDA .FLAGS_REACTIVIDAD ( REACTIVO_VER_ENEMIGOS ) .ORDENES ( ! FIN ) ]"), 0),
        0);
    EXPECT_STREQ(s.nombre, "RONDA");
    // A name makes the script simple, and a simple script has no variable table at all, so code
    // using variables has to allow for null.
    EXPECT_TRUE(s.simple);
    EXPECT_EQ(s.variables, nullptr);
    EXPECT_EQ(s.flagsReactividad, 17u);

    ASSERT_EQ(s.Load(nullptr,
                     Nodo("[ .NOMBRE R .SIMPLE 0 .PARAMETROS ( TDS_NUMERO p TDS_CADENA q ) .VARIABLES ( TDS_BOOL v ) "
                          ".ORDENES ( ) ]"),
                     0),
              0);
    // .SIMPLE 0 overrides the rule that a named script is simple.
    EXPECT_FALSE(s.simple);
    EXPECT_EQ(s.numParametros, 2);
    // The table holds the parameters first (0 and 1), then the built-in variables from Yo at 2 to
    // EtiqRecontinuar at 6, then the declared ones from 7. A change to the built-in set moves the
    // index of every declared variable.
    EXPECT_EQ(s.variables->FindIndice("Yo"), 2);
    EXPECT_EQ(s.variables->FindIndice("EtiqRecontinuar"), 6);
    EXPECT_EQ(s.variables->FindIndice("v"), 7);
    EXPECT_EQ(s.GetNumSentencias(), 1);

    // A type without a variable name and a script without .ORDENES both fail, and the failure
    // clears the loaded flag that the earlier good loads had set.
    EXPECT_NE(s.Load(nullptr, Nodo("[ .VARIABLES ( TDS_NUMERO ) .ORDENES ( ! FIN ) ]"), 0), 0);
    EXPECT_NE(s.Load(nullptr, Nodo("[ .NOMBRE X ]"), 0), 0);
    EXPECT_FALSE(s.cargado);
}

TEST_F(CompiladorScript, ErroresYAceptados) {
    struct Caso {
        const char* ordenes;
        int esperado;
    };
    // _ETIQUETA_NULA_ may be jumped to but not defined. IF takes a boolean, so an angle is
    // refused, and it must be closed, whereas a WHILE_DO may stay open. When IF carries a GOTO, a
    // statement between it and ELSE is an error; the same statement after ELSE is accepted. SETVAR
    // checks types: a number takes 5 but not an angle.
    const Caso casos[] = {
        {"! GOTO NINGUNA", 1},
        {"! GOTO _ETIQUETA_NULA_", 0},
        {"! : A ! : a", 1},
        {"! : _ETIQUETA_NULA_", 1},
        {"! GOTO fin_a ! : FIN_A", 0},
        {"! IF $giro ! ENDIF", 1},
        {"! IF $b ! ENDIF", 0},
        {"! IF $b", 1},
        {"! IF ( $i > 3 ) GOTO L NOELSE ! ESPERAR_INFINITO ! ELSE ! : L ! ENDIF", 1},
        {"! IF ( $i > 3 ) GOTO L NOELSE ! ELSE ! ESPERAR_INFINITO ! : L ! ENDIF", 0},
        {"! IF $b SALTA", 1},
        {"! ELSE", 1},
        {"! ENDIF", 1},
        {"! NEXT", 1},
        {"! FOR $i 1 HASTA 3 ! NEXT", 1},
        {"! WHILE_DO $b", 0},
        {"! DO ! WHILE ( $i < 3 )", 0},
        {"! WHILE $b", 1},
        {"! SETVAR $i", 1},
        {"! SETVAR $i 5", 0},
        {"! SETVAR $i $giro", 1},
        {"! ADDVAR $i 1 ! GLOGVAR $b hola", 0},
        {"! // uno dos tres cuatro cinco seis", 1},
        {"! NO_EXISTE", 1},
        {"! ! FIN", 1},
        {"! SALTO ! GOTO NINGUNA", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ordenes);
        // Compares success with failure and not the exact code, so Load may return any nonzero
        // value for an error.
        EXPECT_EQ(Completo(c.ordenes) != 0, c.esperado != 0);
    }
    // A simple script takes no statement of typed variants and no variables.
    EXPECT_NE(s.Load(nullptr, Nodo("[ .NOMBRE S .ORDENES ( ! SETVAR $i 5 ) ]"), 0), 0);
    EXPECT_NE(s.Load(nullptr, Nodo("[ .NOMBRE S .ORDENES ( ! ESPERAR_TIEMPO $i ) ]"), 0), 0);
}

TEST_F(CompiladorScript, ParaAnidadosHastaDiez) {
    // Builds n openings followed by n closings, which nests each loop inside the one before.
    auto anidados = [](int n) {
        std::string t;
        for (int k = 0; k < n; k++) t += "! FOR $i 1 TO 2 ";
        for (int k = 0; k < n; k++) t += "! NEXT ";
        return t;
    };
    EXPECT_EQ(Completo(anidados(10)), 0);
    EXPECT_NE(Completo(anidados(11)), 0);
}

TEST_F(CompiladorScript, ArgumentosPorDefecto) {
    ASSERT_EQ(Completo("! LANZAR_SCRIPT 0 1 Pepe ! IF $b"
                       " ! ENDIF"),
              0);
    // Argument 3 was left out of the text, yet it exists with a false boolean, so readers of the
    // statement need no special case for short ones.
    const Variable* mantener = s.GetVariable(0, 3, s.variables.get());
    ASSERT_TRUE(mantener && mantener->valor);
    EXPECT_EQ(mantener->valor->tipo, TDS_BOOL);
    EXPECT_FALSE(mantener->valor->EsCierto());
    // IF $b is stored with five arguments, the missing ones filled with words such as NOGOTO and
    // NOELSE. These are literals, which is why they can be read with no variable table.
    ASSERT_EQ(s.GetInstruccion(1)->numArgs, 5);
    char t[32] = {};
    s.GetVariable(1, 1, nullptr)->valor->ATexto(t, 32);
    EXPECT_STREQ(t, "NOGOTO");
    s.GetVariable(1, 3, nullptr)->valor->ATexto(t, 32);
    EXPECT_STREQ(t, "NOELSE");
}

TEST_F(CompiladorScript, BuclesAlCorrer) {
    ASSERT_EQ(Completo("! FOR $i 1 TO 3 ! SETVAR $j $i ! NEXT ! ESPERAR_INFINITO"), 0);
    Variables* v = s.variables.get();
    int32_t vueltas = 0;
    int32_t a = s.EjecutableDesde(0, v);
    // The walk itself starts and advances the counter: i is 1, 2 and 3 on the three arrivals at
    // statement 1, then NEXT lets the walk out to statement 3. The limit of 10 keeps a broken loop
    // from hanging the test.
    while (a == 1 && vueltas < 10) {
        vueltas++;
        EXPECT_EQ(Numero("i"), vueltas);
        a = s.SiguienteEjecutable(a, v);
    }
    EXPECT_EQ(vueltas, 3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(s.GetPrimerOperando(1), v->FindIndice("j"));

    // IF without GOTO skips its block when false; ELSE takes the other part.
    ASSERT_EQ(Completo("! IF $b ! SETVAR $i 1 ! ELSE ! SETVAR $i 2 ! ENDIF ! ESPERAR_INFINITO"), 0);
    // The pointer is taken again because loading replaced the table it referred to.
    v = s.variables.get();
    PonBool("b", true);
    EXPECT_EQ(s.EjecutableDesde(0, v), 1);
    // After the true branch the walk meets ELSE at 2 and must leap over the other branch to the
    // wait at 5.
    EXPECT_EQ(s.SiguienteEjecutable(1, v), 5);
    PonBool("b", false);
    EXPECT_EQ(s.EjecutableDesde(0, v), 3);
    EXPECT_EQ(s.SiguienteEjecutable(3, v), 5);

    // WHILE_DO / END_WHILE_DO and DO / WHILE.
    ASSERT_EQ(Completo("! WHILE_DO ( $i < 2 ) ! ADDVAR $i 1 ! END_WHILE_DO ! DO ! ADDVAR $j 1 ! WHILE ( $j < 3 ) "
                       "! ESPERAR_INFINITO"),
              0);
    v = s.variables.get();
    a = s.EjecutableDesde(0, v);
    // The test plays the interpreter and carries out each ADDVAR, since the walk only chooses
    // statements. It takes two steps for i (while i < 2) and three for j (until j reaches 3), then
    // stops at the wait at 6. The limit of 20 guards against a loop that never ends.
    for (int32_t pasos = 0; pasos < 20 && s.GetInstruccion(a)->id == SENT_ADDVAR; pasos++) {
        const int32_t var = s.GetPrimerOperando(a);
        v->Suma(var, *s.GetVariable(a, 1, v));
        a = s.SiguienteEjecutable(a, v);
    }
    EXPECT_EQ(a, 6);
    EXPECT_EQ(Numero("i"), 2);
    EXPECT_EQ(Numero("j"), 3);
}

TEST_F(CompiladorScript, SaltosSinDestinoYBuclesSinAccion) {
    // A WHILE_DO without its end continues at statement 0 when false.
    ASSERT_EQ(Completo("! ESPERAR_INFINITO ! WHILE_DO $b ! ESPERAR_TIEMPO 1"), 0);
    PonBool("b", false);
    EXPECT_EQ(s.EjecutableDesde(1, s.variables.get()), 0);
    ASSERT_EQ(Completo("! ESPERAR_INFINITO ! GOTO _ETIQUETA_NULA_"), 0);
    // The null label has no statement of its own, and a jump to it goes on at statement 0, where
    // the wait is.
    EXPECT_EQ(s.EjecutableDesde(1, s.variables.get()), 0);
    // Control statements only: the walk gives up and the script ends.
    ASSERT_EQ(Completo("! : A ! // vuelta ! GOTO A"), 0);
    // Unlike the group program, which answers -1, the script walk gives the index of the closing
    // statement: 3, after the label, the remark and the GOTO.
    EXPECT_EQ(s.EjecutableDesde(0, s.variables.get()), 3);
    EXPECT_TRUE(s.IsFin(3));
    // The label's own statement is returned, found without regard to case; an unknown label gives
    // -1.
    EXPECT_EQ(s.FindEtiqueta("a"), 0);
    EXPECT_EQ(s.FindEtiqueta("B"), -1);
}

} // namespace
