// Script instances: the running state of one group script for one member. The instance runs the
// control and immediate statements and stops at the first action statement, which its owner
// carries out before calling Run.
#pragma once

#include "Juego/Mision/RefMiembro.h"
#include "Juego/Scripts/Script.h"
#include "Juego/Scripts/Variables.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

class Bicho;
class Ente;
class GrupoScript;
class EntradaNombre;
class PoligonoSuelo;
class StreamGrabacion;

constexpr int32_t kMaxMarcosScript = 10;

// What the instance reports to its owner at a start and a stop.
struct ResultadoScript {
    uint8_t valido = 1;
    int32_t valorAnterior = -1;
    int32_t valorActual = -1;
    int32_t reservado = -1;
    Script* programaActual = nullptr;
    Script* programaAnterior = nullptr;
};

// A launch record, built by the script group and sent to the member with entity event 94.
struct PeticionScript {
    Script* programa = nullptr;
    GrupoScript* grupo = nullptr;
    // The parameters (a multi-type list, not owned); null when none are given.
    const ListaValoresScript* argumentos = nullptr;
    // The launching program command; -1 for a launch a script asked for.
    int32_t valor = 0;
    // Set by the member that starts the script.
    uint8_t iniciada = 0;
    uint8_t mantenerAnterior = 0;
    uint8_t aTodaCosta = 0;
};

// A suspended caller.
struct MarcoScript {
    uint8_t terminado = 0;
    int32_t sentencia = 0;
    int32_t etiqRecontinuar = 0;
    int32_t eventoInterrupcion = 0;
    uint32_t flags = 0;
    EntradaNombre* posRecontinuar = nullptr;
    std::unique_ptr<Variables> variables;
    Script* programa = nullptr;
};

// The movement request of IRAPOS and IRAPOSP.
struct ArgsAccionScript {
    int32_t entero = 0;
    uint8_t byte2 = 0;
    uint8_t byte3 = 0;
    // IRAPOS: the point; any other statement: the named position.
    float punto[3] = {};
    EntradaNombre* posicion = nullptr;
};

// A script argument printed as text, at most 255 characters.
struct TextoArgumento {
    char texto[256] = {};
    const char* c_str() const { return texto; }
    bool empty() const { return texto[0] == 0; }
    char operator[](size_t i) const { return texto[i]; }
    bool operator==(const char* otro) const { return std::strcmp(texto, otro) == 0; }
};

class InstanciaScript {
public:
    int Recrea();
    void Destroy();
    void SetYo(Bicho* b);
    void SetGrupo(Ente* e);
    void ResetCreatura();

    uint8_t Start(PeticionScript& peticion, ResultadoScript* resultado);
    void Run();
    void Recontinua();
    void UpdateCreatura();
    void Stop(ResultadoScript* resultado);
    void GetResultado(ResultadoScript* resultado) const;
    // The code of the current statement; -1 when none.
    int32_t GetCodigo() const;

    // The current value of argument i of the current statement; null when there is none.
    Variable* GetArg(int32_t i) const;
    // The 32-bit payload of argument i: numbers, angles, labels, states, flags and booleans as they
    // are, a text as its four-character code, a reference as a presence word.
    int32_t GetArgEntero(int32_t i) const;
    int32_t GetArg0() const { return GetArgEntero(0); }
    int32_t GetArg1() const { return GetArgEntero(1); }
    int32_t GetArg1Entero() const { return GetArgEntero(1); }
    // The creature of argument 0 (a creature or a member's creature); null when none.
    Bicho* GetArg0Bicho() const;
    Bicho* GetArg0Objeto() const { return GetArg0Bicho(); }
    int32_t GetArg0Grupo() const { return GetArgEntero(0); }
    uint8_t GetArg0Byte() const { return uint8_t(GetArgEntero(0)); }
    // A text argument's text; the printed value of any other. Kept in place: no heap on a tick.
    TextoArgumento GetArgTexto(int32_t i) const;
    TextoArgumento GetArg0Texto() const { return GetArgTexto(0); }
    TextoArgumento GetArg1Texto() const { return GetArgTexto(1); }
    // The point of argument 0 and, when asked, its floor polygon (null when none).
    void GetArg0Pos(float p[3], PoligonoSuelo** poligonoPos = nullptr) const;
    void GetArgsAccion(ArgsAccionScript& a) const;
    // When argument 0 is a member creature: it and its position; else nothing is written.
    void GetArg0PosBicho(Bicho*& b, float p[3], PoligonoSuelo*& poligono) const;
    int32_t GetArgAngulo() const;
    void GetArgTextoByte(TextoArgumento& texto, uint8_t& b) const;
    // Argument 0 as a special mode (MODO_VIGIA 0 ... MODO_DORMILON 5), -1 for any other text.
    int32_t GetArgModo() const;

    // The owned records: program, result, member and variables.
    int Serializa(int grabar, StreamGrabacion* s);
    void ClearVariables();

    uint8_t creado = 0;
    uint8_t terminado = 0;
    uint8_t actualizarPos = 1;
    uint8_t actualizarEtiq = 1;
    uint8_t marcarEspera = 1;
    int32_t eventoInterrupcion = 0;
    uint32_t flags = 0;
    int32_t angulo = 0;
    int32_t sentencia = -1;
    int32_t valor = 0;
    uint32_t numMarcos = 0;
    int32_t indicePosRecontinuar = -1;
    int32_t indiceEtiqRecontinuar = -1;
    int32_t etiqRecontinuar = 0;
    int32_t reservado = 0;
    float posicion[3] = {};
    PoligonoSuelo* poligono = nullptr;
    EntradaNombre* posRecontinuar = nullptr;
    Bicho* dentroDe = nullptr;
    Script* programa = nullptr;
    std::unique_ptr<RefMiembro> miembro;
    std::unique_ptr<ResultadoScript> resultado;
    // A copy of the script's table (its parent the group's); empty for a simple script.
    std::unique_ptr<Variables> variables;
    MarcoScript marcos[kMaxMarcosScript];

private:
    // Runs from sentencia to the first action statement (true) or to FIN (false); a run of
    // Script::kMaxPasosControl immediate statements without an action ends the script.
    bool Ejecuta();
    void LlegaEspera();
    void EjecutaInmediata();
    void ParaPrograma();
    void SetVariablePos(EntradaNombre* p);
    void SetVariableEtiq(int32_t e);
    bool Simple() const { return !programa || programa->simple; }
    // The class of the current statement; -1 outside the script.
    int32_t ClaseActual() const;
};

// The whole saved form of an instance as its owners write it: the head, the interruption point,
// the suspended callers and the owned records. 0, or 1 when the load failed.
int SerializaInstanciaScript(InstanciaScript& is, int grabar, StreamGrabacion* s);
