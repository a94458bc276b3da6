// The lockstep turns over a network made of linked queues: priming, orders at a common turn in
// player order, requests, pauses, waits on the manual clock, failures and restarts, bad input.
#include "Plataforma/Reloj.h"
#include "Red/RedTurnosFalsa.h"
#include "utils/Opciones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

TEST(TurnosRed, NombresDeEstados) {
    EXPECT_STREQ(GetNombreEstadoServidor(2), "ESPERANDO_MENSAJES_PARTIDAS_CARGADAS");
    EXPECT_STREQ(GetNombreEstadoServidor(6), "DESCONOCIDO");
    EXPECT_STREQ(GetNombreEstadoServidor(-1), "DESCONOCIDO");
    EXPECT_STREQ(GetNombreEstadoCliente(1), "ESPERANDO_REANUDAR_DESPUES_DE_PARTIDA_CARGADA ");
    EXPECT_STREQ(GetNombreEstadoCliente(5), "JUEGO_PAUSADO");
    EXPECT_STREQ(GetNombreEstadoCliente(6), "DESCONOCIDO");
}

TEST(TurnosRed, ElServidorCebaLosPrimerosTurnosDeCadaJugador) {
    struct {
        int32_t parametro, colchon;
    } casos[] = {{3, 3}, {0, 1}, {-2, 1}, {2, 2}};
    for (auto c : casos) {
        RedTurnosFalsa red(3, c.parametro);
        for (size_t i = 0; i < 3; ++i) {
            PartidaRed& p = red.P(i);
            p.RecibeMensajes();
            ASSERT_EQ(p.Colchon, c.colchon) << c.parametro;
            ASSERT_EQ(p.Turnos.size(), static_cast<size_t>(2 * c.colchon));
            for (int32_t t = 0; t < 2 * c.colchon; ++t) {
                const TurnoRed& turno = p.Turnos[static_cast<size_t>(t)];
                EXPECT_EQ(turno.IsCompleto(), t < c.colchon) << "machine " << i << " turn " << t;
                EXPECT_EQ(turno.Recibidas, t < c.colchon ? 3 : 0);
            }
        }
    }
}

// An order given at turn t runs at turn t + D on every machine, players in list order whatever
// the order of arrival, and every machine runs the same world.
TEST(TurnosRed, UnaOrdenCorreEnElMismoTurnoEnTodasLasMaquinas) {
    for (bool servidorUltimo : {false, true}) {
        RedTurnosFalsa red(3, 3);
        const int32_t t = 5;
        bool dadas[3] = {};
        auto da = [&] {
            for (size_t i : {2u, 1u})
                if (!dadas[i] && red.P(i).NumeroTurno == t) {
                    red.E(i).pendientes.push_back(static_cast<int32_t>(10 * i));
                    red.E(i).pendientes.push_back(static_cast<int32_t>(10 * i + 1));
                    dadas[i] = true;
                }
        };
        ASSERT_TRUE(red.FramesHasta(
            [&] {
                da();
                for (size_t i = 0; i < 3; ++i)
                    if (red.E(i).ticks < 12) return false;
                return true;
            },
            servidorUltimo));
        std::vector<std::tuple<int32_t, int32_t, int32_t>> esperado = {
            {t + 3, 101, 10}, {t + 3, 101, 11}, {t + 3, 102, 20}, {t + 3, 102, 21}};
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(red.E(i).log, esperado) << "machine " << i;
        // No machine ran ahead of the slowest by more than the buffer.
        for (size_t i = 0; i < 3; ++i) EXPECT_LE(red.P(i).NumeroTurno, red.P(0).NumeroTurno + 3);
    }
}

TEST(TurnosRed, UnaMaquinaLentaDetieneATodasEnElMismoTurno) {
    RedTurnosFalsa red(3, 2);
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(0).NumeroTurno >= 4; }));
    red.maquinas[2]->parada = true;
    for (int32_t f = 0; f < 50; ++f) red.Frame();
    int32_t turno = red.P(2).NumeroTurno;
    // The others run at most the turns whose orders the slow machine has already sent.
    for (size_t i = 0; i < 2; ++i) EXPECT_LE(red.P(i).NumeroTurno, turno + 2) << i;
    EXPECT_EQ(red.P(0).NumeroTurno, red.P(1).NumeroTurno);
    red.maquinas[2]->parada = false;
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(2).NumeroTurno >= turno + 10; }));
    for (size_t i = 0; i < 3; ++i) EXPECT_GE(red.P(i).NumeroTurno, turno + 8);
}

TEST(TurnosRed, EntradaMalaSeDescarta) {
    RedTurnosFalsa red(3, 3);
    PartidaRed& p = red.P(1);
    p.RecibeMensajes();
    MensajeRed pausa;
    pausa.Init(PAUSAR_JUEGO, 0, 0);
    pausa.SetConfirmado(true);
    pausa.EscribeEntero(CamposMensajeRed::kTurno, 6);
    struct {
        const char* caso;
        MensajeRed m;
    } casos[] = {
        {"orders for a turn already run", Ordenes(-1, 101)},
        {"orders past the buffer", Ordenes(6, 101)},
        {"second orders of a player for a turn", Ordenes(0, 102)},
        {"orders of no player", Ordenes(3, 999)},
        {"request past the buffer", pausa},
    };
    for (auto& c : casos) {
        int32_t antes = p.Descartados;
        red.DelServidor(1, c.m);
        EXPECT_EQ(p.Descartados, antes + 1) << c.caso;
    }
    for (int32_t t = 0; t < 6; ++t) {
        EXPECT_EQ(p.Turnos[static_cast<size_t>(t)].Recibidas, t < 3 ? 3 : 0) << t;
        EXPECT_TRUE(p.Turnos[static_cast<size_t>(t)].Mensajes.empty()) << t;
    }
    // The last turn of the buffer is within reach.
    red.DelServidor(1, Ordenes(5, 101));
    EXPECT_EQ(p.Turnos[5].Recibidas, 1);
}

// A pause stops every machine before the same turn's orders; the unpause acts on arrival and the
// held orders then run at their turn everywhere.
TEST(TurnosRed, LaPausaParaATodasAntesDeLasOrdenesDelMismoTurno) {
    RedTurnosFalsa red(3, 3);
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(1).NumeroTurno == 4 && red.P(2).NumeroTurno == 4; }));
    red.P(1).PideRed(PETICION_PAUSA);
    red.E(2).pendientes.push_back(7);
    auto todas = [&](int32_t estado) {
        for (size_t i = 0; i < 3; ++i)
            if (red.P(i).EstadoCliente != estado) return false;
        return true;
    };
    ASSERT_TRUE(red.FramesHasta([&] { return todas(JUEGO_PAUSADO); }));
    for (int32_t f = 0; f < 20; ++f) red.Frame();
    int32_t turno = red.P(0).NumeroTurno;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(red.P(i).Pausado);
        EXPECT_EQ(red.P(i).NumeroTurno, turno) << i;
        EXPECT_EQ(red.E(i).ticks, turno) << i;
    }
    // The order was given at machine 2's turn, which the pause caught before running it.
    int32_t dadaEn = 0;
    for (const TurnoRed& t : red.P(0).Turnos)
        for (const auto& o : t.Ordenes)
            if (o && o->LeeEntero(CamposMensajeRed::kNumOrdenes) == 1) dadaEn = o->LeeEntero(CamposMensajeRed::kTurno);
    // Both were stamped for the same turn, at which the pause stopped every machine.
    ASSERT_EQ(dadaEn, turno);
    red.P(2).PideRed(PETICION_PAUSA);
    ASSERT_TRUE(red.FramesHasta([&] { return todas(CLIENTE_NORMAL); }));
    ASSERT_TRUE(red.FramesHasta([&] { return red.E(0).ticks > dadaEn + 2 && red.E(1).ticks > dadaEn + 2; }));
    ASSERT_TRUE(red.FramesHasta([&] { return red.E(2).ticks > dadaEn + 2; }));
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(red.E(i).log.size(), 1u) << i;
        EXPECT_EQ(red.E(i).log[0], std::make_tuple(dadaEn, 102, 7)) << i;
    }
}

// Two requests of one turn: the first goes, the other waits for the next turn instead of being
// lost; every machine acts on each at the same turn.
TEST(TurnosRed, LaPeticionQuePierdeEsperaAlTurnoSiguiente) {
    RedTurnosFalsa red(2, 2);
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(1).NumeroTurno == 3; }));
    red.P(1).PideRed(PETICION_SALVAR);
    red.P(1).PideRed(PETICION_PAUSA);
    ASSERT_TRUE(red.FramesHasta(
        [&] { return red.P(0).EstadoCliente == JUEGO_PAUSADO && red.P(1).EstadoCliente == JUEGO_PAUSADO; }));
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(red.E(i).grabadas.size(), 1u) << i;
        EXPECT_EQ(red.E(i).grabadas[0], 5) << i; // stamped at turn 3 + D
        EXPECT_EQ(red.P(i).NumeroTurno, 6) << i; // the pause followed one turn later
        EXPECT_TRUE(red.P(i).PartidaGuardadaComun);
    }
}

TEST(TurnosRed, CargarSinPartidaComunSoloAvisa) {
    RedTurnosFalsa red(2, 2);
    red.P(1).PartidaGuardadaComun = false;
    red.P(1).PideRed(PETICION_CARGAR);
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(1).NumeroTurno >= 6; }));
    EXPECT_EQ(red.P(1).AvisoTemporal, "NQLO");
    EXPECT_FALSE(red.P(1).Peticion(PETICION_CARGAR));
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(red.E(i).cargadas, 0);
}

// The briefing's voice waits: one player's ready report only marks that player; the last one
// goes on every machine at the same turn and clears the marks. A skip by either player leaves
// the briefing everywhere at one turn and drops the marks already given.
TEST(TurnosRed, ElBriefingSigueCuandoTodosEstanListos) {
    RedTurnosFalsa red(2, 2);
    for (size_t i = 0; i < 2; ++i) red.E(i).briefing = true;
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(0).NumeroTurno == 3 && red.P(1).NumeroTurno == 3; }));
    auto marcado = [&](size_t jugador) { return red.P(0).FinWave[jugador] && red.P(1).FinWave[jugador]; };
    red.P(1).PideListo();
    EXPECT_TRUE(red.P(1).EsperandoFinWave);
    ASSERT_TRUE(red.FramesHasta([&] { return marcado(1); }));
    for (int32_t f = 0; f < 10; ++f) red.Frame();
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(red.E(i).marcasVentana.empty()) << i;
        EXPECT_TRUE(red.P(i).FinWave[1]) << i;
    }
    EXPECT_TRUE(red.P(1).EsperandoFinWave);
    red.P(0).PideListo();
    ASSERT_TRUE(red.FramesHasta([&] { return !red.E(0).marcasVentana.empty() && !red.E(1).marcasVentana.empty(); }));
    for (int32_t f = 0; f < 10; ++f) red.Frame();
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(red.E(i).marcasVentana.size(), 1u) << i;
        EXPECT_EQ(red.E(i).marcasVentana[0], red.E(0).marcasVentana[0]) << i;
        EXPECT_FALSE(red.P(i).EsperandoFinWave) << i;
        EXPECT_FALSE(red.P(i).FinWave[0] || red.P(i).FinWave[1]) << i;
    }
    // A skip: the host's mark is dropped with the briefing, and no mark follows.
    red.P(0).PideListo();
    ASSERT_TRUE(red.FramesHasta([&] { return marcado(0); }));
    red.P(1).PideRed(PETICION_SALIR_BRIEFING);
    ASSERT_TRUE(red.FramesHasta([&] { return !red.E(0).finesBriefing.empty() && !red.E(1).finesBriefing.empty(); }));
    for (int32_t f = 0; f < 10; ++f) red.Frame();
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(red.E(i).finesBriefing.size(), 1u) << i;
        EXPECT_EQ(red.E(i).finesBriefing[0], red.E(0).finesBriefing[0]) << i;
        EXPECT_FALSE(red.P(i).FinWave[0]) << i;
        EXPECT_EQ(red.E(i).marcasVentana.size(), 1u) << i;
    }
}

// A load or a restart: every machine acts at the same turn, the host waits for all, then every
// machine starts again from turn 0 with the buffer primed anew.
TEST(TurnosRed, CargaYReinicioVuelvenAlTurnoCero) {
    for (int32_t peticion : {PETICION_CARGAR, PETICION_RESTART}) {
        RedTurnosFalsa red(3, 2);
        for (size_t i = 0; i < 3; ++i) red.P(i).PartidaGuardadaComun = true;
        ASSERT_TRUE(red.FramesHasta([&] { return red.P(2).NumeroTurno == 5; }));
        red.P(2).PideRed(peticion);
        ASSERT_TRUE(red.FramesHasta([&] {
            for (size_t i = 0; i < 3; ++i)
                if (red.E(i).cargadas + red.E(i).reinicios == 0) return false;
            return true;
        }));
        int32_t turno = red.P(0).NumeroTurno;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(red.P(i).NumeroTurno, turno) << i;
        ASSERT_TRUE(red.FramesHasta([&] {
            for (size_t i = 0; i < 3; ++i)
                if (red.P(i).EstadoCliente != CLIENTE_NORMAL || red.P(i).NumeroTurno < 3) return false;
            return true;
        }));
        EXPECT_EQ(red.P(0).EstadoServidor, SERVIDOR_NORMAL);
        EXPECT_LT(red.P(0).NumeroTurno, turno);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(red.P(i).Descartados, 0) << i;
    }
}

// The developer's mission actions at their turn on every machine: kind 5 fires the argument's
// event, kind 6 marks the collectables, any other kind does nothing.
TEST(TurnosRed, LasAccionesDeMisionCorrenEnElTurnoEnTodasLasMaquinas) {
    const struct {
        int32_t tipo, argumento;
        std::vector<int32_t> eventos;
        int32_t chichinabos;
    } casos[] = {{5, 42, {42}, 0}, {6, 42, {}, 1}, {4, 42, {}, 0}, {7, 3, {}, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        RedTurnosFalsa red(2, 2);
        ASSERT_TRUE(red.FramesHasta([&] { return red.P(1).NumeroTurno == 3; }));
        red.P(1).TipoCheat = c.tipo;
        red.P(1).ArgumentoCheat = c.argumento;
        red.P(1).PideRed(PETICION_SET_CHEAT);
        ASSERT_TRUE(red.FramesHasta([&] { return red.P(0).NumeroTurno >= 8 && red.P(1).NumeroTurno >= 8; }));
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(red.E(i).eventos, c.eventos) << i;
            EXPECT_EQ(red.E(i).chichinabos, c.chichinabos) << i;
        }
    }
}

// The mission's end counts once every machine reached it: the host confirms on the last one and
// every runner raises its flag then, not before.
TEST(TurnosRed, LaMisionTerminaCuandoLlegaElUltimo) {
    RedTurnosFalsa red(3, 2);
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(2).NumeroTurno >= 3; }));
    for (size_t quien : {2u, 0u}) red.P(quien).EnviaMisionTerminada();
    for (int32_t f = 0; f < 10; ++f) red.Frame();
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(red.P(i).MisionTerminada) << i;
    EXPECT_EQ(red.P(0).TerminadosRecibidos, 2);
    red.P(1).EnviaMisionTerminada();
    ASSERT_TRUE(red.FramesHasta([&] {
        for (size_t i = 0; i < 3; ++i)
            if (!red.P(i).MisionTerminada) return false;
        return true;
    }));
    // The next mission starts without it.
    red.P(1).IniciaMision();
    EXPECT_FALSE(red.P(1).MisionTerminada);
}

TEST(TurnosRed, TrasFracasarTodosElReinicioLoPideCualquiera) {
    RedTurnosFalsa red(3, 2);
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(0).NumeroTurno >= 3; }));
    for (size_t i = 0; i < 3; ++i) red.P(i).MisionFracasada();
    EXPECT_EQ(red.P(0).EstadoServidor, SERVIDOR_MISION_FRACASADA);
    red.P(1).PideReinicio();
    ASSERT_TRUE(red.FramesHasta([&] {
        for (size_t i = 0; i < 3; ++i)
            if (red.P(i).EstadoCliente != CLIENTE_NORMAL || red.P(i).NumeroTurno < 2) return false;
        return true;
    }));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(red.E(i).reinicios, 1) << i;
    EXPECT_TRUE(red.P(0).TodosFracasados);
    EXPECT_EQ(red.P(0).EstadoServidor, SERVIDOR_NORMAL);
}

TEST(TurnosRed, PeticionesConElServidorEsperandoSeDescartan) {
    RedTurnosFalsa red(2, 2);
    red.P(0).EstadoServidor = ESPERANDO_MENSAJES_JUEGO_ABANDONADO;
    red.P(1).PideRed(PETICION_PAUSA);
    for (int32_t f = 0; f < 30; ++f) red.Frame();
    EXPECT_EQ(red.P(0).EstadoCliente, CLIENTE_NORMAL);
    EXPECT_EQ(red.P(1).EstadoCliente, CLIENTE_NORMAL);
    EXPECT_GT(red.P(1).NumeroTurno, 10);
}

// The waits on the manual clock: a missing player shows the notice after 5 s (100 ms while the
// quick notice lasts), the long one after 30 s without life, and five Escapes then leave.
class TurnosRedReloj : public ::testing::Test {
protected:
    void SetUp() override { PlataformaSetRelojManual(true); }
    void TearDown() override { PlataformaSetRelojManual(false); }
    static void AvanzaMs(int64_t ms) { PlataformaAvanzaReloj(ms * PlataformaFrecuencia() / 1000); }
};

TEST_F(TurnosRedReloj, AvisosDeEsperaYSalida) {
    struct {
        bool rapido;
        int64_t sinAviso, conAviso;
    } casos[] = {{true, 100, 2}, {false, 5000, 2}};
    for (auto c : casos) {
        RedTurnosFalsa red(2, 2);
        PartidaRed& p = red.P(0);
        if (!c.rapido) {
            ASSERT_TRUE(red.FramesHasta([&] { return p.NumeroTurno > 25 && !p.AvisoRapido; }));
        }
        red.maquinas[1]->parada = true;
        ASSERT_TRUE(red.FramesHasta(
            [&] { return p.NumeroTurno >= 2 && !p.Turnos[static_cast<size_t>(p.TurnoActual)].IsCompleto(); }));
        AvanzaMs(c.sinAviso);
        red.Frame();
        EXPECT_FALSE(p.AvisoEspera) << c.rapido;
        AvanzaMs(c.conAviso);
        red.Frame();
        EXPECT_TRUE(p.AvisoEspera) << c.rapido;
        EXPECT_FALSE(p.AvisoEsperaLarga);
        AvanzaMs(30000);
        red.Frame();
        EXPECT_TRUE(p.AvisoEsperaLarga) << c.rapido;
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_TRUE(p.CuentaPausa());
            red.Frame();
            ASSERT_NE(p.Cola, nullptr) << k;
        }
        EXPECT_TRUE(p.CuentaPausa());
        red.Frame();
        EXPECT_EQ(p.Cola, nullptr);
    }
}

TEST_F(TurnosRedReloj, ElJugadorQueVuelveQuitaElAviso) {
    RedTurnosFalsa red(2, 2);
    PartidaRed& p = red.P(0);
    red.maquinas[1]->parada = true;
    ASSERT_TRUE(red.FramesHasta(
        [&] { return p.NumeroTurno >= 2 && !p.Turnos[static_cast<size_t>(p.TurnoActual)].IsCompleto(); }));
    AvanzaMs(31000);
    red.Frame();
    ASSERT_TRUE(p.AvisoEsperaLarga);
    p.CuentaPausa();
    red.maquinas[1]->parada = false;
    int32_t turno = p.NumeroTurno;
    ASSERT_TRUE(red.FramesHasta([&] { return p.NumeroTurno > turno + 2; }));
    EXPECT_FALSE(p.AvisoEspera);
    EXPECT_FALSE(p.AvisoEsperaLarga);
    EXPECT_EQ(p.FramesPausa, 0);
    EXPECT_NE(p.Cola, nullptr);
}

// Loading machines tell the others they are busy: once every player has reported, the host
// confirms and every waiting clock starts again, so the long notice does not show.
TEST_F(TurnosRedReloj, ElRefrescoDeTodosReiniciaLaEspera) {
    for (bool refrescan : {false, true}) {
        SCOPED_TRACE(refrescan);
        RedTurnosFalsa red(2, 2);
        PartidaRed& p = red.P(0);
        red.maquinas[1]->parada = true;
        ASSERT_TRUE(red.FramesHasta(
            [&] { return p.NumeroTurno >= 2 && !p.Turnos[static_cast<size_t>(p.TurnoActual)].IsCompleto(); }));
        AvanzaMs(29000);
        red.Frame();
        if (refrescan) {
            // The slow one alone is not enough: every player must have reported.
            red.P(1).EnviaRefrescar();
            red.Frame();
            EXPECT_EQ(p.Refrescos[1], 1);
            p.EnviaRefrescar();
            red.Frame();
            EXPECT_EQ(p.Refrescos[0] + p.Refrescos[1], 0);
        }
        AvanzaMs(2000);
        red.Frame();
        EXPECT_EQ(p.AvisoEsperaLarga, !refrescan);
    }
}

TEST(TurnosRed, SesionPerdidaSaleTrasCienFramesOAlMomentoSiAbandonaba) {
    for (bool abandonando : {false, true}) {
        RedTurnosFalsa red(2, 2);
        PartidaRed& p = red.P(1);
        red.Frame();
        if (abandonando) p.EstadoCliente = ESPERANDO_SESION_LOST_DESPUES_DE_ABANDONAR_JUEGO;
        red.maquinas[1]->cola.Cierra();
        int32_t frames = 0;
        while (p.Cola && frames < 200) {
            p.RunTurno();
            frames++;
            if (p.Cola) {
                EXPECT_TRUE(p.SesionPerdida);
            }
        }
        EXPECT_EQ(frames, abandonando ? 1 : 100);
    }
}

TEST(CrcPosicionesRed, PalabrasDeLaTabla) {
    int32_t a = -1, b = -1;
    CrcPosiciones({}, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // x and z fold into the first word, y and the angle into the second.
    std::vector<PosicionCrc> tabla = {{1, 2, 4, 8}, {16, 32, 64, 128}};
    CrcPosiciones(tabla, a, b);
    EXPECT_EQ(a, 1 ^ 4 ^ 16 ^ 64);
    EXPECT_EQ(b, 2 ^ 8 ^ 32 ^ 128);
    int32_t a2 = 0, b2 = 0;
    CrcPosiciones(tabla, a2, b2);
    EXPECT_EQ(a2, a);
    EXPECT_EQ(b2, b);
    tabla[1].Y ^= 1 << 20;
    CrcPosiciones(tabla, a2, b2);
    EXPECT_EQ(a2, a);
    EXPECT_NE(b2, b);
}

class TurnosRedCrc : public ::testing::Test {
protected:
    void SetUp() override {
        anteriores_ = g_Opciones;
        opciones_.usarComprobacionCrc = true;
        g_Opciones = &opciones_;
    }
    void TearDown() override { g_Opciones = anteriores_; }
    Opciones opciones_;
    Opciones* anteriores_ = nullptr;
};

// Equal worlds never raise the flag; one coordinate bit apart on one machine raises it on every
// machine from the turn compared, and it stays until the engine's next reset.
TEST_F(TurnosRedCrc, UnBitDeDiferenciaDesincroniza) {
    for (int32_t desvia : {-1, 6}) {
        RedTurnosFalsa red(3, 2);
        red.E(2).desviaDesde = desvia;
        ASSERT_TRUE(red.FramesHasta([&] { return red.P(2).NumeroTurno >= 15; }));
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(red.P(i).Desincronizado, desvia >= 0) << i;
            EXPECT_EQ(red.P(i).Descartados, 0) << i;
        }
        if (desvia < 0) continue;
        red.P(0).VaciaTurnos();
        EXPECT_FALSE(red.P(0).Desincronizado);
    }
}

// A save, a load and a restart at a common turn: every machine writes the quick save with the
// identity the host announced, loads it back with the load marked as under way, starts the mission
// again, and the positions' checksum words stay equal on every machine after each.
TEST_F(TurnosRedCrc, GrabarCargarYReiniciarDejanLasMaquinasAlPaso) {
    RedTurnosFalsa red(2, 2);
    for (size_t i = 0; i < 2; ++i) red.E(i).posicionSegunTicks = true;
    // Both machines running again from the given turn on.
    auto alPaso = [&](int32_t desde) {
        return red.FramesHasta([&] {
            for (size_t i = 0; i < 2; ++i)
                if (red.P(i).EstadoCliente != CLIENTE_NORMAL || red.P(i).NumeroTurno < desde) return false;
            return true;
        });
    };
    // Every turn both ran gave the same words; the host compared them and found no difference.
    auto compruebaIguales = [&] {
        std::vector<std::pair<int32_t, int32_t>> a = red.E(0).crcs, b = red.E(1).crcs;
        size_t n = std::min(a.size(), b.size());
        ASSERT_GT(n, 0u);
        a.resize(n);
        b.resize(n);
        EXPECT_EQ(a, b);
        for (size_t i = 0; i < 2; ++i) EXPECT_FALSE(red.P(i).Desincronizado) << i;
    };

    ASSERT_TRUE(alPaso(4));
    red.P(1).PideRed(PETICION_SALVAR);
    ASSERT_TRUE(red.FramesHasta([&] { return red.E(0).grabadas.size() == 1 && red.E(1).grabadas.size() == 1; }));
    EXPECT_EQ(red.E(0).grabadas, red.E(1).grabadas);
    EXPECT_EQ(red.E(0).claves, red.E(1).claves);
    EXPECT_FALSE(red.E(0).claves[0].first.empty());
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(red.P(i).PartidaGuardadaComun) << i;
    ASSERT_TRUE(alPaso(12));
    compruebaIguales();
    const int32_t grabado = red.E(0).grabadas[0];
    ASSERT_GT(red.E(0).ticks, grabado);

    red.P(0).PideRed(PETICION_CARGAR);
    ASSERT_TRUE(red.FramesHasta([&] { return red.E(0).cargadas == 1 && red.E(1).cargadas == 1; }));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(red.E(i).cargaMarcada) << i;
        EXPECT_FALSE(red.P(i).CargandoPartida) << i;
        EXPECT_EQ(red.E(i).ticks, grabado) << i;
    }
    ASSERT_TRUE(alPaso(5));
    compruebaIguales();

    ASSERT_TRUE(alPaso(12));
    compruebaIguales();
    const int32_t antes = red.E(0).ticks;
    red.P(1).PideRed(PETICION_RESTART);
    ASSERT_TRUE(red.FramesHasta([&] { return red.E(0).reinicios == 1 && red.E(1).reinicios == 1; }));
    ASSERT_TRUE(alPaso(5));
    compruebaIguales();
    EXPECT_LT(red.E(0).ticks, antes);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(red.P(i).Descartados, 0) << i;
}

TEST_F(TurnosRedCrc, SinComprobacionNoSeEnviaNada) {
    opciones_.usarComprobacionCrc = false;
    RedTurnosFalsa red(2, 2);
    red.E(1).desviaDesde = 0;
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(1).NumeroTurno >= 10; }));
    EXPECT_FALSE(red.P(0).Desincronizado);
    EXPECT_FALSE(red.P(1).Desincronizado);
    for (const TurnoRed& t : red.P(0).Turnos) EXPECT_EQ(t.CrcRecibido, 0);
}

// The data read while loading: a player whose data differ makes the host show the notice and
// leave when its countdown ends.
TEST_F(TurnosRedCrc, DatosDistintosHacenSalirAlServidor) {
    opciones_.comprobarVersionDatos = true;
    for (bool distintos : {false, true}) {
        RedTurnosFalsa red(2, 2);
        if (distintos) {
            red.E(1).crcDatos = 99;
            red.P(1).IniciaMision();
        }
        red.Frame();
        red.Frame();
        PartidaRed& s = red.P(0);
        EXPECT_EQ(s.NumCrcDatos, 2 + (distintos ? 1 : 0));
        ASSERT_EQ(s.EstadoServidor, distintos ? SERVIDOR_DESINCRONIZADO : SERVIDOR_NORMAL);
        if (!distintos) continue;
        EXPECT_EQ(s.AvisoTemporal, "VJUI");
        int32_t frames = 0;
        while (s.Cola && frames < 200) {
            red.Frame();
            frames++;
        }
        EXPECT_GE(frames, 70);
        EXPECT_LE(frames, 75);
    }
}
