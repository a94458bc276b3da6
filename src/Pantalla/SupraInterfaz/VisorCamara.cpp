// A viewer's camera moves: scrolling with inertia, zoom steps and transitions, travel and follow,
// turns and presets, viewpoints, the view memory and the restrictions scripts impose.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEPuntoVista.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/Interfaz/MovimientosCamara.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/Ayudantes.h"
#include "utils/Opciones.h"
#include "utils/Poligono2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One degree as a binary angle, where a full turn is 2^32: 4294967296 / 360 = 11930464.7, cut to a
// whole number. Sums of such angles wrap round by themselves in uint32_t.
constexpr uint32_t kUnGradoVisor = 11930464u;

} // namespace

// Gives the factor of one zoom step and how many such steps lead from one level to the next. An
// unknown type gives factor 1 and no steps, so AlejaZoom and AcercaZoom then start their
// transition at the target level itself.
PasoZoom GetPasoZoom(int32_t tipo) {
    switch (tipo) {
        case 0: return {1.0522f, 6};
        case 1: return {1.0258f, 13};
        case 2: return {1.1266f, 2};
        default: return {1.0f, 0};
    }
}

// ---- scrolling

// A scroll step along one axis (eje 0: x, 1: y) in direction signo: the pace follows the zoom.
void Visor::ImpulsaScroll(int eje, float signo, float s) {
    // Scrolling is ignored while a GiroCamara is turning the view.
    if (giroCamara) return;
    // Below zoom 1 the pace is divided by the zoom, so the picture moves equally fast on screen.
    // With s = 10 and zoom 0.5, c is 20, then 30 as top speed, and the impulse is 30 / 15 = 2; one
    // call per tick thus reaches top speed in 15 ticks.
    float c = GetZoom() >= 1.0f ? s : s / GetZoom();
    c *= 1.5f;
    velocidadMaxScroll = c;
    impulsoScroll[eje] += signo * c * 0.06666667f;
    MarcaCambiado();
    OlvidaCentro();
}

void Visor::ScrollDerecha(float s) { ImpulsaScroll(0, 1.0f, s); }
void Visor::ScrollIzquierda(float s) { ImpulsaScroll(0, -1.0f, s); }
void Visor::ScrollArriba(float s) { ImpulsaScroll(1, -1.0f, s); }
void Visor::ScrollAbajo(float s) { ImpulsaScroll(1, 1.0f, s); }

// Turns the impulses gathered since the last tick into speed, then moves the view by that speed.
// An axis without impulse halves its speed each tick while amortiguaScroll is set and stops under
// 0.1: from 2 it goes 1, 0.5, 0.25, 0.125, 0. Returns whether the view was asked to move.
bool Visor::AplicaScroll() {
    for (int k = 0; k < 2; k++) {
        if (std::fabs(impulsoScroll[k]) < 0.1f) impulsoScroll[k] = 0.0f;
        if (impulsoScroll[k] != 0.0f) {
            velocidadScroll[k] =
                std::clamp(velocidadScroll[k] + impulsoScroll[k], -velocidadMaxScroll, velocidadMaxScroll);
        } else if (amortiguaScroll) {
            velocidadScroll[k] *= 0.5f;
            if (velocidadScroll[k] > -0.1f && velocidadScroll[k] < 0.1f) velocidadScroll[k] = 0.0f;
        }
    }
    bool movido = false;
    if (velocidadScroll[0] != 0.0f || velocidadScroll[1] != 0.0f) {
        // Desplaza trims its arguments in place, so copies are passed and a limit shortens this
        // step without changing the stored speed.
        float dx = velocidadScroll[0], dy = velocidadScroll[1];
        Desplaza(dx, dy, 1);
        if (viaje) viaje->Pausa();
        movido = true;
    }
    if (control) control->AlineaOrigenPar();
    // Impulses last one tick; to keep accelerating, the scroll calls must be repeated.
    impulsoScroll[0] = impulsoScroll[1] = 0.0f;
    return movido;
}

bool Visor::IsScrollRapido() const {
    return std::fabs(velocidadScroll[0]) >= 0.75f * velocidadMaxScroll ||
           std::fabs(velocidadScroll[1]) >= 0.75f * velocidadMaxScroll;
}

// Trims a shift so that the view centre stays in the restriction box, whose corner and size are
// relative to centroReferencia. Flag bits 1, 2, 4 and 8 guard left, right, top and bottom. With
// reference 500, corner -100 and width 300, the centre may lie between 400 and 700; at 650 a shift
// of 80 becomes 50.
void Visor::LimitaDesplazamiento(float& dx, float& dy) const {
    // While a transition with pending restrictions runs, the view may not be shifted at all.
    if (esperaTransicion && restriccionesPendientes) {
        dx = dy = 0.0f;
        return;
    }
    const int32_t f = restricciones.flags;
    if (!(f & 0x0f)) return;
    float c[2];
    GetCentroVista(c);
    const float rx = restricciones.centroReferencia[0], ry = restricciones.centroReferencia[1];
    const int32_t* b = restricciones.caja;
    if (dx > 0.0f && (f & 2) && c[0] + dx > rx + float(b[0] + b[2])) dx = rx + float(b[0] + b[2]) - c[0];
    if (dx < 0.0f && (f & 1) && c[0] + dx < rx + float(b[0])) dx = rx + float(b[0]) - c[0];
    if (dy > 0.0f && (f & 8) && c[1] + dy > ry + float(b[1] + b[3])) dy = ry + float(b[1] + b[3]) - c[1];
    if (dy < 0.0f && (f & 4) && c[1] + dy < ry + float(b[1])) dy = ry + float(b[1]) - c[1];
}

void Visor::Desplaza(float& dx, float& dy, uint8_t aplicaLimites) {
    LimitaDesplazamiento(dx, dy);
    if (!control) return;
    // Taken after the restriction box has trimmed the shift, so the comparison below sees just
    // what the control changed. Damping is switched off when the control altered the shift yet
    // both axes still move.
    const float pedido[2] = {dx, dy};
    control->Desplaza(dx, dy, aplicaLimites != 0);
    const bool cambiado = dx != pedido[0] || dy != pedido[1];
    amortiguaScroll = cambiado && dx != 0.0f && dy != 0.0f ? 0 : 1;
}

// ---- zoom

void Visor::SetZoom(float z) {
    if (!control || !vista) return;
    const int32_t f = restricciones.flags;
    // Refused zooms are dropped, not clamped. Under a box, zooming out past the zoom it was set at
    // would show more than the box intends to allow; bits 0x30 add a range of their own.
    if ((f & 0x0f) && z < restricciones.zoomFijado) return;
    if ((f & 0x30) && (z < restricciones.zoomMinimo || z > restricciones.zoomMaximo)) return;
    float c[3];
    // Under a box the zoom pivots on the world point stored with it, so repeated zooming cannot
    // carry the centre away.
    if (f & 0x0f)
        std::memcpy(c, restricciones.centroFijo, sizeof c);
    else
        GetCentro(c, 1);
    Vec2 p;
    vista->proyeccion.Proyecta(p, Vec3{c[0], c[1], c[2]});
    const float antes = control->zoom;
    control->SetZoom(p.x, p.y, z);
    OlvidaCentro();
    // The control's zoom is read back instead of trusting z, so a request that leaves it as it was
    // does not restart ticksRapidos.
    if (control->zoom != antes) ticksRapidos = 5;
    SetSucio(1);
}

void Visor::SetZoomEnPunto(const float punto[3], float z) {
    if (!control || !vista) return;
    Vec2 p;
    vista->proyeccion.Proyecta(p, Vec3{punto[0], punto[1], punto[2]});
    control->SetZoomEnPunto(p.x, p.y, z);
}

void Visor::SetZoomEnPuntoVista(float x, float y, float z) {
    if (control) control->SetZoomEnPunto(x, y, z);
}

// Levels run from the largest factor at 0 to the smallest at the end. The first level beyond j
// that the view is prepared for decides: its factor is returned if the control permits it at the
// current centre, otherwise 1. Later levels are not tried.
float Visor::ZoomAlejadoPermitido(int32_t j) {
    for (int32_t i = j + 1; i < GetNumNivelesZoom(); i++) {
        const int32_t relativo = GetNivelZoomRelativo(i);
        if (relativo < 0 || !vista || !vista->IsPreparadaPara(relativo)) continue;
        float c[3];
        GetCentro(c, 0);
        Vec2 p;
        vista->proyeccion.Proyecta(p, Vec3{c[0], c[1], c[2]});
        return control && control->IsZoomPermitido(p.x, p.y, GetFactorZoom(i)) ? GetFactorZoom(i) : 1.0f;
    }
    return 1.0f;
}

void Visor::AlejaZoom(int32_t k) {
    if (transicionFuera || transicionDentro || !control) return;
    const float z = control->zoom;
    const PasoZoom paso = GetPasoZoom(k);
    // Above the largest level there is no transition: a single step is taken, stopping exactly at
    // that level.
    if (z > GetFactorZoom(0)) {
        SetZoom(std::max(z / paso.factor, GetFactorZoom(0)));
        return;
    }
    const int32_t i = FindNivelZoomInferior(z);
    if (i <= 0) return;
    const int32_t j = i - 1;
    const float r = ZoomAlejadoPermitido(j);
    // With level j at 1.0 and nothing further out permitted, r is 1 and the zoom stays; if a level
    // of 0.5 is permitted, 1.0 > 0.5 lets it go on.
    if (GetFactorZoom(j) <= r) return;
    // Finds where z falls on the ladder of steps that starts at level j, so a zoom between levels
    // continues with the steps left. With level j at 1.0, level i at 0.8, z at 0.9 and type 2, one
    // division gives 0.8876, and the transition starts there with one step to go.
    float a = GetFactorZoom(j);
    int32_t n = paso.pasos;
    while (z < a && n > 0) a /= paso.factor, --n;
    // The ladder was used up before reaching z, so the transition starts at its target.
    if (n == 0) a = GetFactorZoom(i);
    transicionFuera = std::make_unique<TransicionZoomFuera>();
    transicionFuera->StartNivel(this, a, GetFactorZoom(i), paso.factor, n, k);
}

// The counterpart of AlejaZoom: under the smallest level it takes a single clamped step, at or
// above the largest it does nothing, and in between it climbs the ladder from the level below the
// target. If the target is the last level, the ladder starts at z itself.
void Visor::AcercaZoom(int32_t k) {
    if (transicionFuera || transicionDentro || !control) return;
    const float z = control->zoom;
    const PasoZoom paso = GetPasoZoom(k);
    const float minimo = GetFactorZoom(GetNumNivelesZoom() - 1);
    if (z < minimo) {
        SetZoom(std::min(z * paso.factor, minimo));
        return;
    }
    if (z >= GetFactorZoom(0)) return;
    const int32_t i = FindNivelZoomSuperior(z);
    if (i < 0) return;
    float a = i + 1 < GetNumNivelesZoom() ? GetFactorZoom(i + 1) : z;
    int32_t n = paso.pasos;
    while (z > a && n > 0) a *= paso.factor, --n;
    if (n == 0) a = GetFactorZoom(i);
    transicionDentro = std::make_unique<TransicionZoomDentro>();
    transicionDentro->StartNivel(this, a, GetFactorZoom(i), paso.factor, n, k);
}

void Visor::SetTransicionZoom(float a, float b) {
    // Written as a negated comparison so that a NaN is turned away along with differences of 0.001
    // or less; in both cases running transitions are left alone.
    if (!(std::fabs(a - b) > 0.001f)) return;
    transicionFuera.reset();
    transicionDentro.reset();
    if (a > b) {
        transicionFuera = std::make_unique<TransicionZoomFuera>();
        transicionFuera->Start(this, a, b, 1.0522f, 0);
    } else {
        transicionDentro = std::make_unique<TransicionZoomDentro>();
        transicionDentro->Start(this, a, b, 1.0522f, 0);
    }
    esperaTransicion = 1;
}

// Stores the restrictions and starts the transition; they take effect in TerminaTransicion, once
// the zoom has arrived. A null box is stored with size -1, and a zoom limit of -1 means there is
// none, which AplicaRestriccionesPendientes recognises by their signs.
void Visor::SetTransicionZoomRestringida(float a, float b, const int32_t* caja, int32_t mascara, float zMin,
                                         float zMax) {
    restriccionesPendientes = caja || mascara != 0 || (zMin != -1.0f && zMax != -1.0f) ? 1 : 0;
    if (caja)
        std::memcpy(cajaPendiente, caja, sizeof cajaPendiente);
    else
        cajaPendiente[0] = cajaPendiente[1] = 0, cajaPendiente[2] = cajaPendiente[3] = -1;
    mascaraPendiente = mascara;
    zoomPendiente[0] = zMin, zoomPendiente[1] = zMax;
    SetTransicionZoom(a, b);
}

void Visor::TerminaTransicion() {
    // While both flags are set, scrolling, centring in view coordinates and stepping through
    // viewpoints are refused; clearing them opens these again.
    if (!(esperaTransicion && restriccionesPendientes)) return;
    esperaTransicion = restriccionesPendientes = 0;
    AplicaRestriccionesPendientes();
}

void Visor::AplicaRestriccionesPendientes() {
    // The box must come first: SetRestriccionCaja assigns the whole flag word and would wipe the
    // zoom and viewpoint bits set below.
    if (cajaPendiente[2] >= 0 && cajaPendiente[3] >= 0) SetRestriccionCaja(cajaPendiente);
    // The range is taken on only if the current zoom already lies in it.
    if (zoomPendiente[0] > 0.0f && zoomPendiente[1] > 0.0f && IsEscenario2d() && GetZoom() >= zoomPendiente[0] &&
        GetZoom() <= zoomPendiente[1]) {
        restricciones.flags |= 0x30;
        restricciones.zoomMinimo = zoomPendiente[0];
        restricciones.zoomMaximo = zoomPendiente[1];
    }
    if (mascaraPendiente != 0) SetRestriccionPuntosVista(mascaraPendiente);
}

// Brings a zoom that matches no level back to one: the nearest end if it lies outside the levels,
// otherwise the level FindNivelZoomSuperior gives. A running transition passes through such zooms
// on purpose, so it is left alone. SetZoom may still refuse, and Update then tries again next
// tick.
void Visor::AjustaZoomANivel() {
    if (transicionFuera || transicionDentro || !IsEscenario2d() || !limites || camaraLibre || !control) return;
    const float z = control->zoom;
    if (FindNivelZoom(z) != -1) return;
    const float minimo = GetFactorZoom(GetNumNivelesZoom() - 1), maximo = GetFactorZoom(0);
    float n;
    if (z < minimo)
        n = minimo;
    else if (z > maximo)
        n = maximo;
    else
        n = GetFactorZoom(FindNivelZoomSuperior(z));
    SetZoom(n);
}

// ---- centring and travel

void Visor::CentraEn(const float punto[3]) {
    if (!control || !vista) return;
    Vec2 p;
    vista->proyeccion.Proyecta(p, Vec3{punto[0], punto[1], punto[2]});
    // Asking for the zoom already in use moves the view to the point without zooming.
    control->SetZoomEnPunto(p.x, p.y, control->zoom);
    vistaCambiada = 1;
    MarcaCambiado();
    OlvidaCentro();
}

void Visor::CentraEnVista(float x, float y) {
    MarcaCambiado();
    OlvidaCentro();
    if ((esperaTransicion && restriccionesPendientes) || !control) return;
    float c[2];
    GetCentroVista(c);
    // The target is expressed as a shift from the present centre, so that the same box limits
    // apply as for scrolling.
    float dx = x - c[0], dy = y - c[1];
    LimitaDesplazamiento(dx, dy);
    control->SetZoomEnPunto(c[0] + dx, c[1] + dy, control->zoom);
}

// Ends travel or follow along with the state tied to it. The lock is cleared before the buttons
// are placed, and the centre is forgotten because the camera may have moved since it was cached.
void Visor::BorraViaje() {
    viaje.reset();
    bloqueoCamara = 0;
    ColocaBotones();
    OlvidaCentro();
    siguiendo = 0;
}

void Visor::MoveCamaraAVista(float x, float y, float a, float m) {
    // A travel under way is given the new target and keeps its own parameters, so a and m are
    // ignored here. A follow is ended and replaced.
    if (viaje && !viaje->IsSiguiendo()) {
        viaje->SetObjetivo(x, y);
        return;
    }
    BorraViaje();
    viaje = std::make_unique<ViajeCamara>();
    viaje->Start(this, x, y, a, m);
}

void Visor::MoveCamaraA(const float punto[3], float a, float m) {
    if (!vista) return;
    Vec2 p;
    vista->proyeccion.Proyecta(p, Vec3{punto[0], punto[1], punto[2]});
    OlvidaCentro();
    MoveCamaraAVista(p.x, p.y, a, m);
}

void Visor::SetCamaraSigueBicho(Bicho* b, uint8_t bloqueo, float a, float m) {
    if (!b) return;
    // Must precede the settings below, since it clears both bloqueoCamara and siguiendo. A null
    // creature has already returned, leaving the current travel untouched.
    BorraViaje();
    viaje = std::make_unique<ViajeCamara>();
    viaje->StartSigue(this, b, a, m);
    if (bloqueo) {
        bloqueoCamara = 1;
        ColocaBotones();
    }
    siguiendo = 1;
}

void Visor::StopCamara() { BorraViaje(); }

Bicho* Visor::GetBichoSeguido() const { return siguiendo && viaje ? viaje->GetBicho() : nullptr; }

void Visor::BorraMovimientos() {
    giroCamara.reset();
    if (viaje) BorraViaje();
    transicionFuera.reset();
    transicionDentro.reset();
}

void Visor::ParaCamara() {
    BorraMovimientos();
    if (!(GetEstadoPartida().red && registroEscenario)) ticksRapidos = 0;
}

// ---- turning

void Visor::CambiaAngulos(uint32_t g, uint32_t i, bool borraGiro) {
    if (!control || !vista) return;
    if (borraGiro) giroCamara.reset();
    // The turn pivots on the cached centre. Successive turns reuse that same world point instead
    // of computing it anew from the turned view, which would let rounding make it drift.
    CompruebaCentro();
    control->SetVista(g, i, centroCache, control->zoom);
    redibuja = 1;
    if (g_Mundo) g_Mundo->SetModoGestorEscenarios(1);
    MarcaCambiado();
    angulosCambiados = 1;
    // A change made outside the tick is also recorded in a second flag.
    if (!enTick) angulosCambiadosTarde = 1;
}

void Visor::GiraCamara(uint32_t a) {
    if (a == 0 || !vista) return;
    // The sum wraps at 2^32, so 350 degrees plus 20 gives 10. A zero angle returns earlier and
    // does not cancel a running turn.
    CambiaAngulos(vista->giro + a, vista->inclinacion, true);
}

void Visor::GiraCamaraMenos(uint32_t a) {
    if (!vista) return;
    CambiaAngulos(vista->giro - a, vista->inclinacion, true);
}

void Visor::SetAngulo(uint32_t g) {
    if (vista) CambiaAngulos(g, vista->inclinacion, false);
}

void Visor::SetAngulos(uint32_t g, uint32_t i) { CambiaAngulos(g, i, false); }

// Tilts by one degree. In a 2D scenario the new tilt must have a positive sine and a cosine that
// is not negative, that is, lie between 0 and about 90 degrees; a step beyond is dropped whole,
// not shortened.
void Visor::InclinaMas() {
    if (!vista) return;
    const uint32_t t = vista->inclinacion + kUnGradoVisor;
    const float r = BinarioAGrados(t) * 3.14159265f / 180.0f;
    if (IsEscenario2d() && !(std::sin(r) > 0.0f && std::cos(r) >= 0.0f)) return;
    CambiaAngulos(vista->giro, t, false);
}

void Visor::InclinaMenos() {
    if (!vista) return;
    // Going below zero wraps: 0.5 degrees less one becomes about 359.5, whose sine is negative, so
    // the 2D test below refuses it.
    const uint32_t t = vista->inclinacion - kUnGradoVisor;
    const float r = BinarioAGrados(t) * 3.14159265f / 180.0f;
    if (IsEscenario2d() && !(std::sin(r) > 0.0f && std::cos(r) >= 0.0f)) return;
    CambiaAngulos(vista->giro, t, false);
}

void Visor::SetVista(uint32_t g, uint32_t i, const float punto[3], float z) {
    if (!control) return;
    control->SetVista(g, i, punto, z);
    redibuja = 1;
    if (g_Mundo) g_Mundo->SetModoGestorEscenarios(1);
}

void Visor::SetAngulosCentro(uint32_t g, uint32_t i) {
    if (!control) return;
    CompruebaCentro();
    SetVista(g, i, centroCache, control->zoom);
}

// Returns to the scenario's base zoom, or 1 without a scenario, and where the camera can tilt also
// to the tilt of the first preset, or 40 degrees if there are none. The turn is kept. Both steps
// pivot on the same cached centre, which is why it is forgotten at the very end.
void Visor::RestauraZoomBase() {
    if (!control || !vista) return;
    CompruebaCentro();
    bool cambio = false;
    const float base = registroEscenario ? registroEscenario->zoomBase : 1.0f;
    if (std::fabs(control->zoom - base) > 0.01f) {
        Vec2 p;
        vista->proyeccion.Proyecta(p, Vec3{centroCache[0], centroCache[1], centroCache[2]});
        control->SetZoom(p.x, p.y, base);
        ticksRapidos = 5;
        cambio = true;
    }
    if (IsEscenario3d() || (IsEscenario2d() && camaraLibre)) {
        const std::vector<std::array<float, 2>> presets = GetAngulosPreset();
        const float t = presets.empty() ? 40.0f : presets[0][1];
        control->SetVista(vista->giro, GradosABinario(t), centroCache, control->zoom);
        cambio = true;
    }
    if (cambio) {
        MarcaCambiado();
        redibuja = 1;
        vistaCambiada = 1;
    }
    OlvidaCentro();
}

// The first number of each pair serves as the turn in degrees in AnguloPreset, although the field
// it comes from is called zoom; the second is the tilt in degrees.
std::vector<std::array<float, 2>> Visor::GetAngulosPreset() const {
    std::vector<std::array<float, 2>> r;
    if (registroEscenario)
        for (const PresetCamara& p : registroEscenario->camaras) r.push_back({p.zoom, p.inclinacion});
    return r;
}

void Visor::AnguloPreset(bool siguiente) {
    if (!IsEscenario3d() || !vista) return;
    const std::vector<std::array<float, 2>> presets = GetAngulosPreset();
    if (presets.empty()) return;
    float giro = std::fmod(GetGiroGrados(), 360.0f);
    if (giro < 0.0f) giro += 360.0f;
    const int32_t n = int32_t(presets.size());
    int32_t elegido = -1;
    float mejor = 0.0f;
    for (int32_t i = 0; i < n; i++) {
        // h is how far the view's turn lies past the preset, from 0 up to 360. The next preset has
        // the largest h, the previous one the smallest. With presets at 45, 135, 225 and 315 and a
        // turn of 100, h is 55, 325, 235 and 145: next is 135, previous is 45.
        float h = std::fmod(giro - presets[size_t(i)][0], 360.0f);
        if (h < 0.0f) h += 360.0f;
        if (h == 0.0f) {
            // Exactly on a preset, the neighbour in the list is taken, wrapping at both ends, so
            // stepping in one direction relies on the list being ordered by turn. Adding n before
            // subtracting 1 keeps the index from going negative.
            elegido = siguiente ? (i + 1) % n : (i + n - 1) % n;
            break;
        }
        if (elegido < 0 || (siguiente ? h > mejor : h < mejor)) elegido = i, mejor = h;
    }
    const std::array<float, 2>& p = presets[size_t(elegido)];
    CompruebaCentro();
    control->SetVista(GradosABinario(p[0]), GradosABinario(p[1]), centroCache, control->zoom);
    MarcaCambiado();
    redibuja = 1;
    angulosCambiados = 1;
    if (!enTick) angulosCambiadosTarde = 1;
    if (viaje) BorraViaje();
}

void Visor::AnguloPresetSiguiente() { AnguloPreset(true); }

void Visor::AnguloPresetAnterior() { AnguloPreset(false); }

void Visor::GiraAPresetCercano(float a, float m) {
    giroCamara = std::make_unique<GiroCamara>();
    giroCamara->StartPreset(this, a, m);
}

// ---- viewpoints and scenarios

void Visor::SetPuntoVista(int32_t v) {
    if (!registroEscenario || !registroEscenario->escena || !vista || ciego) return;
    GEEscena& e = *registroEscenario->escena;
    // The world centre must be known before the viewpoint changes, because the projection changes
    // with it. The same point is projected again further down and centred in the new view.
    CompruebaCentro();
    if (registroEscenario->tipo != Escenario::TIPO_3D) {
        GEPuntoVista* pv = e.GetPuntoVista(v);
        if (!pv) return;
        // With both options on, the viewpoint being left is deactivated, unless it is the one
        // being set or there was none.
        if (g_Opciones && g_Opciones->cargaDinamicaMasksVol && g_Opciones->gestionDinamicaVolsComp && v != puntoVista &&
            puntoVista >= 0)
            e.DesactivaPuntoVista(puntoVista);
        vista->SetPuntoVista(pv);
        vistaCambiada = 1;
    } else {
        vista->SetCamara(e.GetCamara(v));
    }
    puntoVista = v;
    if (control) {
        control->limitesPendientes = 2;
        control->CalculaLimites();
        Vec2 p;
        vista->proyeccion.Proyecta(p, Vec3{centroCache[0], centroCache[1], centroCache[2]});
        control->SetZoomEnPunto(p.x, p.y, control->zoom);
        // A zoom-out under way may end at a zoom the new viewpoint does not permit at this point;
        // it is then dropped and the zoom settled on a level.
        if (transicionFuera && IsEscenario2d() && limites && !camaraLibre &&
            !control->IsZoomPermitido(p.x, p.y, transicionFuera->final)) {
            transicionFuera.reset();
            if (!transicionDentro) AjustaZoomANivel();
        }
    }
    // The box is measured in view coordinates, which mean something else in another viewpoint, so
    // its reference moves to the new centre.
    if (restricciones.flags & 0x0f) GetCentroVista(restricciones.centroReferencia);
}

void Visor::PuntoVistaSiguiente() { PasaPuntoVista(true); }

void Visor::PuntoVistaAnterior() { PasaPuntoVista(false); }

void Visor::PasaPuntoVista(bool siguiente) {
    if (!IsEscenario2d() || (esperaTransicion && restriccionesPendientes)) return;
    // Index of the last viewpoint in the cycle; an extra one sits at the end and is left out. With
    // 5 viewpoints including the extra, n is 3: next goes from 3 to 0 and previous from 0 to 3. A
    // forbidden neighbour ends the step; it is not skipped.
    const int32_t n =
        int32_t(registroEscenario->escena->numPuntosVista) - (registroEscenario->escena->puntoVistaExtra ? 2 : 1);
    int32_t v;
    if (siguiente)
        v = puntoVista >= n ? 0 : puntoVista + 1;
    else
        v = puntoVista <= 0 ? std::max(n, 0) : puntoVista - 1;
    if (!IsPuntoVistaPermitido(v)) return;
    CambiaPuntoVista(v);
}

void Visor::SetPuntoVistaExtra() {
    if (!IsEscenario2d() || !registroEscenario->escena->puntoVistaExtra) return;
    CambiaPuntoVista(int32_t(registroEscenario->escena->numPuntosVista) - 1);
}

void Visor::CambiaPuntoVista(int32_t v) {
    SetPuntoVista(v);
    // A travel's target is in the view coordinates of the old viewpoint, so it is ended; a follow
    // goes on.
    if (viaje && !viaje->IsSiguiendo()) BorraViaje();
    giroCamara.reset();
    MarcaCambiado();
    redibuja = 1;
}

// Fills m with the scenario's own position and placeholder values, then overwrites it with the
// remembered view if there is one. Should several entries match, the last wins.
void Visor::GetVistaEscenario(int32_t s, MemoriaVistaEscenario& m) const {
    m = MemoriaVistaEscenario{};
    m.escenario = s;
    if (const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(s) : nullptr)
        std::memcpy(m.centro, e->TienePosGiro() ? e->posGiro : e->posDefecto, sizeof m.centro);
    m.puntoVista = -1;
    m.giro = m.inclinacion = FLT_MAX;
    m.zoom = -1.0f;
    for (const MemoriaVistaEscenario& r : memoriaVistas)
        if (r.escenario == s) m = r;
}

void Visor::SetEscenario(int32_t s) {
    if (!g_Mundo || s < 0 || s >= g_Mundo->GetNumEscenarios()) return;
    MemoriaVistaEscenario m;
    GetVistaEscenario(s, m);
    Open(s, m.centro, m.puntoVista, m.inclinacion, m.giro, m.zoom, nullptr, 1);
    MarcaCambiado();
    redibuja = 1;
}

int32_t Visor::GetEstadoCamara(EstadoCamaraVisor& e) const {
    e.escenario = escenario;
    e.puntoVista = puntoVista;
    e.inclinacion = int32_t(vista ? vista->inclinacion : 0);
    e.giro = int32_t(vista ? vista->giro : 0);
    e.zoom = GetZoom();
    e.origenX = control ? control->origenX : 0.0f;
    e.origenY = control ? control->origenY : 0.0f;
    // Size of the state in bytes: seven values of four bytes each.
    return 28;
}

void Visor::SetEstadoCamara(const EstadoCamaraVisor& e) {
    const float cero[3] = {};
    Open(e.escenario, cero, e.puntoVista, BinarioAGrados(uint32_t(e.inclinacion)), BinarioAGrados(uint32_t(e.giro)),
         e.zoom, nullptr, 1);
    // Open is given a zero centre, so the saved origin and zoom have to be applied after it.
    if (control) control->Aplica(e.origenX, e.origenY, e.zoom);
}

// Keeps the world centre and angles in degrees, unlike GetEstadoCamara, which keeps the view
// origin and binary angles. RestauraCamara can therefore hand everything to Open in one call.
void Visor::GuardaCamara(CamaraVisor& c) const {
    c = CamaraVisor{};
    if (!vista) return;
    Vec3 centro;
    vista->GetCentroMundo(centro);
    c.escenario = escenario;
    c.centro[0] = centro.x, c.centro[1] = centro.y, c.centro[2] = centro.z;
    c.puntoVista = puntoVista;
    c.giro = GetGiroGrados();
    c.inclinacion = GetInclinacionGrados();
    c.zoom = GetZoom();
    c.sucio = sucio;
}

void Visor::RestauraCamara(const CamaraVisor& c) {
    if (c.escenario < 0) return;
    Open(c.escenario, c.centro, c.puntoVista, c.inclinacion, c.giro, c.zoom, nullptr, 1);
}

// ---- restrictions

void Visor::SetRestriccionCaja(const int32_t caja[4]) {
    if (!IsEscenario2d()) return;
    GetCentroVista(restricciones.centroReferencia);
    GetCentro(restricciones.centroFijo, 1);
    // An assignment, so earlier zoom and viewpoint restrictions are lifted by a new box.
    restricciones.flags = 0x0f;
    std::memcpy(restricciones.caja, caja, sizeof restricciones.caja);
    // A side of 10 or less locks its axis: with corner and size both 0, the lowest and highest
    // centre coincide at the reference.
    if (caja[2] <= 10) restricciones.caja[0] = restricciones.caja[2] = 0;
    if (caja[3] <= 10) restricciones.caja[1] = restricciones.caja[3] = 0;
    restricciones.zoomFijado = GetZoom();
}

void Visor::SetRestriccionZoom(float minimo, float maximo) {
    if (!IsEscenario2d()) return;
    const float z = GetZoom();
    // A range that excludes the current zoom is ignored, and any earlier range stays in force.
    if (z < minimo || z > maximo) return;
    restricciones.zoomMinimo = minimo;
    restricciones.zoomMaximo = maximo;
    restricciones.flags |= 0x30;
}

void Visor::SetRestriccionPuntosVista(int32_t m) {
    if (!IsEscenario2d()) return;
    restricciones.flags |= 0xc0;
    // A set bit forbids that viewpoint. A negative m forbids the first four except the current
    // one: at viewpoint 2 the mask is 0x0f without bit 2, 0x0b, which blocks 0, 1 and 3.
    restricciones.mascaraPuntosVista = m < 0 ? uint8_t(0x0f & ~(1u << (puntoVista & 3))) : uint8_t(m);
}

bool Visor::IsPuntoVistaPermitido(int32_t n) const {
    if (esperaTransicion && restriccionesPendientes) return false;
    // The mask has eight bits, so numbers outside 0 to 7 are not restricted by it.
    if ((restricciones.flags & 0xc0) && n >= 0 && n < 8 && (restricciones.mascaraPuntosVista >> n) & 1) return false;
    return true;
}

// ---- queries

bool Visor::IsEscenario2d() const { return registroEscenario && registroEscenario->tipo == Escenario::TIPO_2D; }

bool Visor::IsEscenario3d() const { return registroEscenario && registroEscenario->tipo == Escenario::TIPO_3D; }

bool Visor::PuedeDibujar() const { return IsEscenario3d() || !vista || vista->IsPreparada() || !vistaCambiada; }

bool Visor::IsPuntoVisible(const float punto[3]) const {
    if (ciego || !vista || !control) return false;
    Vec2 p;
    vista->proyeccion.Proyecta(p, Vec3{punto[0], punto[1], punto[2]});
    // Screen position is the distance from the view origin times the zoom: view x 300 with origin
    // 100 and zoom 2 lands at 400. The right and bottom edges count as outside.
    const float x = (p.x - vista->origen.x) * control->zoom, y = (p.y - vista->origen.y) * control->zoom;
    return x >= 0.0f && y >= 0.0f && x < float(rectVista.ancho) && y < float(rectVista.alto);
}

void Visor::GetCentroVista(float out[2]) const {
    if (!vista || !control) {
        out[0] = out[1] = 0.0f;
        return;
    }
    // The window covers its size divided by the zoom in view units: origin 100, width 800 and zoom
    // 2 give a centre of 100 + 200 = 300. A zoom of 0 is treated as 1 to avoid the division.
    const float inv = control->zoom != 0.0f ? 1.0f / control->zoom : 1.0f;
    out[0] = control->origenX + float(control->ancho) * inv * 0.5f;
    out[1] = control->origenY + float(control->alto) * inv * 0.5f;
}

// Looks for an additional scenario whose zone for the current viewpoint contains the point. Zones
// are indexed by viewpoint 0 to 3 and need three vertices; where they overlap the last match wins,
// and without a match the viewer's own scenario is returned.
int32_t Visor::GetEscenarioEnPunto(float x, float y) const {
    int32_t r = escenario;
    if (!registroEscenario || puntoVista < 0 || puntoVista > 3) return r;
    for (const EscenarioAdicional& a : registroEscenario->adicionales) {
        const Poligono2D* z = a.restriccion ? a.restriccion->zonas[puntoVista].get() : nullptr;
        if (z && z->GetNumVertices() >= 3 && z->IsInside(x, y)) r = a.escenario;
    }
    return r;
}

void Visor::GetCentro(float out[3], int32_t flags) {
    if (restricciones.flags & 0x0f) {
        std::memcpy(out, restricciones.centroFijo, sizeof restricciones.centroFijo);
        return;
    }
    out[0] = out[1] = out[2] = 0.0f;
    if (!control) return;
    float c[2];
    GetCentroVista(c);
    const int32_t l = GetEscenarioEnPunto(c[0], c[1]);
    // If the centre lies over an additional scenario, its sector is passed on for finding the
    // world point.
    control->GetCentroMundo(out, flags,
                            l != escenario && g_Mundo && l >= 0 ? g_Mundo->GetSector(uint32_t(l)) : nullptr);
}

void Visor::CompruebaCentro() {
    // FLT_MAX in the first coordinate marks a cache without a centre. During a follow the centre
    // is taken anew on each call, because the camera keeps moving with the creature.
    if ((viaje && viaje->IsSiguiendo()) || centroCache[0] == FLT_MAX) {
        GetCentro(centroCache, 1);
        if (control) control->modoPivote = 0;
    }
}

// ---- the tick

void Visor::AplicaCamaraAutomatica() {
    Bicho* b = viaje ? viaje->GetBicho() : nullptr;
    if (!b || !camaraAutomatica || !vista || !control) return;
    float c[2];
    GetCentroVista(c);
    camaraAutomatica->Apunta(b->pos, b->poligono, GetGiroGrados(), GetInclinacionGrados(), control->zoom, c,
                             vista->proyeccion);
    if (!camaraAutomatica->activa) return;
    camaraAutomatica->Update(GetGiroGrados(), GetInclinacionGrados(), control->zoom, c, vista->proyeccion);
    const CamaraAutomatica& a = *camaraAutomatica;
    // Goes through a signed 64-bit integer because converting a negative double straight to
    // unsigned is undefined. This way -90 degrees becomes -1073741824 and wraps to 3221225472,
    // which is 270 degrees.
    auto binario = [](float g) { return uint32_t(uint64_t(int64_t(std::trunc(double(g) * 4294967296.0 / 360.0)))); };
    CambiaAngulos(binario(a.giro.salida), vista->inclinacion, false);
    SetAngulosCentro(binario(a.giro.salida), binario(a.inclinacion.salida));
    SetZoom(a.zoom.salida);
    // Centring comes last, since the turns and the zoom above pivot on the previous centre.
    control->SetZoomEnPunto(a.centro.centro[0], a.centro.centro[1], a.zoom.salida);
}

void Visor::Update() {
    // A follow restored from a saved game starts again.
    if (Bicho* b = static_cast<Bicho*>(static_cast<Referenciable*>(bichoSeguir.objetivo))) {
        const uint8_t bloqueo = bloqueoRestaurar;
        // The reference is cleared before the follow starts, so this happens once and not on later
        // ticks.
        RefSegura::Reset(&bichoSeguir);
        SetCamaraSigueBicho(b, bloqueo, 4.0f, 40.0f);
    }
    // Scrolling runs before the travel is updated, so a travel it pauses is already paused this
    // tick.
    AplicaScroll();
    if (giroCamara && giroCamara->Update()) giroCamara.reset();
    const bool zonas = registroEscenario && !registroEscenario->zonasCamara.empty();
    if (viaje) {
        // In a scenario with camera zones the automatic camera alone drives a follow; the travel's
        // own Update is not called.
        if (zonas && siguiendo) {
            AplicaCamaraAutomatica();
        } else {
            if (viaje->Update() || camaraTomada) {
                BorraViaje();
                // A turn left waiting for the travel starts now that it is over, keeping the
                // current tilt.
                if (giroPendiente && vista) {
                    giroPendiente = 0;
                    giroCamara = std::make_unique<GiroCamara>();
                    giroCamara->Start(this, 0.5f, 5.0f, anguloPendiente, vista->inclinacion);
                }
            }
            if (siguiendo) AplicaCamaraAutomatica();
        }
    }
    // A finished transition is deleted in every mode, so that a kept one cannot go on changing
    // the zoom each tick.
    if (transicionFuera && transicionFuera->Update()) {
        // Copied out because the transition is destroyed next. It has to go before AlejaZoom is
        // called, which does nothing while a transition exists.
        const float final = transicionFuera->final;
        const int32_t tipo = transicionFuera->tipo;
        transicionFuera.reset();
        if (limites && !camaraLibre) {
            const int32_t r = FindNivelZoomRelativo(final);
            // If the view is not prepared for the level just reached, the zoom carries on outward
            // with the same kind of step.
            if (r >= 0 && vista && !vista->IsPreparadaPara(r)) AlejaZoom(tipo);
        }
        TerminaTransicion();
    }
    if (transicionDentro && transicionDentro->Update()) {
        const float final = transicionDentro->final;
        const int32_t tipo = transicionDentro->tipo;
        transicionDentro.reset();
        if (limites && !camaraLibre) {
            const int32_t r = FindNivelZoomRelativo(final);
            if (r >= 0 && vista && !vista->IsPreparadaPara(r)) AcercaZoom(tipo);
        }
        TerminaTransicion();
    }
    // Runs last, when this tick's transitions have ended or been replaced, to settle a zoom left
    // between levels.
    AjustaZoomANivel();
}
