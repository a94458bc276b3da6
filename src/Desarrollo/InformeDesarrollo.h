// The report of a developer run: whole lines to a file or to standard output, numbers written the
// same on every machine (floats "%.3f" with a point, whatever the locale), the game's Latin-1 texts
// as UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class InformeDesarrollo {
public:
    InformeDesarrollo() = default;
    ~InformeDesarrollo() { Cierra(); }
    InformeDesarrollo(const InformeDesarrollo&) = delete;
    InformeDesarrollo& operator=(const InformeDesarrollo&) = delete;

    // An empty path or "-" is standard output; a file is made anew. False when it cannot be.
    bool Abre(const std::string& ruta);
    // A file kept and written after its end, by this run and others at once. False when it cannot be.
    bool AbreAlFinal(const std::string& ruta);
    void Cierra();
    bool IsAbierto() const { return f_ != nullptr; }
    // Writes the line (Latin-1, written as UTF-8) and its newline in one write, flushed at once.
    void Linea(const std::string& texto);
    static std::string Utf8(const std::string& latin1);

    static std::string Real(double v);
    static std::string Entero(int64_t v) { return std::to_string(v); }

private:
    std::FILE* f_ = nullptr;
    bool propio_ = false;
};
