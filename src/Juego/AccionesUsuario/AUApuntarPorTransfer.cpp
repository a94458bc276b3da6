// The rifle at a window: orders, the per-tick steps, the end, the interface bits and the saved block.
#include "Juego/AccionesUsuario/AUApuntarPorTransfer.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Interacciones/ReglasUso.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "utils/StreamGrabacion.h"

namespace {

// These values index the id table in IdAnimVentana, so a change in their order needs the same
// change there.
enum AnimVentana : int32_t { DISPARAR_VENTANA = 0, DESENFUNDAR_VENTANA = 1, ENFUNDAR_VENTANA = 2 };

// The three ids are looked up together on the first call and kept for the whole run. Later calls
// only index the table.
int32_t IdAnimVentana(AnimVentana a) {
    static const int32_t ids[3] = {FindIdAnimacion("DISPARAR_FUSIL"), FindIdAnimacion("DESENFUNDAR_FUSIL"),
                                   FindIdAnimacion("ENFUNDAR_FUSIL")};
    return ids[a];
}

// These are word indices for GetPalabra and SetPalabra. The constants on the next two lines are
// masks that AplicaRepresentacion ORs into those words.
constexpr int32_t kPalabraSituacionVentana = 20, kPalabraAccionesVentana = 13, kPalabraMarcaVentana = 22;
constexpr uint32_t kBitRifleAccionesVentana = 0x10, kBitRifleMarcaVentana = 0x200;
constexpr uint32_t kBitApuntandoVentana = 0x1000, kBitDesenfundandoVentana = 0x8000, kBitVistaVentana = 0x800000;

} // namespace

// Resets fields only. It does not ask the services to remove a sight view, which is the job of
// CierraVista, so code that ends a live action must call that first, as Terminar does.
void AUApuntarPorTransfer::Limpia() {
    idVistaMira = -1;
    estado = esperaReservada = framesEnfundar = framesDisparo = 0;
    vistaMiraAbierta = enfundarTrasDisparo = 0;
    reservadoBicho = ventanaMira = nullptr;
}

int AUApuntarPorTransfer::Init(NodoMsb* definicion) {
    Limpia();
    // Called for its side effect: the result is dropped, but the first call fills the animation id
    // table for all three entries.
    IdAnimVentana(DISPARAR_VENTANA);
    return AccionUsuario::Init(definicion);
}

// Gives 0 when there is no compor or no player. A shot with 0 frames leaves DISPARANDO on the next
// Update.
int32_t AUApuntarPorTransfer::Frames(int32_t anim) const {
    const ReproductorAnim* r = compor ? compor->GetReproductorAnim() : nullptr;
    return r ? r->GetNumFrames(anim) : 0;
}

int AUApuntarPorTransfer::SetBicho(Bicho* b, ComporUsuario* c) {
    const int r = AccionUsuario::SetBicho(b, c);
    if (r == 0) framesDisparo = Frames(IdAnimVentana(DISPARAR_VENTANA));
    return r;
}

// The flag, not the id, decides whether there is a view to remove. A second call finds the flag
// clear and removes nothing.
void AUApuntarPorTransfer::CierraVista() {
    if (vistaMiraAbierta)
        if (ServiciosPartida* s = GetServiciosPartida()) s->RemoveEventoDrama(idVistaMira);
    vistaMiraAbierta = 0;
    idVistaMira = -1;
}

// Needs bicho and compor, which the callers have checked. It leaves an open view alone; Update
// waits for the animation and then calls Terminar, which closes it.
void AUApuntarPorTransfer::Enfunda() {
    framesEnfundar = Frames(IdAnimVentana(ENFUNDAR_VENTANA));
    compor->StartAnim(IdAnimVentana(ENFUNDAR_VENTANA));
    if (bicho->dummy) bicho->dummy->SetAnimacion(IdAnimVentana(ENFUNDAR_VENTANA), -1.0f);
    estado = ENFUNDANDO;
}

// The interaction depends on the target kind and on whether the sight view is open: 64 or 8 for a
// character, 65 or 23 for a dummy, 66 or 49 for a position. OnEvento has already refused orders
// with a null target.
void AUApuntarPorTransfer::Dispara(const Orden& o) {
    const int32_t columna = GetColumnaComando(GetIndiceComando(bicho));
    constexpr int32_t opciones = OPCION_INTERACCION_COMPRUEBA;
    if (o.tipo == V_DISPVENTANA_A_BICHO) {
        Bicho* b = o.GetRef<Bicho>(0);
        if (vistaMiraAbierta)
            StartInteraccion64(bicho, b, columna, opciones, 1.0f);
        else
            StartInteraccion8(bicho, b, columna, opciones, 1.0f);
    } else if (o.tipo == V_DISPVENTANA_A_DUMMY) {
        Dummy* d = o.GetRef<Dummy>(0);
        if (vistaMiraAbierta)
            StartInteraccion65(bicho, d, columna, opciones, 1.0f);
        else
            StartInteraccion23(bicho, d, columna, opciones, 1.0f);
    } else {
        // The order carries the point as three floats at offsets 0, 4 and 8. The scenario comes
        // from the unit's window value, not from the polygon at offset 12 that OnEvento checked.
        const float p[3] = {o.GetFloat(0), o.GetFloat(4), o.GetFloat(8)};
        const int32_t escenario = bicho->GetValorVentana();
        if (vistaMiraAbierta)
            StartInteraccion66(bicho, p, escenario, columna, opciones, 1.0f);
        else
            StartInteraccion49(bicho, p, escenario, columna, opciones, 1.0f);
    }
    GastaMunicionRifle(bicho);
    compor->StartAnim(IdAnimVentana(DISPARAR_VENTANA));
    compor->SetAnimDummy(IdAnimVentana(DISPARAR_VENTANA));
    framesDisparo = Frames(IdAnimVentana(DISPARAR_VENTANA));
    estado = DISPARANDO;
}

// True means the order belongs to this action, even when it is then ignored. Types 14, 15 and 126
// to 130 are taken; the rest return false.
bool AUApuntarPorTransfer::OnEvento(const Orden& o) {
    if (o.tipo != V_METE_MIRA_EN_VENTANA && o.tipo != V_SACA_MIRA_DE_VENTANA &&
        (o.tipo < V_APUNTA_RIFLE_POR_VENTANA || o.tipo > V_DISPVENTANA_A_DUMMY))
        return false;
    if (!bicho || !compor) return true;
    switch (o.tipo) {
        case V_METE_MIRA_EN_VENTANA: {
            Bicho* v = o.GetRef<Bicho>(0);
            if (!v || !PuedeApuntarPorVentana(v, bicho, true)) return true;
            compor->SetAccionEnCurso(1);
            // A view already open gives way to the new one.
            CierraVista();
            ventanaMira = v;
            ServiciosPartida* s = GetServiciosPartida();
            // Without services the id stays at -1, yet the view still counts as open and the state
            // moves to MIRA.
            idVistaMira = s ? s->AddEventoDrama(bicho, kDramaMira, v) : -1;
            vistaMiraAbierta = 1;
            estado = MIRA;
            return true;
        }
        case V_SACA_MIRA_DE_VENTANA:
        case V_DEJA_DE_APUNTAR_POR_TRANSFER:
            // An open view is closed first and the rifle stays up. Order 127 then leaves estado as
            // it was, so a second 127, finding no view, is the one that holsters.
            if (vistaMiraAbierta) {
                compor->SetAccionEnCurso(1);
                ventanaMira = nullptr;
                CierraVista();
                if (o.tipo == V_SACA_MIRA_DE_VENTANA) estado = APUNTANDO;
            } else if (o.tipo == V_DEJA_DE_APUNTAR_POR_TRANSFER && estado != ENFUNDANDO && estado != REPOSO) {
                Enfunda();
            }
            return true;
        case V_APUNTA_RIFLE_POR_VENTANA:
            // Raising starts only from rest. A repeated order is swallowed so that the animation
            // does not restart.
            if (estado != REPOSO) return true;
            compor->SetAccionEnCurso(1);
            compor->StartAnim(IdAnimVentana(DESENFUNDAR_VENTANA));
            compor->SetAnimDummy(IdAnimVentana(DESENFUNDAR_VENTANA));
            estado = DESENFUNDANDO;
            return true;
        default: {
            // The type filter above leaves only the three shot orders here. A position shot is
            // judged by its ground polygon, the other two by the reference at offset 0.
            const bool sinBlanco =
                o.tipo == V_DISPVENTANA_A_POSICION ? !o.GetRef<PoligonoSuelo>(12) : o.GetRef<void>(0) == nullptr;
            if (sinBlanco) return true;
            // Shots start only from APUNTANDO or MIRA. One ordered during another shot is marked
            // as rejected, and in the remaining states it is dropped silently.
            if (estado == APUNTANDO || estado == MIRA) {
                compor->SetAccionEnCurso(1);
                compor->armaPreparada = 0;
                Dispara(o);
            } else if (estado == DISPARANDO) {
                MarcaOrdenRechazada(bicho, 3);
            }
            return true;
        }
    }
}

int AUApuntarPorTransfer::Update() {
    LimpiaMarca();
    if (!bicho || !compor) return 0;
    switch (estado) {
        case DESENFUNDANDO:
            // Any player state other than REPRODUCIENDO counts as the end, so an animation that
            // never started does not hold the action here.
            if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) estado = APUNTANDO;
            return 0;
        case ENFUNDANDO:
            if (compor->GetEstadoAnim() != ReproductorAnim::REPRODUCIENDO) Terminar(TERMINA_PROPIA);
            return 0;
        case DISPARANDO:
            if (enfundarTrasDisparo) {
                Enfunda();
                return 0;
            }
            // With framesDisparo at 3, three ticks bring it to 0 and the fourth returns to MIRA or
            // APUNTANDO, depending on the view.
            if (framesDisparo <= 0)
                estado = vistaMiraAbierta ? MIRA : APUNTANDO;
            else
                framesDisparo--;
            return 0;
        default: return 0;
    }
}

// Works in two passes when the rifle is up: the first starts the holster and returns, and Update
// calls again from ENFUNDANDO to do the cleanup. Death skips the first pass.
void AUApuntarPorTransfer::Terminar(int32_t razon) {
    if (estado == REPOSO) return;
    // DESENFUNDANDO is not counted as raised, so ending during the draw goes straight to the
    // cleanup.
    const bool levantado = estado == APUNTANDO || estado == MIRA || estado == DISPARANDO;
    if (levantado && razon != TERMINA_MUERTE && bicho && compor) {
        enfundarTrasDisparo = 1;
        Enfunda();
        return;
    }
    if (compor) {
        compor->StopMovimiento();
        compor->SetAccionEnCurso(0);
        compor->armaPreparada = 1;
        if (razon != TERMINA_MUERTE) compor->StopAnim();
        compor->flagsUnidad &= ~kFlagApuntando;
    }
    if (bicho) {
        FindContenidoMarca(bicho, TPB_RIFLE_FRANCO, 0);
        bicho->SetMotorFlag(1);
    }
    CierraVista();
    reservadoBicho = ventanaMira = nullptr;
    enfundarTrasDisparo = 0;
    estado = REPOSO;
}

void AUApuntarPorTransfer::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (bicho && bicho->HasContenidoTipo(TPB_RIFLE_FRANCO)) {
        e.SetPalabra(kPalabraAccionesVentana, e.GetPalabra(kPalabraAccionesVentana) | kBitRifleAccionesVentana);
        e.SetPalabra(kPalabraMarcaVentana, e.GetPalabra(kPalabraMarcaVentana) | kBitRifleMarcaVentana);
    }
    // The bits build up by state: APUNTANDO gives 0x1000, and MIRA gives 0x809000. A shot with the
    // view open gives 0x801000.
    uint32_t bits = 0;
    switch (estado) {
        case APUNTANDO:
        case DISPARANDO: bits = kBitApuntandoVentana; break;
        case DESENFUNDANDO:
        case RESERVADO_3: bits = kBitDesenfundandoVentana | kBitApuntandoVentana; break;
        case MIRA: bits = kBitVistaVentana | kBitDesenfundandoVentana | kBitApuntandoVentana; break;
        default: break;
    }
    // The test on bits keeps a view that is still open during the holster from showing, since
    // ENFUNDANDO contributes no bits.
    if (bits && vistaMiraAbierta) bits |= kBitVistaVentana;
    if (bits) e.SetPalabra(kPalabraSituacionVentana, e.GetPalabra(kPalabraSituacionVentana) | bits);
    if (ventanaMira) e.ventanaMiraVentana = ventanaMira;
}

int AUApuntarPorTransfer::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    if (!cargada) return 0;
    // Work goes through locals so that a load reaches the members only after all the checks pass.
    // On a save they are plain copies.
    Bicho* reserva = reservadoBicho;
    Bicho* ventana = ventanaMira;
    int fallo = SerializaRefBichoExistente(grabar, reserva, s);
    if (!fallo) fallo = SerializaRefBichoExistente(grabar, ventana, s);
    int32_t e = estado, espera = esperaReservada, enfundar = framesEnfundar, disparo = framesDisparo;
    int32_t vista = idVistaMira;
    uint8_t abierta = vistaMiraAbierta, tras = enfundarTrasDisparo;
    if (!fallo) {
        // The order of this list is the layout in the stream, so it must stay the same for saving
        // and loading.
        for (int32_t* v : {&e, &espera, &enfundar, &disparo, &vista}) s->SerializaInt32(grabar, *v);
        s->SerializaUint8(grabar, abierta);
        s->SerializaUint8(grabar, tras);
    }
    if (fallo || s->HayError() || e < REPOSO || e > DISPARANDO || enfundar < 0 || disparo < 0 || abierta > 1 ||
        tras > 1) {
        // Only a failed load releases and resets the action. A failed save returns 1 and leaves
        // the live action as it was.
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    if (grabar) return 0;
    reservadoBicho = reserva;
    ventanaMira = ventana;
    estado = e;
    esperaReservada = espera;
    framesEnfundar = enfundar;
    framesDisparo = disparo;
    idVistaMira = vista;
    vistaMiraAbierta = abierta;
    enfundarTrasDisparo = tras;
    return 0;
}
