// Script groups: loading, the program's waits and launches, handlers, public flags and requests.
#include "Juego/Mision/GrupoScript.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/RefMiembro.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/EventosMision.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The four letters A, B, C and D as ASCII bytes, the first in the highest byte, so the word ABCD
// in an order text and this number mean the same event.
constexpr uint32_t kABCD = 0x41424344u;

// A member that starts whatever it is given and records it.
class MiembroGrupo : public Bicho {
public:
    explicit MiembroGrupo(const char* token) : Bicho(token) {}
    // What p holds depends on the event. For the state question it is the address of a pointer,
    // which is set to this member's own estado; for a launch it is a PeticionScript, read for the
    // program and value and written with the answer.
    void NotifyEvento(int32_t evento, intptr_t p) override {
        if (evento == ListaMiembros::kEventoEstadoScript) *reinterpret_cast<ResultadoScript**>(p) = &estado;
        if (evento == GrupoScript::kEventoLanzaScript) {
            auto* r = reinterpret_cast<PeticionScript*>(p);
            lanzados.push_back(r->programa);
            comandos.push_back(r->valor);
            // The answer to the caller. A refused launch is still recorded in lanzados and
            // comandos, so a test can tell "asked and refused" from "not asked".
            r->iniciada = rechaza ? 0 : 1;
            estado.programaActual = r->programa;
            // Runs while the launch is still being delivered, which lets a test call back into the
            // group in the middle of its own work.
            if (alLanzar) alLanzar();
        }
        if (evento == GrupoScript::kEventoParaScript) {
            paradas++;
            // A stop moves the program from current to previous, so the member then reports that
            // nothing is running.
            estado.programaAnterior = estado.programaActual;
            estado.programaActual = nullptr;
        }
    }
    ResultadoScript estado;
    std::vector<Script*> lanzados;
    std::vector<int32_t> comandos;
    int32_t paradas = 0;
    // Takes no launch.
    bool rechaza = false;
    std::function<void()> alLanzar;
};

// Puts one group, GUARDIA, and one registered soldier into a world of its own. The global g_Mundo
// points to that world for the length of a test and gets its former value back afterwards.
class GruposScript : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        // The manager receives the address of a fixture member, not of a heap object.
        mundo.gestoresMapa->gruposScript->grupos.push_back(&grupo);
        mundo.mision = &mision;
        ASSERT_EQ(mision.Load(nullptr), 0);
        RegistraBichos(mundo, {&soldado});
    }
    // mundo is declared before mision and soldado and so is destroyed after them. Its creature
    // list and pointers are emptied here so that it isn't left pointing at destroyed members.
    void TearDown() override {
        VaciaBichos(mundo);
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Builds a group with one configurable flag, ALERTA, and one script, RONDA, which is therefore
    // script 0. Each command in ordenes starts with "!"; extra goes in before .SCRIPTS, and an
    // empty miembros leaves out the member list.
    std::string Texto(const std::string& ordenes, const std::string& extra = "",
                      const std::string& miembros = ".MIEMBROS ( SOLDADO )") {
        return "[ .NOMBRE GUARDIA .FLAGS_CONFIGURABLES_EP ( ALERTA ) " + miembros + " " + extra +
               " .SCRIPTS ( [ .NOMBRE RONDA .ORDENES ( ! ESPERAR_INFINITO ) ] ) .SCRIPT_DE_GRUPO [ .ORDENES ( " +
               ordenes + " ) ] ]";
    }
    // 0 when the header, the body and the names all hold.
    int Carga(const std::string& texto, GrupoScript& g) {
        const NodoMsb* n = Nodo(texto.c_str());
        // Each step runs only if the one before returned 0, so the result is that of the first
        // step to fail.
        int r = g.Load(n, 0);
        if (r == 0) r = g.Init_ScriptDeGrupo(n, false);
        if (r == 0) r = g.InitScripts();
        return r;
    }
    void Carga(const std::string& ordenes, const std::string& extra = "") {
        // A fatal assertion in a helper leaves only the helper. After a failed load the test body
        // would still go on.
        ASSERT_EQ(Carga(Texto(ordenes, extra), grupo), 0);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    EventosMision registro;
    MiembroGrupo soldado{"SOLDADO"};
    GrupoScript grupo;
};

// The end of a wait uses up a tick of its own. With a wait of 3 started at t, esperando clears at
// t + 3 but the next command, the event, runs only at t + 4.
TEST_F(GruposScript, EsperarTiempoTerminaTresTicksDespues) {
    Carga("! ESPERAR_TIEMPO 3 ! LANZAR_EVENTO ABCD ! ESPERAR_INFINITO");
    grupo.Update(); // tick t: the wait starts
    EXPECT_TRUE(grupo.esperando);
    grupo.Update();
    grupo.Update();
    EXPECT_TRUE(grupo.esperando);
    grupo.Update(); // t + 3
    EXPECT_FALSE(grupo.esperando);
    EXPECT_TRUE(registro.eventos.empty());
    grupo.Update(); // t + 4
    EXPECT_EQ(registro.eventos, std::vector<uint32_t>{kABCD});
    EXPECT_EQ(grupo.tipoEspera, 1);
}

TEST_F(GruposScript, LanzarScriptYFinLanzaUnaVez) {
    Carga("! LANZAR_SCRIPT RONDA ! FIN");
    // Five updates, one launch: after FIN the program neither starts over nor repeats its last
    // command.
    for (int i = 0; i < 5; i++) grupo.Update();
    ASSERT_EQ(soldado.lanzados.size(), 1u);
    EXPECT_EQ(soldado.lanzados[0], grupo.GetScript(0));
    // A launch from the group's program carries the value 0, while one served from a request that
    // sets no value carries -1.
    EXPECT_EQ(soldado.comandos[0], 0);
    EXPECT_TRUE(grupo.terminado);
}

// A creature a launched script makes act is marked for good (the soldiers then fight him without a
// warning); one that does not take the launch, or a reference to nobody, marks nothing.
TEST_F(GruposScript, QuienActuaPorUnScriptQuedaMarcado) {
    Carga("! ESPERAR_INFINITO");
    RefMiembro ref;
    ref.clase = 0;
    ref.bicho = &soldado;
    // Apart from iniciada, the member reacts the same way in both launches, so that answer alone
    // decides the return value and the mark.
    soldado.rechaza = true;
    EXPECT_FALSE(grupo.LanzaScriptEnMiembro(0, ref, -1, 0, nullptr));
    EXPECT_EQ(soldado.actuoScript, 0);
    soldado.rechaza = false;
    EXPECT_TRUE(grupo.LanzaScriptEnMiembro(0, ref, -1, 0, nullptr));
    EXPECT_EQ(soldado.actuoScript, 1);
    RefMiembro nadie;
    EXPECT_FALSE(grupo.LanzaScriptEnMiembro(0, nadie, -1, 0, nullptr));
}

TEST_F(GruposScript, FinalizarScriptParaALosElegidos) {
    Carga("! LANZAR_SCRIPT RONDA ! FINALIZAR_SCRIPT ( CUALQUIERA CANT TODOS ) ! ESPERAR_INFINITO");
    grupo.Update();
    EXPECT_EQ(soldado.paradas, 1);
    // The stop clears the program in the soldier's own state, but the group's entry for him still
    // names the last script it launched.
    EXPECT_EQ(grupo.miembros.GetEntrada(0)->refScript.programaActual, grupo.GetScript(0));
}

// Commands count from 0: ON_GOSUB is 0 and the wait is 1. The update after the event only takes
// the jump, which removes the handler and ends the wait; the one after that runs ACTIVA_FLAGS and
// RETURN and is waiting again at command 1.
TEST_F(GruposScript, UnOnGosubDuranteUnaEsperaSaltaAlTickSiguiente) {
    Carga("! ON_GOSUB SUB ( EVENTO ABCD ) ! ESPERAR_INFINITO ! : SUB ! ACTIVA_FLAGS ( ALERTA ) ! RETURN");
    grupo.Update();
    EXPECT_EQ(grupo.numManejadores, 1);
    grupo.Update();
    EXPECT_EQ(grupo.numManejadores, 1) << "no event, no jump";
    grupo.OnEvento(kABCD);
    grupo.Update();
    EXPECT_EQ(grupo.numManejadores, 0) << "a handler fires once";
    EXPECT_FALSE(grupo.esperando);
    EXPECT_EQ(grupo.flagsEstado, 0u);
    grupo.Update();
    EXPECT_EQ(grupo.flagsEstado, grupo.GetMascaraFlag("ALERTA"));
    EXPECT_TRUE(grupo.esperando) << "RETURN goes back to the wait";
    EXPECT_EQ(grupo.comandoActual, 1);
}

TEST_F(GruposScript, LosEventosDeLaMisionLleganAlGrupo) {
    Carga("! ON_GOTO X ( EVENTO ABCD ) ! ESPERAR_INFINITO ! : X ! ACTIVA_FLAGS ( ALERTA ) ! FIN");
    grupo.RegistraEventos();
    // Registers a second time on purpose: a repeated call must leave the group a working receiver.
    grupo.RegistraEventos();
    EXPECT_TRUE(mision.IsReceptorEventoGrupo(int32_t(kABCD), &grupo));
    grupo.Update();
    // Goes through the mission instead of calling OnEvento, so it depends on the registration
    // above. Of the two updates that follow, the first takes the jump and the second sets the flag
    // and reaches FIN.
    mision.LanzaEvento(int32_t(kABCD));
    grupo.Update();
    grupo.Update();
    EXPECT_EQ(grupo.flagsEstado, grupo.GetMascaraFlag("ALERTA"));
    EXPECT_TRUE(grupo.terminado);
}

TEST_F(GruposScript, UnProgramaQueNuncaEsperaFalla) {
    Carga("! : A ! LANZAR_EVENTO ABCD ! GOTO A");
    testing::internal::CaptureStderr();
    grupo.Update();
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("GUARDIA"), std::string::npos) << error;
    EXPECT_TRUE(grupo.fallido);
    // The loop is cut off inside a single Update. One event per allowed step means that a whole
    // pass through label, event and GOTO uses up one step.
    EXPECT_EQ(registro.eventos.size(), size_t(ProgramaGrupo::kMaxPasosInstantaneos));
}

TEST_F(GruposScript, EliminaOnQuitaElManejadorSinSaltar) {
    // The handler is removed by its label, written here as "sub" against SUB, so the match ignores
    // case.
    Carga("! ON_GOTO SUB ( EVENTO ABCD ) ! ELIMINA_ON_GOTOGOSUB sub ! ESPERAR_INFINITO ! : SUB "
          "! ACTIVA_FLAGS ( ALERTA ) ! FIN");
    grupo.Update();
    EXPECT_EQ(grupo.numManejadores, 0);
    grupo.OnEvento(kABCD);
    // Two updates would be enough for a jump and its flag, so a flag still at 0 shows that no
    // handler was left. The program stays at command 2, the wait.
    grupo.Update();
    grupo.Update();
    EXPECT_EQ(grupo.flagsEstado, 0u);
    EXPECT_EQ(grupo.comandoActual, 2);
}

TEST_F(GruposScript, UnUndecimoManejadorSeRechaza) {
    std::string ordenes;
    // The label X comes after the commands that name it, so a handler may refer forward.
    for (int i = 0; i < 11; i++) ordenes += "! ON_GOTO X ( EVENTO ABCD ) ";
    Carga(ordenes + "! ESPERAR_INFINITO ! : X ! FIN");
    testing::internal::CaptureStderr();
    grupo.Update();
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("GUARDIA"), std::string::npos) << error;
    EXPECT_EQ(grupo.numManejadores, GrupoScript::kMaxManejadores);
    grupo.OnEvento(kABCD);
    grupo.Update();
    // All the handlers kept wait for ABCD, and one event with one update empties the table.
    EXPECT_EQ(grupo.numManejadores, 0);
}

TEST_F(GruposScript, TodosMiembrosMuertosSigueALosMiembros) {
    Carga("! ESPERAR_INFINITO", ".FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )");
    grupo.Update();
    EXPECT_EQ(grupo.flagsEstado & TODOS_MIEMBROS_MUERTOS, 0u);
    soldado.flagsEstado |= RefMiembro::kMuerto;
    grupo.Update();
    EXPECT_EQ(grupo.flagsEstado & TODOS_MIEMBROS_MUERTOS, TODOS_MIEMBROS_MUERTOS);
    // Taking the dead bit away again shows that the flag is worked out anew in an update and
    // doesn't stick once set.
    soldado.flagsEstado &= ~RefMiembro::kMuerto;
    grupo.Update();
    EXPECT_EQ(grupo.flagsEstado & TODOS_MIEMBROS_MUERTOS, 0u);

    GrupoScript vacio;
    ASSERT_EQ(Carga(Texto("! ESPERAR_INFINITO", ".FLAGS_ESTADO_PUBLICO ( TODOS_MIEMBROS_MUERTOS )", ""), vacio), 0);
    vacio.Update();
    EXPECT_EQ(vacio.flagsEstado & TODOS_MIEMBROS_MUERTOS, TODOS_MIEMBROS_MUERTOS)
        << "an empty list counts as all inactive";
}

TEST_F(GruposScript, PeticionesServidasYRechazadas) {
    Carga("! ESPERAR_INFINITO");
    PeticionGrupo p;
    p.numScript = 0;
    p.miembro.SetCriatura(&soldado);
    grupo.AddPeticion(p);
    // A request queued while the requests are served is dropped.
    soldado.alLanzar = [&] { grupo.AddPeticion(p); };
    grupo.Update();
    ASSERT_EQ(soldado.lanzados.size(), 1u);
    // p sets no value of its own, and the member receives -1.
    EXPECT_EQ(soldado.comandos[0], -1);
    EXPECT_TRUE(grupo.peticiones.empty());
    grupo.Update();
    EXPECT_EQ(soldado.lanzados.size(), 1u);

    // Set by hand to reach the refusal without a bad load. The request is turned away on being
    // added, before any Update.
    grupo.fallido = 1;
    grupo.AddPeticion(p);
    EXPECT_TRUE(grupo.peticiones.empty()) << "a failed group refuses launches";
}

TEST_F(GruposScript, FallosDeCarga) {
    std::string diecinueve, veinte;
    // F0 to F18 make nineteen names and F19 the twentieth: the first list still loads and the
    // second doesn't.
    for (int i = 0; i < 19; i++) diecinueve += " F" + std::to_string(i);
    veinte = diecinueve + " F19";
    struct Caso {
        std::string texto;
        int esperado;
    };
    // The failing rows are, in order: no group name, twenty flags, no group program, a
    // configurable flag listed as a public one, an unknown command in a member script, and a GOTO
    // to a missing label.
    const Caso casos[] = {
        {Texto("! FIN"), 0},
        {"[ .SCRIPT_DE_GRUPO [ .ORDENES ( ! FIN ) ] ]", 1},
        {"[ .NOMBRE G .FLAGS_CONFIGURABLES_EP (" + diecinueve + " ) .SCRIPT_DE_GRUPO [ .ORDENES ( ! FIN ) ] ]", 0},
        {"[ .NOMBRE G .FLAGS_CONFIGURABLES_EP (" + veinte + " ) .SCRIPT_DE_GRUPO [ .ORDENES ( ! FIN ) ] ]", 1},
        {"[ .NOMBRE G ]", 1},
        {Texto("! FIN", ".FLAGS_ESTADO_PUBLICO ( ALERTA )"), 1},
        {"[ .NOMBRE G .SCRIPTS ( [ .NOMBRE R .ORDENES ( ! NO_EXISTE ) ] ) .SCRIPT_DE_GRUPO [ .ORDENES ( ! FIN ) ] ]",
         1},
        {"[ .NOMBRE G .SCRIPT_DE_GRUPO [ .ORDENES ( ! GOTO NINGUNA ) ] ]", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        GrupoScript g;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Carga(c.texto, g), c.esperado);
        // The text is thrown away, but the capture must be closed before the next row opens
        // another.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(g.fallido, c.esperado);
        if (c.esperado) {
            g.Update();
            EXPECT_FALSE(g.iniciado) << "a failed group does nothing";
        }
    }
}

} // namespace
