// Script groups: a named team of members with its compiled scripts, its group program, flags,
// variables and the launch requests its members' scripts queue.
#pragma once

#include "Juego/Mision/ListaMiembros.h"
#include "Juego/Scripts/ProgramaGrupo.h"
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

// A registered ON_GOTO or ON_GOSUB.
struct ManejadorOn {
    int32_t comando = -1;
    uint8_t eliminar = 0;
    CondicionGrupo* condicion = nullptr;
};

class GrupoScript {
public:
    static constexpr int32_t kMaxManejadores = 10;
    static constexpr int32_t kMaxFlagsConfigurables = 19;
    // Saved request counts above this are a damaged save.
    static constexpr int32_t kMaxPeticionesGuardadas = 4096;
    // Events between the group and its members.
    static constexpr int32_t kEventoLanzaScript = 94;
    static constexpr int32_t kEventoParaScript = 97;

    GrupoScript();
    ~GrupoScript();
    GrupoScript(const GrupoScript&) = delete;
    GrupoScript& operator=(const GrupoScript&) = delete;

    // The header: NOMBRE (required), FLAGS_CONFIGURABLES_EP and VARIABLES (parent: compartidas).
    // 0, or 1 when the group fails.
    int Load(const NodoMsb* nodo, int32_t indice, const Variables* compartidas = nullptr);
    int LoadFlagsConfigurables(const NodoMsb* nodo);
    // The body: GRUPO_ASESINO, MIEMBROS (unless kept), SCRIPTS, SCRIPT_DE_GRUPO and
    // FLAGS_ESTADO_PUBLICO. 0, or 1 when the group fails.
    int Init_ScriptDeGrupo(const NodoMsb* nodo, bool mantenerMiembros);
    // Binds the scripts, the program, the members and the variables; 1 fails the group.
    int InitScripts();
    // Makes the group a receiver of the events its program's conditions wait for.
    void RegistraEventos();
    // Once per world tick: the queued requests, the program and the handlers.
    void Update();
    void Paso();
    bool LanzaScript(int32_t comando);
    bool LanzaEnSeleccion(int32_t script, const CriterioSeleccion& criterio, int32_t comando);
    bool LanzaScriptEnMiembro(int32_t script, const RefMiembro& miembro, int32_t comando, uint8_t mantenerAnterior,
                              const ListaValoresScript* argumentos);
    void FinalizaScript(int32_t comando);
    void OnEvento(uint32_t id);
    void CompruebaOn();
    void EliminaOn(int32_t comando);
    // Compiles a script node with the group's variables as parent of its own and adds it; null
    // when it does not compile (the compiler names it).
    Script* CargaScript(const NodoMsb* nodo);
    // Adds a script (owned) and gives it its number.
    Script* AddScript(std::unique_ptr<Script> s);
    Script* GetScript(int32_t n) const;
    int32_t GetNumScripts() const { return int32_t(scripts_.size()); }
    int32_t GetNumScript(const char* nombre) const;
    int32_t GetIndiceScript(const Script* s) const;
    // Dropped when the group has failed or is serving its requests.
    void AddPeticion(const PeticionGrupo& p);
    // Bit 12 + i for configurable flag i (any case); 0 when unknown.
    uint32_t GetMascaraFlag(const char* nombre) const;
    const char* GetNombre() const { return nombre.c_str(); }
    // The manager's part of the saved group: the 80-byte block, the queued requests and the
    // handlers. A load checks them against the group read from the mission. 0, or 1.
    int SerializaBloque(int grabar, StreamGrabacion* s);
    // The rest: the variables, the members and the program's run-time block. 0, or 1.
    int Serializa(int grabar, StreamGrabacion* s);
    // After a saved game: the restored members and queued requests bind to the world's objects and
    // the members' script states are asked for.
    void ResuelveRestaurados();
    // One suspended caller's script reference and variable table; 1 when the load failed.
    static int SerializaVariables(MarcoScript& marco, int grabar, StreamGrabacion* s);

    uint8_t cargado = 0;
    uint8_t valido = 0;
    uint8_t iniciado = 0;
    uint8_t esperando = 0;
    uint8_t terminado = 0;
    uint8_t fallido = 0;
    uint8_t pasoSiguiente = 0;
    uint8_t refrescarMiembros = 0;
    int32_t comandoActual = 0;
    int32_t numManejadores = 0;
    int32_t ticksEspera = 0;
    int32_t contadorMata = 0;
    uint32_t flagsPublicos = 0;
    // -1 none, 0 ticks, 1 for ever, 2 until a condition.
    int32_t tipoEspera = -1;
    int32_t grupoAsesino = -1;
    CondicionGrupo* condicionEspera = nullptr;
    ManejadorOn manejadores[kMaxManejadores];
    ProgramaGrupo programa;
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
    bool sirviendo_ = false;
};

// The world's script group manager; null without a world or before its read.
GestorGruposScript* GetGestorGruposScript();
