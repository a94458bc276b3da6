// A read-only file read at given offsets, without a shared position, so that several threads
// can read it at once.
#pragma once

#include <cstdint>
#include <string>

class LecturaPosicional {
public:
    LecturaPosicional() = default;
    ~LecturaPosicional() { Cierra(); }
    LecturaPosicional(const LecturaPosicional&) = delete;
    LecturaPosicional& operator=(const LecturaPosicional&) = delete;

    // Opens a real path for reading. False when it cannot be opened or is not a regular file.
    bool Abre(const std::string& rutaReal);
    // Opens the "tamano" bytes from "inicio" of a real file (a file packed in an archive); offsets
    // count from "inicio". False as above, or when that part does not lie within the file.
    bool Abre(const std::string& rutaReal, uint64_t inicio, uint64_t tamano);
    void Cierra();
    bool IsAbierto() const { return fd_ >= 0; }
    // Size at open time (of the part, when one was opened).
    uint64_t GetTamano() const { return tamano_; }
    // Reads up to n bytes at the offset; the bytes read (fewer at the end of the file), -1 on error.
    int64_t LeeEn(uint64_t offset, void* destino, uint32_t n) const;

private:
    int fd_ = -1;
    uint64_t inicio_ = 0;
    uint64_t tamano_ = 0;
};
