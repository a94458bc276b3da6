// Fuzz target: a saved mission logic block of any bytes. The first byte picks the logic type (every
// code the mission knows, and one past them for the base class); the rest loads or fails cleanly,
// and a block that loads saves and loads again into a fresh logic of that type.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mision/LogicaMision.h"
#include "Juego/Mundo/Mundo.h"
#include "comun/StreamBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const bool silencio = std::freopen("/dev/null", "w", stderr) != nullptr;
    (void)silencio;
    if (tamano < 1) return 0;
    Mundo mundo;
    g_Mundo = &mundo;
    Bicho uno("UNO");
    mundo.AddBicho(&uno);
    mundo.AplicaColas();
    const int32_t tipo = int32_t(datos[0] % 16);
    std::unique_ptr<LogicaMision> logica(LogicaMision::Crea(tipo));
    if (logica) {
        StreamBytes s;
        s.datos.assign(datos + 1, datos + tamano);
        if (logica->Serializa(0, &s) == 0) {
            StreamBytes w;
            if (logica->Serializa(1, &w) == 0) {
                std::unique_ptr<LogicaMision> otra(LogicaMision::Crea(tipo));
                if (otra) otra->Serializa(0, &w);
            }
        }
    }
    mundo.bichos.VaciaYAplica();
    g_Mundo = nullptr;
    return 0;
}
