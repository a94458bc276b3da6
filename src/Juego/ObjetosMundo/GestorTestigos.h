// The witness marker: the enemy watchers that see the point the player observes, visited in turn by
// one marker, the image "Testigo" of DATA\INTERFAZ\TESTIGO.GRL shown at the point.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class GELibreriaGrafica;
class GEObjeto3D;
class PoligonoSuelo;
class StreamGrabacion;

struct RegistroTestigo {
    Bicho* bicho = nullptr;
    uint8_t marcado = 0; // seen again since it was last shown
    int32_t fallos = 0;  // passes in which it was not seen
};

class GestorTestigos {
public:
    GestorTestigos();
    ~GestorTestigos();
    GestorTestigos(const GestorTestigos&) = delete;
    GestorTestigos& operator=(const GestorTestigos&) = delete;

    // Empty, not loaded.
    int Init();
    // Ready to show, hidden; loads the marker's library.
    int Load();
    // Removes the marker's object and frees its library.
    void Libera();
    // Shows the marker anew: no current witness, no witnesses. The marker's object is made in the
    // scene of its scenario the first time (without a drawing when the library or its image is
    // missing).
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
    // The marker in its scene; null without one.
    GEObjeto3D* GetObjeto() const { return objeto; }
    int32_t GetEscenario() const { return escenarioObjeto; }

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
    GEObjeto3D* objeto = nullptr;
    std::unique_ptr<GELibreriaGrafica> libreria;
    // The scenario whose scene holds the object.
    int32_t escenarioObjeto = 0;

    void CreaObjeto();
    void QuitaObjeto();
    // Moves the object to the scene of the point's scenario and to the point.
    void ColocaObjeto();
    void Oculta(bool oculto);
};
