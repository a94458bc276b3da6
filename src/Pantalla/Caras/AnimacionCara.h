// The face player of the panels and the briefing: plays the face sequences of the sequence library
// one request after another, fading between sequences of one face, and draws the current frame.
#pragma once

#include "Pantalla/Caras/LibreriaSecuencias3d.h"

#include <cstdint>
#include <deque>
#include <memory>

class GEAreaDibujo;
class GEBitmap;
class StreamGrabacion;

// One face request: the library's request words and what travels with it.
struct PeticionCara : PeticionSecuencia3d {
    uint8_t byte = 0;
    int32_t dato = 0;
    uint8_t interrumpe = 0;
};

class AnimacionCara {
public:
    static constexpr int32_t kFramesMezcla = 5;
    static constexpr int32_t kMaxCola = 64;

    AnimacionCara() = default;
    virtual ~AnimacionCara() { AnimacionCara::Libera(); }
    AnimacionCara(const AnimacionCara&) = delete;
    AnimacionCara& operator=(const AnimacionCara&) = delete;

    // Idle at (x, y) over the game screen's sequence library; 0.
    int Init(int32_t px, int32_t py);
    // The same over the given library (null: nothing is drawn).
    int Init(int32_t px, int32_t py, LibreriaSecuencias3d* libreria);
    virtual void Libera();
    // Queues a request: with interrupt (or when idle) it replaces everything at once, with limpia
    // it replaces what waits. A request equal to the one last queued is dropped. False when not
    // initialised.
    bool Pide(int32_t clave, int32_t indice, uint8_t byte, int32_t dato, uint8_t interrumpe, uint8_t limpia);
    // A request that replaces what waits, then its follow-up (none for -1).
    bool PideConSiguiente(int32_t clave, int32_t indice, uint8_t byte, int32_t dato, uint8_t interrumpe,
                          int32_t siguiente, uint8_t byte2, int32_t dato2);
    // Back to idle.
    void Vacia();
    // Ends the current request and starts the first queued one; with none queued the current one
    // starts again.
    void Siguiente();
    // Draws the current frame and moves the queue on.
    void Draw(GEAreaDibujo& area);
    // For owners that step with the game rather than with the frames drawn: Avanza moves the
    // current request one frame on (and the queue with it) as Draw does, making no picture, and
    // DrawActual draws the frame the request stands on, moving nothing.
    void Avanza();
    void DrawActual(GEAreaDibujo& area);
    // The request playing, those waiting and the one faded from. A load checks each frame against
    // its sequence in the library, each fade against kFramesMezcla and the queue against kMaxCola.
    int SerializaEstado(int grabar, StreamGrabacion* s);
    // A speed of 0 or below is never changed again.
    void SetVelocidad(float v);
    // The library's 3D-faces switch (the option when there is no library).
    bool Is3d() const;
    // The "CARAS3D" option as it stands now.
    static bool IsOpcionCaras3d();

    bool IsValida() const { return valida != 0; }
    const PeticionCara* GetActual() const { return actual.get(); }
    const std::deque<std::unique_ptr<PeticionCara>>& GetCola() const { return cola; }
    const PeticionCara& GetAnterior() const { return anterior; }
    float GetVelocidad() const { return velocidad; }
    GEBitmap* GetImagen() const { return imagen; }
    // Whether the point (in the drawing area's coordinates) falls on an opaque pixel of the frame
    // the request stands on, where DrawActual would draw it; false while idle. Frames drawn or not,
    // a click lands the same.
    bool IsPixelOpaco(int32_t px, int32_t py);

    int32_t x = 0, y = 0;

private:
    static bool Iguales(const PeticionCara& a, const PeticionCara& b);
    // The library to draw from now: the game screen's follows the screen's current one. The last
    // picture is forgotten when the library may have freed it.
    LibreriaSecuencias3d* GetLibreria();
    // Keeps the picture the library gave (or the last one while it gives none).
    void TomaImagen(LibreriaSecuencias3d* l, GEBitmap* im);
    // Starts the next request when the current one has ended or the next one's fade is due.
    void SiguienteSiToca(const LibreriaSecuencias3d* l, uint32_t antes, int32_t clave, int32_t indice);
    void DibujaImagen(GEAreaDibujo& area, const LibreriaSecuencias3d* l) const;
    // The current request's picture, as DrawActual takes it; the top-left it is drawn from.
    void TomaImagenActual(LibreriaSecuencias3d* l);
    void PosImagen(const LibreriaSecuencias3d* l, int32_t& px, int32_t& py) const;
    // A request's fields; a load checks them against the library.
    int SerializaPeticion(int grabar, PeticionCara& p, StreamGrabacion* s);

    std::unique_ptr<PeticionCara> actual;
    std::deque<std::unique_ptr<PeticionCara>> cola;
    GEBitmap* imagen = nullptr;
    GEBitmap* ultima = nullptr;
    LibreriaSecuencias3d* libreria = nullptr;
    uint32_t cambiosLibreria = 0;
    uint8_t dePantalla = 0;
    float velocidad = 1.0f;
    PeticionCara anterior;
    uint8_t valida = 0;
};
