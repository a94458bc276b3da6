// Poles: the record and flags on the owner, the climbing point (alternative, cable, behind the
// pole, refused ground) and the saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPoste.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolumenesDatos.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Ground with flag 0x800 (x -100..0), walkable ground (0..100), unwalkable ground (100..200).
class PosteMundo : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // 2049 is 0x801, so the first square carries the 0x800 flag together with bit 0x1. The
        // middle square lies at height 5, which is why accepted climbing points come out with z 5.
        tabla = CargaFuenteSector("VERSION 0\nV -100 0\nV 0 0\nV 0 100\nV -100 100\nV 100 0\nV 100 100\n"
                                  "V 200 0\nV 200 100\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS 2049\n"
                                  "POLIGONO 1 4 5 2 ALTURA 5 FLAGS TRANSITABLE\n"
                                  "POLIGONO 4 6 7 5 ALTURA 0 FLAGS 0\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"PRUEBA"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&poste});
        suelo = tabla->GetSector(0)->FindPoligono(50, 50);
        ASSERT_NE(suelo, nullptr);
        ASSERT_TRUE(suelo->IsTransitable());
    }
    void TearDown() override {
        if (c.GetBicho()) c.QuitaBicho();
        poste.compor = nullptr;
        VaciaBichos(mundo);
        // The tests put pointers to their own local cables here. Those do not outlive the test
        // body, so the list is emptied rather than left for a later read.
        mundo.cables.clear();
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // Can be called repeatedly in one test: the former record is detached and the position written
    // anew, since POSICION_BICHO may have moved the pole. The heading must be set before the
    // component is built, because the record takes its angle from it.
    void Crea(const char* texto, float x, uint32_t angulo) {
        if (c.GetBicho()) c.QuitaBicho();
        poste.pos[0] = x, poste.pos[1] = 50, poste.pos[2] = 5;
        poste.angulo = angulo;
        poste.poligono = suelo;
        ASSERT_EQ(c.Init(Nodo(texto)), 0);
        ASSERT_EQ(c.SetBicho(&poste), 0);
        poste.compor = &c;
        c.PostInit();
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho poste{"POSTE_1"};
    ComporPoste c;
};

} // namespace

TEST_F(PosteMundo, ElRegistroVaEnElDuenoConSuAngulo) {
    Crea("[ .ALTURA 300 .RADIO_POSTE_OCLUSOR 6 .POSICION_POSTE_OCLUSOR ( 1 2 3 ) ]", 50, 0x1234);
    EXPECT_EQ(poste.tipo, 53u);
    EXPECT_EQ(poste.datosTipo, &c.datosPoste);
    EXPECT_TRUE(poste.flagsB & ComporPoste::kPoste);
    EXPECT_FLOAT_EQ(c.datosPoste.altura, 300);
    EXPECT_EQ(c.datosPoste.radioPosteOclusor, 6);
    EXPECT_FLOAT_EQ(c.datosPoste.posOclusor[2], 3);
    EXPECT_EQ(c.datosPoste.angulo, 0x1234u);
    EXPECT_EQ(c.datosPoste.tieneAlternativa, 0);
    c.QuitaBicho();
    EXPECT_EQ(poste.tipo, 0u);
    EXPECT_EQ(poste.datosTipo, nullptr);
    EXPECT_FALSE(poste.flagsB & ComporPoste::kPoste);
}

// The point lies 18 units behind the pole: from x 50 that is 50 - 18 = 32 with heading 0, and 68
// after half a turn. From 90 turned round it is 108, on the unwalkable square; from 10 it is -8,
// on the 0x800 square. An alternative goes before both this point and the cable's, and its z comes
// from the floor, so 40 becomes 5. On bad ground it is refused, with no return to 32.
TEST_F(PosteMundo, ElPuntoDeSubida) {
    struct Caso {
        const char* texto;
        float x;
        uint32_t angulo;
        bool vale;
        // Refused cases carry zeros here, which the loop does not compare.
        float px, py, pz;
    } casos[] = {
        {"[ ]", 50, 0, true, 32, 50, 5},                                            // 18 behind
        {"[ ]", 50, 0x80000000u, true, 68, 50, 5},                                  // turned round
        {"[ ]", 90, 0x80000000u, false, 0, 0, 0},                                   // unwalkable ground
        {"[ ]", 10, 0, false, 0, 0, 0},                                             // ground flag 0x800
        {"[ .POSICION_ESCALAR_ALTERNATIVA ( 70 20 40 ) ]", 50, 0, true, 70, 20, 5}, // the alternative
        {"[ .POSICION_ESCALAR_ALTERNATIVA ( 150 20 40 ) ]", 50, 0, false, 0, 0, 0}, // on bad ground
        {"[ .CABLE C1 ]", 50, 0, true, 32, 50, 5},                                  // the cable's first crossing
        {"[ .CABLE C1 .POSICION_ESCALAR_ALTERNATIVA ( 70 20 0 ) ]", 50, 0, true, 70, 20, 5},
    };
    // The cable runs along y 50, straight through the pole. The line is 18 units from x 50 at 32
    // and at 68, and the first is expected. It must be in the world's list before Crea, so that
    // the name C1 can be found.
    Cable cable;
    ASSERT_EQ(cable.Load(Nodo("[ .ESC PRUEBA .TOKEN C1 .NODOS ( [ .POS ( 0 50 0 ) .ALTURA 10 ]"
                              " [ .POS ( 99 50 5 ) .ALTURA 10 ] ) ]")),
              0);
    mundo.cables.push_back(&cable);
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << k.texto << " x " << k.x);
        Crea(k.texto, k.x, k.angulo);
        PosMundo p;
        ASSERT_EQ(ComporPoste::GetPuntoSubida(&poste, p), k.vale);
        if (!k.vale) continue;
        EXPECT_NEAR(p.x, k.px, 1e-3);
        EXPECT_NEAR(p.y, k.py, 1e-3);
        EXPECT_NEAR(p.z, k.pz, 1e-3);
        EXPECT_EQ(p.poligono, suelo);
    }
    // A cable line that passes the pole by finds no hold.
    Cable lejos;
    // This line runs at y 90, 40 units from the pole and so beyond the 18. The ground at 32 behind
    // the pole would do, yet a pole with a cable does not fall back to it.
    ASSERT_EQ(lejos.Load(Nodo("[ .ESC PRUEBA .TOKEN C2 .NODOS ( [ .POS ( 0 90 0 ) .ALTURA 10 ]"
                              " [ .POS ( 99 90 5 ) .ALTURA 10 ] ) ]")),
              0);
    mundo.cables.push_back(&lejos);
    Crea("[ .CABLE C2 ]", 50, 0);
    EXPECT_EQ(c.datosPoste.cable, &lejos);
    PosMundo p;
    EXPECT_FALSE(ComporPoste::GetPuntoSubida(&poste, p));
    EXPECT_FALSE(ComporPoste::GetPuntoSubida(nullptr, p));
}

TEST_F(PosteMundo, PosicionBichoLoLlevaAlli) {
    Crea("[ .POSICION_BICHO ( 60 30 5 ) ]", 50, 0);
    EXPECT_NEAR(poste.pos[0], 60, 1e-3);
    EXPECT_NEAR(poste.pos[1], 30, 1e-3);
    EXPECT_EQ(poste.poligono, suelo);
    EXPECT_TRUE(poste.flagsD & ComporPoste::kPosicionFija);
}

TEST_F(PosteMundo, LaZonaDeSeleccionTieneLaAlturaDelPoste) {
    Charco zona;
    poste.zonaSeleccion = &zona;
    poste.escenario = 0;
    Crea("[ .ALTURA 300 .POSICION_BICHO ( 60 30 5 ) ]", 50, 0);
    EXPECT_FLOAT_EQ(zona.tamano, 300);
    EXPECT_NEAR(zona.pos[0], 60, 1e-3);
    EXPECT_NEAR(zona.pos[1], 30, 1e-3);
    // The entity's own refresh keeps it.
    poste.UpdateZonaSeleccion();
    EXPECT_FLOAT_EQ(zona.tamano, 300);
    EXPECT_NEAR(zona.pos[0], 60, 1e-3);
    // The zone is a local of this test while the pole belongs to the fixture, so the link is cut
    // before the zone goes away.
    poste.zonaSeleccion = nullptr;
}

TEST_F(PosteMundo, ElBloqueGuardadoVuelveIgual) {
    Cable cable;
    ASSERT_EQ(cable.Load(Nodo("[ .ESC PRUEBA .TOKEN C1 .NODOS ( [ .POS ( 0 50 0 ) .ALTURA 10 ]"
                              " [ .POS ( 99 50 5 ) .ALTURA 10 ] ) ]")),
              0);
    mundo.cables.push_back(&cable);
    Crea("[ .ALTURA 250 .CABLE C1 .POSICION_ESCALAR_ALTERNATIVA ( 70 20 0 ) .POSICION_BICHO ( 60 30 5 ) ]", 50, 0x4000);
    StreamGrabacionEscritura w(128, 128);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ComporPoste copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    // The same object, not a copy: the load finds the cable in the world's list, which must still
    // hold it at this point.
    EXPECT_EQ(copia.datosPoste.cable, &cable);
    EXPECT_FLOAT_EQ(copia.datosPoste.altura, 250);
    EXPECT_EQ(copia.datosPoste.tieneAlternativa, 1);
    EXPECT_FLOAT_EQ(copia.datosPoste.posAlternativa[0], 70);
    EXPECT_EQ(copia.datosPoste.angulo, 0x4000u);
    EXPECT_FLOAT_EQ(copia.datosPoste.posicionBicho[1], 30);
    EXPECT_EQ(poste.datosTipo, &copia.datosPoste);
    StreamGrabacionEscritura w2(128, 128);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    // The copy dies with this test but the pole lives on in the fixture and points into the copy's
    // record, so the copy lets go here.
    copia.QuitaBicho();
}
