// The lockstep turn engine of a network game: every machine runs a turn only when every player's
// orders for it have arrived, and acts on confirmed requests at the turn they name.
#include "Plataforma/Reloj.h"
#include "Red/ColaMensajesRed.h"
#include "Red/PartidaRed.h"
#include "Red/SesionRed.h"
#include "utils/BufferMemoria.h"
#include "utils/Opciones.h"
#include "utils/ParametrosGlobales.h"
#include "utils/XorBloque.h"

#include <cstdio>

namespace {

// Counted in calls of RecibeMensajes that find the queue closed, not in turns: turns stop once the
// session is gone, so they could not time the exit.
constexpr int32_t kFramesSesionPerdida = 100;
// Compared with FramesPausa, which CuentaPausa raises only while the long-wait warning is up.
constexpr int32_t kPulsacionesSalida = 5;
constexpr int32_t kTurnosAvisoRapido = 20;
constexpr int64_t kMsEspera = 5000;
constexpr int64_t kMsEsperaRapida = 100;
constexpr int64_t kMsEsperaLarga = 30000;
constexpr int32_t kFramesAvisoNqlo = 50;
constexpr int32_t kFramesDesincronizacion = 75;

// Indexed by the numeric value of the server state, so the rows must keep the order of the
// enumeration; a new row also needs the bound in GetNombreEstadoServidor raised.
const char* const kNombresServidor[] = {
    "NO_SOY_SERVER",
    "NORMAL",
    "ESPERANDO_MENSAJES_PARTIDAS_CARGADAS",
    "ESPERANDO_MENSAJES_JUEGO_ABANDONADO",
    "ESPERANDO_MENSAJES_MISION_RESTARTEADA",
    "MISION_FRACASADA",
};
const char* const kNombresCliente[] = {
    "NORMAL",
    "ESPERANDO_REANUDAR_DESPUES_DE_PARTIDA_CARGADA ",
    "ESPERANDO_SESION_LOST_DESPUES_DE_ABANDONAR_JUEGO",
    "ESPERANDO_REANUDAR_DESPUES_DE_RESTART_MISION",
    "MISION_FRACASADA",
    "JUEGO_PAUSADO",
};

// Types held back until the turn they name.
bool EsProgramado(int32_t tipo) {
    // DESPAUSAR_JUEGO is left out on purpose of the scheme: a paused machine runs no turns, so a
    // resume filed under a turn would not be reached. DespachaMensaje acts on it at once instead.
    switch (tipo) {
        case SET_DATOS_CHEATS:
        case SWITCH_CHEAT:
        case SET_CHEAT:
        case SALVAR_PARTIDA:
        case CARGAR_PARTIDA:
        case RESTART_MISION:
        case SALIR_DE_BRIEFING:
        case ABANDONAR_JUEGO:
        case PAUSAR_JUEGO:
        case FIN_WAVE: return true;
        default: return false;
    }
}

// Types a player asks the host to confirm and relay.
bool EsPeticion(const MensajeRed& m) {
    switch (m.GetTipo()) {
        case SWITCH_CHEAT:
        case SET_CHEAT:
        case SALVAR_PARTIDA:
        case CARGAR_PARTIDA:
        case RESTART_MISION:
        case SALIR_DE_BRIEFING:
        case ABANDONAR_JUEGO:
        case PAUSAR_JUEGO:
        case DESPAUSAR_JUEGO:
        case FIN_WAVE: return true;
        // Type 0 carries the positions checksum, which all machines compare and so must be
        // relayed. Type 1 carries the data checksum, which stays unconfirmed and is judged by the
        // host in OnCrc.
        case SEND_CRC: return m.LeeEntero(CamposMensajeRed::kTipoCrc) == 0;
        default: return false;
    }
}

// FIN_WAVE keeps its turn in a field of its own, since it also carries the player's identifier.
// EnviaPeticiones makes the same choice when writing; the two must agree or the message is filed
// under a wrong turn.
int32_t TurnoDe(const MensajeRed& m) {
    return m.LeeEntero(m.GetTipo() == FIN_WAVE ? CamposMensajeRed::kTurnoFinWave : CamposMensajeRed::kTurno);
}

// In counter ticks, not milliseconds; CompruebaEspera converts with Frecuencia.
int64_t Ahora() { return PlataformaContador(); }

bool UsaCrc() { return g_Opciones && g_Opciones->usarComprobacionCrc; }

} // namespace

const char* GetNombreEstadoServidor(int32_t estado) {
    return estado >= 0 && estado < 6 ? kNombresServidor[estado] : "DESCONOCIDO";
}

const char* GetNombreEstadoCliente(int32_t estado) {
    return estado >= 0 && estado < 6 ? kNombresCliente[estado] : "DESCONOCIDO";
}

void CrcPosiciones(const std::vector<PosicionCrc>& registros, int32_t& crc1, int32_t& crc2) {
    // The size passed is in bytes: 3 records give 48. The static_assert on PosicionCrc guarantees
    // there is no padding, whose undefined bytes could make equal positions give different words
    // on two machines.
    crc1 = crc2 = 0;
    if (registros.empty()) return;
    // The records are four plain 32-bit words each, folded in their order in memory.
    XorBloque(registros.data(), static_cast<int32_t>(registros.size() * sizeof(PosicionCrc)), &crc1, &crc2, false);
}

bool TurnoRed::IsCompleto() const {
    // The count is a cheap first test while orders are still missing; the scan then confirms that
    // the slots really are filled. A slot already played has Recibidas at 0 and so is incomplete
    // until refilled.
    if (Recibidas != Esperadas) return false;
    for (const auto& o : Ordenes)
        if (!o) return false;
    return true;
}

void TurnoRed::Vacia() {
    // The messages are freed but Ordenes keeps its size and Esperadas its value, so the slot can
    // be filled again at once. Crc1 and Crc2 may stay as they are, because CrcRecibido at 0 makes
    // the next words replace them.
    for (auto& o : Ordenes) o.reset();
    Mensajes.clear();
    Recibidas = 0;
    CrcRecibido = 0;
}

// Receiving goes first so that orders arriving in this call can complete the turn played at its
// end, and so that the host's state step sees the acknowledgements just counted.
void PartidaRed::RunTurno() {
    RecibeMensajes();
    ActualizaServidor();
    ProcesaTurno();
}

bool PartidaRed::OtrosPorTerminar() {
    if (!IsTurnosActivos() || Cola->Cerrada || AvisoEsperaLarga || TurnosHechos == 0) return false;
    // Each machine sends its orders for turn n + Colchon once it has played turn n.
    const TurnoRed* t = GetTurno(TurnosHechos - 1 + Colchon);
    return t && !t->IsCompleto();
}

void PartidaRed::RecibeMensajes() {
    SesionPerdida = false;
    if (!Cola) return;
    Cola->Recibe();
    while (Cola && !Cola->Cerrada) {
        std::unique_ptr<MensajeRed> m = Cola->SacaMensaje();
        if (!m) break;
        // The state is read again for each message because a message can change it: a confirmed
        // restart ends the failed state, and what follows it in the queue, such as the resume
        // message, needs the full dispatch.
        if (EstadoCliente == CLIENTE_MISION_FRACASADA)
            DespachaMensajeReducido(std::move(m));
        else
            DespachaMensaje(std::move(m));
    }
    if (!Cola) return;
    if (Cola->Cerrada) {
        // After an agreed exit the closing of the session is the expected end, so the game is left
        // at once. In other states the loss is shown through SesionPerdida and the exit comes at
        // the hundredth call with the queue closed.
        if (EstadoCliente == ESPERANDO_SESION_LOST_DESPUES_DE_ABANDONAR_JUEGO) {
            Abandona();
            return;
        }
        SesionPerdida = true;
        if (++CuentaSesionPerdida >= kFramesSesionPerdida) {
            Abandona();
            return;
        }
    }
    // During a long wait no turn is played, so EnviaPeticiones is not reached and a request to
    // leave could not be sent. It is therefore carried out here without the host's agreement.
    if ((Peticiones[PETICION_ABANDONAR] || FramesPausa >= kPulsacionesSalida) && AvisoEsperaLarga) Abandona();
}

void PartidaRed::ActualizaServidor() {
    if (!Cola || Cola->Cerrada || !Cola->IsServidor()) return;
    switch (EstadoServidor) {
        case ESPERANDO_MENSAJES_PARTIDAS_CARGADAS:
            // The host sends its own acknowledgement through the queue like the others, so the
            // count includes it: with 4 players, 4 messages are needed. The same holds for the
            // other counts below.
            if (CargadosRecibidos == NumJugadoresTurno) {
                MensajeRed m;
                m.Init(REANUDAR_DESPUES_DE_PARTIDA_CARGADA, 0, 0);
                // The resume message must go out before the initial orders. On arrival it runs
                // VaciaTurnos, which empties the slots and restarts the numbering at 0; orders
                // that came earlier would be wiped or fall outside the window.
                Cola->Envia(m);
                EstadoServidor = SERVIDOR_NORMAL;
                EnviaTurnosIniciales();
            }
            break;
        case ESPERANDO_MENSAJES_JUEGO_ABANDONADO:
            if (AbandonadosRecibidos == NumJugadoresTurno) {
                EstadoServidor = SERVIDOR_NORMAL;
                Abandona();
            }
            break;
        case ESPERANDO_MENSAJES_MISION_RESTARTEADA:
            if (RestarteadosRecibidos == NumJugadoresTurno) {
                MensajeRed m;
                m.Init(REANUDAR_DESPUES_DE_RESTART_MISION, 0, 0);
                Cola->Envia(m);
                EstadoServidor = SERVIDOR_NORMAL;
                EnviaTurnosIniciales();
            }
            break;
        case SERVIDOR_MISION_FRACASADA:
            // The flag remembers that the count was reached. A restart asked for earlier stays in
            // RestartPedido, so the two conditions may be met in either order.
            if (FracasosRecibidos == NumJugadoresTurno) TodosFracasados = true;
            if (TodosFracasados && RestartPedido) {
                MensajeRed m;
                m.Init(RESTART_MISION_FRACASADA, 0, 0);
                // Confirmation is what tells DespachaMensajeReducido to restart; without it the
                // host would take the message for one more request and the clients would ignore
                // it.
                m.SetConfirmado(true);
                Cola->Envia(m);
                EstadoServidor = ESPERANDO_MENSAJES_MISION_RESTARTEADA;
                RestarteadosRecibidos = 0;
                FracasosRecibidos = 0;
            }
            break;
        case SERVIDOR_DESINCRONIZADO:
            // The delay leaves time for the notice set in OnCrc, which lasts the same number of
            // frames, before the host leaves the game.
            if (--CuentaDesincronizacion <= 0) {
                EstadoServidor = SERVIDOR_NORMAL;
                Abandona();
            }
            break;
        default: break;
    }
}

void PartidaRed::ProcesaTurno() {
    if (!Entorno || !Entorno->HayMision() || !Cola || Cola->Cerrada || Turnos.empty()) return;
    switch (EstadoCliente) {
        case CLIENTE_NORMAL: {
            TurnoRed& t = Turnos[static_cast<size_t>(TurnoActual)];
            // The order of the test matters: the frame limiter is asked for a tick only when the
            // orders are there, so a machine that is waiting does not use ticks up.
            bool completo = t.IsCompleto() && Entorno->ConsumeTick();
            // Called even when the limiter refused the tick: the wait is over once the orders are
            // in, and the function checks that for itself.
            QuitaAvisoEspera();
            if (!completo) {
                if (Entorno->IsVentanaLista() || EsperandoFinWave) CompruebaEspera();
                if (!Entorno->IsBriefingRed()) Entorno->UpdateMundo(false);
                return;
            }
            EjecutaMensajesTurno();
            // A change of state made by the turn's messages stops the turn before its orders: a pause
            // resumes with them, a load or a restart drops them.
            if (EstadoCliente != CLIENTE_NORMAL) return;
            // This already moves the window on: NumeroTurno becomes TurnosHechos + 1 until the
            // increment below. Code in between must use TurnosHechos for the number of the turn
            // being played.
            EjecutaOrdenesTurno();
            if (Entorno->IsBriefingRed()) {
                Entorno->UpdateBriefing();
                Entorno->UpdateMundo(Entorno->IsVentanaLista());
            } else {
                Entorno->UpdateMundo(true);
            }
            if (UsaCrc()) {
                // Taken after the world has ticked and before EnviaPeticiones, which sends these
                // words; earlier, they would describe the previous turn's positions.
                CalculaCrcPosiciones();
                if (s_TurnoJugado) s_TurnoJugado(TurnosHechos, CrcPosiciones1, CrcPosiciones2);
            }
            // Requests and checksum go before the orders of the same turn. The turn can run as
            // soon as its last orders arrive, so, with messages kept in order, whatever is
            // scheduled for it is already in the slot on every machine.
            EnviaPeticiones(TurnosHechos + Colchon);
            EnviaOrdenes(TurnosHechos + Colchon);
            MarcaFinTurno();
            TurnosHechos++;
            if (EsperandoFinWave) CompruebaEspera();
            return;
        }
        case ESPERANDO_REANUDAR_DESPUES_DE_PARTIDA_CARGADA:
            CompruebaEspera();
            Entorno->UpdateMundo(false);
            return;
        case ESPERANDO_SESION_LOST_DESPUES_DE_ABANDONAR_JUEGO:
            CompruebaEspera();
            // Normally the closed queue ends this state in RecibeMensajes; this is the way out
            // when the session does not close in time.
            if (AvisoEsperaLarga) Abandona();
            return;
        case ESPERANDO_REANUDAR_DESPUES_DE_RESTART_MISION:
            CompruebaEspera();
            if (!Entorno->IsBriefingRed()) Entorno->UpdateMundo(false);
            return;
        case CLIENTE_MISION_FRACASADA:
            if (reinicioPedido) {
                MensajeRed m;
                m.Init(RESTART_MISION_FRACASADA, 0, 0);
                Cola->EnviaServidor(m);
                AvisoEspera = true;
                AvisoEsperaLarga = false;
                LimpiaPeticiones();
            }
            return;
        case JUEGO_PAUSADO:
            // The pause key means resume here. The message is sent directly because
            // EnviaPeticiones runs only after a played turn; the state changes when the host's
            // confirmed copy comes back.
            if (Peticiones[PETICION_PAUSA]) {
                MensajeRed m;
                m.Init(DESPAUSAR_JUEGO, 0, 0);
                Cola->EnviaServidor(m);
                Peticiones[PETICION_PAUSA] = false;
            }
            return;
        default: return;
    }
}

void PartidaRed::QuitaAvisoEspera() {
    if (Turnos.empty() || !Turnos[static_cast<size_t>(TurnoActual)].IsCompleto()) return;
    // If a notice had been shown, the quick warning has done its work and ends too. If none was
    // shown, it keeps its remaining turns.
    if (AvisoEspera) AvisoRapido = false;
    AvisoEspera = AvisoEsperaLarga = false;
    FramesPausa = 0;
}

void PartidaRed::EjecutaMensajesTurno() {
    // The list is taken out of the slot first: a pause leaves the turn unfinished and it is
    // entered again on resuming, when its messages must not run twice. The local copy also stays
    // valid whatever a load or a restart does to Turnos.
    std::vector<std::unique_ptr<MensajeRed>> mensajes = std::move(Turnos[static_cast<size_t>(TurnoActual)].Mensajes);
    Turnos[static_cast<size_t>(TurnoActual)].Mensajes.clear();
    for (std::unique_ptr<MensajeRed>& m : mensajes) {
        switch (m->GetTipo()) {
            case SET_DATOS_CHEATS:
                Entorno->SetCheats(m->LeeByte(CamposMensajeRed::kCheatInvisible) != 0,
                                   m->LeeByte(CamposMensajeRed::kCheatControlTodos) != 0);
                break;
            case SWITCH_CHEAT: Entorno->CambiaCheat(m->LeeEntero(CamposMensajeRed::kTipoCheat)); break;
            case SET_CHEAT: {
                int32_t tipo = m->LeeEntero(CamposMensajeRed::kTipoCheat);
                if (tipo == 5) Entorno->LanzaEvento(m->LeeEntero(CamposMensajeRed::kArgumentoCheat));
                if (tipo == 6) Entorno->MarcaChichinabos();
                break;
            }
            case SALVAR_PARTIDA:
                if (!Entorno->IsBriefingRed()) {
                    // The key and the mission name came in SEND_ID_QUICKSAVE, which the host sends
                    // before it confirms the save, so the machines use the same identity. From
                    // then on PETICION_CARGAR is accepted.
                    Entorno->GrabaPartida(ClaveSalvado, MisionSalvado);
                    PartidaGuardadaComun = true;
                    ActivaAvisoRapido();
                }
                break;
            case CARGAR_PARTIDA: {
                CargandoPartida = true;
                Entorno->CargaPartida();
                CargandoPartida = false;
                EnviaAlServidor(PARTIDA_CARGADA);
                // Set after the load has returned, so that nothing the load does to the turn state
                // can undo the wait. Turns stay stopped until the host, having counted every
                // PARTIDA_CARGADA, sends the resume message.
                EstadoCliente = ESPERANDO_REANUDAR_DESPUES_DE_PARTIDA_CARGADA;
                ActivaAvisoRapido();
                break;
            }
            case RESTART_MISION: {
                Entorno->ReiniciaMision();
                EnviaAlServidor(MISION_RESTARTEADA);
                EstadoCliente = ESPERANDO_REANUDAR_DESPUES_DE_RESTART_MISION;
                ActivaAvisoRapido();
                break;
            }
            case SALIR_DE_BRIEFING:
                if (Entorno->IsBriefingRed()) {
                    Entorno->FinBriefing();
                    for (uint8_t& f : FinWave) f = 0;
                }
                break;
            case ABANDONAR_JUEGO: {
                EnviaAlServidor(JUEGO_ABANDONADO);
                EstadoCliente = ESPERANDO_SESION_LOST_DESPUES_DE_ABANDONAR_JUEGO;
                break;
            }
            case PAUSAR_JUEGO:
                Pausado = true;
                EstadoCliente = JUEGO_PAUSADO;
                break;
            case FIN_WAVE: {
                int32_t i =
                    Cola ? Cola->FindJugador(static_cast<uint32_t>(m->LeeEntero(CamposMensajeRed::kIdJugador))) : -1;
                // An unknown player gives -1 and his mark is ignored. With 3 players, marks 1, 0,
                // 1 keep the wait; the missing one makes them 1, 1, 1, which ends it and clears
                // them for the next wave.
                if (i < 0 || i >= static_cast<int32_t>(FinWave.size())) break;
                FinWave[static_cast<size_t>(i)] = 1;
                bool todos = true;
                for (uint8_t f : FinWave) todos = todos && f;
                if (todos) {
                    EsperandoFinWave = false;
                    Entorno->MarcaVentana();
                    for (uint8_t& f : FinWave) f = 0;
                }
                break;
            }
            default: break;
        }
    }
}

void PartidaRed::EjecutaOrdenesTurno() {
    TurnoRed& t = Turnos[static_cast<size_t>(TurnoActual)];
    // Orders are applied by player slot, not by arrival, so network timing does not alter the
    // sequence in which they reach the world.
    for (auto& o : t.Ordenes) {
        if (!o) continue;
        int32_t n = o->LeeEntero(CamposMensajeRed::kNumOrdenes);
        int32_t jugador = o->LeeEntero(CamposMensajeRed::kJugadorOrdenes);
        BufferMemoria b;
        int32_t resto = static_cast<int32_t>(o->GetTam() - CamposMensajeRed::kOrdenes);
        // The buffer only borrows the message's bytes, so the message must live until its orders
        // have been read. A non-zero answer from RecibeOrden drops the rest of this player's
        // orders, not those of the others.
        if (resto > 0 && b.Set(resto, o->Datos.data() + CamposMensajeRed::kOrdenes, BufferMemoria::PRESTADO) == 0)
            for (int32_t k = 0; k < n; ++k)
                if (Entorno->RecibeOrden(b, jugador)) break;
        o.reset();
    }
    t.Recibidas = 0;
    t.CrcRecibido = 0;
    NumeroTurno++;
    // The emptied slot becomes the far end of the window. With 6 slots, leaving turn 5 in slot 5
    // makes NumeroTurno 6 and TurnoActual 0, and slot 5 now stands for turn 11. The counters were
    // cleared above for that reuse.
    TurnoActual = (TurnoActual + 1) % static_cast<int32_t>(Turnos.size());
}

void PartidaRed::EnviaPeticiones(int32_t turno) {
    if (!Cola) return;
    // Only the first request set goes; the others wait for the next turn.
    for (int32_t p = 0; p < kNumPeticionesRed; ++p) {
        if (!Peticion(p)) continue;
        MensajeRed m;
        switch (p) {
            case PETICION_SALVAR: m.Init(SALVAR_PARTIDA, 0, 0); break;
            case PETICION_CARGAR:
                // A load needs a save made in common during a network turn. Without one the
                // request is answered with a local notice and dropped, and the loop goes on so
                // that a later request can still use this turn.
                if (!PartidaGuardadaComun) {
                    AvisoTemporal = "NQLO";
                    FramesAvisoTemporal = kFramesAvisoNqlo;
                    Peticion(p) = false;
                    continue;
                }
                m.Init(CARGAR_PARTIDA, 0, 0);
                break;
            case PETICION_RESTART: m.Init(RESTART_MISION, 0, 0); break;
            case PETICION_SWITCH_CHEAT:
                m.Init(SWITCH_CHEAT, 0, 0);
                m.EscribeEntero(CamposMensajeRed::kTipoCheat, TipoCheat);
                break;
            case PETICION_SET_CHEAT:
                m.Init(SET_CHEAT, 0, 0);
                m.EscribeEntero(CamposMensajeRed::kTipoCheat, TipoCheat);
                m.EscribeEntero(CamposMensajeRed::kArgumentoCheat, ArgumentoCheat);
                break;
            case PETICION_SALIR_BRIEFING: m.Init(SALIR_DE_BRIEFING, 0, 0); break;
            case PETICION_ABANDONAR: m.Init(ABANDONAR_JUEGO, 0, 0); break;
            case PETICION_PAUSA: m.Init(PAUSAR_JUEGO, 0, 0); break;
            // What remains is the end of a wave. It carries the local identifier because the
            // receivers mark it by player, and the relayed message has to say whose mark it is.
            default:
                m.Init(FIN_WAVE, 0, 0);
                m.EscribeEntero(CamposMensajeRed::kIdJugador, static_cast<int32_t>(Cola->GetIdLocal()));
                break;
        }
        m.EscribeEntero(m.GetTipo() == FIN_WAVE ? CamposMensajeRed::kTurnoFinWave : CamposMensajeRed::kTurno, turno);
        Cola->EnviaServidor(m);
        Peticion(p) = false;
        break;
    }
    // Sent with every turn, whether or not a request went out, and carrying the words of the turn
    // just played although labelled with the later one.
    if (UsaCrc()) EnviaCrc(turno, 0, CrcPosiciones1, CrcPosiciones2);
}

void PartidaRed::CalculaCrcPosiciones() {
    RegistrosCrc.clear();
    if (Entorno) Entorno->GetPosicionesCrc(RegistrosCrc);
    CrcPosiciones(RegistrosCrc, CrcPosiciones1, CrcPosiciones2);
}

void PartidaRed::EnviaCrc(int32_t turno, int32_t tipo, int32_t crc1, int32_t crc2) {
    if (!Cola) return;
    MensajeRed m;
    m.Init(SEND_CRC, 0, 0);
    m.EscribeEntero(CamposMensajeRed::kTurno, turno);
    m.EscribeEntero(CamposMensajeRed::kCrc1, crc1);
    m.EscribeEntero(CamposMensajeRed::kCrc2, crc2);
    m.EscribeEntero(CamposMensajeRed::kTipoCrc, tipo);
    Cola->EnviaServidor(m);
}

void PartidaRed::OnCrc(const MensajeRed& m) {
    int32_t crc1 = m.LeeEntero(CamposMensajeRed::kCrc1);
    int32_t crc2 = m.LeeEntero(CamposMensajeRed::kCrc2);
    if (m.LeeEntero(CamposMensajeRed::kTipoCrc) == 1) {
        // The data checksums reach the host alone and are never relayed.
        if (!Cola || !Cola->IsServidor()) return;
        // The first words to arrive become the reference for the rest, whoever sent them; the host
        // sends its own too. A mismatch puts the host in the state that counts down to leaving.
        if (NumCrcDatos++ == 0) {
            CrcDatos1 = crc1;
            CrcDatos2 = crc2;
        } else if (crc1 != CrcDatos1 || crc2 != CrcDatos2) {
            AvisoTemporal = "VJUI";
            FramesAvisoTemporal = kFramesDesincronizacion;
            EstadoServidor = SERVIDOR_DESINCRONIZADO;
            CuentaDesincronizacion = kFramesDesincronizacion;
        }
        return;
    }
    if (!m.IsConfirmado()) return;
    TurnoRed* t = GetTurno(m.LeeEntero(CamposMensajeRed::kTurno));
    if (!t) {
        Descartados++;
        return;
    }
    // Again the first to arrive sets the reference, here for one turn. CrcRecibido goes back to 0
    // when the turn is played, so words from the slot's earlier use are not compared.
    if (!t->CrcRecibido) {
        t->Crc1 = crc1;
        t->Crc2 = crc2;
        t->CrcRecibido = 1;
    } else if (t->Crc1 != crc1 || t->Crc2 != crc2) {
        // The words of turn n travel labelled n + Colchon (they are sent with that turn's orders).
        if (!Desincronizado && s_Desincronizado) s_Desincronizado(m.LeeEntero(CamposMensajeRed::kTurno) - Colchon);
        Desincronizado = true;
    }
}

void PartidaRed::EnviaOrdenes(int32_t turno) {
    if (!Cola) return;
    int32_t total = Entorno ? Entorno->GetTotalOrdenes() : 0;
    if (total < 0) total = 0;
    MensajeRed m;
    // A message goes out even without orders: a turn is complete only when each player's slot is
    // filled, so silence would stop the game for everybody. The extra size makes room for the
    // packed orders after the header.
    m.Init(ORDENES_USUARIO, 0, 0, static_cast<size_t>(total));
    m.EscribeEntero(CamposMensajeRed::kTurno, turno);
    m.EscribeEntero(CamposMensajeRed::kJugadorOrdenes, static_cast<int32_t>(Cola->GetIdLocal()));
    int32_t n = 0;
    if (Entorno && total > 0) {
        BufferMemoria b;
        if (b.Set(total, m.Datos.data() + CamposMensajeRed::kOrdenes, BufferMemoria::PRESTADO) == 0)
            n = Entorno->VuelcaOrdenes(b);
    }
    // Written last because the count is known only after VuelcaOrdenes has packed them; if the
    // buffer could not be set it stays 0.
    m.EscribeEntero(CamposMensajeRed::kNumOrdenes, n);
    if (!Cola->Cerrada) Cola->EnviaServidor(m);
}

void PartidaRed::EnviaTurnosIniciales() {
    if (!Cola || !Cola->IsServidor()) return;
    // The first orders a player sends, after turn 0, are labelled Colchon, so nobody would fill
    // turns 0 to Colchon - 1. The host fills them for everyone: 4 players with Colchon 3 make 12
    // messages without orders, already confirmed so that they go straight into the slots.
    for (int32_t turno = 0; turno < Colchon; ++turno)
        for (int32_t i = 0; i < Cola->NumJugadores; ++i) {
            MensajeRed m;
            m.Init(ORDENES_USUARIO, 0, 0);
            m.EscribeEntero(CamposMensajeRed::kTurno, turno);
            m.EscribeEntero(CamposMensajeRed::kJugadorOrdenes, static_cast<int32_t>(Cola->Jugadores[i].Id));
            m.SetConfirmado(true);
            Cola->Envia(m);
        }
}

void PartidaRed::MarcaFinTurno() {
    int64_t ahora = Ahora();
    // In counter ticks, like the times it comes from.
    DuracionTurno = static_cast<uint32_t>(static_cast<uint64_t>(ahora - TiempoUltimoTurno));
    // While the end of a wave is awaited turns still run, but this time stands still so that
    // CompruebaEspera sees the wait grow and shows the notice. The activity time does move, which
    // keeps the long-wait warning down.
    if (!EsperandoFinWave) TiempoUltimoTurno = ahora;
    TiempoUltimaActividad = ahora;
    if (AvisoRapido && --CuentaAvisoRapido <= 0) AvisoRapido = false;
}

void PartidaRed::CompruebaEspera() {
    int64_t ahora = Ahora();
    // Avoids a division by zero before IniciaMision has read the counter's frequency.
    double frecuencia = Frecuencia > 0 ? static_cast<double>(Frecuencia) : 1.0;
    auto ms = [&](int64_t desde) {
        return static_cast<int64_t>(static_cast<double>(ahora - desde) / frecuencia * 1000.0);
    };
    int64_t e = ms(TiempoUltimoTurno);
    // A wait of 6000 ms raises the notice in any case; one of 150 ms does so only while the quick
    // warning is active, as after a save, a load or a restart.
    if (e > kMsEspera || (AvisoRapido && e > kMsEsperaRapida)) {
        AvisoEspera = true;
        AvisoEsperaLarga = false;
    }
    if (e > kMsEsperaLarga) {
        // The long warning needs both times past 30 s. It lets the player leave alone, so it must
        // not appear while turns are still being played during the end of a wave.
        if (ms(TiempoUltimaActividad) > kMsEsperaLarga) {
            AvisoEsperaLarga = true;
        } else {
            AvisoEsperaLarga = false;
            FramesPausa = 0;
        }
    }
}

void PartidaRed::Termina() {
    // With no slots ProcesaTurno returns at once and GetTurno finds nothing, so orders that still
    // arrive are counted as discarded until IniciaMision builds the buffer again.
    Turnos.clear();
    Refrescos.clear();
    FinWave.clear();
    EstadoCliente = CLIENTE_NORMAL;
    TurnoActual = NumeroTurno = TurnosHechos = 0;
    CargadosRecibidos = RestarteadosRecibidos = AbandonadosRecibidos = FracasosRecibidos = TerminadosRecibidos = 0;
    TodosFracasados = RestartPedido = MisionTerminada = EsperandoFinWave = false;
    LimpiaPeticiones();
    MisionPorIniciar = true;
}

void PartidaRed::IniciaMision() {
    MisionPorIniciar = false;
    if (Entorno) Entorno->LimpiaDesarrollo();
    EstadoServidor = Cola && Cola->IsServidor() ? SERVIDOR_NORMAL : NO_SOY_SERVER;
    EstadoCliente = CLIENTE_NORMAL;
    TurnoActual = TurnosHechos = 0;
    CargadosRecibidos = RestarteadosRecibidos = AbandonadosRecibidos = FracasosRecibidos = TerminadosRecibidos = 0;
    CuentaSesionPerdida = FramesPausa = 0;
    TodosFracasados = RestartPedido = MisionTerminada = EsperandoFinWave = AvisoRapido = false;
    Frecuencia = PlataformaFrecuencia();
    // Waits are measured from the start of the mission.
    TiempoUltimoTurno = TiempoUltimaActividad = Ahora();
    DuracionTurno = 0;
    // Must be set before CreaTurnos, which sizes the slots with it. The host's counts are compared
    // with this figure, not with the queue's current number of players.
    NumJugadoresTurno = Cola ? Cola->NumJugadores : 0;
    CreaTurnos();
    NumeroTurno = 0;
    TurnoActual = 0;
    LimpiaPeticiones();
    AvisoEsperaLarga = Pausado = AvisoEspera = Desincronizado = SesionPerdida = false;
    AvisoTemporal.clear();
    FramesAvisoTemporal = 0;
    Descartados = 0;
    CrcDatos1 = CrcDatos2 = NumCrcDatos = 0;
    CrcPosiciones1 = CrcPosiciones2 = 0;
    if (UsaCrc() && g_Opciones->comprobarVersionDatos && Entorno && Cola) {
        int32_t crc1 = 0, crc2 = 0;
        Entorno->GetCrcDatos(crc1, crc2);
        // The turn given is of no use for type 1: OnCrc handles the data checksum before it looks
        // at the turn.
        EnviaCrc(1, 1, crc1, crc2);
    }
    ActivaAvisoRapido();
    EnviaTurnosIniciales();
}

void PartidaRed::CreaTurnos() {
    bool internet = g_SesionRed && g_SesionRed->EsSesionInternet();
    int32_t parametro = !g_ParametrosGlobales ? 0
                        : internet            ? g_ParametrosGlobales->ticksColchonRedRemota
                                              : g_ParametrosGlobales->ticksColchonRedLocal;
    Colchon = CalculaColchon(parametro);
    Turnos.clear();
    // Twice Colchon is what the fastest player can need. With Colchon 3 and turn 5 pending here,
    // our orders reach turn 7; another machine may play up to 7 and send orders for 10, the last
    // turn of the window 5 to 10.
    Turnos.resize(static_cast<size_t>(2 * Colchon));
    for (TurnoRed& t : Turnos) {
        t.Ordenes.resize(static_cast<size_t>(NumJugadoresTurno));
        t.Esperadas = NumJugadoresTurno;
    }
    Refrescos.assign(static_cast<size_t>(NumJugadoresTurno), 0);
    FinWave.assign(static_cast<size_t>(NumJugadoresTurno), 0);
}

void PartidaRed::VaciaTurnos() {
    EstadoCliente = CLIENTE_NORMAL;
    // TurnoActual may keep its value: GetTurno counts from it, so with TurnoActual 4 the new turn
    // 0 simply lives in slot 4. The numbering must restart at 0 to match the orders of
    // EnviaTurnosIniciales.
    NumeroTurno = TurnosHechos = 0;
    Desincronizado = false;
    for (TurnoRed& t : Turnos) t.Vacia();
}

void PartidaRed::MisionFracasada() {
    EstadoCliente = CLIENTE_MISION_FRACASADA;
    if (!Cola) return;
    MensajeRed m;
    m.Init(MISION_FRACASADA, 0, 0);
    Cola->EnviaServidor(m);
    // FracasosRecibidos is not cleared here, because other machines may have failed first and
    // their messages are already counted.
    if (Cola->IsServidor()) {
        EstadoServidor = SERVIDOR_MISION_FRACASADA;
        TodosFracasados = RestartPedido = false;
    }
}

void PartidaRed::ActivaAvisoRapido() {
    AvisoRapido = true;
    CuentaAvisoRapido = kTurnosAvisoRapido;
}

void PartidaRed::EnviaAlServidor(int32_t tipo) {
    MensajeRed r;
    r.Init(tipo, 0, 0);
    // Sent unconfirmed, which marks it as a player's report. The host uses this path for its own
    // reports too, and they are counted on arrival with the rest.
    if (Cola) Cola->EnviaServidor(r);
}

void PartidaRed::EnviaRefrescar() {
    if (Cola) EnviaAlServidor(REFRESCAR);
}

void PartidaRed::EnviaMisionTerminada() {
    if (Cola) EnviaAlServidor(MISION_TERMINADA);
}

bool PartidaRed::CuentaPausa() {
    // Frames count towards the exit in RecibeMensajes only during a long wait; at other times the
    // count stays as it is.
    if (AvisoEsperaLarga) FramesPausa++;
    return AvisoEsperaLarga;
}

void PartidaRed::ReiniciaEspera() {
    AvisoEsperaLarga = false;
    FramesPausa = 0;
}

TurnoRed* PartidaRed::GetTurno(int32_t turno) {
    int32_t n = static_cast<int32_t>(Turnos.size());
    // The window holds turns NumeroTurno to NumeroTurno + n - 1. With 6 slots, TurnoActual 4 and
    // NumeroTurno 10, turn 13 is in slot (4 + 3) % 6 = 1, while turns 9 and 16 give null. The
    // pointer holds until Turnos is rebuilt or cleared.
    if (n == 0 || turno < NumeroTurno || turno >= NumeroTurno + n) return nullptr;
    return &Turnos[static_cast<size_t>((TurnoActual + turno - NumeroTurno) % n)];
}

void PartidaRed::DespachaMensaje(std::unique_ptr<MensajeRed> m) {
    if (!m || !Cola) return;
    int32_t tipo = m->GetTipo();
    bool confirmado = m->IsConfirmado();
    bool servidor = Cola->IsServidor();

    // The host confirms a player's request and sends it to every machine, itself included.
    if (servidor && !confirmado && tipo == ORDENES_USUARIO) {
        m->SetConfirmado(true);
        Cola->Envia(*m);
        return;
    }
    if (servidor && !confirmado && EsPeticion(*m)) {
        // The comparison relies on the waiting states being consecutive in the enumeration. One
        // agreed change must finish before another starts, or the acknowledgements of both would
        // be mixed.
        if (EstadoServidor >= ESPERANDO_MENSAJES_PARTIDAS_CARGADAS && EstadoServidor <= SERVIDOR_MISION_FRACASADA) {
            std::fprintf(stderr, "network: request of type %d dropped while the host waits\n", tipo);
            return;
        }
        if (tipo == SALVAR_PARTIDA) {
            // Every machine records the same identity for the save it is about to make.
            std::string clave, mision;
            CreaIdGuardado(clave, mision);
            // Goes out ahead of the confirmed request so that the identity is already stored when
            // the save's turn is played.
            Cola->Envia(MensajeRed::IdGuardado(clave, mision));
        } else if (tipo == CARGAR_PARTIDA) {
            EstadoServidor = ESPERANDO_MENSAJES_PARTIDAS_CARGADAS;
            // Cleared before the confirmed request leaves, so no acknowledgement of this load can
            // be lost. The other counts follow the same order.
            CargadosRecibidos = 0;
        } else if (tipo == RESTART_MISION) {
            EstadoServidor = ESPERANDO_MENSAJES_MISION_RESTARTEADA;
            RestarteadosRecibidos = 0;
        } else if (tipo == ABANDONAR_JUEGO) {
            EstadoServidor = ESPERANDO_MENSAJES_JUEGO_ABANDONADO;
            AbandonadosRecibidos = 0;
        }
        m->SetConfirmado(true);
        Cola->Envia(*m);
        return;
    }

    if (tipo == ORDENES_USUARIO || (EsProgramado(tipo) && confirmado)) {
        if (!confirmado) return;
        int32_t turno = TurnoDe(*m);
        TurnoRed* t = GetTurno(turno);
        if (!t) {
            std::fprintf(stderr, "network: message of type %d for turn %d outside turns %d-%d dropped\n", tipo, turno,
                         NumeroTurno, NumeroTurno + static_cast<int32_t>(Turnos.size()) - 1);
            Descartados++;
            return;
        }
        if (tipo != ORDENES_USUARIO) {
            t->Mensajes.push_back(std::move(m));
            return;
        }
        uint32_t id = static_cast<uint32_t>(m->LeeEntero(CamposMensajeRed::kJugadorOrdenes));
        int32_t i = Cola->FindJugador(id);
        // A second message for a filled slot is dropped and the first kept; replacing it would
        // raise Recibidas twice for one player and upset IsCompleto.
        if (i < 0 || i >= static_cast<int32_t>(t->Ordenes.size()) || t->Ordenes[static_cast<size_t>(i)]) {
            std::fprintf(stderr, "network: orders of player %u for turn %d dropped\n", id, turno);
            Descartados++;
            return;
        }
        t->Ordenes[static_cast<size_t>(i)] = std::move(m);
        t->Recibidas++;
        return;
    }

    switch (tipo) {
        case DESPAUSAR_JUEGO:
            if (confirmado) {
                EstadoCliente = CLIENTE_NORMAL;
                Pausado = false;
            }
            break;
        case PARTIDA_CARGADA:
            if (servidor) CargadosRecibidos++;
            break;
        case MISION_RESTARTEADA:
            if (servidor) RestarteadosRecibidos++;
            break;
        case JUEGO_ABANDONADO:
            if (servidor) AbandonadosRecibidos++;
            break;
        case REANUDAR_DESPUES_DE_PARTIDA_CARGADA:
        case REANUDAR_DESPUES_DE_RESTART_MISION: VaciaTurnos(); break;
        case SEND_ID_QUICKSAVE:
            ClaveSalvado = m->GetTexto(0);
            MisionSalvado = m->GetTexto(1);
            break;
        case REFRESCAR:
            if (!confirmado && servidor) {
                int32_t i = Cola->FindJugador(m->De);
                if (i < 0 || i >= static_cast<int32_t>(Refrescos.size())) break;
                // Counted by player, and one is taken from each when the host confirms: 2, 1, 0
                // waits; the third player's message makes 2, 1, 1, the refresh is sent and 1, 0, 0
                // remain. The confirmed copy restarts the wait times on arrival.
                Refrescos[static_cast<size_t>(i)]++;
                bool todos = true;
                for (int32_t r : Refrescos) todos = todos && r > 0;
                if (!todos) break;
                for (int32_t& r : Refrescos) r--;
                m->SetConfirmado(true);
                Cola->Envia(*m);
            } else if (confirmado) {
                TiempoUltimoTurno = TiempoUltimaActividad = Ahora();
            }
            break;
        case MISION_TERMINADA:
            if (!confirmado && servidor) {
                if (++TerminadosRecibidos == NumJugadoresTurno) {
                    m->SetConfirmado(true);
                    Cola->Envia(*m);
                }
            } else if (confirmado) {
                MisionTerminada = true;
            }
            break;
        case SEND_CRC: OnCrc(*m); break;
        case CHAT: OnChat(*m); break;
        case MISION_FRACASADA:
        // Needed in the normal state as well: another machine may report its failure before this
        // one has reached its own, and the host must count it.
        case RESTART_MISION_FRACASADA: DespachaMensajeReducido(std::move(m)); break;
        default: break;
    }
}

void PartidaRed::DespachaMensajeReducido(std::unique_ptr<MensajeRed> m) {
    if (!m || !Cola) return;
    if (m->GetTipo() == MISION_FRACASADA) {
        if (Cola->IsServidor()) FracasosRecibidos++;
    } else if (m->GetTipo() == RESTART_MISION_FRACASADA) {
        if (!m->IsConfirmado()) {
            if (Cola->IsServidor()) RestartPedido = true;
            return;
        }
        // The restart comes first and the report after it, since the host hands out the initial
        // orders once all have reported. The new state is set last and takes this machine out of
        // the reduced dispatch.
        if (Entorno) Entorno->ReiniciaMision();
        EnviaAlServidor(MISION_RESTARTEADA);
        EstadoCliente = ESPERANDO_REANUDAR_DESPUES_DE_RESTART_MISION;
        ActivaAvisoRapido();
    }
}
