// Bamboo cages that hold prisoners as their contents. The hanging cage falls when its rope is cut,
// splashes, sinks to the bottom of the diving scenario below, pushing creatures out of its way,
// and lets its prisoners out when opened there; the mission may drown them. The water cage shows
// its one prisoner standing inside until it is cut open.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/ComporMarco.h"

#include <cstdint>
#include <memory>

class ReceptorImpacto2;
class RepresentacionObjeto;

class ComporCarcelBambu : public ComporMarco {
public:
    enum : int32_t { COLGADA = 0, CAYENDO = 1, ENSUELO = 2, HUNDIENDOSE_ARRIBA = 3, HUNDIENDOSE_ABAJO = 4, PARADA = 5 };
    static constexpr uint32_t kTipo = 101;
    static constexpr int32_t kCuerdaCortada = 266;
    static constexpr float kAceleracionCaida = 0.035f;
    static constexpr float kHundimientoArriba = 0.7f;
    static constexpr float kHundimientoAbajo = 0.25f;
    static constexpr int32_t kTicksHundidoArriba = 25;
    // Creatures within this horizontal distance and this height above the cage are pushed away.
    static constexpr float kRadioEmpuje = 32.0f;
    static constexpr float kAlturaEmpuje = 70.0f;
    static constexpr float kPasoEmpuje = 5.0f;
    // The prisoners come out this high above the cage.
    static constexpr float kAlturaSalida = 65.0f;

    ComporCarcelBambu();
    ~ComporCarcelBambu() override;
    // "POS_SAL" and "POS_SOM" (nodes with "XYZ"; a node without it fails), the impact receiver
    // ("RECEPTOR_IMPACTOS"), the rope, open and drown events.
    int Init(NodoMsb* parametros) override;
    // Type 101, the receiver attached, the start height kept.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // Swings while hanging; listens for the drown event.
    void PostInit() override;
    void Update() override;
    // 266 rope cut, 50 the drown event, 46 opened.
    void Mensaje(int32_t evento, intptr_t parametro) override;

    // The saved block, 64 bytes from caido to alturaInicio.
    float caido = 0;
    int32_t estado = COLGADA;
    float velocidad = 0;
    float posSalida[3] = {};
    float posSombra[3] = {};
    int32_t ticksHundido = 0;
    int32_t ahogar = 0;
    int32_t abierta = 0;
    int32_t eventoCuerda = 0;
    int32_t eventoAbre = 0;
    int32_t eventoAhogar = 0;
    float alturaInicio = 0;
    // Height of the surface, then of the bottom, under the cage. Not saved: taken again from the
    // cage's polygon on the first tick after a load.
    float alturaSuelo = 0;
    std::unique_ptr<ReceptorImpacto2> receptor;

protected:
    void LiberaPropia() override;
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return kTipo; }

private:
    void Cae();
    void HundeArriba();
    void HundeAbajo();
    void ColocaSombra();
    void Mueve(float z);
    void Salpica();
    void Empuja();
    void Prisioneros();
    void SueltaPrisioneros();

    bool alturaSueloValida = false;
};

class ComporJaulaBambuAcuatica : public ComporMarco {
public:
    static constexpr uint32_t kTipo = 116;
    static constexpr int32_t kCortada = 265;
    static constexpr float kRadioGrafico = 100.0f;
    static constexpr float kAlturaGrafico = 100.0f;
    // The exit point's polygon is looked up this much above it.
    static constexpr float kAlturaBusqueda = 100.0f;

    ComporJaulaBambuAcuatica();
    ~ComporJaulaBambuAcuatica() override;
    // "POSSALIDA", "FLI_PRISIONERO_LIBERADO" ("NADITA" or "" for none).
    int Init(NodoMsb* parametros) override;
    // Type 116 with the exit point as its item data.
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // Builds the graphic and stands the prisoner inside.
    void PostInit() override;
    void Update() override;
    // 46 and 265 cut it open.
    void Mensaje(int32_t evento, intptr_t parametro) override;

    bool IsAbierta() const { return abierta != 0; }
    RepresentacionObjeto* GetGrafico() const { return grafico.get(); }

    int32_t abierta = 0;
    int32_t eventoLiberado = 0;
    float posSalida[3] = {};
    // Its position is the exit point: what the entity's item data shows.
    DatosEspecificos datosJaula;
    std::unique_ptr<RepresentacionObjeto> grafico;

protected:
    void LiberaPropia() override;
    bool SerializaItems(int grabar, StreamGrabacion* s) override;
    uint32_t GetTipoDueno() const override { return kTipo; }
    DatosEspecificos* GetDatosTipo() override { return &datosJaula; }

private:
    void CreaGrafico();
    PoligonoSuelo* PoligonoSalida() const;
    void Abre();
};
