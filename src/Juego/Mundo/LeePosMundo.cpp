// Reading world positions from descriptions and printing them for debug texts.
#include "Juego/Mundo/LeePosMundo.h"

#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"

#include <cstdio>

namespace {

// Turns description nodes into world positions and prints them. LeePosMundo picks the node and
// resolves its scenario name to an index, then LeePosXYZ reads the point and looks for its floor
// polygon in that scenario's sector. Both clear the position before filling it, and both give an
// absent node the same answer, with obligatorio choosing between 1 and 0.
int SinPosicion(PosMundo& pos, bool obligatorio) {
    pos = PosMundo{};
    return obligatorio ? 1 : 0;
}

} // namespace

int LeePosXYZ(const NodoMsb* xyz, PosMundo& pos, int32_t escenario, bool obligatorio) {
    if (!xyz) return SinPosicion(pos, obligatorio);
    pos = PosMundo{};
    if (xyz->GetNumElementos() != 3) return 1;
    xyz->GetVector3(pos.x, pos.y, pos.z);
    Sector* s = g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
    // When no polygon is found the result is 1, but the coordinates just read stay in pos with a
    // null polygon, so callers must go by the return value.
    pos.poligono = s ? s->FindPoligonoZ(pos.x, pos.y, pos.z) : nullptr;
    return pos.poligono ? 0 : 1;
}

int LeePosMundo(const NodoMsb* nodo, PosMundo& pos, bool directo, bool obligatorio) {
    if (nodo && !directo) nodo = nodo->FindTag("POS");
    if (!nodo) return SinPosicion(pos, obligatorio);
    pos = PosMundo{};
    if (!nodo->FindTag("ESC")) return 1;
    char esc[32] = {};
    nodo->GetCadenaTag("ESC", esc, sizeof esc, "");
    const int32_t escenario = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;
    if (escenario < 0) return 1;
    const NodoMsb* xyz = nodo->FindTag("XYZ");
    if (!xyz) return 1;
    // xyz is non-null here, so the false passed as obligatorio has no effect on the result.
    return LeePosXYZ(xyz, pos, escenario, false);
}

void FormatoPosicion(const PosMundo& pos, char* salida, size_t tamano) {
    if (!salida || tamano == 0) return;
    char dentro[96] = "NULL";
    if (pos.poligono) {
        const Sector* s = pos.poligono->GetSector();
        const int32_t e = s ? s->GetIndice() : -1;
        const char* nombre = g_Mundo && e >= 0 ? g_Mundo->GetNombreEscenario(e) : nullptr;
        std::snprintf(dentro, sizeof dentro, "%s ) Nsec: %d ", nombre ? nombre : "", int(pos.poligono->GetIndice()));
    }
    std::snprintf(salida, tamano, "( %5.1f %5.1f %5.1f %s", double(pos.x), double(pos.y), double(pos.z), dentro);
}
