// The patrol soldier's watch orders: the busy counters he keeps on his target, the target that
// stops being worth watching, the running watch that a repeated order leaves alone, the alarm and
// the watch saved halfway.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ZonasAlarmaDinamicas.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class VigilanciaPatrullero : public MundoPuerto {
protected:
    void SetUp() override {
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
        {16, ComporPatrullero::EPR_PARADO, {0, 0, 0}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tipo);
        sargento->RecibeAviso(Orden(k.tipo, k.tipo == 19 || k.tipo == 21 ? objetivo : nullptr));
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
