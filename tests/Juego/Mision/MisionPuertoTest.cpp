#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/ListasBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/VariablesMision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamBytes.h"

#include <gtest/gtest.h>

// The demo mission's own sections, as the data builder writes them.
TEST_F(MundoPuerto, LaMisionDelPuertoLeeSusSeccionesYNoTerminaSola) {
    Mision* m = mundo.mision;
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->IsCargada()) << m->GetSeccionFallida();
    EXPECT_EQ(m->GetFlags()->GetNumFlags(), 2u);
    EXPECT_EQ(m->GetVariables()->GetIndice("PRIS_LIBERADOS"), 0);
    EXPECT_EQ(m->GetZonas()->FindZona("MUELLE"), 0);
    EXPECT_EQ(m->GetZonas()->FindZona("SALIDA"), 1);
    InfoJugador& info = *m->GetInfoJugador();
    ASSERT_EQ(info.entradas.size(), 3u);
    EXPECT_EQ(info.GetIndice("PPUE"), 2);
    EXPECT_EQ(m->GetFinMision()->zonaHuida, 1);
    EXPECT_EQ(m->hayEventoFinal, 1);
    ListasBichos& listas = *m->GetListasBichos();
    const int32_t guardias = listas.FindIndice("GUARDIAS");
    ASSERT_GE(guardias, 0);
    EXPECT_EQ(listas.GetConjunto(guardias)->GetNumMiembros(), 0u);

    for (int i = 0; i < 200; i++) mundo.Actualiza();
    EXPECT_TRUE(m->IsIniciada());
    EXPECT_EQ(m->GetFinMision()->estado, FinMision::ACTIVO) << "the commando was found";
    EXPECT_EQ(m->GetFinMision()->pendiente, 0) << "nobody has reached the north bank";
    const ConjuntoBichos& g = *listas.GetConjunto(guardias);
    for (const RefNombreBicho& r : g.miembros) {
        ASSERT_NE(r.bicho, nullptr);
        EXPECT_EQ(r.bicho->bando, BANDO_ALEMAN);
    }
    EXPECT_EQ(listas.GetConjunto(listas.FindIndice("COMANDOS"))->CuentaVivos(false), 1u);

    // The bridge event shows the hint and marks the way out; it may not come again for 100 ticks.
    EXPECT_EQ(m->LanzaEvento(0x5055454E), 1); // "PUEN"
    EXPECT_EQ(info.entradas[2].visible, 1);
    EXPECT_EQ(m->GetZonasMarcadas()->pares.GetNumElementos(), 1);
    EXPECT_EQ(m->LanzaEvento(0x5055454E), 0);

    StreamBytes a;
    ASSERT_EQ(m->SerializaPartida(1, &a), 0);
    Mision otra;
    ASSERT_EQ(otra.SerializaPartida(0, &a), 0) << a.GetError();
    otra.Start();
    StreamBytes b;
    ASSERT_EQ(otra.SerializaPartida(1, &b), 0);
    EXPECT_EQ(a.datos, b.datos);
}
