// Stand-ins for the named pieces of the map geometry until they are built: cables and dynamic
// lights, with what the save references look them up by; the facade descriptions are real.
#pragma once

#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/DescFachada.h"

#include <cstdint>
#include <string>

class LuzDinamica {
public:
    explicit LuzDinamica(const char* nombre = "") : nombre_(nombre ? nombre : "") {}
    const char* GetNombre() const { return nombre_.c_str(); }
    // The block in the world's saved game: the loaded byte and the name. 0, or 1 on failure.
    int SerializaEnMundo(int grabar, StreamGrabacion* s);

private:
    std::string nombre_;
};
