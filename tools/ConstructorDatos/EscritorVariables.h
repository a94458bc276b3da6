// Typed variable files (VAR.DAT) in the column format the game writes back.
#pragma once

#include "utils/VariablesTipadas.h"

#include <string>
#include <vector>

// The demo's variables.
std::vector<VariableTipada> VariablesDemo();
// Writes DATA/VAR.DAT below an install folder.
int EscribeVariablesDemo(const std::string& dirInstalacion);
