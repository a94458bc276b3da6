// Command-line parsing and look-up.
#include "utils/OpcionesLinea.h"

#include "utils/Memoria.h"
#include "utils/RutasInstalacion.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cstring>

OpcionesLinea* g_OpcionesLinea = nullptr;

namespace {

constexpr size_t kMaxBuffer = 255;

bool EsBlanco(char c) { return c == ' ' || c == '\t'; }

// The word that starts at p: up to a blank outside quotes, the quotes left out. Returns where
// the word ends; "palabra" may be null.
const char* LeePalabra(const char* p, std::string* palabra) {
    bool comillas = false;
    for (; *p && (comillas || !EsBlanco(*p)); p++) {
        if (*p == '"')
            comillas = !comillas;
        else if (palabra)
            *palabra += *p;
    }
    return p;
}

} // namespace

int OpcionesLinea::Parse(const char* linea) {
    std::string nombre, valor;
    bool modoNombre = false, comillas = false;
    char anterior = ' '; // the start of the line counts as whitespace
    for (const char* p = linea ? linea : ""; *p; anterior = *p++) {
        const char c = *p;
        if (modoNombre) {
            if (c == '-' || EsBlanco(c))
                modoNombre = false;
            else if (nombre.size() < kMaxBuffer)
                nombre += c;
        } else if (c == '-' && !comillas && EsBlanco(anterior)) {
            // Only a '-' that begins a word starts a switch: paths and names keep theirs.
            if (!nombre.empty()) AddOpcion(nombre.c_str(), valor.c_str());
            nombre.clear();
            valor.clear();
            modoNombre = true;
        } else {
            if (c == '"') comillas = !comillas;
            if (valor.size() < kMaxBuffer) valor += c;
        }
    }
    if (!nombre.empty()) AddOpcion(nombre.c_str(), valor.c_str());
    return 0;
}

void OpcionesLinea::AddOpcion(const char* nombre, const char* valor) {
    if (lista_.GetBloqueos() != 0) return;
    auto* par = static_cast<OpcionLinea*>(AllocMemoria(sizeof(OpcionLinea)));
    if (!par) return;
    par->nombre = DuplicaCadena(nombre);
    for (char* c = par->nombre; c && *c; c++) *c = MayusculaAscii(*c);
    const char* ini = valor ? valor : "";
    while (EsBlanco(*ini)) ini++;
    size_t n = std::strlen(ini);
    while (n > 0 && EsBlanco(ini[n - 1])) n--;
    par->valor = static_cast<char*>(AllocMemoria(n + 1));
    if (par->valor) {
        std::memcpy(par->valor, ini, n);
        par->valor[n] = 0;
    }
    if (!par->nombre || !par->valor || !lista_.Add(par)) {
        FreeMemoria(par->nombre);
        FreeMemoria(par->valor);
        FreeMemoria(par);
    }
}

const OpcionLinea* OpcionesLinea::FindOpcion(const char* nombre) const {
    for (NodoLista* n = lista_.GetPrimerNodo(); n; n = n == lista_.GetUltimoNodo() ? nullptr : n->siguiente) {
        const OpcionLinea* par = ListaEnlazada<OpcionLinea*>::GetElemento(n);
        if (IgualTextoSinCaso(par->nombre, nombre)) return par;
    }
    return nullptr;
}

int OpcionesLinea::GetValores(const char* nombre, int& palabras, int n, char* const* buffers,
                              const int* tamanos) const {
    palabras = 0;
    const OpcionLinea* par = FindOpcion(nombre);
    if (!par) return 1;
    const char* p = par->valor;
    for (int i = 0; i < n; i++) {
        while (EsBlanco(*p)) p++;
        if (!*p) break;
        // A null buffer takes no word: the word waits for the next buffer.
        if (!buffers[i] || tamanos[i] <= 0) continue;
        std::string palabra;
        p = LeePalabra(p, &palabra);
        size_t l = std::min<size_t>(palabra.size(), size_t(tamanos[i] - 1));
        std::memcpy(buffers[i], palabra.data(), l);
        buffers[i][l] = 0;
        palabras++;
    }
    return 0;
}

bool OpcionesLinea::GetValorUnico(const char* nombre, char* buffer, int tamano) const {
    // Read two words: a second one means the switch is to be ignored.
    char segunda[2];
    char* buffers[2] = {buffer, segunda};
    int tamanos[2] = {tamano, int(sizeof segunda)};
    int palabras = 0;
    return GetValores(nombre, palabras, 2, buffers, tamanos) == 0 && palabras == 1;
}

void OpcionesLinea::Free() {
    OpcionLinea* par = nullptr;
    while (lista_.PopPrimero(&par)) {
        FreeMemoria(par->nombre);
        FreeMemoria(par->valor);
        FreeMemoria(par);
    }
    lista_.Vacia();
}

std::string UneArgumentos(int argc, char** argv) {
    std::string linea;
    for (int i = 1; i < argc; i++) {
        if (i > 1) linea += ' ';
        const std::string a = argv[i];
        // An argument the shell kept whole stays one word; a switch given as one argument does not.
        const bool blancos = a.find_first_of(" \t") != std::string::npos;
        if (blancos && a[0] != '-' && a.find('"') == std::string::npos)
            linea += '"' + a + '"';
        else
            linea += a;
    }
    return linea;
}
