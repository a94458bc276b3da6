// Shared vision of crowd groups: pooling, adoption, forgetting and the saved block.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/UtilesCompor/VistaCompartida.h"

#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

namespace {

// Every seer keeps seeing; lines are clear unless the test blocks them.
class ServiciosPrueba : public ServiciosVistaCompartida {
public:
    // One flag answers for each seer and target pair, so setting sigueViendo to false makes the
    // whole group lose sight at the next check, for entities and handling points alike.
    bool IsViendo(const Bicho*, const Bicho*) override { return sigueViendo; }
    bool IsViendo2(const Bicho*, const PuntoManejo*) override { return sigueViendo; }
    bool TestLineaVision(Bicho*, const Objetivo&) override { return lineaLibre; }
    bool sigueViendo = true;
    bool lineaLibre = true;
};

// Three members of group 7 stand at x = 0, 10 and 20, the soldiers at 100 and 300. They share one
// polygon and scenario 0, so distance along x settles range and closeness unless a test changes
// something else.
class VistaCompartidaTest : public ::testing::Test {
protected:
    void SetUp() override {
        v.SetServicios(&servicios);
        v.Init();
        for (int i = 0; i < 3; i++) {
            Prepara(miembros[i], bichos[i], float(i * 10));
            // There is no AddGrupo call before this: adding the first member creates group 7, and
            // the next two join it.
            ASSERT_TRUE(v.AddMiembro(7, &miembros[i]));
        }
        Coloca(soldadoA, 100);
        Coloca(soldadoB, 300);
    }
    // The pool is released while the members and entities it points to still exist. Some tests
    // have already released it themselves, so a second Release must do no harm.
    void TearDown() override { v.Release(); }

    void Coloca(Bicho& b, float x) {
        b.pos[0] = x;
        b.poligono = &suelo;
        b.escenario = 0;
    }
    // The link goes both ways. The restore tests register only entities in the world yet expect
    // the member pointers back, and valorD is what leads from an entity to its member.
    void Prepara(MiembroVistaCompartida& m, Bicho& b, float x) {
        Coloca(b, x);
        m.clave = 7;
        m.tipoArma = 12;
        // A reach of 1000 covers each distance used here (300 at most), so range excludes nobody
        // until a test lowers it.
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

// Follows one target from two reports to one adoption. Two reports of the same soldier must merge
// into a single record with two seers, and the adoption itself is made by UpdateVisibles.
TEST_F(VistaCompartidaTest, MiembroOciosoAdoptaLoQueVenOtros) {
    EXPECT_TRUE(v.Comparte(7, A(soldadoA), &miembros[0]));
    EXPECT_TRUE(v.Comparte(7, A(soldadoA), &miembros[1]));
    GrupoVistaCompartida* g = v.GetGrupo(7);
    ASSERT_EQ(g->vistos.GetNumElementos(), 1);
    EXPECT_EQ(g->vistos.GetPrimero()->videntes.GetNumElementos(), 2);
    v.UpdateVisibles();
    // The whole flag word is compared, so adopting must leave no other flag set; the seer below is
    // only checked for the adoption bit.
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
    // B is reported before A so that report order and distance disagree: if the first report won a
    // tie, member 1 would take B (290 away) instead of A (90 away).
    v.Comparte(7, A(soldadoA), &miembros[0]);
    v.UpdateVisibles();
    // Equal adopter counts: member 1 (at 10) takes the closer A, then member 2 takes B, which
    // nobody has, although farther; the fourth ties again and takes the closer.
    EXPECT_EQ(miembros[1].objetivo.GetBicho(), &soldadoA);
    EXPECT_EQ(miembros[2].objetivo.GetBicho(), &soldadoB);
    EXPECT_EQ(cuarto.objetivo.GetBicho(), &soldadoA);
    // The fourth member is local to this test and dies before TearDown, so it must leave the group
    // first or the pool would keep a dangling pointer.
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
    // Each rejected row spoils one condition of the accepted rifle row. For range, member 2 at 20
    // is 80 away from soldier A at 100, so a reach of 50 falls short and 1000 is enough.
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
        // Resets the group for the next row. The first Update uses up this round's report and the
        // second, finding no new one, drops the record. Without this an adoption from one row
        // would still be there in the next and hide a refusal.
        v.RemoveMiembro(7, &miembros[2]);
        v.Update();
        v.Update();
        ASSERT_EQ(v.GetGrupo(7)->vistos.GetNumElementos(), 0);
        v.AddMiembro(7, &miembros[2]);
    }
}

// A member at a window stands where its dummy shows it: range and scenario are measured from there.
TEST_F(VistaCompartidaTest, MiembroEnVentanaSeMideDesdeSuDummy) {
    TablaSectores tabla;
    ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 3}, {1, 0, 3}}), 0);
    Mundo mundo;
    mundo.tablaSectores = &tabla;
    // The global world is swapped for a local one and must be put back at the end, as later tests
    // use the same global.
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    Bicho ventana("VENTANA");
    Dummy dummy;
    bichos[2].dummy = &dummy;
    miembros[2].alcance = 50; // member 2 stands at 20, soldier A at 100
    struct Caso {
        const char* que;
        bool enVentana;
        float x;
        int32_t sector;
        bool adopta;
    };
    // With a reach of 50 and the target at 100, the member's own place at 20 is 80 away and fails.
    // A dummy at 90 is 10 away and passes; one at 200 is 100 away and fails.
    const Caso casos[] = {
        {"its own place is out of range", false, 90, 0, false},
        {"at the window, its dummy within range", true, 90, 0, true},
        {"at the window, its dummy out of range", true, 200, 0, false},
        {"at the window, its dummy in another scenario", true, 90, 1, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The dummy stays attached in each case; only the window pointer decides whether it is
        // used for measuring.
        bichos[2].ventana = c.enVentana ? &ventana : nullptr;
        dummy.pos[0] = c.x;
        // The entity's own scenario stays 0, so in the last case the refusal can only come from
        // the dummy's polygon, taken from sector 1.
        dummy.poligono = tabla.GetSector(c.sector)->GetPoligono(0);
        v.Comparte(7, A(soldadoA), &miembros[0]);
        v.UpdateVisibles();
        EXPECT_EQ(miembros[2].objetivo.GetBicho() == &soldadoA, c.adopta);
        v.RemoveMiembro(7, &miembros[2]);
        v.Update();
        v.Update();
        v.AddMiembro(7, &miembros[2]);
    }
    // The fixture's entity outlives the local window and dummy, so both pointers are cleared
    // before those objects go.
    bichos[2].ventana = nullptr;
    bichos[2].dummy = nullptr;
    mundo.tablaSectores = nullptr;
    g_Mundo = anterior;
}

// A pooled handling point comes back from a saved game as that handling point, not as its entity,
// and saves to the same bytes.
TEST_F(VistaCompartidaTest, UnPuntoDeManejoSeGuardaComoPunto) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    RegistraBichos(mundo, {&bichos[0], &bichos[1], &bichos[2], &soldadoA});
    auto* d = new Dummy; // the world's once added
    d->cargado = 1;
    d->bicho = &soldadoA;
    soldadoA.dummy = d;
    ASSERT_EQ(mundo.AddDummy(d), 0);
    mundo.AplicaColas();
    d->pos[0] = 140;
    Objetivo punto;
    punto.SetPuntoManejo(d->GetPuntoManejo());
    v.Comparte(7, punto, &miembros[0]);
    v.UpdateVisibles();
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(v.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    // The first pool lets go of the members before a second pool is restored around the same ones.
    v.Release();

    VistaCompartida r;
    r.SetServicios(&servicios);
    auto lector = Lector(bytes);
    ASSERT_EQ(r.Serializa(0, lector.get()), 0);
    GrupoVistaCompartida* g = r.GetGrupo(7);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->vistos.GetNumElementos(), 1);
    const Objetivo& o = g->vistos.GetPrimero()->objetivo;
    EXPECT_FALSE(o.HasBicho());
    EXPECT_EQ(o.GetPuntoManejo(), d->GetPuntoManejo());
    EXPECT_EQ(o.GetBicho(), &soldadoA) << "through the point's owner";
    // The point's dummy is at 140 while its owner stands at 100, so this tells a restored point
    // from a restored entity.
    EXPECT_EQ(o.GetPosicion().x, 140);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(r.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    r.Release();
    mundo.BorraDummies();
    VaciaBichos(mundo);
    g_Mundo = anterior;
}

TEST_F(VistaCompartidaTest, ObjetivoSinInformesDesapareceYSusAdoptantesLoPierden) {
    v.Comparte(7, A(soldadoA), &miembros[0]);
    v.UpdateVisibles();
    ASSERT_EQ(miembros[1].flags, MiembroVistaCompartida::FL_ADOPTADO);
    // Reported again: the adopter keeps it even out of range.
    v.Update();
    v.Comparte(7, A(soldadoA), &miembros[0]);
    // Soldier A is 90 away from member 1, far beyond a reach of 1. Range is therefore a condition
    // for taking a target, not for keeping it.
    miembros[1].alcance = 1;
    v.UpdateVisibles();
    EXPECT_EQ(miembros[1].objetivo.GetBicho(), &soldadoA);
    // A seer that lost sight leaves the seers; the record stays while reported.
    servicios.sigueViendo = false;
    // The report made since the previous Update keeps the record alive through this one, though
    // its only seer is dropped.
    v.Update();
    EXPECT_EQ(v.GetGrupo(7)->vistos.GetPrimero()->videntes.GetNumElementos(), 0);
    // Nobody reports it during this tick.
    v.Update();
    EXPECT_EQ(v.GetGrupo(7)->vistos.GetNumElementos(), 0);
    EXPECT_EQ(miembros[1].flags, 0u);
    EXPECT_TRUE(miembros[1].objetivo.IsVacio());
}

// Removing the last member does not remove the group, so AddGrupo refuses the key and a new member
// joins the existing group.
TEST_F(VistaCompartidaTest, GrupoVacioSeQuedaYSeReutiliza) {
    for (auto& m : miembros) v.RemoveMiembro(7, &m);
    EXPECT_TRUE(v.FindGrupo(7));
    EXPECT_FALSE(v.AddGrupo(7));
    EXPECT_TRUE(v.AddMiembro(7, &miembros[0]));
    EXPECT_EQ(v.GetNumGrupos(), 1);
    // Unlike AddMiembro, reporting a target does not create a missing group; it just returns
    // false.
    EXPECT_FALSE(v.Comparte(8, A(soldadoA), &miembros[0])) << "no group of that key";
    v.Init();
    EXPECT_EQ(v.GetNumGrupos(), 1) << "Init on an active pool changes nothing";
}

TEST_F(VistaCompartidaTest, GrabaYRestauraConMiembroDesaparecido) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    // M1 is left out on purpose: it is still a member when the pool is saved, but the load cannot
    // find it in the world.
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
    // Walking by nodes shows that the missing member keeps its place as a null entry, so the order
    // and the count of three survive.
    n = g->miembros.GetSiguiente(n);
    EXPECT_EQ(ListaEnlazada<MiembroVistaCompartida*>::GetElemento(n), nullptr) << "M1 is not in the world";
    ASSERT_EQ(g->vistos.GetNumElementos(), 1);
    EXPECT_EQ(g->vistos.GetPrimero()->objetivo.GetBicho(), &soldadoA);
    // Members 1 and 2 had both adopted the target, and the count stays at 2 although M1 no longer
    // resolves.
    EXPECT_EQ(g->vistos.GetPrimero()->adoptantes.GetNumElementos(), 2);
    // Updating the restored pool must cope with the null entries left by the missing member.
    r.Update();
    r.Release();

    // Counts beyond what the stream holds fail.
    std::vector<uint8_t> corto(bytes.begin(), bytes.begin() + 5);
    // After the first five saved bytes comes a little-endian count of 0x0fffffff, or 268,435,455,
    // with no data behind it. It is positive, so a check for negative counts alone would let it
    // through.
    corto.insert(corto.end(), {0xff, 0xff, 0xff, 0x0f});
    VistaCompartida m;
    auto lc = Lector(corto);
    EXPECT_EQ(m.Serializa(0, lc.get()), 1);
    VaciaBichos(mundo);
    g_Mundo = anterior;
}

} // namespace
