// The door behaviour: one or two swinging leaves that open by themselves for the characters that
// use the door, can be locked by the map, cut open, forced and knocked down, and the passage
// record the path finder and the user actions read through the door's entity.
#pragma once

#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Aproximaciones.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Volumenes/VolumenEspecial.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZonaPuerta;
class AristaPoligono;
class PoligonoSuelo;
struct Ruido;

// The passage record of a door, reached through its entity's type data.
class DatosPuerta : public DatosEspecificos {
public:
    // Saved in a fixed layout: the head and the block from the reference point to the best angle.
    static constexpr int32_t kBytesCabeza = 4;
    static constexpr int32_t kBytesBloque = 60;

    uint8_t tienePos = 0;
    uint16_t flags = 0; // bit 0: the door opens the other way
    PoligonoSuelo* poligono = nullptr;
    float pos[3] = {};
    int32_t escenario = 0;
    uint32_t angulo = 0;
    uint8_t abierta = 0;
    uint8_t cerradaSoplete = 0;
    uint8_t cerradaMapa = 0;
    uint8_t cerradaEntera = 1;
    uint8_t forzableAhora = 0;
    uint8_t forzable = 0;
    uint8_t soloAgachado = 0;
    uint8_t soloCanijos = 0;
    uint8_t abiertaFija = 1;
    int32_t modoEntrar = 0;
    int32_t tipoPuerta = 0;
    int32_t animAntes = 2;
    int32_t animDespues = 1;
    uint8_t tieneMejorAngulo = 0;
    uint8_t mirarATraves = 0;
    uint8_t derribada = 0;
    uint8_t derribable = 1;
    uint8_t buscadorNoEncuentra = 0;
    uint8_t alarmarAlForzar = 0;
    uint8_t mejorAnguloForzado = 0;
    uint32_t mejorAngulo = 0;
    Bicho* gemela = nullptr;
    Bicho* yo = nullptr;
    std::vector<Bicho*> aproximandose;
    PosMundo frente;
    PosMundo delante;

    // Any of the four flags that keep the passage from being a shut door.
    bool AlgunaMarca() const { return abierta || cerradaSoplete || cerradaMapa || abiertaFija; }
    // The fixed-layout fields: head, then the block; false on a stream error.
    bool SerializaCabeza(int grabar, StreamGrabacion* s);
    bool SerializaBloque(int grabar, StreamGrabacion* s);
};

class ComporPuerta : public Compor {
public:
    enum Estado : int32_t { REPOSO = 0, ABIERTA = 1, GIRANDO = 2, FORZADA = 3, DERRIBADA = 4 };
    enum Evento : int32_t {
        EV_IMPACTO = 5,
        EV_APROXIMA = 75,
        EV_GEMELA = 77,
        EV_SOPLETE = 78,
        EV_DERRIBAR = 79,
        EV_FORZAR = 131,
        EV_EMPIEZA_USO = 133,
        EV_TERMINA_USO = 134,
        EV_DESBLOQUEAR = 220
    };
    // The saved state block's size; the layout is that of SerializaEstado.
    static constexpr int32_t kBytesEstado = 364;
    static constexpr int32_t kLargoAnimacion = 70;
    static constexpr int32_t kLargoCambioMapa = 60;
    static constexpr int32_t kTicksGiro = 12;
    static constexpr int32_t kTicksGiroForzada = 10;
    static constexpr int32_t kTicksForzar = 2;
    static constexpr int32_t kTicksSostenida = 30;
    static constexpr int32_t kTicksAproximacion = 50;
    static constexpr float kRadioZona = 30.0f;
    // The impact kind of an explosion: it knocks the door down.
    static constexpr int32_t kImpactoExplosion = 8;
    // 7.5 degrees, binary.
    static constexpr uint32_t kPasoGiro = 0x05555555u;
    static constexpr uint32_t kCuartoVuelta = 0x40000000u;
    // A saved list longer than this is a damaged save.
    static constexpr int32_t kMaxLista = 4096;

    ~ComporPuerta() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    void Abre();
    void Cierra();
    bool IsAbierta() const;
    void AbreSimple();
    void CierraSimple();
    bool IsAbiertaSimple() const;
    void NotificaCaminos();
    // Starts a swing: opening (1) or closing (0).
    void Acciona(uint8_t abriendo);
    void Fuerza();
    void Derriba();

    DatosPuerta& GetDatos() { return datos; }
    const DatosPuerta& GetDatos() const { return datos; }
    int32_t GetEstado() const { return estado; }
    int32_t GetTicksGiro() const { return ticksGiro; }
    int32_t GetTicksSostenida() const { return ticksSostenida; }
    uint32_t GetAnguloHoja(int i) const { return angulosHoja[i]; }
    uint32_t GetAnguloAbierta() const { return anguloAbierta; }
    int32_t GetNumUsuarios() const { return numUsuarios; }
    bool IsForzada() const { return forzada != 0; }
    bool HojasCargadas() const { return hojasCargadas; }
    // The world's door zone the door reads; null when it has none.
    const ZonaPuerta* GetZona() const { return zona; }
    // A leaf's graphic object; not created for a leaf the door does not have.
    const ObjetoGrafico& GetHoja(int i) const { return hojas[i]; }
    ObjetoGrafico& GetHoja(int i) { return hojas[i]; }
    // The special volume of an interior door's leaf; null when it has none.
    VolumenEspecial* GetVolumenHoja(int i) const { return volumenes[i].get(); }
    bool IsAlarmaSonando() const { return alarmaSonando != 0; }
    int32_t GetTicksAlarma() const { return ticksAlarma; }
    int32_t GetNumAproximaciones() const { return int32_t(aproximaciones.size()); }
    int32_t GetCodigoAlarma() const { return codigoAlarma; }
    uint8_t IsDoble() const { return doble; }

    // The edges and floor polygons on the door's two sides, set by the map geometry.
    AristaPoligono* aristas[2] = {};
    PoligonoSuelo* poligonos[2] = {};

private:
    // Everything to its reset value (0 or empty, but for the few that start set).
    void ResetCampos();
    bool SerializaEstado(int grabar, StreamGrabacion* s);
    // Each leaf's fixed fields and its own block.
    bool SerializaHojas(int grabar, StreamGrabacion* s);
    // The twin's behaviour when it is a door.
    ComporPuerta* Gemela() const;
    // The characters the door's zone collected this tick, but the door and its twin.
    void BichosEnZona(std::vector<Bicho*>& lista) const;
    bool HayAlguienEnZona() const;
    bool UsadaEnZona(uint32_t modo, Bicho** quien) const;
    void Sonido(const char (&codigo)[5], float volumen3d, float volumen2d);
    void GiraHojas(uint32_t paso1, uint32_t paso2);
    void SaleDeEjecucion();
    void ResetCaminos();
    void CalculaPuntos();
    void CreaVolumenes();
    // Creates the leaves' graphic objects; false when the first cannot be loaded.
    bool CreaHojas();
    // The selection zone: the circle when it has a radius, else the extruded line of the box or leaf.
    void CreaZonaSeleccion();
    void ColocaHojas();
    void LucesHojas(uint8_t luces);
    void QuitaVolumenes();

    // State block, in saved order.
    uint8_t tieneMarco = 0;
    uint8_t animar = 1;
    int32_t radioCharco = 0;
    float posCharco[3] = {};
    int32_t estado = REPOSO;
    int32_t idZona = -1;
    // The world's door zone that idZona names; not saved.
    ZonaPuerta* zona = nullptr;
    int32_t ticksGiro = 0;
    uint8_t interior = 0;
    char animacion[2][kLargoAnimacion] = {};
    char cambioMapa[kLargoCambioMapa] = {};
    int32_t objetoCambioMapa = -1;
    uint32_t angulosHoja[2] = {};
    uint32_t anguloAbierta = 0;
    int32_t ancho = 0, alto = 0, grosor = 0;
    float posGrafico[2][3] = {};
    float marco[4][3] = {};
    uint8_t doble = 0;
    uint8_t forzada = 0;
    uint8_t abriendo = 1;
    uint8_t alarmaSonando = 0;
    int32_t codigoAlarma = 0;
    int32_t ticksAlarma = 0;
    int32_t loopAlarma = 0;
    float alturaZonaSel = 0;
    int32_t ticksSostenida = 0;
    int32_t numHojas = 1;

    DatosPuerta datos;
    Aproximaciones aproximaciones;
    std::vector<Bicho*> otrosBichos;
    Bicho* bichoRetenido = nullptr;
    Ruido* ruidoAlarma = nullptr;
    int32_t numUsuarios = 0;
    uint8_t derriboPendiente = 0;
    uint8_t hojasCargadas = 0;
    uint8_t cajaSeleccion = 0;
    std::unique_ptr<VolumenEspecial> volumenes[2];
    ObjetoGrafico hojas[2];
    int32_t alturaSel = 0, anchuraSel = 0, despAtras = 0, despAltura = 0;
};
