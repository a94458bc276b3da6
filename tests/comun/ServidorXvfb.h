// An X server of our own (Xvfb) on a free display for the tests that open real windows, stopped
// at the end. With a frame-buffer folder, the screen can be read back as the server shows it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

class ServidorXvfb {
public:
    // dirFramebuffer: when not empty, the server keeps its screen in an XWD file there.
    explicit ServidorXvfb(const std::string& dirFramebuffer = "");
    ~ServidorXvfb();
    ServidorXvfb(const ServidorXvfb&) = delete;
    ServidorXvfb& operator=(const ServidorXvfb&) = delete;
    // Empty when no server could be started.
    const std::string& Pantalla() const { return pantalla_; }
    // The screen as 0xRRGGBB pixels; false when there is no frame-buffer file or it cannot be read.
    bool LeePantalla(std::vector<uint32_t>& pixeles, int32_t& ancho, int32_t& alto) const;

private:
    void Para();
    pid_t pid_ = -1;
    std::string pantalla_;
    std::string dirFramebuffer_;
};

// Leak suppressions for the X and D-Bus client libraries, which keep a few allocations for the
// life of the process.
extern const char kSupresionesFugasX[];
// True when a program's output reports only leaks whose stacks name none of our sources: X client
// libraries unloaded at exit leave such allocations behind.
bool FugasSoloDeLibreriasX(const std::string& salida);
