// The mission's rules (section REGLAS): loaded with the mission, resolved on its first update and
// after a load, checked and evaluated in file order every tick, told of events, deaths and item
// transfers, and saved with the mission.
#pragma once

#include "Juego/Mision/Regla.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class Mision;
class NodoMsb;
class StreamGrabacion;

class GestorReglas {
public:
    static constexpr uint32_t kMaxReglas = 65536;

    // One rule per element; always 0. A rule that stays inactive is named on standard error with
    // "origen" (the mission).
    int Load(const NodoMsb* nodo, const char* origen = nullptr);
    void Libera();
    void Resolve();
    void Resolve2();
    void Update();
    void OnEvento(int32_t evento);
    void OnBichoMuerto(Bicho* b);
    void OnInteraccion(Bicho* objeto, Bicho* receptor);
    void OnInteraccion2(Bicho* objeto, Bicho* poseedor);
    void OlvidaBicho(const Bicho* b);
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    // In file order; an entry may be empty.
    std::vector<std::unique_ptr<Regla>> reglas;
    // The mission its conditions and operations read (not owned).
    Mision* mision = nullptr;
};
