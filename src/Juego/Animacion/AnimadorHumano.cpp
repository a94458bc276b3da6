// The animator of people.
#include "Juego/Animacion/AnimadorHumano.h"

#include "Juego/Animacion/DefinicionAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// Decides what a person plays through five states: wounded, free, turning, advancing and still.
// Setters record a request for their state and enter it at once if nothing stronger holds the
// body; otherwise it waits. When the current state is marked indefinido, SiguientePeticion picks
// the next request in a fixed priority. Update moves the animation by time, by angle turned or by
// distance covered, depending on the state. Transitions depend on the state being left, so they
// are looked up before the state changes.
constexpr uint32_t kMitad = 0x80000000u;

// Degrees of an angle's magnitude (0x80000000 is 180).
float Grados(uint32_t magnitud) { return float(double(magnitud) * 180.0 / 2147483648.0); }

// Folds an angle to its shorter way round: 0xC0000000, or 270 degrees, gives 0x40000000, or 90.
uint32_t Magnitud(uint32_t a) { return a < kMitad ? a : 0u - a; }

bool EsBuceo(int32_t tipo) { return (tipo >= 43 && tipo <= 45) || (tipo >= 54 && tipo <= 56); }

// GIRO kinds whose turn advances the animation.
bool GiroAvanza(int32_t tipo) {
    return (tipo >= 1 && tipo <= 8) || (tipo >= 11 && tipo <= 19) || tipo == 22 || tipo == 23;
}

} // namespace

int AnimadorHumano::Init(const char* token, NodoMsb* nodo, int32_t escena, uint8_t sombra) {
    Libera();
    c = CamposHumano{};
    return Animador::Init(token, nodo, escena, sombra);
}

void AnimadorHumano::Libera() { Animador::Libera(); }

const char* AnimadorHumano::GetNombreEstado(int32_t e) const {
    static const char* const kNombres[] = {"HERIDO", "LIBRE", "GIRO", "AVANCE", "QUIETO"};
    static const char* const kIndefinidos[] = {"HERIDO (Indef)", "LIBRE  (Indef)", "GIRO   (Indef)", "AVANCE (Indef)",
                                               "QUIETO (Indef)"};
    if (e < HUMANO_HERIDO || e > HUMANO_QUIETO) return "DESCONOCIDO";
    // The state itself is the index, so both tables must follow the order of the HUMANO_ values,
    // starting at HERIDO.
    return c.indefinido ? kIndefinidos[e] : kNombres[e];
}

// Requests.

void AnimadorHumano::DejaHerido() {
    c.peticionHerido = -1;
    c.indefinido = 1;
}

void AnimadorHumano::SetAnimHerido(int32_t animacion) {
    c.peticionHerido = animacion;
    EntraHerido(animacion);
}

void AnimadorHumano::QuitaAnimHerido() {
    c.peticionHerido = -1;
    if (c.estado == HUMANO_HERIDO) c.indefinido = 1;
}

// The request is stored in every case, but a wound still playing is not interrupted:
// SiguientePeticion starts the request once the wound ends. -1 is ignored here, and QuitaAnimacion
// is the way to withdraw a request.
void AnimadorHumano::SetAnimacion(int32_t animacion, float inicio, float velocidad) {
    if (animacion == -1) return;
    c.peticionLibre = animacion;
    c.inicioLibre = inicio;
    c.velocidadLibre = velocidad;
    if (!(c.estado == HUMANO_HERIDO && !c.indefinido)) CambiaALibre(animacion, inicio);
}

void AnimadorHumano::SetVelocidad(float velocidad) { c.velocidadLibre = velocidad < 0.0f ? 0.0f : velocidad; }

void AnimadorHumano::QuitaAnimacion() {
    c.peticionLibre = -1;
    c.inicioLibre = -1.0f;
    if (c.estado == HUMANO_LIBRE) c.indefinido = 1;
}

void AnimadorHumano::SetAnimGiro(int32_t tipo, int32_t giro) {
    if (c.estado == HUMANO_HERIDO && tipo != 0) DejaHerido();
    // While the request waits, the angle keeps its direction, values from 0x80000000 up turning
    // the other way. CambiaAGiro uses that and then leaves only the magnitude.
    c.anguloGiro = uint32_t(giro);
    if (tipo == 0) {
        c.peticionGiro = 0;
        if (c.estado == HUMANO_GIRO) c.indefinido = 1;
        return;
    }
    // A wound or free animation still playing, or a free request pending, makes the turn wait. A
    // wound has just been opened by DejaHerido, so by itself it no longer blocks.
    if ((c.estado == HUMANO_HERIDO || c.estado == HUMANO_LIBRE) && (!c.indefinido || c.peticionLibre != -1)) {
        c.peticionGiro = tipo;
        return;
    }
    CambiaAGiro(tipo, c.anguloGiro);
    c.peticionGiro = tipo;
}

void AnimadorHumano::SetAnimAvance(int32_t tipo) {
    // Wounds of class 2 and 3 are shown while moving, so an advance request does not end them.
    if (c.estado == HUMANO_HERIDO && tipo != 0 && c.claseHerido != 2 && c.claseHerido != 3) DejaHerido();
    if (tipo == 0) {
        c.peticionAvance = 0;
        if (c.estado == HUMANO_AVANCE) c.indefinido = 1;
        return;
    }
    // Enters the advance at once from the two weakest states, or when the state is open and
    // neither a free animation nor a turn is pending.
    if (c.estado == HUMANO_AVANCE || c.estado == HUMANO_QUIETO ||
        (c.indefinido && c.peticionLibre == -1 && c.peticionGiro == 0))
        CambiaAAvance(tipo);
    // Stored after the change, because CambiaAAvance compares the new kind with the previous
    // request to detect a repeat.
    c.peticionAvance = tipo;
}

void AnimadorHumano::SetAnimQuieto(int32_t tipo) {
    // A class 1 wound is shown standing, so a still request leaves it running.
    if (c.estado == HUMANO_HERIDO && tipo != 0 && c.claseHerido != 1) DejaHerido();
    if (c.estado == HUMANO_QUIETO ||
        (c.indefinido && c.peticionLibre == -1 && c.peticionGiro == 0 && c.peticionAvance == 0))
        CambiaAQuieto(tipo);
    // CambiaAQuieto compares against the old value, so this must come last. Kind 0 is stored like
    // the others, since the still state is the final fallback.
    c.peticionQuieto = tipo;
}

// The wounded state.

void AnimadorHumano::EntraHerido(int32_t animacion) {
    // The previous class is read before it is recomputed, because the HERIDO case depends on it.
    const int32_t antes = c.claseHerido;
    c.claseHerido = GetClaseMovimiento();
    // Without an animation for the moving class, the wound is shown as class 1.
    if (!PuedeMostrarHerido(c.claseHerido)) c.claseHerido = 1;
    // A body already wounded restarts only when it was class 1, an advance is requested and a real
    // animation is given, with a 10-tick transition. Advancing or still bodies use the default
    // transition; free and turning ones blend over 4 ticks.
    switch (c.estado) {
        case HUMANO_HERIDO:
            if (c.claseHerido == 5) {
                DejaHerido();
            } else if (antes == 1 && c.peticionAvance != 0 && animacion != -1) {
                LanzaHerido(animacion, Suministrada(10, false));
            }
            break;
        case HUMANO_AVANCE:
        case HUMANO_QUIETO:
            if (animacion != -1) LanzaHerido(animacion, Transicion{});
            break;
        case HUMANO_LIBRE:
        case HUMANO_GIRO:
            if (animacion != -1) LanzaHerido(animacion, Transicion{false, true, 4, false});
            break;
        default: break;
    }
}

// Classes 0 and 1 play the animation given, while 2 and 3 replace it with the wounded walk or run,
// all from frame 3. Class 5 plays no wound: the body goes on advancing and only blood is created.
void AnimadorHumano::LanzaHerido(int32_t animacion, const Transicion& t) {
    ID_ANIMACION(ANDAR_HERIDO);
    ID_ANIMACION(CORRER_HERIDO);
    c.indefinido = 0;
    c.claseAlHerir = c.claseHerido;
    switch (c.claseHerido) {
        case 0:
        case 1:
            c.estado = HUMANO_HERIDO;
            if (animacion != -1) Juega(animacion, t, 3.0f);
            break;
        case 2:
            c.estado = HUMANO_HERIDO;
            Juega(ANDAR_HERIDO, t, 3.0f);
            break;
        case 3:
            c.estado = HUMANO_HERIDO;
            Juega(CORRER_HERIDO, t, 3.0f);
            break;
        case 5:
            c.estado = HUMANO_AVANCE;
            CreaSangre(0);
            break;
        default: break;
    }
}

// Entering a state.

void AnimadorHumano::Juega(int32_t animacion, const Transicion& t, float inicio) {
    // Callers set their state before coming here, so a disabled animator still changes state but
    // plays nothing.
    if (!habilitado || animacion == -1) return;
    PlayAnimacion(animacion, t.sinDefectos, t.mezcla, t.ticks, t.sincronizada, inicio, true);
}

// Reads c.estado and that state's current key, so it must be called before either is overwritten.
// Leaving HERIDO, or finding no table entry, gives the default transition.
AnimadorHumano::Transicion AnimadorHumano::BuscaTransicion(int32_t estadoA, int32_t clave) const {
    int32_t actual = 0;
    switch (c.estado) {
        case HUMANO_LIBRE: actual = c.libreActual; break;
        case HUMANO_GIRO: actual = c.giroActual; break;
        case HUMANO_AVANCE: actual = c.avanceActual; break;
        case HUMANO_QUIETO: actual = c.quietoActual; break;
        default: return Transicion{};
    }
    TransicionHumano t;
    if (!BuscaTransicionHumano(c.estado, estadoA, actual, clave, &t)) return Transicion{};
    return Suministrada(t.ticks, t.sincronizada);
}

void AnimadorHumano::CambiaALibre(int32_t animacion, float inicio) {
    // Looked up first, while c.estado still names the state being left.
    const Transicion t = BuscaTransicion(HUMANO_LIBRE, animacion);
    if (c.estado == HUMANO_HERIDO && GetPonFinalTrasHerido(animacion)) {
        // Shown at its end, as if it had played out.
        c.estado = HUMANO_LIBRE;
        c.libreActual = animacion;
        c.indefinido = 0;
        if (animacion == -1) return;
        const float n = float(GetNumFrames(animacion));
        Juega(animacion, Transicion{}, n);
        AplicaPorTick(n);
        if (animacionActual && (animacionActual->flags & ANIM_AVANCE_MANUAL)) AplicaFraccion();
        return;
    }
    LanzaLibre(animacion, inicio, t);
}

void AnimadorHumano::LanzaLibre(int32_t animacion, float inicio, const Transicion& t) {
    c.estado = HUMANO_LIBRE;
    c.libreActual = animacion;
    c.indefinido = 0;
    if (animacion == -1) return;
    Juega(animacion, t, inicio);
    AplicaPorTick(inicio);
    // An animation advanced by hand gets its frame from AplicaFraccion, both here and on each tick
    // in Update.
    if (animacionActual && (animacionActual->flags & ANIM_AVANCE_MANUAL)) AplicaFraccion();
}

void AnimadorHumano::CambiaAGiro(int32_t tipo, uint32_t giro) {
    const Transicion t = BuscaTransicion(HUMANO_GIRO, tipo);
    c.estado = HUMANO_GIRO;
    c.indefinido = 0;
    c.giroActual = tipo;
    const GiroHumano g = GetGiroHumano(tipo);
    // A kind without a reference angle enters the state but starts no animation and keeps the
    // earlier reference.
    if (g.referencia != 0) {
        c.anguloReferencia = g.referencia;
        // The upper half of the range picks derecha: 0xC0000000 plays it, and the angle kept below
        // is 0x40000000, a 90 degree turn.
        Juega(giro >= kMitad ? g.derecha : g.izquierda, t, -1.0f);
    }
    c.anguloGiro = Magnitud(giro);
}

void AnimadorHumano::CambiaAAvance(int32_t tipo) {
    const int32_t anterior = c.peticionAvance;
    if (c.estado == HUMANO_AVANCE) {
        if (tipo == anterior) return;
        // Between the diving kinds the dive goes on.
        if (EsBuceo(anterior) && EsBuceo(tipo) && (anterior == 45) == (tipo == 45)) {
            c.avanceActual = tipo;
            return;
        }
    }
    LanzaAvance(tipo, BuscaTransicion(HUMANO_AVANCE, tipo));
}

void AnimadorHumano::LanzaAvance(int32_t tipo, const Transicion& t) {
    ID_ANIMACION(CORRER);
    ID_ANIMACION(CORRER_GIRO_IZQ);
    ID_ANIMACION(CORRER_GIRO_DRH);
    // Read before c.estado is overwritten, as it decides the starting time at the end.
    const bool desdeGiro = c.estado == HUMANO_GIRO;
    c.avanceActual = tipo;
    c.estado = HUMANO_AVANCE;
    c.indefinido = 0;
    if (tipo == 26 || tipo == 27) {
        // The running cycle keeps its phase under the turn.
        const int32_t giro = tipo == 26 ? CORRER_GIRO_IZQ : CORRER_GIRO_DRH;
        // The phase is kept if the run or this same turn is already playing; coming from anything
        // else, or past the end of CORRER, the cycle starts at 0.
        float inicio = estadoActual == giro || estadoActual == CORRER ? GetTiempo() : 0.0f;
        if (inicio >= float(GetNumFrames(CORRER))) inicio = 0.0f;
        PlayMezcla(CORRER, giro, 1.0f, inicio, true);
    } else {
        Juega(GetAnimacionAvance(tipo), t, -1.0f);
    }
    // The sense of the last turn picks the starting time. Unsigned subtraction handles the wrap:
    // from 0xF0000000 to 0x10000000 the difference is 0x20000000, so it starts at 12.
    if (desdeGiro) SetTiempo(angulo - anguloAnterior < kMitad ? 12.0f : 0.0f);
}

void AnimadorHumano::CambiaAQuieto(int32_t tipo) {
    // Asking again for the current kind must not restart it. Coming from a wound, a fixed 5-tick
    // transition replaces the table.
    if (c.estado == HUMANO_QUIETO && tipo == c.peticionQuieto) return;
    const Transicion t = c.estado == HUMANO_HERIDO ? Suministrada(5, false) : BuscaTransicion(HUMANO_QUIETO, tipo);
    LanzaQuieto(tipo, t);
}

void AnimadorHumano::LanzaQuieto(int32_t tipo, const Transicion& t) {
    c.quietoActual = tipo;
    c.estado = HUMANO_QUIETO;
    c.indefinido = 0;
    // Kind 33 takes its animation from animacionParametro. If that is -1 the state is still
    // entered, but what was playing is left alone.
    const int32_t animacion = tipo == 33 ? c.animacionParametro : GetAnimacionQuieto(tipo);
    if (animacion == -1) return;
    // Kind 15 holds the bar at its last frame.
    Juega(animacion, t, tipo == 15 ? float(GetNumFrames(animacion)) - 1.0f : -1.0f);
}

// The tick.

void AnimadorHumano::Update() {
    // Nothing advances while the state is open or empezada is set. Because the open test is
    // repeated at the end, a state that finishes this tick hands over in the same tick.
    if (!c.indefinido && !empezada) {
        switch (c.estado) {
            case HUMANO_HERIDO:
                // Passing -1 starts no animation in this state: it only recomputes the class for a
                // body that has begun to move, or ends the wound if the class is now 5.
                if (c.claseHerido == 1 && c.peticionAvance != 0) EntraHerido(-1);
                UpdateHerido();
                if (IsSecuenciaAlFinal()) {
                    c.peticionHerido = -1;
                    if (c.estado == HUMANO_HERIDO) c.indefinido = 1;
                }
                break;
            case HUMANO_LIBRE:
                if (animacionActual && (animacionActual->flags & ANIM_AVANCE_MANUAL))
                    AplicaFraccion();
                else
                    AvanzaAnimacion(c.velocidadLibre);
                PasoMezcla();
                // An animation with this flag withdraws its own request at its end. Without it,
                // the free state lasts until it is replaced or removed.
                if (animacionActual && (animacionActual->flags & ANIM_PONERYOLVIDAR) && IsSecuenciaAlFinal()) {
                    c.peticionLibre = -1;
                    c.inicioLibre = -1.0f;
                    if (c.estado == HUMANO_LIBRE) c.indefinido = 1;
                }
                break;
            case HUMANO_GIRO: UpdateGiro(); break;
            case HUMANO_AVANCE:
                // Advancing and still bodies move their animation only when pintado is set; the
                // other states run regardless, since their end opens the way for waiting requests.
                if (pintado) UpdateAvance();
                break;
            case HUMANO_QUIETO:
                if (!pintado) break;
                if (animacionActual && (animacionActual->flags & ANIM_AVANCE_MANUAL))
                    AplicaFraccion();
                else
                    AvanzaAnimacion(1.0f);
                PasoMezcla();
                break;
            default: break;
        }
    }
    if (c.indefinido) SiguientePeticion();
}

// Priority runs free, turn, advance, still. The still request needs no test, because kind 0 is
// valid there. Wounds are absent because they are entered only through EntraHerido.
void AnimadorHumano::SiguientePeticion() {
    if (c.peticionLibre != -1)
        CambiaALibre(c.peticionLibre, c.inicioLibre);
    else if (c.peticionGiro != 0)
        CambiaAGiro(c.peticionGiro, c.anguloGiro);
    else if (c.peticionAvance != 0)
        CambiaAAvance(c.peticionAvance);
    else
        CambiaAQuieto(c.peticionQuieto);
}

float AnimadorHumano::GradosGirados() const {
    // The wrapped difference is folded to the shorter way: from 0xF0000000 to 0x10000000 gives 45
    // degrees, not 315.
    uint32_t d = anguloAnterior - angulo;
    if (d == kMitad) d = 0x7FFFFFFFu;
    return Grados(Magnitud(d));
}

float AnimadorHumano::DistanciaHorizontal() const {
    const float dx = pos[0] - posAnterior[0], dy = pos[1] - posAnterior[1];
    return std::sqrt(dx * dx + dy * dy);
}

float AnimadorHumano::Distancia3d() const {
    const float dx = pos[0] - posAnterior[0], dy = pos[1] - posAnterior[1], dz = pos[2] - posAnterior[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A given stride of -1 means none, so the table's stays. Either one is scaled by the body's build:
// 120 with a factor of 1.1 becomes 132.
float AnimadorHumano::Paso(float paso, bool reemplazable) const {
    if (reemplazable) {
        const float dado = GetPasoAvance();
        if (dado != -1.0f) paso = dado;
    }
    return paso * (instancia ? instancia->factorCorpulencia : 1.0f);
}

void AnimadorHumano::UpdateGiro() {
    CompensaAnguloVisual(c.anguloReferencia, c.anguloGiro);
    // The whole animation is spread over the whole turn: with 30 frames and a 90 degree turn, 3
    // degrees in this tick advance 1 frame.
    float avance = 0.0f;
    // A turn of angle 0 covers nothing.
    if (GiroAvanza(c.peticionGiro) && c.anguloGiro != 0)
        avance = std::fabs(numFrames / Grados(c.anguloGiro)) * GradosGirados();
    AvanzaAnimacion(avance);
    PasoMezcla();
}

void AnimadorHumano::UpdateAvance() {
    // One stride covers the full animation: 30 units of a 120 stride with 24 frames advance 6
    // frames, which keeps the feet in step with the ground.
    const PasoAvance p = GetPasoAvanceTipo(c.avanceActual);
    float distancia = 0.0f;
    switch (p.distancia) {
        case DISTANCIA_HORIZONTAL: distancia = DistanciaHorizontal(); break;
        // Turning counts as distance, so a body turning on the spot keeps stepping: 90 degrees add
        // 12.5 units here, and 27.5 in the 3D case below.
        case DISTANCIA_HORIZONTAL_GIRO: distancia = DistanciaHorizontal() + GradosGirados() * 0.1388889f; break;
        case DISTANCIA_3D: distancia = Distancia3d(); break;
        case DISTANCIA_3D_GIRO: distancia = Distancia3d() + GradosGirados() * 0.30555555f; break;
        case DISTANCIA_ALTURA: distancia = std::fabs(pos[2] - posAnterior[2]); break;
        default: break;
    }
    const float paso = p.distancia == DISTANCIA_NINGUNA ? 0.0f : Paso(p.paso, p.reemplazable);
    // A stride of 0 covers nothing.
    AvanzaAnimacion(paso != 0.0f ? distancia / paso * numFrames : 0.0f);
    PasoMezcla();
}

// Classes 0 and 1 advance one frame per tick, 2 and 3 by distance as in UpdateAvance, and other
// classes not at all.
void AnimadorHumano::UpdateHerido() {
    float avance = 0.0f;
    switch (c.claseHerido) {
        case 0: avance = 1.0f; break;
        case 1:
            // A standing wound ends at once when the still request goes back to 0.
            if (c.peticionQuieto == 0) {
                c.peticionHerido = -1;
                if (c.estado == HUMANO_HERIDO) c.indefinido = 1;
                return;
            }
            avance = 1.0f;
            break;
        case 2:
        case 3: {
            const bool andando = c.claseHerido == 2;
            const float dado = GetPasoAvance();
            // Unless a stride was given, the wounded walk uses 52 and the wounded run 120. Unlike
            // Paso, neither is scaled by the body's build.
            const float paso = dado != -1.0f ? dado : (andando ? 52.0f : 120.0f);
            const float distancia = andando ? DistanciaHorizontal() + GradosGirados() * 0.1388889f
                                            : Distancia3d() + GradosGirados() * 0.2222222f;
            if (paso != 0.0f) avance = distancia / paso * numFrames;
            // A wounded body that stands still keeps limping.
            if (avance < 0.5f) avance = 1.0f;
            break;
        }
        default: return;
    }
    AvanzaAnimacion(avance);
    PasoMezcla();
}

int32_t AnimadorHumano::GetClaseMovimiento() {
    switch (c.estado) {
        case HUMANO_HERIDO:
        case HUMANO_LIBRE:
            // While wounded or free, the pending requests tell how the body is moving: an advance
            // first, then 1 for a still request and 0 for none.
            if (c.peticionAvance != 0) return GetClaseAvance(c.peticionAvance);
            return c.peticionQuieto != 0 ? 1 : 0;
        case HUMANO_GIRO:
        case HUMANO_QUIETO: return 1;
        case HUMANO_AVANCE: return GetClaseAvance(c.peticionAvance);
        default: return 0;
    }
}

// Classes 2 and 3 need the wounded walk or run in this animator's set; on false, EntraHerido falls
// back to class 1.
bool AnimadorHumano::PuedeMostrarHerido(int32_t clase) {
    ID_ANIMACION(ANDAR_HERIDO);
    ID_ANIMACION(CORRER_HERIDO);
    switch (clase) {
        case 0:
        case 1:
        case 5: return true;
        case 2: return HasAnimacion(ANDAR_HERIDO);
        case 3: return HasAnimacion(CORRER_HERIDO);
        default: return false;
    }
}

// One code path both reads and writes, so the order and width of these calls are the stored
// layout: changing them breaks existing recordings.
int AnimadorHumano::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Reading starts from default fields, so a base that fails or loads nothing leaves no old
    // state behind.
    if (!grabar) c = CamposHumano{};
    const int r = Animador::Serializa(grabar, s);
    if (r || !cargado) return r;
    CamposHumano& k = c;
    uint8_t relleno[3] = {};
    s->SerializaInt32(grabar, k.estado);
    s->SerializaFloat(grabar, k.velocidadLibre);
    s->SerializaUint8(grabar, k.indefinido);
    // Three filler bytes round the single flag up to four.
    s->Serializa(grabar, relleno, 3);
    for (int32_t* v : {&k.claseHerido, &k.peticionHerido, &k.peticionLibre}) s->SerializaInt32(grabar, *v);
    s->SerializaFloat(grabar, k.inicioLibre);
    s->SerializaInt32(grabar, k.peticionGiro);
    s->SerializaUint32(grabar, k.anguloGiro);
    s->SerializaInt32(grabar, k.peticionAvance);
    s->SerializaInt32(grabar, k.peticionQuieto);
    s->SerializaUint32(grabar, k.anguloReferencia);
    for (int32_t* v :
         {&k.animacionParametro, &k.claseAlHerir, &k.libreActual, &k.giroActual, &k.avanceActual, &k.quietoActual})
        s->SerializaInt32(grabar, *v);
    if (!s->HayError()) return 0;
    // After a stream error the fields may be half read, so the animator is released and reset
    // instead of being kept in a mixed state.
    Libera();
    c = CamposHumano{};
    return 1;
}
