// Parsing and reading the word, record and list nodes.
#include "utils/NodosMsbTexto.h"

#include "utils/ArenaMsb.h"
#include "utils/BufferTexto.h"
#include "utils/ParserMsb.h"
#include "utils/TokenizadorMsb.h"

#include <cstring>
#include <new>
#include <string_view>
#include <unordered_set>
#include <vector>

// Builds word, record and list nodes from tokens and writes them back as text. Each Parse takes
// its own word or brackets from the tokenizer and asks ParserMsb::ParseValor for its children, so
// nesting goes through the parser; it returns 0 on success and 1 on failure. Children gather on
// stacks shared in the arena; once a container closes, its part is copied to an arena array of
// exact size and the stack is cut back. Nodes hold plain pointers into the arena, so they are of
// no use once its memory goes.
int NodoMsbValor::Parse(ParserMsb& parser, TokenizadorMsb& t, ErrorMsb& error, TablaMacros*) {
    Clear();
    ArenaMsb* arena = parser.GetArena();
    const char* palabra = nullptr;
    int32_t n = 0;
    if (t.GetTokenTexto(palabra, n) != TOKEN_MSB_VALOR) {
        error.Set(ERROR_MSB_VALOR, t);
        return 1;
    }
    texto_ = arena ? arena->CopiaTexto(palabra, size_t(n)) : nullptr;
    return texto_ ? 0 : 1;
}

void NodoMsbValor::Clear() { texto_ = nullptr; }

// tamano counts the closing zero: "HOLA" into 4 bytes gives "HOL" and the zero. A node without
// text gives an empty string.
void NodoMsbValor::CopyCadena(char* buffer, int32_t tamano) const {
    if (!buffer || tamano <= 0) return;
    size_t n = texto_ ? std::strlen(texto_) : 0;
    if (n > size_t(tamano - 1)) n = size_t(tamano - 1);
    if (n) std::memcpy(buffer, texto_, n);
    buffer[n] = 0;
}

void NodoMsbValor::CopyNombre(char* buffer) const { CopyCadena(buffer, 32); }

// The old string is released first, so *campo must be initialised before the call. A node without
// text leaves a copy of an empty string.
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
    ArenaMsb* arena = parser.GetArena();
    if (!arena) return 1;
    if (t.GetToken() != TOKEN_MSB_ABRE_REGISTRO) {
        error.Set(ERROR_MSB_ABRE_REGISTRO, t);
        return 1;
    }
    // This record's pairs gather on top of the arena's stack; nested records use the space above.
    std::vector<ParMsb>& pila = arena->pares;
    std::vector<uint32_t>& claves = arena->clavesPares;
    // Entries below base belong to enclosing records still being read. Positions are kept as
    // indexes because nested pushes can move the vector's storage.
    const size_t base = pila.size();
    // pila and claves run in step, so a failure cuts both back to where this record found them.
    auto falla = [&] {
        pila.resize(base);
        claves.resize(base);
        return 1;
    };
    // Duplicate names: a plain scan for small records, a set once a record grows.
    constexpr size_t kUmbralConjunto = 16;
    std::unordered_set<std::string_view> nombres;
    const char* tag = nullptr;
    int32_t largo = 0;
    int tipo = t.GetTokenTexto(tag, largo);
    while (tipo == TOKEN_MSB_TAG) {
        // The name goes to the arena before the value's tokens replace the token text.
        char* nombre = arena->CopiaTexto(tag, size_t(largo));
        if (!nombre) return falla();
        // FNV-1a hash of the name, taken now because tag may point at other text once ParseValor
        // has run.
        uint32_t clave = 2166136261u;
        for (int32_t i = 0; i < largo; i++) clave = (clave ^ uint8_t(tag[i])) * 16777619u;
        NodoMsb* valor = parser.ParseValor(t, error, macros);
        if (!valor || error.error) return falla();
        const size_t propios = pila.size() - base;
        bool duplicado = false;
        if (propios < kUmbralConjunto) {
            for (size_t i = base; i < pila.size(); i++)
                duplicado = duplicado || (claves[i] == clave && std::strcmp(pila[i].nombre, nombre) == 0);
        } else {
            // The set is filled when the 17th pair arrives, with the 16 before it; from then on
            // each accepted name is added below. Its views point at the arena copies, not at the
            // token text.
            if (nombres.empty())
                for (size_t i = base; i < pila.size(); i++) nombres.insert(pila[i].nombre);
            duplicado = nombres.count(nombre) != 0;
        }
        if (duplicado) {
            error.Set(ERROR_MSB_TAG_DUPLICADO, t);
            return falla();
        }
        pila.push_back({nombre, valor});
        claves.push_back(clave);
        if (!nombres.empty()) nombres.insert(nombre);
        tipo = t.GetTokenTexto(tag, largo);
    }
    // Whatever is not a tag ends the loop, so the end of the text or a stray word lands here as an
    // error.
    if (tipo != TOKEN_MSB_CIERRA_REGISTRO) {
        error.Set(ERROR_MSB_TAG, t);
        return falla();
    }
    const size_t n = pila.size() - base;
    if (n > 0) {
        pares_ = static_cast<ParMsb*>(arena->Alloc(n * sizeof(ParMsb)));
        if (!pares_) return falla();
        std::memcpy(static_cast<void*>(pares_), pila.data() + base, n * sizeof(ParMsb));
    }
    numPares_ = int32_t(n);
    pila.resize(base);
    claves.resize(base);
    return 0;
}

void NodoMsbRegistro::Clear() {
    pares_ = nullptr;
    numPares_ = 0;
}

// Case-sensitive search among the direct children; null when the tag is absent.
NodoMsb* NodoMsbRegistro::FindTag(const char* tag) const {
    if (!tag) return nullptr;
    for (int32_t i = 0; i < numPares_; i++)
        if (std::strcmp(pares_[i].nombre, tag) == 0) return pares_[i].hijo;
    return nullptr;
}

// A record whose tag A holds 1 comes out as "[ .A 1 ] "; the first failed append ends the writing
// with 1.
int NodoMsbRegistro::WriteTexto(BufferTexto& salida) const {
    if (salida.AddTexto("[ ") != 0) return 1;
    for (int32_t i = 0; i < numPares_; i++) {
        const ParMsb& p = pares_[i];
        if (salida.AddCaracter('.') || salida.AddTexto(p.nombre) || salida.AddCaracter(' ') ||
            p.hijo->WriteTexto(salida))
            return 1;
    }
    return salida.AddTexto("] ");
}

void NodoMsbRegistro::Vuelca(int32_t profundidad, int32_t) const {
    for (int32_t i = 0; i < numPares_; i++) pares_[i].hijo->Vuelca(profundidad + 1, 0);
}

int NodoMsbLista::Parse(ParserMsb& parser, TokenizadorMsb& t, ErrorMsb& error, TablaMacros* macros) {
    Clear();
    ArenaMsb* arena = parser.GetArena();
    if (!arena) return 1;
    if (t.GetToken() != TOKEN_MSB_ABRE_LISTA) {
        error.Set(ERROR_MSB_ABRE_LISTA, t);
        return 1;
    }
    std::vector<NodoMsb*>& pila = arena->nodos;
    const size_t base = pila.size();
    bool fallo = false;
    for (;;) {
        // Peeking leaves the closing token in place for the GetToken after the loop.
        int tipo = t.PeekToken();
        if (tipo == TOKEN_MSB_FIN || tipo == TOKEN_MSB_CIERRA_LISTA || tipo == TOKEN_MSB_ERROR || error.error) break;
        NodoMsb* valor = parser.ParseValor(t, error, macros);
        if (!valor || error.error) {
            fallo = true;
            break;
        }
        pila.push_back(valor);
    }
    int tipo = t.GetToken();
    // An error already set is kept; a missing bracket is reported only when nothing failed before.
    if (!error.error && !fallo && tipo != TOKEN_MSB_CIERRA_LISTA) error.Set(ERROR_MSB_CIERRA_LISTA, t);
    const size_t n = pila.size() - base;
    if (!error.error && !fallo && n > 0) {
        elementos_ = static_cast<NodoMsb**>(arena->Alloc(n * sizeof(NodoMsb*)));
        if (elementos_)
            std::memcpy(elementos_, pila.data() + base, n * sizeof(NodoMsb*));
        else
            fallo = true;
    }
    // The copy must come before this cut, which runs on success and failure alike so that an
    // enclosing list finds its own entries on top.
    pila.resize(base);
    if (error.error || fallo) {
        Clear();
        return 1;
    }
    numElementos_ = int32_t(n);
    return 0;
}

void NodoMsbLista::Clear() {
    elementos_ = nullptr;
    numElementos_ = 0;
}

NodoMsb* NodoMsbLista::GetElemento(int32_t i) const {
    return i >= 0 && i < numElementos_ ? elementos_[size_t(i)] : nullptr;
}

int NodoMsbLista::WriteTexto(BufferTexto& salida) const {
    if (salida.AddTexto("( ") != 0) return 1;
    for (int32_t i = 0; i < numElementos_; i++)
        if (elementos_[i]->WriteTexto(salida) != 0) return 1;
    return salida.AddTexto(") ");
}

// The 1 tells the children that they sit in a list; records pass 0.
void NodoMsbLista::Vuelca(int32_t profundidad, int32_t) const {
    for (int32_t i = 0; i < numElementos_; i++) elementos_[i]->Vuelca(profundidad + 1, 1);
}
