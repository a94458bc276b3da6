// A shoal of fish, or of piranhas, under water: one entity stands for the whole shoal and the
// behaviour places its small fish models round the shoal's centre every tick. The shoal swims a
// mission route, scatters away from what its vision perceives, swarms round food it is given
// (message 162) and, as piranhas, attacks the nearest allied or enemy character and bites it every
// ten ticks.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Juego/Comportamientos/Compor.h"
#include "utils/Aleatorio.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ObjetoGrafico;
class PoligonoSuelo;

// One fish of the shoal.
struct MultiPez {
    MultiPez();
    ~MultiPez();
    MultiPez(MultiPez&&) noexcept;
    MultiPez& operator=(MultiPez&&) noexcept;

    std::unique_ptr<ObjetoGrafico> modelo;
    float pos[3] = {};
    float posAnterior[3] = {};
    int32_t rumbo = 0;
    int32_t giro = 0;
    int32_t fase = 0;
    // Offset from the centre in shoal units, each coordinate within -1..1, and its drift per tick.
    float desplazamiento[3] = {};
    float deriva[3] = {};
    int32_t ticksDeriva = 0;
    // Offset on the feeding circle, its radius factor (0.4..1), turn per tick and angle.
    float posCirculo[3] = {};
    float factorRadio = 0;
    int32_t velocidadAngular = 0;
    int32_t anguloCirculo = 0;
    // How far the fish leans toward its circle (0..0.8) and the step of that lean.
    float mezclaCirculo = 0;
    float pasoMezcla = 0;
};

// A segment of the shoal's route: start and end point indices, inverse 3D length, 2D heading.
struct TramoRuta {
    int32_t inicio = 0;
    int32_t fin = 0;
    float inversaLongitud = 0;
    int32_t rumbo = 0;
};

class ComporBancoPeces : public Compor {
public:
    enum : int32_t {
        MBP_RUTA = 0,
        MBP_HUYENDO = 1,
        MBP_COMIENDO = 2,
        MBP_ATACANDO = 3,
        MBP_SIN_RUTA = 4,
    };
    enum : int32_t { MOV_NINGUNO = 0, MOV_RUTA = 1, MOV_RECTO = 2 };
    enum : int32_t { FORMACION_NADANDO = 1, FORMACION_COMIENDO = 2 };
    static constexpr int32_t kMensajeComida = 162;
    static constexpr int32_t kEventoEmpiezaComer = 163;
    static constexpr int32_t kEventoTerminaComer = 164;
    static constexpr int32_t kTipoBicho = 62;
    static constexpr int32_t kPlantillaMordisco = 18;
    static constexpr float kDistanciaPercepcion2 = 40000.0f;
    static constexpr float kDistanciaCerca2 = 10000.0f;
    static constexpr float kDistanciaHuida = 150.0f;
    static constexpr int32_t kEsperaHuida = 100;
    static constexpr float kAlturaDesvio = 20.0f;
    static constexpr int32_t kTicksMordisco = 10;
    static constexpr float kAlcanceMordisco2 = 900.0f;
    // Limits of a description and of a saved block.
    static constexpr int32_t kMaxPeces = 256;
    static constexpr int32_t kMaxPuntos = 4096;

    ComporBancoPeces() = default;
    ~ComporBancoPeces() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // The route's points (point steps only, in order) and a segment from each to the next, the
    // last closing on the first; without such a route one point at the entity and no segments.
    void PreparaRuta();
    void VuelveARuta();
    void SigueRuta();
    // A straight move to p; with test, through the entity's sector, by a leg over what blocks.
    void MueveA(const float p[3], float velocidad, bool test, bool frenaIni, bool frenaFinal);
    void MueveRecto();
    void CompruebaHuida();
    void Huye(const float posAmenaza[3], const float velocidadAmenaza[3], bool cerca);
    void EmpiezaAtaque(Bicho* victima);
    void Come();
    void AtacaPiranyas();
    void ActualizaPeces();
    void Deriva();
    void FormacionComer();
    void SigueCentro();
    void ColocaPeces();

    int32_t GetModo() const { return modo; }
    Bicho* GetComida() const;

    std::vector<MultiPez> peces;
    int32_t numPeces = 0;
    char nombreRuta[32] = {};
    int32_t numPuntos = 0;
    std::vector<std::array<float, 3>> puntos;
    int32_t numTramos = 0;
    std::vector<TramoRuta> tramos;
    int32_t tramoActual = 0;
    float progresoRuta = 0;
    float centro[3] = {};
    float velocidadBanco = 1.0f;
    float velocidadHuyendo = 5.0f;
    float velocidadComiendo = 4.0f;
    float movimiento[3] = {};
    int32_t rumboBanco = 0;
    Aleatorio aleatorio;
    uint8_t preparado = 0;
    RefSegura objetivoComida;
    int32_t intentosHuida = 0;
    int32_t modo = MBP_SIN_RUTA;
    int32_t cuentaComer = 0;
    uint8_t acercandose = 0;
    uint8_t comiendo = 0;
    int32_t cuentaMordisco = 0;
    int32_t esperaHuida = 0;
    int32_t tiempoComiendo = 0;
    int32_t tipoMovimiento = MOV_NINGUNO;
    float inicioRecta[3] = {};
    float finRecta[3] = {};
    float progresoRecta = 0;
    float inversaRecta = 0;
    float velocidadRecta = 0;
    uint8_t frenaInicio = 0, frenaFin = 0;
    uint8_t llegado = 0, terminado = 0;
    uint8_t desvioPendiente = 0;
    float destinoFinal[3] = {};
    uint8_t frenaFinGuardado = 0;
    int32_t formacion = 0;
    float mezclaEntrada = 1.0f, mezclaSalida = 1.0f;
    int32_t piranyas = 0;
    int32_t huyendo = 0;
    float volumenOcupado = 100.0f;
    float radioFormacion = 100.0f;

    // What the movement test of the shoal found: clear, or where it stopped and whether it
    // stopped going under a floor rather than against a raised edge.
    struct PasoBanco {
        bool libre = true;
        bool bajoSuelo = false;
        float punto[3] = {};
        PoligonoSuelo* poligono = nullptr;
    };
    PasoBanco TestPaso(const float desde[3], const float hasta[3]) const;

private:
    void Limpia();
    void LiberaPeces();
    // Every loaded number the shoal computes with is finite and within reach.
    bool ValoresSanos() const;
    void PonModo(int32_t m);
    float Azar();
    // The segment whose start point is nearest the centre (0 without segments).
    int32_t TramoCercano() const;
};
