// The message type table, field offsets and the check of what peers send.
#include "Red/MensajeRed.h"
#include "Red/SesionRed.h"

#include <gtest/gtest.h>

#include <cstring>

// Walks the table by index, so a type's number has to be its position in the table. A negative
// Confirmacion means the type has no confirmation byte; otherwise it is that byte's offset and
// must fall inside the fixed size, because SetConfirmado writes there.
TEST(MensajeRed, TablaDeTipos) {
    // Fixed sizes as they go on the wire; the variable types give their size without the extra.
    const uint16_t tam[kNumTiposMensajeRed] = {1, 1, 1, 1, 5, 10, 9, 55, 2,  9, 10, 14, 6, 6,  1, 1,
                                               6, 1, 1, 6, 6, 1,  6, 6,  14, 1, 2,  1,  2, 10, 2, 18};
    for (int32_t t = 0; t < kNumTiposMensajeRed; ++t) {
        const TipoMensajeInfo* info = GetTipoMensajeRed(t);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Tipo, t);
        EXPECT_EQ(info->Tam, tam[t]) << info->Nombre;
        EXPECT_EQ(info->Sincronizacion, t == SINCRONIZACION ? 1 : 0);
        if (info->Confirmacion >= 0) {
            EXPECT_LT(info->Confirmacion, info->Tam) << info->Nombre;
        }
    }
    // The table holds types 0 to 31, so 32 is the first number past it. Both ends must give null
    // instead of reading outside the table.
    EXPECT_EQ(GetTipoMensajeRed(32), nullptr);
    EXPECT_EQ(GetTipoMensajeRed(-1), nullptr);
    EXPECT_STREQ(GetTipoMensajeRed(SET_DATOS_PARTIDA)->Nombre, "SET_DATOS_PARTIDA");
}

TEST(MensajeRed, InitPoneCerosYLosCamposVanEnSuSitio) {
    MensajeRed m;
    // The buffer starts longer than the message and full of 0xAB, so Init has to cut it to 55
    // bytes and also clear what was there. The loop starts at 1 because byte 0 holds the type.
    m.Datos.assign(100, 0xAB);
    ASSERT_EQ(m.Init(SET_DATOS_PARTIDA, 4, 0), 0);
    ASSERT_EQ(m.GetTam(), 55u);
    for (size_t i = 1; i < m.GetTam(); ++i) ASSERT_EQ(m.Datos[i], 0) << "no stray bytes at " << i;
    m.EscribeEntero(CamposMensajeRed::kDificultad, 2);
    // Integers go low byte first: -2 is 0xFFFFFFFE, so offset 50 gets 0xFE and offsets 51 to 53
    // get 0xFF.
    m.EscribeEntero(CamposMensajeRed::kVersionPrograma, -2);
    EXPECT_EQ(m.Datos[42], 2);
    EXPECT_EQ(m.Datos[50], 0xFE);
    EXPECT_EQ(m.Datos[53], 0xFF);
    EXPECT_EQ(m.LeeEntero(CamposMensajeRed::kDificultad), 2);
    // Four bytes from 52 would need offsets 52 to 55, but the last one is 54. Offsets 52 and 53
    // hold 0xFF here, so a partial read would not give 0.
    EXPECT_EQ(m.LeeEntero(52), 0) << "a read past the end gives 0";
    EXPECT_NE(m.Init(40, 0, 0), 0);

    MensajeRed r;
    r.Init(SALVAR_PARTIDA, 0, 0);
    EXPECT_FALSE(r.IsConfirmado());
    r.SetConfirmado(true);
    EXPECT_EQ(r.Datos[5], 1);
    EXPECT_TRUE(r.IsConfirmado());

    MensajeRed o;
    // The last argument is the extra size of a variable type: 14 fixed bytes plus 7 make 21.
    o.Init(ORDENES_USUARIO, 0, 0, 7);
    EXPECT_EQ(o.GetTam(), 21u);
}

TEST(MensajeRed, Textos) {
    MensajeRed c = MensajeRed::Chat("  ");
    EXPECT_EQ(c.Datos, (std::vector<uint8_t>{CHAT, ' ', ' ', 0}));
    EXPECT_EQ(c.GetTexto(0), "  ");
    MensajeRed g = MensajeRed::IdGuardado("ANA2026", "PUERTO");
    // The 3 covers the type byte and one terminator for each text, 16 bytes in all. An index past
    // the last text reads as an empty string.
    EXPECT_EQ(g.GetTam(), 7u + 6u + 3u);
    EXPECT_EQ(g.GetTexto(0), "ANA2026");
    EXPECT_EQ(g.GetTexto(1), "PUERTO");
    EXPECT_EQ(g.GetTexto(2), "");
    EXPECT_TRUE(MensajeRed::EsValido(g.Datos.data(), g.GetTam()));
}

TEST(MensajeRed, ComprobacionDeLoQueLlega) {
    auto de = [](std::initializer_list<uint8_t> b) { return std::vector<uint8_t>(b); };
    // Builds a message that is right in type and size and sets one integer, so a refusal can only
    // come from that value.
    auto fijo = [](int32_t tipo, size_t pos, int32_t v) {
        MensajeRed m;
        m.Init(tipo, 0, 0);
        m.EscribeEntero(pos, v);
        return m.Datos;
    };
    std::vector<uint8_t> ordenes = fijo(ORDENES_USUARIO, CamposMensajeRed::kNumOrdenes, 3);
    std::vector<uint8_t> ordenesLlenas = ordenes;
    // The count says 3 orders. With no bytes after the fixed part it is refused, and with three it
    // passes: the count is checked against the bytes present.
    ordenesLlenas.insert(ordenesLlenas.end(), 3, 0);
    // Type and terminator are in place, so the length, one byte over the limit, is the only thing
    // wrong.
    std::vector<uint8_t> largo(kMaxMensajeVariable + 1, 'a');
    largo[0] = CHAT;
    largo.back() = 0;
    std::vector<uint8_t> confirmacionRara = fijo(SALVAR_PARTIDA, 1, 0);
    confirmacionRara[5] = 2;
    struct {
        const char* caso;
        std::vector<uint8_t> bytes;
        bool valido;
    } casos[] = {
        {"empty", {}, false},
        {"type past the table", de({32}), false},
        {"fixed type, short", de({SALVAR_PARTIDA, 0, 0, 0, 0}), false},
        {"fixed type, long", de({PARTIDA_CARGADA, 0}), false},
        {"fixed type", de({PARTIDA_CARGADA}), true},
        {"chat", de({CHAT, 'h', 0}), true},
        {"chat, empty text", de({CHAT, 0}), true},
        {"chat without terminator", de({CHAT, 'h', 'i'}), false},
        {"chat with bytes after the text", de({CHAT, 'h', 0, 'x', 0}), false},
        {"chat of type byte only", de({CHAT}), false},
        {"chat over 4 KB", largo, false},
        {"two texts", de({SEND_ID_QUICKSAVE, 'a', 0, 'b', 0}), true},
        {"one text of two", de({SEND_ID_QUICKSAVE, 'a', 0}), false},
        {"second text unterminated", de({SEND_ID_QUICKSAVE, 'a', 0, 'b'}), false},
        {"orders more than bytes", ordenes, false},
        {"orders that fit", ordenesLlenas, true},
        {"negative order count", fijo(ORDENES_USUARIO, CamposMensajeRed::kNumOrdenes, -1), false},
        {"character 9", fijo(SET_ALIADO_ESCOGIDO, 1, 9), true},
        {"character 10", fijo(SET_ALIADO_ESCOGIDO, 1, 10), false},
        {"character -1", fijo(SET_ALIADO_ESCOGIDO, 1, -1), false},
        {"colour 7", fijo(SET_COLOR_JUGADOR, CamposMensajeRed::kColor, 7), true},
        {"colour 8", fijo(SET_COLOR_JUGADOR, CamposMensajeRed::kColor, 8), false},
        {"confirmation 2", confirmacionRara, false},
    };
    for (const auto& c : casos) {
        // Reset for each case, so a refusal has to set its own reason and cannot pass on the one
        // left by the case before.
        const char* motivo = nullptr;
        EXPECT_EQ(MensajeRed::EsValido(c.bytes.data(), c.bytes.size(), &motivo), c.valido) << c.caso;
        if (!c.valido) {
            EXPECT_NE(motivo, nullptr) << c.caso;
        }
    }
}

TEST(MensajeRed, ElHostFiltraLoQueMandanLosJugadores) {
    SesionRed host;
    host.Init();
    // Port 0 lets the system pick a free port, so the test does not depend on a fixed one.
    host.Puerto = 0;
    ASSERT_EQ(host.CreaSesion("S", "ANA", 0, 0, 0), 0);
    ColaMensajesRed* q = host.GetCola();
    // A second player, as the list would hold him.
    q->Jugadores[1].Id = 3;
    q->NumJugadores = 2;
    // Tells whether Encola kept the message by comparing the queue's length before and after, then
    // empties the queue so that the next case starts from nothing.
    auto llega = [&](uint32_t de, const MensajeRed& m) {
        int32_t antes = q->GetNumMensajes();
        q->Encola(de, 1, m.Datos.data(), m.GetTam());
        bool entro = q->GetNumMensajes() > antes;
        while (q->SacaMensaje()) {
        }
        return entro;
    };
    MensajeRed m;
    m.Init(SET_DATOS_PARTIDA, 0, 0);
    EXPECT_FALSE(llega(3, m)) << "host-only type";
    m.Init(SALVAR_PARTIDA, 0, 0);
    EXPECT_TRUE(llega(3, m));
    // The same message was accepted from player 3 a moment ago; the confirmation byte alone makes
    // the host drop it.
    m.SetConfirmado(true);
    EXPECT_FALSE(llega(3, m)) << "a confirmed copy from a player";
    m.Init(ORDENES_USUARIO, 0, 0);
    m.EscribeEntero(CamposMensajeRed::kJugadorOrdenes, 3);
    EXPECT_TRUE(llega(3, m));
    m.EscribeEntero(CamposMensajeRed::kJugadorOrdenes, 2);
    EXPECT_FALSE(llega(3, m)) << "orders for another player";
    m.Init(FIN_WAVE, 0, 0);
    // The sender is player 3 but the message names player 2, so it is dropped just as the orders
    // for another player were.
    m.EscribeEntero(CamposMensajeRed::kIdJugador, 2);
    EXPECT_FALSE(llega(3, m));
    EXPECT_FALSE(llega(7, MensajeRed::Chat("hola"))) << "unknown sender";
}
