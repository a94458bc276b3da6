// Traps a unit prepares at a chosen point: a foot trap put down from the backpack (order 252) and
// a pit dug with a shovel that wears out (order 253). Each walks to an approach position beside the
// point, plays one animation and acts at its action point; order 21 stops it.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstddef>
#include <cstdint>

// The pit's token: the unit's token (its first 26 characters) and the last three digits of the
// count written with four, then "_T".
void TokenFoso(char (&token)[32], const char* tokenUnidad, int32_t numFosos);
// The pit's description text at the place in the named scenario, numbers written as in the C
// locale; a token or scenario name that would not read back as one word goes in quotes. The
// length, or -1 when it does not fit.
int TextoFoso(char* texto, size_t tamano, const char* token, const float pos[3], const char* escenario);

class AUPonerCepo : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, SOLTANDO = 2 };
    enum : int32_t { V_DEJA_DE_IR = 21, V_PON_CEPO = 252 };
    static constexpr int32_t kEventoPuesto = 185;

    ~AUPonerCepo() override {
        if (cargada) Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // An end during the animation puts the trap down at once.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 74; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, the trap by name, soltado and the place. A state or byte out of
    // range, a bad place or a cut block fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t GetAnimSoltar() const;

    int32_t estado = REPOSO;
    Bicho* objetivo = nullptr;
    uint8_t soltado = 0;
    PosMundo posSoltar;

private:
    void Limpia();
    void Poner(const Orden& o);
    // Puts the trap down when it is still held by someone.
    void Soltar();
};

class AUExcavarTrampaFoso : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, ANDANDO = 1, LLEGADO = 2, CAVANDO = 3, PARANDO = 4 };
    enum : int32_t { V_DEJA_DE_IR = 21, V_EXCAVA_TRAMPA_FOSO = 253 };
    // The floor polygon's flag that lets a pit be dug.
    static constexpr uint32_t kSueloExcavable = 0x100;
    static constexpr float kRadioFoso = 12.0f;

    ~AUExcavarTrampaFoso() override {
        if (cargada) Limpia();
    }
    int Init(NodoMsb* definicion) override;
    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    // An end during the digging makes the pit at once.
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 75; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, estado, posCavar, hecho, numFosos and posFoso. A state or byte out of
    // range, a negative count, a bad place or a cut block fails the load (1) and releases the
    // action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    // The floor lets a pit be dug and the unit holds a shovel.
    bool PuedeCavar(const PoligonoSuelo* suelo) const;
    // Makes the pit once per dig and wears the shovel.
    void CreaFoso();

    int32_t estado = REPOSO;
    uint8_t hecho = 0;
    PosMundo posCavar;
    int32_t numFosos = 0;
    PosMundo posFoso;

private:
    void Limpia();
    void Empieza(const Orden& o);
};
