// Stand-in for the string table.
#include "utils/TablaCadenas.h"

#include <map>
#include <string>

TablaCadenas* g_TablaCadenas = nullptr;

int32_t EmpaquetaIdTexto(const char* texto) {
    uint32_t id = 0;
    for (int i = 0; i < 4; i++) {
        uint8_t c = (texto && *texto) ? uint8_t(*texto++) : 0;
        id = (id << 8) | c;
    }
    return int32_t(id);
}

const char* TablaCadenas::GetCadena(int32_t id, int32_t* falta) {
    static std::map<int32_t, std::string> textos;
    if (falta) *falta = id == 0 ? 1 : 0;
    if (id == 0) return " ";
    auto it = textos.find(id);
    if (it == textos.end()) {
        std::string s;
        for (int i = 3; i >= 0; i--) {
            char c = char(uint32_t(id) >> (8 * i));
            if (c) s += c;
        }
        it = textos.emplace(id, s).first;
    }
    return it->second.c_str();
}

const char* TablaCadenas::GetCadenaNombre(const char* nombre, int32_t* falta) {
    return GetCadena(EmpaquetaIdTexto(nombre), falta);
}
