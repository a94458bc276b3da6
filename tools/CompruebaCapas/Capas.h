// The layer check: each folder of src/ belongs to one layer and includes only from its own layer
// and those below it; only the bottom layer (the platform) includes SDL or POSIX headers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct CapaPrograma {
    std::string nombre;
    std::vector<std::string> carpetas; // folders right below src/
    std::vector<std::string> debajo;   // layers right below this one
};

// "nombre:Carpeta1,Carpeta2:debajo1,debajo2" (the last part may be empty). False when malformed.
bool LeeCapa(const std::string& texto, CapaPrograma& capa);

// Every fault in the sources below raiz/src, one line each, "src/utils/A.cpp:3: ...", in file
// and line order. The first layer of the list is the platform. A malformed table (a layer below
// that is not in the list) is reported as a fault too.
std::vector<std::string> CompruebaCapas(const std::filesystem::path& raiz, const std::vector<CapaPrograma>& capas);
