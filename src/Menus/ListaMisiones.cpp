// The campaign mission list, read from its structured-text files.
#include "Menus/ListaMisiones.h"

#include "Main/GestorAplicacion.h"
#include "utils/DocumentoMsb.h"
#include "utils/GestorFicheros.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/RutasInstalacion.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"

#include <cstring>
#include <utility>

namespace {

// The child's word cut to "max" characters; "presente" tells whether the child holds a word.
std::string TextoTag(const NodoMsb& nodo, const char* tag, size_t max, bool* presente = nullptr) {
    const NodoMsb* h = nodo.FindTag(tag);
    const char* texto = h ? h->GetCadena() : nullptr;
    if (presente) *presente = texto != nullptr;
    return texto ? std::string(texto).substr(0, max) : std::string();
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
    std::string terminado(texto, tamano);
    ParserMsb local;
    ParserMsb* parser = g_ParserMsb;
    if (!parser) {
        local.Init();
        parser = &local;
    }
    DocumentoMsb* doc = parser->ParseTexto(terminado.c_str(), nullptr);
    const NodoMsb* raiz = doc ? doc->GetRaiz() : nullptr;
    if (!raiz) {
        if (doc) parser->FreeDocumento(doc);
        return 0;
    }
    bool hayMis = false;
    for (int32_t i = 0; i < raiz->GetNumElementos(); i++) {
        const NodoMsb* n = raiz->GetElemento(i);
        if (!n) continue;
        std::string mis = TextoTag(*n, "MIS", 259, &hayMis);
        if (!hayMis) continue;
        auto e = std::make_unique<EntradaMision>();
        e->mis = mis;
        e->dir = TextoTag(*n, "DIR", 259);
        if (e->dir.empty()) e->dir = e->mis;
        e->ficheroProgreso = TextoTag(*n, "FICHERO_PROGRESO", 259);
        std::string htit = TextoTag(*n, "HTIT", 9);
        e->idTitulo = EmpaquetaIdTexto(htit.c_str());
        e->titulo = g_TablaCadenas ? g_TablaCadenas->GetCadena(e->idTitulo) : nullptr;
        bool hayRolling = false;
        std::string rolling = TextoTag(*n, "ROLLING", 255, &hayRolling);
        if (hayRolling) e->rolling = rolling;
        if (const NodoMsb* aliados = n->FindTag("ALIADOS")) {
            for (int32_t a = 0; a < aliados->GetNumElementos(); a++) {
                const NodoMsb* aliado = aliados->GetElemento(a);
                const char* nombre = aliado ? aliado->GetCadena() : nullptr;
                e->aliados.push_back(std::string(nombre ? nombre : "").substr(0, 31));
            }
        }
        CopiaClave(e->claveFacil, TextoTag(*n, "CLAVE_FACIL", 5));
        CopiaClave(e->claveNormal, TextoTag(*n, "CLAVE_NORMAL", 5));
        CopiaClave(e->claveDificil, TextoTag(*n, "CLAVE_DIFICIL", 5));
        std::string depende = TextoTag(*n, "DEPENDE_DE", 259);
        if (!depende.empty()) e->dependeDe = depende;
        e->conceptosPuntua = n->GetIntTag("CONCEPTOS_PUNTUA", 0);
        bool hayTipo = false;
        std::string tipo = TextoTag(*n, "TIPO_MISION", 255, &hayTipo);
        if (hayTipo) {
            if (tipo == "CHICHINABO")
                e->tipo = kMisionBonus;
            else if (tipo == "TUTORIAL")
                e->tipo = kMisionTutorial;
        }
        entradas.push_back(std::move(e));
    }
    bool vacia = raiz->GetNumElementos() == 0;
    parser->FreeDocumento(doc);
    return (vacia || hayMis) ? 0 : 1;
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
