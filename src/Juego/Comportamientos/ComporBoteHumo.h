// A thrown smoke pot: it slides in the throw direction, slowing down, drops off ledges, and lays a
// trail of puffs and of smoke volumes that block lines of sight.
#pragma once

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Volumenes/VolumenEspecial.h"

#include <cstdint>
#include <memory>
#include <vector>

class PoligonoSuelo;

class ComporBoteHumo : public Compor {
public:
    enum : int32_t { kQuieto = 1, kLanzado = 2, kDeslizando = 3, kCayendo = 4, kHumeando = 5 };
    static constexpr int32_t kFlagLanzamiento = 0x2;
    static constexpr float kEncogimiento = 0.975f;
    static constexpr float kDireccionMinima = 0.15f;
    static constexpr int32_t kTicksMovimiento = 70;
    static constexpr float kCaidaInicial = 5.5f;
    static constexpr float kDistanciaPuff = 13.0f;
    // What a tick of smoking in place adds to the distance: a puff pair every 12 ticks.
    static constexpr float kAvanceHumeando = 1.0833334f;
    static constexpr float kAlturaVolumen = 155.0f;
    static constexpr float kLadoVolumen = 10.0f;
    static constexpr int32_t kMaxVolumenes = 4096;

    // A smoke volume of the world's list, with the floor polygon it stands on.
    struct VolumenHumo {
        VolumenEspecial volumen;
        PoligonoSuelo* poligono = nullptr;
    };

    ~ComporBoteHumo() override;
    // Takes every smoke volume off the world and releases the base.
    void Libera() override;
    // Idle, reading no keys: a pot from a mission file has no step length and no duration.
    int Init(NodoMsb* parametros) override;
    // The thrown pot: Init without a description and the two global parameters.
    int InitCreado();
    // Type code 111, no item data; hidden until launched.
    int SetBicho(Bicho* dueno) override;
    void PostCargaPartida() override;
    // 258 (a Mundo::ColocacionBicho) launches it from that place and angle.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    void Update() override;
    // The frame's block, the representation, the fields, the launch and the volumes.
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Ticks until the direction shrinks below kDireccionMinima: 75.
    static int32_t NumPasos();

    RepresentacionObjeto representacion;
    int32_t estado = kQuieto;
    int32_t ticksMovimiento = 0;
    int32_t ticksHumo = 0;
    int32_t duracion = 0;
    float direccion[3] = {};
    float pos[3] = {};
    int32_t numPasos = 0;
    float largoPaso = 0;
    float distancia = 0;
    float velocidadCaida = kCaidaInicial;
    int32_t flags = 0;
    uint32_t anguloLanzamiento = 0;
    float posLanzamiento[3] = {};
    PoligonoSuelo* poligonoLanzamiento = nullptr;
    PoligonoSuelo* poligono = nullptr;
    std::vector<std::unique_ptr<VolumenHumo>> volumenes;

private:
    void Limpia();
    void BorraVolumenes();
    void Entra(int32_t nuevo);
    void PasoDesliza();
    void PasoCae();
    void CreaVolumen();
    void AlargaVolumen();
    void EncogeDireccion();
    // A pair of puffs at the point.
    void LanzaPuffs(const float punto[3], int32_t nivel);
};
