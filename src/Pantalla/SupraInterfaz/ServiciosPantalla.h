// What the game screen asks of the application: the video mode, the key bindings, the running
// state, the load screen and the requests that leave the screen. The application sets it when it
// starts.
#pragma once

#include <cstdint>

class GEFuente;
class GestorCursores;
class MapeadorInput;
class StreamGrabacion;
struct GEModoVideo;

struct ServiciosPantalla {
    // The main window's video mode; false when there is no window.
    virtual bool GetModoVideo(GEModoVideo& modo) const = 0;
    // The player's key bindings; null before start-up made them.
    virtual MapeadorInput* GetMapeador() const = 0;
    // The number of the application state that runs now.
    virtual int32_t GetNumEstadoActual() const = 0;
    // The console terminal's graphics stand for the standard ones.
    virtual bool IsInterfazConsolas() const = 0;
    // A run held to a number of ticks: false once they are spent, and the screen stands still.
    virtual bool ConsumeTick() = 0;
    // The same without taking one: whether such a run has ticks left.
    virtual bool HayTicks() { return true; }
    // The in-game menu.
    virtual void PideMenuJuego() = 0;
    // The keyboard orders' requests: the quick save and its load (the network game's own load in a
    // network game; nothing when the file is missing), the pause, the manual at its current page,
    // full screen or windowed, a video mode of that size, the chat line of a network game.
    virtual void GrabaRapida() {}
    virtual void CargaRapida() {}
    virtual void PidePausa() {}
    virtual void PideManual() {}
    // The collection window, from the interface's collection button.
    virtual void PideColeccion() {}
    virtual void AlternaPantallaCompleta() {}
    virtual void CambiaModoVideo(int32_t /*ancho*/, int32_t /*alto*/) {}
    virtual void AbreChat() {}
    // A page screen (the manual, the collection) closes: back to the inventory when it was opened
    // from there, else to the game.
    virtual void SalDePaginas() = 0;
    // The inventory window's state over the game, and back to the game.
    virtual void PideInventario() {}
    virtual void PideVolverJuego() {}
    // The application's small font; null when it is not loaded.
    virtual const GEFuente* GetFuentePequena() const = 0;
    // The font of a briefing's texts; null when it is not loaded.
    virtual const GEFuente* GetFuenteBriefing() const { return nullptr; }
    // The smallest font (key letters) and the countdown's colour font; null when not loaded.
    virtual const GEFuente* GetFuenteMinima() const { return nullptr; }
    virtual const GEFuente* GetFuenteContador() const { return nullptr; }
    // The load screen of a mission, from its first step to its fade-out.
    virtual void EmpiezaProgresoMision(const char* directorio, const char* nombre) = 0;
    virtual void TerminaProgreso() = 0;
    // The progress screen of a save, in its saving mode, and its end (no fade: the game shows
    // again); the game's cursor shown or hidden.
    virtual void EmpiezaProgresoGrabacion() {}
    virtual void TerminaProgresoGrabacion() {}
    virtual void MuestraCursorJuego(bool /*mostrar*/) {}
    // The cursor pictures (the console's cursor rows show them); null for none.
    virtual const GestorCursores* GetCursoresJuego() const { return nullptr; }
    // The developer switches the screen marks with a red letter (LETRA_* bits); 0 where none is shown.
    enum : uint32_t {
        LETRA_INVULNERABLE = 1,
        LETRA_PROTAS = 2,
        LETRA_INVISIBLE = 4,
        LETRA_CONTROLABLES = 8,
        LETRA_CUBIERTO = 16,
    };
    virtual uint32_t GetLetrasDesarrollo() const { return 0; }
    // The mission's "INVULNERABLE_INVISIBLE": the invisibility switch as the mission sets it.
    virtual void SetInvisibleMision(bool /*invisible*/) {}
    // Step-by-step mode: false while the world waits for a step to be asked for.
    virtual bool TomaPasoMundo() { return true; }
    // Around each world tick, and when the mission closes: a developer run's drivers.
    virtual void AntesTickMundo() {}
    virtual void TrasTickMundo() {}
    virtual void MisionCerrada() {}
    // The saved game's developer walk part ("CAMI"): whether there is one to save, and the part
    // itself (0 on success).
    virtual bool HayParteCamino() const { return false; }
    virtual int SerializaParteCamino(int /*grabar*/, StreamGrabacion* /*s*/) { return 1; }
    virtual ~ServiciosPantalla() = default;
};

// Null until the application starts, and after it ends: the screen then works alone, in a
// 640x480 window, with no bindings and no load screen.
void SetServiciosPantalla(ServiciosPantalla* servicios);
ServiciosPantalla* GetServiciosPantalla();

// The size the page screens lay themselves out in: the video mode's, 640x480 without one.
void GetTamanoPaginas(int32_t& ancho, int32_t& alto);
