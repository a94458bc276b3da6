// Sessions hosted and joined on 127.0.0.1: discovery, players, routing, leaving and closing.
#include "Red/SesionRed.h"

#include "Red/ListaMisionesRed.h"
#include "Red/MensajeRed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace {

// Serves every session until cond holds or ten seconds pass.
template <class F> bool EsperaRed(std::initializer_list<SesionRed*> sesiones, F cond) {
    // The deadline uses the steady clock, so a change of the system time can neither shorten nor
    // stretch the wait.
    auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < fin) {
        // The sessions are served in turn on the calling thread, so one left out of the list is
        // not served by this wait. cond runs after each full round and may keep results of its
        // own, as Busca does with the index it finds.
        for (SesionRed* s : sesiones) s->Recibe();
        if (cond()) return true;
        std::this_thread::yield();
    }
    return false;
}

// A sound message of the type with dato as its first integer.
MensajeRed Mensaje(uint8_t tipo, int32_t dato) {
    MensajeRed m;
    m.Init(tipo, 0, 0);
    m.EscribeEntero(1, dato);
    return m;
}

struct Red : ::testing::Test {
    SesionRed host;

    void SetUp() override {
        host.Init();
        // Port 0 lets the system pick a free port, so a fixed number cannot clash with another
        // program. The port really opened is read back with GetPuertoAbierto.
        host.Puerto = 0;
        // The numbers 3, 7 and 11 come back to a searching player as Usuario1, Usuario2 and
        // Usuario3, and the 3 is also the session's mission. A failed assertion here keeps the
        // test body from running.
        ASSERT_EQ(host.CreaSesion("PARTIDA DE ANA", "ANA", 3, 7, 11), 0);
    }

    // Finds the host's session through the given connection kind; its index, -1 when not found.
    int32_t Busca(SesionRed& s, int32_t tipo, const char* direccion = nullptr) {
        // The session is initialised here, so callers pass a fresh one and must set anything else
        // on it after this call.
        s.Init();
        s.Puerto = host.GetPuertoAbierto();
        if (s.InicializaConexionTipo(tipo, direccion) != 0) return -1;
        s.EnumeraSesiones();
        int32_t encontrada = -1;
        // The answer arrives while both ends are being served, so the condition looks through the
        // whole list again on each round. Matching by the host's port keeps out other sessions
        // that might be listed; if time runs out the index stays -1.
        EsperaRed({&host, &s}, [&] {
            for (int32_t i = 0; i < s.GetNumSesiones(); ++i) {
                SesionEncontrada e;
                if (s.GetSesion(i, e) && e.Puerto == host.GetPuertoAbierto()) encontrada = i;
            }
            return encontrada >= 0;
        });
        return encontrada;
    }

    // jugadoresTras is the number of players after the join, host included: 2 for the first to
    // join, 3 for the second. The function returns void because the ASSERT macros need it.
    void Une(SesionRed& s, const char* nombre, int32_t jugadoresTras) {
        int32_t i = Busca(s, ConexionRed::kLocal);
        ASSERT_GE(i, 0);
        // The host lives on this same thread, so it can answer the join only if it is served from
        // inside UneSesion. This callback does that and must be set before the call.
        s.MientrasUne = [this] { host.Recibe(); };
        ASSERT_EQ(s.UneSesion(i, nombre), 0);
        // A successful join does not yet mean that both player lists agree, so the wait lasts
        // until host and newcomer show the same count. Players who joined earlier are not served
        // here; they catch up when the test next serves them.
        ASSERT_TRUE(EsperaRed({&host, &s}, [&] {
            return host.GetCola()->NumJugadores == jugadoresTras && s.GetCola()->NumJugadores == jugadoresTras;
        }));
    }
};

} // namespace

TEST_F(Red, UnaMisionFueraDeLaListaNoSePuedeUnir) {
    // The host plays mission 3: a list of three rows does not hold it, one of four does.
    for (int32_t filas : {0, 3, 4}) {
        SCOPED_TRACE(filas);
        ListaMisionesRed lista;
        lista.Misiones.resize(static_cast<size_t>(filas));
        // The guard clears the global list however the iteration ends, even when an ASSERT returns
        // early. It is declared after lista and so destroyed before it, which keeps the global
        // from pointing at a dead list.
        struct Publica {
            explicit Publica(ListaMisionesRed* l) { g_ListaMisionesRed = l; }
            ~Publica() { g_ListaMisionesRed = nullptr; }
        } publica(&lista);
        SesionRed c;
        int32_t i = Busca(c, ConexionRed::kLocal);
        ASSERT_GE(i, 0);
        SesionEncontrada e;
        ASSERT_TRUE(c.GetSesion(i, e));
        // The session is still found in all three cases; the list changes only whether it is
        // marked joinable. Mission 3 counts from zero, so it needs four rows.
        EXPECT_EQ(e.Unible, filas == 4);
        c.MientrasUne = [this] { host.Recibe(); };
        if (filas < 4) {
            EXPECT_EQ(c.UneSesion(i, "BEA"), 2) << "a listed session outside the list is refused here";
        }
    }
}

TEST_F(Red, TablaDeConexiones) {
    SesionRed s;
    s.Init();
    ASSERT_EQ(s.GetNumConexiones(), 3);
    // Kind 0 is in the table but not available. An index just past either end, 3 or -1, gives kind
    // -1 and is not available either.
    struct {
        int32_t indice, tipo;
        bool disponible;
    } casos[] = {{0, 0, false}, {1, 1, true}, {2, 2, true}, {3, -1, false}, {-1, -1, false}};
    for (auto c : casos) {
        EXPECT_EQ(s.GetTipoConexion(c.indice), c.tipo) << c.indice;
        EXPECT_EQ(s.IsConexionDisponible(c.indice), c.disponible) << c.indice;
    }
    EXPECT_NE(s.InicializaConexionTipo(0, nullptr), 0) << "kind 0 never initialises";
    EXPECT_NE(s.InicializaConexionTipo(2, ""), 0) << "kind 2 needs an address to join";
    EXPECT_FALSE(s.EsConexionInternet());
    ASSERT_EQ(s.InicializaConexionTipo(2, nullptr), 0) << "a host's kind 2 takes no address";
    EXPECT_TRUE(s.EsConexionInternet());
    // Going back and forth between the kinds shows that the answer follows the latest
    // initialisation and that nothing of the earlier one remains.
    ASSERT_EQ(s.InicializaConexionTipo(1, nullptr), 0);
    EXPECT_FALSE(s.EsConexionInternet());
    ASSERT_EQ(s.InicializaConexionTipo(2, "127.0.0.1"), 0);
    EXPECT_TRUE(s.EsConexionInternet());
    ASSERT_EQ(s.InicializaConexionTipo(1, nullptr), 0);
    EXPECT_FALSE(s.EsConexionInternet());
}

TEST_F(Red, SeEncuentraYSeUne) {
    EXPECT_TRUE(host.IsServidor());
    EXPECT_EQ(host.GetIdJugadorLocal(), 2);
    for (int32_t tipo : {ConexionRed::kLocal, ConexionRed::kDireccion}) {
        SesionRed c;
        int32_t i = Busca(c, tipo, "127.0.0.1");
        ASSERT_GE(i, 0) << tipo;
        SesionEncontrada e;
        ASSERT_TRUE(c.GetSesion(i, e));
        EXPECT_EQ(e.Nombre, "PARTIDA DE ANA");
        EXPECT_EQ(e.NumJugadores, 1);
        EXPECT_TRUE(e.Unible);
        EXPECT_EQ(e.Usuario1, 3);
        EXPECT_EQ(e.Usuario2, 7);
        EXPECT_EQ(e.Usuario3, 11);
        // The valid indices end one before the count, so the count itself must be refused.
        EXPECT_FALSE(c.GetSesion(c.GetNumSesiones(), e));
    }

    SesionRed c;
    Une(c, "BEA", 2);
    EXPECT_FALSE(c.IsServidor());
    EXPECT_GT(c.GetIdJugadorLocal(), 2);
    EXPECT_EQ(c.GetMisionSesion(), 3);
    for (SesionRed* s : {&host, &c}) {
        ColaMensajesRed* cola = s->GetCola();
        ASSERT_NE(cola->FindServidor(), nullptr);
        EXPECT_EQ(cola->FindServidor()->Id, 2u);
        EXPECT_STREQ(cola->FindServidor()->Nombre, "ANA");
        // FindJugador turns an id into a position in the list, and GetJugador takes that position,
        // not the id. With two players the positions are 0 and 1, which is why 2 and -1 give null
        // below.
        int32_t yo = cola->FindJugador(static_cast<uint32_t>(c.GetIdJugadorLocal()));
        ASSERT_GE(yo, 0);
        EXPECT_STREQ(cola->GetJugador(yo)->Nombre, "BEA");
        EXPECT_EQ(cola->GetJugador(yo)->Flags, 0u);
        EXPECT_EQ(cola->GetJugador(2), nullptr);
        EXPECT_EQ(cola->GetJugador(-1), nullptr);
    }
}

TEST_F(Red, CadaMensajeLlegaUnaVezASuDestino) {
    SesionRed c1, c2;
    Une(c1, "BEA", 2);
    Une(c2, "CLO", 3);
    ColaMensajesRed* ch = host.GetCola();
    ColaMensajesRed* q1 = c1.GetCola();
    ColaMensajesRed* q2 = c2.GetCola();

    // A host broadcast: once on every machine, the host's copy with its own id.
    MensajeRed color = Mensaje(SET_COLOR_JUGADOR, 2);
    ch->Envia(color);
    ASSERT_TRUE(EsperaRed({&host, &c1, &c2}, [&] { return q1->GetNumMensajes() == 1 && q2->GetNumMensajes() == 1; }));
    ASSERT_EQ(ch->GetNumMensajes(), 1);
    for (ColaMensajesRed* q : {ch, q1, q2}) {
        // Taking the message out empties each queue again, and the counts awaited in the later
        // steps rely on that.
        auto m = q->SacaMensaje();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->De, 2u);
        EXPECT_EQ(m->Datos, color.Datos);
    }

    // A player's request: the host only.
    q1->EnviaServidor(Mensaje(SALIR_DE_BRIEFING, 2));
    ASSERT_TRUE(EsperaRed({&host, &c1, &c2}, [&] { return ch->GetNumMensajes() == 1; }));
    auto m = ch->SacaMensaje();
    EXPECT_EQ(m->De, static_cast<uint32_t>(c1.GetIdJugadorLocal()));
    EXPECT_EQ(m->Para, kIdRedServidor);

    // Chat: to the others and to oneself, once each.
    MensajeRed chat;
    chat.Datos = {0, ' ', ' ', 0};
    // EnviaOtros leaves the sender out, so EntregaLocal adds the sender's own copy; together they
    // make one copy on each machine.
    q2->EnviaOtros(chat);
    q2->EntregaLocal(chat);
    ASSERT_TRUE(EsperaRed({&host, &c1, &c2}, [&] { return ch->GetNumMensajes() == 1 && q1->GetNumMensajes() == 1; }));
    // This also proves that the earlier request went to the host alone: a stray copy on either
    // player would come out first here, with the wrong sender and data.
    for (ColaMensajesRed* q : {ch, q1, q2}) {
        auto r = q->SacaMensaje();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->De, static_cast<uint32_t>(c2.GetIdJugadorLocal()));
        EXPECT_EQ(r->Datos, chat.Datos);
        EXPECT_FALSE(q->SacaMensaje()) << "a second copy";
    }
}

TEST_F(Red, SalirDelLobbyQuitaAlJugadorYSusMensajes) {
    SesionRed c1, c2;
    Une(c1, "BEA", 2);
    Une(c2, "CLO", 3);
    ColaMensajesRed* ch = host.GetCola();
    uint32_t id2 = static_cast<uint32_t>(c2.GetIdJugadorLocal());
    c2.GetCola()->EnviaServidor(Mensaje(SET_ALIADO_ESCOGIDO, 1));
    c1.GetCola()->EnviaServidor(Mensaje(SET_ALIADO_ESCOGIDO, 2));
    ASSERT_TRUE(EsperaRed({&host, &c1, &c2}, [&] { return ch->GetNumMensajes() == 2; }));
    // The joins may already have raised this mark, so it is cleared to make sure that the check
    // below sees the change caused by the leaving.
    ch->JugadoresCambiados = false;
    c2.Free();
    ASSERT_TRUE(EsperaRed({&host, &c1}, [&] { return ch->NumJugadores == 2 && c1.GetCola()->NumJugadores == 2; }));
    EXPECT_TRUE(ch->JugadoresCambiados);
    EXPECT_EQ(ch->FindJugador(id2), -1);
    EXPECT_EQ(ch->GetNumMensajesDe(id2), 0);
    // Two messages were waiting, one from each player. None is left from the one who went, so the
    // one that remains is the other player's.
    ASSERT_EQ(ch->GetNumMensajes(), 1);
    EXPECT_FALSE(ch->Cerrada);
    EXPECT_TRUE(c1.IsConectada());
}

TEST_F(Red, UnaVezEmpezadaQuienSaleCierraParaTodos) {
    SesionRed c1, c2;
    Une(c1, "BEA", 2);
    Une(c2, "CLO", 3);
    host.GetCola()->CierraANuevos();
    host.GetCola()->LimpiaMarcas();

    // Closed to newcomers: listed not joinable, and a join is refused.
    SesionRed tarde;
    int32_t i = -1;
    tarde.Init();
    tarde.Puerto = host.GetPuertoAbierto();
    tarde.InicializaConexionTipo(ConexionRed::kLocal, nullptr);
    tarde.EnumeraSesiones();
    // Busca would stop at the first listing, whereas this wait goes on until the entry is shown as
    // not joinable. An empty list makes i -1, and the test of i comes first so that GetSesion is
    // not asked for it.
    ASSERT_TRUE(EsperaRed({&host, &c1, &c2, &tarde}, [&] {
        SesionEncontrada e;
        i = tarde.GetNumSesiones() - 1;
        return i >= 0 && tarde.GetSesion(i, e) && !e.Unible;
    }));
    EXPECT_FALSE(c1.GetSesionActual().Unible) << "players learn the description too";
    tarde.MientrasUne = [this] { host.Recibe(); };
    EXPECT_EQ(tarde.UneSesion(i, "DAN"), 2);
    EXPECT_FALSE(tarde.IsConectada());

    // With the lobby over, a player who leaves ends the session for the others, unlike in the
    // previous test, where the lobby was still open and the rest stayed connected.
    c2.GetCola()->LobbyAbierto = false;
    c1.GetCola()->LobbyAbierto = false;
    c2.Free();
    ASSERT_TRUE(EsperaRed({&host, &c1}, [&] { return host.GetCola()->Cerrada && c1.GetCola()->Cerrada; }));
    EXPECT_FALSE(host.IsConectada());
    EXPECT_FALSE(c1.IsConectada());
    // On an open session Envia also leaves a copy in the host's own queue, so an empty queue here
    // shows that the call did nothing.
    host.GetCola()->Envia(Mensaje(SET_COLOR_JUGADOR, 2));
    EXPECT_EQ(host.GetCola()->GetNumMensajes(), 0) << "a closed queue sends nothing";
}

TEST(ColaMensajesRed, DescartaRemitentesDesconocidosYMarcaSincronizados) {
    SesionRed host;
    host.Init();
    host.Puerto = 0;
    ASSERT_EQ(host.CreaSesion("", "ANA", 0, 0, 0), 0);
    EXPECT_EQ(host.GetSesionActual().Nombre, "SIN NOMBRE");
    ColaMensajesRed* q = host.GetCola();
    const uint8_t datos[] = {PARTIDA_CARGADA};
    // Id 9 belongs to no player, and the next call comes from the host, id 2, but has no bytes.
    // Each is dropped and counted, which makes two.
    q->Encola(9, 0, datos, sizeof datos);
    q->Encola(2, 0, datos, 0);
    EXPECT_EQ(q->GetNumMensajes(), 0);
    EXPECT_EQ(q->Descartados, 2);
    q->Encola(2, 0, datos, sizeof datos);
    EXPECT_EQ(q->GetNumMensajes(), 1);
    EXPECT_EQ(q->Descartados, 2);
    q->LimpiaMarcas();
    EXPECT_FALSE(q->TodosSincronizados);
    const uint8_t sincro[] = {kTipoMensajeSincronizacion};
    // The host is the only player, so its mark alone completes the set. LimpiaMarcas lowered the
    // flag just before, so this message is what raises it.
    q->Encola(2, 0, sincro, sizeof sincro);
    EXPECT_TRUE(q->TodosSincronizados);
    EXPECT_EQ(q->GetNumMensajes(), 1) << "a synchronisation is a mark, not a message";
}

// A lobby message too long, of a kind no one knows or from a player not in the session is dropped
// and counted, each told with the count and its reason; a sound one after them goes through.
TEST(ColaMensajesRed, CuentaLosMensajesDescartados) {
    SesionRed host;
    host.Init();
    host.Puerto = 0;
    ASSERT_EQ(host.CreaSesion("S", "ANA", 0, 0, 0), 0);
    ColaMensajesRed* q = host.GetCola();
    // The second player is written straight into the list, so id 3 counts as a known sender
    // without a network join.
    q->Jugadores[1].Id = 3;
    q->NumJugadores = 2;
    static std::vector<std::string> avisos;
    avisos.clear();
    ColaMensajesRed::s_Descartado = [](uint32_t de, int32_t cuenta, const char* motivo) {
        avisos.push_back(std::to_string(de) + " " + std::to_string(cuenta) + " " + motivo);
    };
    // One byte over the limit but otherwise well formed, with a known type first and a zero last,
    // so the size is the only reason to drop it.
    std::vector<uint8_t> largo(kMaxMensajeVariable + 1, 'a');
    largo[0] = CHAT;
    largo.back() = 0;
    const uint8_t desconocido[] = {0xEE, 0, 0, 0};
    const uint8_t chat[] = {CHAT, 'h', 'o', 'l', 'a', 0};
    q->Encola(3, 1, largo.data(), largo.size());
    q->Encola(3, 1, desconocido, sizeof desconocido);
    q->Encola(7, 1, chat, sizeof chat);
    q->Encola(3, 1, chat, sizeof chat);
    // The hook is static and outlives this queue, so it is removed to keep later tests from adding
    // to avisos.
    ColaMensajesRed::s_Descartado = nullptr;
    EXPECT_EQ(q->Descartados, 3);
    EXPECT_EQ(q->GetNumMensajes(), 1);
    // Each entry holds the sender, the running count and the reason. The count belongs to the
    // queue and not to the sender, so the first drop from player 7 is number 3.
    EXPECT_EQ(avisos, (std::vector<std::string>{"3 1 wrong size", "3 2 unknown type", "7 3 unknown sender"}));
}

// The session's connection kind is the host's: a player who found it by its address plays with
// the host's kind (and so the host's turn buffer), whichever kind the host chose.
TEST(SesionRed, LaSesionTieneLaConexionDelHost) {
    for (const int32_t tipoHost : {ConexionRed::kLocal, ConexionRed::kDireccion}) {
        SCOPED_TRACE(tipoHost);
        SesionRed host;
        host.Init();
        host.Puerto = 0;
        // The host picks its kind before creating the session, and the session takes that kind.
        ASSERT_EQ(host.InicializaConexionTipo(tipoHost, nullptr), 0);
        ASSERT_EQ(host.CreaSesion("S", "ANA", 0, 0, 0), 0);
        EXPECT_EQ(host.EsSesionInternet(), tipoHost == ConexionRed::kDireccion);
        SesionRed c;
        c.Init();
        c.Puerto = host.GetPuertoAbierto();
        ASSERT_EQ(c.InicializaConexionTipo(ConexionRed::kDireccion, "127.0.0.1"), 0);
        c.EnumeraSesiones();
        int32_t i = -1;
        ASSERT_TRUE(EsperaRed({&host, &c}, [&] {
            SesionEncontrada e;
            for (int32_t k = 0; k < c.GetNumSesiones(); ++k)
                if (c.GetSesion(k, e) && e.Puerto == host.GetPuertoAbierto()) i = k;
            return i >= 0;
        }));
        c.MientrasUne = [&host] { host.Recibe(); };
        ASSERT_EQ(c.UneSesion(i, "BEA"), 0);
        // The two questions differ: one is about how this player connected, the other about the
        // session. With a kLocal host the player answers true here and false to the next.
        EXPECT_TRUE(c.EsConexionInternet());
        EXPECT_EQ(c.EsSesionInternet(), tipoHost == ConexionRed::kDireccion);
    }
}
