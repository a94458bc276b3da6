// Group programs: compiling the commands, labels, the walk over instant commands and the stack.
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Scripts/Script.h"
#include "Juego/Scripts/ProgramaGrupo.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compiles group programs from text and steps through them without running a game. Carga wraps a
// list of commands in the node that Load expects, and the tests then ask the program where Avanza
// stops: it passes over labels, jumps and viewer commands and returns the index of a command that
// waits or ends. The group owns one script and two configurable flags, because the compiler checks
// script and flag names against it. A test may load several times into the same program, each load
// replacing the one before.
class ProgramaGrupoScript : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        grupo.nombre = "PATRULLA";
        grupo.flagsConfigurables = {"ALERTA", "CALMA"};
        auto s = std::make_unique<Script>();
        std::snprintf(s->nombre, sizeof s->nombre, "VIGILAR");
        grupo.AddScript(std::move(s));
    }
    // Returns what Load returns, 0 on success. The shot counter is added to each program so that a
    // field outside the command list is read too.
    int Carga(const std::string& ordenes) {
        texto = "[ .ORDENES ( " + ordenes + " ) .CONTADOR_DISPAROS_MATA 4 ]";
        return programa.Load(&grupo, Nodo(texto.c_str()));
    }

    GrupoScript grupo;
    ProgramaGrupo programa;
    std::string texto;
};

// Writes down each viewer call as a line of text, so a test can compare the calls, their arguments
// and their order in one go.
struct VisoresAnotados : VisoresGrupo {
    void SetVisorPrincipal(int32_t v) override { log.push_back("principal " + std::to_string(v)); }
    void SetZoom(int32_t v, float z) override { log.push_back("zoom " + std::to_string(v) + " " + std::to_string(z)); }
    void VisorPrincipalSiguiente() override { log.push_back("siguiente"); }
    void SetLayout(int32_t f) override { log.push_back("layout " + std::to_string(f)); }
    std::vector<std::string> log;
};

TEST_F(ProgramaGrupoScript, BucleConEspera) {
    ASSERT_EQ(Carga("! : INICIO ! ESPERAR_TIEMPO 25 ! GOTO INICIO"), 0);
    EXPECT_TRUE(programa.cargado);
    EXPECT_EQ(programa.contadorDisparosMata, 4);
    // Three commands were written and four are stored: label 0, wait 1, GOTO 2 and an end command
    // added at 3.
    ASSERT_EQ(programa.GetNumOrdenes(), 4);
    EXPECT_EQ(programa.GetTipo(3), CG_FIN);
    EXPECT_EQ(programa.Avanza(0), 1);
    EXPECT_EQ(programa.GetTicks(1), 25);
    EXPECT_TRUE(programa.EsEspera(1));
    // Going on from the wait reaches the GOTO at 2, which leads back to the same wait.
    EXPECT_EQ(programa.Siguiente(1), 1);
    // A jump is resolved to the command after its label: INICIO is command 0, so the target is 1.
    EXPECT_EQ(programa.GetDestino(2), 1);
    // Index 4 is one past the last command and gives -1 instead of reading outside the list.
    EXPECT_EQ(programa.GetTipo(4), -1);
}

TEST_F(ProgramaGrupoScript, SubrutinasYRetornoSinPila) {
    ASSERT_EQ(Carga("! GOSUB SUB ! ESPERAR_TIEMPO 5 ! FIN ! : SUB ! RETURN"), 0);
    // GOSUB at 0 goes to the RETURN at 4, which pops the return point and arrives at the wait at
    // 1. The depth is back at 0 because the push and the pop balance.
    EXPECT_EQ(programa.Avanza(0), 1);
    EXPECT_EQ(programa.profundidad, 0);
    // A RETURN with nothing pushed ends the program instead of starting it again.
    EXPECT_EQ(programa.Avanza(4), programa.GetNumOrdenes() - 1);

    // ON_GOSUB: the group gives the return point, here a wait, which is resumed itself.
    ASSERT_EQ(Carga("! ON_GOSUB SUB ! ESPERAR_INFINITO ! : SUB ! RETURN"), 0);
    // The second argument is the return point to push. The call returns 3, the command after label
    // SUB at 2, and the RETURN there brings the walk back to 1.
    const int32_t destino = programa.ActivaOn(0, 1);
    EXPECT_EQ(destino, 3);
    EXPECT_EQ(programa.Avanza(destino), 1);
    // Command 1 is a wait and not an ON_ command, so there is nothing to activate and the answer
    // is -1.
    EXPECT_EQ(programa.ActivaOn(1, 0), -1);
}

TEST_F(ProgramaGrupoScript, PilaDeDiez) {
    // Twelve pushes of 0 to 11 go into ten places. The last two are dropped rather than
    // overwriting older entries, so the top is 9.
    for (int32_t i = 0; i < 12; i++) programa.Push(i);
    EXPECT_EQ(programa.profundidad, ProgramaGrupo::kMaxPila);
    EXPECT_EQ(programa.Pop(), 9);
    while (programa.profundidad > 0) programa.Pop();
    // Popping an empty stack gives 0 and leaves the depth at 0. That 0 looks like a real command
    // index, so check the depth before using it as a return point.
    EXPECT_EQ(programa.Pop(), 0);
    EXPECT_EQ(programa.profundidad, 0);
}

TEST_F(ProgramaGrupoScript, ErroresDeCompilacion) {
    struct Caso {
        const char* ordenes;
        int esperado;
    };
    // Labels are compared without regard to case, both for duplicates and for jumps, and a jump
    // may come before its label. Text ahead of the first ! is ignored, but an empty command
    // between two ! is an error. Scripts and flags must be known by name, and a condition must be
    // complete: EVENTO with no event fails.
    const Caso casos[] = {
        {"! ESPERAR_TIEMPO", 1},
        {"! : FIN_A ! ESPERAR_INFINITO ! : fin_a", 1},
        {"! : FIN_A ! ESPERAR_INFINITO ! GOTO fin_a", 0},
        {"! GOTO NINGUNA", 1},
        {"! SALTAR X", 1},
        {"! ! FIN", 1},
        {"ignorado ! FIN", 0},
        {"! LANZAR_SCRIPT VIGILAR", 0},
        {"! LANZAR_SCRIPT CORRER", 1},
        {"! SET_ZOOM_VISOR 1", 1},
        {"! ACTIVA_FLAGS ( ALERTA TODOS_MIEMBROS_MUERTOS )", 0},
        {"! DESACTIVA_FLAGS ( RARA )", 1},
        {"! GOTO X ( EVENTO ) ! : X", 1},
        {"! // nada que decir ! RETURN ! BREAKPOINT", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ordenes);
        EXPECT_EQ(Carga(c.ordenes), c.esperado);
        // The same program is reused for each case, so a failed load also has to clear the flag
        // that an earlier good load had set.
        EXPECT_EQ(programa.cargado, c.esperado == 0 ? 1 : 0);
    }
    EXPECT_EQ(programa.Load(&grupo, Nodo("[ .OTRA ( ! FIN ) ]")), 1);
}

TEST_F(ProgramaGrupoScript, ValoresDeLosComandos) {
    ASSERT_EQ(Carga("! LANZAR_EVENTO ABCDE ! ACTIVA_FLAGS ( CALMA ) ! GLOG hola ! LANZAR_SCRIPT vigilar "
                    "( CUALQUIERA CANT 1 ) [ .EJECUTAR_SCRIPT_A_TODA_COSTA 1 ] ! ESPERAR_CONDICION ( EVENTO XY )"),
              0);
    // An event name is packed into 32 bits, first letter in the highest byte, and only four
    // letters fit: ABCDE becomes 0x41424344 and the E is lost. A shorter name is filled with zeros
    // below, so XY becomes 0x58590000.
    EXPECT_EQ(programa.GetEvento(0), 0x41424344u);
    EXPECT_EQ(programa.GetFlags(1), grupo.GetMascaraFlag("CALMA"));
    EXPECT_STREQ(programa.GetTexto(2), "hola");
    EXPECT_EQ(programa.GetScript(3), 0);
    // This option was given in the block after the condition; the one checked next was left out
    // and reads as false.
    EXPECT_TRUE(programa.GetATodaCosta(3));
    EXPECT_FALSE(programa.GetUsarCriselbiScriptSino(3));
    ASSERT_NE(programa.GetCondicion(4), nullptr);
    EXPECT_EQ(programa.GetCondicion(4)->GetValor(), 0x58590000u);
    // Asking a command for something its kind does not carry is allowed: the condition is null and
    // the text is empty.
    EXPECT_EQ(programa.GetCondicion(0), nullptr);
    EXPECT_STREQ(programa.GetTexto(0), "");
}

TEST_F(ProgramaGrupoScript, SaltoCondicionado) {
    ASSERT_EQ(Carga("! GOTO X ( EVENTO ABCD ) ! ESPERAR_INFINITO ! : X ! ESPERAR_TIEMPO 1"), 0);
    EXPECT_EQ(programa.Avanza(0), 1);
    auto& salto = static_cast<ComandoSaltoGrupo&>(*programa.ordenes[0]);
    ASSERT_NE(salto.condicion, nullptr);
    // Marks the event as having happened by hand. Until then the conditional GOTO lets the walk
    // fall through to the wait at 1; afterwards it jumps past label X at 2 and stops at 3.
    static_cast<CondicionGrupoEvento&>(*salto.condicion).ocurrido = 1;
    EXPECT_EQ(programa.Avanza(0), 3);
}

TEST_F(ProgramaGrupoScript, BucleSinEsperaTermina) {
    ASSERT_EQ(Carga("! : A ! // vuelta ! GOTO A"), 0);
    // A loop made of instant commands alone would never reach a wait, so the walk gives up with -1
    // instead of hanging. Callers must expect that value before using it as an index.
    EXPECT_EQ(programa.Avanza(0), -1);
}

TEST_F(ProgramaGrupoScript, ComandosDeVisor) {
    VisoresAnotados visores;
    SetVisoresGrupo(&visores);
    ASSERT_EQ(Carga("! SET_NEXT_CAMARA_VISOR 3 ! SET_ZOOM_VISOR 2 1.5 ! SET_FORMATO_VISORES 1 ! ESPERAR_INFINITO"), 0);
    // One call runs the three viewer commands and stops at the wait at index 3, so viewer commands
    // take effect during the walk itself.
    EXPECT_EQ(programa.Avanza(0), 3);
    // The registered viewers are a local object, so the global pointer has to be cleared before
    // the test returns.
    SetVisoresGrupo(nullptr);
    const std::vector<std::string> esperado = {"siguiente", "principal 2", "zoom 2 1.500000", "layout 1"};
    EXPECT_EQ(visores.log, esperado);
}

// The creature a viewer is hooked on is found by name: after a load replaced the world the
// program was read in, the command follows the loaded creature of that name, not the one gone.
TEST_F(ProgramaGrupoScript, EnganchaVisorSigueAlBichoDelMundoCargado) {
    struct Sigue : VisoresGrupo {
        void SetCamaraSigueBicho(int32_t v, Bicho* b) override {
            visor = v;
            bicho = b;
        }
        int32_t visor = -1;
        Bicho* bicho = nullptr;
    } visores;
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    // Two creatures with the same name, so comparing pointers tells whether the command follows
    // the name or the object it first found.
    Bicho leido{"SOLDADO2"}, cargado{"SOLDADO2"};
    RegistraBichos(mundo, {&leido});
    // The name is checked when the program is loaded, so a creature missing from the world fails
    // the load.
    EXPECT_NE(Carga("! ENGANCHA_VISOR_EN_BICHO 1 NADIE ! FIN"), 0);
    ASSERT_EQ(Carga("! ENGANCHA_VISOR_EN_BICHO 1 SOLDADO2 ! ESPERAR_INFINITO"), 0);
    VaciaBichos(mundo);
    RegistraBichos(mundo, {&cargado});
    // Resuelve looks the name up again after the world's creatures have changed; a program kept
    // across a world load needs this call before it is walked.
    ASSERT_EQ(programa.Resuelve(), 0);
    SetVisoresGrupo(&visores);
    EXPECT_EQ(programa.Avanza(0), 1);
    EXPECT_EQ(visores.visor, 1);
    EXPECT_EQ(visores.bicho, &cargado);
    // Gone from the loaded world, it leaves no creature to follow.
    VaciaBichos(mundo);
    ASSERT_EQ(programa.Resuelve(), 0);
    // A non-null pointer is put here first, so the null found below proves that the command ran
    // and passed no creature.
    visores.bicho = &leido;
    programa.Avanza(0);
    EXPECT_EQ(visores.bicho, nullptr);
    SetVisoresGrupo(nullptr);
    g_Mundo = anterior;
}

} // namespace

// A statement of a member script or a command of the group's own program that names no known kind
// fails the group's load, and the line says which word it was.
TEST_F(ProgramaGrupoScript, UnaOrdenDeTipoDesconocidoFallaElGrupoYSeNombra) {
    struct Caso {
        const char* scripts;
        const char* programa;
        const char* linea;
    };
    // Statements and commands are counted from 0 in the message, so the second one is number 1. An
    // empty line means that the group must load and print nothing.
    const Caso casos[] = {
        {"( [ .NOMBRE RONDA .ORDENES ( ! ESPERAR_TIEMPO 5 ! MARCHA_ATRAS 3 ) ] )", "( ! ESPERAR_INFINITO )",
         "script RONDA of group GUARDIA, statement 1: unknown keyword MARCHA_ATRAS\n"},
        {"( [ .NOMBRE RONDA .ORDENES ( ! FIN ) ] )", "( ! LANZAR_SCRIPT RONDA ! REZAR )",
         "group GUARDIA, command 1: unknown command REZAR\n"},
        {"( [ .NOMBRE RONDA .ORDENES ( ! FIN ) ] )", "( ! LANZAR_SCRIPT RONDA ! ESPERAR_INFINITO )", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.programa);
        const std::string grupoTexto = std::string("[ .NOMBRE GUARDIA .SCRIPTS ") + c.scripts +
                                       " .SCRIPT_DE_GRUPO [ .ORDENES " + c.programa + " ] ]";
        NodoMsb* n = Nodo(grupoTexto.c_str());
        ASSERT_TRUE(n);
        GrupoScript g;
        // Load succeeds even for the bad cases; unknown words come to light in Init_ScriptDeGrupo,
        // which compiles the member scripts as well as the group's program. That is why stderr is
        // captured around that call alone.
        ASSERT_EQ(g.Load(n, 0, nullptr), 0);
        testing::internal::CaptureStderr();
        const int r = g.Init_ScriptDeGrupo(n, false);
        const std::string salida = testing::internal::GetCapturedStderr();
        const bool falla = c.linea[0] != 0;
        EXPECT_EQ(r != 0, falla);
        EXPECT_EQ(g.fallido, falla ? 1 : 0);
        EXPECT_EQ(g.valido, falla ? 0 : 1);
        EXPECT_EQ(salida, c.linea);
    }
}
