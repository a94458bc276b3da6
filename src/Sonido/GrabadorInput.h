// The input recorder: writes, per frame, the held state of the tracked keys and mouse buttons,
// the frame's input events and the captured mouse's movement as text lines that the player reads
// back at the same frame positions; with GrabaSav and Continua a long recording is made in pieces.
#pragma once

#include "Sonido/EventoInput.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class FicheroDisco;

// The five header lines of a recording: what besides the input shapes a replay.
struct CabeceraGrabacion {
    char mision[260] = {};
    char directorio[260] = {};
    int32_t anchoVideo = 0;
    int32_t altoVideo = 0;
    uint8_t interruptores[5] = {};
    uint8_t margen = 0;
    uint8_t terminal = 0;
};

class Fichero;
// Reads the five header lines; false when one is missing or holds no number where one belongs.
bool LeeCabeceraGrabacion(Fichero& f, CabeceraGrabacion& c);

// The tags of the developer's script lines a recording carries after its header: timed orders,
// steps and messages.
inline constexpr const char* kTagsLineasDesarrollo[] = {"DORD", "DPAS", "DMEN"};
// The longest script line a recording carries whole (its player reads shorter lines than that).
inline constexpr size_t kMaxLineaDesarrollo = 240;

// The tag of a recorded event code; null for codes that are not recorded.
const char* TagEventoGrabado(uint32_t tipo);
// The event code of a tag; 0 when the tag is not an event's.
uint32_t TipoEventoGrabado(const char* tag);

class GrabadorInput {
public:
    GrabadorInput() = default;
    ~GrabadorInput();
    GrabadorInput(const GrabadorInput&) = delete;
    GrabadorInput& operator=(const GrabadorInput&) = delete;

    // Starts a recording into "fichero" (a program path: "OUTPUT\X.ROL", or "\KSTV2\OUTPUT\X.ROL");
    // with "conLog" the frame log goes to OUTPUT\DebugInfo.Rec. 0 on success, 1 when the file
    // cannot be created (nothing is then recording).
    int Empieza(const char* directorio, const char* mision, const char* fichero, bool margen, bool terminal,
                bool conLog);
    // Closes the pending run and saves a copy of the recording as OUTPUT\<copia> and the state to
    // go on from as OUTPUT\<estado>; the recording goes on. 1, told to the player, when either
    // cannot be written.
    int GrabaSav(const char* copia, const char* estado, bool terminal, bool margen);
    // Goes on with a recording saved by GrabaSav: the copy replaces the recording file, which is
    // then appended to. 0 on success, 1 when the state file or the copy cannot be used.
    int Continua(const char* copia, const char* estado);
    void Termina();
    void FinFrame() { Termina(); }

    // Once per frame, before the frame's events: the frame's key and button bits.
    void GrabaFrame(uint32_t teclado, uint32_t botones);
    void CierraRacha();
    void GrabaEvento(const EventoInput& evento);
    void GrabaCaptura();
    void GrabaRatonFuera();
    void GrabaMovimiento(int32_t dx, int32_t dy, int32_t rueda);
    // Written into the log as it is; callers end their lines with CR LF.
    void EscribeLinea(const char* texto);
    // The developer hotkey: the next frame writes a mark line.
    void MarcaUsuario() { marcaUsuario_ = true; }
    // Lines of the developer's timed scripts (a tag of four letters, a blank and the script's line)
    // that the next recording writes after its header, so that its playback gives them again.
    void SetLineasDesarrollo(std::vector<std::string> lineas) { lineasDesarrollo_ = std::move(lineas); }

    bool IsAbierto() const { return abierto_; }
    bool IsConLog() const { return conLog_; }
    int32_t GetNumFrame() const { return numFrame_; }
    const CabeceraGrabacion& GetCabeceraContinua() const { return cabeceraContinua_; }
    const std::string& GetRuta() const { return ruta_; }

private:
    void Escribe(const char* formato, ...) __attribute__((format(printf, 2, 3)));
    // Closes the pending run as Termina writes it.
    void CierraRachaFinal();
    void CierraFicheros();
    void EscribeCabecera(const CabeceraGrabacion& c);

    bool abierto_ = false;
    int32_t numFrame_ = 0;
    int32_t racha_ = 0;
    bool estadoPendiente_ = false;
    uint32_t tecladoFrame_ = 0;
    uint32_t tecladoRacha_ = 0;
    uint32_t botonesEscritos_ = 0;
    bool marcaUsuario_ = false;
    CabeceraGrabacion cabecera_;
    CabeceraGrabacion cabeceraContinua_;
    FicheroDisco* log_ = nullptr;
    FicheroDisco* fichero_ = nullptr;
    std::string ruta_; // program path of the recording
    std::vector<std::string> lineasDesarrollo_;
    bool conLog_ = false;
};

extern GrabadorInput* g_GrabadorInput;
