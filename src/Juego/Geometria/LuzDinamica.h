// Dynamic lights: movable lamps that light an elongated ellipse of the ground around their target
// and, while shown, carry a beam in their scenario's scene.
#pragma once

#include "utils/ListaEnlazada.h"

#include <cstdint>

class Bicho;
class GEEscena;
class GELuzEscena;
class StreamGrabacion;

// What a caller asks to be lit: a character or, when it has none, an object.
struct ObjetivoLuz {
    Bicho* bicho = nullptr;
    const void* objeto = nullptr;
};

class LuzDinamica {
public:
    static constexpr int kLongNombre = 32;
    // The saved record's size; the named flag is not part of it.
    static constexpr int32_t kTamRegistro = 119;
    // How much longer the outer ellipse's half major axis is.
    static constexpr float kMargenExterior = 40.0f;

    LuzDinamica() = default;
    // A named, not shown light (for code that only needs a named one).
    explicit LuzDinamica(const char* nombreLuz) { Init(nombreLuz, 0); }
    ~LuzDinamica();
    LuzDinamica(const LuzDinamica&) = delete;
    LuzDinamica& operator=(const LuzDinamica&) = delete;

    // Back to empty (beam removed, lists emptied, character forgotten); then named (at most 31
    // characters kept) and given the shown flag.
    void Init(const char* nombre, uint8_t mostrada);
    void Coloca(int32_t escenarioNuevo, const float pos[3], const float obj[3], float radioNuevo);
    void SetPosicion(const float p[3]);
    void SetObjetivo(const float p[3]);
    void SetRadio(float r);
    void Enciende(uint8_t on);
    // Takes the beam out of the scene.
    void Retira();
    // Once per world tick: the lit lists live for one tick.
    void Actualiza();
    bool IluminaA(const ObjetivoLuz* objetivo) const;
    // The record of kTamRegistro bytes, field by field; 0 on success, 1 on a short stream or a
    // scenario index out of range.
    int SerializaRegistro(int grabar, StreamGrabacion* s);
    // The beam's presence word; on load a present beam is made again. 0 on success.
    int Serializa(int grabar, StreamGrabacion* s);
    // The block in the world's saved game: the record, the lit character's reference, the beam.
    int SerializaEnMundo(int grabar, StreamGrabacion* s);

    const char* GetNombre() const { return nombre; }
    bool IsEncendida() const { return encendida != 0; }
    GELuzEscena* GetHaz() const { return haz; }

    uint8_t nombrada = 0;
    uint8_t encendida = 0;
    uint8_t zonaValida = 0;
    int32_t escenario = -1;
    uint8_t mostrada = 0;
    float radio = 0;
    float desplazamiento = 0;
    float posicion[3] = {};
    float objetivo[3] = {};
    uint32_t angulo = 0;
    // Inner ellipse: half axes, focal half-distance, centre; the outer one shares l and centre.
    float a = 0, b = 0, l = 0, centro[2] = {};
    float a2 = 0, b2 = 0, l2 = 0, centro2[2] = {};
    char nombre[kLongNombre] = {};
    ListaEnlazada<Bicho*> bichosIluminados;
    ListaEnlazada<const void*> objetosIluminados;
    Bicho* bicho = nullptr;

private:
    GEEscena* GetEscena() const;
    void CreaHaz();
    GELuzEscena* haz = nullptr;
};
