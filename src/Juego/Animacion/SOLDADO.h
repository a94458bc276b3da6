// The human binder: a character's head, root, spine, arms and skid pivot over the engine's
// eight-joint soldier controller.
#pragma once

#include "Juego/Animacion/FiltroModelo3d.h"

#include <cstdint>
#include <memory>

class GEControlJuntasSOLDADO;

class SOLDADO : public FiltroModelo3d {
public:
    // Flag bits of the values set.
    enum : uint32_t {
        BIT_PUNTO = 1u << 0,
        BIT_CABEZA = 1u << 1,
        BIT_TORSION = 1u << 2,
        BIT_ASIENTO = 1u << 3,
        BIT_ESPALDA = 1u << 4,
        BIT_BRAZOS = 1u << 5,
        BIT_PIVOTE = 1u << 6,
    };
    // Joint ids of the character skeleton the binder drives.
    static constexpr uint32_t kRaiz = 0, kCabeza = 5;
    static constexpr int32_t kTamanoBloque = 64;

    SOLDADO();
    ~SOLDADO() override;

    int Init(Representacion* rep) override;
    uint8_t Libera() override;
    GEControlJuntas* GetControlJuntas() override;
    GEControlJuntasSOLDADO* GetControl() const { return control.get(); }

    void SetArticulacion6(float bloqueo) override;
    // The two-value form carries no point.
    void SetArticulacion7(float activo, float) override { SetArticulacion7(activo, nullptr); }
    void SetArticulacion7(float activo, const float* p) override;
    void SetArticulacion8(float activo, float angulo) override;
    void SetArticulacion9(float torsion) override;
    float GetTorsion() const override { return torsion; }
    void SetArticulacion10(float a, float b) override;
    void SetArticulacion19(float a, float b) override;
    void SetArticulacion20(float a, float b) override;
    void SetArticulacion21(float) override {}
    void SetArticulacion21(const float* p) override;
    void SetArticulacion22(float angulo) override;
    void SetArticulacion23() override;

    // The controller follows the binder's own copy of the reference, so that a carrier going
    // away leaves it nothing dangling.
    void SetMarca(const ReferenciaSoldado* r) override;
    void ClearMarca() override;
    bool GetMarca() const override;

    int Serializa(int grabar, StreamGrabacion* s) override;

    uint32_t flags = 0;
    uint8_t bloqueo = 0;
    float punto[3] = {};
    float anguloCabeza = 0.0f;
    float torsion = 0.0f;
    float asientoY = 0.0f, asientoX = 0.0f;
    float brazoA = 0.0f, brazoB = 0.0f;
    uint8_t cabezaActiva = 0;
    float pivote[3] = {};
    float anguloPivote = 0.0f;

private:
    void Limpia();
    void CreaControl();
    void Reconstruye();
    void SoltarCabeza();
    void PonMascara(uint32_t id, bool puesto);
    void AplicaTorsion(float t);
    void AplicaAsiento(float a, float b);
    void AplicaBrazos(float a, float b);
    void AplicaPivote();

    std::unique_ptr<GEControlJuntasSOLDADO> control;
    // The carrying vehicle's reference; not saved.
    std::unique_ptr<ReferenciaSoldado> marca;
};
