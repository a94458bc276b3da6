// The vehicle animation manager: loading by type, attaching, the steering wheel in both modes, the
// wheels' spin, the acceleration tilt, the seated occupants, the explosion and the water bobbing.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Vehiculos/GestorAnimVehiculo.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/TipoVehiculo.h"
#include "Juego/Vehiculos/UtilesAnimVehiculo.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A motor that answers the sample the test sets.
class MotorMuestra : public Motor {
public:
    float GetVelocidad() override { return rapidez; }
    const float* GetVectorVelocidad() override { return velocidad; }
    void GetAnguloA(uint32_t* s) override {
        if (s) *s = giro;
    }
    float velocidad[3] = {};
    float rapidez = 0;
    uint32_t giro = 0;
};

uint32_t GradosBinario(double g) { return uint32_t(int64_t(g * 4294967296.0 / 360.0)); }

class AnimVehiculo : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorSndFis = &snd;
        anterior = g_Mundo;
        g_Mundo = &mundo;
        jeep.motor = &motor;
        jeep.animador = &animador;
        jeep.habitaculo = &hab;
        hab.cargado = 1;
        hab.numPlazas = 2;
        hab.plazas.resize(2);
    }
    void TearDown() override {
        jeep.motor = nullptr;
        jeep.animador = nullptr;
        jeep.habitaculo = nullptr;
        Vacia();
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
    // Every seat empty and no occupant left (a seat would keep a freed occupant).
    void Vacia() {
        for (auto& p : hab.plazas) p.ocupada = 0, p.conduciendo = 0, p.ocupante = nullptr;
        hab.ocupantes.clear();
    }
    void Sienta(Bicho* b, int32_t plaza, bool conduce) {
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = b, o->numPlaza = plaza, o->plaza = &hab.plazas[size_t(plaza)];
        hab.plazas[size_t(plaza)].ocupada = 1;
        hab.plazas[size_t(plaza)].conduciendo = conduce ? 1 : 0;
        hab.plazas[size_t(plaza)].ocupante = o.get();
        hab.ocupantes.push_back(std::move(o));
    }
    // A jeep with its driver, loaded and attached; the steering wheel moves 0.1 a tick unless said.
    void Jeep(GestorAnimVehiculo& g, const std::string& extra) {
        ASSERT_EQ(
            g.Init(Nodo(std::string(".TIPO WILLIS .RUEDAS_RADIO 2 .RUEDAS_MAX_ANGULO_A_VEL_MIN 30 ") +
                        (extra.find("VOLANTE_ACELERACION") == std::string::npos ? ".VOLANTE_ACELERACION 0.1 " : "") +
                        extra)),
            0);
        g.SetBicho(&jeep, &estados);
        Sienta(&conductor, 0, true);
    }
    void Muestra(float vx, float vy, uint32_t giro) {
        motor.velocidad[0] = vx, motor.velocidad[1] = vy;
        motor.rapidez = std::sqrt(vx * vx + vy * vy);
        motor.giro = giro;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho jeep{"JEEP1"};
    Bicho conductor{"COMANDO"};
    Bicho pasajero{"ESPIA"};
    MotorMuestra motor;
    Animador animador;
    Habitaculo hab;
    GestorEstadosVehiculo estados;
};

std::unique_ptr<StreamGrabacionLectura> LeeBloqueAnim(const std::vector<uint8_t>& datos) {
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

TEST_F(AnimVehiculo, InitCargaSoloLosOchoTipos) {
    struct Caso {
        const char* texto;
        int resultado;
        int32_t tipo;
    };
    const Caso casos[] = {
        {".TIPO WILLIS .MODO RAILES", 0, TV_WILLIS},
        {".TIPO CAMION_ROTO", 0, TV_CAMION_ROTO},
        {".TIPO LANCHA_MOTORA .MODO LIBRE", 0, TV_LANCHA_MOTORA},
        {".TIPO TANQUE", 1, TV_TANQUE},
        {"", 1, -1},
    };
    for (const Caso& c : casos) {
        GestorAnimVehiculo g;
        EXPECT_EQ(g.Init(Nodo(c.texto)), c.resultado) << c.texto;
        EXPECT_EQ(g.tipo, c.tipo) << c.texto;
        EXPECT_EQ(g.cargado, c.resultado == 0 ? 1 : 0) << c.texto;
    }
    // An unknown TIPO or MODO text keeps the previous value.
    GestorAnimVehiculo g;
    ASSERT_EQ(g.Init(Nodo(".TIPO CAMION .MODO LIBRE")), 0);
    EXPECT_EQ(g.Init(Nodo(".TIPO BICICLETA .MODO VOLANDO")), 0);
    EXPECT_EQ(g.tipo, TV_CAMION);
    EXPECT_EQ(g.modo, GestorAnimVehiculo::MODO_LIBRE);
}

TEST_F(AnimVehiculo, SetBichoPideAnimadorYNodosDeRuedas) {
    GestorAnimVehiculo g;
    ASSERT_EQ(g.Init(Nodo(".TIPO WILLIS")), 0);
    EXPECT_EQ(g.SetBicho(&jeep, nullptr), 0);
    EXPECT_EQ(g.vehiculo, nullptr);
    Bicho sinAnimador{"X"};
    EXPECT_EQ(g.SetBicho(&sinAnimador, &estados), 0);
    EXPECT_EQ(g.vehiculo, nullptr);
    // The animator has no model: the wheel nodes are missing.
    EXPECT_EQ(g.SetBicho(&jeep, &estados), 1);
    EXPECT_EQ(g.vehiculo, &jeep);
    EXPECT_EQ(g.SetBicho(&jeep, &estados), 0);

    GestorAnimVehiculo roto;
    ASSERT_EQ(roto.Init(Nodo(".TIPO CAMION_ROTO .MODO RAILES")), 0);
    EXPECT_EQ(roto.SetBicho(&jeep, &estados), 0);
    // A broken lorry has no wheels, steering or body to update.
    Sienta(&conductor, 0, true);
    Muestra(3, 0, GradosBinario(5));
    roto.Update();
    EXPECT_EQ(roto.volante, 0.5f);
    EXPECT_EQ(roto.giroRuedas[0], 0u);
}

TEST_F(AnimVehiculo, VolanteQuietoVuelveAlCentroPasoAPaso) {
    GestorAnimVehiculo g;
    Jeep(g, ".MODO RAILES .VEL_ANG_REF_PORCENTAGE_GIRO_VOLANTE 10");
    g.volante = 0.85f;
    Muestra(0, 0, 0);
    const float esperado[] = {0.75f, 0.65f, 0.55f, 0.5f, 0.5f};
    for (float objetivo : esperado) {
        g.Update();
        EXPECT_NEAR(g.volante, objetivo, 1e-5f);
    }
    // Without a driver the wheel stays where it is.
    hab.plazas[0].conduciendo = 0;
    g.volante = 0.9f;
    g.Update();
    EXPECT_EQ(g.volante, 0.9f);
}

TEST_F(AnimVehiculo, VolanteEnRailesSegunLaVelocidadDeGiro) {
    struct Caso {
        double giro;  // degrees a tick
        float vx;     // forward speed along the heading (heading 0)
        float limite; // where the wheel settles
    };
    const Caso casos[] = {
        {5, 4, 0.25f}, {-5, 4, 0.75f}, {25, 4, 0.0f}, {-400, 4, 1.0f}, {0, 4, 0.5f},
    };
    for (const Caso& c : casos) {
        GestorAnimVehiculo g;
        Jeep(g, ".MODO RAILES .VEL_ANG_REF_PORCENTAGE_GIRO_VOLANTE 10");
        Muestra(c.vx, 0, GradosBinario(c.giro));
        for (int i = 0; i < 20; i++) g.Update();
        EXPECT_NEAR(g.volante, c.limite, 1e-5f) << c.giro;
        EXPECT_GE(g.volante, 0.0f);
        EXPECT_LE(g.volante, 1.0f);
        // The wheels steer against the wheel's side, by RUEDAS_MAX_ANGULO_A_VEL_MIN at full turn.
        EXPECT_NEAR(g.anguloRuedas, -(c.limite - 0.5f) * 60.0f, 1e-3f);
        Vacia();
    }
    // A zero reference turns nothing.
    GestorAnimVehiculo g;
    Jeep(g, ".MODO RAILES");
    Muestra(4, 0, GradosBinario(20));
    g.Update();
    EXPECT_EQ(g.volante, 0.5f);
}

TEST_F(AnimVehiculo, VolanteLibreSigueElDerrape) {
    struct Caso {
        float vx, vy;
        float esperado;
    };
    // VOLANTE_ANGULO_A_VEL_MAX 20 at speed setting 0.
    const Caso casos[] = {
        {10, 0, 0.5f},            // straight on
        {10, 1.7632698f, 0.75f},  // 10 degrees to the left of the heading
        {10, -10, 0.0f},          // 45 to the right: beyond 20
        {-10, 1.7632698f, 0.75f}, // backing, 170 degrees: (20 + 180 - 170) / 40
        {0.3f, 0.1f, 0.5f},       // too slow: unchanged
    };
    for (const Caso& c : casos) {
        GestorAnimVehiculo g;
        Jeep(g, ".MODO LIBRE .VOLANTE_ANGULO_A_VEL_MAX 20 .VOLANTE_ACELERACION 1");
        Muestra(c.vx, c.vy, 0);
        g.Update();
        EXPECT_NEAR(g.volante, c.esperado, 1e-4f) << c.vx << " " << c.vy;
        Vacia();
    }
}

TEST_F(AnimVehiculo, RuedasGiranSegunSentidoYRadio) {
    GestorAnimVehiculo g;
    Jeep(g, ".MODO RAILES .VEL_ANG_REF_PORCENTAGE_GIRO_VOLANTE 10");
    // pi / 4 radians a tick: speed 1.5708 on radius 2.
    Muestra(1.5707963f, 0, 0);
    g.Update();
    for (uint32_t r : g.giroRuedas) EXPECT_NEAR(double(r), 536870912.0, 64.0);
    // Backing: the spin comes back.
    Muestra(-1.5707963f, 0, 0);
    g.Update();
    for (uint32_t r : g.giroRuedas) EXPECT_EQ(r, 0u);
    // No radius: no spin, no division by zero.
    GestorAnimVehiculo sinRadio;
    Vacia();
    ASSERT_EQ(sinRadio.Init(Nodo(".TIPO WILLIS .MODO RAILES")), 0);
    sinRadio.SetBicho(&jeep, &estados);
    Muestra(3, 0, 0);
    sinRadio.Update();
    EXPECT_EQ(sinRadio.giroRuedas[0], 0u);
}

TEST_F(AnimVehiculo, LaAceleracionInclinaConRampaYAcabaQuieto) {
    GestorAnimVehiculo g;
    Jeep(g, ".MODO RAILES .FACTOR_LONGITUDINAL 10 .MAX_ANGULO_LONGITUDINAL 6 .ACELERACION_LONGITUDINAL 2 "
            ".ANGULO_LONGITUDINAL_DEFECTO 1");
    EXPECT_TRUE(g.IsQuieto());
    // A change of 1 a tick asks for 10 degrees, limited to 6, reached 2 by 2.
    Muestra(1, 0, 0);
    g.Update();
    EXPECT_FLOAT_EQ(g.cabeceoAcel, 2.0f);
    EXPECT_FALSE(g.IsQuieto());
    EXPECT_FLOAT_EQ(g.GetCabeceo(), 3.0f);
    // The change is gone: the target 0 is within one step, taken at once.
    g.Update();
    EXPECT_FLOAT_EQ(g.cabeceoAcel, 0.0f);
    EXPECT_TRUE(g.IsQuieto());
    // Without a floor polygon the ground is flat at height 0.
    EXPECT_FLOAT_EQ(g.cabeceoSuelo, 0.0f);
    EXPECT_FLOAT_EQ(g.balanceoSuelo, 0.0f);
}

// The passengers lean with the ground, the acceleration and the resting tilt, in radians; on a
// boat too the acceleration's roll adds, though the hull's own roll takes it the other way.
TEST_F(AnimVehiculo, InclinacionDeLosPasajeros) {
    for (const char* tipo : {"WILLIS", "ZODIAC"}) {
        SCOPED_TRACE(tipo);
        GestorAnimVehiculo g;
        float cab = 7, bal = 7;
        g.GetInclinacionPasajeros(&cab, &bal);
        EXPECT_EQ(cab, 7.0f); // unloaded: untouched
        ASSERT_EQ(g.Init(Nodo(std::string(".TIPO ") + tipo +
                              " .ANGULO_LONGITUDINAL_DEFECTO 1 .ANGULO_TRANSVERSAL_DEFECTO 2")),
                  0);
        g.cabeceoSuelo = 10, g.cabeceoAcel = 19, g.balanceoSuelo = 20, g.balanceoAcel = 8;
        g.GetInclinacionPasajeros(&cab, &bal);
        EXPECT_NEAR(cab, 30.0f * 3.14159265f / 180.0f, 1e-6f);
        EXPECT_NEAR(bal, 30.0f * 3.14159265f / 180.0f, 1e-6f);
    }
}

// Only a driver taking the wheel centres it, and only when there is a driver.
TEST_F(AnimVehiculo, ElConductorQueSubeCentraElVolante) {
    GestorAnimVehiculo g;
    ASSERT_EQ(g.Init(Nodo(".TIPO WILLIS")), 0);
    g.SetBicho(&jeep, &estados);
    g.volante = 0.9f;
    g.PasajeroSube(true, false);
    EXPECT_EQ(g.volante, 0.9f); // nobody at the wheel
    Sienta(&pasajero, 1, false);
    g.PasajeroSube(false, true);
    EXPECT_EQ(g.volante, 0.9f);
    Sienta(&conductor, 0, true);
    g.PasajeroSube(true, true);
    EXPECT_EQ(g.volante, 0.5f);
}

TEST_F(AnimVehiculo, LosOcupantesSiguenAlVehiculo) {
    GestorAnimVehiculo g;
    Jeep(g, "");
    Sienta(&pasajero, 1, false);
    jeep.pos[0] = 100, jeep.pos[1] = 50, jeep.pos[2] = 3;
    jeep.angulo = GradosBinario(90);
    // Without a mode nothing follows the motor sample.
    g.Update();
    EXPECT_EQ(pasajero.pos[0], 0.0f);
    g.modo = GestorAnimVehiculo::MODO_RAILES;
    g.Update();
    for (Bicho* b : {&conductor, &pasajero}) {
        EXPECT_FLOAT_EQ(b->pos[0], 100.0f);
        EXPECT_FLOAT_EQ(b->pos[1], 50.0f);
        EXPECT_EQ(b->angulo, jeep.angulo);
    }
    // A lorry seats each one at its place, turned with the vehicle.
    GestorAnimVehiculo camion;
    ASSERT_EQ(camion.Init(Nodo(".TIPO CAMION .MODO RAILES")), 0);
    camion.SetBicho(&jeep, &estados);
    hab.plazas[1].posDentro[0] = 4, hab.plazas[1].posDentro[1] = 0, hab.plazas[1].posDentro[2] = 2;
    hab.plazas[1].anguloDentro = GradosBinario(180);
    camion.Update();
    EXPECT_NEAR(pasajero.pos[0], 100.0f, 1e-4f);
    EXPECT_NEAR(pasajero.pos[1], 54.0f, 1e-4f);
    EXPECT_NEAR(pasajero.pos[2], 5.0f, 1e-4f);
    EXPECT_EQ(pasajero.angulo, GradosBinario(270));
}

TEST_F(AnimVehiculo, ExplosionConYSinCambioDeAnimacion) {
    GestorAnimVehiculo sinCambio;
    Jeep(sinCambio, ".MODO RAILES");
    sinCambio.Destruye();
    EXPECT_EQ(sinCambio.explotando, 0);
    EXPECT_TRUE(sinCambio.IsQuieto());

    // With a delay the change waits; the sequence's frames then run out.
    GestorAnimVehiculo g;
    Vacia();
    Jeep(g, ".MODO RAILES .CAMBIAR_ANI 1 .ANI_EXPLOTANDO JEEP_ROTO .RETARDO_CAMBIO_ANI 2");
    g.Destruye();
    EXPECT_EQ(g.explotando, 1);
    EXPECT_EQ(g.retardoExplosion, 2);
    EXPECT_FALSE(g.IsQuieto());
    g.Update();
    EXPECT_EQ(g.retardoExplosion, 1);
    g.Update();
    EXPECT_EQ(g.retardoExplosion, 0);
    EXPECT_EQ(g.explotando, 1);
    for (int i = 0; i < 5 && g.explotando; i++) g.Update();
    EXPECT_EQ(g.explotando, 0);
    EXPECT_TRUE(g.IsQuieto());
}

TEST_F(AnimVehiculo, GuardaCargaYGuardaLosMismosBytes) {
    RegistraBichos(mundo, {&jeep});
    GestorAnimVehiculo g;
    Jeep(g, ".MODO LIBRE .CAMBIAR_ANI 1 .ANI_EXPLOTANDO JEEP_ROTO .RETARDO_CAMBIO_ANI 4 .FACTOR_LONGITUDINAL 3 "
            ".MAX_ANGULO_LONGITUDINAL 9 .ACELERACION_LONGITUDINAL 1");
    Muestra(2, 1, GradosBinario(3));
    g.Update();
    g.Update();
    g.Destruye();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(g.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    // Loaded byte, tag, the vehicle's counted name, the four blocks around the polygon, the tag.
    const size_t inicioBloque2 = 1 + 4 + (4 + 6) + 424 + 8;
    ASSERT_EQ(a.size(), inicioBloque2 + 172 + 124 + 68 + 4);
    GestorAnimVehiculo otro;
    ASSERT_EQ(otro.Serializa(0, LeeBloqueAnim(a).get()), 0);
    EXPECT_EQ(otro.vehiculo, &jeep);
    EXPECT_EQ(otro.volante, g.volante);
    EXPECT_EQ(otro.cabeceoAcel, g.cabeceoAcel);
    EXPECT_EQ(otro.retardoExplosion, 4);
    EXPECT_STREQ(otro.aniExplotando, "JEEP_ROTO");
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);

    // A name filling its 100 bytes is cut; a wrong tag, a type of no such vehicle or a negative
    // delay fail the load and leave the manager unloaded.
    std::vector<uint8_t> largo = a;
    for (size_t i = 0; i < 100; i++) largo[inicioBloque2 + i] = 'A';
    GestorAnimVehiculo cortado;
    ASSERT_EQ(cortado.Serializa(0, LeeBloqueAnim(largo).get()), 0);
    EXPECT_EQ(std::string(cortado.aniExplotando), std::string(99, 'A'));
    struct Caso {
        size_t pos;
        uint8_t valor;
    };
    const Caso malos[] = {
        {2, 'X'},                    // opening tag
        {a.size() - 1, 'X'},         // closing tag
        {1 + 4 + 10 + 4, TV_TANQUE}, // TIPO
        {inicioBloque2 + 119, 0x80}, // explosion delay counter
    };
    for (const Caso& c : malos) {
        std::vector<uint8_t> malo = a;
        malo[c.pos] = c.valor;
        GestorAnimVehiculo roto;
        EXPECT_NE(roto.Serializa(0, LeeBloqueAnim(malo).get()), 0) << c.pos;
        EXPECT_EQ(roto.cargado, 0) << c.pos;
    }
    GestorAnimVehiculo vacio;
    StreamGrabacionEscritura w3(64, 64);
    ASSERT_EQ(vacio.Serializa(1, &w3), 0);
    EXPECT_EQ(BytesEscritos(w3), std::vector<uint8_t>{0});
}

// Bobbing keys are read for boats only, with their defaults; the speeds become binary angles.
TEST_F(AnimVehiculo, MamboleoLeeSusClavesSoloEnBotes) {
    GestorAnimVehiculo bote;
    ASSERT_EQ(bote.Init(Nodo(".TIPO ZODIAC .LONG_MAMBOLEO_BETA 50 .VEL_MAMBOLEO_VERTICAL 370")), 0);
    EXPECT_EQ(bote.longMamboleoAlfa, 134.0f);
    EXPECT_EQ(bote.longMamboleoBeta, 50.0f);
    EXPECT_EQ(bote.alturaMamboleoAlfa, 3.05f);
    EXPECT_EQ(bote.alturaMamboleoBeta, 2.28f);
    EXPECT_EQ(bote.alturaPlataformaMamboleo, 2.28f);
    EXPECT_EQ(bote.velMamboleo[GestorAnimVehiculo::ONDA_CABECEO], uint32_t(int64_t(double(11.05f) * kGradABinAV)));
    EXPECT_EQ(bote.velMamboleo[GestorAnimVehiculo::ONDA_BALANCEO], uint32_t(int64_t(double(8.59f) * kGradABinAV)));
    EXPECT_EQ(bote.velMamboleo[GestorAnimVehiculo::ONDA_ALTURA], GradosBinario(10)); // a whole turn falls away
    GestorAnimVehiculo lancha;
    ASSERT_EQ(lancha.Init(Nodo(".TIPO LANCHA_MOTORA .VEL_MAMBOLEO_ALFA 1e999")), 0);
    EXPECT_EQ(lancha.longMamboleoAlfa, 134.0f);
    EXPECT_EQ(lancha.velMamboleo[GestorAnimVehiculo::ONDA_CABECEO], 0u); // no number: no speed
    GestorAnimVehiculo coche;
    ASSERT_EQ(coche.Init(Nodo(".TIPO WILLIS .LONG_MAMBOLEO_ALFA 9")), 0);
    EXPECT_EQ(coche.longMamboleoAlfa, 0.0f);
    EXPECT_EQ(coche.velMamboleo[0], 0u);
}

// The waves run from level, settle at their next level crossing, and the boat is level once
// the mode is back to none; settling a second time goes exactly as the first.
TEST_F(AnimVehiculo, MamboleoEmpiezaSeAsientaYQuedaANivel) {
    GestorAnimVehiculo g;
    ASSERT_EQ(g.Init(Nodo(".TIPO ZODIAC .MODO LIBRE .VEL_MAMBOLEO_ALFA 90 .VEL_MAMBOLEO_BETA 100 "
                          ".VEL_MAMBOLEO_VERTICAL 45")),
              0);
    g.SetBicho(&jeep, &estados);
    g.Update();
    EXPECT_EQ(g.cabeceoMamboleo, 0.0f);
    EXPECT_TRUE(g.IsQuieto());
    for (int vez = 0; vez < 2; vez++) {
        SCOPED_TRACE(vez);
        g.EmpiezaMamboleo();
        EXPECT_EQ(g.modoMamboleo, GestorAnimVehiculo::MAMBOLEO_SI);
        EXPECT_FALSE(g.IsQuieto());
        g.Update(); // the values from level, then a step
        EXPECT_EQ(g.cabeceoMamboleo, 0.0f);
        EXPECT_EQ(g.faseMamboleo[0], GradosBinario(90));
        g.Update();
        EXPECT_FLOAT_EQ(g.cabeceoMamboleo, std::atan(3.05f / 134.0f));
        EXPECT_NEAR(g.balanceoMamboleo, std::atan(std::sin(100 * 3.14159265f / 180) * 2.28f / 45.0f), 1e-6f);
        EXPECT_NEAR(g.alturaMamboleo, std::sin(3.14159265f / 4) * 2.28f, 1e-5f);
        // Now at 180, 200 and 90 degrees: only the height wave lies in the rising half.
        g.ParaMamboleo();
        EXPECT_EQ(g.modoMamboleo, GestorAnimVehiculo::MAMBOLEO_PARANDO);
        EXPECT_EQ(g.ladoParadaMamboleo[0], 0);
        EXPECT_EQ(g.ladoParadaMamboleo[1], 0);
        EXPECT_EQ(g.ladoParadaMamboleo[2], 1);
        EXPECT_TRUE(g.IsQuieto()); // settling does not keep the boat awake
        int ticks = 0;
        while (g.modoMamboleo != GestorAnimVehiculo::MAMBOLEO_NO && ticks < 20) g.Update(), ticks++;
        // Pitch 270, 0 (stops past the full turn); roll 300, 40 (stops); height 135, 180 (stops).
        EXPECT_EQ(ticks, 2);
        EXPECT_EQ(g.faseMamboleo[0], 0u);
        EXPECT_EQ(g.faseMamboleo[1], GradosBinario(100) * 4);
        EXPECT_EQ(g.faseMamboleo[2], 0x80000000u);
        EXPECT_NE(g.alturaMamboleo, 0.0f);
        g.Update();
        EXPECT_EQ(g.cabeceoMamboleo, 0.0f);
        EXPECT_EQ(g.balanceoMamboleo, 0.0f);
        EXPECT_EQ(g.alturaMamboleo, 0.0f);
    }
    // Settled right after starting: every phase stops after its first step.
    g.EmpiezaMamboleo();
    g.ParaMamboleo();
    g.Update();
    EXPECT_EQ(g.modoMamboleo, GestorAnimVehiculo::MAMBOLEO_NO);
    EXPECT_EQ(g.faseMamboleo[2], GradosBinario(45));
}

// The bobbing block keeps the waves across a save; a bobbing mode beyond settling fails the load.
TEST_F(AnimVehiculo, MamboleoSeGuardaYSeCarga) {
    RegistraBichos(mundo, {&jeep});
    GestorAnimVehiculo g;
    ASSERT_EQ(g.Init(Nodo(".TIPO LANCHA_MOTORA .MODO LIBRE .ALTURA_MAXIMA_MAMBOLEO_ALFA 4")), 0);
    g.SetBicho(&jeep, &estados);
    g.EmpiezaMamboleo();
    for (int i = 0; i < 3; i++) g.Update();
    g.ParaMamboleo();
    g.Update();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(g.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    const size_t inicioBloque4 = a.size() - 4 - 68;
    EXPECT_EQ(a[inicioBloque4 + 32], 1); // direction bytes
    GestorAnimVehiculo otro;
    ASSERT_EQ(otro.Serializa(0, LeeBloqueAnim(a).get()), 0);
    EXPECT_EQ(otro.modoMamboleo, GestorAnimVehiculo::MAMBOLEO_PARANDO);
    EXPECT_EQ(otro.alturaMamboleoAlfa, 4.0f);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(otro.faseMamboleo[i], g.faseMamboleo[i]);
        EXPECT_EQ(otro.velMamboleo[i], g.velMamboleo[i]);
        EXPECT_EQ(otro.ladoParadaMamboleo[i], g.ladoParadaMamboleo[i]);
        EXPECT_EQ(otro.paradoMamboleo[i], g.paradoMamboleo[i]);
    }
    EXPECT_EQ(otro.cabeceoMamboleo, g.cabeceoMamboleo);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    std::vector<uint8_t> malo = a;
    malo[1 + 4 + 10 + 8] = 3; // bobbing mode
    GestorAnimVehiculo roto;
    EXPECT_NE(roto.Serializa(0, LeeBloqueAnim(malo).get()), 0);
    EXPECT_EQ(roto.cargado, 0);
}

namespace {

// A jeep that skids after three fast hard-turning ticks, up to 3 degrees, 1 degree per unit of
// 0.15 x speed (1.5 a tick at speed 10), lasting two ticks after its conditions stop.
const char* const kDerrape = ".MODO RAILES .DERRAPE 1 .UMBRAL_TICKS_PREDERRAPE 3 .MAX_ANGULO_DERRAPE 3 .VEL_DERRAPE 1 "
                             ".TICKS_ESPERA_PARO_DERRAPE 2 .FACTOR_RELACION_AVANCE_CORRECION_ALFA_A_VEL_NORMAL 1 "
                             ".EJE_GIRO_IZQUIERDA ( 1 2 3 ) .EJE_GIRO_DERECHA ( 4 5 6 )";

} // namespace

// Only fast, forward and turning ticks count toward a skid; other ticks count back down, not to 0.
TEST_F(AnimVehiculo, ElDerrapeSoloEmpiezaRapidoAvanzandoYGirando) {
    struct Caso {
        int32_t velocidadModo;
        float vx;
        uint32_t giro;
        int32_t estado;
        uint8_t lado;
        float angulo;
    };
    const Caso casos[] = {
        {1, 10, GradosBinario(5), GestorAnimVehiculo::STD_DERRAPANDO, 0, 1.5f},
        {1, 10, GradosBinario(-5), GestorAnimVehiculo::STD_DERRAPANDO, 1, -1.5f},
        {0, 10, GradosBinario(5), GestorAnimVehiculo::STD_SIN_DERRAPAR, 0, 0.0f},
        {2, 10, GradosBinario(5), GestorAnimVehiculo::STD_SIN_DERRAPAR, 0, 0.0f},
        {1, 10, 0, GestorAnimVehiculo::STD_SIN_DERRAPAR, 0, 0.0f},
        {1, -10, GradosBinario(5), GestorAnimVehiculo::STD_SIN_DERRAPAR, 0, 0.0f},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.velocidadModo << " " << c.vx << " " << c.giro);
        GestorAnimVehiculo g;
        Jeep(g, kDerrape);
        EXPECT_EQ(g.derrape, 1);
        EXPECT_FLOAT_EQ(g.ejeGiroIzquierda[2], 3.0f);
        EXPECT_FLOAT_EQ(g.ejeGiroDerecha[0], 4.0f);
        g.velocidadModo = c.velocidadModo;
        Muestra(c.vx, 0, c.giro);
        g.Update(), g.Update();
        EXPECT_EQ(g.estadoDerrape, GestorAnimVehiculo::STD_SIN_DERRAPAR);
        g.Update();
        EXPECT_EQ(g.estadoDerrape, c.estado);
        EXPECT_EQ(g.ladoDerrape, c.lado);
        EXPECT_FLOAT_EQ(g.anguloDerrape, c.angulo);
        Vacia();
    }

    GestorAnimVehiculo g;
    Jeep(g, kDerrape);
    g.velocidadModo = 1;
    Muestra(10, 0, GradosBinario(5));
    g.Update(), g.Update();
    g.velocidadModo = 0;
    g.Update();
    EXPECT_EQ(g.contadorDerrape, 1);
    g.velocidadModo = 1;
    g.Update();
    EXPECT_EQ(g.estadoDerrape, GestorAnimVehiculo::STD_SIN_DERRAPAR);
    g.Update();
    EXPECT_EQ(g.estadoDerrape, GestorAnimVehiculo::STD_DERRAPANDO);
    EXPECT_EQ(g.contadorDerrape, 2);
    EXPECT_EQ(g.limiteDerrape, 2);

    // Without DERRAPE nothing skids.
    GestorAnimVehiculo sin;
    Vacia();
    Jeep(sin, ".MODO RAILES .UMBRAL_TICKS_PREDERRAPE 1 .VEL_DERRAPE 1");
    sin.velocidadModo = 1;
    for (int i = 0; i < 4; i++) sin.Update();
    EXPECT_EQ(sin.estadoDerrape, GestorAnimVehiculo::STD_SIN_DERRAPAR);
    EXPECT_EQ(sin.umbralPrederrape, 0);
}

// The skid loop sounds only near the largest angle; reversing the turn flips the side and pushes the
// angle back at once; the skid then recovers and ends, writing each state into its history.
TEST_F(AnimVehiculo, ElDerrapeSuenaCercaDelMaximoSeInvierteYSeRecupera) {
    GestorEstadosVehiculo sonido;
    ASSERT_EQ(sonido.Init(Nodo(".TIPO WILLIS .FLI_LOGICO VVEH .FLI_ST_ARRANCAR PIST .FLI_ST_RALENTI MOTO "
                               ".FLI_ST_MOVIENDOSE LLV1 .FLI_ST_MOVIENDOSERAPIDO RIOS "
                               ".FLI_ST_MOVIENDOSESRAPIDO MOTO .FLI_ST_APAGANDO ALRM .FLI_ST_DERRAPE RIOS"),
                          "JEEP1"),
              0);
    sonido.SetBicho(&jeep);
    GestorAnimVehiculo g;
    ASSERT_EQ(g.Init(Nodo(std::string(".TIPO WILLIS ") + kDerrape)), 0);
    g.SetBicho(&jeep, &sonido);
    Sienta(&conductor, 0, true);
    const auto suena = [&] { return sonido.TieneFlag(GestorEstadosVehiculo::STX_DERRAPANDO); };
    g.velocidadModo = 1;
    Muestra(10, 0, GradosBinario(5));
    for (int i = 0; i < 3; i++) g.Update();
    ASSERT_EQ(g.estadoDerrape, GestorAnimVehiculo::STD_DERRAPANDO);
    EXPECT_FALSE(suena()) << "1.5 degrees from the largest angle";
    g.Update();
    EXPECT_FLOAT_EQ(g.anguloDerrape, 3.0f);
    EXPECT_TRUE(suena());
    g.Update();
    EXPECT_FLOAT_EQ(g.anguloDerrape, 3.0f) << "held at the largest angle";

    // The turn reversed: held at 3, then pushed back one step toward the new side.
    Muestra(10, 0, GradosBinario(-5));
    g.Update();
    EXPECT_EQ(g.ladoDerrape, 1);
    EXPECT_FLOAT_EQ(g.anguloDerrape, 1.5f);
    EXPECT_TRUE(suena());
    g.Update();
    EXPECT_FLOAT_EQ(g.anguloDerrape, 0.0f);
    EXPECT_FALSE(suena());

    // No longer turning: two ticks, then recovery while still fast and forward.
    Muestra(10, 0, 0);
    g.Update();
    EXPECT_EQ(g.estadoDerrape, GestorAnimVehiculo::STD_DERRAPANDO);
    g.Update();
    EXPECT_EQ(g.estadoDerrape, GestorAnimVehiculo::STD_INESTABILIDAD);
    EXPECT_FLOAT_EQ(g.anguloDerrape, -3.0f);
    // Standing still nothing changes.
    Muestra(0, 0, 0);
    g.Update();
    EXPECT_FLOAT_EQ(g.anguloDerrape, -3.0f);
    Muestra(10, 0, 0);
    g.Update();
    EXPECT_FLOAT_EQ(g.anguloDerrape, -1.5f);
    g.Update();
    EXPECT_EQ(g.estadoDerrape, GestorAnimVehiculo::STD_SIN_DERRAPAR) << "it would reach 0";
    EXPECT_EQ(g.anguloDerrape, 0.0f);
    EXPECT_EQ(g.contadorDerrape, 0);
    EXPECT_EQ(g.numHistorialDerrape, 3);
    EXPECT_EQ(g.posHistorialDerrape, 3);
    EXPECT_EQ(g.historialDerrape[0], GestorAnimVehiculo::STD_DERRAPANDO);
    EXPECT_EQ(g.historialDerrape[1], GestorAnimVehiculo::STD_INESTABILIDAD);
    EXPECT_EQ(g.historialDerrape[2], GestorAnimVehiculo::STD_SIN_DERRAPAR);
}

// A recovering skid whose angle would change sign or fall under half a degree ends at once, and so
// does a skid when the vehicle is destroyed.
TEST_F(AnimVehiculo, ElDerrapeQueSeRecuperaAcabaAlCambiarDeSigno) {
    struct Caso {
        float angulo;
        float velocidad;
        float esperado;
        int32_t estado;
    };
    const Caso casos[] = {
        {1.0f, 10, 0.0f, GestorAnimVehiculo::STD_SIN_DERRAPAR},              // to -0.5
        {2.0f, 10, 0.5f, GestorAnimVehiculo::STD_ESPERANDO_CORREGIR_ANGULO}, // to 0.5: kept
        {-1.9f, 10, 0.0f, GestorAnimVehiculo::STD_SIN_DERRAPAR},             // to -0.4
        {0.0f, 10, 0.0f, GestorAnimVehiculo::STD_SIN_DERRAPAR},              // a zero angle counts as negative
        {2.0f, 0, 2.0f, GestorAnimVehiculo::STD_ESPERANDO_CORREGIR_ANGULO},  // standing still
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.angulo);
        GestorAnimVehiculo g;
        Jeep(g, kDerrape);
        g.estadoDerrape = GestorAnimVehiculo::STD_ESPERANDO_CORREGIR_ANGULO;
        g.anguloDerrape = c.angulo;
        Muestra(c.velocidad, 0, 0);
        g.Update();
        EXPECT_FLOAT_EQ(g.anguloDerrape, c.esperado);
        EXPECT_EQ(g.estadoDerrape, c.estado);
        Vacia();
    }
    GestorAnimVehiculo g;
    Jeep(g, kDerrape);
    g.estadoDerrape = GestorAnimVehiculo::STD_DERRAPANDO;
    g.anguloDerrape = 2.0f;
    g.contadorDerrape = 2;
    g.Destruye();
    EXPECT_EQ(g.estadoDerrape, GestorAnimVehiculo::STD_SIN_DERRAPAR);
    EXPECT_EQ(g.anguloDerrape, 0.0f);
    EXPECT_EQ(g.contadorDerrape, 0);
}

// An occupant still boarding is left where it stands; the seated ones follow the vehicle.
TEST_F(AnimVehiculo, QuienTodaviaSubeNoSeMueve) {
    for (int32_t tipo : {TV_WILLIS, TV_CAMION}) {
        SCOPED_TRACE(tipo);
        GestorAnimVehiculo g;
        ASSERT_EQ(g.Init(Nodo(std::string(".MODO RAILES .TIPO ") + NombreTipoVehiculo(tipo))), 0);
        g.SetBicho(&jeep, &estados);
        Sienta(&conductor, 0, true);
        Sienta(&pasajero, 1, false);
        hab.ocupantes[1]->marcaB = 1;
        pasajero.pos[0] = 7, pasajero.pos[1] = 8;
        jeep.pos[0] = 100, jeep.pos[1] = 50;
        g.Update();
        EXPECT_FLOAT_EQ(conductor.pos[0], 100.0f);
        EXPECT_EQ(pasajero.pos[0], 7.0f);
        EXPECT_EQ(pasajero.pos[1], 8.0f);
        Vacia();
    }
}

// A skid in the middle of its run is saved, loaded and saved again to the same bytes; a state, a
// history position or count out of range fails the load.
TEST_F(AnimVehiculo, ElDerrapeSeGuardaYSeCarga) {
    RegistraBichos(mundo, {&jeep});
    GestorAnimVehiculo g;
    Jeep(g, kDerrape);
    g.velocidadModo = 1;
    Muestra(10, 0, GradosBinario(-5));
    for (int i = 0; i < 4; i++) g.Update();
    ASSERT_EQ(g.estadoDerrape, GestorAnimVehiculo::STD_DERRAPANDO);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(g.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    GestorAnimVehiculo otro;
    ASSERT_EQ(otro.Serializa(0, LeeBloqueAnim(a).get()), 0);
    EXPECT_EQ(otro.derrape, 1);
    EXPECT_EQ(otro.estadoDerrape, GestorAnimVehiculo::STD_DERRAPANDO);
    EXPECT_EQ(otro.ladoDerrape, 1);
    EXPECT_FLOAT_EQ(otro.anguloDerrape, g.anguloDerrape);
    EXPECT_EQ(otro.umbralPrederrape, 3);
    EXPECT_FLOAT_EQ(otro.ejeGiroIzquierda[1], 2.0f);
    EXPECT_EQ(otro.numHistorialDerrape, 1);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);

    const size_t bloque3 = 1 + 4 + (4 + 6) + 424 + 8 + 172;
    struct Caso {
        size_t pos;
        uint8_t valor;
    };
    const Caso malos[] = {
        {bloque3 + 52, 4},   // state
        {bloque3 + 96, 10},  // history write position
        {bloque3 + 100, 11}, // history count
        {bloque3 + 108, 2},  // side
    };
    for (const Caso& c : malos) {
        std::vector<uint8_t> malo = a;
        malo[c.pos] = c.valor;
        GestorAnimVehiculo roto;
        EXPECT_NE(roto.Serializa(0, LeeBloqueAnim(malo).get()), 0) << c.pos;
        EXPECT_EQ(roto.cargado, 0) << c.pos;
    }
}
