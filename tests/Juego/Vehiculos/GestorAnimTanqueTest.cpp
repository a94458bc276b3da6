// The tank animation manager: types, hatch, the four-wheeled tank's steering wheel, the ground fit
// and tilt ramps, rocking, shots and kicks, the explosion and the saved form.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/GestorAnimTanque.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A motor with no behaviour of its own: each reading is a plain field that a test sets before
// Update or LeeMotor, so a whole drive is described by a few assignments. The readings are
// independent, so a test that wants a consistent motion has to set each one it needs.
class MotorMuestraTanque : public Motor {
public:
    float GetVelocidad() override { return rapidez; }
    float GetVelocidadMax() override { return rumbo; }
    const float* GetVectorVelocidad() override { return velocidad; }
    // The angle is in binary units, 2^32 to the full turn, which is why tests fill giro through
    // Grados.
    void GetAnguloA(uint32_t* s) override {
        if (s) *s = giro;
    }
    int32_t GetEstado() override { return estadoMotor; }
    float velocidad[3] = {};
    float rapidez = 0, rumbo = 0;
    uint32_t giro = 0;
    int32_t estadoMotor = 0;
};

// Degrees to binary angle, truncated: 90 gives 0x40000000 and 1 gives 11930464. Going through
// int64_t first makes negative degrees wrap round the turn; converting a negative double straight
// to an unsigned type is undefined. The truncation is one reason the angle checks below use
// tolerances.
uint32_t Grados(double g) { return uint32_t(int64_t(g * 4294967296.0 / 360.0)); }

// The tank gets a motor, a two-place compartment and two turning controls but no model, so the
// tests check the manager's computed fields instead of anything drawn.
class AnimTanque : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorSndFis = &snd;
        // The previous global world is kept because g_Mundo outlives the test; TearDown must put
        // it back or later tests would reach a destroyed object.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        tanque.motor = &motor;
        tanque.habitaculo = &hab;
        hab.cargado = 1;
        hab.numPlazas = 2;
        hab.plazas.resize(2);
    }
    void TearDown() override {
        // The motor and the compartment are members of the fixture and the tank only points at
        // them, so the links are cut before anything is destroyed.
        tanque.motor = nullptr;
        tanque.habitaculo = nullptr;
        // The places hold raw pointers to occupants owned by hab.ocupantes; they are cleared first
        // so that none dangles once that list is emptied.
        for (auto& p : hab.plazas) p.ocupada = 0, p.conduciendo = 0, p.ocupante = nullptr;
        hab.ocupantes.clear();
        VaciaBichos(mundo);
        g_Mundo = anterior;
        EntornoSndFis::TearDown();
    }
    // Parses the keys as one bracketed node. The caller gets just the root, so the document is
    // recorded in documentos; text that doesn't parse gives null.
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        documentos.push_back(doc);
        return doc->GetRaiz();
    }
    // Init runs first, then the tank is assigned straight to the field. A failed assertion here
    // leaves this helper but not the test that called it.
    void Carga(GestorAnimTanque& g, const std::string& texto) {
        ASSERT_EQ(g.Init(Nodo(texto)), 0);
        g.tanque = &tanque;
        g.SetControlAngulo(&torreta);
        g.SetAux(&canion);
    }
    // Seats the driver in place 0 with both flags set. The raw pointer taken from the unique_ptr
    // stays good after the move, since moving changes the owner and not the object's address.
    void Conductor() {
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &conductor, o->numPlaza = 0, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = 1, hab.plazas[0].conduciendo = 1, hab.plazas[0].ocupante = o.get();
        hab.ocupantes.push_back(std::move(o));
    }
    // Six wheels a side along the hull, 20 apart, 30 to either side.
    static void Ruedas(GestorAnimTanque& g) {
        for (int i = 0; i < 6; i++) {
            // The wheels run from x = 50 down to -50, symmetrical about the origin, so level
            // ground gives no pitch or roll of its own.
            g.posRuedasIzq[i][0] = g.posRuedasDer[i][0] = float(50 - 20 * i);
            g.posRuedasIzq[i][1] = 30, g.posRuedasDer[i][1] = -30;
        }
    }
    // The ground points of level ground at height z under the tank at the origin.
    static void Suelo(const GestorAnimTanque& g, float z, float (&izq)[6][3], float (&der)[6][3]) {
        // Each ground point takes its wheel's x and y, so Ruedas has to run before this wherever
        // the plane fitted to the points matters.
        for (int i = 0; i < 6; i++) {
            for (int k = 0; k < 2; k++) izq[i][k] = g.posRuedasIzq[i][k], der[i][k] = g.posRuedasDer[i][k];
            izq[i][2] = der[i][2] = z;
        }
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho tanque{"TANQUE1"};
    Bicho conductor{"COMANDO"};
    MotorMuestraTanque motor;
    Habitaculo hab;
    ControlGiro torreta, canion;
};

// Turns raw bytes into a loadable stream by writing them as a block to a memory file and reading
// that back. It takes any bytes, so a test can alter a saved form and try to load it. The rewind
// is needed because writing leaves the file position at the end.
std::unique_ptr<StreamGrabacionLectura> LeeBloqueTanque(const std::vector<uint8_t>& datos) {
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

TEST_F(AnimTanque, InitLeeTipoModoYDefectos) {
    struct Caso {
        const char* texto;
        int32_t tipo;
        int32_t ruedas;
        uint8_t anfibio;
    };
    // The amphibious flag needs both the key and the type: the Panzer with .ANFIBIO 1 still ends
    // with 0. A type that isn't recognised counts six wheels.
    const Caso casos[] = {
        {".TIPO TANQUE_PANZER .ANFIBIO 1", GestorAnimTanque::PANZER, 6, 0},
        {".TIPO TANQUE_T18", GestorAnimTanque::T18, 6, 0},
        {".TIPO TANQUE_SDK", GestorAnimTanque::SDK, 4, 0},
        {".TIPO TANQUE_97", GestorAnimTanque::T97, 6, 0},
        {".TIPO TANQUE_ANFIBIO .ANFIBIO 1", GestorAnimTanque::ANFIBIO, 6, 1},
        {".TIPO TANQUE_TIGER", GestorAnimTanque::TIGER, 4, 0},
        // Compared case-sensitively.
        {".TIPO tanque_tiger", -1, 6, 0},
    };
    for (const Caso& c : casos) {
        GestorAnimTanque g;
        EXPECT_EQ(g.Init(Nodo(c.texto)), 0) << c.texto;
        EXPECT_EQ(g.tipo, c.tipo) << c.texto;
        EXPECT_EQ(g.NumRuedas(), c.ruedas) << c.texto;
        EXPECT_EQ(g.anfibio, c.anfibio) << c.texto;
        EXPECT_EQ(g.cargado, 1) << c.texto;
        // None of the texts gives these keys, so the values are the defaults; 0.5 is the steering
        // wheel's centre.
        EXPECT_FLOAT_EQ(g.volante, 0.5f);
        EXPECT_FLOAT_EQ(g.longMamboleo[0], 134.0f);
        EXPECT_FLOAT_EQ(g.velMamboleo[2], 11.48f);
        EXPECT_EQ(g.secExplotando, -1);
    }
    // An unknown type or mode text keeps what the manager held.
    GestorAnimTanque g;
    g.Init(Nodo(".TIPO TANQUE_SDK .MODO LIBRE"));
    g.Init(Nodo(".TIPO OTRO .MODO OTRO"));
    EXPECT_EQ(g.tipo, GestorAnimTanque::SDK);
    EXPECT_EQ(g.modo, GestorAnimTanque::MODO_LIBRE);
    // Without a model the turret and wheels are not looked for.
    EXPECT_EQ(g.BindTorreta(nullptr), 0);
    g.tipo = -1;
    EXPECT_EQ(g.BuscaRuedas(), 1);
}

TEST_F(AnimTanque, TapaSegunTipoYMarcas) {
    auto o = std::make_unique<OcupanteHabitaculo>();
    o->bicho = &conductor;
    // The T18 has no hatch animation; the others start it only with the go flag.
    GestorAnimTanque t18;
    Carga(t18, ".TIPO TANQUE_T18 .MODO RAILES .MAXTAPA 8");
    t18.AbreTapa(o.get(), 0, true);
    EXPECT_EQ(t18.abriendo, 0);
    GestorAnimTanque sdk;
    Carga(sdk, ".TIPO TANQUE_SDK .MODO RAILES .MAXTAPA 8");
    sdk.AbreTapa(o.get(), 0, false);
    EXPECT_EQ(sdk.abriendo, 0);
    sdk.AbreTapa(o.get(), 0, true);
    EXPECT_EQ(sdk.abriendo, 1);
    // The last argument is the go flag here too. The opening stays under way after this refused
    // close, and the tick count below relies on that.
    sdk.CierraTapa(o.get(), true, false);
    EXPECT_EQ(sdk.cerrando, 0);

    // Up from T0 to T1, open to T2, down to T3, then closed; the opening ends past T3.
    const int32_t marcas[4] = {2, 6, 10, 14};
    std::copy(std::begin(marcas), std::end(marcas), sdk.marcasTapa);
    // The hatch goes from 0 to -MAXTAPA. On the way up, tick 4 is halfway from 2 to 6, so -8 * 2/4
    // = -4; on the way down, tick 12 is halfway from 10 to 14 and gives -4 again.
    const struct {
        int32_t n;
        float tapa;
    } casos[] = {{1, 0}, {2, 0}, {4, -4}, {6, -8}, {10, -8}, {12, -4}, {14, 0}, {15, 0}};
    for (const auto& c : casos) {
        // GetTapa works from the counter and the marks, so the test can jump to any tick without
        // running Update.
        sdk.contadorTapa = c.n;
        EXPECT_FLOAT_EQ(sdk.GetTapa(), c.tapa) << c.n;
    }
    sdk.contadorTapa = 0;
    // Fourteen updates bring the counter to T3 = 14, which still counts as opening; the fifteenth
    // goes past it.
    for (int i = 0; i < 14; i++) sdk.Update();
    EXPECT_EQ(sdk.abriendo, 1);
    sdk.Update();
    EXPECT_EQ(sdk.abriendo, 0);
    // A ramp of no length does not divide by zero.
    sdk.marcasTapa[1] = sdk.marcasTapa[0];
    // Both marks are now 2, so the ramp's fraction would be 0/0. The result is the fully raised
    // -8, where the same tick gave 0 with the longer ramp.
    sdk.contadorTapa = sdk.marcasTapa[0];
    EXPECT_FLOAT_EQ(sdk.GetTapa(), -8);
}

TEST_F(AnimTanque, ArtilleroEnLaEscotillaCambiaSuPalabraDeEstado) {
    GestorAnimTanque g;
    Carga(g, ".TIPO TANQUE_PANZER .MODO RAILES");
    Conductor();
    conductor.tipoMotor = 1;
    g.MontaArtillero(hab.ocupantes[0].get());
    ASSERT_TRUE(g.artilleroMontado);
    // 39 is 32 + 7. Getting down takes off the 32 but does not bring back the initial 1, so the
    // word ends at 7.
    EXPECT_EQ(conductor.tipoMotor, 39u);
    g.DesmontaArtillero();
    EXPECT_FALSE(g.artilleroMontado);
    EXPECT_EQ(conductor.tipoMotor, 7u);
}

TEST_F(AnimTanque, VolanteSoloConConductorYVuelveAlCentro) {
    GestorAnimTanque g;
    Carga(g, ".TIPO TANQUE_SDK .MODO RAILES .VOLANTE_ACELERACION 0.1 .VEL_ANG_REF_PORCENTAGE_GIRO_VOLANTE 4");
    // Both speeds are positive and equal, and the turn matches the 4-degree reference, which asks
    // for full lock. The first update still leaves the wheel centred because nobody is driving.
    motor.rumbo = motor.rapidez = 3;
    motor.giro = Grados(4);
    g.Update();
    EXPECT_FLOAT_EQ(g.volante, 0.5f);
    Conductor();
    // At 0.1 a tick, five updates cover the way from 0.5 to 0; the other five show that the wheel
    // stops at the end of its range.
    for (int i = 0; i < 10; i++) g.Update();
    // A full left turn forward puts the wheel at 0.
    EXPECT_NEAR(g.volante, 0.0f, 1e-6);
    motor.rumbo = motor.rapidez = 0;
    motor.giro = 0;
    g.Update();
    EXPECT_NEAR(g.volante, 0.1f, 1e-6);
    for (int i = 0; i < 3; i++) g.Update();
    EXPECT_NEAR(g.volante, 0.4f, 1e-6);
    // The first of these reaches the centre and the second is spare, so the check also shows that
    // the wheel doesn't overshoot and that its moving flag has dropped.
    for (int i = 0; i < 2; i++) g.Update();
    EXPECT_FLOAT_EQ(g.volante, 0.5f);
    EXPECT_EQ(g.volanteMoviendo, 0);

    // Without a reference turning speed the wheel is not steered.
    GestorAnimTanque sinRef;
    // The driver seated earlier is still in the shared compartment, so the missing reference is
    // what keeps this wheel centred.
    Carga(sinRef, ".TIPO TANQUE_SDK .MODO RAILES .VOLANTE_ACELERACION 0.1");
    motor.rumbo = motor.rapidez = 3;
    motor.giro = Grados(4);
    sinRef.Update();
    EXPECT_FLOAT_EQ(sinRef.volante, 0.5f);
}

TEST_F(AnimTanque, OrugasSiguenMarchaYGiroSalvoEnAgua) {
    GestorAnimTanque g;
    Carga(g, ".TIPO TANQUE_ANFIBIO .ANFIBIO 1 .MODO RAILES .RUEDAS_AVANCE_FACTOR_LINEAL 2 "
             ".RUEDAS_AVANCE_FACTOR_ANGULAR 3");
    motor.velocidad[0] = 1.5f;
    motor.giro = Grados(1);
    g.Update();
    // Speed 1.5 times factor 2 gives 3, and 1 degree times factor 3 gives 3. A positive turn takes
    // that from the left track and adds it to the right: 0 and 6.
    EXPECT_NEAR(g.orugaIzq, 3.0f - 3.0f, 1e-4);
    EXPECT_NEAR(g.orugaDer, 3.0f + 3.0f, 1e-4);
    // The advance accumulates from tick to tick; in water it is left as it was, so the right track
    // stays at 6 instead of reaching 12.
    g.enAgua = 1;
    g.Update();
    EXPECT_NEAR(g.orugaDer, 6.0f, 1e-4);
}

TEST_F(AnimTanque, SueloLlanoYZanjaBajoUnaRueda) {
    GestorAnimTanque g;
    Carga(g, ".TIPO TANQUE_PANZER .MODO RAILES .ANGULO_LONGITUDINAL_DEFECTO 1.5 .ANGULO_TRANSVERSAL_DEFECTO -2 "
             ".MAX_DIF_ALTURA_RUEDAS 10 .PLANO0_FACTOR 1 .PLANO1_FACTOR 1 .PLANO2_FACTOR 1");
    Ruedas(g);
    float izq[6][3], der[6][3];
    Suelo(g, 0, izq, der);
    g.AjustaSuelo(izq, der);
    EXPECT_NEAR(g.cabeceoSuelo, 0, 1e-4);
    EXPECT_NEAR(g.balanceoSuelo, 0, 1e-4);
    EXPECT_NEAR(g.alturaCuerpo, 0, 1e-4);
    // The default angles are kept apart from the ground fit and are added on top, so level ground
    // shows exactly the keys' 1.5 and -2.
    EXPECT_NEAR(g.cabeceoSuelo + g.longTierra.valor + g.anguloLongDefecto, 1.5f, 1e-4);
    EXPECT_NEAR(g.balanceoSuelo + g.transTierra.valor + g.anguloTransDefecto, -2.0f, 1e-4);
    for (float h : g.alturaRuedasIzq) EXPECT_NEAR(h, 0, 1e-4);

    // A deep ditch under one wheel: that wheel hangs the largest difference below the plane.
    Suelo(g, 0, izq, der);
    izq[1][2] = -500;
    g.AjustaSuelo(izq, der);
    // The plane is z = a*x + b*y + c, evaluated at the wheel's own point. The ditch drags the
    // fitted plane down as well, so the expected height has to come from the plane after the fit
    // and not from a fixed number.
    const float plano = g.plano[0] * izq[1][0] + g.plano[1] * izq[1][1] + g.plano[2];
    EXPECT_NEAR(g.alturaRuedasIzq[1], plano - 10, 1e-3);
    EXPECT_LT(g.plano[2], 0.0f);
    // A shallow dip is followed.
    Suelo(g, 0, izq, der);
    // A dip of 3 stays within the allowed difference of 10, so the wheel rests on the ground
    // itself.
    izq[1][2] = -3;
    g.AjustaSuelo(izq, der);
    EXPECT_NEAR(g.alturaRuedasIzq[1], -3, 1e-3);
}

TEST_F(AnimTanque, InclinacionSubePorPasosYBajaDeGolpe) {
    GestorAnimTanque g;
    Carga(g, ".TIPO TANQUE_PANZER .MODO RAILES .FACTOR_LONGITUDINAL 1 .MAX_ANGULO_LONGITUDINAL 20 "
             ".ACELERACION_LONGITUDINAL 2");
    float izq[6][3], der[6][3];
    // Ruedas is not called here: the test looks only at the acceleration tilt, which does not
    // depend on where the wheels are.
    Suelo(g, 0, izq, der);
    for (int i = 1; i <= 5; i++) {
        // The speed grows by 10 each tick, so the tilt's target stays at 10 * factor 1 = 10, under
        // the limit of 20. Steps of 2 reach it on the fifth tick, and the ramp then switches off.
        // LeeMotor must come first, as it takes in the speed that AjustaSuelo uses.
        motor.velocidad[0] = 10.0f * float(i);
        g.LeeMotor();
        g.AjustaSuelo(izq, der);
        EXPECT_NEAR(g.longTierra.valor, 2.0f * float(i), 1e-4) << i;
    }
    EXPECT_EQ(g.longTierra.activa, 0);
    // A gain of only 3 lowers the target to 3. The tilt drops there from 10 in one tick, whereas a
    // ramp of 2 would have given 8.
    motor.velocidad[0] += 3;
    g.LeeMotor();
    g.AjustaSuelo(izq, der);
    EXPECT_NEAR(g.longTierra.valor, 3.0f, 1e-4);
}

TEST_F(AnimTanque, BalanceoSeParaEnLaMediaVuelta) {
    GestorAnimTanque g;
    Carga(g, ".TIPO TANQUE_ANFIBIO .ANFIBIO 1 .MODO RAILES .VEL_MAMBOLEO_ALFA 10 .VEL_MAMBOLEO_BETA 10 "
             ".VEL_MAMBOLEO_VERTICAL 10");
    g.enAgua = 1;
    g.IniciaBalanceo();
    // Ten degrees a tick for nine ticks is a quarter turn.
    for (int i = 0; i < 9; i++) g.Update();
    EXPECT_FALSE(g.IsQuieto());
    EXPECT_NEAR(double(g.fase[0]) * 360.0 / 4294967296.0, 90.0, 1e-3);
    EXPECT_GT(g.balanceoAgua[0], 0.0f);
    g.ParaBalanceo();
    // The limit keeps a rocking that never stops from hanging the test.
    int ticks = 0;
    while (g.estadoBalanceo != 0 && ticks < 100) g.Update(), ticks++;
    // Ten degrees is 119304647 units once truncated, and eighteen steps make 2147483646, two short
    // of the half turn. The ninth tick after the stop therefore just misses it, and the tenth
    // reaches it and is held at exactly 0x80000000.
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(g.fase[0], 0x80000000u);
    g.Update();
    EXPECT_FLOAT_EQ(g.balanceoAgua[0], 0.0f);
}

TEST_F(AnimTanque, DisparoVueloRetrocesoYSacudida) {
    TablaSectores tabla;
    ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 8}}), 0);
    PoligonoSuelo* pol = tabla.GetSector(0)->GetPoligono(0);
    ASSERT_NE(pol, nullptr);
    RegistraBichos(mundo, {&tanque});
    // The tank stands 205 from the target, far enough for the slow shell below to fly longer than
    // the shot's 12 ticks of stages.
    tanque.pos[0] = -200;
    const float p[3] = {5, 0, 0};
    const std::string claves = ".MODO RAILES .T_ETAPA0_DISPARO 4 .T_ETAPA1_DISPARO 8 .T_ETAPA2_DISPARO 12 "
                               ".MAX_ANG_LONG_DISPARO 6 .TANTO_X_UNO_MAX_LONG 0.5 .T_ETAPA0_RETROCESO_CANION 2 "
                               ".T_ETAPA1_RETROCESO_CANION 6 .MAX_RETROCESO 10 .RETROCESO_TANTO_X_UNO_MAX 0.5 ";

    // A shell with no flight time lands on the shot's first tick.
    GestorAnimTanque g;
    Carga(g, ".TIPO TANQUE_PANZER .EXPL_VEL_BALA 1000000 " + claves);
    g.IniciaDisparo(p, pol);
    ASSERT_EQ(g.disparando, 1);
    EXPECT_EQ(g.ticksVuelo, 0);
    EXPECT_EQ(g.poligonoImpacto, pol);
    g.Update();
    EXPECT_EQ(g.impactado, 1);
    // The recoil reaches its fraction at the end of stage 0, the kick likewise.
    g.Update(), g.Update();
    // The first update is tick 0, so the third is tick 2, the end of the recoil's stage 0: 10 *
    // 0.5 = 5.
    EXPECT_NEAR(g.retroceso, 5.0f, 1e-3);
    g.Update(), g.Update();
    // Fifth update, tick 4, the end of the kick's stage 0: 6 * 0.5 = 3. Only the size is checked,
    // not the side it leans to.
    EXPECT_NEAR(std::fabs(g.angSacudida[0]), 3.0f, 1e-3);
    // Thirteen updates in all reach tick 12, the end of the last stage; the shell has landed long
    // before, so the shot can finish.
    for (int i = 0; i < 8; i++) g.Update();
    EXPECT_EQ(g.disparando, 0);
    EXPECT_TRUE(g.IsQuieto());

    // A slow shell still flying at the last stage keeps the shot until it lands.
    GestorAnimTanque lento;
    Carga(lento, ".TIPO TANQUE_PANZER .EXPL_VEL_BALA 10 " + claves);
    lento.IniciaDisparo(p, pol);
    // 205 / 10 = 20.5, rounded to 21 ticks.
    EXPECT_EQ(lento.ticksVuelo, 21);
    // Tick 14 is past the last stage, yet the shot is held open by the shell.
    for (int i = 0; i < 15; i++) lento.Update();
    EXPECT_EQ(lento.disparando, 1);
    EXPECT_EQ(lento.impactado, 0);
    // The twenty-second update is tick 21: the shell lands and the shot ends in that same tick.
    for (int i = 0; i < 7; i++) lento.Update();
    EXPECT_EQ(lento.impactado, 1);
    EXPECT_EQ(lento.disparando, 0);

    // Zero keys give no kick, no recoil and no division by zero; the amphibious tank has no cannon.
    GestorAnimTanque cero;
    // The kick has a size but the stages have no length, so each ramp's fraction would be divided
    // by zero.
    Carga(cero, ".TIPO TANQUE_PANZER .MODO RAILES .TANTO_X_UNO_MAX_LONG 1 .MAX_ANG_LONG_DISPARO 6");
    cero.IniciaDisparo(p, pol);
    for (int i = 0; i < 3; i++) {
        cero.Update();
        EXPECT_TRUE(std::isfinite(cero.angSacudida[0]));
        EXPECT_TRUE(std::isfinite(cero.retroceso));
    }
    GestorAnimTanque anfibio;
    Carga(anfibio, ".TIPO TANQUE_ANFIBIO .MODO RAILES");
    anfibio.IniciaDisparo(p, pol);
    EXPECT_EQ(anfibio.disparando, 0);
    // No floor at the target: the shot ends at once.
    GestorAnimTanque sinSuelo;
    Carga(sinSuelo, ".TIPO TANQUE_PANZER .MODO RAILES");
    sinSuelo.IniciaDisparo(p, nullptr);
    EXPECT_EQ(sinSuelo.disparando, 0);
}

TEST_F(AnimTanque, SacudidaSegunDistancia) {
    tanque.pos[0] = tanque.pos[1] = tanque.pos[2] = 0;
    // Full strength up to 100, then a straight fall to nothing at 300: at 200 it is (300 - 200) /
    // 200 = 0.5. Beyond 300 it stays at 0 and does not turn negative.
    const struct {
        float distancia;
        float fuerza;
    } casos[] = {{50, 1}, {100, 1}, {200, 0.5f}, {300, 0}, {400, 0}};
    for (const auto& c : casos) {
        GestorAnimTanque g;
        Carga(g, ".TIPO TANQUE_PANZER .MODO RAILES .T_ETAPA2_DISPARO 5");
        // Straight behind: all of it along the hull.
        const float explosion[3] = {-c.distancia, 0, 0};
        g.IniciaSacudida(explosion, nullptr);
        EXPECT_EQ(g.sacudiendo, 1);
        EXPECT_NEAR(std::fabs(g.dirSacudida[0]), c.fuerza, 1e-4) << c.distancia;
        EXPECT_NEAR(g.dirSacudida[1], 0.0f, 1e-4) << c.distancia;
        // Even a kick of no strength runs its stages.
        EXPECT_FALSE(g.IsQuieto());
    }
}

TEST_F(AnimTanque, ExplosionEsperaAlMotorYAcabaTrasFrameInicio) {
    RegistraBichos(mundo, {&tanque});
    GestorAnimTanque g;
    Carga(g, ".TIPO TANQUE_ANFIBIO .ANFIBIO 1 .MODO RAILES .FRAME_INICIO 3");
    // The destruction starts with the motor running, to hold it in its first substate.
    motor.estadoMotor = Motor::ESTADO_EN_CURSO;
    g.Destruye();
    EXPECT_EQ(g.explotando, 1);
    g.Update();
    // Waits while the motor still runs.
    EXPECT_EQ(g.subEstadoExplosion, 0);
    motor.estadoMotor = 0;
    g.Update();
    EXPECT_EQ(g.subEstadoExplosion, 1);
    // Ticks 0 to 3, then the one after FRAME_INICIO ends it; destroying it again meanwhile does
    // not start over.
    g.Update(), g.Update();
    g.Destruye();
    EXPECT_EQ(g.subEstadoExplosion, 1);
    // The counter goes on from 2; a restart would have put it back to 0.
    EXPECT_EQ(g.contadorExplosion, 2);
    g.Update(), g.Update();
    EXPECT_EQ(g.explotando, 1);
    // The fifth update since the motor was seen stopped ends it.
    g.Update();
    EXPECT_EQ(g.explotando, 0);
    // Out of water it stays visible.
    EXPECT_TRUE(tanque.visibleDeseado);
}

TEST_F(AnimTanque, GuardaCargaYGuardaLosMismosBytes) {
    RegistraBichos(mundo, {&tanque});
    GestorAnimTanque g;
    Carga(g, ".TIPO TANQUE_TIGER .MODO LIBRE .CAMBIAR_ANI 1 .ANI_EXPLOTANDO TIGER_ROTO .FACTOR_LONGITUDINAL 3 "
             ".MAX_ANGULO_LONGITUDINAL 9 .ACELERACION_LONGITUDINAL 1 .MAXTAPA 7 .T_ETAPA2_DISPARO 10");
    // A tick under way and a shake give the saved form some running state besides the keys.
    motor.velocidad[0] = 2;
    g.Update();
    g.IniciaSacudida(tanque.pos, nullptr);
    g.Update();
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(g.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    // Loaded byte, tag, the tank's counted name, the two blocks, the polygon, the gunner, the
    // explosion block and the tag.
    const size_t inicioBloque1 = 1 + 4 + (4 + 8);
    const size_t inicioBloque3 = inicioBloque1 + 836 + 68 + 8 + (4 + 1);
    // The edits below write at fixed offsets, so the layout is confirmed first; a change of size
    // stops the test here.
    ASSERT_EQ(a.size(), inicioBloque3 + 120 + 4);
    GestorAnimTanque otro;
    ASSERT_EQ(otro.Serializa(0, LeeBloqueTanque(a).get()), 0);
    // The tank is saved by name and found again among the registered creatures, which is why it
    // was registered at the start.
    EXPECT_EQ(otro.tanque, &tanque);
    EXPECT_EQ(otro.tipo, GestorAnimTanque::TIGER);
    EXPECT_EQ(otro.sacudiendo, 1);
    EXPECT_EQ(otro.longTierra.valor, g.longTierra.valor);
    EXPECT_FLOAT_EQ(otro.maxTapa, 7);
    EXPECT_STREQ(otro.aniExplotando, "TIGER_ROTO");
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    // Comparing all the bytes also covers the fields not checked one by one above.
    EXPECT_EQ(BytesEscritos(w2), a);

    // A name filling its 100 bytes is cut; a wrong tag or an unknown type fails the load.
    std::vector<uint8_t> largo = a;
    // This fills the whole name field and leaves no room for a terminator; the load keeps 99
    // letters and ends the text in the last byte.
    for (size_t i = 0; i < 100; i++) largo[inicioBloque3 + i] = 'A';
    GestorAnimTanque cortado;
    ASSERT_EQ(cortado.Serializa(0, LeeBloqueTanque(largo).get()), 0);
    EXPECT_EQ(std::string(cortado.aniExplotando).size(), 99u);
    std::vector<uint8_t> etiqueta = a;
    etiqueta.back() = 'X';
    GestorAnimTanque malo;
    EXPECT_EQ(malo.Serializa(0, LeeBloqueTanque(etiqueta).get()), 1);
    EXPECT_EQ(malo.cargado, 0);
    std::vector<uint8_t> tipo = a;
    // The type sits 8 bytes into the first block. The tags are intact in this copy, so the type
    // alone makes the load fail.
    tipo[inicioBloque1 + 8] = 9;
    EXPECT_EQ(malo.Serializa(0, LeeBloqueTanque(tipo).get()), 1);
}
