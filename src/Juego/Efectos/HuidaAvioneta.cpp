// The ice aircraft's escape: start, the propeller's run-up, the final wait and the saved form.
#include "Juego/Efectos/HuidaAvioneta.h"

#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/Aleatorio.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"

#include <cmath>

namespace {

// Steps one propeller through a small state machine, one Update a tick. Activa resets everything
// and prepares the sound, so the take-off flag has to be set after it. The flag makes CreaHelice
// build the graphic, ArrancaHelice then works through delay, sound and run-up, and cuenta times
// the last wait before TERMINADA, where HaTerminado sends the mission event. The flag activo gates
// Para, Update and the saved fields.
const float kContornoHeliceAvioneta[8] = {-15.0f, -65.0f, 0.0f, -65.0f, 0.0f, 65.0f, -15.0f, 65.0f};
const float kPosHeliceAvioneta[3] = {-1968.0f, 540.0f, 99.0f};

// atan2(-237, 176) as a binary angle.
uint32_t RumboAvioneta() {
    // Scales radians so that a full turn is 2^32. The angle here is negative, about -53.4 degrees,
    // so it goes through int64_t first: converting a negative double straight to unsigned is
    // undefined, while the integer step wraps it to about 306.6 degrees.
    return uint32_t(int64_t(std::atan2(-237.0, 176.0) * 2147483648.0 / 3.14159265358979323846));
}

} // namespace

HuidaAvioneta::HuidaAvioneta() = default;
HuidaAvioneta::~HuidaAvioneta() { Para(); }

// Leaves activo alone. Both callers run Para first, which releases the graphic of an active effect
// before its fields are cleared here.
void HuidaAvioneta::Limpia() {
    helice.grafico.Clear();
    helice.paso = 0.0f;
    helice.retardo = 0;
    helice.arrancada = 0;
    helice.pos[0] = helice.pos[1] = helice.pos[2] = 0.0f;
    escenario = -1;
    despega = 0;
    estado = ESPERANDO;
    cuenta = 0;
}

void HuidaAvioneta::Para() {
    if (!activo) return;
    helice.grafico.Release();
    activo = 0;
}

int HuidaAvioneta::Activa() {
    Para();
    Limpia();
    activo = 1;
    escenario = g_Mundo ? g_Mundo->FindIndiceEscenario("EXTERIOR") : -1;
    if (PrecargaSonido(EmpaquetaIdTexto("ARRH"))) {
        helice.grafico.Release();
        activo = 0;
        return 1;
    }
    return 0;
}

int HuidaAvioneta::CreaHelice() {
    Aleatorio a;
    a.SetSemillaNombre("HUIDA_EN_AVIONETA_HIELO");
    for (int k = 0; k < 3; k++) helice.pos[k] = kPosHeliceAvioneta[k];
    // The remainder is 0 to 140, so a draw of 300 leaves 18 and gives a delay of 28 ticks. The
    // seed is a fixed name, so a repeated build draws the same delay.
    helice.retardo = 10 + a.Next() % 141;
    helice.paso = 0.0f;
    helice.arrancada = 0;
    if (helice.grafico.InitPoligono(escenario, kContornoHeliceAvioneta, 4, 125.0f, "HELICESAVIONHIELO.AN2", 1))
        return 1;
    const uint32_t rumbo = RumboAvioneta();
    helice.grafico.SetPosFlags(helice.pos, &rumbo);
    return 0;
}

// Does one thing per tick: a delay of 10 takes ten ticks to reach 0 and the eleventh starts the
// engine. The run-up then adds 0.025 a tick, about 200 ticks to reach 5.
void HuidaAvioneta::ArrancaHelice() {
    if (!helice.arrancada) {
        if (helice.retardo > 0) {
            helice.retardo--;
        } else {
            helice.arrancada = 1;
            SuenaMotor();
        }
    } else if (helice.paso < kPasoMaximo) {
        helice.paso += kIncrementoPaso;
    } else {
        cuenta = kTicksEsperaFinal;
        estado = ESPERA_FINAL;
    }
}

void HuidaAvioneta::Update() {
    if (!activo) return;
    switch (estado) {
        case ESPERANDO:
            // When the build fails the state and the flag stay as they are, so the next tick tries
            // again.
            if (despega && CreaHelice() == 0) estado = ARRANCANDO;
            break;
        case ARRANCANDO: ArrancaHelice(); break;
        case ESPERA_FINAL:
            // A wait of 0 or less ends as a wait of 1 does.
            if (cuenta-- <= 1) estado = TERMINADA;
            break;
        default: break;
    }
    // Stands after the switch so that the propeller keeps turning in ESPERA_FINAL and TERMINADA,
    // at the step where the run-up left it.
    if (helice.arrancada && helice.grafico.creado) {
        helice.grafico.AvanzaAnimacion(helice.paso);
        helice.grafico.SetFrameActual(helice.grafico.frame);
    }
}

bool HuidaAvioneta::HaTerminado() {
    if (estado == TERMINADA) LanzaFin();
    return false;
}

void HuidaAvioneta::SuenaMotor() {
    PlaySonidoEnPos(EmpaquetaIdTexto("ARRH"), Vec3{helice.pos[0], helice.pos[1], helice.pos[2]}, escenario, nullptr,
                    1.0f);
}

void HuidaAvioneta::LanzaFin() {
    if (g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(EmpaquetaIdTexto("CHAC"));
}

int HuidaAvioneta::Serializa(int grabar, StreamGrabacion* s) {
    if (!grabar) {
        Para();
        Limpia();
    }
    if (AnimadorEscenario::Serializa(grabar, s)) return 1;
    // Para has cleared activo before a load, so a set value here was restored by the base.
    if (!activo) return 0;
    // Filler after each one-byte flag. It makes the first block 4+1+3+4+4 = 16 bytes and the
    // propeller's 4+4+1+3+12 = 24.
    uint8_t libres[3] = {};
    s->SerializaInt32(grabar, escenario);
    s->SerializaUint8(grabar, despega);
    s->Serializa(grabar, libres, 3);
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaFloat(grabar, helice.paso);
    s->SerializaInt32(grabar, helice.retardo);
    s->SerializaUint8(grabar, helice.arrancada);
    s->Serializa(grabar, libres, 3);
    for (float& v : helice.pos) s->SerializaFloat(grabar, v);
    int32_t presente = helice.grafico.creado ? 1 : 0;
    s->SerializaInt32(grabar, presente);
    bool bien = !s->HayError() && (presente == 0 || presente == 1);
    if (!grabar && bien) {
        const int32_t numEscenarios = g_Mundo ? g_Mundo->GetNumEscenarios() : 0;
        // Only loaded values are checked, and before the graphic's block is read. Without a world
        // the only scenario accepted is -1.
        bien = estado >= ESPERANDO && estado <= TERMINADA && escenario >= -1 &&
               (escenario < numEscenarios || (!g_Mundo && escenario == -1)) && helice.arrancada <= 1 &&
               std::isfinite(helice.paso);
        for (float v : helice.pos) bien = bien && std::isfinite(v);
    }
    if (bien && presente) bien = helice.grafico.Serializa(grabar, s) == 0;
    if (bien && !s->HayError()) return 0;
    // Reached by a failed save as well as a failed load; both leave the effect inactive.
    helice.grafico.Release();
    activo = 0;
    return 1;
}
