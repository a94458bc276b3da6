// The names of the twelve logical posture states, their window test and the reader of an
// ESTADO_LOGICO key.
#pragma once

#include <cstdint>

class NodoMsb;

constexpr int32_t kNumEstadosLogicos = 12;

// The state of that exact name (case-sensitive), tried from 11 down to 0; -1 when none matches.
int32_t GetEstadoLogico(const char* nombre);
// "INVALIDO" outside 0..11.
const char* GetNombreEstadoLogico(int32_t estado);
// The four window states: 3, 4, 10 and 11.
bool IsEstadoVentana(int32_t estado);
// Reads the node's "ESTADO_LOGICO" child, or the node itself when directo. A missing node or key
// is no error and leaves the output alone; an unknown name writes -1 and gives 1.
int LeeEstadoLogico(const NodoMsb* nodo, int32_t& estado, bool directo = false);
