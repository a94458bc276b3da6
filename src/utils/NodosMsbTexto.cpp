// Parsing and reading the word, record and list nodes.
#include "utils/NodosMsbTexto.h"

#include "utils/BufferTexto.h"
#include "utils/ParserMsb.h"
#include "utils/TokenizadorMsb.h"

#include <cstring>
#include <new>
#include <string_view>
#include <unordered_set>

int NodoMsbValor::Parse(ParserMsb&, TokenizadorMsb& t, ErrorMsb& error, TablaMacros*) {
    Clear();
    char palabra[kLongitudTokenMsb + 1];
    if (t.GetToken(palabra, sizeof palabra) != TOKEN_MSB_VALOR) {
        error.Set(ERROR_MSB_VALOR, t);
        return 1;
    }
    texto_ = DupCadenaMsb(palabra);
    return texto_ ? 0 : 1;
}

void NodoMsbValor::Clear() { FreeCadenaMsb(texto_); }

void NodoMsbValor::CopyCadena(char* buffer, int32_t tamano) const {
    if (!buffer || tamano <= 0) return;
    size_t n = texto_ ? std::strlen(texto_) : 0;
    if (n > size_t(tamano - 1)) n = size_t(tamano - 1);
    if (n) std::memcpy(buffer, texto_, n);
    buffer[n] = 0;
}

void NodoMsbValor::CopyNombre(char* buffer) const { CopyCadena(buffer, 32); }

void NodoMsbValor::DupCadena(char** campo) const {
    if (!campo) return;
    FreeCadenaMsb(*campo);
    *campo = DupCadenaMsb(texto_ ? texto_ : "");
}

int NodoMsbValor::WriteTexto(BufferTexto& salida) const {
    if (salida.AddTexto(texto_) != 0) return 1;
    return salida.AddCaracter(' ');
}

int NodoMsbRegistro::Parse(ParserMsb& parser, TokenizadorMsb& t, ErrorMsb& error, TablaMacros* macros) {
    Clear();
    if (t.GetToken() != TOKEN_MSB_ABRE_REGISTRO) {
        error.Set(ERROR_MSB_ABRE_REGISTRO, t);
        return 1;
    }
    // Duplicate names: a plain scan for small records, a set once a record grows.
    constexpr size_t kUmbralConjunto = 16;
    std::unordered_set<std::string_view> nombres;
    char tag[kLongitudTokenMsb + 1];
    int tipo = t.GetToken(tag, sizeof tag);
    while (tipo == TOKEN_MSB_TAG) {
        NodoMsb* valor = parser.ParseValor(t, error, macros);
        if (!valor || error.error) {
            delete valor;
            Clear();
            return 1;
        }
        bool duplicado = false;
        if (pares_.size() < kUmbralConjunto) {
            for (const ParMsb& p : pares_) duplicado = duplicado || std::strcmp(p.nombre, tag) == 0;
        } else {
            if (nombres.empty())
                for (const ParMsb& p : pares_) nombres.insert(p.nombre);
            duplicado = nombres.count(tag) != 0;
        }
        if (duplicado) {
            error.Set(ERROR_MSB_TAG_DUPLICADO, t);
            delete valor;
            Clear();
            return 1;
        }
        // A name of its own even when empty: the pair owns it.
        size_t n = std::strlen(tag);
        char* nombre = new (std::nothrow) char[n + 1];
        if (!nombre) {
            delete valor;
            Clear();
            return 1;
        }
        std::memcpy(nombre, tag, n + 1);
        pares_.push_back({nombre, valor});
        if (!nombres.empty()) nombres.insert(nombre);
        tipo = t.GetToken(tag, sizeof tag);
    }
    if (tipo != TOKEN_MSB_CIERRA_REGISTRO) {
        error.Set(ERROR_MSB_TAG, t);
        Clear();
        return 1;
    }
    return 0;
}

void NodoMsbRegistro::Clear() {
    for (ParMsb& p : pares_) {
        delete[] p.nombre;
        delete p.hijo;
    }
    pares_.clear();
}

NodoMsb* NodoMsbRegistro::FindTag(const char* tag) const {
    if (!tag) return nullptr;
    for (const ParMsb& p : pares_)
        if (std::strcmp(p.nombre, tag) == 0) return p.hijo;
    return nullptr;
}

int NodoMsbRegistro::WriteTexto(BufferTexto& salida) const {
    if (salida.AddTexto("[ ") != 0) return 1;
    for (const ParMsb& p : pares_) {
        if (salida.AddCaracter('.') || salida.AddTexto(p.nombre) || salida.AddCaracter(' ') ||
            p.hijo->WriteTexto(salida))
            return 1;
    }
    return salida.AddTexto("] ");
}

void NodoMsbRegistro::Vuelca(int32_t profundidad, int32_t) const {
    for (const ParMsb& p : pares_) p.hijo->Vuelca(profundidad + 1, 0);
}

int NodoMsbLista::Parse(ParserMsb& parser, TokenizadorMsb& t, ErrorMsb& error, TablaMacros* macros) {
    Clear();
    if (t.GetToken() != TOKEN_MSB_ABRE_LISTA) {
        error.Set(ERROR_MSB_ABRE_LISTA, t);
        return 1;
    }
    std::vector<NodoMsb*> temporal;
    bool fallo = false;
    for (;;) {
        int tipo = t.PeekToken();
        if (tipo == TOKEN_MSB_FIN || tipo == TOKEN_MSB_CIERRA_LISTA || tipo == TOKEN_MSB_ERROR || error.error) break;
        NodoMsb* valor = parser.ParseValor(t, error, macros);
        if (!valor || error.error) {
            delete valor;
            fallo = true;
            break;
        }
        temporal.push_back(valor);
    }
    int tipo = t.GetToken();
    if (!error.error && !fallo && tipo != TOKEN_MSB_CIERRA_LISTA) error.Set(ERROR_MSB_CIERRA_LISTA, t);
    if (error.error || fallo) {
        for (NodoMsb* n : temporal) delete n;
        return 1;
    }
    temporal.shrink_to_fit();
    elementos_ = std::move(temporal);
    return 0;
}

void NodoMsbLista::Clear() {
    for (NodoMsb* n : elementos_) delete n;
    elementos_.clear();
}

NodoMsb* NodoMsbLista::GetElemento(int32_t i) const {
    return i >= 0 && size_t(i) < elementos_.size() ? elementos_[size_t(i)] : nullptr;
}

int NodoMsbLista::WriteTexto(BufferTexto& salida) const {
    if (salida.AddTexto("( ") != 0) return 1;
    for (const NodoMsb* n : elementos_)
        if (n->WriteTexto(salida) != 0) return 1;
    return salida.AddTexto(") ");
}

void NodoMsbLista::Vuelca(int32_t profundidad, int32_t) const {
    for (const NodoMsb* n : elementos_) n->Vuelca(profundidad + 1, 1);
}
