// The message type table, the accessors and the check of what a peer sends.
#include "Red/MensajeRed.h"

#include <cstring>

namespace {

// Describes each message type in one table and uses it to size, fill, read and check payloads.
// Init picks the size from the table and stores the type in byte 0, from which the confirmation
// accessors later find their offset. EsValido applies the same sizes to raw bytes before looking
// at any field. The table is indexed directly by type, so its rows must stay in enum order, and a
// size must cover the type's last fixed field.
constexpr TipoMensajeInfo kTipos[kNumTiposMensajeRed] = {
    {CHAT, "CHAT", 0, 0, 1, -1, false},
    {SINCRONIZACION, "SINCRONIZACION", 1, 0, 1, -1, false},
    {ENTRADA_EN_SINCRONIZACION, "ENTRADA_EN_SINCRONIZACION", 0, 0, 1, -1, false},
    {SALIDA_DE_SINCRONIZACION, "SALIDA_DE_SINCRONIZACION", 0, 0, 1, -1, false},
    {SET_ALIADO_ESCOGIDO, "SET_ALIADO_ESCOGIDO", 0, 0, 5, -1, false},
    {SET_DATOS_JUGADOR, "SET_DATOS_JUGADOR", 0, 0, 10, 9, false},
    {SET_COLOR_JUGADOR, "SET_COLOR_JUGADOR", 0, 0, 9, -1, true},
    {SET_DATOS_PARTIDA, "SET_DATOS_PARTIDA", 0, 0, 55, -1, true},
    {EMPEZAR_PARTIDA, "EMPEZAR_PARTIDA", 0, 0, 2, -1, true},
    {SET_DATOS_CHEATS, "SET_DATOS_CHEATS", 0, 0, 9, -1, true},
    {SWITCH_CHEAT, "SWITCH_CHEAT", 0, 0, 10, 9, false},
    {SET_CHEAT, "SET_CHEAT", 0, 0, 14, 9, false},
    {SALVAR_PARTIDA, "SALVAR_PARTIDA", 0, 0, 6, 5, false},
    {CARGAR_PARTIDA, "CARGAR_PARTIDA", 0, 0, 6, 5, false},
    {PARTIDA_CARGADA, "PARTIDA_CARGADA", 0, 0, 1, -1, false},
    {REANUDAR_DESPUES_DE_PARTIDA_CARGADA, "REANUDAR_DESPUES_DE_PARTIDA_CARGADA", 0, 0, 1, -1, true},
    {RESTART_MISION, "RESTART_MISION", 0, 0, 6, 5, false},
    {MISION_RESTARTEADA, "MISION_RESTARTEADA", 0, 0, 1, -1, false},
    {REANUDAR_DESPUES_DE_RESTART_MISION, "REANUDAR_DESPUES_DE_RESTART_MISION", 0, 0, 1, -1, true},
    {SALIR_DE_BRIEFING, "SALIR_DE_BRIEFING", 0, 0, 6, 5, false},
    {ABANDONAR_JUEGO, "ABANDONAR_JUEGO", 0, 0, 6, 5, false},
    {JUEGO_ABANDONADO, "JUEGO_ABANDONADO", 0, 0, 1, -1, false},
    {PAUSAR_JUEGO, "PAUSAR_JUEGO", 0, 0, 6, 5, false},
    {DESPAUSAR_JUEGO, "DESPAUSAR_JUEGO", 0, 0, 6, 5, false},
    {ORDENES_USUARIO, "ORDENES_USUARIO", 0, 0, 14, 13, false},
    {MISION_FRACASADA, "MISION_FRACASADA", 0, 0, 1, -1, false},
    {RESTART_MISION_FRACASADA, "RESTART_MISION_FRACASADA", 0, 0, 2, 1, false},
    {SEND_ID_QUICKSAVE, "SEND_ID_QUICKSAVE", 0, 0, 1, -1, false},
    {REFRESCAR, "REFRESCAR", 0, 0, 2, 1, false},
    {FIN_WAVE, "FIN_WAVE", 0, 0, 10, 9, false},
    {MISION_TERMINADA, "MISION_TERMINADA", 0, 0, 2, 1, false},
    {SEND_CRC, "SEND_CRC", 0, 0, 18, 17, false},
};

// These types treat the table size as a minimum: Init may add extra bytes and EsValido accepts up
// to kMaxMensajeVariable.
bool EsVariable(int32_t tipo) { return tipo == CHAT || tipo == SEND_ID_QUICKSAVE || tipo == ORDENES_USUARIO; }

bool Mal(const char** motivo, const char* que) {
    if (motivo) *motivo = que;
    return false;
}

// Assembles the value byte by byte, so neither alignment nor the machine's byte order matters: 2C
// 01 00 00 gives 0x2C + 0x01 * 256 = 300. The caller must make sure four bytes are there.
int32_t Entero(const uint8_t* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(v);
}

} // namespace

const TipoMensajeInfo* GetTipoMensajeRed(int32_t tipo) {
    return tipo >= 0 && tipo < kNumTiposMensajeRed ? &kTipos[tipo] : nullptr;
}

int MensajeRed::Init(int32_t tipo, uint32_t de, uint32_t para, size_t extra) {
    const TipoMensajeInfo* info = GetTipoMensajeRed(tipo);
    // Cleared before the type check, so after an unknown type the payload is empty, GetTipo gives
    // -1 and later writes are ignored.
    Datos.clear();
    if (!info) return 1;
    De = de;
    Para = para;
    // For a fixed-size type extra is dropped. The zero fill matters: unwritten fields read as 0
    // and texts get their terminators from it.
    Datos.assign(info->Tam + (EsVariable(tipo) ? extra : 0), 0);
    Datos[0] = static_cast<uint8_t>(tipo);
    return 0;
}

int32_t MensajeRed::LeeEntero(size_t pos) const { return pos + 4 <= Datos.size() ? Entero(Datos.data() + pos) : 0; }

void MensajeRed::EscribeEntero(size_t pos, int32_t v) {
    // A field that doesn't fit whole is skipped, never partly written; in a 6-byte message the
    // last usable pos is 2.
    if (pos + 4 > Datos.size()) return;
    for (int i = 0; i < 4; ++i) Datos[pos + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

uint8_t MensajeRed::LeeByte(size_t pos) const { return pos < Datos.size() ? Datos[pos] : 0; }

void MensajeRed::EscribeByte(size_t pos, uint8_t v) {
    if (pos < Datos.size()) Datos[pos] = v;
}

// An empty payload or a type whose offset is -1 gives false, so the -1 is never used as a
// position.
bool MensajeRed::IsConfirmado() const {
    const TipoMensajeInfo* info = GetTipoMensajeRed(GetTipo());
    return info && info->Confirmacion >= 0 && LeeByte(static_cast<size_t>(info->Confirmacion)) != 0;
}

void MensajeRed::SetConfirmado(bool c) {
    const TipoMensajeInfo* info = GetTipoMensajeRed(GetTipo());
    if (info && info->Confirmacion >= 0) EscribeByte(static_cast<size_t>(info->Confirmacion), c ? 1 : 0);
}

MensajeRed MensajeRed::Chat(const std::string& texto) {
    MensajeRed m;
    // The extra byte is the text's closing zero, left by the fill: "hola" makes 1 + 4 + 1 = 6
    // bytes.
    m.Init(CHAT, 0, 0, texto.size() + 1);
    std::memcpy(m.Datos.data() + 1, texto.data(), texto.size());
    return m;
}

MensajeRed MensajeRed::IdGuardado(const std::string& primero, const std::string& segundo) {
    MensajeRed m;
    m.Init(SEND_ID_QUICKSAVE, 0, 0, primero.size() + segundo.size() + 2);
    std::memcpy(m.Datos.data() + 1, primero.data(), primero.size());
    // Skips the type byte, the first text and its zero. With "ab" and "c", "ab" lies at 1-2, its
    // zero at 3, "c" at 4 and the last zero at 5.
    std::memcpy(m.Datos.data() + 2 + primero.size(), segundo.data(), segundo.size());
    return m;
}

// Walks the zero-ended texts after the type byte until it reaches the wanted one. An index past
// the last text, or a negative one, gives an empty string; the end of the payload also ends a
// text.
std::string MensajeRed::GetTexto(int32_t indice) const {
    size_t pos = 1;
    for (int32_t i = 0; pos < Datos.size(); ++i) {
        size_t fin = pos;
        while (fin < Datos.size() && Datos[fin] != 0) ++fin;
        if (i == indice) return std::string(reinterpret_cast<const char*>(Datos.data() + pos), fin - pos);
        pos = fin + 1;
    }
    return {};
}

bool MensajeRed::EsValido(const uint8_t* d, size_t tam, const char** motivo) {
    if (!d || tam == 0) return Mal(motivo, "empty");
    const TipoMensajeInfo* info = GetTipoMensajeRed(d[0]);
    if (!info) return Mal(motivo, "unknown type");
    if (!EsVariable(d[0])) {
        if (tam != info->Tam) return Mal(motivo, "wrong size");
    } else if (tam > kMaxMensajeVariable || tam < info->Tam) {
        return Mal(motivo, "wrong size");
    }
    // The size check above guarantees this byte exists, since each confirmation offset lies inside
    // its type's table size. Only 0 and 1 pass.
    if (info->Confirmacion >= 0 && d[info->Confirmacion] > 1) return Mal(motivo, "bad confirmation");
    switch (d[0]) {
        // The first zero must be the last byte, which rules out both a missing terminator and
        // bytes after the text. An empty chat is two bytes: type and zero.
        case CHAT: {
            // One text, ending at the last byte.
            if (tam < 2 || std::memchr(d + 1, 0, tam - 1) != d + tam - 1) return Mal(motivo, "unterminated text");
            break;
        }
        case SEND_ID_QUICKSAVE: {
            const void* primero = tam > 1 ? std::memchr(d + 1, 0, tam - 1) : nullptr;
            if (!primero) return Mal(motivo, "unterminated text");
            size_t pos = static_cast<size_t>(static_cast<const uint8_t*>(primero) - d) + 1;
            // The second text must start inside the message and its first zero must be the last
            // byte, so exactly two texts pass.
            if (pos >= tam || std::memchr(d + pos, 0, tam - pos) != d + tam - 1)
                return Mal(motivo, "unterminated text");
            break;
        }
        case ORDENES_USUARIO: {
            int32_t n = Entero(d + CamposMensajeRed::kNumOrdenes);
            // The subtraction can't wrap, as tam is at least 14 here. The count may not exceed the
            // bytes left for orders: a 20-byte message allows at most 6.
            if (n < 0 || static_cast<size_t>(n) > tam - CamposMensajeRed::kOrdenes) return Mal(motivo, "order count");
            break;
        }
        case SET_ALIADO_ESCOGIDO: {
            int32_t i = Entero(d + CamposMensajeRed::kIndicePersonaje);
            if (i < 0 || i > 9) return Mal(motivo, "character index");
            break;
        }
        case SET_COLOR_JUGADOR: {
            int32_t c = Entero(d + CamposMensajeRed::kColor);
            if (c < 0 || c > 7) return Mal(motivo, "colour");
            break;
        }
        case SET_DATOS_PARTIDA:
        case EMPEZAR_PARTIDA:
            // The two types share this check but keep their flag at different offsets, 1 for
            // EMPEZAR_PARTIDA and 41 for SET_DATOS_PARTIDA.
            if (d[0] == EMPEZAR_PARTIDA ? d[CamposMensajeRed::kCargar] > 1 : d[CamposMensajeRed::kVersus] > 1)
                return Mal(motivo, "bad flag");
            break;
        // For the remaining types only size and confirmation are checked, so their field values
        // still need checking where they are used.
        default: break;
    }
    return true;
}
