// The engine-state manager over the world's sounds: loading by type, the start and idle, the flags,
// ramps, dynamic frequency, extras, the inflatable boat, release and the saved form.
#include "Juego/Sonidos/EntornoSndFis.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Motores/MotorRuedas.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"
#include "Juego/Vehiculos/TipoVehiculo.h"
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/StreamsGrabacion.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using GEV = GestorEstadosVehiculo;

// Packs four characters into one integer with the first in the top byte, so "VVEH" gives
// 0x56564548, the form in which the engine and the loops hold their sound keys. The uint8_t casts
// stop a character above 127 from spreading its sign over the other bytes.
int32_t Codigo(const char* c) {
    return int32_t((uint32_t(uint8_t(c[0])) << 24) | (uint32_t(uint8_t(c[1])) << 16) | (uint32_t(uint8_t(c[2])) << 8) |
                   uint32_t(uint8_t(c[3])));
}

// A jeep's set: a one-shot start and stop, looping idle and moving sounds.
const char* const kJeep = ".TIPO WILLIS .FLI_LOGICO VVEH .FLI_ST_ARRANCAR PIST .FLI_ST_RALENTI MOTO "
                          ".FLI_ST_MOVIENDOSE LLV1 .FLI_ST_MOVIENDOSERAPIDO RIOS .FLI_ST_MOVIENDOSESRAPIDO MOTO "
                          ".FLI_ST_APAGANDO ALRM .FLI_ST_DERRAPE RIOS";

// Fixture that puts one jeep with wheels into a private world wired to the test sound manager and
// a noise manager. Each test makes its own engine manager, since loading and saving are part of
// what is checked.
class EstadosMotor : public EntornoSndFis {
protected:
    void SetUp() override {
        EntornoSndFis::SetUp();
        mundo.gestorRuidos = &ruidos;
        mundo.gestorSndFis = &snd;
        ruidos.Init();
        // The world pointer is global, so the previous one is kept here for TearDown to put back;
        // otherwise later tests would be left with a world that has been destroyed.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // A saved engine names its vehicle by text, so the jeep has to be registered for a load to
        // find it again.
        RegistraBichos(mundo, {&jeep});
        jeep.motor = &motor;
    }
    // Undoes the links before the members die. They are destroyed in reverse order, so the motor
    // goes before the jeep and the jeep before the world, and each link would otherwise point at a
    // dead object.
    void TearDown() override {
        jeep.motor = nullptr;
        VaciaBichos(mundo);
        g_Mundo = anterior;
        ruidos.QuitaTodos();
        EntornoSndFis::TearDown();
    }
    // Returns the root of a document that stays in documentos, because the node belongs to it and
    // must live while the test reads it. Text that fails to parse gives null, which Init refuses.
    const NodoMsb* Nodo(const std::string& texto) {
        DocumentoMsb* doc = parser.ParseTexto(("[ " + texto + " ]").c_str(), nullptr);
        if (!doc) return nullptr;
        documentos.push_back(doc);
        return doc->GetRaiz();
    }
    // The extra keys go after the jeep's own in the same node. A failed ASSERT leaves just this
    // helper: the calling test goes on, with an engine that has no vehicle.
    void Carga(GEV& g, const std::string& extra) {
        ASSERT_EQ(g.Init(Nodo(std::string(kJeep) + " " + extra), "JEEP1"), 0) << g.GetError();
        g.SetBicho(&jeep);
    }
    // Gives 0 when the handle names no running loop, so comparing with a key checks both that the
    // loop is alive and that it plays the right sound.
    int32_t ClaveLoop(int32_t id) const {
        const LoopSonido* l = snd.FindLoop(id);
        return l ? l->clave : 0;
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    Bicho jeep{"JEEP1"};
    MotorRuedas motor;
};

// Wraps raw bytes in a block and reads them back, so a test can alter a saved engine before
// loading it. Without the rewind the load would begin at the end of what was just written.
std::unique_ptr<StreamGrabacionLectura> LeeBloqueMotor(const std::vector<uint8_t>& datos) {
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

// Names must match in full and in case. An unknown, empty or null name gives -1, and a number
// outside the table gives a null name.
TEST(TipoVehiculo, NombresExactos) {
    EXPECT_EQ(TipoVehiculoDeNombre("WILLIS"), TV_WILLIS);
    EXPECT_EQ(TipoVehiculoDeNombre("LANCHA_MOTORA"), TV_LANCHA_MOTORA);
    EXPECT_EQ(TipoVehiculoDeNombre("willis"), -1);
    EXPECT_EQ(TipoVehiculoDeNombre(""), -1);
    EXPECT_EQ(TipoVehiculoDeNombre(nullptr), -1);
    EXPECT_STREQ(NombreTipoVehiculo(TV_CANION_ESTATICO), "CANION_ESTATICO");
    EXPECT_EQ(NombreTipoVehiculo(9), nullptr);
}

TEST_F(EstadosMotor, InitCompruebaElJuegoDeSonidosDelTipo) {
    struct Caso {
        std::string texto;
        // Does two jobs: null marks a row that must load, and other text must appear in the error
        // next to the vehicle's name.
        const char* falta; // null when it loads
    };
    const std::string camion = ".TIPO CAMION .FLI_LOGICO ZZZZ .FLI_ST_ARRANCAR PIST .FLI_ST_RALENTI MOTO "
                               ".FLI_ST_MOVIENDOSE LLV1 .FLI_ST_MOVIENDOSERAPIDO RIOS .FLI_ST_MOVIENDOSESRAPIDO MOTO "
                               ".FLI_ST_APAGANDO ALRM";
    // The first replace cuts 20 characters, the skid key with its space and value. The second
    // changes the first MOTO found, which is the idle's, and leaves the later one for very fast
    // movement, so the error has to name the idle.
    const Caso casos[] = {
        {kJeep, nullptr},
        // A lorry reads no skid; the noise kind is taken as it stands.
        {camion, nullptr},
        {".TIPO ZODIAC .FLI_LOGICO VVEH .FLI_ST_INFLAR PIST .FLI_ST_DESINFLAR ALRM .FLI_ST_PINCHAR TRN1", nullptr},
        {".TIPO CANION_ESTATICO .FLI_LOGICO VVEH .FLI_ST_EXTRA_GIRATORRETA MOTO .FLI_ST_EXTRA_INCLINACANION LLV1",
         nullptr},
        {std::string(kJeep).replace(std::string(kJeep).find(".FLI_ST_DERRAPE"), 20, ""), "FLI_ST_DERRAPE"},
        {std::string(kJeep).replace(std::string(kJeep).find("MOTO"), 4, "ZZZZ"), "FLI_ST_RALENTI"},
        {".TIPO TANQUE .FLI_LOGICO VVEH", "FLI_ST_ARRANCAR"},
        {".TIPO CAMION_JAPO", "CAMION_JAPO"},
        {".TIPO BICICLETA", "BICICLETA"},
        {"", "INDEFINIDO"},
    };
    for (const Caso& c : casos) {
        // A new manager for each row, so cargado cannot be left at 1 by a row that loaded.
        GEV g;
        const int r = g.Init(Nodo(c.texto), "JEEP1");
        if (!c.falta) {
            EXPECT_EQ(r, 0) << c.texto << ": " << g.GetError();
            EXPECT_EQ(g.cargado, 1);
            continue;
        }
        EXPECT_EQ(r, 1) << c.texto;
        EXPECT_EQ(g.cargado, 0);
        EXPECT_NE(g.GetError().find("JEEP1"), std::string::npos) << g.GetError();
        EXPECT_NE(g.GetError().find(c.falta), std::string::npos) << g.GetError();
    }
    GEV g;
    EXPECT_EQ(g.Init(nullptr, "JEEP1"), 1);
    // The sounds are preloaded through the world's manager; without one the load fails.
    mundo.gestorSndFis = nullptr;
    // The same text loaded in the table above, so the failure comes from the absent sound manager,
    // and the error names the start sound.
    EXPECT_EQ(g.Init(Nodo(kJeep), "JEEP1"), 1);
    EXPECT_NE(g.GetError().find("FLI_ST_ARRANCAR"), std::string::npos);
    mundo.gestorSndFis = &snd;
    // The manager that has just failed twice loads now, so a failure does not spoil it for later
    // use. The unknown flag OTRO is passed over without an error.
    ASSERT_EQ(g.Init(Nodo(std::string(kJeep) + " .FLAGS ( SONIDO_INIT OTRO ) .FACTOR_FRECUENCIA_DINAMICA 0.5 "
                                               ".VEL_MOV_A_RAL 0.25 .CONTROL_DINAMICO_FRECUENCIA 1"),
                     "JEEP1"),
              0);
    EXPECT_EQ(g.sonidoInit, 1);
    // SONIDO and SONIDO_INIT are separate flags: although one name begins with the other, giving
    // the longer one must not turn on the engine loops.
    EXPECT_EQ(g.sonido, 0);
    EXPECT_EQ(g.controlDinamico, 1);
    EXPECT_FLOAT_EQ(g.factorDinamico, 0.5f);
    EXPECT_FLOAT_EQ(g.rampas[GEV::VEL_MOV_A_RAL], 0.25f);
    EXPECT_EQ(g.sonidos[GEV::S_LOGICO], Codigo("VVEH"));
    // A jeep has no inflating sound, so its slot stays at 0.
    EXPECT_EQ(g.sonidos[GEV::S_INFLAR], 0);
}

TEST_F(EstadosMotor, ArranqueYRalenti) {
    GEV g;
    Carga(g, ".FLAGS ( SONIDO )");
    g.CambiaEstado(GEV::ST_ARRANCANDO);
    EXPECT_EQ(g.estado, GEV::ST_ARRANCANDO);
    ASSERT_NE(g.hSonido, 0);
    EXPECT_EQ(g.sonidoEsLoop, 0);
    ASSERT_NE(g.ruido, nullptr);
    // Nothing has been mixed yet, so the start sound is still playing and this update must leave
    // the state alone.
    g.Update();
    EXPECT_EQ(g.estado, GEV::ST_ARRANCANDO);
    // Mixing and then passing two ticks lets the one-shot run out. The next Update finds it over
    // and moves on to idling with its loop.
    Mezcla();
    PasaTicks(2);
    g.Update();
    EXPECT_EQ(g.estado, GEV::ST_RALENTI);
    EXPECT_EQ(g.sonidoEsLoop, 1);
    EXPECT_EQ(ClaveLoop(g.hSonido), Codigo("MOTO"));
    EXPECT_FLOAT_EQ(g.frecuencia, 1.0f);
    ASSERT_NE(g.ruido, nullptr);
    // Starting while idling changes nothing.
    const int32_t h = g.hSonido;
    g.CambiaEstado(GEV::ST_ARRANCANDO);
    EXPECT_EQ(g.estado, GEV::ST_RALENTI);
    EXPECT_EQ(g.hSonido, h);
    EXPECT_TRUE(g.IsSinMovimiento());
    // The history: off, starting, idling.
    EXPECT_EQ(g.historia[1], GEV::ST_ARRANCANDO);
    EXPECT_EQ(g.historia[2], GEV::ST_RALENTI);
    // Three entries also show that the start refused while idling was not recorded.
    EXPECT_EQ(g.numHistoria, 3);
    // Off: every sound but the skid's and the noise end.
    g.ActivaExtra(GEV::STX_DERRAPANDO);
    const int32_t derrape = g.hDerrape;
    g.CambiaEstado(GEV::ST_INACTIVO);
    EXPECT_EQ(snd.FindLoop(h), nullptr);
    EXPECT_NE(snd.FindLoop(derrape), nullptr);
    EXPECT_EQ(g.ruido, nullptr);
    EXPECT_TRUE(g.TieneFlag(GEV::STX_DERRAPANDO));
}

// With neither sound flag there is no start sound to wait for, so a single update reaches idling.
// The noise does not depend on the flags and is raised all the same.
TEST_F(EstadosMotor, SinSonidoElRuidoSigue) {
    GEV g;
    Carga(g, "");
    g.CambiaEstado(GEV::ST_ARRANCANDO);
    EXPECT_EQ(g.hSonido, 0);
    ASSERT_NE(g.ruido, nullptr);
    g.Update();
    EXPECT_EQ(g.estado, GEV::ST_RALENTI);
    EXPECT_EQ(g.hSonido, 0);
    EXPECT_NE(g.ruido, nullptr);
    EXPECT_TRUE(snd.GetLoops().empty());
}

// SONIDO_INIT alone gives the one-shot start and stop but no loops, so idling and moving hold no
// handle, while starting and stopping still wait for their sound to end.
TEST_F(EstadosMotor, SoloSonidoInicialSinBucles) {
    GEV g;
    Carga(g, ".FLAGS ( SONIDO_INIT )");
    g.CambiaEstado(GEV::ST_ARRANCANDO);
    EXPECT_NE(g.hSonido, 0);
    Mezcla();
    PasaTicks(2);
    g.Update();
    EXPECT_EQ(g.estado, GEV::ST_RALENTI);
    EXPECT_EQ(g.hSonido, 0);
    g.CambiaEstado(GEV::ST_MOVIENDOSE);
    EXPECT_EQ(g.enRampa, 0) << "ramps wait for the engine sounds";
    g.CambiaEstado(GEV::ST_RALENTI);
    g.CambiaEstado(GEV::ST_APAGANDO);
    EXPECT_NE(g.hSonido, 0);
    // The stop sound has not been mixed, so the engine must still be stopping. It goes off at the
    // update after the sound has run out.
    g.Update();
    EXPECT_EQ(g.estado, GEV::ST_APAGANDO);
    Mezcla();
    PasaTicks(2);
    g.Update();
    EXPECT_EQ(g.estado, GEV::ST_INACTIVO);
    EXPECT_TRUE(snd.GetLoops().empty());
}

// An engine started straight into a moving state keeps the start's single-play handle while it
// moves; a game loaded then keeps it through its first update, as the game that went on did.
TEST_F(EstadosMotor, CargadoConservaElHandleDelArranque) {
    GEV g;
    Carga(g, ".FLAGS ( SONIDO_INIT )");
    g.CambiaEstado(GEV::ST_MOVIENDOSE);
    ASSERT_EQ(g.estado, GEV::ST_MOVIENDOSE);
    ASSERT_NE(g.hSonido, 0);
    ASSERT_EQ(g.sonidoEsLoop, 0);
    StreamGrabacionEscritura w(64, 64);
    // Saved before the first update, so that the running engine and the loaded one both take that
    // update from the same state and can be compared afterwards.
    ASSERT_EQ(g.Serializa(1, &w), 0);
    const std::vector<uint8_t> a = BytesEscritos(w);
    g.Update();
    GEV otro;
    ASSERT_EQ(otro.Serializa(0, LeeBloqueMotor(a).get()), 0);
    otro.Update();
    EXPECT_EQ(otro.hSonido, g.hSonido);
    StreamGrabacionEscritura w2(64, 64), w3(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    ASSERT_EQ(g.Serializa(1, &w3), 0);
    // Comparing whole blocks catches a difference in any saved field, not just in the handle.
    EXPECT_EQ(BytesEscritos(w2), BytesEscritos(w3));
    g.Release();
    otro.Release();
}

TEST_F(EstadosMotor, RampasDeFrecuencia) {
    GEV g;
    Carga(g, ".FLAGS ( SONIDO ) .FREQ_FINAL_RAL_A_MOV 1.5 .VEL_RAL_A_MOV 0.1 .FREQ_MOV 1.6 .FREQ_MOV_RAP 1.2 "
             ".FREQ_MOV_SRAP 2 .VEL_MOV_SRAP_MOV_RAP 0.05 .FREQ_FINAL_RAL_A_MOV_SRAP 2");
    g.CambiaEstado(GEV::ST_ARRANCANDO);
    Mezcla();
    PasaTicks(2);
    g.Update();
    ASSERT_EQ(g.estado, GEV::ST_RALENTI);
    // Idle to moving: the idle loop climbs 0.1 a tick to 1.5, then the moving loop at 1.6.
    g.CambiaEstado(GEV::ST_MOVIENDOSE);
    ASSERT_EQ(g.enRampa, 1);
    g.Update();
    EXPECT_NEAR(g.frecuencia, 1.1f, 1e-6);
    EXPECT_EQ(ClaveLoop(g.hSonido), Codigo("MOTO"));
    // Starts at 1 for the update already made, so it ends as the number of updates in the ramp.
    // From 1.0 to 1.5 by 0.1 takes five, or six if rounding leaves the fifth just short. A ramp
    // that never ended would leave 21 and fail the upper bound.
    int ticks = 1;
    while (g.enRampa && ticks++ < 20) g.Update();
    EXPECT_GE(ticks, 5);
    EXPECT_LE(ticks, 6);
    EXPECT_FLOAT_EQ(g.frecuencia, 1.6f);
    EXPECT_EQ(ClaveLoop(g.hSonido), Codigo("LLV1"));
    // Very fast to fast with no ramp: a positive step toward a lower target ends at once.
    g.estado = GEV::ST_MOVIENDOSE_SUPER_RAPIDO;
    // State and frequency are written directly, to begin at 2 without first running the ramps that
    // lead there.
    g.frecuencia = 2;
    g.CambiaEstado(GEV::ST_MOVIENDOSE_RAPIDO);
    EXPECT_FLOAT_EQ(g.pasoRampa, 0.05f);
    // One update is enough: 2 is already past the lower target, so the frequency goes straight to
    // the 1.2 of FREQ_MOV_RAP and the loop changes with it.
    g.Update();
    EXPECT_FLOAT_EQ(g.frecuencia, 1.2f);
    EXPECT_EQ(g.enRampa, 0);
    EXPECT_EQ(ClaveLoop(g.hSonido), Codigo("RIOS"));
    // A step of 0 (its key missing) never ends the ramp.
    g.CambiaEstado(GEV::ST_RALENTI);
    ASSERT_EQ(g.enRampa, 1);
    EXPECT_EQ(g.pasoRampa, 0.0f);
    // Fifty updates with a step of 0 leave the frequency at 1.2 and the ramp still on, so the idle
    // loop's own frequency is not reached.
    for (int i = 0; i < 50; i++) g.Update();
    EXPECT_EQ(g.enRampa, 1);
    EXPECT_FLOAT_EQ(g.frecuencia, 1.2f);
}

TEST_F(EstadosMotor, FrecuenciaDinamica) {
    GEV g;
    Carga(g, ".FLAGS ( SONIDO ) .CONTROL_DINAMICO_FRECUENCIA 1 .FACTOR_FRECUENCIA_DINAMICA 0.2 .FREQ_MOV 2");
    g.CambiaEstado(GEV::ST_ARRANCANDO);
    Mezcla();
    PasaTicks(2);
    g.Update();
    // Written directly so that CambiaEstado begins no ramp and the updates below work on a steady
    // moving state.
    g.estado = GEV::ST_MOVIENDOSE;
    g.frecuencia = 2;
    struct Caso {
        float velocidad, maxima, factor, esperado;
    };
    // Speed 1 against a top of 2 gives 1.8 with factor 0.2 but 1.5 with factor 1, so a larger
    // factor pulls further below the nominal 2. A standing vehicle gives 1.5, and one above its
    // top speed gives the full 2, even when that top is negative.
    const Caso casos[] = {{0, 0, 0.2f, 1.5f}, {3, 0, 0.2f, 2}, {1, 2, 0.2f, 1.8f}, {1, 2, 1, 1.5f}, {4, -2, 1, 2}};
    for (const Caso& c : casos) {
        motor.ultimoDesp[0] = c.velocidad;
        motor.velocidad = c.maxima;
        g.factorDinamico = c.factor;
        g.Update();
        EXPECT_FLOAT_EQ(g.frecDinamica, c.esperado) << c.velocidad << " " << c.maxima;
    }
}

TEST_F(EstadosMotor, ExtrasYSuRuido) {
    GEV g;
    Carga(g, ".FLAGS ( SONIDO )");
    g.ActivaExtra(GEV::STX_DERRAPANDO);
    EXPECT_EQ(g.ruido, nullptr) << "the skid raises no noise";
    EXPECT_EQ(ClaveLoop(g.hDerrape), Codigo("RIOS"));
    // Turning off an extra that is not on, and turning on a value that is no extra, must both
    // leave the skid's bit as it was.
    g.DesactivaExtra(GEV::STX_GIRATORRETA);
    g.ActivaExtra(8);
    EXPECT_EQ(g.extras, GEV::STX_DERRAPANDO);
    const int32_t h = g.hDerrape;
    // Asking again for an active extra keeps its loop. A second loop would take over the handle
    // and leave the first with nobody to stop it.
    g.ActivaExtra(GEV::STX_DERRAPANDO);
    EXPECT_EQ(g.hDerrape, h);
    EXPECT_EQ(snd.GetLoops().size(), 1u);
    g.DesactivaExtra(GEV::STX_DERRAPANDO);
    EXPECT_TRUE(snd.GetLoops().empty());
    EXPECT_FALSE(g.TieneFlag(GEV::STX_DERRAPANDO | GEV::STX_GIRATORRETA));
    // A turret raises the noise and ends it when nothing else sounds.
    g.ActivaExtra(GEV::STX_GIRATORRETA);
    EXPECT_NE(g.ruido, nullptr);
    // The jeep's text names no turret sound, yet the extra still raises the noise and sets this
    // mark.
    EXPECT_EQ(g.loopTorreta, 1);
    g.DesactivaExtra(GEV::STX_GIRATORRETA);
    EXPECT_EQ(g.ruido, nullptr);
}

TEST_F(EstadosMotor, BoteHinchableSinSonido) {
    GEV g;
    ASSERT_EQ(g.Init(Nodo(".TIPO ZODIAC .FLI_LOGICO VVEH .FLI_ST_INFLAR PIST .FLI_ST_DESINFLAR ALRM "
                          ".FLI_ST_PINCHAR TRN1 .FLAGS ( SONIDO )"),
                     "ZODIAC1"),
              0);
    g.SetBicho(&jeep);
    // Inflating makes no sound even with SONIDO on and a sound given for it, so there is nothing
    // to wait for and the next update already idles.
    g.CambiaEstado(GEV::ST_INFLANDO);
    EXPECT_EQ(g.estado, GEV::ST_INFLANDO);
    EXPECT_EQ(g.hSonido, 0);
    g.Update();
    EXPECT_EQ(g.estado, GEV::ST_RALENTI);
    // Punctured: the puncture, then the deflation, then off.
    g.CambiaEstado(GEV::ST_PINCHADO);
    EXPECT_NE(g.hSonido, 0);
    // Puncture and deflation are one-shots played in turn, so each needs its own mixing and ticks
    // before an update can move on.
    Mezcla();
    PasaTicks(2);
    g.Update();
    EXPECT_EQ(g.estado, GEV::ST_DESINFLANDO);
    Mezcla();
    PasaTicks(2);
    g.Update();
    EXPECT_EQ(g.estado, GEV::ST_INACTIVO);
}

TEST_F(EstadosMotor, GuardaCargaYGuardaSinUsarLosHandlesLeidos) {
    GEV g;
    Carga(g, ".FLAGS ( SONIDO ) .FREQ_MOV 1.25");
    g.CambiaEstado(GEV::ST_ARRANCANDO);
    Mezcla();
    PasaTicks(2);
    g.Update();
    g.ActivaExtra(GEV::STX_DERRAPANDO);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(g.Serializa(1, &w), 0);
    // The block comes to 303 bytes, 10 of them for the name: 4 for the count and 6 for JEEP1 with
    // its terminator.
    const std::vector<uint8_t> a = BytesEscritos(w);
    // The vehicle's name goes as a counted text with its terminator.
    EXPECT_EQ(a.size(), 1u + 16 + (4 + 6) + 5 + 20 + 4 + 52 + 195);
    GEV otro;
    ASSERT_EQ(otro.Serializa(0, LeeBloqueMotor(a).get()), 0);
    EXPECT_EQ(otro.vehiculo, &jeep);
    // Both managers now hold the same handle to one running loop, which is why the loaded one must
    // not act on it before its first update.
    EXPECT_EQ(otro.hSonido, g.hSonido);
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(otro.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), a);
    // The saved handles name loops of the running game: stopping the loaded engine before its
    // first update leaves them alone.
    const size_t antes = snd.GetLoops().size();
    otro.CambiaEstado(GEV::ST_INACTIVO);
    EXPECT_EQ(snd.GetLoops().size(), antes);
    // Loaded into a world without those loops, the next update starts the engine's loop again.
    GEV tercero;
    ASSERT_EQ(tercero.Serializa(0, LeeBloqueMotor(a).get()), 0);
    const int32_t derrape = g.hDerrape, motorAntes = g.hSonido;
    // Ends the engine loop that the saved handle names, so the update below finds one handle dead
    // and the other, the skid's, still alive.
    g.Release();
    // The skid's loop outlives a release; the engine's does not.
    ASSERT_EQ(snd.GetLoops().size(), 1u);
    tercero.Update();
    EXPECT_EQ(ClaveLoop(tercero.hSonido), Codigo("MOTO"));
    // The dead handle is replaced by that of a new loop, while the skid's living loop is taken
    // over as it is. Hence two loops in all and not three.
    EXPECT_NE(tercero.hSonido, motorAntes);
    EXPECT_EQ(tercero.hDerrape, derrape);
    EXPECT_EQ(snd.GetLoops().size(), 2u);
    tercero.Release();
    // A state no engine has, or a vehicle the world lacks, fails the load.
    std::vector<uint8_t> malo = a;
    // Byte 0 tells whether the engine is loaded and the state begins at byte 1, so this damages
    // the state alone.
    malo[1] = 42;
    GEV roto;
    EXPECT_NE(roto.Serializa(0, LeeBloqueMotor(malo).get()), 0);
    EXPECT_EQ(roto.cargado, 0);
    // The same good block fails once the jeep is gone, because its name can no longer be found.
    VaciaBichos(mundo);
    EXPECT_NE(roto.Serializa(0, LeeBloqueMotor(a).get()), 0);
    EXPECT_EQ(roto.cargado, 0);
    GEV vacio;
    StreamGrabacionEscritura w3(64, 64);
    ASSERT_EQ(vacio.Serializa(1, &w3), 0);
    // An engine that was never loaded is saved as the single byte 0, with no fields after it.
    EXPECT_EQ(BytesEscritos(w3), std::vector<uint8_t>{0});
}
