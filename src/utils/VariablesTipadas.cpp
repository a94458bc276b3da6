// Typed variables.
#include "utils/VariablesTipadas.h"

#include "Plataforma/CajaMensaje.h"
#include "utils/EscrituraSegura.h"
#include "utils/GestorFicheros.h"
#include "utils/Memoria.h"
#include "utils/TextoSinCaso.h"
#include "utils/MarcaUtf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Keeps one global table of typed variables, filled from a text file and written back in aligned
// columns. Load reads the whole file and LoadTexto splits it into lines, which LeeLinea turns into
// records with the help of Palabras and the number readers. Texto does the reverse through
// Columna, and Save writes its result to the path Load kept. The getters look names up in the
// global table by name and type, so LoadVariables has to run before they give real values.
VariablesTipadas* g_Variables = nullptr;

const char kLineaGuiones[] =
    "#---------------------------------------------------------------------------------------------";

bool Blanco(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The next blank-separated word of a line.
class Palabras {
public:
    // Keeps only the pointer, so the line must outlive the object.
    explicit Palabras(const char* p) : p_(p) {}
    bool Siguiente(std::string& palabra) {
        while (Blanco(*p_)) ++p_;
        const char* inicio = p_;
        while (*p_ && !Blanco(*p_)) ++p_;
        palabra.assign(inicio, size_t(p_ - inicio));
        // An empty word means the line has ended, which is how LeeLinea notices a missing field.
        return !palabra.empty();
    }
    // What follows the current position, leading blanks skipped.
    const char* Resto() const {
        const char* r = p_;
        while (Blanco(*r)) ++r;
        return r;
    }

private:
    const char* p_;
};

// "%d": an optional sign and the digits at the start of the word, kept within the 32-bit range.
bool LeeInt(const std::string& w, int32_t& v) {
    const char* p = w.c_str();
    bool negativo = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return false;
    int64_t n = 0;
    // Stopping at 2^32 keeps long digit runs from overflowing, yet stays outside the 32-bit range
    // so the clamp still sees the excess: 99999999999 ends as 2147483647.
    for (; *p >= '0' && *p <= '9'; ++p) n = std::min<int64_t>(n * 10 + (*p - '0'), int64_t(1) << 32);
    if (negativo) n = -n;
    v = int32_t(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    return true;
}

// "%f" in the C locale: the number at the start of the word; not a number is refused.
bool LeeFloat(const std::string& w, float& v) {
    const char* p = w.c_str();
    // from_chars takes no leading plus, so it is skipped here; "+-5" keeps its plus and is
    // refused.
    if (*p == '+' && p[1] != '-') ++p;
    float f = 0.0f;
    auto r = std::from_chars(p, w.c_str() + w.size(), f, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // A number too large for a float is held at the limit with its sign: -1e50 becomes the
        // lowest finite float.
        f = *p == '-' ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    } else if (r.ec != std::errc() || std::isnan(f)) {
        return false;
    }
    v = f;
    return true;
}

// One line of the file; false when it is no variable or lacks a field.
bool LeeLinea(const char* linea, VariableTipada& v) {
    if (EmpiezaTextoSinCaso(linea, "INT"))
        v.tipo = VAR_INT;
    else if (EmpiezaTextoSinCaso(linea, "FLOAT"))
        v.tipo = VAR_FLOAT;
    else if (EmpiezaTextoSinCaso(linea, "BOOL"))
        v.tipo = VAR_BOOL;
    else if (EmpiezaTextoSinCaso(linea, "CADENA"))
        v.tipo = VAR_CADENA;
    else
        return false;
    // Reading starts again from the beginning of the line, so the first word taken is the type
    // keyword and the second the name.
    Palabras p(linea);
    std::string clave, a, b, c;
    if (!p.Siguiente(clave) || !p.Siguiente(v.nombre)) return false;
    switch (v.tipo) {
        case VAR_INT:
            if (!p.Siguiente(a) || !p.Siguiente(b) || !p.Siguiente(c)) return false;
            if (!LeeInt(a, v.valorInt) || !LeeInt(b, v.minInt) || !LeeInt(c, v.maxInt)) return false;
            // A value of 12 with range 0 to 10 loads as 10. An inverted range leaves the value as
            // read, since std::clamp requires min not above max.
            if (v.minInt <= v.maxInt) v.valorInt = std::clamp(v.valorInt, v.minInt, v.maxInt);
            return true;
        case VAR_FLOAT:
            if (!p.Siguiente(a) || !p.Siguiente(b) || !p.Siguiente(c)) return false;
            if (!LeeFloat(a, v.valorFloat) || !LeeFloat(b, v.minFloat) || !LeeFloat(c, v.maxFloat)) return false;
            if (v.minFloat <= v.maxFloat) v.valorFloat = std::clamp(v.valorFloat, v.minFloat, v.maxFloat);
            return true;
        case VAR_BOOL:
            if (!p.Siguiente(a)) return false;
            // Any word other than TRUE reads as false and the line is still accepted.
            v.valorBool = IgualTextoSinCaso(a.c_str(), "TRUE");
            return true;
        // The text runs to the end of the line, inner and trailing blanks included, and may be
        // empty.
        default: v.cadena = p.Resto(); return true;
    }
}

// A field of at least "ancho" columns, left or right aligned; a field that fills its width is
// followed by a blank, so that the next one stays a separate word.
void Columna(std::string& s, const std::string& texto, size_t ancho, bool izquierda, bool separa) {
    // Text wider than the column is never cut, it only pushes the rest of the line to the right.
    size_t relleno = texto.size() < ancho ? ancho - texto.size() : 0;
    if (!izquierda) s.append(relleno, ' ');
    s += texto;
    if (izquierda) s.append(relleno, ' ');
    if (separa && relleno == 0) s += ' ';
}

std::string TextoInt(int32_t v) {
    // The longest value, -2147483648, takes 11 characters.
    char b[16];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

// "%.2f" in the C locale.
std::string TextoFloat(float v) {
    // Even the largest float fits: 39 digits, a sign and two decimals.
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, double(v), std::chars_format::fixed, 2);
    return r.ec == std::errc() ? std::string(b, r.ptr) : std::string("0.00");
}

// The format must hold exactly one %s, for the path.
void Aviso(const char* formato, const std::string& ruta) {
    char texto[600];
    std::snprintf(texto, sizeof texto, formato, ruta.c_str());
    PlataformaCajaMensaje("Atención", texto, BotonesCaja::Aceptar);
}

} // namespace

int VariablesTipadas::Load(const char* ruta) {
    // Free also clears the path, so it has to come before the new one is stored.
    Free();
    ruta_ = ruta ? ruta : "";
    std::vector<uint8_t> datos;
    if (g_GestorFicheros && g_GestorFicheros->LeeFicheroEntero(ruta_.c_str(), datos) == 0)
        LoadTexto(reinterpret_cast<const char*>(datos.data()), datos.size());
    // Set even when nothing could be read: it tells that Load ran, not that the table has entries.
    cargada_ = true;
    return 0;
}

void VariablesTipadas::LoadTexto(const char* d, size_t n) {
    variables_.clear();
    // Starts after a UTF-8 mark, which would otherwise sit in front of the first line's keyword.
    size_t i = LargoMarcaUtf8(d, n);
    std::string linea;
    while (i < n) {
        size_t inicio = i;
        while (i < n && d[i] != '\r' && d[i] != '\n') ++i;
        size_t fin = i;
        // CR, LF and CR LF each end one line.
        if (i < n && d[i] == '\r') ++i;
        if (i < n && d[i] == '\n') ++i;
        // An over-long line is not cut into a different variable: it is left out.
        if (fin - inicio > kMaxLinea) continue;
        linea.assign(d + inicio, fin - inicio);
        // Cuts the line at an embedded zero byte, so the length agrees with what the parser sees.
        linea.resize(std::strlen(linea.c_str()));
        VariableTipada v;
        if (LeeLinea(linea.c_str(), v)) variables_.push_back(std::move(v));
    }
}

std::string VariablesTipadas::Texto(const std::vector<VariableTipada>& variables) {
    std::string s;
    // The header is fixed and only parsed variables follow it, so other comments and rejected
    // lines of a loaded file are not written back.
    for (const char* l :
         {kLineaGuiones, "# Tipos: int float bool cadena ", kLineaGuiones,
          "# TIPO     NOMBRE                                               VALOR         MIN         MAX",
          kLineaGuiones}) {
        s += l;
        s += "\r\n";
    }
    for (const VariableTipada& v : variables) {
        switch (v.tipo) {
            case VAR_FLOAT:
                Columna(s, "float", 11, true, true);
                Columna(s, v.nombre, 46, true, true);
                // Two decimals are kept, so 0.126 is written as 0.13 and reads back as that.
                Columna(s, TextoFloat(v.valorFloat), 12, false, true);
                Columna(s, TextoFloat(v.minFloat), 12, false, true);
                Columna(s, TextoFloat(v.maxFloat), 12, false, false);
                break;
            case VAR_INT:
                Columna(s, "int", 11, true, true);
                Columna(s, v.nombre, 46, true, true);
                // No separator is asked for: an integer has at most 11 characters, so a 12-column
                // field always begins with a blank.
                Columna(s, TextoInt(v.valorInt), 12, false, false);
                Columna(s, TextoInt(v.minInt), 12, false, false);
                Columna(s, TextoInt(v.maxInt), 12, false, false);
                break;
            case VAR_BOOL:
                Columna(s, "bool", 11, true, true);
                Columna(s, v.nombre, 46, true, true);
                Columna(s, v.valorBool ? "true" : "false", 12, false, false);
                break;
            case VAR_CADENA:
                Columna(s, "cadena", 11, true, true);
                // The blank after a name of 54 or more characters keeps it from running into the
                // text, which would be read back as part of the name.
                Columna(s, v.nombre, 54, true, true);
                s += v.cadena;
                break;
            default: continue;
        }
        s += "\r\n";
    }
    return s;
}

int VariablesTipadas::Save() {
    if (!g_GestorFicheros) return 1;
    uint32_t atributos = g_GestorFicheros->GetAtributos(ruta_.c_str());
    // A missing file skips the attribute test and goes on to the write.
    if (atributos != ATRIBUTOS_NO_EXISTE && (atributos & ATRIBUTO_SOLO_LECTURA)) {
        Aviso("El fichero %s está protegido contra escritura. No puedo guardar los cambios", ruta_);
        return 1;
    }
    std::string texto = Texto();
    if (GrabaFicheroDatos(ruta_.c_str(), texto.data(), texto.size()) != 0) {
        Aviso("No puedo escribir en el fichero %s", ruta_);
        return 1;
    }
    return 0;
}

void VariablesTipadas::Free() {
    variables_.clear();
    ruta_.clear();
    cargada_ = false;
}

VariableTipada* VariablesTipadas::FindVariable(const char* nombre) {
    if (!nombre) return nullptr;
    // Linear search; with duplicate names the later entries stay in the table but are not reached.
    // The pointer refers into the vector, so loading or freeing the table invalidates it.
    for (VariableTipada& v : variables_)
        if (IgualTextoSinCaso(v.nombre.c_str(), nombre)) return &v;
    return nullptr;
}

int LoadVariables(const char* ruta) {
    FreeVariables();
    g_Variables = CreaObjeto<VariablesTipadas>();
    if (!g_Variables) return 1;
    // The result is not checked because Load returns 0 even for an unreadable file; the table then
    // exists but is empty.
    g_Variables->Load(ruta);
    return 0;
}

int FreeVariables() {
    if (g_Variables) g_Variables->Free();
    DestruyeObjeto(g_Variables);
    return 0;
}

VariablesTipadas* GetVariablesTipadas() { return g_Variables; }

namespace {
const VariableTipada* Busca(const char* nombre, int32_t tipo) {
    // Uses the global table directly, so each getter tests it for null first.
    const VariableTipada* v = g_Variables->FindVariable(nombre);
    return v && v->tipo == tipo ? v : nullptr;
}
} // namespace

int32_t GetVariableInt(const char* nombre) {
    if (!g_Variables) return 0;
    const VariableTipada* v = Busca(nombre, VAR_INT);
    // A stored -1 looks the same as a missing name.
    return v ? v->valorInt : -1;
}

float GetVariableFloat(const char* nombre) {
    if (!g_Variables) return 0.0f;
    const VariableTipada* v = Busca(nombre, VAR_FLOAT);
    return v ? v->valorFloat : -1.0f;
}

bool GetVariableBool(const char* nombre) {
    if (!g_Variables) return false;
    const VariableTipada* v = Busca(nombre, VAR_BOOL);
    return v && v->valorBool;
}

const char* GetVariableCadena(const char* nombre) {
    if (!g_Variables) return nullptr;
    const VariableTipada* v = Busca(nombre, VAR_CADENA);
    // Points into the variable's own string, so it lasts only until that text changes or the table
    // is reloaded or freed.
    return v ? v->cadena.c_str() : nullptr;
}
