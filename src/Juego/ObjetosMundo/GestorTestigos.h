// The witness marker: the enemy watchers that see the point the player observes, visited in turn by
// one marker.
#pragma once

#include <cstdint>
#include <vector>

class Bicho;
class PoligonoSuelo;
class StreamGrabacion;

struct RegistroTestigo {
    Bicho* bicho = nullptr;
    uint8_t marcado = 0; // seen again since it was last shown
    int32_t fallos = 0;  // passes in which it was not seen
};

class GestorTestigos {
public:
    // Empty, not loaded.
    int Init();
    // Ready to show, hidden.
    int Load();
    void Libera();
    // Shows the marker anew: no current witness, no witnesses.
    void Muestra();
    void SetPos(const float punto[3], PoligonoSuelo* poligono);
    // Hides the marker and forgets the witnesses.
    void Reset();
    // A watcher with an active vision sees the observed point.
    void AddTestigo(Bicho* b);
    // Once per tick while shown: moves the marker on to the next marked witness.
    void Actualiza();
    Bicho* GetActual() const { return actual; }
    // Drops a creature that leaves the world.
    void Quita(Bicho* b);
    // Loaded byte; when loaded: point and shown byte, polygon, the witnesses, ticks, marked count,
    // the current witness and the scenario. 0, or 1 on failure.
    int Serializa(int grabar, StreamGrabacion* s);
    int SerializaEnMundo(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

    bool IsMostrado() const { return mostrado != 0; }
    bool IsCargado() const { return cargado != 0; }
    int32_t GetNumMarcados() const { return numMarcados; }
    const std::vector<RegistroTestigo>& GetTestigos() const { return testigos; }
    // Ticks the marker stays on one witness.
    int32_t GetPeriodo() const;
    // The observed point.
    const float* GetPos() const { return pos; }
    PoligonoSuelo* GetPoligono() const { return poligono; }

private:
    float pos[3] = {};
    uint8_t mostrado = 0;
    PoligonoSuelo* poligono = nullptr;
    std::vector<RegistroTestigo> testigos;
    int32_t ticks = 0;
    int32_t numMarcados = 0;
    Bicho* actual = nullptr;
    int32_t escenario = 0;
    uint8_t cargado = 0;
};
