// A viewer's camera control: the origin and zoom it hands to the scene view, the view's size and
// the scenario's 3D camera boxes, saved with the viewer.
#include "Juego/SupraInterfaz/ControlCamara.h"

#include "EngineGrafico/GEVista.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/SupraInterfaz/GestorVisores.h"
#include "Juego/SupraInterfaz/Visor.h"
#include "utils/Opciones.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

// Holds a viewer's camera origin and zoom and copies them to its scene view. SetEstado and
// SetZoomEnPunto both go through Aplica, which needs a viewer with a view and restarts the rest
// counter that AlineaOrigenPar counts up. Centring on a point also uses the stored size, so
// TomaTamano has to run first and after a change of size. Saving covers this state and the two
// optional boxes; an invalid box is a single byte.
void CajaLimite3D::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, valida);
    if (!valida) return;
    s->SerializaUint8(grabar, valida);
    for (auto& esquina : esquinas)
        for (float& v : esquina) s->SerializaFloat(grabar, v);
    for (int32_t& v : rect) s->SerializaInt32(grabar, v);
    s->SerializaInt32(grabar, tipoFuente);
}

int ControlCamara::Init(Visor* v) {
    Libera();
    modoPivote = 0;
    origenX = origenY = 0.0f;
    zoom = 1.0f;
    ancho = alto = 0;
    // Starts at the rest threshold of AlineaOrigenPar, so a new camera is aligned without waiting.
    framesDesdeCambio = 25;
    cambiado = 0;
    tipoLimite = 0;
    limitesPendientes = 2;
    visor = v;
    cajaLimite = std::make_unique<CajaLimite3D>();
    cajaZoomMaximo = std::make_unique<CajaLimite3D>();
    cajasReservadas = 1;
    return 0;
}

void ControlCamara::Libera() {
    cajaLimite.reset();
    cajaZoomMaximo.reset();
    cajasReservadas = 0;
}

void ControlCamara::TomaTamano() {
    if (!visor) return;
    ancho = visor->rectVista.ancho;
    alto = visor->rectVista.alto;
}

void ControlCamara::Aplica(float x, float y, float z) {
    // Leaves before storing anything, so without a view the old origin and zoom stay.
    if (!visor || !visor->vista) return;
    origenX = x;
    origenY = y;
    zoom = z;
    GEVista& v = *visor->vista;
    const GestorVisores* g = visor->gestorVisores;
    // A viewer without a manager counts as snapped. The cut is toward zero, 10.7 to 10 and -3.7 to
    // -3, and touches only the view; origenX and origenY keep the fraction.
    if (z == 1.0f && (!g || g->ajustePixel)) {
        v.origen = Vec2{std::trunc(x), std::trunc(y)};
    } else {
        v.origen = Vec2{x, y};
    }
    // A zoom of 0 takes 1 as its inverse to avoid the division. At zoom 2 the inverse is 0.5, so a
    // view 800 wide shows 400 of the world.
    float inversa = z != 0.0f ? 1.0f / z : 1.0f;
    v.escala = z;
    v.escalaInversa = inversa;
    v.anchoMundo = float(v.ancho) * inversa;
    v.altoMundo = float(v.alto) * inversa;
    framesDesdeCambio = 0;
    cambiado = 1;
    // What was picked under the old origin and zoom no longer applies.
    visor->pickCache[0] = visor->pickCache[1] = -1;
}

void ControlCamara::SetEstado(float x, float y, float z) {
    CalculaLimites();
    Aplica(x, y, z);
    if (visor) visor->redibuja = 1;
    // Set after CalculaLimites, which counts this down; in the other order 1 would remain.
    limitesPendientes = 2;
}

void ControlCamara::CalculaLimites() {
    // The limit kinds come with the camera limits; until then the camera has none.
    tipoLimite = 0;
    if (limitesPendientes > 0) --limitesPendientes;
}

void ControlCamara::SetZoomEnPunto(float px, float py, float z) {
    // Written as a negation so that a NaN is replaced too, along with zero and negative zooms.
    if (!(z > 0.0f)) z = 1.0f;
    // The origin is the point less half the visible size: for px 500, width 800 and zoom 2 it is
    // 500 - 200 = 300.
    Aplica(px - float(ancho) / z * 0.5f, py - float(alto) / z * 0.5f, z);
}

void ControlCamara::AlineaOrigenPar() {
    if (!visor || !visor->vista || zoom != 1.0f) return;
    if (!visor->registroEscenario || visor->registroEscenario->tipo == Escenario::TIPO_3D) return;
    if (g_Opciones && !g_Opciones->yuvDescomprimido) return;
    // Counted in calls since the last Aplica: the first 25 see 0 to 24, and the next one may move
    // the origin. An odd 7.4 becomes 6.4; an even whole part stays. Only the view moves, not
    // origenX.
    if (framesDesdeCambio >= 25) {
        float x = std::trunc(visor->vista->origen.x);
        if (std::fmod(x, 2.0f) != 0.0f) visor->vista->origen.x -= 1.0f;
    }
    ++framesDesdeCambio;
}

int ControlCamara::Serializa(int grabar, StreamGrabacion* s, Visor* v) {
    // Clears the old boxes and the fields that the saved form does not hold, so nothing of the
    // previous camera stays in them.
    if (!grabar) {
        Libera();
        modoPivote = 0;
        tipoLimite = 0;
        limitesPendientes = 2;
    }
    s->SerializaUint8(grabar, cajasReservadas);
    visor = v;
    // Without boxes the saved form ends at this byte, and on load the origin, zoom and size stay
    // as they were.
    if (!cajasReservadas) return s->HayError() ? 1 : 0;
    s->SerializaFloat(grabar, origenX);
    s->SerializaFloat(grabar, origenY);
    s->SerializaFloat(grabar, zoom);
    s->SerializaInt32(grabar, ancho);
    s->SerializaInt32(grabar, alto);
    s->SerializaInt32(grabar, framesDesdeCambio);
    s->SerializaUint8(grabar, cambiado);
    for (std::unique_ptr<CajaLimite3D>* caja : {&cajaLimite, &cajaZoomMaximo}) {
        uint32_t presente = *caja ? 1 : 0;
        s->SerializaUint32(grabar, presente);
        // Leaves before a flag that could not be read decides whether a box is allocated.
        if (s->HayError()) break;
        if (!grabar) *caja = presente ? std::make_unique<CajaLimite3D>() : nullptr;
        if (*caja) (*caja)->Serializa(grabar, s);
    }
    return s->HayError() ? 1 : 0;
}
