// The input event manager: the main window's keyboard, character, button, wheel and capture
// messages, the cursor poll and the joystick's key events become EventoInput records of the
// frame; once a frame it polls the held keys and buttons and dispatches the frame's events.
#pragma once

#include "Sonido/ConjuntoFlags.h"
#include "Sonido/ContadorReproduccion.h"
#include "Sonido/EventoInput.h"

#include <cstdint>

class GestorEventosInput {
public:
    enum { MODO_NORMAL = 0, MODO_REPRODUCIENDO = 1, MODO_GRABANDO = 2 };

    GestorEventosInput() = default;
    virtual ~GestorEventosInput();
    GestorEventosInput(const GestorEventosInput&) = delete;
    GestorEventosInput& operator=(const GestorEventosInput&) = delete;

    int Init();

    // Called by the main window's procedure, in this order of the virtual table.
    virtual void OnClose();
    virtual void OnCaptureChanged();
    virtual void AddEventoRatonFuera();
    virtual void OnKeyDown(uint32_t teclaVirtual, uint32_t repeticion, uint32_t datosAltos);
    virtual void OnKeyUp(uint32_t teclaVirtual, uint32_t repeticion, uint32_t datosAltos);
    virtual void OnChar(uint32_t codigo, uint32_t repeticion);
    virtual void OnMouseMove(int32_t x, int32_t y);
    // The wheel word read as signed 16 bits, divided by the divisor (a notch each 120).
    virtual void OnWheel(int32_t x, int32_t y, uint16_t cantidad, int32_t divisor);
    virtual void OnLButtonDown(int32_t x, int32_t y);
    virtual void OnMButtonDown(int32_t x, int32_t y);
    virtual void OnRButtonDown(int32_t x, int32_t y);
    virtual void OnLButtonUp(int32_t x, int32_t y);
    virtual void OnMButtonUp(int32_t x, int32_t y);
    virtual void OnRButtonUp(int32_t x, int32_t y);
    virtual void OnLButtonDblClk(int32_t x, int32_t y);
    virtual void OnMButtonDblClk(int32_t x, int32_t y);
    virtual void OnRButtonDblClk(int32_t x, int32_t y);
    // From the joystick device: a joystick key pressed (1025) or released (1026).
    virtual void AddEventoUsuario1(int32_t clave);
    virtual void AddEventoUsuario2(int32_t clave);

    // The frame step: polls the held keys and buttons and dispatches the frame's events.
    int UpdateTeclas();
    // Forgets the last press of each button (no double click across a state change).
    void ResetEntrada();

    // Recording and playback.
    int EmpiezaGrabacion(const char* directorio, const char* mision, const char* fichero, bool margen, bool terminal,
                         bool conLog);
    void TerminaGrabacion();
    void GrabaPartida(const char* copia, const char* estado, bool margen);
    int ContinuaGrabacion(const char* copia, const char* estado);
    // 0 when the playback starts.
    int EmpiezaReproduccion(const char* fichero, const char* prefijoCapturas, bool conLog, bool talCual);
    void TerminaReproduccion();
    uint8_t GetEstadoGrabador1() const;
    uint8_t GetEstadoGrabador2() const;
    const char* GetTextoReproductor1() const;
    const char* GetTextoReproductor2() const;
    uint8_t GetEstadoReproductor1() const;
    uint8_t GetEstadoReproductor2() const;
    void EscribeLog(const char* texto);
    bool IsLogActivo() const;
    bool IsAvanceRapido() const { return avanceRapido_; }
    // The counter the application's draw and limiter step while a recording plays; null otherwise.
    ContadorReproduccion* GetContadorDibujo() { return Reproduciendo() ? &contadorDibujo_ : nullptr; }
    bool IsParadaUsuario() const { return paradaUsuario_; }

    int GetModoDemo() const { return modo_; }
    int GetFramesSinInput() const { return framesSinInput_; }
    void SetFramesSinInput(int frames) { framesSinInput_ = frames; }
    const ConjuntoFlags* GetTeclado() const { return teclado_; }
    const ConjuntoFlags* GetBotonesRaton() const { return botonesRaton_; }
    uint32_t GetTiempoDobleClick() const { return tiempoDobleClick_; }
    void SetTiempoDobleClick(uint32_t ms) { tiempoDobleClick_ = ms; }

private:
    struct Pulsacion {
        bool valida = false;
        int64_t contador = 0;
        int32_t x = 0;
        int32_t y = 0;
    };

    bool Reproduciendo() const { return modo_ == MODO_REPRODUCIENDO; }
    // The keys that steer a running playback; nothing else is taken from the keyboard meanwhile.
    void TeclaReproduccion(uint32_t teclaVirtual);
    // Escape while recording ends the recording after the key has been appended.
    void EscapeGrabando(uint32_t teclaVirtual);
    void ParaReproduccion();
    void AddEvento(uint32_t tipo, int32_t a, int32_t b, int32_t c = 0);
    void AddEventoRaton(uint32_t tipo, int32_t x, int32_t y, int32_t c = 0);
    void AddClase(int32_t clase);
    void OnBotonAbajo(int boton, int32_t x, int32_t y);
    // A button release or double click at a window position.
    void AddEventoBoton(uint32_t tipo, int32_t x, int32_t y);
    // The position of a button or wheel event: the captured mouse's while it holds the mouse.
    void PosicionEvento(int32_t& x, int32_t& y);

    int32_t modo_ = MODO_NORMAL;
    ConjuntoFlags* teclado_ = nullptr;
    ConjuntoFlags* botonesRaton_ = nullptr;
    uint32_t tiempoDobleClick_ = 500;
    bool avanceRapido_ = false;
    ContadorReproduccion contadorDibujo_;
    double msPorTick_ = 0.0;
    bool paradaUsuario_ = false;
    Pulsacion ultimaPulsacion_[3];
    int32_t framesSinInput_ = 0;
};

extern GestorEventosInput* g_GestorEventosInput;
