// The child: plays in circles around its missionary, its playmate or itself, follows the missionary
// when told, keeps clear of moving obstacles, hides from shots, runs from dead bodies and, seeing
// one of the player's characters, runs to the nearest enemy soldier to tell him where it is.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Objetivo.h"
#include "Juego/Bichos/RefSegura.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"
#include "utils/Aleatorio.h"

#include <cstdint>
#include <list>
#include <memory>

class GestorMovimiento;
class PoligonoSuelo;
class Vigilador;
struct PasadaCampos;

// What the child tells a soldier with message 117: whom it saw and where, then who tells. The
// target comes first, so that a reader that takes the message's record as a target reads it.
struct AvisoNino {
    Objetivo objetivo;
    Bicho* emisor = nullptr;
};

class ComporNino : public Compor {
public:
    enum : int32_t {
        ENI_QUIETO = 0,
        ENI_NUEVO_CIRCULO = 1,
        ENI_CIRCULO = 2,
        ENI_A_MISIONERO = 3,
        ENI_A_CONFINAMIENTO = 4,
        ENI_ESPERA_OBSTACULO = 5,
        ENI_HUYE_OBSTACULO = 6,
        ENI_ESCONDE = 7,
        ENI_AGACHADO = 8,
        ENI_LEVANTA = 9,
        ENI_VUELVE_MISIONERO = 10,
        ENI_JUNTO_MISIONERO = 11,
        ENI_HUYE_CADAVER = 12,
        ENI_A_SOLDADO = 13,
        ENI_AVISA = 14,
        ENI_RETENIDO = 15,
        ENI_RETENIDO_QUIETO = 16,
        ENI_RUTA = 17,
        NUM_ESTADOS_NINO = 18,
    };
    // Centre kinds of a circle.
    enum : int32_t { CENTRO_NINGUNO = -1, CENTRO_PROPIO = 0, CENTRO_MISIONERO = 1, CENTRO_COMPANERO = 2 };
    static constexpr int32_t kTipoBicho = 46;
    static constexpr int32_t kMensajeAviso = 117;
    static constexpr int32_t kMensajeRetener = 113;
    static constexpr int32_t kMensajeRetenerQuieto = 114;
    static constexpr int32_t kMensajeConfinar = 115;
    static constexpr int32_t kMensajeSeguir = 118;
    static constexpr int32_t kMensajeSoltar = 119;
    static constexpr int32_t kMensajeQuedarse = 120;
    static constexpr int32_t kMensajeRuta = 173;
    // The entity's state flag that shows the child busy with the missionary or hiding.
    static constexpr uint32_t kFlagOcupado = 0x200;
    static constexpr int32_t kLargoNombre = 32;
    // The saved state block, from the state word to the running speed.
    static constexpr int32_t kTamanoBloque = 236;
    static constexpr int32_t kMaxRutas = 1024;
    static constexpr int32_t kMaxCandidatos = 50;
    static constexpr int32_t kSoldadosCercanos = 5;

    ComporNino();
    ~ComporNino() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    void EntraEstado(int32_t n);
    // The next state after a game: idle while staying or in the escape zone, else idle, a new
    // circle or circling by the random generator.
    void EligeEstado();

    int32_t GetEstado() const { return estado; }
    bool IsSiguiendo() const { return datos.flag != 0; }
    Bicho* GetMisionero() const;
    Bicho* GetCompanero() const;
    Bicho* GetSoldado() const;
    Bicho* GetCadaver() const;
    size_t GetNumRutas() const { return rutas.size(); }

    std::unique_ptr<Vigilador> vigilador;
    std::unique_ptr<GestorMovimiento> gestor;
    Aleatorio aleatorio;
    float centro[3] = {};
    uint32_t angulo = 0;
    uint32_t pasoAngulo = 0;
    AvisoNino aviso;
    PosMundo posConfinamiento;
    PosMundo posAvisado;
    PosMundo posPeligro;
    PosMundo destino;
    RefSegura misionero;
    RefSegura soldado;
    RefSegura cadaver;
    RefSegura companero;
    std::list<RefSegura> rutas;
    // Its flag byte is the following byte; the entity's kind data points at this record, so that
    // others read through the entity whether the child follows.
    DatosEspecificos datos;

    int32_t estado = ENI_QUIETO;
    int32_t tipoCentro = CENTRO_NINGUNO;
    char tokenMisionero[kLargoNombre] = {};
    char tokenCompanero[kLargoNombre] = {};
    uint8_t reservado[2] = {};
    uint8_t quieto = 0;
    int32_t zonaHuida = -1;
    uint8_t enZonaHuida = 0;
    char nombreZonaHuida[kLargoNombre] = {};
    int32_t zonaConfinamiento = -1;
    uint8_t enZonaConfinamiento = 0;
    char nombreZonaConfinamiento[kLargoNombre] = {};
    uint8_t cadaverVisto = 0;
    uint8_t aliadoVisto = 0;
    uint8_t reservadoB = 0;
    uint8_t corre = 0;
    uint8_t sentidoCirculo = 0;
    uint8_t necesitaDestino = 0;
    int32_t escenarioConfinamiento = -1;
    int32_t cuentaQuieto = 0;
    int32_t cuentaNuevoCirculo = 0;
    int32_t cuentaCirculo = 0;
    int32_t cuentaEsperaObstaculo = 0;
    int32_t cuentaHuyeObstaculo = 0;
    int32_t cuentaRetenido = 0;
    int32_t cuentaAgachado = 0;
    int32_t cuentaJuntoMisionero = 0;
    int32_t cuentaHuyeCadaver = 0;
    int32_t cuentaAviso = 0;
    int32_t cuentaDistancia = 0;
    int32_t cuentaExplora = 0;
    int32_t cuentaCaminoSoldado = 0;
    int32_t cuentaObstaculos = 0;
    float radio = 0;
    float velAndar = 2.0f;
    float velCorrer = 5.5f;

private:
    void Limpia();
    void LiberaPartes();
    // The saved state block, field by field with its padding and reserved bytes zeroed.
    void SerializaBloque(PasadaCampos& c);

    float Velocidad() const { return corre ? velCorrer : velAndar; }
    int GoTo(const PosMundo& p, float vel, int32_t tipo);
    bool Moviendo() const;
    void PonVista(bool activa);
    void PonOcupado(bool ocupado);
    // A fraction in [0, 1).
    float Fraccion();
    // The floor polygon under a point in the child's scenario; null when none.
    PoligonoSuelo* SueloEn(float x, float y, float z) const;
    // The movement test from one point to another, within the confinement zone while the child is
    // inside it; "hasta" receives the last reachable point when it fails and "alcance" is given.
    bool Pasa(const float desde[3], PoligonoSuelo* inicio, const float hasta[3], int32_t tipo,
              float alcance[3] = nullptr) const;
    void PreparaCirculo();
    void RefrescaCentro();
    void AndaCirculo();
    void AndaCercaMisionero(float a, float b);
    void CorreAConfinamiento();
    // Flees from a point; the confinement position when no flee point takes the order.
    void Huye(const float desde[3], float a, float b, bool recuerda);
    bool EligeSoldado();
    void SueltaAviso();
    bool ResuelveNombres();
    // The obstacle, shot, distance and scan checks; true when one ended the tick.
    bool CompruebaObstaculos();
    bool CompruebaDisparo();
    bool CompruebaDistancia();
    bool Explora();
    void TickEstado();
    bool EnZonaConfinamiento() const;

    // The missing missionary is told once.
    uint8_t avisoToken = 0;
};
