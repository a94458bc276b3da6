// Whole-file operations over POSIX.
#include "Plataforma/FicherosDisco.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The directory part of a path, "." when there is none.
std::string Directorio(const std::string& ruta) {
    size_t p = ruta.find_last_of('/');
    if (p == std::string::npos) return ".";
    return p == 0 ? "/" : ruta.substr(0, p);
}

void Sincroniza(const std::string& ruta, int flags) {
    int fd = ::open(ruta.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool PlataformaRenombra(const std::string& origenReal, const std::string& destinoReal) {
    int fd = ::open(origenReal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(origenReal.c_str(), destinoReal.c_str()) != 0) return false;
    // The new directory entry itself survives a crash only once the folder is flushed.
    Sincroniza(Directorio(destinoReal), O_RDONLY | O_DIRECTORY);
    return true;
}

bool PlataformaBorraFichero(const std::string& rutaReal) { return ::unlink(rutaReal.c_str()) == 0 || errno == ENOENT; }

bool PlataformaRenombraSinPisar(const std::string& origenReal, const std::string& destinoReal) {
    // A hard link fails when the target exists, so no earlier file is ever replaced.
    if (::link(origenReal.c_str(), destinoReal.c_str()) == 0) {
        ::unlink(origenReal.c_str());
        Sincroniza(Directorio(destinoReal), O_RDONLY | O_DIRECTORY);
        return true;
    }
    if (errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    // Folders without hard links: a plain rename after a look.
    struct stat st {};
    if (::lstat(destinoReal.c_str(), &st) == 0 || errno != ENOENT) return false;
    if (std::rename(origenReal.c_str(), destinoReal.c_str()) != 0) return false;
    Sincroniza(Directorio(destinoReal), O_RDONLY | O_DIRECTORY);
    return true;
}
