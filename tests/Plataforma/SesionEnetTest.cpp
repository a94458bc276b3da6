// The host's door on 127.0.0.1: connections that never greet, one per address, and the greetings
// it refuses. The clock is manual, so a greeting is late only when a test moves time on.
#include "Plataforma/SesionEnet.h"

#include "Plataforma/Reloj.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A bare ENet connection to the host: it sends only what a test gives it.
struct ConexionCruda {
    ENetHost* h = nullptr;
    ENetPeer* peer = nullptr;
    bool conectada = false;
    bool cortada = false;
    std::vector<uint8_t> recibido; // the last frame from the host

    // Building one only starts the handshake: enet_host_connect returns at once, and conectada
    // turns true later, when Sirve sees the connect event.
    explicit ConexionCruda(uint16_t puerto) {
        h = enet_host_create(nullptr, 1, 1, 0, 0);
        ENetAddress a{};
        a.host = kIpRedLocal;
        a.port = puerto;
        if (h) peer = enet_host_connect(h, &a, 1, 0);
    }
    ~ConexionCruda() {
        // Destroying the ENet host frees its peer too and tells the other end nothing, so clearing
        // the vector sends no goodbye.
        if (h) enet_host_destroy(h);
    }
    ConexionCruda(const ConexionCruda&) = delete;
    ConexionCruda& operator=(const ConexionCruda&) = delete;

    void Sirve() {
        ENetEvent e;
        while (h && enet_host_service(h, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) conectada = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) cortada = true;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                // The bytes are copied out because a received packet belongs to the receiver and
                // is destroyed on the next line.
                recibido.assign(e.packet->data, e.packet->data + e.packet->dataLength);
                enet_packet_destroy(e.packet);
            }
        }
    }
    // Call it once conectada is true, since ENet queues nothing on a peer that is not connected;
    // the flush sends the frame without waiting for the next Sirve.
    void Manda(const std::vector<uint8_t>& b) {
        enet_peer_send(peer, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(h);
    }
};

// A greeting frame: protocol word, then a name of the given length byte and bytes.
std::vector<uint8_t> Saludo(uint32_t version, uint8_t longitud, const std::string& nombre) {
    std::vector<uint8_t> b{'H'};
    // Lowest byte first: 0x4B535632 goes out as 32 56 53 4B.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(version >> (8 * i)));
    // The length is taken as given, not from nombre, so a case can claim 5 bytes and carry only 3.
    b.push_back(longitud);
    b.insert(b.end(), nombre.begin(), nombre.end());
    return b;
}
constexpr uint32_t kVersion = 0x4B535632;

struct PuertaRed : ::testing::Test {
    SesionEnet host;
    // Held by pointer so that a reference from Conecta stays good while the vector grows; it ends
    // at crudas.clear().
    std::vector<std::unique_ptr<ConexionCruda>> crudas;

    void SetUp() override {
        PlataformaSetRelojManual(true);
        DescripcionSesionRed d;
        d.Nombre = "PARTIDA";
        ASSERT_TRUE(host.Crea(0, d, "ANA"));
    }
    void TearDown() override { PlataformaSetRelojManual(false); }

    // Host and clients share this one thread, so both ends must be pumped; the host's own events
    // are read and dropped.
    void Sirve() {
        EventoRed e;
        while (host.Recibe(e)) {
        }
        for (auto& c : crudas) c->Sirve();
    }
    // Serves everything until cond holds or ten seconds pass.
    template <class F> bool Espera(F cond) {
        // The deadline runs on the real clock, so waiting here never makes a greeting late on the
        // manual one.
        auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < fin) {
            Sirve();
            if (cond()) return true;
            std::this_thread::yield();
        }
        return false;
    }
    ConexionCruda& Conecta() {
        crudas.push_back(std::make_unique<ConexionCruda>(host.GetPuerto()));
        return *crudas.back();
    }
    size_t Cortadas() const {
        size_t n = 0;
        for (const auto& c : crudas) n += c->cortada ? 1 : 0;
        return n;
    }
    ResultadoUnionRed Une(SesionEnet& s, const std::string& nombre) {
        // Une does not return until it has an outcome, so the callback keeps the host running
        // meanwhile; without it nobody would answer the greeting.
        return s.Une(kIpRedLocal, host.GetPuerto(), nombre, 10000, [this] { Sirve(); });
    }
};

TEST_F(PuertaRed, OchoConexionesMudasNoDejanFueraAUnJugadorYCaducan) {
    for (int i = 0; i < 8; ++i) Conecta();
    // All come from one address: each new one closes the one before it.
    ASSERT_TRUE(Espera([&] { return Cortadas() == 7 && host.GetNumSinSaludo() == 1; }));

    SesionEnet bea;
    ASSERT_EQ(Une(bea, "BEA"), ResultadoUnionRed::Unida);
    // BEA comes from the same address, so the last silent connection is closed too: 8 cut, with
    // ANA and BEA as players.
    ASSERT_TRUE(Espera([&] { return Cortadas() == 8 && host.GetJugadores().size() == 2; }));
    EXPECT_EQ(host.GetNumSinSaludo(), 0u);

    // One more that never greets goes when its greeting is due, not a count before.
    ConexionCruda& muda = Conecta();
    ASSERT_TRUE(Espera([&] { return muda.conectada && host.GetNumSinSaludo() == 1; }));
    int64_t espera = kEsperaSaludoRedDefecto * PlataformaFrecuencia();
    // The manual clock has not moved since muda connected, so this stops one tick short of the
    // limit and the next advance lands exactly on it: the limit itself already counts as late.
    PlataformaAvanzaReloj(espera - 1);
    Sirve();
    EXPECT_EQ(host.GetNumSinSaludo(), 1u);
    PlataformaAvanzaReloj(1);
    Sirve();
    EXPECT_EQ(host.GetNumSinSaludo(), 0u);
    // The host forgets the connection at once, but the client learns of it only when the
    // disconnect arrives, hence a wait.
    EXPECT_TRUE(Espera([&] { return muda.cortada; }));
    EXPECT_EQ(host.GetJugadores().size(), 2u);
    EXPECT_TRUE(bea.IsAbierta());
}

TEST_F(PuertaRed, SaludosRechazadosConSuMotivo) {
    struct Caso {
        const char* que;
        std::vector<uint8_t> saludo;
        const char* motivo;
    };
    const std::string largo(33, 'X');
    const Caso casos[] = {
        {"empty name", Saludo(kVersion, 0, ""), "name"},
        {"name over 32", Saludo(kVersion, 33, largo), "name"},
        {"name longer than its bytes", Saludo(kVersion, 5, "ABC"), "name"},
        {"another protocol", Saludo(kVersion + 1, 3, "ABC"), "version"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        crudas.clear();
        ConexionCruda& cruda = Conecta();
        ASSERT_TRUE(Espera([&] { return cruda.conectada; }));
        cruda.Manda(c.saludo);
        ASSERT_TRUE(Espera([&] { return cruda.cortada; }));
        // A refusal is 'R', the length of the reason and its letters: "name" gives 'R', 4, n, a,
        // m, e.
        std::vector<uint8_t> esperado{'R', static_cast<uint8_t>(std::string(c.motivo).size())};
        esperado.insert(esperado.end(), c.motivo, c.motivo + esperado[1]);
        EXPECT_EQ(cruda.recibido, esperado);
        EXPECT_EQ(host.GetJugadores().size(), 1u);
    }
}

TEST_F(PuertaRed, SesionCerradaOLlenaYNombreDeTreintaYDos) {
    DescripcionSesionRed d = host.GetDescripcion();
    d.Unible = false;
    host.SetDescripcion(d);
    SesionEnet tarde;
    ASSERT_EQ(Une(tarde, "TARDE"), ResultadoUnionRed::Rechazada);
    EXPECT_EQ(tarde.GetRechazo(), "closed");

    d.Unible = true;
    host.SetDescripcion(d);
    // Seven guests and the host ANA make the 8 places.
    SesionEnet jugadores[7];
    for (int i = 0; i < 7; ++i) {
        std::string nombre = i == 0 ? std::string(32, 'N') : "J" + std::to_string(i);
        ASSERT_EQ(Une(jugadores[i], nombre), ResultadoUnionRed::Unida) << nombre;
        EXPECT_TRUE(jugadores[i].GetRechazo().empty());
    }
    ASSERT_EQ(host.GetJugadores().size(), 8u);
    EXPECT_EQ(host.GetJugadores()[1].Nombre, std::string(32, 'N'));
    ASSERT_EQ(Une(tarde, "TARDE"), ResultadoUnionRed::Rechazada);
    EXPECT_EQ(tarde.GetRechazo(), "full");
    EXPECT_EQ(host.GetJugadores().size(), 8u);
}

} // namespace
