// The game screen: loads a mission behind the progress screen, owns the running mission's
// objects, runs it tick by tick, draws its window tree, routes the player's input and closes the
// mission in a fixed order.
#pragma once

#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Sonido/EventoInput.h"
#include "utils/ListaEnlazada.h"

#include <cstdint>
#include <memory>
#include <string>

class AjustesMision;
class Bicho;
class Coleccionario;
class DespachadorOrdenes;
class GEAreaDibujo;
class GEBitmap;
class GestorAnimacionesGRL;
class GestorInterfaz;
class GestorLibreriasGRL;
class GestorLibreriasGraficas;
class VentanaPeticionInventario;
class VentanaPopUp2;
class GestorMusica;
class GestorVentanas;
class GestorVisores;
class LibreriaSecuencias3d;
class Mundo;
class NodoMsb;
class PintorSonidos;
class ServiciosManualJuego;
class ServiciosSonidosJuego;
class ServiciosEscenaJuego;
class StreamGrabacion;
class TablaCadenas;
class TablaIconos;
class TablaMacros;
class VentanaAtajoEscenarios;
class VentanaBotonesVisor;
class VisoresGrupoJuego;
struct GEModoVideo;
struct Orden;

// The notebook map record: its library and the map's placement.
struct RegistroLibreta {
    char bmp[260] = {};
    int32_t mundoX = 0;
    int32_t offsetX = 0, offsetY = 0;
    int32_t libretaP0[2] = {};
    int32_t libretaP1[2] = {};
};

// True when a mission directory or name can be joined into a path: not empty, bounded, without
// "..", path separators or a drive.
bool IsNombreMisionValido(const char* texto);

class SupraInterfaz {
public:
    static constexpr int32_t kMaxTexto = 259;

    SupraInterfaz();
    ~SupraInterfaz();
    SupraInterfaz(const SupraInterfaz&) = delete;
    SupraInterfaz& operator=(const SupraInterfaz&) = delete;

    void Libera();
    void TerminaMision();
    // 0 when the mission is loaded, 1 when it failed (nothing of it is left alive).
    int LoadMision(const char* directorio, const char* nombre);
    // The saved game. Load: 0 when the saved mission runs, 1 when it failed (no mission is left;
    // GetErrorPartida says why); a load that runs counts in the mission's score unless
    // "cuentaCarga" is false. Save: 0, or 1 when a part failed (the old file is kept).
    int LoadPartida(const char* fichero, bool cuentaCarga = true);
    int SavePartida(const char* fichero);
    const char* GetErrorPartida() const { return ultimoErrorPartida.c_str(); }
    int SerializaCabecera(int grabar, StreamGrabacion* s);
    int SerializaPartes(int grabar, StreamGrabacion* s);
    void CopiaCabecera(const SupraInterfaz& o);
    std::string ultimoErrorPartida;
    void ResetMision();
    void CierraMision();
    void Update(int puedeTick);
    void Draw(GEAreaDibujo& area);
    // The developer switches' red letters at the bottom left (ServiciosPantalla::LETRA_* bits).
    static void DibujaLetrasDesarrollo(GEAreaDibujo& area, uint32_t letras);
    bool OnEventoRaton(const EventoInput& e);
    bool OnEventoTecla(const EventoInput& e);
    void OnCambioModoVideo(int32_t ancho, int32_t alto);
    void NotificaModoVideo(const GEModoVideo& modo);
    void ActualizaHover();
    void ReiniciaVisores();
    void RestauraVisores() { ReiniciaVisores(); }
    int RecargaTextos(const char* rutaBase);
    int LoadLibreta(const NodoMsb* libreta);
    int LoadCamaraVisores(const NodoMsb* nodo) { return LoadCamara(nodo, camaraInicio); }
    int LoadCamaraDefecto(const NodoMsb* nodo) { return LoadCamara(nodo, camaraDefecto); }
    int InitBuscadores();

    // The sound painter, made once (when a mission is loaded or started with the option
    // "PINTARSONIDOS" on, or when the option is turned on) and kept until the mission closes.
    void CreaPintorSonidos();
    const PintorSonidos* GetPintorSonidos() const { return pintorSonidos.get(); }
    std::unique_ptr<PintorSonidos> pintorSonidos;

    // The developer overlays drawn over the whole screen (ids 0-15); overlay 3 keeps the statistics
    // flag overlay3. The option toggle flips bit n of the last one's word when a screen overlay was
    // the last switched on.
    void AddOverlay(int32_t id, int32_t valor);
    bool HasOverlay(int32_t id) const;
    void RemoveOverlay(int32_t id);
    void ToggleOverlay(int32_t id);
    void ToggleOpcionOverlay(uint32_t bit);
    void SetFlags(uint32_t m) { estado |= m; }
    void ClearFlags(uint32_t m) { estado &= ~m; }
    void SetCuentaAtras(int32_t minutos, int32_t segundos, int32_t decimas, int32_t evento);
    bool GetCuentaAtras(int32_t& minutos, int32_t& segundos, int32_t& decimas) const;
    void ParaCuentaAtras() { cuentaActiva = 0; }

    bool IsInicializado() const { return misionCargada != 0; }
    int32_t GetCursor() const;
    // The network exchange pop-ups, at most one of each kind, hung in the window tree: the
    // asking player's waiting proposal (peticion) or the asked player's request.
    void AbrePopUpIntercambio(bool peticion, Bicho* pide, Bicho* pedido, const char* nombreJugador);
    void CierraPopUpIntercambio(bool peticion);
    void SetTerminalVisible(bool visible);
    void SetInterfazVisores(bool visible);
    bool IsTerminalVisible() const;
    void SetCursorMundoVisible(uint8_t v);
    bool GetFlagVisores() const;
    void SetFlagVisores(bool v);
    // The mission failed and its screen was shown: a saved game keeps that, with the screen's
    // text, so that its load shows the screen again rather than a world going on.
    void AnotaFracaso(const char* texto);
    bool IsMisionFracasada() const { return misionFracasada != 0; }
    const std::string& GetTextoFracaso() const { return textoFracaso; }
    // The failure's saved text: a 32-bit length (at most kMaxTextoFracaso) and its bytes. A load
    // marks the mission failed.
    int SerializaFracaso(int grabar, StreamGrabacion* s);
    static constexpr uint32_t kMaxTextoFracaso = 4096;
    // The mission's tick counter.
    int32_t GetVueltaPrograma() const { return vueltas; }
    const char* GetTextoApertura() const { return nullptr; }
    const char* GetBriefing() const;
    AjustesMision* GetAjustes() const { return ajustes.get(); }
    const char* GetTutorial() const { return tutorial.empty() ? nullptr : tutorial.c_str(); }
    int32_t GetFrameRate() const { return frameRate; }
    GestorVentanas* GetGestorVentanas() { return gestorVentanas.get(); }
    GestorVisores* GetGestorVisores() { return gestorVisores.get(); }
    // True while the screen holds the entities' sight and smell still.
    bool IsPercepcionCongelada() const { return false; }
    const char* GetNombreMisionFichero() const { return nombreMision; }
    const char* GetDirectorioMision() const { return directorioMision; }
    int32_t GetContadorDibujo() const { return contadorDibujo; }
    bool GetPausaSentidos() const { return pausaSentidos != 0; }
    bool GetControlCamara() const { return controlCamara != 0; }
    // Whether the keys may move the main camera; cleared while it follows a driven character.
    void SetControlCamara(bool c) { controlCamara = uint8_t(c); }
    const RegistroCamara& GetCamaraInicio() const { return camaraInicio; }
    const RegistroLibreta& GetLibreta() const { return libreta; }
    // What the manual window asks of the mission and the viewers.
    ServiciosManualJuego* GetServiciosManual() { return serviciosManual.get(); }
    // Gives the order to the character through the mission's dispatcher; 0 without a mission.
    int DaOrden(Bicho* bicho, const Orden& orden);
    DespachadorOrdenes* GetDespachadorOrdenes() { return despachador.get(); }

    // Mission objects, null when absent. The world is also reachable as g_Mundo while it exists.
    std::unique_ptr<Mundo> mundoMision;
    // The mission's one road for orders, made with the mission.
    std::unique_ptr<DespachadorOrdenes> despachador;
    // The mission's strings (also g_TablaCadenasMision while they exist).
    std::unique_ptr<TablaCadenas> cadenasMision;
    std::unique_ptr<GestorInterfaz> gestorInterfaz;
    std::unique_ptr<GestorVisores> gestorVisores;
    std::unique_ptr<GestorLibreriasGraficas> graficosTerminal;
    std::unique_ptr<GestorLibreriasGraficas> graficosCaras;
    std::unique_ptr<TablaIconos> tablaIconos;
    std::unique_ptr<AjustesMision> ajustes;
    std::unique_ptr<GestorVentanas> gestorVentanas;
    // The viewers' button window, a child of the root (the tree owns it).
    VentanaBotonesVisor* ventanaBotones = nullptr;
    std::unique_ptr<VentanaPeticionInventario> ventanaPeticion;
    std::unique_ptr<VentanaPopUp2> ventanaPopUp2;
    std::unique_ptr<GestorMusica> musica;
    std::unique_ptr<TablaMacros> macros;
    // The mission's collection screen (also reachable as g_Coleccionario while the mission runs).
    std::unique_ptr<Coleccionario> coleccionario;
    std::unique_ptr<ServiciosManualJuego> serviciosManual;
    ListaEnlazada<ElementoOverlay> overlays;
    // The GRL library cache and animations live with the screen, filled per mission; the faces
    // are made with each mission.
    std::unique_ptr<GestorLibreriasGRL> libreriasGrl;
    std::unique_ptr<GestorAnimacionesGRL> animacionesGrl;
    // What the mission's scenes ask of the game (the libraries above), installed while one loads
    // and runs.
    std::unique_ptr<ServiciosEscenaJuego> serviciosEscena;
    std::unique_ptr<ServiciosSonidosJuego> serviciosSonidos;
    // The group programs' viewer commands, handed to them while a mission is loaded.
    std::unique_ptr<VisoresGrupoJuego> visoresGrupo;
    std::unique_ptr<LibreriaSecuencias3d> secuencias3d;
    // The developers' scenario shortcut window, while one was opened or its file built.
    std::unique_ptr<VentanaAtajoEscenarios> atajoEscenarios;

    char ficheroCadenas[260] = {};
    uint8_t misionCargada = 0;
    uint8_t misionFracasada = 0;
    std::string textoFracaso;
    char manualLibreta[260] = {};
    char nombreMision[260] = {};
    char directorioMision[260] = {};
    uint8_t controlCamara = 1;
    RegistroLibreta libreta;
    std::string tutorial;
    uint8_t pausaSentidos = 0;
    uint8_t moduloIniciado = 0;
    int32_t vueltas = 0;
    int32_t dobleClickIzq = 0, dobleClickDcho = 0;
    int32_t frameRate = 25;
    uint8_t overlay3 = 0;
    RegistroCamara camaraInicio, camaraDefecto;
    uint8_t focoDrama = 0;
    uint8_t rectFoco = 0;
    GERectangulo rectFocoDrama{0, 0, 0, 0};
    int32_t centroFoco[2] = {};
    // The dramatic focus asks the running state for relative mouse movement: free, or a drag clipped
    // to the focus rectangle once one is set.
    void ActivaFocoDrama() {
        focoDrama = 1;
        posRaton[0] = posRaton[1] = 0;
        rectFoco = 0;
        centroFoco[0] = centroFoco[1] = 0;
    }
    void DesactivaFocoDrama() {
        focoDrama = 0;
        rectFoco = 0;
    }
    void SetRectFocoDrama(const GERectangulo& r) {
        rectFocoDrama = r;
        rectFoco = 1;
    }
    int32_t posRaton[2] = {};
    uint8_t ratonVisores = 1;  // the viewers follow the pointer
    uint8_t bloqueoCamara = 0; // the viewers make no camera moves of their own
    // The frame's mouse movement while the dramatic focus holds the mouse free (no focus rectangle).
    int32_t movimientoRaton[2] = {};
    uint32_t estado = 0;
    // The scenario the interface marks while the state word's mark bit is set; -1 for none.
    int32_t escenarioMarcado = -1;
    int32_t contadorDibujo = 0;
    uint8_t dibujoActivo = 1;
    int32_t idElemento = -1;
    GEBitmap* contornoLupa = nullptr;
    GEBitmap* parapeto = nullptr;
    // The countdown clock.
    uint8_t cuentaActiva = 0;
    int32_t cuentaMinutos = 0, cuentaSegundos = 0, cuentaDecimas = 0, cuentaSubTick = 0, cuentaEvento = 0;
    // The last event the countdown told the mission (kept for the mission's event queue).
    int32_t ultimoEventoCuenta = 0;

private:
    void LiberaDespachador();
    int LoadCamara(const NodoMsb* nodo, RegistroCamara& r);
    void AvanzaCuentaAtras();
};

extern SupraInterfaz* g_SupraInterfaz;
// The running mission's string table, a non-owning alias of the game screen's; null when none runs.
extern TablaCadenas* g_TablaCadenasMision;
