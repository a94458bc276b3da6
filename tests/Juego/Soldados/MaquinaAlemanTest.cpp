// The enemy soldier's modes: the first tick, the change parked while the weapon goes down, the end
// of an action, the timed waits, the ghost waiting for an invasion map, the hit step and death.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

namespace {

using CAS = ComporAlemanScript;

class MaquinaSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 )"));
    }
    void TearDown() override {
        s.Detach();
        PruebaNodosMsb::TearDown();
    }
    // A soldier read from the text and attached to his entity.
    void Prepara(const char* texto) {
        NodoMsb* n = Nodo(texto);
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(s.LoadDescripcion(n), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        ASSERT_NE(s.GetDisparador(), nullptr);
        ASSERT_NE(s.GetSentidos(), nullptr);
    }
    void Pendientes(int n) {
        s.GetSentidos()->pendientes.Clear();
        for (int i = 0; i < n; i++) {
            Estimulo e;
            e.tipo = 4 + i;
            ASSERT_TRUE(s.GetSentidos()->pendientes.Add(e));
        }
    }

    ParametrosPrueba parametros;
    Bicho b{"SOLDADO3"};
    CAS s;
};

} // namespace

TEST_F(MaquinaSoldado, SinRolElPrimerTickEntraEnSuRutina) {
    Prepara("[ ]");
    ASSERT_EQ(s.modo, CAS::MSA_INICIO);
    s.Update();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    // May go back to his route and has none: the walk back to his post.
    EXPECT_EQ(s.tipoPorDefecto, 0);
    EXPECT_EQ(b.flagsA, 0x220Eu);
    EXPECT_EQ(b.fuenteControl, 5);
    EXPECT_EQ(b.faseVida, 3);
    EXPECT_NE(b.flagsControl & 0x1u, 0u);

    // Without the route bit he stands still.
    CAS quieto;
    NodoMsb* n = Nodo("[ .PUEDE_VOLVER_A_RUTA 0 ]");
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(quieto.LoadDescripcion(n), 0);
    quieto.ActualizaInicio();
    EXPECT_EQ(quieto.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(quieto.tipoPorDefecto, 3);
}

// A lookout's first tick starts his binocular watch, with no end; the kind-flag word's bits 0x1
// (officer) and 0x4 (rifle in hand) are set afresh.
TEST_F(MaquinaSoldado, ElVigiaEmpiezaSuGuardiaYElFusilMarcaSuClase) {
    Prepara("[ .SOY_VIGIA 1 ]");
    b.flagsClase = 0x5u;
    s.Update();
    EXPECT_EQ(s.modo, CAS::MSA_SCRIPT);
    EXPECT_EQ(s.instruccion, 3);
    EXPECT_EQ(s.vigiaSinFin, 1);
    EXPECT_EQ(s.ticksVigia, -1);
    // Unarmed and of no rank: the bits left over are cleared.
    ASSERT_EQ(s.GetDisparador()->GetTipoArma(), 0);
    EXPECT_EQ(b.flagsClase, 0u);
}

// The first tick widens what his vision reacts to; a grenade carrier also sees bit 0x10 of the high
// word. Bits already set stay.
TEST_F(MaquinaSoldado, ElPrimerTickAmpliaLaMascaraDeSuVista) {
    struct Caso {
        uint32_t flagsEstado;
        uint64_t antes, despues;
    };
    const Caso casos[] = {
        {0, 0, 0x0000076300000000ull | 0x2D3EDBE6ull},
        {0x1000000u, 0, 0x0000077300000000ull | 0x2D3EDBE6ull},
        {0, 0x8000000000000001ull, 0x8000076300000000ull | 0x2D3EDBE7ull},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antes);
        VistaTriangular vista;
        Bicho bicho{"SOLDADO4"};
        bicho.vista = &vista;
        bicho.flagsEstado = c.flagsEstado;
        vista.mascara = c.antes;
        CAS otro;
        NodoMsb* n = Nodo("[ ]");
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(otro.LoadDescripcion(n), 0);
        ASSERT_EQ(otro.Attach(&bicho), 0);
        vista.mascara = c.antes;
        otro.ActualizaInicio();
        EXPECT_EQ(vista.mascara, c.despues);
        otro.Detach();
    }
}

// After his first tick a soldier carries his kind (0x1) and his vision looks for the commando and
// for comrades stunned, tied or dead; a comrade going about his rounds it passes by, and so do the
// other visions that do not look for soldiers.
TEST_F(MaquinaSoldado, SuVistaBuscaAlComandoYALosCompanerosCaidos) {
    VistaTriangular vista;
    b.vista = &vista;
    Prepara("[ ]");
    Bicho companero{"SOLDADO5"};
    CAS otro;
    NodoMsb* n = Nodo("[ ]");
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(otro.LoadDescripcion(n), 0);
    ASSERT_EQ(otro.Attach(&companero), 0);
    s.Update();
    otro.Update();
    EXPECT_EQ(b.GetBitsTipo() & 0x1u, 0x1u);
    EXPECT_EQ(companero.GetBitsTipo(), 0x1u);
    struct Caso {
        const char* quien;
        uint64_t tipos;
        bool visto;
    };
    const Caso casos[] = {
        {"the commando", 0x2, true},
        {"a comrade on his rounds", companero.GetBitsTipo(), false},
        {"a stunned comrade", companero.GetBitsTipo() | 0x80000, true},
        {"a tied comrade", companero.GetBitsTipo() | 0x8000000, true},
        {"a dead comrade", companero.GetBitsTipo() | 0x100000, true},
        {"nothing to notice", 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quien);
        Bicho x{"X"};
        x.SetBitsTipo(c.tipos);
        EXPECT_EQ((GetMascaraTiposBicho(&x) & vista.mascara) != 0, c.visto);
    }
    // A vision that looks only for the player's characters passes the soldier by.
    EXPECT_EQ(GetMascaraTiposBicho(&b) & 0x2u, 0u);
    otro.Detach();
    s.Detach();
    b.vista = nullptr;
}

TEST_F(MaquinaSoldado, ConElArmaEnAltoElCambioEsperaAQueBaje) {
    Prepara("[ ]");
    s.Update();
    Disparador& d = *s.GetDisparador();
    s.EntraAccion(7, 0);
    EXPECT_EQ(b.flagsA, 0x2206u);
    d.levantada = 1;

    s.EntraRutinaPorDefecto();
    EXPECT_EQ(s.modo, CAS::MSA_ESPERA_ARMA);
    EXPECT_EQ(s.modoPendiente, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(s.tipoPorDefectoPendiente, 0);
    EXPECT_EQ(d.GetEstado(), Disparador::DISP_BAJANDO);
    EXPECT_EQ(d.levantada, 0);

    // Still lowering: he waits.
    s.Update();
    EXPECT_EQ(s.modo, CAS::MSA_ESPERA_ARMA);
    // The shooter reports the weapon down: the parked start runs on the next tick.
    d.estado = Disparador::DISP_BAJADO;
    s.Update();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(s.tipoPorDefecto, 0);
    EXPECT_EQ(b.flagsA, 0x220Eu);
}

TEST_F(MaquinaSoldado, SalirConPermisoDeArmaEnAltoNuncaEspera) {
    Prepara("[ ]");
    Disparador& d = *s.GetDisparador();
    struct Caso {
        int32_t modo;
        uint32_t opciones;
        uint8_t levantada;
        int esperado;
    };
    const Caso casos[] = {
        {CAS::MSA_ACCION, 0x0, 1, 1},      {CAS::MSA_ACCION, 0x1, 1, 0},  {CAS::MSA_ACCION, 0x0, 0, 0},
        {CAS::MSA_POR_DEFECTO, 0x0, 1, 0}, {CAS::MSA_INMOVIL, 0x0, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo * 100 + int(c.opciones) * 10 + c.levantada);
        if (c.modo == CAS::MSA_ACCION)
            s.EntraAccion(13, 0);
        else
            s.modo = c.modo;
        d.levantada = c.levantada;
        b.flagsA = 0xFFFFu;
        s.hayPuntoInteres = 1;
        s.puntoInteres = PosMundo{1.0f, 2.0f, 3.0f, nullptr};
        EXPECT_EQ(s.SalModo(c.opciones), c.esperado);
        EXPECT_EQ(b.flagsA, 0xFFFFu & ~CAS::BitsModo(c.modo));
        if (c.modo == CAS::MSA_ACCION) {
            EXPECT_EQ(s.hayPuntoInteres, 0);
            EXPECT_EQ(s.puntoInteres.x, 0.0f);
        }
    }
}

TEST_F(MaquinaSoldado, AlAcabarUnaAccionSeDescartaSoloElEstimuloAtendido) {
    Prepara("[ ]");
    s.Update();
    struct Caso {
        int pendientes;
        uint32_t flags;
        int quedan;
        uint8_t releer;
    };
    const Caso casos[] = {
        {2, 0, 1, 1},
        {1, 0, 0, 0},
        {0, 0, 0, 0},
        {1, CAS::FL_IMPACTO, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pendientes * 10 + (c.flags ? 1 : 0));
        Pendientes(c.pendientes);
        Sentidos& sn = *s.GetSentidos();
        sn.releer = 0;
        sn.nuevoEstimulo = 1;
        s.flags = (s.flags & ~uint32_t(CAS::FL_IMPACTO)) | c.flags;
        s.EntraAccion(22, 0);
        s.AbandonaAccion();
        EXPECT_EQ(sn.pendientes.GetNumElementos(), c.quedan);
        EXPECT_EQ(sn.releer, c.releer);
        if (c.quedan == 1 && c.pendientes == 2) {
            Estimulo e;
            sn.pendientes.GetActual(e);
            EXPECT_EQ(e.tipo, 5); // the first was the one being handled
        }
        EXPECT_EQ(sn.nuevoEstimulo, c.flags ? 1 : (c.pendientes ? 0 : 1));
        // No script: the own routine follows.
        EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
}

TEST_F(MaquinaSoldado, UnInvasorVuelveALaInvasionNuncaAlScript) {
    Prepara("[ ]");
    s.Update();
    s.EntraAccion(1, 0);
    s.flags |= 0x80;
    s.AbandonaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_INVASION);
    EXPECT_EQ(s.tipoInvasion, 2);
    EXPECT_NE(b.flagsMarcha & 0x10u, 0u);
    EXPECT_EQ(b.flagsA, 0x2206u);
    EXPECT_TRUE(s.EsAccionDeAlerta());
    // Leaving the invasion clears its walking bit.
    EXPECT_EQ(s.SalModo(0), 0);
    EXPECT_EQ(b.flagsMarcha & 0x10u, 0u);
}

TEST_F(MaquinaSoldado, SinMapaDeInvasionEsperaComoFantasma) {
    Prepara("[ .INVASION [ .NODO_INICIAL N1 ] ]");
    s.Update();
    EXPECT_EQ(s.modo, CAS::MSA_FANTASMA_ESPERA);
    EXPECT_NE(s.flags & CAS::FL_FANTASMA, 0u);
    EXPECT_EQ(b.fantasma, 1);
    EXPECT_EQ(b.fuenteControl, 4);
    EXPECT_EQ(s.escuchaSonidos, 0);
    // A ghost does nothing on later ticks.
    s.Update();
    EXPECT_EQ(s.modo, CAS::MSA_FANTASMA_ESPERA);
}

TEST_F(MaquinaSoldado, LasEsperasAcabanUnTickDespuesDeLlegarACero) {
    Prepara("[ ]");
    s.Update();
    struct Caso {
        int32_t modo;
        int32_t ticks;
    };
    for (const Caso& c : {Caso{CAS::MSA_INMOVIL, 2}, Caso{CAS::MSA_BEODO, 2}, Caso{CAS::MSA_INMOVIL, 0}}) {
        SCOPED_TRACE(c.modo * 10 + c.ticks);
        if (c.modo == CAS::MSA_INMOVIL)
            s.EntraInmovil(c.ticks);
        else
            s.EntraBeodo(c.ticks);
        EXPECT_EQ(s.modo, c.modo);
        EXPECT_EQ(b.flagsA, CAS::BitsModo(c.modo));
        for (int i = 0; i < c.ticks; i++) {
            s.Update();
            EXPECT_EQ(s.modo, c.modo);
        }
        s.Update();
        EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
}

TEST_F(MaquinaSoldado, ElGolpeTerminadoMataOReanuda) {
    Prepara("[ ]");
    s.Update();
    Muerte& m = *s.GetMuerte();
    b.vidaMaxima = 100;
    b.vida = 50;
    s.flags |= CAS::FL_IMPACTO | 0x800u;
    m.estado = Muerte::kGolpeado;
    s.Update();
    EXPECT_NE(s.flags & CAS::FL_IMPACTO, 0u); // still playing
    m.estado = Muerte::kImpactoTerminado;
    s.Update();
    EXPECT_EQ(s.flags & (CAS::FL_IMPACTO | 0x800u), 0u);
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);

    b.pos[0] = 7.0f;
    b.vida = 0;
    s.flags |= CAS::FL_IMPACTO;
    m.estado = Muerte::kImpactoTerminado;
    s.Update();
    EXPECT_EQ(s.modo, CAS::MSA_MUERTO);
    EXPECT_NE(s.flags & 0x80000u, 0u);
    EXPECT_EQ(b.flagsA, 0x10u);
    EXPECT_NE(b.estadoCuerpo & 0x1u, 0u);
    EXPECT_EQ(b.estadoAtontado, 0);
    EXPECT_FLOAT_EQ(s.posMuerte.x, 7.0f);
}

TEST_F(MaquinaSoldado, AccionesDeAlertaYBitsDeInteraccion) {
    Prepara("[ ]");
    struct Caso {
        int32_t accion;
        bool alerta;
        uint32_t bits;
    };
    const Caso casos[] = {
        {1, true, 0x2206},  {3, false, 0x2206}, {7, true, 0x2206},   {13, true, 0x2206},  {14, false, 0x220E},
        {22, true, 0x2206}, {25, true, 0x2206}, {26, false, 0x220E}, {32, false, 0x206},  {37, true, 0x220E},
        {40, true, 0x2206}, {41, true, 0x220E}, {42, false, 0x220E}, {43, false, 0x2206},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.accion);
        s.EntraAccion(c.accion, 0);
        EXPECT_EQ(s.EsAccionDeAlerta(), c.alerta);
        EXPECT_EQ(b.flagsA, c.bits);
    }
    s.modo = CAS::MSA_POR_DEFECTO;
    EXPECT_FALSE(s.EsAccionDeAlerta());
}

TEST_F(MaquinaSoldado, ElFlagDelMotorSigueLaFase) {
    Prepara("[ ]");
    struct MotorFlag : Motor {
        void SetFlag279(int32_t v) override { valor = v; }
        int32_t valor = -1;
    } motor;
    b.SetMotor(&motor);
    struct Caso {
        int32_t modo, fase, faseInstruccion, esperado; // -1: left alone
    };
    const Caso casos[] = {
        {CAS::MSA_ACCION, 1, 0, 0},   {CAS::MSA_ACCION, 2, 0, 1},    {CAS::MSA_ACCION, 137, 0, 0},
        {CAS::MSA_ACCION, 145, 0, 1}, {CAS::MSA_ACCION, 146, 0, -1}, {CAS::MSA_SCRIPT, 0, 27, 0},
        {CAS::MSA_SCRIPT, 0, 28, 1},  {CAS::MSA_SCRIPT, 0, 29, -1},  {CAS::MSA_POR_DEFECTO, 1, 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo * 1000 + c.fase + c.faseInstruccion);
        motor.valor = -1;
        s.modo = c.modo, s.fase = c.fase, s.faseInstruccion = c.faseInstruccion;
        s.ActualizaFlagMotor();
        EXPECT_EQ(motor.valor, c.esperado);
    }
    b.SetMotor(nullptr);
}
