// The wind-up dummy's walk, its noise and its way back to its owner.
#include "Juego/Comportamientos/ComporMuneco.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"

#include <new>

namespace {

// Runs a small character that walks to a commanded point, makes a looping noise there for a while
// and then goes back into its owner's contents. Mensaje starts or cancels the errand; Update moves
// it on by reading the movement manager's state and steps the manager only while a walk is under
// way. Vuelve orders the way back and falls into a timed wait when it can't. The noise and its
// loop number are one pair that CallaRuido drops together, and the owner is looked up in Update
// when none is known.
constexpr int32_t kClaveRata = IdCuatroLetras("RATA");
constexpr float kVolumenRata = 0.75f;
// flagsEstado of the dummy: a small character.
constexpr uint32_t kPequeno = 0x400 | 0x10000000;
// The motor flag of a dummy.
constexpr int32_t kMotorMuneco = 0x4;
// flagsEstado of the owner: out of play.
constexpr uint32_t kFueraDeJuego = 0x1;

// The lookup by name runs once, on the first call; Init makes that call so the search doesn't fall
// in the middle of a walk.
int32_t AnimDistraer() {
    static const int32_t id = FindIdAnimacion("DISTRAER");
    return id;
}

// A manager that is waiting still counts as walking, so Update keeps stepping it instead of taking
// the pause for an end.
bool EnMarcha(int32_t e) { return e == GestorMovimiento::EN_CURSO || e == GestorMovimiento::ESPERANDO; }

} // namespace

ComporMuneco::ComporMuneco() = default;

ComporMuneco::~ComporMuneco() { Libera(); }

// Leaves ticksActivo and the manager alone. QUIETO is the state in which Update does nothing.
void ComporMuneco::Limpia() {
    estado = QUIETO;
    loop = contadorEspera = contadorDistraccion = 0;
    ruido = nullptr;
    dueno = nullptr;
    destino = PosMundo{};
}

// Release comes before the manager is destroyed. A second call, such as the destructor's after an
// explicit one, finds no manager and skips it.
void ComporMuneco::Libera() {
    if (gestor) gestor->Release();
    gestor.reset();
    Limpia();
    Compor::Libera();
}

// Takes ownership of g. With no character bound yet, SetBicho makes the link later; null just
// leaves the dummy without a manager.
void ComporMuneco::SetGestorMovimiento(GestorMovimiento* g) {
    if (gestor) gestor->Release();
    gestor.reset(g);
    if (gestor && bicho) gestor->SetBicho(bicho);
}

int ComporMuneco::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    Limpia();
    AnimDistraer();
    // With no global parameters the time is 0, and the noise then ends on the first tick of
    // DISTRAYENDO, since 1 < 0 is false.
    ticksActivo = g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("TIEMPO_MUNECO_ACTIVO", 0) : 0;
    gestor.reset(new (std::nothrow) GestorMovimiento);
    if (!gestor || gestor->Init(parametros ? parametros->FindTag("GESTOR_MOVIMIENTO") : nullptr)) return 1;
    return 0;
}

int ComporMuneco::SetBicho(Bicho* b) {
    if (int r = Compor::SetBicho(b)) return r;
    if (!b) return 0;
    b->tipo = TPB_MUNECO;
    b->flagsEstado |= kPequeno;
    if (b->motor) b->motor->flags |= kMotorMuneco;
    // A refusal is reported last, when the type and flags are already set on the character.
    if (gestor && gestor->SetBicho(b)) return 1;
    return 0;
}

void ComporMuneco::QuitaBicho() {
    if (gestor) gestor->ClearBicho();
    Compor::QuitaBicho();
}

void ComporMuneco::PostInit() {
    if (bicho && bicho->motor) bicho->motor->ReponPosicion(bicho->pos, bicho->escenario);
}

void ComporMuneco::CallaRuido() {
    if (ruido) QuitaRuidoContinuoYLoop(ruido, loop);
    ruido = nullptr;
    loop = 0;
}

void ComporMuneco::ParaMotor() {
    if (bicho && bicho->motor) bicho->motor->Stop();
}

// Without a manager, without an owner or with a refused order the dummy waits; the counter
// restarts so that the whole delay passes before the next try.
void ComporMuneco::Vuelve(int32_t opciones) {
    if (!gestor || !dueno || gestor->GoToBicho(dueno, kVelocidad, 0, 5, 2, 6, opciones)) {
        // Nowhere to go back to: it waits and tries again.
        contadorEspera = 0;
        estado = ESPERANDO;
        return;
    }
    estado = VOLVIENDO;
}

void ComporMuneco::Mensaje(int32_t evento, intptr_t parametro) {
    switch (evento) {
        case kEventoCogido:
            CallaRuido();
            estado = QUIETO;
            contadorEspera = contadorDistraccion = 0;
            // Forgetting the owner makes the next Update look it up again by its index.
            dueno = nullptr;
            return;
        case kEventoAndar: {
            const auto* p = reinterpret_cast<const PosMundo*>(parametro);
            if (!p || !gestor) return;
            // The sender's record may not outlive the call.
            destino = *p;
            gestor->GoToPos(destino, kVelocidad, 0, 5, 1, 6, kOpcionesCamino);
            estado = ANDANDO;
            return;
        }
        default: Compor::Mensaje(evento, parametro); return;
    }
}

void ComporMuneco::Update() {
    if (!activo || !bicho) return;
    if (!dueno) dueno = GetBichoComando(kIndiceDueno);
    // A missing manager reads as a failed walk, so a dummy in ANDANDO goes to Vuelve and from
    // there to the wait.
    const int32_t mov = gestor ? gestor->GetEstado() : GestorMovimiento::FALLIDO;
    switch (estado) {
        case ANDANDO:
            if (EnMarcha(mov)) {
                gestor->Update();
            } else if (mov == GestorMovimiento::HECHO) {
                ParaMotor();
                AddRuidoContinuoYLoop(kClaveRata, ruido, loop, bicho->pos, bicho->poligono, bicho, kVolumenRata);
                estado = DISTRAYENDO;
                bicho->SetAnimacion(AnimDistraer(), -1.0f, 1.0f);
            } else if (mov == GestorMovimiento::FALLIDO) {
                ParaMotor();
                Vuelve(kOpcionesCamino);
            }
            return;
        case DISTRAYENDO:
            // Incremented before the test: with ticksActivo at 100, 99 ticks return here and the
            // 100th ends the noise.
            if (++contadorDistraccion < ticksActivo) return;
            CallaRuido();
            bicho->ResetAnimacion();
            Vuelve(kOpcionesCamino);
            return;
        case ESPERANDO:
            if (++contadorEspera < kTicksReintento) return;
            // An owner that is missing or out of play ends the errand where the dummy stands.
            if (!dueno || (dueno->flagsEstado & kFueraDeJuego))
                estado = QUIETO;
            else
                Vuelve(kOpcionesReintento);
            return;
        case VOLVIENDO:
            if (EnMarcha(mov)) {
                gestor->Update();
            } else if (mov == GestorMovimiento::HECHO) {
                ParaMotor();
                // Without an owner or its contents the dummy just stays quiet at the point it
                // reached.
                if (dueno && dueno->contenido) dueno->contenido->Add(bicho);
                estado = QUIETO;
                contadorDistraccion = 0;
            } else if (mov == GestorMovimiento::FALLIDO) {
                contadorEspera = 0;
                estado = ESPERANDO;
            }
            return;
        default: return;
    }
}

int ComporMuneco::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    PasadaCampos c{grabar, s, {'M', 'U', 'N', 'E'}};
    c.I32(estado);
    c.I32(loop);
    c.I32(ticksActivo);
    c.I32(contadorEspera);
    c.I32(contadorDistraccion);
    // Checked on load only, before the references are read, because Update switches on this value.
    if (!grabar && c.ok && (estado < QUIETO || estado > VOLVIENDO)) c.Falla("dummy: state out of range");
    if (c.Sigue()) c.Haz(SerializaIndiceMundo(grabar, ruido, s));
    c.Ref(dueno);
    c.Propio(gestor, [&](GestorMovimiento& g) { return g.Serializa(grabar, s); });
    // A failed pass in either direction releases the manager and clears the state, so no half-read
    // dummy is left.
    if (!c.Sigue()) {
        Libera();
        return 1;
    }
    if (!grabar) {
        // The restored sounds hold the saved loop; a dummy still making its noise without it starts one.
        if (!ExisteSonidoLoop(loop)) loop = 0;
        if (!loop && estado == DISTRAYENDO && ruido && bicho)
            loop = PlaySonidoLoopEnPosSimple(kClaveRata, Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]},
                                             bicho->escenario, kVolumenRata);
    }
    return 0;
}
