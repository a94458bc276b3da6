// The boat animation managers: shot kicks by distance and the degenerate curve keys, rocking and
// its run-out, the burst's sweep and bullet interval, the sinking sequence and the saved form.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/GestorAnimBarco.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class MotorEstadoBarco : public Motor {
public:
    int32_t GetEstado() override { return estadoMotor; }
    void Desactivar() override { desactivado = true; }
    int32_t estadoMotor = 0;
    bool desactivado = false;
};

uint32_t GradosBarco(double g) { return uint32_t(int64_t(g * 4294967296.0 / 360.0)); }

const char* const kRetrocesoBarco = ".T_ETAPA0_DISPARO 4 .T_ETAPA1_DISPARO 10 .T_ETAPA2_DISPARO 20 "
                                    ".MAX_ANG_LONG_DISPARO 6 .MAX_ANG_TRAN_DISPARO 4 .TANTO_X_UNO_MAX_LONG 0.9 "
                                    ".TANTO_X_UNO_MAX_TRAN 0.9 .T_ETAPA2_AMP_INI_LONG 2 .T_ETAPA2_AMP_INI_TRAN 2 "
                                    ".T_2_ANG 0.5 .VEHICULO_LARGURA_DETRAS 50 .VEHICULO_LARGURA_DELANTE 50 "
                                    ".VEHICULO_ANCHURA_IZ 20 .VEHICULO_ANCHURA_DER 20";

class AnimBarco : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorSndFis = &snd;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        barco.motor = &motor;
        barco.datosTipo = &datos;
    }
    void TearDown() override {
        barco.motor = nullptr;
        barco.datosTipo = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
        EntornoSndFis::TearDown();
    }
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        documentos.push_back(doc);
        return doc->GetRaiz();
    }
    void Carga(GestorAnimBarco& g, const std::string& texto) {
        ASSERT_EQ(g.Init(Nodo(texto)), 0);
        g.barco = &barco;
        g.SetTorreta(&torreta);
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho barco{"PATRULLERA1"};
    MotorEstadoBarco motor;
    DatosEspecificos datos;
    ControlGiro torreta;
};

std::unique_ptr<StreamGrabacionLectura> LeeBloqueBarco(const std::vector<uint8_t>& datos) {
    StreamGrabacionEscritura w(64, 64);
    w.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    w.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    auto r = std::make_unique<StreamGrabacionLectura>();
    r->LoadBloque(&f);
    return r;
}

} // namespace

TEST_F(AnimBarco, InitLeeClavesYModo) {
    GestorAnimBarco g;
    // Without MODO a fresh manager runs free; RAILES sets rails, an unknown value keeps it.
    ASSERT_EQ(g.Init(Nodo(".SEC_EXPLOTANDO \"\" .VEL_MAMBOLEO_ALFA 90 .RAFAGA_AMETRALLADORA_VEL_GIRO 180")), 0);
    EXPECT_EQ(g.cargado, 1);
    EXPECT_EQ(g.modo, GestorAnimBarco::MODO_LIBRE);
    EXPECT_EQ(g.secExplotando, -1);
    EXPECT_EQ(g.velBamboleo[0], 0x40000000u);
    EXPECT_EQ(g.velGiroRafaga, 0x80000000u);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(g.subiendo[k], 1);
        EXPECT_EQ(g.acabaNegativa[k], 1);
    }
    ASSERT_EQ(g.Init(Nodo(".MODO RAILES")), 0);
    EXPECT_EQ(g.modo, GestorAnimBarco::MODO_RAILES);
    ASSERT_EQ(g.Init(Nodo(".MODO ANDANDO")), 0);
    EXPECT_EQ(g.modo, GestorAnimBarco::MODO_RAILES);
    EXPECT_FALSE(GestorAnimBarcoB().IsBarcaza() == GestorAnimBarco().IsBarcaza());
}

TEST_F(AnimBarco, RetrocesoSegunDistancia) {
    struct Caso {
        float distancia;
        float atenuacion;
    } casos[] = {{50, 1.0f}, {100, 1.0f}, {200, 0.5f}, {300, 0.0f}, {450, 0.0f}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.distancia);
        GestorAnimBarco g;
        Carga(g, kRetrocesoBarco);
        // A shot ahead of the bow pushes the bow up: the pitch direction is +attenuation.
        const float p[3] = {c.distancia, 0, 0};
        g.Retroceso(p);
        EXPECT_NEAR(g.dirRetroceso[0], c.atenuacion, 1e-5);
        EXPECT_NEAR(g.dirRetroceso[1], 0.0f, 1e-5);
        // Even a kick of no strength runs its stages, 2 ticks of the counter a tick while rising.
        int ticks = 0;
        float maximo = 0;
        while (g.retrocediendo && ticks < 100) {
            EXPECT_FALSE(g.IsEnReposo());
            g.Update();
            maximo = std::fmax(maximo, std::fabs(g.cabeceoRetroceso));
            ticks++;
        }
        EXPECT_EQ(ticks, 2 + 16 + 1);
        EXPECT_TRUE(g.IsEnReposo());
        EXPECT_EQ(maximo > 0.0f, c.atenuacion > 0.0f);
    }
    // The rise reaches the share of the peak at the end of its stage.
    GestorAnimBarco g;
    Carga(g, kRetrocesoBarco);
    const float p[3] = {10, 0, 0};
    g.Retroceso(p);
    EXPECT_NEAR(g.CurvaRetroceso(0, 3), 6 * (1 - std::pow(10.0, -0.75)), 1e-4);
    // The fall starts at that share and ends at 0.
    EXPECT_NEAR(g.CurvaRetroceso(0, 4), 6 * 0.9, 1e-4);
    EXPECT_NEAR(g.CurvaRetroceso(0, 10), 0.0f, 1e-5);
}

// Keys that would divide by zero give a flat, finite kick.
TEST_F(AnimBarco, ClavesDegeneradasNoDanRetroceso) {
    const char* const casos[] = {
        ".T_ETAPA0_DISPARO 0 .T_ETAPA1_DISPARO 0 .T_ETAPA2_DISPARO 0 .MAX_ANG_LONG_DISPARO 5",
        ".T_ETAPA0_DISPARO 5 .T_ETAPA1_DISPARO 5 .T_ETAPA2_DISPARO 5 .MAX_ANG_LONG_DISPARO 5",
        ".T_ETAPA0_DISPARO 4 .T_ETAPA1_DISPARO 8 .T_ETAPA2_DISPARO 8 .TANTO_X_UNO_MAX_LONG 1 "
        ".TANTO_X_UNO_MAX_TRAN 1 .MAX_ANG_LONG_DISPARO 5 .MAX_ANG_TRAN_DISPARO 5",
    };
    for (const char* texto : casos) {
        SCOPED_TRACE(texto);
        GestorAnimBarco g;
        Carga(g, texto);
        const float p[3] = {10, 10, 0};
        g.Retroceso(p);
        for (int i = 0; i < 12; i++) {
            g.Update();
            EXPECT_TRUE(std::isfinite(g.cabeceoRetroceso) && std::isfinite(g.balanceoRetroceso));
            EXPECT_EQ(g.cabeceoRetroceso, 0.0f);
            EXPECT_TRUE(std::isfinite(g.alturaRetroceso));
        }
        EXPECT_EQ(g.retrocediendo, 0);
    }
    // A lever of no length rocks nothing on the barge.
    GestorAnimBarcoB b;
    Carga(b, ".ALTURA_MAXIMA_BAMBOLEO_ALFA 3 .ALTURA_MAXIMA_BAMBOLEO_BETA 3 .VEL_MAMBOLEO_ALFA 10 "
             ".VEL_MAMBOLEO_BETA 10");
    b.Reinicia();
    for (int i = 0; i < 5; i++) b.Update();
    EXPECT_EQ(b.bamboleo[0], 0.0f);
    EXPECT_EQ(b.bamboleo[1], 0.0f);
}

TEST_F(AnimBarco, BamboleoAcabaEnSuMediaVueltaOEnLaVuelta) {
    GestorAnimBarco g;
    Carga(g, ".VEL_MAMBOLEO_ALFA 10 .VEL_MAMBOLEO_BETA 10 .VEL_MAMBOLEO_VERTICAL 10");
    g.Reinicia();
    EXPECT_FALSE(g.IsEnReposo());
    // Alpha in the first half ends past 180; beta exactly at 180 runs on past 360; vertical at 0
    // takes one step.
    g.fase[0] = GradosBarco(100), g.fase[1] = 0x80000000u, g.fase[2] = 0;
    g.ParaBamboleo();
    EXPECT_EQ(g.acabaNegativa[0], 1);
    EXPECT_EQ(g.acabaNegativa[1], 0);
    EXPECT_EQ(g.acabaNegativa[2], 0);
    // Beta ends once its steps add up to half a turn.
    const uint32_t v = g.velBamboleo[1];
    const int esperados = int((0x80000000u + v - 1) / v);
    int ticks = 0;
    while (g.modoBamboleo == 2 && ticks < 100) {
        // Running out counts as rest.
        EXPECT_TRUE(g.IsEnReposo());
        g.Update();
        ticks++;
        if (ticks == 1) {
            EXPECT_EQ(g.acabada[2], 1);
        }
    }
    EXPECT_EQ(ticks, esperados);
    EXPECT_EQ(g.modoBamboleo, 0);
    EXPECT_LT(int32_t(g.fase[0]), 0);
    EXPECT_GE(int32_t(g.fase[1]), 0);
    EXPECT_EQ(g.fase[2], GradosBarco(10));
    // A second run-out lets each phase run on to its own end as well.
    g.Reinicia();
    g.Update();
    g.ParaBamboleo();
    for (int i = 0; i < 40 && g.modoBamboleo; i++) g.Update();
    EXPECT_EQ(g.modoBamboleo, 0);
    for (int k = 0; k < 3; k++) EXPECT_EQ(g.acabada[k], 1);
}

TEST_F(AnimBarco, RafagaBarreElArcoConIntervaloSegunDistancia) {
    struct Caso {
        float distancia;
        int32_t intervalo;
    } casos[] = {{266, 4}, {133, 8}, {532, 2}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.distancia);
        GestorAnimBarco g;
        Carga(g, ".RAFAGA_AMETRALLADORA_LONG_ARCO_DISPARO 60 .RAFAGA_AMETRALLADORA_VEL_GIRO 2 "
                 ".RAFAGA_AMETRALLADORA_NUM_TICKS_ENTRE_BALAS 4");
        const float p[3] = {c.distancia, 0, 0};
        g.Rafaga(p, nullptr);
        EXPECT_EQ(g.etapaRafaga, 1);
        EXPECT_FALSE(g.IsEnReposo());
        g.Update();
        EXPECT_EQ(g.etapaRafaga, 2);
        EXPECT_EQ(g.intervaloBalas, c.intervalo);
        EXPECT_EQ(g.contadorRafaga, 1000);
        const double total = 2 * std::atan(60.0 / (2 * c.distancia)) * 180 / 3.14159265358979;
        EXPECT_NEAR(double(g.barridoTotal) * 360.0 / 4294967296.0, total, 1e-3);
        // Without a floor under the aim no bullet leaves and the sweep runs on to its end.
        int ticks = 0;
        while (g.etapaRafaga && ticks < 200) g.Update(), ticks++;
        EXPECT_EQ(g.etapaRafaga, 0);
        EXPECT_EQ(ticks, int(std::ceil(total / 2)) + 1);
    }
    // A target on the gun itself sweeps nothing and fires nothing.
    GestorAnimBarco g;
    Carga(g, ".RAFAGA_AMETRALLADORA_LONG_ARCO_DISPARO 60 .RAFAGA_AMETRALLADORA_NUM_TICKS_ENTRE_BALAS 4");
    const float cero[3] = {};
    g.Rafaga(cero, nullptr);
    g.Update();
    EXPECT_EQ(g.barridoTotal, 0u);
    EXPECT_EQ(g.intervaloBalas, 0);
    g.Update();
    EXPECT_EQ(g.etapaRafaga, 0);
    // The barge has no burst.
    GestorAnimBarcoB b;
    Carga(b, "");
    b.Rafaga(cero, nullptr);
    EXPECT_EQ(b.etapaRafaga, 0);
}

TEST_F(AnimBarco, HundimientoSinCambiarAniSeOcultaTrasFrameInicio) {
    RegistraBichos(mundo, {&barco});
    GestorAnimBarco g;
    Carga(g, ".FRAME_INICIO 3 .ALTURA_AGUA 4");
    motor.estadoMotor = Motor::ESTADO_EN_CURSO;
    g.Hunde();
    EXPECT_TRUE(motor.desactivado);
    EXPECT_EQ(g.hundiendose, 1);
    EXPECT_FALSE(g.IsEnReposo());
    g.Update();
    // Waits while the motor still runs.
    EXPECT_EQ(g.pasoExplosion, 0);
    motor.estadoMotor = 0;
    g.Update();
    EXPECT_EQ(g.pasoExplosion, 1);
    // Sinking ticks 0 to 3, then hidden on the one after FRAME_INICIO; sinking again meanwhile
    // does not start over.
    for (int n = 0; n < 4; n++) {
        g.Update();
        g.Hunde();
        EXPECT_EQ(g.contadorHundimiento, n + 1);
        EXPECT_TRUE(barco.visibleDeseado);
    }
    g.Update();
    EXPECT_EQ(g.hundiendose, 0);
    EXPECT_FALSE(barco.visibleDeseado);
    EXPECT_EQ(g.alturaAgua, 4);
    EXPECT_TRUE(g.IsEnReposo());
}

TEST_F(AnimBarco, GuardaCargaYGuardaLosMismosBytes) {
    RegistraBichos(mundo, {&barco});
    for (bool barcaza : {false, true}) {
        SCOPED_TRACE(barcaza);
        std::unique_ptr<GestorAnimBarco> g =
            barcaza ? std::make_unique<GestorAnimBarcoB>() : std::make_unique<GestorAnimBarco>();
        Carga(*g, std::string(kRetrocesoBarco) + " .ANI_EXPLOTANDO BARCO_ROTO .VEL_MAMBOLEO_ALFA 7 .ALTURA_AGUA 3");
        g->Reinicia();
        const float p[3] = {150, 20, 0};
        g->Retroceso(p);
        g->Update(), g->Update();
        StreamGrabacionEscritura w(64, 64);
        ASSERT_EQ(g->Serializa(1, &w), 0);
        const std::vector<uint8_t> a = BytesEscritos(w);
        // Loaded byte, tag, the owner's counted name, the first block, the polygon, the other four
        // blocks and the tag.
        const size_t inicio1 = 1 + 4 + (4 + 12);
        const size_t inicio2 = inicio1 + 220 + 8;
        ASSERT_EQ(a.size(), inicio2 + 80 + 120 + 44 + (barcaza ? 72 : 60) + 4);
        std::unique_ptr<GestorAnimBarco> otro =
            barcaza ? std::make_unique<GestorAnimBarcoB>() : std::make_unique<GestorAnimBarco>();
        ASSERT_EQ(otro->Serializa(0, LeeBloqueBarco(a).get()), 0);
        EXPECT_EQ(otro->barco, &barco);
        EXPECT_EQ(otro->modoBamboleo, 1);
        EXPECT_EQ(otro->retrocediendo, 1);
        EXPECT_EQ(otro->fase[0], g->fase[0]);
        EXPECT_EQ(otro->alturaAgua, 3);
        EXPECT_STREQ(otro->aniExplotando, "BARCO_ROTO");
        StreamGrabacionEscritura w2(64, 64);
        ASSERT_EQ(otro->Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), a);

        // A wrong tag, a burst stage or rocking mode out of range, or a cut block fail the load.
        std::vector<std::vector<uint8_t>> malos(3, a);
        malos[0].back() = 'X';
        malos[1][inicio1] = 3;
        malos[2][inicio1 + 4] = 7;
        malos.emplace_back(a.begin(), a.end() - 10);
        for (const auto& m : malos) {
            std::unique_ptr<GestorAnimBarco> malo =
                barcaza ? std::make_unique<GestorAnimBarcoB>() : std::make_unique<GestorAnimBarco>();
            EXPECT_EQ(malo->Serializa(0, LeeBloqueBarco(m).get()), 1);
            EXPECT_EQ(malo->cargado, 0);
            EXPECT_EQ(malo->barco, nullptr);
        }
    }
}
