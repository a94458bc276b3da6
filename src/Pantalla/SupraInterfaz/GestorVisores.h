// The viewer manager: the six world viewers of the running mission arranged by one of the eleven
// layouts, the main viewer the keyboard and the screen edges steer, the dramatic viewer, and their
// saved part.
#pragma once

#include "Juego/Mundo/GestorEscenarios.h"
#include "Pantalla/SupraInterfaz/LayoutsVisores.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <cstdint>
#include <memory>

class GestorCursoresMundo;
class GestorDrama;
class StreamGrabacion;
class V_Ventana;
struct EventoInput;

// The mapped actions that steer the main viewer.
enum AccionVisor : int32_t {
    ACC_SCROLLYZOOM_RAPIDO = 0,
    ACC_SCROLLYZOOM_LENTO = 1,
    ACC_ZOOM_IN = 2,
    ACC_ZOOM_OUT = 3,
    ACC_ZOOM_NORMAL = 4,
    ACC_SCROLL_UP = 5,
    ACC_SCROLL_DOWN = 6,
    ACC_SCROLL_LEFT = 7,
    ACC_SCROLL_RIGHT = 8,
};

// Camera turn steps as binary angles: normal 1/64 turn, fast twice, slow half.
constexpr uint32_t kPasoGiroNormal = 0x4000000;
constexpr uint32_t kPasoGiroRapido = 0x8000000;
constexpr uint32_t kPasoGiroLento = 0x2000000;

struct VelocidadesVisor {
    float scroll;
    float factorZoom;
    uint32_t pasoGiro;
    int32_t tipo;
};

// The steering speeds for the held speed keys (slow wins when both are held).
VelocidadesVisor GetVelocidadesVisor(bool rapido, bool lento);

// Screen edges that scroll the main viewer for a mouse position on a W x H screen.
enum : uint32_t { BORDE_IZQUIERDA = 1, BORDE_DERECHA = 2, BORDE_ARRIBA = 4, BORDE_ABAJO = 8 };
uint32_t GetBordesScroll(int32_t x, int32_t y, int32_t ancho, int32_t alto);

// What the drama manager asks for when it opens the dramatic viewer.
struct PeticionVistaDramatica {
    int32_t escenario = 0;
    int32_t pasoTamano = 0;
    float punto[3] = {};
    uint8_t flag = 0;
    float zoom = -1.0f;
    int32_t vista = -1;
    float inclinacion = FLT_MAX, giro = FLT_MAX;
};

// The dramatic viewer's rectangle: a quarter of the available size per size step, at (2, 45).
GERectangulo GetRectVistaDramatica(int32_t pasoTamano, int32_t ancho, int32_t alto);

// The viewers as the manual window keeps them while it is open: the layout and each viewer's camera.
struct EstadoVisores {
    int32_t layout = 0;
    CamaraVisor camaras[6];
};

class GestorVisores : public FuenteEscenariosVisibles {
public:
    static constexpr int32_t kNumVisores = 6;

    GestorVisores();
    virtual ~GestorVisores();
    GestorVisores(const GestorVisores&) = delete;
    GestorVisores& operator=(const GestorVisores&) = delete;

    virtual void Libera();
    // 0, or 1 when a viewer, the world cursor or the drama manager could not be made.
    int Load(const RegistroCamara* inicio);
    void Vacia();
    void Reset();
    void SetLayout(int32_t n, bool ordena, const GERectangulo* r);
    void AplicaLayout(int32_t n);
    void AplicaRect(const GERectangulo& r);
    void AlineaSecundarios();
    void OnCambioModoVideo();
    // The viewers placed by the current layout on the current screen; "alinea" also centres the
    // secondary viewers on the main one (a loaded game keeps the cameras it saved).
    void ColocaVisores(bool alinea);
    void SetCamaraInicial(const RegistroCamara& r);
    void Refresca();
    void Arranca();
    void VaciaMemoriasVistas();
    void GetEstado(EstadoVisores& e) const;
    void SetEstado(const EstadoVisores& e);
    // The "GVVI" part of the saved game; 0, or 1 on failure (the viewers are then discarded).
    int Serializa(int grabar, StreamGrabacion* s);
    int SerializaDrama(int grabar, StreamGrabacion* s);
    // The next viewer id follows the highest id of the viewers there are, as after a load, so that
    // a viewer closed before a save takes no id from the loaded game.
    void SiguienteIdTrasVisores() const;

    void Update();
    // A mapped action event: a key or wheel notch without a held state bound to "ZOOM_IN" or
    // "ZOOM_OUT" steps the main viewer one zoom level. True when the event zoomed.
    bool OnAccionesZoom(const EventoInput& e);
    void PreparaDibujo();
    // Every shown viewer's view has what it needs to draw (its tiles are loaded).
    bool IsVistasPreparadas() const;
    // Lists the scenarios the shown viewers show this frame and marks them shown.
    int32_t LlenaVisibles(GestorEscenarios& gestor, EscenarioVisible* huecos, int32_t max) override;
    // Every viewer in its window and not blind, then the dramatic one when shown, marks its
    // scenario and the linked ones it sees at its camera's tilt.
    void MarcaMostrados(const GestorEscenarios& gestor, std::vector<uint8_t>& marcas) override;
    // The world's sounds hear through the main viewer (listener 0) and the dramatic one when shown
    // (listener 1); an absent or blind one listens to nothing.
    void ActualizaOyentes();

    void SetVisorPrincipal(Visor* v);
    // The main viewer to the next or previous camera of its scenario, wrapping; nothing for a free
    // viewer.
    void CamaraSiguiente();
    void CamaraAnterior();
    void SiguienteVisorPrincipal();
    // The main viewer to the next or previous scenario of the world, wrapping.
    // A key event's modifier set: the viewers end the mouse drags those modifiers break.
    void OnModificadores(uint32_t modificadores);
    void EscenarioSiguiente();
    void EscenarioAnterior();
    bool AceptaRaton(Visor* v, const EventoInput& e);
    Visor* FindVisorPorId(int32_t id) const;
    int32_t GetEscenarioVisorPrincipal() const;
    // The main viewer's visible area on the ground at its centre's height: its centre and its
    // extent (the world differences between the view's top-left and bottom-right corners, made
    // positive; z 0). False, with both zero, without a main viewer showing a view.
    bool GetAreaVisible(float centro[3], float extension[3]) const;
    Visor* GetVisorPrincipal() const { return principal; }
    Visor* GetVisor(int32_t i) const { return i >= 0 && i < kNumVisores ? visores[i].get() : nullptr; }
    Visor* GetVisorDramatico() const { return dramatico.get(); }

    void SetZoom(float z);
    void ZoomIn(float factor);
    void ZoomOut(float factor);

    // The main viewer opens at a scenario, centre, viewpoint, tilt and turn (degrees).
    void AbreVisorPrincipalEn(int32_t escenario, const float centro[3], int32_t puntoVista, float inclinacion,
                              float giro);
    void AbreVistaDramatica(const PeticionVistaDramatica& p);
    void CierraVistaDramatica();
    // Re-aims the open dramatic viewer; nothing when it is closed.
    void ApuntaVistaDramatica(const PeticionVistaDramatica& p);
    void SetOverlayDramatica(int32_t overlay);
    int32_t overlayDramatica = 0;
    void SetCursorMundoVisible(uint8_t v);

    // The window the viewers are shown in (the game screen's root).
    void SetRaiz(V_Ventana* r) { raiz = r; }
    V_Ventana* GetRaiz() const { return raiz; }
    // The game screen's window the viewers' frame buttons hang in (not owned).
    void SetVentanaBotones(V_Ventana* v) { ventanaBotones = v; }
    V_Ventana* GetVentanaBotones() const { return ventanaBotones; }
    // The available screen size (the display mode's, 640 x 480 without one).
    void GetTamanoPantalla(int32_t& ancho, int32_t& alto) const;

    uint8_t cargado = 0;
    std::unique_ptr<Visor> visores[kNumVisores];
    int32_t numMostrados = 0;
    Visor* principal = nullptr;
    std::unique_ptr<Visor> dramatico;
    int32_t layout = 0;
    std::unique_ptr<GestorCursoresMundo> cursorMundo;
    uint8_t dramaticaMostrada = 0;
    int32_t escenarioPick = 0;
    int32_t margenes[4] = {}; // left, right, top, bottom
    int32_t detalle[2] = {0, 3};
    uint8_t fuerzaRedibujo = 0;
    uint8_t ajustePixel = 1;
    uint8_t scrollBordes = 1;
    // The viewers' overlay (buttons and frames) is shown.
    uint8_t interfazVisible = 1;
    uint8_t bordesBloqueados = 0;
    uint8_t peticionRefresco = 0;
    // Set by a loaded game until the next frame: the lay-outs of its load (the state's own one
    // among them) keep the saved cameras, so the secondary viewers are not centred again.
    uint8_t camarasCargadas = 0;
    // The mission's camera preset as the options held it when the viewers were made.
    PresetCamaraMision presetMision;
    bool hayPresetMision = false;
    bool presetMisionLeido = false;
    // The pick under the pointer, made each tick by the viewer under it.
    PickVisor pickRaton;
    const PickVisor& GetPickRaton() const { return pickRaton; }
    std::unique_ptr<GestorDrama> drama;
    // The lock button sits at the right edge instead of the left.
    bool botonesDerecha = false;
    // Overrides of the input for tests and replays: a null function asks the key mapping.
    bool (*accionActiva)(int32_t accion) = nullptr;

private:
    bool IsEnArbol(const Visor* v) const { return v && raiz && v->padre == raiz; }
    void Muestra(Visor* v, bool mostrar);
    void ActualizaHover();
    void OrdenaPorPrioridad();
    bool HayRectFijo(GERectangulo& r) const;
    bool IsAccion(int32_t accion) const;
    // The main viewer when the player may steer it (not blind, the camera not blocked).
    Visor* GetVisorDirigible() const;
    void Zoom(Visor* v, bool acerca, const VelocidadesVisor& vel);
    void ScrollBordes(Visor* v, float velocidad);

    V_Ventana* raiz = nullptr;
    V_Ventana* ventanaBotones = nullptr;
};
