// Scenario look-ups behind focusing the view on a position or an entity: records by index, their
// parents, kinds and camera flag, and the embedded lists the world's readers fill.
#pragma once

#include "utils/ListaEnlazada.h"

#include <cstdint>

class Bicho;
class Escenario;
class PoligonoSuelo;
struct PosMundo;

// The world's scenario record; null outside the array.
Escenario* GetEscenario(int32_t indice);
// The scenario, or its parent when it has one, when that one is of the kind; null otherwise.
Escenario* GetEscenario2D(int32_t indice);
Escenario* GetEscenario3D(int32_t indice);
// The scenario, or its parent when it has one, when the scenario is not an interior; null otherwise.
Escenario* GetEscenarioExterior(int32_t indice);
// The same by the subjective-camera flag (clear, set).
Escenario* GetEscenarioSinSubjetiva(int32_t indice);
Escenario* GetEscenarioSubjetiva(int32_t indice);
// The parent index, or the index itself (also outside the array).
int32_t GetEscenarioPadre(int32_t indice);
// The effective scenario of the polygon's sector; -1 without a polygon.
int32_t GetEscenarioPadrePoligono(const PoligonoSuelo* p);
// The record's first, second and third embedded list (windows, fences, doors); null outside.
ListaEnlazada<Bicho*>* GetEscenarioLista1(int32_t indice);
ListaEnlazada<Bicho*>* GetEscenarioLista2(int32_t indice);
ListaEnlazada<Bicho*>* GetEscenarioLista3(int32_t indice);
// The first, third and second of those lists for the entity's scenario; null without an entity.
ListaEnlazada<Bicho*>* GetSectorDatosBicho(const Bicho* b);
ListaEnlazada<Bicho*>* GetEscenarioDatosBicho(const Bicho* b);
ListaEnlazada<Bicho*>* GetEscenarioDatosBicho2(const Bicho* b);

// Whether the camera can look at the position from these angles (turn, tilt): its sector's view
// line test; false without a polygon.
bool TestPuntoSector(const PosMundo& pos, uint32_t angulo1, uint32_t angulo2);
// Sweeps the first angle from where it stands, 20 degrees a step either way in turn (0, 0, +20,
// -20, +40, ...), keeping the second, until the position passes; the pair found goes to the
// outputs. The outer rounds run (18 when none passes, the outputs then untouched).
int32_t BuscaPuntoVistaGiro(const PosMundo& pos, uint32_t angulo1, uint32_t angulo2, uint32_t& salida1,
                            uint32_t& salida2);

struct ElementoInterfaz;
class Visor;

// The main viewer of the game screen; null without one.
Visor* GetVisorPrincipalJuego();
// Whether the position (the entity's floor polygon) lies in the main viewer's scenario.
bool IsPosEnEscenarioVisor(const PosMundo& pos);
bool IsBichoEnEscenarioVisor(const Bicho* b);
// The interface's current panel when it shows the entity, else null; FindVisorBicho falls back to
// any element that shows it.
ElementoInterfaz* GetVisorSiguiendo(const Bicho* b);
ElementoInterfaz* FindVisorBicho(const Bicho* b);
// Whether the entity may be focused: with the MULTIPLE panel current it must be listed there and
// be its selection when it has one (it is then selected); otherwise the current panel must show it.
bool PuedeVerseEnVisor(Bicho* b);
// The main camera's first angle (turn) and second angle (tilt), binary.
uint32_t GetAnguloCamara();
uint32_t GetCamaraValor();
// Whether a projected point, in the camera's pixel frame, lies in the main viewer's rectangle; the
// rectangle's top edge goes to arriba.
bool IsPuntoEnLimitesCamara(const float pantalla[2], int32_t* arriba = nullptr);

// The scenario's camera placements visited from the last; the first that passes gives the angles,
// except the first of the list, which leaves them as they were.
void BuscaPuntoVistaRuta(const PosMundo& pos, uint32_t& angulo1, uint32_t& angulo2);
// The scenario's preset view angles tried in order; none passing gives the first preset.
void BuscaPuntoVistaRed(const PosMundo& pos, uint32_t& angulo1, uint32_t& angulo2);
// The search of a clear view by the scenario's kind of camera: the route list, or the network of a
// subjective scenario.
void BuscaPuntoVista(const PosMundo& pos, uint32_t& angulo1, uint32_t& angulo2);

// Places the camera at the eye only when the view line test passes.
bool EnfocaSiValido(const float objetivo[3], const PosMundo& ojo, uint32_t angulo1, uint32_t angulo2);
// Places the camera at the eye with the angles; the answer is the test's, or true when invalid
// placements are accepted.
bool EnfocaPosicionAngulos(const float objetivo[3], const PosMundo& ojo, uint32_t angulo1, uint32_t angulo2,
                           bool mirando, bool aceptaInvalido);
// When the main viewer shows and sees the position and the test passes: the camera travels to it
// when it falls inside the viewer; true whenever the three hold.
bool TestVistaPosicion(const PosMundo& pos, uint32_t angulo1, uint32_t angulo2);
// The core: switches to the eye's scenario and places the camera, searching for a clear view.
void EnfocaVista(const float objetivo[3], const PosMundo& ojo, uint32_t angulo1, uint32_t angulo2, Bicho* enfocado,
                 bool mirando, bool compruebaArco, bool directo, uint32_t anguloDirecto);

// The point and angle the camera looks from at a character in the passage: a window's or door's
// reference point (best angle, else a quarter turn past its angle), a ladder's record (that of
// the ladder an access belongs to), the other side of the window a hook hangs on. False for any
// other entity or without type data.
bool GetOjoPasaje(const Bicho* paso, PosMundo& ojo, uint32_t& angulo);

// The point the entity is seen at: the point of the ladder access, ladder, door or window it uses
// when that lies in a scenario without the subjective camera; else its host's, else its fourth helper's, else its
// container's, else its own position.
PosMundo GetPosVisibleBicho(const Bicho* b);
void EnfocaBicho(Bicho* b);
void EnfocaBichoEscenario(Bicho* b, int32_t escenarioGuardado);
void EnfocaPosicion(const float objetivo[3], const PosMundo& ojo, uint32_t angulo2);
void EnfocaPosicion2(const float objetivo[3], const PosMundo& ojo, uint32_t angulo2);
void EnfocaBichoPos(Bicho* b, const float objetivo[3]);
void EnfocaBichoPos2(Bicho* b, const float objetivo[3]);

// Whether a registered squad member, or a selectable entity with flagsA 0x80, stands in the
// scenario; or uses a window, door, ladder or ladder access whose scenario it is.
bool HayAliadoEnEscenario(int32_t indice);
bool HayComandoEnAccesoEscenario(int32_t indice);
// Focuses the point from the entity's host (itself without one); the first angle is the camera's,
// or turned by the automatic transfer starting at the entity's reference polygon.
void EnfocaBichoReferencia(Bicho* b, const float objetivo[3], uint32_t angulo);
// Focuses the entity from the other one (a window, door, access or any entity); with the check set
// outside a subjective-camera scenario, from the entity's own position.
void EnfocaBichoDesde(Bicho* b, Bicho* otro, bool comprueba);
// Looks at the other entity from the point of the entity's passage in use.
void EnfocaDesdeVentana(Bicho* b, Bicho* otro);
void EnfocaDesdePuerta(Bicho* b, Bicho* otro);
void EnfocaDesdeEscala(Bicho* b, Bicho* otro);
void EnfocaDesdeAcceso(Bicho* b, Bicho* otro);
void EnfocaDesdeAccesoEscala(Bicho* b, Bicho* otro);
// Looks at the entity itself when the main viewer shows its scenario, else at the point of its
// passage in use (window, window, ladder, other passage, ladder access) from where it stands.
void EnfocaAccesoPos(Bicho* b, Bicho* otro);
void EnfocaBichoVar(Bicho* b, Bicho* otro);
void EnfocaBichoEscala(Bicho* b, Bicho* otro);
void EnfocaBichoAcceso(Bicho* b, Bicho* otro);
void EnfocaBichoAccesoEscala(Bicho* b, Bicho* otro);

class GEProyeccion;
// Whether the screen point lies within 3.5 pixels of one of the route's segments as drawn; each
// point is seven words: x, y, z, a height added to z, and three the drawing does not use.
bool TestRutaPoligonos(const float pantalla[2], const GEProyeccion& proyeccion, const float (*ruta)[7],
                       int32_t numPuntos);
