// Usability rules of the passages (windows, doors, ladders, ladder accesses), facades and
// narcotics: whether a character may use this one now. Pure tests.
#pragma once

#include <cstdint>

class Area;
class Bicho;
class DescFachada;

// The character's character-record options the rules read.
enum : uint32_t {
    ESTADO_CANIJO = 0x400,
};

// Windows: the window entity first, the character second.
bool PuedeUsarVentana(const Bicho* ventana, const Bicho* personaje);
bool PuedeUsarVentanaB(const Bicho* ventana, const Bicho* personaje);
// With 'test' on, the scoped-rifle point test at the window must pass as well.
bool PuedeUsarVentanaH(const Bicho* ventana, Bicho* personaje, bool test);
bool PuedeSaltarPorVentana(const Bicho* ventana, const Bicho* personaje);
bool PuedeSaltarPorVentanaB(const Bicho* ventana, const Bicho* personaje);
bool PuedeColarsePorVentana(const Bicho* ventana, const Bicho* personaje);
bool IsVentanaAsignada(const Bicho* ventana, const Bicho* personaje);
bool PuedeApuntarPorVentana(const Bicho* ventana, Bicho* personaje, bool test);

// Doors, ladders and ladder accesses.
bool PuedeUsarPuerta(const Bicho* puerta, const Bicho* personaje);
bool MismoSectorPuerta(const Bicho* puerta, const Bicho* personaje);
bool PuedeUsarEscala(const Bicho* escala, const Bicho* personaje);
bool MismoSectorEscala(const Bicho* escala, const Bicho* personaje);
bool PuedeUsarAccesoEscala(const Bicho* acceso, const Bicho* personaje);
bool MismoSectorAccesoEscala(const Bicho* acceso, const Bicho* personaje);
// The character uses no passage and the entity is one of the pair.
bool IsLibreParaUsar(const Bicho* b, Bicho* const par[2], const Bicho* personaje);
// Passing a door in its passing mode, with the door's locks, kind and forcing.
bool PuedeUsarObjeto(const Bicho* puerta, const Bicho* personaje);
bool PuedeUsarObjeto2(const Bicho* objeto, const Bicho* personaje);

// Facades.
bool TestObjetoClase1(const Area* area, const Bicho* personaje);
// A facade area the character may climb: its scenario, the swimmer's reach and the facade's kind.
bool TestObjetoClase4(const Area* area, const Bicho* personaje);
bool TestObjetoParam(const DescFachada* desc, const Bicho* personaje);

// Narcotics with a bottle, dog food or a box of bottles, in either order.
bool PuedeNarcotizar(const Bicho* a, const Bicho* b);
