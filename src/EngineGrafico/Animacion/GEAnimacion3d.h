// The playing state of one model instance: two channels over the model's animation table, their
// transitions and blends, the draw parameters the pose and draw passes read, and track sampling.
#pragma once

#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/Animacion/Quaternion.h"

#include <cstdint>

class GEObjetoMalla;
class GEBufferNodos;
class StreamGrabacion;
class GEControlJuntas;

struct GEParametrosDibujo3D {
    const PistasAnimacion* pistas1 = nullptr;
    const PistasAnimacion* pistas2 = nullptr; // null: channel 1 only
    float frame1 = 0.0f, frame2 = 0.0f;
    float peso = 0.0f;   // channel 1's weight when both track sets are present
    uint32_t bucles = 0; // bit 0 channel 1 loops, bit 1 channel 2
    float numFrames1 = 0.0f, numFrames2 = 0.0f;
    float escala = 1.0f;
    uint32_t mascara[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    int32_t filaObjeto = 0;
    int32_t detalle = 4;
    int32_t umbralAltura = 0;
    uint32_t direccionSombra = 0x71C71C71u; // 160 degrees
    float longitudSombra = 0.5f;
    int32_t filaSombra = 0;
    float alturaSombra = 3.0f;
    float elevacionSombra = 0.0f;
    uint8_t colorSombra[3] = {};
    uint32_t conCuadro = 0;
    float cuadro[4][3] = {};
    uint32_t conEsfera = 0;
    float centroEsfera[3] = {};
    int32_t radioEsfera = 0;
    const int32_t* remapMateriales = nullptr;
    // A convex region of the world the model is not drawn in: a point is in it when it lies on the
    // negative side (a x + b y + c z + d < 0) of each of the first numPlanosCorte planes.
    uint32_t numPlanosCorte = 0;
    float planosCorte[4][4] = {};

    void Init() { *this = GEParametrosDibujo3D{}; }
    void LimpiaPistas() {
        pistas1 = pistas2 = nullptr;
        frame1 = frame2 = 0.0f;
    }
};

class GECanalAnimacion3d {
public:
    enum : uint32_t { FLAG_ATRAS = 1, FLAG_CAMBIO = 2 };

    void Init(GETablaAnimaciones* t);
    // start -1.0: frame 0 forward, or n - 1 backward.
    void SetEntrada(EntradaAnimacion* e, float inicio, bool adelante);
    bool IsFrameDentro(float f) const;
    float FinAdelante(float f);
    float FinAtras(float f);
    // Brings the frame back inside the entry through the end rules.
    void Resuelve();
    bool IsAtras() const { return flags & FLAG_ATRAS; }
    bool IsCambiada() const { return flags & FLAG_CAMBIO; }

    GETablaAnimaciones* tabla = nullptr;
    EntradaAnimacion* entrada = nullptr;
    float frame = 0.0f;
    uint32_t flags = 0;
};

class GEAnimacion3d {
public:
    enum : uint32_t { MODO_TRANSICION = 1, MODO_MEZCLA = 2 };

    GEObjetoMalla* Init(GEDatosAnimacion3d* modelo);
    void Libera();
    int SetAnimacion(int32_t i, float inicio, bool adelante);
    int SetAnimacionPorNombre(const char* nombre, float inicio, bool adelante);
    int SetTransicion(int32_t i, uint32_t longitud, int32_t modo, float inicio, bool adelante);
    int SetTransicionPorNombre(const char* nombre, uint32_t longitud, int32_t modo, float inicio, bool adelante);
    int SetMezcla(int32_t i, int32_t j, float peso, float inicio, bool adelante);
    int SetMezclaFrames(int32_t i, int32_t j, float peso, float inicio1, float inicio2, bool adelante);
    void Avanza(float f);
    void AvanzaDelta(float d);
    void SetFase(float t);
    float GetFase() const;
    // One tick of a running transition: the weight follows the ticks gone, and at the length the
    // transition ends and the old animation is forgotten.
    void PasoMezcla();
    void ActualizaPose1();
    void ActualizaPose2();
    // Poses animation i at one frame into nodos without touching the state; false when not bound.
    bool CalculaPoseFrame(uint32_t i, float frame, uint32_t bucles, const uint32_t mascara[2], GEBufferNodos& nodos,
                          GEControlJuntas* control, uint32_t n);
    // What a change of animation leaves beside the first channel's animation and frame: the first
    // channel's direction, the mode, the second channel and the weights and counts of a running
    // transition or blend. Loading goes over a bound state whose first channel is already set; a
    // value out of range marks the stream and leaves the state as it was. 0 or 1.
    int SerializaMezcla(int grabar, StreamGrabacion* s);

    uint8_t enlazado = 0;
    GECanalAnimacion3d canal1, canal2;
    GEDatosAnimacion3d* modelo = nullptr;
    float pesoMezcla = 0.0f;
    uint32_t modo = 0;
    uint32_t longitudTransicion = 0, transcurrido = 0;
    GEObjetoMalla* malla = nullptr;
    GEParametrosDibujo3D params;
    uint8_t siguiendoViejo = 0;
    uint8_t sincronizaFase = 0;

private:
    void Refresca();
    void Actualiza(GECanalAnimacion3d& c, bool segundo);
};

// Sampling a bone's track at a fractional frame over n frames (loop: the last key repeats the first).
Quaternion MuestreaRotacion(const PistasAnimacion* pistas, uint32_t hueso, float f, float n, bool bucle);
void MuestreaPosicion(const PistasAnimacion* pistas, uint32_t hueso, float f, float n, bool bucle, float out[3]);
