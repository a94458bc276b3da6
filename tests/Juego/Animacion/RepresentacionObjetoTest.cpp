// The object graphic's frame step and its picking volume reader; the graphic object's saved fields.
#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(RepresentacionObjetoPaso, AvanzaPorSecuencia) {
    // One frame never moves.
    float f = 0.0f;
    EXPECT_EQ(RepresentacionObjeto::AvanzaFrame(f, 1.0f, 1, false), 0);
    EXPECT_FLOAT_EQ(f, 0.0f);
    // Ten frames played once end on the ninth step and keep the advanced frame.
    f = 0.0f;
    int paso = 0, fin = 0;
    while (!fin && paso < 20) fin = RepresentacionObjeto::AvanzaFrame(f, 1.0f, 10, false), paso++;
    EXPECT_EQ(paso, 9);
    EXPECT_FLOAT_EQ(f, 9.0f);
    // Looping at 8.5 plus 1.0 comes back to 0.5, which shows frame 0.
    f = 8.5f;
    EXPECT_EQ(RepresentacionObjeto::AvanzaFrame(f, 1.0f, 10, true), 0);
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_EQ(int32_t(f), 0);
    // Without an animation nothing moves.
    RepresentacionObjeto r;
    EXPECT_EQ(r.AvanzaAnimacion(1.0f), 0);
}

namespace {
class VolumenRepresentacion : public PruebaNodosMsb {
protected:
    const NodoMsb* Vol(const std::string& texto) {
        const NodoMsb* n = Nodo(("[ .VOL " + texto + " ]").c_str());
        return n ? n->FindTag("VOL") : nullptr;
    }
};
} // namespace

TEST_F(VolumenRepresentacion, CilindroYPoligonoConPalabrasExactas) {
    RepresentacionObjeto r;
    ASSERT_EQ(r.LoadVolumen(Vol("( Cilindro [ .RADIO 12 .ALTURA 10 ] )")), 1);
    EXPECT_EQ(r.esCilindro, 1);
    EXPECT_FLOAT_EQ(r.radio, 12.0f);
    EXPECT_FLOAT_EQ(r.altura, 10.0f);
    // A point that is not two numbers reads as (0, 0).
    ASSERT_EQ(r.LoadVolumen(Vol("( Poligono [ .VERTICES ( ( 0 0 ) ( 10 0 ) ( 5 ) ) .ALTURA 4 ] )")), 1);
    EXPECT_EQ(r.esCilindro, 0);
    EXPECT_EQ(r.numPuntos, 3);
    EXPECT_FLOAT_EQ(r.puntos[2], 10.0f);
    EXPECT_FLOAT_EQ(r.puntos[4], 0.0f);
    EXPECT_FLOAT_EQ(r.altura, 4.0f);
    const char* malos[] = {"( cilindro [ .RADIO 12 ] )", "( Poligono [ .ALTURA 4 ] )", "( Esfera [ ] )",
                           "( Cilindro )"};
    for (const char* m : malos) {
        SCOPED_TRACE(m);
        EXPECT_EQ(r.LoadVolumen(Vol(m)), 0);
    }
    EXPECT_EQ(r.LoadVolumen(nullptr), 0);
    // A failed read leaves the volume it had.
    EXPECT_EQ(r.numPuntos, 3);
}

// A saved graphic object with a scene list outside 0..4, an unknown draw mode, an unterminated
// name or a model name that leaves the data folder fails its load.
TEST(ObjetoGraficoGuardado, CamposFueraDeRangoFallanLaCarga) {
    struct Caso {
        const char* que;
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
        ASSERT_EQ(o.SerializaCampos(1, &w), 0);
        auto r = Lector(BytesEscritos(w));
        ObjetoGrafico l;
        EXPECT_EQ(l.SerializaCampos(0, r.get()), std::strcmp(c.que, "bien") == 0 ? 0 : 1);
    }
}
