// What the mission asks of the layers above the simulation (the application, the screen, the
// profiles). The application sets its implementation at start-up; until then every request does
// nothing and every question gets the neutral answer shown.
#pragma once

#include <cstdint>

class Bicho;
struct ContextoPuntuacion;
struct EventoInterludio;

struct ServiciosMision {
    virtual ~ServiciosMision() = default;

    // Dispatch stages the mission cannot reach itself.
    virtual void EnviaEstado(int32_t) {}      // the current application state
    virtual void OnEventoInterfaz(int32_t) {} // the in-game interface's buttons
    virtual void OnEventoAjustes(int32_t) {}  // the mission's briefing settings

    // End screens: kind 0 failed (mode 2), kind 1 notice (mode 1); kinds 2 and 3 mission complete
    // with nine results.
    virtual void PideEstadoFin(int32_t modo, const char*) { (void)modo; }
    virtual void PideMisionCompleta(int32_t tipo, const char*, const int32_t resultados[9]) {
        (void)tipo, (void)resultados;
    }
    virtual bool IsRedListo() { return true; }
    virtual void ReanudaRed() {}
    // Viewer layout 0, the main viewer on the record's camera, then the interlude state.
    virtual void PideInterludio(const EventoInterludio&) {}
    // The text of a string-table key; null when unknown (the key itself is then shown).
    virtual const char* GetTexto(int32_t, bool deMision) {
        (void)deMision;
        return nullptr;
    }

    // 0 easy, 1 normal, 2 hard.
    virtual int32_t GetDificultad() { return 1; }
    // The running mission's campaign entry: its scored components, its kind and its folder; false
    // when no campaign list holds the mission.
    virtual bool GetEntradaPuntuacion(ContextoPuntuacion&) { return false; }
    // Whether the current profile already scored the running mission at that difficulty; true
    // when no profile or record can tell.
    virtual bool IsMisionCompletadaAntes(int32_t dificultad) {
        (void)dificultad;
        return true;
    }
    // The current profile's points at that difficulty: its best scores of the missions that count
    // for the rank; 0 without a profile.
    virtual uint32_t GetPuntosPerfil(int32_t dificultad) {
        (void)dificultad;
        return 0;
    }
    // The collectables: whether the screen exists, and the collection window's collectable count (-1
    // when it has no data).
    virtual bool HaySupraInterfaz() { return false; }
    virtual int32_t GetNumTrozosColeccion() { return -1; }
    // The viewer under the mouse forgets its cached pick when it shows that scenario.
    virtual void OlvidaSeleccionEscenario(int32_t) {}
    // A named event for the current application state (a briefing or interlude being shown).
    virtual void NotificaEvento(const char*) {}
    // Open viewers whose camera follows the creature stop following it.
    virtual void DejaDeSeguir(const Bicho*) {}
    // A briefing bound to a mission event is to be shown; whether a message state shows now.
    virtual void PideBriefing(const char*) {}
    // The mission music piece of that name is to play.
    virtual void PideMusica(const char*) {}
    virtual bool IsEstadoMensaje() { return false; }
};

// The services in force: never null.
ServiciosMision& GetServiciosMision();
// Null goes back to the neutral services.
void SetServiciosMision(ServiciosMision* servicios);
