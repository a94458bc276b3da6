// The entity's description reader: the smallest description, key defaults and tables, part
// readers, the backpack rules, the floor polygon and failures that release the entity.
#include "comun/MundoPrueba.h"
#include "comun/JuegoInstalado.h"
#include "comun/NodosMsb.h"
#include "comun/SectoresPrueba.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Volumenes/Esfera.h"

#include "Juego/Volumenes/VolumenesDatos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Shared fixture for the load tests. Each test writes a description as text, parses it into a node
// and lets the member entity read it with Load, which returns 0 on success and 1 on failure. The
// entity finds its world through the global g_Mundo, so the fixture swaps in a private world for
// the length of a test and puts the former one back afterwards.
class CargaBicho : public PruebaNodosMsb {
protected:
    JuegoInstalado juego; // the 2D animator's animation
    // The base set-up runs first and its tear-down last, so the node support it provides outlives
    // everything the fixture does with it.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The position in this list is the scenario number the tests expect: PUERTO is 0 and FARO
        // is 1.
        mundo.nombresEscenarios = {"PUERTO", "FARO"};
    }
    // The order matters. The entity is released while g_Mundo still points at this world, then the
    // queued list changes are applied, and only after that are the sector table and the global
    // pointer taken away.
    void TearDown() override {
        b.ReleaseSiCargado();
        mundo.AplicaColas();
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // An entity named S1 in PUERTO at (1, 2, 3), plus the given keys.
    int Carga(const std::string& claves) {
        // The scenario is written "Puerto" although the world knows it as "PUERTO"; the tests that
        // then expect scenario 0 show that this lookup ignores case. The extra keys go inside the
        // outer brackets, after the two required ones.
        std::string t = "[ .TOKEN S1 .POS [ .ESC Puerto .XYZ ( 1 2 3 ) ] " + claves + " ]";
        NodoMsb* n = Nodo(t.c_str());
        // A text that does not parse gives -1, which differs from both results of Load, so a
        // typing mistake in a test is not taken for a refused description.
        if (!n) return -1;
        return b.Load(n);
    }

    // Declared before the entity, so the world is destroyed after it.
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho b;
};

} // namespace

// TOKEN and POS are the only keys given, so the other values checked here are defaults. The
// counters and the reference exist after any successful load, while the selection zone, animator,
// contents and grid stay null until a key asks for them.
TEST_F(CargaBicho, TokenYPosBastan) {
    ASSERT_EQ(Carga(""), 0);
    EXPECT_EQ(b.cargado, 1);
    EXPECT_STREQ(b.GetNombreToken(), "S1");
    EXPECT_EQ(b.escenario, 0);
    EXPECT_EQ(b.pos[1], 2.0f);
    EXPECT_EQ(b.pos[2], 3.0f); // no sectors: nothing to stand on
    EXPECT_EQ(b.bando, BANDO_NEUTRAL);
    EXPECT_EQ(b.bandoOriginal, BANDO_NEUTRAL);
    ASSERT_NE(b.contadores, nullptr);
    EXPECT_EQ(b.contadores->dueno, &b);
    EXPECT_NE(b.referencia, nullptr);
    EXPECT_EQ(b.zonaSeleccion, nullptr);
    EXPECT_EQ(b.animador, nullptr);
    EXPECT_EQ(b.radioManejo, 5.0f);
    EXPECT_EQ(b.tipoColision, 6u);
    EXPECT_EQ(b.contenido, nullptr);
    EXPECT_EQ(b.cuadricula, nullptr);
}

// Each broken description must return 1, name the key at fault on stderr and leave the entity
// unloaded, with its counters, reference and compartment gone. The same entity is reused for every
// case, so a failed load must also leave it fit to be loaded again.
TEST_F(CargaBicho, SinTokenOSinPosFallaNombrandoLaClave) {
    struct Caso {
        const char* texto;
        const char* clave;
    };
    // The first four cases lack a required key or half of POS. The others have a valid TOKEN and
    // POS, so the failure can only come from the optional key that follows.
    const Caso casos[] = {
        {"[ .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] ]", "TOKEN"},
        {"[ .TOKEN S2 ]", "POS"},
        {"[ .TOKEN S2 .POS [ .XYZ ( 1 2 3 ) ] ]", "POS"},
        {"[ .TOKEN S2 .POS [ .ESC PUERTO ] ]", "POS"},
        {"[ .TOKEN S2 .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] .ANIMADOR ( NoExiste [ ] ) ]", "ANIMADOR"},
        {"[ .TOKEN S2 .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] .VOLCOLISION ( ) ]", "VOLCOLISION"},
        {"[ .TOKEN S2 .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] .ACCIONES ( ( ) ) ]", "ACCIONES"},
        {"[ .TOKEN S2 .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] .HABITACULO [ .TIPO CAMION ] ]", "HABITACULO"},
        // Handling points: no kind, an unknown one, no points, a missing required key.
        {"[ .TOKEN S2 .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] .PUNTOMANEJO [ ] ]", "PUNTOMANEJO"},
        {"[ .TOKEN S2 .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] .PUNTOMANEJO [ .TIPO solido_simple ] ]", "PUNTOMANEJO"},
        {"[ .TOKEN S2 .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] .PUNTOMANEJO [ .TIPO ZODIAC .PUNTOS ( ) ] ]", "PUNTOMANEJO"},
        {"[ .TOKEN S2 .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] .PUNTOMANEJO [ .TIPO ASCENSOR .POS_ABAJO ( 0 0 0 ) ] ]",
         "PUNTOMANEJO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        NodoMsb* n = Nodo(c.texto);
        ASSERT_NE(n, nullptr);
        // The capture surrounds the load alone. It has to be ended by GetCapturedStderr before the
        // next pass starts another one.
        testing::internal::CaptureStderr();
        EXPECT_EQ(b.Load(n), 1);
        std::string mensaje = testing::internal::GetCapturedStderr();
        EXPECT_NE(mensaje.find(c.clave), std::string::npos) << mensaje;
        EXPECT_NE(mensaje.find(b.GetNombreToken()), std::string::npos) << mensaje;
        EXPECT_EQ(b.cargado, 0);
        EXPECT_EQ(b.contadores, nullptr);
        EXPECT_EQ(b.referencia, nullptr);
        EXPECT_EQ(b.habitaculo, nullptr);
    }
}

// A behaviour's action list naming a class its registry lacks fails the entity: the behaviour's line
// names the entity and the class, the entity's line the key.
TEST_F(CargaBicho, AccionDesconocidaNombraAlPersonajeYLaClase) {
    struct Caso {
        const char* compor;
        const char* linea;
    };
    // The second case has a good ACCIONES list and a bad ACCIONES2, so both lists must be checked.
    // The third uses another behaviour class, whose message speaks of a scripted step instead of a
    // user action.
    const Caso casos[] = {
        {"ComporUsuario [ .ACCIONES ( ( AUGoTo [ ] ) ( AUVolar [ ] ) ) ]",
         "kstv2: player unit \"S3\": unknown user action \"AUVolar\"\n"},
        {"ComporUsuario [ .ACCIONES ( ( AUGoTo [ ] ) ) .ACCIONES2 ( ( AUNadarMucho [ ] ) ) ]",
         "kstv2: player unit \"S3\": unknown user action \"AUNadarMucho\"\n"},
        {"ComporAliadoScript [ .ACCIONES ( ( ASVolar [ ] ) ) ]",
         "kstv2: crowd person \"S3\": unknown scripted step \"ASVolar\"\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.compor);
        const std::string t =
            std::string("[ .TOKEN S3 .POS [ .ESC PUERTO .XYZ ( 1 2 3 ) ] .COMPORTAMIENTO ( ") + c.compor + " ) ]";
        NodoMsb* n = Nodo(t.c_str());
        ASSERT_NE(n, nullptr);
        testing::internal::CaptureStderr();
        EXPECT_EQ(b.Load(n), 1);
        const std::string mensaje = testing::internal::GetCapturedStderr();
        // Two separate searches are needed because the load writes two lines: the behaviour's own
        // and then the entity's. The newline in each expected text makes sure the line ends there.
        EXPECT_NE(mensaje.find(c.linea), std::string::npos) << mensaje;
        EXPECT_NE(mensaje.find("kstv2: entity \"S3\": bad value for key COMPORTAMIENTO\n"), std::string::npos)
            << mensaje;
        EXPECT_EQ(b.cargado, 0);
        EXPECT_EQ(b.GetComportamiento(), nullptr);
    }
}

// A key an item or a piece of scenery cannot take fails its load: the first line names the entity,
// the key and its value, the entity's line the key it failed under; the ends of a range load.
TEST_F(CargaBicho, UnaClaveFueraDeRangoNoCarga) {
    // Builds a lamp behaviour with two nodes, numbered 1 and 2, and one edge from node 1 to the
    // given node. With "2" the edge joins existing nodes and loads; with "9" it points at nothing
    // and the load is refused.
    const auto foco = [](const char* nodo1) {
        return std::string(".COMPORTAMIENTO ( ComporBombillaMovil [ .VELOCIDAD 2 .VELOCIDADZ 1 .NUM_TICKS_FRENADA 5 "
                           ".KEYS [ .ESCENARIO PUERTO .NODOS ( [ .POS ( 0 0 0 ) .ID 1 ] [ .POS ( 50 0 0 ) .ID 2 ] ) "
                           ".ARISTAS ( [ .ID 7 .NODO0 1 .NODO1 ") +
               nodo1 + " ] ) ] ] )";
    };
    struct Caso {
        std::string claves;
        const char* linea; // null: it loads
        const char* clave;
    };
    // Values just past a limit are paired with values on it. For the grid size 65 and -1 fail
    // while 0 and 64 load; for the colour 256 and -1 fail while 0 and 255 load.
    const Caso casos[] = {
        {".BICHOENCUAD [ .DIMBICHOX 65 .DIMBICHOY 1 ]", "kstv2: entity \"S1\": DIMBICHOX 65 is outside 0..64\n",
         "BICHOENCUAD"},
        {".BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY -1 ]", "kstv2: entity \"S1\": DIMBICHOY -1 is outside 0..64\n",
         "BICHOENCUAD"},
        {".BICHOENCUAD [ .DIMBICHOX 0 .DIMBICHOY 64 ]", nullptr, nullptr},
        {".COLOR_FLASHEABLE ( 0 256 255 )", "kstv2: entity \"S1\": COLOR_FLASHEABLE 256 is outside 0..255\n",
         "COLOR_FLASHEABLE"},
        {".COLOR_FLASHEABLE ( -1 0 0 )", "kstv2: entity \"S1\": COLOR_FLASHEABLE -1 is outside 0..255\n",
         "COLOR_FLASHEABLE"},
        {".COLOR_FLASHEABLE ( 0 128 255 )", nullptr, nullptr},
        {".COMPORTAMIENTO ( ComporVallaElectrificable [ .ESC 7 ] )",
         "kstv2: behaviour of \"S1\": ESC 7 names no sector\n", "COMPORTAMIENTO"},
        {".COMPORTAMIENTO ( ComporAlambrada [ .ESC -1 .POSA ( 0 0 0 ) .POSB ( 10 0 0 ) ] )",
         "kstv2: behaviour of \"S1\": ESC -1 names no sector\n", "COMPORTAMIENTO"},
        {foco("9"), "kstv2: behaviour of \"S1\": NODO1 9 names no node\n", "COMPORTAMIENTO"},
        {foco("2"), nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.claves);
        // Some cases load and leave the entity full. It is released before the capture starts, so
        // the text examined holds only what this load wrote.
        b.ReleaseSiCargado();
        testing::internal::CaptureStderr();
        const int r = Carga(c.claves);
        const std::string mensaje = testing::internal::GetCapturedStderr();
        // A case that loads has null for both texts, so the loop must go on to the next case
        // before they reach the string searches below.
        if (!c.linea) {
            EXPECT_EQ(r, 0) << mensaje;
            continue;
        }
        EXPECT_EQ(r, 1);
        EXPECT_EQ(b.cargado, 0);
        EXPECT_NE(mensaje.find(c.linea), std::string::npos) << mensaje;
        EXPECT_NE(mensaje.find(std::string("kstv2: entity \"S1\": bad value for key ") + c.clave + "\n"),
                  std::string::npos)
            << mensaje;
    }
    // Taken at its ends, the grid size is kept as read.
    b.ReleaseSiCargado();
    ASSERT_EQ(Carga(".BICHOENCUAD [ .DIMBICHOX 64 .DIMBICHOY 0 ]"), 0);
    ASSERT_NE(b.GetDimCuad(), nullptr);
    EXPECT_EQ(b.GetDimCuad()->dimX, 64);
    EXPECT_EQ(b.GetDimCuad()->dimY, 0);
}

// An unknown scenario name is not a load error: the entity loads with -1. The first load sets 0,
// which proves that the second one really writes -1 over it and does not just leave an old value.
TEST_F(CargaBicho, EscenarioDesconocidoEsMenosUno) {
    ASSERT_EQ(Carga(""), 0);
    EXPECT_EQ(b.escenario, 0);
    NodoMsb* n = Nodo("[ .TOKEN S1 .POS [ .ESC OTRO .XYZ ( 1 2 3 ) ] ]");
    ASSERT_EQ(b.Load(n), 0);
    EXPECT_EQ(b.escenario, -1);
}

// An empty list still creates a zone, with default sizes, whereas leaving the key out gives none.
TEST_F(CargaBicho, ZonaSeleccionVaciaEsCilindroDiezPorCincuenta) {
    ASSERT_EQ(Carga(".ZONASELECCION ( )"), 0);
    ASSERT_NE(b.zonaSeleccion, nullptr);
    EXPECT_STREQ(RegistroVolumenes::GetNombreDe(b.zonaSeleccion), "Cilindro");
    const auto* c = static_cast<const Cilindro*>(b.zonaSeleccion);
    EXPECT_EQ(c->radioCilindro, 10.0f);
    EXPECT_EQ(c->altura, 50.0f);
    // The enclosing radius agrees with half the height and the cylinder's radius taken together:
    // sqrt(10 * 10 + 25 * 25) is about 26.9, kept as the whole number 26.
    EXPECT_EQ(c->radio, 26);
    // An unknown class is no error and leaves no zone.
    ASSERT_EQ(Carga(".ZONASELECCION ( Nada [ ] )"), 0);
    // The zone from the previous load must be gone as well, so loading over a loaded entity does
    // not keep its old parts.
    EXPECT_EQ(b.zonaSeleccion, nullptr);
}

// The names are compared with their case. "ATRAVESABLE" gives 7, but the same word in small
// letters counts as an unknown name and gives 5, which differs again from the 6 used when the key
// is absent.
TEST_F(CargaBicho, TiposDeColisionExactos) {
    struct Caso {
        const char* clave;
        uint32_t tipo;
    };
    const Caso casos[] = {
        {".TIPOCOLISION ATRAVESABLE", 7}, {".TIPOCOLISION atravesable", 5}, {".TIPOCOLISION CONSTRUCCION", 0},
        {".TIPOCOLISION VEHICULO", 3},    {".TIPOCOLISION PEATON", 4},      {"", 6},
    };
    // The entity is not released between cases. The last one has no key and follows PEATON, which
    // set 4, so getting 6 shows that each load starts again from the defaults.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        ASSERT_EQ(Carga(c.clave), 0);
        EXPECT_EQ(b.tipoColision, c.tipo);
    }
}

// Each key looks its word up in a table of its own. The driving, dot colour and trace names are
// accepted here in small or mixed letters, but the side is not: "ALEMAN" is found, and "aleman"
// falls back to neutral without failing the load.
TEST_F(CargaBicho, TablasDeNombres) {
    ASSERT_EQ(Carga(".PUEDE_CONDUCIR ( willis CAMION Monta NAVE ) .COLORPUNTOLIBRETA dependebando"
                    " .TIPOTRAZA aliadochusma .BANDO ALEMAN"),
              0);
    // The names in the list add up to one mask. The four given here end up as bits 0, 3 and 31.
    EXPECT_EQ(b.permisosConduccion, 0x80000009u);
    EXPECT_EQ(b.colorPunto, 8u);
    EXPECT_EQ(b.tipoTraza, 5);
    EXPECT_EQ(b.bando, BANDO_ALEMAN);
    // Words missing from the tables give 0 for the dot colour and the trace. The earlier 8 and 5
    // must not survive the reload.
    ASSERT_EQ(Carga(".COLORPUNTOLIBRETA ROSA .TIPOTRAZA X .BANDO aleman"), 0);
    EXPECT_EQ(b.colorPunto, 0u);
    EXPECT_EQ(b.tipoTraza, 0);
    EXPECT_EQ(b.bando, BANDO_NEUTRAL);
}

// Two values are ignored without an error: the colour stays undefined and its first component
// stays 0 instead of taking the 10. All three are needed before any is stored.
TEST_F(CargaBicho, ColorFlasheableSoloConTresValores) {
    ASSERT_EQ(Carga(".COLOR_FLASHEABLE ( 10 20 )"), 0);
    EXPECT_EQ(b.colorFlashDefinido, 0);
    EXPECT_EQ(b.colorFlash[0], 0);
    ASSERT_EQ(Carga(".COLOR_FLASHEABLE ( 10 20 30 ) .NUNCA_FLASHEABLE 1"), 0);
    EXPECT_EQ(b.colorFlashDefinido, 1);
    EXPECT_EQ(b.colorFlash[2], 30);
    EXPECT_EQ(b.flagsFlash, 0x100u);
}

TEST_F(CargaBicho, ValoresSimples) {
    ASSERT_EQ(Carga(".ANGULO 90 .RADIOEXTRAMANEJO 7 .BICHO_ES_FANTASMA 1 .VIDA 40 .HTIP ABCDE .PESOENGRAMOS 250"
                    " .TRANSFERIBLEACHUSMA 1 .VELOCIDADES_PREFIJADAS 1 .NO_RECIBE_IMPACTOS_DE_BALA 1 .JPG foto.jpg"),
              0);
    // Angles are stored as a fraction of a full turn of 2^32, so 90 degrees is a quarter of it,
    // 0x40000000.
    EXPECT_EQ(b.angulo, 0x40000000u);
    EXPECT_EQ(b.radioManejo, 7.0f);
    EXPECT_EQ(b.fantasma, 1);
    EXPECT_EQ(b.vida, 40);
    // VIDA sets both the current and the maximum life.
    EXPECT_EQ(b.vidaMaxima, 40);
    // The help code packs the first four letters with the first one in the highest byte: A, B, C,
    // D are 0x41, 0x42, 0x43, 0x44. The fifth letter, E, is dropped.
    EXPECT_EQ(b.codigoAyuda, 0x41424344u);
    EXPECT_EQ(b.pesoGramos, 250);
    EXPECT_EQ(b.transferibleAChusma, 1);
    EXPECT_EQ(b.transferibleAAleman, 0);
    // The mask covers two separate bits, 0x10000000 and 0x40000000, and both must be set.
    // Comparing with the mask itself, not with zero, is what checks that neither is missing.
    EXPECT_EQ(b.flagsEstado & 0x50000000u, 0x50000000u);
    ASSERT_NE(b.imagenEspecial, nullptr);
    EXPECT_STREQ(b.imagenEspecial, "foto.jpg");
}

// Walks through the ways to get contents and a grid. SINMOCHILA overrides CONTENEDOR, CONTENEDOR
// alone gives contents with no grid, and a grid key brings the contents along even without
// CONTENEDOR.
TEST_F(CargaBicho, MochilaSegunClaves) {
    ASSERT_EQ(Carga(".CONTENEDOR 1 .SINMOCHILA 1"), 0);
    EXPECT_EQ(b.contenido, nullptr);
    ASSERT_EQ(Carga(".CONTENEDOR 1"), 0);
    EXPECT_NE(b.contenido, nullptr);
    EXPECT_EQ(b.cuadricula, nullptr);
    ASSERT_EQ(Carga(".MICUADRICULA [ .DIMCUADX 3 .DIMCUADY 2 ]"), 0);
    ASSERT_NE(b.cuadricula, nullptr);
    EXPECT_NE(b.contenido, nullptr);
    EXPECT_EQ(b.cuadricula->ancho, 3);
    // The graphic depends on where the grid comes from: 5 for one described by MICUADRICULA, 4 for
    // one made through the weapon key below.
    EXPECT_EQ(b.cuadricula->grafico, 5);
    ASSERT_EQ(Carga(".CREA_CUADRICULA_A_PARTIR_DEL_ARMA 1 .ANIM_CREAR_CUADRICULA alibazokero.ANI"), 0);
    ASSERT_NE(b.cuadricula, nullptr);
    EXPECT_EQ(b.cuadricula->grafico, 4);
    EXPECT_EQ(b.cuadricula->alto, 6);
    // A grid of no size fails the load.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Carga(".MICUADRICULA [ .DIMCUADX 0 ]"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("MICUADRICULA"), std::string::npos);
}

// The token and side are enough to give this entity a grid and contents, with no key asking for
// them. Its help code also replaces the one in the description: "ZZZZ" would be 0x5A5A5A5A, and
// the test demands some other nonzero value.
TEST_F(CargaBicho, ComandoAliadoTomaSuCuadriculaYSuAyuda) {
    NodoMsb* n = Nodo("[ .TOKEN COMANDO .POS [ .ESC PUERTO .XYZ ( 0 0 0 ) ] .BANDO ALIADO .HTIP ZZZZ ]");
    ASSERT_EQ(b.Load(n), 0);
    EXPECT_NE(b.cuadricula, nullptr);
    EXPECT_NE(b.contenido, nullptr);
    EXPECT_NE(b.codigoAyuda, 0x5A5A5A5Au);
    EXPECT_NE(b.codigoAyuda, 0u);
}

// An icon name that is not in the table gives icon 112 and still counts as chosen, so
// iconoPorCompor stays 0. With no GFX at all the flag becomes 1.
TEST_F(CargaBicho, BichoEnCuadYAlternativas) {
    ASSERT_EQ(Carga(".BICHOENCUAD [ .DIMBICHOX 2 .DIMBICHOY 1 .GFX NoEsIcono ]"), 0);
    ASSERT_NE(b.dimCuad, nullptr);
    EXPECT_EQ(b.dimCuad->dimX, 2);
    EXPECT_EQ(b.dimCuad->icono, 112);
    EXPECT_EQ(b.iconoPorCompor, 0);
    ASSERT_EQ(Carga(".BICHOENCUAD [ ]"), 0);
    EXPECT_EQ(b.iconoPorCompor, 1);
    // The two searches run in opposite directions over the same kind of pairs: the first goes from
    // a plain name to its "F" variant, the second from the variant back. A name from the wrong
    // side, or one with no pair, gives null. Letter case in the argument does not matter.
    EXPECT_STREQ(FindAnimacionAlternativa("gurkaherido.ani"), "GurkaHeridoF.ani");
    EXPECT_EQ(FindAnimacionAlternativa("Ali1.ani"), nullptr);
    EXPECT_STREQ(FindAnimacionDeAlternativa("GurkaF.ani"), "Gurka.ani");
    EXPECT_EQ(FindAnimacionDeAlternativa("Gurka.ani"), nullptr);
}

TEST_F(CargaBicho, AnimacionDosDAusenteSeNombraUnaVez) {
    struct Caso {
        const char* ani;
        bool nombrada;
    };
    // A missing file is named with its path; one that is there but unusable here (no VOL) is not.
    const Caso casos[] = {{".ANI NOEXISTE.AN2 .VOL ( Cilindro [ .RADIO 12 .ALTURA 10 ] )", true},
                          {".ANI DESTELLO.MSB", false}};
    // Both cases must fail under ANIMADOR and leave no 2D animator. They differ only in whether
    // the missing file is reported, so the checks compare a found or not found result with the
    // flag of the case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ani);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Carga(std::string(".ANIMADOR ( Animador2d [ ") + c.ani + " ] )"), 1);
        const std::string m = testing::internal::GetCapturedStderr();
        const std::string ruta = "(DATA\\ANIMS\\NOEXISTE.AN2)";
        const size_t donde = m.find(ruta);
        EXPECT_EQ(donde != std::string::npos, c.nombrada) << m;
        if (donde != std::string::npos) {
            // Searching again from one character past the first hit shows that the path is written
            // once, not repeated by a second attempt.
            EXPECT_EQ(m.find(ruta, donde + 1), std::string::npos) << m;
        }
        EXPECT_EQ(m.find("is missing") != std::string::npos, c.nombrada) << m;
        EXPECT_NE(m.find("ANIMADOR"), std::string::npos) << m;
        EXPECT_EQ(b.animador2d, nullptr);
        b.ReleaseSiCargado();
    }
}

// Loads many parts in one description and checks that each is attached and, where it has an owner,
// points back at this entity. The 2D animation is the same DESTELLO.MSB that fails without a
// volume; here it has one and loads.
TEST_F(CargaBicho, PartesYCamionConHabitaculo) {
    ASSERT_EQ(Carga(".OIDO Oido .OLFATO ( Olfato ) .REMOLQUE 1 .GEL [ .ESTADO 3 ] .DUMMY [ ]"
                    " .HABITACULO [ .TIPO CAMION .DATOS ( [ .FLAGS ( COND ) ] [ ] [ ] ) ]"
                    " .ANIMADOR ( Animador2d [ .ANI DESTELLO.MSB .VOL ( Cilindro [ .RADIO 12 .ALTURA 10 ] ) ] ) "
                    ".PUNTOMANEJO [ .TIPO ZODIAC .PUNTOS ( [ .POS ( 1 2 3 ) ] ) ]"),
              0);
    ASSERT_NE(b.oido, nullptr);
    EXPECT_TRUE(b.oido->IsActivo());
    EXPECT_EQ(b.oido->GetBicho(), &b);
    ASSERT_NE(b.olfato, nullptr);
    EXPECT_EQ(b.olfato->alcance, 50.0f);
    EXPECT_NE(b.remolque, nullptr);
    ASSERT_NE(b.estadoLogico, nullptr);
    EXPECT_EQ(b.estadoLogico->actual, 0); // the GEL node's contents are not read
    EXPECT_EQ(b.estadoLogico->dueno, &b);
    ASSERT_NE(b.dummy, nullptr);
    EXPECT_EQ(mundo.FindDummyDeBicho(&b), b.dummy);
    ASSERT_NE(b.habitaculo, nullptr);
    // One seat for each element of DATOS, counting the two empty ones.
    EXPECT_EQ(b.habitaculo->numPlazas, 3u);
    EXPECT_NE(b.animador2d, nullptr);
    // The record of handling points has as many entries as PUNTOS, here one.
    ASSERT_NE(b.aproximacion, nullptr);
    EXPECT_EQ(b.aproximacion->puntos.size(), 1u);
}

TEST_F(CargaBicho, SueloPlanoYPoligonoCercano) {
    TablaSectores tabla;
    ASSERT_EQ(InstalaSectoresPrueba(tabla, {{2, 0, 4}}), 0);
    mundo.tablaSectores = &tabla;
    PoligonoSuelo* p0 = tabla.GetSector(0)->GetPoligonoGlobal(0);
    // The test marks both polygons as walkable, so that either can be picked as ground.
    for (int i = 0; i < 2; i++)
        tabla.GetSector(0)->GetPoligonoGlobal(uint32_t(i))->flags |= PoligonoSuelo::kTransitable;
    p0->flags |= PoligonoSuelo::kPlano;
    // The slope term is made nonzero on purpose. If it took part in the height, the result at x =
    // 1 would not be exactly 12.
    p0->a = 5, p0->c = 12;
    // Flat polygon: its height, whatever the slope says.
    ASSERT_EQ(Carga(""), 0);
    EXPECT_EQ(b.poligono, p0);
    EXPECT_EQ(b.pos[2], 12.0f);
    EXPECT_TRUE(b.flagsEstado & 0x4000);
    // Floating keeps z; outside every polygon the nearest is taken and x, y stay.
    NodoMsb* n = Nodo("[ .TOKEN S1 .POS [ .ESC PUERTO .XYZ ( 60 2 3 ) ] .FLOTANDO 1 ]");
    ASSERT_EQ(b.Load(n), 0);
    EXPECT_EQ(b.poligono, tabla.GetSector(0)->GetPoligonoGlobal(1));
    EXPECT_EQ(b.pos[0], 60.0f);
    EXPECT_EQ(b.pos[2], 3.0f);
    // The sector table is a local of this test and is destroyed before TearDown runs. The entity
    // points at one of its polygons, so it has to let go here, while the table still exists.
    b.ReleaseSiCargado();
}

// The model's position and scenario are copied before the token is checked, so they are in place
// even though the first load fails. With a model, POS may be left out: TOKEN alone is enough for
// the second load.
TEST_F(CargaBicho, ModeloDaPosicionAunqueFalteToken) {
    Bicho modelo("M");
    modelo.pos[0] = 7, modelo.escenario = 1;
    NodoMsb* n = Nodo("[ .VIDA 3 ]");
    testing::internal::CaptureStderr();
    EXPECT_EQ(b.Load(n, &modelo), 1);
    // The text is thrown away; the call is there to end the capture.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(b.pos[0], 7.0f);
    EXPECT_EQ(b.escenario, 1);
    n = Nodo("[ .TOKEN HIJO ]");
    ASSERT_EQ(b.Load(n, &modelo), 0);
    EXPECT_EQ(b.pos[0], 7.0f);
    EXPECT_TRUE(b.flagsEstado & 0x4000);
}

TEST_F(CargaBicho, UnBichoAnidadoQueNoEntraHaceFallarAlContenedor) {
    // The holder fails with its BICHOS, and what it took in before the failure leaves the world
    // with it: nothing is left held by an entity that is not there.
    struct Caso {
        const char* descripcion;
        const char* claves;
        const char* clave;
    } casos[] = {
        {"no contents and no compartment", ".BICHOS ( [ .TOKEN HIJO1 ] )", "BICHOS"},
        {"an entry that cannot be read stops the rest",
         ".CONTENEDOR 1 .BICHOS ( [ .TOKEN HIJO1 ] [ .VIDA 1 ] [ .TOKEN HIJO2 ] )", "BICHOS"},
        {"a nested holder that fails",
         ".CONTENEDOR 1 .BICHOS ( [ .TOKEN HIJO1 .CONTENEDOR 1 .BICHOS ( [ .VIDA 1 ] ) ] )", "BICHOS"},
        {"the holder fails after its list",
         ".CONTENEDOR 1 .BICHOS ( [ .TOKEN HIJO1 ] [ .TOKEN HIJO2 ] ) .COMPORTAMIENTO ( ComporMina [ ] )",
         "COMPORTAMIENTO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Carga(c.claves), 1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.clave), std::string::npos);
        // Removals from the world's lists wait in queues. Without this step the searches could
        // still see the state before the failure.
        mundo.AplicaColas();
        EXPECT_EQ(mundo.FindBicho("HIJO1"), nullptr);
        EXPECT_EQ(mundo.FindBicho("HIJO2"), nullptr);
        EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 0);
    }
}

TEST_F(CargaBicho, LosBichosAnidadosGuardanSusListasParaCuandoSalen) {
    // A carried entity is out of the world's lists while held and back in those it was given once
    // put down.
    ASSERT_EQ(Carga(".CONTENEDOR 1 .BICHOS ( [ .TOKEN LLAVE .LISTAS ( SELE VISI ) ] )"), 0);
    // Entities created by the load enter the world through its queues, so they are applied before
    // any search by name.
    mundo.AplicaColas();
    Bicho* llave = mundo.FindBicho("LLAVE");
    ASSERT_NE(llave, nullptr);
    EXPECT_EQ(llave->listasMundo, 0);
    ASSERT_NE(b.contenido, nullptr);
    const EntradaContenido* e = b.contenido->FindEntrada(llave);
    ASSERT_NE(e, nullptr);
    // While the key is held, its own list mask is 0 and the one it was given is kept in the
    // holder's entry for it.
    EXPECT_EQ(e->listas, LISTA_SELE | LISTA_VISI);
    b.contenido->RemoveToMundo(llave);
    // The mask is back as soon as the entity is put down, but membership of the lists waits for
    // the queues. The count of exactly 1 afterwards also rules out a double entry.
    EXPECT_EQ(llave->listasMundo, LISTA_SELE | LISTA_VISI);
    mundo.AplicaColas();
    EXPECT_EQ(mundo.categorias[0].CuentaMiembro(llave), 1);
    // The holder is a member of the fixture and not made by the load, so it is released by hand
    // before the world clears its entities.
    b.ReleaseSiCargado();
    mundo.BorraBichos();
}

TEST_F(CargaBicho, BichosAnidadosDeUnContenedorVanASuContenido) {
    // With a backpack size into the backpack, without one into the plain contents; both hidden and
    // held, out of the world's lists.
    ASSERT_EQ(Carga(".CONTENEDOR 1 .BICHOS ( [ .TOKEN NAVAJA .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 2 ] ]\n"
                    "  [ .TOKEN LLAVE ] )"),
              0);
    mundo.AplicaColas();
    for (const char* nombre : {"NAVAJA", "LLAVE"}) {
        SCOPED_TRACE(nombre);
        Bicho* h = mundo.FindBicho(nombre);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->contenedor, &b);
        ASSERT_NE(b.contenido, nullptr);
        EXPECT_NE(b.contenido->FindEntrada(h), nullptr);
        EXPECT_FALSE(h->visible);
    }
    b.ReleaseSiCargado();
    mundo.BorraBichos();
}

TEST_F(CargaBicho, BichosAnidadosDeUnHabitaculoSeSientanAlActivarse) {
    // A holder with a compartment (and contents) seats its nested character, which keeps its own
    // lists; one without a compartment user record stays outside.
    ASSERT_EQ(
        Carga(".CONTENEDOR 1 .HABITACULO [ .TIPO CAMION .PERMITE_ALEMANES 1 .DATOS ( [ .FLAGS ( COND ) ] [ ] [ ] ) ]"
              " .BICHOS ( [ .TOKEN COPILOTO .LISTAS ( VISI EJEC ) .BANDO ALEMAN .PUEDE_CONDUCIR ( CAMION )"
              " .USAHAB [ ] ] [ .TOKEN BULTO ] )"),
        0);
    mundo.AplicaColas();
    Bicho* h = mundo.FindBicho("COPILOTO");
    ASSERT_NE(h, nullptr);
    // Unlike an entity put into the contents, the passenger keeps its own lists both before and
    // after being seated.
    EXPECT_EQ(h->listasMundo, LISTA_VISI | LISTA_EJEC);
    EXPECT_EQ(h->dentroDe, nullptr) << "seated on activation, not while loading";
    ASSERT_NE(h->interaccion, nullptr);
    // Loading only leaves the request to be seated in the interaction record; Activa carries it
    // out, and then both sides must agree: the passenger knows its vehicle and the compartment
    // lists its occupant.
    h->Activa();
    EXPECT_EQ(h->dentroDe, &b);
    EXPECT_NE(b.habitaculo->FindOcupante(h), nullptr);
    Bicho* bulto = mundo.FindBicho("BULTO");
    ASSERT_NE(bulto, nullptr);
    EXPECT_EQ(bulto->contenedor, nullptr);
    EXPECT_EQ(bulto->dentroDe, nullptr);
    b.ReleaseSiCargado();
    mundo.BorraBichos();
}

// The exception depends on the token, which is why this description is written out in full: Carga
// names its entity S1, and the same key under that name must fail.
TEST_F(CargaBicho, PuertaFijaTomaSusParametrosDelTextoFijo) {
    // Without a parameters element any other entity fails; this one takes the fixed outline.
    NodoMsb* n = Nodo("[ .TOKEN pus_hld14_8 .POS [ .ESC PUERTO .XYZ ( 0 0 0 ) ] .ZONASELECCION ( Puertas ) ]");
    ASSERT_EQ(b.Load(n), 0);
    ASSERT_NE(b.zonaSeleccion, nullptr);
    EXPECT_STREQ(RegistroVolumenes::GetNombreDe(b.zonaSeleccion), "Puertas");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Carga(".ZONASELECCION ( Puertas )"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ZONASELECCION"), std::string::npos);
}
