// The class names the headless switches give the application states and the menu screens
// ("-Entrada" waits for them, "-Informe" reports them).
#pragma once

#include "Desarrollo/EntradaMenus.h"

#include <cstdint>
#include <string>

class GestorAplicacion;
class V_Ventana;

// The class of state n (1 to 19), null for any other number.
const char* GetNombreEstado(int32_t n);
// The window's own class name, empty for none.
std::string GetNombreClaseVentana(const V_Ventana* w);
// Whether the name is an application state's or a menu screen's class.
bool IsClaseMenus(const std::string& nombre);
// The current state, the root of its own window tree and the network session's players.
ObservacionMenus ObservaMenus(GestorAplicacion& aplicacion);
