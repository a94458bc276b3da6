// What the simulation asks of the layers above: the requests it cannot carry out itself. The
// application sets it when it starts.
#pragma once

#include <cstdint>

class Bicho;
struct PosMundo;
struct InfoCompPos;

// What a progress report is about.
enum TipoProgreso : int32_t {
    PROGRESO_MISION = 0,
    PROGRESO_CARGA_PARTIDA = 1,
    PROGRESO_GRABA_PARTIDA = 2,
};

struct ServiciosPartida {
    // The manual, opened at the page of that name.
    virtual void PideManual(const char* pagina) = 0;
    // The full-screen picture of a special object, a path below the data folder.
    virtual void PideImagenEspecial(const char* fichero) = 0;
    // An event a mission script raises for the application.
    virtual void NotificaEvento(const char* texto) = 0;
    // The player's profile is saved: a mission's records changed.
    virtual void GrabaPerfil() = 0;
    // Progress of a load or a save: the kind (TipoProgreso), its step and the step's per cent.
    virtual void Progreso(int32_t tipo, int32_t paso, int32_t porcentaje) = 0;
    // The in-game interface selects the player character into the group of that selection kind
    // (GestorInterfaz::SelectBicho); the simulation ignores the answer.
    virtual void SelectBicho(Bicho*, int32_t) {}
    // The viewer that follows the character shows it as seen from the passage's side.
    virtual void EnfocaBichoDesde(Bicho*, Bicho*, int32_t) {}
    // The look from the top of a ladder: the main view shows what the character sees from the
    // ladder, then follows the character on it again.
    virtual void EnfocaDesdeEscala(Bicho*, Bicho*) {}
    virtual void EnfocaBichoEscala(Bicho*, Bicho*) {}
    // The look through a window, a door or a ladder access: the main view shows the far side from
    // the passage; the second three follow the character again when it leaves it.
    virtual void EnfocaDesdeVentana(Bicho*, Bicho*) {}
    virtual void EnfocaDesdePuerta(Bicho*, Bicho*) {}
    virtual void EnfocaDesdeAccesoEscala(Bicho*, Bicho*) {}
    virtual void EnfocaAccesoPos(Bicho*, Bicho*) {}
    // The same two turns for the passage in use (Bicho::SetAcceso), a hook rope's window.
    virtual void EnfocaDesdeAcceso(Bicho*, Bicho*) {}
    virtual void EnfocaBichoAcceso(Bicho*, Bicho*) {}
    virtual void EnfocaBichoVar(Bicho*, Bicho*) {}
    virtual void EnfocaBichoAccesoEscala(Bicho*, Bicho*) {}
    // The view on the character, on the character from a kept point and heading (after a transfer
    // link), toward a point from the character (two ways of travelling), and toward a point from
    // an eye with a heading (two ways of travelling).
    virtual void EnfocaBicho(Bicho*) {}
    virtual void EnfocaBichoReferencia(Bicho*, const float*, uint32_t) {}
    virtual void EnfocaBichoPos(Bicho*, const float*) {}
    virtual void EnfocaBichoPos2(Bicho*, const float*) {}
    virtual void EnfocaPosicion(const float*, const PosMundo&, uint32_t) {}
    virtual void EnfocaPosicion2(const float*, const PosMundo&, uint32_t) {}
    // Holds the main viewer (layout 0) on a point: a viewer on another scenario opens there on the
    // camera index and zooms about the point; one already there zooms about the moved point.
    virtual void FijaCamara(int32_t, const float*, const float*, int32_t, float) {}
    // The main view on the character from the scenario given (-1: its own).
    virtual void EnfocaBichoEscenario(Bicho*, int32_t) {}
    // Sets or clears the keyboard-driving mark of the panel showing the character (with the first
    // flag only the current panel following it); false when no such panel shows it.
    virtual bool MarcaTecladoVisor(Bicho*, bool, bool) { return false; }
    // Whether the main view shows the character's scenario or its parent.
    virtual bool IsBichoEnEscenarioVisor(const Bicho*) { return false; }
    // The character's panel shows, then stops showing, the direct view through its passage.
    virtual void EmpiezaVistaPaso(Bicho*) {}
    virtual void TerminaVistaPaso(Bicho*) {}
    // The in-game interface hears of something the character did (GestorInterfaz::NotifyEventoBicho).
    virtual void NotificaEventoBicho(Bicho*, int32_t) {}
    // The inventory view of the two characters (GestorInterfaz::AbreExamen).
    virtual void AbreExamen(Bicho*, Bicho*) {}
    // The character carried out an order of the inventory window (a move, drop, split, use or
    // drugging from the backpack): the window unlocks.
    virtual void TerminaOrdenInventario() {}
    // The drama manager's queue: the id of the queued event (-1 when none), and its removal.
    virtual int32_t AddEventoDrama(Bicho*, int32_t, Bicho*) { return -1; }
    virtual void RemoveEventoDrama(int32_t) {}
    // Whether the drama manager's queue holds an event about the entity.
    virtual bool HasEventoDrama(const Bicho*) { return false; }
    // A camera shot on the character queued in the same manager; its id, -1 when none.
    virtual int32_t AddEventoCamara(Bicho*) { return -1; }
    // A camera shot that an entity publishes, queued in the drama manager with the kind; its id,
    // -1 when none.
    virtual int32_t AddEventoCamaraPlano(Bicho*, const InfoCompPos&, int32_t) { return -1; }
    // The network exchange windows: the request to the target's player, the proposal
    // to the examiner's, and their closing; the inventory window's closing.
    virtual void AbrePeticionIntercambio(Bicho*, Bicho*, int32_t) {}
    virtual void AbrePropuestaIntercambio(Bicho*, Bicho*, int32_t) {}
    virtual void CierraPeticionIntercambio() {}
    virtual void CierraPropuestaIntercambio() {}
    virtual bool IsInventarioAbierto() { return false; }
    virtual void CierraVentanaInventario() {}
    // The interface element "RADIO_PARACAIDAS" loses its started mark, so that its start event can
    // start it again.
    virtual void ReiniciaElementoRadioParacaidas() {}
    // Whether the scenario of that index is an interior.
    virtual bool IsEscenarioInterior(int32_t) { return false; }
    // The main viewer's camera tilt and turn; false without a viewer.
    virtual bool GetAngulosCamara(uint32_t&, uint32_t&) { return false; }
    // The main viewer's zoom; 1 without a viewer.
    virtual float GetZoomCamara() { return 1.0f; }
    // A camera shot of a point outdoors: with fixed camera placements the angles stay when the
    // point is seen with them, else the placements are tried, last first; a free camera turns
    // about the point until it is seen. A scenario without placements leaves them.
    virtual void AjustaAngulosVista(const PosMundo&, uint32_t& /*giro*/, uint32_t& /*inclinacion*/) {}
    // The game screen's state word and the scenario it marks (-1 for none). The highlights read
    // bits 0x1-0x2 (items and marked entities) and 0x4 (marked characters everywhere), and 0x8
    // (marked characters in the marked scenario).
    virtual uint32_t GetEstadoPantalla(int32_t& escenarioMarcado) {
        escenarioMarcado = -1;
        return 0;
    }
    virtual ~ServiciosPartida() = default;
};

// Null until the application starts, and after it ends: the requests are then dropped.
void SetServiciosPartida(ServiciosPartida* servicios);
ServiciosPartida* GetServiciosPartida();

// GestorInterfaz::SelectBicho through the services; nothing without them.
void SelectBichoInterfaz(Bicho* b, int32_t tipoSeleccion);
// EnfocaBichoDesde through the services; nothing without them.
void EnfocaBichoDesde(Bicho* b, Bicho* paso, int32_t modo);
// EnfocaBicho and EnfocaBichoEscenario through the services; nothing without them.
void EnfocaBichoVista(Bicho* b);
void EnfocaBichoEscenarioVista(Bicho* b, int32_t escenario);
// MarcaTecladoVisor and IsBichoEnEscenarioVisor through the services; false without them.
bool MarcaTecladoVista(Bicho* b, bool siguiendo, bool activa);
bool IsBichoEnEscenarioVista(const Bicho* b);
// GetEstadoPantalla through the services; 0 and -1 without them.
uint32_t GetEstadoPantalla(int32_t& escenarioMarcado);
// NotificaEventoBicho through the services; nothing without them.
void NotificaEventoBichoInterfaz(Bicho* b, int32_t evento);
