// The demo harbour's climbable wall between the step and the platform, climbed up and back down by
// a character with the demo's human animations.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ListasMundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/VolumenesMapa.h"
#include "comun/MundoPrueba.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float kXMuro = 260.0f; // the wall's line between the step and the platform
constexpr float kAlturaEscalon = 40.0f, kAlturaPlataforma = 140.0f;

class MuroPuerto : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        SetGestorRepresentaciones(&gestor);
        tabla = CargaFuenteSector(FuentePuerto());
        ASSERT_TRUE(tabla);
        escalon = tabla->GetSector(0)->GetPoligono(kEscalon);
        plataforma = tabla->GetSector(0)->GetPoligono(kPlataforma);
        gestores.listaB = std::make_unique<ListaMundoB>();
        gestores.listaC = std::make_unique<ListaMundoC>();
        ASSERT_EQ(gestores.listaB->Init(), 0);
        ASSERT_EQ(gestores.listaC->Init(), 0);
        mundo.gestoresMapa = &gestores;
        mundo.gestorEscenarios = &escenarios;
        mundo.tablaSectores = tabla.get();
        mundo.cargado = 1;
        mundo.nombresEscenarios = {"EXTERIOR"};
        anterior = g_Mundo;
        g_Mundo = &mundo;
        OlvidaLimitesInventario();
        ASSERT_EQ(animador.Init("COMANDO", nullptr, 0, 1), 0);
        ASSERT_EQ(animador.LoadRepresentacion("HUMANO.ANI"), 0);
        b.animador = &animador;
        b.tipo = TPB_SOLDADO;
        RegistraBichos(mundo, {&b});
        montado = true;
    }
    void TearDown() override {
        if (montado) {
            VaciaBichos(mundo);
            b.animador = nullptr;
            animador.Libera();
            g_Mundo = anterior;
            mundo.cargado = 0;
            mundo.tablaSectores = nullptr;
            mundo.gestoresMapa = nullptr;
            mundo.gestorEscenarios = nullptr;
        }
        // The character is never loaded: its release would not free the selection zone its steps
        // gave it.
        RegistroVolumenes::Destruye(b.zonaSeleccion);
        b.zonaSeleccion = nullptr;
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    // The polygon's edge along the wall.
    static AristaPoligono* AristaMuro(PoligonoSuelo* p) {
        for (int32_t k = 0; k < p->numAristas; k++) {
            AristaPoligono& e = p->aristas[k];
            if (e.v0->x == kXMuro && e.v1->x == kXMuro) return &e;
        }
        return nullptr;
    }
    void Prepara(float x, float y, float z, PoligonoSuelo* p, double grados) {
        const float en[3] = {x, y, z};
        b.SetPosicionPoligono(en, p, GradosAAnguloMotor(grados));
        ASSERT_EQ(m.SetBicho(&b), 0);
        ASSERT_EQ(m.peticionAnim.Init(&b), 0);
        m.cargado = 1;
        m.velAngularMax = GradosAAnguloMotor(15.0);
        m.actividad = 0;
        m.postura = 2;
        m.Activa();
        m.SetEstado(141);
        m.estado = Motor::ESTADO_HECHO;
    }
    // Steps until the order ends; false when it runs past n steps.
    bool HastaFin(int n) {
        for (int i = 0; i < n; i++) {
            if (m.estado != Motor::ESTADO_EN_CURSO) return true;
            m.EjecutaPaso();
        }
        return m.estado != Motor::ESTADO_EN_CURSO;
    }

    std::unique_ptr<TablaSectores> tabla;
    PoligonoSuelo* escalon = nullptr;
    PoligonoSuelo* plataforma = nullptr;
    GestoresMapa gestores;
    GestorEscenarios escenarios;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Animador animador;
    Bicho b{"COMANDO"};
    MotorPeaton m;
    bool montado = false;
};

} // namespace

TEST_F(MuroPuerto, ElMuroDelEscalonEsTrepableDesdeAmbosLados) {
    AristaPoligono* abajo = AristaMuro(escalon);
    AristaPoligono* arriba = AristaMuro(plataforma);
    ASSERT_TRUE(abajo && arriba);
    EXPECT_TRUE(abajo->flags & 0x1);
    EXPECT_TRUE(arriba->flags & 0x1);
    EXPECT_EQ(abajo->gemela, arriba);
    // From above, the climb takes the step's side of the wall.
    EXPECT_TRUE(arriba->flags & AristaPoligono::kOtroLadoMasBajo);
    EXPECT_FALSE(abajo->flags & AristaPoligono::kOtroLadoMasBajo);
    // Only that wall is marked.
    for (PoligonoSuelo* p : {escalon, plataforma})
        for (int32_t k = 0; k < p->numAristas; k++)
            if (&p->aristas[k] != abajo && &p->aristas[k] != arriba) {
                EXPECT_FALSE(p->aristas[k].flags & 0x1);
            }
}

TEST_F(MuroPuerto, LasSalidasPorArribaLlevanSuAltura) {
    const struct {
        NombreAnimPeaton anim;
        float altura;
    } casos[] = {{ANP_SAL_ESCALA_POR_ARRIBA, 50.0f},
                 {ANP_SAL_MURO_POR_ARRIBA, 50.0f},
                 {ANP_SAL_MURO_POR_VALLA, 67.82f},
                 {ANP_SUBIR_MURO, 0.0f}};
    for (const auto& k : casos) {
        SCOPED_TRACE(int(k.anim));
        const int32_t id = GetIdAnimPeaton(k.anim);
        ASSERT_TRUE(b.HasAnimacion(id));
        float p[3] = {7, 7, 7};
        b.GetPuntoAnimacion(id, p);
        EXPECT_FLOAT_EQ(p[2], k.altura);
    }
    // The human has the whole wall set and the climbing set.
    for (NombreAnimPeaton a :
         {ANP_INC_MURO_DESDE_ABAJO, ANP_INC_MURO_DESDE_ARRIBA, ANP_SAL_MURO_POR_ABAJO, ANP_BAJAR_MURO, ANP_SUBIR_ESCALA,
          ANP_BAJAR_ESCALA, ANP_INC_ESCALA_POR_VALLA, ANP_ESCALA_CAERSE_HERIDO_T1, ANP_ESCALA_CAERSE_HERIDO_T2,
          ANP_ESCALA_CAERSE_HERIDO_T3, ANP_ESCALA_MUERTO_QUIETO, ANP_FACHADA_PEGARSE_POR_ARRIBA})
        EXPECT_TRUE(b.HasAnimacion(GetIdAnimPeaton(a))) << int(a);
    EXPECT_GT(b.GetFramesAnimacion(GetIdAnimPeaton(ANP_FACHADA_PEGARSE_POR_ARRIBA)), 7);
}

TEST_F(MuroPuerto, SubeDelEscalonALaPlataformaYVuelveABajar) {
    AristaPoligono* abajo = AristaMuro(escalon);
    AristaPoligono* arriba = AristaMuro(plataforma);
    ASSERT_TRUE(abajo && arriba);

    // Up: facing the wall from the step, the character mounts at once from below.
    ASSERT_NO_FATAL_FAILURE(Prepara(230, 100, kAlturaEscalon, escalon, 0.0));
    m.CogerMuro(abajo);
    ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.estadoPeaton, 59);
    EXPECT_EQ(m.estadoFisico, 31);
    EXPECT_FLOAT_EQ(b.pos[0], kXMuro - 12);
    EXPECT_EQ(m.GetEscala(), nullptr);
    int pasos = 0;
    while (m.estadoPeaton == 59 && pasos++ < 40) m.EjecutaPaso();
    ASSERT_EQ(m.estadoPeaton, 50);
    EXPECT_EQ(m.actividad, 3);
    EXPECT_EQ(m.estadoFisico, 30);
    float maxima = b.pos[2];
    while (m.estadoPeaton == 50 && pasos++ < 200) {
        const float antes = b.pos[2];
        m.EjecutaPaso();
        EXPECT_FLOAT_EQ(b.pos[2] - antes, 2.0f);
        maxima = b.pos[2];
    }
    // The climb ends 50 below the top, where the exit over it takes over.
    ASSERT_EQ(m.estadoPeaton, 53);
    EXPECT_NEAR(maxima, kAlturaPlataforma - 50, 2.0f);
    ASSERT_TRUE(HastaFin(100));
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_EQ(m.estadoFisico, 1);
    EXPECT_EQ(b.poligono, plataforma);
    EXPECT_FLOAT_EQ(b.pos[0], kXMuro + 22);
    EXPECT_FLOAT_EQ(b.pos[1], 100);
    EXPECT_FLOAT_EQ(b.pos[2], kAlturaPlataforma);

    // Down: the wall is faced from the step, so with its back to it the character takes it from above.
    ASSERT_NO_FATAL_FAILURE(Prepara(b.pos[0], b.pos[1], b.pos[2], plataforma, 0.0));
    m.CogerMuro(arriba);
    ASSERT_EQ(m.estado, Motor::ESTADO_EN_CURSO);
    EXPECT_EQ(m.estadoPeaton, 56);
    EXPECT_EQ(b.poligono, escalon);
    EXPECT_FLOAT_EQ(b.pos[0], kXMuro - 12);
    pasos = 0;
    while (m.estadoPeaton == 56 && pasos++ < 40) m.EjecutaPaso();
    ASSERT_EQ(m.estadoPeaton, 50);
    EXPECT_EQ(m.estadoFisico, 30);
    while (m.estadoPeaton == 50 && pasos++ < 200) m.EjecutaPaso();
    ASSERT_EQ(m.estadoPeaton, 61);
    EXPECT_FLOAT_EQ(b.pos[2], kAlturaEscalon);
    ASSERT_TRUE(HastaFin(100));
    EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
    EXPECT_EQ(m.actividad, 0);
    EXPECT_EQ(m.estadoFisico, 1);
    EXPECT_EQ(b.poligono, escalon);
    EXPECT_FLOAT_EQ(b.pos[0], kXMuro - 12);
    EXPECT_FLOAT_EQ(b.pos[2], kAlturaEscalon);
}

namespace {

// A low floor, a wall whose top (x 100..110, height 80) has no floor, and a floor of 40 beyond it;
// without a floor beyond, the top leads nowhere.
std::string FuenteValla(bool sueloDetras) {
    return std::string("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\nV 110 0\nV 110 100\nV 200 0\nV 200 100\n"
                       "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE ARISTA 1 2 1\n"
                       "POLIGONO 1 4 5 2 ALTURA 80 ARISTA 1 2 1\n"
                       "POLIGONO 4 6 7 5 ALTURA 40") +
           (sueloDetras ? " FLAGS TRANSITABLE\n" : "\n");
}

} // namespace

TEST_F(MuroPuerto, UnMuroSinSueloArribaSeSaltaAlSueloDeDetras) {
    for (bool sueloDetras : {true, false}) {
        SCOPED_TRACE(sueloDetras);
        auto valla = CargaFuenteSector(FuenteValla(sueloDetras));
        ASSERT_TRUE(valla);
        mundo.tablaSectores = valla.get();
        PoligonoSuelo* suelo = valla->GetSector(0)->GetPoligono(0);
        PoligonoSuelo* detras = valla->GetSector(0)->GetPoligono(2);
        AristaPoligono* muro = nullptr;
        for (int32_t k = 0; k < suelo->numAristas; k++)
            if (suelo->aristas[k].v0->x == 100 && suelo->aristas[k].v1->x == 100) muro = &suelo->aristas[k];
        ASSERT_TRUE(muro && muro->gemela);
        ASSERT_NO_FATAL_FAILURE(Prepara(80, 50, 0, suelo, 0.0));
        m.CogerMuro(muro);
        if (!sueloDetras) {
            // Nowhere to land: the order fails where the character stands.
            EXPECT_EQ(m.estado, Motor::ESTADO_FALLIDO);
            EXPECT_FLOAT_EQ(b.pos[0], 80);
            EXPECT_EQ(m.actividad, 0);
            continue;
        }
        ASSERT_EQ(m.estadoPeaton, 59);
        EXPECT_TRUE(m.topeSinSuelo);
        int pasos = 0;
        while (m.estadoPeaton != 55 && m.estado == Motor::ESTADO_EN_CURSO && pasos++ < 200) m.EjecutaPaso();
        ASSERT_EQ(m.estadoPeaton, 55);
        // The climb stops where the exit's 67.82 reaches the wall's top.
        EXPECT_NEAR(b.pos[2], 80 - 67.82f, 1e-3);
        EXPECT_EQ(m.actividad, 0);
        float antes = b.pos[2];
        while (m.estadoPeaton == 55 && b.poligono == suelo && pasos++ < 300) {
            m.EjecutaPaso();
            if (b.poligono != suelo) break;
            EXPECT_GT(b.pos[2], antes);
            EXPECT_LE(b.pos[2], 80 + 1e-3);
            antes = b.pos[2];
        }
        // Over the top: down on the floor beyond, 12 units past the wall's far side.
        EXPECT_EQ(b.poligono, detras);
        EXPECT_FLOAT_EQ(b.pos[0], 122);
        EXPECT_FLOAT_EQ(b.pos[1], 50);
        EXPECT_FLOAT_EQ(b.pos[2], 40);
        ASSERT_TRUE(HastaFin(100));
        EXPECT_EQ(m.estado, Motor::ESTADO_HECHO);
        EXPECT_EQ(m.estadoPeaton, 141);
        EXPECT_EQ(m.estadoFisico, 1);
        EXPECT_EQ(b.poligono, detras);
        EXPECT_TRUE(m.listo);
    }
    mundo.tablaSectores = tabla.get();
}
