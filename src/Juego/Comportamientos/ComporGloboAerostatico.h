// The hot-air balloon: rises from the ground to its flying height, bobs there, flies to points it
// is sent to and comes down where it can land; commands arrive as events and leave their result
// in the balloon's record.
#pragma once

#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Vehiculos/PasajerosVehiculo.h"
#include "Juego/Vehiculos/ReceptorImpactos.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <cstdint>

class PoligonoSuelo;

// The balloon's record, the entity's type data: three words its commander writes, then copies of
// the last result and the state.
class DatosGlobo : public DatosEspecificos {
public:
    int32_t valores[3] = {};
    int32_t resultado = 1;
    int32_t estado = 0;
};

// What a hit does to a balloon: while the player's units are invulnerable, an allied balloon with no
// compartment or with allies aboard shrugs it off; otherwise the receiver of its kind takes it.
class ReceptorImpactosGlobo {
public:
    static bool Ignora(const Bicho* globo);
    // Whether this hit left the balloon destroyed.
    static bool Recibe(ReceptorImpactos* receptor, const Bicho* globo, const AvisoImpacto* aviso);
};

class ComporGloboAerostatico : public Compor {
public:
    static constexpr uint32_t kTipo = 114;
    static constexpr float kAlturaVuelo = 500.0f;
    static constexpr float kPasoVelocidad = 0.25f;
    static constexpr float kVelocidadMaxima = 10.0f;
    static constexpr float kRadio = 264.0f;
    static constexpr float kAltura = 115.0f;
    static constexpr uint32_t kFlagMovido = 0x4000;
    enum Estado : int32_t { EN_SUELO = 0, SUBIENDO = 1, BAJANDO = 2, EN_ALTURA = 3, VOLANDO = 4 };
    enum Resultado : int32_t { ACEPTADO = 0, SIN_CAMBIO = 1, RECHAZADO = 2 };
    enum Orden : int32_t {
        EV_IMPACTO = 5,
        EV_SUBE = 32,
        EV_SUBE2 = 33,
        EV_SUBE3 = 34,
        EV_BAJA = 35,
        EV_ACTIVACION = 50,
        EV_ATERRIZA = 260,
        EV_DESPEGA = 261,
        EV_PARA = 262,
        EV_VUELA_A = 263,
        EV_PUEDE_ATERRIZAR = 264
    };
    enum Receptor : int32_t { RECEPTOR_ENERGIA = 1, RECEPTOR_EXACTO = 2 };

    ComporGloboAerostatico();
    ~ComporGloboAerostatico() override;
    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Whether the balloon could come down at the point: every floor polygon its cylinder covers
    // is walkable and unmarked.
    bool PuedeAterrizar(const float punto[3]) const;

    int32_t estado = EN_SUELO;
    float destino[3] = {};
    float desvioGiro[3] = {};
    int32_t resultado = SIN_CAMBIO;
    float puntoSombra[3] = {};
    float alturaGrafico = 50.0f;
    float velocidad = 0.0f;
    RepresentacionObjeto grafico, sombra;
    DatosGlobo datos;
    float velocidades[3] = {};
    uint32_t giro = 0;
    int32_t tipoReceptor = 0;
    ReceptorImpactos* receptor = nullptr;
    float ultimaPos[3] = {};
    uint32_t ultimoAngulo = 0;
    char animacion[30] = {};
    char eventoActivacion[30] = {};
    PasajerosVehiculo* pasajeros = nullptr;
    uint8_t vivo = 0;
    uint8_t quietoCorriendo = 0;
    int32_t ticksQuieto = 0;
    uint8_t ultimoQuieto = 0;
    uint32_t faseBalanceo = 0;
    uint8_t estropeado = 0;
    char secuenciasSombra[2][32] = {};
    uint8_t giroPendiente = 0;
    float factorGiro = 1.0f;
    float objetivoGiro = 1.0f;
    // The shadow's scale of the last tick, from the height above the floor.
    float escalaSombra = 1.0f;
    // The shadow sequence shown (0 outside the scenario's alternative shadow zones, 1 inside);
    // -1 before one is chosen. Not saved: a load chooses again.
    int32_t sombraElegida = -1;

    // The bob step of every balloon.
    static uint32_t pasoBalanceo;

private:
    void LiberaPartes();
    // The graphic made from the named animation in the entity's scenario; true (named on standard
    // error, the fields kept) when the animation cannot be had.
    bool CreaGrafico(RepresentacionObjeto& r, const char* nombre, float radio, float alto, int32_t modo);
    // The floor under (x, y): its polygon and height; false without one.
    bool Suelo(float x, float y, PoligonoSuelo*& pol, float& z) const;
    // The shadow's sequence by whether the entity's floor polygon lies in its scenario's
    // alternative shadow zones; set again only when that changes (or when forced).
    void EligeSombra(bool forzado);
    // The new place passes the map test for the state; it then becomes the entity's.
    bool AceptaPosicion(const float p[3]);
    void CambiaVelocidad(float distancia);
    void PreparaGiro(const float nuevo[3]);
    void Activa();
    void Destruye();
    void Quieto();
    // The record's copies of the result and the state.
    void CopiaRegistro();

    ColisionCilindro cilindro;
};
