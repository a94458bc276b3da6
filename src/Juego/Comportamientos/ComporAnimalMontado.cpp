// The ridden animals: reading, the rider's keys and walk orders, the animal's animations and
// submersion, boarding and alighting, hits and death, and the saved form.
#include "Juego/Comportamientos/ComporAnimalMontado.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporAsiento.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Turns messages into motor commands and animation requests, and uses periodic updates to notice
// when the ridden animal has come to rest. Init builds the hit receiver, the mount part and the
// passenger part, SetBicho ties them to the owner, and cargado then opens Mensaje and Update until
// death or release. Mensaje starts movement. Update later sees the motor stop, waits for the speed
// to fall and requests the standing animation. The caballo flag splits the two kinds: the elephant
// also sinks and rises with the water under it, which changes its look point and collision height.
// Serializa rebuilds the parts in the order in which it wrote them.
constexpr char kTagAnimal[4] = {'E', 'L', 'E', 'F'};
// The lists a dead animal leaves.
constexpr int32_t kListasMuerteAnimal = 5;

// Works both ways: a save writes the copy and the comparison holds, while a load overwrites the
// copy with the stream's bytes and so checks them. Serializa calls it at the start and end of its
// data, so a block read out of step fails at the closing tag.
bool TagAnimal(int grabar, StreamGrabacion* s) {
    char t[4];
    std::memcpy(t, kTagAnimal, 4);
    s->Serializa(grabar, t, 4);
    return !s->HayError() && std::memcmp(t, kTagAnimal, 4) == 0;
}

} // namespace

// The owner must drop its pointer to datos first, because datos is a member and dies with this
// object.
ComporAnimalMontado::~ComporAnimalMontado() {
    SueltaTipo();
    ComporAnimalMontado::Libera();
    DestroyBase();
}

// Release runs before each reset, while the part still exists. Null parts are skipped and the
// pointers end up null, so repeated calls do no harm.
void ComporAnimalMontado::LiberaPartes() {
    receptor.reset();
    if (montura) montura->Release();
    montura.reset();
    if (pasajeros) pasajeros->Release();
    pasajeros.reset();
}

void ComporAnimalMontado::Libera() {
    // This release depends on activo, but Init calls Limpia straight afterwards, and that frees
    // the parts whatever the flag says.
    if (activo) LiberaPartes();
    cargado = 0;
    Compor::Libera();
}

// Puts the fields back to their starting values, before Init reads parameters and as the reset
// that Serializa hands to AbreBloque.
void ComporAnimalMontado::Limpia() {
    LiberaPartes();
    velAtras = velNormal = 0;
    giro = 0;
    conducido = movido = paradaPendiente = cargado = 0;
    tipoReceptor = 0;
    std::memset(ultimaPos, 0, sizeof ultimaPos);
    ultimoAngulo = 0;
    // The sub-kind follows caballo, and a load refuses a block whose sub-kind differs.
    datos.SetTipo(caballo ? 1 : 0);
    datos.SetFlagB(0);
    reposo = flagReposo = pasajerosCambiados = reasientoCarga = sumergido = 0;
    cuentaReposo = 0;
    alturaGuardada = 70.0f;
}

// Returns 0 on success and 1 on failure. The first missing or bad section leaves its name in
// error, which skips the later stages, gets printed and releases what was built. Since cargado is
// set last, a half-read animal ignores messages and updates.
int ComporAnimalMontado::Init(NodoMsb* p) {
    Libera();
    Limpia();
    if (Compor::Init(p) != 0) {
        Libera();
        return 1;
    }
    const char* error = nullptr;
    const NodoMsb* vel = p ? p->FindTag("VEL") : nullptr;
    if (!vel) {
        error = "VEL";
    } else {
        velAtras = vel->GetFloatTag("MARCHA_ATRAS", 0.0f);
        velNormal = vel->GetFloatTag("NORMAL", 0.0f);
        giro = GradosAAnguloMotor(double(vel->GetFloatTag("GIRO", 0.0f)));
        if (Asientos::LeeReceptor(p, receptor, tipoReceptor) != 0 || !receptor) error = "TIPO_RECEPCION_IMPACTO";
    }
    if (!error) {
        montura = std::make_unique<TipoMontura>();
        if (montura->Init(p->FindTag("GESTOR_ANIMACIONES")) != 0) error = "GESTOR_ANIMACIONES";
    }
    if (!error) {
        pasajeros = std::make_unique<PasajerosVehiculo>();
        if (pasajeros->Init(p->FindTag("GESTOR_PASAJEROS")) != 0) error = "GESTOR_PASAJEROS";
    }
    if (error) {
        std::fprintf(stderr, "%s: missing or bad %s\n", caballo ? "ComporCaballo" : "ComporElefante", error);
        Libera();
        return 1;
    }
    cargado = 1;
    return 0;
}

// Parts that do not exist yet are skipped; a null owner or a part that refuses it gives 1.
int ComporAnimalMontado::SetBicho(Bicho* dueno) {
    if (!dueno || Compor::SetBicho(dueno) != 0) return 1;
    dueno->tipo = TPB_ANIMAL;
    dueno->datosTipo = &datos;
    datos.SetPropietario(dueno);
    dueno->flagsB |= caballo ? kFlagCaballo : kFlagElefante;
    if (receptor && receptor->SetValor(dueno) != 0) return 1;
    if (pasajeros && pasajeros->SetVehiculo(dueno) != 0) return 1;
    if (montura && montura->SetBicho(dueno) != 0) return 1;
    // Taken now so that a save made before the first submersion carries the volume's own height
    // and not the default of 70.
    if (!caballo && dueno->volumen) alturaGuardada = dueno->volumen->GetAltura();
    return 0;
}

void ComporAnimalMontado::SueltaTipo() {
    // The pointer is compared so that an owner already carrying other type data keeps it.
    if (bicho && bicho->datosTipo == &datos) {
        bicho->tipo = TPB_NULO;
        bicho->datosTipo = nullptr;
    }
}

void ComporAnimalMontado::QuitaBicho() {
    // Needs bicho, so it comes before the base detaches the owner.
    SueltaTipo();
    Compor::QuitaBicho();
    if (receptor) receptor->ClearValor();
    if (montura) montura->ClearBicho();
    if (pasajeros) pasajeros->ClearVehiculo();
}

void ComporAnimalMontado::PostInit() {
    if (!caballo && bicho) bicho->ApplyOpcionModelo();
}

bool ComporAnimalMontado::EnAgua() const { return bicho && bicho->poligono && bicho->poligono->IsAguaProfunda(); }

void ComporAnimalMontado::Sumerge() {
    // The sumergido test matters: a second pass would store the lowered height of 40 as the one to
    // restore.
    if (caballo || sumergido || !bicho) return;
    sumergido = 1;
    const float mirada[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] - kMiradaSumergido};
    bicho->SetPuntoMirada(mirada);
    if (bicho->volumen) {
        alturaGuardada = bicho->volumen->GetAltura();
        bicho->volumen->altura = kAlturaSumergido;
    }
}

// Undoes Sumerge, and does nothing unless the elephant is submerged, so callers can ask for it on
// every land movement.
void ComporAnimalMontado::Emerge() {
    if (!sumergido || !bicho) return;
    sumergido = 0;
    bicho->ClearPuntoMirada();
    if (bicho->volumen) bicho->volumen->altura = alturaGuardada;
}

// Level 1, used for turning on the spot, is cleared before level 2 takes the movement. A horse
// uses the land number whatever it stands on. The posture changes even when there is no animator.
void ComporAnimalMontado::PideAvance(int32_t tierra, int32_t agua) {
    const bool enAgua = !caballo && EnAgua();
    if (Animador* a = bicho->animador) {
        a->SetAnimNivel1(0, 0);
        a->SetAnimNivel2(enAgua ? agua : tierra);
    }
    if (enAgua)
        Sumerge();
    else
        Emerge();
}

// Packs the key bytes into bits: 1 forward, 2 back, 4 and 8 the two turns. For an elephant with
// t[2] and t[0] pressed, f is 1 + 4 = 5, so marcha is 1 and vuelta 4, and PideAvance gets 2 for
// land or 9 for water.
void ComporAnimalMontado::Teclas(const uint8_t* t) {
    if (!t || !bicho) return;
    int32_t f = (t[2] ? 1 : 0) | (t[3] ? 2 : 0);
    // The elephant turns only while it walks; the horse also in place.
    if (caballo || f) f |= (t[0] ? 4 : 0) | (t[1] ? 8 : 0);
    // Keys are dropped while pasajeros holds anyone; IrA sets no destination in that case either.
    if (!f || (pasajeros && !pasajeros->IsVacio())) return;
    // Opposite turns cancel out on the elephant. A horse going back loses its turns instead: back
    // plus the first turn is 6 and becomes 2.
    if (!caballo && (f & 0xC) == 0xC) f &= ~0xC;
    if (caballo && (f & 2)) f &= ~0xC;
    const int32_t marcha = f & 3, vuelta = f & 0xC;
    // Forward and back together, with no single turn, leave a pending stop and the animation
    // alone, though the motor still receives the flags.
    if (marcha == 1 || marcha == 2 || vuelta == 4 || vuelta == 8) {
        paradaPendiente = 0;
        if (caballo) movido = 1;
        bicho->ResetOpcionModelo();
        // An elephant whose animation is placed by hand takes no new request.
        const bool bloqueada = !caballo && bicho->animador && bicho->animador->IsAnimacionBloqueada();
        if (!bloqueada && marcha == 1) {
            if (caballo)
                PideAvance(vuelta == 4 ? 5 : vuelta == 8 ? 6 : 4, 0);
            else
                PideAvance(vuelta == 4 ? 2 : vuelta == 8 ? 3 : 1, vuelta == 4 ? 9 : vuelta == 8 ? 10 : 8);
        } else if (!bloqueada && marcha == 2) {
            // Walking back has one animation for land and one for water, whichever way the animal
            // turns.
            PideAvance(7, 11);
        } else if (!bloqueada && marcha == 0 && bicho->animador) {
            // With no walk key this is a horse turning in place, as the elephant's turn bits are
            // read only along with a walk key.
            const bool agua = !caballo && EnAgua();
            bicho->animador->SetAnimNivel1(vuelta == 4 ? (agua ? 3 : 1) : (agua ? 4 : 2), kAnguloGiro);
        }
    }
    // Sent even when the animation is blocked, so the animal still moves.
    if (bicho->motor) bicho->motor->SetFlagsMovimiento(f);
}

// Gives the motor a destination, then picks the animation from the sign of its maximum speed:
// negative walks backwards, positive forwards, and zero changes nothing.
void ComporAnimalMontado::IrA(const float* punto) {
    Motor* m = bicho->motor;
    if (!m || !punto) return;
    if (!pasajeros || pasajeros->IsVacio()) m->SetDestinoVehiculoB(punto, 2.0f);
    const float v = m->GetVelocidadMax();
    if (v == 0) return;
    paradaPendiente = 0;
    bicho->ResetOpcionModelo();
    if (bicho->animador && bicho->animador->IsAnimacionBloqueada()) return;
    if (v < 0) {
        PideAvance(7, 11);
        return;
    }
    uint32_t g = 0;
    m->GetAnguloA(&g);
    // The angle is read as signed, so values past half a turn count as negative. For example,
    // 0xF0000000 becomes -268435456, signo is -1 and PideAvance gets 3 or 10.
    const int32_t signo = int32_t(g) > 0 ? 1 : int32_t(g) < 0 ? -1 : 0;
    PideAvance(signo > 0 ? 2 : signo < 0 ? 3 : 1, signo > 0 ? 9 : signo < 0 ? 10 : 8);
}

void ComporAnimalMontado::Impacto(const AvisoImpacto* aviso) {
    if (Asientos::Protegido(bicho) || !receptor || !aviso) return;
    receptor->RecibeImpacto(aviso);
    if (!receptor->IsDestruido() || !cargado) return;
    // From here Mensaje and Update return at once, so the steps below run once per death.
    cargado = 0;
    if (bicho->habitaculo) bicho->habitaculo->SetAbandonado();
    if (bicho->contadores) bicho->contadores->ClearFlag();
    bicho->flagsEstado |= 0x1;
    if (bicho->motor) bicho->motor->Desactivar();
    movido = 0;
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, kListasMuerteAnimal, 1);
    bicho->SetBando(BANDO_NEUTRAL);
}

// The meaning of parametro depends on the event: a hit notice, a point, the key bytes, or a
// boarding or alighting notice. The caller must pass the matching type because the casts check
// nothing.
void ComporAnimalMontado::Mensaje(int32_t evento, intptr_t parametro) {
    if (!cargado || !bicho) return;
    Motor* m = bicho->motor;
    switch (evento) {
        case EV_IMPACTO: Impacto(reinterpret_cast<const AvisoImpacto*>(parametro)); break;
        case EV_IR_A:
            if (!caballo) IrA(reinterpret_cast<const float*>(parametro));
            break;
        case EV_PARAR: {
            if (caballo || !m) break;
            m->Stop();
            const Habitaculo* h = bicho->habitaculo;
            OcupanteHabitaculo* c = h ? h->GetConductor() : nullptr;
            // The driver's animation is changed only when the seat is marked as drawn.
            if (c && c->bicho && c->plaza && c->plaza->pintada) c->bicho->SetAnimacion(h->animDelante, -1.0f, 1.0f);
            break;
        }
        case EV_RIENDAS:
            conducido = 1;
            // Taking the reins loads the speeds read by Init into the motor, with velNormal
            // filling three of the places.
            if (m) m->SetVelocidadVehiculo(giro, velNormal, velNormal, velNormal, velAtras);
            break;
        case EV_TECLAS: Teclas(reinterpret_cast<const uint8_t*>(parametro)); break;
        case EV_SUELTA_RIENDAS:
            conducido = 0;
            if (m) m->TestAndClearFlag10();
            break;
        case EV_SUBE:
        case EV_SUBE2:
        case EV_SUBE3:
        case EV_BAJA:
            if (!caballo && !(reasientoCarga && evento == EV_SUBE2)) {
                // Lets Update apply the model option again once the elephant is empty.
                pasajerosCambiados = 1;
                bicho->ResetOpcionModelo();
            }
            if (!pasajeros) break;
            if (evento == EV_BAJA)
                pasajeros->BajaPasajero(reinterpret_cast<const AvisoBajada*>(parametro));
            else
                pasajeros->SubePasajero(reinterpret_cast<const AvisoSubida*>(parametro), false);
            break;
        default: break;
    }
}

// Stopping takes at least two calls. The test near the end sees the motor at rest after movement
// and sets paradaPendiente; a later call finds the speed low enough and asks for the standing
// animation.
void ComporAnimalMontado::Update() {
    if (!cargado || !bicho) return;
    reasientoCarga = 0;
    Motor* m = bicho->motor;
    Animador* a = bicho->animador;
    const bool vacio = !pasajeros || pasajeros->IsVacio();
    if (sumergido) {
        // The look point is relative to the position, so it must follow a submerged elephant as it
        // moves.
        const float mirada[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2] - kMiradaSumergido};
        bicho->SetPuntoMirada(mirada);
    }
    if (paradaPendiente && m && std::fabs(m->GetVelocidad()) <= (caballo ? 0.1f : 0.5f)) {
        paradaPendiente = 0;
        if (a) a->SetAnimNivel2(0), a->SetAnimNivel1(0, 0);
        const bool agua = !caballo && EnAgua();
        if (a) a->SetAnimNivel3(agua ? 2 : 1);
        agua ? Sumerge() : Emerge();
        if (caballo || vacio) bicho->ApplyOpcionModelo();
    }
    // Without reins nobody requests animations by key, so they follow the real velocity.
    if (!caballo && !conducido && m) {
        if (a) a->SetAnimNivel1(0, 0);
        const float* v = m->GetVectorVelocidad();
        // The squared length is compared, so the limit of 0.0001 is a speed of 0.01.
        if (v && v[0] * v[0] + v[1] * v[1] > 0.0001f) {
            // The angle's full turn is 2^32, so half a turn, 2^31, maps to pi. The value
            // 0x40000000 gives pi / 2.
            const double r = double(int32_t(bicho->angulo)) * (3.14159265358979323846 / 2147483648.0);
            // The sign of the velocity along the heading tells forward from backward: heading 0
            // with velocity (-1, 0) gives -1 and the backward animations.
            const bool adelante = v[0] * std::cos(r) + v[1] * std::sin(r) >= 0;
            PideAvance(adelante ? 1 : 7, adelante ? 8 : 11);
            bicho->ResetOpcionModelo();
        } else {
            const bool agua = EnAgua();
            if (a) a->SetAnimNivel2(0), a->SetAnimNivel3(agua ? 2 : 1);
            agua ? Sumerge() : Emerge();
        }
    }
    if (!caballo && vacio && pasajerosCambiados) {
        pasajerosCambiados = 0;
        bicho->ApplyOpcionModelo();
    }
    if (m) {
        if (m->IsMovil()) {
            // The elephant is marked as moved by its motor; the horse was marked in Teclas.
            if (!caballo) movido = 1;
        } else if (movido && !paradaPendiente) {
            movido = 0;
            paradaPendiente = 1;
        }
    }
    if (pasajeros) pasajeros->Update();
    if (montura) montura->Update();
    std::memcpy(ultimaPos, bicho->pos, sizeof ultimaPos);
    ultimoAngulo = bicho->angulo;
    bicho->SetPartesVisibles(false);
    if (!caballo) datos.SetFlagB(m && std::fabs(m->GetVelocidad()) > 0.5f ? 1 : 0);
    reposo = flagReposo = 0;
}

// Saving and loading share this sequence, so a field's place here is its place in the save. Once
// ok turns false the later stages are skipped.
int ComporAnimalMontado::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(), ClearBicho(); })) return resultado;
    bool ok = TagAnimal(grabar, s);
    if (ok) {
        s->SerializaFloat(grabar, velAtras);
        s->SerializaFloat(grabar, velNormal);
        s->SerializaUint32(grabar, giro);
        for (uint8_t* b : {&conducido, &movido, &paradaPendiente}) s->SerializaUint8(grabar, *b);
        s->SerializaInt32(grabar, tipoReceptor);
        ok = !s->HayError() && conducido <= 1 && movido <= 1 && paradaPendiente <= 1 &&
             (tipoReceptor == ReceptorImpactos::MODELO_ENERGIA || tipoReceptor == ReceptorImpactos::MODELO_EXACTO);
        if (!ok && !s->HayError()) s->MarcaError("ridden animal block out of range");
    }
    if (ok) {
        uint32_t hay = montura ? 1 : 0;
        s->SerializaUint32(grabar, hay);
        ok = !s->HayError() && hay <= 1;
        // A load makes a fresh mount or drops it according to the saved flag, before the mount
        // reads its own data.
        if (ok && !grabar) montura = hay ? std::make_unique<TipoMontura>() : nullptr;
        if (ok && hay) ok = montura->Serializa(grabar, s) == 0;
    }
    if (ok) {
        for (float& f : ultimaPos) s->SerializaFloat(grabar, f);
        s->SerializaUint32(grabar, ultimoAngulo);
        ok = !s->HayError() && Asientos::SerializaPasajeros(grabar, pasajeros, s) == 0;
    }
    if (ok) {
        // Copies are needed because datos gives these values through getters and setters; both are
        // written back below.
        int32_t subtipo = datos.GetTipo();
        uint8_t moviendose = datos.GetFlagB();
        s->SerializaUint8(grabar, cargado);
        s->SerializaInt32(grabar, subtipo);
        s->SerializaUint8(grabar, moviendose);
        s->SerializaUint8(grabar, reposo);
        s->SerializaInt32(grabar, cuentaReposo);
        s->SerializaUint8(grabar, flagReposo);
        if (!caballo) {
            s->SerializaUint8(grabar, pasajerosCambiados);
            s->SerializaFloat(grabar, alturaGuardada);
            s->SerializaUint8(grabar, sumergido);
        }
        // A horse's block is refused by an elephant, and the other way round.
        ok = !s->HayError() && cargado <= 1 && subtipo == (caballo ? 1 : 0) && moviendose <= 1 && sumergido <= 1;
        if (!grabar) reasientoCarga = 1;
        datos.SetTipo(subtipo);
        datos.SetFlagB(moviendose);
    }
    if (ok && !grabar) {
        // The receiver is made from the saved model, already checked above, and must exist before
        // it reads its own state.
        receptor = CreaReceptorImpactos(tipoReceptor);
        ok = receptor != nullptr;
        if (bicho) {
            bicho->tipo = TPB_ANIMAL;
            bicho->datosTipo = &datos;
            datos.SetPropietario(bicho);
        }
    }
    ok = ok && receptor->Serializa(grabar, s) == 0 && TagAnimal(grabar, s);
    if (!ok) {
        // After a failed load the owner must not keep type data from a half-read block. The parts
        // are freed after a failed save too.
        if (!grabar) SueltaTipo();
        LiberaPartes();
        cargado = 0;
        Compor::Libera();
        return 1;
    }
    return 0;
}
