// What a driven jeep, lorry or boat shows: the driver's hands on the steering wheel, the wheels'
// steering and spin, the body following the ground and tilting with acceleration, the occupants on
// their seats and the explosion. Results go to the vehicle's model binder as joint values.
#pragma once

#include <cstdint>

class Bicho;
class CamposBloque;
class GestorEstadosVehiculo;
class NodoMsb;
class StreamGrabacion;

// The manager's values; Reset puts them back to these.
struct DatosAnimVehiculo {
    uint8_t cargado = 0;
    int32_t modo = -1;
    int32_t tipo = -1;
    int32_t modoMamboleo = 0;
    // 0 normal, 1 fast, 2 very fast; written by the behaviour every tick.
    int32_t velocidadModo = 0;
    uint8_t reservado = 0;
    uint8_t explotando = 0;

    float ruedasRadio = 0;
    float ruedasMaxAnguloVelMin = 0, ruedasMaxAnguloVelMax = 0;
    float ruedasAvanceLineal = 0, ruedasAvanceAngular = 0;
    float posRuedas[4][3] = {};
    float alturaRuedas[4] = {};
    float posRuedasJapo[6][3] = {};
    float alturaRuedasJapo[6] = {};
    float anguloRuedas = 0;
    float velAngRefVolante = 0, volanteAnguloVelMin = 0, volanteAnguloVelMax = 0, volanteAceleracion = 0;
    uint8_t volanteDeslizando = 0;
    float volantePaso = 0, volanteObjetivo = 0;
    float anguloLongDefecto = 0, anguloTransDefecto = 0;
    int32_t numBrazosExplosion = 0;
    float maxAnguloLong = 0, maxAnguloTrans = 0, aceleracionLong = 0, aceleracionTrans = 0;
    float factorLong = 0, factorTrans = 0;
    uint8_t rampaCabeceo = 0, rampaBalanceo = 0;
    float pasoCabeceo = 0, pasoBalanceo = 0, objetivoCabeceo = 0, objetivoBalanceo = 0;
    float cabeceoAcel = 0, balanceoAcel = 0;
    float cabeceoSuelo = 0, balanceoSuelo = 0;
    float alturaCuerpo = 0;
    float plano[3] = {};
    float volante = 0.5f;
    uint32_t giroRuedas[4] = {};
    uint32_t giroComun = 0;
    float ultimaPos[3] = {};
    uint32_t ultimoAngulo = 0;
    float vel[2] = {};
    float rapidez = 0;
    float rapidezRumbo = 0;
    uint32_t velGiro = 0;
    float velAnterior[2] = {};
    float velLateral = 0, velLongitudinal = 0;
    float cambioLateral = 0, cambioLongitudinal = 0;

    char aniExplotando[100] = {};
    uint8_t cambiarAni = 0;
    int32_t secExplotando = -1;
    int32_t framesExplosion = 0;
    int32_t retardoCambioAni = 0;
    int32_t retardoExplosion = 0;

    // Rowing, per driving animation (0 forward, 1 reverse): the frames of the paddle's sound and
    // splash marks (-1 without one), the paddle's place relative to the driver, and the stroke latch
    // with the frame it latched.
    int32_t frameSonidoRemo[2] = {-1, -1};
    int32_t frameChapuzonRemo[2] = {-1, -1};
    uint32_t anguloRemo[2] = {};
    float distanciaRemo[2] = {}, alturaRemo[2] = {};
    uint8_t remoEnganchado[2] = {};
    int32_t frameEnganchado[2] = {};

    // Skids (DERRAPE): the pivots for a negative and a positive turn, the ticks of fast hard turning
    // before a skid, the largest angle (degrees), the growth per unit of 0.15 x speed, the ticks a
    // skid outlasts its conditions and the return factors.
    uint8_t derrape = 0;
    float ejeGiroIzquierda[3] = {}, ejeGiroDerecha[3] = {};
    int32_t umbralPrederrape = 0;
    float maxAnguloDerrape = 0, velDerrape = 0;
    int32_t ticksEsperaParoDerrape = 0;
    float factorCorreccionNormal = 0, factorCorreccionRapida = 0;
    // The skid state with the last ten states (write position, count up to ten, total), the side
    // (1: begun with a negative turn), the tick counter and its limit and the angle (degrees,
    // negative on side 1).
    int32_t estadoDerrape = 0;
    int32_t historialDerrape[10] = {};
    int32_t posHistorialDerrape = 0, numHistorialDerrape = 0;
    uint32_t totalHistorialDerrape = 0;
    uint8_t ladoDerrape = 0;
    int32_t contadorDerrape = 0, limiteDerrape = 0;
    float anguloDerrape = 0;

    // Water bobbing (boats): three waves, pitch, roll and height, each a phase (binary angle) that
    // grows by its speed a tick. Settling lets each phase run on to its next level crossing: the
    // stop side is set when the phase lay in the rising half as settling began.
    float longMamboleoAlfa = 0, longMamboleoBeta = 0;
    float alturaMamboleoAlfa = 0, alturaMamboleoBeta = 0, alturaPlataformaMamboleo = 0;
    uint32_t velMamboleo[3] = {};
    uint8_t ladoParadaMamboleo[3] = {};
    uint8_t paradoMamboleo[3] = {};
    uint32_t faseMamboleo[3] = {};
    // The waves' tilt (radians) and height, added to the body's.
    float cabeceoMamboleo = 0, balanceoMamboleo = 0, alturaMamboleo = 0;

    // Controllers an owner may watch; the manager is not at rest while one runs.
    const uint8_t* vigilado1 = nullptr;
    const uint8_t* vigilado2 = nullptr;

    GestorEstadosVehiculo* gestorEstados = nullptr;
    Bicho* vehiculo = nullptr;
};

class GestorAnimVehiculo : public DatosAnimVehiculo {
public:
    enum : int32_t { MODO_RAILES = 0, MODO_LIBRE = 1 };
    // Bobbing modes.
    enum : int32_t { MAMBOLEO_NO = 0, MAMBOLEO_SI = 1, MAMBOLEO_PARANDO = 2 };
    // The waves' order in the bobbing arrays.
    enum : int32_t { ONDA_CABECEO = 0, ONDA_BALANCEO = 1, ONDA_ALTURA = 2 };
    // Skid states.
    enum : int32_t {
        STD_SIN_DERRAPAR = 0,
        STD_DERRAPANDO = 1,
        STD_ESPERANDO_CORREGIR_ANGULO = 2,
        STD_INESTABILIDAD = 3
    };
    // Wheel order of the four-wheel records.
    enum : int32_t { RUEDA_TI = 0, RUEDA_DI = 1, RUEDA_DD = 2, RUEDA_TD = 3 };

    GestorAnimVehiculo() { Reset(); }
    GestorAnimVehiculo(const GestorAnimVehiculo&) = delete;
    GestorAnimVehiculo& operator=(const GestorAnimVehiculo&) = delete;

    // From the behaviour's GESTOR_ANIMACIONES node; 0, or 1 for a type this manager does not run.
    int Init(const NodoMsb* nodo);
    void Release() { Reset(), ClearBicho(); }
    void Reset();
    // 0 when nothing was attached (no vehicle, one already attached, no animator or no engine
    // manager) or all went well; 1 when a wheel node is missing or the type is none of ours.
    int SetBicho(Bicho* b, GestorEstadosVehiculo* estados);
    void ClearBicho() { vehiculo = nullptr, gestorEstados = nullptr; }
    void SetGestorEstados(GestorEstadosVehiculo* e) { gestorEstados = e; }
    void GuardaPosicion();
    // Once a tick, after the behaviour gave the motor its orders and wrote velocidadModo.
    void Update();
    void Destruye();
    bool IsQuieto() const;
    // The loaded byte, then the tag, the vehicle and the four blocks as they lie; 0, or 1 with the
    // manager unloaded.
    int Serializa(int grabar, StreamGrabacion* s);
    static constexpr int32_t kBloque1 = 424, kBloque2 = 172, kBloque3 = 124, kBloque4 = 68;

    // The body's pitch and roll handed on (degrees).
    float GetCabeceo() const;
    float GetBalanceo() const;
    // A driver taking the wheel finds it centred. The passengers' tilt (radians): the ground's,
    // the acceleration's and the resting one, the roll not turned for boats; untouched unloaded.
    void PasajeroSube(bool conduciendo, bool animado);
    void GetInclinacionPasajeros(float* longitudinal, float* transversal) const;
    // On the inflatable boat with a driver: where in its two driving animations the paddle sounds
    // and where the paddle is.
    void PreparaRemo(bool conduciendo);
    // Bobbing starts from level; settling lets each wave run to its next level crossing, then
    // the mode is back to none.
    void EmpiezaMamboleo();
    void ParaMamboleo();

private:
    bool ConRuedas4() const;
    void LeeMotor();
    void UpdateVolante();
    void UpdateRemo();
    void CamposRemo(CamposBloque& c);
    void CamposMamboleo(CamposBloque& c);
    void ValoresMamboleo();
    void AvanzaMamboleo();
    void LeeDerrape(const NodoMsb* nodo);
    void UpdateDerrape();
    void SetEstadoDerrape(int32_t estado);
    void PivoteDerrape(bool activo);
    void GiraOcupantesDerrape(const float* punto, float angulo);
    void AcabaDerrape();
    bool CamposDerrape(CamposBloque& c);
    float GetFraccionVolanteLibre() const;
    void DeslizaVolante(float objetivo);
    void UpdateRuedas(bool japo);
    float AlturaSuelo(float x, float y) const;
    void VelocidadEnVehiculo();
    void PlanoCuatro(const float (*p)[3], const int* indices, float* abc) const;
    void UpdateCarroceria();
    void UpdateCarroceriaJapo();
    void UpdateCarroceriaLancha();
    void Inclinacion();
    void UpdateExplosion();
    void CambiaAnimacionExplosion();
    void UpdateOcupantes();
    void AplicaModelo();
};
