// Texts the interface panels share: element-group names, selection portrait names, the word
// wrap of pop-up texts and the weapon-kind texts.
#pragma once

#include <cstdint>

class Bicho;
class GEAreaDibujo;
class GEFuente;

constexpr int32_t kNumGruposElementos = 8;
constexpr int32_t kNumTiposArmaTexto = 22;

// The id 1..7 of an element-group name, compared without case; 0 for none or the empty name.
int32_t GetIdGrupo(const char* nombre);
// The selection portrait of the character's allied index 1..10; null for anyone else.
const char* GetNombreSeleccion(const Bicho* b);
const char* GetNombreSeleccionIndice(int32_t indiceAliado);
// Wraps the text to the width in pixels: every line, the last too, ends with "\n" and words keep
// their trailing blank; a first word wider than the width leaves the text unchanged. Never writes
// more than tamano bytes (terminator included); the length written.
int32_t AjustaTexto(char* salida, int32_t tamano, const char* texto, const GEFuente& fuente, int32_t ancho);
// Wraps the text and draws its lines centred on x, from y down, one font line apart.
void DrawTextoAjustado(GEAreaDibujo& area, const GEFuente& fuente, int32_t x, int32_t y, int32_t ancho, uint16_t color,
                       const char* texto);
// The string-table text of a weapon kind; kinds outside 0..21 take kind 0's.
const char* GetTextoArma(int32_t tipo);
// The identifier text of that kind ("ANUL" outside 0..21).
const char* GetIdTextoArma(int32_t tipo);
