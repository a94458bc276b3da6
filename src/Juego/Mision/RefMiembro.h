// A script group's member reference: a creature (kind 0) or a patrol ente (kind 1) known by name
// until the world's objects exist, and the questions scripts and member lists ask of it.
#pragma once

#include <cstdint>

class Bicho;
class Ente;
class EntePatrulla;
class EntradaNombre;
class NodoMsb;
class PoligonoSuelo;
class Referenciable;

class RefMiembro {
public:
    // State bits of a creature read here: dead, out of action, and the two busy bits.
    static constexpr uint32_t kMuerto = 0x01;
    static constexpr uint32_t kFueraDeCombate = 0x20;
    static constexpr uint32_t kNoDisponible = 0x01 | 0x20 | 0x20000 | 0x40000;
    static constexpr uint32_t kAmordazado = 0x08000000;

    void Vacia();
    void SetCriatura(Bicho* b);
    void SetEnte(Ente* e);
    // 0, or 1: an empty name, or no object of that name (an unresolved reference then becomes a
    // patrol reference without a target).
    int Resolve();
    // Copies the target's token into the name; nothing without a target.
    void GetNombre();
    Referenciable* GetObjeto() const;
    bool Es(const Referenciable* objeto) const { return objeto && GetObjeto() == objeto; }
    // The node's text, at most 31 characters.
    void SetNombreNodo(const NodoMsb* nodo);
    bool IsInactivo() const;
    bool IsDisponible() const;
    // Gagged.
    bool TestFlag27() const;
    // Zero without a target.
    void GetPos(float p[3]) const;
    PoligonoSuelo* GetSector() const;
    int32_t GetEscenario() const;
    // The predefined position the creature occupies; none for a patrol.
    EntradaNombre* GetPosPredef() const { return clase == 0 && bicho ? posPredef : nullptr; }
    // A patrol answers 0.
    uint32_t GetAngulo() const;
    // In the mission map zone; false for a patrol.
    bool EnZona(int32_t zona) const;

    Bicho* bicho = nullptr;
    Ente* ente = nullptr;
    char nombre[32] = {};
    // -1 not resolved, 0 creature, 1 patrol.
    int32_t clase = -1;
    // Set by whoever gives the creature its post.
    EntradaNombre* posPredef = nullptr;

private:
    EntePatrulla* Patrulla() const;
};
