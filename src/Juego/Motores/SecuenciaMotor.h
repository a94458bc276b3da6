// Drives an entity's motor through the nodes of a planned network route, one rail order per
// node, and maps the motor's order state to the route's result.
#pragma once

#include <cstdint>

class Bicho;
class EstadoRutaNodos;
class StreamGrabacion;

class SecuenciaMotor {
public:
    // Results: the motor's order state, failed as 4, and 3 while paused.
    enum : int32_t { INACTIVO = 0, EN_CURSO = 1, HECHO = 2, PAUSADO = 3, FALLIDO = 4 };

    // The words of the rail orders: CambiaRail (edge id, node, speed), IrAPosicionRuta (end
    // parameter, speed); a float travels as its bits.
    static intptr_t PalabraFloat(float v);
    static float FloatDePalabra(intptr_t v);

    int32_t Init(Bicho* dueno);
    void Release() { cargado = 0; }
    void Reset();
    void SetSecuencia(EstadoRutaNodos* r) { ruta = r; }
    int32_t Start();
    void Update();
    void Stop();
    void Pausa();
    void Reanuda();
    void Nada() {}
    // The runner's fields (the owner and route are re-linked by the route that owns it).
    int32_t Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    Bicho* dueno = nullptr;
    EstadoRutaNodos* ruta = nullptr;
    int32_t resultado = INACTIVO;
    uint8_t enMarcha = 0;
    uint8_t finalDado = 0;
    uint8_t pausado = 0;
    int32_t siguiente = 0;
    float velocidad = 1.0f;

private:
    void Paso();
    int32_t EstadoMotor() const;
    int32_t Mapea(int32_t estado) const;
};
