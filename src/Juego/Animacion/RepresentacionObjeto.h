// The 2D graphic of a world object: a GRL animation player with its place, and the entity's
// 2D animator record, saved as one block.
#pragma once

#include <cstdint>
#include <vector>

class AnimacionGRL;
class GestorAnimacionesGRL;
class NodoMsb;
class SecuenciaGRL;
class StreamGrabacion;

// The mission's GRL animations the representations play; set by the game screen while a mission
// is loaded, null otherwise (a cache of the representations' own then serves).
void SetAnimacionesRepresentacion(GestorAnimacionesGRL* animaciones);
GestorAnimacionesGRL* GetAnimacionesRepresentacion();

class RepresentacionObjeto {
public:
    // Slots of the saved values that hold the player's state.
    enum : int32_t {
        VALOR_RADIO = 6,
        VALOR_ALTURA = 7,
        VALOR_SECUENCIA = 8,
        VALOR_FRAME = 9,
        VALOR_ANIMANDO = 10,
        VALOR_FLAGS = 11,
        VALOR_CON_ANIMACION = 12
    };

    // Plays the named animation (sequence 0, frame 0) in a scenario, with a cylinder of collision.
    // 1 when the animation is unknown or has no frames.
    int InitCilindro(int32_t escenario, float radio, float altura, const char* animacion, int32_t flags);
    // As InitCilindro with a polygon of collision (n x, y pairs, at most kMaxVertices).
    int InitPoligono(int32_t escenario, const float* vertices, int32_t n, float altura, const char* animacion,
                     int32_t flags);
    void Release();
    void SetPosFlags(const float p[3], const uint32_t* ang);
    // Ignored beyond the current sequence's frames.
    void SetFrameActual(float frame);
    // 0 when the named sequence of the animation starts at that frame.
    int SetSecuencia(const char* nombre, int32_t frame);
    void SetMarcoEscena(int32_t marco) { marcoEscena = marco; }
    int SetIndicador(int32_t) { return 0; }
    // The description's parameters in a scenario; 0.
    int Load(const NodoMsb* nodo, int32_t escenario);
    // One tick of the animation: a looping sequence wraps, another stops on its last frame.
    void Update(int32_t modo);
    // Steps the current sequence by paso (0: the animation's own step). 1 when a sequence that does
    // not loop has reached its last frame (the frame keeps the advanced value), else 0; a looping
    // one goes back by its last frame's index. A sequence of one frame never moves.
    int AvanzaAnimacion(float paso);
    // The step itself over a sequence of n frames.
    static int AvanzaFrame(float& frame, float paso, int32_t n, bool ciclica);
    // The picking volume of a "VOL" node: ( Cilindro [ .ALTURA .RADIO ] ) or
    // ( Poligono [ .VERTICES ( ( x y ) ... ) .ALTURA ] ), kind words exact. 1 when read, 0 when not.
    int LoadVolumen(const NodoMsb* nodo);
    static constexpr int32_t kMaxVertices = 64;
    uint8_t esCilindro = 0;
    void Update() { Update(0); }
    // Re-creates the attached sub-object after a restore.
    void Refresca() {}

    int32_t GetNumFrames() const;
    bool IsSecuenciaCiclica() const;
    SecuenciaGRL* GetSecuenciaActual() const;
    AnimacionGRL* GetAnimacion() const { return animacion; }

    // The record (78 bytes, field by field), the presence word of the point array, the points
    // (8 bytes each), the 100-byte name and the attached sub-object's byte. The point count is
    // checked against the stream; a player's animation is found again by its name. 0 on success.
    int Serializa(int grabar, StreamGrabacion* s);

    int32_t marcoEscena = 0;
    int32_t escenario = 0;
    int32_t numPuntos = 0;
    float pos[3] = {};
    uint32_t angulo = 0;
    int32_t valores[13] = {};
    uint8_t visible = 1;
    uint8_t construido = 0;
    std::vector<float> puntos; // x, y pairs
    char nombre[100] = {};

    // The player: not saved as such, kept in the saved values' slots.
    float frameActual = 0.0f;
    uint8_t animando = 0;
    int32_t secuencia = 0;
    int32_t flags = 0;
    float radio = 0.0f, altura = 0.0f;

private:
    void GuardaEstado();
    int RecuperaEstado();

    AnimacionGRL* animacion = nullptr; // owned by the mission's GRL animations
};
