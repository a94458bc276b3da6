// The world's objects: the named, keyed and owned objects of its lists, with the anchor of the safe references to them.
// A keyed object is a rope: its key and owner are its rope's.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/ObjetosMundo/Cuerda.h"

#include <cstdint>
#include <string>

class Bicho;

class ObjetoMundo {
public:
    explicit ObjetoMundo(const char* nombre = "", int32_t clave = -1, Bicho* dueno = nullptr)
        : nombre_(nombre ? nombre : "") {
        cuerda_.Reset(clave);
        cuerda_.SetDueno(dueno);
        RefSegura::InitAncla(&ancla_);
    }
    ~ObjetoMundo() { RefSegura::ClearAll(&ancla_); }
    ObjetoMundo(const ObjetoMundo&) = delete;
    ObjetoMundo& operator=(const ObjetoMundo&) = delete;

    const char* GetNombre() const { return nombre_.c_str(); }
    int32_t GetClave() const { return cuerda_.GetClave(); }
    Bicho* GetDueno() const { return cuerda_.GetDueno(); }
    void SetDueno(Bicho* dueno) { cuerda_.SetDueno(dueno); }
    RefSegura* GetAncla() { return &ancla_; }
    Cuerda& GetCuerda() { return cuerda_; }
    const Cuerda& GetCuerda() const { return cuerda_; }

private:
    std::string nombre_;
    Cuerda cuerda_;
    RefSegura ancla_;
};
