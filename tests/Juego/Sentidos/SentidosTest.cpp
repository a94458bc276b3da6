// The senses' pipeline: countdowns, the offer rule's ties, company far off, bodies, the easy-mode
// wait, a heard shot through the shared registry, the merge into the queue, the stimulus tests and
// the saved block.
#include "Juego/Geometria/SectoresFuente.h"
#include "comun/MundoPrueba.h"
#include "comun/Proceso.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/GestorFicheros.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A soldier at (1000, 2000) on a wide floor with a vision, a hearing and its senses; what it sees
// is put straight into its vision's array. The global parameters carry the easy-mode wait.
class SentidosPrueba : public ::testing::Test {
protected:
    // The globals are swapped only after mundo has its floor, noises and map managers. The
    // parameters are reloaded once the parser, the directory and the file are in place, since
    // Reload reads through them.
    void SetUp() override {
        // One 4000 by 4000 square at height 0, so the positions the tests use, from (1000, 2000)
        // to (1500, 2000), all fall on a walkable polygon.
        tabla =
            CargaFuenteSector("V 0 0\nV 4000 0\nV 4000 4000\nV 0 4000\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n");
        ASSERT_TRUE(tabla);
        mundo.tablaSectores = tabla.get();
        mundo.gestorRuidos = &ruidos;
        mundo.gestoresMapa = &gestores;
        mundo.gestoresMapa->listasEscenario = std::make_unique<ListasEscenario>();
        mundo.gestoresMapa->listasEscenario->Init();
        ruidos.Init();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        parser.Init();
        // The old globals are kept so that TearDown can put them back; the ones installed here are
        // fixture members and die with the test.
        anteriorParser = g_ParserMsb, anteriorGestor = g_GestorFicheros, anteriorParametros = g_ParametrosGlobales;
        g_ParserMsb = &parser;
        ASSERT_EQ(gestor.SetDirectorio((dir.Ruta() + "/").c_str()), 0);
        g_GestorFicheros = &gestor;
        // The wait is 20 ticks at difficulty 0; EsperaDelModoFacil counts its ticks from this
        // number, so the two must change together.
        ASSERT_TRUE(EscribeFichero(dir / "DATA/PARGLOBAL.DAT",
                                   "[ .DATOS_POR_NOMBRE ( ( TICKS_ESPERA_VISTA_MODO_FACIL INT 20 ) ) ]"));
        ASSERT_EQ(parametros.Reload(), 0);
        g_ParametrosGlobales = &parametros;
        dificultad = GetEstadoPartida().dificultad;
        GetEstadoPartida().dificultad = 0;

        Coloca(soldado, 1000, 2000);
        soldado.bandoOriginal = soldado.bando = BANDO_ALEMAN;
        soldado.flagsEstado = 0x1000000; // armed
        // The enemies get a side and a visibility word but no place: each test must call Coloca
        // before showing one in the vision. Tests overwrite the word to pick another case, such as
        // 0x100 for the spy or 0x100000 for a body.
        for (int i = 0; i < 3; i++) {
            enemigos[i] = std::make_unique<Bicho>(("PROTA" + std::to_string(i)).c_str());
            enemigos[i]->bandoOriginal = enemigos[i]->bando = BANDO_ALIADO;
            enemigos[i]->flagsVisibilidad = 0x2;
        }
        RegistraBichos(mundo, {&soldado, enemigos[0].get(), enemigos[1].get(), enemigos[2].get()});
        // Loaded without data: no vision update runs in these tests, so Ve and the dummy test
        // decide what the array holds.
        ASSERT_EQ(vista.Load(nullptr, &soldado), 0);
        soldado.vista = &vista;
        oido.SetBicho(&soldado);
        oido.SetActivo(true);
        soldado.oido = &oido;
        s.Init();
        s.SetBicho(&soldado);
    }
    // The senses are released while their owner and world still stand. The soldier is declared
    // before vista and oido and so outlives them on destruction; clearing its two pointers keeps
    // it from holding dead addresses.
    void TearDown() override {
        s.Release();
        soldado.vista = nullptr;
        soldado.oido = nullptr;
        VaciaBichos(mundo);
        ruidos.QuitaTodos();
        mundo.gestorRuidos = nullptr;
        mundo.gestoresMapa = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        GetEstadoPartida().dificultad = dificultad;
        g_ParametrosGlobales = anteriorParametros, g_ParserMsb = anteriorParser, g_GestorFicheros = anteriorGestor;
        parser.Free();
    }
    // Takes the polygon from the new position so that the two agree. The point has to lie on the
    // floor of sector 0.
    void Coloca(Bicho& b, float x, float y) {
        b.pos[0] = x, b.pos[1] = y, b.pos[2] = 0;
        b.poligono = tabla->GetSector(0)->FindPoligono(x, y);
    }
    // The vision holds exactly these.
    void Ve(std::initializer_list<Bicho*> vistos) {
        // Position and polygon are copied from the entity at this moment, so Coloca has to come
        // before Ve; moving the entity afterwards leaves the seen place behind.
        vista.percibidos.clear();
        for (Bicho* b : vistos) {
            vista.percibidos.emplace_back();
            EntradaPercibida& e = vista.percibidos.back();
            RefSegura::Set(&e.ref, b);
            e.pos[0] = b->pos[0], e.pos[1] = b->pos[1], e.poligono = b->poligono;
            e.cuenta = 3;
        }
    }
    // Kind at the front of the queue, or -1 when it is empty, which lets a table of cases expect
    // "nothing pending" with a plain number.
    int32_t Frente() {
        if (s.pendientes.IsVacia()) return -1;
        Estimulo e;
        s.pendientes.GetActual(e);
        return e.tipo;
    }
    // Has no check for an empty queue, so call it once Frente has shown that there is a front.
    Bicho* FrenteBicho() {
        Estimulo e;
        s.pendientes.GetActual(e);
        return e.objetivo.GetBicho();
    }

    std::unique_ptr<TablaSectores> tabla;
    GestoresMapa gestores;
    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    DirTemporal dir;
    GestorFicheros gestor;
    ParserMsb parser;
    ParametrosGlobales parametros;
    ParametrosGlobales* anteriorParametros = nullptr;
    ParserMsb* anteriorParser = nullptr;
    GestorFicheros* anteriorGestor = nullptr;
    int32_t dificultad = 0;
    Bicho soldado{"SOLDADO1"};
    std::unique_ptr<Bicho> enemigos[3];
    VistaTriangular vista;
    Oido oido;
    Sentidos s;
};

} // namespace

// With a wait of 20, updates 1 to 21 give the waiting kind and update 22 gives the enemy itself.
// The target must stay in the vision throughout, so Ve is called once and left alone.
TEST_F(SentidosPrueba, EsperaDelModoFacil) {
    Coloca(*enemigos[0], 1100, 2000);
    Ve({enemigos[0].get()});
    for (int tick = 1; tick <= 22; tick++) {
        SCOPED_TRACE(tick);
        s.Update();
        EXPECT_EQ(s.estimuloTick.tipo, tick <= 21 ? EST_VISTO_ENEMIGO_ESPERA : EST_VISTO_ENEMIGO);
    }
    EXPECT_EQ(Frente(), EST_VISTO_ENEMIGO) << "the waiting kind is in the same group and gives way";

    // The same parameter of 20 gives 5 at difficulty 2. Difficulty then goes back to 0, so that
    // the second object would face the full wait if its options did not skip it.
    GetEstadoPartida().dificultad = 2;
    EXPECT_EQ(Sentidos::GetEsperaModoFacil(), 5);
    GetEstadoPartida().dificultad = 0;
    // A fresh object on the same soldier: it shares the vision but carries none of the ticks
    // already waited by s.
    Sentidos otro;
    otro.Init();
    otro.SetBicho(&soldado);
    otro.opciones = 1;
    otro.Update();
    EXPECT_EQ(otro.estimuloTick.tipo, EST_VISTO_ENEMIGO) << "non-zero options: kind 4 at once";
}

TEST_F(SentidosPrueba, EmpatesYCompaniaLejana) {
    s.opciones = 1; // no easy-mode wait here
    // Apart, with no company: the nearer is enemigos[1].
    Coloca(*enemigos[0], 1300, 2000);
    // From the soldier, enemigos[0] is 300 away and this one about 212 (150 along each axis). They
    // are also about 212 from each other, too far to count as company.
    Coloca(*enemigos[1], 1150, 2150);
    enemigos[0]->prioridadBicho = 5;
    enemigos[1]->prioridadBicho = 3;
    // The expected winner is listed last here and in the next call, so it has to displace an
    // earlier candidate instead of winning by coming first.
    Ve({enemigos[1].get(), enemigos[0].get()});
    s.Update();
    EXPECT_EQ(s.estimuloTick.objetivo.GetBicho(), enemigos[0].get()) << "the higher priority word wins";
    enemigos[1]->prioridadBicho = 5;
    Ve({enemigos[0].get(), enemigos[1].get()});
    s.Update();
    EXPECT_EQ(s.estimuloTick.objetivo.GetBicho(), enemigos[1].get()) << "equal words: the nearer";

    // An enemy with company beyond 250 units: kind 3, which a nearer lone enemy does not displace.
    Coloca(*enemigos[0], 1300, 2000);
    // enemigos[0] is 300 from the soldier, past the 250, and this one stands 50 from it as its
    // company without being in the vision itself. The lone one, at 100, is nearer and still loses.
    Coloca(*enemigos[1], 1350, 2000);
    Coloca(*enemigos[2], 1100, 2000);
    enemigos[2]->bando = BANDO_NEUTRAL;
    Ve({enemigos[0].get(), enemigos[2].get()});
    s.Update();
    EXPECT_EQ(s.estimuloTick.tipo, EST_VISTO_GRUPO_LEJANO);
    EXPECT_EQ(s.estimuloTick.objetivo.GetBicho(), enemigos[0].get());

    // A disabled kind 4 and the spy: no gate on the spy's path, and event 88 either way.
    s.EnableAllEstimulos();
    // Lists of kinds end in 0. Kind 60 lies beyond the table and must be passed over without harm.
    const int32_t lista[] = {EST_VISTO_ENEMIGO, 60, 0};
    s.DisableEstimulos(lista);
    Ve({enemigos[2].get()});
    s.Update();
    EXPECT_EQ(s.estimuloTick.tipo, EST_NINGUNO);
    enemigos[2]->flagsVisibilidad = 0x100;
    s.modoVista = 1;
    // Ve does not set claro, so it is written on the entry afterwards; another Ve would rebuild
    // the entry and lose it.
    vista.percibidos[0].claro = 1;
    s.Update();
    EXPECT_EQ(s.estimuloTick.tipo, EST_VISTO_ENEMIGO);
}

namespace {

// A soldier's answer to event 81 and how often event 88 reached it.
class ComporResponde : public Compor {
public:
    // Event 81 passes the address of an answer to fill in place, so the sender reads the result as
    // soon as the call returns. Event 88 is just counted.
    void Mensaje(int32_t evento, intptr_t parametro) override {
        if (evento == 88) avisos88++;
        if (evento != 81) return;
        auto* r = reinterpret_cast<RespuestaAlerta*>(parametro);
        r->respuesta = respuesta, r->bicho = bicho, r->punto = punto;
    }
    int32_t respuesta = 0, avisos88 = 0;
    Bicho* bicho = nullptr;
    PuntoManejo* punto = nullptr;
};

} // namespace

// The dummies the vision holds, by their entity's first word; only an owner with a dummy of its
// own looks at them.
TEST_F(SentidosPrueba, DummiesVistos) {
    s.opciones = 1; // no easy-mode wait here
    // The soldier's own dummy is not attached yet, so the first tick can show that an owner
    // without one ignores the dummy in its vision.
    Dummy propio, ajeno;
    propio.bicho = &soldado;
    Bicho& otro = *enemigos[0];
    ajeno.bicho = &otro;
    ajeno.pos[0] = 1200, ajeno.pos[1] = 2000;
    ajeno.poligono = soldado.poligono;
    ComporResponde compor;
    otro.compor = &compor;
    vista.dummiesPercibidos.emplace_back();
    RefSegura::SetPlano(&vista.dummiesPercibidos.back().ref, &ajeno);
    // Runs one update with the given visibility word, clear flag and vision mode, and returns the
    // kind chosen in that tick, not the queue's front, which may hold an older stimulus.
    auto tick = [&](uint32_t palabra, uint8_t claro, int32_t modo) {
        otro.flagsVisibilidad = palabra;
        vista.dummiesPercibidos.back().claro = claro;
        s.modoVista = modo;
        s.Update();
        return s.estimuloTick.tipo;
    };

    EXPECT_EQ(tick(0x2, 0, 0), EST_NINGUNO) << "an owner without a dummy";
    soldado.dummy = &propio;
    EXPECT_EQ(tick(0x2, 0, 0), EST_VISTO_ENEMIGO_DUMMY);
    EXPECT_EQ(s.estimuloTick.objetivo.GetPuntoManejo(), &ajeno.puntoManejo) << "the dummy is the target";
    EXPECT_EQ(s.estimuloTick.objetivo.GetBicho(), &otro);
    EXPECT_EQ(Frente(), EST_VISTO_ENEMIGO_DUMMY);

    // Word 0x4000 is seen like 0x2. Word 0x100 gives nothing in mode 0 even when clear, and
    // nothing in mode 2 when not clear; clear in mode 1 it is seen and sends event 88. Word 0x200
    // also needs claro but sends no event. Word 0x400 asks through event 81: answers 1 and 2 give
    // nothing, 3 and 4 one kind, 5 and 6 another.
    struct Caso {
        uint32_t palabra;
        uint8_t claro;
        int32_t modo, respuesta, tipo, avisos88;
    } casos[] = {
        {0x4000, 0, 0, 0, EST_VISTO_ENEMIGO_DUMMY, 0},
        {0x100, 1, 0, 0, EST_NINGUNO, 0},
        {0x100, 0, 2, 0, EST_NINGUNO, 0},
        {0x100, 1, 1, 0, EST_VISTO_ENEMIGO_DUMMY, 1},
        {0x200, 1, 2, 0, EST_VISTO_ENEMIGO_DUMMY, 0},
        {0x200, 0, 1, 0, EST_NINGUNO, 0},
        {0x400, 0, 0, 1, EST_NINGUNO, 0},
        {0x400, 0, 0, 2, EST_NINGUNO, 0},
        {0x400, 0, 0, 3, EST_ALERTA_COMPANERO_DUMMY_2, 0},
        {0x400, 0, 0, 4, EST_ALERTA_COMPANERO_DUMMY_2, 0},
        {0x400, 0, 0, 5, EST_ALERTA_COMPANERO_DUMMY_3, 0},
        {0x400, 0, 0, 6, EST_ALERTA_COMPANERO_DUMMY_3, 0},
        {0x40, 1, 2, 0, EST_NINGUNO, 0},
    };
    // Both the entity and the point are filled for all rows, so the target found shows which of
    // the two the answer's number selected.
    compor.bicho = enemigos[1].get();
    compor.punto = &ajeno.puntoManejo;
    // The entity named by answers 3 and 5 needs a place of its own, as SetUp gives it none.
    Coloca(*enemigos[1], 1500, 2000);
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << std::hex << c.palabra << std::dec << " answer " << c.respuesta);
        compor.respuesta = c.respuesta;
        compor.avisos88 = 0;
        EXPECT_EQ(tick(c.palabra, c.claro, c.modo), c.tipo);
        EXPECT_EQ(compor.avisos88, c.avisos88);
        if (c.respuesta == 3 || c.respuesta == 5) {
            EXPECT_EQ(s.estimuloTick.objetivo.GetBicho(), enemigos[1].get()) << "an odd answer names an entity";
        }
        if (c.respuesta == 4 || c.respuesta == 6) {
            EXPECT_EQ(s.estimuloTick.objetivo.GetPuntoManejo(), &ajeno.puntoManejo) << "an even one a point";
        }
    }
    // The spy's event 88 comes whatever the gate says, and the excluded entity gives nothing.
    const int32_t lista[] = {EST_VISTO_ENEMIGO_DUMMY, 0};
    s.DisableEstimulos(lista);
    compor.avisos88 = 0;
    EXPECT_EQ(tick(0x100, 1, 2), EST_NINGUNO);
    EXPECT_EQ(compor.avisos88, 1);
    // The gate is opened again so that the next empty result can come from the exclusion alone.
    s.EnableAllEstimulos();
    s.SetBichoExcluido(&otro, true);
    EXPECT_EQ(tick(0x2, 0, 0), EST_NINGUNO);

    // The dummies and the behaviour are locals that die before TearDown, so the vision and both
    // entities must let go of them here.
    vista.dummiesPercibidos.clear();
    otro.compor = nullptr;
    soldado.dummy = nullptr;
}

TEST_F(SentidosPrueba, CuerposYCuentasAtras) {
    Bicho& cuerpo = *enemigos[0];
    cuerpo.flagsVisibilidad = 0x100000;
    Coloca(cuerpo, 1100, 2000);
    Ve({&cuerpo});
    s.Update();
    EXPECT_EQ(s.estimuloTick.tipo, EST_VISTO_CUERPO);
    s.Update();
    EXPECT_EQ(s.estimuloTick.tipo, EST_VISTO_CUERPO_YA_VISTO);
    // Third state of the same body: the first sighting gives one kind, later ones the "already
    // seen" kind, and a marked one nothing.
    s.MarcaVisto(&cuerpo);
    s.Update();
    EXPECT_EQ(s.estimuloTick.tipo, EST_NINGUNO) << "a handled body raises nothing";

    // A countdown of 2 lets the kind in again at the second update, the one that reaches 0.
    Bicho& otro = *enemigos[1];
    // A second body, never seen before, so the handled mark on the first cannot be what keeps it
    // quiet.
    otro.flagsVisibilidad = 0x100000;
    Coloca(otro, 1100, 2100);
    Ve({&otro});
    s.SetCuentaAtras(EST_VISTO_CUERPO, 2);
    // Kind 60 is beyond the table, so its 7 must not be taken: cuentasActivas reads 2 here and 0
    // after two updates, which a running 7 would not allow.
    s.SetCuentaAtras(60, 7);
    EXPECT_EQ(s.cuentasActivas, 2);
    s.Update();
    EXPECT_NE(s.estimuloTick.tipo, EST_VISTO_CUERPO);
    s.Update();
    EXPECT_EQ(s.estimuloTick.tipo, EST_VISTO_CUERPO_YA_VISTO) << "first sighting recorded while blocked";
    EXPECT_EQ(s.cuentasActivas, 0);

    // Perception off: the countdowns still run, nothing is gathered.
    s.SetCuentaAtras(EST_VISTO_CUERPO, 3);
    // One update takes the countdown from 3 to 2 although the body is still in the vision and
    // nothing is raised.
    s.percibe = 0;
    s.Update();
    EXPECT_EQ(s.estimulos[EST_VISTO_CUERPO].cuentaAtras, 2);
    EXPECT_EQ(s.estimuloTick.tipo, EST_NINGUNO);
}

TEST_F(SentidosPrueba, DisparoOidoVuelveDelRegistro) {
    const float p[3] = {1200, 2000, 0};
    // This test never places enemigos[0], so its polygon may be null and the soldier's stands in.
    // The shot is 200 from the soldier, inside its radius of 500.
    ruidos.AddRuidoRadio(1, 500, p, enemigos[0]->poligono ? enemigos[0]->poligono : soldado.poligono,
                         enemigos[0].get());
    // The order is the noise's path: the manager makes it active, the hearing lists it, and the
    // senses put it off for a later tick.
    ruidos.Update();
    oido.Update();
    ASSERT_EQ(oido.GetOidos().size(), 1u);
    s.Update();
    EXPECT_EQ(s.estimuloTick.tipo, EST_NINGUNO) << "not reacted to in the tick it is heard";
    EXPECT_TRUE(s.pendientes.IsVacia());
    ASSERT_EQ(s.ruidosDiferidos.size(), 1u);
    // Updating the scenario's lists is what lets the deferred shot come back to the senses.
    mundo.gestoresMapa->listasEscenario->Actualiza();
    // Switching off takes effect at the hearing's next update, which empties its list. The front
    // found below can then come from the shared registry and not from hearing the shot a second
    // time.
    oido.SetActivo(false);
    oido.Update();
    s.Update();
    EXPECT_EQ(Frente(), EST_OIDO_DISPARO);
    Estimulo e;
    s.pendientes.GetActual(e);
    EXPECT_EQ(e.compartido, 1);
    EXPECT_EQ(e.GetObjeto(), enemigos[0].get());
    EXPECT_TRUE(s.ruidosDiferidos.empty());
}

// Bodies touching (event 38): only a detectable character of the player's side, not the excluded
// one, and never while the developer's invisibility is on.
TEST_F(SentidosPrueba, ContactoConUnDetectableSalvoInvisible) {
    struct Caso {
        const char* nombre;
        int32_t bando;
        uint32_t visibilidad;
        bool invisible;
        int32_t frente;
    };
    // The first row raises the contact; each of the others changes one thing from it: the
    // invisibility, the visibility word or the side.
    const Caso casos[] = {
        {"detectable", BANDO_ALIADO, 0x2, false, EST_CONTACTO},
        {"invisible", BANDO_ALIADO, 0x2, true, -1},
        {"not detectable", BANDO_ALIADO, 0x20, false, -1},
        {"a comrade", BANDO_ALEMAN, 0x2, false, -1},
    };
    Bicho& otro = *enemigos[0];
    Coloca(otro, 1010, 2000);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Without this, the contact queued by the first row would still be at the front for the
        // rows that expect -1.
        s.pendientes.Clear();
        otro.bando = c.bando, otro.flagsVisibilidad = c.visibilidad;
        GetEstadoPartida().invisible = c.invisible;
        // The message goes in before the update that turns it into a stimulus, and invisibility
        // stays set across both steps.
        s.HandleMensaje(38, intptr_t(&otro));
        s.Update();
        // TearDown does not restore this global flag, so it is cleared here before it can reach
        // the next row or another test.
        GetEstadoPartida().invisible = false;
        EXPECT_EQ(Frente(), c.frente);
        if (c.frente == EST_CONTACTO) {
            EXPECT_EQ(FrenteBicho(), &otro);
        }
    }
}

TEST_F(SentidosPrueba, FusionEnLaCola) {
    s.opciones = 1;
    Coloca(*enemigos[0], 1100, 2000);
    Ve({enemigos[0].get()});
    s.Update();
    ASSERT_EQ(Frente(), EST_VISTO_ENEMIGO);
    // Unread, the transient front stays; a lower kind of no group goes behind it.
    Ve({});
    // nuevoEstimulo is still 1 from the sighting, meaning the front is unread, and that is why it
    // survives although the enemy is no longer seen.
    s.HandleMensaje(253, 0);
    s.Update();
    EXPECT_EQ(s.pendientes.GetNumElementos(), 2);
    EXPECT_EQ(Frente(), EST_VISTO_ENEMIGO);
    // Read, it gives way to another kind; the telephone goes before the rope.
    s.nuevoEstimulo = 0;
    // The read sighting is dropped and the telephone added, so the count stays at 2: telephone,
    // then rope.
    s.HandleMensaje(239, intptr_t(enemigos[1].get()));
    s.Update();
    EXPECT_EQ(s.pendientes.GetNumElementos(), 2);
    EXPECT_EQ(Frente(), EST_TELEFONO);
    EXPECT_EQ(s.nuevoEstimulo, 1);
    // A higher kind goes in front.
    Ve({enemigos[0].get()});
    // The queue is now sighting, telephone, rope. The telephone stays this time, unlike the
    // sighting that was dropped once read.
    s.Update();
    EXPECT_EQ(s.pendientes.GetNumElementos(), 3);
    EXPECT_EQ(Frente(), EST_VISTO_ENEMIGO);
    EXPECT_EQ(FrenteBicho(), enemigos[0].get());
    // The same stimulus again replaces the front in place.
    s.nuevoEstimulo = 0;
    s.Update();
    EXPECT_EQ(s.pendientes.GetNumElementos(), 3);
    EXPECT_EQ(s.nuevoEstimulo, 1);
    // A locked queue refuses, but the flags are set.
    s.pendientes.Clear();
    s.pendientes.bloqueo = 1;
    s.nuevoEstimulo = 0;
    s.Update();
    EXPECT_TRUE(s.pendientes.IsVacia());
    EXPECT_EQ(s.nuevoEstimulo, 1);
    s.pendientes.bloqueo = 0;
}

TEST(EstimuloSentidos, PruebasDeMismoGrupoYPrioridad) {
    Estimulo a, b;
    // Two different kinds can share a group; here it hangs on position, so moving x from 1 to 1.5
    // separates them until b is marked as superseded.
    a.tipo = EST_VISTO_RARUVU, b.tipo = EST_EVENTO_208;
    a.pos = b.pos = PosMundo{1, 2, 3, nullptr};
    EXPECT_TRUE(MismoGrupo(a, b));
    b.pos.x = 1.5f;
    EXPECT_FALSE(MismoGrupo(a, b));
    b.superado = 1;
    EXPECT_TRUE(MismoGrupo(a, b));
    EXPECT_EQ(ComparaPrioridad(a, b), 1) << "a superseded stimulus gives way to any";
    b.superado = 0;
    b.tipo = EST_DESLUMBRADO;
    // The result names the winner: 1 for the first argument, as above, and 2 for the second.
    EXPECT_EQ(ComparaPrioridad(a, b), 2);
    Bicho fuente("F");
    Estimulo t;
    t.tipo = EST_TELEFONO;
    t.SetObjeto(&fuente);
    t.AplicaClase();
    EXPECT_EQ(t.GetObjeto(), &fuente) << "kind 42 keeps its object";
    t.tipo = EST_CONTACTO;
    t.AplicaClase();
    EXPECT_EQ(t.GetObjeto(), nullptr);
    ListaEstimulos l;
    Estimulo fuera;
    // A marker value: popping an empty list has to return false and leave the caller's stimulus as
    // it was, still 7.
    fuera.tipo = 7;
    EXPECT_FALSE(l.PopFront(&fuera));
    EXPECT_EQ(fuera.tipo, 7);
    EXPECT_EQ(GetFilaEstimulo(52).prioridad, 0);
    EXPECT_EQ(GetFilaEstimulo(EST_VISTO_DETENIDO).prioridad, 4000);
}

TEST_F(SentidosPrueba, BloqueGuardado) {
    Sentidos vacio;
    // An object never initialised saves as a single 0 byte, with no tag and no further data.
    StreamGrabacionEscritura w0(8, 8);
    ASSERT_EQ(vacio.Serializa(1, &w0), 0);
    EXPECT_EQ(BytesEscritos(w0), std::vector<uint8_t>{0});

    s.opciones = 1;
    Coloca(*enemigos[0], 1100, 2000);
    Ve({enemigos[0].get()});
    s.Update();
    // The sighting is never marked as read, so it keeps the front while the telephone and then the
    // rope queue behind it, giving the three elements asserted below.
    s.HandleMensaje(239, intptr_t(enemigos[1].get()));
    Ve({});
    s.Update();
    s.HandleMensaje(253, 0);
    s.Update();
    ASSERT_EQ(s.pendientes.GetNumElementos(), 3);
    // 3000 does not fit in one byte, so the check after loading also covers the countdown's width.
    s.SetCuentaAtras(EST_VISTO_MARCA2_100, 3000);
    s.MarcaVisto(enemigos[2].get());
    StreamGrabacionEscritura w(256, 256);
    ASSERT_EQ(s.Serializa(1, &w), 0);
    const auto bytes = BytesEscritos(w);
    // Byte 0 says whether there is data and bytes 1 to 4 hold the tag, which is repeated as the
    // last four bytes of the block.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 5), "SENT");
    EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "SENT");

    Sentidos r;
    auto l = Lector(bytes);
    ASSERT_EQ(r.Serializa(0, l.get()), 0);
    EXPECT_EQ(r.GetBicho(), &soldado);
    ASSERT_EQ(r.pendientes.GetNumElementos(), 3);
    // Both queues are walked in step, so the loaded one must keep the order as well as the
    // contents.
    auto a = s.pendientes.GetElementos().begin();
    for (const Estimulo& e : r.pendientes.GetElementos()) {
        EXPECT_EQ(e.tipo, a->tipo);
        EXPECT_EQ(e.objetivo.GetBicho(), a->objetivo.GetBicho());
        EXPECT_EQ(e.pos.x, a->pos.x);
        ++a;
    }
    EXPECT_EQ(r.estimulos[EST_VISTO_MARCA2_100].cuentaAtras, 3000);
    EXPECT_EQ(r.cuentasActivas, s.cuentasActivas);
    ASSERT_EQ(r.vistos.elementos.size(), 1u);
    EXPECT_EQ(r.vistos.elementos[0].valor, 1u);

    // Every shorter block fails cleanly.
    for (size_t n = 0; n + 1 < bytes.size(); n += 7) {
        auto corto = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)));
        Sentidos c;
        EXPECT_EQ(c.Serializa(0, corto.get()), 1) << n;
        EXPECT_EQ(c.inicializado, 0) << n;
    }

    // An entity gone from the world fails the load, as does a kind beyond the table.
    VaciaBichos(mundo);
    // The owner can still be found, so the failure comes from the other entities the block refers
    // to.
    RegistraBichos(mundo, {&soldado});
    auto l2 = Lector(bytes);
    EXPECT_EQ(r.Serializa(0, l2.get()), 1);
    EXPECT_EQ(r.inicializado, 0);
    // The enemies are put back so that the changed kind is the one thing wrong with the next
    // block.
    RegistraBichos(mundo, {enemigos[0].get(), enemigos[1].get(), enemigos[2].get()});
    auto malos = bytes;
    malos[5 + 1 + 4 + 9] = 60; // the held stimulus's kind
    auto l3 = Lector(malos);
    EXPECT_EQ(r.Serializa(0, l3.get()), 1);
}
