// Font configuration: the settings for languages written with double-byte characters, read
// from DATA\FONTS\FONT.CFG.
#pragma once

#include <cstdint>

class NodoMsb;

class ConfigFuentes {
public:
    // Reads the file; 0 always (a missing file leaves every setting 0).
    int Load(const char* ruta = "DATA\\FONTS\\FONT.CFG");
    // Takes the settings from the root of a parsed configuration document.
    void LoadDocumento(const NodoMsb* raiz);

    bool cargado = false;
    bool idiomaOriental = false;
    uint8_t espacioIdeograficoAlto = 0; // lead byte of the double-byte space
    uint8_t espacioIdeograficoBajo = 0; // trail byte
};

extern ConfigFuentes* g_ConfigFuentes;
