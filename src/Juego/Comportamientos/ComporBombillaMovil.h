// A searchlight: a world light whose aim travels along a chain of curved legs on the ground,
// speeding up after each end and braking before the next, and that leaves the route to follow a
// target its gunner reports.
#pragma once

#include "Juego/Bichos/Objetivo.h"
#include "Juego/Caminos/CurvaManiobra.h"
#include "Juego/Comportamientos/Compor.h"

#include <cstdint>
#include <memory>
#include <vector>

class LuzDinamica;
class RepresentacionObjeto;

class ComporBombillaMovil : public Compor {
public:
    enum Estado : int32_t { EN_RUTA = 1, HACIA_OBJETIVO = 2, SIGUIENDO = 3, ESPERANDO = 4, VOLVIENDO = 5 };
    enum Marcha : int32_t { CRUCERO = 0, ACELERANDO = 1, FRENANDO = 2 };
    static constexpr int32_t MSG_OBJETIVO_FOCO = 217;
    static constexpr int32_t MSG_QUITA_OBJETIVO_FOCO = 218;
    static constexpr uint32_t kFlagLuzEncendida = 0x2; // owner's flagsA
    static constexpr float kRadioPorDefecto = 64.0f;
    static constexpr float kDistanciaPerdida = 64.0f;
    static constexpr int32_t kTicksEspera = 50;
    // The lens stands this high above the entity's position.
    static constexpr float kAlturaLente = 61.12f;
    // The model's elevation joint (radians, negative downward) for a lens over pos aiming at apunte.
    static float ElevacionFoco(const float pos[3], const float apunte[3]);
    // Bounds on what a description or a save may hold.
    static constexpr int32_t kMaxNodos = 256;
    static constexpr int32_t kMaxAristas = 256;

    struct Nodo {
        float pos[3] = {};
        int32_t id = 0;
        int32_t grado = 0;
    };
    // A leg, stored in chain order and oriented along it; its ends are node indices.
    struct Arista {
        int32_t id = 0;
        int32_t nodo0 = -1, nodo1 = -1;
        int32_t id0 = 0, id1 = 0;
        float r1[2] = {}, r4[2] = {};
    };
    struct ClaveFrenada {
        int32_t arista = -1;
        float lambda = 0;
        uint8_t pasada = 0;
    };
    // A built curve and the ends and tangents it was built from (what its saved form holds).
    struct Tramo {
        uint8_t hay = 0;
        float p0[2] = {}, p1[2] = {}, t0[2] = {}, t1[2] = {};
        CurvaManiobra curva;
    };

    ComporBombillaMovil();
    ~ComporBombillaMovil() override;
    void Libera() override;
    // 1 (inactive) without VELOCIDAD, VELOCIDADZ, NUM_TICKS_FRENADA or KEYS, or with a route whose
    // legs name missing nodes, close a loop or branch.
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void PostInit() override;
    void PostCargaPartida() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    bool TieneRuta() const { return !aristas.empty(); }
    const RepresentacionObjeto* GetBrillo() const { return brillo.get(); }

    int32_t estado = 0;
    int32_t marcha = CRUCERO;
    int32_t espera = 0;
    float puntoRuta[3] = {};
    uint8_t pingPong = 1;
    uint8_t encendida = 1;
    uint8_t rompible = 0;
    uint8_t rota = 0;
    float radioLuz = kRadioPorDefecto;
    float velocidad = 0;
    float velocidadCrucero = 0;
    float velocidadZ = 0;
    float pasoVelocidad = 0;
    LuzDinamica* luz = nullptr;
    Objetivo objetivo;
    Tramo actual, siguiente;
    int32_t arista = -1;
    int32_t aristaSiguiente = -1;
    float lambda = 0;
    uint8_t adelante = 1;
    float alturaSuelo = 0;
    float alturaApunte = 0;
    std::vector<Nodo> nodos;
    std::vector<Arista> aristas;
    ClaveFrenada claves[2];
    int32_t ticksFrenada = 0;
    float longitudRuta = 0;
    int32_t aristaInicial = -1;
    float lambdaInicial = 0.5f;
    uint8_t sentidoInicial = 1;
    // Ground units a tick toward a reported target, while following it, and back to the route.
    float pasos[3] = {};
    float apunte[3] = {};

private:
    void Limpia();
    int LeeRuta(const NodoMsb* keys);
    bool EncadenaAristas(std::vector<Arista>& leidas);
    void ConstruyeTramo(Tramo& t, int32_t indice, bool haciaDelante);
    void ConstruyeCurvas();
    int32_t IndiceSiguiente(int32_t desde, bool haciaDelante) const;
    void CalculaClaves();
    float AlturaSuelo(float x, float y) const;
    void Avanza();
    void CambiaArista();
    void CompruebaClaves();
    bool Ignorado() const;
    bool Alcanza() const;
    void PosObjetivo(float p[3]) const;
    bool Acerca(const float destino[3], float paso);
    void Apunta();
    void Orienta();
    void CreaBrillo();
    void Enciende(bool on);

    std::unique_ptr<RepresentacionObjeto> brillo;
};
