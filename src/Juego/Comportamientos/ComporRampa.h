// A movable ramp: switched, it tilts its floor polygon between a lowered position, where it joins
// a connection polygon, and a raised one, where the floor under it is free; the walkable geometry,
// the path searches and the characters standing on it follow.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"

#include <cstdint>

class AristaPoligono;
class PoligonoSuelo;

class ComporRampa : public Compor {
public:
    enum : int32_t { kSubida = 0, kBajada = 1, kSubiendo = 2, kBajando = 3 };
    static constexpr uint32_t kTipoRampa = 78;
    // The ramp polygon's mark while lowered.
    static constexpr uint32_t kFlagRampaBajada = 0x200;
    // An animation of one frame moves the ramp in this many ticks.
    static constexpr int32_t kFramesSinAnimacion = 60;
    // How far above or below the moving surface a character still rides it.
    static constexpr float kMargenEncima = 10.0f;

    ~ComporRampa() override;
    void Libera() override;
    // The four polygons, the optional escape point and the lid; 1 when a polygon is missing, two
    // of them that must be neighbours are not, or the lid is not three points.
    int Init(NodoMsb* parametros) override;
    void QuitaBicho() override {}
    // Frame counts and steps, the type code, the escape and the state's geometry.
    void PostInit() override;
    void PostCargaPartida() override;
    // 226 raises, 227 lowers (refused while the floor below is occupied); the answer in the byte
    // the argument points at.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    void Update() override;
    // The frame's block, the state, the edges and polygons, the escape and the moving fields.
    int Serializa(int grabar, StreamGrabacion* s) override;
    // The model is not drawn under the lid, at rest or moving: inside the lid's outline and below
    // the clip height. The region's planes (negative inside) and their count, 0 for a flat lid.
    int32_t GetPlanosCorte(float (&planos)[4][4]) const;

    int32_t estado = kSubida;
    // Connection to ramp, ramp to connection, lower polygon to connection.
    AristaPoligono* aristas[3] = {};
    PoligonoSuelo* encima = nullptr;
    PoligonoSuelo* debajo = nullptr;
    PoligonoSuelo* conexion = nullptr;
    PoligonoSuelo* plataforma = nullptr;
    PoligonoSuelo* poligonoEscape = nullptr;
    float posEscape[3] = {};
    float escalonCarga = 0;
    float pasosSubida[2] = {};
    float pasosBajada[2] = {};
    float alturas[2] = {};
    float alturasBajada[2] = {};
    float alturasSubida[2] = {};
    float tapa[3][3] = {};
    float alturaCorte = 0;
    int32_t indiceLibre = 0, indiceAnterior = 0, indicePosterior = 0;
    int32_t framesSubida = 0, framesBajada = 0;
    int32_t contador = 0;
    // The owner's type data: its first word is the state.
    DatosEspecificos datos;

private:
    void Limpia();
    void SetEstado(int32_t nuevo);
    void AplicaEstado();
    void SubeBichos();
    void Escapa();
    void Play(const char* animacion);
    void AvisaCaminos();
    void ActualizaCorte();
};
