// Stand-in for the path tool's table of live tools.
#include "Juego/Caminos/PathTool.h"

#include <cstddef>
#include <vector>

namespace {
std::vector<PathTool*> g_vivos;
}

int PathTool::Crea(PathTool** slot) {
    if (!slot) return 1;
    size_t i = 0;
    while (i < g_vivos.size() && g_vivos[i]) i++;
    if (i == g_vivos.size()) g_vivos.push_back(nullptr);
    PathTool* p = new PathTool;
    p->indice_ = int32_t(i);
    g_vivos[i] = p;
    *slot = p;
    return 0;
}

void PathTool::Destruye(PathTool** slot) {
    if (!slot || !*slot) return;
    int32_t i = (*slot)->indice_;
    if (i >= 0 && size_t(i) < g_vivos.size() && g_vivos[size_t(i)] == *slot) g_vivos[size_t(i)] = nullptr;
    delete *slot;
    *slot = nullptr;
}

PathTool* PathTool::GetVivo(int32_t indice) {
    if (indice < 0 || size_t(indice) >= g_vivos.size()) return nullptr;
    return g_vivos[size_t(indice)];
}

int32_t PathTool::GetNumVivos() { return int32_t(g_vivos.size()); }
