// The engine's model controller wrapped to record what an animator asks of it: starts,
// transitions, mixes, advances and blend steps; and the model source that hands it out.
#pragma once

#include "Juego/Animacion/ModeloAnimacion.h"

#include <cstdint>
#include <memory>

// Every override passes the call on to real with its arguments unchanged, so playback is that of
// the wrapped controller. Play, PlayTransicion, PlayMezcla, AvanzaDelta and PasoMezcla also note
// the call before forwarding it, so it counts even when real returns an error.
class ControladorRegistro : public ControladorModelo {
public:
    // Takes ownership of c, which is deleted together with the wrapper.
    explicit ControladorRegistro(ControladorModelo* c) : real(c) {}
    std::unique_ptr<ControladorModelo> real;
    int32_t ticks = -1; // -1: the last start was direct
    // Written by PlayTransicion alone. A direct Play leaves the old value in place, so it
    // describes the last start just when ticks is not -1.
    bool sincronizada = false;
    float avance = 0.0f; // sum of the advances since the last Limpia
    int32_t avances = 0;
    int32_t pasosMezcla = 0;
    int32_t arranques = 0;
    int32_t mezclas = 0;

    // Resets the sums and counters but keeps ticks and sincronizada, so how the last start was
    // made can still be read after a reset.
    void Limpia() {
        avance = 0.0f;
        avances = pasosMezcla = arranques = mezclas = 0;
    }
    void SetGeometria(int32_t g) override { real->SetGeometria(g); }
    void SetGeometriaSombra(int32_t g) override { real->SetGeometriaSombra(g); }
    void SetAlias(int32_t a) override { real->SetAlias(a); }
    void SetFactorCorpulencia(float f) override { real->SetFactorCorpulencia(f); }
    void SetMascaraVisible(uint32_t a, uint32_t b) override { real->SetMascaraVisible(a, b); }
    void SetDireccionSombra(uint32_t a, float e) override { real->SetDireccionSombra(a, e); }
    void SetColorSombra(uint8_t r, uint8_t g, uint8_t b) override { real->SetColorSombra(r, g, b); }
    void SetParFloat(float a, float b) override { real->SetParFloat(a, b); }
    void SetCaja(bool a, const float e[12]) override { real->SetCaja(a, e); }
    void SetResalte(bool a, int32_t b, int32_t c, int32_t d, int32_t e) override { real->SetResalte(a, b, c, d, e); }
    void SetRemapMateriales(const int32_t* t, int32_t n) override { real->SetRemapMateriales(t, n); }
    int32_t GetAnimacion() const override { return real->GetAnimacion(); }
    float GetTiempo() const override { return real->GetTiempo(); }
    bool IsCiclica() const override { return real->IsCiclica(); }
    void SetAnimacion(int32_t a, float t, bool c) override { real->SetAnimacion(a, t, c); }
    int Play(int32_t a, float i, bool ad) override {
        ticks = -1;
        arranques++;
        return real->Play(a, i, ad);
    }
    int PlayTransicion(int32_t a, uint32_t t, bool s, float i, bool ad) override {
        ticks = int32_t(t);
        sincronizada = s;
        arranques++;
        return real->PlayTransicion(a, t, s, i, ad);
    }
    // A mix counts in mezclas and not in arranques, and leaves ticks at whatever the last start
    // set.
    int PlayMezcla(int32_t a, int32_t b, float p, float i, bool ad) override {
        mezclas++;
        return real->PlayMezcla(a, b, p, i, ad);
    }
    void AvanzaDelta(float d) override {
        avance += d;
        avances++;
        real->AvanzaDelta(d);
    }
    void PasoMezcla() override {
        pasosMezcla++;
        real->PasoMezcla();
    }
    // Jumps made with SetTiempo, SetFraccion or SetAnimacion are forwarded without a trace: avance
    // holds just what came through AvanzaDelta.
    void SetTiempo(float t) override { real->SetTiempo(t); }
    void SetFraccion(float f) override { real->SetFraccion(f); }
    bool IsAtras() const override { return real->IsAtras(); }
    int32_t GetNumFramesActual() const override { return real->GetNumFramesActual(); }
};

// Borrows the real source, which must outlive it. ultimo is borrowed as well: the controller goes
// to the caller and nothing here deletes it, so the pointer is good for as long as its receiver
// keeps the controller.
class FuenteRegistro : public FuenteModelos {
public:
    explicit FuenteRegistro(FuenteModelos* f) : real(f) {}
    FuenteModelos* real;
    ControladorRegistro* ultimo = nullptr;
    ModeloAnimacion* GetDatos(const char* f, bool e) override { return real->GetDatos(f, e); }
    // When the real source returns null, null is passed on without a wrapper and ultimo keeps
    // pointing at the controller made before.
    ControladorModelo* CreaControlador(const char* f) override {
        ControladorModelo* c = real->CreaControlador(f);
        return c ? (ultimo = new ControladorRegistro(c)) : nullptr;
    }
};
