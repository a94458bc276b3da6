// File attributes through stat and chmod.
#include "Plataforma/AtributosFichero.h"

#include "Plataforma/Rutas.h"

#include <sys/stat.h>

// Paths are resolved, then examined with stat, which follows symbolic links. Any stat failure, not
// only a missing file, reads as not existing.
AtributosDisco PlataformaGetAtributos(const std::string& rutaPrograma) {
    AtributosDisco a;
    struct stat st {};
    if (::stat(PlataformaRutaReal(rutaPrograma).c_str(), &st) != 0) return a;
    a.existe = true;
    a.directorio = S_ISDIR(st.st_mode);
    a.soloLectura = (st.st_mode & S_IWUSR) == 0;
    return a;
}

bool PlataformaQuitaSoloLectura(const std::string& rutaPrograma) {
    std::string real = PlataformaRutaReal(rutaPrograma);
    struct stat st {};
    if (::stat(real.c_str(), &st) != 0) return false;
    // The mask drops the file type bits and keeps the other permissions: mode 0100444 becomes
    // 0644.
    return ::chmod(real.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool PlataformaEsDirectorioReal(const std::string& rutaReal) {
    struct stat st {};
    return ::stat(rutaReal.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
