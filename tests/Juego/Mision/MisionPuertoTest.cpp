/*
 * Runs the mission of a ready-made harbour world and checks it against what its own sections
 * should produce. One test reads the parsed sections, plays 200 ticks, fires an event by hand,
 * then saves, loads and saves again to compare bytes. The other loads a second, small mission
 * whose initial sector changes land on the same world, and watches one ground polygon and the
 * activation manager's count. Indices and coordinates here are tied to the data of the world that
 * the fixture sets up.
 */
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/ListasBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/VariablesMision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamBytes.h"

#include <gtest/gtest.h>

// The demo mission's own sections, as the data builder writes them.
TEST_F(MundoPuerto, LaMisionDelPuertoLeeSusSeccionesYNoTerminaSola) {
    Mision* m = mundo.mision;
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->IsCargada()) << m->GetSeccionFallida();
    EXPECT_EQ(m->GetFlags()->GetNumFlags(), 3u);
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
    // Start runs between loading and saving, so equal bytes also show that it alters nothing that
    // is saved.
    otra.Start();
    StreamBytes b;
    ASSERT_EQ(otra.SerializaPartida(1, &b), 0);
    EXPECT_EQ(a.datos, b.datos);
}

TEST_F(MundoPuerto, LosCambiosInicialesPasanPorLasActivaciones) {
    Bicho* comando = mundo.FindBicho("COMANDO");
    ASSERT_TRUE(comando && comando->poligono);
    PoligonoSuelo* p = comando->poligono;
    // Raised first so that the DESACTIVAR row has a bit to take away; antes is read after this and
    // includes it.
    p->flags |= PoligonoSuelo::kNoVistas;
    const uint32_t antes = p->flags;
    GestorActivaciones& activaciones = *mundo.gestoresMapa->activaciones;
    const int32_t cambios = activaciones.GetNumCambios();
    // Three of the five rows are recorded: the first clears kNoVistas, the second adds 0x20 and
    // RARO leaves the flags as they were. The unknown action and the point at 9000 9000 add
    // nothing, and neither makes Load fail.
    DocumentoMsb* d = g_ParserMsb->ParseTexto("[ .CAMBIOS_INICIALES_SECTORES (\n"
                                              "  ( ( 650 150 -1 PUERTO1 ) DESACTIVAR novistas )\n"
                                              "  ( ( 650 150 -1 puerto1 ) ACTIVAR SOLOAGACHADO )\n"
                                              "  ( ( 650 150 -1 PUERTO1 ) ACTIVAR RARO )\n"
                                              "  ( ( 650 150 -1 PUERTO1 ) CAMBIAR TRANSITABLE )\n"
                                              "  ( ( 9000 9000 0 PUERTO1 ) ACTIVAR OCLUSOR ) ) ]",
                                              nullptr);
    ASSERT_NE(d, nullptr);
    Mision m;
    EXPECT_EQ(m.Load(d->GetRaiz(), "PUERTO"), 0);
    // The document can go now: the checks below read only the polygon and the manager.
    g_ParserMsb->FreeDocumento(d);
    EXPECT_EQ(p->flags, (antes & ~PoligonoSuelo::kNoVistas) | 0x20u);
    EXPECT_EQ(activaciones.GetNumCambios(), cambios + 3) << "an unknown flag name still records its change";
}
