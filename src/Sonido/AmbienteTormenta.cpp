// The storm ambience.
#include "Sonido/AmbienteTormenta.h"

#include "Sonido/GestorDatosSonido.h"
#include "Sonido/ServiciosAmbiente.h"
#include "utils/StreamGrabacion.h"

// Drives the weather of one scenario tick by tick: two table curves give intensity and wind, and
// for rain they also steer a loop and thunder. Init leaves no type and no tables, so SetTipo must
// follow it; Update then advances the tick and the curves, and hands rain on to Tormenta. Sounds
// go through g_ServiciosAmbiente, and while that is null the curves still run. Serializa saves the
// curve positions but not the table pointers, which RestauraTablas puts back after a load.
ServiciosAmbiente* g_ServiciosAmbiente = nullptr;

namespace {

// A curve starts at entry 0 but wraps to entry 1, so a lap is 39 intensity steps or 79 wind steps.
// At about 600 and 300 ticks a step, that is roughly 23400 against 23700 ticks, so the two drift
// apart.
constexpr int32_t kNumIntensidad = 40;
constexpr int32_t kNumViento = 80;

const float kIntensidadLluvia[kNumIntensidad] = {0.6f, 0.4f, 0.6f, 0.5f, 0.5f, 1.0f, 1.0f, 0.9f, 0.7f, 0.6f,
                                                 0.2f, 0.3f, 0.8f, 0.5f, 0.6f, 0.3f, 0.5f, 0.6f, 0.9f, 0.6f,
                                                 0.3f, 0.2f, 0.3f, 0.2f, 0.5f, 0.1f, 0.7f, 1.0f, 1.0f, 0.6f,
                                                 1.0f, 0.5f, 0.2f, 0.4f, 0.3f, 0.7f, 0.6f, 0.4f, 0.5f, 0.6f};
const float kVientoLluvia[kNumViento] = {
    0.3f,  0.7f,  0.6f,  0.4f,  0.6f,  0.9f,  0.6f,  0.8f,  1.0f,  1.0f,  1.0f,  1.0f,  0.6f,  1.0f,  1.0f,  1.0f,
    0.7f,  0.5f,  0.3f,  0.2f,  0.1f,  0.6f,  0.9f,  0.5f,  0.5f,  0.2f,  0.1f,  -0.2f, -0.3f, -0.5f, -0.9f, -0.5f,
    -0.5f, -0.5f, -0.8f, -1.0f, -0.6f, -0.5f, -0.8f, -0.4f, -0.3f, -0.9f, -0.5f, -0.7f, -0.8f, -0.4f, -0.5f, 0.8f,
    0.5f,  0.3f,  0.4f,  0.7f,  0.2f,  0.5f,  0.5f,  0.7f,  0.3f,  0.9f,  0.3f,  0.5f,  0.9f,  0.4f,  0.5f,  0.7f,
    0.6f,  0.2f,  0.6f,  0.5f,  0.8f,  0.3f,  0.9f,  0.5f,  0.6f,  0.2f,  0.1f,  0.5f,  0.4f,  0.7f,  0.8f,  0.5f};

// Snow: the rain's tables with a few entries of their own.
struct TablasNieve {
    float intensidad[kNumIntensidad];
    float viento[kNumViento];
    TablasNieve() {
        for (int32_t i = 0; i < kNumIntensidad; i++) intensidad[i] = kIntensidadLluvia[i];
        for (int32_t i = 0; i < kNumViento; i++) viento[i] = kVientoLluvia[i];
        // Entry 0 serves only until the first step ends, so snow builds up from nothing: halfway
        // to entry 1 the intensity is 0.5 * 0.0 + 0.5 * 0.6 = 0.3.
        intensidad[0] = 0.0f;
        intensidad[1] = 0.6f;
        intensidad[2] = 0.5f;
        intensidad[3] = 0.6f;
        viento[0] = viento[18] = viento[25] = 0.4f;
        viento[58] = 0.5f;
    }
};
const TablasNieve kNieve;

// Indexed by the intensity step just entered, so it needs as many entries as that table; 0 means
// no thunder.
const uint8_t kTruenoPaso[kNumIntensidad] = {1, 3, 0, 0, 0, 2, 1, 0, 3, 0, 0, 0, 1, 3, 0, 0, 2, 0, 1, 0,
                                             0, 0, 3, 0, 3, 0, 0, 1, 2, 0, 1, 0, 0, 2, 0, 1, 0, 0, 3, 0};

struct TruenoGuion {
    int32_t tick;
    int32_t trueno;
    float volumen, pan;
};
// Ticks are matched exactly and must lie below kPrimerTickLluvia, since Tormenta reads the script
// only before the rain.
const TruenoGuion kGuion[] = {
    {1500, 1, 0.6f, 1.0f}, {2750, 2, 0.7f, 0.8f}, {3750, 3, 0.8f, 0.6f}, {4500, 1, 0.9f, 0.4f}, {5000, 2, 1.0f, 0.2f}};

const int32_t kLluvia = ClaveSonido("LLV1");
const int32_t kTruenos[4] = {0, ClaveSonido("TRN1"), ClaveSonido("TRN2"), ClaveSonido("TRN3")};

} // namespace

// The fraction restarts at 0 just as anterior takes over the old indice, so the value does not
// jump at a step. Wrapping to 1 keeps indice between 1 and n - 1. Without a table the position
// still advances but valor stays as it was.
bool CurvaTormenta::Avanza(float paso, int32_t n) {
    bool nuevo = false;
    fraccion += paso;
    if (fraccion >= 1.0f) {
        fraccion = 0.0f;
        anterior = indice;
        if (++indice > n - 1) indice = 1;
        nuevo = true;
    }
    if (tabla) valor = (1.0f - fraccion) * tabla[anterior] + fraccion * tabla[indice];
    return nuevo;
}

void AmbienteTormenta::Init(int32_t esc, bool briefing) {
    inicializado = 1;
    tipo = TIPO_NINGUNO;
    precargado = 0;
    intensidad.Reinicia();
    viento.Reinicia();
    tick = 0;
    activa = 1;
    loopLluvia = -1;
    primerTickLluvia = kPrimerTickLluvia;
    escenario = esc;
    enBriefing = briefing ? 1 : 0;
}

void AmbienteTormenta::SetTipo(int32_t t) {
    tipo = t;
    if (t == TIPO_LLUVIA) {
        intensidad.tabla = kIntensidadLluvia;
        viento.tabla = kVientoLluvia;
    } else if (t == TIPO_NIEVE) {
        intensidad.tabla = kNieve.intensidad;
        viento.tabla = kNieve.viento;
    } else {
        intensidad.tabla = nullptr;
        viento.tabla = nullptr;
    }
}

// The wind keeps its last value, and the rain loop is stopped by the next Update that gets past
// the message check.
void AmbienteTormenta::Desactiva() {
    if (!activa) return;
    intensidad.valor = 0.0f;
    activa = 0;
}

void AmbienteTormenta::ParaLluvia() {
    if (loopLluvia != -1 && g_ServiciosAmbiente) g_ServiciosAmbiente->StopSonidoLoop(loopLluvia);
    loopLluvia = -1;
}

void AmbienteTormenta::Update() {
    ServiciosAmbiente* sv = g_ServiciosAmbiente;
    // Outside a briefing, a message on screen freezes the tick and the curves.
    if (sv && sv->IsMensajeEnPantalla() && !enBriefing) return;
    if (!activa) {
        ParaLluvia();
        return;
    }
    tick++;
    if (tipo == TIPO_NIEVE) {
        intensidad.Avanza(1.0f / 600.0f, kNumIntensidad);
        viento.Avanza(1.0f / 300.0f, kNumViento);
    } else if (tipo == TIPO_LLUVIA) {
        Tormenta();
    }
}

void AmbienteTormenta::Tormenta() {
    ServiciosAmbiente* sv = g_ServiciosAmbiente;
    if (!precargado) {
        if (sv) {
            sv->PrecargaSonido(kLluvia);
            for (int32_t i = 1; i <= 3; i++) sv->PrecargaSonido(kTruenos[i]);
        }
        precargado = 1;
    }
    bool visible = sv && sv->IsEscenarioVisible(escenario);
    // Until the rain starts the curves wait, and a thunder whose tick passes while the scenario is
    // hidden is not made up for later.
    if (tick < primerTickLluvia) {
        if (!visible) return;
        for (const TruenoGuion& t : kGuion)
            if (t.tick == tick) sv->PlaySonidoEscenario(kTruenos[t.trueno], escenario, kCategoria, t.volumen, t.pan);
        return;
    }
    bool paso = intensidad.Avanza(1.0f / 600.0f, kNumIntensidad);
    viento.Avanza(1.0f / 300.0f, kNumViento);
    float volumen = 0.0f;
    if (visible) {
        // Fades the rain in over 150 ticks: at tick 5250, c = 150 gives 1 - 0.75 = 0.25; at 5399,
        // c = 1 gives 0.995; from 5400 on the factor is 1.
        int32_t c = primerTickLluvia + 150 - tick;
        float fundido = c >= 1 && c <= 150 ? 1.0f - 0.005f * float(c) : 1.0f;
        volumen = (0.3f * intensidad.valor + 0.7f) * fundido;
        if (paso && kTruenoPaso[intensidad.indice])
            sv->PlaySonidoEscenario(kTruenos[kTruenoPaso[intensidad.indice]], escenario, kCategoria, 1.0f,
                                    viento.valor);
    }
    if (visible && volumen > 0.0f) {
        float tono = 0.6f * intensidad.valor + 0.7f;
        if (loopLluvia == -1) loopLluvia = sv->PlaySonidoLoopEscenario(kLluvia, escenario, kCategoria, volumen, 0.0f);
        sv->SetVolumenSonidoLoop(loopLluvia, volumen);
        sv->SetFrecuenciaSonidoLoop(loopLluvia, tono);
    } else {
        // A hidden scenario loses its loop while the curves go on; the next visible tick starts a
        // new one.
        ParaLluvia();
    }
}

// The same calls read and write, so their order is the saved layout.
int AmbienteTormenta::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        tipo = TIPO_NINGUNO;
        precargado = 0;
        intensidad.Reinicia();
        viento.Reinicia();
    }
    s->SerializaUint8(grabar, inicializado);
    if (!inicializado) return 0;
    s->SerializaInt32(grabar, tick);
    s->SerializaInt32(grabar, tipo);
    s->SerializaInt32(grabar, escenario);
    s->SerializaInt32(grabar, loopLluvia);
    s->SerializaInt32(grabar, primerTickLluvia);
    s->SerializaUint8(grabar, activa);
    s->SerializaUint8(grabar, enBriefing);
    for (CurvaTormenta* c : {&intensidad, &viento}) {
        s->SerializaInt32(grabar, c->indice);
        s->SerializaInt32(grabar, c->anterior);
        s->SerializaFloat(grabar, c->fraccion);
        s->SerializaFloat(grabar, c->valor);
    }
    if (!grabar) {
        // Indexes from outside stay inside the tables.
        if (intensidad.indice < 1 || intensidad.indice >= kNumIntensidad || intensidad.anterior < 0 ||
            intensidad.anterior >= kNumIntensidad)
            intensidad.Reinicia();
        if (viento.indice < 1 || viento.indice >= kNumViento || viento.anterior < 0 || viento.anterior >= kNumViento)
            viento.Reinicia();
        // Must come after tipo is read and after the resets, since Reinicia also clears the table
        // pointer.
        RestauraTablas();
    }
    return 0;
}

void AmbienteTormenta::RestauraTablas() {
    precargado = 0;
    SetTipo(tipo);
}
