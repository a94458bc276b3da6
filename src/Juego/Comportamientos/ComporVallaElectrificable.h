// A fence that may carry current: live, it shocks whoever touches it, cannot be cut and has arcs
// flickering along it; dead, it can be cut, and its floor polygon then becomes walkable.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/ArcosElectricos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"
#include "utils/Aleatorio.h"

#include <cstdint>
#include <memory>
#include <vector>

class EmisorParticulas;

// The fence's record, the entity's type data.
class DatosVallaElectrificable : public DatosEspecificos {
public:
    PosMundo PuntoAccesoA;
    PosMundo PuntoAccesoB;
    uint8_t Avisada = 0;
    uint8_t Cortada = 0;
    uint8_t ELECTRICA = 0;
    uint8_t Electrificada = 0;
    float POS_A[3] = {};
    float POS_B[3] = {};
    float ANCHO = 0;
};

class ComporVallaElectrificable : public Compor {
public:
    static constexpr uint32_t kTipo = 91;
    static constexpr uint32_t kFlagValla = 0x20000000;     // owner's flagsB
    static constexpr uint32_t kFlagAlambrada = 0x10000000; // owner's flagsB, cleared by a cut
    static constexpr uint32_t kFlagCortable = 0x4000;      // owner's flagsA
    static constexpr int32_t kNumChispas = 17;
    static constexpr int kLargoAnim = 40;

    ~ComporVallaElectrificable() override;
    void Libera() override;
    // The base's failure, else 1 when the scenario ESC does not exist.
    int Init(NodoMsb* parametros) override;
    int SetBicho(Bicho* dueno) override;
    void PostInit() override;
    void PostCargaPartida() override;
    void Update() override;
    void Mensaje(int32_t evento, intptr_t parametro) override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    bool IsViva() const { return datos.ELECTRICA && datos.Electrificada; }
    // A live fence shocks the character (order 22, sparks); true when it did.
    bool Descarga(Bicho* personaje);

    const DatosVallaElectrificable& GetDatos() const { return datos; }
    const std::vector<ArcosElectricos::Arco>& GetArcos() const { return arcos.GetArcos(); }
    bool HayArcos() const { return arcos.Hay(); }
    bool HayChispas() const { return chispas != nullptr; }

private:
    struct Chispa {
        int32_t particula = 0;
        int32_t retardo = 0;
        uint8_t empezada = 0;
    };

    void Corta();
    void ColocaPuntosAcceso();
    void LiberaChispas();
    void CreaZona();
    // With ANIM: the entity's 2D graphic, an 8-unit wide outline along the fence placed at POS_A.
    void CreaGrafico();

    DatosVallaElectrificable datos;
    int32_t ESC = 0;
    char ANIM[kLargoAnim] = {};
    Aleatorio aleatorio;
    ArcosElectricos arcos;
    std::unique_ptr<EmisorParticulas> chispas;
    std::vector<Chispa> listaChispas;
};
