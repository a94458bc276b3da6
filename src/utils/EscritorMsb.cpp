// Structured-text writer.
#include "utils/EscritorMsb.h"

#include <charconv>
#include <cstring>

namespace {
// Growth step, in bytes, of the memory reserved for the text: Init reserves one block and Append
// rounds up to whole blocks, so many short lines cause few reallocations.
constexpr size_t kPasoBloque = 20480;
}

void EscritorMsb::Init() {
    texto_.clear();
    texto_.reserve(kPasoBloque);
    profundidad_ = 0;
}

void EscritorMsb::Free() {
    std::string().swap(texto_);
    profundidad_ = 0;
}

// Reserves before appending, up to the next block boundary above the new length. With 20000 bytes
// stored, 20480 reserved and 600 to add, 20600 / 20480 gives 1, so 40960 bytes are reserved.
void EscritorMsb::Append(const char* datos, size_t n) {
    if (texto_.size() + n >= texto_.capacity())
        texto_.reserve((texto_.size() + n) / kPasoBloque * kPasoBloque + kPasoBloque);
    texto_.append(datos, n);
}

// The indentation comes from the depth at the moment of the call: at depth 1, name "a" and value
// "1" give two spaces, ".a 1" and CR LF.
void EscritorMsb::Linea(const char* nombre, const char* valor) {
    std::string l(size_t(profundidad_) * 2, ' ');
    if (nombre) {
        l += '.';
        l += nombre;
        if (valor) l += ' ';
    }
    if (valor) l += valor;
    l += "\r\n";
    Append(l.data(), l.size());
}

void EscritorMsb::Abre() {
    if (profundidad_ < kProfundidadMax) ++profundidad_;
}

void EscritorMsb::Cierra() {
    if (profundidad_ > 0) --profundidad_;
}

void EscritorMsb::BeginRegistro() {
    Linea(nullptr, "[");
    Abre();
}

void EscritorMsb::BeginTag(const char* nombre, int tipo) {
    Linea(nombre ? nombre : "", nullptr);
    if (tipo == 0)
        BeginRegistro();
    else if (tipo == 1) {
        Linea(nullptr, "(");
        Abre();
    }
}

// The depth drops before the bracket is written, so "]" lines up with the "[" that BeginRegistro
// wrote before going deeper.
void EscritorMsb::EndRegistro() {
    Cierra();
    Linea(nullptr, "]");
}

void EscritorMsb::EndLista() {
    Cierra();
    Linea(nullptr, ")");
}

void EscritorMsb::WriteInt(int32_t valor, const char* nombre) {
    char b[16];
    // to_chars writes no terminator, so one byte is held back for it.
    auto r = std::to_chars(b, b + sizeof b - 1, valor);
    *r.ptr = '\0';
    Linea(nombre, b);
}

void EscritorMsb::WriteFloat(float valor, const char* nombre) {
    // "%f" of the C locale, whatever the process locale is.
    char b[64];
    auto r = std::to_chars(b, b + sizeof b - 1, double(valor), std::chars_format::fixed, 6);
    if (r.ec != std::errc())
        std::strcpy(b, "0.000000");
    else
        *r.ptr = '\0';
    Linea(nombre, b);
}

void EscritorMsb::WriteBool(bool valor, const char* nombre) { Linea(nombre, valor ? "1" : "0"); }

void EscritorMsb::WriteTexto(const char* texto, const char* nombre) { Linea(nombre, texto ? texto : ""); }
