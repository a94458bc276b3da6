// Member references, selection criteria, group member lists and cached targets.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Mision/CriterioSeleccion.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/ListaMiembros.h"
#include "Juego/Mision/ObjetivoCacheado.h"
#include "comun/StreamBytes.h"
#include "PruebaMision.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A member that answers the group's request for its script status with its own record.
class MiembroPrueba : public Bicho {
public:
    explicit MiembroPrueba(const char* token) : Bicho(token) {}
    // The parameter is the address of the caller's pointer, cast to an integer, and the answer
    // goes back through it. What is handed over points at this member's own record, so later
    // changes to estado reach the list without asking again.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        if (evento == ListaMiembros::kEventoEstadoScript) *reinterpret_cast<ResultadoScript**>(parametro) = &estado;
    }
    ResultadoScript estado;
};

class Miembros : public PruebaMision {
protected:
    // The raw pointer returned stays valid while the vector grows, since growth moves the
    // unique_ptr and not the creature. The fixture keeps the ownership until the test ends.
    MiembroPrueba* Miembro(const char* token, float x) {
        miembros.push_back(std::make_unique<MiembroPrueba>(token));
        MiembroPrueba* m = miembros.back().get();
        m->pos[0] = x;
        RegistraBichos(mundo, {m});
        return m;
    }
    // Hands back what Load left in c even after a failing result, because a criterion with a bad
    // word in it can still be kept. Callers check for null themselves.
    std::unique_ptr<CriterioSeleccion> Criterio(const char* texto, int esperado = 0) {
        std::unique_ptr<CriterioSeleccion> c;
        EXPECT_EQ(CriterioSeleccion::Load(Nodo(texto), true, c, "S", "G"), esperado) << texto;
        return c;
    }
    std::string Nombres(const std::vector<RefMiembro>& v) {
        std::string r;
        for (const RefMiembro& m : v) r += std::string(r.empty() ? "" : " ") + m.nombre;
        return r;
    }
    std::vector<std::unique_ptr<MiembroPrueba>> miembros;
};

} // namespace

TEST_F(Miembros, CriteriosLeidos) {
    struct Caso {
        const char* texto;
        int32_t clase;
        int32_t cant;
        uint32_t flags;
        int resultado;
    };
    const Caso casos[] = {
        {"( CUALQUIERA CANT TODOS FLAGS ( DISPONIBLES SINSCRIPT ) )", 0, -1, 7, 0},
        {"( mas_cercano_a_mi FLAGS ( CLEAR_DISPONIBLES INVERTIR ) )", 5, 1, 0x40000004u, 0},
        {"( BICHO SOLDADO CANT 2 )", 1, 1, 4, 0},
        {"( CON_SCRIPT )", 4, 1, 5, 0},
        {"( CUALQUIERA CANT 3 FLAGS ( O_SINSCRIPT RARO SINSCRIPT ) )", 0, 3, 0x80000006u, 1},
        {"( CUALQUIERA CANT )", 0, 1, 4, 1},
    };
    for (const Caso& c : casos) {
        auto cr = Criterio(c.texto, c.resultado);
        ASSERT_NE(cr, nullptr) << c.texto;
        EXPECT_EQ(cr->clase, c.clase) << c.texto;
        EXPECT_EQ(cr->cant, c.cant) << c.texto;
        EXPECT_EQ(cr->flags, c.flags) << c.texto;
    }
    std::unique_ptr<CriterioSeleccion> c;
    EXPECT_EQ(CriterioSeleccion::Load(Nodo("( NINGUNO )"), true, c, "S", "G"), 1);
    EXPECT_EQ(c, nullptr);
    // A missing child returns 0, unlike the unknown word above: the null pointer, not the result,
    // tells that there is no criterion.
    EXPECT_EQ(CriterioSeleccion::Load(Nodo("[ .OTRO 1 ]"), false, c, "S", "G"), 0) << "no CRISELBI child";
    EXPECT_EQ(c, nullptr);
}

TEST_F(Miembros, ReferenciaPorNombreYSusPreguntas) {
    MiembroPrueba* a = Miembro("ALFA", 1);
    RefMiembro r;
    EXPECT_EQ(r.Resolve(), 1) << "an empty name";
    // The name is written by hand, so bicho is bound only by the next Resolve. The lower case also
    // shows that the search ignores case.
    std::strcpy(r.nombre, "alfa");
    EXPECT_EQ(r.Resolve(), 0);
    EXPECT_EQ(r.clase, 0);
    EXPECT_EQ(r.bicho, a);
    EXPECT_TRUE(r.Es(a));
    EXPECT_TRUE(r.IsDisponible());
    // 0x08000000 is 1 << 27. It takes the member out of the available ones without making it
    // inactive, so the two questions are not opposites.
    a->flagsEstado = 0x08000000;
    EXPECT_TRUE(r.TestFlag27());
    EXPECT_FALSE(r.IsDisponible());
    EXPECT_FALSE(r.IsInactivo());
    a->flagsEstado = 0x20;
    EXPECT_TRUE(r.IsInactivo());
    RefMiembro nadie;
    std::strcpy(nadie.nombre, "NADIE");
    EXPECT_EQ(nadie.Resolve(), 1);
    EXPECT_EQ(nadie.clase, 1) << "an unknown name is taken for a patrol";
    EXPECT_EQ(nadie.GetObjeto(), nullptr);
}

TEST_F(Miembros, ListaCargaCuentaYSelecciona) {
    // B and C share x = 10 to show how a tie is settled, while A is first in the list but farthest
    // from the origin.
    MiembroPrueba* a = Miembro("A", 30);
    MiembroPrueba* b = Miembro("B", 10);
    MiembroPrueba* c = Miembro("C", 10);
    GrupoScript grupo;
    ListaMiembros& l = grupo.miembros;
    ASSERT_EQ(l.Load(Nodo("( A FANTASMA B C )")), 0);
    EXPECT_EQ(l.GetNum(), 3) << "a name with no creature is dropped";
    EXPECT_EQ(l.Resuelve(), 0);
    // FANTASMA leaves no hole: C is fourth in the text but has index 2.
    EXPECT_EQ(l.GetIndiceBicho(c), 2);
    // Nobody has reported a status yet: nobody passes.
    auto cualquiera = Criterio("( CUALQUIERA CANT TODOS )");
    std::vector<RefMiembro> s;
    l.Selecciona(*cualquiera, s, nullptr);
    EXPECT_TRUE(s.empty());
    // Has to come before the table below: from here on the entries point at the members' records,
    // and the changes made to B and C are seen through them.
    l.RefrescaEstados();
    ASSERT_EQ(l.GetEntrada(0)->estado, &a->estado);

    struct Caso {
        const char* criterio;
        const MiembroPrueba* referencia;
        const char* elegidos;
    };
    b->estado.valido = 0; // B is not free for scripts
    Script otro;
    c->estado.programaActual = &otro; // C runs a script
    // INVERTIR turns the flag filters round: B fails DISPONIBLES and is the one taken. With CANT 2
    // and O_SINSCRIPT only A comes out, since B is not free and C runs a script. Measured from C,
    // B and C are at 0 and A at 20, and the tie keeps the list order. B, asked for by name in the
    // last row, is taken although DISPONIBLES would refuse it.
    const Caso casos[] = {
        {"( CUALQUIERA CANT TODOS )", nullptr, "A B C"},
        {"( CUALQUIERA CANT TODOS FLAGS ( DISPONIBLES ) )", nullptr, "A C"},
        {"( CUALQUIERA CANT TODOS FLAGS ( DISPONIBLES INVERTIR ) )", nullptr, "B"},
        {"( CUALQUIERA CANT TODOS FLAGS ( SINSCRIPT INVERTIR ) )", nullptr, "C"},
        {"( CUALQUIERA CANT 2 FLAGS ( DISPONIBLES SINSCRIPT O_SINSCRIPT ) )", nullptr, "A"},
        {"( BICHO_MAS_CERCANO_A_POS ( 0 0 0 ) )", nullptr, "B"},
        {"( BICHO_MAS_CERCANO_A_POS ( 0 0 0 ) CANT TODOS )", nullptr, "B"},
        {"( MAS_CERCANO_A_MI CANT TODOS )", nullptr, ""},
        {"( MAS_CERCANO_A_MI CANT TODOS )", c, "B C A"},
        {"( BICHO C )", nullptr, "C"},
        {"( MIEMBRO B FLAGS ( DISPONIBLES ) )", nullptr, "B"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.criterio);
        // A place without a scenario reads as a failure, but the criterion stays (at the origin).
        std::unique_ptr<CriterioSeleccion> cr;
        CriterioSeleccion::Load(Nodo(k.criterio), true, cr, "S", "G");
        ASSERT_NE(cr, nullptr);
        cr->Resuelve();
        s.clear();
        l.Selecciona(*cr, s, k.referencia);
        EXPECT_EQ(Nombres(s), k.elegidos);
    }
    // O_SINSCRIPT fills up with free members running nothing, not taken twice.
    c->estado.programaActual = nullptr;
    // B still has valido 0, so the two places go to A and C and not to the first two of the list.
    auto relleno = Criterio("( CUALQUIERA CANT 2 FLAGS ( CLEAR_DISPONIBLES INVERTIR O_SINSCRIPT ) )");
    s.clear();
    l.Selecciona(*relleno, s, nullptr);
    EXPECT_EQ(Nombres(s), "A C");

    EXPECT_EQ(l.CuentaVivos(), 3u);
    b->flagsEstado = 0x08000000;
    EXPECT_EQ(l.CuentaVivosNoAmordazados(), 2u);
    // Either bit, 0x01 or 0x20, is enough to count as inactive. The nearest-member search below
    // then finds nobody, although the list still holds three.
    a->flagsEstado = c->flagsEstado = 0x01;
    b->flagsEstado = 0x20;
    EXPECT_TRUE(l.TodosInactivos());
    EXPECT_TRUE(l.TodosEnZona(0)) << "members that are down are not asked";
    const float origen[3] = {};
    EXPECT_EQ(l.GetMasCercano(origen), nullptr);
}

TEST_F(Miembros, ListaGuardadaYCapacidadMentirosa) {
    Miembro("A", 0);
    Miembro("B", 0);
    ListaMiembros l;
    ASSERT_EQ(l.Load(Nodo("( A B )")), 0);
    StreamBytes s;
    ASSERT_EQ(l.SerializaCabecera(1, &s), 0);
    ASSERT_EQ(l.Serializa(1, &s), 0);
    ListaMiembros otra;
    StreamBytes r;
    r.datos = s.datos;
    ASSERT_EQ(otra.SerializaCabecera(0, &r), 0);
    ASSERT_EQ(otra.Serializa(0, &r), 0);
    EXPECT_EQ(otra.GetNum(), 2);
    EXPECT_STREQ(otra.GetEntrada(1)->ref.nombre, "B");
    // A capacity below the count.
    auto malo = s.datos;
    // Two members were saved, so a capacity of 1 cannot hold them: the header is refused and the
    // list stays empty.
    malo[4] = 1;
    StreamBytes r2;
    r2.datos = malo;
    ListaMiembros mala;
    EXPECT_EQ(mala.SerializaCabecera(0, &r2), 1);
    EXPECT_EQ(mala.GetNum(), 0);
}

TEST_F(Miembros, ObjetivoQuietoSePredicePorDondeEsta) {
    Bicho* b = Crea("BLANCO");
    b->pos[0] = 7;
    Objetivo o;
    o.SetBicho(b);
    ObjetivoCacheado c;
    // The clock is moved by hand between the two updates while the creature stays put, so the
    // forecast has no movement to add.
    mundo.tickJuego = 10;
    c.Update(o);
    mundo.tickJuego = 11;
    c.Update(o);
    const PosMundo p = c.GetPosPrevista();
    EXPECT_FLOAT_EQ(p.x, o.GetPosicion().x);
    EXPECT_EQ(c.objetivo, b);
}
