// The grappling hook: placed at a wall top's edge or at a window, hooked on with its rope hanging
// down to the ground, taken in again, and rolled up on the ground while it lies free. Its record is
// the entity's type data, through which climbers use the rope.
#pragma once

#include "Juego/Comportamientos/ComporMarco.h"
#include "Juego/Comportamientos/DatosAcceso.h"

#include <cstdint>

// The hook record. The approach and pick-up queries read it as DatosAcceso (placed: listo; the
// climbers: ocupado), the rest of the game as its own fields; Publica keeps the two in step. Word 0
// of the type data holds the rope's height as a float.
class RegistroGancho : public DatosAcceso {
public:
    float longitudCuerda = 0; // at most 314
    float puntoAncla[3] = {}; // the rope's top
    float puntoBajo[3] = {};  // the rope's foot
    PoligonoSuelo* poligonoAlto = nullptr;
    PoligonoSuelo* poligonoBajo = nullptr;
    // The wall edge the rope hangs over and the edge a climber leaves it by at the top.
    AristaPoligono* aristaPared = nullptr;
    AristaPoligono* aristaSalida = nullptr;
    // Where the hook stands while it is not hooked on.
    PosMundo pos;
    uint32_t anguloReposo = 0;
    // colgado: hooked on, the rope can be climbed; porValla: the top is a raised polygon (a fence).
    uint8_t colgado = 0, porValla = 0, enVentana = 0, enganchado = 0, aristaUtil = 0;
    Bicho* ventana = nullptr;
    // Its holder lays its rope on the ground; written by the holder's action, which saves it.
    uint8_t cuerdaTendida = 0;

    // Climbers going up, going down and hanging still; never below 0.
    int32_t& Subiendo() { return ocupado[0]; }
    int32_t& Bajando() { return ocupado[1]; }
    int32_t& Quietos() { return ocupado[2]; }
    void Publica();
};

class ComporGancho : public ComporMarco {
public:
    enum Modo : uint32_t { QUIETO = 0, DESCOLGANDO = 1, COLGANDO_PARED = 2, COLGANDO_VENTANA = 3 };
    enum Evento : int32_t {
        EV_SACADO = 42,
        EV_EN_ARISTA = 68,
        EV_EN_VENTANA = 69,
        EV_DESCOLGAR = 70,
        EV_COLGAR_PARED = 71,
        EV_COLGAR_VENTANA = 72,
        EV_ABORTAR = 73,
        EV_HECHO = 74
    };
    static constexpr uint32_t kGanchoColgado = 0x40000000; // owner's flagsB
    static constexpr uint32_t kGancho = 0x40000;           // owner's flagsC
    static constexpr float kMaxCuerda = 314.0f;
    static constexpr float kSobreVentana = 50.0f;
    static constexpr float kSobreValla = 24.83f;
    static constexpr float kSubidaDibujo = 17.0f;
    static constexpr float kCorteSuelo = 20.0f;

    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    void Update() override;
    void PostInit() override;
    void PostCargaPartida() override;

    // The frames of a hooking animation of c frames played for a rope of that height: a full rope
    // plays all but the last, a shorter one in proportion, and at least one.
    static int32_t FramesColgar(int32_t c, float altura);

    float puntoBajoDescr[3] = {}; // "PUNTOBAJO"
    float puntoAltoDescr[3] = {}; // "PUNTOALTO"
    RegistroGancho registro;
    uint32_t modo = QUIETO;
    Bicho* usuario = nullptr;
    // The running operation: ticks left, the count at which it ends, the hooking's frames, the
    // ticks elapsed, whether the model has its animation and where the hook is drawn meanwhile.
    int32_t cuentaAtras = 0;
    int32_t marcaFin = 0;
    int32_t framesPorJugar = 0;
    int32_t ticks = 0;
    uint8_t tieneAnimacion = 0;
    float posDibujo[3] = {};

protected:
    void LiberaPropia() override;
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 105; }
    DatosEspecificos* GetDatosTipo() override { return &registro; }

private:
    void EnArista(const void* contacto);
    void EnVentana(Bicho* ventana);
    void Cuelga(Bicho* quien, uint32_t nuevoModo);
    void Descuelga(Bicho* quien);
    void Aborta();
    void TerminaColgar();
    void TerminaDescolgar();
    // The rope's top for drawing: the window's frame raised by 50 at full length, else the hook
    // raised by the height (and by 24.83 over a raised top).
    void PuntoArriba(float out[3]) const;
    bool PlayNombre(const char* nombre, float desde);
    void Avisa();
    void SueltaEstado();
    void RegistraEnVentana(bool registra);
};
