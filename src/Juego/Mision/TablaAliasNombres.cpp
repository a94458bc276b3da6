// The folder alias table (stand-in).
#include "Juego/Mision/TablaAliasNombres.h"

#include "utils/TextoSinCaso.h"

std::vector<std::pair<std::string, std::string>>& TablaAliasNombres::Entradas() {
    static std::vector<std::pair<std::string, std::string>> entradas;
    return entradas;
}

const char* TablaAliasNombres::Find(const char* clave) {
    for (const auto& e : Entradas()) {
        if (IgualTextoSinCaso(e.first.c_str(), clave)) return e.second.c_str();
    }
    return "";
}

void TablaAliasNombres::Set(const char* clave, const char* carpeta) {
    for (auto& e : Entradas()) {
        if (IgualTextoSinCaso(e.first.c_str(), clave)) {
            e.second = carpeta ? carpeta : "";
            return;
        }
    }
    Entradas().emplace_back(clave ? clave : "", carpeta ? carpeta : "");
}
