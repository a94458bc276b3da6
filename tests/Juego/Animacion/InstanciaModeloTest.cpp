// Model instances: the shadow geometry rules, geometry switches, the saved record and its checks;
// and the head-icon codes.
#include "Juego/Animacion/CodigosIconoCabeza.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloPrueba.h"

#include "ConstructorDatos/EscritorParametros.h"
#include "Juego/Mundo/Escenario.h"
#include "comun/StreamsGrabacion.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Checks what an InstanciaModelo passes to its controller and what survives saving and loading.
// The fixture writes H.ANI, gets its Representacion and creates instances from it; the effect of a
// setter is then read from the instance or from the ControladorPrueba that the model source last
// handed out. Saving and loading both go through SerializaInstancia, with 1 to write and 0 to
// read, and the bad-record test patches or cuts a good record between the two. The last test needs
// no fixture and checks the head-icon lookups.
class Instancias : public Representaciones {
protected:
    void SetUp() override {
        Representaciones::SetUp();
        EscribeSecs("H.ANI", {".SEC ANDAR .CICLICA 1"});
        rep = gestor.GetRepresentacion("H.ANI");
        ASSERT_NE(rep, nullptr);
    }
    // control is a plain pointer to the controller of the newest instance, which owns it. Each
    // call redirects it, and it dangles once that instance is destroyed.
    std::unique_ptr<InstanciaModelo> Crea(uint8_t sombra = 1) {
        std::unique_ptr<InstanciaModelo> i(rep->CreaInstancia(sombra));
        control = fuente.ultimo;
        return i;
    }
    std::vector<uint8_t> Graba(InstanciaModelo* i) {
        StreamGrabacionEscritura w(64, 64);
        rep->SerializaInstancia(1, &w, i);
        return BytesEscritos(w);
    }

    Representacion* rep = nullptr;
    ControladorPrueba* control = nullptr;
};

// The shadow geometry depends on the geometry set, the USAR_SOMBRAS_SIMPLIFICADAS parameter and
// whether a box is on; -1 stands for no shadow geometry.
TEST_F(Instancias, SombraSimplificadaYCaja) {
    std::unique_ptr<InstanciaModelo> i = Crea();
    ASSERT_TRUE(i && control);
    i->SetGeometria(2);
    EXPECT_EQ(control->geometria, 2);
    EXPECT_EQ(control->geometriaSombra, 2);

    ParametrosGlobales p;
    ParametrosDemo pd;
    pd.nombrados.push_back({"USAR_SOMBRAS_SIMPLIFICADAS", "BOOL", "1"});
    ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/PARGLOBAL.DAT", TextoParametros(pd)));
    ASSERT_EQ(p.Reload(), 0);
    ParametrosGlobales* antes = g_ParametrosGlobales;
    // p is local, so the global pointer is put back right after the one call that has to see the
    // parameter.
    g_ParametrosGlobales = &p;
    i->SetGeometria(0);
    g_ParametrosGlobales = antes;
    EXPECT_EQ(control->geometria, 0);
    EXPECT_EQ(control->geometriaSombra, 1); // "SOMBRA"

    const float esquinas[12] = {};
    i->SetCaja(esquinas);
    EXPECT_EQ(control->geometriaSombra, -1);
    // While the box is on, even switching the shadow on and applying it must not bring a shadow
    // geometry back.
    i->SetSombraActiva(true);
    i->AplicaSombra();
    EXPECT_EQ(control->geometriaSombra, -1);
    // The parameter is no longer in force here, yet 1 comes back and not 0: the instance keeps the
    // shadow geometry picked in SetGeometria.
    i->QuitaCaja();
    EXPECT_EQ(control->geometriaSombra, 1);

    std::unique_ptr<InstanciaModelo> sinSombra = Crea(0);
    sinSombra->SetGeometria(2);
    EXPECT_EQ(control->geometriaSombra, -1);
}

// The scenario's shadow reaches the instance and its controller: the normal or alternative colour,
// the angle as a binary angle and the elongation; the colour forms leave the direction alone.
TEST_F(Instancias, SombraDelEscenario) {
    Escenario e;
    const uint8_t normal[3] = {10, 20, 30}, alternativo[3] = {90, 80, 70};
    std::copy(normal, normal + 3, e.colorSombra);
    std::copy(alternativo, alternativo + 3, e.colorSombraAlternativo);
    e.anguloSombra = 90.0f;
    e.elongSombra = 1.5f;
    struct Caso {
        bool alternativo;
        const uint8_t* color;
    };
    for (const Caso& c : {Caso{false, normal}, Caso{true, alternativo}}) {
        SCOPED_TRACE(c.alternativo);
        std::unique_ptr<InstanciaModelo> i = Crea();
        i->SetSombraEscenario(e, c.alternativo);
        EXPECT_EQ(i->bits & (INST_COLOR_SOMBRA | INST_DIRECCION_SOMBRA), INST_COLOR_SOMBRA | INST_DIRECCION_SOMBRA);
        EXPECT_EQ(std::vector<uint8_t>(control->colorSombra, control->colorSombra + 3),
                  std::vector<uint8_t>(c.color, c.color + 3));
        // A full turn is 2^32, so 90 degrees is 2^32 / 4 = 0x40000000. The instance itself keeps
        // degrees.
        EXPECT_EQ(control->anguloSombra, 0x40000000u) << "90 degrees";
        EXPECT_FLOAT_EQ(control->elongacionSombra, 1.5f);
        EXPECT_FLOAT_EQ(i->anguloSombra, 90.0f);
    }
    // A fresh instance is needed: one that had been through SetSombraEscenario would already carry
    // the direction bit and a non-zero angle.
    std::unique_ptr<InstanciaModelo> i = Crea();
    i->SetColorSombraAlternativo(e);
    EXPECT_EQ(i->bits & (INST_COLOR_SOMBRA | INST_DIRECCION_SOMBRA), INST_COLOR_SOMBRA);
    EXPECT_EQ(control->colorSombra[0], 90);
    i->SetColorSombra(e);
    EXPECT_EQ(control->colorSombra[0], 10);
    EXPECT_EQ(control->anguloSombra, 0u) << "the colour forms leave the direction";
}

// The rows run on one instance and build on each other. The second argument wins unless it is -1,
// then the first, and -1 for both keeps the current value: {5, 7} gives 7, {-1, -1} stays at 7 and
// {3, -1} gives 3.
TEST_F(Instancias, CambiaGeometria) {
    std::unique_ptr<InstanciaModelo> i = Crea();
    i->SetGeometria(5);
    const int32_t casos[][3] = {{5, -1, 5}, {5, 7, 7}, {-1, -1, 7}, {3, -1, 3}};
    for (const auto& c : casos) {
        i->CambiaGeometria(c[0], c[1]);
        EXPECT_EQ(i->geometria, c[2]);
    }
}

TEST_F(Instancias, GrabaCargaYGrabaIgual) {
    std::unique_ptr<InstanciaModelo> i = Crea();
    i->SetGeometria(3);
    i->SetAlias(8000);
    i->SetFactorCorpulencia(1.25f);
    i->SetNodoOculto(40);
    i->SetMascaraVisible({{0xF0, 0x3}});
    i->QuitaOcultos();
    i->SetColorSombra(10, 20, 30);
    i->SetDireccionSombra(45.0f, 1.5f);
    const CambioTextura pares[] = {{0, 2}, {-1, 1}};
    i->SetRemapMateriales(3, 2, pares);
    i->SetResalte(1, 2, 3, 4);
    // Set on the controller and not on the instance, so finding it again after the load shows that
    // the record takes the animation from the controller.
    control->SetAnimacion(1, 4.5f, true);
    const std::vector<uint8_t> a = Graba(i.get());
    ASSERT_GT(a.size(), 150u + 24u);

    std::unique_ptr<StreamGrabacionLectura> r = Lector(a);
    std::unique_ptr<InstanciaModelo> j(rep->SerializaInstancia(0, r.get(), nullptr));
    ASSERT_TRUE(j);
    EXPECT_FALSE(r->HayError()) << r->GetError();
    EXPECT_EQ(j->creada, 1);
    ControladorPrueba* c = fuente.ultimo;
    // The first instance is still alive, so a different address proves that the load made its own
    // controller.
    ASSERT_NE(c, control);
    EXPECT_EQ(c->geometria, 3);
    EXPECT_EQ(c->alias, 8000);
    EXPECT_EQ(c->mascara[0], 0xF0u);
    EXPECT_EQ(c->mascara[1], 0x3u & ~(1u << 8));
    // The table starts as {0, 1, 2}; the pair {0, 2} turns entry 0 into 2, and the pair with -1
    // changes no entry.
    EXPECT_EQ(c->remap, (std::vector<int32_t>{2, 1, 2}));
    EXPECT_EQ(c->animacion, 1);
    EXPECT_FLOAT_EQ(c->tiempo, 4.5f);
    // Comparing the bytes also covers saved fields that have no check of their own above.
    EXPECT_EQ(Graba(j.get()), a);
}

// A failed load still returns an object, with creada at 0, so a caller has to test creada and not
// just the pointer.
TEST_F(Instancias, RegistroMaloFallaAntesDeReservar) {
    std::unique_ptr<InstanciaModelo> i = Crea();
    const CambioTextura par{0, 1};
    i->SetRemapMateriales(3, 1, &par);
    const std::vector<uint8_t> bueno = Graba(i.get());
    // created, shadow on, casts shadow, bits, reserved, the block: the remap length follows.
    const size_t offRemap = 1 + 1 + 1 + 4 + 1 + 128;
    // The 12 is the three remap entries of 4 bytes set above, so this offset, 136 + 8 + 12 + 4 =
    // 160, holds only for a table of three.
    const size_t offNombre = offRemap + 8 + 12 + 4;
    struct Caso {
        const char* que;
        size_t offset;
        int32_t valor;
    };
    // Each value overwrites 4 bytes in place and leaves the rest intact. 4 is one more than the
    // model's three materials; 200 respects the name limit but asks for more bytes than the record
    // has left.
    const Caso casos[] = {
        {"remap above the materials", offRemap, 4}, {"negative remap", offRemap, -1},
        {"huge remap", offRemap, 0x7FFFFFFF},       {"name longer than 260", offNombre, 262},
        {"empty name length", offNombre, 0},        {"name past the end", offNombre, 200},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<uint8_t> d = bueno;
        std::memcpy(d.data() + c.offset, &c.valor, 4);
        std::unique_ptr<StreamGrabacionLectura> r = Lector(d);
        std::unique_ptr<InstanciaModelo> j(rep->SerializaInstancia(0, r.get(), nullptr));
        ASSERT_TRUE(j);
        EXPECT_EQ(j->creada, 0);
        EXPECT_TRUE(r->HayError());
    }
    // Cuts at 0, 7, 14 and so on, always short of the full size, so the empty record is tried too.
    for (size_t corte = 0; corte < bueno.size(); corte += 7) {
        std::vector<uint8_t> d(bueno.begin(), bueno.begin() + corte);
        std::unique_ptr<StreamGrabacionLectura> r = Lector(d);
        std::unique_ptr<InstanciaModelo> j(rep->SerializaInstancia(0, r.get(), nullptr));
        ASSERT_TRUE(j);
        EXPECT_EQ(j->creada, 0) << corte;
    }
}

// The representation itself loads; it is only the instance that is refused, with null.
TEST_F(Instancias, ModeloGrlNoSeCrea) {
    EscribeSecs("G.ANI", {}, "", "FONDO.GRL");
    Representacion* g = gestor.GetRepresentacion("G.ANI");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->CreaInstancia(1), nullptr);
}

// Codes 1 and 20 both map to the code plus 6, while 21, 24 and 25 break that pattern. Codes
// outside the table, such as 26 and -1, give -1.
TEST(CodigosIconoCabeza, Filas) {
    const int32_t casos[][2] = {{0, 0}, {1, 7}, {20, 26}, {21, 2}, {24, 6}, {25, 5}, {26, -1}, {-1, -1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(GetFilaIconoCabeza(c[0]), c[1]);
    }
    EXPECT_EQ(GetCodigoIconoCabeza(20), 20);
}

} // namespace
