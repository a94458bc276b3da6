// The binders of wheeled trucks, boats, the plane, the searchlight and the lift: node look-up by
// name, setters into their engine controllers, flag bits of the values set, save blocks and the
// rebuild of flagged values after a load.
#pragma once

#include "EngineGrafico/Animacion/GEControlJuntas.h"
#include "Juego/Animacion/FiltroModelo3d.h"

#include <cstdint>
#include <memory>

// What the node-driving binders share: the controller, the node indices and the flags word.
class FiltroNodos : public FiltroModelo3d {
public:
    ~FiltroNodos() override;

    int Init(Representacion* rep) override;
    uint8_t Libera() override;
    GEControlJuntas* GetControlJuntas() override { return control.get(); }
    int Serializa(int grabar, StreamGrabacion* s) override;
    // Looks the model's nodes up by name (any letter case); -1 for those it lacks.
    virtual void BuscaNodos(Representacion* rep);

    uint32_t flags = 0;

protected:
    // The node names in look-up order, filling Nodo(i).
    virtual const char* const* GetNombresNodos(int32_t& n) const = 0;
    virtual int32_t& Nodo(int32_t i) = 0;
    virtual GEControlJuntas* CreaControl() const = 0;
    // Node indices into the controller's slots.
    virtual void CopiaNodos() = 0;
    // Every value and set byte to 0.
    virtual void LimpiaValores() = 0;
    // The block after the loaded byte.
    virtual void SerializaBloque(int grabar, StreamGrabacion* s) = 0;
    // Writes each flagged value into the controller as its setter does.
    virtual void Reaplica() = 0;

    void LimpiaNodos();

    std::unique_ptr<GEControlJuntas> control;
};

// Four-wheeled trucks: the jeep and the lorry.
class FiltroRuedas4 : public FiltroNodos {
public:
    enum : uint32_t {
        BIT_ACTITUD = 1u << 0,
        BIT_DIRECCION = 1u << 1,
        BIT_GIRO = 1u << 2,
        BIT_GIROS = 1u << 3,
        BIT_ALTURA = 1u << 4,
        BIT_RUEDA0 = 1u << 5, // to bit 8: front right, front left, back right, back left
        BIT_PIVOTE = 1u << 9,
    };
    // Wheel order of the values: front right, front left, back right, back left.
    enum { FD, FI, TD, TI };

    void SetArticulacion4(float cabeceo, float balanceo) override;
    void SetArticulacion5(float altura) override;
    float GetAlturaCuerpo() const override { return altura; }
    void SetArticulacion26(float) override {}
    void SetArticulacion26(const float* p) override;
    void SetArticulacion27(float angulo) override;
    void* SetArticulacion28() override;
    void SetArticulacion29(float angulo) override;
    void SetArticulacion31(float fd, float fi, float td, float ti) override;
    int32_t SetArticulacion32(float angulo) override;
    void SetArticulacion33(float f0, float f1, float f2, float f3, float h0, float h1, float h2, float h3) override;

    GEControlJuntasRuedas* GetRuedas() const;

    float pivote[3] = {};
    float anguloPivote = 0.0f;
    float cabeceo = 0.0f, balanceo = 0.0f;
    float direccion = 0.0f;
    float giro = 0.0f;
    float giros[4] = {};
    float altura = 0.0f;
    float alturas[4] = {};
    int32_t nodoCuerpo = -1;
    int32_t nodoRueda[4] = {-1, -1, -1, -1}; // front left, front right, back left, back right

protected:
    int32_t& Nodo(int32_t i) override { return i == 0 ? nodoCuerpo : nodoRueda[i - 1]; }
    void CopiaNodos() override;
    void LimpiaValores() override;
    void SerializaBloque(int grabar, StreamGrabacion* s) override;
    void Reaplica() override;
};

class WILLIS : public FiltroRuedas4 {
protected:
    const char* const* GetNombresNodos(int32_t& n) const override;
    GEControlJuntas* CreaControl() const override;
};

class L3000 : public FiltroRuedas4 {
protected:
    const char* const* GetNombresNodos(int32_t& n) const override;
    GEControlJuntas* CreaControl() const override;
};

// The six-wheeled lorry: wheels 1 and 4 steer, one spin for all.
class CAMION_JAPO : public FiltroNodos {
public:
    enum : uint32_t {
        BIT_ACTITUD = 1u << 0,
        BIT_DIRECCION = 1u << 1,
        BIT_GIRO = 1u << 2,
        BIT_ALTURA = 1u << 3,
        BIT_PIVOTE = 1u << 5,
    };
    static constexpr int32_t kRuedas = 6;

    void SetArticulacion4(float cabeceo, float balanceo) override;
    void SetArticulacion5(float altura) override;
    float GetAlturaCuerpo() const override { return altura; }
    void SetArticulacion26(float) override {}
    void SetArticulacion26(const float* p) override;
    void SetArticulacion27(float angulo) override;
    void* SetArticulacion28() override;
    void SetArticulacion29(float angulo) override;
    int32_t SetArticulacion32(float angulo) override;
    // Wheel index 0-5; others are ignored.
    int32_t SetArticulacion44(float indice, float altura) override;

    GEControlJuntasRuedas* GetRuedas() const;

    float pivote[3] = {};
    float anguloPivote = 0.0f;
    float cabeceo = 0.0f, balanceo = 0.0f;
    float direccion = 0.0f;
    float giro = 0.0f;
    float alturas[kRuedas] = {};
    uint8_t puestas[kRuedas] = {};
    float altura = 0.0f;
    int32_t nodoCuerpo = -1;
    int32_t nodoRueda[kRuedas] = {-1, -1, -1, -1, -1, -1};

protected:
    const char* const* GetNombresNodos(int32_t& n) const override;
    int32_t& Nodo(int32_t i) override { return i == 0 ? nodoCuerpo : nodoRueda[i - 1]; }
    GEControlJuntas* CreaControl() const override;
    void CopiaNodos() override;
    void LimpiaValores() override;
    void SerializaBloque(int grabar, StreamGrabacion* s) override;
    void Reaplica() override;
};

// A body that pitches, rolls and rides its height: barge, motor boat, inflatable boat, plane.
class FiltroCuerpo : public FiltroNodos {
public:
    enum : uint32_t { BIT_ACTITUD = 1u << 0, BIT_ALTURA = 1u << 1 };

    void SetArticulacion4(float cabeceo, float balanceo) override;
    void SetArticulacion5(float altura) override;
    float GetAlturaCuerpo() const override { return altura; }

    GEControlJuntasCuerpo* GetCuerpo() const;

    float cabeceo = 0.0f, balanceo = 0.0f, altura = 0.0f;
    int32_t nodo = -1;

protected:
    FiltroCuerpo(const char* nombre, bool nodoPrimero) : nombreNodo(nombre), nodoAntes(nodoPrimero) {}
    const char* const* GetNombresNodos(int32_t& n) const override {
        n = 1;
        return &nombreNodo;
    }
    int32_t& Nodo(int32_t) override { return nodo; }
    GEControlJuntas* CreaControl() const override;
    void CopiaNodos() override;
    void LimpiaValores() override;
    void SerializaBloque(int grabar, StreamGrabacion* s) override;
    void Reaplica() override;

private:
    const char* nombreNodo;
    bool nodoAntes; // whether the node index comes before the values in the block
};

class BARCAZA : public FiltroCuerpo {
public:
    BARCAZA() : FiltroCuerpo("Root", true) {}

protected:
    GEControlJuntas* CreaControl() const override;
};
class ZODIAK : public FiltroCuerpo {
public:
    ZODIAK() : FiltroCuerpo("RAIZ", true) {}

protected:
    GEControlJuntas* CreaControl() const override;
};
class LANCHA_MOTORA : public FiltroCuerpo {
public:
    LANCHA_MOTORA() : FiltroCuerpo("LANCHA", false) {}

protected:
    GEControlJuntas* CreaControl() const override;
};
class AVION_CAZA : public FiltroCuerpo {
public:
    AVION_CAZA() : FiltroCuerpo("LANCHA", false) {}

protected:
    GEControlJuntas* CreaControl() const override;
};

// The patrol boat: hull attitude and height, turret; the muzzle-flash nodes are only handed over.
class PATRULLERA : public FiltroNodos {
public:
    enum : uint32_t { BIT_ACTITUD = 1u << 0, BIT_ALTURA = 1u << 1, BIT_TORRETA = 1u << 2 };

    void SetArticulacion4(float cabeceo, float balanceo) override;
    void SetArticulacion5(float altura) override;
    float GetAlturaCuerpo() const override { return altura; }
    void SetArticulacion37(float angulo) override;

    GEControlJuntasPATRULLERA* GetPatrullera() const;

    float cabeceo = 0.0f, balanceo = 0.0f, altura = 0.0f, torreta = 0.0f;
    int32_t nodos[4] = {-1, -1, -1, -1}; // flash 1, flash 2, turret, hull

protected:
    const char* const* GetNombresNodos(int32_t& n) const override;
    int32_t& Nodo(int32_t i) override { return nodos[i]; }
    GEControlJuntas* CreaControl() const override;
    void CopiaNodos() override;
    void LimpiaValores() override;
    void SerializaBloque(int grabar, StreamGrabacion* s) override;
    void Reaplica() override;
};

// The searchlight's lamp, turned about Y.
class FOCO : public FiltroNodos {
public:
    enum : uint32_t { BIT_ANGULO = 1u << 0 };

    void SetArticulacion11(float angulo) override;

    float angulo = 0.0f;
    int32_t nodo = -1;

protected:
    const char* const* GetNombresNodos(int32_t& n) const override;
    int32_t& Nodo(int32_t) override { return nodo; }
    GEControlJuntas* CreaControl() const override;
    void CopiaNodos() override;
    void LimpiaValores() override { angulo = 0.0f; }
    void SerializaBloque(int grabar, StreamGrabacion* s) override;
    void Reaplica() override;
};

// The lift's two doors, slid apart along Y.
class ASCENSOR : public FiltroNodos {
public:
    enum : uint32_t { BIT_APERTURA = 1u << 0 };

    void SetArticulacion48(float apertura) override;

    float apertura = 0.0f;
    int32_t nodos[3] = {-1, -1, -1}; // lift, left door, right door

protected:
    const char* const* GetNombresNodos(int32_t& n) const override;
    int32_t& Nodo(int32_t i) override { return nodos[i]; }
    GEControlJuntas* CreaControl() const override;
    void CopiaNodos() override;
    void LimpiaValores() override { apertura = 0.0f; }
    void SerializaBloque(int grabar, StreamGrabacion* s) override;
    void Reaplica() override;
};

// Tracked vehicles: hull attitude and height, tracks, road wheels, turret, gun, hatches and the
// dummy node; the five differ in their nodes, the values they keep and their save order.
class FiltroOruga : public FiltroNodos {
public:
    // Node roles: body, turret, gun mount, barrel, right wheels, left wheels, sprockets (left 1,
    // right 1, left 2, right 2), hatches (left or single, right), dummy.
    enum Rol : int8_t {
        R_CUERPO,
        R_TORRETA,
        R_BASE,
        R_CANON,
        R_DER,
        R_IZQ = R_DER + 6,
        R_MOTRIZ = R_IZQ + 6,
        R_ESCOTILLA = R_MOTRIZ + 4,
        R_DUMMY = R_ESCOTILLA + 2,
        kRoles
    };
    enum : uint32_t { BIT_ACTITUD = 1u << 0, BIT_ALTURA = 1u << 1, BIT_IZQ = 1u << 2, BIT_DER = 1u << 3 };
    // What tells the five apart.
    struct Config {
        int32_t ruedas;                  // road wheels a side
        int8_t bitElevacion, bitTorreta; // -1: the binder keeps no such value
        int8_t bitRetroceso, bitEscotilla, bitDummy;
        int8_t escotillas;          // one or two hatches
        const char* const* nombres; // look-up order
        const int8_t* roles;        // the role of each name
        int32_t numNombres;
        const int8_t* rolesGrabados; // the node block's order
        int32_t numGrabados;
    };

    void SetArticulacion4(float cabeceo, float balanceo) override;
    void SetArticulacion5(float altura) override;
    float GetAlturaCuerpo() const override { return altura; }
    void SetArticulacion34(float recorrido) override;
    void SetArticulacion35(float recorrido) override;
    void SetArticulacion36(float elevacion) override;
    void SetArticulacion37(float angulo) override;
    void SetArticulacion38(float retroceso) override;
    void SetArticulacion39(float apertura) override;
    // Wheel index below the wheels a side; others are ignored.
    int32_t SetArticulacion42(float indice, float altura) override;
    int32_t SetArticulacion43(float indice, float altura) override;
    void SetArticulacion45(float a, float b, float c) override;
    void SetArticulacion46(float material) override;
    void SetArticulacion47(float material) override;

    GEControlJuntasOruga* GetOruga() const { return static_cast<GEControlJuntasOruga*>(control.get()); }

    float cabeceo = 0.0f, balanceo = 0.0f, altura = 0.0f;
    float recorrido[2] = {}; // left, right
    float elevacion = 0.0f, torreta = 0.0f, retroceso = 0.0f, apertura = 0.0f;
    float alturas[2][6] = {}; // left, right
    uint8_t puestas[2][6] = {};
    float dummy[3] = {};
    int32_t materiales[2] = {-1, -1}; // not saved: the animator sends them again
    int32_t nodos[kRoles] = {};

protected:
    explicit FiltroOruga(const Config& c) : config(c) {
        for (int32_t& n : nodos) n = -1;
    }
    const char* const* GetNombresNodos(int32_t& n) const override {
        n = config.numNombres;
        return config.nombres;
    }
    int32_t& Nodo(int32_t i) override { return nodos[config.roles[i]]; }
    void CopiaNodos() override;
    void LimpiaValores() override;
    void SerializaBloque(int grabar, StreamGrabacion* s) override;
    void Reaplica() override;

private:
    void PonBit(int8_t bit) {
        if (bit >= 0) flags |= 1u << bit;
    }
    bool Tiene(int8_t bit) const { return bit >= 0 && (flags & (1u << bit)); }
    int32_t SetRueda(int lado, float indice, float h);

    const Config& config;
};

class PANZER3 : public FiltroOruga {
public:
    PANZER3();

protected:
    GEControlJuntas* CreaControl() const override;
};
class TIGER : public FiltroOruga {
public:
    TIGER();

protected:
    GEControlJuntas* CreaControl() const override;
};
class TANKE97 : public FiltroOruga {
public:
    TANKE97();

protected:
    GEControlJuntas* CreaControl() const override;
};
class T18 : public FiltroOruga {
public:
    T18();

protected:
    GEControlJuntas* CreaControl() const override;
};
class ANFIBIO : public FiltroOruga {
public:
    ANFIBIO();

protected:
    GEControlJuntas* CreaControl() const override;
};
