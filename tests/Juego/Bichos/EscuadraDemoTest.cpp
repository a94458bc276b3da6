// The training ground's squad: every allied character, each loading with the user actions of its
// speciality, and every registered user action in some member's list; a list naming a class the
// registry lacks fails the member's load, naming it and the class.
#include "comun/JuegoInstalado.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/EscritorMisiones.h"
#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/EstadoAccionCamino.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorSndFis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kAliados[] = {"COMANDO",  "FRANCOTIRADOR", "CONDUCTOR", "ARTIFICIERO", "ESPIA",
                                "LANCHERO", "RAVEVUR",       "RATERO",    "VAZIRI",      "RARUVU"};

class EscuadraDemoTest : public PruebaNodosMsb {
protected:
    JuegoInstalado juego;
    void SetUp() override {
        ASSERT_TRUE(juego.Ok());
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestorSndFis = &sonidos;
        mundo.nombresEscenarios = {"PUERTO1", "PUERTO2"};
        ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
        // The facade climb keeps its path state in the mission's table.
        ASSERT_EQ(EstadoAccionCamino::InitTabla(EstadoAccionCamino::kCapacidadMision), 0);
    }
    void TearDown() override {
        for (auto& b : bichos) b->ReleaseSiCargado();
        VaciaBichos(mundo);
        mundo.AplicaColas();
        mundo.BorraLuces();
        mundo.gestorSndFis = nullptr;
        EstadoAccionCamino::LiberaTabla();
        PathTool::LiberaTabla();
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // The descriptions of the training ground's squad members, by token.
    std::vector<std::pair<std::string, NodoMsb*>> Miembros(const std::string& texto) {
        std::vector<std::pair<std::string, NodoMsb*>> r;
        NodoMsb* raiz = Nodo(texto.c_str());
        NodoMsb* mision = raiz ? raiz->FindTag("MUNDO") : nullptr;
        NodoMsb* lista = mision ? mision->FindTag("BICHOS") : nullptr;
        if (!lista) return r;
        for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
            char nombre[64] = {};
            lista->GetElemento(i)->GetCadenaTag("TOKEN", nombre, sizeof nombre, "");
            for (const char* a : kAliados)
                if (std::string(nombre) == a) r.emplace_back(nombre, lista->GetElemento(i));
        }
        return r;
    }

    GestorSndFis sonidos;
    Mundo mundo;
    Mundo* anterior = nullptr;
    std::vector<std::unique_ptr<Bicho>> bichos;
};

std::string Clase(const std::string& accion) { return accion.substr(0, accion.find(' ')); }

} // namespace

TEST_F(EscuadraDemoTest, CadaAliadoCargaConLasAccionesDeSuLista) {
    const auto miembros = Miembros(TextoMisionEntrenoDemo());
    ASSERT_EQ(miembros.size(), std::size(kAliados));
    std::set<std::string> clases;
    for (const auto& [token, nodo] : miembros) {
        SCOPED_TRACE(token);
        bichos.push_back(std::make_unique<Bicho>());
        ASSERT_EQ(bichos.back()->Load(nodo), 0);
        mundo.AddBicho(bichos.back().get());
        auto* u = dynamic_cast<ComporUsuario*>(bichos.back()->GetComportamiento());
        ASSERT_NE(u, nullptr);
        const auto& m = *std::find_if(EscuadraDemo().begin(), EscuadraDemo().end(),
                                      [&](const MiembroEscuadra& e) { return token == e.token; });
        EXPECT_EQ(size_t(u->acciones.GetNumElementos()), m.acciones.size() + m.acciones2.size());
        for (const auto* l : {&m.acciones, &m.acciones2})
            for (const std::string& a : *l) clases.insert(Clase(a));
    }
    mundo.AplicaColas();
    // Every user action of the registry is some member's.
    for (const std::string& r : ListaClasesRegistradas()) {
        if (r.rfind("AU ", 0) == 0) {
            EXPECT_TRUE(clases.count(r.substr(3))) << r;
        }
    }
    // The campaign list names them all as the bonus mission's squad.
    const auto lista = ListaMisionesDemo();
    const auto entreno = std::find_if(lista.begin(), lista.end(), [](const auto& m) { return m.mis == "ENTRENO"; });
    ASSERT_NE(entreno, lista.end());
    EXPECT_EQ(entreno->aliados, std::vector<std::string>(std::begin(kAliados), std::end(kAliados)));
    EXPECT_EQ(entreno->dependeDe, "PUERTO");
}

// A class the registry lacks, or an empty class, fails the member's load; the error output names
// the member and the class.
TEST_F(EscuadraDemoTest, UnaAccionDesconocidaFallaLaCargaNombrandoAlPersonaje) {
    const std::string bueno = TextoMisionEntrenoDemo();
    struct Caso {
        const char* de;
        const char* a;
        const char* token;
    };
    for (const Caso& c : {Caso{"( AUTocarFlauta [ ] )", "( AUTocarLaFlauta [ ] )", "RARUVU"},
                          Caso{"( AUBucear [ ] )", "( \"\" [ ] )", "LANCHERO"}}) {
        SCOPED_TRACE(c.a);
        std::string texto = bueno;
        const size_t i = texto.find(c.de);
        ASSERT_NE(i, std::string::npos);
        texto.replace(i, std::strlen(c.de), c.a);
        for (const auto& [token, nodo] : Miembros(texto)) {
            if (token != c.token) continue;
            Bicho b;
            testing::internal::CaptureStderr();
            EXPECT_EQ(b.Load(nodo), 1);
            const std::string error = testing::internal::GetCapturedStderr();
            const std::string clase = std::string(c.a).substr(2, std::string(c.a).find(' ', 2) - 2);
            EXPECT_NE(error.find(std::string("\"") + c.token + "\""), std::string::npos) << error;
            EXPECT_NE(error.find(clase), std::string::npos) << error;
        }
    }
}
