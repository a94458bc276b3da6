// Representations and their animation definitions: reading, sharing by file name and macro name,
// substitutions, node masks, aspects, anchors and the definition reader's fault rule.
#include "Juego/Animacion/CacheDefinicionesAnimacion.h"
#include "Juego/Animacion/GestorRepresentaciones.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/TablaAspectos.h"
#include "Juego/Animacion/ModeloPrueba.h"

#include "ConstructorDatos/EscritorParametros.h"
#include "ConstructorDatos/EscritorRepresentaciones.h"
#include "ConstructorDatos/Ordenes.h"
#include "comun/FicherosTemporales.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"
#include "utils/TextoSinCaso.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

TEST_F(Representaciones, MismoFicheroUnaSolaCarga) {
    // Only this write puts ALEFUS.ANI on disk. The file is deleted before the second request, so
    // the same pointer can come only from the representation already held, and the lower-case
    // spelling shows that held names are matched without regard to case.
    EscribeSecs("ALEFUS.ANI", {".SEC ANDAR"});
    Representacion* a = gestor.GetRepresentacion("ALEFUS.ANI");
    ASSERT_NE(a, nullptr);
    std::remove((ficheros.Dir().Ruta() + "/DATA/ANIMS/ALEFUS.ANI").c_str());
    EXPECT_EQ(gestor.GetRepresentacion("alefus.ani"), a);
    EXPECT_EQ(gestor.GetNumRepresentaciones(), 1);
    // A failed load returns null and leaves nothing behind, so the count stays at 1.
    EXPECT_EQ(gestor.GetRepresentacion("NOESTA.ANI"), nullptr);
    EXPECT_EQ(gestor.GetNumRepresentaciones(), 1);
}

TEST_F(Representaciones, SustitucionConParametro) {
    ParametrosGlobales p;
    ParametrosDemo pd;
    pd.nombrados.push_back({"QUE_NO_APAREZCAN_BICHOS_JAPONESES", "BOOL", "1"});
    ASSERT_TRUE(EscribeFicheroDatos(ficheros.Dir().Ruta() + "/DATA/PARGLOBAL.DAT", TextoParametros(pd)));
    ASSERT_EQ(p.Reload(), 0);
    // The substitution is settled inside Init, which is the only call that needs the global
    // pointing at p. The pointer is put back straight after, and GetSustitucion and the later
    // request still see the result.
    ParametrosGlobales* antes = g_ParametrosGlobales;
    g_ParametrosGlobales = &p;
    ASSERT_EQ(gestor.Init(), 0);
    g_ParametrosGlobales = antes;
    ASSERT_TRUE(gestor.GetSustitucion());
    EscribeSecs("ALEFUS.ANI", {".SEC ANDAR"});
    // Only ALEFUS.ANI exists. The requested name is replaced before the look-up, so the result
    // carries the real file's name, and asking for ALEFUS.ANI directly gives the same object, not
    // a second copy.
    Representacion* a = gestor.GetRepresentacion("japofus.ani");
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetNombre(), "ALEFUS.ANI");
    EXPECT_EQ(gestor.GetRepresentacion("ALEFUS.ANI"), a);
}

TEST_F(Representaciones, NombresFueraDeLaCarpetaRechazados) {
    Escribe("../FUERA.ANI", TextoRepresentacion({}));
    // The names climb with either separator, start at a root, carry a drive letter or are empty.
    // Each must give null, as must the 300-character name below.
    for (const char* n : {"../FUERA.ANI", "..\\FUERA.ANI", "\\DATA\\FUERA.ANI", "C:FUERA.ANI", ""}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(gestor.GetRepresentacion(n), nullptr);
    }
    EXPECT_EQ(gestor.GetRepresentacion(std::string(300, 'A').c_str()), nullptr);
}

TEST_F(Representaciones, PrimerSecGanaYSinSecFalla) {
    // The first ANDAR entry uses GIRO, which is animation 3 of the test model, and the second one
    // is ignored. An unknown state name is passed over without failing the file.
    EscribeSecs("A.ANI", {".SEC ANDAR .USAR GIRO", ".SEC ANDAR .USAR CORRER", ".SEC NO_ES_UN_ESTADO"});
    Representacion* a = gestor.GetRepresentacion("A.ANI");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetDefinicion(FindIdAnimacion("ANDAR"))->animacion, 3);
    EXPECT_EQ(a->GetPrimerEstado(), FindIdAnimacion("ANDAR"));
    // State ids end at 864, so 865 is the first one past the table. Both it and -1 give null.
    EXPECT_EQ(a->GetDefinicion(865), nullptr);
    EXPECT_EQ(a->GetDefinicion(-1), nullptr);

    // One entry without .SEC fails the whole file, even after a good entry. C.ANI has no
    // .REPRESENTACIONES list and E.ANI has an empty one, and both are refused too.
    EscribeSecs("B.ANI", {".SEC ANDAR", ".USAR CORRER"});
    EXPECT_EQ(gestor.GetRepresentacion("B.ANI"), nullptr);
    Escribe("C.ANI", "[ .FACTOR_CORPULENCIA 2 ]");
    EXPECT_EQ(gestor.GetRepresentacion("C.ANI"), nullptr);
    Escribe("E.ANI", "[ .REPRESENTACIONES ( ) ]");
    EXPECT_EQ(gestor.GetRepresentacion("E.ANI"), nullptr);
}

TEST_F(Representaciones, NodosPorDefectoYEspeciales) {
    EscribeSecs("SIN.ANI", {});
    EscribeSecs("VACIO.ANI", {}, ".NODOSPORDEFECTO ( )");
    EscribeSecs("DOS.ANI", {}, ".NODOSPORDEFECTO ( \"Bip01 Pelvis\" Nada \"BIP01 HEAD\" ) .NODOPECHO Soplete");
    const Representacion* sin = gestor.GetRepresentacion("SIN.ANI");
    const Representacion* vacio = gestor.GetRepresentacion("VACIO.ANI");
    const Representacion* dos = gestor.GetRepresentacion("DOS.ANI");
    ASSERT_TRUE(sin && vacio && dos);
    // A missing list and an empty list mean opposite things: without the key all 64 node bits are
    // set, with ( ) none is.
    EXPECT_EQ(sin->mascaraDefecto, (MascaraNodos{{0xFFFFFFFFu, 0xFFFFFFFFu}}));
    EXPECT_EQ(vacio->mascaraDefecto, (MascaraNodos{{0, 0}}));
    // Pelvis is node 1 and the head node 2, so the mask is (1 << 1) | (1 << 2) = 0x6. The unknown
    // name Nada adds no bit and does not stop the name after it.
    EXPECT_EQ(dos->mascaraDefecto, (MascaraNodos{{0x6, 0}}));
    EXPECT_EQ(sin->nodoCabeza, 2); // "bip01 head" found without regard to case
    EXPECT_EQ(sin->nodoPecho, 3);
    // .NODOPECHO replaces the default chest node 3 with Soplete, node 4.
    EXPECT_EQ(dos->nodoPecho, 4);
    EXPECT_EQ(sin->nodoBazooka, -1);
    EXPECT_FALSE(sin->HasAspecto(1));
}

TEST_F(Representaciones, Aspectos) {
    // Four elements, of which two leave an aspect: Default and Nieve, which has no geometry, are
    // skipped, while quemado (id 1) and Buzo (id 4) are kept. numColumnas is still 4.
    EscribeSecs("ASP.ANI", {},
                ".ASPECTOS ( [ .NOMBRE Default .GEOMETRIA Quemado ] [ .NOMBRE Nieve ] "
                "[ .NOMBRE quemado .GEOMETRIA Quemado .TRADUCCIONES ( ( Piel Tizne ) ( Ropa Desconocido ) ) ] "
                "[ .NOMBRE Buzo .GEOMETRIA Cuerpo ] )");
    const Representacion* r = gestor.GetRepresentacion("ASP.ANI");
    ASSERT_TRUE(r && r->aspectos);
    const TablaAspectos& t = *r->aspectos;
    EXPECT_EQ(t.numColumnas, 4);
    EXPECT_EQ(t.numMateriales, 3);
    EXPECT_EQ(t.inicioBloque[1], 0); // the skipped elements took no column
    EXPECT_EQ(t.geometria[1], 2);
    // Materials are numbered Piel 0, Ropa 1, Tizne 2. A block holds one replacement per material,
    // so entry 0 becomes 2 (Piel to Tizne).
    EXPECT_EQ(t.traducciones[0], 2);
    EXPECT_EQ(t.traducciones[1], 1); // unknown material: identity kept
    // Buzo gives no .TRADUCCIONES and so has no block, marked by -1. Its geometry 0 is a real
    // index, that of Cuerpo.
    EXPECT_EQ(t.inicioBloque[4], -1);
    EXPECT_EQ(t.geometria[4], 0);
    EXPECT_TRUE(r->HasAspecto(4));
    EXPECT_FALSE(r->HasAspecto(3));
    // Id 0 is never reported as present, even though the list names Default. 51 is one past the
    // last aspect id.
    EXPECT_FALSE(r->HasAspecto(0));
    EXPECT_FALSE(r->HasAspecto(51));
}

TEST_F(Representaciones, FicheroDePresoUsaLaGeometriaDeOficinista) {
    EscribeSecs("PRESOAME.ANI", {}, ".ASPECTOS ( [ .NOMBRE Oficinistaale .GEOMETRIA Cuerpo ] )");
    const Representacion* preso = gestor.GetRepresentacion("PRESOAME.ANI");
    ASSERT_TRUE(preso && preso->aspectos);
    EXPECT_EQ(preso->aspectos->numColumnas, 2);
    // Aspect 11 asks for Cuerpo, geometry 0, but this file name turns it into geometry 3 and adds
    // a column to the single one listed.
    EXPECT_EQ(preso->aspectos->geometria[11], 3);
    // Held names match without regard to case, so without this release the lower-case request
    // would return the first object and the file would not be read again. The pointer preso is not
    // used after this.
    gestor.Libera();
    const Representacion* otro = gestor.GetRepresentacion("presoame.ani"); // case counts
    ASSERT_TRUE(otro && otro->aspectos);
    EXPECT_EQ(otro->aspectos->numColumnas, 1);
    EXPECT_EQ(otro->aspectos->geometria[11], 0);
}

TEST_F(Representaciones, JuntasYParadaDelGrafico) {
    EscribeSecs("J.ANI", {},
                ".JOINTFLAGS ( [ .JOINT \"Bip01 Head\" .FLAGS ( autoorientable OTRA ) ] [ .JOINT Nada ] ) "
                ".MAT_CADENA_IZ Ropa .SIEMPRE_USA_Z_BUFFER 1");
    EscribeSecs("K.ANI", {},
                ".JOINTFLAGS ( [ .FLAGS ( AUTOORIENTABLE ) ] [ .JOINT Bip01 ] ) .MAT_CADENA_IZ Ropa "
                ".SIEMPRE_USA_Z_BUFFER 1");
    const Representacion* j = gestor.GetRepresentacion("J.ANI");
    const Representacion* k = gestor.GetRepresentacion("K.ANI");
    ASSERT_TRUE(j && k);
    ASSERT_EQ(j->juntas.size(), 2u);
    EXPECT_EQ(j->juntas[0].nodo, 2);
    // Flag names are matched without regard to case and OTRA adds no bit. An unknown joint name
    // only leaves -1 in its own element, and the keys after the list are still read.
    EXPECT_EQ(j->juntas[0].flags, 1u);
    EXPECT_EQ(j->juntas[1].nodo, -1);
    EXPECT_EQ(j->matCadenaIzq, 1);
    EXPECT_EQ(j->siempreZBuffer, 1);
    // An element without "JOINT": every later element stays empty and the graphic part stops.
    ASSERT_EQ(k->juntas.size(), 2u);
    // Bip01 is node 0 of the model, so -1 here means the element was not read, not that its node
    // was missing. The representation itself still loads.
    EXPECT_EQ(k->juntas[1].nodo, -1);
    EXPECT_EQ(k->matCadenaIzq, -1);
    EXPECT_EQ(k->siempreZBuffer, 0);
}

TEST(TablaAspectos, Nombres) {
    EXPECT_EQ(GetIdAspecto("OficinistaAle"), 11);
    EXPECT_EQ(GetIdAspecto("PAREDROTA_BM"), 50);
    // An unknown name gives 0, the value HasAspecto refuses, and an id outside 0 to 50 gives a
    // fixed text instead of null.
    EXPECT_EQ(GetIdAspecto("NoExiste"), 0);
    EXPECT_STREQ(GetNombreAspecto(21), "ss");
    EXPECT_STREQ(GetNombreAspecto(51), "Aspecto Indefinido");
    EXPECT_STREQ(GetNombreAspecto(-1), "Aspecto Indefinido");
}

TEST_F(Representaciones, DefinicionPorDefecto) {
    const DefinicionAnimacion* d = Def(".SEC ANDAR");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->flags, 0u);
    EXPECT_EQ(d->animacion, 1);
    // The frame count comes from the model's animation. NADAR has none there, so its definition
    // still exists but with animation -1 and a single frame.
    EXPECT_EQ(d->numFrames, 16);
    EXPECT_EQ(d->radioSoplete, 10);
    // -1 stands for a value the definition did not give, which keeps it apart from an explicit 0.
    EXPECT_EQ(d->sangre, -1);
    EXPECT_EQ(d->aspecto, 0);
    EXPECT_EQ(d->empieza, -1.0f);
    EXPECT_EQ(d->pasoAvancePorValor, -1.0f);
    EXPECT_EQ(d->geometria, -1);
    EXPECT_TRUE(d->marcas.empty() && d->sonidos.empty() && !d->anclajes && !d->transiciones);
    // Both start at 9 to show that a false return leaves the caller's values untouched.
    int32_t a = 9, b = 9;
    EXPECT_FALSE(d->GetFramesRepresentativos(a, b));
    EXPECT_EQ(a, 9);
    d = Def(".SEC NADAR");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->animacion, -1);
    EXPECT_EQ(d->numFrames, 1);
}

TEST_F(Representaciones, CamposDeDefinicion) {
    struct Caso {
        const char* sec;
        int32_t sangre;
        float empieza;
        uint32_t angulo;
        float distancia, altura;
    };
    // Angles take the whole 32-bit range as one turn, so 90 degrees is 1 << 30 and -90 wraps to 3
    // << 30. FIN becomes the frame count, 16 for ANDAR, and stays -1 for NADAR, which has no
    // animation. A .POSRELGEN with two values is a fault, so the valid .POSRELGEN_XYZ after it is
    // not applied. On its own, ( 0 3 1 ) gives 90 degrees, distance 3 and height 1.
    const Caso casos[] = {
        {".SEC ANDAR .BLOOD 1 .BLOOD_UNDERWATER 1", 1, -1.0f, 0, 0, 0},
        {".SEC ANDAR .BLOOD_WATER 1 .EMPIEZA fin", 0, 16.0f, 0, 0, 0},
        {".SEC ANDAR .EMPIEZA 12.5", -1, 12.5f, 0, 0, 0},
        {".SEC NADAR .EMPIEZA FIN", -1, -1.0f, 0, 0, 0},
        {".SEC ANDAR .POSRELGEN ( 90 2 0 )", -1, -1.0f, 1u << 30, 2, 0},
        {".SEC ANDAR .POSRELGEN ( 90 2 ) .POSRELGEN_XYZ ( 0 3 1 )", -1, -1.0f, 0, 0, 0},
        {".SEC ANDAR .POSRELGEN_XYZ ( 0 3 1 )", -1, -1.0f, 1u << 30, 3, 1},
        {".SEC ANDAR .POSRELGEN ( -90 1 0 )", -1, -1.0f, 3u << 30, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sec);
        const DefinicionAnimacion* d = Def(c.sec);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->sangre, c.sangre);
        EXPECT_EQ(d->empieza, c.empieza);
        // The unsigned subtraction wraps and the cast makes it signed, so an angle just below a
        // full turn counts as close to 0. The tolerance of 256 units absorbs rounding in the
        // conversion from degrees.
        EXPECT_NEAR(double(int32_t(d->anguloRel - c.angulo)), 0.0, 256.0);
        EXPECT_FLOAT_EQ(d->distanciaRel, c.distancia);
        EXPECT_FLOAT_EQ(d->alturaRel, c.altura);
    }
}

TEST_F(Representaciones, FlagsMascarasYTexturas) {
    const DefinicionAnimacion* d =
        Def(".SEC ANDAR .CICLICA 1 .HUMOTABACO 1 .ORG ( 1 2 ) .ENCIENDE ( Soplete ) .APAGA ( \"bip01 head\" x ) "
            ".TEXTURAS ( ( Piel Ropa ) ( Piel Nada ) ) .PORTICK ( [ .TICK 3 .ENCIENDE ( Bip01 ) ] [ ] ) "
            ".GEOMETRIA sombra .ASPECTO nieve .ANGGEN 180");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->flags, ANIM_CICLICA | ANIM_HUMOTABACO | ANIM_ORG);
    // The flag for .ORG is set although the two numbers given are not stored, and the keys after
    // it are still read.
    EXPECT_EQ(d->org[0], 0.0f);
    EXPECT_EQ(d->enciende, (MascaraNodos{{1u << 4, 0}}));
    EXPECT_EQ(d->apaga, (MascaraNodos{{1u << 2, 0}}));
    ASSERT_EQ(d->texturas.size(), 2u);
    EXPECT_EQ(d->texturas[0].material, 0);
    EXPECT_EQ(d->texturas[0].reemplazo, 1);
    // An unknown replacement voids the pair: the material is -1 even though Piel is known. The
    // element keeps its place, as the empty tick element below does.
    EXPECT_EQ(d->texturas[1].material, -1);
    ASSERT_EQ(d->porTick.size(), 2u);
    EXPECT_EQ(d->porTick[0].tick, 3);
    EXPECT_EQ(d->porTick[0].enciende, (MascaraNodos{{1, 0}}));
    EXPECT_EQ(d->porTick[1].tick, -1);
    EXPECT_EQ(d->geometria, 1);
    EXPECT_EQ(d->aspecto, 3);
    EXPECT_EQ(d->anguloGen, 1u << 31);
}

TEST_F(Representaciones, SonidoSobreMarca) {
    const DefinicionAnimacion* d =
        Def(".SEC ANDAR .MARCAS_TIEMPO ( [ .NOMBRE Disparo .POS 7 ] [ .NOMBRE Otra .POS 9 ] ) "
            ".SONIDOS ( [ .FLI PIST .MARCA disparo .LOGICO 1 ] [ .FLI AB .MARCA Ninguna .LOGICO 0 .VOL 0.5 ] )");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->sonidos.size(), 2u);
    // The code packs up to four characters with the first in the high byte: PIST gives 0x50495354,
    // and AB is filled with zero bytes to 0x41420000.
    EXPECT_EQ(d->sonidos[0].codigo, 0x50495354u);
    // The mark is found by name without regard to case and its position copied into the sound. A
    // name that matches no mark leaves -1.
    EXPECT_EQ(d->sonidos[0].posMarca, 7);
    EXPECT_EQ(d->sonidos[0].logico, 1);
    EXPECT_FLOAT_EQ(d->sonidos[0].volumen, 0.75f);
    EXPECT_EQ(d->sonidos[1].codigo, 0x41420000u);
    EXPECT_EQ(d->sonidos[1].posMarca, -1);
    EXPECT_FLOAT_EQ(d->sonidos[1].volumen, 0.5f);
    // A null name asks for the first mark, hence 7 and not 9. With no marks the answer is -1.
    EXPECT_EQ(Representacion::GetPosMarca(d, nullptr), 7);
    DefinicionAnimacion vacia;
    EXPECT_EQ(Representacion::GetPosMarca(&vacia, nullptr), -1);
}

TEST_F(Representaciones, AnclajesYFallo) {
    const DefinicionAnimacion* d = Def(".SEC CORRER .ANCLAJES [ .LISTAANCLAJES ( ( 1 0 0 ) ( 0.5 2 1 ) ( 0 0 0 ) ) ] "
                                       ".TRANSICIONES [ .TICKSATODAS 5 .TICKSDETODAS 6 .DENINGUNO 1 ]");
    ASSERT_TRUE(d && d->anclajes && d->transiciones);
    ASSERT_EQ(d->anclajes->anclajes.size(), 3u);
    EXPECT_FLOAT_EQ(d->anclajes->anclajes[0].paso, 0.5f);
    EXPECT_FLOAT_EQ(d->anclajes->anclajes[1].paso, 2.0f);
    // The last anchor has no successor, and its step is -1.
    EXPECT_FLOAT_EQ(d->anclajes->anclajes[2].paso, -1.0f);
    EXPECT_EQ(d->transiciones->ticksATodas, -1); // never read for this state
    EXPECT_EQ(d->transiciones->deNinguno, 1);

    // A list of the wrong length: no anchors, and the transitions' element keys are skipped.
    d = Def(".SEC ANDAR .ANCLAJES [ .LISTAANCLAJES ( ( 1 0 0 ) ) ] "
            ".TRANSICIONES [ .TICKSATODAS 5 .APARTICULARES ( [ .SEC CORRER .TICKS 3 ] ) ]");
    ASSERT_TRUE(d && d->transiciones);
    EXPECT_FALSE(d->anclajes);
    // The bad anchor list comes earlier in the same definition, so this key is skipped as well.
    // The list of particular transitions still gets its element, left at its defaults.
    EXPECT_EQ(d->transiciones->ticksATodas, -1);
    ASSERT_EQ(d->transiciones->particulares.size(), 1u);
    EXPECT_EQ(d->transiciones->particulares[0].estado, -1);

    d = Def(".SEC ANDAR .TRANSICIONES [ .TICKSATODAS 5 .APARTICULARES ( [ .SEC CORRER .TICKS 3 .SINCRONIZADA 1 ] "
            "[ .SEC NADA .TICKS 2 ] [ .SEC ANDAR .TICKS 1 ] ) ] .FRAMES_REPRESENTATIVOS [ .FRAME_FINAL 4 ]");
    ASSERT_TRUE(d && d->transiciones);
    EXPECT_EQ(d->transiciones->ticksATodas, 5);
    ASSERT_EQ(d->transiciones->particulares.size(), 3u);
    EXPECT_EQ(d->transiciones->particulares[0].estado, 29);
    EXPECT_EQ(d->transiciones->particulares[0].sincronizada, 1);
    EXPECT_EQ(d->transiciones->particulares[1].estado, -1);
    // The unknown name before it was a fault: this element's keys are skipped.
    EXPECT_EQ(d->transiciones->particulares[2].estado, -1);
    EXPECT_EQ(d->transiciones->particulares[2].ticks, -1);
    int32_t a = 0, b = 0;
    // The fault inside the transitions does not reach this block, and the final frame alone is
    // enough for a true result.
    EXPECT_TRUE(d->GetFramesRepresentativos(a, b));
    EXPECT_EQ(b, 4);
}

TEST_F(Representaciones, MacroCompartidaYListaPropia) {
    DescripcionRepresentacion d;
    d.figraf = "HUMANO.ABI";
    d.listas.push_back({"CUADRUPEDO", {".SEC ANDAR", ".SEC CORRER .CICLICA 1"}});
    d.listas.push_back({"", {".SEC NADAR"}});
    // PERRO and LOBO get identical text, so what they share and what they do not depends only on
    // whether the list has a name. GATO differs from them just in its model.
    Escribe("PERRO.ANI", TextoRepresentacion(d));
    Escribe("LOBO.ANI", TextoRepresentacion(d));
    d.figraf = "OTRO.ABI";
    Escribe("GATO.ANI", TextoRepresentacion(d));
    Representacion* perro = gestor.GetRepresentacion("PERRO.ANI");
    Representacion* lobo = gestor.GetRepresentacion("LOBO.ANI");
    Representacion* gato = gestor.GetRepresentacion("GATO.ANI");
    ASSERT_TRUE(perro && lobo && gato);
    const int32_t andar = FindIdAnimacion("ANDAR"), nadar = FindIdAnimacion("NADAR");
    EXPECT_EQ(perro->GetDefinicion(andar), lobo->GetDefinicion(andar));
    EXPECT_NE(perro->GetDefinicion(nadar), lobo->GetDefinicion(nadar));
    // Over another model the shared definition keeps the first model's indices.
    EXPECT_EQ(gato->GetDefinicion(andar), perro->GetDefinicion(andar));
    EXPECT_EQ(gato->GetDefinicion(andar)->animacion, 1);
    // Two definitions from the named list, held once for the three files, plus one NADAR for each
    // file's unnamed list: 2 + 3 = 5.
    EXPECT_EQ(g_CacheDefinicionesAnimacion->GetNumDefiniciones(), 5);

    perro->AplicaFlagsAnimacion();
    // CORRER is the cyclic one and is animation 2 of the model. ANDAR, animation 1, is not cyclic
    // and must not be marked at all.
    EXPECT_TRUE(fuente.modelos["HUMANO.ABI"].ciclicas[2]);
    EXPECT_EQ(fuente.modelos["HUMANO.ABI"].ciclicas.count(1), 0u);
}

TEST_F(Representaciones, DemoSeLee) {
    ASSERT_EQ(EscribeRepresentacionesDemo(ficheros.Dir().Ruta()), 0);
    for (const char* f : {"HUMANO.ANI", "CAMION.ANI", "PERRO.ANI", "LOBO.ANI"}) {
        SCOPED_TRACE(f);
        EXPECT_NE(gestor.GetRepresentacion(f), nullptr);
    }
    const Representacion* h = gestor.GetRepresentacion("HUMANO.ANI");
    ASSERT_NE(h, nullptr);
    EXPECT_FLOAT_EQ(h->factorCorpulencia, 1.0f);
    EXPECT_EQ(h->filtro, "SOLDADO");
    // The state's definition is found first and then the mark by its name.
    EXPECT_EQ(h->GetPosMarcaEstado(FindIdAnimacion("DISPARAR_PISTOLA"), "DISPARO"), 7);
    // The moves along a cable and up and down a pole, and the stances on them, have their sequences.
    for (const char* a : {"PASAR_BARRA", "QUIETO_EN_BARRA", "SUBIR_PALO", "BAJAR_PALO", "QUIETO_EN_PALO"}) {
        SCOPED_TRACE(a);
        EXPECT_NE(h->GetDefinicion(FindIdAnimacion(a)), nullptr);
    }
    // The demo files for both animals must also share their definitions, hence the comparison of
    // pointers and not of contents.
    EXPECT_EQ(gestor.GetRepresentacion("PERRO.ANI")->GetDefinicion(FindIdAnimacion("CORRER")),
              gestor.GetRepresentacion("LOBO.ANI")->GetDefinicion(FindIdAnimacion("CORRER")));
}

} // namespace
