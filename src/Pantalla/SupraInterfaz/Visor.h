// A viewer: a window of the in-game tree that shows one scenario of the world through its own
// scene view and camera, draws its border, cables and overlays, runs its per-tick hooks and saves
// its whole camera state with the game.
#pragma once

#include "EngineGrafico/GEProyeccion.h"
#include "Juego/Bichos/RefSegura.h"
#include "Pantalla/SupraInterfaz/CamaraAutomatica.h"
#include "Pantalla/SupraInterfaz/ControlCamara.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/PickVisor.h"
#include "Pantalla/SupraInterfaz/ProyeccionPanel.h"
#include "Ventanas/V_Ventana.h"
#include "utils/ListaEnlazada.h"
#include "utils/Opciones.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

class Area;
class Bicho;
class BotonVisor;
class Cable;
class Dummy;
class GEProyeccion;
class GiroCamara;
class TransicionZoomDentro;
class TransicionZoomFuera;
class ViajeCamara;
class Escenario;
class Esfera;
class GEVista;
class GestorVisores;
class OverlayVisorOptico;
class Poligono2D;
class StreamGrabacion;

// The start camera of a mission ("VISORES", "VISOR_POR_DEFECTO"); FLT_MAX means not given.
struct RegistroCamara {
    int32_t escenario = -1;
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int32_t camara = -1;
    float inclinacion = FLT_MAX;
    float angulo = FLT_MAX;
};

// The last view seen in a scenario.
struct MemoriaVistaEscenario {
    int32_t escenario = 0;
    float centro[3] = {};
    int32_t puntoVista = 0;
    float inclinacion = 0.0f, giro = 0.0f; // degrees
    float zoom = 1.0f;
};

// The camera restrictions a mission script sets.
struct RestriccionesCamara {
    int32_t flags = 0;
    int32_t caja[4] = {};
    float zoomMinimo = 0.0f, zoomMaximo = 0.0f;
    float centroReferencia[2] = {};
    float centroFijo[3] = {};
    float zoomFijado = 0.0f;
    uint8_t mascaraPuntosVista = 0;
};

// What the viewer hands to the view's renderer, kept and saved as it lies.
struct EstadoRender {
    int32_t a = 0;
    uint8_t forzar = 1;
    int32_t b = 0, c = 0, d = 0;
    uint8_t e = 0;
    int32_t f = 0;
};

// The mission's camera preset from the options.
struct PresetCamaraMision {
    int32_t escenario = 0;
    float punto[3] = {};
    int32_t puntoVista = 0;
    float giro = 0.0f; // degrees
    float zoom = 0.0f;
};

// The current mission's preset as the options hold it now; none outside a mission.
void LeePresetMision(PresetCamaraMision& preset, bool& hay);

// A viewer's camera as the simple save file keeps it (28 bytes).
struct EstadoCamaraVisor {
    int32_t escenario = 0;
    int32_t puntoVista = 0;
    int32_t inclinacion = 0, giro = 0; // binary angles
    float zoom = 1.0f;
    float origenX = 0.0f, origenY = 0.0f;
};

// A viewer's camera as the overlay states and the manual keep it while they change it: scenario,
// centre on the floor, viewpoint, turn and tilt in degrees, zoom and the changed byte.
struct CamaraVisor {
    int32_t escenario = -1;
    float centro[3] = {};
    int32_t puntoVista = -1;
    float giro = FLT_MAX, inclinacion = FLT_MAX;
    float zoom = -1.0f;
    uint8_t sucio = 0;
};

// Zoom step kinds: factor per tick and steps before the last.
struct PasoZoom {
    float factor;
    int32_t pasos;
};
PasoZoom GetPasoZoom(int32_t tipo);

// Render flags the viewer writes into its view.
enum : uint32_t {
    FLAG_VISOR_CAMBIO_DETALLE = 0x100,
    FLAG_VISOR_RAPIDO = 0x1000,
    FLAG_VISOR_ANGULOS = 0x2000,
    FLAG_VISOR_SIN_PADRE = 0x10000,
};

// The points a viewer joins to draw a cable: node to node, a two-node one bent round the characters
// hanging on it.
std::vector<Vec3> PoligonalCable(const Cable& c);
// The same into kept buffers (the drawing's, that allocates once).
void PoligonalCable(const Cable& c, std::vector<Vec3>& puntos, std::vector<Bicho*>& colgados);

class Visor : public V_Ventana, public VisorOpciones {
public:
    Visor();
    ~Visor() override;
    // After a load: the next viewer made takes the id after the highest one loaded (the counter is
    // not saved; the viewers the load made on the way must not push it on).
    static void SiguienteIdTras(int32_t ultimo);
    // Told of every button press a viewer takes, with the pick it hands to the interface (the
    // developer report); null when nobody listens.
    static inline void (*s_Pulsado)(const PickVisor& pick) = nullptr;

    void Free() override;
    void Draw(GEAreaDibujo& area) override;
    bool GetRectPantalla(GERectangulo& r) override;
    void SetPadre(V_Ventana* p) override;
    // Places the viewer on a screen rectangle: the view is the rectangle less the border.
    virtual void SetRectVisor(const GERectangulo& r);

    // 0 when the window is initialised (the scenario shown has a scene), else 1.
    int Init(GestorVisores* gestor, int32_t capa, const char* titulo, const RegistroCamara* inicio, uint8_t conBotones);
    // Shows a scenario; FLT_MAX angles and viewpoint -1 take the scenario's defaults, zoom -1 its
    // base zoom.
    void Open(int32_t escenario, const float punto[3], int32_t puntoVista = -1, float inclinacion = FLT_MAX,
              float giro = FLT_MAX, float zoom = -1.0f, const PuntoVentana* pantalla = nullptr, uint8_t dejaSeguir = 1);
    // Opens a scenario so that p first shows under the pixel where v shows now, then glides to
    // centre p; a running follow goes on, locked. Angles in degrees.
    void OpenEnPantalla(const float v[3], const float p[3], int32_t escenario, float giro, float inclinacion,
                        float zoom);
    // As OpenEnPantalla, then in a 3D scenario turns smoothly to the target turn (degrees).
    void OpenEnPantallaGirando(const float v[3], const float p[3], int32_t escenario, float giro, float inclinacion,
                               float zoom, float giroFinal);
    void Reabre();
    void Cierra();
    void Reset();
    void InicioTick();
    void Update() override;
    void FinTick();
    // 0, or 1 when the stream failed or a part could not be read.
    int Serializa(int grabar, StreamGrabacion* s, GestorVisores* gestor);

    void SetCiego(uint8_t ciego);
    void SetSucio(uint8_t sucio);
    void ActualizaVisibilidad();
    void ActualizaFlagsVista();
    // The renderer's option flags of the next draw: the recorded ones and the draw flags' layers.
    uint32_t GetFlagsRender() const;
    // The render information lines the developer panel switches on, at the view's top left.
    void DibujaInfoRender(GEAreaDibujo& area);
    // Places the frame buttons and hangs in the manager's button window those to show.
    void ColocaBotones();
    // View coordinates to the pixels of the picture: the camera's origin and zoom.
    ProyeccionPanel GetTransformacionPantalla() const;
    // The optical overlay drawn over the view: 0 none, 1 binoculars, 2 rifle scope.
    void SetTipoOverlayOptico(int32_t tipo);
    // A frame button's click: 0 ends the lock and makes this the main viewer, 1 closes the
    // dramatic view, 2 opens the main viewer where this one looks, then closes the dramatic view.
    void OnBoton(int32_t valor);
    void GetRectVista(GERectangulo& r) const;
    void OlvidaCentro();
    void GuardaVistaEscenario();
    void VaciaMemoriaVistas() { memoriaVistas.clear(); }
    // Scroll impulses along +x, -x, -y, +y of view space at a speed; applied by the tick with
    // inertia. Ignored while a turn runs.
    void ScrollDerecha(float velocidad);
    void ScrollIzquierda(float velocidad);
    void ScrollArriba(float velocidad);
    void ScrollAbajo(float velocidad);
    bool AplicaScroll();
    bool IsScrollRapido() const;
    // Moves the view within the restrictions and the limits; the offset may be shortened.
    void Desplaza(float& dx, float& dy, uint8_t aplicaLimites);
    void LimitaDesplazamiento(float& dx, float& dy) const;
    // Zooms about the centre of the view, when the restrictions allow.
    void SetZoom(float z);
    void SetZoomEnPunto(const float punto[3], float z);
    void SetZoomEnPuntoVista(float x, float y, float z);
    void AcercaZoom(int32_t tipo);
    void AlejaZoom(int32_t tipo);
    float ZoomAlejadoPermitido(int32_t nivel);
    void SetTransicionZoom(float inicio, float final);
    void SetTransicionZoomRestringida(float inicio, float final, const int32_t* caja, int32_t mascara, float zoomMinimo,
                                      float zoomMaximo);
    void CentraEn(const float punto[3]);
    void CentraEnVista(float x, float y);
    void MoveCamaraA(const float punto[3], float aceleracion, float velocidadMaxima);
    void MoveCamaraAVista(float x, float y, float aceleracion, float velocidadMaxima);
    void SetCamaraSigueBicho(Bicho* b, uint8_t bloqueo, float aceleracion, float velocidadMaxima);
    void StopCamara();
    // The entity the camera follows; null when it follows none.
    Bicho* GetBichoSeguido() const;
    void ParaCamara();
    void GiraCamara(uint32_t a);
    void GiraCamaraMenos(uint32_t a);
    void SetAngulo(uint32_t giro);
    void SetAngulos(uint32_t giro, uint32_t inclinacion);
    void InclinaMas();
    void InclinaMenos();
    void SetVista(uint32_t giro, uint32_t inclinacion, const float punto[3], float z);
    void SetAngulosCentro(uint32_t giro, uint32_t inclinacion);
    void RestauraZoomBase();
    void AnguloPresetSiguiente();
    void AnguloPresetAnterior();
    void GiraAPresetCercano(float aceleracion, float velocidadMaxima);
    void SetPuntoVista(int32_t v);
    void PuntoVistaSiguiente();
    void PuntoVistaAnterior();
    void SetPuntoVistaExtra();
    void SetEscenario(int32_t s);
    void GetVistaEscenario(int32_t s, MemoriaVistaEscenario& m) const;
    int32_t GetEstadoCamara(EstadoCamaraVisor& e) const;
    void SetEstadoCamara(const EstadoCamaraVisor& e);
    void GuardaCamara(CamaraVisor& c) const;
    // Opens the viewer on a kept camera; nothing when it kept no scenario.
    void RestauraCamara(const CamaraVisor& c);
    void SetRestriccionCaja(const int32_t caja[4]);
    void SetRestriccionZoom(float minimo, float maximo);
    void SetRestriccionPuntosVista(int32_t mascara);
    void QuitaRestriccionCaja() { restricciones.flags &= ~0x0f; }
    void QuitaRestriccionZoom() { restricciones.flags &= ~0x30; }
    void QuitaRestriccionPuntosVista() { restricciones.flags &= ~0xc0; }
    void AplicaRestriccionesPendientes();
    bool IsPuntoVistaPermitido(int32_t n) const;
    bool IsPuntoVisible(const float punto[3]) const;
    void GetCentro(float out[3], int32_t flags);
    void GetCentroVista(float out[2]) const;
    int32_t GetEscenarioEnPunto(float x, float y) const;
    void CompruebaCentro();
    // The scenario's angle presets (turn, tilt in degrees); none without a scenario.
    std::vector<std::array<float, 2>> GetAngulosPreset() const;
    bool IsEscenario2d() const;
    bool IsEscenario3d() const;
    // The view can be drawn: 3D, or 2D with its graphics ready or no view change pending.
    bool PuedeDibujar() const;
    void MarcaCambiado() { SetSucio(1); }
    // Takes a turn and tilt (binary): a 2D scenario switches to the pre-drawn viewpoint whose angles
    // match in whole degrees (true), else the view takes the angles.
    bool TomaAngulos(uint32_t giro, uint32_t inclinacion);
    // Forgets the cached pick (the camera or the world changed).
    void InvalidaPick();
    // Pointing: the mouse events go to the in-game interface with the manager's pick; the right
    // button draws the band selections.
    void OnMouse(int32_t manejado, const EventoInput& e) override;
    // The pointer over the picture: each tick's end picks what lies under it.
    void OnMouseEnter() override { punteroDentro = 1; }
    void OnMouseLeave() override;
    void OnPierdeCaptura() override;
    int32_t GetCursor() override;
    const char* GetTooltip(int32_t x, int32_t y) override;
    // The entity under a screen point (the help pointer's question); none off the picture.
    ObjetoEnVentana GetObjetoEn(int32_t x, int32_t y) override;
    // The first entity and selection area under a screen point.
    void GetObjetosEn(int32_t x, int32_t y, Bicho*& bicho, Area*& objeto);
    bool PickEnPantalla(PickVisor& r, int32_t x, int32_t y);
    bool PantallaAVista(float out[2], int32_t x, int32_t y) const;
    // What lies under the view pixel (x, y); the floor part is cached per pixel.
    void Pick(PickVisor& r, int32_t x, int32_t y);
    void CompruebaArrastre(uint32_t modificadores);
    Bicho* GetBichoEnPuntero();
    // The zone, for the current viewpoint, of the last portal of the scenario shown that leads to
    // the scenario; null for none or a viewpoint outside 0..3.
    const Poligono2D* GetZonaPortal(int32_t escenario) const;
    // A character inside a container the band takes: the container stands in the scenario shown
    // or behind one of its portals and meets the band.
    bool IsVisibleEnBanda(const Bicho* b, const float banda[4]) const;
    // The characters a plain right drag takes: selectable ones meeting the band in the scenario
    // shown or through a portal of it, a vehicle's driver or selectable occupant, and those inside
    // such containers; handed to the interface when any.
    void SeleccionaEnBanda(const float banda[4]);
    void SeleccionaObjetosEnBanda(const float banda[4]);
    bool IsCiego() const { return ciego != 0; }
    bool IsPrincipal() const { return principal != 0; }
    bool HayVista() const { return vista != nullptr; }
    // The turn and tilt of the view in degrees.
    float GetGiroGrados() const;
    float GetInclinacionGrados() const;

    // What the options keep of the main viewer.
    const char* GetNombreEscenario() const override;
    void GetPuntoCentro(float& x, float& y, float& z) const override;
    int32_t GetCamara() const override { return puntoVista; }
    void GetAngulo(uint32_t& a) const override;
    float GetZoom() const override;

    // The developer overlays drawn over the view (ids 0-56), in the order they were added; an id
    // added twice is drawn twice and one removal drops both. The option toggle flips bit n of the
    // last one's word when a viewer overlay was the last switched on.
    void AddOverlay(int32_t id, int32_t valor);
    void RemoveOverlay(int32_t id);
    bool HasOverlay(int32_t id) const;
    void ToggleOverlay(int32_t id);
    void ToggleOpcionOverlay(uint32_t bit);
    void SetInfoRenderVisuals(bool v) { infoRenderVisuals = v; }
    void SetInfoRenderEscenario(bool v) { infoRenderEscenario = v; }

    ListaEnlazada<ElementoOverlay> overlays;
    std::vector<MemoriaVistaEscenario> memoriaVistas;
    // The cables' drawing buffers.
    std::vector<Vec3> puntosCable;
    std::vector<Bicho*> colgadosCable;
    std::unique_ptr<ControlCamara> control;
    std::unique_ptr<OverlayVisorOptico> overlayOptico;
    GEVista* vista = nullptr;
    GestorVisores* gestorVisores = nullptr;
    uint8_t principal = 0;
    int32_t puntoVista = 1;
    GERectangulo rectVista;
    float velocidadMaxScroll = 16.0f;
    float velocidadScroll[2] = {};
    float impulsoScroll[2] = {};
    float centroCache[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    int32_t escenario = 0;
    Escenario* registroEscenario = nullptr;
    uint8_t limites = 1;
    uint8_t dibujaMundo = 1;
    uint8_t interruptores[3] = {}; // render flags 0x20, 0x40, 0x10
    uint8_t camaraLibre = 0;
    // The pad's stepped zoom asks for the zoom enabled and not locked.
    uint8_t zoomHabilitado = 1, zoomBloqueado = 0;
    // The developer panel's switches: what the view draws (2 background, 4 dynamic objects) and
    // the renderer's information lines.
    uint32_t flagsDibujo = 6;
    bool infoRenderVisuals = false, infoRenderEscenario = false;
    uint8_t punteroDentro = 0;
    int32_t posPuntero[2] = {};
    uint8_t seleccionBanda = 0, seleccionBandaObjetos = 0;
    float inicioBanda[2] = {}, finBanda[2] = {};
    int32_t orden = 0;
    uint8_t sucio = 0;
    uint8_t camaraTomada = 0;
    uint8_t bloqueoCamara = 0;
    std::unique_ptr<BotonVisor> botonCamara, botonCerrar, botonIr;
    uint8_t secundario = 0;
    uint8_t muestraCerrarIr = 1;
    int32_t detalleEnviado[2] = {-1, -1};
    uint8_t redibuja = 1;
    uint8_t vistaCambiadaFueraTick = 0;
    uint8_t enTick = 0, angulosCambiados = 0, angulosCambiadosTarde = 0;
    int32_t ticksRapidos = 0;
    uint8_t amortiguaScroll = 1;
    uint8_t vistaCambiada = 0;
    std::unique_ptr<CamaraAutomatica> camaraAutomatica;
    uint8_t siguiendo = 0;
    RefSegura bichoSeguir;
    uint8_t bloqueoRestaurar = 0;
    EstadoRender estadoRender;
    int32_t borde = 0;
    int32_t pickCache[2] = {-1, -1};
    PickVisor pickCacheado;
    uint8_t presetPendiente = 1;
    int32_t escenarioAnterior = 0;
    PresetCamaraMision preset;
    bool hayPreset = false;
    RestriccionesCamara restricciones;
    int32_t cajaPendiente[4] = {};
    uint8_t restriccionesPendientes = 0;
    float zoomPendiente[2] = {};
    int32_t mascaraPendiente = 0;
    uint8_t esperaTransicion = 0;
    uint8_t giroPendiente = 0;
    uint32_t anguloPendiente = 0;
    int32_t id = 0;
    uint8_t ciego = 0;
    int32_t ultimaVistaExterior = -1;
    uint32_t ultimoGiroExterior = 0;
    // The render flags of the view while it has none (kept in step with it).
    uint32_t flagsSinVista = 0;
    std::unique_ptr<ViajeCamara> viaje;
    std::unique_ptr<GiroCamara> giroCamara;
    std::unique_ptr<TransicionZoomFuera> transicionFuera;
    std::unique_ptr<TransicionZoomDentro> transicionDentro;

    // The world's dynamically drawn cables of the scenario shown, in white.
    void DibujaCables(GEAreaDibujo& area);
    // The outline of a running band selection, in blue, on the view's own area.
    void DibujaBanda(GEAreaDibujo& area);

private:
    void ImpulsaScroll(int eje, float signo, float velocidad);
    void DibujaBorde(GEAreaDibujo& area, const GERectangulo& r);
    void SetFlagSinPadre(bool oculto);
    void BorraViaje();
    void BorraMovimientos();
    // The next or previous ordinary view point, when allowed.
    void PasaPuntoVista(bool siguiente);
    // Another view point chosen by the player: a trip that does not follow ends, the turn stops.
    void CambiaPuntoVista(int32_t v);
    void AnguloPreset(bool siguiente);
    void CambiaAngulos(uint32_t giro, uint32_t inclinacion, bool borraGiro);
    void AplicaCamaraAutomatica();
    void TerminaTransicion();
    void AjustaZoomANivel();
    // The entity whose picking volume holds a view-space point in scenario l: nearest by depth, or
    // the first found.
    Bicho* BuscaBicho(const GEProyeccion& p, float x, float y, int32_t l, bool cercano, bool conInterfaz) const;
    // The first of the world's pickable dummies in the scenario shown whose own volume holds the
    // view-space point (and whose entity the interface may point at, when asked).
    Dummy* BuscaEnte(const GEProyeccion& p, float x, float y, bool conInterfaz) const;
    void TerminaBandas();
    void TomaEscenaEscenario();
    int SerializaVista(int grabar, StreamGrabacion* s);
};

// Whether a picking volume standing at pos holds a view-space point: within its radius of its
// projected point, inside its outline, and not hidden by the floor (only tested when the volume
// lies in scenario l, the scenario of its owner).
bool VolumenEnPuntoVista(const GEProyeccion& p, Esfera* v, const float pos[3], int32_t l, float x, float y);
// Whether a picking volume standing at pos meets a view-space band {x, y, width, height}: its
// projected point inside, its outline meeting the band, and not hidden by the floor (tested as above).
bool VolumenEnBandaVista(const GEProyeccion& p, Esfera* v, const float pos[3], int32_t l, const float banda[4]);
// The same seen through a portal: a corner of the volume's screen box inside the portal's zone.
bool VolumenEnZonaVista(const GEProyeccion& p, Esfera* v, const float pos[3], int32_t l, const float banda[4],
                        const Poligono2D& zona);

// The turn and tilt a 3D scenario's view takes for angles not given.
void AngulosPorDefecto3D(const Escenario* e, float& giro, float& inclinacion);
// Degrees to a binary angle (2^31 per half turn) and back.
uint32_t GradosABinario(float grados);
float BinarioAGrados(uint32_t a);
