// The sector door: one or two hinged leaves on a floor polygon of their own between two others,
// swung in 7.5-degree steps, locked, forced, padlocked or electrified, with the polygon made
// passable or closed as the door opens and shuts, and two access points for the characters.
#pragma once

#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"
#include "utils/Aleatorio.h"

#include <cstdint>
#include <memory>
#include <vector>

class PoligonoSuelo;
class VolumenEspecial;

// The door record other subsystems read through the entity's type data (type 52).
class DatosPuertaSector : public DatosEspecificos {
public:
    // EstadoMovimiento.
    enum : int32_t { MOV_ABRIENDO = 0, MOV_CERRANDO = 1, MOV_ABIERTA = 2, MOV_CERRADA = 3 };

    uint8_t Abierta = 0;
    uint8_t Bloqueada = 0;
    uint8_t Forzable = 0;
    uint8_t Atrancada = 0;
    uint8_t Electrificable = 0;
    uint8_t Electrificada = 0;
    uint8_t Candada = 0;
    uint8_t libre = 0;
    int32_t EstadoMovimiento = MOV_CERRADA;
    int32_t TipoPuerta = 0;
    PosMundo PuntoAcceso1;
    PosMundo PuntoAcceso2;
    float Bisagra[3] = {};
    float Centro[3] = {};
    Bicho* BichoPuerta = nullptr;
    VolumenEspecial* VolumenAcceso = nullptr;
    PosMundo ResultadoAcceso;
    PosMundo ResultadoCercano;
    uint32_t AnguloApertura = 0;
};

class ComporPuertaSector : public Compor {
public:
    enum Estado : int32_t { ABRIENDO = 0, CERRANDO = 1, ABIERTA = 2, CERRADA = 3, FORZADA = 4 };
    static constexpr int32_t kTipo = 52;
    static constexpr int32_t kPasosGiro = 12;
    static constexpr double kGradosPaso = 7.5;
    static constexpr int32_t kNumChispas = 17;
    // The door polygon's flags the door sets on attaching (0x02000000 is cleared again on leaving).
    static constexpr uint32_t kFlagsPoligonoPuerta = 0x40000000u | 0x02000000u;
    static constexpr uint32_t kPuertaCerrada = 0x10000u;
    // The saved door block after the record.
    static constexpr int32_t kBytesBloque = 109;

    ComporPuertaSector() = default;
    ~ComporPuertaSector() override;

    void Libera() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    void PostCargaPartida() override;
    void PostInit() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    // Where the character should stand to work the door; valid until the next call.
    const PosMundo& GetPuntoAcceso(const Bicho* personaje);
    // PuntoAcceso1, or the character's own place when it is nearer on that side.
    const PosMundo& GetPuntoCercano(const Bicho* personaje);
    // Message 142 or 143 without the character's id: the answer is whether a shock was given.
    int32_t GetUltimaRespuesta() const { return respuesta; }

    const DatosPuertaSector& GetDatos() const { return datos; }
    int32_t GetEstado() const { return EstadoPuerta; }
    int32_t GetPasos() const { return Pasos; }
    int32_t GetContador() const { return Contador; }
    float GetAnchura() const { return Anchura; }
    float GetAlturaAbierta() const { return AlturaAbierta; }
    float GetAlturaCerrada() const { return AlturaCerrada; }
    float GetAlturaActual() const { return AlturaActual; }
    bool IsDoble() const { return DOBLE != 0; }
    const ObjetoGrafico& GetHoja(int i) const { return hojas[i]; }
    ObjetoGrafico& GetHoja(int i) { return hojas[i]; }
    uint32_t GetAnguloHoja(int i) const { return angulosHoja[i]; }
    VolumenEspecial* GetVolumen(int i) const { return volumenes[i].get(); }
    bool HayChispas() const { return chispas != nullptr; }
    int32_t GetNumChispas() const { return int32_t(registrosChispas.size()); }
    // A closing whose deferred polygon change the world has not taken yet.
    bool IsCierrePendiente() const { return cierrePendiente != 0; }

private:
    struct Chispa {
        int32_t particula = 0;
        int32_t retardo = 0;
        uint8_t empezada = 0;
    };

    void ResetCampos();
    void EntraEstado(int32_t estado);
    void Gira(int32_t pasos);
    void CopiaAngulos();
    void Luces(uint8_t on);
    void Sonido(const char (&codigo)[5], float volumen3d, float volumen2d);
    void EntraEnEjecucion();
    void SaleDeEjecucion();
    // The door polygon's settings: open, closed at once, or closed when nobody stands on it.
    void PoligonoAbierto();
    void PoligonoCerrado();
    void PidePoligonoCerrado();
    void NivelaPoligono(float altura);
    void ColocaPuntosAcceso();
    void CreaHojas();
    void CreaVolumenes();
    void QuitaVolumenes();
    // Message 142/143 on an electrified door: the character gets order 22 and sparks fly.
    bool Descarga(Bicho* personaje);
    void ActualizaChispas();
    void LiberaChispas();
    float Aleatorio01();
    bool SerializaBloque(int grabar, StreamGrabacion* s);

    DatosPuertaSector datos;
    int32_t EstadoPuerta = CERRADA;
    uint8_t ABIERTA_ = 0;
    char ABIFILE[32] = {};
    float ALTO = 0;
    float GROSOR = 0;
    float BASE_P0[3] = {};
    float BASE_P1[3] = {};
    uint8_t CAMBIA_FLAG_OCLUSOR = 0;
    uint8_t DOBLE = 0;
    float Anchura = 0;
    int32_t Pasos = kPasosGiro;
    int32_t Contador = 0;
    uint32_t AnguloCerrado1 = 0;
    uint32_t AnguloCerrado2 = 0;
    float AlturaAbierta = 0;
    float AlturaCerrada = 0;
    float AlturaActual = 0;
    Aleatorio aleatorio;

    ObjetoGrafico hojas[2];
    uint32_t angulosHoja[2] = {};
    // 7.5-degree steps the leaves stand open.
    int32_t pasosAbierta = 0;
    std::unique_ptr<VolumenEspecial> volumenes[2];
    std::unique_ptr<EmisorParticulas> chispas;
    std::vector<Chispa> registrosChispas;
    uint8_t cierrePendiente = 0;
    int32_t respuesta = 0;
};
