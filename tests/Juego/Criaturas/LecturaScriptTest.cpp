// Script-group reading helpers: flag names, group conditions, positions and script references.
#include "Juego/Criaturas/LecturaScript.h"

#include "Juego/Criaturas/InstanciaScript.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/LiteralesScript.h"
#include "Juego/Scripts/Script.h"
#include "Juego/Scripts/Variables.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/StreamGrabacionEscritura.h"

#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using LecturaScriptTest = PruebaNodosMsb;

TEST(LecturaScript, TextoFlagsReactivos) {
    struct Caso {
        uint32_t flags;
        bool lineas;
        const char* texto;
    };
    const Caso casos[] = {
        {5, true, "REACTIVO_VER_ENEMIGOS\nSALIR_DEL_SITIO\n"},
        {0x18, false, "ATENDER_CADAVERES ATENDER_DISTRACCIONES "},
        {0, true, "NINGUN FLAG\n"},
        {0x20, false, "NINGUN FLAG\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.flags);
        // The old text must be replaced, not added to.
        std::string t = "old";
        // With lineas each name ends in a line break, otherwise in a space. NINGUN FLAG ends in a
        // line break either way, and it is also the answer for 0x20, a bit that has no name.
        TextoFlagsReactivos(c.flags, t, c.lineas);
        EXPECT_EQ(t, c.texto);
    }
    // The argument is a mask and not an index: 2 is a single bit with a name, while 3 is two bits
    // together and has none.
    EXPECT_STREQ(NombreFlagReactivo(2), "REACTIVO_OIR_SONIDOS");
    EXPECT_STREQ(NombreFlagReactivo(3), "DESCONOCIDO");
    EXPECT_STREQ(NombreEventoGrupo(1), "TODOS_MIEMBROS_MUERTOS");
    EXPECT_STREQ(NombreEventoGrupo(2), "DESCONOCIDO");
}

TEST_F(LecturaScriptTest, LoadFlagsReactivosSigueTrasUnNombreMalo) {
    uint32_t m = 0;
    // The unknown name makes the result 1, but the names on both sides of it still count: 4 + 8 =
    // 12. Case does not matter.
    EXPECT_EQ(LoadFlagsReactivos(Nodo("( salir_del_sitio NO_EXISTE ATENDER_CADAVERES )"), m), 1);
    EXPECT_EQ(m, SALIR_DEL_SITIO | ATENDER_CADAVERES);
    m = 0;
    EXPECT_EQ(LoadFlagsReactivos(Nodo("( REACTIVO_VER_ENEMIGOS )"), m), 0);
    EXPECT_EQ(m, REACTIVO_VER_ENEMIGOS);
    const NodoMsb* l = Nodo("( UNO dos )");
    // Elements are counted from 0, so index 1 is dos, and index 2 is past the end and simply gives
    // false.
    EXPECT_TRUE(TestNombreElemento(l, 1, "DOS"));
    EXPECT_FALSE(TestNombreElemento(l, 2, "DOS"));
}

} // namespace

namespace {

// A world with one script group of two configurable flags and two predefined positions.
class LecturaGrupos : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        mundo.gestoresMapa->gruposScript->grupos.push_back(&grupo);
        mundo.gestorNombres = &nombres;
        nombres.Add(&puesto);
        nombres.Add(&torre);
        grupo.nombre = "GRUPO_X";
        // The first configurable flag takes bit 12 and the second bit 13; the expected masks below
        // depend on this order.
        grupo.flagsConfigurables = {"ALARMA", "HUIDA"};
    }
    void TearDown() override {
        // The manager holds only a plain pointer to grupo, so deleting it leaves the fixture's
        // group alone.
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.gestorNombres = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorNombres nombres;
    EntradaNombre puesto{"PUESTO"};
    EntradaNombre torre{"TORRE"};
    GrupoScript grupo;
};

TEST_F(LecturaGrupos, LoadFlagsNombres) {
    struct Caso {
        const char* lista;
        int resultado;
        uint32_t mascara;
    };
    const Caso casos[] = {
        {"( TODOS_MIEMBROS_MUERTOS ALARMA )", 0, 4097},
        {"( huida )", 0, 1u << 13},
        {"( NADA ALARMA )", 1, 1u << 12},
        {"( )", 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista);
        uint32_t m = 0;
        // An unknown name gives 1 but does not drop the flags already or later read. For the first
        // case the mask is 1 + 4096 = 4097; an empty list is no error and gives 0.
        EXPECT_EQ(LoadFlagsNombres(Nodo(c.lista), m, "G", &grupo), c.resultado);
        EXPECT_EQ(m, c.mascara);
    }
}

TEST_F(LecturaGrupos, LoadCondicionGrupo) {
    struct Caso {
        const char* texto;
        int resultado;
        int32_t tipo; // -1: no condition
        // The event id or the flag mask, depending on the type. An id shorter than four letters is
        // filled with zero bytes at the end: AB gives 0x41420000.
        uint32_t valor;
    };
    const Caso casos[] = {
        {"( EVENTO ALRM )", 0, 0, 0x414C524Du},
        {"( evento AB )", 0, 0, 0x41420000u},
        {"( EVENTO )", 1, 0, 0},
        {"( FLAGS_GRUPO GRUPO_X ( ALARMA TODOS_MIEMBROS_MUERTOS ) )", 0, 1, 4097},
        {"( FLAGS_GRUPO GRUPO_X )", 1, 1, 0},
        {"( FLAGS_GRUPO OTRO ( ALARMA ) )", 1, 1, 0},
        {"( OTRA_COSA 1 )", 1, -1, 0},
        {"( )", 0, -1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        CondicionGrupo* cond = nullptr;
        // The 1 says that the node is the condition itself; further down a 0 makes the loader look
        // for .CONDICION inside the node.
        EXPECT_EQ(LoadCondicionGrupo(Nodo(c.texto), 1, cond, "G", &grupo), c.resultado);
        // The loader can hand over a new condition even when it returns 1, so the pointer is owned
        // before any check can leave the test.
        std::unique_ptr<CondicionGrupo> dueno(cond);
        if (c.tipo < 0) {
            EXPECT_EQ(cond, nullptr);
            continue;
        }
        ASSERT_NE(cond, nullptr);
        EXPECT_EQ(cond->tipo, c.tipo);
        EXPECT_EQ(cond->GetValor(), c.valor);
        // No event has been fired and no group flag set. The cases that failed with an empty mask
        // must not count as met either.
        EXPECT_FALSE(cond->Cumplida());
    }
    CondicionGrupo* cond = nullptr;
    ASSERT_EQ(LoadCondicionGrupo(Nodo("[ .CONDICION ( FLAGS_GRUPO GRUPO_X ( ALARMA ) ) ]"), 0, cond, "G", &grupo), 0);
    std::unique_ptr<CondicionGrupo> dueno(cond);
    ASSERT_NE(cond, nullptr);
    // HUIDA alone, bit 13, is not the flag that was asked for; the condition holds once bit 12
    // joins it.
    grupo.flagsEstado = 1u << 13;
    EXPECT_FALSE(cond->Cumplida());
    grupo.flagsEstado |= 1u << 12;
    EXPECT_TRUE(cond->Cumplida());
}

TEST_F(LecturaGrupos, LoadPosiciones) {
    int32_t n = -1;
    EntradaNombre** p = nullptr;
    // A single name outside a list is read as a list of one, and its case does not matter.
    ASSERT_EQ(LoadPosiciones(Nodo("torre"), 1, n, p), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(p[0], &torre);
    // The loader allocates the array and the caller has to free it with delete[].
    delete[] p;
    ASSERT_EQ(LoadPosiciones(Nodo("[ .POSICIONES ( PUESTO TORRE ) ]"), 0, n, p), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(p[0], &puesto);
    EXPECT_EQ(p[1], &torre);
    delete[] p;
    // One unknown name fails the whole list: the pointer is null and the count 0, so there is
    // nothing to free although PUESTO was found.
    EXPECT_EQ(LoadPosiciones(Nodo("( PUESTO NINGUNA )"), 1, n, p), 1);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(LoadPosiciones(Nodo("[ .OTRA 1 ]"), 0, n, p), 1);
}

TEST_F(LecturaGrupos, LoadPosScriptSinNodoOCorta) {
    float pos[3] = {1, 2, 3};
    PoligonoSuelo* pol = nullptr;
    // The last argument says whether the position is required. A missing node is an error only
    // then, but the position is set to zero.
    EXPECT_EQ(LoadPosScript(nullptr, 1, pos, pol, "S", true), 1);
    EXPECT_EQ(pos[0], 0.0f);
    EXPECT_EQ(LoadPosScript(nullptr, 1, pos, pol, "S", false), 0);
    pos[0] = 5;
    // Four elements are needed, the three coordinates and a name. A short list is an error only
    // when the position is required.
    EXPECT_EQ(LoadPosScript(Nodo("( 1 2 3 )"), 1, pos, pol, "S", true), 1);
    EXPECT_EQ(pos[0], 5.0f) << "a short list writes nothing";
    EXPECT_EQ(LoadPosScript(Nodo("( 1 2 3 )"), 1, pos, pol, "S", false), 0);
    // A list of full length with an unknown name fails even when the position is optional.
    EXPECT_EQ(LoadPosScript(Nodo("( 7 8 9 NINGUNO )"), 1, pos, pol, "S", false), 1);
    EXPECT_EQ(pos[0], 7.0f) << "x, y, z stay written";
}

TEST_F(LecturaGrupos, LoadNombre32CortaA31) {
    char nombre[32] = "previo";
    LoadNombre32(nullptr, nombre);
    EXPECT_STREQ(nombre, "previo");
    // The buffer takes 31 characters and the closing zero; the longer name is cut and not refused.
    LoadNombre32(Nodo("NOMBRE_DE_MUCHO_MAS_DE_TREINTA_Y_UN_CARACTERES"), nombre);
    EXPECT_EQ(std::string(nombre), std::string("NOMBRE_DE_MUCHO_MAS_DE_TREINTA_").substr(0, 31));
}

TEST_F(LecturaGrupos, SerializaRefScript) {
    grupo.AddScript(std::make_unique<Script>());
    Script* segundo = grupo.AddScript(std::make_unique<Script>());
    // Belongs to no group, so there is nothing to refer to it by: it is saved without an error and
    // comes back as null.
    Script suelto;
    struct Caso {
        Script* script;
        Script* cargado;
    };
    const Caso casos[] = {{segundo, segundo}, {nullptr, nullptr}, {&suelto, nullptr}};
    for (const Caso& c : casos) {
        StreamGrabacionEscritura w(64, 64);
        Script* s = c.script;
        EXPECT_EQ(SerializaRefScript(s, 1, &w), 0);
        std::unique_ptr<StreamGrabacionLectura> r =
            Lector(std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano()));
        // Starts as a pointer other than null, so the null cases show that the load really writes
        // the result.
        Script* cargado = &suelto;
        EXPECT_EQ(SerializaRefScript(cargado, 0, r.get()), 0);
        EXPECT_EQ(cargado, c.cargado);
        EXPECT_EQ(r->GetRestante(), 0);
    }
    // The group by name, then the index: a lying name length fails.
    StreamGrabacionEscritura w(64, 64);
    Script* s = segundo;
    SerializaRefScript(s, 1, &w);
    std::vector<uint8_t> d(w.GetDatos(), w.GetDatos() + w.GetTamano());
    // The group's name GRUPO_X takes 7 letters and a zero, which makes the 8. Its length word
    // starts at offset 8, the text at 12 and the script's index at 20, 24 bytes in all.
    ASSERT_EQ(d.size(), 4u + 4u + 4u + 8u + 4u);
    // Raises the length from 8 to 200 when only 12 bytes follow it.
    d[8] = 200;
    std::unique_ptr<StreamGrabacionLectura> r = Lector(d);
    Script* cargado = nullptr;
    EXPECT_EQ(SerializaRefScript(cargado, 0, r.get()), 1);
    EXPECT_EQ(cargado, nullptr);
}

} // namespace

namespace {

TEST_F(LecturaScriptTest, ResuelveValorScriptPorLaFormaDelOperando) {
    // The list lies in the parent table, as a group's variables do.
    Variables grupo, v;
    grupo.Init(nullptr);
    ASSERT_EQ(grupo.DeclaraTexto("( TDS_BICHO{} Guardias )"), 0);
    v.Init(&grupo);
    ASSERT_EQ(v.DeclaraTexto("( TDS_NUMERO contador )"), 0);
    struct Caso {
        const char* operando;
        // The type number of the value the operand would give, or -1 when it has none.
        int32_t tipo;
    };
    const Caso casos[] = {
        {"$CONTADOR", 2},
        {"$nadie", -1},
        {"( $guardias { 1 } )", 8},
        {"( $guardias {{ $contador }} )", 8},
        {"( $contador { 1 } )", -1},
        {"( %GetPosMiembro ( $m ) )", 4},
        {"( %getdificultad ( 0 ) )", 2},
        {"( %NoExiste ( 0 ) )", -1},
        {"( $contador > 3 )", 7},
        {"( ! ( $a == 1 ) )", 7},
        {"( tds_angulo 90 )", 3},
        {"( TDS_INDEFINIDO 1 )", -1},
        {"( 1 2 3 )", -1},
        {"LITERAL", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operando);
        const NodoMsb* n = Nodo(c.operando);
        ASSERT_NE(n, nullptr);
        // A plain variable gives its own type, an indexed list the type of its elements, a
        // function its result type and a comparison 7. Indexing a variable that is no list gives
        // -1, as does a list of bare numbers. Names are matched without regard to case.
        EXPECT_EQ(ResuelveValorScript(n, &v), c.tipo);
    }
    EXPECT_EQ(ResuelveValorScript(Nodo("$contador"), nullptr), -1) << "without a table";
    // A function's result type does not depend on the variables, so it is known without a table.
    EXPECT_EQ(ResuelveValorScript(Nodo("( %GetNumGrupo ( X ) )"), nullptr), 2);
    EXPECT_EQ(ResuelveValorScript(nullptr, &v), -1);
}

TEST(LiteralesScript, TiposYFunciones) {
    EXPECT_EQ(GetTipoDato("TDS_ETIQUETA"), 0);
    EXPECT_EQ(GetTipoDato("tds_multitipo{}"), 20);
    EXPECT_EQ(GetTipoDato("TDS_INDEFINIDO"), -1);
    EXPECT_EQ(GetTipoDato(nullptr), -1);
    const int32_t elementos[][2] = {{11, 5}, {12, 8}, {13, 9},  {14, 7},  {15, 2},  {16, 1},
                                    {17, 4}, {18, 6}, {19, 10}, {20, -1}, {10, -1}, {21, -1}};
    // Tokens 11 to 19 are the operators; the neighbours 10, 20 and 21 show that both ends of the
    // range are checked.
    for (const auto& e : elementos) EXPECT_EQ(GetOperadorDeToken(e[0]), e[1]) << e[0];
    EXPECT_EQ(FuncionInterna::FindPorNombre("GETPOSDISPARO"), 0);
    EXPECT_EQ(FuncionInterna::FindPorNombre("GetDificultad"), 28);
    // The table holds the names without the %, so a caller has to take it off before searching.
    EXPECT_EQ(FuncionInterna::FindPorNombre("%GetDificultad"), -1);
    EXPECT_EQ(TablaFuncionesInternas::GetTipoResultado(22), 3)
        << "counts the list's elements as an angle, as it is declared";
    // 29 is one past the index of GetDificultad; an index outside the table gives -1 instead of
    // being read.
    EXPECT_EQ(TablaFuncionesInternas::GetTipoResultado(29), -1);
    EXPECT_EQ(TablaFuncionesInternas::GetTipoResultado(-1), -1);
}

} // namespace
