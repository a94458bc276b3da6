// An entity's dummy: a second representation of the entity standing elsewhere, with its own place,
// angle, graphics and collision volume. The world owns the dummies (Mundo::AddDummy).
#pragma once

#include "Juego/Bichos/PuntoManejo.h"
#include "Juego/Bichos/RefSegura.h"

#include <cstdint>

class Animador;
class Bicho;
class DatosVentana;
class Esfera;
class NodoMsb;
class PoligonoSuelo;
class RejillaBichos;
class RepresentacionObjeto;
class StreamGrabacion;
class VolColision;

class Dummy {
public:
    static constexpr uint32_t FL_DUMMY_ACTIVO = 0x1;
    static constexpr uint32_t FL_DUMMY_INSERTANDO_MUNDO = 0x2;
    static constexpr uint32_t FL_DUMMY_PINTABLE = 0x4;
    static constexpr uint32_t FL_DUMMY_VISIBLE = 0x8;
    static constexpr uint32_t FL_DUMMY_ILUMINADO = 0x10;
    static constexpr uint32_t FL_DUMMY_SELECCIONABLE = 0x20;
    static constexpr uint32_t FL_DUMMY_ASOMADO_CON_BIAS = 0x40;

    // The kind of the dummy's own volume.
    static constexpr int32_t kVolumenMampara = 1;
    static constexpr int32_t kVolumenCilindro = 2;

    // Where a placement puts the dummy.
    struct Colocacion {
        PoligonoSuelo* poligono = nullptr;
        float pos[3] = {};
        uint32_t angulo = 0;
    };

    Dummy();
    ~Dummy();
    Dummy(const Dummy&) = delete;
    Dummy& operator=(const Dummy&) = delete;

    // The DUMMY record of entity e: [ ANIMADOR ( class body ) VOLCOLISION ( class body ) ]; 0 on
    // success. Without an entity it fails.
    int Load(Bicho* e, const NodoMsb* nodo);
    void Release();
    // Every field cleared, nothing freed.
    void Reset();
    void FreeGraficos();

    void CopiaPosicion(const Colocacion& c);
    // Stands at a window: its reference point and angle, leaning out of a complete frame (the
    // animator takes the frame as its lean) behind a partition the size of the frame.
    void CopiaDe(const DatosVentana& v);
    void SetPosicion(const float (&p)[3], PoligonoSuelo* pol, uint32_t angulo);
    void Hide();
    void Show();
    // The world's per-frame placement of the graphics.
    void UpdateGrafico();
    // After a restore: the 3D model's scene object stands at the dummy's place before any tick,
    // without touching what the animator saves.
    void UpdateAnimador();
    // The world's per-tick step: in the night lighting mode FL_DUMMY_ILUMINADO follows the light
    // at the dummy's place (the light lists the dummy among its lit objects) and the graphics take
    // the light; then the model update. An owner may have moved the dummy during the tick: it
    // is entered again in the character grid where it now stands, and its own cylinder follows
    // it (a partition stays across its window).
    void InsertaEnMundo();
    // Enters the dummy in a character grid at its place, as the world's tick does for the tick
    // numbered "tick".
    void EntraEnRejilla(RejillaBichos& r, uint32_t tick);
    bool TestVisible() const;
    // The own volume's class and block (empty for none); 0 on success. On load the kind word,
    // transferred first, must name the class read.
    int SerializaVolumen(int grabar, StreamGrabacion* s);
    // The graphics' classes and own blocks, and the shape's; 0 on success. The animator's lean is
    // then switched by FL_DUMMY_ASOMADO_CON_BIAS, which the world transfers first, and a loaded
    // lean takes its frame from the partition the own volume holds.
    int Serializa(int grabar, StreamGrabacion* s);

    // Forwarded to the 3D animator; nothing without one.
    void SetAnimHerido(bool activo, int32_t valor);
    void SetAnimacion(int32_t estado, float parametro);
    void ResetAnimacion();
    // The turning (kind, signed angle), moving and standing requests, as the entity's own.
    void SetAnimGiro(int32_t tipo, int32_t giro);
    void SetAnimAvance(int32_t tipo);
    void SetAnimQuieto(int32_t tipo);
    void SetAnimacionForzada(int32_t animacion);
    void HideParteModelo(const char* parte);
    void ShowParteModelo(const char* parte);
    void SetModoModelo(int32_t modo);
    int32_t GetFramesAnimacion(int32_t estado) const;
    void ApplyOpcionModelo();
    void ResetOpcionModelo();
    void SetEfectoModelo(bool activo);
    // The highlight of its graphic: a flash kind (0 ends it, -1 fades it out) and its colour;
    // then one step of a flash already made, true while it runs.
    void SetFlash(int32_t modo);
    void SetColorFlash(uint8_t r, uint8_t g, uint8_t b);
    bool UpdateFlash();
    int SetConjuntoAnimaciones(const char* nombre);

    // The scenario of the dummy's floor polygon; -1 without one.
    int32_t GetEscenario() const;
    // The handling point brought in step with the dummy's entity and place. Every placement does
    // this; a restore that writes the place directly calls it.
    PuntoManejo* GetPuntoManejo();

    RefSegura ancla;
    Bicho* bicho = nullptr;
    Esfera* volumen = nullptr;
    Animador* animador = nullptr;
    RepresentacionObjeto* animador2d = nullptr;
    VolColision* volcolision = nullptr;
    float pos[3] = {};
    PoligonoSuelo* poligono = nullptr;
    uint32_t sesgo = 0;
    uint32_t angulo = 0;
    int32_t tipoVolumen = 0;
    uint32_t flags = 0;
    // The copy of its entity's perception bits (detectable, spy, disguise) that the entity's
    // behaviours keep, apart from the flags the world reads.
    uint32_t percepcion = 0;
    uint8_t cargado = 0;
    // What a vision that sees the dummy reports, and what targets on the dummy hold.
    PuntoManejo puntoManejo;
    // The grid cell the world's tick entered the dummy in, and that tick; not saved, as the grids
    // are refilled every tick.
    struct EnRejilla {
        RejillaBichos* rejilla = nullptr;
        int32_t columna = 0, fila = 0;
        uint32_t tick = 0;
    } enRejilla;

private:
    int LoadAnimador(const NodoMsb* v);
    // The own volume as that kind, made anew when it was another; null without memory.
    Esfera* VolumenDeTipo(int32_t tipo);
};
