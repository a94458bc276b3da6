// Stand-in program that the script instances run until they move onto the compiled `Script`
// (Juego/Scripts): statements given directly (no compiler), with just the stepping, operand
// evaluation and saving that the instances rely on. Its program, values and tables
// (`ScriptProvisional`, `ValorProvisional`, `VariablesProvisionales`) then give way to `Script`,
// `ValorScript` and `Variables`.
#pragma once

#include "Juego/Mision/RefMiembro.h"

#include <cstdint>
#include <string>
#include <vector>

class Bicho;
class EntradaNombre;
class GrupoScript;
class PoligonoSuelo;
class StreamGrabacion;

// Value types of the language.
enum TipoDatoProvisional : int32_t {
    TDP_NUMERO = 0,
    TDP_BOOLEANO = 1,
    TDP_CADENA = 2,
    TDP_PUNTO = 3,
    TDP_POSPREDEF = 4,
    TDP_ETIQUETA = 5,
    TDP_MIEMBRO = 6,
    TDP_BICHO = 7,
    TDP_GRUPO = 8,
};

// Statement codes the script instance knows; the flow statements other than GOTO and FIN are the
// compiler's business.
enum CodigoOrden : int32_t {
    ORD_COMENTARIO = 0,
    ORD_GOTO = 1,
    ORD_FIN = 12,
    ORD_SETVAR = 13,
    ORD_ADDVAR,
    ORD_GLOGVAR,
    ORD_GLOG,
    ORD_ACTIVA_FLAGS,
    ORD_DESACTIVA_FLAGS,
    ORD_BREAKPOINT,
    ORD_LANZAR_SCRIPT,
    ORD_LANZAR_SCRIPT_NOMBRE,
    ORD_SET_ETIQ_RECONTINUAR,
    ORD_SET_POS_RECONTINUAR,
    ORD_QUITA_POS_RECONTINUAR,
    ORD_ACTUALIZAR_POS_RECONTINUAR,
    ORD_NOTIFICA_APLICACION,
    ORD_LANZA_EVENTO,
    ORD_LANZA_WAV_STREAM,
    ORD_LANZA_WAV,
    ORD_LANZA_WAV_POS,
    ORD_LANZA_WAV_BICHO,
    ORD_SET_NO_CONTROLABLE_CHUSMA,
    ORD_SET_EVENTO_INTERRUPCION,
    ORD_ACTIVA_FLAGS_GRUPO, // 34
    ORD_ESPERAR_TIEMPO = 35,
    ORD_ESPERAR_INFINITO = 36,
    ORD_IRAPOS = 37,
    ORD_IRAPOSP = 38,
    ORD_ENGANCHA_POSICION = 39,
    ORD_SEGUIR_MAPA_INVASION = 79,
};

// Statement classes.
constexpr int32_t CLASE_NO_EJECUTABLE = 0;
constexpr int32_t CLASE_FLUJO = 1;
constexpr int32_t CLASE_INMEDIATA = 2;
constexpr int32_t CLASE_ESPERA = 3;
// Keyword flag: the owner carries the statement out again when a nested script returns to it.
constexpr uint32_t FLAG_ORDEN_REPITE = 1u << 16;

struct ValorProvisional {
    int32_t tipo = TDP_NUMERO;
    // Numbers, booleans, labels, four-character codes, group numbers.
    int32_t entero = 0;
    float punto[3] = {};
    PoligonoSuelo* poligono = nullptr;
    std::string texto;
    EntradaNombre* posPredef = nullptr;
    Bicho* bicho = nullptr;
    RefMiembro miembro;

    static ValorProvisional Numero(int32_t n);
    static ValorProvisional Booleano(bool b);
    static ValorProvisional Texto(const char* t);
    static ValorProvisional Etiqueta(int32_t sentencia);
    static ValorProvisional PosPredef(EntradaNombre* e);
    static ValorProvisional DeBicho(Bicho* b);
    // The 32-bit word of the value (numbers, codes, references as presence).
    int32_t GetPalabra() const;
    // Adds another value of the same kind (numbers add, texts append).
    void Suma(const ValorProvisional& otro);
};

class VariablesProvisionales {
public:
    // Empties the table.
    void Init();
    // Becomes a copy of a declaration table (names, types, initial values and parent).
    void Copia(const VariablesProvisionales& declaracion);
    int32_t Add(const char* nombre, const ValorProvisional& inicial);
    // The index of the variable of that name (any case) and type (-1 = any type); -1 when none.
    int32_t FindIndiceTipo(const char* nombre, int32_t tipo) const;
    // After a restore: 0 when every value is of its declared type.
    int Valida() const;
    int32_t GetNum() const { return int32_t(valores.size()); }
    // The 8-byte head: the count (which must match the declarations on load) and a parent word.
    int SerializaCabecera(int grabar, StreamGrabacion* s);
    // The values; their types must match the declarations on load.
    int Serializa(int grabar, StreamGrabacion* s);

    std::vector<std::string> nombres;
    std::vector<ValorProvisional> valores;
    // The group's variables, seen by the program's statements.
    const VariablesProvisionales* padre = nullptr;
};

struct SentenciaProvisional {
    int32_t codigo = ORD_FIN;
    int32_t clase = CLASE_FLUJO;
    uint32_t flags = 0;
    // Literal operands, or references to variables (variable index >= 0).
    std::vector<ValorProvisional> operandos;
    std::vector<int32_t> variables;
};

class ScriptProvisional {
public:
    // Appends a statement; its class and keyword flags follow from its code.
    int32_t Add(int32_t codigo, std::vector<ValorProvisional> operandos = {});
    // Makes operand i of statement s a reference to variable v.
    void SetOperandoVariable(int32_t s, int32_t i, int32_t v);

    int32_t GetNumSentencias() const { return int32_t(sentencias.size()); }
    const SentenciaProvisional* GetSentencia(int32_t i) const;
    // Operand i of statement s evaluated against the variables; an empty number when absent.
    ValorProvisional GetOperando(int32_t s, int32_t i, const VariablesProvisionales* v) const;
    int32_t GetNumOperandos(int32_t s) const;
    // The variable that operand i designates; -1 for a literal.
    int32_t GetVariableOperando(int32_t s, int32_t i) const;
    // The next executable statement after i (wrapping), or at i itself; a program with nothing
    // executable gives its length, which IsEtiqueta takes as its end.
    int32_t FindSiguienteEtiqueta(int32_t i, const VariablesProvisionales* v) const;
    int32_t FindEtiquetaDesde(int32_t i, const VariablesProvisionales* v) const;
    // Whether statement i is FIN (or lies outside the program).
    bool IsEtiqueta(int32_t i) const;
    bool IsSimple() const { return simple; }

    std::vector<SentenciaProvisional> sentencias;
    // The declarations: parameters first, then the built-in variables, then the rest.
    VariablesProvisionales declaracion;
    int32_t numParametros = 0;
    bool simple = false;
    uint32_t flagsReactividad = 0;
    uint32_t flagsGrupoCuandoMiembroMuere = 0;
    GrupoScript* grupo = nullptr;
    std::string nombre;
};

// The built-in variables of a program that is not SIMPLE, after its parameters.
void DeclaraVariablesInternas(VariablesProvisionales& v);
// A four-character code from a text's first four characters, the first in the high byte.
uint32_t CodigoCuatro(const char* texto);
