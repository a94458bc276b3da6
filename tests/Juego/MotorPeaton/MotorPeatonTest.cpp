// The pedestrian motor: its state machine and flag queries, its description, its saved form and
// the animation requests of a tick.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/OrdenesMotor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down every request the motor pushes.
class AnimadorApuntador : public Animador {
public:
    // Each request becomes a short text, kept in order of arrival: L and the id for a free
    // animation, L- for its removal, G for a turn, A for an advance, Q for an idle. The other
    // arguments are dropped, so the tests compare only which requests arrived and when.
    void SetAnimacion(int32_t id, float, float) override { pedidos.push_back("L" + std::to_string(id)); }
    void QuitaAnimacion() override { pedidos.push_back("L-"); }
    void SetAnimGiro(int32_t c, int32_t) override { pedidos.push_back("G" + std::to_string(c)); }
    void SetAnimAvance(int32_t c) override { pedidos.push_back("A" + std::to_string(c)); }
    void SetAnimQuieto(int32_t c) override { pedidos.push_back("Q" + std::to_string(c)); }
    std::vector<std::string> pedidos;
};

// A reading stream over the saved bytes, as a save file holds them.
std::unique_ptr<StreamGrabacionLectura> LectorPeaton(const std::vector<uint8_t>& datos) {
    // The bytes go through a written block and a memory file because the reading stream is filled
    // by LoadBloque from a file. The Seek back to the start is needed, since SaveBloque leaves the
    // position after what it wrote.
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

class Peaton : public PruebaNodosMsb {
protected:
    // The world has to be in g_Mundo with its sound manager before a test calls Carga: Init
    // returns 1 when the manager is missing. The previous world is kept so that TearDown can put
    // it back.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        mundo.gestorSndFis = &sonidos;
        RegistraBichos(mundo, {&dueno, &otro});
    }
    // Several tests point dueno.animador at an animator on their own stack, which is gone by now,
    // so that pointer is dropped before anything else touches the entities. The world is emptied
    // while g_Mundo still points to it.
    void TearDown() override {
        dueno.animador = nullptr;
        // The entities were not loaded, so the body measures' selection zone is the test's to free.
        for (Bicho* b : {&dueno, &otro}) {
            RegistroVolumenes::Destruye(b->zonaSeleccion);
            b->zonaSeleccion = nullptr;
        }
        mundo.gestorSndFis = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // A motor of "dueno" read from a MOTOR body; asserts it loads.
    void Carga(MotorPeaton& m, const char* texto = "[ ]") { ASSERT_EQ(m.Init(Nodo(texto), &dueno), 0); }
    // Serializa takes 1 to write and 0 to read, and returns 0 when it succeeds. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    std::vector<uint8_t> Graba(MotorPeaton& m) {
        StreamGrabacionEscritura w(256, 256);
        EXPECT_EQ(m.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorSndFis sonidos;
    Bicho dueno{"PEATON"};
    Bicho otro{"OTRO"};
};

} // namespace

TEST_F(Peaton, SeCreaPorSuNombreRegistrado) {
    // The registry both makes and destroys the motor. The cast proves which concrete type the name
    // leads to, and GetNombreDe goes the other way, from the object to its name.
    Motor* m = RegistroMotores::Create("MotorPeaton");
    ASSERT_NE(dynamic_cast<MotorPeaton*>(m), nullptr);
    EXPECT_STREQ(RegistroMotores::GetNombreDe(m), "MotorPeaton");
    RegistroMotores::Destruye(m);
}

TEST_F(Peaton, AbortarCaeEnElEstadoDeRepliegue) {
    struct Caso {
        // The state in which the abort arrives, then the state and the activity expected after it.
        int32_t estado, estadoFinal, actividadFinal;
    };
    // The bar moves fall back to hanging still; the rest rest where they are, activity kept
    // unless the clean-up left it (a ladder being mounted is let go).
    const Caso casos[] = {{99, 101, 5}, {100, 101, 5}, {174, 101, 5},  {175, 101, 5}, {35, 143, 0},
                          {60, 143, 0}, {64, 143, 3},  {133, 143, 13}, {0, 143, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        MotorPeaton m;
        Carga(m);
        // The activity starts at 0, so a nonzero expected value, such as the 13 for state 133, is
        // what entering the state or the abort itself left.
        m.actividad = 0;
        m.SetEstado(c.estado);
        m.estado = Motor::ESTADO_EN_CURSO;
        // The jump marks and an advance request are set beforehand, so that the checks below see
        // Abortar clear them and not just find them empty.
        m.marcaSalto[0] = m.marcaSalto[1] = 1;
        m.peticionAnim.SetAvance(41);
        m.Abortar();
        EXPECT_EQ(m.estadoPeaton, c.estadoFinal);
        EXPECT_EQ(m.actividad, c.actividadFinal);
        EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
        EXPECT_EQ(m.flags & Motor::kActivo, 0);
        EXPECT_FALSE(m.IsMarcaSalto());
        EXPECT_EQ(m.peticionAnim.avance, 0);
        EXPECT_TRUE(m.peticionAnim.stopAnim);
    }
}

TEST_F(Peaton, AbortarDesactivadoConservaLaAnimacionLibre) {
    MotorPeaton m;
    Carga(m);
    m.SetEstado(35);
    m.peticionAnim.SetAnim(7);
    // On a disabled motor the abort drops only the advance and the turn. The free animation 7
    // stays requested and no stop is raised, where an enabled motor would ask for the stop, as the
    // test above shows.
    m.desactivado = 1;
    m.Abortar();
    EXPECT_FALSE(m.peticionAnim.stopAnim);
    EXPECT_TRUE(m.peticionAnim.playAnim);
    EXPECT_TRUE(m.peticionAnim.quitarAvance);
    EXPECT_TRUE(m.peticionAnim.quitarGiro);
}

TEST_F(Peaton, AbortarDiferidoSoloMarcaEnLosEstadosQueLoEsperan) {
    MotorPeaton m;
    Carga(m);
    m.SetEstado(133);
    m.estado = Motor::ESTADO_EN_CURSO;
    m.peticionAnim.SetAvance(41);
    // State 133 is one that waits: the call only raises abortoPendiente, and the state, the
    // running order and advance 41 stay as they were.
    m.AbortarDiferido();
    EXPECT_TRUE(m.abortoPendiente);
    EXPECT_EQ(m.estadoPeaton, 133);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.peticionAnim.avance, 41);

    // The flag is lowered by hand so that the next check can tell that state 35 does not raise it.
    // There the abort happens at once, ending in 143 with the order failed, as with Abortar.
    m.abortoPendiente = 0;
    m.SetEstado(35);
    m.AbortarDiferido();
    EXPECT_FALSE(m.abortoPendiente);
    EXPECT_EQ(m.estadoPeaton, 143);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

TEST_F(Peaton, EntradasDeEstadoYMarcaTerminado) {
    MotorPeaton m;
    Carga(m);
    // 17 is a marker: SetEstado may change the activity on entering a state, and these five
    // resting states have to leave it alone.
    m.actividad = 17;
    for (int32_t e : {0, 46, 141, 142, 143}) {
        m.SetEstado(e);
        EXPECT_EQ(m.actividad, 17) << e;
    }
    m.SetEstado(35);
    // This ends the order without leaving the state: 35 stays, the order is done and the motor is
    // marked active.
    m.MarcaTerminado();
    EXPECT_EQ(m.estadoPeaton, 35);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_NE(m.flags & Motor::kActivo, 0);

    // A vertical speed and a running order are set first, so that SetEstadoQuieto is seen to stop
    // the one and finish the other, besides moving to 141 with activity 0.
    m.velVertical = 3;
    m.estado = Motor::ESTADO_EN_CURSO;
    m.SetEstadoQuieto();
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_NE(m.flags & Motor::kActivo, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.velVertical, 0.0f);

    // The active flag was set by the calls above, so this also proves that the entry clears it.
    m.EntraEstado1();
    EXPECT_EQ(m.estadoPeaton, 1);
    EXPECT_EQ(m.actividad, 14);
    EXPECT_EQ(m.flags & Motor::kActivo, 0);
    EXPECT_FALSE(m.listo);
    EXPECT_TRUE(m.tendido);
}

TEST_F(Peaton, ConsultasDeLaTabla) {
    MotorPeaton m;
    Carga(m);
    for (int32_t e : {0, 141, 142, 143}) {
        m.SetEstado(e);
        EXPECT_FALSE(m.IsMovil()) << e;
    }
    // States 35 to 48 form an unbroken block in which the pedestrian counts as moving.
    for (int32_t e = 35; e <= 48; e++) {
        m.SetEstado(e);
        EXPECT_TRUE(m.IsMovil()) << e;
    }
    struct Caso {
        int32_t estado;
        bool flag3, flag7, flag8, interrumpible;
    };
    const Caso casos[] = {{0, false, false, true, false},   {1, false, false, false, false},
                          {124, false, false, false, true}, {153, true, true, false, false},
                          {101, true, false, true, false},  {88, false, false, false, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        m.actividad = 0;
        m.SetEstado(c.estado);
        // Activity 11 means that the physical state is changing, and then the interruption query
        // looks at the target state. It is put back to 0 so that the row of the state under test
        // answers.
        if (m.actividad == 11) m.actividad = 0;
        EXPECT_EQ(m.IsEstadoFlag3({}) != 0, c.flag3);
        EXPECT_EQ(m.IsEstadoFlag7({}) != 0, c.flag7);
        EXPECT_EQ(m.IsEstadoFlag8({}) != 0, c.flag8);
        EXPECT_EQ(m.IsEstadoInterrumpible({}) != 0, c.interrumpible);
    }
    // Changing physical state, the target state's row decides, not the table.
    m.SetEstado(139);
    // The two checks that follow depend on state 139 having entered activity 11; without it
    // estadoBicho would not decide the answer.
    ASSERT_EQ(m.actividad, 11);
    m.estadoBicho = 6; // leads to diving
    EXPECT_FALSE(m.IsEstadoInterrumpible({}));
    m.estadoBicho = 11; // crouched: on foot again
    EXPECT_TRUE(m.IsEstadoInterrumpible({}));
    m.SetEstado(35);
    EXPECT_TRUE(m.IsEstadoFlag2({}));
}

TEST_F(Peaton, DescripcionVaciaYSusClaves) {
    MotorPeaton m;
    Carga(m);
    // One degree is 11930464.71 units. Fifteen of them make 178956970.67, cut to 178956970, while
    // 15 times the already cut degree is 10 short, hence the added 10.
    EXPECT_EQ(m.velAngularMax, 15u * 11930464u + 10u); // 15 x 2^31 / 180, truncated
    EXPECT_EQ(m.velAngular, m.velAngularMax);
    // Five degrees in the same units: 59652323.56, cut down.
    EXPECT_EQ(m.acelAngular, 59652323u);
    EXPECT_EQ(m.velMax, 5.0f);
    EXPECT_EQ(m.acel, 0.1f);
    EXPECT_EQ(m.radioCuerpo, 12.0f);
    EXPECT_TRUE(m.encaraEscalas);
    EXPECT_FALSE(m.comienzaAgachado);
    EXPECT_EQ(m.flags & MotorPeaton::kAtraviesaAlambradas, 0);
    EXPECT_EQ(m.tipoTorsion, 0);
    EXPECT_EQ(m.estadoPeaton, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_INACTIVO);
    EXPECT_TRUE(m.peticionAnim.cargado);

    MotorPeaton n;
    // COMIENZAAGACHADO is not a plain nonzero test: 2 leaves the pedestrian standing, and the
    // third motor below shows that 1 makes him start crouched.
    Carga(n, "[ .VELMAX 7.5 .COMIENZAAGACHADO 2 .ATRAVIESAALAMBRADAS 1 .ENCARAESCALAS 0 ]");
    EXPECT_EQ(n.velMax, 7.5f);
    EXPECT_FALSE(n.comienzaAgachado);
    EXPECT_NE(n.flags & MotorPeaton::kAtraviesaAlambradas, 0);
    EXPECT_FALSE(n.encaraEscalas);
    MotorPeaton a;
    Carga(a, "[ .COMIENZAAGACHADO 1 .ATRAVIESAALAMBRADAS 0 ]");
    EXPECT_TRUE(a.comienzaAgachado);
    EXPECT_EQ(a.flags & MotorPeaton::kAtraviesaAlambradas, 0);
}

TEST_F(Peaton, InitFallaSinDuenoSinSonidosOConTorsionDesconocida) {
    MotorPeaton m;
    // The type name is matched with its case: "Morsa" is refused here, while "MORSA" loads in the
    // torsion test below. A torsion block without a type is refused too.
    EXPECT_NE(m.Init(Nodo("[ .ANIMALES_TORSIONABLES [ .TIPO Morsa ] ]"), &dueno), 0);
    EXPECT_FALSE(m.cargado);
    EXPECT_NE(m.Init(Nodo("[ .ANIMALES_TORSIONABLES [ ] ]"), &dueno), 0);
    EXPECT_NE(m.Init(Nodo("[ ]"), nullptr), 0);
    EXPECT_FALSE(m.cargado);
    // The missing sound manager gives exactly 1. It is put back at once because the last Init has
    // to succeed, which also shows that a motor whose Init failed can be loaded again.
    mundo.gestorSndFis = nullptr;
    EXPECT_EQ(m.Init(Nodo("[ ]"), &dueno), 1);
    mundo.gestorSndFis = &sonidos;
    EXPECT_EQ(m.Init(Nodo("[ .ANIMALES_TORSIONABLES [ .TIPO COCODRILO .MAX_TORSION_COLA2 90 ] ]"), &dueno), 0);
    EXPECT_EQ(m.tipoTorsion, 2);
    // Limits are written in degrees and kept in radians, so 90 is stored as half of pi.
    EXPECT_FLOAT_EQ(m.torsion[5 + 3][4], 1.5707964f);
}

TEST_F(Peaton, TorsionConTopeCeroSatura) {
    MotorPeaton m;
    Carga(m, "[ .ANIMALES_TORSIONABLES [ .TIPO MORSA .MAX_TORSION_PECHO 30 .ACEL_TORSION_PECHO 10 ] ]");
    // A turn this large goes far past the chest's limit, so the bend stops at 30 degrees, in row
    // 0, and the change at 10 degrees, in row 1.
    m.giroActual = 1000000;
    m.PasoTorsion();
    const double grado = 3.14159265358979323846 / 180;
    EXPECT_FLOAT_EQ(m.torsion[0][1], -float(30 * grado)); // the chest bends the other way
    EXPECT_FLOAT_EQ(m.torsion[1][1], -float(10 * grado));
    // With the turn gone, one step brings the chest back to 0. The loop then looks for NaN, which
    // is what a zero divided by a zero limit would leave in a joint.
    m.giroActual = 0;
    m.PasoTorsion();
    EXPECT_EQ(m.torsion[0][1], 0.0f);
    for (int j = 0; j < 7; j++) EXPECT_FALSE(std::isnan(m.torsion[1][j])) << j;
    // Straight below: a vertical pitch, not a division by zero.
    const float abajo[3] = {dueno.pos[0], dueno.pos[1], dueno.pos[2] - 10};
    // The target shares the owner's x and y, so the horizontal distance is 0 and the pitch has to
    // come out as minus 90 degrees.
    m.ApuntaTorsion(abajo);
    EXPECT_FLOAT_EQ(m.torsion[0][0], -1.5707964f);
}

TEST_F(Peaton, PeticionesDeUnTick) {
    AnimadorApuntador anim;
    dueno.animador = &anim;
    MotorPeaton m;
    Carga(m);
    m.actividad = 7; // nothing of the representation requests anything
    m.SetEstado(131);
    // Requests made while the motor was being set up are thrown away, so that the lists below hold
    // only those of the ticks.
    anim.pedidos.clear();
    // Stands in for one tick: the requests are made, Aplica passes them to the animator and Limpia
    // empties them for the next one.
    auto tick = [&](auto pide) {
        pide();
        m.peticionAnim.Aplica();
        m.peticionAnim.Limpia();
    };
    // The same idle asked for in two ticks reaches the animator once, while a repeated turn is
    // passed on both times: Q5, then G30 twice.
    tick([&] { m.peticionAnim.SetQuieto(5); });
    tick([&] { m.peticionAnim.SetQuieto(5); });
    tick([&] { m.peticionAnim.SetGiro(30, 100); });
    tick([&] { m.peticionAnim.SetGiro(30, 100); });
    EXPECT_EQ(anim.pedidos, (std::vector<std::string>{"Q5", "G30", "G30"}));

    anim.pedidos.clear();
    // Within one tick the last call wins between playing and stopping a free animation; this pair
    // and the next one differ only in their order.
    tick([&] {
        m.peticionAnim.SetAnim(12);
        m.peticionAnim.StopAnim();
    });
    EXPECT_EQ(anim.pedidos, (std::vector<std::string>{"L-"}));
    anim.pedidos.clear();
    tick([&] {
        m.peticionAnim.StopAnim();
        m.peticionAnim.SetAnim(12);
    });
    EXPECT_EQ(anim.pedidos, (std::vector<std::string>{"L12"}));

    // A disabled motor still takes the frame count from PlayAnim, but makes no request; -1 stands
    // for no animation.
    m.desactivado = 1;
    m.PlayAnim(12, 9);
    EXPECT_EQ(m.framesAnim, 9);
    EXPECT_EQ(m.peticionAnim.anim, -1);
}

TEST_F(Peaton, ElTickDelReposoPideLaAnimacionQuietaUnaVez) {
    AnimadorApuntador anim;
    dueno.animador = &anim;
    MotorPeaton m;
    Carga(m);
    m.actividad = 0;
    m.postura = 3;
    m.SetEstadoReposo();
    // Three ticks must give only one round of requests. With posture 3 the idle is 5, and turn 0
    // and advance 0 go with it.
    for (int i = 0; i < 3; i++) m.Tick();
    EXPECT_EQ(anim.pedidos, (std::vector<std::string>{"G0", "Q5", "A0"}));
}

TEST_F(Peaton, NombresDeAnimacionResueltos) {
    // An id of 0 or more means that the name was found among the animations. The two ids compared
    // next must differ, so that death and explosion do not share one.
    EXPECT_GE(GetIdAnimPeaton(ANP_EXPLOSION_0), 0);
    EXPECT_GE(GetIdAnimPeaton(ANP_CAER_TROPEZADO_CABLE), 0);
    EXPECT_NE(GetIdAnimPeaton(ANP_MUERTO), GetIdAnimPeaton(ANP_EXPLOSION_0));
    EXPECT_EQ(int(ANP_NUM), 125);
}

TEST_F(Peaton, GrabadoEnCualquierEstadoVuelveIgual) {
    // Each seventh state is tried, which samples the whole range without saving and loading each
    // one.
    for (int32_t e = 0; e < MotorPeaton::kNumEstados; e += 7) {
        SCOPED_TRACE(e);
        MotorPeaton m;
        Carga(m);
        m.SetEstado(e);
        // The values are different from the defaults, and mostly from one another, so that a field
        // skipped or read from another's place shows up.
        m.estado = Motor::ESTADO_EN_CURSO;
        m.escala = &otro;
        m.bichosMov[1] = &otro;
        m.corriendo = 1;
        m.numExplosiones = 3;
        m.velocidadMov[0] = 1.5f;
        m.torsion[2][3] = 0.25f;
        m.imagenMov[11] = 0x5A; // a byte no field owns yet
        m.puntosAvance.push_back(PosMundo{1, 2, 3, nullptr});
        m.puntosCamino = {PosMundo{4, 5, 6, nullptr}, PosMundo{7, 8, 9, nullptr}};
        m.tipoObjetoMov = 1;
        m.objetoMovBicho = &otro;
        m.alturaCorteGuardada = 44.0f;
        m.direccionBase[1] = 1.0f;
        m.hayFachadaContigua = 1;
        // The hanging fields beside the jump's curve and the railing's bytes.
        m.sentidoBarra = m.haciaCable = m.oclusorPuesto = 1;
        m.limiteSalto = 7;
        m.salto[4] = 2.5f;
        m.posInicioPoste[0] = 11.0f;
        m.posPoste[2] = 12.0f;
        m.puntoAterrizaje.z = -13.0f;
        // The wall move.
        m.puntoPared[1] = 14.0f;
        m.direccionPared[0] = -1.0f;
        m.normalPared[1] = 0.1f;
        m.ladoPared = 1;
        const std::vector<uint8_t> a = Graba(m);

        MotorPeaton n;
        auto r = LectorPeaton(a);
        ASSERT_EQ(n.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(n.estadoPeaton, e);
        // Entities are saved as references and have to come back as the very same object, not as a
        // copy.
        EXPECT_EQ(n.escala, &otro);
        EXPECT_EQ(n.objetoMovBicho, &otro);
        ASSERT_EQ(n.puntosCamino.size(), 2u);
        EXPECT_EQ(n.puntosCamino[1].y, 8.0f);
        EXPECT_EQ(n.alturaCorteGuardada, 44.0f);
        EXPECT_EQ(n.direccionBase[1], 1.0f);
        EXPECT_EQ(n.hayFachadaContigua, 1);
        EXPECT_EQ(n.sentidoBarra + n.haciaCable + n.oclusorPuesto, 3);
        EXPECT_EQ(n.limiteSalto, 7);
        EXPECT_EQ(n.salto[4], 2.5f);
        EXPECT_EQ(n.posInicioPoste[0], 11.0f);
        EXPECT_EQ(n.posPoste[2], 12.0f);
        EXPECT_EQ(n.puntoAterrizaje.z, -13.0f);
        EXPECT_EQ(n.puntoPared[1], 14.0f);
        EXPECT_EQ(n.direccionPared[0], -1.0f);
        EXPECT_EQ(n.normalPared[1], 0.1f);
        EXPECT_EQ(n.ladoPared, 1);
        // Saving the loaded motor again must give the same bytes. This also covers what is set
        // above but not compared by name, such as bichosMov[1], corriendo and imagenMov[11].
        EXPECT_EQ(Graba(n), a);
    }
}

TEST_F(Peaton, UnSaltoPorVentanaLaCuerdaYLaIdaYVueltaSeGrabanAMitad) {
    MotorPeaton m;
    Carga(m);
    m.SetEstado(179);
    // The activity is set after SetEstado because entering a state may write its own.
    m.actividad = 18;
    m.estado = Motor::ESTADO_EN_CURSO;
    m.punto2[0] = 130.0f, m.punto2[2] = -4.0f;
    m.avanceSaltoVentana = 4.05f;
    m.progresoSalto = 0.3f;
    m.saltoLargo = m.ventanaAlLado = m.giroArranque = 1;
    m.salidaVentana = 1;
    m.framesPunto = 9, m.framesTranscurridos = 4;
    m.desplazamientoMonta[0] = 1.5f, m.desplazamientoMonta[1] = -2.25f;
    const std::vector<uint8_t> a = Graba(m);
    MotorPeaton n;
    auto r = LectorPeaton(a);
    ASSERT_EQ(n.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(n.actividad, 18);
    // Exact comparison is right even for 4.05 and 0.3: the saved form has to keep the bits of a
    // float, with no rounding on the way.
    EXPECT_EQ(n.punto2[0], 130.0f);
    EXPECT_EQ(n.punto2[2], -4.0f);
    EXPECT_EQ(n.avanceSaltoVentana, 4.05f);
    EXPECT_EQ(n.progresoSalto, 0.3f);
    EXPECT_EQ(n.saltoLargo, 1);
    EXPECT_EQ(n.ventanaAlLado, 1);
    EXPECT_EQ(n.giroArranque, 1);
    EXPECT_EQ(n.salidaVentana, 1);
    EXPECT_EQ(n.framesPunto, 9);
    EXPECT_EQ(n.framesTranscurridos, 4);
    EXPECT_EQ(n.desplazamientoMonta[0], 1.5f);
    EXPECT_EQ(n.desplazamientoMonta[1], -2.25f);
    EXPECT_EQ(Graba(n), a);
}

TEST_F(Peaton, LaMorsaGrabaCincoBloquesDeTorsion) {
    MotorPeaton morsa, cocodrilo, nada;
    Carga(morsa, "[ .ANIMALES_TORSIONABLES [ .TIPO MORSA ] ]");
    Carga(cocodrilo, "[ .ANIMALES_TORSIONABLES [ .TIPO COCODRILO ] ]");
    Carga(nada);
    // Five blocks of 28 bytes, seven floats each, make 140 bytes more than a motor without
    // torsion. The crocodile's save is no longer than the plain one, so the length depends on the
    // animal's type.
    EXPECT_EQ(Graba(morsa).size(), Graba(nada).size() + 5 * 28);
    EXPECT_EQ(Graba(cocodrilo).size(), Graba(nada).size());
}

TEST_F(Peaton, UnGrabadoQueNoEncajaFallaLaCarga) {
    MotorPeaton m;
    Carga(m);
    // 1234.5 is a value unlikely to appear elsewhere in the save. Finding it gives the position of
    // the fields after it without writing an offset down here.
    m.alturaCorteNormal = 1234.5f;
    m.puntosAvance.push_back(PosMundo{1, 2, 3, nullptr});
    const std::vector<uint8_t> bueno = Graba(m);
    uint8_t marca[4];
    const float f = 1234.5f;
    std::memcpy(marca, &f, 4);
    size_t off = 0;
    while (off + 4 <= bueno.size() && std::memcmp(bueno.data() + off, marca, 4) != 0) off++;
    // Both cases write four bytes, the furthest ending at off + 12. If the marker was not found,
    // off ends up by the end of the data and this stops the test.
    ASSERT_LT(off + 12, bueno.size());

    struct Caso {
        const char* que;
        size_t donde;
        int32_t valor;
    };
    // The state comes right after the marker and the paused state after that. 182 and -1 both lie
    // outside the valid states, so the load has to refuse them.
    const Caso casos[] = {{"state", off + 4, 182}, {"paused state", off + 8, -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<uint8_t> malo = bueno;
        std::memcpy(malo.data() + c.donde, &c.valor, 4);
        MotorPeaton n;
        auto r = LectorPeaton(malo);
        // The save holds one advance point, so the empty list checked below shows that a failed
        // load does not leave half-read contents behind.
        EXPECT_EQ(n.Serializa(0, r.get()), 1);
        EXPECT_FALSE(n.cargado);
        EXPECT_TRUE(n.puntosAvance.empty());
    }
    // Cut anywhere, the load fails without reading past the end.
    for (size_t n = 1; n < bueno.size(); n += 13) {
        // Steps of 13 move the cut through different places, inside fields as well as between
        // them.
        std::vector<uint8_t> corto(bueno.begin(), bueno.begin() + std::ptrdiff_t(n));
        MotorPeaton c;
        auto r = LectorPeaton(corto);
        EXPECT_EQ(c.Serializa(0, r.get()), 1) << n;
    }
}

TEST_F(Peaton, ElSueloDecideElEstadoFisico) {
    MotorPeaton m;
    Carga(m);
    m.actividad = 0;
    PoligonoSuelo suelo;
    dueno.poligono = &suelo;
    struct Caso {
        uint32_t flags;
        uint8_t tipo;
        int32_t antes, actividad, modoNado, despues;
    };
    // The columns follow the struct. Flag 0x20, or 0x800 with ground type 1, makes the pedestrian
    // crouch (11). Plain ground keeps 1, 11 and 27 as they were, and 5 during activity 12. Ground
    // type 2 gives 5, and type 4 gives 6 when swimming mode is 1.
    const Caso casos[] = {
        {0x20, 0, 1, 0, 0, 11}, {0x800, 1, 1, 0, 0, 11}, {0, 0, 1, 0, 0, 1}, {0, 0, 11, 0, 0, 11},
        {0, 0, 27, 0, 0, 27},   {0, 0, 5, 12, 0, 5},     {0, 2, 1, 0, 0, 5}, {0, 4, 1, 10, 1, 6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.despues);
        suelo.flags = c.flags;
        suelo.tipoSuelo = c.tipo;
        m.estadoBicho = c.antes;
        m.actividad = c.actividad;
        m.modoNado = c.modoNado;
        m.UpdateTerreno();
        EXPECT_EQ(m.estadoBicho, c.despues);
    }
    // The polygon lives on this test's stack and the entity outlives it, so the pointer must not
    // stay.
    dueno.poligono = nullptr;
}

TEST_F(Peaton, UnaCaidaDesdeLaAlturaDelParametroHaceRuido) {
    GestorRuidos ruidos;
    ruidos.Init();
    mundo.gestorRuidos = &ruidos;
    MotorPeaton m;
    Carga(m);
    // The threshold is static, shared by the motors of the whole program, so its value is kept
    // here and put back at the end.
    const float antes = MotorPeaton::distanciaCaidaConRuido;
    MotorPeaton::distanciaCaidaConRuido = 60;
    PoligonoSuelo suelo;
    PasoMotor paso;
    paso.poligono = &suelo;
    dueno.flagsControl = 0x1; // no warning: only the noise counts here
    // The limit itself counts: a fall of 59 is silent and one of 60 is heard. New and active
    // noises are added up so that the check does not depend on which list receives it.
    m.CaidaConRuido(59, paso);
    EXPECT_EQ(ruidos.GetNuevos().size() + ruidos.GetActivos().size(), 0u);
    m.CaidaConRuido(60, paso);
    EXPECT_GT(ruidos.GetNuevos().size() + ruidos.GetActivos().size(), 0u);
    // The noise manager is local, so it is emptied and taken out of the world before it goes away.
    ruidos.QuitaTodos();
    mundo.gestorRuidos = nullptr;
    MotorPeaton::distanciaCaidaConRuido = antes;
    dueno.flagsControl = 0;
}

TEST_F(Peaton, ParabolaSinCimaEsPlana) {
    struct Caso {
        float h0, h1, c, v;
    };
    // Read as y = c t² + v t for t from 0 to 1, the curve ends at h0, since c + v = h0 in each
    // case. For 0 and 10 the top is 40² / (4 x 40) = 10, at t = 0.5. A top of 10 under an end of
    // 20, or of -5 under the start, cannot be reached, so v is 0 and c is h0.
    const Caso casos[] = {{0, 10, -40, 40}, {0, 0, 0, 0}, {20, 10, 20, 0}, {-10, -5, -10, 0}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.h1);
        // Both outputs start at -1, a value no case expects, so one left unwritten is noticed.
        float c = -1, v = -1;
        MotorPeaton::CalculaParabola(k.h0, k.h1, c, v);
        EXPECT_FLOAT_EQ(c, k.c);
        EXPECT_FLOAT_EQ(v, k.v);
    }
}

TEST_F(Peaton, ExplosionSinVariantesEligeLaPrimera) {
    // With no variants counted, the place of the pedestrian must not sway the choice: zero, whole,
    // negative and huge positions all give the first explosion.
    for (float x : {0.0f, 17.0f, -250.5f, 1.0e30f}) {
        MotorPeaton m;
        Carga(m);
        dueno.pos[0] = x;
        m.numExplosiones = 0;
        m.EntraExplosion();
        EXPECT_EQ(m.animCaida, GetIdAnimPeaton(ANP_EXPLOSION_0)) << x;
        EXPECT_EQ(m.estadoPeaton, 5);
        // PlayAnim asks for nothing once the motor is disabled, yet after this entry the motor is
        // disabled and the animation is requested as well. Both have to hold.
        EXPECT_TRUE(m.desactivado);
        EXPECT_EQ(m.peticionAnim.anim, m.animCaida);
    }
    dueno.pos[0] = 0;
}

TEST_F(Peaton, ElEmpujeSeProyectaSobreElRumbo) {
    MotorPeaton m;
    Carga(m);
    dueno.angulo = 0; // facing +x
    // Only the part along the heading counts: (0, 3) is purely sideways and adds nothing, and (2,
    // 5) adds 2 in x. The sideways push is still counted, so numEmpujes is 2.
    const float lateral[2] = {0, 3}, frontal[2] = {2, 5};
    m.AcumulaEmpuje(lateral);
    m.AcumulaEmpuje(frontal);
    EXPECT_EQ(m.numEmpujes, 2);
    EXPECT_FLOAT_EQ(m.empujeAcumulado[0], 2);
    EXPECT_NEAR(m.empujeAcumulado[1], 0, 1e-6);
    m.ResetEmpuje();
    EXPECT_EQ(m.numEmpujes, 0);
}

TEST_F(Peaton, GiroAgachadoDesdeCuarentaYCincoGrados) {
    MotorPeaton m;
    Carga(m);
    m.actividad = 0;
    m.postura = 3;
    m.capacidades = 0x0400;
    // The heading is not zero and PlayGiro takes the target heading, not the difference, so the
    // test fails if the turn is not measured from where the pedestrian looks.
    dueno.angulo = 0x10000000u;
    struct Caso {
        uint32_t giro;
        int32_t quieto, giroPedido;
    };
    // A full circle is 2^32, so 0x20000000 is 45 degrees: there he still idles, and one unit more
    // starts turn 3. 1312351118 is 110 degrees and takes turn 4. The last case is the same angle
    // as the second on the other side, and asks for the same turn.
    const Caso casos[] = {{0x20000000u, 5, 0}, {0x20000001u, 0, 3}, {1312351118u, 0, 4}, {uint32_t(-0x20000001), 0, 3}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.giro);
        // The requests of the previous case would otherwise remain and hide one that was not made.
        m.peticionAnim.Limpia();
        m.PlayGiro(dueno.angulo + c.giro);
        EXPECT_EQ(m.peticionAnim.quieto, c.quieto);
        EXPECT_EQ(m.peticionAnim.giro, c.giroPedido);
        EXPECT_EQ(m.velAngular, GradosAAnguloMotor(4));
    }
    // Without the crouched turn the pedestrian only idles.
    m.capacidades = 0;
    m.peticionAnim.Limpia();
    m.PlayGiro(dueno.angulo + 0x30000000u);
    EXPECT_EQ(m.peticionAnim.quieto, 5);
    dueno.angulo = 0;
}

TEST_F(Peaton, AlAcabarLaAnimacionQuedaDePie) {
    AnimadorApuntador anim;
    dueno.animador = &anim;
    MotorPeaton m;
    Carga(m);
    m.actividad = 0;
    m.postura = 4;
    m.SetEstado(137);
    // Each tick uses up one frame: after two the state is still 137, and the third ends in 141
    // with the order done.
    m.framesAnim = 3;
    m.estado = Motor::ESTADO_EN_CURSO;
    m.Tick();
    m.Tick();
    EXPECT_EQ(m.estadoPeaton, 137);
    m.Tick();
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.actividad, 0);
    m.Tick(); // the standing step rests
    EXPECT_EQ(m.estadoPeaton, 0);
    EXPECT_EQ(anim.pedidos.back(), "A0");
    EXPECT_NE(std::find(anim.pedidos.begin(), anim.pedidos.end(), "Q16"), anim.pedidos.end());
}

TEST_F(Peaton, MuerePorActividad) {
    struct Caso {
        // The first three values set up the death; estado is the motor's state after it and orden
        // the value of m.estado. On foot, posture 1 ends in 8 at difficulty 1 but in 2 at
        // difficulty 0, so the difficulty matters there as well.
        int32_t actividad, postura, dificultad, estado, orden;
    };
    // Swimming on a harder difficulty sinks; an activity without its own fall lies down at once.
    const Caso casos[] = {{0, 2, 1, 2, 1}, {0, 1, 1, 8, 1}, {0, 1, 0, 2, 1}, {12, 2, 1, 2, 1}, {13, 2, 1, 1, 2}};
    // The difficulty belongs to the shared game state, so it is put back after the loop for the
    // tests that follow.
    const int32_t antes = GetEstadoPartida().dificultad;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.actividad * 100 + c.postura * 10 + c.dificultad);
        MotorPeaton m;
        Carga(m);
        GetEstadoPartida().dificultad = c.dificultad;
        m.actividad = c.actividad;
        m.postura = c.postura;
        m.estado = Motor::ESTADO_EN_CURSO;
        m.Muere();
        EXPECT_EQ(m.estadoPeaton, c.estado);
        EXPECT_EQ(m.estado, c.orden);
        EXPECT_TRUE(m.desactivado);
        EXPECT_FALSE(m.listo);
    }
    GetEstadoPartida().dificultad = antes;
}

TEST_F(Peaton, TransicionTerminadaAlMomentoYSeleccion) {
    MotorPeaton m;
    Carga(m);
    m.SetEstado(137);
    // Forty frames are left to play; MotorTerminaTransicion skips them and goes straight to the
    // standing state that the ticks would have reached.
    m.framesAnim = 40;
    Bicho* b = &dueno;
    // The free functions take the entity and reach the motor through this pointer, so it has to be
    // set before the first of them.
    b->motor = &m;
    MotorTerminaTransicion(b);
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    m.SetEstado(35);
    EXPECT_TRUE(MotorIsEstadoInterrumpible(b) == false);
    m.SetEstado(124);
    EXPECT_TRUE(MotorIsEstadoInterrumpible(b));
    MotorSetPuedeApartarse(b, 0);
    EXPECT_FALSE(m.puedeApartarse);
    // Activity 13 alone makes the pedestrian impossible to select: the state stays the same in
    // both checks.
    m.actividad = 13;
    EXPECT_FALSE(m.IsSeleccionable());
    m.actividad = 0;
    EXPECT_TRUE(m.IsSeleccionable());
    // The motor is on this test's stack, so the entity must let go of it before TearDown runs.
    b->motor = nullptr;
}
