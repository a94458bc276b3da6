// The demo harbour's walk east: from its start to its end a walker must go round the warehouse's
// footprint, crouch under the gantry, swim the basin and take the stairs' automatic transfer.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/MundoPuerto.h"

#include <gtest/gtest.h>

namespace {

class PaseoPuerto : public MundoPuerto {
protected:
    void SetUp() override {
        MundoPuerto::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(mundo.gestoresMapa, nullptr);
        BancoPosiciones* banco = mundo.gestoresMapa->bancoPosiciones.get();
        ASSERT_NE(banco, nullptr);
        const Transfer* a = banco->FindTransfer("PASEO_INICIO");
        const Transfer* z = banco->FindTransfer("PASEO_FIN");
        ASSERT_TRUE(a && z);
        inicio = a->GetPosicion();
        fin = z->GetPosicion();
        ASSERT_TRUE(inicio.poligono && fin.poligono);
        bicho.motor = &motor;
        bicho.bando = BANDO_ALIADO;
        bicho.tipoMotor = 1;
    }
    int Busca(uint32_t opciones) {
        CapacidadesMovimiento filtro;
        CapacidadesMovimiento::AjustaABicho(&bicho, &filtro, opciones);
        const float o[3] = {inicio.x, inicio.y, inicio.z}, d[3] = {fin.x, fin.y, fin.z};
        return BuscadorCaminos::BuscaCamino(&bicho, inicio.poligono, o, fin.poligono, d, r, TMOV_ALIADO_ANFIBIO,
                                            opciones, &filtro, 1, 1, -1.0f);
    }

    PosMundo inicio, fin;
    Bicho bicho;
    Motor motor;
    ResultadoCamino r;
};

} // namespace

// The stairs come first; the platform's passage and the yard's east gate lead between the harbour
// and the barracks yard, each to the other's scenario.
TEST_F(PaseoPuerto, LaEscaleraLlevaAlMuelleBajo) {
    const GestorAutoTransfers* g = mundo.gestoresMapa->autoTransfers.get();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->GetNumTransfers(), 3);
    EXPECT_EQ(g->transfers[0].destino, fin.poligono);
    for (const AutoTransfer& t : g->transfers) {
        EXPECT_TRUE(t.origen->flags & GestorAutoTransfers::kFlagPoligono);
        EXPECT_EQ(g->FindAutoTransfer(t.origen), &t);
    }
    EXPECT_NE(g->transfers[1].escenario, g->transfers[0].escenario) << "the passage leads into the yard";
    EXPECT_EQ(g->transfers[2].escenario, g->transfers[0].escenario) << "the gate leads back to the harbour";
}

TEST_F(PaseoPuerto, DelInicioAlFinPorLaEscalera) {
    ASSERT_EQ(Busca(0x103), 0);
    EXPECT_EQ(r.recto, 0);
    ASSERT_GE(r.GetNumNodos(), 2u);
    EXPECT_EQ(r.GetNodo(0)->objeto, inicio.poligono);
    const NodoCamino* ultimo = r.GetNodo(r.GetNumNodos() - 1);
    EXPECT_EQ(ultimo->tipo, NODO_AUTOTRANSFER);
    EXPECT_EQ(ultimo->objeto, fin.poligono);
    bool agachado = false, agua = false;
    for (uint32_t i = 0; i < r.GetNumNodos(); i++) {
        agachado |= (r.GetNodo(i)->objeto->flags & PoligonoSuelo::kSoloAgachado) != 0;
        agua |= r.GetNodo(i)->objeto->tipoSuelo == 2;
    }
    EXPECT_TRUE(agachado);
    EXPECT_TRUE(agua);
}

TEST_F(PaseoPuerto, CadaTramoEsElUnicoCamino) {
    // Standing only: the gantry is refused and there is no other way.
    EXPECT_EQ(Busca(0x3), 1);
    // Without the automatic transfers the lower quay cannot be reached.
    EXPECT_EQ(Busca(0x103 | FL_NO_USA_AUTOTRANSFERS), 1);
}
