// The application manager: owns the nineteen application states and runs the current one each
// frame, after at most one deferred request, with the frame limiter, adaptive draw skipping and
// the frame statistics; owns the game cursor and loads, saves and restarts missions.
#pragma once

#include "Juego/Partida/ServiciosPartida.h"
#include "Main/EstadoAplicacion.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Main/ServiciosMisionAplicacion.h"
#include "Main/TemporizacionFrames.h"
#include "Pantalla/SupraInterfaz/ListasTrazas.h"
#include "Red/ListaMisionesRed.h"
#include "Red/PartidaRed.h"
#include "Sonido/ServiciosInput.h"
#include "Ventanas/ServiciosVentanas.h"

#include <cstdint>
#include <utility>
#include <vector>

class GEAreaDibujo;
class GEFuente;
class ListaMisiones;
class GEElementoVentana;
struct GEEfectosLente;
class GestorCursores;
class GestorIntendencia;
class MapeadorInput;
class PeticionAplicacion;
struct CabeceraGrabacion;
struct EventoInput;
struct GEModoVideo;

// From Init to Destruye it is the services of the input layer, of the window system, of the
// simulation and of the game screen, and its mission services are the running mission's.
class GestorAplicacion : public ServiciosInput,
                         public ServiciosVentanas,
                         public ServiciosPartida,
                         public ServiciosPantalla {
public:
    GestorAplicacion() = default;
    GestorAplicacion(const GestorAplicacion&) = delete;
    GestorAplicacion& operator=(const GestorAplicacion&) = delete;
    ~GestorAplicacion() override;

    int Init();
    // The file whose failure stopped Init, empty when none did.
    const char* GetFicheroFallido() const { return ficheroFallido_; }
    void Destruye();

    void Update();
    void Draw(GEAreaDibujo& area);
    // A frame that drew nothing (no current video mode) still keeps the tick rate.
    void FinFrameSinDibujo();
    void LimitaFps();
    void MideFps();
    // The last frame's duration in milliseconds.
    float GetTiempoFrame() const;
    float GetFramesPorSegundo() const { return tiempos_.fps; }
    const TemporizacionFrames& GetTemporizacion() const { return tiempos_; }
    // Frames per second of the running mission, 25 when none runs.
    float GetFrameRate() const;
    // 0 none, 1 running, 2 finished in this run, 3 finished in an earlier run.
    int GetFaseCalibracion() const override { return tiempos_.calibracion.fase; }
    CalibracionVelocidad& Calibracion() { return tiempos_.calibracion; }

    bool SetPantallaCompleta(bool activa);

    // Input of the frame, in arrival order, passed to the current state.
    void OnEventoInput(const EventoInput& evento) override;
    void OnActivaVentana() override;
    void OnDesactivaVentana() override;
    // Start of the frame's dispatch: the key mapper's action lists of the frame end here.
    void ResetMapeo() override;
    // Reads the mapping again after the player's file was written.
    int RecargaMapeo();
    // Input is off while a mission or saved game loads: events are then dropped.
    bool IsEntradaActiva() const override { return entradaActiva_; }
    // Input and the main window's close button together.
    void SetEntrada(bool activa);
    bool IsModoDesarrollo() const override { return modoDesarrollo; }
    // Whether the playback running is the menus' idle demo.
    bool IsDemoInactiva() const { return demoInactiva_; }
    // Asks the program to quit, as PideSalir below.
    void PideSalir() override;
    // Every squad character may be selected, wherever it stands.
    bool IsControlables() const { return controlables; }
    bool controlables = false;
    // The invisibility switch (developer key, network lobby, the mission's "INVULNERABLE_INVISIBLE");
    // the game screen shows its letter.
    bool invisible = false;
    // Set with the switch by -Invisible: a mission then leaves the switch as it is.
    bool invisibleForzado = false;
    void SetInvisibleMision(bool valor) override {
        if (!invisibleForzado) invisible = valor;
    }
    // The developer switches: toggled at once outside a network game; in one, asked of every
    // machine through the network runner's pending switch (kinds 2 and 3).
    void CambiaInvisible() { CambiaInterruptor(invisible, 2); }
    void CambiaControlables() { CambiaInterruptor(controlables, 3); }
    void CambiaInterruptor(bool& interruptor, int32_t tipoRed);

    bool modoDesarrollo = false; // developer mode: hotkeys on Shift+Alt
    // The developer panel's step-by-step mode: while it is on, outside network games, the world
    // runs only the ticks asked for (PidePaso, Ctrl+Space), counted in contadorPasos.
    bool pasoAPaso = false;
    int32_t contadorPasos = 0;
    void PidePaso() {
        if (pasoAPaso && contadorPasos < 0x7FFFFFFF) ++contadorPasos;
    }
    bool TomaPasoMundo() override;
    // The switches' status letters: with the option on, outside network games, message states and
    // playbacks, while the input manager exists.
    uint32_t GetLetrasDesarrollo() const override;
    // The under-cover switch.
    bool aCubierto = false;
    bool IsACubierto() const { return aCubierto; }
    // The screens re-lay themselves out for a new video mode.
    void NotificaModoVideo(const GEModoVideo& modo);
    void PideEstadoPruebas();
    void PideMenuInicial();

    // The campaign list, owned; Init creates and loads it.
    ListaMisiones* GetListaMisiones() const { return listaMisiones_; }
    void SetListaMisiones(ListaMisiones* lista);
    PartidaRed partidaRed;
    // The network missions; Init loads them and publishes them as g_ListaMisionesRed.
    ListaMisionesRed listaMisionesRed;

    bool dibujar = true;      // cleared by "NoDraw": frames are neither drawn nor presented
    bool limitarFps = true;   // cleared by "NoLimitedFps"
    bool pruebasFlip = false; // "PruebasMarlix": no input, update or state drawing

    // States.
    EstadoAplicacion* GetEstado(int32_t n) const { return n >= 1 && n <= NUM_ESTADOS ? estados_[n] : nullptr; }
    EstadoAplicacion* GetEstadoActual() const { return GetEstado(estadoActual_); }
    int32_t GetNumEstadoActual() const override { return estadoActual_; }
    int32_t GetNumEstadoAnterior() const { return estadoAnterior_; }
    EstadoAplicacion* GetEstadoMensajeRed() const { return GetEstado(ESTADO_BRIEFING_RED); }
    bool IsEstadoMensaje() const override;
    void CambiaEstado(int32_t n);
    // True while the network mode says a network game is on.
    static bool IsRed();
    // The network runner while a network game is on, else null.
    PartidaRed* GetPartidaRed() { return IsRed() ? &partidaRed : nullptr; }
    // The network twin of a state when a network game is on.
    static int32_t EstadoSegunRed(int32_t n);
    // The developer's invulnerability toggles: while on, no rule refuses and nothing is spent.
    static bool IsInvulnerable() { return invulnerable; }
    static bool IsInvulnerableProtas() { return invulnerableProtas; }
    static inline bool invulnerable = false;
    static inline bool invulnerableProtas = false;

    // Deferred requests: each replaces the pending one; the replaceable-only ones (marked) leave
    // a pending end-of-mission or message request alone.
    const PeticionAplicacion* GetPeticion() const { return peticion_; }
    void PideEstado(int32_t n);
    void PideVolverJuego() override;
    void PideMenuJuego() override; // replaceable only
    void PideInventario() override;
    void PideManual() override;
    // The chat line opens only while a network game runs.
    void AbreChat() override;
    // The manual at the page of that name, when the manual window exists.
    void PideManual(const char* pagina) override;
    void PideAyuda();
    void PideImagenEspecial(const char* fichero) override;
    void PideColeccion() override;
    void PideCalibracion();
    void LanzaMision(const char* directorio, const char* nombre, bool previa);
    void PideMisionRed(const char* directorio, const char* nombre);
    // "pregunta": an existing recording is written over only when the developer says yes; without
    // it (a run without a player) it is written over.
    void PideGrabaDemo(const char* directorio, const char* nombre, const char* fichero, bool a, bool b,
                       bool pregunta = true);
    void PideReproduceDemo(const char* fichero, const char* carpeta, const uint8_t opciones[5]);
    void PideMensaje(const char* texto, int32_t vuelta);
    void PideTutorial(const char* script);
    void PidePausa() override; // replaceable only
    void PideInterludio(const char* nombre, const int32_t* par);
    // A load counts in the mission's score unless "cuentaCarga" is false (the developer run's
    // start from a save, which goes on as the saved run did).
    void PideCargaPartida(const char* fichero, bool cuentaCarga = true);
    void PideGrabaPartidaRapida(const char* fichero); // replaceable only
    void PideEstado9(int32_t tipo, const char* texto);
    void PideEstadoParametros(int32_t tipo, const char* texto, const int32_t valores[9]);

    // What the requests' runs call.
    void CargaMision(const char* directorio, const char* nombre, bool red, bool previa);
    void ReiniciaMision(const char* directorio, const char* nombre);
    void CargaMisionImpl(const char* directorio, const char* nombre, bool red, bool reinicio, bool previa);
    void GrabaDemo(const char* directorio, const char* nombre, const char* fichero, bool a, bool b,
                   bool confirma = true);
    void ReproduceDemo(const char* fichero, const char* carpeta, bool terminal, bool cursor, int32_t op1, int32_t op2,
                       int32_t sinUso);
    void CargaPartida(const char* fichero, bool cuentaCarga = true);
    bool GrabaPartidaRapida(const char* fichero);
    // The keyboard orders' quick save and load under the selected profile's quick-save name.
    void GrabaRapida() override;
    void CargaRapida() override;
    void CambiaModoVideo(int32_t ancho, int32_t alto) override;
    // The network requests' runs: the runner loads or saves the network quick save at a turn.
    void CargaPartidaRed() { partidaRed.CargaPartidaRed(); }
    void GrabaPartidaRed() { partidaRed.PideRed(PETICION_SALVAR); }
    // In a network game: a loading machine tells the others it is busy; the end of the mission
    // is announced; the mission may end once every machine reached it. Outside one: nothing, and
    // always ready.
    void PausaRed();
    void ReanudaRed();
    bool IsRedListo();
    // The next update continues the recording from the rolling quick save (the recording
    // dialog's "continue" button asks for it too).
    void PideCargaRolling() { cargaRollingPendiente_ = true; }
    bool IsCargaRollingPendiente() const { return cargaRollingPendiente_; }
    void PideGrabaRolling() { grabaRollingPendiente_ = true; }
    void MuestraMensaje(const char* texto, int32_t vuelta, bool flag);
    void EntraEstado9(int32_t tipo, const char* texto);
    void EntraEstado9Parametros(int32_t tipo, const char* texto, const int32_t valores[9]);
    void EntraEstado13();
    void EntraTutorial(const char* script);
    void EntraInterludio(const char* nombre, int32_t a, int32_t b);
    void LiberaMision();
    // The calibration mission from the start; sigue: loaded again after it ended, the frames
    // timed so far kept.
    void IniciaCalibracion(bool sigue = false);
    // Whether the calibration mission runs unseen (phases 1 and 2): the developer's test switches
    // wait for the missions after it.
    bool IsCalibrando() const { return tiempos_.calibracion.fase == 1 || tiempos_.calibracion.fase == 2; }
    // Whether the main menu comes first after this start's calibration: it opens on the intro, as
    // at a start without one. Cleared by the asking.
    bool TomaMenuTrasCalibracion() { return std::exchange(menuTrasCalibracion_, false); }
    // The video mode's width and height and the five developer switches, into a recording header.
    void GetConfigVideo(CabeceraGrabacion& c) const override;
    // Applies a header's switches and, when it is one the game offers, its video mode.
    void SetConfigVideo(const CabeceraGrabacion& c) override;
    // The running mission's tick counter; false when no mission runs.
    bool GetVueltaMision(int32_t& vuelta) const override;
    // Whether the running mission's HUD terminal is drawn.
    bool IsInterfazActiva() const override;
    // The end of a playback: the cursor and the terminal come back and the mission goes.
    void OnFinReproduccion() override;

    // Cursor and pointer.
    void ShowCursor(bool mostrar) override;
    bool IsCursorVisible() const { return cursorVisible_; }
    void SetPosicionCursor(int32_t x, int32_t y);
    // A replayed pointer event moves the game cursor as the live pointer would.
    void MueveCursorJuego(int32_t x, int32_t y) override;
    void ActualizaPosicionCursor();
    void DrawCursor(GEAreaDibujo& area);
    void AlternaPantallaCompleta() override;
    void SetCapturaRaton() override;
    void ReleaseCapturaRaton() override;
    // A pointer move has been seen since the window was last deactivated.
    bool IsRatonVisto() const override { return ratonVisto_; }
    int32_t GetRatonX() const override { return ratonX_; }
    int32_t GetRatonY() const override { return ratonY_; }
    const GEElementoVentana* GetElementoCursor() const { return elementoCursor_; }
    // The cursor lens and the binocular eyepiece, made at start-up; null when that failed.
    GEEfectosLente* GetEfectosLente() { return lentes_; }
    GestorCursores* GetGestorCursores() { return gestorCursores_; }
    GestorIntendencia* GetGestorIntendencia() { return intendencia_; }
    int32_t GetCursorActual() const { return cursorActual_; }
    void ActivaIME() override;
    void DesactivaIME() override;
    void ColocaIME(int32_t x, int32_t y, int32_t ancho, int32_t alto) override;
    const GEFuente* GetFuenteVentanas(FuenteVentanas fuente) const override;

    // The rest of what the simulation and the game screen ask.
    void GrabaPerfil() override;
    void Progreso(int32_t tipo, int32_t paso, int32_t porcentaje) override;
    bool GetModoVideo(GEModoVideo& modo) const override;
    void SalDePaginas() override;
    const GEFuente* GetFuentePequena() const override;
    const GEFuente* GetFuenteBriefing() const override;
    const GEFuente* GetFuenteMinima() const override;
    const GEFuente* GetFuenteContador() const override;
    void EmpiezaProgresoMision(const char* directorio, const char* nombre) override;
    void TerminaProgreso() override;
    void EmpiezaProgresoGrabacion() override;
    void TerminaProgresoGrabacion() override;
    void MuestraCursorJuego(bool mostrar) override { ShowCursor(mostrar); }
    const GestorCursores* GetCursoresJuego() const override { return gestorCursores_; }
    // The session state the simulation reads, from the profiles, the developer toggles and the
    // network mode; the frame's update starts with it.
    void PublicaEstadoPartida() const;

    // Other.
    void NotificaEvento(const char* texto) override;
    void SelectBicho(Bicho* b, int32_t tipoSeleccion) override;
    void NotificaEventoBicho(Bicho* b, int32_t evento) override;
    void AbreExamen(Bicho* examinador, Bicho* examinado) override;
    void AbrePeticionIntercambio(Bicho* pide, Bicho* pedido, int32_t controlador) override;
    void AbrePropuestaIntercambio(Bicho* pide, Bicho* pedido, int32_t controlador) override;
    void CierraPeticionIntercambio() override;
    void CierraPropuestaIntercambio() override;
    // The inventory window: an order of it was carried out; whether it is open; its closing.
    void TerminaOrdenInventario() override;
    bool IsInventarioAbierto() override;
    void CierraVentanaInventario() override;
    // The view turns of the game screen's viewers (Pantalla/EnfoqueVista).
    void EnfocaBichoDesde(Bicho* b, Bicho* paso, int32_t modo) override;
    void EnfocaDesdeEscala(Bicho* b, Bicho* escala) override;
    void EnfocaBichoEscala(Bicho* b, Bicho* escala) override;
    void EnfocaDesdeVentana(Bicho* b, Bicho* paso) override;
    void EnfocaDesdePuerta(Bicho* b, Bicho* paso) override;
    void EnfocaDesdeAccesoEscala(Bicho* b, Bicho* paso) override;
    void EnfocaAccesoPos(Bicho* b, Bicho* paso) override;
    void EnfocaDesdeAcceso(Bicho* b, Bicho* paso) override;
    void EnfocaBichoAcceso(Bicho* b, Bicho* paso) override;
    void EnfocaBichoVar(Bicho* b, Bicho* paso) override;
    void EnfocaBichoAccesoEscala(Bicho* b, Bicho* paso) override;
    // The character's panel starts and ends its zoom over the direct passage view (nothing when no
    // panel shows the character).
    void EmpiezaVistaPaso(Bicho* b) override;
    void TerminaVistaPaso(Bicho* b) override;
    void EnfocaBicho(Bicho* b) override;
    void EnfocaBichoReferencia(Bicho* b, const float* objetivo, uint32_t angulo) override;
    void EnfocaBichoPos(Bicho* b, const float* objetivo) override;
    void EnfocaBichoPos2(Bicho* b, const float* objetivo) override;
    void EnfocaPosicion(const float* objetivo, const PosMundo& ojo, uint32_t angulo) override;
    void EnfocaPosicion2(const float* objetivo, const PosMundo& ojo, uint32_t angulo) override;
    void EnfocaBichoEscenario(Bicho* b, int32_t escenario) override;
    bool MarcaTecladoVisor(Bicho* b, bool siguiendo, bool activa) override;
    bool IsBichoEnEscenarioVisor(const Bicho* b) override;
    // The game screen's drama manager; nothing (-1, false) without one.
    int32_t AddEventoDrama(Bicho* b, int32_t tipo, Bicho* objetivo) override;
    void RemoveEventoDrama(int32_t id) override;
    bool HasEventoDrama(const Bicho* b) override;
    int32_t AddEventoCamara(Bicho* b) override;
    int32_t AddEventoCamaraPlano(Bicho* b, const InfoCompPos& camara, int32_t tipo) override;
    // Bit 0 of the world's scenario record; false without a world or for an unknown index.
    bool IsEscenarioInterior(int32_t escenario) override;
    // The game screen's main viewer's camera.
    bool GetAngulosCamara(uint32_t& inclinacion, uint32_t& giro) override;
    float GetZoomCamara() override;
    void AjustaAngulosVista(const PosMundo& pos, uint32_t& giro, uint32_t& inclinacion) override;
    // The game screen's state word and marked scenario; 0 and -1 without a game screen.
    uint32_t GetEstadoPantalla(int32_t& escenarioMarcado) override;
    void FijaCamara(int32_t escenario, const float* punto, const float* puntoMovido, int32_t indiceCamara,
                    float zoom) override;
    void EnviaEstado(int32_t valor);
    bool ConsumeTick() override;
    bool HayTicks() override;
    // The developer walk's hooks (Desarrollo/PaseoDesarrollo.h).
    void AntesTickMundo() override;
    void TrasTickMundo() override;
    void MisionCerrada() override;
    bool HayParteCamino() const override;
    int SerializaParteCamino(int grabar, StreamGrabacion* s) override;
    void SetPresupuestoTicks(bool activo, int32_t ticks) {
        presupuestoActivo_ = activo;
        presupuestoTicks_ = ticks;
    }
    // Ticks still allowed while a budget is set.
    int32_t GetPresupuestoTicks() const { return presupuestoActivo_ ? presupuestoTicks_ : 0x7FFFFFFF; }
    MapeadorInput* GetMapeador() const override { return mapeador_; }
    bool GetInterruptor(int i) const { return i >= 1 && i <= 5 && interruptores_[i - 1]; }
    void SetInterruptor(int i, bool activo) {
        if (i >= 1 && i <= 5) interruptores_[i - 1] = activo;
    }
    // The interface switch of the running playback request.
    bool IsInterfazReproduccion() const { return interfazReproduccion_; }
    bool IsInterfazConsolas() const override { return interfazConsolas_; }
    bool IsModoEspecial() const { return modoEspecial_; }
    // The build stamp shown on the developer overlay.
    const char* GetSello() const;
    // The data version the program expects (2, the network's program version) and the one the data
    // files carry (global parameter VERSION_DATOS), read by Init.
    int32_t GetVersionDatosEsperada() const { return versionDatosEsperada_; }
    int32_t GetVersionDatos() const { return versionDatos_; }
    // The developer overlays of the game screen and of its main viewer, copied before a mission or a
    // saved game loads and laid over the new ones once it has loaded.
    void GuardaOverlays();
    void RestauraOverlays();
    const std::vector<ElementoOverlay>& GetOverlaysGuardados() const { return overlaysGuardados_; }
    const std::vector<ElementoOverlay>& GetOverlaysVisorGuardados() const { return overlaysVisorGuardados_; }
    ServiciosMisionAplicacion& GetServiciosMisionAplicacion() { return serviciosMision_; }
    // Nothing is presented while the calibration mission runs unseen.
    bool IsPresentSuprimido() const { return tiempos_.calibracion.fase == 1 || tiempos_.calibracion.fase == 2; }
    // False when this frame's draw was skipped: the frame is not presented.
    bool IsFrameDibujado() const { return tiempos_.dibujado; }

private:
    // Before a mission or a saved game loads: input off, the game screen and its windows made anew.
    void NuevaSupraInterfaz();
    // Demos are recorded and played full screen unless the options keep them in a window.
    void PantallaCompletaRolling();
    // Stops being the services, unless another manager took over.
    void SueltaServicios();
    ServiciosMisionAplicacion serviciosMision_{*this};

    bool iniciado_ = false;
    const char* ficheroFallido_ = "";
    bool entradaActiva_ = true;

    int InitEstados();
    // The frame's update after the timing decision: the pending request, the state, the cursor.
    void UpdateEstados();
    void GuardaPeticion(PeticionAplicacion* p, bool soloReemplazable);
    void TerminaCalibracion();
    // The next rolling demo of the options, once the main menu has had no input for a while.
    void LanzaDemoInactividad();
    void Libera();
    // The part of the frame's drawing that is not timing: the state, the notice line.
    void DibujaContenido(GEAreaDibujo& area);
    // The message state of the game kind (10, or 11 in a network game) with its text and follow-up.
    void MuestraMensajeEn(bool red, const char* texto, int32_t vuelta, bool flag);

    EstadoAplicacion* estados_[NUM_ESTADOS + 1] = {};
    int32_t estadoActual_ = ESTADO_NINGUNO;
    int32_t estadoAnterior_ = ESTADO_NINGUNO;
    PeticionAplicacion* peticion_ = nullptr;
    bool ejecutandoPeticion_ = false;
    bool calibracionGuardada_ = false;
    bool menuTrasCalibracion_ = false;
    // This frame ran the calibration mission and nothing else (no request, no load).
    bool frameCalibrable_ = false;
    bool interruptores_[5] = {};
    bool invulnerable2_ = false;
    bool presupuestoActivo_ = false;
    int32_t presupuestoTicks_ = 0;
    bool ratonVisto_ = false;
    int32_t ratonX_ = 0, ratonY_ = 0;
    bool cursorVisible_ = true;
    int32_t cursorActual_ = 0;
    bool actualizandoCursor_ = false;
    GEElementoVentana* elementoCursor_ = nullptr;
    GEEfectosLente* lentes_ = nullptr;
    GestorCursores* gestorCursores_ = nullptr;
    GestorIntendencia* intendencia_ = nullptr;
    bool interfazConsolas_ = false;
    bool interfazReproduccion_ = false;
    bool modoEspecial_ = false;
    MapeadorInput* mapeador_ = nullptr;
    bool grabaRollingPendiente_ = false;
    bool cargaRollingPendiente_ = false;
    int32_t indiceRolling_ = -1; // next idle demo; -1: the options list none
    bool demoInactiva_ = false;
    int64_t cuentasUltimoFrame_ = 0;
    int64_t selloUltimoFrame_ = 0;
    int64_t marcaLimitador_ = 0;
    int32_t mediaPresent_ = 0; // average present time, counts
    TemporizacionFrames tiempos_;
    ListaMisiones* listaMisiones_ = nullptr;
    int32_t versionDatosEsperada_ = 2;
    int32_t versionDatos_ = 0;
    std::vector<ElementoOverlay> overlaysGuardados_;
    std::vector<ElementoOverlay> overlaysVisorGuardados_;
};

extern GestorAplicacion* g_GestorAplicacion;

// Recordings and playbacks started from the command line keep their log when KSTV2_LOGROLLING is 1.
bool LogRollingPedido();
// Quit at the end of the frame; the main loop ends when WM_QUIT is taken from the queue.
void PideSalir();
bool IsSalirPedido();
// Drops a quit request not yet taken.
void OlvidaSalirPedido();
// The key that asks for a screenshot: Print Screen.
constexpr int32_t kTeclaCaptura = 0x2C;
void PideCapturaPantalla();
// True once per request: the frame that takes the screenshot clears it.
bool TomaCapturaPedida();
// A screenshot is asked for and not yet taken.
bool IsCapturaPedida();
