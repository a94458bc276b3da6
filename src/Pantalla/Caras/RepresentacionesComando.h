// The player characters' representations: each animation file's character type, and the type of
// each allied index, read by the voice replies, the player unit and the scripted allies.
#pragma once

#include <cstdint>

struct RepresentacionComando {
    const char* fichero;
    int32_t tipo;
    const char* nombreTipo;
};

// The 32 rows of the table.
extern const RepresentacionComando TablaRepresentacionesComando[];
// The table's row count, 32.
int32_t GetNumAliados();
// The type of the first row whose animation file is that name, case ignored; -1 when none.
int32_t FindRepresentacionComando(const char* fichero);
// The type of an allied index (1-8, 10); -1 for any other (9, the dog, has none).
int32_t GetTipoComandoDeIndice(int32_t indiceAliado);
// A row's type name and type; null and -1 outside the table.
const char* GetNombreTipoComando(int32_t fila);
int32_t GetTipoRepresentacion(int32_t fila);
