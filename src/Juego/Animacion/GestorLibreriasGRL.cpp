// The mission's cache of GRL libraries.
#include "Juego/Animacion/GestorLibreriasGRL.h"

#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>
#include <new>

// Keeps graphics libraries in a list of path entries, so that repeated requests for one path share
// one object. GetLibreria checks the name, builds the path, searches the list and reads the file
// on a miss. A save holds just the paths; loading it makes entries without libraries, which
// Recarga or CargaFaltantes then fills. The cache owns the libraries it hands out, so callers'
// pointers end when an entry is emptied.
bool IsNombreDatosValido(const char* nombre, size_t maximo) {
    if (!nombre || !nombre[0] || std::strlen(nombre) > maximo) return false;
    if (std::strstr(nombre, "..") || nombre[0] == '\\' || nombre[0] == '/' || std::strchr(nombre, ':')) return false;
    return true;
}

GestorLibreriasGRL::GestorLibreriasGRL() = default;
GestorLibreriasGRL::~GestorLibreriasGRL() { Vacia(); }

void GestorLibreriasGRL::Vacia() {
    for (auto& e : entradas)
        if (e->libreria) e->libreria->Libera();
    entradas.clear();
}

int GestorLibreriasGRL::Init() {
    if (iniciado) Vacia();
    iniciado = 1;
    return 0;
}

void GestorLibreriasGRL::Libera() {
    if (!iniciado) return;
    Vacia();
    iniciado = 0;
}

const char* GestorLibreriasGRL::GetRuta(int32_t i) const {
    return i >= 0 && size_t(i) < entradas.size() ? entradas[size_t(i)]->ruta : nullptr;
}

GELibreriaGrafica* GestorLibreriasGRL::GetLibreria(const char* nombre) {
    // The limit is 256 - 1 - 15 = 240 characters, so folder, name and terminator fit and snprintf
    // cannot cut the path short.
    if (!IsNombreDatosValido(nombre, size_t(kTamanoRuta) - 1 - std::strlen(kCarpeta))) return nullptr;
    char ruta[kTamanoRuta] = {};
    std::snprintf(ruta, sizeof ruta, "%s%s", kCarpeta, nombre);
    for (size_t i = 0; i < entradas.size(); ++i)
        if (entradas[i]->libreria && std::strcmp(entradas[i]->ruta, ruta) == 0) return entradas[i]->libreria.get();
    auto lib = std::unique_ptr<GELibreriaGrafica>(new (std::nothrow) GELibreriaGrafica);
    auto e = std::unique_ptr<Entrada>(new (std::nothrow) Entrada);
    // On failure nothing has been added to the list, so a later request for the name tries the
    // file again.
    if (!lib || !e || lib->Carga(ruta) != 0) return nullptr;
    std::memcpy(e->ruta, ruta, sizeof ruta);
    e->libreria = std::move(lib);
    entradas.push_back(std::move(e));
    return entradas.back()->libreria.get();
}

void GestorLibreriasGRL::Recarga() {
    for (size_t i = 0; i < entradas.size(); ++i) {
        Entrada& e = *entradas[i];
        // An existing object is loaded again in place, so pointers to it survive a successful
        // reload; a failed one destroys it.
        if (!e.libreria) e.libreria.reset(new (std::nothrow) GELibreriaGrafica);
        if (e.libreria && e.libreria->Carga(e.ruta) != 0) e.libreria.reset();
    }
}

int GestorLibreriasGRL::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, iniciado);
    int32_t n = int32_t(entradas.size());
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    // Each saved path takes kTamanoRuta bytes: with 1000 left, a count above 3 is refused before
    // the current entries are dropped.
    if (!grabar && (n < 0 || n > s->GetRestante() / kTamanoRuta)) {
        s->MarcaError("library cache count out of range");
        return 1;
    }
    if (grabar) {
        // Zero past the terminator, whatever the buffer held there.
        for (auto& e : entradas) {
            char ruta[kTamanoRuta] = {};
            std::memcpy(ruta, e->ruta, strnlen(e->ruta, kTamanoRuta - 1));
            s->Serializa(grabar, ruta, kTamanoRuta);
        }
        return s->HayError() ? 1 : 0;
    }
    Vacia();
    const size_t carpeta = std::strlen(kCarpeta);
    for (int32_t i = 0; i < n && !s->HayError(); ++i) {
        auto e = std::make_unique<Entrada>();
        s->Serializa(grabar, e->ruta, kTamanoRuta);
        // Terminates the path whatever the stream held, since the string functions below need an
        // end.
        e->ruta[kTamanoRuta - 1] = 0;
        if (s->HayError()) break;
        if (std::strncmp(e->ruta, kCarpeta, carpeta) != 0 ||
            !IsNombreDatosValido(e->ruta + carpeta, size_t(kTamanoRuta) - 1 - carpeta)) {
            s->MarcaError("library cache path outside DATA\\ANIMS\\GRL");
            break;
        }
        entradas.push_back(std::move(e));
    }
    if (s->HayError()) {
        // A load is all or nothing: entries read before the error are dropped too.
        Vacia();
        return 1;
    }
    return 0;
}

void GestorLibreriasGRL::CopiaRutas(const GestorLibreriasGRL& o) {
    // A library already loaded under one of the paths is kept: what was made meanwhile may
    // hold it. Loaded libraries the other cache does not list follow, for the same reason.
    std::vector<std::unique_ptr<Entrada>> previas = std::move(entradas);
    entradas.clear();
    for (const auto& e : o.entradas) {
        std::unique_ptr<Entrada> copia;
        for (auto& p : previas)
            if (p && p->libreria && std::strcmp(p->ruta, e->ruta) == 0) {
                // The moved entry becomes null in previas, so it cannot match twice or be added
                // again by the last loop.
                copia = std::move(p);
                break;
            }
        if (!copia) {
            copia = std::make_unique<Entrada>();
            std::memcpy(copia->ruta, e->ruta, sizeof copia->ruta);
        }
        entradas.push_back(std::move(copia));
    }
    for (auto& p : previas)
        if (p && p->libreria) entradas.push_back(std::move(p));
}

void GestorLibreriasGRL::CargaFaltantes() {
    for (size_t i = 0; i < entradas.size(); ++i) {
        Entrada& e = *entradas[i];
        // Unlike Recarga, leaves loaded libraries untouched, so whatever they handed out stays as
        // it was.
        if (e.libreria) continue;
        e.libreria.reset(new (std::nothrow) GELibreriaGrafica);
        if (e.libreria && e.libreria->Carga(e.ruta) != 0) e.libreria.reset();
    }
}
