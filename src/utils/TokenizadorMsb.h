// Structured text: the tokenizer and the parse-error record.
#pragma once

#include <cstdint>

enum TipoTokenMsb {
    TOKEN_MSB_ABRE_LISTA = 0,
    TOKEN_MSB_CIERRA_LISTA = 1,
    TOKEN_MSB_ABRE_REGISTRO = 2,
    TOKEN_MSB_CIERRA_REGISTRO = 3,
    TOKEN_MSB_TAG = 4,
    TOKEN_MSB_VALOR = 5,
    TOKEN_MSB_FIN = 6,
    TOKEN_MSB_MACRO = 7,
    TOKEN_MSB_ENDMACRO = 8,
    TOKEN_MSB_COMENTARIO_LINEA = 9,
    TOKEN_MSB_COMENTARIO_BLOQUE = 10,
    TOKEN_MSB_ERROR = 11,
};

// Longest token text kept; longer words are cut without an error.
constexpr int32_t kLongitudTokenMsb = 255;

class TokenizadorMsb {
public:
    // Binds a zero-terminated text (not owned).
    void SetTexto(const char* texto);
    // Kind of the next token, not consumed. The buffer, when given, receives its text cut to
    // tamano - 1 bytes and terminated.
    int PeekToken(char* buffer = nullptr, int32_t tamano = 0) {
        if (!pendiente_) LeeToken();
        if (buffer) CopiaToken(buffer, tamano);
        return tipo_;
    }
    // Same, then consumes it; an error token stays pending.
    int GetToken(char* buffer = nullptr, int32_t tamano = 0);
    // Same as GetToken, giving the token's text in place: valid until the next token is read.
    int GetTokenTexto(const char*& texto, int32_t& longitud) {
        if (!pendiente_) LeeToken();
        texto = vista_;
        longitud = longitudToken_;
        if (tipo_ != TOKEN_MSB_ERROR) pendiente_ = false;
        return tipo_;
    }
    // The byte at the position, advancing past it (never past the end).
    int LeeCaracter();
    int PeekCaracter() const { return static_cast<unsigned char>(texto_[posicion_]); }
    int32_t GetColumna() const;

    int32_t GetPosicion() const { return posicion_; }
    int32_t GetLinea() const { return linea_; }
    const char* GetInicioLinea() const { return inicioLinea_; }
    const char* GetTextoError() const { return error_; }
    const char* GetTexto() const { return texto_; }

private:
    void LeeToken();
    void LeePalabra();
    void LeeCadena();
    void SaltaComentario();
    void CopiaToken(char* buffer, int32_t tamano) const;

    const char* texto_ = "";
    int32_t posicion_ = 0;
    bool pendiente_ = false;
    char token_[kLongitudTokenMsb + 1] = {};
    int32_t longitudToken_ = 0;
    // The token's text: a plain word in place in the text (not terminated), else token_.
    const char* vista_ = token_;
    int tipo_ = TOKEN_MSB_ERROR;
    char error_[256] = {};
    int32_t linea_ = 1;
    const char* inicioLinea_ = texto_;
    int32_t profundidadComentario_ = 0;
};

// What went wrong in a parse; the codes let callers tell the faults apart without the texts.
enum CodigoErrorMsb {
    ERROR_MSB_NINGUNO = 0,
    ERROR_MSB_BUSCABA_VALOR,
    ERROR_MSB_VALOR,
    ERROR_MSB_ABRE_REGISTRO,
    ERROR_MSB_TAG,
    ERROR_MSB_TAG_DUPLICADO,
    ERROR_MSB_ABRE_LISTA,
    ERROR_MSB_CIERRA_LISTA,
    ERROR_MSB_COMILLAS,
    ERROR_MSB_MACRO,
    ERROR_MSB_NOMBRE_MACRO,
    ERROR_MSB_PARAMETRO,
    ERROR_MSB_VALOR_PARAMETRO,
    ERROR_MSB_ENDMACRO,
    ERROR_MSB_CARGA_MACRO,
    ERROR_MSB_EXPANSION,
    ERROR_MSB_MACRO_EXPANDIDA,
    ERROR_MSB_ANIDAMIENTO,
    ERROR_MSB_MACROS_ANIDADAS,
    // Compiled files: the position is a byte offset in the file.
    ERROR_BSMB_CABECERA,
    ERROR_BSMB_CORTO,
    ERROR_BSMB_TIPO,
    ERROR_BSMB_INDICE,
    ERROR_BSMB_POOL,
    ERROR_BSMB_ESTRUCTURA,
    ERROR_BSMB_MEMORIA,
    ERROR_BSMB_SIN_HUECO,
    NUM_ERRORES_MSB
};

// The message of a code, followed by a line feed.
const char* GetMensajeErrorMsb(int codigo);

class ErrorMsb {
public:
    void Clear();
    // Records the code's message at the tokenizer's position.
    void Set(int codigo, const TokenizadorMsb& tokenizador);
    // Records a message of the tokenizer's own (an unterminated quoted word).
    void SetMensaje(int codigo, const char* mensaje, const TokenizadorMsb& tokenizador);
    // Records the code's message at a position saved earlier in another record.
    void Copy(int codigo, const ErrorMsb& otro);
    // A compiled file's fault at a byte offset.
    void SetCompilado(int codigo, uint32_t posicion);

    bool error = false;
    int32_t codigo = ERROR_MSB_NINGUNO;
    char mensaje[256] = {};
    int32_t linea = 0;
    // Byte offset from the start of the line (0-based).
    int32_t columna = 0;
    // Byte offset from the start of the text or file.
    uint32_t posicion = 0;
    char textoLinea[256] = {};
};
