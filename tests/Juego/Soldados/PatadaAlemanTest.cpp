// A soldier drawn by a decoy: the voice of the first one, the walk past it, the wait, the search,
// the kick of the third that breaks it within 10 units, the fourth that starts nothing, the soldier
// held at his place who only turns and shrugs, the start parked while the weapon goes down, and the
// decoy's fields in the saved block.
#include "SoldadoPatio.h"

#include "Juego/Disparo/Disparador.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "comun/StreamsGrabacion.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// The voices the soldiers say, by their four letters.
std::vector<std::string> g_vocesPatada;
void OyeVozPatada(int32_t clave, const Bicho*) {
    std::string s;
    for (int i = 3; i >= 0; --i) s += char((uint32_t(clave) >> (8 * i)) & 0xFF);
    g_vocesPatada.push_back(s);
}

// Keeps the events the decoy gets.
struct OyenteSenuelo : Compor {
    void Mensaje(int32_t evento, intptr_t) override { eventos.push_back(evento); }
    std::vector<int32_t> eventos;
};

class PatadaSoldado : public SoldadoPatio {
protected:
    void SetUp() override {
        SoldadoPatio::SetUp();
        otro.compor = &oyente;
        b.hablaAL = 1;
        s.flags |= CAS::FL_PUEDE_SALIR;
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
        s.tiempoSenuelo = 5;
        g_vocesPatada.clear();
        g_VozBicho = OyeVozPatada;
    }
    void TearDown() override {
        g_VozBicho = nullptr;
        otro.compor = nullptr;
        SoldadoPatio::TearDown();
    }
    // The senses hand the decoy's noise, heard where the decoy stands.
    void OyeSenuelo() {
        sen->pendientes.Clear();
        Estimulo e;
        e.tipo = 43;
        e.clase = CLASE_RUIDO;
        e.ruido.pos = e.pos = PosMundo{otro.pos[0], otro.pos[1], otro.pos[2], otro.poligono};
        e.ruido.fuente = &otro;
        ASSERT_TRUE(sen->pendientes.Add(e));
        sen->nuevoEstimulo = sen->releer = 1;
    }
    // One decoy from the stimulus to the end of the action, the soldier standing at dx from it when
    // the search ends (the test's movement manager moves nobody). True when it kicked.
    bool RecorreSenuelo(float dx) {
        OyeSenuelo();
        EXPECT_TRUE(s.ReaccionaEstimulo(false));
        EXPECT_TRUE(EnAccion(18));
        EXPECT_EQ(s.fase, 67);
        EXPECT_EQ(s.encaradoPatada, 1) << "the decoy lies straight ahead";
        EXPECT_EQ(s.posSenuelo.x, otro.pos[0]);
        gm->estadoForzado = GM::EN_CURSO;
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, 68);
        EXPECT_NEAR(gm->destino.x, otro.pos[0] + 20.0f, 0.01f) << "20 units past the decoy";
        EXPECT_EQ(gm->velocidadOrden, 3.0f);
        gm->estadoForzado = GM::HECHO;
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, 69);
        EXPECT_EQ(s.ticksPatada, 5);
        for (int i = 0; i < 5; ++i) s.ActualizaAccion();
        EXPECT_EQ(s.fase, 69) << "the wait lasts TIEMPO_SENUELO ticks";
        s.ActualizaAccion();
        EXPECT_EQ(s.fase, 70);
        EXPECT_EQ(gm->destino.x, otro.pos[0]) << "back to the decoy itself";
        s.ActualizaAccion();
        EXPECT_EQ(s.buscandoSenuelo, 1);
        Situa(b, otro.pos[0] - dx, otro.pos[1]);
        // The search animation is missing: it counts as finished on the next tick.
        s.ActualizaAccion();
        const bool patea = EnAccion(18);
        if (patea) {
            EXPECT_EQ(s.fase, 71);
            EXPECT_TRUE(oyente.eventos.empty()) << "the kick lands when it is over (no animation)";
            s.ActualizaAccion();
            EXPECT_FALSE(EnAccion(18));
        }
        Situa(b, 100, 100);
        return patea;
    }
    OyenteSenuelo oyente;
};

} // namespace

TEST_F(PatadaSoldado, ElPrimeroHablaElSegundoCallaElTerceroPateaYElCuartoNada) {
    struct Caso {
        const char* que;
        float dx;
        bool patea;
        std::vector<std::string> voces;
    };
    const Caso casos[] = {
        {"first: says AL04 and searches", 5.0f, false, {"AL04"}},
        {"second: searches silently", 5.0f, false, {}},
        {"third: kicks within 10 units", 10.0f, true, {}},
    };
    int32_t n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        g_vocesPatada.clear();
        oyente.eventos.clear();
        EXPECT_EQ(RecorreSenuelo(c.dx), c.patea);
        EXPECT_EQ(g_vocesPatada, c.voces);
        EXPECT_EQ(s.numPatadas, ++n);
        EXPECT_EQ(oyente.eventos, c.patea ? std::vector<int32_t>{5} : std::vector<int32_t>{}) << "the kick breaks it";
        EXPECT_EQ(GetObjetivo<Bicho>(s.apuntadoPorBicho), nullptr) << "the exit drops the aim pair";
    }
    EXPECT_EQ(s.senueloAgotado, 1);
    OyeSenuelo();
    EXPECT_FALSE(s.ReaccionaEstimulo(false)) << "a fourth decoy starts nothing";
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}

TEST_F(PatadaSoldado, ElTerceroNoPateaMasAllaDeDiezUnidades) {
    s.numPatadas = 2;
    EXPECT_FALSE(RecorreSenuelo(10.5f));
    EXPECT_TRUE(oyente.eventos.empty());
    EXPECT_EQ(s.senueloAgotado, 1);
}

TEST_F(PatadaSoldado, SinPoderMoverseGiraSeEncogeYApartaLosSenuelos) {
    s.flags &= ~CAS::FL_PUEDE_SALIR;
    Situa(otro, 50, 100); // behind him
    OyeSenuelo();
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    ASSERT_TRUE(EnAccion(18));
    EXPECT_EQ(s.encaradoPatada, 0);
    EXPECT_EQ(GetObjetivo<Bicho>(s.apuntadoPorBicho), &otro) << "aimed at until the action ends";
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 67) << "still turning";
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_TRUE(EnAccion(42)) << "a failed turn counts as facing; then the shrug";
    EXPECT_EQ(sen->estimulos[43].cuentaAtras, 3000) << "decoys are not heard for 3000 ticks";
    EXPECT_EQ(gm->ordenes, 0) << "he never walks";
}

TEST_F(PatadaSoldado, UnSenueloSinSueloLoDejaEstar) {
    Situa(otro, 50, 100);
    otro.poligono = nullptr;
    OyeSenuelo();
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    EXPECT_FALSE(EnAccion(18)) << "a decoy out of his scenario ends the action at once";
    EXPECT_EQ(s.numPatadas, 1);
}

TEST_F(PatadaSoldado, ConElArmaLevantadaEsperaYLuegoVaAlSenuelo) {
    // In an action with his weapon raised.
    s.EntraAccion(7, 0);
    s.GetDisparador()->levantada = 1;
    OyeSenuelo();
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    ASSERT_EQ(s.modo, CAS::MSA_ESPERA_ARMA);
    EXPECT_EQ(s.accionPendiente, 18);
    EXPECT_EQ(s.numPatadas, 0) << "not drawn until the start runs";
    s.GetDisparador()->levantada = 0;
    s.GetDisparador()->estado = Disparador::DISP_BAJADO;
    s.Update();
    ASSERT_TRUE(EnAccion(18));
    EXPECT_EQ(GetObjetivo<Bicho>(s.senuelo), &otro);
    EXPECT_EQ(s.posSenuelo.x, otro.pos[0]);
    EXPECT_EQ(g_vocesPatada, std::vector<std::string>{"AL04"});
}

TEST_F(PatadaSoldado, ElSenueloVuelveEnteroEnElBloque) {
    s.numPatadas = 1;
    OyeSenuelo();
    ASSERT_TRUE(s.ReaccionaEstimulo(false));
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 69);
    s.ActualizaAccion();
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);

    CAS c;
    {
        auto l = Lector(a);
        ASSERT_EQ(c.Serializa(0, l.get()), 0);
    }
    EXPECT_EQ(c.accion, 18);
    EXPECT_EQ(c.fase, 69);
    EXPECT_EQ(c.ticksPatada, 4);
    EXPECT_EQ(c.encaradoPatada, 1);
    EXPECT_EQ(c.numPatadas, 2);
    EXPECT_EQ(c.senueloAgotado, 0);
    EXPECT_EQ(GetObjetivo<Bicho>(c.senuelo), &otro);
    EXPECT_EQ(c.posSenuelo.x, otro.pos[0]);
    EXPECT_EQ(c.posSenuelo.poligono, suelo);
    EXPECT_EQ(c.datosPatada.pos.x, otro.pos[0]);
    EXPECT_EQ(c.datosPatada.fuente, nullptr) << "the decoy travels apart";
    StreamGrabacionEscritura w2(256, 256);
    ASSERT_EQ(c.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    c.Detach();
}
