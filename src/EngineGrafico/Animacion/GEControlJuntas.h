// Joint controllers: game code poses single bones of a model directly (wheels, hulls, turrets,
// hatches, doors, animals, a soldier's joints), over or instead of the animation.
#pragma once

#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/Animacion/Quaternion.h"

#include <cstdint>
#include <vector>

struct GEHueso;

class GEControlJuntas {
public:
    virtual ~GEControlJuntas() = default;
    // Whether the controller poses this bone now.
    virtual bool Controla(uint32_t hueso) const = 0;
    // The bone's local and world values; padre and huesoPadre are null for a root bone.
    virtual uint8_t CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre,
                                 const GEHueso* huesoPadre, const GEHueso& h);
    virtual bool DesplazaMaterial(int32_t /*material*/) const { return false; }
    virtual bool UsaDesplazamiento() const { return false; }
    virtual void GetDesplazamiento(int32_t /*material*/, float& /*u*/, float& /*v*/) const {}
    // Appends every value posing and drawing read from the controller, when it can give them all
    // and posing would leave it as it is; false otherwise (a render then poses every time).
    virtual bool ClavePose(std::vector<uint8_t>& /*clave*/) const { return false; }
    void SetActivo(uint8_t a) { activo = a; }

    // The world values from the local rotation and offset; a root bone of an inactive controller
    // keeps its previous world values.
    void ComponeHueso(TransformNodo& s, const TransformNodo* padre, const GEHueso* huesoPadre, const GEHueso& h) const;

    uint8_t activo = 1;
};

// Rotations about the model's axes (Z is up).
Quaternion QX(float a);
Quaternion QY(float a);
Quaternion QZ(float a);
// a x b
Quaternion Por(const Quaternion& a, const Quaternion& b);

// Wheeled vehicles: a body and wheels that spin, steer and ride their suspension, in model-space
// orientation whatever the parent does.
class GEControlJuntasRuedas : public GEControlJuntas {
public:
    bool Controla(uint32_t hueso) const override;
    uint8_t CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre, const GEHueso* huesoPadre,
                         const GEHueso& h) override;

    int32_t huesoCuerpo = 0;
    int32_t huesoRueda[6] = {1, 2, 3, 4, 5, 6};
    float direccion = 0.0f;
    float giroRueda[6] = {}; // the six-wheel lorry uses giroRueda[0] for all
    float alturaRueda[6] = {};
    uint8_t pivote = 0;
    float puntoPivote[3] = {};
    float guinada = 0.0f;
    float anguloA = 0.0f, anguloB = 0.0f;
    float alturaCuerpo = 0.0f;

protected:
    GEControlJuntasRuedas(uint32_t ruedas, bool giroComun, uint32_t dir1, uint32_t dir2)
        : numRuedas(ruedas), comun(giroComun), directriz{dir1, dir2} {}
    int32_t Rueda(uint32_t hueso) const;
    bool Dirige(int32_t rueda) const { return uint32_t(rueda) == directriz[0] || uint32_t(rueda) == directriz[1]; }
    float Giro(int32_t rueda) const { return comun ? giroRueda[0] : giroRueda[rueda]; }

    uint32_t numRuedas;
    bool comun;
    uint32_t directriz[2];
};

class GEControlJuntasWILLIS : public GEControlJuntasRuedas {
public:
    GEControlJuntasWILLIS() : GEControlJuntasRuedas(4, false, 2, 3) {}
};
class GEControlJuntasL3000 : public GEControlJuntasRuedas {
public:
    GEControlJuntasL3000() : GEControlJuntasRuedas(4, false, 2, 3) {}
};
class GEControlJuntasCAMIONJAPO : public GEControlJuntasRuedas {
public:
    GEControlJuntasCAMIONJAPO() : GEControlJuntasRuedas(6, true, 0, 3) {}
};

// Tracked vehicles: root, hull, turret, gun, hatches, sprockets, road wheels and scrolled tracks.
class GEControlJuntasOruga : public GEControlJuntas {
public:
    bool Controla(uint32_t hueso) const override;
    uint8_t CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre, const GEHueso* huesoPadre,
                         const GEHueso& h) override;
    bool DesplazaMaterial(int32_t material) const override;
    bool UsaDesplazamiento() const override { return desplaza; }
    void GetDesplazamiento(int32_t material, float& u, float& v) const override;

    int32_t huesoRaiz = 0, huesoCasco = 13, huesoTorreta = 14, huesoMontaje = 15, huesoCanon = 16;
    int32_t huesoEscotilla[2] = {17, 18};                               // left, right; a single hatch in the first
    int32_t huesoMotriz[4] = {19, 21, 20, 22};                          // two left, two right
    int32_t huesoRodillo[12] = {1, 6, 7, 8, 9, 10, 2, 3, 4, 5, 11, 12}; // six left, six right
    int32_t materialOruga[2] = {-1, -1};
    float anguloA = 0.0f, anguloB = 0.0f, valorC = 0.0f;
    float recorrido[2] = {}; // left, right
    float alturaRodillo[12] = {};
    float anguloTorreta = 0.0f, elevacion = 0.0f, retroceso = 0.0f;
    float apertura = 0.0f;
    float cascoH1 = 0.0f, cascoH2 = 0.0f, alturaCasco = 0.0f;

protected:
    GEControlJuntasOruga(float factor, bool conDesplazamiento, bool escotillaUnica)
        : factorDesplazamiento(factor), desplaza(conDesplazamiento), unica(escotillaUnica) {}

    float factorDesplazamiento;
    bool desplaza;
    bool unica;
};

class GEControlJuntasPANZER3 : public GEControlJuntasOruga {
public:
    GEControlJuntasPANZER3() : GEControlJuntasOruga(0.043f, true, false) {}
};
class GEControlJuntasTIGER : public GEControlJuntasOruga {
public:
    GEControlJuntasTIGER() : GEControlJuntasOruga(0.023f, true, true) { huesoEscotilla[0] = huesoEscotilla[1] = -1; }
};
class GEControlJuntasT18 : public GEControlJuntasOruga {
public:
    GEControlJuntasT18() : GEControlJuntasOruga(0.043f, false, true) { huesoEscotilla[1] = -1; }
};
class GEControlJuntasTANKE97 : public GEControlJuntasOruga {
public:
    GEControlJuntasTANKE97() : GEControlJuntasOruga(0.043f, true, false) { huesoCanon = -1; }
};
class GEControlJuntasANFIBIO : public GEControlJuntasOruga {
public:
    GEControlJuntasANFIBIO() : GEControlJuntasOruga(0.043f, true, false) {
        huesoTorreta = huesoMontaje = huesoCanon = -1;
    }
};

class GEControlJuntasSDK : public GEControlJuntas {
public:
    bool Controla(uint32_t hueso) const override;
    uint8_t CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre, const GEHueso* huesoPadre,
                         const GEHueso& h) override;

    int32_t huesoSinUso = -1, huesoCuerpo = -1, huesoTorreta = -1, huesoEscotillaTorreta = -1;
    int32_t huesoTrasera[2] = {-1, -1};
    int32_t huesoRueda[8] = {-1, -1, -1, -1, -1, -1, -1, -1}; // four left, four right
    float direccion1 = 0.0f, direccion2 = 0.0f;
    float giroRueda[8] = {}, alturaRueda[8] = {};
    float anguloTorreta = 0.0f, aperturaTorreta = 0.0f, aperturaTrasera = 0.0f;
    float anguloA = 0.0f, anguloB = 0.0f, alturaCuerpo = 0.0f;

private:
    float Direccion(uint32_t rueda) const { return (rueda & 3u) < 2u ? direccion1 : direccion2; }
};

class GEControlJuntasPATRULLERA : public GEControlJuntas {
public:
    bool Controla(uint32_t hueso) const override;
    uint8_t CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre, const GEHueso* huesoPadre,
                         const GEHueso& h) override;

    int32_t huesoCasco = 0, huesoTorreta = 1;
    int32_t huesoDestello[2] = {2, 3};
    float anguloTorreta = 0.0f, anguloA = 0.0f, anguloB = 0.0f, altura = 0.0f;
};

// A body that pitches, rolls and rides its height (boats, an aircraft).
class GEControlJuntasCuerpo : public GEControlJuntas {
public:
    bool Controla(uint32_t hueso) const override;
    uint8_t CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre, const GEHueso* huesoPadre,
                         const GEHueso& h) override;

    int32_t huesoCuerpo = 0;
    float anguloA = 0.0f, anguloB = 0.0f, altura = 0.0f;
};
class GEControlJuntasBARCAZA : public GEControlJuntasCuerpo {};
class GEControlJuntasLANCHAMOTORA : public GEControlJuntasCuerpo {};
class GEControlJuntasZODIAK : public GEControlJuntasCuerpo {};
class GEControlJuntasAVIONCAZA : public GEControlJuntasCuerpo {};

class GEControlJuntasTIBURON : public GEControlJuntas {
public:
    bool Controla(uint32_t hueso) const override;
    uint8_t CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre, const GEHueso* huesoPadre,
                         const GEHueso& h) override;

    int32_t huesos[5] = {-1, -1, -1, -1, -1}; // body, head, dorsal fin, fore-tail, tail
    float a[5] = {};
    float b[4] = {}; // second angles of bones 2 to 5
};

// Bending animals: centre, four tail segments, chest and neck.
class GEControlJuntasCuadrupedo : public GEControlJuntas {
public:
    bool Controla(uint32_t hueso) const override;
    uint8_t CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre, const GEHueso* huesoPadre,
                         const GEHueso& h) override;

    int32_t huesos[7] = {-1, -1, -1, -1, -1, -1, -1}; // centre, tail 1-4, chest, neck
    float angulos[7] = {};                            // centre, chest, neck, tail 1-4

private:
    int32_t Angulo(uint32_t hueso) const;
};
class GEControlJuntasMORSA : public GEControlJuntasCuadrupedo {};
class GEControlJuntasCOCODRILO : public GEControlJuntasCuadrupedo {};

class GEControlJuntasFOCO : public GEControlJuntas {
public:
    bool Controla(uint32_t hueso) const override {
        return huesoFoco >= 0 && hueso == uint32_t(huesoFoco) && angulo != 0.0f;
    }
    uint8_t CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre, const GEHueso* huesoPadre,
                         const GEHueso& h) override;

    int32_t huesoFoco = -1;
    float angulo = 0.0f;
};

class GEControlJuntasASCENSOR : public GEControlJuntas {
public:
    bool Controla(uint32_t hueso) const override;
    uint8_t CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre, const GEHueso* huesoPadre,
                         const GEHueso& h) override;

    int32_t huesoAscensor = -1, huesoPuertaDer = -1, huesoPuertaIzq = -1;
    float apertura = 0.0f;
};

// Animals whose binder drives nothing.
class GEControlJuntasInerte : public GEControlJuntas {
public:
    bool Controla(uint32_t) const override { return false; }
    uint8_t CalculaHueso(uint32_t, TransformNodo&, const TransformNodo*, const GEHueso*, const GEHueso&) override {
        return 0;
    }

    int32_t hueso = 0;
};
class GEControlJuntasELEFANTE : public GEControlJuntasInerte {};
class GEControlJuntasCABALLO : public GEControlJuntasInerte {};

// The reference a soldier's joint follows: two points after four words.
struct ReferenciaSoldado {
    uint32_t cabecera[4] = {};
    float a[3] = {};
    float b[3] = {};
};

struct JuntaSoldado {
    enum : uint32_t {
        LIMITE_X = 1,
        LIMITE_Y = 2,
        LIMITE_Z = 4,
        MULTIPLICA = 8,
        REFERENCIA = 0x10,
        GUIA_X = 0x40,
        GUIA_Y = 0x80,
        GUIA_Z = 0x100,
    };
    static constexpr float kDosPi = 6.2831853f;

    float x = 0.0f, y = 0.0f, z = 0.0f;
    float maxX = kDosPi, minX = -kDosPi, maxY = kDosPi, minY = -kDosPi, maxZ = kDosPi, minZ = -kDosPi;
    float libres[3] = {};
    float pivoteX = 0.0f, pivoteY = 0.0f;
    float libre = 0.0f;
    uint32_t flags = 0;
    uint8_t fija = 0;
    uint8_t giraPivote = 0;
};

class GEControlJuntasSOLDADO : public GEControlJuntas {
public:
    static constexpr uint32_t kHuesos = 20;

    GEControlJuntasSOLDADO();
    void Init();
    bool SetLimitesY(uint32_t hueso, float maximo, float minimo);
    bool SetLimitesZ(uint32_t hueso, float maximo, float minimo);
    // The joint of a bone; null for bones without one.
    JuntaSoldado* GetJunta(uint32_t hueso);
    static void LimitaAngulos(JuntaSoldado& j);

    bool Controla(uint32_t hueso) const override;
    uint8_t CalculaHueso(uint32_t hueso, TransformNodo& s, const TransformNodo* padre, const GEHueso* huesoPadre,
                         const GEHueso& h) override;
    // Active, and with every joint inside its limits (posing clamps them).
    bool ClavePose(std::vector<uint8_t>& clave) const override;

    uint32_t mascara = 0; // bit per bone index below 20
    JuntaSoldado juntas[8];
    int32_t indices[3] = {};
    const ReferenciaSoldado* referencia = nullptr;
};
