/*
 * Loads missions from short section texts and checks how they load, launch events, tick and save.
 * A launched event has to get past its repeat record first, then reaches the registered receivers,
 * the script groups' variables and at last the services. The listener and the logging services
 * write to one shared log, which makes the order between those separate channels comparable. A
 * mission that is not loaded refuses launches and does nothing in Update. Tests that replace the
 * services or create the world's map managers undo it at their end, since both live outside the
 * mission.
 */
#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GestorChichinabos.h"
#include "Juego/Mision/GestorEspeciales.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/ListasBichos.h"
#include "Juego/Mision/TablaDesbloqueos.h"
#include "Juego/Mision/VariablesMision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "comun/StreamBytes.h"
#include "PruebaMision.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The script groups' shared flag "alarma": 1 set, 0 clear, -1 when there is none.
int32_t AlarmaGrupos() {
    GestorGruposScript* g = GetGestorGruposScript();
    Variable* v = g ? g->variables.GetValor(g->variables.FindIndice("alarma")) : nullptr;
    // A value of another type fails the dynamic_cast and gives -1, like a missing manager or
    // variable, so 0 means a real flag that is clear.
    const ValorBool* b = v && v->valor ? dynamic_cast<const ValorBool*>(v->valor.get()) : nullptr;
    return b ? b->valor : -1;
}

// A named listener that keeps, in one log shared with the services, what reached it.
struct Oyente : Referenciable {
    // The log may be null as long as no event this listener is registered for is launched, because
    // NotifyEvento writes through it directly.
    explicit Oyente(std::vector<std::string>* l) : log(l) { SetNombreToken("OYENTE"); }
    void NotifyEvento(int32_t evento, intptr_t) override {
        log->push_back("bicho " + std::to_string(evento) + " grupos " + std::to_string(AlarmaGrupos()));
    }
    std::vector<std::string>* log;
};

// Services that log the stages they are asked for and what the objectives show meanwhile.
struct ServiciosEtapas : ServiciosRegistro {
    void EnviaEstado(int32_t) override {
        // Notes the objective and the alarm together: the alarm changes before this stage and the
        // objective after it, and only the pair shows both.
        log.push_back(std::string("estado ") + (Conseguido() ? "1" : "0") + " grupos " +
                      std::to_string(AlarmaGrupos()));
    }
    void OnEventoInterfaz(int32_t) override { log.push_back(std::string("interfaz ") + (Conseguido() ? "1" : "0")); }
    void OnEventoAjustes(int32_t) override { log.push_back("ajustes"); }
    void PideInterludio(const EventoInterludio& e) override { log.push_back(std::string("interludio ") + e.fichero); }
    // Looks at the first entry alone, so the mission under test must have its objective there.
    // With no mission or no entries the answer is false.
    bool Conseguido() const {
        const InfoJugador* info = mision ? mision->GetInfoJugador() : nullptr;
        return info && !info->entradas.empty() && info->entradas[0].conseguido;
    }

    std::vector<std::string> log;
    Mision* mision = nullptr;
};

} // namespace

class MisionPrueba : public PruebaMision {};

TEST_F(MisionPrueba, SinSeccionesCargaYUnaMisionSinCargarNoLanzaNada) {
    // Never loaded: each call gives its refusal value, which is 1 for AddReceptorEvento but 0 for
    // LanzaEvento.
    Mision inerte;
    EXPECT_EQ(inerte.LanzaEvento(Codigo("ABCD")), 0);
    EXPECT_EQ(inerte.AddReceptorEvento(1, nullptr), 1);
    EXPECT_EQ(inerte.GetIndiceNombre("BOTON"), -1);
    EXPECT_EQ(inerte.Update(), 0);
    EXPECT_TRUE(servicios.eventos.empty());

    ASSERT_EQ(mision.Load(nullptr), 0);
    EXPECT_TRUE(mision.IsCargada());
    EXPECT_EQ(mision.eventoFinal, Mision::kSinEventoFinal);
    EXPECT_EQ(mision.LanzaEvento(Codigo("ABCD")), 1);
    EXPECT_EQ(servicios.eventos, std::vector<int32_t>{Codigo("ABCD")});
    mision.Unload();
    EXPECT_FALSE(mision.IsCargada());
    EXPECT_EQ(mision.LanzaEvento(Codigo("ABCD")), 0);
}

TEST_F(MisionPrueba, UnaSeccionQueFallaDejaLaMisionInerte) {
    struct Caso {
        const char* texto;
        int resultado;
        const char* seccion;
    };
    // Each text breaks one section, and that is enough to leave the whole mission unusable. In the
    // last row the AAAA record is good and the one after it has no event, yet AAAA cannot be
    // launched either.
    const Caso casos[] = {
        {"[ .CAMBIOS_INICIALES_SECTORES ( ( ( 10 10 0 NINGUNO ) ACTIVAR TRANSITABLE ) ) ]", 1,
         "CAMBIOS_INICIALES_SECTORES"},
        {"[ .ZONAS ( [ .LISTA_MAPZON ( ) ] ) ]", 1, "ZONAS"},
        {"[ .INFOJUG [ .INFOS ( [ .NOMBRE SIN_TIPO ] ) ] ]", 1, "INFOJUG"},
        {"[ .INFOJUG [ .OBJETIVOS ( [ .VISINI 1 ] ) ] ]", 1, "INFOJUG"},
        {"[ .INFOJUG [ .SECUENCIAS ( [ .NOMBRE S .ACCIONES ( ( VIS_ZONA SALIDA ) ) ] ) ] ]", 1, "INFOJUG"},
        {"[ .INFOJUG [ .SECUENCIAS ( [ .NOMBRE S .ACCIONES ( ( VIS_ZONA SALIDA ENTRADA ) ) ] ) ] ]", 1, "INFOJUG"},
        {"[ .EVENTOS [ .ESPECIALES ( [ .EVENTO AAAA ] [ .REPETIR 0 ] ) ] ]", 1, "EVENTOS"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Carga(c.texto), c.resultado);
        EXPECT_FALSE(mision.IsCargada());
        EXPECT_STREQ(mision.GetSeccionFallida(), c.seccion);
        EXPECT_EQ(mision.LanzaEvento(Codigo("AAAA")), 0);
        EXPECT_EQ(mision.Update(), 0);
        EXPECT_FALSE(mision.IsIniciada());
    }
    EXPECT_TRUE(servicios.eventos.empty());
}

TEST_F(MisionPrueba, EventoFinalSoloConCuatroLetras) {
    struct Caso {
        const char* texto;
        uint8_t hay;
        int32_t codigo;
    };
    // Codes of three or five letters are passed over without failing the load. The FINM row has to
    // stay last, because the checks after the loop use the mission it leaves loaded.
    const Caso casos[] = {
        {"[ .EVENTO_CHEAT_FINAL FIN ]", 0, Mision::kSinEventoFinal},
        {"[ .EVENTO_CHEAT_FINAL FINMI ]", 0, Mision::kSinEventoFinal},
        {"[ .EVENTO_CHEAT_FINAL FINM .DAR_ALARMA_AL_VER_ALIADO 1 ]", 1, Codigo("FINM")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_EQ(Carga(c.texto), 0);
        EXPECT_EQ(mision.hayEventoFinal, c.hay);
        EXPECT_EQ(mision.eventoFinal, c.codigo);
    }
    EXPECT_EQ(mision.alarmaAlVerAliado, 1);
    // "Mision Completa" launches the end event when there is one, else asks for the screen.
    mision.MisionCompleta();
    EXPECT_EQ(servicios.eventos, std::vector<int32_t>{Codigo("FINM")});
    // Loading again replaces the mission, so FINM is gone and the screen is asked for instead.
    ASSERT_EQ(Carga("[ ]"), 0);
    mision.MisionCompleta();
    ASSERT_EQ(servicios.pantallas.size(), 1u);
    EXPECT_EQ(servicios.pantallas[0].tipo, 12);
    EXPECT_EQ(servicios.pantallas[0].texto, "IT07");
}

TEST_F(MisionPrueba, InterludiosIncompletosSeSaltanYElPrimeroDeUnCodigoEsElQueSuena) {
    ASSERT_EQ(
        Carga("[ .EVENTOS_INTERLUDIO ( [ .FICHERO_INTERLUDIO SIN_ESC.INT .EVENTO INTR ]\n"
              "  [ .FICHERO_INTERLUDIO SIN_EVENTO.INT .ESCENARIO PUERTO1 ]\n"
              "  [ .EVENTO INTR .ESCENARIO PUERTO1 .FICHERO_INTERLUDIO PRIMERO.INT .POS_VENTANA ( 3 4 ) .ZOOM 2 ]\n"
              "  [ .EVENTO INTR .ESCENARIO PUERTO1 .FICHERO_INTERLUDIO SEGUNDO.INT ] ) ]"),
        0);
    // The first record has no scenario and the second no event, so the third one of the text sits
    // at index 0. Both that remain answer to INTR.
    ASSERT_EQ(mision.GetInterludios().size(), 2u);
    const EventoInterludio& e = mision.GetInterludios()[0];
    EXPECT_STREQ(e.fichero, "PRIMERO.INT");
    EXPECT_EQ(e.posVentana[1], 4);
    EXPECT_EQ(e.zoom, 2.0f);
    EXPECT_EQ(e.escenario, -1) << "a scenario the world does not have";
    // Checked when compiling: a change of fields that alters the size of the record stops the
    // build here.
    static_assert(sizeof(EventoInterludio) == 76);
    mision.LanzaEvento(Codigo("INTR"));
    EXPECT_EQ(servicios.interludios, std::vector<std::string>{"PRIMERO.INT"});
}

TEST_F(MisionPrueba, ElDespachoSigueSuOrden) {
    ServiciosEtapas etapas;
    etapas.mision = &mision;
    // The services are set by pointer to a local, so the fixture's own must be set again before
    // this test ends.
    SetServiciosMision(&etapas);
    Oyente oyente(&etapas.log);
    // The groups' flag bound to EVEN is set after the registered receivers, before the state hears.
    mundo.gestoresMapa = new GestoresMapa;
    mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
    ASSERT_EQ(mundo.gestoresMapa->gruposScript->Load(
                  Nodo("[ .VARIABLES ( TDS_BOOL alarma ) .VAR_EVENTOS ( ( EVEN alarma ) ) .LISTA_GRUPOS ( ) ]")),
              0);
    ASSERT_EQ(AlarmaGrupos(), 0);
    ASSERT_EQ(Carga("[ .INFOJUG [ .OBJETIVOS ( [ .NOMBRE OBJ .EVCON EVEN ] ) ]\n"
                    "  .EVENTOS_INTERLUDIO ( [ .EVENTO EVEN .ESCENARIO X .FICHERO_INTERLUDIO I.INT ] ) ]"),
              0);
    ASSERT_EQ(mision.AddReceptorEvento(Codigo("EVEN"), &oyente), 0);
    ASSERT_EQ(mision.AddReceptorEvento(Codigo("OTRO"), &oyente), 0);
    EXPECT_EQ(mision.LanzaEvento(Codigo("EVEN")), 1);
    // The receiver hears with the alarm at 0. By the state message the alarm is 1 but OBJ is not
    // yet achieved; the interface, told after the interlude, finds OBJ achieved.
    const std::vector<std::string> esperado = {"bicho " + std::to_string(GestorEspeciales::kNotificacionEvento) +
                                                   " grupos 0",
                                               "estado 0 grupos 1", "interludio I.INT", "interfaz 1", "ajustes"};
    EXPECT_EQ(etapas.log, esperado);
    SetServiciosMision(&servicios);
    // The managers are reached through the world, so the pointer is cleared after the delete to
    // leave nothing dangling for the next test.
    delete mundo.gestoresMapa;
    mundo.gestoresMapa = nullptr;
}

TEST_F(MisionPrueba, UnEventoQueNoSaleNoTocaLasVariablesDeLosGrupos) {
    mundo.gestoresMapa = new GestoresMapa;
    mundo.gestoresMapa->gruposScript = std::make_unique<GestorGruposScript>();
    GestorGruposScript& grupos = *mundo.gestoresMapa->gruposScript;
    ASSERT_EQ(
        grupos.Load(Nodo("[ .VARIABLES ( TDS_BOOL alarma ) .VAR_EVENTOS ( ( UNAV alarma ) ) .LISTA_GRUPOS ( ) ]")), 0);
    ASSERT_EQ(Carga("[ .EVENTOS [ .ESPECIALES ( [ .EVENTO UNAV .REPETIR 0 ] ) ] ]"), 0);
    EXPECT_EQ(mision.LanzaEvento(Codigo("UNAV")), 1);
    EXPECT_EQ(AlarmaGrupos(), 1);
    // Cleared, then fired again: the record refuses it, and the flag stays clear.
    Variable* v = grupos.variables.GetValor(grupos.variables.FindIndice("alarma"));
    ASSERT_TRUE(v && v->valor);
    static_cast<ValorBool*>(v->valor.get())->valor = 0;
    EXPECT_EQ(mision.LanzaEvento(Codigo("UNAV")), 0);
    EXPECT_EQ(AlarmaGrupos(), 0);
    delete mundo.gestoresMapa;
    mundo.gestoresMapa = nullptr;
}

TEST_F(MisionPrueba, UnReceptorQueSeApuntaDuranteElDespachoSeRechaza) {
    struct Apuntador : Referenciable {
        // This registration comes from inside the dispatch to the receivers; refusing it keeps
        // their list from growing meanwhile.
        void NotifyEvento(int32_t, intptr_t) override { resultado = mision->AddReceptorEvento(1, this); }
        Mision* mision = nullptr;
        // With -1 as the start value, a final 1 proves that the call was made and refused.
        int resultado = -1;
    } apuntador;
    apuntador.mision = &mision;
    ASSERT_EQ(Carga("[ ]"), 0);
    ASSERT_EQ(mision.AddReceptorEvento(Codigo("EVEN"), &apuntador), 0);
    mision.LanzaEvento(Codigo("EVEN"));
    EXPECT_EQ(apuntador.resultado, 1);
    EXPECT_EQ(mision.GetEspeciales()->receptores.size(), 1u);
}

TEST_F(MisionPrueba, RepetirYTiempoSinRepetir) {
    // CADA has two records and the first one rules: otherwise the .REPETIR 0 of the second would
    // stop the last launch of this test.
    ASSERT_EQ(Carga("[ .EVENTOS [ .ESPECIALES ( [ .EVENTO UNAV .REPETIR 0 ] [ .EVENTO CADA .TIEMPO_NO_REPETIR 100 ]\n"
                    "  [ .EVENTO CADA .REPETIR 0 ] ) ] ]"),
              0);
    EXPECT_EQ(mision.LanzaEvento(Codigo("UNAV")), 1);
    EXPECT_EQ(mision.LanzaEvento(Codigo("UNAV")), 0);
    EXPECT_EQ(mision.LanzaEvento(Codigo("SINR")), 1) << "an event without a record goes every time";
    EXPECT_EQ(mision.LanzaEvento(Codigo("SINR")), 1);

    // Fired every tick: out once, then again only 100 ticks after the last firing.
    int32_t lanzados = 0;
    for (int i = 0; i < 300; i++) {
        // A refused try restarts the wait too. With a try every tick the wait never reaches 100,
        // so 300 tries let only the first one out.
        lanzados += mision.LanzaEvento(Codigo("CADA"));
        mision.Update();
    }
    EXPECT_EQ(lanzados, 1);
    // The last try was followed by one Update; 98 more make 99, one short. The refusal that
    // follows starts the count anew, so the next loop has to run the full 100.
    for (int i = 0; i < 98; i++) mision.Update();
    EXPECT_EQ(mision.LanzaEvento(Codigo("CADA")), 0) << "99 ticks since the last firing";
    for (int i = 0; i < 100; i++) mision.Update();
    EXPECT_EQ(mision.LanzaEvento(Codigo("CADA")), 1);
}

TEST_F(MisionPrueba, PrimerTickYTodosLosAlemanes) {
    Crea("SOLDADO", TPB_SOLDADO, BANDO_ALEMAN);
    Crea("PATRULLA", TPB_PATRULLERO, BANDO_ALEMAN);
    Crea("ALIADO", TPB_SOLDADO, BANDO_ALIADO);
    // Its side fits but its type is TPB_NULO, so the list leaves it out; ALIADO is left out by its
    // side. Two of the four creatures remain.
    Crea("CIVIL", TPB_NULO, BANDO_ALEMAN);
    ASSERT_EQ(Carga("[ .LISTAS_BICHOS ( [ .NOMBRE GUARDIAS .ESPECIAL todos_los_alemanes ] ) ]"), 0);
    ConjuntoBichos* guardias = mision.GetListasBichos()->GetConjunto(0);
    ASSERT_NE(guardias, nullptr);
    // Loading only marks the list as pending: the creatures are gathered on the first Update.
    EXPECT_EQ(guardias->GetNumMiembros(), 0u);
    EXPECT_EQ(guardias->pendienteTodos, 1);
    mision.Update();
    EXPECT_TRUE(mision.IsIniciada());
    ASSERT_EQ(guardias->GetNumMiembros(), 2u);
    EXPECT_STREQ(guardias->miembros[0].nombre, "SOLDADO");
    EXPECT_STREQ(guardias->miembros[1].nombre, "PATRULLA");
    Crea("NUEVO", TPB_SOLDADO, BANDO_ALEMAN);
    mision.Update();
    EXPECT_EQ(guardias->GetNumMiembros(), 2u) << "the first-tick pass runs once";
}

TEST_F(MisionPrueba, GrabacionIdaYVueltaSinRepetirElPrimerTick) {
    Bicho* comando = Crea("COMANDO");
    Crea("GUARDIA", TPB_SOLDADO, BANDO_ALEMAN);
    // The text mixes plain entries with awkward ones: a variable of type OTRO, the name FANTASMA
    // that no creature bears and a list without a name. They too must go through saving and
    // loading without changing the bytes.
    ASSERT_EQ(
        Carga("[ .FLAGS ( ABORTA CONSEGUIDO ) .VARIABLES ( [ .VAR N .TIPO int .VALOR 7 ] [ .VAR T .TIPO STR "
              ".VALOR hola ] [ .VAR F .TIPO FLOAT .VALOR 1.5 ] [ .VAR B .TIPO BOOL .VALOR 1 ] [ .VAR X .TIPO "
              "OTRO .VALOR 3 ] )\n"
              "  .INFOJUG [ .INFOS ( [ .TIPO ZONA .NOMBRE Z ] ) .OBJETIVOS ( [ .NOMBRE O .EVVIS VERO ] )\n"
              "    .SECUENCIAS ( [ .NOMBRE S .EVENTO SECU .ACCIONES ( ( CONSEGUIDO O ) ) ] ) ]\n"
              "  .LISTAS_BICHOS ( [ .NOMBRE YO .BICHOS ( COMANDO FANTASMA ) ] [ .NOMBRE TODOS .ESPECIAL "
              "TODOS_LOS_ALEMANES ] [ .BICHOS ( X ) ] )\n"
              "  .FINMISION [ .BICHOSVIP ( [ .BICHO COMANDO ] ) .OBJETIVOS ( GUARDIA ) .OBJETIVOS_ESPECIALES [ "
              ".FLAGS_ABORTADOS ( ABORTA AB01 ) .FLAG_CONSEGUIDO CONSEGUIDO ] ]\n"
              "  .MODODEMO [ .HAYMODODEMO 1 .TIEMPODEMO 30 .EVENTOALINICIO DEMO ]\n"
              "  .EVENTOS [ .ESPECIALES ( [ .EVENTO SECU .REPETIR 0 ] [ .EVENTO CADA .TIEMPO_NO_REPETIR 50 ] ) ]\n"
              "  .EVENTOS_INTERLUDIO ( [ .EVENTO INTR .ESCENARIO X .FICHERO_INTERLUDIO I.INT ] )\n"
              "  .EVENTO_CHEAT_FINAL FINM ]"),
        0);
    Oyente oyente(nullptr);
    ASSERT_EQ(mision.AddReceptorEvento(Codigo("NADA"), &oyente), 0);
    mision.GetIndiceNombre("BOTON");
    mision.GetDesbloqueos()->SetValor(0, 5);
    mision.Update();
    mision.LanzaEvento(Codigo("SECU"));
    mision.LanzaEvento(Codigo("CADA"));
    mision.GetFlags()->SetValor("CONSEGUIDO", 1);
    // Five ticks leave the 50-tick wait of CADA partly run, so the save is made with a wait in
    // progress.
    for (int i = 0; i < 5; i++) mision.Update();

    StreamBytes a;
    ASSERT_EQ(mision.SerializaPartida(1, &a), 0);
    Mision cargada;
    // The same stream is read back from its start. That pos then ends at the size means that no
    // byte was left unread.
    a.pos = 0;
    ASSERT_EQ(cargada.SerializaPartida(0, &a), 0) << a.GetError();
    EXPECT_EQ(a.pos, int32_t(a.datos.size()));
    EXPECT_TRUE(cargada.IsIniciada());
    cargada.Start();
    StreamBytes b;
    ASSERT_EQ(cargada.SerializaPartida(1, &b), 0);
    EXPECT_EQ(a.datos, b.datos) << "saved, loaded and saved again gives the same bytes";

    // Names are bound again, and the first-tick pass is not repeated.
    ConjuntoBichos* yo = cargada.GetListasBichos()->GetConjunto(0);
    ASSERT_NE(yo, nullptr);
    EXPECT_EQ(yo->miembros[0].bicho, comando);
    EXPECT_EQ(yo->miembros[1].bicho, nullptr);
    EXPECT_EQ(yo->CuentaVivos(false), 1u);
    EXPECT_EQ(cargada.GetListasBichos()->GetConjunto(1)->GetNumMiembros(), 1u);
    EXPECT_EQ(cargada.GetListasBichos()->GetConjunto(2), nullptr);
    EXPECT_EQ(cargada.GetFinMision()->vips[0].bicho, comando);
    EXPECT_EQ(cargada.GetEspeciales()->receptores[0].bicho, nullptr) << "not a world object";
    // Infos come before objectives, so entry 0 is Z and entry 1 is O.
    EXPECT_EQ(cargada.GetInfoJugador()->entradas[1].conseguido, 1);
    EXPECT_EQ(cargada.GetVariables()->variables[1].texto, "hola");
    EXPECT_EQ(cargada.GetDatoInterfaz(0), 5);
    EXPECT_EQ(cargada.LanzaEvento(Codigo("SECU")), 0) << "its record came back fired";
    cargada.Update();
    EXPECT_EQ(cargada.GetListasBichos()->GetConjunto(1)->GetNumMiembros(), 1u);
}

TEST_F(MisionPrueba, UnBloqueGrabadoQueNoCuadraFallaLaCarga) {
    ASSERT_EQ(Carga("[ .FLAGS ( A B ) .INFOJUG [ .OBJETIVOS ( [ .NOMBRE O ] ) ] .FINMISION [ .BICHOSVIP ( [ .BICHO "
                    "V ] ) ] ]"),
              0);
    StreamBytes a;
    ASSERT_EQ(mision.SerializaPartida(1, &a), 0);
    // Every cut of the block fails cleanly.
    for (size_t n = 0; n < a.datos.size(); n += 7) {
        SCOPED_TRACE(n);
        StreamBytes corto;
        corto.datos.assign(a.datos.begin(), a.datos.begin() + std::ptrdiff_t(n));
        Mision m;
        EXPECT_EQ(m.SerializaPartida(0, &corto), 1);
        EXPECT_FALSE(m.IsCargada());
        EXPECT_EQ(m.Update(), 0);
    }
    // The end of mission's queue rows and abort pairs are checked against their limits.
    StreamBytes grabado;
    // Saved alone, so the offsets in the table count from the start of this block and not from the
    // whole mission's.
    ASSERT_EQ(mision.GetFinMision()->Serializa(1, &grabado), 0);
    struct Caso {
        size_t offset;
        int32_t valor;
    };
    const Caso casos[] = {{40, 14}, {128, 11}, {36, 14}, {24, 1000000}, {16, 13}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.offset);
        // Each row starts from an intact copy, so its one changed value must be what causes the
        // refusal.
        StreamBytes s;
        s.datos = grabado.datos;
        std::memcpy(s.datos.data() + c.offset, &c.valor, 4);
        FinMision f;
        EXPECT_EQ(f.Serializa(0, &s), 1);
        EXPECT_TRUE(s.HayError());
    }
}
