// What a tank shows: tracks, the four-wheeled tank's wheels and steering wheel, the turret and gun,
// the hatch, the gunner in the turret hatch, the hull following the ground or rocking on water,
// the kick of its own shots and of nearby blasts, and its explosion. Results go to the tank's model
// binder as joint values.
#pragma once

#include <cstdint>

class Bicho;
class ControlGiro;
class NodoMsb;
class PoligonoSuelo;
class StreamGrabacion;
struct AvisoBajada;
struct OcupanteHabitaculo;
struct PlazaHabitaculo;

// One tilt and its ramp toward a target.
struct RampaTanque {
    float valor = 0;
    uint8_t activa = 0;
    float paso = 0, objetivo = 0;
};

// The manager's values; Limpia puts them back to these (type, mode and exploding sub-state stay).
struct DatosAnimTanque {
    uint8_t cargado = 0;
    int32_t modo = -1;
    int32_t subEstadoExplosion = 0;
    int32_t tipo = -1;
    // 0 off, 1 running, 2 stopping.
    int32_t estadoBalanceo = 0;
    uint8_t anfibio = 0;
    uint8_t enAgua = 0;
    uint8_t explotando = 0;
    // 0 normal, 1 fast; written by the behaviour before each update.
    int32_t velocidadModo = 0;

    float ruedasRadio = 0;
    float posRuedasIzq[6][3] = {};
    float posRuedasDer[6][3] = {};

    // This tick's motor sample and the entity's place.
    float vel[2] = {};
    float rapidez = 0;
    float rapidezRumbo = 0;
    uint32_t velGiro = 0;
    float pos[3] = {};
    uint32_t angulo = 0;
    float velAnterior[2] = {};
    float velLocal[2] = {};
    float acelLocal[2] = {};

    float orugaIzq = 0, orugaDer = 0;
    uint32_t giroRuedasSdk[8] = {};
    float anguloRuedasSdk = 0;
    float volante = 0.5f;
    uint8_t volanteMoviendo = 0;
    float volantePaso = 0, volanteObjetivo = 0;

    float volanteAnguloVelMin = 0, volanteAnguloVelMax = 0, volanteAceleracion = 0, velAngRefVolante = 0;
    float ruedasAvanceLineal = 0, ruedasAvanceAngular = 0;
    float ruedasMaxAnguloVelMin = 0, ruedasMaxAnguloVelMax = 0;
    // Tilt constants: maximum, step, factor; longitudinal then transversal; land then water.
    float tierra[2][3] = {};
    float agua[2][3] = {};
    float anchuraIzq = 0, anchuraDer = 0, larguraDetras = 0, larguraDelante = 0;
    float anguloLongDefecto = 0, anguloTransDefecto = 0;
    int32_t tEtapa[3] = {};
    float maxAngDisparo[2] = {};
    float tantoMax[2] = {};
    float ampIni[2] = {}, ampFin[2] = {};
    float t2Ang = 0;
    float holguraRuedasDisparo = 100.0f;
    float maxDifAlturaRuedas = 100.0f;
    float planoFactor[3] = {1.0f, 1.0f, 1.0f};
    float planoFactorAgua[3] = {1.0f, 1.0f, 1.0f};
    int32_t tRetroceso[2] = {};
    float maxRetroceso = 0, retrocesoTanto = 0;
    int32_t numBrazosExplosion = 0;
    float explVelBala = 0;
    uint8_t hacerExplosion = 0;
    float maxTapa = 0;

    // Attitude.
    float cabeceoSuelo = 0, balanceoSuelo = 0, alturaCuerpo = 0;
    RampaTanque longTierra, transTierra, longAgua, transAgua;
    float alturaRuedasIzq[6] = {}, alturaRuedasDer[6] = {};
    float plano[3] = {};

    // Shot and kick, sharing one counter.
    uint8_t disparando = 0, sacudiendo = 0;
    int32_t contador = 0;
    float dirSacudida[2] = {};
    float k0[2] = {}, k1[2] = {};
    float factorRetroceso = 0, pendienteRetroceso = 0;
    float angSacudida[2] = {};
    float elevacion = 0;
    float retroceso = 0;
    int32_t ticksVuelo = 0;
    uint8_t impactado = 0;
    float puntoImpacto[3] = {};

    // Hatch.
    uint8_t abriendo = 0, cerrando = 0;
    int32_t contadorTapa = 0;
    int32_t marcasTapa[4] = {};
    float tapa = 0;

    float posTorreta[3] = {};
    uint8_t artilleroMontado = 0;

    // Water rocking.
    float longMamboleo[2] = {134.0f, 45.0f};
    float alturaMamboleo[3] = {3.05f, 2.28f, 2.28f};
    float velMamboleo[3] = {11.05f, 8.59f, 11.48f};
    uint8_t subiendo[3] = {1, 1, 1};
    uint8_t primeraMitad[3] = {1, 1, 1};
    uint8_t parada[3] = {};
    uint32_t fase[3] = {};
    float balanceoAgua[3] = {};

    // Explosion.
    uint8_t cambiarAni = 0;
    char aniExplotando[101] = {};
    int32_t secExplotando = -1;
    int32_t frameInicio = 0;
    int32_t contadorExplosion = 0;
    int32_t framesRestantes = 0;

    PoligonoSuelo* poligonoImpacto = nullptr;
    Bicho* artillero = nullptr;
    OcupanteHabitaculo* registroArtillero = nullptr;
    Bicho* tanque = nullptr;
    ControlGiro* torreta = nullptr;
    ControlGiro* canion = nullptr;
};

class GestorAnimTanque : public DatosAnimTanque {
public:
    enum : int32_t { MODO_RAILES = 0, MODO_LIBRE = 1 };
    enum : int32_t { PANZER = 0, T18 = 1, SDK = 2, T97 = 3, ANFIBIO = 4, TIGER = 5 };
    static constexpr int32_t kBloque1 = 836, kBloque2 = 68, kBloque3 = 120;

    GestorAnimTanque() = default;
    GestorAnimTanque(const GestorAnimTanque&) = delete;
    GestorAnimTanque& operator=(const GestorAnimTanque&) = delete;

    // The GESTOR_ANIMACIONES section; 0 (a null section leaves the defaults).
    int Init(const NodoMsb* nodo);
    void Release() { cargado = 0; }
    void Limpia();
    // 0, or 1 when the turret or a wheel node is missing or the type is unknown.
    int BindTorreta(Bicho* b);
    int BuscaRuedas();
    void ClearModelo() { tanque = nullptr; }
    int SetControlAngulo(ControlGiro* c) { return torreta = c, 0; }
    int SetAux(ControlGiro* c) { return canion = c, 0; }
    int32_t NumRuedas() const { return tipo == SDK || tipo == TIGER ? 4 : 6; }

    void Update();
    bool IsQuieto() const;

    void IniciaBalanceo();
    void ParaBalanceo();
    void IniciaDisparo(const float p[3], PoligonoSuelo* pol);
    void IniciaSacudida(const float p[3], PoligonoSuelo* pol);
    void Destruye();
    // The muzzle in the world; false for a type without a cannon.
    bool GetPosBoca(float out[3]) const;

    void AbreTapa(const OcupanteHabitaculo* o, int32_t, bool va);
    void CierraTapa(const OcupanteHabitaculo* o, bool estado1, bool estado2);
    // A passenger's leaving notice: the hatch closes when the exit is placed and animated.
    void CierraTapa(const AvisoBajada* aviso);
    float GetTapa() const;

    void MontaArtillero(OcupanteHabitaculo* o);
    void DesmontaArtillero();
    void RecuperaArtillero();
    // Where the place's occupant stands: outside on the turret or inside on its seat.
    void GetPosArtillero(const PlazaHabitaculo* plaza, Bicho* ocupante, float out[3], uint32_t* ang,
                         PoligonoSuelo** pol) const;

    // The loaded byte, then the tag, the tank, the 836- and 68-byte blocks, the impact polygon, the
    // gunner, the 120-byte block and the tag; 0, or 1 with the manager unloaded.
    int Serializa(int grabar, StreamGrabacion* s);

    // The steering wheel's target in free mode.
    float GetVolanteLibre() const;
    // The ground under a hull point (x along the hull, y across).
    float AlturaSuelo(float x, float y) const;
    // The ground point under each wheel, in the hull's axes placed at the tank.
    void GetPuntosSuelo(float (&izq)[6][3], float (&der)[6][3]) const;
    // The land attitude on those ground points: the fitted plane, its pitch and roll, the
    // acceleration tilts, the wheel heights and the body height.
    void AjustaSuelo(const float (&izq)[6][3], const float (&der)[6][3]);

    // The motor's sample and the tank's place for this tick.
    void LeeMotor();

private:
    void CierraTapaDe(Bicho* tripulante, bool estado1, bool estado2);
    void UpdateVolante();
    void AvanzaOrugas();
    void GiraRuedasSdk();
    void MovimientoLocal();
    void Rampas(const float (&k)[2][3], RampaTanque& l, RampaTanque& t);
    void InclinaTierra();
    void AplicaTierra();
    void InclinaAgua();
    void AplicaAgua();
    void GetBalanceo();
    void AvanzaBalanceo();
    void AcabaBalanceo();
    void Factores();
    void AnguloSacudida();
    void AvanzaDisparo();
    void AvanzaSacudida();
    void ColocaArtillero();
    void ColocaOcupantes();
    void AvanzaTapa();
    void ExplotaEnMarcha();
    void AvanzaExplosion();
    bool CamposBloque1(int grabar, uint8_t* datos);
    bool CamposBloque2(int grabar, uint8_t* datos);
    bool CamposBloque3(int grabar, uint8_t* datos);
};
