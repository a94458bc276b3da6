// Land and anti-tank mines: the required keys, who sets a mine off, the impact test, the explosion
// and its event, laying and inventory, and the saved block.
#include "Juego/Comportamientos/ComporMina.h"

#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds the seven required keys and the two optional ones. Keep one space after each key and each
// value: the missing-key test cuts entries out by searching for those spaces.
constexpr const char* kMinaCompleta = "[ .RADIOINI 10.0 .RADIOFIN 120.0 .ALTURA 80.0 .VELEXPANSION 8.0 .DURACION 20"
                                      " .NUM_BRAZOS 5 .NUM_TROZOS 3 .TROZOS CscTierra .NUMUNIDADES 2 ]";

// Keeps the events it is told instead of passing them to a behaviour.
class OyenteMina : public Bicho {
public:
    explicit OyenteMina(const char* n) : Bicho(n) {}
    // An entity with a behaviour passes its events on, so item works normally once it carries a
    // mine. The partner and the listener have none and only record what they hear.
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        if (compor) return Bicho::NotifyEvento(evento, parametro);
        recibidos.push_back(evento);
    }
    std::vector<int32_t> recibidos;
};

// Saves with a fresh stream each time, so two results can be compared byte for byte.
std::vector<uint8_t> GrabaMina(Compor& c) {
    StreamGrabacionEscritura w(16, 16);
    EXPECT_EQ(c.Serializa(1, &w), 0);
    return BytesEscritos(w);
}

// Keeps one item entity and puts a land or anti-tank mine on it for each case, with one entity for
// each kind of visitor around it.
class Minas : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // Sets the stacking limits before any mine exists: 3 for land mines and 2 for anti-tank
        // ones. The 2 units in the full description fit under both.
        ASSERT_TRUE(parametros.Escribe("( MAXMINASFUSIONABLES INT 3 ) ( MAXMINASCONTRACARROFUSIONABLES INT 2 )"));
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        // The mine's description names no event, so FDMT is the code the mine sends by itself.
        ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras("FDMT"), &oyente), 0);
        RegistraBichos(mundo, {&item, &pareja, &oyente, &aliado, &aleman, &neutral, &vehiculo, &vaziri, &mochila});
        aliado.bandoOriginal = BANDO_ALIADO;
        vaziri.bandoOriginal = BANDO_ALIADO;
        aleman.bandoOriginal = BANDO_ALEMAN;
        vehiculo.tipo = 23;
        indiceVaziri = GetIndiceComandoToken("VAZIRI");
        ASSERT_GT(indiceVaziri, 0);
        // The explosives expert is recognised through this global table, which outlives the
        // fixture; TearDown therefore puts the entry back to null.
        RegistroAliados[indiceVaziri].bicho = &vaziri;
    }
    void TearDown() override {
        RegistroAliados[indiceVaziri].bicho = nullptr;
        // The mine and its data belong to the fixture, so the item drops both pointers before the
        // world's entities are emptied.
        item.compor = nullptr;
        item.datosTipo = nullptr;
        VaciaBichos(mundo);
        mundo.BorraExplosiones();
        mundo.obstaculos.Vacia();
        mundo.ninos.clear();
        mundo.mision = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // A mine on the item entity, laid by the mission (no holder) or carried.
    ComporMina& Mina(bool contraCarro, bool enMochila = false) {
        // Assigning here destroys the previous mine without making it leave. A test that asks for
        // a second mine has to call QuitaBicho on the first.
        mina = contraCarro ? std::make_unique<ComporMinaContraCarro>() : std::make_unique<ComporMina>();
        EXPECT_EQ(mina->Init(Nodo(kMinaCompleta)), 0);
        // Set before SetBicho, because joining looks at the holder: with none the mine counts as
        // placed and arms itself, inside the backpack it stays disarmed.
        item.contenedor = enMochila ? &mochila : nullptr;
        EXPECT_EQ(mina->SetBicho(&item), 0);
        item.compor = mina.get();
        mina->PostInit();
        return *mina;
    }
    int32_t Explosiones() const {
        return mundo.explosiones.GetNumElementos() + mundo.explosionesNuevas.GetNumElementos();
    }
    // Counts mission events only and skips the other codes the listener may record; each match
    // adds one.
    int32_t EventosFdmt() const {
        int32_t n = 0;
        for (int32_t e : oyente.recibidos) n += e == MSG_EVENTO_MISION;
        return n;
    }

    ParametrosPrueba parametros;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    int32_t indiceVaziri = 0;
    OyenteMina item{"MINA_1"}, pareja{"CABLE_1"}, oyente{"OYENTE"};
    Bicho aliado{"ALIADO"}, aleman{"ALEMAN"}, neutral{"NEUTRAL"}, vehiculo{"CAMION"}, vaziri{"VAZIRI"},
        mochila{"MOCHILA"};
    std::unique_ptr<ComporMina> mina;
};

} // namespace

// Removes one key at a time from the full description. Init must fail, name the missing key on the
// error stream and leave the behaviour inactive.
TEST_F(Minas, CadaClaveRequeridaFaltanteFallaNombrandola) {
    const char* const claves[] = {"RADIOINI", "RADIOFIN",   "ALTURA",    "VELEXPANSION",
                                  "DURACION", "NUM_BRAZOS", "NUM_TROZOS"};
    const std::string completa = kMinaCompleta;
    for (const char* clave : claves) {
        SCOPED_TRACE(clave);
        // The description without the key and its value.
        std::string texto = completa;
        // The leading dot and trailing space keep a key from matching inside a longer one.
        const size_t i = texto.find(std::string(".") + clave + " ");
        ASSERT_NE(i, std::string::npos);
        // The inner search finds the space after the key, the outer one the space after its value.
        // For ".RADIOINI 10.0 " that removes 15 characters, closing space included, and the next
        // key moves into place.
        const size_t fin = texto.find(' ', texto.find(' ', i) + 1);
        texto.erase(i, fin - i + 1);
        ComporMina m;
        testing::internal::CaptureStderr();
        EXPECT_EQ(m.Init(Nodo(texto.c_str())), 1);
        const std::string error = testing::internal::GetCapturedStderr();
        // The newline is part of the search, so the message has to end with the whole name of the
        // key.
        EXPECT_NE(error.find(std::string("missing key ") + clave + "\n"), std::string::npos) << error;
        EXPECT_FALSE(m.IsActivo());
    }
    // TROZOS and NUMUNIDADES may be left out.
    ComporMina m;
    ASSERT_EQ(m.Init(Nodo("[ .RADIOINI 1 .RADIOFIN 150 .ALTURA 3 .VELEXPANSION 4 .DURACION 5 .NUM_BRAZOS 6"
                          " .NUM_TROZOS 7 ]")),
              0);
    EXPECT_FLOAT_EQ(m.GetRadioFin(), 150.0f);
    // The third word holds the units, which fall back to 1 when the key is left out.
    EXPECT_EQ(m.datos.palabras[2], 1);
    EXPECT_STREQ(m.trozos, "");
    EXPECT_EQ(m.numTrozos, 7);
}

// A mine with no holder is armed as soon as it joins: hidden, yet listed as an obstacle and marked
// as placed.
TEST_F(Minas, AlUnirseQuedaArmadaYOculta) {
    ComporMina& m = Mina(false);
    EXPECT_EQ(item.tipo, uint32_t(TPB_MINA));
    EXPECT_EQ(item.datosTipo, &m.datos);
    EXPECT_EQ(m.GetEstado(), ComporMina::kArmada);
    EXPECT_EQ(item.visibleDeseado, 0);
    EXPECT_TRUE(item.flagsA & ComporMina::kBitObstaculo);
    EXPECT_TRUE(mundo.obstaculos.Contiene(&item));
    EXPECT_EQ(m.colocada, 1);
    // The stack rule on the units.
    EXPECT_EQ(m.datos.palabras[2], 2);

    // Leaving disarms it without the event.
    m.QuitaBicho();
    // The state is a set of bits, so only the armed bit is tested and others may remain.
    EXPECT_EQ(m.GetEstado() & ComporMina::kArmada, 0u);
    EXPECT_FALSE(mundo.obstaculos.Contiene(&item));
    EXPECT_TRUE(item.flagsC & ComporMina::kBitRecogible);
    EXPECT_EQ(EventosFdmt(), 0);
}

// Follows the player's mine from the backpack to the ground: disarmed while carried, shown and
// pickable once put down, and an obstacle again only after the arming message.
TEST_F(Minas, EnUnInventarioQuedaDesarmada) {
    ComporMina& m = Mina(true, true);
    EXPECT_EQ(m.colocada, 0);
    EXPECT_EQ(m.GetEstado() & ComporMina::kArmada, 0u);
    EXPECT_FALSE(mundo.obstaculos.Contiene(&item));
    EXPECT_EQ(EventosFdmt(), 0);
    // Put down in the world: detected and pickable.
    m.Mensaje(MSG_SACADO, 0);
    EXPECT_TRUE(m.GetEstado() & ComporMina::kDetectada);
    EXPECT_TRUE(item.flagsC & ComporMina::kBitRecogible);
    EXPECT_TRUE(item.listasMundo & LISTA_SELE);
    // Armed by the player: it blocks again.
    m.Mensaje(MSG_ARMAR, 0);
    EXPECT_TRUE(m.GetEstado() & ComporMina::kArmada);
    EXPECT_TRUE(mundo.obstaculos.Contiene(&item));
}

// Covers the rules of who sets a mine off. A vehicle does so on both kinds. On land mines the side
// that laid it decides: a mission mine goes off under an ally and the player's under an enemy. The
// handler, the partner, the expert and a neutral are spared.
TEST_F(Minas, QuienLaHaceSaltar) {
    struct Caso {
        const char* nombre;
        bool contraCarro;
        // True leaves the mine without a holder, as the mission lays it; false starts it in the
        // backpack.
        bool colocadaPorMision;
        Bicho* quien;
        bool manipulador; // the entity handles the mine
        bool salta;
    };
    const Caso casos[] = {
        {"vehicle, land", false, true, &vehiculo, false, true},
        {"vehicle, anti-tank", true, false, &vehiculo, false, true},
        {"ally on the player's mine", false, false, &aliado, false, false},
        {"enemy on the player's mine", false, false, &aleman, false, true},
        {"ally on a mission mine", false, true, &aliado, false, true},
        {"enemy on a mission mine", false, true, &aleman, false, false},
        {"the explosives expert on a mission mine", false, true, &vaziri, false, false},
        {"the handler", false, false, &aleman, true, false},
        {"the partner", false, false, &pareja, false, false},
        {"neutral", false, true, &neutral, false, false},
        {"enemy on an anti-tank mine", true, false, &aleman, false, false},
        {"ally on an anti-tank mine", true, true, &aliado, false, false},
    };
    // Makes the partner an enemy, who would otherwise set off the player's mine, so the case
    // proves that being the partner is what spares it.
    pareja.bandoOriginal = BANDO_ALEMAN;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ComporMina& m = Mina(c.contraCarro, !c.colocadaPorMision);
        // A mine that starts in the backpack is disarmed, so it has to be taken out and armed
        // before a touch can mean anything.
        if (!c.colocadaPorMision) {
            m.Mensaje(MSG_SACADO, 0);
            m.Mensaje(MSG_ARMAR, 0);
        }
        ASSERT_TRUE(m.GetEstado() & ComporMina::kArmada);
        ASSERT_EQ(m.colocada, c.colocadaPorMision ? 1 : 0);
        m.Mensaje(ComporMina::kMsgPareja, reinterpret_cast<intptr_t>(&pareja));
        // The handler here is the same enemy who sets off the player's mine two cases earlier, so
        // the difference is the handling alone.
        if (c.manipulador) m.Mensaje(MSG_PON_MANIPULADOR, reinterpret_cast<intptr_t>(c.quien));
        // Only what the partner hears from the touch may count, not what the setup messages
        // caused.
        pareja.recibidos.clear();
        // Taken out of the execution list by hand, so that finding the item there afterwards shows
        // that the touch put it back.
        item.listasMundo &= ~LISTA_EJEC;
        // Explosions stay in the world from one case to the next, so each case checks the increase
        // and not the total.
        const int32_t antes = Explosiones();
        m.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(c.quien));
        // The touch only marks the shot as pending; the explosion itself is made by the Update
        // below.
        EXPECT_EQ(m.disparoPendiente, c.salta ? 1 : 0);
        EXPECT_EQ((item.listasMundo & LISTA_EJEC) != 0, c.salta);
        // The cable trap hears of it.
        EXPECT_EQ(pareja.recibidos,
                  c.salta ? std::vector<int32_t>{ComporMina::kMsgAvisaPareja} : std::vector<int32_t>{});
        m.Update();
        EXPECT_EQ(Explosiones(), antes + (c.salta ? 1 : 0));
        EXPECT_EQ((m.GetEstado() & ComporMina::kExplotada) != 0, c.salta);
        m.QuitaBicho();
        item.compor = nullptr;
    }
}

// Disarming stops a touch, even by a vehicle, but not the cable. The pull arrives as its own
// message and does not ask whether the mine is armed.
TEST_F(Minas, UnaMinaDesarmadaNoSalta) {
    ComporMina& m = Mina(false);
    m.Mensaje(MSG_DESARMAR, 0);
    m.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&vehiculo));
    m.Update();
    EXPECT_EQ(Explosiones(), 0);
    // The cable trap's pull sets it off all the same.
    m.Mensaje(ComporMina::kMsgCableTirado, 0);
    m.Update();
    EXPECT_EQ(Explosiones(), 1);
    EXPECT_TRUE(m.GetEstado() & ComporMina::kExplotada);
}

// The mission hears of a mine once, whether it is disarmed or explodes first. Later disarming,
// arming again or exploding adds no event.
TEST_F(Minas, ElEventoDeDesactivarUnaSolaVez) {
    ComporMina& m = Mina(false);
    m.Mensaje(MSG_DESARMAR, 0);
    m.Mensaje(MSG_DESARMAR, 0);
    EXPECT_EQ(EventosFdmt(), 1);
    EXPECT_EQ(item.visibleDeseado, 0);
    m.Mensaje(MSG_ARMAR, 0);
    // Armed again, the mine does explode, but the event count stays at 1 because it was spent on
    // the first disarming.
    m.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&vehiculo));
    m.Update();
    EXPECT_EQ(Explosiones(), 1);
    EXPECT_EQ(EventosFdmt(), 1);
    // A second pull of the cable explodes nothing more.
    m.Mensaje(ComporMina::kMsgCableTirado, 0);
    m.Update();
    EXPECT_EQ(Explosiones(), 1);

    // The first mine must leave here, since the next call to Mina destroys it.
    m.QuitaBicho();
    // A mine that explodes first fires the event then, once.
    ComporMina& n = Mina(true);
    oyente.recibidos.clear();
    n.Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&vehiculo));
    n.Update();
    EXPECT_EQ(EventosFdmt(), 1);
    // Exploding also clears the armed bit and takes the item out of the world's lists.
    EXPECT_EQ(n.GetEstado() & ComporMina::kArmada, 0u);
    EXPECT_EQ(item.listasMundo, 0);
    n.Mensaje(MSG_DESARMAR, 0);
    EXPECT_EQ(EventosFdmt(), 1);
}

// An explosive impact sets the mine off unless a creature is within 220 of it. The pair 219 and
// 221 sits on both sides of that limit, and the excluded creature at 150 does not hold the mine
// back.
TEST_F(Minas, ImpactoExplosivoSoloSinCriaturasCerca) {
    struct Caso {
        int32_t tipoImpacto;
        float distanciaCriatura; // < 0: none
        bool marcada;            // the creature is excluded
        bool salta;
    };
    // Reach: outer radius 120 + 100.
    const Caso casos[] = {
        {1, -1, false, true},   {13, -1, false, true}, {2, -1, false, false},
        {1, 219, false, false}, {1, 221, false, true}, {4, 150, true, true},
    };
    Bicho criatura{"CRIATURA"};
    for (const Caso& c : casos) {
        // Gives each case its own number in a failure: kind 13 with no creature prints 12999, kind
        // 1 at 219 prints 1219.
        SCOPED_TRACE(c.tipoImpacto * 1000 + int(c.distanciaCriatura));
        ComporMina& m = Mina(false);
        mundo.ninos.clear();
        if (c.distanciaCriatura >= 0) {
            // Only x is set: the item stays at its initial position, so this value is the
            // distance.
            criatura.pos[0] = c.distanciaCriatura;
            // Written in both cases because the creature is shared, and a mark left from one pass
            // would change the next.
            criatura.flagsD = c.marcada ? 0x2 : 0;
            mundo.ninos.push_back(&criatura);
        }
        PlantillaOrden plantilla;
        plantilla.datos.tipo = c.tipoImpacto;
        MensajeImpacto impacto;
        impacto.plantilla = &plantilla;
        m.Mensaje(MSG_IMPACTO, reinterpret_cast<intptr_t>(&impacto));
        // Checked without an Update, so the impact has to be judged when the message arrives.
        EXPECT_EQ(m.disparoPendiente, c.salta ? 1 : 0);
        m.QuitaBicho();
        item.compor = nullptr;
    }
}

// The expert's presence shows the mine only while he is near, and his leaving hides it and takes
// it off the selectable list. Once detected, the same leaving message changes nothing.
TEST_F(Minas, DetectarYElExperto) {
    ComporMina& m = Mina(false);
    // Near the explosives expert it shows; away it hides again.
    m.Mensaje(ComporMina::kMsgDetectorCerca, 0);
    EXPECT_EQ(item.visibleDeseado, 1);
    EXPECT_TRUE(item.listasMundo & LISTA_SELE);
    m.Mensaje(ComporMina::kMsgDetectorLejos, 0);
    EXPECT_EQ(item.visibleDeseado, 0);
    EXPECT_FALSE(item.listasMundo & LISTA_SELE);
    // Hidden, it is no target of the expert's disarm.
    EXPECT_FALSE(TestMina(&item));
    // Detected, it stays shown.
    m.Mensaje(MSG_DETECTADO, 0);
    EXPECT_TRUE(m.GetEstado() & ComporMina::kDetectada);
    EXPECT_TRUE(TestMina(&item));
    m.Mensaje(ComporMina::kMsgDetectorLejos, 0);
    EXPECT_EQ(item.visibleDeseado, 1);
    EXPECT_TRUE(item.listasMundo & LISTA_SELE);
}

// Run for both kinds: save, load into an empty behaviour and save again, then two loads that must
// fail, one for a partner that cannot be found and one for a cut block.
TEST_F(Minas, BloqueGuardado) {
    for (bool contraCarro : {false, true}) {
        SCOPED_TRACE(contraCarro);
        ComporMina& m = Mina(contraCarro);
        m.Mensaje(ComporMina::kMsgPareja, reinterpret_cast<intptr_t>(&pareja));
        m.Mensaje(MSG_PON_MANIPULADOR, reinterpret_cast<intptr_t>(&aliado));
        // Disarming spends the event and arming restores the mine, so the block holds an armed
        // mine whose event has already gone out.
        m.Mensaje(MSG_DESARMAR, 0);
        m.Mensaje(MSG_ARMAR, 0);
        auto bytes = GrabaMina(m);
        // Active byte and owner "MINA_1"; 16 bytes; partner "CABLE_1"; reserved; handler "ALIADO"; 100.
        EXPECT_EQ(bytes.size(), size_t(1 + 11 + 16 + 12 + 4 + 11 + 100));
        m.QuitaBicho();
        item.compor = nullptr;
        item.tipo = 0;
        item.datosTipo = nullptr;

        std::unique_ptr<ComporMina> b =
            contraCarro ? std::make_unique<ComporMinaContraCarro>() : std::make_unique<ComporMina>();
        auto r = Lector(bytes);
        ASSERT_EQ(b->Serializa(0, r.get()), 0);
        EXPECT_EQ(item.tipo, uint32_t(contraCarro ? TPB_MINACONTRACARRO : TPB_MINA));
        EXPECT_EQ(item.datosTipo, &b->datos);
        EXPECT_EQ(b->pareja, &pareja);
        EXPECT_EQ(b->manipulador, &aliado);
        EXPECT_EQ(b->eventoLanzado, 1);
        // b has had no Init, so the fragment name and the radius can only have come from the
        // block.
        EXPECT_STREQ(b->trozos, "CscTierra");
        EXPECT_FLOAT_EQ(b->GetRadioFin(), 120.0f);
        EXPECT_EQ(GrabaMina(*b), bytes);
        b->ClearBicho();

        // A partner that no longer exists fails the load and releases the behaviour.
        Bicho fantasma{"FANTASMA"};
        // The entity exists but was not registered in the world, so its name is saved and then
        // cannot be found on loading.
        b->pareja = &fantasma;
        b->SetBicho(&item);
        const auto conFantasma = GrabaMina(*b);
        b->QuitaBicho();
        item.datosTipo = nullptr;
        ComporMina c;
        auto r2 = Lector(conFantasma);
        EXPECT_EQ(c.Serializa(0, r2.get()), 1);
        EXPECT_FALSE(c.IsActivo());
        EXPECT_EQ(c.pareja, nullptr);

        // A cut block fails.
        bytes.pop_back();
        ComporMina d;
        auto r3 = Lector(bytes);
        EXPECT_EQ(d.Serializa(0, r3.get()), 1);
        EXPECT_FALSE(d.IsActivo());
        // The behaviours of this pass are about to be destroyed, so the item drops its data
        // pointer before the next kind is tried.
        item.datosTipo = nullptr;
    }
}
