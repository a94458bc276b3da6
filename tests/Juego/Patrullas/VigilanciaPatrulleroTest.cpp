// The patrol soldier's orders: the busy counters he keeps on his target, the target that stops
// being worth watching, the running watch that a repeated order leaves alone, the attack, the
// short orders, the body found, the alarm, the prisoner taken, and the soldier saved halfway.
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorAtropellos.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ZonasAlarmaDinamicas.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The patrol PAT1 as ANDEN has it, on the platform's round.
class VigilanciaPatrullero : public MundoPuerto {
protected:
    void SetUp() override {
        dirMision = "ANDEN";
        MundoPuerto::SetUp();
        if (HasFatalFailure()) return;
        mundo.AplicaColas();
        p = dynamic_cast<EntePatrulla*>(mundo.FindEnte("PAT1"));
        ASSERT_NE(p, nullptr);
        ASSERT_GE(p->GetNumMiembros(), 3u);
        sargento = p->GetComporLider();
        ASSERT_NE(sargento, nullptr);
        objetivo = p->GetMiembro(2);
        ASSERT_NE(objetivo, nullptr);
        ASSERT_NE(objetivo->contadores, nullptr);
    }
    // An order on the target, as the patrol gives it.
    static Aviso Orden(int32_t tipo, Bicho* b) {
        Aviso a;
        a.Clear();
        a.tipo = tipo;
        if (b) a.objetivo.SetBicho(b);
        if (b && !ComporPatrullero::EsTipoObjetivo(tipo)) a.bicho = b;
        return a;
    }
    // One tick of the soldier alone, with the frame stamp moving as the session loop moves it.
    void Tick(ComporPatrullero* c, int n = 1) {
        for (int i = 0; i < n; i++) {
            GetEstadoPartida().cuadro++;
            c->Update();
        }
    }
    std::vector<int32_t> Contadores() const {
        const ContadoresBicho& k = *objetivo->contadores;
        return {k.contadorA, k.contadorB, k.contadorC};
    }

    EntePatrulla* p = nullptr;
    ComporPatrullero* sargento = nullptr;
    Bicho* objetivo = nullptr;
};

// A motor that only records the animation entries it is asked for.
class MotorEspia : public Motor {
public:
    intptr_t PlayAnimacion(const ArgsMotor& a) override {
        entradas.push_back(a.v[0]);
        return 0;
    }
    intptr_t PlayAnimacionEstado(const ArgsMotor&) override {
        estados++;
        return 0;
    }
    void Stop() override { paradas++; }

    std::vector<intptr_t> entradas;
    int estados = 0;
    int paradas = 0;
};

std::vector<uint8_t> Graba(ComporPatrullero& c) {
    StreamGrabacionEscritura w(256, 256);
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

} // namespace

// Each target order counts the soldier on the target; the next order lets go of what the last one
// counted, so the counters never drift.
TEST_F(VigilanciaPatrullero, LasOrdenesSobreElObjetivoCuentanYDescuentan) {
    struct Caso {
        int32_t tipo;
        int32_t estado;
        std::vector<int32_t> contadores;
    };
    const Caso casos[] = {
        {19, ComporPatrullero::EPR_VIGILANDO_OBJETIVO, {0, 1, 1}},
        {21, ComporPatrullero::EPR_ESPERANDO_OBJETIVO, {0, 1, 1}},
        {19, ComporPatrullero::EPR_VIGILANDO_OBJETIVO, {0, 1, 1}},
        {24, ComporPatrullero::EPR_ESPERANDO, {0, 0, 0}},
        {21, ComporPatrullero::EPR_ESPERANDO_OBJETIVO, {0, 1, 1}},
        {22, ComporPatrullero::EPR_ACECHANDO, {1, 0, 1}},
        {20, ComporPatrullero::EPR_APUNTANDO, {0, 1, 1}},
        {23, ComporPatrullero::EPR_ACERCANDOSE, {0, 0, 1}},
        {5, ComporPatrullero::EPR_YENDO_A_BICHO, {0, 0, 1}},
        {22, ComporPatrullero::EPR_ACECHANDO, {1, 0, 1}},
        {16, ComporPatrullero::EPR_PARADO, {0, 0, 0}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tipo);
        sargento->RecibeAviso(Orden(k.tipo, k.tipo == 24 || k.tipo == 16 ? nullptr : objetivo));
        EXPECT_EQ(sargento->estado, k.estado);
        EXPECT_EQ(Contadores(), k.contadores);
        EXPECT_EQ(GetObjetivo<Bicho>(sargento->bichoOcupado), k.contadores[2] ? objetivo : nullptr);
    }
}

// A repeated watch order on the same target neither restarts the watch nor counts again; once the
// watch is done the same order starts it afresh.
TEST_F(VigilanciaPatrullero, LaMismaVigilanciaNoSeInterrumpe) {
    const Aviso a = Orden(19, objetivo);
    sargento->RecibeAviso(a);
    // Halfway through the watch (a state that counts as the order does).
    sargento->estado = ComporPatrullero::EPR_OBJETIVO_A_LA_VISTA;
    sargento->RecibeAviso(a);
    EXPECT_EQ(sargento->estado, ComporPatrullero::EPR_OBJETIVO_A_LA_VISTA);
    EXPECT_EQ(Contadores(), (std::vector<int32_t>{0, 1, 1}));

    // A different target is a new watch.
    Bicho* otro = p->GetMiembro(1);
    sargento->RecibeAviso(Orden(19, otro));
    EXPECT_EQ(sargento->estado, ComporPatrullero::EPR_VIGILANDO_OBJETIVO);
    EXPECT_EQ(Contadores(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(GetObjetivo<Bicho>(sargento->bichoOcupado), otro);

    sargento->flags |= ComporPatrullero::kHecho;
    sargento->estado = ComporPatrullero::EPR_OBJETIVO_A_LA_VISTA;
    sargento->RecibeAviso(Orden(19, otro));
    EXPECT_EQ(sargento->estado, ComporPatrullero::EPR_VIGILANDO_OBJETIVO);
    EXPECT_FALSE(sargento->flags & ComporPatrullero::kHecho);
}

// A target that is down, tied or otherwise out of play ends the watch in the states that check it.
TEST_F(VigilanciaPatrullero, UnObjetivoFueraDeJuegoTerminaLaVigilancia) {
    struct Caso {
        uint32_t estadoBicho, control;
        bool valido;
    };
    const Caso validez[] = {
        {0, 0, true}, {0x1, 0, false}, {0x20, 0, false}, {0, 0x20, false}, {0, 0x1000, false}, {0, 0x2, true},
    };
    sargento->RecibeAviso(Orden(19, objetivo));
    const uint32_t estadoAntes = objetivo->flagsEstado, controlAntes = objetivo->flagsControl;
    for (const Caso& k : validez) {
        objetivo->flagsEstado = estadoAntes | k.estadoBicho;
        objetivo->flagsControl = controlAntes | k.control;
        EXPECT_EQ(sargento->IsObjetivoValido(), k.valido) << k.estadoBicho << " " << k.control;
        EXPECT_EQ(sargento->IsObjetivoAvisoValido(), k.valido);
    }
    objetivo->flagsEstado = estadoAntes, objetivo->flagsControl = controlAntes;
    // An order without a target has no valid target, whatever it holds.
    Aviso sinTipo = Orden(24, objetivo);
    ComporPatrullero* otro = p->GetComporMiembro(1);
    otro->RecibeAviso(sinTipo);
    EXPECT_TRUE(otro->IsObjetivoValido());
    EXPECT_FALSE(otro->IsObjetivoAvisoValido());

    for (int32_t estado : {ComporPatrullero::EPR_OBJETIVO_A_LA_VISTA, ComporPatrullero::EPR_PERSIGUIENDO,
                           ComporPatrullero::EPR_MIRADA_FIJA}) {
        SCOPED_TRACE(estado);
        sargento->flags |= ComporPatrullero::kHecho;
        sargento->RecibeAviso(Orden(19, objetivo));
        sargento->estado = estado;
        objetivo->flagsEstado = estadoAntes | 0x1;
        Tick(sargento);
        EXPECT_TRUE(sargento->flags & ComporPatrullero::kHecho);
        EXPECT_EQ(sargento->estado, estado);
        objetivo->flagsEstado = estadoAntes;
    }
}

// The alarm adds one zone where the soldier stands and nothing more while he stays inside it;
// order 35 gives it and is done at once, leaving the action as it was.
TEST_F(VigilanciaPatrullero, LaAlarmaAnadeUnaZonaYNoSeRepiteDentro) {
    ZonasAlarmaDinamicas* zonas = mundo.gestoresMapa->zonasAlarma.get();
    ASSERT_NE(zonas, nullptr);
    ASSERT_TRUE(zonas->IsActivo());
    const size_t antes = zonas->GetZonas().size();
    Bicho* b = sargento->GetBicho();
    ASSERT_FALSE(zonas->IsPosEnZona(b->pos, b->escenario));

    EXPECT_TRUE(sargento->DaAlarma(true));
    ASSERT_EQ(zonas->GetZonas().size(), antes + 1);
    const ZonaAlarma& z = zonas->GetZonas().back();
    EXPECT_EQ(z.radio, 800.0f);
    EXPECT_EQ(z.escenario, b->escenario);
    EXPECT_EQ(z.centro[0], b->pos[0]);
    EXPECT_FALSE(sargento->DaAlarma(true));

    ComporPatrullero* soldado = p->GetComporMiembro(1);
    soldado->RecibeAviso(Orden(24, nullptr));
    const int32_t estado = soldado->estado;
    soldado->RecibeAviso(Orden(35, nullptr));
    EXPECT_TRUE(soldado->flags & ComporPatrullero::kHecho);
    EXPECT_EQ(soldado->estado, estado);
    EXPECT_EQ(zonas->GetZonas().size(), antes + 1) << "the soldier stands inside the sergeant's zone";

    // Without active zones there is no alarm.
    zonas->Free();
    EXPECT_FALSE(sargento->DaAlarma(true));
    EXPECT_TRUE(zonas->GetZonas().empty());
}

// A call that asks the mission raises no alarm where the mission keeps the alarms off
// (DAR_ALARMA_AL_VER_ALIADO absent or 0); one that does not ask, or no mission, still raises it.
TEST_F(VigilanciaPatrullero, LaMisionSinAlarmasCallaLaAlarmaQueLaConsulta) {
    ZonasAlarmaDinamicas* zonas = mundo.gestoresMapa->zonasAlarma.get();
    ASSERT_NE(zonas, nullptr);
    Mision* propia = mundo.mision;
    const struct {
        const char* texto; // null: a mission never loaded
        bool alarma;       // the call that asks the mission raises one
    } casos[] = {
        {nullptr, true},
        {"[ .EVENTO_CHEAT_FINAL FINM ]", false},
        {"[ .DAR_ALARMA_AL_VER_ALIADO 0 ]", false},
        {"[ .DAR_ALARMA_AL_VER_ALIADO 1 ]", true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto ? k.texto : "not loaded");
        Mision cargada;
        DocumentoMsb* d = k.texto ? g_ParserMsb->ParseTexto(k.texto, nullptr) : nullptr;
        if (k.texto) {
            ASSERT_NE(d, nullptr);
            ASSERT_EQ(cargada.Load(d->GetRaiz()), 0);
        }
        mundo.mision = &cargada;
        zonas->Free();
        ASSERT_EQ(zonas->Start(), 0);
        EXPECT_EQ(sargento->DaAlarma(true), k.alarma);
        EXPECT_EQ(zonas->GetZonas().size(), k.alarma ? 1u : 0u);
        zonas->Free();
        ASSERT_EQ(zonas->Start(), 0);
        EXPECT_TRUE(sargento->DaAlarma(false));
        EXPECT_EQ(zonas->GetZonas().size(), 1u);
        mundo.mision = propia;
        if (d) g_ParserMsb->FreeDocumento(d);
    }
}

// A watch saved halfway comes back with its target counted, the watcher's state and the followed
// target, and saves the same bytes again.
TEST_F(VigilanciaPatrullero, LaVigilanciaGrabadaVuelveEntera) {
    sargento->RecibeAviso(Orden(19, objetivo));
    Tick(sargento, 3);
    ASSERT_NE(sargento->vigilador, nullptr);
    ASSERT_EQ(sargento->objetivoCacheado.objetivo, objetivo);
    const std::vector<uint8_t> a = Graba(*sargento);

    ComporPatrullero d;
    auto l = Lector(a);
    ASSERT_EQ(d.Serializa(0, l.get()), 0);
    EXPECT_EQ(d.estado, sargento->estado);
    EXPECT_EQ(GetObjetivo<Bicho>(d.bichoOcupado), objetivo);
    ASSERT_NE(d.vigilador, nullptr);
    EXPECT_EQ(d.vigilador->GetEstado(), sargento->vigilador->GetEstado());
    EXPECT_EQ(d.vigilador->bicho, sargento->GetBicho());
    EXPECT_EQ(d.vigilador->gestor, d.GetGestorMovimiento());
    EXPECT_EQ(d.objetivoCacheado.objetivo, objetivo);
    EXPECT_EQ(d.objetivoCacheado.tick, sargento->objetivoCacheado.tick);
    EXPECT_EQ(d.objetivoCacheado.poligono, sargento->objetivoCacheado.poligono);
    EXPECT_EQ(Graba(d), a);
    // The loaded soldier lets go of the target like the one he copies.
    d.aviso.Clear();
    d.TerminaAccion();
    EXPECT_EQ(Contadores(), (std::vector<int32_t>{0, 0, 0}));
    d.QuitaBicho();
}

// The attack keeps the target counted as it goes from stalking to aiming, firing and chasing, ends
// when the target drops, and leaving it clears the facing bit it set.
TEST_F(VigilanciaPatrullero, ElAtaqueCuentaSinDerivaYTerminaConElObjetivo) {
    Bicho* b = sargento->GetBicho();
    sargento->RecibeAviso(Orden(22, objetivo));
    ASSERT_EQ(sargento->estado, ComporPatrullero::EPR_ACECHANDO);
    // A finished burst goes back to aiming, counted once as attacker.
    sargento->estado = ComporPatrullero::EPR_DISPARANDO;
    Tick(sargento);
    EXPECT_EQ(sargento->estado, ComporPatrullero::EPR_ENCARANDO);
    EXPECT_TRUE(b->flagsControl & ComporPatrullero::kControlEncarando);
    EXPECT_EQ(Contadores(), (std::vector<int32_t>{1, 0, 1}));
    // The next order lets go of the target and of the facing bit.
    sargento->RecibeAviso(Orden(24, nullptr));
    EXPECT_FALSE(b->flagsControl & ComporPatrullero::kControlEncarando);
    EXPECT_EQ(Contadores(), (std::vector<int32_t>{0, 0, 0}));

    for (int32_t estado : {ComporPatrullero::EPR_ACECHANDO, ComporPatrullero::EPR_ENCARANDO,
                           ComporPatrullero::EPR_PERSIGUIENDO_ATAQUE, ComporPatrullero::EPR_MIRADA_FIJA_ATAQUE}) {
        SCOPED_TRACE(estado);
        sargento->flags |= ComporPatrullero::kHecho;
        sargento->RecibeAviso(Orden(22, objetivo));
        sargento->estado = estado;
        objetivo->flagsEstado |= 0x1;
        Tick(sargento);
        EXPECT_TRUE(sargento->flags & ComporPatrullero::kHecho);
        objetivo->flagsEstado &= ~0x1u;
    }
}

// The short orders: the state each starts and whether it is done on the first tick. Kinds 29 and
// 30 only clear the last outcome; a kind past the table starts nothing.
TEST_F(VigilanciaPatrullero, LasOrdenesCortasYSuEstado) {
    struct Caso {
        int32_t tipo;
        int32_t estado;
        bool hechoAlTick;
    };
    const Caso casos[] = {
        {1, ComporPatrullero::EPR_CONDICION_BORRADA, true}, {2, ComporPatrullero::EPR_CONDICION_MARCADA, true},
        {34, ComporPatrullero::EPR_OPCION_MODELO, true},    {9, ComporPatrullero::EPR_BAJANDO_ARMA, true},
        {25, ComporPatrullero::EPR_BUSCANDO, true},         {3, ComporPatrullero::EPR_QUIETO, false},
        {20, ComporPatrullero::EPR_APUNTANDO, false},
    };
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tipo);
        c->RecibeAviso(Orden(k.tipo, ComporPatrullero::EsTipoObjetivo(k.tipo) ? objetivo : nullptr));
        EXPECT_EQ(c->estado, k.estado);
        EXPECT_FALSE(c->flags & ComporPatrullero::kHecho);
        // The condition bit is the patrol soldier's kind, in the kind mask others' visions read too.
        if (k.tipo == 1) {
            EXPECT_FALSE(b->flagsControl & ComporPatrullero::kControlCondicion);
            EXPECT_FALSE(b->GetBitsTipo() & ComporPatrullero::kControlCondicion);
        }
        if (k.tipo == 2) {
            EXPECT_TRUE(b->flagsControl & ComporPatrullero::kControlCondicion);
            EXPECT_TRUE(b->GetBitsTipo() & ComporPatrullero::kControlCondicion);
        }
        // Those done at once are done when their animation ends; the others still run then.
        Tick(c);
        for (int i = 0; k.hechoAlTick && !(c->flags & ComporPatrullero::kHecho) && i < 200; i++) Tick(c);
        EXPECT_EQ((c->flags & ComporPatrullero::kHecho) != 0, k.hechoAlTick);
    }
    c->RecibeAviso(Orden(24, nullptr));
    Tick(c);
    ASSERT_TRUE(c->flags & ComporPatrullero::kHecho);
    for (int32_t tipo : {29, 30, 36}) {
        SCOPED_TRACE(tipo);
        c->flags |= ComporPatrullero::kHecho;
        c->RecibeAviso(Orden(tipo, nullptr));
        EXPECT_EQ(c->aviso.tipo, tipo);
        EXPECT_FALSE(c->flags & ComporPatrullero::kHecho);
        EXPECT_EQ(c->estado, ComporPatrullero::EPR_ESPERANDO);
    }
}

// Order 17 takes him out of the world's lists and deaf and blind; order 18 puts him back into the
// same lists. Order 18 without 17 is done at once.
TEST_F(VigilanciaPatrullero, RetiradoYRepuestoVuelveALasMismasListas) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    const uint16_t listas = b->listasMundo;
    ASSERT_NE(listas, 0);
    c->RecibeAviso(Orden(18, nullptr));
    EXPECT_TRUE(c->flags & ComporPatrullero::kHecho);
    EXPECT_EQ(c->estado, ComporPatrullero::EPR_REPUESTO);

    c->RecibeAviso(Orden(17, nullptr));
    mundo.AplicaColas();
    EXPECT_EQ(c->estado, ComporPatrullero::EPR_RETIRADO);
    EXPECT_EQ(c->mascaraListas, listas);
    EXPECT_EQ(b->estadoAtontado, 0);
    c->RecibeAviso(Orden(18, nullptr));
    mundo.AplicaColas();
    EXPECT_FALSE(c->flags & ComporPatrullero::kHecho);
    EXPECT_EQ(b->listasMundo, listas);
    EXPECT_EQ(b->estadoAtontado, 2);
    Tick(c);
    EXPECT_TRUE(c->flags & ComporPatrullero::kHecho);
}

// A body looked at where no alarm holds yet raises one (his own and a smaller one for the body);
// inside an alarm zone the look is done and nothing more is raised.
TEST_F(VigilanciaPatrullero, ElCadaverDaLaAlarmaSoloFueraDeUnaZona) {
    ZonasAlarmaDinamicas* zonas = mundo.gestoresMapa->zonasAlarma.get();
    ASSERT_NE(zonas, nullptr);
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    ASSERT_FALSE(zonas->IsPosEnZona(b->pos, b->escenario));
    const size_t antes = zonas->GetZonas().size();

    c->RecibeAviso(Orden(13, nullptr));
    EXPECT_EQ(c->estado, ComporPatrullero::EPR_MIRANDO_CADAVER);
    // He looks at the body for its animation's length, then shouts.
    for (int i = 0; c->estado == ComporPatrullero::EPR_MIRANDO_CADAVER && i < 200; i++) Tick(c);
    EXPECT_EQ(c->estado, ComporPatrullero::EPR_GRITANDO_ALARMA);
    ASSERT_EQ(zonas->GetZonas().size(), antes + 2);
    EXPECT_EQ(zonas->GetZonas().back().radio, 400.0f);
    for (int i = 0; !(c->flags & ComporPatrullero::kHecho) && i < 200; i++) Tick(c);
    EXPECT_TRUE(c->flags & ComporPatrullero::kHecho);

    c->RecibeAviso(Orden(13, nullptr));
    for (int i = 0; !(c->flags & ComporPatrullero::kHecho) && i < 200; i++) Tick(c);
    EXPECT_TRUE(c->flags & ComporPatrullero::kHecho);
    EXPECT_EQ(c->estado, ComporPatrullero::EPR_MIRANDO_CADAVER);
    EXPECT_EQ(zonas->GetZonas().size(), antes + 2);
}

// Fit: neither undressed nor disarmed; for a free soldier only undressed counts.
TEST_F(VigilanciaPatrullero, AptoSegunRopaYArma) {
    struct Caso {
        uint32_t tipo, estado;
        bool apto;
    };
    const Caso casos[] = {
        {TPB_PATRULLERO, 0, true},    {TPB_PATRULLERO, 0x20000, false}, {TPB_PATRULLERO, 0x40000, false},
        {TPB_SOLDADO, 0x40000, true}, {TPB_SOLDADO, 0x20000, false},    {TPB_PATRULLERO, 0x1, true},
    };
    Bicho* b = sargento->GetBicho();
    const uint32_t tipo = b->tipo, estado = b->flagsEstado;
    for (const Caso& k : casos) {
        b->tipo = k.tipo, b->flagsEstado = estado | k.estado;
        EXPECT_EQ(sargento->Apto(), k.apto) << k.tipo << " " << k.estado;
    }
    b->tipo = tipo, b->flagsEstado = estado;
}

// The patrol takes a prisoner right behind the leader, telling him; a full patrol refuses.
TEST_F(VigilanciaPatrullero, ElPrisioneroVaDetrasDelSargento) {
    Bicho preso, otro;
    const uint32_t n = p->GetNumMiembros();
    ASSERT_LT(n, p->GetCapacidad());
    EXPECT_TRUE(p->AnadePrisionero(&preso));
    EXPECT_EQ(p->GetMiembro(1), &preso);
    EXPECT_EQ(p->GetPrisionero(1), &preso);
    EXPECT_EQ(p->NumPrisioneros(), 1u);
    EXPECT_FALSE(p->AnadePrisionero(&preso)) << "already held";
    while (p->GetNumMiembros() < p->GetCapacidad()) ASSERT_TRUE(p->InsertaSegundo(&otro));
    EXPECT_FALSE(p->AnadePrisionero(&otro));
    while (p->EsMiembro(&otro)) p->QuitaMiembro(&otro);
    p->QuitaMiembro(&preso);
    EXPECT_EQ(p->GetNumMiembros(), n);
}

// A prisoner that has not said he is done holds the patrol back; the closest prisoner to the
// sergeant is the one led; a row notice skips a soldier following a route object.
TEST_F(VigilanciaPatrullero, LosPrisionerosYLasFilas) {
    for (uint32_t i = 0; i < p->GetNumMiembros(); i++) p->GetComporMiembro(i)->flags |= ComporPatrullero::kHecho;
    EXPECT_TRUE(p->TodosListos());
    const Bicho* lider = p->GetLider();
    Bicho lejos, cerca;
    for (int k = 0; k < 3; k++) lejos.pos[k] = lider->pos[k] + 300.0f, cerca.pos[k] = lider->pos[k] + 20.0f;
    ASSERT_TRUE(p->AnadePrisionero(&lejos));
    EXPECT_FALSE(p->TodosListos()) << "a prisoner that does not answer is not done";
    EXPECT_TRUE(p->MiembroOPrisioneroListo(0));
    EXPECT_EQ(p->PrisioneroMasCercano().GetBicho(), &lejos);
    ASSERT_TRUE(p->AnadePrisionero(&cerca));
    EXPECT_EQ(p->PrisioneroMasCercano().GetBicho(), &cerca);
    EXPECT_EQ(p->NumPrisioneros(), 2u);
    p->QuitaMiembro(&cerca);
    p->QuitaMiembro(&lejos);
    EXPECT_TRUE(p->TodosListos());
    EXPECT_EQ(p->PrisioneroMasCercano().GetBicho(), nullptr);

    EXPECT_STREQ(p->GetAnimMiembro(lider), p->GetAnimSargento());
    EXPECT_STREQ(p->GetAnimMiembro(p->GetMiembro(1)), p->GetAnimSoldado());
    EXPECT_STREQ(p->GetAnimMiembro(&lejos), p->GetAnimSargento());

    // Soldier at row 0, column 0 follows a route object: the free form leaves him alone.
    ComporPatrullero* c = p->GetComporMiembroFila(0, 0);
    ASSERT_NE(c, nullptr);
    Aviso ruta = Orden(6, objetivo);
    c->aviso = ruta;
    c->flags &= ~ComporPatrullero::kHecho;
    ASSERT_EQ(c->GetRutaSeguida(), objetivo);
    Aviso espera;
    espera.AvisoDato(24, 7);
    p->AvisaMiembroFilaLibre(0, 0, espera);
    EXPECT_EQ(c->aviso.tipo, 6);
    p->AvisaMiembroFila(0, 0, espera);
    EXPECT_EQ(c->aviso.tipo, 24);
    EXPECT_EQ(c->aviso.dato, 7);
}

// The patrol equips its soldiers from their figures: the sergeant's word, a weapon in the firing
// component, and the state record the others read through the type data.
TEST_F(VigilanciaPatrullero, ElSoldadoVaEquipadoDesdeSuFigura) {
    Bicho* b = sargento->GetBicho();
    EXPECT_EQ(b->codigoAyuda, uint32_t('J') << 24 | uint32_t('E') << 16 | uint32_t('P') << 8 | uint32_t('A'));
    EXPECT_TRUE(b->hablaAL);
    // The corporal's figure gives the sergeant his rank, the others' the soldier's.
    EXPECT_EQ(b->rango, 2);
    EXPECT_EQ(objetivo->rango, 1);
    ASSERT_NE(sargento->GetDisparador(), nullptr);
    ASSERT_NE(sargento->GetMuerte(), nullptr);
    ASSERT_NE(sargento->GetReproductorAnim(), nullptr);
    EXPECT_EQ(b->faseVida, 3);
    // His pistol and his uniform.
    ASSERT_NE(b->contenido, nullptr);
    EXPECT_EQ(b->contenido->GetNum(), 2);
    b->flagsEstado |= 0x10;
    b->flagsA = 0xFFFFu;
    Tick(sargento);
    // The patrol's state table gives his interaction mask and state bits every tick.
    EXPECT_EQ(b->flagsA, uint32_t(p->GetPosturaEstado()));
    EXPECT_FALSE(b->flagsEstado & 0x10);
    EXPECT_NE(sargento->armaActual, 0);
    EXPECT_EQ(sargento->bitsEstado, 0x3u);
    ASSERT_EQ(b->datosTipo, &sargento->datosTipo);
    EXPECT_EQ(b->datosTipo->palabras[1], sargento->armaActual);
}

// At his post the soldier turns to the order's heading itself, not by it from where he faces.
TEST_F(VigilanciaPatrullero, EnElPuestoGiraAlRumboDeLaOrden) {
    struct MotorGiros : MotorEspia {
        intptr_t Girar(const ArgsMotor& a) override {
            giros.push_back(uint32_t(a.v[0]));
            return 0;
        }
        std::vector<uint32_t> giros;
    } espia;
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    Motor* real = b->motor;
    Aviso a = Orden(33, nullptr);
    const int32_t rumbo = 0x40000000;
    std::memcpy(a.datosExtra + 16, &rumbo, sizeof rumbo);
    c->RecibeAviso(a);
    ASSERT_EQ(c->fasePuesto, 1);
    b->motor = &espia;
    b->angulo = 0x10000000u;
    c->GetGestorMovimiento()->Stop();
    Tick(c);
    EXPECT_EQ(c->fasePuesto, 2);
    EXPECT_EQ(espia.giros, std::vector<uint32_t>{0x40000000u});
    b->motor = real;
}

// A soldier saved at his post comes back with its phase, the display option to undo and the item
// he was picking up, his components included, and saves the same bytes again.
TEST_F(VigilanciaPatrullero, ElPuestoGrabadoVuelveEntero) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    c->RecibeAviso(Orden(33, nullptr));
    ASSERT_EQ(c->estado, ComporPatrullero::EPR_EN_PUESTO);
    ASSERT_EQ(c->fasePuesto, 1);
    c->fasePuesto = 3, c->opcionModelo = 1;
    RefSegura::Set(&c->objetoACoger, objetivo);
    const std::vector<uint8_t> a = Graba(*c);

    ComporPatrullero d;
    auto l = Lector(a);
    ASSERT_EQ(d.Serializa(0, l.get()), 0);
    EXPECT_EQ(d.estado, ComporPatrullero::EPR_EN_PUESTO);
    EXPECT_EQ(d.fasePuesto, 3);
    EXPECT_EQ(d.opcionModelo, 1);
    EXPECT_EQ(GetObjetivo<Bicho>(d.objetoACoger), objetivo);
    EXPECT_NE(d.GetDisparador(), nullptr);
    EXPECT_NE(d.GetMuerte(), nullptr);
    EXPECT_NE(d.GetReproductorAnim(), nullptr);
    EXPECT_EQ(Graba(d), a);
    d.QuitaBicho();
    RefSegura::Reset(&c->objetoACoger);
}

// In invasion mode the patrol asks its network follower for the next step at each end: a node is
// a running walk for the sergeant (state 55), a passage is followed through its entity (state 56),
// and no step leaves the patrol as it is; without a network nothing happens.
TEST_F(VigilanciaPatrullero, EnModoInvasionSigueLaRedDeNodoEnNodo) {
    ASSERT_NE(p->GetSeguidorInvasion(), nullptr);
    p->SetModo(2);
    const int32_t antes = p->GetEstado();
    if (!p->GetSeguidorInvasion()->red) {
        p->ContinuaRuta();
        EXPECT_EQ(p->GetEstado(), antes);
        EXPECT_EQ(p->GetPasoInvasion().tipo, PASO_MAPA_NINGUNO);
        p->Arranca();
        p->SetModo(2);
    }
    ASSERT_EQ(p->GetSeguidorInvasion()->red, mundo.GetMapaInvasion());
    for (int paso = 0; paso < 3; paso++) {
        SCOPED_TRACE(paso);
        const int32_t estado = p->GetEstado();
        p->ContinuaRuta();
        const PasoMapa& m = p->GetPasoInvasion();
        if (m.tipo == PASO_MAPA_NODO) {
            EXPECT_EQ(p->GetEstado(), 55);
            EXPECT_EQ(sargento->aviso.tipo, 4);
            EXPECT_EQ(sargento->aviso.marca, 1);
            EXPECT_EQ(sargento->aviso.posicion.x, m.posicion.x);
            EXPECT_EQ(sargento->aviso.posicion.y, m.posicion.y);
        } else if (m.tipo == PASO_MAPA_TRANSFER) {
            EXPECT_EQ(p->GetEstado(), 56);
        } else {
            EXPECT_EQ(p->GetEstado(), estado);
        }
    }
}

// A stripped soldier gives the place to three different askers at most; one asking again, or
// anybody once three have been told, learns only that he answered.
TEST_F(VigilanciaPatrullero, LaPreguntaDaElSitioATresQueAunNoPreguntaron) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    PreguntaPosicion q;
    b->NotifyEvento(233, reinterpret_cast<intptr_t>(&q));
    EXPECT_EQ(q.flags, 0u) << "dressed: no answer";
    b->NotifyEvento(149, 0);
    EXPECT_TRUE(b->flagsEstado & ComporPatrullero::kEstadoDesnudo);
    Bicho askers[4];
    struct Caso {
        Bicho* quien;
        uint32_t flags;
        int32_t cuenta;
    };
    const Caso casos[] = {
        {&askers[0], 3, 1}, {&askers[0], 2, 0}, {&askers[1], 3, 2}, {&askers[2], 3, 3}, {&askers[3], 2, 0}};
    for (const Caso& k : casos) {
        PreguntaPosicion r;
        r.quien = k.quien;
        b->NotifyEvento(233, reinterpret_cast<intptr_t>(&r));
        EXPECT_EQ(r.flags, k.flags) << k.quien - askers;
        EXPECT_EQ(r.cuenta, k.cuenta);
        if (r.flags & 1) {
            EXPECT_FLOAT_EQ(r.pos.x, b->pos[0]);
        }
    }
}

// A found body fades over the ticks given plus one, then leaves the view; a dead body that was
// never found stays.
TEST_F(VigilanciaPatrullero, UnCuerpoHalladoSeDesvaneceEnCincuentaYUnTicks) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    c->estado = ComporPatrullero::EPR_MUERTO;
    Tick(c, 60);
    EXPECT_TRUE(b->visible);
    b->NotifyEvento(271, 50);
    EXPECT_EQ(b->flagsVisibilidad, 0u);
    Tick(c, 50);
    EXPECT_TRUE(b->visible);
    Tick(c);
    EXPECT_FALSE(b->visible);
}

// A found body fades over the ticks given plus one and then ends its transparency, hidden; a body
// found with no ticks (or fewer than none, which would never count down to the end) goes at the
// next tick without dividing by its total. (The levels are the animator's: its own tests.)
TEST_F(VigilanciaPatrullero, UnCuerpoSinTicksDesapareceAlSiguienteYSinTransparencia) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    ASSERT_NE(b->animador, nullptr);
    c->estado = ComporPatrullero::EPR_MUERTO;
    b->NotifyEvento(271, 50);
    Tick(c, 51);
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(c->ticksDesvanecer, -1);
    EXPECT_EQ(b->animador->GetNivelTransparencia(), -1);
    for (int32_t ticks : {0, -7}) {
        SCOPED_TRACE(ticks);
        ComporPatrullero* o = p->GetComporMiembro(2);
        Bicho* ob = o->GetBicho();
        o->estado = ComporPatrullero::EPR_MUERTO;
        ob->NotifyEvento(271, ticks);
        EXPECT_EQ(o->ticksDesvanecer, 0);
        EXPECT_EQ(o->ticksDesvanecerTotal, 0);
        Tick(o);
        EXPECT_FALSE(ob->visible);
        EXPECT_EQ(o->ticksDesvanecer, -1);
        EXPECT_EQ(ob->animador->GetNivelTransparencia(), -1);
        ob->SetVisible(true);
    }
}

// Lying stunned or tied, the soldier's model holds the display option (its parts' cache flags); it
// goes as he wakes or is untied.
TEST_F(VigilanciaPatrullero, AtontadoOAtadoSuModeloLlevaLaOpcionHastaQueSeLevanta) {
    ComporPatrullero* atontado = p->GetComporMiembro(1);
    ComporPatrullero* atado = p->GetComporMiembro(2);
    Animador* a = atontado->GetBicho()->animador;
    Animador* t = atado->GetBicho()->animador;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(a->IsFlagsCacheAplicados());
    atontado->estado = ComporPatrullero::EPR_CAYENDO;
    atontado->Atonta();
    EXPECT_TRUE(a->IsFlagsCacheAplicados());
    atontado->Despierta();
    EXPECT_FALSE(a->IsFlagsCacheAplicados());

    Bicho* b = atado->GetBicho();
    b->NotifyEvento(146, 0);
    b->NotifyEvento(147, 0);
    ASSERT_EQ(atado->estado, ComporPatrullero::EPR_ATADO);
    for (int i = 0; i < 3000 && atado->faseAtado != 2; i++) Tick(atado);
    ASSERT_EQ(atado->faseAtado, 2);
    EXPECT_TRUE(t->IsFlagsCacheAplicados());
    b->NotifyEvento(148, 0);
    EXPECT_FALSE(t->IsFlagsCacheAplicados());
}

// Lying stunned he shows indicator 24; waking takes it away, and getting up he shows 23 for the ten
// ticks after the one that put it, keeping the indicator his to show again.
TEST_F(VigilanciaPatrullero, ElIndicadorDelAtontadoSeVaAlDespertarYVuelveAlLevantarse) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    Animador* a = b->animador;
    ASSERT_NE(a, nullptr);
    b->NotifyEvento(146, 0);
    for (int t = 0; t < 3000 && c->faseAtontado != 4; t++) Tick(c);
    ASSERT_EQ(c->faseAtontado, 4);
    EXPECT_EQ(a->GetCodigoIcono(), 24);
    b->NotifyEvento(148, 0);
    EXPECT_EQ(a->GetCodigoIcono(), 0);
    EXPECT_EQ(c->indicador.mostrado, 0);
    for (int t = 0; t < 3000 && c->faseAtontado != 6; t++) Tick(c);
    ASSERT_EQ(c->faseAtontado, 6);
    EXPECT_EQ(a->GetCodigoIcono(), 23);
    Tick(c, 10);
    EXPECT_EQ(a->GetCodigoIcono(), 23);
    Tick(c);
    EXPECT_EQ(a->GetCodigoIcono(), 0);
    EXPECT_EQ(c->indicador.mostrado, 0);
}

// The motor lays the soldier down (entry 4) as he lies stunned, is tied or ends a trip, is stopped
// at the trip's end, and takes his state's animation back as he gets up or is untied.
TEST_F(VigilanciaPatrullero, ElMotorLoTumbaYLoLevanta) {
    ComporPatrullero* atontado = p->GetComporMiembro(1);
    ComporPatrullero* atado = p->GetComporMiembro(2);
    ComporPatrullero* caido = p->GetComporMiembro(3);
    ASSERT_NE(caido, nullptr);
    struct Espiado {
        ComporPatrullero* c;
        Motor* real;
        MotorEspia espia;
    } espiados[3] = {{atontado, nullptr, {}}, {atado, nullptr, {}}, {caido, nullptr, {}}};
    for (Espiado& e : espiados) {
        e.real = e.c->GetBicho()->motor;
        e.c->GetBicho()->motor = &e.espia;
    }
    Bicho* b = atontado->GetBicho();
    b->NotifyEvento(146, 0);
    EXPECT_TRUE(espiados[0].espia.entradas.empty()) << "the fall plays first";
    for (int t = 0; t < 3000 && atontado->faseAtontado != 4; t++) Tick(atontado);
    ASSERT_EQ(atontado->faseAtontado, 4);
    EXPECT_EQ(espiados[0].espia.entradas, std::vector<intptr_t>{4});
    EXPECT_EQ(espiados[0].espia.estados, 0);
    b->NotifyEvento(148, 0);
    Tick(atontado);
    EXPECT_EQ(atontado->faseAtontado, 5);
    EXPECT_EQ(espiados[0].espia.estados, 1);

    Bicho* t = atado->GetBicho();
    t->NotifyEvento(146, 0);
    t->NotifyEvento(147, 0);
    ASSERT_EQ(atado->estado, ComporPatrullero::EPR_ATADO);
    EXPECT_EQ(espiados[1].espia.entradas, std::vector<intptr_t>{4});
    t->NotifyEvento(148, 0);
    EXPECT_EQ(espiados[1].espia.estados, 1);

    caido->estado = ComporPatrullero::EPR_CAYENDO;
    caido->Atonta();
    EXPECT_EQ(espiados[2].espia.paradas, 1);
    EXPECT_EQ(espiados[2].espia.entradas, std::vector<intptr_t>{4});
    EXPECT_EQ(caido->faseAtontado, 3);

    for (Espiado& e : espiados) e.c->GetBicho()->motor = e.real;
}

// What the soldier does not handle himself goes to his patrol's perception, and only while he is
// in the patrol's hands.
TEST_F(VigilanciaPatrullero, LosMensajesAjenosPasanALaPatrulla) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    Bicho avisado;
    auto avisos = [&] {
        size_t n = 0;
        for (const EstimuloPatrulla& e : p->percepcion.GetCola()) n += e.tipo == 51;
        return n;
    };
    b->NotifyEvento(85, reinterpret_cast<intptr_t>(&avisado));
    EXPECT_EQ(avisos(), 1u);
    p->percepcion.Vacia();
    c->estado = ComporPatrullero::EPR_ATONTADO;
    b->NotifyEvento(85, reinterpret_cast<intptr_t>(&avisado));
    EXPECT_EQ(avisos(), 0u);
}

// At the prison the sergeant looks at the nearest prisoner and the prisoners are handed over; the
// patrol waits while any is still with it, then goes back to the spot stored at the route's end.
// Without prisoners it goes straight back to its route.
TEST_F(VigilanciaPatrullero, LaCarcelEntregaLosPresosYEsperaAQueSeVayan) {
    for (bool conPreso : {false, true}) {
        SCOPED_TRACE(conPreso);
        Bicho preso;
        for (int k = 0; k < 3; k++) preso.pos[k] = p->GetLider()->pos[k] + 40.0f;
        if (conPreso) {
            ASSERT_TRUE(p->AnadePrisionero(&preso));
        }
        p->SetEstado(52);
        sargento->flags = ComporPatrullero::kHecho;
        p->Update();
        if (!conPreso) {
            EXPECT_EQ(p->GetEstado(), EPAT_PATRULLANDO);
            continue;
        }
        EXPECT_EQ(p->GetEstado(), 53);
        EXPECT_EQ(sargento->aviso.tipo, 12);
        EXPECT_FLOAT_EQ(sargento->aviso.posicion.x, preso.pos[0]);
        p->Update();
        EXPECT_EQ(p->GetEstado(), 53);
        p->QuitaMiembro(&preso);
        p->SetModo(p->GetModo() | 0x80000000u);
        p->Update();
        EXPECT_EQ(p->GetEstado(), 78);
        EXPECT_EQ(sargento->aviso.tipo, 8);
    }
}

// Stunned, a soldier leaves the column; woken without his uniform he is unfit and walks off.
TEST_F(VigilanciaPatrullero, UnAtontadoSinUniformeSeMarcha) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    const uint32_t n = p->GetNumMiembros();
    b->NotifyEvento(146, 0);
    EXPECT_EQ(c->estado, ComporPatrullero::EPR_ATONTADO);
    EXPECT_EQ(p->GetNumMiembros(), n - 1);
    EXPECT_TRUE(b->flagsControl & 0x80000u);
    b->flagsEstado |= ComporPatrullero::kEstadoDesnudo;
    b->NotifyEvento(148, 0);
    for (int t = 0; t < 3000 && c->estado == ComporPatrullero::EPR_ATONTADO; t++) Tick(c);
    EXPECT_EQ(c->estado, ComporPatrullero::EPR_MARCHANDOSE);
    EXPECT_TRUE(b->flagsEstado & 0x800000u);
}

// The stun's fall follows the logical posture: kneeling postures fall from the knees, lying ones
// from the ground, the rest standing; one stunned and lying again stays down.
TEST_F(VigilanciaPatrullero, LaCaidaDelAtontadoSigueSuPostura) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    // The macro's soldier keeps no logical state: he is given one here.
    ASSERT_EQ(b->estadoLogico, nullptr);
    EstadoLogico logico;
    b->estadoLogico = &logico;
    const struct {
        int32_t postura;
        int32_t fase;
    } casos[] = {{EL_NORMAL, 0},  {EL_ARRODILLADO, 1}, {EL_VENTANA_ABAJO, 1}, {EL_PARAPETADO_ABAJO, 1},
                 {EL_TUMBADO, 2}, {EL_AGACHADO, 2},    {EL_MEDIA_ALTURA, 0},  {EL_VENTANA_LATERAL, 0}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.postura);
        logico.SetEstado(k.postura, nullptr);
        b->NotifyEvento(146, 0);
        ASSERT_EQ(c->estado, ComporPatrullero::EPR_ATONTADO);
        EXPECT_EQ(c->faseAtontado, k.fase);
    }
    c->faseAtontado = 4;
    logico.SetEstado(EL_ARRODILLADO, nullptr);
    b->NotifyEvento(146, 0);
    EXPECT_EQ(c->faseAtontado, 3);
    b->estadoLogico = nullptr;
}

// Whatever knocks a tied soldier leaves him tied; freed and fit, he walks back to his patrol.
TEST_F(VigilanciaPatrullero, UnAtadoSigueAtadoHastaQueLoLiberan) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    b->NotifyEvento(146, 0);
    b->NotifyEvento(147, 0);
    ASSERT_EQ(c->estado, ComporPatrullero::EPR_ATADO);
    EXPECT_TRUE(b->flagsControl & ComporPatrullero::kControlAtado);
    for (int32_t m : {146, 153, 257}) {
        b->NotifyEvento(m, 0);
        EXPECT_EQ(c->estado, ComporPatrullero::EPR_ATADO) << m;
    }
    b->NotifyEvento(148, 0);
    EXPECT_FALSE(b->flagsControl & ComporPatrullero::kControlAtado);
    for (int t = 0; t < 3000 && c->estado == ComporPatrullero::EPR_ATADO; t++) Tick(c);
    EXPECT_EQ(c->estado, ComporPatrullero::EPR_VOLVIENDO);
}

// A hit takes the soldier out of his order until the death component is done; the patrol hears
// who attacked, and a walrus is remembered as his last attacker.
TEST_F(VigilanciaPatrullero, UnImpactoDetieneAlSoldadoYLaPatrullaOyeAlAgresor) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    for (int32_t tipo : {int32_t(TPB_SOLDADO), int32_t(TPB_MORSA)}) {
        SCOPED_TRACE(tipo);
        p->percepcion.Vacia();
        RefSegura::Reset(&c->ultimoAgresor);
        c->flags = 0;
        Bicho agresor;
        agresor.tipo = tipo;
        agresor.flagsVisibilidad = 0x2;
        agresor.escenario = b->escenario;
        for (int k = 0; k < 3; k++) agresor.pos[k] = b->pos[k];
        agresor.pos[0] += 20.0f;
        agresor.poligono = b->poligono;
        MensajeImpacto m;
        m.tirador = &agresor;
        b->NotifyEvento(5, intptr_t(&m));
        EXPECT_TRUE(c->flags & ComporPatrullero::kImpacto);
        EXPECT_EQ(c->objetivoImpacto.GetBicho(), &agresor);
        size_t oido = 0;
        for (const EstimuloPatrulla& e : p->percepcion.GetCola()) oido += e.GetBicho() == &agresor;
        EXPECT_EQ(oido, 1u);
        EXPECT_EQ(GetObjetivo<Bicho>(c->ultimoAgresor), tipo == TPB_MORSA ? &agresor : nullptr);
        p->percepcion.Vacia();
        c->objetivoImpacto.Clear();
        RefSegura::Reset(&c->ultimoAgresor);
    }
}

// An item taken from him: the uniform undresses him, a weapon disarms him, anything else changes
// nothing.
TEST_F(VigilanciaPatrullero, LoQueLeQuitanLoDesnudaOLoDesarma) {
    const struct {
        int32_t tipo;
        uint32_t cuerpo;
        uint32_t bit;
    } casos[] = {{TPB_TRAJEGENERICO, 0, ComporPatrullero::kEstadoDesnudo},
                 {TPB_SOLDADO, 0x10, ComporPatrullero::kEstadoDesarmado},
                 {TPB_SOLDADO, 0, 0}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tipo);
        Bicho* b = p->GetMiembro(1);
        b->flagsEstado &= ~(ComporPatrullero::kEstadoDesnudo | ComporPatrullero::kEstadoDesarmado);
        Bicho item;
        item.tipo = k.tipo;
        item.estadoCuerpo = k.cuerpo;
        b->NotifyEvento(150, intptr_t(&item));
        EXPECT_EQ(b->flagsEstado & (ComporPatrullero::kEstadoDesnudo | ComporPatrullero::kEstadoDesarmado), k.bit);
    }
}

// Stripped, he takes the figure of his voice, or the sack when he is dead and his body is not kept;
// without either voice his figure stays.
TEST_F(VigilanciaPatrullero, DesnudoTomaLaFiguraDeSuVozOElSaco) {
    const struct {
        uint8_t al, jp;
        bool muerto, cadaveres;
        const char* figura;
    } casos[] = {{1, 0, false, true, "desnudo.ani"},     {0, 1, false, true, "DesnudoJapo.ani"},
                 {0, 0, false, true, nullptr},           {1, 0, true, true, "desnudo.ani"},
                 {0, 1, true, false, "sacodesnudo.ani"}, {1, 0, false, false, "desnudo.ani"}};
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    ASSERT_NE(c->muerte, nullptr);
    const uint32_t estado = b->flagsEstado;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.figura ? k.figura : "none");
        b->hablaAL = k.al, b->hablaJP = k.jp;
        c->muerte->guardaCadaveres = k.cadaveres ? 1 : 0;
        b->flagsEstado = k.muerto ? (estado | 0x1u) : (estado & ~0x1u);
        if (k.figura)
            EXPECT_STREQ(c->ConjuntoDesnudo(), k.figura);
        else
            EXPECT_EQ(c->ConjuntoDesnudo(), nullptr);
    }
    b->flagsEstado = estado;
    b->hablaAL = 1, b->hablaJP = 0;
    b->NotifyEvento(149, 0);
    EXPECT_NE(b->flagsEstado & ComporPatrullero::kEstadoDesnudo, 0u);
}

// Taken out of the game he is dead, out of his patrol and hidden.
TEST_F(VigilanciaPatrullero, ElRetiradoDelJuegoMuereYDesaparece) {
    ComporPatrullero* c = p->GetComporMiembro(2);
    Bicho* b = c->GetBicho();
    const uint32_t n = p->GetNumMiembros();
    b->NotifyEvento(180, 0);
    EXPECT_EQ(c->estado, ComporPatrullero::EPR_MUERTO);
    EXPECT_EQ(c->GetPatrulla(), nullptr);
    EXPECT_EQ(p->GetNumMiembros(), n - 1);
    EXPECT_FALSE(b->visible);
    EXPECT_TRUE(b->estadoCuerpo & 0x1);
}

// A trip leaves the column and lies in state 50 while the motor's fall runs, then he is stunned
// lying, without a second fall; the trip asked only when idle is not taken by one walking.
TEST_F(VigilanciaPatrullero, UnTropiezoAcabaAtontado) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    const uint32_t n = p->GetNumMiembros();
    b->NotifyEvento(186, 0);
    EXPECT_EQ(c->estado, ComporPatrullero::EPR_CAYENDO);
    EXPECT_EQ(p->GetNumMiembros(), n - 1);
    EXPECT_TRUE(b->flagsControl & ComporPatrullero::kControlIncapacitado);
    Tick(c, 5);
    EXPECT_EQ(c->estado, ComporPatrullero::EPR_CAYENDO) << "the motor's fall is still running";
    // The world ticks the motor too.
    for (int t = 0; t < 3000 && c->estado == ComporPatrullero::EPR_CAYENDO; t++) {
        GetEstadoPartida().cuadro++;
        mundo.Actualiza();
    }
    EXPECT_EQ(c->estado, ComporPatrullero::EPR_ATONTADO);
    EXPECT_EQ(c->faseAtontado, 3);
    ComporPatrullero* otro = p->GetComporMiembro(1);
    ASSERT_NE(otro, nullptr);
    Bicho* ob = otro->GetBicho();
    ASSERT_TRUE(ob->motor && !ob->motor->IsParadoEnSuelo(ArgsMotor{})) << "the column walks on";
    const int32_t antes = otro->estado;
    ob->NotifyEvento(253, 0);
    EXPECT_EQ(otro->estado, antes);
}

// Handed over to a carrier while undressed, he takes the new place as where he was stripped and
// nobody has been told yet.
TEST_F(VigilanciaPatrullero, AlLlevarloAtadoCambiaElSitioDondeLoDesnudaron) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    b->NotifyEvento(149, 0);
    Bicho otro;
    PreguntaPosicion q;
    q.quien = &otro;
    b->NotifyEvento(233, intptr_t(&q));
    ASSERT_EQ(c->numDescubridores, 1);
    b->pos[0] += 35.0f;
    b->NotifyEvento(197, intptr_t(&otro));
    EXPECT_EQ(c->numDescubridores, 1) << "197 only links the animators";
    b->NotifyEvento(198, intptr_t(&otro));
    EXPECT_EQ(c->numDescubridores, 0);
    EXPECT_TRUE(c->descubridores.empty());
    EXPECT_FLOAT_EQ(c->posDesnudo.x, b->pos[0]);
    b->UnlinkAnimador();
}

// A vehicle's warning sends the soldier running to the escape point with his watch paused; his
// order starts again when he gets there, or, out of the column, he walks back or off. The tied,
// the stunned, the fallen and a soldier driving do not jump aside.
TEST_F(VigilanciaPatrullero, AvisadoPorUnVehiculoSeApartaYSigue) {
    ComporPatrullero* c = p->GetComporMiembro(1);
    Bicho* b = c->GetBicho();
    const uint32_t control = b->flagsControl, control2 = b->flagsControl2, estadoBicho = b->flagsEstado;
    const int32_t motor = b->tipoMotor;
    const struct {
        const char* caso;
        uint32_t control, control2, estado;
        int32_t motor;
    } negados[] = {
        {"tied", ComporPatrullero::kControlAtado, 0, 0, motor},
        {"stunned", ComporPatrullero::kControlIncapacitado, 0, 0, motor},
        {"second word", 0, 0x2, 0, motor},
        {"fallen", 0, 0, ComporPatrullero::kEstadoCaido, motor},
        {"driving", 0, 0, 0, 2},
    };
    RegistroEscape escape;
    escape.pos[0] = b->pos[0] + 30.0f, escape.pos[1] = b->pos[1], escape.pos[2] = b->pos[2];
    escape.poligono = b->poligono;
    for (const auto& k : negados) {
        SCOPED_TRACE(k.caso);
        b->flagsControl = control | k.control, b->flagsControl2 = control2 | k.control2;
        b->flagsEstado = estadoBicho | k.estado, b->tipoMotor = k.motor;
        b->NotifyEvento(160, intptr_t(&escape));
        EXPECT_FALSE(c->flags & ComporPatrullero::kEsquivando);
    }
    b->flagsControl = control, b->flagsControl2 = control2, b->flagsEstado = estadoBicho, b->tipoMotor = motor;

    const struct {
        const char* caso;
        uint8_t enPatrulla;
        bool desnudo;
        int32_t estado; // -1: his order again
        float dx, dy;   // clear of the column's file at the platform's east side
    } casos[] = {
        {"in the column", 1, false, -1, 0.0f, 40.0f},
        {"out of it and fit", 0, false, ComporPatrullero::EPR_VOLVIENDO, -40.0f, 0.0f},
        {"out of it and stripped", 0, true, ComporPatrullero::EPR_MARCHANDOSE, 0.0f, 40.0f},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        const int32_t antes = c->estado;
        bool quieto = true;
        c->enPatrulla = k.enPatrulla;
        // Out of the column, as a stun or a trip takes him out: the patrol orders him no more.
        if (!k.enPatrulla) p->SacaMiembroSinAlarma(b);
        if (k.desnudo) b->flagsEstado |= ComporPatrullero::kEstadoDesnudo;
        const float x0 = b->pos[0], y0 = b->pos[1];
        escape.pos[0] = x0 + k.dx, escape.pos[1] = y0 + k.dy, escape.pos[2] = b->pos[2];
        escape.poligono = b->poligono;
        b->NotifyEvento(160, intptr_t(&escape));
        ASSERT_TRUE(c->flags & ComporPatrullero::kEsquivando);
        Tick(c);
        EXPECT_TRUE(c->flags & ComporPatrullero::kEsquivando) << "the run takes more than a tick";
        escape.pos[1] = y0 - 300.0f;
        b->NotifyEvento(160, intptr_t(&escape)); // a second warning while running changes nothing
        for (int t = 0; t < 600 && (c->flags & ComporPatrullero::kEsquivando); t++) {
            GetEstadoPartida().cuadro++;
            mundo.Actualiza();
            if (c->flags & ComporPatrullero::kEsquivando) quieto = quieto && c->estado == antes;
        }
        EXPECT_TRUE(quieto) << "an order given while running waits for the run";
        EXPECT_FALSE(c->flags & ComporPatrullero::kEsquivando);
        EXPECT_NEAR(b->pos[0], x0 + k.dx, 8.0f);
        EXPECT_NEAR(b->pos[1], y0 + k.dy, 8.0f);
        if (k.estado == -1) {
            // His order starts again where he stands.
            EXPECT_NE(c->estado, ComporPatrullero::EPR_VOLVIENDO);
            EXPECT_NE(c->estado, ComporPatrullero::EPR_MARCHANDOSE);
        } else {
            EXPECT_EQ(c->estado, k.estado);
        }
        b->flagsEstado = estadoBicho;
    }
}

namespace {

// A movement manager whose first walk fails at once; it keeps where each walk was sent.
class GestorPersecucion : public GestorMovimiento {
public:
    int GoToPos(const PosMundo& p, float, uint8_t, int32_t, uint8_t, int32_t, int32_t) override {
        destinos.push_back(p);
        return destinos.size() == 1 ? 1 : 0;
    }
    int32_t GetEstado() const override { return HECHO; }
    std::vector<PosMundo> destinos;
};

} // namespace

// A search that ends with the target out of sight turns to the chase; when the walk to the target
// cannot start, the soldier runs to the member his patrol rates best for that target: the sergeant,
// who has the same order and stands beside the target, not his own place.
TEST_F(VigilanciaPatrullero, LaPersecucionImposibleVaAlMejorSoldadoDeLaPatrulla) {
    ComporPatrullero* soldado = p->GetComporMiembro(1);
    ASSERT_NE(soldado, nullptr);
    Bicho* lider = sargento->GetBicho();
    ASSERT_NE(lider, nullptr);
    sargento->RecibeAviso(Orden(19, objetivo));
    lider->pos[0] = objetivo->pos[0] + 1, lider->pos[1] = objetivo->pos[1];
    lider->poligono = objetivo->poligono;
    lider->escenario = objetivo->escenario;
    Objetivo t;
    t.SetBicho(objetivo);
    ASSERT_EQ(p->MejorSoldado(t), sargento);

    soldado->flags |= ComporPatrullero::kHecho;
    soldado->RecibeAviso(Orden(19, objetivo));
    auto* gestor = new GestorPersecucion;
    soldado->gestorMovimiento.reset(gestor);
    ASSERT_EQ(gestor->SetBicho(soldado->GetBicho()), 0);
    soldado->vigilador->SetGestorMovimiento(gestor);
    if (soldado->muerte) soldado->muerte->SetGestorMovimiento(gestor);
    soldado->estado = ComporPatrullero::EPR_BUSCANDO_CON_LA_VISTA;
    Tick(soldado);
    EXPECT_EQ(soldado->estado, ComporPatrullero::EPR_PERSIGUIENDO);
    ASSERT_EQ(gestor->destinos.size(), 2u);
    EXPECT_EQ(gestor->destinos[0].x, objetivo->pos[0]);
    EXPECT_EQ(gestor->destinos[1].x, lider->pos[0]);
    EXPECT_EQ(gestor->destinos[1].y, lider->pos[1]);
    EXPECT_EQ(gestor->destinos[1].poligono, lider->poligono);
}
