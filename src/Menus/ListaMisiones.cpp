// The campaign mission list and the reader of its structured-text files.
#include "Menus/ListaMisiones.h"

#include "Main/GestorAplicacion.h"
#include "utils/GestorFicheros.h"
#include "utils/RutasInstalacion.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <cstring>
#include <utility>

namespace {

// The list files use the structured-text notation: lists "( ... )", records "[ .TAG value ... ]",
// words, quoted words, '#' line comments and nesting "/* */" comments. Only the first value of the
// text is read. Macro calls are not part of a mission list and make the file unreadable.
struct NodoLista {
    enum Tipo { kValor, kLista, kRegistro } tipo = kValor;
    std::string texto;
    std::vector<std::pair<std::string, std::unique_ptr<NodoLista>>> hijos; // tag names empty in lists

    const NodoLista* Hijo(const char* tag) const {
        if (tipo != kRegistro) return nullptr;
        for (const auto& h : hijos)
            if (h.first == tag) return h.second.get();
        return nullptr;
    }
};

constexpr size_t kMaxToken = 255;
constexpr int kMaxProfundidad = 64;

class LectorLista {
public:
    LectorLista(const char* texto, size_t tamano) : p_(texto), fin_(texto + tamano) {}

    std::unique_ptr<NodoLista> Lee() { return LeeValor(0); }

private:
    enum Token { kAbreLista, kCierraLista, kAbreRegistro, kCierraRegistro, kTag, kPalabra, kFin, kError };

    static bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool CortaPalabra(char c) {
        return EsBlanco(c) || c == 0 || c == '"' || c == '#' || c == '(' || c == ')' || c == '[' || c == ']';
    }
    char Car(size_t k = 0) const { return p_ + k < fin_ ? p_[k] : 0; }

    void SaltaBlancos() {
        for (;;) {
            while (p_ < fin_ && EsBlanco(*p_)) p_++;
            if (Car() == '#') {
                while (p_ < fin_ && *p_ != '\r' && *p_ != '\n' && *p_ != 0) p_++;
            } else if (Car() == '/' && Car(1) == '*') {
                p_ += 2;
                int profundidad = 1;
                while (p_ < fin_ && *p_ != 0 && profundidad > 0) {
                    if (Car() == '*' && Car(1) == '/') p_ += 2, profundidad--;
                    else if (Car() == '/' && Car(1) == '*') p_ += 2, profundidad++;
                    else p_++;
                }
            } else {
                return;
            }
        }
    }

    void LeePalabra(std::string& s) {
        while (!CortaPalabra(Car())) {
            if (s.size() < kMaxToken) s += *p_;
            p_++;
        }
    }

    Token Siguiente(std::string& texto) {
        texto.clear();
        SaltaBlancos();
        char c = Car();
        switch (c) {
        case 0: return kFin;
        case '(': p_++; return kAbreLista;
        case ')': p_++; return kCierraLista;
        case '[': p_++; return kAbreRegistro;
        case ']': p_++; return kCierraRegistro;
        case '.': p_++; LeePalabra(texto); return kTag;
        case '"':
            p_++;
            while (Car() != '"') {
                if (Car() == 0 || Car() == '\r' || Car() == '\n') return kError;
                if (texto.size() < kMaxToken) texto += *p_;
                p_++;
            }
            p_++;
            return kPalabra;
        default:
            LeePalabra(texto);
            return (texto == "MACRO" || texto == "ENDMACRO") ? kError : kPalabra;
        }
    }

    std::unique_ptr<NodoLista> LeeValor(int profundidad) {
        if (profundidad > kMaxProfundidad) return nullptr;
        std::string texto;
        Token t = Siguiente(texto);
        auto nodo = std::make_unique<NodoLista>();
        if (t == kPalabra) {
            nodo->texto = std::move(texto);
            return nodo;
        }
        if (t == kAbreLista) {
            nodo->tipo = NodoLista::kLista;
            for (;;) {
                const char* antes = p_;
                if (Siguiente(texto) == kCierraLista) return nodo;
                p_ = antes;
                auto hijo = LeeValor(profundidad + 1);
                if (!hijo) return nullptr;
                nodo->hijos.emplace_back(std::string(), std::move(hijo));
            }
        }
        if (t == kAbreRegistro) {
            nodo->tipo = NodoLista::kRegistro;
            for (;;) {
                t = Siguiente(texto);
                if (t == kCierraRegistro) return nodo;
                if (t != kTag || nodo->Hijo(texto.c_str())) return nullptr; // a tag may appear once
                auto hijo = LeeValor(profundidad + 1);
                if (!hijo) return nullptr;
                nodo->hijos.emplace_back(std::move(texto), std::move(hijo));
            }
        }
        return nullptr;
    }

    const char* p_;
    const char* fin_;
};

// The child's word cut to "max" characters; "presente" tells whether the child holds a word.
std::string TextoTag(const NodoLista& nodo, const char* tag, size_t max, bool* presente = nullptr) {
    const NodoLista* h = nodo.Hijo(tag);
    bool hay = h && h->tipo == NodoLista::kValor;
    if (presente) *presente = hay;
    return hay ? h->texto.substr(0, max) : std::string();
}

// A decimal integer as the notation converts it: optional sign, digits up to the first other
// character, kept to 32 bits.
int32_t EnteroTag(const NodoLista& nodo, const char* tag, int32_t defecto) {
    bool hay = false;
    std::string s = TextoTag(nodo, tag, kMaxToken, &hay);
    if (!hay) return defecto;
    size_t i = 0;
    bool negativo = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negativo = s[i++] == '-';
    uint32_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; i++) v = v * 10u + uint32_t(s[i] - '0');
    return int32_t(negativo ? 0u - v : v);
}

void CopiaClave(char (&destino)[6], const std::string& texto) {
    std::memset(destino, 0, sizeof destino);
    std::memcpy(destino, texto.data(), texto.size() < 5 ? texto.size() : 5);
}

} // namespace

int ListaMisiones::Load() {
    Free();
    int r = LoadFichero("MISIONES.DAT");
    const char* extra = g_RutasInstalacion ? g_RutasInstalacion->GetExtraMision() : nullptr;
    if (extra && *extra) r = LoadFichero(extra);
    if (r != 0) {
        Free();
        return 1;
    }
    cargada = true;
    return 0;
}

int ListaMisiones::LoadFichero(const char* nombre) {
    if (!nombre || !g_GestorFicheros) return 0;
    std::string ruta = std::string("DATA\\MISIONES\\") + nombre;
    std::vector<uint8_t> datos;
    if (g_GestorFicheros->LeeFicheroEntero(ruta.c_str(), datos) != 0) return 0;
    return LoadTexto(reinterpret_cast<const char*>(datos.data()), datos.size());
}

int ListaMisiones::LoadTexto(const char* texto, size_t tamano) {
    LectorLista lector(texto, tamano);
    std::unique_ptr<NodoLista> raiz = lector.Lee();
    if (!raiz) return 0;
    bool hayMis = false;
    for (const auto& par : raiz->hijos) {
        const NodoLista& n = *par.second;
        std::string mis = TextoTag(n, "MIS", 259, &hayMis);
        if (!hayMis) continue;
        auto e = std::make_unique<EntradaMision>();
        e->mis = mis;
        e->dir = TextoTag(n, "DIR", 259);
        if (e->dir.empty()) e->dir = e->mis;
        e->ficheroProgreso = TextoTag(n, "FICHERO_PROGRESO", 259);
        std::string htit = TextoTag(n, "HTIT", 9);
        e->idTitulo = EmpaquetaIdTexto(htit.c_str());
        e->titulo = g_TablaCadenas ? g_TablaCadenas->GetCadena(e->idTitulo) : nullptr;
        bool hayRolling = false;
        std::string rolling = TextoTag(n, "ROLLING", 255, &hayRolling);
        if (hayRolling) e->rolling = rolling;
        if (const NodoLista* aliados = n.Hijo("ALIADOS")) {
            for (const auto& a : aliados->hijos) e->aliados.push_back(a.second->texto.substr(0, 31));
        }
        CopiaClave(e->claveFacil, TextoTag(n, "CLAVE_FACIL", 5));
        CopiaClave(e->claveNormal, TextoTag(n, "CLAVE_NORMAL", 5));
        CopiaClave(e->claveDificil, TextoTag(n, "CLAVE_DIFICIL", 5));
        std::string depende = TextoTag(n, "DEPENDE_DE", 259);
        if (!depende.empty()) e->dependeDe = depende;
        e->conceptosPuntua = EnteroTag(n, "CONCEPTOS_PUNTUA", 0);
        bool hayTipo = false;
        std::string tipo = TextoTag(n, "TIPO_MISION", kMaxToken, &hayTipo);
        if (hayTipo) {
            if (tipo == "CHICHINABO") e->tipo = kMisionBonus;
            else if (tipo == "TUTORIAL") e->tipo = kMisionTutorial;
        }
        entradas.push_back(std::move(e));
    }
    return (raiz->hijos.empty() || hayMis) ? 0 : 1;
}

void ListaMisiones::Free() {
    entradas.clear();
    cargada = false;
}

EntradaMision* ListaMisiones::GetMision(int indice) const {
    if (indice < 0 || indice >= GetNumMisiones()) return nullptr;
    return entradas[size_t(indice)].get();
}

int ListaMisiones::FindMision(const char* mis, const char* dir) const {
    if (!mis || !dir) return -1;
    for (int i = 0; i < GetNumMisiones(); i++) {
        const EntradaMision& e = *entradas[size_t(i)];
        if (IgualTextoSinCaso(e.mis.c_str(), mis) && IgualTextoSinCaso(e.dir.c_str(), dir)) return i;
    }
    return -1;
}

int ListaMisiones::FindMisionPorClave(const char* clave) const {
    if (!clave) return -1;
    for (int i = 0; i < GetNumMisiones(); i++) {
        const EntradaMision& e = *entradas[size_t(i)];
        if (IgualTextoSinCaso(e.claveFacil, clave) || IgualTextoSinCaso(e.claveNormal, clave) ||
            IgualTextoSinCaso(e.claveDificil, clave))
            return i;
    }
    return -1;
}

const char* ListaMisiones::GetRolling(const char* dir, const char* mis) const {
    EntradaMision* e = GetMision(FindMision(mis, dir));
    return (e && e->rolling) ? e->rolling->c_str() : nullptr;
}

const char* ListaMisiones::GetClave(int indice, int dificultad) const {
    EntradaMision* e = GetMision(indice);
    if (!e) return nullptr;
    switch (dificultad) {
    case 0: return e->claveFacil;
    case 1: return e->claveNormal;
    case 2: return e->claveDificil;
    default: return nullptr;
    }
}

int ListaMisiones::GetValorMision(int indice) const {
    EntradaMision* e = GetMision(indice);
    return e ? e->conceptosPuntua : 0;
}

bool ListaMisiones::EsPrincipal(int indice) const {
    EntradaMision* e = GetMision(indice);
    return e && e->tipo == kMisionPrincipal;
}

bool ListaMisiones::GetValorMisionB(int indice) const {
    EntradaMision* e = GetMision(indice);
    return e && e->tipo == kMisionBonus;
}

bool ListaMisiones::EsTutorial(int indice) const {
    EntradaMision* e = GetMision(indice);
    return e && e->tipo == kMisionTutorial;
}

bool ListaMisiones::EsDependiente(int indice) const {
    EntradaMision* e = GetMision(indice);
    return e && e->dependeDe.has_value();
}

int ListaMisiones::IndiceDeMis(const std::string& mis) const {
    for (int i = 0; i < GetNumMisiones(); i++)
        if (IgualTextoSinCaso(entradas[size_t(i)]->mis.c_str(), mis.c_str())) return i;
    return -1;
}

int ListaMisiones::FindDependiente(int indice) const {
    EntradaMision* e = GetMision(indice);
    if (!e) return -1;
    for (int i = 0; i < GetNumMisiones(); i++) {
        const EntradaMision& d = *entradas[size_t(i)];
        if (d.dependeDe && IgualTextoSinCaso(d.dependeDe->c_str(), e->mis.c_str())) return i;
    }
    return -1;
}

int ListaMisiones::SiguientePrincipal(int indice) const {
    int base = indice;
    EntradaMision* e = GetMision(indice);
    if (e && e->dependeDe) base = IndiceDeMis(*e->dependeDe);
    if (base < 0) return -1;
    for (int i = base + 1; i < GetNumMisiones(); i++)
        if (!entradas[size_t(i)]->dependeDe) return i;
    return -1;
}

ListaMisiones* GetListaCampana() { return g_GestorAplicacion ? g_GestorAplicacion->GetListaMisiones() : nullptr; }
