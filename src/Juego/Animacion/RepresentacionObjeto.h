// The 2D graphic of a world object: a GRL animation player with its place, and the entity's
// 2D animator record, saved as one block. Where its scenario has a scene it holds one scene
// object there with three parts: 0 the current frame, 1 the flash, 2 the indicator icon.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class AnimacionGRL;
class EfectoFlash;
class GEObjeto3D;
class GEObjetoEfecto;
class GEListaBitmaps;
class GestorAnimacionesGRL;
class NodoMsb;
class SecuenciaGRL;
class StreamGrabacion;

// The mission's GRL animations the representations play; set by the game screen while a mission
// is loaded, null otherwise (a cache of the representations' own then serves).
void SetAnimacionesRepresentacion(GestorAnimacionesGRL* animaciones);
GestorAnimacionesGRL* GetAnimacionesRepresentacion();
// The draw counter of the frame the game screen is drawing; -1 when nothing draws.
void SetSelloRepresentaciones(int32_t sello);
int32_t GetSelloRepresentaciones();

class RepresentacionObjeto {
public:
    RepresentacionObjeto();
    ~RepresentacionObjeto();
    RepresentacionObjeto(const RepresentacionObjeto&) = delete;
    RepresentacionObjeto& operator=(const RepresentacionObjeto&) = delete;

    // Plays the named animation (sequence 0, frame 0) in a scenario, with a cylinder of collision.
    // 1 when the animation is unknown or has no frames.
    int InitCilindro(int32_t escenario, float radio, float altura, const char* animacion, int32_t flags);
    // As InitCilindro with a polygon of collision (n x, y pairs, at most kMaxVertices).
    int InitPoligono(int32_t escenario, const float* vertices, int32_t n, float altura, const char* animacion,
                     int32_t flags);
    // Drops the player, the scene object with its parts and the flash.
    void Release();
    // Release and every field back to its default.
    void Clear();
    // The scene object in the scenario's scene, in list `lista` (0..4), its frame part drawn in
    // mode `modo`. 1 when the scenario has no scene or the object cannot be had.
    int CreaObjetoEscena(int32_t esc, int32_t modo, int32_t lista);
    void SetPosFlags(const float p[3], const uint32_t* ang);
    // Position and heading together; nothing while the graphic is held in place (fijo).
    void SetPosInicial(const float p[3], uint32_t ang);
    void SetPosAngulo(const float p[3], uint32_t ang) { SetPosInicial(p, ang); }
    // The position; a scenario other than -1 and the current one takes the scene object there.
    void SetPos(const float p[3], int32_t esc);
    // The scene object at the representation's own position and angle (its origin, which need not
    // be its character's: a fence's is the origin of its points), as the drawing step lays it.
    void Coloca();
    void CambiaEscenario(int32_t esc);
    // Clears (true) or sets (false) the scene object's hidden bit.
    void SetVisible(bool v);
    // The owner word, kept and copied into the scene object (its reserved word).
    void SetDueno(int32_t d);
    // Copies the owner word into the scene object again and re-applies the flash to it.
    void RefrescaDueno();
    // The scene object's byte flag: whether a light falls on it this tick. Nothing without one.
    void SetFlagEscena(uint8_t v);
    // With a frame part and a new value: true draws the frame part masked, false without its mask.
    void SetSombreado(bool v);
    // A frame record straight into the frame part (its first image shown); nothing without one.
    void SetFrameRegistro(const GEListaBitmaps* registro);
    // The scale of the frame part's images (1 their own size).
    void SetEscala(float f);
    // A loaded scale beyond this is refused.
    static constexpr float kEscalaMaxima = 64.0f;
    // The scene list (0..4) that holds the scene object; out of range is ignored.
    void SetFrame(int32_t lista);
    // Ignored beyond the current sequence's frames.
    void SetFrameActual(float frame);
    // 0 when the named sequence of the animation starts at that frame.
    int SetSecuencia(const char* nombre, int32_t frame);
    void SetMarcoEscena(int32_t marco) { SetFrame(marco); }
    // The icon shown above the graphic (0: none); 1.
    int SetIndicador(int32_t icono);
    // Kinds 1 to 20 through the head-icon codes; others return 1 and change nothing.
    int SetIndicadorTipo(int32_t tipo);
    // Puts the indicator at the animation's sticker height with its icon's image.
    void ActualizaIndicador();
    // The flash over the frame part: made when missing; stepped, true while it runs; started
    // (-1 asks it to end, as ApagaLuz); coloured. The last three do nothing without a flash.
    void AddSubobjeto();
    bool ActualizaSubobjeto();
    void SetLuz2(int32_t modo, uint8_t valor);
    void ApagaLuz();
    void SetLuz(uint8_t r, uint8_t g, uint8_t b);
    // Builds from a description's "ANI" (the animation, drawn in its own mode) and "VOL" (the
    // picking volume, as LoadVolumen), both required. 1, cleared, when either is missing or bad.
    int Load(const NodoMsb* nodo, int32_t escenario);
    // One tick of the animation: a looping sequence wraps, another stops on its last frame. The
    // frame part and the indicator follow each tick, whether the scene object was drawn in the
    // current frame (enEscenaActual) or not.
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
    // A saved outline (an entity's zone) may be longer than a picking volume.
    static constexpr int32_t kMaxVerticesGuardados = 4096;
    void Update() { Update(0); }
    // Builds the scene object again from the fields (after a restore): 0, or 1 when the scenario
    // has a scene and it cannot be had.
    int Reconstruye();
    void Refresca() { Reconstruye(); }
    GEObjeto3D* GetObjetoEscena() const { return objetoEscena; }
    EfectoFlash* GetFlash() const { return flash.get(); }
    // The frame part's image list index shown, -1 without a frame part.
    int32_t GetFrameMostrado() const { return frameMostrado; }

    int32_t GetNumFrames() const;
    int32_t GetNumSecuencias() const;
    // The name of sequence i of the animation; null out of range or without an animation.
    const char* GetNombreSecuencia(int32_t i) const;
    bool IsSecuenciaCiclica() const;
    SecuenciaGRL* GetSecuenciaActual() const;
    AnimacionGRL* GetAnimacion() const { return animacion; }

    // The 78-byte record of the fields below (layout in docs/formatos-grabacion.md), the presence
    // word of the vertex array and the vertices, the 100-byte name, then the presence word of the
    // flash and its own block. A load checks every field against the world and the stream, finds
    // the animation again by its name and rebuilds the scene object. 0 on success.
    int Serializa(int grabar, StreamGrabacion* s);
    static constexpr int32_t kBytesRegistro = 78;

    // The saved record, in its order.
    uint8_t creado = 0; // built (an animation is playing)
    uint8_t visible = 1;
    int32_t dueno = -1;
    uint8_t fijo = 0;
    int32_t escenario = -1;
    int32_t modoDibujo = 1;
    float escala = 1.0f;
    int32_t indicador = 0;
    int32_t listaEscena = 0;
    int32_t secuencia = 0;
    float frame = 0.0f;
    uint8_t esCilindro = 0;
    float altura = 0.0f, radio = 0.0f;
    int32_t numVertices = 0;
    uint32_t angulo = 0;
    float pos[3] = {};
    // The scene object was drawn in the frame the game screen is drawing.
    uint8_t enEscenaActual = 0;
    uint8_t sombreado = 0;
    std::vector<float> vertices; // x, y pairs
    char nombre[100] = {};

private:
    // The loaded record against the world and the stream; the message of the first fault, or null.
    const char* FallaCargada() const;
    // Finds the saved animation by its name; false when it, the sequence or the frame is not there.
    bool CargaAnimacion();
    // The scene object's picking volume from the cylinder or the vertices; 1 when refused.
    int AplicaVolumen();
    // The animation's own step.
    void Avanza(int32_t modo);
    // The frame part shows the current frame.
    void MuestraFrame();
    void LiberaObjetoEscena();

    GEObjeto3D* objetoEscena = nullptr;
    GEObjetoEfecto* parteAnimacion = nullptr; // held by the scene object
    GEObjetoEfecto* parteIndicador = nullptr; // held by the scene object
    std::unique_ptr<EfectoFlash> flash;
    int32_t frameMostrado = -1;

    AnimacionGRL* animacion = nullptr; // owned by the mission's GRL animations
};
