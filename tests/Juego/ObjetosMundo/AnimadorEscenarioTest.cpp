// Animated scenery objects: ids, the simple animation's reader, and the saved form.
#include "Juego/ObjetosMundo/AnimSimple.h"

#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/UtilesMotor.h"

#include <gtest/gtest.h>

#include <memory>

using PruebaAnimSimple = PruebaNodosMsb;

// The ids are compared with each other and not with fixed numbers, since other objects may have
// taken some before. Nothing else may be created between these three.
TEST(AnimadorEscenario, CadaObjetoTomaElIdSiguiente) {
    ANIM_SIMPLE a;
    ANIM_SIMPLE b;
    // Made by the factory: Create would fill the class identity that the registry test expects unset.
    AnimadorEscenario* c = RegistroChuminadas::FindEntrada("ANIM_SIMPLE")->fabrica();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(b.id, a.id + 1);
    EXPECT_EQ(c->id, b.id + 1);
    RegistroChuminadas::Destruye(c);
}

TEST_F(PruebaAnimSimple, LeeSusClavesYAvanza) {
    NodoMsb* n = Nodo("[ .XYZ ( 10 20 30 ) .ANG 90 .ABI \"FAROL.AN2\" .SECUENCIA LUZ .SOMBRA SEPARADA "
                      ".FRAMEINICIAL 3.5 .ALTURA 40 .RADIO 12 .ESC 1 ]");
    ASSERT_NE(n, nullptr);
    ANIM_SIMPLE a;
    ASSERT_EQ(a.Load(n), 0);
    EXPECT_EQ(a.activo, 1);
    EXPECT_STREQ(a.objeto.nombre, "FAROL.AN2");
    EXPECT_STREQ(a.objeto.secuencia, "LUZ");
    EXPECT_EQ(a.objeto.modoSombra, ObjetoGrafico::SOMBRA_SEPARADA);
    EXPECT_EQ(a.objeto.escenario, 1);
    EXPECT_EQ(a.objeto.radio, 12);
    EXPECT_EQ(a.objeto.altura, 40);
    EXPECT_EQ(a.objeto.angulo, ANGULO_90);
    EXPECT_FLOAT_EQ(a.objeto.frame, 3.5f);
    // The position is copied to the shadow as well: 30 is the third coordinate of the object and
    // 20 the second of its shadow.
    EXPECT_FLOAT_EQ(a.objeto.pos[2], 30.0f);
    EXPECT_FLOAT_EQ(a.objeto.posSombra[1], 20.0f);
    a.Update();
    a.Update();
    EXPECT_EQ(a.objeto.avances, 2);
    EXPECT_FALSE(a.HaTerminado());
}

TEST_F(PruebaAnimSimple, SinFicheroQuedaInactivaYNoAvanza) {
    ANIM_SIMPLE a;
    // Without a file name the load reports 1 and leaves the object inactive, and Update then
    // advances nothing.
    ASSERT_EQ(a.Load(Nodo("[ .XYZ ( 1 2 3 ) ]")), 1);
    EXPECT_EQ(a.activo, 0);
    a.Update();
    EXPECT_EQ(a.objeto.avances, 0);
    // A later launch that works makes it active again; a failing one leaves it inactive.
    const float p[3] = {};
    EXPECT_EQ(a.Lanza("HUMO.AN2", "", 0, p, 0, 0, 0, 0, 0.0f), 0);
    EXPECT_EQ(a.activo, 1);
    EXPECT_EQ(a.Lanza("", "", 0, p, 0, 0, 0, 0, 0.0f), 1);
    EXPECT_EQ(a.activo, 0);
}

TEST(AnimadorEscenario, ModosDeSombra) {
    struct Caso {
        const char* texto;
        int32_t modo;
    };
    // An empty or unknown word is not an error; it falls back to mode 0.
    const Caso casos[] = {{"SINSOMBRA", 2}, {"SEPARADA", 1}, {"", 0}, {"OTRA", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(ANIM_SIMPLE::ModoSombra(c.texto), c.modo);
    }
}

TEST(AnimadorEscenario, GrabaElActivoYElId) {
    ANIM_SIMPLE inactiva;
    StreamGrabacionEscritura w1(64, 64);
    EXPECT_EQ(inactiva.Serializa(1, &w1), 0);
    // An inactive object is saved as a single zero byte, without its id.
    EXPECT_EQ(BytesEscritos(w1), std::vector<uint8_t>{0});

    ANIM_SIMPLE a;
    a.activo = 1;
    a.id = 0x01020304;
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(a.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    // Nine bytes: a 1, then a 32-bit 1, then the id with its lowest byte first, so 0x01020304
    // comes out as 4, 3, 2, 1. The id is set by hand because the one given at construction depends
    // on what was created earlier.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 1, 0, 0, 0, 4, 3, 2, 1}));
    ANIM_SIMPLE b;
    auto r = Lector(bytes);
    ASSERT_EQ(b.Serializa(0, r.get()), 0);
    EXPECT_EQ(b.activo, 1);
    EXPECT_EQ(b.id, 0x01020304);
}

TEST(AnimadorEscenario, ElEfectoInerteSeGuardaEnUnByteYTomaLosNumerosDelMundo) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    // The global world is swapped for a fresh one, because these effects take their numbers from
    // it; that is why the first two get exactly 1 and 2.
    g_Mundo = &mundo;
    AnimadorEscenario* a = RegistroChuminadas::Create("CHUMINADA");
    AnimadorEscenario* b = RegistroChuminadas::Create("CHUMINADA");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->id, 1) << "each world counts from 1";
    EXPECT_EQ(b->id, 2);
    EXPECT_FALSE(a->HaTerminado());
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(a->Serializa(1, &w), 0);
    EXPECT_EQ(BytesEscritos(w), std::vector<uint8_t>{0});
    // Loading accepts a null node and turns the effect active. The one-byte check above has to
    // come before this, while the effect is still inactive.
    EXPECT_EQ(a->Load(nullptr), 0);
    EXPECT_TRUE(a->IsActivo());

    // A saved list restores its numbers; the effects made after it take the next ones.
    b->activo = 1;
    // A number far from the counter shows that ids come back from the saved data and are not dealt
    // out again on loading.
    b->id = 40;
    mundo.AddChuminada(a);
    mundo.AddChuminada(b);
    StreamGrabacionEscritura lista(256, 256);
    ASSERT_EQ(mundo.SerializaChuminadas(1, &lista), 0);
    mundo.VaciaChuminadas();
    // Reset so that the 41 expected below can only come from reading the list: the highest
    // restored id is 40, and the next effect takes one more.
    mundo.siguienteIdChuminada = 1;
    auto r = Lector(BytesEscritos(lista));
    ASSERT_EQ(mundo.SerializaChuminadas(0, r.get()), 0);
    ASSERT_EQ(mundo.chuminadas.size(), 2u);
    EXPECT_STREQ(RegistroChuminadas::GetNombreDe(mundo.chuminadas[1]), "CHUMINADA");
    EXPECT_EQ(mundo.chuminadas[1]->id, 40);
    AnimadorEscenario* c = RegistroChuminadas::Create("CHUMINADA");
    EXPECT_EQ(c->id, 41);
    RegistroChuminadas::Destruye(c);
    mundo.VaciaChuminadas();
    // The previous world goes back before the local one is destroyed at the end of the test;
    // otherwise the global would point at a dead object.
    g_Mundo = anterior;
}
