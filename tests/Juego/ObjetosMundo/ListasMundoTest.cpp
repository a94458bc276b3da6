// The world's door registers over the demo world: closing and opening door edges, the polygon's
// door slot, the per-polygon register, the record of flag changes and their saved blocks.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/ObjetosMundo/ListasMundo.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kCerrada = AristaPoligono::kPuertaCerrada;

// Saves the whole world and not just one register, so a comparison of two results covers
// everything in the saved game.
std::vector<uint8_t> Graba(Mundo& m) {
    StreamGrabacionEscritura w(4096, 4096);
    EXPECT_EQ(m.SerializaPartida(1, &w), 0) << w.GetError();
    return BytesEscritos(w);
}

// The demo world with two of its doors given edges of one floor polygon each, and two more
// entities for the registers.
class RegistrosPuertas : public MundoPuerto {
protected:
    // Picks two doors, two other creatures and two polygons with two free edges each, then points
    // the doors' behaviours at those edges. The assertions stop the setup when the demo world has
    // too few of any of them.
    void SetUp() override {
        MundoPuerto::SetUp();
        if (HasFatalFailure()) return;
        mundo.AplicaColas();
        for (NodoLista* n = mundo.bichos.miembros.GetPrimerNodo(); n; n = mundo.bichos.miembros.GetSiguiente(n)) {
            Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
            // The else branch repeats the cast because a third door fails this test on the size
            // alone, and without the second check it would be taken for one of the other
            // creatures.
            if (auto* c = dynamic_cast<ComporPuerta*>(b->GetComportamiento()); c && puertas.size() < 2) {
                puertas.push_back(b);
                compores.push_back(c);
            } else if (!dynamic_cast<ComporPuerta*>(b->GetComportamiento()) && otros.size() < 2) {
                otros.push_back(b);
            }
        }
        ASSERT_EQ(puertas.size(), 2u);
        ASSERT_EQ(otros.size(), 2u);
        // Edges some passage of the demo (door or ladder) closes, with their twins, are left alone.
        std::set<const AristaPoligono*> usadas;
        for (NodoLista* n = mundo.bichos.miembros.GetPrimerNodo(); n; n = mundo.bichos.miembros.GetSiguiente(n)) {
            Compor* c = ListaEnlazada<Bicho*>::GetElemento(n)->GetComportamiento();
            // Up to two edges per creature; entries stay null for a creature that is no passage or
            // has no edge there, and the loop below skips them.
            AristaPoligono* de[2] = {};
            if (auto* e = dynamic_cast<ComporEscala*>(c)) {
                de[0] = e->registro.aristaAbajo;
                de[1] = e->registro.aristaArriba;
            } else if (auto* p = dynamic_cast<ComporPuerta*>(c)) {
                de[0] = p->aristas[0];
                de[1] = p->aristas[1];
            }
            // The twin goes in with its edge. It may be null, which does no harm because libre
            // never looks up a null pointer.
            for (AristaPoligono* a : de)
                if (a) usadas.insert({a, a->gemela});
        }
        // An edge is free when neither it nor its twin belongs to a passage, and it is neither
        // closed nor holding a door. The last two conditions matter to TearDown, which clears the
        // flag and the door pointer outright and would otherwise wipe a state that was there
        // before.
        auto libre = [&](const AristaPoligono* a) {
            return a && !usadas.count(a) && !(a->gemela && usadas.count(a->gemela)) && !(a->flags & kCerrada) &&
                   !a->puerta;
        };
        Sector* s = mundo.GetSector(0);
        ASSERT_NE(s, nullptr);
        for (int32_t i = 0; i < s->GetNumPoligonos1() && poligonos.size() < 2; i++) {
            PoligonoSuelo* p = s->GetPoligono(i);
            // Two free edges are needed from one polygon; one with fewer than three edges is
            // passed over.
            if (p->GetNumAristas() < 3) continue;
            std::vector<AristaPoligono*> libres;
            for (int32_t k = 0; k < p->GetNumAristas() && libres.size() < 2; k++)
                if (libre(p->GetArista(k))) libres.push_back(p->GetArista(k));
            if (libres.size() < 2) continue;
            // The row index is the number of polygons found so far, so the edges must be stored
            // before the push_back for row i to belong to poligonos[i]. A polygon with a single
            // free edge has already been skipped and leaves no half-filled row.
            elegidas[poligonos.size()][0] = libres[0];
            elegidas[poligonos.size()][1] = libres[1];
            poligonos.push_back(p);
        }
        ASSERT_EQ(poligonos.size(), 2u);
        // The demo's own closed passages (its ladders) are listed from the start.
        demoCerradas = G().listaC->GetNumElementos();
        // The doors' own edges are kept for TearDown before the chosen ones replace them. Door i
        // works on the edges of polygon i, which the tests rely on.
        for (size_t i = 0; i < 2; i++) {
            guardadas[i][0] = compores[i]->aristas[0];
            guardadas[i][1] = compores[i]->aristas[1];
            compores[i]->aristas[0] = elegidas[i][0];
            compores[i]->aristas[1] = elegidas[i][1];
        }
    }
    void TearDown() override {
        // The edges are part of the map and outlast a load of the saved game, so they are reset
        // whether or not one took place.
        for (size_t i = 0; i < poligonos.size(); i++)
            for (AristaPoligono* a : elegidas[i]) {
                a->flags &= ~kCerrada;
                a->puerta = nullptr;
            }
        // A load made the doors anew: the old behaviours are gone.
        for (size_t i = 0; i < compores.size() && !recargado; i++) {
            compores[i]->aristas[0] = guardadas[i][0];
            compores[i]->aristas[1] = guardadas[i][1];
        }
        // Comes last because the edges and behaviours touched above belong to the world that the
        // base fixture takes down.
        MundoPuerto::TearDown();
    }
    GestoresMapa& G() { return *mundo.gestoresMapa; }

    std::vector<Bicho*> puertas, otros;
    std::vector<ComporPuerta*> compores;
    std::vector<PoligonoSuelo*> poligonos;
    // Indexed by door, then by edge: guardadas holds the edges the doors came with, elegidas the
    // ones lent to them for the test.
    AristaPoligono* guardadas[2][2] = {};
    AristaPoligono* elegidas[2][2] = {};
    int32_t demoCerradas = 0;
    // A test sets this before it loads a saved game, because from then on the pointers in puertas,
    // otros and compores may no longer be used.
    bool recargado = false;
};

} // namespace

TEST_F(RegistrosPuertas, CerrarYAbrirPuertas) {
    Bicho* p = puertas[0];
    AristaPoligono* a = compores[0]->aristas[0];
    AristaPoligono* b = compores[0]->aristas[1];
    ASSERT_TRUE(mundo.CierraPuerta(p));
    EXPECT_TRUE((a->flags & kCerrada) && (b->flags & kCerrada));
    EXPECT_EQ(a->puerta, p);
    // Closing again changes nothing and does not list it twice.
    EXPECT_FALSE(mundo.CierraPuerta(p));
    // Counted against demoCerradas, as the list already holds the demo's ladders.
    EXPECT_EQ(G().listaC->GetNumElementos(), demoCerradas + 1);

    ASSERT_TRUE(mundo.AbrePuerta(p));
    EXPECT_FALSE((a->flags & kCerrada) || (b->flags & kCerrada));
    EXPECT_EQ(a->puerta, nullptr);
    EXPECT_EQ(G().listaC->GetNumElementos(), demoCerradas);
    EXPECT_FALSE(mundo.AbrePuerta(p)) << "not listed any more";

    // Edges opened by other means: the door leaves the list, and the answer is false.
    ASSERT_TRUE(mundo.CierraPuerta(p));
    // Only the first edge is opened directly. The next AbrePuerta answers false just as for an
    // unlisted door, yet it still takes the door off the list, which Contiene confirms.
    a->AbrePuerta();
    EXPECT_FALSE(mundo.AbrePuerta(p));
    EXPECT_FALSE(G().listaC->Contiene(p));
}

TEST_F(RegistrosPuertas, UnaPuertaPorPoligono) {
    Bicho *p = puertas[0], *q = puertas[1];
    // Both doors are made to stand on one polygon without being moved, so their real polygons are
    // kept and put back at the end.
    PoligonoSuelo* antes[2] = {p->poligono, q->poligono};
    p->poligono = q->poligono = poligonos[0];
    EXPECT_TRUE(mundo.OcupaPoligono(p));
    EXPECT_EQ(poligonos[0]->puertaRegistrada, p);
    EXPECT_FALSE(mundo.OcupaPoligono(q)) << "the slot is taken";
    // The refused release must leave the slot alone: the release by p on the next line succeeds
    // only if p still holds it.
    EXPECT_FALSE(mundo.DesocupaPoligono(q)) << "not the slot's door";
    EXPECT_TRUE(mundo.DesocupaPoligono(p));
    EXPECT_EQ(poligonos[0]->puertaRegistrada, nullptr);
    EXPECT_TRUE(mundo.OcupaPoligono(q));
    // Releases the slot while q still stands on the shared polygon, so that the map polygon is
    // left without a door.
    EXPECT_TRUE(mundo.DesocupaPoligono(q));
    p->poligono = nullptr;
    EXPECT_FALSE(mundo.OcupaPoligono(p)) << "no floor polygon";
    p->poligono = antes[0], q->poligono = antes[1];
}

TEST_F(RegistrosPuertas, RegistroPorPoligono) {
    PoligonoSuelo* pol = poligonos[0];
    Bicho *x = otros[0], *y = otros[1];
    // A polygon has no record until the first entity is added to it.
    EXPECT_EQ(mundo.FindRegistroPoligono(pol), nullptr);
    ASSERT_TRUE(mundo.AddRegistroPoligono(pol, x));
    EXPECT_FALSE(mundo.AddRegistroPoligono(pol, x)) << "same token on one polygon";
    // Another entity of the same token name is refused as well.
    Bicho homonimo(x->GetNombreToken());
    EXPECT_FALSE(mundo.AddRegistroPoligono(pol, &homonimo));
    ASSERT_TRUE(mundo.AddRegistroPoligono(pol, y));
    // A null on either side is refused and adds nothing, so the count below is still the two
    // entities x and y.
    EXPECT_FALSE(mundo.AddRegistroPoligono(pol, nullptr));
    EXPECT_FALSE(mundo.AddRegistroPoligono(nullptr, y));
    ASSERT_NE(mundo.FindRegistroPoligono(pol), nullptr);
    EXPECT_EQ(mundo.FindRegistroPoligono(pol)->GetNumElementos(), 2);
    EXPECT_EQ(mundo.FindRegistroPoligono(poligonos[1]), nullptr);

    // The call also removes the entry it finds. The namesake takes out x's entry, so asking for x
    // next gives false, and asking for y then empties the record.
    EXPECT_TRUE(mundo.TestRegistroPoligono(pol, &homonimo)) << "matched by token name";
    EXPECT_FALSE(mundo.TestRegistroPoligono(pol, x));
    EXPECT_TRUE(mundo.TestRegistroPoligono(pol, y));
    // The record stays, empty.
    ASSERT_NE(mundo.FindRegistroPoligono(pol), nullptr);
    EXPECT_EQ(mundo.FindRegistroPoligono(pol)->GetNumElementos(), 0);
}

TEST_F(RegistrosPuertas, CambiosDeFlagsSeRegistranYAplican) {
    GestorActivaciones& g = *G().activaciones;
    PoligonoSuelo* pol = poligonos[1];
    // The world may have recorded flag changes of its own, so the count is compared with this
    // starting value.
    const int32_t antes = g.GetNumCambios();
    const uint32_t original = pol->flags;
    g.SetFlags(pol, PoligonoSuelo::kTransitable);
    g.SetFlags(pol, PoligonoSuelo::kTransitable);
    g.ClearFlags(pol, PoligonoSuelo::kNoVistas);
    // A null polygon is not recorded, while the repeated SetFlags is, although it changes nothing:
    // two sets and one clear make three.
    g.SetFlags(nullptr, 1);
    EXPECT_EQ(g.GetNumCambios(), antes + 3);
    const uint32_t esperado = (original | PoligonoSuelo::kTransitable) & ~PoligonoSuelo::kNoVistas;
    EXPECT_EQ(pol->flags, esperado);
    // Wiping the word makes Aplica rebuild it from the record. The expected value includes bits of
    // the original flags that none of the calls above touched.
    pol->flags = 0;
    g.Aplica();
    // The occupancy bit is not replayed: occupants register again by themselves.
    EXPECT_EQ(pol->flags, esperado & ~GestorActivaciones::kNoRestaurado);
}

TEST_F(RegistrosPuertas, LasHerramientasDeCaminosSabenQueBitsCambiaron) {
    // Listener that only writes down what it is told, in order, so the notices can be compared
    // after the calls.
    struct Avisos : AvisosCaminos {
        void AvisaObjetoTodos(PoligonoSuelo*, uint32_t bits) override { cambios.push_back(bits); }
        void AvisaTodos(PoligonoSuelo* p) override { movidos.push_back(p); }
        void ResetContadoresCaminos() override { reinicios++; }
        std::vector<uint32_t> cambios;
        std::vector<PoligonoSuelo*> movidos;
        int reinicios = 0;
    } avisos;
    // The listener is a local object, so it has to be unregistered before the test ends; otherwise
    // later flag changes would reach a destroyed object.
    SetAvisosCaminos(&avisos);
    GestorActivaciones& g = *G().activaciones;
    PoligonoSuelo* pol = poligonos[1];
    // Written straight to the field, which sends no notice, so the first SetFlags starts from a
    // known word.
    pol->flags = PoligonoSuelo::kTransitable;
    // The notice carries the bits that differ before and after the call. Here kTransitable was
    // already set, so only kNoVistas is told; the next call changes nothing and tells 0; the clear
    // tells kNoVistas again.
    g.SetFlags(pol, PoligonoSuelo::kTransitable | PoligonoSuelo::kNoVistas);
    g.SetFlags(pol, PoligonoSuelo::kTransitable);
    g.ClearFlags(pol, PoligonoSuelo::kNoVistas);
    // Reports the polygon itself through the other notice and restarts no counters, so reinicios
    // stays at the three flag changes. The null call is dropped.
    g.AvisaCambioPoligono(pol);
    g.AvisaCambioPoligono(nullptr);
    SetAvisosCaminos(nullptr);
    const std::vector<uint32_t> esperado = {PoligonoSuelo::kNoVistas, 0u, PoligonoSuelo::kNoVistas};
    EXPECT_EQ(avisos.cambios, esperado) << "a change to the state it had tells of zero bits";
    EXPECT_EQ(avisos.reinicios, 3);
    EXPECT_EQ(avisos.movidos, std::vector<PoligonoSuelo*>{pol});
}

TEST_F(RegistrosPuertas, GrabarYCargarDevuelveListasYFlags) {
    ASSERT_TRUE(mundo.CierraPuerta(puertas[0]));
    // The slot is taken on the polygon the door stands on, so that has to be set before
    // OcupaPoligono.
    puertas[1]->poligono = poligonos[1];
    ASSERT_TRUE(mundo.OcupaPoligono(puertas[1]));
    // One record with two entities and one with a single entity, so that the block carries records
    // of different lengths.
    ASSERT_TRUE(mundo.AddRegistroPoligono(poligonos[0], otros[0]));
    ASSERT_TRUE(mundo.AddRegistroPoligono(poligonos[0], otros[1]));
    ASSERT_TRUE(mundo.AddRegistroPoligono(poligonos[1], otros[1]));
    PoligonoSuelo* bloqueado = poligonos[0];
    G().activaciones->SetFlags(bloqueado, PoligonoSuelo::kBloqueado | PoligonoSuelo::kConOcupantes);
    bloqueado->contadorUso = 3;
    const uint32_t flagsBloqueado = bloqueado->flags;
    // Names are copied before the load because it makes the creatures anew; afterwards they can
    // only be found again by name.
    const std::string nombres[4] = {puertas[0]->GetNombreToken(), puertas[1]->GetNombreToken(),
                                    otros[0]->GetNombreToken(), otros[1]->GetNombreToken()};

    const std::vector<uint8_t> a = Graba(mundo);
    // What the load must restore is lost beforehand.
    bloqueado->flags = 0;
    bloqueado->contadorUso = 0;
    auto r = Lector(a);
    // Set before the load is checked, so that TearDown leaves the old behaviours alone even when
    // the load fails.
    recargado = true;
    ASSERT_EQ(mundo.SerializaPartida(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(r->GetRestante(), 0);
    Bicho* b[4] = {};
    for (int i = 0; i < 4; i++) {
        b[i] = mundo.FindBicho(nombres[i].c_str());
        ASSERT_NE(b[i], nullptr) << nombres[i];
    }

    // The occupancy bit is not saved: the restore's build pass sets it again where someone stands.
    EXPECT_EQ(bloqueado->flags & ~PoligonoSuelo::kConOcupantes, flagsBloqueado & ~PoligonoSuelo::kConOcupantes);
    // The bit has to agree with the polygon's own list of occupants, whatever it was when the game
    // was saved.
    EXPECT_EQ((bloqueado->flags & PoligonoSuelo::kConOcupantes) != 0, !bloqueado->ocupantes.empty());
    EXPECT_EQ(bloqueado->contadorUso, 3);
    EXPECT_TRUE(G().listaC->Contiene(b[0]));
    // The door slot goes back to the polygon the restored door stands on.
    if (b[1]->poligono) {
        // The door was given its polygon without being moved, so after the load it may stand on
        // another one or on none. The check therefore follows the restored door and not
        // poligonos[1].
        EXPECT_EQ(b[1]->poligono->puertaRegistrada, b[1]);
    }
    ASSERT_NE(mundo.FindRegistroPoligono(poligonos[0]), nullptr);
    EXPECT_EQ(mundo.FindRegistroPoligono(poligonos[0])->GetNumElementos(), 2);
    EXPECT_TRUE(mundo.FindRegistroPoligono(poligonos[1])->Contiene(b[3]));

    const std::vector<uint8_t> c = Graba(mundo);
    // Equal sizes are asserted first so that the loop cannot read past the end of c. The loop
    // stops at the first differing byte and names its position, which helps to find the field at
    // fault.
    ASSERT_EQ(c.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(c[i], a[i]) << "first difference at byte " << i;
}

TEST_F(RegistrosPuertas, RegistroConReferenciaDesconocidaFallaLaCarga) {
    ASSERT_TRUE(mundo.AddRegistroPoligono(poligonos[0], otros[0]));
    const std::string nombre = otros[0]->GetNombreToken();
    std::vector<uint8_t> a = Graba(mundo);
    // The last occurrence of the name is the register's reference: rename it to nobody.
    const size_t pos = std::string(a.begin(), a.end()).rfind(nombre);
    ASSERT_NE(pos, std::string::npos);
    // One character is overwritten in place, so the block keeps its length and layout, and only
    // the reference no longer matches a creature.
    a[pos] = '#';
    auto r = Lector(a);
    recargado = true;
    EXPECT_NE(mundo.SerializaPartida(0, r.get()), 0);
}

// A ladder closes its record's edge pair; closed while the list is walked it is still listed, so
// opening it frees the edges again.
TEST_F(MundoPuerto, EscalaCerradaDuranteUnRecorridoSeAbreDespues) {
    Sector* s = mundo.GetSector(0);
    ASSERT_NE(s, nullptr);
    AristaPoligono* a = nullptr;
    // Finds the first open edge that has a twin, since the ladder needs a pair. All three
    // conditions end once an edge is found.
    for (int32_t i = 0; i < s->GetNumPoligonos1() && !a; i++)
        for (int32_t k = 0; k < s->GetPoligono(i)->GetNumAristas() && !a; k++)
            if (AristaPoligono* e = s->GetPoligono(i)->GetArista(k); e->gemela && !(e->flags & kCerrada)) a = e;
    ASSERT_NE(a, nullptr);
    // The ladder is a local object that is not among the world's creatures; a name, a behaviour
    // and the two edges in its record are enough for closing and opening.
    Bicho escala{"ESCALA_PRUEBA"};
    ComporEscala c;
    escala.compor = &c;
    c.registro.aristaAbajo = a;
    c.registro.aristaArriba = a->gemela;
    ListaMundoC& l = *mundo.gestoresMapa->listaC;
    // The demo's own closed passages stay listed throughout.
    const int32_t antes = l.GetNumElementos();
    {
        // The iterator lives only inside this block, so the ladder is closed while a walk is open,
        // and the checks run after the walk has ended.
        IteradorLista<Bicho*> recorrido(l.GetLista());
        EXPECT_TRUE(mundo.CierraPuerta(&escala));
    }
    EXPECT_TRUE(l.Contiene(&escala));
    EXPECT_TRUE(a->flags & kCerrada);
    EXPECT_TRUE(a->gemela->flags & kCerrada);
    EXPECT_FALSE(mundo.CierraPuerta(&escala));
    EXPECT_EQ(l.GetNumElementos(), antes + 1);
    EXPECT_TRUE(mundo.AbrePuerta(&escala));
    EXPECT_FALSE(l.Contiene(&escala));
    EXPECT_FALSE(a->flags & kCerrada);
    EXPECT_FALSE(a->gemela->flags & kCerrada);
    EXPECT_FALSE(mundo.AbrePuerta(&escala));
    // c is destroyed before escala, being declared later, so the pointer is dropped first and
    // escala's destructor cannot reach a dead behaviour.
    escala.compor = nullptr;
}
