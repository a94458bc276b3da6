// Stand-in for the mission's folder alias table until the script language is built: keys set by
// code, looked up without regard to case.
#pragma once

#include <string>
#include <utility>
#include <vector>

class TablaAliasNombres {
public:
    // The folder of a key; an empty text when absent.
    static const char* Find(const char* clave);
    static void Set(const char* clave, const char* carpeta);
    static void Clear() { Entradas().clear(); }

private:
    static std::vector<std::pair<std::string, std::string>>& Entradas();
};
