// The whistle, the dog's return to a character and carrying the dog.
#include "Juego/AccionesUsuario/AUSilbato.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Sonido/GestorDatosSonido.h"
#include "utils/StreamGrabacion.h"

namespace {

// A whistler's animation sends event 130, with the whistler as its parameter, to the dog found by
// name; AUVolverDueno takes that code, or its own order, and runs its character to the one named.
// AULlevarTarvok walks to the dog, adds it to the carrier's towed list and puts it down later. The
// whistle and the carrying keep the dog in the inherited target reference, which must be set
// before anything asks GetVictima. Each action ends through its Terminar, which stops what it
// started and returns the state to REPOSO.
constexpr int32_t kSonidoSilbato = ClaveSonido("SILB");
constexpr uint32_t kObjetosSilbato = 0x8000000;
constexpr uint32_t kObjetos2Perro = 0x10000000;
constexpr uint32_t kMascaraPerro = 0x200000;
constexpr int32_t kAproxPerro = 2;
// The search kind for the dog's place beside the carrier.
constexpr int32_t kBusquedaPerro = 4;

} // namespace

// ---- AUSilbato

void AUSilbato::Limpia() {
    AccionCuerpoACuerpo::Limpia();
    estado = REPOSO;
    silbado = 0;
}

int AUSilbato::Init(NodoMsb* definicion) {
    const int r = AccionCuerpoACuerpo::Init(definicion);
    // The sound is preloaded only when the base accepted the definition, and the base's result is
    // passed on unchanged.
    if (r == 0) PrecargaSonido(kSonidoSilbato);
    return r;
}

int32_t AUSilbato::GetAnim() const {
    ID_ANIMACION(USAR_SILBATO);
    ID_ANIMACION(USAR_SILBATO_EN_TIERRA);
    return bicho && bicho->tipoMotor == kEstadoAgachado ? USAR_SILBATO_EN_TIERRA : USAR_SILBATO;
}

bool AUSilbato::OnEvento(const Orden& o) {
    if (o.tipo != V_USA_SILBATO) return false;
    Bicho* perro = nullptr;
    // The dog is looked up only when the character carries a whistle, so a missing whistle and a
    // missing dog both leave perro null and share the refusal below.
    if (bicho && compor && bicho->FindContenidoTipo(kTipoSilbato)) {
        compor->SetAccionEnCurso(1);
        perro = g_Mundo ? g_Mundo->FindBicho(kNombrePerro) : nullptr;
    }
    // Set before the check, so a refused order also replaces the dog of an earlier one.
    SetVictima(perro);
    if (!perro) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return true;
    }
    MarcaOrdenAceptada(bicho, 2);
    const int32_t anim = GetAnim();
    compor->StartAnim(anim);
    const ReproductorAnim* r = compor->GetReproductorAnim();
    // A negative frame means the animation has no event point to wait for, so the whistle sounds
    // at once and silbado keeps Update from repeating it.
    if (!r || r->GetFrameEvento(anim, nullptr) < 0) {
        Silba();
        silbado = 1;
    }
    estado = SILBANDO;
    return true;
}

// Plays the sound where the whistler stands, then hands the dog the whistler's pointer, which
// AUVolverDueno::OnMensaje casts back. Without a dog the sound is still played. Callers set
// silbado themselves to keep it to one call per whistle.
void AUSilbato::Silba() {
    Bicho* perro = GetVictima();
    if (!bicho) return;
    PlaySonidoEnPos(kSonidoSilbato, Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]}, bicho->escenario,
                    bicho->GetNombreToken(), kVolumen);
    if (perro) perro->NotifyEvento(kEventoSilbido, reinterpret_cast<intptr_t>(bicho));
}

int AUSilbato::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    const int32_t anim = GetAnim();
    if (AnimandoUnidad()) {
        const ReproductorAnim* r = compor->GetReproductorAnim();
        // The event may hold for more than one tick; silbado lets only the first one through.
        if (!silbado && r && r->IsEnEvento(anim, nullptr)) {
            Silba();
            silbado = 1;
        }
        return 0;
    }
    // The animation can end without the event having been seen. Whistling here and setting silbado
    // before Terminar keeps the call from being lost or made twice.
    if (!silbado) {
        Silba();
        silbado = 1;
    }
    Terminar(TERMINA_PROPIA);
    return 0;
}

void AUSilbato::Terminar(int32_t razon) {
    // A whistle cut short still calls the dog.
    if (!silbado && estado == SILBANDO) {
        // Any logical state other than EL_NORMAL takes the ground animation; a character without a
        // logical state counts as standing.
        const bool tierra = bicho && bicho->estadoLogico && bicho->estadoLogico->actual != EL_NORMAL;
        ID_ANIMACION(USAR_SILBATO);
        ID_ANIMACION(USAR_SILBATO_EN_TIERRA);
        if (bicho) bicho->SetAnimacionBase(tierra ? USAR_SILBATO_EN_TIERRA : USAR_SILBATO);
        Silba();
        silbado = 1;
    }
    if (compor) {
        if (razon != TERMINA_MUERTE) compor->StopAnim();
        // The byte is cleared as every other action does when it ends.
        compor->SetAccionEnCurso(0);
    }
    // Cleared last, because Silba above still needs the target and the state test needs estado.
    Limpia();
}

void AUSilbato::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (bicho && bicho->FindContenidoTipo(kTipoSilbato)) e.p.flagsObjetos |= kObjetosSilbato;
}

// The lambda returns true for a failed record. An idle action may lack a dog, but estado 1 without
// one fails, since the whistle would have nobody to call.
int AUSilbato::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        const int fallo = SerializaVictima(grabar, s);
        s->SerializaUint8(grabar, silbado);
        return fallo || estado < REPOSO || estado > SILBANDO || silbado > 1 || (estado != REPOSO && !GetVictima());
    });
}

// ---- AUVolverDueno

bool AUVolverDueno::OnEvento(const Orden& o) {
    if (o.tipo != V_VUELVE_CON_DUENO) return false;
    Vuelve(o.GetRef<Bicho>(0));
    return true;
}

// The parameter of a whistle must be a Bicho pointer or null, as it is cast without a check;
// Vuelve copes with null.
bool AUVolverDueno::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != AUSilbato::kEventoSilbido) return AccionUsuario::OnMensaje(codigo, parametro);
    Vuelve(reinterpret_cast<Bicho*>(parametro));
    return true;
}

void AUVolverDueno::Vuelve(Bicho* dueno) {
    // IrABicho returns 0 when the run has started. Any other outcome falls through to Terminar,
    // which also stops a run left from an earlier call.
    if (dueno && dueno->poligono && compor && compor->IrABicho(dueno, true, 0, kAproxPerro) == 0) {
        estado = CORRIENDO;
        return;
    }
    Terminar(TERMINA_PROPIA);
}

int AUVolverDueno::Update() {
    // Arrival and failure are treated alike: the action ends as soon as the movement is no longer
    // under way.
    if (estado == CORRIENDO && (!compor || compor->GetEstadoMovimiento() != GestorMovimiento::EN_CURSO))
        Terminar(TERMINA_PROPIA);
    LimpiaMarca();
    return 0;
}

void AUVolverDueno::Terminar(int32_t) {
    if (compor) compor->StopMovimiento();
    estado = REPOSO;
}

void AUVolverDueno::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (compor) e.duenoPerro = compor->controlador;
}

int AUVolverDueno::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        return estado < REPOSO || estado > CORRIENDO;
    });
}

// ---- AULlevarTarvok

bool AULlevarTarvok::PuedeLlevarse(const Bicho* perro) {
    return perro && !perro->remolcador && (perro->flagsExtra & kConControlador);
}

bool AULlevarTarvok::Llevado() const {
    const Bicho* perro = GetVictima();
    return perro && bicho && bicho->remolque && bicho->remolque->Has(perro);
}

bool AULlevarTarvok::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case V_COGE_A_TARVOK:
            SetVictima(o.GetRef<Bicho>(0));
            // The target is stored first and then tested, so a dog already towed or without a
            // controller ends the action before any walking.
            if (!PuedeLlevarse(GetVictima()) || !bicho || !compor) {
                Terminar(TERMINA_PROPIA);
                return true;
            }
            compor->SetAccionEnCurso(1);
            if (IrAVictima(o.valor == 1, compor->TestGestorPostura(), kAproxPerro) == 0)
                estado = ACTIVA;
            else
                Terminar(TERMINA_PROPIA);
            return true;
        case V_SUELTA_A_TARVOK:
            // The order is taken even when no dog is carried; it then does nothing.
            if (Llevado()) Suelta();
            return true;
        case kOrdenDejaDeIr: Terminar(TERMINA_PROPIA); return true;
        default: return false;
    }
}

int AULlevarTarvok::Update() {
    if (!PasoActivo(estado != REPOSO)) return 0;
    Bicho* perro = GetVictima();
    // Tested on every active tick, so a dog that someone else tows during the walk ends the
    // action. The pick-up below leaves estado at ACTIVA, and the same test ends the action once
    // the dog has a remolcador.
    if (!PuedeLlevarse(perro)) {
        Terminar(TERMINA_PROPIA);
        return 0;
    }
    const int32_t mov = EstadoMovimiento();
    if (mov == GestorMovimiento::HECHO) {
        // Add returns 0 on success. The dog is told and the model part shown only after that, so a
        // failed pick-up leaves neither behind.
        if (!bicho->remolque || bicho->remolque->Add(perro) != 0) {
            Terminar(TERMINA_PROPIA);
            return 0;
        }
        perro->NotifyEvento(kEventoCogido, reinterpret_cast<intptr_t>(bicho));
        bicho->ShowParteModelo(kParteModelo);
    } else if (mov == GestorMovimiento::FALLIDO) {
        Terminar(TERMINA_PROPIA);
    }
    return 0;
}

void AULlevarTarvok::Suelta() {
    Bicho* perro = GetVictima();
    if (!perro || !bicho || !bicho->remolque) return;
    float punto[3] = {bicho->pos[0], bicho->pos[1], bicho->pos[2]};
    PoligonoSuelo* poligono = bicho->poligono;
    if (!FindPosicionLibreCerca(bicho, perro, punto, &poligono, kBusquedaPerro, nullptr, true, bicho->angulo)) {
        // A failed search may have changed the point or the polygon, so both are set back to the
        // carrier's own.
        punto[0] = bicho->pos[0], punto[1] = bicho->pos[1], punto[2] = bicho->pos[2];
        poligono = bicho->poligono;
    }
    bicho->remolque->Drop(perro, punto, poligono, bicho->escenario);
    perro->NotifyEvento(kEventoSoltado, 0);
    // With the target gone Llevado turns false, so a second order to put the dog down does
    // nothing.
    SetVictima(nullptr);
    bicho->HideParteModelo(kParteModelo);
}

void AULlevarTarvok::Terminar(int32_t razon) {
    if (razon == TERMINA_MUERTE && Llevado()) Suelta();
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
    }
    // Only the state is reset. The target must outlive the action, since Llevado and Suelta find
    // the carried dog through it when order 335 comes later.
    estado = REPOSO;
}

void AULlevarTarvok::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    if (Llevado())
        e.p.flagsObjetos2 |= kObjetos2Perro;
    else
        e.p.mascaraObjetos |= kMascaraPerro;
}

int AULlevarTarvok::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        // The dog is stored in REPOSO too, because a carried dog is still the target after the
        // walk has ended.
        const int fallo = SerializaVictima(grabar, s);
        return fallo || estado < REPOSO || estado > ACTIVA || (estado != REPOSO && !GetVictima());
    });
}
