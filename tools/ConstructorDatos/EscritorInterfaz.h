// The interface buttons file (DATA\INTERFAZ\INTERFAZ.MSB: sections BOTONES and DUENOS), the action
// groups file (GRUPOSACCIONES.MSB) and the button pictures' library, as the key configuration
// screen reads them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A button picture: the INFOBOTON name, its picture in the library, the library's name.
struct BotonInterfaz {
    std::string nombre, imagen, libreria;
};

// A configurable button description of a DUENOS list.
struct DescripcionBoton {
    std::string nombre; // the list item's first word: the control's kind
    std::string jvkey, bmps, elem, htip;
    std::vector<std::string> kestrovan;
    // The slot of another owner's button it shares (the two are never on one panel); -1 its own.
    int hueco = -1;
};

// An element of the global interface (DUENOS item 0): its kind and its keys; a value that opens
// with "(" or a digit is written as it stands, any other quoted.
struct ElementoGlobal {
    std::string tipo;
    std::vector<std::pair<std::string, std::string>> claves;
};

// DUENOS items 1 to 3 hold the configurable buttons, then the panel's page elements (its
// background, bars, batch buttons and items). The owners' buttons sit in a row above the global
// one, each through its own LAYOUT record (DUENO<owner>_<slot>), configurable buttons first.
struct InterfazEscrita {
    std::vector<BotonInterfaz> botones;
    std::vector<ElementoGlobal> global;      // DUENOS item 0
    std::vector<DescripcionBoton> duenos[3]; // DUENOS items 1 to 3
    std::vector<ElementoGlobal> paneles[3];  // after them in DUENOS items 1 to 3
    // POSELEM: named positions ( x y ), which an entry's POS names.
    std::vector<std::pair<std::string, std::string>> posiciones;
};

std::string TextoInterfaz(const InterfazEscrita& interfaz);
std::string TextoGruposAcciones(const std::vector<std::pair<std::string, int32_t>>& grupos);

const InterfazEscrita& InterfazDemo();
const std::vector<std::pair<std::string, int32_t>>& GruposAccionesDemo();
// The demo's button pictures (DATA\INTERFAZ\BOTONES.GRL).
std::vector<uint8_t> GrlBotonesDemo();
// The items panel's backgrounds (DATA\INTERFAZ\FONDOITEMS.GRL).
std::vector<uint8_t> GrlFondoItemsDemo();
// The panels' item buttons, page backgrounds and section marks (DATA\INTERFAZ\ITEMSMOCHILA.GRL).
std::vector<uint8_t> GrlItemsMochilaDemo();
// The panel's static pictures, gauges, glass and face pictures (DATA\INTERFAZ\PANEL.GRL).
std::vector<uint8_t> GrlPanelDemo();
// The demo mission's mini map: its background "LIBRETA" and the square map "LIBRETAMapa"
// (DATA\MISIONES\PUERTO\LIBRETA.GRL).
std::vector<uint8_t> GrlLibretaDemo();
// The binocular information window's background "FondoInfoPrismaticos" and life bar
// "BarraVidaInfoPrismaticos" (DATA\INTERFAZ\InfoPrismaticos.grl).
std::vector<uint8_t> GrlInfoPrismaticosDemo();
