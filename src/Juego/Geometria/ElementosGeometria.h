// Stand-ins for the named pieces of the map geometry until they are built: cables, with what the
// save references look them up by; the dynamic lights and facade descriptions are real.
#pragma once

#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/LuzDinamica.h"

#include <cstdint>
#include <string>

class Cable {
public:
    explicit Cable(const char* nombre = "") : nombre_(nombre ? nombre : "") {}
    const char* GetNombre() const { return nombre_.c_str(); }

private:
    std::string nombre_;
};
