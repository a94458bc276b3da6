// The enemy soldier following a group's script: the waits, postures, turns, animations and special
// modes of its instructions, the chain of instructions that act at once, the weapon kept or lowered
// on leaving an instruction, the walk back after an interruption, and the group's launch and stop.
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// A movement manager whose status the test sets; its orders run as usual.
struct GestorScriptDoble : GestorMovimiento {
    int32_t GetEstado() const override { return estadoForzado; }
    uint32_t CambiarPostura(int32_t postura, Bicho* objeto) override {
        posturaPedida = postura, objetoPostura = objeto;
        return GestorMovimiento::CambiarPostura(postura, objeto);
    }
    int GoToObjeto(Transfer* p, float v, uint8_t corre, int32_t estilo, int32_t tipo, int32_t opciones) override {
        objetoPedido = p, velocidadPedida = v, correrPedido = corre, estiloPedido = estilo;
        return GestorMovimiento::GoToObjeto(p, v, corre, estilo, tipo, opciones);
    }
    int GoToPos(const PosMundo& p, float v, uint8_t corre, int32_t estilo, uint8_t camino, int32_t tipo,
                int32_t opciones) override {
        if (!aceptaGoToPos) return GestorMovimiento::GoToPos(p, v, corre, estilo, camino, tipo, opciones);
        posPedida = p, velocidadPedida = v, correrPedido = corre;
        return 0;
    }
    int GoToBicho(Bicho* hacia, float v, uint8_t corre, int32_t estilo, int32_t aproximacion, int32_t tipo,
                  int32_t opciones) override {
        if (!aceptaGoToBicho) return GestorMovimiento::GoToBicho(hacia, v, corre, estilo, aproximacion, tipo, opciones);
        bichoPedido = hacia, velocidadPedida = v, correrPedido = corre, aproximacionPedida = aproximacion;
        return 0;
    }
    int32_t estadoForzado = GM::EN_CURSO;
    bool aceptaGoToBicho = false;
    Bicho* bichoPedido = nullptr;
    int32_t aproximacionPedida = -1;
    int32_t posturaPedida = -1;
    Bicho* objetoPostura = nullptr;
    Transfer* objetoPedido = nullptr;
    float velocidadPedida = 0;
    uint8_t correrPedido = 0;
    int32_t estiloPedido = -1;
    bool aceptaGoToPos = false;
    PosMundo posPedida;
};

class ScriptSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 )"));
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        mundo.gestoresMapa->gruposScript->grupos.push_back(&grupo);
        mundo.gestorNombres = &nombres;
        mundo.mision = &mision;
        ASSERT_EQ(mision.Load(nullptr), 0);
        grupo.nombre = "GUARDIA";
        RegistraBichos(mundo, {&b});
        b.pos[0] = 10.0f, b.pos[1] = 20.0f;
        b.poligono = &pol;
        logico.Init(nullptr);
        b.estadoLogico = &logico;
        ASSERT_EQ(s.LoadDescripcion(Nodo("[ ]")), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = new GestorScriptDoble);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
    void TearDown() override {
        s.Detach();
        b.estadoLogico = nullptr;
        VaciaBichos(mundo);
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.gestorNombres = nullptr;
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // The group launches a script of these statements on the soldier; the creatures it names are
    // looked up in the world when asked.
    void Lanza(const std::string& ordenes, bool resuelve = false) {
        const std::string texto = "[ .NOMBRE S" + std::to_string(numScripts++) + " .ORDENES ( " + ordenes + " ) ]";
        Script* programa = grupo.CargaScript(Nodo(texto.c_str()));
        ASSERT_NE(programa, nullptr) << texto;
        if (resuelve) programa->Resuelve();
        PeticionScript p;
        p.programa = programa;
        p.grupo = &grupo;
        s.Mensaje(GrupoScript::kEventoLanzaScript, reinterpret_cast<intptr_t>(&p));
        ASSERT_TRUE(p.iniciada);
    }
    // One tick of the instruction with the manager reporting the status.
    void Tick(int32_t estado = GM::EN_CURSO) {
        gm->estadoForzado = estado;
        s.cadenaScript = 0;
        if (s.modo == CAS::MSA_SCRIPT) s.ActualizaInstruccion();
    }
    int32_t Codigo() const { return s.script ? s.script->GetCodigo() : -1; }

    ParametrosPrueba parametros;
    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorNombres nombres;
    Mision mision;
    GrupoScript grupo;
    int numScripts = 0;
    PoligonoSuelo pol;
    EstadoLogico logico;
    Bicho b{"SOLDADO2"};
    CAS s;
    GestorScriptDoble* gm = nullptr;
};

} // namespace

TEST_F(ScriptSoldado, EsperarTiempoCuentaSusTicksYMenosUnoNoTermina) {
    struct Caso {
        int32_t ticks;
        int tickQueSigue; // 0: never within 50
    };
    for (const Caso c : {Caso{0, 1}, Caso{1, 2}, Caso{3, 4}, Caso{-5, 1}, Caso{-1, 0}}) {
        Lanza("! ESPERAR_TIEMPO " + std::to_string(c.ticks) + " ! ESPERAR_INFINITO");
        ASSERT_EQ(s.modo, CAS::MSA_SCRIPT);
        ASSERT_EQ(s.instruccion, 2);
        int sigue = 0;
        for (int t = 1; t <= 50 && !sigue; t++) {
            Tick();
            if (Codigo() == '$') sigue = t;
        }
        EXPECT_EQ(sigue, c.tickQueSigue) << c.ticks;
    }
}

TEST_F(ScriptSoldado, LaPosturaPropiaSigueEnLaMismaLlamadaYOtraEsperaAlGestor) {
    logico.actual = 0;
    Lanza("! SET_ESTADO_LOGICO NORMAL ! SET_ANGULO 90 ! ESPERAR_INFINITO");
    EXPECT_EQ(Codigo(), ')') << "already standing: straight to the turn";
    EXPECT_EQ(s.instruccion, 10);

    Lanza("! SET_ESTADO_LOGICO AGACHADO ! ESPERAR_INFINITO");
    EXPECT_EQ(s.instruccion, 8);
    Tick(GM::EN_CURSO);
    EXPECT_EQ(Codigo(), '+');
    Tick(GM::HECHO);
    EXPECT_EQ(Codigo(), '$');

    Lanza("! PARAPETARSE_ABAJO ! ESPERAR_INFINITO");
    EXPECT_EQ(s.instruccion, 8);
    Tick(GM::FALLIDO);
    EXPECT_EQ(Codigo(), '$') << "a failed posture change goes on as well";
}

TEST_F(ScriptSoldado, LaAnimacionSeParaAlAcabarSalvoConMantener) {
    struct Caso {
        const char* mantener;
        int32_t animTrasAcabar;
    };
    for (const Caso c : {Caso{"FALSE", -1}, Caso{"MANTENER", 7}}) {
        // The sleeper mode after it leaves the soldier as he is, so the animation's fate shows.
        Lanza(std::string("! PON_ANIMSECUENCIA SER_ATADO ") + c.mantener + " ! PONTE_EN_MODO_ESPECIAL MODO_DORMILON");
        ASSERT_EQ(s.instruccion, 12) << c.mantener;
        s.animAccion = 7; // as if the player had started it
        for (int t = 0; t < 100 && Codigo() == '5'; t++) Tick();
        EXPECT_EQ(Codigo(), '>') << c.mantener;
        EXPECT_EQ(s.animAccion, c.animTrasAcabar) << c.mantener;
    }
    Lanza("! PON_ANIMSECUENCIA NO_EXISTE ! ESPERAR_INFINITO");
    EXPECT_EQ(Codigo(), '$') << "an unknown animation is skipped";
}

TEST_F(ScriptSoldado, ModosEspecialesRutaDesconocidaYDesconocidos) {
    Lanza("! PONTE_EN_MODO_ESPECIAL MODO_DORMILON ! ESPERAR_INFINITO");
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO) << "the sleeper mode leaves him as he was";
    EXPECT_EQ(Codigo(), '>');

    Lanza("! USA_RUTA NINGUNA ! ESPERAR_INFINITO");
    EXPECT_EQ(Codigo(), '$') << "an unknown route goes on with the script";

    // Keywords he does not carry out cost one tick.
    Lanza("! EMERGER ! ESPERAR_INFINITO");
    EXPECT_EQ(s.instruccion, 2);
    EXPECT_EQ(Codigo(), 'K');
    Tick();
    EXPECT_EQ(Codigo(), 'K');
    Tick();
    EXPECT_EQ(Codigo(), '$');
}

TEST_F(ScriptSoldado, UnBucleDeInstruccionesInmediatasEsperaUnTickTrasSesentaYCuatro) {
    Lanza("! : BUCLE ! PONTE_A_ESCANEAR ! GOTO BUCLE");
    EXPECT_EQ(s.modo, CAS::MSA_SCRIPT);
    EXPECT_EQ(s.instruccion, 2);
    EXPECT_EQ(s.cadenaScript, CAS::kMaxCadenaScript + 1);
    for (int i = 0; i < 3; i++) Tick();
    EXPECT_EQ(s.instruccion, 2) << "each tick runs its chain and waits again";
}

TEST_F(ScriptSoldado, ConElArmaLevantadaAsomarseLaMantieneYGirarLaBajaPrimero) {
    struct Caso {
        const char* instruccion;
        int32_t modo;
    };
    for (const Caso c : {Caso{"ASOMA_POR_TRANSFER", CAS::MSA_SCRIPT}, Caso{"SET_ANGULO 90", CAS::MSA_ESPERA_ARMA}}) {
        Lanza(std::string("! ESPERAR_TIEMPO 0 ! ") + c.instruccion + " ! ESPERAR_INFINITO");
        s.disparador->levantada = 1;
        Tick();
        EXPECT_EQ(s.modo, c.modo) << c.instruccion;
        s.disparador->levantada = 0;
    }
    EXPECT_EQ(s.instruccionPendiente, 10);
}

TEST_F(ScriptSoldado, TrasUnaAccionVuelveYRepiteLaInstruccionInterrumpida) {
    Lanza("! SET_ANGULO 90 ! ESPERAR_INFINITO");
    ASSERT_EQ(s.instruccion, 10);
    b.pos[0] = 40.0f;
    s.IniciaAccionSimple(42); // a shrug interrupts the turn
    ASSERT_EQ(s.modo, CAS::MSA_ACCION);
    EXPECT_EQ(s.scriptInterrumpido, 1);
    b.pos[0] = 90.0f;
    s.AbandonaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_SCRIPT);
    EXPECT_EQ(gm->GetTipoOrden(), GM::ORDEN_IR_A_POS);
    EXPECT_FLOAT_EQ(gm->GetDestino().x, 40.0f) << "back to where the turn was interrupted";
    // Without paths in this world the walk fails at once: he looks round until the watcher is free.
    EXPECT_EQ(s.instruccion, 21);

    // A walk back that gets there runs the interrupted turn again, not the next instruction.
    s.EntraInstruccion(16, 0);
    Tick(GM::EN_CURSO);
    EXPECT_EQ(s.instruccion, 16);
    Tick(GM::HECHO);
    EXPECT_EQ(s.instruccion, 10);
    EXPECT_EQ(Codigo(), ')');
    EXPECT_EQ(s.scriptInterrumpido, 0);
}

// Interrupted inside a creature (a truck's cab), he walks back to it, not to the spot he stood on.
TEST_F(ScriptSoldado, InterrumpidoDentroDeUnBichoVuelveAEl) {
    Bicho camion{"CAMION9"};
    RegistraBichos(mundo, {&camion});
    gm->aceptaGoToBicho = true;
    Lanza("! SET_ANGULO 90 ! ESPERAR_INFINITO");
    ASSERT_EQ(s.instruccion, 10);
    b.dentroDe = &camion;
    s.IniciaAccionSimple(42);
    ASSERT_EQ(s.scriptInterrumpido, 1);
    EXPECT_EQ(s.script->dentroDe, &camion);
    b.dentroDe = nullptr;
    b.pos[0] = 90.0f;
    s.AbandonaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_SCRIPT);
    EXPECT_EQ(s.instruccion, 16);
    EXPECT_EQ(gm->bichoPedido, &camion);
    EXPECT_EQ(gm->aproximacionPedida, 2);
    EXPECT_FLOAT_EQ(gm->velocidadPedida, 3.0f);
    EXPECT_EQ(gm->correrPedido, 0);
    Tick(GM::EN_CURSO);
    EXPECT_EQ(s.instruccion, 16);
    Tick(GM::HECHO);
    EXPECT_EQ(s.instruccion, 10) << "the interrupted turn runs again";
    EXPECT_EQ(Codigo(), ')');

    // Interrupted on foot, the walk back goes to the spot, not to a creature.
    gm->bichoPedido = nullptr;
    b.pos[0] = 40.0f;
    s.IniciaAccionSimple(42);
    ASSERT_EQ(s.scriptInterrumpido, 1);
    EXPECT_EQ(s.script->dentroDe, nullptr);
    s.AbandonaAccion();
    EXPECT_EQ(gm->bichoPedido, nullptr);
    EXPECT_EQ(gm->GetTipoOrden(), GM::ORDEN_IR_A_POS);
    EXPECT_FLOAT_EQ(gm->GetDestino().x, 40.0f);
    QuitaBicho(mundo, &camion);
}

// The first tick and the end of every action leave the shooter at the long aim (burst mode 3).
TEST_F(ScriptSoldado, ElPrimerTickYElFinDeCadaAccionDejanLaPunteriaLarga) {
    EXPECT_EQ(s.GetDisparador()->temporizador.claseApuntar, 3) << "after the first tick";
    for (const bool conScript : {false, true}) {
        if (conScript) Lanza("! ESPERAR_INFINITO");
        s.GetDisparador()->temporizador.claseApuntar = 2;
        s.IniciaAccionSimple(42);
        ASSERT_EQ(s.modo, CAS::MSA_ACCION) << conScript;
        EXPECT_EQ(s.GetDisparador()->temporizador.claseApuntar, 2) << conScript;
        s.AbandonaAccion();
        EXPECT_EQ(s.GetDisparador()->temporizador.claseApuntar, 3) << conScript;
        EXPECT_EQ(s.modo, conScript ? CAS::MSA_SCRIPT : CAS::MSA_POR_DEFECTO) << conScript;
    }
}

TEST_F(ScriptSoldado, ElGrupoParaElScriptYElFinalVuelveALaRutina) {
    Lanza("! ESPERAR_INFINITO");
    EXPECT_EQ(s.modo, CAS::MSA_SCRIPT);
    s.Mensaje(GrupoScript::kEventoParaScript, 0);
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_FALSE(s.ScriptValido());

    Lanza("! ESPERAR_TIEMPO 0");
    Tick();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO) << "a finished script hands him to his own routine";
}

TEST_F(ScriptSoldado, LasBanderasDeReactividadPasanALosSentidos) {
    Lanza("! DESACTIVA_FLAGS ( REACTIVO_OIR_SONIDOS ) ! ESPERAR_INFINITO");
    Sentidos* sen = s.GetSentidos();
    ASSERT_NE(sen, nullptr);
    EXPECT_EQ(sen->estimulos[4].habilitado, 1);
    EXPECT_EQ(sen->estimulos[30].habilitado, 0);
    EXPECT_EQ(sen->usaOido, 0);
    EXPECT_EQ(s.flags & 0x1u, 0x1u) << "without SALIR_DEL_SITIO he keeps his place";
}

// Every animation lasts one frame here (the soldier has no animator), so the repetition counts show
// tick by tick: the minimum is used when it is not below the maximum, a negative count counts 0,
// and the second animation follows the main ones before the counts are drawn again.
TEST_F(ScriptSoldado, LaAnimacionCostumbristaRepiteSusAnimacionesHastaAgotarSusTicks) {
    struct Caso {
        const char* args;
        std::vector<int32_t> fases; // the phase after the start and after each tick
    };
    const Caso casos[] = {
        {"100 SER_ATADO 3 1", {26, 26, 26, 26, 26, 26}},
        {"100 SER_ATADO -4 -2 SER_ATADO 2 2", {26, 27, 27, 26, 27, 27}},
        {"100 SER_ATADO 1 1 * 1 1 SER_ATADO SER_ATADO", {24, 26, 26, 26, 26, 26}},
    };
    for (const Caso& c : casos) {
        Lanza(std::string("! PON_ANIM_COSTUMBRISTA ") + c.args + " ! ESPERAR_INFINITO");
        ASSERT_EQ(s.instruccion, 20) << c.args;
        std::vector<int32_t> fases{s.faseInstruccion};
        for (size_t t = 1; t < c.fases.size(); t++) {
            Tick();
            fases.push_back(s.faseInstruccion);
        }
        EXPECT_EQ(fases, c.fases) << c.args;
        EXPECT_EQ(Codigo(), 'J') << c.args;
    }
    // Minimum 3, maximum 1: three passes of the main animation per cycle.
    Lanza("! PON_ANIM_COSTUMBRISTA 100 SER_ATADO 3 1 ! ESPERAR_INFINITO");
    std::vector<int32_t> restantes{s.repeticionesCostumbrista};
    for (int t = 0; t < 5; t++) {
        Tick();
        restantes.push_back(s.repeticionesCostumbrista);
    }
    EXPECT_EQ(restantes, (std::vector<int32_t>{2, 1, 0, 2, 1, 0}));
}

// The total ticks run out: the outro plays and the script goes on; with total 0 that happens as soon
// as the first animation's frames have run; without an outro the script goes on at once.
TEST_F(ScriptSoldado, LaAnimacionCostumbristaAcabaConSuOutroYElScriptSigue) {
    Lanza("! PON_ANIM_COSTUMBRISTA 0 SER_ATADO 1 1 * 1 1 * SER_ATADO ! ESPERAR_INFINITO");
    EXPECT_EQ(s.faseInstruccion, 26);
    Tick();
    EXPECT_EQ(s.instruccion, 20);
    EXPECT_EQ(s.faseInstruccion, 28) << "the outro after the first animation";
    Tick();
    EXPECT_EQ(Codigo(), '$');
    EXPECT_EQ(s.instruccion, 2);
    EXPECT_EQ(s.animCostumbrista, nullptr) << "the record is freed on leaving";

    Lanza("! PON_ANIM_COSTUMBRISTA 3 SER_ATADO ! ESPERAR_INFINITO");
    int ticks = 0;
    for (; ticks < 20 && Codigo() == 'J'; ticks++) Tick();
    EXPECT_EQ(ticks, 3) << "three ticks, then the script goes on without an outro";
    EXPECT_EQ(s.instruccion, 2);
}

// A stimulus whose position kind gives no place does not interrupt the animation: its phases go on
// and the stimulus waits.
TEST_F(ScriptSoldado, UnEstimuloSinLugarNoInterrumpeLaAnimacionCostumbrista) {
    Lanza("! PON_ANIM_COSTUMBRISTA 100 SER_ATADO 2 2 ! ESPERAR_INFINITO");
    Estimulo e;
    e.tipo = 1;
    e.clase = 4;
    ASSERT_TRUE(s.GetSentidos()->pendientes.Add(e));
    s.GetSentidos()->nuevoEstimulo = 1;
    Tick();
    EXPECT_EQ(s.instruccion, 20);
    EXPECT_EQ(s.repeticionesCostumbrista, 0) << "the second pass ran";
    EXPECT_FALSE(s.GetSentidos()->pendientes.IsVacia());
}

// Getting into a compartment: one already inside goes on with the script at once, seated by script;
// a compartment the movement manager refuses at once (this soldier has no motor) and a missing one
// skip the instruction.
TEST_F(ScriptSoldado, EntraEnElHabitaculoYSigueSentadoPorScript) {
    Bicho camion{"CAMION9"};
    Lanza("! ESPERAR_TIEMPO 5 ! ESPERAR_INFINITO");
    b.dentroDe = &camion;
    s.IniciaEntraEnHabitaculo(&camion);
    b.dentroDe = nullptr;
    EXPECT_EQ(GetObjetivo<Bicho>(s.habitaculoEntrada), &camion);
    EXPECT_EQ(Codigo(), '$');
    EXPECT_EQ(s.instruccion, 2);
    EXPECT_TRUE(s.flags & 0x2000000u) << "seated by script";

    s.flags &= ~0x2000000u;
    Lanza("! ESPERAR_TIEMPO 5 ! ESPERAR_INFINITO");
    s.IniciaEntraEnHabitaculo(&camion);
    EXPECT_EQ(Codigo(), '$') << "refused at once";
    EXPECT_EQ(s.instruccion, 2);
    EXPECT_FALSE(s.flags & 0x2000000u);

    Lanza("! ENTRA_EN_HABITACULO NINGUNO ! ESPERAR_INFINITO");
    EXPECT_EQ(Codigo(), '$') << "a missing compartment is skipped";
}

// A soldier his script seated moves his script on to its next statement, without running it, when an
// action or his routine starts; one not seated leaves the script where it is.
TEST_F(ScriptSoldado, UnaAccionLevantaAlSentadoPorScript) {
    Bicho camion{"CAMION9"};
    for (const bool sentado : {true, false}) {
        for (const bool rutina : {false, true}) {
            s.flags &= ~0x2000000u;
            s.EntraPorDefecto(0);
            Lanza("! ESPERAR_TIEMPO 5 ! ESPERAR_TIEMPO 6 ! ESPERAR_TIEMPO 7 ! ESPERAR_INFINITO");
            b.dentroDe = &camion;
            s.IniciaEntraEnHabitaculo(&camion);
            b.dentroDe = nullptr;
            ASSERT_TRUE(s.flags & 0x2000000u);
            if (!sentado) s.flags &= ~0x2000000u;
            const int32_t antes = s.script->sentencia, instruccion = s.instruccion;
            if (rutina)
                s.EntraPorDefecto(0);
            else
                s.EntraAccion(42, 0);
            EXPECT_EQ(s.script->sentencia, sentado ? antes + 1 : antes) << sentado << rutina;
            EXPECT_EQ(s.modo, rutina ? CAS::MSA_POR_DEFECTO : CAS::MSA_ACCION);
            EXPECT_EQ(s.instruccion, instruccion) << "the next statement does not run";
        }
    }
}

// Every animation lasts one frame here: the take-out ends on the first tick, the look loops, and the
// put-away of a watch of T ticks starts on tick T + 2; the script goes on when it is over.
TEST_F(ScriptSoldado, LaVigiaConPrismaticosLosGuardaEnElTickTMasDos) {
    const int32_t sacar = FindIdAnimacion("SACAR_PRISMATICOS");
    const int32_t mirar = FindIdAnimacion("MIRAR_PRISMATICOS");
    const int32_t guardar = FindIdAnimacion("GUARDAR_PRISMATICOS");
    for (const int32_t t : {0, 1, 3, 10}) {
        Lanza("! PONTE_EN_MODO_ESPECIAL MODO_VIGIA " + std::to_string(t) + " ! ESPERAR_INFINITO");
        ASSERT_EQ(s.modo, CAS::MSA_SCRIPT) << t;
        ASSERT_EQ(s.instruccion, 3) << t;
        EXPECT_EQ(s.animVigia, sacar) << t;
        int tickGuardar = 0, tickSigue = 0, ticksMirando = 0;
        for (int k = 1; k <= t + 10 && !tickSigue; k++) {
            Tick();
            if (!tickGuardar && s.animVigia == guardar) tickGuardar = k;
            if (s.animVigia == mirar && s.GetSentidos()->modoVista == 1) ticksMirando++;
            if (Codigo() == '$') tickSigue = k;
        }
        EXPECT_EQ(tickGuardar, t + 2) << t;
        EXPECT_EQ(tickSigue, t + 3) << "a put-away of one frame, watch of " << t;
        EXPECT_EQ(ticksMirando, t + 1) << "looking through them with the lookout's view";
        EXPECT_EQ(s.GetSentidos()->modoVista, 0) << "the normal view once they are away";
    }
}

// A take-out longer than a watch of 0 ticks: the put-away starts on the second tick and the special
// view is never switched on. Without end he looks on and on; lying, he uses the forms on the ground,
// chosen again when he puts them away.
TEST_F(ScriptSoldado, LaVigiaCortaNuncaEnciendeLaVistaYLaPosturaEligeLasAnimaciones) {
    Lanza("! PONTE_EN_MODO_ESPECIAL MODO_VIGIA 0 ! ESPERAR_INFINITO");
    s.framesVigia = 10;
    bool vista = false;
    Tick();
    EXPECT_EQ(s.animVigia, FindIdAnimacion("SACAR_PRISMATICOS"));
    Tick();
    EXPECT_EQ(s.animVigia, FindIdAnimacion("GUARDAR_PRISMATICOS")) << "put away on the second tick";
    for (int k = 0; k < 5 && Codigo() == '>'; k++) {
        vista = vista || s.GetSentidos()->modoVista == 1;
        Tick();
    }
    EXPECT_EQ(Codigo(), '$');
    EXPECT_FALSE(vista);

    logico.actual = 2;
    Lanza("! PONTE_EN_MODO_ESPECIAL MODO_VIGIA -1 ! ESPERAR_INFINITO");
    EXPECT_EQ(s.animVigia, FindIdAnimacion("SACAR_PRISMATICOS_EN_TIERRA"));
    for (int k = 0; k < 300; k++) Tick();
    EXPECT_EQ(s.instruccion, 3) << "a watch without end";
    EXPECT_EQ(s.animVigia, FindIdAnimacion("MIRAR_PRISMATICOS_EN_TIERRA"));

    logico.actual = 2;
    Lanza("! PONTE_EN_MODO_ESPECIAL MODO_VIGIA 2 ! ESPERAR_INFINITO");
    EXPECT_EQ(s.animVigia, FindIdAnimacion("SACAR_PRISMATICOS_EN_TIERRA"));
    Tick();
    logico.actual = 0; // he stood up meanwhile
    Tick();
    EXPECT_EQ(s.animVigia, FindIdAnimacion("MIRAR_PRISMATICOS_EN_TIERRA")) << "the look keeps its posture";
    for (int k = 0; k < 5 && s.animVigia != FindIdAnimacion("GUARDAR_PRISMATICOS"); k++) Tick();
    EXPECT_EQ(s.animVigia, FindIdAnimacion("GUARDAR_PRISMATICOS")) << "put away standing";
}

// While he looks, bodies, a tied comrade and the far enemies do not interrupt him; an enemy in
// action does, unless his weapon is busy.
TEST_F(ScriptSoldado, DuranteLaVigiaSoloLoInterrumpeUnEnemigoEnAccion) {
    Bicho enemigo{"ENEMIGO"};
    struct Caso {
        int32_t tipo;
        bool fuera;   // the enemy is out of action
        bool ocupado; // the weapon is being raised
        bool interrumpe;
    };
    const Caso casos[] = {
        {30, false, false, false}, {31, false, false, false}, {32, false, false, false}, {35, false, false, false},
        {36, false, false, false}, {19, false, false, false}, {20, false, false, false}, {23, false, false, false},
        {4, true, false, false},   {4, false, true, false},   {4, false, false, true},   {7, false, false, true},
    };
    Sentidos* sen = s.GetSentidos();
    for (const Caso& c : casos) {
        Lanza("! PONTE_EN_MODO_ESPECIAL MODO_VIGIA 100 ! ESPERAR_INFINITO");
        ASSERT_EQ(s.instruccion, 3);
        enemigo.flagsEstado = c.fuera ? Bicho::kFueraDeAccion : 0;
        s.disparador->estado = c.ocupado ? Disparador::DISP_LEVANTANDO : Disparador::DISP_NINGUNO;
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = c.tipo;
        e.objetivo.SetBicho(&enemigo);
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = 1;
        Tick();
        const bool interrumpido = s.modo != CAS::MSA_SCRIPT || s.instruccion != 3;
        EXPECT_EQ(interrumpido, c.interrumpe) << "kind " << c.tipo << " out " << c.fuera << " busy " << c.ocupado;
        s.disparador->estado = Disparador::DISP_NINGUNO;
        sen->pendientes.Clear();
    }
}

// Message 95 asks whether he can take a script now: in his own routine or a script, yes.
TEST_F(ScriptSoldado, ElMensaje95DiceSiPuedeTomarUnScript) {
    struct Caso {
        int32_t modo;
        uint8_t libre;
    };
    for (const Caso c : {Caso{CAS::MSA_POR_DEFECTO, 1}, Caso{CAS::MSA_SCRIPT, 1}, Caso{CAS::MSA_ACCION, 0},
                         Caso{CAS::MSA_ATONTADO, 0}}) {
        s.modo = c.modo;
        RespuestaTomaScript r;
        r.libre = 7;
        s.Mensaje(95, reinterpret_cast<intptr_t>(&r));
        EXPECT_EQ(r.libre, c.libre) << c.modo;
    }
    s.modo = CAS::MSA_POR_DEFECTO;
    s.Mensaje(95, 0); // no record: nothing to write
}

namespace {

// Keeps the codes of the messages the target is sent, and the impact records' order kinds.
struct OyenteScript : Compor {
    void Mensaje(int32_t evento, intptr_t parametro) override {
        mensajes.push_back(evento);
        if (evento == 5 && parametro) {
            const RegistroImpacto& r = *reinterpret_cast<const RegistroImpacto*>(parametro);
            DatosOrden d;
            ordenes.push_back(r.plantilla ? r.plantilla->Get(d).tipo : -1);
            atacantes.push_back(r.atacante);
        }
    }
    std::vector<int32_t> mensajes;
    std::vector<int32_t> ordenes;
    std::vector<Bicho*> atacantes;
};

class ScriptSoldadoBlanco : public ScriptSoldado {
protected:
    void SetUp() override {
        ScriptSoldado::SetUp();
        blanco.pos[0] = 60.0f, blanco.pos[1] = 20.0f;
        blanco.poligono = &pol;
        blanco.compor = &oyente;
        RegistraBichos(mundo, {&blanco});
    }
    void TearDown() override {
        blanco.compor = nullptr;
        ScriptSoldado::TearDown();
    }
    Bicho blanco{"BLANCO"};
    OyenteScript oyente;
};

} // namespace

// DISPARA_MATA: he looks at the creature, and each time his weapon stands aimed he fires at it and
// tells it who shoots (event 5, order 10); the weapon lowered, the script goes on.
TEST_F(ScriptSoldadoBlanco, DisparaMataAvisaAlBlancoCadaVezQueApunta) {
    Lanza("! DISPARA_MATA BLANCO ! ESPERAR_INFINITO", true);
    ASSERT_EQ(s.modo, CAS::MSA_SCRIPT);
    ASSERT_EQ(s.instruccion, 4);
    EXPECT_EQ(s.faseInstruccion, 1);
    EXPECT_FLOAT_EQ(s.posDisparoScript.x, 60.0f) << "aimed at the creature's place";
    EXPECT_EQ(GetObjetivo<Bicho>(s.bichoDisparoScript), &blanco);

    s.SetFaseDisparar(2);
    for (int k = 0; k < 2; k++) {
        s.disparador->estado = Disparador::DISP_LEVANTADO;
        Tick();
    }
    EXPECT_EQ(oyente.ordenes, (std::vector<int32_t>{10, 10}));
    EXPECT_EQ(oyente.atacantes, (std::vector<Bicho*>{&b, &b}));
    s.disparador->estado = Disparador::DISP_TERMINADO;
    Tick();
    EXPECT_EQ(s.faseInstruccion, 3) << "the burst over, the weapon comes down";
    s.disparador->estado = Disparador::DISP_BAJADO;
    Tick();
    EXPECT_EQ(Codigo(), '$');
    EXPECT_EQ(s.instruccion, 2);
}

// A missing creature, one off the floor, a point outside his scenario: the script goes on.
TEST_F(ScriptSoldadoBlanco, UnDisparoSinBlancoValidoSigueConElScript) {
    Lanza("! DISPARA_MATA NADIE ! ESPERAR_INFINITO", true);
    EXPECT_EQ(Codigo(), '$');
    blanco.poligono = nullptr;
    Lanza("! DISPARA_MATA BLANCO ! ESPERAR_INFINITO", true);
    EXPECT_EQ(Codigo(), '$') << "a creature off the floor";
    blanco.poligono = &pol;
    Lanza("! ESPERAR_TIEMPO 5 ! ESPERAR_INFINITO");
    s.IniciaDisparar(PosMundo{5, 5, 0, nullptr}, nullptr);
    EXPECT_EQ(Codigo(), '$') << "a point outside his scenario";
    EXPECT_EQ(s.instruccion, 2);
    EXPECT_TRUE(oyente.mensajes.empty());
}

// TESTEA_SI_CAJABOTELLAS_ESTA_NARCOTIZADA marks a drugged crate; BEBE_LOGICO then stuns him later and
// puts the other occupants of his compartment to sleep (message 244), not himself.
TEST_F(ScriptSoldadoBlanco, LaCajaNarcotizadaDuermeALosCompanerosDelHabitaculo) {
    Bicho caja{"CAJA1"};
    DatosEspecificos datos;
    caja.tipo = TPB_CAJADEBOTELLAS;
    caja.datosTipo = &datos;
    RegistraBichos(mundo, {&caja});
    for (const int32_t narcotizada : {0, 1}) {
        datos.palabras[0] = narcotizada;
        s.flags &= ~(0x20000u | 0x40000u | CAS::FL_ATONTAR_PENDIENTE);
        Lanza("! TESTEA_SI_CAJABOTELLAS_ESTA_NARCOTIZADA CAJA1 ! ESPERAR_INFINITO", true);
        EXPECT_EQ(s.flags & 0x60000u, narcotizada ? 0x60000u : 0u) << narcotizada;
        EXPECT_EQ(Codigo(), '$');
    }

    Bicho camion{"CAMION1"};
    Habitaculo h;
    h.cargado = 1;
    for (Bicho* o : {&b, &blanco}) {
        auto ocupante = std::make_unique<OcupanteHabitaculo>();
        ocupante->bicho = o;
        h.ocupantes.push_back(std::move(ocupante));
    }
    camion.habitaculo = &h;
    b.dentroDe = &camion;
    Lanza("! BEBE_LOGICO ! ESPERAR_INFINITO");
    EXPECT_TRUE(s.flags & CAS::FL_ATONTAR_PENDIENTE);
    EXPECT_EQ(s.flags & 0x60000u, 0u);
    EXPECT_EQ(oyente.mensajes, std::vector<int32_t>{244});
    Lanza("! BEBE_LOGICO ! ESPERAR_INFINITO");
    EXPECT_EQ(oyente.mensajes, std::vector<int32_t>{244}) << "a second drink puts nobody to sleep";
    b.dentroDe = nullptr;
    camion.habitaculo = nullptr;
    h.ocupantes.clear();
    h.cargado = 0;
    QuitaBicho(mundo, &caja);
}

namespace {

// The burst's shot over: the shooter waits again.
void AcabaDisparo(CAS& s) { s.disparador->estado = Disparador::DISP_TERMINADO; }

} // namespace

// At a transfer, without end: he waits 1-5 ticks, raises the weapon, fires a burst of one shot
// (2 in 3) or two or three (1 in 6 each) and, standing, waits 5-15 ticks with the weapon up for
// the next; the script never goes on.
TEST_F(ScriptSoldado, LaVigilanciaDeZonaDisparaRafagasCortasSinFin) {
    Transfer puesto;
    ASSERT_EQ(puesto.Load(nullptr), 0);
    b.transfer = &puesto;
    Lanza("! VIGILA_ZONAPOSACT -1 ! ESPERAR_INFINITO");
    ASSERT_EQ(s.instruccion, 14);
    EXPECT_EQ(s.faseInstruccion, 9);
    EXPECT_EQ(s.vigilanciaSinFin, 1);
    EXPECT_GE(s.ticksSubfaseVigilancia, 1);
    EXPECT_LE(s.ticksSubfaseVigilancia, 5);

    std::map<int32_t, int> rafagas;
    int32_t esperaMin = 100, esperaMax = -1;
    bool primera = true;
    for (int n = 0; n < 600; n++) {
        int ticks = 0;
        while (s.faseInstruccion == 9 && ticks++ < 20) Tick();
        ASSERT_EQ(s.faseInstruccion, 12) << "raising after the wait";
        s.disparador->estado = Disparador::DISP_LEVANTADO;
        Tick();
        ASSERT_EQ(s.faseInstruccion, 11) << "aimed, the burst starts";
        const int32_t disparos = s.disparosRafaga;
        rafagas[disparos]++;
        for (int k = 1; k < disparos; k++) {
            AcabaDisparo(s);
            Tick();
            ASSERT_EQ(s.faseInstruccion, 11) << "shot " << k << " of " << disparos;
            s.disparador->estado = Disparador::DISP_DISPARANDO;
        }
        AcabaDisparo(s);
        Tick();
        ASSERT_EQ(s.faseInstruccion, 9) << "standing, he waits with the weapon up";
        // The wait counts down from this tick on.
        const int32_t espera = s.ticksSubfaseVigilancia;
        esperaMin = std::min(esperaMin, espera), esperaMax = std::max(esperaMax, espera);
        s.disparador->estado = Disparador::DISP_LEVANTADO;
        primera = false;
    }
    EXPECT_FALSE(primera);
    EXPECT_EQ(Codigo(), '8') << "without end the script stays";
    ASSERT_EQ(rafagas.size(), 3u);
    EXPECT_GT(rafagas[1], 340);
    EXPECT_LT(rafagas[1], 460);
    EXPECT_GT(rafagas[2], 60);
    EXPECT_GT(rafagas[3], 60);
    EXPECT_EQ(esperaMin, 5);
    EXPECT_EQ(esperaMax, 15);
    b.transfer = nullptr;
}

// With positive ticks the watch ends only between bursts: run out during a burst, he lowers the
// weapon first; lying down he lowers it after every burst; without a cable or transfer he sweeps
// and the script goes on once the ticks are over.
TEST_F(ScriptSoldado, LaVigilanciaDeZonaAcabaSoloFueraDeUnaRafaga) {
    Lanza("! VIGILA_ZONAPOSACT 2 ! ESPERAR_INFINITO");
    ASSERT_EQ(s.instruccion, 14);
    EXPECT_EQ(s.faseInstruccion, 8) << "no cable or transfer: he sweeps";
    Tick();
    Tick();
    EXPECT_EQ(Codigo(), '8');
    Tick();
    EXPECT_EQ(Codigo(), '$') << "the ticks over, the script goes on";

    Transfer puesto;
    ASSERT_EQ(puesto.Load(nullptr), 0);
    b.transfer = &puesto;
    Lanza("! VIGILA_ZONAPOSACT 4 ! ESPERAR_INFINITO");
    s.ticksSubfaseVigilancia = 0;
    Tick();
    ASSERT_EQ(s.faseInstruccion, 12);
    s.disparador->estado = Disparador::DISP_LEVANTADO;
    Tick();
    ASSERT_EQ(s.faseInstruccion, 11);
    s.disparosRafaga = 1;
    for (int t = 0; t < 10; t++) Tick();
    EXPECT_EQ(Codigo(), '8') << "the ticks ran out during the burst";
    EXPECT_LE(s.ticksVigilancia, 0);
    AcabaDisparo(s);
    Tick();
    EXPECT_EQ(s.faseInstruccion, 10) << "time over: the weapon comes down";
    EXPECT_EQ(Codigo(), '8');
    s.disparador->estado = Disparador::DISP_BAJADO;
    Tick();
    EXPECT_EQ(Codigo(), '$') << "the weapon down, out of the burst, the script goes on";

    Lanza("! VIGILA_ZONAPOSACT -1 ! ESPERAR_INFINITO");
    logico.actual = EL_TUMBADO;
    s.ticksSubfaseVigilancia = 0;
    Tick();
    s.disparador->estado = Disparador::DISP_LEVANTADO;
    Tick();
    ASSERT_EQ(s.faseInstruccion, 11);
    s.disparosRafaga = 1;
    AcabaDisparo(s);
    Tick();
    EXPECT_EQ(s.faseInstruccion, 10) << "lying, he lowers the weapon after the burst";
    s.disparador->estado = Disparador::DISP_BAJADO;
    Tick();
    EXPECT_EQ(s.faseInstruccion, 9);
    EXPECT_GE(s.ticksSubfaseVigilancia, 5);
    EXPECT_LE(s.ticksSubfaseVigilancia, 15);
    b.transfer = nullptr;
    Tick();
    Tick();
    for (int t = 0; t < 20 && s.faseInstruccion == 9; t++) Tick();
    EXPECT_EQ(s.faseInstruccion, 8) << "the transfer left, he sweeps again";
    EXPECT_EQ(Codigo(), '8');
}

// SET_EL_VENTANA_LATERAL / _ABAJO: he walks to the window, looks at it, and once turned (or the
// window out of sight) steps into it facing out and takes the side or low posture; the posture
// taken, the script goes on with the window kept.
TEST_F(ScriptSoldadoBlanco, EnLaVentanaTomaSuPosturaMirandoAfuera) {
    Bicho ventana{"VENTANA1"};
    ventana.pos[0] = 30.0f, ventana.pos[1] = 40.0f, ventana.pos[2] = 2.0f;
    ventana.poligono = &pol;
    ventana.angulo = 0x20000000u;
    RegistraBichos(mundo, {&ventana});
    struct Caso {
        const char* orden;
        int32_t postura;
        uint32_t vista;
    };
    for (const Caso c : {Caso{"SET_EL_VENTANA_LATERAL", EL_VENTANA_LATERAL, Vigilador::MIRANDO_POS},
                         Caso{"SET_EL_VENTANA_ABAJO", EL_VENTANA_ABAJO, Vigilador::POS_INALCANZABLE}}) {
        b.pos[0] = 10.0f, b.pos[1] = 20.0f;
        Lanza(std::string("! ") + c.orden + " VENTANA1 ! ESPERAR_INFINITO", true);
        ASSERT_EQ(s.instruccion, 11) << c.orden;
        EXPECT_EQ(s.faseInstruccion, 5);
        EXPECT_EQ(s.posturaVentana, c.postura);
        Tick();
        EXPECT_EQ(s.faseInstruccion, 5) << "still walking";
        Tick(GM::FALLIDO);
        ASSERT_EQ(s.faseInstruccion, 6) << "a failed walk looks at the window too";
        s.GetVigilador()->estado = Vigilador::GIRANDO_A_POS;
        Tick();
        EXPECT_EQ(s.faseInstruccion, 6) << "still turning";
        s.GetVigilador()->estado = c.vista;
        Tick();
        ASSERT_EQ(s.faseInstruccion, 7);
        EXPECT_FLOAT_EQ(b.pos[0], 30.0f);
        EXPECT_FLOAT_EQ(b.pos[1], 40.0f);
        EXPECT_EQ(b.angulo, 0xA0000000u) << "facing out of the window";
        EXPECT_EQ(gm->posturaPedida, c.postura);
        EXPECT_EQ(gm->objetoPostura, &ventana);
        Tick();
        EXPECT_EQ(s.instruccion, 11) << "taking the posture";
        Tick(GM::HECHO);
        EXPECT_EQ(Codigo(), '$') << c.orden;
        EXPECT_EQ(GetObjetivo<Bicho>(s.ventanaAsomado), &ventana);
    }
    QuitaBicho(mundo, &ventana);
}

// A window not found, and one outside his scenario, skip the instruction.
TEST_F(ScriptSoldadoBlanco, UnaVentanaQueNoEstaONoSeVeSeSalta) {
    Lanza("! SET_EL_VENTANA_ABAJO NINGUNA ! ESPERAR_INFINITO", true);
    EXPECT_EQ(Codigo(), '$');
    blanco.poligono = nullptr;
    Lanza("! SET_EL_VENTANA_LATERAL BLANCO ! ESPERAR_INFINITO", true);
    ASSERT_EQ(s.instruccion, 11);
    Tick(GM::HECHO);
    EXPECT_EQ(Codigo(), '$') << "a window off his floor";
    EXPECT_EQ(GetObjetivo<Bicho>(s.ventanaAsomado), nullptr);
}

// IRAPOSP walks to the predefined position (the position bank's transfer) in the style and at the
// speed its arguments give, ENGANCHA_POSICION takes it up where he stands; the movement over, done
// or failed, the script goes on. A name the bank does not hold is skipped.
TEST_F(ScriptSoldado, VaALaPosicionPredefinidaYLaOcupa) {
    EntradaNombre fuera("FUERA");
    nombres.Add(&fuera);
    Lanza("! IRAPOSP FUERA ! ESPERAR_INFINITO");
    EXPECT_EQ(Codigo(), '$') << "not a position of the bank";

    auto& banco = mundo.gestoresMapa->bancoPosiciones = std::make_unique<BancoPosiciones>();
    ASSERT_EQ(banco->Load(Nodo("( [ .NOMBRE GARITA ] )")), 0);
    mundo.gestorNombres = banco.get();
    Transfer* garita = banco->FindTransfer("GARITA");
    ASSERT_NE(garita, nullptr);
    struct Caso {
        const char* args;
        float velocidad;
        uint8_t corre;
        int32_t estilo;
        int32_t estadoFinal;
    };
    for (const Caso c : {Caso{"GARITA NORMAL ANDANDO FALSE", 3.0f, 0, 0, GM::HECHO},
                         Caso{"GARITA AGACHADO CORRIENDO FALSE", 5.5f, 1, 5, GM::FALLIDO},
                         Caso{"GARITA NORMAL ANDANDO SLOW", 1.5f, 0, 0, GM::HECHO}}) {
        gm->objetoPedido = nullptr;
        Lanza(std::string("! IRAPOSP ") + c.args + " ! ESPERAR_INFINITO");
        ASSERT_EQ(s.instruccion, 13) << c.args;
        EXPECT_EQ(gm->objetoPedido, garita) << c.args;
        EXPECT_FLOAT_EQ(gm->velocidadPedida, c.velocidad) << c.args;
        EXPECT_EQ(gm->correrPedido, c.corre) << c.args;
        EXPECT_EQ(gm->estiloPedido, c.estilo) << c.args;
        Tick();
        EXPECT_EQ(Codigo(), '&') << "still walking";
        Tick(c.estadoFinal);
        EXPECT_EQ(Codigo(), '$') << c.args;
    }

    gm->objetoPedido = nullptr;
    Lanza("! ENGANCHA_POSICION GARITA ! ESPERAR_INFINITO");
    ASSERT_EQ(s.instruccion, 13);
    EXPECT_EQ(gm->objetoPedido, nullptr) << "taken up where he stands, no walk";
    EXPECT_EQ(gm->GetTipoOrden(), GM::ORDEN_USAR_POSICION);
    s.alertado = 1, s.ticksAlerta = 0;
    Tick(GM::HECHO);
    EXPECT_EQ(Codigo(), '$');
    EXPECT_EQ(s.ticksAlerta, s.ticksCalma) << "an alerted soldier's calm-down starts again";
}

// Without the script advance the instruction runs again when the movement ends, so he keeps going to
// the position.
TEST_F(ScriptSoldado, SinAvanzarElScriptVuelveAIrALaPosicion) {
    auto& banco = mundo.gestoresMapa->bancoPosiciones = std::make_unique<BancoPosiciones>();
    ASSERT_EQ(banco->Load(Nodo("( [ .NOMBRE GARITA ] )")), 0);
    mundo.gestorNombres = banco.get();
    Lanza("! IRAPOSP GARITA ! ESPERAR_INFINITO");
    s.seguirScriptEnganche = 0;
    gm->objetoPedido = nullptr;
    Tick(GM::HECHO);
    EXPECT_EQ(Codigo(), '&');
    EXPECT_EQ(s.instruccion, 13);
    EXPECT_EQ(gm->objetoPedido, banco->FindTransfer("GARITA")) << "the walk ordered again";
}

namespace {

constexpr uint32_t kAtontarSentado = 0x20000;
constexpr uint32_t kDormirCompaneros = 0x40000;

} // namespace

// PONTE_EN_HABITACULO: he walks to the compartment (a failed walk still tries to get in), sits there
// the ticks asked, then, the script moved on, gets up and goes on with it once outside; -1 keeps him
// seated without end; a missing compartment is skipped.
TEST_F(ScriptSoldado, SeSientaEnElHabitaculoLosTicksPedidos) {
    Bicho camion{"CAMION9"};
    RegistraBichos(mundo, {&camion});
    Lanza("! PONTE_EN_HABITACULO NINGUNO 5 ! ESPERAR_INFINITO", true);
    EXPECT_EQ(Codigo(), '$') << "a missing compartment";

    Lanza("! PONTE_EN_HABITACULO CAMION9 3 ! ESPERAR_INFINITO", true);
    ASSERT_EQ(s.instruccion, 18);
    EXPECT_EQ(s.faseInstruccion, 15);
    EXPECT_EQ(GetObjetivo<Bicho>(s.habitaculo), &camion);
    Tick();
    EXPECT_EQ(s.faseInstruccion, 15) << "still walking";
    Tick(GM::FALLIDO);
    EXPECT_EQ(s.faseInstruccion, 16) << "a failed walk tries to get in as well";
    Tick();
    EXPECT_EQ(s.faseInstruccion, 16) << "not inside yet";
    b.dentroDe = &camion;
    Tick();
    ASSERT_EQ(s.faseInstruccion, 17);
    EXPECT_EQ(s.ticksHabitaculo, 3);
    Tick();
    Tick();
    EXPECT_EQ(s.faseInstruccion, 17);
    Tick();
    EXPECT_EQ(s.faseInstruccion, 19) << "time up: he gets up";
    EXPECT_EQ(Codigo(), '$') << "the script moved on";
    Tick();
    EXPECT_EQ(s.faseInstruccion, 19) << "still inside";
    b.dentroDe = nullptr;
    Tick();
    EXPECT_NE(s.instruccion, 18) << "outside, the stay is over";
    EXPECT_FALSE(s.flags & 0x4000u);
    EXPECT_EQ(s.scriptInterrumpido, 1) << "getting up inside interrupts the script";

    s.scriptInterrumpido = 0;
    b.dentroDe = &camion;
    Lanza("! PONTE_EN_HABITACULO CAMION9 -1 ! ESPERAR_INFINITO", true);
    EXPECT_EQ(s.faseInstruccion, 17) << "already inside";
    for (int t = 0; t < 300; t++) Tick();
    EXPECT_EQ(s.faseInstruccion, 17) << "-1 never ends by time";
    b.dentroDe = nullptr;
    QuitaBicho(mundo, &camion);
}

// Seated without end, only an enemy seen, a noise or a fresh decoy get him up (to the place it calls
// him to, running); once there he stays alert 100 ticks, then the script takes him back.
TEST_F(ScriptSoldado, SoloUnEnemigoUnRuidoOUnSenueloNuevoLoLevantan) {
    Bicho camion{"CAMION9"}, enemigo{"ENEMIGO"};
    enemigo.pos[0] = 70.0f, enemigo.pos[1] = 80.0f;
    RegistraBichos(mundo, {&camion, &enemigo});
    struct Caso {
        int32_t tipo;
        bool agotado;
        bool levanta;
        float x; // where he goes
    };
    const Caso casos[] = {
        {4, false, true, 70.0f}, {27, false, true, 40.0f}, {34, false, true, 40.0f}, {43, false, true, 40.0f},
        {43, true, false, 0},    {30, false, false, 0},    {8, false, false, 0},
    };
    Sentidos* sen = s.GetSentidos();
    for (const Caso& c : casos) {
        b.dentroDe = &camion;
        s.scriptInterrumpido = 0;
        Lanza("! PONTE_EN_HABITACULO CAMION9 -1 ! ESPERAR_INFINITO", true);
        ASSERT_EQ(s.faseInstruccion, 17);
        s.senueloAgotado = c.agotado ? 1 : 0;
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = c.tipo;
        e.clase = c.tipo == 4 ? 1 : 5;
        e.objetivo.SetBicho(&enemigo);
        e.ruido.pos = PosMundo{40.0f, 50.0f, 0.0f, nullptr};
        ASSERT_TRUE(sen->pendientes.Add(e));
        Tick();
        EXPECT_EQ(s.faseInstruccion == 19, c.levanta) << "kind " << c.tipo << " worn out " << c.agotado;
        if (c.levanta) {
            EXPECT_FLOAT_EQ(s.posLevantarse.x, c.x) << "kind " << c.tipo;
        }
        sen->pendientes.Clear();
    }

    // Up for a noise, then outside: the run to the place, then the alert.
    b.dentroDe = &camion;
    s.scriptInterrumpido = 0;
    Lanza("! PONTE_EN_HABITACULO CAMION9 -1 ! ESPERAR_INFINITO", true);
    Estimulo ruido;
    ruido.tipo = 27;
    ruido.clase = 5;
    ruido.ruido.pos = PosMundo{40.0f, 50.0f, 0.0f, nullptr};
    ASSERT_TRUE(sen->pendientes.Add(ruido));
    Tick();
    ASSERT_EQ(s.faseInstruccion, 19);
    sen->pendientes.Clear();
    gm->aceptaGoToPos = true;
    b.dentroDe = nullptr;
    Tick();
    ASSERT_EQ(s.faseInstruccion, 20);
    EXPECT_FLOAT_EQ(gm->posPedida.x, 40.0f);
    EXPECT_FLOAT_EQ(gm->velocidadPedida, 5.5f);
    EXPECT_EQ(gm->correrPedido, 1);
    Tick(GM::HECHO);
    ASSERT_EQ(s.faseInstruccion, 21);
    EXPECT_EQ(s.ticksHabitaculo, 100);
    int t = 0;
    while (s.instruccion == 18 && t < 200) Tick(), t++;
    EXPECT_EQ(t, 100) << "alert for 100 ticks";

    // The group's script waiting to start gets him up as well.
    b.dentroDe = &camion;
    s.scriptInterrumpido = 0;
    Lanza("! PONTE_EN_HABITACULO CAMION9 -1 ! ESPERAR_INFINITO", true);
    s.flags |= 0x2000u;
    Tick();
    EXPECT_EQ(s.faseInstruccion, 19);
    s.flags &= ~0x2000u;
    b.dentroDe = nullptr;
    QuitaBicho(mundo, &camion);
    QuitaBicho(mundo, &enemigo);
}

// A drugged drink knocks him out where he sits: knocked-out word 3, watcher stopped, senses off, no
// interaction mask, control or captivity bits, and the compartment's others put to sleep; he stays so.
TEST_F(ScriptSoldado, UnaBebidaNarcotizadaLoDejaAtontadoSentado) {
    Bicho camion{"CAMION9"};
    RegistraBichos(mundo, {&camion});
    b.dentroDe = &camion;
    Lanza("! PONTE_EN_HABITACULO CAMION9 5 ! ESPERAR_INFINITO", true);
    ASSERT_EQ(s.faseInstruccion, 17);
    s.flags |= kAtontarSentado | kDormirCompaneros;
    b.flagsControl = 0x9;
    b.flagsA = 0x30;
    b.flagsCautivo = 0x4;
    s.GetSentidos()->percibe = 1;
    Tick();
    ASSERT_EQ(s.faseInstruccion, 18);
    EXPECT_EQ(b.flagsCautivo, 0u);
    EXPECT_EQ(b.estadoAtontado, 3);
    EXPECT_EQ(s.GetSentidos()->percibe, 0);
    EXPECT_EQ(b.flagsControl, 0u);
    EXPECT_EQ(b.flagsA, 0u);
    EXPECT_FALSE(s.flags & kDormirCompaneros);
    for (int t = 0; t < 50; t++) Tick();
    EXPECT_EQ(s.faseInstruccion, 18) << "the stay's time no longer counts";
    EXPECT_EQ(Codigo(), 'E');
    b.dentroDe = nullptr;
    QuitaBicho(mundo, &camion);
}

// Drugged before he sat down: knocked out as he sits, the bit taken.
TEST_F(ScriptSoldado, DrogadoAntesDeSentarseQuedaAtontadoAlSentarse) {
    Bicho camion{"CAMION9"};
    RegistraBichos(mundo, {&camion});
    b.dentroDe = &camion;
    s.flags |= kAtontarSentado;
    Lanza("! PONTE_EN_HABITACULO CAMION9 5 ! ESPERAR_INFINITO", true);
    EXPECT_EQ(s.faseInstruccion, 18);
    EXPECT_EQ(b.estadoAtontado, 3);
    EXPECT_FALSE(s.flags & kAtontarSentado);
    b.dentroDe = nullptr;
    QuitaBicho(mundo, &camion);
}

// DISPARA_MATA and VIGILA_ZONAPOSACT fire the short bursts of burst mode 1; leaving them puts the
// shooter back to the long aim (3).
TEST_F(ScriptSoldadoBlanco, DispararYVigilarZonaUsanRafagasCortasYAlSalirLaPunteriaLarga) {
    Transfer puesto;
    ASSERT_EQ(puesto.Load(nullptr), 0);
    b.transfer = &puesto;
    struct Caso {
        const char* orden;
        int32_t instruccion;
    };
    for (const Caso c : {Caso{"DISPARA_MATA BLANCO", 4}, Caso{"VIGILA_ZONAPOSACT -1", 14}}) {
        s.disparador->temporizador.claseApuntar = 2;
        Lanza(std::string("! ") + c.orden + " ! ESPERAR_INFINITO", true);
        ASSERT_EQ(s.instruccion, c.instruccion) << c.orden;
        EXPECT_EQ(s.disparador->temporizador.claseApuntar, 1) << c.orden;
        Lanza("! ESPERAR_TIEMPO 5 ! ESPERAR_INFINITO");
        EXPECT_EQ(s.instruccion, 2) << c.orden;
        EXPECT_EQ(s.disparador->temporizador.claseApuntar, 3) << c.orden;
    }
    b.transfer = nullptr;
}

// The torturer starts a round of torture only on a victim held for it (captivity bit 0x4): a free or
// tied one is left alone.
TEST_F(ScriptSoldado, ElTorturadorSoloTorturaAUnTorturado) {
    Bicho victima{"PRESO"};
    RegistraBichos(mundo, {&victima});
    RefSegura::Set(&s.torturado, &victima);
    s.modo = CAS::MSA_SCRIPT;
    s.instruccion = 15;
    for (const uint32_t cautivo : {0x0u, 0x20u, 0x4u}) {
        SCOPED_TRACE(cautivo);
        victima.flagsCautivo = cautivo;
        s.ticksTortura = 0;
        Tick();
        EXPECT_EQ(s.ticksTortura > 0, cautivo == 0x4u);
    }
    RefSegura::Reset(&s.torturado);
    s.instruccion = 0;
    s.modo = CAS::MSA_POR_DEFECTO;
    QuitaBicho(mundo, &victima);
}

// While a script runs, its reactivity flags say whether the soldier may leave his place; once it
// has ended, his own flag says it again.
TEST_F(ScriptSoldado, MientrasCorreElScriptSusFlagsDicenSiPuedeMoverse) {
    ASSERT_TRUE(s.flags & 0x4u) << "the description lets him leave his place";
    EXPECT_TRUE(s.PuedeMoverse());
    Lanza("! ESPERAR_TIEMPO 100");
    ASSERT_TRUE(s.ScriptEnMarcha());
    EXPECT_FALSE(s.PuedeMoverse()) << "the script's flags lack SALIR_DEL_SITIO";
    EXPECT_EQ(s.GetSentidos()->puedeInvestigar, 0);

    Script* libre = grupo.CargaScript(
        Nodo("[ .NOMBRE SUELTO .FLAGS_REACTIVIDAD ( SALIR_DEL_SITIO ) .ORDENES ( ! ESPERAR_TIEMPO 100 ) ]"));
    ASSERT_NE(libre, nullptr);
    PeticionScript p;
    p.programa = libre;
    p.grupo = &grupo;
    s.Mensaje(GrupoScript::kEventoLanzaScript, reinterpret_cast<intptr_t>(&p));
    ASSERT_TRUE(p.iniciada);
    ASSERT_TRUE(s.ScriptEnMarcha());
    s.flags &= ~0x4u;
    EXPECT_TRUE(s.PuedeMoverse()) << "the script lets him go though his own flag does not";

    s.script->Stop(&s.pasoScript);
    EXPECT_FALSE(s.ScriptEnMarcha());
    EXPECT_FALSE(s.PuedeMoverse());
    s.flags |= 0x4u;
    EXPECT_TRUE(s.PuedeMoverse());
}

// SET_INVISIBLE takes the soldier's kind bits (0x1 and the busy 0x400) out of his control word and
// of the kind mask others' visions read, and FALSE gives 0x1 back, both at once.
TEST_F(ScriptSoldado, SetInvisibleQuitaYDevuelveSuTipo) {
    b.flagsControl |= 0x1 | 0x400;
    b.flagsVisibilidad |= 0x1 | 0x400;
    Lanza("! SET_INVISIBLE TRUE ! ESPERAR_INFINITO");
    EXPECT_EQ(Codigo(), '$') << "done at once";
    EXPECT_EQ(b.flagsControl & 0x401u, 0u);
    EXPECT_EQ(b.GetBitsTipo() & 0x401u, 0u) << "others no longer see a soldier";
    Lanza("! SET_INVISIBLE FALSE ! ESPERAR_INFINITO");
    EXPECT_EQ(b.flagsControl & 0x401u, 0x1u);
    EXPECT_EQ(b.GetBitsTipo() & 0x401u, 0x1u);
    Lanza("! SET_INVISIBLE ! ESPERAR_INFINITO");
    EXPECT_EQ(b.GetBitsTipo() & 0x1u, 0u) << "TRUE by default";
}
