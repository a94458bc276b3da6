// Street lamps: scenery that explosions and collisions knock down. A standing lamp keeps a
// collision cylinder and makes the floor polygon under it unwalkable.
#pragma once

#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <cstdint>

class Bicho;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;

class Farola {
public:
    static constexpr uint32_t kFlagBaseFarola = 0x8000000;
    enum : int32_t { IMPACTO_EXPLOSION = 8, IMPACTO_CHOQUE = 9 };

    // Empty and not loaded; the reader or the saved game fills it.
    Farola() = default;
    // Clears the loaded flag and releases the graphic and the cylinder.
    ~Farola();
    Farola(const Farola&) = delete;
    Farola& operator=(const Farola&) = delete;

    // Reads one FAROLAS entry: 0 on success, 1 without POSMUNDO or ABI.
    int Load(const NodoMsb* nodo);
    void Libera();
    // Code 8 knocks the lamp down with half the force, code 9 with all of it; 1 when ignored.
    int OnExplosion(const int32_t impacto[3], uint32_t angulo, float fuerza);
    // The fall: the stump, the pole as a decorative effect, the lantern thrown as an entity with a
    // bouncing motor, and the crash. A pole or lantern that cannot be made is left out.
    void Derriba(uint32_t angulo, float fuerza);
    // A neutral entity at the point with a bouncing behaviour and motor thrown with the velocity,
    // added to the world; null (and nothing left behind) on failure.
    static Bicho* CreaFarol(const char* nombre, const float (&pos)[3], PoligonoSuelo* poligono, const float (&v)[3],
                            uint32_t angulo);
    // The fall angle for a push: the push itself inside the arc from the first angle up to the
    // second (wrapping), else the nearer end, the second on a tie.
    static uint32_t AnguloCaida(uint32_t a, uint32_t b, uint32_t empuje);
    // Two-way save: 53 bytes, the two angles, the cylinder, the graphic (its block and its own save,
    // which rebuilds it on load) and the base polygon.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    char nombre[32] = {};
    float pos[3] = {};
    int32_t escenario = -1;
    uint8_t derribada = 0;
    ColisionCilindro volumen;
    ObjetoGrafico objeto;
    PoligonoSuelo* poligono = nullptr;
    uint32_t angulo1 = 0;
    uint32_t angulo2 = 0;
    float fuerzaCaida = 0;
};
