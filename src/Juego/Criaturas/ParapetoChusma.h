// The cover of a crowd person: a parapet put up ahead of a defending person (hits from its front
// sector are absorbed) or the post of a person at a window (hits from its dummy's sector are), each
// for its first three hits.
#pragma once

#include <cstdint>
#include <memory>

class Bicho;
class ANIM_SIMPLE;
struct PasadaCampos;
struct RegistroImpacto;

class ParapetoChusma {
public:
    ParapetoChusma();
    ~ParapetoChusma();
    ParapetoChusma(const ParapetoChusma&) = delete;
    ParapetoChusma& operator=(const ParapetoChusma&) = delete;

    // The front-sector cover, facing "angulo" degrees, "anchoIzq" and "anchoDer" degrees wide to
    // each side, with its scenery object 30 units ahead of the person.
    void PonParapeto(int32_t max, float angulo, float anchoIzq, float anchoDer, Bicho* bicho);
    // The dummy-sector cover of a post; the person is posed.
    void PonPuesto(int32_t max, Bicho* bicho, Bicho* puestoNuevo);
    // Removes either cover and the person's posed bit; the front hits counted stay.
    void QuitaCubierta(Bicho* bicho);
    // Whether the hit is absorbed; "agotado" becomes whether the cover took one hit more than it
    // absorbs (the parapet is then gone).
    bool CuentaImpacto(const Bicho* bicho, const RegistroImpacto& impacto, uint8_t& agotado);
    void Update();
    // The saved fields, the post as a reference; a load with the front mode puts the object back.
    void Serializa(PasadaCampos& p);
    // Everything but the front hits counted; the object destroyed.
    void Limpia();

    static constexpr uint32_t kActiva = 0x1;
    static constexpr uint32_t kModoPuesto = 0x10;
    static constexpr uint32_t kModoFrente = 0x20;
    static constexpr uint32_t kModos = 0x30;
    static constexpr float kDistanciaObjeto = 30.0f;

    uint32_t flags = 0;
    int32_t impactosSector = 0;
    int32_t maxImpactos = 0;
    int32_t impactosPuesto = 0;
    float angulo = 0;
    float anchoIzq = 0, anchoDer = 0;
    Bicho* puesto = nullptr;
    std::unique_ptr<ANIM_SIMPLE> objeto;
    int32_t escenario = -1;
    float posObjeto[3] = {};
    uint32_t anguloObjeto = 0;

private:
    void CreaObjeto();
    void DestruyeObjeto();
};
