// The object graphic's frame step and its picking volume reader; the graphic object's saved fields.
#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// AvanzaFrame changes the frame through its reference and returns non-zero only when a sequence
// played once reaches its end; a looping one wraps and returns 0.
TEST(RepresentacionObjetoPaso, AvanzaPorSecuencia) {
    // One frame never moves.
    float f = 0.0f;
    // With a single frame the step is not added and no end is reported, even though the sequence
    // is not looping.
    EXPECT_EQ(RepresentacionObjeto::AvanzaFrame(f, 1.0f, 1, false), 0);
    EXPECT_FLOAT_EQ(f, 0.0f);
    // Ten frames played once end on the ninth step and keep the advanced frame.
    f = 0.0f;
    // The end is reported on reaching the last index, 9, not on passing it, so nine steps from 0
    // are enough. The cap of 20 keeps the loop finite if the end is never reported.
    int paso = 0, fin = 0;
    while (!fin && paso < 20) fin = RepresentacionObjeto::AvanzaFrame(f, 1.0f, 10, false), paso++;
    EXPECT_EQ(paso, 9);
    EXPECT_FLOAT_EQ(f, 9.0f);
    // Looping at 8.5 plus 1.0 comes back to 0.5, which shows frame 0.
    f = 8.5f;
    EXPECT_EQ(RepresentacionObjeto::AvanzaFrame(f, 1.0f, 10, true), 0);
    // The wrap takes off the last index, not the frame count: 8.5 + 1.0 = 9.5, and 9.5 - 9 = 0.5.
    // Taking off 10 would give a negative frame.
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_EQ(int32_t(f), 0);
    // Without an animation nothing moves.
    RepresentacionObjeto r;
    EXPECT_EQ(r.AvanzaAnimacion(1.0f), 0);
}

namespace {
class VolumenRepresentacion : public PruebaNodosMsb {
protected:
    // Wraps the text in a block with a .VOL tag and returns that tag's node, the form LoadVolumen
    // takes. Text that does not parse gives null, which LoadVolumen refuses as well.
    const NodoMsb* Vol(const std::string& texto) {
        const NodoMsb* n = Nodo(("[ .VOL " + texto + " ]").c_str());
        return n ? n->FindTag("VOL") : nullptr;
    }
};
} // namespace

TEST_F(VolumenRepresentacion, CilindroYPoligonoConPalabrasExactas) {
    RepresentacionObjeto r;
    // LoadVolumen returns 1 on success and 0 on failure, the reverse of the save and creation
    // calls in these tests, where 0 is success.
    ASSERT_EQ(r.LoadVolumen(Vol("( Cilindro [ .RADIO 12 .ALTURA 10 ] )")), 1);
    EXPECT_EQ(r.esCilindro, 1);
    EXPECT_FLOAT_EQ(r.radio, 12.0f);
    EXPECT_FLOAT_EQ(r.altura, 10.0f);
    // A point that is not two numbers reads as (0, 0).
    ASSERT_EQ(r.LoadVolumen(Vol("( Poligono [ .VERTICES ( ( 0 0 ) ( 10 0 ) ( 5 ) ) .ALTURA 4 ] )")), 1);
    EXPECT_EQ(r.esCilindro, 0);
    EXPECT_EQ(r.numVertices, 3);
    // Vertices are a flat x, y list, so index 2 is the second point's x and index 4 the third's.
    // The third point, ( 5 ), has one number, and its 5 is dropped rather than kept as x.
    EXPECT_FLOAT_EQ(r.vertices[2], 10.0f);
    EXPECT_FLOAT_EQ(r.vertices[4], 0.0f);
    EXPECT_FLOAT_EQ(r.altura, 4.0f);
    // In turn: the shape word is case-sensitive, a polygon needs its vertices, an unknown shape is
    // refused, and a cylinder needs its parameter block even if fields in it may be absent
    // elsewhere.
    const char* malos[] = {"( cilindro [ .RADIO 12 ] )", "( Poligono [ .ALTURA 4 ] )", "( Esfera [ ] )",
                           "( Cilindro )"};
    for (const char* m : malos) {
        SCOPED_TRACE(m);
        EXPECT_EQ(r.LoadVolumen(Vol(m)), 0);
    }
    EXPECT_EQ(r.LoadVolumen(nullptr), 0);
    // A failed read leaves the volume it had.
    EXPECT_EQ(r.numVertices, 3);
}

// A saved graphic object with a scene list outside 0..4, an unknown draw mode, an unterminated
// name or a model name that leaves the data folder fails its load.
TEST(ObjetoGraficoGuardado, CamposFueraDeRangoFallanLaCarga) {
    struct Caso {
        const char* que;
        // Damages a valid object in memory before it is saved. Lambdas without captures convert to
        // this plain function pointer.
        void (*estropea)(ObjetoGrafico&);
    };
    const Caso casos[] = {
        {"bien", [](ObjetoGrafico&) {}},
        {"lista", [](ObjetoGrafico& o) { o.tipoLista = 5; }},
        {"modo", [](ObjetoGrafico& o) { o.modoSombra = 7; }},
        {"sin fin", [](ObjetoGrafico& o) { std::memset(o.nombre, 'A', sizeof o.nombre); }},
        {"subida", [](ObjetoGrafico& o) { std::strcpy(o.nombre, "..\\HOJA.ABI"); }},
        {"unidad", [](ObjetoGrafico& o) { std::strcpy(o.nombre, "C:HOJA.ABI"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        ObjetoGrafico o;
        ASSERT_EQ(o.Crea(-1, "HOJA.ABI", ObjetoGrafico::SIN_SOMBRA), 0);
        c.estropea(o);
        StreamGrabacionEscritura w(64, 64);
        // Saving does not check the fields: it succeeds for the damaged objects too, so the
        // refusal has to come from the load.
        ASSERT_EQ(o.SerializaCampos(1, &w), 0);
        auto r = Lector(BytesEscritos(w));
        ObjetoGrafico l;
        // The undamaged case must load with 0, which shows that the others fail because of their
        // damage and not because of the common setup.
        EXPECT_EQ(l.SerializaCampos(0, r.get()), std::strcmp(c.que, "bien") == 0 ? 0 : 1);
    }
}

namespace {

// Writes the fixed block first and the variable part after it. A reader must call the two in the
// same order on one stream, because the point count is in the block and the points follow it.
// EXPECT is used because ASSERT cannot return from a function with a value.
std::vector<uint8_t> GrabaGrafico(ObjetoGrafico& o) {
    StreamGrabacionEscritura w(64, 64);
    EXPECT_EQ(o.SerializaCampos(1, &w), 0);
    EXPECT_EQ(o.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// Joins four bytes, lowest first, whatever the machine's own order. Each byte is widened to
// unsigned before shifting, so a top byte of 0x80 or more does not shift into a signed int's sign
// bit; four 0xFF bytes read as -1. The caller must leave four bytes from i onwards.
int32_t Palabra(const std::vector<uint8_t>& b, size_t i) {
    return int32_t(uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 | uint32_t(b[i + 3]) << 24);
}

} // namespace

// The block lies as documented: each field at its offset, the padding zero.
TEST(ObjetoGraficoGuardado, BloqueEnSuSitio) {
    ObjetoGrafico o;
    ASSERT_EQ(o.Crea(-1, "HOJA.ABI", ObjetoGrafico::SOMBRA_SEPARADA), 0);
    o.SetFrame(3);
    o.SetLuces(1);
    const float p[3] = {1, 2, 3};
    o.SetPosicion(p, 0x40000000u);
    o.SetAnimacion("ABRIR");
    const float xy[6] = {0, 0, 10, 0, 0, 10};
    ASSERT_EQ(o.SetPoligono(3, xy, 50), 0);
    const auto b = GrabaGrafico(o);
    // Three points of two 4-byte floats add 24 bytes to the fixed block, and one more word closes
    // the record.
    ASSERT_EQ(b.size(), size_t(ObjetoGrafico::kTamanoCampos + 3 * 8 + 4));
    EXPECT_EQ(b[0], 1);
    // Joining the padding bytes with OR makes one stray bit in any of them fail the check.
    EXPECT_EQ(b[1] | b[2] | b[3], 0);
    EXPECT_EQ(Palabra(b, 4), 3);
    EXPECT_EQ(Palabra(b, 8), ObjetoGrafico::SOMBRA_SEPARADA);
    EXPECT_EQ(b[12], 1);
    // The name starts right after the byte at 12, with no alignment, so it can only be read as
    // bytes.
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[13]), "HOJA.ABI");
    EXPECT_EQ(Palabra(b, 100), 0x40000000);
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[104]), "ABRIR");
    EXPECT_EQ(Palabra(b, 164), -1);
    EXPECT_EQ(b[168], 0);
    EXPECT_EQ(b[169], 1);
    EXPECT_EQ(Palabra(b, 172), 50);
    // The point count, which the variable part relies on; the next test overwrites this same word
    // to forge bad counts.
    EXPECT_EQ(Palabra(b, 184), 3);

    // The polygon comes back; saving again gives the same bytes.
    auto r = Lector(b);
    ObjetoGrafico l;
    ASSERT_EQ(l.SerializaCampos(0, r.get()), 0);
    ASSERT_EQ(l.Serializa(0, r.get()), 0);
    EXPECT_EQ(l.esPoligono, 1);
    EXPECT_EQ(l.puntos, std::vector<float>(xy, xy + 6));
    // Comparing a second save byte for byte also covers fields that have no check of their own.
    EXPECT_EQ(GrabaGrafico(l), b);
}

TEST(ObjetoGraficoGuardado, SinPuntosVuelveUnCilindroYLosPuntosSeCompruebanContraLaPartida) {
    ObjetoGrafico o;
    ASSERT_EQ(o.Crea(-1, "HOJA.ABI", ObjetoGrafico::SIN_SOMBRA), 0);
    const float xy[6] = {0, 0, 10, 0, 0, 10};
    ASSERT_EQ(o.SetPoligono(3, xy, 50), 0);
    // Setting a cylinder after a polygon replaces the shape: the flags checked after loading show
    // one on and the other off.
    o.SetCilindro(8, 70);
    auto b = GrabaGrafico(o);
    auto r = Lector(b);
    ObjetoGrafico l;
    ASSERT_EQ(l.SerializaCampos(0, r.get()), 0);
    ASSERT_EQ(l.Serializa(0, r.get()), 0);
    EXPECT_EQ(l.esCilindro, 1);
    EXPECT_EQ(l.esPoligono, 0);
    EXPECT_EQ(l.radio, 8);
    EXPECT_EQ(l.altura, 70);

    // Bad counts are stopped at two points. The block refuses a count outside its limits, -1 or
    // one above kMaxPuntos. A count of 40 is within them, so the block loads, and the variable
    // part fails because 40 points need 320 bytes that the stream does not have.
    struct Caso {
        const char* que;
        int32_t cuenta;
        bool campos; // whether the block itself is refused
    };
    const Caso casos[] = {{"negativa", -1, true},
                          {"sobre el limite", ObjetoGrafico::kMaxPuntos + 1, true},
                          {"mas que la partida", 40, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        auto m = b;
        // Writes the count lowest byte first, the order Palabra reads; -1 becomes four 0xFF bytes.
        for (int k = 0; k < 4; k++) m[184 + size_t(k)] = uint8_t(uint32_t(c.cuenta) >> (8 * k));
        auto rm = Lector(m);
        ObjetoGrafico x;
        const int campos = x.SerializaCampos(0, rm.get());
        EXPECT_EQ(campos, c.campos ? 1 : 0);
        if (!campos) {
            EXPECT_EQ(x.Serializa(0, rm.get()), 1);
        }
        // Whichever stage refuses the count, no partly filled point list is left behind.
        EXPECT_TRUE(x.puntos.empty());
    }
}

TEST(ObjetoGraficoGuardado, NombresQueNoCabenSeRechazanOSeCortan) {
    ObjetoGrafico o;
    // Exactly as many characters as the name field has bytes, which leaves no room for the
    // terminator. Dropping one with substr(1) gives the longest name accepted.
    const std::string largo(ObjetoGrafico::kLargoNombre, 'A');
    EXPECT_EQ(o.Crea(-1, largo.c_str(), 0), 1);
    EXPECT_EQ(o.Crea(-1, largo.substr(1).c_str(), 0), 0);
    // Unlike the object's name, a sequence name that is too long is cut to fit, keeping the last
    // byte for the terminator.
    o.SetAnimacion(std::string(100, 'S').c_str());
    EXPECT_EQ(std::strlen(o.secuencia), size_t(ObjetoGrafico::kLargoSecuencia - 1));
    // Holds a single point, so the count above the limit must be refused before any coordinates
    // are read, or the copy would run past this array.
    const float xy[2] = {};
    EXPECT_EQ(o.SetPoligono(0, xy, 1), 1);
    EXPECT_EQ(o.SetPoligono(ObjetoGrafico::kMaxPuntos + 1, xy, 1), 1);
    EXPECT_EQ(o.numPuntos, 0);
}
