// Telephones: reading, the call states, the messages to the partner and the called soldier, and
// the saved block.
#include "Juego/Comportamientos/ComporTelefono.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Runs one end of a telephone line as a state machine driven by messages and a tick countdown. A
// use message on an idle telephone makes it the caller and passes the call to its partner, which
// starts to ring and, part way through, tells its called soldier to come and answer. A use message
// on the ringing end answers it. Termina closes whichever call state is current and goes back to
// REPOSO. The caller reads the partner's flags through the InfoTelefono attached to the partner's
// entity, so the busy and hang-up checks depend on that type data being in place.
constexpr float kVolumenTimbre = 0.75f;

int32_t SonidoTimbre() { return IdCuatroLetras("RING"); }

// A position node ("XYZ", "ESC"): the scenario found by name and the floor polygon under it.
void LeePosicion(const NodoMsb* nodo, PosMundo& pos, int32_t* escenario) {
    // A missing node leaves both outputs as they were, so an optional position keeps its defaults.
    if (!nodo) return;
    nodo->GetVector3Tag("XYZ", pos.x, pos.y, pos.z, 0, 0, 0);
    char esc[ComporTelefono::kLargoNombre] = {};
    nodo->GetCadenaTag("ESC", esc, ComporTelefono::kLargoNombre, "");
    if (!esc[0] || !g_Mundo) return;
    const int32_t e = g_Mundo->FindIndiceEscenario(esc);
    if (escenario) *escenario = e;
    // A negative index is still written to escenario above, but it gives no sector and therefore a
    // null polygon.
    Sector* s = e >= 0 ? g_Mundo->GetSector(uint32_t(e)) : nullptr;
    pos.poligono = s ? s->FindPoligonoZ(pos.x, pos.y, pos.z) : nullptr;
}

// Null unless the entity has the telephone type code and its data really is an InfoTelefono, so
// callers must test the result.
InfoTelefono* InfoDe(Bicho* b) {
    return b && b->tipo == ComporTelefono::kTipoTelefono ? dynamic_cast<InfoTelefono*>(b->datosTipo) : nullptr;
}

} // namespace

// Forgets the ring handle without stopping the sound; Libera is the one that silences it. info is
// reset in place, so its address, which the entity may already hold in datosTipo, does not change.
void ComporTelefono::Limpia() {
    estado = REPOSO;
    std::memset(nombrePareja, 0, sizeof nombrePareja);
    std::memset(nombreLlamado, 0, sizeof nombreLlamado);
    usuario = llamado = nullptr;
    posMandar = PosMundo{};
    tiempoBuena = 100;
    tiempoErronea = 50;
    tiempoSonando = 100;
    tiempoCoger = 50;
    cuenta = 0;
    eventoBuena = 0;
    loopTimbre = 0;
    info = InfoTelefono{};
    info.vistaDramatica.zoom = 0.0f;
}

void ComporTelefono::Libera() {
    if (loopTimbre) StopSonidoLoop(loopTimbre);
    loopTimbre = 0;
    Compor::Libera();
}

// Limpia comes first, so a null node still succeeds with the default times. The two names are only
// stored here; PostInit turns them into entities.
int ComporTelefono::Init(NodoMsb* p) {
    Limpia();
    if (int r = Compor::Init(p)) return r;
    if (!p) return 0;
    p->GetCadenaTag("TOKEN_HERMANO", nombrePareja, kLargoNombre, "");
    p->GetCadenaTag("TOKEN_BICHO_AL_QUE_LLAMAN", nombreLlamado, kLargoNombre, "");
    if (p->GetBoolTag("CON_VENTANA_DRAMATICA", false)) {
        InfoCompPos& v = info.vistaDramatica;
        LeePosicion(p->FindTag("POS_DRAMATICA"), v.pos, &v.escenario);
        if (const NodoMsb* a = p->FindTag("ANGGIRO")) a->GetAngulo(v.giro);
        if (const NodoMsb* a = p->FindTag("ANGINCL")) a->GetAngulo(v.inclinacion);
        v.zoom = p->GetFloatTag("NIVELZOOM", 0.0f);
    }
    LeePosicion(p->FindTag("POS_A_LA_QUE_MANDAR"), posMandar, nullptr);
    tiempoBuena = p->GetIntTag("TIEMPO_ENGANCHADO_LLAMADA_BUENA", 100);
    tiempoErronea = p->GetIntTag("TIEMPO_ENGANCHADO_LLAMADA_ERRONEA", 50);
    tiempoSonando = p->GetIntTag("TIEMPO_SONANDO", 100);
    tiempoCoger = p->GetIntTag("TIEMPO_HASTA_COGER_TELEFONO", 50);
    char ev[kLargoNombre] = {};
    p->GetCadenaTag("EVENTO_AL_HACER_LLAMADA_BUENA", ev, kLargoNombre, "");
    eventoBuena = IdCuatroLetras(ev);
    PrecargaSonido(SonidoTimbre());
    return 0;
}

int ComporTelefono::SetBicho(Bicho* dueno) {
    if (!activo || !dueno) return 1;
    if (int r = Compor::SetBicho(dueno)) return r;
    PostCargaPartida();
    PonUsable(estado == REPOSO);
    return 0;
}

// Used by both SetBicho and the load path. The entity receives a raw pointer to the info member,
// so it must not be followed once this component is gone.
void ComporTelefono::PostCargaPartida() {
    if (!bicho) return;
    bicho->tipo = kTipoTelefono;
    bicho->datosTipo = &info;
}

// An empty name gives null. Without a partner Usa starts no call; without a called soldier the
// ring simply runs its time.
void ComporTelefono::PostInit() {
    if (!activo || !g_Mundo) return;
    info.pareja = nombrePareja[0] ? g_Mundo->FindBicho(nombrePareja) : nullptr;
    llamado = nombreLlamado[0] ? g_Mundo->FindBicho(nombreLlamado) : nullptr;
}

void ComporTelefono::PonUsable(bool usable) {
    if (!bicho) return;
    if (usable)
        bicho->flagsB |= kFlagUsable;
    else
        bicho->flagsB &= ~kFlagUsable;
}

// The state decides what a use means: from REPOSO it places a call, while ringing it answers one.
// Other states do not change.
void ComporTelefono::Usa(const UsoTelefono& uso) {
    usuario = uso.usuario;
    switch (estado) {
        case REPOSO: {
            if (!info.pareja) return;
            // A partner already in a call is busy: the attempt is dropped before any state,
            // countdown or usable bit changes.
            if (const InfoTelefono* otro = InfoDe(info.pareja); otro && otro->enLlamada) return;
            const bool buena = uso.buena != 0;
            info.pareja->NotifyEvento(kMsgLlamadaEntrante, intptr_t(buena));
            cuenta = tiempoSonando;
            estado = buena ? LLAMANDO_BUENA : LLAMANDO_ERRONEA;
            info.enLlamada = 1;
            info.sonando = 0;
            PonUsable(false);
            // The mission event goes out when the good call is placed, not when somebody answers
            // it.
            if (buena && eventoBuena && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(eventoBuena);
            return;
        }
        case SONANDO_ERRONEA:
        case SONANDO_BUENA: {
            // When answering, the kind of call comes from the state Entrante set; uso.buena is not
            // looked at.
            const bool buena = estado == SONANDO_BUENA;
            if (loopTimbre) StopSonidoLoop(loopTimbre);
            loopTimbre = 0;
            cuenta = buena ? tiempoBuena : tiempoErronea;
            info.sonando = 0;
            info.enLlamada = 1;
            PonUsable(false);
            if (buena) PlayStream("CONVTELE.WAV", 1.0f);
            estado = buena ? CONTESTADA_BUENA : CONTESTADA_ERRONEA;
            return;
        }
        default: return;
    }
}

// The usable bit is left alone, because the answer arrives as a use of this telephone. The
// countdown is this end's own tiempoSonando, independent of the caller's, and it runs even when
// there is no entity to place the sound at.
void ComporTelefono::Entrante(bool buena) {
    info.sonando = 1;
    cuenta = tiempoSonando;
    if (bicho)
        loopTimbre = PlaySonidoLoopEnPosSimple(SonidoTimbre(), Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]},
                                               bicho->escenario, kVolumenTimbre);
    estado = buena ? SONANDO_BUENA : SONANDO_ERRONEA;
}

// The state is read by the switch first and reset only afterwards, since it selects who is told:
// the called soldier on the receiving end, the partner and the user on the calling end.
void ComporTelefono::Termina() {
    switch (estado) {
        case SONANDO_ERRONEA:
        case SONANDO_BUENA:
            if (loopTimbre) StopSonidoLoop(loopTimbre);
            loopTimbre = 0;
            info.sonando = 0;
            if (llamado) llamado->NotifyEvento(kMsgLlamadaTerminada, 0);
            break;
        case CONTESTADA_ERRONEA:
            info.enLlamada = 0;
            if (llamado) llamado->NotifyEvento(kMsgLlamadaTerminada, 0);
            break;
        case CONTESTADA_BUENA:
            info.enLlamada = 0;
            // The message carries the address of the posMandar member, not a copy, so it is valid
            // only while this component lives.
            if (llamado) llamado->NotifyEvento(kMsgVeAPosicion, reinterpret_cast<intptr_t>(&posMandar));
            break;
        case LLAMANDO_ERRONEA:
        case LLAMANDO_BUENA:
            info.enLlamada = 0;
            // A partner that has already finished has both flags at 0 and gets no hang-up. The
            // receiving end never reports back to the caller, so the two do not hang up on each
            // other in a loop.
            if (const InfoTelefono* otro = InfoDe(info.pareja); otro && (otro->enLlamada || otro->sonando))
                info.pareja->NotifyEvento(kMsgColgado, 0);
            if (usuario) usuario->NotifyEvento(kMsgLlamadaTerminada, 0);
            break;
        default: break;
    }
    estado = REPOSO;
    cuenta = 0;
    usuario = nullptr;
    PonUsable(true);
}

// Each tick looks at the countdown before taking one off: the call ends on the tick after it
// reaches 0.
void ComporTelefono::Update() {
    if (!activo) return;
    switch (estado) {
        // With cuenta at 50, fifty updates bring it down to 0 and the fifty-first calls Termina.
        case LLAMANDO_ERRONEA:
        case LLAMANDO_BUENA:
        case CONTESTADA_ERRONEA:
            if (cuenta <= 0)
                Termina();
            else
                cuenta--;
            break;
        case SONANDO_ERRONEA:
        case SONANDO_BUENA:
            if (cuenta <= 0) {
                Termina();
                break;
            }
            // An exact match sends the request once per ring. With 100 and 50 it goes out when
            // cuenta is 50, after fifty decrements. tiempoCoger must be below tiempoSonando: if
            // equal, the match would be at 0, where the branch above ends the call first.
            if (cuenta == tiempoSonando - tiempoCoger && llamado)
                llamado->NotifyEvento(kMsgVeAContestar, reinterpret_cast<intptr_t>(bicho));
            cuenta--;
            break;
        default: break;
    }
}

// The parameter changes meaning with the message: a pointer to a UsoTelefono for a use, where null
// is ignored, but a plain good or wrong flag for an incoming call.
void ComporTelefono::Mensaje(int32_t evento, intptr_t parametro) {
    if (!activo) return;
    if (evento == kMsgUsar) {
        if (parametro) Usa(*reinterpret_cast<const UsoTelefono*>(parametro));
    } else if (evento == kMsgColgado) {
        Termina();
    } else if (evento == kMsgLlamadaEntrante) {
        Entrante(parametro != 0);
    }
}

// The same calls write and read, so their order is the saved format. The partner and the soldier
// are stored as entity references, not names. Any failure goes through falla, which releases the
// component and returns 1.
int ComporTelefono::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    auto falla = [&] {
        Libera();
        return 1;
    };
    s->SerializaInt32(grabar, estado);
    if (s->HayError() || SerializaRefBicho(grabar, usuario, s) || SerializaRefBicho(grabar, llamado, s) ||
        SerializaPosMundo(grabar, posMandar, s))
        return falla();
    s->SerializaUint8(grabar, info.enLlamada);
    s->SerializaUint8(grabar, info.sonando);
    if (s->HayError() || SerializaRefBicho(grabar, info.pareja, s) || SerializaEtiqueta(grabar, "INFO", s) ||
        SerializaPosMundo(grabar, info.vistaDramatica.pos, s))
        return falla();
    InfoCompPos& v = info.vistaDramatica;
    s->SerializaInt32(grabar, v.escenario);
    s->SerializaUint32(grabar, v.giro);
    s->SerializaUint32(grabar, v.inclinacion);
    s->SerializaFloat(grabar, v.zoom);
    if (s->HayError() || SerializaEtiqueta(grabar, "INFO", s)) return falla();
    s->SerializaInt32(grabar, tiempoBuena);
    s->SerializaInt32(grabar, tiempoErronea);
    s->SerializaInt32(grabar, tiempoSonando);
    s->SerializaInt32(grabar, tiempoCoger);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaInt32(grabar, eventoBuena);
    s->SerializaInt32(grabar, loopTimbre);
    // Only loaded values are range-checked. Marking the stream sends a bad block down the same
    // failure path as a read error, before any sound is started.
    if (!s->HayError() && !grabar &&
        (estado < REPOSO || estado > CONTESTADA_BUENA || info.enLlamada > 1 || info.sonando > 1 || cuenta < 0))
        s->MarcaError("saved telephone state out of range");
    if (s->HayError()) return falla();
    if (!grabar) {
        // The restored sounds hold the saved ring; a ringing telephone without it starts one.
        if (!ExisteSonidoLoop(loopTimbre)) loopTimbre = 0;
        PostCargaPartida();
        if (!loopTimbre && info.sonando && bicho)
            loopTimbre = PlaySonidoLoopEnPosSimple(SonidoTimbre(), Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]},
                                                   bicho->escenario, kVolumenTimbre);
    }
    return 0;
}
