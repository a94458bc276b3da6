// The patrol's and the patrol soldier's saved blocks: a patrol halfway round its route comes back
// whole and saves the same bytes again, and damaged blocks fail cleanly.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "comun/MundoPuerto.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

template <class T> std::vector<uint8_t> GrabaBloque(T& x) {
    StreamGrabacionEscritura w(256, 256);
    EXPECT_EQ(x.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

template <class T> int CargaBloque(T& x, const std::vector<uint8_t>& bytes) {
    auto l = Lector(bytes);
    const int r = x.Serializa(0, l.get());
    if (r) {
        EXPECT_TRUE(l->HayError());
    }
    return r;
}

class GrabacionPatrulla : public MundoPuerto {
protected:
    // PAT1 walked for some ticks, so that its sergeant is on his way to a corner.
    EntePatrulla* EnMarcha(int ticks) {
        auto* p = dynamic_cast<EntePatrulla*>(mundo.FindEnte("PAT1"));
        if (!p) return nullptr;
        const int32_t cuadroAntes = GetEstadoPartida().cuadro;
        for (int t = 0; t < ticks; t++) {
            GetEstadoPartida().cuadro++;
            mundo.Actualiza();
        }
        GetEstadoPartida().cuadro = cuadroAntes;
        return p;
    }
};

TEST_F(GrabacionPatrulla, LaPatrullaEnMarchaVuelveEnteraYGrabaLosMismosBytes) {
    EntePatrulla* p = EnMarcha(60);
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->GetEstado(), 42);
    ASSERT_NE(p->GetPasoRuta(), nullptr);
    const std::vector<uint8_t> a = GrabaBloque(*p);
    EXPECT_EQ(std::string(a.end() - 4, a.end()), "ENTE");

    EntePatrulla q;
    ASSERT_EQ(CargaBloque(q, a), 0);
    EXPECT_EQ(q.GetEstado(), p->GetEstado());
    EXPECT_EQ(q.GetModo(), p->GetModo());
    EXPECT_STREQ(q.GetNombre(), p->GetNombre());
    EXPECT_STREQ(q.GetAnimSargento(), "ALECABO.ANI");
    ASSERT_EQ(q.GetNumMiembros(), p->GetNumMiembros());
    EXPECT_EQ(q.GetCapacidad(), p->GetCapacidad());
    EXPECT_EQ(q.GetNumColumnas(), 2u);
    for (uint32_t i = 0; i < p->GetNumMiembros(); i++) EXPECT_EQ(q.GetMiembro(i), p->GetMiembro(i)) << i;
    ASSERT_EQ(q.GetNumEventosRuta(), p->GetNumEventosRuta());
    EXPECT_EQ(q.GetEventosRuta()[0], p->GetEventosRuta()[0]);
    EXPECT_EQ(q.GetCursorRuta().paso, p->GetCursorRuta().paso);
    EXPECT_EQ(q.GetCursorRuta().sentido, p->GetCursorRuta().sentido);
    ASSERT_NE(q.GetCursorRuta().ruta, nullptr);
    EXPECT_NE(q.GetCursorRuta().ruta, p->GetCursorRuta().ruta) << "the route is the loaded bank's own";
    ASSERT_NE(q.GetPasoRuta(), nullptr);
    EXPECT_EQ(q.GetPasoRuta()->GetTipo(), p->GetPasoRuta()->GetTipo());
    EXPECT_EQ(GrabaBloque(q), a);
    // Loading told the soldiers their patrol again.
    EXPECT_EQ(p->GetComporLider()->GetPatrulla(), &q);
    q.Release();
}

TEST_F(GrabacionPatrulla, ElSoldadoEnMarchaVuelveEnteroYGrabaLosMismosBytes) {
    EntePatrulla* p = EnMarcha(60);
    ASSERT_NE(p, nullptr);
    for (uint32_t i = 0; i < p->GetNumMiembros(); i++) {
        SCOPED_TRACE(i);
        ComporPatrullero* c = p->GetComporMiembro(i);
        ASSERT_NE(c, nullptr);
        const std::vector<uint8_t> a = GrabaBloque(*c);
        EXPECT_EQ(std::string(a.end() - 4, a.end()), "CPAT");
        ComporPatrullero d;
        ASSERT_EQ(CargaBloque(d, a), 0);
        EXPECT_EQ(d.GetBicho(), p->GetMiembro(i));
        EXPECT_EQ(d.GetPatrulla(), nullptr) << "the patrol restores itself";
        EXPECT_EQ(d.estado, c->estado);
        EXPECT_EQ(d.flags, c->flags);
        EXPECT_EQ(d.aviso.tipo, c->aviso.tipo);
        EXPECT_EQ(d.aviso.parametro, c->aviso.parametro);
        EXPECT_EQ(d.aviso.posicion.x, c->aviso.posicion.x);
        EXPECT_EQ(d.aviso.posicion.poligono, c->aviso.posicion.poligono);
        EXPECT_EQ(d.aviso.dato2, c->aviso.dato2);
        ASSERT_NE(d.GetGestorMovimiento(), nullptr);
        EXPECT_EQ(d.GetGestorMovimiento()->GetPalabraEstado(), c->GetGestorMovimiento()->GetPalabraEstado());
        EXPECT_EQ(GrabaBloque(d), a);
        d.QuitaBicho();
    }
}

TEST_F(GrabacionPatrulla, UnBloqueDanadoFallaSinQuedarseConNada) {
    EntePatrulla* p = EnMarcha(10);
    ASSERT_NE(p, nullptr);
    const std::vector<uint8_t> a = GrabaBloque(*p);
    // The raw block starts after the base block: loaded byte, tag, TIPO, flags, token, 16-bit word,
    // tag, then the patrol's tag.
    const size_t inicioBase = 1 + 4 + 4 + 4;
    uint32_t largoNombre = 0;
    std::memcpy(&largoNombre, a.data() + inicioBase, 4);
    const size_t crudo = inicioBase + 4 + largoNombre + 2 + 4 + 4;
    ASSERT_LT(crudo + 212, a.size());
    int32_t estado = 0;
    std::memcpy(&estado, a.data() + crudo, 4);
    ASSERT_EQ(estado, p->GetEstado()) << "the raw block is not where it belongs";
    const struct {
        const char* caso;
        size_t offset; // in the raw block; 0 cuts the block instead
        uint32_t valor;
    } casos[] = {
        {"cut short", 0, 0},
        {"route events past the bound", 120, 1u << 30},
        {"capacity past the bound", 140, 1000},
        {"more members than capacity", 136, 200},
        {"absentees past the capacity", 200, 70},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::vector<uint8_t> b = a;
        if (c.offset == 0)
            b.resize(a.size() / 2);
        else
            std::memcpy(b.data() + crudo + c.offset, &c.valor, 4);
        EntePatrulla q;
        EXPECT_EQ(CargaBloque(q, b), 1);
        EXPECT_EQ(q.GetNumMiembros(), 0u);
        EXPECT_EQ(q.GetMiembro(0), nullptr);
        EXPECT_EQ(q.GetEventosRuta(), nullptr);
        q.Release();
    }
    // The soldier's block cut short leaves him inactive.
    const std::vector<uint8_t> s = GrabaBloque(*p->GetComporLider());
    ComporPatrullero d;
    EXPECT_EQ(CargaBloque(d, std::vector<uint8_t>(s.begin(), s.begin() + long(s.size() / 2))), 1);
    EXPECT_FALSE(d.IsActivo());
}

TEST_F(GrabacionPatrulla, LoQueNoEstaCargadoGrabaUnSoloByte) {
    EntePatrulla p;
    EXPECT_EQ(GrabaBloque(p), std::vector<uint8_t>{0});
    ComporPatrullero c;
    EXPECT_EQ(GrabaBloque(c), std::vector<uint8_t>{0});
    EntePatrulla q;
    EXPECT_EQ(CargaBloque(q, {0}), 0);
    EXPECT_EQ(q.GetNumMiembros(), 0u);
}

} // namespace
