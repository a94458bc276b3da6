// Reading helpers shared by the script groups, their scripts and the script instances: group
// conditions, group-flag and reactivity-flag names, positions, and saved script references.
#pragma once

#include <cstdint>
#include <string>

class EntradaNombre;
class GrupoScript;
class NodoMsb;
class PoligonoSuelo;
class Script;
class StreamGrabacion;
class Variables;
struct ResultadoScript;

// A group condition: a group event that happened, or group state flags all set.
class CondicionGrupo {
public:
    explicit CondicionGrupo(int32_t t) : tipo(t) {}
    virtual ~CondicionGrupo() = default;
    virtual bool Cumplida() const = 0;
    // The event code or the mask.
    virtual uint32_t GetValor() const = 0;
    int32_t tipo;
};

class CondicionGrupoEvento : public CondicionGrupo {
public:
    CondicionGrupoEvento() : CondicionGrupo(0) {}
    bool Cumplida() const override { return ocurrido != 0; }
    uint32_t GetValor() const override { return codigo; }
    uint32_t codigo = 0;
    // Set by the group's event handling.
    uint8_t ocurrido = 0;
};

class CondicionGrupoFlags : public CondicionGrupo {
public:
    CondicionGrupoFlags() : CondicionGrupo(1) {}
    bool Cumplida() const override;
    uint32_t GetValor() const override { return mascara; }
    uint32_t mascara = 0;
    GrupoScript* grupo = nullptr;
};

// Group state flag of a group whose members are all dead.
constexpr uint32_t TODOS_MIEMBROS_MUERTOS = 0x1;

// Reads a condition list (the child CONDICION when flag is 0, else the node itself): 0, or 1 on a
// bad kind, a missing part or an unknown group (a condition may still be returned).
int LoadCondicionGrupo(const NodoMsb* nodo, int flag, CondicionGrupo*& condicion, const char* nombre,
                       GrupoScript* grupo);
// Sets the bit of each group-flag name of the list: TODOS_MIEMBROS_MUERTOS or a configurable flag
// of the group; 1 when a name is neither (the rest are still read).
int LoadFlagsNombres(const NodoMsb* lista, uint32_t& mascara, const char* nombre, GrupoScript* grupo);
// Copies the node's text (at most 31 characters) into a 32-character name; nothing for no node.
void LoadNombre32(const NodoMsb* nodo, char (&nombre)[32]);
// Reads x, y, z and a scenario name (the child POS when flag is 0) and finds the floor polygon.
int LoadPosScript(const NodoMsb* nodo, int flag, float (&pos)[3], PoligonoSuelo*& poligono, const char* nombre,
                  bool requerida);
// Resolves a list of predefined position names (the child POSICIONES when flag is 0; a node
// without elements is one name); 1 on a missing node or an unknown name (no array then).
int LoadPosiciones(const NodoMsb* nodo, int flag, int32_t& num, EntradaNombre**& posiciones);
// A four-character code from a text's first four characters, the first in the high byte.
uint32_t CodigoCuatro(const char* texto);
// A reference to a script: presence, group presence, group name, index in its group.
int SerializaRefScript(Script*& script, int grabar, StreamGrabacion* s);
// The current and the previous program of a result record.
int SerializaRefsScript(ResultadoScript& resultado, int grabar, StreamGrabacion* s);
// A script step record: 16 raw bytes (the valid byte; the previous value, the current value and the
// reserved word at 4, 8 and 12, little-endian), then its programs. 0, or 1 on a stream error.
int SerializaPasoScript(ResultadoScript& resultado, int grabar, StreamGrabacion* s);

// Reactivity flags of a script, by bit.
constexpr uint32_t REACTIVO_VER_ENEMIGOS = 0x1;
constexpr uint32_t REACTIVO_OIR_SONIDOS = 0x2;
constexpr uint32_t SALIR_DEL_SITIO = 0x4;
constexpr uint32_t ATENDER_CADAVERES = 0x8;
constexpr uint32_t ATENDER_DISTRACCIONES = 0x10;

// The name of one reactivity flag; "DESCONOCIDO" for any other value.
const char* NombreFlagReactivo(uint32_t bit);
// The names of the set flags in bit order, each followed by a newline (or a blank); "NINGUN FLAG\n"
// when none is set.
void TextoFlagsReactivos(uint32_t flags, std::string& texto, bool lineas);
// Sets the bit of each name of the list (any case): 0, or 1 when a name is none of them (the
// rest are still read).
int LoadFlagsReactivos(const NodoMsb* lista, uint32_t& mascara);
// "TODOS_MIEMBROS_MUERTOS" for 1, "DESCONOCIDO" for any other value.
const char* NombreEventoGrupo(uint32_t bit);
// Whether element i of the list exists and its text is that name (any case).
bool TestNombreElemento(const NodoMsb* lista, int32_t i, const char* nombre);

// The data type of a script operand: a variable's own, found up the table's parents (its list's
// element type for an element), a built-in call's result, 7 for a condition, the type named first in a two-element
// list; -1 when it cannot be told.
int32_t ResuelveValorScript(const NodoMsb* operando, const Variables* variables);
