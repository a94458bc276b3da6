// Getting onto a facade from the ground: the turn toward the wall, the sticking with and without
// its animation, settling on the wall and the refusals.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/VolumenesMapa.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A floor (x 0..100, y 0..100, height 0) with a wall along its far side y = 100; the wall's front
// looks toward -y, so a character facing it has heading 90.
constexpr const char* kSuelo = "VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                               "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n";

// The wall is 200 high; `resto` adds entries (elements, the small flag).
std::string Fachada(float y, const std::string& resto = "") {
    const std::string ys = std::to_string(y);
    return "[ .ID 1 .ESC PRUEBA .LADOIZQ [ .ALTURAREAL 200 ] .LADODER [ .ALTURAREAL 200 ] .BASE [ .BASEIZQ ( 0 " + ys +
           " 0 ) .BASEDER ( 100 " + ys + " 0 ) ] .RECTANGULOS ( ) " + resto + " ]";
}

class FachadasPeaton : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tabla = CargaFuenteSector(kSuelo);
        ASSERT_TRUE(tabla);
        suelo = tabla->GetSector(0)->GetPoligono(0);
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"PRUEBA"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(muro.Load(Nodo(Fachada(100).c_str())), 0);
        ASSERT_EQ(lejos.Load(Nodo(Fachada(300).c_str())), 0);
        b.tipo = TPB_SOLDADO;
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        m.cargado = 1;
        m.velAngularMax = GradosAAnguloMotor(15.0);
        m.actividad = 0;
        m.postura = 2;
        m.SetEstado(141);
        m.estado = Motor::ESTADO_HECHO;
    }
    void TearDown() override {
        muro.QuitaBicho(&b);
        muro.Libera();
        lejos.Libera();
        RegistroVolumenes::Destruye(b.zonaSeleccion);
        b.zonaSeleccion = nullptr;
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    void Pon(float x, float y, double grados) {
        const float en[3] = {x, y, 0};
        b.SetPosicionPoligono(en, suelo, GradosAAnguloMotor(grados));
    }
    // Steps while the order runs, at most n; the steps taken.
    int Pasos(int n) {
        int i = 0;
        for (; i < n && m.estado == Motor::ESTADO_EN_CURSO; i++) m.EjecutaPaso();
        return i;
    }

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
    const Caso casos[] = {
        {"encarado", 90.0, false, 1, 21.32f},
        {"a 0.5 grados", 90.5, false, 1, 21.32f},
        {"de lado", 0.0, false, 6, 21.32f},
        {"sin animacion", 90.0, true, 1, 0.0f},
        {"sin animacion girando", 45.0, true, 3, 0.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        m.SetEstado(141);
        m.estado = Motor::ESTADO_HECHO;
        m.ResetFachada();
        muro.QuitaBicho(&b);
        b.fachada = nullptr;
        Pon(30, 50, c.rumbo);
        ArgsMotor a;
        a.v[0] = reinterpret_cast<intptr_t>(&muro);
        c.sinAnim ? m.PegarseFachadaB(a) : m.PegarseFachada(a);
        EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
        EXPECT_EQ(m.estadoPeaton, c.sinAnim ? 157 : 156);
        // Placed at once on the floor 12 in front of the wall, straight across from where it stood.
        EXPECT_FLOAT_EQ(b.pos[0], 30.0f);
        EXPECT_FLOAT_EQ(b.pos[1], 88.0f);
        int pasos = 0;
        while (pasos < 20 && (m.estadoPeaton == 156 || m.estadoPeaton == 157)) m.EjecutaPaso(), pasos++;
        EXPECT_EQ(pasos, c.turnoEncarado);
        if (c.sinAnim) {
            // Settled in the same tick as the turn ended.
            EXPECT_EQ(m.estadoPeaton, 149);
        } else {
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
        EXPECT_NEAR(m.direccionBase[0], 1.0f, 1e-6f);
    }
}

TEST_F(FachadasPeaton, UnaTransicionTerminadaDeGolpeSeAsientaEnLaFachada) {
    Pon(30, 50, 90.0);
    m.PegarseFachada(&muro, false);
    m.EjecutaPaso();
    ASSERT_EQ(m.estadoPeaton, 153);
    m.TerminaTransicion();
    EXPECT_EQ(m.estadoPeaton, 149);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_NEAR(b.pos[2], 21.32f, 1e-3f);
}

TEST_F(FachadasPeaton, PararEnLaFachadaQuedaEnReposoSobreElla) {
    Pon(30, 50, 90.0);
    m.PegarseFachada(&muro, false);
    m.EjecutaPaso();
    m.TerminaTransicion();
    ASSERT_EQ(m.actividad, 15);
    m.SetEstado(150);
    m.estado = Motor::ESTADO_EN_CURSO;
    m.velocidad = 3.0f;
    m.velVertical = 1.0f;
    m.peticionAnim.SetAvance(5);
    m.Stop();
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 0);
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
    EXPECT_EQ(m.estadoPeaton, 141);

    b.poligono = nullptr;
    m.PegarseFachada(&muro, true);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.estadoPeaton, 141);

    // A wall whose front lies beyond the floor.
    Pon(30, 50, 90.0);
    m.PegarseFachada(&lejos, false);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
    EXPECT_FLOAT_EQ(b.pos[1], 50.0f);
    EXPECT_EQ(lejos.GetNumBichos(), 0);
}

TEST_F(FachadasPeaton, DesdeArribaBajaAlElementoYEnUnaPequeniaAcabaEnSuMarca) {
    // Without elements there is nowhere to get on from above.
    Pon(30, 50, 90.0);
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
        EXPECT_FLOAT_EQ(m.puntoDestino[2], 146.0f);
        m.EjecutaPaso();
        ASSERT_EQ(m.estadoPeaton, 155);
        EXPECT_EQ(m.fachada(), &arriba);
        m.framesAnim = 12;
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
    ventana.compor = c.get();
    c->SetFachada(&muro);
    mundo.fachadas.push_back(&muro);

    // Not a window: refused.
    Pon(30, 50, 0.0);
    m.VentanaAFachada(&b);
    EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);

    m.SetEstado(141);
    m.actividad = 0;
    m.VentanaAFachada(&ventana);
    ASSERT_EQ(m.estadoPeaton, 165);
    EXPECT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.estadoFisico, 21);
    // At the window, turned away from it.
    EXPECT_FLOAT_EQ(b.pos[1], 96.0f);
    EXPECT_LE(DifAngulo(b.angulo, GradosAAnguloMotor(90.0)), kUnGrado);
    // Asked again while climbing out, nothing changes.
    m.VentanaAFachada(&ventana);
    EXPECT_EQ(m.estadoPeaton, 165);
    Pasos(100);
    EXPECT_EQ(m.estadoPeaton, 149);
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.fachada(), &muro);
    EXPECT_FLOAT_EQ(b.pos[1], 88.0f);
    // The heading is the base's (along +x) turned a quarter: facing the wall.
    EXPECT_LE(DifAngulo(b.angulo, muro.GetAnguloDorso()), kUnGrado);

    mundo.fachadas.clear();
    c->QuitaBicho();
    ventana.compor = nullptr;
}

} // namespace
