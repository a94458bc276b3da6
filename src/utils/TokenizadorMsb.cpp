// The structured-text tokenizer and parse-error record.
#include "utils/TokenizadorMsb.h"

#include "utils/MarcaUtf8.h"

#include <cstdio>
#include <cstring>

namespace {

const char kErrorComillas[] = "Encontre \\n,\\r, o el final y no encontre las comillas finales\n";

// The error code is the index into this table, so the texts must stay in the order of the code
// values.
const char* const kMensajes[NUM_ERRORES_MSB] = {
    "",
    "Buscaba [ ,( o Valor y no lo encontre\n",
    "No he encontrado un valor'\n",
    "No he encontrado '['\n",
    "Esperaba un tag o ']' y no le he encontrado\n",
    "Tag duplicado\n",
    "No he encontrado '('\n",
    "No he encontrado ')'\n",
    kErrorComillas,
    "No he encontrado 'MACRO'\n",
    "No he encontrado el nombre de fichero del la macro\n",
    "Buscaba un nombre de parametro y no lo encontre\n",
    "El parametro de la macro no tiene valor o se produjo un error al leerlo\n",
    "No he encontrado 'ENDMACRO'\n",
    "Error al cargar macro\n",
    "Error expansion macro\n",
    "Error al parsear la macro ya expandida\n",
    "Anidamiento excesivo\n",
    "Demasiadas macros anidadas\n",
    "Fichero compilado: cabecera incorrecta\n",
    "Fichero compilado: tabla mas larga que el fichero\n",
    "Fichero compilado: tipo de nodo desconocido\n",
    "Fichero compilado: indice o desplazamiento fuera de su tabla\n",
    "Fichero compilado: texto sin terminar\n",
    "Fichero compilado: nodos ciclicos o demasiado anidados\n",
    "Fichero compilado: sin memoria\n",
    "Fichero compilado: no queda hueco para otro documento\n",
};

constexpr bool EsBlanco(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr bool TerminaPalabra(int c) {
    // The 0 stops a word at the end of the text. '.' and '/' do not end one, so 1.5 is a single
    // value and a comment mark glued to a word belongs to that word.
    return c == 0 || EsBlanco(c) || c == '"' || c == '#' || c == '(' || c == ')' || c == '[' || c == ']';
}

// TerminaPalabra for every byte, looked up in one step.
struct TablaTermina {
    bool termina[256] = {};
    constexpr TablaTermina() {
        for (int c = 0; c < 256; c++) termina[c] = TerminaPalabra(c);
    }
};
constexpr TablaTermina kTermina;

// The size must be at least 1: one byte is kept for the terminator, and tamano - 1 would wrap
// round at 0.
void CopiaCortado(char* destino, size_t tamano, const char* origen) {
    size_t n = std::strlen(origen);
    if (n > tamano - 1) n = tamano - 1;
    std::memcpy(destino, origen, n);
    destino[n] = 0;
}

} // namespace

const char* GetMensajeErrorMsb(int codigo) { return codigo >= 0 && codigo < NUM_ERRORES_MSB ? kMensajes[codigo] : ""; }

// Only the pointer is kept, and word tokens point into the same text, so the caller must keep it
// alive and unchanged while tokens are being read.
void TokenizadorMsb::SetTexto(const char* texto) {
    texto_ = texto ? texto : "";
    // A byte-order mark is skipped; positions still count from the text's first byte.
    posicion_ = int32_t(LargoMarcaUtf8(texto_));
    linea_ = 1;
    inicioLinea_ = texto_ + posicion_;
    pendiente_ = false;
    token_[0] = 0;
    longitudToken_ = 0;
    vista_ = token_;
    tipo_ = TOKEN_MSB_ERROR;
    profundidadComentario_ = 0;
    error_[0] = 0;
}

int TokenizadorMsb::LeeCaracter() {
    int c = static_cast<unsigned char>(texto_[posicion_]);
    // The terminator is not consumed, so calling again at the end of the text cannot move the
    // position past it.
    if (c == 0) return 0;
    posicion_++;
    if (c == '\n') {
        linea_++;
        inicioLinea_ = texto_ + posicion_;
    }
    return c;
}

int32_t TokenizadorMsb::GetColumna() const {
    const char* pos = texto_ + posicion_;
    // The column is the number of bytes consumed on the current line: 0 at its start, 3 after
    // three characters.
    return inicioLinea_ < pos ? int32_t(pos - inicioLinea_) : 0;
}

void TokenizadorMsb::CopiaToken(char* buffer, int32_t tamano) const {
    if (!buffer || tamano <= 0) return;
    // The length decides how much is copied, because vista_ may point into the source text, where
    // no terminator follows the word. A buffer of 4 takes at most 3 characters.
    int32_t n = longitudToken_ < tamano - 1 ? longitudToken_ : tamano - 1;
    std::memcpy(buffer, vista_, size_t(n));
    buffer[n] = 0;
}

// Takes the token that PeekToken reports by clearing pendiente_. An error token is not taken: its
// text and type stay as they are. After a successful call vista_ is empty again, so a caller that
// wants the text must pass a buffer.
int TokenizadorMsb::GetToken(char* buffer, int32_t tamano) {
    int tipo = PeekToken(buffer, tamano);
    if (tipo != TOKEN_MSB_ERROR) {
        token_[0] = 0;
        longitudToken_ = 0;
        vista_ = token_;
        pendiente_ = false;
    }
    return tipo;
}

// Skips blanks and comments, then lets the first remaining character choose the token's type and
// the reader for its text. The result stays in tipo_, vista_ and longitudToken_, with pendiente_
// set, until GetToken takes it.
void TokenizadorMsb::LeeToken() {
    token_[0] = 0;
    longitudToken_ = 0;
    vista_ = token_;
    // Repeats because blanks or another comment may follow a comment. A '#' comment stops before
    // its line end, which the blank loop then consumes and counts.
    for (;;) {
        // Blanks, counting lines.
        for (int b = PeekCaracter(); EsBlanco(b); b = PeekCaracter()) {
            posicion_++;
            if (b == '\n') {
                linea_++;
                inicioLinea_ = texto_ + posicion_;
            }
        }
        int c = PeekCaracter();
        if (c == '#') {
            while (PeekCaracter() != 0 && PeekCaracter() != '\r' && PeekCaracter() != '\n') LeeCaracter();
            continue;
        }
        // Looking one byte ahead stays inside the text, since c is not the terminator here. A '/'
        // without '*' starts an ordinary word.
        if (c == '/' && texto_[posicion_ + 1] == '*') {
            SaltaComentario();
            continue;
        }
        break;
    }
    int c = PeekCaracter();
    switch (c) {
        // Nothing is consumed, so reading again at the end gives the same token.
        case 0: tipo_ = TOKEN_MSB_FIN; break;
        case '"': LeeCadena(); break;
        case '(':
            LeeCaracter();
            tipo_ = TOKEN_MSB_ABRE_LISTA;
            break;
        case ')':
            LeeCaracter();
            tipo_ = TOKEN_MSB_CIERRA_LISTA;
            break;
        case '[':
            LeeCaracter();
            tipo_ = TOKEN_MSB_ABRE_REGISTRO;
            break;
        case ']':
            LeeCaracter();
            tipo_ = TOKEN_MSB_CIERRA_REGISTRO;
            break;
        // The dot is consumed first and is not part of the text: ".Nombre" gives the tag "Nombre",
        // and a dot followed by a blank gives an empty tag.
        case '.':
            LeeCaracter();
            LeePalabra();
            tipo_ = TOKEN_MSB_TAG;
            break;
        default:
            LeePalabra();
            tipo_ = TOKEN_MSB_VALOR;
            // Only the whole word in capitals counts. A quoted "MACRO" goes through LeeCadena and
            // stays a plain value.
            if (longitudToken_ == 5 && std::memcmp(vista_, "MACRO", 5) == 0)
                tipo_ = TOKEN_MSB_MACRO;
            else if (longitudToken_ == 8 && std::memcmp(vista_, "ENDMACRO", 8) == 0)
                tipo_ = TOKEN_MSB_ENDMACRO;
            break;
    }
    pendiente_ = true;
}

void TokenizadorMsb::LeePalabra() {
    // A word holds no line feed: the position moves without counting lines.
    const char* inicio = texto_ + posicion_;
    const char* p = inicio;
    while (!kTermina.termina[static_cast<unsigned char>(*p)]) p++;
    const int32_t largo = int32_t(p - inicio);
    // Kept in place: the text is copied only where a caller asks for it.
    vista_ = inicio;
    longitudToken_ = largo < kLongitudTokenMsb ? largo : kLongitudTokenMsb;
    // Moves by the full length even when the token was cut to kLongitudTokenMsb, so the rest of a
    // long word is not read as another token.
    posicion_ += largo;
}

void TokenizadorMsb::LeeCadena() {
    LeeCaracter();
    int32_t n = 0;
    for (;;) {
        int c = PeekCaracter();
        // The line end is left unread, so the line and column still point at the unclosed string
        // when the error is recorded. The part read so far remains as the token's text.
        if (c == 0 || c == '\r' || c == '\n') {
            token_[n] = 0;
            longitudToken_ = n;
            CopiaCortado(error_, sizeof error_, kErrorComillas);
            tipo_ = TOKEN_MSB_ERROR;
            return;
        }
        LeeCaracter();
        if (c == '"') break;
        // Characters past the limit are dropped, but the scan goes on to the closing quote. There
        // are no escapes: a backslash is stored like any other character. token_ needs one byte
        // beyond the limit for the terminator.
        if (n < kLongitudTokenMsb) token_[n++] = char(c);
    }
    token_[n] = 0;
    longitudToken_ = n;
    tipo_ = TOKEN_MSB_VALOR;
}

void TokenizadorMsb::SaltaComentario() {
    LeeCaracter();
    LeeCaracter();
    profundidadComentario_ = 1;
    for (;;) {
        int c = PeekCaracter();
        if (c == 0) break;
        char siguiente = texto_[posicion_ + 1];
        if (c == '*' && siguiente == '/') {
            LeeCaracter();
            LeeCaracter();
            if (--profundidadComentario_ == 0) break;
        } else if (c == '/' && siguiente == '*') {
            LeeCaracter();
            LeeCaracter();
            profundidadComentario_++;
        } else {
            LeeCaracter();
        }
    }
}

void ErrorMsb::Clear() {
    error = false;
    codigo = ERROR_MSB_NINGUNO;
    mensaje[0] = 0;
    linea = columna = 0;
    posicion = 0;
    textoLinea[0] = 0;
}

void ErrorMsb::SetMensaje(int codigoError, const char* texto, const TokenizadorMsb& t) {
    error = true;
    codigo = codigoError;
    CopiaCortado(mensaje, sizeof mensaje, texto ? texto : "");
    linea = t.GetLinea();
    columna = t.GetColumna();
    posicion = uint32_t(t.GetPosicion());
    CopiaCortado(textoLinea, sizeof textoLinea, t.GetInicioLinea());
}

void ErrorMsb::Set(int codigoError, const TokenizadorMsb& t) {
    SetMensaje(codigoError, GetMensajeErrorMsb(codigoError), t);
}

// Reports a new code and message at the place where another error happened, for instance when an
// outer step fails because of an inner one.
void ErrorMsb::Copy(int codigoError, const ErrorMsb& otro) {
    linea = otro.linea;
    columna = otro.columna;
    posicion = otro.posicion;
    // Copying an error onto itself is allowed, but memcpy must not be given overlapping blocks.
    if (&otro != this) std::memcpy(textoLinea, otro.textoLinea, sizeof textoLinea);
    error = true;
    codigo = codigoError;
    CopiaCortado(mensaje, sizeof mensaje, GetMensajeErrorMsb(codigoError));
}

// A compiled file has no lines, so Clear leaves linea at 0 and textoLinea empty, and the place is
// given by pos alone.
void ErrorMsb::SetCompilado(int codigoError, uint32_t pos) {
    Clear();
    error = true;
    codigo = codigoError;
    CopiaCortado(mensaje, sizeof mensaje, GetMensajeErrorMsb(codigoError));
    posicion = pos;
    // The column repeats the position, capped to fit a signed field: 3000000000 becomes
    // 2147483647.
    columna = int32_t(pos > INT32_MAX ? INT32_MAX : pos);
}
