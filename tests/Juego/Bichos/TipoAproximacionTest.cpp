/*
 * Checks how an approach kind is found by name, loaded from a text node, reset, and carried
 * through a recording stream. The fixture turns a short body of text into a node and loads it into
 * one record that a test may load again, so data left over from an earlier load would show.
 * Success is 0 and failure 1 for loading, setting by name and serialising, while the validity flag
 * reads the other way round. A failed load clears that flag but can keep the kind it recognised,
 * so the kind alone does not tell whether the record can be used.
 */
#include "Juego/Bichos/TipoAproximacion.h"

#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TipoAproximacionPrueba : public PruebaNodosMsb {
protected:
    // Text that does not parse gives -1 besides reporting a failure, so a badly written case
    // cannot pass as one where Load is expected to return 1.
    int Carga(const std::string& cuerpo) {
        const std::string texto = "[ " + cuerpo + " ]";
        NodoMsb* n = Nodo(texto.c_str());
        if (!n) ADD_FAILURE() << "does not parse: " << texto;
        return n ? a.Load(n) : -1;
    }
    TipoAproximacion a;
};

TEST_F(TipoAproximacionPrueba, CadaNombreDaSuTipoExactoYLasMinusculasFallan) {
    // Kinds are numbered from 1 because 0 is the answer for an unknown name; 17 is already past
    // the last one.
    for (uint32_t t = 1; t <= kNumTiposAproximacion; t++) {
        const char* nombre = GetNombreTipoAproximacion(t);
        ASSERT_NE(nombre, nullptr);
        EXPECT_EQ(GetTipoAproximacionNombre(nombre), t) << nombre;
    }
    EXPECT_EQ(GetNombreTipoAproximacion(0), nullptr);
    EXPECT_EQ(GetNombreTipoAproximacion(17), nullptr);
    EXPECT_EQ(GetTipoAproximacionNombre("solido_simple"), 0u);
    // The match is exact, so even a trailing blank makes the name unknown.
    EXPECT_EQ(GetTipoAproximacionNombre("SOLIDO_SIMPLE "), 0u);
    EXPECT_EQ(GetTipoAproximacionNombre(nullptr), 0u);
}

TEST_F(TipoAproximacionPrueba, LoadPideLosDatosDeCadaTipo) {
    struct Caso {
        const char* cuerpo;
        int resultado;
        uint32_t tipo;
    } casos[] = {
        {"", 1, 0}, // "DESCONOCIDO" is no kind
        {".TIPO SOLIDO_SIMPLE", 0, 1},
        {".TIPO solido_simple", 1, 0},
        {".TIPO 1", 1, 0},
        {".TIPO SOLIDO_SIMPLE_CON_ALTURA", 1, 2},
        {".TIPO SOLIDO_SIMPLE_CON_ALTURA .ALTURA_Z 40", 0, 2},
        {".TIPO SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO", 1, 4},
        {".TIPO SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO .ANGULO 90", 0, 4},
        {".TIPO ZODIAC", 1, 8},
        {".TIPO ZODIAC .PUNTOS ( )", 1, 8},
        {".TIPO PRECONFIGURADO .PUNTOS ( )", 1, 9},
        {".TIPO PRECONFIGURADO_HABITACULO", 1, 10},
        {".TIPO ASCENSOR .POS_ABAJO ( 1 2 3 )", 1, 11},
        {".TIPO ASCENSOR .POS_ARRIBA ( 1 2 3 )", 1, 11},
        {".TIPO ASCENSOR .POS_ABAJO ( 1 2 3 ) .POS_ARRIBA ( 1 2 90 )", 0, 11},
        {".TIPO ESCONDITE", 0, 12},
        {".TIPO ESCALA_AUTOMATICA", 0, 16},
    };
    // A kind that is not recognised leaves 0, whereas a known kind with missing data fails but
    // keeps its number: SOLIDO_SIMPLE_CON_ALTURA without a height returns 1 with kind 2.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuerpo);
        // Each case starts from a fresh record, so a kind kept from the previous case cannot hide
        // a wrong result.
        a = TipoAproximacion{};
        EXPECT_EQ(Carga(c.cuerpo), c.resultado);
        EXPECT_EQ(a.valido, c.resultado ? 0 : 1);
        EXPECT_EQ(a.tipo, c.tipo);
    }
}

TEST_F(TipoAproximacionPrueba, LoadGuardaPuntosAsientosAnguloYDistancias) {
    ASSERT_EQ(Carga(".TIPO ZODIAC .PUNTOS ( [ .POS ( 1 2 3 ) ] [ .ASIENTO 4 ] )"), 0);
    ASSERT_EQ(a.puntos.size(), 2u);
    EXPECT_EQ(a.puntos[0].pos[2], 3.0f);
    EXPECT_EQ(a.puntos[0].asiento, 0);   // default seat
    EXPECT_EQ(a.puntos[1].pos[0], 0.0f); // a missing POS leaves zeros
    EXPECT_EQ(a.puntos[1].asiento, 4);

    // Points of the preconfigured kind carry no seat.
    ASSERT_EQ(Carga(".TIPO PRECONFIGURADO .PUNTOS ( [ .POS ( 5 6 7 ) .ASIENTO 3 ] )"), 0);
    ASSERT_EQ(a.puntos.size(), 1u);
    EXPECT_EQ(a.puntos[0].asiento, 0);

    ASSERT_EQ(Carga(".TIPO SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO .ANGULO 90"), 0);
    // Angles are fractions of a full turn of 2 to the 32nd: 90 degrees is a quarter, 2 to the
    // 30th, or 0x40000000.
    EXPECT_EQ(a.angulo, 0x40000000u);
    // The points of the previous load are dropped even though this kind has none of its own.
    EXPECT_TRUE(a.puntos.empty());

    ASSERT_EQ(Carga(".TIPO ESCONDITE .DISTANCIA_RECALCULO 30"), 0);
    EXPECT_EQ(a.distanciaRecalculo, 30.0f);
    // The second field holds the square of the first, 30 * 30 = 900, and both return to 0 when the
    // next load gives no distance.
    EXPECT_EQ(a.distanciaRecalculo2, 900.0f);
    ASSERT_EQ(Carga(".TIPO ESCONDITE"), 0);
    EXPECT_EQ(a.distanciaRecalculo, 0.0f);
    EXPECT_EQ(a.distanciaRecalculo2, 0.0f);
}

TEST_F(TipoAproximacionPrueba, PorNombreYPorDefectoLimpianMenosLasPosiciones) {
    ASSERT_EQ(Carga(".TIPO ASCENSOR .POS_ABAJO ( 1 2 3 ) .POS_ARRIBA ( 4 5 6 )"), 0);
    // The height and the points are filled in by hand so that the next call has something to
    // clear; the lift positions come from the load and must survive.
    a.altura = 9;
    a.puntos.resize(2);
    EXPECT_EQ(a.SetTipoPorNombre("VENTANA"), 0);
    EXPECT_EQ(a.tipo, uint32_t(APROX_VENTANA));
    EXPECT_EQ(a.valido, 1);
    EXPECT_TRUE(a.puntos.empty());
    EXPECT_EQ(a.altura, 0.0f);
    EXPECT_EQ(a.posArriba[2], 6.0f);
    // A failed set does not keep the earlier VENTANA: both the validity and the kind are lost.
    EXPECT_EQ(a.SetTipoPorNombre("ventana"), 1);
    EXPECT_EQ(a.valido, 0);
    EXPECT_EQ(a.tipo, 0u);
    a.SetPorDefecto();
    EXPECT_EQ(a.tipo, uint32_t(APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA));
    EXPECT_EQ(a.valido, 1);
    a.Free();
    EXPECT_EQ(a.valido, 0);
}

TEST_F(TipoAproximacionPrueba, LaGrabacionVuelveIgualYUnaCuentaMayorQueElFlujoFalla) {
    ASSERT_EQ(Carga(".TIPO PRECONFIGURADO_HABITACULO .PUNTOS ( [ .POS ( 1 2 3 ) .ASIENTO 2 ] [ .POS ( 4 5 6 ) ] )"), 0);
    // This kind does not read a lower position from text, so the value is set by hand to prove
    // that the stream carries the positions regardless of kind.
    a.posAbajo[1] = 7;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(a.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // valid byte, kind, count, presence, 2 x 16 bytes of points, 40 bytes.
    ASSERT_EQ(bytes.size(), 1u + 12 + 32 + 40);

    TipoAproximacion b;
    b.posArriba[0] = 99; // cleared by the load
    auto r = ::Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(b.valido, 1);
    EXPECT_EQ(b.tipo, uint32_t(APROX_PRECONFIGURADO_HABITACULO));
    ASSERT_EQ(b.puntos.size(), 2u);
    EXPECT_EQ(b.puntos[0].asiento, 2);
    EXPECT_EQ(b.puntos[1].pos[1], 5.0f);
    EXPECT_EQ(b.posAbajo[1], 7.0f);
    EXPECT_EQ(b.posArriba[0], 0.0f);

    // A count of a million points in a short stream.
    std::vector<uint8_t> mala = bytes;
    // Byte 0 is the valid byte, 1 to 4 the kind and 5 to 8 the count, lowest byte first. 0x40,
    // 0x42, 0x0F make 0x0F4240, which is 1000000; byte 8 is already 0 because the count was 2.
    mala[5] = 0x40;
    mala[6] = 0x42;
    mala[7] = 0x0F;
    TipoAproximacion c;
    auto r2 = ::Lector(mala);
    // The load must fail and leave the record invalid with no points, not half filled.
    EXPECT_EQ(c.Serializa(0, r2.get()), 1);
    EXPECT_EQ(c.valido, 0);
    EXPECT_TRUE(c.puntos.empty());

    // A record that is not valid saves its valid byte alone.
    TipoAproximacion vacio;
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(vacio.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2).size(), 1u);
}

} // namespace
