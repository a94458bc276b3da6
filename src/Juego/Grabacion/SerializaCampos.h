// Field helpers of the two-way save: texts, names, world positions, polygons and references
// between objects, saved as names, keys or indices and looked up in the world (g_Mundo) while
// loading. Each takes the save flag (non-zero = save), the field and the stream, and returns 0, or
// 1 when the stream failed (a damaged save: the stream's GetError says why) or as noted.
#pragma once

#include "Juego/Bichos/Bicho.h"
#include "utils/StreamGrabacion.h"

#include <cstdint>

class AristaManiobras;
class AristaPoligono;
class Cable;
class DescFachada;
class EntradaListaNombrada;
class EntradaNombre;
class Ente;
class ListaNombrada;
class LuzDinamica;
class ObjetoMundo;
class PathTool;
class PoligonoSuelo;
class Poligono2D;
struct PosMundo;
struct RefSegura;
struct Ruido;
struct ZonaCamino;
struct ZonaCaminoB;

// A text: int32 L = length + 1 (0 for a null text), then the text and its terminator. Loading
// into a buffer of "tamano" bytes: L = 0 gives an empty text; L above tamano or past the end of the
// stream fails the load.
int SerializaCadena(int grabar, char* texto, int32_t tamano, StreamGrabacion* s);
// A 32-character name: saved cut to 31 characters; loaded always terminated.
int SerializaNombre(int grabar, char* nombre, StreamGrabacion* s);
// A 32-byte name field as it lies: saved cut to 31 characters and zero-padded; loaded always
// terminated.
int SerializaNombreFijo(int grabar, char* nombre, StreamGrabacion* s);

// References by name (an empty name for none; a name not found loads as null, or, while a
// RefsBichoEstrictas lives, fails the stream naming it).
int SerializaRefBicho(int grabar, Bicho*& campo, StreamGrabacion* s);
// While one lives, every character reference loaded by name (an owner, a component's references)
// must find its character: a block that loads strictly makes its components load so too.
class RefsBichoEstrictas {
public:
    RefsBichoEstrictas();
    ~RefsBichoEstrictas();
    RefsBichoEstrictas(const RefsBichoEstrictas&) = delete;
    RefsBichoEstrictas& operator=(const RefsBichoEstrictas&) = delete;
};
// The same, but a loaded name that names no character fails (1, the field null).
int SerializaRefBichoExistente(int grabar, Bicho*& campo, StreamGrabacion* s);
// The head of an owned part's block: its active byte and, when active, its owner. A failure
// leaves it inactive. 0, or 1 on failure.
int SerializaActivoYDueno(int grabar, uint8_t& activo, Bicho*& dueno, StreamGrabacion* s);
int SerializaRefBichoImpl(int grabar, Bicho*& campo, StreamGrabacion* s);
int SerializaRefEnte(int grabar, Ente*& campo, StreamGrabacion* s);
int SerializaRefNombreLista(int grabar, EntradaNombre*& campo, StreamGrabacion* s);
int SerializaRefNombreListaW(int grabar, EntradaNombre*& campo, StreamGrabacion* s);
int SerializaRefLuz(int grabar, LuzDinamica*& campo, StreamGrabacion* s);
int SerializaRefLuzW(int grabar, LuzDinamica*& campo, StreamGrabacion* s);
int SerializaRefListaNombrada(int grabar, EntradaListaNombrada*& campo, const ListaNombrada* lista, StreamGrabacion* s);

// An object a character holds as its member of that kind: saved as the owner's token name,
// loaded as that member of the character found (null when none). T has GetDueno().
template <class T> int SerializaRefDuenoBicho(int grabar, T*& campo, T* (*miembro)(Bicho*), StreamGrabacion* s) {
    Bicho* dueno = grabar && campo ? campo->GetDueno() : nullptr;
    if (SerializaRefBichoImpl(grabar, dueno, s)) return 1;
    if (!grabar) campo = dueno && miembro ? miembro(dueno) : nullptr;
    return 0;
}

// References with a presence mark.
int SerializaRefCable(int grabar, Cable*& campo, StreamGrabacion* s);
int SerializaRefBichoDueno(int grabar, ObjetoMundo*& campo, StreamGrabacion* s);
// A presence byte, then the name; a clear byte leaves the loading field as it was.
int SerializaRefNombreOpcional(int grabar, ObjetoMundo*& campo, StreamGrabacion* s);

// References by number (-1 for none, which leaves the loading field as it was).
// 1 when the facade or path tool is not found.
int SerializaRefFachada(int grabar, DescFachada*& campo, StreamGrabacion* s);
int SerializaRefFachadaB(int grabar, DescFachada*& campo, StreamGrabacion* s);
int SerializaRefClave(int grabar, ObjetoMundo*& campo, StreamGrabacion* s);
int SerializaRefPathTool(int grabar, PathTool*& campo, StreamGrabacion* s);
// A noise by its place in the world's noise list; a negative place loads as null.
int SerializaIndiceMundo(int grabar, Ruido*& campo, StreamGrabacion* s);

// Geometry and graphs: indices into the world's tables, checked against them when loading.
int SerializaRefSector(int grabar, PoligonoSuelo*& campo, StreamGrabacion* s);
int SerializaRefSectorImpl(int grabar, PoligonoSuelo*& campo, StreamGrabacion* s);
int SerializaRefPoligono(int grabar, AristaPoligono*& campo, StreamGrabacion* s);
int SerializaRefPoligonoB(int grabar, AristaPoligono*& campo, StreamGrabacion* s);
int SerializaRefCaminoB(int grabar, AristaManiobras*& campo, StreamGrabacion* s);
int SerializaRefCaminoPunto(int grabar, AristaManiobras*& campo, StreamGrabacion* s);

// Safe references: on load unlinked first, then linked to the target found (or left cleared).
int SerializaRefSeguraBicho(int grabar, RefSegura& ref, StreamGrabacion* s);
int SerializaRefSeguraDueno(int grabar, RefSegura& ref, StreamGrabacion* s);
// A reference to a handling point (PuntoManejo), in the same form: a presence word, then its
// owner; loaded as the owner's handling point in the world.
int SerializaRefSeguraPuntoManejo(int grabar, RefSegura& ref, StreamGrabacion* s);

// Compound fields.
int SerializaPosMundo(int grabar, PosMundo& pos, StreamGrabacion* s);
// n floats in a row; false on a stream error.
bool SerializaFloats(int grabar, StreamGrabacion* s, float* v, int32_t n);
// A count: on load it must lie in 0..maximo and that many elements of bytesCada bytes must fit in
// what the stream still holds. False otherwise or on a stream error.
bool SerializaCuenta(int grabar, StreamGrabacion* s, int32_t& n, int32_t bytesCada, int32_t maximo);
// A four-character tag: written as it is; a load that finds another marks the stream failed. 0 or 1.
int SerializaEtiqueta(int grabar, const char* etiqueta, StreamGrabacion* s);
// Saves only a polygon with vertices and loads only into one without; 1 otherwise, untouched.
int SerializaPoligono(int grabar, Poligono2D& poligono, StreamGrabacion* s);
int SerializaRefZona(int grabar, ZonaCamino& zona, StreamGrabacion* s);
int SerializaRefZonaB(int grabar, ZonaCaminoB& zona, StreamGrabacion* s);
