// The enemy soldier following a group's script: the waits, postures, turns, animations and special
// modes of its instructions, the chain of instructions that act at once, the weapon kept or lowered
// on leaving an instruction, the walk back after an interruption, and the group's launch and stop.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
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

#include <string>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// A movement manager whose status the test sets; its orders run as usual.
struct GestorScriptDoble : GestorMovimiento {
    int32_t GetEstado() const override { return estadoForzado; }
    int32_t estadoForzado = GM::EN_CURSO;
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
    // The group launches a script of these statements on the soldier.
    void Lanza(const std::string& ordenes) {
        const std::string texto = "[ .NOMBRE S" + std::to_string(numScripts++) + " .ORDENES ( " + ordenes + " ) ]";
        Script* programa = grupo.CargaScript(Nodo(texto.c_str()));
        ASSERT_NE(programa, nullptr) << texto;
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
