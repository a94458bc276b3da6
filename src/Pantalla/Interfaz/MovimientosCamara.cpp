// Camera moves that last several ticks, owned and stepped by a viewer: the travel to a point or
// after an entity, the smooth turn, and the zoom transitions out and in.
#include "Pantalla/Interfaz/MovimientosCamara.h"

#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "utils/StreamGrabacion.h"

#include <cfloat>
#include <cmath>

// ---- travel

void ViajeCamara::Start(Visor* v, float x, float y, float a, float m) {
    activo = 1;
    visor = v;
    // Clearing the entity makes this a travel to a fixed point, which Update may end. StartSigue
    // sets its entity after calling Start for this reason.
    RefSegura::Set(&bicho, nullptr);
    objetivo[0] = x, objetivo[1] = y;
    pausa = 0;
    aceleracion = a, velocidadMaxima = m, velocidad = 0.0f;
}

void ViajeCamara::StartSigue(Visor* v, Bicho* b, float a, float m) {
    Start(v, 0.0f, 0.0f, a, m);
    RefSegura::Set(&bicho, b);
    // The first target is projected here from the entity's world position. Without a view it stays
    // at 0, 0 until Update, which projects it again on each moving tick, finds one.
    if (b && v && v->vista) {
        Vec2 p;
        v->vista->proyeccion.Proyecta(p, Vec3{b->pos[0], b->pos[1], b->pos[2]});
        objetivo[0] = p.x, objetivo[1] = p.y;
    }
}

Bicho* ViajeCamara::GetBicho() const { return static_cast<Bicho*>(static_cast<Referenciable*>(bicho.objetivo)); }

// True tells the owner that the move is over. A tick checks the scenario, then the pause, then
// refreshes the target, raises the speed and shifts the view by at most that speed.
bool ViajeCamara::Update() {
    if (!activo || !visor) return true;
    Bicho* b = GetBicho();
    // The viewer may show the entity's scenario or its parent. For an entity in scenario 7 with
    // parent 3, a viewer on 3 stays and a viewer on 5 opens 3; with no parent it opens 7 itself.
    if (b && g_Mundo && b->escenario != visor->escenario) {
        const Escenario* e = g_Mundo->GetEscenario(b->escenario);
        const int32_t padre = e ? e->padre : -1;
        if (padre != visor->escenario) {
            visor->Open(padre >= 0 ? padre : b->escenario, b->pos, -1, FLT_MAX, FLT_MAX, 1.0f, nullptr, 0);
            return false;
        }
    }
    // The pause is counted after the scenario check, so it holds back the movement but not a
    // change of scenario.
    if (pausa > 0) {
        --pausa;
        return false;
    }
    // Without a view or camera control a point travel ends, while a follow waits for them.
    if (!visor->vista || !visor->control) return !b;
    if (b) {
        Vec2 p;
        // An entity inside a container is aimed at 25 units above its position.
        const float alto = b->contenedor ? 25.0f : 0.0f;
        visor->vista->proyeccion.Proyecta(p, Vec3{b->pos[0], b->pos[1], b->pos[2] + alto});
        objetivo[0] = p.x, objetivo[1] = p.y;
    }
    float c[2];
    visor->GetCentroVista(c);
    float dx = objetivo[0] - c[0], dy = objetivo[1] - c[1];
    const float d = std::sqrt(dx * dx + dy * dy);
    bool llega = true;
    // From 3 units inwards the whole remaining distance is taken in one step.
    if (d > 3.0f) {
        velocidad = std::fmin(velocidad + aceleracion, velocidadMaxima);
        // A target nearer than one step keeps the full dx and dy, so the view lands on it without
        // overshooting. At speed 9, a distance of 30 moves 9 and a distance of 7 moves 7.
        if (d >= velocidad) {
            dx = dx / d * velocidad, dy = dy / d * velocidad;
            llega = false;
        }
    }
    if (std::fabs(dx) < 0.001f) dx = 0.0f;
    if (std::fabs(dy) < 0.001f) dy = 0.0f;
    // The origin is compared before and after the shift, because a shift that leaves it unchanged
    // means the view can go no further.
    const float ox = visor->control->origenX, oy = visor->control->origenY;
    if (dx != 0.0f || dy != 0.0f) visor->Desplaza(dx, dy, 1);
    const bool movido = visor->control->origenX != ox || visor->control->origenY != oy;
    if (llega || !movido) {
        // A follow keeps its speed here and returns false, so it resumes when the entity moves on.
        if (!b) velocidad = 0.0f;
        return !b;
    }
    return false;
}

// A nonzero grabar writes and zero reads, in the same order for both. An inactive travel is its
// first byte alone. The viewer is not in the stream, and Update reports the end while it is null.
int ViajeCamara::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, activo);
    if (!activo) return s->HayError() ? 1 : 0;
    Bicho* b = GetBicho();
    if (SerializaRefBicho(grabar, b, s) != 0) return 1;
    if (!grabar) RefSegura::Set(&bicho, b);
    s->SerializaFloat(grabar, objetivo[0]);
    s->SerializaFloat(grabar, objetivo[1]);
    s->SerializaInt32(grabar, pausa);
    s->SerializaFloat(grabar, aceleracion);
    s->SerializaFloat(grabar, velocidadMaxima);
    s->SerializaFloat(grabar, velocidad);
    return s->HayError() ? 1 : 0;
}

// ---- turn

namespace {

// Signed turn from b to a in degrees, within -180 and 180. fmod leaves a value between -360 and
// 360, so one correction is enough: 350 against 10 gives 340, then -20.
float Diferencia(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

} // namespace

void PresetCercano(const std::vector<std::array<float, 2>>& lista, float giro, float inclinacion, float& g, float& i) {
    static const std::vector<std::array<float, 2>> kDefecto = {
        {0.0f, 40.0f}, {90.0f, 40.0f}, {180.0f, 40.0f}, {270.0f, 40.0f}};
    const std::vector<std::array<float, 2>>& presets = lista.empty() ? kDefecto : lista;
    const int32_t n = int32_t(presets.size());
    int32_t mejor = 0;
    float menor = FLT_MAX;
    for (int32_t k = 0; k < n; k++) {
        const float s = std::fabs(Diferencia(presets[size_t(k)][0], giro)) +
                        std::fabs(Diferencia(presets[size_t(k)][1], inclinacion));
        // Standing exactly on a preset picks the following one, and the modulo wraps the last to
        // the first: with the four defaults, 270 and 40 leads to 0 and 40.
        if (s == 0.0f) {
            mejor = (k + 1) % n;
            break;
        }
        // The strict comparison keeps the earlier preset on a tie, so a turn of 45 between 0 and
        // 90 goes to 0.
        if (s < menor) menor = s, mejor = k;
    }
    g = presets[size_t(mejor)][0], i = presets[size_t(mejor)][1];
}

void GiroCamara::Start(Visor* v, float a, float m, uint32_t g, uint32_t i) {
    activo = 1;
    visor = v;
    giro = g, inclinacion = i;
    giroHecho = inclinacionHecha = 0;
    aceleracion = a, velocidadMaxima = m, velocidad = 0.0f;
}

// With no viewer the search starts from angles 0 and 0 with the default presets.
void GiroCamara::StartPreset(Visor* v, float a, float m) {
    float g = 0.0f, i = 40.0f;
    PresetCercano(v ? v->GetAngulosPreset() : std::vector<std::array<float, 2>>{}, v ? v->GetGiroGrados() : 0.0f,
                  v ? v->GetInclinacionGrados() : 0.0f, g, i);
    Start(v, a, m, GradosABinario(g), GradosABinario(i));
}

// Both angles share one speed but land separately; a landed one is skipped and the move ends when
// both flags are set.
bool GiroCamara::Update() {
    if (!activo || !visor || !visor->vista) return true;
    velocidad = std::fmin(velocidad + aceleracion, velocidadMaxima);
    uint32_t angulos[2] = {visor->vista->giro, visor->vista->inclinacion};
    const uint32_t objetivos[2] = {giro, inclinacion};
    uint8_t* hechos[2] = {&giroHecho, &inclinacionHecha};
    for (int k = 0; k < 2; k++) {
        if (*hechos[k]) continue;
        const float d = Diferencia(BinarioAGrados(objetivos[k]), BinarioAGrados(angulos[k]));
        // An angle lands when 3 degrees or less remain, or less than one step. At speed 8 with 20
        // to go it leaves 12, then 4, then lands.
        if (std::fabs(d) <= 3.0f || std::fabs(d) < velocidad) {
            angulos[k] = objetivos[k];
            *hechos[k] = 1;
        } else {
            angulos[k] = GradosABinario(BinarioAGrados(angulos[k]) + (d > 0.0f ? velocidad : -velocidad));
        }
    }
    visor->SetAngulos(angulos[0], angulos[1]);
    return giroHecho && inclinacionHecha;
}

// ---- zoom transitions

void TransicionZoom::StartNivel(Visor* v, float inicio, float f, float fac, int32_t n, int32_t k) {
    activo = 1;
    visor = v;
    zoom = inicio, final = f, factor = fac;
    pasos = n, tipo = k;
    pausa = 0;
    libre = terminada = esperando = 0;
}

void TransicionZoom::Start(Visor* v, float inicio, float f, float fac, int32_t k) {
    StartNivel(v, inicio, f, fac, 0, k);
    // Set after StartNivel, which clears it.
    libre = 1;
}

bool TransicionZoom::Update() {
    if (!activo || !visor) return true;
    const bool red = GetEstadoPartida().red;
    // Outside network games the transition waits until the viewer can draw; in network games it
    // advances regardless.
    if (!red && !visor->PuedeDibujar()) return false;
    visor->vistaCambiada = 1;
    if (pausa > 0) {
        --pausa;
        // A pause set after the final zoom reports the end on its last tick; the pause after a
        // first step out returns false and the steps go on.
        return pausa == 0 && terminada;
    }
    if (terminada) return true;
    if (libre) {
        // Moving out divides and moving in multiplies, so a factor above 1 suits both directions.
        zoom = alejando_ ? zoom / factor : zoom * factor;
        if (alejando_ ? zoom <= final : zoom >= final) {
            // The step that reaches or passes the final zoom is replaced by it. From 1.0 out to
            // 0.3 with factor 2 the view shows 0.5 and then 0.3, not 0.25.
            visor->SetZoom(final);
            terminada = 1;
            return true;
        }
        visor->SetZoom(zoom);
        return false;
    }
    // The final level takes a tick of its own after the counted steps, so 3 steps need 4 ticks
    // without pauses. Setting it directly removes the rounding left by the repeated factor.
    if (pasos > 0) {
        zoom = alejando_ ? zoom / factor : zoom * factor;
        --pasos;
        visor->SetZoom(zoom);
        // In network games the first step out is followed by a wait of 6 ticks.
        if (red && alejando_ && !esperando) esperando = 1, pausa = 6;
        return false;
    }
    visor->SetZoom(final);
    terminada = 1;
    if (red && !alejando_) {
        // In network games the last step in waits 6 ticks before it reports the end.
        pausa = 6;
        return false;
    }
    return true;
}
