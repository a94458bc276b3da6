// Writer of campaign mission list files (DATA\MISIONES\MISIONES.DAT) in the structured-text form
// the game reads.
#pragma once

#include <string>
#include <vector>

struct MisionEscrita {
    std::string mis;
    std::string dir;     // empty: the game takes MIS
    std::string htit;    // four-character title id
    std::string rolling; // empty: no introductory demo
    std::vector<std::string> aliados;
    std::string claves[3]; // easy, normal, hard codes (at most 5 characters)
    std::string dependeDe; // empty: a main mission
    std::string ficheroProgreso;
    int conceptosPuntua = 0;
    std::string tipo = "PRINCIPAL"; // "PRINCIPAL", "CHICHINABO" or "TUTORIAL"
};

// The list as text; false when a value cannot be written (a double quote, CR or LF in it).
bool EscribeListaMisiones(const std::vector<MisionEscrita>& misiones, std::string& texto);

// The demo's small campaign: the harbour with its two bonus missions, the bridge, the fort, the snow camp,
// and the rescue RY with the depot as its bonus mission.
std::vector<MisionEscrita> ListaMisionesDemo();
