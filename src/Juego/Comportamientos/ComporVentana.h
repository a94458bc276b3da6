// The window behaviour: a passage between where the window stands and a reference point, usually
// in another scenario, which characters look, squeeze or jump through; it can clone itself at the
// reference point so that it is usable from the other side.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Aproximaciones.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>
#include <vector>

class Cable;
class Escenario;
class PoligonoSuelo;

// The passage record of a window, reached through its entity's type data.
class DatosVentana : public DatosEspecificos {
public:
    enum Flag : uint16_t {
        MIRA = 0x1,
        SALTA = 0x2,
        PASA = 0x4,
        ATERRIZAJE = 0x8,
        TIENE_SUELO = 0x20,
        NO_DIBUJA_DUMMYS = 0x40
    };

    uint8_t tienePos = 0;
    uint16_t flags = 0;
    uint8_t descrita = 1;
    uint8_t tieneMarco = 0;
    float alturaMarco = 1.0f;
    float marco[2][3] = {};
    uint8_t tieneAsomado = 0;
    float asomado[3] = {};
    PosMundo canalon;
    uint8_t tieneInicioSalto = 0;
    float inicioSalto[3] = {};
    PosMundo salto;
    PosMundo aterrizaje;
    Cable* cable = nullptr;
    Cable* cableCanalon = nullptr;
    uint8_t escalaPosible = 0;
    PosMundo escala;
    Bicho* bicho1 = nullptr;
    PosMundo colgado;
    uint32_t anguloColgado = 0;
    PosMundo pasoColgado;
    uint32_t anguloPasoColgado = 0;
    uint8_t ganchoPosible = 0;
    PosMundo gancho;
    Bicho* bicho2 = nullptr;
    PosMundo pieCuerda;
    uint32_t anguloPieCuerda = 0;
    PosMundo pasoCuerda;
    uint32_t anguloPasoCuerda = 0;
    PoligonoSuelo* poligono = nullptr;
    float pos[3] = {};
    int32_t escenario = 0;
    uint32_t angulo = 0;
    uint8_t abierta = 0;
    uint8_t colarse = 0;
    uint8_t tieneDummy = 0;
    uint8_t soloCanijos = 0;
    // The welded (blocked) byte: it counts as open, so nobody passes, looks or aims through the
    // window; the blowtorch's event 78 clears it on both twins.
    uint8_t abierta2 = 0;
    uint8_t tieneMejorAngulo = 0;
    uint8_t mejorAnguloForzado = 0;
    uint32_t mejorAngulo = 0;
    float puntoCable[3] = {};
    float pieCable[3] = {};
    int32_t piso = 0;
    int32_t idCable = -1;
    Bicho* gemela = nullptr;
    Bicho* yo = nullptr;
    std::vector<Bicho*> aproximandose;

    bool AlgunaMarca() const { return abierta || abierta2; }
    // The fixed-layout runs of the saved record; false on a stream error.
    bool SerializaCabeza(int grabar, StreamGrabacion* s);
    bool SerializaSalto(int grabar, StreamGrabacion* s);
    bool SerializaReferencia(int grabar, StreamGrabacion* s);
};

class ComporVentana : public Compor {
public:
    enum Evento : int32_t {
        EV_IMPACTO = 5,
        EV_APROXIMA = 76,
        EV_GEMELA = 77,
        EV_CIERRA_SEGUNDA = 78,
        EV_INTERESANTE = 231,
        EV_NO_INTERESANTE = 232
    };
    // The own saved block: its size and the text fields' length.
    static constexpr int32_t kBytesBloque = 164;
    static constexpr int32_t kLargoCable = 70;
    static constexpr int32_t kTicksAproximacion = 50;
    static constexpr int32_t kTicksInteresantePorDefecto = 20;
    // Farther than this from its start the landing search gives up.
    static constexpr float kMaxBusquedaAterrizaje = 40.0f;
    // A saved list longer than this is a damaged save.
    static constexpr int32_t kMaxLista = 4096;
    // The impact kind of an explosion, and how far above the twin its effects start (a clone twin
    // stands on the ground below the frame).
    static constexpr int32_t kImpactoExplosion = 8;
    static constexpr float kAlturaExplosion = 55.0f;
    static constexpr float kAlturaExplosionClon = 10.0f;
    // How far below the frame centre the cable is taken and where its foot lies.
    static constexpr float kBajadaCable = 29.9f;
    static constexpr float kBajadaPieCable = 44.29f;

    ~ComporVentana() override;

    void Libera() override {}
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;
    Bicho* GetBichoPareja() const override { return datos.gemela; }
    // The facade holding the window: its identifier, the window's point on the wall and the point
    // 12 in front of it.
    void SetFachada(DescFachada* d) override;
    // The facade of the stored identifier; null without one.
    DescFachada* GetFachada() const;
    int32_t GetIdFachada() const { return idFachada; }
    const float* GetPuntoPared() const { return puntoPared; }
    const float* GetPuntoFachada() const { return puntoFachada; }

    void Abre();
    void Cierra();
    bool IsAbierta() const;
    // The entity's place, its polygon and its angle turned half round; outputs may be null.
    void GetPosicion(float* pos, PoligonoSuelo** pol, uint32_t* angulo) const;
    void GetPosicionB(float* pos, PoligonoSuelo** pol, uint32_t* angulo) const { GetPosicion(pos, pol, angulo); }
    void GetPosicionC(float* pos, PoligonoSuelo** pol, uint32_t* angulo) const { GetPosicion(pos, pol, angulo); }
    // Towards the jump start, as far as the floor lets; false without an entity or polygon.
    bool GetPuntoSalto(PosMundo& p, uint32_t& angulo) const;
    // The jump start moved back along the window by the reach of the jumper's jump, as far as the
    // floor lets; false without an entity, polygon or jumper.
    bool GetPuntoDelante(const Bicho* quien, PosMundo& p, uint32_t& angulo) const;
    // Hangs the window on a cable: the frame centre, lowered, projected onto it as the point the
    // rope is taken at and the point a character lands on.
    void AsignaCable(const Cable* cable);
    Escenario* GetEscenarioDestino() const;
    // 3 with a cable, 2 with a gutter cable, else 1.
    int32_t GetTipoSalida() const;
    bool HasClon() const;
    bool IsClonCercano() const;
    bool PuedeDesenrollarEscala() const;

    DatosVentana& GetDatos() { return datos; }
    const DatosVentana& GetDatos() const { return datos; }
    int32_t GetNumAproximaciones() const { return int32_t(aproximaciones.size()); }
    int32_t GetTicksInteresante() const { return ticksInteresante; }
    bool EnListas() const { return enListas != 0; }
    bool IsClonar() const { return clonar != 0; }

private:
    void ResetCampos();
    bool SerializaBloque(int grabar, StreamGrabacion* s);
    ComporVentana* Gemela() const;
    // Windows whose token needs a fixed correction; once at set-up and again after a load.
    void CasosEspeciales(bool trasCarga);
    void EntraEnListas();
    void CreaClon();
    void BuscaAterrizaje();
    // The floor point towards the frame centre from the reference point, and the step 12 units on.
    void PuntosColgado(const float desde[3], PoligonoSuelo* pol, uint32_t angulo, PosMundo& pie, uint32_t& anguloPie,
                       PosMundo& paso, uint32_t& anguloPaso) const;

    // Own block, in saved order.
    char nombreCable[kLargoCable] = {};
    char nombreCanalon[kLargoCable] = {};
    uint8_t clonar = 0;
    uint8_t clonMira = 0;
    uint8_t clonMejorAnguloForzado = 0;
    uint8_t clonColarse = 0;
    uint8_t clonGancho = 0;
    uint8_t clonSuelo = 0;
    uint8_t clonNoDummys = 0;
    uint8_t enListas = 0;
    uint8_t saleDeListas = 0;
    int32_t ticksInteresante = 0;
    int32_t ticksInteresanteAjuste = kTicksInteresantePorDefecto;
    uint32_t clonMejorAngulo = 0;

    DatosVentana datos;
    Aproximaciones aproximaciones;
    int32_t idFachada = -1;
    float puntoPared[3] = {};
    float puntoFachada[3] = {};
};
