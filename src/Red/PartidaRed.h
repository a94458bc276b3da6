// The network game as the application sees it: starting from the command line, connecting,
// hosting or joining a session for a network mission, the table of the session's players, the
// shared quick-save check, starting and leaving the game.
#pragma once

#include "Red/TurnoRed.h"
#include "Ventanas/EditTexto.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ColaMensajesRed;
class GEAreaDibujo;
class GEBitmap;
class GEFuente;
class GELibreriaGrafica;
class MensajeRed;

constexpr int32_t kNumColoresJugador = 8;
constexpr int32_t kVersionProgramaRed = 2;
constexpr size_t kMaxTextoLineaRed = 32;
constexpr int32_t kMaxLineasChat = 30;
constexpr size_t kMaxTextoChat = 59;

// One line of the chat history.
struct LineaChat {
    std::string Texto;
    uint16_t Color = 0;
};

// One player of the session as the game sees him.
struct JugadorRed {
    std::string Nombre;
    int32_t Color = -1;
    uint32_t Id = 0;
    int32_t PersonajesAsignados = 0;
    int32_t Bando = 0;
    std::optional<std::string> MisionGuardada;
    std::optional<std::string> ClaveGuardada;
};

// The host's states while a network mission runs.
enum EstadoServidorRed : int32_t {
    NO_SOY_SERVER = 0,
    SERVIDOR_NORMAL = 1,
    ESPERANDO_MENSAJES_PARTIDAS_CARGADAS = 2,
    ESPERANDO_MENSAJES_JUEGO_ABANDONADO = 3,
    ESPERANDO_MENSAJES_MISION_RESTARTEADA = 4,
    SERVIDOR_MISION_FRACASADA = 5,
    SERVIDOR_DESINCRONIZADO = 6,
};
// Every machine's own state while a network mission runs.
enum EstadoClienteRed : int32_t {
    CLIENTE_NORMAL = 0,
    ESPERANDO_REANUDAR_DESPUES_DE_PARTIDA_CARGADA = 1,
    ESPERANDO_SESION_LOST_DESPUES_DE_ABANDONAR_JUEGO = 2,
    ESPERANDO_REANUDAR_DESPUES_DE_RESTART_MISION = 3,
    CLIENTE_MISION_FRACASADA = 4,
    JUEGO_PAUSADO = 5,
};
const char* GetNombreEstadoServidor(int32_t estado);
const char* GetNombreEstadoCliente(int32_t estado);

// The game-changing requests a machine sends at the end of a turn, in the order they are tried.
enum PeticionRed : int32_t {
    PETICION_SALVAR,
    PETICION_CARGAR,
    PETICION_RESTART,
    PETICION_SWITCH_CHEAT,
    PETICION_SET_CHEAT,
    PETICION_SALIR_BRIEFING,
    PETICION_ABANDONAR,
    PETICION_PAUSA,
    PETICION_FIN_WAVE,
    kNumPeticionesRed
};

// The screen the main menu opens for a network game started from the command line.
enum class PantallaRedPedida { Ninguna, PerfilRed, MisionesRed, EsperaServidor };

class PartidaRed {
public:
    PartidaRed();
    ~PartidaRed();
    PartidaRed(const PartidaRed&) = delete;
    PartidaRed& operator=(const PartidaRed&) = delete;

    // Loads DATA\RED\Red.grl and copies the versions; 0 or the library's load error.
    int Start();
    void Free();
    // The network start of the command line ("playername" with "host" or "ip"); non-zero when it
    // failed and the program is to quit.
    int StartDesdeOpciones();
    int Conecta(int32_t conexion, const char* direccion);
    // Hosts or joins the first session found for the mission; a failure is fatal.
    void AbreSesion(int32_t mision);
    // The same without the fatal error; 0 or the error.
    int AbreSesionEx(bool servidor, int32_t sesion, int32_t mision);
    void VuelveMenuRed();
    int ReiniciaSesion();
    void CierraCola();
    // Host only: closes the session to newcomers and tells every machine to start (cargar: from
    // the network quick save).
    void EmpiezaPartida(bool cargar);
    void Abandona();

    // Null when absent or out of range.
    JugadorRed* FindJugador(uint32_t id);
    JugadorRed* GetJugador(int32_t indice);
    int32_t GetNumJugadores() const { return static_cast<int32_t>(Jugadores.size()); }
    void ActualizaJugadores();
    void AsignaColores();
    void CompruebaPartidaGuardada();
    void OnColorJugador(const MensajeRed& m);
    void OnIdPartidaJugador(const MensajeRed& m);
    // A lobby's SET_DATOS_CHEATS: the invisibility and all-controllable switches.
    void OnDatosCheats(const MensajeRed& m);
    // The lobbies' messages. Requests go to the host, the rest to every machine.
    void EnviaAliadoEscogido(int32_t indice);
    void EnviaDatosJugador(int32_t valor);
    void EnviaDatosJugadorConfirmado(uint32_t idJugador, int32_t valor);
    void EnviaColorJugador(uint32_t idJugador, int32_t color);
    // Without a table every entry is -1.
    void EnviaDatosPartida(bool versus, int32_t dificultad, const int32_t* asignacion);
    void EnviaDatosCheats(int32_t turno);
    // While a mission runs, the load is asked for at a turn on every machine; otherwise the
    // network quick save loads now.
    void CargaPartidaRed();
    // The network quick save's file name.
    void GetNombreCargaRapida(char* buf, int len) const;

    // Shows the text of that string-table id in an error box and asks the program to quit.
    void ErrorFatal(const char* idTexto);

    // The restart request that the runner honours at its next turn.
    void PideReinicio() { reinicioPedido = true; }
    bool reinicioPedido = false;
    // A request byte; the restart request is reinicioPedido.
    bool& Peticion(int32_t p) { return p == PETICION_RESTART ? reinicioPedido : Peticiones[p]; }
    void PideRed(int32_t p) { Peticion(p) = true; }
    // The briefing's voice wait is over here: tell the others and wait for every player's report.
    void PideListo() {
        PideRed(PETICION_FIN_WAVE);
        EsperandoFinWave = true;
    }
    void LimpiaPeticiones() {
        for (int32_t p = 0; p < kNumPeticionesRed; ++p) Peticion(p) = false;
    }

    // The turn engine runs: a session's queue, a world and primed turns.
    bool IsTurnosActivos() const { return Cola && Entorno && !Turnos.empty(); }
    // The lockstep turns. One network frame: what arrived, the host's waits, then at most one turn.
    void RunTurno();
    // Once this machine has stopped playing turns: whether another one has still to play the turns
    // played here (its orders sent after the last of them have not arrived), the session open and
    // not silent for the long wait.
    bool OtrosPorTerminar();
    void RecibeMensajes();
    void ActualizaServidor();
    void ProcesaTurno();
    void EjecutaMensajesTurno();
    void EjecutaOrdenesTurno();
    void EnviaPeticiones(int32_t turno);
    void EnviaOrdenes(int32_t turno);
    void EnviaTurnosIniciales();
    void MarcaFinTurno();
    void CompruebaEspera();
    void QuitaAvisoEspera();
    // Sets the engine up when a network mission or its briefing starts.
    void IniciaMision();
    // A new mission was loaded: the turns of the last one are dropped and the engine waits for the
    // first state that shows the new one to start it.
    void Termina();
    void CreaTurnos();
    // The host's go after a load or a restart: turn 0 again with an empty buffer.
    void VaciaTurnos();
    void MisionFracasada();
    void ActivaAvisoRapido();
    // A bodiless message of that type to the host.
    void EnviaAlServidor(int32_t tipo);
    // A loading machine is busy: the others restart their waiting clocks when every player has
    // sent one of these.
    void EnviaRefrescar();
    // The mission reached its end here; the host tells every machine once all have.
    void EnviaMisionTerminada();
    bool CuentaPausa();
    void ReiniciaEspera();
    // Chat: the input line, the history and the last line received.
    void AbreChat();
    // True when the open chat line took the key event.
    bool OnTeclaChat(const EventoInput& e);
    void EnviaChat(const char* texto);
    void OnChat(const MensajeRed& m);

    // The network status over a drawn mission: notices, chat, desynchronisation.
    void DrawEstado(GEAreaDibujo& area);
    // The lost connection and the timed notice, for the network menu screens.
    void DrawEstadoCorto(GEAreaDibujo& area);
    // The timed notice, one frame of it.
    void DrawAvisoTemporal(GEAreaDibujo& area);
    // The popup centred on the screen with the string-table text of that id inside.
    void DrawAviso(GEAreaDibujo& area, const char* idTexto);
    // The text wrapped at blanks and centred line by line within the width.
    void DrawTextoAjustado(GEAreaDibujo& area, const char* texto, int32_t ancho, int32_t x, int32_t y, int32_t margenX,
                           int32_t margenY);
    // Bytes of the text up to the end of the last whole word within the width; a first word
    // wider than that is taken whole.
    static int32_t CortaLinea(const char* texto, const GEFuente& fuente, int32_t anchoMax);
    void DrawFps(GEAreaDibujo& area, bool muestraColchon);

    // The in-game dispatcher, and the one used while the local mission has failed.
    void DespachaMensaje(std::unique_ptr<MensajeRed> m);
    void DespachaMensajeReducido(std::unique_ptr<MensajeRed> m);
    // The turn buffer slot of that turn; null when the turn lies outside the buffer's reach.
    TurnoRed* GetTurno(int32_t turno);
    // The positions checksum of the world after this turn's tick.
    void CalculaCrcPosiciones();
    void EnviaCrc(int32_t turno, int32_t tipo, int32_t crc1, int32_t crc2);
    void OnCrc(const MensajeRed& m);
    static int32_t CalculaColchon(int32_t parametro) { return parametro > 0 ? parametro : 1; }
    // Told of each turn played with the checksum on (its number and the positions' words after
    // it), and of the turn whose words first differ between two machines; installed by a
    // developer run's report.
    static inline void (*s_TurnoJugado)(int32_t turno, int32_t crc1, int32_t crc2) = nullptr;
    static inline void (*s_Desincronizado)(int32_t turno) = nullptr;
    // Told of each chat line taken into the history, as it stands there.
    static inline void (*s_LineaChat)(const std::string& linea) = nullptr;

    EntornoTurnosRed* Entorno = nullptr;
    int32_t EstadoServidor = NO_SOY_SERVER;
    int32_t EstadoCliente = CLIENTE_NORMAL;
    int32_t Colchon = 1;
    std::vector<TurnoRed> Turnos;
    int32_t TurnoActual = 0;
    int32_t NumeroTurno = 0;
    int32_t TurnosHechos = 0;
    int32_t NumJugadoresTurno = 0;
    int32_t CargadosRecibidos = 0, RestarteadosRecibidos = 0, AbandonadosRecibidos = 0;
    int32_t FracasosRecibidos = 0, TerminadosRecibidos = 0;
    bool TodosFracasados = false;
    bool RestartPedido = false;
    bool MisionTerminada = false;
    // A network quick load is under way: the states entered by the load leave the engine as it is.
    bool CargandoPartida = false;
    // Set by Termina until IniciaMision runs.
    bool MisionPorIniciar = false;
    std::vector<int32_t> Refrescos;
    std::vector<uint8_t> FinWave;
    bool EsperandoFinWave = false;
    int32_t CuentaDesincronizacion = 0;
    bool Desincronizado = false;
    bool Pausado = false;
    int64_t Frecuencia = 1;
    int64_t TiempoUltimoTurno = 0;
    int64_t TiempoUltimaActividad = 0;
    uint32_t DuracionTurno = 0;
    bool AvisoEspera = false;
    bool AvisoEsperaLarga = false;
    bool AvisoRapido = false;
    int32_t CuentaAvisoRapido = 0;
    bool SesionPerdida = false;
    int32_t CuentaSesionPerdida = 0;
    int32_t FramesPausa = 0;
    bool Peticiones[kNumPeticionesRed] = {};
    int32_t TipoCheat = 0;
    int32_t ArgumentoCheat = 0;
    // The timed notice (a string-table id) and the frames it has left.
    std::string AvisoTemporal;
    int32_t FramesAvisoTemporal = 0;
    // Chat. FuenteEstado (null: the application's chat font) draws the chat and the notices.
    int32_t NumLineasChat = 3;
    LineaChat LineasChat[kMaxLineasChat];
    int32_t NumChat = 0;
    bool ChatActivo = false;
    EditTexto EditChat;
    bool MuestraHistorial = false;
    bool MuestraUltimaLinea = false;
    int32_t FramesUltimaLinea = 0;
    GEFuente* FuenteEstado = nullptr;
    // The identity of the next save, as the host announced it.
    std::string ClaveSalvado, MisionSalvado;
    // The host's identity for a save made now: the current profile's name with the local date and
    // time, and the game session's mission.
    void CreaIdGuardado(std::string& clave, std::string& mision) const;
    int32_t CrcPosiciones1 = 0, CrcPosiciones2 = 0;
    int32_t CrcDatos1 = 0, CrcDatos2 = 0, NumCrcDatos = 0;
    std::vector<PosicionCrc> RegistrosCrc;
    // Messages dropped as unsound for the turn engine (a turn out of reach, a second orders
    // message of a player for a turn, an unknown player).
    int32_t Descartados = 0;

    bool Arrancada = false;
    ColaMensajesRed* Cola = nullptr;
    std::vector<JugadorRed> Jugadores;
    GELibreriaGrafica* LibreriaRed = nullptr;
    GEBitmap* VentanaPopup = nullptr;
    int32_t VersionDatos = 0;
    int32_t VersionPrograma = kVersionProgramaRed;
    bool PartidaGuardadaComun = false;
    std::optional<std::string> IdGuardado;
    std::optional<std::string> MisionGuardado;
    bool DesdeLineaOrdenes = false;
    bool ArrancaServidor = false;
    std::string DireccionServidor;
    std::string NombreJugadorLinea;
    // Set by VuelveMenuRed and StartDesdeOpciones; the main menu takes it when it opens.
    PantallaRedPedida PantallaPedida = PantallaRedPedida::Ninguna;
};

// True when, after any leading blanks, the text has at least 4 characters before its first blank.
bool EsTextoValido(const char* texto);
// The session made again, or only freed.
void ReiniciaSesionRed();
void CierraSesionRed();
// The player colour (5:6:5) of the index; entry 0 above 7.
uint16_t GetColorJugador(int32_t indice);
