// The harbour with its tank standing on the quay, where a character walks round it to climb in,
// and its lift letting riders out at its stops.
#pragma once

#include <string>

// ACCESOS: the harbour with TANQUE1 on the quay's open floor west of the squad's start, and ASCENSOR1
// approached at its stops and left at the stop it stands at.
std::string TextoMisionAccesosDemo();
