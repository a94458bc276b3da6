// The trap yard TRAMPAS: the powder store POLVORIN with a foot trap and a shovel in ARTIFICIERO's
// backpack, to set or dig on the way the decoy draws its soldier; its yard is ground to dig in.
#include "ConstructorDatos/MisionTrampas.h"

#include "ConstructorDatos/EscritorSectores.h"
#include "ConstructorDatos/MisionPolvorin.h"
#include "ConstructorDatos/Ordenes.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kSectorPuertoTrampas = "DATA\\MISIONES\\PUERTO\\PUERTO00.SEC";
constexpr const char* kSectorTrampas = "DATA/MISIONES/TRAMPAS/TRAMPAS00.SEC";
// The barracks yard west of the warehouse, where the decoy draws its soldier.
constexpr size_t kPoligonoPatio = 16;
// Ground a pit can be dug in.
constexpr uint32_t kSueloExcavable = 0x100;

int EscribeSectorTrampas(const std::string& dirDemo) {
    std::string error = "no harbour sector";
    for (const auto& [nombre, texto] : FuentesSectoresDemo()) {
        if (nombre != kSectorPuertoTrampas) continue;
        FuenteSector f;
        std::vector<uint8_t> datos;
        if (!LeeFuenteSector(texto, f, error)) break;
        if (f.poligonos.size() <= kPoligonoPatio ||
            f.poligonos[kPoligonoPatio].vertices != std::vector<int32_t>{55, 56, 63, 66, 61, 62}) {
            error = "the harbour's yard is not where the trap yard expects it";
            break;
        }
        f.poligonos[kPoligonoPatio].flags |= kSueloExcavable;
        if (!EscribeSector(f, datos, error)) break;
        return EscribeFicheroDatos(dirDemo + "/" + kSectorTrampas, datos.data(), datos.size()) ? 0 : 1;
    }
    std::fprintf(stderr, "kstv2datos: %s: %s\n", kSectorTrampas, error.c_str());
    return 1;
}

const bool g_pasoTrampas = RegistraPasoDemo({"the trap yard's sector", 57, EscribeSectorTrampas});

} // namespace

std::string TextoMisionTrampasDemo() {
    std::string t = TextoMisionPolvorinDemo();
    const std::string sectores = ".SECTORES \"PUERTO00.SEC\"";
    const size_t k = t.find(sectores);
    if (k == std::string::npos) return {};
    t.replace(k, sectores.size(), ".SECTORES \"TRAMPAS00.SEC\"");
    const size_t e = t.find("  [ .TOKEN ARTIFICIERO ");
    const size_t c = e == std::string::npos ? e : t.find(".BICHOS (\n", e);
    if (c == std::string::npos) return {};
    t.insert(c + 10,
             "  [ .TOKEN CEPO_TRAMPAS .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 3000\n"
             "    .VOLCOLISION ( Cilindro [ .RADIO 6 .ALTURA 10 ] ) .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ]\n"
             "    .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( ) .COLORPUNTOLIBRETA OBJETO\n"
             "    .COMPORTAMIENTO ( ComporCepo [ ] ) ]\n"
             "  [ .TOKEN PALA_TRAMPAS .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 1500\n"
             "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
             "    .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( ComporPala [ .NUMDEUSOS 3 ] ) ]\n");
    return t;
}
