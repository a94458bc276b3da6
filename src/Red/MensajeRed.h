// A network message: a payload whose first byte is the type, exactly its type's size on the wire,
// with its sender and receiver. Integers are 32-bit little-endian at odd offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum TipoMensajeRed : uint8_t {
    CHAT = 0,
    SINCRONIZACION = 1,
    ENTRADA_EN_SINCRONIZACION = 2,
    SALIDA_DE_SINCRONIZACION = 3,
    SET_ALIADO_ESCOGIDO = 4,
    SET_DATOS_JUGADOR = 5,
    SET_COLOR_JUGADOR = 6,
    SET_DATOS_PARTIDA = 7,
    EMPEZAR_PARTIDA = 8,
    SET_DATOS_CHEATS = 9,
    SWITCH_CHEAT = 10,
    SET_CHEAT = 11,
    SALVAR_PARTIDA = 12,
    CARGAR_PARTIDA = 13,
    PARTIDA_CARGADA = 14,
    REANUDAR_DESPUES_DE_PARTIDA_CARGADA = 15,
    RESTART_MISION = 16,
    MISION_RESTARTEADA = 17,
    REANUDAR_DESPUES_DE_RESTART_MISION = 18,
    SALIR_DE_BRIEFING = 19,
    ABANDONAR_JUEGO = 20,
    JUEGO_ABANDONADO = 21,
    PAUSAR_JUEGO = 22,
    DESPAUSAR_JUEGO = 23,
    ORDENES_USUARIO = 24,
    MISION_FRACASADA = 25,
    RESTART_MISION_FRACASADA = 26,
    SEND_ID_QUICKSAVE = 27,
    REFRESCAR = 28,
    FIN_WAVE = 29,
    MISION_TERMINADA = 30,
    SEND_CRC = 31,
};
constexpr int32_t kNumTiposMensajeRed = 32;
constexpr uint8_t kTipoMensajeSincronizacion = SINCRONIZACION;
// The cap of the three types of variable size.
constexpr size_t kMaxMensajeVariable = 4096;

struct TipoMensajeInfo {
    uint8_t Tipo;
    const char* Nombre;
    uint8_t Sincronizacion;
    uint8_t Reserva;
    uint16_t Tam;        // the whole size; for variable types the size without the extra
    int8_t Confirmacion; // offset of the confirmation byte, -1 none
    bool SoloServidor;   // only the host sends it
};
// Null for a type outside 0-31.
const TipoMensajeInfo* GetTipoMensajeRed(int32_t tipo);

// Field offsets, by type.
namespace CamposMensajeRed {
constexpr size_t kTurno = 1; // 9-13, 16, 19, 20, 22-24, 31
constexpr size_t kIndicePersonaje = 1;
constexpr size_t kIdJugador = 1; // 5, 6, 29
constexpr size_t kValorJugador = 5;
constexpr size_t kColor = 5;
constexpr size_t kAsignacion = 1; // 10 ints
constexpr size_t kVersus = 41;
constexpr size_t kDificultad = 42;
constexpr size_t kVersionDatos = 46;
constexpr size_t kVersionPrograma = 50;
constexpr size_t kCoincideGuardada = 54;
constexpr size_t kCargar = 1;
constexpr size_t kCheatInvulnerable = 5, kCheatProtagonistas = 6, kCheatInvisible = 7, kCheatControlTodos = 8;
constexpr size_t kTipoCheat = 5;
constexpr size_t kArgumentoCheat = 10;
constexpr size_t kJugadorOrdenes = 5, kNumOrdenes = 9, kOrdenes = 14;
constexpr size_t kTurnoFinWave = 5;
constexpr size_t kCrc1 = 5, kCrc2 = 9, kTipoCrc = 13;
} // namespace CamposMensajeRed

class MensajeRed {
public:
    // A zeroed payload of the type's size (plus extra for the variable types), the type at 0.
    int Init(int32_t tipo, uint32_t de, uint32_t para, size_t extra = 0);
    int32_t GetTipo() const { return Datos.empty() ? -1 : Datos[0]; }
    size_t GetTam() const { return Datos.size(); }

    int32_t LeeEntero(size_t pos) const;
    void EscribeEntero(size_t pos, int32_t v);
    uint8_t LeeByte(size_t pos) const;
    void EscribeByte(size_t pos, uint8_t v);
    // The confirmation byte; false for a type without one.
    bool IsConfirmado() const;
    void SetConfirmado(bool c);
    // CHAT: one text; SEND_ID_QUICKSAVE: two.
    static MensajeRed Chat(const std::string& texto);
    static MensajeRed IdGuardado(const std::string& primero, const std::string& segundo);
    std::string GetTexto(int32_t indice) const;

    // Whether bytes from a peer make a sound message of their type; motivo says why not.
    static bool EsValido(const uint8_t* datos, size_t tam, const char** motivo = nullptr);

    std::vector<uint8_t> Datos;
    uint32_t De = 0;
    uint32_t Para = 0;
};
