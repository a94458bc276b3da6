// The mission's representation manager: each representation file is loaded once, on first request,
// and shared by every animator that asks for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Representacion;

class GestorRepresentaciones {
public:
    ~GestorRepresentaciones() { Libera(); }
    // Releases what it holds and reads the substitution flag; 0.
    int Init();
    // The representation of the file (after substitution), loading it when new; null on failure. A
    // file that fails is named once on standard error and not read again.
    Representacion* GetRepresentacion(const char* fichero);
    void Libera();

    bool IsIniciado() const { return iniciado; }
    bool GetSustitucion() const { return sustitucion; }
    int32_t GetNumRepresentaciones() const { return int32_t(representaciones.size()); }

private:
    bool iniciado = false;
    bool sustitucion = false;
    std::vector<std::unique_ptr<Representacion>> representaciones;
    std::vector<std::string> fallidas;
};
