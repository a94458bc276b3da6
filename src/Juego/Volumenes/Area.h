// The selection area base, which owns its volume and has no virtual destructor, and the stand-ins
// of its registered classes not built yet ("Valla", "Fachada" and "Linea" are the classes
// AreaValla, AreaFachada and AreaLinea).
#pragma once

#include "Juego/Registros/ListasClases.h"

#include <cstdint>

class Esfera;
class GEProyeccion;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;
struct Vec2;

class Area {
public:
    static constexpr int32_t kTamanoNombre = 32;

    Area() = default;
    // The base's destructor body: releases the volume when the area owns it.
    ~Area();
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    // Whether a screen point of the view hits the area; the base asks nothing and says no.
    virtual bool IsPuntoDentro(const GEProyeccion&, const Vec2&) { return false; }
    // The ground point (and its floor polygon when asked) of a screen point; false for none.
    virtual bool GetPuntoSuelo(const GEProyeccion&, const Vec2&, float[3], PoligonoSuelo**) { return false; }
    // Display text; none.
    virtual const char* GetNombre() { return nullptr; }
    // Owned byte; when set, the volume's class and block, the words and the name; then the
    // enabled byte. 0 on success.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    // Releases an owned volume and clears every word but the enabled byte.
    void Limpia();
    // Enabled with the identifier as its name; 0.
    int Reset(const char* identificador);

    Esfera* volumen = nullptr;
    char nombre[kTamanoNombre] = {};
    uint32_t flags = 0;
    int32_t palabras[3] = {};
    int32_t tipo = 0;
    uint8_t propio = 0;
    uint8_t habilitada = 1;

protected:
    // The owned byte, the volume and the words; false on failure (the volume is then gone).
    bool SerializaVolumen(int grabar, StreamGrabacion* s);
};

// A wall a character can climb onto: its volume is a "Pared" read from the node.
class Muro : public Area {
public:
    // The volume read from the node; 0 on success, 1 (nothing kept) on failure.
    int Load(const NodoMsb* nodo);
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(Area, Clase)
#define KSTV_N(Clase, Nombre, M) KSTV_PROVISIONAL_##M(Area, Clase)
KSTV_CLASES_AREAS(KSTV_X, KSTV_N)
#undef KSTV_X
#undef KSTV_N
