// Impact receivers of vehicles and mounts: what a hit (message 5) does to the entity and to the
// characters inside. The exact model counts hits per weapon kind against limits; the energy model
// takes damage less armour from the entity's life.
#pragma once

#include "Juego/Interacciones/RelacionesBichos.h"

#include <cstdint>
#include <memory>
#include <vector>

class Bicho;
class NodoMsb;
class StreamGrabacion;

// The hit notice of message 5.
using AvisoImpacto = MensajeImpacto;

class ReceptorImpactos {
public:
    enum : int32_t { MODELO_ENERGIA = 1, MODELO_EXACTO = 2 };
    static constexpr int32_t kMensajeImpacto = 5;
    static constexpr int32_t kMensajeDestruido = 37;

    virtual ~ReceptorImpactos() = default;
    // Always 0: a missing key reads as its default.
    virtual int Init(const NodoMsb* nodo);
    // The old valid flag.
    virtual uint8_t Release();
    virtual int SetValor(Bicho* b) {
        dueno = b;
        return 0;
    }
    virtual void ClearValor() { dueno = nullptr; }
    virtual void RecibeImpacto(const AvisoImpacto* aviso) = 0;
    virtual bool IsDestruido() const = 0;
    // Valid byte; when set the owner, the model code and the model's own fields. On load the fields
    // are cleared first; a failure leaves it not valid. 0 or 1.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    uint8_t valido = 0;
    Bicho* dueno = nullptr;
    int32_t modelo = 0;

protected:
    virtual int SerializaPropio(int grabar, StreamGrabacion* s) = 0;
    // The occupant rules shared by both models.
    void Reparte(const AvisoImpacto* aviso, uint8_t reparte, int32_t blindaje, bool heridoGlobo);
    void DestruyeOcupantes(const AvisoImpacto* aviso);
};

// "EXACTO": hits counted per weapon kind.
class ReceptorImpacto : public ReceptorImpactos {
public:
    struct LimiteImpacto {
        int32_t tipo = 0;
        int32_t explosion = 0;
        int32_t limite = 0;
        int32_t cuenta = 0;
    };
    // A saved entry count above this is a damaged save.
    static constexpr int32_t kMaxLimites = 256;

    ReceptorImpacto() { modelo = MODELO_EXACTO; }

    int Init(const NodoMsb* nodo) override;
    uint8_t Release() override;
    void RecibeImpacto(const AvisoImpacto* aviso) override;
    bool IsDestruido() const override { return destruido != 0; }

    uint8_t reparte = 0;
    uint8_t atenua = 0;
    int32_t blindaje = 0;
    std::vector<LimiteImpacto> limites;
    uint8_t destruido = 0;
    float alcanceExplosion = 100000.0f;

protected:
    int SerializaPropio(int grabar, StreamGrabacion* s) override;

private:
    bool CuentaExplosion(const AvisoImpacto* aviso) const;
};

// "ENERGIA": damage less armour off the owner's life.
class ReceptorImpacto2 : public ReceptorImpactos {
public:
    ReceptorImpacto2() { modelo = MODELO_ENERGIA; }
    int Init(const NodoMsb* nodo) override;
    void RecibeImpacto(const AvisoImpacto* aviso) override;
    bool IsDestruido() const override;

    uint8_t reparte = 0;
    int32_t blindaje = 0;

protected:
    int SerializaPropio(int grabar, StreamGrabacion* s) override;
};

// The receiver a TIPO_RECEPCION_IMPACTO text names ("ENERGIA" or "EXACTO", exactly); null otherwise.
std::unique_ptr<ReceptorImpactos> CreaReceptorImpactos(const char* tipo);
// The receiver of a saved model code; null for another code.
std::unique_ptr<ReceptorImpactos> CreaReceptorImpactos(int32_t modelo);
// The impact kind of a CONFIGURACION name and, for explosions (kind 8), its explosion kind; false
// for a name that is none.
bool TipoImpactoDeNombre(const char* nombre, int32_t& tipo, int32_t& explosion);
