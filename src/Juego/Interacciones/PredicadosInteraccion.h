// The named one-line predicates through which the game uses the interaction rows
// (TestInteraccionN asks, StartInteraccionN carries out), generated from the row table; the range
// accessors at the mission's difficulty and the shot-sound constants of the firing components.
#pragma once

#include "Juego/Interacciones/InteraccionRec.h"

#include <cstdint>

// Turns each row of the interaction table into up to two functions by token pasting. A row's last
// two fields, T and S, name the target kind of its test and of its start. The kind's name, pasted
// onto a prefix, picks the parameter list, the values passed on, the function called and whether
// any text is kept at all. The table is expanded here with KSTV_DECLARA for the prototypes;
// expanding it again with KSTV_DEFINE gives the bodies.
class Bicho;
class Dummy;
class PoligonoSuelo;

// Per target kind: the predicate's arguments, what it passes on, and the testers it calls.
// _T takes two ignored words after the target, _8 passes the crowd column itself.
#define KSTV_ARGS_BICHO Bicho *actor, Bicho *objetivo, int32_t columna, int32_t opciones, float mult
// The pass lists are bare names that resolve inside the generated function, so a parameter renamed
// in a KSTV_ARGS_ macro must be renamed in its KSTV_PASA_ partner too.
#define KSTV_PASA_BICHO actor, objetivo, columna, opciones, mult
#define KSTV_ARGS_BICHO_T Bicho *actor, Bicho *objetivo, int32_t, int32_t, int32_t columna, int32_t opciones, float mult
// The two extra words have no parameter name, so nothing can pass them on and the plain list
// serves.
#define KSTV_PASA_BICHO_T KSTV_PASA_BICHO
#define KSTV_ARGS_BICHO_8 Bicho *actor, Bicho *objetivo, int32_t opciones, float mult
// The literal 8 takes the column's place: a call with (a, o, op, m) reaches the tester as N, a, o,
// 8, op, m.
#define KSTV_PASA_BICHO_8 actor, objetivo, 8, opciones, mult
#define KSTV_ARGS_BICHO_B KSTV_ARGS_BICHO
#define KSTV_PASA_BICHO_B KSTV_PASA_BICHO
#define KSTV_ARGS_BICHO_B8 KSTV_ARGS_BICHO_8
#define KSTV_PASA_BICHO_B8 KSTV_PASA_BICHO_8
#define KSTV_ARGS_DUMMY Bicho *actor, Dummy *objetivo, int32_t columna, int32_t opciones, float mult
#define KSTV_PASA_DUMMY KSTV_PASA_BICHO
#define KSTV_ARGS_DUMMY_T Bicho *actor, Dummy *objetivo, int32_t, int32_t, int32_t columna, int32_t opciones, float mult
#define KSTV_PASA_DUMMY_T KSTV_PASA_BICHO
#define KSTV_ARGS_DUMMY_B KSTV_ARGS_DUMMY
#define KSTV_PASA_DUMMY_B KSTV_PASA_BICHO
#define KSTV_ARGS_POS Bicho *actor, const float punto[3], int32_t columna, int32_t opciones, float mult
// The scenario comes from the actor, or is -1 without one, so a null actor is not dereferenced
// here. Expanding this in a body needs the full Bicho type.
#define KSTV_PASA_POS actor, punto, actor ? actor->escenario : -1, columna, opciones, mult
#define KSTV_ARGS_POS_T                                                                                                \
    Bicho *actor, const float punto[3], int32_t, int32_t, int32_t columna, int32_t opciones, float mult
#define KSTV_PASA_POS_T KSTV_PASA_POS
#define KSTV_ARGS_POS_8 Bicho *actor, const float punto[3], int32_t opciones, float mult
#define KSTV_PASA_POS_8 actor, punto, actor ? actor->escenario : -1, 8, opciones, mult
#define KSTV_ARGS_POS_B                                                                                                \
    Bicho *actor, const float punto[3], int32_t escenario, int32_t columna, int32_t opciones, float mult
// Here the caller names the scenario, and the actor's own is not consulted.
#define KSTV_PASA_POS_B actor, punto, escenario, columna, opciones, mult
#define KSTV_ARGS_POS_B8 Bicho *actor, const float punto[3], int32_t escenario, int32_t opciones, float mult
#define KSTV_PASA_POS_B8 actor, punto, escenario, 8, opciones, mult
#define KSTV_ARGS_POS_E KSTV_ARGS_POS_B
#define KSTV_PASA_POS_E KSTV_PASA_POS_B
#define KSTV_ARGS_SECTOR KSTV_ARGS_POS_B
#define KSTV_PASA_SECTOR KSTV_PASA_POS_B
#define KSTV_ARGS_OBJ KSTV_ARGS_BICHO
#define KSTV_PASA_OBJ KSTV_PASA_BICHO
#define KSTV_ARGS_OBJ_D KSTV_ARGS_DUMMY
#define KSTV_PASA_OBJ_D KSTV_PASA_BICHO
#define KSTV_ARGS_ZONA const float punto[3], PoligonoSuelo *poligono, int32_t columna, int32_t opciones, float mult
// A zone has no actor; its scenario is worked out from the polygon.
#define KSTV_PASA_ZONA punto, GetEscenarioPoligono(poligono), columna, opciones, mult

// _T and _8 change only the arguments, so they share the plain kind's function, while _B goes to
// another one. ZONA and POS_E have no tester, and SECTOR, OBJ and OBJ_D have no starter: a row
// naming them on that side would fail to compile where its body is defined.
#define KSTV_TEST_BICHO TestInteraccion
#define KSTV_TEST_BICHO_T TestInteraccion
#define KSTV_TEST_BICHO_8 TestInteraccion
#define KSTV_TEST_BICHO_B TestInteraccionB
#define KSTV_TEST_BICHO_B8 TestInteraccionB
#define KSTV_TEST_DUMMY TestInteraccionC
#define KSTV_TEST_DUMMY_T TestInteraccionC
#define KSTV_TEST_DUMMY_B TestInteraccionD
#define KSTV_TEST_POS TestInteraccionPos
#define KSTV_TEST_POS_T TestInteraccionPos
#define KSTV_TEST_POS_8 TestInteraccionPos
#define KSTV_TEST_POS_B TestInteraccionPosB
#define KSTV_TEST_POS_B8 TestInteraccionPosB
#define KSTV_TEST_SECTOR TestInteraccionPuntoEnSector
#define KSTV_TEST_OBJ TestInteraccionObjetivo
#define KSTV_TEST_OBJ_D TestInteraccionObjetivo
#define KSTV_START_BICHO StartInteraccion
#define KSTV_START_BICHO_T StartInteraccion
#define KSTV_START_BICHO_8 StartInteraccion
#define KSTV_START_BICHO_B StartInteraccionB
#define KSTV_START_BICHO_B8 StartInteraccionB
#define KSTV_START_DUMMY StartInteraccionC
#define KSTV_START_DUMMY_T StartInteraccionC
#define KSTV_START_DUMMY_B StartInteraccionD
#define KSTV_START_POS StartInteraccionPos
#define KSTV_START_POS_T StartInteraccionPos
#define KSTV_START_POS_8 StartInteraccionPos
#define KSTV_START_POS_B StartInteraccionPosB
#define KSTV_START_POS_B8 StartInteraccionPosB
// POS_E takes its scenario from the caller as POS_B does, yet starts through the plain position
// function.
#define KSTV_START_POS_E StartInteraccionPos
#define KSTV_START_ZONA StartInteraccionZona

// One declaration or definition per existing predicate; a NONE kind has none.
#define KSTV_SI_NONE(...)
#define KSTV_SI_BICHO(...) __VA_ARGS__
#define KSTV_SI_BICHO_T(...) __VA_ARGS__
#define KSTV_SI_BICHO_8(...) __VA_ARGS__
#define KSTV_SI_BICHO_B(...) __VA_ARGS__
#define KSTV_SI_BICHO_B8(...) __VA_ARGS__
#define KSTV_SI_DUMMY(...) __VA_ARGS__
#define KSTV_SI_DUMMY_T(...) __VA_ARGS__
#define KSTV_SI_DUMMY_B(...) __VA_ARGS__
#define KSTV_SI_POS(...) __VA_ARGS__
#define KSTV_SI_POS_T(...) __VA_ARGS__
#define KSTV_SI_POS_8(...) __VA_ARGS__
#define KSTV_SI_POS_B(...) __VA_ARGS__
#define KSTV_SI_POS_B8(...) __VA_ARGS__
#define KSTV_SI_POS_E(...) __VA_ARGS__
#define KSTV_SI_SECTOR(...) __VA_ARGS__
#define KSTV_SI_OBJ(...) __VA_ARGS__
#define KSTV_SI_OBJ_D(...) __VA_ARGS__
#define KSTV_SI_ZONA(...) __VA_ARGS__
// With N = 5 and K = BICHO the definition reads: bool TestInteraccion5(...) { return
// TestInteraccion(5, actor, objetivo, columna, opciones, mult); }. N is pasted into the name, so
// it must be a plain number in the row.
#define KSTV_PRED_TEST(N, K, CUERPO)                                                                                   \
    bool TestInteraccion##N(KSTV_ARGS_##K) CUERPO(return KSTV_TEST_##K(N, KSTV_PASA_##K))
// The start predicate is void, so whatever the called function might return is dropped.
#define KSTV_PRED_START(N, K, CUERPO) void StartInteraccion##N(KSTV_ARGS_##K) CUERPO(KSTV_START_##K(N, KSTV_PASA_##K))
// Swallows the body text and leaves a semicolon. That is why this header gets by with forward
// declarations although some pass lists read actor->escenario.
#define KSTV_DECLARA(...) ;
#define KSTV_DEFINE(...)                                                                                               \
    { __VA_ARGS__; }
// The two halves are decided apart: T = BICHO with S = NONE yields a test and no start.
#define KSTV_PREDICADOS(N, T, S, CUERPO)                                                                               \
    KSTV_SI_##T(KSTV_PRED_TEST(N, T, CUERPO)) KSTV_SI_##S(KSTV_PRED_START(N, S, CUERPO))

// Only N, T and S are used; the other columns are ignored here. The kind names must not be macros
// themselves, since they would be expanded before the pasting.
#define KSTV_INTERACCION(N, NOMBRE, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18,   \
                         a19, a20, a21, a22, a23, T, S)                                                                \
    KSTV_PREDICADOS(N, T, S, KSTV_DECLARA)
#include "Juego/Interacciones/TablaInteracciones.def"
#undef KSTV_INTERACCION

// The range of a fixed weapon kind at a column, at the mission's difficulty.
float GetTablaDificultad1(int32_t columna); // tank gun
float GetTablaDificultad2(int32_t columna); // static cannon
float GetTablaDificultad3(int32_t columna); // light static cannon
float GetTablaDificultad4(int32_t columna); // cannon machine gun
float GetTablaDificultad5(int32_t columna); // anti-aircraft static cannon
float GetTablaDificultad6(int32_t columna); // static anti-aircraft machine gun
float GetTablaDificultad7(int32_t columna); // patrol-boat machine gun

// Shot sounds and noise kinds of the firing components (side 0 the first of a pair, side 1 the second).
int32_t GetCodigoRuidoPING();
int32_t GetCodigoSonidoROSA();
int32_t GetCodigoSonidoDRFL();
// Returns the same code as the other DRFL accessor, as the DMEL pair does; PIST and PIS2 differ.
int32_t GetCodigoSonidoDRFL2();
int32_t GetCodigoSonidoRS2E();
int32_t GetCodigoSonidoDMEL();
int32_t GetCodigoSonidoDMEL2();
int32_t GetCodigoSonidoPIST();
int32_t GetCodigoSonidoPIS2();
int32_t GetValor51();
