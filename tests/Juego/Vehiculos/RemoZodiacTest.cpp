// The inflatable boat's rower: the demo's rowing sequences give the paddle's marks and place, and
// each stroke of the rower's animation makes one splash noise at the paddle, forward and back.
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/DemoModelos.h"
#include "Juego/Animacion/GraficosAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Vehiculos/GestorAnimVehiculo.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"
#include "Juego/Vehiculos/TipoVehiculo.h"
#include "utils/DocumentoMsb.h"
#include "EngineGrafico/GEEscena.h"

#include <cmath>
#include <memory>
#include <set>

namespace {

// A motor that answers the velocity the test sets.
class MotorRemoZodiac : public Motor {
public:
    float GetVelocidad() override { return std::hypot(velocidad[0], velocidad[1]); }
    const float* GetVectorVelocidad() override { return velocidad; }
    float velocidad[3] = {};
};

constexpr int32_t kChapoteoRemo =
    int32_t((uint32_t('C') << 24) | (uint32_t('H') << 16) | (uint32_t('P') << 8) | uint32_t('1'));

// A boat on deep water at (500, 500) heading east with its rower seated at the driving place.
class RemoZodiac : public DemoModelos {
protected:
    void SetUp() override {
        DemoModelos::SetUp();
        SetGestorRepresentaciones(&gestor);
        escenarios.escenarios = std::make_unique<Escenario[]>(1);
        escenarios.numEscenarios = 1;
        escenarios.escenarios[0].escena = std::make_unique<GEEscena>();
        ASSERT_EQ(escenarios.escenarios[0].escena->CreaVacia(1, 1), 0);
        escenarios.escenarios[0].tipo = Escenario::TIPO_3D;
        sectores = CargaFuenteSector("V 0 0\nV 1000 0\nV 1000 1000\nV 0 1000\n"
                                     "POLIGONO 0 1 2 3 ALTURA 0 SUELO 2 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(sectores);
        mundo.gestorEscenarios = &escenarios;
        mundo.tablaSectores = sectores.get();
        ruidos.Init();
        mundo.gestorRuidos = &ruidos;
        g_Mundo = &mundo;
        agua = sectores->GetSector(0)->GetPoligono(0);
        for (Bicho* b : {&bote, &remero}) b->pos[0] = 500, b->pos[1] = 500, b->poligono = agua;
        ASSERT_EQ(animRemero.InitAnim(0, "HUMANO.ANI", 2.0f, 10.0f, 1), 0);
        remero.animador = &animRemero;
        bote.animador = &animBote;
        bote.motor = &motor;
        bote.habitaculo = &hab;
        hab.cargado = 1;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        hab.animDelante = FindIdAnimacion("REMAR_ZODIAK");
        hab.animAtras = FindIdAnimacion("REMAR_ATRAS_ZODIAK");
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &remero, o->numPlaza = 0, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = hab.plazas[0].conduciendo = 1;
        hab.plazas[0].ocupante = o.get();
        hab.ocupantes.push_back(std::move(o));
        DocumentoMsb* d = parser.ParseTexto("[ .TIPO ZODIAC .MODO LIBRE ]", nullptr);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(g.Init(d->GetRaiz()), 0);
        parser.FreeDocumento(d);
        g.SetBicho(&bote, &estados);
        ASSERT_EQ(g.vehiculo, &bote);
    }
    void TearDown() override {
        for (auto& p : hab.plazas) p.ocupante = nullptr;
        hab.ocupantes.clear();
        bote.animador = remero.animador = nullptr;
        bote.motor = nullptr;
        bote.habitaculo = nullptr;
        animRemero.Libera();
        g_Mundo = nullptr;
        mundo.gestorRuidos = nullptr;
        mundo.gestorEscenarios = nullptr;
        mundo.tablaSectores = nullptr;
        SetGestorRepresentaciones(nullptr);
        DemoModelos::TearDown();
    }
    // Ticks of the rower's animation and the boat's manager; the splash noises the rower made,
    // each checked at the paddle when the list takes it in.
    int Rema(int ticks) {
        int n = 0;
        for (int t = 0; t < ticks; t++) {
            animRemero.AvanzaAnimacion(1.0f);
            const int32_t frame = int32_t(animRemero.GetTiempo());
            g.Update();
            ruidos.Update();
            for (int32_t k = 0; k < ruidos.GetNumRuidos(); k++) {
                const Ruido* r = ruidos.GetRuido(k);
                if (r->fuente != &remero || r->clave != kChapoteoRemo || !oidos.insert(r->id).second) continue;
                n++;
                // 20 to the rower's left (north, heading east) and 10 down.
                EXPECT_NEAR(r->x, 500, 1e-3);
                EXPECT_NEAR(r->y, 520, 1e-3);
                EXPECT_NEAR(r->z, -10, 1e-3);
                EXPECT_EQ(frame, 6) << "at the sound's mark";
            }
        }
        return n;
    }

    GestorEscenarios escenarios;
    std::unique_ptr<TablaSectores> sectores;
    Mundo mundo;
    GestorRuidos ruidos;
    PoligonoSuelo* agua = nullptr;
    Bicho bote{"BOTE1"};
    Bicho remero{"COMANDO"};
    Animador animRemero, animBote;
    MotorRemoZodiac motor;
    Habitaculo hab;
    GestorEstadosVehiculo estados;
    GestorAnimVehiculo g;
    std::set<int32_t> oidos;
};

} // namespace

TEST_F(RemoZodiac, LasSecuenciasDeRemarDanMarcasYPala) {
    ASSERT_GE(hab.animDelante, 0);
    ASSERT_GE(hab.animAtras, 0);
    g.PreparaRemo(false);
    EXPECT_EQ(g.frameSonidoRemo[0], -1) << "a passenger's boarding prepares nothing";
    g.PreparaRemo(true);
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.frameSonidoRemo[i], 6);
        EXPECT_EQ(g.frameChapuzonRemo[i], 4);
        EXPECT_NEAR(double(g.anguloRemo[i]), 1073741824.0, 2.0) << "a quarter turn: to the left";
        EXPECT_NEAR(g.distanciaRemo[i], 20, 1e-4);
        EXPECT_NEAR(g.alturaRemo[i], -10, 1e-4);
    }
}

TEST_F(RemoZodiac, CadaPaladaSuenaUnaVezEnSuMarca) {
    g.PreparaRemo(true);
    const int32_t frames = animRemero.GetNumFrames(hab.animDelante);
    ASSERT_GT(frames, 6);
    // Still on the water: no strokes.
    ASSERT_EQ(animRemero.PlayAnimacionDirecta(hab.animDelante, 0.0f, true), 0);
    EXPECT_EQ(Rema(2 * frames), 0);
    // Forward: one stroke a loop of the animation.
    motor.velocidad[0] = 2;
    EXPECT_EQ(Rema(3 * frames), 3);
    // Backing with the reverse animation.
    motor.velocidad[0] = -2;
    ASSERT_EQ(animRemero.PlayAnimacionDirecta(hab.animAtras, 0.0f, true), 0);
    EXPECT_EQ(Rema(2 * frames), 2);
    // Without its rower's animation set up the boat rows silently.
    g.Reset();
    EXPECT_EQ(Rema(2 * frames), 0);
}
