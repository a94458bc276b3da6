// The mission-specific logic classes that LOCAL.MISION names (type codes 1 to 14).
#pragma once

#include "Juego/Mision/ConjuntoBichos.h"
#include "Juego/Mision/LogicaMision.h"

#include <cstdint>
#include <memory>
#include <vector>

class PoligonoSuelo;

// Invasion release: "IINV" (or "EVU2" when switched on) moves the loose soldiers into the group
// INVASION_BICHOS_SUELTOS on the next tick.
class LogicaMisionBU : public LogicaMision {
public:
    enum : int32_t { ESPERANDO_INICIAR_INVASION = 0, INVASION_INICIADA = 1 };
    int Init(const NodoMsb* local) override;
    int32_t GetTipo() const override { return 1; }
    void OnEvento(int32_t evento) override;
    void Update() override;

    int32_t estado = ESPERANDO_INICIAR_INVASION;
    uint8_t pedida = 0;
    uint8_t activarConEvu2 = 0;

protected:
    int SerializaPropio(int grabar, StreamGrabacion* s) override;
};

// Three documents, each launching its event the first time it is received.
class LogicaMisionCZ : public LogicaMision {
public:
    struct Documento {
        char nombre[32];
        uint8_t cogido;
        uint8_t relleno[3];
        int32_t evento;
    };
    LogicaMisionCZ();
    int32_t GetTipo() const override { return 2; }
    void OnInteraccion(Bicho* objeto, Bicho* receptor) override;

    Documento documentos[3];

protected:
    int SerializaPropio(int grabar, StreamGrabacion* s) override;
};

// The escape on the ice: Init sets the light aircraft waiting in the world; "TOCO" gives it the
// take-off order and its "CHAC" tells the screen "AVION_HA_TERMINADO". The creature
// GHOST_ARTIFICIERO is hidden after a saved game's load and on every tick after tick 1100.
class LogicaMisionHL : public LogicaMision {
public:
    // The game screen's tick count after which the ghost is hidden on every tick.
    static constexpr uint32_t kTicksOcultarFantasma = 1100;

    // 0, or 1 when the aircraft cannot be made or started (the logic then keeps none).
    int Init(const NodoMsb* local) override;
    int32_t GetTipo() const override { return 3; }
    void OnEvento(int32_t evento) override;
    void StartMision() override;
    void Start() override;
    void Update() override;
    // Out of the seen lists, invisible, its vision no longer sees hidden ones; nothing while its
    // state bit 0x4000000 is set.
    void OcultaFantasma();

    // The aircraft's effect id in the world's list; 0 when none.
    int32_t clave = 0;
    Bicho* fantasma = nullptr;

protected:
    int SerializaPropio(int grabar, StreamGrabacion* s) override;
};

// The flying-boat escape: Init sets the water aircraft waiting in the world; "TOCO" (or "EVU4"
// when the debug switch allows) gives it the take-off order, and its "CHAC" tells the screen
// "MSG_HIDROAVION_SE_HA_IDO". A sighting in the zone sends the boat's pilot there.
class LogicaMisionIS : public LogicaMision {
public:
    enum : int32_t { ESPERANDO_TODO_CONSEGUIDO = 0, ESPERANDO_AVION_HUIDO = 1 };
    // What the pilot is sent with: the sighting's position record.
    static constexpr int32_t kEventoMandarLancha = 176;
    // 0, or 1 when PILOTO_LANCHA or ZONA_MANDAR_LANCHA is missing or the aircraft cannot be made
    // or launched.
    int Init(const NodoMsb* local) override;
    int32_t GetTipo() const override { return 4; }
    void OnEvento(int32_t evento) override;
    void StartMision() override { ResuelvePiloto(); }
    void Start() override { ResuelvePiloto(); }
    uint8_t OnBichoDetectado(Bicho* b, const PosMundo* pos) override;
    void ResuelvePiloto();

    char piloto[32] = {};
    Bicho* pilotoBicho = nullptr;
    int32_t estado = ESPERANDO_TODO_CONSEGUIDO;
    // The zone's index among the mission's zones, -1 when it names none.
    int32_t zona = -1;
    int32_t clave = 0;
    uint8_t helicesConEvu3 = 0;
    uint8_t huidaConEvu4 = 0;

protected:
    int SerializaPropio(int grabar, StreamGrabacion* s) override;
};

class LogicaMisionKW : public LogicaMision {
public:
    int32_t GetTipo() const override { return 5; }
};

class LogicaMisionPA : public LogicaMision {
public:
    int32_t GetTipo() const override { return 6; }
};

class LogicaMisionPT : public LogicaMision {
public:
    int32_t GetTipo() const override { return 7; }
};

// The rescue: the crowd must survive; once everything is collected the soldiers flee north and
// south, then the invasion comes in waves of script groups with tanks, and the mission is won when
// few enough soldiers are left and "FIMI" arrives.
class LogicaMisionRY : public LogicaMision {
public:
    enum : int32_t {
        ESPERANDO_ACTIVAR_HUIDA_ALEMANES = 0,
        ESPERANDO_FINALIZAR_HUIDA_ALEMANES = 1,
        ESPERANDO_ACTIVAR_OLEADAS = 2,
        ESPERANDO_FIN_OLEADAS_INVASION = 3,
        ESPERANDO_ANIQUILACION_ALEMANES_RESTANTES = 4,
        ESPERANDO_FIN_MISION = 5,
        MISION_CUMPLIDA = 6
    };
    struct Tanque {
        char token[32] = {};
        int32_t eventoActivacion = 0;
        int32_t retardo = 0; // ticks left before its event; 0 once launched
        Bicho* bicho = nullptr;
    };
    struct Oleada {
        int32_t tiempo = -1; // ticks, -1 without limit
        int32_t porcentajeMuertos = 0;
        int32_t umbralVivos = 0;
        int32_t eventoInicio = 0;
        char grupo[32] = {};
        int32_t indiceGrupo = -1;
        std::vector<Tanque> tanques;
    };
    // Saved limits: more is a damaged save.
    static constexpr int32_t kMaxOleadas = 256;
    static constexpr int32_t kMaxTanques = 256;

    // 0, or 1 when a required tag or a wave is missing (the logic then stays unloaded).
    int Init(const NodoMsb* local) override;
    void StartMision() override;
    void Start() override;
    int32_t GetTipo() const override { return 8; }
    void OnEvento(int32_t evento) override;
    void OnBichoMuerto(Bicho* b) override;
    void Update() override;

    // The soldiers flee into the north and south groups; state 1.
    void IniciaHuida();

    uint8_t llegadoNorte = 0;
    uint8_t llegadoSur = 0;
    uint8_t briefingIntermedio = 0;
    uint8_t disparoOleadas = 0;
    uint8_t cocoVisto = 0;
    uint8_t curyVisto = 0;
    int32_t porcentajeChusma = 0;
    int32_t flagChusmaMuertos = -1;
    int32_t flagChusmaEnZona = -1;
    int32_t flagVipsEnZona = -1;
    int32_t flagMisionCumplida = -1;
    int32_t eventoHuida = 0;
    int32_t eventoBriefing = 0;
    int32_t eventoRadioSmith = 0;
    int32_t eventoRadioAliado = 0;
    int32_t grupoNorte = -1;
    int32_t grupoSur = -1;
    int32_t oleadaActual = 0;
    int32_t maxAlemanesVivos = 0;
    int32_t estado = ESPERANDO_ACTIVAR_HUIDA_ALEMANES;
    int32_t zonaSalvacion = -1;
    int32_t zonaNorte = -1;
    int32_t zonaHuidaNorte = -1;
    int32_t zonaHuidaSur = -1;
    int32_t zonaReserva = -1;
    int32_t interruptorPreparada = -1;
    int32_t interruptorLanzada = -1;
    int32_t escNoHuyen = -1;
    int32_t escHuyenNorte = -1;
    int32_t cuentaOleada = -1;
    char nombreGrupoNorte[32] = {};
    char nombreGrupoSur[32] = {};
    char tokenSmith[32] = {};
    uint8_t depHuida = 0;
    uint8_t depTeclas = 0;
    std::unique_ptr<ConjuntoBichos> chusma;
    std::unique_ptr<ConjuntoBichos> alemanesRestantes;
    std::vector<Oleada> oleadas;

protected:
    int SerializaPropio(int grabar, StreamGrabacion* s) override;

private:
    void IniciaOleada();
    bool OleadaTerminada(const Oleada& o) const;
    void RecogeAlemanesRestantes();
    void Interruptor(int32_t indice, uint8_t valor) const;
    void PonFlagIndice(int32_t indice) const;
    void ResuelveTanques();
};

// Submarine: a sailor's death sets FL_CHUSMA_MUERTOS; "SUAC" makes the submarine leave.
class LogicaMisionSB : public LogicaMision {
public:
    int32_t GetTipo() const override { return 9; }
    void Start() override { BuscaLista(); }
    void StartMision() override { BuscaLista(); }
    void OnBichoMuerto(Bicho* b) override;
    void OnEvento(int32_t evento) override;

    int32_t lista = -1;

private:
    void BuscaLista();
};

// Whichever of "RALA" and "RANA" happens first suppresses the other for the rest of the mission.
class LogicaMisionSBNocturna : public LogicaMision {
public:
    int32_t GetTipo() const override { return 10; }
    void OnEvento(int32_t evento) override;
    bool PuedeLanzarEvento(int32_t evento) override;

    int32_t estado = 0;
    uint8_t ralaOcurrido = 0;
    uint8_t ranaOcurrido = 0;

protected:
    int SerializaPropio(int grabar, StreamGrabacion* s) override;
};

// Zone groups: "LZE0" moves the soldiers of two zones into their groups; "JALL" counts them down.
class LogicaMisionSH : public LogicaMision {
public:
    int Init(const NodoMsb* local) override;
    int32_t GetTipo() const override { return 11; }
    void OnEvento(int32_t evento) override;

    int32_t contador = 0;

protected:
    int SerializaPropio(int grabar, StreamGrabacion* s) override;
};

// Boat race: laps of the checkpoints of RUTA by the creature LANCHA in the scenario EXTERIOR.
class LogicaMisionECL : public LogicaMision {
public:
    enum : int32_t {
        EC_COMENZANDO_CARRERA = 0,
        EC_SIGUIENDO_RUTA_CORRECTA = 1,
        EC_SIGUIENDO_RUTA_ERRONEA = 2,
        EC_CARRERA_COMPLETADA = 3,
        EC_CARRERA_FRACASADA = 4
    };
    int Init(const NodoMsb* local) override;
    void Start() override;
    int32_t GetTipo() const override { return 12; }
    void OnEvento(int32_t evento) override;
    void Update() override;
    void StartMision() override;

    // The race from the checkpoints' polygons, for a world without the scenario (tests).
    void SetPuntosControl(std::vector<PoligonoSuelo*> puntos, PoligonoSuelo* inicial);
    // One tick with the boat on that polygon.
    void Avanza(PoligonoSuelo* actual);

    int32_t estado = EC_COMENZANDO_CARRERA;
    int32_t numVueltas = 0;
    int32_t vueltas = 0;
    std::vector<float> ruta; // x y z per point until the mission starts
    std::vector<PoligonoSuelo*> puntosControl;
    int32_t siguiente = 0;
    std::vector<PoligonoSuelo*> rastro; // newest last
    PoligonoSuelo* anterior = nullptr;
    PoligonoSuelo* actual = nullptr;

protected:
    int SerializaPropio(int grabar, StreamGrabacion* s) override;

private:
    Bicho* lancha = nullptr;
};

// "ALMU" ends the mission with code 12.
class LogicaMisionTU02 : public LogicaMision {
public:
    int32_t GetTipo() const override { return 13; }
    void OnEvento(int32_t evento) override;
};

// Versus: the side wiped out ends the mission, with the ending of the local side.
class LogicaMisionVERSUS : public LogicaMision {
public:
    int Init(const NodoMsb* local) override;
    void Start() override;
    int32_t GetTipo() const override { return 14; }
    void OnBichoMuerto(Bicho* b) override;
    void Update() override;
    void StartMision() override;

    std::unique_ptr<ConjuntoBichos> aliados;
    std::unique_ptr<ConjuntoBichos> alemanes;

protected:
    int SerializaPropio(int grabar, StreamGrabacion* s) override;
};
