// The model library.
#include "EngineGrafico/Animacion/GEBibliotecaModelos.h"

#include "utils/TextoSinCaso.h"

#include <cstring>
#include <new>

namespace {

// Serves model data and animation sets by name from two arrays of buckets that fill on demand. A
// request passes NombreValido, picks a bucket with Cubeta, scans it ignoring case and builds the
// entry when none matches, so later requests share it. Init has to run first, as lookups return
// null until it sets iniciada. Libera destroys the entries of both arrays, so pointers into them
// die with it; the changed generation number is how a holder can tell.
std::string ConBarra(const char* dir) {
    std::string s = dir ? dir : "";
    if (s.empty() || s.back() != '\\') s += '\\';
    return s;
}

} // namespace

int GEBibliotecaModelos::Cubeta(const char* nombre) {
    uint32_t h = 0;
    if (nombre) {
        // Takes two bytes a step; the break on an odd length keeps p += 2 from jumping over the
        // terminator. Bytes count as they are, case included: "a" is 0x61 and gives 6 ^ 1 = 7, "A"
        // is 0x41 and gives 4 ^ 1 = 5.
        for (const auto* p = reinterpret_cast<const uint8_t*>(nombre); *p; p += 2) {
            h += p[0];
            if (!p[1]) break;
            h ^= p[1];
        }
    }
    const uint32_t h8 = h & 0xFFu;
    return int((h8 >> 4) ^ (h8 & 15u));
}

bool GEBibliotecaModelos::NombreValido(const char* nombre) {
    if (!nombre || !*nombre) return false;
    const size_t n = std::strlen(nombre);
    if (n > kMaxNombre) return false;
    if (nombre[0] == '\\' || nombre[0] == '/') return false;
    if (std::strchr(nombre, ':')) return false;
    return std::strstr(nombre, "..") == nullptr;
}

namespace {
uint32_t g_generaciones = 0;
} // namespace

int GEBibliotecaModelos::Init(const char* dirConjuntos, const char* dirModelos) {
    Libera();
    generacion = ++g_generaciones;
    dirConjuntos_ = ConBarra(dirConjuntos);
    dirModelos_ = ConBarra(dirModelos);
    iniciada = 1;
    return 0;
}

void GEBibliotecaModelos::Libera() {
    if (!iniciada) return;
    for (int i = 0; i < kNumCubetas; i++) {
        conjuntos_[i].clear();
        for (auto& e : modelos_[i])
            if (e->datos) e->datos->Libera();
        modelos_[i].clear();
    }
    iniciada = 0;
    generacion = ++g_generaciones;
}

void GEBibliotecaModelos::SetDirectorioTablas(const char* dir) { dirConjuntos_ = ConBarra(dir); }
void GEBibliotecaModelos::SetDirectorioModelos(const char* dir) { dirModelos_ = ConBarra(dir); }

GEBibliotecaModelos::EntradaModelo* GEBibliotecaModelos::Busca(const char* nombre, uint8_t entorno) {
    if (!iniciada || !NombreValido(nombre)) return nullptr;
    auto& cubeta = modelos_[Cubeta(nombre)];
    for (auto& e : cubeta)
        if (IgualTextoSinCaso(e->nombre, nombre)) return e.get();
    auto e = std::unique_ptr<EntradaModelo>(new (std::nothrow) EntradaModelo);
    if (!e) return nullptr;
    // The array is zero-filled and one longer than kMaxNombre, so a name that passed NombreValido
    // stays terminated.
    std::strncpy(e->nombre, nombre, kMaxNombre);
    e->datos.reset(new (std::nothrow) GEDatosAnimacion3d);
    if (!e->datos) return nullptr;
    // entorno counts only on this first load; a later request with another value gets the data
    // already held. The entry is kept whatever Carga reports, so the file is not tried again
    // before Libera.
    e->datos->Carga((dirModelos_ + nombre).c_str(), entorno);
    cubeta.push_back(std::move(e));
    return cubeta.back().get();
}

GEDatosAnimacion3d* GEBibliotecaModelos::GetDatos(const char* nombre, uint8_t entorno) {
    EntradaModelo* e = Busca(nombre, entorno);
    return e ? e->datos.get() : nullptr;
}

GEAnimacion3d* GEBibliotecaModelos::GetAnimacion(const char* nombre) {
    GEDatosAnimacion3d* d = GetDatos(nombre, 0);
    if (!d) return nullptr;
    auto* a = new (std::nothrow) GEAnimacion3d;
    if (a) a->Init(d);
    return a;
}

ConjuntoAnimaciones* GEBibliotecaModelos::GetConjuntoAnimaciones(const char* nombre) {
    if (!iniciada || !NombreValido(nombre)) return nullptr;
    auto& cubeta = conjuntos_[Cubeta(nombre)];
    EntradaConjunto* c = nullptr;
    for (auto& e : cubeta)
        if (IgualTextoSinCaso(e->nombre, nombre)) c = e.get();
    if (!c) {
        auto e = std::unique_ptr<EntradaConjunto>(new (std::nothrow) EntradaConjunto);
        if (!e) return nullptr;
        std::strncpy(e->nombre, nombre, kMaxNombre);
        e->tabla.Crea(kEntradasConjunto);
        e->pistas.resize(kEntradasConjunto);
        c = e.get();
        cubeta.push_back(std::move(e));
    }
    auto* r = new (std::nothrow) ConjuntoAnimaciones;
    if (!r) return nullptr;
    r->canal.Init(&c->tabla);
    r->tabla = &c->tabla;
    return r;
}

void GEBibliotecaModelos::SueltaConjunto(ConjuntoAnimaciones* c) {
    if (!c) return;
    // Only cuts the record's links; the table stays in the library for other records on the same
    // set.
    c->tabla = nullptr;
    c->canal.tabla = nullptr;
    c->canal.entrada = nullptr;
}

size_t GEBibliotecaModelos::GetNumModelos(int cubeta) const {
    return cubeta >= 0 && cubeta < kNumCubetas ? modelos_[cubeta].size() : 0;
}
