// Macro calls, macro files and the macro table.
#include "utils/MacrosMsb.h"

#include "utils/DocumentoMsb.h"
#include "utils/Memoria.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/TokenizadorMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

namespace {

// Reads macro calls and macro files and turns them into text. LlamadaMacro::Parse takes a call's
// name and arguments from the tokenizer, while MacroMsb::LoadTexto splits a macro file into
// declared parameters and a body. Expande then copies the body, replacing each mark with the
// call's argument or the parameter's default. TablaMacros loads a macro the first time it is asked
// for and keeps it. The int functions return 0 on success and 1 on failure, and names are compared
// without regard to case.
inline bool EsBlanco(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A name in a header line or a substitution mark: up to a space, TAB, CR, LF, star or the end;
// the first 255 bytes are kept.
std::string LeeNombre(const char*& p) {
    std::string nombre;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '*') {
        // The rest of a longer name is still consumed, so p ends on the delimiter and not in the
        // middle of the name.
        if (nombre.size() < 255) nombre += *p;
        p++;
    }
    return nombre;
}

} // namespace

// False when either text is null, even if both are.
bool IgualesSinMayusculas(const char* a, const char* b) { return a && b && IgualTextoSinCaso(a, b); }

// Load pastes the name into a path below DATA\MACROS, so separators and ".." are refused, as are
// null and empty names.
bool IsNombreMacroValido(const char* nombre) {
    if (!nombre || !nombre[0]) return false;
    if (std::strchr(nombre, '/') || std::strchr(nombre, '\\')) return false;
    return std::strstr(nombre, "..") == nullptr;
}

// Reads one whole call, from the macro token to the closing one. Whatever an earlier call left is
// dropped first, and parseado_ is set only when the closing token was found.
int LlamadaMacro::Parse(ParserMsb& parser, TokenizadorMsb& t, ErrorMsb& error) {
    Free();
    if (t.GetToken() != TOKEN_MSB_MACRO) {
        error.Set(ERROR_MSB_MACRO, t);
        return 1;
    }
    char palabra[kLongitudTokenMsb + 1];
    if (t.GetToken(palabra, sizeof palabra) != TOKEN_MSB_VALOR) {
        error.Set(ERROR_MSB_NOMBRE_MACRO, t);
        return 1;
    }
    nombre_ = palabra;
    bool fallo = false;
    for (;;) {
        int tipo = t.PeekToken();
        // Only peeked at, so an argument's name token is still there for ParseArgumento.
        if (tipo == TOKEN_MSB_ENDMACRO || tipo == TOKEN_MSB_FIN || tipo == TOKEN_MSB_ERROR || fallo) break;
        if (ParseArgumento(parser, t, error) != 0) fallo = true;
    }
    int tipo = t.GetToken();
    if (fallo) return 1;
    if (tipo != TOKEN_MSB_ENDMACRO) {
        error.Set(ERROR_MSB_ENDMACRO, t);
        return 1;
    }
    parseado_ = true;
    return 0;
}

// Reads a name and its value. A '<' in the name marks a value that lists one element per
// difficulty; the name is cut there, so FindArgumento and the macro's parameters see it without
// the mark.
int LlamadaMacro::ParseArgumento(ParserMsb& parser, TokenizadorMsb& t, ErrorMsb& error) {
    char palabra[kLongitudTokenMsb + 1];
    if (t.GetToken(palabra, sizeof palabra) != TOKEN_MSB_VALOR) {
        error.Set(ERROR_MSB_PARAMETRO, t);
        return 1;
    }
    ArgumentoMacro a;
    a.nombre = palabra;
    size_t menor = a.nombre.find('<');
    bool dificultad = menor != std::string::npos;
    if (dificultad) a.nombre.resize(menor);
    if (a.valor.Init() != 0) return 1;
    if (LeeValor(t, a.valor) != 0) {
        error.Set(ERROR_MSB_VALOR_PARAMETRO, t);
        return 1;
    }
    if (dificultad) {
        // Written normal, easy, hard; the difficulty counts easy 0, normal 1, hard 2.
        static const int32_t kElemento[3] = {1, 0, 2};
        int32_t d = ParserMsb::GetDificultad();
        if (d >= 0 && d <= 2) {
            DocumentoMsb* doc = parser.ParseTexto(a.valor.GetTexto(), nullptr);
            NodoMsb* elemento = doc && doc->raiz ? doc->raiz->GetElemento(kElemento[d]) : nullptr;
            // If the text doesn't parse or has no such element, the argument keeps the whole list
            // as its value.
            if (elemento) {
                BufferTexto elegido;
                if (elegido.Init() == 0 && elemento->WriteTexto(elegido) == 0) a.valor = std::move(elegido);
            }
            parser.FreeDocumento(doc);
        }
    }
    argumentos_.push_back(std::move(a));
    return 0;
}

// Copies the value as raw characters instead of tokens. A value that opens with a bracket runs to
// its matching partner, blanks included: "(a (b) c)" goes through depths 1, 2, 1, 0 and is kept
// whole. Only brackets of the opening kind are counted. Any other value ends at the first blank,
// which is left unread.
int LlamadaMacro::LeeValor(TokenizadorMsb& t, BufferTexto& valor) {
    while (EsBlanco(t.PeekCaracter())) t.LeeCaracter();
    int c = t.PeekCaracter();
    if (c == '(' || c == '[') {
        const int abre = c, cierra = c == '(' ? ')' : ']';
        int32_t profundidad = 0;
        for (;;) {
            int x = t.LeeCaracter();
            // The text ended before the bracket was closed.
            if (x == 0) return 1;
            if (valor.AddCaracter(char(x)) != 0) return 1;
            if (x == abre)
                profundidad++;
            else if (x == cierra && --profundidad == 0)
                return 0;
        }
    }
    while ((c = t.PeekCaracter()) != 0 && !EsBlanco(c))
        if (valor.AddCaracter(char(t.LeeCaracter())) != 0) return 1;
    return 0;
}

// With a repeated name the first argument wins.
const ArgumentoMacro* LlamadaMacro::FindArgumento(const char* nombre) const {
    for (const ArgumentoMacro& a : argumentos_)
        if (IgualesSinMayusculas(a.nombre.c_str(), nombre)) return &a;
    return nullptr;
}

void LlamadaMacro::Free() {
    argumentos_.clear();
    nombre_.clear();
    parseado_ = false;
}

void MacroMsb::Free() {
    cuerpo_.clear();
    nombre_.clear();
    parametros_.clear();
    cargado_ = false;
}

int MacroMsb::Load(const char* nombre) {
    Free();
    if (!IsNombreMacroValido(nombre)) return 1;
    std::string ruta = std::string("DATA\\MACROS\\") + nombre + ".MAC";
    char* texto = CargaFicheroEnMemoria(ruta.c_str());
    if (!texto) return 1;
    int r = LoadTexto(nombre, texto);
    // LoadTexto has copied what it needs into the macro's own strings, so the block can go
    // whatever the result.
    FreeMemoria(texto);
    return r;
}

int MacroMsb::LoadTexto(const char* nombre, const char* texto) {
    Free();
    const char* separador = texto ? std::strstr(texto, "---") : nullptr;
    if (!separador) return 1;
    // The body starts right after the three dashes, so the rest of that line, with its line break,
    // belongs to it.
    cuerpo_ = separador + 3;
    // The header: one parameter a line, "kind name default", until a line starting with "---".
    const char* p = texto;
    while (*p) {
        while (*p == ' ' || *p == '*') p++;
        std::string tipo = LeeNombre(p);
        if (tipo.compare(0, 3, "---") == 0) break;
        // A star between the kind and the name adds a space to the default. A starred parameter
        // without a default therefore gets " " and counts as having one, so calls may omit it.
        bool estrella = false;
        while (*p == ' ' || *p == '*') estrella = estrella || *p++ == '*';
        std::string nombreParametro = LeeNombre(p);
        while (*p == ' ' || *p == '*') p++;
        std::string porDefecto;
        while (*p && *p != '\r' && *p != '\n') {
            if (porDefecto.size() < 1023) porDefecto += *p;
            p++;
        }
        if (estrella) porDefecto += ' ';
        // Two steps, so that a CR LF pair counts as one line end. With bare LF the second step
        // swallows an empty line, which would declare nothing anyway.
        if (*p == '\r' || *p == '\n') p++;
        if (*p == '\r' || *p == '\n') p++;
        // Empty lines and lines whose kind starts with '#' declare no parameter.
        if (tipo.empty() || tipo[0] == '#') continue;
        ParametroMacro parametro;
        parametro.nombre = nombreParametro;
        parametro.tieneDefecto = !porDefecto.empty();
        parametro.porDefecto = porDefecto;
        parametros_.push_back(std::move(parametro));
    }
    nombre_ = nombre ? nombre : "";
    cargado_ = true;
    return 0;
}

const ParametroMacro* MacroMsb::FindParametro(const char* nombre) const {
    for (const ParametroMacro& p : parametros_)
        if (IgualesSinMayusculas(p.nombre.c_str(), nombre)) return &p;
    return nullptr;
}

// Appends the expanded body to salida, which is initialised only if it has no capacity yet.
// Inserted values aren't scanned again, so a '$' inside an argument comes out as it is. On failure
// the text added so far stays in salida.
int MacroMsb::Expande(BufferTexto& salida, const LlamadaMacro& llamada) const {
    if (salida.GetCapacidad() == 0 && salida.Init() != 0) return 1;
    const char* p = cuerpo_.c_str();
    bool error = false;
    while (*p && !error) {
        if (p[0] == '$' && p[1] == '$') {
            char c = p[2];
            p += 2;
            // Closes a conditional text being copied.
            if (c == ' ' || c == '\r' || c == '\n' || c == 0) continue;
            // "$$X text$$" keeps its text when the call gives X, and "$$!X text$$" when it
            // doesn't. Only the call's arguments count here, not defaults.
            bool negado = *p == '!';
            if (negado) p++;
            std::string nombre = LeeNombre(p);
            // A name the macro doesn't declare fails the expansion, even when the call passes it.
            if (!FindParametro(nombre.c_str())) error = true;
            bool dado = llamada.FindArgumento(nombre.c_str()) != nullptr;
            if (dado == negado) {
                // Skips to just after the next "$$", or to the end of the body if there is none.
                // Conditional texts therefore can't be nested.
                const char* fin = std::strstr(p, "$$");
                p = fin ? fin + 2 : p + std::strlen(p);
            }
        } else if (p[0] == '$') {
            p++;
            // The name runs up to a blank or a star, so punctuation stuck to it becomes part of
            // it. The delimiter stays in the body and is copied next: "$X*2" gives the value of X
            // followed by "*2".
            std::string nombre = LeeNombre(p);
            const ArgumentoMacro* argumento = llamada.FindArgumento(nombre.c_str());
            const ParametroMacro* parametro = FindParametro(nombre.c_str());
            if (argumento)
                error = salida.AddTexto(argumento->valor.GetTexto()) != 0;
            else if (parametro && parametro->tieneDefecto)
                error = salida.AddTexto(parametro->porDefecto.c_str()) != 0;
            // An undeclared name is an error even if an argument matched, and so is a declared one
            // with neither argument nor default.
            if (!parametro || (!argumento && !parametro->tieneDefecto)) error = true;
        } else {
            error = salida.AddCaracter(*p++) != 0;
        }
    }
    return error ? 1 : 0;
}

// A failed load isn't remembered, so the next request tries the file again. The table keeps
// ownership: the pointer holds until Clear or Free, also while other macros are added, as each is
// a separate heap object.
MacroMsb* TablaMacros::GetMacro(const char* nombre) {
    if (!nombre) return nullptr;
    for (const auto& m : macros_)
        if (IgualesSinMayusculas(m->GetNombre().c_str(), nombre)) return m.get();
    auto macro = std::make_unique<MacroMsb>();
    if (macro->Load(nombre) != 0) return nullptr;
    macros_.push_back(std::move(macro));
    return macros_.back().get();
}

void TablaMacros::Clear() {
    macros_.clear();
    listo_ = true;
}

void TablaMacros::Free() { macros_.clear(); }
