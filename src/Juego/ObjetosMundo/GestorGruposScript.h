// The world's script groups: read from the mission, started, ticked once per world tick, saved with
// the world; the shared variables of their scripts and the mission events bound to them.
#pragma once

#include "Juego/Scripts/Variables.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class GrupoScript;
class NodoMsb;
class RefMiembro;
class StreamGrabacion;

class GestorGruposScript {
public:
    // A mission event key bound to a shared variable (-1 when the name is not declared).
    struct VarEvento {
        int32_t evento = 0;
        int32_t variable = -1;
    };
    GestorGruposScript();
    ~GestorGruposScript();
    GestorGruposScript(const GestorGruposScript&) = delete;
    GestorGruposScript& operator=(const GestorGruposScript&) = delete;

    // The reader: 0, or the failing group's error (the manager then holds no groups). desdePartida
    // re-reads the definitions for a saved game, whose event bindings come from the save.
    int Load(const NodoMsb* nodo, bool desdePartida = false);
    // The groups bind their names (the first time, and after definitions read for a saved game; after
    // a saved game also their restored members and requests), then register their events. 0, or 1
    // when the shared table fails.
    int Start();
    void Libera();
    // One tick of every loaded group.
    void Actualiza();
    // Sets the shared variables bound to the event key.
    void OnEvento(int32_t evento);

    GrupoScript* GetGrupo(const char* nombre, int32_t* indice = nullptr) const;
    GrupoScript* GetGrupoN(int32_t indice) const;
    GrupoScript* GetGrupoDeBicho(const Bicho* b, int32_t* indice = nullptr) const;
    GrupoScript* GetGrupoDeMiembro(const RefMiembro& r, int32_t* indice = nullptr) const;
    void CambiaMiembroDeGrupo(Bicho* b, const char* grupo);
    void PasaMiembros(const char* destino, const char* origen);
    bool HayNombresRepetidos() const;
    int32_t GetNumGrupos() const { return int32_t(grupos.size()); }

    // The saved form: header, event bindings, shared variables, then each group. 0, or 1.
    int Serializa(int grabar, StreamGrabacion* s);
    int SerializaEnMundo(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

    uint8_t cargado = 0;
    uint8_t fallido = 0;
    std::vector<VarEvento> varEventos;
    // The groups in list order (the index is the group's number); tests may add groups they own.
    std::vector<GrupoScript*> grupos;
    Variables variables;

private:
    std::vector<std::unique_ptr<GrupoScript>> propios_;
    uint8_t iniciado_ = 0;
    uint8_t desdePartida_ = 0;
};
