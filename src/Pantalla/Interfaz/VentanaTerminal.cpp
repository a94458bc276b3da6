// The window base of the items panel's controls.
#include "Pantalla/Interfaz/VentanaTerminal.h"

#include "Juego/Comando/ComporUsuario.h"
#include "Pantalla/Interfaz/ControlTerminal.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/MacrosMsb.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/TablaCadenas.h"

#include <algorithm>
#include <cstdio>

namespace {

// One COORDS item: the size name gives the size, its negated name minus the size, else the integer.
bool LeeCoordenada(const NodoMsb* lista, int32_t i, const char* nombre, int32_t tam, int32_t& v) {
    // A missing item fails the read, so Init releases the window instead of placing it at a
    // made-up 0.
    const NodoMsb* n = lista->GetElemento(i);
    if (!n) return false;
    const char* t = n->GetCadena();
    // With SIZEX and a width of 40, "SIZEX" gives 40 and "-SIZEX" gives -40. The negative value
    // later makes Coloca anchor the window to the right edge.
    if (t && IgualesSinMayusculas(t, nombre))
        v = tam;
    else if (t && t[0] == '-' && IgualesSinMayusculas(t + 1, nombre))
        v = -tam;
    else
        v = n->GetInt();
    return true;
}

} // namespace

int VentanaTerminal::Init(ControlTerminal* d, const NodoMsb* nodo) {
    Free();
    // Cleared before the node is tested, so that a failed Init does not leave an old hover or
    // press behind.
    cursor = 0;
    flags = 0;
    ignorarRaton = 0;
    if (!nodo) return 1;
    const int32_t peso = nodo->GetIntTag("PESO", 0);
    const bool centrado = nodo->GetBoolTag("PINTARCENTRADO", false);
    const bool rectangular = nodo->GetBoolTag("AREARECTANGULAR", false);
    const bool dobleClick = nodo->GetBoolTag("DOBLECLICKCOMOCLICK", false);
    char nombre[64];
    Terminal* t = d ? d->terminal : nullptr;

    // The size comes from the node's own SIZE, then from the SIZE of the element named by TAM,
    // then from the kind's default. The defaults of several kinds are measured on their pictures,
    // which is why those kinds load them before calling Init.
    int32_t ancho = 0, alto = 0, falta = 0;
    nodo->GetParIntTagEx("SIZE", ancho, alto, &falta, 0, 0);
    if (falta) {
        nodo->GetCadenaTag("TAM", nombre, sizeof nombre, "");
        const NodoMsb* tam = nombre[0] && t ? t->GetTamElem(nombre) : nullptr;
        // Stays 1 when TAM names no element, which leads to the default size.
        falta = 1;
        if (tam) tam->GetParIntTagEx("SIZE", ancho, alto, &falta, 0, 0);
        if (falta) {
            ancho = GetAnchoDefecto();
            alto = GetAltoDefecto();
        }
    }
    // Done before the coordinates are read, so SIZEX and SIZEY stand for the changed size: 60 by
    // 50 becomes 54 by 79.
    if (nodo->GetIntTag("MINICARA", 0) == 1 && g_Opciones && g_Opciones->caras3D) {
        alto += kMiniCaraAlto;
        ancho -= kMiniCaraAncho;
    }

    // The node's own COORDS win; POS is looked up in the terminal when there are none.
    const NodoMsb* coords = nodo->FindTag("COORDS");
    if (!coords) {
        nodo->GetCadenaTag("POS", nombre, sizeof nombre, "");
        const NodoMsb* pos = nombre[0] && t ? t->GetPosElem(nombre) : nullptr;
        coords = pos ? pos->FindTag("COORDS") : nullptr;
    }
    int32_t x = 0, y = 0;
    if (!coords || !LeeCoordenada(coords, 0, "SIZEX", ancho, x) || !LeeCoordenada(coords, 1, "SIZEY", alto, y)) {
        V_Ventana::Free();
        return 1;
    }
    dueno = d;
    Coloca(peso, centrado, rectangular, dobleClick, x, y, ancho, alto);
    return 0;
}

// PESO is added to the base layer, so 5 gives 205. The flags are built anew from the signs of x
// and y; a negative coordinate stays as it is in the rectangle until DesplazaAnclaje adds the
// screen size.
void VentanaTerminal::Coloca(int32_t peso, bool centrado, bool rectangular, bool dobleClick, int32_t x, int32_t y,
                             int32_t ancho, int32_t alto) {
    const GERectangulo r{x, y, ancho, alto};
    V_Ventana::Init(kCapaBase + peso, nullptr, &r);
    flags = (centrado ? uint32_t(PINTARCENTRADO) : 0u) | (rectangular ? uint32_t(AREARECTANGULAR) : 0u) |
            (dobleClick ? uint32_t(DOBLECLICKCOMOCLICK) : 0u) | (x < 0 ? uint32_t(ANCLADA_DERECHA) : 0u) |
            (y < 0 ? uint32_t(ANCLADA_ABAJO) : 0u);
}

void VentanaTerminal::OnMouseLeave() {
    flags &= ~uint32_t(RATON_ENCIMA);
    V_Ventana::OnMouseLeave();
}

void VentanaTerminal::OnMouse(int32_t manejado, const EventoInput& e) {
    if (ignorarRaton) return;
    switch (e.tipo) {
        case EVT_IZQ_ABAJO:
        case EVT_DCHO_ABAJO:
            flags |= PULSADA;
            // The capture brings the release here even when the pointer has left the window.
            if (gestor) gestor->SetCaptura(this);
            break;
        case EVT_IZQ_ARRIBA:
        case EVT_DCHO_ARRIBA:
            // A release without a press on this window is no click. The test comes before the
            // capture is given up, because OnPierdeCaptura clears PULSADA.
            if (!(flags & PULSADA)) break;
            if (gestor) gestor->ReleaseCaptura(this);
            if (manejado == 0 && IsInside(e.a, e.b) && dueno) {
                if (e.tipo == EVT_IZQ_ARRIBA)
                    dueno->Pulsa();
                else
                    dueno->PulsaDerecho();
            }
            flags &= ~uint32_t(PULSADA);
            break;
        case EVT_IZQ_DOBLE:
        case EVT_DCHO_DOBLE:
            // A double click does not set PULSADA, so the release that follows it gives no further
            // click.
            if (!(flags & DOBLECLICKCOMOCLICK) || manejado != 0 || !IsInside(e.a, e.b) || !dueno) break;
            if (e.tipo == EVT_IZQ_DOBLE)
                dueno->Pulsa();
            else
                dueno->PulsaDerecho();
            break;
        default: break;
    }
}

// Without AREARECTANGULAR the picture decides, in window coordinates. The base IsPixelOpaco
// answers false, so a kind that does not override it can be hit only when rectangular.
int VentanaTerminal::IsInside(int32_t x, int32_t y) {
    if (flags & AREARECTANGULAR) return V_Ventana::IsInside(x, y);
    return IsPixelOpaco(x - rect.x, y - rect.y) ? 1 : 0;
}

const char* VentanaTerminal::GetTooltip(int32_t, int32_t) { return dueno ? dueno->GetTooltip() : nullptr; }

bool VentanaTerminal::IsDibujable() const {
    const Terminal* t = dueno ? dueno->terminal : nullptr;
    return t && t->visible && !t->oculto;
}

// The flags decide, not the sign of the position, which turns positive after the move: -40 on a
// width of 800 becomes 760, and signo -1 brings back -40 before a new size is applied.
void VentanaTerminal::DesplazaAnclaje(int32_t ancho, int32_t alto, int32_t signo) {
    if (flags & ANCLADA_DERECHA) rect.x += signo * ancho;
    if (flags & ANCLADA_ABAJO) rect.y += signo * alto;
}

char* VentanaTerminal::TextoClave(int32_t id, char* buffer, int32_t tamano) {
    if (!buffer || tamano <= 0) return buffer;
    const char* t = BuscaTextoClave(id);
    std::snprintf(buffer, size_t(tamano), "%s", t ? t : "");
    return buffer;
}

char* VentanaTerminal::GetClave(char* buffer, int32_t tamano) const {
    if (buffer && tamano > 0) buffer[0] = '\0';
    return buffer;
}

const char* GetTextoRango(int32_t rango) {
    // Ranks 0 and 1 share one key, so they show the same name.
    static const char* const kClaves[] = {"RSOL", "RSOL", "RCAB", "ROFI"};
    if (rango < 0 || rango > 3 || !g_TablaCadenas) return "";
    return g_TablaCadenas->GetCadena(uint32_t(EmpaquetaIdTexto(kClaves[rango])));
}

void TextoContador(int32_t minutos, int32_t segundos, int32_t decimas, bool tresPartes, char* buffer, int32_t tamano) {
    if (!buffer || tamano <= 0) return;
    char m[16], s[16];
    std::snprintf(m, sizeof m, minutos >= 10 ? "%d" : "0%d", minutos);
    std::snprintf(s, sizeof s, segundos >= 10 ? "%d" : "0%d", segundos);
    // 3, 7 and 4 give "03:07:4" with three parts and "07:4" with two, where the minutes are
    // dropped.
    if (tresPartes)
        std::snprintf(buffer, size_t(tamano), "%s:%s:%d", m, s, decimas);
    else
        std::snprintf(buffer, size_t(tamano), "%s:%d", s, decimas);
}

int32_t FilasBarra(int32_t alto, int32_t porcentaje) {
    // The 64-bit product cannot overflow, and the division cuts down: 50 rows at 33 percent show
    // 16, and at 1 percent none.
    return int32_t(int64_t(std::max(alto, 0)) * std::clamp(porcentaje, 0, 100) / 100);
}
