// The in-game interface manager: the panels of the mission's "INTERFAZ" section (one MOCHILA panel
// per player character, the CHUSMA and MULTIPLE panels), which one is active, the group visibility
// the mission's additional elements and the saved "SUPR" part; it loads the items panel (Terminal)
// with the mission, the selection groups, the guide arrow, the help pointer and the characters' voice
// replies. The items panel's saved words are not in the part yet.
#pragma once

#include "Juego/Partida/ConsultasInterfaz.h"
#include "Pantalla/Interfaz/ElementoSupra.h"
#include "Pantalla/Interfaz/GruposSeleccion.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/Interfaz/RefBichoInterfaz.h"
#include "Pantalla/SupraInterfaz/PickVisor.h"
#include "Sonido/EventoInput.h"
#include "utils/Aleatorio.h"
#include "utils/MacrosMsb.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class AccionInterfaz;
class Bicho;
class Dummy;
class GestorLibreriasGraficas;
class GestorRespuestasESA;
class NodoMsb;
class V_Ventana;
struct ElementoPanel;
struct RegistroLibreta;
class StreamGrabacion;

// An element of the interface (a portrait or a panel) with the character it belongs to.
struct ElementoInterfaz {
    // Panels derive from it and the interface owns them through it.
    virtual ~ElementoInterfaz() = default;
    char nombre[40] = {};
    RefBichoInterfaz bicho;
    // The view angles (turn, tilt in degrees) the element keeps for its character, when it has them.
    uint8_t hayAngulos = 0;
    float angulos[2] = {};
};

class FlechaGuia;
class InterfazConsola;
class LoteOrdenes;
class PanelChusma;
class PoligonoSuelo;
class PunteroAyuda;
struct PasoFlecha;
class ServiciosConsola;
class Terminal;
struct EstadoMultiTerminal;
class PanelMultiple;
class SubInterfaz;

// A mouse event as a viewer hands it to the interface: the event, its modifiers and the pick.
struct PaqueteRaton {
    EventoInput evento;
    uint32_t modificadores = 0;
    PickVisor pick;
};

class GestorInterfaz : public ConsultasInterfaz {
public:
    // Kinds of the active panel.
    static constexpr int32_t kNinguno = 0, kMochila = 1, kChusma = 2, kMultiple = 3;
    static constexpr int32_t kNumCursores = 8;
    static constexpr int32_t kLargoNombrePanel = 40;
    // The owner lists of the items panel's file.
    static constexpr int32_t kDuenoGlobal = 0, kDuenoMochila = 1, kDuenoMultiple = 2, kDuenoChusma = 3;
    // The event that hands the selected face a request.
    static constexpr int32_t kEventoCara = 230;

    GestorInterfaz();
    ~GestorInterfaz() override;
    GestorInterfaz(const GestorInterfaz&) = delete;
    GestorInterfaz& operator=(const GestorInterfaz&) = delete;

    // Builds the panels from the INTERFAZ node; 0, or non-zero with the reason in GetError.
    int Load(const NodoMsb* interfaz);
    void LiberaElementos();
    // Every field to its empty value.
    void Reset();
    const char* GetError() const { return error; }

    void ActivaPanel(SubInterfaz* panel);
    void DesactivaPanel();
    // Switches to the panel; the camera is not placed yet.
    void SeleccionaPanel(SubInterfaz* panel, bool enfoca, bool sinReset);
    SubInterfaz* FindPanelPorIndice(int32_t indiceAliado) const;
    // The selection keys '1'..'9' (multiple: adds to or takes from the MULTIPLE selection); no
    // voice replies yet.
    void SeleccionaPorTecla(char digito, bool multiple);
    void Deselecciona() { DesactivaPanel(); }
    // The character of that allied index selected alone, with focus; one out of action only gets
    // the main camera.
    void SeleccionaComando(int32_t indiceAliado);
    // The entity leaves the selection: the MULTIPLE panel loses it (with two selected the other one
    // is selected alone), a single panel showing it is deactivated.
    void QuitaBicho(Bicho* b);
    // In a network game, after a saved game is loaded: the selection loses the characters the local
    // player may not control (one left is selected alone, none closes the panel).
    void RevisaControlRed();
    // In a network game, when the local player may no longer control the entity: the dog leaves the
    // MULTIPLE selection, or its own panel closes.
    void RevisaPerroRed(const Bicho* b);
    // The token of the first character with that key present in the mission; null for none.
    static const char* GetTokenComandoDeTecla(char digito);
    SubInterfaz* GetPanelActivo() const { return subInterfazActiva; }
    // The active panel is the MULTIPLE panel.
    bool IsSeleccionMultiple() const override;
    // The keyboard mark of the character's panel, or of the MULTIPLE panel when it is current and
    // lists the character; set only when the local player may control the character.
    void EmpiezaControlTeclado(Bicho* b) override;
    void TerminaControlTeclado(Bicho* b) override;
    // With the MULTIPLE panel active, it checks again which selected character drives by keys.
    void ActualizaControlTeclado() override;
    // A dead character leaves every selection group.
    void QuitaBichoMuerto(Bicho* b) override {
        if (gruposSeleccion) gruposSeleccion->RemoveBicho(b);
    }
    void DeseleccionaBicho(Bicho* b) override { QuitaBicho(b); }
    Bicho* GetBichoActivo() const;
    PanelChusma* GetPanelChusma() const { return chusma.get(); }
    int32_t GetNumLotes() const { return int32_t(lotes.size()); }
    LoteOrdenes* GetLote(int32_t i) const;
    // Inverts the shown byte and applies the group visibility.
    void ToggleInterfaz();
    // The group visibility without inverting; group 2 shown.
    void AplicaGrupos();

    uint8_t cargado = 0;
    uint8_t mostrado = 0, carasMostradas = 0, mochilaMostrada = 0, activadoresMostrados = 0, globalMostrado = 0,
            adicionalMostrado = 0;
    int32_t cuentaRespuesta = 0, rotacionRespuesta = 0;
    int32_t consola = 0;
    int32_t modoAnterior = 0;
    int32_t tipoActivo = kNinguno;
    // Default, 11, 25, select, select crowd, camera, drag, eye.
    int32_t cursores[kNumCursores] = {};
    uint8_t teclasArrastre = 0;
    uint8_t camaraFijada = 0, ojoFijado = 0, reinicioTestigo = 0;
    uint8_t siguiendo = 0;
    uint8_t accionElementoArmada = 0;
    int32_t elementoArmado = 0;
    // Ticks left of the marked scenario.
    int32_t cuentaMarca = 0;
    static constexpr int32_t kTicksMarca = 50;
    static constexpr uint32_t kEstadoMarca = 8;
    // The game screen's state bits the held FLASHEAR_OBJETOS and FLASHEAR_ENEMIGOS keep set: items
    // and marked entities highlighted, marked characters highlighted everywhere.
    static constexpr uint32_t kEstadoObjetos = 3;
    static constexpr uint32_t kEstadoEnemigos = 4;
    // Marks the scenario a character has just entered on the game screen for kTicksMarca ticks.
    void MarcaEscenario(int32_t escenario);
    int32_t cuentaOcio = 0;
    int32_t cursorChusma = 2;
    Bicho* recordado = nullptr;
    Bicho* anotado = nullptr;
    Bicho* resaltado = nullptr;
    // Opens the inventory window of the owner and partner (none: the owner alone): both are kept
    // for the inventory state, the items panel's groups 1 to 7 hide until the window closes
    // (AplicaGrupos), with a panel active the characters' highlights are reset, and the inventory
    // state is asked for. Nothing without a loaded inventory window or an owner.
    void AbreExamen(Bicho* examinador, Bicho* examinado);
    // The inventory state's start: hands the kept owner and partner to the window and forgets both.
    void CierraInventario();
    Bicho* inventarioDueno = nullptr;
    Bicho* inventarioPareja = nullptr;
    Bicho* ascensorSeguido = nullptr;
    int32_t estadoCara[7] = {}, estadoCaraEnviado[7] = {};
    std::unique_ptr<Aleatorio> aleatorio;
    // Which element groups show: 1 faces, 3 character panel, 4 the interface, 5 global, 6 activators,
    // 7 additional.
    uint8_t grupos[8] = {};
    // The weapon slot 1..8 of a weapon's entity type; 0 for any other type.
    static int32_t GetIndiceArmaDeTipo(uint32_t tipo);
    // Every tick: the selected face's step, the active panel's page and page 0's records (modes,
    // map, batches, path, collection, additional elements, faces and the selected face).
    void Update();
    // The items panel of the mission: page 0's fixed elements, the selected face and the faces of
    // the mission's characters; 0, or 1 when INTERFAZ.MSB cannot be read.
    int LoadTerminal();
    Terminal* GetTerminal() const { return terminal.get(); }
    // An element of a panel's page (index 0: the global page) from that owner list; kept in order
    // and made by every LoadTerminal (at once when the items panel is still taking elements). 0:
    // a kept registration does not fail.
    int RegistraElemento(int32_t indicePanel, int32_t dueno, int32_t idElemento);
    struct RegistroElemento {
        int32_t indice = 0, dueno = 0, idElemento = 0;
    };
    std::vector<RegistroElemento> registros;
    // The registrations again from the panels as they stand (a loaded interface).
    void RegistraPaginas();
    // Where the items panel's windows hang, the graphic set of their pictures and the screen size
    // the anchored windows are placed by; taken by the next LoadTerminal.
    void SetVentanasTerminal(V_Ventana* raiz, GestorLibreriasGraficas* graficos, int32_t ancho, int32_t alto);
    // A new screen size: the anchored windows move with it.
    void SetTamanoPantalla(int32_t ancho, int32_t alto);
    V_Ventana* raizTerminal = nullptr;
    GestorLibreriasGraficas* graficosTerminal = nullptr;
    // The mission's map settings the mini map is made from; null for none.
    const RegistroLibreta* libretaTerminal = nullptr;
    int32_t anchoPantalla = 0, altoPantalla = 0;
    // A click on an element of the items panel: the last one is kept, then it is pressed.
    void OnPulsadoTerminal(int32_t pagina, int32_t idElemento, bool derecho) {
        pulsadoPagina = pagina;
        pulsadoElemento = idElemento;
        pulsadoDerecho = derecho;
        ++pulsaciones;
        if (!cargado) return;
        if (derecho)
            OnElementoDerecho(pagina, idElemento);
        else
            OnElemento(pagina, idElemento);
    }
    // An element press: a panel's page (index non-zero) goes to the active panel; else the mode
    // buttons, the faces and the batches' play button, then the additional elements.
    void OnElemento(int32_t indicePanel, int32_t idElemento);
    // A right click: a panel's page goes to the active panel (not the MULTIPLE one); else the face
    // buttons open the inventory of their character.
    void OnElementoDerecho(int32_t indicePanel, int32_t idElemento);

    // The additional elements of INTERFAZ / SUPRAINTERFAZ / ELEMENTOS in file order; neither node is
    // required.
    void LoadElementos(const NodoMsb* interfaz);
    // A mission event: starts, launches or ends the additional elements it names.
    void OnEventoMision(int32_t codigo);
    // A press on an additional element: its launch event as an order of the first panel, or the
    // interface action it arms.
    void PulsaElementoAdicional(int32_t idElemento);
    // The armed element's action ended: the element stays shown unless the action was carried out.
    void DesarmaElemento(bool hecha);
    void OcultaRadioParacaidas();
    // In a network game, whether this machine is a client (not the host); null answers no.
    static inline bool (*s_EsClienteRed)() = nullptr;
    std::vector<ElementoSupra> adicionales;
    AccionInterfaz* accionElemento = nullptr;
    // The guide arrow where the active character's path toward the objective leaves its scenario
    // (near the objective when there is no path), the main camera turned to it.
    void MuestraFlecha();
    // Stops and deletes the arrow; true when there was one.
    bool QuitaFlecha();
    // Turns the main camera to the place: its angles when they see it, else searched around it.
    void EnfocaFlecha(const PosMundo& lugar, uint32_t angulo);
    // Moves the place back along the angle, each step longer, until the scenario's preset views
    // give other angles or the place leaves the floor.
    static void AlejaPunto(PosMundo& lugar, uint32_t angulo, uint32_t& giroCamara, uint32_t& inclinacionCamara);
    std::unique_ptr<FlechaGuia> flecha;
    // The help pointer, made when help mode is first entered; while it is the window manager's
    // modal handler it takes the mouse.
    std::unique_ptr<PunteroAyuda> punteroAyuda;
    // The game screen's window manager drops its modal handler.
    static void QuitaModal();
    // The objectives window's guide target (scenario and point); false when it holds none.
    static bool GetObjetivoFlecha(int32_t& escenario, float pos[3]);
    // The path's legs from the character to the target; false when no path was found.
    static bool BuscaCaminoFlecha(Bicho* b, const float destino[3], PoligonoSuelo* poligono,
                                  std::vector<PasoFlecha>& pasos);
    static inline bool (*s_ObjetivoFlecha)(int32_t& escenario, float pos[3]) = nullptr;
    static inline bool (*s_CaminoFlecha)(Bicho* b, const float destino[3], PoligonoSuelo* poligono,
                                         std::vector<PasoFlecha>& pasos) = nullptr;
    // The group keys of a mapped event: CREAR_GRUPO_n stores the selection, else SELECCIONAR_GRUPO_n
    // recalls it (again: the camera goes to the group's next member).
    void OnTeclasGrupo(const EventoInput& e);
    void CreaGrupo(int32_t grupo);
    void SeleccionaGrupo(int32_t grupo);
    std::unique_ptr<GruposSeleccion> gruposSeleccion;
    int32_t pulsadoPagina = -1, pulsadoElemento = 0, pulsaciones = 0;
    bool pulsadoDerecho = false;
    void SetTerminalVisible(bool v) { terminalVisible = v; }
    bool IsTerminalVisible() const { return terminalVisible; }
    bool terminalVisible = true;
    // The developers' outlines of the items' polygons.
    void SetContornosItem(bool v) { contornosItem = v; }
    bool IsContornosItem() const { return contornosItem; }
    bool contornosItem = false;
    // The voice reply that plays is paused (a briefing over the mission).
    void PausaVoz();

    // What the viewers hand over: kept as given, then passed on as a mouse message whose pointer
    // record becomes the interface's.
    void OnMove(const PaqueteRaton& p);
    void OnClick(const PaqueteRaton& p);
    // Button events on the world (514, 516, 518, 520...): the pointer flags, then by mode to the
    // active panel. The panel's answer, or false.
    bool OnRatonVisor(const MensajeRaton& m);
    // Pointer moves on the world: turn and drag while their keys are held, else the mode's cursor or
    // the active panel.
    void OnMueveVisor(const MensajeRaton& m);
    // The mapped input actions of a keyboard event: TOGGLE_INTERFAZ, the camera keys, the group
    // keys, DESACTIVAR_CURSOR_ACTIVO and USAR_CURSOR_ACTIVO.
    void OnAccionesInput(const EventoInput& e);
    // CURSOR_CAMARA_LEFT / RIGHT: the viewer under the pointer becomes the camera viewer and shows
    // its scenario's previous or next viewpoint (a 3D camera: preset angle).
    void CambiaVistaCamara(bool siguiente);
    // Leaves modes 1-4; in mode 0 selects what lies under the pointer, swallowing the next one.
    void DesactivaCursorActivo();
    // In camera mode, with the pointer over another viewer: the main camera follows the entity
    // shown there, or travels to the point. In eye mode: ObservaConCursor.
    void UsaCursorActivo();
    // The entity under the pointer (a vehicle's driver) becomes the world's observed one when it may
    // be examined; else the world marks the witnesses of the pointed place.
    void ObservaConCursor();
    // The key bytes from the held input actions; mode 1 is left unless latched.
    void ResetModificadores();
    // Each tick: the held highlight keys set or clear their bits of the game screen's state word.
    void ActualizaTeclasResaltado();
    // Each tick: the held weapons and act-on keys reach the active panel as its modes A and C.
    void PasaModosPanel();
    // The rectangle selection: up to 10 controllable characters of the list, which loses the others.
    void SeleccionaLista(std::vector<Bicho*>& lista);
    // A face element: the character of that allied index.
    void SeleccionaPorCara(int32_t indiceAliado);
    // A click on a character, crowd member or vehicle; 1 when something was selected.
    int32_t SeleccionaAliado(Bicho* b);
    // The squad member, crowd person or vehicle under the pointer selected; 1 when one was.
    int32_t SeleccionaBajoPuntero(const InfoPuntero& i);
    int32_t SeleccionaChusma(Bicho* b);
    int32_t SeleccionaVehiculo(Bicho* b);
    bool IsSeleccionableComando(const Bicho* b) const;
    bool IsChusmaSeleccionable(const Bicho* b) const;
    bool IsVehiculoSeleccionable(const Bicho* b) const;
    bool IsExaminable(const Bicho* b) const;
    static bool IsBichoSeleccionable(const Bicho* b);
    // The occupant a selection of the vehicle takes: its driver, else the first seat's occupant
    // that is a player character; null for none.
    static Bicho* GetOcupanteSeleccionable(const Bicho* vehiculo);
    // A held input action, and an input action of a mapped event; through the hooks when set.
    static bool IsAccion(int32_t accion);
    static bool IsAccionEnEvento(int32_t accion, const EventoInput& e);
    static inline bool (*s_AccionActiva)(int32_t accion) = nullptr;
    static inline bool (*s_AccionEnEvento)(int32_t accion, const EventoInput& e) = nullptr;
    // The main viewer's pick under the pointer; null without a game screen.
    static const PickVisor* GetPickPrincipal();
    void SetSeleccionBanda(const std::vector<Bicho*>& l) { seleccionBanda = l; }
    // What the object band (Shift and Alt) gathered: its entities and pickable dummies; kept only.
    void SetObjetosBanda(const std::vector<Bicho*>& l, const std::vector<Dummy*>& e) {
        objetosBanda = l;
        entesBanda = e;
    }
    // Whether the pointer may pick the entity: none in help mode; in camera and eye modes, and with
    // no panel active, what may be examined; else what the active panel may act on, allies and
    // vehicles with allies always (but the panel's own character only when it applies).
    bool IsApuntable(const Bicho* b) const;
    bool AceptaEnte(const void*) const { return true; }
    // The cursor for the viewer under the pointer.
    int32_t GetCursor();
    bool IsActivo() const { return activo; }
    int32_t GetModo() const { return modo; }
    // A voice reply of that kind (0 selection ... 9 no more weight) about the character: it speaks,
    // or with the MULTIPLE panel active the next member in rotation that is neither the dog nor out
    // of action. The last request is kept.
    void SelectBicho(Bicho* b, int32_t tipoSeleccion);
    Bicho* bichoSeleccionado = nullptr;
    int32_t tipoSeleccionado = 0;
    // The character's keyed sound of that code (0 to 11).
    void NotifyEventoBicho(Bicho* b, int32_t codigo);
    // Stops the reply that is playing.
    void StopRespuesta();
    // The reply manager, made with the interface; null before.
    GestorRespuestasESA* GetRespuestas() const { return respuestas.get(); }
    // Where the replies are played; through the hook when set (speaker, kind, cautious, several
    // selected, free).
    static inline void (*s_PlayRespuesta)(Bicho* hablante, int32_t tipo, bool precavido, bool multiple,
                                          bool libre) = nullptr;
    // The keyboard orders: the player character bound to a digit's character code ('1'..'9')
    // selected alone (0) or added to the group (1), and the selection emptied. The last request is
    // kept for the keys' tests.
    void SeleccionaSubInterfaz(int32_t digito, int32_t anade) {
        digitoSeleccionado = digito;
        digitoAnadido = anade;
        if (cargado) SeleccionaPorTecla(char(digito), anade != 0);
    }
    void DeseleccionaSubInterfaces() {
        ++deselecciones;
        if (cargado) Deselecciona();
    }
    int32_t digitoSeleccionado = 0;
    int32_t digitoAnadido = 0;
    int32_t deselecciones = 0;
    // The viewers' hover is forgotten when the pointer leaves them.
    void OlvidaHover() { ++hoversOlvidados; }
    std::vector<PaqueteRaton> movimientos, clics;
    std::vector<Bicho*> seleccionBanda, objetosBanda;
    std::vector<Dummy*> entesBanda;
    int32_t cursor = 0;
    bool activo = true;
    int32_t modo = 0;
    int32_t hoversOlvidados = 0;
    // Input actions 14, 15, 16-17, 18 and 19 held; the drag keys; set at every pointer event.
    uint8_t teclaSensible = 0, teclaArmas = 0, teclaVista = 0, teclaCamara = 0, teclaGiro = 0;
    uint8_t punteroMovido = 0;
    // A selection by DESACTIVAR_CURSOR_ACTIVO swallows the next one, or the next right release.
    uint8_t seleccionTragada = 0;
    // Set when the options chose another quality preset while the mission runs.
    uint8_t calidadNueva = 0;
    int32_t ultimoX = 0, ultimoY = 0;
    int32_t giro = 0, arrastreX = 0, arrastreY = 0;
    // The viewer under the pointer while a camera key is held.
    void* visorCamara = nullptr;
    // The last pointer record a viewer gave.
    InfoPuntero infoPuntero;
    uint8_t hayInfoPuntero = 0;
    // The panel the armed actions hand their orders to; none while no panel is active.
    SubInterfaz* subInterfazActiva = nullptr;

    // The MOCHILA panels in character order, and the active panel.
    std::vector<std::unique_ptr<ElementoInterfaz>> elementos;
    ElementoInterfaz* elementoActivo = nullptr;
    // The MULTIPLE panel, one of the elements, when the interface has it.
    PanelMultiple* panelMultiple = nullptr;
    ElementoInterfaz* FindElementoDeBicho(const Bicho* b) const {
        for (const auto& e : elementos)
            if (b && e->bicho == b) return e.get();
        return nullptr;
    }
    ElementoInterfaz* FindElementoPorNombre(const char* nombre) const {
        for (const auto& e : elementos)
            if (nombre && nombre[0] && IgualesSinMayusculas(e->nombre, nombre)) return e.get();
        return nullptr;
    }

    // The game pad interface, made by Load when the console interface flag is set; null otherwise.
    InterfazConsola* GetInterfazConsola() const { return interfazConsola.get(); }
    // A pad event the game screen did not take (1025 pressed, 1026 released).
    void OnEventoPad(const EventoInput& e);

    // The saved "SUPR" part. 0, or 1 after a failure (the stream says why), which releases the
    // interface.
    int Serializa(int grabar, StreamGrabacion* s);
    // The faces of the items panel, page by page in their controls' order: their count, then each
    // face's player state. A count other than the panel's fails the load.
    int SerializaCaras(int grabar, StreamGrabacion* s);
    // The selected character's face: the face state last asked of the panel and last sent (7 words
    // each), then the selected-face windows' count and each one's player state. A count other than
    // the panel's, or a word out of range, fails the load.
    int SerializaCaraSeleccionada(int grabar, StreamGrabacion* s);

private:
    // The panel that carries a character's keyboard mark.
    SubInterfaz* PanelTeclado(const Bicho* b) const;
    // Deletes the help pointer, taking it from the window manager when it is the modal handler.
    void SueltaPunteroAyuda();
    int SerializaCampos(int grabar, StreamGrabacion* s);
    int SerializaTerminal(int grabar, StreamGrabacion* s);
    int SerializaPaneles(int grabar, StreamGrabacion* s);
    int SerializaLotes(int grabar, StreamGrabacion* s);
    int SerializaAdicionales(int grabar, StreamGrabacion* s);
    int SerializaGrupos(int grabar, StreamGrabacion* s);
    // The interface's own element requests: the additional elements'.
    void AnadeElementosAdicionales(std::vector<ElementoPanel>& lista, bool paraCuenta = true);
    // The mode buttons (when the mode changed; for a new items panel the current one), LIBRETA,
    // PLAYBATCHGLOBAL, CAMINO and COLECCIONARIO.
    void AnadeElementosModo(std::vector<ElementoPanel>& lista, bool paraTick);
    // The selected face's request for this tick, from the active MOCHILA panel's face state.
    void PasoEstadoCara();
    // The main camera follows the character a panel drives by keys, or the lift between scenarios
    // its character rides.
    void PasoSeguimiento();
    static constexpr float kAceleracionSeguir = 4.0f, kVelocidadSeguir = 40.0f;
    // The active panel's page: its element requests.
    void EnviaElementosPanel();
    // Page 0's records to the items panel; paraTick: a tick's (the countdown hidden by its element
    // is stopped), else a new items panel's.
    void EnviaElementos(bool paraCuenta);
    void DesbloqueaAdicionales();
    void ResetEstadoCara();
    void OrdenaPaneles();
    void Falla(const char* mensaje);

    // Makes the reply manager and lets it read its file, unless it is there.
    void CreaRespuestas();
    std::unique_ptr<GestorRespuestasESA> respuestas;
    std::unique_ptr<PanelMultiple> multiple;
    std::unique_ptr<PanelChusma> chusma;
    std::unique_ptr<Terminal> terminal;
    // The items panel's block as a loaded game read it, for the items panel LoadTerminal builds;
    // without an items panel, what a save writes. Null: the default (nothing open or chosen).
    std::unique_ptr<EstadoMultiTerminal> estadoMultiTerminal;
    std::unique_ptr<ServiciosConsola> serviciosConsola;
    std::unique_ptr<InterfazConsola> interfazConsola;
    void CreaInterfazConsola();
    std::vector<std::unique_ptr<LoteOrdenes>> lotes;
    char error[160] = {};
};
