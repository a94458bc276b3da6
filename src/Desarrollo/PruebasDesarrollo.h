// The headless test switches that read timed lines and write reports around the world tick:
// "-Ordenes F" (orders through the dispatcher), "-Pasos F" (steps on the mission), "-Traza F" (one line per squad
// member, walker or shark after every tick), "-Informe F" (orders delivered and crowd persons' mode changes as they
// go, the application state, menu screen, mission and game screen's cursor as they change, a network game's turns
// and desynchronisation, the entities, backpack cells, panels and open dialogs at the end), "-Desincroniza TICK
// TOKEN" (one machine of a network game out of step), "-Entrada F" (clicks on the developer dialogs' controls, the
// menu lines: waits, keys, the end, and the game lines: world ticks, pointer, clicks, band, elements, actions),
// "-Mensajes F" (entities boarding and leaving vehicles, behaviour events and held keys) and "-Estado F" (the
// world's state at the end: entities, explosions, grenades, broken walls, blast detectors, colour substitutions).
#pragma once

#include "Desarrollo/EntradaMenus.h"
#include "Desarrollo/InformeDesarrollo.h"
#include "Desarrollo/LineasTemporizadas.h"
#include "Desarrollo/MensajesDesarrollo.h"
#include "Desarrollo/OrdenesDesarrollo.h"
#include "Desarrollo/PasosDesarrollo.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Bicho;
class EntePatrulla;
struct PickVisor;
class PanelMochila;
struct Orden;

class PruebasDesarrollo {
public:
    struct Rutas {
        std::string ordenes, pasos, traza, informe, trazaMision, entrada, estado;
    };

    // Reads the input files and opens the outputs; false with the file named when one cannot be
    // read or written or holds a bad line. Nothing stays configured then.
    // "claseValida" tells the class names an "-Entrada" ESPERA line may wait for; null takes any.
    bool Configura(const Rutas& rutas, std::string& error, const EntradaMenus::ClaseValida& claseValida = nullptr);
    // After Configura: the "-Mensajes" file; false (nothing left configured) when it cannot be read
    // or holds a bad line.
    bool ConfiguraMensajes(const std::string& ruta, std::string& error);
    // After Configura: each class's first object made from now on is written as a "CLASE registry
    // name" line at the end of this file (KSTV2_CENSO), which other runs may write at once; false
    // (nothing left configured) when it cannot be opened. An empty path asks for nothing.
    bool ConfiguraCenso(const std::string& ruta, std::string& error);
    // After Configura: "-Desincroniza TICK TOKEN", after world tick TICK the entity TOKEN moves 1
    // unit east on this machine alone (the token is checked against the world in Prepara).
    void ConfiguraDesincronizacion(int32_t tick, const std::string& token);
    // The "-Ordenes", "-Pasos" and "-Mensajes" files' lines for a recording to carry, each after its
    // tag (GrabadorInput::SetLineasDesarrollo); false with the file and line named when one is
    // longer than a recording carries. A playback that carries such lines plays them as its own
    // switches would (Prepara), unless the playback's own switches name that kind of file.
    bool LineasGrabacion(std::vector<std::string>& lineas, std::string& error) const;
    void Reinicia();

    // Once a world is there, before its first tick: skips the lines a loaded game has played and
    // checks every name against the world. False (the run to stop, nothing ticked) when one is not
    // there; true with no world yet.
    bool Prepara();
    // Before each world tick: the orders and clicks due. A click that cannot be made stops the run.
    void AntesTick();
    void TrasTick();
    // The "-Entrada" clicks due at "tick"; false (the run failed, the line named) at the first that
    // cannot be made.
    bool DaEntrada(int32_t tick);
    // Whether the "-Entrada" file holds menu lines.
    bool HayMenus() const { return entrada_.HaySinTick(); }
    bool HayInforme() const { return hayInforme_; }
    // The main loop's frame number, set as each frame starts: the report's frame lines use it.
    void SetFrame(int64_t frame) { frame_ = frame; }
    // A frame's end: "ESTADO frame CLASS" and "PANTALLA frame CLASS" ("-" for none) when the
    // application state or the top menu screen changed, then the "-Entrada" menu lines due.
    // True when they reached FIN.
    bool FrameMenus(const ObservacionMenus& o, PulsacionMenus& pulsacion);
    // Whether the last frame's "-Entrada" lines posted nothing and have nothing queued: the script
    // is spent or waits (for a tick, a state). True without menu lines.
    bool IsEntradaQuieta() const { return entradaQuieta_; }
    // "AVISO frame ID" the first time the notice of string ID shows (the first start's timing).
    void AvisoMostrado(const char* id);
    // "MISION frame DIR MIS" once a mission or a saved game has loaded.
    void MisionCargada(const char* directorio, const char* nombre);
    // The end of the run: the report's closing lines.
    void Fin();
    bool HayFallo() const { return fallo_; }
    // Whether the mission has asked for its end screen since the switches were set.
    bool IsMisionTerminada() const { return misionTerminada_; }

    // The trace line of an entity after tick "tick": empty for one with neither a player unit nor a
    // pedestrian or shark's motor.
    static std::string LineaTraza(int32_t tick, const Bicho& b);
    // The report's line of an entity at the end, its pixel on the main viewer last ("-1 -1" when
    // the viewer does not show it).
    static std::string LineaBicho(const Bicho& b);
    static std::string PixelBicho(const Bicho& b);
    // "CELDA HOLDER ITEM COLUMN ROW" per item placed in the entity's backpack grid.
    static std::vector<std::string> LineasCelda(const Bicho& b);
    // The report's line of a boardable vehicle at the end: token, scenario, x y z, motor state, engine
    // state, driver, occupants and the engine states remembered, oldest first ("0,1,2"); empty for
    // any other entity.
    static std::string LineaVehiculo(const Bicho& b);
    // "PANEL TOKEN ACTION" and each element request of a character panel as NAME:AVAILABLE,GREY,
    // CHECKED,NUMBER (buttons) or NAME:VALUES (bars: the three values; life: the fill).
    static std::string LineaPanel(PanelMochila& p);
    // The report's line of an enemy soldier at the end: token, mode, script instruction kind, its
    // phase and the action animation playing (-1 none); empty for any other entity.
    static std::string LineaSoldado(const Bicho& b);
    // "UNIDAD token state visibility character distracted x y z" for a player unit: its state, the
    // character's flagsVisibilidad and flagsPersonaje, and its interface record's distracted soldier
    // (- for none) and that soldier's place; empty for anything else.
    static std::string LineaUnidad(const Bicho& b);
    // The node a soldier's route follower stands at; empty without one.
    static std::string LineaRutaSoldado(const Bicho& b);
    // "MUERTE token vital kind animation" for an enemy soldier's death component (the animation of
    // its hurt, dying or dead state by name, - for none); empty for anything else.
    static std::string LineaMuerteSoldado(const Bicho& b);
    // "FIGURA token set model" for an enemy soldier: his animator's representation and its model
    // file, - for none; empty for anything else.
    static std::string LineaFiguraSoldado(const Bicho& b);
    // "COPILOTO token state vehicle" for an enemy co-pilot at the end; empty for anything else.
    static std::string LineaCopiloto(const Bicho& b);
    // "CUBIERTA token flags front-hits post-hits max exhausted object" for a crowd person who has
    // put up a cover; empty for anything else.
    static std::string LineaCubierta(const Bicho& b);
    // "MINA token visible selectable detected" for a mine; empty for anything else.
    static std::string LineaMina(const Bicho& b);
    static std::string LineaModelo(const Bicho& b);
    // "SOMBRA token x y z scale px py w h" for an entity whose animator has a separate shadow
    // object: its place, its draw scale, its pixel and the size it was last drawn at in the main view.
    static std::string LineaSombra(const Bicho& b);
    // "PARACAIDAS token active landed form scale" for a player unit with a parachute: the shadow
    // sprite's sequence name and scale, "- -" once it has no shadow.
    static std::string LineaParacaidas(const Bicho& b);
    // "ASPECTO token look drawn" for an entity whose animator wears a forced look: the look's name
    // and how many of the model's materials its instance draws as others; empty for anything else.
    static std::string LineaAspecto(const Bicho& b);
    // "BICHO token type scenario x y z visible carrier info" for the state report: the carrier is the
    // entity that carries it, holds it inside or has it among its contents, "-" for none and for no
    // info; the info is the behaviour's item text without its colour codes, blanks as '_'.
    static std::string LineaEstadoBicho(const Bicho& b);
    // The state report's lines for the running world, in order: entities, then explosions, pending
    // grenades, broken-wall pieces, the blast detectors left and each scenario's substitutions.
    static std::vector<std::string> LineasEstado();
    // The marks of the "-Ordenes" file.
    const std::vector<MarcaLinea>& GetMarcas() const { return ordenes_.GetMarcas(); }
    // An order handed to the dispatcher, for the report.
    void OrdenDada(const Bicho* b, const Orden& o);
    // "PUNTERO tick x y z scenario token": a button pressed over a viewer, with the floor point and
    // the entity under the pointer that the press hands to the interface ("-" for none).
    void Pulsado(const PickVisor& p);
    // "TURNO turn ticks w1 w2": a network turn played with the positions checksum on, the world's
    // tick count after it and the checksum's two words.
    void TurnoJugado(int32_t turno, int32_t crc1, int32_t crc2);
    // "DESINCRONIZACION turn": the first turn whose checksum words differ between two machines.
    void Desincronizacion(int32_t turno);
    // "CHAT frame text": a network chat line taken into the history, as it stands there.
    void LineaChat(const std::string& linea);
    // "STREAM frame action file": a sound stream started, stopped, paused or resumed.
    void StreamCambiado(const char* accion, const char* nombre);
    void SonidoClave(const Bicho* c, int32_t evento, int32_t clave);
    void MapaCentrado(const float punto[3]);
    // "DESCARTADO frame player count reason": a network message dropped as unsound, with the
    // session queue's count of them so far.
    void MensajeDescartado(uint32_t de, int32_t cuenta, const char* motivo);
    // "COMPOR tick token mode task": a crowd person's mode or the task of that mode changed, or an
    // animal's state (task 0).
    void ModoChusma(const Bicho* b, int32_t modo, int32_t tarea);
    // "ARMA tick token armed bazooka": a crowd person's weapon change was looked at.
    void ArmaChusma(const Bicho* b, bool armado, bool bazooka);
    // "CLASE registry name": the first object of a class that a class registry makes in the run.
    void ClaseNueva(const char* registro, const char* nombre);
    // The mission's doings, for the mission trace: an event dispatched, a briefing asked for, an
    // end screen asked for (with its nine results, or none).
    void EventoDespachado(int32_t codigo);
    // "T RUIDO CODE TOKEN" for a noise an enemy soldier or patrol soldier registers: its key, or
    // for one without a key (key 0) "CLASE" and its class.
    void RuidoRegistrado(int32_t clave, int32_t clase, const Bicho* fuente);
    void EstadoPatrulla(const EntePatrulla& p, int32_t estado);
    // "T VOZ TOKEN CODE" for a keyed voice line an enemy soldier or patrol soldier plays.
    void VozDada(int32_t clave, const Bicho* b);
    // "T DISPARO TOKEN TARGET" each time an enemy soldier or patrol soldier fires at a creature.
    void DisparoDado(const Bicho* dueno, const Bicho* objetivo);
    void CanonazoDado(const Bicho* canion, const Bicho* artillero, const float objetivo[3]);
    void BriefingPedido(const char* fichero);
    void FinPedido(int32_t tipo, const char* texto, const int32_t* resultados);
    // An event code as its packed name when it is one (printable letters, then zero bytes), else
    // as its number.
    static std::string TextoEvento(int32_t codigo);

private:
    // The lines a playback carries, read in place of the files not given.
    bool ConfiguraDeGrabacion(std::string& error);

    OrdenesDesarrollo ordenes_;
    PasosDesarrollo pasos_;
    MensajesDesarrollo mensajes_;
    LineasTemporizadas entrada_;
    EntradaMenus menus_;
    std::string rutaEntrada_;
    // The files of orders, steps and messages read, by path, in the recording tags' order.
    std::array<std::string, 3> rutasGuiones_;
    int64_t frame_ = 0;
    bool observado_ = false;
    std::vector<std::string> avisos_; // the notices reported
    bool entradaQuieta_ = true;
    ObservacionMenus observacion_;
    // The tick the lines name: the one being played, or the count between ticks.
    int64_t TickActual() const;
    // "T VE OWNER TARGET" the first time an enemy's vision holds a character of a side; "escribe"
    // false (a loaded game) only takes what the visions hold as seen.
    void AnotaVistas(bool escribe);
    std::set<std::pair<std::string, std::string>> vistos_;
    // "T ESTIMULO OWNER KIND" the first time an enemy soldier's senses hold a kind of a seen dummy
    // (6, 21, 22) at the end of a tick; "escribe" false only takes them as held.
    void AnotaEstimulosDummy(bool escribe);
    std::set<std::pair<std::string, int32_t>> estimulosDummy_;
    // "T SOLDADO token mode action phase instruction alerted" when one of those changed since the
    // tick before; "T PATRULLA token state" each time a patrol's state is set, with "T POS token x y z"
    // per member, and the members' POS lines every 25 ticks. "escribe" false only takes the values.
    void AnotaSoldados(bool escribe);
    void AnotaPatrullas(bool escribe);
    // "T INDICADOR token n" when a patrol soldier's head indicator changed since the tick before.
    void AnotaIndicadores(bool escribe);
    std::map<std::string, int32_t> indicadores_;
    // "T ALARMA x y scenario radius" per alarm zone added since the tick before.
    void AnotaAlarmas(bool escribe);
    uint32_t alarmasVistas_ = 0;
    std::map<std::string, std::array<int32_t, 5>> soldados_;
    // The states each patrol was set to since the last look, in order (looked up, never walked).
    std::map<const EntePatrulla*, std::vector<int32_t>> estadosPatrullas_;

    InformeDesarrollo traza_, informe_, trazaMision_, estado_, censo_;
    bool hayTraza_ = false, hayInforme_ = false, hayTrazaMision_ = false, hayEstado_ = false, enTick_ = false;
    // Classes first made by the calibration mission, counted again once it ends.
    bool clasesDeCalibracion_ = false;
    bool preparado_ = false, fallo_ = false, fin_ = false, misionTerminada_ = false;
    int32_t tickEnCurso_ = 0;
    // The cursor the game screen showed at the last frame; -1 before the first (which is not
    // reported).
    int32_t cursorVisto_ = -1;
    // The active panel's name at the last frame in play; empty before the first.
    std::string panelVisto_;
    int32_t modoVisto_ = 0;
    std::string flechaVista_ = "-";
    std::string dramaVisto_ = "-";
    std::string focoVisto_ = "- 0";
    std::string visiblesVistos_;
    std::string seguidoVisto_ = "-";
    int32_t escenarioSeguidoVisto_ = -1;
    int32_t tickDesincroniza_ = -1;
    std::string tokenDesincroniza_;
};

// The program's switches.
PruebasDesarrollo& GetPruebasDesarrollo();
