// The shooting component: set-up and weapon choice, the refused fire calls, the shot sequence
// with its close-target rule and aim following, fire-blind, the postures, and the saved block.
#include "Juego/Disparo/Disparador.h"

#include "ApoyoDisparo.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Motores/Motor.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Drives a Disparador through the order a game would use: Init with a node, SetBicho with its
// owner, a fire call, then Update until the state is DISP_TERMINADO. What a shot causes is read
// from the recording services, mostly by counting the burst sound below, and from the component's
// own state, timer and posture. Accepted fire calls answer true; refused ones answer false. The
// saved block is checked by loading it into a second component and comparing bytes and later
// behaviour.
constexpr int32_t kSonidoRafaga = CodigoDisparo("DMEL");

// A motor that reports a given velocity.
class MotorVelocidad : public Motor {
public:
    // Hands out the member itself, so a test can change the velocity while the motor stays
    // attached.
    const float* GetVectorVelocidad() override { return velocidad; }
    float velocidad[3] = {};
};

class DisparadorTest : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        tirador = mundo.Personaje("ALEMAN1", BANDO_ALEMAN, 0, 0);
        // An empty node: the component becomes active but finds no parameters, so times and limits
        // are its defaults.
        nodo = Nodo("[ ]");
        ASSERT_NE(nodo, nullptr);
    }
    void TearDown() override {
        // A motor here is a local of a test and is gone by now. The entities live until the
        // fixture is destroyed, so they must not keep it. The null check covers tests without a
        // target and a set-up that stopped early.
        for (Bicho* b : {tirador, blanco})
            if (b) b->motor = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // An armed component whose target counts as seen through the forced target.
    void Arma(Disparador& d) {
        ASSERT_EQ(d.Init(nodo), 0);
        ASSERT_EQ(d.SetBicho(tirador, "", 0), 0);
    }
    // Each call adds a new character and points the forced target at it; earlier targets remain in
    // the world but are no longer reachable through blanco.
    Bicho* Blanco(float x, float y) {
        blanco = mundo.Personaje("BLANCO1", BANDO_ALIADO, x, y);
        forzado.SetBicho(blanco);
        return blanco;
    }
    std::vector<uint8_t> Graba(Disparador& d) {
        StreamGrabacionEscritura w(512, 512);
        EXPECT_EQ(d.Serializa(1, &w), 0);
        return BytesEscritos(w);
    }
    // Returns the number of updates needed, 0 if the state is already reached. The limit of 500
    // keeps a sequence that never gets there from hanging the test; the caller then gets 500.
    int Hasta(Disparador& d, int32_t estado) {
        int n = 0;
        while (d.GetEstado() != estado && n < 500) d.Update(), n++;
        return n;
    }

    // Declared before the world and the components that use it, so the services are installed
    // first and removed last.
    ServiciosRegistrados registro;
    MundoDisparo mundo;
    Bicho* tirador = nullptr;
    Bicho* blanco = nullptr;
    NodoMsb* nodo = nullptr;
    Objetivo forzado;
};

} // namespace

TEST_F(DisparadorTest, SinNodoQuedaInactivoYGrabaUnCero) {
    Disparador d;
    EXPECT_EQ(d.Init(nullptr), 1);
    EXPECT_FALSE(d.IsActivo());
    // An inactive component writes a single 0 byte and nothing more, which is also what the read
    // below is given.
    EXPECT_EQ(Graba(d), std::vector<uint8_t>{0});
    Disparador l;
    // The reader is armed first, so the load has to switch off an active component rather than
    // just leave an idle one alone.
    Arma(l);
    auto r = Lector({0});
    EXPECT_EQ(l.Serializa(0, r.get()), 0);
    EXPECT_FALSE(l.IsActivo());
    EXPECT_STREQ(l.GetNombreArma(), "NoSeleccionado");
    EXPECT_EQ(l.GetTipoArma(), 0);
}

TEST_F(DisparadorTest, NombreYFamiliaDelArma) {
    Disparador d;
    Arma(d);
    EXPECT_STREQ(d.GetNombreArma(), "NoSeleccionado");
    // Filled beforehand, so an empty result shows that the function writes the terminator even
    // without a weapon.
    char familia[16] = "x";
    d.GetFamiliaArma(familia, sizeof familia);
    EXPECT_STREQ(familia, "");
    EXPECT_FALSE(d.Apuntar()) << "no weapon";
    EXPECT_FALSE(d.DispararAlFrente());
    struct Caso {
        uint32_t codigo;
        const char* nombre;
        const char* familia;
    };
    const Caso casos[] = {{TPB_PISTOLA, "ALEMAN_PISTOLA", "pistola"},
                          {TPB_RIFLE, "ALEMAN_FUSIL", "fusil"},
                          {TPB_RIFLE_FRANCO, "ARMA_ALEMAN_RIFLEF", "fusil"},
                          {TPB_METRALLETA, "ALEMAN_Z", "subfusil"},
                          {TPB_ARPON, "ALEMAN_ARPON", "arpon"},
                          {92, "ALEMAN_GRANADA_GRANADERO", ""}};
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each item gets a fresh token, ARMA0, ARMA1 and so on, since the entities stay registered
        // after leaving the contents.
        Bicho* item = mundo.Objeto(("ARMA" + std::to_string(n++)).c_str(), c.codigo, tirador);
        Disparador e;
        Arma(e);
        EXPECT_STREQ(e.GetNombreArma(), c.nombre);
        e.GetFamiliaArma(familia, sizeof familia);
        EXPECT_STREQ(familia, c.familia);
        // Taken away again so that the next component finds one weapon only and has no choice to
        // make.
        mundo.Quita(tirador, item);
    }
}

TEST_F(DisparadorTest, BazookaAlemanRehusaTodoDisparo) {
    mundo.Objeto("BAZOOKA1", TPB_BAZOOKA, tirador);
    Blanco(300, 0);
    Disparador d;
    Arma(d);
    d.SetObjetivoForzado(&forzado);
    EXPECT_EQ(d.GetTipoArma(), 0);
    EXPECT_TRUE(d.Apuntar()) << "a weapon is selected, only it cannot fire";
    // Taken after Apuntar, which did work, so the checks below show that five refused calls change
    // neither the state, the target kind nor the timer.
    const int32_t estado = d.GetEstado();
    EXPECT_FALSE(d.DispararAlFrente());
    EXPECT_FALSE(d.DispararABicho(blanco));
    EXPECT_FALSE(d.DispararAObjetivo(forzado));
    EXPECT_FALSE(d.DispararAPosMundo(PosMundo{10, 0, 0, nullptr}));
    EXPECT_FALSE(d.DispararAPos(PosMundo{10, 0, 0, nullptr}));
    EXPECT_EQ(d.GetEstado(), estado);
    EXPECT_EQ(d.tipoObjetivo, Disparador::OBJ_NINGUNO);
    EXPECT_EQ(d.temporizador.GetFase(), TemporizadorDisparo::FASE_REPOSO);
}

TEST_F(DisparadorTest, MunicionSeGastaYSinBalaNoDispara) {
    Bicho* aliado = mundo.Personaje("ALIADO1", BANDO_ALIADO, 0, 0);
    // Data word 1 holds the rounds in the weapon; the loop below sets it itself before each shot.
    Bicho* rifle = mundo.Objeto("RIFLE1", TPB_RIFLE_FRANCO, aliado, 0, 2);
    mundo.Objeto("CARGADOR1", TPB_CARGADOR, aliado, 5, 0, 2);
    Disparador d;
    ASSERT_EQ(d.Init(nodo), 0);
    d.SetBicho(aliado, "", 0);
    ASSERT_EQ(d.GetTipoArma(), 5);
    struct Paso {
        const char* nombre;
        bool (*dispara)(Disparador&);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Paso.
    const Paso pasos[] = {{"straight ahead", [](Disparador& x) { return x.DispararAlFrente(); }},
                          {"position",
                           [](Disparador& x) {
                               return x.DispararAPos(PosMundo{9, 9, 0, nullptr});
                           }},
                          {"world position", [](Disparador& x) {
                               return x.DispararAPosMundo(PosMundo{9, 9, 0, nullptr});
                           }}};
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        rifle->datosTipo->palabras[1] = 1;
        EXPECT_TRUE(p.dispara(d));
        EXPECT_EQ(rifle->datosTipo->palabras[1], 0) << "one round taken";
        d.Cancelar();
        // Timer and reload are forced back to rest, so the refusal that follows can only come from
        // the empty weapon and not from a shot still under way.
        d.temporizador.fase = TemporizadorDisparo::FASE_REPOSO;
        d.temporizador.ticksRecarga = 0;
        EXPECT_FALSE(p.dispara(d)) << "no round left";
        EXPECT_EQ(d.GetEstado(), Disparador::DISP_TERMINADO);
    }
}

// At 60 and 99 units the shot leaves within the fire call itself; at 150 it waits for the aiming
// time. Kind 21 waits even at 60, so the short cut depends on the weapon kind as well as on the
// distance.
TEST_F(DisparadorTest, BlancoCercanoSeDisparaSinApuntar) {
    mundo.Objeto("METRALLETA1", TPB_METRALLETA, tirador);
    struct Caso {
        float distancia;
        int32_t tipoForzado; // 0: the weapon's own kind
        bool inmediato;
    };
    const Caso casos[] = {{60.0f, 0, true}, {99.0f, 0, true}, {150.0f, 0, false}, {60.0f, 21, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.distancia + float(c.tipoForzado));
        // The counts below are per case, so sounds from the previous one must go.
        registro.Vacia();
        Blanco(c.distancia, 0);
        Disparador d;
        Arma(d);
        d.SetObjetivoForzado(&forzado);
        ASSERT_EQ(d.GetTipoArma(), 1);
        if (c.tipoForzado) {
            // No item gives kind 21: the entry is made one.
            d.lista.GetTabla()[0].arma->tipo = c.tipoForzado;
            // The component keeps its own copy of the current kind, which has to match the entry
            // changed above.
            d.tipoActual = c.tipoForzado;
        }
        ASSERT_TRUE(d.DispararABicho(blanco));
        // Even an immediate shot leaves the timer in the aiming phase; the short cut fires early
        // but does not skip the sequence.
        EXPECT_EQ(d.temporizador.GetFase(), TemporizadorDisparo::FASE_APUNTAR);
        EXPECT_EQ(registro.CuentaSonidos(kSonidoRafaga), c.inmediato ? 1 : 0);
        if (!c.inmediato) {
            // Kind 1 at medium class: 20 aiming ticks.
            for (int i = 0; i < 20; i++) d.Update();
            EXPECT_EQ(registro.CuentaSonidos(kSonidoRafaga), 0);
            // The shot comes with the update after the last aiming tick, the 21st. Kind 21 has not
            // made this sound by then.
            d.Update();
            EXPECT_EQ(registro.CuentaSonidos(kSonidoRafaga), c.tipoForzado ? 0 : 1);
        }
        mundo.mundo.AplicaColas();
    }
}

// While aiming, the aim point follows a target only if it moves fast enough and nearly along the
// line to the shooter, in either direction. Otherwise the point stays where it was when the shot
// was ordered.
TEST_F(DisparadorTest, ApuntarSigueSoloAlQueSeMueveEnRadial) {
    mundo.Objeto("METRALLETA1", TPB_METRALLETA, tirador);
    MotorVelocidad motor;
    struct Caso {
        const char* nombre;
        float vx, vy;
        bool sigue;
    };
    // The target stands at (200, 0): towards the shooter is -x.
    const Caso casos[] = {{"towards", -2.0f, 0.0f, true},           {"away", 2.0f, 0.0f, true},
                          {"within 10 degrees", -2.0f, 0.2f, true}, {"sideways", 0.0f, 2.0f, false},
                          {"20 degrees off", -2.0f, 0.75f, false},  {"too slow", -0.2f, 0.0f, false}};
    // The angles follow from the components: 0.2 over 2 is about 5.7 degrees off the line and
    // still followed, 0.75 over 2 is about 20.6 and is not. The slow case is exactly radial, so
    // its speed of 0.2 alone rules it out.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Blanco(200, 0);
        blanco->motor = &motor;
        motor.velocidad[0] = c.vx, motor.velocidad[1] = c.vy;
        Disparador d;
        Arma(d);
        d.SetObjetivoForzado(&forzado);
        ASSERT_TRUE(d.DispararABicho(blanco));
        // Moved by hand to (190, 5): a followed target changes both coordinates of the aim, an
        // ignored one leaves (200, 0).
        blanco->pos[0] = 190, blanco->pos[1] = 5;
        d.Update();
        EXPECT_EQ(d.posObjetivo.x, c.sigue ? 190.0f : 200.0f);
        EXPECT_EQ(d.apuntar[1], c.sigue ? 5.0f : 0.0f);
        // The next round replaces blanco, and TearDown reaches only the last one, so each target
        // must drop the motor here.
        blanco->motor = nullptr;
        mundo.mundo.AplicaColas();
    }
}

// First part: with blind fire on, a creature, a position and straight ahead all end as a shot to
// the front that hits nobody. Second part: DispararAPos fires once at the call and again when
// aiming ends.
TEST_F(DisparadorTest, AlFrenteConCiegoYDispararAPosDosVeces) {
    mundo.Objeto("FUSIL1", TPB_RIFLE, tirador); // kind 7: no aiming time without parameters
    Blanco(300, 0);
    {
        Disparador d;
        Arma(d);
        d.SetObjetivoForzado(&forzado);
        d.SetCiego(true);
        for (int32_t objetivo = 0; objetivo < 3; objetivo++) {
            registro.Vacia();
            if (objetivo == 0) {
                ASSERT_TRUE(d.DispararABicho(blanco));
            }
            if (objetivo == 1) {
                ASSERT_TRUE(d.DispararAPosMundo(PosMundo{50, 50, 0, nullptr}));
            }
            if (objetivo == 2) {
                ASSERT_TRUE(d.DispararAlFrente());
            }
            Hasta(d, Disparador::DISP_TERMINADO);
            EXPECT_EQ(d.GetDisparoActual()->destino.tipo, DestinoDisparo::DEST_FRENTE);
            EXPECT_TRUE(registro.impactos.empty());
            // The component is reused, and a reload still running could refuse the next target.
            d.temporizador.ticksRecarga = 0;
        }
    }
    registro.Vacia();
    mundo.Objeto("METRALLETA1", TPB_METRALLETA, tirador);
    Disparador d;
    Arma(d);
    d.SetTiempoApuntarLargo();
    // The rifle from the first part is still held, so the kind wanted is selected explicitly.
    ASSERT_TRUE(d.SelectArma(1));
    ASSERT_TRUE(d.DispararAPos(PosMundo{80, 0, 0, nullptr}));
    EXPECT_EQ(registro.CuentaSonidos(kSonidoRafaga), 1) << "one shot at once";
    // That is 45 updates; the shot fired at once does not shorten the aiming that follows.
    EXPECT_EQ(Hasta(d, Disparador::DISP_TERMINADO), 35 + 1 + 8 + 1);
    EXPECT_EQ(registro.CuentaSonidos(kSonidoRafaga), 2) << "and one when the aiming ends";
}

// Takes a crouching shooter up and down again. Raising and lowering each have an animation and a
// collision height from the logical state, and the component must apply the pair for the direction
// it moves in.
TEST_F(DisparadorTest, PosturasYEstados) {
    mundo.Objeto("FUSIL1", TPB_RIFLE, tirador);
    EstadoLogico estado;
    estado.SetBicho(tirador);
    estado.actual = EL_AGACHADO;
    // Attached before Arma, because SetBicho already writes the weapon kind into it.
    tirador->estadoLogico = &estado;
    Disparador d;
    Arma(d);
    EXPECT_EQ(estado.tipoArma, 7) << "the kind is written into the logical state";
    ASSERT_NE(estado.GetDato(), -1);
    // The two animations must differ, or the later comparisons could not tell raising from
    // lowering.
    ASSERT_NE(estado.GetDato2(), estado.GetDato());
    ASSERT_TRUE(d.Apuntar());
    EXPECT_EQ(d.GetEstado(), Disparador::DISP_LEVANTANDO);
    EXPECT_EQ(d.postura.postura, PosturaDisparo::POSTURA_SUBIR);
    EXPECT_EQ(d.postura.animCuerpo, estado.GetDato());
    EXPECT_FLOAT_EQ(tirador->volumen->GetAltura(), estado.GetAltura());
    EXPECT_FALSE(d.ApuntarSiNo()) << "already raised";
    d.Update();
    EXPECT_EQ(d.GetEstado(), Disparador::DISP_LEVANTADO);
    EXPECT_EQ(d.postura.postura, PosturaDisparo::POSTURA_MANTENER) << "one frame without animator";
    d.Bajar();
    EXPECT_EQ(d.GetEstado(), Disparador::DISP_BAJANDO);
    EXPECT_EQ(d.postura.animCuerpo, estado.GetDato2());
    EXPECT_FLOAT_EQ(tirador->volumen->GetAltura(), estado.GetAltura2());
    // The counter is set by hand: if asking for the current posture restarted it, the 1 would be
    // lost.
    d.postura.contador = 1;
    d.postura.SetPostura(PosturaDisparo::POSTURA_BAJAR, nullptr);
    EXPECT_EQ(d.postura.contador, 1) << "the same posture restarts nothing";
    // Back to 0, so the next update plays the single frame and completes the lowering.
    d.postura.contador = 0;
    d.Update();
    EXPECT_EQ(d.GetEstado(), Disparador::DISP_BAJADO) << "the one frame has played";
    EXPECT_EQ(d.postura.postura, PosturaDisparo::POSTURA_NINGUNA);
    EXPECT_FALSE(d.BajarSiApuntando());
    // The logical state is a local, while the shooter lives as long as the fixture.
    tirador->estadoLogico = nullptr;
}

// Saves in the middle of aiming, loads into a fresh component and demands identical bytes when
// that one is saved again. Both then run to the end and must take the same number of updates and
// make the same number of sounds.
TEST_F(DisparadorTest, EnMitadDelDisparoGrabaYCargaLosMismosBytes) {
    mundo.Objeto("METRALLETA1", TPB_METRALLETA, tirador);
    mundo.Objeto("PISTOLA1", TPB_PISTOLA, tirador);
    Blanco(300, 0);
    Disparador d;
    Arma(d);
    d.SetObjetivoForzado(&forzado);
    d.SetTiempoApuntarLargo();
    ASSERT_TRUE(d.Apuntar());
    ASSERT_TRUE(d.DispararABicho(blanco));
    // Five updates stay well inside the long aiming time, so the block is taken with the shot
    // still pending.
    for (int i = 0; i < 5; i++) d.Update();
    ASSERT_EQ(d.GetEstado(), Disparador::DISP_DISPARANDO);
    const std::vector<uint8_t> bytes = Graba(d);
    Disparador l;
    auto r = Lector(bytes);
    ASSERT_EQ(l.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_TRUE(l.IsActivo());
    EXPECT_EQ(l.GetTipoArma(), 1);
    EXPECT_EQ(l.bichoObjetivo, blanco);
    EXPECT_EQ(l.temporizador.GetFase(), TemporizadorDisparo::FASE_APUNTAR);
    EXPECT_EQ(Graba(l), bytes);
    // The loaded component finishes the shot as the saved one does.
    l.SetObjetivoForzado(&forzado);
    registro.Vacia();
    const int n = Hasta(d, Disparador::DISP_TERMINADO);
    const size_t sonidos = registro.sonidos.size();
    // Cleared between the two runs, so each component's sounds are counted apart.
    registro.Vacia();
    EXPECT_EQ(Hasta(l, Disparador::DISP_TERMINADO), n);
    EXPECT_EQ(registro.sonidos.size(), sonidos);

    // Cuts and bad words fail, leaving the component inactive.
    for (size_t c = 1; c < bytes.size(); c += 11) {
        Disparador m;
        auto rm = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(c)));
        EXPECT_NE(m.Serializa(0, rm.get()), 0) << c;
        EXPECT_FALSE(m.IsActivo());
    }
    std::vector<uint8_t> b = bytes;
    // Byte 0 is the active flag. The owner then takes 12 bytes, a 4-byte length, 7 characters and
    // a terminator, so the state starts at offset 13.
    b[1 + 12] = 9; // the firing state, after the owner "ALEMAN1"
    Disparador m;
    auto rm = Lector(b);
    EXPECT_NE(m.Serializa(0, rm.get()), 0);
    EXPECT_FALSE(m.IsActivo());
}

// Here the target is not the creature but the handling point inside its dummy. The block has to
// lead back to that same object in the world, so the addresses are compared, not just the
// contents.
TEST_F(DisparadorTest, UnBlancoEnUnPuntoDeManejoVuelveAlPuntoDeSuDueno) {
    mundo.Objeto("METRALLETA1", TPB_METRALLETA, tirador);
    Blanco(300, 0);
    auto* doble = new Dummy; // the world's from here on
    doble->cargado = 1;
    doble->bicho = blanco;
    blanco->dummy = doble;
    ASSERT_EQ(mundo.mundo.AddDummy(doble), 0);
    mundo.mundo.AplicaColas();
    Disparador d;
    Arma(d);
    ASSERT_TRUE(d.Apuntar());
    Objetivo o;
    // With a dummy present, the look-up for the creature gives the dummy's point.
    o.SetPuntoManejo(mundo.mundo.FindPuntoManejo(blanco));
    ASSERT_TRUE(d.DispararAObjetivo(o));
    ASSERT_EQ(d.puntoObjetivo, &doble->puntoManejo);
    const std::vector<uint8_t> bytes = Graba(d);
    Disparador l;
    auto r = Lector(bytes);
    ASSERT_EQ(l.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(l.puntoObjetivo, &doble->puntoManejo);
    EXPECT_EQ(Graba(l), bytes);
}

// A weapon reference that matches no entity is tolerated, unlike a bad state word: the load
// succeeds and the component is active, but no weapon is selected and firing is refused.
TEST_F(DisparadorTest, ParQueNoCargaDejaSinArma) {
    mundo.Objeto("PISTOLA1", TPB_PISTOLA, tirador);
    Disparador d;
    Arma(d);
    std::vector<uint8_t> bytes = Graba(d);
    // The current weapon's references close the block: owner, item "PISTOLA1", two empty names.
    const size_t item = bytes.size() - 10 - 9;
    ASSERT_EQ(std::memcmp(&bytes[item], "PISTOLA1", 8), 0);
    bytes[item] = 'X';
    Disparador l;
    auto r = Lector(bytes);
    ASSERT_EQ(l.Serializa(0, r.get()), 0);
    EXPECT_TRUE(l.IsActivo());
    EXPECT_STREQ(l.GetNombreArma(), "NoSeleccionado");
    EXPECT_FALSE(l.DispararAlFrente());
}

// The item messages act on the weapon list and the selection separately. 151 takes in a new weapon
// and keeps the current one; 150 and 152 drop the selection when they name the current weapon.
TEST_F(DisparadorTest, MensajesDeObjetoCambianElArma) {
    Bicho* pistola = mundo.Objeto("PISTOLA1", TPB_PISTOLA, tirador);
    Disparador d;
    Arma(d);
    ASSERT_EQ(d.GetTipoArma(), 2);
    Bicho* metralleta = mundo.Objeto("METRALLETA1", TPB_METRALLETA, tirador);
    d.HandleMensaje(151, metralleta);
    EXPECT_EQ(d.armasCambiadas, 1);
    EXPECT_EQ(d.GetTipoArma(), 2) << "a new weapon does not change the current one";
    EXPECT_TRUE(d.SelectMejorArma());
    EXPECT_EQ(d.GetTipoArma(), 1);
    mundo.Quita(tirador, metralleta);
    d.HandleMensaje(150, metralleta);
    EXPECT_STREQ(d.GetNombreArma(), "NoSeleccionado") << "the message's item was the current weapon";
    // The same message again, now with nothing selected: this time it leads to a new choice, and
    // the pistol is all that is left.
    d.HandleMensaje(150, metralleta);
    EXPECT_EQ(d.GetTipoArma(), 2) << "with nothing selected the best left is taken";
    // The pistol is still in the contents, yet 152 deselects it.
    d.HandleMensaje(152, pistola);
    EXPECT_STREQ(d.GetNombreArma(), "NoSeleccionado");
    d.armasCambiadas = 0;
    d.HandleMensaje(149, pistola);
    // The code is one that is handled, but the entity sent is the shooter itself, which is no
    // weapon.
    d.HandleMensaje(151, tirador);
    EXPECT_EQ(d.armasCambiadas, 0) << "other codes and items that are no weapon";
}

// A crowd person whose grid already holds its kind's weapon at its first cell keeps its choice on
// 152; without it the choice is made again.
TEST_F(DisparadorTest, ElArmaEnLaCuadriculaDeLaChusmaSeQuedaAnte152) {
    Bicho* pistola = mundo.Objeto("PISTOLA1", TPB_PISTOLA, tirador);
    Disparador d;
    Arma(d);
    ASSERT_EQ(d.GetTipoArma(), 2);
    // Changed only after arming, so the pistol was chosen in the ordinary way and only the
    // handling of 152 sees a crowd person.
    tirador->tipo = TPB_CHUSMA;
    CuadriculaMochila g;
    ASSERT_EQ(g.Init(tirador, 2, 2, 3), 0);
    ASSERT_EQ(g.AddItem(pistola, 0, 0, false), 0);
    tirador->cuadricula = &g;
    d.HandleMensaje(152, pistola);
    EXPECT_EQ(d.GetTipoArma(), 2);
    // The same message once more without the grid, which shows that the grid alone made the
    // difference.
    tirador->cuadricula = nullptr;
    d.HandleMensaje(152, pistola);
    EXPECT_STREQ(d.GetNombreArma(), "NoSeleccionado");
    g.VaciaColocaciones();
}

namespace {

// A global list, because the hook is a plain function pointer and cannot carry a test's own data.
std::vector<std::pair<const Bicho*, const Bicho*>> g_DisparadorTestOidos;
void DisparadorTestOye(const Bicho* dueno, const Bicho* objetivo) {
    g_DisparadorTestOidos.push_back({dueno, objetivo});
}

} // namespace

// The hook hears a firing at a creature that starts, with its owner and target; a refused one
// (no weapon) is not heard.
TEST_F(DisparadorTest, ElAvisoOyeCadaDisparoABichoQueEmpieza) {
    // The list outlives the test, so entries from an earlier run in the same process have to go.
    g_DisparadorTestOidos.clear();
    // The hook is static and shared by all components, so it hears both sinArma and d.
    Disparador::s_DisparoABicho = DisparadorTestOye;
    Blanco(300, 0);
    Disparador sinArma;
    Arma(sinArma);
    EXPECT_FALSE(sinArma.DispararABicho(blanco));
    EXPECT_TRUE(g_DisparadorTestOidos.empty());
    mundo.Objeto("METRALLETA1", TPB_METRALLETA, tirador);
    Disparador d;
    Arma(d);
    d.SetObjetivoForzado(&forzado);
    ASSERT_TRUE(d.DispararABicho(blanco));
    // Removed before the count is checked, so that a failure there cannot leave the hook set for
    // later tests.
    Disparador::s_DisparoABicho = nullptr;
    ASSERT_EQ(g_DisparadorTestOidos.size(), 1u);
    EXPECT_EQ(g_DisparadorTestOidos[0].first, tirador);
    EXPECT_EQ(g_DisparadorTestOidos[0].second, blanco);
}
