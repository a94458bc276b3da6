// Stand-in for a script group until groups run their programs: its compiled scripts, state flags,
// configurable flag names, group variables and the start requests queued to it.
#pragma once

#include "Juego/Mision/ListaMiembros.h"
#include "Juego/Scripts/Script.h"
#include "Juego/Scripts/Variables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GestorGruposScript;
class NodoMsb;
class StreamGrabacion;
struct MarcoScript;

// A request to start a script of the group for a member.
struct PeticionGrupo {
    int32_t numScript = -1;
    RefMiembro miembro;
    uint8_t mantenerAnterior = 0;
    // The parameters (a multi-type list); null when none are given.
    std::shared_ptr<ListaValoresScript> argumentos;
};

class GrupoScript {
public:
    GrupoScript();
    GrupoScript(const GrupoScript&) = delete;
    GrupoScript& operator=(const GrupoScript&) = delete;

    // Compiles a script node with the group's variables as parent of its own and adds it; null
    // when it does not compile (the compiler names it).
    Script* CargaScript(const NodoMsb* nodo);
    // Adds a script (owned) and gives it its number.
    Script* AddScript(std::unique_ptr<Script> s);
    Script* GetScript(int32_t n) const;
    int32_t GetNumScripts() const { return int32_t(scripts_.size()); }
    int32_t GetNumScript(const char* nombre) const;
    int32_t GetIndiceScript(const Script* s) const;
    void AddPeticion(const PeticionGrupo& p) { peticiones.push_back(p); }
    // Bit 12 + i for configurable flag i (any case); 0 when unknown.
    uint32_t GetMascaraFlag(const char* nombre) const;
    const char* GetNombre() const { return nombre.c_str(); }
    // One suspended caller's script reference and variable table; 1 when the load failed.
    static int SerializaVariables(MarcoScript& marco, int grabar, StreamGrabacion* s);

    std::string nombre;
    uint32_t flagsEstado = 0;
    std::vector<std::string> flagsConfigurables;
    // The group's own table: the parent of its scripts' tables.
    Variables variables;
    std::vector<PeticionGrupo> peticiones;
    ListaMiembros miembros;
    // The group's number in its manager.
    int32_t numero = 0;

private:
    std::vector<std::unique_ptr<Script>> scripts_;
};

// The world's script group manager; null without a world or before its read.
GestorGruposScript* GetGestorGruposScript();
