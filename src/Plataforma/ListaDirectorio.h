// Folder listings for program paths.
#pragma once

#include <string>
#include <vector>

// One entry of a folder listing.
struct EntradaDirectorio {
    std::string nombre;
    bool esDirectorio = false;
};

// The entries of a folder given as a program path (see PlataformaRutaReal), without "." and "..",
// sorted by name so every file system lists them alike; empty when the folder cannot be read.
std::vector<EntradaDirectorio> PlataformaListaDirectorio(const std::string& rutaPrograma);
