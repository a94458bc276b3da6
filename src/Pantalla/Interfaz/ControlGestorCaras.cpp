// The container of the faces.
#include "Pantalla/Interfaz/ControlGestorCaras.h"

#include "utils/NodoMsb.h"
#include "utils/Opciones.h"

#include <algorithm>

// Lays out a row of up to six faces between two arrow controls and scrolls it when there are more.
// Faces come in through AddHijo and HijoCambiaDisponible, and arrow clicks through HijoPulsado.
// Changes of availability or scroll only raise recolocar; ActualizaContenedor later fills visibles
// and moves the windows. IsHijoVisible answers for faces from visibles, so a new face stays hidden
// until that pass has run.
int ControlGestorCaras::InitTipo(const NodoMsb* attr) {
    int32_t falta = 0;
    attr->GetParIntTagEx("COORDS", coordX, coordY, &falta, 0, 0);
    caras.clear();
    scroll = 0;
    recolocar = 1;
    return falta ? 1 : 0;
}

void ControlGestorCaras::AddHijo(ControlTerminal* hijo) {
    if (!hijo) return;
    if (hijo->idElemento == kScrollIzda)
        izda = hijo;
    else if (hijo->idElemento == kScrollDcha)
        dcha = hijo;
    else if (hijo->disponible && std::find(caras.begin(), caras.end(), hijo) == caras.end())
        caras.push_back(hijo);
}

void ControlGestorCaras::HijoCambiaDisponible(ControlTerminal* hijo) {
    if (!hijo || hijo->idElemento == kScrollIzda || hijo->idElemento == kScrollDcha) return;
    recolocar = 1;
    // Back to the first face, so that a scroll made for a longer list cannot run past a shorter
    // one.
    scroll = 0;
    auto it = std::find(caras.begin(), caras.end(), hijo);
    if (hijo->disponible && it == caras.end())
        caras.push_back(hijo);
    else if (!hijo->disponible && it != caras.end())
        caras.erase(it);
}

bool ControlGestorCaras::ActualizaContenedor() {
    if (!recolocar) return true;
    for (int32_t i = 0; i < kVisibles; ++i) {
        size_t k = size_t(scroll + i);
        visibles[i] = k < caras.size() ? caras[k] : nullptr;
    }
    const bool caras3D = g_Opciones ? g_Opciones->caras3D : true;
    int32_t x = coordX, y = coordY;
    if (izda) {
        if (caras3D)
            izda->SetPos(x + 12, y);
        else
            izda->SetPos(x, y - 10);
        x += kAnchoHijo;
    }
    // Empty slots take no width, so the right arrow follows the last face: from x 100, the left
    // arrow and three faces put it at 260.
    for (ControlTerminal* c : visibles) {
        if (!c) continue;
        c->SetPos(x, y);
        x += kAnchoHijo;
    }
    if (dcha) {
        if (caras3D)
            dcha->SetPos(x, y);
        else
            dcha->SetPos(x, y - 10);
    }
    recolocar = 0;
    return true;
}

// The scroll stops where the last six faces fill the row: with 8 faces it ends at 2, showing 2 to
// 7.
void ControlGestorCaras::HijoPulsado(ControlTerminal* hijo) {
    if (!hijo) return;
    const int32_t n = int32_t(caras.size());
    if (hijo->idElemento == kScrollIzda)
        scroll = std::max(0, scroll - 1);
    else if (hijo->idElemento == kScrollDcha)
        scroll = n > kVisibles ? std::min(scroll + 1, n - kVisibles) : 0;
    else
        return;
    recolocar = 1;
}

bool ControlGestorCaras::IsHijoVisible(const ControlTerminal* hijo) const {
    if (!hijo) return false;
    if (hijo->idElemento == kScrollIzda) return scroll > 0;
    if (hijo->idElemento == kScrollDcha) return scroll + kVisibles < int32_t(caras.size());
    return std::find(std::begin(visibles), std::end(visibles), hijo) != std::end(visibles);
}
