// The enemy soldier out of action: knocked out, tripped, tied, undressed and running off, running
// to a point, putting the weapon away, and back to normal.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CAS = ComporAlemanScript;

constexpr int32_t kFacil = 300;
constexpr int32_t kNormal = 600;
constexpr int32_t kAtonta = 146, kAta = 147, kDespierta = 148, kEmpuja = 153, kCable = 186;

std::vector<int32_t> g_vocesIncapacidad;
void OyeVozIncapacidad(int32_t clave, const Bicho*) { g_vocesIncapacidad.push_back(clave); }

class IncapacidadSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        dificultad = GetEstadoPartida().dificultad;
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 ) ( TIEMPO_ATONTADO_FACIL INT 300 ) "
                                       "( TIEMPO_ATONTADO INT 600 ) ( TIEMPO_EMPUJADO INT 40 )"));
    }
    void TearDown() override {
        s.Detach();
        GetEstadoPartida().dificultad = dificultad;
        PruebaNodosMsb::TearDown();
    }
    // A soldier read, attached and past his first tick, in his own routine.
    void Prepara() {
        NodoMsb* n = Nodo("[ ]");
        ASSERT_NE(n, nullptr);
        ASSERT_EQ(s.LoadDescripcion(n), 0);
        ASSERT_EQ(s.Attach(&b), 0);
        s.Update();
        ASSERT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    }
    // Ticks until the condition holds, at most the limit; the ticks taken, or -1.
    template <class F> int32_t TicksHasta(F condicion, int32_t limite = 5000) {
        for (int32_t i = 1; i <= limite; i++) {
            s.Update();
            if (condicion()) return i;
        }
        return -1;
    }
    bool Despierto() const { return s.modo == CAS::MSA_ATONTADO && s.faseAtontado >= 5; }

    ParametrosPrueba parametros;
    Bicho b{"SOLDADO3"};
    CAS s;
    int32_t dificultad = 0;
};

} // namespace

TEST_F(IncapacidadSoldado, ElAtontamientoDuraSegunLaDificultadYVuelveALaRutina) {
    // Without animation frames: the fall tick, the lying tick, then the time of the level plus
    // 0..25 ticks.
    const struct { int32_t dificultad, tiempo; } casos[] = {{0, kFacil}, {1, kNormal}, {2, kNormal}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dificultad);
        GetEstadoPartida().dificultad = c.dificultad;
        s.Detach();
        Prepara();
        s.Mensaje(kAtonta, 0);
        EXPECT_EQ(s.modo, CAS::MSA_ATONTADO);
        EXPECT_EQ(s.flags & 0x80200u, 0x80200u);
        EXPECT_NE(b.flagsControl & 0x80000u, 0u);
        EXPECT_NE(b.flagsVisibilidad & 0x80000u, 0u) << "his comrades notice him down";
        EXPECT_EQ(b.flagsA, 0x216u);
        EXPECT_EQ(b.estadoAtontado, 4);
        EXPECT_EQ(s.GetSentidos()->percibe, 0);

        ASSERT_EQ(TicksHasta([&] { return s.faseAtontado == 4; }), 2);
        // The head indicator counts down with the lying.
        EXPECT_EQ(s.indicadorVisible, 1);
        EXPECT_EQ(s.indicadorFijo, 0);
        EXPECT_GE(s.ticksIndicador, c.tiempo - 1);
        EXPECT_LE(s.ticksIndicador, c.tiempo + 25);

        g_vocesIncapacidad.clear();
        g_VozBicho = OyeVozIncapacidad;
        b.hablaAL = 1, b.hablaJP = 0;
        const int32_t n = TicksHasta([&] { return Despierto(); });
        g_VozBicho = nullptr;
        // Waking he says so, once.
        EXPECT_EQ(g_vocesIncapacidad, (std::vector<int32_t>{int32_t(CodigoEventoRuta("AL03"))}));
        EXPECT_GE(n, c.tiempo);
        EXPECT_LE(n, c.tiempo + 25);
        EXPECT_EQ(b.flagsControl & 0x80000u, 0u);
        EXPECT_EQ(b.flagsVisibilidad & 0x80000u, 0u);
        EXPECT_EQ(s.flags & 0x400600u, 0u);
        EXPECT_EQ(b.flagsA, 0x2206u);
        EXPECT_EQ(s.GetSentidos()->percibe, 1);

        // Indicator 23 for 20 ticks, 100 alert ticks, then the search of his points leads back home.
        ASSERT_GT(TicksHasta([&] { return s.modo == CAS::MSA_POR_DEFECTO; }, 200), 100);
        EXPECT_EQ(s.flags & CAS::FL_INCAPACITADO, 0u);
    }
}

TEST_F(IncapacidadSoldado, UnGolpeAcortaLoQueQuedaTumbadoYOtroAtontamientoSoloReiniciaElSuelo) {
    GetEstadoPartida().dificultad = 1;
    Prepara();
    s.Mensaje(kAtonta, 50);
    s.Update();
    ASSERT_EQ(s.faseAtontado, 3);
    s.Mensaje(kDespierta, 0);
    EXPECT_EQ(s.despiertoPorGolpe, 1);
    EXPECT_EQ(b.estadoAtontado, 2);
    EXPECT_EQ(TicksHasta([&] { return Despierto(); }), 2);

    // A second knock-out while lying: the lying restarts with the level's time, not the one asked.
    s.Detach();
    Prepara();
    s.Mensaje(kAtonta, 50);
    ASSERT_EQ(TicksHasta([&] { return s.faseAtontado == 4; }), 2);
    s.Mensaje(kAtonta, 9999);
    EXPECT_EQ(s.faseAtontado, 4);
    EXPECT_EQ(s.ticksAtontado, kNormal);
    EXPECT_EQ(s.duracionAtontado, 50);
}

TEST_F(IncapacidadSoldado, ElNarcotizadoSigueTumbadoConElIndicadorFijo) {
    Prepara();
    s.flags |= CAS::FL_ATONTAR_PENDIENTE;
    s.Update();
    ASSERT_EQ(s.modo, CAS::MSA_ATONTADO);
    EXPECT_EQ(s.flags & CAS::FL_ATONTAR_PENDIENTE, 0u);
    EXPECT_EQ(TicksHasta([&] { return Despierto(); }, 3000), -1);
    EXPECT_EQ(s.faseAtontado, 4);
    EXPECT_EQ(s.indicadorVisible, 1);
    EXPECT_EQ(s.indicadorFijo, 1);
    EXPECT_EQ(s.ticksIndicador, -1);
    s.flags &= ~CAS::FL_NARCOTIZADO;
    EXPECT_EQ(TicksHasta([&] { return Despierto(); }, 3), 1);
}

TEST_F(IncapacidadSoldado, SoloSeAtaAlAtontadoOTropezadoYUnCompaneroLoLibera) {
    Prepara();
    s.Mensaje(kAta, 0);
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
    s.Mensaje(kAtonta, 0);
    s.Update();
    s.Mensaje(kAta, 0);
    ASSERT_EQ(s.modo, CAS::MSA_ATADO);
    EXPECT_EQ(s.faseAtado, 1);
    EXPECT_NE(b.flagsControl & CAS::kBichoAtado, 0u);
    EXPECT_EQ(b.flagsVisibilidad & 0x8080000u, 0x8080000u) << "noticed tied and down";
    EXPECT_NE(b.flagsVisibilidad & 0x1u, 0u);
    EXPECT_EQ(b.flagsA, 0x216u);

    // Tied he stays until somebody frees him.
    EXPECT_EQ(TicksHasta([&] { return s.faseAtado != 2; }, 500), -1);
    EXPECT_EQ(s.bitsAtado & 0x8, 0);
    s.Mensaje(kDespierta, 0);
    ASSERT_EQ(TicksHasta([&] { return s.faseAtado == 4; }, 5), 2);
    EXPECT_EQ(b.flagsControl & CAS::kBichoAtado, 0u);
    EXPECT_EQ(b.flagsVisibilidad & CAS::kBichoAtado, 0u);
    // Bit 0x1 is also his kind since his first tick: visions that look for soldiers see him still.
    EXPECT_NE(b.flagsVisibilidad & 0x1u, 0u);
    EXPECT_EQ(s.flags & (CAS::FL_ATADO | CAS::FL_INCAPACITADO), 0u);
    EXPECT_EQ(TicksHasta([&] { return s.modo == CAS::MSA_POR_DEFECTO; }, 200), 100);
}

TEST_F(IncapacidadSoldado, ElCableLoTumbaYSeLevantaSoloOSacudido) {
    for (bool sacudido : {false, true}) {
        SCOPED_TRACE(sacudido);
        s.Detach();
        Prepara();
        s.Mensaje(kCable, 0);
        ASSERT_EQ(s.modo, CAS::MSA_TROPEZADO);
        EXPECT_EQ(s.flags & 0x88000u, 0x88000u);
        // The entity has no motor: the trip ends at once and he lies for 200 ticks.
        s.Update();
        ASSERT_EQ(s.faseTropiezo, 3);
        EXPECT_NE(b.flagsPercepcion2 & 0x2u, 0u);
        if (sacudido) s.Mensaje(kDespierta, 0);
        const int32_t n = TicksHasta([&] { return s.faseTropiezo == 4; }, 300);
        EXPECT_EQ(n, sacudido ? 1 : 200);
        EXPECT_EQ(s.flags & CAS::FL_TROPEZADO, 0u);
        EXPECT_EQ(b.flagsPercepcion2 & 0x2u, 0u);
        // He looks round alerted and goes back once the look is over.
        ASSERT_EQ(TicksHasta([&] { return s.faseTropiezo == 5; }, 5), 1);
        EXPECT_TRUE(s.GetVigilador()->IsOcupado());
        EXPECT_EQ(TicksHasta([&] { return s.modo != CAS::MSA_TROPEZADO; }, 10), -1);
        s.GetVigilador()->Detener();
        EXPECT_EQ(TicksHasta([&] { return s.modo == CAS::MSA_POR_DEFECTO; }, 10), 1);
        EXPECT_EQ(s.flags & CAS::FL_FUERA_DE_ACCION, 0u);
    }
}

TEST_F(IncapacidadSoldado, DesnudoNoVuelveAlPuestoSeMarchaYDesaparece) {
    Prepara();
    s.Mensaje(kAtonta, 10);
    b.flagsEstado |= 0x20000; // undressed while down
    ASSERT_GT(TicksHasta([&] { return s.modo == CAS::MSA_HUYENDO; }, 200), 0);
    EXPECT_NE(b.flagsEstado & 0x800000u, 0u);
    EXPECT_EQ(b.estadoAtontado, 3);
    EXPECT_EQ(b.flagsA, 0x2206u);
    // No escape point accepts him: the walk to his own place ends and he leaves the world.
    EXPECT_GT(TicksHasta([&] { return b.visibleDeseado == 0; }, 20), 0);
}

TEST_F(IncapacidadSoldado, FueraDeAccionSoloPasanLosMensajesQueLeTocan) {
    Prepara();
    s.Mensaje(kCable, 0);
    ASSERT_EQ(s.modo, CAS::MSA_TROPEZADO);
    // Tripped: no knock-out by a blow or a push.
    s.Mensaje(kAtonta, 0);
    s.Mensaje(kEmpuja, 0);
    EXPECT_EQ(s.modo, CAS::MSA_TROPEZADO);
    // A knock-out that always passes.
    s.Mensaje(257, 5);
    EXPECT_EQ(s.modo, CAS::MSA_ATONTADO);
    EXPECT_EQ(s.duracionAtontado, 5);
    // A push marks the fall as pushed.
    s.Detach();
    Prepara();
    s.Mensaje(kEmpuja, 0);
    EXPECT_EQ(s.modo, CAS::MSA_ATONTADO);
    EXPECT_NE(s.flags & CAS::FL_EMPUJADO, 0u);
    EXPECT_EQ(s.duracionAtontado, 40);
}

TEST_F(IncapacidadSoldado, GuardarElArmaEsperaAQueBaje) {
    Prepara();
    Disparador& d = *s.GetDisparador();
    d.levantada = 1;
    d.estado = Disparador::DISP_LEVANTANDO;
    s.GuardaArma();
    ASSERT_EQ(s.modo, CAS::MSA_GUARDA_ARMA);
    EXPECT_EQ(s.apuntarAntes, 1);
    EXPECT_EQ(s.bajandoArma, 0);
    EXPECT_EQ(b.flagsA, 0x2206u);
    s.Update();
    EXPECT_EQ(s.modo, CAS::MSA_GUARDA_ARMA);
    d.levantada = 0;
    d.estado = Disparador::DISP_BAJADO;
    s.Update();
    EXPECT_EQ(s.modo, CAS::MSA_POR_DEFECTO);
}

TEST_F(IncapacidadSoldado, LosGolpesSeguidosSeIgnoranYMuertoSoloPasaElFuego) {
    Prepara();
    b.vidaMaxima = b.vida = 1000;
    auto golpe = [&](int32_t tipo) {
        PlantillaOrden p;
        p.datos.tipo = tipo;
        p.datos.cantidad = 1;
        MensajeImpacto m;
        m.plantilla = &p;
        s.flags &= ~CAS::FL_IMPACTO;
        s.Mensaje(5, reinterpret_cast<intptr_t>(&m));
        return (s.flags & CAS::FL_IMPACTO) != 0;
    };
    EXPECT_TRUE(golpe(1));
    EXPECT_EQ(s.alertado, 1);
    EXPECT_EQ(s.ticksSinImpacto, 10);
    // A plain blow within 10 ticks of the last hit is ignored; another kind is not.
    EXPECT_FALSE(golpe(1));
    EXPECT_TRUE(golpe(4));
    for (int i = 0; i < 10; i++) s.ActualizaTemporizadores();
    EXPECT_TRUE(golpe(1));

    b.flagsEstado |= 0x1; // dead
    s.ticksSinImpacto = 0;
    EXPECT_FALSE(golpe(4));
    EXPECT_TRUE(golpe(8));
    // A null record does nothing.
    s.flags &= ~CAS::FL_IMPACTO;
    s.Mensaje(5, 0);
    EXPECT_EQ(s.flags & CAS::FL_IMPACTO, 0u);
}

// Each fall, lying, waking and tying animation tells the death component whether it holds the body;
// while tied the body-state word shows it, and the freeing takes it back.
TEST_F(IncapacidadSoldado, LasAnimacionesDelSueloMarcanLaMuerteYElAtadoSuCuerpo) {
    Prepara();
    Muerte* m = s.GetMuerte();
    ASSERT_NE(m, nullptr);
    m->animAccionEnUso = 1;
    s.Mensaje(kAtonta, 0);
    s.Update();
    ASSERT_EQ(s.faseAtontado, 3);
    EXPECT_EQ(m->animAccionEnUso, 0) << "falling";
    ASSERT_GT(TicksHasta([&] { return s.faseAtontado == 4; }, 50), 0);
    EXPECT_EQ(m->animAccionEnUso, 1) << "lying";
    // Knocked out again while lying: the lying starts over, holding the body.
    m->animAccionEnUso = 0;
    s.Mensaje(kAtonta, 0);
    EXPECT_EQ(m->animAccionEnUso, 1);

    EXPECT_EQ(b.estadoCuerpo & 0x1u, 0u);
    s.Mensaje(kAta, 0);
    ASSERT_EQ(s.modo, CAS::MSA_ATADO);
    EXPECT_EQ(m->animAccionEnUso, 0) << "being tied";
    EXPECT_NE(b.estadoCuerpo & 0x1u, 0u);
    ASSERT_GT(TicksHasta([&] { return s.faseAtado == 2; }, 50), 0);
    EXPECT_EQ(m->animAccionEnUso, 1) << "lying tied";
    EXPECT_NE(b.estadoCuerpo & 0x1u, 0u);
    s.Mensaje(kDespierta, 0);
    ASSERT_GT(TicksHasta([&] { return s.faseAtado == 3; }, 5), 0);
    EXPECT_EQ(m->animAccionEnUso, 0) << "being freed";
    EXPECT_EQ(b.estadoCuerpo & 0x1u, 0u);

    // Leaving the tied mode any other way takes the mark back too.
    s.Detach();
    b.estadoCuerpo = 0;
    Prepara();
    s.Mensaje(kAtonta, 0);
    s.Update();
    s.Mensaje(kAta, 0);
    ASSERT_NE(b.estadoCuerpo & 0x1u, 0u);
    s.Mensaje(257, 10);
    EXPECT_EQ(s.modo, CAS::MSA_ATONTADO);
    EXPECT_EQ(b.estadoCuerpo & 0x1u, 0u);
    EXPECT_EQ(s.GetMuerte()->animAccionEnUso, 0);
}

// A hit taken in action keeps the attacker and the window double he fired through, marks the
// entity attacked, and on the hard level shows the special view for 500 ticks when the attacker
// (or, shot through a window, whom the double stands for) lies in wait. Out of action he keeps
// nobody.
TEST_F(IncapacidadSoldado, UnImpactoGuardaAtacanteYVentanaYEnDificilMuestraLaVistaEspecial) {
    Bicho atacante{"COMANDO1"};
    Dummy doble;
    doble.bicho = &atacante;
    doble.pos[0] = 7;
    atacante.pos[0] = 3;
    struct Caso {
        const char* que;
        bool tirador, porVentana, apostado, atontado;
        int32_t dificultad;
        bool vista;
    } casos[] = {
        {"shooter, easy", true, false, true, false, 0, false},
        {"shooter in wait, hard", true, false, true, false, 2, true},
        {"shooter not in wait, hard", true, false, false, false, 2, false},
        {"through a window, in wait, hard", false, true, true, false, 2, true},
        {"through a window, normal", false, true, true, false, 1, false},
        {"knocked out", true, true, false, true, 0, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        s.Detach();
        Prepara();
        b.vidaMaxima = b.vida = 1000;
        b.flagsControl &= ~0x400u;
        GetEstadoPartida().dificultad = c.dificultad;
        atacante.flagsEstado = c.apostado ? 0x80000u : 0u;
        if (c.atontado) {
            s.Mensaje(kAtonta, 0);
            s.Update();
        }
        s.bichoCombate.SetBicho(&atacante);
        MensajeImpacto m;
        m.tirador = c.tirador ? &atacante : nullptr;
        m.dummyTirador = c.porVentana ? &doble : nullptr;
        s.ticksSinImpacto = 0;
        s.Mensaje(5, reinterpret_cast<intptr_t>(&m));
        ASSERT_NE(s.flags & CAS::FL_IMPACTO, 0u);
        const bool enAccion = !c.atontado;
        EXPECT_EQ(s.bichoCombate.GetBicho(), enAccion && c.tirador ? &atacante : nullptr);
        EXPECT_EQ(s.objetivoCombate.GetDummy(), enAccion && c.porVentana ? &doble : nullptr);
        if (enAccion && c.porVentana) {
            EXPECT_EQ(s.objetivoCombate.GetBicho(), &atacante);
            EXPECT_EQ(s.objetivoCombate.pos.x, 7.0f);
            EXPECT_EQ(s.objetivoCombate.posDueno.x, 3.0f);
        }
        EXPECT_EQ((b.flagsControl & 0x400u) != 0, enAccion);
        EXPECT_EQ(s.vistaEspecialTemporal, c.vista ? 1 : 0);
        EXPECT_EQ(s.ticksVistaEspecial, c.vista ? 500 : -1);
        if (!c.vista) continue;
        for (int i = 0; i < 500; i++) s.ActualizaTemporizadores();
        EXPECT_EQ(s.vistaEspecialTemporal, 0);
        EXPECT_EQ(s.ticksVistaEspecial, -1);
    }
    // The double going away empties the reference.
    s.Detach();
    Prepara();
    {
        Dummy ido;
        ido.bicho = &atacante;
        s.objetivoCombate.Set(&ido);
        ASSERT_TRUE(s.objetivoCombate.HasDummy());
    }
    EXPECT_FALSE(s.objetivoCombate.HasDummy());
    EXPECT_EQ(s.objetivoCombate.GetBicho(), nullptr);
}

// The vehicle state is the entity's motor state word (2, 14, 15), not its motor's order state: a
// motor whose last order is done (2) leaves a soldier on foot.
TEST_F(IncapacidadSoldado, ElEstadoDeVehiculoEsElDeLaEntidadNoElDeLaOrdenDelMotor) {
    struct MotorOrdenHecha : Motor {
        int32_t GetEstado() override { return 2; }
    } motor;
    Bicho soldado{"SOLDADO7"};
    soldado.SetMotor(&motor);
    for (uint32_t estado : {0u, 1u, 2u, 3u, 11u, 14u, 15u, 16u}) {
        SCOPED_TRACE(estado);
        soldado.tipoMotor = estado;
        EXPECT_EQ(CAS::EnVehiculo(&soldado), estado == 2u || estado == 14u || estado == 15u);
    }
    soldado.SetMotor(nullptr);
    EXPECT_FALSE(CAS::EnVehiculo(nullptr));
}
