/*
 * Drives the mission logics through loading, events, ticks and saving, and checks what comes out.
 * A test usually loads a mission text whose LOCAL record picks the logic, feeds it events, ticks
 * or polygons, then reads the launched events, the flags, the finals and the logic's own state.
 * Saved forms are checked by writing a logic with Serializa(1) and reading the bytes into a fresh
 * one with Serializa(0). The world, the mission and the recorded services are shared within a
 * test, so event counts add up until they are cleared.
 */
#include "Juego/Mision/LogicasMision.h"

#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sentidos/Vista.h"
#include "PruebaMision.h"
#include "comun/StreamBytes.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class LogicasMision : public PruebaMision {
protected:
    // The base sets up first; then the world is pointed at the fixture's mission, so that logics
    // looking through the world reach the one under test. TearDown undoes this in reverse order.
    void SetUp() override {
        PruebaMision::SetUp();
        mundo.mision = &mision;
    }
    void TearDown() override {
        // The local side belongs to the global game state, which outlives the fixture. Without
        // restoring it, the side set by the versus test would leak into later tests.
        GetEstadoPartida().bandoLocal = bandoAnterior;
        mundo.mision = nullptr;
        PruebaMision::TearDown();
    }
    // Loads a mission with those flags and that LOCAL record.
    LogicaMision* CargaLocal(const std::string& local, const char* flags = "FL_TIEMPO_AGOTADO FL_CHUSMA_MUERTOS") {
        // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns
        // a value. The caller therefore still gets a pointer after a failed load and has to check
        // it for null.
        EXPECT_EQ(Carga(("[ .FLAGS ( " + std::string(flags) + " ) .LOCAL " + local + " ]").c_str()), 0);
        return mision.GetLogica();
    }
    // The array reference of five accepts just four-letter literals plus their terminator, so an
    // identifier of another length does not compile.
    int Veces(const char (&id)[5]) const {
        return int(std::count(servicios.eventos.begin(), servicios.eventos.end(), Codigo(id)));
    }
    // The first final with that id decides. An id that is not in the table also gives false, so a
    // negative check does not prove that the final exists.
    bool FinalUsado(int32_t id) const {
        for (int32_t i = 0; i < FinMision::kNumFinales; i++)
            if (mision.GetFinMision()->GetFinal(i).id == id) return mision.GetFinMision()->GetFinal(i).usado != 0;
        return false;
    }
    uint8_t Flag(const char* nombre) const { return mision.GetFlags()->GetValor(nombre); }

    // Read while the fixture is being built, before SetUp or a test body can change the side.
    int32_t bandoAnterior = GetEstadoPartida().bandoLocal;
};

// The whole name counts, not its beginning: SB gives 9 and sb_nocturna gives 10. An unknown name
// or a missing .MISION falls back to type 0 instead of failing the load.
TEST_F(LogicasMision, ElTipoDeLocalMisionCreaSuClaseSinMirarMayusculas) {
    struct Caso {
        const char* local;
        int32_t tipo;
    };
    const Caso casos[] = {
        {"[ .MISION NINGUNA ]", 0},
        {"[ .MISION bu ]", 1},
        {"[ .MISION Cz ]", 2},
        {"[ .MISION HL ]", 3},
        {"[ .MISION IS ]", 4},
        {"[ .MISION KW ]", 5},
        {"[ .MISION PA ]", 6},
        {"[ .MISION PT ]", 7},
        {"[ .MISION RY ]", 8},
        {"[ .MISION SB ]", 9},
        {"[ .MISION sb_nocturna ]", 10},
        {"[ .MISION SH ]", 11},
        {"[ .MISION ecl .NUM_VUELTAS 1 .RUTA ( ( 0 0 0 ) ( 5 5 0 ) ) ]", 12},
        {"[ .MISION TU02 ]", 13},
        {"[ .MISION VERSUS ]", 14},
        {"[ .MISION XX ]", 0},
        {"[ ]", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.local);
        LogicaMision* l = CargaLocal(c.local);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->GetTipo(), c.tipo);
    }
    // The values just outside the table's range 0 to 14, and one far from it, still succeed and
    // leave a plain logic of type 0, so the mission is not left without one.
    for (int32_t tipo : {-1, 15, 1000}) {
        ASSERT_EQ(mision.CreaLogica(tipo), 0);
        EXPECT_EQ(mision.GetLogica()->GetTipo(), 0);
    }
}

TEST_F(LogicasMision, LaCarreraNecesitaVueltasYDosPuntos) {
    struct Caso {
        const char* local;
        uint8_t cargada;
    };
    // The first case has a point of two numbers on purpose: it still counts towards the two points
    // needed. The others lack the laps, the route, and the second point.
    const Caso casos[] = {
        {"[ .MISION ECL .NUM_VUELTAS 2 .RUTA ( ( 0 0 0 ) ( 1 1 ) ) ]", 1},
        {"[ .MISION ECL .RUTA ( ( 0 0 0 ) ( 1 1 0 ) ) ]", 0},
        {"[ .MISION ECL .NUM_VUELTAS 2 ]", 0},
        {"[ .MISION ECL .NUM_VUELTAS 2 .RUTA ( ( 0 0 0 ) ) ]", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.local);
        // The cast is unchecked. It holds because the mission keeps the race logic even when its
        // Init fails, which is why cargada has to be read to tell the cases apart.
        auto* l = static_cast<LogicaMisionECL*>(CargaLocal(c.local));
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->cargada, c.cargada) << "a failing Init does not stop the mission";
        EXPECT_TRUE(mision.IsCargada());
    }
    // A point of another count reads as the origin.
    auto* bien = static_cast<LogicaMisionECL*>(CargaLocal(casos[0].local));
    // Two points of three floats each: ( 1 1 ) is read as 0 0 0 and not as 1 1 0, hence six zeros.
    const std::vector<float> ruta = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bien->ruta, ruta);
}

// A two-lap race over three checkpoints. The polygons are empty and told apart by address: p are
// the checkpoints in order, w lie off the route, and salida is the start.
class CarreraLanchas : public LogicasMision {
protected:
    void SetUp() override {
        LogicasMision::SetUp();
        carrera = static_cast<LogicaMisionECL*>(
            CargaLocal("[ .MISION ECL .NUM_VUELTAS 2 .RUTA ( ( 0 0 0 ) ( 10 0 0 ) ( 20 0 0 ) ) ]"));
        ASSERT_NE(carrera, nullptr);
        // Hands the checkpoints over directly, so the tests walk these polygons and need no ground
        // under the coordinates of .RUTA. The race keeps working with addresses of fixture
        // members, which must stay in place.
        carrera->SetPuntosControl({&p[0], &p[1], &p[2]}, &salida);
    }
    void Recorre(std::initializer_list<PoligonoSuelo*> camino) {
        for (PoligonoSuelo* q : camino) carrera->Avanza(q);
    }

    PoligonoSuelo p[3];
    PoligonoSuelo w[3];
    PoligonoSuelo salida;
    LogicaMisionECL* carrera = nullptr;
};

TEST_F(CarreraLanchas, DosVueltasPorLosTresPuntosTerminanLaCarreraYElTiempoLuegoNoCambiaNada) {
    Recorre({&salida, &p[0]});
    EXPECT_EQ(Veces("INTI"), 1);
    EXPECT_EQ(carrera->estado, LogicaMisionECL::EC_SIGUIENDO_RUTA_CORRECTA);
    // Returning to p[0] closes lap 1. The p[1] and p[2] that follow do not close the second, so
    // vueltas stays at 1 and CACO has to wait for the next p[0].
    Recorre({&p[1], &p[2], &p[0], &p[1], &p[2]});
    EXPECT_EQ(carrera->vueltas, 1);
    EXPECT_EQ(Veces("CACO"), 0);
    Recorre({&p[0]});
    EXPECT_EQ(Veces("CACO"), 1) << "on the second return to checkpoint 0";
    EXPECT_EQ(carrera->estado, LogicaMisionECL::EC_CARRERA_COMPLETADA);
    // A finished race ignores the clock: the time-out event must neither raise the flag nor use
    // final 12, or a won race would also count as lost.
    mision.LanzaEvento(Codigo("TIAG"));
    EXPECT_EQ(carrera->estado, LogicaMisionECL::EC_CARRERA_COMPLETADA);
    EXPECT_EQ(Flag("FL_TIEMPO_AGOTADO"), 0);
    EXPECT_FALSE(FinalUsado(12));
    Recorre({&p[1], &p[2], &p[0]});
    EXPECT_EQ(Veces("CACO"), 1);
}

TEST_F(CarreraLanchas, UnDesvioSeDesandaEnteroAntesDeSeguir) {
    Recorre({&p[0], &w[0], &w[1]});
    EXPECT_EQ(carrera->estado, LogicaMisionECL::EC_SIGUIENDO_RUTA_ERRONEA);
    Recorre({&w[0]});
    EXPECT_EQ(carrera->estado, LogicaMisionECL::EC_SIGUIENDO_RUTA_ERRONEA) << "one wrong polygon still to retrace";
    // Going to p[1] from the detour counts as one more wrong step, so w[0] and then p[0] must be
    // trodden again before the route is right.
    Recorre({&p[1]});
    EXPECT_EQ(carrera->estado, LogicaMisionECL::EC_SIGUIENDO_RUTA_ERRONEA) << "the checkpoint is not the way back";
    Recorre({&w[0], &p[0]});
    EXPECT_EQ(carrera->estado, LogicaMisionECL::EC_SIGUIENDO_RUTA_CORRECTA);
    EXPECT_TRUE(carrera->rastro.empty());
    // A loop through W1, W2, W3 and W1 again leaves only the route's last polygon on the trail.
    Recorre({&w[0], &w[1], &w[2], &w[0]});
    ASSERT_EQ(carrera->rastro.size(), 1u);
    EXPECT_EQ(carrera->rastro[0], &p[0]);
    Recorre({&p[0]});
    EXPECT_EQ(carrera->estado, LogicaMisionECL::EC_SIGUIENDO_RUTA_CORRECTA);
    // The detours cost no progress: p[1] is still the next checkpoint and the lap closes normally.
    // Treading p[0] again does not launch INTI a second time.
    Recorre({&p[1], &p[2], &p[0]});
    EXPECT_EQ(carrera->vueltas, 1);
    EXPECT_EQ(Veces("INTI"), 1);
}

TEST_F(CarreraLanchas, ElTiempoAgotadoFracasaUnaVez) {
    Recorre({&p[0], &p[1]});
    mision.LanzaEvento(Codigo("TIAG"));
    EXPECT_EQ(carrera->estado, LogicaMisionECL::EC_CARRERA_FRACASADA);
    EXPECT_EQ(Flag("FL_TIEMPO_AGOTADO"), 1);
    EXPECT_TRUE(FinalUsado(12));
    // With p[0] and p[1] already done, these five steps would close both laps if the race were
    // still running, so the absence of CACO shows that failure is final.
    Recorre({&p[2], &p[0], &p[1], &p[2], &p[0]});
    EXPECT_EQ(Veces("CACO"), 0);
}

TEST_F(CarreraLanchas, UnBloqueDeCarreraQueNoCuadraFallaLaCarga) {
    StreamBytes a;
    // Emptied so that the saved block refers to no polygons and can be read by a logic that has
    // none.
    carrera->puntosControl.clear();
    carrera->rastro.clear();
    ASSERT_EQ(carrera->Serializa(1, &a), 0);
    LogicaMisionECL vuelta;
    StreamBytes b;
    b.datos = a.datos;
    ASSERT_EQ(vuelta.Serializa(0, &b), 0);
    EXPECT_EQ(vuelta.numVueltas, 2);
    // Nothing left over means that reading takes exactly the bytes that writing produced.
    EXPECT_EQ(b.GetRestante(), 0);
    // Block: loaded twice (2), state, laps, laps done, count (2..17), presence, next, trail byte, count.
    struct Caso {
        size_t offset;
        int32_t valor;
    };
    // Offset 2 is the state, 14 the checkpoint count (2 + 3 * 4) and 27 the trail count. The
    // counts are tried huge and negative, the state with a value out of range.
    const Caso casos[] = {{14, 1 << 30}, {14, -1}, {2, 9}, {27, 1 << 30}, {27, -5}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.offset);
        StreamBytes s;
        s.datos = a.datos;
        // Copied bytewise because an offset such as 27 is not aligned for an int32_t. Each case
        // damages its own copy of the good block.
        std::memcpy(s.datos.data() + c.offset, &c.valor, 4);
        LogicaMisionECL l;
        EXPECT_EQ(l.Serializa(0, &s), 1);
        EXPECT_TRUE(s.HayError());
    }
}

TEST_F(LogicasMision, RalaYRanaSeExcluyenParaSiempre) {
    ASSERT_NE(CargaLocal("[ .MISION SB_NOCTURNA ]"), nullptr);
    // LanzaEvento gives 1 when the event goes out and 0 when the logic refuses it. RALA comes
    // first, so RANA is barred from then on while RALA may repeat; a refused event does not reach
    // the services.
    EXPECT_EQ(mision.LanzaEvento(Codigo("RALA")), 1);
    EXPECT_EQ(mision.LanzaEvento(Codigo("RANA")), 0);
    EXPECT_EQ(mision.LanzaEvento(Codigo("RANA")), 0);
    EXPECT_EQ(mision.LanzaEvento(Codigo("RALA")), 1);
    EXPECT_EQ(mision.LanzaEvento(Codigo("OTRO")), 1);
    EXPECT_EQ(Veces("RANA"), 0);
    // The two marks survive a save.
    StreamBytes a;
    ASSERT_EQ(mision.GetLogica()->Serializa(1, &a), 0);
    LogicaMisionSBNocturna l;
    ASSERT_EQ(l.Serializa(0, &a), 0);
    EXPECT_FALSE(l.PuedeLanzarEvento(Codigo("RANA")));
    EXPECT_TRUE(l.PuedeLanzarEvento(Codigo("RALA")));
}

TEST_F(LogicasMision, GruposPorZonaSinSoldadosLanzanQujaEnSeguida) {
    auto* l = static_cast<LogicaMisionSH*>(CargaLocal("[ .MISION SH ]"));
    ASSERT_NE(l, nullptr);
    Crea("JAPO", TPB_SOLDADO, BANDO_ALEMAN);
    mision.LanzaEvento(Codigo("LZE0"));
    EXPECT_EQ(Veces("QUJA"), 1);
    EXPECT_EQ(Veces("SAJA"), 0);
    // Set by hand to follow the countdown: the first JALL takes it from 2 to 1 and launches
    // nothing, the second takes it to 0 and launches QUJA.
    l->contador = 2;
    mision.LanzaEvento(Codigo("JALL"));
    EXPECT_EQ(Veces("QUJA"), 1);
    mision.LanzaEvento(Codigo("JALL"));
    EXPECT_EQ(Veces("QUJA"), 2) << "the counter reached 0";
}

TEST_F(LogicasMision, CadaDocumentoLanzaSuEventoUnaVez) {
    ASSERT_NE(CargaLocal("[ .MISION CZ ]"), nullptr);
    // Lower case on purpose: the document is still recognised by name. DOC_REF has a right name
    // but the wrong type, so both conditions are needed.
    Bicho* mapa = Crea("doc_map", TPB_DOCS_ZEZIDIV);
    Bicho* otro = Crea("DOC_REF", TPB_NULO);
    Bicho* receptor = Crea("COMANDO");
    mision.OnInteraccion(mapa, receptor);
    mision.OnInteraccion(mapa, receptor);
    mision.OnInteraccion(otro, receptor);
    EXPECT_EQ(Veces("DOCM"), 1);
    EXPECT_EQ(Veces("DOCR"), 0) << "not a document";
    EXPECT_EQ(Veces("DOCC"), 0);
    StreamBytes a;
    ASSERT_EQ(mision.GetLogica()->Serializa(1, &a), 0);
    // Two bytes and then three document records of 40 bytes, 122 in total. The map is the record
    // at index 1.
    EXPECT_EQ(a.datos.size(), 2u + 3u * 40u);
    LogicaMisionCZ l;
    ASSERT_EQ(l.Serializa(0, &a), 0);
    EXPECT_EQ(l.documentos[1].cogido, 1);
    EXPECT_EQ(l.documentos[0].cogido, 0);
}

// The ice mission's ghost: hidden after a load and on every tick once the game screen has counted
// more than 1100 ticks (the world's count runs one ahead during the mission's update), never while
// its state bit 0x4000000 is set.
TEST_F(LogicasMision, ElFantasmaSeEscondeAlCargarYTrasElTick1100) {
    Bicho* fantasma = Crea("GHOST_ARTIFICIERO");
    Vista vista;
    fantasma->vista = &vista;
    LogicaMisionHL l;
    l.StartMision();
    ASSERT_EQ(l.fantasma, fantasma);
    // Puts back what hiding takes away, so that each later check sees a fresh hiding. Hiding
    // clears the visibility and FL_VE_OCULTOS but leaves FL_ACTIVA.
    auto muestra = [&] {
        fantasma->SetVisible(true);
        vista.flags = Vista::FL_ACTIVA | Vista::FL_VE_OCULTOS;
    };
    auto oculto = [&] { return !fantasma->visible && vista.flags == Vista::FL_ACTIVA; };
    muestra();
    // Being one ahead, 1101 stands for 1100 counted ticks, which is not yet more than 1100; 1102
    // is the first value that hides the ghost.
    mundo.tickJuego = 1101;
    l.Update();
    EXPECT_TRUE(fantasma->visible);
    mundo.tickJuego = 1102;
    l.Update();
    EXPECT_TRUE(oculto());
    muestra();
    l.Update();
    EXPECT_TRUE(oculto()) << "again on every tick";
    muestra();
    fantasma->flagsEstado |= 0x4000000;
    l.Start();
    EXPECT_TRUE(fantasma->visible);
    fantasma->flagsEstado &= ~0x4000000u;
    // Far below the limit, so it is Start that hides the ghost here and not the tick count.
    mundo.tickJuego = 5;
    l.Start();
    EXPECT_TRUE(oculto()) << "a load hides it at once";
    // The view is a local of this test, while the ghost belongs to the fixture and lives longer;
    // it must not keep the pointer.
    fantasma->vista = nullptr;
}

// The submarine leaves on "SUAC": its guns vanish, ABSU is launched and the screen is told.
TEST_F(LogicasMision, ElSubmarinoZarpaConSuac) {
    ASSERT_NE(CargaLocal("[ .MISION SB ]"), nullptr);
    Bicho* proa = Crea("AMETRALLADORA_SUB_PROA");
    Bicho* popa = Crea("AMETRALLADORA_SUB_POPA");
    // Shares the beginning of the guns' names and has to stay visible, so the guns are matched by
    // full name.
    Bicho* otro = Crea("AMETRALLADORA");
    mision.LanzaEvento(Codigo("OTRO"));
    EXPECT_TRUE(proa->visible && popa->visible);
    EXPECT_TRUE(servicios.avisos.empty());
    mision.LanzaEvento(Codigo("SUAC"));
    EXPECT_FALSE(proa->visible || popa->visible);
    EXPECT_TRUE(otro->visible);
    EXPECT_EQ(Veces("ABSU"), 1);
    EXPECT_EQ(servicios.avisos, std::vector<std::string>{"SUBMARINO_ZARPANDO"});
}

TEST_F(LogicasMision, AlmuTerminaElTutorial) {
    ASSERT_NE(CargaLocal("[ .MISION TU02 ]"), nullptr);
    mision.LanzaEvento(Codigo("OTRO"));
    EXPECT_FALSE(FinalUsado(12));
    mision.LanzaEvento(Codigo("ALMU"));
    EXPECT_TRUE(FinalUsado(12));
}

TEST_F(LogicasMision, LaInvasionSeSueltaEnElTickSiguienteUnaVez) {
    struct Caso {
        const char* local;
        const char* evento;
        int iibs;
    };
    const Caso casos[] = {
        {"[ .MISION BU ]", "IINV", 1},
        {"[ .MISION BU ]", "EVU2", 0},
        {"[ .MISION BU .DEPURACION [ .ACTIVAR_INVASION_CON_EVU2 1 ] ]", "EVU2", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.local) + c.evento);
        // The recorded events survive a new load, so an IIBS from the previous case would be
        // counted in this one.
        servicios.eventos.clear();
        auto* l = static_cast<LogicaMisionBU*>(CargaLocal(c.local));
        ASSERT_NE(l, nullptr);
        mision.LanzaEvento(EmpaquetaIdTexto(c.evento));
        EXPECT_EQ(Veces("IIBS"), 0);
        // The event just arms the invasion: the first tick releases it and the second shows that
        // it is not released again. EVU2 arms it only with the debug option on.
        mision.Update();
        mision.Update();
        EXPECT_EQ(Veces("IIBS"), c.iibs);
        EXPECT_EQ(l->estado, c.iibs);
    }
}

TEST_F(LogicasMision, VersusTerminaConElFinalDelBandoLocal) {
    struct Caso {
        int32_t lado;
        int32_t muertos; // side wiped out
        int32_t final;
    };
    // The final follows the local side alone: 11 for side 1 and 10 for side 0, whichever side is
    // wiped out.
    const Caso casos[] = {{1, BANDO_ALIADO, 11}, {1, BANDO_ALEMAN, 11}, {0, BANDO_ALIADO, 10}, {0, BANDO_ALEMAN, 10}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lado * 10 + c.muertos);
        GetEstadoPartida().bandoLocal = c.lado;
        // Each case starts with one character per side; any left from the case before would keep
        // its side alive.
        mundo.bichos.Libera();
        bichos.clear();
        Bicho* a = Crea("ALIADO", TPB_NULO, BANDO_ALIADO);
        Bicho* b = Crea("ALEMAN", TPB_SOLDADO, BANDO_ALEMAN);
        ASSERT_NE(CargaLocal("[ .MISION VERSUS ]"), nullptr);
        mision.Update();
        EXPECT_FALSE(FinalUsado(10) || FinalUsado(11));
        mision.OnBichoMuerto(c.muertos == BANDO_ALIADO ? a : b);
        mision.Update();
        EXPECT_TRUE(FinalUsado(c.final));
        EXPECT_FALSE(FinalUsado(c.final == 10 ? 11 : 10));
        // The lists survive a save.
        StreamBytes s;
        ASSERT_EQ(mision.GetLogica()->Serializa(1, &s), 0);
        LogicaMisionVERSUS l;
        ASSERT_EQ(l.Serializa(0, &s), 0);
        ASSERT_TRUE(l.aliados && l.alemanes);
        // One of the two characters has died, so the restored lists must add up to one alive,
        // whichever side lost.
        EXPECT_EQ(l.aliados->vivosNotificados + l.alemanes->vivosNotificados, 1);
    }
}

} // namespace
