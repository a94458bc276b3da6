// Script instances: the running state of one group script for one member. The instance runs the
// statements that take no game time and stops at the first waiting statement, which its owner
// carries out before calling Run.
#pragma once

#include "Juego/Mision/Script.h"

#include <cstdint>
#include <memory>

class Bicho;
class Ente;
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
    ScriptProvisional* programaActual = nullptr;
    ScriptProvisional* programaAnterior = nullptr;
};

// A start request, built by the script group.
struct PeticionScript {
    ScriptProvisional* programa = nullptr;
    std::vector<ValorProvisional> argumentos;
    int32_t valor = 0;
    uint8_t iniciada = 0;
    uint8_t mantenerAnterior = 0;
};

// A suspended caller.
struct MarcoScript {
    uint8_t terminado = 0;
    int32_t sentencia = 0;
    int32_t etiqRecontinuar = 0;
    int32_t eventoInterrupcion = 0;
    uint32_t flags = 0;
    EntradaNombre* posRecontinuar = nullptr;
    std::unique_ptr<VariablesProvisionales> variables;
    ScriptProvisional* programa = nullptr;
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

    ValorProvisional GetArg(int32_t i) const;
    int32_t GetArgEntero(int32_t i) const { return GetArg(i).GetPalabra(); }
    int32_t GetArg0() const { return GetArgEntero(0); }
    int32_t GetArg1() const { return GetArgEntero(1); }
    int32_t GetArg1Entero() const { return GetArgEntero(1); }
    Bicho* GetArg0Bicho() const { return GetArg(0).bicho; }
    Bicho* GetArg0Objeto() const { return GetArg(0).bicho; }
    int32_t GetArg0Grupo() const { return GetArg(0).entero; }
    uint8_t GetArg0Byte() const { return uint8_t(GetArg(0).entero); }
    std::string GetArgTexto(int32_t i) const { return GetArg(i).texto; }
    std::string GetArg0Texto() const { return GetArgTexto(0); }
    std::string GetArg1Texto() const { return GetArgTexto(1); }
    // The point of argument 0.
    void GetArg0Pos(float p[3]) const;
    void GetArgsAccion(ArgsAccionScript& a) const;
    // When argument 0 is a member creature: it and its position; else nothing is written.
    void GetArg0PosBicho(Bicho*& b, float p[3], PoligonoSuelo*& poligono) const;
    int32_t GetArgAngulo() const;
    void GetArgTextoByte(std::string& texto, uint8_t& b) const;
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
    ScriptProvisional* programa = nullptr;
    std::unique_ptr<RefMiembro> miembro;
    std::unique_ptr<ResultadoScript> resultado;
    std::unique_ptr<VariablesProvisionales> variables;
    MarcoScript marcos[kMaxMarcosScript];

private:
    // Runs from sentencia to the first waiting statement (true) or to FIN (false).
    bool Ejecuta();
    void LlegaEspera();
    void EjecutaInmediata();
    void ParaPrograma();
    void SetVariablePos(EntradaNombre* p);
    void SetVariableEtiq(int32_t e);
    bool Simple() const { return !programa || programa->IsSimple(); }
};

// The whole saved form of an instance as its owners write it: the head, the interruption point,
// the suspended callers and the owned records. 0, or 1 when the load failed.
int SerializaInstanciaScript(InstanciaScript& is, int grabar, StreamGrabacion* s);
