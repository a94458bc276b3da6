// The enemy soldier's messages about himself: undressed and asked where, woken by comrades, carried
// and put down, what he is after, leaving play; and every code with an empty or zeroed datum.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Comportamientos/ComporNino.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Rutas/BancoRutas.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/MovimientoPatrullaje.h"
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/ParametrosPrueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

using CAS = ComporAlemanScript;

// The datum sent differs by code: 146 takes a number of ticks, 148 and 150 a pointer to an entity,
// 233 a pointer to a PreguntaPosicion, and 149 is sent with 0.
constexpr int32_t kMsjAtontaPrueba = 146, kMsjDespiertaPrueba = 148, kMsjDesnudaPrueba = 149,
                  kMsjQuitaObjetoPrueba = 150, kMsjPreguntaPrueba = 233;

// Shared fixture around one body `b` and one soldier component `s`. `s` is declared after `b`, so
// it is destroyed first, while the body it was attached to still exists.
class MensajesSoldado : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        // The times are written here, before a test can attach its soldier.
        ASSERT_TRUE(parametros.Escribe("( TIEMPO_PARA_LA_CALMA INT 500 ) ( TIEMPO_ATONTADO_FACIL INT 300 ) "
                                       "( TIEMPO_ATONTADO INT 600 ) ( TIEMPO_EMPUJADO INT 40 )"));
    }
    void TearDown() override {
        // Runs after every test, also after those that already detached `s` or did not attach it
        // at all, so Detach has to accept a soldier with no body.
        s.Detach();
        PruebaNodosMsb::TearDown();
    }
    // A soldier read, attached and past his first tick, in his own routine.
    void Prepara(CAS& x, Bicho& y) {
        // The description is read before Attach, and the one Update afterwards takes him into
        // MSA_POR_DEFECTO. A failed ASSERT here returns from this helper, not from the test that
        // called it.
        ASSERT_EQ(x.LoadDescripcion(Nodo("[ .ANIMACION \"alecabo.ani\" ]")), 0);
        ASSERT_EQ(x.Attach(&y), 0);
        x.Update();
        ASSERT_EQ(x.modo, CAS::MSA_POR_DEFECTO);
    }
    void Prepara() { Prepara(s, b); }
    // Question and answer share one record: the asker goes in through `quien`, the soldier writes
    // his reply into the same struct, and a copy is returned. When he does not answer, the flags
    // keep the value they were constructed with, which the tests expect to be 0.
    PreguntaPosicion Pregunta(Bicho* quien) {
        PreguntaPosicion q;
        q.quien = quien;
        s.Mensaje(kMsjPreguntaPrueba, reinterpret_cast<intptr_t>(&q));
        return q;
    }

    ParametrosPrueba parametros;
    Bicho b{"SOLDADO3"};
    CAS s;
};

} // namespace

TEST_F(MensajesSoldado, DesnudoCambiaDeFiguraSegunSuVozYSiEstaMuerto) {
    // The voice picks the figure, and with neither voice the figure he had stays. `cadaveres`
    // makes a difference just for the dead: with it at false the dead man becomes
    // "sacodesnudo.ani", while the living one in the last row still gets "desnudo.ani".
    const struct {
        uint8_t al, jp;
        bool muerto, cadaveres;
        const char* figura;
    } casos[] = {{1, 0, false, true, "desnudo.ani"},     {0, 1, false, true, "DesnudoJapo.ani"},
                 {0, 0, false, true, "alecabo.ani"},     {1, 0, true, true, "desnudo.ani"},
                 {1, 0, true, false, "sacodesnudo.ani"}, {1, 0, false, false, "desnudo.ani"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.figura);
        // The same body serves all six rows. The dead and undressed bits live in the Bicho and not
        // in the component, so they are cleared by hand; Prepara then loads the description again,
        // which brings back "alecabo.ani" for the row that expects it unchanged.
        s.Detach();
        b.flagsEstado = 0;
        b.flagsControl2 = 0;
        Prepara();
        // Voice, corpse setting and dead bit are set after Prepara, so the figure has to be chosen
        // from what holds when the message arrives, not from what held at Attach.
        b.hablaAL = c.al, b.hablaJP = c.jp;
        s.GetMuerte()->guardaCadaveres = c.cadaveres ? 1 : 0;
        if (c.muerto) b.flagsEstado |= 0x1;
        b.pos[0] = 40.0f, b.pos[1] = 50.0f;
        s.Mensaje(kMsjDesnudaPrueba, 0);
        EXPECT_STREQ(s.animacion, c.figura);
        EXPECT_EQ(s.desnudo, 1);
        // Both bits are expected in every row, also where the figure does not change: being
        // undressed does not depend on having a figure for it.
        EXPECT_NE(b.flagsEstado & 0x20000u, 0u);
        EXPECT_NE(b.flagsControl2 & 0x20u, 0u);
        EXPECT_FLOAT_EQ(s.posDesnudo.x, 40.0f);
        EXPECT_FLOAT_EQ(s.posDesnudo.y, 50.0f);
    }
}

TEST_F(MensajesSoldado, SoloElUniformeQueLeQuitanLoDesnuda) {
    Prepara();
    Bicho rifle{"RIFLE1"}, traje{"TRAJE1"};
    // The type decides what the loss means. The rifle just asks for his weapons to be looked over
    // again, through `revisarArmas`; the uniform sets the undressed bit 0x20000.
    rifle.tipo = TPB_RIFLE;
    traje.tipo = TPB_TRAJEGENERICO;
    s.Mensaje(kMsjQuitaObjetoPrueba, reinterpret_cast<intptr_t>(&rifle));
    EXPECT_EQ(b.flagsEstado & 0x20000u, 0u);
    EXPECT_EQ(s.revisarArmas, 1);
    s.Mensaje(kMsjQuitaObjetoPrueba, reinterpret_cast<intptr_t>(&traje));
    EXPECT_NE(b.flagsEstado & 0x20000u, 0u);
}

TEST_F(MensajesSoldado, ElDesnudoDiceDondeATresCompanerosComoMucho) {
    Prepara();
    // Four comrades, one more than the limit of three, so that the last one meets a full count.
    Bicho c1{"C1"}, c2{"C2"}, c3{"C3"}, c4{"C4"};
    // Not undressed: no answer at all.
    EXPECT_EQ(Pregunta(&c1).flags, 0u);
    b.pos[0] = 7.0f;
    s.Mensaje(kMsjDesnudaPrueba, 0);
    // The answer must be the place stored when he was undressed, 7, and not the 99 where he stands
    // when asked.
    b.pos[0] = 99.0f; // he moved since
    PreguntaPosicion q = Pregunta(&c1);
    // The flags tell three outcomes apart: 0 is no answer, 2 an answer without a place, 3 an
    // answer with `pos` filled in. c1 gets 3 the first time and 2 the second; c2 and c3 raise the
    // count to 2 and 3; c4 finds it full and gets 2.
    EXPECT_EQ(q.flags, 3u);
    EXPECT_FLOAT_EQ(q.pos.x, 7.0f);
    EXPECT_EQ(q.cuenta, 1);
    // The same comrade again: answered, no place given, not counted.
    EXPECT_EQ(Pregunta(&c1).flags, 2u);
    EXPECT_EQ(Pregunta(&c2).cuenta, 2);
    EXPECT_EQ(Pregunta(&c3).cuenta, 3);
    EXPECT_EQ(Pregunta(&c4).flags, 2u);
    EXPECT_EQ(s.numAvisados, 3);
    EXPECT_EQ(s.ayudantes.size(), 3u);
    EXPECT_TRUE(s.EsAyudante(&c3));
    EXPECT_FALSE(s.EsAyudante(&c4));
    // A comrade who goes away leaves the list empty of him.
    {
        Bicho efimero{"C5"};
        // AddAyudante takes a fourth helper, so the limit of three belongs to the question and not
        // to the list. Once `efimero` is destroyed at the end of the block his entry is still the
        // last one, but its reference has gone null; code that walks the list must expect such
        // entries.
        s.AddAyudante(&efimero);
        EXPECT_TRUE(s.EsAyudante(&efimero));
    }
    EXPECT_EQ(s.ayudantes.back().objetivo, nullptr);
}

TEST_F(MensajesSoldado, QuienLoDespiertaQuedaComoAyudanteSoloSiEstaFueraDeAccion) {
    Prepara();
    Bicho c1{"C1"};
    // He is awake here, so the waking message records nobody.
    s.Mensaje(kMsjDespiertaPrueba, reinterpret_cast<intptr_t>(&c1));
    EXPECT_TRUE(s.ayudantes.empty());
    // A stun of 0 ticks still puts him out of action, as the next message shows by being accepted.
    // The waker sends it twice and is listed once.
    s.Mensaje(kMsjAtontaPrueba, 0);
    s.Mensaje(kMsjDespiertaPrueba, reinterpret_cast<intptr_t>(&c1));
    s.Mensaje(kMsjDespiertaPrueba, reinterpret_cast<intptr_t>(&c1));
    EXPECT_EQ(s.ayudantes.size(), 1u);
    EXPECT_EQ(s.despiertoPorGolpe, 1);
}

TEST_F(MensajesSoldado, DesnudoAlDespertarSueltaLoQueLlevaYSeVa) {
    // The test puts its own world in the global pointer and gives the old one back at the end.
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    Sector sector;
    PoligonoSuelo pol;
    // The body needs ground under it, because what he drops is expected to take over his position
    // and his polygon.
    pol.sector = &sector;
    b.poligono = &pol;
    b.pos[0] = 60.0f, b.pos[1] = 70.0f;
    Bicho tabaco{"TABACO1"};
    tabaco.tipo = TPB_TABACO;
    RegistraBichos(mundo, {&b, &tabaco});
    Prepara();
    ContenidoBicho contenido;
    contenido.Init(&b);
    b.contenido = &contenido;
    ASSERT_EQ(b.AddContenido(&tabaco), 0);
    // Applies the queued changes before the messages start, so the tobacco is already in his
    // hands.
    mundo.AplicaColas();
    // The order matters: he is stunned first and undressed while out, so it is on waking that he
    // finds himself undressed and goes to MSA_HUYENDO.
    s.Mensaje(kMsjAtontaPrueba, 10);
    s.Mensaje(kMsjDesnudaPrueba, 0);
    // The limit of 200 turns a soldier who fails to flee into a failed assertion instead of an
    // endless loop.
    int32_t ticks = 0;
    while (s.modo != CAS::MSA_HUYENDO && ticks++ < 200) s.Update();
    ASSERT_EQ(s.modo, CAS::MSA_HUYENDO);
    EXPECT_EQ(contenido.GetPrimero(), nullptr) << "what he carried stays behind";
    // A dropped object is whole again in the world: no container, and the position (60, 70) and
    // polygon of the one who carried it.
    EXPECT_EQ(tabaco.contenedor, nullptr);
    EXPECT_FLOAT_EQ(tabaco.pos[0], 60.0f);
    EXPECT_EQ(tabaco.poligono, &pol);
    // No escape point takes him: the walk to his own place ends and he leaves the world.
    ticks = 0;
    while (b.visibleDeseado && ticks++ < 20) s.Update();
    EXPECT_EQ(b.visibleDeseado, 0);
    // The body belongs to the fixture and outlives the container, polygon and world declared in
    // this test. He is detached first, and then the pointers to those locals are cleared.
    s.Detach();
    b.contenido = nullptr;
    b.poligono = nullptr;
    VaciaBichos(mundo);
    g_Mundo = anterior;
}

TEST_F(MensajesSoldado, CogidoYDejadoVivoLoHaceElYMuertoLaMuerte) {
    Prepara();
    Bicho portador{"COMANDO"};
    s.Mensaje(kMsjDesnudaPrueba, 0);
    // Code 197 picks him up. While he is carried the carrier is kept in `portadorCadaver` and
    // FL_MANTENER_ANIM holds his animation; 198 undoes both.
    s.Mensaje(197, reinterpret_cast<intptr_t>(&portador));
    EXPECT_EQ(s.cadaverLlevado, 1);
    EXPECT_EQ(s.portadorCadaver.objetivo != nullptr, true);
    EXPECT_NE(s.flags & CAS::FL_MANTENER_ANIM, 0u);
    Bicho c1{"C1"};
    Pregunta(&c1);
    ASSERT_EQ(s.numAvisados, 1);
    // He is moved before being put down, so the new undressed place can come from nowhere but his
    // position at message 198.
    b.pos[0] = 300.0f;
    s.Mensaje(198, 0);
    EXPECT_EQ(s.cadaverLlevado, 0);
    EXPECT_EQ(s.portadorCadaver.objetivo, nullptr);
    EXPECT_EQ(s.flags & CAS::FL_MANTENER_ANIM, 0u);
    // Put down elsewhere: that is now where he was undressed, and nobody was told yet.
    EXPECT_FLOAT_EQ(s.posDesnudo.x, 300.0f);
    // With the count back at 0 and the helper list empty, three comrades can be told again about
    // the new place.
    EXPECT_EQ(s.numAvisados, 0);
    EXPECT_TRUE(s.ayudantes.empty());

    // Dead, the death component takes them: a dying body picked up is dead.
    b.flagsEstado |= 0x1;
    for (int32_t codigo : {197, 201}) {
        // Set again in each round, because the first code already leaves the state at MUERTO and
        // the second would then prove nothing. `cadaverLlevado` staying 0 shows that the soldier's
        // own carrying code did not run.
        s.GetMuerte()->estadoVital = Muerte::MURIENDO;
        s.Mensaje(codigo, reinterpret_cast<intptr_t>(&portador));
        EXPECT_EQ(s.cadaverLlevado, 0);
        EXPECT_EQ(s.GetMuerte()->estadoVital, Muerte::MUERTO);
    }
}

TEST_F(MensajesSoldado, LasRespuestasDeObjetivoSeEscribenEnElRegistroDelQuePregunta) {
    Prepara();
    Bicho enemigo{"COMANDO"}, atacante{"OTRO"};
    auto r81 = [&] {
        RespuestaAlerta r;
        // 9 is none of the replies expected below (0, 3, 5, 6), so a 0 afterwards means that the
        // handler wrote the field.
        r.respuesta = 9;
        s.Mensaje(81, reinterpret_cast<intptr_t>(&r));
        return r;
    };
    auto r8x = [&](int32_t codigo) {
        RespuestaObjetivo r;
        r.tipo = 9;
        // The target is filled beforehand for the same reason: finding it empty shows that the
        // message cleared it.
        r.objetivo.SetBicho(&atacante);
        s.Mensaje(codigo, reinterpret_cast<intptr_t>(&r));
        return r;
    };
    // In his routine: nothing he is after; the records are emptied.
    EXPECT_EQ(r81().respuesta, 0);
    EXPECT_EQ(r8x(83).tipo, 0);
    EXPECT_TRUE(r8x(84).objetivo.IsVacio());

    // Attacking: the enemy.
    s.modo = CAS::MSA_ACCION;
    // The attack is set up by writing the state directly, without going through the entry of the
    // action.
    s.accion = 1;
    s.objetivoAtaque.SetBicho(&enemigo);
    RespuestaAlerta a = r81();
    // The same situation has a different number in each message: 81 answers 3 and 83 answers 2.
    // Code 84 leaves `tipo` at 0 even when it names the enemy, so its result has to be read from
    // `objetivo`.
    EXPECT_EQ(a.respuesta, 3);
    EXPECT_EQ(a.bicho, &enemigo);
    RespuestaObjetivo o = r8x(83);
    EXPECT_EQ(o.tipo, 2);
    EXPECT_EQ(o.objetivo.GetBicho(), &enemigo);
    o = r8x(84);
    EXPECT_EQ(o.tipo, 0);
    EXPECT_EQ(o.objetivo.GetBicho(), &enemigo);

    // Out of action while a hit plays: the attacker.
    s.modo = CAS::MSA_POR_DEFECTO;
    s.accion = 0;
    MensajeImpacto m;
    m.tirador = &atacante;
    // Life is filled before the hit, and the assertion on FL_IMPACTO makes sure the hit is
    // playing, since the replies below depend on it.
    b.vidaMaxima = b.vida = 1000;
    s.Mensaje(5, reinterpret_cast<intptr_t>(&m));
    ASSERT_NE(s.flags & CAS::FL_IMPACTO, 0u);
    a = r81();
    EXPECT_EQ(a.respuesta, 5);
    EXPECT_EQ(a.bicho, &atacante);
    o = r8x(83);
    EXPECT_EQ(o.tipo, 3);
    EXPECT_EQ(o.objetivo.GetBicho(), &atacante);
    // Code 84 names the enemy he attacks but not the one who hit him, unlike 81 and 83.
    EXPECT_TRUE(r8x(84).objetivo.IsVacio());

    // Shot through a window: no attacker, the double he fired through; the reply names whom the
    // double stands for.
    Dummy doble;
    doble.bicho = &atacante;
    MensajeImpacto v;
    v.dummyTirador = &doble;
    // The flag left by the first hit is cleared, or the assertion after the second would pass
    // without that hit having done anything.
    s.flags &= ~CAS::FL_IMPACTO;
    s.ticksSinImpacto = 0;
    s.Mensaje(5, reinterpret_cast<intptr_t>(&v));
    ASSERT_NE(s.flags & CAS::FL_IMPACTO, 0u);
    a = r81();
    // 81 gives 6 in place of 5 and follows the double to its `bicho`. 83 looks for a direct
    // attacker, finds `tirador` unset and answers 0.
    EXPECT_EQ(a.respuesta, 6);
    EXPECT_EQ(a.bicho, &atacante);
    EXPECT_EQ(a.punto, nullptr);
    EXPECT_EQ(r8x(83).tipo, 0) << "no attacker to name";
    // The soldier outlives the double and the attacker, which are locals of this test, so no
    // combat target is left set.
    s.objetivoCombate.Clear();
}

TEST_F(MensajesSoldado, SalirDelJuegoLoOcultaYSueltaSusObjetivosContados) {
    Prepara();
    // Made visible first, so the 0 checked afterwards is the work of message 2.
    b.SetVisible(true);
    s.Mensaje(2, 0);
    EXPECT_EQ(b.visibleDeseado, 0);
    EXPECT_EQ(s.contadoA.objetivo, nullptr);
    EXPECT_EQ(s.contadoB.objetivo, nullptr);
    EXPECT_EQ(s.contadoC.objetivo, nullptr);
}

TEST_F(MensajesSoldado, CadaCodigoConDatoNuloOCeroNoRompeNadaYLosDesconocidosSeIgnoran) {
    // The codes whose datum is an entity get a blank one, those whose datum is a number of ticks 0,
    // the others a zeroed record.
    const std::set<int32_t> numero = {50, 146, 250, 257, 271};
    const std::set<int32_t> entidad = {38, 85, 96, 98, 148, 150, 151, 152, 170, 171, 180, 197, 201, 206, 239, 248, 249};
    // Codes outside this list must leave mode and flags as they were. A newly handled code that
    // changes either has to be added here.
    const std::set<int32_t> atendidos = {2,   5,   24,  38,  50,  81,  83,  84,  85,  90,  91,  93,  94,  96,  97,
                                         98,  99,  100, 101, 117, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155,
                                         160, 169, 170, 171, 180, 186, 197, 198, 201, 202, 206, 207, 208, 209, 210,
                                         215, 233, 239, 240, 241, 244, 248, 249, 250, 253, 257, 270, 271};
    for (int32_t codigo = 0; codigo <= 300; codigo++) {
        for (bool cero : {false, true}) {
            SCOPED_TRACE(testing::Message() << codigo << (cero ? " zeroed" : " null"));
            // A new body and soldier for each of the 602 rounds (301 codes, twice), so what one
            // message leaves behind cannot affect the next.
            Bicho y{"SOLDADO9"};
            CAS x;
            Prepara(x, y);
            Bicho vacia{"VACIA"};
            // One zeroed block serves as the record of the remaining codes, so it has to be at
            // least as large and as strictly aligned as the biggest struct they read.
            alignas(16) unsigned char registro[512];
            std::memset(registro, 0, sizeof registro);
            // Codes 83, 84 and 117 get objects built by their constructors instead of zeroed
            // bytes.
            RespuestaObjetivo respuesta;
            AvisoNino aviso;
            intptr_t dato = 0;
            if (cero && !numero.count(codigo))
                dato = entidad.count(codigo)          ? reinterpret_cast<intptr_t>(&vacia)
                       : codigo == 83 || codigo == 84 ? reinterpret_cast<intptr_t>(&respuesta)
                       : codigo == 117                ? reinterpret_cast<intptr_t>(&aviso)
                                                      : reinterpret_cast<intptr_t>(registro);
            const uint32_t flags = x.flags;
            x.Mensaje(codigo, dato);
            if (!atendidos.count(codigo)) {
                EXPECT_EQ(x.modo, CAS::MSA_POR_DEFECTO);
                EXPECT_EQ(x.flags, flags);
            }
            // And the soldier goes on from whatever the message left.
            x.Update();
            x.Detach();
        }
    }
}

TEST_F(MensajesSoldado, LaPunteriaSeBloqueaYSeSueltaYUnEmpujonLaSuelta) {
    // 154 locks, 155 releases and 153 is the push. Locking twice leaves 1 and not 2, so the lock
    // is a state and not a count, and releasing what was not locked leaves 0.
    const struct {
        std::vector<int32_t> mensajes;
        uint8_t bloqueada;
    } casos[] = {{{154}, 1}, {{154, 155}, 0}, {{155}, 0}, {{154, 154}, 1}, {{154, 153}, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.mensajes.size() << " messages, last " << c.mensajes.back());
        s.Detach();
        Prepara();
        ASSERT_NE(s.GetDisparador(), nullptr);
        for (int32_t m : c.mensajes) s.Mensaje(m, 0);
        // The lock is the shooter's fire-blind byte, which its saved block keeps.
        EXPECT_EQ(s.GetDisparador()->ciego, c.bloqueada);
    }
    // The push knocked him down.
    EXPECT_EQ(s.modo, CAS::MSA_ATONTADO);
}

TEST_F(MensajesSoldado, UnEventoDeRutaSuyoCambiaLaRutaDeSuPatrullaSoloSiEstaEnAccion) {
    // The path nodes and the path table are set up before the soldier is loaded and freed in
    // reverse order. The inner block makes sure he is destroyed before they go.
    ASSERT_EQ(BuscadorCaminos::InitNodos(16), 0);
    ASSERT_EQ(PathTool::InitTabla(PathTool::kCapacidadMision), 0);
    {
        Bicho y{"SOLDADO8"};
        CAS x;
        // The bank holds three routes, but his event list names just ATAQ. OTRA is there to show
        // that having a route of that name is not enough.
        ASSERT_EQ(x.LoadDescripcion(Nodo("[ .ANIMACION \"alecabo.ani\" .EVENTOS_RUTA ( \"ATAQ\" ) "
                                         ".GESTOR_MOVIMIENTO [ .PATRULLAJE [ .RECPATRULLA [ .RUTA_POR_DEFECTO RONDA "
                                         ".RUTAS ( [ .NOMBRE RONDA .TIPO LOOP .ESCALAS ( ( AGACHARSE ) ) ] "
                                         "[ .NOMBRE ATAQ .TIPO LOOP .ESCALAS ( ( AGACHARSE ) ) ] "
                                         "[ .NOMBRE OTRA .TIPO LOOP .ESCALAS ( ( AGACHARSE ) ) ] ) ] ] ] ]")),
                  0);
        ASSERT_EQ(x.Attach(&y), 0);
        x.Update();
        MovimientoPatrullaje* patrulla = x.GetGestorMovimiento()->GetPatrulla();
        ASSERT_NE(patrulla, nullptr);
        ASSERT_EQ(patrulla->banco->GetNumRutas(), 3);
        // Held still (a route of postures alone would run through at once), so the cursor shows it.
        x.GetGestorMovimiento()->Stop();
        ASSERT_FALSE(x.GetGestorMovimiento()->IsPatrullando());
        // Puts the cursor back on the default route, RONDA at index 0, as the starting point for
        // the comparisons below.
        patrulla->banco->GetCursorDefecto(patrulla->cursor);
        Ruta* const ronda = patrulla->banco->GetRuta(0);
        Ruta* const ataque = patrulla->banco->GetRuta(1);
        ASSERT_EQ(patrulla->cursor.ruta, ronda);
        // A route of the record that is not one of his events, and his own event while he is out of
        // action, leave the route as it was.
        x.Mensaje(50, intptr_t(CodigoEventoRuta("OTRA")));
        EXPECT_EQ(patrulla->cursor.ruta, ronda);
        // One flag at a time, so each of the three has to block the event by itself; it is taken
        // off again before the next.
        for (uint32_t fuera : {uint32_t(CAS::FL_ATADO), uint32_t(CAS::FL_ATONTADO), uint32_t(CAS::FL_TROPEZADO)}) {
            x.flags |= fuera;
            x.Mensaje(50, intptr_t(CodigoEventoRuta("ATAQ")));
            EXPECT_EQ(patrulla->cursor.ruta, ronda) << fuera;
            x.flags &= ~fuera;
        }
        x.Mensaje(50, intptr_t(CodigoEventoRuta("ATAQ")));
        EXPECT_EQ(patrulla->cursor.ruta, ataque);
        x.Detach();
    }
    PathTool::LiberaTabla();
    BuscadorCaminos::LiberaNodos();
}

TEST_F(MensajesSoldado, LaTrampaDeFosoLoOcultaYLoMataOLoDevuelve) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    RegistraBichos(mundo, {&b});
    Prepara();
    // This is the stay that the count of 30 ticks further down measures.
    s.tiempoEnTrampaFoso = 30;
    // 0x41 joins two lists: 0x40 is the bodies' list, where he stays while he is in the trap, and
    // 0x1 is one he must leave and come back to.
    mundo.AddBichoAListas(&b, 0x41, 1);
    mundo.AplicaColas();
    const uint16_t listas = b.listasMundo;
    ASSERT_EQ(listas & 0x41, 0x41);
    b.SetVisible(true);
    // A trap that counts who is let out.
    struct Trampa : public Bicho {
        using Bicho::Bicho;
        void NotifyEvento(int32_t evento, intptr_t dato) override {
            eventos.push_back(evento);
            Bicho::NotifyEvento(evento, dato);
        }
        std::vector<int32_t> eventos;
    } trampa{"FOSO1"};

    // Survived: hidden and out of the lists but the bodies' for its time, then back, the trap told.
    s.CaeEnTrampaFoso(&trampa, false);
    ASSERT_EQ(s.modo, CAS::MSA_TRAMPA_FOSO);
    EXPECT_NE(b.flagsEstado & 0x1u, 0u);
    s.Mensaje(180, reinterpret_cast<intptr_t>(&trampa));
    EXPECT_EQ(s.finTrampa, 0) << "a second fall does not start again";
    s.Update();
    mundo.AplicaColas();
    EXPECT_EQ(b.visibleDeseado, 0);
    EXPECT_EQ(b.listasMundo & 0x41, 0x40);
    EXPECT_EQ(s.faseTrampa, 2);
    // The counter goes up just before each Update and is left alone once the phase changes, so it
    // equals the number of updates run: 30 in phase 2, then 15 more until he leaves the trap mode.
    int32_t ticks = 0;
    while (s.faseTrampa == 2 && ticks++ < 100) s.Update();
    EXPECT_EQ(ticks, 30);
    mundo.AplicaColas();
    EXPECT_EQ(b.visibleDeseado, 1);
    EXPECT_EQ(b.listasMundo & 0x41, 0x41);
    EXPECT_EQ(b.flagsEstado & 0x1u, 0u) << "out alive, not counted dead";
    ticks = 0;
    while (s.modo == CAS::MSA_TRAMPA_FOSO && ticks++ < 100) s.Update();
    EXPECT_EQ(ticks, 15);
    // The trap hears 181 exactly once, when he is let out alive.
    EXPECT_EQ(trampa.eventos, (std::vector<int32_t>{181}));
    EXPECT_EQ(s.trampa.objetivo, nullptr);
    EXPECT_FALSE(s.SoldadoFueraDeAccion());

    // Message 180: the fall kills; he dies down there, out of the bodies' list, the trap not told.
    trampa.eventos.clear();
    s.Mensaje(180, reinterpret_cast<intptr_t>(&trampa));
    ASSERT_EQ(s.modo, CAS::MSA_TRAMPA_FOSO);
    EXPECT_EQ(s.finTrampa, 3);
    ticks = 0;
    while (s.modo == CAS::MSA_TRAMPA_FOSO && ticks++ < 100) s.Update();
    mundo.AplicaColas();
    EXPECT_EQ(s.modo, CAS::MSA_MUERTO);
    EXPECT_EQ(b.visibleDeseado, 0);
    EXPECT_EQ(b.listasMundo & 0x40, 0);
    EXPECT_TRUE(trampa.eventos.empty());
    // Dead: another trap takes nothing.
    s.Mensaje(180, reinterpret_cast<intptr_t>(&trampa));
    EXPECT_EQ(s.modo, CAS::MSA_MUERTO);
    // Detached and taken out of the world before the global pointer is given back, as the world is
    // a local and the body is not.
    s.Detach();
    VaciaBichos(mundo);
    g_Mundo = anterior;
}

TEST_F(MensajesSoldado, UnCuerpoLlevadoLejosSeDesvaneceYDejaElMundo) {
    Mundo mundo;
    Mundo* anterior = g_Mundo;
    g_Mundo = &mundo;
    RegistraBichos(mundo, {&b});
    Prepara();
    mundo.AddBichoAListas(&b, 0x41, 1);
    mundo.AplicaColas();
    b.SetVisible(true);
    // Given a value other than 0, so that the check after the message can tell it was cleared.
    b.flagsVisibilidad = 0x81;
    s.EntraMuerto();
    // The datum of 271 is the length of the fade in ticks, kept in `duracionFundido`.
    s.Mensaje(271, 5);
    mundo.AplicaColas();
    // Out of the lists he is found in at once, kept in the bodies' until the fade is over.
    EXPECT_EQ(b.listasMundo & 0x41, 0x40);
    EXPECT_EQ(b.flagsVisibilidad, 0u);
    EXPECT_EQ(s.duracionFundido, 5);
    int32_t ticks = 0;
    while (b.visibleDeseado && ticks++ < 100) s.Update();
    mundo.AplicaColas();
    // A fade of 5 takes 6 updates until he is hidden, one more than its length. Afterwards
    // `ticksFundido` is -1, the value for no fade running.
    EXPECT_EQ(ticks, 6);
    EXPECT_EQ(b.listasMundo & 0x40, 0);
    EXPECT_EQ(s.ticksFundido, -1);
    // Carried, a body turns with its carrier and does not fade.
    Bicho portador{"COMANDO"};
    portador.angulo = 0x12345678u;
    // The carrying is written straight into the fields, without message 197.
    s.cadaverLlevado = 1;
    RefSegura::Set(&s.portadorCadaver, &portador);
    // A fade of 3 would be over well within the ten updates below, so finding it still at 3 shows
    // that it stands still while he is carried.
    s.ticksFundido = s.duracionFundido = 3;
    // Cleared so that the update itself has to set it again.
    b.flagsEstado &= ~0x4000u;
    for (int i = 0; i < 10; i++) s.Update();
    EXPECT_EQ(b.angulo, 0x12345678u);
    EXPECT_NE(b.flagsEstado & 0x4000u, 0u);
    EXPECT_EQ(s.ticksFundido, 3);
    s.Detach();
    VaciaBichos(mundo);
    g_Mundo = anterior;
}
