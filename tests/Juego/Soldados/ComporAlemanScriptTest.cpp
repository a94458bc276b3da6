// The enemy soldier's description, his components, attachment and the frame of his tick.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks an enemy soldier's behaviour object from the reading of his description to the frame of
// his tick. The fixture turns a text into a node and loads it, and the tests then read the
// soldier's fields directly. Those that need an entity attach a local Bicho, drive the soldier
// through PostInit, Update or his timers, and detach him before the entity goes out of scope.
// Tables of cases load the same soldier repeatedly, so they also rely on a load clearing what the
// one before it left. Difficulty and parameters are global state that the fixture sets up around
// each test.
uint32_t Codigo4(const char* t) {
    // The first character lands in the top byte, so "RFRA" gives 0x52465241. Four characters are
    // read whatever the length, which is why a short code is written with its blanks, as in "AB
    // ".
    return uint32_t(t[0]) << 24 | uint32_t(t[1]) << 16 | uint32_t(t[2]) << 8 | uint32_t(t[3]);
}

class Soldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // Saved before a test can change it, because the difficulty belongs to the global game
        // state and outlives the fixture.
        dificultad = GetEstadoPartida().dificultad;
        // The reader copies global parameters: a table of its own, never one an earlier test left.
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_CADAVER INT 1 )"));
    }
    void TearDown() override {
        GetEstadoPartida().dificultad = dificultad;
        PruebaNodosMsb::TearDown();
    }
    // A text that yields no node gives -1, which differs from both the loader's 0 for success and
    // its 1 for a refusal, so a mistyped text cannot pass for a refused description.
    int Carga(const char* texto) {
        NodoMsb* n = Nodo(texto);
        return n ? s.LoadDescripcion(n) : -1;
    }

    ParametrosPrueba parametros;
    // A fixture member, so it outlives the Bicho objects local to the tests; an entity must be
    // detached before its scope ends.
    ComporAlemanScript s;
    int32_t dificultad = 0;
};

} // namespace

TEST_F(Soldado, DescripcionVaciaDaUnSoldadoCompleto) {
    ASSERT_EQ(Carga("[ ]"), 0);
    EXPECT_TRUE(s.IsActivo());
    EXPECT_EQ(s.modo, ComporAlemanScript::MSA_INICIO);
    EXPECT_EQ(s.rol, -1);
    // The mask picks bits 0x4, 0x8 and 0x10. An empty description sets the first two and leaves
    // 0x10 clear.
    EXPECT_EQ(s.flags & 0x1C, 0x4u | 0x8u);
    EXPECT_EQ(s.escuchaSonidos, 1);
    EXPECT_EQ(s.numGranadas, 0);
    EXPECT_EQ(s.tengoLinterna, 0);
    EXPECT_EQ(s.numEventosRuta, 0);
    EXPECT_EQ(s.datosVistaEspecial, nullptr);
    EXPECT_NE(s.datosVista, nullptr);
    EXPECT_NE(s.GetVigilador(), nullptr);
    EXPECT_NE(s.GetDisparador(), nullptr);
    EXPECT_NE(s.GetMuerte(), nullptr);
    EXPECT_NE(s.GetGestorMovimiento(), nullptr);
    EXPECT_NE(s.GetSentidos(), nullptr);
    EXPECT_NE(s.GetReproductorAnim(), nullptr);
    EXPECT_EQ(s.ticksEventoOcioso, 1300);
}

TEST_F(Soldado, CadaClaveDeFlagTocaSoloSuBit) {
    struct Caso {
        const char* texto;
        uint32_t flags;
        uint8_t escucha;
    };
    const Caso casos[] = {
        {"[ .QUEDARSE_EN_EL_SITIO 1 ]", 0x8, 1},
        {"[ .PUEDE_VOLVER_A_RUTA 0 ]", 0x4, 1},
        {"[ .NO_ESCANEAR 1 ]", 0x1C, 1},
        {"[ .NO_ESCUCHA_SONIDOS 1 ]", 0xC, 0},
        {"[ .QUEDARSE_EN_EL_SITIO 1 .PUEDE_VOLVER_A_RUTA 0 .NO_ESCANEAR 1 ]", 0x10, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_EQ(Carga(c.texto), 0);
        // From the default 0xC, staying put clears 0x4, refusing the return to the route clears
        // 0x8 and not scanning adds 0x10, so all three together leave 0x10. The mask also covers
        // 0x2, which must stay clear. Deafness goes to escuchaSonidos and leaves these bits alone.
        EXPECT_EQ(s.flags & 0x1E, c.flags);
        EXPECT_EQ(s.escuchaSonidos, c.escucha);
    }
}

TEST_F(Soldado, LaCalmaDependeDeLaDificultad) {
    ParametrosPrueba propios;
    // Written after the fixture's table, so this is the one the loads below read. The lower-case
    // tiempo_cadaver checks that names are found regardless of case.
    ASSERT_TRUE(propios.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 ) ( DISTANCIAGOLPEJAIMITO FLOAT 30.0 ) "
                                "( tiempo_cadaver INT 750 )"));
    // The parameter's 500 is used as it is at difficulty 0, doubled at 1 and replaced by -1 at 2.
    const int32_t esperado[] = {500, 1000, -1};
    for (int32_t d = 0; d < 3; d++) {
        SCOPED_TRACE(d);
        GetEstadoPartida().dificultad = d;
        ASSERT_EQ(Carga("[ ]"), 0);
        EXPECT_EQ(s.ticksCalma, esperado[d]);
        // The distance is kept squared: 30 becomes 900.
        EXPECT_FLOAT_EQ(s.distGolpeJaimito2, 900.0f);
        EXPECT_EQ(s.tiempoCadaver, 750);
        // Parameters the data lacks read 0.
        EXPECT_EQ(s.tiempoSenuelo, 0);
        EXPECT_FLOAT_EQ(s.distLanzamientoGrupo, 0.0f);
    }
    // Another parameters file moves the kept indices: they are looked up again.
    ASSERT_TRUE(propios.Escribe("( OTRO INT 1 ) ( TIEMPO_CADAVER INT 20 ) ( TIEMPO_PARA_LA_CALMA INT 7 )"));
    // The loop left the difficulty at 2, which would give -1 instead of the 7 expected below.
    GetEstadoPartida().dificultad = 0;
    ASSERT_EQ(Carga("[ ]"), 0);
    EXPECT_EQ(s.tiempoCadaver, 20);
    EXPECT_EQ(s.ticksCalma, 7);
    EXPECT_FLOAT_EQ(s.distGolpeJaimito2, 0.0f);
}

TEST_F(Soldado, GanaElPrimerRolYSoloSeLeenSusClaves) {
    struct Caso {
        const char* texto;
        int32_t rol;
        const char* artillero;
        const char* torturado;
    };
    // Which role wins follows the reader's order, not the text's: SOY_VIGIA beats the
    // SOY_UN_DORMILON written before it, and SOY_ARTILLERO beats SOY_TORTURADOR. A role key with
    // value 0 counts as absent. In these cases .ARTILLERO is kept for role 0 and .TORTURADO for
    // role 2; under the other roles the token stays empty even though the text gives it.
    const Caso casos[] = {
        {"[ .SOY_UN_DORMILON 1 .SOY_VIGIA 1 .ARTILLERO A1 .TORTURADO T1 ]", 0, "A1", ""},
        {"[ .SOY_TORTURADOR 1 .SOY_ARTILLERO 1 .ARTILLERO A1 .TORTURADO T1 ]", 3, "", ""},
        {"[ .SOY_TORTURADOR 1 .SOY_UN_DORMILON 1 .ARTILLERO A1 .TORTURADO T1 ]", 2, "", "T1"},
        {"[ .SOY_CONDUCTOR_ARMA_ESTATICA 1 .SOY_UN_DORMILON 1 ]", 4, "", ""},
        {"[ .SOY_FRANCOTIRADOR 1 .SOY_VIGIA 1 .ARTILLERO A1 ]", 1, "", ""},
        {"[ .SOY_VIGIA 0 .SOY_UN_DORMILON 1 ]", 5, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_EQ(Carga(c.texto), 0);
        EXPECT_EQ(s.rol, c.rol);
        EXPECT_STREQ(s.tokenArtillero, c.artillero);
        EXPECT_STREQ(s.tokenTorturado, c.torturado);
    }
}

TEST_F(Soldado, LaVistaEspecialSoloParaVigiaFrancotiradorYBuzo) {
    ASSERT_EQ(Carga("[ .SOY_ARTILLERO 1 ]"), 0);
    EXPECT_EQ(s.datosVistaEspecial, nullptr);
    ASSERT_EQ(Carga("[ .SOY_BUZO 1 ]"), 0);
    ASSERT_NE(s.datosVistaEspecial, nullptr);
    // Angles are fractions of a turn of 2^32, with the remainder cut off: 15 / 360 of it is
    // 178956970.67, stored as 0x0AAAAAAA.
    EXPECT_EQ(s.datosVistaEspecial->amplNormal, 0x0AAAAAAAu); // 15 degrees
    EXPECT_FLOAT_EQ(s.datosVistaEspecial->longLarga, 1000.0f);
    EXPECT_EQ(s.datosVistaEspecial->maxBarrido, 0x20000000u); // 45 degrees
    ASSERT_EQ(Carga("[ .SOY_FRANCOTIRADOR 1 .VISTA_ESPECIAL_ANG_DEG 90 .VISTA_ESPECIAL_DISTANCIA 2000 "
                    ".VISTA_ESPECIAL_ANG_DEG_BARRIDO 22.5 .VISTA_ESPECIAL_ANG_DEG_VELOCIDAD_BARRIDO 180 ]"),
              0);
    ASSERT_NE(s.datosVistaEspecial, nullptr);
    // Taken after the last load, since a further load may drop the special view and leave the
    // reference dangling.
    const DatosVistaVigilador& d = *s.datosVistaEspecial;
    EXPECT_EQ(d.modoNormal, 0);
    EXPECT_EQ(d.modoB, 0);
    // The one angle key sets both widths: 90 degrees is a quarter turn, 0x40000000. By the same
    // scale 22.5 gives 0x10000000 and 180 gives 0x80000000.
    EXPECT_EQ(d.amplCorta, 0x40000000u);
    EXPECT_EQ(d.amplLarga, 0x40000000u);
    EXPECT_FLOAT_EQ(d.longCorta, 2000.0f);
    EXPECT_EQ(d.maxBarrido, 0x10000000u);
    EXPECT_EQ(d.pasoBarrido, 0x80000000u);
}

TEST_F(Soldado, EventosDeRutaYTextosAcotados) {
    ASSERT_EQ(Carga("[ .EVENTOS_RUTA ( \"AL02\" \"\" \"AB\" \"LARGUISIMO\" ) .NUM_GRANADAS 3 "
                    ".ANIMACION \"AnimacionConUnNombreDeMasDeTreintaYUnCaracteres.ani\" .TOKEN_FOCO_ASOCIADO \"\" ]"),
              0);
    ASSERT_EQ(s.numEventosRuta, 4);
    ASSERT_EQ(s.eventosRuta.size(), 4u);
    // An empty name still takes a place in the list, with code 0, so the later events keep their
    // positions. Short names are filled with blanks and long ones cut to four characters.
    EXPECT_EQ(s.eventosRuta[0], 0x414C3032u);
    EXPECT_EQ(s.eventosRuta[1], 0u);
    EXPECT_EQ(s.eventosRuta[2], Codigo4("AB  "));
    EXPECT_EQ(s.eventosRuta[3], Codigo4("LARG"));
    EXPECT_EQ(s.numGranadas, 3);
    // The name in the text is longer than this; it is cut to 31 characters and the load still
    // succeeds.
    EXPECT_EQ(std::strlen(s.animacion), 31u);
    // An empty token counts as having no searchlight, even though its key is present.
    EXPECT_EQ(s.tieneFocoAsociado, 0);

    std::string muchos = "[ .EVENTOS_RUTA (";
    // Gives E0 to E69. The names past the limit are dropped without refusing the description, and
    // the count must agree with the vector's size.
    for (int i = 0; i < 70; i++) muchos += " E" + std::to_string(i);
    ASSERT_EQ(Carga((muchos + " ) ]").c_str()), 0);
    EXPECT_EQ(s.numEventosRuta, ComporAlemanScript::kMaxEventosRuta);
    EXPECT_EQ(s.eventosRuta.size(), size_t(ComporAlemanScript::kMaxEventosRuta));

    ASSERT_EQ(Carga("[ .EVENTOS_RUTA ( ) .NUM_GRANADAS 0 .TOKEN_FOCO_ASOCIADO FOCO2 ]"), 0);
    EXPECT_EQ(s.numEventosRuta, 0);
    EXPECT_TRUE(s.eventosRuta.empty());
    EXPECT_EQ(s.numGranadas, 0);
    // Loading only notes that a searchlight was named. The first tick looks for it and its light,
    // and sets this back to 0 if either is missing.
    EXPECT_EQ(s.tieneFocoAsociado, 1);
    EXPECT_STREQ(s.tokenFocoAsociado, "FOCO2");
}

TEST_F(Soldado, SinArmaQueDarSeQuedaSinArmaYConVozAlemana) {
    ASSERT_EQ(Carga("[ .ANIMACION \"NoExiste.ani\" .DISPARADOR [ ] .TOOLTIP \"RFRAxx\" ]"), 0);
    Bicho b{"SOLDADO3"};
    b.bando = BANDO_ALEMAN;
    // Set before Attach, which copies the position and angle as his starting ones.
    b.pos[0] = 5.0f, b.angulo = 0x40000000u;
    ASSERT_EQ(s.Attach(&b), 0);
    EXPECT_EQ(b.tipo, uint32_t(TPB_SOLDADO));
    EXPECT_EQ(b.datosTipo, &s.datosTipo);
    EXPECT_EQ(b.hablaAL, 1);
    EXPECT_EQ(b.hablaJP, 0);
    EXPECT_NE(s.flags & ComporAlemanScript::FL_SIN_ARMA_INICIAL, 0u);
    EXPECT_EQ(s.armaInicial, 0);
    EXPECT_FLOAT_EQ(s.posInicial.x, 5.0f);
    EXPECT_EQ(s.anguloInicial, 0x40000000u);
    // Loading leaves exactly 1300; after Attach the wait may be anything from 1300 to 1700, so
    // only the range can be checked.
    EXPECT_GE(s.ticksEventoOcioso, 1300);
    EXPECT_LE(s.ticksEventoOcioso, 1700);
    // May leave his post, holds nothing.
    EXPECT_EQ(s.datosTipo.palabras[0], 0x1);
    EXPECT_EQ(s.datosTipo.palabras[1], 0);

    // A weapon check never marks him unarmed: he had nothing to lose.
    s.Mensaje(150, 0);
    // The message just raises this mark; the check itself is done by the next Update, which clears
    // it.
    EXPECT_EQ(s.revisarArmas, 1);
    s.Update();
    EXPECT_EQ(s.revisarArmas, 0);
    EXPECT_EQ(b.flagsEstado & 0x40000u, 0u);

    s.PostInit();
    // The tooltip's first four characters become the help code, so the "xx" is dropped.
    EXPECT_EQ(b.codigoAyuda, Codigo4("RFRA"));
    s.Detach();
    // datosTipo pointed inside the soldier, so Detach must clear it as well as the soldier's own
    // link to the entity.
    EXPECT_EQ(b.datosTipo, nullptr);
    EXPECT_EQ(s.GetBicho(), nullptr);
}

TEST_F(Soldado, LaAyudaYElRangoSalenDelModelo) {
    // The model row gives the help code and the rank; a model in no table leaves the rank alone.
    struct Caso {
        const char* animacion;
        int32_t rango;
    } casos[] = {{"alecabo.ani", 2}, {"aleofi.ani", 3}, {"Desnudo.ani", 0}, {"NoExiste.ani", 7}};
    for (const Caso& c : casos) {
        ASSERT_EQ(Carga(("[ .ANIMACION \"" + std::string(c.animacion) + "\" ]").c_str()), 0);
        Bicho b{"SOLDADO3"};
        // 7 is a rank none of the known models gives, so an untouched rank can be told from the 0
        // that Desnudo.ani writes.
        b.rango = 7;
        ASSERT_EQ(s.Attach(&b), 0);
        EXPECT_EQ(b.rango, c.rango) << c.animacion;
        s.PostInit();
        if (c.rango == 2) {
            EXPECT_EQ(b.codigoAyuda, Codigo4("RCAB"));
        }
        s.Detach();
    }
}

TEST_F(Soldado, UnFantasmaSoloCuentaSusTemporizadores) {
    ASSERT_EQ(Carga("[ .EMPIEZA_FANTASMA 1 ]"), 0);
    Bicho b{"SOLDADO3"};
    ASSERT_EQ(s.Attach(&b), 0);
    EXPECT_EQ(b.fantasma, 1);
    s.ticksEspera = 2;
    s.modo = ComporAlemanScript::MSA_INMOVIL;
    s.ticksModo17 = 5;
    s.ticksSinImpacto = 3;
    // As a ghost he runs the general countdowns, 2 to 1 and 3 to 2, but not the code of his mode,
    // so ticksModo17 stays at 5.
    s.Update();
    EXPECT_EQ(s.ticksEspera, 1);
    EXPECT_EQ(s.ticksSinImpacto, 2);
    EXPECT_EQ(s.ticksModo17, 5);
    // Clearing the behaviour's own flag is enough for the mode to run again and count 5 down to 4.
    s.flags &= ~uint32_t(ComporAlemanScript::FL_FANTASMA);
    s.Update();
    EXPECT_EQ(s.ticksModo17, 4);
    s.Detach();
}

TEST_F(Soldado, LaAlertaSeAcabaSaloEnDificil) {
    ASSERT_EQ(Carga("[ ]"), 0);
    Bicho b{"SOLDADO3"};
    ASSERT_EQ(s.Attach(&b), 0);
    struct Caso {
        int32_t ticks, modo, accion, despues, alertado;
    };
    // An alert at 1 drops to 0 and ends, while 2 just becomes 1. A count of -1 does not move, so
    // that alert lasts. Invasion mode and action 8 hold the count at 1, but action 14 lets it run
    // out.
    const Caso casos[] = {
        {1, ComporAlemanScript::MSA_POR_DEFECTO, 0, 0, 0},   {2, ComporAlemanScript::MSA_POR_DEFECTO, 0, 1, 1},
        {-1, ComporAlemanScript::MSA_POR_DEFECTO, 0, -1, 1}, {1, ComporAlemanScript::MSA_INVASION, 0, 1, 1},
        {1, ComporAlemanScript::MSA_ACCION, 8, 1, 1},        {1, ComporAlemanScript::MSA_ACCION, 14, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ticks * 100 + c.modo * 10 + c.accion);
        s.alertado = 1, s.ticksAlerta = c.ticks, s.modo = c.modo, s.accion = c.accion;
        // Called directly rather than through Update, so the code of the mode cannot change the
        // mode or action under test.
        s.ActualizaTemporizadores();
        EXPECT_EQ(s.ticksAlerta, c.despues);
        EXPECT_EQ(s.alertado, c.alertado);
    }
    s.Detach();
}

TEST_F(Soldado, UnaSegundaLecturaEmpiezaDeCero) {
    ASSERT_EQ(Carga("[ .SOY_VIGIA 1 .ARTILLERO A1 .EVENTOS_RUTA ( X1 ) .TENGO_LINTERNA 1 ]"), 0);
    // Set by hand to stand for a mark gained during play; the next load must wipe it too, hence
    // the comparison of the whole word with 0xC below.
    s.flags |= ComporAlemanScript::FL_IMPACTO;
    ASSERT_EQ(Carga("[ ]"), 0);
    EXPECT_EQ(s.rol, -1);
    EXPECT_STREQ(s.tokenArtillero, "");
    EXPECT_EQ(s.numEventosRuta, 0);
    EXPECT_EQ(s.tengoLinterna, 0);
    EXPECT_EQ(s.datosVistaEspecial, nullptr);
    EXPECT_EQ(s.flags, 0xCu);
}

TEST(CodigoEventoRuta, LosTextosCortosSeRellenanConBlancos) {
    struct Caso {
        const char* texto;
        uint32_t codigo;
    };
    // Blanks are 0x20, so "A" gives 0x41202020. Empty and null texts both give 0, not four blanks.
    const Caso casos[] = {
        {"GUA3", 0x47554133u},   {"A", 0x41202020u}, {"ABC", 0x41424320u},
        {"ABCDEF", 0x41424344u}, {"", 0u},           {nullptr, 0u},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto ? c.texto : "null");
        EXPECT_EQ(CodigoEventoRuta(c.texto), c.codigo);
    }
}

TEST_F(Soldado, LaPosturaInicialEsSuEstadoLogico) {
    ASSERT_EQ(Carga("[ .POSTURA_INICIAL TUMBADO ]"), 0);
    EXPECT_EQ(s.posturaInicial, 2);
    ASSERT_EQ(Carga("[ .POSTURA_INICIAL ARRODILLADO .POS_PREDEF_INICIAL P1 ]"), 0);
    EXPECT_EQ(s.posturaInicial, 1);
    EXPECT_STREQ(s.posPredefInicial, "P1");
}

TEST_F(Soldado, LaInvasionLeeSuNodoInicial) {
    ASSERT_EQ(Carga("[ .INVASION [ .NODO_INICIAL NODO7 ] ]"), 0);
    EXPECT_EQ(s.invasion, 1);
    EXPECT_STREQ(s.nodoInicial, "NODO7");
    // Outside an .INVASION node the key is not read, and the name from the load before must not
    // survive.
    ASSERT_EQ(Carga("[ .NODO_INICIAL NODO7 ]"), 0);
    EXPECT_EQ(s.invasion, 0);
    EXPECT_STREQ(s.nodoInicial, "");
}

// Every tick shows whether he stands in water (a floor of either water flag) in his state bit 0x2;
// a soldier without a motor never does.
TEST_F(Soldado, CadaTickMarcaSiEstaEnElAgua) {
    ASSERT_EQ(Carga("[ ]"), 0);
    PoligonoSuelo pol;
    Bicho b{"SOLDADO3"};
    b.poligono = &pol;
    ASSERT_EQ(s.Attach(&b), 0);
    Motor motor;
    const struct {
        const char* caso;
        uint32_t flagsSuelo;
        bool conMotor;
        bool enAgua;
    } casos[] = {
        {"dry floor", 0x1, true, false},
        {"water", 0x8000, true, true},
        {"water nothing may leave", 0x20000, true, true},
        {"water, no motor", 0x8000, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        pol.flags = c.flagsSuelo;
        b.SetMotor(c.conMotor ? &motor : nullptr);
        if (c.conMotor) {
            ASSERT_EQ(motor.SetBicho(&b), 0);
        }
        // Set beforehand so that the dry floor and the missing motor prove that Update clears the
        // bit, not merely that it leaves it unset.
        b.flagsEstado |= 0x2u;
        s.Update();
        EXPECT_EQ((b.flagsEstado & 0x2u) != 0, c.enAgua);
    }
    // The motor is declared after the entity and so is destroyed first; the entity must not keep
    // pointing to it.
    b.SetMotor(nullptr);
    s.Detach();
}

// A posture that names no logical state, a negative grenade count and a special view's angle of a
// turn or more, negative or not a number, or a negative length are refused, naming the key; the
// postures by name, a count of 0 and the limits just inside load. A soldier without a special view
// does not read its keys.
TEST_F(Soldado, PosturaDesconocidaYGranadasNegativasSeRechazan) {
    struct Caso {
        const char* texto;
        int resultado;
        int32_t postura;
    };
    const Caso casos[] = {
        {"[ .POSTURA_INICIAL TUMBADO .NUM_GRANADAS 0 ]", 0, 2},
        {"[ .POSTURA_INICIAL ARRODILLADO ]", 0, 1},
        {"[ .POSTURA_INICIAL \"\" ]", 0, 0},
        {"[ .POSTURA_INICIAL SENTADO_EN_LA_NUBE ]", 1, -1},
        {"[ .NUM_GRANADAS -1 ]", 1, 0},
        {"[ .SOY_VIGIA 1 .VISTA_ESPECIAL_ANG_DEG 359 .VISTA_ESPECIAL_DISTANCIA 0 ]", 0, 0},
        {"[ .SOY_VIGIA 1 .VISTA_ESPECIAL_ANG_DEG 360 ]", 1, 0},
        {"[ .SOY_FRANCOTIRADOR 1 .VISTA_ESPECIAL_ANG_DEG -1 ]", 1, 0},
        {"[ .SOY_BUZO 1 .VISTA_ESPECIAL_DISTANCIA -5 ]", 1, 0},
        {"[ .SOY_VIGIA 1 .VISTA_ESPECIAL_ANG_DEG_BARRIDO 359.5 .VISTA_ESPECIAL_ANG_DEG_VELOCIDAD_BARRIDO 0 ]", 0, 0},
        {"[ .SOY_VIGIA 1 .VISTA_ESPECIAL_ANG_DEG_BARRIDO 1e30 ]", 1, 0},
        {"[ .SOY_VIGIA 1 .VISTA_ESPECIAL_ANG_DEG_BARRIDO nan ]", 1, 0},
        {"[ .SOY_VIGIA 1 .VISTA_ESPECIAL_ANG_DEG_VELOCIDAD_BARRIDO -0.5 ]", 1, 0},
        {"[ .SOY_VIGIA 0 .VISTA_ESPECIAL_ANG_DEG 720 .VISTA_ESPECIAL_DISTANCIA -5 ]", 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Opened and closed around a single load, because the test library allows one capture of
        // stderr at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(Carga(c.texto), c.resultado);
        const std::string salida = testing::internal::GetCapturedStderr();
        // Both sides are truth values: the message must be absent exactly when the load succeeds.
        EXPECT_EQ(salida.find("kstv2: soldier: ") == std::string::npos, c.resultado == 0) << salida;
        // The refusal names the key it read.
        if (c.resultado) {
            const std::string t = c.texto;
            // The prefix is 16 characters long; the key's name runs from there to the next blank.
            const size_t clave = salida.find("kstv2: soldier: ") + 16;
            const std::string nombre = salida.substr(clave, salida.find(' ', clave) - clave);
            // The dot and the trailing blank demand the whole key, so VISTA_ESPECIAL_ANG_DEG does
            // not match inside VISTA_ESPECIAL_ANG_DEG_BARRIDO.
            EXPECT_NE(t.find("." + nombre + " "), std::string::npos) << salida;
        }
        // The posture is compared only after a successful load; the -1 in the refused row is never
        // checked.
        if (c.resultado == 0) {
            EXPECT_EQ(s.posturaInicial, c.postura);
        }
    }
}
