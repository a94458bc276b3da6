// Key mapping files (MAPEADOINPUT.MSB): the joystick ranges and, per binding, an action name
// with its key names, in the layout the key configuration screen writes.
#pragma once

#include "Sonido/MapeadorInput.h"

#include <cstdint>
#include <string>
#include <vector>

std::string TextoMapeado(const std::vector<EntradaMapeo>& entradas, int32_t minimo, int32_t centro, int32_t maximo);
// The demo's default bindings.
const std::vector<EntradaMapeo>& MapeadoDemo();
// Writes DATA/INTERFAZ/MAPEADOINPUT.MSB below an install folder.
int EscribeMapeadoDemo(const std::string& dirInstalacion);
