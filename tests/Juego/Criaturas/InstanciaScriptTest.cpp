// Script instances: starting, nesting, resuming, continuation points, flags and the saved form.
#include "Juego/Criaturas/InstanciaScript.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Criaturas/LecturaScript.h"
#include "comun/EventosMision.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/StreamGrabacionEscritura.h"

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The codes GetCodigo gives for the statement an instance stands on. They are repeated here as
// plain numbers, so renumbering the statements makes these tests fail.
enum : int32_t {
    kEsperarTiempo = 35,
    kEsperarInfinito = 36,
    kIrAPosP = 38,
    kSetAngulo = 41,
    kFin = 12,
};

// Gives null for a missing table, a name that is not found, a variable without a value and a value
// of another type; the dynamic_cast makes the last check, so a test can tell a wrong type from a
// wrong content.
template <class T> T* ValorEn(Variables* v, const char* nombre) {
    Variable* x = v ? v->GetValor(v->FindIndice(nombre)) : nullptr;
    return x && x->valor ? dynamic_cast<T*>(x->valor.get()) : nullptr;
}

// INT32_MIN stands for no such number, which keeps a missing variable apart from one that holds 0,
// a value some tests expect.
int32_t NumeroEn(Variables* v, const char* nombre) {
    const ValorNumero* n = ValorEn<ValorNumero>(v, nombre);
    return n ? n->valor : INT32_MIN;
}

class PruebaInstancia : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        // The manager's list takes a plain pointer; the group itself remains a member of the
        // fixture and outlives the manager, which TearDown deletes.
        mundo.gestoresMapa->gruposScript->grupos.push_back(&grupo);
        mundo.gestorNombres = &nombres;
        mundo.mision = &mision;
        ASSERT_EQ(mision.Load(nullptr), 0);
        nombres.Add(&puesto);
        nombres.Add(&torre);
        grupo.nombre = "PATRULLA";
        // Configurable flags take bits from 12 upwards in list order: ALARMA is 1 << 12 and HUIDA
        // 1 << 13. Changing this order changes the masks the tests expect.
        grupo.flagsConfigurables = {"ALARMA", "HUIDA"};
        // This table becomes the parent of each instance's own table, so scripts reach Alerta
        // without declaring it.
        ASSERT_EQ(grupo.variables.DeclaraTexto("( TDS_NUMERO Alerta )"), 0);
        is.Recrea();
    }
    // The world's pointers to fixture members are cleared and g_Mundo put back before those
    // members are destroyed.
    void TearDown() override {
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.gestorNombres = nullptr;
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Compiles a script of the group; cabecera goes before ORDENES.
    Script* Programa(const std::string& nombre, const std::string& ordenes, bool simple = true,
                     const std::string& cabecera = "") {
        // With simple left true no .SIMPLE is written and the loader's default holds.
        // Programa("A", "! ESPERAR_INFINITO") gives [ .NOMBRE A .ORDENES ( ! ESPERAR_INFINITO ) ].
        // The tests that look at variables or continuation points pass false.
        const std::string texto =
            "[ .NOMBRE " + nombre + (simple ? "" : " .SIMPLE 0") + " " + cabecera + " .ORDENES ( " + ordenes + " ) ]";
        Script* s = grupo.CargaScript(Nodo(texto.c_str()));
        // An EXPECT and not an ASSERT, because gtest's fatal checks cannot be used in a function
        // that returns a value.
        EXPECT_NE(s, nullptr) << texto;
        return s;
    }
    ResultadoScript Lanza(Script* s, int32_t valor, bool mantener = false) {
        PeticionScript p;
        p.programa = s;
        // The caller's own number for this launch; it comes back in the result as valorActual, and
        // as valorAnterior once the script is replaced or stopped.
        p.valor = valor;
        p.mantenerAnterior = mantener ? 1 : 0;
        ResultadoScript r;
        // Start also runs the immediate statements, so on return the instance already stands on
        // its first action, or has ended if there is none.
        is.Start(p, &r);
        EXPECT_EQ(p.iniciada, 1);
        return r;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorNombres nombres;
    Mision mision;
    EventosMision registro;
    EntradaNombre puesto{"PUESTO"};
    EntradaNombre torre{"TORRE"};
    GrupoScript grupo;
    InstanciaScript is;
};

TEST_F(PruebaInstancia, ArrancarSinMantenerInformaDelAnterior) {
    Script* a = Programa("A", "! ESPERAR_INFINITO");
    Script* b = Programa("B", "! ESPERAR_TIEMPO 5");

    ResultadoScript r = Lanza(a, 7);
    EXPECT_EQ(r.programaActual, a);
    // With nothing running before, the previous program is null and its number -1.
    EXPECT_EQ(r.programaAnterior, nullptr);
    EXPECT_EQ(r.valorActual, 7);
    EXPECT_EQ(r.valorAnterior, -1);
    EXPECT_EQ(is.GetCodigo(), kEsperarInfinito);

    // Without mantenerAnterior b takes the place of a: a is reported as the previous one with its
    // number 7, and no frame is kept to return to.
    r = Lanza(b, 9);
    EXPECT_EQ(r.programaActual, b);
    EXPECT_EQ(r.programaAnterior, a);
    EXPECT_EQ(r.valorAnterior, 7);
    EXPECT_EQ(r.valorActual, 9);
    EXPECT_EQ(is.numMarcos, 0u);
    EXPECT_EQ(is.GetCodigo(), kEsperarTiempo);
    EXPECT_EQ(is.GetArg0(), 5);

    // Stop reports the running script as the previous one and leaves the instance without a
    // program.
    is.Stop(&r);
    EXPECT_EQ(r.programaActual, nullptr);
    EXPECT_EQ(r.programaAnterior, b);
    EXPECT_EQ(r.valorAnterior, 9);
    EXPECT_EQ(is.terminado, 1);
    EXPECT_EQ(is.programa, nullptr);
}

TEST_F(PruebaInstancia, UnMiembroFueraDeJuegoMarcaLosFlagsDelGrupo) {
    Script* a = Programa("A", "! ESPERAR_INFINITO", true,
                         ".FLAGS_GRUPO_CUANDO_MIEMBRO_MUERE ( TODOS_MIEMBROS_MUERTOS ALARMA )");
    Bicho soldado("SOLDADO");
    is.SetYo(&soldado);
    Lanza(a, 0);
    ResultadoScript r;
    is.Stop(&r);
    EXPECT_EQ(grupo.flagsEstado, 0u) << "a member in play leaves the group flags";
    // The first Stop left no program, so the script is started again; otherwise the second Stop
    // would have no flag list to apply.
    Lanza(a, 0);
    soldado.flagsEstado |= 0x01; // dead
    is.Stop(&r);
    EXPECT_EQ(grupo.flagsEstado, TODOS_MIEMBROS_MUERTOS | (1u << 12));
}

TEST_F(PruebaInstancia, ElUndecimoLanzamientoAnidadoReemplazaASuLlamador) {
    std::vector<Script*> p;
    for (int i = 0; i < 12; i++) p.push_back(Programa("S" + std::to_string(i), "! ESPERAR_TIEMPO 1"));
    Lanza(p[0], 0);
    // Ten nested launches on top of S0 fill all ten frames, with S0 to S9 suspended and S10
    // running.
    for (int i = 1; i <= 10; i++) Lanza(p[size_t(i)], i, true);
    EXPECT_EQ(is.numMarcos, 10u);
    // No frame is free for S10, so S11 takes its place and the count stays at ten.
    const ResultadoScript r = Lanza(p[11], 11, true);
    EXPECT_EQ(is.numMarcos, 10u);
    EXPECT_EQ(is.programa, p[11]);
    EXPECT_EQ(r.programaAnterior, nullptr) << "the replaced caller is not reported as stopped";

    // Unwinding: S11 ends and S9 comes back (S10 was replaced), then S8 ... S0.
    for (int i = 9; i >= 0; i--) {
        // Each Run ends one script and brings back one caller. The caller stands on its own wait
        // again and is not advanced in the same Run, so ten Runs are needed to get down to S0.
        is.Run();
        EXPECT_EQ(is.programa, p[size_t(i)]);
        EXPECT_EQ(is.GetCodigo(), kEsperarTiempo);
        EXPECT_EQ(is.terminado, 0);
    }
    // S0 has no caller left, so this time the end of the script ends the instance.
    is.Run();
    EXPECT_EQ(is.terminado, 1);
}

TEST_F(PruebaInstancia, MantenerSoloSuspendeEnUnaAccion) {
    // With no orders the script is at its end as soon as it starts, so there is no action to come
    // back to.
    Script* a = Programa("A", "");
    Script* b = Programa("B", "! ESPERAR_TIEMPO 1");
    Lanza(a, 0);
    Lanza(b, 1, true);
    EXPECT_EQ(is.numMarcos, 0u) << "a caller at FIN is not suspended";
    EXPECT_EQ(is.programa, b);
}

TEST_F(PruebaInstancia, AlVolverElLlamadorSigueOEsperaSegunSuSentencia) {
    struct Caso {
        const char* accion;
        // ENGANCHA_POSICION counts as done when the nested script returns, so the caller goes on
        // to statement 1. IRAPOSP and SET_ANGULO are still pending and the caller stays on
        // statement 0.
        int32_t codigoTrasVolver;
        int32_t sentenciaTrasVolver;
    };
    const Caso casos[] = {
        {"ENGANCHA_POSICION PUESTO", kEsperarInfinito, 1},
        {"IRAPOSP PUESTO", kIrAPosP, 0},
        {"SET_ANGULO 90", kSetAngulo, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion);
        // The cases share one instance, so it is reset before each; the frame count of 1 further
        // down relies on that.
        is.Recrea();
        Script* llamador = Programa("LLAMADOR", std::string("! ") + c.accion + " ! ESPERAR_INFINITO");
        Script* anidado = Programa("ANIDADO", "! ESPERAR_TIEMPO 1");
        Lanza(llamador, 0);
        Lanza(anidado, 1, true);
        ASSERT_EQ(is.numMarcos, 1u);
        // The nested script has a single wait, so one Run ends it and restores the caller.
        is.Run();
        EXPECT_EQ(is.numMarcos, 0u);
        EXPECT_EQ(is.programa, llamador);
        EXPECT_EQ(is.GetCodigo(), c.codigoTrasVolver);
        EXPECT_EQ(is.sentencia, c.sentenciaTrasVolver);
    }
}

TEST_F(PruebaInstancia, LosFlagsDelLlamadorVuelvenConEl) {
    Script* llamador = Programa("LLAMADOR", "! ESPERAR_TIEMPO 1", true, ".FLAGS_REACTIVIDAD ( REACTIVO_VER_ENEMIGOS )");
    Script* anidado = Programa("ANIDADO",
                               "! ACTIVA_FLAGS ( ATENDER_CADAVERES ) ! DESACTIVA_FLAGS ( REACTIVO_OIR_SONIDOS ) "
                               "! ESPERAR_TIEMPO 1",
                               true, ".FLAGS_REACTIVIDAD ( REACTIVO_OIR_SONIDOS )");
    Lanza(llamador, 0);
    Lanza(anidado, 1, true);
    // The nested script starts with REACTIVO_OIR_SONIDOS (2), gains ATENDER_CADAVERES and loses
    // the 2 again. ATENDER_DISTRACCIONES is set although neither script names it, which leaves
    // 0x18.
    EXPECT_EQ(is.flags, ATENDER_CADAVERES | ATENDER_DISTRACCIONES);
    is.Run();
    EXPECT_EQ(is.programa, llamador);
    // The caller's flags come back as they were; nothing the nested script switched on or off
    // leaks into them.
    EXPECT_EQ(is.flags, REACTIVO_VER_ENEMIGOS | ATENDER_DISTRACCIONES);
}

TEST_F(PruebaInstancia, PuntosDeContinuacion) {
    // 0 IRAPOSP PUESTO, 1 IRAPOSP TORRE, 2 ESPERAR_TIEMPO, 3 ESPERAR_INFINITO, 4 FIN
    Script* s = Programa("RONDA", "! IRAPOSP PUESTO ! IRAPOSP TORRE ! ESPERAR_TIEMPO 1 ! ESPERAR_INFINITO", false);
    Lanza(s, 0);
    // A script with .SIMPLE 0 has the two continuation variables in its table; these are their
    // places there.
    ASSERT_GE(is.indicePosRecontinuar, 0);
    ASSERT_GE(is.indiceEtiqRecontinuar, 0);
    // A position statement makes its own target the continuation position and the next statement
    // the continuation label: statement 0 gives PUESTO and 1, and statement 1 then gives TORRE and
    // 2.
    EXPECT_EQ(is.posRecontinuar, &puesto);
    EXPECT_EQ(is.etiqRecontinuar, 1);
    is.Run();
    EXPECT_EQ(is.sentencia, 1);
    EXPECT_EQ(is.posRecontinuar, &torre);
    EXPECT_EQ(is.etiqRecontinuar, 2);
    // The continuation is kept twice, in the instance's fields and in script variables, and both
    // must agree after each step.
    const ValorPosPredef* pos = ValorEn<ValorPosPredef>(is.variables.get(), "PosRecontinuar");
    const ValorEtiqueta* etiq = ValorEn<ValorEtiqueta>(is.variables.get(), "EtiqRecontinuar");
    ASSERT_TRUE(pos && etiq);
    EXPECT_EQ(pos->entrada, &torre);
    EXPECT_EQ(etiq->destino, 2);
    EXPECT_EQ(is.marcarEspera, 0);
    // After a position statement, a plain wait no longer moves the continuation.
    is.Run();
    EXPECT_EQ(is.etiqRecontinuar, 2);
    is.Run();
    EXPECT_EQ(is.sentencia, 3);
    EXPECT_EQ(is.etiqRecontinuar, 2);
    // Goes back from statement 3 to the label kept since the last IRAPOSP.
    is.Recontinua();
    EXPECT_EQ(is.sentencia, 2);
}

TEST_F(PruebaInstancia, SetEtiqRecontinuarCongelaLaContinuacion) {
    // 0 ESPERAR_TIEMPO, 1 SET_ETIQ_RECONTINUAR L or BREAKPOINT, 2 ESPERAR_TIEMPO, 3 ESPERAR_INFINITO,
    // 4 : L, 5 ESPERAR_TIEMPO
    struct Caso {
        const char* sentencia;
        int32_t trasRecontinuar;
    };
    // With BREAKPOINT the continuation goes on following the waits and Recontinua lands on 3,
    // where the script already is. With the label fixed at L it goes to statement 4, and as a
    // label is no action the script runs on to the wait at 5.
    const Caso casos[] = {{"BREAKPOINT", 3}, {"SET_ETIQ_RECONTINUAR L", 5}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sentencia);
        is.Recrea();
        Script* s = Programa("S", std::string("! ESPERAR_TIEMPO 1 ! ") + c.sentencia +
                                      " ! ESPERAR_TIEMPO 1 ! ESPERAR_INFINITO ! : L ! ESPERAR_TIEMPO 1");
        Lanza(s, 0);
        // Before any position statement a plain wait marks itself, not the statement after it.
        EXPECT_EQ(is.etiqRecontinuar, 0);
        is.Run();
        is.Run();
        EXPECT_EQ(is.sentencia, 3);
        // An update of the creature comes between, and it must not move a label that the script
        // has fixed.
        is.UpdateCreatura();
        is.Recontinua();
        EXPECT_EQ(is.sentencia, c.trasRecontinuar);
    }
}

TEST_F(PruebaInstancia, VariablesInternasParametrosYTablaDelGrupo) {
    Script* s = Programa("CON_PARAMETROS", "! ADDVAR $Contador 4 ! SETVAR $Alerta $Distancia ! ESPERAR_INFINITO", false,
                         ".PARAMETROS ( TDS_NUMERO Distancia TDS_CADENA Nombre ) .VARIABLES ( TDS_NUMERO Contador )");
    Programa("OTRO", "");
    grupo.numero = 3;
    Bicho soldado("SOLDADO");
    is.SetYo(&soldado);

    // The second argument has the wrong type and is dropped; the third has no parameter.
    ListaValoresScript argumentos;
    // A list of mixed type, so that it can carry arguments whatever type the parameters have.
    ASSERT_EQ(argumentos.SetTipo(TDS_MULTITIPO), 0);
    for (int32_t n : {250, 5, 6}) {
        auto v = std::make_unique<Variable>();
        ASSERT_EQ(v->SetTipo(TDS_NUMERO), 0);
        // SetTipo(TDS_NUMERO) has just created the value as a ValorNumero, which is what makes the
        // static_cast valid.
        static_cast<ValorNumero*>(v->valor.get())->valor = n;
        argumentos.elementos.push_back(std::move(v));
    }
    PeticionScript p;
    p.programa = s;
    p.argumentos = &argumentos;
    ResultadoScript r;
    is.Start(p, &r);
    Variables* v = is.variables.get();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->padre, &grupo.variables);
    EXPECT_EQ(NumeroEn(v, "Distancia"), 250);
    const ValorCadena* nombre = ValorEn<ValorCadena>(v, "Nombre");
    ASSERT_NE(nombre, nullptr);
    // The dropped argument leaves the parameter declared and with an empty text, not missing.
    EXPECT_STREQ(nombre->texto, "");
    const ValorMiembro* yo = ValorEn<ValorMiembro>(v, "Yo");
    ASSERT_NE(yo, nullptr);
    EXPECT_EQ(yo->ref.bicho, &soldado);
    EXPECT_EQ(NumeroEn(v, "EsteScript"), 0);
    EXPECT_EQ(NumeroEn(v, "MiGrupo"), 3);
    // Five entries come before PosRecontinuar in the table, and EtiqRecontinuar follows it
    // directly.
    EXPECT_EQ(is.indicePosRecontinuar, 5);
    EXPECT_EQ(is.indiceEtiqRecontinuar, 6);
    EXPECT_EQ(NumeroEn(v, "Contador"), 4);
    // ADDVAR worked on the instance's copy, so the next launch of this script starts from 0 again.
    EXPECT_EQ(NumeroEn(s->variables.get(), "Contador"), 0) << "the declarations are copied, not changed";
    // Alerta is not in the instance's own table, so SETVAR finds it through padre and writes it
    // there, where the group's other scripts see it.
    EXPECT_EQ(NumeroEn(&grupo.variables, "Alerta"), 250) << "the group's table is the parent";
}

TEST_F(PruebaInstancia, SentenciasInmediatas) {
    Bicho soldado("SOLDADO");
    is.SetYo(&soldado);
    Script* otro = Programa("OTRO", "");
    // 0..7 immediate, 8 SET_POS_RECONTINUAR, 9 IRAPOSP, 10 QUITA_POS_RECONTINUAR, 11 ESPERAR_INFINITO
    Script* s = Programa("S",
                         "! LANZAR_SCRIPT 0 4 $Yo MANTENER_ANT ! LANZAR_SCRIPT 5 0 $Yo "
                         "! LANZAR_SCRIPT_NOMBRE patrulla otro $Yo ! LANZAR_SCRIPT_NOMBRE PATRULLA NINGUNO $Yo "
                         "! LANZA_EVENTO ALRM ! SET_EVENTO_INTERRUPCION INTR ! ACTIVA_FLAGS_GRUPO huida "
                         "! ACTIVA_FLAGS_GRUPO DESCONOCIDA ! SET_POS_RECONTINUAR TORRE ! IRAPOSP PUESTO "
                         "! QUITA_POS_RECONTINUAR ! ESPERAR_INFINITO",
                         false);
    Lanza(s, 0);

    // Four launch statements give three requests. The one for group 5, which does not exist, is
    // dropped; the one for the unknown script NINGUNO is queued with the number -1. Group and
    // script names are matched without regard to case.
    ASSERT_EQ(grupo.peticiones.size(), 3u);
    EXPECT_EQ(grupo.peticiones[0].numScript, 4);
    EXPECT_EQ(grupo.peticiones[0].miembro.bicho, &soldado);
    EXPECT_EQ(grupo.peticiones[0].mantenerAnterior, 1);
    EXPECT_EQ(grupo.peticiones[1].numScript, grupo.GetIndiceScript(otro));
    EXPECT_EQ(grupo.peticiones[1].mantenerAnterior, 0) << "three arguments take FALSE";
    EXPECT_EQ(grupo.peticiones[2].numScript, -1);
    // The id holds one letter per byte with the first on top: A L R M is 41 4C 52 4D. INTR is only
    // stored at this point and has not been fired.
    EXPECT_EQ(registro.eventos, std::vector<uint32_t>{0x414C524Du});
    EXPECT_EQ(uint32_t(is.eventoInterrupcion), 0x494E5452u);
    // HUIDA is bit 13, and the unknown flag name changes nothing.
    EXPECT_EQ(grupo.flagsEstado, 1u << 13);
    // SET_POS_RECONTINUAR stops the position statement from taking the continuation position.
    EXPECT_EQ(is.sentencia, 9);
    EXPECT_EQ(is.posRecontinuar, &torre);
    // Leaves IRAPOSP, runs QUITA_POS_RECONTINUAR on the way and stops at the endless wait.
    is.Run();
    EXPECT_EQ(is.posRecontinuar, nullptr);

    soldado.pos[0] = 3.0f;
    soldado.angulo = 0x4000;
    // The update copies the soldier's position and angle into the instance and also fires the
    // stored interruption event.
    is.UpdateCreatura();
    EXPECT_EQ(is.posicion[0], 3.0f);
    EXPECT_EQ(is.angulo, 0x4000);
    EXPECT_EQ(registro.eventos.back(), 0x494E5452u) << "the interruption fires its event";
}

TEST_F(PruebaInstancia, UnBucleDeInmediatasSinAccionTerminaElScript) {
    Script* s = Programa("BUCLE", "! : A ! ADDVAR $i 1 ! GOTO A", false, ".VARIABLES ( TDS_NUMERO i )");
    // The error goes to stderr and must name the script; capturing it also keeps it out of the
    // test output.
    testing::internal::CaptureStderr();
    Lanza(s, 0);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("BUCLE"), std::string::npos) << error;
    EXPECT_EQ(is.terminado, 1);
    EXPECT_EQ(is.GetCodigo(), kFin);
    // i grows by one per lap and ends exactly at the limit, so the limit counts laps of the loop
    // and not single statements. Without it Lanza would never return.
    EXPECT_EQ(NumeroEn(is.variables.get(), "i"), Script::kMaxPasosControl);
}

TEST_F(PruebaInstancia, ArgumentosDeLasAcciones) {
    struct Caso {
        const char* texto;
        int32_t modo;
    };
    const Caso casos[] = {
        {"MODO_VIGIA", 0}, {"modo_dormilon", 5}, {"MODO_CONDUCTOR_ARMA_ESTATICA", 4}, {"MODO", -1}, {"-", -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        is.Recrea();
        Lanza(Programa("M", std::string("! PONTE_EN_MODO_ESPECIAL ") + c.texto), 0);
        // Mode names are matched without regard to case; a text that is no mode name gives -1.
        EXPECT_EQ(is.GetArgModo(), c.modo);
    }

    Bicho yo("YO"), blanco("BLANCO");
    RegistraBichos(mundo, {&yo, &blanco});
    blanco.pos[0] = 0.0f;
    blanco.pos[1] = 10.0f;
    is.Recrea();
    is.SetYo(&yo);
    Script* s = Programa("A", "! SET_ANGULO 45 BLANCO ! SET_ANGULO 90 ! IRAPOSP TORRE NORMAL CORRIENDO");
    // The script names BLANCO, so both bichos are put in the world before Resuelve runs, and
    // Resuelve runs before the start.
    ASSERT_EQ(s->Resuelve(), 0);
    Lanza(s, 0);
    // A quarter turn, a little below 2^30 as the scale is a little below 2^31 / pi.
    EXPECT_EQ(is.GetArgAngulo(), 1073741794);
    is.Run();
    // Without a target the 90 degrees are converted exactly: a full turn is 2^32, so a quarter is
    // 2^30.
    EXPECT_EQ(is.GetArgAngulo(), 1073741824);
    is.Run();
    ArgsAccionScript a;
    is.GetArgsAccion(a);
    EXPECT_EQ(a.posicion, &torre);
    EXPECT_EQ(a.byte2, 1);
    EXPECT_EQ(a.byte3, 0);
    // yo and blanco are locals and die before the world does, so they are taken out of it here.
    VaciaBichos(mundo);
}

std::vector<uint8_t> Guarda(InstanciaScript& is) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(SerializaInstanciaScript(is, 1, &w), 0);
    // The bytes are copied out because the stream that holds them ends with this function.
    return std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano());
}

TEST_F(PruebaInstancia, GuardarYCargarConLlamadores) {
    Bicho soldado("SOLDADO");
    RegistraBichos(mundo, {&soldado});
    is.SetYo(&soldado);
    Script* llamador = Programa("LLAMADOR", "! IRAPOSP PUESTO", false);
    Script* anidado = Programa("ANIDADO", "! ESPERAR_TIEMPO 1 ! ADDVAR $Contador 3 ! ESPERAR_INFINITO", false,
                               ".VARIABLES ( TDS_NUMERO Contador )");
    Lanza(llamador, 3);
    Lanza(anidado, 4, true);
    // Moves the nested script from statement 0 over ADDVAR to 2, so the save holds a changed
    // variable and a statement other than the first.
    is.Run();
    const std::vector<uint8_t> datos = Guarda(is);
    ASSERT_GE(datos.size(), 48u);
    uint32_t marcos = 0;
    std::memcpy(&marcos, datos.data() + 28, 4);
    // The word at offset 28 is the number of suspended callers, here just LLAMADOR.
    EXPECT_EQ(marcos, 1u);

    InstanciaScript otra;
    otra.Recrea();
    std::unique_ptr<StreamGrabacionLectura> r = Lector(datos);
    ASSERT_EQ(SerializaInstanciaScript(otra, 0, r.get()), 0) << r->GetError();
    // The loaded program is the same object as before, since the group is still loaded and the
    // block refers to its scripts instead of containing them.
    EXPECT_EQ(otra.programa, anidado);
    EXPECT_EQ(otra.sentencia, 2);
    EXPECT_EQ(otra.numMarcos, 1u);
    EXPECT_EQ(otra.marcos[0].programa, llamador);
    EXPECT_EQ(otra.marcos[0].posRecontinuar, &puesto);
    ASSERT_NE(otra.marcos[0].variables, nullptr);
    // A caller's table is saved with its frame, and the load has to link it to the group's table
    // again.
    EXPECT_EQ(otra.marcos[0].variables->padre, &grupo.variables);
    EXPECT_EQ(otra.resultado->programaActual, anidado);
    EXPECT_EQ(otra.resultado->valorActual, 4);
    EXPECT_EQ(otra.miembro->bicho, &soldado);
    EXPECT_EQ(otra.variables->padre, &grupo.variables);
    EXPECT_EQ(NumeroEn(otra.variables.get(), "Contador"), 3);
    const std::vector<uint8_t> otraVez = Guarda(otra);
    ASSERT_EQ(otraVez.size(), datos.size());
    for (size_t i = 0; i < datos.size(); i++) EXPECT_EQ(otraVez[i], datos[i]) << i;
    // Running on shows that the loaded frame really works: the nested script ends and the caller
    // comes back.
    otra.Run();
    EXPECT_EQ(otra.programa, llamador);
    VaciaBichos(mundo);
}

TEST_F(PruebaInstancia, UnaCargaDanadaFalla) {
    Script* s = Programa("S", "! ESPERAR_TIEMPO 1", false, ".VARIABLES ( TDS_NUMERO n )");
    Lanza(s, 0);
    const std::vector<uint8_t> bueno = Guarda(is);
    // The table's head closes the block: its count, then the parent word, then 6 entries.
    size_t cabecera = 0;
    // The table has n and five internal variables, hence 6. The scan keeps the last match, because
    // the table closes the block and the same bytes could turn up earlier by chance; without a
    // match cabecera stays 0 and the next check fails.
    for (size_t i = 0; i + 8 <= bueno.size(); i++) {
        uint32_t n = 0, padre = 0;
        std::memcpy(&n, bueno.data() + i, 4);
        std::memcpy(&padre, bueno.data() + i + 4, 4);
        if (n == 6 && padre == 1) cabecera = i;
    }
    ASSERT_GT(cabecera, 48u);
    struct Caso {
        size_t offset;
        uint32_t valor;
    };
    // num marcos above ten; a count the stream cannot hold; a table count that is not the declared one.
    const Caso casos[] = {{28, 11}, {28, 0xFFFFFFFFu}, {28, 9}, {cabecera, 7}, {cabecera, 0x7FFFFFFFu}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.offset);
        SCOPED_TRACE(c.valor);
        std::vector<uint8_t> d = bueno;
        // Each case spoils one word of a good block, so a refusal can come only from that word.
        std::memcpy(d.data() + c.offset, &c.valor, 4);
        InstanciaScript otra;
        otra.Recrea();
        std::unique_ptr<StreamGrabacionLectura> r = Lector(d);
        EXPECT_NE(SerializaInstanciaScript(otra, 0, r.get()), 0);
        // Even a refused load must not leave a frame count above the ten frames there are.
        EXPECT_LE(otra.numMarcos, 10u);
    }
    // Steps of five bytes do not match the four-byte words, so the cuts fall inside fields as well
    // as between them. The whole block is never among them, as corte stays below its size.
    for (size_t corte = 0; corte < bueno.size(); corte += 5) {
        InstanciaScript otra;
        otra.Recrea();
        std::unique_ptr<StreamGrabacionLectura> r =
            Lector(std::vector<uint8_t>(bueno.begin(), bueno.begin() + long(corte)));
        EXPECT_NE(SerializaInstanciaScript(otra, 0, r.get()), 0) << corte;
    }
}

} // namespace
