// Prisons: each names the predefined position its guarding patrol stands at and up to eight
// predefined positions that are its cells.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class EntradaNombre;
class NodoMsb;
class StreamGrabacion;

class Carcel {
public:
    static constexpr int kMaxCeldas = 8;

    // 0, or 1 without a patrol position.
    int Load(const NodoMsb* nodo);
    // Looks the patrol and cell positions up among the world's names (unknown ones give null).
    void Resuelve();
    void Clear();
    void FreeNombres();
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargada = 0;
    char posicionPatrulla[32] = {};
    // The cell names; the first numNombres are present.
    std::array<std::array<char, 32>, kMaxCeldas> nombresCelda{};
    int32_t numNombres = 0;
    char nombre[32] = {};
    EntradaNombre* patrulla = nullptr;
    std::array<EntradaNombre*, kMaxCeldas> celdas{};
};

class ListaCarceles {
public:
    // 0, or 1 when the list is missing or empty or a prison fails (nothing is kept then).
    int Load(const NodoMsb* gestor);
    void Resuelve();
    EntradaNombre* GetPosicionPatrulla(int32_t i) const;
    // The first resolved cell of prison i whose occupant word is 0; null when all are taken.
    EntradaNombre* FindCeldaLibre(int32_t i) const;
    // The first prison of that name (any case); -1 if none.
    int32_t FindIndice(const char* nombre) const;
    void FreeItems();
    void Destroy();
    // The saved form: 0, or 1 when the stream failed or holds fewer prisons than it counts.
    int Serializa(int grabar, StreamGrabacion* s);

    int32_t GetNumItems() const { return int32_t(items.size()); }
    Carcel* GetItem(int32_t i) const { return i >= 0 && i < GetNumItems() ? items[size_t(i)].get() : nullptr; }
    uint32_t GetCapacidad() const { return capacidad; }
    bool IsCargada() const { return cargada != 0; }

    // Compatibility with the map managers' common steps.
    int Init() { return 0; }
    void Actualiza() {}

private:
    void Append(std::unique_ptr<Carcel> c);

    uint8_t cargada = 0;
    std::vector<std::unique_ptr<Carcel>> items;
    uint32_t recorridos = 0;
    // The item array starts with 8 entries and grows by 4.
    uint32_t capacidad = 8;
};
