// Page elements of the manual window and the pages' own activation and input.
#include "Pantalla/SupraInterfaz/PaginasManual.h"

#include "Pantalla/SupraInterfaz/VentanaManual.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "Sonido/EventoInput.h"

#include <algorithm>

// Draws page elements by line number, answers which link a clicked line opens, and runs the pages'
// activation and Alt-key turning. Draw records where a text starts in lineaInicio and GetLink
// tests clicks against it, so a text has to be drawn before its link can be hit in the right
// place. That start can move down but not back up. Objective and notebook pages hand themselves to
// VentanaManual when activated and drop their elements when deactivated.
int32_t ElementoTexto::Draw(VentanaManual& v, GEAreaDibujo& area, int32_t linea) {
    lineaInicio = std::max(lineaInicio, linea);
    bool resaltado = false;
    if (!link.empty()) {
        int32_t n = v.CuentaLineas(texto.c_str(), sangria, lineaInicio);
        resaltado = v.GetLineaRaton() >= lineaInicio && v.GetLineaRaton() < lineaInicio + n;
    }
    return v.DrawTexto(&area, texto.c_str(), lineaInicio, centrado, sangria, resaltado);
}

const char* ElementoTexto::GetLink(VentanaManual& v, int32_t linea) {
    if (link.empty() || linea < lineaInicio) return nullptr;
    return linea < lineaInicio + v.CuentaLineas(texto.c_str(), sangria, lineaInicio) ? link.c_str() : nullptr;
}

const char* ElementoObjetivo::GetLink(VentanaManual& v, int32_t linea) {
    const char* l = ElementoTexto::GetLink(v, linea);
    // Asking for the link has a side effect: a hit also hands this objective to the window, so
    // call it for real clicks and not merely to test a line.
    if (l) v.TomaObjetivo(*this);
    return l;
}

int32_t ElementoGrafico::Draw(VentanaManual& v, GEAreaDibujo& area, int32_t linea) {
    if (!grafico) return 0;
    if (!anclado) {
        area.DrawBitmap(v.GetOrigenX() + x, v.GetOrigenY() + y, grafico);
    } else if (linea >= 0 && linea < v.GetNumLineas()) {
        // An anchored graphic needs an existing line for its position; with the line out of range
        // nothing is drawn.
        const LineaManual& l = v.GetLinea(linea);
        area.DrawBitmap(v.GetOrigenX() + l.x + 3, v.GetOrigenY() + l.y - 30, grafico);
    }
    return 0;
}

// The bitmap is looked up at each activation and forgotten by Desactiva, so no pointer is kept
// while the page is closed.
void ElementoGrafico::Activa(VentanaManual& v) { grafico = v.FindGrafico(fichero.c_str(), nombre.c_str()); }

void PaginaManual::Activa(VentanaManual& v) {
    for (auto& e : elementos) e->Activa(v);
}

void PaginaManual::Desactiva() {
    for (auto& e : elementos) e->Desactiva();
}

void PaginaManual::OnInput(VentanaManual& v, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || !(e.modificadores & MOD_ALT) || (e.a != 37 && e.a != 39)) return;
    // Turn the notebook viewer that shows the outdoor scenario.
    const PeticionVisor* p = nullptr;
    if (v.GetVisorPrincipal().escenario == "EXTERIOR")
        p = &v.GetVisorPrincipal();
    else if (v.GetVisorSecundario().escenario == "EXTERIOR")
        p = &v.GetVisorSecundario();
    if (!p) return;
    int32_t d = p->camara >= 0 ? p->camara : 0;
    // Key 37 steps forward and key 39 back, wrapping within 0 to 3: 37 takes 3 to 0, and 39 takes
    // 0 to 3. A camera not yet set (-1) counts as 0.
    d = e.a == 37 ? (d + 1) % 4 : (d == 0 ? 3 : d - 1);
    v.OrientaVisorLibreta(d);
}

void PaginaObjetivos::Activa(VentanaManual& v) { v.CargaObjetivos(*this); }

void PaginaObjetivos::Desactiva() {
    // The elements must still exist for the base pass, so it runs before they are destroyed.
    PaginaManual::Desactiva();
    elementos.clear();
}

void PaginaLibreta::Activa(VentanaManual& v) { v.ActivaLibreta(*this); }

void PaginaLibreta::Desactiva() {
    PaginaManual::Desactiva();
    elementos.clear();
}

void PaginaLibreta::OnInput(VentanaManual& v, const EventoInput& e) {
    if (e.tipo != EVT_TECLA_ABAJO || !(e.modificadores & MOD_ALT) || (e.a != 37 && e.a != 39)) return;
    direccionMapa = e.a == 37 ? (direccionMapa + 1) % 4 : (direccionMapa == 0 ? 3 : direccionMapa - 1);
    rotacionMapa = 90 * direccionMapa;
    // The new direction and rotation are already stored here (direction 3 gives 270), but while an
    // explanation is showing the map and the viewer stay as they are.
    if (v.TieneExplicacion()) return;
    v.PreparaMapa(*this, direccionMapa, rotacionMapa);
    v.OrientaVisorLibreta(direccionMapa);
}
