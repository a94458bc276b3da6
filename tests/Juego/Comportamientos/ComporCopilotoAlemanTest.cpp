// The enemy co-pilot in a lorry: taking his seat, the ghost start and what wakes it, hits and
// death, the vehicle messages paced by every watching co-pilot together, and the saved block.
#include "Juego/Comportamientos/ComporCopilotoAleman.h"

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/UtilesCompor/Vigilador.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A vehicle that keeps the messages it is told, other than mission events.
class VehiculoCopiloto : public Bicho {
public:
    explicit VehiculoCopiloto(const char* n) : Bicho(n) {}
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        if (evento != MSG_EVENTO_MISION) mensajes.push_back(evento);
        Bicho::NotifyEvento(evento, parametro);
    }
    std::vector<int32_t> mensajes;
};

constexpr int32_t kReaccionCopiloto = IdCuatroLetras("REAC");

class ComporCopilotoAlemanPrueba : public PruebaNodosMsb {
protected:
    // g_Mundo is swapped for the fixture's own world and the old pointer kept for TearDown(). The
    // shared message count belongs to the class and not to one co-pilot, so it is reset here and
    // again at the end; otherwise ticks from one test would shift the messages of the next.
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        PathTool::InitTabla(PathTool::kCapacidadMision);
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        ASSERT_EQ(vista.Load(nullptr, &copiloto), 0);
        vista.SetActiva(true);
        copiloto.vista = &vista;
        oido.SetBicho(&copiloto);
        oido.SetActivo(true);
        copiloto.oido = &oido;
        copiloto.dentroDe = &camion;
        copiloto.vida = 10;
        RegistraBichos(mundo, {&copiloto, &camion, &enemigo});
        ComporCopilotoAleman::ReiniciaCuentaCompartida();
        plantilla.Set(0);
    }
    void TearDown() override {
        for (auto& c : compores)
            if (c) c->QuitaBicho();
        copiloto.compor = segundo.compor = nullptr;
        copiloto.vista = nullptr;
        copiloto.oido = nullptr;
        VaciaBichos(mundo);
        mundo.mision = nullptr;
        g_Mundo = anterior;
        ComporCopilotoAleman::ReiniciaCuentaCompartida();
        PruebaNodosMsb::TearDown();
    }
    // Runs Init(), then SetBicho(), then links the owner back. The checks are EXPECT because a
    // fatal ASSERT cannot stand in a function that returns a value. The reference stays valid when
    // more co-pilots are made, since the vector holds pointers and the objects do not move as it
    // grows.
    ComporCopilotoAleman& Crea(const char* texto, Bicho& dueno) {
        compores.push_back(std::make_unique<ComporCopilotoAleman>());
        ComporCopilotoAleman& c = *compores.back();
        EXPECT_EQ(c.Init(Nodo(texto)), 0);
        EXPECT_EQ(c.SetBicho(&dueno), 0);
        dueno.compor = &c;
        return c;
    }
    // The message is a local, good only for the length of the call, and the tests read life and
    // state straight after it without an Update(). The kinds that kill outright are given an
    // amount of 0.
    void Golpe(ComporCopilotoAleman& c, int32_t modo, int32_t cantidad) {
        plantilla.datos.modoDano = modo;
        plantilla.datos.cantidad = cantidad;
        MensajeImpacto m;
        m.plantilla = &plantilla;
        c.Mensaje(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
    }
    // Puts the stimulus straight into the senses' queue, past vista and oido, so even a ghost with
    // both shut receives it; the next Update() takes it out. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void Estimula(ComporCopilotoAleman& c, int32_t tipo) {
        Estimulo e;
        e.tipo = tipo;
        e.objetivo.SetBichoPos(&enemigo, PosMundo{enemigo.pos[0], enemigo.pos[1], enemigo.pos[2], enemigo.poligono});
        ASSERT_TRUE(c.sentidos->pendientes.Add(e));
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    Vista vista;
    Oido oido;
    PlantillaOrden plantilla;
    Bicho copiloto{"COPILOTO1"};
    Bicho segundo{"COPILOTO2"};
    Bicho enemigo{"COMANDO"};
    VehiculoCopiloto camion{"CAMION2"};
    // Declared last and so destroyed first, while the Bichos above still exist.
    std::vector<std::unique_ptr<ComporCopilotoAleman>> compores;
};

} // namespace

TEST_F(ComporCopilotoAlemanPrueba, ReadsItsKeysAndTakesItsSeatOnTheFirstTick) {
    ComporCopilotoAleman& c = Crea("[ .EVENTO_REACCION REACCION .ANIMACION FUSIL .DISPARADOR [ ] ]", copiloto);
    // REACCION has eight letters, so it gives 0 and is not cut to REAC, unlike the event names of
    // the rail lorry's driver, which are cut to four.
    EXPECT_EQ(c.eventoReaccion, 0) << "only names of exactly four characters count";
    EXPECT_EQ(c.empiezaFantasma, 0);
    EXPECT_STREQ(c.nombreArma, "FUSIL");
    EXPECT_EQ(c.estado, ComporCopilotoAleman::SIN_EMPEZAR);
    ASSERT_NE(c.vigilador, nullptr);
    ASSERT_NE(c.sentidos, nullptr);
    ASSERT_NE(c.disparador, nullptr);
    ASSERT_NE(c.gestorMovimiento, nullptr);
    c.Update();
    EXPECT_EQ(c.vehiculo, &camion);
    EXPECT_EQ(c.estado, ComporCopilotoAleman::VIGILANDO);
    EXPECT_EQ(vista.mascara, ComporCopilotoAleman::kFlagsVista) << "what its vision looks for";
}

TEST_F(ComporCopilotoAlemanPrueba, AGhostWakesOnItsReactionEventAndIsNotHurtMeanwhile) {
    ComporCopilotoAleman& c = Crea("[ .EMPIEZA_FANTASMA 1 .EVENTO_REACCION REAC ]", copiloto);
    EXPECT_EQ(c.eventoReaccion, kReaccionCopiloto);
    c.Update();
    ASSERT_EQ(c.estado, ComporCopilotoAleman::FANTASMA);
    EXPECT_TRUE(vista.apagar && oido.apagar) << "blind and deaf";
    // A hit does nothing to a ghost, nor does another event.
    Golpe(c, DANO_MATA, 0);
    Golpe(c, DANO_RESTA, 50);
    EXPECT_EQ(copiloto.vida, 10);
    mision.LanzaEvento(IdCuatroLetras("OTRO"));
    for (int i = 0; i < 5; i++) c.Update();
    EXPECT_EQ(c.estado, ComporCopilotoAleman::FANTASMA);
    EXPECT_EQ(camion.flagsA & ComporCopilotoAleman::kFlagVehiculoActivo, 0u);
    // His event, through the mission he registered with, wakes him: he watches and his vehicle is
    // in play.
    mision.LanzaEvento(kReaccionCopiloto);
    // Checked with no Update() in between: he wakes inside LanzaEvento(), and the senses and the
    // vehicle flags change in the same call.
    EXPECT_EQ(c.estado, ComporCopilotoAleman::VIGILANDO);
    EXPECT_FALSE(vista.apagar || oido.apagar);
    EXPECT_EQ(camion.colorPunto, 2u);
    EXPECT_EQ(camion.flagsA & ComporCopilotoAleman::kFlagVehiculoActivo, ComporCopilotoAleman::kFlagVehiculoActivo);
    EXPECT_EQ(camion.flagsControl & ComporCopilotoAleman::kFlagVehiculoConducido,
              ComporCopilotoAleman::kFlagVehiculoConducido);
    // The event again changes nothing.
    mision.LanzaEvento(kReaccionCopiloto);
    EXPECT_EQ(c.estado, ComporCopilotoAleman::VIGILANDO);
}

TEST_F(ComporCopilotoAlemanPrueba, AnEnemyInSightWakesAGhostOtherStimuliAreDropped) {
    ComporCopilotoAleman& c = Crea("[ .EMPIEZA_FANTASMA 1 ]", copiloto);
    c.Update();
    ASSERT_EQ(c.estado, ComporCopilotoAleman::FANTASMA);
    Estimula(c, EST_OIDO_EXPLOSION);
    c.Update();
    EXPECT_EQ(c.estado, ComporCopilotoAleman::FANTASMA);
    // The explosion is taken out of the queue as well as ignored, so it cannot wake him on a later
    // tick.
    EXPECT_TRUE(c.sentidos->pendientes.IsVacia());
    Estimula(c, EST_VISTO_ENEMIGO);
    c.Update();
    EXPECT_EQ(c.estado, ComporCopilotoAleman::ATACANDO);
    EXPECT_EQ(c.objetivo.GetBicho(), &enemigo);
    EXPECT_FALSE(vista.apagar || oido.apagar);
    EXPECT_EQ(camion.flagsA & ComporCopilotoAleman::kFlagVehiculoActivo, ComporCopilotoAleman::kFlagVehiculoActivo);
    // Not watched by the watcher (no floor to look at): he searches, then goes back to watching.
    for (int i = 0; i < 100 && c.estado != ComporCopilotoAleman::VIGILANDO; i++) c.Update();
    EXPECT_EQ(c.estado, ComporCopilotoAleman::VIGILANDO);
}

// A passenger stands on no floor: an enemy in his own scenario is looked at and fired on, though
// the senses report him on every tick; one in another scenario is only searched for.
TEST_F(ComporCopilotoAlemanPrueba, FiresAtAnEnemyOfHisScenarioSeenOnEveryTick) {
    TablaSectores tabla;
    ASSERT_EQ(InstalaSectoresPrueba(tabla, {{1, 0, 8}, {1, 0, 8}}), 0);
    // The enemy gets a floor from sector 0 while the co-pilot has none, so his scenario has to
    // come from his own escenario field, which the two cases set to 0 and 1.
    enemigo.poligono = tabla.GetSector(0)->GetPoligono(0);
    ASSERT_EQ(copiloto.poligono, nullptr);
    struct Caso {
        int32_t escenario;
        bool dispara;
    };
    for (const Caso& k : {Caso{0, true}, Caso{1, false}}) {
        SCOPED_TRACE(k.escenario);
        copiloto.escenario = k.escenario;
        ComporCopilotoAleman& c = Crea("[ ]", copiloto);
        c.Update();
        ASSERT_EQ(c.estado, ComporCopilotoAleman::VIGILANDO);
        bool dispara = false;
        for (int i = 0; i < 30 && !dispara; i++) {
            // The same sighting is queued again before each tick. If a repeated report started the
            // attack over, FASE_DISPARA might never be reached within the 30 ticks.
            Estimula(c, EST_VISTO_ENEMIGO);
            c.Update();
            dispara = c.fase == ComporCopilotoAleman::FASE_DISPARA;
        }
        EXPECT_EQ(dispara, k.dispara);
        EXPECT_EQ(c.objetivo.GetBicho(), &enemigo);
        // The next case ties a new co-pilot to the same Bicho, so this one lets go first. It stays
        // in compores and TearDown() calls QuitaBicho() on it again, so a second call has to be
        // allowed.
        c.QuitaBicho();
        copiloto.compor = nullptr;
    }
    // The polygon belongs to tabla, a local, while enemigo lives on in the fixture.
    enemigo.poligono = nullptr;
    copiloto.escenario = 0;
}

TEST_F(ComporCopilotoAlemanPrueba, HitsByKind) {
    // Starting from 10, a subtraction of 4 leaves 6 and he goes on watching; 10 - 10 reaches
    // exactly 0 and that is already death. The two outright kills leave the life at 10, so death
    // is to be read from the state or from flagsEstado, not from vida.
    const struct {
        int32_t modo;
        int32_t cantidad;
        int32_t vida;
        int32_t estado;
    } casos[] = {
        {DANO_RESTA, 4, 6, ComporCopilotoAleman::VIGILANDO}, // life left: nothing more
        {DANO_RESTA, 10, 0, ComporCopilotoAleman::MUERTO},
        {DANO_MATA, 0, 10, ComporCopilotoAleman::MUERTO},
        {DANO_MATA_B, 0, 10, ComporCopilotoAleman::MUERTO},
        {1, 10, 10, ComporCopilotoAleman::VIGILANDO}, // other kinds are ignored
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modo * 100 + caso.cantidad);
        copiloto.vida = 10;
        copiloto.flagsEstado = 0;
        camion.flagsA = camion.flagsControl = 0;
        ComporCopilotoAleman& c = Crea("[ ]", copiloto);
        c.Update();
        // The flags are set by hand so that a death has something to clear, and a and control keep
        // the whole words to show that the other hits touch no bit.
        const uint32_t a = camion.flagsA |= ComporCopilotoAleman::kFlagVehiculoActivo;
        const uint32_t control = camion.flagsControl |= ComporCopilotoAleman::kFlagVehiculoConducido;
        Golpe(c, caso.modo, caso.cantidad);
        EXPECT_EQ(copiloto.vida, caso.vida);
        EXPECT_EQ(c.estado, caso.estado);
        if (caso.estado == ComporCopilotoAleman::MUERTO) {
            EXPECT_EQ(copiloto.flagsEstado & 0x1, 0x1u);
            EXPECT_EQ(camion.flagsA & ComporCopilotoAleman::kFlagVehiculoActivo, 0u);
            EXPECT_EQ(camion.flagsControl & ComporCopilotoAleman::kFlagVehiculoConducido, 0u);
            EXPECT_FALSE(vista.IsActiva());
            EXPECT_TRUE(oido.apagar);
            // Dead is final: an enemy in sight or another hit change nothing.
            Estimula(c, EST_VISTO_ENEMIGO);
            c.Update();
            // A hit of 1 would take the life from 10 to 9 after an outright kill, and below 0
            // after a subtraction; it stays as it was.
            Golpe(c, DANO_RESTA, 1);
            EXPECT_EQ(c.estado, ComporCopilotoAleman::MUERTO);
            EXPECT_EQ(copiloto.vida, caso.vida);
        } else {
            EXPECT_EQ(copiloto.flagsEstado, 0u);
            EXPECT_EQ(camion.flagsA, a);
            EXPECT_EQ(camion.flagsControl, control);
            EXPECT_TRUE(vista.IsActiva());
            EXPECT_FALSE(oido.apagar);
        }
        c.QuitaBicho();
        copiloto.compor = nullptr;
        vista.SetActiva(true);
        oido.SetActivo(true);
    }
}

TEST_F(ComporCopilotoAlemanPrueba, WatchingCoPilotsPaceTheVehicleMessagesTogether) {
    segundo.dentroDe = &camion;
    RegistraBichos(mundo, {&segundo});
    ComporCopilotoAleman& a = Crea("[ ]", copiloto);
    ComporCopilotoAleman& b = Crea("[ ]", segundo);
    // These first ticks only take the seats and are not counted: the 24 rounds after them bring
    // the count to 48, still without a message, and the 25th brings it to 50.
    a.Update();
    b.Update();
    // 25 ticks of each make 50: message 22; 25 more of each make 100: message 23, and again.
    for (int i = 0; i < 24; i++) a.Update(), b.Update();
    EXPECT_TRUE(camion.mensajes.empty());
    a.Update(), b.Update();
    EXPECT_EQ(camion.mensajes, std::vector<int32_t>{ComporCopilotoAleman::kMensajeMitad});
    for (int i = 0; i < 25; i++) a.Update(), b.Update();
    EXPECT_EQ(camion.mensajes,
              (std::vector<int32_t>{ComporCopilotoAleman::kMensajeMitad, ComporCopilotoAleman::kMensajeVuelta}));
    EXPECT_EQ(ComporCopilotoAleman::GetCuentaCompartida(), 0);
    for (int i = 0; i < 10; i++) a.Update(), b.Update();
    EXPECT_EQ(ComporCopilotoAleman::GetCuentaCompartida(), 20);
    // A mission that loads starts the count again, so a replay sees the same messages.
    Mundo otro;
    otro.LoadMision(nullptr, nullptr, "");
    g_Mundo = &mundo;
    EXPECT_EQ(ComporCopilotoAleman::GetCuentaCompartida(), 0);
    segundo.compor = nullptr;
}

TEST_F(ComporCopilotoAlemanPrueba, WithoutAVehicleHeStillWatchesAndDies) {
    copiloto.dentroDe = nullptr;
    ComporCopilotoAleman& c = Crea("[ ]", copiloto);
    // 120 ticks go past both 50 and 100, so a co-pilot with a vehicle would have sent it both
    // messages.
    for (int i = 0; i < 120; i++) c.Update();
    EXPECT_EQ(c.vehiculo, nullptr);
    EXPECT_EQ(c.estado, ComporCopilotoAleman::VIGILANDO);
    EXPECT_TRUE(camion.mensajes.empty());
    // Death clears flags on the vehicle; with vehiculo null that step has to be passed over.
    Golpe(c, DANO_MATA, 0);
    EXPECT_EQ(c.estado, ComporCopilotoAleman::MUERTO);
}

TEST_F(ComporCopilotoAlemanPrueba, ItsBlockComesBackTheSameAndBadValuesFail) {
    ComporCopilotoAleman& c =
        Crea("[ .EMPIEZA_FANTASMA 1 .EVENTO_REACCION REAC .ANIMACION FUSIL .DISPARADOR [ ] ]", copiloto);
    c.Update();
    Estimula(c, EST_VISTO_ENEMIGO);
    c.Update();
    ASSERT_EQ(c.estado, ComporCopilotoAleman::ATACANDO);
    const std::vector<uint8_t> bloque = GrabaBloque(c);
    // Active byte, owner name (length word and text), then state, phase, ghost byte and event.
    const size_t base = 1 + 4 + std::strlen("COPILOTO1") + 1;
    // base is 1 + 4 + 9 + 1 = 15, so the state is at 15, the phase at 19, the ghost byte at 23,
    // the event at 24 and the 32 bytes of the weapon name from 28 to 59.
    ASSERT_GT(bloque.size(), base + 13 + 32);
    int32_t v = 0;
    std::memcpy(&v, bloque.data() + base, 4);
    EXPECT_EQ(v, ComporCopilotoAleman::ATACANDO);
    // Still 1 although he has woken: the byte records how he was described, not the state he is
    // in.
    EXPECT_EQ(bloque[base + 8], 1);
    std::memcpy(&v, bloque.data() + base + 9, 4);
    EXPECT_EQ(v, kReaccionCopiloto);
    EXPECT_STREQ(reinterpret_cast<const char*>(bloque.data() + base + 13), "FUSIL");

    {
        ComporCopilotoAleman copia;
        ASSERT_EQ(copia.Serializa(0, Lector(bloque).get()), 0);
        EXPECT_EQ(copia.GetBicho(), &copiloto);
        EXPECT_EQ(copia.vehiculo, &camion);
        EXPECT_EQ(copia.objetivo.GetBicho(), &enemigo);
        EXPECT_EQ(copia.eventoReaccion, kReaccionCopiloto);
        ASSERT_NE(copia.vigilador, nullptr);
        // The vigilador has to point at the copy's own gestorMovimiento; a pointer to the first
        // co-pilot's would dangle once he is gone.
        EXPECT_EQ(copia.vigilador->gestor, copia.gestorMovimiento.get());
        EXPECT_EQ(GrabaBloque(copia), bloque);
        copia.QuitaBicho();
    }

    // State, phase and ghost byte out of range, an unterminated weapon name, a cut block.
    const struct {
        size_t desplazamiento;
        uint8_t valor;
    } casos[] = {{base, 0}, {base, 8}, {base + 4, 3}, {base + 8, 2}};
    for (const auto& caso : casos) {
        std::vector<uint8_t> malo = bloque;
        // Only the first byte of the field is replaced, the low one of the word on a little-endian
        // machine, so states 0 and 8, phase 3 and a ghost byte of 2 are tried one at a time on an
        // otherwise good block.
        malo[caso.desplazamiento] = caso.valor;
        ComporCopilotoAleman copia;
        EXPECT_NE(copia.Serializa(0, Lector(malo).get()), 0) << caso.desplazamiento;
        EXPECT_FALSE(copia.IsActivo());
    }
    std::vector<uint8_t> sinFin = bloque;
    // Filling all 32 bytes leaves no room for the closing zero.
    std::memset(sinFin.data() + base + 13, 'A', 32);
    ComporCopilotoAleman copia;
    EXPECT_NE(copia.Serializa(0, Lector(sinFin).get()), 0);
    // The cuts fall at 17, inside the state word, at 55, inside the weapon name, and 3 bytes short
    // of the end.
    for (size_t corte : {base + 2, base + 40, bloque.size() - 3}) {
        ComporCopilotoAleman cortado;
        EXPECT_NE(cortado.Serializa(0, Lector(std::vector<uint8_t>(bloque.begin(), bloque.begin() + corte)).get()), 0)
            << corte;
    }
}
