// A player unit running a script: entity event 94 hands the launch to the unit's executor, which
// moves the character through the unit; state 5 lasts until the script ends.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/ListaMiembros.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Scripts/EjecutorScript.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ScriptUsuario : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        RegistroAU::InitIdentidades();
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestoresMapa = new GestoresMapa;
        mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
        mundo.gestoresMapa->gruposScript->grupos.push_back(&grupo);
        mundo.gestorNombres = &nombres;
        mundo.mision = &mision;
        ASSERT_EQ(mision.Load(nullptr), 0);
        nombres.Add(&puesto);
        grupo.nombre = "EQUIPO";
        heroe.vida = heroe.vidaMaxima = 100;
        RegistraBichos(mundo, {&heroe});
        ASSERT_EQ(unidad.Init(Nodo("[ ]")), 0);
        ASSERT_EQ(unidad.SetBicho(&heroe), 0);
        unidad.estado = 2;
    }
    void TearDown() override {
        unidad.QuitaBicho();
        VaciaBichos(mundo);
        delete mundo.gestoresMapa;
        mundo.gestoresMapa = nullptr;
        mundo.gestorNombres = nullptr;
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PathTool::LiberaTabla();
        PruebaNodosMsb::TearDown();
    }
    // Event 94 with a launch of that program text; false when it does not compile.
    bool Lanza(const std::string& ordenes) {
        const std::string texto = "[ .NOMBRE S .ORDENES ( " + ordenes + " ) ]";
        Script* s = grupo.CargaScript(Nodo(texto.c_str()));
        if (!s) return false;
        peticion.programa = s;
        peticion.grupo = &grupo;
        unidad.Mensaje(94, reinterpret_cast<intptr_t>(&peticion));
        return true;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorNombres nombres;
    EntradaNombre puesto{"PUESTO"};
    Mision mision;
    GrupoScript grupo;
    Bicho heroe{"COMANDO"};
    ComporUsuario unidad;
    PeticionScript peticion;
};

TEST_F(ScriptUsuario, ElEjecutorEsDeLaUnidad) {
    ASSERT_NE(unidad.GetEjecutorScript(), nullptr);
    EXPECT_EQ(unidad.GetEjecutorScript()->unidad, static_cast<UnidadEjecutor*>(&unidad));
    EXPECT_EQ(unidad.GetEjecutorScript()->bicho, &heroe);
}

// The unit stays in state 5 while the script waits and goes back to normal control on the tick
// the script ends; event 97 ends the script state at once.
TEST_F(ScriptUsuario, ElEstadoDeScriptDuraLoQueElScript) {
    ASSERT_TRUE(Lanza("! ESPERAR_TIEMPO 3"));
    EXPECT_EQ(unidad.estado, 5);
    EXPECT_EQ(unidad.GetEjecutorScript()->estado, EjecutorScript::ESPERANDO);
    unidad.Update();
    unidad.Update();
    EXPECT_EQ(unidad.estado, 5);
    unidad.Update();
    EXPECT_EQ(unidad.estado, 2);
    EXPECT_TRUE(unidad.IsScriptTerminado());

    ASSERT_TRUE(Lanza("! ESPERAR_INFINITO"));
    for (int i = 0; i < 10; i++) unidad.Update();
    EXPECT_EQ(unidad.estado, 5);
    unidad.Mensaje(97, 0);
    EXPECT_EQ(unidad.estado, 2);
}

// Without a launch there is nothing to run: state 5 ends on the next tick.
TEST_F(ScriptUsuario, SinPeticionNoHayScript) {
    unidad.Mensaje(94, 0);
    EXPECT_EQ(unidad.estado, 5);
    unidad.Update();
    EXPECT_EQ(unidad.estado, 2);
}

// The executor's requests land on the unit: named positions, routes and a missing point are
// refused, and a script whose movement the unit refuses is over on the next tick.
TEST_F(ScriptUsuario, PeticionesRechazadasTerminanElScript) {
    EXPECT_EQ(unidad.IrAPosPredef(&puesto, false, 0), 1);
    EXPECT_EQ(unidad.SetPatrullaDestinoYPausa(nullptr), 1);
    EXPECT_EQ(unidad.IrAPos(static_cast<const float*>(nullptr), nullptr, false, 0), 1);
    EXPECT_EQ(unidad.GetPostura(), 0);
    ASSERT_TRUE(Lanza("! ENGANCHA_POSICION PUESTO ! ESPERAR_INFINITO"));
    EXPECT_EQ(unidad.estado, 5);
    EXPECT_EQ(unidad.GetEjecutorScript()->estado, EjecutorScript::INACTIVO);
    unidad.Update();
    EXPECT_EQ(unidad.estado, 2);
}

// A group's member list reads the unit's status through event 93: free while the unit can be
// driven, the running script while one runs, free again when the group stops it (event 97).
TEST_F(ScriptUsuario, LaListaDeMiembrosVeElEstadoDeLaUnidad) {
    heroe.compor = &unidad;
    ListaMiembros lista;
    lista.AddBicho(&heroe);
    RefMiembro ref;
    ref.SetCriatura(&heroe);
    ASSERT_EQ(lista.GetNum(), 1);
    ASSERT_NE(lista.GetEntrada(0), nullptr);
    const ResultadoScript* estado = lista.GetEntrada(0)->estado;
    ASSERT_EQ(estado, &unidad.GetEjecutorScript()->resultado);

    unidad.SetEstado(0);
    EXPECT_FALSE(lista.EstaDisponibleParaScript(ref));
    unidad.SetEstado(2);
    EXPECT_TRUE(lista.EstaDisponibleParaScript(ref));
    EXPECT_EQ(estado->programaActual, nullptr);

    ASSERT_TRUE(Lanza("! ESPERAR_INFINITO"));
    EXPECT_EQ(estado->programaActual, peticion.programa);
    EXPECT_TRUE(lista.EstaDisponibleParaScript(ref));
    unidad.Mensaje(97, 0);
    EXPECT_EQ(unidad.GetEjecutorScript()->estado, EjecutorScript::INACTIVO);
    EXPECT_EQ(estado->valido, 1);
    EXPECT_EQ(unidad.estado, 2);

    // Refreshed, the entry points at the same record.
    lista.RefrescaEstados();
    EXPECT_EQ(lista.GetEntrada(0)->estado, estado);
    heroe.compor = nullptr;
}

} // namespace
