// The water kernels: each texture-maps one water surface over one row segment of a viewpoint
// picture, unscaled or with a 16.16 step, opaque or blended 50%, or skips it.
#pragma once

#include "EngineGrafico/GESuperficieAgua.h"

#include <cstdint>

// x: source column of the first destination pixel; cuenta: pixels still to draw in the run.
using KernelAgua = void (*)(GESuperficieAgua& s, int32_t fila, int32_t x, int32_t& cuenta, uint16_t*& destino);
// du: 16.16 step; resto: pixels of the run from its start; inicio: the run's first column << 16;
// u: 16.16 position from the run's start.
using KernelAguaEscalado = void (*)(GESuperficieAgua& s, int32_t fila, uint32_t du, uint32_t resto, int64_t inicio,
                                    int32_t& cuenta, uint32_t& u, uint16_t*& destino);

void DrawAguaFila(GESuperficieAgua& s, int32_t fila, int32_t x, int32_t& cuenta, uint16_t*& destino);
void DrawAguaFilaMezcla(GESuperficieAgua& s, int32_t fila, int32_t x, int32_t& cuenta, uint16_t*& destino);
void DrawAguaFilaEscalado(GESuperficieAgua& s, int32_t fila, uint32_t du, uint32_t resto, int64_t inicio,
                          int32_t& cuenta, uint32_t& u, uint16_t*& destino);
void DrawAguaFilaEscaladoMezcla(GESuperficieAgua& s, int32_t fila, uint32_t du, uint32_t resto, int64_t inicio,
                                int32_t& cuenta, uint32_t& u, uint16_t*& destino);
// Over every remaining pixel of the run: the count becomes 0.
void SaltaAguaFila(int32_t& cuenta, uint16_t*& destino);
// Over the pixels of the run still ahead of u, one division when three or more.
void SaltaAguaFilaEscalado(uint32_t du, uint32_t resto, int32_t& cuenta, uint32_t& u, uint16_t*& destino);
