// The world's noise events: kinds, the three lists and their update order, resonance copies,
// radii changed at run time, what a listener in range hears, and the saved form.
#include "Juego/Sonidos/GestorRuidos.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/ServiciosSonidos.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"
#include "utils/Opciones.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int32_t K(const char (&c)[5]) {
    return int32_t((uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
                   uint32_t(uint8_t(c[3])));
}

// Scenario 0 resonates in scenarios 1 and 2; scenario 3 in none.
struct ServiciosResonancia : ServiciosSonidos {
    const int32_t* GetEscenariosResonantes(int32_t e, int32_t& n) const override {
        static const int32_t lista[] = {1, 2};
        n = e == 0 ? 2 : 0;
        return lista;
    }
    PoligonoSuelo* GetPoligonoCentro(int32_t e, float c[3]) const override {
        c[0] = float(e) * 100.0f;
        c[1] = 5.0f;
        c[2] = 0.0f;
        return sectores->GetSector(e)->GetPoligono(0);
    }
    void OnRuido(Ruido*) override { avisos++; }
    bool IsMensajeEnPantalla() const override { return mensaje; }
    bool IsModoDesarrollo() const override { return desarrollo; }
    TablaSectores* sectores = nullptr;
    bool mensaje = false, desarrollo = true;
    mutable int32_t avisos = 0;
};

// What the hearing sense does with the active list.
bool Oye(const Ruido& r, const PoligonoSuelo* poligono, const float pos[3]) {
    if (!r.poligono || r.poligono->GetSector() != poligono->GetSector()) return false;
    float dx = pos[0] - r.x, dy = pos[1] - r.y, dz = pos[2] - r.z;
    return r.IsContinuo() || dx * dx + dy * dy + dz * dz <= r.radio2;
}

class Ruidos : public testing::Test {
protected:
    void SetUp() override {
        GestorRuidos::ReiniciaRadios();
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 3}, {1, 0, 3}, {1, 0, 3}, {1, 0, 3}}), 0);
        mundo.tablaSectores = &sectores;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        servicios.sectores = &sectores;
        SetServiciosSonidos(&servicios);
        g.Init();
    }
    void TearDown() override {
        g.QuitaTodos();
        SetServiciosSonidos(nullptr);
        g_Mundo = anterior;
        GestorRuidos::ReiniciaRadios();
    }
    PoligonoSuelo* Pol(int32_t e) { return sectores.GetSector(e)->GetPoligono(0); }

    Mundo mundo;
    Mundo* anterior = nullptr;
    TablaSectores sectores;
    ServiciosResonancia servicios;
    GestorRuidos g;
    const float origen[3] = {0, 0, 0};
};

} // namespace

TEST_F(Ruidos, CodigoDesconocidoNoAnadeNada) {
    EXPECT_FALSE(g.AddRuido(K("ZZZZ"), origen, Pol(3), nullptr));
    EXPECT_EQ(g.AddRuidoContinuo(K("DISP"), origen, Pol(3), nullptr), nullptr);
    EXPECT_TRUE(g.GetNuevos().empty());
    EXPECT_EQ(GestorRuidos::GetRadioRuidoTipo(K("ZZZZ")), -1.0f);
    EXPECT_EQ(GestorRuidos::SetRadioRuidoTipo(K("ZZZZ"), 5.0f), 1);
}

TEST_F(Ruidos, DisparoSeOyeHasta600YNoA601) {
    ASSERT_TRUE(g.AddRuido(K("DISP"), origen, Pol(3), nullptr));
    EXPECT_EQ(g.GetNumRuidos(), 0);
    g.Update();
    ASSERT_EQ(g.GetNumRuidos(), 1);
    const Ruido& r = *g.GetRuido(0);
    const float a600[3] = {600, 0, 0}, a601[3] = {0, 601, 0};
    EXPECT_TRUE(Oye(r, Pol(3), a600));
    EXPECT_FALSE(Oye(r, Pol(3), a601));
    EXPECT_FALSE(Oye(r, Pol(2), origen));
    // Duration 1: one tick in the active list.
    g.Update();
    EXPECT_EQ(g.GetNumRuidos(), 0);
    EXPECT_EQ(g.GetTerminados().size(), 1u);
}

TEST_F(Ruidos, DisparoConDosEscenariosResonantesHaceTres) {
    ASSERT_TRUE(g.AddRuido(K("PIST"), origen, Pol(0), nullptr));
    ASSERT_EQ(g.GetNuevos().size(), 3u);
    EXPECT_EQ(servicios.avisos, 3);
    const Ruido* copia = g.GetNuevos()[2];
    EXPECT_TRUE(copia->IsContinuo());
    EXPECT_FALSE(g.GetNuevos()[0]->IsContinuo());
    EXPECT_EQ(copia->poligono, Pol(2));
    EXPECT_EQ(copia->x, 200.0f);
    EXPECT_EQ(copia->id, 2);
    const float lejos[3] = {90000, 0, 0};
    EXPECT_TRUE(Oye(*copia, Pol(2), lejos));
    // Class 4 and noises without a told kind do not resonate.
    ASSERT_TRUE(g.AddRuido(K("SAHI"), origen, Pol(0), nullptr));
    EXPECT_EQ(g.AddRuidoRadio(1, 50.0f, origen, Pol(0), nullptr)->IsContinuo(), false);
    EXPECT_EQ(g.GetNuevos().size(), 5u);
    ASSERT_TRUE(g.AddRuidoCompleto(2, 70.0f, origen, Pol(0), nullptr, 3));
    EXPECT_EQ(g.GetNuevos().size(), 8u);
}

TEST_F(Ruidos, RadioDiezMilNoPasaPorCopia) {
    ASSERT_EQ(GestorRuidos::SetRadioRuidoTipo(K("DISP"), 10000.0f), 0);
    ASSERT_TRUE(g.AddRuido(K("DISP"), origen, Pol(3), nullptr));
    const Ruido& r = *g.GetNuevos()[0];
    EXPECT_EQ(r.radio2, 100000000.0f);
    EXPECT_FALSE(r.IsContinuo());
}

TEST_F(Ruidos, NuevoRadioSoloParaRuidosPosteriores) {
    ASSERT_TRUE(g.AddRuido(K("PIST"), origen, Pol(3), nullptr));
    ASSERT_EQ(GestorRuidos::SetRadioRuidoTipo(K("PIST"), 300.0f), 0);
    ASSERT_TRUE(g.AddRuido(K("PIST"), origen, Pol(3), nullptr));
    EXPECT_EQ(g.GetNuevos()[0]->radio2, 360000.0f);
    EXPECT_EQ(g.GetNuevos()[1]->radio2, 90000.0f);
    EXPECT_EQ(g.GetNuevos()[1]->radio, 300.0f);
    EXPECT_EQ(GestorRuidos::GetRadioRuidoTipo(K("PIST")), 300.0f);
}

TEST_F(Ruidos, RadiosDeLosParametrosGlobales) {
    std::vector<RadioRuido> radios(3);
    radios[0].codigo = K("PIST");
    radios[0].valor = 450;
    radios[1].codigo = K("____");
    radios[1].valor = 9;
    GestorRuidos::AplicaRadios(radios);
    EXPECT_EQ(GestorRuidos::GetRadioRuidoTipo(K("PIST")), 450.0f);
    EXPECT_EQ(GestorRuidos::GetRadioRuidoTipo(K("DISP")), 600.0f);
}

TEST_F(Ruidos, ContinuoDuraHastaQuitarloYSeLiberaTrasDiezActualizaciones) {
    Ruido* r = g.AddRuidoContinuo(K("RATA"), origen, Pol(3), nullptr);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 5; i++) g.Update();
    EXPECT_EQ(g.GetRuidoPorId(r), 0);
    EXPECT_TRUE(g.QuitaRuido(r));
    g.Update();
    EXPECT_EQ(g.GetRuidoPorId(r), -1);
    ASSERT_EQ(g.GetTerminados().size(), 1u);
    // Five updates while active; it is freed at the first update that finds its age above 10.
    EXPECT_EQ(r->edad, 5);
    for (int i = 0; i < 6; i++) g.Update();
    EXPECT_EQ(g.GetTerminados().size(), 1u);
    g.Update();
    EXPECT_TRUE(g.GetTerminados().empty());
    EXPECT_FALSE(g.QuitaRuido(nullptr));
}

// A reference saved by its place counts the active, new and ended lists one after another: a
// noise made this tick, not yet active, is found again in the restored manager.
TEST_F(Ruidos, ElLugarGuardadoCuentaLasTresListas) {
    Ruido* activo = g.AddRuidoContinuo(K("RATA"), origen, Pol(3), nullptr);
    ASSERT_NE(activo, nullptr);
    g.Update();
    Ruido* nuevo = g.AddRuidoContinuo(K("PCHU"), origen, Pol(3), nullptr);
    ASSERT_NE(nuevo, nullptr);
    EXPECT_EQ(g.GetRuidoPorId(nuevo), -1);
    EXPECT_EQ(g.GetLugarGuardado(activo), 0);
    EXPECT_EQ(g.GetLugarGuardado(nuevo), 1);
    EXPECT_EQ(g.GetLugarGuardado(nullptr), -1);

    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(g.Serializa(1, &w), 0);
    GestorRuidos otro;
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(otro.Serializa(0, r.get()), 0);
    ASSERT_EQ(otro.GetNumGuardados(), 2);
    ASSERT_NE(otro.GetRuidoGuardado(1), nullptr);
    EXPECT_EQ(otro.GetRuidoGuardado(1)->id, nuevo->id);
    EXPECT_EQ(otro.GetRuidoGuardado(1)->clave, K("PCHU"));
    for (int32_t fuera : {-1, 2, 1000}) EXPECT_EQ(otro.GetRuidoGuardado(fuera), nullptr) << fuera;

    // Ended, the first goes after the one that became active.
    EXPECT_TRUE(g.QuitaRuido(activo));
    g.Update();
    EXPECT_EQ(g.GetLugarGuardado(nuevo), 0);
    EXPECT_EQ(g.GetLugarGuardado(activo), 1);
    EXPECT_EQ(g.GetRuidoGuardado(1), activo);
}

TEST_F(Ruidos, FormaGuardadaVuelveIgual) {
    ASSERT_TRUE(g.AddRuido(K("PIST"), origen, Pol(0), nullptr));
    g.Update();
    ASSERT_NE(g.AddRuidoContinuo(K("RATA"), origen, Pol(3), nullptr), nullptr);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(g.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);

    GestorRuidos otro;
    auto r = Lector(a);
    ASSERT_EQ(otro.Serializa(0, r.get()), 0);
    EXPECT_EQ(otro.GetNumRuidos(), 3);
    EXPECT_EQ(otro.GetNuevos().size(), 1u);
    EXPECT_TRUE(otro.GetRuido(1)->IsContinuo());
    EXPECT_EQ(otro.GetRuido(0)->poligono, Pol(0));
    EXPECT_EQ(otro.siguienteId, 4);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);

    // Counts that the block cannot hold fail the load and leave nothing behind.
    for (int32_t cuenta : {-1, 1000000, 4}) {
        SCOPED_TRACE(cuenta);
        std::vector<uint8_t> b = a;
        for (int i = 0; i < 4; i++) b[1 + size_t(i)] = uint8_t(uint32_t(cuenta) >> (8 * i));
        GestorRuidos malo;
        auto rm = Lector(b);
        EXPECT_NE(malo.Serializa(0, rm.get()), 0);
        EXPECT_EQ(malo.inicializado, 0);
        EXPECT_EQ(malo.GetNumRuidos(), 0);
    }
}

namespace {

// The same noises over scenarios that have scenes, with the options the painter reads.
class RuidosDibujados : public Ruidos {
protected:
    void SetUp() override {
        Ruidos::SetUp();
        escenarios.escenarios = std::make_unique<Escenario[]>(4);
        escenarios.numEscenarios = 4;
        for (int32_t i = 0; i < 4; i++) {
            escenarios.escenarios[size_t(i)].escena = std::make_unique<GEEscena>();
            ASSERT_EQ(escenarios.escenarios[size_t(i)].escena->CreaVacia(1, 1), 0);
        }
        mundo.gestorEscenarios = &escenarios;
        opcionesAnteriores = g_Opciones;
        g_Opciones = &opciones;
    }
    void TearDown() override {
        GestorRuidos::SetPintor(false);
        g.QuitaTodos();
        g_Opciones = opcionesAnteriores;
        mundo.gestorEscenarios = nullptr;
        Ruidos::TearDown();
    }
    // The noise drawings of a scenario's scene.
    std::vector<GEObjeto3D*> Dibujos(int32_t e) {
        std::vector<GEObjeto3D*> r;
        ListaEnlazada<GEObjeto3D*>* l = escenarios.escenarios[size_t(e)].escena->GetListaTipo(1);
        for (IteradorLista<GEObjeto3D*> it(*l); !it.IsFin(); it.Next()) r.push_back(it.Get());
        return r;
    }
    std::vector<uint8_t> Graba(GestorRuidos& x) {
        StreamGrabacionEscritura w(64, 64);
        EXPECT_EQ(x.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }

    GestorEscenarios escenarios;
    Opciones opciones;
    Opciones* opcionesAnteriores = nullptr;
    const float lugar[3] = {10, 20, 0};
};

} // namespace

// With the painter running, the option on and developer mode, a noise that is drawn gets a scene
// object in its scenario at its place, a disc that grows over 11 updates to the noise's radius and
// starts again; turning the option off, or leaving developer mode, hides it; the noise's end takes
// it away. Noises that are not
// drawn (a shot) get none.
TEST_F(RuidosDibujados, ElPintorDibujaLosRuidosEnSuEscenario) {
    GestorRuidos::SetPintor(true);
    Ruido* rata = g.AddRuidoContinuo(K("RATA"), lugar, Pol(3), nullptr);
    ASSERT_NE(rata, nullptr);
    ASSERT_TRUE(g.AddRuido(K("PIST"), origen, Pol(3), nullptr));
    EXPECT_TRUE(Dibujos(3).empty()) << "a new noise is drawn from the next update";
    g.Update();
    std::vector<GEObjeto3D*> d = Dibujos(3);
    ASSERT_EQ(d.size(), 1u) << "the shot is not drawn";
    EXPECT_EQ(rata->objetoDibujo, d[0]);
    EXPECT_EQ(rata->escenarioDibujo, 3);
    EXPECT_FLOAT_EQ(d[0]->posicion.x, 10.0f);
    EXPECT_FLOAT_EQ(d[0]->posicion.y, 20.0f);
    for (int32_t paso = 1; paso <= 12; paso++) {
        SCOPED_TRACE(paso);
        g.Update();
        EXPECT_FLOAT_EQ(d[0]->volumen.radio, 250.0f * float((paso + 1) % 11 + 1) / 11.0f) << "its age is paso + 1";
        EXPECT_EQ(d[0]->flags & GEObjeto3D::FLAG_OCULTO, 0u);
    }
    opciones.pintarSonidos = false;
    g.Update();
    EXPECT_NE(d[0]->flags & GEObjeto3D::FLAG_OCULTO, 0u) << "the option off hides it";
    opciones.pintarSonidos = true;
    g.Update();
    EXPECT_EQ(d[0]->flags & GEObjeto3D::FLAG_OCULTO, 0u);
    servicios.desarrollo = false;
    g.Update();
    EXPECT_NE(d[0]->flags & GEObjeto3D::FLAG_OCULTO, 0u) << "a player out of developer mode sees none";
    servicios.desarrollo = true;
    g.Update();
    EXPECT_EQ(d[0]->flags & GEObjeto3D::FLAG_OCULTO, 0u);

    g.QuitaRuido(rata);
    for (int i = 0; i < 12; i++) g.Update();
    EXPECT_TRUE(Dibujos(3).empty()) << "the freed noise took its drawing";
}

// While the application shows a message the drawings are hidden and new noises get none; once
// it is gone they are shown again and the new noise gets its drawing. The saved world is the same
// as with no painter at all.
TEST_F(RuidosDibujados, UnMensajeDetieneElDibujoYSuFinLoReanuda) {
    auto corre = [&](GestorRuidos& x, bool pintor) {
        GestorRuidos::SetPintor(pintor);
        x.Init();
        Ruido* rata = x.AddRuidoContinuo(K("RATA"), lugar, Pol(2), nullptr);
        x.Update();
        servicios.mensaje = true;
        x.Update();
        Ruido* otra = x.AddRuidoContinuo(K("WHIS"), origen, Pol(1), nullptr);
        x.Update();
        if (pintor) {
            std::vector<GEObjeto3D*> d = Dibujos(2);
            EXPECT_EQ(d.size(), 1u);
            for (const GEObjeto3D* o : d) EXPECT_NE(o->flags & GEObjeto3D::FLAG_OCULTO, 0u) << "hidden";
            EXPECT_TRUE(Dibujos(1).empty()) << "no new drawing during the message";
        }
        servicios.mensaje = false;
        x.Update();
        if (pintor) {
            EXPECT_TRUE(rata->objetoDibujo && (rata->objetoDibujo->flags & GEObjeto3D::FLAG_OCULTO) == 0)
                << "shown again";
            const std::vector<GEObjeto3D*> nuevo = Dibujos(1);
            EXPECT_TRUE(nuevo.size() == 1u && nuevo[0] == otra->objetoDibujo) << "the new noise drawn";
        }
        return Graba(x);
    };
    GestorRuidos sin, con;
    const std::vector<uint8_t> a = corre(sin, false);
    EXPECT_TRUE(Dibujos(2).empty());
    EXPECT_EQ(corre(con, true), a);
    con.QuitaTodos();
}

// The world keeps the same state whether its noises are drawn or not, and a loaded game draws
// its noises again at the frame their age gives.
TEST_F(RuidosDibujados, DibujarNoCambiaLoGuardado) {
    auto corre = [&](GestorRuidos& x) {
        x.Init();
        x.AddRuidoContinuo(K("RATA"), lugar, Pol(2), nullptr);
        x.AddRuido(K("CHP1"), origen, Pol(1), nullptr);
        for (int i = 0; i < 4; i++) x.Update();
        return Graba(x);
    };
    GestorRuidos sin;
    const std::vector<uint8_t> a = corre(sin);
    EXPECT_TRUE(Dibujos(2).empty());
    GestorRuidos::SetPintor(true);
    GestorRuidos con;
    EXPECT_EQ(corre(con), a);
    EXPECT_EQ(Dibujos(2).size(), 1u);
    EXPECT_EQ(Dibujos(1).size(), 1u);

    GestorRuidos cargado;
    auto r = Lector(a);
    ASSERT_EQ(cargado.Serializa(0, r.get()), 0);
    std::vector<GEObjeto3D*> d = Dibujos(2);
    ASSERT_EQ(d.size(), 2u) << "the loaded noise is drawn again";
    for (const GEObjeto3D* o : d) EXPECT_FLOAT_EQ(o->volumen.radio, 250.0f * float(4 % 11 + 1) / 11.0f) << "age 4";
    cargado.QuitaTodos();
    con.QuitaTodos();
    EXPECT_TRUE(Dibujos(2).empty());
    EXPECT_TRUE(Dibujos(1).empty());
}
