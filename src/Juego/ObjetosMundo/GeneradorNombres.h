// Unique entity names: a prefix followed by a five-digit counter kept per prefix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class GeneradorNombres {
public:
    int Init() {
        contadores_.clear();
        return 0;
    }
    // Writes "%s%05d" (cut to 31 characters and to the buffer) and advances the prefix's counter.
    void Genera(char* salida, size_t tamano, const char* prefijo);

private:
    std::map<std::string, uint32_t> contadores_;
};

// The generator of the running game, until the world owns one.
GeneradorNombres& GetGeneradorNombres();
