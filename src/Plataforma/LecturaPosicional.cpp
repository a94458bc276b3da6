// Positioned reads with pread.
#include "Plataforma/LecturaPosicional.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Reads a regular file, or a part of it, at offsets counted from the start of that part. A size of
// UINT64_MAX means up to the end of the file. pread takes the position with each call, so reads
// share no file offset.
bool LecturaPosicional::Abre(const std::string& rutaReal) { return Abre(rutaReal, 0, UINT64_MAX); }

bool LecturaPosicional::Abre(const std::string& rutaReal, uint64_t inicio, uint64_t tamano) {
    Cierra();
    int fd = ::open(rutaReal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const uint64_t total = uint64_t(st.st_size);
    // Comparing with total - inicio avoids overflow in inicio + tamano. With 100 bytes, start 90
    // and size 20 fail, as 20 > 10.
    if (inicio > total || (tamano != UINT64_MAX && tamano > total - inicio)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    inicio_ = inicio;
    tamano_ = tamano == UINT64_MAX ? total - inicio : tamano;
    return true;
}

void LecturaPosicional::Cierra() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    inicio_ = 0;
    tamano_ = 0;
}

int64_t LecturaPosicional::LeeEn(uint64_t offset, void* destino, uint32_t n) const {
    if (fd_ < 0 || !destino) return -1;
    // Nothing past the end of the part.
    if (offset >= tamano_) return 0;
    if (n > tamano_ - offset) n = uint32_t(tamano_ - offset);
    auto* p = static_cast<uint8_t*>(destino);
    uint32_t hecho = 0;
    while (hecho < n) {
        ssize_t r = ::pread(fd_, p + hecho, n - hecho, off_t(inicio_ + offset + hecho));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        // The file ended before the size measured at opening; the bytes read so far are returned.
        if (r == 0) break;
        hecho += uint32_t(r);
    }
    return hecho;
}
