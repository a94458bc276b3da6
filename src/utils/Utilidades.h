// Thin wrappers over the system: the counter, busy waits, date and time texts, assertion and
// fatal-error boxes with the exit hook.
#pragma once

#include <cstdint>

bool GetFrecuenciaContador(int64_t& frecuencia);
bool GetContador(int64_t& cuenta);
// Waits on the counter; the last stretch spins so the frame period keeps the counter's precision.
void EsperaMilisegundos(int32_t ms);
void EsperaMilisegundosFloat(float ms);

// The state of a virtual key (high bit: down), as the platform layer last saw it.
int16_t GetEstadoTecla(int teclaVirtual);
// The system cursor in desktop coordinates; SetPosCursor is false where the display does not let
// programs move it. Without a display (tools, tests) they keep the last position set.
bool GetPosCursor(int32_t& x, int32_t& y);
bool SetPosCursor(int32_t x, int32_t y);
// Copies a file (program paths); with "fallaSiExiste" an existing target fails. True on success.
bool CopiaFichero(const char* origen, const char* destino, bool fallaSiExiste);
// "HH:MM:SS" and "MM/DD/YY" of the local clock into a buffer of at least 9 bytes.
char* GetHoraTexto(char* buffer);
char* GetFechaTexto(char* buffer);
// The texts for a given time, as the two above write them.
void FormateaHora(char* buffer, int hora, int minuto, int segundo);
void FormateaFecha(char* buffer, int anio, int mes, int dia);

using CallbackSalida = void (*)();
void SetCallbackSalida(CallbackSalida callback);
CallbackSalida GetCallbackSalida();

void CajaAssert(const char* texto);
void CajaAssertExpr(const char* expresion, const char* fichero, long linea);
void CajaAssertMsg(const char* expresion, const char* mensaje, const char* fichero, long linea);
[[noreturn]] void CajaErrorFatal(const char* texto);
