// The interface unlock table: named bytes that interface elements register by name and the
// mission-specific logic sets, so that buttons appear or unlock as the mission goes on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class StreamGrabacion;

class TablaDesbloqueos {
public:
    struct Nombre {
        std::string nombre;
        int32_t indice = 0;
    };

    // Empties the table and marks it loaded; always 0.
    int Reset();
    void Libera();
    // The index of the name (any case), registering it with value 0 when new; -1 for null.
    int32_t GetIndice(const char* nombre);
    // The same without registering; -1 when none.
    int32_t FindIndice(const char* nombre) const;
    uint8_t GetValor(int32_t indice) const;
    void SetValor(int32_t indice, uint8_t valor);

    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    std::vector<uint8_t> valores;
    std::vector<Nombre> nombres;
};
