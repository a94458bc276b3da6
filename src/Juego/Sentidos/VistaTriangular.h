// The vision cone: a head with a heading, tilt and opening that turn at a limited speed, four
// modes (cone, wide-near cone, all round, blind), day and night distance bands, posture rules,
// window levels, and the scans that fill the perceived arrays on alternate ticks.
#pragma once

#include "Juego/Sentidos/Vista.h"

#include <cstdint>

class VistaTriangular : public Vista {
public:
    enum Modo : int32_t { MODO_CONO = 0, MODO_CONO_ANCHO = 1, MODO_TODO = 2, MODO_CIEGO = 3 };
    static constexpr int32_t kBytesBloque = 148;

    VistaTriangular();

    void Release() override;
    // AMPLITUD and VELGIROCABEZA in degrees (60 and 2), RECORTAR_VISTA_DUMMY_VENTANA (1 clips at
    // windows); 1 without an owner.
    int Load(const NodoMsb* nodo, Bicho* dueno) override;
    void CalculaConoActual() override;
    void Update() override;
    void SetDireccion(uint32_t a) override { direccion = a; }
    uint32_t GiraHaciaPunto(const float p[3]) override;
    void GiraHacia(uint32_t dir, uint32_t incl) override;
    void SetAmplitud(uint32_t a) override { amplitud = a; }
    void SetLongitud(float l) override;
    void SetAlcancePleno(uint8_t p) override { pleno = p; }
    // 4 and above leave the mode as it is.
    void SetModo(int32_t m) override;
    void SetAmplitudInterior(uint32_t a) override { amplitudInterior = a; }
    void SetDistanciaVertice(float d) override { distanciaVertice2 = d * d; }
    void GetDireccion(uint32_t& a) const override { a = direccion; }
    void GetInclinacion(uint32_t& a) const override { a = inclinacion; }
    void GetAmplitud(uint32_t& a) const override { a = amplitud; }
    void GetAmplitudInterior(uint32_t& a) const override { a = amplitudInterior; }
    float GetAlcance() const override;
    float GetAlcanceEfectivo() const override;
    float GetDistanciaVertice() const override;
    int32_t GetModo() const override { return modo; }
    bool IsNoche() const override { return noche != 0; }
    void GetVerticeA(float (&p)[2]) const override { p[0] = vertices[0][0], p[1] = vertices[0][1]; }
    void GetVerticeB(float (&p)[2]) const override { p[0] = vertices[1][0], p[1] = vertices[1][1]; }
    bool IsAlcancePleno() const override { return pleno != 0; }
    bool PuedeVerBicho(const Bicho* b) override;
    bool PuedeVerDummy(const Dummy* d) override;
    bool PuedeVerPos(const PosMundo& p) override;
    bool PercibePosCercana(const PosMundo& p) override;
    // The common block, then the 148-byte block of the cone.
    int Serializa(int grabar, StreamGrabacion* s) override;
    float GetLejania() const override;
    float GetCercania() const override;

    // Whether the vision sees the entity from the eye point, with the near-band flag.
    bool VeBicho(const Bicho* b, const OrigenVista& o, uint8_t& claro);
    // Whether the point is seen; only the near band when cerca is set.
    bool VeePosicion(const float p[3], const PoligonoSuelo* pol, const OrigenVista& o, uint8_t& claro, bool cerca);
    // The distance limit and near band of a character by posture, memory and window level.
    void RangoBicho(const Bicho* b, float& limite, float& claroHasta) const;
    // Whether the point lies in the cone's directions (mode test).
    bool EnDireccion(const float p[3], const OrigenVista& o) const;
    // R², N² and F² from the length, the tilt and the night byte.
    void CalculaDistancias();
    float GetR2() const { return r2; }
    float GetN2() const { return n2; }
    float GetF2() const { return f2; }
    void GetCaja(float (&c)[4]) const { c[0] = caja[0], c[1] = caja[1], c[2] = caja[2], c[3] = caja[3]; }

    uint32_t amplitud = 0;
    uint32_t direccion = 0;
    uint32_t inclinacion = 0;
    uint32_t velGiro = 0;
    // The edge normals E1, E2, the inner normals W1, W2 and the two apex points.
    float normales[4][2] = {};
    float vertices[2][2] = {};
    uint32_t amplitudInterior = 0;
    float distanciaVertice2 = 0;
    float factorAlcance = 1.0f;
    int32_t modo = MODO_CONO;
    uint8_t paridad = 0;
    float longitud2 = 0;
    float r2 = 0, n2 = 0, f2 = 0;
    uint8_t pleno = 0;
    uint8_t noche = 0;
    uint8_t recorteVentana = 0;
    float apice[2] = {};
    float esquinas[2][2] = {};
    // x min, y max, x max, y min.
    float caja[4] = {};
    float apiceZ = 0;

private:
    void ResetTriangular();
    void Recalcula();
    void Envejece();
    void CalculaCono(const OrigenVista& o);
    void BuscaBichos(const OrigenVista& o);
    void BuscaDummies(const OrigenVista& o);
    // The window level's reach factor while the owner looks from a window with clipping on.
    float FactorVentana() const;
    // The level of the window in use, -1 without one or without clipping.
    int32_t NivelVentana() const;
    bool TestVentana(const Bicho* b, const OrigenVista& o) const;
    bool LineaVision(const OrigenVista& o, const float hasta[3], const Bicho* ignorado) const;
    // Refreshes the entry keyed on the entity, or appends one.
    void Anota(std::vector<EntradaPercibida>& v, bool esDummy, void* objeto, Bicho* marcado, uint8_t claro,
               const float pos[3], PoligonoSuelo* pol);
};

// Degrees as a binary angle (2^31 / 180 each, modulo a turn); 0 for a value that is not finite.
uint32_t AnguloVistaDeGrados(float grados);
