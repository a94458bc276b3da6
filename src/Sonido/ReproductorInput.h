// The input player: reads a recording back at the frame positions where it was written and feeds
// its key and button state and its events to the game in place of live input; runs the rolling
// script (.CSA) that goes with it and draws the script's pictures over the game.
#pragma once

#include "Sonido/EventoInput.h"
#include "Sonido/GrabadorInput.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Fichero;
class FicheroDisco;
class GEAreaDibujo;
class GEBitmap;
class GELibreriaGrafica;

// One entry of a rolling script.
struct EntradaGuion {
    enum { BITMAP = 0, WAVE = 1, ACT_TECLAS = 2, DEACT_TECLAS = 3, OTRO = -1 };
    int32_t vuelta = 0;
    int32_t tipo = OTRO;
    std::string nombre;
    int32_t x = 0, y = 0, tiempo = 0;
};

class ReproductorInput {
public:
    // Line buffers: header lines 1 and 2, the other header lines, body lines.
    static constexpr int32_t kLineaNombre = 260;
    static constexpr int32_t kLineaCabecera = 255;
    static constexpr int32_t kLineaCuerpo = 512;
    // The pictures of the rolling scripts.
    static constexpr const char* kLibreriaRolling = "DATA\\BRIEFING\\Rolling.grl";

    ReproductorInput();
    virtual ~ReproductorInput();
    ReproductorInput(const ReproductorInput&) = delete;
    ReproductorInput& operator=(const ReproductorInput&) = delete;

    // Opens a recording: "OUTPUT\" and the name, or the name as given (a program path; "\KSTV2\OUTPUT\"
    // stands for the output folder). 0 when the playback starts; 1 when the file cannot be opened,
    // its header cannot be read or the rolling library cannot be loaded.
    int Empieza(const char* fichero, const char* prefijoCapturas, bool conLog, bool talCual);
    // Plays a recording from an open stream, which the player takes over and closes; without the
    // rolling library when "conLibreria" is off. 0 when the playback starts.
    int EmpiezaDeStream(Fichero* fichero, const char* prefijoCapturas, bool conLog, bool conLibreria);
    // Reads the rolling script that goes with a recording name; a missing script is not an error.
    void CargaRolling(const char* nombre);
    void Termina();
    void Cierra() { Termina(); }

    // The frame step in playing mode.
    void Update();
    // Reads lines until one ends the frame.
    void LeeFrame();
    // Runs the next due script entry.
    void PasoGuion();
    void EscribeLinea(const char* texto);
    void DrawRolling(GEAreaDibujo& area);
    // Switches the numbered frame dumps on or off. Either way the dumps start again at frame 0 of
    // the first sequence whose frame 0 is not on disk yet.
    void ActivaCapturas(bool activas);
    // Numbered frame dumps are on while the playback runs.
    bool IsCapturando() const { return capturas_ && abierto_ && !terminado_; }
    // The next dump's file name, "<prefix>RD<sequence, 2 digits><frame, 4 digits>.BMP"; the frame
    // then moves on.
    std::string SiguienteNombreCaptura();

    // Escape: the playback ends (the input manager stops it some frames later).
    void MarcaTerminado() { terminado_ = true; }
    bool IsAbierto() const { return abierto_; }
    bool IsTerminado() const { return terminado_; }
    bool IsConLog() const { return conLog_; }
    int32_t GetNumFrame() const { return numFrame_; }
    int32_t GetFramesTerminado() const { return framesTerminado_; }
    uint32_t GetTecladoBits() const { return tecladoBits_; }
    uint32_t GetBotonesBits() const { return botonesBits_; }
    const CabeceraGrabacion& GetCabecera() const { return cabecera_; }
    // The developer's script lines the recording carries after its header, tags included.
    const std::vector<std::string>& GetLineasDesarrollo() const { return lineasDesarrollo_; }
    const char* GetPrefijoCapturas() const { return prefijoCapturas_.c_str(); }
    int32_t GetNumGuion() const { return int32_t(guion_.size()); }
    const EntradaGuion* GetEntradaGuion(int32_t i) const {
        return i >= 0 && i < GetNumGuion() ? &guion_[size_t(i)] : nullptr;
    }
    bool IsImagenVisible() const { return imagenVisible_; }
    // Where the recorded pointer is: false before the recording's first pointer event and after
    // it left the window.
    bool GetPuntero(int32_t& x, int32_t& y) const {
        x = punteroX_, y = punteroY_;
        return punteroDentro_;
    }

protected:
    // Where a replayed event, activation and deactivation go: the application manager.
    virtual void Entrega(const EventoInput& evento);
    virtual void ActivaVentana();
    virtual void DesactivaVentana();
    virtual void Movimiento(int32_t dx, int32_t dy, int32_t rueda);
    virtual void PlaySonido(const char* nombre);
    // The running mission's tick counter; false when no mission runs.
    virtual bool VueltaMision(int32_t& vuelta) const;

private:
    // Reads the header and the first state; the stream is taken over.
    int Arranca(Fichero* f, const char* prefijoCapturas, bool conLibreria);
    // Acts on one body line; true when it ends the frame.
    bool EjecutaLinea(const char* linea);
    // The first lines after the header, up to the first frame group's state line.
    void LeeEstadoInicial();
    void MuestraImagen(const char* nombre, int32_t x, int32_t y, int32_t frames);
    void Libera();
    // Ends any playback and clears the counters before a new one starts.
    void Reinicia(bool conLog);

    bool abierto_ = false;
    int32_t numFrame_ = 0;
    bool terminado_ = true;
    int32_t esperaFrames_ = 0;
    uint32_t tecladoBits_ = 0;
    uint32_t botonesBits_ = 0;
    CabeceraGrabacion cabecera_;
    CabeceraGrabacion configAnterior_;
    Fichero* fichero_ = nullptr;
    FicheroDisco* log_ = nullptr;
    std::string prefijoCapturas_;
    int32_t framesTerminado_ = 0;
    bool conLog_ = false;
    std::unique_ptr<GELibreriaGrafica> libreria_;
    bool imagenVisible_ = false;
    bool punteroDentro_ = false;
    int32_t punteroX_ = 0, punteroY_ = 0;
    int32_t framesImagen_ = 0;
    GEBitmap* imagen_ = nullptr;
    int32_t imagenX_ = 0, imagenY_ = 0;
    std::vector<EntradaGuion> guion_;
    int32_t siguienteGuion_ = 0;
    std::vector<std::string> lineasDesarrollo_;
    // A line read before the first frame that belongs to it.
    std::string lineaPendiente_;
    bool hayLineaPendiente_ = false;
    bool capturas_ = false;
    int32_t numCaptura_ = 0;
    int32_t secuenciaCapturas_ = 1;
};

extern ReproductorInput* g_ReproductorInput;
