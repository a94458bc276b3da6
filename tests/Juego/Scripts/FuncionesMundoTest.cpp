// Built-in functions that ask the world: groups, scripts and bank entries.
#include "Juego/Mision/GrupoScript.h"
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

namespace {

class FuncionesMundo : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        mundo.gestoresMapa->gruposScript->grupos = {&a, &b};
        mundo.gestorNombres = &nombres;
        nombres.Add(&libre);
        nombres.Add(&ocupado);
        ocupado.ocupante = 7;
        a.nombre = "ALFA";
        b.nombre = "BETA";
        auto s = std::make_unique<Script>();
        std::snprintf(s->nombre, sizeof s->nombre, "VIGILAR");
        b.AddScript(std::move(s));
        TablaFuncionesInternas::CreaResultados();
        ASSERT_EQ(vars.DeclaraTexto("( TDS_POSPREDEF{} puestos )"), 0);
    }
    void TearDown() override {
        FuncionInterna::ResetResultados();
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.gestorNombres = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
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
    ASSERT_EQ(l->lista->Lee(Nodo("( OCUPADO1 LIBRE1 OCUPADO1 )"), "S", "G", 0), 0);
    struct Caso {
        const char* texto;
        int32_t esperado;
    };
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
    EXPECT_EQ(Evalua("( %GetNumPosPredefLibreUOcupada ( $puestos OCUPADA 2 ) )"), 2);
}

} // namespace
