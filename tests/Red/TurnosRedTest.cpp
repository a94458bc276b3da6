// The lockstep turns over a network made of linked queues: priming, orders at a common turn in
// player order, requests, pauses, waits on the manual clock, failures and restarts, bad input.
#include "Plataforma/Reloj.h"
#include "Red/ColaMensajesRed.h"
#include "Red/PartidaRed.h"
#include "utils/BufferMemoria.h"
#include "utils/Opciones.h"
#include "utils/ParametrosGlobales.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr uint32_t kIdBase = 100;

struct RedTurnosFalsa;

// One machine's end of the network: what others send waits in its inbox until it receives.
class EnlaceTurnos : public EnlaceSesionRed {
public:
    EnlaceTurnos(RedTurnosFalsa& red, int32_t indice) : red_(red), indice_(indice) {}
    bool IsServidor() const override { return indice_ == 0; }
    int32_t GetIdJugadorLocal() const override { return static_cast<int32_t>(kIdBase + indice_); }
    int32_t EnumeraJugadores(JugadorSesion* lista) const override;
    int Recibe() override;
    bool EnviaTodos(const MensajeRed& m) override;
    bool EnviaServidor(const MensajeRed& m) override;
    void CierraSesion() override { cerrada = true; }
    void CierraSesionANuevos() override {}

    struct Llegada {
        uint32_t de;
        std::vector<uint8_t> datos;
    };
    std::deque<Llegada> entrada;
    bool cerrada = false;

private:
    RedTurnosFalsa& red_;
    int32_t indice_;
};

// The world as the turn engine sees it: an order is one 32-bit value; each delivery is logged
// with the world's tick count and the giving player.
class EntornoTurnos : public EntornoTurnosRed {
public:
    bool HayMision() override { return true; }
    bool ConsumeTick() override { return true; }
    void UpdateMundo(bool puedeTick) override {
        if (puedeTick) ticks++;
    }
    int32_t GetTotalOrdenes() override { return static_cast<int32_t>(pendientes.size() * 4); }
    int32_t GetNumOrdenes() override { return static_cast<int32_t>(pendientes.size()); }
    int32_t VuelcaOrdenes(BufferMemoria& salida) override {
        int32_t n = 0;
        for (int32_t v : pendientes)
            if (salida.Write(&v, 4) >= 0) n++;
        pendientes.clear();
        return n;
    }
    int RecibeOrden(BufferMemoria& mensaje, int32_t jugador) override {
        const void* p = mensaje.Read(4);
        if (!p) return 1;
        int32_t v;
        std::memcpy(&v, p, 4);
        log.emplace_back(ticks, jugador, v);
        return 0;
    }
    void GetPosicionesCrc(std::vector<PosicionCrc>& registros) override {
        registros = posiciones;
        // A machine whose world drifted by one bit from a given tick on.
        if (desviaDesde >= 0 && ticks >= desviaDesde && !registros.empty()) registros.back().Z ^= 1;
    }
    void GetCrcDatos(int32_t& crc1, int32_t& crc2) override {
        crc1 = crcDatos;
        crc2 = 7;
    }
    void GrabaPartida(const std::string&, const std::string&) override { grabadas.push_back(ticks); }
    void CargaPartida() override { cargadas++; }
    void ReiniciaMision() override {
        reinicios++;
        ticks = 0;
    }

    int32_t ticks = 0;
    std::vector<PosicionCrc> posiciones = {{1, 2, 3, 4}, {-5, 6, 70000, 90}};
    int32_t desviaDesde = -1;
    int32_t crcDatos = 1234;
    std::vector<int32_t> pendientes;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> log;
    std::vector<int32_t> grabadas;
    int32_t cargadas = 0;
    int32_t reinicios = 0;
};

struct Maquina {
    Maquina(RedTurnosFalsa& red, int32_t i) : enlace(red, i) {}
    EnlaceTurnos enlace;
    ColaMensajesRed cola;
    EntornoTurnos entorno;
    PartidaRed partida;
    bool parada = false; // a slow machine runs no frames
};

struct RedTurnosFalsa {
    RedTurnosFalsa(int32_t jugadores, int32_t colchon) {
        parametros.ticksColchonRedLocal = colchon;
        g_ParametrosGlobales = &parametros;
        for (int32_t i = 0; i < jugadores; ++i) maquinas.push_back(std::make_unique<Maquina>(*this, i));
        for (auto& m : maquinas) {
            m->cola.Init(&m->enlace);
            m->partida.Cola = &m->cola;
            m->partida.Entorno = &m->entorno;
        }
        for (auto& m : maquinas) m->partida.IniciaMision();
    }
    ~RedTurnosFalsa() {
        for (auto& m : maquinas) m->partida.Cola = nullptr;
        g_ParametrosGlobales = nullptr;
    }
    PartidaRed& P(size_t i) { return maquinas[i]->partida; }
    EntornoTurnos& E(size_t i) { return maquinas[i]->entorno; }
    // One frame on every running machine, the host first or last.
    void Frame(bool servidorUltimo = false) {
        size_t n = maquinas.size();
        for (size_t k = 0; k < n; ++k) {
            Maquina& m = *maquinas[servidorUltimo ? n - 1 - k : k];
            if (!m.parada) m.partida.RunTurno();
        }
    }
    // Frames until cond holds; false after a bounded number.
    bool FramesHasta(const std::function<bool()>& cond, bool servidorUltimo = false) {
        for (int32_t f = 0; f < 500; ++f) {
            if (cond()) return true;
            Frame(servidorUltimo);
        }
        return cond();
    }
    // Delivers a message to machine i as if the host had sent it.
    void DelServidor(size_t i, const MensajeRed& m) {
        maquinas[i]->enlace.entrada.push_back({kIdBase, m.Datos});
        maquinas[i]->partida.RecibeMensajes();
    }

    ParametrosGlobales parametros;
    std::vector<std::unique_ptr<Maquina>> maquinas;
};

int32_t EnlaceTurnos::EnumeraJugadores(JugadorSesion* lista) const {
    int32_t n = static_cast<int32_t>(red_.maquinas.size());
    for (int32_t i = 0; i < n; ++i) {
        lista[i] = JugadorSesion{};
        lista[i].Id = kIdBase + static_cast<uint32_t>(i);
        lista[i].Nombre[0] = static_cast<char>('A' + i);
        lista[i].Flags = i == 0 ? uint32_t{JugadorSesion::kServidor} : 0u;
    }
    return n;
}

int EnlaceTurnos::Recibe() {
    int n = 0;
    while (!entrada.empty()) {
        Llegada l = std::move(entrada.front());
        entrada.pop_front();
        red_.maquinas[static_cast<size_t>(indice_)]->cola.Encola(l.de, 0, l.datos.data(), l.datos.size());
        n++;
    }
    return n;
}

bool EnlaceTurnos::EnviaTodos(const MensajeRed& m) {
    for (size_t j = 0; j < red_.maquinas.size(); ++j)
        if (static_cast<int32_t>(j) != indice_)
            red_.maquinas[j]->enlace.entrada.push_back({static_cast<uint32_t>(GetIdJugadorLocal()), m.Datos});
    return true;
}

bool EnlaceTurnos::EnviaServidor(const MensajeRed& m) {
    red_.maquinas[0]->enlace.entrada.push_back({static_cast<uint32_t>(GetIdJugadorLocal()), m.Datos});
    return true;
}

MensajeRed Ordenes(int32_t turno, uint32_t jugador) {
    MensajeRed m;
    m.Init(ORDENES_USUARIO, 0, 0);
    m.EscribeEntero(CamposMensajeRed::kTurno, turno);
    m.EscribeEntero(CamposMensajeRed::kJugadorOrdenes, static_cast<int32_t>(jugador));
    m.SetConfirmado(true);
    return m;
}

} // namespace

TEST(TurnosRed, NombresDeEstados) {
    EXPECT_STREQ(GetNombreEstadoServidor(2), "ESPERANDO_MENSAJES_PARTIDAS_CARGADAS");
    EXPECT_STREQ(GetNombreEstadoServidor(6), "DESCONOCIDO");
    EXPECT_STREQ(GetNombreEstadoServidor(-1), "DESCONOCIDO");
    EXPECT_STREQ(GetNombreEstadoCliente(1), "ESPERANDO_REANUDAR_DESPUES_DE_PARTIDA_CARGADA ");
    EXPECT_STREQ(GetNombreEstadoCliente(5), "JUEGO_PAUSADO");
    EXPECT_STREQ(GetNombreEstadoCliente(6), "DESCONOCIDO");
}

TEST(TurnosRed, ElServidorCebaLosPrimerosTurnosDeCadaJugador) {
    struct {
        int32_t parametro, colchon;
    } casos[] = {{3, 3}, {0, 1}, {-2, 1}, {2, 2}};
    for (auto c : casos) {
        RedTurnosFalsa red(3, c.parametro);
        for (size_t i = 0; i < 3; ++i) {
            PartidaRed& p = red.P(i);
            p.RecibeMensajes();
            ASSERT_EQ(p.Colchon, c.colchon) << c.parametro;
            ASSERT_EQ(p.Turnos.size(), static_cast<size_t>(2 * c.colchon));
            for (int32_t t = 0; t < 2 * c.colchon; ++t) {
                const TurnoRed& turno = p.Turnos[static_cast<size_t>(t)];
                EXPECT_EQ(turno.IsCompleto(), t < c.colchon) << "machine " << i << " turn " << t;
                EXPECT_EQ(turno.Recibidas, t < c.colchon ? 3 : 0);
            }
        }
    }
}

// An order given at turn t runs at turn t + D on every machine, players in list order whatever
// the order of arrival, and every machine runs the same world.
TEST(TurnosRed, UnaOrdenCorreEnElMismoTurnoEnTodasLasMaquinas) {
    for (bool servidorUltimo : {false, true}) {
        RedTurnosFalsa red(3, 3);
        const int32_t t = 5;
        bool dadas[3] = {};
        auto da = [&] {
            for (size_t i : {2u, 1u})
                if (!dadas[i] && red.P(i).NumeroTurno == t) {
                    red.E(i).pendientes.push_back(static_cast<int32_t>(10 * i));
                    red.E(i).pendientes.push_back(static_cast<int32_t>(10 * i + 1));
                    dadas[i] = true;
                }
        };
        ASSERT_TRUE(red.FramesHasta(
            [&] {
                da();
                for (size_t i = 0; i < 3; ++i)
                    if (red.E(i).ticks < 12) return false;
                return true;
            },
            servidorUltimo));
        std::vector<std::tuple<int32_t, int32_t, int32_t>> esperado = {
            {t + 3, 101, 10}, {t + 3, 101, 11}, {t + 3, 102, 20}, {t + 3, 102, 21}};
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(red.E(i).log, esperado) << "machine " << i;
        // No machine ran ahead of the slowest by more than the buffer.
        for (size_t i = 0; i < 3; ++i) EXPECT_LE(red.P(i).NumeroTurno, red.P(0).NumeroTurno + 3);
    }
}

TEST(TurnosRed, UnaMaquinaLentaDetieneATodasEnElMismoTurno) {
    RedTurnosFalsa red(3, 2);
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(0).NumeroTurno >= 4; }));
    red.maquinas[2]->parada = true;
    for (int32_t f = 0; f < 50; ++f) red.Frame();
    int32_t turno = red.P(2).NumeroTurno;
    // The others run at most the turns whose orders the slow machine has already sent.
    for (size_t i = 0; i < 2; ++i) EXPECT_LE(red.P(i).NumeroTurno, turno + 2) << i;
    EXPECT_EQ(red.P(0).NumeroTurno, red.P(1).NumeroTurno);
    red.maquinas[2]->parada = false;
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(2).NumeroTurno >= turno + 10; }));
    for (size_t i = 0; i < 3; ++i) EXPECT_GE(red.P(i).NumeroTurno, turno + 8);
}

TEST(TurnosRed, EntradaMalaSeDescarta) {
    RedTurnosFalsa red(3, 3);
    PartidaRed& p = red.P(1);
    p.RecibeMensajes();
    MensajeRed pausa;
    pausa.Init(PAUSAR_JUEGO, 0, 0);
    pausa.SetConfirmado(true);
    pausa.EscribeEntero(CamposMensajeRed::kTurno, 6);
    struct {
        const char* caso;
        MensajeRed m;
    } casos[] = {
        {"orders for a turn already run", Ordenes(-1, 101)},
        {"orders past the buffer", Ordenes(6, 101)},
        {"second orders of a player for a turn", Ordenes(0, 102)},
        {"orders of no player", Ordenes(3, 999)},
        {"request past the buffer", pausa},
    };
    for (auto& c : casos) {
        int32_t antes = p.Descartados;
        red.DelServidor(1, c.m);
        EXPECT_EQ(p.Descartados, antes + 1) << c.caso;
    }
    for (int32_t t = 0; t < 6; ++t) {
        EXPECT_EQ(p.Turnos[static_cast<size_t>(t)].Recibidas, t < 3 ? 3 : 0) << t;
        EXPECT_TRUE(p.Turnos[static_cast<size_t>(t)].Mensajes.empty()) << t;
    }
    // The last turn of the buffer is within reach.
    red.DelServidor(1, Ordenes(5, 101));
    EXPECT_EQ(p.Turnos[5].Recibidas, 1);
}

// A pause stops every machine before the same turn's orders; the unpause acts on arrival and the
// held orders then run at their turn everywhere.
TEST(TurnosRed, LaPausaParaATodasAntesDeLasOrdenesDelMismoTurno) {
    RedTurnosFalsa red(3, 3);
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(1).NumeroTurno == 4 && red.P(2).NumeroTurno == 4; }));
    red.P(1).PideRed(PETICION_PAUSA);
    red.E(2).pendientes.push_back(7);
    auto todas = [&](int32_t estado) {
        for (size_t i = 0; i < 3; ++i)
            if (red.P(i).EstadoCliente != estado) return false;
        return true;
    };
    ASSERT_TRUE(red.FramesHasta([&] { return todas(JUEGO_PAUSADO); }));
    for (int32_t f = 0; f < 20; ++f) red.Frame();
    int32_t turno = red.P(0).NumeroTurno;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(red.P(i).Pausado);
        EXPECT_EQ(red.P(i).NumeroTurno, turno) << i;
        EXPECT_EQ(red.E(i).ticks, turno) << i;
    }
    // The order was given at machine 2's turn, which the pause caught before running it.
    int32_t dadaEn = 0;
    for (const TurnoRed& t : red.P(0).Turnos)
        for (const auto& o : t.Ordenes)
            if (o && o->LeeEntero(CamposMensajeRed::kNumOrdenes) == 1) dadaEn = o->LeeEntero(CamposMensajeRed::kTurno);
    // Both were stamped for the same turn, at which the pause stopped every machine.
    ASSERT_EQ(dadaEn, turno);
    red.P(2).PideRed(PETICION_PAUSA);
    ASSERT_TRUE(red.FramesHasta([&] { return todas(CLIENTE_NORMAL); }));
    ASSERT_TRUE(red.FramesHasta([&] { return red.E(0).ticks > dadaEn + 2 && red.E(1).ticks > dadaEn + 2; }));
    ASSERT_TRUE(red.FramesHasta([&] { return red.E(2).ticks > dadaEn + 2; }));
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(red.E(i).log.size(), 1u) << i;
        EXPECT_EQ(red.E(i).log[0], std::make_tuple(dadaEn, 102, 7)) << i;
    }
}

// Two requests of one turn: the first goes, the other waits for the next turn instead of being
// lost; every machine acts on each at the same turn.
TEST(TurnosRed, LaPeticionQuePierdeEsperaAlTurnoSiguiente) {
    RedTurnosFalsa red(2, 2);
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(1).NumeroTurno == 3; }));
    red.P(1).PideRed(PETICION_SALVAR);
    red.P(1).PideRed(PETICION_PAUSA);
    ASSERT_TRUE(red.FramesHasta(
        [&] { return red.P(0).EstadoCliente == JUEGO_PAUSADO && red.P(1).EstadoCliente == JUEGO_PAUSADO; }));
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(red.E(i).grabadas.size(), 1u) << i;
        EXPECT_EQ(red.E(i).grabadas[0], 5) << i; // stamped at turn 3 + D
        EXPECT_EQ(red.P(i).NumeroTurno, 6) << i; // the pause followed one turn later
        EXPECT_TRUE(red.P(i).PartidaGuardadaComun);
    }
}

TEST(TurnosRed, CargarSinPartidaComunSoloAvisa) {
    RedTurnosFalsa red(2, 2);
    red.P(1).PartidaGuardadaComun = false;
    red.P(1).PideRed(PETICION_CARGAR);
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(1).NumeroTurno >= 6; }));
    EXPECT_EQ(red.P(1).AvisoTemporal, "NQLO");
    EXPECT_FALSE(red.P(1).Peticion(PETICION_CARGAR));
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(red.E(i).cargadas, 0);
}

// A load or a restart: every machine acts at the same turn, the host waits for all, then every
// machine starts again from turn 0 with the buffer primed anew.
TEST(TurnosRed, CargaYReinicioVuelvenAlTurnoCero) {
    for (int32_t peticion : {PETICION_CARGAR, PETICION_RESTART}) {
        RedTurnosFalsa red(3, 2);
        for (size_t i = 0; i < 3; ++i) red.P(i).PartidaGuardadaComun = true;
        ASSERT_TRUE(red.FramesHasta([&] { return red.P(2).NumeroTurno == 5; }));
        red.P(2).PideRed(peticion);
        ASSERT_TRUE(red.FramesHasta([&] {
            for (size_t i = 0; i < 3; ++i)
                if (red.E(i).cargadas + red.E(i).reinicios == 0) return false;
            return true;
        }));
        int32_t turno = red.P(0).NumeroTurno;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(red.P(i).NumeroTurno, turno) << i;
        ASSERT_TRUE(red.FramesHasta([&] {
            for (size_t i = 0; i < 3; ++i)
                if (red.P(i).EstadoCliente != CLIENTE_NORMAL || red.P(i).NumeroTurno < 3) return false;
            return true;
        }));
        EXPECT_EQ(red.P(0).EstadoServidor, SERVIDOR_NORMAL);
        EXPECT_LT(red.P(0).NumeroTurno, turno);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(red.P(i).Descartados, 0) << i;
    }
}

TEST(TurnosRed, TrasFracasarTodosElReinicioLoPideCualquiera) {
    RedTurnosFalsa red(3, 2);
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(0).NumeroTurno >= 3; }));
    for (size_t i = 0; i < 3; ++i) red.P(i).MisionFracasada();
    EXPECT_EQ(red.P(0).EstadoServidor, SERVIDOR_MISION_FRACASADA);
    red.P(1).PideReinicio();
    ASSERT_TRUE(red.FramesHasta([&] {
        for (size_t i = 0; i < 3; ++i)
            if (red.P(i).EstadoCliente != CLIENTE_NORMAL || red.P(i).NumeroTurno < 2) return false;
        return true;
    }));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(red.E(i).reinicios, 1) << i;
    EXPECT_TRUE(red.P(0).TodosFracasados);
    EXPECT_EQ(red.P(0).EstadoServidor, SERVIDOR_NORMAL);
}

TEST(TurnosRed, PeticionesConElServidorEsperandoSeDescartan) {
    RedTurnosFalsa red(2, 2);
    red.P(0).EstadoServidor = ESPERANDO_MENSAJES_JUEGO_ABANDONADO;
    red.P(1).PideRed(PETICION_PAUSA);
    for (int32_t f = 0; f < 30; ++f) red.Frame();
    EXPECT_EQ(red.P(0).EstadoCliente, CLIENTE_NORMAL);
    EXPECT_EQ(red.P(1).EstadoCliente, CLIENTE_NORMAL);
    EXPECT_GT(red.P(1).NumeroTurno, 10);
}

// The waits on the manual clock: a missing player shows the notice after 5 s (100 ms while the
// quick notice lasts), the long one after 30 s without life, and five Escapes then leave.
class TurnosRedReloj : public ::testing::Test {
protected:
    void SetUp() override { PlataformaSetRelojManual(true); }
    void TearDown() override { PlataformaSetRelojManual(false); }
    static void AvanzaMs(int64_t ms) { PlataformaAvanzaReloj(ms * PlataformaFrecuencia() / 1000); }
};

TEST_F(TurnosRedReloj, AvisosDeEsperaYSalida) {
    struct {
        bool rapido;
        int64_t sinAviso, conAviso;
    } casos[] = {{true, 100, 2}, {false, 5000, 2}};
    for (auto c : casos) {
        RedTurnosFalsa red(2, 2);
        PartidaRed& p = red.P(0);
        if (!c.rapido) {
            ASSERT_TRUE(red.FramesHasta([&] { return p.NumeroTurno > 25 && !p.AvisoRapido; }));
        }
        red.maquinas[1]->parada = true;
        ASSERT_TRUE(red.FramesHasta(
            [&] { return p.NumeroTurno >= 2 && !p.Turnos[static_cast<size_t>(p.TurnoActual)].IsCompleto(); }));
        AvanzaMs(c.sinAviso);
        red.Frame();
        EXPECT_FALSE(p.AvisoEspera) << c.rapido;
        AvanzaMs(c.conAviso);
        red.Frame();
        EXPECT_TRUE(p.AvisoEspera) << c.rapido;
        EXPECT_FALSE(p.AvisoEsperaLarga);
        AvanzaMs(30000);
        red.Frame();
        EXPECT_TRUE(p.AvisoEsperaLarga) << c.rapido;
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_TRUE(p.CuentaPausa());
            red.Frame();
            ASSERT_NE(p.Cola, nullptr) << k;
        }
        EXPECT_TRUE(p.CuentaPausa());
        red.Frame();
        EXPECT_EQ(p.Cola, nullptr);
    }
}

TEST_F(TurnosRedReloj, ElJugadorQueVuelveQuitaElAviso) {
    RedTurnosFalsa red(2, 2);
    PartidaRed& p = red.P(0);
    red.maquinas[1]->parada = true;
    ASSERT_TRUE(red.FramesHasta(
        [&] { return p.NumeroTurno >= 2 && !p.Turnos[static_cast<size_t>(p.TurnoActual)].IsCompleto(); }));
    AvanzaMs(31000);
    red.Frame();
    ASSERT_TRUE(p.AvisoEsperaLarga);
    p.CuentaPausa();
    red.maquinas[1]->parada = false;
    int32_t turno = p.NumeroTurno;
    ASSERT_TRUE(red.FramesHasta([&] { return p.NumeroTurno > turno + 2; }));
    EXPECT_FALSE(p.AvisoEspera);
    EXPECT_FALSE(p.AvisoEsperaLarga);
    EXPECT_EQ(p.FramesPausa, 0);
    EXPECT_NE(p.Cola, nullptr);
}

TEST(TurnosRed, SesionPerdidaSaleTrasCienFramesOAlMomentoSiAbandonaba) {
    for (bool abandonando : {false, true}) {
        RedTurnosFalsa red(2, 2);
        PartidaRed& p = red.P(1);
        red.Frame();
        if (abandonando) p.EstadoCliente = ESPERANDO_SESION_LOST_DESPUES_DE_ABANDONAR_JUEGO;
        red.maquinas[1]->cola.Cierra();
        int32_t frames = 0;
        while (p.Cola && frames < 200) {
            p.RunTurno();
            frames++;
            if (p.Cola) {
                EXPECT_TRUE(p.SesionPerdida);
            }
        }
        EXPECT_EQ(frames, abandonando ? 1 : 100);
    }
}

TEST(CrcPosicionesRed, PalabrasDeLaTabla) {
    int32_t a = -1, b = -1;
    CrcPosiciones({}, a, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // x and z fold into the first word, y and the angle into the second.
    std::vector<PosicionCrc> tabla = {{1, 2, 4, 8}, {16, 32, 64, 128}};
    CrcPosiciones(tabla, a, b);
    EXPECT_EQ(a, 1 ^ 4 ^ 16 ^ 64);
    EXPECT_EQ(b, 2 ^ 8 ^ 32 ^ 128);
    int32_t a2 = 0, b2 = 0;
    CrcPosiciones(tabla, a2, b2);
    EXPECT_EQ(a2, a);
    EXPECT_EQ(b2, b);
    tabla[1].Y ^= 1 << 20;
    CrcPosiciones(tabla, a2, b2);
    EXPECT_EQ(a2, a);
    EXPECT_NE(b2, b);
}

class TurnosRedCrc : public ::testing::Test {
protected:
    void SetUp() override {
        anteriores_ = g_Opciones;
        opciones_.usarComprobacionCrc = true;
        g_Opciones = &opciones_;
    }
    void TearDown() override { g_Opciones = anteriores_; }
    Opciones opciones_;
    Opciones* anteriores_ = nullptr;
};

// Equal worlds never raise the flag; one coordinate bit apart on one machine raises it on every
// machine from the turn compared, and it stays until the engine's next reset.
TEST_F(TurnosRedCrc, UnBitDeDiferenciaDesincroniza) {
    for (int32_t desvia : {-1, 6}) {
        RedTurnosFalsa red(3, 2);
        red.E(2).desviaDesde = desvia;
        ASSERT_TRUE(red.FramesHasta([&] { return red.P(2).NumeroTurno >= 15; }));
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(red.P(i).Desincronizado, desvia >= 0) << i;
            EXPECT_EQ(red.P(i).Descartados, 0) << i;
        }
        if (desvia < 0) continue;
        red.P(0).VaciaTurnos();
        EXPECT_FALSE(red.P(0).Desincronizado);
    }
}

TEST_F(TurnosRedCrc, SinComprobacionNoSeEnviaNada) {
    opciones_.usarComprobacionCrc = false;
    RedTurnosFalsa red(2, 2);
    red.E(1).desviaDesde = 0;
    ASSERT_TRUE(red.FramesHasta([&] { return red.P(1).NumeroTurno >= 10; }));
    EXPECT_FALSE(red.P(0).Desincronizado);
    EXPECT_FALSE(red.P(1).Desincronizado);
    for (const TurnoRed& t : red.P(0).Turnos) EXPECT_EQ(t.CrcRecibido, 0);
}

// The data read while loading: a player whose data differ makes the host show the notice and
// leave when its countdown ends.
TEST_F(TurnosRedCrc, DatosDistintosHacenSalirAlServidor) {
    opciones_.comprobarVersionDatos = true;
    for (bool distintos : {false, true}) {
        RedTurnosFalsa red(2, 2);
        if (distintos) {
            red.E(1).crcDatos = 99;
            red.P(1).IniciaMision();
        }
        red.Frame();
        red.Frame();
        PartidaRed& s = red.P(0);
        EXPECT_EQ(s.NumCrcDatos, 2 + (distintos ? 1 : 0));
        ASSERT_EQ(s.EstadoServidor, distintos ? SERVIDOR_DESINCRONIZADO : SERVIDOR_NORMAL);
        if (!distintos) continue;
        EXPECT_EQ(s.AvisoTemporal, "VJUI");
        int32_t frames = 0;
        while (s.Cola && frames < 200) {
            red.Frame();
            frames++;
        }
        EXPECT_GE(frames, 70);
        EXPECT_LE(frames, 75);
    }
}
