// The animal binders: the shark's, walrus's and crocodile's body bends added to their animation,
// and the elephant's and horse's binders, which keep two values and drive nothing.
#pragma once

#include "EngineGrafico/Animacion/GEControlJuntas.h"
#include "Juego/Animacion/FiltrosVehiculos.h"

#include <cstdint>

class TIBURON : public FiltroNodos {
public:
    enum : uint32_t { BIT_CUERPO = 1u << 0, BIT_Z = 1u << 1, BIT_Y = 1u << 2 };

    void SetArticulacion12(float angulo) override;
    void SetArticulacion13(float cabeza, float dorsal, float antecola, float cola) override;
    void SetArticulacion16(float cabeza, float dorsal, float antecola, float cola) override;

    float cuerpo = 0.0f;
    float angulosZ[4] = {}, angulosY[4] = {}; // head, dorsal fin, tail root, tail
    int32_t nodos[5] = {-1, -1, -1, -1, -1};  // body, head, dorsal fin, tail root, tail

protected:
    const char* const* GetNombresNodos(int32_t& n) const override;
    int32_t& Nodo(int32_t i) override { return nodos[i]; }
    GEControlJuntas* CreaControl() const override;
    void CopiaNodos() override;
    void LimpiaValores() override;
    void SerializaBloque(int grabar, StreamGrabacion* s) override;
    void Reaplica() override;
};

// A body bent along its length: centre, chest, neck and four tail bones.
class FiltroFlexible : public FiltroNodos {
public:
    enum : uint32_t { BIT_CENTRO = 1u << 0, BIT_CURVA = 1u << 1 };

    void SetArticulacion12(float angulo) override;
    GEControlJuntasCuadrupedo* GetCuadrupedo() const;

    float centro = 0.0f;
    float angulos[6] = {};                           // chest, neck, tail 1-4
    int32_t nodos[7] = {-1, -1, -1, -1, -1, -1, -1}; // centre, chest, neck, tail 1-4 (look-up order)

protected:
    int32_t& Nodo(int32_t i) override { return nodos[i]; }
    void CopiaNodos() override;
    void LimpiaValores() override;
    void SerializaBloque(int grabar, StreamGrabacion* s) override;
    void Reaplica() override;
    void SetCurva(const float a[6]);
};

class MORSA : public FiltroFlexible {
public:
    int32_t SetArticulacion14(float a0, float a1, float a2, float a3, float a4, float a5) override;

protected:
    const char* const* GetNombresNodos(int32_t& n) const override;
    GEControlJuntas* CreaControl() const override;
};

class COCODRILO : public FiltroFlexible {
public:
    int32_t SetArticulacion15(float a0, float a1, float a2, float a3, float a4, float a5) override;

protected:
    const char* const* GetNombresNodos(int32_t& n) const override;
    GEControlJuntas* CreaControl() const override;
};

// Registered and saved like the others; drives no node.
class ELEFANTE : public FiltroNodos {
public:
    enum : uint32_t { BIT_VALORES = 1u << 0 };

    virtual void SetValores(int32_t a, int32_t b);

    int32_t valores[2] = {};
    int32_t nodo = -1;

protected:
    const char* const* GetNombresNodos(int32_t& n) const override;
    int32_t& Nodo(int32_t) override { return nodo; }
    GEControlJuntas* CreaControl() const override;
    void CopiaNodos() override;
    void LimpiaValores() override { valores[0] = valores[1] = 0; }
    void SerializaBloque(int grabar, StreamGrabacion* s) override;
    void Reaplica() override {}
};

class CABALLO : public ELEFANTE {
protected:
    GEControlJuntas* CreaControl() const override;
};
