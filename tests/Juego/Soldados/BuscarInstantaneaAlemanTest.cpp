// The enemy soldier searching where a character was last seen: the point ahead of the snapshot and
// its wall, the run, the look round, the turn and the search, the stimulus that starts it, the start
// parked while the weapon goes down, and the search in the saved block.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// A movement manager whose status the test sets.
struct GestorBusqueda : GestorMovimiento {
    int32_t GetEstado() const override { return estadoForzado; }
    int32_t estadoForzado = GM::PARADO;
};

// A floor square 0..100 at height 0 with a wall square (height 60) east of it.
std::unique_ptr<TablaSectores> Patio() {
    return CargaFuenteSector("ZONA A\nV 0 0\nV 100 0\nV 200 0\nV 0 100\nV 100 100\nV 200 100\n"
                             "POLIGONO 0 1 4 3 ALTURA 0 FLAGS TRANSITABLE\n"
                             "POLIGONO 1 2 5 4 ALTURA 60 FLAGS TRANSITABLE\n");
}

class BuscarSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 )"));
        tabla = Patio();
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        g_Mundo = &mundo;
        mundo.tablaSectores = tabla.get();
        RegistraBichos(mundo, {&b, &visto});
        b.pos[0] = 20.0f, b.pos[1] = 20.0f;
        b.poligono = suelo;
        visto.pos[0] = 50.0f, visto.pos[1] = 50.0f;
        visto.poligono = suelo;
        ASSERT_EQ(s.LoadDescripcion(Nodo("[ ]")), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        s.gestorMovimiento->Release();
        s.gestorMovimiento.reset(gm = new GestorBusqueda);
        gm->SetBicho(&b);
        gm->SetDisparador(s.GetDisparador());
        s.GetVigilador()->SetGestorMovimiento(gm);
        s.GetMuerte()->SetGestorMovimiento(gm);
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        sen = s.GetSentidos();
    }
    void TearDown() override {
        s.Detach();
        VaciaBichos(mundo);
        mundo.tablaSectores = nullptr;
        g_Mundo = nullptr;
        PruebaNodosMsb::TearDown();
    }
    InstantaneaBuscada Instantanea(float x, float y, float rumbo) const {
        InstantaneaBuscada i;
        i.clave = 0x1234u;
        i.rumbo = rumbo;
        i.palabras[0] = 7, i.palabras[1] = 9;
        i.pos = PosMundo{x, y, 0.0f, suelo};
        return i;
    }
    // A snapshot stimulus as the senses hand it: identity, heading bits, two words, position.
    void PonInstantanea(float rumbo) {
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = 39;
        e.datosB.palabras[0] = 0x1234;
        e.datosB.palabras[1] = std::bit_cast<int32_t>(rumbo);
        e.datosB.palabras[2] = 7, e.datosB.palabras[3] = 9;
        e.datosB.pos = PosMundo{50.0f, 50.0f, 0.0f, suelo};
        e.SetObjeto(&visto);
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
    }
    bool Buscando() const { return s.modo == CAS::MSA_ACCION && s.accion == 15; }

    ParametrosPrueba parametros;
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Mundo mundo;
    Bicho b{"SOLDADO3"};
    Bicho visto{"COMANDO"};
    CAS s;
    GestorBusqueda* gm = nullptr;
    Sentidos* sen = nullptr;
};

} // namespace

TEST_F(BuscarSoldado, ElPuntoBuscadoQuedaDelanteYAntesDeLaPared) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Caso {
        float x, y, rumbo;
        float dx, dy;
    } casos[] = {
        {50, 50, 90, 50, 60},  // +y
        {50, 50, 0, 60, 50},   // +x
        {50, 50, -90, 50, 40}, // a negative heading
        {50, 50, 450, 50, 60}, // more than a turn
        {50, 50, nan, 60, 50}, // no heading reads as 0
        {95, 50, 0, 101, 50},  // the wall east at x = 100: the blocking point one unit on
        {50, 95, 90, 50, 101}, // the floor's outer edge at y = 100
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " heading " << c.rumbo);
        s.instantaneaBuscada = Instantanea(c.x, c.y, c.rumbo);
        const PosMundo d = s.DestinoBuscarInstantanea();
        // The segment test stops a little short of the edge it meets.
        EXPECT_NEAR(d.x, c.dx, 0.25f);
        EXPECT_NEAR(d.y, c.dy, 0.25f);
        EXPECT_EQ(d.z, 0.0f);
    }
    // Without a floor there is nothing to test against: the point ahead as it is.
    s.instantaneaBuscada = Instantanea(95, 50, 0);
    s.instantaneaBuscada.pos.poligono = nullptr;
    EXPECT_NEAR(s.DestinoBuscarInstantanea().x, 105.0f, 0.01f);
}

TEST_F(BuscarSoldado, CorreMiraAlrededorSeGiraYBusca) {
    PonInstantanea(90.0f);
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    ASSERT_TRUE(Buscando());
    EXPECT_EQ(s.fase, 57);
    EXPECT_EQ(s.instantaneaBuscada.clave, 0x1234u);
    EXPECT_EQ(s.instantaneaBuscada.rumbo, 90.0f);
    EXPECT_EQ(s.instantaneaBuscada.palabras[1], 9);
    EXPECT_EQ(GetObjetivo<Bicho>(s.bichoBuscado), &visto);
    EXPECT_EQ(sen->instantanea.clave, 0x1234u) << "the senses follow the searched character";
    EXPECT_EQ(s.indicadorVisible, 1);
    EXPECT_EQ(s.ticksIndicador, 15);
    // The run pairs him with the searched character, with no end but the run's.
    EXPECT_EQ(GetObjetivo<Bicho>(s.apuntadoPorBicho), &visto);
    EXPECT_EQ(s.ticksEspera, -1);

    // Running: nothing changes until he arrives.
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 57);
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 58);
    EXPECT_EQ(GetObjetivo<Bicho>(s.apuntadoPorBicho), nullptr) << "the pair goes with the run";
    ASSERT_EQ(s.GetVigilador()->GetClaseEstado(), 0) << "alerted";
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 58);
    // The watcher settles: the turn to the heading.
    b.flagsControl |= 0x400u;
    s.GetVigilador()->ResetVista();
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 59);
    EXPECT_EQ(s.indicadorVisible, 0);
    EXPECT_EQ(b.flagsControl & 0x400u, 0u);
    // A failed turn goes on to the search as well.
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 59);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 60);
    EXPECT_EQ(s.indicadorVisible, 1);
    EXPECT_EQ(s.indicadorFijo, 1);
    // No search animation plays here: the search is over at once.
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(s.indicadorVisible, 0);
    EXPECT_EQ(sen->instantanea.clave, 0u) << "the key is cleared with the action";
}

TEST_F(BuscarSoldado, UnaCarreraFallidaAbandonaYSinPermisoNoSeBusca) {
    s.IniciaBuscarInstantanea(Instantanea(50, 50, 0), nullptr);
    ASSERT_TRUE(Buscando());
    EXPECT_EQ(GetObjetivo<Bicho>(s.bichoBuscado), nullptr);
    EXPECT_EQ(GetObjetivo<Bicho>(s.apuntadoPorBicho), nullptr) << "no character, no pair";
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);

    // A run given up on the way leaves no pair behind.
    s.IniciaBuscarInstantanea(Instantanea(50, 50, 0), &visto);
    ASSERT_TRUE(Buscando());
    ASSERT_EQ(GetObjetivo<Bicho>(s.apuntadoPorBicho), &visto);
    s.ActualizaAccion();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    EXPECT_EQ(GetObjetivo<Bicho>(s.apuntadoPorBicho), nullptr);

    // Busy shooting, or not free to leave his place: the stimulus starts nothing.
    s.GetDisparador()->estado = Disparador::DISP_DISPARANDO;
    PonInstantanea(0.0f);
    EXPECT_FALSE(s.ReaccionaEstimulo(false));
    s.GetDisparador()->estado = Disparador::DISP_NINGUNO;
    s.flags &= ~0x4u;
    PonInstantanea(0.0f);
    EXPECT_FALSE(s.ReaccionaEstimulo(false));
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}

TEST_F(BuscarSoldado, ConElArmaLevantadaLaBusquedaEsperaYArrancaLuego) {
    s.EntraAccion(7, 0);
    s.GetDisparador()->levantada = 1;
    s.IniciaBuscarInstantanea(Instantanea(50, 50, 90), &visto);
    ASSERT_EQ(s.modo, CAS::MSA_ESPERA_ARMA);
    EXPECT_EQ(s.accionPendiente, 15);
    EXPECT_EQ(s.instantaneaBuscada.rumbo, 90.0f);
    s.GetDisparador()->levantada = 0;
    s.GetDisparador()->estado = Disparador::DISP_BAJADO;
    s.Update();
    ASSERT_TRUE(Buscando());
    EXPECT_EQ(s.fase, 57);
    EXPECT_EQ(s.instantaneaBuscada.clave, 0x1234u);
    EXPECT_EQ(GetObjetivo<Bicho>(s.bichoBuscado), &visto);
}

TEST_F(BuscarSoldado, LaBusquedaVuelveEnteraEnElBloque) {
    s.IniciaBuscarInstantanea(Instantanea(50, 50, 90), &visto);
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 58);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);

    CAS c;
    {
        auto l = Lector(a);
        ASSERT_EQ(c.Serializa(0, l.get()), 0);
    }
    EXPECT_EQ(c.accion, 15);
    EXPECT_EQ(c.fase, 58);
    EXPECT_EQ(c.instantaneaBuscada.clave, 0x1234u);
    EXPECT_EQ(c.instantaneaBuscada.rumbo, 90.0f);
    EXPECT_EQ(c.instantaneaBuscada.palabras[0], 7);
    EXPECT_EQ(c.instantaneaBuscada.palabras[1], 9);
    EXPECT_EQ(c.instantaneaBuscada.pos.x, 50.0f);
    EXPECT_EQ(c.instantaneaBuscada.pos.poligono, suelo);
    EXPECT_EQ(GetObjetivo<Bicho>(c.bichoBuscado), &visto);
    EXPECT_EQ(GetObjetivo<Bicho>(c.personajeInstantanea), &visto);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(c.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    c.Detach();

    // The character gone from the world: a name that finds no one refuses the block, naming him.
    s.Detach();
    QuitaBicho(mundo, &visto);
    CAS sinVisto;
    {
        auto l = Lector(a);
        ASSERT_EQ(sinVisto.Serializa(0, l.get()), 1);
        EXPECT_NE(std::string(l->GetError()).find("COMANDO"), std::string::npos) << l->GetError();
    }
    EXPECT_FALSE(sinVisto.IsActivo());
    EXPECT_EQ(GetObjetivo<Bicho>(sinVisto.bichoBuscado), nullptr);
}
