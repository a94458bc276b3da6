// Safe references: rings on an anchor, clearing, copies, assignment and every destruction order.
#include "Juego/Bichos/Referenciable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The smallest target that can be created: it takes its anchor and its token from Referenciable
// and ignores events, which these tests do not send.
class Objetivo : public Referenciable {
public:
    void NotifyEvento(int32_t, intptr_t) override {}
};

// A plain record whose first member is its anchor.
struct RegistroPlano {
    // It has to stay the first member. SetPlano and AsignaAnclaInicio work with the anchor at the
    // start of the record, and a reference's objetivo is cast straight back to the record.
    RefSegura ancla;
    int32_t dato = 0;
    // A default RefSegura is an empty reference, so the record must turn this one into an anchor
    // before anything links to it.
    RegistroPlano() { RefSegura::InitAncla(&ancla); }
};

// Counts the references and not the anchor, following siguiente until it comes back round. A null
// link also ends the walk, so an anchor with no ring counts 0.
int TamanoAnillo(const RefSegura& ancla) {
    int n = 0;
    for (const RefSegura* r = ancla.siguiente; r && r != &ancla; r = r->siguiente) n++;
    return n;
}

// All three words must be null: a leftover neighbour pointer would still tie the reference to a
// ring after its target was cleared.
bool Vacia(const RefSegura& r) { return !r.objetivo && !r.siguiente && !r.anterior; }

} // namespace

TEST(RefSegura, ObjetivoDestruidoLimpiaSusTresReferenciasYNoLaDeOtro) {
    // Held by pointer so that it can be destroyed in mid-test, while the references to it are
    // still alive.
    auto a = std::make_unique<Objetivo>();
    Objetivo b;
    RefSegura r1, r2, r3, r4;
    for (RefSegura* r : {&r1, &r2, &r3}) RefSegura::Set(r, a.get());
    RefSegura::Set(&r4, &b);
    EXPECT_EQ(TamanoAnillo(*a->GetAncla()), 3);
    // New references go right after the anchor.
    EXPECT_EQ(a->GetAncla()->siguiente, &r3);
    EXPECT_EQ(GetObjetivo<Objetivo>(r1), a.get());
    a.reset();
    // The references outlive the target, so their links must be cleared too; otherwise their own
    // destruction would touch an anchor that is gone.
    for (RefSegura* r : {&r1, &r2, &r3}) EXPECT_TRUE(Vacia(*r));
    EXPECT_EQ(GetObjetivo<Objetivo>(r4), &b);
    EXPECT_EQ(TamanoAnillo(*b.GetAncla()), 1);
}

TEST(RefSegura, AsignacionesYReset) {
    Objetivo a, b;
    RefSegura r, s, vacia;
    RefSegura::Set(&r, &a);
    // Assigning a reference to itself keeps it linked.
    RefSegura::Asigna(&r, &r);
    EXPECT_EQ(r.objetivo, &a);
    EXPECT_EQ(TamanoAnillo(*a.GetAncla()), 1);
    // Assigning moves it to the other's target.
    RefSegura::Set(&s, &b);
    // The ring of a goes from 1 to 0 and that of b from 1 to 2, as s stays linked beside r.
    RefSegura::Asigna(&r, &s);
    EXPECT_EQ(r.objetivo, &b);
    EXPECT_EQ(TamanoAnillo(*a.GetAncla()), 0);
    EXPECT_EQ(TamanoAnillo(*b.GetAncla()), 2);
    // Assigning from an empty reference empties all three words.
    RefSegura::Asigna(&r, &vacia);
    EXPECT_TRUE(Vacia(r));
    EXPECT_EQ(TamanoAnillo(*b.GetAncla()), 1);
    // Reset on an empty reference does nothing, twice.
    RefSegura::Reset(&r);
    RefSegura::Reset(&r);
    EXPECT_TRUE(Vacia(r));
    // Setting to null works as a reset: the reference leaves its ring and ends empty.
    RefSegura::Set(&s, nullptr);
    EXPECT_TRUE(Vacia(s));
    EXPECT_EQ(TamanoAnillo(*b.GetAncla()), 0);
}

TEST(RefSegura, SetSobreUnaReferenciaEnlazadaLaDesenlazaAntes) {
    Objetivo a, b;
    RefSegura r;
    RefSegura::Set(&r, &a);
    // Without leaving a's ring first, r would still be reachable from a while its own links
    // belonged to b.
    RefSegura::Set(&r, &b);
    EXPECT_EQ(TamanoAnillo(*a.GetAncla()), 0);
    EXPECT_EQ(TamanoAnillo(*b.GetAncla()), 1);
    // Setting the same target again must not link r twice, so the count stays at 1.
    RefSegura::Set(&r, &b);
    EXPECT_EQ(TamanoAnillo(*b.GetAncla()), 1);
}

TEST(RefSegura, AnclaAlInicioDeUnRegistroPlano) {
    RegistroPlano p, q;
    RefSegura r, s;
    RefSegura::SetPlano(&r, &p);
    EXPECT_EQ(static_cast<RegistroPlano*>(r.objetivo), &p);
    RefSegura::AsignaAnclaInicio(&s, &r);
    EXPECT_EQ(s.objetivo, &p);
    EXPECT_EQ(TamanoAnillo(p.ancla), 2);
    // Assigning to itself must keep s linked once: the ring still holds r and s.
    RefSegura::AsignaAnclaInicio(&s, &s);
    EXPECT_EQ(TamanoAnillo(p.ancla), 2);
    RefSegura::SetPlano(&r, &q);
    EXPECT_EQ(TamanoAnillo(p.ancla), 1);
    EXPECT_EQ(TamanoAnillo(q.ancla), 1);
    RefSegura vacia;
    RefSegura::AsignaAnclaInicio(&s, &vacia);
    EXPECT_TRUE(Vacia(s));
    // The type is spelled out because a bare nullptr gives the template nothing to deduce it from.
    RefSegura::SetPlano<RegistroPlano>(&r, nullptr);
    EXPECT_TRUE(Vacia(r));
    EXPECT_EQ(TamanoAnillo(q.ancla), 0);
}

TEST(RefSegura, CopiaEnlazadaYCopiaVacia) {
    Objetivo a;
    RefSegura r;
    RefSegura::Set(&r, &a);
    // A copy is a member of the ring in its own right, not a duplicate of r's links, so the count
    // rises to 2.
    RefSegura copia(r);
    EXPECT_EQ(copia.objetivo, &a);
    EXPECT_EQ(TamanoAnillo(*a.GetAncla()), 2);
    RefSegura vacia;
    RefSegura copiaVacia(vacia);
    EXPECT_TRUE(Vacia(copiaVacia));
    {
        // The temporary joins as third and its destructor takes it out again, leaving the
        // neighbours joined.
        RefSegura temporal(r);
        EXPECT_EQ(TamanoAnillo(*a.GetAncla()), 3);
    }
    EXPECT_EQ(TamanoAnillo(*a.GetAncla()), 2);
}

// Holders that go away without resetting leave their ring; an anchor that goes away clears its
// references: every order of destruction of a target, two references and a copy is clean.
TEST(RefSegura, CualquierOrdenDeDestruccion) {
    // 0 is the target, 1 and 2 the references and 3 the copy. It starts sorted because
    // next_permutation stops after the last order; from here it goes through all 24.
    std::array<int, 4> orden = {0, 1, 2, 3};
    do {
        auto objetivo = std::make_unique<Objetivo>();
        auto r1 = std::make_unique<RefSegura>();
        auto r2 = std::make_unique<RefSegura>();
        RefSegura::Set(r1.get(), objetivo.get());
        RefSegura::Set(r2.get(), objetivo.get());
        auto copia = std::make_unique<RefSegura>(*r1);
        for (int i : orden) {
            switch (i) {
                case 0: objetivo.reset(); break;
                case 1: r1.reset(); break;
                case 2: r2.reset(); break;
                case 3: copia.reset(); break;
            }
            // While the target lives, its ring must hold exactly the surviving holders. Once it is
            // gone, each survivor must read null: in the order 1, 0, 2, 3 that is r2 and the copy
            // after the second step.
            if (objetivo) {
                int vivas = (r1 ? 1 : 0) + (r2 ? 1 : 0) + (copia ? 1 : 0);
                EXPECT_EQ(TamanoAnillo(*objetivo->GetAncla()), vivas);
            } else {
                for (RefSegura* r : {r1.get(), r2.get(), copia.get()})
                    if (r) {
                        EXPECT_EQ(r->objetivo, nullptr);
                    }
            }
        }
    } while (std::next_permutation(orden.begin(), orden.end()));
}

TEST(RefSegura, AnclaPlanaQueDesapareceLimpiaSusReferencias) {
    RefSegura r;
    {
        RegistroPlano p;
        // The record has no destructor of its own; its anchor member's destructor is what clears r
        // at the end of the block.
        RefSegura::SetPlano(&r, &p);
    }
    EXPECT_TRUE(Vacia(r));
}

TEST(RefSeguraConValor, AsignaCambiaDeAnilloYCopiaElValor) {
    Objetivo a, b;
    RefSeguraConValor x, y;
    RefSegura::Set(&x.ref, &a);
    x.valor = 1;
    RefSegura::Set(&y.ref, &b);
    y.valor = 2;
    // Both halves move: x leaves a's ring for b's, and its value becomes y's 2.
    x.Asigna(y);
    EXPECT_EQ(x.ref.objetivo, &b);
    EXPECT_EQ(x.valor, 2u);
    EXPECT_EQ(TamanoAnillo(*a.GetAncla()), 0);
    EXPECT_EQ(TamanoAnillo(*b.GetAncla()), 2);
    x.valor = 5;
    x.Asigna(x);
    EXPECT_EQ(x.ref.objetivo, &b);
    EXPECT_EQ(TamanoAnillo(*b.GetAncla()), 2);
    RefSeguraConValor vacia;
    vacia.valor = 9;
    // The value is copied even when the source refers to nothing, so x ends with no target and a
    // 9.
    x.Asigna(vacia);
    EXPECT_EQ(x.ref.objetivo, nullptr);
    EXPECT_EQ(x.valor, 9u);
    EXPECT_EQ(TamanoAnillo(*b.GetAncla()), 1);
    // A copy of an empty reference is empty and keeps the value.
    RefSeguraConValor copia(vacia);
    EXPECT_TRUE(Vacia(copia.ref));
    EXPECT_EQ(copia.valor, 9u);
}

TEST(Referenciable, TokenDeComoMucho31Caracteres) {
    struct Caso {
        const char* token;
        const char* esperado;
    };
    // The second token has 36 characters and keeps its first 31, the 26 letters and 01234. Null is
    // treated as an empty name.
    const Caso casos[] = {
        {"SOLDADO_1", "SOLDADO_1"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
        {"", ""},
        {nullptr, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.esperado);
        Objetivo o;
        // A 28-character name goes in first, so that remains of it would show after a shorter one
        // if the end were not marked.
        o.SetNombreToken("UN_NOMBRE_ANTERIOR_MAS_LARGO");
        o.SetNombreToken(c.token);
        EXPECT_STREQ(o.GetNombreToken(), c.esperado);
    }
}
