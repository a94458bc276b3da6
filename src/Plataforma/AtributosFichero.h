// What the file manager asks of a file on disk: whether it exists, is a folder, can be written.
#pragma once

#include <string>

struct AtributosDisco {
    bool existe = false;
    bool directorio = false;
    bool soloLectura = false;
};

// For a program path (see PlataformaRutaReal).
AtributosDisco PlataformaGetAtributos(const std::string& rutaPrograma);
// True when a real path (already resolved) is a folder.
bool PlataformaEsDirectorioReal(const std::string& rutaReal);
// Lets the owner write the file again. True on success.
bool PlataformaQuitaSoloLectura(const std::string& rutaPrograma);
