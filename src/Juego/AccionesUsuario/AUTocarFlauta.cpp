// The trumpet and the barking.
#include "Juego/AccionesUsuario/AUTocarFlauta.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

namespace {

// Two timed noise actions share a base that holds the running noise, its loop id and the tick
// counts. Init reads the budget into ticksTotales, an order or the end of the take-out copies it
// to ticksRestantes, and Update counts that down. The trumpet wraps the playing in a take-out and
// a put-away animation, so its Terminar may need two passes, while the barking ends in one.
// EmpiezaRuido and ParaRuido are the pair that starts and stops the noise, and the pointer in
// ruido tells whether one is running.
constexpr int32_t kClaveFlauta = IdCuatroLetras("WILS");
constexpr int32_t kClaveLadridoDistrae = IdCuatroLetras("WHIS");
constexpr float kVolumenBucle = 0.75f;

// Index 0 of each pair is the standing animation and 1 the one on the ground, as chosen by
// VarianteSuelo.
struct AnimsFlauta {
    int32_t sacar[2], tocar[2], guardar[2];
};

// The names are looked up once, on the first call, and the table is kept for all characters.
const AnimsFlauta& IdsFlauta() {
    static const AnimsFlauta ids{
        {FindIdAnimacion("SACAR_TROMPETILLA"), FindIdAnimacion("SACAR_TROMPETILLA_EN_TIERRA")},
        {FindIdAnimacion("TOCAR_TROMPETILLA"), FindIdAnimacion("TOCAR_TROMPETILLA_EN_TIERRA")},
        {FindIdAnimacion("GUARDAR_TROMPETILLA"), FindIdAnimacion("GUARDAR_TROMPETILLA_EN_TIERRA")}};
    return ids;
}

// Any logical posture other than EL_NORMAL gives 1; a missing character or posture record gives 0,
// the standing set.
int VarianteSuelo(const Bicho* b) { return b && b->estadoLogico && b->estadoLogico->actual != EL_NORMAL ? 1 : 0; }

} // namespace

// --- AURuidoTemporizado ---

AURuidoTemporizado::~AURuidoTemporizado() { ParaRuido(); }

void AURuidoTemporizado::Release() {
    // Must come before Limpia, which only nulls the pointer and would leave the noise running with
    // nothing to stop it by.
    ParaRuido();
    ReleaseB();
    Limpia();
}

void AURuidoTemporizado::Limpia() {
    estado = idBucle = ticksRestantes = ticksTotales = 0;
    ruido = nullptr;
}

int AURuidoTemporizado::InitTicks(NodoMsb* definicion, const char* parametro) {
    ParaRuido();
    Limpia();
    if (int r = AccionUsuario::Init(definicion)) return r;
    // ticksTotales stays 0 when the base Init fails or there are no global parameters, which makes
    // the noise end on the first count.
    ticksTotales = g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt(parametro, 0) : 0;
    return 0;
}

void AURuidoTemporizado::EmpiezaRuido(int32_t clave) {
    // The old noise has to go first, because its pointer and loop id are about to be replaced.
    ParaRuido();
    if (bicho) AddRuidoContinuoYLoop(clave, ruido, idBucle, bicho->pos, bicho->poligono, bicho, kVolumenBucle);
}

// Nulling the pointer makes a second call harmless, so Terminar, Release and the destructor can
// each call this without checking.
void AURuidoTemporizado::ParaRuido() {
    if (ruido) QuitaRuidoContinuoYLoop(ruido, idBucle);
    ruido = nullptr;
}

int AURuidoTemporizado::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        // The current noise is stopped while its pointer and loop id are still known; the load
        // then overwrites both.
        ParaRuido();
        estado = idBucle = ticksRestantes = ticksTotales = 0;
    }
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    // The noise's own word holds no address: its list place follows.
    int32_t sinDireccion = 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, idBucle);
    s->SerializaInt32(grabar, sinDireccion);
    s->SerializaInt32(grabar, ticksRestantes);
    s->SerializaInt32(grabar, ticksTotales);
    const int fallo = SerializaIndiceMundo(grabar, ruido, s);
    // GetEstadoMaximo sets the limit per action: state 2 loads for the trumpet (limit 3) but fails
    // for the barking (limit 1). A save does not check these ranges.
    if (fallo || s->HayError() ||
        (!grabar && (estado < 0 || estado > GetEstadoMaximo() || ticksRestantes < 0 || ticksTotales < 0))) {
        if (!grabar) {
            // Cleared first so that Release does not try to stop a noise taken from a failed load.
            ruido = nullptr;
            Release();
        }
        return 1;
    }
    return 0;
}

// --- AUTocarFlauta ---

int AUTocarFlauta::Init(NodoMsb* definicion) {
    // Fills the animation table now, so the name lookups do not fall in the middle of play.
    IdsFlauta();
    const int r = InitTicks(definicion, "TICKS_TOCANDO_RARUVU");
    if (r == 0) PrecargaSonido(kClaveFlauta);
    return r;
}

int32_t AUTocarFlauta::GetAnimSacar() const { return IdsFlauta().sacar[VarianteSuelo(bicho)]; }
int32_t AUTocarFlauta::GetAnimTocar() const { return IdsFlauta().tocar[VarianteSuelo(bicho)]; }
int32_t AUTocarFlauta::GetAnimGuardar() const { return IdsFlauta().guardar[VarianteSuelo(bicho)]; }

bool AUTocarFlauta::OnEvento(const Orden& o) {
    if (!bicho || !compor || o.tipo != V_TOCAR_FLAUTA) return false;
    // While playing, only the count is renewed; the noise and the animation run on. In the other
    // states, putting away included, the take-out starts afresh.
    if (estado == TOCANDO) {
        ticksRestantes = ticksTotales;
    } else {
        compor->StartAnim(GetAnimSacar());
        estado = SACANDO;
    }
    return false;
}

int AUTocarFlauta::Update() {
    if (bicho && compor) {
        switch (estado) {
            case SACANDO:
                // Whatever is not playing counts as finished, so an animation that stopped early
                // also moves the action on.
                if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) {
                    compor->StartAnim(GetAnimTocar());
                    EmpiezaRuido(kClaveFlauta);
                    ticksRestantes = ticksTotales;
                    estado = TOCANDO;
                }
                break;
            case TOCANDO:
                // With a budget of 3, three ticks count down to 0 and the fourth starts the
                // putting away.
                if (ticksRestantes > 0) {
                    ticksRestantes--;
                } else {
                    // The noise is not stopped at this point; it lasts until Terminar runs after
                    // the put-away animation.
                    compor->StartAnim(GetAnimGuardar());
                    estado = GUARDANDO;
                }
                break;
            case GUARDANDO:
                if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) Terminar(TERMINA_PROPIA);
                break;
            default: break;
        }
    }
    LimpiaMarca();
    return 0;
}

void AUTocarFlauta::Terminar(int32_t razon) {
    ParaRuido();
    // The first pass while playing only silences the trumpet and starts the put-away, keeping the
    // character claimed. Update calls again once that animation ends, and as the state is then
    // GUARDANDO the rest runs. Other reasons skip the put-away.
    if ((razon == TERMINA_ORDEN || razon >= TERMINA_PROPIA) && estado == TOCANDO) {
        estado = GUARDANDO;
        if (compor) compor->StartAnim(GetAnimGuardar());
        ticksRestantes = 0;
        return;
    }
    if (compor) {
        compor->StopAnim();
        compor->SetAccionEnCurso(0);
    }
    estado = REPOSO;
    ticksRestantes = 0;
}

void AUTocarFlauta::AplicaRepresentacion(EstadoInterfazUnidad& e) { e.p.flagsModos |= 0x400000; }

// --- AULadrarDistraer ---

int AULadrarDistraer::Init(NodoMsb* definicion) { return InitTicks(definicion, "TICKS_LADRANDO"); }

bool AULadrarDistraer::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    if (o.tipo == V_LADRA_DISTRAE) {
        // A repeated order stops the old bark and starts one at the character's present position.
        EmpiezaRuido(kClaveLadridoDistrae);
        estado = LADRANDO;
        ticksRestantes = ticksTotales;
    } else if (o.tipo == V_DEJA_DE_IR) {
        Terminar(TERMINA_PROPIA);
    }
    return false;
}

int AULadrarDistraer::Update() {
    if (estado == LADRANDO) {
        if (ticksRestantes > 0)
            ticksRestantes--;
        else
            Terminar(TERMINA_PROPIA);
    }
    LimpiaMarca();
    return 0;
}

// There is no closing animation, so one call ends the barking; on death the current animation is
// left alone.
void AULadrarDistraer::Terminar(int32_t razon) {
    ParaRuido();
    if (compor && razon != TERMINA_MUERTE) compor->StopAnim();
    estado = REPOSO;
    ticksRestantes = 0;
}

void AULadrarDistraer::AplicaRepresentacion(EstadoInterfazUnidad& e) { e.p.flagsModos |= 0x80000; }
