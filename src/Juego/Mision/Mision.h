// The mission object: everything that makes a loaded map a mission (flags, variables, objectives,
// creature lists, endings, special events, routes, interludes, score and collectables), read from
// the mission file's INTENDENCIA node, advanced once per logic tick by the world, saved with it,
// and the one entry point through which the game reports what matters to the mission.
#pragma once

#include "Juego/Mision/EstadisticasMision.h"
#include "Juego/Mision/ModoDemo.h"
#include "Juego/Mision/RutasMision.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class FinMision;
class FlagsMision;
class GEAreaDibujo;
class GestorAlarmas;
class GestorChichinabos;
class GestorEspeciales;
class GestorReacciones;
class GestorReglas;
class GrupoScript;
class InfoJugador;
class ListasBichos;
class ListaZonasHuida;
class ListaZonasMapa;
class LogicaMision;
class NodoMsb;
class PlantillaOrden;
class Referenciable;
class StreamGrabacion;
class TablaDesbloqueos;
class TablaMacros;
class VariablesMision;
struct PosMundo;
struct Ruido;

// An interlude tied to a mission event (section EVENTOS_INTERLUDIO); 76 bytes, saved as they lie.
struct EventoInterludio {
    int32_t evento = 0;
    char fichero[30] = {};
    uint8_t relleno[2] = {};
    int32_t posVentana[2] = {};
    int32_t escenario = -1;
    float posCamara[3] = {};
    int32_t camara = 0;
    float angulo = 0.0f;
    float inclinacion = 0.0f;
    float zoom = 0.0f;
};

class Mision {
public:
    // "----": no end event read.
    static constexpr int32_t kSinEventoFinal = 0x2D2D2D2D;

    Mision();
    ~Mision();
    Mision(const Mision&) = delete;
    Mision& operator=(const Mision&) = delete;

    // Reads the sections in their fixed order; 0, or the number (1..19) of the first that failed,
    // which leaves the mission inert. "origen" names the mission in the error line.
    int Load(const NodoMsb* intendencia, const char* origen = nullptr);
    void Unload();
    // The section whose reader failed the last load; empty after a good one.
    const char* GetSeccionFallida() const { return seccionFallida; }
    // Once per logic tick: the first-tick pass, then the managers in their order.
    int Update();
    // After a saved game is loaded: binds every name again.
    void Start();
    int CreaLogica(int32_t tipo);

    // Event entry points; all do nothing while the mission is not loaded.
    uint8_t LanzaEvento(int32_t codigo);
    int AddReceptorEvento(int32_t codigo, Referenciable* bicho);
    int AddReceptorEventoGrupo(int32_t codigo, GrupoScript* grupo);
    uint8_t IsReceptorEventoGrupo(int32_t codigo, const GrupoScript* grupo) const;
    uint8_t OnBichoDetectado(Bicho* b, const PosMundo* pos);
    void OnRuido(const Ruido& r);
    void OnBichoMuerto(Bicho* b);
    // A creature leaves the world: the end tests, the rules and the creature lists drop it.
    void OlvidaBicho(const Bicho* b);
    void OnInteraccion(Bicho* objeto, Bicho* b);
    void OnInteraccionReglas(Bicho* objeto, Bicho* b);
    uint8_t OnImpacto(const Bicho& atacante, const Bicho& victima, const PlantillaOrden& orden);
    void OnEventoInterludio(int32_t codigo);
    void Draw(GEAreaDibujo& area);
    void CuentaVecesVisto();
    void MarcaEscenarioVisitado(int32_t escenario);
    void CuentaPartidaCargada();
    // The statistics' context for the score: the campaign entry, the weights, the secondary
    // objectives and the collectables as they stand.
    void PreparaPuntuacion();
    void MarcaChichinabo(int32_t numero);
    int32_t GetIndiceNombre(const char* nombre);
    uint8_t GetDatoInterfaz(int32_t indice) const;
    // The developer's "Mision Completa": every collectable taken, then the end event or the
    // mission-complete screen.
    void MisionCompleta();
    // The dispatch stages the mission reaches itself: rules, player info, logic, interludes.
    void DespachaEvento(int32_t codigo);

    // The saved mission block (after the world's presence word): 0, or 1 on failure.
    int SerializaPartida(int grabar, StreamGrabacion* s);

    bool IsCargada() const { return cargada != 0; }
    bool IsIniciada() const { return iniciada != 0; }
    // A loaded mission without DAR_ALARMA_AL_VER_ALIADO: the soldiers' alarm calls that ask the
    // mission raise none.
    bool AlarmasDesactivadas() const { return cargada && !alarmaAlVerAliado; }
    FlagsMision* GetFlags() const { return flags.get(); }
    VariablesMision* GetVariables() const { return variables.get(); }
    ListaZonasMapa* GetZonas() const { return zonas.get(); }
    ListaZonasHuida* GetZonasMarcadas() const { return marcadas.get(); }
    InfoJugador* GetInfoJugador() const { return info.get(); }
    ListasBichos* GetListasBichos() const { return listas.get(); }
    GestorEspeciales* GetEspeciales() const { return especiales.get(); }
    FinMision* GetFinMision() const { return fin.get(); }
    EstadisticasMision* GetEstadisticas() const { return estadisticas.get(); }
    GestorReglas* GetReglas() const { return reglas.get(); }
    GestorAlarmas* GetAlarmas() const { return alarmas.get(); }
    GestorReacciones* GetReacciones() const { return reacciones.get(); }
    LogicaMision* GetLogica() const { return logica.get(); }
    TablaDesbloqueos* GetDesbloqueos() const { return desbloqueos.get(); }
    GestorChichinabos* GetGestorChichinabos() const { return chichinabos.get(); }
    const std::vector<EventoInterludio>& GetInterludios() const { return interludios; }

    uint8_t cargada = 0;
    uint8_t iniciada = 0;
    // DAR_ALARMA_AL_VER_ALIADO: a soldier who fights one of the player's side may raise the alarm.
    uint8_t alarmaAlVerAliado = 0;
    uint8_t hayEventoFinal = 0;
    int32_t eventoFinal = kSinEventoFinal;
    ModoDemo demo;
    RutasMision rutas;
    // The running mission's item macros; null reads texts without a macro table.
    TablaMacros* macros = nullptr;

private:
    // Every manager allocated and cleared, the back-pointers set.
    void Crea();
    void Libera();
    int LeeCambiosIniciales(const NodoMsb* nodo);
    int LeeEventosInterludio(const NodoMsb* nodo);
    int Serializa(int grabar, StreamGrabacion* s);

    std::unique_ptr<GestorEspeciales> especiales;
    std::unique_ptr<FinMision> fin;
    std::unique_ptr<EstadisticasMision> estadisticas;
    std::unique_ptr<GestorReglas> reglas;
    std::unique_ptr<GestorReacciones> reacciones;
    std::unique_ptr<FlagsMision> flags;
    std::unique_ptr<LogicaMision> logica;
    std::unique_ptr<ListaZonasMapa> zonas;
    std::unique_ptr<InfoJugador> info;
    std::unique_ptr<ListaZonasHuida> marcadas;
    std::unique_ptr<GestorAlarmas> alarmas;
    std::unique_ptr<TablaDesbloqueos> desbloqueos;
    std::unique_ptr<GestorChichinabos> chichinabos;
    std::unique_ptr<ListasBichos> listas;
    std::unique_ptr<VariablesMision> variables;
    std::vector<EventoInterludio> interludios;
    char seccionFallida[32] = {};
};
