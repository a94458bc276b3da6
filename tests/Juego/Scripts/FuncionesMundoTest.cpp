// Built-in functions that ask the world: groups, scripts and bank entries.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/Scripts/ValorScript.h"
#include "Juego/Scripts/Script.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Scripts/Expresiones.h"
#include "Juego/Scripts/FuncionesInternas.h"
#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Runs built-in script functions from source text against a small world the test owns. SetUp puts
// that world in g_Mundo and fills its group and name managers; each test then reads an expression
// through an Operando and compares the number it yields. The groups and name entries are fixture
// members held by plain pointer, so they outlive the managers, which TearDown deletes before the
// members are destroyed.
class FuncionesMundo : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        // The order here is the numbering the tests expect: ALFA is group 0 and BETA is group 1.
        mundo.gestoresMapa->gruposScript->grupos = {&a, &b};
        mundo.gestorNombres = &nombres;
        nombres.Add(&libre);
        nombres.Add(&ocupado);
        // A nonzero occupant is what makes this entry count as taken; libre keeps its default and
        // counts as free.
        ocupado.ocupante = 7;
        a.nombre = "ALFA";
        b.nombre = "BETA";
        auto s = std::make_unique<Script>();
        std::snprintf(s->nombre, sizeof s->nombre, "VIGILAR");
        // BETA gets VIGILAR as its script 0 while ALFA has none, so the same script name is found
        // in one group and missing in the other.
        b.AddScript(std::move(s));
        TablaFuncionesInternas::CreaResultados();
        ASSERT_EQ(vars.DeclaraTexto("( TDS_POSPREDEF{} puestos )"), 0);
    }
    // The function results are reset while the test world is still installed, and the previous
    // g_Mundo goes back last, so the next test does not inherit a pointer to a destroyed fixture.
    void TearDown() override {
        FuncionInterna::ResetResultados();
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.gestorNombres = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // INT32_MIN stands for an expression that did not compile or gave no value. It has to differ
    // from -1, which the functions themselves return for something not found. The cast relies on
    // TDS_NUMERO having been asked for when the text was read.
    int32_t Evalua(const char* texto) {
        Operando o;
        if (o.Lee(Nodo(texto), TDS_NUMERO, &vars, {}, nullptr) != 0) return INT32_MIN;
        const Variable* v = o.GetValor(&vars);
        return v && v->valor ? static_cast<const ValorNumero*>(v->valor.get())->valor : INT32_MIN;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorNombres nombres;
    EntradaNombre libre{"LIBRE1"};
    EntradaNombre ocupado{"OCUPADO1"};
    GrupoScript a, b;
    Variables vars;
};

TEST_F(FuncionesMundo, GruposYScripts) {
    struct Caso {
        const char* texto;
        int32_t esperado;
    };
    // Names match whatever their case, so beta finds group 1. An unknown group, a group without
    // that script and a group number past the end (9 of 2) each give -1 rather than a failed
    // evaluation. The last case feeds one call into another: BETA gives 1, then VIGILAR in group 1
    // gives 0.
    const Caso casos[] = {
        {"( %GetNumGrupo ( beta ) )", 1},        {"( %GetNumGrupo ( GAMMA ) )", -1},
        {"( %GetNumScript ( 1 vigilar ) )", 0},  {"( %GetNumScript ( 0 VIGILAR ) )", -1},
        {"( %GetNumScript ( 9 VIGILAR ) )", -1}, {"( %GetNumScript ( ( %GetNumGrupo ( BETA ) ) VIGILAR ) )", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Evalua(c.texto), c.esperado);
    }
}

TEST_F(FuncionesMundo, PosicionesLibresYOcupadas) {
    Variable* l = vars.GetValor(vars.FindIndice("puestos"));
    ASSERT_TRUE(l && l->lista);
    // The same occupied entry sits at 0 and 2 with the free one between them at 1, so the index
    // returned shows where a search began.
    ASSERT_EQ(l->lista->Lee(Nodo("( OCUPADO1 LIBRE1 OCUPADO1 )"), "S", "G", 0), 0);
    struct Caso {
        const char* texto;
        int32_t esperado;
    };
    // Without further arguments the search wants a free post and finds index 1. OCUPADA from 1
    // passes over LIBRE1 and stops at 2. A start of 5 lies outside the three entries and still
    // gives 2, and a start of -1 is accepted as well.
    const Caso casos[] = {
        {"( %GetNumPosPredefLibreUOcupada ( $puestos ) )", 1},
        {"( %GetNumPosPredefLibreUOcupada ( $puestos OCUPADA 1 ) )", 2},
        {"( %GetNumPosPredefLibreUOcupada ( $puestos OCUPADA 5 ) )", 2},
        {"( %GetNumPosPredefLibreUOcupada ( $puestos LIBRE -1 ) )", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Evalua(c.texto), c.esperado);
    }
    // None free: the start itself.
    ocupado.ocupante = 0;
    // With the occupant cleared no entry matches OCUPADA, and the start index 2 comes back instead
    // of -1, so a caller cannot tell this result from a real match.
    EXPECT_EQ(Evalua("( %GetNumPosPredefLibreUOcupada ( $puestos OCUPADA 2 ) )"), 2);
}

// The world's position bank on a floor: its entries' firing places and facings.
class FuncionesBanco : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // One walkable square of 100 by 100 at height 0; both bank entries lie inside it, so they
        // share its single polygon.
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        // The entries below name their scenery as PRUEBA, so this name and the sector table are
        // set before the bank is loaded.
        mundo.nombresEscenarios = {"PRUEBA"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        mundo.gestoresMapa->bancoPosiciones = std::make_unique<BancoPosiciones>();
        ASSERT_EQ(mundo.gestoresMapa->bancoPosiciones->Load(
                      Nodo("( [ .NOMBRE UNO .ANGULO 90 .POS [ .ESC PRUEBA .XYZ ( 10 20 0 ) ] ]"
                           " [ .NOMBRE DOS .POS [ .ESC PRUEBA .XYZ ( 30 40 0 ) ] ] )")),
                  0);
        // The bank serves as the name manager too, so names in expressions are looked up among its
        // entries. It belongs to gestoresMapa, hence this pointer is cleared in TearDown once the
        // managers are deleted.
        mundo.gestorNombres = mundo.gestoresMapa->bancoPosiciones.get();
        TablaFuncionesInternas::CreaResultados();
        ASSERT_EQ(vars.DeclaraTexto("( TDS_MIEMBRO m )"), 0);
    }
    void TearDown() override {
        FuncionInterna::ResetResultados();
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.gestorNombres = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Returns the value only if it has the requested type, which makes the callers' static_cast
    // valid. The operand is kept in a member so that it is still alive while the caller reads the
    // result; the next call replaces it, so finish with one result before evaluating another.
    const ValorScript* Evalua(const std::string& texto, int32_t tipo) {
        operando = std::make_unique<Operando>();
        if (operando->Lee(Nodo(texto.c_str()), tipo, &vars, {}, nullptr) != 0) return nullptr;
        const Variable* v = operando->GetValor(&vars);
        return v && v->valor && v->valor->tipo == tipo ? v->valor.get() : nullptr;
    }
    // Gives a reference into the variable m itself, so what a test writes here is what $m holds in
    // the next expression.
    RefMiembro& Miembro() {
        Variable* v = vars.GetValor(vars.FindIndice("m"));
        return static_cast<ValorMiembro*>(v->valor.get())->ref;
    }

    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Variables vars;
    std::unique_ptr<Operando> operando;
};

TEST_F(FuncionesBanco, LaPosicionDeDisparoEsElLugarDeLaEntrada) {
    struct Caso {
        const char* entrada;
        float x, y;
    };
    const Caso casos[] = {{"UNO", 10, 20}, {"dos", 30, 40}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        const auto* p = static_cast<const ValorPosXYZEsc*>(
            Evalua(std::string("( %GetPosDisparo ( ") + c.entrada + " ) )", TDS_POSXYZESC));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->x, c.x);
        EXPECT_EQ(p->y, c.y);
        // The square is one polygon, so the lookup at its centre (50, 50) names the same polygon
        // as the points (10, 20) and (30, 40).
        EXPECT_EQ(p->poligono, tabla->GetSector(0)->FindPoligono(50, 50)) << "on the floor under it";
    }
}

TEST_F(FuncionesBanco, ElAnguloDeLaEntradaQueOcupaElMiembro) {
    Bicho soldado("SOLDADO");
    Miembro().SetCriatura(&soldado);
    BancoPosiciones* banco = mundo.gestoresMapa->bancoPosiciones.get();
    // It shares its name with a bank entry but is a separate object. The expected angle of 0 shows
    // that a post is recognised by identity and not by its name.
    EntradaNombre suelta("UNO");
    struct Caso {
        EntradaNombre* puesto;
        uint32_t angulo;
    };
    // 90 degrees is a quarter turn; a post of another list and no post face 0.
    const Caso casos[] = {
        {banco->FindTransfer("UNO"), 0x40000000u}, {banco->FindTransfer("DOS"), 0u}, {&suelta, 0u}, {nullptr, 0u}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.puesto ? c.puesto->GetNombre() : "none");
        Miembro().posPredef = c.puesto;
        const auto* a = static_cast<const ValorAngulo*>(Evalua("( %GetAngPosPredefMiembro ( $m ) )", TDS_ANGULO));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->angulo, c.angulo);
    }
}

} // namespace
