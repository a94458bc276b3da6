// The demo's flat GRL animations and animated faces: the world cursor's library, a beacon
// animation with its library in DATA\ANIMS\GRL\, the face list SECUENCIAS3D.MSB and its head model.
#pragma once

#include "ConstructorDatos/EscritorModelos.h"

#include <cstdint>
#include <string>
#include <vector>

// "CurMundo00".."CurMundo14": a ring that turns.
std::vector<uint8_t> GrlCursorMundo();
// "Testigo": the witness marker, an eye over a pointer, in DATA\INTERFAZ\TESTIGO.GRL.
std::vector<uint8_t> GrlTestigo();
// The beacon's images "Luz0".."Luz2" and "Haz".
std::vector<uint8_t> GrlFaro();
// DATA\ANIMS\FARO.MSB: two sequences over FARO.GRL, "GIRA" looping and "APAGADO" played once.
extern const char* const kAnimacionFaro;
extern const char* const kAnimacionDestello;
// DATA\ANIMS\GLOWFOCO.AN2: a searchlight's lens glow over FARO.GRL.
extern const char* const kAnimacionBrilloFoco;
// The parachute's canopy, its folded canopy and the flying shadow; the sea mine and its tow cable.
extern const char* const kAnimacionParacaidas;
extern const char* const kAnimacionParacaidasSuelo;
extern const char* const kAnimacionSombras;
// DATA\ANIMS\LPBASE.AN2: the base marker of the height line under a hanging pedestrian.
extern const char* const kAnimacionBaseLineaAltura;
extern const char* const kAnimacionMinaSubmarina;
extern const char* const kAnimacionCableMina;
// The thrown smoke pot, BOMBAHUMO.AN2.
extern const char* const kAnimacionBoteHumo;
extern const char* const kAnimacionGota;
// The pliers detonator's blinking light.
extern const char* const kAnimacionLuzDetonador;
// The electrified fence standing and cut.
extern const char* const kAnimacionVallaElectrica;
// Barbed wire: standing, and cut (frame 1 of "ROTA" is the cut wire lying down).
extern const char* const kAnimacionAlambrada;
// A sliding gate's leaf.
extern const char* const kAnimacionPorton;
// The escape aircraft's body, wing and shadow (one still frame) and their propellers (a looping
// turn of three frames).
extern const char* const kAnimacionAvionHuida;
extern const char* const kAnimacionHeliceHuida;
// The pit trap's hole (half covered, covered, open), the dust it raises when sprung and the cable
// trap's stake.
extern const char* const kAnimacionHoyo;
extern const char* const kAnimacionPolvo;
extern const char* const kAnimacionPiqueta;
// DATA\ANIMS\SECUENCIAS3D.MSB: two faces whose 2D images are in CARASSELECC.GRL, both on CARA.ABI,
// and the shared skull face on CALAVERA.ABI.
extern const char* const kSecuencias3dDemo;
// DATA\ANIMS\CARA.FAC: the head's five aspects as material translations.
extern const char* const kAspectosCaraDemo;
// The head: animations "HABLAR" of 6 frames, "PARPADEAR" of 4 and the resting "QUIETO" of 8.
ModeloEscrito ModeloCaraDemo();
// The shared face of a dead squad member (CALAVERA.ABI), resting on QUIETO.
ModeloEscrito ModeloCalaveraDemo();
// Writes every file above below dir; 0 on success.
int EscribeGrlAnimacionesDemo(const std::string& dir);
