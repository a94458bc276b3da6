// The briefing commands that stage the game view: layouts, viewer scenario, camera, position and
// zoom, and the camera travels, turns and follows that run on their channels.
#pragma once

#include "Juego/Bichos/RefSegura.h"
#include "Pantalla/Briefing/ReproductorBriefing.h"
#include "utils/NodoMsb.h"

#include <cstdint>

class Bicho;
class Visor;

// An entity found when the script loads, held so that it reads null once the entity is gone.
class RefBichoBriefing {
public:
    RefBichoBriefing() = default;
    RefBichoBriefing(const RefBichoBriefing&) = delete;
    RefBichoBriefing& operator=(const RefBichoBriefing&) = delete;
    ~RefBichoBriefing() { RefSegura::Reset(&ref); }
    void Set(Bicho* b);
    Bicho* Get() const;

private:
    RefSegura ref;
};

// The entity of a name in the running world, or null.
// The speed of a VELOCIDAD word: 40 unless a known word; `sigue` for STARTSIGUEBICHO.
float VelocidadBriefing(const char* palabra, bool sigue);

// A command that acts once on a viewer when it starts.
class ComandoVisor : public ComandoBriefing {
public:
    explicit ComandoVisor(int32_t v = 0) : indiceVisor(v) {}
    void Comienza() override;
    virtual void Aplica() {}

    int32_t indiceVisor;
    Visor* visor = nullptr;

protected:
    // Reads "VISOR" over the keyword's default.
    void LeeVisor(const NodoMsb& p) { indiceVisor = p.GetIntTag("VISOR", indiceVisor); }
};

// A running command that moves a viewer's camera.
class ComandoCamara : public ComandoEnCurso {
public:
    ComandoCamara(int32_t c, int32_t v) : ComandoEnCurso(c), indiceVisor(v) {}
    void Comienza() override;
    virtual void Arranca() {}

    int32_t indiceVisor;
    Visor* visor = nullptr;

protected:
    void LeeVisor(const NodoMsb& p) { indiceVisor = p.GetIntTag("VISOR", indiceVisor); }
};

class CBPosicion : public ComandoVisor {
public:
    void Aplica() override;
    float pos[3] = {};

protected:
    int LeeTags(const NodoMsb& p) override;
};

class CBEscenario : public ComandoVisor {
public:
    void Aplica() override;
    bool Paso() override;

    RefBichoBriefing bicho;
    float pos[3] = {};
    int32_t escenario = -1;
    int32_t camara = -1;
    float inclinacion = 0.0f, angulo = 0.0f, zoom = 1.0f;
    int32_t girar = 0;
    float anguloActual = 0.0f;

protected:
    int LeeTags(const NodoMsb& p) override;
};

class CBCamara : public ComandoVisor {
public:
    void Aplica() override;
    int32_t camara = 0;

protected:
    int LeeTags(const NodoMsb& p) override;
};

class CBZoom : public ComandoVisor {
public:
    void Aplica() override;
    float zoom = 1.0f, zoomInicial = 1.0f;
    bool progresivo = false;

protected:
    int LeeTags(const NodoMsb& p) override;
};

class CBFormato : public ComandoBriefing {
public:
    explicit CBFormato(int32_t n) : layout(n) {}
    void Comienza() override;
    int32_t layout;
    int32_t rect[4] = {};

protected:
    int LeeTags(const NodoMsb& p) override;
};

class CBViaje : public ComandoCamara {
public:
    using ComandoCamara::ComandoCamara;
    void Arranca() override;
    void Actualiza() override;

    RefBichoBriefing bicho;
    float destino[3] = {};
    float velocidad = 40.0f;

protected:
    int LeeTags(const NodoMsb& p) override;
};

class CBGiro : public ComandoCamara {
public:
    CBGiro() : ComandoCamara(19, 0) {}
    void Actualiza() override;

    int32_t ticks = 1;
    uint32_t paso = 0;
    bool izquierda = false;

protected:
    int LeeTags(const NodoMsb& p) override;
};

class CBSigue : public ComandoCamara {
public:
    CBSigue() : ComandoCamara(17, 0) {}
    void Arranca() override;
    void Actualiza() override { terminando = true; }

    RefBichoBriefing bicho;
    float velocidad = 40.0f;

protected:
    int LeeTags(const NodoMsb& p) override;
};
