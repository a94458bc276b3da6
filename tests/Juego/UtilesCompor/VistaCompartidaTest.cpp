// Shared vision of crowd groups: pooling, adoption, forgetting and the saved block.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/UtilesCompor/VistaCompartida.h"

#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

namespace {

// Every seer keeps seeing; lines are clear unless the test blocks them.
class ServiciosPrueba : public ServiciosVistaCompartida {
public:
    bool IsViendo(const Bicho*, const Bicho*) override { return sigueViendo; }
    bool IsViendo2(const Bicho*, const PuntoManejo*) override { return sigueViendo; }
    bool TestLineaVision(Bicho*, const Objetivo&) override { return lineaLibre; }
    bool sigueViendo = true;
    bool lineaLibre = true;
};

class VistaCompartidaTest : public ::testing::Test {
protected:
    void SetUp() override {
        v.SetServicios(&servicios);
        v.Init();
        for (int i = 0; i < 3; i++) {
            Prepara(miembros[i], bichos[i], float(i * 10));
            ASSERT_TRUE(v.AddMiembro(7, &miembros[i]));
        }
        Coloca(soldadoA, 100);
        Coloca(soldadoB, 300);
    }
    void TearDown() override { v.Release(); }

    void Coloca(Bicho& b, float x) {
        b.pos[0] = x;
        b.poligono = &suelo;
        b.escenario = 0;
    }
    void Prepara(MiembroVistaCompartida& m, Bicho& b, float x) {
        Coloca(b, x);
        m.clave = 7;
        m.tipoArma = 12;
        m.alcance = 1000;
        m.bicho = &b;
        b.valorD = &m;
    }
    Objetivo A(Bicho& b) {
        Objetivo o;
        o.SetBicho(&b);
        return o;
    }

    ServiciosPrueba servicios;
    VistaCompartida v;
    PoligonoSuelo suelo;
    Bicho bichos[3] = {Bicho("M0"), Bicho("M1"), Bicho("M2")};
    MiembroVistaCompartida miembros[3];
    Bicho soldadoA{"SOLDADO_A"}, soldadoB{"SOLDADO_B"};
};

TEST_F(VistaCompartidaTest, MiembroOciosoAdoptaLoQueVenOtros) {
    EXPECT_TRUE(v.Comparte(7, A(soldadoA), &miembros[0]));
    EXPECT_TRUE(v.Comparte(7, A(soldadoA), &miembros[1]));
    GrupoVistaCompartida* g = v.GetGrupo(7);
    ASSERT_EQ(g->vistos.GetNumElementos(), 1);
    EXPECT_EQ(g->vistos.GetPrimero()->videntes.GetNumElementos(), 2);
    v.UpdateVisibles();
    EXPECT_EQ(miembros[2].flags, MiembroVistaCompartida::FL_ADOPTADO);
    EXPECT_EQ(miembros[2].objetivo.GetBicho(), &soldadoA);
    EXPECT_EQ(miembros[0].flags & MiembroVistaCompartida::FL_ADOPTADO, 0u) << "seers adopt nothing";

    // The adopter reports its own sighting: it gives the adopted target up in the same call.
    EXPECT_TRUE(v.Comparte(7, A(soldadoB), &miembros[2]));
    EXPECT_EQ(miembros[2].flags & MiembroVistaCompartida::FL_ADOPTADO, 0u);
    EXPECT_TRUE(miembros[2].objetivo.IsVacio());
    EXPECT_EQ(g->vistos.GetPrimero()->adoptantes.GetNumElementos(), 0);
}

TEST_F(VistaCompartidaTest, GanaElMenosAdoptadoYEnEmpateElMasCercano) {
    Bicho extra("M3");
    MiembroVistaCompartida cuarto;
    Prepara(cuarto, extra, 0);
    ASSERT_TRUE(v.AddMiembro(7, &cuarto));
    // Both targets seen by member 0; member 1 goes idle.
    v.Comparte(7, A(soldadoB), &miembros[0]);
    v.Comparte(7, A(soldadoA), &miembros[0]);
    v.UpdateVisibles();
    // Equal adopter counts: member 1 (at 10) takes the closer A, then member 2 takes B, which
    // nobody has, although farther; the fourth ties again and takes the closer.
    EXPECT_EQ(miembros[1].objetivo.GetBicho(), &soldadoA);
    EXPECT_EQ(miembros[2].objetivo.GetBicho(), &soldadoB);
    EXPECT_EQ(cuarto.objetivo.GetBicho(), &soldadoA);
    v.RemoveMiembro(7, &cuarto);
}

TEST_F(VistaCompartidaTest, QuienPuedeAdoptar) {
    struct Caso {
        const char* que;
        int32_t tipoArma;
        uint32_t flagsControl;
        float alcance;
        int32_t escenario;
        bool linea;
        bool adopta;
    };
    const Caso casos[] = {
        {"rifle", 12, 0, 1000, 0, true, true},
        {"no weapon", 0, 0, 1000, 0, true, false},
        {"armoured target, rifle", 12, 0x10000, 1000, 0, true, false},
        {"armoured target, bazooka", 36, 0x10000, 1000, 0, true, true},
        {"out of range", 12, 0, 50, 0, true, false},
        {"other scenario", 12, 0, 1000, 1, true, false},
        {"blocked line", 12, 0, 1000, 0, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        miembros[2].tipoArma = c.tipoArma;
        miembros[2].alcance = c.alcance;
        bichos[2].escenario = c.escenario;
        soldadoA.flagsControl = c.flagsControl;
        servicios.lineaLibre = c.linea;
        v.Comparte(7, A(soldadoA), &miembros[0]);
        v.UpdateVisibles();
        EXPECT_EQ(miembros[2].objetivo.GetBicho() == &soldadoA, c.adopta);
        v.RemoveMiembro(7, &miembros[2]);
        v.Update();
        v.Update();
        ASSERT_EQ(v.GetGrupo(7)->vistos.GetNumElementos(), 0);
        v.AddMiembro(7, &miembros[2]);
    }
}

TEST_F(VistaCompartidaTest, ObjetivoSinInformesDesapareceYSusAdoptantesLoPierden) {
    v.Comparte(7, A(soldadoA), &miembros[0]);
    v.UpdateVisibles();
    ASSERT_EQ(miembros[1].flags, MiembroVistaCompartida::FL_ADOPTADO);
    // Reported again: the adopter keeps it even out of range.
    v.Update();
    v.Comparte(7, A(soldadoA), &miembros[0]);
    miembros[1].alcance = 1;
    v.UpdateVisibles();
    EXPECT_EQ(miembros[1].objetivo.GetBicho(), &soldadoA);
    // A seer that lost sight leaves the seers; the record stays while reported.
    servicios.sigueViendo = false;
    v.Update();
    EXPECT_EQ(v.GetGrupo(7)->vistos.GetPrimero()->videntes.GetNumElementos(), 0);
    // Nobody reports it during this tick.
    v.Update();
    EXPECT_EQ(v.GetGrupo(7)->vistos.GetNumElementos(), 0);
    EXPECT_EQ(miembros[1].flags, 0u);
    EXPECT_TRUE(miembros[1].objetivo.IsVacio());
}

TEST_F(VistaCompartidaTest, GrupoVacioSeQuedaYSeReutiliza) {
    for (auto& m : miembros) v.RemoveMiembro(7, &m);
    EXPECT_TRUE(v.FindGrupo(7));
    EXPECT_FALSE(v.AddGrupo(7));
    EXPECT_TRUE(v.AddMiembro(7, &miembros[0]));
    EXPECT_EQ(v.GetNumGrupos(), 1);
    EXPECT_FALSE(v.Comparte(8, A(soldadoA), &miembros[0])) << "no group of that key";
    v.Init();
    EXPECT_EQ(v.GetNumGrupos(), 1) << "Init on an active pool changes nothing";
}

TEST_F(VistaCompartidaTest, GrabaYRestauraConMiembroDesaparecido) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    RegistraBichos(mundo, {&bichos[0], &bichos[2], &soldadoA});
    v.Comparte(7, A(soldadoA), &miembros[0]);
    v.UpdateVisibles();
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(v.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "VCHC");
    v.Release();

    VistaCompartida r;
    r.SetServicios(&servicios);
    auto lector = Lector(bytes);
    ASSERT_EQ(r.Serializa(0, lector.get()), 0);
    EXPECT_TRUE(r.IsActiva());
    GrupoVistaCompartida* g = r.GetGrupo(7);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->miembros.GetNumElementos(), 3);
    NodoLista* n = g->miembros.GetPrimerNodo();
    EXPECT_EQ(ListaEnlazada<MiembroVistaCompartida*>::GetElemento(n), &miembros[0]);
    n = g->miembros.GetSiguiente(n);
    EXPECT_EQ(ListaEnlazada<MiembroVistaCompartida*>::GetElemento(n), nullptr) << "M1 is not in the world";
    ASSERT_EQ(g->vistos.GetNumElementos(), 1);
    EXPECT_EQ(g->vistos.GetPrimero()->objetivo.GetBicho(), &soldadoA);
    EXPECT_EQ(g->vistos.GetPrimero()->adoptantes.GetNumElementos(), 2);
    r.Update();
    r.Release();

    // Counts beyond what the stream holds fail.
    std::vector<uint8_t> corto(bytes.begin(), bytes.begin() + 5);
    corto.insert(corto.end(), {0xff, 0xff, 0xff, 0x0f});
    VistaCompartida m;
    auto lc = Lector(corto);
    EXPECT_EQ(m.Serializa(0, lc.get()), 1);
    VaciaBichos(mundo);
    g_Mundo = anterior;
}

} // namespace
