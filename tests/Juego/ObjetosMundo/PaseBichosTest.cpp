// The observed creature: requests by priority, the candidate fallback, switching off, and the
// saved block.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/PaseBichos.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <vector>

// The standing request has priority 2: proposals of 1 and 2 leave a in place, and 3 brings in b.
// An equal priority is therefore not enough.
TEST(PaseBichos, ProponeSoloSustituyeUnaPrioridadMenor) {
    Bicho a("A"), b("B");
    struct Caso {
        int32_t prioridad;
        const Bicho* esperado;
    };
    const Caso casos[] = {{1, &a}, {2, &a}, {3, &b}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.prioridad);
        PaseBichos p;
        p.Reset();
        p.Init(&a, 2);
        p.Propone(&b, c.prioridad);
        EXPECT_EQ(p.Get(), c.esperado);
    }
    PaseBichos vacio;
    vacio.Reset();
    vacio.Propone(&b, 0);
    EXPECT_EQ(vacio.Get(), &b) << "without a request any priority is taken";
}

TEST(PaseBichos, ClearApagaHastaLaSiguientePeticion) {
    Bicho a("A"), b("B"), c("C");
    PaseBichos p;
    p.Reset();
    EXPECT_EQ(p.Get(), nullptr);
    p.AddCandidato(&a);
    p.AddCandidato(&b);
    EXPECT_EQ(p.Get(), &a) << "the first candidate";
    // Turning the list off hides the candidates without removing them; they count again once it is
    // allowed.
    p.SetPermitirLista(0);
    EXPECT_EQ(p.Get(), nullptr);
    p.SetPermitirLista(1);

    p.Clear();
    EXPECT_EQ(p.Get(), nullptr);
    p.AddCandidato(&c);
    EXPECT_EQ(p.Get(), &c) << "a candidate after a Clear goes to the front";
    // All three are present, so Clear switches the answer off but keeps the candidates. The order
    // is now c, a, b.
    ASSERT_EQ(p.GetCandidatos().size(), 3u);

    p.Clear();
    p.Init(&b, 0);
    EXPECT_EQ(p.Get(), &b);

    // An Init came after the last Clear, so this one goes to the back: c, a, b, a. Removing the
    // first a leaves c, b, a.
    p.AddCandidato(&a);
    p.Remove(&a);
    ASSERT_EQ(p.GetCandidatos().size(), 3u) << "only the first occurrence goes";
    EXPECT_EQ(p.GetCandidatos()[0], &c);
    EXPECT_EQ(p.GetCandidatos()[2], &a);
    // b was the requested creature; once it is dropped, the answer falls back to the first
    // candidate, c.
    p.Quita(&b);
    EXPECT_EQ(p.Get(), &c) << "a creature that leaves is forgotten";
}

TEST_F(MundoPuerto, PaseBichosSobreviveALaPartida) {
    mundo.AplicaColas();
    PaseBichos* p = mundo.gestoresMapa->pase.get();
    ASSERT_NE(p, nullptr);
    Bicho* uno = mundo.bichos.miembros.GetPrimero();
    Bicho* otro = mundo.bichos.miembros.GetUltimo();
    ASSERT_NE(uno, otro);
    // Added in the reverse of their order in the world, so a load that rebuilt the list from the
    // world would be noticed.
    p->AddCandidato(otro);
    p->AddCandidato(uno);
    p->Init(uno, 7);
    p->SetPermitirLista(0);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(p->Serializa(1, &w), 0);
    const std::vector<uint8_t> d = BytesEscritos(w);
    PaseBichos cargado;
    auto r = Lector(d);
    ASSERT_EQ(cargado.Serializa(0, r.get()), 0) << r->GetError();
    // The request answers even though the candidate list is switched off.
    EXPECT_EQ(cargado.Get(), uno);
    ASSERT_EQ(cargado.GetCandidatos().size(), 2u);
    EXPECT_EQ(cargado.GetCandidatos()[0], otro);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(cargado.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), d);
    cargado.Clear();
    cargado.Init(otro, 7);
    cargado.Propone(uno, 7);
    EXPECT_EQ(cargado.Get(), otro) << "the priority came back";
}
