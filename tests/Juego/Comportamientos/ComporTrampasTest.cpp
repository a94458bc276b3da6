// Pit and wire traps: who falls into a pit, the nearby pits' blink, covering and revealing, the
// wire's stretch, its explosive and holder, crossing, cutting and picking it up, and the saved
// blocks of both.
#include "comun/FicheroMemoria.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/Proceso.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporTrampas.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/Registros/RegistrosClases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps every message it hears.
class TrampasEco : public Compor {
public:
    // Stands in for a real behaviour: it reacts to nothing, so what a test reads in the list is
    // just what the traps sent.
    void Mensaje(int32_t evento, intptr_t parametro) override { oidos.emplace_back(evento, parametro); }
    // The codes without their parameters, in the order heard, for checks where the order matters
    // and the parameter does not.
    std::vector<int32_t> Codigos() const {
        std::vector<int32_t> c;
        for (const auto& o : oidos) c.push_back(o.first);
        return c;
    }
    std::vector<std::pair<int32_t, intptr_t>> oidos;
};

// A pit, a wire and the three entities they deal with: a German soldier, an allied commando and an
// explosive. The last three carry recorders, so the traps' effects on them are read from the
// messages.
class TrampasMundo : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // Index 0 listens for the soldier, 1 for the commando and 2 for the explosive; the tests
        // use these numbers directly.
        for (Bicho* b : {&soldado, &comando, &bomba}) b->compor = &eco[b == &soldado ? 0 : b == &comando ? 1 : 2];
        soldado.tipo = TPB_SOLDADO;
        soldado.bandoOriginal = soldado.bando = BANDO_ALEMAN;
        comando.bandoOriginal = comando.bando = BANDO_ALIADO;
        bomba.tipo = TPB_MINA;
        RegistraBichos(mundo, {&foso, &soldado, &comando, &bomba, &cable});
    }
    void TearDown() override {
        // The recorders and the traps are members here, so the entities drop their pointers before
        // the world is emptied.
        for (Bicho* b : {&soldado, &comando, &bomba}) b->compor = nullptr;
        // Some tests leave a trap without an owner, hence the check before taking it away.
        if (f.GetBicho()) f.QuitaBicho();
        if (c.GetBicho()) c.QuitaBicho();
        foso.compor = cable.compor = nullptr;
        // The test world is never loaded: it frees neither the rope object it made nor the cable's
        // selection zone.
        for (ObjetoMundo* o : mundo.objetos) delete o;
        mundo.objetos.clear();
        LiberaPartesCreadas(cable);
        VaciaBichos(mundo);
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Position is set before the behaviour gets its owner. The empty node leaves every key at its
    // default.
    void CreaFoso(ComporTrampaFoso& t, Bicho& b, float x, float y) {
        b.pos[0] = x, b.pos[1] = y;
        ASSERT_EQ(t.Init(Nodo("[ ]")), 0);
        ASSERT_EQ(t.SetBicho(&b), 0);
        b.compor = &t;
    }
    void CreaCable() {
        ASSERT_EQ(c.Init(Nodo("[ ]")), 0);
        ASSERT_EQ(c.SetBicho(&cable), 0);
        cable.compor = &c;
    }
    // Laying takes two messages: the first gives the stretch between both ends, 100 units long,
    // and the second says that it is finished and where. Both parameters are locals, good only
    // during the call.
    void Tiende() {
        TramoCable t{{10, 10, 15}, nullptr, {110, 10, 15}, nullptr};
        cable.NotifyEvento(ComporTrampaCable::kMsgTendiendo, reinterpret_cast<intptr_t>(&t));
        PosMundo fin{110, 10, 0, nullptr};
        cable.NotifyEvento(ComporTrampaCable::kMsgTendido, reinterpret_cast<intptr_t>(&fin));
    }
    // List changes wait in queues until they are applied, so reading the entity's bits without
    // this step would show the state before the change.
    bool EnLista(const Bicho& b, uint32_t lista) {
        mundo.AplicaColas();
        return (b.listasMundo & lista) != 0;
    }
    static intptr_t P(Bicho* b) { return reinterpret_cast<intptr_t>(b); }

    Mundo mundo;
    Mundo* anterior = nullptr;
    Bicho foso{"COMANDO000_T"}, soldado{"SOLDADO1"}, comando{"COMANDO"}, bomba{"MINA1"}, cable{"CABLE1"};
    TrampasEco eco[3];
    ComporTrampaFoso f;
    ComporTrampaCable c;
};

} // namespace

TEST_F(TrampasMundo, SoloUnSoldadoLibreCaeEnElFoso) {
    Bicho caja{"CAJA"}, vehiculo{"VEHICULO"};
    const struct {
        const char* caso;
        uint32_t tipo;
        Bicho* dentroDe;
        Bicho* contenedor;
        Bicho* remolcador;
        bool cae;
    } casos[] = {{"soldier", TPB_SOLDADO, nullptr, nullptr, nullptr, true},
                 {"patrol", TPB_PATRULLERO, nullptr, nullptr, nullptr, true},
                 {"animal", TPB_ANIMAL, nullptr, nullptr, nullptr, false},
                 {"soldier inside", TPB_SOLDADO, &vehiculo, nullptr, nullptr, false},
                 {"soldier carried", TPB_SOLDADO, nullptr, &caja, nullptr, false},
                 {"soldier towed", TPB_SOLDADO, nullptr, nullptr, &vehiculo, false}};
    // Each case gets a new pit on the same entity, so whatever the previous one changed on its
    // owner must have been undone by QuitaBicho.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        ComporTrampaFoso t;
        CreaFoso(t, foso, 0, 0);
        EXPECT_EQ(foso.tipo, ComporTrampaFoso::kTipo);
        EXPECT_EQ(foso.datosTipo, &t.datosFoso);
        EXPECT_NE(foso.flagsExtra & ComporTrampaFoso::kBitFoso, 0u);
        eco[0].oidos.clear();
        soldado.tipo = k.tipo;
        // Being inside, carried or towed each rules out the fall by itself, so every case sets one
        // of them at most.
        soldado.dentroDe = k.dentroDe, soldado.contenedor = k.contenedor, soldado.remolcador = k.remolcador;
        foso.NotifyEvento(MSG_TOCADO, P(&soldado));
        // A fall springs the pit and starts its last blink: it is no longer armed and is marked to
        // take no further blinks, but the present one still runs.
        EXPECT_EQ(t.datosFoso.caida, k.cae ? 1 : 0);
        EXPECT_EQ(t.datosFoso.armada, k.cae ? 0 : 1);
        EXPECT_EQ(t.datosFoso.sinParpadeos, k.cae ? 1 : 0);
        EXPECT_EQ(t.datosFoso.parpadeando, k.cae ? 1 : 0);
        if (k.cae) {
            ASSERT_EQ(eco[0].oidos.size(), 1u);
            // The victim is told which pit caught it through the parameter.
            EXPECT_EQ(eco[0].oidos[0], std::make_pair(ComporTrampaFoso::kMsgCaido, P(&foso)));
            // Sprung, it catches nobody else.
            eco[0].oidos.clear();
            foso.NotifyEvento(MSG_TOCADO, P(&soldado));
            EXPECT_TRUE(eco[0].oidos.empty());
        } else {
            EXPECT_TRUE(eco[0].oidos.empty());
        }
        // Taking the behaviour away also gives the owner back its plain type and clears the pit
        // bit, since the record behind them is about to disappear.
        t.QuitaBicho();
        EXPECT_EQ(foso.tipo, 0u);
        EXPECT_EQ(foso.flagsExtra & ComporTrampaFoso::kBitFoso, 0u);
        foso.compor = nullptr;
    }
    soldado.tipo = TPB_SOLDADO;
    // These pointed at entities local to the test, which die before TearDown runs.
    soldado.dentroDe = soldado.contenedor = soldado.remolcador = nullptr;
}

// Distance decides together with the scenario: 400 away is near enough and 600 is not, while the
// pit only 100 away is left out for being in another scenario.
TEST_F(TrampasMundo, AlCaerParpadeanLosFososCercanosDelMismoEscenario) {
    Bicho cerca{"F_CERCA"}, lejos{"F_LEJOS"}, otroEsc{"F_OTRO"};
    ComporTrampaFoso tc, tl, to;
    RegistraBichos(mundo, {&cerca, &lejos, &otroEsc});
    CreaFoso(f, foso, 0, 0);
    CreaFoso(tc, cerca, 400, 0);
    CreaFoso(tl, lejos, 600, 0);
    CreaFoso(to, otroEsc, 0, 100);
    otroEsc.escenario = foso.escenario + 1;
    // The near one is already blinking: the fall does not restart it.
    cerca.NotifyEvento(ComporTrampaFoso::kMsgParpadea, 0);
    // Five ticks into its blink, so a restart would be visible as a full count.
    for (int i = 0; i < 5; i++) tc.Update();
    ASSERT_EQ(tc.datosFoso.cuenta, ComporTrampaFoso::kTicksParpadeo - 5);
    foso.NotifyEvento(MSG_TOCADO, P(&soldado));
    // Still five short of the full count: the neighbour's fall reached a pit already blinking and
    // was ignored there.
    EXPECT_EQ(tc.datosFoso.cuenta, ComporTrampaFoso::kTicksParpadeo - 5);
    EXPECT_EQ(tl.datosFoso.parpadeando, 0);
    EXPECT_EQ(to.datosFoso.parpadeando, 0);
    // A pit not yet blinking starts when its neighbour is sprung.
    tc.datosFoso.parpadeando = 0, tc.datosFoso.cuenta = -1;
    ComporTrampaFoso t2;
    Bicho segundo{"F_SEGUNDO"};
    RegistraBichos(mundo, {&segundo});
    // At (400, 300) it lies 300 from the near pit, well inside the reach that was tested above
    // with 400.
    CreaFoso(t2, segundo, 400, 300);
    segundo.NotifyEvento(MSG_TOCADO, P(&soldado));
    EXPECT_EQ(tc.datosFoso.parpadeando, 1);
    EXPECT_EQ(tc.datosFoso.cuenta, ComporTrampaFoso::kTicksParpadeo);
    // The sprung first pit is done: it does not blink again.
    EXPECT_EQ(f.datosFoso.cuenta, ComporTrampaFoso::kTicksParpadeo);
    // These pits and their behaviours are locals. They are untied and leave the world here, or the
    // world would keep pointers to them after the test.
    for (Bicho* b : {&cerca, &lejos, &otroEsc, &segundo}) {
        b->GetComportamiento()->QuitaBicho();
        b->compor = nullptr;
        QuitaBicho(mundo, b);
    }
}

TEST_F(TrampasMundo, ElParpadeoDuraVeinticincoTicksYSaleDeLaListaVisible) {
    CreaFoso(f, foso, 0, 0);
    foso.NotifyEvento(ComporTrampaFoso::kMsgParpadea, 0);
    EXPECT_TRUE(EnLista(foso, LISTA_VISI));
    for (int t = 0; t < ComporTrampaFoso::kTicksParpadeo; t++) {
        // The counter goes round 0, 1, 2, 3 and back to 0. It is read before the update, so after
        // t ticks it equals t modulo 4.
        EXPECT_EQ(f.datosFoso.contadorParpadeo, t % 4);
        f.Update();
    }
    // At zero the pit is still blinking; it takes one more update to end the blink, set the count
    // to -1 and leave the visible list.
    EXPECT_EQ(f.datosFoso.parpadeando, 1);
    EXPECT_EQ(f.datosFoso.cuenta, 0);
    f.Update();
    EXPECT_EQ(f.datosFoso.parpadeando, 0);
    EXPECT_EQ(f.datosFoso.cuenta, -1);
    EXPECT_FALSE(EnLista(foso, LISTA_VISI));
    // Covered only while blinking: then it leaves every list.
    mundo.AddBichoAListas(&foso, LISTA_SELE | LISTA_CHOC);
    // Covering a pit that is not blinking does nothing, as its place in the collision list shows.
    foso.NotifyEvento(ComporTrampaFoso::kMsgTapa, 0);
    EXPECT_TRUE(EnLista(foso, LISTA_CHOC));
    foso.NotifyEvento(ComporTrampaFoso::kMsgParpadea, 0);
    // The same message during a blink ends it and takes the pit out of the three lists, so it can
    // no longer be picked or bumped into.
    foso.NotifyEvento(ComporTrampaFoso::kMsgTapa, 0);
    EXPECT_EQ(f.datosFoso.parpadeando, 0);
    EXPECT_FALSE(EnLista(foso, LISTA_SELE | LISTA_CHOC | LISTA_VISI));
}

TEST_F(TrampasMundo, DescubiertoQuedaAbiertoYYaNoAtrapaNiParpadea) {
    CreaFoso(f, foso, 0, 0);
    mundo.AddBichoAListas(&foso, LISTA_CHOC);
    foso.NotifyEvento(ComporTrampaFoso::kMsgDescubre, 0);
    // Uncovering also bars later blinks and leaves no countdown running; the pit stops colliding
    // as well.
    EXPECT_EQ(f.datosFoso.descubierta, 1);
    EXPECT_EQ(f.datosFoso.sinParpadeos, 1);
    EXPECT_EQ(f.datosFoso.cuenta, -1);
    EXPECT_FALSE(EnLista(foso, LISTA_CHOC));
    // An idle pit must not advance its blink counter.
    f.Update();
    EXPECT_EQ(f.datosFoso.contadorParpadeo, 0);
    foso.NotifyEvento(ComporTrampaFoso::kMsgParpadea, 0);
    EXPECT_EQ(f.datosFoso.cuenta, -1);
}

TEST_F(TrampasMundo, BloqueDelFosoIdaYVueltaYEstadosFueraDeRango) {
    CreaFoso(f, foso, 0, 0);
    foso.NotifyEvento(ComporTrampaFoso::kMsgParpadea, 0);
    // Six ticks leave the blink counter at 6 modulo 4 = 2 and the countdown six short of full, so
    // neither has a default value when it is saved.
    for (int i = 0; i < 6; i++) f.Update();
    const auto bytes = GrabaBloque(f);
    // Wiped so that the checks after the load prove that the load itself sets type and record.
    foso.tipo = 0, foso.datosTipo = nullptr;
    {
        ComporTrampaFoso f2;
        auto r = Lector(bytes);
        ASSERT_EQ(f2.Serializa(0, r.get()), 0);
        EXPECT_EQ(f2.datosFoso.parpadeando, 1);
        EXPECT_EQ(f2.datosFoso.cuenta, f.datosFoso.cuenta);
        EXPECT_EQ(f2.datosFoso.contadorParpadeo, f.datosFoso.contadorParpadeo);
        EXPECT_EQ(foso.tipo, ComporTrampaFoso::kTipo);
        EXPECT_EQ(foso.datosTipo, &f2.datosFoso);
        EXPECT_EQ(GrabaBloque(f2), bytes);
        // The copy dies at the closing brace; the entity must point back at the original's record
        // before that.
        foso.datosTipo = &f.datosFoso;
    }
    // Offsets after the active byte and the owner's name: six state bytes, two spare, countdown,
    // blink counter, dust presence.
    const size_t inicio = bytes.size() - 20;
    const struct {
        size_t desplazamiento;
        uint8_t valor;
    } malos[] = {{0, 2}, {5, 7}, {8, 0xFE}, {12, 4}, {16, 2}};
    for (const auto& m : malos) {
        SCOPED_TRACE(m.desplazamiento);
        auto b = bytes;
        b[inicio + m.desplazamiento] = m.valor;
        ComporTrampaFoso f3;
        auto r = Lector(b);
        // A single bad field makes the whole load fail, leaving the behaviour inactive and with no
        // dust object.
        EXPECT_EQ(f3.Serializa(0, r.get()), 1);
        EXPECT_FALSE(f3.IsActivo());
        EXPECT_EQ(f3.GetPolvo(), nullptr);
    }
    foso.datosTipo = &f.datosFoso;
}

TEST_F(TrampasMundo, ElCableTendidoTieneCuerdaYAceptaSoloExplosivos) {
    CreaCable();
    EXPECT_EQ(cable.tipo, ComporTrampaCable::kTipo);
    EXPECT_EQ(cable.datosTipo, &c.datosCable);
    EXPECT_NE(cable.flagsC & ComporTrampaCable::kCategoria, 0u);
    Tiende();
    EXPECT_EQ(c.datosCable.tendido, 1);
    ObjetoMundo* cuerda = c.GetCuerda();
    ASSERT_NE(cuerda, nullptr);
    EXPECT_EQ(cuerda->GetDueno(), &cable);
    // The rope is an object of the world in its own right, found by its key, and it names the wire
    // as its owner.
    EXPECT_EQ(mundo.FindObjetoClave(cuerda->GetClave()), cuerda);
    // The rope is drawn and watches between the stakes.
    EXPECT_EQ(cuerda->GetCuerda().GetTipo(), Cuerda::kTipoDibujada);
    EXPECT_TRUE(cuerda->GetCuerda().IsConstruida());
    EXPECT_EQ(cuerda->GetCuerda().GetDueno(), &cable);
    // A later stretch moves the same rope.
    Tiende();
    // Stretching again while the wire is being placed must not create a second rope, or the first
    // would stay behind in the world.
    EXPECT_EQ(c.GetCuerda(), cuerda);

    const struct {
        uint32_t tipo;
        bool acepta;
    } casos[] = {{TPB_BOMBA, true},           {TPB_BOMBA_ACT, true}, {TPB_GRANADA, true}, {TPB_MINA, true},
                 {TPB_MINACONTRACARRO, true}, {TPB_BOTELLA, false},  {TPB_SOLDADO, false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.tipo);
        // The link is cleared by hand, so every type is offered to a wire that has no explosive
        // yet.
        c.datosCable.explosivo = nullptr;
        eco[2].oidos.clear();
        bomba.tipo = k.tipo;
        cable.NotifyEvento(ComporTrampaCable::kMsgAsocia, P(&bomba));
        EXPECT_EQ(c.datosCable.explosivo, k.acepta ? &bomba : nullptr);
        // An accepted explosive is told once that it is linked; a refused entity hears nothing at
        // all.
        EXPECT_EQ(eco[2].Codigos(),
                  k.acepta ? std::vector<int32_t>{ComporTrampaCable::kMsgEnlazado} : std::vector<int32_t>{});
    }
    // Unlinked: the explosive hears 190 and is forgotten.
    bomba.tipo = TPB_MINA;
    cable.NotifyEvento(ComporTrampaCable::kMsgAsocia, P(&bomba));
    eco[2].oidos.clear();
    cable.NotifyEvento(ComporTrampaCable::kMsgDesasocia, 0);
    EXPECT_EQ(c.datosCable.explosivo, nullptr);
    EXPECT_EQ(eco[2].Codigos(), std::vector<int32_t>{ComporTrampaCable::kMsgDesenlazado});
    // One holder at a time, let go only by itself.
    cable.NotifyEvento(ComporTrampaCable::kMsgAsociando, P(&comando));
    // The commando got there first, so the soldier's request changes nothing; nor can the soldier
    // end a hold that is not his.
    cable.NotifyEvento(ComporTrampaCable::kMsgAsociando, P(&soldado));
    EXPECT_EQ(c.datosCable.asociando, &comando);
    cable.NotifyEvento(ComporTrampaCable::kMsgFinAsociar, P(&soldado));
    EXPECT_EQ(c.datosCable.asociando, &comando);
    cable.NotifyEvento(ComporTrampaCable::kMsgFinAsociar, P(&comando));
    EXPECT_EQ(c.datosCable.asociando, nullptr);
}

// Crossing works in two steps: the message frees the holder and sets off the explosive at once,
// while the wire itself is taken down by the next Update.
TEST_F(TrampasMundo, CruzarElCableDisparaSuExplosivoYLoQuitaAlTickSiguiente) {
    struct Caso {
        const char* caso;
        bool aliado;
        bool conBomba;
    };
    for (const Caso& k :
         {Caso{"enemy, bomb", false, true}, Caso{"enemy, no bomb", false, false}, Caso{"allied", true, true}}) {
        SCOPED_TRACE(k.caso);
        ComporTrampaCable t;
        ASSERT_EQ(t.Init(Nodo("[ ]")), 0);
        ASSERT_EQ(t.SetBicho(&cable), 0);
        cable.compor = &t;
        for (TrampasEco& e : eco) e.oidos.clear();
        TramoCable tramo{{10, 10, 15}, nullptr, {110, 10, 15}, nullptr};
        cable.NotifyEvento(ComporTrampaCable::kMsgTendiendo, reinterpret_cast<intptr_t>(&tramo));
        // Kept apart, because the rope cannot be asked for its key once it has been removed.
        const int32_t clave = t.GetCuerda()->GetClave();
        // Whoever laid the wire is the one told when it comes down; here the commando is both
        // layer and holder.
        t.datosCable.tendidoPor = &comando;
        bomba.tipo = TPB_GRANADA;
        if (k.conBomba) cable.NotifyEvento(ComporTrampaCable::kMsgAsocia, P(&bomba));
        cable.NotifyEvento(ComporTrampaCable::kMsgAsociando, P(&comando));
        // Linking and holding may already have sent messages; from here on the recorders have just
        // those of the crossing.
        eco[1].oidos.clear(), eco[2].oidos.clear();
        Bicho& cruza = k.aliado ? comando : soldado;
        cable.NotifyEvento(ComporTrampaCable::kMsgCruzado, P(&cruza));
        // An ally passes with no effect: the explosive stays linked, no removal is pending and
        // nobody is told.
        if (k.aliado) {
            EXPECT_EQ(t.quitar, 0);
            EXPECT_EQ(t.datosCable.explosivo, &bomba);
            EXPECT_TRUE(eco[1].oidos.empty());
            t.QuitaBicho();
            continue;
        }
        // The holder hears 195 with the wire; the explosive is unlinked and pulled.
        EXPECT_EQ(eco[1].oidos,
                  (std::vector<std::pair<int32_t, intptr_t>>{{ComporTrampaCable::kMsgOcupada, P(&cable)}}));
        // The order matters to the explosive: it is released from the wire first and pulled
        // afterwards. Without one, nothing is sent.
        EXPECT_EQ(eco[2].Codigos(),
                  k.conBomba ? (std::vector<int32_t>{ComporTrampaCable::kMsgDesenlazado, ComporTrampaCable::kMsgTirado})
                             : std::vector<int32_t>{});
        EXPECT_EQ(t.datosCable.explosivo, nullptr);
        EXPECT_EQ(t.datosCable.asociando, nullptr);
        EXPECT_EQ(t.quitar, 1);
        // The rope is still in the world with the removal pending; it goes with the Update below.
        EXPECT_NE(mundo.FindObjetoClave(clave), nullptr);
        eco[1].oidos.clear();
        // Hidden on purpose, so the visibility found after the Update shows that a crossed wire
        // makes its item appear again.
        cable.SetVisible(false);
        t.Update();
        EXPECT_EQ(t.quitar, 0);
        EXPECT_EQ(t.datosCable.tendido, 0);
        EXPECT_EQ(t.GetCuerda(), nullptr);
        EXPECT_EQ(mundo.FindObjetoClave(clave), nullptr);
        EXPECT_EQ(t.GetPiqueta(0), nullptr);
        EXPECT_EQ(t.GetPiqueta(1), nullptr);
        EXPECT_TRUE(cable.visibleDeseado);
        EXPECT_EQ(eco[1].Codigos(), std::vector<int32_t>{ComporTrampaCable::kMsgFinTendido});
        t.QuitaBicho();
    }
    cable.compor = nullptr;
}

TEST_F(TrampasMundo, CortarloLoBorraYRecogerloLoDesmontaEnElActo) {
    CreaCable();
    Tiende();
    bomba.tipo = TPB_BOMBA;
    cable.NotifyEvento(ComporTrampaCable::kMsgAsocia, P(&bomba));
    cable.NotifyEvento(ComporTrampaCable::kMsgAsociando, P(&comando));
    eco[1].oidos.clear(), eco[2].oidos.clear();
    // An impact of another order does nothing; order 8 cuts it.
    PlantillaOrden orden;
    orden.Set(3);
    MensajeImpacto m;
    m.plantilla = &orden;
    cable.NotifyEvento(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
    EXPECT_FALSE(mundo.bichosABorrar.Contiene(&cable));
    orden.Set(ComporTrampaCable::kOrdenCorte);
    cable.NotifyEvento(MSG_IMPACTO, reinterpret_cast<intptr_t>(&m));
    EXPECT_TRUE(mundo.bichosABorrar.Contiene(&cable));
    // The holder is told that the wire is taken and hears nothing about it coming down, since no
    // layer was set in this test so far.
    EXPECT_EQ(eco[1].Codigos(), std::vector<int32_t>{ComporTrampaCable::kMsgOcupada});
    EXPECT_EQ(eco[2].Codigos(),
              (std::vector<int32_t>{ComporTrampaCable::kMsgDesenlazado, ComporTrampaCable::kMsgTirado}));
    // The cut wire's rope leaves the world.
    EXPECT_EQ(c.GetCuerda(), nullptr);
    // Cutting does not wait for a tick as crossing does: the rope has already left the world,
    // although the wire entity is just queued for deletion.
    EXPECT_TRUE(mundo.objetos.empty());
    // The deletion is undone by hand, in the queue and in the entity's own mark, so the same wire
    // can be used for the second half.
    mundo.bichosABorrar.Vacia();
    cable.marcasMundo &= ~FL_BICHO_A_BORRAR;

    // Picked up while laid: taken down at once, not shown.
    c.datosCable.tendido = 0;
    Tiende();
    c.datosCable.tendidoPor = &comando;
    eco[1].oidos.clear();
    const int32_t clave = c.GetCuerda()->GetClave();
    cable.SetVisible(false);
    // Picking up takes down rope and layer's link within the message, with no Update needed. The
    // item stays hidden, unlike after a crossing, because it is now being carried.
    cable.NotifyEvento(MSG_METIDO, 0);
    EXPECT_EQ(c.datosCable.tendido, 0);
    EXPECT_EQ(mundo.FindObjetoClave(clave), nullptr);
    EXPECT_FALSE(cable.visibleDeseado);
    EXPECT_EQ(eco[1].Codigos(), std::vector<int32_t>{ComporTrampaCable::kMsgFinTendido});
    // Picked up again while not laid: nothing more.
    eco[1].oidos.clear();
    // The laid mark is what guards this: with it at 0, the layer is not told a second time.
    cable.NotifyEvento(MSG_METIDO, 0);
    EXPECT_TRUE(eco[1].oidos.empty());
}

TEST_F(TrampasMundo, BloqueDelCableIdaYVueltaYCargaFallida) {
    CreaCable();
    Tiende();
    bomba.tipo = TPB_MINA;
    cable.NotifyEvento(ComporTrampaCable::kMsgAsocia, P(&bomba));
    // The layer is a reference of its own in the block, apart from the explosive, so both are set
    // to be compared after the load.
    c.datosCable.tendidoPor = &comando;
    const int32_t clave = c.GetCuerda()->GetClave();
    const auto bytes = GrabaBloque(c);
    {
        ComporTrampaCable c2;
        auto r = Lector(bytes);
        ASSERT_EQ(c2.Serializa(0, r.get()), 0);
        EXPECT_EQ(c2.datosCable.tendido, 1);
        EXPECT_EQ(c2.datosCable.explosivo, &bomba);
        EXPECT_EQ(c2.datosCable.tendidoPor, &comando);
        ASSERT_NE(c2.GetCuerda(), nullptr);
        // The rope returns with its old key, so anything that refers to it by key still finds it
        // after a load.
        EXPECT_EQ(c2.GetCuerda()->GetClave(), clave);
        EXPECT_EQ(cable.datosTipo, &c2.datosCable);
        EXPECT_EQ(GrabaBloque(c2), bytes);
        cable.datosTipo = &c.datosCable;
    }
    // The remove byte out of range: the load fails, takes the rope and tells the layer.
    auto malo = bytes;
    // Remove byte, then the two stakes' presence words (none: no stake animation here).
    const size_t quitar = malo.size() - 9;
    // Confirms that the offset really falls on the remove byte, which is 0 in a wire with no
    // removal pending.
    ASSERT_EQ(malo[quitar], 0);
    malo[quitar] = 3;
    eco[1].oidos.clear();
    ComporTrampaCable c3;
    auto r = Lector(malo);
    EXPECT_EQ(c3.Serializa(0, r.get()), 1);
    EXPECT_FALSE(c3.IsActivo());
    // By the time the bad byte is read the rope and the layer are already loaded, so a failed load
    // has to undo them: the rope leaves the world and the commando is told.
    EXPECT_EQ(mundo.FindObjetoClave(clave), nullptr);
    EXPECT_EQ(eco[1].Codigos(), std::vector<int32_t>{ComporTrampaCable::kMsgFinTendido});
    cable.datosTipo = &c.datosCable;
}

// The fuzz seeds of the tools' and traps' blocks load as the behaviours they name, and save back
// the bytes they were read from.
TEST_F(TrampasMundo, SemillasDeFuzzDeHerramientasYTrampasCargan) {
    // The seeds refer to their owner by this name, so it must be registered before the first load.
    Bicho b1{"B1"};
    RegistraBichos(mundo, {&b1});
    for (const char* nombre :
         {"soplete", "detector", "silbato", "botella", "comida_peces", "trampa_foso", "trampa_cable"}) {
        SCOPED_TRACE(nombre);
        const std::string semilla = LeeFichero(std::string(KSTV_DIR_TESTS) + "/fuzz/semillas/componentes/" + nombre);
        // The first 8 bytes come before the block's contents, so a usable seed must be longer than
        // that.
        ASSERT_GT(semilla.size(), 8u);
        FicheroMemoria fichero(std::vector<uint8_t>(semilla.begin(), semilla.end()));
        StreamGrabacionLectura r;
        ASSERT_EQ(r.LoadBloque(&fichero), 0);
        Compor* leido = nullptr;
        // The class is read first and creates the behaviour; its own data follows in the same
        // stream. Saving below keeps this order, or the bytes would not match.
        ASSERT_EQ(RegistroCompor::SerializaClase(0, leido, &r), 0);
        ASSERT_NE(leido, nullptr);
        EXPECT_EQ(leido->Serializa(0, &r), 0);
        // Nothing may be left over, which would mean that the behaviour read less than the seed
        // holds.
        EXPECT_EQ(r.GetRestante(), 0);
        EXPECT_EQ(leido->GetBicho(), &b1);
        StreamGrabacionEscritura w(64, 64);
        ASSERT_EQ(RegistroCompor::SerializaClase(1, leido, &w), 0);
        ASSERT_EQ(leido->Serializa(1, &w), 0);
        // Compared from byte 8 on, since the written bytes do not include what precedes the
        // contents in the seed file.
        EXPECT_EQ(BytesEscritos(w), std::vector<uint8_t>(semilla.begin() + 8, semilla.end()));
        // The behaviour is untied before it is destroyed, so the next seed finds the shared owner
        // free.
        leido->QuitaBicho();
        RegistroCompor::Destruye(leido);
    }
    QuitaBicho(mundo, &b1);
}
