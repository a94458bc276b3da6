// The game layer's sound and noise functions: each goes to the world's noise manager or sound
// manager; three helpers raise a noise and play its sound together; the mission's sound preparation.
#pragma once

#include "EngineGrafico/GEProyeccion.h"

#include <cstdint>

class Bicho;
class PoligonoSuelo;
struct Ruido;

// 1 after a successful preparation until it is released or prepared again.
extern uint8_t sonidosMisionPreparados;
// The difficulty (0 easy, 1 normal, 2 hard) of the last successful preparation.
extern int32_t dificultadMision;

bool AddRuido(int32_t clave, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente);
Ruido* AddRuidoContinuo(int32_t clave, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente);
bool QuitaRuidoContinuo(Ruido* r);
float GetRadioRuido(int32_t clave);

int32_t PlaySonidoCategoria(int32_t clave, int32_t categoria, float volumen, float pan);
int32_t PlaySonidoEscenario(int32_t clave, int32_t escenario, int32_t categoria, float volumen, float pan);
int32_t PlaySonidoEnPosCategoria(int32_t clave, const Vec3& p, int32_t escenario, int32_t categoria, const char* nombre,
                                 float volumen);
void StopCanalSonido(int32_t handle);
int32_t PlaySonidoLoopEscenario(int32_t clave, int32_t escenario, int32_t categoria, float volumen, float pan);
int32_t PlaySonidoLoopEnPosEnte(int32_t clave, const Vec3* p, int32_t n, int32_t escenario, int32_t categoria,
                                float volumen);
void StopSonidoLoop(int32_t id);
void SetPosSonidoLoop(int32_t id, const Vec3& p, int32_t escenario, float volumen);
void SetFrecuenciaSonidoLoop(int32_t id, float factor);
void SetVolumenSonidoLoop(int32_t id, float volumen);
bool IsSonandoLoop(int32_t id);
// Whether the physical-sound manager still holds the loop (a restored game keeps its saved loops).
bool ExisteSonidoLoop(int32_t id);
int PrecargaSonido(int32_t clave);

int32_t PlaySonidoSimple(int32_t clave, float volumen, float pan);
int32_t PlaySonidoEscenarioSimple(int32_t clave, int32_t escenario, float volumen, float pan);
int32_t PlaySonidoEnPos(int32_t clave, const Vec3& p, int32_t escenario, const char* nombre, float volumen);
// A creature's keyed voice line at its place (as PlaySonidoEnPos); the hook, when set, hears each one
// whether a sound plays or not.
int32_t PlayVozBicho(int32_t clave, const Bicho& b, float volumen);
inline void (*g_VozBicho)(int32_t clave, const Bicho* b) = nullptr;
// A soldier's voice line ("AL" or "JP", by his speech, and the two digits) at his place.
int32_t PlayVozSoldado(const Bicho& b, const char* numero, float volumen);
int32_t PlaySonidoLoopSimple(int32_t clave, float volumen, float pan);
int32_t PlaySonidoLoopEscenarioSimple(int32_t clave, int32_t escenario, float volumen, float pan);
int32_t PlaySonidoLoopEnPosSimple(int32_t clave, const Vec3& p, int32_t escenario, float volumen);

// Raises the noise and, when it was raised, plays the sound of the same code there. True when the
// noise was raised.
bool AddRuidoYSonido(int32_t clave, const float pos[3], PoligonoSuelo* poligono, Bicho* fuente, float volumen);
// Raises a continuous noise and starts its loop there. True when the noise was raised, whatever
// the loop did (the sound layer follows the wall clock; the game logic must not).
bool AddRuidoContinuoYLoop(int32_t clave, Ruido*& ruido, int32_t& loop, const float pos[3], PoligonoSuelo* poligono,
                           Bicho* fuente, float volumen);
bool QuitaRuidoContinuoYLoop(Ruido* r, int32_t loop);

// Preloads the mission's common sounds and records the difficulty; 1 when a preload failed.
int PreparaSonidosMision();
bool LiberaSonidosMision();
