// Creature scripts compiled from a group's script node: the header and its declarations, the
// statements with their operands, the block structure and labels resolved into statement indices,
// and the walk to the next statement to run.
#pragma once

#include "Juego/Scripts/Expresiones.h"
#include "Juego/Scripts/TablaSentencias.h"

#include <cstdint>
#include <memory>
#include <vector>

class CriterioSeleccion;
class GrupoScript;
class NodoMsb;

struct Sentencia {
    // The kind, or its typed variant.
    const DescSentencia* desc = nullptr;
    // One per argument of the kind; a simple script's are all literals.
    std::vector<std::unique_ptr<Operando>> operandos;
};

class Script {
public:
    // Open blocks of each kind a script may nest.
    static constexpr int32_t kMaxBloques = 10;
    // Control and no-effect statements one walk may pass before the script is taken as running
    // away.
    static constexpr int32_t kMaxPasosControl = 65536;

    Script();
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    // Clears the record; the first call of the run sorts the statement table.
    void Init();
    // 0 on success, non-zero on the first error (named on standard error). The group's variable
    // table, when given, is the parent of the script's own.
    int Load(GrupoScript* grupoNuevo, const NodoMsb* nodo, int32_t numeroNuevo,
             const Variables* variablesGrupo = nullptr);
    void Free();
    int Resuelve();

    // The next statement to run from i (or from i + 1): past no-effect statements and through
    // control statements, to an immediate or action statement or a FIN. A walk that passes
    // kMaxPasosControl statements gives the final FIN.
    int32_t EjecutableDesde(int32_t i, Variables* v);
    int32_t SiguienteEjecutable(int32_t i, Variables* v) { return EjecutableDesde(i + 1, v); }
    // The index control statement i leads to.
    int32_t Control(int32_t i, Variables* v);
    // The current value of operand k of statement i; null when there is none.
    Variable* GetVariable(int32_t i, int32_t k, const Variables* v);
    Operando* GetOperando(int32_t i, int32_t k);
    // The variable index the first operand names; -1 when it names none.
    int32_t GetPrimerOperando(int32_t i);
    int32_t FindEtiqueta(const char* nombreEtiqueta) const;
    bool IsFin(int32_t i) const;
    bool GetFlagsSentencia(int32_t i) const;
    // Null outside the script.
    const DescSentencia* GetInstruccion(int32_t i) const;
    int32_t GetNumSentencias() const { return int32_t(sentencias.size()); }

    uint8_t cargado = 0;
    uint8_t simple = 0;
    char nombre[32] = {};
    int32_t numero = 0;
    int32_t numParametros = 0;
    uint32_t flagsReactividad = 0;
    uint32_t flagsAlMorir = 0;
    GrupoScript* grupo = nullptr;
    std::vector<Sentencia> sentencias;
    std::unique_ptr<CriterioSeleccion> criterio;
    std::unique_ptr<Variables> variables;

private:
    int Compila(const NodoMsb* ordenes);
    int CompilaSentencia(const NodoMsb* lista, int32_t desde, int32_t hasta, int32_t i);
    int ResuelveBloque(int32_t i);
    int ResuelveEtiquetas();
    // The literal label of operand k of statement i; null when it is none.
    ValorEtiqueta* Etiqueta(int32_t i, int32_t k);
    int32_t Destino(int32_t i, int32_t k, const Variables* v);
    const char* NombreGrupo() const;

    // The compile stacks (statement indices) and the IF mark.
    std::vector<int32_t> pilaIf_, pilaElse_, pilaFor_, pilaWhileDo_, pilaDo_;
    bool marcaIf_ = false;
};
