// The item tables: every button a character panel can show, by name, with its item id, the element
// that draws it and what pressing it does. The single-character family ("_S") makes the entries of
// the CHUSMA and MOCHILA panels, the group family ("_M") those of the MULTIPLE panel. Built once at
// start-up.
#pragma once

#include "Pantalla/AccionesInterfaz/AccionNombrada.h"

#include <cstdint>
#include <memory>

class SubInterfaz;

constexpr int32_t kMaxItemsS = 116;
constexpr int32_t kMaxItemsM = 15;

// Fill each family's three tables (emptied first); 0, or 1 when a row is refused or names an order
// or element that does not exist.
int InitTablaItemsS();
int InitTablaItemsM();

// Append one row; the name is not copied. 0, or 1 when the table is full.
int AddItemOrdenS(const char* nombre, int32_t id, int32_t elemento, int32_t orden);
int AddItemAccionS(const char* nombre, int32_t id, int32_t elemento, int32_t ordenSoltar, int32_t accion);
int AddItemConmutaS(const char* nombre, int32_t id, int32_t elemento, int32_t ordenPulsar, int32_t ordenSoltar,
                    int32_t accion);
int AddItemOrdenM(const char* nombre, int32_t id, int32_t elemento, int32_t orden);
int AddItemAccionM(const char* nombre, int32_t id, int32_t elemento, int32_t ordenSoltar, int32_t ordenGrupo);
int AddItemConmutaM(const char* nombre, int32_t id, int32_t elemento, int32_t ordenPulsar, int32_t ordenSoltar,
                    int32_t ordenGrupo);

// The entry of a button name (toggle rows first, then action, then order rows; no case), made from
// its row; null for an unknown name or a row that does not make a valid entry.
std::unique_ptr<AccionNombrada> CreaAccionNombrada(const char* nombre);
std::unique_ptr<AccionNombradaB> CreaAccionNombradaB(const char* nombre, SubInterfaz* panel);
// An entry of the class of the row with that item id, not initialised (a load fills it); null when
// no row has the id.
std::unique_ptr<AccionNombrada> CreaAccionNombradaDeId(int32_t id);
std::unique_ptr<AccionNombradaB> CreaAccionNombradaBDeId(int32_t id);

int32_t GetNumItemsS();
int32_t GetNumItemsM();
// The name at a running index over order, then action, then toggle rows; null past the end.
const char* GetNombreItemS(int32_t indice);
const char* GetNombreItemM(int32_t indice);
