// The network game as the application sees it: starting from the command line, connecting,
// hosting or joining a session for a network mission, the table of the session's players, the
// shared quick-save check, starting and leaving the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ColaMensajesRed;
class GEBitmap;
class GELibreriaGrafica;
class MensajeRed;

constexpr int32_t kNumColoresJugador = 8;
constexpr int32_t kVersionProgramaRed = 2;
constexpr size_t kMaxTextoLineaRed = 32;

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

    // Shows the text of that string-table id in an error box and asks the program to quit.
    void ErrorFatal(const char* idTexto);

    // The restart request that the runner honours at its next turn.
    void PideReinicio() { reinicioPedido = true; }
    bool reinicioPedido = false;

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
// The player colour (5:6:5) of the index; entry 0 above 7.
uint16_t GetColorJugador(int32_t indice);
