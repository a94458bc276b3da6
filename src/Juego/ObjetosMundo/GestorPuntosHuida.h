// Escape points inside the map: names of position-bank places, resolved once the map is ready,
// where fleeing characters go.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BancoPosiciones;
class NodoMsb;
class StreamGrabacion;
class Transfer;

class GestorPuntosHuida {
public:
    // Empty and not loaded.
    int Init();
    // The names of "POSICIONES" in order. 1 when the section or its list is missing, else 0.
    int Load(const NodoMsb* seccion);
    // Looks each name up in the bank (names not found are left out) and drops the names.
    void Resuelve(const BancoPosiciones* banco);
    const std::vector<Transfer*>& GetPuntos() const { return puntos; }
    // Case-blind; null when none.
    Transfer* FindPorNombre(const char* nombre) const;
    // Loaded byte; when loaded the point count and each point by name, found in the world's bank on
    // load. A point the bank does not know empties the list and fails the load. 0, or 1.
    int Serializa(int grabar, StreamGrabacion* s);
    int SerializaEnMundo(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

    bool IsCargado() const { return cargado != 0; }
    const std::vector<std::string>& GetNombres() const { return nombres; }

private:
    uint8_t cargado = 0;
    std::vector<std::string> nombres;
    std::vector<Transfer*> puntos;
};
