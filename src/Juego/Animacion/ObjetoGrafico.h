// A piece of scenery drawn as an animated 3D model placed straight into its scenario's scene: one
// scene object holding the model's render object (and, in mode 1, a second one for the shadow),
// an animation played on it, a collision volume, eight light switches and a light effect drawn in
// the scene object's part 1. Its owners save its fields raw and call its operations.
//
// Where the scenario has no scene (a world run without drawing) the object keeps its fields and
// is built all the same, drawing nothing; its animation has then always played to its end.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class EfectoFlash;
class GEAnimacion3d;
class GEEscena;
class GEObjeto3D;
class StreamGrabacion;

class ObjetoGrafico {
public:
    // Draw modes: plain, with a separate shadow object, without the model's own shadow.
    enum { SOMBRA_NORMAL = 0, SOMBRA_SEPARADA = 1, SIN_SOMBRA = 2 };
    // The shadow object's volume: a flat cylinder of this radius.
    static constexpr float kRadioSombra = 30.0f;

    ObjetoGrafico();
    ~ObjetoGrafico();
    ObjetoGrafico(const ObjetoGrafico&) = delete;
    ObjetoGrafico& operator=(const ObjetoGrafico&) = delete;

    // Drops any previous build, clears the fields, stores the arguments and builds: 0 on success,
    // 1 when the name is missing, too long for its field or unsafe, or when the scenario has a
    // scene and the model cannot be had.
    int Crea(int32_t esc, const char* fichero, int32_t modo, const char* animacion = nullptr, int32_t lista = 0);
    // Destroys the scene objects and clears the built byte.
    void Release();
    // Release and every field cleared.
    void Libera();
    // One tick of the animation (see the source).
    void Actualiza();

    void SetPos(float x, float y, float z);
    // Mode 1 only: the shadow object's position.
    void SetPosSombra(float x, float y, float z);
    void SetAngulo(uint32_t a);
    // The scene object's heading, or the stored one without a scene object.
    uint32_t GetAngulo() const;
    void SetPosicion(const float p[3], uint32_t ang) {
        SetPos(p[0], p[1], p[2]);
        SetAngulo(ang);
    }
    void SetPosicionSombra(const float p[3]) { SetPosSombra(p[0], p[1], p[2]); }
    // Every one of the eight light switches takes this value.
    void SetLuces(uint8_t l);
    // A name (cut to its saved field) is played by name, looping; empty plays animation 0 once.
    void SetAnimacion(const char* s);
    // Puts the model's animation at frame i.
    void SetSecuencia(float i);
    // Moves the scene objects into the scene's list of that kind (0 to 4).
    void SetFrame(int32_t tipo);
    // True when the first channel stands at its end (last frame forwards, frame 0 backwards) or
    // has no animation.
    bool TestSubobjeto() const;
    // 1 when the scene object's volume refuses.
    int SetCilindro(int32_t r, int32_t h);
    // A prism of height h over n points (x, y pairs); 1 and nothing changed when n is outside
    // 1..kMaxPuntos, the points are missing or the volume refuses.
    int SetPoligono(int32_t n, const float* xy, int32_t h);
    // The light effect: SetModo makes it on a built object; CreaSubobjeto makes it when needed and
    // steps it, true while it runs; SetLuz2 starts a kind (1 to 4) unless that kind runs, -1 asks
    // it to end (as ApagaLuz); SetLuz sets its colour. Without an effect these do nothing.
    void SetModo();
    bool CreaSubobjeto();
    void SetLuz2(int32_t tipo, uint8_t valor);
    void ApagaLuz();
    void SetLuz(uint8_t r, uint8_t g, uint8_t b);
    EfectoFlash* GetEfecto() const { return efecto.get(); }

    // True when the scene object was drawn in the frame of that draw counter.
    bool IsDibujado(int32_t contador) const { return creado && selloDibujo == contador; }

    // The 188-byte block as it lies: the built byte, three zero bytes, the scene list, the mode,
    // the lights byte, the model name (63 bytes), position, shadow position, heading, the
    // animation name (60 bytes), scenario, the cylinder and polygon bytes, two zero bytes, height,
    // radius, frame and point count. A load checks the list (0..4), the mode, the names, the
    // scenario against the world and the point count. 0 on success.
    int SerializaCampos(int grabar, StreamGrabacion* s);
    // After the block: the polygon's points (8 bytes each), the presence word of the light effect
    // and its own block when present. A load rebuilds the object from the fields, puts the animation at the saved
    // frame and restores the polygon, or a cylinder when there are no points.
    int Serializa(int grabar, StreamGrabacion* s);
    static constexpr int32_t kTamanoCampos = 188;
    static constexpr int32_t kLargoNombre = 63;
    static constexpr int32_t kLargoSecuencia = 60;
    static constexpr int32_t kMaxPuntos = 64;

    // What is drawn: null where the scenario has no scene or before a build.
    GEObjeto3D* GetObjetoEscena() const { return objeto; }
    GEObjeto3D* GetObjetoSombra() const { return objetoSombra; }
    GEAnimacion3d* GetModelo() const { return modelo.get(); }

    uint8_t creado = 0;
    char nombre[64] = {};
    char secuencia[64] = {};
    int32_t escenario = -1;
    int32_t modoSombra = 0;
    int32_t radio = 0, altura = 0;
    float pos[3] = {};
    float posSombra[3] = {};
    uint32_t angulo = 0;
    float frame = 0.0f;
    // Ticks played so far.
    int32_t avances = 0;
    uint8_t luces = 0;
    int32_t tipoLista = 0;
    // Which volume is set, and a polygon's points (x, y pairs).
    uint8_t esCilindro = 0, esPoligono = 0;
    int32_t numPuntos = 0;
    std::vector<float> puntos;
    // The draw counter of the last frame that drew it; never drawn yet.
    int32_t selloDibujo = -1;

private:
    // The scene of the stored scenario, or null.
    GEEscena* GetEscena() const;
    // Builds the scene objects and the model from the stored fields: 0, or 1 when the scene is
    // there and the objects or the model cannot be had (nothing is then left built).
    int Construye();
    // Gives the model's pose to the render object, and a copy of it to the shadow's.
    void EntregaPose();
    // The volume fields to the scene object's volume: 1 when it refuses.
    int AplicaVolumen();
    // The light effect's presence word and block; a load hangs it on the scene object.
    int SerializaEfecto(int grabar, StreamGrabacion* s);
    // Plays the stored animation: by name looping, or animation 0.
    void ReproduceAnimacion();

    GEObjeto3D* objeto = nullptr;
    GEObjeto3D* objetoSombra = nullptr;
    std::unique_ptr<GEAnimacion3d> modelo;
    // What the shadow's render object draws.
    std::unique_ptr<GEAnimacion3d> poseSombra;
    std::unique_ptr<EfectoFlash> efecto;
    // The animation was played by name and wraps at its end.
    uint8_t enBucle = 0;
};
