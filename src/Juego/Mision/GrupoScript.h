// Stand-in for a script group until the script language is built: its programs, state flags,
// configurable flag names, group variables and the start requests queued to it.
#pragma once

#include "Juego/Mision/ListaMiembros.h"
#include "Juego/Mision/Script.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GestorGruposScript;
class StreamGrabacion;
struct MarcoScript;

// A request to start a script of the group for a member.
struct PeticionGrupo {
    int32_t numScript = -1;
    RefMiembro miembro;
    uint8_t mantenerAnterior = 0;
    std::vector<ValorProvisional> argumentos;
};

class GrupoScript {
public:
    GrupoScript() { miembros.grupo = this; }
    GrupoScript(const GrupoScript&) = delete;
    GrupoScript& operator=(const GrupoScript&) = delete;

    // Adds a program to the group (owned) and gives it its number.
    ScriptProvisional* AddScript(std::unique_ptr<ScriptProvisional> s);
    ScriptProvisional* GetScript(int32_t n) const;
    int32_t GetNumScript(const char* nombre) const;
    int32_t GetIndiceScript(const ScriptProvisional* s) const;
    void AddPeticion(const PeticionGrupo& p) { peticiones.push_back(p); }
    // Bit 12 + i for configurable flag i (any case); 0 when unknown.
    uint32_t GetMascaraFlag(const char* nombre) const;
    const char* GetNombre() const { return nombre.c_str(); }
    // One suspended caller's program reference and variable table; 1 when the load failed.
    static int SerializaVariables(MarcoScript& marco, int grabar, StreamGrabacion* s);

    std::string nombre;
    uint32_t flagsEstado = 0;
    std::vector<std::string> flagsConfigurables;
    VariablesProvisionales variables;
    std::vector<PeticionGrupo> peticiones;
    ListaMiembros miembros;
    // The group's number in its manager.
    int32_t numero = 0;

private:
    std::vector<std::unique_ptr<ScriptProvisional>> scripts_;
};

// The world's script group manager; null without a world or before its read.
GestorGruposScript* GetGestorGruposScript();
