// Install paths from the current directory and the path settings.
#include "utils/RutasInstalacion.h"

#include "Plataforma/Rutas.h"
#include "utils/Memoria.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

// Holds the install and CD folders and the extra mission text as heap strings owned by the object.
// Load frees the old values, puts the current directory in both folders, lets the platform's
// settings replace them, and then passes the resulting install folder to the platform layer.
RutasInstalacion* g_RutasInstalacion = nullptr;

char* DuplicaCadena(const char* texto) {
    if (!texto) texto = "";
    size_t n = std::strlen(texto);
    char* copia = static_cast<char*>(AllocMemoria(n + 1));
    if (copia) std::memcpy(copia, texto, n + 1);
    return copia;
}

char* AddBarraFinal(const char* texto) {
    if (!texto) texto = "";
    size_t n = std::strlen(texto);
    // An empty text stays empty, since a lone backslash would mean the root folder.
    bool falta = n > 0 && texto[n - 1] != '\\' && texto[n - 1] != '/';
    // Two extra bytes: one for the separator and one for the terminator.
    char* copia = static_cast<char*>(AllocMemoria(n + 2));
    if (!copia) return nullptr;
    std::memcpy(copia, texto, n);
    if (falta) copia[n++] = '\\';
    copia[n] = 0;
    return copia;
}

namespace {
void Reemplaza(char*& campo, char* nuevo) {
    // Callers build the new copy before the old text is freed here, so a field may be set from its
    // own current value.
    FreeMemoria(campo);
    campo = nuevo;
}
} // namespace

int RutasInstalacion::Load() {
    Free();
    std::string actual = PlataformaDirectorioActual();
    dirCd_ = AddBarraFinal(actual.c_str());
    // A second copy, because the two fields are freed separately.
    dirInstalacion_ = AddBarraFinal(actual.c_str());
    LeeRegistro();
    PlataformaSetDirInstalacion(GetDirInstalacion());
    iniciado_ = true;
    return 0;
}

void RutasInstalacion::LeeRegistro() {
    AjustesRutas a = PlataformaLeeAjustesRutas();
    // An empty setting is ignored, so the value already in place stays.
    if (a.hayExtraMision && !a.extraMision.empty()) SetValor("ExtraMision", a.extraMision.c_str());
    if (a.hayDirCd && !a.dirCd.empty()) SetValor("DirCd", a.dirCd.c_str());
    if (a.hayDirIns && !a.dirIns.empty()) SetValor("DirIns", a.dirIns.c_str());
}

void RutasInstalacion::SetValor(const char* nombre, const char* texto) {
    if (IgualTextoSinCaso(nombre, "ExtraMision"))
        Reemplaza(extraMision_, DuplicaCadena(texto));
    else if (IgualTextoSinCaso(nombre, "DirCd"))
        Reemplaza(dirCd_, AddBarraFinal(texto));
    else if (IgualTextoSinCaso(nombre, "DirIns"))
        Reemplaza(dirInstalacion_, AddBarraFinal(texto));
}

void RutasInstalacion::Free() {
    Reemplaza(extraMision_, nullptr);
    Reemplaza(dirCd_, nullptr);
    Reemplaza(dirInstalacion_, nullptr);
    iniciado_ = false;
}

bool NombreRelativoSeguro(const char* nombre, size_t maxLongitud) {
    if (!nombre || std::strlen(nombre) > maxLongitud) return false;
    if (nombre[0] == '\\' || nombre[0] == '/' || std::strchr(nombre, ':')) return false;
    // Refuses two dots in a row anywhere, so a plain name such as "a..b" fails too.
    return std::strstr(nombre, "..") == nullptr;
}
