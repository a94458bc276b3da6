// Single-instance lock over flock and a Unix socket.
#include "Plataforma/Instancia.h"

#include "Plataforma/Rutas.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Holds one flock lock per name and lets later processes reach the holder over a Unix socket. Crea
// sets both paths, even when the lock turns out to be taken, so it has to run before AvisaPrimera.
// The holder then polls AtiendeAvisos.
const char kPeticion[] = "ACTIVA";

bool DireccionSocket(const std::string& ruta, sockaddr_un& dir) {
    std::memset(&dir, 0, sizeof dir);
    dir.sun_family = AF_UNIX;
    // The copy below takes the terminator too, so a path exactly as long as sun_path is refused.
    if (ruta.size() >= sizeof dir.sun_path) return false;
    std::memcpy(dir.sun_path, ruta.c_str(), ruta.size() + 1);
    return true;
}

std::string NombreFichero(const std::string& nombre) {
    std::string s;
    for (char c : nombre) s += (c == ' ' || c == '/' || c == '\\') ? '_' : c;
    return s;
}

} // namespace

CerrojoInstancia::~CerrojoInstancia() { Suelta(); }

bool CerrojoInstancia::Crea(const std::string& nombre) {
    Suelta();
    std::string base = PlataformaDirOutput() + "/" + NombreFichero(nombre);
    rutaCerrojo_ = base + ".lock";
    rutaSocket_ = base + ".sock";
    int fd = ::open(rutaCerrojo_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false; // cannot tell: behave as the only instance
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return true;
    }
    fd_ = fd;
    sockaddr_un dir{};
    // Only the lock holder gets here, so a socket file at this path is a leftover that would make
    // bind fail. Without a socket the lock is still kept; only the requests are lost.
    if (DireccionSocket(rutaSocket_, dir)) {
        ::unlink(rutaSocket_.c_str());
        int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 && ::listen(s, 4) == 0) {
            socket_ = s;
        } else if (s >= 0) {
            ::close(s);
        }
    }
    return false;
}

bool CerrojoInstancia::AtiendeAvisos() {
    if (socket_ < 0) return false;
    // Nothing waiting: no accept.
    pollfd pf{socket_, POLLIN, 0};
    if (::poll(&pf, 1, 0) <= 0 || !(pf.revents & POLLIN)) return false;
    bool pedido = false;
    for (;;) {
        // The listening socket is non-blocking, so accept4 fails once the queue is empty and ends
        // the loop. Requests queued together give a single true.
        int c = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) break;
        char buf[sizeof kPeticion] = {};
        ssize_t n = ::recv(c, buf, sizeof buf - 1, 0);
        // The terminator is not sent: sizeof is 7, so 6 bytes must arrive and match.
        if (n == ssize_t(sizeof kPeticion - 1) && std::memcmp(buf, kPeticion, sizeof kPeticion - 1) == 0) pedido = true;
        ::close(c);
    }
    return pedido;
}

bool CerrojoInstancia::AvisaPrimera() const {
    sockaddr_un dir{};
    if (!DireccionSocket(rutaSocket_, dir)) return false;
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 &&
              ::send(s, kPeticion, sizeof kPeticion - 1, MSG_NOSIGNAL) == ssize_t(sizeof kPeticion - 1);
    ::close(s);
    return ok;
}

void CerrojoInstancia::Suelta() {
    // A second instance has no socket here, so its release leaves the holder's socket file in
    // place.
    if (socket_ >= 0) {
        ::close(socket_);
        ::unlink(rutaSocket_.c_str());
        socket_ = -1;
    }
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}
