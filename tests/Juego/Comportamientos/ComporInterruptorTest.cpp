// Switches and event launchers: kinds, what makes a switch toggle, brothers, mission events, the
// camera shot and the saved blocks.
#include "comun/MundoPrueba.h"
#include "comun/MundoPuerto.h"
#include "comun/NodosMsb.h"
#include "comun/StreamsGrabacion.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporAlambrada.h"
#include "Juego/Comportamientos/ComporInterruptor.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/SectoresFuente.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/Esfera.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// An entity that keeps what it is told and answers the activation messages as set.
class Blanco : public Bicho {
public:
    explicit Blanco(const char* n) : Bicho(n) {}
    void NotifyEvento(int32_t evento, intptr_t parametro) override {
        // With a behaviour attached, as Crea does for switches, events go through to it. Without
        // one the entity only records them, so the same class serves as switch and as target.
        if (compor) return Bicho::NotifyEvento(evento, parametro);
        recibidos.push_back(evento);
        // The sender passes a byte for the reply, and the target writes there whether it responds.
        // With acepta at 0 it still records the message but counts as not having answered. The
        // reply is skipped when no byte is passed.
        if ((evento == MSG_APAGAR || evento == MSG_ENCENDER) && parametro)
            *reinterpret_cast<uint8_t*>(parametro) = acepta;
    }
    std::vector<int32_t> recibidos;
    uint8_t acepta = 1;
};

// Fixture with a one-polygon scenario, a loaded mission, one cable and six named entities. Only sw
// and hermano carry switches; the others record what reaches them.
class Interruptores : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // A flat walkable square from 0 to 100 on both axes. The camera shots of these tests aim
        // at (50, 50), inside it, so they find a polygon when their scenario is known.
        tabla = CargaFuenteSector("VERSION 0\nV 0 0\nV 100 0\nV 100 100\nV 0 100\n"
                                  "POLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        mundo.nombresEscenarios = {"PRUEBA"};
        // The world needs its sectors and scenario names before the mission and the cable are
        // loaded, since the cable's text names the scenario PRUEBA.
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ASSERT_EQ(mision.Load(nullptr), 0);
        mundo.mision = &mision;
        RegistraBichos(mundo, {&sw, &hermano, &puerta, &valla, &oyente, &otro});
        ASSERT_EQ(cable.Load(Nodo("[ .ESC PRUEBA .TOKEN CABLE1 .ELECTRIFICABLE 1 .NODOS ( [ .POS ( 0 50 0 ) "
                                  ".ALTURA 10 ] [ .POS ( 99 50 5 ) .ALTURA 10 ] ) ]")),
                  0);
        mundo.cables.push_back(&cable);
        // The listener receives the two events the switches are told to launch. Event names count
        // by their first four letters, so ENCENDER and ENCENDIDO both arrive as ENCE and APAGAR as
        // APAG.
        for (const char* e : {"ENCE", "APAG"}) ASSERT_EQ(mision.AddReceptorEvento(IdCuatroLetras(e), &oyente), 0);
    }
    void TearDown() override {
        // A test may have attached a switch that was one of its own locals and is gone by now, so
        // these pointers are dropped before the entities are taken out of the world.
        for (Bicho* b : {&sw, &hermano}) b->compor = nullptr;
        VaciaBichos(mundo);
        mundo.cables.clear();
        mundo.mision = nullptr;
        g_Mundo = anterior;
        mundo.tablaSectores = nullptr;
        PruebaNodosMsb::TearDown();
    }
    // Reads, attaches and binds a switch on the entity.
    void Crea(ComporInterruptor& x, Bicho& b, const char* texto) {
        ASSERT_EQ(x.Init(Nodo(texto)), 0);
        ASSERT_EQ(x.SetBicho(&b), 0);
        // From here on, events sent to the entity reach the switch. PostInit is left to the test
        // because it turns names into pointers and looks at the brothers, which must all be
        // attached by then.
        b.compor = &x;
    }
    // The events the mission fired, in order.
    std::vector<int32_t> Lanzados() const {
        std::vector<int32_t> r;
        for (size_t i = 0; i < oyente.recibidos.size(); i++) r.push_back(oyente.recibidos[i]);
        return r;
    }
    static void Usa(ComporInterruptor& x) {
        // The message files the use and Update carries it out, so this pair stands for one use
        // followed by one tick.
        x.Mensaje(MSG_USADO, 0);
        x.Update();
    }

    std::unique_ptr<TablaSectores> tabla;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Mision mision;
    Cable cable;
    Blanco sw{"SW"}, hermano{"SW2"}, puerta{"PUERTA"}, valla{"VALLA"}, oyente{"OYENTE"}, otro{"OTRO"};
    ComporInterruptor c, c2;
};

} // namespace

TEST_F(Interruptores, ElTipoYLoQuePoneEnElDueno) {
    struct Caso {
        const char* texto;
        // Without a type the switch is generic, 4. Names are matched without regard to case, and
        // an unknown one such as BOTON gives 0, the same as NULO, without making Init fail.
        int32_t tipo;
    } casos[] = {{"[ ]", 4},
                 {"[ .TIPO_INTERRUPTOR palanca ]", 2},
                 {"[ .TIPO_INTERRUPTOR RUEDA ]", 1},
                 {"[ .TIPO_INTERRUPTOR Generico ]", 4},
                 {"[ .TIPO_INTERRUPTOR NULO ]", 0},
                 {"[ .TIPO_INTERRUPTOR BOTON ]", 0}};
    for (const Caso& k : casos) {
        ComporInterruptor x;
        Bicho b("X");
        ASSERT_EQ(x.Init(Nodo(k.texto)), 0);
        EXPECT_EQ(x.info.tipo, k.tipo) << k.texto;
        ASSERT_EQ(x.SetBicho(&b), 0);
        EXPECT_EQ(b.tipo, 68u);
        // The entity points at the info inside the switch itself, so the switch must stay alive
        // for as long as others read it.
        EXPECT_EQ(b.datosTipo, &x.info);
        EXPECT_TRUE(b.flagsB & ComporInterruptor::kFlagInterruptor);
        EXPECT_FALSE(b.flagsA & ComporInterruptor::kFlagCamara);
    }
    // An inactive switch or no entity: not attached.
    ComporInterruptor x;
    Bicho b("X");
    // This switch never went through Init, so SetBicho must refuse with 1 and leave the entity's
    // type untouched.
    EXPECT_EQ(x.SetBicho(&b), 1);
    EXPECT_EQ(b.tipo, 0u);
}

// A use toggles the switch only if something takes it. An activatable entity counts when it
// answers, while electrified entities and cables count just by being there. Brothers do not count,
// and a name that matches nothing, such as NADIE, is passed over.
TEST_F(Interruptores, SoloCambiaCuandoAlgunBlancoResponde) {
    struct Caso {
        const char* texto;
        uint8_t acepta;
        bool cambia;
    } casos[] = {
        {"[ .ENCENDIDO 1 ]", 1, false},
        {"[ .ENCENDIDO 1 .TOKENS_HERMANOS ( SW2 ) ]", 1, false},
        {"[ .ENCENDIDO 1 .TBICHOSACTIVABLES ( PUERTA ) ]", 0, false},
        {"[ .ENCENDIDO 1 .TBICHOSACTIVABLES ( PUERTA NADIE ) ]", 1, true},
        {"[ .ENCENDIDO 1 .TBICHOSELECTRIFICADOS ( VALLA ) ]", 0, true},
        {"[ .ENCENDIDO 1 .TCABLESACTIVABLES ( CABLE1 ) ]", 0, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        ComporInterruptor x;
        Crea(c2, hermano, "[ .ENCENDIDO 1 ]");
        Crea(x, sw, k.texto);
        x.PostInit();
        puerta.acepta = k.acepta;
        oyente.recibidos.clear();
        Usa(x);
        EXPECT_EQ(x.info.encendido, k.cambia ? 0 : 1);
        EXPECT_EQ(Lanzados().empty(), true) << "no event was named";
        // The brother is asked to follow only after a real toggle. The one row with a brother has
        // no other target, so the switch stays on and no request may be waiting in c2.
        EXPECT_EQ(c2.peticiones & ComporInterruptor::kApagar, k.cambia && !x.hermanos.empty() ? 1u : 0u);
        x.QuitaBicho();
        c2.QuitaBicho();
        // The switch x ends with this iteration and c2 is set up again in the next, so both
        // entities are released first.
        sw.compor = hermano.compor = nullptr;
    }
}

TEST_F(Interruptores, ConmutarMandaACadaBlancoLoSuyo) {
    Crea(c2, hermano, "[ .ENCENDIDO 1 ]");
    Crea(c, sw,
         "[ .ENCENDIDO 1 .TBICHOSACTIVABLES ( puerta ) .TBICHOSELECTRIFICADOS ( VALLA ) .TCABLESACTIVABLES ( CABLE1 )"
         " .TOKENS_HERMANOS ( SW2 ) .EVENTO_AL_ACTIVARSE ENCENDER .EVENTO_AL_DESACTIVARSE APAGAR ]");
    c.PostInit();
    // PostInit has replaced the names by pointers and emptied the name list. The lower-case puerta
    // was found too, so tokens are matched without regard to case.
    ASSERT_EQ(c.hermanos.size(), 1u);
    EXPECT_TRUE(c.nombresActivables.empty());
    Usa(c);
    EXPECT_EQ(c.info.encendido, 0);
    // Each kind of target hears its own message: electrified entities a change of current,
    // activatable ones an order to switch off or on. The mission event goes out once per toggle.
    EXPECT_EQ(valla.recibidos, std::vector<int32_t>{MSG_CORRIENTE_OFF});
    EXPECT_EQ(puerta.recibidos, std::vector<int32_t>{MSG_APAGAR});
    EXPECT_TRUE(cable.IsElectrificado()) << "cables take power as the switch goes off";
    EXPECT_EQ(Lanzados(), std::vector<int32_t>{MSG_EVENTO_MISION});
    // The brother follows on its own update and tells nobody back, since both now agree.
    c2.Update();
    EXPECT_EQ(c2.info.encendido, 0);
    EXPECT_EQ(c.peticiones, 0u);
    Usa(c);
    EXPECT_EQ(c.info.encendido, 1);
    // The second use has to send the opposite messages in the same pattern, with the cable losing
    // power as the switch comes on.
    EXPECT_EQ(valla.recibidos, (std::vector<int32_t>{MSG_CORRIENTE_OFF, MSG_CORRIENTE_ON}));
    EXPECT_EQ(puerta.recibidos, (std::vector<int32_t>{MSG_APAGAR, MSG_ENCENDER}));
    EXPECT_FALSE(cable.IsElectrificado());
    EXPECT_EQ(oyente.recibidos.size(), 2u);
    c2.Update();
    EXPECT_EQ(c2.info.encendido, 1);
    c.QuitaBicho();
    c2.QuitaBicho();
}

TEST_F(Interruptores, PeticionesDeHermanoUnaPorTick) {
    // No .ENCENDIDO, so the switch starts off. The two requests wait side by side: the first
    // Update takes the one to switch on, from 0 to 1, and the second the one to switch off, back
    // to 0. Handling both in one tick would hide the change.
    Crea(c, sw, "[ .EVENTO_AL_ACTIVARSE ENCE .EVENTO_AL_DESACTIVARSE APAG ]");
    c.PostInit();
    c.Mensaje(MSG_ENCENDER_HERMANO, 0);
    c.Mensaje(MSG_APAGAR_HERMANO, 0);
    c.Update();
    EXPECT_EQ(c.info.encendido, 1);
    c.Update();
    EXPECT_EQ(c.info.encendido, 0);
    EXPECT_EQ(mision.LanzaEvento(0), 1);
    // Already on: nothing, and no event.
    c.Mensaje(MSG_ENCENDER_HERMANO, 0);
    c.Update();
    // The count is taken once the switch is on and its event has gone out, so the repeated request
    // below must leave it as it is.
    const size_t n = oyente.recibidos.size();
    c.Mensaje(MSG_ENCENDER_HERMANO, 0);
    c.Update();
    EXPECT_EQ(oyente.recibidos.size(), n);
    EXPECT_EQ(c.info.encendido, 1);
    // A use in the same tick goes first; brother requests never reach the targets.
    c.Mensaje(MSG_APAGAR_HERMANO, 0);
    c.Mensaje(MSG_USADO, 0);
    c.Update();
    EXPECT_EQ(c.info.encendido, 1) << "a switch without targets does not toggle";
    // The use took this tick, so the brother's request is still waiting and is served by the next
    // Update.
    EXPECT_EQ(c.peticiones & ComporInterruptor::kApagar, ComporInterruptor::kApagar);
    c.Update();
    EXPECT_EQ(c.info.encendido, 0);
    c.QuitaBicho();
}

TEST_F(Interruptores, EventosDeMisionSegunElEstado) {
    Crea(c, sw,
         "[ .ENCENDIDO 1 .TBICHOSELECTRIFICADOS ( VALLA ) .EVENTOS_ACTIVADORES ( SUBE ) "
         ".EVENTOS_DESACTIVADORES ( BAJA ) ]");
    c.PostInit();
    // An activating event while on does nothing.
    mision.LanzaEvento(IdCuatroLetras("SUBE"));
    c.Update();
    EXPECT_EQ(c.info.encendido, 1);
    EXPECT_TRUE(valla.recibidos.empty());
    mision.LanzaEvento(IdCuatroLetras("BAJA"));
    c.Update();
    EXPECT_EQ(c.info.encendido, 0);
    mision.LanzaEvento(IdCuatroLetras("BAJA"));
    c.Update();
    EXPECT_EQ(c.info.encendido, 0);
    mision.LanzaEvento(IdCuatroLetras("SUBE"));
    c.Update();
    EXPECT_EQ(c.info.encendido, 1);
    // Four events give only two messages: the first SUBE and the second BAJA find the switch
    // already as they ask. Unlike a brother's request, a mission event does reach the targets.
    EXPECT_EQ(valla.recibidos, (std::vector<int32_t>{MSG_CORRIENTE_OFF, MSG_CORRIENTE_ON}));
    c.QuitaBicho();
}

TEST_F(Interruptores, LaCamaraPropiaDeUnHermanoONinguna) {
    // A brother that is not a switch is dropped.
    Crea(c, sw, "[ .TOKENS_HERMANOS ( OTRO SW2 ) ]");
    Crea(c2, hermano,
         "[ .POSCAMARA [ .ESC PRUEBA .XYZ ( 50 50 0 ) ] .NIVELZOOM 2 .ANGGIRO 90 .TIEMPOVISUALIZACIONLARGO 1 ]");
    EXPECT_TRUE(hermano.flagsA & ComporInterruptor::kFlagCamara);
    ASSERT_NE(c2.info.camara.pos.poligono, nullptr);
    // A full turn is 2^32, so 90 degrees is a quarter of it: 0x40000000.
    EXPECT_EQ(c2.info.camara.giro, 0x40000000u);
    EXPECT_FALSE(sw.flagsA & ComporInterruptor::kFlagCamara);
    c.PostInit();
    EXPECT_EQ(c.hermanos, std::vector<Bicho*>{&hermano});
    EXPECT_TRUE(sw.flagsA & ComporInterruptor::kFlagCamara);
    // A switch without a shot of its own takes the whole shot of its brother at PostInit: polygon,
    // zoom and the long viewing time. Attaching the brother later than that would leave it without
    // a camera.
    EXPECT_EQ(c.info.camara.pos.poligono, c2.info.camara.pos.poligono);
    EXPECT_FLOAT_EQ(c.info.camara.zoom, 2);
    EXPECT_EQ(c.info.visualizacionLarga, 1);

    // Without a scenario the shot has no polygon, so it is not taken.
    ComporInterruptor a, b;
    Bicho ba("A"), bb("B");
    RegistraBichos(mundo, {&ba, &bb});
    ASSERT_EQ(a.Init(Nodo("[ .TOKENS_HERMANOS ( B ) ]")), 0);
    ASSERT_EQ(a.SetBicho(&ba), 0);
    ASSERT_EQ(b.Init(Nodo("[ .POSCAMARA [ .XYZ ( 50 50 0 ) ] ]")), 0);
    ASSERT_EQ(b.SetBicho(&bb), 0);
    a.PostInit();
    // The missing scenario reads as 0, which is also a valid index, so the number cannot tell that
    // the shot is unusable. What decides is the missing polygon.
    EXPECT_EQ(b.info.camara.escenario, 0);
    EXPECT_FALSE(ba.flagsA & ComporInterruptor::kFlagCamara);
    EXPECT_FALSE(a.peticiones & ComporInterruptor::kTieneCamara);
    a.QuitaBicho();
    b.QuitaBicho();
    c.QuitaBicho();
    c2.QuitaBicho();
}

TEST_F(Interruptores, ElBloqueGuardadoVuelveIgualYElDanadoSeRechaza) {
    Crea(c2, hermano, "[ ]");
    Crea(c, sw,
         "[ .ENCENDIDO 1 .TIPO_INTERRUPTOR RUEDA .TBICHOSACTIVABLES ( PUERTA ) .TBICHOSELECTRIFICADOS ( VALLA )"
         " .TCABLESACTIVABLES ( CABLE1 ) .TOKENS_HERMANOS ( SW2 ) .POSCAMARA [ .ESC PRUEBA .XYZ ( 50 50 0 ) ]"
         " .EVENTOS_ACTIVADORES ( SUBE ) .EVENTOS_DESACTIVADORES ( BAJA OTRA ) .EVENTO_AL_ACTIVARSE ENCE ]");
    c.PostInit();
    // Leaves a request pending, so the saved block also carries work not yet done.
    c.Mensaje(MSG_APAGAR_HERMANO, 0);
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    {
        ComporInterruptor copia;
        auto r = Lector(bytes);
        ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(copia.info.tipo, 1);
        EXPECT_EQ(copia.info.encendido, 1);
        EXPECT_EQ(copia.activables, std::vector<Bicho*>{&puerta});
        EXPECT_EQ(copia.cables, std::vector<Cable*>{&cable});
        EXPECT_EQ(copia.hermanos, std::vector<Bicho*>{&hermano});
        EXPECT_EQ(copia.electrificados, std::vector<Bicho*>{&valla});
        EXPECT_EQ(copia.eventosDesactivadores.size(), 2u);
        EXPECT_EQ(copia.eventoAlActivarse, IdCuatroLetras("ENCE"));
        EXPECT_NE(copia.info.camara.pos.poligono, nullptr);
        // Loading attaches the copy to the same entity and redirects its data pointer, which is
        // why the copy must let go with ClearBicho before it is destroyed.
        EXPECT_EQ(sw.datosTipo, &copia.info);
        StreamGrabacionEscritura w2(256, 256);
        ASSERT_EQ(copia.Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), bytes);
        copia.ClearBicho();
    }
    // The block ends: counts (activating 1, deactivating 2), two present arrays with 3 ids, two ids.
    const size_t cuentas = bytes.size() - 8 - 12 - 8 - 8;
    // Guards the arithmetic: the name saved last, with its terminator, must end 6 bytes before the
    // counts. If the format changes, the test stops here instead of damaging the wrong field.
    ASSERT_EQ(std::memcmp(bytes.data() + cuentas - 6, "VALLA", 6), 0);
    // Written with memcpy because names of odd lengths come earlier in the block, so these offsets
    // need not be aligned for a 32-bit store.
    auto pon = [&](std::vector<uint8_t>& v, size_t en, uint32_t x) { std::memcpy(v.data() + en, &x, 4); };
    struct Caso {
        size_t en;
        uint32_t valor;
    } danados[] = {
        {cuentas, 0xFFFFFFFFu},      // negative count
        {cuentas, 100000},           // beyond what the block holds
        {cuentas + 8, 0},            // the array is missing but counted
        {cuentas - 14, 0x7FFFFFFFu}, // the electrified count, before its one name (length word, "VALLA")
    };
    for (const Caso& k : danados) {
        auto v = bytes;
        pon(v, k.en, k.valor);
        ComporInterruptor copia;
        auto r = Lector(v);
        EXPECT_EQ(copia.Serializa(0, r.get()), 1) << k.en;
        EXPECT_FALSE(copia.IsActivo());
        // After a failed load nothing read before the damage may remain, not even the lists that
        // came through whole.
        EXPECT_TRUE(copia.activables.empty());
        copia.ClearBicho();
    }
    // Cuts the block at every seventh length, so the end of the data falls inside many different
    // fields, and each cut must be refused.
    for (size_t n = 1; n < bytes.size(); n += 7) {
        ComporInterruptor copia;
        auto r = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        EXPECT_EQ(copia.Serializa(0, r.get()), 1) << n;
        EXPECT_FALSE(copia.IsActivo());
        copia.ClearBicho();
    }
    c.QuitaBicho();
    c2.QuitaBicho();
}

TEST_F(Interruptores, ElLanzadorDeEventos) {
    ComporLanzaEvento l;
    sw.codigoAyuda = 7;
    ASSERT_EQ(l.Init(Nodo("[ .EVENTO ENCENDIDO .TOOLTIP PAGO ]")), 0);
    ASSERT_EQ(l.SetBicho(&sw), 0);
    l.PostInit();
    // The help code of the entity is 7 beforehand, so this shows that the launcher replaces it
    // with its own text as a four-letter code.
    EXPECT_EQ(sw.codigoAyuda, uint32_t(IdCuatroLetras("PAGO")));
    l.Mensaje(MSG_IMPACTO, 0);
    EXPECT_TRUE(oyente.recibidos.empty());
    l.Mensaje(MSG_USADO, 0);
    // No Update is needed here: the launcher fires its event within the message itself, and only
    // for a use, since the hit before it left the listener empty.
    EXPECT_EQ(oyente.recibidos, std::vector<int32_t>{MSG_EVENTO_MISION});
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(l.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    ComporLanzaEvento copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0);
    EXPECT_EQ(copia.evento, IdCuatroLetras("ENCE"));
    EXPECT_STREQ(copia.textoAyuda, "PAGO");
    StreamGrabacionEscritura w2(64, 64);
    ASSERT_EQ(copia.Serializa(1, &w2), 0);
    EXPECT_EQ(BytesEscritos(w2), bytes);
    auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.end() - 3));
    ComporLanzaEvento roto;
    EXPECT_EQ(roto.Serializa(0, corto.get()), 1);
    EXPECT_FALSE(roto.IsActivo());
}

// The harbour's lever powers the office door and the live wire.
TEST_F(MundoPuerto, LaPalancaDeLaOficina) {
    mundo.AplicaColas();
    Bicho* sw = mundo.FindBicho("SW_OFICINA");
    Bicho* ps = mundo.FindBicho("PS_OFICINA");
    Cable* cable = mundo.FindCable("CABLE_ELECTRICO");
    ASSERT_TRUE(sw && ps && cable);
    auto* c = dynamic_cast<ComporInterruptor*>(sw->GetComportamiento());
    const auto* puerta = dynamic_cast<const ComporPuertaSector*>(ps->GetComportamiento());
    ASSERT_TRUE(c && puerta);
    EXPECT_EQ(sw->tipo, ComporInterruptor::kTipoInterruptor);
    EXPECT_EQ(c->info.tipo, InfoInterruptor::PALANCA);
    EXPECT_NE(c->info.camara.pos.poligono, nullptr);
    EXPECT_TRUE(sw->flagsA & ComporInterruptor::kFlagCamara);
    EXPECT_EQ(c->activables, std::vector<Bicho*>{ps});
    EXPECT_EQ(c->cables, std::vector<Cable*>{cable});
    ASSERT_EQ(puerta->GetDatos().Electrificada, 0);
    // Sent to the entity and not to the behaviour, so the whole way from a use in the game to the
    // switch is covered. The toggle still waits for Update.
    sw->NotifyEvento(MSG_USADO, 0);
    c->Update();
    EXPECT_EQ(c->info.encendido, 1);
    EXPECT_EQ(puerta->GetDatos().Electrificada, 1);
    // A blast on the quay (one of its activating events) does nothing while it is on.
    mundo.mision->LanzaEvento(IdCuatroLetras("EXPL"));
    c->Update();
    EXPECT_EQ(c->info.encendido, 1);
    sw->NotifyEvento(MSG_USADO, 0);
    c->Update();
    EXPECT_EQ(c->info.encendido, 0);
    // The door and the wire are opposites: switching off takes the power from the door and gives
    // it to the cable.
    EXPECT_EQ(puerta->GetDatos().Electrificada, 0);
    EXPECT_TRUE(cable->IsElectrificado());
}

// The yard's barbed wire closes its own polygon and knows where guards wait.
TEST_F(MundoPuerto, LaAlambradaDelPatio) {
    mundo.AplicaColas();
    Bicho* b = mundo.FindBicho("ALAMBRADA1");
    ASSERT_NE(b, nullptr);
    auto* c = dynamic_cast<ComporAlambrada*>(b->GetComportamiento());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(mundo.FindIndiceEscenario("PUERTO2"), 1);
    ASSERT_NE(b->poligono, nullptr);
    EXPECT_EQ(b->poligono, c->datos.posA.poligono);
    // The polygon carries the barrier flag for as long as the wire stands, which is what the cut
    // below has to remove.
    EXPECT_TRUE(b->poligono->flags & ComporAlambrada::kPoligonoAlambrada);
    ASSERT_EQ(c->datos.esperas.size(), 2u);
    EXPECT_NE(c->datos.esperas[0], nullptr);
    EXPECT_NE(c->datos.esperas[1], nullptr);
    // Its selection zone stands where it does.
    ASSERT_NE(b->zonaSeleccion, nullptr);
    EXPECT_EQ(b->zonaSeleccion->sector, b->escenario);
    EXPECT_FLOAT_EQ(b->zonaSeleccion->pos[0], b->pos[0]);
    EXPECT_FLOAT_EQ(b->zonaSeleccion->pos[1], b->pos[1]);
    // Its graphic comes from its description's animation file, standing until cut.
    ASSERT_NE(b->animador2d, nullptr);
    ASSERT_NE(b->animador2d->GetAnimacion(), nullptr);
    EXPECT_STREQ(b->animador2d->nombre, "ALAMBRADA.AN2");
    EXPECT_EQ(b->animador2d->secuencia, 0);
    // One use cuts the wire at once, with no Update between: the flag goes and the graphic changes
    // from sequence 0 to sequence 1, starting at frame 1.
    c->Mensaje(MSG_USADO, 0);
    EXPECT_FALSE(b->poligono->flags & ComporAlambrada::kPoligonoAlambrada);
    EXPECT_EQ(b->animador2d->secuencia, 1);
    EXPECT_EQ(b->animador2d->frame, 1.0f);
}
