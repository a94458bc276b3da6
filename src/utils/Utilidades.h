// Thin wrappers over the system: the counter, busy waits, date and time texts, assertion and
// fatal-error boxes with the exit hook.
#pragma once

#include <cstdint>

bool GetFrecuenciaContador(int64_t& frecuencia);
bool GetContador(int64_t& cuenta);
// Waits on the counter; the last stretch spins so the frame period keeps the counter's precision.
void EsperaMilisegundos(int32_t ms);
void EsperaMilisegundosFloat(float ms);

using CallbackSalida = void (*)();
void SetCallbackSalida(CallbackSalida callback);
CallbackSalida GetCallbackSalida();

void CajaAssert(const char* texto);
void CajaAssertExpr(const char* expresion, const char* fichero, long linea);
void CajaAssertMsg(const char* expresion, const char* mensaje, const char* fichero, long linea);
[[noreturn]] void CajaErrorFatal(const char* texto);
