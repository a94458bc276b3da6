// What a patrol boat or a barge shows: rocking on the water, the barge's tilt when it accelerates
// or turns, the kick of a nearby shot, the patrol boat's turret and machine-gun bursts, the
// passengers carried along and the sinking. Results go to the boat's model binder as joint values.
#pragma once

#include <cstdint>

class Bicho;
class ControlGiro;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;

// The manager's values in their saved order; Reset puts them back to these (the motion mode and
// the explosion step stay).
struct DatosAnimBarco {
    uint8_t cargado = 0;
    Bicho* barco = nullptr;
    ControlGiro* torreta = nullptr;
    // 0 none, 1 starting, 2 firing.
    int32_t etapaRafaga = 0;
    // 0 still, 1 rocking, 2 running out.
    int32_t modoBamboleo = 0;
    // 0 rails, 1 free.
    int32_t modo = 1;
    // 0 waiting for the boat to stop, 1 sinking.
    int32_t pasoExplosion = 0;
    uint8_t retrocediendo = 0, hundiendose = 0;
    int32_t palabraLibre = 0;
    float anguloLongDefecto = 0, anguloTransDefecto = 0;
    float maxAnguloLong = 0, maxAnguloTrans = 0;
    float aceleracionLong = 0, aceleracionTrans = 0;
    float factorLong = 0, factorTrans = 0;
    uint8_t rampaCabeceo = 0, rampaBalanceo = 0;
    float pasoCabeceo = 0, pasoBalanceo = 0;
    float objetivoCabeceo = 0, objetivoBalanceo = 0;
    float cabeceoAcel = 0, balanceoAcel = 0;
    float cabeceoPendiente = 0, balanceoPendiente = 0;
    float correccionAltura = 0;
    float escalaModelo = 0;
    float anchuraIzq = 0, anchuraDer = 0, larguraDetras = 0, larguraDelante = 0;
    int32_t contadorRetroceso = 0;
    int32_t tEtapa[3] = {};
    // Pitch then roll.
    float dirRetroceso[2] = {};
    float maxAngDisparo[2] = {};
    float cabeceoRetroceso = 0, balanceoRetroceso = 0, alturaRetroceso = 0;
    float ampIni[2] = {}, ampFin[2] = {};
    // Rise base roll, rise base pitch, fall base roll, fall base pitch.
    float bases[4] = {};
    float tantoMax[2] = {};
    float t2Ang = 0;
    uint8_t hacerExplosion = 0;
    float objetivoRafaga[3] = {};
    PoligonoSuelo* poligonoRafaga = nullptr;

    float posTorreta[3] = {};
    float ultimaPos[3] = {};
    uint32_t ultimoAngulo = 0;
    float vel[3] = {};
    float rapidez = 0, rapidezFijada = 0;
    uint32_t velGiro = 0;
    uint8_t movido = 0;
    float velAnterior[2] = {};
    // Left, forward.
    float velLocal[2] = {};
    float acelLocal[2] = {};

    char aniExplotando[101] = {};
    uint8_t cambiarAni = 0;
    int32_t frameInicio = 0;
    int32_t contadorHundimiento = 0;
    int32_t secExplotando = -1;
    int32_t framesExplosion = 0;

    float longArcoRafaga = 0;
    uint32_t velGiroRafaga = 0;
    int32_t ticksEntreBalas = 0;
    int32_t intervaloBalas = 0;
    uint32_t barridoTotal = 0, barrido = 0;
    int32_t contadorRafaga = 0;
    float dirInicio[2] = {};
    float difAltura = 0;
    int32_t framesDisparo = 0;

    int32_t alturaAgua = 0;
    // Alpha (pitch), beta (roll), vertical.
    float alturaMaxBamboleo[3] = {};
    uint32_t velBamboleo[3] = {};
    float longBamboleo[2] = {};
    uint8_t subiendo[3] = {1, 1, 1};
    uint8_t acabaNegativa[3] = {1, 1, 1};
    uint8_t acabada[3] = {};
    uint32_t fase[3] = {};
    // The barge's pitch and roll rocking (radians) and heave of this tick.
    float bamboleo[3] = {};
};

class GestorAnimBarco : public DatosAnimBarco {
public:
    enum : int32_t { MODO_RAILES = 0, MODO_LIBRE = 1 };
    static constexpr int32_t kBloque1 = 220, kBloque2 = 80, kBloque3 = 120, kBloque4 = 44;
    static constexpr int32_t kBloque5 = 60, kBloque5Barcaza = 72;
    // The burst's animation, looked up once.
    static int32_t AnimDisparo();

    GestorAnimBarco() = default;
    virtual ~GestorAnimBarco() = default;
    GestorAnimBarco(const GestorAnimBarco&) = delete;
    GestorAnimBarco& operator=(const GestorAnimBarco&) = delete;

    bool IsBarcaza() const { return barcaza; }
    void Release() { cargado = 0; }
    void Reset();
    // The GESTOR_ANIMACIONES section (null leaves every key at 0); 0.
    int Init(const NodoMsb* nodo);
    // Attaches the entity when it has an animator; the patrol boat reads its "torreta" node.
    void SetBicho(Bicho* b);
    void ClearBicho() { barco = nullptr; }
    void SetTorreta(ControlGiro* c) { torreta = barcaza ? nullptr : c; }
    void ClearTorreta() { torreta = nullptr; }
    void CapturaPosicion();
    bool IsEnReposo() const;
    void Reinicia();
    void ParaBamboleo();
    // A shot at the point kicks the boat.
    void Retroceso(const float p[3]);
    void Hunde();
    // The patrol boat's machine-gun burst at the point on that polygon.
    void Rafaga(const float p[3], PoligonoSuelo* pol);
    void Update();

    // The recoil pitch (e 0) or roll (e 1) at tick t of its counter.
    float CurvaRetroceso(int e, int32_t t) const;
    // The loaded byte; when loaded the tag, the owner, the 220-byte block, the burst polygon, the
    // 80-, 120- and 44-byte blocks, the 60-byte (barge: 72-byte) block and the tag. 0, or 1 with the
    // manager unloaded.
    int Serializa(int grabar, StreamGrabacion* s);

protected:
    explicit GestorAnimBarco(bool esBarcaza) : barcaza(esBarcaza) {}

private:
    void CapturaMovimiento();
    void Inclinacion();
    void Bamboleo();
    void PasoRetroceso();
    void LlevaPasajeros();
    void SalidaModelo();
    void PreparaRafaga();
    void PasoRafaga();
    void AvanzaBamboleo();
    void AcabaBamboleo();
    void Destruccion();
    void SecuenciaHundimiento();
    void Salpicaduras();
    bool Bloque1(int grabar, uint8_t* d);
    bool Bloque2(int grabar, uint8_t* d);
    bool Bloque3(int grabar, uint8_t* d);
    bool Bloque4(int grabar, uint8_t* d);
    bool Bloque5(int grabar, uint8_t* d);

    bool barcaza = false;
};

// The barge's manager: no turret and no burst; it tilts with acceleration and seats its
// passengers on the pitched and rolled deck.
class GestorAnimBarcoB : public GestorAnimBarco {
public:
    GestorAnimBarcoB() : GestorAnimBarco(true) {}
};
