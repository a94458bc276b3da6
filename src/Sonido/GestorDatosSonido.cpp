// The sound data manager and the scan of SONIDOS.LIS.
#include "Sonido/GestorDatosSonido.h"

#include "Sonido/FicheroWAV.h"
#include "utils/AvisoFichero.h"
#include "utils/GestorFicheros.h"
#include "utils/RegistroLecturas.h"

#include <cstring>

// Reads SONIDOS.LIS into entries that pair a four-character key with its file names, and loads the
// WAV data of a key only when it is first asked for. Init scans the text into sixteen lists;
// GetSonido, GetPrimeraVariante and Precarga then find the entry through Busca and call Carga
// while its numVariantes is 0. DescargaSonidos puts that count back to 0, so the next request
// reads the disk again. The entries own the loaded sounds: pointers handed out end with
// DescargaSonidos, Libera or the destructor.
GestorDatosSonido* g_GestorDatosSonido = nullptr;
int32_t g_NumSonidosCargados = 0;

namespace {

bool EsLetraODigito(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// Null and empty both give a lone "\", so a file name can be appended directly to the result.
std::string ConBarra(const char* carpeta) {
    std::string s = carpeta ? carpeta : "";
    if (s.empty() || s.back() != '\\') s += '\\';
    return s;
}

} // namespace

int GestorDatosSonido::Init(const char* carpetaEfectos, const char* carpetaStreams) {
    // Dropping the old entries first keeps a second Init from registering every key twice.
    Libera();
    carpetaEfectos_ = ConBarra(carpetaEfectos);
    carpetaStreams_ = ConBarra(carpetaStreams);
    numCargados_ = 0;
    numRegistrados_ = 0;
    aleatorio_.SetSemillaNombre("MORQUELA");
    std::vector<uint8_t> texto;
    std::string lista = carpetaEfectos_ + "SONIDOS.LIS";
    if (!g_GestorFicheros || g_GestorFicheros->LeeFicheroEntero(lista.c_str(), texto) != 0) return 1;
    // Taken before the terminator goes in, as the vector is not empty afterwards; AnalizaLista
    // needs that zero because it scans with strchr.
    const bool vacia = texto.empty();
    texto.push_back(0);
    AnalizaLista(reinterpret_cast<const char*>(texto.data()));
    // The game plays on without the effects a damaged list leaves out.
    if (vacia)
        AvisaFichero(lista.c_str(), "empty file; the game goes on without its sounds");
    else if (numRegistrados_ == 0)
        AvisaFichero(lista.c_str(),
                     "no sound entry (\"*\" and a four-character key); the game goes on without its sounds");
    inicializado_ = true;
    return 0;
}

void GestorDatosSonido::Libera() {
    for (auto& l : listas_) l.clear();
    numCargados_ = 0;
    numRegistrados_ = 0;
    inicializado_ = false;
}

// Entries are "*", blanks, a four-character key of letters and digits, then file names up to the
// carriage return. A key with any other character is skipped.
void GestorDatosSonido::AnalizaLista(const char* texto) {
    const char* p = texto;
    while ((p = std::strchr(p, '*')) != nullptr) {
        p++;
        while (*p == ' ') p++;
        // The closing zero fails EsLetraODigito, so a key cut short by the end of the text stops
        // the count there.
        int valida = 0;
        while (valida < 4 && EsLetraODigito(p[valida])) valida++;
        if (valida < 4) {
            int salto = 0;
            while (salto < 4 && p[salto]) salto++;
            p += salto;
            continue;
        }
        auto e = std::make_unique<EntradaListaSonidos>();
        // "ABCD" becomes 0x41424344; Cubeta adds the low digits 4+3+2+1 and picks list 10.
        e->clave = int32_t((uint32_t(uint8_t(p[0])) << 24) | (uint32_t(uint8_t(p[1])) << 16) |
                           (uint32_t(uint8_t(p[2])) << 8) | uint32_t(uint8_t(p[3])));
        p += 4;
        while (*p && *p != '\r') {
            if (*p == ' ') {
                p++;
                continue;
            }
            const char* inicio = p;
            while (*p && *p != ' ' && *p != '\r') p++;
            std::string nombre(inicio, p);
            // The cut is at the first dot, so "paso.wav" is kept as "paso" and "a.b.wav" as "a".
            size_t punto = nombre.find('.');
            if (punto != std::string::npos) nombre.resize(punto);
            if (nombre.size() > kLongitudNombre) nombre.resize(kLongitudNombre);
            e->nombres.push_back(nombre);
        }
        // Counts file names, not keys: a key without names adds 0, and Init's notice tests this
        // total.
        numRegistrados_ += int32_t(e->nombres.size());
        listas_[Cubeta(e->clave)].push_back(std::move(e));
    }
}

// Notes each lookup, found or not, which GetEntrada does not. If a key is listed twice, the first
// entry wins.
EntradaListaSonidos* GestorDatosSonido::Busca(int32_t clave) {
    for (auto& e : listas_[Cubeta(clave)])
        if (e->clave == clave) {
            AnotaLecturaId(LECTURA_CLAVE, "SONIDOS.LIS ", uint32_t(clave), true);
            return e.get();
        }
    AnotaLecturaId(LECTURA_CLAVE, "SONIDOS.LIS ", uint32_t(clave), false);
    return nullptr;
}

const EntradaListaSonidos* GestorDatosSonido::GetEntrada(int32_t clave) const {
    for (const auto& e : listas_[Cubeta(clave)])
        if (e->clave == clave) return e.get();
    return nullptr;
}

// Files that do not open leave their slot empty at the end.
void GestorDatosSonido::Carga(EntradaListaSonidos& e) {
    // Counts the names, not the files that open, so a failed file is not retried on each request.
    // With three names and the second one failing, slots 0 and 1 are filled, slot 2 is null and
    // the count is 3.
    e.numVariantes = int32_t(e.nombres.size());
    e.variantes.clear();
    e.variantes.resize(e.nombres.size());
    size_t libre = 0;
    for (const std::string& nombre : e.nombres) {
        FicheroWAV wav;
        FormatoSonido f;
        if (wav.Abre((carpetaEfectos_ + nombre).c_str(), f) != FicheroWAV::OK) continue;
        auto s = std::make_unique<SonidoCargado>();
        s->frecuencia = f.frecuencia;
        s->bits = f.bits;
        s->canales = f.canales;
        s->longitud = f.longitud;
        s->inicioLoop = f.inicioLoop;
        s->clave = e.clave;
        // Filled with silence first, 0x80 being the midpoint of unsigned 8-bit samples, so bytes
        // that Lee leaves unwritten are not heard.
        s->muestras.assign(size_t(f.longitud), f.bits == 8 ? 0x80 : 0);
        wav.Lee(s->muestras.data(), f.longitud);
        wav.Cierra();
        e.variantes[libre++] = std::move(s);
        numCargados_++;
    }
}

const SonidoCargado* GestorDatosSonido::GetPrimeraVariante(int32_t clave) {
    EntradaListaSonidos* e = Busca(clave);
    if (!e) return nullptr;
    if (e->numVariantes == 0) Carga(*e);
    return e->numVariantes > 0 ? e->variantes[0].get() : nullptr;
}

SonidoCargado* GestorDatosSonido::GetSonido(int32_t clave) {
    EntradaListaSonidos* e = Busca(clave);
    if (!e) return nullptr;
    if (e->numVariantes == 0) Carga(*e);
    int32_t n = e->numVariantes;
    if (n <= 0) return nullptr;
    int32_t i = 0;
    if (n >= 2) {
        // Never the same recording twice in a row.
        i = aleatorio_.Next() % n;
        // With three variants and 2 played last, a roll of 2 wraps to 0; with two variants the
        // plays simply alternate. The initial ultima of -1 matches no roll.
        if (i == e->ultima) i = i == n - 1 ? 0 : i + 1;
    }
    e->ultima = i;
    // Null when the chosen slot belongs to a file that did not open, so callers must test the
    // result.
    return e->variantes[size_t(i)].get();
}

void GestorDatosSonido::Precarga(int32_t clave) {
    EntradaListaSonidos* e = Busca(clave);
    if (e && e->numVariantes == 0) Carga(*e);
}

void GestorDatosSonido::DescargaSonidos() {
    for (auto& l : listas_)
        for (auto& e : l) {
            e->variantes.clear();
            e->numVariantes = 0;
        }
    numCargados_ = 0;
}

const char* GestorDatosSonido::GetNombreFichero(int32_t clave) const {
    const EntradaListaSonidos* e = GetEntrada(clave);
    return e && !e->nombres.empty() ? e->nombres[0].c_str() : "";
}
