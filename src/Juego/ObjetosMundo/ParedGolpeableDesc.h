// A stretch of wall characters can knock on, read from the mission's "PAREDES_GOLPEABLES".
#pragma once

#include <cstdint>
#include <string>

class NodoMsb;
class StreamGrabacion;

class ParedGolpeableDesc {
public:
    static constexpr int32_t kLargoNombre = 100;

    // 0 when the record is valid (its height above 0), 1 otherwise or without a node.
    int Load(const NodoMsb* nodo);
    // Both ends of the base; nothing unless both outputs are given.
    void GetBase3D(float izq[3], float der[3]) const;
    void GetBase2D(float izq[2], float der[2]) const;
    void Libera();
    // Valid byte; when valid, the name (presence word and counted text) and the 32-byte block.
    int Serializa(int grabar, StreamGrabacion* s);

    bool IsValida() const { return valida != 0; }
    // Empty when the wall has no name.
    const std::string& GetNombre() const { return nombre; }
    int32_t GetEscenario() const { return escenario; }
    float GetAltura() const { return altura; }

private:
    void Limpia();

    uint8_t valida = 0;
    std::string nombre;
    int32_t escenario = 0;
    float baseIzq[3] = {};
    float baseDer[3] = {};
    float altura = 0;
};
