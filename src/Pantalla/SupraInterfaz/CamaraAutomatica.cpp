// A viewer's automatic camera: its start state and saved form.
#include "Pantalla/SupraInterfaz/CamaraAutomatica.h"

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>

namespace {

// Glides the view's turn, tilt, zoom and centre toward the automatic camera zone under an entity.
// Apunta finds the zone, hands all four smoothers a target and one shared step count, and takes
// the first step at once. Update then advances them from the values the view has now, and each
// smoother leaves its result in salida or centro for the caller to pick up. The progress flag and
// counters in MarchaSuavizador are reset on each new aim. Init must run before use, because it
// sets the angle wrapping and the minimum speeds. The Serializa methods use one field order for
// both saving and loading.
void Relleno(int grabar, StreamGrabacion* s, int32_t n) {
    uint8_t ceros[4] = {};
    s->Serializa(grabar, ceros, n);
}

} // namespace

// The order and the three filler bytes are the saved layout, shared by both smoothers; moving a
// field here changes the form of both.
void MarchaSuavizador::SerializaMarcha(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, hecho);
    Relleno(grabar, s, 3);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaInt32(grabar, pasos);
    s->SerializaFloat(grabar, velocidadMaxima);
    s->SerializaFloat(grabar, aceleracionMaxima);
    s->SerializaFloat(grabar, distanciaFrenado);
    s->SerializaFloat(grabar, distanciaParada);
}

void SuavizadorValor::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, vuelta);
    Relleno(grabar, s, 3);
    s->SerializaFloat(grabar, objetivo);
    s->SerializaFloat(grabar, salida);
    s->SerializaFloat(grabar, velocidad);
    SerializaMarcha(grabar, s);
    s->SerializaFloat(grabar, velocidadMinima);
}

// The four filler bytes stand at the end, where SuavizadorValor has its minimum speed.
void SuavizadorPunto::Serializa(int grabar, StreamGrabacion* s) {
    for (float& v : objetivo) s->SerializaFloat(grabar, v);
    for (float& v : centro) s->SerializaFloat(grabar, v);
    for (float& v : velocidad) s->SerializaFloat(grabar, v);
    SerializaMarcha(grabar, s);
    Relleno(grabar, s, 4);
}

namespace {

// Corrects by a single turn, which is enough for the difference of two angles already in (-180,
// 180]. For example 170 - (-170) = 340 becomes -20, and exactly -180 becomes 180.
float Vuelta(float e) {
    if (e > 180.0f) e -= 360.0f;
    if (!(e > -180.0f)) e += 360.0f;
    return e;
}

} // namespace

// Starts from a, so salida equals a when the glide is already close enough. From 0 to 90 in 18
// steps the top speed is 5 and the acceleration limit 1.67, so from rest the first results are
// 1.67, 5 and 10.
void SuavizadorValor::Update(float a) {
    salida = a;
    float e = objetivo - a;
    if (vuelta) e = Vuelta(e);
    const float f = std::fabs(e);
    // The limits are planned on the first step only, from the whole distance, and then hold for
    // the rest of the glide. Resetting cuenta is what makes a new target take effect in them.
    if (cuenta == 0) {
        velocidadMaxima = pasos > 0 ? f / float(pasos) : f;
        if (velocidadMaxima < velocidadMinima) velocidadMaxima = velocidadMinima;
        // A third of the largest speed involved, including any speed carried over from an earlier
        // glide, so a reversal is also spread over several steps.
        aceleracionMaxima =
            std::max({std::fabs(velocidad), std::fabs(velocidad - velocidadMaxima), std::fabs(velocidadMaxima)}) *
            0.33333334f;
        distanciaParada = f * 0.01f;
        distanciaFrenado = f * 0.16666667f;
    }
    if (f > distanciaParada) {
        // Inside the last sixth of the way the speed falls linearly toward a tenth of the maximum,
        // never to zero, so the glide can't stall. With a maximum of 5 and braking distance 15,
        // being 7.5 away gives 5 * (0.5 * 0.9 + 0.1) = 2.75.
        const float deseada =
            f > distanciaFrenado ? velocidadMaxima : velocidadMaxima * (f / distanciaFrenado * 0.9f + 0.1f);
        if (f >= deseada) {
            float paso = std::clamp(e, -deseada, deseada);
            if (std::fabs(paso - velocidad) > aceleracionMaxima)
                paso = velocidad + std::clamp(paso - velocidad, -aceleracionMaxima, aceleracionMaxima);
            velocidad = paso;
            salida = a + paso;
            if (vuelta) salida = Vuelta(salida);
        } else {
            // Less than one step remains, so it lands exactly on the target; hecho is set by the
            // next call, once that call receives the arrived value.
            salida = objetivo;
        }
    } else {
        hecho = 1;
    }
    ++cuenta;
}

void SuavizadorPunto::Update(const float actual[2], const GEProyeccion& p) {
    centro[0] = actual[0], centro[1] = actual[1];
    Vec2 t;
    // The target is a world point and the glide runs in projected coordinates, so it is projected
    // again every step: the turn, tilt and zoom may have moved it meanwhile.
    p.Proyecta(t, Vec3{objetivo[0], objetivo[1], objetivo[2]});
    const float vx = t.x - centro[0], vy = t.y - centro[1], d = std::sqrt(vx * vx + vy * vy);
    // Steps left, at least 1, so the division below is valid even after the plan has run out. The
    // limits are replanned each step from the remaining distance: 30 units with 10 steps left give
    // speed 3 and acceleration 1.
    const int32_t b = std::clamp(pasos - cuenta, 1, 1000);
    velocidadMaxima = d / float(b);
    aceleracionMaxima = velocidadMaxima * 0.33333334f;
    distanciaParada = velocidadMaxima * 0.5f;
    distanciaFrenado = velocidadMaxima * 0.16666667f;
    const float deseada =
        d > distanciaFrenado ? velocidadMaxima : velocidadMaxima * (d / distanciaFrenado * 0.9f + 0.1f);
    if (d >= distanciaParada) {
        if (d >= deseada) {
            float wx = vx, wy = vy;
            if (d > deseada && d > 0.0f) wx = vx / d * deseada, wy = vy / d * deseada;
            float cx = wx - velocidad[0], cy = wy - velocidad[1];
            const float lc = std::sqrt(cx * cx + cy * cy);
            // The change of velocity is cut by its length, not per axis, so its direction is kept.
            if (lc > aceleracionMaxima && lc > 0.0f) cx = cx / lc * aceleracionMaxima, cy = cy / lc * aceleracionMaxima;
            velocidad[0] += cx, velocidad[1] += cy;
            centro[0] += velocidad[0], centro[1] += velocidad[1];
        } else {
            centro[0] = t.x, centro[1] = t.y;
        }
    } else {
        hecho = 1;
    }
    ++cuenta;
}

int32_t PasosCamaraAutomatica(float actual, float objetivo) {
    float d = objetivo - actual;
    while (d > 180.0f) d -= 360.0f;
    while (d <= -180.0f) d += 360.0f;
    float n = std::trunc(d * 0.2f);
    if (!(n >= 10.0f)) n = 10.0f;
    if (n > 30.0f) n = 30.0f;
    return int32_t(n);
}

void CamaraAutomatica::Apunta(const float posicion[3], const PoligonoSuelo* poligono, float giroActual,
                              float inclinacionActual, float zoomActual, const float centroActual[2],
                              const GEProyeccion& p) {
    if (!poligono || !g_Mundo) {
        activa = 0;
        return;
    }
    const Sector* s = poligono->GetSector();
    const int32_t n = s ? s->GetIndice() : -1;
    // The index must lead back to this very sector in the current world before it is used to get
    // the scenario; otherwise no zone is found.
    const Escenario* e = n >= 0 && g_Mundo->GetSector(uint32_t(n)) == s ? g_Mundo->GetEscenario(n) : nullptr;
    int32_t z = -1, travelling = 0;
    float g = 0.0f, inc = 40.0f, zm = 1.0f, punto[3] = {};
    if (!e || !e->FindZonaCamaraAutomatica(poligono, &z, &travelling, &g, &inc, &zm, punto, nullptr)) {
        activa = 0;
        return;
    }
    // Staying in a fixed zone must not restart the glide, since that would reset the counters on
    // each call. A travelling zone goes on, because its target is the entity's moving position.
    if (z == zona && n == escenario && !travelling) return;
    zona = z;
    escenario = n;
    // Only a glide starting from rest clears the speeds; one still running keeps them and bends
    // smoothly toward the new target.
    if (!activa) {
        giro.velocidad = inclinacion.velocidad = zoom.velocidad = 0.0f;
        centro.velocidad[0] = centro.velocidad[1] = 0.0f;
    }
    activa = 1;
    // The turn sets the length for all four, so they are planned over the same number of steps.
    const int32_t pasos = PasosCamaraAutomatica(giroActual, g);
    const float objetivos[3] = {g, inc, zm};
    SuavizadorValor* valores[3] = {&giro, &inclinacion, &zoom};
    for (int i = 0; i < 3; i++) {
        valores[i]->objetivo = objetivos[i];
        valores[i]->hecho = 0;
        valores[i]->cuenta = 0;
        valores[i]->pasos = pasos;
    }
    const float* destino = travelling ? posicion : punto;
    std::copy(destino, destino + 3, centro.objetivo);
    centro.hecho = 0;
    centro.cuenta = 0;
    centro.pasos = pasos;
    Update(giroActual, inclinacionActual, zoomActual, centroActual, p);
}

void CamaraAutomatica::Update(float giroActual, float inclinacionActual, float zoomActual, const float centroActual[2],
                              const GEProyeccion& p) {
    giro.Update(giroActual);
    inclinacion.Update(inclinacionActual);
    zoom.Update(zoomActual);
    centro.Update(centroActual, p);
    // The centre's own flag is not consulted: the glide ends when turn, tilt and zoom have
    // arrived.
    if (giro.hecho && inclinacion.hecho && zoom.hecho) activa = 0;
}

void CamaraAutomatica::Init() {
    activada = 1;
    activa = 0;
    escenario = 0;
    zona = -1;
    giro = SuavizadorValor{};
    inclinacion = SuavizadorValor{};
    zoom = SuavizadorValor{};
    // Turn and tilt are angles and wrap; zoom stays a plain number, with a far smaller minimum
    // speed to suit its scale.
    giro.vuelta = inclinacion.vuelta = 1;
    giro.velocidadMinima = inclinacion.velocidadMinima = 1.0f;
    zoom.velocidadMinima = 0.006f;
    centro = SuavizadorPunto{};
}

int CamaraAutomatica::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, activada);
    s->SerializaUint8(grabar, activa);
    Relleno(grabar, s, 2);
    s->SerializaInt32(grabar, escenario);
    s->SerializaInt32(grabar, zona);
    // The floor polygon reference is always empty.
    int32_t poligono[2] = {-1, -1};
    s->SerializaInt32(grabar, poligono[0]);
    s->SerializaInt32(grabar, poligono[1]);
    giro.Serializa(grabar, s);
    inclinacion.Serializa(grabar, s);
    zoom.Serializa(grabar, s);
    centro.Serializa(grabar, s);
    return s->HayError() ? 1 : 0;
}
