// Structured text: the node interface every reader walks, its named getters with defaults, and
// the shared empty text.
#pragma once

#include <cstdint>

class BufferTexto;
class ErrorMsb;
class ParserMsb;
class TablaMacros;
class TokenizadorMsb;

// One always-empty text stored for empty results, so that an empty field needs no allocation.
extern char g_CadenaVaciaMsb[1];
// A heap copy (AllocMemoria) of a text, or the shared empty text for an empty one; null for null.
char* DupCadenaMsb(const char* texto);
// Frees a text field unless it is null or the shared empty text, and nulls it.
void FreeCadenaMsb(char*& campo);

class NodoMsb {
public:
    virtual ~NodoMsb() = default;

    // Clears the node (compiled nodes also keep the value as their data word).
    virtual int Reset(uint32_t valor);
    // Parses the node at the tokenizer's position; 0 on success.
    virtual int Parse(ParserMsb& parser, TokenizadorMsb& tokenizador, ErrorMsb& error, TablaMacros* macros);
    virtual void Clear() {}
    virtual NodoMsb* FindTag(const char*) const { return nullptr; }
    virtual NodoMsb* GetElemento(int32_t) const { return nullptr; }
    virtual int32_t GetNumElementos() const { return 0; }
    virtual float GetFloat() const { return 0.0f; }
    virtual int32_t GetInt() const { return 0; }
    // The node's own text (not a copy), or null.
    virtual const char* GetCadena() const { return nullptr; }
    // Copies the text, at most tamano - 1 bytes, terminated.
    virtual void CopyCadena(char* buffer, int32_t tamano) const;
    // Copies the text as a name into a buffer of 32 bytes.
    virtual void CopyNombre(char*) const {}
    // Replaces a heap-text field with a copy of the text.
    virtual void DupCadena(char**) const {}
    virtual bool GetBool() const { return false; }
    // Appends the node as one-line text, every token followed by a blank. 0 on success.
    virtual int WriteTexto(BufferTexto&) const { return 0; }
    // Diagnostic walk.
    virtual void Vuelca(int32_t profundidad, int32_t enLista) const = 0;

    // Named getters: the child under the tag, or exactly the default when it is absent. "defecto"
    // out-parameters (may be null) receive 1 when the default was used.
    float GetFloatTag(const char* tag, float porDefecto) const;
    int32_t GetIntTag(const char* tag, int32_t porDefecto) const;
    bool GetBoolTag(const char* tag, bool porDefecto) const;
    void GetCadenaTag(const char* tag, char* buffer, int32_t tamano, const char* porDefecto) const;
    void GetNombreTag(const char* tag, char* buffer, const char* porDefecto) const;
    void DupCadenaTag(const char* tag, char** campo, const char* porDefecto) const;
    void GetVector3Tag(const char* tag, float& x, float& y, float& z, float dx, float dy, float dz) const;
    void GetPuntoTag(const char* tag, float& x, float& y, float dx, float dy) const;
    void GetParIntTag(const char* tag, int32_t& a, int32_t& b, int32_t da, int32_t db) const;
    void GetParIntTagEx(const char* tag, int32_t& a, int32_t& b, int32_t* defecto, int32_t da, int32_t db) const;
    float GetFloatTagEx(const char* tag, int32_t* defecto, float porDefecto) const;
    int32_t GetIntTagEx(const char* tag, int32_t* defecto, int32_t porDefecto) const;
    bool GetBoolTagEx(const char* tag, int32_t* defecto, bool porDefecto) const;
    void GetCadenaTagEx(const char* tag, char* buffer, int32_t tamano, int32_t* defecto, const char* porDefecto) const;

    // This node as a list of exactly 2 or 3 numbers, else zeros.
    void GetPunto(float& x, float& y) const;
    void GetParInt(int32_t& a, int32_t& b) const;
    void GetVector3(float& x, float& y, float& z) const;
    // This node's text cut to 31 bytes (a record or list gives an empty text).
    void GetNombre(char* buffer) const;
    void DupNombre(char** campo) const;
    // Degrees to a binary angle: x 2^31/180, truncated toward zero, wrapping modulo 2^32.
    void GetAngulo(uint32_t& angulo) const;
};

// Conversions of a word as the run-time library does them (decimal, stopping at the first other
// byte), kept within the 32-bit range.
float ConvierteFloatMsb(const char* texto);
int32_t ConvierteIntMsb(const char* texto);
// A float to a 32-bit integer truncated toward zero, saturating; NaN gives 0.
int32_t TruncaFloatMsb(float f);
