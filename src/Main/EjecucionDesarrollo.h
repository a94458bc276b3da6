// The developer switches of a run without a player: "-Ticks N" runs N world ticks as fast as
// possible and leaves, "-Captura F" writes the last frame as a picture, "-GrabaPartida F" saves
// the game, "-CargaPartida F" loads a saved game instead of showing the menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class OpcionesLinea;
struct GEDatosSuperficie;

struct SwitchesDesarrollo {
    int32_t ticks = -1; // -1: no "-Ticks"
    std::string captura, grabaPartida, cargaPartida;
    // "-Camino TOKEN PLACE [CORRER] ...": its words; empty without the switch.
    std::vector<std::string> camino;
    // "-Ordenes F", "-Pasos F", "-Traza F", "-Informe F", "-TrazaMision F", "-Entrada F", "-Mensajes F",
    // "-Estado F", "-Graba NAME": each value whole (a path may hold '-').
    std::string ordenes, pasos, traza, informe, trazaMision, entrada, mensajes, estado, graba;
    // "-Desincroniza TICK TOKEN": -1 without the switch.
    int32_t desincronizaTick = -1;
    std::string desincronizaToken;
    // "-DibujaCadaFrame" (and no "-NoDraw"): a run of ticks draws every frame, still unseen.
    bool dibujaCadaFrame = false;
    // Read from the command line; false (with a message) when "-Ticks" is not a number >= 0,
    // "-Camino" has no place, or "-Desincroniza" is not a tick and a token or comes without the
    // network start (-playername with -host or -ip), or "-Graba" comes without "-Warp" or with
    // "-CargaPartida".
    bool Lee(const OpcionesLinea& opciones);
    bool IsEjecucionTicks() const { return ticks >= 0; }
};

// The back buffer (16-bit 5:6:5) widened to 8 bits a channel by bit replication, as 32-bit pixels
// (B, G, R, 0) for the BMP writer.
std::vector<uint32_t> AmpliaPixels565(const GEDatosSuperficie& datos);
// Writes a screenshot as a BMP file: a 5:6:5 back buffer widened as above, any other depth as it
// is. True on success.
bool GrabaCapturaBMP(const char* ruta, const GEDatosSuperficie& datos);

// Follows a "-Ticks" run frame by frame and says what the main loop does next.
class EjecucionDesarrollo {
public:
    enum class Paso { Sigue, Captura, Graba, Fin };

    void Configura(const SwitchesDesarrollo& s);
    // A run that starts in the menus: until a mission has loaded once, none running is no failure.
    void SetEsperaPrimeraMision(bool espera) { esperaPrimeraMision_ = espera; }
    bool IsActiva() const { return s_.IsEjecucionTicks(); }
    // After the frame's update: whether the mission is there, the ticks left, whether every view
    // is ready and whether the game screen is the current one. Captura: this frame is drawn and
    // written; Graba: the game is saved now; Fin: the run ends with GetCodigo. With its ticks spent
    // the run still waits for the game screen once (a mission's briefing plays before its tick 0),
    // and in a network game while the other machines have still to play the turns played here
    // ("otrosPorTerminar": leaving before them would leave them waiting for this one's turns).
    Paso TrasUpdate(bool misionCargada, int32_t ticksPendientes, bool vistasPreparadas, bool enJuego = true,
                    bool otrosPorTerminar = false);
    // In place of TrasUpdate once the mission has asked for its end screen: the ticks left no
    // longer count; after one frame of that screen the run writes its picture (that screen's),
    // saves and ends as after its last tick.
    Paso TrasFinMision(bool misionCargada);
    // After TrasUpdate, each frame: whether the inventory window, open over a world that stands still
    // while it is, is to be closed now. The run has ticks left to play and its input has posted
    // nothing and had nothing to come for kFramesVentanaQuieta frames running: nothing else would
    // close it.
    bool IsVentanaQuieta(bool ventanaAbierta, bool entradaQuieta, int32_t ticksPendientes);
    // Before TrasUpdate, each frame: whether the run, its ticks spent while the inventory window
    // stands open, still waits for its input there (lines that need no tick, such as the window's
    // clicks and frame waits), so that its picture shows what they did. It waits until the input
    // has posted nothing and had nothing to come for kFramesEntradaQuieta frames running.
    bool EsperaEntradaVentana(bool ventanaAbierta, bool entradaQuieta, int32_t ticksPendientes);
    // The picture was written (or not): the run goes on to the save.
    void CapturaHecha(bool ok);
    // The save at the end was made (or failed); the run ends.
    void GrabacionHecha(bool ok);
    // Whether this frame of a run of ticks is drawn (it is never presented): only once the ticks are
    // spent and the picture is still to be written, so that the views get ready and the picture has
    // something to show; every frame under "-DibujaCadaFrame"; the menus' frames of a run that
    // starts in them, until a mission has loaded.
    bool IsDibujoPedido() const {
        return IsActiva() &&
               (s_.dibujaCadaFrame || (capturaPendiente_ && ticksGastados_) || (esperaPrimeraMision_ && !misionVista_));
    }
    int GetCodigo() const { return codigo_; }
    bool IsTerminada() const { return terminada_; }
    const SwitchesDesarrollo& GetSwitches() const { return s_; }

    // Frames allowed for the views to become ready before the picture is given up.
    static constexpr int32_t kFramesEsperaVistas = 20000;
    // Frames allowed for the game screen to come before the run ends where it stands.
    static constexpr int32_t kFramesEsperaJuego = 20000;
    // Frames the inventory window stands open with no input before the run closes it: clicks
    // posted before reach it within them.
    static constexpr int32_t kFramesVentanaQuieta = 10;
    // Quiet frames after which the input under the window of a run whose ticks are spent is over:
    // a line waiting for a state already reached is played in the frame that reaches it.
    static constexpr int32_t kFramesEntradaQuieta = 2;

private:
    SwitchesDesarrollo s_;
    bool capturaPendiente_ = false;
    bool grabacionPendiente_ = false;
    bool terminada_ = false;
    bool ticksGastados_ = false;
    bool juegoVisto_ = false;
    bool esperaPrimeraMision_ = false;
    bool misionVista_ = false;
    int32_t framesEspera_ = 0;
    int32_t framesEsperaJuego_ = 0;
    int32_t framesFinMision_ = 0;
    int32_t framesVentanaQuieta_ = 0;
    int32_t framesEntradaQuieta_ = 0;
    int codigo_ = 0;
};
