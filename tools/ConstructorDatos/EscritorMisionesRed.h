// Writer of the network mission list (DATA\MISIONES\MisionesRed.dat) in the structured-text form
// the game reads.
#pragma once

#include <string>
#include <vector>

struct MisionRedEscrita {
    std::string mis;
    std::string campana; // the campaign mission that opens it
    std::string dir;     // empty: the game takes MIS
    std::string htit;    // four-character title id
    std::string tipo;    // "COOPERATIVA" or "VERSUS"; empty leaves the key out
};

// The list as text; false when a value cannot be written (a double quote, CR or LF in it).
bool EscribeListaMisionesRed(const std::vector<MisionRedEscrita>& misiones, std::string& texto);

// The demo's network missions: the harbour cooperative and versus, both opened by the harbour.
std::vector<MisionRedEscrita> ListaMisionesRedDemo();
