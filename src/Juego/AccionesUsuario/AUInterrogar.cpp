// Questioning: approach, turn, the unit's questioning state, the question and its mission event.
#include "Juego/AccionesUsuario/AUInterrogar.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

namespace {

// Walks the unit up to a character, turns it to face them and puts the unit in its questioning
// state. Orders enter through OnEvento, and Update moves the state on from the movement result it
// reads at each step. When the turn is done the action goes to rest; from then on compor holds the
// questioned character, and the later question and stop orders find it there. An answer of 1 fires
// the mission event, and message 50 with the same code marks the question answered.
constexpr int32_t kOrdenInterrogar = 274;
constexpr int32_t kOrdenDejaDeInterrogar = 275;
constexpr int32_t kOrdenPreguntar = 276;
constexpr int32_t kAproxInterrogar = 2;

Mision* MisionInterrogar() { return g_Mundo ? g_Mundo->mision : nullptr; }

} // namespace

void AUInterrogar::Limpia() {
    SetVictima(nullptr);
    estado = SIN_EMPEZAR;
    codigoPregunta = 0;
    respondida = 0;
}

int AUInterrogar::Init(NodoMsb* definicion) {
    if (AccionCuerpoACuerpo::Init(definicion) == 0 && definicion) {
        char texto[5] = {};
        definicion->GetCadenaTag("PREGUNTA", texto, sizeof texto, "");
        codigoPregunta = CodigoEvento(texto);
    }
    return cargada ? 0 : 1;
}

// Resets field by field instead of calling Limpia, which would also zero the question code that
// the registration below needs.
int AUInterrogar::SetBicho(Bicho* b, ComporUsuario* c) {
    SetVictima(nullptr);
    estado = SIN_EMPEZAR;
    respondida = 0;
    if (AccionUsuario::SetBicho(b, c)) return 1;
    if (codigoPregunta)
        if (Mision* m = MisionInterrogar()) m->AddReceptorEvento(int32_t(codigoPregunta), b);
    return 0;
}

bool AUInterrogar::Valida(uint32_t bit) const {
    const Bicho* v = GetVictima();
    return VictimaValida(v) && (v->flagsControl & bit);
}

bool AUInterrogar::OnMensaje(int32_t codigo, intptr_t parametro) {
    if (codigo != kMensajeEventoMision) return AccionUsuario::OnMensaje(codigo, parametro);
    if (codigoPregunta && uint32_t(parametro) == codigoPregunta) respondida = 1;
    return true;
}

bool AUInterrogar::OnEvento(const Orden& o) {
    switch (o.tipo) {
        case kOrdenInterrogar: Inicia(o); return true;
        case kOrdenDejaDeIr:
            // A unit outside its normal logical state ends at once. Otherwise an approach is
            // aborted and PARANDO waits for the movement to report that it is done; during the
            // turn the order is taken but changes nothing.
            if (bicho && bicho->estadoLogico && bicho->estadoLogico->actual != EL_NORMAL) {
                Terminar(TERMINA_PROPIA);
            } else if (estado == APROXIMANDO) {
                if (compor) compor->AbortaMovimiento();
                estado = PARANDO;
            }
            return true;
        case kOrdenDejaDeInterrogar:
            DejaDeInterrogar();
            MarcaObjetivo(bicho, 4);
            Terminar(TERMINA_PROPIA);
            return true;
        case kOrdenPreguntar: Pregunta(); return true;
        default: return false;
    }
}

void AUInterrogar::Rechaza() {
    MarcaOrdenRechazada(bicho, 3);
    Terminar(TERMINA_PROPIA);
}

void AUInterrogar::Inicia(const Orden& o) {
    if (!bicho || !compor) return;
    Bicho* v = o.GetRef<Bicho>(0);
    // A unit told to question itself gets no victim, so the test below rejects it. The flag is
    // tested before IrAVictima, so a character that can't be questioned starts no movement.
    SetVictima(v == bicho ? nullptr : v);
    if (!GetVictima() || !(GetVictima()->flagsControl & kInterrogable) ||
        IrAVictima(o.valor == 1, compor->TestGestorPostura(), kAproxInterrogar) != 0) {
        Rechaza();
        return;
    }
    estado = APROXIMANDO;
    MarcaOrdenAceptada(bicho, 2);
}

int AUInterrogar::Update() {
    if (!PasoActivo(estado != SIN_EMPEZAR && estado != REPOSO)) return 0;
    const int32_t mov = EstadoMovimiento();
    const bool hecho = mov == GestorMovimiento::HECHO, fallido = mov == GestorMovimiento::FALLIDO;
    switch (estado) {
        case APROXIMANDO:
            if (!Valida(kInterrogable) || fallido) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                compor->StopMovimiento();
                GirarHaciaPosDe(GetVictima());
                estado = GIRANDO;
            }
            break;
        case GIRANDO:
            if (!Valida(kEncarado) || fallido) {
                Terminar(TERMINA_PROPIA);
            } else if (hecho) {
                // Both calls need the victim, which Terminar clears, so they must come before it.
                GetVictima()->NotifyEvento(kEventoInterrogado, reinterpret_cast<intptr_t>(bicho));
                compor->SetInterrogando(GetVictima());
                Terminar(TERMINA_PROPIA);
            }
            break;
        case PARANDO:
            if (hecho) Terminar(TERMINA_PROPIA);
            break;
        default: break;
    }
    return 0;
}

void AUInterrogar::Pregunta() {
    if (!compor) return;
    compor->SetAccionEnCurso(1);
    Bicho* interrogado = compor->interrogado;
    if (!interrogado) return;
    // The record lives on this stack frame and respuesta is read right after the call, so the
    // character has to answer inside NotifyEvento and must not keep the pointer.
    RegistroPregunta r;
    r.interrogador = bicho;
    r.codigo = codigoPregunta;
    interrogado->NotifyEvento(kEventoPregunta, reinterpret_cast<intptr_t>(&r));
    if (r.respuesta == 1)
        if (Mision* m = MisionInterrogar()) m->LanzaEvento(int32_t(codigoPregunta));
}

void AUInterrogar::DejaDeInterrogar() {
    if (!compor || !compor->interrogado) return;
    compor->interrogado->NotifyEvento(kEventoFinInterrogatorio, reinterpret_cast<intptr_t>(bicho));
    compor->SetInterrogando(nullptr);
}

// Leaves compor->interrogado, the question code and the answered flag alone: the questioning
// outlives the approach that led to it.
void AUInterrogar::Terminar(int32_t) {
    SetVictima(nullptr);
    if (compor) compor->StopMovimiento();
    estado = REPOSO;
    if (compor) compor->SetAccionEnCurso(0);
}

void AUInterrogar::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    // The bit stays on until the answer arrives; the OR keeps what other actions put in the same
    // word.
    if (!respondida) e.SetPalabra(22, e.GetPalabra(22) | 0x2000);
}

int AUInterrogar::SerializaDatos(int grabar, StreamGrabacion* s) {
    return SerializaCampos(grabar, s, [&] {
        s->SerializaInt32(grabar, estado);
        s->SerializaUint32(grabar, codigoPregunta);
        s->SerializaUint8(grabar, respondida);
        const int fallo = SerializaVictima(grabar, s);
        // The states jump from 3 to 6, so each one is named: a plain range test would accept 4 and
        // 5.
        const bool valido = estado == SIN_EMPEZAR || estado == REPOSO || estado == APROXIMANDO || estado == GIRANDO ||
                            estado == PARANDO;
        return fallo || !valido;
    });
}
