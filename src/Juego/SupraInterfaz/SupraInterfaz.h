// Stand-in for the game screen until that subsystem is built: what the application manager and
// the mission states ask of it. It loads no mission, so a mission load returns to the main menu.
#pragma once

#include "Sonido/EventoInput.h"

#include <cstdint>

class GEAreaDibujo;
class GestorVentanas;
struct GEModoVideo;

class SupraInterfaz {
public:
    int LoadMision(const char*, const char*) { return 1; }
    int LoadPartida(const char*) { return 1; }
    int SavePartida(const char*) { return 1; }
    bool IsInicializado() const { return false; }
    void Update(int) {}
    void Draw(GEAreaDibujo&) {}
    bool OnEventoRaton(const EventoInput&) { return false; }
    bool OnEventoTecla(const EventoInput&) { return false; }
    int32_t GetCursor() const { return 0; }
    void SetTerminalVisible(bool visible) { terminalVisible_ = visible; }
    bool IsTerminalVisible() const { return terminalVisible_; }
    // The mission's tick counter.
    int32_t GetVueltaPrograma() const { return 0; }
    void RestauraVisores() {}
    void NotificaModoVideo(const GEModoVideo&) {}
    // The mission's opening text, briefing script and tutorial; null when it has none.
    const char* GetTextoApertura() const { return nullptr; }
    const char* GetBriefing() const { return nullptr; }
    const char* GetTutorial() const { return nullptr; }
    int32_t GetFrameRate() const { return 25; }
    GestorVentanas* GetGestorVentanas() { return nullptr; }
    const char* GetNombreMisionFichero() const { return ""; }
    int32_t GetContadorDibujo() const { return 0; }
    bool GetPausaSentidos() const { return false; }
    bool GetControlCamara() const { return true; }

private:
    bool terminalVisible_ = true;
};

extern SupraInterfaz* g_SupraInterfaz;
