// The soldier answering a telephone: the call reaches his senses only when he is free for it, the
// run, the turn, the receiver lifted, the talk that tells the telephone he answers, the wait while
// the call is on, the walk where the call sends him, the ways it is cut short, and the saved block.
#include "SoldadoPatio.h"

#include "Juego/Comportamientos/ComporTelefono.h"
#include "comun/StreamsGrabacion.h"

#include <vector>

namespace {

using CAS = ComporAlemanScript;
using GM = GestorMovimiento;

// A telephone that only keeps the messages the soldier sends it.
struct TelefonoEscucha : Compor {
    void Mensaje(int32_t evento, intptr_t parametro) override {
        codigos.push_back(evento);
        if (evento == ComporTelefono::kMsgUsar && parametro) {
            const auto* uso = reinterpret_cast<const UsoTelefono*>(parametro);
            usuario = uso->usuario, buena = uso->buena;
        }
    }
    std::vector<int32_t> codigos;
    Bicho* usuario = nullptr;
    uint8_t buena = 9;
};

class TelefonoSoldado : public SoldadoPatio {
protected:
    void SetUp() override {
        SoldadoPatio::SetUp();
        otro.compor = &aparato;
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
    void TearDown() override {
        otro.compor = nullptr;
        SoldadoPatio::TearDown();
    }
    // The call reaches him as the senses hand it (kind 42 about the telephone) and he reacts.
    void Llama() {
        PonEstimulo(42, Punto(150, 100), &otro);
        ASSERT_TRUE(s.ReaccionaEstimulo(false));
        ASSERT_TRUE(EnAccion(35));
    }
    // From the run to the talk: arrived, turned, the receiver lifted (no animation: at once).
    void HastaHablar() {
        gm->estadoForzado = GM::HECHO;
        s.ActualizaAccion();
        ASSERT_EQ(s.fase, 117);
        gm->estadoForzado = GM::PARADO;
        s.ActualizaAccion();
        ASSERT_EQ(s.fase, 118);
        s.ActualizaAccion();
        ASSERT_EQ(s.fase, 119);
    }
    void Tick(int n) {
        for (int i = 0; i < n; ++i) s.ActualizaAccion();
    }
    TelefonoEscucha aparato;
};

} // namespace

TEST_F(TelefonoSoldado, CorreContestaHablaYVaDondeLeMandan) {
    Llama();
    EXPECT_NE(s.flags & CAS::FL_LLAMADA_EN_CURSO, 0u);
    EXPECT_EQ(s.fase, 116);
    EXPECT_EQ(GetObjetivo<Bicho>(s.telefono), &otro);
    EXPECT_EQ(gm->bichoDestino, &otro);
    EXPECT_EQ(gm->corre, 1);
    EXPECT_EQ(gm->velocidadOrden, 5.5f);
    gm->estadoForzado = GM::EN_CURSO;
    Tick(3);
    EXPECT_EQ(s.fase, 116) << "running";
    // The turn waits while it runs, then he lifts the receiver however it ended.
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 117);
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 117);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 118);
    EXPECT_TRUE(aparato.codigos.empty());
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 119);
    // The talk tells the telephone who answers, then lasts 50 ticks.
    ASSERT_EQ(aparato.codigos, std::vector<int32_t>{ComporTelefono::kMsgUsar});
    EXPECT_EQ(aparato.usuario, &b);
    EXPECT_EQ(aparato.buena, 0);
    EXPECT_EQ(s.ticksTelefono, 50);
    Tick(49);
    EXPECT_EQ(s.fase, 119);
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 120);
    // Hung up: he waits for as long as the call is on and sends him nowhere.
    Tick(500);
    EXPECT_EQ(s.fase, 120);
    const PosMundo destino = Punto(600, 700);
    s.Mensaje(ComporTelefono::kMsgVeAPosicion, reinterpret_cast<intptr_t>(&destino));
    EXPECT_NE(s.flags & CAS::FL_IR_TRAS_LLAMADA, 0u);
    const int ordenes = gm->ordenes;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 121);
    EXPECT_EQ(gm->ordenes, ordenes + 1);
    EXPECT_EQ(gm->destino.x, 600.0f);
    EXPECT_EQ(gm->destino.y, 700.0f);
    EXPECT_EQ(gm->corre, 0);
    EXPECT_EQ(gm->velocidadOrden, 3.0f);
    EXPECT_EQ(s.flags & CAS::FL_IR_TRAS_LLAMADA, 0u) << "the order is taken";
    EXPECT_EQ(s.posTrasLlamada.x, 0.0f);
    gm->estadoForzado = GM::EN_CURSO;
    s.ActualizaAccion();
    EXPECT_EQ(s.fase, 121);
    gm->estadoForzado = GM::HECHO;
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 122);
    EXPECT_EQ(s.ticksTelefono, 1000);
    Tick(999);
    EXPECT_TRUE(EnAccion(35));
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(35));
    // The exit tells the telephone he left and clears the call.
    EXPECT_EQ(aparato.codigos.back(), ComporTelefono::kMsgColgado);
    EXPECT_EQ(s.flags & (CAS::FL_LLAMADA_EN_CURSO | CAS::FL_IR_TRAS_LLAMADA), 0u);
    EXPECT_EQ(GetObjetivo<Bicho>(s.telefono), nullptr);
    EXPECT_EQ(s.ticksTelefono, 0);
}

// Each way the call is cut short ends the action, and the telephone hears he left.
TEST_F(TelefonoSoldado, LaLlamadaCortadaOElCaminoFallidoTerminan) {
    struct Caso {
        const char* nombre;
        bool hablar;    // up to the hang-up first
        int32_t estado; // the movement status on the tick
        bool colgada;   // the call ended (message 240) before the tick
        bool sigue;
    };
    const Caso casos[] = {
        {"call over on the way", false, GM::EN_CURSO, true, false},
        {"the way fails", false, GM::FALLIDO, false, false},
        {"the way stops", false, GM::PARADO, false, false},
        {"the way waits", false, GM::ESPERANDO, false, false},
        {"still on the way", false, GM::EN_CURSO, false, true},
        {"call over after hanging up", true, GM::PARADO, true, false},
        {"hung up, the call still on", true, GM::PARADO, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        s.EntraRutinaPorDefecto();
        aparato.codigos.clear();
        Llama();
        if (c.hablar) {
            HastaHablar();
            Tick(50);
            ASSERT_EQ(s.fase, 120);
        }
        if (c.colgada) s.Mensaje(ComporTelefono::kMsgLlamadaTerminada, 0);
        gm->estadoForzado = c.estado;
        s.ActualizaAccion();
        EXPECT_EQ(EnAccion(35), c.sigue);
        if (c.sigue) {
            s.AbandonaAccion();
        }
        EXPECT_EQ(aparato.codigos.back(), ComporTelefono::kMsgColgado);
        EXPECT_EQ(s.flags & CAS::FL_LLAMADA_EN_CURSO, 0u);
    }
    // Sent on but the walk fails.
    s.EntraRutinaPorDefecto();
    Llama();
    HastaHablar();
    Tick(50);
    const PosMundo destino = Punto(600, 700);
    s.Mensaje(ComporTelefono::kMsgVeAPosicion, reinterpret_cast<intptr_t>(&destino));
    s.ActualizaAccion();
    ASSERT_EQ(s.fase, 121);
    gm->estadoForzado = GM::FALLIDO;
    s.ActualizaAccion();
    EXPECT_FALSE(EnAccion(35));
}

// The call reaches his senses unless he is dead, out of action or already on a call; a place to go
// counts only while a call is on.
TEST_F(TelefonoSoldado, SoloUnSoldadoLibreOyeLaLlamada) {
    struct Caso {
        const char* nombre;
        uint32_t flags;
        int32_t modo;
        bool oye;
    };
    const Caso casos[] = {
        {"free", 0, CAS::MSA_POR_DEFECTO, true},
        {"tied", CAS::FL_ATADO, CAS::MSA_POR_DEFECTO, false},
        {"knocked out", CAS::FL_ATONTADO, CAS::MSA_POR_DEFECTO, false},
        {"tripped", CAS::FL_TROPEZADO, CAS::MSA_POR_DEFECTO, false},
        {"drugged", CAS::FL_NARCOTIZADO, CAS::MSA_POR_DEFECTO, false},
        {"on a call", CAS::FL_LLAMADA_EN_CURSO, CAS::MSA_POR_DEFECTO, false},
        {"dead", 0, CAS::MSA_MUERTO, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sen->avisos.clear();
        const uint32_t antes = s.flags;
        const int32_t modo = s.modo;
        s.flags |= c.flags;
        s.modo = c.modo;
        s.Mensaje(ComporTelefono::kMsgVeAContestar, reinterpret_cast<intptr_t>(&otro));
        s.flags = antes, s.modo = modo;
        ASSERT_EQ(sen->avisos.size(), c.oye ? 1u : 0u);
        if (c.oye) {
            EXPECT_EQ(sen->avisos[0].tipo, 42);
            EXPECT_EQ(sen->avisos[0].objetivo.GetBicho(), &otro);
        }
    }
    sen->avisos.clear();

    // No call on: the place is not taken.
    const PosMundo destino = Punto(600, 700);
    s.Mensaje(ComporTelefono::kMsgVeAPosicion, reinterpret_cast<intptr_t>(&destino));
    EXPECT_EQ(s.flags & CAS::FL_IR_TRAS_LLAMADA, 0u);
    EXPECT_EQ(s.posTrasLlamada.x, 0.0f);
    // A call without its telephone starts nothing.
    PonEstimulo(42, Punto(150, 100));
    EXPECT_FALSE(s.ReaccionaEstimulo(false));
    EXPECT_EQ(s.flags & CAS::FL_LLAMADA_EN_CURSO, 0u);
    EXPECT_FALSE(EnAccion(35));
}

TEST_F(TelefonoSoldado, LaLlamadaEnCursoVuelveEnteraEnElBloque) {
    Llama();
    HastaHablar();
    Tick(50);
    const PosMundo destino = Punto(600, 700);
    s.Mensaje(ComporTelefono::kMsgVeAPosicion, reinterpret_cast<intptr_t>(&destino));
    s.ticksTelefono = 17;
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);

    CAS c;
    auto l = Lector(bytes);
    ASSERT_EQ(c.Serializa(0, l.get()), 0) << l->GetError();
    EXPECT_EQ(c.accion, 35);
    EXPECT_EQ(c.fase, 120);
    EXPECT_EQ(GetObjetivo<Bicho>(c.telefono), &otro);
    EXPECT_EQ(c.posTrasLlamada.x, 600.0f);
    EXPECT_EQ(c.posTrasLlamada.poligono, suelo);
    EXPECT_EQ(c.ticksTelefono, 17);
    EXPECT_NE(c.flags & CAS::FL_IR_TRAS_LLAMADA, 0u);
    c.Detach();
}
