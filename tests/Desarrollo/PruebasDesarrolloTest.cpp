// The lines of the developer switches' reports that need no world.
#include "Desarrollo/PruebasDesarrollo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "comun/Proceso.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

TEST(PruebasDesarrollo, LosEventosSeEscribenPorNombreOPorNumero) {
    const struct {
        uint32_t codigo;
        const char* texto;
    } casos[] = {
        {0x4D415441u, "MATA"},
        {0x53414C45u, "SALE"},
        {0x41420000u, "AB"},
        {0x41000000u, "A"},
        {7u, "7"},
        {0u, "0"},
        {0x41004200u, "1090535936"},
        {0x41422042u, "1094852674"}, // a blank is no letter of a name
        {0xC1424344u, "-1052622012"},
    };
    for (const auto& c : casos) EXPECT_EQ(PruebasDesarrollo::TextoEvento(int32_t(c.codigo)), c.texto) << c.codigo;
}

// Without a world nothing is checked and the run is not stopped; an output that cannot be opened
// leaves nothing configured.
TEST(PruebasDesarrollo, ConfiguraSinMundo) {
    PruebasDesarrollo p;
    std::string error;
    EXPECT_TRUE(p.Prepara());
    EXPECT_FALSE(p.Configura({"", "", "/nonexistent/dir/t.txt", "", "", "", ""}, error));
    EXPECT_EQ(error, "/nonexistent/dir/t.txt: cannot be written");
    EXPECT_FALSE(p.Configura({"/nonexistent/dir/o.txt", "", "", "", "", "", ""}, error));
    EXPECT_EQ(error, "/nonexistent/dir/o.txt: cannot be read");
    EXPECT_TRUE(p.Configura({}, error));
    EXPECT_TRUE(p.Prepara());
    EXPECT_FALSE(p.HayFallo());
    EXPECT_FALSE(p.IsMisionTerminada());
    p.FinPedido(2, "IT07", nullptr);
    EXPECT_TRUE(p.IsMisionTerminada());
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool EsUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const size_t n = b < 0x80                 ? 1
                         : b >= 0xC2 && b <= 0xDF ? 2
                         : b >= 0xE0 && b <= 0xEF ? 3
                         : b >= 0xF0 && b <= 0xF4 ? 4
                                                  : 0;
        if (n == 0 || i + n > s.size()) return false;
        uint32_t c = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            c = c << 6 | (t & 0x3F);
        }
        if ((n == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)))
            return false;
        i += n;
    }
    return true;
}

// The mission's texts are Latin-1: its trace holds them as UTF-8, so the file is text with the
// same characters.
TEST(PruebasDesarrollo, LaTrazaDeMisionEscribeLosTextosEnUtf8) {
    DirTemporal dir;
    {
        PruebasDesarrollo p;
        std::string error;
        ASSERT_TRUE(p.Configura({"", "", "", "", dir / "m.txt", "", ""}, error)) << error;
        p.BriefingPedido("DATA\\BRIEFING\\PEQUE\xD1O.BRI");
        const int32_t resultados[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        p.FinPedido(2,
                    "Misi\xF3n cumplida, \xA1"
                    "enhorabuena!",
                    resultados);
    }
    const std::string traza = LeeFichero(dir / "m.txt");
    EXPECT_TRUE(EsUtf8(traza)) << traza;
    EXPECT_EQ(traza, "0 BRIEFING DATA\\BRIEFING\\PEQUE\xC3\x91O.BRI\n"
                     "0 FIN 2 Misi\xC3\xB3n cumplida, \xC2\xA1"
                     "enhorabuena! 1 2 3 4 5 6 7 8 9\n");
    EXPECT_FALSE(EsUtf8("Misi\xF3n")) << "the raw Latin-1 bytes are not UTF-8";
}

} // namespace

// Each alarm zone added during a tick gives one ALARMA line after it; the zones there before the
// first tick (a loaded game's) give none.
TEST(PruebasDesarrollo, CadaZonaDeAlarmaNuevaDaUnaLinea) {
    DirTemporal dir;
    Mundo mundo;
    GestoresMapa gestores;
    gestores.zonasAlarma = std::make_unique<ZonasAlarmaDinamicas>();
    gestores.zonasAlarma->Init();
    gestores.zonasAlarma->Start();
    ASSERT_TRUE(gestores.zonasAlarma->IsActivo());
    mundo.gestoresMapa = &gestores;
    Mundo* antes = g_Mundo;
    g_Mundo = &mundo;
    const float cargada[3] = {1.0f, 2.0f, 0.0f};
    gestores.zonasAlarma->AddZona(cargada, 0, 400.0f);
    {
        PruebasDesarrollo p;
        std::string error;
        ASSERT_TRUE(p.Configura({"", "", "", "", dir / "t.txt", "", ""}, error)) << error;
        ASSERT_TRUE(p.Prepara());
        for (int tick = 0; tick < 3; ++tick) {
            p.AntesTick();
            const float centro[3] = {100.25f, -50.0f, 3.0f};
            for (int i = 0; i < tick; ++i) gestores.zonasAlarma->AddZona(centro, 2, 800.0f);
            ++mundo.tickJuego;
            p.TrasTick();
        }
        p.Fin();
        p.Reinicia();
    }
    g_Mundo = antes;
    mundo.gestoresMapa = nullptr;
    std::ifstream f(dir / "t.txt");
    const std::string traza((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(traza, "2 ALARMA 100.2 -50.0 2 800.0\n3 ALARMA 100.2 -50.0 2 800.0\n"
                     "3 ALARMA 100.2 -50.0 2 800.0\n");
}

// Each time a patrol's state is set in a tick, even twice or to the same state, gives a PATRULLA line
// after it; the states set before the first tick (a load's) give none.
TEST(PruebasDesarrollo, CadaEstadoPuestoAUnaPatrullaDaUnaLinea) {
    DirTemporal dir;
    Mundo mundo;
    EntePatrulla patrulla;
    patrulla.SetNombreToken("PAT9");
    mundo.entes.Add(&patrulla);
    Mundo* antes = g_Mundo;
    g_Mundo = &mundo;
    {
        PruebasDesarrollo& p = GetPruebasDesarrollo();
        std::string error;
        ASSERT_TRUE(p.Configura({"", "", "", "", dir / "t.txt", "", ""}, error)) << error;
        patrulla.SetEstado(3);
        ASSERT_TRUE(p.Prepara());
        const std::vector<std::vector<int32_t>> puestos = {{}, {4, 4}, {}, {2, 5, 2}};
        for (const std::vector<int32_t>& estados : puestos) {
            p.AntesTick();
            for (int32_t e : estados) patrulla.SetEstado(e);
            ++mundo.tickJuego;
            p.TrasTick();
        }
        p.Fin();
        p.Reinicia();
    }
    EXPECT_EQ(EntePatrulla::s_EstadoPuesto, nullptr);
    g_Mundo = antes;
    mundo.entes.RemoveElemento(&patrulla);
    std::ifstream f(dir / "t.txt");
    const std::string traza((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(traza, "2 PATRULLA PAT9 4\n2 PATRULLA PAT9 4\n4 PATRULLA PAT9 2\n4 PATRULLA PAT9 5\n"
                     "4 PATRULLA PAT9 2\n");
}

// A noise a soldier registers gives a RUIDO line with the soldier's token: a keyed or continuous one
// its code, one without a key its class; one from another character gives none, and nothing is
// written once the switches are reset.
TEST(PruebasDesarrollo, ElRuidoDeUnSoldadoDaUnaLinea) {
    DirTemporal dir;
    PruebasDesarrollo& p = GetPruebasDesarrollo();
    std::string error;
    ASSERT_TRUE(p.Configura({"", "", "", "", dir / "r.txt", "", ""}, error)) << error;
    GestorRuidos ruidos;
    ruidos.Init();
    ComporAlemanScript soldado;
    Bicho b, otro;
    b.SetNombreToken("SOLDADO9");
    b.compor = &soldado;
    otro.SetNombreToken("CIVIL9");
    const float pos[3] = {10.0f, 20.0f, 0.0f};
    EXPECT_TRUE(ruidos.AddRuido(int32_t(0x414C4152u), pos, nullptr, &b)); // ALAR
    EXPECT_TRUE(ruidos.AddRuido(int32_t(0x414C4152u), pos, nullptr, &otro));
    EXPECT_NE(ruidos.AddRuidoContinuo(int32_t(0x414E3130u), pos, nullptr, &b), nullptr); // AN10
    EXPECT_TRUE(ruidos.AddRuidoCompleto(3, 200.0f, pos, nullptr, &b, 10));
    EXPECT_NE(ruidos.AddRuidoRadio(5, 80.0f, pos, nullptr, &b), nullptr);
    EXPECT_TRUE(ruidos.AddRuidoCompleto(3, 200.0f, pos, nullptr, &otro, 10));
    p.Reinicia();
    EXPECT_TRUE(ruidos.AddRuido(int32_t(0x414C4152u), pos, nullptr, &b));
    b.compor = nullptr;
    std::ifstream f(dir / "r.txt");
    const std::string traza((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(traza,
              "0 RUIDO ALAR SOLDADO9\n0 RUIDO AN10 SOLDADO9\n0 RUIDO CLASE3 SOLDADO9\n0 RUIDO CLASE5 SOLDADO9\n");
}

// A soldier's keyed voice line gives a VOZ line and his firing at a creature a DISPARO line with the
// target's token; another character's give none, and nothing is written once the switches are reset.
TEST(PruebasDesarrollo, LaVozYElDisparoDeUnSoldadoDanUnaLinea) {
    DirTemporal dir;
    PruebasDesarrollo& p = GetPruebasDesarrollo();
    std::string error;
    ASSERT_TRUE(p.Configura({"", "", "", "", dir / "v.txt", "", ""}, error)) << error;
    ComporAlemanScript soldado;
    Bicho b, otro;
    b.SetNombreToken("SOLDADO9");
    b.compor = &soldado;
    otro.SetNombreToken("COMANDO9");
    constexpr int32_t kAL02 = int32_t(0x414C3032u);
    PlayVozBicho(kAL02, b, 0.8f);
    PlayVozBicho(kAL02, otro, 0.8f);
    ASSERT_NE(Disparador::s_DisparoABicho, nullptr);
    Disparador::s_DisparoABicho(&b, &otro);
    Disparador::s_DisparoABicho(&otro, &b);
    p.Reinicia();
    EXPECT_EQ(g_VozBicho, nullptr);
    EXPECT_EQ(Disparador::s_DisparoABicho, nullptr);
    PlayVozBicho(kAL02, b, 0.8f);
    b.compor = nullptr;
    std::ifstream f(dir / "v.txt");
    const std::string traza((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(traza, "0 VOZ SOLDADO9 AL02\n0 DISPARO SOLDADO9 COMANDO9\n");
}
