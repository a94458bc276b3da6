// Stand-ins for the named pieces of the map geometry until it is built: cables, dynamic lights
// and facade descriptions, with what the save references look them up by.
#pragma once

#include <cstdint>
#include <string>

class Cable {
public:
    explicit Cable(const char* nombre = "") : nombre_(nombre ? nombre : "") {}
    const char* GetNombre() const { return nombre_.c_str(); }

private:
    std::string nombre_;
};

class LuzDinamica {
public:
    explicit LuzDinamica(const char* nombre = "") : nombre_(nombre ? nombre : "") {}
    const char* GetNombre() const { return nombre_.c_str(); }

private:
    std::string nombre_;
};

class DescFachada {
public:
    explicit DescFachada(int32_t id = 0) : id_(id) {}
    int32_t GetId() const { return id_; }
    // Bit 0x10000: in play.
    uint32_t flags = 0x10000;

private:
    int32_t id_;
};
