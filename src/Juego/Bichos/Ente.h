// Stand-in for the creature support's entity (ente) until the entities are built: its name.
#pragma once

#include <string>

class Ente {
public:
    explicit Ente(const char* nombre = "") : nombre_(nombre ? nombre : "") {}
    const char* GetNombre() const { return nombre_.c_str(); }

private:
    std::string nombre_;
};
