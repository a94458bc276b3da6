// The structured-text compiler and its order "msb".
#include "ConstructorDatos/CompiladorMsb.h"

#include "ConstructorDatos/Ordenes.h"
#include "utils/DocumentoMsb.h"
#include "utils/DocumentoMsbCompilado.h"
#include "utils/GestorFicheros.h"
#include "utils/LectorBytes.h"
#include "utils/NodosMsbTexto.h"
#include "utils/ParserMsb.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

// Element of a difficulty list, written normal, easy, hard, for difficulty easy 0, normal 1, hard 2.
const int32_t kElementoDificultad[3] = {1, 0, 2};

// The '<' alone is not enough: with any other value, or a list of another length, the tag is
// compiled as an ordinary one and keeps the '<' in its name.
bool IsTagDificultad(const ParMsb& par) {
    size_t n = std::strlen(par.nombre);
    return n > 0 && par.nombre[n - 1] == '<' && dynamic_cast<const NodoMsbLista*>(par.hijo) &&
           par.hijo->GetNumElementos() == 3;
}

// Flattens a tree into parallel arrays that refer to each other by index. Emite appends a node and
// returns its index, calling itself for children; Compila then writes the arrays out. For [ .A 5
// ], node 0 is a record pointing at registros_[0] = {1, 0}, tags_[0] holds name offset 0 and node
// 1, and node 1 holds the bits of 5.0f. The arrays are never reset, so an object serves one
// compilation.
class Compilador {
public:
    // The output is replaced only on success. A failure that left no message of its own is
    // reported as an empty document.
    int Compila(const NodoMsb* raiz, std::vector<uint8_t>& salida, std::string* error) {
        if (!raiz || Emite(raiz) == kFallo) {
            if (error) *error = error_.empty() ? "empty document" : error_;
            return 1;
        }
        // The order of the writes is the file format: each table is preceded by its count, except
        // the two character pools, whose sizes stand together before their bytes.
        EscritorBytes w;
        w.EscribeBytes("BSMB", 4);
        w.EscribeUint32(uint32_t(nodos_.size()));
        for (auto [tipo, valor] : nodos_) {
            w.EscribeUint32(tipo);
            w.EscribeUint32(valor);
        }
        EscribeTramos(w, registros_);
        w.EscribeUint32(uint32_t(tags_.size()));
        for (const EntradaTagMsb& e : tags_) {
            w.EscribeUint32(e.nombre);
            w.EscribeUint32(e.nodo);
        }
        EscribeTramos(w, listas_);
        w.EscribeUint32(uint32_t(elementos_.size()));
        for (uint32_t e : elementos_) w.EscribeUint32(e);
        w.EscribeUint32(uint32_t(nombres_.size()));
        w.EscribeUint32(uint32_t(valores_.size()));
        w.EscribeBytes(nombres_.data(), nombres_.size());
        w.EscribeBytes(valores_.data(), valores_.size());
        salida = std::move(w.Datos());
        return 0;
    }

private:
    // Returned in place of a node index, so it must be tested before a result is stored as one.
    static constexpr uint32_t kFallo = UINT32_MAX;

    static void EscribeTramos(EscritorBytes& w, const std::vector<TramoBsmb>& tramos) {
        w.EscribeUint32(uint32_t(tramos.size()));
        for (const TramoBsmb& t : tramos) {
            w.EscribeUint32(t.cuenta);
            w.EscribeUint32(t.primero);
        }
    }

    // Stores each distinct string once, ended by a zero, and returns its byte offset in the pool.
    // After "VIDA" at offset 0, the next new string starts at 5.
    static uint32_t Texto(std::vector<char>& pool, std::map<std::string, uint32_t>& vistos, const std::string& s) {
        auto it = vistos.find(s);
        if (it != vistos.end()) return it->second;
        uint32_t d = uint32_t(pool.size());
        pool.insert(pool.end(), s.begin(), s.end());
        pool.push_back(0);
        vistos.emplace(s, d);
        return d;
    }

    // Serves plain lists and difficulty values. With orden, element k is taken from position
    // orden[k] of the source; without it, the source order stands.
    uint32_t Lista(const NodoMsb* lista, uint32_t tipo, const int32_t* orden) {
        uint32_t i = uint32_t(nodos_.size());
        nodos_.push_back({tipo, uint32_t(listas_.size())});
        uint32_t n = uint32_t(lista->GetNumElementos());
        size_t base = elementos_.size();
        listas_.push_back({n, uint32_t(base)});
        // The whole block is reserved before the children are emitted, since nested lists append
        // to the same array and would otherwise split it.
        elementos_.resize(base + n);
        for (uint32_t k = 0; k < n; k++) {
            // The index is kept in a local first: the recursive call may reallocate elementos_, so
            // no reference into it may be held across the call.
            uint32_t e = Emite(lista->GetElemento(orden ? orden[k] : int32_t(k)));
            if (e == kFallo) return kFallo;
            elementos_[base + k] = e;
        }
        return i;
    }

    // A parent's node is appended before its children, so the root gets index 0. A null node fails
    // the whole compilation.
    uint32_t Emite(const NodoMsb* nodo) {
        if (!nodo) return kFallo;
        if (auto* r = dynamic_cast<const NodoMsbRegistro*>(nodo)) {
            uint32_t i = uint32_t(nodos_.size());
            nodos_.push_back({NODO_BSMB_REGISTRO, uint32_t(registros_.size())});
            uint32_t n = uint32_t(r->GetNumPares());
            size_t base = tags_.size();
            registros_.push_back({n, uint32_t(base)});
            // Reserved ahead for the same reason as list elements: a record's tags must lie in one
            // run, while nested records add their own after it.
            tags_.resize(base + n);
            std::set<std::string> nombres;
            for (uint32_t k = 0; k < n; k++) {
                const ParMsb& par = r->GetPar(int32_t(k));
                bool dificultad = IsTagDificultad(par);
                std::string nombre = par.nombre;
                if (dificultad) nombre.pop_back();
                // Checked after the '<' is removed, so .VIDA and a per-difficulty .VIDA< in one
                // record clash.
                if (!nombres.insert(nombre).second) {
                    error_ = "tag '" + nombre + "' given twice";
                    return kFallo;
                }
                static const int32_t kOrden[3] = {kElementoDificultad[0], kElementoDificultad[1],
                                                  kElementoDificultad[2]};
                // Difficulty values are stored as easy, normal, hard. A text list ( 5 3 8 ),
                // written normal first, is emitted as 3, 5, 8.
                uint32_t hijo = dificultad ? Lista(par.hijo, NODO_BSMB_DIFICULTAD, kOrden) : Emite(par.hijo);
                if (hijo == kFallo) return kFallo;
                tags_[base + k] = {Texto(nombres_, nombresVistos_, nombre), hijo};
            }
            return i;
        }
        if (dynamic_cast<const NodoMsbLista*>(nodo)) return Lista(nodo, NODO_BSMB_LISTA, nullptr);
        const char* palabra = nodo->GetCadena();
        if (!palabra) palabra = "";
        // Words that would read differently as a number stay text, so the choice does not alter
        // what the getters answer.
        if (IsNumeroCompilable(palabra)) {
            float f = ConvierteFloatMsb(palabra);
            // The float's bit pattern is copied unchanged into the integer slot; a cast would
            // convert the value instead.
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            nodos_.push_back({NODO_BSMB_NUMERO, bits});
        } else {
            nodos_.push_back({NODO_BSMB_CADENA, Texto(valores_, valoresVistos_, palabra)});
        }
        return uint32_t(nodos_.size() - 1);
    }

    // Type and value; the value is an index into registros_ or listas_, the bits of a float, or an
    // offset in valores_, according to the type.
    std::vector<std::pair<uint32_t, uint32_t>> nodos_;
    std::vector<TramoBsmb> registros_;
    std::vector<EntradaTagMsb> tags_;
    std::vector<TramoBsmb> listas_;
    std::vector<uint32_t> elementos_;
    std::vector<char> nombres_, valores_;
    std::map<std::string, uint32_t> nombresVistos_, valoresVistos_;
    std::string error_;
};

// Returns false whatever it is given, so that a comparison can describe the difference and fail in
// one statement.
bool Difiere(std::string* diferencia, const std::string& donde, const std::string& que) {
    if (diferencia) *diferencia = donde + ": " + que;
    return false;
}

// Walks both trees together and stops at the first difference. The path grows on the way down, so
// a fault in the third element of a tag reads root.LISTAS(2).
bool Compara(const NodoMsb* t, const NodoMsb* c, const std::string& donde, std::string* diferencia) {
    // A difficulty value is replaced by its selected child first, so the rest compares ordinary
    // nodes.
    if (auto* m = dynamic_cast<const NodoMsbCompiladoDificultad*>(c)) c = m->GetSeleccionado();
    if (!c) return Difiere(diferencia, donde, "missing in the compiled document");
    if (auto* r = dynamic_cast<const NodoMsbRegistro*>(t)) {
        auto* cr = dynamic_cast<const NodoMsbCompiladoRegistro*>(c);
        if (!cr) return Difiere(diferencia, donde, "not a record");
        for (int32_t k = 0; k < r->GetNumPares(); k++) {
            const ParMsb& par = r->GetPar(k);
            std::string nombre = par.nombre;
            const NodoMsb* esperado = par.hijo;
            if (IsTagDificultad(par)) {
                nombre.pop_back();
                int32_t d = ParserMsb::GetDificultad();
                // The text side is picked by the same table the compiler used: at difficulty 1,
                // normal, element 0 of the list is expected.
                esperado = d >= 0 && d <= 2 ? par.hijo->GetElemento(kElementoDificultad[d]) : nullptr;
                // Outside the three difficulties the value answers the defaults.
                if (!esperado) continue;
            }
            // A tag absent from the compiled record arrives as null and is reported by the check
            // at the top of the call.
            if (!Compara(esperado, c->FindTag(nombre.c_str()), donde + "." + nombre, diferencia)) return false;
        }
        return true;
    }
    if (dynamic_cast<const NodoMsbLista*>(t)) {
        if (t->GetNumElementos() != c->GetNumElementos()) return Difiere(diferencia, donde, "element count");
        for (int32_t k = 0; k < t->GetNumElementos(); k++)
            if (!Compara(t->GetElemento(k), c->GetElemento(k), donde + "(" + std::to_string(k) + ")", diferencia))
                return false;
        return true;
    }
    float ft = t->GetFloat(), fc = c->GetFloat();
    // NaN is unequal to itself, so two NaN readings are accepted explicitly.
    if (!(ft == fc || (std::isnan(ft) && std::isnan(fc)))) return Difiere(diferencia, donde, "float");
    if (t->GetInt() != c->GetInt()) return Difiere(diferencia, donde, "integer");
    if (c->GetNumElementos() != 0 || c->FindTag("") != nullptr) return Difiere(diferencia, donde, "not a word");
    // A number reads its booleans as the text does; a text keeps its word.
    const char* tc = c->GetCadena();
    const char* tt = t->GetCadena();
    if (tc && tc[0]) {
        if (std::strcmp(tt ? tt : "", tc) != 0) return Difiere(diferencia, donde, "text");
    } else if (t->GetBool() != c->GetBool()) {
        return Difiere(diferencia, donde, "boolean");
    }
    return true;
}

// The arguments start at TEXT, without the program or order name. Returns 2 for wrong usage and 1
// for a failed read, compilation or write.
int OrdenMsb(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: kstv2datos msb TEXT OUT [DATADIR]\n");
        return 2;
    }
    std::ifstream f(argv[0], std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "kstv2datos: cannot read %s\n", argv[0]);
        return 1;
    }
    std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Macros are expanded from DATADIR\DATA\MACROS\ (the current folder by default).
    GestorFicheros gestor;
    std::string dir = argc == 3 ? std::string(argv[2]) + "/" : std::string();
    GestorFicheros* anterior = g_GestorFicheros;
    // The global is lent this local manager only while the text is compiled.
    if (gestor.SetDirectorio(dir.c_str()) == 0) g_GestorFicheros = &gestor;
    std::vector<uint8_t> salida;
    std::string error;
    int r = CompilaTextoMsb(texto.c_str(), salida, &error);
    // Restored before any return below, because the global would otherwise point at a manager
    // destroyed on leaving.
    g_GestorFicheros = anterior;
    if (r != 0) {
        std::fprintf(stderr, "kstv2datos: %s: %s\n", argv[0], error.c_str());
        return 1;
    }
    if (!EscribeFicheroDatos(argv[1], salida.data(), salida.size())) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

// Initializing this constant is what registers the order; nothing else here refers to it.
const bool g_registrada =
    RegistraOrdenDatos({"msb", "TEXT OUT [DATADIR]: compiles structured text into BSMB", OrdenMsb});

} // namespace

// Accepts an optional minus, digits, and optionally a point with digits after it; "+5", ".5", "5."
// and "1e3" stay words.
bool IsNumeroCompilable(const char* p) {
    if (!p) return false;
    const char* s = p;
    if (*s == '-') s++;
    if (*s < '0' || *s > '9') return false;
    while (*s >= '0' && *s <= '9') s++;
    if (*s == '.') {
        s++;
        if (*s < '0' || *s > '9') return false;
        while (*s >= '0' && *s <= '9') s++;
    }
    if (*s) return false;
    float f = ConvierteFloatMsb(p);
    int32_t i = ConvierteIntMsb(p);
    // Float, integer and truth readings must agree. A word read as 0.5 and as integer 0 fails,
    // being nonzero in one only; 16777217 fails where the integer is read exactly, as a float
    // rounds it to 16777216.
    return std::isfinite(f) && TruncaFloatMsb(f) == i && (f != 0.0f) == (i != 0);
}

int CompilaArbolMsb(const NodoMsb* raiz, std::vector<uint8_t>& salida, std::string* error) {
    Compilador c;
    return c.Compila(raiz, salida, error);
}

int CompilaTextoMsb(const char* texto, std::vector<uint8_t>& salida, std::string* error) {
    ParserMsb local;
    // The program's parser is used when there is one; the local one serves otherwise and is
    // initialized on first use.
    ParserMsb* parser = g_ParserMsb ? g_ParserMsb : &local;
    if (!parser->IsListo()) parser->Init();
    DocumentoMsb* doc = parser->ParseTexto(texto, nullptr);
    if (!doc) {
        const ErrorMsb& e = parser->GetUltimoError();
        if (error)
            *error = "line " + std::to_string(e.linea) + ", column " + std::to_string(e.columna) + ": " + e.mensaje;
        if (error && !error->empty() && error->back() == '\n') error->pop_back();
        return 1;
    }
    int r = CompilaArbolMsb(doc->raiz, salida, error);
    // The tree belongs to the document, so it is freed only after compiling, and by the parser
    // that made it.
    parser->FreeDocumento(doc);
    return r;
}

// Only a missing text tree is handled here; a missing compiled tree is reported by Compara.
bool MismoArbolMsb(const NodoMsb* texto, const NodoMsb* compilado, std::string* diferencia) {
    if (!texto) return Difiere(diferencia, "root", "no text tree");
    return Compara(texto, compilado, "root", diferencia);
}
