// Ladders between floor levels and the small access entities at their destinations: the ladder
// keeps where climbers get on and off, counts who is on it and closes its edge pair in the world's
// door manager while it can be climbed.
#pragma once

#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Comportamientos/ComporMarco.h"
#include "Juego/Comportamientos/DatosAcceso.h"

#include <cstdint>

class Esfera;

// One destination of a ladder: the polygon, the point and the heading a climber arrives with.
struct DestinoEscala {
    PoligonoSuelo* poligono = nullptr;
    float pos[3] = {};
    uint32_t angulo = 0;
};

// The ladder record, the entity's type data. The approach queries read it as DatosAcceso and the
// path search as DatosEscala; Publica copies the record into both views.
class RegistroEscala : public DatosAcceso, public DatosEscala {
public:
    float altura = 0;
    float cotaInferiorSabana = 0;
    float puntoArriba[3] = {};
    float puntoAbajo[3] = {};
    float puntoDibujo[3] = {};
    float puntoMirada[3] = {};
    float puntoSalidaArriba[3] = {};
    PoligonoSuelo* poligonoArriba = nullptr;
    PoligonoSuelo* poligonoAbajo = nullptr;
    // The lower polygon's edge towards the upper one, and the upper's towards the lower.
    AristaPoligono* aristaAbajo = nullptr;
    AristaPoligono* aristaArriba = nullptr;
    DestinoEscala destinoSubida;
    DestinoEscala destinoBajada;
    // Left cleared; kept for the saved form.
    DestinoEscala reservado;
    PosMundo posicionGuardada;
    uint32_t anguloGuardado = 0;
    uint8_t portatil = 0;
    uint8_t desenrollada = 0;
    uint8_t contraMuroAlto = 0;
    uint8_t colgadaDeVentana = 0;
    uint8_t usable = 0;
    uint8_t automatica = 0;
    uint8_t accesoEscotilla = 0;
    uint8_t sabana = 0;
    uint8_t enCama = 0;
    uint8_t llegaAlSuelo = 0;
    float longitudSabana = 0;
    int32_t numUnidades = 0;
    uint8_t dibujarNoPreferente = 0;
    Bicho* bichoVentana = nullptr;
    Bicho* bichoEscala = nullptr;
    // The occupancy counters A, B and C are DatosAcceso::ocupado.

    // The base the entity's datosTipo points at.
    DatosEspecificos* GetDatos() { return static_cast<DatosAcceso*>(this); }
    // Copies the record into the approach and path views.
    void Publica();
};

// The ladder's own messages; the character served hears the end of a swing as MSG_ESCALA_FIN.
enum MensajeEscala : int32_t {
    MSG_ESCALA_CONTRA_PARED = 62,
    MSG_ESCALA_EN_VENTANA = 63,
    MSG_ESCALA_RECOGE = 64,
    MSG_ESCALA_DESPLIEGA = 65,
    MSG_ESCALA_CANCELA = 66,
    MSG_ESCALA_FIN = 67,
};

// The argument of MSG_ESCALA_CONTRA_PARED: the wall edge (its polygon is the top) and the point on
// it; with compruebaAcceso the twin edge's access test must accept the point.
struct ArgsEscalaPared {
    AristaPoligono* arista = nullptr;
    float punto[3] = {};
    uint8_t compruebaAcceso = 0;
};

class ComporEscala : public ComporMarco {
public:
    enum Desenrollado : int32_t {
        QUIETA = 0,
        RECOGE_PARA_BICHO = 1,
        DESPLIEGA_PARA_BICHO = 2,
        RECOGE_SOLA = 3,
        DESPLIEGA_SOLA = 4,
    };
    static constexpr uint32_t kEscalaEnUso = 0x40;            // owner's flagsB
    static constexpr uint32_t kEscalaTransportable = 0x40000; // owner's flagsC
    static constexpr uint32_t kPosicionFija = 0x4000;         // flagsD of an entity placed by the ladder
    // A saved sheet count above this is a damaged save.
    static constexpr int32_t kMaxUnidades = 100000;

    ~ComporEscala() override;
    void Libera() override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostInit() override;
    void PostCargaPartida() override;
    bool GetTextoInfo(char* texto, int32_t tamano) override;
    // 42 refresh, 43 take the sheets off the bed, 46 automatic switch, 62-66 (MensajeEscala).
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // Counts a swing down and ends it.
    void Update() override;

    // Message 62: the ladder stands against the wall edge at the point; false when refused.
    bool ColocaContraPared(AristaPoligono* arista, const float punto[3], bool compruebaAcceso);
    // Message 63: a sheet rope hangs from the window entity; false when it is no window.
    bool CuelgaDeVentana(Bicho* ventana);
    // Swings: unroll (2) or roll up (1) for a character, unroll (4) or roll up (3) by itself;
    // false when refused.
    bool Despliega(Bicho* quien);
    bool Recoge(Bicho* quien);
    bool DespliegaSola();
    bool RecogeSola();
    // Message 66: the character served is told, the swing stops.
    void Cancela();

    // Occupancy kept by the pedestrian motor; a removal never takes a counter below 0.
    void AddOcupanteA() { AddOcupante(0); }
    void RemoveOcupanteA() { RemoveOcupante(0); }
    void AddOcupanteB() { AddOcupante(1); }
    void RemoveOcupanteB() { RemoveOcupante(1); }
    void AddOcupanteC() { AddOcupante(2); }
    void RemoveOcupanteC() { RemoveOcupante(2); }

    // A fixed, hatch or automatic ladder (not portable, not a sheet rope).
    bool IsFija() const { return !registro.portatil; }

    uint8_t activada = 1;
    float puntoBajo[3] = {};
    float puntoAlto[3] = {};
    RegistroEscala registro;
    int32_t estadoDesenrollado = QUIETA;
    Bicho* usuario = nullptr;
    int32_t temporizador = 0;
    int32_t contadorBalanceo = 0;
    int32_t pasosAnimacion = 0;
    // The selection volumes of the upper and lower destinations, until their accesses take them.
    Esfera* zonasDestino[2] = {};

protected:
    void LiberaPropia() override;
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    DatosEspecificos* GetDatosTipo() override { return registro.GetDatos(); }

private:
    void AddOcupante(int i);
    void RemoveOcupante(int i);
    uint32_t TipoPropio() const;
    // The edge pair found from the two floor polygons; false when there is none.
    bool BuscaAristas();
    // The fixed ladder's points from where the line between its two points crosses the lower edge.
    void ColocaEnArista();
    // Registers the pair closed in the door manager and marks the edges as the ladder's.
    void CierraAristas();
    void AbreAristas();
    // The access entity "EU_" (upper) or "ED_" (lower) at a destination, registered in the world;
    // none without the destination's polygon or when its name is taken.
    Bicho* CreaAcceso(bool subida);
    // A sheet rope that hangs above the floor keeps its edge pair open.
    bool SabanaAlAire() const { return registro.sabana && !registro.llegaAlSuelo; }
    // The raised-wall placement: the top point beyond the wall's top and where a rolled ladder returns.
    void ColocaSobreMuro(const AristaPoligono* arista, const float punto[3]);
    void PostInitEscotilla();
    void PostInitAutomatica();
    void TerminaBalanceo();
    void PlayDesenrollar(float inicio, float velocidad);
    void AplicaOrden();
    // The selection zone at the entity with the volume's height, or along a hung sheet rope.
    void ColocaZona();
    void ColocaZonaSabana();
    void AvisaUsuario();
    void EnlazaVentana(Bicho* escala);
};

// The record of a ladder access entity: which side it stands on and where a climber starts.
class RegistroAccesoEscala : public DatosAccesoEscala {
public:
    // 1: the access at the upper destination; 0: at the lower one.
    uint8_t subida = 0;
    float pos[3] = {};
    uint32_t angulo = 0;
    PoligonoSuelo* poligono = nullptr;

    // The access leads to the ladder's other side: lado follows subida.
    void Publica();
};

class ComporAccesoEscala : public ComporMarco {
public:
    static constexpr uint32_t kAccesoEscala = 0x200000; // owner's flagsB

    // Attaches the ladder's side before the owner is set.
    void SetAcceso(uint8_t subida, const float pos[3], uint32_t angulo, PoligonoSuelo* poligono, Bicho* escala);
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;

    RegistroAccesoEscala datosAcceso;

protected:
    void LiberaPropia() override { datosAcceso = RegistroAccesoEscala{}; }
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return 54; }
    DatosEspecificos* GetDatosTipo() override { return &datosAcceso; }
};
