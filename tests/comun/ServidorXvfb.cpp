// The test X server.
#include "comun/ServidorXvfb.h"

#include "comun/Proceso.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

// Starts an Xvfb server on a display that looks free, reads its screen back as pixels and quiets
// the leak checker around X libraries. The constructor tries display numbers until a server's
// socket appears, and only then sets pantalla_; Para stops the server, both between attempts and
// at the end. LeePantalla works only when a frame-buffer folder was given.
const char kEntornoSinFugasX[] = "detect_leaks=0";

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Allocations this thread makes while the object lives are left out of the leak report. The calls
// must stay paired, which the object's scope ensures.
SinComprobarFugasX::SinComprobarFugasX() { __lsan_disable(); }
SinComprobarFugasX::~SinComprobarFugasX() { __lsan_enable(); }

// Under the leak checker the libraries SDL opens (display, input) stay loaded: what they keep
// for the whole process would otherwise turn into leaks from an unknown module when SDL closes
// them, and no suppression can name such frames. Defined here so the X tests' binary gets it.
extern "C" int dlclose(void*) { return 0; }
#else
// Without the address sanitizer the object does nothing, so tests can declare it in either build.
SinComprobarFugasX::SinComprobarFugasX() {}
SinComprobarFugasX::~SinComprobarFugasX() {}
#endif

ServidorXvfb::ServidorXvfb(const std::string& dirFramebuffer) : dirFramebuffer_(dirFramebuffer) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    // Starting from the pid spreads test processes that run at once: pid 1234 begins at 90 + 34 =
    // 124.
    for (int n = 90 + getpid() % 50; n < 400; ++n) {
        char socket[64], cerrojo[64];
        std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", n);
        std::snprintf(cerrojo, sizeof cerrojo, "/tmp/.X%d-lock", n);
        struct stat st;
        // A socket or a lock file is enough to take the number as used.
        if (stat(socket, &st) == 0 || stat(cerrojo, &st) == 0) continue;
        char pantalla[16];
        std::snprintf(pantalla, sizeof pantalla, ":%d", n);
        pid_ = fork();
        if (pid_ == 0) {
            if (dirFramebuffer_.empty())
                execl("/usr/bin/Xvfb", "Xvfb", pantalla, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                      static_cast<char*>(nullptr));
            else
                execl("/usr/bin/Xvfb", "Xvfb", pantalla, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-fbdir",
                      dirFramebuffer_.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Waits up to 100 x 50 ms, about 5 seconds, for the socket. If fork failed, pid_ is
        // negative and the loop is skipped.
        for (int i = 0; i < 100 && pid_ > 0; ++i) {
            if (stat(socket, &st) == 0) {
                pantalla_ = pantalla;
                return;
            }
            int estado;
            if (waitpid(pid_, &estado, WNOHANG) == pid_) {
                pid_ = -1; // lost the display to someone else: try the next
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Stops a server that never showed its socket before trying the next number; does nothing
        // if it was already collected.
        Para();
    }
}

ServidorXvfb::~ServidorXvfb() { Para(); }

void ServidorXvfb::Para() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    // Makes a second call harmless, as the pid is no longer ours after waitpid.
    pid_ = -1;
}

bool ServidorXvfb::LeePantalla(std::vector<uint32_t>& pixeles, int32_t& ancho, int32_t& alto) const {
    if (dirFramebuffer_.empty()) return false;
    std::string xwd = LeeFichero(dirFramebuffer_ + "/Xvfb_screen0");
    // The XWD header: big-endian 32-bit words.
    auto palabra = [&](size_t i) -> uint32_t {
        const auto* p = reinterpret_cast<const unsigned char*>(xwd.data()) + i * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    // A missing file reads as empty and stops here, before any header word is fetched.
    if (xwd.size() < 100) return false;
    const uint32_t cabecera = palabra(0), w = palabra(4), h = palabra(5), bpp = palabra(11), linea = palabra(12);
    const uint32_t orden = palabra(7), colores = palabra(19);
    if (bpp != 32 || w == 0 || h == 0 || w > 8192 || h > 8192) return false;
    // The pixels follow the header and the colour table of 12 bytes per entry: a 160-byte header
    // and 256 colours put them at 160 + 3072 = 3232.
    const size_t inicio = size_t(cabecera) + size_t(colores) * 12;
    if (xwd.size() < inicio + size_t(linea) * h) return false;
    pixeles.resize(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(xwd.data()) + inicio + size_t(y) * linea + x * 4;
            // With "orden" 0 the lowest byte comes first: bytes 33 22 11 00 (hex) give 0x112233.
            // The mask drops the unused top byte.
            uint32_t v = orden == 0 ? (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0])
                                    : (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
            pixeles[size_t(y) * w + x] = v & 0xFFFFFF;
        }
    ancho = int32_t(w);
    alto = int32_t(h);
    return true;
}
