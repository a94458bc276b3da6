// The harbour with its tank standing on the quay, where a character walks round it to climb in.
#pragma once

#include <string>

// ACCESOS: the harbour with TANQUE1 on the quay's open floor east of the squad's start.
std::string TextoMisionAccesosDemo();
