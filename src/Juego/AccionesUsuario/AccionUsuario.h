// The user actions, orders that a player character carries out: the shared fields and defaults of
// the family base, the posture change and the use of a dummy, and stand-ins for the classes not
// built yet.
#pragma once

#include "Juego/Geometria/PosMundo.h"
#include "Juego/Registros/ListasClases.h"

#include <cstdint>

class Bicho;
class Compor;
class StreamGrabacion;

class AccionUsuario {
public:
    AccionUsuario() = default;
    AccionUsuario(const AccionUsuario&) = delete;
    AccionUsuario& operator=(const AccionUsuario&) = delete;
    virtual ~AccionUsuario() { ResetBase(); }

    virtual bool TestA() { return false; }
    virtual bool TestB() { return false; }
    virtual void HookUsuarioA() {}
    virtual void HookUsuarioB() {}
    virtual void HookUsuarioC() {}
    virtual bool IsInterrumpible() { return false; }
    // The action's code; -1 for none.
    virtual int32_t GetCodigo() { return -1; }
    // The loaded byte and, when set, the owner, the step, the value and the flag. 0 on success.
    virtual int SerializaDatos(int grabar, StreamGrabacion* s);

    // Clears the shared fields.
    void ResetBase();

    uint8_t cargado = 0;
    Bicho* bicho = nullptr;
    Compor* comporUsuario = nullptr; // not saved
    uint8_t paso = 0;
    int32_t valor = 0;
    uint8_t flag = 0;

protected:
    // The shared part of the saved form; false on failure (owner and loaded byte then cleared).
    bool SerializaBase(int grabar, StreamGrabacion* s);
};

class AUCambiarPostura : public AccionUsuario {
public:
    ~AUCambiarPostura() override {
        if (cargado) postura = destino = 0;
    }
    bool IsInterrumpible() override { return true; }
    bool TestA() override { return true; }
    bool TestB() override { return true; }
    int32_t GetCodigo() override { return 33; }
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t postura = 0;
    int32_t destino = 0;
};

class AUUsarMuneco : public AccionUsuario {
public:
    ~AUUsarMuneco() override {
        if (cargado) LimpiaPropios();
    }
    bool IsInterrumpible() override { return false; }
    int32_t GetCodigo() override { return 82; }
    // Its own members after the shared ones: value, flag, character and the two positions.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t valorMuneco = 0;
    uint8_t flagMuneco = 0;
    Bicho* muneco = nullptr;
    PosMundo posiciones[2];

private:
    void LimpiaPropios();
};

// Stand-ins. Those of the list below answer TestB true as their classes will; the others keep the
// base's answers until built (some answer TestB from their own state then).
#define KSTV_AU_TESTB_VERDADERO(X)                                                                                     \
    X(AUDispararArma)                                                                                                  \
    X(AUManejarSenuelo)                                                                                                \
    X(AULlevarMuerto)                                                                                                  \
    X(AUDetectarExplosivos)                                                                                            \
    X(AUUsarBotiquin)                                                                                                  \
    X(AULanzallamas)                                                                                                   \
    X(AUBazooka)                                                                                                       \
    X(AUPrismaticos)                                                                                                   \
    X(AUDispararArpon)                                                                                                 \
    X(AUTransportaObjeto)                                                                                              \
    X(AUDispararMetralleta)                                                                                            \
    X(AUDispararRifleCorto)                                                                                            \
    X(AUDispararTirachinas)                                                                                            \
    X(AULadrarDistraer)                                                                                                \
    X(AULanzarCuchillo)                                                                                                \
    X(AULlevarTarvok)                                                                                                  \
    X(AUTocarFlauta)                                                                                                   \
    X(AUActuarSobre)

template <class T> struct TestBVerdadero { static constexpr bool valor = false; };
#define KSTV_X(Clase, M) class Clase;
KSTV_CLASES_AU(KSTV_X, KSTV_X)
#undef KSTV_X
#define KSTV_X(Clase)                                                                                                  \
    template <> struct TestBVerdadero<Clase> { static constexpr bool valor = true; };
KSTV_AU_TESTB_VERDADERO(KSTV_X)
#undef KSTV_X

#define KSTV_PROVISIONAL_AU_P(Clase)                                                                                   \
    class Clase : public AccionUsuario {                                                                               \
    public:                                                                                                            \
        bool TestB() override { return TestBVerdadero<Clase>::valor || AccionUsuario::TestB(); }                       \
    };
#define KSTV_PROVISIONAL_AU_R(Clase)
#define KSTV_X(Clase, M) KSTV_PROVISIONAL_AU_##M(Clase)
KSTV_CLASES_AU(KSTV_X, KSTV_X)
#undef KSTV_X
