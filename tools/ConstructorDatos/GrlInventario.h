// The demo's inventory window pictures: DATA\INTERFAZ\INVENTARIO.GRL (the four buttons in their
// three looks, the held-fast cell, the selection corners, the document parts and the weapon
// cells), one library per backpack grid picture (the grid's background) and one per item icon,
// each a captioned box drawn here (the knife, the mine detector and the first-aid kit drawn as such).
#pragma once

#include <cstdint>
#include <vector>

std::vector<uint8_t> GrlInventarioDemo();
// The library of a grid picture set's main or extra picture (by its name).
std::vector<uint8_t> GrlCuadriculaDemo(const char* nombre);
// The library of an item icon: one picture of the icon's name.
std::vector<uint8_t> GrlIconoDemo(const char* nombre);
