// Getting onto a facade from the ground: the turn toward the wall, the sticking with and without
// its animation, settling on the wall and the refusals.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/ComporValla.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/VolumenesMapa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// A floor (x 0..100, y 0..100, height 0) with a wall along its far side y = 100; the wall's front
// looks toward -y, so a character facing it has heading 90.
constexpr const char* kSuelo = "VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n";

// The wall is 200 high; `resto` adds entries (elements, the small flag).
std::string Fachada(float y, const std::string& resto = "", float largo = 100) {
    // Both ends of the base take the same y, so the wall runs along +x from 0 to `largo`, and
    // to_string writes 100 as 100.000000. Each wall made here has ID 1, which matters where a
    // recording looks facades up by identifier.
    const std::string ys = std::to_string(y);
    return "[ .ID 1 .ESC PRUEBA .LADOIZQ [ .ALTURAREAL 200 ] .LADODER [ .ALTURAREAL 200 ] .BASE [ .BASEIZQ ( 0 " + ys +
           " 0 ) .BASEDER ( " + std::to_string(largo) + " " + ys + " 0 ) ] .RECTANGULOS ( ) " + resto + " ]";
}

// Base fixture for the facade tests: one floor, a wall `muro` on its far edge, and a wall `lejos`
// at y = 300, 200 beyond the end of the floor. The character and motor are wired by hand, and the
// local world stands in as g_Mundo. Tests place b with Pon, give an order, and step the motor
// until the order is over.
class FachadasPeaton : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector(kSuelo);
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        // The world only borrows the table, which the unique_ptr owns; TearDown clears this
        // pointer before the members are destroyed.
        mundo.tablaSectores = tabla.get();
        // Set before the walls are loaded, since their text names this scenario.
        mundo.nombresEscenarios = {"PRUEBA"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(muro.Load(Nodo(Fachada(100).c_str())), 0);
        ASSERT_EQ(lejos.Load(Nodo(Fachada(300).c_str())), 0);
        b.tipo = TPB_SOLDADO;
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        m.cargado = 1;
        // The turn counts in the tests rest on this: at 15 degrees a step, 45 degrees take 3
        // steps, 90 take 6 and 180 take 12.
        m.velAngularMax = GradosAAnguloMotor(15.0);
        m.actividad = 0;
        m.postura = 2;
        // SetEstado comes first, then estado is overwritten, so a test starts in state 141 with
        // its last order done.
        m.SetEstado(141);
        m.estado = Motor::ESTADO_HECHO;
    }
    void TearDown() override {
        // b leaves the wall's list before the wall is released. The global world is restored
        // before the base class tears down, the reverse of SetUp.
        muro.QuitaBicho(&b);
        muro.Libera();
        lejos.Libera();
        RegistroVolumenes::Destruye(b.zonaSeleccion);
        b.zonaSeleccion = nullptr;
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // Puts b on the polygon `suelo` without searching for the floor under x and y, so it suits
    // points over the floor that SetUp loaded.
    void Pon(float x, float y, double grados) {
        const float en[3] = {x, y, 0};
        b.SetPosicionPoligono(en, suelo, GradosAAnguloMotor(grados));
    }
    // Steps while the order runs, at most n; the steps taken.
    int Pasos(int n) {
        // Only EjecutaPaso runs, with no applying or clearing of the animation request, so a test
        // can read what the steps asked for in peticionAnim. A result equal to n may mean that the
        // order is still running.
        int i = 0;
        for (; i < n && m.estado == Motor::ESTADO_EN_CURSO; i++) m.EjecutaPaso();
        return i;
    }

    // Declared before the world, the walls and the character, so it outlives them; `suelo` points
    // into it.
    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* suelo = nullptr;
    Mundo mundo;
    Mundo* anterior = nullptr;
    DescFachada muro, lejos;
    Bicho b{"UNO"};
    MotorPeaton m;
};

TEST_F(FachadasPeaton, SePegaGirandoSoloSiHaceFaltaYQuedaColgado) {
    struct Caso {
        const char* nombre;
        double rumbo;
        bool sinAnim;
        int turnoEncarado; // the step at which the turn ends (15 degrees a step)
        float altura;      // the height it hangs at
    };
    // A character that already faces the wall, or is half a degree off, still spends one step in
    // the turning state. From heading 0 there are 90 degrees to turn, 6 steps, and from 45 there
    // are 3. Without the animation the climb is missing too, so it hangs at height 0 instead of
    // 21.32.
    const Caso casos[] = {
        {"encarado", 90.0, false, 1, 21.32f},
        {"a 0.5 grados", 90.5, false, 1, 21.32f},
        {"de lado", 0.0, false, 6, 21.32f},
        {"sin animacion", 90.0, true, 1, 0.0f},
        {"sin animacion girando", 45.0, true, 3, 0.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The previous case ended hanging on `muro`. The motor, the wall's list and b's own
        // pointer each record that, so all three are undone before b is placed again.
        m.SetEstado(141);
        m.estado = Motor::ESTADO_HECHO;
        m.ResetFachada();
        muro.QuitaBicho(&b);
        b.fachada = nullptr;
        Pon(30, 50, c.rumbo);
        ArgsMotor a;
        // The motor's argument block carries integers, so the wall travels as a pointer cast to
        // intptr_t.
        a.v[0] = reinterpret_cast<intptr_t>(&muro);
        c.sinAnim ? m.PegarseFachadaB(a) : m.PegarseFachada(a);
        EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.estadoPeaton, c.sinAnim ? 157 : 156);
        // Placed at once on the floor 12 in front of the wall, straight across from where it stood.
        EXPECT_FLOAT_EQ(b.pos[0], 30.0f);
        // The wall stands at y = 100, and 100 - 12 = 88; b moves there in the call itself, before
        // the turn starts.
        EXPECT_FLOAT_EQ(b.pos[1], 88.0f);
        int pasos = 0;
        while (pasos < 20 && (m.estadoPeaton == 156 || m.estadoPeaton == 157)) m.EjecutaPaso(), pasos++;
        EXPECT_EQ(pasos, c.turnoEncarado);
        if (c.sinAnim) {
            // Settled in the same tick as the turn ended.
            EXPECT_EQ(m.estadoPeaton, 149);
        } else {
            // With the animation, the end of the turn leads to state 153, and it takes further
            // steps to settle in 149.
            EXPECT_EQ(m.estadoPeaton, 153);
            Pasos(200);
        }
        EXPECT_EQ(m.estadoPeaton, 149);
        EXPECT_EQ(m.actividad, 15);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoFisico, 37);
        EXPECT_EQ(m.peticionAnim.quieto, 30);
        EXPECT_EQ(m.fachada(), &muro);
        EXPECT_EQ(b.fachada, &muro);
        EXPECT_EQ(muro.GetNumBichos(), 1);
        EXPECT_LE(DifAngulo(b.angulo, muro.GetAnguloDorso()), kUnGrado);
        EXPECT_NEAR(b.pos[2], c.altura, 1e-3f);
        // The base runs from x = 0 towards +x, so its direction has 1 as first component.
        EXPECT_NEAR(m.direccionBase[0], 1.0f, 1e-6f);
    }
}

TEST_F(FachadasPeaton, UnaTransicionTerminadaDeGolpeSeAsientaEnLaFachada) {
    Pon(30, 50, 90.0);
    m.PegarseFachada(&muro, false);
    // b already faces the wall, so one step ends the turn and the sticking transition begins.
    m.EjecutaPaso();
    ASSERT_EQ(m.estadoPeaton, 153);
    m.TerminaTransicion();
    EXPECT_EQ(m.estadoPeaton, 149);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    // The same height as when the animation plays to its end, so cutting it short loses none of
    // the climb.
    EXPECT_NEAR(b.pos[2], 21.32f, 1e-3f);
}

TEST_F(FachadasPeaton, PararEnLaFachadaQuedaEnReposoSobreElla) {
    Pon(30, 50, 90.0);
    m.PegarseFachada(&muro, false);
    m.EjecutaPaso();
    m.TerminaTransicion();
    ASSERT_EQ(m.actividad, 15);
    // Movement is set up by hand with nonzero speeds and an advance code, so the zeros checked
    // below must come from Stop.
    m.SetEstado(150);
    m.estado = Motor::ESTADO_EN_CURSO;
    m.velocidad = 3.0f;
    m.velVertical = 1.0f;
    m.peticionAnim.SetAvance(5);
    m.Stop();
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 0);
    // Stopping does not let go of the wall: the activity remains 15 and the idle applied is 30,
    // the one used for hanging.
    EXPECT_EQ(m.actividad, 15);
    EXPECT_EQ(m.velocidad, 0.0f);
    EXPECT_EQ(m.velVertical, 0.0f);
    EXPECT_EQ(m.peticionAnim.avance, 0);
    EXPECT_EQ(m.peticionAnim.quietoAplicado, 30);
}

TEST_F(FachadasPeaton, SinFachadaNiSueloNoHaceNadaYSinSueloDelanteFalla) {
    Pon(30, 50, 90.0);
    m.PegarseFachada(nullptr, false);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    // Still the state from SetUp: with no facade the call returns without starting the turn, and
    // estado stays done rather than failed.
    EXPECT_EQ(m.estadoPeaton, 141);

    b.poligono = nullptr;
    m.PegarseFachada(&muro, true);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 141);

    // A wall whose front lies beyond the floor.
    Pon(30, 50, 90.0);
    // The place in front of this wall would be y = 300 - 12 = 288, while the floor ends at 100.
    // The order fails before b is moved or added to the wall's list.
    m.PegarseFachada(&lejos, false);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_FLOAT_EQ(b.pos[1], 50.0f);
    EXPECT_EQ(lejos.GetNumBichos(), 0);
}

TEST_F(FachadasPeaton, DesdeArribaBajaAlElementoYEnUnaPequeniaAcabaEnSuMarca) {
    // Without elements there is nowhere to get on from above.
    Pon(30, 50, 90.0);
    // `muro` was loaded with no elements.
    m.UsarTransfer(&muro);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_NE(m.estadoPeaton, 159);

    struct Caso {
        const char* nombre;
        const char* resto;
        int ticks; // of state 155, with a 12-frame animation whose end point is at frame 8
    };
    const Caso casos[] = {
        {"normal", ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO SALIDA .ARISTA 2 ] )", 12},
        {"pequenia", ".FACHADAPEQUENIA 1 .ELEMENTOS_SOBRE_FACHADA ( [ .TIPO SALIDA .ARISTA 2 ] )", 8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new wall for each case, destroyed at the end of the pass; that is why b and the motor
        // are detached from it at the bottom of the loop.
        DescFachada arriba;
        ASSERT_EQ(arriba.Load(Nodo(Fachada(100, c.resto).c_str())), 0);
        ASSERT_EQ(arriba.IsPequenia(), std::string(c.nombre) == "pequenia");
        m.SetEstado(141);
        m.actividad = 0;
        m.estado = Motor::ESTADO_HECHO;
        Pon(30, 50, 90.0);
        m.UsarTransfer(&arriba);
        ASSERT_EQ(m.estadoPeaton, 159);
        // 54 under the top element, 12 in front of the wall.
        EXPECT_FLOAT_EQ(m.puntoDestino[0], 30.0f);
        EXPECT_FLOAT_EQ(m.puntoDestino[1], 88.0f);
        // The wall's top edge is at 200, and 200 - 54 = 146.
        EXPECT_FLOAT_EQ(m.puntoDestino[2], 146.0f);
        // b faces the wall already, so a single step takes it from 159 to 155.
        m.EjecutaPaso();
        ASSERT_EQ(m.estadoPeaton, 155);
        EXPECT_EQ(m.fachada(), &arriba);
        m.framesAnim = 12;
        // framesAnim counts down, so the mark is written as frames left: 12 - 8 = 4. The small
        // facade therefore ends after 8 ticks, while the normal one uses up all 12.
        if (arriba.IsPequenia()) m.marcaFinFachada = 12 - 8;
        int ticks = 0;
        while (ticks < 30 && m.estadoPeaton == 155) m.EjecutaPaso(), ticks++;
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(m.estadoPeaton, 149);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_FLOAT_EQ(b.pos[2], 146.0f);
        EXPECT_FLOAT_EQ(b.pos[1], 88.0f);
        arriba.QuitaBicho(&b);
        b.fachada = nullptr;
        m.fachada() = nullptr;
    }
}

TEST_F(FachadasPeaton, SaleDeLaVentanaALaFachadaYQuedaColgado) {
    Bicho ventana{"VE_PRUEBA"};
    ventana.tipo = TPB_VENTANA;
    const float en[3] = {30, 96, 0};
    ventana.SetPosicionPoligono(en, suelo, GradosAAnguloMotor(270.0));
    auto c = std::make_unique<ComporVentana>();
    ASSERT_EQ(c->Init(Nodo("[ ]")), 0);
    ASSERT_EQ(c->SetBicho(&ventana), 0);
    // The window borrows the behaviour, which the unique_ptr owns. `c` is declared later and so
    // destroyed first, hence the detaching at the end of the test.
    ventana.compor = c.get();
    c->SetFachada(&muro);
    mundo.fachadas.push_back(&muro);

    // Not a window: refused.
    Pon(30, 50, 0.0);
    // b is a TPB_SOLDADO, not a window.
    m.VentanaAFachada(&b);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);

    m.SetEstado(141);
    m.actividad = 0;
    // As the window actions ask it, through the motor interface.
    ArgsMotor a;
    a.v[0] = reinterpret_cast<intptr_t>(&ventana);
    static_cast<Motor&>(m).AsomarseVentana(a);
    ASSERT_EQ(m.estadoPeaton, 165);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.estadoFisico, 21);
    // At the window, turned away from it.
    EXPECT_FLOAT_EQ(b.pos[1], 96.0f);
    EXPECT_LE(DifAngulo(b.angulo, GradosAAnguloMotor(90.0)), kUnGrado);
    // Asked again while climbing out, nothing changes.
    m.VentanaAFachada(&ventana);
    // A second order during the climb neither restarts it nor makes it fail.
    EXPECT_EQ(m.estadoPeaton, 165);
    Pasos(100);
    EXPECT_EQ(m.estadoPeaton, 149);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.fachada(), &muro);
    EXPECT_FLOAT_EQ(b.pos[1], 88.0f);
    // The heading is the base's (along +x) turned a quarter: facing the wall.
    EXPECT_LE(DifAngulo(b.angulo, muro.GetAnguloDorso()), kUnGrado);

    // The list holds a bare pointer to `muro`, so it is emptied before TearDown releases the wall.
    mundo.fachadas.clear();
    c->QuitaBicho();
    ventana.compor = nullptr;
}

// A fence standing on the wall's top edge (edge 2, at height 200), its entity 10 above that edge.
class VallaEnFachada : public FachadasPeaton {
protected:
    void SetUp() override {
        FachadasPeaton::SetUp();
        valla.tipo = TPB_VALLA;
        valla.pos[0] = 50, valla.pos[1] = 100, valla.pos[2] = 210;
        valla.compor = &compor;
        // Listed in the world under the name VA before the wall is loaded, since the wall's VALLA
        // element names it.
        mundo.bichos.miembros.Add(&valla);
        // Two elements: an exit on edge 1 and the fence on edge 2. The tests must reach the second
        // one, so finding some element on the wall is not enough.
        ASSERT_EQ(arriba.Load(Nodo(Fachada(100, ".ELEMENTOS_SOBRE_FACHADA ( [ .TIPO SALIDA .ARISTA 1 ] "
                                                "[ .TIPO VALLA .ELEMENTO VA .ARISTA 2 ] )")
                                       .c_str())),
                  0);
        compor.fachada = &arriba;
    }
    void TearDown() override {
        // b comes off this wall before it is released, and the fence leaves the world's list
        // before the base fixture goes.
        arriba.QuitaBicho(&b);
        arriba.Libera();
        mundo.bichos.miembros.RemoveElemento(&valla);
        valla.compor = nullptr;
        FachadasPeaton::TearDown();
    }
    // Over the fence from (x, 50), facing `rumbo`, until the hop of state 167 begins: a 10-frame
    // animation whose first point is at frame 4.
    void HastaElSalto(float x, double rumbo) {
        m.SetEstado(141);
        m.actividad = 0;
        m.estado = Motor::ESTADO_HECHO;
        Pon(x, 50, rumbo);
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(&valla);
        m.SaltarValla(a);
        ASSERT_EQ(m.estadoPeaton, 168);
        for (int i = 0; i < 30 && m.estadoPeaton == 168; i++) m.EjecutaPaso();
        ASSERT_EQ(m.estadoPeaton, 167);
        // The animation's figures are set by hand once state 167 has begun. The mark is written as
        // frames left, 10 - 4 = 6, and the hop moves 6 along the base at each step.
        m.framesAnim = 10;
        m.limiteSalto = 4;
        m.marcaFinFachada = 6;
        m.desplazamientoSalto[0] = 6;
    }

    ComporValla compor;
    Bicho valla{"VA"};
    DescFachada arriba;
};

TEST_F(VallaEnFachada, SinVallaDeSuFachadaOFueraDeReposoSeNiega) {
    struct Caso {
        const char* nombre;
        int32_t tipo;
        DescFachada* fachada;
        int32_t actividad;
    };
    // Each row breaks one condition: the type of the object, its facade, that facade's list of
    // elements, or the activity. `muro` is a real wall but was loaded with no elements, so it does
    // not list the fence.
    const Caso casos[] = {
        {"no es una valla", TPB_VENTANA, &arriba, 0},
        {"sin fachada", TPB_VALLA, nullptr, 0},
        {"fachada que no la lista", TPB_VALLA, &muro, 0},
        {"en otra actividad", TPB_VALLA, &arriba, 15},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        valla.tipo = c.tipo;
        compor.fachada = c.fachada;
        m.SetEstado(141);
        m.actividad = c.actividad;
        m.estado = Motor::ESTADO_HECHO;
        Pon(30, 50, 270.0);
        m.PegarsePorValla(&valla);
        EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
        EXPECT_NE(m.estadoPeaton, 168);
        // The sum covers both walls, so a refusal that left b on either list would show.
        EXPECT_EQ(arriba.GetNumBichos() + muro.GetNumBichos(), 0);
    }
}

TEST_F(VallaEnFachada, SaltaLaVallaYQuedaColgadoBajoEllaUnaVezEnLaLista) {
    struct Caso {
        const char* nombre;
        float x;
        double rumbo;
        int giro; // steps of state 168 (15 degrees a step)
        float xFinal;
    };
    // Here the character has to end with its back to the wall, heading 270. From 90 that is 180
    // degrees, 12 steps, while one already at 270 spends a single step.
    const Caso casos[] = {
        {"encarado", 30, 270.0, 1, 30},
        {"de espaldas", 30, 90.0, 12, 30},
        {"mas adelante", 80, 270.0, 1, 80},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m.SetEstado(141);
        m.actividad = 0;
        m.estado = Motor::ESTADO_HECHO;
        Pon(c.x, 50, c.rumbo);
        m.PegarsePorValla(&valla);
        ASSERT_EQ(m.estadoPeaton, 168);
        EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.fachadaDestino(), &arriba);
        // On the fence's edge, 24.42 under the fence's top, 12 in front of the wall.
        EXPECT_FLOAT_EQ(m.puntoDestino[0], c.xFinal);
        EXPECT_FLOAT_EQ(m.puntoDestino[1], 88.0f);
        // The fence's entity is at 210, and 210 - 24.42 = 185.58.
        EXPECT_NEAR(m.puntoDestino[2], 185.58f, 1e-3f);
        int giro = 0;
        while (giro < 30 && m.estadoPeaton == 168) m.EjecutaPaso(), giro++;
        EXPECT_EQ(giro, c.giro);
        ASSERT_EQ(m.estadoPeaton, 167);
        EXPECT_EQ(m.actividad, 15);
        EXPECT_EQ(m.estadoFisico, 37);
        EXPECT_EQ(m.fachada(), &arriba);
        EXPECT_EQ(arriba.GetNumBichos(), 1);
        // Takes b off the wall so that the count of 1 in the next case is not left over from this
        // one.
        m.QuitaDeFachada();
        m.fachada() = nullptr;
    }

    // The hop: along the base from the owner's height, 35.99 at its top and 24.42 down at its end.
    HastaElSalto(30, 270.0);
    float cima = 0;
    for (int i = 0; i < 3; i++) {
        m.EjecutaPaso();
        cima = std::max(cima, b.pos[2]);
    }
    // Three steps of 6 from x = 30 give 48. The height starts at 0, so the end of the hop is 24.42
    // below the floor where b stood.
    EXPECT_FLOAT_EQ(b.pos[0], 48.0f);
    EXPECT_NEAR(b.pos[2], -24.42f, 1e-3f);
    // Shows that the path rises before it falls: without an arc the highest point would stay at 0.
    EXPECT_GT(cima, 20.0f);
    EXPECT_LE(cima, 35.99f + 1e-3f);
    Pasos(20);
    EXPECT_EQ(m.estadoPeaton, 149);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.actividad, 15);
    EXPECT_EQ(m.estadoFisico, 37);
    EXPECT_EQ(m.peticionAnim.quieto, 30);
    EXPECT_EQ(m.fachada(), &arriba);
    EXPECT_EQ(b.fachada, &arriba);
    EXPECT_EQ(arriba.GetNumBichos(), 1);
    // Back at the point worked out when the order was given, not at the 48 the hop had reached:
    // the hang uses puntoDestino.
    EXPECT_FLOAT_EQ(b.pos[0], 30.0f);
    EXPECT_FLOAT_EQ(b.pos[1], 88.0f);
    EXPECT_NEAR(b.pos[2], 185.58f, 1e-3f);
    EXPECT_LE(DifAngulo(b.angulo, arriba.GetAnguloDorso()), kUnGrado);
    EXPECT_NEAR(m.direccionBase[0], 1.0f, 1e-6f);
}

TEST_F(VallaEnFachada, TerminadoDeGolpeSeCuelgaYSinSueloBajoElPuntoFalla) {
    HastaElSalto(30, 270.0);
    m.EjecutaPaso();
    m.TerminaTransicion();
    // Cutting the hop short after one step reaches the same hanging point as playing it out,
    // 185.58.
    EXPECT_EQ(m.estadoPeaton, 149);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_NEAR(b.pos[2], 185.58f, 1e-3f);
    EXPECT_EQ(arriba.GetNumBichos(), 1);

    // Off the wall first, so that the second run starts as the first did.
    m.QuitaDeFachada();
    m.fachada() = nullptr;
    HastaElSalto(30, 270.0);
    // The point beyond every floor: the hanging fails, reported as a failure.
    m.puntoDestino[1] = 500;
    m.TerminaTransicion();
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_NE(m.estadoPeaton, 149);
    // The hop moves along the base, so y is still the 50 where b started: the failed hang did not
    // move it to the point at 500.
    EXPECT_FLOAT_EQ(b.pos[1], 50.0f);
    EXPECT_EQ(arriba.GetNumBichos(), 1);
}

TEST_F(VallaEnFachada, ElContactoDeArribaSeGuardaYSeEncuentraTrasCargar) {
    struct Caso {
        const char* nombre;
        Bicho* objeto;
        const void* esperado;
    };
    const Caso casos[] = {{"la valla", &valla, &valla}, {"ninguno", nullptr, nullptr}};
    // Reading finds the facade through the world's list, so the wall must be in it before the
    // motor is read back.
    mundo.fachadas.push_back(&arriba);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m.TomaFachada(&arriba);
        m.tipoContacto = c.objeto ? 1 : 0;
        m.objetoContacto = c.objeto;
        StreamGrabacionEscritura w(256, 256);
        // The first argument is 1 to write; the reading motor below passes 0.
        ASSERT_EQ(m.Serializa(1, &w), 0);
        MotorPeaton n;
        auto r = Lector(BytesEscritos(w));
        ASSERT_EQ(n.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(n.fachada(), &arriba);
        EXPECT_EQ(n.tipoContacto, m.tipoContacto);
        // Null even where the fence was recorded: loading keeps the reference aside, and the
        // pointer is filled in by ResuelveReferencias. Code that uses the contact must run after
        // that call.
        EXPECT_EQ(n.objetoContacto, nullptr);
        n.ResuelveReferencias();
        EXPECT_EQ(n.objetoContacto, c.esperado);
    }
    mundo.fachadas.clear();
}

// Hanging on the wall of the fixture: moving across it, held directions and corners.
class MoverEnFachadas : public FachadasPeaton {
protected:
    void SetUp() override {
        FachadasPeaton::SetUp();
        Cuelga(30, 40);
    }
    // Hangs still on the wall at (x, 88, z).
    void Cuelga(float x, float z) {
        // Sticks without the animation, which settles within a few steps at height 0, then moves b
        // straight up to z. The floor polygon and heading found by the sticking are kept.
        Pon(x, 50, 90.0);
        m.PegarseFachada(&muro, true);
        Pasos(10);
        ASSERT_EQ(m.estadoPeaton, 149);
        const float en[3] = {x, 88, z};
        b.SetPosicionPoligono(en, b.poligono, b.angulo);
    }
    // A corner turn under way from the wall onto `lejos` at (95, 88, 40) with a 10-frame animation.
    void EmpiezaEsquina() {
        m.fachadaDestino() = &lejos;
        // With 1 the corner plays as state 152; with 0, GiraEsquina changes wall within the call.
        m.esquinaGirable = 1;
        m.puntoEsquina[0] = 95, m.puntoEsquina[1] = 88, m.puntoEsquina[2] = 40;
        m.GiraEsquina();
        ASSERT_EQ(m.estadoPeaton, 152);
        // Set after GiraEsquina has entered the state. framesAnim counts down while framesEsquina
        // keeps the length, so after two steps they are 8 and 10.
        m.framesAnim = m.framesEsquina = 10;
    }
};

TEST_F(MoverEnFachadas, UnaMetaCercanaAcabaEnSeguidaYUnaLejanaSeAlcanzaPorLaPared) {
    // One unit away on each axis, about 1.41 in all: near enough to count as reached, so b does
    // not move.
    const float cerca[3] = {31, 88, 41};
    m.MoverEnFachada(cerca);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_NE(m.estadoPeaton, 150);
    EXPECT_FLOAT_EQ(b.pos[0], 30.0f);

    const float lejosMeta[3] = {70, 88, 60};
    m.MoverEnFachada(lejosMeta);
    ASSERT_EQ(m.estadoPeaton, 150);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    // Mostly sideways: along the base.
    EXPECT_EQ(m.peticionAnim.avance, 51);
    const int pasos = Pasos(200);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 171);
    // 44.7 units at 0.81 a tick.
    EXPECT_NEAR(pasos, 55, 2);
    EXPECT_LT(std::hypot(b.pos[0] - 70.0f, b.pos[2] - 60.0f), 2.0f);
    EXPECT_FLOAT_EQ(b.pos[1], 88.0f);
    // Arriving leaves state 171, and it takes one more step to be hanging still in 149.
    m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 149);
    EXPECT_EQ(m.peticionAnim.quieto, 30);

    m.actividad = 0;
    m.MoverEnFachada(lejosMeta);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

TEST_F(MoverEnFachadas, UnaDireccionSostenidaMueveYSinRepetirVuelveAColgar) {
    struct Caso {
        const char* nombre;
        bool vertical, positivo;
        float dx, dz;
        int32_t avance;
    };
    const Caso casos[] = {
        {"arriba", true, true, 0, 0.81f, 49},
        {"abajo", true, false, 0, -0.81f, 50},
        {"a lo largo", false, true, 0.81f, 0, 51},
        {"hacia atras", false, false, -0.81f, 0, 52},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Taken anew for each case, since each one starts where the one before stopped.
        const float x = b.pos[0], z = b.pos[2];
        m.MoverEnFachadaDir(c.vertical, c.positivo);
        ASSERT_EQ(m.estadoPeaton, 173);
        EXPECT_EQ(m.peticionAnim.avance, c.avance);
        m.EjecutaPaso();
        EXPECT_NEAR(b.pos[0] - x, c.dx, 1e-4f);
        EXPECT_NEAR(b.pos[2] - z, c.dz, 1e-4f);
        EXPECT_EQ(m.estadoPeaton, 173);
        // Not asked again: back to hanging still where it got to.
        m.EjecutaPaso();
        EXPECT_EQ(m.estadoPeaton, 149);
        EXPECT_EQ(m.peticionAnim.avance, 0);
        EXPECT_EQ(m.peticionAnim.quieto, 30);
        EXPECT_NEAR(b.pos[0] - x, c.dx, 1e-4f);
    }
    // Outside a facade nothing happens.
    m.actividad = 0;
    m.SetEstado(141);
    // Unlike MoverEnFachada, which reports a failure off the wall, a held direction is ignored
    // there.
    m.MoverEnFachadaDir(true, true);
    EXPECT_EQ(m.estadoPeaton, 141);
}

TEST_F(MoverEnFachadas, BajandoHastaElPieSeSueltaSobreSueloFirme) {
    // The direction is given again before each step, because a single unrepeated step would return
    // b to hanging. From 40 at 0.81 a step the foot is about 50 steps away, well inside the bound
    // of 100.
    int pasos = 0;
    while (pasos < 100 && m.actividad == 15) m.MoverEnFachadaDir(true, false), m.EjecutaPaso(), pasos++;
    EXPECT_EQ(m.estadoPeaton, 138);
    // Reaching the foot lets go of the wall at once: the facade and its list are already clear
    // while the landing is still to be played.
    EXPECT_EQ(m.fachada(), nullptr);
    EXPECT_EQ(muro.GetNumBichos(), 0);
    Pasos(100);
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_FLOAT_EQ(b.pos[2], 0.0f);
}

TEST_F(MoverEnFachadas, UnaEsquinaParadaAntesDeLaMitadVuelveYDespuesSeCompleta) {
    struct Caso {
        const char* nombre;
        int pasos;   // steps of the corner before the stop
        bool vuelve; // back where it began
    };
    // The corner lasts 10 frames, so its half is at 5. Stopped after 1 or 4 steps it returns to
    // `muro`; after 5 or 9 it ends on `lejos`.
    const Caso casos[] = {{"al empezar", 1, true},
                          {"antes de la mitad", 4, true},
                          {"en la mitad", 5, false},
                          {"casi al final", 9, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Cuelga(30, 40);
        EmpiezaEsquina();
        // The physical state is 36 while the corner runs and 37 when hanging, whichever wall it
        // ends on.
        EXPECT_EQ(m.estadoFisico, 36);
        for (int i = 0; i < c.pasos; i++) m.EjecutaPaso();
        ASSERT_EQ(m.estadoPeaton, 152);
        m.Stop();
        EXPECT_EQ(m.estadoFisico, 37);
        EXPECT_EQ(m.actividad, 15);
        if (c.vuelve) {
            EXPECT_EQ(m.fachada(), &muro);
            EXPECT_FLOAT_EQ(b.pos[0], 30.0f);
            EXPECT_FLOAT_EQ(b.pos[2], 40.0f);
            EXPECT_EQ(muro.GetNumBichos(), 1);
        } else {
            EXPECT_EQ(m.fachada(), &lejos);
            EXPECT_EQ(b.fachada, &lejos);
            EXPECT_FLOAT_EQ(b.pos[0], 95.0f);
            EXPECT_EQ(muro.GetNumBichos(), 0);
            EXPECT_EQ(lejos.GetNumBichos(), 1);
            EXPECT_LE(DifAngulo(b.angulo, lejos.GetAnguloDorso()), kUnGrado);
            // Leaves `lejos` so that the next case, which hangs b on `muro` again, finds its list
            // empty.
            lejos.QuitaBicho(&b);
        }
    }
}

// A corner whose end has no floor fails back onto the wall it began on, in one abort (its clean-up
// must not complete the corner again), and the owner keeps the facade's physical state.
TEST_F(MoverEnFachadas, UnaEsquinaSinSueloAlFinalVuelveALaParedDeSalida) {
    EXPECT_EQ(b.tipoMotor, 37u);
    EmpiezaEsquina();
    EXPECT_EQ(b.tipoMotor, 36u);
    // Moved away after the corner has started, so the lack of floor is met at the end of the turn
    // and not by GiraEsquina.
    m.puntoEsquina[0] = 95, m.puntoEsquina[1] = 5000, m.puntoEsquina[2] = 40;
    // Two more than the corner's 10 frames, enough to reach its end.
    Pasos(12);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_EQ(m.estadoPeaton, 143);
    EXPECT_EQ(m.fachada(), &muro);
    EXPECT_FLOAT_EQ(b.pos[0], 30.0f);
    EXPECT_FLOAT_EQ(b.pos[2], 40.0f);
    EXPECT_EQ(b.tipoMotor, 37u);
}

TEST_F(MoverEnFachadas, UnaEsquinaSeAnulaOCompletaYSinAnimacionSeCambiaDeGolpe) {
    EmpiezaEsquina();
    m.EjecutaPaso();
    m.AnulaEsquinaFachada();
    EXPECT_EQ(m.fachada(), &muro);
    EXPECT_FLOAT_EQ(b.pos[0], 30.0f);
    // The same state as after arriving at a goal, which leads to hanging still on the next step.
    EXPECT_EQ(m.estadoPeaton, 171);
    // Outside a corner both do nothing.
    m.CompletaEsquinaFachada();
    EXPECT_EQ(m.fachada(), &muro);

    EmpiezaEsquina();
    // Completed from the start, with no step run, and it still ends on the other wall.
    m.CompletaEsquinaFachada();
    EXPECT_EQ(m.fachada(), &lejos);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    lejos.QuitaBicho(&b);

    // The same through the motor interface, as the facade path follower asks.
    m.fachada() = &muro;
    b.fachada = &muro;
    EmpiezaEsquina();
    m.EjecutaPaso();
    static_cast<Motor&>(m).AnulaEsquinaFachada({});
    EXPECT_EQ(m.estadoPeaton, 171);
    EXPECT_EQ(m.fachada(), &muro);
    EmpiezaEsquina();
    static_cast<Motor&>(m).CompletaEsquinaFachada({});
    EXPECT_EQ(m.fachada(), &lejos);
    lejos.QuitaBicho(&b);

    // Without the corner animation the owner is on the other facade in the same tick.
    m.fachada() = &muro;
    b.fachada = &muro;
    // b goes back on the list as well, so the empty list checked below shows that the change of
    // wall removed it.
    muro.AddBicho(&b);
    m.fachadaDestino() = &lejos;
    m.esquinaGirable = 0;
    m.GiraEsquina();
    EXPECT_EQ(m.estadoPeaton, 171);
    EXPECT_EQ(m.fachada(), &lejos);
    // GiraEsquina uses the puntoEsquina still set by the last EmpiezaEsquina, x = 95.
    EXPECT_FLOAT_EQ(b.pos[0], 95.0f);
    EXPECT_EQ(muro.GetNumBichos(), 0);
    lejos.QuitaBicho(&b);
}

TEST_F(MoverEnFachadas, UnaEsquinaGrabadaAMitadSigueIgual) {
    EmpiezaEsquina();
    m.EjecutaPaso();
    m.EjecutaPaso();
    // Values other than the defaults, so a field missed in writing or reading would show in the
    // new motor.
    m.tipoContacto = 3;
    m.dirVertical = m.dirPositiva = m.puedeSoltarse = 1;
    m.faseCaida = 2;
    m.puntoProyectado[2] = 7.5f;
    // Both facades are found by their identifier, which the fixture's two share.
    mundo.fachadas.push_back(&muro);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(m.Serializa(1, &w), 0);
    MotorPeaton n;
    auto r = Lector(BytesEscritos(w));
    ASSERT_EQ(n.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(n.estadoPeaton, 152);
    // Ten frames less the two steps already run.
    EXPECT_EQ(n.framesAnim, 8);
    EXPECT_EQ(n.framesEsquina, 10);
    EXPECT_EQ(n.pasoAnguloEsquina, m.pasoAnguloEsquina);
    EXPECT_EQ(n.pasoOrbitaEsquina, m.pasoOrbitaEsquina);
    EXPECT_EQ(n.anguloEsquina, m.anguloEsquina);
    EXPECT_EQ(n.anguloOrbitaEsquina, m.anguloOrbitaEsquina);
    EXPECT_EQ(n.anguloInicioEsquina, m.anguloInicioEsquina);
    EXPECT_EQ(n.esquinaGirable, 1);
    // The floor is found again in the world's table, so the read motor ends with the very same
    // polygon object, not a copy.
    EXPECT_EQ(n.inicioEsquina().poligono, suelo);
    EXPECT_EQ(n.tipoContacto, 3);
    EXPECT_EQ(n.dirVertical, 1);
    EXPECT_EQ(n.dirPositiva, 1);
    EXPECT_EQ(n.puedeSoltarse, 1);
    EXPECT_EQ(n.faseCaida, 2);
    EXPECT_EQ(n.puntoProyectado[2], 7.5f);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(n.puntoEsquina[k], m.puntoEsquina[k]);
        EXPECT_EQ(n.pivoteEsquina[k], m.pivoteEsquina[k]);
    }
    mundo.fachadas.clear();
}

TEST_F(MoverEnFachadas, PorUnaVentanaSeEntraDePieOCayendoSegunLaAlturaDelAterrizaje) {
    Bicho ventana{"VENTANA"};
    ventana.tipo = TPB_VENTANA;
    const float en[3] = {30, 96, 40};
    ventana.SetPosicionPoligono(en, suelo, GradosAAnguloMotor(270.0));
    auto c = std::make_unique<ComporVentana>();
    ASSERT_EQ(c->Init(Nodo("[ ]")), 0);
    ASSERT_EQ(c->SetBicho(&ventana), 0);
    ventana.compor = c.get();
    // A window that does not let anyone squeeze through refuses.
    m.VentanaDesdeFachada(&ventana);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    c->GetDatos().colarse = 1;
    c->GetDatos().poligono = suelo;
    c->GetDatos().angulo = GradosAAnguloMotor(90.0);
    struct Caso {
        const char* nombre;
        float altura; // of the landing point above the floor
        int32_t estado;
    };
    // The limit lies between 3 and 3.5. A landing point up to 3 above the floor ends standing,
    // with the height brought down to 0; from 3.5 on the character goes into state 133 with
    // activity 13 and its order still running.
    const Caso casos[] = {{"a ras", 0, 141}, {"a 3", 3, 141}, {"a 3.5", 3.5f, 133}, {"alto", 30, 133}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        Cuelga(30, 40);
        c->GetDatos().pos[0] = 30, c->GetDatos().pos[1] = 95, c->GetDatos().pos[2] = k.altura;
        m.VentanaDesdeFachada(&ventana);
        ASSERT_EQ(m.estadoPeaton, 160);
        EXPECT_EQ(m.estadoFisico, 21);
        EXPECT_EQ(m.peticionAnim.anim, GetIdAnimPeaton(ANP_COLARSE_VENTANA_DESDE_FCHD_T1));
        m.EjecutaPaso();
        ASSERT_EQ(m.estadoPeaton, 161);
        // Passing through lets go of the wall one step before the landing is decided.
        EXPECT_EQ(m.fachada(), nullptr);
        EXPECT_EQ(muro.GetNumBichos(), 0);
        EXPECT_FLOAT_EQ(b.pos[1], 95.0f);
        m.EjecutaPaso();
        EXPECT_EQ(m.estadoPeaton, k.estado);
        if (k.estado == 141) {
            EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
            EXPECT_EQ(m.actividad, 0);
            EXPECT_FLOAT_EQ(b.pos[2], 0.0f);
        } else {
            EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
            EXPECT_EQ(m.actividad, 13);
        }
        // The falling cases are still under way here, so the motor is put back to rest before
        // Cuelga sticks it to the wall again.
        m.SetEstado(141);
        m.actividad = 0;
    }
    ventana.compor = nullptr;
}

// West to east under a wall 200 long at y = 100: firm ground (x 0..50), ground that is not walkable
// below the wall (50..100, in front of it firm ground), water 40 down (100..200); behind the wall a
// roof at 100.
constexpr const char* kSueloSalida = "VERSION 0\n"
                                     "V 0 0\nV 50 0\nV 100 0\nV 200 0\nV 0 80\nV 50 80\nV 100 80\nV 200 80\n"
                                     "V 0 100\nV 50 100\nV 100 100\nV 200 100\n"
                                     "V 0 200\nV 50 200\nV 100 200\nV 200 200\n"
                                     "POLIGONO 0 1 5 4 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 1 2 6 5 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 2 3 7 6 ALTURA -40 SUELO 2 FLAGS TRANSITABLE\n"
                                     "POLIGONO 4 5 9 8 ALTURA 0 FLAGS TRANSITABLE\n"
                                     "POLIGONO 5 6 10 9 ALTURA 0 FLAGS 0\n"
                                     "POLIGONO 6 7 11 10 ALTURA -40 SUELO 2 FLAGS TRANSITABLE\n"
                                     "POLIGONO 8 9 13 12 ALTURA 100 FLAGS TRANSITABLE\n"
                                     "POLIGONO 9 10 14 13 ALTURA 100 FLAGS TRANSITABLE\n"
                                     "POLIGONO 10 11 15 14 ALTURA 100 FLAGS TRANSITABLE\n";

// Ways of leaving a wall, over the floor described above. The wall is reloaded 200 long so that it
// spans the three stretches, and the tests choose one by x: 25 is over firm ground, 75 over ground
// that is not walkable and 150 over water.
class SalirDeFachadas : public FachadasPeaton {
protected:
    void SetUp() override {
        FachadasPeaton::SetUp();
        // This frees the first table, and `suelo` pointed into it. Tests on this fixture must
        // therefore look their floor up in the new table, as Cuelga does, and not use Pon.
        tabla = CargaFuenteSector(kSueloSalida);
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        muro.Libera();
        ASSERT_EQ(muro.Load(Nodo(Fachada(100, "", 200).c_str())), 0);
    }
    // Hangs on the wall at (x, 88, z), over the floor there.
    void Cuelga(float x, float z) {
        // Hangs b directly, with no turn and no steps. y = 88 falls in the row of polygons from 80
        // to 100, under the wall.
        const float en[3] = {x, 88, z};
        b.SetPosicionPoligono(en, tabla->GetSector(0)->FindPoligono(x, 88), muro.GetAnguloDorso());
        m.TomaFachada(&muro);
        // The motor's own step gets the same point and floor as b before the settling, so both
        // agree on where it hangs.
        m.pasoMov.pos[0] = x, m.pasoMov.pos[1] = 88, m.pasoMov.pos[2] = z;
        m.pasoMov.poligono = b.poligono;
        m.AsientaEnFachada();
        ASSERT_EQ(m.actividad, 15);
    }
    int32_t Anim(NombreAnimPeaton n) const { return GetIdAnimPeaton(n); }
};

TEST_F(SalirDeFachadas, SoltarseSobreSueloFirmeCaeYSinSaltoLargoAterrizaAlFinalDelPrimero) {
    struct Caso {
        const char* nombre;
        float z;
        bool enElAire; // still above the floor after the jump-off: FACHADA_SALTAR_T2
    };
    // 12.73 is exactly the drop covered by the first jump. From 40 there is still air below, so
    // the second animation follows; from 10 or 12.73 the floor is reached and the landing is asked
    // straight away.
    const Caso casos[] = {{"alto", 40, true}, {"bajo", 10, false}, {"justo", 12.73f, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Cuelga(25, c.z);
        // The result is 0 where it drops straight down, onto firm ground or into water, and 1 for
        // the jump to nearby floor and for both refusals.
        EXPECT_EQ(m.SalirFachada({}), 0);
        EXPECT_EQ(m.estadoPeaton, 138);
        EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.peticionAnim.anim, Anim(ANP_FACHADA_SALTAR_T1));
        EXPECT_EQ(m.fachada(), nullptr);
        EXPECT_EQ(b.fachada, nullptr);
        EXPECT_EQ(muro.GetNumBichos(), 0);
        m.EjecutaPaso();
        EXPECT_EQ(m.peticionAnim.anim, c.enElAire ? Anim(ANP_FACHADA_SALTAR_T2) : Anim(ANP_FACHADA_SALTAR_T3));
        Pasos(100);
        EXPECT_EQ(m.estadoPeaton, 141);
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.actividad, 0);
        EXPECT_FLOAT_EQ(b.pos[2], 0.0f);
        EXPECT_FLOAT_EQ(b.pos[0], 25.0f);
    }
}

TEST_F(SalirDeFachadas, SobreElAguaSeZambulleYSobreSueloMaloSaltaAlSueloCercano) {
    Cuelga(150, 20);
    EXPECT_EQ(m.SalirFachada({}), 0);
    EXPECT_EQ(m.estadoPeaton, 133);
    // Over the water the change of height, from 20 to -20, happens within the call.
    EXPECT_FLOAT_EQ(b.pos[2], -20.0f);
    EXPECT_EQ(m.fachada(), nullptr);
    EXPECT_EQ(muro.GetNumBichos(), 0);

    m.SetEstado(141);
    Cuelga(75, 40);
    EXPECT_EQ(m.SalirFachada({}), 1);
    EXPECT_EQ(m.estadoPeaton, 136);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    // Straight out from the wall, onto the firm ground in front of it.
    EXPECT_EQ(m.puntoAterrizaje.poligono, tabla->GetSector(0)->FindPoligono(75, 40));
    EXPECT_NEAR(m.puntoAterrizaje.x, 75.0f, 0.5f);
    // The wall's front looks towards -y, so a negative speed there is a jump away from it.
    EXPECT_LT(m.velocidadMov[1], 0.0f);
    EXPECT_EQ(muro.GetNumBichos(), 0);

    // Falling it returns quietly; standing it fails.
    m.SetEstado(141);
    m.actividad = 13;
    EXPECT_EQ(m.SalirFachada({}), 1);
    // The order left running by the jump above is untouched; with activity 0 the same call marks
    // it as failed.
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    m.actividad = 0;
    EXPECT_EQ(m.SalirFachada({}), 1);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

TEST_F(SalirDeFachadas, SinAnimacionSaleArribaEnUnTicYAcabaSobreElTejado) {
    Cuelga(25, 60);
    m.SalirFachadaPorArriba();
    ASSERT_EQ(m.estadoPeaton, 163);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_NEAR(b.pos[2], 104.29f, 1e-3f);
    m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.actividad, 0);
    // 25.18 ahead of the wall, on the roof.
    EXPECT_NEAR(b.pos[1], 88.0f + 25.18f, 1e-3f);
    EXPECT_FLOAT_EQ(b.pos[2], 100.0f);
    EXPECT_EQ(m.fachada(), nullptr);
    EXPECT_EQ(muro.GetNumBichos(), 0);

    // Completed at once, the end routine runs the same way; asked through the motor interface.
    Cuelga(25, 60);
    static_cast<Motor&>(m).SalirFachadaPorArriba({});
    ASSERT_EQ(m.estadoPeaton, 163);
    m.TerminaTransicion();
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_FLOAT_EQ(b.pos[2], 100.0f);

    // Onto a fence only with a fence.
    Cuelga(25, 60);
    ArgsMotor a;
    // b is a soldier, not a fence.
    a.v[0] = reinterpret_cast<intptr_t>(&b);
    m.VallaDesdeFachada(a);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
}

TEST_F(SalirDeFachadas, HeridoEnLaFachadaCaeHastaElSueloYSaleDeSuLista) {
    Cuelga(25, 40);
    m.Muere();
    ASSERT_EQ(m.estadoPeaton, 3);
    EXPECT_EQ(m.actividad, 14);
    EXPECT_EQ(m.estadoFisico, 8);
    EXPECT_EQ(m.peticionAnim.anim, Anim(ANP_FACHADA_CAERSE_HERIDO_T1));
    EXPECT_EQ(m.fachada(), nullptr);
    EXPECT_EQ(muro.GetNumBichos(), 0);
    m.EjecutaPaso();
    EXPECT_EQ(m.peticionAnim.anim, Anim(ANP_FACHADA_CAERSE_HERIDO_T2));
    float antes = b.pos[2];
    int pasos = 0;
    // The bound of 100 stops a fall that does not end, and the check inside makes sure that the
    // height does not rise on the way.
    while (pasos < 100 && m.faseCaidaHerido == 2) {
        m.EjecutaPaso(), pasos++;
        EXPECT_LE(b.pos[2], antes);
        antes = b.pos[2];
    }
    // 40 down at 3, 6, 9 ... a tick: five ticks, the landing asked one tick early.
    EXPECT_EQ(pasos, 5);
    EXPECT_EQ(m.peticionAnim.anim, Anim(ANP_FACHADA_CAERSE_HERIDO_T3));
    EXPECT_FLOAT_EQ(b.pos[2], 0.0f);
    m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 141);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
}

TEST_F(SalirDeFachadas, DesdeLaFachadaSeAgarraAUnCableYQuedaColgadoDeEl) {
    Cable cable;
    ASSERT_EQ(cable.Load(Nodo("[ .ESC PRUEBA .TOKEN C .NODOS ( [ .POS ( 0 80 0 ) .ALTURA 100 ] [ .POS ( 50 80 0 ) "
                              ".ALTURA 100 ] ) ]")),
              0);
    Cuelga(25, 60);
    ArgsMotor a;
    // `a` carries no cable here, and the order fails.
    m.CableDesdeFachada(a);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);

    Cuelga(25, 60);
    // A cable takes only characters with a motor.
    b.motor = &m;
    a.v[0] = reinterpret_cast<intptr_t>(&cable);
    m.CableDesdeFachada(a);
    ASSERT_EQ(m.estadoPeaton, 164);
    EXPECT_EQ(m.peticionAnim.anim, Anim(ANP_SAL_PALO_POR_ARRIBA));
    m.EjecutaPaso();
    EXPECT_EQ(m.estadoPeaton, 108);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoFisico, 22);
    EXPECT_EQ(m.barra, &cable);
    EXPECT_EQ(cable.GetNumBichos(), 1);
    EXPECT_NEAR(b.pos[0], 25.0f, 1e-3f);
    // The cable runs along y = 80 from x = 0 to 50, so b moves 8 away from the wall and keeps its
    // x of 25.
    EXPECT_NEAR(b.pos[1], 80.0f, 1e-3f);
    EXPECT_EQ(m.fachada(), nullptr);
    EXPECT_EQ(muro.GetNumBichos(), 0);
    // The cable is local to the test, so b leaves it before it is destroyed. The motor pointer is
    // cleared because the fixture destroys `m` before `b`.
    cable.QuitaBicho(&b);
    b.motor = nullptr;
}

} // namespace
