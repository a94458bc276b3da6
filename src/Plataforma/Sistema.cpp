// File copies and the local time.
#include "Plataforma/Sistema.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

// Write may take fewer bytes than asked: with 65536 asked and 4096 taken, the loop goes on with
// the other 61440.
bool EscribeTodo(int fd, const char* p, ssize_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, size_t(n));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= w;
    }
    return true;
}

} // namespace

bool PlataformaCopiaFichero(const std::string& origen, const std::string& destino, bool fallaSiExiste) {
    int in = ::open(origen.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat so {
    }, sd{};
    // Device and inode match for one file even under another path or link. The test must precede
    // the open below, whose O_TRUNC would empty the source.
    if (::fstat(in, &so) != 0 || !S_ISREG(so.st_mode) ||
        (::stat(destino.c_str(), &sd) == 0 && sd.st_dev == so.st_dev && sd.st_ino == so.st_ino)) {
        ::close(in);
        return false;
    }
    // O_EXCL checks and creates in one step, so a target that appears after the stat still fails.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (fallaSiExiste ? O_EXCL : O_TRUNC);
    int out = ::open(destino.c_str(), flags, 0644);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!EscribeTodo(out, buf, n)) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // A delayed write error may surface only at close, so it fails the copy too.
    if (::close(out) != 0) ok = false;
    if (!ok) ::unlink(destino.c_str());
    return ok;
}

bool PlataformaFechaHoraLocal(FechaHoraLocal& f) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return false;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    f.anio = tm.tm_year + 1900;
    f.mes = tm.tm_mon + 1;
    f.dia = tm.tm_mday;
    f.hora = tm.tm_hour;
    f.minuto = tm.tm_min;
    f.segundo = tm.tm_sec;
    return true;
}
