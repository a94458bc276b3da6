// The one-line text field.
#include "Ventanas/EditTexto.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEFuente.h"
#include "Ventanas/Portapapeles.h"
#include "Ventanas/ServiciosVentanas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Virtual-key codes, valid only for key-down events. As characters some of the same numbers are
// ordinary text, 46 being a full stop, so OnKey keeps the two event types apart.
enum : int32_t {
    TECLA_BORRAR = 8,
    TECLA_ENTER = 13,
    TECLA_ESCAPE = 27,
    TECLA_FIN = 35,
    TECLA_INICIO = 36,
    TECLA_IZQUIERDA = 37,
    TECLA_DERECHA = 39,
    TECLA_INSERTAR = 45,
    TECLA_SUPRIMIR = 46,
};

// Size in bytes of the scratch buffer that Pega fills from the clipboard.
constexpr size_t kMaxPegado = 1024;

} // namespace

// May be called again, since the old buffers are freed first. For that reason t must not point
// into this field's own text. The font is only borrowed: Free does not release it.
int EditTexto::Init(GEFuente* f, int32_t px, int32_t py, int32_t maxLong, uint32_t maxAnch, const char* t, int32_t col,
                    bool doble) {
    Free();
    fuente = f;
    x = px;
    y = py;
    maxLongitud = maxLong < 0 ? 0 : maxLong;
    maxAncho = maxAnch;
    color = col;
    entradaDoble = doble;
    textoInicial = true;
    insertar = false;
    parpadeo = 0;
    cursorVisible = false;
    // One byte more than the limit, for the terminator; a negative limit has already become 0.
    size_t n = size_t(maxLongitud) + 1;
    texto = static_cast<char*>(std::calloc(n, 1));
    trabajo = static_cast<char*>(std::calloc(n, 1));
    // Either allocation may have failed alone; Free copes with one null pointer.
    if (!texto || !trabajo) {
        Free();
        return 1;
    }
    CopiaTexto(t);
    cursor = Longitud();
    inicializado = true;
    return 0;
}

// Can be called repeatedly. The pointers must be nulled because the other methods test texto to
// know whether the field is usable.
void EditTexto::Free() {
    std::free(texto);
    std::free(trabajo);
    texto = nullptr;
    trabajo = nullptr;
    inicializado = false;
}

// Needs texto allocated. A null t leaves the text empty, and a long one is cut at maxLongitud
// bytes.
void EditTexto::CopiaTexto(const char* t) {
    // Every byte after the text is zero: the text is always terminated inside its buffer.
    std::memset(texto, 0, size_t(maxLongitud) + 1);
    if (t) std::strncpy(texto, t, size_t(maxLongitud));
}

// The new text counts as initial again, so the next typed character replaces it.
void EditTexto::SetTexto(const char* t) {
    if (!texto) return;
    CopiaTexto(t);
    textoInicial = true;
    // The caret is pulled back only when the new text is shorter: from 8 to 3 for "abc".
    if (cursor > Longitud()) cursor = Longitud();
}

// Counts bytes, so a double-byte character counts as 2, as it does in cursor and maxLongitud.
int32_t EditTexto::Longitud() const { return texto ? int32_t(std::strlen(texto)) : 0; }

bool EditTexto::ModoDoble() const { return fuente && fuente->dobleByte && entradaDoble; }

// Leaves one space with the caret on it, not an empty text. In overwrite mode the first character
// typed takes the place of that space.
void EditTexto::TextoEnBlanco() {
    std::memset(texto, 0, size_t(maxLongitud) + 1);
    if (maxLongitud > 0) texto[0] = ' ';
    cursor = 0;
}

// The result and manejado are independent: Backspace is used but returns RESULTADO_NADA. A
// character event counts as used even when the character is refused.
int32_t EditTexto::OnKey(const EventoInput& e, bool* manejado) {
    bool usado = false;
    int32_t resultado = RESULTADO_NADA;
    if (texto && e.tipo == EVT_TECLA_ABAJO) {
        if (e.a == TECLA_ENTER)
            resultado = RESULTADO_ENTER;
        else if (e.a == TECLA_ESCAPE)
            resultado = RESULTADO_ESCAPE;
        OnTeclaAbajo(e.a, e.modificadores, usado);
    } else if (texto && e.tipo == EVT_CARACTER) {
        usado = true;
        OnCaracter(uint32_t(e.a));
    }
    if (manejado) *manejado = usado;
    return resultado;
}

// Sets manejado for each key it knows, even if nothing changes, such as Left at position 0. The
// clipboard shortcuts need Control as the exact modifier value, so Control+Shift+C is not one.
void EditTexto::OnTeclaAbajo(int32_t codigo, uint32_t modificadores, bool& manejado) {
    // Control+C copies the whole text, Control+V types the clipboard's text.
    if (modificadores == MOD_CONTROL && (codigo == 'C' || codigo == 'V')) {
        manejado = true;
        if (codigo == 'C')
            CopiaTextoPortapapeles(texto);
        else
            Pega();
        return;
    }
    const bool doble = ModoDoble();
    int32_t largo = Longitud();
    switch (codigo) {
        case TECLA_BORRAR:
            if (doble) {
                // The last character goes, both bytes of a double-byte one.
                int32_t i = 0, ultimo = 0;
                // Lead bytes can only be told from trail bytes by walking from the start. For one
                // plain byte and a double-byte pair, i goes 0, 1, 3 and ultimo ends at 1, so two
                // bytes are cleared.
                while (i < largo) {
                    ultimo = i;
                    i += (fuente->EsPrimerByteDoble(uint8_t(texto[i])) && i + 1 < largo) ? 2 : 1;
                }
                if (largo > 0) std::memset(texto + ultimo, 0, size_t(largo - ultimo));
                cursor = Longitud();
            } else {
                // Backspace on the initial text wipes it whole; the caret is then at 0 and nothing
                // more is deleted.
                if (textoInicial) {
                    textoInicial = false;
                    TextoEnBlanco();
                }
                if (cursor > 0) {
                    largo = Longitud();
                    // The count includes the terminator. With "abcd" and the caret at 2, "cd" and
                    // its zero move to 1, giving "acd".
                    std::memmove(texto + cursor - 1, texto + cursor, size_t(largo - cursor + 1));
                    cursor--;
                }
            }
            break;
        case TECLA_ENTER:
        case TECLA_ESCAPE: break;
        case TECLA_FIN:
        case TECLA_INICIO:
        case TECLA_IZQUIERDA:
        case TECLA_DERECHA:
        case TECLA_INSERTAR:
        case TECLA_SUPRIMIR:
            // Double-byte text is edited at its end only.
            if (doble) break;
            // Moving the caret accepts the initial text, which can then be edited instead of
            // replaced.
            textoInicial = false;
            // End stops after the last non-space character: position 2 for "ab" followed by
            // spaces.
            if (codigo == TECLA_FIN) {
                while (largo > 0 && texto[largo - 1] == ' ') largo--;
                cursor = largo;
            } else if (codigo == TECLA_INICIO) {
                cursor = 0;
            } else if (codigo == TECLA_IZQUIERDA) {
                if (cursor > 0) cursor--;
            } else if (codigo == TECLA_DERECHA) {
                if (cursor < maxLongitud && texto[cursor] != '\0') cursor++;
            } else if (codigo == TECLA_INSERTAR) {
                insertar = !insertar;
            } else if (cursor < largo) {
                std::memmove(texto + cursor, texto + cursor + 1, size_t(largo - cursor));
            }
            break;
        default: return;
    }
    manejado = true;
}

// A double quote is refused in both modes. In single-byte mode the font must also give the
// character a non-zero width, so without a font nothing is accepted.
bool EditTexto::Aceptable(uint32_t c) const {
    if (c == '"') return false;
    if (ModoDoble()) return (c > 255 && c <= 0xFFFF) || (c >= 32 && c <= 254);
    return c >= 32 && c <= 255 && fuente && fuente->GetAnchoCaracter(c) != 0;
}

// Measures as if the bytes went at the end, wherever the caret is. The result never exceeds
// INT32_MAX, so kSinLimiteAncho as maxAncho never refuses anything.
uint32_t EditTexto::AnchoCon(const char* bytes, int32_t n) {
    if (!fuente) return 0;
    std::vector<char> candidato(std::strlen(texto) + size_t(n) + 1, '\0');
    std::memcpy(candidato.data(), texto, std::strlen(texto));
    std::memcpy(candidato.data() + std::strlen(texto), bytes, size_t(n));
    int32_t w = fuente->GetAnchoTexto(candidato.data());
    return w < 0 ? 0 : uint32_t(w);
}

void EditTexto::OnCaracter(uint32_t c) {
    if (textoInicial) {
        textoInicial = false;
        TextoEnBlanco();
    }
    if (!Aceptable(c) || cursor >= maxLongitud) return;
    char bytes[2];
    int32_t n = 1;
    // The high byte goes first: 0x8140 is stored as 0x81, 0x40.
    if (c > 255) {
        bytes[0] = char(uint8_t(c >> 8));
        bytes[1] = char(uint8_t(c & 0xFF));
        n = 2;
    } else {
        bytes[0] = char(uint8_t(c));
    }
    const int32_t largo = Longitud();
    if (insertar) {
        // Room is made only while the text and its terminator still fit.
        if (largo + n > maxLongitud) return;
        if (AnchoCon(bytes, n) > maxAncho) return;
        // Shifts the tail with its terminator before writing into the gap.
        std::memmove(texto + cursor + n, texto + cursor, size_t(largo - cursor + 1));
        std::memcpy(texto + cursor, bytes, size_t(n));
        cursor += n;
        return;
    }
    // Overwrite: a double-byte character with one byte left before the limit does not fit.
    if (cursor + n > maxLongitud) return;
    // The width limit is checked only when the text grows at its end; overtyping skips it.
    bool reemplaza = texto[cursor] != '\0';
    if (!reemplaza && AnchoCon(bytes, n) > maxAncho) return;
    std::memcpy(texto + cursor, bytes, size_t(n));
    // The end moved, so a new terminator is needed; the test above keeps this index within the
    // buffer.
    if (cursor + n > largo) texto[cursor + n] = '\0';
    cursor += n;
}

// Feeds OnCaracter one character at a time, so the limits, the insert mode and the replacing of
// the initial text apply as in typing. Line breaks drop out, which joins pasted lines.
void EditTexto::Pega() {
    std::vector<char> buffer(kMaxPegado, '\0');
    PegaTextoPortapapeles(buffer.data(), buffer.size());
    // Only plain characters: the clipboard's other bytes are not in the program's code page.
    for (const char* p = buffer.data(); *p; ++p) {
        uint8_t b = uint8_t(*p);
        if (b >= 32 && b < 127) OnCaracter(b);
    }
}

void EditTexto::Draw(GEAreaDibujo& area) {
    if (!texto || !fuente) return;
    const int32_t yTexto = y + fuente->GetDesplazamientoLinea();
    area.DrawTexto(*fuente, x, yTexto, uint16_t(color), texto, DIBUJO_NORMAL);
    if (entradaDoble) ColocaMetodoEntrada(area);
    // The blink counts Draw calls, not time: the caret changes state on every fourth call.
    if (++parpadeo >= 4) {
        parpadeo = 0;
        cursorVisible = !cursorVisible;
    }
    if (!cursorVisible) return;
    // trabajo receives the text before the caret; its measured right edge is where the underscore
    // goes.
    int32_t n = cursor < 0 ? 0 : cursor > maxLongitud ? maxLongitud : cursor;
    std::memset(trabajo, 0, size_t(maxLongitud) + 1);
    std::memcpy(trabajo, texto, size_t(n));
    GERectangulo r;
    fuente->GetRectTexto(x, yTexto, trabajo, r);
    area.DrawTexto(*fuente, r.x + r.ancho, yTexto, uint16_t(color), "_", DIBUJO_NORMAL);
}

// Works in 64 bits so that the sums cannot overflow before the clamp. With an area 640 wide, x at
// 600 and a limit of 100, the width passed is 40.
void EditTexto::ColocaMetodoEntrada(const GEAreaDibujo& area) const {
    ServiciosVentanas* s = GetServiciosVentanas();
    if (!s) return;
    // The field as drawn: from its left edge to its pixel limit, cut at the area's right edge.
    const int64_t libre = std::max<int64_t>(int64_t(area.ancho) - x, 0);
    const int64_t ancho = std::min<int64_t>(maxAncho, libre);
    s->ColocaIME(int32_t(std::clamp<int64_t>(int64_t(area.x) + x, INT32_MIN, INT32_MAX)),
                 int32_t(std::clamp<int64_t>(int64_t(area.y) + y, INT32_MIN, INT32_MAX)), int32_t(ancho),
                 std::max(fuente->altoLinea, 0));
}

// The font and position given here stay in the field for later Draw calls.
void EditTexto::DrawEn(GEFuente* f, GEAreaDibujo& area, int32_t px, int32_t py) {
    fuente = f;
    x = px;
    y = py;
    Draw(area);
}
