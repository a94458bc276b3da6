/*
 * Checks the player's list of hints and objectives, which is built from a mission node and then
 * changed by four-letter events. The separate lists of the node end up in one array of entries,
 * and both events and sequence actions reach an entry through its index there. A sequence ties one
 * event to a list of actions, which show or hide entries or mark zones in a list the caller
 * supplies. The second test also writes the whole state to a stream and reads it back into an
 * empty object.
 */
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "comun/NodosMsb.h"
#include "comun/StreamBytes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
// Packs four letters with the first in the highest byte: "SALI" gives 0x53414C49. The array size
// of 5 admits only four-letter literals plus their terminator, and the uint8_t casts prevent sign
// extension.
constexpr int32_t Codigo(const char (&t)[5]) {
    return int32_t(uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 |
                   uint32_t(uint8_t(t[3])));
}
} // namespace

class InfoJugadorPrueba : public PruebaNodosMsb {};

TEST_F(InfoJugadorPrueba, IndicesSiguenLasListasYLosEventosCambianLasMarcas) {
    InfoJugador info;
    ASSERT_EQ(info.Load(Nodo("[ .INFOS ( [ .TIPO pista .NOMBRE I0 ] [ .TIPO OBJETIVO_SEC .NOMBRE I1 ] [ .TIPO RARO "
                             ".NOMBRE I2 ] )\n"
                             "  .OBJETIVOS ( [ .NOMBRE Salida .VISINI 1 .EVCON SALI .EVPEN PEND ] )\n"
                             "  .OBJETIVOS_SEC ( [ .NOMBRE S1 .EVVIS AMBO .EVINV AMBO ] )\n"
                             "  .PISTAS ( [ .NOMBRE P1 ] ) ]"),
                        nullptr),
              0);
    // .INFOS takes indices 0 to 2, so the first objective is 3, the secondary one 4 and the last
    // hint 5. The search ignores case.
    EXPECT_EQ(info.GetIndice("SALIDA"), 3);
    EXPECT_EQ(info.entradas[0].tipo, InfoJugador::PISTA);
    // An unknown type keeps its slot, as dropping it would shift the later indices.
    EXPECT_EQ(info.entradas[2].tipo, -1);
    EXPECT_EQ(info.entradas[4].tipo, InfoJugador::OBJETIVO_SEC);
    EXPECT_EQ(info.entradas[5].tipo, InfoJugador::PISTA);
    EXPECT_EQ(info.entradas[3].visible, 1);
    EXPECT_EQ(info.numEnlaces, 2u);
    EXPECT_EQ(info.CuentaTipo2(), 2u);
    info.OnEvento(Codigo("SALI"));
    EXPECT_EQ(info.entradas[3].conseguido, 1);
    info.OnEvento(Codigo("PEND"));
    EXPECT_EQ(info.entradas[3].conseguido, 0);
    info.OnEvento(Codigo("AMBO"));
    EXPECT_EQ(info.entradas[4].visible, 0) << "shown and hidden by one event ends hidden";
    info.AplicaAccion(InfoJugador::CONSEGUIDO, 4);
    // Index 99 is past the end and is ignored, so only entry 4 counts as marked.
    info.AplicaAccion(InfoJugador::CONSEGUIDO, 99);
    EXPECT_EQ(info.CuentaTipo2Marcados(), 1u);
}

TEST_F(InfoJugadorPrueba, SecuenciasUnaVezOSiempreYZonasMarcadas) {
    ListaZonasMapa zonas;
    ASSERT_EQ(zonas.Load(Nodo("( [ .NOMBRE SALIDA ] )")), 0);
    ListaZonasHuida marcadas;
    InfoJugador info;
    info.marcadas = &marcadas;
    ASSERT_EQ(
        info.Load(
            Nodo("[ .OBJETIVOS ( [ .NOMBRE O ] )\n"
                 "  .SECUENCIAS ( [ .NOMBRE UNA .EVENTO UNAV .ACCIONES ( ( VISUALIZAR O ) ( VIS_ZONA salida huida ) ) "
                 "]\n"
                 "    [ .NOMBRE SIEMPRE .EVENTO SIEM .SOLO_UNA_VEZ 0 .ACCIONES ( ( OCULTAR o ) ( OCULTAR NADIE ) ) ]\n"
                 "    [ .NOMBRE SIN_ACCIONES .EVENTO NADA ] [ .NOMBRE SIN_EVENTO ] ) ]"),
            &zonas),
        0);
    EXPECT_EQ(info.secuencias[3].evento, -1);
    EXPECT_TRUE(info.secuencias[2].acciones.empty());
    info.OnEvento(Codigo("NADA"));
    info.OnEvento(Codigo("UNAV"));
    EXPECT_EQ(info.entradas[0].visible, 1);
    EXPECT_EQ(marcadas.pares.GetNumElementos(), 1);
    info.OnEvento(Codigo("SIEM"));
    EXPECT_EQ(info.entradas[0].visible, 0);
    info.OnEvento(Codigo("UNAV"));
    EXPECT_EQ(info.entradas[0].visible, 0) << "runs once";
    EXPECT_EQ(marcadas.pares.GetNumElementos(), 1);
    info.AplicaAccion(InfoJugador::VISUALIZAR, 0);
    info.OnEvento(Codigo("SIEM"));
    EXPECT_EQ(info.entradas[0].visible, 0) << "runs every time";

    StreamBytes s;
    ASSERT_EQ(info.Serializa(1, &s), 0);
    InfoJugador otra;
    ASSERT_EQ(otra.Serializa(0, &s), 0);
    // The reader has used exactly the bytes that were written.
    EXPECT_EQ(s.pos, int32_t(s.datos.size()));
    EXPECT_EQ(otra.secuencias[0].ejecutada, 1);
    EXPECT_EQ(otra.secuencias[0].acciones[1].tipo, InfoJugador::VIS_ZONA);
    EXPECT_EQ(otra.secuencias[0].acciones[1].zona, 0);
}
