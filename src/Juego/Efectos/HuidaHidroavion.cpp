// The water aircraft's escape: launch, the take-off's states, the end event and the saved form.
#include "Juego/Efectos/HuidaHidroavion.h"

#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/Aleatorio.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"

#include <cmath>

namespace {

// Takes a four-propeller aircraft from waiting to its end event, one Update a tick. Lanza resets
// the state and has Prepara set position, velocity and sounds; the take-off flag then builds the
// graphics. ArrancaHelices holds the state until all four propellers are at full step, after which
// Avanza shifts every graphic by the same displacement until cuenta runs out. The handles
// sonidoArranque and loopMotor link the start sound to the engine loop that follows it, and Para
// has to run before Limpia so that a running loop is stopped before its handle is lost.
const float kContornoCuerpoHidro[8] = {-300.0f, -40.0f, 500.0f, -40.0f, 500.0f, 40.0f, -300.0f, 40.0f};
const float kContornoAlaHidro[8] = {0.0f, -600.0f, 130.0f, -600.0f, 130.0f, -41.0f, 0.0f, -41.0f};
// Absolute positions, not offsets from the body, so Avanza has to move each propeller along with
// the aircraft.
const float kPosHelicesHidro[HuidaHidroavion::kNumHelices][3] = {
    {341.0f, 2134.0f, 87.0f}, {447.0f, 2030.0f, 87.0f}, {625.0f, 1879.0f, 87.0f}, {746.0f, 1794.0f, 87.0f}};
const float kContornoHeliceHidro[8] = {-15.0f, -65.0f, 0.0f, -65.0f, 0.0f, 65.0f, -15.0f, 65.0f};
const float kPosInicialHidro[3] = {742.0f, 2200.0f, 0.0f};

// atan2(-248, -208) as a binary angle.
uint32_t RumboHidro() { return uint32_t(int64_t(std::atan2(-248.0, -208.0) * 2147483648.0 / 3.14159265358979323846)); }

int32_t SonidoHidro(const char* codigo) { return EmpaquetaIdTexto(codigo); }

bool FinitoHidro(float v) { return std::isfinite(v); }

} // namespace

HuidaHidroavion::HuidaHidroavion() = default;
HuidaHidroavion::~HuidaHidroavion() { Para(); }

// Releases the graphics only. The engine loop is left to Para, because the failure paths in Lanza
// and Update come before any loop has started.
void HuidaHidroavion::Libera() {
    for (Helice& h : helices) h.grafico.Release();
    cuerpo.Release();
    ala.Release();
    sombra.Release();
}

// Zeroes loopMotor without stopping the sound, so both callers run Para first.
void HuidaHidroavion::Limpia() {
    for (Helice& h : helices) {
        h.grafico.Clear();
        h.paso = 0.0f;
        h.retardo = 0;
        h.arrancada = 0;
        h.pos[0] = h.pos[1] = h.pos[2] = 0.0f;
        h.posPantalla[0] = h.posPantalla[1] = 0.0f;
    }
    cuerpo.Clear();
    ala.Clear();
    sombra.Clear();
    escenario = -1;
    despega = 0;
    estado = ESPERANDO;
    sonidoArranque = loopMotor = cuenta = 0;
    arranqueDeCarga = 0;
    velocidad = 0.0f;
    for (int i = 0; i < 3; i++) pos[i] = vel[i] = 0.0f;
    posPantalla[0] = posPantalla[1] = velPantalla[0] = velPantalla[1] = 0.0f;
    ticksAgua = segunda = 0;
}

void HuidaHidroavion::Para() {
    if (!activo) return;
    Libera();
    // An engine still heard after the aircraft is gone would never stop.
    if (loopMotor) StopSonidoLoop(loopMotor);
    loopMotor = 0;
    activo = 0;
}

int HuidaHidroavion::Lanza(int32_t primera, int32_t segundaCuenta) {
    Para();
    Limpia();
    // Stored after Limpia, which zeroes both counts.
    ticksAgua = primera;
    segunda = segundaCuenta;
    activo = 1;
    if (Prepara()) {
        Libera();
        activo = 0;
        return 1;
    }
    return 0;
}

int HuidaHidroavion::Prepara() {
    escenario = g_Mundo ? g_Mundo->FindIndiceEscenario("EXTERIOR") : -1;
    for (int i = 0; i < 3; i++) pos[i] = kPosInicialHidro[i];
    posPantalla[0] = 1000.0f;
    posPantalla[1] = -400.0f;
    estado = ESPERANDO;
    // Backwards from the heading, 4 units a tick at full speed.
    const float l = std::sqrt(208.0f * 208.0f + 248.0f * 248.0f);
    // The heading (-208, -248) is about 323.7 long. Divided by that and multiplied by -4 it gives
    // roughly (2.57, 3.06), the displacement per tick when velocidad is 1.
    vel[0] = -208.0f / l * -4.0f;
    vel[1] = -248.0f / l * -4.0f;
    vel[2] = 0.0f;
    const float lp = std::sqrt(209.0f * 209.0f + 137.0f * 137.0f);
    velPantalla[0] = -209.0f / lp * 20.0f;
    velPantalla[1] = 137.0f / lp * 20.0f;
    // The first sound that cannot be prepared makes the whole launch fail, before anything is
    // shown.
    for (const char* c : {"ARRH", "LMPD", "LMMO", "LMMO"})
        if (PrecargaSonido(SonidoHidro(c))) return 1;
    return 0;
}

int HuidaHidroavion::CreaGraficos() {
    const uint32_t rumbo = RumboHidro();
    const float bajo[3] = {pos[0], pos[1], pos[2] - 1.0f};
    // The chain stops at the first graphic that fails, and the branch then releases all three, so
    // a later attempt starts from none.
    if (cuerpo.InitPoligono(escenario, kContornoCuerpoHidro, 4, 100.0f, "HIDROAVION_AGUA.AN2", 1) ||
        ala.InitPoligono(escenario, kContornoAlaHidro, 4, 100.0f, "HIDROAVION_AGUA_ALA.AN2", 1) ||
        sombra.InitPoligono(escenario, kContornoCuerpoHidro, 4, 1.0f, "HIDROAVION_SOMBRA_AGUA.AN2", 3)) {
        cuerpo.Release();
        ala.Release();
        sombra.Release();
        return 1;
    }
    cuerpo.SetPosFlags(pos, &rumbo);
    ala.SetPosFlags(pos, &rumbo);
    sombra.SetPosFlags(bajo, &rumbo);
    sombra.SetFrame(1);
    return 0;
}

int HuidaHidroavion::CreaHelices() {
    const uint32_t rumbo = RumboHidro();
    Aleatorio a;
    // One generator serves the four propellers in array order: each gets its own delay from 10 to
    // 150 ticks, and the fixed seed name repeats the same four on every build.
    a.SetSemillaNombre("HUIDA_EN_HIDROAVION");
    bool fallo = false;
    for (int i = 0; i < kNumHelices; i++) {
        Helice& h = helices[i];
        for (int k = 0; k < 3; k++) h.pos[k] = kPosHelicesHidro[i][k];
        h.retardo = 10 + a.Next() % 141;
        h.paso = 0.0f;
        h.arrancada = 0;
        // After one failure no further graphic is tried, but the remaining propellers still get
        // their positions and delays. The graphics already built are released below the loop.
        if (fallo || h.grafico.InitPoligono(escenario, kContornoHeliceHidro, 4, 125.0f, "HIDROAVION_HELICE.AN2", 1)) {
            fallo = true;
            continue;
        }
        h.grafico.SetPosFlags(h.pos, &rumbo);
    }
    if (!fallo) return 0;
    for (Helice& h : helices) h.grafico.Release();
    return 1;
}

// Each propeller goes through its own delay, start and run-up; from 0 to 4 in steps of 0.025 takes
// about 160 ticks. The state changes only in a pass that finds all four already at full step, so
// the one with the longest delay decides when the aircraft moves.
void HuidaHidroavion::ArrancaHelices() {
    int enMarcha = 0;
    for (Helice& h : helices) {
        if (!h.arrancada) {
            if (h.retardo > 0) {
                h.retardo--;
                continue;
            }
            const int32_t sonido = SuenaArranque(h);
            bool primera = true;
            // The scan includes h itself, so its flag must still be 0 here; setting it earlier
            // would mean that no propeller ever counted as first. If two start on the same tick,
            // the earlier in the array wins.
            for (const Helice& otra : helices) primera = primera && !otra.arrancada;
            if (primera) {
                // Only the first start sound is remembered: the engine loop waits for that one to
                // end. The handle now belongs to this run, so the mark of a loaded one is cleared.
                sonidoArranque = sonido;
                arranqueDeCarga = 0;
            }
            h.arrancada = 1;
        } else if (h.paso >= kPasoHelice) {
            enMarcha++;
        } else {
            h.paso += kIncrementoPaso;
        }
    }
    if (enMarcha == kNumHelices) estado = EN_AGUA;
}

void HuidaHidroavion::Avanza() {
    // vel is the full-speed step and velocidad scales it. One displacement is used for the body,
    // wing, shadow and propellers, which keeps them in the same arrangement.
    const float d[3] = {velocidad * vel[0], velocidad * vel[1], velocidad * vel[2]};
    for (int k = 0; k < 3; k++) pos[k] += d[k];
    const float bajo[3] = {pos[0], pos[1], pos[2] - 1.0f};
    cuerpo.SetPosFlags(pos, nullptr);
    ala.SetPosFlags(pos, nullptr);
    sombra.SetPosFlags(bajo, nullptr);
    for (Helice& h : helices) {
        for (int k = 0; k < 3; k++) h.pos[k] += d[k];
        h.grafico.SetPosFlags(h.pos, nullptr);
    }
    // A run of 0 or less ends as a run of 1 does.
    if (cuenta-- <= 1) estado = TERMINADA;
}

void HuidaHidroavion::Update() {
    if (!activo) return;
    switch (estado) {
        case ESPERANDO:
            if (!despega) return;
            // On failure the state stays ESPERANDO with the flag set, so the build is tried again
            // on the next tick.
            if (CreaGraficos()) return;
            if (CreaHelices()) {
                // CreaHelices has already dropped its own graphics; this also drops the body, wing
                // and shadow, which the next attempt builds anew.
                Libera();
                return;
            }
            // Loaded here but counted down only by Avanza, so the run-up does not use up the time
            // on the water.
            cuenta = ticksAgua;
            estado = ARRANCANDO;
            break;
        case ARRANCANDO: ArrancaHelices(); break;
        case EN_AGUA:
            // Speed builds up by 0.01 a tick: after 50 ticks it is about 0.5, which moves the
            // aircraft 2 units a tick.
            velocidad = velocidad > 1.0f ? 1.0f : velocidad + 0.01f;
            Avanza();
            break;
        default: break;
    }
    ActualizaSonidoYGraficos();
}

// Called after the state step, so a running loop is moved to this tick's position. Without a loop,
// one is started once some propeller has started and the remembered start sound is over; a start
// that returns 0 is tried again on the next tick.
void HuidaHidroavion::ActualizaSonidoYGraficos() {
    bool arrancada = false;
    for (const Helice& h : helices) arrancada = arrancada || h.arrancada;
    if (loopMotor)
        SuenaMotor();
    else if (arrancada && !SuenaAun(sonidoArranque))
        loopMotor = SuenaMotor();
    for (RepresentacionObjeto* g : {&cuerpo, &ala}) {
        if (!g->creado) continue;
        g->AvanzaAnimacion(0.0f);
        g->SetFrameActual(g->frame);
    }
    for (Helice& h : helices) {
        // A propeller still in its delay is skipped and does not turn.
        if (!h.arrancada || !h.grafico.creado) continue;
        h.grafico.AvanzaAnimacion(h.paso);
        h.grafico.SetFrameActual(h.grafico.frame);
    }
}

bool HuidaHidroavion::HaTerminado() {
    if (estado != TERMINADA) return false;
    LanzaFin();
    return true;
}

int32_t HuidaHidroavion::SuenaArranque(const Helice& h) {
    return PlaySonidoEnPos(SonidoHidro("ARRH"), Vec3{h.pos[0], h.pos[1], h.pos[2]}, escenario, nullptr, 1.0f);
}

// Does two jobs, chosen by loopMotor: with a handle it moves that loop and returns the same
// handle, without one it starts a loop. The caller has to store the result of a start, or the next
// tick would start another loop.
int32_t HuidaHidroavion::SuenaMotor() {
    const Vec3 p{pos[0], pos[1], pos[2]};
    if (loopMotor) {
        SetPosSonidoLoop(loopMotor, p, escenario, 1.0f);
        return loopMotor;
    }
    return PlaySonidoLoopEnPosSimple(SonidoHidro("LMPD"), p, escenario, 1.0f);
}

bool HuidaHidroavion::SuenaAun(int32_t sonido) {
    // Zero and a handle read from a save are ruled out before the channel is asked, because an old
    // number could match a channel that now plays something else.
    return sonido != 0 && !(sonido == sonidoArranque && arranqueDeCarga) && IsSonandoCanal(sonido);
}

void HuidaHidroavion::LanzaFin() {
    if (g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(SonidoHidro("CHAC"));
}

namespace {

// A graphic's presence word and, when present, its own block.
int SerializaGraficoHidro(int grabar, RepresentacionObjeto& g, StreamGrabacion* s) {
    // On saving the word comes from the graphic; on loading it is overwritten by the stream, and
    // anything but 0 or 1 is refused. An absent graphic is a success with no block after it.
    int32_t presente = g.creado ? 1 : 0;
    s->SerializaInt32(grabar, presente);
    if (s->HayError() || (presente != 0 && presente != 1)) return 1;
    return presente ? g.Serializa(grabar, s) : 0;
}

} // namespace

int HuidaHidroavion::Serializa(int grabar, StreamGrabacion* s) {
    // Loading over a live aircraft first releases its graphics and stops its loop, while loopMotor
    // still holds this run's handle.
    if (!grabar) {
        Para();
        Limpia();
    }
    if (AnimadorEscenario::Serializa(grabar, s)) return 1;
    if (!activo) return 0;
    // Filler after each one-byte flag, bringing the fields block to 76 bytes and each propeller's
    // record to 4+4+1+3+12+8 = 32.
    uint8_t libres[3] = {};
    s->SerializaInt32(grabar, escenario);
    s->SerializaUint8(grabar, despega);
    s->Serializa(grabar, libres, 3);
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, sonidoArranque);
    // Marks the handle just read as stale, so SuenaAun reports it as ended and the engine loop
    // need not wait for it.
    if (!grabar) arranqueDeCarga = 1;
    s->SerializaInt32(grabar, loopMotor);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaFloat(grabar, velocidad);
    for (float& v : pos) s->SerializaFloat(grabar, v);
    for (float& v : vel) s->SerializaFloat(grabar, v);
    for (float& v : posPantalla) s->SerializaFloat(grabar, v);
    for (float& v : velPantalla) s->SerializaFloat(grabar, v);
    s->SerializaInt32(grabar, ticksAgua);
    s->SerializaInt32(grabar, segunda);
    bool bien = !s->HayError();
    if (!grabar && bien) {
        const int32_t numEscenarios = g_Mundo ? g_Mundo->GetNumEscenarios() : 0;
        // The states are listed one by one because the range has a gap: 3 lies between EN_AGUA and
        // TERMINADA but is not a state.
        bien = (estado == ESPERANDO || estado == ARRANCANDO || estado == EN_AGUA || estado == TERMINADA) &&
               escenario >= -1 && (escenario < numEscenarios || (!g_Mundo && escenario == -1)) &&
               FinitoHidro(velocidad);
        for (int k = 0; k < 3; k++) bien = bien && FinitoHidro(pos[k]) && FinitoHidro(vel[k]);
    }
    // The order is fixed: each propeller's fields are followed at once by its graphic, and the
    // body, wing and shadow come last. A bad record ends the loop, so nothing is read from a
    // misplaced position.
    for (int i = 0; bien && i < kNumHelices; i++) {
        Helice& h = helices[i];
        s->SerializaFloat(grabar, h.paso);
        s->SerializaInt32(grabar, h.retardo);
        s->SerializaUint8(grabar, h.arrancada);
        s->Serializa(grabar, libres, 3);
        for (float& v : h.pos) s->SerializaFloat(grabar, v);
        for (float& v : h.posPantalla) s->SerializaFloat(grabar, v);
        bien = !s->HayError() && (grabar || (FinitoHidro(h.paso) && FinitoHidro(h.pos[0]) && FinitoHidro(h.pos[1]) &&
                                             FinitoHidro(h.pos[2]) && h.arrancada <= 1));
        bien = bien && SerializaGraficoHidro(grabar, h.grafico, s) == 0;
    }
    for (RepresentacionObjeto* g : {&cuerpo, &ala, &sombra}) bien = bien && SerializaGraficoHidro(grabar, *g, s) == 0;
    if (bien && !s->HayError()) return 0;
    Libera();
    activo = 0;
    // The number came from the stream and not from a loop started here, so it is dropped without a
    // stop call.
    if (!grabar) loopMotor = 0;
    return 1;
}
