// The messages the network lobbies send.
#include "Main/GestorAplicacion.h"
#include "Red/ColaMensajesRed.h"
#include "Red/MensajeRed.h"
#include "Red/PartidaRed.h"

namespace {

// Builds the lobby messages and hands them to the message queue, doing nothing while there is no
// queue. Each method sizes a zeroed payload with Init, writes its fields at the CamposMensajeRed
// offsets and sends it. The player's own choices go out through EnviaServidor, while confirmed
// player data, colours, game settings and cheats go through Envia.
constexpr int32_t kEntradasAsignacion = 10;

} // namespace

void PartidaRed::EnviaAliadoEscogido(int32_t indice) {
    if (!Cola) return;
    MensajeRed m;
    m.Init(SET_ALIADO_ESCOGIDO, 0, 0);
    m.EscribeEntero(CamposMensajeRed::kIndicePersonaje, indice);
    Cola->EnviaServidor(m);
}

// The unconfirmed form: the id is the local one and the confirmation byte keeps the zero from
// Init.
void PartidaRed::EnviaDatosJugador(int32_t valor) {
    if (!Cola) return;
    MensajeRed m;
    m.Init(SET_DATOS_JUGADOR, 0, 0);
    m.EscribeEntero(CamposMensajeRed::kIdJugador, static_cast<int32_t>(Cola->GetIdLocal()));
    m.EscribeEntero(CamposMensajeRed::kValorJugador, valor);
    Cola->EnviaServidor(m);
}

void PartidaRed::EnviaDatosJugadorConfirmado(uint32_t idJugador, int32_t valor) {
    if (!Cola) return;
    MensajeRed m;
    m.Init(SET_DATOS_JUGADOR, 0, 0);
    m.EscribeEntero(CamposMensajeRed::kIdJugador, static_cast<int32_t>(idJugador));
    m.EscribeEntero(CamposMensajeRed::kValorJugador, valor);
    // Must come after Init, because the offset of the confirmation byte is looked up from the type
    // stored in the payload.
    m.SetConfirmado(true);
    Cola->Envia(m);
}

void PartidaRed::EnviaColorJugador(uint32_t idJugador, int32_t color) {
    if (!Cola) return;
    MensajeRed m;
    m.Init(SET_COLOR_JUGADOR, 0, 0);
    m.EscribeEntero(CamposMensajeRed::kIdJugador, static_cast<int32_t>(idJugador));
    m.EscribeEntero(CamposMensajeRed::kColor, color);
    Cola->Envia(m);
}

void PartidaRed::EnviaDatosPartida(bool versus, int32_t dificultad, const int32_t* asignacion) {
    if (!Cola) return;
    MensajeRed m;
    m.Init(SET_DATOS_PARTIDA, 0, 0);
    // All ten entries are written, -1 standing in when there is no assignment. Entry 9 starts at 1
    // + 4 * 9 = 37 and ends at 40, right before the kVersus byte at 41.
    for (int32_t i = 0; i < kEntradasAsignacion; ++i)
        m.EscribeEntero(CamposMensajeRed::kAsignacion + 4 * static_cast<size_t>(i), asignacion ? asignacion[i] : -1);
    m.EscribeByte(CamposMensajeRed::kVersus, versus ? 1 : 0);
    m.EscribeEntero(CamposMensajeRed::kDificultad, dificultad);
    m.EscribeEntero(CamposMensajeRed::kVersionDatos, VersionDatos);
    m.EscribeEntero(CamposMensajeRed::kVersionPrograma, VersionPrograma);
    m.EscribeByte(CamposMensajeRed::kCoincideGuardada, PartidaGuardadaComun ? 1 : 0);
    Cola->Envia(m);
}

void PartidaRed::EnviaDatosCheats(int32_t turno) {
    if (!Cola) return;
    MensajeRed m;
    m.Init(SET_DATOS_CHEATS, 0, 0);
    m.EscribeEntero(CamposMensajeRed::kTurno, turno);
    m.EscribeByte(CamposMensajeRed::kCheatInvulnerable, GestorAplicacion::IsInvulnerable() ? 1 : 0);
    m.EscribeByte(CamposMensajeRed::kCheatProtagonistas, GestorAplicacion::IsInvulnerableProtas() ? 1 : 0);
    // Without the application these two bytes stay at the zero Init gave them, which reads as
    // switched off.
    if (g_GestorAplicacion) {
        m.EscribeByte(CamposMensajeRed::kCheatInvisible, g_GestorAplicacion->invisible ? 1 : 0);
        m.EscribeByte(CamposMensajeRed::kCheatControlTodos, g_GestorAplicacion->controlables ? 1 : 0);
    }
    Cola->Envia(m);
}
