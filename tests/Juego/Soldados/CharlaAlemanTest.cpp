// A soldier face to face without fighting: a child's report (message 117 to the senses, the turn,
// the 15-tick listening, the child sent off and the reported character chased) and the two chats
// (the walk or the turn to the partner, the chat, and the closing message sent once, also when the
// chat is cut off).
#include "SoldadoPatio.h"

#include "Juego/Comportamientos/ComporNino.h"
#include "comun/StreamsGrabacion.h"

#include <utility>
#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;
using Mensajes = std::vector<std::pair<int32_t, intptr_t>>;

// Keeps the messages the other party gets, with their argument.
struct OyenteCharla : Compor {
    void Mensaje(int32_t evento, intptr_t dato) override { mensajes.push_back({evento, dato}); }
    Mensajes mensajes;
};

class CharlaSoldado : public SoldadoPatio {
protected:
    void SetUp() override {
        SoldadoPatio::SetUp();
        RegistraBichos(mundo, {&intruso});
        Situa(intruso, 600, 600);
        intruso.bandoOriginal = intruso.bando = BANDO_ALIADO;
        otro.compor = &oyente;
        s.flags |= CAS::FL_PUEDE_SALIR;
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
    void TearDown() override {
        otro.compor = nullptr;
        SoldadoPatio::TearDown();
    }
    Objetivo En(Bicho& x) const {
        Objetivo o;
        o.SetBichoPos(&x, Punto(x.pos[0], x.pos[1]));
        return o;
    }
    // A child's report as the senses hand it: the child is the stimulus's creature.
    void PonAviso() {
        PonEstimulo(38, Punto(intruso.pos[0], intruso.pos[1]), &intruso);
        Estimulo e;
        sen->pendientes.PopFront(&e);
        e.SetObjeto(&otro);
        ASSERT_TRUE(sen->pendientes.Add(e));
    }
    // Phase 73 from its start: true when the report closed after exactly n ticks.
    bool EscuchaHasta(int n) {
        for (int i = 1; i < n; ++i) {
            s.ActualizaAccion();
            if (!EnAccion(19)) return false;
        }
        s.ActualizaAccion();
        return EnAccion(1);
    }
    Bicho intruso{"COMANDO9"};
    OyenteCharla oyente;
};

} // namespace

TEST_F(CharlaSoldado, ElAvisoDelNinoLlegaPorSusSentidosYSeCierraAlDecimosextoTick) {
    // The child ahead of him: no turn, the whole countdown.
    AvisoNino aviso;
    aviso.objetivo = En(intruso);
    aviso.emisor = &otro;
    s.Mensaje(ComporNino::kMensajeAviso, reinterpret_cast<intptr_t>(&aviso));
    s.Update();
    ASSERT_TRUE(EnAccion(19));
    sen->nuevoEstimuloTick = 0; // the senses' next tick clears the mark of this one
    EXPECT_EQ(GetObjetivo<Bicho>(s.informante), &otro);
    EXPECT_EQ(s.objetivoInforme.GetBicho(), &intruso);
    EXPECT_EQ(s.fase, 73);
    EXPECT_EQ(s.ticksInforme, 15);
    EXPECT_TRUE(EscuchaHasta(16)) << "the test comes before the count";
    EXPECT_EQ(s.objetivoAtaque.GetBicho(), &intruso) << "he goes after the reported character";
    EXPECT_EQ(oyente.mensajes, (Mensajes{{115, 0}})) << "the child is sent off";
    EXPECT_EQ(s.charlaTerminada, 1);
}

TEST_F(CharlaSoldado, MuertoOFueraNoAtiendeAlNino) {
    AvisoNino aviso;
    aviso.objetivo = En(intruso);
    aviso.emisor = &otro;
    b.flagsEstado |= 0x1;
    s.Mensaje(ComporNino::kMensajeAviso, reinterpret_cast<intptr_t>(&aviso));
    EXPECT_TRUE(sen->avisos.empty());
}

TEST_F(CharlaSoldado, DeEspaldasAlNinoSeGiraAntesDeEscuchar) {
    Situa(otro, 50, 100); // behind him
    PonAviso();
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    ASSERT_TRUE(EnAccion(19));
    EXPECT_EQ(s.fase, 72);
    EXPECT_EQ(s.hayPuntoInteres, 1);
    EXPECT_EQ(s.puntoInteres.x, intruso.pos[0]);
    // The watcher settles on the child: the countdown starts.
    s.GetVigilador()->ResetVista();
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 73);
    EXPECT_EQ(s.ticksInforme, 15);
    EXPECT_TRUE(EscuchaHasta(16));
}

TEST_F(CharlaSoldado, UnAvisoCortadoNoDespideAlNino) {
    PonAviso();
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    ASSERT_EQ(s.fase, 73);
    s.AbandonaAccion();
    EXPECT_TRUE(oyente.mensajes.empty());
}

TEST_F(CharlaSoldado, LaCharlaAvisaAlEmpezarAlCharlarYUnaVezAlAcabar) {
    struct Caso {
        const char* que;
        int32_t movimiento;
        int cortaEnFase; // 0: not cut off
        Mensajes esperados;
    };
    const Caso casos[] = {
        {"reached", GM::HECHO, 0, {{113, 0}, {114, 0}, {115, 0}}},
        {"a failed walk chats where it stopped", GM::FALLIDO, 0, {{113, 0}, {114, 0}, {115, 0}}},
        {"cut off on the way", GM::EN_CURSO, 74, {{113, 0}, {115, 0}}},
        {"cut off while chatting", GM::HECHO, 75, {{113, 0}, {114, 0}, {115, 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        oyente.mensajes.clear();
        gm->estadoForzado = GM::EN_CURSO;
        PonEstimulo(45, Punto(otro.pos[0], otro.pos[1]), &otro);
        ASSERT_TRUE(s.ReaccionaEstimulo(false));
        ASSERT_TRUE(EnAccion(20));
        EXPECT_EQ(s.fase, 74);
        EXPECT_EQ(gm->bichoDestino, &otro);
        EXPECT_EQ(gm->velocidadOrden, 3.0f);
        EXPECT_EQ(gm->corre, 0);
        gm->estadoForzado = c.movimiento;
        if (c.cortaEnFase != 74) {
            s.ActualizaAccion();
            EXPECT_EQ(s.fase, 75);
        }
        if (c.cortaEnFase) {
            s.AbandonaAccion();
        } else {
            s.ActualizaAccion(); // the chat animation is missing: over at once
        }
        EXPECT_FALSE(EnAccion(20));
        EXPECT_EQ(oyente.mensajes, c.esperados);
    }
}

TEST_F(CharlaSoldado, SinPoderMoverseNoVaACharlar) {
    s.flags &= ~CAS::FL_PUEDE_SALIR;
    PonEstimulo(45, Punto(otro.pos[0], otro.pos[1]), &otro);
    EXPECT_FALSE(s.ReaccionaEstimulo(false));
    EXPECT_TRUE(oyente.mensajes.empty());
}

TEST_F(CharlaSoldado, SinPoderMoverseSeGiraHastaTrescientosYCorreDesdeTrescientos) {
    s.flags &= ~CAS::FL_PUEDE_SALIR;
    struct Caso {
        float x;
        bool reacciona;
        uint8_t andando;
    };
    // West of him, 299 and 300 units away, so that he does not face the partner.
    const Caso casos[] = {{101.0f, true, 0}, {100.0f, false, 1}};
    Situa(b, 400, 100);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.x);
        Situa(otro, c.x, 100);
        oyente.mensajes.clear();
        gm->ordenes = 0;
        PonEstimulo(44, Punto(otro.pos[0], otro.pos[1]), &otro);
        EXPECT_EQ(s.ReaccionaEstimulo(false), c.reacciona) << "held at his place, the chat stimulus reaches 300";
        if (!c.reacciona) s.IniciaCharla2(En(otro));
        ASSERT_TRUE(EnAccion(21));
        EXPECT_EQ(s.fase, 76);
        EXPECT_EQ(s.andandoHaciaCompanero, c.andando);
        EXPECT_EQ(gm->ordenes, c.andando ? 1 : 0);
        if (c.andando) {
            EXPECT_EQ(gm->velocidadOrden, 5.5f);
            EXPECT_EQ(gm->corre, 1);
        }
        EXPECT_EQ(oyente.mensajes, (Mensajes{{116, reinterpret_cast<intptr_t>(&b)}}));
        s.AbandonaAccion();
        EXPECT_EQ(oyente.mensajes.size(), 1u) << "cut off before the chat: no closing message";
    }
}

TEST_F(CharlaSoldado, LaSegundaCharlaDeFrenteEmpiezaYTerminaUnaVez) {
    // Free to move and touching him, facing him: the chat at once.
    Situa(otro, 105, 100);
    PonEstimulo(44, Punto(otro.pos[0], otro.pos[1]), &otro);
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    ASSERT_TRUE(EnAccion(21));
    EXPECT_EQ(s.fase, 77);
    const intptr_t yo = reinterpret_cast<intptr_t>(&b);
    EXPECT_EQ(oyente.mensajes, (Mensajes{{116, yo}, {114, yo}}));
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(21));
    EXPECT_EQ(oyente.mensajes, (Mensajes{{116, yo}, {114, yo}, {115, 0}}));

    // A partner busy elsewhere is not chatted with.
    otro.flagsEstado |= 0x200;
    PonEstimulo(44, Punto(otro.pos[0], otro.pos[1]), &otro);
    EXPECT_FALSE(s.ReaccionaEstimulo(false));
}

TEST_F(CharlaSoldado, LaSegundaCharlaFallidaDespideAlCompanero) {
    Situa(otro, 700, 100);
    s.IniciaCharla2(En(otro));
    ASSERT_EQ(s.andandoHaciaCompanero, 1);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(21));
    const intptr_t yo = reinterpret_cast<intptr_t>(&b);
    EXPECT_EQ(oyente.mensajes, (Mensajes{{116, yo}, {115, 0}}));
    EXPECT_EQ(s.charlaTerminada2, 1);
}

TEST_F(CharlaSoldado, AvisoYCharlasVuelvenEnterosEnElBloque) {
    PonAviso();
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    s.ActualizaAccion();
    s.companeroCharla = En(otro);
    s.companeroCharla2 = En(intruso);
    s.charlaTerminada2 = 1;
    s.andandoHaciaCompanero = 1;
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);

    CAS c;
    {
        auto l = Lector(a);
        ASSERT_EQ(c.Serializa(0, l.get()), 0);
    }
    EXPECT_EQ(c.accion, 19);
    EXPECT_EQ(c.fase, 73);
    EXPECT_EQ(c.ticksInforme, 14);
    EXPECT_EQ(GetObjetivo<Bicho>(c.informante), &otro);
    EXPECT_EQ(c.objetivoInforme.GetBicho(), &intruso);
    EXPECT_EQ(c.objetivoInforme.GetPosicion().x, intruso.pos[0]);
    EXPECT_EQ(c.companeroCharla.GetBicho(), &otro);
    EXPECT_EQ(c.companeroCharla2.GetBicho(), &intruso);
    EXPECT_EQ(c.charlaTerminada, 0);
    EXPECT_EQ(c.charlaTerminada2, 1);
    EXPECT_EQ(c.andandoHaciaCompanero, 1);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(c.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    c.Detach();
}
