// A script group's members: references by name with the script status each member reports (event
// 93), and the questions the group, the scripts and the mission logic ask of them.
#pragma once

#include "Juego/Criaturas/InstanciaScript.h"
#include "Juego/Mision/RefMiembro.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class CriterioSeleccion;
class GrupoScript;
class NodoMsb;
class StreamGrabacion;

struct EntradaMiembro {
    RefMiembro ref;
    // The member's own record (free byte, attitude word, current script); null until reported.
    ResultadoScript* estado = nullptr;
    // The member's last script, kept when the group stops it.
    ResultadoScript refScript;
};

class ListaMiembros {
public:
    // Asks a member for its script status: it stores a pointer to its record at the address.
    static constexpr int32_t kEventoEstadoScript = 93;
    // Saved capacities and counts above this are a damaged save.
    static constexpr int32_t kMaxMiembros = 65536;

    ListaMiembros() = default;
    ListaMiembros(const ListaMiembros&) = delete;
    ListaMiembros& operator=(const ListaMiembros&) = delete;

    // One unresolved entry per MIEMBROS name that the world has a creature of. Always 0.
    int Load(const NodoMsb* miembros);
    void Free();
    // The first failing entry's result; 0 when all resolve.
    int Resuelve();
    void AddBicho(Bicho* b);
    void RemoveBicho(const Bicho* b);
    void RefrescaEstados();
    bool IsMiembro(const Bicho* b) const { return GetIndiceBicho(b) >= 0; }
    bool IsMiembroRef(const RefMiembro& r) const { return GetIndiceRef(r) >= 0; }
    int32_t GetIndiceBicho(const Bicho* b) const;
    int32_t GetIndiceRef(const RefMiembro& r) const;
    uint32_t CuentaVivos() const;
    uint32_t CuentaVivosNoAmordazados() const;
    bool TodosInactivos() const;
    bool TodosEnZona(int32_t zona) const;
    bool EstaDisponibleParaScript(const RefMiembro& r) const;
    EntradaMiembro* GetMasCercano(const float pos[3]) const;
    bool Cumple(int32_t indice, const CriterioSeleccion& c) const;
    // Appends the chosen members to salida; true when it made references of its own (BICHO and
    // OCUPA_POSPREDEF) rather than copies of entries.
    bool Selecciona(const CriterioSeleccion& c, std::vector<RefMiembro>& salida, const Bicho* referencia) const;

    int32_t GetNum() const { return cuenta; }
    EntradaMiembro* GetEntrada(int32_t i) const { return i >= 0 && i < cuenta ? entradas[size_t(i)].get() : nullptr; }

    // The 12-byte header: loaded byte, three zero bytes, capacity, count.
    int SerializaCabecera(int grabar, StreamGrabacion* s);
    // The entries after the header: 36 bytes each (name, kind) and the script references.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    int32_t capacidad = 0;
    int32_t cuenta = 0;
    GrupoScript* grupo = nullptr;

private:
    bool Prueba(int32_t i, const CriterioSeleccion& c) const;
    void Ordena(std::vector<int32_t>& orden, const float pos[3]) const;
    void Sincroniza();

    std::vector<std::unique_ptr<EntradaMiembro>> entradas;
};
