// Movement kinds: the step height test, the polygon and step admissions, the filter fitting and the
// printed options.
#include "Juego/Caminos/TiposMovimiento.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/NodoCamino.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Two level polygons sharing the edge from (0, 0) to (0, 10), the second at height h.
struct Escalon {
    Vertice2D v[2] = {{0, 0}, {0, 10}};
    AristaPoligono e;
    PoligonoSuelo a, b;
    // The edge points into v, a and b, and a points back at the edge, so a copied Escalon would
    // still refer to the original's members. Build one in place for each case.
    explicit Escalon(float h, uint8_t sueloA = 0, uint8_t sueloB = 0) {
        for (PoligonoSuelo* p : {&a, &b}) p->flags = PoligonoSuelo::kTransitable | PoligonoSuelo::kPlano;
        b.c = h;
        a.tipoSuelo = sueloA, b.tipoSuelo = sueloB;
        e.v0 = &v[0], e.v1 = &v[1], e.poligono = &a, e.vecino = &b;
        a.aristas = &e;
        a.numAristas = 1;
    }
    NodoCamino Desde() const {
        NodoCamino n;
        n.objeto = const_cast<PoligonoSuelo*>(&a);
        // Index 0 is the single edge in a.aristas, so the step out of this node crosses e into b.
        n.aristaSalida = 0;
        return n;
    }
    NodoCamino Hasta() const {
        NodoCamino n;
        n.objeto = const_cast<PoligonoSuelo*>(&b);
        return n;
    }
};

} // namespace

TEST(TiposMovimiento, TablaYLimites) {
    // Index 12 is the last valid row: one past it and a negative index both give null instead of
    // reading outside the table.
    EXPECT_EQ(GetTipoMovimiento(13), nullptr);
    EXPECT_EQ(GetTipoMovimiento(-1), nullptr);
    ASSERT_NE(GetTipoMovimiento(12), nullptr);
    EXPECT_STREQ(GetTipoMovimiento(12)->nombre, "TMOV_ALIADO_SIGUIENTE_OBJETIVO");
}

TEST(TiposMovimiento, AlturaDelPasoIncluyeElLimite) {
    struct Caso {
        int32_t tipo;
        float altura;
        bool admite;
    };
    // The ally's limit holds in both directions and includes its end: 10 up or down passes, 10.01
    // does not. The diver passes even at 500.
    const Caso casos[] = {
        {TMOV_ALIADO, 10.0f, true},    {TMOV_ALIADO, 10.01f, false},         {TMOV_ALIADO, -10.0f, true},
        {TMOV_ALIADO, -10.01f, false}, {TMOV_CADAVER, 0.0f, false}, // a flat step is the smallest drop
        {TMOV_CADAVER, 1.0f, false},   {TMOV_ALIADO_BUCEANDO, 500.0f, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << " " << c.altura);
        Escalon s(c.altura);
        EXPECT_EQ(AlturaPasoAdmisible(c.tipo, &s.a, &s.b, &s.e), c.admite);
    }
}

TEST(TiposMovimiento, AdmisionDePoligonos) {
    PoligonoSuelo tierra;
    tierra.flags = PoligonoSuelo::kTransitable;
    EXPECT_FALSE(PoligonoSuelo::AdmiteTipoMovimiento(TMOV_ALIADO_BUCEANDO, &tierra, nullptr));
    EXPECT_TRUE(PoligonoSuelo::AdmiteTipoMovimiento(TMOV_ALIADO_ANFIBIO, &tierra, nullptr));
    // Each of the last two arguments waives one obstacle: the first lets a polygon without
    // kTransitable through, the second one marked kBloqueado.
    PoligonoSuelo cerrado;
    const CapacidadesMovimiento vacio;
    EXPECT_FALSE(PoligonoSuelo::AdmiteCapacidades(&cerrado, &vacio, false, false));
    EXPECT_TRUE(PoligonoSuelo::AdmiteCapacidades(&cerrado, &vacio, true, false));
    PoligonoSuelo bloqueado;
    bloqueado.flags = PoligonoSuelo::kTransitable | PoligonoSuelo::kBloqueado;
    EXPECT_FALSE(PoligonoSuelo::AdmiteCapacidades(&bloqueado, &vacio, false, false));
    EXPECT_TRUE(PoligonoSuelo::AdmiteCapacidades(&bloqueado, &vacio, false, true));
}

TEST(TiposMovimiento, ElAnfibioPasaAlAguaSoloPorLaOrilla) {
    struct Caso {
        const char* nombre;
        uint8_t desde, hasta;
        bool admite;
    };
    // Floor type 0 is land, 3 shore, 2 and 4 water. Land and water never join directly in either
    // direction, so an amphibious route has to go 0, 3, 2.
    const Caso casos[] = {
        {"land to water", 0, 2, false}, {"water to land", 2, 0, false}, {"land to shore", 0, 3, true},
        {"shore to water", 3, 2, true}, {"water to water", 2, 4, true}, {"shore to land", 3, 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escalon s(0.0f, c.desde, c.hasta);
        EXPECT_EQ(AdmiteTransicion(TMOV_ALIADO_ANFIBIO, s.Desde(), s.Hasta(), nullptr, false, false, false), c.admite);
    }
    Escalon orilla(0.0f, 3, 2), tierra(0.0f, 0, 3);
    // Only the step from shore into water counts as the shore transition; stepping from land onto
    // the shore does not.
    EXPECT_TRUE(IsTransicionOrilla(orilla.Desde(), orilla.Hasta()));
    EXPECT_FALSE(IsTransicionOrilla(tierra.Desde(), tierra.Hasta()));
    // A passage node is admitted without a test.
    NodoCamino valla = orilla.Hasta();
    valla.tipo = NODO_VALLA;
    // The temporary Escalon lives until the call has returned, so the node's pointer into it stays
    // valid; keeping that node for later would leave it dangling. Its height of 50 is far past the
    // ally's limit of 10.
    EXPECT_TRUE(AdmiteTransicion(TMOV_ALIADO, Escalon(50.0f).Desde(), valla, nullptr, false, false, false));
}

TEST(TiposMovimiento, ReglasDelFiltro) {
    CapacidadesMovimiento c;
    // This rule must be set before the fitting, which fills in only the bits that have none yet.
    c.Set(0x800, 0);
    CapacidadesMovimiento::AjustaATipoMovimiento(TMOV_ALIADO, c);
    EXPECT_EQ(c.Test(0x800), 0); // the caller's rule wins
    EXPECT_EQ(c.Test(0x20), 1);
    EXPECT_EQ(c.Test(0x1000), 1);
    EXPECT_EQ(c.Set(0x1, 7), 5);

    Bicho b;
    Motor m;
    b.motor = &m;
    CapacidadesMovimiento f;
    CapacidadesMovimiento::AjustaABicho(&b, &f, FL_USA_BUSQUEDA_ALTERNATIVA_SECTORES_SOLOAGACHADOS);
    EXPECT_EQ(f.Test(0x800), 1);
    EXPECT_EQ(f.Test(0x1000), 1);
    EXPECT_EQ(f.Test(0x20), 2);
    // mencionados gathers the bits that have a rule, whatever its value: 0x1000 + 0x800 + 0x20 =
    // 0x1820.
    EXPECT_EQ(f.mencionados, 0x1820u);
    // Motor flags, motor type and state bits change together here, so the results below don't tell
    // which of them drives which rule. Bit 0x20 now gets no rule at all, which differs from a rule
    // with value 0.
    m.flags = 0x20;
    b.tipoMotor = 11;
    b.flagsEstado = 0x400;
    CapacidadesMovimiento g;
    CapacidadesMovimiento::AjustaABicho(&b, &g, 0);
    EXPECT_EQ(g.Test(0x800), 2);
    EXPECT_EQ(g.Test(0x1000), 2);
    EXPECT_EQ(g.mencionados & 0x20, 0u);
    b.motor = nullptr;
    CapacidadesMovimiento h;
    CapacidadesMovimiento::AjustaABicho(&b, &h, 0);
    EXPECT_EQ(h.cambios, 0u); // nothing without a motor

    // Walking the rules from the lowest bit.
    f.Inicia();
    std::string bits;
    // f still holds the three rules of its first fitting, so the masks come out in decimal as 0x20
    // = 32, 0x800 = 2048 and 0x1000 = 4096.
    for (; !f.IsFin(); f.Siguiente()) bits += std::to_string(f.GetMascaraActual()) + " ";
    EXPECT_EQ(bits, "32 2048 4096 ");
    CapacidadesMovimiento vacio;
    vacio.Inicia();
    EXPECT_TRUE(vacio.IsFin());
}

TEST(TiposMovimiento, ImprimeLasOpciones) {
    char texto[256];
    // 0x803 is 0x800 + 0x2 + 0x1. Names come out from the lowest bit up, and the separator follows
    // the last one too.
    CapacidadesMovimiento::Imprime(0x803, texto, 100, false);
    EXPECT_STREQ(texto, "FL_USA_TRANSFERS FL_USA_ESCALAS FL_NO_USA_AUTOTRANSFERS ");
    CapacidadesMovimiento::Imprime(0x2001, texto, 100, true);
    EXPECT_STREQ(texto, "FL_USA_TRANSFERS\nFL_USA_MODO_3D\n");
    // The size counts characters without the terminator: 6 keeps the six letters of FL_USA and the
    // zero goes into a seventh byte, so the buffer must be at least one byte larger than the size
    // passed.
    CapacidadesMovimiento::Imprime(0x1, texto, 6, false);
    EXPECT_STREQ(texto, "FL_USA");
}
