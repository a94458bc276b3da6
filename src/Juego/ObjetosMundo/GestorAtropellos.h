// The world's contact pass, once per tick after every entity's update: which bodies touch which
// (events 38 and 39 and the motors' contact lists), street lamps that vehicles drive into, and the
// warnings to creatures in front of or behind a moving vehicle or inside a flee circle (event 160).
#pragma once

#include "Juego/Volumenes/Poligono.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Bicho;
class Dummy;
class Mundo;
class NodoMsb;
class PoligonoSuelo;
class RejillaBichos;
class StreamGrabacion;
class VolColision;

// The point passed with event 160: where to get out of the way to.
struct RegistroEscape {
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
};

class GestorAtropellos {
public:
    static constexpr int32_t kEventoContacto = 38;
    static constexpr int32_t kEventoContactoVolumen = 39;
    static constexpr int32_t kEventoEscape = 160;

    GestorAtropellos() = default;
    virtual ~GestorAtropellos() = default;
    GestorAtropellos(const GestorAtropellos&) = delete;
    GestorAtropellos& operator=(const GestorAtropellos&) = delete;

    // Clears the escape record and makes the working arrays; 0.
    int Reset();
    int Load(const NodoMsb*) { return 0; }
    // The per-tick pass.
    void Update();
    // Empties every sector's walker grid and files each walker standing on a polygon in it, as the
    // pass does; a loaded game refills it so its first tick sees the walkers the saved one saw.
    static void LlenaRejillas(Mundo& m);
    void ClearAviso() { escape = RegistroEscape{}; }
    void Nada() {}
    // Loaded byte; when set, the reserved word and the escape record as a world position. A
    // failure clears the loaded byte; 0, or 1 on failure.
    int SerializaEnMundo(int grabar, StreamGrabacion* s);
    // The entity's collision bounds widened by 12: min x, max x, max y, min y.
    static void CalculaEscape(VolColision* v, const Bicho* b, float (&limites)[4]);

    // Warns the walkers in front of or behind a vehicle with warning zones.
    void AvisaAtropello(Bicho* v);

    uint8_t cargado = 0;
    std::vector<Bicho*> peatones;
    std::vector<Bicho*> movidos;
    std::vector<Bicho*> quietos;
    std::vector<Bicho*> pistas;
    std::vector<Dummy*> volumenes;
    RegistroEscape escape;
    int32_t reservado = 0;
    std::vector<int32_t> claves;
    // The outline of the fence area being tested: the fence line 6 wide, standing at its middle.
    Poligono volumenValla;

private:
    void Clasifica();
    void ContactosPeaton(Bicho* w);
    // The fence areas of the walker's scenario that his volume touches record him, while he uses
    // an object.
    void ContactosVallas(Bicho* w);
    void ContactosCuerpo(size_t i);
    void ContactosCuerpoPeaton(Bicho* b, bool soloAliados);
    void ContactosVolumen(Dummy* d, const std::vector<Bicho*>& lista);
    void Farolas(Bicho* v);
    void Huidas();
    void Cuerdas(Mundo& m);
    // Sends event 160 with a copy of the escape record of its own.
    void Avisa(Bicho* w);
};
