// String tables (GLOBAL.STR): one line per text, a four-character identifier, a blank and the
// text, in the program's single-byte code page (Windows-1252).
#pragma once

#include <string>
#include <vector>

struct EntradaCadena {
    std::string id; // four characters
    std::string texto;
};

// Lines "ID text" ended by CR LF; false when an identifier is not four characters or a text
// holds a line end, a '#' or more than 255 characters.
bool TextoTablaCadenas(const std::vector<EntradaCadena>& entradas, std::string& salida);
// The demo's texts.
const std::vector<EntradaCadena>& CadenasDemo();
// Writes DATA/STR/GLOBAL.STR below an install folder.
int EscribeCadenasDemo(const std::string& dirInstalacion);
