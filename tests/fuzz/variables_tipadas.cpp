// Fuzz target: the typed variables of any bytes, written back as text and read again.
#include "utils/VariablesTipadas.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    VariablesTipadas v;
    v.LoadTexto(reinterpret_cast<const char*>(datos), tamano);
    std::string texto = v.Texto();
    VariablesTipadas otra;
    otra.LoadTexto(texto.data(), texto.size());
    if (!v.GetVariables().empty()) (void)v.FindVariable(v.GetVariables().front().nombre.c_str());
    return 0;
}
