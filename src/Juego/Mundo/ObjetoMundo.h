// Stand-in for the world's objects until the world is built: the named, keyed and owned objects
// of its lists, with the anchor of the safe references to them.
#pragma once

#include "Juego/Bichos/RefSegura.h"

#include <cstdint>
#include <string>

class Bicho;

class ObjetoMundo {
public:
    explicit ObjetoMundo(const char* nombre = "", int32_t clave = -1, Bicho* dueno = nullptr)
        : nombre_(nombre ? nombre : ""), clave_(clave), dueno_(dueno) {
        RefSegura::InitAncla(&ancla_);
    }
    ~ObjetoMundo() { RefSegura::ClearAll(&ancla_); }
    ObjetoMundo(const ObjetoMundo&) = delete;
    ObjetoMundo& operator=(const ObjetoMundo&) = delete;

    const char* GetNombre() const { return nombre_.c_str(); }
    int32_t GetClave() const { return clave_; }
    Bicho* GetDueno() const { return dueno_; }
    void SetDueno(Bicho* dueno) { dueno_ = dueno; }
    RefSegura* GetAncla() { return &ancla_; }

private:
    std::string nombre_;
    int32_t clave_;
    Bicho* dueno_;
    RefSegura ancla_;
};
