// Missions on the harbour's map that differ from it by their mission logic only.
#include "ConstructorDatos/MisionLogicas.h"

#include "ConstructorDatos/EscritorBichos.h"

namespace {

// The harbour's mission text with that LOCAL record; empty when the harbour has none to replace.
std::string ConLogica(const char* local) {
    std::string t = TextoMisionDemo();
    const std::string logica = ".LOCAL [ .MISION NINGUNA ]";
    const size_t l = t.find(logica);
    if (l == std::string::npos) return {};
    t.replace(l, logica.size(), local);
    return t;
}

} // namespace

std::string TextoMisionNocturnaDemo() { return ConLogica(".LOCAL [ .MISION SB_NOCTURNA ]"); }

std::string TextoMisionAlmuDemo() { return ConLogica(".LOCAL [ .MISION TU02 ]"); }

std::string TextoMisionSubmarinoDemo() {
    std::string t = ConLogica(".LOCAL [ .MISION SB ]");
    const std::string flags = ".FLAGS ( ALARMA_PUERTO SALIDA_VISTA FL_SALIDA )";
    const size_t f = t.find(flags);
    if (f == std::string::npos) return {};
    t.replace(f, flags.size(), ".FLAGS ( ALARMA_PUERTO SALIDA_VISTA FL_SALIDA FL_CHUSMA_MUERTOS )");
    const std::string listas = ".LISTAS_BICHOS ( ";
    const size_t l = t.find(listas);
    if (l == std::string::npos) return {};
    t.insert(l + listas.size(), "[ .NOMBRE MARINEROS .BICHOS ( SOLDADO1 ) ]\n        ");
    return t;
}
