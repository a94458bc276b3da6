// Prepared destructions fired by a four-character key: the graphic ones switch blocks of a
// scenario's 3D scene on and off, the logical ones open windows and doors, remove ladders and
// hooks, make floor polygons unwalkable and drop the auto-transfers into the destroyed scenarios.
// Each entry fires once and is then deleted; a saved game keeps the entries still waiting.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class Bicho;
class DescFachada;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;

// A four-character text packed first character highest; false for any other length.
bool LeeClaveDestrozo(const char* texto, int32_t& clave);

using NombreBloque = std::array<char, 32>;

struct DestrozoGrafico {
    int32_t clave = 0;
    int32_t escenario = -1;
    std::vector<NombreBloque> activables;
    std::vector<NombreBloque> desactivables;
};

class GestorDestrozosGraficos {
public:
    // Deletes what an earlier load read, reads every child and marks the manager active. 0.
    int Load(const NodoMsb* seccion);
    int Init() { return 0; }
    int Reset() { return 0; }
    void Actualiza() {}
    // Fires the first entry with the key and deletes it; none, nothing.
    void Activa(int32_t clave);
    void Libera();
    // Entry count, then each entry: key, scenario, both block lists. 0, or 1 on failure (a
    // failed load empties the manager and marks it inactive).
    int Serializa(int grabar, StreamGrabacion* s);
    // The block in the world's saved game: the active byte, then Serializa.
    int SerializaEnMundo(int grabar, StreamGrabacion* s);

    uint8_t activo = 0;
    std::vector<DestrozoGrafico> entradas;
};

struct DestrozoLogico {
    int32_t clave = 0;
    std::vector<int32_t> escenarios;
    std::vector<PoligonoSuelo*> poligonos;
    std::vector<DescFachada*> fachadas;
    std::vector<Bicho*> puertas;
};

class GestorDestrozosLogicos {
public:
    // Entity event and impact template that tell an entity its place was destroyed.
    static constexpr int32_t kEventoDestrozo = 5;
    static constexpr int32_t kPlantillaDestrozo = 10;

    int Load(const NodoMsb* seccion);
    int Init() { return 0; }
    int Reset() { return 0; }
    void Actualiza() {}
    // Fires the first entry with the key (objects, auto-transfers, facades, polygons, doors) and
    // deletes it; none, nothing.
    void Activa(int32_t clave);
    void Libera();
    // Entry count, then each entry: key, scenarios, polygons, facades and doors; then the scenarios
    // whose auto-transfers fired entries removed, removed again from the mission's list on load.
    // 0, or 1.
    int Serializa(int grabar, StreamGrabacion* s);
    // The active byte twice, then Serializa.
    int SerializaEnMundo(int grabar, StreamGrabacion* s);

    // The windows, doors, ladders and hooks of the entry's places, and the entities there told.
    static void DestruyeObjetos(const DestrozoLogico& d);
    // The world's auto-transfers into the entry's scenarios leave, their source flags cleared.
    static void QuitaAutoTransfers(const std::vector<int32_t>& escenarios);

    uint8_t activo = 0;
    std::vector<DestrozoLogico> entradas;
    // Scenarios of the fired entries, in firing order, each once.
    std::vector<int32_t> escenariosSinTransfers;
};
