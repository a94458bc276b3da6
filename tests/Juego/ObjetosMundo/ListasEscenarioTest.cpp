// The shared-stimulus registry: the nearest perceivers up to the limit react, the rest ignore;
// other sectors count as far away; freed entries are reused; the saved block round-trips.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/ListasEscenario.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture with an active registry, a base key placed on the polygon aqui, and the perceivers it
// owns. alli is a polygon of another sector and stays null when none is found, so a test that uses
// it must assert it first.
class Estimulos : public MundoPuerto {
protected:
    void SetUp() override {
        MundoPuerto::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be tested here before the world is used.
        if (HasFatalFailure()) return;
        ASSERT_NE(mundo.GetSector(0), nullptr);
        aqui = mundo.GetSector(0)->GetPoligono(0);
        ASSERT_NE(aqui, nullptr);
        // Looks through sectors 1 to 63 and stops at the first one outside aqui's sector that has
        // a polygon. Without a sector table the bound is 0 and the loop does not run.
        for (uint32_t i = 1; i < uint32_t(mundo.GetTablaSectores() ? 64 : 0) && !alli; i++)
            if (Sector* s = mundo.GetSector(i); s && s != aqui->GetSector() && s->GetNumPoligonos1() > 0)
                alli = s->GetPoligono(0);
        ASSERT_EQ(registro.Init(), 0);
        clave.tipo = 1;
        clave.sello = 77;
        clave.fuente = 5;
        clave.pos.poligono = aqui;
    }
    // A perceiver at distance x from the stimulus, on the given polygon.
    Bicho* Perceptor(float x, PoligonoSuelo* p) {
        // Each perceiver gets its own name (P0, P1, ...). The vector holds pointers, so the
        // address returned stays valid when later perceivers make the vector grow.
        auto b = std::make_unique<Bicho>(("P" + std::to_string(perceptores.size())).c_str());
        b->pos[0] = x;
        b->poligono = p;
        perceptores.push_back(std::move(b));
        return perceptores.back().get();
    }

    PoligonoSuelo* aqui = nullptr;
    PoligonoSuelo* alli = nullptr;
    ListasEscenario registro;
    ClaveEstimulo clave;
    std::vector<std::unique_ptr<Bicho>> perceptores;
};

} // namespace

TEST_F(Estimulos, LosMasCercanosReaccionan) {
    ASSERT_NE(alli, nullptr) << "the demo has a second sector";
    struct Caso {
        float distancia;
        bool otroSector;
        int32_t estado;
    };
    // Limit 3: the three nearest react; the one in another sector counts as 1e8 away.
    const Caso casos[] = {
        {50, false, ListasEscenario::ESTADO_IGNORA},    {10, false, ListasEscenario::ESTADO_REACCIONA},
        {1, true, ListasEscenario::ESTADO_IGNORA},      {30, false, ListasEscenario::ESTADO_REACCIONA},
        {20, false, ListasEscenario::ESTADO_REACCIONA},
    };
    std::vector<int32_t> slots;
    int32_t entrada0 = -1;
    // The cases are added out of distance order, so the result cannot follow from the order of
    // arrival. Sorted, the distances are 10, 20, 30, 50 and 1e8, and limit 3 falls between 30 and
    // 50.
    for (const Caso& c : casos) {
        int32_t entrada = -1, slot = -1;
        ASSERT_TRUE(registro.Add(Perceptor(c.distancia, c.otroSector ? alli : aqui), 0, clave, 3, entrada, slot));
        if (entrada0 < 0) entrada0 = entrada;
        EXPECT_EQ(entrada, entrada0) << "one shared stimulus";
        // Add only enters the perceiver: its state stays ESTADO_NUEVO until Actualiza ranks
        // everyone who shares the stimulus.
        EXPECT_EQ(registro.GetDatos(entrada, slot, nullptr), ListasEscenario::ESTADO_NUEVO);
        slots.push_back(slot);
    }
    registro.Actualiza();
    for (size_t i = 0; i < std::size(casos); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(registro.GetDatos(entrada0, slots[i], nullptr), casos[i].estado);
    }
    // With room for all, the far one reacts too.
    registro.Libera(entrada0, slots[0]);
    // With the perceivers at 50 and 10 gone, those at 20, 30 and 1e8 remain, which just fits limit
    // 3. The freed slots do not shift the others, so slots[2] still names the far one.
    registro.Libera(entrada0, slots[1]);
    registro.Actualiza();
    EXPECT_EQ(registro.GetDatos(entrada0, slots[2], nullptr), ListasEscenario::ESTADO_REACCIONA);
}

TEST_F(Estimulos, MismoEstimuloYReusoDeEntradas) {
    int32_t e1 = -1, s1 = -1, e2 = -1, s2 = -1;
    ASSERT_TRUE(registro.Add(Perceptor(1, aqui), 9, clave, 1, e1, s1));
    // Kinds 1 and 2 also compare their source; other kinds do not.
    ClaveEstimulo otraFuente = clave;
    // Only the source differs from the base key, 6 against 5. With kind 1 that is enough for a
    // second entry; with kind 7, set below, the same two keys count as one stimulus.
    otraFuente.fuente = 6;
    ASSERT_TRUE(registro.Add(Perceptor(2, aqui), 0, otraFuente, 1, e2, s2));
    EXPECT_NE(e2, e1);
    ClaveEstimulo a = clave, b = otraFuente;
    a.tipo = b.tipo = 7;
    EXPECT_TRUE(a.MismoEstimulo(b));

    ClaveEstimulo leida;
    EXPECT_EQ(registro.GetDatos(e1, s1, &leida), ListasEscenario::ESTADO_NUEVO);
    EXPECT_EQ(leida.fuente, 5);
    // A slot out of range gives -1 instead of a state.
    EXPECT_EQ(registro.GetDatos(e1, 99, nullptr), -1);
    // The last slot freed clears the entry, and the next new stimulus takes it.
    registro.Libera(e1, s1);
    // Freeing the same slot twice, or a slot of an entry that does not exist, has no effect: the
    // used count ends at 0, not below it.
    registro.Libera(e1, s1);
    registro.Libera(42, 0);
    EXPECT_EQ(registro.GetNumUsados(e1), 0);
    ClaveEstimulo nueva = clave;
    // The changed sello makes this a stimulus unlike the two before, so it needs an entry of its
    // own. It takes the cleared one, and the total stays at two.
    nueva.sello = 78;
    int32_t e3 = -1, s3 = -1;
    ASSERT_TRUE(registro.Add(Perceptor(3, aqui), 0, nueva, 1, e3, s3));
    EXPECT_EQ(e3, e1);
    EXPECT_EQ(registro.GetNumEntradas(), 2);
}

TEST_F(Estimulos, MasPerceptoresQueHuecosCrece) {
    int32_t entrada = -1, slot = -1;
    // Nine perceivers at distances 0 to 8 share one entry. Slots are handed out in order from 0,
    // so the last is 8, and with limit 2 only those at distances 0 and 1 can react.
    for (int i = 0; i < 9; i++) ASSERT_TRUE(registro.Add(Perceptor(float(i), aqui), 0, clave, 2, entrada, slot));
    EXPECT_EQ(slot, 8);
    EXPECT_EQ(registro.GetNumUsados(entrada), 9);
    registro.Actualiza();
    EXPECT_EQ(registro.GetDatos(entrada, 0, nullptr), ListasEscenario::ESTADO_REACCIONA);
    EXPECT_EQ(registro.GetDatos(entrada, 8, nullptr), ListasEscenario::ESTADO_IGNORA);
}

TEST_F(Estimulos, BloqueGrabadoIdaYVuelta) {
    mundo.AplicaColas();
    std::vector<Bicho*> bichos;
    // Takes three creatures of the world: two as perceivers and one to be named by the key. They
    // have to belong to the world because the load must find the same pointers again.
    for (NodoLista* n = mundo.bichos.miembros.GetPrimerNodo(); n && bichos.size() < 3;
         n = mundo.bichos.miembros.GetSiguiente(n))
        bichos.push_back(ListaEnlazada<Bicho*>::GetElemento(n));
    ASSERT_EQ(bichos.size(), 3u);
    clave.bicho = bichos[2];
    clave.palabras[4] = -3;
    int32_t e = -1, s = -1;
    ASSERT_TRUE(registro.Add(bichos[0], 7, clave, 1, e, s));
    ASSERT_TRUE(registro.Add(bichos[1], 8, clave, 1, e, s));
    registro.Libera(e, 0); // a free slot before a used one
    // Run before saving so that the block holds a decided state and not ESTADO_NUEVO. The
    // remaining perceiver is alone, so it reacts under limit 1 whatever its distance.
    registro.Actualiza();

    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(registro.SerializaEnMundo(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    ListasEscenario vuelto;
    auto r = Lector(a);
    ASSERT_EQ(vuelto.SerializaEnMundo(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(r->GetRestante(), 0);
    ClaveEstimulo leida;
    // e and s come from the second Add, so this also shows that a used slot keeps its index
    // although the slot before it is free.
    EXPECT_EQ(vuelto.GetDatos(e, s, &leida), ListasEscenario::ESTADO_REACCIONA);
    EXPECT_EQ(leida.bicho, bichos[2]);
    EXPECT_EQ(leida.palabras[4], -3);
    EXPECT_EQ(leida.pos.poligono, aqui);
    EXPECT_EQ(vuelto.GetNumUsados(e), 1);
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(vuelto.SerializaEnMundo(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);

    // A short block fails and leaves the registry empty and inactive.
    std::vector<uint8_t> corto(a.begin(), a.end() - 3);
    auto r2 = Lector(corto);
    // vuelto still holds the entry from the good load, so the empty result shows that a failed
    // load drops earlier contents as well.
    EXPECT_NE(vuelto.SerializaEnMundo(0, r2.get()), 0);
    EXPECT_EQ(vuelto.GetNumEntradas(), 0);
}
