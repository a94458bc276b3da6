// The statement kinds of creature scripts: keyword, class, flags and typed arguments, and the
// typed variants chosen by the type of the first argument.
#pragma once

#include <cstdint>

struct DescSentencia {
    // Who carries the statement out.
    static constexpr int32_t kNoEjecutable = 0;
    static constexpr int32_t kControl = 1;
    static constexpr int32_t kInmediata = 2;
    static constexpr int32_t kAccion = 3;
    static constexpr int32_t kMaxArgs = 9;

    int32_t id = -1;
    const char* nombre = "";
    int32_t clase = kNoEjecutable;
    uint8_t variante = 0;
    uint8_t asignaPrimero = 0;
    uint8_t reanudable = 0;
    uint8_t bloque = 0;
    int32_t numArgs = 0;
    int32_t numOpcionales = 0;
    // Unused slots hold -1.
    int32_t tipos[kMaxArgs] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The list text of the optional arguments' defaults; null when none.
    const char* defectos = nullptr;
    // Per argument {true word, false word}; null stands for "TRUE" / "FALSE".
    const char* palabras[kMaxArgs][2] = {};
};

// Statement ids the compiler and the runners look at.
enum : int32_t {
    SENT_GOTO = 0,
    SENT_ETIQUETA = 1,
    SENT_COMENTARIO = 2,
    SENT_IF = 3,
    SENT_ELSE = 4,
    SENT_ENDIF = 5,
    SENT_FOR = 6,
    SENT_NEXT = 7,
    SENT_WHILE_DO = 8,
    SENT_END_WHILE_DO = 9,
    SENT_DO = 10,
    SENT_WHILE = 11,
    SENT_FIN = 12,
    SENT_SETVAR = 13,
    SENT_ADDVAR = 14,
    SENT_GLOGVAR = 15,
};

class TablaSentencias {
public:
    static constexpr int32_t kNumSentencias = 80;

    // Puts each kind at the index of its id; done once per run before the first compile.
    static void Ordena();
    // The kind of that keyword (any case); null when none.
    static const DescSentencia* Find(const char* nombre);
    // Null outside 0..79.
    static const DescSentencia* Get(int32_t id);
};

class TablaVariantes {
public:
    static constexpr int32_t kNumVariantes = 52;

    // The first variant of that kind whose first argument has that type and which accepts that
    // many arguments; null when none.
    static const DescSentencia* Find(int32_t id, int32_t tipoPrimero, int32_t numDados);
    static const DescSentencia& Get(int32_t i);
};

// The keyword of an id; "INDEFINIDA" for -1, "DESCONOCIDA " for any other id outside the table.
const char* NombreSentencia(int32_t id);
