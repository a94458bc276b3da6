// The kind-specific data record of an entity: its head with the one-line accessors, the firing
// zone of vehicles and gun emplacements, and the item data words that the stacking rules read.
#pragma once

#include "Juego/Animacion/SectorAngular.h"

#include <cstdint>

class Bicho;

// A firing zone around its owner: an angular sector, or its complement when stored reversed.
class ZonaBicho {
public:
    // Builds the sector from the apex with edges at angulo1 and angulo2; when that order makes
    // no sector, the swapped one is stored reversed. Nothing for a null point.
    void Init(const float* apice, uint32_t angulo1, uint32_t angulo2);
    // True when not in use; the direction is taken from the owner's x, y to the point's.
    bool ContienePunto(const Bicho* dueno, const float* punto) const;
    bool ContieneAngulo(uint32_t angulo) const;
    bool IsActiva() const { return activa != 0; }
    bool IsInvertida() const { return invertida != 0; }
    const SectorAngular* GetSector() const { return &sector; }

    uint8_t activa = 0;
    uint32_t angulo2 = 0;
    uint32_t angulo1 = 0;
    SectorAngular sector;
    uint8_t invertida = 0;

private:
    // A reversed zone is the complement of its sector.
    bool Acepta(int32_t clase) const {
        return invertida ? clase != SectorAngular::DENTRO : clase == SectorAngular::DENTRO;
    }
};

class DatosEspecificos {
public:
    static constexpr int kNumPalabras = 48;

    virtual ~DatosEspecificos() = default;

    int32_t GetTipo() const { return palabras[0]; }
    void SetTipo(int32_t t) { palabras[0] = t; }
    uint8_t GetFlagA() const { return flagA; }
    void SetFlagA(uint8_t f) { flagA = f; }
    uint8_t GetFlagB() const { return flagB; }
    void SetFlagB(uint8_t f) { flagB = f; }
    void* GetRepresentacion() const { return representacion; }
    void SetRepresentacion(void* r) {
        if (r) representacion = r;
    }
    void* GetObjeto() const { return objeto; }
    void SetObjeto(void* o) {
        if (o) objeto = o;
    }
    float* GetPosicion() { return posicion; }
    void SetPosicion(const float* p) {
        if (p) posicion[0] = p[0], posicion[1] = p[1], posicion[2] = p[2];
    }
    uint8_t GetFlag() const { return flag; }
    void SetFlag(uint8_t f) { flag = f; }
    Bicho* GetPropietario() const { return propietario; }
    void SetPropietario(Bicho* b) {
        if (b) propietario = b;
    }

    // Item data words: word 0 is the sub-kind of the head.
    int32_t palabras[kNumPalabras] = {};
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    void* representacion = nullptr;
    void* objeto = nullptr;
    float posicion[3] = {};
    uint8_t flag = 0;
    ZonaBicho zona;
    Bicho* propietario = nullptr;
    // A sheet ladder's flag: a split leaves its count alone.
    uint8_t cuentaFija = 0;
    // The state word the kind's behaviour keeps (the balloon's flight state).
    int32_t estado = 0;
};
